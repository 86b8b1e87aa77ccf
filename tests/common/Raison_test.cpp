// Why a file could not be written, as the boxes say it in either language.
#include "common/Raison.h"

#include "platform/FileWrite.h"
#include "tests/platform/forms/TestForms.h"  // readable QString values in failures

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(Raison, OurOwnWordsForTheUsualOnesTheSystemsOtherwise) {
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
      {platform::WriteResult::kNotRegular, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(raison::texteErreur(c.error, true), QString::fromUtf8(c.fr));
    EXPECT_EQ(raison::texteErreur(c.error, false), QString::fromUtf8(c.en));
  }
  for (const bool francais : {true, false})
    EXPECT_EQ(raison::texteErreur(EIO, francais), QString::fromLocal8Bit(std::strerror(EIO)));
}
