#pragma once
// The image host's addresses. Apart from the upload (EnvoiXmlRpc.h) so that
// Velistrom, which only names the host, does not link libcurl.
#include <QString>

#include <optional>

namespace envoi {

// The image host's base address ("http://host[:port]", no trailing slash), from
// VELISTROM_IMAGE_HOST. nullopt when it is not set or is not such an address.
std::optional<QString> AdresseHote();
// The same check on a given text.
std::optional<QString> adresseHoteDe(const QString& texte);

// The page of an uploaded picture: base + "/zimage/" + id + ".php".
QString adressePage(const QString& base, const QString& idImage);

// An id goes into addresses, link code and the history file: only a short run
// of letters, digits, '.', '-' and '_' is taken.
bool idImageValide(const QString& idImage);

}  // namespace envoi
