// The help pictures drawn at build time against the zone tables: every part
// the help explains lies inside its zone, every menu entry on its row, and
// each picture has the size the window lays out for.
#include "common/LangFile.h"
#include "velistrom/core/Params.h"
#include "velistrom/help/AideZones.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr int kTw = 15;

struct Part {
  int zone;
  QRect rect;
};

// A caption as drawn: its font, whether it wraps, its room in the picture.
struct Caption {
  int zone;
  QFont font;
  bool wraps;
  QRect room;
  QString text;
};

// helpshots.txt: the parts and the captions of each picture.
struct List {
  std::map<QString, std::vector<Part>> parts;
  std::map<QString, std::vector<Caption>> captions;
};

List ReadList() {
  List list;
  QFile f(QDir(testenv::binDir()).filePath("helpshots.txt"));
  if (!f.open(QIODevice::ReadOnly)) return list;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList w = in.readLine().split(' ');
    if (w.size() >= 11 && w[0] == "text") {
      QFont font(w[3]);
      font.setPixelSize(w[4].toInt());
      list.captions[w[1]].push_back({w[2].toInt(), font, w[5] == "1",
                                     QRect(w[6].toInt(), w[7].toInt(), w[8].toInt(), w[9].toInt()),
                                     w.mid(10).join(' ')});
    } else if (w.size() == 6) {
      list.parts[w[0]].push_back(
          {w[1].toInt(), QRect(w[2].toInt(), w[3].toInt(), w[4].toInt(), w[5].toInt())});
    }
  }
  return list;
}

std::vector<lang::LangTexts> Languages() {
  std::vector<lang::LangTexts> out;
  for (const char* code : {"ConstPRJF", "ConstPRJA"}) {
    QFile f(lang::langFilePath(testenv::binDir(), code));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const lang::LangRead r = lang::readLangFile(f.readAll());
    if (r.ok()) out.push_back(r.texts);
  }
  return out;
}

QSize SizeOf(const QString& name) { return QImage(QDir(testenv::binDir()).filePath(name + ".jpg")).size(); }

TEST(HelpShots, ExplainedPartsLieInsideTheirZones) {
  const auto parts = ReadList().parts;
  const auto languages = Languages();
  ASSERT_FALSE(parts.empty()) << "helpshots.txt missing from " << testenv::binDir().toStdString();
  ASSERT_EQ(languages.size(), 2u);
  for (const lang::LangTexts& t : languages) {
    for (int page = 0; page < help::kPages; ++page) {
      const QString name = t.txtAide[67 + page];
      EXPECT_EQ(SizeOf(name), help::TaillePage(page)) << name.toStdString();
      ASSERT_TRUE(parts.count(name)) << name.toStdString();
      std::set<int> zonesSeen;
      for (const Part& p : parts.at(name)) {
        const QRect& r = p.rect;
        if (p.zone >= 200) continue;  // the menu titles nobody explains: see the captions' test
        if (p.zone >= 100) {  // a menu title of the main window's page
          const help::MenuTitre& m = help::MenusPage0()[p.zone - 100];
          EXPECT_GE(r.left(), m.from) << name.toStdString() << " menu " << p.zone - 100;
          EXPECT_LE(r.right(), m.to) << name.toStdString() << " menu " << p.zone - 100;
          EXPECT_GT(r.top(), help::kBarreHaut);
          EXPECT_LT(r.bottom(), help::kBarreBas);
          EXPECT_EQ(help::MenuSous(r.center().x()), p.zone - 100);
          continue;
        }
        zonesSeen.insert(p.zone);
        const help::Zone& z = help::ZonesPage(page)[p.zone];
        // Pixels left + 1 to right - 1: the zone's edges are excluded.
        EXPECT_TRUE(r.left() > z.left && r.right() < z.right && r.top() > z.top && r.bottom() < z.bottom)
            << name.toStdString() << " zone " << p.zone;
        // Every pixel of the part hits its own zone, corners included.
        for (QPoint c : {r.topLeft(), r.bottomRight(), r.center()})
          EXPECT_EQ(help::ZoneTouchee(page, (c.x() + 0.5) * kTw, (c.y() + 0.5) * kTw, kTw, kTw), p.zone)
              << name.toStdString() << " zone " << p.zone;
      }
      EXPECT_EQ(zonesSeen.size(), help::ZonesPage(page).size()) << name.toStdString();
    }
    for (int k = 0; k < help::kMenus; ++k) {
      const QString name = t.txtAide[46 + k];
      EXPECT_EQ(SizeOf(name), help::TailleMenu(k)) << name.toStdString();
      ASSERT_TRUE(parts.count(name)) << name.toStdString();
      for (const Part& p : parts.at(name)) {
        EXPECT_EQ(help::LigneMenu(p.rect.top() * kTw, kTw), p.zone) << name.toStdString();
        EXPECT_EQ(help::LigneMenu((p.rect.bottom() + 0.5) * kTw, kTw), p.zone) << name.toStdString();
      }
    }
  }
  for (const char* picture : {"aide_fn", "aide_fv", "aide_opt"}) EXPECT_FALSE(SizeOf(picture).isEmpty()) << picture;
}

