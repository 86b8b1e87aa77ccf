/*
 * Puts the header's save and print rules into practice as plain string and number functions,
 * together with a streaming file copy that goes through either the staged writer or the whole-file
 * writer. NomPropose and BaseDuNom both strip trailing spaces through SansBlancsFinaux before
 * doing anything else. CopierFichier reports each failure twice, as text and as an errno-style
 * number. The options hook is a function-local static: setMontrerOptions replaces it, and
 * MontrerOptions reads it on every call.
 */
#include "velistrom/mainwin/Sauvegarde.h"

#include "common/Raison.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/forms/Runtime.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/core/Params.h"
#include "velistrom/mainwin/Flistimages.h"
#include "velistrom/options/Options.h"

#include <QFile>

#include <cerrno>
#include <cmath>

namespace sauv {

QString Estampille(bool nomHorod, const QString& dateSess, const QString& heureSess, const QString& horod) {
  return nomHorod ? horod : dateSess + "_" + heureSess;
}

namespace {

// Only trailing U+0020 spaces are dropped; tabs and leading spaces stay. A string made only of
// spaces becomes empty.
QString SansBlancsFinaux(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

}  // namespace

// Example with numCapt 7: "Shot12 " gives "Shot07", "A5" stays "A5", and an empty or all-blank
// name gives motCapture + "07".
QString NomPropose(const QString& nomPrecedent, const QString& motCapture, int numCapt) {
  const QString numero = vb::Format(numCapt, "00");
  const QString nom = SansBlancsFinaux(nomPrecedent);
  if (nom.isEmpty()) return motCapture + numero;
  if (nom.size() >= 2 && nom[nom.size() - 1].isDigit() && nom[nom.size() - 2].isDigit())
    return nom.left(nom.size() - 2) + numero;
  return nom;
}

QString BaseDuNom(const QString& choisi) {
  const QString nom = SansBlancsFinaux(choisi);
  // The match is case-sensitive, so ".JPG" stays. Every listed extension is four characters long,
  // hence left(size - 4).
  for (const char* ext : {".jpg", ".gif", ".png", ".bmp"})
    if (nom.endsWith(QLatin1String(ext))) return nom.left(nom.size() - 4);
  return nom;
}

QString ExtensionDuFiltre(int index) {
  switch (index) {
    case 2: return ".jpg";
    case 3: return ".gif";
    case 4: return ".png";
    default: return ".bmp";
  }
}

// Indexes 2 to 4 map to themselves and every other index maps to 0, which lines up with
// ExtensionDuFiltre's ".bmp" default.
int FormatDuFiltre(int index) { return index >= 2 && index <= 4 ? index : 0; }

QString EnteteProposee(const QString& avantDate, const QString& date, const QString& avantHeure,
                       const QString& heure) {
  return avantDate + date + avantHeure + heure + "  -  V e l i s t r o m";
}

Cadre CadreImpression(bool ecranComplet, int largTwips, int hautTwips) {
  Cadre c{kImageX, kImageY, largTwips, hautTwips};
  // Example: not whole-screen, 15000 by 6000 twips gives a width of 10000 and a height of
  // round(10000 * 6000 / 15000) = 4000. A width of 0 or less skips the scaling, which also avoids
  // a division by zero.
  if ((ecranComplet || largTwips > kLargeurMax) && largTwips > 0) {
    c.largeur = kLargeurMax;
    c.hauteur = int(std::nearbyint(double(kLargeurMax) * hautTwips / largTwips));
  }
  return c;
}

QString CopierFichier(const QString& source, const QString& destination, platform::StagedFile* staged,
                      int* erreur) {
  int ignore = 0;
  // numero refers either to the caller's int or to a local one, so the writes below need no null
  // checks.
  int& numero = erreur ? *erreur : ignore;
  numero = 0;
  // Copied piece by piece, of any size.
  QFile in;
  QString lecture;
  // errno is cleared first, so an open failure that leaves it unset is reported as EIO.
  errno = 0;
  if (!platform::openRegularFile(in, source, &lecture)) {
    numero = errno ? errno : EIO;
    return source + ": " + raison::texteNonLu(source, lecture);
  }
  // The source is copied in 1 MiB blocks. A short write or a read error on the source makes the
  // copy return false.
  const auto copie = [&in](QIODevice& out) {
    QByteArray bloc;
    while (!(bloc = in.read(1 << 20)).isEmpty())
      if (out.write(bloc) != bloc.size()) return false;
    return in.error() == QFileDevice::NoError;
  };
  const platform::WriteResult w =
      staged ? staged->write(destination, copie) : platform::writeFileWhole(destination, copie);
  // A Cancelled result is reported against the source, with its read error text and EIO; any other
  // failure is reported against the destination, with the writer's own error number.
  if (w.failure == platform::WriteResult::Failure::Cancelled) {
    numero = EIO;
    return source + ": " + in.errorString();
  }
  numero = w.error;
  if (!w) return destination + ": " + RaisonEcriture(w.error);
  return QString();
}

}  // namespace sauv

namespace mainwin {

// The index must lie between 1 and gNbCapt and name a non-empty entry.
bool CaptureCourante() { return gNumCapt >= 1 && gNumCapt <= gNbCapt && !gTabNomCapt[gNumCapt].isEmpty(); }

void MarquerSauvee(int i) {
  Flistimages* fl = flistimages.existing();
  // Nothing happens when the thumbnail window isn't loaded or i is below 1; each of the two marks
  // is checked separately for existence.
  if (!fl || i < 1) return;
  if (fl->PictSave.exists(i)) fl->PictSave[i].setVisible(true);
  if (fl->Chksav.exists(i)) fl->Chksav[i].setValue(1);
}

namespace {
std::function<void()>& montrerOptions() {
  static std::function<void()> f;
  return f;
}
}  // namespace

void setMontrerOptions(std::function<void()> montrer) { montrerOptions() = std::move(montrer); }

void MontrerOptions() {
  // An empty hook falls back to the options dialog.
  if (montrerOptions())
    montrerOptions()();
  else
    frmOptions().Show();  // modeless: the user picks another folder and saves again
}

}  // namespace mainwin
