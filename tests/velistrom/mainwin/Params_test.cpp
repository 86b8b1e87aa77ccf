/*
 * Tests the two-line settings file: a 300-character fixed-position record, then a 300-character
 * save-folder line. chargtparam reads the file into the g* globals and SavOptions writes gParams
 * and gRepSauvLigne back; both talk to the user through a ParamsUi, which the Boxes fixture
 * scripts and records. A damaged, unreadable or unwritable file leads to a reset question, and the
 * tests check the prompts, the status returned, the bytes left on disk, and that no stray file
 * stays in gDossAppli. EnregParams builds and edits records field by field, and Ligne300 pads or
 * cuts a line to 300 characters.
 */
#include "velistrom/core/Params.h"

#include "common/Langue.h"
#include "common/Raison.h"

#include "platform/Folders.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "tests/platform/PictureFixtures.h"
#include "tests/support/Files.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/startup/Splash.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>

namespace {

using testsupport::readFile;

// Writes the bytes exactly as given, adding no line end. A failed open returns from this helper
// only, and the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QString blanks(int n) { return QString(n, u' '); }

// The record of a settings file as the create defaults make it, written out.
const QString kCreation = QString(92, u'X') + "0420" + "0260" + "ZMEFY00007Capt111001010000" +
                          blanks(4) + "mspaint" + blanks(143) + "c:\\tempocapt<=======";
// The reset record. It differs from kCreation in two characters: hotkey 5 is "2" instead of "Y",
// and one switch is "0" instead of "1". The later tests read that switch as gRectAjust.
const QString kReinit = QString(92, u'X') + "0420" + "0260" + "ZMEF200007Capt111000010000" +
                        blanks(4) + "mspaint" + blanks(143) + "c:\\tempocapt<=======";

// Message boxes answered from a script, every box recorded.
struct Boxes {
  // One box as the code under test asked for it: its text and its vbXxx button and icon flags.
  struct Shown {
    QString prompt;
    int buttons;
  };
  QList<Shown> shown;
  // Answers are taken front first. Once the list is empty, every further box gets vbOK.
  QList<int> answers;
  // The lambda captures this, so the Boxes object must outlive every ParamsUi returned. As a
  // fixture member it lives for the whole test.
  ParamsUi ui() {
    return ParamsUi{[this](const QString& prompt, int buttons) {
                      shown.append({prompt, buttons});
                      return answers.isEmpty() ? int(vb::vbOK) : answers.takeFirst();
                    },
                    "Reset the settings?", "Settings reset."};
  }
};

class Params : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PrepDossiers());
    docs = platform::documentsFolder();
    // The English texts have to be chosen before chargtparam runs, or the localised reasons
    // compared below would not match.
    langue::choisir(langue::Langue::Anglais);  // as the texts of the boxes below
  }
  // Every test reads and writes this one path. The tests that clear gDossAppli change it too.
  QString file() const { return gDossAppli + "/params.txt"; }
  // The documents folder is the default save folder that a created or reset file writes on its
  // second line.
  QString docs;
  Boxes boxes;
};

using testsupport::ReadOnlyFolder;

}  // namespace

