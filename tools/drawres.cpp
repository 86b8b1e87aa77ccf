// drawres OUTDIR [NAME...]: draws every picture and sound that ships beside
// the programs, so that the repository holds no binary files. The build passes
// the names it expects; a list that differs from what this tool draws is an
// error, so the two cannot drift apart. Output depends only on this file and
// the Qt version (the flags: velistrom/startup/Drapeaux.cpp): no fonts, no
// clock, a fixed noise seed.
#include "platform/GifWriter.h"
#include "velistrom/startup/Drapeaux.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Used in every degree-to-radian conversion and in the sine terms of the sounds.
constexpr double kPi = 3.14159265358979323846;

// One calm blue palette for everything; the warm red marks destructive
// commands only.
namespace pal {
// Each palette entry is an opaque colour from 8-bit red, green and blue; bandTop and bandBottom
// are the two stops of the toolbar background gradient that paintBand fills.
const QColor deep(0x17, 0x36, 0x5D);
const QColor ink(0x1F, 0x4E, 0x79);
const QColor mid(0x2E, 0x75, 0xB6);
const QColor bright(0x3A, 0x8D, 0xDE);
const QColor soft(0x9D, 0xC3, 0xE6);
const QColor light(0xBD, 0xD7, 0xEE);
const QColor pale(0xDE, 0xEB, 0xF7);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor warm(0xC0, 0x50, 0x4D);
const QColor warmBright(0xD9, 0x4F, 0x4A);
const QColor bandTop(0xEA, 0xF2, 0xFA);
const QColor bandBottom(0xCF, 0xE1, 0xF2);
}  // namespace pal

// ---------------------------------------------------------------- helpers

QImage canvas(int w, int h) {
  // Premultiplied ARGB lets antialiased edges blend. The fill is needed because a new QImage's
  // pixels start uninitialised; the transparent ground is what the PNG files keep around each
  // drawing.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// Round caps and joins soften line ends and polyline corners at these small sizes; nearly every
// glyph pen is made here.
QPen stroke(const QColor& c, double width = 1.0) {
  QPen p(c, width);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

void box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge, double radius = 1.0,
         double width = 1.0) {
  // An invalid (default-constructed) QColor means "leave this out": no outline for edge, no fill
  // for fill. A radius of zero or less gives square corners.
  p.setPen(edge.isValid() ? stroke(edge, width) : QPen(Qt::NoPen));
  p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  if (radius > 0)
    p.drawRoundedRect(r, radius, radius);
  else
    p.drawRect(r);
}

void disc(QPainter& p, QPointF c, double r, const QColor& fill, const QColor& edge = QColor(), double width = 1.0) {
  // Same convention as box: an invalid colour drops the outline or the fill. The circle has radius
  // r on both axes around c.
  p.setPen(edge.isValid() ? stroke(edge, width) : QPen(Qt::NoPen));
  p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
  p.drawEllipse(c, r, r);
}

void segment(QPainter& p, QPointF a, QPointF b, const QColor& c, double width) {
  p.setPen(stroke(c, width));
  p.drawLine(a, b);
}

// Filled triangle with its tip at `tip`, pointing away from `from`.
void arrowHead(QPainter& p, QPointF from, QPointF tip, double length, double half, const QColor& c) {
  // u is the unit direction from `from` to tip and v its perpendicular. The base sits `length`
  // back along u, and the corners sit half either side of it. Example: from (12, 8.5) to tip (3,
  // 8.5), length 6, half 4 gives u = (-1, 0), base (9, 8.5) and corners (9, 4.5) and (9, 12.5).
  const QPointF d = tip - from;
  const double n = std::hypot(d.x(), d.y());
  // A zero-length direction has no unit vector, so nothing is drawn rather than dividing by zero.
  if (n <= 0) return;
  const QPointF u = d / n;
  const QPointF v(-u.y(), u.x());
  const QPointF base = tip - u * length;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF({tip, base + v * half, base - v * half}));
}

// Straight arrow from a to b (head at b).
void arrow(QPainter& p, QPointF a, QPointF b, const QColor& c, double width, double head) {
  const QPointF d = b - a;
  const double n = std::hypot(d.x(), d.y());
  // The shaft stops 0.8 of a head length short of b, so its round cap hides under the head and
  // never pokes past the tip. Example: {19.5, 4} to {19.5, 21} with head 4.5 ends the shaft at y
  // 17.4, inside the head whose base is at 16.5.
  segment(p, a, b - d / n * (head * 0.8), c, width);
  arrowHead(p, a, b, head, head * 0.62, c);
}

QPointF onCircle(QPointF c, double r, double deg) {
  // y is subtracted because screen y grows downward, so positive degrees turn counter-clockwise,
  // as Qt's arc angles do. Example: onCircle({12, 12.5}, 5.8, 90) is (12, 6.7), straight above the
  // centre.
  const double a = deg * kPi / 180.0;
  return {c.x() + r * std::cos(a), c.y() - r * std::sin(a)};
}

// Arc (angles in degrees, counter-clockwise from 3 o'clock, as Qt counts
// them), with an arrow head at its end when head > 0. The head is aimed along
// the chord it covers, so that it sits on the curve rather than on the tangent.
void arcArrow(QPainter& p, QPointF c, double r, double start, double sweep, const QColor& col, double width,
              double head) {
  const double dir = sweep > 0 ? 1.0 : -1.0;
  // The head's length is an arc length, and head / r converts it to radians. Example: gRepeat's r
  // 6 and head 4.8 give 0.8 rad, about 45.8 degrees.
  const double headDeg = head > 0 ? (head / r) * 180.0 / kPi : 0.0;
  QPainterPath path;
  const QRectF rect(c.x() - r, c.y() - r, 2 * r, 2 * r);
  // arcTo would otherwise draw a straight line from the path's current point (the origin) to the
  // arc's start; arcMoveTo places the pen on the circle first.
  path.arcMoveTo(rect, start);
  // As in arrow, the stroke stops 0.8 of the head's angle before the end (about 36.7 degrees in
  // the gRepeat example), so the round cap is covered by the head.
  path.arcTo(rect, start, sweep - dir * headDeg * 0.8);
  p.setPen(stroke(col, width));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  if (head > 0) {
    // The tip is the exact end of the sweep, and the base is one head length back along the
    // circle. arrowHead then aims along the chord between them.
    const QPointF tip = onCircle(c, r, start + sweep);
    const QPointF base = onCircle(c, r, start + sweep - dir * headDeg);
    arrowHead(p, base, tip, head, head * 0.62, col);
  }
}

QPainter::RenderHints smooth() { return QPainter::Antialiasing | QPainter::SmoothPixmapTransform; }

// ------------------------------------------------------ toolbar glyphs
// Drawn on a 24-unit grid; Face holds the colours of one face of a button.

struct Face {
  // accent is the highlight colour, paper the white inside of sheets and lenses, and warm is used
  // only by the delete, delete-all and quit glyphs and the double-height seam.
  QColor ink, fill, accent, paper, warm;
};
// The hover face darkens ink and fill and brightens accent and warm, so a button changes tone
// under the pointer while its drawing stays the same.
const Face kNormal{pal::ink, pal::light, pal::mid, pal::white, pal::warm};
const Face kHover{pal::deep, pal::soft, pal::bright, pal::white, pal::warmBright};

