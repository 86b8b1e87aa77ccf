#pragma once
// Thread creation refused at its root, as at the user's process limit (which
// does not bind root, as the CI runs): pthread_create itself fails with EAGAIN,
// for our own threads and for those of Qt, libgomp and libstdc++ alike.
//
// In a test program it is switched by the calls below. Built as a library of
// its own (velistrom_refuse_threads.so, LD_PRELOAD) it serves a program
// started as a process, switched by VELISTROM_REFUSE_THREADS: "now" refuses
// from the first instant; any other value names a file, and creation is
// refused once that file exists.
class QProcessEnvironment;
class QString;

namespace testsupport {

// The environment of a program to start as a process: its threads refused
// `when` ("now", or once the file of that path exists).
void refuseThreadsIn(QProcessEnvironment& env, const QString& when);

// From now on, `allowed` more threads are made, then every one is refused;
// -1 makes every thread again.
void refuseThreadsAfter(int allowed);
// Creations refused since the program started.
int threadsRefused();
// Creations asked for (made or refused) since the program started.
int threadsAsked();

// For the life of the object no thread can be made, after `allowed` more.
struct NoThreads {
  explicit NoThreads(int allowed = 0) { refuseThreadsAfter(allowed); }
  ~NoThreads() { refuseThreadsAfter(-1); }
  NoThreads(const NoThreads&) = delete;
  NoThreads& operator=(const NoThreads&) = delete;
};

}  // namespace testsupport
