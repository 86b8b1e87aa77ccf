#include "common/Raison.h"

#include <cerrno>
#include <cstring>

namespace raison {

QString texteErreur(int errnum, bool francais) {
  switch (errnum) {
    case ENOSPC:
      return francais ? QStringLiteral("le disque est plein") : QStringLiteral("the disk is full");
    case EDQUOT:
      return francais ? QStringLiteral("votre quota d'espace disque est atteint")
                      : QStringLiteral("your disk quota is used up");
    case EFBIG:
      return francais ? QStringLiteral("le fichier dépasse la taille permise")
                      : QStringLiteral("the file is larger than allowed");
    case EACCES:
    case EPERM:
      return francais ? QStringLiteral("l'accès est refusé") : QStringLiteral("access is refused");
    case EROFS:
      return francais ? QStringLiteral("le disque est en lecture seule") : QStringLiteral("the disk is read-only");
    default:
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

}  // namespace raison