// No question is asked for a missing file: the defaults are written and loaded at once.
TEST_F(Params, MissingFileIsCreatedWithTheDefaults) {
  ASSERT_FALSE(QFile::exists(file()));
  EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EXPECT_TRUE(boxes.shown.isEmpty());
  // The save-folder line is padded to 300 characters, just like the record.
  const QString docsLine = docs.leftJustified(300, u' ');
  EXPECT_EQ(readFile(file()), (kCreation + "\r\n" + docsLine + "\r\n").toUtf8());
  // Worked out: 92 + 4 + 4 + 26 + 4 + 150 + 20 = 300, with the editor padded to 150 and the last
  // field taking 20.
  EXPECT_EQ(kCreation.size(), 300);

  EXPECT_EQ(gParams, kCreation);
  EXPECT_EQ(QStringList({gTouche1, gTouche2, gTouche3, gTouche4, gTouche5}),
            QStringList({"Z", "M", "E", "F", "Y"}));
  EXPECT_EQ(gQualJpg, 70);
  EXPECT_EQ(gPrefixe, "Capt");
  EXPECT_EQ(gIntervPeriode, 10000);
  EXPECT_EQ(gRepSauve, docs);
  EXPECT_EQ(gRepSauvLigne, docsLine);
  EXPECT_EQ(gMesDocs, docsLine);
  EXPECT_EQ(gSelLarg, "0420");
  EXPECT_EQ(gSelHaut, "0260");
  // gEditeur keeps the whole 150-character field, padding included, while gNomExeEdit holds only
  // the bare program name.
  EXPECT_EQ(gEditeur, "mspaint" + blanks(143));
  EXPECT_EQ(gNomExeEdit, "mspaint");
  EXPECT_EQ(gMemoSel, 1);
  EXPECT_EQ(gRectAjust, 1);
  EXPECT_EQ(gPasCopiePP, "0");
  // The five switches are digits, so a sum of 0 means each one is 0.
  EXPECT_EQ(gOptChk0 + gFormatBmp + gGardeVisible + gNomHorod + gMuet, 0);
  // The capture folder is built from gDossAppli, not from the record's "c:\tempocapt" field.
  EXPECT_EQ(gRepCapt, gDossAppli + "/tempocapt");
}

