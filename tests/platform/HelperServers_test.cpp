// The loopback servers of the tests end with the test program that started
// them, even one killed outright: an orphan would hold ctest until its time-out.
#include "tests/support/ChildEntry.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ImageHost.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Alive, as opposed to gone or dead and not yet reaped by whoever took it over.
bool alive(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray s = stat.readAll();
  const qsizetype state = s.lastIndexOf(')') + 2;  // after "pid (name) "
  return state >= 2 && state < s.size() && s[state] != 'Z' && s[state] != 'X';
}

// The child side of the next test: a test program holding both servers.
VELISTROM_CHILD_ENTRY(HoldsTheServersUntilKilled) {
  testenv::FtpServer ftp({});
  testenv::ImageHost host;
  ASSERT_TRUE(ftp.started() && host.started());
  std::printf("PIDS %lld %lld\n", ftp.pid(), host.pid());
  std::fflush(stdout);
  for (;;) ::pause();
}

TEST(HelperServers, EndWithATestProgramThatIsKilled) {
  QProcess child;
  child.setProcessEnvironment(testsupport::childEnvironment("HoldsTheServersUntilKilled"));
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(child.waitForStarted(5000));
  QByteArray out;
  ASSERT_TRUE(testsupport::waitFor([&] {
    out += child.readAllStandardOutput();
    return out.contains("PIDS ") && out.indexOf('\n', out.indexOf("PIDS ")) > 0;
  }, 20000)) << out.constData();
  const QList<QByteArray> words = out.mid(out.indexOf("PIDS ")).split('\n')[0].split(' ');
  ASSERT_EQ(words.size(), 3);
  const qint64 pids[] = {words[1].toLongLong(), words[2].toLongLong()};
  for (qint64 pid : pids) ASSERT_TRUE(alive(pid)) << pid;

  ::kill(pid_t(child.processId()), SIGKILL);
  ASSERT_TRUE(child.waitForFinished(5000));
  EXPECT_TRUE(testsupport::waitFor([&] { return !alive(pids[0]) && !alive(pids[1]); }, 5000))
      << "a server outlived its test program";
  for (qint64 pid : pids)
    if (alive(pid)) ::kill(pid_t(pid), SIGKILL);
}

}  // namespace