using Glyph = void (*)(QPainter&, const Face&);

// Horizontal 1-unit strokes from x0 to x1, one at each y, standing for lines of text on a sheet.
void textLines(QPainter& p, double x0, double x1, std::initializer_list<double> ys, const QColor& c) {
  for (double y : ys) segment(p, {x0, y}, {x1, y}, c, 1.0);
}

void gCamera(QPainter& p, const Face& f) {
  QPainterPath hump;
  // The hump is closed at y 8 and painted before the body, whose top edge at 7.5 then covers the
  // join.
  hump.moveTo(7.5, 8);
  hump.lineTo(9.2, 4.5);
  hump.lineTo(14.8, 4.5);
  hump.lineTo(16.5, 8);
  hump.closeSubpath();
  p.setPen(stroke(f.ink));
  p.setBrush(f.fill);
  p.drawPath(hump);
  box(p, {2.5, 7.5, 19, 12}, f.fill, f.ink, 2);
  disc(p, {12, 13.5}, 4.6, f.paper, f.ink);
  disc(p, {12, 13.5}, 3.0, f.accent);
  disc(p, {11, 12.5}, 0.9, f.paper);
  box(p, {17.5, 9.3, 2.5, 1.6}, f.accent, QColor(), 0);
}

void gDoubleHeight(QPainter& p, const Face& f) {
  box(p, {3.5, 2.5, 12, 19}, f.paper, f.ink, 1);
  // The two fills leave a 1-unit gap from y 11.5 to 12.5 between the halves, and the dashed warm
  // line is drawn along that gap as the seam.
  p.fillRect(QRectF(4, 3, 11, 8.5), f.fill);
  p.fillRect(QRectF(4, 12.5, 11, 8.5), f.fill);
  QPen dash(f.warm, 1.0);
  dash.setDashPattern({1.5, 1.0});
  p.setPen(dash);
  p.drawLine(QPointF(3.5, 12), QPointF(15.5, 12));
  arrow(p, {19.5, 4}, {19.5, 21}, f.accent, 2.0, 4.5);
}

void gWholeScreen(QPainter& p, const Face& f) {
  // The monitor frame is filled with ink, then the screen area is painted over it, leaving an ink
  // bezel; the four polylines are corner marks of a full-screen grab.
  box(p, {2.5, 3.5, 19, 13}, f.ink, f.ink, 1.5);
  p.fillRect(QRectF(4, 5, 16, 10), f.fill);
  p.setPen(stroke(f.accent, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{5.5, 9}, {5.5, 6.5}, {8, 6.5}}));
  p.drawPolyline(QPolygonF({{16, 6.5}, {18.5, 6.5}, {18.5, 9}}));
  p.drawPolyline(QPolygonF({{18.5, 11}, {18.5, 13.5}, {16, 13.5}}));
  p.drawPolyline(QPolygonF({{8, 13.5}, {5.5, 13.5}, {5.5, 11}}));
  p.setPen(Qt::NoPen);
  p.setBrush(f.ink);
  p.drawPolygon(QPolygonF({{10.3, 16.5}, {13.7, 16.5}, {14.6, 19.5}, {9.4, 19.5}}));
  segment(p, {7, 20.3}, {17, 20.3}, f.ink, 1.6);
}

void gWindow(QPainter& p, const Face& f) {
  box(p, {2.5, 4.5, 19, 15}, f.paper, f.ink, 1);
  p.fillRect(QRectF(3, 5, 18, 3.5), f.accent);
  // Three small paper dots on the accent title bar, right-aligned at x 15.5, 17.5 and 19.5.
  for (double x : {15.5, 17.5, 19.5}) disc(p, {x, 6.75}, 0.7, f.paper);
  textLines(p, 5, 12.5, {11.5, 14, 16.5}, f.accent);
  box(p, {14.5, 10.5, 5, 6.5}, f.fill, QColor(), 0);
}

void gReselect(QPainter& p, const Face& f) {
  QPen dash(f.ink, 1.0);
  dash.setDashPattern({1.5, 1.2});
  p.setPen(dash);
  p.setBrush(f.fill);
  p.drawRect(QRectF(2.5, 13.5, 9, 7));
  QPainterPath path;
  path.moveTo(19, 20);
  path.lineTo(19, 13);
  // The path rises, bends left and stops at x 9. The head, 6 long with its tip at x 3, has its
  // base exactly at x 9, so stroke and head meet without a gap.
  path.quadTo(19, 8.5, 14.5, 8.5);
  path.lineTo(9, 8.5);
  p.setPen(stroke(f.accent, 2.4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  arrowHead(p, {12, 8.5}, {3, 8.5}, 6, 4, f.accent);
}

void gRepeat(QPainter& p, const Face& f) {
  QPen dash(f.ink, 1.0);
  dash.setDashPattern({2.0, 1.5});
  p.setPen(dash);
  p.setBrush(f.fill);
  p.drawRect(QRectF(2.5, 2.5, 19, 19));
  // Sweeping -280 degrees from 80 runs clockwise and leaves an 80-degree gap near the top where
  // the head points back toward the start.
  arcArrow(p, {12, 12}, 6.0, 80, -280, f.accent, 2.2, 4.8);
}

void gTimedRepeat(QPainter& p, const Face& f) {
  disc(p, {12, 12.5}, 6.8, f.paper, f.ink);
  // Four ticks at 0, 90, 180 and 270 degrees, each running from radius 5.8 in to 4.6.
  for (int k = 0; k < 4; ++k) {
    const double a = 90.0 * k;
    segment(p, onCircle({12, 12.5}, 5.8, a), onCircle({12, 12.5}, 4.6, a), f.ink, 1.0);
  }
  segment(p, {12, 12.5}, {12, 8.3}, f.ink, 1.4);
  segment(p, {12, 12.5}, {15, 14}, f.ink, 1.4);
  // The arrow's radius of 9.6 lies outside the clock face (6.8), so the arrow circles the clock
  // rather than crossing it.
  arcArrow(p, {12, 12.5}, 9.6, 120, -300, f.accent, 1.8, 4.0);
}

void gCopy(QPainter& p, const Face& f) {
  box(p, {3.5, 2.5, 11, 14}, f.fill, f.ink, 1);
  box(p, {9.5, 7.5, 11, 14}, f.paper, f.ink, 1);
  textLines(p, 11.5, 18.5, {11, 13.5, 16, 18.5}, f.accent);
}

void gDelete(QPainter& p, const Face& f) {
  box(p, {3.5, 2.5, 12, 17}, f.paper, f.ink, 1);
  textLines(p, 5.5, 13.5, {6, 8.5, 11}, f.accent);
  // The cross is drawn twice: first 5 wide in paper colour as a halo that parts it from the sheet,
  // then 2.6 wide in warm on top. Reversing the order would hide the red cross.
  for (const QColor& c : {f.paper, f.warm}) {
    const double w = c == f.paper ? 5.0 : 2.6;
    segment(p, {13, 13}, {20.5, 20.5}, c, w);
    segment(p, {20.5, 13}, {13, 20.5}, c, w);
  }
}

void gDeleteAll(QPainter& p, const Face& f) {
  p.setPen(stroke(f.ink));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{9.5, 5}, {9.5, 3}, {14.5, 3}, {14.5, 5}}));
  p.setBrush(f.fill);
  p.drawPolygon(QPolygonF({{6, 8}, {18, 8}, {17, 21.5}, {7, 21.5}}));
  for (double x : {9.5, 12.0, 14.5}) segment(p, {x, 10.5}, {x, 19}, f.ink, 1.0);
  // The lid is drawn last so that it covers the top edge of the bin's body.
  box(p, {3.5, 5, 17, 3}, f.warm, f.ink, 0.8);
}