// Each case starts from the create defaults, edits one or more fields, writes its own second line,
// and then checks the globals that were read.
TEST_F(Params, RecordsAreReadPositionByPosition) {
  // 5 + 295 = 300 characters, so this is the longest folder the line can hold, with no padding
  // left to trim.
  const QString longPath = "/srv/" + QString(295, u'p');  // 300 characters, no blank at the end
  struct Case {
    const char* name;
    std::function<void(EnregParams&)> edit;
    QString line2;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"a size led by a blank", [](EnregParams& e) { e.set(EnregParams::SelLarg, " 420"); },
       "/d",
       [] {
         EXPECT_EQ(gSelLarg, " 420");
         // The raw field keeps its leading blank, and Val skips the blank when the number is
         // needed.
         EXPECT_EQ(int(vb::Val(gSelLarg)), 420);
       }},
      {"an editor given as a full path",
       [](EnregParams& e) { e.set(EnregParams::Editeur, "/opt/paint tools/bin/kolour-paint"); },
       "/d",
       [] {
         EXPECT_EQ(gEditeur, QString("/opt/paint tools/bin/kolour-paint").leftJustified(150));
         // Only the last path component is kept, so a blank inside a folder name does not split
         // the program name.
         EXPECT_EQ(gNomExeEdit, "kolour-paint");
       }},
      {"a prefix of digits leaves the quality alone",
       [](EnregParams& e) {
         e.set(EnregParams::Prefixe, "9912");
         // The quality is a single digit multiplied by ten: "4" gives 40. The prefix field before
         // it does not spill into it, even when it is all digits.
         e.set(EnregParams::QualJpg, "4");
       },
       "/d",
       [] {
         EXPECT_EQ(gPrefixe, "9912");
         EXPECT_EQ(gQualJpg, 40);
       }},
      {"switches and hotkeys",
       [](EnregParams& e) {
         // A field can also be named by its start and length. Here it is the five hotkeys, and any
         // characters are accepted as hotkeys.
         e.set({101, 5}, "A1B2C");
         e.set({107, 3}, "111");
         e.set({118, 4}, "1111");
         e.set(EnregParams::MemoSel, "0");
         e.set(EnregParams::Intervalle, "00250");
       },
       "/d",
       [] {
         EXPECT_EQ(gTouche1 + gTouche2 + gTouche3 + gTouche4 + gTouche5, "A1B2C");
         // The three switches written as "111" land in gOptChk0, gFormatBmp and gGardeVisible, so
         // each one reads 1.
         EXPECT_EQ(gOptChk0 + gFormatBmp + gGardeVisible, 3);
         EXPECT_EQ(gPasCopiePP, "1");
         EXPECT_EQ(gNomHorod + gRectAjust + gMuet, 3);
         EXPECT_EQ(gMemoSel, 0);
         // "00250" is read as 250; the leading zeros only fill the five-character field.
         EXPECT_EQ(gIntervPeriode, 250);
       }},
      {"the largest interval the timer takes",
       [](EnregParams& e) { e.set(EnregParams::Intervalle, "65535"); }, "/d",
       [] { EXPECT_EQ(gIntervPeriode, 65535); }},
      {"interval 0: periodic capture never fires",
       [](EnregParams& e) { e.set(EnregParams::Intervalle, "00000"); }, "/d",
       [] { EXPECT_EQ(gIntervPeriode, 0); }},
      {"an interval without digits scans as 0",
       [](EnregParams& e) { e.set(EnregParams::Intervalle, "abcde"); }, "/d",
       [] { EXPECT_EQ(gIntervPeriode, 0); }},
      {"an editor kept from a Windows record",
       [](EnregParams& e) { e.set(EnregParams::Editeur, "C:/Tools/PAINT.EXE"); }, "/d",
       [] { EXPECT_EQ(gNomExeEdit, "PAINT"); }},
      {"a non-digit in a switch counts as 0",
       [](EnregParams& e) { e.set(EnregParams::PasCopiePP, "x"); }, "/d",
       [] { EXPECT_EQ(gPasCopiePP, "0"); }},
      {"a folder with two blanks inside is kept whole", [](EnregParams&) {},
       QString("/home/u/My  Captures").leftJustified(300),
       [] { EXPECT_EQ(gRepSauve, "/home/u/My  Captures"); }},
      {"a 300-character folder is taken whole", [](EnregParams&) {}, longPath,
       [longPath] { EXPECT_EQ(gRepSauve, longPath); }},
      {"a 299-character folder loses only its padding", [](EnregParams&) {},
       longPath.left(299) + " ", [longPath] { EXPECT_EQ(gRepSauve, longPath.left(299)); }},
      {"an unpadded save-folder line", [](EnregParams&) {}, "/data/shots",
       [] {
         EXPECT_EQ(gRepSauve, "/data/shots");
         EXPECT_EQ(gRepSauvLigne, QString("/data/shots").leftJustified(300));
       }},
      {"an empty save-folder line", [](EnregParams&) {}, "",
       [] { EXPECT_EQ(gRepSauve, ""); }},
  };
  // The same Boxes object serves every case, so the single check after the loop proves that no
  // case raised a box.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EnregParams e = EnregParams::creation();
    k.edit(e);
    // The file holds the edited record, CRLF, the case's second line, CRLF.
    write(file(), (e.texte() + "\r\n" + k.line2 + "\r\n").toUtf8());
    ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
    // gParams holds the record exactly as it was written, whatever the field values mean.
    EXPECT_EQ(gParams, e.texte());
    k.check();
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// MemoSel accepts any one digit. The damaged-file test below shows that the characters on either
// side of '0' to '9' are refused.
TEST_F(Params, EveryDigitIsTakenAsTheQuitSizeSetting) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    SCOPED_TRACE(digit);
    EnregParams e = EnregParams::creation();
    e.set(EnregParams::MemoSel, QString(QChar(digit)));
    write(file(), (e.texte() + "\r\n/d\r\n").toUtf8());
    ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
    // Worked out: for '7', '7' - '0' is 7.
    EXPECT_EQ(gMemoSel, digit - '0');
  }
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Params, ShortAndLongLinesArePaddedOrCut) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString params;
  };
  // kCreation holds only ASCII, so its UTF-8 bytes line up one for one with its characters.
  const QByteArray creation = kCreation.toUtf8();
  const Case cases[] = {
      {"line 1 cut before the editor", creation.left(130) + "\r\n/d\r\n",
       kCreation.left(130) + blanks(170)},
      {"line 1 too long", creation + "EXTRA\r\n/d\r\n", kCreation},
      {"LF line ends, no end after line 2", creation + "\n/d", kCreation},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    write(file(), k.bytes);
    ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
    EXPECT_EQ(gParams, k.params);
    EXPECT_EQ(gRepSauve, "/d");
  }
  // A record cut before its editor has a blank editor.
  write(file(), creation.left(130) + "\r\n/d\r\n");
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  // The 170 blanks added to the 130 characters fill the whole editor field.
  EXPECT_EQ(gEditeur, blanks(150));
  // A blank editor gives an empty program name.
  EXPECT_EQ(gNomExeEdit, "");
}

