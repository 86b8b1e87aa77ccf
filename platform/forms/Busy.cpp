#include "platform/forms/Busy.h"

#include <QCloseEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include "platform/Hold.h"
#include "platform/Parallel.h"

#include <malloc.h>

#include <exception>
#include <optional>
#include <thread>

namespace vb {
namespace {

int g_busy = 0;

// Eats the user's input for as long as it is installed.
class DropInput : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      case QEvent::MouseMove:
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::HoverMove:
      case QEvent::HoverEnter:
      case QEvent::HoverLeave:
        // Moves run no handler either (one over the Collection window docks
        // it); the next move afterwards tells Qt what lies under the pointer.
        return true;
      case QEvent::Close:
        // The window stays: its close request is refused, not queued.
        event->ignore();
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

void runOffThread(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop loop;
  const auto run = [&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  DropInput filter;
  QCoreApplication* app = QCoreApplication::instance();
  if (app) app->installEventFilter(&filter);
  ++g_busy;
  // Without a thread (the process limit) the work runs here, unpainted.
  if (std::optional<std::thread> thread = platform::tryThread([&] {
        run();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
      })) {
    if (app) loop.exec();
    thread->join();
  } else {
    run();
  }
  --g_busy;
  if (app) app->removeEventFilter(&filter);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

bool busy() { return g_busy > 0; }

void RunBusy(const std::function<void()>& work) { runOffThread(work); }

void RunHeld(const std::function<void()>& work) {
  platform::Hold hold;
  const bool pointer = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (pointer) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  struct Restore {
    bool on;
    ~Restore() {
      if (on) QGuiApplication::restoreOverrideCursor();
    }
  } restore{pointer};
  runOffThread(work);
  // The batch's threads leave what their pictures freed in their malloc
  // arenas (hundreds of MB after 4K captures): back to the system.
  ::malloc_trim(0);
}

}  // namespace vb
