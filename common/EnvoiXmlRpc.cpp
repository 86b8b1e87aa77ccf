/*
 * Uploads one picture file to an image host by XML-RPC and turns every outcome into a
 * ResultatEnvoi. The file is size-checked and read within platform::bounds::kUploadPicture. The
 * host comes from the options or the environment, and the base64 request is posted inside
 * vb::RunBusy with a test that gives up once the session is ending. The answer's status goes
 * through messageReponse and its id through idImageValide before the caller's success steps run. A
 * Sablier held in an optional keeps the wait cursor on from building the request through the
 * success steps, and is dropped only so an error box can show.
 */
#include "common/EnvoiXmlRpc.h"

#include "common/Langue.h"
#include "common/Raison.h"
#include "common/TexteServeur.h"
#include "platform/Folders.h"
#include "platform/Hold.h"
#include "platform/ReadBounds.h"
#include "platform/forms/Busy.h"
#include "platform/forms/MsgBox.h"

#include <QApplication>
#include <QFileInfo>

namespace envoi {
namespace {

// The wait cursor for as long as the scope lives, whatever way it is left.
class Sablier {
 public:
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
  // Copying is deleted so that each cursor push is paired with exactly one restore.
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
};

// Test hook set by testing::quandReponseEntiere; while it is empty the transfer skips it.
std::function<void()> gReponseEntiere;

ResultatEnvoi abandonnee() {
  ResultatEnvoi r;
  r.issue = ResultatEnvoi::Issue::Abandonnee;
  return r;
}

ResultatEnvoi piegee(const QString& pourquoi) {
  ResultatEnvoi r;
  r.issue = ResultatEnvoi::Issue::ErreurPiegee;
  r.message = pourquoi;
  return r;
}

// Why the host gave no answer: our own words for the causes a person can act
// on, the HTTP client's for the rest.
QString sansReponse(const xmlrpc::ResultatHttp& http, const OptionsEnvoi& options) {
  using langue::selon;
  using Panne = xmlrpc::ResultatHttp::Panne;
  // Only TropGros quotes a number: the limit from options.limites, the same one handed to
  // posterXml. A limit of 1048576 reads "larger than 1048576 bytes".
  switch (http.panne) {
    case Panne::Injoignable:
      return selon(QStringLiteral("l'hébergeur d'images est injoignable"),
                   QStringLiteral("the image host cannot be reached"));
    case Panne::Delai:
      return selon(QStringLiteral("l'hébergeur d'images n'a pas répondu à temps"),
                   QStringLiteral("the image host did not answer in time"));
    case Panne::Certificat:
      return selon(QStringLiteral("le certificat de l'hébergeur d'images est refusé"),
                   QStringLiteral("the image host's certificate is refused"));
    case Panne::TropGros: {
      const QString n = QString::number(options.limites.tailleReponseMax);
      return selon("la réponse de l'hébergeur d'images dépasse " + n + " octets",
                   "the image host's answer is larger than " + n + " bytes");
    }
    default:
      return selon(QStringLiteral("l'hébergeur d'images n'a pas répondu : "),
                   QStringLiteral("the image host did not answer: ")) +
             http.erreur;
  }
}

}  // namespace

// toBase64 yields only ASCII, so the Latin-1 conversion loses nothing.
QString EncodeB64(const QByteArray& octets) { return QString::fromLatin1(octets.toBase64()); }

void AffErreur(const QString& texte) { vb::MsgBox(texte, vb::vbCritical | vb::vbOKOnly); }

std::optional<QString> messageReponse(const xmlrpc::ReponseRpc& r) {
  switch (r.statut) {
    case xmlrpc::kNonInitialise:
      return QStringLiteral("Weird, the response claims not to be initialised !!!");
    case xmlrpc::kErreurHttp:
      return "HTTP error encountered. Code is '" + QString::number(r.codeHttp) +
             "', description is '" + xmlrpc::httpStatusText(r.codeHttp) + "'.";
    case xmlrpc::kFaute:
      return "Server returned a fault. Code is '" + texteServeur(r.faute.code) + "', description is '" +
             texteServeur(r.faute.description) + "'.";
    case xmlrpc::kParametres:
      // This is the one case that returns nullopt. EnvoiXmlRpc relies on it to take front()
      // without a size check. Zero or two values give "received '0'" or "received '2'".
      if (r.parametres.size() == 1) return std::nullopt;
      return "Expecting one return parameter, received '" + QString::number(r.parametres.size()) +
             "'.";
    case xmlrpc::kErreurXml:
      return "XML Parsing Error encountered '" + r.erreurXml + "'.";
    default:
      return "Double Weird, unknown response status '" + QString::number(r.statut) + "'.";
  }
}

ResultatEnvoi EnvoiXmlRpc(const QString& cheminImage, const ParamsEnvoi& params,
                          const std::function<void(const QString&)>& succes,
                          const OptionsEnvoi& options) {
  // An empty path returns the default result, RienAEnvoyer: no box, no cursor, no read.
  if (cheminImage.isEmpty()) return {};

  using langue::selon;

  // The largest picture sent, refused before it is read.
  const QString mo = QString::number(platform::bounds::kUploadPicture >> 20);
  // The size is checked before any byte is read. The read is capped by the same bound, so a file
  // that grows in between is still refused.
  if (QFileInfo(cheminImage).size() > platform::bounds::kUploadPicture)
    return piegee(selon("l'image « " + cheminImage + " » dépasse " + mo + " Mo, le plus qu'un envoi accepte",
                        "the picture \"" + cheminImage + "\" is larger than " + mo + " MB, the most an upload takes"));
  QString raison;
  const std::optional<QByteArray> lus =
      platform::readRegularFile(cheminImage, platform::bounds::kUploadPicture, &raison);
  if (!lus) {
    return piegee(selon("l'image ne peut pas être lue : ", "the picture cannot be read: ") +
                  raison::texteNonLu(cheminImage, raison));
  }
  const QByteArray& octets = *lus;

  // An explicit address in the options wins, and only its absence falls back to the environment.
  const std::optional<QString> hote = options.adresseHote ? options.adresseHote : AdresseHote();
  if (!hote) {
    // The variable is read again only to word the message: empty means unset, anything else was
    // refused by adresseHoteDe.
    const QString reglage = QString::fromLocal8Bit(qgetenv("VELISTROM_IMAGE_HOST"));
    ResultatEnvoi r = piegee(
        reglage.isEmpty()
            ? selon(QStringLiteral("aucun hébergeur d'images n'est défini (VELISTROM_IMAGE_HOST donne son "
                                   "adresse, telle que http://hote:port)"),
                    QStringLiteral("no image host is set (VELISTROM_IMAGE_HOST gives its address, such as "
                                   "http://host:port)"))
            : selon("aucun hébergeur d'images n'est défini : VELISTROM_IMAGE_HOST=« " + reglage +
                        " » n'est pas une adresse d'hébergeur d'images telle que http://hote:port",
                    "no image host is set: VELISTROM_IMAGE_HOST=\"" + reglage +
                        "\" is not an image host address such as http://host:port"));
    // Lets the caller tell a missing configuration apart from the other trapped failures.
    r.hoteAbsent = true;
    return r;
  }

  // Held through the caller's success steps too; an error box goes up without it.
  std::optional<Sablier> sablier(std::in_place);
  // The cursor is already on here, so encoding a large file shows as busy.
  const QByteArray requete = xmlrpc::ecrireRequete(
      QStringLiteral("apiXml.xmlrpcUpload"),
      {EncodeB64(octets), params.nom, params.titre, params.commentaire, params.reserve});
  // The windows repaint while the host answers, but take no input.
  xmlrpc::ResultatHttp http;
  // A quit signal must not wait for a host that dawdles: the unload runs meanwhile.
  const auto abandon = [] { return platform::sessionEndAsked().load(); };
  vb::RunBusy([&] {
    // http is captured by reference, and after RunBusy returns it holds whatever posterXml gave
    // back.
    http = xmlrpc::posterXml(*hote + "/apiXml.php", requete, options.limites, abandon);
    // The hook fires only when a whole answer arrived, before it is parsed.
    if (http.transmis && gReponseEntiere) gReponseEntiere();
  });
  // The program is going: what went wrong is told to no one. An answer that
  // came back whole still counts, for its picture is on the host.
  const bool fin = platform::sessionEndAsked();
  // A failed transfer during session end is abandoned quietly; otherwise sansReponse words the
  // cause.
  if (!http.transmis) return fin ? abandonnee() : piegee(sansReponse(http, options));
  const xmlrpc::ReponseRpc reponse = xmlrpc::lireReponse(http.code, http.corps);

  // A status error at session end is dropped. Otherwise the cursor is released first so the box
  // shows under the normal pointer, and the text is kept in message too.
  if (const auto message = messageReponse(reponse)) {
    if (fin) return abandonnee();
    sablier.reset();
    AffErreur(*message);
    ResultatEnvoi r;
    r.issue = ResultatEnvoi::Issue::ErreurStatut;
    r.message = *message;
    return r;
  }
  const xmlrpc::ValeurRpc& valeur = reponse.parametres.front();
  // At session end only a valid string id goes on to the success steps, since that picture is on
  // the host. A non-string value or a bad id is abandoned instead of trapped.
  if (fin && !(valeur.estTexte() && idImageValide(valeur.texte))) return abandonnee();
  if (!valeur.estTexte())
    return piegee(selon(QStringLiteral("l'hébergeur d'images a renvoyé une valeur qui n'est pas un texte"),
                        QStringLiteral("the image host returned a value that is not a string")));
  if (!idImageValide(valeur.texte))
    return piegee(selon(QStringLiteral("l'hébergeur d'images a renvoyé un identifiant d'image inutilisable"),
                        QStringLiteral("the image host returned an unusable picture id")));

  ResultatEnvoi r;
  r.issue = ResultatEnvoi::Issue::Succes;
  r.idImage = valeur.texte;
  r.adresseHote = *hote;
  // The cursor is still held while succes runs. An ErreurPiegee it throws becomes a trapped
  // result, with what() read as UTF-8, and any other exception passes through.
  if (succes) {
    try {
      succes(r.idImage);
    } catch (const ErreurPiegee& e) {
      return piegee(QString::fromUtf8(e.what()));
    }
  }
  return r;
}

namespace testing {
// Replaces any previous hook; an empty function turns it off.
void quandReponseEntiere(std::function<void()> f) { gReponseEntiere = std::move(f); }
}  // namespace testing

}  // namespace envoi