void floppy(QPainter& p, const Face& f, const QRectF& r) {
  // Every position is a fraction of r, so one drawing serves both save sizes. Example: for r 17
  // the shutter window starts 4.08 in and is 8.84 wide and 5.78 high, and the label starts 2.72 in
  // and is 11.56 wide.
  const double w = r.width(), h = r.height();
  box(p, r, f.accent, f.ink, 1.5);
  p.fillRect(QRectF(r.x() + w * 0.24, r.y() + 0.5, w * 0.52, h * 0.34), f.fill);
  p.fillRect(QRectF(r.x() + w * 0.56, r.y() + h * 0.06, w * 0.12, h * 0.22), f.ink);
  box(p, {r.x() + w * 0.16, r.y() + h * 0.52, w * 0.68, h * 0.48 - 0.5}, f.paper, QColor(), 0.5);
  textLines(p, r.x() + w * 0.26, r.right() - w * 0.26, {r.y() + h * 0.68, r.y() + h * 0.84}, f.fill);
}

void gSave(QPainter& p, const Face& f) { floppy(p, f, {3.5, 3.5, 17, 17}); }

void gSaveAll(QPainter& p, const Face& f) {
  floppy(p, f, {2.5, 2.5, 13, 13});
  // The second floppy is drawn later and lies down-right, so it covers part of the first.
  floppy(p, f, {8.5, 8.5, 13, 13});
}

void gPrint(QPainter& p, const Face& f) {
  box(p, {7.5, 2.5, 9, 7}, f.paper, f.ink, 0);
  box(p, {2.5, 8.5, 19, 9}, f.fill, f.ink, 2);
  segment(p, {5, 14.5}, {19, 14.5}, f.ink, 1.0);
  disc(p, {18.3, 11.3}, 0.9, f.accent);
  // The outgoing sheet is drawn after the body so it overlaps the printer's front, with its text
  // lines on top.
  box(p, {6.5, 13.5, 11, 8}, f.paper, f.ink, 0);
  textLines(p, 8.5, 15.5, {16.5, 18.8}, f.accent);
}

void gEdit(QPainter& p, const Face& f) {
  box(p, {2.5, 6.5, 15, 14}, f.paper, f.ink, 1);
  p.setPen(Qt::NoPen);
  p.setBrush(f.fill);
  p.drawPolygon(QPolygonF({{3, 20}, {7.5, 13}, {10.5, 16.5}, {12.5, 14.5}, {17, 20}}));
  disc(p, {7, 10}, 1.5, f.accent);
  // save and restore limit the translate and rotate to the pencil. The pencil is built upright
  // around the origin, then turned 45 degrees about (15.5, 9).
  p.save();
  p.translate(15.5, 9);
  p.rotate(45);
  box(p, {-1.9, -6.5, 3.8, 9.5}, f.accent, f.ink, 0.5);
  box(p, {-1.9, -8, 3.8, 1.8}, f.warm, f.ink, 0.5);
  p.setPen(stroke(f.ink));
  p.setBrush(QColor(0xF4, 0xD9, 0xB0));
  p.drawPolygon(QPolygonF({{-1.9, 3}, {1.9, 3}, {0, 6.8}}));
  disc(p, {0, 6.2}, 0.6, f.ink);
  p.restore();
}

void gMultiSel(QPainter& p, const Face& f) {
  QPen dash(f.ink, 1.0);
  dash.setDashPattern({1.5, 1.2});
  for (const QRectF& r : {QRectF(2.5, 2.5, 10, 7), QRectF(7.5, 8.5, 10, 7)}) {
    p.setPen(dash);
    p.setBrush(f.fill);
    p.drawRect(r);
  }
  box(p, {12.5, 14.5, 9, 7}, f.accent, f.ink, 0);
  // Four small square handles centred on the corners of the solid box.
  for (QPointF c : {QPointF(12.5, 14.5), QPointF(21.5, 14.5), QPointF(12.5, 21.5), QPointF(21.5, 21.5)})
    box(p, {c.x() - 1, c.y() - 1, 2, 2}, f.paper, f.ink, 0, 0.8);
}

void gEnlarge(QPainter& p, const Face& f) {
  box(p, {7.5, 7.5, 9, 9}, f.fill, f.ink, 0.5);
  // Each arrow starts at a corner of the inner square and points outward to the matching corner of
  // the 24-unit grid.
  arrow(p, {8, 8}, {2.5, 2.5}, f.accent, 1.8, 4.2);
  arrow(p, {16, 8}, {21.5, 2.5}, f.accent, 1.8, 4.2);
  arrow(p, {8, 16}, {2.5, 21.5}, f.accent, 1.8, 4.2);
  arrow(p, {16, 16}, {21.5, 21.5}, f.accent, 1.8, 4.2);
}

void gThumbnails(QPainter& p, const Face& f) {
  box(p, {5.5, 1.5, 13, 21}, f.ink, f.ink, 0.5);
  // Perforations on both edges at y 2.6, 5.6 … 20.6: seven rows, since 23.6 fails the test.
  for (double y = 2.6; y < 21.5; y += 3.0) {
    p.fillRect(QRectF(6.5, y, 1.3, 1.6), f.paper);
    p.fillRect(QRectF(16.2, y, 1.3, 1.6), f.paper);
  }
  for (double y : {3.0, 9.0, 15.0}) box(p, {8.8, y, 6.4, 5.2}, f.fill, QColor(), 0);
  // The middle frame is drawn again in accent, over its fill, to mark it as the chosen one.
  box(p, {8.8, 9.0, 6.4, 5.2}, f.accent, QColor(), 0);
}

void gWrench(QPainter& p, const Face& f) {
  const QPointF head(15.5, 8.5);
  QPainterPath shape;
  shape.addEllipse(head, 5.2, 5.2);
  QPainterPath handleLine;
  handleLine.moveTo(head);
  handleLine.lineTo(5, 19);
  QPainterPathStroker stroker;
  stroker.setWidth(3.8);
  stroker.setCapStyle(Qt::RoundCap);
  // The head disc and the stroked handle are merged into one outline, so the single pen draws no
  // seam where they join.
  shape = shape.united(stroker.createStroke(handleLine));
  QTransform t;
  t.translate(head.x(), head.y());
  // Turning by -45 degrees, with y growing downward, aims the 8-unit jaw cut from the head's
  // centre toward the upper right. Subtracting it opens the mouth, and subtracting the hole
  // pierces the handle's end.
  t.rotate(-45);
  QPainterPath jaw;
  jaw.addPolygon(t.map(QPolygonF(QRectF(0, -1.9, 8, 3.8))));
  jaw.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(QPointF(6.2, 17.8), 1.0, 1.0);
  shape = shape.subtracted(jaw).subtracted(hole);
  p.setPen(stroke(f.ink));
  p.setBrush(f.accent);
  p.drawPath(shape);
}

