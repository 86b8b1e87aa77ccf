// The preloaded refusal, for a program started as a process.
#include "tests/support/ThreadRefusal.h"

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

void refuseThreadsIn(QProcessEnvironment& env, const QString& when) {
  env.insert("LD_PRELOAD", VELISTROM_REFUSE_THREADS_LIB);
  env.insert("VELISTROM_REFUSE_THREADS", when);
  // Under AddressSanitizer its runtime then no longer comes first.
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
}

}  // namespace testsupport
