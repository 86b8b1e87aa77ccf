#pragma once
// The reason a file could not be written or read, as a person reads it, in the
// language chosen (common/Langue.h). The common cases have texts of our own in
// both languages; any other error keeps the system's text.
#include "common/Langue.h"

#include <QString>

namespace raison {

QString texteErreur(int errnum);
// For work that runs off the UI thread, in the language read before it started.
QString texteErreur(int errnum, langue::Langue l);

// Why the file at `path` cannot be read, when its place says so: missing, not
// a regular file, refused, or larger than maxBytes (when given). Empty when a
// regular file is there to be read: the reader's own finding (its content) is
// the reason then.
QString texteLecture(const QString& path, qint64 maxBytes = -1);
// Why the file at `path` was not read: texteLecture's reason where the place
// says one, else the reader's own words (`lecteur`).
QString texteNonLu(const QString& path, const QString& lecteur, qint64 maxBytes = -1);

}  // namespace raison
