// pthread_create of the whole process, defined here so that the dynamic linker
// binds every caller to it (the test program's own code, Qt, libgomp,
// libstdc++); it hands a thread it does not refuse to the next definition in
// the search order: libc's, or AddressSanitizer's, which then calls libc's.
#include "tests/support/ThreadRefusal.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> gAllowance{-1};  // threads still to make before refusing; -1: every one
std::atomic<int> gRefused{0};
std::atomic<int> gAsked{0};

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

Create nextCreate() {
  static const Create next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return next;
}

// The switch of a program started with this library preloaded.
bool refusedByEnvironment() {
  static const char* const when = std::getenv("VELISTROM_REFUSE_THREADS");
  if (!when || !*when) return false;
  return std::strcmp(when, "now") == 0 || ::access(when, F_OK) == 0;
}

bool refuse() {
  if (refusedByEnvironment()) return true;
  int left = gAllowance.load();
  while (left > 0 && !gAllowance.compare_exchange_weak(left, left - 1)) {
  }
  return left == 0;
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) __THROWNL {
  ++gAsked;
  if (refuse()) {
    ++gRefused;
    return EAGAIN;
  }
  const Create next = nextCreate();
  return next ? next(thread, attr, start, arg) : ENOSYS;
}

namespace testsupport {

void refuseThreadsAfter(int allowed) { gAllowance = allowed < 0 ? -1 : allowed; }
int threadsRefused() { return gRefused; }
int threadsAsked() { return gAsked; }

}  // namespace testsupport
