#include "platform/OneCopy.h"

#include "platform/Log.h"
#include "platform/X11Display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <poll.h>
#include <unistd.h>

// Xlib last: its macros clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace platform {
namespace {

// The connection that owns the selection: open for the whole run, since
// closing it gives the selection up.
struct Claim {
  Display* dpy = nullptr;
  Window window = 0;
  Atom selection = 0;
  Atom forward = 0;  // the conversion target meaning "come forward"
  int fixesEvents = -1;  // XFixes' first event number; -1 without the extension
  std::function<void()> comeForward;
  QSocketNotifier* notifier = nullptr;
};

Claim& claim() {
  static Claim c;
  return c;
}

bool onXcb() {
  const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
  return qpa.isEmpty() || qpa.startsWith("xcb");
}

// Takes the selection when nobody holds it; the server grab keeps two starts
// at the same moment from both seeing it free.
Window takeOrOwner(Display* dpy, Atom selection, Window mine) {
  XGrabServer(dpy);
  Window owner = XGetSelectionOwner(dpy, selection);
  if (owner == None) XSetSelectionOwner(dpy, selection, mine, CurrentTime);
  XUngrabServer(dpy);
  XSync(dpy, False);
  return owner == None ? mine : owner;
}

// The owner's answer to our request, or false after `ms` (or when the owner
// changed meanwhile: it died, and the caller tries to take the selection again).
enum class Answer { Came, Gone, Silent };
Answer askForward(Display* dpy, Window mine, Atom selection, Atom forward, Window owner, int ms) {
  XConvertSelection(dpy, selection, forward, forward, mine, CurrentTime);
  XFlush(dpy);
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    XEvent e;
    while (XCheckTypedWindowEvent(dpy, mine, SelectionNotify, &e))
      if (e.xselection.selection == selection) return e.xselection.property == None ? Answer::Gone : Answer::Came;
    if (XGetSelectionOwner(dpy, selection) != owner) return Answer::Gone;
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, 100);
  }
  return Answer::Silent;
}

void answer(const XSelectionRequestEvent& r) {
  Claim& c = claim();
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = c.dpy;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  reply.xselection.property = None;  // every other target is refused
  const bool forward = r.target == c.forward && r.property != None;
  {
    X11ErrorTrap trap(c.dpy);  // the requestor may be gone already
    if (forward) {
      const long yes = 1;
      XChangeProperty(c.dpy, r.requestor, r.property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&yes), 1);
      reply.xselection.property = r.property;
    }
    XSendEvent(c.dpy, r.requestor, False, NoEventMask, &reply);
    if (trap.failed()) qCInfo(lcPlatform) << "a later start went before its answer";
  }
  if (forward && c.comeForward) c.comeForward();
}

void drain() {
  Claim& c = claim();
  while (XPending(c.dpy)) {
    XEvent e;
    XNextEvent(c.dpy, &e);
    if (e.type == SelectionRequest && e.xselectionrequest.selection == c.selection) {
      answer(e.xselectionrequest);
    } else if (e.type == SelectionClear && e.xselectionclear.selection == c.selection) {
      qCInfo(lcPlatform) << "another client took the one-copy selection";
    } else if (c.fixesEvents >= 0 && e.type == c.fixesEvents + XFixesSelectionNotify) {
      // The client that took the selection is gone or let it go: take it
      // back, or the next start would run beside this one.
      const auto& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
      if (n.selection == c.selection && n.owner == None && takeOrOwner(c.dpy, c.selection, c.window) == c.window)
        qCInfo(lcPlatform) << "the one-copy selection was taken back";
    }
  }
}

}  // namespace

bool claimOneCopy(const char* program) {
  if (!onXcb()) return true;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return true;  // Qt reports the display itself
  const Window mine = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -1, -1, 1, 1, 0, 0, 0);
  const QByteArray name = QByteArray("_") + program + "_ONE_COPY_U" + QByteArray::number(uint(getuid()));
  const Atom selection = XInternAtom(dpy, name.constData(), False);
  const Atom forward = XInternAtom(dpy, "_VELISTROM_COME_FORWARD", False);
  // A start racing a copy that was just killed may find the dead copy's
  // selection still held for a moment: ask again once the server dropped it.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const Window owner = takeOrOwner(dpy, selection, mine);
    if (owner == mine) {
      Claim& c = claim();
      c.dpy = dpy;
      c.window = mine;
      c.selection = selection;
      c.forward = forward;
      int errors = 0;
      if (XFixesQueryExtension(dpy, &c.fixesEvents, &errors)) {
        XFixesSelectSelectionInput(dpy, mine, selection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
      } else {
        c.fixesEvents = -1;
      }
      return true;
    }
    const Answer a = askForward(dpy, mine, selection, forward, owner, 3000);
    if (a == Answer::Came) break;
    if (a == Answer::Silent) {
      qCInfo(lcPlatform) << "the running copy holds on but does not answer: taken as busy";
      break;
    }
  }
  XCloseDisplay(dpy);
  return false;
}

void onAskedForward(std::function<void()> comeForward) {
  Claim& c = claim();
  if (!c.dpy) return;
  c.comeForward = std::move(comeForward);
  if (!c.notifier && QCoreApplication::instance()) {
    c.notifier = new QSocketNotifier(ConnectionNumber(c.dpy), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(c.notifier, &QSocketNotifier::activated, [] { drain(); });
  }
  drain();  // requests that came before the notifier
}

}  // namespace platform
