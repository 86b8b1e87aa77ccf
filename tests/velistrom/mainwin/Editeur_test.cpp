// The Edit command and its watch, the hand-over of the current capture to the
// companions and the puzzles, and the folder browse, against stub programs
// that record what they were started with.
#include "platform/forms/Runtime.h"
#include "tests/platform/forms/TestForms.h"  // readable QString values in failures
#include "tests/support/Wait.h"
#include "tests/velistrom/mainwin/CaptureFixture.h"
#include "velistrom/mainwin/Compagnons.h"

#include <QFileInfo>
#include <QThread>

namespace {

const QDateTime kQuand(QDate(2026, 12, 11), QTime(3, 20, 45));

void ecrire(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

void script(const QString& path, const QString& body) {
  ecrire(path, ("#!/bin/sh\n" + body).toUtf8());
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A stub that writes its arguments, one a line, to its own path + ".args".
void enregistreur(const QString& path) {
  script(path,
         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n/bin/mv \"$0.tmp\" \"$0.args\"\n");
}

// The arguments a stub recorded, once it has (within 5 s).
std::optional<QStringList> arguments(const QString& stub) {
  if (!testsupport::waitFor([&] { return QFile::exists(stub + ".args"); }, 5000)) return std::nullopt;
  QFile f(stub + ".args");
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class Remise : public captfix::CaptureList {
 protected:
  void SetUp() override {
    CaptureList::SetUp();
    vb::setWallClock([] { return kQuand; });
    programmes = testenv::home() + "/program folder";
    ASSERT_TRUE(QDir().mkpath(programmes));
    mainwin::setDossierProgrammes(programmes);
    gPrefixe = "Capt";
    gQualJpg = 70;
    gCodeLng = "ConstPRJF";
    gTxtErrLance = "Cannot hand the picture over";
    gLng118 = "The chosen editor did not start";
    gLng160 = "Choose a capture first";
    gLng163 = "Capture file";
    gLng173 = "Being edited in ";
    gLng175 = "BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|PNG (*.png)|*.png";
    gLng190 = "Cannot read the picture";
    gTxtCapture = "Capture";
    cheminAvant = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", cheminAvant);
    if (m().ProcEditeur) m().ProcEditeur->terminate();
    if (m().ProcLance) m().ProcLance->terminate();
    mainwin::setDossierProgrammes(QString());
    vb::setWallClock(nullptr);
    vb::setSteppedClock(QDateTime());
    CaptureList::TearDown();
  }

  // The JPEG a companion received: the capture's picture at its size.
  void attendJpegDe(const QString& jpeg, QSize taille) {
    EXPECT_TRUE(jpeg.endsWith(".jpg")) << jpeg.toStdString();
    EXPECT_EQ(QFileInfo(jpeg).absolutePath(), gRepCapt);
    EXPECT_EQ(QImage(jpeg).size(), taille) << jpeg.toStdString();
  }

  QString programmes;
  QByteArray cheminAvant;
};

// ---------------------------------------------------------------- companions

TEST_F(Remise, EachProgramGetsAFreshJpegOfTheCurrentCapture) {
  // A capture folder with blanks and quotes: the path must arrive whole.
  gRepCapt = testenv::home() + "/it's a \"capture\" folder";
  ASSERT_TRUE(QDir().mkpath(gRepCapt));
  add(Qt::red, 40, 30);
  add(Qt::blue, 24, 18);
  gNumCapt = 1;
  for (const char* p : {"Postelle", "Spreadwell", "Mosaiq", "Mosaiquor"}) enregistreur(programmes + "/" + p);
  vb::Panel& share = m().StatusBar1.Panels("share");
  vb::Panel& mosaiq = m().StatusBar1.Panels("mosaiq");
  vb::Panel& autre = m().StatusBar1.AddPanel("autre", "another panel");

  struct Case {
    const char* nom;
    std::function<void()> clic;
    const char* programme;
    const char* code;
    const char* suffixe;
    bool suiviPourQuitter;  // ProcLance, ended by the quit
  };
  const Case cases[] = {
      {"forum menu", [&] { m().mnuimgforum_Click(); }, "Postelle", "ConstPRJF", "", false},
      {"share panel", [&] { m().StatusBar1_PanelClick(share); }, "Spreadwell", "ConstPRJF", "", true},
      {"mosaiq panel", [&] { m().StatusBar1_PanelClick(mosaiq); }, "Mosaiq", "ConstPRJF", "*F", true},
      {"mosaiq, English", [&] { m().StatusBar1_PanelClick(mosaiq); }, "Mosaiq", "ConstPRJA", "*A", true},
      {"other panel", [&] { m().StatusBar1_PanelClick(autre); }, "Mosaiquor", "ConstPRJA", "*A", true},
      {"share, unused path", [&] { m().EnvoiPartage(); }, "Spreadwell", "ConstPRJF", "", false},
  };
  QStringList jpegs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    const QString stub = programmes + "/" + c.programme;
    QFile::remove(stub + ".args");
    m().ProcLance.reset();
    gCodeLng = c.code;
    c.clic();
    const auto args = arguments(stub);
    ASSERT_TRUE(args);
    ASSERT_EQ(args->size(), 1);
    EXPECT_EQ(args->front(), m().JpegEnvoi + c.suffixe);
    EXPECT_EQ(m().NomFinal, m().JpegEnvoi);
    EXPECT_EQ(m().CheminCapt, gRepCapt + "/" + gTabNomCapt[1]);
    attendJpegDe(m().JpegEnvoi, QSize(40, 30));
    EXPECT_EQ(bool(m().ProcLance), c.suiviPourQuitter);
    jpegs << m().JpegEnvoi;
  }
  // All in the same second, none replacing another.
  EXPECT_EQ(jpegs.front(), gRepCapt + "/Capt11122026-032045.jpg");
  EXPECT_EQ(QSet<QString>(jpegs.begin(), jpegs.end()).size(), jpegs.size());
  for (const QString& j : jpegs) EXPECT_TRUE(QFile::exists(j)) << j.toStdString();
}

TEST_F(Remise, AProgramThatCannotBeStartedIsReported) {
  add(Qt::red);
  // No programs in the folder.
  testenv::dialogs().expectMsgBox("Cannot hand the picture over", vb::vbOK);
  m().StatusBar1_PanelClick(m().StatusBar1.Panels("share"));
  EXPECT_FALSE(m().ProcLance);
  testenv::dialogs().expectMsgBox("53 File not found", vb::vbOK);
  m().mnuimgforum_Click();
  testenv::dialogs().expectMsgBox("Spreadwell", vb::vbOK);
  m().EnvoiPartage();
  testenv::dialogs().verify();
  EXPECT_EQ(testenv::dialogs().shown()[0].icon, vb::iconName(vb::vbExclamation));
  EXPECT_EQ(testenv::dialogs().shown()[1].icon, vb::iconName(vb::vbCritical));
}

TEST_F(Remise, NoHandOverWithoutACurrentCaptureOrItsJpeg) {
  enregistreur(programmes + "/Spreadwell");
  enregistreur(programmes + "/Postelle");
  add(Qt::red);
  gNumCapt = 0;
  testenv::dialogs().expectMsgBox("Pas d'image / No picture", vb::vbOK);
  m().StatusBar1_PanelClick(m().StatusBar1.Panels("share"));
  testenv::dialogs().expectMsgBox("Pas d'image / No picture", vb::vbOK);
  m().mnuimgforum_Click();

  // The bitmap is gone: the conversion says so, and no program is started
  // on a file that does not exist.
  gNumCapt = 1;
  ASSERT_TRUE(QFile::remove(gRepCapt + "/" + gTabNomCapt[1]));
  testenv::dialogs().expectMsgBox("Cannot read the picture", vb::vbOK);
  m().StatusBar1_PanelClick(m().StatusBar1.Panels("share"));
  testenv::dialogs().expectMsgBox("Cannot read the picture", vb::vbOK);
  m().mnuimgforum_Click();
  testenv::dialogs().verify();
  QThread::msleep(200);
  EXPECT_FALSE(QFile::exists(programmes + "/Spreadwell.args"));
  EXPECT_FALSE(QFile::exists(programmes + "/Postelle.args"));
  EXPECT_FALSE(m().ProcLance);
}

// ---------------------------------------------------------------- the editor

class Edition : public Remise {
 protected:
  void SetUp() override {
    Remise::SetUp();
    vb::setSteppedClock(kQuand);
    go = testenv::home() + "/go";
    nouvelle1 = testenv::home() + "/new1.bmp";
    nouvelle2 = testenv::home() + "/new2.bmp";
    QImage a(50, 20, QImage::Format_RGB32);
    a.fill(Qt::yellow);
    ASSERT_TRUE(a.save(nouvelle1, "BMP"));
    QImage b(64, 12, QImage::Format_RGB32);
    b.fill(Qt::green);
    ASSERT_TRUE(b.save(nouvelle2, "BMP"));
  }
  // An editor that saves a first picture, waits for the go, saves a second
  // and ends at once.
  void editeurStub(const QString& premiere = QString()) {
    const QString stub = testenv::home() + "/editstub";
    const QString avant = premiere.isEmpty() ? QString("/bin/cp '" + nouvelle1 + "' \"$1\"") : premiere;
    script(stub, avant + "\n: > \"$1.saved\"\nwhile [ ! -e '" + go +
                     "' ]; do /bin/sleep 0.05; done\n/bin/cp '" + nouvelle2 + "' \"$1\"\n");
    gEditeur = stub.leftJustified(150, ' ');
  }
  QString bitmap(int i) { return gRepCapt + "/" + gTabNomCapt[i]; }
  void finirEditeur() {
    ecrire(go, "");
    ASSERT_TRUE(m().ProcEditeur);
    ASSERT_TRUE(m().ProcEditeur->waitForFinished(5000));
  }
  QSize vue() { return m().Picture2S.Image().size(); }
  QColor couleurVue() {
    const QImage& img = m().Picture2S.Image();
    return QColor(img.pixel(img.width() / 2, img.height() / 2));
  }

  QString go, nouvelle1, nouvelle2;
};

TEST_F(Edition, TheCaptureFollowsTheEditorsSavesAndTheCaptionComesBack) {
  editeurStub();
  add(Qt::red, 40, 30);
  const QString avant = m().Caption();
  m().MnuEditPaint_Click();
  EXPECT_EQ(m().Caption(), "Being edited in Editstub");
  EXPECT_TRUE(m().TimPaint.Enabled());
  EXPECT_EQ(m().CheminCapt, bitmap(1));

  // A save while the editor runs shows at the next tick.
  ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(bitmap(1) + ".saved"); }, 5000));
  vb::stepClock(5000);
  EXPECT_EQ(vue(), QSize(50, 20));
  EXPECT_EQ(couleurVue(), QColor(Qt::yellow));
  EXPECT_EQ(m().Caption(), "Being edited in Editstub");
  EXPECT_TRUE(m().TimPaint.Enabled());

