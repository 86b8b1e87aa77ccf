#pragma once
// The upload history "historforum.txt" in the data folder: one quoted entry per
// upload, oldest first, each the date "yyyy/mm/dd", " - " and the page
// address, padded with blanks to 120 characters (a longer one is kept whole).
// Appending and trimming take a lock, so two posting programs at once lose
// nothing; the trim replaces the file in one step.
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace histo {

constexpr int kLongueurEntree = 120;
constexpr int kEntreesGardees = 50;

QString cheminHisto(const QString& dossier);  // dossier + "/historforum.txt"

// The text of the entry of an upload.
QString texteEntree(const QDateTime& quand, const QString& page);
// The entry as its line in the file: the text in double quotes, then CR LF.
QByteArray ligneFichier(const QString& texte);
// The longest line taken as an entry, far beyond any the program writes.
constexpr int kLigneMax = 4096;

// Reads the entries of a history one by one, in order, never more than a line
// at a time: blank lines are skipped, and a line longer than kLigneMax
// characters is damage, skipped and counted.
class LecteurEntrees {
 public:
  explicit LecteurEntrees(QIODevice& fichier) : fichier_(fichier) {}
  std::optional<QString> suivante();
  int endommagees() const { return endommagees_; }

 private:
  QIODevice& fichier_;
  int endommagees_ = 0;
};

struct Lecture {
  QStringList entrees;
  QString erreur;       // empty when read (a missing file is created empty)
  int endommagees = 0;  // lines skipped as damage
};
// The entries at start; a missing file is created, as the first upload would.
// Anything but a regular file is refused, never waited on, and so is one
// larger than its read bound (platform/ReadBounds.h).
Lecture lire(const QString& dossier);

// Appends one entry. False with the reason (in the language chosen) when it
// could not be written (the file is then unchanged).
bool ajouter(const QString& dossier, const QString& texte, QString* erreur = nullptr);

// Keeps the newest kEntreesGardees entries; a file with no more and no damage
// is left as it is, and so is one larger than the read bound (lire says why).
// False with the reason when the file could not be replaced (it is then
// unchanged).
bool tailler(const QString& dossier, QString* erreur = nullptr);

// An entry taken back: its page, the host's base address and the picture id
// (after the last "/zimage/", before the last ".php"). nullopt when the entry
// holds no such address.
struct Upload {
  QString page;
  QString adresseHote;
  QString idImage;
};
std::optional<Upload> lireEntree(const QString& texte);

}  // namespace histo
