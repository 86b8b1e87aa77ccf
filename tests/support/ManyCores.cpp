#include "tests/support/ManyCores.h"

#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>

namespace {

std::atomic<int> gCores{0};  // 0: the system's own answer

using Getaffinity = int (*)(pid_t, size_t, cpu_set_t*);

Getaffinity real() {
  static const Getaffinity f = reinterpret_cast<Getaffinity>(dlsym(RTLD_NEXT, "sched_getaffinity"));
  return f;
}

int realCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return real()(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace

// Defined in the test program, it takes the place of the C library's for the
// program and the libraries it loads.
extern "C" int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* set) {
  const int cores = gCores.load();
  if (cores <= 0 || (pid != 0 && pid != ::getpid())) return real()(pid, size, set);
  CPU_ZERO_S(size, set);
  for (int c = 0; c < cores && size_t(c) < size * 8; ++c) CPU_SET_S(c, size, set);
  return 0;
}

namespace testsupport {

ManyCores::ManyCores(int cores) : before_(gCores.load()) { gCores = std::max(cores, realCount()); }

ManyCores::~ManyCores() { gCores = before_; }

}  // namespace testsupport
