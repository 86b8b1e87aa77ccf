/*
 * Converts picture files. Convertir loads the source, looks up the encoder through TypeMime and
 * ClsidEncodeur, picks the JPEG quality, and then either stages or saves the result. ConvImage
 * adds the failure box. ConvImages runs the pairs through platform::runInOrder inside vb::RunHeld,
 * with each task filling its own status and error slot. The boxes are then shown afterwards on the
 * calling thread, in list order, unless the session end was asked for.
 */
#include "velistrom/helpers/Conversion.h"

#include <QImage>

#include "platform/Hold.h"
#include "platform/Imaging.h"
#include "platform/Parallel.h"
#include "platform/forms/Busy.h"
#include "platform/forms/MsgBox.h"
#include "velistrom/core/GlobTextes.h"

namespace Conversion {

void MontrerEchec(const QString& source, platform::ImageStatus status, int erreur) {
  // The parts of the box text are separated by carriage returns.
  QString texte =
      gLng190 + '\r' + source + " !" + '\r' + "Status Code= " + QString::number(platform::statusCode(status));
  // A full disk is named, so it is not taken for a damaged picture.
  if (erreur) texte += '\r' + PhraseRaison(erreur);
  vb::MsgBox(texte, vb::vbCritical);
}

// 101 or -1 gives 75, while 0 and 100 are kept as they are.
int QualiteJpeg(int quality) { return quality >= 0 && quality <= 100 ? quality : 75; }

QString TypeMime(int format) {
  switch (format) {
    case FormatBmp: return QStringLiteral("image/bmp");
    case FormatJpeg: return QStringLiteral("image/jpeg");
    case FormatGif: return QStringLiteral("image/gif");
    case FormatPng: return QStringLiteral("image/png");
    default: return QString();
  }
}

int ClsidEncodeur(const QString& mimeType, QUuid& clsid) {
  const auto& encoders = platform::imageEncoders();
  for (size_t i = 0; i < encoders.size(); ++i) {
    if (QString::compare(mimeType, encoders[i].mimeType, Qt::CaseInsensitive) == 0) {
      clsid = encoders[i].clsid;
      // The position is 1-based so that any match is positive, and the first match in the encoder
      // list wins.
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

platform::ImageStatus Convertir(const QString& source, const QString& destination, int format, int quality,
                                platform::StagedFile* staged, int* erreur) {
  // Cleared first, so a failed load never reports a stale write reason.
  if (erreur) *erreur = 0;
  QImage image;
  platform::ImageStatus status = platform::loadPicture(source, image);
  // The load runs before the format check, so a source that cannot be read is reported with its
  // load status even when the format number is also bad.
  if (status != platform::ImageStatus::Ok) return status;
  // A format number outside 1 to 4 names no encoder: refused, never saved
  // with whatever encoder an earlier call used.
  QUuid clsid;
  if (ClsidEncodeur(TypeMime(format), clsid) < 0) return platform::ImageStatus::InvalidParameter;
  // The quality is passed only for JPEG; the other formats get nullopt.
  const auto jpegQuality =
      format == FormatJpeg ? std::optional<int>(QualiteJpeg(quality)) : std::nullopt;
  if (staged) return platform::stagePicture(image, *staged, destination, clsid, jpegQuality, erreur);
  return platform::savePicture(image, destination, clsid, jpegQuality, erreur);
}

bool ConvImage(const QString& source, const QString& destination, int format, int quality) {
  int erreur = 0;
  const platform::ImageStatus status = Convertir(source, destination, format, quality, nullptr, &erreur);
  if (status == platform::ImageStatus::Ok) return true;
  MontrerEchec(source, status, erreur);
  return false;
}

std::vector<bool> ConvImages(const std::vector<std::pair<QString, QString>>& pairs, int format,
                             int quality) {
  // Preset to GenericError so that a pair left unconverted when the batch stops early counts as
  // not written.
  std::vector<platform::ImageStatus> statuses(pairs.size(), platform::ImageStatus::GenericError);
  std::vector<int> erreurs(pairs.size(), 0);
  vb::RunHeld([&] {
    platform::runInOrder(
        pairs.size(),
        [&](size_t i) {
          // Each task writes only the slots at its own index i.
          statuses[i] = Convertir(pairs[i].first, pairs[i].second, format, quality, nullptr, &erreurs[i]);
        },
        {}, &platform::sessionEndAsked());
  });

  // Cut short by a quit, the batch shows no box: the session end comes next.
  const bool abandonne = platform::sessionEndAsked();
  std::vector<bool> written;
  for (size_t i = 0; i < pairs.size(); ++i) {
    written.push_back(statuses[i] == platform::ImageStatus::Ok);
    // With the session end asked, failures still return false but show no box.
    if (!written.back() && !abandonne) MontrerEchec(pairs[i].first, statuses[i], erreurs[i]);
  }
  return written;
}

}  // namespace Conversion
