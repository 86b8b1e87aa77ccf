// Saving captures: generated names, save all (marks, counter, failures that
// lose nothing) and save as through the scripted save dialog.
#include "tests/velistrom/mainwin/SauvFixture.h"

#include "platform/Clipboard.h"
#include "platform/FileWrite.h"
#include "platform/forms/Busy.h"
#include "tests/support/BoxOnScreen.h"
#include "tests/support/ManyCores.h"
#include "tests/support/ThreadRefusal.h"
#include "tests/support/Wait.h"
#include "tests/support/OneCore.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QLineEdit>

#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>

using sauvtest::Contenu;
using sauvtest::Fichiers;
using sauvtest::Motif;

namespace {

QByteArray FormatLu(const QString& chemin) { return QImageReader(chemin).format(); }

qint64 Modifie(const QString& chemin) {
  struct stat st {};
  if (::stat(QFile::encodeName(chemin).constData(), &st) != 0) return -1;
  return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

// ---------------------------------------------------------------- names

TEST(NomSauv, PrefixStampAndCounter) {
  struct Case {
    const char* dossier;
    const char* prefixe;
    bool horod;
    int num;
    const char* attendu;
  } cases[] = {
      {"/s", "Capt", false, 1, "/s/Capt_20260304_1030450_001.bmp"},
      {"/s/", "Capt", false, 999, "/s/Capt_20260304_1030450_999.bmp"},
      {"/s", "Capt", false, 1000, "/s/Capt_20260304_1030450_1000.bmp"},
      {"/s", "Capt", true, 12, "/s/Capt_260304_103050_012.bmp"},
      // A prefix never leads out of the save folder.
      {"/s", "../x", false, 1, "/s/..x_20260304_1030450_001.bmp"},
      {"/s", "a/\\b", false, 1, "/s/ab_20260304_1030450_001.bmp"},
  };
  for (const Case& c : cases) {
    const QString stamp = sauv::Estampille(c.horod, "20260304", "1030450", "260304_103050");
    EXPECT_EQ(sauv::NomSauv(c.dossier, c.prefixe, stamp, c.num), c.attendu) << c.prefixe << " " << c.num;
  }
}

TEST(NomSauv, FormatWordsAreComparedExactly) {
  struct Case {
    const char* mot;
    int format;
    const char* nom;
  } cases[] = {
      {"jpg", 2, "/s/a_001.jpg"}, {"gif", 3, "/s/a_001.gif"}, {"png", 4, "/s/a_001.png"},
      {"bmp", 0, "/s/a_001.bmp"}, {"JPG", 0, "/s/a_001.bmp"}, {"", 0, "/s/a_001.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sauv::FormatDeMot(c.mot), c.format) << c.mot;
    EXPECT_EQ(c.format ? sauv::AvecFormat("/s/a_001.bmp", c.mot) : QString("/s/a_001.bmp"), c.nom) << c.mot;
  }
}

TEST(NomSauv, SaveAsPresetAndBaseName) {
  EXPECT_EQ(sauv::NomPropose("", "Capture", 3), "Capture03");
  EXPECT_EQ(sauv::NomPropose("/d/Shot07  ", "Capture", 3), "/d/Shot03");
  EXPECT_EQ(sauv::NomPropose("/d/Shot07", "Capture", 123), "/d/Shot123");
  EXPECT_EQ(sauv::NomPropose("/d/Shot7", "Capture", 3), "/d/Shot7");
  EXPECT_EQ(sauv::NomPropose("/d/shot.jpg", "Capture", 3), "/d/shot.jpg");
  EXPECT_EQ(sauv::BaseDuNom("/d/shot.png  "), "/d/shot");
  EXPECT_EQ(sauv::BaseDuNom("/d/shot.PNG"), "/d/shot.PNG");
  EXPECT_EQ(sauv::BaseDuNom("/d/shot"), "/d/shot");
}

// ---------------------------------------------------------------- save all

class EnregistrerTout : public sauvtest::SauvFixture {};

TEST_F(EnregistrerTout, SavesTheUnsavedOnesOnceAndMarksThem) {
  Ajouter(Motif(40, 30, Qt::red));
  Ajouter(Motif(50, 20, Qt::green));
  Ajouter(Motif(30, 30, Qt::blue));
  RangeesMarques(3);
  const QString deja = gRepSauve + "/earlier.jpg";
  gTabSauv[2] = deja;  // saved earlier under a name of its own
  m->CheminCapt = Bitmap(3);

  int savOk = -1;
  m->EnregistrerTout(savOk, 1, "jpg");
  EXPECT_EQ(savOk, -1);
  EXPECT_EQ(m->NbSauves, 2);
  EXPECT_EQ(gNumSauv, 2);
  const QString n1 = gRepSauve + "/Capt_20260304_1030450_001.jpg";
  const QString n3 = gRepSauve + "/Capt_20260304_1030450_002.jpg";
  EXPECT_EQ(gTabSauv[1], n1);
  EXPECT_EQ(gTabSauv[2], deja);
  EXPECT_EQ(gTabSauv[3], n3);
  EXPECT_EQ(m->NomFinal, n3);
  EXPECT_EQ(FormatLu(n1), "jpeg");
  EXPECT_EQ(QImage(n3).size(), QSize(30, 30));
  // Only the converted files: no BMP copies left beside them.
  EXPECT_EQ(Fichiers(gRepSauve), QStringList({"Capt_20260304_1030450_001.jpg", "Capt_20260304_1030450_002.jpg"}));
  EXPECT_TRUE(Marquee(1) && Marquee(3));
  EXPECT_TRUE(m->PictSave.Visible());
  // The capture's own bitmaps stay, and the editor's path still names one.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(QFile::exists(Bitmap(i)));
  EXPECT_EQ(m->CheminCapt, Bitmap(3));

  // Again: nothing to do, no counter spent.
  m->EnregistrerTout(savOk, 1, "jpg");
  EXPECT_EQ(m->NbSauves, 0);
  EXPECT_EQ(gNumSauv, 2);
  EXPECT_EQ(Fichiers(gRepSauve).size(), 2);
}

TEST_F(EnregistrerTout, FormatsTimeStampNamesAndTheKeptBitmap) {
  gNomHorod = 1;
  Ajouter(Motif(20, 20, Qt::red), "z", "260304_103050");
  Ajouter(Motif(20, 20, Qt::green), "z", "260304_103050");  // same second
  int savOk = 3;  // keep the BMP beside the converted file
  m->EnregistrerTout(savOk, 1, "png");
  EXPECT_EQ(Fichiers(gRepSauve), QStringList({"Capt_260304_103050_001.bmp", "Capt_260304_103050_001.png",
                                              "Capt_260304_103050_002.bmp", "Capt_260304_103050_002.png"}));
  EXPECT_EQ(Contenu(gRepSauve + "/Capt_260304_103050_001.bmp"), Contenu(Bitmap(1)));
  EXPECT_EQ(FormatLu(gRepSauve + "/Capt_260304_103050_002.png"), "png");
  EXPECT_FALSE(m->PictSave.Visible());  // SavOk 3 leaves the main window's mark alone

  // A format word in capitals names no conversion: a plain BMP copy.
  Ajouter(Motif(20, 20, Qt::blue), "z", "260304_103051");
  int ok = -1;
  m->EnregistrerTout(ok, gNbCapt, "GIF");
  EXPECT_EQ(gTabSauv[3], gRepSauve + "/Capt_260304_103051_003.bmp");
  EXPECT_EQ(Contenu(gTabSauv[3]), Contenu(Bitmap(3)));
}

TEST_F(EnregistrerTout, NeverOverwritesAFileOfAnEarlierRun) {
  Ajouter(Motif(20, 20, Qt::red));
  const QString ancien = gRepSauve + "/Capt_20260304_1030450_001.jpg";
  {
    QFile f(ancien);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier");
  }
  int savOk = -1;
  m->EnregistrerTout(savOk, 1, "jpg");
  EXPECT_EQ(Contenu(ancien), "earlier");
  EXPECT_EQ(gTabSauv[1], gRepSauve + "/Capt_20260304_1030450_002.jpg");
  EXPECT_TRUE(QFile::exists(gTabSauv[1]));
}

// The options dialog that lets the user choose another folder is not built
// yet: only the message and the hook are checked.
TEST_F(EnregistrerTout, AMissingSaveFolderLosesNothing) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  RangeesMarques(2);
  ASSERT_TRUE(QDir(gRepSauve).removeRecursively());
  int options = 0;
  mainwin::setMontrerOptions([&] { ++options; });
  for (const char* format : {"jpg", "bmp"}) {
    testenv::dialogs().expectMsgBox(gLng117, vb::vbOK);
    int savOk = -1;
    m->EnregistrerTout(savOk, 1, format);
    EXPECT_EQ(savOk, 0) << format;
    EXPECT_EQ(testenv::dialogs().shown().back().icon, "exclamation");
  }
  mainwin::setMontrerOptions({});
  EXPECT_EQ(options, 2);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(gTabSauv[i].isEmpty());
    EXPECT_FALSE(Marquee(i));
    EXPECT_TRUE(QFile::exists(Bitmap(i)));
  }
  EXPECT_FALSE(m->PictSave.Visible());
}

// A capture whose temporary bitmap is gone cannot be copied: in BMP there is
// no conversion to notice it, so the copy's own failure must keep it unsaved.
TEST_F(EnregistrerTout, ABitmapThatCannotBeCopiedStaysUnsaved) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  RangeesMarques(2);
  ASSERT_TRUE(QFile::remove(Bitmap(2)));
  int options = 0;
  mainwin::setMontrerOptions([&] { ++options; });
  testenv::dialogs().expectMsgBox(gLng117, vb::vbOK);
  int savOk = -1;
  m->EnregistrerTout(savOk, 1, "bmp");
  mainwin::setMontrerOptions({});
  EXPECT_EQ(savOk, 0);
  ASSERT_EQ(testenv::dialogs().shown().size(), 1u);
  EXPECT_EQ(testenv::dialogs().shown()[0].icon, "exclamation");
  EXPECT_EQ(options, 1);
  EXPECT_TRUE(gTabSauv[2].isEmpty());
  EXPECT_FALSE(Marquee(2));
  EXPECT_FALSE(m->PictSave.Visible()) << "the current capture is not saved";
  // The capture before it was saved, and its file is the only one written.
  EXPECT_TRUE(Marquee(1));
  ASSERT_FALSE(gTabSauv[1].isEmpty());
  EXPECT_EQ(Fichiers(gRepSauve), QStringList{QFileInfo(gTabSauv[1]).fileName()});
}

