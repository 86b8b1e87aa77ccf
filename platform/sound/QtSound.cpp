// The sound plug-in: Qt Multimedia behind platform::playWave.
#include "platform/SoundPlugin.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

// Plays each sound on its own QSoundEffect, with no queue or shared state between calls.
class QtSoundPlugin : public QObject, public platform::SoundPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VELISTROM_SOUND_PLUGIN_IID)
  Q_INTERFACES(platform::SoundPlugin)
 public:
  // Audio counts as available only when a default output device exists.
  bool audioAvailable() override { return !QMediaDevices::defaultAudioOutput().isNull(); }

  void play(const QString& absolutePath) override {
    // One effect per sound, owned by the application until it has played.
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    // Both handlers are connected before setSource, so no status change is missed. A load error
    // deletes the effect; Ready starts playback. The application parent holds the effect until
    // then.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
      if (effect->status() == QSoundEffect::Error) effect->deleteLater();
      if (effect->status() == QSoundEffect::Ready) effect->play();
    });
    // Playback ending deletes the effect.
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
      if (!effect->isPlaying()) effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(absolutePath));
  }
};

#include "QtSound.moc"
