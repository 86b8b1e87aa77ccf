// Saving captures: every unsaved one under generated names (save all, the
// automatic save, quitting), or the current one under a name the user picks.
// A capture counts as saved, and is marked so, only once its file exists; its
// temporary bitmap in the run's capture folder is never touched here, and
// CheminCapt keeps pointing at it.
#include "velistrom/mainwin/frmMain.h"

#include "common/LangFile.h"
#include "platform/FileWrite.h"
#include "platform/Parallel.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Error.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Runtime.h"
#include "velistrom/helpers/Conversion.h"
#include "velistrom/core/GlobTextes.h"
#include "velistrom/core/GlobCapt.h"
#include "velistrom/core/GlobMain.h"
#include "velistrom/core/GlobParams.h"
#include "velistrom/mainwin/Sauvegarde.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

QString BitmapDe(int i) { return gRepCapt + "/" + gTabNomCapt[i]; }

bool Existe(const QString& chemin) {
  const QFileInfo fi(chemin);
  return fi.exists() || fi.isSymLink();
}

// A save into the save folder failed: say so (and why, when the system said),
// let the user pick another folder, and tell the caller.
void DossierSauvInutilisable(int& SavOk, int erreur = 0) {
  vb::MsgBox(erreur ? gLng117 + "\n" + PhraseRaison(erreur) : gLng117, vb::vbExclamation);
  mainwin::MontrerOptions();
  SavOk = 0;
}

void EchecEnregistrement(const QString& detail) {
  vb::MsgBox("Save/Sauver " + QString::number(vb::vbErrPathFileAccess) + " " +
                 vb::Error::standardDescription(vb::vbErrPathFileAccess) + "\n" + detail,
             vb::vbCritical);
}

}  // namespace

// ---------------------------------------------------------------- save all

void FrmMain::EnregistrerTout(int& SavOk, int DebLot, const QString& FormSav) {
  NbSauves = 0;
  const int format = sauv::FormatDeMot(FormSav);
  // The BMP is written when it is the result, or kept beside the converted
  // file (SavOk 3); a conversion reads the capture's bitmap itself.
  const bool avecBmp = format == 0 || SavOk == 3;

  // The captures to save and their names, in list order. A name is free of
  // every file in the folder; the batch's own names only grow, so naming them
  // all first gives the names of one save after the other.
  struct Sauve {
    int i;
    QString source, nomBmp, nomFinal;
    int numSauv;
    platform::StagedFile bmp, image;  // written, not named yet
    bool bmpNomme = false;
    int erreurBmp = 0;  // errno of a copy that failed
    platform::ImageStatus conversion = platform::ImageStatus::Ok;
    int erreurConversion = 0;  // the system's reason for a converted file it refused
  };
  std::vector<Sauve> lot;
  int numSauv = gNumSauv;
  for (int i = std::max(DebLot, 1); i <= gNbCapt; ++i) {
    if (!gTabSauv[i].isEmpty()) continue;  // saved earlier: keeps its file and its name

    // A missing save folder would otherwise surface as a conversion failure.
    if (lot.empty()) {
      const QFileInfo dossier(gRepSauve);
      if (!dossier.isDir() || !dossier.isWritable()) return DossierSauvInutilisable(SavOk);
    }

    const QString estampille = sauv::Estampille(gNomHorod != 0, DateSess, HeureSess, gTabHorod[i]);
    Sauve s{i, BitmapDe(i), {}, {}, 0, {}, {}};
    for (int essais = 0; essais < 100000; ++essais) {
      ++numSauv;
      s.nomBmp = sauv::NomSauv(gRepSauve, gPrefixe, estampille, numSauv);
      s.nomFinal = format == 0 ? s.nomBmp : sauv::AvecFormat(s.nomBmp, FormSav);
      if (!Existe(s.nomBmp) && !Existe(s.nomFinal)) break;
    }
    s.numSauv = numSauv;
    lot.push_back(std::move(s));
  }

  // Every capture is written on some core into a file without a name and
  // takes its name in list order, so the folder only ever holds the saves of
  // the captures before the one at work, as when they were written one by
  // one, and a batch cut short leaves nothing. The windows paint meanwhile;
  // nothing else of the program runs.
  const auto ecrire = [&](Sauve& s) {
    s.erreurBmp = 0;
    s.conversion = platform::ImageStatus::Ok;
    s.erreurConversion = 0;
    if (avecBmp && !s.bmpNomme) sauv::CopierFichier(s.source, s.nomBmp, &s.bmp, &s.erreurBmp);
    if (format != 0 && !s.erreurBmp)
      s.conversion =
          Conversion::Convertir(s.source, s.nomFinal, format, gQualJpg, &s.image, &s.erreurConversion);
  };
  const auto nommer = [&](Sauve& s) {
    if (avecBmp && !s.bmpNomme) {
      if (!s.erreurBmp) s.erreurBmp = s.bmp.name().error;
      if (s.erreurBmp) return false;
      s.bmpNomme = true;
    }
    if (format == 0) return true;
    // A converted file that cannot take its name is a write refused.
    if (s.conversion == platform::ImageStatus::Ok) {
      if (const platform::WriteResult w = s.image.name(); !w) {
        s.conversion = platform::ImageStatus::AccessDenied;
        s.erreurConversion = w.error;
      }
    }
    return s.conversion == platform::ImageStatus::Ok;
  };
  size_t faits = 0;
  if (!lot.empty()) vb::RunHeld([&] {
    while (faits < lot.size()) {
      const size_t debut = faits;
      faits += platform::runInOrder(
          lot.size() - debut, [&](size_t k) { ecrire(lot[debut + k]); },
          [&](size_t k) { return nommer(lot[debut + k]); });
      if (faits == lot.size()) break;
      // The captures staged after the failed one may have taken the room it
      // lacked: they go, and it is written again alone, as one save after the
      // other would have written it. Only a failure alone ends the batch.
      for (size_t k = faits; k < lot.size(); ++k) {
        lot[k].bmp.drop();
        lot[k].image.drop();
      }
      ecrire(lot[faits]);
      if (!nommer(lot[faits])) break;
      ++faits;
    }
    for (Sauve& s : lot) {
      s.bmp.drop();
      s.image.drop();
    }
  });

  for (size_t k = 0; k < faits; ++k) {
    NomFinal = lot[k].nomFinal;
    gTabSauv[lot[k].i] = lot[k].nomFinal;
    mainwin::MarquerSauvee(lot[k].i);
    ++NbSauves;
  }
  if (!lot.empty()) gNumSauv = lot[std::min(faits, lot.size() - 1)].numSauv;
  if (faits < lot.size()) {
    // The one failure the save stopped at; the captures after it stay unsaved.
    const Sauve& echec = lot[faits];
    if (echec.erreurBmp) return DossierSauvInutilisable(SavOk, echec.erreurBmp);
    // Named as the file it converts in the save folder, not the run's own bitmap.
    Conversion::MontrerEchec(echec.nomBmp, echec.conversion, echec.erreurConversion);
    SavOk = 0;
    return;
  }
  if (SavOk != 3 && gNumCapt >= 1 && gNumCapt <= gNbCapt && !gTabSauv[gNumCapt].isEmpty()) PictSave.setVisible(true);
}

