#pragma once
// A FIFO that code under test must refuse, not open: code that opened it for
// writing would wait for a reader for ever. Past the shared generous deadline
// a reader comes and drains it, so such a test fails instead of hanging.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

class FifoGuard {
 public:
  explicit FifoGuard(const QString& fifo,
                     std::chrono::milliseconds deadline = std::chrono::milliseconds(15000))
      : path_(QFile::encodeName(fifo)), reader_([this, deadline] { watch(deadline); }) {}
  ~FifoGuard() { done(); }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  // The code under test has returned.
  void done() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
  }
  // A reader had to come: the FIFO was opened for writing.
  bool hadToRead() const { return read_; }

 private:
  void watch(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done_) return;
    read_ = true;
    const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    char sink[65536];
    while (!done_)
      if (::read(fd, sink, sizeof sink) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(fd);
  }

  QByteArray path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> read_{false};
  std::thread reader_;
};

}  // namespace testsupport
