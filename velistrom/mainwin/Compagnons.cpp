/*
 * Builds the names of JPEG files handed to companion programs and the command lines that launch
 * them. It also picks the image editor and its shown name, recovers the saved folder from a window
 * caption, and checks mail addresses. Both name builders go through Libre, which asks the caller's
 * NomPris whether a name is taken and appends _2, _3 and so on until it is free. DossierProgrammes
 * gives the application's path unless setDossierProgrammes stored a non-empty folder.
 */
#include "velistrom/mainwin/Compagnons.h"

#include "platform/Processes.h"
#include "platform/forms/App.h"
#include "velistrom/mainwin/Sauvegarde.h"

#include <QRegularExpression>

namespace compag {
namespace {

QString SansCar(QString texte, QChar c) { return texte.remove(c); }

// A second hand-over in the same second gets "_2" (then "_3"...): under the
// same name it would overwrite the file a companion is still sending.
QString Libre(const QString& base, const QString& extension, const NomPris& pris) {
  QString nom = base + extension;
  // With no NomPris the base name is returned unchecked; otherwise the loop stops only when the
  // callback reports a name free.
  for (int n = 2; pris && pris(nom); ++n) nom = base + "_" + QString::number(n) + extension;
  return nom;
}

// Only the last character of the language code is passed on; an empty code gives an empty letter.
QString LettreLangue(const QString& codeLng) { return codeLng.isEmpty() ? QString() : codeLng.right(1); }

}  // namespace

QString NomJpegEnvoi(const QString& dossier, const QString& prefixe, const QString& dateText,
                     const QString& timeText, const NomPris& pris) {
  const QString base = dossier + "/" + sauv::SansSeparateurs(prefixe) + SansCar(dateText, u'/') + "-" +
                       SansCar(timeText, u':');
  return Libre(base, ".jpg", pris);
}

QString NomJpegMail(const QString& dossier, const QString& prefixe, const QString& dateText,
                    const QString& timeText, int position, const NomPris& pris) {
  const QString base = dossier + "/" + sauv::SansSeparateurs(prefixe) + SansCar(dateText, u'/') +
                       SansCar(timeText, u':') + "-" + QString::number(position);
  return Libre(base, ".jpg", pris);
}

Lancement LancementPostelle(const QString& dossierProgrammes, const QString& jpeg) {
  return {dossierProgrammes + "/Postelle", {jpeg}};
}

Lancement LancementSpreadwell(const QString& dossierProgrammes, const QString& jpeg) {
  return {dossierProgrammes + "/Spreadwell", {jpeg}};
}

Lancement LancementPanneau(const QString& dossierProgrammes, const QString& cle, const QString& jpeg,
                           const QString& codeLng) {
  if (cle == "share") return LancementSpreadwell(dossierProgrammes, jpeg);
  const QString puzzle = cle == "mosaiq" ? "Mosaiq" : "Mosaiquor";
  // Any key other than share and mosaiq picks the second puzzle program. The picture path and the
  // language letter travel as one argument joined by an asterisk.
  return {dossierProgrammes + "/" + puzzle, {jpeg + "*" + LettreLangue(codeLng)}};
}

Editeur EditeurAUtiliser(const QString& champ, const QString& peinture) {
  QString programme = champ;
  while (programme.endsWith(u' ')) programme.chop(1);
  // The emptiness test reads the raw field, so a field starting with a blank falls back to the
  // paint program with the flag true.
  const bool vide = champ.isEmpty() || champ.startsWith(u' ');
  if (vide || platform::programBaseName(programme).compare("mspaint", Qt::CaseInsensitive) == 0)
    return {peinture, true};
  return {programme, false};
}

QString NomEditeurAffiche(const QString& programme) {
  QString nom = programme.mid(programme.lastIndexOf(u'/') + 1);
  const qsizetype point = nom.indexOf(u'.');
  // Cuts at the first dot, so /opt/x/editeur.sh shows as Editeur once its first letter is raised.
  if (point >= 0) nom = nom.left(point);
  if (!nom.isEmpty()) nom[0] = nom[0].toUpper();
  return nom;
}

QString DossierDuTitre(const QString& caption) {
  // Only the text after " > " is the saved path: the count "i/n" before it
  // has a "/" of its own, and a save-as caption carries its path without " > ".
  static const QString kSeparateur = QStringLiteral(" > ");
  const qsizetype sep = caption.indexOf(kSeparateur);
  if (sep < 0) return QString();
  const QString chemin = caption.mid(sep + kSeparateur.size());
  const qsizetype slash = chemin.lastIndexOf(u'/');
  if (slash < 0) return QString();
  // Example: "Capture 2/5 > /tmp/a.jpg" gives /tmp. A file directly under the root gives /, and a
  // path without a slash gives an empty folder.
  return slash == 0 ? QStringLiteral("/") : chemin.left(slash);
}

bool AdresseValable(const QString& adresse) {
  static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9._%+'-]+@[A-Za-z0-9.-]+$)"));
  // The pattern itself would accept a leading dash, so that case is refused first. After the @
  // only letters, digits, dots and dashes pass.
  return !adresse.startsWith(u'-') && plain.match(adresse).hasMatch();
}

QString AdresseSupport() {
  const QString reglee = qEnvironmentVariable("VELISTROM_SUPPORT_MAIL").trimmed();
  if (reglee.isEmpty()) return QString::fromLatin1(kAdresseSupport);
  if (AdresseValable(reglee)) return reglee;
  qWarning("Velistrom: VELISTROM_SUPPORT_MAIL is not a plain address; the project's own is used");
  return QString::fromLatin1(kAdresseSupport);
}

}  // namespace compag

namespace mainwin {
namespace {
QString& dossierProgrammesOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString DossierProgrammes() {
  return dossierProgrammesOverride().isEmpty() ? vb::App.Path() : dossierProgrammesOverride();
}
void setDossierProgrammes(const QString& folder) { dossierProgrammesOverride() = folder; }
}  // namespace mainwin
