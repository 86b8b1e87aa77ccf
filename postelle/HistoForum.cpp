#include "postelle/HistoForum.h"

#include "common/Langue.h"
#include "common/Raison.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/ReadBounds.h"
#include "platform/forms/Runtime.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

namespace histo {
namespace {

// The system's reason in the language chosen; 0 when none was left.
QString texteSysteme(int errnum) {
  return errnum != 0 ? raison::texteErreur(errnum)
                     : langue::selon(QStringLiteral("raison inconnue"), QStringLiteral("reason unknown"));
}

// Held while the file is appended to or replaced.
class Verrou {
 public:
  explicit Verrou(const QString& dossier) : lock_(dossier + "/historforum.lock") {
    errno = 0;
    pris_ = lock_.tryLock(10000);
    // Why the lock file could not be made: error() tells only "permission"
    // (a read-only disk too) or "unknown".
    erreur_ = errno;
  }
  bool pris() const { return pris_; }

  // Why it was not taken: another program holds it, or its file could not be made.
  QString pourquoi() const {
    if (lock_.error() == QLockFile::LockFailedError)
      return langue::selon(QStringLiteral("l'historique des envois est tenu par un autre programme"),
                           QStringLiteral("the upload history is held by another program"));
    // A refusal that left no errno behind is a refusal all the same.
    const int e = erreur_ == 0 && lock_.error() == QLockFile::PermissionError ? EACCES : erreur_;
    return langue::selon("le verrou de l'historique des envois n'a pas pu être créé : ",
                         "the lock file of the upload history could not be made: ") +
           texteSysteme(e);
  }

