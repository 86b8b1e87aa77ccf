/*
 * Checks and builds the image host's addresses. AdresseHote reads VELISTROM_IMAGE_HOST and passes
 * it through adresseHoteDe, which keeps only a bare http or https origin.
 */
#include "common/HoteImage.h"

#include <QRegularExpression>
#include <QUrl>

namespace envoi {

std::optional<QString> adresseHoteDe(const QString& texte) {
  QString t = texte.trimmed();
  while (t.endsWith('/')) t.chop(1);
  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (url.scheme() != u"http" && url.scheme() != u"https") return std::nullopt;
  if (!url.userInfo().isEmpty() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
    return std::nullopt;
  return url.toString(QUrl::FullyEncoded);
}

std::optional<QString> AdresseHote() {
  const QByteArray env = qgetenv("VELISTROM_IMAGE_HOST");
  if (env.isEmpty()) return std::nullopt;
  return adresseHoteDe(QString::fromLocal8Bit(env));
}

QString adressePage(const QString& base, const QString& idImage) {
  return base + "/zimage/" + idImage + ".php";
}

bool idImageValide(const QString& idImage) {
  static const QRegularExpression motif(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
  return motif.match(idImage).hasMatch();
}

}  // namespace envoi
