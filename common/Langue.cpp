#include "common/Langue.h"

#include <QStringList>

#include <atomic>

namespace langue {
namespace {
std::atomic<Langue> g_choisie{Langue::Aucune};
}  // namespace

void choisir(Langue l) { g_choisie.store(l); }

void choisirCode(const QString& code) {
  const QString c = code.left(9);
  choisir(c == u"ConstPRJF" ? Langue::Francais : c == u"ConstPRJA" ? Langue::Anglais : Langue::Aucune);
}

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
  if (fr.size() != en.size()) return francais + u'\n' + anglais;
  QStringList both;
  for (qsizetype i = 0; i < fr.size(); ++i)
    both << (fr[i] == en[i] || en[i].isEmpty() ? fr[i] : fr[i] + QStringLiteral(" / ") + en[i]);
  return both.join(u'\n');
}

QString selon(const QString& francais, const QString& anglais) { return selon(choisie(), francais, anglais); }

}  // namespace langue
