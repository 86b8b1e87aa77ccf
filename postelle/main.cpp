#include "common/LigneCommande.h"
#include "platform/FileWrite.h"
#include "platform/Parallel.h"
#include "platform/X11Display.h"
#include "platform/forms/Forms.h"
#include "postelle/ConstAppli.h"
#include "postelle/FrmForum.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Qt's picture work waits for threads of its pool that the process limit may
  // refuse later: made now, or the program ends here with the reason.
  platform::keepThreadsReady("Postelle");
  // A full disk or a file size limit is a write that fails and says so.
  platform::ignoreFileSizeSignal();
  // A quit signal during the start is kept and obeyed once the window can be unloaded.
  vb::catchQuitSignals();
  // One device pixel per twip-pixel, so captures are pixel-exact.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  const QStringList args = argumentsBruts(argc, argv);
  if (!platform::displayReachable("Postelle")) return 1;
  vb::Application app(argc, argv);
  QApplication::setApplicationName("Postelle");
  vb::useDefaultFont();
  if (!ConstAppli::Main(args)) return 1;
  vb::installSessionEndHandlers(vb::QuitSignals::EndWhenTheUiThreadWaits);
  frmForum().Show();
  const int rc = vb::RunProgram();
  vb::EndForms();
  return rc;
}