// A bitmap that cannot be read: the captures before it stay saved, it and
// the ones after stay unsaved, and the caller hears of it.
TEST_F(EnregistrerTout, AFailingConversionLosesNothing) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  Ajouter(Motif(20, 20, Qt::blue));
  RangeesMarques(3);
  {
    QFile f(Bitmap(2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a picture");
  }
  testenv::dialogs().expectMsgBox(gLng190, vb::vbOK);
  int savOk = -1;  // True: a periodic series would empty the list after a save that went well
  m->EnregistrerTout(savOk, 1, "jpg");
  EXPECT_EQ(savOk, 0);
  EXPECT_FALSE(gTabSauv[1].isEmpty());
  EXPECT_TRUE(Marquee(1));
  EXPECT_TRUE(gTabSauv[2].isEmpty() && gTabSauv[3].isEmpty());
  EXPECT_FALSE(Marquee(2) || Marquee(3));
  EXPECT_EQ(Fichiers(gRepSauve), QStringList({"Capt_20260304_1030450_001.jpg"}));
  EXPECT_EQ(Contenu(Bitmap(2)), "not a picture");
}

TEST_F(EnregistrerTout, DebLotSavesFromThatPositionOn) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  int savOk = -1;
  m->EnregistrerTout(savOk, gNbCapt, "bmp");
  EXPECT_TRUE(gTabSauv[1].isEmpty());
  EXPECT_EQ(gTabSauv[2], gRepSauve + "/Capt_20260304_1030450_001.bmp");
}

