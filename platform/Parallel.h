#pragma once
// A batch split over every core the process may use, its results taken in
// order.
#include <atomic>
#include <cstddef>
#include <functional>

namespace platform {

// Runs prepare(i) for each i from 0 to count - 1, on as many threads as the
// process has cores (QThread::idealThreadCount, which follows the CPU
// affinity), lower indexes first; and finish(i) one at a time in index order,
// each as soon as prepare(i) and every earlier finish have run. A finish that
// returns false ends the batch there: no later finish runs, and no later
// prepare starts (those under way complete). An empty finish always goes on.
// Once *stop is set no further prepare is handed out. Returns the number of
// finishes that returned true. Both run on worker threads: they must not touch
// widgets.
size_t runInOrder(size_t count, const std::function<void(size_t)>& prepare,
                  const std::function<bool(size_t)>& finish = {}, const std::atomic<bool>* stop = nullptr);

}  // namespace platform
