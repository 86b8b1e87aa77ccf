// helpshots OUTDIR LANGFILE...: draws the pictures of the interactive help
// window (three pages and five menus per language, named by the language's
// help texts) and of the three picture help windows, as JPEG files in OUTDIR.
// Each picture is a rendering of real widgets laid out so that every part the
// help explains falls inside its hover zone (velistrom/help/AideZones.cpp);
// OUTDIR/helpshots.txt lists each part's rectangle and each caption's room
// (see Shots::Save), so a test can check the two against each other and each
// caption whole in its room. Run offscreen by the build
// after the toolbar pictures and the language files exist.
#include "common/LangFile.h"
#include "velistrom/core/Params.h"
#include "velistrom/help/AideZones.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const char* const kToolbar[20] = {"camera.bmp",  "camerag.bmp", "toutecran.bmp", "camerafen.bmp", "undox.bmp",
                                  "moverbox.bmp", "moverboxtim.bmp", "copy.bmp", "deletex.bmp", "waste.bmp",
                                  "savex.bmp",   "saveallx.bmp", "printerx.bmp", "paintx.bmp", "multiselx.bmp",
                                  "agrandir.bmp", "filmx.bmp",  "wrench.bmp",    "report.bmp",  "closex.bmp"};

// One face for every text of the pictures, narrow enough for the zones'
// widths; one size for a page, so no text looks smaller than its neighbours.
const char kFace[] = "Carlito";
QFont PageFont(int pixels) {
  QFont f(QString::fromLatin1(kFace));
  f.setPixelSize(pixels);
  return f;
}

// A zone's box shrunk by one pixel on each side: the zone's edges are excluded.
QRect Inside(const help::Zone& z) { return QRect(z.left + 1, z.top + 1, z.right - z.left - 1, z.bottom - z.top - 1); }

QString Clean(QString s) { return s.remove(u'&'); }

// The room a caption is drawn in, in the widget's pixels: a check box's
// contents beside its tick box, a label's contents inside its frame.
QRect TextRoom(const QWidget* w) {
  if (const auto* b = qobject_cast<const QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, b);
  }
  if (const auto* l = qobject_cast<const QLabel*>(w)) {
    const int m = l->margin();
    return l->contentsRect().adjusted(m, m, -m, -m);
  }
  return w->rect();
}

// What the part covers: a check box's tick box and text, any other widget whole.
QRect Covered(const QWidget* w) {
  if (const auto* b = qobject_cast<const QCheckBox*>(w)) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const QRect box = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, b);
    return b->text().isEmpty() ? box : box | TextRoom(w);
  }
  return w->rect();
}

