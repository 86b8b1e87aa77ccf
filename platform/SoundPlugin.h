#pragma once
// The interface the sound plug-in implements (platform/sound/): Qt Multimedia
// and the audio libraries behind it load at the first sound, not at start.
#include <QString>
#include <QtPlugin>

namespace platform {

class SoundPlugin {
 public:
  virtual ~SoundPlugin() = default;
  // True when the system has an audio output to play on.
  virtual bool audioAvailable() = 0;
  // Starts playing a readable wave file and returns at once.
  virtual void play(const QString& absolutePath) = 0;
};

}  // namespace platform

#define VELISTROM_SOUND_PLUGIN_IID "org.velistrom.SoundPlugin/1"
Q_DECLARE_INTERFACE(platform::SoundPlugin, VELISTROM_SOUND_PLUGIN_IID)