  // Its last save, just before it ended, still shows; then the watch stops.
  finirEditeur();
  vb::stepClock(5000);
  EXPECT_EQ(vue(), QSize(64, 12));
  EXPECT_EQ(couleurVue(), QColor(Qt::green));
  EXPECT_EQ(gTabLargCapt[1], 64 * 15);
  EXPECT_EQ(gTabHautCapt[1], 12 * 15);
  EXPECT_EQ(thumbColour(1), QColor(Qt::green));
  EXPECT_EQ(m().Caption(), avant);
  EXPECT_FALSE(m().TimPaint.Enabled());
  EXPECT_FALSE(m().ProcEditeur);
}

// Needs the F5 refresh and the capture choice of the keyboard work; enable once merged.
// The copy notice stays while the editor Edit started runs, also when it runs
// in the place of the setting's program (the default setting names none here).
TEST_F(Edition, TheCopyNoticeStaysWhileTheStartedEditorRuns) {
  editeurStub();
  gPasCopiePP = "0";
  add(Qt::red, 40, 30);
  m().MnuEditPaint_Click();
  QString kind = "z";
  m().CopiePP(kind);
  gNomExeEdit = "mspaint";  // no program of that name runs
  m().Timdeja_Timer();
  EXPECT_TRUE(m().Labdeja.Visible() || m().Labdeja2.Visible());
  EXPECT_TRUE(m().Timdeja.Enabled());
  finirEditeur();
  m().Timdeja_Timer();
  EXPECT_FALSE(m().Labdeja.Visible() || m().Labdeja2.Visible());
  EXPECT_FALSE(m().Timdeja.Enabled());
}

