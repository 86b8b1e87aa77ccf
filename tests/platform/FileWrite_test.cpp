// A file written now and named later (a batch's files, named in list order):
// nothing of it shows under any name until it is named, whichever way the
// folder lets it be written, and what is dropped leaves nothing.
#include "platform/FileWrite.h"
#include "platform/Log.h"
#include "platform/Parallel.h"

#include "tests/support/Files.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::readFile;

namespace {

struct Refusal {
  Refusal(int open, int link) { platform::testing::failUnnamedFiles(open, link); }
  ~Refusal() { platform::testing::failUnnamedFiles(0, 0); }
};

platform::WriteResult stage(platform::StagedFile& f, const QString& path, const QByteArray& bytes) {
  return f.write(path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

QStringList entryList(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
std::string entries(const QString& dir) { return entryList(dir).join(" ").toStdString(); }

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat statOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st;
}

qint64 modified(const QString& path) {
  const struct stat st = statOf(path);
  return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Every route: an unnamed file, a hidden name where the folder takes none, and
// an unnamed file the system will not link (read back into a synced write).
// Over a new name and over a file of the user's (its permissions kept).
TEST(StagedFile, NamedOnlyWhenAskedWithTheTimeOfTheNaming) {
  const struct {
    const char* what;
    int open, link;
    bool hidden;
  } routes[] = {
      {"unnamed file", 0, 0, false},
      {"no unnamed files", EOPNOTSUPP, 0, true},
      {"the link refused", 0, EACCES, false},
  };
  for (const auto& r : routes)
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(r.what) + (existing ? ", over a file" : ", a new file"));
      QTemporaryDir dir;
      const QString a = dir.filePath("a.bmp"), b = dir.filePath("b.bmp"), probe = dir.filePath("probe");
      if (existing) {
        writeFile(a, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0640), 0);
      }
      const QStringList before = entryList(dir.path());
      Refusal refusal(r.open, r.link);
      platform::StagedFile fa, fb;
      ASSERT_TRUE(stage(fa, a, "first file"));
      writeFile(probe, "");
      const qint64 staged = modified(probe);
      QStringList during = before;
      if (r.hidden) during << ".a.bmp.part";
      during << "probe";
      during.sort();
      EXPECT_EQ(entries(dir.path()), during.join(" ").toStdString());
      EXPECT_EQ(QFile::exists(a) ? readFile(a) : "none", existing ? "old" : "none") << "the old file stays until the naming";
      // The clock moves on before b is written and named, then a.
      ASSERT_TRUE(testsupport::waitFor([&] { return writeFile(probe, ""), modified(probe) > staged; }, 5000));
      ASSERT_TRUE(stage(fb, b, "second file"));
      ASSERT_TRUE(fb.name());
      ASSERT_TRUE(fa.name());
      EXPECT_EQ(readFile(a), "first file");
      EXPECT_EQ(readFile(b), "second file");
      EXPECT_GE(modified(a), modified(b)) << "a file keeps the time of its naming, not of its writing";
      EXPECT_EQ(entries(dir.path()), "a.bmp b.bmp probe");
      if (existing) {
        EXPECT_EQ(statOf(a).st_mode & 0777, 0640u);
      }
    }
}

TEST(StagedFile, DroppedOrRefusedLeavesNothing) {
  for (const int open : {0, EOPNOTSUPP}) {
    SCOPED_TRACE(open ? "hidden name" : "unnamed file");
    Refusal refusal(open, 0);
    QTemporaryDir dir;
    {
      platform::StagedFile dropped, destroyed;
      ASSERT_TRUE(stage(dropped, dir.filePath("a.bmp"), "a"));
      ASSERT_TRUE(stage(destroyed, dir.filePath("b.bmp"), "b"));
      dropped.drop();
      EXPECT_FALSE(dropped.name());
    }
    // A folder in the way is not replaced; a writer that gives up names nothing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("c.bmp"));
    platform::StagedFile onFolder, cancelled;
    ASSERT_TRUE(stage(onFolder, dir.filePath("c.bmp"), "c"));
    const platform::WriteResult w = onFolder.name();
    EXPECT_EQ(w.failure, platform::WriteResult::Failure::Write);
    EXPECT_EQ(w.error, EISDIR);
    EXPECT_EQ(cancelled.write(dir.filePath("d.bmp"), [](QIODevice& out) { return out.write("d", 1), false; }).failure,
              platform::WriteResult::Failure::Cancelled);
    EXPECT_FALSE(cancelled.staged());
    EXPECT_EQ(entries(dir.path()), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("c.bmp")).isDir());
  }
}

