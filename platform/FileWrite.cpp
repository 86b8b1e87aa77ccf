#include "platform/FileWrite.h"

#include "platform/Folders.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

int gOpenFault = 0;
int gLinkFault = 0;
std::atomic<qint64> gStagingRoom{-1};
int gSyncFault = 0;

WriteResult failed(WriteResult::Failure failure, int error) { return {failure, error ? error : EIO}; }

// A settings file linked to a device would have the device node replaced.
// False when something that is no regular file is in the destination's place
// (a link is followed); otherwise *mode gets an existing file's permissions.
bool regularOrMissing(const QString& path, std::optional<mode_t>* mode = nullptr) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;  // missing: made
  if (!S_ISREG(st.st_mode)) {
    qCInfo(lcSave) << "not writing" << path << ": not a regular file";
    return false;
  }
  if (mode) *mode = st.st_mode & 07777;
  return true;
}

WriteResult notRegular() { return {WriteResult::Failure::Open, WriteResult::kNotRegular}; }

// The system's reason for an error, or ours for what is no regular file (which
// has no errno of its own).
QString reasonOf(int error) {
  return error == WriteResult::kNotRegular ? notRegularReason()
                                           : QString::fromLocal8Bit(std::strerror(error));
}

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
  if (!regularOrMissing(path)) return notRegular();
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

// The bytes of `write` in a file of path's folder that has no name yet
// (O_TMPFILE, open for reading too), waited for on the disk when `sync`. Not
// made where the folder takes no unnamed file; made, the write's result and,
// when every byte is there, the file's descriptor and size. A failed write
// leaves nothing: its file goes with its descriptor.
struct Unnamed {
  bool made = false;
  WriteResult result;
  int fd = -1;
  qint64 size = 0;
};

Unnamed writeUnnamed(const QString& path, const std::function<bool(QIODevice&)>& write, bool sync,
                     std::optional<mode_t> mode = std::nullopt) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  int fd = -1;
  if (gOpenFault)
    errno = gOpenFault;
  else
    fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    qCInfo(lcSave) << "no unnamed file for" << path << ":" << std::strerror(errno);
    return {};
  }
  Unnamed u{true, {}, -1, 0};
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
    ::close(fd);
    u.result = failed(WriteResult::Failure::Open, EBADF);
    return u;
  }
  if (mode) ::fchmod(fd, *mode);  // an existing file keeps its permissions, as with QSaveFile
  keepPrivate(file, path);
  u.result = fill(file, path, write);
  errno = 0;
  if (u.result && sync && ::fsync(fd) != 0) u.result = failed(WriteResult::Failure::Write, errno);
  if (!u.result) {
    ::close(fd);
    return u;
  }
  u.fd = fd;
  u.size = file.size();
  return u;
}

// Without waiting for the disk: the bytes go into an unnamed file of the
// destination's folder, which takes the name once they are all there, so a
// reader never sees part of the file and a failure leaves nothing. Where no
// unnamed file can be made, or one cannot be named (no /proc, a refused link),
// the synced write does it.
WriteResult writeUnsynced(const QString& given, const std::function<bool(QIODevice&)>& write) {
  std::optional<mode_t> mode;
  if (!regularOrMissing(given, &mode)) return notRegular();
  // A link is written through, as the synced route does, not replaced.
  const QString path = mode ? QFileInfo(given).canonicalFilePath() : given;
  const Unnamed u = writeUnnamed(path, write, false, mode);
  // A folder refusing any file refuses the synced one too, and says why.
  if (!u.made) return writeSynced(path, write);
  if (!u.result) return u.result;
  const bool named = nameUnnamedFile(u.fd, QFile::encodeName(path));
  const int error = errno;
  ::close(u.fd);
  if (named) return {};
  qCInfo(lcSave) << "could not name" << path << ":" << qUtf8Printable(reasonOf(error));
  if (error == EEXIST) return failed(WriteResult::Failure::Write, error);
  return writeSynced(path, write);
}

// Takes room for a staged file under the test limit; false when there is none.
bool takeStagingRoom(qint64 bytes) {
  for (qint64 room = gStagingRoom; room >= 0;) {
    if (room < bytes) return false;
    if (gStagingRoom.compare_exchange_weak(room, room - bytes)) return true;
  }
  return true;
}

void giveStagingRoom(qint64 bytes) {
  if (gStagingRoom >= 0) gStagingRoom += bytes;
}

