// Start-up of the main window: run stamps, the run's capture folder, the
// toolbar, texts and menus, the settings file and its failures, placement.
#include "velistrom/core/Ressources.h"
#include "velistrom/mainwin/frmMain.h"

#include "platform/Tray.h"
#include "platform/forms/App.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "tests/velistrom/ShippedTexts.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ReadOnlyFolder.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/mainwin/Fcam.h"
#include "velistrom/mainwin/Flistimages.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/startup/LangLoader.h"
#include "velistrom/startup/Splash.h"
#include "velistrom/startup/frmTip.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Truncates any existing file before writing. A failed open makes the ASSERT return from this
// helper only, so the calling test goes on, with the failure recorded by gtest.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A file that cannot be opened gives an empty list rather than an error. Lines split on CRLF with
// empty pieces dropped, so a file ending in CRLF gives no empty last entry: two 300-character
// lines each followed by CRLF give exactly two entries.
QStringList readLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

using testsupport::ReadOnlyFolder;

// A fresh account with the shipped language files and pictures.
class MainStart : public ::testing::Test {
 protected:
  // Puts back the globals that a window load reads or fills: the "ConstPRJF" texts, an empty
  // capture list, zero picture sizes and empty folders and settings. A test that changed any of
  // them then cannot affect the next.
  void SetUp() override {
    loadLanguage("ConstPRJF");
    capt::resetList();
    gAgrandi = false;
    gHautImg = 0;
    gLargImg = 0;
    gRepCapt.clear();
    gParams.clear();
    gRepSauvLigne.clear();
    gRepSauve.clear();
  }
  // Destroys the windows first, then clears each test hook (resources folder, settings-failure
  // exit, start-step hook) and the default locale. It ends by checking the scripted dialog
  // expectations.
  void TearDown() override {
    destroyAll();
    core::setDossierRessources(QString());
    mainwin::setSortieApresEchecParams(nullptr);
    mainwin::setAvantEtapeDemarragePourTests(nullptr);
    QLocale::setDefault(QLocale::c());
    testenv::dialogs().verify();
  }
  // Each form is destroyed at once, so the next frmMain() call runs the whole load again; loops
  // call this between their cases.
  static void destroyAll() {
    frmMain.destroyNow();
    frmTip.destroyNow();
    fcam.destroyNow();
    flistimages.destroyNow();
  }
  // The ASSERT stops the test when the shipped text set cannot be loaded, since every caption
  // check needs it.
  void loadLanguage(const char* code) {
    ASSERT_TRUE(testsupport::textesLivres(code));
  }
  // Loads the main window, as the banner's closing does.
  FrmMain& load() {
    // The first call loads the window and runs its whole start-up.
    FrmMain& m = frmMain();
    // The start-up timers would otherwise run in any later event processing.
    for (vb::Timer* t : {&m.Timderoul, &m.Timlabdeb, &m.TimCurs, &m.TimerUnload, &m.Timsplash}) t->setEnabled(false);
    return m;
  }
};

// ---------------------------------------------------------------- run stamps

TEST(RunStamp, TimeAndDateTexts) {
  // One input time text and the seven-character stamp expected from it.
  struct Case {
    const char* time;
    const char* heure;
  };
  // The cases fit one rule: drop the colons, keep the first seven characters, and turn spaces or
  // missing characters into 0. So "9:05:07 PM" gives "90507 PM", then "90507 P", then "905070P".
  // The empty text gives "0000000". The hour is not padded: "9:05:07" gives "9050700".
  const Case heures[] = {
      {"10:30:45", "1030450"},     {"09:05:07", "0905070"},     {"9:05:07", "9050700"},
      {"10:30:45 AM", "1030450"},  {"9:05:07 PM", "905070P"},   {"00:00:00", "0000000"},
      {"23:59:59", "2359590"},     {"", "0000000"},
  };
  for (const Case& c : heures) EXPECT_EQ(mainwin::HeureSessDe(c.time), c.heure) << c.time;

  struct DateCase {
    const char* date;
    const char* sess;
  };
  // The date text puts the day first; the stamp is year, month, day, with month and day padded to
  // two digits. So "9/3/2026" gives "20260309".
  const DateCase dates[] = {
      {"09/12/2026", "20261209"}, {"9/12/2026", "20261209"}, {"9/3/2026", "20260309"},
      {"31/01/2027", "20270131"}, {"01/1/2000", "20000101"},
  };
  for (const DateCase& c : dates) EXPECT_EQ(mainwin::DateSessDe(c.date), c.sess) << c.date;
}

