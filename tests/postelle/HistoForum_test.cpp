// The upload history: its entries, the trim to the newest fifty, two programs
// writing at once, and the menu that lists and re-selects earlier uploads.
#include "postelle/HistoForum.h"
#include "common/Langue.h"
#include "common/Raison.h"
#include "platform/Clipboard.h"
#include "tests/support/ChildEntry.h"
#include "tests/platform/PictureFixtures.h"
#include "tests/postelle/ForumFixture.h"
#include "tests/postelle/OpenFault.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QMenu>
#include <QAction>
#include <QThread>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using forumtest::Etat;
using forumtest::Forum;

QString entree(int n) {
  return histo::texteEntree(QDateTime(QDate(2026, 1, 2), QTime(3, 4)),
                            "http://h.test/zimage/id" + QString::number(n) + ".php");
}

// The history's read bound, as the README gives it: "the upload history of `Postelle` 4 MiB".
constexpr qint64 kBorneHisto = qint64(4) << 20;

// A history of `taille` bytes that is a hole (one long line of zeros, damage)
// and then one entry: the disk holds only the entry.
void histoCreuse(const QString& chemin, qint64 taille, const QString& texte) {
  const QByteArray fin = "\n" + histo::ligneFichier(texte);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_TRUE(f.resize(taille - fin.size()));
  ASSERT_TRUE(f.seek(taille - fin.size()));
  ASSERT_EQ(f.write(fin), fin.size());
}

QByteArray lireTout(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Histo : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier_ = testenv::dataHome() + "/Velistrom";
    QDir().mkpath(dossier_);
    langue::choisir(langue::Langue::Anglais);  // the reasons below are the English ones
  }
  QByteArray contenu() const {
    QFile f(histo::cheminHisto(dossier_));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void ecrire(int n) const {
    QFile f(histo::cheminHisto(dossier_));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int i = 1; i <= n; ++i) f.write(histo::ligneFichier(entree(i)));
  }
  QString dossier_;
};

TEST_F(Histo, EntryIsTheDateAndThePagePaddedTo120) {
  const QString e = histo::texteEntree(QDateTime(QDate(2026, 3, 7), QTime(9, 5)), "http://h.test/zimage/A.php");
  EXPECT_EQ(e, QString("2026/03/07 - http://h.test/zimage/A.php").leftJustified(120));
  EXPECT_EQ(histo::ligneFichier(e), '"' + e.toUtf8() + "\"\r\n");
  // A page too long for the padding is kept whole rather than cut or refused.
  const QString longue = "http://h.test/zimage/" + QString(120, 'x') + ".php";
  EXPECT_EQ(histo::texteEntree(QDateTime(QDate(2026, 3, 7), QTime()), longue), "2026/03/07 - " + longue);

  ASSERT_TRUE(histo::ajouter(dossier_, e));
  ASSERT_TRUE(histo::ajouter(dossier_, "2026/03/08 - " + longue));
  EXPECT_EQ(histo::lire(dossier_).entrees, (QStringList{e, "2026/03/08 - " + longue}));
}

TEST_F(Histo, TrimKeepsTheNewestFifty) {
  struct Cas {
    int entrees;
    int premiere;  // the oldest entry left
  };
  const Cas cas[] = {{0, 0}, {1, 1}, {50, 1}, {51, 2}, {120, 71}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.entrees);
    ecrire(c.entrees);
    const QByteArray avant = contenu();
    ASSERT_TRUE(histo::tailler(dossier_));
    const QStringList reste = histo::lire(dossier_).entrees;
    ASSERT_EQ(reste.size(), std::min(c.entrees, 50));
    if (c.entrees <= 50) {
      EXPECT_EQ(contenu(), avant);  // left as it was
    }
    for (int i = 0; i < reste.size(); ++i) EXPECT_EQ(reste[i], entree(c.premiere + i));
    for (const QByteArray& ligne : contenu().split('\n'))
      if (!ligne.isEmpty()) {
        EXPECT_EQ(ligne.size(), 123);  // quotes, 120 characters, CR
      }
    EXPECT_EQ(QDir(dossier_).entryList(QDir::Files), QStringList{"historforum.txt"});  // no scratch left
  }
}

