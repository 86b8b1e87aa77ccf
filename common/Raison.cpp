#include "common/Raison.h"

#include "platform/FileWrite.h"

#include <QFileInfo>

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
    case platform::WriteResult::kNotRegular:
      return francais ? QStringLiteral("ce n'est pas un fichier ordinaire") : QStringLiteral("it is not a regular file");
    default:
      return QString::fromLocal8Bit(std::strerror(errnum));
  }
}

QString texteLecture(const QString& path, bool francais) {
  const QFileInfo info(path);  // a link is followed, as the readers do
  if (!info.exists())
    return francais ? QStringLiteral("le fichier n'existe pas") : QStringLiteral("the file does not exist");
  if (!info.isFile()) return texteErreur(platform::WriteResult::kNotRegular, francais);
  if (!info.isReadable()) return texteErreur(EACCES, francais);
  return {};
}

}  // namespace raison
