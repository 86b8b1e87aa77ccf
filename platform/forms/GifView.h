#pragma once
// The web-browser control where it only shows pictures: an animated GIF plays
// as many times as its loop count says, then keeps its last frame (QMovie; one
// larger than its room decoded at the size shown on a thread of its own, or
// on the UI thread when the system gives none), any other picture shows still,
// at the top left of the control.
#include "platform/forms/Controls.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QMovie;

namespace vb {

class ScaledPlayer;

class GifView : public Control {
 public:
  GifView(Container& parent, const QString& name);
  ~GifView() override;

  // Shows the picture file at `path`; a file that cannot be read leaves the
  // control blank. The file is read now, so it may change or go afterwards.
  void Navigate(const QString& path);
  // Reads the file shown again and starts it from its first frame.
  void Refresh() override;
  // Pictures wider or taller than width x height (the container's units) show
  // scaled down to fit, keeping their proportions; smaller ones show at their
  // own size. 0 x 0, the default: every picture at its own size.
  void setFitWithin(int width, int height);
  QString LocationURL() const { return path_; }
  // What is shown: the frame count of the animation (1 for a still picture, 0
  // for none) and the current frame, at the size it is drawn.
  int frameCount() const;
  QImage currentImage() const;
  bool playing() const;

  std::unique_ptr<ArrayElement> cloneForArray_(ArrayElement* after) const override;

 private:
  static QByteArray read_(const QString& path);
  void show_();
  // The size to draw a picture of this size at, pixels.
  QSize fitted_(QSize natural) const;
  QString path_;
  QSize fitWithin_;  // twips; empty: no limit
  QByteArray bytes_;
  std::unique_ptr<QMovie> movie_;
  std::unique_ptr<ScaledPlayer> player_;
  int playerFrames_ = 0;
  QImage still_;
};

}  // namespace vb
