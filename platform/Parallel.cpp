#include "platform/Parallel.h"

#include <QThread>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

size_t runInOrder(size_t count, const std::function<void(size_t)>& prepare,
                  const std::function<bool(size_t)>& finish, const std::atomic<bool>* stop) {
  std::mutex mutex;
  std::vector<char> prepared(count, 0);
  size_t next = 0;        // the next prepare to hand out
  size_t finished = 0;    // finishes that went on
  bool stopped = false;   // a finish said no
  bool finishing = false; // one thread runs the finishes; the others go on preparing

  auto worker = [&] {
    std::unique_lock lock(mutex);
    while (!stopped && next < count && !(stop && *stop)) {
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
      }
      finishing = false;
    }
  };

  const size_t threads = std::min(count, size_t(std::max(1, QThread::idealThreadCount())));
  std::vector<std::thread> others;
  for (size_t t = 1; t < threads; ++t) others.emplace_back(worker);
  if (count > 0) worker();
  for (std::thread& t : others) t.join();
  return finished;
}

}  // namespace platform
