// Why a file could not be written or read, as the boxes say it in the
// language chosen, or in both before a choice.
#include "common/Raison.h"

#include "platform/FileWrite.h"
#include "tests/platform/forms/TestForms.h"  // readable QString values in failures
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using langue::Langue;

// Each errno in the table has fixed wording in both languages, and Langue::Aucune joins the two as
// "French / English". ENOSPC, for example, reads "le disque est plein / the disk is full". A code
// outside the table, EIO here, gets the system's strerror text in every language, and Aucune does
// not double it.
TEST(Raison, OurOwnWordsForTheUsualOnesTheSystemsOtherwise) {
  // The error field also holds platform::WriteResult::kNotRegular, so texteErreur reads that
  // constant from the same int space as errno values.
  const struct {
    int error;
    const char* fr;
    const char* en;
  } cases[] = {
      {ENOSPC, "le disque est plein", "the disk is full"},
      {EDQUOT, "votre quota d'espace disque est atteint", "your disk quota is used up"},
      {EFBIG, "le fichier dépasse la taille permise", "the file is larger than allowed"},
      {EACCES, "l'accès est refusé", "access is refused"},
      {EPERM, "l'accès est refusé", "access is refused"},
      {EROFS, "le disque est en lecture seule", "the disk is read-only"},
      {ELOOP, "ses liens symboliques tournent en boucle", "its symbolic links go round in a loop"},
      {platform::WriteResult::kNotRegular, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const QString fr = QString::fromUtf8(c.fr), en = QString::fromUtf8(c.en);
    EXPECT_EQ(raison::texteErreur(c.error, Langue::Francais), fr);
    EXPECT_EQ(raison::texteErreur(c.error, Langue::Anglais), en);
    EXPECT_EQ(raison::texteErreur(c.error, Langue::Aucune), fr + " / " + en);
    // Without a language given, the one chosen.
    langue::choisir(Langue::Francais);
    // langue::choisir sets the language that the one-argument texteErreur uses. It stays set after
    // the loop, which ends with English chosen.
    EXPECT_EQ(raison::texteErreur(c.error), fr);
    langue::choisir(Langue::Anglais);
    EXPECT_EQ(raison::texteErreur(c.error), en);
  }
  for (const Langue l : {Langue::Francais, Langue::Anglais, Langue::Aucune})
    EXPECT_EQ(raison::texteErreur(EIO, l), QString::fromLocal8Bit(std::strerror(EIO)));
}

// What the place of a file says of why it cannot be read, whatever the
// reader then makes of it; a link is followed.
TEST(Raison, WhyAFileCannotBeReadFromItsPlace) {
  // The files go under the test environment's home. mkpath also succeeds when the folder already
  // exists.
  const QString dir = testenv::home() + "/lecture";
  ASSERT_TRUE(QDir().mkpath(dir));
  // Creates or truncates a file, sizes it with resize and returns its path. It runs while the
  // table below is built, so every file exists before the first check.
  const auto fichier = [&](const QString& nom, qint64 taille) {
    QFile f(dir + "/" + nom);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(f.resize(taille));
    return f.fileName();
  };
  const QString fifo = dir + "/fifo";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString boucle = dir + "/boucle";
  // "boucle" is a relative link to itself, so following it fails with a symbolic-link loop.
  ASSERT_EQ(::symlink("boucle", QFile::encodeName(boucle).constData()), 0);
  const QString versDevice = dir + "/null";
  ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(versDevice).constData()), 0);
  const QString versFichier = dir + "/lien";
  // "lien" points at "petit", which exists only once the table below creates it. Until then the
  // link dangles.
  ASSERT_EQ(::symlink("petit", QFile::encodeName(versFichier).constData()), 0);
  // borne -1 means no size bound, and a bound is inclusive: 65536 bytes against 65536 gives empty
  // text, while 65537 gives a reason. At 64 << 20 = 67108864 the bound reads "64 Mo"/"64 MB",
  // while 65536 is given in bytes. The link case checks a 10-byte target against 20 and finds
  // nothing, so the size is the target's.
  const struct {
    const char* nom;
    QString chemin;
    qint64 borne;
    const char* fr;  // empty: the place says nothing against it
    const char* en;
  } cas[] = {
      {"missing", dir + "/absent", -1, "le fichier n'existe pas", "the file does not exist"},
      {"a folder", dir, -1, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
      {"a FIFO", fifo, -1, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
      {"a link to a device", versDevice, -1, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
      {"a link loop", boucle, -1, "ses liens symboliques tournent en boucle",
       "its symbolic links go round in a loop"},
      {"over a bound in bytes", fichier("grand", 65537), 65536, "le fichier dépasse 65536 octets",
       "the file is larger than 65536 bytes"},
      {"over a bound in MB", fichier("enorme", (64 << 20) + 1), 64 << 20, "le fichier dépasse 64 Mo",
       "the file is larger than 64 MB"},
      {"at the bound", fichier("juste", 65536), 65536, "", ""},
      {"a regular file", fichier("petit", 10), -1, "", ""},
      {"a link to one", versFichier, 20, "", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    langue::choisir(Langue::Francais);
    // The language comes from langue::choisir, not from an argument, and both are checked for each
    // case.
    EXPECT_EQ(raison::texteLecture(c.chemin, c.borne), QString::fromUtf8(c.fr));
    langue::choisir(Langue::Anglais);
    EXPECT_EQ(raison::texteLecture(c.chemin, c.borne), QString::fromUtf8(c.en));
  }
}