// A line beyond the limit is damage: skipped, counted, never held whole; the
// limit counts characters, not bytes.
TEST_F(Histo, LinesBeyondTheLimitAreSkippedAndCounted) {
  const QByteArray limite = '"' + QByteArray(histo::kLigneMax - 2, 'a') + '"';
  const QString accents = '"' + QString(histo::kLigneMax - 2, QChar(0x00E9)) + '"';
  struct Ligne {
    QByteArray octets;
    bool gardee;
  };
  const Ligne lignes[] = {
      {histo::ligneFichier(entree(1)), true},
      {limite + "\r\n", true},
      {limite + "b\r\n", false},
      {accents.toUtf8() + "\r\n", true},  // four thousand characters in twice the bytes
      {histo::ligneFichier(entree(2)), true},
      {QByteArray(3 << 20, 'x') + "\n", false},
      {histo::ligneFichier(entree(3)), true},
      {QByteArray(100000, 'y'), false},  // the last line, with no end
  };
  {
    QFile f(histo::cheminHisto(dossier_));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Ligne& l : lignes) f.write(l.octets);
  }
  const histo::Lecture l = histo::lire(dossier_);
  EXPECT_TRUE(l.erreur.isEmpty());
  EXPECT_EQ(l.endommagees, 3);
  EXPECT_EQ(l.entrees, (QStringList{entree(1), QString(histo::kLigneMax - 2, 'a'), accents.mid(1).chopped(1),
                                    entree(2), entree(3)}));

  // The trim takes the damage away, though no entry goes: it is told once.
  ASSERT_TRUE(histo::tailler(dossier_));
  const histo::Lecture apres = histo::lire(dossier_);
  EXPECT_EQ(apres.endommagees, 0);
  EXPECT_EQ(apres.entrees, l.entrees);
}

TEST_F(Histo, TrimOfALongHistoryWithDamageKeepsTheNewestFifty) {
  {
    QFile f(histo::cheminHisto(dossier_));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 20000; ++i) {
      if (i % 5000 == 0) f.write(QByteArray(histo::kLigneMax + 1, 'z') + "\r\n");
      f.write(histo::ligneFichier(entree(i)));
    }
  }
  ASSERT_TRUE(histo::tailler(dossier_));
  QStringList attendues;
  for (int i = 19951; i <= 20000; ++i) attendues << entree(i);
  const histo::Lecture l = histo::lire(dossier_);
  EXPECT_EQ(l.entrees, attendues);
  EXPECT_EQ(l.endommagees, 0);
}

// A FIFO in the history's place would block the start for good.
TEST_F(Histo, AHistoryThatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(histo::cheminHisto(dossier_)).constData(), 0600), 0);
  const histo::Lecture l = histo::lire(dossier_);
  EXPECT_TRUE(l.entrees.isEmpty());
  EXPECT_EQ(l.erreur, "it is not a regular file");
  QString pourquoi;
  EXPECT_FALSE(histo::tailler(dossier_, &pourquoi));
  EXPECT_EQ(pourquoi, "it is not a regular file");
  QFile::remove(histo::cheminHisto(dossier_));
}

