#pragma once
// The language of the texts built into the programs (those the language files
// do not hold): the one the user chose, or none yet, when each shows in both.
// One choice per process, set once its language file is read; any thread may
// read it, though work that runs on other threads reads it before it starts.
#include <QString>

namespace langue {

enum class Langue { Aucune, Francais, Anglais };

// The language a language file's code names ("ConstPRJF", "ConstPRJA", by its
// first 9 characters); anything else is none.
Langue duCode(const QString& code);

void choisir(Langue l);
void choisirCode(const QString& code);
Langue choisie();

// The text in the language chosen; with none chosen both, line by line,
// French first: "Choix de la langue / Language choice". A line the two share,
// or that one of them leaves empty, shows once.
QString selon(const QString& francais, const QString& anglais);
QString selon(Langue l, const QString& francais, const QString& anglais);

}  // namespace langue
