// The key state sees keys held through XTest by another connection, and stops
// seeing them once released; a tap between two reads is seen once, and a key
// makes a chord with Ctrl only when it went down while Ctrl was down.
#include "platform/Keys.h"
#include "platform/X11Display.h"
#include "tests/support/XTestKeys.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh XTest connection, separate from the one the key state reads through.
// Tests leave no key held and NumLock off, so one test's keys do not show up in the next.
class KeysX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every check reads the live X server, so without a display the test stops here instead of
    // failing on each expectation.
    ASSERT_NE(platform::x11Display(), nullptr);
    ASSERT_TRUE(input.ok());
  }
  void TearDown() override {
    input.releaseAll();
    // Tapping NumLock toggles it, so a test that turned it on gets it turned back off;
    // KeypadDigitsCountOnlyWithNumLockOn asserts that it starts off.
    if (platform::KeySnapshot::read().state().numLock) input.tap("Num_Lock");
  }
  testsupport::XTestInput input;
};

TEST_F(KeysX11, CtrlLetterAndDigitHeldThenReleased) {
  ASSERT_TRUE(input.press("Control_L"));
  ASSERT_TRUE(input.press("z"));
  ASSERT_TRUE(input.press("5"));
  platform::KeySnapshot s = platform::KeySnapshot::read();
  EXPECT_TRUE(s.isDown(17));
  EXPECT_TRUE(s.isDown(162));
  EXPECT_TRUE(s.isDown(90));
  EXPECT_TRUE(s.isDown(53));
  EXPECT_FALSE(s.isDown(65));
  EXPECT_FALSE(s.isDown(16));
  EXPECT_EQ(platform::asyncKeyState(90) & platform::asyncKeyState(17), short(-32768));

  ASSERT_TRUE(input.release("z"));
  s = platform::KeySnapshot::read();
  EXPECT_FALSE(s.isDown(90));
  EXPECT_TRUE(s.isDown(17));
  // Once the XTest connection lets go of everything, the direct queries below must see Ctrl and
  // the digit up, and the async state must drop to 0.
  input.releaseAll();
  EXPECT_FALSE(platform::keyDown(17));
  EXPECT_FALSE(platform::keyDown(53));
  EXPECT_EQ(platform::asyncKeyState(17), 0);
}

TEST_F(KeysX11, KeypadDigitsCountOnlyWithNumLockOn) {
  // The same physical key reads as a different code depending on NumLock, so the first half needs
  // it off.
  ASSERT_FALSE(platform::KeySnapshot::read().state().numLock);
  ASSERT_TRUE(input.press("KP_1"));
  platform::KeySnapshot s = platform::KeySnapshot::read();
  EXPECT_FALSE(s.isDown(97));
  EXPECT_TRUE(s.isDown(35));  // End, as the key reads without NumLock
  input.release("KP_1");

  ASSERT_TRUE(input.tap("Num_Lock"));
  ASSERT_TRUE(platform::KeySnapshot::read().state().numLock);
  ASSERT_TRUE(input.press("KP_1"));
  s = platform::KeySnapshot::read();
  EXPECT_TRUE(s.isDown(97));
  EXPECT_FALSE(s.isDown(35));
  // With NumLock on, the keypad 1 still does not report as the main-row code 49.
  EXPECT_FALSE(s.isDown(49));  // the main-row 1 is another key
  input.release("KP_1");
  EXPECT_FALSE(platform::keyDown(97));
}

TEST_F(KeysX11, RightCtrlAndMouseButton) {
  ASSERT_TRUE(input.press("Control_R"));
  EXPECT_TRUE(platform::keyDown(17));
  EXPECT_TRUE(platform::keyDown(163));
  EXPECT_FALSE(platform::keyDown(162));
  input.pressButton(1);
  EXPECT_TRUE(platform::keyDown(1));
  EXPECT_FALSE(platform::keyDown(2));
  input.releaseButton(1);
  EXPECT_FALSE(platform::keyDown(1));
}

TEST_F(KeysX11, ATapBetweenTwoReadsIsSeenOnceByTheNextRead) {
  // Without raw key events, a key pressed and released between two reads leaves no trace, so this
  // test cannot run.
  ASSERT_TRUE(platform::keyPressesSeen()) << "XInput2 raw key events on this server";
  platform::KeySnapshot::read();  // what came before

  ASSERT_TRUE(input.press("Control_L"));
  ASSERT_TRUE(input.tap("z"));
  ASSERT_TRUE(input.release("Control_L"));
  // The XTest requests are flushed and processed by the server before the read, so the tap is
  // already in the raw event stream.
  input.sync();
  platform::KeySnapshot s = platform::KeySnapshot::read();
  EXPECT_FALSE(s.isDown(90));
  EXPECT_TRUE(s.wasPressed(90));
  // A result of 1 means not down now but pressed since the previous read; Ctrl was tapped around
  // z, so it reads the same.
  EXPECT_EQ(s.asyncState(90), 1);
  EXPECT_EQ(s.asyncState(17), 1);
  EXPECT_EQ(s.asyncState(65), 0);
  s = platform::KeySnapshot::read();
  EXPECT_EQ(s.asyncState(90), 0) << "taken by the read before";

  // Two taps between two reads are one press since the previous read.
  ASSERT_TRUE(input.tap("z"));
  ASSERT_TRUE(input.tap("z"));
  input.sync();
  // Both taps fall before the same read, so they collapse into a single 1, and the following read
  // finds nothing left.
  EXPECT_EQ(platform::KeySnapshot::read().asyncState(90), 1);
  EXPECT_EQ(platform::KeySnapshot::read().asyncState(90), 0);
}

