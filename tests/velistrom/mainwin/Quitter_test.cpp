// Quitting: the question about unsaved captures, the clean-up of the run's
// capture folder, the stored selection size, the end of the desktop session,
// the tray codes (the program ending on a signal: EndOfRun_test).
#include "velistrom/core/Ressources.h"
#include "velistrom/mainwin/Quitter.h"

#include "platform/Tray.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "tests/platform/forms/TestForms.h"  // readable QString values in failures
#include "tests/velistrom/ShippedTexts.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "velistrom/dialogs/FrmSortie.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/mainwin/Fcam.h"
#include "velistrom/mainwin/Flistimages.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/core/Params.h"
#include "velistrom/mainwin/frmMain.h"
#include "velistrom/overlay/FrmFull.h"
#include "velistrom/startup/LangLoader.h"
#include "velistrom/startup/Splash.h"
#include "velistrom/startup/frmTip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A failed open stops only this helper, because gtest's ASSERT returns from the void function it
// is in; the calling test goes on and its own later checks report the missing file.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Lists file entries only, sorted by name, with hidden and special entries included; subfolders
// such as Captprov_sub never appear, so the counts in the tests are counts of files.
QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name); }

QString settingsLine1() {
  QFile f(gDossAppli + "/params.txt");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).section("\r\n", 0, 0);
}

// The scripted boxes, with something run while the first box of a kind is up
// (as the hotkey poll runs under a message box).
class UnderBoxService : public vb::DialogService {
 public:
  // The text that marks the box to act under: the first message box whose prompt contains it.
  QString trigger;
  std::function<void()> during;
  int msgBox(const QString& prompt, int buttons, const QString& title) override {
    // std::exchange empties during before calling it, so the action runs once only, even when the
    // action itself opens a message box (for example by calling quitprog again).
    if (during && prompt.contains(trigger)) std::exchange(during, nullptr)();
    // Every box, the triggering one included, still goes to the shared scripted dialogs, so the
    // expected answers and the record of shown boxes stay in one place.
    return testenv::dialogs().msgBox(prompt, buttons, title);
  }
  std::optional<QString> inputBox(const QString& p, const QString& t, const QString& d) override {
    return testenv::dialogs().inputBox(p, t, d);
  }
  std::optional<QString> fileDialog(int kind, const vb::CommonDialog& d) override {
    return testenv::dialogs().fileDialog(kind, d);
  }
  bool printerDialog(vb::CommonDialog& d) override { return testenv::dialogs().printerDialog(d); }
};

// A fresh account with the shipped language files and pictures, and the main
// window loaded as the banner's closing loads it.
class Quit : public ::testing::Test {
 protected:
  // Clears the capture list, the quit flag and the folder and settings globals, so each test
  // starts as a fresh run; the loop tests also call this by hand between cases.
  void SetUp() override {
    ASSERT_TRUE(testsupport::textesLivres());
    capt::resetList();
    gQuitter = false;
    gAgrandi = false;
    gHautImg = 0;
    gLargImg = 0;
    gRepCapt.clear();
    gParams.clear();
    gRepSauvLigne.clear();
    gRepSauve.clear();
  }
  // Destroys every form a test may have opened and restores the default dialog service and the
  // hooks; it runs once per case inside the loop tests and again at the end, so it must stand a
  // second call; verify fails if a scripted answer was left unused.
  void TearDown() override {
    for (vb::DefaultInstanceBase* d : std::initializer_list<vb::DefaultInstanceBase*>{
             &frmMain, &frmTip, &fcam, &flistimages, &frmFull, &frmSortie})
      d->destroyNow();
    vb::setDialogService(&testenv::dialogs());
    vb::setPopupMenuHook(nullptr);
    core::setDossierRessources(QString());
    mainwin::setSortieApresEchecParams(nullptr);
    mainwin::setAttenteFinSession(nullptr);
    capt::resetList();
    gQuitter = false;
    gMemoSel = 0;
    testenv::dialogs().verify();
  }

