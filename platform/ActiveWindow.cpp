/*
 * Finds the desktop's active window, measures its outer frame, asks for activation and restacks
 * windows. On X11 it does this by reading EWMH properties and walking the window tree. When
 * x11Display gives no display, the functions fall back on Qt's own top-level windows or return a
 * fixed value. X calls that can fail on a vanished window run under an X11ErrorTrap and are judged
 * by its failed().
 */
#include "platform/ActiveWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

#include <vector>

// Xlib last: its macros clash with C++ and Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// A console QCoreApplication has no windows, so the Qt fallbacks must not touch QGuiApplication
// then.
bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Reads a property of 32-bit items; empty when absent or of another type.
std::vector<unsigned long> cardinals(Display* dpy, Window w, const char* name, Atom type) {
  std::vector<unsigned long> values;
  // True asks only for an existing atom: None means no client ever named the property, so no
  // window can carry it.
  const Atom prop = XInternAtom(dpy, name, True);
  if (prop == None) return values;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  X11ErrorTrap trap(dpy);
  // Reads at most 64 32-bit items.
  const int status = XGetWindowProperty(dpy, w, prop, 0, 64, False, type, &actual, &format,
                                        &count, &after, &data);
  if (status == Success && !trap.failed() && data && actual == type && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);  // longs, whatever their size
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The ancestor of `w` that is a child of the root: the window manager's frame
// when it reparents. 0 when `w` is gone.
Window topLevelAncestor(Display* dpy, Window w, Window root) {
  X11ErrorTrap trap(dpy);
  // Capped at 64 levels, so a tree that changes during the walk cannot keep it going.
  for (int depth = 0; depth < 64; ++depth) {
    Window rootRet = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &rootRet, &parent, &children, &n) || trap.failed()) return 0;
    if (children) XFree(children);
    // A parent of 0 means w is itself the root.
    if (parent == root || parent == 0) return w;
    w = parent;
  }
  return w;
}

QRect rootGeometry(Display* dpy, Window w) {
  X11ErrorTrap trap(dpy);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(dpy, w, &attrs) || trap.failed()) return QRect();
  Window child = 0;
  int x = 0, y = 0;
  // Gives the origin of the window's inside in root coordinates.
  XTranslateCoordinates(dpy, w, attrs.root, 0, 0, &x, &y, &child);
  if (trap.failed()) return QRect();
  // The border belongs to the window as seen on screen.
  const int b = attrs.border_width;
  // With x 100, y 50, border 1 and size 200 by 100, the result is (99, 49, 202, 102).
  return QRect(x - b, y - b, attrs.width + 2 * b, attrs.height + 2 * b);
}

QWindow* qtWindow(NativeWindow id) {
  if (!haveGui() || id == 0) return nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->winId() == id) return w;
  return nullptr;
}

}  // namespace

