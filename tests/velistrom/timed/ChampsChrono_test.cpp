// The rules of the timed-capture window's fields, of Start and of the running
// series, without any widget.
#include "tests/platform/forms/TestForms.h"  // readable QString values in failures
#include "velistrom/timed/ChampsChrono.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using timed::ChampsChrono;

// The ten fields as "h:m:s h:m:s h:m:s ms".
QString Lecture(const ChampsChrono& c) {
  // Fields 1-3 are the start, 4-6 the end, 7-9 the period and 10 the milliseconds; each is read as
  // stored, so an unpadded "7" prints as "7".
  auto f = [&c](int i) { return c.champ(i); };
  return f(1) + ":" + f(2) + ":" + f(3) + " " + f(4) + ":" + f(5) + ":" + f(6) + " " + f(7) + ":" + f(8) + ":" +
         f(9) + " " + f(10);
}

// Fields set from a reading like Lecture's, by code.
void Poser(ChampsChrono& c, const QString& lecture) {
  // Splitting on ':' or ' ' gives ten parts; affecter writes them as code does, with no carry, so
  // "00:75:00" stays as written.
  const QStringList parts = lecture.split(QRegularExpression("[: ]"));
  for (int i = 1; i <= 10; ++i) c.affecter(i, parts[i - 1]);
}

}  // namespace

TEST(ChampsChrono, PlusAndMinusWrapAndCarry) {
  struct Cas {
    const char* avant;
    int champ;
    char op;
    const char* apres;
  };
  // Hours wrap from 23 to 00 in the start and end fields and from 99 to 00 in the period; minus
  // stops at 00; a second at 59 plus one carries into the minutes and on into the hours with no
  // bound (23:59:59 gives 24:00:00); milliseconds run 0999, 1000, 0001 and wrap back to 1000 from
  // either 0001 or 0000.
  const Cas cas[] = {
      {"22:00:00 00:00:00 00:00:01 0000", 1, '+', "23:00:00 00:00:00 00:00:01 0000"},
      {"23:00:00 00:00:00 00:00:01 0000", 1, '+', "00:00:00 00:00:00 00:00:01 0000"},   // hours wrap up
      {"00:00:00 23:00:00 00:00:01 0000", 4, '+', "00:00:00 00:00:00 00:00:01 0000"},
      {"00:00:00 00:00:00 98:00:01 0000", 7, '+', "00:00:00 00:00:00 99:00:01 0000"},   // period hours to 99
      {"00:00:00 00:00:00 99:00:01 0000", 7, '+', "00:00:00 00:00:00 00:00:01 0000"},
      {"00:00:00 00:00:00 00:00:01 0000", 1, '-', "00:00:00 00:00:00 00:00:01 0000"},   // stops at 00
      {"12:00:00 00:00:00 00:00:01 0000", 1, '-', "11:00:00 00:00:00 00:00:01 0000"},
      {"10:58:59 00:00:00 00:00:01 0000", 3, '+', "10:59:00 00:00:00 00:00:01 0000"},   // 60 s carry
      {"10:59:59 00:00:00 00:00:01 0000", 3, '+', "11:00:00 00:00:00 00:00:01 0000"},   // through the minutes
      {"23:59:59 00:00:00 00:00:01 0000", 3, '+', "24:00:00 00:00:00 00:00:01 0000"},   // a carry has no bound
      {"00:75:00 00:00:00 00:00:01 0000", 2, '+', "00:76:00 00:00:00 00:00:01 0000"},
      {"00:00:00 00:00:00 00:00:01 0999", 10, '+', "00:00:00 00:00:00 00:00:01 1000"},
      {"00:00:00 00:00:00 00:00:01 1000", 10, '+', "00:00:00 00:00:00 00:00:01 0001"},  // ms wrap both ways
      {"00:00:00 00:00:00 00:00:01 0001", 10, '-', "00:00:00 00:00:00 00:00:01 1000"},
      {"00:00:00 00:00:00 00:00:01 0000", 10, '-', "00:00:00 00:00:00 00:00:01 1000"},
  };
  for (const Cas& c : cas) {
    ChampsChrono ch;
    Poser(ch, c.avant);
    ASSERT_EQ(Lecture(ch), c.avant);
    c.op == '+' ? ch.plus(c.champ) : ch.moins(c.champ);
    EXPECT_EQ(Lecture(ch), c.apres) << c.avant << " " << c.op << c.champ;
  }
}