TEST_F(Params, DamagedFileOffersTheResetAndEndsTheStart) {
  // Builds a file that is the create defaults with one field changed, followed by a valid second
  // line "/d".
  auto with = [](EnregParams::Champ c, const char* v) {
    EnregParams e = EnregParams::creation();
    e.set(c, v);
    return (e.texte() + "\r\n/d\r\n").toUtf8();
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"line 2 missing", (kCreation + "\r\n").toUtf8()},
      {"empty file", ""},
      {"a letter where the quit-size digit stands", with(EnregParams::MemoSel, "y")},
      {"a blank where the quit-size digit stands", with(EnregParams::MemoSel, " ")},
      {"the character before 0 there", with(EnregParams::MemoSel, "/")},
      {"the character after 9 there", with(EnregParams::MemoSel, ":")},
      {"interval past 65535", with(EnregParams::Intervalle, "65536")},
      {"negative interval", with(EnregParams::Intervalle, "-1000")},
  };
  // What a Yes writes: the reset record plus the documents folder padded to 300.
  const QByteArray reset = (kReinit + "\r\n" + docs.leftJustified(300) + "\r\n").toUtf8();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // No: the file stays as it was.
    write(file(), k.bytes);
    boxes.shown.clear();
    boxes.answers = {vb::vbNo};
    // The start ends whatever the answer is; only the file on disk differs between No and Yes.
    EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::FinProgramme);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].prompt, "Reset the settings?");
    EXPECT_EQ(boxes.shown[0].buttons, vb::vbYesNo | vb::vbQuestion);
    // A No leaves the damaged bytes exactly as they were.
    EXPECT_EQ(readFile(file()), k.bytes);
    // Yes: the reset record is written and confirmed.
    boxes.shown.clear();
    boxes.answers = {vb::vbYes};
    EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::FinProgramme);
    // With Yes, the question is followed by the confirmation, text 126 from ParamsUi.
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].prompt, "Settings reset.");
    EXPECT_EQ(boxes.shown[1].buttons, vb::vbInformation);
    EXPECT_EQ(readFile(file()), reset);
  }
  // The reset file starts normally, with hotkey 5 = "2" and no handles.
  boxes.shown.clear();
  // This loads the reset file written by the last case, which is valid and raises no box.
  EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EXPECT_EQ(gTouche5, "2");
  EXPECT_EQ(gRectAjust, 0);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// A save followed by a reload must give back every field that was edited, including a folder with
// two blanks inside it.
TEST_F(Params, SavOptionsRoundTrip) {
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EnregParams e(gParams);
  e.set(EnregParams::Prefixe, "Shot");
  e.set(EnregParams::Touche1, "K");
  e.set(EnregParams::Intervalle, "00500");
  e.set(EnregParams::Editeur, "/usr/bin/gimp");
  gParams = e.texte();
  // Ligne300 pads the folder to the 300 characters the file stores on its second line.
  gRepSauvLigne = Ligne300("/data/my  shots");
  EXPECT_EQ(SavOptions(boxes.ui()), SaveStatus::Enregistre);
  EXPECT_EQ(readFile(file()), (e.texte() + "\r\n" + Ligne300("/data/my  shots") + "\r\n").toUtf8());

  // Cleared so the reload has to set it from the file again.
  gPrefixe.clear();
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EXPECT_EQ(gPrefixe, "Shot");
  EXPECT_EQ(gTouche1, "K");
  EXPECT_EQ(gIntervPeriode, 500);
  EXPECT_EQ(gNomExeEdit, "gimp");
  EXPECT_EQ(gRepSauve, "/data/my  shots");
  EXPECT_TRUE(boxes.shown.isEmpty());
  // Only the settings file is left in the folder, so the save leaves no side file behind.
  EXPECT_EQ(QDir(gDossAppli).entryList(QDir::Files | QDir::Hidden), QStringList{"params.txt"});
}

