#pragma once
// Counts the main window's hotkey polls that have run to their end, so that a
// test can wait for a poll that saw the keys it sent: a command a poll starts
// runs within that poll.
#include "tests/support/Wait.h"
#include "velistrom/mainwin/frmMain.h"

#include <functional>
#include <utility>

class HotkeyPolls {
 public:
  explicit HotkeyPolls(FrmMain& main) : timer_(main.Timerclav), tick_(timer_.onTimer) {
    timer_.onTimer = [this] {
      tick_();
      ++count_;
    };
  }
  ~HotkeyPolls() { timer_.onTimer = std::move(tick_); }
  HotkeyPolls(const HotkeyPolls&) = delete;
  HotkeyPolls& operator=(const HotkeyPolls&) = delete;

  // Waits for a poll that starts after this call, and so sees every key sent before.
  [[nodiscard]] bool next() {
    const int before = count_;
    return testsupport::waitFor([&] { return count_ > before; });
  }

 private:
  vb::Timer& timer_;
  std::function<void()> tick_;
  int count_ = 0;
};