TEST_F(Edition, AnotherCaptureChosenKeepsTheEditorAndItsSavesInItsOwnCapture) {
  editeurStub();
  add(Qt::red, 40, 30);
  add(Qt::blue, 24, 18);
  ASSERT_EQ(gNumCapt, 2);
  m().MnuEditPaint_Click();
  ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(bitmap(2) + ".saved"); }, 5000));

  fl().clickimage1(1, false);
  EXPECT_FALSE(m().TimPaint.Enabled());
  ASSERT_TRUE(m().ProcEditeur);
  EXPECT_TRUE(m().ProcEditeur->isRunning());  // the user's editor is never ended for them

  finirEditeur();
  vb::stepClock(10000);
  // The capture on show is untouched by the editor's saves.
  EXPECT_EQ(gNumCapt, 1);
  EXPECT_EQ(vue(), QSize(40, 30));
  EXPECT_EQ(couleurVue(), QColor(Qt::red));
  EXPECT_EQ(gTabLargCapt[1], 40 * 15);
  EXPECT_EQ(thumbColour(1), QColor(Qt::red));
  EXPECT_EQ(QImage(bitmap(2)).size(), QSize(64, 12));

  // Chosen again, the edited capture shows what the editor saved.
  fl().clickimage1(2, false);
  EXPECT_EQ(vue(), QSize(64, 12));
  EXPECT_EQ(couleurVue(), QColor(Qt::green));
}

