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
// each as soon as prepare(i) and every earlier finish have run. No more
// prepares are under way or waiting for their finish than there are threads,
// so a batch that writes holds no more of it at once than that. A finish that
// returns false ends the batch there: no later finish runs, and no later
// prepare starts (those under way complete). An empty finish always goes on.
// Once *stop is set no further prepare is handed out. Where the system gives
// fewer threads (its process limit), the batch runs on those it gave, the
// calling one at least. Returns the number of finishes that returned true.
// Both run on worker threads: they must not touch widgets.
size_t runInOrder(size_t count, const std::function<void(size_t)>& prepare,
                  const std::function<bool(size_t)>& finish = {}, const std::atomic<bool>* stop = nullptr);

namespace testing {
// Every new thread of runInOrder and vb::RunBusy fails to start, as at the
// user's process limit (which does not bind root).
void refuseThreads(bool refuse);
bool threadsRefused();
}  // namespace testing

}  // namespace platform
