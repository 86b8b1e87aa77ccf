#pragma once
// The one way the programs write a file: whole or not at all. The bytes go
// into a file of their own beside the destination and take its name only when
// every one of them is there; a write that fails (disk full, file size limit,
// read-only folder) keeps the old file byte for byte and leaves nothing beside it.
#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace platform {

// A write past a file size limit (RLIMIT_FSIZE) fails with EFBIG instead of
// killing the program with SIGXFSZ: each program calls this first in main.
void ignoreFileSizeSignal();

struct WriteResult {
  enum class Failure {
    None,
    Open,       // the file could not be made in the destination's folder
    Write,      // the system took only part of the bytes, or refused the name
    Cancelled,  // the writer gave up on its own (its caller says why)
  };
  Failure failure = Failure::None;
  int error = 0;  // errno of the failing call (Open and Write), or kNotRegular
  // An existing destination that is not a regular file (a FIFO, a device, a
  // folder): refused, never replaced. A link to a regular file is written through.
  static constexpr int kNotRegular = -1;

  bool ok() const { return failure == Failure::None; }
  explicit operator bool() const { return ok(); }
  // The system's reason ("File too large"), empty when ok or cancelled.
  QString reason() const;
};

// False when something that is no regular file stands at `path` (a FIFO, a
// device, a folder; a link is followed), which the writer refuses and never
// replaces; a missing file may be made. Logged when false. For a writer that
// takes a name only (the printer's PDF engine).
bool writableAsRegularFile(const QString& path);

enum class Durability {
  Synced,    // waited for on the disk: a crash of the system keeps the old file or the new
  Unsynced,  // not waited for: only a crash of the program is sure to leave it whole
};

// Writes `path` through `write`, which gets an unbuffered device, writes
// everything and returns false to give up. A write the system takes only in
// part fails every later one, whatever `write` does with the count. New files
// inside the programs' own folder are the user's alone; an existing file keeps
// its permissions. Unsynced may call `write` a second time, from the start,
// where the folder takes no unnamed files.
WriteResult writeFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                           Durability durability = Durability::Synced);
WriteResult writeFileWhole(const QString& path, const QByteArray& bytes);

// Adds `bytes` at the end of `path` (made when missing), whole or not at all:
// a part the system does not take is cut off again, and a file made for it goes.
WriteResult appendFileWhole(const QString& path, const QByteArray& bytes);

// A file written now and named later, for a batch whose files take their
// names in list order: write() puts the bytes, waited for on the disk, into a
// file of the destination's folder that has no name yet (a hidden
// ".NAME.part" where the folder takes no unnamed files); name() gives it the
// destination's name, replacing a regular file there (whose permissions it
// keeps), with the time of the naming as its modification time. Dropped or
// destroyed unnamed it leaves nothing, nor does a program killed meanwhile
// (but for that hidden name).
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile() { drop(); }
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;

  // As writeFileWhole, with nothing named yet; a file staged before is dropped.
  WriteResult write(const QString& path, const std::function<bool(QIODevice&)>& write);
  WriteResult name();
  void drop();
  bool staged() const { return fd_ >= 0 || !hidden_.isEmpty(); }

 private:
  int fd_ = -1;
  QString path_, hidden_;
  qint64 size_ = 0;
};

namespace testing {
// Staged files hold no more than `bytes` at once, named ones included (-1: no
// limit); a write past it fails as on a full disk. Gives room back as they go.
void limitStagingRoom(qint64 bytes);

// Makes the unnamed-file route of Unsynced fail as a system without it would:
// its open with openError, its naming through /proc with linkError (0: works).
void failUnnamedFiles(int openError, int linkError);
// Makes the append's wait for the disk fail with error (0: works).
void failAppendSync(int error);
}  // namespace testing

}  // namespace platform