TEST_F(Params, SaveIntoAReadOnlyFolderIsReportedAndKeepsTheOldFile) {
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  const QByteArray before = readFile(file());
  EnregParams e(gParams);
  e.set(EnregParams::Prefixe, "Lost");
  gParams = e.texte();
  // The file can be neither saved nor reset in a read-only folder, whichever answer is given. No
  // is tried first, then Yes.
  for (int answer : {int(vb::vbNo), int(vb::vbYes)}) {
    SCOPED_TRACE(answer);
    boxes.shown.clear();
    boxes.answers = {answer};
    SaveStatus status;
    {
      // The read-only state is scoped to the block around the save call.
      ReadOnlyFolder ro(gDossAppli);
      status = SavOptions(boxes.ui());
    }
    // Neither the save nor the reset could be written; nothing was confirmed,
    // and a reset asked for says why it was not made.
    EXPECT_EQ(status, SaveStatus::Echec);
    // The reason is the quoted path, a colon, and the system's text for EACCES in the chosen
    // language.
    const QString pourquoi = "\"" + file() + "\": " + raison::texteErreur(EACCES, langue::Langue::Anglais);
    // With No, only the question is shown. With Yes, a failure box follows in place of the
    // confirmation.
    ASSERT_EQ(boxes.shown.size(), answer == vb::vbYes ? 2 : 1);
    // The question comes with the system's reason.
    EXPECT_EQ(boxes.shown[0].prompt, "Reset the settings?\n\n" + pourquoi);
    if (answer == vb::vbYes)
      EXPECT_EQ(boxes.shown[1].prompt, "The settings could not be reset:\n" + pourquoi);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(QDir(gDossAppli).entryList(QDir::Files | QDir::Hidden), QStringList{"params.txt"});
  }
  // In a writable folder a read-only file is replaced whole, not written into.
  boxes.shown.clear();
  // The file becomes read-only for its owner, but the folder stays writable, and the save succeeds
  // with no box.
  QFile::setPermissions(file(), QFileDevice::ReadOwner);
  EXPECT_EQ(SavOptions(boxes.ui()), SaveStatus::Enregistre);
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_TRUE(readFile(file()).contains("Lost"));
}

TEST_F(Params, SaveThatFailsHalfWayKeepsTheOldFile) {
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  const QByteArray before = readFile(file());
  EnregParams e(gParams);
  e.set(EnregParams::Prefixe, "Lost");
  gParams = e.texte();
  boxes.answers = {vb::vbYes};
  // The disk takes the first 200 bytes of any file and refuses the rest.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const SaveStatus status = SavOptions(boxes.ui());
  // The limit and the handler are restored straight after the call, before any check, so the tests
  // that follow run without the cap.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(status, SaveStatus::Echec);
  // The answer given is Yes, and the reset hits the same cap, so the second box reports its
  // failure with a critical icon.
  ASSERT_EQ(boxes.shown.size(), 2);  // the question, then why the reset was not made
  EXPECT_EQ(boxes.shown[1].buttons, vb::vbCritical);
  // A disk that takes no more is named, so it is not taken for a damaged file.
  EXPECT_TRUE(boxes.shown[0].prompt.startsWith("Reset the settings?\n\n\"" + file() + "\": "));
  EXPECT_TRUE(boxes.shown[0].prompt.endsWith(raison::texteErreur(EFBIG, langue::Langue::Anglais)))
      << boxes.shown[0].prompt.toStdString();
  // Neither the half-written save nor the failed reset has touched the old file, and no partial
  // file is left next to it.
  EXPECT_EQ(readFile(file()), before);
  EXPECT_EQ(QDir(gDossAppli).entryList(QDir::Files | QDir::Hidden), QStringList{"params.txt"});
}

// This is the first start: no file exists and the folder is read-only, so even creating the
// defaults fails.
TEST_F(Params, CreateFailureAtStartEnds) {
  // The data folder cannot take the new file: the reset is offered, then the end.
  boxes.answers = {vb::vbYes};
  ChargtParamStatus status;
  {
    ReadOnlyFolder ro(gDossAppli);
    status = chargtparam(boxes.ui());
  }
  EXPECT_EQ(status, ChargtParamStatus::FinProgramme);
  // No confirmation: the reset failed too, and says so.
  ASSERT_EQ(boxes.shown.size(), 2);
  EXPECT_TRUE(boxes.shown[1].prompt.startsWith("The settings could not be reset:\n\"" + file() + "\": "));
  // Nothing was created, not even a partial file.
  EXPECT_FALSE(QFile::exists(file()));
}