void gAbout(QPainter& p, const Face& f) {
  disc(p, {12, 12}, 9.5, f.accent, f.ink);
  disc(p, {12, 7.2}, 1.7, f.paper);
  box(p, {10.6, 10, 2.8, 8.5}, f.paper, QColor(), 1);
}

void gQuit(QPainter& p, const Face& f) {
  // With no head, the arc sweeps clockwise from 60 to -240 (that is, 120) degrees, leaving a
  // 60-degree gap at the top through which the vertical bar is drawn.
  arcArrow(p, {12, 13}, 7.5, 60, -300, f.warm, 2.6, 0);
  segment(p, {12, 3.5}, {12, 11.5}, f.warm, 2.6);
}

struct ToolButton {
  // Each entry yields two file names, stem plus ".bmp": one for the normal face and one for the
  // hover face.
  const char* normal;  // file stems, without ".bmp"
  const char* hover;
  Glyph glyph;
};

// In toolbar order: button i shows table entry i.
const ToolButton kToolbar[20] = {
    {"camera", "camerac", gCamera},             {"camerag", "cameragc", gDoubleHeight},
    {"toutecran", "toutecranc", gWholeScreen},  {"camerafen", "camerafenc", gWindow},
    {"undox", "undocx", gReselect},             {"moverbox", "moverboxc", gRepeat},
    {"moverboxtim", "moverboxtimc", gTimedRepeat}, {"copy", "copyc", gCopy},
    {"deletex", "deletecx", gDelete},           {"waste", "wastec", gDeleteAll},
    {"savex", "savecx", gSave},                 {"saveallx", "saveallcx", gSaveAll},
    {"printerx", "printercx", gPrint},          {"paintx", "paintcx", gEdit},
    {"multiselx", "multiselcx", gMultiSel},     {"agrandir", "agrandirc", gEnlarge},
    {"filmx", "filmcx", gThumbnails},           {"wrench", "wrenchc", gWrench},
    {"report", "reportc", gAbout},              {"closex", "closecx", gQuit},
};

// 24 px fits twenty buttons 50 twips apart inside the 10000-twip window that
// follows a region capture.
constexpr int kButton = 24;

void paintBand(QPainter& p, int w, int h) {
  // Vertical gradient from bandTop to bandBottom, shared by every button and the filler tile so
  // they tile as one band.
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, pal::bandTop);
  g.setColorAt(1, pal::bandBottom);
  p.fillRect(QRect(0, 0, w, h), g);
}

QImage toolbarFace(Glyph glyph, bool hover) {
  // RGB32 has no alpha, so each face is opaque and carries the band as its ground.
  QImage img(kButton, kButton, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHints(smooth());
  paintBand(p, kButton, kButton);
  if (hover) {
    // Hover adds a rounded plate, offset half a pixel so its 1-pixel edge falls on whole pixels.
    QLinearGradient g(0, 0, 0, kButton);
    g.setColorAt(0, pal::white);
    g.setColorAt(1, QColor(0xE3, 0xF0, 0xFC));
    p.setPen(stroke(QColor(0x5B, 0x9B, 0xD5)));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, kButton - 1, kButton - 1), 3, 3);
  }
  // The glyphs use 24-unit coordinates; this scale maps them onto kButton, a factor of 1 while
  // kButton is 24.
  p.scale(kButton / 24.0, kButton / 24.0);
  glyph(p, hover ? kHover : kNormal);
  return img;
}

QImage fillerTile() {
  // The same band without a glyph, written as toutbleu.bmp.
  QImage img(kButton, kButton, QImage::Format_RGB32);
  QPainter p(&img);
  paintBand(p, kButton, kButton);
  return img;
}

// ------------------------------------------------------------- emblem

// The product's mark: selection corners around a lens, on a 64-unit grid.
void drawEmblem(QPainter& p) {
  QLinearGradient g(0, 2, 0, 62);
  g.setColorAt(0, QColor(0x3A, 0x86, 0xC8));
  g.setColorAt(1, pal::ink);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
  QPen corner(pal::white, 4.2);
  corner.setCapStyle(Qt::SquareCap);
  corner.setJoinStyle(Qt::MiterJoin);
  p.setPen(corner);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{12, 22}, {12, 12}, {22, 12}}));
  p.drawPolyline(QPolygonF({{42, 12}, {52, 12}, {52, 22}}));
  p.drawPolyline(QPolygonF({{52, 42}, {52, 52}, {42, 52}}));
  p.drawPolyline(QPolygonF({{22, 52}, {12, 52}, {12, 42}}));
  // The iris gradient is centred at (29, 29), up-left of the lens centre (32, 32), so the lens is
  // lightest up-left.
  QRadialGradient iris(QPointF(29, 29), 13);
  iris.setColorAt(0, pal::pale);
  iris.setColorAt(1, pal::soft);
  p.setPen(QPen(pal::white, 3.6));
  p.setBrush(iris);
  p.drawEllipse(QPointF(32, 32), 11.5, 11.5);
  disc(p, {32, 32}, 5, pal::deep);
  disc(p, {29.2, 29.2}, 2, pal::white);
}

QImage appIcon(int size) {
  // The 64-unit emblem is scaled to size; for 22 px that factor is 0.34375.
  QImage img = canvas(size, size);
  QPainter p(&img);
  p.setRenderHints(smooth());
  p.scale(size / 64.0, size / 64.0);
  drawEmblem(p);
  return img;
}

// Kept in the overlay's bottom-right corner: a lens and a closing selection
// corner, on a transparent ground.
QImage cornerDecoration() {
  QImage img = canvas(56, 61);
  QPainter p(&img);
  p.setRenderHints(smooth());
  const QPolygonF bracket({{51, 18}, {51, 56}, {13, 56}});
  // The bracket is drawn twice: first 8 wide in ink, then 4 wide in white on top, leaving a white
  // line with a dark edge that shows on any ground.
  for (const auto& [c, w] : {std::pair{pal::ink, 8.0}, std::pair{pal::white, 4.0}}) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(bracket);
  }
  QRadialGradient iris(QPointF(23, 27), 15);
  iris.setColorAt(0, pal::bright);
  iris.setColorAt(1, pal::ink);
  p.setPen(QPen(pal::white, 3));
  p.setBrush(iris);
  p.drawEllipse(QPointF(27, 31), 14, 14);
  disc(p, {27, 31}, 5.5, pal::deep, pal::soft, 1.2);
  disc(p, {23.5, 27.5}, 2.2, pal::white);
  return img;
}