// A typed text is a number only when it is plain digits; anything else makes
// the field "00" ("0000" for the milliseconds), whatever it held.
TEST(ChampsChrono, TypedValues) {
  struct Cas {
    int champ;
    const char* tape;
    const char* apres;
  };
  // Every case starts from "10:00:00 10:01:00 00:00:01 0500": typing 60 in field 3 carries into
  // 10:01:00, while 75 in field 2 stays; 1500 exceeds 1000 and becomes 0000; signs, letters,
  // points, exponents, hex, an empty text and "1 2" all give the field's zero; blanks around
  // digits are kept, so " 7 " reads "00:00: 7 ".
  const Cas cas[] = {
      {2, "75", "10:75:00 10:01:00 00:00:01 0500"},    // only exactly 60 carries
      {3, "60", "10:01:00 10:01:00 00:00:01 0500"},
      {10, "1500", "10:00:00 10:01:00 00:00:01 0000"},  // above 1000
      {10, "1000", "10:00:00 10:01:00 00:00:01 1000"},
      {10, "12", "10:00:00 10:01:00 00:00:01 12"},      // kept as typed
      {10, "ab", "10:00:00 10:01:00 00:00:01 0000"},
      {10, "2.5", "10:00:00 10:01:00 00:00:01 0000"},
      {9, "-5", "10:00:00 10:01:00 00:00:00 0500"},     // a sign
      {5, "+3", "10:00:00 10:00:00 00:00:01 0500"},
      {9, "4a", "10:00:00 10:01:00 00:00:00 0500"},     // digits with a letter
      {9, "1.5", "10:00:00 10:01:00 00:00:00 0500"},    // a decimal point
      {4, "1e1", "10:00:00 00:01:00 00:00:01 0500"},    // an exponent
      {1, "&H0A", "00:00:00 10:01:00 00:00:01 0500"},   // hexadecimal
      {5, "", "10:00:00 10:00:00 00:00:01 0500"},       // empty
      {1, "", "00:00:00 10:01:00 00:00:01 0500"},
      {1, "60", "60:00:00 10:01:00 00:00:01 0500"},     // an hour field never carries
      {4, "7", "10:00:00 7:01:00 00:00:01 0500"},       // kept as typed
      {9, " 7 ", "10:00:00 10:01:00 00:00: 7  0500"},   // blanks around a number
      {9, "1 2", "10:00:00 10:01:00 00:00:00 0500"},    // not one number
  };
  for (const Cas& c : cas) {
    ChampsChrono ch;
    Poser(ch, "10:00:00 10:01:00 00:00:01 0500");
    ch.taper(c.champ, c.tape);
    EXPECT_EQ(Lecture(ch), c.apres) << c.champ << " <- " << c.tape;
  }
}

// The end is the start plus one minute, and the period is the interval split into fields; for
// example 65000 ms gives 00:01:05 0000, 59999 ms gives 00:00:59 0999, and 23:59:30 ends at
// 24:00:30.
TEST(ChampsChrono, OpeningValues) {
  struct Cas {
    QTime maintenant;
    int intervalle;
    const char* lecture;
  };
  const Cas cas[] = {
      {QTime(10, 15, 42), 10000, "10:15:42 10:16:42 00:00:10 0000"},
      {QTime(23, 59, 30), 10000, "23:59:30 24:00:30 00:00:10 0000"},  // the end minute carries
      {QTime(8, 5, 7), 65000, "08:05:07 08:06:07 00:01:05 0000"},
      {QTime(8, 5, 7), 59999, "08:05:07 08:06:07 00:00:59 0999"},
      {QTime(8, 5, 7), 60000, "08:05:07 08:06:07 00:01:00 0000"},
      {QTime(0, 0, 0), 500, "00:00:00 00:01:00 00:00:00 0500"},
  };
  for (const Cas& c : cas) {
    ChampsChrono ch;
    ch.ouvrir(c.maintenant, c.intervalle);
    EXPECT_EQ(Lecture(ch), c.lecture) << c.maintenant.toString().toStdString() << " " << c.intervalle;
    EXPECT_TRUE(ch.nbImg().isEmpty());
    EXPECT_FALSE(ch.noteRafale()) << "the opening shows the default note";
  }
}