QString Clean(QString s) { return s.remove(u'&'); }

// The texts of the zones, as the help texts explain them.
struct ZoneTexts {
  int page, zone;
  std::vector<int> entries;  // gTxtLng entries shown in the zone
};
const ZoneTexts kZoneTexts[] = {
    {0, 100, {2}},    {0, 101, {7}},     {0, 102, {14}}, {0, 103, {34}}, {0, 104, {17}},
    {0, 201, {196}},  {2, 0, {69, 70}},  {2, 1, {71}},   {2, 2, {75}},   {2, 3, {76}},
    {2, 4, {77}},     {2, 5, {78}},      {2, 6, {79}},   {2, 7, {80}},   {2, 8, {267, 269}},
    {2, 9, {90, 70}}, {2, 10, {82, 83}}, {2, 11, {72}},  {2, 12, {81}},  {2, 13, {88}},
};
// The entries of the five menus, top down (-1: the tutorials, two texts).
const std::vector<int> kMenuEntries[help::kMenus] = {{3, 4, 5, 6},
                                                     {8, 9, 10, 11, 12, 13, 32},
                                                     {15, 16, 256, 184, 185, 186, 214},
                                                     {35, 36, 37, 38},
                                                     {18, 204, -1, 22, 23}};

// Every caption of every picture whole in its room, the room inside its zone
// (a menu title in its range, a menu entry on its row), the zone showing the
// texts its help explains, and the options' hotkeys the defaults.
TEST(HelpShots, EveryCaptionIsWholeInsideItsZone) {
  const auto captions = ReadList().captions;
  const auto languages = Languages();
  ASSERT_FALSE(captions.empty()) << "no captions in helpshots.txt";
  ASSERT_EQ(languages.size(), 2u);
  for (const lang::LangTexts& t : languages) {
    auto whole = [](const QString& picture, const Caption& c) {
      const QFontMetrics fm(c.font);
      const QSize need =
          c.wraps ? fm.boundingRect(QRect(0, 0, c.room.width(), 1 << 20), Qt::TextWordWrap, c.text).size()
                  : fm.size(Qt::TextSingleLine, c.text);
      EXPECT_TRUE(need.width() <= c.room.width() && need.height() <= c.room.height())
          << picture.toStdString() << " zone " << c.zone << ": \"" << c.text.toStdString() << "\" needs "
          << need.width() << "x" << need.height() << ", has " << c.room.width() << "x" << c.room.height();
    };
    auto texts = [&](const QString& picture, int zone) {
      std::vector<QString> out;
      for (const Caption& c : captions.count(picture) ? captions.at(picture) : std::vector<Caption>())
        if (c.zone == zone) out.push_back(c.text);
      return out;
    };
    for (int page = 0; page < help::kPages; ++page) {
      const QString name = t.txtAide[67 + page];
      std::vector<QRect> titles;
      for (const Caption& c : captions.count(name) ? captions.at(name) : std::vector<Caption>()) {
        whole(name, c);
        const QRect& r = c.room;
        if (c.zone >= 100) {
          EXPECT_TRUE(r.top() > help::kBarreHaut && r.bottom() < help::kBarreBas) << c.text.toStdString();
          if (c.zone < 200) {
            const help::MenuTitre& m = help::MenusPage0()[c.zone - 100];
            EXPECT_TRUE(r.left() >= m.from && r.right() <= m.to)
                << name.toStdString() << " " << c.text.toStdString();
            titles.push_back(r);
          }
          continue;
        }
        const help::Zone& z = help::ZonesPage(page)[c.zone];
        EXPECT_TRUE(r.left() > z.left && r.right() < z.right && r.top() > z.top && r.bottom() < z.bottom)
            << name.toStdString() << " zone " << c.zone << " \"" << c.text.toStdString() << "\"";
      }
      // The menus nobody explains keep off the five titles.
      for (const Caption& c : captions.count(name) ? captions.at(name) : std::vector<Caption>()) {
        if (c.zone < 200) continue;
        for (const QRect& title : titles) EXPECT_FALSE(c.room.intersects(title)) << c.text.toStdString();
      }
    }
    for (const ZoneTexts& z : kZoneTexts) {
      const std::vector<QString> shown = texts(t.txtAide[67 + z.page], z.zone);
      for (int e : z.entries)
        EXPECT_NE(std::find(shown.begin(), shown.end(), Clean(t.txtLng[e])), shown.end())
            << "page " << z.page << " zone " << z.zone << " lacks \"" << t.txtLng[e].toStdString() << "\"";
    }
    EXPECT_EQ(texts(t.txtAide[67], 200), std::vector<QString>{"Zoom +/-"});
    // The hotkeys in the order of the options' boxes, as a new install sets them.
    const EnregParams defauts = EnregParams::creation();
    std::vector<QString> keys;
    for (const EnregParams::Champ& c : {EnregParams::Touche1, EnregParams::Touche2, EnregParams::Touche3,
                                        EnregParams::Touche4, EnregParams::Touche5})
      keys.push_back("Ctrl + " + defauts.get(c).trimmed());
    std::vector<QString> hotkeys;
    for (const QString& s : texts(t.txtAide[69], 11))
      if (s.startsWith("Ctrl + ")) hotkeys.push_back(s);
    EXPECT_EQ(hotkeys, keys);
    for (int k = 0; k < help::kMenus; ++k) {
      const QString name = t.txtAide[46 + k];
      std::vector<QString> rows(kMenuEntries[k].size());
      for (const Caption& c : captions.count(name) ? captions.at(name) : std::vector<Caption>()) {
        whole(name, c);
        EXPECT_EQ(help::LigneMenu(c.room.top() * kTw, kTw), c.zone) << name.toStdString();
        EXPECT_EQ(help::LigneMenu((c.room.bottom() + 0.5) * kTw, kTw), c.zone) << name.toStdString();
        EXPECT_LE(c.room.right(), help::TailleMenu(k).width() - 1) << name.toStdString();
        if (c.zone < int(rows.size())) rows[c.zone] = c.text;
      }
      for (int j = 0; j < int(rows.size()); ++j) {
        const int e = kMenuEntries[k][j];
        EXPECT_EQ(rows[j], Clean(e < 0 ? t.txtLng[187] + t.txtLng[201] : t.txtLng[e]))
            << name.toStdString() << " row " << j;
      }
    }
  }
}

// The thumbnail page shows thumbnails in its column, not a plain strip.
TEST(HelpShots, TheThumbnailColumnShowsThumbnails) {
  for (const lang::LangTexts& t : Languages()) {
    const QImage page(QDir(testenv::binDir()).filePath(t.txtAide[68] + ".jpg"));
    ASSERT_FALSE(page.isNull()) << t.txtAide[68].toStdString();
    const help::Zone& z = help::ZonesPage(1)[0];
    std::set<QRgb> colours;  // 32 levels a channel: JPEG noise on a plain strip stays in one or two
    for (int y = z.top + 1; y < z.bottom; ++y)
      for (int x = z.left + 1; x < z.right; ++x) colours.insert(page.pixel(x, y) & 0xF8F8F8);
    EXPECT_GE(colours.size(), 20u) << t.txtAide[68].toStdString();
  }
}

}  // namespace