// Shown by the GIF maker when a folder holds no GIF it can use: a strip of
// film frames, struck through. No words, so one drawing serves every
// language. 4000 x 5000 twips, opaque.
QImage noGifPicture() {
  // At 15 twips a pixel (96 dpi), 4000 x 5000 twips is 266 x 333 pixels.
  QImage img(266, 333, QImage::Format_RGB32);
  img.fill(pal::white);
  QPainter p(&img);
  p.setRenderHints(smooth());
  const QRectF strip(33, 96, 200, 140);
  p.setPen(Qt::NoPen);
  p.setBrush(pal::ink);
  p.drawRoundedRect(strip, 10, 10);
  p.setBrush(pal::white);
  // Eight sprocket holes along each edge, 23 apart; the last spans x 206 to 217, inside the
  // strip's right edge at 233.
  for (int k = 0; k < 8; ++k) {
    p.drawRect(QRectF(strip.left() + 12 + k * 23, strip.top() + 9, 11, 11));
    p.drawRect(QRectF(strip.left() + 12 + k * 23, strip.bottom() - 20, 11, 11));
  }
  p.setBrush(pal::soft);
  // Three film frames, 52 wide and 59 apart; the last ends at x 217.
  for (int k = 0; k < 3; ++k)
    p.drawRect(QRectF(strip.left() + 14 + k * 59, strip.top() + 30, 52, 80));
  QPen cross(pal::warm, 14);
  cross.setCapStyle(Qt::RoundCap);
  p.setPen(cross);
  p.drawLine(QPointF(40, 266), QPointF(226, 66));
  return img;
}

bool writeGif(const QString& path, const QImage& img) {
  // QSaveFile writes aside and replaces path only on commit. Since && stops at the first failure,
  // a failed open or encode never reaches commit, and nothing is written to path.
  QSaveFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         platform::writeGif(img, f) == platform::ImageStatus::Ok && f.commit();
}

// Shown by the posting program's previews when there is no picture to show:
// a pale card with a crossed-out picture frame, opaque (a JPEG).
QImage noPreview() {
  QImage img(70, 70, QImage::Format_RGB32);
  // The pale ground needs no alpha, because the picture is saved as JPEG.
  img.fill(pal::pale);
  QPainter p(&img);
  p.setRenderHints(smooth());
  p.setPen(QPen(pal::soft, 3));
  p.setBrush(pal::white);
  p.drawRoundedRect(QRectF(14, 18, 42, 34), 3, 3);
  p.setPen(QPen(pal::light, 2));
  p.setBrush(pal::light);
  p.drawPolygon(QPolygonF({{18, 48}, {30, 32}, {38, 42}, {44, 36}, {52, 48}}));
  p.setPen(QPen(pal::warm, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(16, 56), QPointF(54, 14));
  return img;
}

// ------------------------------------------------------------- shutter

// The camera's iris: six blades around a bright hexagonal opening.
QImage shutterPicture() {
  const int s = 120;
  const QPointF c(s / 2.0, s / 2.0);
  QImage img(s, s, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHints(smooth());
  QLinearGradient back(0, 0, 0, s);
  back.setColorAt(0, pal::ink);
  back.setColorAt(1, pal::deep);
  p.fillRect(img.rect(), back);
  // outer is the rim disc's radius, blades the radius where the blades end, and opening the radius
  // of the hexagon's corners.
  const double outer = 50, blades = 47, opening = 15;
  disc(p, c, outer, QColor(0x0F, 0x27, 0x40), pal::soft, 2.5);
  std::vector<QPointF> v(6), e(6);
  // Hexagon corners at 15, 75, 135 … 315 degrees.
  for (int k = 0; k < 6; ++k) v[k] = onCircle(c, opening, 60.0 * k + 15);
  for (int k = 0; k < 6; ++k) {
    // Side k of the opening, carried on past its end until it meets the rim.
    const QPointF d0 = v[(k + 1) % 6] - v[k];
    const QPointF d = d0 / std::hypot(d0.x(), d0.y());
    // This solves |b + t·d| = blades for the positive t, where b runs from the centre to v[k+1].
    // Example: in a regular hexagon of radius 15, b·d is 7.5, so t = -7.5 + sqrt(56.25 - 225 +
    // 2209), about 37.7. Since |b| is less than blades, the root is always real.
    const QPointF b = v[(k + 1) % 6] - c;
    const double bd = b.x() * d.x() + b.y() * d.y();
    const double t = -bd + std::sqrt(bd * bd - (b.x() * b.x() + b.y() * b.y()) + blades * blades);
    e[k] = c + b + d * t;
  }
  // Neighbouring blades alternate between two shades so that their edges read apart.
  const QColor shades[2] = {pal::mid, QColor(0x28, 0x66, 0xA0)};
  for (int k = 0; k < 6; ++k) {
    QPolygonF blade;
    // Blade k runs from corner v[k+1] out to e[k], round the rim to e[k+1], then back to v[k+1]
    // along side k+1, which is carried out to that rim point.
    blade << v[(k + 1) % 6] << e[k];
    // y is negated as in onCircle, so these angles match the ones the arc points are placed with.
    const double a0 = std::atan2(-(e[k].y() - c.y()), e[k].x() - c.x());
    double a1 = std::atan2(-(e[(k + 1) % 6].y() - c.y()), e[(k + 1) % 6].x() - c.x());
    while (a1 < a0) a1 += 2 * kPi;
    // Fifteen interior points, i from 1 to 15, approximate the rim arc between the two end points
    // already added.
    for (int i = 1; i < 16; ++i) {
      const double a = a0 + (a1 - a0) * i / 16.0;
      blade << QPointF(c.x() + blades * std::cos(a), c.y() - blades * std::sin(a));
    }
    blade << e[(k + 1) % 6];
    p.setPen(stroke(pal::deep, 1.4));
    p.setBrush(shades[k % 2]);
    p.drawPolygon(blade);
  }
  // The glow's centre sits up-left of the middle, with radius 21 (1.4 times the opening), so the
  // opening looks lit from one side.
  QRadialGradient glow(c - QPointF(4, 4), opening * 1.4);
  glow.setColorAt(0, pal::white);
  glow.setColorAt(1, pal::soft);
  p.setPen(stroke(pal::deep, 1.4));
  p.setBrush(glow);
  // The opening is drawn last, so it covers the inner ends of all six blades.
  p.drawPolygon(QPolygonF(QVector<QPointF>(v.begin(), v.end())));
  return img;
}

// ------------------------------------------------------- thumbnail marks

QImage savedMark() {  // 255 x 255 twips
  // 255 twips at 15 a pixel is 17 pixels.
  QImage img = canvas(17, 17);
  QPainter p(&img);
  p.setRenderHints(smooth());
  disc(p, {8.5, 8.5}, 7.6, pal::mid, pal::ink);
  p.setPen(stroke(pal::white, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{4.8, 8.9}, {7.4, 11.5}, {12.3, 5.8}}));
  return img;
}

QImage mailMark() {  // 200 x 150 twips
  // 200 x 150 twips at 15 a pixel gives 13 x 10 pixels.
  QImage img = canvas(13, 10);
  QPainter p(&img);
  p.setRenderHints(smooth());
  box(p, {0.5, 0.5, 12, 9}, pal::white, pal::mid, 0);
  p.setPen(stroke(pal::mid));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{0.8, 0.8}, {6.5, 5.6}, {12.2, 0.8}}));
  return img;
}

