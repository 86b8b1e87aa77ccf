#include "platform/FileWrite.h"

#include "platform/Folders.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int gOpenFault = 0;
int gLinkFault = 0;
int gSyncFault = 0;

WriteResult failed(WriteResult::Failure failure, int error) { return {failure, error ? error : EIO}; }

// fsync, or the failure a test asked for.
int syncToDisk(int fd) {
  if (!gSyncFault) return ::fsync(fd);
  errno = gSyncFault;
  return -1;
}

// Hands every byte to the file at once and remembers the first write the
// system took only in part: a buffered device learns of it at a flush that
// nobody checks (Qt 6.4's QSaveFile then commits the cut file), and a writer
// may drop a count. After that, every write fails.
class Sink : public QIODevice {
 public:
  explicit Sink(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  qint64 handed() const { return handed_; }
  int error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (error_) return -1;
    handed_ += len;
    errno = 0;
    if (file_.write(data, len) == len) return len;
    error_ = errno ? errno : EIO;  // a part taken sets no error on the file: errno has the reason
    return -1;
  }

 private:
  QFileDevice& file_;
  qint64 handed_ = 0;
  int error_ = 0;
};

// Runs the writer into an open file. Failure::None when every byte is there.
WriteResult fill(QFileDevice& file, const QString& path, const std::function<bool(QIODevice&)>& write) {
  Sink sink(file);
  const bool wrote = write(sink);
  if (sink.error() || file.size() != sink.handed()) {
    qCInfo(lcSave) << "short write to" << path << ":" << std::strerror(sink.error() ? sink.error() : EIO);
    return failed(WriteResult::Failure::Write, sink.error());
  }
  if (!wrote) return {WriteResult::Failure::Cancelled, 0};
  return {};
}

// QSaveFile writes beside the destination and renames into place on commit,
// after waiting for the disk; a cancelled save removes its file.
WriteResult writeSynced(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    const int error = errno ? errno : EACCES;
    qCInfo(lcSave) << "could not open" << path << "for writing:" << file.errorString();
    return failed(WriteResult::Failure::Open, error);
  }
  keepPrivate(file, path);
  if (const WriteResult r = fill(file, path, write); !r.ok()) {
    file.cancelWriting();  // the temporary file goes when `file` does
    return r;
  }
  errno = 0;
  if (!file.commit()) {
    const int error = errno;
    qCInfo(lcSave) << "could not write" << path << ":" << file.errorString();
    return failed(WriteResult::Failure::Write, error);
  }
  return {};
}

// Gives an unnamed file (O_TMPFILE) its name. An existing destination is
// replaced in one step: the file takes a name of its own beside it first.
// False with errno set when it could not.
bool nameUnnamedFile(int fd, const QByteArray& target) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  auto linkAs = [&](const QByteArray& name) {
    if (gLinkFault) {
      errno = gLinkFault;
      return false;
    }
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
  };
  if (linkAs(target)) return true;
  for (int attempt = 0; errno == EEXIST && attempt < 16; ++attempt) {
    const QByteArray beside = target + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    if (!linkAs(beside)) continue;
    if (::rename(beside.constData(), target.constData()) == 0) return true;
    const int error = errno;
    ::unlink(beside.constData());
    errno = error;
    return false;
  }
  return false;
}

// Without waiting for the disk: the bytes go into an unnamed file of the
// destination's folder, which takes the name once they are all there, so a
// reader never sees part of the file and a failure leaves nothing. Where no
// unnamed file can be made, or one cannot be named (no /proc, a refused link),
// the synced write does it.
WriteResult writeUnsynced(const QString& path, const std::function<bool(QIODevice&)>& write) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  int fd = -1;
  if (gOpenFault)
    errno = gOpenFault;
  else
    fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A folder refusing any file refuses the synced one too, and says why.
    qCInfo(lcSave) << "no unnamed file for" << path << ":" << std::strerror(errno);
    return writeSynced(path, write);
  }
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return failed(WriteResult::Failure::Open, EBADF);
  }
  keepPrivate(file, path);
  if (const WriteResult r = fill(file, path, write); !r.ok()) return r;  // the file goes with its descriptor
  if (nameUnnamedFile(fd, QFile::encodeName(path))) return {};
  const int error = errno;
  qCInfo(lcSave) << "could not name" << path << ":" << std::strerror(error);
  if (error == EEXIST) return failed(WriteResult::Failure::Write, error);
  file.close();
  return writeSynced(path, write);
}

}  // namespace

QString WriteResult::reason() const {
  return failure == Failure::Open || failure == Failure::Write ? QString::fromLocal8Bit(std::strerror(error))
                                                               : QString();
}

WriteResult writeFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                           Durability durability) {
  return durability == Durability::Synced ? writeSynced(path, write) : writeUnsynced(path, write);
}

WriteResult writeFileWhole(const QString& path, const QByteArray& bytes) {
  return writeSynced(path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

WriteResult appendFileWhole(const QString& path, const QByteArray& bytes) {
  // Appended in place, so a long file is never read back; a part the system
  // does not take is cut off again, which leaves the old bytes as they were.
  const QByteArray native = QFile::encodeName(path);
  const bool existed = QFileInfo::exists(path);
  errno = 0;
  // Without waiting: a FIFO in its place would wait for a reader.
  const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    qCInfo(lcSave) << "could not open" << path << "for appending:" << std::strerror(errno);
    return failed(WriteResult::Failure::Open, errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return failed(WriteResult::Failure::Open, EINVAL);
  if (!existed && inPrivateFolder(path)) ::fchmod(fd, 0600);
  const off_t before = ::lseek(fd, 0, SEEK_END);
  qint64 done = 0;
  errno = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  if (done == bytes.size() && syncToDisk(fd) == 0) return {};
  const int error = errno ? errno : EIO;
  qCInfo(lcSave) << "short append to" << path << ":" << std::strerror(error);
  if (!existed)
    ::unlink(native.constData());
  else if (before < 0 || ::ftruncate(fd, before) != 0)
    qCWarning(lcSave) << "could not cut" << path << "back to its old length:" << std::strerror(errno);
  return failed(WriteResult::Failure::Write, error);
}

namespace testing {
void failUnnamedFiles(int openError, int linkError) {
  gOpenFault = openError;
  gLinkFault = linkError;
}
void failAppendSync(int error) { gSyncFault = error; }
}  // namespace testing

}  // namespace platform
