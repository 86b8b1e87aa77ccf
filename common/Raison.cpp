/*
 * Turns an errno value or the state of a file into a sentence for the user, in French or English.
 * texteLecture looks at the path with stat and access before anything is read. texteNonLu falls
 * back on the reader's own message when texteLecture finds nothing wrong.
 */
#include "common/Raison.h"

#include "platform/FileWrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace raison {

QString texteErreur(int errnum, langue::Langue l) {
  const auto selon = [l](const char* francais, const char* anglais) {
    return langue::selon(l, QString::fromUtf8(francais), QString::fromUtf8(anglais));
  };
  switch (errnum) {
    case ENOSPC:
      return selon("le disque est plein", "the disk is full");
    case EDQUOT:
      return selon("votre quota d'espace disque est atteint", "your disk quota is used up");
    case EFBIG:
      return selon("le fichier dépasse la taille permise", "the file is larger than allowed");
    case EACCES:
    case EPERM:
      return selon("l'accès est refusé", "access is refused");
    case EROFS:
      return selon("le disque est en lecture seule", "the disk is read-only");
    case ELOOP:
      return selon("ses liens symboliques tournent en boucle", "its symbolic links go round in a loop");
    case platform::WriteResult::kNotRegular:
      return selon("ce n'est pas un fichier ordinaire", "it is not a regular file");
    default:
      // Any other code gets the C library's message, decoded from the local 8-bit encoding, in
      // whatever language that library uses.
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

// Uses the language chosen at the moment of the call.
QString texteErreur(int errnum) { return texteErreur(errnum, langue::choisie()); }

QString texteLecture(const QString& path, qint64 maxBytes) {
  const QByteArray natif = QFile::encodeName(path);
  struct stat st {};
  if (::stat(natif.constData(), &st) != 0) {  // a link is followed, as the readers do
    const int erreur = errno;
    // A missing file gets its own sentence, since ENOENT is not one of texteErreur's cases.
    if (erreur == ENOENT)
      return langue::selon(QStringLiteral("le fichier n'existe pas"),
                           QStringLiteral("the file does not exist"));
    return texteErreur(erreur);
  }
  if (!S_ISREG(st.st_mode)) return texteErreur(platform::WriteResult::kNotRegular);
  // Any failure of access is reported as refused, whatever errno access set.
  if (::access(natif.constData(), R_OK) != 0) return texteErreur(EACCES);
  // A negative maxBytes, such as the default -1, turns the size check off.
  if (maxBytes >= 0 && st.st_size > maxBytes) {
    // Whole mebibytes are shown in MB: 1 << 20 gives "1 MB", while 1500000 gives "1500000 bytes".
    const bool mo = maxBytes % (1 << 20) == 0;
    const QString n = QString::number(mo ? maxBytes >> 20 : maxBytes);
    return mo ? langue::selon("le fichier dépasse " + n + " Mo", "the file is larger than " + n + " MB")
              : langue::selon("le fichier dépasse " + n + " octets",
                              "the file is larger than " + n + " bytes");
  }
  return {};
}

QString texteNonLu(const QString& path, const QString& lecteur, qint64 maxBytes) {
  const QString pourquoi = texteLecture(path, maxBytes);
  return pourquoi.isEmpty() ? lecteur : pourquoi;
}

}  // namespace raison
