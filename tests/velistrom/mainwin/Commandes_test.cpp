/*
 * Checks the main window's decision helpers against fixed tables: reading the hotkey from a
 * keyboard snapshot, mapping that key to a command through the five configured letters, firing
 * once per press across polls, the toolbar borders after a prologue, and where the pointer lands
 * in a grab. The key tests build a platform::KeyboardState through fakeKeycode, wrap it in a
 * KeySnapshot and hand it to LectureClavier. The pointer tests pass Prendre a core::Bureau whose
 * callbacks FakeDesktop supplies and records. No X server is needed, since every keycode and every
 * grab comes from these fakes.
 */
#include "velistrom/core/Bureau.h"
#include "velistrom/mainwin/Commandes.h"

#include "platform/Keys.h"
#include "platform/Pointer.h"

#include <QColor>
#include <gtest/gtest.h>

#include <map>
#include <vector>

// Keysyms only (macros), after every other header.
#include <X11/keysym.h>

namespace {

using mainwin::Touches;

// A pc105-like keyboard: one keycode per physical key; a keypad key carries its
// digit and its navigation keysym, as on a real keymap.
int fakeKeycode(unsigned long keysym) {
  // Built once, on the first call. Keycodes only need to be distinct per physical key. A keypad
  // key's two keysyms share one code, so only NumLock can tell them apart in a snapshot.
  static const std::map<unsigned long, int> table = [] {
    std::map<unsigned long, int> t;
    t[XK_Control_L] = 37;
    t[XK_Control_R] = 105;
    for (int i = 0; i < 26; ++i) t[XK_a + i] = 150 + i;  // any free codes
    // Row digits 1 to 9 take codes 10 to 18 and 0 takes 19, so XK_0 + d and its code rise
    // together.
    for (int d = 1; d <= 9; ++d) t[XK_0 + d] = 9 + d;     // 10..18
    t[XK_0] = 19;
    // kp[d] is the keycode of keypad digit d, and nav[d] is the keysym that key gives without
    // NumLock. For example, d = 5 puts both XK_KP_5 and XK_KP_Begin on code 84.
    const int kp[10] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
    const unsigned long nav[10] = {XK_KP_Insert, XK_KP_End,  XK_KP_Down, XK_KP_Next,  XK_KP_Left,
                                   XK_KP_Begin,  XK_KP_Right, XK_KP_Home, XK_KP_Up,   XK_KP_Prior};
    for (int d = 0; d <= 9; ++d) {
      t[XK_KP_0 + d] = kp[d];
      t[nav[d]] = kp[d];
    }
    return t;
  }();
  auto it = table.find(keysym);
  // Unlisted keysyms give 0; every keysym these tests use is listed.
  return it == table.end() ? 0 : it->second;
}

// The keymap alone, as where raw key events are not seen.
QString keyRead(const std::vector<unsigned long>& held, bool numLock) {
  // Only the held keys and NumLock are set, with no press bits or Ctrl chord sets, so the read has
  // nothing but the keymap to go on.
  platform::KeyboardState state;
  state.numLock = numLock;
  for (unsigned long k : held) state.setKeycode(fakeKeycode(k), true);
  return mainwin::LectureClavier(platform::KeySnapshot(state, fakeKeycode)).touche;
}

// Letters for the five hotkey slots; CommandOfKey shows slots 1 to 5 giving commands 0, 12, 1, 2
// and 19.
const Touches kDefaut = {"Z", "M", "E", "F", "Y"};

}  // namespace

