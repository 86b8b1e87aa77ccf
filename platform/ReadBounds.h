#pragma once
// How much of each kind of file the programs read, in bytes: a larger file
// counts as unreadable. The README gives these figures to the user.
#include <QtGlobal>

namespace platform::bounds {

// A picture decoded as its file is read: a capture loaded again, a companion's
// picture, LoadPicture. A whole desktop as a bitmap is well below this, and Qt
// decodes no larger picture.
inline constexpr qint64 kPicture = qint64(256) << 20;
// A GIF maker frame, or the GIF it previews: read whole before it is decoded.
inline constexpr qint64 kGifMakerPicture = qint64(64) << 20;
// A picture sent to the image host: read whole, then base64 and the request
// make four copies of it.
inline constexpr qint64 kUploadPicture = qint64(64) << 20;
// A sound the program plays: its own, beside it, a second long.
inline constexpr qint64 kSound = qint64(16) << 20;
// A text read by Line Input #, held whole in memory.
inline constexpr qint64 kLineInputText = qint64(16) << 20;
// The tips file, downloaded and read: a few dozen lines.
inline constexpr qint64 kTipsFile = qint64(512) << 10;
// lookup.ini: a few lines of machine-wide values.
inline constexpr qint64 kLookupFile = qint64(4) << 20;
// A program's INI settings: a few choices of the user.
inline constexpr qint64 kIniSettings = qint64(1) << 20;
// A language file: the shipped ones are some 25 KB.
inline constexpr qint64 kLanguageFile = qint64(1) << 20;
// params.txt: two lines of 300 characters.
inline constexpr qint64 kParamsFile = qint64(64) << 10;
// spoken.txt: the code of the language chosen, on one line.
inline constexpr qint64 kSpokenFile = qint64(64) << 10;
// Postelle's upload history: cut to its newest 50 entries (about 6 KB) at each
// close, so only a file that is no history of ours comes near it.
inline constexpr qint64 kUploadHistory = qint64(4) << 20;

}  // namespace platform::bounds