  FrmMain& load() {
    FrmMain& m = frmMain();
    // Stops the window's own timers so none fires while a test drives the window; TimPeriod is
    // left alone because some tests arm it themselves.
    for (vb::Timer* t : {&m.Timderoul, &m.Timlabdeb, &m.TimCurs, &m.TimerUnload, &m.Timsplash}) t->setEnabled(false);
    // Loading the main window is expected to have created the run's capture folder, since SetUp
    // cleared gRepCapt.
    EXPECT_TRUE(QFileInfo(gRepCapt).isDir());
    gRepSauve = testenv::home() + "/Saved";
    EXPECT_TRUE(QDir().mkpath(gRepSauve));
    // BMP saving and no stored selection size by default; cases that need JPEG or the stored size
    // set these again after load.
    gFormatBmp = 1;
    gMemoSel = 0;
    // With automatic and periodic capture unchecked, a capture only comes from add.
    m.MnuEnAuto.setChecked(false);
    m.MnuCaptper.setChecked(false);
    return m;
  }

  // A capture through the list itself (its row and its temporary bitmap).
  void add(FrmMain& m, QColor colour) {
    // The picture box is given 40 x 30 pixels in twips, at 15 twips per pixel, which is the size
    // of the image put into it; gLargImg takes the same width.
    m.Picture2.Move(0, 0, 40 * 15, 30 * 15);
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    m.Picture2.setPicture(img);
    gLargImg = 40 * 15;
    gModeCapt = "z";
    const int before = gNbCapt;
    m.GestVignettes(m.Picture2);
    // GestVignettes must append exactly one row, so gTabNomCapt[gNbCapt] names this capture's
    // temporary bitmap.
    ASSERT_EQ(gNbCapt, before + 1);
  }
  QStringList temps() const {
    QStringList out;
    // The capture arrays are 1-based, so rows run from 1 to gNbCapt.
    for (int i = 1; i <= gNbCapt; ++i) out << gTabNomCapt[i];
    return out;
  }
};

// ---------------------------------------------------------------- quitprog

TEST_F(Quit, WithNoCapturesEndsWithoutAQuestionAndRemovesTheFolder) {
  // No captures: no question is scripted, so any message box shown would fail verify in TearDown.
  FrmMain& m = load();
  const QString folder = gRepCapt;
  m.quitprog();
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(gQuitter);
  EXPECT_EQ(frmMain.existing(), nullptr);
  EXPECT_EQ(flistimages.existing(), nullptr);
  EXPECT_EQ(fcam.existing(), nullptr);
}

TEST_F(Quit, TheAnswerDecidesWhatIsSavedAndWhatGoes) {
  struct Case {
    const char* name;
    std::optional<int> answer;  // nullopt: no question (every capture saved)
    int formatBmp;
    const char* savedSuffix;    // the extension of the files written by the quit
    int savedByQuit;
    bool ends;
  };
  // Yes saves both captures in the chosen format (.jpg for format 0, .bmp for 1); No and Cancel
  // save nothing; only Cancel keeps the run; when everything was saved before, no question is
  // asked.
  const Case cases[] = {
      {"yes, JPEG", vb::vbYes, 0, ".jpg", 2, true},
      {"yes, BMP", vb::vbYes, 1, ".bmp", 2, true},
      {"no", vb::vbNo, 1, "", 0, true},
      {"cancel", vb::vbCancel, 1, "", 0, false},
      {"all saved before", std::nullopt, 1, "", 0, true},
  };
  // Each case rebuilds the fixture by hand (TearDown, form reset, SetUp), so windows, timers and
  // globals from the previous case don't carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    vb::resetFormsForTests();
    SetUp();
    FrmMain& m = load();
    // Each case gets its own save folder, numbered by its index in cases, so files from an earlier
    // case can't be counted.
    gRepSauve = testenv::home() + "/Saved_" + QString::number(&c - cases);
    ASSERT_TRUE(QDir().mkpath(gRepSauve));
    gFormatBmp = c.formatBmp;
    add(m, Qt::red);
    add(m, Qt::blue);
    // For the last case both captures are saved as BMP beforehand, so the quit finds nothing
    // unsaved.
    if (!c.answer) {
      int ok = -1;
      m.EnregistrerTout(ok, 1, "bmp");
      ASSERT_EQ(files(gRepSauve).size(), 2);
    }
    // Files present before the quit are removed from the later listing, so only what the quit
    // wrote is counted.
    const QStringList savedBefore = files(gRepSauve);
    const QString folder = gRepCapt;
    const QStringList tmp = temps();
    m.MnuCaptper.setChecked(true);  // periodic capture armed: Cancel must bring it back
    m.TimPeriod.setEnabled(true);

    if (c.answer) testenv::dialogs().expectMsgBox(gLng115, *c.answer);
    m.quitprog();
    testenv::dialogs().verify();
    // The last box shown is the question itself, with title gLng116 and Yes, No and Cancel buttons
    // plus the question icon.
    if (c.answer) {
      const auto& shown = testenv::dialogs().shown();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().title, gLng116);
      EXPECT_EQ(shown.back().buttons, vb::vbYesNoCancel | vb::vbQuestion);
    }

    EXPECT_EQ(vb::programEnded(), c.ends);
    QStringList written = files(gRepSauve);
    for (const QString& f : savedBefore) written.removeAll(f);
    EXPECT_EQ(written.size(), c.savedByQuit);
    for (const QString& f : written) EXPECT_TRUE(f.endsWith(c.savedSuffix)) << f.toStdString();
    // The temporary bitmaps and their folder are gone exactly when the run ends; after Cancel both
    // stay.
    for (const QString& t : tmp) EXPECT_EQ(QFile::exists(folder + "/" + t), !c.ends) << t.toStdString();
    EXPECT_EQ(QFileInfo(folder).isDir(), !c.ends);
    // Cancel restores the state from before the quit: the periodic timer runs again, the quitting
    // flags are clear and both captures remain.
    if (!c.ends) {
      ASSERT_NE(frmMain.existing(), nullptr);
      EXPECT_TRUE(m.TimPeriod.Enabled());
      EXPECT_FALSE(m.EnQuitprog);
      EXPECT_FALSE(gQuitter);
      EXPECT_EQ(gNbCapt, 2);
    } else {
      EXPECT_EQ(frmMain.existing(), nullptr);
    }
  }
}

