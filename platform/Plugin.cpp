/*
 * Loads a LazyPlugin's file at most once, under its mutex, and keeps the first failure. Later
 * calls then report that same failure without trying to load again. get() adds the check on the
 * interface.
 */
#include "platform/Plugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace platform {

QString LazyPlugin::path() const {
  const QString set = qEnvironmentVariable(env_);
  if (!set.isEmpty()) return set;
  return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(file_);
}

QObject* LazyPlugin::instance(QString* why, void (*beforeLoad)()) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!loader_) {
    const QString file = path();
    loader_ = new QPluginLoader(file);
    // The loader is made even for a missing file, so this branch runs only on the first call and
    // failure_ answers every later one.
    if (!QFileInfo::exists(file)) {
      failure_ = QStringLiteral("no plug-in at %1").arg(file);
    } else {
      if (beforeLoad) beforeLoad();
      if (!loader_->load()) failure_ = loader_->errorString();
    }
  }
  QObject* object = loader_->isLoaded() ? loader_->instance() : nullptr;
  // A file that loaded but yields no root object gets its message here, once, when no earlier
  // failure was recorded.
  if (!object && failure_.isEmpty()) failure_ = QStringLiteral("%1 is not a usable plug-in").arg(loader_->fileName());
  if (!object && why) *why = failure_;
  return object;
}

}  // namespace platform
