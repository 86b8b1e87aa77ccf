#pragma once
// For the life of the object no thread can be made, as at the user's process
// limit (which does not bind root, as the CI runs).
#include "platform/Parallel.h"

namespace testsupport {

struct NoThreads {
  NoThreads() { platform::testing::refuseThreads(true); }
  ~NoThreads() { platform::testing::refuseThreads(false); }
  NoThreads(const NoThreads&) = delete;
  NoThreads& operator=(const NoThreads&) = delete;
};

}  // namespace testsupport