TEST_F(KeysX11, TheOldCallTakesOnlyItsOwnKeysPress) {
  platform::KeySnapshot::read();
  ASSERT_TRUE(input.tap("f"));
  ASSERT_TRUE(input.press("g"));
  input.sync();
  // Asking for one key takes only that key's press bit. Reading F leaves G's press in place, so G
  // first gives 0x8001 (down and newly pressed), then 0x8000 (only down).
  EXPECT_EQ(platform::asyncKeyState(70), 1);
  EXPECT_EQ(platform::asyncKeyState(70), 0);
  EXPECT_EQ(platform::asyncKeyState(71), short(0x8001)) << "still there after the F read";
  EXPECT_EQ(platform::asyncKeyState(71), short(0x8000));
  EXPECT_TRUE(platform::keyDown(71));
  input.release("g");
  input.sync();
  EXPECT_EQ(platform::asyncKeyState(71), 0);
}

TEST_F(KeysX11, AKeyHeldAcrossReadsIsOnePress) {
  platform::KeySnapshot::read();
  ASSERT_TRUE(input.press("z"));
  input.sync();
  // This is the first read since the key went down, so both the down bit and the press bit are
  // set.
  EXPECT_EQ(platform::KeySnapshot::read().asyncState(90), short(0x8001));
  // Long enough for the server's auto-repeat to start (660 ms by default).
  for (int i = 0; i < 10; ++i) {
    // The wait processes events meanwhile, so any auto-repeat presses reach the key state; each
    // read must still show the key only as held, not pressed again.
    QTest::qWait(100);
    EXPECT_EQ(platform::KeySnapshot::read().asyncState(90), short(0x8000)) << "read " << i;
  }
  input.release("z");
  input.sync();
  EXPECT_EQ(platform::KeySnapshot::read().asyncState(90), 0);
}

// The order of the raw presses decides a chord with Ctrl, whenever the reads
// (the polls) fall.
TEST_F(KeysX11, AChordWithCtrlIsAKeyPressedWhileCtrlIsDown) {
  ASSERT_TRUE(platform::keyPressesSeen()) << "XInput2 raw key events on this server";
  struct Case {
    const char* what;
    QStringList steps;  // "+key" press, "-key" release, "read" a read in between
    int vk;             // asked of the last read
    bool withCtrl, pressedWithCtrl;
  };
  // The same sequence is asked about twice: F, pressed after Ctrl was released, is no chord, while
  // A, tapped under Ctrl, still counts as one at the final read.
  const QStringList ctrlAThenF = {"+Control_L", "+a", "-a", "-Control_L", "+f", "-f"};
  const Case cases[] = {
      {"Ctrl+A released, then F", ctrlAThenF, 70, false, false},
      {"Ctrl+A released, then F: A was one", ctrlAThenF, 65, true, true},
      {"Ctrl+A released, F still down", {"+Control_L", "+a", "-a", "-Control_L", "+f"}, 70, false, false},
      {"Ctrl+F tapped", {"+Control_L", "+f", "-f", "-Control_L"}, 70, true, true},
      {"a read between Ctrl's press and F's", {"+Control_L", "read", "+f", "-f", "-Control_L"}, 70, true, true},
      {"Ctrl+F held across a read", {"+Control_L", "+f", "read"}, 70, true, false},
      {"F held, then Ctrl", {"+f", "+Control_L"}, 70, false, false},
      {"Ctrl+F held, Ctrl released and pressed again", {"+Control_L", "+f", "read", "-Control_L", "+Control_L"},
       70, false, false},
      {"Ctrl+F held with both Ctrl keys, the left one released",
       {"+Control_L", "+Control_R", "+f", "read", "-Control_L"}, 70, true, false},
      {"F held, Ctrl pressed, F pressed again", {"+f", "+Control_L", "-f", "+f"}, 70, true, true},
      {"Ctrl held, 1 tapped", {"+Control_R", "+1", "-1"}, 49, true, true},
  };
  // Each case starts with every key up and an empty history, so presses from the previous case
  // cannot leak into this one.
  for (const Case& c : cases) {
    input.releaseAll();
    platform::KeySnapshot::read();  // what came before
    for (const QString& step : c.steps) {
      if (step == "read")
        platform::KeySnapshot::read();
      else
        ASSERT_TRUE(step[0] == '+' ? input.press(step.mid(1)) : input.release(step.mid(1))) << c.what;
    }
    // withCtrl tells whether the key's current or latest press came while Ctrl was down.
    // pressedWithCtrl also needs that press to fall after the previous read, so "Ctrl+F held
    // across a read" gives true and false.
    const platform::KeySnapshot s = platform::KeySnapshot::read();
    EXPECT_EQ(s.withCtrl(c.vk), c.withCtrl) << c.what;
    EXPECT_EQ(s.pressedWithCtrl(c.vk), c.pressedWithCtrl) << c.what;
  }
}

}  // namespace
