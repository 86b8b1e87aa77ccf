// The timed-capture window: its opening, its fields through their boxes,
// Start and Stop, and bursts on the stepped clock with a fake screen.
#include "platform/forms/Runtime.h"
#include "tests/velistrom/timed/ChronoFixture.h"
#include "velistrom/core/Bureau.h"

#include <QImage>
#include <gtest/gtest.h>

using chronotest::ChronoFixture;
using chronotest::Fichiers;

namespace {

// The stepped clock starts here, so each burst shot is taken at 10:15:00 and its file name carries
// 101500.
const QDateTime kDebut(QDate(2026, 3, 4), QTime(10, 15, 0));

// Reads the ten time fields, numbered from 1, as "start end period ms". For example, fields
// 10,15,42 / 10,16,42 / 00,00,10 / 0000 give "10:15:42 10:16:42 00:00:10 0000".
QString Lecture(FrmChrono& f) {
  QStringList t;
  for (int i = 1; i <= 10; ++i) t << f.Txtchrono[i].Text();
  // t[9] is field 10, the four-digit milliseconds.
  return t.mid(0, 3).join(':') + " " + t.mid(3, 3).join(':') + " " + t.mid(6, 3).join(':') + " " + t[9];
}

// Adds nothing to the fixture and only names the window tests apart from the burst tests.
class Chrono : public ChronoFixture {};

// A fake screen: each grab one flat colour, the next one another.
class Rafale : public ChronoFixture {
 protected:
  void SetUp() override {
    ChronoFixture::SetUp();
    // Time moves only through stepClock, so each burst tick is under the test's control.
    vb::setSteppedClock(kDebut);
    // Each grab records the asked rectangle, so zones.size() counts the shots taken.
    core::bureau().grab = [this](const QRect& r) {
      zones << r;
      QImage img(r.size(), QImage::Format_RGB32);
      // The first grab uses index 0 (red), the second green, the third blue, the fourth the
      // yellowish colour, and the fifth red again.
      img.fill(kCouleurs[(zones.size() - 1) % 4]);
      return img;
    };
  }
  // Start with count n, burst period ms, format option k.
  void Lancer(int n, const char* ms, int k) {
    FrmChrono& f = frmChrono();
    // Start is 10:15:00, end and period are zero, and only the milliseconds field carries the
    // burst period.
    Champs(QString("10:15:00 00:00:00 00:00:00 ") + ms);
    // The count is set after the fields because setting it clears the end fields.
    f.TxtNbImg.setText(QString::number(n));
    // Option 0 saves bitmaps ("bmp", the default); option 1 gives the .jpg files.
    f.OptSav[k].setValue(true);
    f.CdeOk_Click();
  }
  // Every shot is one flat colour, so any inner pixel stands for the whole image.
  QColor CouleurDe(const QString& nom) { return QImage(dossier + "/" + nom).pixelColor(3, 3); }

  static constexpr QRgb kCouleurs[4] = {0xff0000, 0x00c000, 0x0000ff, 0xc0c000};
  QList<QRect> zones;
};

}  // namespace

