#include "platform/Folders.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString xdgBase(const char* variable, const QString& homeRelativeFallback) {
  const QString value = qEnvironmentVariable(variable);
  if (value.startsWith(u'/')) return QDir::cleanPath(value);
  return QDir::homePath() + "/" + homeRelativeFallback;
}

QString appDataFolder() { return xdgBase("XDG_DATA_HOME", ".local/share"); }

QString documentsFolder() {
  // A fresh account may not have its documents folder yet: it is made, as
  // the desktop's user-dirs set-up would, and the home serves when it cannot be.
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !docs.isEmpty() && QDir().mkpath(docs) ? docs : QDir::homePath();
}

QString velistromDataFolder() {
  const QString dir = appDataFolder() + "/Velistrom";
  return makePrivateFolder(dir) ? dir : QString();
}

bool inPrivateFolder(const QString& path) {
  const QString root = QDir::cleanPath(appDataFolder() + "/Velistrom");
  const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return p == root || p.startsWith(root + "/");
}

bool makePrivateFolder(const QString& dir) {
  const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  if (clean.isEmpty()) return false;
  // Each missing part is made 0700 (the XDG rule for base folders too).
  const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path += "/" + part;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (!QFileInfo(clean).isDir()) return false;
  if (inPrivateFolder(clean)) ::chmod(QFile::encodeName(clean).constData(), 0700);
  return true;
}

void keepPrivate(QFileDevice& file, const QString& path) {
  if (inPrivateFolder(path)) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString tooLargeReason(qint64 maxBytes) {
  return maxBytes % (1 << 20) == 0 ? QString("larger than %1 MB").arg(maxBytes >> 20)
                                   : QString("larger than %1 bytes").arg(maxBytes);
}

// A file that is there and is not read says why in the log: every reader
// refuses through here.
void tellNotRead(const QString& path, const QString& why) {
  qCInfo(lcPlatform) << "not reading" << path << ":" << why;
}

// Opened without waiting (a FIFO would wait for a writer), then looked at on
// the descriptor, so nothing can take the file's place in between; a link is
// followed. Reads wait again afterwards, as a regular file's always do. -1,
// with the reason, when it is no regular file or larger than maxBytes.
int openRegular(const QString& path, qint64 maxBytes, QString& why, bool* missing = nullptr) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const bool absent = errno == ENOENT;
    if (missing) *missing = absent;
    why = systemReason();
    if (!absent) tellNotRead(path, why);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) why = systemReason();
  else if (!S_ISREG(st.st_mode)) why = notRegularReason();
  else if (st.st_size > maxBytes) why = tooLargeReason(maxBytes);
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) why = systemReason();
  if (!why.isEmpty()) {
    ::close(fd);
    tellNotRead(path, why);
    return -1;
  }
  return fd;
}

}  // namespace

QString notRegularReason() { return QStringLiteral("not a regular file"); }

bool openRegularFile(QFile& file, const QString& path, qint64 maxBytes, QString* reason) {
  QString why;
  const int fd = openRegular(path, maxBytes, why);
  if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  if (fd >= 0) {
    why = file.errorString();
    ::close(fd);
  }
  if (reason) *reason = why;
  return false;
}

bool openRegularFile(QFile& file, const QString& path, QString* reason) {
  return openRegularFile(file, path, std::numeric_limits<qint64>::max(), reason);
}

bool missingOrRegularFile(const QString& path, qint64 maxBytes, QString* reason) {
  QString why;
  bool missing = false;
  const int fd = openRegular(path, maxBytes, why, &missing);
  if (fd >= 0) ::close(fd);
  else if (!missing && reason) *reason = why;
  return fd >= 0 || missing;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason) {
  auto fail = [&](const QString& why) -> std::optional<QByteArray> {
    if (reason) *reason = "\"" + path + "\": " + why;
    return std::nullopt;
  };
  QString why;
  const int fd = openRegular(path, maxBytes, why);
  if (fd < 0) return fail(why);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const auto refuse = [&](const QString& why) {
    tellNotRead(path, why);
    return fail(why);
  };
  QByteArray bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(systemReason());
    if (n == 0) break;
    // A file growing while it is read is held to the bound too.
    if (bytes.size() + n > maxBytes) return refuse(tooLargeReason(maxBytes));
    bytes.append(buffer, n);
  }
  return bytes;
}

}  // namespace platform