// The about box's web button: a globe of meridians and parallels.
QImage webGlobe() {  // 300 x 300 twips
  // 300 twips at 15 a pixel is 20 pixels.
  QImage img = canvas(20, 20);
  QPainter p(&img);
  p.setRenderHints(smooth());
  const QPointF c(10, 10);
  const double r = 8.6;
  QRadialGradient sea(c - QPointF(3, 3), r * 1.6);
  sea.setColorAt(0, pal::light);
  sea.setColorAt(1, pal::bright);
  p.setPen(Qt::NoPen);
  p.setBrush(sea);
  p.drawEllipse(c, r, r);
  p.setPen(stroke(pal::white, 1.1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.45, r);                               // two meridians
  segment(p, {c.x(), c.y() - r}, {c.x(), c.y() + r}, pal::white, 1.1);
  segment(p, {c.x() - r, c.y()}, {c.x() + r, c.y()}, pal::white, 1.1);  // the equator
  // The parallels sit at half the radius, and each half-chord sqrt(8.6² - 4.3²), about 7.45, makes
  // the line end on the rim.
  const double y = r * 0.5, half = std::sqrt(r * r - y * y);
  for (double dy : {-y, y}) segment(p, {c.x() - half, c.y() + dy}, {c.x() + half, c.y() + dy}, pal::white, 1.0);
  p.setPen(stroke(pal::ink, 1.3));
  // The rim is stroked last, over the ends of every white line.
  p.drawEllipse(c, r, r);
  return img;
}

QImage slideArrow() {  // points left: the list window slides off that way
  QImage img = canvas(16, 16);
  QPainter p(&img);
  p.setRenderHints(smooth());
  p.setPen(stroke(pal::mid, 2.2));
  p.setBrush(Qt::NoBrush);
  // Two chevrons 5 px apart, forming a double arrow.
  p.drawPolyline(QPolygonF({{8.5, 3}, {3.5, 8}, {8.5, 13}}));
  p.drawPolyline(QPolygonF({{13.5, 3}, {8.5, 8}, {13.5, 13}}));
  return img;
}

// ------------------------------------------------------- overlay pictures

// Pointer over the frozen screen: a cross-hair with a white rim, so that it
// shows on dark and light ground alike. Hotspot (16, 16).
QImage crossCursor() {
  // No antialiasing here, so every pixel is crisp at the hotspot.
  QImage img = canvas(32, 32);
  QPainter p(&img);
  const QColor core(0x0F, 0x27, 0x40), rim = Qt::white;
  const QRect arms[4] = {{16, 1, 1, 11}, {16, 21, 1, 11}, {1, 16, 11, 1}, {21, 16, 11, 1}};
  // The white rim goes down first: each arm grown by one pixel on every side, plus a 3 x 3 block
  // at the centre. The dark core drawn after it leaves one white pixel around every dark one.
  for (const QRect& r : arms) p.fillRect(r.adjusted(-1, -1, 1, 1), rim);
  p.fillRect(QRect(15, 15, 3, 3), rim);
  // The arms stop at 11 and resume at 21, leaving a gap around the target in which only the single
  // centre pixel is dark.
  for (const QRect& r : arms) p.fillRect(r, core);
  p.fillRect(QRect(16, 16, 1, 1), core);
  return img;
}

QImage validateButton() {
  QImage img = canvas(32, 32);
  QPainter p(&img);
  p.setRenderHints(smooth());
  QLinearGradient g(0, 1, 0, 31);
  g.setColorAt(0, pal::bright);
  g.setColorAt(1, pal::ink);
  p.setPen(stroke(pal::deep));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
  p.setPen(Qt::NoPen);
  // Translucent white (alpha 50) over the upper part, as a gloss.
  p.setBrush(QColor(255, 255, 255, 50));
  p.drawRoundedRect(QRectF(3, 3, 26, 12), 5, 5);
  p.setPen(stroke(pal::white, 3.4));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{8.5, 16.5}, {13.5, 21.5}, {23.5, 10.5}}));
  return img;
}

// Key names drawn as strokes, so the picture needs no font.
QPainterPath keyGlyph(char ch) {
  // Each glyph sits in a 6 x 10 unit box with its origin at the top left; '^' reaches from -1 to
  // 7. Any other character returns an empty path, which draws nothing.
  QPainterPath g;
  switch (ch) {
    case 'F':
      g.moveTo(0, 10);
      g.lineTo(0, 0);
      g.lineTo(6, 0);
      g.moveTo(0, 4.8);
      g.lineTo(4.6, 4.8);
      break;
    case '6':
      g.moveTo(5.6, 1.3);
      g.cubicTo(4.6, -0.2, 0.9, -0.5, 0.2, 3.6);
      g.lineTo(0.1, 7.0);
      g.addEllipse(QRectF(0.1, 4.3, 5.8, 5.7));
      break;
    case '7':
      g.moveTo(0, 0);
      g.lineTo(6, 0);
      g.lineTo(2.2, 10);
      break;
    case '8':
      g.addEllipse(QRectF(0.5, 0, 5, 4.6));
      g.addEllipse(QRectF(0, 4.6, 6, 5.4));
      break;
    case '9':
      g.addEllipse(QRectF(0.1, 0, 5.8, 5.7));
      g.moveTo(5.9, 2.9);
      g.lineTo(5.8, 6.6);
      g.cubicTo(5.4, 10.3, 1.3, 10.5, 0.4, 8.7);
      break;
    case '^':  // the Shift key's outlined arrow
      g.moveTo(3, 0);
      g.lineTo(7, 4.6);
      g.lineTo(5, 4.6);
      g.lineTo(5, 10);
      g.lineTo(1, 10);
      g.lineTo(1, 4.6);
      g.lineTo(-1, 4.6);
      g.closeSubpath();
      break;
    default:
      break;
  }
  return g;
}

// A key cap with its name at (x, y), glyphs 20 px high; returns its width.
double keyCap(QPainter& p, double x, double y, const char* name) {
  // The scale of 2 turns the 10-unit glyphs into 20 px. Each glyph advances 16 px (12 px of
  // drawing plus a 4 px gap), and '^' advances 20 px because it is 16 px wide.
  const double scale = 2.0, advance = 16.0, pad = 8.0;
  double textWidth = 0;
  for (const char* s = name; *s; ++s) textWidth += (*s == '^' ? 20.0 : advance);
  // The trailing 4 px gap after the last glyph is removed. Example: "F7" gives 32 - 4 = 28 px of
  // text and a cap 44 wide; "^F7" gives 48 and 64.
  textWidth -= 4.0;
  const double capWidth = textWidth + 2 * pad;
  box(p, {x, y, capWidth, 32}, pal::white, pal::ink, 5, 1.6);
  // A pale strip near the bottom of the cap, just below the glyphs, which end at y + 26.
  p.fillRect(QRectF(x + 2, y + 27, capWidth - 4, 3), pal::pale);
  // '^' starts 2 px further in because its outline reaches one unit (2 px) left of its origin.
  double cx = x + pad + (*name == '^' ? 2.0 : 0.0);
  for (const char* s = name; *s; ++s) {
    QTransform t;
    t.translate(cx, y + 6);
    t.scale(scale, scale);
    p.setPen(stroke(pal::deep, 2.4));
    p.setBrush(Qt::NoBrush);
    // The path is mapped through the transform rather than scaling the painter, so the 2.4 pen
    // width stays in pixels instead of doubling.
    p.drawPath(t.map(keyGlyph(*s)));
    cx += (*s == '^' ? 20.0 : advance);
  }
  return capWidth;
}

