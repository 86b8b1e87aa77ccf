#pragma once
// A plug-in beside the programs (velistrom_*.so), loaded on its first use and
// kept: what only some runs need stays out of every start, since each library
// a program links is loaded and set up before main.
#include <QObject>
#include <QString>

#include <mutex>

class QPluginLoader;

namespace platform {

class LazyPlugin {
 public:
  // The file is $envVar when set, else fileName beside the program.
  LazyPlugin(const char* envVar, const char* fileName) : env_(envVar), file_(fileName) {}
  LazyPlugin(const LazyPlugin&) = delete;
  LazyPlugin& operator=(const LazyPlugin&) = delete;

  QString path() const;

  // The plug-in's interface, the file loaded on the first call (beforeLoad
  // run just before, once the file is known to exist); nullptr when it is
  // missing or unusable, why then says what failed. Safe from any thread.
  template <class Interface>
  Interface* get(QString* why = nullptr, void (*beforeLoad)() = nullptr) {
    QString failure;
    QObject* object = instance(&failure, beforeLoad);
    Interface* p = qobject_cast<Interface*>(object);
    if (!p && why) *why = object ? QStringLiteral("%1 is not the plug-in expected").arg(path()) : failure;
    return p;
  }

 private:
  QObject* instance(QString* why, void (*beforeLoad)());

  const char* env_;
  const char* file_;
  std::mutex mutex_;
  QPluginLoader* loader_ = nullptr;  // never unloaded: its code may still be running
  QString failure_;
};

}  // namespace platform