// Before a staged file takes the name of an existing one: only a regular file
// is replaced (a folder fails with EISDIR, anything else as not regular), a
// link to one is written through, and the new file keeps its permissions.
// False with errno set; `target` becomes the name to give.
bool mayReplace(QByteArray& target, int fd, const QByteArray& staged) {
  const QString path = QFile::decodeName(target);
  std::optional<mode_t> mode;
  if (!regularOrMissing(path, &mode)) {
    errno = QFileInfo(path).isDir() ? EISDIR : WriteResult::kNotRegular;
    return false;
  }
  if (!mode) return true;
  target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
  if (fd >= 0) ::fchmod(fd, *mode);
  else ::chmod(staged.constData(), *mode);
  return true;
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      hidden_(std::exchange(other.hidden_, QString())),
      size_(other.size_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    drop();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    hidden_ = std::exchange(other.hidden_, QString());
    size_ = other.size_;
  }
  return *this;
}

void StagedFile::drop() {
  if (fd_ >= 0) ::close(fd_);  // an unnamed file goes with its descriptor
  if (!hidden_.isEmpty()) QFile::remove(hidden_);
  if (staged()) giveStagingRoom(size_);
  fd_ = -1;
  hidden_.clear();
  size_ = 0;
}

WriteResult StagedFile::write(const QString& path, const std::function<bool(QIODevice&)>& write) {
  drop();
  path_ = path;
  // Open for reading too: read back if it cannot be named.
  const Unnamed u = writeUnnamed(path, write, true);
  WriteResult r = u.result;
  if (!u.made) {
    const QFileInfo info(path);
    const QString hidden = info.absolutePath() + "/." + info.fileName() + ".part";
    r = writeSynced(hidden, write);
    if (r) {
      hidden_ = hidden;
      size_ = QFileInfo(hidden).size();
    }
  } else if (r) {
    fd_ = u.fd;
    size_ = u.size;
  }
  if (r && !takeStagingRoom(size_)) {
    qCInfo(lcSave) << "no room left for" << path << "under the test limit";
    size_ = 0;  // none taken
    drop();
    return failed(WriteResult::Failure::Write, ENOSPC);
  }
  return r;
}

WriteResult StagedFile::name() {
  if (!staged()) return failed(WriteResult::Failure::Write, ENOENT);
  QByteArray target = QFile::encodeName(path_);
  const QByteArray hidden = QFile::encodeName(hidden_);
  errno = 0;
  bool named = mayReplace(target, fd_, hidden);
  if (named) {
    // A file manager sorted by date then shows the batch in its order.
    if (fd_ >= 0) {
      ::futimens(fd_, nullptr);
      named = nameUnnamedFile(fd_, target);
    } else {
      ::utimensat(AT_FDCWD, hidden.constData(), nullptr, 0);
      named = ::rename(hidden.constData(), target.constData()) == 0;
    }
  }
  const int error = errno;
  if (named) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    hidden_.clear();
    return {};
  }
  qCInfo(lcSave) << "could not name" << path_ << ":" << qUtf8Printable(reasonOf(error));
  if (fd_ < 0 || error == EEXIST || error == EISDIR || error == WriteResult::kNotRegular) {
    drop();
    return failed(WriteResult::Failure::Write, error);
  }
  // No /proc or a refused link: the bytes are read back into the synced write.
  const int fd = fd_;
  const WriteResult r = writeSynced(path_, [fd](QIODevice& out) {
    char block[1 << 16];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(fd, block, sizeof block, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0;
      if (out.write(block, n) != n) return false;
      at += n;
    }
  });
  if (r) size_ = 0;  // its room stays taken
  drop();
  return r;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool writableAsRegularFile(const QString& path) { return regularOrMissing(path); }

QString WriteResult::reason() const {
  return failure == Failure::Open || failure == Failure::Write ? reasonOf(error) : QString();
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
    const int error = errno;  // the log may change errno
    qCInfo(lcSave) << "could not open" << path << "for appending:" << std::strerror(error);
    return failed(WriteResult::Failure::Open, error);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(WriteResult::Failure::Open, errno);
  if (!S_ISREG(st.st_mode)) return notRegular();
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
void limitStagingRoom(qint64 bytes) { gStagingRoom = bytes; }

void failUnnamedFiles(int openError, int linkError) {
  gOpenFault = openError;
  gLinkFault = linkError;
}
void failAppendSync(int error) { gSyncFault = error; }
}  // namespace testing

}  // namespace platform
