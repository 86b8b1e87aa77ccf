#pragma once
// The calling thread, and the threads it makes meanwhile, held to the first
// CPU the process may use, for the life of the object: one save after the
// other, as on a machine with one core.
#include <sched.h>

namespace testsupport {

class OneCore {
 public:
  explicit OneCore(bool active = true) : active_(active) {
    if (!active_) return;
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &before_)) {
        CPU_SET(c, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneCore() {
    if (active_) sched_setaffinity(0, sizeof before_, &before_);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  bool active_;
  cpu_set_t before_{};
};

}  // namespace testsupport