// With an empty data folder, the file path becomes "/params.txt", which is not absolute.
TEST_F(Params, WithoutADataFolderNothingIsWritten) {
  gDossAppli.clear();
  // Yes to the load's question, OK to its failure box, Yes to the save's question. The fourth box,
  // the save's failure, gets the default vbOK.
  boxes.answers = {vb::vbYes, vb::vbOK, vb::vbYes};
  EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::FinProgramme);
  EXPECT_EQ(SavOptions(boxes.ui()), SaveStatus::Echec);
  EXPECT_FALSE(QFile::exists("/params.txt"));
  // One question each, and each failed reset told instead of confirmed.
  ASSERT_EQ(boxes.shown.size(), 4);
  // The empty folder shows as "" in the quoted path.
  EXPECT_EQ(boxes.shown[1].prompt, "The settings could not be reset:\n\"\" is not an absolute path");
}

TEST_F(Params, TheStandardQuestionIsAMessageBoxWithTexts125And126) {
  write(file(), (kCreation + "\r\n").toUtf8());
  gLng125 = "Settings damaged. Reset them?";
  gLng126 = "Settings reset; start again.";
  testenv::dialogs().expectMsgBox("Settings damaged", vb::vbYes);
  testenv::dialogs().expectMsgBox("Settings reset", vb::vbOK);
  EXPECT_EQ(chargtparam(), ChargtParamStatus::FinProgramme);
  testenv::dialogs().verify();
  const auto& shown = testenv::dialogs().shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].icon, "question");
  EXPECT_EQ(shown[0].buttons, vb::vbYesNo | vb::vbQuestion);
  EXPECT_EQ(shown[1].icon, "information");
  EXPECT_TRUE(readFile(file()).startsWith(kReinit.toUtf8() + "\r\n"));
  // Cleared so the tests that follow see these texts empty again.
  gLng125.clear();
  gLng126.clear();
}

// A new record is 300 blanks, and each field set is cut or padded to its own width.
TEST(EnregParams, FieldsArePaddedAndCutToTheirLength) {
  EnregParams e;
  EXPECT_EQ(e.texte(), QString(300, u' '));
  // The prefix field is four characters wide, so "Captur" becomes "Capt".
  e.set(EnregParams::Prefixe, "Captur");
  e.set(EnregParams::Editeur, "gimp");
  // The capture-folder field is 20 characters wide, so a long path keeps only its first 20.
  e.set(EnregParams::RepCapt, "/home/user/.local/share/Velistrom/tempocapt<=======");
  EXPECT_EQ(e.texte().size(), 300);
  EXPECT_EQ(e.get(EnregParams::Prefixe), "Capt");
  EXPECT_EQ(e.get(EnregParams::Editeur), "gimp" + QString(146, u' '));
  EXPECT_EQ(e.get(EnregParams::RepCapt), "/home/user/.local/sh");
  // Counted from zero, characters 114 to 129 lie between the prefix and the editor. Setting either
  // field leaves them blank.
  EXPECT_EQ(e.texte().mid(114, 16), QString(16, u' '));  // neighbours untouched
  EXPECT_EQ(EnregParams::creation().texte(), kCreation);
  EXPECT_EQ(EnregParams::reinit().texte(), kReinit);
}