// ---------------------------------------------------------------- save as

void FrmMain::Enregistrer2() {
  if (!mainwin::CaptureCourante()) return;
  const int num = gNumCapt;
  const QString source = BitmapDe(num);

  CDlg1.setInitDir(DossierSauv2.isEmpty() ? gRepSauve : DossierSauv2);
  if (PremDialogue) {
    PremDialogue = false;
    CDlg1.setFilterIndex(2);
    CDlg1.setFileName(gTxtCapture + vb::Format(num, "00"));
  } else {
    CDlg1.setFileName(sauv::NomPropose(NomChoisiSauv2, gTxtCapture, num));
  }
  CDlg1.setFilter(gLng175);
  CDlg1.setDialogTitle(gLng163);
  // The overwrite question is ours (below): the dialog must not ask as well.
  CDlg1.setFlags(CDlg1.Flags() & ~vb::cdlOFNOverwritePrompt);
  try {
    mainwin::AnnulationSignalee annulation(CDlg1);
    CDlg1.ShowSave();
  } catch (const vb::Error&) {
    return;  // cancelled: nothing is written
  }

  QString choisi = CDlg1.FileName();
  while (choisi.endsWith(u' ')) choisi.chop(1);
  const QString base = sauv::BaseDuNom(choisi);
  if (base.isEmpty() || base.endsWith(u'/')) return;
  const int index = CDlg1.FilterIndex();
  const QString cible = base + sauv::ExtensionDuFiltre(index);

  // Only a Yes replaces the user's file: a box the session end closed was not answered.
  if (Existe(cible) &&
      vb::MsgBox(gLng119 + cible + gLng120, vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
    return;

  const int format = sauv::FormatDuFiltre(index);
  if (format == 0) {
    if (const QString err = sauv::CopierFichier(source, cible); !err.isEmpty()) return EchecEnregistrement(err);
  } else {
    // The work copy stays in the run's folder, never beside the user's file.
    const QString copie = gRepCapt + "/" + QFileInfo(gTabNomCapt[num]).completeBaseName() + "_temp.bmp";
    if (const QString err = sauv::CopierFichier(source, copie); !err.isEmpty()) {
      QFile::remove(copie);
      return EchecEnregistrement(err);
    }
    const bool ok = Conversion::ConvImage(copie, cible, format, gQualJpg);
    QFile::remove(copie);
    if (!ok || !QFileInfo(cible).isFile()) return;  // ConvImage has told the user
  }

  setCaption(Caption() + " " + cible);
  gTabSauv[num] = cible;
  NomFinal = cible;
  PictSave.setVisible(true);
  NomChoisiSauv2 = choisi;
  const qsizetype slash = choisi.lastIndexOf(u'/');
  if (slash >= 0) DossierSauv2 = choisi.left(slash);
  mainwin::MarquerSauvee(num);
}
