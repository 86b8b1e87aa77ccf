#pragma once
// The reason a file could not be written, as a person reads it, in the
// language of the program's texts. The common cases have texts of our own in
// both languages; any other error keeps the system's text.
#include <QString>

namespace raison {

// `francais`: the program shows its French texts.
QString texteErreur(int errnum, bool francais);

// Why the file at `path` cannot be read, when its place says so: missing, not
// a regular file, refused. Empty when a regular file is there to be read: the
// reader's own finding (its content, its size) is the reason then.
QString texteLecture(const QString& path, bool francais);

}  // namespace raison