// ---------------------------------------------------------------- save all on every core

namespace {

QString NomNumero(int num, const QString& ext) {
  return gRepSauve + QString("/Capt_20260304_1030450_%1.").arg(num, 3, 10, QChar('0')) + ext;
}

}  // namespace

class EnregistrerToutLot : public sauvtest::SauvFixture {
 protected:
  // A fresh list of twelve captures, each of a size of its own; the first is
  // the largest, so the others are written before it.
  // Or, `egales`, twelve of one size.
  void Lot(bool egales = false) {
    flistimages.destroyNow();
    capt::resetList();
    gNumSauv = 0;
    QDir(gRepSauve).removeRecursively();
    QDir().mkpath(gRepSauve);
    m->PictSave.setVisible(false);
    for (int i = 1; i <= 12; ++i) {
      const QColor couleur = QColor::fromHsv(i * 25, 200, 200);
      Ajouter(egales ? Motif(300, 200, couleur) : i == 1 ? Motif(900, 700, Qt::red) : Motif(20 + i, 10 + i, couleur));
    }
    RangeesMarques(12);
  }
  static QSize Taille(int i) { return i == 1 ? QSize(900, 700) : QSize(20 + i, 10 + i); }
  static void Illisible(const QString& chemin) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a picture");
  }
};

