#pragma once
// Files that are no regular ones, for the readers and the writer to refuse.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace oddfiles {

// The kind of what is at path, a link not followed (0 when nothing is there).
inline mode_t kindOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A character device that gives zeros without end: a node of the test's own
// in `folder` where one can be made and opened (as root), so a writer that
// replaced it would replace nothing of the system's; else /dev/zero.
inline QString characterDevice(const QString& folder) {
  const QString node = folder + "/zero-device";
  const QByteArray native = QFile::encodeName(node);
  if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      return node;
    }
    ::unlink(native.constData());
  }
  return "/dev/zero";
}

}  // namespace oddfiles
