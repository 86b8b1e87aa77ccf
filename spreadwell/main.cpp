#include "common/Langue.h"
#include "common/LigneCommande.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/Parallel.h"
#include "platform/X11Display.h"
#include "platform/forms/Forms.h"
#include "spreadwell/FrmPartage.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Qt's picture work waits for threads of its pool that the process limit may
  // refuse later: made now, or the program ends here with the reason.
  platform::keepThreadsReady("Spreadwell");
  // A full disk or a file size limit is a write that fails and says so.
  platform::ignoreFileSizeSignal();
  // One device pixel per twip-pixel, so captures are pixel-exact.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // No language file of its own: the texts it shares with Postelle are English.
  langue::choisir(langue::Langue::Anglais);
  const QStringList args = argumentsBruts(argc, argv);
  if (!platform::displayReachable("Spreadwell")) return 1;
  vb::Application app(argc, argv);
  QApplication::setApplicationName("Spreadwell");
  spreadwell::FrmPartage partage;
  partage.dossierDonnees = platform::velistromDataFolder();
  return partage.Form_Load(args);
}