// Where raw key events are not seen: the keys down at the poll.
TEST(HotkeyDecoding, KeyReadFromTheKeymapAlone) {
  struct Case {
    const char* what;
    std::vector<unsigned long> held;
    bool numLock;
    const char* expected;
  };
  // Together the rows require Ctrl for a letter or row digit, and NumLock but not Ctrl for a
  // keypad digit. 0 is rejected in both rows. With several candidates a digit beats letters, the
  // higher keypad digit wins (5 over 2), and F beats A and C.
  const Case cases[] = {
      {"Ctrl+F", {XK_Control_L, XK_f}, false, "F"},
      {"right Ctrl+Z", {XK_Control_R, XK_z}, false, "Z"},
      {"F without Ctrl", {XK_f}, false, ""},
      {"Ctrl alone", {XK_Control_L}, false, ""},
      {"Ctrl+1", {XK_Control_L, XK_1}, false, "1"},
      {"Ctrl+9", {XK_Control_L, XK_9}, true, "9"},
      {"Ctrl+0 is no hotkey", {XK_Control_L, XK_0}, false, ""},
      {"1 without Ctrl", {XK_1}, false, ""},
      {"keypad 1 with NumLock, no Ctrl needed", {XK_KP_1}, true, "1"},
      {"keypad 9 with NumLock and Ctrl", {XK_Control_L, XK_KP_9}, true, "9"},
      {"keypad 1 without NumLock is End", {XK_KP_1}, false, ""},
      {"keypad 0 is no hotkey", {XK_KP_0}, true, ""},
      {"several letters: the last wins", {XK_Control_L, XK_a, XK_f, XK_c}, false, "F"},
      {"a digit after the letters", {XK_Control_L, XK_z, XK_3}, false, "3"},
      {"keypad after Ctrl+letter", {XK_Control_L, XK_a, XK_KP_5}, true, "5"},
      {"two keypad digits: the higher wins", {XK_KP_5, XK_KP_2}, true, "5"},
      {"Ctrl+letter with keypad, NumLock off", {XK_Control_L, XK_a, XK_KP_5}, false, "A"},
  };
  // Each row's `what` goes into the failure message. In the last row, for instance, A is read
  // because with NumLock off code 84 counts as KP_Begin, not keypad 5.
  for (const Case& c : cases) EXPECT_EQ(keyRead(c.held, c.numLock).toStdString(), std::string(c.expected)) << c.what;
}

TEST(HotkeyDecoding, CommandOfKey) {
  struct Case {
    Touches touches;
    const char* key;
    std::optional<int> command;
  };
  // The key in slot 1 gives 0, slot 2 gives 12, slot 3 gives 1, slot 4 gives 2 and slot 5 gives
  // 19. A letter in no slot, or the empty read, gives no command.
  const Case cases[] = {
      {kDefaut, "Z", 0},
      {kDefaut, "M", 12},
      {kDefaut, "E", 1},
      {kDefaut, "F", 2},
      {kDefaut, "Y", 19},
      {kDefaut, "A", std::nullopt},
      {kDefaut, "", std::nullopt},
      {{"1", "2", "3", "4", "5"}, "1", 0},
      {{"1", "2", "3", "4", "5"}, "5", 19},
      // Equal letters: the earlier test of 2, 3, 4, 5, 1 wins.
      {{"F", "M", "E", "F", "Y"}, "F", 2},
      {{"Z", "Z", "E", "F", "Y"}, "Z", 12},
      {{"Z", "M", "Y", "F", "Y"}, "Y", 1},
      {{"Z", "M", "E", "Y", "Y"}, "Y", 2},
  };
  // The message shows the key and slot 1's letter, which tells apart rows that share a key.
  for (const Case& c : cases)
    EXPECT_EQ(mainwin::CommandeDeTouche(c.key, c.touches), c.command) << c.key << " " << c.touches[0].toStdString();
}

