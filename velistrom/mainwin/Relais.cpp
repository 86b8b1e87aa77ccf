// The start-up chain's hand-over to the real main window.
#include "velistrom/mainwin/Branchements.h"
#include "velistrom/mainwin/frmMain.h"
#include "velistrom/startup/Relais.h"

#include "platform/forms/Forms.h"

namespace mainwin {

void BrancherRelais() {
  startup::setMainSide({[] {
                          FrmMain& main = frmMain();  // its load reads the settings, which may take a while
                          // A quit taken meanwhile: the session end unloads it unseen.
                          if (!vb::sessionEndComing()) main.Show();
                        },
                        []() -> std::optional<vb::Color> {
                          if (FrmMain* main = frmMain.existing()) return main->BackColor();
                          return std::nullopt;
                        }});
}

void BrancherCotes() {
  BrancherRelais();
  BrancherRemise();
  BrancherChrono();
  BrancherGifMaker();
  BrancherOptions();
}

}  // namespace mainwin