// Removing the save folder makes the save after Yes fail; the run then shows gLng117 and stays,
// keeping the temporary bitmap.
TEST_F(Quit, AFailedSaveKeepsTheProgramAndTheCaptures) {
  FrmMain& m = load();
  add(m, Qt::green);
  const QString tmp = gRepCapt + "/" + gTabNomCapt[1];
  m.MnuCaptper.setChecked(true);
  m.TimPeriod.setEnabled(true);
  ASSERT_TRUE(QDir(gRepSauve).removeRecursively());
  testenv::dialogs().expectMsgBox(gLng115, vb::vbYes);
  testenv::dialogs().expectMsgBox(gLng117, vb::vbOK);
  m.quitprog();
  testenv::dialogs().verify();
  EXPECT_FALSE(vb::programEnded());
  ASSERT_NE(frmMain.existing(), nullptr);
  EXPECT_TRUE(QFile::exists(tmp));
  EXPECT_FALSE(m.TimPeriod.Enabled());  // periodic capture stays stopped
  EXPECT_FALSE(m.EnQuitprog);
  // The next quit asks again and can still end the run.
  testenv::dialogs().expectMsgBox(gLng115, vb::vbNo);
  m.quitprog();
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(QFile::exists(tmp));
}

// quitprog is called again from inside the first question; the nested call must neither ask nor
// end, so exactly one box is shown in all.
TEST_F(Quit, ASecondQuitUnderTheQuestionDoesNothing) {
  FrmMain& m = load();
  add(m, Qt::green);
  UnderBoxService service;
  service.trigger = gLng115;
  service.during = [&] {
    m.quitprog();  // no second question, no end while the first one waits
    EXPECT_FALSE(vb::programEnded());
    EXPECT_NE(frmMain.existing(), nullptr);
  };
  vb::setDialogService(&service);
  testenv::dialogs().expectMsgBox(gLng115, vb::vbCancel);
  m.quitprog();
  testenv::dialogs().verify();
  EXPECT_EQ(testenv::dialogs().shown().size(), 1u);
  EXPECT_FALSE(vb::programEnded());
}

// Closing the window through its close box goes through the same question; after Cancel the window
// is still loaded and visible.
TEST_F(Quit, TheCloseBoxRunsTheSameQuit) {
  FrmMain& m = load();
  m.Show();
  add(m, Qt::green);
  testenv::dialogs().expectMsgBox(gLng115, vb::vbCancel);
  m.widget()->close();
  testenv::dialogs().verify();
  ASSERT_NE(frmMain.existing(), nullptr);  // cancelled: the window stays
  EXPECT_TRUE(m.Visible());
  EXPECT_FALSE(vb::programEnded());

  testenv::dialogs().expectMsgBox(gLng115, vb::vbNo);
  m.widget()->close();
  testenv::dialogs().verify();
  EXPECT_TRUE(vb::programEnded());
  EXPECT_EQ(frmMain.existing(), nullptr);
}

