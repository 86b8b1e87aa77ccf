#include "platform/forms/GifView.h"

#include "platform/Folders.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMovie>

#include <algorithm>
#include <cmath>

namespace vb {

namespace {
QLabel* label(QWidget* w) { return static_cast<QLabel*>(w); }
}  // namespace

GifView::GifView(Container& parent, const QString& name) : Control(parent, name, new QLabel, false) {
  auto* l = label(widget());
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setAutoFillBackground(true);
  Move(0, 0, 4000, 3000);
}

GifView::~GifView() {
  if (auto* l = label(widget())) l->setMovie(nullptr);
}

void GifView::Navigate(const QString& path) {
  path_ = path;
  Refresh();
}

void GifView::Refresh() {
  bytes_ = read_(path_);
  show_();
}

QByteArray GifView::read_(const QString& path) {
  // In the GIF maker's folder mode this is the user's own file of any size:
  // a larger one, a FIFO (which would wait for good) or a device shows blank.
  return platform::readRegularFile(path, kMaxFileBytes).value_or(QByteArray());
}

void GifView::show_() {
  auto* l = label(widget());
  l->setMovie(nullptr);
  movie_.reset();
  still_ = QImage();
  l->clear();
  if (bytes_.isEmpty()) return;
  // The movie reads from its own copy of the bytes.
  auto* buffer = new QBuffer;
  buffer->setData(bytes_);
  buffer->open(QIODevice::ReadOnly);
  auto movie = std::make_unique<QMovie>(buffer);
  buffer->setParent(movie.get());
  if (movie->isValid() && movie->frameCount() != 1) {
    movie_ = std::move(movie);
    QBuffer header(&bytes_);
    header.open(QIODevice::ReadOnly);
    const QSize natural = QImageReader(&header).size();
    if (fitted_(natural) != natural) movie_->setScaledSize(fitted_(natural));
    l->setMovie(movie_.get());
    movie_->start();
    return;
  }
  still_ = QImage::fromData(bytes_);
  if (still_.isNull()) return;
  const QSize shown = fitted_(still_.size());
  l->setPixmap(QPixmap::fromImage(shown == still_.size() ? still_
                                                           : still_.scaled(shown, Qt::IgnoreAspectRatio,
                                                                           Qt::SmoothTransformation)));
}

void GifView::setFitWithin(int width, int height) {
  if (fitWithin_ == QSize(width, height)) return;
  fitWithin_ = QSize(width, height);
  show_();
}

QSize GifView::fitted_(QSize natural) const {
  if (fitWithin_.isEmpty() || !natural.isValid()) return natural;
  const QSize room(std::max(1, int(std::lround(container_.toPixels(fitWithin_.width())))),
                   std::max(1, int(std::lround(container_.toPixels(fitWithin_.height())))));
  if (natural.width() <= room.width() && natural.height() <= room.height()) return natural;
  return natural.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

int GifView::frameCount() const {
  if (movie_) return movie_->frameCount();
  return still_.isNull() ? 0 : 1;
}

QImage GifView::currentImage() const {
  if (movie_) return movie_->currentImage();
  return still_.isNull() ? QImage() : label(widget())->pixmap().toImage();
}

bool GifView::playing() const { return movie_ && movie_->state() == QMovie::Running; }

std::unique_ptr<ArrayElement> GifView::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<GifView>(container_, Name());
  c->copyCommon(*this);
  c->path_ = path_;
  c->bytes_ = bytes_;
  c->fitWithin_ = fitWithin_;
  c->show_();
  c->setVisible(false);
  return c;
}

}  // namespace vb