// Whatever the format, and with the BMP kept beside: the names in list order,
// each file holding its own capture, a capture saved earlier skipped, a name
// of an earlier run passed over, the counters, the marks and the last name as
// one save after the other leaves them; and no timer ran meanwhile.
TEST_F(EnregistrerToutLot, GivesWhatOneSaveAfterTheOtherGives) {
  struct Case {
    const char* format;
    int savOk;
    const char* ext;
  } cases[] = {{"bmp", -1, "bmp"}, {"jpg", -1, "jpg"}, {"gif", -1, "gif"},
               {"png", -1, "png"}, {"jpg", 3, "jpg"},  {"gif", 3, "gif"}};
  // capture -> number of its name: 4 was saved earlier, 006 is taken.
  const std::vector<std::pair<int, int>> attendus = {{1, 1}, {2, 2},  {3, 3},   {5, 4},   {6, 5},  {7, 7},
                                                      {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.savOk));
    Lot();
    const QString ext = c.ext;
    const bool avecBmp = c.savOk == 3 || ext == "bmp";
    gTabSauv[4] = gRepSauve + "/earlier." + ext;
    const QString ancien = NomNumero(6, avecBmp ? "bmp" : ext);
    {
      QFile f(ancien);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int pendant = 0;
    m->TimCurs.onTimer = [&] { pendant += vb::busy(); };
    m->TimCurs.setInterval(1);
    m->TimCurs.setEnabled(true);

    int savOk = c.savOk;
    m->EnregistrerTout(savOk, 1, c.format);
    m->TimCurs.setEnabled(false);
    EXPECT_EQ(pendant, 0) << "a timer ran during the save";

    EXPECT_EQ(savOk, c.savOk);
    EXPECT_EQ(m->NbSauves, 11);
    EXPECT_EQ(gNumSauv, 12);
    EXPECT_EQ(m->NomFinal, NomNumero(12, ext));
    EXPECT_EQ(gTabSauv[4], gRepSauve + "/earlier." + ext);
    EXPECT_FALSE(Marquee(4));
    QStringList dossier{QFileInfo(ancien).fileName()};
    for (const auto& [i, num] : attendus) {
      SCOPED_TRACE(i);
      EXPECT_EQ(gTabSauv[i], NomNumero(num, ext));
      EXPECT_EQ(QImage(NomNumero(num, ext)).size(), Taille(i));
      EXPECT_TRUE(Marquee(i));
      dossier << QFileInfo(NomNumero(num, ext)).fileName();
      if (avecBmp && ext != "bmp") {
        EXPECT_EQ(Contenu(NomNumero(num, "bmp")), Contenu(Bitmap(i)));
        dossier << QFileInfo(NomNumero(num, "bmp")).fileName();
      }
    }
    dossier.sort();
    EXPECT_EQ(Fichiers(gRepSauve).join(" "), dossier.join(" "));
    EXPECT_EQ(m->PictSave.Visible(), c.savOk != 3);
    // A folder sorted by date shows them in list order, the first (the largest,
    // written last) included.
    for (size_t k = 1; k < attendus.size(); ++k)
      EXPECT_LE(Modifie(NomNumero(attendus[k - 1].second, ext)), Modifie(NomNumero(attendus[k].second, ext)))
          << "capture " << attendus[k].first;
  }
}

// The failure box says why in the language chosen: save all's own box for a
// copy, the conversion's (its text kept, the reason after it) for a JPEG.
TEST_F(EnregistrerToutLot, TheBoxSaysWhyInTheLanguageChosen) {
  mainwin::setMontrerOptions([] {});
  for (const char* format : {"bmp", "jpg"})
    for (const auto& [code, raison] :
         {std::pair{"ConstPRJF", "Le disque est plein"}, std::pair{"ConstPRJA", "The disk is full"}}) {
      SCOPED_TRACE(std::string(format) + " " + code);
      Lot();
      langue::choisirCode(code);
      const QString attendu =
          (QString(format) == "bmp" ? gLng117 + "\n"
                                    : gLng190 + '\r' + NomNumero(1, "bmp") + " !\rStatus Code= 7\r") +
          QString::fromUtf8(raison);
      testenv::dialogs().reset();
      testenv::dialogs().expectMsgBox(attendu, vb::vbOK);
      int savOk = -1;
      platform::testing::limitStagingRoom(0);
      m->EnregistrerTout(savOk, 1, format);
      platform::testing::limitStagingRoom(-1);
      testenv::dialogs().verify();
      EXPECT_EQ(savOk, 0);
      EXPECT_EQ(testenv::dialogs().shown().back().text, attendu);
    }
  mainwin::setMontrerOptions({});
}

// No thread to be had (the user's process limit): the batch is saved all the
// same, on the calling thread.
TEST_F(EnregistrerToutLot, NoThreadToBeHadSavesAllTheSame) {
  Lot();
  int savOk = -1;
  {
    testsupport::NoThreads none;
    m->EnregistrerTout(savOk, 1, "png");
  }
  EXPECT_EQ(savOk, -1);
  EXPECT_EQ(m->NbSauves, 12);
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(QImage(NomNumero(i, "png")).size(), Taille(i));
    EXPECT_TRUE(Marquee(i));
  }
}

