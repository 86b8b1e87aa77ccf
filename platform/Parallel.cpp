#include "platform/Parallel.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {
std::atomic<bool> gRefuseThreads{false};
}  // namespace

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
  for (size_t t = 1; t < threads && !gRefuseThreads; ++t) {
    try {
      others.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones made do the work
    }
  }
  if (count > 0) worker();
  for (std::thread& t : others) t.join();
  return finished;
}

namespace testing {
void refuseThreads(bool refuse) { gRefuseThreads = refuse; }
bool threadsRefused() { return gRefuseThreads; }
}  // namespace testing

}  // namespace platform
