#pragma once
// How much of each kind of file the programs read, in bytes: a larger file
// counts as unreadable. The README gives these figures to the user.
#include <QtGlobal>

namespace platform::bounds {

// Postelle's upload history: cut to its newest 50 entries (about 6 KB) at each
// close, so only a file that is no history of ours comes near it.
inline constexpr qint64 kHistoriqueEnvois = qint64(4) << 20;

}  // namespace platform::bounds
