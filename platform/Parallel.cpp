#include "platform/Parallel.h"

#include "platform/Log.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {
namespace {

// Qt's pool only warns when the thread of a task it accepted cannot start
// (the task then never runs): the warnings of the thread that fills it.
std::atomic<std::thread::id> gFiller{};
std::atomic<bool> gFillFailed{false};
QtMessageHandler gPreviousHandler = nullptr;

void watchFill(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (std::this_thread::get_id() == gFiller && message.startsWith(QLatin1String("QThread::start"))) {
    gFillFailed = true;
    return;
  }
  if (gPreviousHandler)
    gPreviousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

[[noreturn]] void endForWantOfThreads(const char* program) {
  int error = EAGAIN;
  try {
    std::thread([] {}).join();
  } catch (const std::system_error& e) {
    error = e.code().value();
  }
  std::fprintf(stderr, "%s: no thread can be made (%s): the user's limit of processes may be reached.\n", program,
               std::strerror(error));
  std::fflush(nullptr);
  // Not exit(): Qt's pool would wait at the program's end for the task whose
  // thread never started.
  std::_Exit(1);
}

}  // namespace

void keepThreadsReady(const char* program) {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  const int want = pool->maxThreadCount();
  // The pool makes a thread for a task only while every thread it has is
  // busy: each task holds its thread until all have started. The gates
  // outlive this call, which the tasks may leave only after it returned.
  struct Gates {
    QSemaphore started, go;
  };
  const auto gates = std::make_shared<Gates>();
  gFiller = std::this_thread::get_id();
  gFillFailed = false;
  gPreviousHandler = qInstallMessageHandler(watchFill);
  int asked = 0;
  for (; asked < want && !gFillFailed; ++asked)
    pool->start([gates] {
      gates->started.release();
      gates->go.acquire();
    });
  // A thread that was made runs its task soon, however loaded the machine.
  const bool ready = !gFillFailed && gates->started.tryAcquire(asked, 10000);
  qInstallMessageHandler(gPreviousHandler);
  gFiller = std::thread::id();
  if (!ready) endForWantOfThreads(program);
  gates->go.release(asked);
}

std::optional<std::thread> tryThread(const std::function<void()>& work) {
  try {
    return std::thread(work);
  } catch (const std::system_error& e) {
    qCWarning(lcPlatform) << "no thread to be had:" << e.what() << "- the calling thread does the work";
    return std::nullopt;
  }
}

size_t runInOrder(size_t count, const std::function<void(size_t)>& prepare,
                  const std::function<bool(size_t)>& finish, const std::atomic<bool>* stop) {
  const size_t threads = std::min(count, size_t(std::max(1, QThread::idealThreadCount())));
  std::mutex mutex;
  std::condition_variable moved;  // a finish went on, or the batch stopped
  std::vector<char> prepared(count, 0);
  size_t next = 0;        // the next prepare to hand out
  size_t finished = 0;    // finishes that went on
  bool stopped = false;   // a finish said no
  bool finishing = false; // one thread runs the finishes; the others go on preparing

  auto worker = [&] {
    std::unique_lock lock(mutex);
    const auto over = [&] { return stopped || next >= count || (stop && *stop); };
    for (;;) {
      // Staged work waits for its finish: no more of it than there are threads.
      moved.wait(lock, [&] { return over() || next < finished + threads; });
      if (over()) break;
      const size_t i = next++;
      lock.unlock();
      prepare(i);
      lock.lock();
      prepared[i] = 1;
      if (finishing) continue;  // that thread sees this one before it stops
      finishing = true;
      while (!stopped && finished < count && prepared[finished]) {
        const size_t j = finished;
        lock.unlock();
        const bool on = !finish || finish(j);
        lock.lock();
        if (on) ++finished;
        else stopped = true;
        moved.notify_all();
      }
      finishing = false;
    }
  };

  std::vector<std::thread> others;
  others.reserve(threads);
  for (size_t t = 1; t < threads; ++t) {
    std::optional<std::thread> made = tryThread(worker);
    if (!made) break;  // the ones made do the work
    others.push_back(std::move(*made));
  }
  if (count > 0) worker();
  for (std::thread& t : others) t.join();
  return finished;
}

}  // namespace platform
