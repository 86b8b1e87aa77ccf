#pragma once
// How much of each kind of file the programs read, in bytes: a larger file
// counts as unreadable. The README gives these figures to the user.
#include <QtGlobal>

namespace platform::bounds {

}  // namespace platform::bounds
