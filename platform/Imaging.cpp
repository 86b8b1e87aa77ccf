#include "platform/Imaging.h"

#include "platform/Log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <limits>

#include "platform/BmpWriter.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/GifWriter.h"
#include "platform/PngWriter.h"
#include "platform/ReadBounds.h"

namespace platform {
namespace {

// Our own identifiers: one per encoder and one per file format.
const QUuid kBmpEncoder("{cd038e34-6c5f-4329-9b45-a935fc74332b}");
const QUuid kJpegEncoder("{1c1fbf39-72aa-48a6-8237-91e848843752}");
const QUuid kGifEncoder("{37f30761-da64-4326-8941-b4faf9dbc8fb}");
const QUuid kPngEncoder("{c0959625-d71c-4011-bd8f-fa4628653c8f}");
const QUuid kBmpFormat("{49c5dc83-961e-41bb-b601-93da61cb2b64}");
const QUuid kJpegFormat("{68d15557-f298-4391-80eb-f8af4aa0b3ea}");
const QUuid kGifFormat("{eca77e08-a447-4118-84f1-e1b68c07f882}");
const QUuid kPngFormat("{48f12119-ba75-4b4b-8469-d4db56f64c76}");

bool qtCanWrite(const char* format) {
  return QImageWriter::supportedImageFormats().contains(QByteArray(format));
}

std::vector<ImageEncoderInfo> buildEncoderList() {
  std::vector<ImageEncoderInfo> list;
  // BMP is built into Qt; JPEG is a plug-in and is listed only when present,
  // so a missing plug-in shows as a missing encoder. GIF and PNG are our own.
  if (qtCanWrite("bmp"))
    list.push_back(
        {kBmpEncoder, kBmpFormat, "Built-in BMP Codec", "BMP", "*.BMP;*.DIB;*.RLE", "image/bmp"});
  if (qtCanWrite("jpeg"))
    list.push_back({kJpegEncoder, kJpegFormat, "Built-in JPEG Codec", "JPEG",
                    "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg"});
  list.push_back({kGifEncoder, kGifFormat, "Built-in GIF Codec", "GIF", "*.GIF", "image/gif"});
  list.push_back({kPngEncoder, kPngFormat, "Built-in PNG Codec", "PNG", "*.PNG", "image/png"});
  return list;
}

const ImageEncoderInfo* findEncoder(const QUuid& clsid) {
  for (const auto& e : imageEncoders())
    if (e.clsid == clsid) return &e;
  return nullptr;
}

// Writes the encoded picture into an open device.
ImageStatus encodeInto(const ImageEncoderInfo& encoder, const QImage& image, QIODevice& out,
                       std::optional<int> jpegQuality) {
  if (encoder.clsid == kGifEncoder) return writeGif(image, out);
  if (encoder.clsid == kPngEncoder) return writePng(image, out);
  if (encoder.clsid == kBmpEncoder) return writeBmp(image, out) ? ImageStatus::Ok : ImageStatus::GenericError;

  QImageWriter writer(&out, "jpeg");
  writer.setQuality(jpegQuality.value_or(75));
  // Huffman tables made for the picture: the same pixels in fewer bytes (a
  // smooth photo in a third less than with the standard tables).
  writer.setOptimizedWrite(true);
  return writer.write(image.convertToFormat(QImage::Format_RGB32)) ? ImageStatus::Ok : ImageStatus::GenericError;
}

// The status of a write: the old imaging library's numbers for a folder that
// is missing, one that refuses the file, and a write the system cut short;
// the system's reason goes to writeError.
ImageStatus statusOf(const WriteResult& r, const QString& path, int* writeError) {
  if (writeError) *writeError = r.failure == WriteResult::Failure::Cancelled ? 0 : r.error;
  switch (r.failure) {
    case WriteResult::Failure::None: return ImageStatus::Ok;
    case WriteResult::Failure::Open:
      return QFileInfo(path).absoluteDir().exists() ? ImageStatus::AccessDenied : ImageStatus::FileNotFound;
    case WriteResult::Failure::Write:
    case WriteResult::Failure::Cancelled: break;
  }
  return ImageStatus::SystemError;
}

}  // namespace

const std::vector<ImageEncoderInfo>& imageEncoders() {
  static const std::vector<ImageEncoderInfo> list = buildEncoderList();
  return list;
}

const ImageEncoderInfo* findEncoderByMime(const QString& mimeType) {
  for (const auto& e : imageEncoders())
    if (QString::compare(e.mimeType, mimeType, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

ImageStatus loadPicture(const QString& path, QImage& out) {
  out = QImage();
  if (path.isEmpty() || !QFileInfo::exists(path)) return ImageStatus::FileNotFound;
  QFile file;
  if (!openRegularFile(file, path, bounds::kPicture)) return ImageStatus::AccessDenied;
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);  // a capture's name need not match its kind
  out = reader.read();
  if (!out.isNull()) return ImageStatus::Ok;
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
    case QImageReader::InvalidDataError: return ImageStatus::UnknownImageFormat;
    case QImageReader::DeviceError: return ImageStatus::SystemError;
    case QImageReader::FileNotFoundError: return ImageStatus::FileNotFound;
    default: return ImageStatus::GenericError;
  }
}

QImage readPicture(const QString& path, QString* reason) {
  QFile file;
  if (!openRegularFile(file, path, bounds::kPicture, reason)) return {};
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull() && reason) *reason = reader.errorString();
  return img;
}

namespace {

using WholeWrite = std::function<WriteResult(const std::function<bool(QIODevice&)>&)>;

ImageStatus savePictureThrough(const QImage& image, const QString& path, const QUuid& clsid,
                               std::optional<int> jpegQuality, const WholeWrite& writeWhole,
                               int* writeError) {
  if (writeError) *writeError = 0;
  const ImageEncoderInfo* encoder = findEncoder(clsid);
  if (image.isNull() || path.isEmpty() || !encoder) return ImageStatus::InvalidParameter;
  if (jpegQuality && (*jpegQuality < 0 || *jpegQuality > 100)) return ImageStatus::InvalidParameter;

  // A bitmap cannot fail to encode: its rows go straight into the file, and a
  // whole screen is not held a second time in memory.
  if (encoder->clsid == kBmpEncoder)
    return statusOf(writeWhole([&image](QIODevice& file) { return writeBmp(image, file); }), path,
                    writeError);

  // Encode in memory first, so an encoder failure and a write failure stay apart.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const ImageStatus status = encodeInto(*encoder, image, buffer, jpegQuality);
    if (status != ImageStatus::Ok) return status;
  }
  return statusOf(writeWhole([&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }), path,
                  writeError);
}

}  // namespace

