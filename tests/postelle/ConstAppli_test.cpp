// Postelle's start: its texts from the language file, and the program as a
// process copied beside a fixture language file (it reads the file beside itself).
#include "postelle/ConstAppli.h"
#include "postelle/HistoForum.h"
#include "tests/common/LangFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/ImageHost.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"

#include "platform/forms/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A language file whose companion section holds 55 entries "forum k", with
// entry 5 left without quotes.
langtest::LangLines fixture() {
  langtest::LangLines l;
  l.forum = {"xxxx========== companion"};
  for (int k = 0; k < 55; ++k)
    l.forum << (k == 5 ? QByteArray("no quotes here") : "\"forum " + QByteArray::number(k) + "\" rest");
  l.forum << "closing line";
  return l;
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class Postelle : public ::testing::Test {
 public:
  void SetUp() override {
    donnees_ = testenv::dataHome() + "/Velistrom";
    prog_ = testenv::home() + "/prog";
    QDir().mkpath(donnees_);
    QDir().mkpath(prog_);
  }
  QStringList boxes() const { return recorder_.boxes(); }
  testenv::BoxRecorder recorder_;
  void installe(const langtest::LangLines& l, const QByteArray& code = "ConstPRJA") {
    write(donnees_ + "/spoken.txt", code + "\r\n");
    write(prog_ + "/" + code + "_codN.txt", langtest::scrambled(l));
  }
  // The built program copied beside the fixture's language file, its boxes
  // logged instead of shown.
  bool copieProgramme() const { return QFile::copy(testenv::binDir() + "/Postelle", prog_ + "/Postelle"); }
  QString journal() const { return testenv::home() + "/boxes.log"; }
  QStringList logged() const {
    QFile f(journal());
    if (!f.open(QIODevice::ReadOnly)) return QStringList();
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  void start(QProcess& p, const QStringList& args) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELISTROM_MSGBOX_LOG", journal());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(prog_ + "/Postelle", args);
  }
  QString donnees_, prog_;
};

TEST_F(Postelle, TextsGoToTheirNumberedGlobals) {
  installe(fixture());
  gLngForum05 = "old";
  ASSERT_TRUE(ConstAppli::chargerTextes(donnees_, prog_));
  EXPECT_EQ(gLngForum00, "forum 0");
  EXPECT_EQ(gLngForum03, "forum 3");
  EXPECT_EQ(gLngForum04, "forum 4");
  EXPECT_EQ(gLngForum05, "");  // no text on that line
  EXPECT_EQ(gLngForum29, "forum 29");
  EXPECT_EQ(gLngForum30, "forum 30");
  EXPECT_TRUE(boxes().isEmpty());
}

// Qt's own buttons follow the language file: French for the French one.
TEST_F(Postelle, QtsButtonsSpeakTheLanguageChosen) {
  auto cancel = [] { return QMessageBox().addButton(QMessageBox::Cancel)->text(); };
  for (const auto& [code, texte] : {std::pair{"ConstPRJF", "Annuler"}, {"ConstPRJA", "Cancel"}}) {
    installe(fixture(), code);
    ASSERT_TRUE(ConstAppli::chargerTextes(donnees_, prog_));
    EXPECT_EQ(cancel(), texte) << code;
  }
  vb::useQtTexts(QString());
}

// Told in the language the language file names, or, before any language was
// chosen (or with none to read), each line in both: French / English.
TEST_F(Postelle, UnusableLanguageSetUpEndsWithAMessageAndSetsNothing) {
  struct Cas {
    const char* nom;
    std::function<void(Postelle&)> prepare;
    QString texte;  // the whole box
  };
  const auto sansMarqueur = [](const QByteArray& code) {
    return [code](Postelle& t) {
      langtest::LangLines l = fixture();
      l.forum.removeFirst();
      t.installe(l, code);
    };
  };
  const QString spoken = donnees_ + "/spoken.txt";
  const QString aucuneLangue =
      "Postelle ne peut pas démarrer. / Postelle cannot start.\n"
      "Fichier de langue inutilisable / Unusable language file\n" +
      spoken + "\naucune langue n'a été choisie. / no language has been chosen.";
  const Cas cas[] = {
      {"no spoken.txt", [](Postelle&) {}, aucuneLangue},
      {"empty spoken.txt", [](Postelle& t) { write(t.donnees_ + "/spoken.txt", "\r\n"); }, aucuneLangue},
      {"no language file", [](Postelle& t) { write(t.donnees_ + "/spoken.txt", "ConstPRJF\r\n"); },
       "Postelle ne peut pas démarrer. / Postelle cannot start.\n"
       "Fichier de langue inutilisable / Unusable language file\n" +
           prog_ + "/ConstPRJF_codN.txt\nle fichier ne peut pas être lu. / the file cannot be read."},
      {"no marker, French", sansMarqueur("ConstPRJF"),
       "Postelle ne peut pas démarrer.\nFichier de langue inutilisable\n" + prog_ +
           "/ConstPRJF_codN.txt\nla partie du programme compagnon manque."},
      {"no marker, English", sansMarqueur("ConstPRJA"),
       "Postelle cannot start.\nUnusable language file\n" + prog_ +
           "/ConstPRJA_codN.txt\nthe companion's section is missing."},
  };
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    QFile::remove(donnees_ + "/spoken.txt");
    QDir(prog_).removeRecursively();
    c.prepare(*this);
    gLngForum03 = "before";
    EXPECT_FALSE(ConstAppli::chargerTextes(donnees_, prog_));
    EXPECT_EQ(gLngForum03, "before");
    const QStringList b = boxes();
    ASSERT_EQ(b.size(), ++n);
    EXPECT_TRUE(b.last().startsWith("critical|")) << b.last().toStdString();
    EXPECT_EQ(b.last().section('|', 2), c.texte);
  }
  vb::useQtTexts(QString());
}

