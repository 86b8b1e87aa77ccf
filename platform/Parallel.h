#pragma once
// Threads of our own, and a batch split over every core the process may use,
// its results taken in order. A thread the system refuses (the user's process
// limit) never stops the work: the calling thread does it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <thread>

namespace platform {

// Before the Qt application: makes the threads Qt's own picture work runs on
// (its global pool, filled to its size and kept for the whole run), so no
// drawing or conversion later waits for a thread that cannot be made. When
// the system gives none (the user's process limit), the program ends here, at
// once, with one line on standard error and status 1: Qt would wait for ever
// for threads it needs at start.
void keepThreadsReady(const char* program);

// A thread running a copy of work, or none when the system gives none: the
// caller then does the work itself.
std::optional<std::thread> tryThread(const std::function<void()>& work);

// Runs prepare(i) for each i from 0 to count - 1, on as many threads as the
// process has cores (QThread::idealThreadCount, which follows the CPU
// affinity), lower indexes first; and finish(i) one at a time in index order,
// each as soon as prepare(i) and every earlier finish have run. No more
// prepares are under way or waiting for their finish than there are threads,
// so a batch that writes holds no more of it at once than that. A finish that
// returns false ends the batch there: no later finish runs, and no later
// prepare starts (those under way complete). An empty finish always goes on.
// Once *stop is set no further prepare is handed out. Where the system gives
// fewer threads, the batch runs on those it gave, the calling one at least.
// Returns the number of finishes that returned true. Both run on worker
// threads: they must not touch widgets.
size_t runInOrder(size_t count, const std::function<void(size_t)>& prepare,
                  const std::function<bool(size_t)>& finish = {}, const std::atomic<bool>* stop = nullptr);

}  // namespace platform