TEST(ChampsChrono, BurstNoteAndImageCount) {
  ChampsChrono ch;
  int vus = 0;
  // onChange counts notifications, so the opening can be checked to fire only one for all ten
  // fields.
  ch.onChange = [&] { ++vus; };
  ch.ouvrir(QTime(9, 0, 0), 500);  // period 00:00:00 already
  EXPECT_EQ(vus, 1) << "one change for the whole opening";
  EXPECT_FALSE(ch.noteRafale());
  ch.activer();
  EXPECT_TRUE(ch.noteRafale()) << "shown once the window is active";

  ChampsChrono b;
  // A 2000 ms interval opens with period 00:00:02; two moins(9) take it to 00:00:00, which turns
  // the burst note on, and the plus(9) after that leaves it on.
  b.ouvrir(QTime(9, 0, 0), 2000);
  b.moins(9);
  EXPECT_FALSE(b.noteRafale()) << "00:00:01";
  b.moins(9);
  EXPECT_TRUE(b.periodeNulle());
  EXPECT_TRUE(b.noteRafale());
  b.plus(9);
  EXPECT_TRUE(b.noteRafale()) << "raising the period again keeps the burst note";

  // Setting a count resets the end to 00:00:00; even an empty count resets it again, so the 30
  // written into field 5 reads 00 afterwards.
  b.setNbImg("5");
  EXPECT_EQ(Lecture(b), "09:00:00 00:00:00 00:00:01 0000") << "a count clears the end";
  b.affecter(5, "30");
  b.setNbImg("");
  EXPECT_EQ(b.champ(5), "00") << "clearing the count does not bring the end back";
}

TEST(ChampsChrono, PeriodOfTheSettings) {
  // The interval is split into whole minutes, seconds and milliseconds, for example 99999 ms gives
  // 1, 39 and 999.
  for (auto [ms, m, s, r] : std::vector<std::array<int, 4>>{{10000, 0, 10, 0}, {999, 0, 0, 999}, {65000, 1, 5, 0}, {99999, 1, 39, 999}}) {
    const timed::Periode p = timed::PeriodeDeIntervalle(ms);
    EXPECT_EQ(p.minutes, m) << ms;
    EXPECT_EQ(p.secondes, s) << ms;
    EXPECT_EQ(p.millis, r) << ms;
  }
}

TEST(ChampsChrono, StartChecks) {
  using timed::Refus;
  struct Cas {
    const char* what;
    const char* champs;
    const char* nbImg;
    int nbCapt;
    const char* mode;
    double larg, haut;
    Refus refus;
    double nbImgLim;
  };
  constexpr double kSans = timed::kSansLimite;
  // Modes "e" and "f" for the newest capture refuse with PasDeZone, and a zero region refuses with
  // ZoneVide; a count lifts the start-after-end and 24 h checks; "0" means no limit; "12 images"
  // is read as 12; "abc" is not a count, so start after end still refuses.
  const Cas cas[] = {
      {"newest is a whole screen", "10:00:00 10:01:00 00:00:01 0000", "", 2, "e", 600, 450, Refus::PasDeZone, 0},
      {"newest is a window", "10:00:00 10:01:00 00:00:01 0000", "", 1, "f", 600, 450, Refus::PasDeZone, 0},
      {"empty list, a region known", "10:00:00 10:01:00 00:00:01 0000", "", 0, "", 600, 450, Refus::Aucun, kSans},
      {"no region ever taken", "10:00:00 10:01:00 00:00:01 0000", "", 0, "", 0, 0, Refus::ZoneVide, 0},
      {"under half a pixel down", "10:00:00 10:01:00 00:00:01 0000", "", 1, "z", 600, 7, Refus::ZoneVide, 0},
      {"start after end", "10:00:00 09:59:59 00:00:01 0000", "", 1, "z", 600, 450, Refus::DebutApresFin, 0},
      {"start after end, a count", "10:00:00 00:00:00 00:00:01 0000", "5", 1, "z", 600, 450, Refus::Aucun, 5},
      {"a count that is no number", "10:00:00 09:00:00 00:00:01 0000", "abc", 1, "z", 600, 450, Refus::DebutApresFin, 0},
      {"count 0 is none", "10:00:00 10:01:00 00:00:01 0000", "0", 1, "z", 600, 450, Refus::Aucun, kSans},
      {"count with text after it", "10:00:00 00:00:00 00:00:01 0000", "12 images", 1, "z", 600, 450, Refus::Aucun, 12},
      {"end equal to start", "10:00:00 10:00:00 00:00:01 0000", "", 1, "z", 600, 450, Refus::Aucun, kSans},
      {"end at 24 h", "23:59:30 24:00:30 00:00:01 0000", "", 1, "z", 600, 450, Refus::FinHorsJournee, 0},
      {"end at 24 h with a count", "23:59:30 24:00:30 00:00:01 0000", "3", 1, "z", 600, 450, Refus::Aucun, 3},
  };
  for (const Cas& c : cas) {
    ChampsChrono ch;
    Poser(ch, c.champs);
    ch.setNbImg(c.nbImg);
    Poser(ch, c.champs);  // the count cleared the end
    const timed::Demarrage d = timed::Valider(ch, c.nbCapt, c.mode, c.larg, c.haut);
    EXPECT_EQ(int(d.refus), int(c.refus)) << c.what;
    if (c.refus == Refus::Aucun) {
      EXPECT_EQ(d.nbImgLim, c.nbImgLim) << c.what;
      // heureDeb is the first eight characters of the reading, and heureFin the eight that start
      // at index 9.
      EXPECT_EQ(d.heureDeb, QString(c.champs).left(8)) << c.what;
      EXPECT_EQ(d.heureFin, QString(c.champs).mid(9, 8)) << c.what;
    }
  }
}

