#pragma once
// A call that may wait for ever when the fault it guards against is back:
// after `seconds` the test program ends with a line saying what hung, rather
// than at the test runner's time-out. No thread: an alarm signal.
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace testsupport {

class HangGuard {
 public:
  HangGuard(unsigned seconds, const char* what) {
    what_ = what;
    struct sigaction sa {};
    sa.sa_handler = [](int) {
      const char head[] = "\nhung: ";
      (void)!::write(2, head, sizeof head - 1);
      (void)!::write(2, what_, std::strlen(what_));
      (void)!::write(2, "\n", 1);
      ::_exit(1);
    };
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, &before_);
    ::alarm(seconds);
  }
  ~HangGuard() {
    ::alarm(0);
    sigaction(SIGALRM, &before_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static inline const char* what_ = "";
  struct sigaction before_ {};
};

}  // namespace testsupport
