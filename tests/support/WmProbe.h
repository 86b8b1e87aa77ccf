#pragma once
// What a window manager asks of a window, from an X connection of its own
// (any thread): the _NET_WM_PING that GNOME and KDE send before they offer to
// kill a window, and an expose, which the window must repaint. Each gives the
// milliseconds the window took to answer.
#include <optional>

struct _XDisplay;

namespace testsupport {

class WmProbe {
 public:
  WmProbe();
  ~WmProbe();
  WmProbe(const WmProbe&) = delete;
  WmProbe& operator=(const WmProbe&) = delete;
  bool ok() const { return dpy_ != nullptr; }

  // Sends a ping to the window; the time until its answer, or nullopt when
  // none came within timeoutMs.
  std::optional<double> ping(unsigned long window, int timeoutMs);

  // Covers a w x h area of the window at (x, y) (window pixels) with a window
  // of another colour and takes it away; the time until the window has
  // painted that area as it was, or nullopt when it did not within timeoutMs.
  std::optional<double> expose(unsigned long window, int x, int y, int w, int h, int timeoutMs);

 private:
  _XDisplay* dpy_ = nullptr;
  unsigned long root_ = 0, protocols_ = 0, ping_ = 0;
  long pings_ = 0;
};

}  // namespace testsupport
