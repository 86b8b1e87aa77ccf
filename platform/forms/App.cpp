/*
 * Answers the application object's questions (folder, title, program name) from QCoreApplication
 * and keeps each application's settings in an INI file under the XDG config folder. Each
 * GetSetting, SaveSetting or DeleteSetting call names the file with settingsFile, checks it with
 * usable, then opens a QSettings of its own, so no settings object lives between calls. Slashes in
 * a section or key become "_", so each pair stays one group and one key.
 */
#include "platform/forms/App.h"

#include "platform/Folders.h"
#include "platform/ReadBounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vb {

QString AppObject::Path() const { return QCoreApplication::applicationDirPath(); }

QString AppObject::Title() const {
  return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

void AppObject::setTitle(const QString& title) { title_ = title; }

// Only a trailing ".exe", in any case, is cut: "Tool.EXE" gives "Tool", while "tool.exe.bak" stays
// whole.
QString AppObject::EXEName() const {
  QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
  return name;
}

// Slashes and backslashes become "_", and an empty, "." or ".." name becomes "_", so the file
// always lands directly in the Velistrom folder: "a/b" gives "a_b.ini".
QString settingsFile(const QString& appName) {
  const QString base = platform::xdgBase("XDG_CONFIG_HOME", ".config");
  QString safe = appName;
  safe.replace('/', '_').replace('\\', '_');
  if (safe.isEmpty() || safe == "." || safe == "..") safe = "_";
  return base + "/Velistrom/" + safe + ".ini";
}

namespace {
// QSettings would wait for good on a FIFO in the file's place, or fill the
// memory from a link to /dev/zero.
bool usable(const QString& file) {
  return platform::missingOrRegularFile(file, platform::bounds::kIniSettings);
}

QString groupKey(const QString& section, const QString& key) {
  // Slashes would make QSettings nest groups.
  QString s = section, k = key;
  return s.replace('/', '_') + '/' + k.replace('/', '_');
}
}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
  if (!usable(settingsFile(appName))) return defaultValue;
  QSettings s(settingsFile(appName), QSettings::IniFormat);
  return s.value(groupKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
  const QString file = settingsFile(appName);
  // The folder is made before the check. The check passes for a file that does not exist yet, so
  // the first save creates both the folder and the file.
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (!usable(file)) return;  // not replaced either
  QSettings s(file, QSettings::IniFormat);
  s.setValue(groupKey(section, key), value);
  s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
  if (!usable(settingsFile(appName))) return;
  QSettings s(settingsFile(appName), QSettings::IniFormat);
  QString sec = section;
  sec.replace('/', '_');
  // An empty key removes the whole section, its name flattened the same way groupKey flattens it.
  if (key.isEmpty()) s.remove(sec);
  else s.remove(groupKey(section, key));
  s.sync();
}

}  // namespace vb
