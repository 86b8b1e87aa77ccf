#include "platform/forms/GifView.h"

#include "platform/Folders.h"
#include "platform/ReadBounds.h"
#include "platform/Parallel.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMovie>

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vb {

namespace {
QLabel* label(QWidget* w) { return static_cast<QLabel*>(w); }
}  // namespace

// The frames of an animation at the size shown, pass after pass, as many as
// its loop count gives. QMovie's reading: the first pass, then loopCount()
// more (a GIF without a loop block plays once, one that says 2 three times),
// for ever when that is -1 (a GIF's 0).
class ScaledFrames {
 public:
  struct Frame {
    QImage image;
    int delay;
  };
  ScaledFrames(const QByteArray& bytes, QSize shown) : bytes_(bytes), shown_(shown) {}

  // The next frame to show; nothing once the last pass is over.
  std::optional<Frame> next() {
    for (;;) {
      if (!reader_) open();
      QImage image = reader_->read();
      if (!image.isNull()) {
        ++read_;
        return Frame{std::move(image), reader_->nextImageDelay()};
      }
      const int more = reader_->loopCount();
      if (read_ == 0 || (more >= 0 && passes_ >= more)) {
        close();
        return std::nullopt;
      }
      ++passes_;
      close();
    }
  }
  // The reader goes with the thread that read.
  void close() {
    reader_.reset();
    buffer_.reset();
  }

 private:
  void open() {
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(bytes_);
    buffer_->open(QIODevice::ReadOnly);
    reader_ = std::make_unique<QImageReader>(buffer_.get());
    reader_->setScaledSize(shown_);
    read_ = 0;
  }

  const QByteArray bytes_;
  const QSize shown_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QImageReader> reader_;
  int read_ = 0;    // frames of this pass
  int passes_ = 0;  // passes begun after the first
};

// An animation larger than its room: decoding a 4K frame and scaling it takes
// the UI thread for 100 ms, so a thread of its own decodes each frame, scales
// it to the size shown and hands it over one ahead; the UI thread only shows
// it when its time comes. No full-size frame outlives its decoding. Without a
// thread to be had (the user's process limit) the UI thread decodes each frame
// when its time comes: the preview still plays, more slowly.
class ScaledPlayer : public QObject {
 public:
  ScaledPlayer(const QByteArray& bytes, QSize shown, QLabel* label) : label_(label), frames_(bytes, shown) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
      due_ = true;
      showNext();
    });
    thread_ = platform::tryThread([this] { decode(); });
    if (!thread_) showNext();
  }
  ~ScaledPlayer() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ready_.notify_all();
    if (thread_) thread_->join();
    frames_.close();
  }
  QImage current() const { return current_; }
  bool running() const { return !ended_; }

 private:
  using Frame = ScaledFrames::Frame;

  // Worker thread: every frame in turn.
  void decode() {
    for (;;) {
      std::optional<Frame> frame = frames_.next();
      std::unique_lock lock(mutex_);
      if (!frame) {
        decoding_ = false;
        break;
      }
      ready_.wait(lock, [this] { return stop_ || !next_; });
      if (stop_) break;
      next_ = std::move(frame);
      lock.unlock();
      QMetaObject::invokeMethod(this, [this] { showNext(); }, Qt::QueuedConnection);
    }
    frames_.close();
    QMetaObject::invokeMethod(this, [this] { showNext(); }, Qt::QueuedConnection);
  }

  // UI thread: the next frame once the one shown has had its time; after the
  // last, the last stays.
  void showNext() {
    if (!due_ || ended_) return;
    std::optional<Frame> frame;
    if (thread_) {
      std::lock_guard lock(mutex_);
      frame.swap(next_);
      if (!frame && !decoding_) ended_ = true;
    } else {
      frame = frames_.next();
      if (!frame) ended_ = true;
    }
    if (!frame) return;  // shown as soon as it is decoded
    ready_.notify_all();
    current_ = std::move(frame->image);
    label_->setPixmap(QPixmap::fromImage(current_));
    due_ = false;
    timer_.start(std::max(frame->delay, 10));
  }

  QLabel* label_;
  QTimer timer_;
  QImage current_;
  bool due_ = true;
  bool ended_ = false;
  ScaledFrames frames_;  // the worker's while it runs
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<Frame> next_;
  bool decoding_ = true;
  bool stop_ = false;
  std::optional<std::thread> thread_;
};

GifView::GifView(Container& parent, const QString& name) : Control(parent, name, new QLabel, false) {
  auto* l = label(widget());
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setAutoFillBackground(true);
  Move(0, 0, 4000, 3000);
}

GifView::~GifView() {
  player_.reset();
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
  return platform::readRegularFile(path, platform::bounds::kGifMakerPicture).value_or(QByteArray());
}

void GifView::show_() {
  auto* l = label(widget());
  l->setMovie(nullptr);
  movie_.reset();
  player_.reset();
  playerFrames_ = 0;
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
    QBuffer header(&bytes_);
    header.open(QIODevice::ReadOnly);
    const QSize natural = QImageReader(&header).size();
    if (fitted_(natural) != natural) {
      playerFrames_ = movie->frameCount();
      player_ = std::make_unique<ScaledPlayer>(bytes_, fitted_(natural), l);
      return;
    }
    movie_ = std::move(movie);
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
  if (player_) return playerFrames_;
  return still_.isNull() ? 0 : 1;
}

QImage GifView::currentImage() const {
  if (movie_) return movie_->currentImage();
  if (player_) return player_->current();
  return still_.isNull() ? QImage() : label(widget())->pixmap().toImage();
}

bool GifView::playing() const {
  return (movie_ && movie_->state() == QMovie::Running) || (player_ && player_->running());
}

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
