/*
 * Drives a QPrinter through a QPainter that ensureStarted makes on the first print, picture or new
 * page, and converts twips to device pixels by the printer's resolution. endDoc ends the painter,
 * which sends the document. killDoc aborts it and removes a partial PDF. A failure leaves its
 * reason in error_, except a refused output file, which sets refused_ and clears the message.
 */
#include "platform/Printing.h"

#include "common/Langue.h"
#include "platform/FileWrite.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

namespace platform {

using langue::selon;  // why a print failed, for the user's box

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  font_.setPointSizeF(10);
}

Printer::~Printer() {
  if (painter_ && painter_->isActive()) painter_->end();  // an unfinished document is sent
}

void Printer::setOutputPdf(const QString& path) {
  printer_->setOutputFormat(QPrinter::PdfFormat);
  printer_->setOutputFileName(path);
  printer_->setFullPage(true);
}

void Printer::setCopies(int copies) { printer_->setCopyCount(copies < 1 ? 1 : copies); }

int Printer::copies() const { return printer_->copyCount(); }

void Printer::setFont(const QFont& font) {
  font_ = font;
  if (painter_) painter_->setFont(font_);
}

QPrinter& Printer::device() { return *printer_; }

int Printer::scaleWidth() const {
  // Device pixels become twips. At 1200 dpi, a width of 9600 pixels is 9600 × 1440 / 1200 = 11520
  // twips, eight inches.
  return static_cast<int>(std::lround(printer_->width() * 1440.0 / printer_->resolution()));
}

int Printer::scaleHeight() const {
  return static_cast<int>(std::lround(printer_->height() * 1440.0 / printer_->resolution()));
}

double Printer::toDevice(int twips) const { return twips * printer_->resolution() / 1440.0; }

bool Printer::ensureStarted() {
  // Once begun, the painter lasts until endDoc, killDoc or the destructor, so every later call
  // draws into the same document.
  if (painter_ && painter_->isActive()) return true;
  // The output file goes where the writer would put one, and nowhere else: a
  // FIFO would hold the engine until some reader came, a device or a folder
  // is no document.
  if (!printer_->outputFileName().isEmpty() && !writableAsRegularFile(printer_->outputFileName())) {
    refused_ = true;
    // The refusal carries no message, so refused() is what tells it apart from other failures.
    error_.clear();
    return false;
  }
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    // A painter that failed to begin is dropped, so the next drawing call tries to start the
    // document again.
    painter_.reset();
    error_ = printer_->outputFormat() == QPrinter::PdfFormat
                 ? selon(QStringLiteral("Impossible d'écrire %1"), QStringLiteral("Cannot write %1"))
                       .arg(printer_->outputFileName())
                 : selon(QStringLiteral("Aucune imprimante n'est disponible"),
                         QStringLiteral("No printer is available"));
    return false;
  }
  painter_->setFont(font_);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  return true;
}

bool Printer::print(const QString& text) {
  if (!ensureStarted()) return false;
  const QFontMetricsF metrics(painter_->font(), printer_.get());
  painter_->setPen(Qt::black);
  // drawText places the baseline, so the font's ascent is added to put the top of the text at
  // currentY_.
  painter_->drawText(QPointF(toDevice(currentX_), toDevice(currentY_) + metrics.ascent()), text);
  currentX_ = 0;
  // The line height goes back to twips. A font 200 device pixels high at 1200 dpi moves the
  // position down 200 × 1440 / 1200 = 240 twips.
  currentY_ += static_cast<int>(std::lround(metrics.height() * 1440.0 / printer_->resolution()));
  return true;
}

bool Printer::paintPicture(const QImage& picture, int xTwips, int yTwips, int widthTwips,
                           int heightTwips) {
  // These checks come before ensureStarted, so an invalid picture neither starts a document nor
  // leaves one open.
  if (picture.isNull() || widthTwips <= 0 || heightTwips <= 0) {
    error_ = selon(QStringLiteral("Image non valide"), QStringLiteral("Invalid picture"));
    return false;
  }
  if (!ensureStarted()) return false;
  const QRectF target(toDevice(xTwips), toDevice(yTwips), toDevice(widthTwips),
                      toDevice(heightTwips));
  painter_->drawImage(target, picture);
  return true;
}

bool Printer::newPage() {
  if (!ensureStarted()) return false;
  currentX_ = currentY_ = 0;
  if (printer_->newPage()) return true;
  error_ = selon(QStringLiteral("Impossible de commencer une nouvelle page"),
                 QStringLiteral("Cannot start a new page"));
  return false;
}

bool Printer::endDoc() {
  currentX_ = currentY_ = 0;
  if (!painter_) return true;  // nothing was printed: nothing to send
  const bool ok = painter_->end();
  painter_.reset();
  if (!ok)
    error_ = selon(QStringLiteral("Le document n'a pas pu être envoyé"),
                   QStringLiteral("The document could not be sent"));
  return ok;
}

void Printer::killDoc() {
  currentX_ = currentY_ = 0;
  if (!painter_) return;
  // The print run is aborted before the painter ends, so ending it does not send what was drawn.
  printer_->abort();
  painter_->end();
  painter_.reset();
  // A PDF engine writes as it goes: an aborted document must not stay behind.
  if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
    QFile::remove(printer_->outputFileName());
}

}  // namespace platform