 private:
  QLockFile lock_;
  bool pris_ = false;
  int erreur_ = 0;
};

bool echec(QString* erreur, const QString& pourquoi) {
  if (erreur) *erreur = pourquoi;
  return false;
}

bool echec(QString* erreur, const platform::WriteResult& w) {
  return echec(erreur, texteSysteme(w.error));
}

// The reader's reason where the file's place does not say more.
QString illisible(const QString& dossier, const QString& raison) {
  return raison::texteNonLu(cheminHisto(dossier), raison);
}

// False when the file's last line has no line end: an entry appended to it
// would be read as part of that line, and lost from the menu.
bool finitSurUneLigneEntiere(const QString& chemin) {
  QFile f;
  if (!platform::openRegularFile(f, chemin) || f.size() == 0 || !f.seek(f.size() - 1)) return true;
  return f.read(1) == "\n";
}

// The history's bytes, held to the bound. nullopt with the reason when they
// cannot be read; *tropGrand when the file is larger than the bound.
std::optional<QByteArray> octetsHisto(const QString& dossier, QString* erreur, bool* tropGrand = nullptr) {
  const QString chemin = cheminHisto(dossier);
  constexpr qint64 kBorne = platform::bounds::kUploadHistory;
  QString raison;
  std::optional<QByteArray> octets = platform::readRegularFile(chemin, kBorne, &raison);
  if (octets) return octets;
  const QFileInfo info(chemin);
  if (info.isFile() && info.size() > kBorne) {
    if (tropGrand) *tropGrand = true;
    const QString mo = QString::number(kBorne >> 20);
    *erreur = langue::selon("« " + chemin + " » dépasse " + mo +
                                " Mo, le plus que Postelle en lit : il est laissé tel quel, sans être réduit, et "
                                "chaque envoi y ajoute encore sa ligne",
                            "\"" + chemin + "\" is larger than " + mo +
                                " MB, the most Postelle reads of it: it is left as it is, untrimmed, and each "
                                "upload still adds its line to it");
  } else {
    *erreur = illisible(dossier, raison);
  }
  return std::nullopt;
}

}  // namespace

QString cheminHisto(const QString& dossier) { return dossier + "/historforum.txt"; }

QString texteEntree(const QDateTime& quand, const QString& page) {
  const QString texte = vb::Format(quand, QStringLiteral("yyyy/mm/dd")) + " - " + page;
  return texte.leftJustified(kLongueurEntree, ' ');
}

QByteArray ligneFichier(const QString& texte) { return '"' + texte.toUtf8() + "\"\r\n"; }

std::optional<QString> LecteurEntrees::suivante() {
  // Up to four bytes a character, then CR LF.
  constexpr qint64 kOctetsMax = 4 * kLigneMax + 2;
  for (;;) {
    QByteArray octets = fichier_.readLine(kOctetsMax + 2);  // at most one byte too many
    if (octets.isEmpty()) return std::nullopt;
    if (octets.size() > kOctetsMax) {
      // The rest of the line goes by in pieces: it is never held whole.
      while (!octets.endsWith('\n')) {
        octets = fichier_.readLine(1 << 16);
        if (octets.isEmpty()) break;
      }
      ++endommagees_;
      continue;
    }
    QString l = QString::fromUtf8(octets);
    if (l.endsWith('\n')) l.chop(1);
    if (l.endsWith('\r')) l.chop(1);
    if (l.size() > kLigneMax) {
      ++endommagees_;
      continue;
    }
    if (l.trimmed().isEmpty()) continue;
    if (!l.startsWith('"')) return l;
    const qsizetype fin = l.indexOf('"', 1);
    return fin < 0 ? l.mid(1) : l.mid(1, fin - 1);
  }
}

Lecture lire(const QString& dossier) {
  Lecture r;
  if (!QFileInfo::exists(cheminHisto(dossier))) {
    // Made as the first upload would make it.
    const platform::WriteResult w = platform::appendFileWhole(cheminHisto(dossier), {});
    if (!w) r.erreur = texteSysteme(w.error);
    return r;
  }
  std::optional<QByteArray> octets = octetsHisto(dossier, &r.erreur);
  if (!octets) return r;
  QBuffer fichier(&*octets);
  fichier.open(QIODevice::ReadOnly);
  LecteurEntrees lecteur(fichier);
  while (const std::optional<QString> e = lecteur.suivante()) r.entrees << *e;
  r.endommagees = lecteur.endommagees();
  return r;
}

bool ajouter(const QString& dossier, const QString& texte, QString* erreur) {
  Verrou verrou(dossier);
  if (!verrou.pris()) return echec(erreur, verrou.pourquoi());
  const QByteArray ligne = ligneFichier(texte);
  const platform::WriteResult w = platform::appendFileWhole(
      cheminHisto(dossier), finitSurUneLigneEntiere(cheminHisto(dossier)) ? ligne : "\r\n" + ligne);
  return w ? true : echec(erreur, w);
}

bool tailler(const QString& dossier, QString* erreur) {
  Verrou verrou(dossier);
  if (!verrou.pris()) return echec(erreur, verrou.pourquoi());
  if (!QFileInfo::exists(cheminHisto(dossier))) return true;
  QString raison;
  bool tropGrand = false;
  std::optional<QByteArray> octets = octetsHisto(dossier, &raison, &tropGrand);
  // No history of ours grows so large: trimming it would read it whole and
  // could empty a file that is no history at all. It stays as it is; the
  // start said why.
  if (tropGrand) return true;
  if (!octets) return echec(erreur, raison);
  QBuffer fichier(&*octets);
  fichier.open(QIODevice::ReadOnly);
  LecteurEntrees lecteur(fichier);
  QStringList entrees;
  qsizetype total = 0;
  while (std::optional<QString> e = lecteur.suivante()) {
    ++total;
    entrees << std::move(*e);
    if (entrees.size() > kEntreesGardees) entrees.removeFirst();
  }
  // Damage goes with the trim, so it is told once.
  if (total <= kEntreesGardees && lecteur.endommagees() == 0) return true;

  // Written beside it and renamed into place: a reader sees the old file or
  // the new one, never half of it.
  QByteArray nouveau;
  for (const QString& entree : entrees) nouveau += ligneFichier(entree);
  const platform::WriteResult w = platform::writeFileWhole(cheminHisto(dossier), nouveau);
  return w ? true : echec(erreur, w);
}

std::optional<Upload> lireEntree(const QString& texte) {
  // After the 13 characters of the date and " - ".
  const QString page = vb::Mid(texte, 14).trimmed();
  const qsizetype zimage = page.lastIndexOf(u"/zimage/");
  const qsizetype php = page.lastIndexOf(u".php");
  if (zimage < 0 || php < zimage + 8) return std::nullopt;
  Upload u;
  u.page = page.left(php + 4);
  u.adresseHote = page.left(zimage);
  u.idImage = page.mid(zimage + 8, php - zimage - 8);
  return u;
}

}  // namespace histo
