#pragma once
// A blocking call that keeps the windows painted: the work runs on a thread of
// its own while the UI thread goes on painting and running timers, but every
// input the user gives meanwhile (mouse buttons, pointer moves, wheel, keys,
// menus, the close box) is dropped, as if the program were busy in that call.
#include <functional>

namespace vb {

// Runs work and returns when it has finished; an exception it throws is thrown
// again here. work must not touch widgets.
void RunBusy(const std::function<void()>& work);

// RunBusy for a batch that the program's state must not move under: it holds
// still as well (platform/Hold.h). No timer ticks meanwhile (one that came due
// ticks once afterwards, as a queued message would), a tray click counts no
// more than a click on a window, a session end waits for the work to end
// (work that checks platform::sessionEndAsked stops early for it), a form
// activated meanwhile gets its Activate once afterwards; the busy pointer
// shows. The windows still paint and answer the window manager.
void RunHeld(const std::function<void()>& work);

// True while a RunBusy or RunHeld call is under way (for tests and re-entry checks).
bool busy();

}  // namespace vb
