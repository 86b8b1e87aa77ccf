#include "spreadwell/FrmPartage.h"

#include "platform/Imaging.h"
#include "platform/Log.h"
#include "platform/ReadBounds.h"
#include "platform/Shell.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace spreadwell {

// A date shown to a person: the system's own formats. The time format without
// its zone, as a clock shows it.
QString titreEnvoi(const QDateTime& moment) {
  const QLocale systeme = QLocale::system();
  const QString heure =
      systeme.timeFormat(QLocale::LongFormat).remove(QRegularExpression(QStringLiteral("\\s*t+"))).trimmed();
  return "picked with Velistrom " + systeme.toString(moment.date(), QLocale::ShortFormat) + " - " +
         systeme.toString(moment.time(), heure);
}

int FrmPartage::Form_Load(const QStringList& args) {
  chemins = lireLigneCommande(args);
  if (chemins.CheminImage.isEmpty()) {
    vb::MsgBox(QStringLiteral("No picture was given to share."), vb::vbExclamation);
    return 2;
  }
  // Refused before the picture is decoded: the upload would refuse it anyway.
  if (QFileInfo(chemins.CheminImage).size() > platform::bounds::kUploadPicture) {
    vb::MsgBox("The file \"" + chemins.CheminImage + "\" is larger than " +
                   QString::number(platform::bounds::kUploadPicture >> 20) +
                   " MB, the most an upload takes. Nothing was sent.",
               vb::vbExclamation);
    return 2;
  }
  QString raison;
  PictInvis = platform::readPicture(chemins.CheminImage, &raison);
  if (PictInvis.isNull()) {
    vb::MsgBox("The file \"" + chemins.CheminImage + "\" cannot be read as a picture (" + raison +
                   "). Nothing was sent.",
               vb::vbExclamation);
    return 2;
  }
  return EnvoiImage() ? 0 : 1;
}

bool FrmPartage::EnvoiImage() {
  const envoi::ParamsEnvoi params{QStringLiteral("Velistrom"), titreEnvoi(vb::Now()),
                                  QStringLiteral("mon commentaire"), QStringLiteral(" ")};
  const std::optional<QString> hote = options.adresseHote ? options.adresseHote : envoi::AdresseHote();

  auto succes = [&](const QString& id) {
    IdImage = id;
    Labverif = envoi::adressePage(*hote, id);
    // Whether a browser started is not known to the user's benefit: the
    // picture is on the host either way.
    (void)(ouvrirAdresse ? ouvrirAdresse(Labverif) : platform::openAddress(Labverif));
    // Only our own hand-over copies go; a user's file stays where it is.
    if (dansDossier(chemins.CheminRecu, dossierDonnees)) QFile::remove(chemins.CheminRecu);
  };
  const envoi::ResultatEnvoi r = envoi::EnvoiXmlRpc(chemins.CheminImage, params, succes, options);
  switch (r.issue) {
    case envoi::ResultatEnvoi::Issue::Succes: return true;
    case envoi::ResultatEnvoi::Issue::ErreurPiegee:
      // A trapped error ends without a box, the file kept, but its reason is
      // logged; only a missing host setting is told, since nothing else would
      // ever say why.
      qCWarning(lcUpload).noquote() << "The picture could not be shared:" << r.message;
      if (r.hoteAbsent) vb::MsgBox("The picture could not be shared: " + r.message + ".", vb::vbExclamation);
      return false;
    default: return false;  // an error answer has had its box already
  }
}

}  // namespace spreadwell