// The program reads its language file beside itself, so the test runs a copy
// of it in a folder holding the fixture.
TEST_F(Postelle, ProgramShowsItsWindowUntilItIsEnded) {
  const QString original = testenv::binDir() + "/Postelle";
  if (!QFile::exists(original)) GTEST_SKIP() << "no Postelle in VELISTROM_BIN_DIR";
  ASSERT_TRUE(copieProgramme());
  const QString histo = donnees_ + "/historforum.txt";
  // The window is up once its load has filled the history menu (which creates the file).
  auto showsItsWindow = [&](QProcess& p) {
    for (int i = 0; i < 300 && !QFile::exists(histo); ++i) p.waitForFinished(50);
    return QFile::exists(histo) && p.state() == QProcess::Running;
  };

  {
    QProcess p;
    start(p, {"/tmp/a.jpg"});  // no language chosen yet
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
  }
  // Each line in both languages, none having been chosen.
  ASSERT_EQ(logged().size(), 1);
  EXPECT_EQ(logged()[0],
            "critical|Postelle|Postelle ne peut pas démarrer. / Postelle cannot start.\\n"
            "Fichier de langue inutilisable / Unusable language file\\n" +
                donnees_ + "/spoken.txt\\naucune langue n'a été choisie. / no language has been chosen.");

  installe(fixture());
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::green);
  const QString picture = donnees_ + "/tempocapt/my pic.jpg";
  QDir().mkpath(donnees_ + "/tempocapt");
  ASSERT_TRUE(img.save(picture, "JPG"));
  // Nothing a path can be is ever waited on: a FIFO with no writer, a folder,
  // a device that never ends.
  const QString fifo = donnees_ + "/tempocapt/fifo.jpg";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Cas {
    QStringList args;
    int boxes;      // in the journal once the window is up
    QString raison;  // of the last box, when the picture cannot be read
  };
  const Cas cas[] = {
      {picture.split(' '), 1, {}},  // split by a shell at its blank: joined again
      {{donnees_ + "/missing.jpg"}, 2, "the file does not exist"},  // says why, and the window still opens
      {{fifo}, 3, "it is not a regular file"},
      {{donnees_ + "/tempocapt"}, 4, "it is not a regular file"},
      {{"/dev/zero"}, 5, "it is not a regular file"},
  };
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  qputenv("VELISTROM_IMAGE_HOST", host.address().toLocal8Bit());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QFile::remove(histo);
    QProcess p;
    start(p, c.args);
    ASSERT_TRUE(showsItsWindow(p));
    EXPECT_EQ(logged().size(), c.boxes);
    if (!c.raison.isEmpty()) {
      EXPECT_EQ(logged().last(), "exclamation|Postelle|The file \"" + c.args[0] + "\" cannot be read as a picture (" +
                                     c.raison + ").");
    }
    p.terminate();  // the session ends
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
  }
  qunsetenv("VELISTROM_IMAGE_HOST");
  EXPECT_EQ(host.requests().size(), 0);
  EXPECT_TRUE(QFile::exists(picture));  // only Quit deletes the picture
}

// A session end is an unload: the history is trimmed, and the program ends well.
TEST_F(Postelle, AnIdleProgramEndsOnAQuitSignalWithItsHistoryTrimmed) {
  if (!QFile::exists(testenv::binDir() + "/Postelle")) GTEST_SKIP() << "no Postelle in VELISTROM_BIN_DIR";
  ASSERT_TRUE(copieProgramme());
  installe(fixture());
  QByteArray soixante;
  for (int i = 1; i <= 60; ++i)
    soixante += histo::ligneFichier(histo::texteEntree(QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                                                       "http://h.test/zimage/id" + QString::number(i) + ".php"));
  const QString histo = donnees_ + "/historforum.txt";
  write(histo, soixante);
  QProcess p;
  start(p, {donnees_ + "/missing.jpg"});
  // Up once its load has said the picture cannot be read.
  ASSERT_TRUE(testsupport::waitFor([&] { return !logged().isEmpty(); }, 30000)) << "no window";
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  QFile f(histo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), soixante.mid(soixante.size() / 6)) << "the newest 50 of 60";
}

}  // namespace