// A last line left without its end (an editor, a write cut short) would take
// the new entry into it, and the menu would lose it.
TEST_F(Histo, AnEntryAddedAfterALastLineWithoutItsEndStartsALineOfItsOwn) {
  const struct {
    const char* what;
    QByteArray avant;
    QStringList lues;  // the entries before the new one
  } cas[] = {
      {"an entry without its line end", histo::ligneFichier(entree(1)).chopped(2), {entree(1)}},
      {"a line end alone (CR)", histo::ligneFichier(entree(1)).chopped(1), {entree(1)}},
      {"a whole entry", histo::ligneFichier(entree(1)), {entree(1)}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.what);
    {
      QFile f(histo::cheminHisto(dossier_));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.avant);
    }
    ASSERT_TRUE(histo::ajouter(dossier_, entree(2)));
    EXPECT_EQ(histo::lire(dossier_).entrees, c.lues + QStringList{entree(2)});
    EXPECT_TRUE(contenu().endsWith(histo::ligneFichier(entree(2))));
  }
}

// An upload added to a FIFO in the history's place: refused at once, not left
// waiting for a reader that never comes (the link just made must not be lost
// in a hang). Should it wait, a reader is opened to let it go.
TEST_F(Histo, AnUploadAddedToAHistoryThatIsNoRegularFileIsRefusedWithoutWaiting) {
  const QByteArray fifo = QFile::encodeName(histo::cheminHisto(dossier_));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  std::atomic<bool> fini{false};
  bool ajoute = true;
  QString pourquoi;
  std::thread envoi([&] {
    ajoute = histo::ajouter(dossier_, entree(1), &pourquoi);
    fini = true;
  });
  const bool aTemps = testsupport::waitFor([&] { return fini.load(); }, 10000);
  if (!aTemps) ::close(::open(fifo.constData(), O_RDONLY | O_NONBLOCK));
  envoi.join();
  EXPECT_TRUE(aTemps) << "the append waited on the FIFO";
  EXPECT_FALSE(ajoute);
  EXPECT_FALSE(pourquoi.isEmpty());
  QFile::remove(histo::cheminHisto(dossier_));
}

// A lock that cannot be taken says why, in the language chosen: its file could
// not be made (a full disk; here a file size limit), or another program holds it.
TEST_F(Histo, ALockNotTakenSaysWhyInTheLanguageChosen) {
  ecrire(3);
  const QByteArray avant = contenu();
  for (const bool fr : {false, true}) {
    SCOPED_TRACE(fr ? "French" : "English");
    langue::choisir(fr ? langue::Langue::Francais : langue::Langue::Anglais);
    QString pourquoi;
    {
      fixtures::FileSizeLimit limite(4);  // the lock file's few bytes do not fit
      EXPECT_FALSE(histo::ajouter(dossier_, entree(9), &pourquoi));
    }
    EXPECT_EQ(pourquoi, fr ? QString("le verrou de l'historique des envois n'a pas pu être créé : "
                                     "le fichier dépasse la taille permise")
                           : QString("the lock file of the upload history could not be made: "
                                     "the file is larger than allowed"));
    EXPECT_EQ(contenu(), avant);
  }
  // A fresh lock file of another program: taken as held for the whole wait.
  QFile autre(dossier_ + "/historforum.lock");
  ASSERT_TRUE(autre.open(QIODevice::WriteOnly));
  autre.close();
  QString pourquoi;
  EXPECT_FALSE(histo::ajouter(dossier_, entree(9), &pourquoi));
  EXPECT_EQ(pourquoi, "l'historique des envois est tenu par un autre programme");
  autre.remove();
  EXPECT_EQ(contenu(), avant);
}

// A lock file that cannot be made says why by the system's own reason, not by
// Qt's coarse "permission", which a read-only disk gives too.
TEST_F(Histo, ALockFileThatCannotBeMadeGivesTheSystemsReason) {
  const QString fichier = dossier_ + "/a-file";
  QFile(fichier).open(QIODevice::WriteOnly);
  const struct {
    const char* quoi;
    QString dossier;
    int panne;  // the open of the lock file fails so; 0: it fails by itself
    int attendue;
  } cas[] = {
      {"a folder path that is a file", fichier, 0, ENOTDIR},
      {"a read-only disk", dossier_, EROFS, EROFS},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    QString pourquoi;
    {
      testsupport::OpenFault panne("/historforum.lock", c.panne);
      EXPECT_FALSE(histo::ajouter(c.dossier, entree(1), &pourquoi));
    }
    EXPECT_EQ(pourquoi, "the lock file of the upload history could not be made: " +
                            raison::texteErreur(c.attendue, langue::Langue::Anglais));
  }
  EXPECT_FALSE(QFile::exists(histo::cheminHisto(dossier_)));
}

