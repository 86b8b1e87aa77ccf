#pragma once
// The process seen as having at least `cores` CPUs, whatever the machine has,
// for the life of the object: the CPU affinity the system reports (which
// QThread::idealThreadCount reads) names that many, so a batch spreads over
// that many threads on a one-CPU runner too, time-sliced there. The threads
// still run where the real affinity lets them.
namespace testsupport {

class ManyCores {
 public:
  explicit ManyCores(int cores);
  ~ManyCores();
  ManyCores(const ManyCores&) = delete;
  ManyCores& operator=(const ManyCores&) = delete;

 private:
  int before_;
};

}  // namespace testsupport