// A save folder with room for part of the batch: on every core (four at
// least, on a one-CPU runner too), save all saves exactly what it saves held
// to one core (one save after the other), with the same names, marks,
// counters and box; with captures of one size, and with a larger first one,
// which the others would overtake.
TEST_F(EnregistrerToutLot, ShortOfRoomStopsWhereOneCoreStops) {
  struct Case {
    const char* format;
    int savOk;
  } cases[] = {{"bmp", -1}, {"jpg", -1}, {"png", -1}, {"jpg", 3}};
  mainwin::setMontrerOptions([] {});
  struct Limite {
    explicit Limite(qint64 octets) { platform::testing::limitStagingRoom(octets); }
    ~Limite() { platform::testing::limitStagingRoom(-1); }
  };
  for (const Case& c : cases)
    for (const bool egales : {true, false}) {
      SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.savOk) + (egales ? " equal" : " larger first"));
      // Room for the files of five captures and half of the sixth.
      Lot(egales);
      int savOk = c.savOk;
      m->EnregistrerTout(savOk, 1, c.format);
      ASSERT_EQ(m->NbSauves, 12);
      qint64 place = 0;
      for (int i = 1; i <= 6; ++i) {
        qint64 taille = QFileInfo(gTabSauv[i]).size();
        if (c.savOk == 3) taille += QFileInfo(NomNumero(i, "bmp")).size();
        place += i < 6 ? taille : taille / 2;
      }

      const auto etat = [&](bool unCoeur) {
        Lot(egales);
        testenv::dialogs().expectMsgBox("", vb::vbOK);
        int savOk = c.savOk;
        {
          Limite limite(place);
          std::optional<testsupport::OneCore> coeur;
          std::optional<testsupport::ManyCores> coeurs;
          if (unCoeur) {
            coeur.emplace();
            EXPECT_EQ(QThread::idealThreadCount(), 1);
          } else {
            coeurs.emplace(4);
          }
          m->EnregistrerTout(savOk, 1, c.format);
        }
        testenv::dialogs().verify();
        QStringList e{"savOk " + QString::number(savOk), "NbSauves " + QString::number(m->NbSauves),
                      "gNumSauv " + QString::number(gNumSauv), "NomFinal " + m->NomFinal,
                      "PictSave " + QString::number(m->PictSave.Visible()),
                      "box " + testenv::dialogs().shown().back().text};
        for (int i = 1; i <= 12; ++i) e << QString::number(i) + " " + gTabSauv[i] + " " + QString::number(Marquee(i));
        e << Fichiers(gRepSauve);
        return e.join("\n");
      };
      const QString unCoeur = etat(true);
      EXPECT_TRUE(unCoeur.contains("NbSauves 5\n")) << unCoeur.toStdString();
      EXPECT_TRUE(unCoeur.contains("\nbox " + gLng117 + "\nThe disk is full\n") ||
                  unCoeur.contains("\nbox " + gLng190 + '\r' + NomNumero(6, "bmp") +
                                   " !\rStatus Code= 7\rThe disk is full\n"))
          << unCoeur.toStdString();
      EXPECT_EQ(etat(false), unCoeur);
    }
  mainwin::setMontrerOptions({});
}

// A failure in the middle: the one message of that capture (not of a later
// one that fails too), the captures before it saved, and nothing of those
// after it in the save folder, though other cores (four at least, on a
// one-CPU runner too) were writing them.
TEST_F(EnregistrerToutLot, AFailureStopsWhereOneSaveAfterTheOtherStops) {
  struct Case {
    const char* format;
    int savOk;
    bool manquant;                  // the bitmaps are gone, not damaged
    QStringList fichiersEnPlus;     // beside 001-004: what the failing capture left
  } cases[] = {
      {"jpg", -1, false, {}},
      {"png", 3, false, {"Capt_20260304_1030450_005.bmp"}},  // its BMP came before the conversion
      {"bmp", -1, true, {}},
  };
  int options = 0;
  mainwin::setMontrerOptions([&] { ++options; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.savOk));
    Lot();
    for (int i : {5, 9}) {
      if (c.manquant) ASSERT_TRUE(QFile::remove(Bitmap(i)));
      else Illisible(Bitmap(i));
    }
    const QString ext = QString(c.format);
    // The box names the file the capture was to be converted from in the save
    // folder, and a failed copy says why.
    if (c.manquant) testenv::dialogs().expectMsgBox(gLng117 + "\n" + QString::fromLocal8Bit(std::strerror(ENOENT)), vb::vbOK);
    else testenv::dialogs().expectMsgBox(gLng190 + '\r' + NomNumero(5, "bmp") + " !\rStatus Code= 13", vb::vbOK);
    const int optionsAvant = options;

    int savOk = c.savOk;
    {
      testsupport::ManyCores coeurs(4);
      m->EnregistrerTout(savOk, 1, c.format);
    }
    testenv::dialogs().verify();
    EXPECT_EQ(savOk, 0);
    EXPECT_EQ(options - optionsAvant, c.manquant ? 1 : 0);
    EXPECT_EQ(m->NbSauves, 4);
    EXPECT_EQ(gNumSauv, 5);
    EXPECT_EQ(m->NomFinal, NomNumero(4, ext));
    QStringList dossier = c.fichiersEnPlus;
    for (int i = 1; i <= 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(gTabSauv[i], i <= 4 ? NomNumero(i, ext) : QString());
      EXPECT_EQ(Marquee(i), i <= 4);
      if (i > 4) continue;
      dossier << QFileInfo(NomNumero(i, ext)).fileName();
      if (c.savOk == 3) dossier << QFileInfo(NomNumero(i, "bmp")).fileName();
    }
    dossier.sort();
    EXPECT_EQ(Fichiers(gRepSauve).join(" "), dossier.join(" "));
    EXPECT_FALSE(m->PictSave.Visible());
  }
  mainwin::setMontrerOptions({});
}

