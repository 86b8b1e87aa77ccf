#include "platform/Sound.h"

#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Plugin.h"
#include "platform/ReadBounds.h"
#include "platform/SoundPlugin.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace platform {

namespace {

// Qt Multimedia, in its plug-in, loaded at the first sound. Without the
// plug-in there is silence, as without an audio device, said once.
SoundPlugin* sound() {
  static LazyPlugin plugin("VELISTROM_SOUND_PLUGIN", "velistrom_sound.so");
  QString why;
  SoundPlugin* p = plugin.get<SoundPlugin>(&why);
  static std::once_flag told;
  if (!p) std::call_once(told, [&] { qCWarning(lcPlatform).noquote() << "no sound:" << why; });
  return p;
}

// A RIFF "WAVE" file opening on its format chunk, as every file the program
// plays does: anything else would only fail later, out of sight. Looked at
// through the one reader (a FIFO would wait for good); the plug-in then reads
// it by its name: the sounds played are the program's own, beside it.
bool isWave(const QString& path) {
  QFile f;
  if (!openRegularFile(f, path, bounds::kSound)) return false;
  const QByteArray head = f.read(16);
  return head.size() == 16 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE" && head.mid(12, 4) == "fmt ";
}

}  // namespace

bool audioAvailable() {
  if (!QCoreApplication::instance()) return false;
  SoundPlugin* p = sound();
  return p && p->audioAvailable();
}

bool playWave(const QString& path) {
  const QFileInfo file(path);
  if (!isWave(path)) {
    qCInfo(lcPlatform) << "not a playable wave file:" << path;
    return false;
  }
  if (!audioAvailable()) return false;
  sound()->play(file.absoluteFilePath());
  return true;
}

}  // namespace platform