TEST(HotkeyDecoding, OneCommandPerPress) {
  // One poll: the key read, whether a press was seen, whether a command still runs, and the
  // command that poll must start.
  struct Tick {
    const char* key;
    bool pressed;  // its key went down since the previous tick
    bool busy;
    std::optional<int> fired;
  };
  // The sequences fix the edge rule. A command fires on a new key read, or on a fresh press of the
  // same read. A press while busy is dropped rather than queued, and the key must go up before it
  // counts again.
  const std::vector<std::vector<Tick>> sequences = {
      // held for three polls: once
      {{"F", true, false, 2}, {"F", false, false, std::nullopt}, {"F", false, false, std::nullopt}},
      // released and pressed again: twice
      {{"F", true, false, 2}, {"", false, false, std::nullopt}, {"F", true, false, 2}},
      // tapped again before the next poll: the key read stays, the press counts
      {{"F", true, false, 2}, {"F", true, false, 2}, {"F", false, false, std::nullopt}},
      // another combination while the first is held
      {{"F", true, false, 2}, {"Z", true, false, 0}, {"Z", false, false, std::nullopt}},
      // pressed while a command still runs: not now, and not when it ends
      {{"F", true, true, std::nullopt}, {"F", false, false, std::nullopt}, {"", false, false, std::nullopt},
       {"F", true, false, 2}},
      // a key that is no hotkey does not hide the next press
      {{"A", true, false, std::nullopt}, {"F", true, false, 2}},
      // without the press bits (no XInput2) the key read alone decides
      {{"F", false, false, 2}, {"F", false, false, std::nullopt}, {"", false, false, std::nullopt},
       {"F", false, false, 2}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    // Passed to every tick of one sequence and empty again at the next. With pressed false
    // throughout, as in the last sequence, this carried read is all that separates a held F from a
    // new one.
    QString held;
    for (size_t t = 0; t < sequences[s].size(); ++t) {
      const Tick& tick = sequences[s][t];
      EXPECT_EQ(mainwin::CommandeSurFront(held, {tick.key, tick.pressed}, kDefaut, tick.busy), tick.fired)
          << "sequence " << s << " tick " << t;
    }
  }
}

// The poll's read from one snapshot that knows the order of the presses: a
// letter counts in a chord made with Ctrl down at its press, a keypad digit
// alone.
TEST(HotkeyDecoding, KeyReadFromTheOrderOfThePresses) {
  using Keys = std::vector<unsigned long>;
  // down and pressed fill the held and pressed keycodes, while pressedWithCtrl and heldWithCtrl
  // fill the state's two chord sets directly. key and freshPress are the expected touche and
  // frappee.
  struct Case {
    const char* what;
    Keys down, pressed, pressedWithCtrl, heldWithCtrl;
    const char* key;
    bool freshPress;
  };
  const Keys ctrlF = {XK_Control_L, XK_f};
  // A letter counts only through a chord set, so Ctrl and F down without one give nothing. A
  // pressed chord gives frappee true and a held one false. A held keypad digit outranks a tapped
  // Ctrl+F but is not fresh. F wins over A in either order, and counts as fresh only when F itself
  // was the press.
  const Case cases[] = {
      {"Ctrl+F held from before", ctrlF, {}, {}, {XK_f}, "F", false},
      {"Ctrl+F tapped, both up again", {}, ctrlF, {XK_f}, {}, "F", true},
      {"Ctrl held, F tapped", {XK_Control_L}, {XK_f}, {XK_f}, {}, "F", true},
      {"Ctrl held, F pressed and still down", ctrlF, {XK_f}, {XK_f}, {XK_f}, "F", true},
      {"right Ctrl held, 1 tapped", {XK_Control_R}, {XK_1}, {XK_1}, {}, "1", true},
      {"F tapped without Ctrl", {}, {XK_f}, {}, {}, "", false},
      {"Ctrl+A released, then F tapped", {}, {XK_Control_L, XK_a, XK_f}, {XK_a}, {}, "A", true},
      {"Ctrl+A released, then F held", {XK_f}, {XK_Control_L, XK_a, XK_f}, {XK_a}, {}, "A", true},
      {"F held, then Ctrl pressed", ctrlF, {XK_Control_L}, {}, {}, "", false},
      {"Ctrl+F held, Ctrl released and pressed again", ctrlF, {XK_Control_L}, {}, {}, "", false},
      {"keypad 3 tapped", {}, {XK_KP_3}, {}, {}, "3", true},
      {"keypad 3 held", {XK_KP_3}, {}, {}, {}, "3", false},
      {"Ctrl+F tapped, keypad 2 held: the keypad", {XK_KP_2}, ctrlF, {XK_f}, {}, "2", false},
      {"Ctrl+A held, Ctrl+F tapped: the later letter", {XK_Control_L, XK_a}, {XK_f}, {XK_f}, {XK_a}, "F", true},
      {"Ctrl+F held, Ctrl+A tapped: the later letter, held", ctrlF, {XK_a}, {XK_a}, {XK_f}, "F", false},
  };
  for (const Case& c : cases) {
    platform::KeyboardState state;
    state.numLock = true;
    // Unlike keyRead, the press sets are declared valid here, so LectureClavier may use the order
    // of the presses.
    state.pressesSeen = true;
    for (unsigned long k : c.down) state.setKeycode(fakeKeycode(k), true);
    for (unsigned long k : c.pressed) state.setKeycodePressed(fakeKeycode(k), true);
    for (unsigned long k : c.pressedWithCtrl) platform::setKeycodeIn(state.pressedWithCtrl, fakeKeycode(k), true);
    for (unsigned long k : c.heldWithCtrl) platform::setKeycodeIn(state.heldWithCtrl, fakeKeycode(k), true);
    const mainwin::Lecture lue = mainwin::LectureClavier(platform::KeySnapshot(state, fakeKeycode));
    EXPECT_EQ(lue.touche.toStdString(), std::string(c.key)) << c.what;
    EXPECT_EQ(lue.frappee, c.freshPress) << c.what;
  }
}

TEST(ToolbarLook, PrologueBorders) {
  std::array<int, mainwin::kNbBoutons> allSet;
  allSet.fill(1);
  // The indexes include values outside the buttons (-1, 99) and each of the four untouched
  // buttons.
  for (int index : {-1, 0, 1, 5, 6, 11, 14, 16, 18, 19, 20, 99}) {
    const auto after = mainwin::BorduresApresPrologue(index, allSet);
    for (int i = 0; i < mainwin::kNbBoutons; ++i) {
      int expected = 0;
      // With every border set on input, these four keep their 1 whatever the index, and all others
      // are cleared.
      if (i == 6 || i == 14 || i == 16 || i == 19) expected = 1;  // never touched
      // Only the chosen index is set afterwards; an index that matches no button leaves everything
      // cleared except the four.
      if (i == index) expected = 1;                               // the pressed look
      EXPECT_EQ(after[i], expected) << "index " << index << " button " << i;
    }
  }
  // With nothing set on input, pressing 19 or 6 still leaves them at 0, so the untouched buttons
  // keep their input even when chosen.
  std::array<int, mainwin::kNbBoutons> noneSet{};
  const auto after = mainwin::BorduresApresPrologue(19, noneSet);
  EXPECT_EQ(after[19], 0) << "button 19 never gets the pressed look";
  EXPECT_EQ(mainwin::BorduresApresPrologue(6, noneSet)[6], 0) << "a toggle keeps its state";
}

TEST(ToolbarLook, SaveAllFormatWord) {
  EXPECT_EQ(mainwin::FormatToutEnregistrer(0).toStdString(), "jpg");
  EXPECT_EQ(mainwin::FormatToutEnregistrer(1).toStdString(), "bmp");
}

// ---------------------------------------------------------------- pointer in a grab

namespace {

// Only this handle draws in FakeDesktop. Any other, such as platform::kNoPointer, makes
// drawPointer return false and leaves the grab unchanged.
constexpr quint32 kFakeHandle = 4242;
// Background and hotspot colours differ, so counting kHot pixels finds the drawn hotspot alone.
const QRgb kBack = qRgb(10, 20, 30);
const QRgb kHot = qRgb(255, 0, 0);

// A 5x5 pointer: transparent except a red hotspot pixel at (2, 3) and a green
// pixel at its top-left corner.
platform::PointerShape fakePointer() {
  platform::PointerShape s;
  s.handle = kFakeHandle;
  s.image = QImage(5, 5, QImage::Format_ARGB32_Premultiplied);
  s.image.fill(Qt::transparent);
  // The red pixel sits on the hotspot, so it lands exactly on the point given to drawPointer. The
  // green pixel is not kHot and is never counted.
  s.image.setPixel(2, 3, kHot);
  s.image.setPixel(0, 0, qRgb(0, 255, 0));
  s.hotspot = QPoint(2, 3);
  return s;
}

struct FakeDesktop {
  QRect screen{0, 0, 640, 480};
  QRect window{100, 50, 300, 200};
  std::vector<QRect> grabs;
  // The lambdas capture this, so the FakeDesktop must outlive the returned Bureau, as each test's
  // local desk does. grab records every rect and answers with a kBack image of that size.
  core::Bureau platform() {
    core::Bureau e;
    e.grab = [this](const QRect& r) {
      grabs.push_back(r);
      QImage img(r.size(), QImage::Format_RGB32);
      img.fill(kBack);
      return img;
    };
    e.ecran = [this] { return screen; };
    e.fenetreActive = [this] { return window; };
    e.drawPointer = [](QImage& img, quint32 h, QPoint at) {
      if (h != kFakeHandle) return false;
      platform::drawPointer(img, fakePointer(), at);
      return true;
    };
    return e;
  }
};

}  // namespace

// A whole screen taken by a hotkey has the pointer where it stood; a window,
// and a whole screen from the toolbar, 6 pixels up and left of it.
TEST(PointerInGrab, PlacementByCallerAndKind) {
  struct Case {
    const char* what;
    bool window;
    bool hotkey;
    quint32 handle;
    QPoint cursor;
    std::optional<QPoint> hotInPicture;  // nullopt: nothing drawn
  };
  // Worked cases: from the toolbar, screen cursor (200, 100) minus 6 gives (194, 94). A window at
  // (100, 50) with cursor (150, 80) gives (50, 30) minus 6, so (44, 24), from a hotkey too. Cursor
  // (3, 3) puts the hotspot at (-3, -3), off the picture.
  const Case cases[] = {
      {"screen, hotkey", false, true, kFakeHandle, {200, 100}, QPoint(200, 100)},
      {"screen, hotkey, top-left corner", false, true, kFakeHandle, {0, 0}, QPoint(0, 0)},
      {"screen, toolbar", false, false, kFakeHandle, {200, 100}, QPoint(194, 94)},
      {"screen, toolbar, hotspot off the picture", false, false, kFakeHandle, {3, 3}, std::nullopt},
      {"window at (100, 50), toolbar", true, false, kFakeHandle, {150, 80}, QPoint(44, 24)},
      {"window at (100, 50), hotkey", true, true, kFakeHandle, {150, 80}, QPoint(44, 24)},
      {"screen, hotkey, no visible pointer", false, true, platform::kNoPointer, {200, 100}, std::nullopt},
      {"screen, toolbar, no visible pointer", false, false, platform::kNoPointer, {200, 100}, std::nullopt},
      {"window, no visible pointer", true, false, platform::kNoPointer, {150, 80}, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeDesktop desk;
    const mainwin::Prise p = mainwin::Prendre(c.window, c.hotkey, c.handle, c.cursor, desk.platform());
    ASSERT_FALSE(p.vide) << c.what;
    ASSERT_EQ(desk.grabs.size(), 1u);
    EXPECT_EQ(desk.grabs[0], c.window ? desk.window : desk.screen) << c.what;
    EXPECT_EQ(p.image.size(), (c.window ? desk.window : desk.screen).size()) << c.what;
    // Counting every kHot pixel checks both that the pointer was drawn exactly once and where its
    // hotspot fell.
    int red = 0;
    QPoint at;
    for (int y = 0; y < p.image.height(); ++y)
      for (int x = 0; x < p.image.width(); ++x)
        if (p.image.pixel(x, y) == kHot) {
          ++red;
          at = {x, y};
        }
    if (c.hotInPicture) {
      EXPECT_EQ(red, 1) << c.what;
      EXPECT_EQ(at, *c.hotInPicture) << c.what;
    } else {
      EXPECT_EQ(red, 0) << c.what;
    }
  }
}

TEST(PointerInGrab, NoForegroundWindow) {
  FakeDesktop desk;
  // With an empty rect from fenetreActive, Prendre returns an empty Prise without ever calling
  // grab.
  desk.window = QRect();
  const mainwin::Prise p = mainwin::Prendre(true, false, kFakeHandle, {10, 10}, desk.platform());
  EXPECT_TRUE(p.vide);
  EXPECT_TRUE(p.image.isNull());
  EXPECT_TRUE(desk.grabs.empty()) << "nothing to grab";
}

TEST(PointerInGrab, WindowPartlyOffScreenKeepsItsFrameSize) {
  FakeDesktop desk;
  desk.window = QRect(-20, -10, 100, 60);
  // Cursor (6, 6) lies at (26, 16) inside the window at (-20, -10), and minus 6 the hotspot lands
  // at (20, 10). The image keeps the full 100x60 frame rather than only its on-screen part.
  const mainwin::Prise p = mainwin::Prendre(true, false, kFakeHandle, {6, 6}, desk.platform());
  ASSERT_FALSE(p.vide);
  EXPECT_EQ(p.image.size(), QSize(100, 60));
  EXPECT_EQ(p.image.pixel(20, 10), kHot) << "the pointer near the screen's corner, inside the window";
}