// ---------------------------------------------------------------- save as

class Enregistrer2 : public sauvtest::SauvFixture {};

TEST_F(Enregistrer2, NeedsACurrentCapture) {
  Ajouter(Motif(20, 20, Qt::red));
  gNumCapt = 0;
  m->Enregistrer2();  // no dialog expected: the strict script fails on any
  EXPECT_TRUE(Fichiers(gRepSauve).isEmpty());
}

TEST_F(Enregistrer2, CancelSavesNothingAfterTheFirstUsePreset) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  testenv::dialogs().expectFileDialog(2, gLng163, std::nullopt);
  m->Enregistrer2();
  EXPECT_EQ(m->CDlg1.FileName(), "Capture02");
  EXPECT_EQ(m->CDlg1.FilterIndex(), 2);
  EXPECT_EQ(m->CDlg1.InitDir(), gRepSauve);
  EXPECT_EQ(m->CDlg1.Filter(), gLng175);
  EXPECT_FALSE(m->CDlg1.CancelError());  // the shared dialog's setting is given back
  EXPECT_FALSE(m->PremDialogue);
  EXPECT_TRUE(Fichiers(gRepSauve).isEmpty());
  EXPECT_EQ(Fichiers(gRepCapt).size(), 2);
  EXPECT_TRUE(gTabSauv[2].isEmpty());
  EXPECT_FALSE(m->PictSave.Visible());
}

// The filter chosen decides the format and the extension, whatever the name
// typed ends with; the work copy never shows in the user's folder.
TEST_F(Enregistrer2, TheFilterIndexDecidesTheFormat) {
  struct Case {
    int index;
    const char* tape;
    const char* fichier;
    const char* format;
  } cases[] = {
      {1, "shot1", "shot1.bmp", "bmp"},
      {2, "shot2.png", "shot2.jpg", "jpeg"},
      {3, "shot3.bmp", "shot3.gif", "gif"},
      {4, "shot4", "shot4.png", "png"},
  };
  const int n = Ajouter(Motif(24, 16, Qt::red));
  RangeesMarques(n);
  m->CheminCapt = Bitmap(n);
  const QString dossier = testenv::home() + "/mine";
  ASSERT_TRUE(QDir().mkpath(dossier));
  for (const Case& c : cases) {
    testenv::dialogs().expectFileDialog(2, gLng163, dossier + "/" + c.tape, c.index);
    m->Enregistrer2();
    const QString cible = dossier + "/" + c.fichier;
    EXPECT_EQ(FormatLu(cible), c.format) << c.fichier;
    EXPECT_EQ(QImage(cible).size(), QSize(24, 16)) << c.fichier;
    EXPECT_EQ(gTabSauv[n], cible);
    EXPECT_EQ(m->NomFinal, cible);
    EXPECT_TRUE(m->Caption().endsWith(" " + cible));
  }
  EXPECT_EQ(Contenu(dossier + "/shot1.bmp"), Contenu(Bitmap(n)));
  EXPECT_EQ(Fichiers(dossier), QStringList({"shot1.bmp", "shot2.jpg", "shot3.gif", "shot4.png"}));
  EXPECT_EQ(Fichiers(gRepCapt), QStringList({gTabNomCapt[n]}));
  EXPECT_EQ(m->CheminCapt, Bitmap(n)) << "the editor and the reload still find the capture";
  EXPECT_TRUE(Marquee(n));
  EXPECT_TRUE(m->PictSave.Visible());
  EXPECT_EQ(m->CDlg1.InitDir(), dossier);  // the last call opened where the one before saved
}