TEST_F(Chrono, OpensOnTheClockAndTheSettings) {
  vb::setWallClock([] { return QDateTime(QDate(2026, 3, 4), QTime(10, 15, 42)); });
  FrmChrono& f = frmChrono();
  // End is start plus one minute and the period is ten seconds.
  EXPECT_EQ(Lecture(f), "10:15:42 10:16:42 00:00:10 0000");
  EXPECT_EQ(f.Left(), 1230) << "lined up with the main window";
  EXPECT_EQ(f.Caption(), "10:15:42 - Timed capture");
  EXPECT_EQ(f.LabChangt.Caption(), gLng233);
  EXPECT_EQ(f.LabNbImg.Caption(), gLng249);
  EXPECT_TRUE(f.TxtNbImg.Text().isEmpty());
  EXPECT_TRUE(f.OptSav[0].Value());
  EXPECT_EQ(f.FormatChoisi(), "bmp");
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_FALSE(f.Timrapid.Enabled());
  const char* unites[] = {"h", "min", "sec", "h", "min", "sec", "h", "min", "sec", "ms"};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(f.LabInterm[i].Caption(), unites[i - 1]) << i;
    // The hour, minute and second fields take two digits; the milliseconds field takes four.
    EXPECT_EQ(f.Txtchrono[i].MaxLength(), i == 10 ? 4 : 2) << i;
    // Each minus button sits directly above its field and each plus button directly below.
    EXPECT_EQ(f.CdeChronoM[i].Top() + f.CdeChronoM[i].Height(), f.Txtchrono[i].Top()) << i;
    EXPECT_EQ(f.CdeChronoP[i].Top(), f.Txtchrono[i].Top() + f.Txtchrono[i].Height()) << i;
  }
  EXPECT_EQ(f.Txtchrono[4].Top(), f.Txtchrono[1].Top() + 770);
  EXPECT_EQ(f.Txtchrono[2].Left(), f.Txtchrono[1].Left() + 600);
  EXPECT_EQ(f.Txtchrono[10].Width(), 2 * f.Txtchrono[9].Width());
  EXPECT_EQ(f.Txtchrono[1].ForeColor(), vb::RGB(0, 128, 0));
  EXPECT_EQ(f.Txtchrono[5].ForeColor(), vb::RGB(255, 0, 0));
  EXPECT_EQ(f.Txtchrono[10].ForeColor(), vb::RGB(200, 120, 50));
  EXPECT_TRUE(testenv::dialogs().shown().empty()) << "an empty save folder: no warning";
}

TEST_F(Chrono, WarnsWhenTheSaveFolderHoldsFilesAndOpensAnyway) {
  QFile f(dossier + "/old.jpg");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Cancel is the answer given, yet the window still loads.
  testenv::dialogs().expectMsgBox("The folder " + dossier + " holds files already", vb::vbCancel);
  EXPECT_TRUE(frmChrono().isLoaded());
  testenv::dialogs().verify();
  EXPECT_EQ(testenv::dialogs().shown().back().buttons, vb::vbOKCancel | vb::vbExclamation);
}

TEST_F(Chrono, BoxesFollowTheFieldRules) {
  FrmChrono& f = frmChrono();
  Champs("10:00:00 10:01:00 00:07:01 0000");
  f.Txtchrono[8].setText("-5");
  EXPECT_EQ(f.Txtchrono[8].Text(), "00") << "a sign is not a number";
  f.Txtchrono[3].setText("60");
  EXPECT_EQ(Lecture(f), "10:01:00 10:01:00 00:00:01 0000");
  // 1500 is refused and the field goes back to 0000.
  f.Txtchrono[10].setText("1500");
  EXPECT_EQ(f.Txtchrono[10].Text(), "0000");

  f.TxtNbImg.setText("3");
  // Characters 9 to 16 of the reading are the end time.
  EXPECT_EQ(Lecture(f).mid(9, 8), "00:00:00") << "a count clears the end";

  f.Txtchrono[8].setText("00");
  EXPECT_EQ(f.LabChangt.Caption(), gLng233);
  // The minus button takes the period seconds from 01 to 00, which leaves a period of 00:00:00.
  f.CdeChronoM[9].onClick();
  EXPECT_EQ(f.LabChangt.Caption(), gLng253) << "period 00:00:00: the burst note";
  f.CdeChronoP[7].onClick();
  EXPECT_EQ(f.Txtchrono[7].Text(), "01");
  EXPECT_EQ(f.LabChangt.Caption(), gLng253) << "and it stays";

  f.Command1_Click();
  EXPECT_EQ(main.tutorials, 1);
}