// The clock is replaced and the default locale changes per case. The stamps must still be ASCII
// digits built from the clock's fields, e.g. 23:59:58 on 31 December 2026 gives "2359580" and
// "20261231".
TEST_F(MainStart, RunStampsComeFromTheClockWhateverTheLocale) {
  struct Case {
    QDateTime when;
    const char* locale;
    const char* heure;
    const char* date;
  };
  const Case cases[] = {
      {QDateTime(QDate(2026, 3, 9), QTime(9, 5, 7)), "de_DE", "0905070", "20260309"},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), "en_US", "2359580", "20261231"},
      {QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "ar_EG", "0000000", "20270101"},
  };
  for (const Case& c : cases) {
    // QLocale::setDefault changes how Qt formats times and dates by default, which is the
    // influence the stamps must resist.
    QLocale::setDefault(QLocale(c.locale));
    // The lambda holds the case's time by value, so each load reads that fixed moment.
    vb::setWallClock([w = c.when] { return w; });
    FrmMain& m = load();
    EXPECT_EQ(m.HeureSess, c.heure) << c.locale;
    EXPECT_EQ(m.DateSess, c.date) << c.locale;
    // The folder name is plain ASCII digits too.
    EXPECT_TRUE(QRegularExpression("/tempocapt(\\d{3})*$").match(gRepCapt).hasMatch()) << gRepCapt.toStdString();
    // The window must be destroyed so the next case's load takes the stamps again.
    destroyAll();
  }
}

// ---------------------------------------------------------------- capture folder

TEST(CaptureFolder, SuffixesAccumulateWhileTheNameIsTaken) {
  QTemporaryDir dir;
  const QString base = dir.path() + "/tempocapt";
  // Builds a random source that replays the given values in order and wraps round with the modulo,
  // so a one-value list gives that value forever.
  auto sequence = [](std::vector<double> v) {
    return [v, i = size_t(0)]() mutable { return v[i++ % v.size()]; };
  };
  // Nothing there: the plain name.
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.5})), base);
  ASSERT_TRUE(QDir().mkpath(base));
  // The base folder exists, so a suffix is drawn: floor(0.4175 * 999) = 417 gives "417". That name
  // is free, so the second value is never used.
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.4175, 0.0325})), base + "417");
  // A leftover file (not a folder) with the first candidate's name counts too.
  writeFile(base + "417", "x");
  // "tempocapt417" is now taken by a file, so another draw is appended to it: floor(0.0325 * 999)
  // = 32 gives "032". Suffixes build up rather than replace one another.
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.4175, 0.0325})), base + "417032");
  // The extremes of the random numbers: 000 and 998.
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.0})), base + "000");
  // floor(0.99999 * 999) = 998, so a suffix never reaches 999.
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.99999})), base + "998");
  // A dangling link is taken as well: nothing could be made under its name.
  ASSERT_TRUE(QFile::link(dir.path() + "/nowhere", base + "555"));
  // floor(0.5556 * 999) = 555 hits the dangling link, then floor(0.1 * 999) = 99 is padded to
  // "099".
  EXPECT_EQ(mainwin::DossierCaptLibre(base, sequence({0.5556, 0.1})), base + "555099");
}

TEST(CaptureFolder, SeededRandomNumbersGiveRepeatableNames) {
  QTemporaryDir dir;
  const QString base = dir.path() + "/tempocapt";
  // Seeding the same way twice makes the second run draw the same numbers as the first.
  auto seed = [] {
    vb::Rnd(-1);
    vb::Randomize(4242);
  };
  seed();
  QStringList digits;
  // Predicts the first three suffixes with the same formula that the expected names above follow:
  // floor(r * 999), padded to three digits.
  for (int i = 0; i < 3; ++i) digits << QString::number(int(std::floor(vb::Rnd() * 999))).rightJustified(3, u'0');
  ASSERT_TRUE(QDir().mkpath(base));
  // Only the first candidate is taken, so the expected name is the base plus the first two draws.
  ASSERT_TRUE(QDir().mkpath(base + digits[0]));
  seed();
  EXPECT_EQ(mainwin::DossierCaptLibre(base, [] { return double(vb::Rnd()); }), base + digits[0] + digits[1]);
}