// A landscape cut in two at the seam, as the double-height view shows two
// grabs one below the other.
void landscape(QPainter& p, const QRectF& r) {
  // The clip keeps the mountains and sun inside r; restore lifts the clip for the callers' later
  // drawing.
  p.save();
  p.setClipRect(r);
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(0x7F, 0xB2, 0xE0));
  sky.setColorAt(0.55, pal::pale);
  p.fillRect(r, sky);
  disc(p, {r.x() + r.width() * 0.72, r.y() + 40}, 16, QColor(0xFC, 0xEB, 0xB0));
  // Maps fractions of r's width and height to points, so the scene fits any rectangle.
  auto at = [&](double fx, double fy) { return QPointF(r.x() + r.width() * fx, r.y() + r.height() * fy); };
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5B, 0x8D, 0xB8));
  p.drawPolygon(QPolygonF({at(0, 0.62), at(0.22, 0.30), at(0.38, 0.48), at(0.58, 0.22), at(0.82, 0.50),
                           at(1, 0.40), at(1, 0.75), at(0, 0.75)}));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({at(0.22, 0.30), at(0.27, 0.355), at(0.24, 0.35), at(0.205, 0.37), at(0.18, 0.35)}));
  p.drawPolygon(QPolygonF({at(0.58, 0.22), at(0.65, 0.30), at(0.61, 0.29), at(0.57, 0.31), at(0.52, 0.28)}));
  p.setBrush(QColor(0x3E, 0x6E, 0x99));
  p.drawPolygon(QPolygonF({at(0, 0.78), at(0.30, 0.56), at(0.50, 0.70), at(0.72, 0.58), at(1, 0.76),
                           at(1, 0.80), at(0, 0.80)}));
  QLinearGradient lake(at(0, 0.8), at(0, 1));
  lake.setColorAt(0, pal::soft);
  lake.setColorAt(1, pal::mid);
  p.fillRect(QRectF(at(0, 0.8), at(1, 1)), lake);
  // Six short ripple strokes on the lake, staggered over three rows by i % 3.
  for (int i = 0; i < 6; ++i)
    segment(p, at(0.1 + 0.13 * i, 0.85 + 0.025 * (i % 3)), at(0.18 + 0.13 * i, 0.85 + 0.025 * (i % 3)),
            QColor(255, 255, 255, 140), 1.5);
  p.restore();
}

// Help on the double-height keys: F9 and F8 scroll, F7 and F6 trim the seam,
// Shift with F7 or F6 undoes a trim; close box top right.
QImage doubleHeightHelp() {
  const int w = 380, h = 434;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(pal::white);
  QPainter p(&img);
  p.setRenderHints(smooth());
  box(p, {1, 1, w - 2.0, h - 2.0}, QColor(0xF4, 0xF8, 0xFC), pal::mid, 8, 2);

  // Close box.
  box(p, {350, 8, 22, 22}, pal::white, pal::ink, 3, 1.4);
  segment(p, {355.5, 13.5}, {366.5, 24.5}, pal::warm, 2.2);
  segment(p, {366.5, 13.5}, {355.5, 24.5}, pal::warm, 2.2);

  const QRectF photo(22, 64, 228, 306);
  // The seam falls at 64 + 153 = 217, halfway down the photo.
  const double seam = photo.y() + photo.height() / 2;
  landscape(p, photo);
  box(p, photo, QColor(), pal::ink, 0, 1.5);
  // A 4-pixel white gap at the seam parts the two grabs, and the dashed line then runs from x 14
  // to 338, past the photo toward the key column.
  p.fillRect(QRectF(photo.x(), seam - 2, photo.width(), 4), pal::white);
  QPen dash(pal::warm, 2.0);
  dash.setDashPattern({4, 3});
  p.setPen(dash);
  p.drawLine(QPointF(14, seam), QPointF(338, seam));

  // Scrolling: F9 above the picture pointing down, F8 below pointing up.
  const double midX = photo.x() + photo.width() / 2;
  // midX is 136. The F9 cap starts at 88, is 44 wide and ends at 132, and its arrow at x 152 falls
  // from the top edge to just above the photo, which starts at 64.
  keyCap(p, midX - 48, 16, "F9");
  arrow(p, {midX + 16, 14}, {midX + 16, 58}, pal::mid, 4, 13);
  keyCap(p, midX - 48, h - 50.0, "F8");
  // The F8 cap sits at y 384; its arrow climbs from near the bottom edge to 374, just below the
  // photo's end at 370.
  arrow(p, {midX + 16, h - 6.0}, {midX + 16, h - 60.0}, pal::mid, 4, 13);

  // Seam trimming, right of the picture.
  const double col = 262, arrowX = 352;
  // The trimming keys stand in a column from x 262, with arrows at x 352, clear of the widest cap
  // ("^F7", 64 wide, ending at 326). The F7 and F6 arrows point at the seam; the Shift ones point
  // away from it.
  keyCap(p, col, 80, "^F7");
  arrow(p, {arrowX, 120}, {arrowX, 80}, pal::mid, 3, 11);
  keyCap(p, col, 150, "F7");
  arrow(p, {arrowX, 140}, {arrowX, seam - 3}, pal::bright, 4, 13);
  keyCap(p, col, seam + 40, "F6");
  arrow(p, {arrowX, seam + 84}, {arrowX, seam + 3}, pal::bright, 4, 13);
  keyCap(p, col, seam + 110, "^F6");
  arrow(p, {arrowX, seam + 104}, {arrowX, seam + 144}, pal::mid, 3, 11);
  return img;
}

// ---------------------------------------------------------------- sounds

constexpr int kRate = 44100;

// Fixed-seed noise: the same bytes on every build.
struct Noise {
  // A xorshift generator with shifts 13, 17 and 5: a nonzero state never becomes zero, and the
  // fixed start makes every run give the same sequence.
  uint32_t state = 0x9E3779B9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // state / (2^32 - 1) lies in [0, 1], and the scale and shift put the result in [-1, 1].
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// The length is truncated to whole samples: 0.30 s gives 13230, and 0.08 s gives 3528.
std::vector<double> silence(double seconds) { return std::vector<double>(size_t(seconds * kRate), 0.0); }

// One mechanical click at `at` seconds: a bright noise burst, a metallic ring
// and a low thump, each dying away on its own time.
void addClick(std::vector<double>& s, double at, double level, double ringHz, double thumpHz, Noise& noise) {
  // The click is added into s, not written over it, from its start sample to the end of the
  // buffer, so two clicks overlap and sum. The Noise is shared, so each click draws different
  // noise.
  double prev = 0, hp = 0;
  for (size_t i = size_t(at * kRate); i < s.size(); ++i) {
    const double t = double(i) / kRate - at;
    const double n = noise.next();
    // First-order high-pass y = 0.85·(y_prev + x - x_prev), which cuts the low part of the noise.
    hp = 0.85 * (hp + n - prev);  // high-pass: a crisp click, not a hiss
    prev = n;
    // The burst, ring and thump fade with time constants of 4, 12 and 25 ms.
    s[i] += level * (0.9 * hp * std::exp(-t / 0.004) + 0.45 * std::sin(2 * kPi * ringHz * t) * std::exp(-t / 0.012) +
                     0.5 * std::sin(2 * kPi * thumpHz * t) * std::exp(-t / 0.025));
  }
}

void fadeOut(std::vector<double>& s, double seconds) {
  // Linear fade over the last n samples, with n capped at the buffer's length; the final sample is
  // scaled by 0/n. Example: 0.02 s gives 882 samples.
  const size_t n = std::min(s.size(), size_t(seconds * kRate));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= double(i) / n;
}

std::vector<double> shutterSound() {  // ~0.3 s: the shutter opens, then closes
  std::vector<double> s = silence(0.30);
  Noise noise;
  addClick(s, 0.0, 0.75, 1800, 150, noise);
  // The second click starts at sample 4630 (0.105 × 44100, truncated), softer and lower than the
  // first.
  addClick(s, 0.105, 0.60, 1350, 120, noise);
  fadeOut(s, 0.02);
  return s;
}

std::vector<double> tickSound() {  // soft, short: one shot of a series
  std::vector<double> s = silence(0.08);
  Noise noise;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    // A 2400 Hz ping over a 1200 Hz partial, with a noise tick that dies within about 1.5 ms.
    s[i] = 0.30 * std::sin(2 * kPi * 2400 * t) * std::exp(-t / 0.008) +
           0.14 * std::sin(2 * kPi * 1200 * t) * std::exp(-t / 0.014) + 0.08 * noise.next() * std::exp(-t / 0.0015);
  }
  fadeOut(s, 0.01);
  return s;
}

