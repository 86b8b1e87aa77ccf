/*
 * Builds xdg-email's arguments from a message, starts it, and waits with events running until it
 * ends or the time runs out; a non-zero exit status becomes a description for the user in the
 * chosen language.
 */
#include "platform/Mail.h"

#include "common/Langue.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {
namespace {

// xdg-utils' exit statuses, in the language chosen.
QString describeExit(int code) {
  using langue::selon;
  // Statuses 1 to 5 get their own text; any other status, including 0, falls to the generic text
  // with the number filled in.
  switch (code) {
    case 1:
      return selon(QStringLiteral("xdg-email a refusé le message"),
                   QStringLiteral("xdg-email refused the message"));
    case 2:
      return selon(QStringLiteral("une pièce jointe manque"), QStringLiteral("an attachment is missing"));
    case 3:
      return selon(QStringLiteral("aucun programme de courriel n'est configuré sur ce bureau"),
                   QStringLiteral("no mail program is set up on this desktop"));
    case 4:
      return selon(QStringLiteral("le programme de courriel n'a pas pris le message"),
                   QStringLiteral("the mail program did not take the message"));
    case 5:
      return selon(QStringLiteral("aucune permission de lire une pièce jointe"),
                   QStringLiteral("no permission to read an attachment"));
    default:
      return selon(QStringLiteral("xdg-email s'est terminé avec le statut %1"),
                   QStringLiteral("xdg-email ended with status %1"))
          .arg(code);
  }
}

}  // namespace

// Options come first and the recipient last, as a plain argument: a subject "Hi" and one
// attachment give --utf8 --subject Hi --attach followed by the path.
QStringList xdgEmailArguments(const MailMessage& message) {
  // Without --utf8 xdg-email converts from the locale's character set, which
  // fails on accented texts under the C locale.
  QStringList args{QStringLiteral("--utf8")};
  if (!message.subject.isEmpty()) args << QStringLiteral("--subject") << message.subject;
  if (!message.body.isEmpty()) args << QStringLiteral("--body") << message.body;
  for (const QString& file : message.attachments) args << QStringLiteral("--attach") << file;
  if (!message.to.isEmpty()) args << message.to;
  return args;
}

MailResult composeMail(const MailMessage& message, int waitMs) {
  MailResult result;
  auto child = startProgram(QStringLiteral("xdg-email"), xdgEmailArguments(message));
  // Not started: code -1 and accepted stays false.
  if (!child) {
    result.code = -1;
    result.description =
        langue::selon(QStringLiteral("xdg-email n'a pas pu être lancé (xdg-utils manque)"),
                      QStringLiteral("xdg-email could not be started (xdg-utils is missing)"));
    return result;
  }
  QElapsedTimer clock;
  clock.start();
  // Checks every 10 ms; events are processed only when a Qt application exists, so this also works
  // before one is made.
  while (child->isRunning() && clock.elapsed() < waitMs) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // Still running after waitMs: accepted, with code 0 and no description.
  if (child->isRunning()) {
    result.accepted = true;
    return result;
  }
  result.code = child->exitCode();
  // Any non-zero exit status counts as a refusal.
  result.accepted = result.code == 0;
  if (!result.accepted) result.description = describeExit(result.code);
  return result;
}

}  // namespace platform
