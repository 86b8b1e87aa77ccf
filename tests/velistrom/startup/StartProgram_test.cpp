// The program itself, started as a process from a copy beside test language files.
#include "tests/common/LangFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ThreadRefusal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failed open records a fatal failure and returns from this helper only, so the calling test
// goes on and starts the program without that file.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A damaged language file: one message, then the program ends with no window.
TEST(StartProgram, ADamagedLanguageFileEndsTheRun) {
  // The binary under test is found in the build's bin folder; when it is absent the test is
  // skipped rather than failed.
  const QString built = testenv::binDir() + "/Velistrom";
  if (!QFile::exists(built)) GTEST_SKIP() << "Velistrom not built";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The program runs from a copy in a temporary folder, so the language file written below sits
  // beside it and no file next to the built binary is touched.
  const QString program = dir.filePath("Velistrom");
  ASSERT_TRUE(QFile::copy(built, program));
  // XDG_DATA_HOME is pointed here, and spoken.txt names the same stem as the language file written
  // beside the program.
  const QString data = dir.filePath("xdg-data");
  ASSERT_TRUE(QDir().mkpath(data + "/Velistrom"));
  writeFile(data + "/Velistrom/spoken.txt", "ConstPRJF\r\n");
  // The program writes each message box it shows to this log, one line per box, as the expected
  // "critical|Velistrom|..." lines show.
  const QString log = dir.filePath("boxes.log");

  // An expected box text ending in a newline must match the whole log; one without it is a prefix,
  // and the log must then hold exactly one line.
  struct Case {
    const char* name;
    QByteArray langFile;
    QByteArray boxes;
  };
  // Only the line at index 1 is changed, which the case names a numbering error.
  langtest::LangLines badNumber;
  badNumber.texts[1] = "002 \"x\"";
  // The second case keeps only mid(0, 30) of the full file, so the file ends early.
  const Case cases[] = {
      {"a numbering error", langtest::scrambled(badNumber), "critical|Velistrom|Permanent Error ....\n"},
      {"a truncated file", langtest::scrambled(langtest::LangLines{}.all().mid(0, 30)), "critical|Velistrom|"},
  };
  // Each case rewrites the language file and removes the log, so a box from the previous run is
  // never counted again.
  for (const auto& c : cases) {
    writeFile(dir.filePath("ConstPRJF_codN.txt"), c.langFile);
    QFile::remove(log);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data);
    env.insert("VELISTROM_MSGBOX_LOG", log);
    // The offscreen platform needs no display, so the boxes reach only the log.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(program, {});
    ASSERT_TRUE(p.waitForFinished(20000)) << c.name << ": the program did not end";
    QFile boxes(log);
    // A missing log reads as empty, which fails either comparison: the program must show a box.
    const QByteArray shown = boxes.open(QIODevice::ReadOnly) ? boxes.readAll() : QByteArray();
    if (c.boxes.endsWith('\n'))
      EXPECT_EQ(shown, c.boxes) << c.name;
    else
      EXPECT_TRUE(shown.startsWith(c.boxes) && shown.count('\n') == 1) << c.name << ": " << shown.constData();
    // A normal exit means the program ended by itself rather than crashing; the exit code is not
    // checked.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
  }
}

}  // namespace

namespace {

// Without a usable X display every program says so in one line, naming the
// variable and the display tried, and exits with 1 (not Qt's abort).
TEST(StartProgram, NoDisplayGivesOneLineAndStatusOne) {
  struct Case {
    // With nullptr the DISPLAY variable is left out of the environment altogether.
    const char* display;  // nullptr: unset
    QString says;
  };
  const Case cases[] = {
      {nullptr, "no X display: the DISPLAY variable is not set."},
      {":4321", "cannot open the X display \":4321\" named by the DISPLAY variable."},
  };
  // Unlike the test above, a missing binary is a failure here, and the loop goes on to the next
  // program.
  for (const QString name : {"Velistrom", "Postelle", "Spreadwell"}) {
    const QString program = testenv::binDir() + "/" + name;
    if (!QFile::exists(program)) {
      ADD_FAILURE() << name.toStdString() << " not built";
      continue;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(name.toStdString() + " " + (c.display ? c.display : "unset"));
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      // Removing these leaves X as the only platform the program can try, and DISPLAY is set again
      // only for the second case.
      env.remove("QT_QPA_PLATFORM");
      env.remove("WAYLAND_DISPLAY");
      env.remove("DISPLAY");
      if (c.display) env.insert("DISPLAY", c.display);
      p.setProcessEnvironment(env);
      p.start(program, {});
      ASSERT_TRUE(p.waitForFinished(20000));
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(p.exitCode(), 1);
      // Standard error must be exactly one line, e.g. "Postelle: no X display: the DISPLAY
      // variable is not set.\n".
      EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()), name + ": " + c.says + "\n");
    }
  }
}

}  // namespace

namespace {

// At the user's process limit reached before the start (pthread_create
// refused from the first instant, preloaded): each program ends within 3 s,
// with one line saying why and status 1, rather than wait in Qt for threads
// that never start.
TEST(StartProgram, NoThreadToBeHadEndsTheStartWithItsReason) {
  for (const QString name : {"Velistrom", "Postelle", "Spreadwell"}) {
    SCOPED_TRACE(name.toStdString());
    const QString program = testenv::binDir() + "/" + name;
    if (!QFile::exists(program)) {
      ADD_FAILURE() << "not built";
      continue;
    }
    // A fresh home for each program, with the XDG folders inside it, keeps the run away from the
    // user's own settings.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    // The refusal is set up through the environment, so it acts from the program's first instant.
    testsupport::refuseThreadsIn(env, "now");
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {home.filePath("picture.jpg")});
    // After 3 s the program counts as hung; it is killed so that no process outlives the test.
    const bool ended = p.waitForFinished(3000);
    if (!ended) {
      p.kill();
      p.waitForFinished();
    }
    EXPECT_TRUE(ended) << "still running after " << t.elapsed() << " ms";
    // A killed process says nothing about its own status or message, so the remaining checks are
    // skipped.
    if (!ended) continue;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    // "Resource temporarily unavailable" is the system's text for EAGAIN, which pthread_create
    // returns when it is refused.
    EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()),
              name + ": no thread can be made (Resource temporarily unavailable): the user's limit of processes may "
                     "be reached.\n");
  }
}

}  // namespace
