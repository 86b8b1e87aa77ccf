/*
 * Builds the form controls on Qt widgets. Control parents its widget into the container's widget
 * and installs a Filter that sends mouse, key and focus events to dispatchEvent_. It keeps the
 * geometry in container units (geom_) beside the pixel rectangle it last applied, so reading a
 * position gives back the value that was set unless the widget was moved from elsewhere. Each
 * subclass builds its widget, sets its default size with Move, and reapplies its own state from
 * its setters; cloneForArray_ copies that state into a new, hidden control of the same container.
 * PictureBox draws onto an offscreen canvas that its client widget paints, and Timer runs on a
 * QTimer or a stepped clock and puts off its ticks while the program holds still.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/FormsInternal.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>

#include "platform/Hold.h"

namespace vb {

using detail::PaintWidget;

// ---------------------------------------------------------------- Control

class Control::Filter : public QObject {
 public:
  // Sends every event of each object it watches to the one control. It is a child of the widget,
  // so it is deleted together with the widget.
  Filter(Control* control, QObject* parent) : QObject(parent), control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    return control_->dispatchEvent_(watched, event);
  }

 private:
  Control* control_;
};

// The widget is shown inside the container straight away. Mouse tracking delivers moves without a
// button held, so the control's mouse-move handler runs on plain hovering too.
Control::Control(Container& container, const QString& name, QWidget* widget, bool windowless)
    : ArrayElement(name), container_(container), widget_(widget), windowless_(windowless),
      mouse_(std::make_unique<detail::MouseState>()) {
  widget->setParent(container.containerWidget());
  widget->setObjectName(name);  // what debugging and accessibility tools show
  widget->setMouseTracking(true);
  filter_ = new Filter(this, widget);
  widget->installEventFilter(filter_);
  // A scroll area gets its mouse events on its viewport, not on itself, so the same filter watches
  // the viewport as well.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    area->viewport()->installEventFilter(filter_);
    area->viewport()->setMouseTracking(true);
  }
  // Shown with no size until it is placed: a widget's default 640 x 480 would
  // have its container repaint all that, for a control that takes a corner.
  widget->setGeometry(0, 0, 0, 0);
  widget->show();
  // pixelGeom_ is the pixel rectangle this control last applied; Left, Top, Width and Height
  // compare the widget against it to tell whether the unit value in geom_ still holds.
  pixelGeom_ = widget->geometry();
  for (int i = 0; i < 4; ++i) geom_[i] = 0;
  // Registered last, once the widget, the filter and the geometry are all set up.
  container.addChild(this);
}

// The control leaves its container's list before its widget goes, so the container never reaches a
// control whose widget is being torn down.
Control::~Control() {
  container_.removeChild(this);
  delete widget_.data();
}

// Returning true eats the event, so the widget's own Qt handling does not run; false lets it go on
// as usual.
bool Control::dispatchEvent_(QObject* watched, QEvent* e) {
  if (!widget_) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      QWidget* cw = coordWidget();
      QPointF pos = me->position();
      // Events from an inner widget (a viewport, or a PictureBox's client) carry positions
      // relative to that widget. The position is mapped through global coordinates into
      // coordWidget, so handlers always get positions relative to the same widget.
      if (watched != cw) pos = cw->mapFromGlobal(static_cast<QWidget*>(watched)->mapToGlobal(pos));
      // A disabled control runs no mouse handler, but when it consumes the mouse the event is
      // still eaten, so the widget reacts no more than its handlers do.
      if (widget_->isEnabled())
        detail::dispatchMouse(*this, me, pos, cw->size(), eventScaleMode(), *mouse_, clickOnRelease());
      if (consumesMouse()) {
        e->accept();
        return true;
      }
      return false;
    }
    // A double click runs no handler here; it is only eaten or passed on, by the same rule as the
    // other buttons.
    case QEvent::MouseButtonDblClick:
      if (consumesMouse()) {
        e->accept();
        return true;
      }
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      // When dispatchKey reports the key handled, the widget never sees it.
      if (detail::dispatchKey(form(), this, ke, e->type() == QEvent::KeyPress, acceptsEnter())) {
        e->accept();
        return true;
      }
      // The widget's own handling; the key never goes on to the containers
      // (each control takes its own keys, the form sees them only by KeyPreview).
      static_cast<QObject*>(watched)->event(e);
      e->accept();
      return true;
    }
    // Only the focus target's own focus change counts, so a focus change on another watched widget
    // of the same control does not run the handler a second time.
    case QEvent::FocusIn:
      if (watched == focusTarget() && onGotFocus) onGotFocus();
      return false;
    case QEvent::FocusOut:
      if (watched == focusTarget() && onLostFocus) onLostFocus();
      return false;
    default: return false;
  }
}

void Control::widgetGeometryChanged_() { onGeometryChanged(); }

// Adds another widget (a PictureBox's client, for one) to this control's event dispatch.
void Control::watch(QWidget* widget) { widget->installEventFilter(filter_); }

// While the widget still sits where this control put it, the value stored in units is returned as
// it was set. Converting the rounded pixel back would give a slightly different number: a Left set
// by code reads back unchanged, while one the widget was moved to elsewhere is converted from its
// pixels.
int Control::Left() const {
  return widget_->x() == pixelGeom_.x() ? int(std::lround(geom_[0])) : int(std::lround(container_.fromPixels(widget_->x())));
}
int Control::Top() const {
  return widget_->y() == pixelGeom_.y() ? int(std::lround(geom_[1])) : int(std::lround(container_.fromPixels(widget_->y())));
}
int Control::Width() const {
  return widget_->width() == pixelGeom_.width() ? int(std::lround(geom_[2]))
                                                : int(std::lround(container_.fromPixels(widget_->width())));
}
int Control::Height() const {
  return widget_->height() == pixelGeom_.height() ? int(std::lround(geom_[3]))
                                                  : int(std::lround(container_.fromPixels(widget_->height())));
}

// All four values are read fresh, so a widget moved from elsewhere keeps its present place in the
// other three. A negative width or height throws before geom_ is touched; a negative Left or Top
// is allowed.
void Control::setGeom(int which, double value) {
  double g[4] = {double(Left()), double(Top()), double(Width()), double(Height())};
  g[which] = value;
  if (g[2] < 0 || g[3] < 0) throw Error(vbErrInvalidProperty);
  std::copy(g, g + 4, geom_);
  applyGeometry();
}

// Each edge is rounded to pixels on its own. A width or height under zero, which only geom_
// written directly can hold, becomes 0.
void Control::applyGeometry() {
  const int x = int(std::nearbyint(container_.toPixels(geom_[0])));
  const int y = int(std::nearbyint(container_.toPixels(geom_[1])));
  const int w = int(std::nearbyint(container_.toPixels(geom_[2])));
  const int h = int(std::nearbyint(container_.toPixels(geom_[3])));
  // syncing_ is true only for the span of this setGeometry call.
  syncing_ = true;
  widget_->setGeometry(x, y, std::max(0, w), std::max(0, h));
  syncing_ = false;
  // Read back from the widget, because Qt fits the requested size to the widget's minimum and
  // maximum sizes.
  pixelGeom_ = widget_->geometry();
  // The subclass hook: a PictureBox, for one, lays its client and canvas out again.
  onGeometryChanged();
}

void Control::setLeft(int value) { setGeom(0, value); }
void Control::setTop(int value) { setGeom(1, value); }
void Control::setWidth(int value) { setGeom(2, value); }
void Control::setHeight(int value) { setGeom(3, value); }

// Only the left is required; each part left out keeps its current value. It has the same
// negative-size check as setGeom.
void Control::Move(int left, std::optional<int> top, std::optional<int> width, std::optional<int> height) {
  const double g[4] = {double(left), double(top.value_or(Top())), double(width.value_or(Width())),
                       double(height.value_or(Height()))};
  if (g[2] < 0 || g[3] < 0) throw Error(vbErrInvalidProperty);
  std::copy(g, g + 4, geom_);
  applyGeometry();
}

// visible_ keeps the requested state; whether the widget is actually on screen also depends on its
// parents.
void Control::setVisible(bool visible) {
  visible_ = visible;
  widget_->setVisible(visible);
}

// Qt sets WA_ForceDisabled only on a widget disabled by its own setEnabled(false), so a control
// inside a disabled container still reads as enabled.
bool Control::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }
void Control::setEnabled(bool enabled) { widget_->setEnabled(enabled); }
QString Control::ToolTipText() const { return widget_->toolTip(); }
void Control::setToolTipText(const QString& text) { widget_->setToolTip(text); }

// The back colour goes into the Window, Base and Button roles and the fore colour into the three
// text roles, so it shows whichever role the widget's style paints from.
void Control::applyPalette() {
  QPalette pal = widget_->palette();
  const QColor back = toQColor(backColor_), fore = toQColor(foreColor_);
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, back);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, fore);
  widget_->setPalette(pal);
  widget_->update();
}

void Control::setBackColor(Color color) {
  backColor_ = color;
  applyPalette();
}

void Control::setForeColor(Color color) {
  foreColor_ = color;
  applyPalette();
}

QFont Control::Font() const { return widget_->font(); }
void Control::setFont(const QFont& font) { widget_->setFont(font); }
QString Control::FontName() const { return Font().family(); }
double Control::FontSize() const { return Font().pointSizeF(); }
bool Control::FontBold() const { return Font().bold(); }
bool Control::FontItalic() const { return Font().italic(); }
bool Control::FontUnderline() const { return Font().underline(); }

void Control::setFontName(const QString& name) {
  QFont f = Font();
  f.setFamily(name);
  setFont(f);
}
// A size of zero or less leaves the font as it is; the font is set again all the same.
void Control::setFontSize(double points) {
  QFont f = Font();
  if (points > 0) f.setPointSizeF(points);
  setFont(f);
}
void Control::setFontBold(bool on) {
  QFont f = Font();
  f.setBold(on);
  setFont(f);
}
void Control::setFontItalic(bool on) {
  QFont f = Font();
  f.setItalic(on);
  setFont(f);
}
void Control::setFontUnderline(bool on) {
  QFont f = Font();
  f.setUnderline(on);
  setFont(f);
}

// The cursor goes on the outer widget and on coordWidget too, because an inner widget that covers
// the outer one shows its own cursor. vbDefault unsets it, so the widget inherits its parent's
// cursor.
void Control::syncCursor() {
  for (QWidget* w : {widget_.data(), coordWidget()}) {
    if (!w) continue;
    if (mousePointer_ == vbDefault) w->unsetCursor();
    else w->setCursor(mousePointer_ == vbCustom ? mouseIcon_ : cursorForPointer(mousePointer_));
  }
}

void Control::setMousePointer(int pointer) {
  mousePointer_ = pointer;
  syncCursor();
}

void Control::setMouseIcon(const QCursor& icon) {
  mouseIcon_ = icon;
  syncCursor();
}

// The hotspot is the click point within the image, in image pixels.
void Control::setMouseIcon(const QImage& image, QPoint hotspot) {
  setMouseIcon(QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y()));
}

// With TabStop off the control still takes focus on a click, but tabbing passes it by. With it on,
// only a windowed control is given StrongFocus; a windowless one keeps the policy it had.
void Control::setTabStop(bool on) {
  tabStop_ = on;
  QWidget* w = focusTarget();
  if (!on) w->setFocusPolicy(Qt::ClickFocus);
  else if (!windowless_) w->setFocusPolicy(Qt::StrongFocus);
}

void Control::ZOrder(int position) { container_.restack(this, position == 0); }

// Focus cannot go to a hidden or disabled control: that is error 5, not a silent no-op.
void Control::SetFocus() {
  if (!widget_->isVisible() || !widget_->isEnabled()) throw Error(5, "Invalid procedure call or argument");
  focusTarget()->setFocus(Qt::OtherFocusReason);
}

void Control::Refresh() { widget_->repaint(); }

// geom_ is copied and then overwritten by the source's rounded readings, so the clone takes the
// place the source is at now, even if its widget was moved from elsewhere. The palette is not
// applied here; each subclass that needs it calls applyPalette afterwards.
void Control::copyCommon(const Control& o) {
  std::copy(o.geom_, o.geom_ + 4, geom_);
  geom_[0] = o.Left();
  geom_[1] = o.Top();
  geom_[2] = o.Width();
  geom_[3] = o.Height();
  widget_->setEnabled(o.Enabled());
  widget_->setToolTip(o.ToolTipText());
  tag_ = o.tag_;
  backColor_ = o.backColor_;
  foreColor_ = o.foreColor_;
  widget_->setFont(o.Font());
  mousePointer_ = o.mousePointer_;
  mouseIcon_ = o.mouseIcon_;
  tabStop_ = o.tabStop_;
  applyGeometry();
  syncCursor();
}

// ---------------------------------------------------------------- PictureBox

namespace {

// A premultiplied picture without a single see-through pixel (a box's own
// drawing handed to another box).
bool opaquePremultiplied(const QImage& img) {
  // Any other format counts as not opaque. The check stops at the first pixel whose alpha is below
  // 255, so a fully opaque picture costs a pass over all of its pixels.
  if (img.format() != QImage::Format_ARGB32_Premultiplied) return false;
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

}  // namespace

PictureBox::PictureBox(Container& parent, const QString& name)
    : Control(parent, name, new QWidget, false) {
  // The outer widget draws only the border; the client, inset by the border, paints canvas_, and
  // it is what takes focus and mouse input.
  auto* client = new PaintWidget(widget());
  client_ = client;
  client->setMouseTracking(true);
  client->setFocusPolicy(Qt::StrongFocus);
  // The client's mouse and keys go through the same dispatch as the outer widget's.
  watch(client);
  // The client paints every pixel it covers: nothing under it needs erasing.
  client->setAttribute(Qt::WA_OpaquePaintEvent);
  client->paint = [this](QPainter& p) {
    // An opaque drawing that covers the box hides the back colour (a whole
    // frozen screen is not filled first on every showing).
    const QRect r = client_->rect();
    // The back colour is filled only where canvas_ may leave pixels bare: when it has an alpha
    // channel or is smaller than the client.
    if (canvas_.hasAlphaChannel() || canvas_.width() < r.width() || canvas_.height() < r.height())
      p.fillRect(r, toQColor(BackColor()));
    p.drawImage(0, 0, canvas_);
  };
  // The border is painted by the outer widget.
  auto* outer = widget();
  // No styled background on the outer widget, so it paints only the border.
  outer->setAttribute(Qt::WA_StyledBackground, false);
  client->show();
  backColor_ = Color(0x8000000F);
  // The default size is set before the border filter exists; onGeometryChanged at the end lays the
  // client out once the border can be read.
  Move(0, 0, 1215, 1215);
  // Paint the border through an event filter on the outer widget.
  struct BorderPainter : QObject {
    PictureBox* box;
    explicit BorderPainter(PictureBox* b, QObject* parent) : QObject(parent), box(b) {}
    // Takes over the outer widget's painting entirely (it returns true). With no border nothing is
    // drawn, because the client covers the widget. Style 1 draws a flat black line; style 2 draws
    // a two-pixel sunken edge: grey then dark grey along the top and left, white then light grey
    // along the bottom and right.
    bool eventFilter(QObject* w, QEvent* e) override {
      if (e->type() != QEvent::Paint || w != box->widget()) return false;
      const int b = box->border_();
      if (b == 0) return true;
      QPainter p(box->widget());
      const QRect r = box->widget()->rect();
      if (b == 1) {
        p.setPen(Qt::black);
        // A one-pixel pen drawing rect r covers one pixel more to the right and bottom, so r is
        // shrunk by one to keep the line inside the widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      } else {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(255, 255, 255));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
        p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
      }
      return true;
    }
  };
  outer->installEventFilter(new BorderPainter(this, outer));
  onGeometryChanged();
}

// The border's width in pixels: 0 with no border, 1 for the flat style (Appearance 0), 2 for any
// other Appearance.
int PictureBox::border_() const {
  if (borderStyle_ == 0) return 0;
  return appearance_ == 0 ? 1 : 2;
}

// The client is inset by the border on every side: a 100 x 50 box with the 3D border gets a client
// at (2, 2), 96 x 46.
void PictureBox::onGeometryChanged() {
  if (!client_) return;
  const int b = border_();
  client_->setGeometry(b, b, std::max(0, widget()->width() - 2 * b), std::max(0, widget()->height() - 2 * b));
  fitCanvas();
}

// The canvas is at least 1 x 1. On a new size the drawing so far stays at the top-left, the area
// gained is filled with the back colour, and a smaller size crops it. When there is no canvas yet,
// the picture is the starting drawing.
void PictureBox::fitCanvas() {
  const QSize size(std::max(1, client_->width()), std::max(1, client_->height()));
  if (canvas_.size() == size) return;
  QImage grown(size, QImage::Format_ARGB32_Premultiplied);
  grown.fill(toQColor(BackColor()));
  QPainter p(&grown);
  if (!canvas_.isNull()) p.drawImage(0, 0, canvas_);
  else if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  p.end();
  canvas_ = grown;
  client_->update();
}

// Throws the drawing away and starts again from the back colour with the picture at the top-left.
void PictureBox::recompose() {
  const QSize size(std::max(1, client_->width()), std::max(1, client_->height()));
  // An opaque picture that fills the box is the drawing as it stands: the two
  // share their pixels until something is drawn (a whole screen is not held
  // twice, nor copied).
  if (picture_.size() == size && (picture_.format() == QImage::Format_RGB32 || opaquePremultiplied(picture_))) {
    canvas_ = picture_;
    client_->update();
    return;
  }
  canvas_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
  canvas_.fill(toQColor(BackColor()));
  if (!picture_.isNull()) {
    QPainter p(&canvas_);
    p.drawImage(0, 0, picture_);
  }
  client_->update();
}

// With AutoSize the control is resized to the picture plus the border on both sides. That Move
// runs fitCanvas through onGeometryChanged before recompose rebuilds the canvas at the new size.
void PictureBox::setPicture(const QImage& picture) {
  picture_ = picture;
  if (autoSize_ && !picture_.isNull()) {
    const int b = border_();
    const double w = container_.fromPixels(picture_.width() + 2 * b);
    const double h = container_.fromPixels(picture_.height() + 2 * b);
    Move(Left(), Top(), int(std::lround(w)), int(std::lround(h)));
  }
  recompose();
}

// Turning AutoSize on fits the control to the current picture right away; turning it off leaves
// the size as it is.
void PictureBox::setAutoSize(bool on) {
  autoSize_ = on;
  if (on && !picture_.isNull()) setPicture(picture_);
}

void PictureBox::setBorderStyle(int style) {
  // Only 0 and 1 are accepted. The outer size stays the same when the style changes, so the client
  // and canvas change instead.
  if (style < 0 || style > 1) throw Error(vbErrInvalidProperty);
  if (style == borderStyle_) return;
  // The outer size stays; the client area changes with the border.
  borderStyle_ = style;
  onGeometryChanged();
  widget()->update();
}

// Any value is taken; any value other than 0 gives the 3D border when there is a border at all.
void PictureBox::setAppearance(int appearance) {
  appearance_ = appearance;
  onGeometryChanged();
  widget()->update();
}

// Only changes how later coordinates convert to pixels; nothing already drawn moves.
void PictureBox::setScaleMode(int mode) { scaleMode_ = mode; }

// Measured on the client, inside the border, not on the whole control.
double PictureBox::ScaleWidth() const { return detail::pixelsToUnits(client_->width(), scaleMode_); }
double PictureBox::ScaleHeight() const { return detail::pixelsToUnits(client_->height(), scaleMode_); }

void PictureBox::setBackColor(Color color) {
  backColor_ = color;
  recompose();  // as in the old runtime, a new BackColor clears the drawing
}

QPointF PictureBox::toPx(double x, double y) const {
  return {detail::unitsToPixels(x, scaleMode_), detail::unitsToPixels(y, scaleMode_)};
}

double PictureBox::toPxLen(double v) const { return detail::unitsToPixels(v, scaleMode_); }

// Clears the drawing back to the back colour and the picture, and sends the current position back
// to 0, 0.
void PictureBox::Cls() {
  recompose();
  currentX_ = currentY_ = 0;
}

// A DrawWidth of 1 or less sets the single pixel the point floors into. A wider pen draws a filled
// circle without antialiasing, of that diameter, centred on the point: DrawWidth 5 gives radius
// 2.5. CurrentX and CurrentY move to the point, in scale units.
void PictureBox::PSet(double x, double y, std::optional<Color> color) {
  const QPointF p = toPx(x, y);
  const QColor c = toQColor(color.value_or(ForeColor()));
  QPainter painter(&canvas_);
  if (drawWidth_ <= 1) painter.fillRect(QRect(int(std::floor(p.x())), int(std::floor(p.y())), 1, 1), c);
  else {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawEllipse(p, drawWidth_ / 2.0, drawWidth_ / 2.0);
  }
  currentX_ = x;
  currentY_ = y;
  client_->update();
}

// Both ends are floored to pixels and the rectangle is normalized, so the corners can be given in
// either order. Box 2 fills the rectangle, box 1 draws its outline, and anything else draws a
// line. The square cap carries each end half a pen width past its point.
void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<Color> color, int box) {
  const QPointF a = toPx(x1, y1), b = toPx(x2, y2);
  const QPoint pa(int(std::floor(a.x())), int(std::floor(a.y())));
  const QPoint pb(int(std::floor(b.x())), int(std::floor(b.y())));
  const QColor c = toQColor(color.value_or(ForeColor()));
  QPainter p(&canvas_);
  const QRect r = QRect(pa, pb).normalized();
  if (box == 2) {
    p.fillRect(r, c);
  } else {
    QPen pen(c, std::max(1, drawWidth_));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (box == 1) {
      // The fill goes on before the outline, so the outline stays on top of it.
      if (fillStyle_ == 0) p.fillRect(r, toQColor(fillColor_));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topRight(), r.bottomRight());
      p.drawLine(r.bottomRight(), r.bottomLeft());
      p.drawLine(r.bottomLeft(), r.topLeft());
    } else {
      p.drawLine(pa, pb);
    }
  }
  // The current position moves to the second point, so the next Line can start where this one
  // ended.
  currentX_ = x2;
  currentY_ = y2;
  client_->update();
}

// Windows line ends become single newlines. Each line is drawn with its top at the current
// position, on a back-colour block unless FontTransparent is set. After each line CurrentX goes
// back to 0 and CurrentY moves down by one font height in scale units, so the next Print starts on
// the following line.
void PictureBox::Print(const QString& text) {
  QPainter p(&canvas_);
  p.setFont(Font());
  p.setPen(toQColor(ForeColor()));
  const QFontMetrics fm(Font());
  QString t = text;
  t.replace("\r\n", "\n");
  for (const QString& line : t.split('\n')) {
    const QPointF at = toPx(currentX_, currentY_);
    if (!fontTransparent_)
      p.fillRect(QRectF(at, QSizeF(fm.horizontalAdvance(line), fm.height())), toQColor(BackColor()));
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), line);
    currentX_ = 0;
    currentY_ += detail::pixelsToUnits(fm.height(), scaleMode_);
  }
  client_->update();
}

// The source defaults to the whole picture and the target size to the source size. A negative
// width or height mirrors along that axis, once for the source and once for the target, so a
// negative target width mirrors the copied part and places it to the left of x1.
void PictureBox::PaintPicture(const QImage& picture, double x1, double y1, std::optional<double> width1,
                              std::optional<double> height1, std::optional<double> x2,
                              std::optional<double> y2, std::optional<double> width2,
                              std::optional<double> height2) {
  if (picture.isNull()) throw Error(vbErrInvalidPicture);
  auto px = [this](double v) { return detail::unitsToPixels(v, scaleMode_); };
  const QRectF src(x2 ? px(*x2) : 0, y2 ? px(*y2) : 0, width2 ? px(*width2) : picture.width(),
                   height2 ? px(*height2) : picture.height());
  const QRectF dst(px(x1), px(y1), width1 ? px(*width1) : src.width(), height1 ? px(*height1) : src.height());
  QImage part = picture.copy(src.normalized().toRect());
  // The part is cut from the normalized rectangle, then flipped. Negative sizes on both source and
  // target flip it twice, which leaves it as it was.
  if (src.width() < 0 || src.height() < 0) part = part.mirrored(src.width() < 0, src.height() < 0);
  if (dst.width() < 0 || dst.height() < 0) part = part.mirrored(dst.width() < 0, dst.height() < 0);
  QPainter p(&canvas_);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(dst.normalized(), part);
  client_->update();
}

// The point is floored to a pixel; outside the canvas the answer is -1.
Color PictureBox::Point(double x, double y) const {
  const QPointF p = toPx(x, y);
  const QPoint at(int(std::floor(p.x())), int(std::floor(p.y())));
  if (!canvas_.rect().contains(at)) return -1;
  return fromQColor(canvas_.pixelColor(at));
}

// The width of the widest line, with "\r\n" and "\n" both ending a line.
double PictureBox::TextWidth(const QString& text) const {
  const QFontMetrics fm(Font());
  int widest = 0;
  for (const QString& line : QString(text).replace("\r\n", "\n").split('\n'))
    widest = std::max(widest, fm.horizontalAdvance(line));
  return detail::pixelsToUnits(widest, scaleMode_);
}

double PictureBox::TextHeight(const QString& text) const {
  const QFontMetrics fm(Font());
  // One line more than there are line ends: "a\r\nb" counts 2 lines, and an empty text counts 1.
  const int lines = int(QString(text).replace("\r\n", "\n").count('\n')) + 1;
  return detail::pixelsToUnits(fm.height() * lines, scaleMode_);
}

void PictureBox::Refresh() {
  client_->repaint();
  widget()->repaint();
}

// The fields are copied before copyCommon, whose applyGeometry lays the client out by the copied
// border. The clone then rebuilds its canvas from the picture, so what was drawn on the source's
// canvas does not carry over.
std::unique_ptr<ArrayElement> PictureBox::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<PictureBox>(container_, Name());
  c->borderStyle_ = borderStyle_;
  c->appearance_ = appearance_;
  c->scaleMode_ = scaleMode_;
  c->autoRedraw_ = autoRedraw_;
  c->autoSize_ = autoSize_;
  c->drawWidth_ = drawWidth_;
  c->fillColor_ = fillColor_;
  c->fillStyle_ = fillStyle_;
  c->fontTransparent_ = fontTransparent_;
  c->copyCommon(*this);
  c->picture_ = picture_;
  c->recompose();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Image

Image::Image(Container& parent, const QString& name) : Control(parent, name, new PaintWidget, true) {
  auto* w = static_cast<PaintWidget*>(widget());
  w->paint = [this](QPainter& p) { paint_(p); };
  // The default size, in container units.
  Move(0, 0, 975, 975);
}

// Stretched, the picture fills the inside of the border. Otherwise it is drawn at its own size,
// one border width in, and the widget's edge crops whatever does not fit.
void Image::paint_(QPainter& p) {
  const QRect r = widget()->rect();
  const int b = borderStyle_ ? 1 : 0;
  if (!picture_.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (stretch_) p.drawImage(r.adjusted(b, b, -b, -b), picture_);
    else p.drawImage(b, b, picture_);
  }
  if (b) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

// When not stretched, the control is resized to the picture plus 2 pixels when it has a border
// (one on each side); a stretched image keeps its size.
void Image::setPicture(const QImage& picture) {
  picture_ = picture;
  if (!stretch_ && !picture_.isNull()) {
    const int b = borderStyle_ ? 2 : 0;
    Move(Left(), Top(), int(std::lround(container_.fromPixels(picture_.width() + b))),
         int(std::lround(container_.fromPixels(picture_.height() + b))));
  }
  widget()->update();
}

// Turning Stretch off fits the control to the picture again; turning it on keeps the size and
// scales the picture into it.
void Image::setStretch(bool on) {
  stretch_ = on;
  if (!on) setPicture(picture_);
  widget()->update();
}

// The size stays the same; only the painting changes.
void Image::setBorderStyle(int style) {
  borderStyle_ = style;
  widget()->update();
}

std::unique_ptr<ArrayElement> Image::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Image>(container_, Name());
  c->stretch_ = stretch_;
  c->borderStyle_ = borderStyle_;
  c->picture_ = picture_;
  c->copyCommon(*this);
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Label

Label::Label(Container& parent, const QString& name) : Control(parent, name, new QLabel, true) {
  auto* l = static_cast<QLabel*>(widget());
  // Plain text, so a caption with "<" is never read as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setAutoFillBackground(true);
  l->setMargin(0);
  l->setIndent(0);
  Move(0, 0, 1215, 255);
  // update applies every stored setting to the QLabel, and AutoSize too when it is on.
  update();
}

// With UseMnemonic, a single "&" is dropped and the letter after it kept, and "&&" gives one "&":
// "Save && &Exit" shows "Save & Exit". A lone "&" at the very end is dropped.
QString Label::displayText() const {
  if (!useMnemonic_) return caption_;
  QString out;
  out.reserve(caption_.size());
  for (qsizetype i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == u'&' && i + 1 < caption_.size()) {
      out += caption_[++i];  // "&&" gives "&", "&x" gives x
    } else if (caption_[i] != u'&') {
      out += caption_[i];
    }
  }
  return out;
}

// Every setter ends here, so each change reapplies text, wrap, alignment, background and frame
// together. With AutoSize and word wrap the width stays and the height fits the wrapped text at
// that width; without wrap both fit the text. The height is never less than one line, so an empty
// caption keeps a line's room, and 2 pixels are added for a border.
void Label::update() {
  auto* l = static_cast<QLabel*>(widget());
  l->setText(displayText());
  l->setWordWrap(wordWrap_);
  Qt::Alignment a = Qt::AlignTop;
  // Alignment 1 is right, 2 is centred, and any other value is left; the text always sits at the
  // top.
  a |= alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  l->setAlignment(a);
  // Only BackStyle 1 fills the background; with any other value whatever lies below the label
  // shows through.
  l->setAutoFillBackground(backStyle_ == 1);
  l->setFrameStyle(borderStyle_ ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  if (autoSize_) {
    const QFontMetrics fm(l->font());
    const int frame = borderStyle_ ? 2 : 0;
    if (wordWrap_) {
      const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, l->width() - frame), 100000),
                                      Qt::TextWordWrap, displayText());
      Move(Left(), Top(), Width(), int(std::lround(container_.fromPixels(r.height() + frame))));
    } else {
      const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, displayText());
      Move(Left(), Top(), int(std::lround(container_.fromPixels(r.width() + frame))),
           int(std::lround(container_.fromPixels(std::max(r.height(), fm.height()) + frame))));
    }
  }
}

void Label::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}
void Label::setAutoSize(bool on) {
  autoSize_ = on;
  update();
}
void Label::setWordWrap(bool on) {
  wordWrap_ = on;
  update();
}
void Label::setAlignment(int alignment) {
  alignment_ = alignment;
  update();
}
void Label::setBackStyle(int style) {
  backStyle_ = style;
  update();
}
void Label::setBorderStyle(int style) {
  borderStyle_ = style;
  update();
}
void Label::setUseMnemonic(bool on) {
  useMnemonic_ = on;
  update();
}
void Label::setBackColor(Color color) {
  Control::setBackColor(color);
  update();
}
// The palette alone carries the fore colour; the size does not depend on it, so no update.
void Label::setForeColor(Color color) { Control::setForeColor(color); }
void Label::setFont(const QFont& font) {
  Control::setFont(font);
  update();
}

// The clone's autoSize_ stays false through copyCommon and applyPalette and is restored only for
// the last update, which then sizes the clone from its caption and the copied font.
std::unique_ptr<ArrayElement> Label::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Label>(container_, Name());
  c->caption_ = caption_;
  c->autoSize_ = false;
  c->wordWrap_ = wordWrap_;
  c->alignment_ = alignment_;
  c->backStyle_ = backStyle_;
  c->borderStyle_ = borderStyle_;
  c->useMnemonic_ = useMnemonic_;
  c->copyCommon(*this);
  c->applyPalette();
  c->autoSize_ = autoSize_;
  c->update();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Container& parent, const QString& name) : Control(parent, name, new PaintWidget, true) {
  auto* w = static_cast<PaintWidget*>(widget());
  // Mouse events pass through the shape to whatever lies below it.
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->paint = [this](QPainter& p) { paint_(p); };
  backColor_ = Color(0x80000005);
  Move(0, 0, 1215, 1215);
}

// The square kinds use a centred square of the shorter side: a 120 x 80 widget draws in an 80 x 80
// square at x = 20. The path is inset by half the border width so the whole stroke lies inside the
// widget, and a rounded kind's corner radius is one sixth of the shorter side. The back colour is
// filled when BackStyle is 1 and the fill colour over it when FillStyle is 0, then the border is
// drawn.
void Shape::paint_(QPainter& p) {
  QRectF r = widget()->rect();
  const bool square = kind_ == Square || kind_ == Circle || kind_ == RoundedSquare;
  if (square) {
    const double side = std::min(r.width(), r.height());
    r = QRectF(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
  }
  const double half = borderStyle_ == 0 ? 0 : borderWidth_ / 2.0;
  const QRectF inner = r.adjusted(half, half, -half, -half);
  QPainterPath path;
  if (kind_ == Oval || kind_ == Circle) path.addEllipse(inner);
  else if (kind_ == RoundedRectangle || kind_ == RoundedSquare) {
    const double rad = std::min(inner.width(), inner.height()) / 6;
    path.addRoundedRect(inner, rad, rad);
  } else path.addRect(inner);
  // Only the straight-edged kinds are drawn without antialiasing, so their edges stay on whole
  // pixels.
  p.setRenderHint(QPainter::Antialiasing, kind_ != Rectangle && kind_ != Square);
  if (backStyle_ == 1) p.fillPath(path, toQColor(BackColor()));
  if (fillStyle_ == 0) p.fillPath(path, toQColor(fillColor_));
  if (borderStyle_ != 0) {
    QPen pen(toQColor(borderColor_), borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    // Styles 2 to 5 are dash patterns; 1, 6 and anything else draw solid.
    switch (borderStyle_) {
      case 2: pen.setStyle(Qt::DashLine); break;
      case 3: pen.setStyle(Qt::DotLine); break;
      case 4: pen.setStyle(Qt::DashDotLine); break;
      case 5: pen.setStyle(Qt::DashDotDotLine); break;
      default: break;
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
}

void Shape::setShape(int kind) {
  // Six kinds, 0 to 5; anything else throws and the kind stays unchanged.
  if (kind < 0 || kind > 5) throw Error(vbErrInvalidProperty);
  kind_ = kind;
  widget()->update();
}
void Shape::setBackStyle(int style) {
  backStyle_ = style;
  widget()->update();
}
void Shape::setBorderColor(Color color) {
  borderColor_ = color;
  widget()->update();
}
void Shape::setBorderStyle(int style) {
  if (style < 0 || style > 6) throw Error(vbErrInvalidProperty);
  borderStyle_ = style;
  widget()->update();
}
void Shape::setBorderWidth(int pixels) {
  if (pixels < 1) throw Error(vbErrInvalidProperty);
  borderWidth_ = pixels;
  widget()->update();
}
void Shape::setFillColor(Color color) {
  fillColor_ = color;
  widget()->update();
}
void Shape::setFillStyle(int style) {
  fillStyle_ = style;
  widget()->update();
}
void Shape::setWidth(int value) {
  if (value < 0) throw Error(vbErrInvalidProperty);
  Control::setWidth(value);
}
void Shape::setHeight(int value) {
  if (value < 0) throw Error(vbErrInvalidProperty);
  Control::setHeight(value);
}
// The shape paints its back colour itself, so only a repaint is needed here, with no palette.
void Shape::setBackColor(Color color) {
  backColor_ = color;
  widget()->update();
}

std::unique_ptr<ArrayElement> Shape::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Shape>(container_, Name());
  c->kind_ = kind_;
  c->backStyle_ = backStyle_;
  c->borderColor_ = borderColor_;
  c->borderStyle_ = borderStyle_;
  c->borderWidth_ = borderWidth_;
  c->fillColor_ = fillColor_;
  c->fillStyle_ = fillStyle_;
  c->copyCommon(*this);
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Line

Line::Line(Container& parent, const QString& name) : Control(parent, name, new PaintWidget, true) {
  auto* w = static_cast<PaintWidget*>(widget());
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->paint = [this](QPainter& p) { paint_(p); };
  place();
}

// The widget covers the box spanned by the two end points, widened by the pen width on every side
// so a thick pen is not cropped. A horizontal line still gets a box of height two pen widths.
// geom_ is written directly and applied, without going through setGeom.
void Line::place() {
  const double pad = borderWidth_;
  const double x0 = std::min(x1_, x2_), y0 = std::min(y1_, y2_);
  const double pw = container_.fromPixels(pad);
  geom_[0] = x0 - pw;
  geom_[1] = y0 - pw;
  geom_[2] = std::abs(x2_ - x1_) + 2 * pw;
  geom_[3] = std::abs(y2_ - y1_) + 2 * pw;
  applyGeometry();
  widget()->update();
}

// Each end point is converted to container pixels, floored, and made relative to the widget's
// position. BorderStyle 0 draws nothing, 2 is dashed, 3 dotted, and any other value solid.
void Line::paint_(QPainter& p) {
  if (borderStyle_ == 0) return;
  const QPointF origin = widget()->pos();
  auto at = [&](int x, int y) {
    return QPointF(std::floor(container_.toPixels(x)) - origin.x(), std::floor(container_.toPixels(y)) - origin.y());
  };
  QPen pen(toQColor(borderColor_), borderWidth_);
  if (borderStyle_ == 2) pen.setStyle(Qt::DashLine);
  else if (borderStyle_ == 3) pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  p.drawLine(at(x1_, y1_), at(x2_, y2_));
}

void Line::setX1(int v) { x1_ = v; place(); }
void Line::setY1(int v) { y1_ = v; place(); }
void Line::setX2(int v) { x2_ = v; place(); }
void Line::setY2(int v) { y2_ = v; place(); }
void Line::setBorderColor(Color color) {
  borderColor_ = color;
  widget()->update();
}
// A new width changes the padding, so the box is placed again, not just repainted.
void Line::setBorderWidth(int pixels) {
  if (pixels < 1) throw Error(vbErrInvalidProperty);
  borderWidth_ = pixels;
  place();
}
void Line::setBorderStyle(int style) {
  borderStyle_ = style;
  widget()->update();
}

std::unique_ptr<ArrayElement> Line::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Line>(container_, Name());
  c->x1_ = x1_;
  c->y1_ = y1_;
  c->x2_ = x2_;
  c->y2_ = y2_;
  c->borderColor_ = borderColor_;
  c->borderWidth_ = borderWidth_;
  c->borderStyle_ = borderStyle_;
  c->copyCommon(*this);
  // place runs after copyCommon, so the clone's box comes from its own end points, not the
  // source's copied geometry.
  c->place();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Frame

Frame::Frame(Container& parent, const QString& name) : Control(parent, name, new PaintWidget, false) {
  auto* w = static_cast<PaintWidget*>(widget());
  // The border rectangle starts half a font height down, so the caption sits across its top line
  // on a back-colour gap behind the text. A single "&" is removed and "&&" keeps one: "A&&B" shows
  // "A&B", "&File" shows "File".
  w->paint = [this](QPainter& p) {
    const QRect r = widget()->rect();
    p.fillRect(r, toQColor(BackColor()));
    if (borderStyle_ == 0) return;
    const QFontMetrics fm(Font());
    const int mid = fm.height() / 2;
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, mid, -1, -1));
    if (!caption_.isEmpty()) {
      const QString text = QString(caption_).remove(QRegularExpression("&(?!&)"));
      const int tw = fm.horizontalAdvance(text);
      p.fillRect(QRect(6, 0, tw + 4, fm.height()), toQColor(BackColor()));
      p.setPen(toQColor(ForeColor()));
      p.drawText(QPoint(8, fm.ascent()), text);
    }
  };
  keepStillOnResize();
  // The default size, in container units.
  Move(0, 0, 1815, 1215);
}

// Without a border the drawing is the same fill wherever it is, so a frame
// that grows (a list's frame grows a row at a time) repaints only what it gains.
void Frame::keepStillOnResize() { widget()->setAttribute(Qt::WA_StaticContents, borderStyle_ == 0); }

void Frame::setCaption(const QString& caption) {
  caption_ = caption;
  widget()->update();
}
// The border decides whether the contents may stay put on a resize, so this is worked out again.
void Frame::setBorderStyle(int style) {
  borderStyle_ = style;
  keepStillOnResize();
  widget()->update();
}
void Frame::setBackColor(Color color) {
  backColor_ = color;
  widget()->update();
}

std::unique_ptr<ArrayElement> Frame::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Frame>(container_, Name());
  c->caption_ = caption_;
  c->borderStyle_ = borderStyle_;
  // Done after borderStyle_ is copied, so the clone's resize painting matches its own border.
  c->keepStillOnResize();
  c->copyCommon(*this);
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Container& parent, const QString& name)
    : Control(parent, name, new QPushButton, false) {
  auto* b = static_cast<QPushButton*>(widget());
  b->setAutoDefault(true);  // Enter on a focused button presses it
  // Every click of the button, mouse or keyboard, reaches onClick through click_.
  QObject::connect(b, &QPushButton::clicked, b, [this] { click_(); });
  Move(0, 0, 1215, 375);
}

// The form drops its reference to this button as Default and as Cancel, so neither points at a
// deleted button.
CommandButton::~CommandButton() {
  form().setDefaultButton_(this, false);
  form().setCancelButton_(this, false);
}

namespace {

// One letter a line; an access key's "&" stays with its letter.
QString Stacked(const QString& caption) {
  QStringList letters;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    qsizetype n = caption[i] == u'&' && i + 1 < caption.size() ? 2 : 1;
    if (caption[i + n - 1].isHighSurrogate() && i + n < caption.size()) ++n;
    letters << caption.mid(i, n);
    i += n - 1;
  }
  return letters.join(u'\n');
}

}  // namespace

// The widget's text is the caption unless stacked.
QString CommandButton::Caption() const {
  // The stacked text on the widget is not the caption, so in that case the stored caption is
  // returned.
  return upright_ ? caption_ : static_cast<QPushButton*>(widget())->text();
}
void CommandButton::setCaption(const QString& caption) {
  caption_ = caption;
  static_cast<QPushButton*>(widget())->setText(upright_ ? Stacked(caption) : caption);
}

// The caption is read before the flag changes, so the unstacked text carries over into the new
// layout.
void CommandButton::setUpright(bool on) {
  const QString caption = Caption();
  upright_ = on;
  setCaption(caption);
}

// The button's preferred height, converted with twipsPerPixel.
int CommandButton::CaptionHeight() const { return widget()->sizeHint().height() * twipsPerPixel(); }

// The QPushButton is marked as default, and the form records this button as its default button
// too.
void CommandButton::setDefault(bool on) {
  default_ = on;
  static_cast<QPushButton*>(widget())->setDefault(on);
  form().setDefaultButton_(this, on);
}

// Only the form records the Cancel button; the widget is not changed.
void CommandButton::setCancel(bool on) {
  cancel_ = on;
  form().setCancelButton_(this, on);
}

void CommandButton::setPicture(const QImage& picture) {
  picture_ = picture;
  setStyle(style_);
}

// The picture shows as the button's icon, at its own size, only with Style 1 and a picture set;
// otherwise any icon is removed. setPicture goes through here, so a picture set under Style 0
// waits until the style changes.
void CommandButton::setStyle(int style) {
  style_ = style;
  auto* b = static_cast<QPushButton*>(widget());
  if (style_ == 1 && !picture_.isNull()) {
    b->setIcon(QIcon(QPixmap::fromImage(picture_)));
    b->setIconSize(picture_.size());
  } else {
    b->setIcon(QIcon());
  }
}

// Setting Value to true runs the Click handler as a press would; false does nothing.
void CommandButton::setValue(bool pressed) {
  if (pressed) click_();
}

void CommandButton::setBackColor(Color color) { Control::setBackColor(color); }

void CommandButton::click_() {
  if (onClick) onClick();
}

std::unique_ptr<ArrayElement> CommandButton::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<CommandButton>(container_, Name());
  // Copied before setCaption, so the clone's text is stacked just as the source's is.
  c->upright_ = upright_;
  c->setCaption(Caption());
  c->picture_ = picture_;
  c->setStyle(style_);
  c->copyCommon(*this);
  c->applyPalette();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- CheckBox

namespace {
// Overriding nextCheckState keeps Qt from changing the state on a click: the click only calls
// toggled, and the shown state changes only through CheckBox::setValue.
class VbCheck : public QCheckBox {
 public:
  std::function<void()> toggled;

 protected:
  void nextCheckState() override {
    if (toggled) toggled();
  }
};
// Same as VbCheck: a click only calls selected, and the check is set by OptionButton::setValue.
class VbRadio : public QRadioButton {
 public:
  std::function<void()> selected;

 protected:
  void nextCheckState() override {
    if (selected) selected();
  }
};
}  // namespace

CheckBox::CheckBox(Container& parent, const QString& name) : Control(parent, name, new VbCheck, false) {
  auto* c = static_cast<VbCheck*>(widget());
  // Tristate, so value 2 can show as partly checked; user clicks still move only between 0 and 1,
  // through userToggle_.
  c->setTristate(true);
  c->toggled = [this] { userToggle_(); };
  Move(0, 0, 1215, 255);
  // Shows value_ on the widget.
  show();
}

QString CheckBox::Caption() const { return static_cast<QCheckBox*>(widget())->text(); }
void CheckBox::setCaption(const QString& caption) { static_cast<QCheckBox*>(widget())->setText(caption); }

void CheckBox::show() {
  static_cast<QCheckBox*>(widget())->setCheckState(value_ == 1   ? Qt::Checked
                                                   : value_ == 2 ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked);
}

// Only 0, 1 and 2 are accepted. An unchanged value runs no Click, while a change, by code or by
// the user, runs Click once.
void CheckBox::setValue(int value) {
  if (value < 0 || value > 2) throw Error(vbErrInvalidProperty);
  if (value == value_) return;
  value_ = value;
  show();
  if (onClick) onClick();
}

// A user click turns 1 into 0, and 0 or 2 into 1.
void CheckBox::userToggle_() { setValue(value_ == 1 ? 0 : 1); }

void CheckBox::setBackColor(Color color) { Control::setBackColor(color); }
void CheckBox::setForeColor(Color color) { Control::setForeColor(color); }

std::unique_ptr<ArrayElement> CheckBox::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<CheckBox>(container_, Name());
  c->setCaption(Caption());
  // value_ is set directly and shown, so copying it runs no Click.
  c->value_ = value_;
  c->show();
  c->copyCommon(*this);
  c->applyPalette();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- OptionButton

OptionButton::OptionButton(Container& parent, const QString& name)
    : Control(parent, name, new VbRadio, false) {
  auto* r = static_cast<VbRadio*>(widget());
  // Qt's own exclusivity is off; setValue unchecks the other option buttons of this container
  // itself.
  r->setAutoExclusive(false);
  r->selected = [this] { userSelect_(); };
  Move(0, 0, 1215, 255);
}

QString OptionButton::Caption() const { return static_cast<QRadioButton*>(widget())->text(); }
void OptionButton::setCaption(const QString& caption) { static_cast<QRadioButton*>(widget())->setText(caption); }

// Only a change of value does anything. Selecting unchecks every other option button among this
// container's children without running their Click, then runs this one's Click. Clearing one runs
// no Click.
void OptionButton::setValue(bool value) {
  if (value == value_) return;
  value_ = value;
  static_cast<QRadioButton*>(widget())->setChecked(value);
  if (!value) return;
  for (Control* c : container_.children())
    if (auto* other = dynamic_cast<OptionButton*>(c); other && other != this && other->value_) {
      other->value_ = false;
      static_cast<QRadioButton*>(other->widget())->setChecked(false);
    }
  if (onClick) onClick();
}

void OptionButton::userSelect_() { setValue(true); }
void OptionButton::setBackColor(Color color) { Control::setBackColor(color); }

std::unique_ptr<ArrayElement> OptionButton::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<OptionButton>(container_, Name());
  // The value is not copied, so the clone starts unselected and takes no selection away from the
  // others.
  c->setCaption(Caption());
  c->copyCommon(*this);
  c->applyPalette();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- TextBox

namespace {
// A multi-line edit that refuses typed or pasted text beyond the room left.
class VbPlainText : public QPlainTextEdit {
 public:
  // How many more characters fit; MaxLength 0 gives an amount that never runs out.
  std::function<int()> room;

 protected:
  // A printable character, a return or a tab counts as inserting and is dropped when no room is
  // left. Deleting and moving keys always pass.
  void keyPressEvent(QKeyEvent* e) override {
    const QString t = e->text();
    const bool inserts = !t.isEmpty() && (t[0].isPrint() || t[0] == u'\r' || t[0] == u'\t');
    if (inserts && room && room() < 1) return;
    QPlainTextEdit::keyPressEvent(e);
  }
  // Pasted text is cut to the room left: with room 3, pasting "abcdef" inserts "abc".
  void insertFromMimeData(const QMimeData* source) override {
    if (!room || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    insertPlainText(source->text().left(room()));
  }
};

// A single-line box checks each edit through QLineEdit's validator; Invalid makes Qt refuse the
// whole edit.
class MaxLengthValidator : public QValidator {
 public:
  MaxLengthValidator(TextBox* box, QObject* parent) : QValidator(parent), box_(box) {}
  State validate(QString& input, int&) const override {
    return box_->userEditAllowed_(input) ? Acceptable : Invalid;
  }

 private:
  TextBox* box_;
};
}  // namespace

TextBox::TextBox(Container& parent, const QString& name, bool multiLine)
    : Control(parent, name, multiLine ? static_cast<QWidget*>(new VbPlainText) : new QLineEdit, false),
      multiLine_(multiLine) {
  if (multiLine_) {
    auto* e = static_cast<QPlainTextEdit*>(widget());
    // The room counts the current text minus any selection, since typing replaces the selection:
    // with MaxLength 10 and 10 characters of which 3 are selected, the room is 3.
    static_cast<VbPlainText*>(e)->room = [this, e] {
      if (maxLength_ <= 0) return 1 << 30;
      const QTextCursor c = e->textCursor();
      const int len = int(e->toPlainText().size()) - (c.selectionEnd() - c.selectionStart());
      return std::max(0, maxLength_ - len);
    };
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { changed_(); });
  } else {
    auto* e = static_cast<QLineEdit*>(widget());
    e->setValidator(new MaxLengthValidator(this, e));
    e->setFrame(true);
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& text) {
      // byCode_ follows every accepted change, so the validator weighs the next edit against the
      // text as it stands.
      byCode_ = text;
      changed_();
    });
  }
  backColor_ = Color(0x80000005);
  foreColor_ = Color(0x80000008);
  Move(0, 0, 1215, 285);
}

QString TextBox::Text() const {
  // Lines come back joined by "\r\n"; setText turns them back into single newlines.
  if (multiLine_) return static_cast<QPlainTextEdit*>(widget())->toPlainText().replace('\n', "\r\n");
  return static_cast<QLineEdit*>(widget())->text();
}

// settingText_ holds back Change while the text and the caret are set; Change then runs at most
// once, after setSelStart.
void TextBox::setText(const QString& text) {
  // Change waits until the caret is in place, so its handler sees SelStart 0.
  settingText_ = true;
  changedWhileSetting_ = false;
  if (multiLine_) {
    auto* e = static_cast<QPlainTextEdit*>(widget());
    QString t = text;
    t.replace("\r\n", "\n");
    if (t != e->toPlainText()) e->setPlainText(t);  // by code: MaxLength does not apply
  } else {
    auto* e = static_cast<QLineEdit*>(widget());
    byCode_ = text;  // a text set by code is valid whatever MaxLength says
    e->setText(text);  // leaves the caret at the end
  }
  // The old box showed a text set by code from its start, caret at 0: Qt would
  // show the end, and a long padded path would look empty.
  setSelStart(0);
  settingText_ = false;
  if (changedWhileSetting_ && onChange) onChange();
}

// While setText runs, a change is only noted, to be reported once at its end.
void TextBox::changed_() {
  if (settingText_) changedWhileSetting_ = true;
  else if (onChange) onChange();
}

// With MaxLength 5 and a text of 8 set by code, deleting a character gives 7, which is allowed;
// typing one gives 9, which is not.
bool TextBox::userEditAllowed_(const QString& newText) const {
  if (maxLength_ <= 0 || newText.size() <= maxLength_) return true;
  // Longer than MaxLength: allowed only if it does not grow (a text set by code).
  return newText.size() <= byCode_.size();  // byCode_: the text before this edit
}

// Only a negative length throws; a text already longer is left as it is.
void TextBox::setMaxLength(int length) {
  if (length < 0) throw Error(vbErrInvalidProperty);
  maxLength_ = length;
}

int TextBox::SelStart() const {
  if (multiLine_) {
    const QTextCursor c = static_cast<QPlainTextEdit*>(widget())->textCursor();
    return c.selectionStart();
  }
  auto* e = static_cast<QLineEdit*>(widget());
  // The start of the selection, or the caret when nothing is selected.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TextBox::setSelStart(int start) {
  if (start < 0) throw Error(vbErrInvalidProperty);
  if (multiLine_) {
    auto* e = static_cast<QPlainTextEdit*>(widget());
    QTextCursor c = e->textCursor();
    // A start past the end places the caret at the end; the selection is dropped.
    c.setPosition(std::min<int>(start, e->toPlainText().size()));
    e->setTextCursor(c);
    return;
  }
  auto* e = static_cast<QLineEdit*>(widget());
  e->deselect();
  e->setCursorPosition(std::min<int>(start, e->text().size()));
}

int TextBox::SelLength() const {
  if (multiLine_) {
    const QTextCursor c = static_cast<QPlainTextEdit*>(widget())->textCursor();
    return c.selectionEnd() - c.selectionStart();
  }
  return int(static_cast<QLineEdit*>(widget())->selectedText().size());
}

// The selection runs from SelStart and stops at the end of the text: with 10 characters, start 8
// and length 5, it covers 2.
void TextBox::setSelLength(int length) {
  if (length < 0) throw Error(vbErrInvalidProperty);
  const int start = SelStart();
  if (multiLine_) {
    auto* e = static_cast<QPlainTextEdit*>(widget());
    QTextCursor c = e->textCursor();
    c.setPosition(start);
    c.setPosition(std::min<int>(start + length, e->toPlainText().size()), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    return;
  }
  auto* e = static_cast<QLineEdit*>(widget());
  e->setSelection(start, std::min<int>(length, int(e->text().size()) - start));
}

QString TextBox::SelText() const {
  if (multiLine_) return static_cast<QPlainTextEdit*>(widget())->textCursor().selectedText();
  return static_cast<QLineEdit*>(widget())->selectedText();
}

// The replacement goes through setText, so Change runs once, and the caret then goes to just after
// the inserted text.
void TextBox::setSelText(const QString& text) {
  const int start = SelStart(), len = SelLength();
  QString t = Text();
  t.replace(start, len, text);
  setText(t);
  setSelStart(start + int(text.size()));
}

void TextBox::setLocked(bool on) {
  locked_ = on;
  if (multiLine_) static_cast<QPlainTextEdit*>(widget())->setReadOnly(on);
  else static_cast<QLineEdit*>(widget())->setReadOnly(on);
}

// Only the first character is kept; for the single-line widget only whether one is set matters,
// turning on password echo.
void TextBox::setPasswordChar(const QString& c) {
  passwordChar_ = c.left(1);
  if (!multiLine_)
    static_cast<QLineEdit*>(widget())->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::setAlignment(int alignment) {
  alignment_ = alignment;
  // Alignment 1 is right, 2 is centred, and any other value is left; only the single-line edit is
  // aligned, while a multi-line box just stores it.
  const Qt::Alignment a = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  if (!multiLine_) static_cast<QLineEdit*>(widget())->setAlignment(a | Qt::AlignVCenter);
}

void TextBox::setBorderStyle(int style) {
  borderStyle_ = style;
  if (multiLine_) static_cast<QPlainTextEdit*>(widget())->setFrameStyle(style ? QFrame::StyledPanel : QFrame::NoFrame);
  else static_cast<QLineEdit*>(widget())->setFrame(style != 0);
}

void TextBox::setBackColor(Color color) { Control::setBackColor(color); }
void TextBox::setForeColor(Color color) { Control::setForeColor(color); }

std::unique_ptr<ArrayElement> TextBox::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<TextBox>(container_, Name(), multiLine_);
  // MaxLength is copied before the text, though a text set by code is not held to it anyway.
  c->maxLength_ = maxLength_;
  c->setText(Text());
  c->setLocked(locked_);
  c->setPasswordChar(passwordChar_);
  c->setAlignment(alignment_);
  c->setBorderStyle(borderStyle_);
  c->copyCommon(*this);
  c->applyPalette();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(Container& parent, const QString& name) : Control(parent, name, new QListWidget, false) {
  auto* l = list();
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  // Click runs only when the row really differs from the last one seen and no item is being added,
  // removed or cleared. A ListIndex set by code comes through here as well, so it runs Click too.
  QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) {
    if (row == lastIndex_) return;
    lastIndex_ = row;
    if (!quiet_ && onClick) onClick();
  });
  QObject::connect(l, &QListWidget::itemClicked, l, [this](QListWidgetItem*) {
    // In multi-select lists every click is a Click, even on the current row.
    if (multiSelect_ != 0 && !quiet_ && onClick && list()->currentRow() == lastIndex_) onClick();
  });
  backColor_ = Color(0x80000005);
  Move(0, 0, 1215, 1035);
}

QListWidget* ListBox::list() const { return static_cast<QListWidget*>(widget()); }

// Index -1 adds at the end or, when Sorted, after every item that compares equal or lower ignoring
// case, so equal items keep their order: "banana" goes between "apple" and "Cherry". An explicit
// index ignores Sorted.
void ListBox::AddItem(const QString& item, int index) {
  if (index < -1 || index > ListCount()) throw Error(vbErrInvalidCall);
  auto* l = list();
  quiet_ = true;
  if (sorted_ && index < 0) {
    int at = 0;
    while (at < l->count() && QString::compare(l->item(at)->text(), item, Qt::CaseInsensitive) <= 0) ++at;
    l->insertItem(at, item);
  } else {
    l->insertItem(index < 0 ? l->count() : index, item);
  }
  // Inserting may move the current row's number; lastIndex_ is brought up to date while quiet, so
  // the shift does not count as a Click.
  lastIndex_ = l->currentRow();
  quiet_ = false;
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  quiet_ = true;
  delete list()->takeItem(index);
  lastIndex_ = list()->currentRow();
  quiet_ = false;
}

void ListBox::Clear() {
  quiet_ = true;
  list()->clear();
  lastIndex_ = -1;
  quiet_ = false;
}

int ListBox::ListCount() const { return list()->count(); }

// Out of range gives an empty string, not an error, so Text with no current row is empty.
QString ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return QString();
  return list()->item(index)->text();
}

void ListBox::setList(int index, const QString& item) {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  list()->item(index)->setText(item);
}

int ListBox::ListIndex() const { return list()->currentRow(); }

// -1 removes both the current row and the selection. In a multi-select list the current row moves
// without changing which items are selected.
void ListBox::setListIndex(int index) {
  if (index < -1 || index >= ListCount()) throw Error(vbErrInvalidProperty);
  auto* l = list();
  if (index == -1) {
    l->setCurrentRow(-1);
    l->clearSelection();
  } else {
    l->setCurrentRow(index, multiSelect_ == 0 ? QItemSelectionModel::ClearAndSelect
                                              : QItemSelectionModel::Current);
  }
}

QString ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Selected(int index) const {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  return list()->item(index)->isSelected();
}

// In a single-select list, selecting goes through ListIndex (and so runs Click), while deselecting
// leaves the current row where it is.
void ListBox::setSelected(int index, bool on) {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  if (multiSelect_ == 0) {
    if (on) setListIndex(index);
    else list()->item(index)->setSelected(false);
    return;
  }
  list()->item(index)->setSelected(on);
}

int ListBox::SelCount() const { return int(list()->selectedItems().size()); }

void ListBox::setMultiSelect(int mode) {
  if (mode < 0 || mode > 2) throw Error(vbErrInvalidProperty);
  multiSelect_ = mode;
  // Mode 0 is single selection, 1 toggles each clicked item, 2 is extended selection.
  list()->setSelectionMode(mode == 0   ? QAbstractItemView::SingleSelection
                           : mode == 1 ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::ExtendedSelection);
}

// Kept in Qt::UserRole; an item never given data reads 0.
int ListBox::ItemData(int index) const {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  return list()->item(index)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int value) {
  if (index < 0 || index >= ListCount()) throw Error(vbErrInvalidCall);
  list()->item(index)->setData(Qt::UserRole, value);
}

// The item under the viewport's top-left pixel; an empty list, or nothing there, gives 0.
int ListBox::TopIndex() const {
  const QModelIndex i = list()->indexAt(QPoint(1, 1));
  return i.isValid() ? i.row() : 0;
}

// An index out of range is ignored, not reported.
void ListBox::setTopIndex(int index) {
  if (index < 0 || index >= ListCount()) return;
  list()->scrollToItem(list()->item(index), QAbstractItemView::PositionAtTop);
}

// Only later AddItem calls are sorted; items already in the list keep their order.
void ListBox::setSorted(bool on) { sorted_ = on; }
void ListBox::setBackColor(Color color) { Control::setBackColor(color); }

std::unique_ptr<ArrayElement> ListBox::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<ListBox>(container_, Name());
  // Only settings are copied: the clone's list starts empty.
  c->setMultiSelect(multiSelect_);
  c->sorted_ = sorted_;
  c->copyCommon(*this);
  c->applyPalette();
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- FileListBox

FileListBox::FileListBox(Container& parent, const QString& name) : ListBox(parent, name) {
  // Starts on the process's current folder.
  path_ = QDir::currentPath();
  Refresh();
}

// Trailing slashes are cut, but "/" stays as it is. The list is read again even when the path is
// unchanged, while PathChange runs only when it differs.
void FileListBox::setPath(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  if (!QDir(p).exists()) throw Error(vbErrPathNotFound);
  const bool changed = p != path_;
  path_ = p;
  Refresh();
  if (changed && onPathChange) onPathChange();
}

void FileListBox::setPattern(const QString& pattern) {
  const bool changed = pattern != pattern_;
  // An empty pattern means every file.
  pattern_ = pattern.isEmpty() ? QString("*.*") : pattern;
  Refresh();
  if (changed && onPatternChange) onPatternChange();
}

// The pattern is split on ";", and "*.*" becomes "*" so names with no dot match too: "*.txt; *.*"
// gives "*.txt" and "*". Hidden and system files are listed, sorted by name ignoring case. The
// selected name is chosen again, without a Click, when it is still there.
void FileListBox::Refresh() {
  QStringList filters;
  for (const QString& part : pattern_.split(';', Qt::SkipEmptyParts)) {
    const QString f = part.trimmed();
    filters << (f == "*.*" ? QString("*") : f);
  }
  QDir dir(path_);
  const QStringList names = dir.entryList(filters, QDir::Files | QDir::Hidden | QDir::System,
                                          QDir::Name | QDir::IgnoreCase);
  // Read before Clear empties the list.
  const QString selected = FileName();
  Clear();
  quiet_ = true;
  list()->addItems(names);
  quiet_ = false;
  if (!selected.isEmpty()) {
    const int at = int(names.indexOf(selected));
    if (at >= 0) {
      quiet_ = true;
      setListIndex(at);
      quiet_ = false;
    }
  }
  widget()->update();
}

// Empty when no file is selected.
QString FileListBox::FileName() const { return ListIndex() >= 0 ? List(ListIndex()) : QString(); }

// The name must match exactly, case included; an unknown name leaves the selection as it was.
void FileListBox::setFileName(const QString& name) {
  for (int i = 0; i < ListCount(); ++i)
    if (List(i) == name) {
      setListIndex(i);
      return;
    }
}

std::unique_ptr<ArrayElement> FileListBox::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<FileListBox>(container_, Name());
  c->pattern_ = pattern_;
  c->path_ = path_;
  // Refresh runs after the path and pattern are copied, so the clone lists the same folder.
  c->Refresh();
  c->copyCommon(*this);
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- Slider

Slider::Slider(Container& parent, const QString& name) : Control(parent, name, new QSlider(Qt::Horizontal), false) {
  auto* s = static_cast<QSlider*>(widget());
  // The default range is 0 to 10.
  s->setRange(0, 10);
  s->setTickPosition(QSlider::TicksBelow);
  // A change while the thumb is dragged runs Scroll; any other change, from keys, a click on the
  // track or code, runs Change. Releasing the thumb runs Change once more for the drag as a whole.
  QObject::connect(s, &QSlider::valueChanged, s, [this, s] {
    if (s->isSliderDown()) {
      if (onScroll) onScroll();
    } else if (onChange) {
      onChange();
    }
  });
  QObject::connect(s, &QSlider::sliderReleased, s, [this] {
    if (onChange) onChange();
  });
  Move(0, 0, 2400, 630);
}

int Slider::Min() const { return static_cast<QSlider*>(widget())->minimum(); }
int Slider::Max() const { return static_cast<QSlider*>(widget())->maximum(); }
int Slider::Value() const { return static_cast<QSlider*>(widget())->value(); }
void Slider::setMin(int value) { static_cast<QSlider*>(widget())->setMinimum(value); }
void Slider::setMax(int value) { static_cast<QSlider*>(widget())->setMaximum(value); }

void Slider::setValue(int value) {
  // A value outside the range throws; Min and Max themselves are passed to QSlider unchecked.
  if (value < Min() || value > Max()) throw Error(vbErrInvalidProperty);
  static_cast<QSlider*>(widget())->setValue(value);
}

int Slider::SmallChange() const { return static_cast<QSlider*>(widget())->singleStep(); }
int Slider::LargeChange() const { return static_cast<QSlider*>(widget())->pageStep(); }
void Slider::setSmallChange(int value) { static_cast<QSlider*>(widget())->setSingleStep(value); }
void Slider::setLargeChange(int value) { static_cast<QSlider*>(widget())->setPageStep(value); }

void Slider::setTickFrequency(int value) {
  tickFrequency_ = value;
  static_cast<QSlider*>(widget())->setTickInterval(value);
}

// Orientation 1 is vertical and anything else horizontal; the control's size stays as it was.
void Slider::setOrientation(int orientation) {
  orientation_ = orientation;
  static_cast<QSlider*>(widget())->setOrientation(orientation == 1 ? Qt::Vertical : Qt::Horizontal);
}

std::unique_ptr<ArrayElement> Slider::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Slider>(container_, Name());
  c->setMin(Min());
  c->setMax(Max());
  c->setSmallChange(SmallChange());
  c->setLargeChange(LargeChange());
  c->setTickFrequency(tickFrequency_);
  c->setOrientation(orientation_);
  c->copyCommon(*this);
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- StatusBar

namespace {
class PanelWidget : public QLabel {
 public:
  std::function<void(bool)> clicked;
  vb::Panel* panel = nullptr;

 protected:
  // A click counts only when the button is released over the panel. In a double click Qt sends
  // press, release, double click, release, so the panel gets a click, a double click and a second
  // click.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (rect().contains(e->position().toPoint()) && clicked) clicked(false);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (clicked) clicked(true);
  }
};
}  // namespace

QWidget* Panel::widget() const { return label_; }

// Every panel setter ends here and reapplies everything to the label. Alignment 1 centres, 2
// right-aligns, and any other value is left. A panel with AutoSize 0 takes the fixed width it was
// given; any other AutoSize keeps the minimum width and may grow.
void Panel::update() {
  if (!label_) return;
  auto* l = static_cast<PanelWidget*>(label_);
  l->setTextFormat(Qt::PlainText);
  l->setText(picture_.isNull() ? text_ : "    " + text_);
  l->setToolTip(toolTip_);
  l->setEnabled(enabled_);
  l->setVisible(visible_);
  l->setAlignment(Qt::AlignVCenter | (alignment_ == 1 ? Qt::AlignHCenter : alignment_ == 2 ? Qt::AlignRight : Qt::AlignLeft));
  // A panel not sized by its text wraps what its width cannot hold; the bar
  // grows to show every line.
  l->setWordWrap(autoSize_ != 2);
  l->setMinimumWidth(twipsToPixels(minWidth_));
  if (autoSize_ == 0) l->setFixedWidth(twipsToPixels(width_));
  else {
    l->setMinimumWidth(twipsToPixels(minWidth_));
    l->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  // With a picture the text is indented by the picture's width plus 4, and PicturePainter draws
  // the picture in that gap.
  if (!picture_.isNull()) {
    // The picture sits at the left, the text after it.
    l->setPixmap(QPixmap());
    l->setText(text_);
    l->setIndent(picture_.width() + 4);
    l->setStyleSheet(QString());
  } else {
    l->setIndent(2);
  }
  l->update();
}

void Panel::setText(const QString& text) { text_ = text; update(); }
void Panel::setToolTipText(const QString& text) { toolTip_ = text; update(); }
void Panel::setPicture(const QImage& picture) { picture_ = picture; update(); }
void Panel::setWidth(int twips) { width_ = twips; update(); }
void Panel::setMinWidth(int twips) { minWidth_ = twips; update(); }
void Panel::setAutoSize(int mode) { autoSize_ = mode; update(); }
void Panel::setAlignment(int alignment) { alignment_ = alignment; update(); }
void Panel::setVisible(bool on) { visible_ = on; update(); }
void Panel::setEnabled(bool on) { enabled_ = on; update(); }

StatusBar::StatusBar(Container& parent, const QString& name) : Control(parent, name, new QWidget, false) {
  auto* w = widget();
  auto* layout = new QHBoxLayout(w);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(2);
  // The label for the simple style, stretched across the bar and hidden until Style 1 shows it.
  simpleLabel_ = new QLabel(w);
  simpleLabel_->setTextFormat(Qt::PlainText);
  simpleLabel_->hide();
  layout->addWidget(simpleLabel_, 1);
  w->setAutoFillBackground(true);
  // Docked at the bottom of its container, across its width (the container
  // resized), and as tall as its panels need (a panel's new text).
  struct Relayout : QObject {
    // One filter relayouts the bar on the container's Resize and another on the bar's own
    // LayoutRequest. Both are children of the bar's widget and are deleted with it.
    StatusBar* bar;
    QEvent::Type on;
    Relayout(StatusBar* b, QEvent::Type type, QObject* parent) : QObject(parent), bar(b), on(type) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == on) bar->relayout();
      return false;
    }
  };
  parent.containerWidget()->installEventFilter(new Relayout(this, QEvent::Resize, w));
  w->installEventFilter(new Relayout(this, QEvent::LayoutRequest, w));
  relayout();
  // A new bar starts with one empty panel.
  AddPanel();
}

StatusBar::~StatusBar() = default;

// The height is what the panels need at the container's width, taken from heightForWidth when
// wrapping panels offer it and otherwise from the size hint, and never under 22 pixels. The bar is
// moved to the bottom, across the full width: a 400-pixel-high container needing 18 places a
// 22-pixel bar at y = 378.
void StatusBar::relayout() {
  QWidget* parent = container_.containerWidget();
  QLayout* panels = widget()->layout();
  const int need = panels->hasHeightForWidth() ? panels->heightForWidth(parent->width()) : widget()->sizeHint().height();
  const int h = std::max(22, need);
  Move(0, int(std::lround(container_.fromPixels(parent->height() - h))),
       int(std::lround(container_.fromPixels(parent->width()))), int(std::lround(container_.fromPixels(h))));
}

// Panels are counted from 1.
Panel& StatusBar::Panels(int index) {
  if (index < 1 || index > PanelCount()) throw Error(35600);
  return *panels_[index - 1];
}

// An empty key never matches, so looking one up always throws.
Panel& StatusBar::Panels(const QString& key) {
  for (auto& p : panels_)
    if (!key.isEmpty() && p->key_ == key) return *p;
  throw Error(35601);
}

// Index -1 appends; the index may go up to one past the last. A non-empty key already in use
// throws before anything is made.
Panel& StatusBar::AddPanel(const QString& key, const QString& text, int index) {
  if (index == -1) index = PanelCount() + 1;
  if (index < 1 || index > PanelCount() + 1) throw Error(35600);
  for (auto& p : panels_)
    if (!key.isEmpty() && p->key_ == key) throw Error(35602);
  auto panel = std::make_unique<Panel>();
  panel->key_ = key;
  panel->text_ = text;
  auto* label = new PanelWidget;
  label->setParent(widget());
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->panel = panel.get();
  label->clicked = [this, label](bool dbl) { panelMouse_(label, dbl); };
  panel->label_ = label;
  Panel* raw = panel.get();
  panels_.insert(panels_.begin() + (index - 1), std::move(panel));
  auto* layout = static_cast<QHBoxLayout*>(widget()->layout());
  // The label goes into the layout at the panel's position; an AutoSize 1 panel stretches to take
  // the free width.
  layout->insertWidget(index - 1, label, raw->autoSize_ == 1 ? 1 : 0);
  // Every panel is renumbered, since an insertion moves all those after it.
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = int(i) + 1;
  raw->update();
  // The picture is painted over the panel's indent.
  struct PicturePainter : QObject {
    Panel* p;
    PicturePainter(Panel* panel, QObject* parent) : QObject(parent), p(panel) {}
    // The label paints its text first through its own event handler, then the picture is drawn
    // over its indent, 2 pixels in and centred vertically; returning true keeps the label from
    // painting a second time.
    bool eventFilter(QObject* w, QEvent* e) override {
      if (e->type() == QEvent::Paint && !p->Picture().isNull()) {
        auto* label = static_cast<QLabel*>(w);
        static_cast<QObject*>(label)->event(e);  // the text first
        QPainter painter(label);
        painter.drawImage(2, (label->height() - p->Picture().height()) / 2, p->Picture());
        return true;
      }
      return false;
    }
  };
  label->installEventFilter(new PicturePainter(raw, label));
  // Reapplied so a panel added under the simple style starts hidden.
  setStyle(style_);
  return *raw;
}

void StatusBar::RemovePanel(int index) {
  if (index < 1 || index > PanelCount()) throw Error(35600);
  delete panels_[index - 1]->label_;
  panels_.erase(panels_.begin() + (index - 1));
  // The panels after the removed one move down by one.
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->index_ = int(i) + 1;
}

void StatusBar::setStyle(int style) {
  style_ = style;
  simpleLabel_->setVisible(style == 1);
  // A panel shows only under Style 0, and only when it is itself visible.
  for (auto& p : panels_) p->label_->setVisible(style == 0 && p->visible_);
}

void StatusBar::setSimpleText(const QString& text) {
  simpleText_ = text;
  simpleLabel_->setText(text);
}

// The panel is found by its label; a disabled panel gets neither event.
void StatusBar::panelMouse_(QWidget* label, bool dbl) {
  for (auto& p : panels_)
    if (p->label_ == label && p->enabled_) {
      if (dbl) {
        if (onPanelDblClick) onPanelDblClick(*p);
      } else if (onPanelClick) {
        onPanelClick(*p);
      }
      return;
    }
}

std::unique_ptr<ArrayElement> StatusBar::cloneForArray_(ArrayElement*) const {
  // Only a new bar with its one default panel; no panels or settings are copied.
  auto c = std::make_unique<StatusBar>(container_, Name());
  c->setVisible(false);
  return c;
}

// ---------------------------------------------------------------- ImageList

ImageList::ImageList(Container&, const QString& name) : name_(name) {}

// Counted from 1.
ImageList::ListImage& ImageList::ListImages(int index) {
  if (index < 1 || index > Count()) throw Error(35600);
  return *images_[index - 1];
}

ImageList::ListImage& ImageList::ListImages(const QString& key) {
  for (auto& i : images_)
    if (!key.isEmpty() && i->Key == key) return *i;
  throw Error(35601);
}

// Index -1 appends. A null picture, or a non-empty key already in use, throws before anything is
// added.
ImageList::ListImage& ImageList::Add(const QImage& picture, const QString& key, int index) {
  if (index == -1) index = Count() + 1;
  if (index < 1 || index > Count() + 1) throw Error(35600);
  if (picture.isNull()) throw Error(vbErrInvalidPicture);
  for (auto& i : images_)
    if (!key.isEmpty() && i->Key == key) throw Error(35602);
  auto item = std::make_unique<ListImage>();
  item->Key = key;
  item->Picture = picture;
  ListImage* raw = item.get();
  images_.insert(images_.begin() + (index - 1), std::move(item));
  renumber();
  return *raw;
}

void ImageList::Remove(int index) {
  if (index < 1 || index > Count()) throw Error(35600);
  images_.erase(images_.begin() + (index - 1));
  renumber();
}

// An unknown key throws from ListImages before anything is removed.
void ImageList::Remove(const QString& key) { Remove(ListImages(key).Index); }

void ImageList::Clear() { images_.clear(); }

void ImageList::renumber() {
  for (size_t i = 0; i < images_.size(); ++i) images_[i]->Index = int(i) + 1;
}

// ---------------------------------------------------------------- Timer

Timer::Timer(Container& parent, const QString& name, int interval, bool enabled)
    : ArrayElement(name), container_(parent), form_(&parent.parentForm()), timer_(std::make_unique<QTimer>()),
      enabled_(enabled) {
  // Intervals from 0 to 65535 are taken; 0 never runs the timer.
  if (interval < 0 || interval > 65535) throw Error(vbErrInvalidProperty);
  interval_ = interval;
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { tick(); });
  // The form and detail each track the timer from here until the destructor undoes both, in the
  // reverse order.
  form_->registerTimer_(this);
  detail::timerCreated(this);
  update();
}

Timer::~Timer() {
  detail::timerDestroyed(this);
  form_->unregisterTimer_(this);
  timer_->stop();
}

// The timer runs only when enabled, with an interval, and not stopped for good. On the stepped
// clock, due_ holds the stepped time of the next tick and -1 when off; a timer already due keeps
// its time. A QTimer already running is not started again, so enabling it twice does not reset its
// count.
void Timer::update() {
  const bool run = enabled_ && interval_ > 0 && !stopped_;
  if (steppedClock()) {
    if (!run) due_ = -1;
    else if (due_ < 0) due_ = detail::steppedMs() + interval_;
    return;
  }
  if (!run) timer_->stop();
  else if (!timer_->isActive()) timer_->start(interval_);
}

// The same interval changes nothing; a new one drops the pending tick and counts from now.
void Timer::setInterval(int milliseconds) {
  if (milliseconds < 0 || milliseconds > 65535) throw Error(vbErrInvalidProperty);
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  timer_->stop();  // a new interval counts from now
  due_ = -1;
  update();
}

void Timer::setEnabled(bool on) {
  enabled_ = on;
  update();  // a running timer keeps its count
}

// -1 when not running.
int Timer::remainingMs() const {
  if (steppedClock()) return due_ < 0 ? -1 : int(due_ - detail::steppedMs());
  return timer_->isActive() ? timer_->remainingTime() : -1;
}

bool Timer::running() const { return steppedClock() ? due_ >= 0 : timer_->isActive(); }

// No handler or a timer stopped for good does nothing. A tick while the handler is still running
// is dropped, not queued. While the program holds still, one tick at most is put off until
// afterwards, and it runs then only if the timer still runs. The QPointer to the QTimer, which
// this Timer owns, tells the deferred call whether the Timer still exists.
void Timer::tick() {
  if (stopped_ || !onTimer) return;
  if (inHandler_) return;
  if (platform::holding()) {
    // Due while the program holds still: one tick afterwards, none if the
    // timer was stopped by then.
    if (!tickHeld_)
      tickHeld_ = platform::afterHold([this, alive = QPointer<QTimer>(timer_.get())] {
        if (!alive) return;
        tickHeld_ = false;
        if (running()) tick();
      });
    return;
  }
  // Done clears inHandler_ only when the QTimer still exists, because the handler may delete this
  // Timer.
  inHandler_ = true;
  // Cleared however the handler ends: one that throws must not stop the timer for good.
  struct Done {
    Timer* timer;
    QPointer<QTimer> alive;
    ~Done() {
      if (alive) timer->inHandler_ = false;
    }
  } done{this, QPointer<QTimer>(timer_.get())};
  onTimer();
}

// The next due time counts on from the last one, not from now: a 100 ms timer due at 1000 is next
// due at 1100.
void Timer::steppedTick_() {
  due_ += interval_;
  tick();
}

// Whatever was pending on the old clock is dropped, and counting starts again on the clock now in
// use.
void Timer::clockChanged_() {
  timer_->stop();
  due_ = -1;
  update();
}

// For good: stopped_ keeps update from starting the timer again and tick from running the handler.
void Timer::stop_() {
  stopped_ = true;
  timer_->stop();
  due_ = -1;
}

// The clone counts from its own start and registers with the form; the tag is copied too.
std::unique_ptr<ArrayElement> Timer::cloneForArray_(ArrayElement*) const {
  auto c = std::make_unique<Timer>(container_, Name(), interval_, enabled_);
  c->tag_ = tag_;
  return c;
}

}  // namespace vb
