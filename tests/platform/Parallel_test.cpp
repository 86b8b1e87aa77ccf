// A batch on every core, its finishes in order: how much of it is staged at
// once, and what it does without threads.
#include "platform/Parallel.h"
#include "tests/support/ManyCores.h"
#include "tests/support/ThreadRefusal.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Trace {
  std::mutex mutex;
  std::vector<size_t> finishes;
  std::vector<std::thread::id> threads;  // of each prepare
  size_t staged = 0, mostStaged = 0;     // prepares begun and not finished
};

// The first item takes longest, so the others would run far ahead of it.
size_t run(Trace& t, size_t count, size_t stopAt = size_t(-1)) {
  t.threads.assign(count, {});
  return platform::runInOrder(
      count,
      [&](size_t i) {
        {
          std::lock_guard lock(t.mutex);
          t.threads[i] = std::this_thread::get_id();
          t.mostStaged = std::max(t.mostStaged, ++t.staged);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 200 : 2));
      },
      [&](size_t i) {
        std::lock_guard lock(t.mutex);
        --t.staged;
        t.finishes.push_back(i);
        return i != stopAt;
      });
}

std::vector<size_t> upTo(size_t n) {
  std::vector<size_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

// Four threads at least, on a one-CPU runner too.
TEST(RunInOrder, StagesNoMoreThanThereAreThreads) {
  testsupport::ManyCores cores(4);
  const size_t threads = size_t(QThread::idealThreadCount());
  ASSERT_GE(threads, 4u);
  Trace t;
  EXPECT_EQ(run(t, 40), 40u);
  EXPECT_EQ(t.finishes, upTo(40));
  EXPECT_GE(t.mostStaged, 2u) << "the batch was not spread over threads";
  EXPECT_LE(t.mostStaged, threads);
}

TEST(RunInOrder, AFinishThatSaysNoEndsTheBatch) {
  Trace t;
  EXPECT_EQ(run(t, 40, 5), 5u);
  EXPECT_EQ(t.finishes, upTo(6));
}

// At the user's process limit, thread creation itself fails after 0, 2 or 5
// threads: the batch runs on those made, the calling one at least, and gives
// what it gives on one thread, a finish that says no included.
TEST(RunInOrder, ThreadsRefusedAtCreationGiveWhatOneThreadGives) {
  testsupport::ManyCores cores(8);  // the batch asks for a sixth thread on any runner
  for (const size_t stopAt : {size_t(-1), size_t(17)}) {
    // One thread: every prepare, then its finish, in order.
    std::vector<size_t> alone;
    for (size_t i = 0; i < 30 && (alone.empty() || alone.back() != stopAt); ++i) alone.push_back(i);
    const size_t aloneDone = stopAt < 30 ? stopAt : 30;
    for (const int made : {0, 2, 5}) {
      SCOPED_TRACE("stop at " + std::to_string(stopAt) + ", " + std::to_string(made) + " threads made");
      Trace t;
      size_t done = 0;
      const int refusedBefore = testsupport::threadsRefused();
      {
        testsupport::NoThreads none(made);
        done = run(t, 30, stopAt);
      }
      EXPECT_GT(testsupport::threadsRefused(), refusedBefore) << "no creation was refused";
      EXPECT_EQ(done, aloneDone);
      EXPECT_EQ(t.finishes, alone);
      std::vector<std::thread::id> ran;  // the threads prepares ran on
      for (const std::thread::id id : t.threads)
        if (id != std::thread::id() && std::find(ran.begin(), ran.end(), id) == ran.end()) ran.push_back(id);
      EXPECT_LE(ran.size(), size_t(made) + 1);
      if (made == 0) {
        EXPECT_EQ(ran, std::vector<std::thread::id>{std::this_thread::get_id()});
        EXPECT_EQ(t.mostStaged, 1u);
      }
    }
  }
}

}  // namespace