NativeWindow activeWindow() {
  Display* dpy = x11Display();
  if (!dpy) {
    if (!haveGui()) return 0;
    QWindow* w = QGuiApplication::focusWindow();
    return w ? NativeWindow(w->winId()) : 0;
  }
  const auto v = cardinals(dpy, DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // The property holds one window id; when it is absent, the result is 0.
  return v.empty() ? 0 : v.front();
}

QRect windowFrameRect(NativeWindow window) {
  if (window == 0) return QRect();
  Display* dpy = x11Display();
  if (!dpy) {
    QWindow* w = qtWindow(window);
    return w ? w->frameGeometry() : QRect();
  }
  const Window root = DefaultRootWindow(dpy);
  // The root has no parent or frame to look for.
  if (window == root) return rootRect();
  const Window top = topLevelAncestor(dpy, window, root);
  if (top == 0) return QRect();
  QRect r = rootGeometry(dpy, top);
  if (r.isNull()) return r;
  if (top == window) {
    // Not reparented (no frame window, e.g. a compositing manager that draws
    // the frame itself): the manager says how far its frame reaches.
    const auto ext = cardinals(dpy, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Extents come as left, right, top, bottom: {2, 2, 30, 2} moves the top edge 30 px up and the
    // other edges 2 px out.
    if (ext.size() == 4)
      r.adjust(-int(ext[0]), -int(ext[2]), int(ext[1]), int(ext[3]));
  }
  return r;
}

bool requestActivation(NativeWindow window) {
  if (window == 0) return false;
  Display* dpy = x11Display();
  if (!dpy) {
    QWindow* w = qtWindow(window);
    if (!w) return false;
    w->requestActivate();
    return true;
  }
  const Window root = DefaultRootWindow(dpy);
  // With no _NET_SUPPORTING_WM_CHECK on the root there is no EWMH manager to ask, so the window is
  // raised and focused directly.
  if (cardinals(dpy, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
    X11ErrorTrap trap(dpy);
    XRaiseWindow(dpy, window);
    XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
    return !trap.failed();
  }
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  // Source 2 (a pager): the user asked for it, so focus-stealing prevention
  // must not refuse it.
  ev.xclient.data.l[0] = 2;
  ev.xclient.data.l[1] = CurrentTime;
  ev.xclient.data.l[2] = 0;
  // EWMH managers take this request as a message to the root with these masks. Returning true only
  // means it was sent, not that the manager complied.
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(dpy);
  return true;
}

namespace {
bool viewable(Display* dpy, Window w) {
  X11ErrorTrap trap(dpy);
  XWindowAttributes attrs{};
  return XGetWindowAttributes(dpy, w, &attrs) && !trap.failed() && attrs.map_state == IsViewable;
}
}  // namespace

bool stackBelowFrameOf(NativeWindow cover, NativeWindow window) {
  Display* dpy = x11Display();
  if (!dpy) return true;
  if (cover == 0 || window == 0) return false;
  const Window root = DefaultRootWindow(dpy);
  const Window frame = topLevelAncestor(dpy, window, root);
  // Both the frame and the window itself must be viewable before cover is restacked.
  if (frame == 0 || !viewable(dpy, frame) || !viewable(dpy, window)) return false;
  X11ErrorTrap trap(dpy);
  XWindowChanges change{};
  // Stacking against a sibling needs cover and frame to share a parent, as they do when both are
  // children of the root.
  change.sibling = frame;
  change.stack_mode = Below;
  XConfigureWindow(dpy, cover, CWSibling | CWStackMode, &change);
  return !trap.failed();
}

NativeWindow outerWindow(NativeWindow window) {
  Display* dpy = x11Display();
  if (!dpy || window == 0) return window;
  return topLevelAncestor(dpy, window, DefaultRootWindow(dpy));
}

bool waitUntilOffScreen(const std::vector<NativeWindow>& windows, int timeoutMs) {
  Display* dpy = x11Display();
  if (!dpy) return true;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // Waits until the server has handled earlier requests, so the map states read next are
    // current.
    XSync(dpy, False);
    const bool allGone = std::none_of(windows.begin(), windows.end(),
                                      [dpy](NativeWindow w) { return w != 0 && viewable(dpy, w); });
    if (allGone) return true;
    // The deadline is checked after a look, so a timeout of 0 still looks once.
    if (clock.elapsed() >= timeoutMs) return false;
    // Lets the program handle its events for up to 5 ms, with looks about 2 ms apart.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

void requestActivationOnceShown(NativeWindow window) {
  Display* dpy = x11Display();
  if (!dpy || window == 0 || !QCoreApplication::instance()) {
    requestActivation(window);
    return;
  }
  // Parented to the application, so it is freed at exit even if it never finishes.
  auto* timer = new QTimer(QCoreApplication::instance());
  // A captured int could not be incremented in this non-mutable lambda; the shared counter can.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [dpy, window, timer, tries] {
    XSync(dpy, False);
    const bool shown = viewable(dpy, window);
    if (shown) requestActivation(window);
    if (shown || ++*tries >= 250) timer->deleteLater();  // a busy window manager can take seconds
  });
  // Looks every 20 ms; 250 tries make about 5 seconds.
  timer->start(20);
}

bool giveKeyboardFocus(NativeWindow window) {
  Display* dpy = x11Display();
  if (!dpy) {
    QWindow* w = qtWindow(window);
    if (w) w->requestActivate();
    return w != nullptr;
  }
  // Setting focus on a window that is not viewable is an X error, so this is checked first.
  if (window == 0 || !viewable(dpy, window)) return false;
  X11ErrorTrap trap(dpy);
  // With RevertToParent, focus passes to the window's parent if it later stops being viewable.
  XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
  return !trap.failed();
}

}  // namespace platform