TEST_F(Quit, TheSelectionSizeIsStoredWhenTheOptionIsSet) {
  struct Case {
    const char* name;
    int memoSel;
    bool overlayLoaded;
    int wPx, hPx;
    const char* expected;  // characters 93-100 of line 1 after the quit
  };
  const Case cases[] = {
      {"1280 x 720", 1, true, 1280, 720, "12800720"},
      {"small", 1, true, 7, 45, "00070045"},
      {"option off", 0, true, 1280, 720, nullptr},
      {"overlay never opened", 1, false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    vb::resetFormsForTests();
    SetUp();
    load();
    const QString before = settingsLine1();
    ASSERT_EQ(before.size(), 300);
    gMemoSel = c.memoSel;
    if (c.overlayLoaded) {
      FrmFull& f = frmFull();
      // rectsel is in twips, so the pixel sizes are multiplied by 15.
      f.rectsel.setWidth(c.wPx * 15);
      f.rectsel.setHeight(c.hPx * 15);
    }
    frmMain().quitprog();
    EXPECT_TRUE(vb::programEnded());
    EXPECT_EQ(frmFull.existing(), nullptr);
    const QString after = settingsLine1();
    if (c.expected) {
      EXPECT_EQ(after.mid(92, 8), c.expected);
      // Only those eight characters may change; the text before and after them must be identical.
      EXPECT_EQ(after.left(92) + after.mid(100), before.left(92) + before.mid(100));
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST(QuitRecord, TheSelectionSizeNeverSpillsIntoTheNextFields) {
  const QString record = EnregParams::creation().texte();
  struct Case {
    double w, h;
    const char* digits;
  };
  // Each number is clamped to 0..9999 and rounded with halves going up: 12000 becomes 9999, -3 and
  // 0.4 become 0000, 99.5 becomes 0100 and 100.5 becomes 0101.
  const Case cases[] = {{1280, 720, "12800720"}, {12000, 4320, "99994320"}, {-3, 0.4, "00000000"}, {99.5, 100.5, "01000101"}};
  for (const Case& c : cases) {
    const QString r = mainwin::ParamsAvecSelection(record, c.w, c.h);
    // The record keeps its 300 characters, so no later field moves.
    ASSERT_EQ(r.size(), 300);
    EXPECT_EQ(r.mid(92, 8), c.digits) << c.w << " x " << c.h;
    EXPECT_EQ(r.left(92) + r.mid(100), record.left(92) + record.mid(100));
  }
}

TEST_F(Quit, ASettingsWriteFailureAtQuitIsReportedAndTheQuitGoesOn) {
  FrmMain& m = load();
  add(m, Qt::green);
  const QString tmp = gRepCapt + "/" + gTabNomCapt[1];
  int secondQuits = 0;
  // The counter shows whether the after-failure exit hook runs; during a quit it must not.
  mainwin::setSortieApresEchecParams([&] { ++secondQuits; });
  gMemoSel = 1;
  frmFull().rectsel.setWidth(300 * 15);
  const QString before = settingsLine1();
  {
    // The application folder is read-only for the life of this block, so the settings write at the
    // quit fails.
    testsupport::ReadOnlyFolder ro(gDossAppli);
    testenv::dialogs().expectMsgBox(gLng115, vb::vbNo);
    // The order is fixed: the capture question first, then the settings failure box
    // (gTxtLng[125]), answered No.
    testenv::dialogs().expectMsgBox(gTxtLng[125], vb::vbNo);
    m.quitprog();
    testenv::dialogs().verify();
  }
  EXPECT_EQ(secondQuits, 0);
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(QFile::exists(tmp));
  EXPECT_EQ(settingsLine1(), before);  // the old file stays whole
}

// A settings write that fails while the program runs: the reset is offered,
// then the captures, and the run ends whatever the answer; nothing is written
// over the reset afterwards (the selection size is not stored).
TEST_F(Quit, ASettingsWriteFailureWhileRunningEndsTheRunAfterOfferingTheCaptures) {
  FrmMain& m = load();
  add(m, Qt::green);
  const QString tmp = gRepCapt + "/" + gTabNomCapt[1];
  gMemoSel = 1;
  frmFull().rectsel.setWidth(300 * 15);
  // Held in an optional so that the dialog hook can end the read-only state at the moment the
  // reset is offered.
  std::optional<testsupport::ReadOnlyFolder> ro(std::in_place, gDossAppli);
  UnderBoxService service;
  service.trigger = gTxtLng[125];
  service.during = [&] { ro.reset(); };  // the disk takes the reset
  vb::setDialogService(&service);
  testenv::dialogs().expectMsgBox(gTxtLng[125], vb::vbYes);
  testenv::dialogs().expectMsgBox(gTxtLng[126], vb::vbOK);
  testenv::dialogs().expectMsgBox(gLng115, vb::vbNo);
  m.SavOptions();
  testenv::dialogs().verify();
  ASSERT_EQ(testenv::dialogs().shown().size(), 3u);
  // The low three bits of the buttons value hold the button set; the icon flags are masked out, so
  // the check sees Yes and No with no Cancel.
  EXPECT_EQ(testenv::dialogs().shown()[2].buttons & 7, vb::vbYesNo) << "no Cancel: the run ends";
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(QFile::exists(tmp));
  EXPECT_EQ(settingsLine1(), EnregParams::reinit().texte());
}

// There, a save of the captures that fails still ends the run: their
// temporary files stay on the disk.
TEST_F(Quit, AFailedSaveAfterASettingsWriteFailureEndsTheRunKeepingTheCapturesFiles) {
  // The settings write fails while the reset is refused (No); Yes to saving the captures then
  // fails because the save folder is gone, and the run still ends.
  FrmMain& m = load();
  add(m, Qt::green);
  const QString tmp = gRepCapt + "/" + gTabNomCapt[1];
  ASSERT_TRUE(QDir(gRepSauve).removeRecursively());
  {
    testsupport::ReadOnlyFolder ro(gDossAppli);
    testenv::dialogs().expectMsgBox(gTxtLng[125], vb::vbNo);
    testenv::dialogs().expectMsgBox(gLng115, vb::vbYes);
    testenv::dialogs().expectMsgBox(gLng117, vb::vbOK);
    m.SavOptions();
    testenv::dialogs().verify();
  }
  EXPECT_TRUE(vb::programEnded());
  EXPECT_TRUE(QFile::exists(tmp));
}

// ---------------------------------------------------------------- the capture folder

TEST(QuitFolder, OnlyOurOwnFilesGoAndNothingOutsideTheFolder) {
  const QString home = testenv::home();
  const QString folder = home + "/tempocapt";
  ASSERT_TRUE(QDir().mkpath(folder + "/Captprov_sub"));
  writeFile(home + "/Captprov_outside.bmp", "keep");
  writeFile(folder + "/Captprov_103045001.bmp", "ours");
  writeFile(folder + "/Captprov_103045002.bmp", "ours");
  writeFile(folder + "/photo.jpg", "not ours");
  ASSERT_TRUE(QFile::link(home + "/Captprov_outside.bmp", folder + "/Captprov_link.bmp"));

  // Of these names, only the two Captprov_ bitmaps and the link count toward the result of 3. The
  // empty name, photo.jpg, the names that climb out of the folder, the subfolder and the missing
  // file are all skipped.
  const QStringList names = {"Captprov_103045001.bmp", "Captprov_103045002.bmp", "", "photo.jpg",
                             "../Captprov_outside.bmp", "Captprov_/../../Captprov_outside.bmp",
                             "Captprov_sub", "Captprov_link.bmp", "Captprov_missing.bmp"};
  EXPECT_EQ(mainwin::SupprimerBitmapsTemp(folder, names), 3);
  EXPECT_EQ(files(folder), QStringList{"photo.jpg"});
  EXPECT_TRUE(QFile::exists(home + "/Captprov_outside.bmp"));  // the link went, not its target
  EXPECT_TRUE(QFileInfo(folder + "/Captprov_sub").isDir());

  // The folder is removed only when it is empty; the result tells whether it went.
  EXPECT_FALSE(mainwin::SupprimerDossierCaptVide(folder));  // other things remain
  EXPECT_TRUE(QFile::exists(folder + "/photo.jpg"));
  ASSERT_TRUE(QFile::remove(folder + "/photo.jpg"));
  ASSERT_TRUE(QDir().rmdir(folder + "/Captprov_sub"));
  EXPECT_TRUE(mainwin::SupprimerDossierCaptVide(folder));
  EXPECT_FALSE(QFileInfo::exists(folder));

  // No folder known: nothing is touched, wherever the process runs.
  const QString cwd = QDir::currentPath();
  // The current directory is set to where Captprov_outside.bmp lies, to show that an empty folder
  // name is not read as the current directory.
  ASSERT_TRUE(QDir::setCurrent(home));
  EXPECT_EQ(mainwin::SupprimerBitmapsTemp(QString(), {"Captprov_outside.bmp"}), 0);
  EXPECT_FALSE(mainwin::SupprimerDossierCaptVide(QString()));
  QDir::setCurrent(cwd);
  EXPECT_TRUE(QFile::exists(home + "/Captprov_outside.bmp"));
}

// ---------------------------------------------------------------- the session end

TEST_F(Quit, SessionEndWithNoCapturesEndsAtOnce) {
  // With no captures, a session end shows nothing and calls no wait; the empty capture folder is
  // removed.
  load();
  const QString folder = gRepCapt;
  bool waited = false;
  mainwin::setAttenteFinSession([&](double) { waited = true; });
  vb::EndSession();
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(waited);
  EXPECT_EQ(frmSortie.existing(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(folder));  // it was empty
  EXPECT_TRUE(testenv::dialogs().shown().empty());
}

TEST_F(Quit, SessionEndSavesWithoutAskingShowsTheNoticeAndEnds) {
  // gFormatBmp 0, so the captures saved at the session end are expected as .jpg files.
  FrmMain& m = load();
  gFormatBmp = 0;
  add(m, Qt::red);
  add(m, Qt::blue);
  const QString folder = gRepCapt;
  const QStringList tmp = temps();
  std::vector<double> waits;
  bool noticeShown = false;
  // The hook stands in for the wait at the session end; it records each requested length and
  // checks that the notice window is up with gLng134 before the run is marked ended.
  mainwin::setAttenteFinSession([&](double s) {
    waits.push_back(s);
    FrmSortie* notice = frmSortie.existing();
    noticeShown = notice && notice->Visible() && notice->Label1.Caption() == gLng134;
    EXPECT_FALSE(vb::programEnded());  // the end comes after the wait
    vb::Wait(0.05);
  });
  vb::EndSession();
  EXPECT_TRUE(testenv::dialogs().shown().empty());  // nothing asked
  // A single wait of 3.0 seconds is requested.
  EXPECT_EQ(waits, std::vector<double>{3.0});
  EXPECT_TRUE(noticeShown);
  EXPECT_EQ(frmSortie.existing(), nullptr);
  EXPECT_TRUE(vb::programEnded());
  const QStringList saved = files(gRepSauve);
  ASSERT_EQ(saved.size(), 2);
  for (const QString& f : saved) EXPECT_TRUE(f.endsWith(".jpg")) << f.toStdString();
  // After the save, the temporary bitmaps stay in the capture folder.
  for (const QString& t : tmp) EXPECT_TRUE(QFile::exists(folder + "/" + t)) << t.toStdString();
}

// A failed save at the session end shows gLng117 and then no notice and no wait; the windows are
// unloaded, but the run is not marked ended and the bitmap stays.
TEST_F(Quit, SessionEndWithNothingWrittenShowsNoNoticeAndKeepsTheCaptures) {
  FrmMain& m = load();
  add(m, Qt::red);
  const QString tmp = gRepCapt + "/" + gTabNomCapt[1];
  ASSERT_TRUE(QDir(gRepSauve).removeRecursively());
  bool waited = false;
  mainwin::setAttenteFinSession([&](double) { waited = true; });
  testenv::dialogs().expectMsgBox(gLng117, vb::vbOK);
  vb::EndSession();
  testenv::dialogs().verify();
  EXPECT_FALSE(waited);
  EXPECT_EQ(frmSortie.existing(), nullptr);
  EXPECT_FALSE(vb::programEnded());  // the windows simply close with the session
  EXPECT_EQ(frmMain.existing(), nullptr);
  EXPECT_EQ(flistimages.existing(), nullptr);
  EXPECT_TRUE(QFile::exists(tmp));
}

// ---------------------------------------------------------------- tray

TEST(QuitTray, WhatEachCodeAsksFor) {
  using A = mainwin::ActionTray;
  struct Case {
    int code;
    A action;
  };
  // Only the left double click and the right button down lead to an action; every other code, 518
  // and 0 included, gives Aucune.
  const Case cases[] = {
      {platform::TrayIcon::kMouseMove, A::Aucune},      {platform::TrayIcon::kLeftDown, A::Aucune},
      {platform::TrayIcon::kLeftUp, A::Aucune},         {platform::TrayIcon::kLeftDoubleClick, A::BasculerFenetres},
      {platform::TrayIcon::kRightDown, A::MenuTray},    {platform::TrayIcon::kRightUp, A::Aucune},
      {518, A::Aucune},                                 {platform::TrayIcon::kMiddleDown, A::Aucune},
      {platform::TrayIcon::kMiddleUp, A::Aucune},       {0, A::Aucune},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mainwin::ActionDuCodeTray(c.code), c.action) << c.code;
    // CodeTrayDeX divides X in twips by the twips per pixel, so code * 15 with 15 gives the code
    // back.
    EXPECT_EQ(mainwin::CodeTrayDeX(c.code * 15.0, 15), c.code);
  }
  // 516 * 15 + 7 is 7747, which still gives 516: the extra 7 twips do not reach the next pixel.
  EXPECT_EQ(mainwin::CodeTrayDeX(516 * 15.0 + 7, 15), 516);
  // A zero twips-per-pixel value gives 0.
  EXPECT_EQ(mainwin::CodeTrayDeX(1000, 0), 0);
}

TEST_F(Quit, TrayCodesOnTheWindow) {
  FrmMain& m = load();
  m.Show();
  add(m, Qt::red);
  std::vector<vb::Menu*> popped;
  vb::setPopupMenuHook([&](vb::Menu& menu) { popped.push_back(&menu); });
  // Sends a move with no button and Y 0 whose X, in twips, carries the code, as a tray message
  // reaches the form.
  auto tray = [&](int code) { m.Form_MouseMove(0, 0, float(code * 15), 0); };

  // Single clicks, button ups and the middle button do nothing.
  for (int code : {512, 513, 514, 517, 519, 520}) tray(code);
  EXPECT_TRUE(popped.empty());
  EXPECT_EQ(m.WindowState(), vb::vbNormal);

  tray(platform::TrayIcon::kRightDown);
  ASSERT_EQ(popped.size(), 1u);
  EXPECT_EQ(popped[0], &m.mnucaptu);

  // Double click: a normal window is minimised with the thumbnails, then restored.
  tray(platform::TrayIcon::kLeftDoubleClick);
  EXPECT_EQ(m.WindowState(), vb::vbMinimized);
  EXPECT_EQ(flistimages().WindowState(), vb::vbMinimized);
  tray(platform::TrayIcon::kLeftDoubleClick);
  EXPECT_EQ(m.WindowState(), vb::vbNormal);
  EXPECT_EQ(flistimages().WindowState(), vb::vbNormal);
  EXPECT_TRUE(m.Visible());
  EXPECT_TRUE(flistimages().Visible());

  // A window hidden in the normal state comes back minimised.
  m.setVisible(false);
  flistimages().setVisible(false);
  tray(platform::TrayIcon::kLeftDoubleClick);
  EXPECT_TRUE(m.Visible());
  EXPECT_TRUE(flistimages().Visible());
  EXPECT_EQ(m.WindowState(), vb::vbMinimized);
}

TEST_F(Quit, APointerMoveOverTheWindowIsNoTrayClick) {
  FrmMain& m = load();
  m.Show();
  std::vector<vb::Menu*> popped;
  vb::setPopupMenuHook([&](vb::Menu& menu) { popped.push_back(&menu); });
  m.LabDoubleClick.setVisible(true);
  // The pointer is on the window at pixel column 516.
  m.widget()->setAttribute(Qt::WA_UnderMouse, true);
  m.Form_MouseMove(0, 0, 516 * 15, 0);
  m.Form_MouseMove(0, 0, 515 * 15, 0);
  EXPECT_TRUE(popped.empty());
  EXPECT_EQ(m.WindowState(), vb::vbNormal);
  EXPECT_FALSE(m.LabDoubleClick.Visible());  // the move itself still tidies the toolbar
  m.widget()->setAttribute(Qt::WA_UnderMouse, false);
  m.Form_MouseMove(1, 0, 516 * 15, 0);  // a drag is never a tray message either
  EXPECT_TRUE(popped.empty());
}

}  // namespace