// A character outside the basic plane across the 300th position: the cut keeps
// it whole or not at all, so the saved file reads back equal.
TEST_F(Params, TheCutAtThreeHundredNeverSplitsACharacter) {
  // The character takes two UTF-16 units, so a cut at a fixed unit count can fall between its
  // halves.
  const QString clef = QString::fromUcs4(U"\U0001F511");  // two UTF-16 units
  struct Case {
    const char* name;
    QString line;
    QString expected;
  };
  const Case cases[] = {
      {"whole at the end", blanks(298) + clef, blanks(298) + clef},
      {"half past the end", "/" + blanks(298) + clef + "x", "/" + blanks(299)},
      {"just past the end", blanks(300) + clef, blanks(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ligne300(c.line), c.expected);
    // The record constructor applies the same cut as Ligne300.
    EXPECT_EQ(EnregParams(c.line).texte(), c.expected);
  }
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EnregParams e(gParams);
  // 9 + 140 = 149 units, and the pair would need units 150 and 151 of a 150-unit field, so a blank
  // takes its place.
  e.set(EnregParams::Editeur, "/usr/bin/" + QString(140, u'e') + clef);  // 151 units into 150
  EXPECT_EQ(e.get(EnregParams::Editeur), "/usr/bin/" + QString(140, u'e') + " ");
  gParams = e.texte();
  // 1 + 298 = 299 units, so the pair is dropped and the line is padded with one blank.
  gRepSauvLigne = Ligne300("/" + QString(298, u'd') + clef);
  // Copies kept to compare with what the reload gives back.
  const QString params = gParams, ligne = gRepSauvLigne;
  ASSERT_EQ(SavOptions(boxes.ui()), SaveStatus::Enregistre);
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  EXPECT_EQ(gParams, params);
  EXPECT_EQ(gRepSauvLigne, ligne);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// Only a regular file of reasonable size is read as the settings: a FIFO there
// would block the start for good, a huge file would be read whole. Whatever
// cannot be read is never replaced without the question, which says why in the
// language chosen; a reset that cannot be written either says so and why, in
// place of the confirmation (nothing was reset), and leaves the thing there.
TEST_F(Params, ASettingsFileThatCannotBeReadIsNeverReplacedWithoutTheQuestion) {
  // The encoded file name is what the POSIX calls mkfifo, symlink and lstat need.
  const QByteArray natif = QFile::encodeName(file());
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* fr;  // the reason after the path
    const char* en;
    // A link loop and an oversized file can be replaced by a new regular file. A FIFO, a folder or
    // a link to a device cannot, and each is left in place.
    bool reset;  // Yes can write the reset record there
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(natif.constData(), 0600), 0); },
       "ce n'est pas un fichier ordinaire", "it is not a regular file", false},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(file())); }, "ce n'est pas un fichier ordinaire",
       "it is not a regular file", false},
      {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/null", natif.constData()), 0); },
       "ce n'est pas un fichier ordinaire", "it is not a regular file", false},
      {"a link loop", [&] { ASSERT_EQ(::symlink("params.txt", natif.constData()), 0); },
       "ses liens symboliques tournent en boucle", "its symbolic links go round in a loop", true},
      {"a huge file",
       [&] {
         ASSERT_TRUE(QFile(file()).open(QIODevice::WriteOnly));
         // 1 << 20 is 1048576 bytes, well past the 65536-byte cap given in the reason.
         QFile::resize(file(), 1 << 20);
       },
       "le fichier dépasse 65536 octets", "the file is larger than 65536 bytes", true},
  };
  // Clears whatever the last case left behind: QFile::remove takes a file or link, and rmdir takes
  // an empty folder.
  const auto effacer = [&] {
    QFile::remove(file());
    QDir().rmdir(file());
  };
  // lstat reports the link itself, not its target. -1 means nothing is there.
  const auto genre = [&] {
    struct stat st {};
    return ::lstat(natif.constData(), &st) == 0 ? int(st.st_mode & S_IFMT) : -1;
  };
  for (const Case& c : cases)
    for (const bool fr : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fr ? " in French" : " in English"));
      langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
      const QString pourquoi = "\"" + file() + "\": " + QString::fromUtf8(fr ? c.fr : c.en);
      effacer();
      c.make();
      // The kind of thing found before the questions, so that a No can be checked to have left it
      // alone.
      const int avant = genre();
      // No: nothing changes.
      boxes.shown.clear();
      boxes.answers = {vb::vbNo};
      EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::FinProgramme);
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_EQ(boxes.shown[0].prompt, "Reset the settings?\n\n" + pourquoi);
      EXPECT_EQ(genre(), avant);
      // Yes: the reset record where it can go; else why not, and nothing more.
      boxes.shown.clear();
      boxes.answers = {vb::vbYes};
      EXPECT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::FinProgramme);
      ASSERT_EQ(boxes.shown.size(), 2);
      // Where the reset can be written, it replaces the thing with a regular file that starts with
      // the reset record.
      if (c.reset) {
        EXPECT_EQ(boxes.shown[1].prompt, "Settings reset.");
        EXPECT_TRUE(readFile(file()).startsWith(kReinit.toUtf8()));
      } else {
        EXPECT_EQ(boxes.shown[1].prompt,
                  (fr ? QString::fromUtf8("Les réglages n'ont pas pu être réinitialisés :")
                      : QString("The settings could not be reset:")) +
                      "\n" + pourquoi);
        // In the other cases the failure is shown as critical, and the FIFO, folder or device link
        // is still there.
        EXPECT_EQ(boxes.shown[1].buttons, vb::vbCritical);
        EXPECT_EQ(genre(), avant);
      }
    }
  effacer();
}

