// Why a write failed, as the boxes say it in either language.
#include "platform/ErrorText.h"

#include "tests/platform/forms/TestForms.h"  // readable QString values in failures

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// writeFailureText gives French for "fr" and English for the empty language, and EACCES and EPERM
// share their wording. Codes outside the table, EIO here, fall back to the strerror text in both
// languages.
TEST(WriteFailureText, BuiltInForTheUsualOnesTheSystemsOtherwise) {
  const struct {
    int error;
    const char* fr;
    const char* en;
  } cases[] = {
      {ENOSPC, "Plus de place sur le disque", "No space left on the disk"},
      {EDQUOT, "Quota de disque dépassé", "Disk quota exceeded"},
      {EFBIG, "Fichier trop volumineux", "File too large"},
      {EACCES, "Accès refusé", "Access denied"},
      {EPERM, "Accès refusé", "Access denied"},
      {EROFS, "Disque en lecture seule", "Read-only disk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(platform::writeFailureText(c.error, "fr"), QString::fromUtf8(c.fr));
    EXPECT_EQ(platform::writeFailureText(c.error, ""), QString::fromUtf8(c.en));
  }
  for (const char* language : {"fr", ""})
    EXPECT_EQ(platform::writeFailureText(EIO, language), QString::fromLocal8Bit(std::strerror(EIO)));
}
