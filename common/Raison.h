#pragma once
// The reason a file could not be written, as a person reads it, in the
// language of the program's texts. The common cases have texts of our own in
// both languages; any other error keeps the system's text.
#include <QString>

namespace raison {

// `francais`: the program shows its French texts.
QString texteErreur(int errnum, bool francais);

}  // namespace raison
