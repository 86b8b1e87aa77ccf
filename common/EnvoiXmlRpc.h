#pragma once
// The upload of one picture to the image host, shared by Postelle and Spreadwell:
// the file goes out base64-encoded as the first of five string parameters of
// "apiXml.xmlrpcUpload"; the answer is one string, the picture id.
#include "common/HoteImage.h"
#include "common/XmlRpc.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace envoi {

// Base64 of the bytes, without line breaks.
QString EncodeB64(const QByteArray& octets);

// The error box of both programs: critical icon, OK, the program's title.
void AffErreur(const QString& texte);

// The message of an answer that is not a success; nullopt for status 3 with
// exactly one returned value.
std::optional<QString> messageReponse(const xmlrpc::ReponseRpc& reponse);

// The four parameters after the file's content.
struct ParamsEnvoi {
  QString nom;
  QString titre;
  QString commentaire;
  QString reserve = QStringLiteral(" ");
};

// Raised by the success steps of a caller to take the trapped path.
struct ErreurPiegee : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ResultatEnvoi {
  enum class Issue {
    RienAEnvoyer,  // empty path: nothing sent, nothing shown
    Succes,        // the id came back and the success steps ran
    ErreurStatut,  // the answer was an error: its box has been shown
    ErreurPiegee,  // no usable answer (file, host, transport, id, success steps)
    Abandonnee,    // the session ended during the transfer: given up, nothing shown
  };
  Issue issue = Issue::RienAEnvoyer;
  QString idImage;      // Succes
  QString adresseHote;  // Succes: the host the picture went to
  QString message;      // ErreurStatut: the text shown; ErreurPiegee: what went wrong, in the language chosen
  bool hoteAbsent = false;  // ErreurPiegee because no image host is configured
};

struct OptionsEnvoi {
  std::optional<QString> adresseHote;  // default: AdresseHote()
  xmlrpc::Limites limites;
};

// One upload of the file at cheminImage. The wait cursor is held while the file
// is encoded and sent and while succes runs; while the host answers, the
// windows repaint but take no input (vb::RunBusy). An error answer ends in one
// AffErreur box; every other failure is returned as ErreurPiegee without a box
// (each caller words its own). A session end during the transfer gives it up
// (platform::sessionEndAsked): the program is going, so it is told to no one;
// but an id that came back whole is a success all the same.
// succes runs with the id once it has been accepted; it may throw ErreurPiegee.
ResultatEnvoi EnvoiXmlRpc(const QString& cheminImage, const ParamsEnvoi& params,
                          const std::function<void(const QString& idImage)>& succes = {},
                          const OptionsEnvoi& options = {});

namespace testing {
// f runs on the transfer's thread each time a whole answer has come back,
// before the upload looks at it (empty: none).
void quandReponseEntiere(std::function<void()> f);
}  // namespace testing

}  // namespace envoi