// What stands where a staged file is to take its name and is no regular file
// is refused, and the log says why, by either route: never an "unknown error".
TEST(StagedFile, ANameRefusedIsLoggedWithItsReason) {
  static QStringList journal;
  journal.clear();
  auto& log = const_cast<QLoggingCategory&>(lcSave());
  log.setEnabled(QtInfoMsg, true);
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { journal << message; });
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.bmp"), device = dir.filePath("device.bmp"),
                folder = dir.filePath("folder.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(device).constData()), 0);
  ASSERT_TRUE(QDir().mkdir(folder));
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {fifo, "not a regular file"},
      {device, "not a regular file"},
      {folder, QString::fromLocal8Bit(std::strerror(EISDIR))},
  };
  for (const int open : {0, EOPNOTSUPP})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path.toStdString() + (open ? " by a hidden name" : " unnamed"));
      Refusal refusal(open, 0);
      platform::StagedFile f;
      ASSERT_TRUE(stage(f, c.path, "x"));
      journal.clear();
      EXPECT_FALSE(f.name());
      const QStringList named = journal.filter("could not name");
      ASSERT_EQ(named.size(), 1) << journal.join("\n").toStdString();
      EXPECT_TRUE(named[0].endsWith(": " + c.reason)) << named[0].toStdString();
    }
  qInstallMessageHandler(before);
  log.setEnabled(QtInfoMsg, false);
  EXPECT_TRUE(journal.filter("Unknown error").isEmpty()) << journal.join("\n").toStdString();
}

// The test limit of room: a write past it fails as on a full disk, and what
// is dropped gives its room back; named files keep theirs.
TEST(StagedFile, ARoomLimitFailsAsAFullDisk) {
  QTemporaryDir dir;
  platform::testing::limitStagingRoom(100);
  platform::StagedFile a, b, c;
  ASSERT_TRUE(stage(a, dir.filePath("a"), QByteArray(60, 'a')));
  const platform::WriteResult full = stage(b, dir.filePath("b"), QByteArray(60, 'b'));
  EXPECT_EQ(full.error, ENOSPC);
  EXPECT_FALSE(b.staged());
  a.drop();
  ASSERT_TRUE(stage(b, dir.filePath("b"), QByteArray(60, 'b')));
  ASSERT_TRUE(b.name());
  EXPECT_EQ(stage(c, dir.filePath("c"), QByteArray(60, 'c')).error, ENOSPC);
  platform::testing::limitStagingRoom(-1);
  EXPECT_EQ(entries(dir.path()), "b");
}

// A batch killed in the middle (kill -9, a crash, a lost display) leaves
// nothing but the files it named, whole: the ones staged after them had no name.
TEST(StagedFile, AKilledBatchLeavesOnlyItsNamedFiles) {
  QTemporaryDir dir;
  const QByteArray bytes(1 << 20, 'x');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<platform::StagedFile> files(16);
    platform::runInOrder(
        files.size(), [&](size_t i) { stage(files[i], dir.filePath(QString("f%1").arg(i, 2, 10, QChar('0'))), bytes); },
        [&](size_t i) {
          if (i == 5) ::kill(::getpid(), SIGKILL);
          return bool(files[i].name());
        });
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(entries(dir.path()), "f00 f01 f02 f03 f04");
  for (const QString& f : entryList(dir.path())) EXPECT_TRUE(readFile(dir.filePath(f)) == bytes) << f.toStdString();
}

}  // namespace
