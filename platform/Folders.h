#pragma once
// Per-user folders, from the XDG locations.
#include <QByteArray>
#include <QString>

#include <optional>

class QFile;
class QFileDevice;

namespace platform {

// An XDG base variable (XDG_DATA_HOME, XDG_CONFIG_HOME): its value when it is
// an absolute path, else fallback below the home folder (a relative value
// counts as unset).
QString xdgBase(const char* variable, const QString& homeRelativeFallback);

// The user's application-data folder ($XDG_DATA_HOME, by default ~/.local/share).
QString appDataFolder();
// The user's documents folder, made when missing; the home folder when it cannot be.
QString documentsFolder();
// The programs' shared data folder: appDataFolder()/Velistrom, created with all
// its parents. Empty when it cannot be created.
QString velistromDataFolder();

// Captures can hold anything that was on the screen: the programs' own folder
// and everything in it are the user's alone. makePrivateFolder makes a folder
// and its missing parents readable by the user only (0700, whatever the
// umask); the folder itself is narrowed to 0700 when it is inside the
// programs' own folder. False when it cannot be made.
bool makePrivateFolder(const QString& dir);
// True when path lies inside the programs' own folder.
bool inPrivateFolder(const QString& path);
// Narrows an open file that will end at path to 0600 when path lies inside the
// programs' own folder; files elsewhere keep the umask's permissions.
void keepPrivate(QFileDevice& file, const QString& path);

// The one way the programs read a file whose path a user, the settings or a
// folder can give. It is opened without waiting (a FIFO would wait for a
// writer for good), looked at on the open descriptor (no gap for a swap), and
// refused when it is not a regular file: a FIFO, a device, a folder or a
// socket; a link to a regular file is followed. maxBytes bounds what is read:
// a link to a large file is refused at once instead of filling the memory.
// A file that is there and refused is told in the log (velistrom.platform).

// The whole of a file: nullopt, with the reason, when it is missing, is not a
// regular file or holds more than maxBytes.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* reason = nullptr);
// Opens a file for reading, refused as above; false, with the reason, when it
// cannot be opened. Without maxBytes, for readers that take a file of any
// length piece by piece.
bool openRegularFile(QFile& file, const QString& path, qint64 maxBytes, QString* reason = nullptr);
bool openRegularFile(QFile& file, const QString& path, QString* reason = nullptr);
// For QSettings, which takes no descriptor and opens its file by name: true
// when path is missing or passes the checks above. The files it reads lie in
// the user's own configuration folder, where only the user's own programs
// could put anything else in the file's place between this look and the read.
bool missingOrRegularFile(const QString& path, qint64 maxBytes, QString* reason = nullptr);
// The reason given for a file that is not a regular one.
QString notRegularReason();

}  // namespace platform