TEST_F(Chrono, StartArmsALongSeriesAndStopEndsIt) {
  FrmChrono& f = frmChrono();
  f.Show();
  // The period is 62 s plus 500 ms, so gIntervPer is 62 × 1000 + 500 = 62500.
  Champs("10:00:00 11:30:00 00:01:02 0500");
  f.Labcpt.setCaption("7 images");
  f.CdeOk_Click();
  EXPECT_EQ(main.armed, 1);
  EXPECT_EQ(gHeureDeb, "10:00:00");
  EXPECT_EQ(gHeureFin, "11:30:00");
  // With no count given, the series has no limit.
  EXPECT_EQ(gNbImgLim, timed::kSansLimite);
  EXPECT_EQ(gIntervPer, 62500);
  EXPECT_EQ(gNbImgPer, 0);
  EXPECT_TRUE(gPremTop);
  EXPECT_EQ(f.Labcpt.Caption(), "0");
  EXPECT_EQ(f.WindowState(), vb::vbMinimized);
  // A long series is armed in the main window and does not start the burst timer.
  EXPECT_FALSE(f.Timrapid.Enabled());

  f.CdeStopper_Click();
  EXPECT_EQ(main.stopped, 1);
  EXPECT_FALSE(f.Timrapid.Enabled());
}

TEST_F(Chrono, RefusedStartsLeaveTheStateAlone) {
  struct Cas {
    const char* what;
    const char* champs;
    const char* nbImg;
    int nbCapt;
    const char* mode;
    double larg;
    const char* message;
    int icone;
  };
  const Cas cas[] = {
      {"newest is a window", "10:00:00 10:01:00 00:00:01 0000", "", 1, "f", 600, "Take a region first", vb::vbInformation},
      {"no region known", "10:00:00 10:01:00 00:00:00 0100", "", 0, "", 0, "Take a region first", vb::vbInformation},
      {"start after end", "10:00:00 09:00:00 00:00:01 0000", "", 1, "z", 600, "The start is after the end", vb::vbExclamation},
      {"end past midnight", "23:59:30 24:00:30 00:00:00 0100", "", 1, "z", 600, "24:00:00", vb::vbExclamation},
  };
  for (const Cas& c : cas) {
    capt::resetList();
    gNbCapt = c.nbCapt;
    // The mode of the newest capture decides whether a region is known; "f" counts as a window.
    if (c.nbCapt > 0) gTabMode[c.nbCapt] = c.mode;
    gLargImg = c.larg;
    // A sentinel value shows whether a refused start wrote anything.
    gHeureDeb = "sentinel";
    FrmChrono& f = frmChrono();
    Champs(c.champs);
    f.TxtNbImg.setText(c.nbImg);
    // The fields are written again because setting the count has just cleared the end fields.
    Champs(c.champs);
    testenv::dialogs().expectMsgBox(c.message, vb::vbOK);
    f.CdeOk_Click();
    testenv::dialogs().verify();
    EXPECT_EQ(testenv::dialogs().shown().back().icon, vb::iconName(c.icone)) << c.what;
    EXPECT_EQ(gHeureDeb, "sentinel") << c.what;
    EXPECT_EQ(main.armed, 0) << c.what;
    EXPECT_FALSE(f.Timrapid.Enabled()) << c.what;
    // Each case opens a fresh window.
    frmChrono.destroyNow();
  }
}

TEST_F(Rafale, JpegBurstWritesNumberedFilesAndDropsItsBitmaps) {
  QImage ancien(8, 8, QImage::Format_RGB32);
  ancien.fill(Qt::white);
  ASSERT_TRUE(ancien.save(dossier + "/older.bmp", "BMP"));
  // The bitmap already in the folder brings up the warning box before the burst.
  testenv::dialogs().expectMsgBox("The folder", vb::vbOK);
  Lancer(3, "0100", 1);
  EXPECT_TRUE(frmChrono().Timrapid.Enabled());
  EXPECT_EQ(frmChrono().Timrapid.Interval(), 100);
  EXPECT_EQ(main.armed, 0) << "a burst leaves the main window's series alone";

  testenv::dialogs().expectMsgBox("3 images were saved in " + gRepSauvLigne, vb::vbOK);
  // 400 ms of 100 ms ticks is enough for the three shots.
  vb::stepClock(400);
  testenv::dialogs().verify();
  EXPECT_FALSE(frmChrono().Timrapid.Enabled());
  EXPECT_EQ(main.markedOff, 1);
  EXPECT_EQ(frmChrono().Labcpt.Caption(), "3 images");
  // The burst's bitmaps are removed, the JPEGs are numbered from 001, and the file that was
  // already there stays.
  EXPECT_EQ(Fichiers(dossier), (QStringList{"Capt_101500_001.jpg", "Capt_101500_002.jpg", "Capt_101500_003.jpg", "older.bmp"}));
  ASSERT_EQ(zones.size(), 3);
  EXPECT_EQ(zones[0], QRect(10, 20, 40, 30)) << "the last region, in pixels";
  EXPECT_EQ(gNbCapt, 0) << "burst shots never join the list";
}

