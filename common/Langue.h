#pragma once
// The language of the texts built into the programs (those the language files
// do not hold): the one the user chose, or none yet, when each shows in both.
// One choice per process, set once its language file is read; any thread may
// read it, though work that runs on other threads reads it before it starts.
#include <QString>

namespace langue {

enum class Langue { Aucune, Francais, Anglais };

void choisir(Langue l);
// From a language file's code ("ConstPRJF", "ConstPRJA"); anything else is none.
void choisirCode(const QString& code);
Langue choisie();

// The text in the language chosen; with none chosen both, line by line,
// French first: "Choix de la langue / Language choice".
QString selon(const QString& francais, const QString& anglais);
QString selon(Langue l, const QString& francais, const QString& anglais);

}  // namespace langue
