// The one choice of language for the texts built into the programs.
#include "common/Langue.h"

#include "tests/platform/forms/TestForms.h"  // readable QString values in failures

#include <gtest/gtest.h>

using langue::Langue;

// With a language given, selon returns that language's text. With Aucune it joins the texts line
// by line as "fr / en": a line that is the same in both, or empty on one side, appears once, and
// texts with different line counts give the French lines, then the English ones.
TEST(Langue, EachTextInTheLanguageChosenAndBothLineByLineBeforeAChoice) {
  const struct {
    const char* nom;
    const char* fr;
    const char* en;
    const char* aucune;  // what shows with no language chosen
  } cas[] = {
      {"one line", "Choix de la langue", "Language choice", "Choix de la langue / Language choice"},
      {"line by line", "Impossible d'écrire\n/a/b\nle disque est plein",
       "Cannot write\n/a/b\nthe disk is full",
       "Impossible d'écrire / Cannot write\n/a/b\nle disque est plein / the disk is full"},
      {"the same in both", "OK", "OK", "OK"},
      {"a line one of them leaves empty", "Titre\n\nfin", "Title\nblank\nend",
       "Titre / Title\nblank\nfin / end"},
      {"lines that do not pair up", "un\ndeux", "one", "un\ndeux\none"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const QString fr = QString::fromUtf8(c.fr), en = QString::fromUtf8(c.en);
    EXPECT_EQ(langue::selon(Langue::Francais, fr, en), fr);
    EXPECT_EQ(langue::selon(Langue::Anglais, fr, en), en);
    EXPECT_EQ(langue::selon(Langue::Aucune, fr, en), QString::fromUtf8(c.aucune));
    // The two-text form follows the process's choice.
    for (const Langue l : {Langue::Francais, Langue::Anglais, Langue::Aucune}) {
      // choisir sets one choice for the whole process, which the two-text form of selon reads; the
      // loop leaves it at Aucune.
      langue::choisir(l);
      EXPECT_EQ(langue::selon(fr, en), langue::selon(l, fr, en));
    }
  }
}

// duCode compares the first nine characters, with case counted; any other code gives Aucune.
// choisirCode replaces an earlier French choice even when the code names no language.
TEST(Langue, TheCodeOfTheLanguageFileNamesTheLanguage) {
  const struct {
    const char* code;
    Langue langue;
  } cas[] = {
      {"ConstPRJF", Langue::Francais},
      {"ConstPRJA", Langue::Anglais},
      {"ConstPRJF_codN", Langue::Francais},  // its first 9 characters count
      {"ConstPRJ", Langue::Aucune},
      {"constprjf", Langue::Aucune},
      {"", Langue::Aucune},
      {"ConstPRJD", Langue::Aucune},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(langue::duCode(c.code), c.langue);
    langue::choisir(Langue::Francais);
    langue::choisirCode(c.code);
    EXPECT_EQ(langue::choisie(), c.langue);
  }
}