TEST_F(Rafale, ABurstStartedAgainInTheSameSecondKeepsTheEarlierFiles) {
  testenv::dialogs().expectMsgBox("2 images were saved", vb::vbOK);
  Lancer(2, "0100", 1);
  vb::stepClock(300);
  testenv::dialogs().expectMsgBox("2 images were saved", vb::vbOK);
  frmChrono().CdeOk_Click();
  vb::stepClock(300);
  testenv::dialogs().verify();
  // Both bursts fall within the same second, so numbering goes on from 003 and does not overwrite
  // the earlier files.
  ASSERT_EQ(vb::TimeText(), "10:15:00");
  EXPECT_EQ(Fichiers(dossier), (QStringList{"Capt_101500_001.jpg", "Capt_101500_002.jpg", "Capt_101500_003.jpg", "Capt_101500_004.jpg"}));
  // JPEG moves colours a little: compare by the strongest channel.
  EXPECT_GT(CouleurDe("Capt_101500_001.jpg").red(), 200) << "the first burst's first shot is still there";
  // The second burst's first shot is the third grab overall, which is blue.
  EXPECT_GT(CouleurDe("Capt_101500_003.jpg").blue(), 200) << "the second burst's first shot";
}

TEST_F(Rafale, BitmapFormatKeepsTheBitmapsAndAZeroPeriodNeverFires) {
  testenv::dialogs().expectMsgBox("2 images were saved", vb::vbOK);
  Lancer(2, "0050", 0);
  vb::stepClock(200);
  testenv::dialogs().verify();
  EXPECT_EQ(Fichiers(dossier), (QStringList{"Capt_101500_001.bmp", "Capt_101500_002.bmp"}));
  // The second shot is the second grab, which is green.
  EXPECT_EQ(CouleurDe("Capt_101500_002.bmp"), QColor(0x00c000));

  // A milliseconds field of 0000 makes the period zero.
  frmChrono().Txtchrono[10].setText("0000");
  frmChrono().CdeOk_Click();
  EXPECT_TRUE(frmChrono().Timrapid.Enabled());
  vb::stepClock(3000);
  // Both grabs counted here come from the first burst; the zero-period burst adds none.
  EXPECT_EQ(zones.size(), 2) << "an interval of 0 never fires";
}

TEST_F(Rafale, AShotWhoseConversionFailedKeepsItsBitmap) {
  // Too wide for JPEG (65500 pixels at most); a bitmap takes it.
  gLargImg = 70000 * 15;
  gHautImg = 2 * 15;
  testenv::dialogs().expectMsgBox("Conversion failed", vb::vbOK);
  testenv::dialogs().expectMsgBox("1 images were saved", vb::vbOK);
  Lancer(1, "0100", 1);
  vb::stepClock(200);
  testenv::dialogs().verify();
  EXPECT_EQ(Fichiers(dossier), QStringList{"Capt_101500_001.bmp"}) << "the only copy of the shot stays";
}

TEST_F(Rafale, AShotThatCannotBeWrittenEndsTheBurst) {
  // A 300-character path into a folder that does not exist makes every write fail.
  gRepSauvLigne = (dossier + "/gone").leftJustified(300);
  testenv::dialogs().expectMsgBox("75 ", vb::vbOK);
  testenv::dialogs().expectMsgBox("0 images were saved", vb::vbOK);
  Lancer(5, "0100", 1);
  vb::stepClock(500);
  testenv::dialogs().verify();
  EXPECT_FALSE(frmChrono().Timrapid.Enabled());
  // Only one grab is taken because the burst stops at its first failed write.
  EXPECT_EQ(zones.size(), 1);
  EXPECT_EQ(main.markedOff, 1);
}
