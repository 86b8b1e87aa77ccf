#include "tests/support/TiedProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testenv {

void startTied(QProcess& process, const QString& program, const QStringList& arguments) {
  const pid_t parent = ::getpid();
  // Runs in the child between fork and exec: async-signal-safe calls only.
  process.setChildProcessModifier([parent] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the parent died before the request
  });
  process.start(program, arguments);
}

}  // namespace testenv