// A copy that fails (the chosen folder gone, or the capture's bitmap) says so
// in an error box and marks nothing saved; no work copy is left behind.
TEST_F(Enregistrer2, AFailedCopyIsToldAndMarksNothing) {
  struct Case {
    const char* quoi;
    int index;
    bool bitmapPerdu;
  } cases[] = {{"BMP into a folder that is gone", 1, false}, {"JPEG of a bitmap that is gone", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoi);
    const int n = Ajouter(Motif(20, 20, Qt::red));
    const QString cible = c.bitmapPerdu ? gRepSauve + "/shot" : testenv::home() + "/gone/shot";
    if (c.bitmapPerdu) {
      ASSERT_TRUE(QFile::remove(Bitmap(n)));
    }
    const QString titre = m->Caption();
    testenv::dialogs().expectFileDialog(2, gLng163, cible, c.index);
    testenv::dialogs().expectMsgBox("Save/Sauver " + QString::number(vb::vbErrPathFileAccess), vb::vbOK);
    m->Enregistrer2();
    testenv::dialogs().verify();
    EXPECT_EQ(testenv::dialogs().shown().back().icon, "critical");
    EXPECT_TRUE(gTabSauv[n].isEmpty());
    EXPECT_FALSE(m->PictSave.Visible());
    EXPECT_FALSE(Marquee(n));
    EXPECT_EQ(m->Caption(), titre);
    EXPECT_TRUE(Fichiers(gRepSauve).isEmpty());
    for (const QString& f : Fichiers(gRepCapt)) EXPECT_FALSE(f.endsWith("_temp.bmp")) << f.toStdString();
  }
}