// Low byte first, the little-endian order RIFF needs; put32 uses it as two such halves, low half
// first.
void put16(QByteArray& b, uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
  put16(b, uint16_t(v & 0xFFFF));
  put16(b, uint16_t(v >> 16));
}

// 16-bit mono PCM in a RIFF/WAVE container.
QByteArray wavFile(const std::vector<double>& samples) {
  // Two bytes per 16-bit sample: 13230 samples give 26460 bytes.
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  QByteArray b;
  b.append("RIFF");
  // The RIFF size counts everything after this field: the header is 44 bytes, and 36 + data is the
  // file size less the 8 bytes of "RIFF" and the size itself.
  put32(b, 36 + dataBytes);
  b.append("WAVEfmt ");
  // The fmt chunk is 16 bytes, followed by PCM format, one channel, the sample rate, a byte rate
  // of 88200 (rate × 2), a block alignment of 2 and 16 bits per sample.
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);
  put16(b, 2);
  put16(b, 16);
  b.append("data");
  put32(b, dataBytes);
  // Each sample is clamped to [-1, 1], scaled to ±32767, rounded, then cast through int16_t, so
  // negative values are stored as two's complement.
  for (double v : samples) put16(b, uint16_t(int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
  return b;
}

// ---------------------------------------------------------------- output

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  // A short write counts as failure and skips the commit, so path is left as it was.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// Toolbar bitmaps are 24-bit BMP, which Qt writes for any image without a
// palette.
bool writeBmp(const QString& path, const QImage& img) {
  // Converting to RGB32 drops any alpha, so the BMP is written as plain 24-bit colour.
  return img.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

bool writePng(const QString& path, const QImage& img) { return img.save(path, "PNG"); }

using Writer = std::function<bool(const QString&)>;

// The map is keyed by output file name, so main visits the names in sorted order. A repeated name
// would replace the earlier writer. Nothing is drawn here: each writer draws only when main calls
// it.
std::map<std::string, Writer> allResources() {
  std::map<std::string, Writer> out;
  // png captures out by reference, so it may only be called while allResources runs.
  auto png = [&](const char* name, std::function<QImage()> draw) {
    out[name] = [draw](const QString& path) { return writePng(path, draw()); };
  };
  for (const ToolButton& b : kToolbar) {
    const Glyph g = b.glyph;
    // The glyph is copied into each writer, because b refers to a table entry only during the
    // loop. Twenty buttons give forty BMP files.
    out[std::string(b.normal) + ".bmp"] = [g](const QString& path) { return writeBmp(path, toolbarFace(g, false)); };
    out[std::string(b.hover) + ".bmp"] = [g](const QString& path) { return writeBmp(path, toolbarFace(g, true)); };
  }
  out["toutbleu.bmp"] = [](const QString& path) { return writeBmp(path, fillerTile()); };
  png("velistrom.png", [] { return appIcon(64); });
  png("velistrom_22.png", [] { return appIcon(22); });
  png("camera_shutter.png", shutterPicture);
  out["camera.wav"] = [](const QString& path) { return writeBytes(path, wavFile(shutterSound())); };
  out["Capture.wav"] = [](const QString& path) { return writeBytes(path, wavFile(tickSound())); };
  png("mark_saved.png", savedMark);
  png("mark_mail.png", mailMark);
  png("about_web.png", webGlobe);
  png("slide_arrow.png", slideArrow);
  // Portrait 1500 x 1995 twips and landscape 1995 x 1500, as the start-up form shows them.
  png("flag_fr.png", [] { return DrapeauFrancais(QSize(100, 133)); });
  png("flag_en.png", [] { return DrapeauAnglais(QSize(133, 100)); });
  png("cursor_cross.png", crossCursor);
  png("valid_button.png", validateButton);
  png("dblheight_help.png", doubleHeightHelp);
  png("corner_deco.png", cornerDecoration);
  // The names are language text 258 of each language file.
  for (const char* name : {"nogif_en.gif", "pasdegif.gif"})
    out[name] = [](const QString& path) { return writeGif(path, noGifPicture()); };
  // JPEG at quality 90; the picture is opaque, so losing alpha costs nothing.
  out["MinIndisp.jpg"] = [](const QString& path) { return noPreview().save(path, "JPG", 90); };
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: drawres OUTDIR [NAME...]\n");
    // Exit code 2 is for a usage error; 1 is for a list mismatch, a folder that cannot be made, or
    // any file that fails to write.
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  const std::map<std::string, Writer> resources = allResources();

  if (argc > 2) {
    // As a set, repeated names collapse, so a build listing one name twice still matches when
    // every name is drawn.
    std::set<std::string> expected(argv + 2, argv + argc);
    // Equal sizes alone could hide one extra name and one missing name, so both loops run and
    // report every difference before returning.
    bool same = expected.size() == resources.size();
    for (const auto& [name, writer] : resources)
      if (!expected.count(name)) {
        std::fprintf(stderr, "drawres: %s is drawn but not expected by the build\n", name.c_str());
        same = false;
      }
    for (const std::string& name : expected)
      if (!resources.count(name)) {
        std::fprintf(stderr, "drawres: %s is expected by the build but not drawn\n", name.c_str());
        same = false;
      }
    if (!same) return 1;
  }

  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(outDir)) {
    std::fprintf(stderr, "drawres: %s cannot be created\n", argv[1]);
    return 1;
  }
  int failures = 0;
  // The loop carries on past a failure, so every file that cannot be written is reported, not just
  // the first.
  for (const auto& [name, writer] : resources) {
    const QString path = outDir + "/" + QString::fromStdString(name);
    if (!writer(path)) {
      std::fprintf(stderr, "drawres: %s cannot be written\n", qPrintable(path));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
