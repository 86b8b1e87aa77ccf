#pragma once
// One running copy of a program per user and X display. The running copy owns
// an X selection named after the program and the user; the server drops it
// when the process ends, however it ends (kill -9 too), so nothing is left
// behind to block a later start. A later start asks the owner to come forward
// (a conversion of the selection to a target of our own) and gives way. When
// another client takes the selection and then lets it go (or ends), the running
// copy takes it back.
#include <functional>

namespace platform {

// Before the Qt application. True when this process may run: it now owns the
// selection, or there is no X display to hold it on (another Qt platform).
// False when a running copy answered: it has been asked to come forward and
// this start should end. A copy that does not answer within a few seconds
// while keeping the selection is taken as busy, not dead: false as well.
bool claimOneCopy(const char* program);

// After the Qt application exists: calls comeForward on the UI thread each
// time a later start asks. Does nothing when claimOneCopy held nothing.
void onAskedForward(std::function<void()> comeForward);

}  // namespace platform