TEST_F(Enregistrer2, OnlyYesReplacesAnExistingFile) {
  const int n = Ajouter(Motif(20, 20, Qt::red));
  const QString cible = gRepSauve + "/mine.png";
  {
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  testenv::dialogs().expectFileDialog(2, gLng163, cible, 4);
  testenv::dialogs().expectMsgBox(gLng119 + cible + gLng120, vb::vbNo);
  m->Enregistrer2();
  EXPECT_EQ(testenv::dialogs().shown().back().icon, "question");
  EXPECT_EQ(Contenu(cible), "keep me");
  EXPECT_TRUE(gTabSauv[n].isEmpty());
  EXPECT_EQ(Fichiers(gRepSauve), QStringList({"mine.png"}));
  EXPECT_EQ(Fichiers(gRepCapt), QStringList({gTabNomCapt[n]}));

  // Closed unanswered (a session end closes it so): no one said Yes.
  testenv::dialogs().expectFileDialog(2, gLng163, cible, 4);
  testenv::dialogs().expectMsgBox(gLng119 + cible + gLng120, vb::vbCancel);
  m->Enregistrer2();
  EXPECT_EQ(Contenu(cible), "keep me");
  EXPECT_TRUE(gTabSauv[n].isEmpty());

  testenv::dialogs().expectFileDialog(2, gLng163, cible, 4);
  testenv::dialogs().expectMsgBox(gLng119 + cible + gLng120, vb::vbYes);
  m->Enregistrer2();
  EXPECT_EQ(FormatLu(cible), "png");
  EXPECT_EQ(gTabSauv[n], cible);
}

// The name typed in the real save dialog is one name, whatever quotes,
// apostrophes, accents or ideographs it holds; trailing blanks go and the
// chosen filter gives the extension.
TEST_F(Enregistrer2, TheTypedNameIsSavedAsItIs) {
  struct Case {
    const char* tape;
    const char* fichier;
  } cases[] = {
      {"l'été «写真» \"n°1\" ü", "l'été «写真» \"n°1\" ü.png"},
      {"\"quoted\"   ", "\"quoted\".png"},
      {"d'après \"x.bmp  ", "d'après \"x.png"},
      {"写真\"", "写真\".png"},
      {"plain name ", "plain name.png"},
  };
  testsupport::RealBoxes vraies;
  const int n = Ajouter(Motif(24, 16, Qt::red));
  QStringList attendus;
  for (const Case& c : cases) {
    const QString tape = QString::fromUtf8(c.tape);
    testsupport::whenShown<QFileDialog>([tape](QFileDialog* d) {
      d->selectNameFilter(d->nameFilters().value(3));  // PNG
      QTimer::singleShot(3000, d, [d] { d->reject(); });  // never hang the run
      auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
      auto* boutons = d->findChild<QDialogButtonBox*>("buttonBox");
      ASSERT_TRUE(nom && boutons);
      // As the user does: into the name box, the name typed, then Save.
      d->activateWindow();
      nom->setFocus();
      ASSERT_TRUE(testsupport::waitFor([nom] { return nom->hasFocus(); }, 3000));
      nom->setText(tape);
      boutons->button(QDialogButtonBox::Save)->click();
    });
    m->Enregistrer2();
    const QString cible = gRepSauve + "/" + QString::fromUtf8(c.fichier);
    EXPECT_EQ(FormatLu(cible), "png") << c.tape;
    EXPECT_EQ(gTabSauv[n], cible) << c.tape;
    attendus << QString::fromUtf8(c.fichier);
  }
  QStringList vus = Fichiers(gRepSauve);
  vus.sort();
  attendus.sort();
  EXPECT_EQ(vus, attendus);
}

// After the first use the dialog proposes the last name chosen, its closing
// digits replaced by the current capture's number.
TEST_F(Enregistrer2, LaterPresetsFollowTheLastName) {
  Ajouter(Motif(20, 20, Qt::red));
  Ajouter(Motif(20, 20, Qt::green));
  const QString dossier = testenv::home() + "/mine";
  ASSERT_TRUE(QDir().mkpath(dossier));
  testenv::dialogs().expectFileDialog(2, gLng163, dossier + "/Beach07", 2);
  m->Enregistrer2();
  ASSERT_TRUE(QFile::exists(dossier + "/Beach07.jpg"));

  gNumCapt = 1;
  testenv::dialogs().expectFileDialog(2, gLng163, std::nullopt);
  m->Enregistrer2();
  EXPECT_EQ(m->CDlg1.FileName(), dossier + "/Beach01");
  EXPECT_EQ(m->CDlg1.InitDir(), dossier);
  EXPECT_EQ(m->CDlg1.FilterIndex(), 2);  // kept from the last choice
}

// ---------------------------------------------------------------- automatic save

// A new capture with the automatic save ticked is saved at once; the ones
// before it are left to the user.
TEST_F(EnregistrerTout, TheAutomaticSaveOfANewCapture) {
  Ajouter(Motif(20, 20, Qt::red));
  vb::PictureBox& source = m->Picture2;
  source.setAutoSize(true);
  source.setPicture(Motif(32, 24, Qt::green));
  gLargImg = source.Width();
  gHautImg = source.Height();
  gModeCapt = "z";
  m->MnuEnAuto.setChecked(true);
  gFormatBmp = 1;
  // The list's rows do not exist for the capture added by hand: give it its row.
  Flistimages& fl = flistimages();
  for (auto* arr : {&fl.Image1, &fl.Gimage1, &fl.PictSave}) arr->Load(1);
  fl.Lbldim.Load(1);
  fl.Txtordre.Load(1);
  fl.Chkmail.Load(1);
  fl.Chksav.Load(1);
  fl.pictmail.Load(1);
  m->GestVignettes(source);
  ASSERT_EQ(gNbCapt, 2);
  EXPECT_TRUE(gTabSauv[1].isEmpty());
  EXPECT_EQ(gTabSauv[2], gRepSauve + "/Capt_20260304_1030450_001.bmp");
  EXPECT_EQ(QImage(gTabSauv[2]).size(), QSize(32, 24));
  EXPECT_TRUE(Marquee(2));
  gLargImg = gHautImg = 0;
}

// ---------------------------------------------------------------- commands

// The toolbar commands and the print hotkey reach these procedures.
TEST_F(EnregistrerTout, CommandsSevenToTwelveRunThem) {
  Ajouter(Motif(20, 20, Qt::red));
  gFormatBmp = 1;
  m->ExecBouton(11, 0);
  EXPECT_EQ(gTabSauv[1], gRepSauve + "/Capt_20260304_1030450_001.bmp");

  testenv::dialogs().expectFileDialog(2, gLng163, std::nullopt);
  m->ExecBouton(10, 0);

  testenv::dialogs().expectInputBox(gLng209, std::nullopt);
  m->ExecBouton(12, 1);  // as the print hotkey runs it

  platform::clipboard::setText("before");
  m->ExecBouton(7, 0);
  EXPECT_EQ(platform::clipboard::picture().convertToFormat(QImage::Format_RGB32), Motif(20, 20, Qt::red));
}

// An unreadable bitmap: the user hears of it, nothing is marked saved and no
// work copy stays anywhere.
TEST_F(Enregistrer2, AFailedConversionMarksNothing) {
  const int n = Ajouter(Motif(20, 20, Qt::red));
  {
    QFile f(Bitmap(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a picture");
  }
  RangeesMarques(n);
  testenv::dialogs().expectFileDialog(2, gLng163, gRepSauve + "/mine", 2);
  testenv::dialogs().expectMsgBox(gLng190, vb::vbOK);
  m->Enregistrer2();
  EXPECT_TRUE(gTabSauv[n].isEmpty());
  EXPECT_FALSE(Marquee(n) || m->PictSave.Visible());
  EXPECT_TRUE(Fichiers(gRepSauve).isEmpty());
  EXPECT_EQ(Fichiers(gRepCapt), QStringList({gTabNomCapt[n]}));
}
