/*
 * Starts ftp_server.py as a tied child with account, root and mode flags, then reads the port from
 * its first stdout line. port_ stays 0, so started() is false, when the script fails to start or
 * sends no such line within 10 seconds.
 */
#include "tests/support/FtpServer.h"

#include "tests/support/TiedProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testenv {

FtpServer::FtpServer(Options o) {
  QStringList args{QString(VELISTROM_SUPPORT_DIR) + "/ftp_server.py", "--user", o.user,
                   "--password", QString::fromLatin1(o.password), "--root", root_.path()};
  switch (o.mode) {
    case Mode::Normal: break;
    case Mode::RefuseDir: args << "--refuse-dir" << o.refusedDir; break;
    case Mode::RefuseLogin: args << "--refuse-login"; break;
    case Mode::CutTransfer: args << "--cut-after" << QString::number(o.cutAfter); break;
    case Mode::Silent: args << "--silent"; break;
  }
  // Debian's own interpreter: pyftpdlib is a Debian package.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  startTied(process_, "/usr/bin/python3", args);
  if (!process_.waitForStarted(5000)) return;
  QDeadlineTimer deadline(10000);
  QByteArray line;
  // Lines may arrive in pieces, so they are gathered until a newline or the deadline.
  while (!deadline.hasExpired() && !line.endsWith('\n')) {
    if (!process_.waitForReadyRead(int(deadline.remainingTime()))) break;
    line += process_.readLine();
  }
  // For example "PORT 40123\n" gives mid(5) "40123\n", trimmed to 40123; any other line leaves
  // port_ at 0.
  if (line.startsWith("PORT ")) port_ = line.mid(5).trimmed().toInt();
}

FtpServer::~FtpServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    // terminate comes first; kill is used only when the server has not ended after 3 s.
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }
}

void FtpServer::put(const QString& relativePath, const QByteArray& bytes) const {
  const QString path = root_.path() + "/" + relativePath;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

int FtpServer::closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  // Port 0 from the zeroed address lets the kernel pick a free port, and getsockname reads which
  // one. Closing leaves nothing listening there; on failure 0 is returned.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

}  // namespace testenv
