// A batch on every core, its finishes in order: how much of it is staged at
// once, and what it does without threads.
#include "platform/Parallel.h"
#include "tests/support/ManyCores.h"
#include "tests/support/NoThreads.h"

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

// At the user's process limit: the calling thread does the whole batch.
TEST(RunInOrder, NoThreadToBeHadRunsOnTheCallingOne) {
  Trace t;
  size_t done = 0;
  {
    testsupport::NoThreads none;
    done = run(t, 12);
  }
  EXPECT_EQ(done, 12u);
  EXPECT_EQ(t.finishes, upTo(12));
  EXPECT_EQ(t.mostStaged, 1u);
  for (const std::thread::id id : t.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
