#pragma once
// The program holding still: while the UI thread only waits for a batch of
// work (painting, answering the window manager), none of the program's own
// handlers may run, so nothing changes what the work reads. Those that come
// due meanwhile ask to run afterwards. UI thread only.
#include <atomic>
#include <functional>

namespace platform {

// True while a hold is under way.
bool holding();

// During a hold: keeps f to run once the hold has ended (queued to the event
// loop, in the order asked) and returns true, so the caller does nothing now.
// Outside a hold: false, and f is dropped.
bool afterHold(std::function<void()> f);

// A session end has been asked for (it may still wait for a hold): work that
// may be given up (the GIF maker's, an upload) checks this between its steps
// and stops; work whose result the session end needs (save all) does not look.
// Any thread may read it.
void askSessionEnd();
const std::atomic<bool>& sessionEndAsked();

namespace testing {
void resetSessionEnd();
}  // namespace testing

// A hold for the life of the object (holds nest).
class Hold {
 public:
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

}  // namespace platform
