/*
 * Lists the running programs by reading each numeric directory under a proc root. Each process can
 * give two names: its executable's link target and argv[0] from cmdline, both cut to a bare name
 * by programBaseName. isProgramRunning compares a bare name, case-sensitively, against that list,
 * which is read afresh on each call.
 */
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString programBaseName(const QString& nameOrPath) {
  QString name = nameOrPath.trimmed();
  // A process whose executable was replaced or deleted shows " (deleted)".
  if (name.endsWith(QLatin1String(" (deleted)"))) name.chop(10);
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  if (slash >= 0) name = name.mid(slash + 1);
  if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

namespace {

QStringList namesOf(const QString& procDir) {
  QStringList names;
  const QString exe = QFile::symLinkTarget(procDir + QLatin1String("/exe"));
  if (!exe.isEmpty()) names << programBaseName(exe);
  // The kernel's own file under /proc, read in one bounded piece: it can be nothing else.
  QFile cmdline(procDir + QLatin1String("/cmdline"));
  if (cmdline.open(QIODevice::ReadOnly)) {
    const QByteArray raw = cmdline.read(4096);
    // argv[0] ends at the first NUL byte; with none in the piece read, the whole piece is taken.
    const QByteArray argv0 = raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0'));
    if (!argv0.isEmpty()) {
      const QString name = programBaseName(QString::fromLocal8Bit(argv0));
      if (!name.isEmpty() && !names.contains(name)) names << name;
    }
  }
  return names;
}

}  // namespace

QStringList runningProgramNames(const QString& procRoot) {
  QStringList all;
  const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool isPid = false;
    // Only entries whose names parse as numbers are processes; any other directory is skipped.
    entry.toLongLong(&isPid);
    if (!isPid) continue;
    all << namesOf(procRoot + QLatin1Char('/') + entry);
  }
  return all;
}

bool isProgramRunning(const QString& name, const QString& procRoot) {
  const QString wanted = programBaseName(name);
  // An empty name after trimming and cutting returns false without reading the proc root.
  if (wanted.isEmpty()) return false;
  return runningProgramNames(procRoot).contains(wanted, Qt::CaseSensitive);
}

}  // namespace platform
