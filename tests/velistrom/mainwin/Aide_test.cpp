// The help menu, command 18 and the hotkey reach the help windows, and those
// reach back the main window that opened them.
#include "platform/WebView.h"
#include "tests/velistrom/mainwin/CaptureFixture.h"
#include "velistrom/help/AideImage.h"
#include "velistrom/help/FrmActua.h"
#include "velistrom/help/FrmAideStd.h"
#include "velistrom/help/FrmAidOpt.h"
#include "velistrom/help/FrmAidfn.h"
#include "velistrom/help/Frmaidfv.h"
#include "velistrom/help/FrmBrows.h"
#include "velistrom/help/FrmDialTemp.h"
#include "velistrom/help/frmAbout.h"
#include "velistrom/mainwin/Commandes.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The capture-list fixture plus fixed strings for the help windows and no web engine, so each web
// window takes its fallback path.
class AideMain : public captfix::CaptureList {
 protected:
  void SetUp() override {
    CaptureList::SetUp();
    // Fixed text for the strings the help windows read, so the message box a test expects matches
    // what is shown.
    gLng154 = "Paste the address";
    gLng200 = "http://127.0.0.1:9/news";
    gLng202 = "http://127.0.0.1:9/tutorials";
    // No web view: each web window takes its fallback.
    platform::setWebPageMaker([](QWidget*) { return std::unique_ptr<platform::WebPage>(); });
  }
  void TearDown() override {
    // Destroys each help window a test may have loaded, so no default instance carries into the
    // next test, then clears the page maker set in SetUp.
    for (vb::DefaultInstanceBase* d : std::initializer_list<vb::DefaultInstanceBase*>{
             &frmAbout, &frmAideStd, &frmBrows, &frmActua, &frmAidfn, &frmAidfv, &frmAidOpt, &frmDialTemp})
      d->destroyNow();
    platform::setWebPageMaker({});
    CaptureList::TearDown();
  }
};

TEST_F(AideMain, CommandEighteenShowsTheAboutBoxAndOnlyOkRestartsPeriodicCapture) {
  // Periodic capture ticked and its timer running, so the about box has something to pause.
  m().MnuCaptper.setChecked(true);
  m().TimPeriod.setInterval(5000);
  m().TimPeriod.setEnabled(true);
  m().ExecBouton(18, 0);
  ASSERT_TRUE(frmAbout.isLoaded());
  EXPECT_TRUE(frmAbout().Visible());
  EXPECT_FALSE(frmAbout().isShownModal());
  // The about box shown modeless stops the periodic timer while it is open.
  EXPECT_FALSE(m().TimPeriod.Enabled());
  frmAbout().cmdOK_Click();
  // OK restarts the timer only because periodic capture is ticked; the second half shows that with
  // it unticked the timer stays off.
  EXPECT_TRUE(m().TimPeriod.Enabled());

  m().MnuCaptper.setChecked(false);
  m().ExecBouton(18, 0);
  frmAbout().cmdOK_Click();
  EXPECT_FALSE(m().TimPeriod.Enabled()) << "periodic capture not ticked";
}

TEST_F(AideMain, TheWebPagesOpenModelessFromTheHelpMenu) {
  testenv::dialogs().expectMsgBox(gLng154, vb::vbOK);
  m().Tutosite_Click();
  EXPECT_TRUE(frmBrows().Visible());
  EXPECT_FALSE(frmBrows().isShownModal());
  m().MnuNouversion_Click();  // no engine here: the news opens blank, without a box
  EXPECT_TRUE(frmActua().Visible());
  EXPECT_FALSE(frmActua().isShownModal());
}

TEST_F(AideMain, TheInteractiveHelpIsModalAndReturnsWhenClosed) {
  bool modal = false;
  // The interactive help is modal, so MnuAide_Click returns only once it closes; this zero timer
  // runs inside the modal loop, records the modality and closes the window, after which it must be
  // unloaded.
  QTimer::singleShot(0, [&] {
    modal = frmAideStd().isShownModal();
    frmAideStd().CdeFen_Click(3);
  });
  m().MnuAide_Click();
  EXPECT_TRUE(modal);
  EXPECT_FALSE(frmAideStd.isLoaded());
}

TEST_F(AideMain, AHotkeyUnloadsAShownPictureHelp) {
  frmAidfn().Show();
  // fermerAidesEtOptions returns a callable, invoked here as the hotkey would invoke it.
  mainwin::fermerAidesEtOptions()();
  EXPECT_FALSE(frmAidfn.isLoaded());
}

TEST_F(AideMain, TheShortMessageTakesTheColourOfTheMainWindowThatOpenedHelp) {
  m().setBackColor(0x00336699);
  // The colour comes from the main window passed in, not from a global.
  mainwin::BrancherAide(m());
  EXPECT_EQ(frmDialTemp().BackColor(), 0x00336699);
}

}  // namespace
