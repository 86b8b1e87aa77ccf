/*
 * Holds the process-wide language choice and picks texts by it. With no choice made, selon merges
 * the French and English texts line by line.
 */
#include "common/Langue.h"

#include <QStringList>

#include <atomic>

namespace langue {
namespace {
// Atomic so that any thread can read the choice while another sets it.
std::atomic<Langue> g_choisie{Langue::Aucune};
}  // namespace

Langue duCode(const QString& code) {
  const QString c = code.left(9);
  return c == u"ConstPRJF" ? Langue::Francais : c == u"ConstPRJA" ? Langue::Anglais : Langue::Aucune;
}

void choisir(Langue l) { g_choisie.store(l); }

void choisirCode(const QString& code) { choisir(duCode(code)); }

Langue choisie() { return g_choisie.load(); }

QString selon(Langue l, const QString& francais, const QString& anglais) {
  switch (l) {
    case Langue::Francais:
      return francais;
    case Langue::Anglais:
      return anglais;
    case Langue::Aucune:
      break;
  }
  if (francais == anglais) return francais;
  const QStringList fr = francais.split(u'\n');
  const QStringList en = anglais.split(u'\n');
  // Lines that do not pair up are shown as two blocks, never mixed.
  if (fr.size() != en.size()) return francais + u'\n' + anglais;
  QStringList both;
  for (qsizetype i = 0; i < fr.size(); ++i) {
    if (fr[i] == en[i] || en[i].isEmpty())
      both << fr[i];
    else if (fr[i].isEmpty())
      both << en[i];
    else
      both << fr[i] + QStringLiteral(" / ") + en[i];
  }
  return both.join(u'\n');
}

QString selon(const QString& francais, const QString& anglais) { return selon(choisie(), francais, anglais); }

}  // namespace langue