TEST(ChampsChrono, StartChoosesTheEngine) {
  struct Cas {
    const char* champs;
    bool rafale;
    int intervalleRafale;
    double intervPer;
  };
  // A period of exactly "00:00:00" is a burst whose timer interval is the milliseconds field; any
  // other period is a long series of total milliseconds, for example 01:02:03 0004 gives 3600000 +
  // 120000 + 3000 + 4 = 3723004.
  const Cas cas[] = {
      {"10:00:00 10:01:00 00:00:00 0100", true, 100, 0},
      {"10:00:00 10:01:00 00:00:00 0000", true, 0, 0},  // a timer that never fires
      {"10:00:00 10:01:00 01:02:03 0004", false, 0, 3723004},
      {"10:00:00 10:01:00 00:00:01 0250", false, 0, 1250},
      {"10:00:00 10:01:00 0:00:00 0200", false, 0, 200},  // "0" is not "00": a long series
  };
  for (const Cas& c : cas) {
    ChampsChrono ch;
    Poser(ch, c.champs);
    const timed::Demarrage d = timed::Valider(ch, 1, "z", 600, 450);
    ASSERT_EQ(int(d.refus), int(timed::Refus::Aucun)) << c.champs;
    EXPECT_EQ(d.rafale, c.rafale) << c.champs;
    EXPECT_EQ(d.intervalleRafale, c.intervalleRafale) << c.champs;
    EXPECT_EQ(d.intervPer, c.intervPer) << c.champs;
  }
}

TEST(ChampsChrono, EndTestCountdownAndFolder) {
  constexpr double kSans = timed::kSansLimite;
  // With no limit, the series ends only when the current time equals the end; with a limit, only
  // the count matters: 4 of 5 goes on at the end time, and 5 of 5 ends before it.
  EXPECT_FALSE(timed::SerieFinie("10:00:00", "10:00:05", kSans, 3));
  EXPECT_TRUE(timed::SerieFinie("10:00:05", "10:00:05", kSans, 0));
  EXPECT_FALSE(timed::SerieFinie("10:00:05", "10:00:05", 5, 4)) << "with a count the end time is not looked at";
  EXPECT_TRUE(timed::SerieFinie("09:00:00", "10:00:05", 5, 5));

  // Positive remainders print with three decimals and at least two integer digits, for example 0.5
  // gives 00.500; zero and below print the fixed text "0,00".
  EXPECT_EQ(timed::Compte("10:00:01", "- next in ", 0.5), "10:00:01 - next in 00.500 sec");
  EXPECT_EQ(timed::Compte("10:00:01", "- next in ", 12.25), "10:00:01 - next in 12.250 sec");
  EXPECT_EQ(timed::Compte("10:00:01", "- next in ", 0), "10:00:01 - next in 0,00 sec");
  EXPECT_EQ(timed::Compte("10:00:01", "- next in ", -0.1), "10:00:01 - next in 0,00 sec");

  // Trailing blanks of a 300-character field are dropped, and a path is cut before its first
  // double blank.
  EXPECT_EQ(timed::DossierSauve(QString("/home/a/Captures").leftJustified(300)), "/home/a/Captures");
  EXPECT_EQ(timed::DossierSauve("/home/a/My  Shots   "), "/home/a/My") << "cut before the first double blank";
  EXPECT_EQ(timed::DossierSauve(QString(299, u'x') + " "), QString(299, u'x')) << "a line with no double blank";
}

TEST(ChampsChrono, BurstNumbersSkipNamesAlreadyTaken) {
  const QSet<QString> pris = {"/s/Capt_101500_001.jpg", "/s/Capt_101500_002.jpg", "/s/Capt_101500_004.bmp"};
  auto existe = [&pris](const QString& p) { return pris.contains(p); };
  // Numbering starts at the given number and skips names already taken with the same extension:
  // 001 and 002 exist as jpg, so 3 is returned.
  EXPECT_EQ(timed::NumeroLibre("/s", "Capt", "101500", 1, "jpg", existe), 3);
  EXPECT_EQ(timed::NumeroLibre("/s", "Capt", "101500", 1, "bmp", existe), 1) << "only the bitmap counts for bmp";
  EXPECT_EQ(timed::NumeroLibre("/s", "Capt", "101500", 4, "png", existe), 5);
  EXPECT_EQ(timed::NumeroLibre("/s", "Capt", "101501", 1, "jpg", existe), 1) << "another second";
}