// The first start under a file size limit cannot make the settings file, nor
// the reset: each is told, with why, in the language chosen.
TEST_F(Params, AFileSizeLimitAtTheFirstStartIsToldAndNothingIsReset) {
  for (const bool fr : {true, false}) {
    SCOPED_TRACE(fr ? "French" : "English");
    langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
    // The reason is the localised text for a file larger than allowed, behind the quoted path.
    const QString pourquoi = "\"" + file() + "\": " +
                             (fr ? QString::fromUtf8("le fichier dépasse la taille permise")
                                 : QString("the file is larger than allowed"));
    boxes.shown.clear();
    boxes.answers = {vb::vbYes};
    ChargtParamStatus status;
    {
      // The full file is 300 + 2 + 300 + 2 = 604 bytes, so a limit of 100 stops both the creation
      // and the reset.
      fixtures::FileSizeLimit limite(100);
      status = chargtparam(boxes.ui());
    }
    EXPECT_EQ(status, ChargtParamStatus::FinProgramme);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].prompt, "Reset the settings?\n\n" + pourquoi);
    EXPECT_EQ(boxes.shown[1].prompt, (fr ? QString::fromUtf8("Les réglages n'ont pas pu être réinitialisés :")
                                         : QString("The settings could not be reset:")) +
                                         "\n" + pourquoi);
    EXPECT_FALSE(QFile::exists(file()));
    // Not even a partial or side file is left in the data folder.
    EXPECT_TRUE(QDir(gDossAppli).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

// The options' OK with the settings file turned, while the program runs, into
// something that is no regular file: the save and the reset offered are both
// refused, and said so with the standard boxes, the confirmation (text 126)
// never among them.
TEST_F(Params, ASaveOverWhatIsNoLongerARegularFileIsToldAndNothingIsReset) {
  // A normal load comes first, so the later SavOptions starts from settings that were read
  // correctly.
  ASSERT_EQ(chargtparam(boxes.ui()), ChargtParamStatus::Pret);
  const QByteArray natif = QFile::encodeName(file());
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(natif.constData(), 0600), 0); }},
      {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/null", natif.constData()), 0); }},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(file())); }},
  };
  // Set so that the standard question can be recognised in the expectations below.
  gLng125 = "Settings damaged. Reset them?";
  gLng126 = "Settings reset; start again.";
  for (const auto& c : cases)
    for (const bool fr : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fr ? " in French" : " in English"));
      langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
      // Removes the previous case's FIFO, link or folder before the new one is made.
      QFile::remove(file());
      QDir().rmdir(file());
      c.make();
      const QString pourquoi =
          "\"" + file() + "\": " +
          (fr ? QString::fromUtf8("ce n'est pas un fichier ordinaire") : QString("it is not a regular file"));
      const QString echec = (fr ? QString::fromUtf8("Les réglages n'ont pas pu être réinitialisés :")
                                : QString("The settings could not be reset:")) +
                            "\n" + pourquoi;
      testenv::dialogs().reset();
      // The standard question is text 125, a blank line, then the reason; Yes is scripted as its
      // answer.
      testenv::dialogs().expectMsgBox(gLng125 + "\n\n" + pourquoi, vb::vbYes);
      testenv::dialogs().expectMsgBox(echec, vb::vbOK);
      // SavOptions without a ParamsUi goes through the standard boxes checked by testenv::dialogs.
      EXPECT_EQ(SavOptions(), SaveStatus::Echec);
      testenv::dialogs().verify();
      const auto& shown = testenv::dialogs().shown();
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1].text, echec);
      EXPECT_EQ(shown[1].icon, "critical");
      // The non-regular thing has not been turned into a settings file.
      EXPECT_FALSE(QFileInfo(file()).isFile());
    }
  // Leaves no FIFO, link or folder behind for the tests that follow.
  QFile::remove(file());
  QDir().rmdir(file());
  gLng125.clear();
  gLng126.clear();
}
