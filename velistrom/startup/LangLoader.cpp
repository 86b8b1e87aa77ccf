/*
 * Loads the interface texts at start and then hands over to the splash. ChargerTextes reads the
 * language code from the data folder and selects it for the built-in texts. It then reads and
 * parses the language file from the program folder and moves the parsed texts into the shared
 * variables. ChargerPuisSplash reports any failure in a critical message box, or else calls
 * AfficherSplash. The splash hook and the language-folder override live in function-local statics,
 * and setSplashHook must run before AfficherSplash for anything to appear.
 */
#include "velistrom/startup/LangLoader.h"

#include "common/Langue.h"
#include "platform/forms/App.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MsgBox.h"
#include "velistrom/core/GlobTextes.h"

#include <QFile>

namespace startup {
namespace {

std::function<void()>& splashHook() {
  static std::function<void()> hook;
  return hook;
}

QString& langFolderOverride() {
  static QString folder;
  return folder;
}

}  // namespace

std::optional<lang::LangFailure> ChargerTextes(const QString& dataFolder, const QString& programFolder) {
  const auto code = lang::readSpokenCode(dataFolder);
  // The texts built into the program speak the language chosen from here on,
  // a failure to load its file included; both, with none.
  langue::choisirCode(code.value_or(QString()));
  if (!code) return lang::LangFailure{lang::LangFault::SpokenMissing, 0, dataFolder + "/spoken.txt"};
  gCodeLng = *code;
  vb::useQtTexts(lang::qtLanguage(gCodeLng));

  const QString path = lang::langFilePath(programFolder, gCodeLng);
  const std::optional<QByteArray> bytes = lang::langFileBytes(path);
  if (!bytes) return lang::LangFailure{lang::LangFault::FileMissing, 0, path};
  lang::LangRead read = lang::readLangFile(*bytes);
  // readLangFile only sees bytes, so the file's path is added to its failure here before it is
  // returned.
  if (!read.ok()) {
    read.failure->file = path;
    return read.failure;
  }

  // The shared text variables are touched only after the whole file parsed, so any earlier failure
  // leaves them as they were; CopierTextesNommes runs only after these four moves.
  gTxtLng = std::move(read.texts.txtLng);
  gTips = std::move(read.texts.tips);
  gTxtAide = std::move(read.texts.txtAide);
  gTabAideMenu = std::move(read.texts.tabAideMenu);
  CopierTextesNommes();
  return std::nullopt;
}

void SignalerEchec(const lang::LangFailure& failure) {
  vb::MsgBox(lang::describe(failure), vb::vbCritical, vb::App.Title());
}

bool ChargerPuisSplash(const QString& dataFolder, const QString& programFolder) {
  if (const auto failure = ChargerTextes(dataFolder, programFolder)) {
    SignalerEchec(*failure);
    return false;
  }
  AfficherSplash();
  return true;
}

QString DossierLangues() {
  return langFolderOverride().isEmpty() ? vb::App.Path() : langFolderOverride();
}

void setDossierLangues(const QString& folder) { langFolderOverride() = folder; }

void setSplashHook(std::function<void()> showSplash) { splashHook() = std::move(showSplash); }

void AfficherSplash() {
  // A quit came while the texts loaded: the start shows nothing more.
  if (vb::sessionEndComing()) return;
  if (splashHook()) splashHook()();
}

}  // namespace startup
