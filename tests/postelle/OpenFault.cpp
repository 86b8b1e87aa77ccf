// No <fcntl.h>: with _FORTIFY_SOURCE it defines open64 itself.
#include "tests/postelle/OpenFault.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <sys/types.h>

namespace {
std::atomic<int> gErreur{0};
char gSuffixe[256];
}  // namespace

namespace testsupport {
void failOpens(const char* suffix, int error) {
  gErreur = 0;
  std::snprintf(gSuffixe, sizeof gSuffixe, "%s", suffix);
  gErreur = error;
}
}  // namespace testsupport

extern "C" int open64(const char* path, int flags, ...) {
  // The mode is passed on whatever the flags: the call reads it only when it makes a file.
  va_list args;
  va_start(args, flags);
  const mode_t mode = va_arg(args, mode_t);
  va_end(args);
  if (const int error = gErreur.load()) {
    const size_t n = std::strlen(path), s = std::strlen(gSuffixe);
    if (n >= s && std::strcmp(path + n - s, gSuffixe) == 0) {
      errno = error;
      return -1;
    }
  }
  using Open = int (*)(const char*, int, ...);
  static const Open suivant = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "open64"));
  return suivant(path, flags, mode);
}