ImageStatus savePicture(const QImage& image, const QString& path, const QUuid& clsid,
                        std::optional<int> jpegQuality, int* writeError) {
  return savePictureThrough(
      image, path, clsid, jpegQuality, [&path](const auto& write) { return writeFileWhole(path, write); },
      writeError);
}

ImageStatus stagePicture(const QImage& image, StagedFile& file, const QString& path, const QUuid& clsid,
                         std::optional<int> jpegQuality, int* writeError) {
  return savePictureThrough(
      image, path, clsid, jpegQuality, [&](const auto& write) { return file.write(path, write); },
      writeError);
}

ImageStatus saveTemporaryBitmap(const QImage& image, const QString& path, int* writeError) {
  if (writeError) *writeError = 0;
  if (image.isNull() || path.isEmpty()) return ImageStatus::InvalidParameter;
  return statusOf(writeFileWhole(path, [&image](QIODevice& file) { return writeBmp(image, file); },
                                 Durability::Unsynced),
                  path, writeError);
}

double picturePsnr(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 0.0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0.0;
  for (int row = 0; row < x.height(); ++row) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int dr = qRed(p[col]) - qRed(q[col]);
      const int dg = qGreen(p[col]) - qGreen(q[col]);
      const int db = qBlue(p[col]) - qBlue(q[col]);
      sum += dr * dr + dg * dg + db * db;
    }
  }
  if (sum == 0.0) return std::numeric_limits<double>::infinity();
  const double mse = sum / (3.0 * x.width() * x.height());
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace platform
