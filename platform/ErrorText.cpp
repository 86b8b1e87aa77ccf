/*
 * Gives the user-facing text for an errno value after a failed write, in French when the language
 * code is exactly "fr" and in English for any other code.
 */
#include "platform/ErrorText.h"

#include "platform/FileWrite.h"

#include <cerrno>
#include <cstring>

namespace platform {

QString writeFailureText(int error, const QString& language) {
  const bool fr = language == u"fr";
  switch (error) {
    case ENOSPC: return fr ? QStringLiteral("Plus de place sur le disque") : QStringLiteral("No space left on the disk");
    case EDQUOT: return fr ? QStringLiteral("Quota de disque dépassé") : QStringLiteral("Disk quota exceeded");
    case EFBIG: return fr ? QStringLiteral("Fichier trop volumineux") : QStringLiteral("File too large");
    case EACCES:
    case EPERM: return fr ? QStringLiteral("Accès refusé") : QStringLiteral("Access denied");
    case EROFS: return fr ? QStringLiteral("Disque en lecture seule") : QStringLiteral("Read-only disk");
    case WriteResult::kNotRegular:
      return fr ? QStringLiteral("Ce n'est pas un fichier ordinaire") : QStringLiteral("Not a regular file");
    // Unlisted codes fall back on the C library's message, decoded from the local 8-bit encoding.
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace platform