// Made by the one writer: the user's alone, as every file of the data folder.
TEST_F(Histo, MissingFileIsCreatedEmpty) {
  const mode_t masque = ::umask(022);
  const histo::Lecture l = histo::lire(dossier_);
  ::umask(masque);
  EXPECT_TRUE(l.entrees.isEmpty());
  EXPECT_TRUE(l.erreur.isEmpty());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(histo::cheminHisto(dossier_)).constData(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Read up to its bound: a history at the bound is read; one a byte over it is
// neither read nor trimmed (which would read it whole), says why in the
// language chosen, and takes an upload's line all the same.
TEST_F(Histo, AHistoryOverItsBoundIsLeftAsItIsAndSaysWhy) {
  const QString chemin = histo::cheminHisto(dossier_);
  histoCreuse(chemin, kBorneHisto, entree(7));
  const histo::Lecture lue = histo::lire(dossier_);
  EXPECT_TRUE(lue.erreur.isEmpty()) << lue.erreur.toStdString();
  EXPECT_EQ(lue.entrees, QStringList{entree(7)});
  EXPECT_EQ(lue.endommagees, 1);

  const struct {
    langue::Langue langue;
    const char* raison;
  } cas[] = {
      {langue::Langue::Anglais, "\" is larger than 4 MB, the most Postelle reads of it"},
      {langue::Langue::Francais, " » dépasse 4 Mo, le plus que Postelle en lit"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.raison);
    langue::choisir(c.langue);
    histoCreuse(chemin, kBorneHisto + 1, entree(7));
    const QByteArray avant = lireTout(chemin);
    const histo::Lecture l = histo::lire(dossier_);
    EXPECT_TRUE(l.entrees.isEmpty());
    EXPECT_TRUE(l.erreur.contains(chemin + QString::fromUtf8(c.raison))) << l.erreur.toStdString();
    EXPECT_FALSE(l.erreur.contains(" / ")) << "in one language";
    ASSERT_TRUE(histo::tailler(dossier_));
    EXPECT_EQ(lireTout(chemin), avant);
    ASSERT_TRUE(histo::ajouter(dossier_, entree(8)));
    EXPECT_EQ(lireTout(chemin), avant + histo::ligneFichier(entree(8)));
  }
  langue::choisir(langue::Langue::Aucune);
}

TEST_F(Histo, PageAndIdAreReadBackFromTheLastMarks) {
  struct Cas {
    QString texte;
    std::optional<histo::Upload> attendu;
  };
  const Cas cas[] = {
      {entree(7), histo::Upload{"http://h.test/zimage/id7.php", "http://h.test", "id7"}},
      {"2026/01/02 - http://h.test/zimage/a.php.b.php  x", histo::Upload{"http://h.test/zimage/a.php.b.php", "http://h.test", "a.php.b"}},
      {"2026/01/02 - http://h.test/zimage/x/zimage/Q9.php", histo::Upload{"http://h.test/zimage/x/zimage/Q9.php", "http://h.test/zimage/x", "Q9"}},
      {"2026/01/02 - http://h.test/zimage/Q9", std::nullopt},
      {"2026/01/02 - http://h.test/Q9.php", std::nullopt},
      {"short", std::nullopt},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    const auto u = histo::lireEntree(c.texte);
    ASSERT_EQ(u.has_value(), c.attendu.has_value());
    if (!u) continue;
    EXPECT_EQ(u->page, c.attendu->page);
    EXPECT_EQ(u->adresseHote, c.attendu->adresseHote);
    EXPECT_EQ(u->idImage, c.attendu->idImage);
  }
}

// The child side of the next test: appends or trims as its parent asks.
VELISTROM_CHILD_ENTRY(WritesWhatItsParentAsks) {
  const QString dossier = qEnvironmentVariable("HISTO_CHILD_FOLDER");
  ASSERT_FALSE(dossier.isEmpty());
  const QString tache = qEnvironmentVariable("HISTO_CHILD_TASK");
  const int fois = qEnvironmentVariableIntValue("HISTO_CHILD_COUNT");
  // Both programs start their work together, once each has said it is ready.
  QFile pret(dossier + "/ready-" + tache);
  ASSERT_TRUE(pret.open(QIODevice::WriteOnly));
  pret.close();
  QElapsedTimer attente;
  attente.start();
  while (!QFile::exists(dossier + "/go") && attente.elapsed() < 30000) QThread::msleep(1);
  for (int i = 1; i <= fois; ++i) {
    if (tache == "trim")
      ASSERT_TRUE(histo::tailler(dossier));
    else
      ASSERT_TRUE(histo::ajouter(dossier, entree(1000 * tache.toInt() + i)));
  }
}

// Two posting programs at once: every line arrives whole, and a trim in one
// loses nothing the other appends meanwhile.
TEST_F(Histo, TwoProgramsAtOnceLoseNothing) {
  auto lancer = [&](QProcess& p, const QString& tache, int fois) {
    QProcessEnvironment env = testsupport::childEnvironment("WritesWhatItsParentAsks");
    env.insert("HISTO_CHILD_FOLDER", dossier_);
    env.insert("HISTO_CHILD_TASK", tache);
    env.insert("HISTO_CHILD_COUNT", QString::number(fois));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
  };
  auto partir = [&](const QStringList& taches) {
    QElapsedTimer t;
    t.start();
    for (const QString& tache : taches)
      while (!QFile::exists(dossier_ + "/ready-" + tache) && t.elapsed() < 30000) QThread::msleep(5);
    QFile go(dossier_ + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
  };
  // Two programs doing their task at once, until both have ended.
  auto ensemble = [&](const QString& tacheA, int foisA, const QString& tacheB, int foisB) {
    QProcess a, b;
    lancer(a, tacheA, foisA);
    lancer(b, tacheB, foisB);
    partir({tacheA, tacheB});
    for (QProcess* p : {&a, &b}) {
      ASSERT_TRUE(p->waitForFinished(60000));
      EXPECT_EQ(p->exitCode(), 0);
    }
    for (const QString& f : QStringList{"go", "ready-" + tacheA, "ready-" + tacheB}) QFile::remove(dossier_ + "/" + f);
  };

  ensemble("1", 40, "2", 40);
  QStringList lu = histo::lire(dossier_).entrees;
  ASSERT_EQ(lu.size(), 80);
  for (int t : {1, 2}) {
    QStringList siens;
    for (const QString& e : lu)
      if (e.contains(QString("/id%1").arg(t))) siens << e;
    QStringList attendus;
    for (int i = 1; i <= 40; ++i) attendus << entree(1000 * t + i);
    EXPECT_EQ(siens, attendus);  // whole, and in their own order
  }

  // 80 entries, then one program appends 80 more while the other trims again
  // and again: a line appended while a trim rewrites the file must survive it.
  ensemble("trim", 400, "3", 80);
  ASSERT_TRUE(histo::tailler(dossier_));
  QStringList attendus = lu;
  for (int i = 1; i <= 80; ++i) attendus << entree(3000 + i);
  EXPECT_EQ(histo::lire(dossier_).entrees, attendus.mid(attendus.size() - 50));
}

// ---------------------------------------------------------------- the menu

TEST_F(Forum, MenuListsTheEntriesAndTellsOneFromNone) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  const QString nouvelle = histo::texteEntree(vb::Now(), host.address() + "/zimage/Xy12_ab-3.z.php");
  for (const int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    QStringList lignes;
    for (int i = 1; i <= n; ++i) lignes << QString::fromUtf8(histo::ligneFichier(entree(i)).chopped(2));
    ecrireHisto(lignes);
    FrmForum& f = ouvrir({copie()}, &host);
    ASSERT_EQ(f.mnulhisto.Count(), std::max(n, 1));
    EXPECT_EQ(f.mnulhisto[0].Enabled(), n > 0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(f.mnulhisto[i].Caption(), entree(i + 1));
    f.CmdUpload_Click();
    f.CmdUpload_Click();
    // Each upload is one more item, after the file's own.
    ASSERT_EQ(f.mnulhisto.Count(), n + 2);
    EXPECT_EQ(f.mnulhisto[n].Caption(), nouvelle);
    EXPECT_EQ(f.mnulhisto[n + 1].Caption(), nouvelle);
    EXPECT_TRUE(f.mnulhisto[n].Enabled() && f.mnulhisto[n + 1].Visible());
    EXPECT_EQ(lignesHisto().size(), n + 2);
    vb::resetFormsForTests();
  }
}

// Blank lines (an editor's, a line end doubled) are no uploads: the menu lists
// the entries alone.
TEST_F(Forum, BlankLinesOfTheHistoryMakeNoMenuEntries) {
  const QString e1 = QString::fromUtf8(histo::ligneFichier(entree(1)).chopped(2));
  const QString e2 = QString::fromUtf8(histo::ligneFichier(entree(2)).chopped(2));
  ecrireHisto({"", e1, "   ", "", "\t", e2, ""});
  FrmForum& f = ouvrir({copie()});
  ASSERT_EQ(f.mnulhisto.Count(), 2);
  EXPECT_EQ(f.mnulhisto[0].Caption(), entree(1));
  EXPECT_EQ(f.mnulhisto[1].Caption(), entree(2));
  EXPECT_EQ(f.MnuHisto.submenu()->actions().size(), 2);
  EXPECT_TRUE(testenv::dialogs().shown().empty()) << "blank lines are no damage";
}

// Damage is told once: the trim at unload takes it away. The menu shows every
// entry of a long history.
TEST_F(Forum, DamagedLinesAreToldOnceAndEveryEntryIsListed) {
  QStringList lignes;
  for (int i = 1; i <= 300; ++i) {
    if (i % 100 == 0) lignes << QString(histo::kLigneMax + 1, 'z');
    lignes << QString::fromUtf8(histo::ligneFichier(entree(i)).chopped(2));
  }
  ecrireHisto(lignes);
  testenv::dialogs().expectMsgBox("The upload history holds 3 damaged line(s)", vb::vbOK);
  {
    FrmForum& f = ouvrir({copie()});
    testenv::dialogs().verify();
    ASSERT_EQ(f.mnulhisto.Count(), 300);
    EXPECT_EQ(f.NbHisto, 299);
    for (int i : {0, 150, 299}) EXPECT_EQ(f.mnulhisto[i].Caption(), entree(i + 1));
    // The menu as it opens: every entry, in order.
    const QList<QAction*> actions = f.MnuHisto.submenu()->actions();
    ASSERT_EQ(actions.size(), 300);
    EXPECT_EQ(actions[299]->text(), entree(300));
    f.widget()->close();
  }
  EXPECT_EQ(lignesHisto().size(), 50);
  FrmForum& f = ouvrir({copie()});
  EXPECT_EQ(f.mnulhisto.Count(), 50);
  EXPECT_EQ(testenv::dialogs().shown().size(), 1u);
}

// A history over its bound at start: the box says why, the menu keeps its
// placeholder, an upload still adds its line, and the close leaves the file.
TEST_F(Forum, AHistoryOverItsBoundLeavesTheMenuEmptyAndStillTakesUploads) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  const QString chemin = donnees_ + "/historforum.txt";
  histoCreuse(chemin, kBorneHisto + 1, entree(7));
  const QByteArray avant = lireTout(chemin);
  testenv::dialogs().expectMsgBox("is larger than 4 MB", vb::vbOK);
  FrmForum& f = ouvrir({copie()}, &host);
  testenv::dialogs().verify();
  ASSERT_EQ(f.mnulhisto.Count(), 1);
  EXPECT_EQ(f.mnulhisto[0].Caption(), gLngForum29);
  EXPECT_FALSE(f.mnulhisto[0].Enabled());

  f.CmdUpload_Click();
  const QString nouvelle = histo::texteEntree(vb::Now(), host.address() + "/zimage/Xy12_ab-3.z.php");
  EXPECT_EQ(f.mnulhisto[0].Caption(), nouvelle);
  f.widget()->close();
  EXPECT_EQ(lireTout(chemin), avant + histo::ligneFichier(nouvelle));
}

TEST_F(Forum, ChoosingAnEntryMakesItCurrentAndFollowsItsId) {
  testenv::ImageHost host;
  ASSERT_TRUE(host.started());
  ecrireHisto({QString::fromUtf8(histo::ligneFichier(entree(4)).chopped(2)), "\"garbage\""});
  FrmForum& f = ouvrir({copie("pic.png")}, &host);
  f.CmdUpload_Click();
  f.OptTypLien[2].setValue(true);
  ASSERT_TRUE(f.TxtLienForum.Text().contains("Xy12_ab-3.z"));
  f.CdeCopier_Click();

  f.mnulhisto[0].trigger();
  EXPECT_EQ(ouverts(1), QStringList{"http://h.test/zimage/id4.php"});
  EXPECT_EQ(f.IdImage, "id4");
  EXPECT_EQ(f.Labverif.Caption(), "http://h.test/zimage/id4.php");
  // The code on show is the chosen upload's, with the current picture's extension.
  EXPECT_EQ(etat(f), (Etat{true, true, true, "[url=http://h.test/zimage/id4.php][img]http://h.test/miniature/id4.png[/img][/url]"}));
  EXPECT_EQ(f.GrandeMinia.Picture(), QImage(testenv::binDir() + "/MinIndisp.jpg"));
  f.CdeCopier_Click();
  EXPECT_EQ(platform::clipboard::text(), f.TxtLienForum.Text());

  // An entry without a page address is refused and changes nothing.
  testenv::dialogs().expectMsgBox("holds no usable page address", vb::vbOK);
  f.mnulhisto[1].trigger();
  testenv::dialogs().verify();
  EXPECT_EQ(f.IdImage, "id4");
  EXPECT_EQ(ouverts(1).size(), 1);
}

TEST_F(Forum, UploadsComeBackThroughTheHistoryOfTheNextRun) {
  testenv::ImageHost premier("success", "Run1");
  testenv::ImageHost second("success", "Run2");
  ASSERT_TRUE(premier.started() && second.started());
  {
    FrmForum& f = ouvrir({copie()}, &premier);
    f.CmdUpload_Click();
    f.options.adresseHote = second.address();
    f.CmdUpload_Click();
    f.widget()->close();  // the close box
  }
  FrmForum& f = ouvrir({copie()});
  ASSERT_EQ(f.mnulhisto.Count(), 2);
  f.mnulhisto[0].trigger();
  EXPECT_EQ(f.IdImage, "Run1");
  EXPECT_EQ(f.hoteLien, premier.address());
  f.mnulhisto[1].trigger();
  EXPECT_EQ(f.IdImage, "Run2");
  f.OptTypLien[8].setValue(true);
  EXPECT_EQ(f.TxtLienForum.Text(), second.address() + "/zimage/Run2.php");
  EXPECT_EQ(ouverts(2).size(), 2);
}

}  // namespace
