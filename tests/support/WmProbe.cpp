#include "tests/support/WmProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::vector<unsigned long> pixels(Display* dpy, Window root, int x, int y, int w, int h) {
  std::vector<unsigned long> out;
  XImage* img = XGetImage(dpy, root, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!img) return out;
  out.reserve(size_t(w) * size_t(h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.push_back(XGetPixel(img, i, j));
  XDestroyImage(img);
  return out;
}

}  // namespace

WmProbe::WmProbe() : dpy_(XOpenDisplay(nullptr)) {
  if (!dpy_) return;
  root_ = DefaultRootWindow(dpy_);
  XSelectInput(dpy_, root_, StructureNotifyMask);  // the answer to a ping comes to the root window
  protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  ping_ = XInternAtom(dpy_, "_NET_WM_PING", False);
}

WmProbe::~WmProbe() {
  if (dpy_) XCloseDisplay(dpy_);
}

std::optional<double> WmProbe::ping(unsigned long window, int timeoutMs) {
  const long stamp = ++pings_;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = protocols_;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(ping_);
  ev.xclient.data.l[1] = stamp;
  ev.xclient.data.l[2] = long(window);
  const auto t0 = Clock::now();
  XSendEvent(dpy_, window, False, NoEventMask, &ev);
  XFlush(dpy_);
  while (true) {
    while (XPending(dpy_)) {
      XEvent r;
      XNextEvent(dpy_, &r);
      if (r.type == ClientMessage && r.xclient.message_type == protocols_ && r.xclient.data.l[0] == long(ping_) &&
          r.xclient.data.l[1] == stamp)
        return msSince(t0);
    }
    const int left = timeoutMs - int(msSince(t0));
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, left) <= 0) return std::nullopt;
  }
}

std::optional<double> WmProbe::expose(unsigned long window, int x, int y, int w, int h, int timeoutMs) {
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(dpy_, window, root_, x, y, &rx, &ry, &child);
  const std::vector<unsigned long> before = pixels(dpy_, root_, rx, ry, w, h);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0xff00ff;
  const Window cover = XCreateWindow(dpy_, root_, rx, ry, unsigned(w), unsigned(h), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(dpy_, cover);
  XSync(dpy_, False);
  XDestroyWindow(dpy_, cover);
  XSync(dpy_, False);
  const auto t0 = Clock::now();
  while (pixels(dpy_, root_, rx, ry, w, h) != before) {
    if (msSince(t0) > timeoutMs) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return msSince(t0);
}

}  // namespace testsupport
