#include "platform/FileWrite.h"
#include "platform/OneCopy.h"
#include "platform/Parallel.h"
#include "platform/WebView.h"
#include "platform/X11Display.h"
#include "platform/forms/Forms.h"
#include "velistrom/mainwin/Branchements.h"
#include "velistrom/mainwin/frmMain.h"
#include "velistrom/startup/FrmChoixLng.h"
#include "velistrom/startup/frmSplash.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Qt's picture work waits for threads of its pool that the process limit may
  // refuse later: made now, or the program ends here with the reason.
  platform::keepThreadsReady("Velistrom");
  // A full disk or a file size limit is a write that fails and says so.
  platform::ignoreFileSizeSignal();
  // A quit signal during the start (the one-copy wait, the first window) is kept and obeyed.
  vb::catchQuitSignals();
  // One device pixel per twip-pixel, so captures are pixel-exact.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (!platform::displayReachable("Velistrom")) return 1;
  // One copy per user and display: two would both take every hotkey's capture
  // and share one settings file. A later start calls the running one forward.
  if (!platform::claimOneCopy("Velistrom")) return 0;
  // The web pages' engine takes some settings only before the application exists.
  platform::prepareWebViewProcess();
  vb::Application app(argc, argv);
  // Log-out, shutdown, SIGTERM, SIGHUP and SIGINT end the run through the session-end
  // path, from here on: one taken during the start ends it at its next step. A lost
  // X display ends it at once with a line on standard error.
  vb::installSessionEndHandlers();
  QApplication::setApplicationName("Velistrom");
  vb::useDefaultFont();
  platform::onAskedForward([] {
    if (frmMain.isLoaded()) frmMain().RevenirDevant();
  });
  // The chain of the start: language choice, texts, banner, main window.
  startup::BrancherSplash();
  mainwin::BrancherCotes();
  // The start-up form comes first. It either loads the texts at once and unloads
  // itself (then this Show does nothing) or waits for the language choice; the
  // program runs while any form is loaded.
  frmChoixLng().Show();
  const int rc = vb::RunProgram();
  vb::EndForms();
  return rc;
}