// A leftover "tempocapt" holding a file forces one or more three-digit groups onto the run's
// folder. The new folder must exist and be empty, and the old file must be untouched.
TEST_F(MainStart, LeftoverFolderIsLeftAloneAndTheRunGetsAFreshEmptyOne) {
  const QString old = gDossAppli + "/tempocapt";
  ASSERT_TRUE(QDir().mkpath(old));
  writeFile(old + "/Captprov_123456701.bmp", "old");
  load();
  EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(old) + "(\\d{3})+$").match(gRepCapt).hasMatch())
      << gRepCapt.toStdString();
  EXPECT_TRUE(QFileInfo(gRepCapt).isDir());
  EXPECT_TRUE(QDir(gRepCapt).isEmpty());
  EXPECT_TRUE(QFile::exists(old + "/Captprov_123456701.bmp"));
}

// ---------------------------------------------------------------- toolbar

TEST_F(MainStart, ToolbarGeometryPicturesAndTooltips) {
  // The save folder comes from line 2 of the settings file.
  const QString save = testenv::home() + "/My captures";
  ASSERT_TRUE(QDir().mkpath(save));
  // The first line adds up to 300 characters: 92 + 45 + 143 + 20. The second holds the save folder
  // padded to 300, matching the width of a fresh settings file.
  writeFile(gDossAppli + "/params.txt",
            (QString(92, u'X') + "04200260ZMEFY00007Capt111001010000    mspaint" + QString(143, u' ') +
             "c:\\tempocapt<=======\r\n" + save.leftJustified(300, u' ') + "\r\n")
                .toUtf8());
  FrmMain& m = load();

  // 101 buttons, indexed 0 to 100.
  ASSERT_EQ(m.bouton.Count(), 101);
  const int w0 = m.bouton[0].Width();
  for (int i = 1; i <= 100; ++i) {
    SCOPED_TRACE(i);
    const vb::PictureBox& prev = m.bouton[i - 1];
    const vb::PictureBox& b = m.bouton[i];
    // Buttons 1 to 19 sit 50 to the right of the one before, button 20 sits 40 to the right, and
    // buttons 21 to 100 overlap the one before by 5.
    const int gap = i < 20 ? 50 : i == 20 ? 40 : -5;
    EXPECT_EQ(b.Left(), prev.Left() + prev.Width() + gap);
    EXPECT_EQ(b.Top(), m.bouton[0].Top());
    EXPECT_EQ(b.Width(), w0);
    EXPECT_TRUE(b.Visible());
  }

  // Forty pictures, keyed, in order; button i shows picture i + 1.
  ASSERT_EQ(m.ImageList1.Count(), 40);
  // ListImages is 1-based: index 1 is the first picture and 40 the last; a lookup by key returns
  // the same 1-based index.
  EXPECT_EQ(m.ImageList1.ListImages(1).Key, "Clicher");
  EXPECT_EQ(m.ImageList1.ListImages(19).Key, "A propos");
  EXPECT_EQ(m.ImageList1.ListImages(21).Key, "Clicher2");
  EXPECT_EQ(m.ImageList1.ListImages(40).Key, "Quitter2");
  EXPECT_EQ(m.ImageList1.ListImages("Supprimertout").Index, 10);
  // Both sides are converted to RGB32 so only the pixels are compared, not the stored format.
  EXPECT_EQ(m.ImageList1.ListImages(1).Picture.convertToFormat(QImage::Format_RGB32),
            QImage(testenv::binDir() + "/camera.bmp").convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(m.ImageList1.ListImages(40).Picture.convertToFormat(QImage::Format_RGB32),
            QImage(testenv::binDir() + "/closecx.bmp").convertToFormat(QImage::Format_RGB32));
  // Button i shows exactly picture i + 1, so the image itself is compared here without conversion.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(m.bouton[i].Picture(), m.ImageList1.ListImages(i + 1).Picture) << i;
  // The buttons past 19 show the plain tile; only the first and last of them, 20 and 100, are
  // checked.
  const QImage tile = QImage(testenv::binDir() + "/toutbleu.bmp").convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(m.bouton[20].Picture().convertToFormat(QImage::Format_RGB32), tile);
  EXPECT_EQ(m.bouton[100].Picture().convertToFormat(QImage::Format_RGB32), tile);

  struct Tip {
    int button;
    QString text;
  };
  const Tip tips[] = {
      {0, gTxtLng[39]},  {1, gTxtLng[40]},  {10, gTxtLng[49]},
      {11, gTxtLng[50] + " --->    " + save},
      {18, gTxtLng[57]}, {19, gTxtLng[263]}, {20, QString()}, {100, QString()},
  };
  for (const Tip& t : tips) EXPECT_EQ(m.bouton[t.button].ToolTipText(), t.text) << t.button;
  // Each of the first 20 buttons must have a tip that is more than blanks.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(m.bouton[i].ToolTipText().trimmed().isEmpty()) << i;
}

TEST_F(MainStart, MissingToolbarPictureIsNamedAndTheToolbarKeepsItsShape) {
  QTemporaryDir res;
  // Copies every picture except savex.bmp, so exactly one toolbar file is missing from the
  // resources folder.
  for (const QString& f : QDir(testenv::binDir()).entryList({"*.bmp", "*.png"})) {
    if (f != "savex.bmp") {
      ASSERT_TRUE(QFile::copy(testenv::binDir() + "/" + f, res.path() + "/" + f));
    }
  }
  core::setDossierRessources(res.path());
  // The missing file must be named in a message answered with OK.
  testenv::dialogs().expectMsgBox("savex.bmp", vb::vbOK);
  FrmMain& m = load();
  EXPECT_EQ(m.bouton.Count(), 101);
  // Button 10 still gets a picture, and the strip keeps its 101 buttons.
  EXPECT_FALSE(m.bouton[10].Picture().isNull());
  // The later start step that sets the hint timer's interval to 1 still ran after the missing
  // picture.
  EXPECT_TRUE(m.Timlabdeb.Interval() == 1);
}

// ---------------------------------------------------------------- texts and menus

std::vector<vb::Menu*> allMenus(FrmMain& m) {
  std::vector<vb::Menu*> out;
  std::function<void(vb::Menu&)> walk = [&](vb::Menu& menu) {
    out.push_back(&menu);
    for (vb::Menu* e : menu.entries()) walk(*e);
  };
  for (vb::Menu* top : {&m.mnufichier, &m.mnuedition, &m.mnuoutils, &m.mnuzoom, &m.mnucourriel, &m.mnuHelp,
                        &m.mnucaptu, &m.Mnuflott, &m.MnuRaff, &m.Mnured2})
    walk(*top);
  return out;
}

// Runs each test once per language code given in the instantiation below.
class MainTexts : public MainStart, public ::testing::WithParamInterface<const char*> {};

TEST_P(MainTexts, CaptionLabelsAndEveryMenuCaptionFromTheLanguage) {
  loadLanguage(GetParam());
  FrmMain& m = load();
  EXPECT_EQ(m.Caption(), "Velistrom - " + gTxtLng[210]);
  EXPECT_EQ(m.labdeb.Caption(), gTxtLng[1]);
  EXPECT_EQ(m.LabDoubleClick.Caption(), gTxtLng[239]);
  EXPECT_EQ(m.Picture1.ToolTipText(), gTxtLng[0]);
  EXPECT_EQ(m.Labdeja.Caption(), gTxtLng[172]);
  EXPECT_EQ(m.Labdeja2.Caption(), gTxtLng[172]);

  const std::vector<vb::Menu*> menus = allMenus(m);
  // The ten trees hold 52 menus in all, and each must get a caption that is more than blanks.
  EXPECT_EQ(menus.size(), 52u);
  for (vb::Menu* menu : menus) EXPECT_FALSE(menu->Caption().trimmed().isEmpty()) << menu->Name().toStdString();

  struct Expect {
    vb::Menu* menu;
    QString caption;
  };
  // Most captions come from the language texts. The zoom entries and the open-folder entry are
  // fixed texts, the same in both languages, and the tutorial entry joins texts 187 and 201.
  const Expect expected[] = {
      {&m.mnufichier, gTxtLng[2]},      {&m.Mnuquitter, gTxtLng[6]},    {&m.MnuEditPaint, gTxtLng[32]},
      {&m.mnuFabGif, gTxtLng[256]},     {&m.MnuChgLang, gTxtLng[214]},  {&m.Tutosite, gTxtLng[187] + gTxtLng[201]},
      {&m.Mnuquitt, gTxtQuitter},       {&m.mnuveille, gTxtLng[105]},   {&m.MnuFdelcap, gTxtLng[12]},
      {&m.Mnured2, gTxtLng[196]},       {&m.mnuzoom, "&Zoom +/-"},      {&m.mnuzoomX[3], "-> 100%"},
      {&m.MnuOuvDos, "Ouvrir dossier "},
  };
  for (const Expect& e : expected) EXPECT_EQ(e.menu->Caption(), e.caption) << e.menu->Name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MainTexts, ::testing::Values("ConstPRJF", "ConstPRJA"));

// After start-up the six menu-bar menus are shown and the four popup holders are hidden.
TEST_F(MainStart, MenuStateAfterStartUp) {
  FrmMain& m = load();
  for (vb::Menu* v : {&m.mnufichier, &m.mnuedition, &m.mnuoutils, &m.mnuHelp, &m.mnuzoom, &m.mnucourriel})
    EXPECT_TRUE(v->Visible()) << v->Name().toStdString();
  for (vb::Menu* h : {&m.mnucaptu, &m.Mnuflott, &m.MnuRaff, &m.Mnured2})
    EXPECT_FALSE(h->Visible()) << h->Name().toStdString();
  for (vb::Menu* menu : allMenus(m)) {
    // (A hidden holder reports Enabled False through Qt, whatever was set.)
    if (menu->Visible()) {
      EXPECT_TRUE(menu->Enabled()) << menu->Name().toStdString();
    }
    // Exactly one menu is checked after start, the 100% zoom entry.
    EXPECT_EQ(menu->Checked(), menu == &m.mnuzoomX[3]) << menu->Name().toStdString();
  }
}

// The opening handlers recompute the entries each time they run. With no capture the save, print,
// edit and delete entries are disabled, with one capture they are enabled, and Mnuquitter and
// mnuttscreen stay enabled either way.
TEST_F(MainStart, OpeningHandlersFollowTheCaptureCount) {
  FrmMain& m = load();
  for (int count : {0, 1}) {
    gNbCapt = count;
    m.mnufichier_Click();
    m.mnuedition_Click();
    for (vb::Menu* e : {&m.Mnuenregistrer, &m.Mnuenregistrertout, &m.Mnuimprimer, &m.mnuretour, &m.mnucopier,
                        &m.mnurafraichir, &m.Mnudelcap, &m.Mnudeltout, &m.MnuEditPaint})
      EXPECT_EQ(e->Enabled(), count != 0) << e->Name().toStdString() << " count " << count;
    EXPECT_TRUE(m.Mnuquitter.Enabled());
    EXPECT_TRUE(m.mnuttscreen.Enabled());
  }
  // Puts the count back so the popup test below starts from no capture.
  gNbCapt = 0;
  // The open-folder entry needs a saved file's path in the caption.
  m.Mnuflott_Click();
  EXPECT_FALSE(m.MnuOuvDos.Enabled());
  m.setCaption(m.Caption() + " " + testenv::home() + "/Capt_1.jpg");
  m.Mnuflott_Click();
  EXPECT_FALSE(m.MnuOuvDos.Enabled()) << "a path without the saved-file separator is not one";
  // A caption of the form "... > path" is what the entry accepts as a saved file's path.
  m.setCaption("Capture 1/1 > " + testenv::home() + "/Capt_1.jpg");
  m.Mnuflott_Click();
  EXPECT_TRUE(m.MnuOuvDos.Enabled());
}

// Each click toggles the check, and button 14's border follows it: 1 when checked, 0 when not.
TEST_F(MainStart, SwitchesOfTheToolsMenu) {
  FrmMain& m = load();
  m.Mnumulti_Click();
  EXPECT_TRUE(m.Mnumulti.Checked());
  EXPECT_EQ(m.bouton[14].BorderStyle(), 1);
  m.Mnumulti_Click();
  EXPECT_FALSE(m.Mnumulti.Checked());
  EXPECT_EQ(m.bouton[14].BorderStyle(), 0);

  // Switching automatic saving on says so once; switching it off is silent.
  testenv::dialogs().expectMsgBox(gTxtLng[135], vb::vbOK);
  m.MnuEnAuto_Click();
  EXPECT_TRUE(m.MnuEnAuto.Checked());
  m.MnuEnAuto_Click();
  EXPECT_FALSE(m.MnuEnAuto.Checked());
  testenv::dialogs().verify();

  // The language is asked again at the next start; the entry works once.
  const QString spoken = gDossAppli + "/spoken.txt";
  ASSERT_TRUE(QFile::exists(spoken));
  m.MnuChgLang_Click();
  EXPECT_FALSE(QFile::exists(spoken));
  EXPECT_TRUE(m.MnuChgLang.Checked());
  EXPECT_FALSE(m.MnuChgLang.Enabled());
  // The second click finds no file and must show no message.
  m.MnuChgLang_Click();  // already gone: nothing to report
}

// All four combinations of shown and hidden. Each window flips its own visibility whatever the
// other's state, and the entry's caption never changes.
TEST_F(MainStart, StandbyInvertsEachWindowOnItsOwn) {
  FrmMain& m = load();
  for (bool mainShown : {true, false})
    for (bool listShown : {true, false}) {
      SCOPED_TRACE(std::to_string(mainShown) + std::to_string(listShown));
      m.setVisible(mainShown);
      flistimages().setVisible(listShown);
      // trigger() fires the menu action as a click would.
      m.mnuveille.trigger();
      EXPECT_EQ(m.Visible(), !mainShown);
      EXPECT_EQ(flistimages().Visible(), !listShown);
      EXPECT_EQ(m.mnuveille.Caption(), gTxtLng[105]);
    }
}

// The button's border is cleared first, so its change to 1 can only come from minimising the
// thumbnail window.
TEST_F(MainStart, ThumbnailWindowMinimisedByOtherMeansPressesItsButton) {
  FrmMain& m = load();
  flistimages().Show();
  m.bouton[16].setBorderStyle(0);
  flistimages().setWindowState(vb::vbMinimized);
  EXPECT_EQ(m.bouton[16].BorderStyle(), 1);
}

// ---------------------------------------------------------------- settings

TEST_F(MainStart, FreshAccountGetsItsSettingsFileAndStartsFully) {
  // The data folder is removed too, so the load must create the folder and a fresh settings file.
  gDossAppli.clear();  // as when the banner could not settle it
  QDir(testenv::dataHome() + "/Velistrom").removeRecursively();
  tips::EcrireAfficherAuDemarrage(true);
  FrmMain& m = frmMain();
  const QString params = testenv::dataHome() + "/Velistrom/params.txt";
  const QStringList lines = readLines(params);
  // A fresh settings file has two lines, each 300 characters wide.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].size(), 300);
  EXPECT_EQ(lines[1].size(), 300);
  // The periodic timer gets 10000 by default but stays off.
  EXPECT_EQ(m.TimPeriod.Interval(), 10000);
  EXPECT_FALSE(m.TimPeriod.Enabled());
  EXPECT_TRUE(m.isLoaded());
  EXPECT_TRUE(m.Timlabdeb.Enabled());  // the hint, and with it the hotkey poll, starts
  EXPECT_FALSE(m.Picture2.Visible()) << "an empty view: nothing covers the hint";
  // Two panels: "share", enabled once there is a capture, then "mosaiq".
  ASSERT_EQ(m.StatusBar1.PanelCount(), 2);
  EXPECT_EQ(m.StatusBar1.Panels(1).Key(), "share");
  EXPECT_EQ(m.StatusBar1.Panels(1).Text(), "< Click (Partager/Share)");
  EXPECT_FALSE(m.StatusBar1.Panels(1).Enabled());
  EXPECT_EQ(m.StatusBar1.Panels(2).Key(), "mosaiq");
  EXPECT_TRUE(QFileInfo(gRepCapt).isDir());
  EXPECT_EQ(gNbCapt, 0);
  EXPECT_TRUE(m.PremDialogue);
  // Loading alone leaves the window hidden, and the camera form is loaded but hidden too.
  EXPECT_FALSE(m.Visible());  // shown by the banner's closing
  EXPECT_TRUE(fcam.isLoaded());
  EXPECT_FALSE(fcam.existing()->Visible());
  // Without a tray host (offscreen) the run goes on without an icon.
  EXPECT_EQ(m.trayIcon(), nullptr);
  // With showing at start switched on, the tips window is shown but not modal.
  ASSERT_NE(frmTip.existing(), nullptr);
  EXPECT_TRUE(frmTip.existing()->Visible());
  EXPECT_FALSE(frmTip.existing()->isShownModal());
  // A light tint: red 245, green and blue each 245 to 255.
  const vb::Color tint = m.BackColor();
  // The colour's lowest byte must be exactly 245; each of the next two must lie between 245 and
  // 255.
  EXPECT_EQ(tint & 0xFF, 245);
  for (int shift : {8, 16}) {
    EXPECT_GE((tint >> shift) & 0xFF, 245) << shift;
    EXPECT_LE((tint >> shift) & 0xFF, 255) << shift;
  }
}

// A start-up step that fails late in the start is told, and every step after
// it still runs: the hint (and the hotkey poll), the caption, the tips.
TEST_F(MainStart, ALateStartUpStepThatFailsIsToldAndTheNextOnesStillRun) {
  tips::EcrireAfficherAuDemarrage(true);
  // The hook runs before each numbered step and throws at step 16 or step 21.
  for (const int echoue : {16, 21}) {
    SCOPED_TRACE(echoue);
    std::vector<int> vues;
    mainwin::setAvantEtapeDemarragePourTests([&](int n) {
      vues.push_back(n);
      if (n == echoue) throw vb::Error(vb::vbErrInvalidProperty);
    });
    // The message starts with the error number and a space, is answered with OK, and must use the
    // critical icon.
    testenv::dialogs().expectMsgBox(QString::number(vb::vbErrInvalidProperty) + " ", vb::vbOK);
    FrmMain& m = frmMain();
    mainwin::setAvantEtapeDemarragePourTests(nullptr);
    testenv::dialogs().verify();
    EXPECT_EQ(testenv::dialogs().shown().back().icon, "critical");
    // The hook saw every step from 16 to 25 with none skipped, so a failure does not stop the
    // later steps.
    EXPECT_EQ(vues, (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
    EXPECT_TRUE(m.Timlabdeb.Enabled());
    // The caption is normal when step 16 fails but not when step 21 fails, so only step 21's own
    // work is lost.
    EXPECT_EQ(m.Caption() == "Velistrom - " + gTxtLng[210], echoue != 21) << "only the failed step is undone";
    EXPECT_EQ(m.Labdeja.Caption(), gTxtLng[172]);
    EXPECT_TRUE(fcam.isLoaded());
    ASSERT_NE(frmTip.existing(), nullptr);
    EXPECT_TRUE(frmTip.existing()->Visible());
    destroyAll();
  }
}

TEST_F(MainStart, PeriodicIntervalIsTakenFromTheSettings) {
  // Built the same way as the toolbar test's settings, 300 characters per line, with a blank
  // second line; the interval must follow the first line's content.
  writeFile(gDossAppli + "/params.txt",
            (QString(92, u'X') + "04200260ZMEFY00007Capt111001005000    mspaint" + QString(143, u' ') +
             "c:\\tempocapt<=======\r\n" + QString(300, u' ') + "\r\n")
                .toUtf8());
  EXPECT_EQ(load().TimPeriod.Interval(), 5000);
}

// A one-line settings file is damaged. Answering No to text 125 ends the program with no window
// and no capture folder made.
TEST_F(MainStart, DamagedSettingsAtStartEndTheStartWithoutAWindow) {
  writeFile(gDossAppli + "/params.txt", "only one line\r\n");
  testenv::dialogs().expectMsgBox(gTxtLng[125], vb::vbNo);
  frmMain();
  testenv::dialogs().verify();
  EXPECT_TRUE(vb::programEnded());
  EXPECT_FALSE(frmMain.isLoaded());
  EXPECT_FALSE(QFileInfo(gDossAppli + "/tempocapt").exists());
  // No answers the question: the file stays as it was.
  QFile f(gDossAppli + "/params.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "only one line\r\n");
  // No form instance is left behind after the failed start.
  EXPECT_EQ(frmMain.existing(), nullptr);
}

TEST_F(MainStart, CaptureFolderThatCannotBeMadeIsReportedAndEndsTheStart) {
  // The settings are there and readable; only the capture folder cannot be made.
  load();
  destroyAll();
  {
    // The read-only state lasts for the braces only; the checks after them run with the folder
    // writable again.
    ReadOnlyFolder ro(gDossAppli);
    testenv::dialogs().expectMsgBox("tempocapt", vb::vbOK);
    frmMain();
    testenv::dialogs().verify();
  }
  EXPECT_TRUE(vb::programEnded());
  EXPECT_EQ(frmMain.existing(), nullptr);
}

TEST_F(MainStart, SettingsWriteFailureWhileRunningGoesThroughTheQuitPath) {
  FrmMain& m = load();
  int quits = 0;
  // Replaces the quit action with a counter, so the failure path can be counted without ending the
  // test run.
  mainwin::setSortieApresEchecParams([&] { ++quits; });
  // Keeps the file's bytes before the failed saves, or empty bytes if it cannot be read.
  const QByteArray before = [&] {
    QFile f(gDossAppli + "/params.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  {
    ReadOnlyFolder ro(gDossAppli);
    // No leads straight to the quit path. Yes asks for a reset, whose write also fails and is
    // reported with the file's path. In neither case may the last message be the confirmation text
    // 126.
    for (int answer : {int(vb::vbNo), int(vb::vbYes)}) {
      testenv::dialogs().expectMsgBox(gTxtLng[125], answer);
      // The reset asked for cannot be written either: said, not confirmed.
      if (answer == vb::vbYes) testenv::dialogs().expectMsgBox(gDossAppli + "/params.txt", vb::vbOK);
      m.SavOptions();
      testenv::dialogs().verify();
      EXPECT_NE(testenv::dialogs().shown().back().text, gTxtLng[126]);
    }
    // Both answers reached the quit path once each.
    EXPECT_EQ(quits, 2);
    EXPECT_FALSE(vb::programEnded());  // the quit path decides, not a silent end

    // Inside the quit path itself the failure is reported and quitprog goes on.
    m.EnQuitprog = true;
    testenv::dialogs().expectMsgBox(gTxtLng[125], vb::vbNo);
    m.SavOptions();
    testenv::dialogs().verify();
    EXPECT_EQ(quits, 2);
    m.EnQuitprog = false;
  }
  // Nothing written while the folder was read-only reached the file.
  QFile f(gDossAppli + "/params.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  // Writable again: saved, nothing asked, no quit.
  m.SavOptions();
  EXPECT_EQ(quits, 2);
}

// ---------------------------------------------------------------- placement

TEST_F(MainStart, WindowIsSizedAroundThePictureAndFlushRight) {
  FrmMain& m = load();
  // The minimum width is 24 button widths.
  const int strip = 24 * m.bouton[0].Width();
  // Step 18 of the start: a 200-twip picture, never narrower than the strip.
  EXPECT_EQ(m.Height(), 2000);
  EXPECT_EQ(m.Width(), strip);
  EXPECT_EQ(m.Left(), vb::Screen.Width() - m.Width());
  EXPECT_EQ(m.Top(), 500);

  struct Case {
    int viewWidth;
    double pictureHeight;
    int width;
  };
  // A view up to the strip's width gives the strip's width. One 15 wider gives the view plus 180:
  // strip + 15 + 180. The height is always the picture height plus 1800.
  const Case cases[] = {{strip - 15, 3000, strip}, {strip, 3000, strip}, {strip + 15, 4500, strip + 15 + 180}};
  for (const Case& c : cases) {
    m.Picture2.setWidth(c.viewWidth);
    gHautImg = c.pictureHeight;
    m.PosDimRedMain();
    EXPECT_EQ(m.Width(), c.width) << c.viewWidth;
    EXPECT_EQ(m.Height(), int(c.pictureHeight) + 1800) << c.viewWidth;
    EXPECT_EQ(m.Left(), vb::Screen.Width() - m.Width()) << c.viewWidth;
  }

  // In the toolbar-only layout only the sizes to restore change.
  const QRect before(m.Left(), m.Top(), m.Width(), m.Height());
  // In the toolbar-only layout the window keeps its place and size; only the sizes to restore are
  // computed.
  gAgrandi = true;
  m.Picture2.setWidth(strip + 300);
  gHautImg = 999.6;
  m.PosDimRedMain();
  EXPECT_EQ(QRect(m.Left(), m.Top(), m.Width(), m.Height()), before);
  // 999.6 + 1800 = 2799.6 is rounded to 2800, not cut down to 2799.
  EXPECT_EQ(gHautRed, 2800);
  // strip + 300 + 180 = strip + 480, the same 180 margin as above.
  EXPECT_EQ(gLargRed, strip + 480);
}

}  // namespace
