#pragma once
// Why a file could not be written, for the user, in the language of the boxes.
#include <QString>

namespace platform {

// The reason of a failed write: built-in texts for the usual ones (no space,
// quota, file too large, access refused, read-only), the system's own text
// otherwise. `language` is that of the boxes' own texts (vb::useQtTexts):
// "fr" for French, anything else for English.
QString writeFailureText(int error, const QString& language);

}  // namespace platform
