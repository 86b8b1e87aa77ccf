/*
 * Builds one animated GIF89a from single-frame GIF files. CreeGifAnime reads each file with
 * LireTrame and re-packs it with RepackGif at the given delay. AssembleGif then writes a header
 * sized to the largest frame screen, the optional loop block, the frame groups in OrdreTrames
 * order and the 0x3B trailer, and writeFileWhole writes it out. The abandon lambda calls the
 * global test hook g_etape and then checks the stop flag, both before each frame and before the
 * writing.
 */
#include "velistrom/gifmaker/GifAnime.h"

#include "common/Raison.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/ReadBounds.h"

#include <algorithm>

namespace gifmaker {

namespace {

// Test hook, set only through testing::aChaqueEtape; while it is empty, abandon skips the call.
std::function<void(int)> g_etape;

// Little-endian, low byte first: 300 gives 0x2C then 0x01. Only the low 16 bits of the value are
// kept.
void ajoute16(QByteArray& out, int valeur) {
  out.append(char(valeur & 0xFF));
  out.append(char((valeur >> 8) & 0xFF));
}

ResultatCreation::Etat etatDe(ErreurTrame erreur) {
  switch (erreur) {
    case ErreurTrame::Aucune: return ResultatCreation::Ok;
    case ErreurTrame::EnteteCourte: return ResultatCreation::EnteteCourte;
    case ErreurTrame::EnteteInvalide: return ResultatCreation::EnteteInvalide;
    case ErreurTrame::Tronquee: return ResultatCreation::Tronquee;
    case ErreurTrame::SansCouleurs: return ResultatCreation::SansCouleurs;
  }
  // Reached only for a value outside the listed enumerators.
  return ResultatCreation::Tronquee;
}

}  // namespace

QByteArray EnteteAnim(int largeur, int hauteur) {
  QByteArray out("GIF89a");
  ajoute16(out, largeur);
  ajoute16(out, hauteur);
  out.append(3, '\0');  // no global table, background 0, aspect 0
  return out;
}

QByteArray BlocBoucle() {
  // The length is given explicitly because the block ends in a 0x00 byte, which a length taken
  // from the C string would drop: 3 + 11 + 5 = 19 bytes.
  return QByteArray("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\xFF\xFF\x00", 19);
}

std::vector<int> OrdreTrames(int nbTrames, bool allerRetour) {
  std::vector<int> ordre;
  for (int i = 0; i < nbTrames; ++i) ordre.push_back(i);
  // With 3 frames back and forth the order is 0,1,2,2,1,0, so the last frame is written twice in a
  // row.
  if (allerRetour)
    for (int i = nbTrames - 1; i >= 0; --i) ordre.push_back(i);
  return ordre;
}

EcranAnim EcranDesTrames(const std::vector<TrameGif>& trames) {
  EcranAnim e;
  for (const TrameGif& t : trames) {
    e.largeur = std::max(e.largeur, t.largeurEcran);
    e.hauteur = std::max(e.hauteur, t.hauteurEcran);
  }
  return e;
}

QByteArray AssembleGif(const std::vector<TrameGif>& trames, bool boucle, bool allerRetour) {
  // Reserve estimate: the 13-byte header, the 19-byte loop block (counted even when the loop is
  // off) and the 1-byte trailer.
  qsizetype taille = 13 + 19 + 1;
  for (const TrameGif& t : trames) taille += t.groupe.size() * (allerRetour ? 2 : 1);
  const EcranAnim ecran = EcranDesTrames(trames);
  QByteArray out;
  out.reserve(taille);
  out.append(EnteteAnim(ecran.largeur, ecran.hauteur));
  if (boucle) out.append(BlocBoucle());
  for (int i : OrdreTrames(int(trames.size()), allerRetour)) out.append(trames[size_t(i)].groupe);
  out.append('\x3B');
  return out;
}

std::optional<QByteArray> LireTrame(const QString& chemin, QString* raison) {
  return platform::readRegularFile(chemin, platform::bounds::kGifMakerPicture, raison);
}

QString NomGifAnime(const QString& dossier, const QString& heure) {
  return dossier + "/animgif" + heure.mid(0, 2) + heure.mid(3, 2) + heure.mid(6, 2) + ".gif";
}

ResultatCreation CreeGifAnime(const QStringList& trames, int delai, bool boucle, bool allerRetour,
                              const QString& sortie, const std::atomic<bool>* arret, langue::Langue langue) {
  ResultatCreation r;
  // On a stop, r is reset before Abandonnee is set, so no frame index or message from earlier
  // steps is returned.
  auto abandon = [&](int etape) {
    if (g_etape) g_etape(etape);
    if (!arret || !*arret) return false;
    r = ResultatCreation{};
    r.etat = ResultatCreation::Abandonnee;
    return true;
  };
  // Sized up front so that each frame is re-packed straight into its own slot.
  std::vector<TrameGif> reconditionnees(size_t(trames.size()));
  for (int i = 0; i < trames.size(); ++i) {
    if (abandon(i)) return r;
    // Set before the read so that a read or re-pack failure reports the index of the frame at
    // fault.
    r.trame = i;
    const std::optional<QByteArray> octets = LireTrame(trames[i], &r.message);
    if (!octets) {
      r.etat = ResultatCreation::TrameIllisible;
      return r;
    }
    r.etat = etatDe(RepackGif(*octets, delai, reconditionnees[size_t(i)]));
    if (r.etat != ResultatCreation::Ok) return r;
  }
  // Last check, made after every frame is read and before anything is written; the hook receives
  // the frame count.
  if (abandon(int(trames.size()))) return r;
  r.trame = -1;
  r.ecran = EcranDesTrames(reconditionnees);

  if (const platform::WriteResult w =
          platform::writeFileWhole(sortie, AssembleGif(reconditionnees, boucle, allerRetour));
      !w) {
    r.etat = ResultatCreation::EcritureImpossible;
    // The message is built in the language the caller passed in.
    r.message = raison::texteErreur(w.error, langue);
  }
  return r;
}

namespace testing {
void aChaqueEtape(std::function<void(int)> f) { g_etape = std::move(f); }
}  // namespace testing

}  // namespace gifmaker