TEST_F(Edition, ACaptureTakenMeanwhileStopsTheWatchWithoutAReload) {
  editeurStub();
  add(Qt::red, 40, 30);
  m().MnuEditPaint_Click();
  ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(bitmap(1) + ".saved"); }, 5000));
  add(Qt::blue, 24, 18);  // the new capture is the current one now
  vb::stepClock(5000);
  EXPECT_FALSE(m().TimPaint.Enabled());
  // Nothing was reloaded: not the editor's save into the new capture, nor into its own row.
  EXPECT_EQ(gTabLargCapt[2], 24 * 15);
  EXPECT_EQ(thumbColour(2), QColor(Qt::blue));
  EXPECT_EQ(thumbColour(1), QColor(Qt::red));
  EXPECT_TRUE(m().ProcEditeur && m().ProcEditeur->isRunning());
}

TEST_F(Edition, AnUnreadableSaveIsReportedOnce) {
  editeurStub("printf 'not a picture' > \"$1\"");
  add(Qt::red, 40, 30);
  fl().clickimage1(1, false);  // on show before the editor starts
  ASSERT_EQ(vue(), QSize(40, 30));
  m().MnuEditPaint_Click();
  ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(bitmap(1) + ".saved"); }, 5000));
  testenv::dialogs().expectMsgBox("Cannot read the picture", vb::vbOK);
  vb::stepClock(5000);
  testenv::dialogs().verify();
  vb::stepClock(5000);              // strict script: a second box would fail the test
  EXPECT_EQ(vue(), QSize(40, 30));  // the view keeps the last good picture
  finirEditeur();
  vb::stepClock(5000);
  EXPECT_EQ(vue(), QSize(64, 12));
  EXPECT_FALSE(m().TimPaint.Enabled());
}

