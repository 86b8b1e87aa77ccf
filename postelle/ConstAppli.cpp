/*
 * Starts the application: Main finds the data folder, loads the forum texts and then reads the
 * command line into gCheminsDepart. The loaded texts are copied into the globals gLngForum00 to
 * gLngForum30 through the kTextes pointer table, by index. Any failure shows a critical message in
 * French and English and makes Main return false at once, so later steps never run.
 */
#include "postelle/ConstAppli.h"

#include "common/LangFile.h"
#include "common/Langue.h"
#include "platform/Folders.h"
#include "platform/forms/MsgBox.h"

#include <QCoreApplication>

#include <array>

QString gDossAppData;
QString gLngForum00;
QString gLngForum01;
QString gLngForum02;
QString gLngForum03;
QString gLngForum04;
QString gLngForum05;
QString gLngForum06;
QString gLngForum07;
QString gLngForum08;
QString gLngForum09;
QString gLngForum10;
QString gLngForum11;
QString gLngForum12;
QString gLngForum13;
QString gLngForum14;
QString gLngForum15;
QString gLngForum16;
QString gLngForum17;
QString gLngForum18;
QString gLngForum19;
QString gLngForum20;
QString gLngForum21;
QString gLngForum22;
QString gLngForum23;
QString gLngForum24;
QString gLngForum25;
QString gLngForum26;
QString gLngForum27;
QString gLngForum28;
QString gLngForum29;
QString gLngForum30;

namespace ConstAppli {

CheminsImage gCheminsDepart;

namespace {

// Entry k points at gLngForumk, so loaded text k always lands in the global with the same number.
const std::array<QString*, lang::kForumTextCount> kTextes = {
    &gLngForum00, &gLngForum01, &gLngForum02, &gLngForum03, &gLngForum04, &gLngForum05,
    &gLngForum06, &gLngForum07, &gLngForum08, &gLngForum09, &gLngForum10, &gLngForum11,
    &gLngForum12, &gLngForum13, &gLngForum14, &gLngForum15, &gLngForum16, &gLngForum17,
    &gLngForum18, &gLngForum19, &gLngForum20, &gLngForum21, &gLngForum22, &gLngForum23,
    &gLngForum24, &gLngForum25, &gLngForum26, &gLngForum27, &gLngForum28, &gLngForum29,
    &gLngForum30};

// Puts the reason under the start-failure sentence in each language and shows the text that
// langue::selon picks as a critical message box.
void finir(const QString& francais, const QString& anglais) {
  vb::MsgBox(
      langue::selon("Postelle ne peut pas démarrer.\n" + francais, "Postelle cannot start.\n" + anglais),
      vb::vbCritical);
}

}  // namespace

bool chargerTextes(const QString& dataFolder, const QString& programFolder) {
  const lang::ForumRead lu = lang::loadForumTexts(dataFolder, programFolder);
  // The language is set before the failure check, so the failure message below already follows it.
  langue::choisirCode(lu.code);
  vb::useQtTexts(lang::qtLanguage(lu.code));
  if (!lu.ok()) {
    finir(lang::describe(*lu.failure, langue::Langue::Francais),
          lang::describe(*lu.failure, langue::Langue::Anglais));
    return false;
  }
  for (int k = 0; k < lang::kForumTextCount; ++k) *kTextes[size_t(k)] = lu.texts[size_t(k)];
  return true;
}

bool Main(const QStringList& args) {
  gDossAppData = platform::velistromDataFolder();
  // An empty result means no data folder; the message names the expected path under appDataFolder.
  if (gDossAppData.isEmpty()) {
    const QString dossier = platform::appDataFolder() + "/Velistrom";
    finir("Le dossier de données " + dossier + " ne peut pas être créé.",
          "The data folder " + dossier + " cannot be created.");
    return false;
  }
  if (!chargerTextes(gDossAppData, QCoreApplication::applicationDirPath())) return false;
  // Reached only once the data folder and texts are in place.
  gCheminsDepart = lireLigneCommande(args);
  return true;
}

}  // namespace ConstAppli
