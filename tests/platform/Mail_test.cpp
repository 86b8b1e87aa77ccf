// The message as the mail program receives it from the real xdg-email, and
// what its answer tells the caller.
#include "platform/Mail.h"
#include "common/Langue.h"
#include "tests/support/MailHandler.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes one byte so the attachment exists on disk, and returns the path so the call can be used
// directly in a list.
QString makeFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("x");
  return path;
}

TEST(ComposeMail, SubjectBodyAddressAndEveryAttachmentReachTheMailProgram) {
  testenv::MailHandler handler;
  // Quotes, an ampersand and blanks in the folder name check that attachment paths reach the mail
  // program unaltered.
  const QString dir = testenv::home() + "/a folder with 'quotes' & blanks";
  QDir().mkpath(dir);
  const QStringList files{makeFile(dir + "/one.jpg"), makeFile(dir + "/two #2.jpg")};

  // The request fields are address, subject, body and attachments, in that order, as the checks
  // below on the received link confirm.
  const platform::MailResult r = platform::composeMail(
      {"someone@example.org", QString::fromUtf8("Captures d'écran"), "Line one\nline 2 & more", files});
  EXPECT_TRUE(r.accepted) << r.code << " " << r.description.toStdString();

  // The handler records each mailto link it was started with; exactly one means the mail program
  // ran once.
  const QStringList links = handler.links();
  ASSERT_EQ(links.size(), 1);
  const auto l = testenv::MailHandler::parse(links[0]);
  EXPECT_EQ(l.to, "someone@example.org");
  EXPECT_EQ(l.subject, QStringList{QString::fromUtf8("Captures d'écran")});
  // Body lines come back as a list and may carry CRLF endings, so they are rejoined and normalized
  // before comparing with the text sent.
  EXPECT_EQ(l.body.join("|").replace("\r\n", "\n"), "Line one\nline 2 & more");
  EXPECT_EQ(l.attach, files);
}

TEST(ComposeMail, EmptyTextsAreLeftOutAndNoAddressIsNeeded) {
  testenv::MailHandler handler;
  // Empty texts, no address and no attachments still give one bare "mailto:" link.
  EXPECT_TRUE(platform::composeMail({}).accepted);
  ASSERT_EQ(handler.links().size(), 1);
  EXPECT_EQ(handler.links()[0], "mailto:");
}

TEST(ComposeMail, AFailingMailProgramIsReported) {
  // The handler answers with status 1, which composeMail reports as code 4 while still having run
  // it once.
  testenv::MailHandler handler(1);
  const platform::MailResult r = platform::composeMail({QString(), "Subject", QString(), {}});
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.code, 4);
  EXPECT_FALSE(r.description.isEmpty());
  EXPECT_EQ(handler.links().size(), 1);
}

TEST(ComposeMail, AMissingAttachmentIsRefusedBeforeAnyMailProgramRuns) {
  testenv::MailHandler handler;
  // The attachment path was never created, so the call fails with code 2 and the handler records
  // no link.
  const platform::MailResult r =
      platform::composeMail({QString(), "S", QString(), {testenv::home() + "/gone.jpg"}});
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(handler.links().isEmpty());
}

// What went wrong is told in the language chosen for the user's box.
TEST(ComposeMail, TheDescriptionSpeaksTheLanguageChosen) {
  const struct {
    const char* nom;
    int handlerStatus;
    bool missingAttachment;
    int code;
    const char* fr;
    const char* en;
  } cas[] = {
      {"a missing attachment", 0, true, 2, "une pièce jointe manque", "an attachment is missing"},
      {"a mail program that fails", 1, false, 4, "le programme de courriel n'a pas pris le message",
       "the mail program did not take the message"},
  };
  for (const auto& c : cas)
    for (const bool fr : {true, false}) {
      SCOPED_TRACE(std::string(c.nom) + (fr ? " in French" : " in English"));
      // The language is chosen before composeMail runs, so the description is built in that
      // language.
      langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
      testenv::MailHandler handler(c.handlerStatus);
      const QStringList files{c.missingAttachment ? testenv::home() + "/gone.jpg"
                                                  : makeFile(testenv::home() + "/a.jpg")};
      const platform::MailResult r = platform::composeMail({QString(), "S", QString(), files});
      EXPECT_FALSE(r.accepted);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.description, QString::fromUtf8(fr ? c.fr : c.en));
    }
}

TEST(ComposeMail, AMailProgramStillComposingHoldsTheMessage) {
  // It answers only once the user closes it; it already has the message.
  testenv::MailHandler handler(1, 3);
  // Status 1 would otherwise be reported as a failure, as in AFailingMailProgramIsReported. Here
  // the answer comes late, so the call reports the message as accepted.
  const platform::MailResult r = platform::composeMail({QString(), "S", QString(), {}}, 300);
  EXPECT_TRUE(r.accepted);
}

}  // namespace