TEST_F(Edition, WhichEditorStartsAndWhatIsSaidWhenNoneCan) {
  add(Qt::red, 40, 30);
  const QString chemin = testenv::home() + "/path";
  ASSERT_TRUE(QDir().mkpath(chemin));
  struct Case {
    const char* nom;
    QString champ;
    QStringList installes;  // stubs on PATH
    QStringList boites;     // boxes, in order
    QString lance;          // the stub that got the bitmap ("" = none)
    bool suivi;
  };
  const QString blanc(150, ' ');
  const Case cases[] = {
      {"blank: the first paint program", blanc, {"gimp", "kolourpaint"}, {}, "kolourpaint", true},
      {"old default", "mspaint" + QString(143, ' '), {"mtpaint", "gimp"}, {}, "mtpaint", true},
      {"by name on PATH", "gimp" + QString(146, ' '), {"gimp", "pinta"}, {}, "gimp", true},
      {"set but missing", "/no/such/editor", {"pinta"}, {"The chosen editor did not start"}, "pinta", false},
      {"set and none installed",
       "/no/such/editor",
       {},
       {"The chosen editor did not start", "Cannot hand the picture over"},
       "",
       false},
      {"default and none installed", blanc, {}, {"Cannot hand the picture over"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    QDir(chemin).removeRecursively();
    QDir().mkpath(chemin);
    for (const QString& p : c.installes) enregistreur(chemin + "/" + p);
    qputenv("PATH", chemin.toLocal8Bit());
    gEditeur = c.champ;
    m().TimPaint.setEnabled(false);
    m().ProcEditeur.reset();
    m().setCaption("Capture 01/01");
    for (const QString& b : c.boites) testenv::dialogs().expectMsgBox(b, vb::vbOK);
    m().MnuEditPaint_Click();
    testenv::dialogs().verify();
    if (!c.lance.isEmpty()) {
      const auto args = arguments(chemin + "/" + c.lance);
      ASSERT_TRUE(args);
      EXPECT_EQ(*args, QStringList{bitmap(1)});
    }
    EXPECT_EQ(m().TimPaint.Enabled(), c.suivi);
    EXPECT_EQ(m().Caption(),
              c.suivi ? "Being edited in " + compag::NomEditeurAffiche(c.lance) : "Capture 01/01");
  }
}

TEST_F(Edition, NoCurrentCaptureNoEditor) {
  testenv::dialogs().expectMsgBox("Choose a capture first", vb::vbOK);
  m().MnuEditPaint_Click();
  EXPECT_FALSE(m().TimPaint.Enabled());
  EXPECT_EQ(testenv::dialogs().shown()[0].icon, vb::iconName(vb::vbInformation));
}

// ---------------------------------------------------------------- folder browse

TEST_F(Remise, TheFolderBrowseOpensOnTheSavedCapturesFolder) {
  add(Qt::red);
  add(Qt::blue);
  gNumCapt = 2;
  m().PremDialogue = true;
  const QString dossier = testenv::home() + "/Saved";
  m().setCaption("Capture 02/02 > " + dossier + "/Capt_001.jpg");

  testenv::dialogs().expectFileDialog(2, "Capture file", std::nullopt);  // the user only looks, then cancels
  m().MnuOuvDos_Click();
  testenv::dialogs().verify();
  EXPECT_EQ(m().CDlg1.InitDir(), dossier);
  EXPECT_EQ(m().CDlg1.FileName(), "Capture02");
  EXPECT_EQ(m().CDlg1.FilterIndex(), 2);
  EXPECT_EQ(m().CDlg1.Filter(), gLng175);
  EXPECT_FALSE(m().PremDialogue);

  // Later uses propose the last file's name, its number following the capture.
  struct Case {
    const char* nomFinal;
    const char* propose;
  };
  for (const Case c : {Case{"/s/Capt_001.jpg", "/s/Capt_001.jpg"}, Case{"/s/Capture07", "/s/Capture02"}}) {
    m().NomFinal = c.nomFinal;
    testenv::dialogs().expectFileDialog(2, "Capture file", std::nullopt);
    m().MnuOuvDos_Click();
    testenv::dialogs().verify();
    EXPECT_EQ(m().CDlg1.FileName(), c.propose);
  }
  // A name chosen in it is not used: nothing is written.
  ASSERT_TRUE(QDir().mkpath(dossier));
  testenv::dialogs().expectFileDialog(2, "Capture file", dossier + "/whatever.jpg");
  m().MnuOuvDos_Click();
  testenv::dialogs().verify();
  EXPECT_TRUE(QDir(dossier).entryList(QDir::Files).isEmpty());

  // Not saved: the caption shows no folder, and nothing opens.
  m().setCaption("Capture 02/02");
  m().MnuOuvDos_Click();
  m().Mnuflott_Click();
  EXPECT_FALSE(m().MnuOuvDos.Enabled());
  m().setCaption("Capture 02/02 > " + dossier + "/Capt_001.jpg");
  m().Mnuflott_Click();
  EXPECT_TRUE(m().MnuOuvDos.Enabled());
}

}  // namespace