QString Texte(const QWidget* w) {
  if (const auto* b = qobject_cast<const QCheckBox*>(w)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return {};
}

// A label drawn as a button of the window.
QLabel* Bouton(const QString& text, QWidget* parent) {
  auto* b = new QLabel(text, parent);
  b->setFrameStyle(QFrame::Panel | QFrame::Raised);
  b->setLineWidth(1);
  b->setAlignment(Qt::AlignCenter);
  return b;
}

// A label drawn as a text box of the window.
QLabel* Champ(const QString& text, QWidget* parent) {
  auto* c = new QLabel(text, parent);
  c->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  c->setLineWidth(1);
  c->setIndent(2);
  c->setAutoFillBackground(true);
  QPalette p = c->palette();
  p.setColor(QPalette::Window, Qt::white);
  c->setPalette(p);
  return c;
}

// The width a text takes in the widget's font, its glyphs' overhang included.
int Largeur(const QWidget* w, const QString& text) {
  return QFontMetrics(w->font()).size(Qt::TextSingleLine, text).width();
}

struct Shots {
  QString out;
  QString bin;
  QTextStream* list;

  // Renders the page and records where its parts went ("picture zone x y w h")
  // and, for each caption, its font, whether it wraps and the room it is drawn
  // in ("text picture zone face pixels wraps x y w h caption"), in the page's
  // pixels. Page 0's menu titles are zones 100 to 104, its two other menu
  // titles 200 and 201.
  bool Save(QWidget& page, const QString& name, const std::vector<std::pair<int, QWidget*>>& parts) {
    page.ensurePolished();
    const QImage img = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const auto& [zone, w] : parts) {
      const QPoint at = w->mapTo(&page, QPoint(0, 0));
      const QRect r = Covered(w).translated(at);
      *list << name << ' ' << zone << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << '\n';
      const QString text = Texte(w);
      if (text.isEmpty()) continue;
      const QRect t = TextRoom(w).translated(at);
      const auto* l = qobject_cast<const QLabel*>(w);
      const bool wraps = l && l->wordWrap();
      *list << "text " << name << ' ' << zone << ' ' << kFace << ' ' << w->font().pixelSize() << ' '
            << int(wraps) << ' ' << t.x() << ' ' << t.y() << ' ' << t.width() << ' ' << t.height() << ' '
            << text << '\n';
    }
    if (!img.save(QDir(out).filePath(name + ".jpg"), "JPEG", 92)) {
      std::fprintf(stderr, "helpshots: cannot write %s\n", qPrintable(name));
      return false;
    }
    return true;
  }

  QIcon Face(int button) const { return QIcon(QPixmap(QDir(bin).filePath(kToolbar[button]))); }
  QPixmap Picture(const char* file) const { return QPixmap(QDir(bin).filePath(QString::fromLatin1(file))); }

  // The main window: title, menu bar, toolbar, a capture shown.
  bool Page0(const lang::LangTexts& t, const QString& name) {
    QWidget page;
    page.setFixedSize(help::TaillePage(0));
    page.setFont(PageFont(11));
    page.setAutoFillBackground(true);
    auto* title = new QLabel(QStringLiteral("  Velistrom"), &page);
    title->setGeometry(0, 0, page.width(), 20);
    title->setStyleSheet("background:#1F4E79;color:white;font-weight:bold");
    std::vector<std::pair<int, QWidget*>> parts;
    // Each title centred in its range (bounds included); the zoom menu, which
    // comes before the mail menu, shares the mail menu's range, and the
    // reduce entry follows the help menu.
    auto titre = [&](const QString& text, int from, int to) {
      auto* l = new QLabel(text, &page);
      const int w = Largeur(l, text);
      l->setGeometry(from + (to - from + 1 - w) / 2, 24, w, 22);
      return l;
    };
    const int menus[help::kMenus] = {2, 7, 14, 34, 17};
    const auto& m = help::MenusPage0();
    for (int k = 0; k < help::kMenus; ++k) {
      const QString text = Clean(t.txtLng[menus[k]]);
      int from = m[k].from;
      if (k == 3) {
        QLabel* zoom = titre(QStringLiteral("Zoom +/-"), from, from + Largeur(&page, "Zoom +/-") + 5);
        parts.push_back({200, zoom});
        from = zoom->geometry().right() + 1;
      }
      parts.push_back({100 + k, titre(text, from, m[k].to)});
    }
    const QString reduire = Clean(t.txtLng[196]);
    parts.push_back({201, titre(reduire, m[4].to + 10, m[4].to + 15 + Largeur(&page, reduire))});
    const auto& zones = help::ZonesPage(0);
    for (int i = 0; i < int(zones.size()); ++i) {
      auto* b = new QToolButton(&page);
      b->setIcon(Face(i));
      const QRect r = Inside(zones[i]);
      b->setGeometry(r);
      b->setIconSize(QSize(std::min(24, r.width() - 4), std::min(24, r.height() - 4)));
      b->setAutoRaise(true);
      parts.push_back({i, b});
    }
    auto* area = new QLabel(&page);
    area->setGeometry(4, 82, 552, page.height() - 86);
    QImage capture(area->size(), QImage::Format_RGB32);
    {
      QPainter p(&capture);
      QLinearGradient g(0, 0, capture.width(), capture.height());
      g.setColorAt(0, QColor(0xDE, 0xEB, 0xF7));
      g.setColorAt(1, QColor(0x9D, 0xC3, 0xE6));
      p.fillRect(capture.rect(), g);
      p.setPen(QPen(QColor(0x2E, 0x75, 0xB6), 2, Qt::DashLine));
      p.drawRect(60, 40, 300, 150);
    }
    area->setPixmap(QPixmap::fromImage(capture));
    area->setFrameShape(QFrame::StyledPanel);
    return Save(page, name, parts);
  }

  // A drop-down menu of page 0: its entries, 17 pixels apart.
  bool Menu(const lang::LangTexts& t, int k, const QString& name) {
    static const std::vector<std::vector<int>> entries = {
        {3, 4, 5, 6}, {8, 9, 10, 11, 12, 13, 32}, {15, 16, 256, 184, 185, 186, 214}, {35, 36, 37, 38},
        {18, 204, -1, 22, 23}};
    QWidget page;
    page.setFixedSize(help::TailleMenu(k));
    page.setFont(PageFont(11));
    page.setStyleSheet("background:white");
    auto* frame = new QFrame(&page);
    frame->setGeometry(page.rect());
    frame->setFrameShape(QFrame::Box);
    std::vector<std::pair<int, QWidget*>> parts;
    for (int j = 0; j < int(entries[k].size()); ++j) {
      const int e = entries[k][j];
      auto* l = new QLabel(Clean(e < 0 ? t.txtLng[187] + t.txtLng[201] : t.txtLng[e]), &page);
      l->setGeometry(6, j * help::kRowHeight + 1, page.width() - 12, help::kRowHeight - 2);
      parts.push_back({j, l});
    }
    return Save(page, name, parts);
  }

  // The thumbnail window: a column of thumbnails with their tick boxes, sizes
  // and marks.
  bool Page1(const QString& name) {
    QWidget page;
    page.setFixedSize(help::TaillePage(1));
    page.setFont(PageFont(9));
    page.setAutoFillBackground(true);
    page.setStyleSheet("QCheckBox::indicator { width: 8px; height: 8px; }");
    const auto& z = help::ZonesPage(1);
    std::vector<std::pair<int, QWidget*>> parts;
    auto place = [&](int zone, QWidget* w) {
      w->setGeometry(Inside(z[zone]));
      parts.push_back({zone, w});
    };
    auto* column = new QFrame(&page);
    column->setFrameShape(QFrame::StyledPanel);
    column->setStyleSheet("background:#DEEBF7");
    place(0, column);
    // One thumbnail a row, level with its tick box.
    const int tops[7] = {52, 152, 202, 258, 322, 382, 482};
    for (int i = 0; i < 7; ++i) {
      QImage thumb(54, 40, QImage::Format_RGB32);
      thumb.fill(QColor::fromHsv(i * 50, 90, 235));
      QPainter p(&thumb);
      p.fillRect(4, 4, 30, 14, QColor::fromHsv((i * 50 + 180) % 360, 160, 150));
      p.fillRect(8, 24, 40, 10, QColor::fromHsv((i * 50 + 90) % 360, 120, 200));
      p.setPen(Qt::darkGray);
      p.drawRect(thumb.rect().adjusted(0, 0, -1, -1));
      p.end();
      auto* l = new QLabel(column);
      l->setPixmap(QPixmap::fromImage(thumb));
      l->setGeometry(3, tops[i] - z[0].top, thumb.width(), thumb.height());
    }
    auto* bar = new QScrollBar(Qt::Vertical, &page);
    const QRect b = Inside(z[1]);
    bar->setGeometry(b.x(), b.y(), b.width(), b.height() - 14);
    parts.push_back({1, bar});
    auto* count = new QLabel(QStringLiteral("8"), &page);
    count->setAlignment(Qt::AlignCenter);
    count->setGeometry(b.x(), b.bottom() - 12, b.width(), 13);
    parts.push_back({1, count});
    for (int i = 2; i <= 8; ++i) place(i, new QCheckBox(&page));
    const char* sizes[8] = {"420 x 260", "1920 x 1080", "640 x 480", "300 x 200",
                            "800 x 600", "1024 x 768",  "256 x 256", "512 x 384"};
    for (int i = 9; i <= 16; ++i) {
      auto* l = new QLabel(QString::fromLatin1(sizes[i - 9]), &page);
      l->setFont(PageFont(7));  // the rows are 9 pixels high
      l->setAlignment(Qt::AlignCenter);
      place(i, l);
    }
    for (int i = 17; i <= 21; ++i) {
      auto* l = new QLabel(&page);
      l->setPixmap(Picture(i < 20 ? "mark_saved.png" : "mark_mail.png"));
      l->setScaledContents(true);
      place(i, l);
    }
    return Save(page, name, parts);
  }

  // The options dialog: save folder, prefix, switches, selection, editor,
  // quality, the five hotkeys with their commands' faces, the periodic
  // interval, OK and Cancel.
  bool Page2(const lang::LangTexts& t, const QString& name) {
    QWidget page;
    page.setFixedSize(help::TaillePage(2));
    page.setFont(PageFont(9));
    page.setAutoFillBackground(true);
    // Tick boxes as small as the rows of the window's switches.
    page.setStyleSheet("QCheckBox::indicator { width: 9px; height: 9px; }");
    auto* title = new QLabel(QStringLiteral("  ") + Clean(t.txtLng[89]), &page);
    title->setGeometry(0, 0, page.width(), 20);
    title->setStyleSheet("background:#1F4E79;color:white;font-weight:bold");
    const auto& z = help::ZonesPage(2);
    std::vector<std::pair<int, QWidget*>> parts;
    auto put = [&](int zone, QWidget* w, QRect r) {
      w->setGeometry(r);
      parts.push_back({zone, w});
    };
    auto place = [&](int zone, QWidget* w) { put(zone, w, Inside(z[zone])); };
    // A label at the left of a zone's box, then a field or button after it.
    auto row = [&](int zone, const QString& label, const QString& field, const QString& button) {
      const QRect r = Inside(z[zone]);
      auto* l = new QLabel(label, &page);
      const int lw = Largeur(l, label) + 1;
      put(zone, l, QRect(r.x(), r.y(), lw, r.height()));
      int right = r.right();
      if (!button.isEmpty()) {
        auto* b = Bouton(button, &page);
        const int bw = Largeur(b, button) + 16;
        put(zone, b, QRect(right - bw + 1, r.y(), bw, r.height()));
        right -= bw + 6;
      }
      if (!field.isEmpty()) {
        auto* c = Champ(field, &page);
        const int left = r.x() + lw + 6;
        put(zone, c, QRect(left, r.y(), std::min(right + 1 - left, Largeur(c, field) + 40), r.height()));
      }
    };
    row(0, Clean(t.txtLng[69]), QStringLiteral("/home/user/Captures"), Clean(t.txtLng[70]));
    row(1, Clean(t.txtLng[71]), QStringLiteral("Capt"), QString());
    const int checks[6] = {75, 76, 77, 78, 79, 80};
    for (int i = 0; i < 6; ++i) place(2 + i, new QCheckBox(Clean(t.txtLng[checks[i]]), &page));
    {
      const QRect r = Inside(z[8]);
      const int h = r.height() / 2;
      put(8, new QCheckBox(Clean(t.txtLng[267]), &page), QRect(r.x(), r.y(), r.width(), h));
      put(8, new QCheckBox(Clean(t.txtLng[269]), &page), QRect(r.x(), r.y() + h, r.width(), r.height() - h));
    }
    {
      const QRect r = Inside(z[9]);
      const int h = 18;
      auto* l = new QLabel(Clean(t.txtLng[90]), &page);
      put(9, l, QRect(r.x(), r.y(), Largeur(l, l->text()) + 1, h));
      auto* b = Bouton(Clean(t.txtLng[70]), &page);
      const int bw = Largeur(b, b->text()) + 16;
      put(9, b, QRect(r.right() - bw + 1, r.bottom() - h + 1, bw, h));
      put(9, Champ(QStringLiteral("/usr/bin/gimp"), &page),
          QRect(r.x(), r.bottom() - h + 1, r.width() - bw - 6, h));
    }
    {
      const QRect r = Inside(z[10]);
      auto* l = new QLabel(Clean(t.txtLng[82]), &page);
      put(10, l, QRect(r.x(), r.y(), r.width(), 14));
      auto* quality = new QSlider(Qt::Horizontal, &page);
      quality->setRange(1, 9);
      quality->setValue(7);
      put(10, quality, QRect(r.x(), r.y() + 18, r.width(), 20));
      auto* range = new QLabel(Clean(t.txtLng[83]), &page);
      range->setWordWrap(true);
      put(10, range, QRect(r.x(), r.y() + 40, r.width(), r.height() - 40));
    }
    {
      // The five hotkeys, each beside the face of the command it starts.
      const QRect r = Inside(z[11]);
      auto* l = new QLabel(Clean(t.txtLng[72]), &page);
      put(11, l, QRect(r.x(), r.y(), r.width(), 14));
      const EnregParams defauts = EnregParams::creation();
      const EnregParams::Champ touches[5] = {EnregParams::Touche1, EnregParams::Touche2, EnregParams::Touche3,
                                             EnregParams::Touche4, EnregParams::Touche5};
      const int faces[5] = {0, 12, 1, 2, 19};  // region, print, double height, whole screen, quit
      for (int i = 0; i < 5; ++i) {
        const int y = r.y() + 15 + i * 12;
        auto* icon = new QLabel(&page);
        icon->setPixmap(Face(faces[i]).pixmap(11, 11));
        put(11, icon, QRect(r.x() + 4, y, 11, 11));
        put(11, new QLabel("Ctrl + " + defauts.get(touches[i]).trimmed(), &page),
            QRect(r.x() + 20, y - 1, 60, 12));
      }
    }
    {
      const QRect r = Inside(z[12]);
      // The label, a size smaller, wraps over two lines: no room is left for
      // the value.
      auto* l = new QLabel(Clean(t.txtLng[81]), &page);
      l->setFont(PageFont(8));
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      put(12, l, r);
    }
    {
      const QRect r = Inside(z[13]);
      const int w = (r.width() - 4) / 2;
      put(13, Bouton(QStringLiteral("OK"), &page), QRect(r.x(), r.y() + 8, w, 24));
      put(13, Bouton(Clean(t.txtLng[88]), &page), QRect(r.right() + 1 - w, r.y() + 8, w, 24));
    }
    return Save(page, name, parts);
  }

  // The three picture help windows: one toolbar face large, with its neighbours.
  bool Picture(const QString& name, int first) {
    QWidget page;
    page.setFixedSize(320, 200);
    page.setAutoFillBackground(true);
    for (int i = 0; i < 4; ++i) {
      auto* b = new QToolButton(&page);
      b->setIcon(Face(first + i));
      b->setIconSize(QSize(48, 48));
      b->setGeometry(20 + i * 72, 70, 60, 60);
    }
    return Save(page, name, {});
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: helpshots OUTDIR LANGFILE...\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QFile listFile(QDir(out).filePath("helpshots.txt"));
  if (!listFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  QTextStream list(&listFile);
  Shots shots{out, out, &list};
  bool ok = shots.Picture("aide_fn", 0) && shots.Picture("aide_fv", 8) && shots.Picture("aide_opt", 14);
  for (int a = 2; a < argc; ++a) {
    QFile f(QString::fromLocal8Bit(argv[a]));
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "helpshots: cannot read %s\n", argv[a]);
      return 1;
    }
    const lang::LangRead read = lang::readLangFile(f.readAll());
    if (!read.ok()) {
      std::fprintf(stderr, "helpshots: %s: %s\n", argv[a], qPrintable(lang::describe(*read.failure)));
      return 1;
    }
    const lang::LangTexts& t = read.texts;
    ok = ok && shots.Page0(t, t.txtAide[67]) && shots.Page1(t.txtAide[68]) && shots.Page2(t, t.txtAide[69]);
    for (int k = 0; k < help::kMenus; ++k) ok = ok && shots.Menu(t, k, t.txtAide[46 + k]);
  }
  return ok ? 0 : 1;
}
