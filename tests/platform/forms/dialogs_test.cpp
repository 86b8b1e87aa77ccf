// Message and input boxes, the scripted test service, the box log and the
// common dialog.
#include "TestForms.h"
#include "platform/Hold.h"
#include "platform/forms/App.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/BoxOnScreen.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using testenv::dialogs;

// Each expect call queues one answer, and the boxes must then come in that same order, each
// matched by text it contains ("Save the captures" matches "Save the captures?"); verify fails for
// any expectation still left unshown.
TEST(Dialogs, ScriptedBoxesGetTheirAnswersInOrder) {
  dialogs().expectMsgBox("Save the captures", vb::vbNo);
  dialogs().expectInputBox("Name", QString("abc"));
  // A null answer stands for a cancelled input box, which InputBoxEx hands back as an empty
  // optional, while InputBox returns a plain string.
  dialogs().expectInputBox("Other", std::nullopt);
  EXPECT_EQ(vb::MsgBox("Save the captures?", vb::vbYesNoCancel | vb::vbQuestion, "Velistrom"), vb::vbNo);
  EXPECT_EQ(vb::InputBox("Name:"), "abc");
  EXPECT_EQ(vb::InputBoxEx("Other"), std::nullopt);  // cancelled
  dialogs().verify();
  // shown() records every box in order, the input boxes included; the first carries the icon named
  // after vbQuestion and the caption it was given.
  ASSERT_EQ(dialogs().shown().size(), 3u);
  EXPECT_EQ(dialogs().shown()[0].icon, "question");
  EXPECT_EQ(dialogs().shown()[0].title, "Velistrom");
  EXPECT_EQ(dialogs().shown()[1].title, vb::App.Title());  // an empty title is the program's
}

TEST(Dialogs, AnUnexpectedBoxFailsTheTestInsteadOfBlocking) {
  int answer = 0;
  // With nothing scripted, the service reports a non-fatal failure and answers with the box's
  // default button, here the second of Yes/No, so the code under test goes on instead of waiting
  // for a user.
  EXPECT_NONFATAL_FAILURE(answer = vb::MsgBox("surprise", vb::vbYesNo | vb::vbDefaultButton2),
                          "unexpected msgbox box: \"surprise\"");
  EXPECT_EQ(answer, vb::vbNo);  // the default button
  dialogs().expectMsgBox("first", vb::vbOK);
  // A box that does not match the head of the queue fails too, and the message names what was
  // expected next.
  EXPECT_NONFATAL_FAILURE(vb::MsgBox("second"), "the next expected is a msgbox box containing \"first\"");
  // Clears the queue left by the mismatch, so the checks below start from nothing.
  dialogs().reset();
  dialogs().expectInputBox("never", QString());
  EXPECT_NONFATAL_FAILURE(dialogs().verify(), "was never shown");
  EXPECT_NONFATAL_FAILURE(vb::InputBox("x"), "unexpected input box");
}

TEST(Dialogs, TheLogWritesOneLineAndAnswersTheDefault) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/boxes.log";
  // With this variable set, the default service writes one line per box to that file and returns
  // the default answer instead of showing anything, as the expectations below show.
  qputenv("VELISTROM_MSGBOX_LOG", path.toLocal8Bit());
  // Null puts back the default service; the scripted one is restored right after the three calls,
  // so later tests do not get real boxes.
  vb::setDialogService(nullptr);  // the default service, as a program run as a process has
  const int a = vb::MsgBox("line one\r\nline two\nthree", vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2,
                           "Title");
  const int b = vb::MsgBox("plain");
  const QString typed = vb::InputBox("Your name", "Ask", "preset");
  vb::setDialogService(&dialogs());
  // Unset so that later tests using the default service write no log.
  qunsetenv("VELISTROM_MSGBOX_LOG");
  EXPECT_EQ(a, vb::vbNo);
  EXPECT_EQ(b, vb::vbOK);
  EXPECT_EQ(typed, "preset");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each line is kind|title|text: the icon name, "none" without one, or "input". Both CR LF and LF
  // become a literal backslash-n, so one box stays one line. An empty title is replaced by the
  // program's, and an input box logs its caption and prompt, not the preset it answered.
  EXPECT_EQ(QString::fromUtf8(f.readAll()),
            "exclamation|Title|line one\\nline two\\nthree\n"
            "none|" + vb::App.Title() + "|plain\n"
            "input|Ask|Your name\n");
}

// The vbDefaultButtonN flag picks the Nth button of the set, and the first when none is given:
// AbortRetryIgnore with DefaultButton3 gives Ignore, and YesNoCancel alone gives Yes.
TEST(Dialogs, DefaultAnswerOfEveryButtonSet) {
  struct Case { int buttons; int answer; };
  const Case cases[] = {{vb::vbOKOnly, vb::vbOK},
                        {vb::vbOKCancel | vb::vbDefaultButton2, vb::vbCancel},
                        {vb::vbAbortRetryIgnore | vb::vbDefaultButton3, vb::vbIgnore},
                        {vb::vbYesNoCancel, vb::vbYes},
                        {vb::vbYesNoCancel | vb::vbDefaultButton3, vb::vbCancel},
                        {vb::vbRetryCancel, vb::vbRetry}};
  for (const Case& c : cases) EXPECT_EQ(vb::defaultAnswer(c.buttons), c.answer) << c.buttons;
}

TEST(Dialogs, FilterPatternsAreShownOnceAndOtherParenthesesAreNoPatterns) {
  vb::CommonDialog cd;
  // Pairs of description|pattern. "Bitmap (*.bmp)" already shows its pattern, so it is not
  // repeated; "Pictures" gets its patterns appended, with semicolons turned into spaces. "(old)"
  // is no pattern and stays. "Any (*.txt)" shows a pattern other than its real "*.bmp", so its
  // parentheses become brackets and Qt does not read *.txt as the filter.
  cd.setFilter("Bitmap (*.bmp)|*.bmp|Pictures|*.jpg;*.png|Photo (old) (*.jpg)|*.jpg|Any (*.txt)|*.bmp");
  EXPECT_EQ(cd.qtNameFilters(), (QStringList{"Bitmap (*.bmp)", "Pictures (*.jpg *.png)", "Photo (old) (*.jpg)",
                                             "Any [*.txt] (*.bmp)"}));
}

TEST(Dialogs, CommonDialogKeepsItsPropertiesAndCancelErrorThrows) {
  vb::CommonDialog cd;
  cd.setFilter("Bitmap (*.bmp)|*.bmp|Pictures|*.jpg;*.png");
  // FilterIndex counts from 1, so 2 is "Pictures".
  cd.setFilterIndex(2);
  cd.setDefaultExt("png");
  cd.setDialogTitle("Save the capture");
  cd.setFileName("/tmp/old.png");
  EXPECT_EQ(cd.qtNameFilters(), (QStringList{"Bitmap (*.bmp)", "Pictures (*.jpg *.png)"}));

  // The scripted answer is a name without an extension, picked under filter 1.
  dialogs().expectFileDialog(2, "Save the capture", QString("/tmp/shot"), 1);
  cd.ShowSave();
  // png comes from DefaultExt even though filter 1 is the bitmap one; FileTitle is the name
  // without its folder.
  EXPECT_EQ(cd.FileName(), "/tmp/shot.png");  // DefaultExt added
  EXPECT_EQ(cd.FileTitle(), "shot.png");
  EXPECT_EQ(cd.FilterIndex(), 1);

  dialogs().expectFileDialog(1, "Pictures", std::nullopt);
  cd.ShowOpen();  // cancelled without CancelError: nothing changes
  EXPECT_EQ(cd.FileName(), "/tmp/shot.png");

  // With CancelError set, a cancel throws vb::Error numbered 32755 instead of returning quietly.
  cd.setCancelError(true);
  dialogs().expectFileDialog(1, "", std::nullopt);
  try {
    cd.ShowOpen();
    ADD_FAILURE() << "no error on cancel";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.Number(), 32755);
  }
  EXPECT_EQ(cd.Filter(), "Bitmap (*.bmp)|*.bmp|Pictures|*.jpg;*.png");  // kept between calls
  dialogs().verify();
}

TEST(Dialogs, ShowPrinterHandsAPrinterThatPrintsIntoAPdf) {
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/out.pdf";
  vb::CommonDialog cd;
  cd.setCancelError(true);
  // An accepted printer dialog that prints into the given PDF file, with two copies, which Copies
  // then reports.
  dialogs().expectPrinterDialog(true, pdf, 2);
  cd.ShowPrinter();
  EXPECT_EQ(cd.Copies(), 2);
  {
    // The painter lives in its own block: destroying it ends the job, which writes the file read
    // below.
    QPainter p(&cd.printer());
    p.drawText(100, 100, "page");
  }
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file must begin with the PDF signature.
  EXPECT_TRUE(f.read(4) == "%PDF");
  dialogs().expectPrinterDialog(false);
  // With CancelError still set, a refused printer dialog throws.
  EXPECT_THROW(cd.ShowPrinter(), vb::Error);
}

TEST(Dialogs, ThePrinterBoxHasItsOwnTitleNotTheFileDialogsOne) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/boxes.log";
  qputenv("VELISTROM_MSGBOX_LOG", path.toLocal8Bit());
  vb::setDialogService(nullptr);
  vb::CommonDialog cd;
  cd.setDialogTitle("Capture file");
  cd.ShowPrinter();
  vb::setDialogService(&dialogs());
  qunsetenv("VELISTROM_MSGBOX_LOG");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The printer box is logged under its own kind, with the title "Print" and no text; the
  // DialogTitle set above is not used.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "printer|Print|\n");
}

TEST(Settings, SaveAndGetUnderTheConfigFolder) {
  EXPECT_EQ(vb::GetSetting("Velistrom", "Options", "Show Tips at Startup", "1"), "1");
  vb::SaveSetting("Velistrom", "Options", "Show Tips at Startup", "0");
  EXPECT_EQ(vb::GetSetting("Velistrom", "Options", "Show Tips at Startup", "1"), "0");
  // Settings live in an ini file named after the program, under the config folder the test
  // environment provides, and the file exists once something has been saved.
  EXPECT_EQ(vb::settingsFile("Velistrom"), testenv::configHome() + "/Velistrom/Velistrom.ini");
  EXPECT_TRUE(QFile::exists(vb::settingsFile("Velistrom")));
  vb::SaveSetting("Velistrom", "a/b", "k/x", "v");  // slashes do not make nested groups
  EXPECT_EQ(vb::GetSetting("Velistrom", "a/b", "k/x"), "v");
  // Once the key is deleted, the default passed to GetSetting comes back.
  vb::DeleteSetting("Velistrom", "Options", "Show Tips at Startup");
  EXPECT_EQ(vb::GetSetting("Velistrom", "Options", "Show Tips at Startup", "d"), "d");
}

TEST(Settings, AppObject) {
  EXPECT_EQ(vb::App.Path(), QCoreApplication::applicationDirPath());
  EXPECT_EQ(vb::App.EXEName(), "test_forms");
  EXPECT_FALSE(vb::App.PrevInstance());
  vb::App.setTitle("Velistrom");
  EXPECT_EQ(vb::App.Title(), "Velistrom");
  // Cleared again, so tests that compare against App.Title() do not depend on this one.
  vb::App.setTitle(QString());
}

TEST(Keys, QtKeysMapToVirtualKeys) {
  struct Case { int key; bool keypad; int vk; };
  // Virtual-key numbering: letters and digits keep their character codes and F1 to F12 run from
  // 112 to 123. The keypad flag moves digits to 96 to 105 and operators to 106 to 111, while
  // keypad Enter and Home share the main keys' codes.
  const Case cases[] = {{Qt::Key_A, false, 65},       {Qt::Key_Z, false, 90},     {Qt::Key_0, false, 48},
                        {Qt::Key_9, false, 57},       {Qt::Key_F1, false, 112},   {Qt::Key_F12, false, 123},
                        {Qt::Key_Left, false, 37},    {Qt::Key_Down, false, 40},  {Qt::Key_Return, false, 13},
                        {Qt::Key_Enter, true, 13},    {Qt::Key_Escape, false, 27}, {Qt::Key_Tab, false, 9},
                        {Qt::Key_0, true, 96},        {Qt::Key_9, true, 105},     {Qt::Key_Asterisk, true, 106},
                        {Qt::Key_Plus, true, 107},    {Qt::Key_Minus, true, 109}, {Qt::Key_Period, true, 110},
                        {Qt::Key_Slash, true, 111},   {Qt::Key_Home, true, 36},   {Qt::Key_Shift, false, 16},
                        {Qt::Key_Control, false, 17}, {Qt::Key_Delete, false, 46}, {Qt::Key_Space, false, 32}};
  for (const Case& c : cases) EXPECT_EQ(vb::vkFromQtKey(c.key, c.keypad), c.vk) << c.key;
  bool keypad = false;
  // The reverse mapping reports the keypad through the pointer: 101 is 96 + 5, the keypad 5.
  EXPECT_EQ(vb::qtKeyFromVk(101, &keypad), Qt::Key_5);
  EXPECT_TRUE(keypad);
  EXPECT_EQ(vb::qtKeyFromVk(37, &keypad), Qt::Key_Left);
  EXPECT_FALSE(keypad);
  // Shift is bit 1 and Alt bit 4, so together 5; likewise the left button is 1 and the middle one
  // 4.
  EXPECT_EQ(vb::shiftMask(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(vb::buttonMask(Qt::LeftButton | Qt::MiddleButton), 5);
}

}  // namespace

namespace {

using testsupport::whenShown;

TEST(Dialogs, TheDefaultServiceShowsQtsOwnDialogs) {
  vb::setDialogService(nullptr);
  // whenShown runs the handler on the box once it shows, so the test can answer the modal box that
  // MsgBox waits on.
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), "<b>not rich</b>");
    // The text is kept plain, so markup in a message is shown as written rather than rendered.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(vb::MsgBox("<b>not rich</b>", vb::vbYesNo | vb::vbQuestion, "T"), vb::vbNo);

  QTemporaryDir dir;
  QFile(dir.path() + "/pick.bmp").open(QIODevice::WriteOnly);
  vb::CommonDialog cd;
  cd.setInitDir(dir.path());
  cd.setFilter("Bitmap|*.bmp");
  cd.setDialogTitle("Open one");
  whenShown<QFileDialog>([&](QFileDialog* d) {
    // Qt's own widget dialog rather than the platform's, so its fields, such as fileNameEdit, can
    // be found and typed into.
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d->windowTitle(), "Open one");
    // As the user does: the name typed into the dialog's own field, then Open.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("pick.bmp");
    // Queued, so accept runs from the dialog's own loop after this handler has returned.
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    QTimer::singleShot(3000, d, [d] { d->reject(); });  // never hang the run
  });
  cd.ShowOpen();
  EXPECT_EQ(cd.FileName(), dir.path() + "/pick.bmp");
  vb::setDialogService(&dialogs());
}

// Raises a quit signal once a real dialog of kind D is up. One still open long
// after is finished by `rescue`, so the run never hangs, and *rescued is set.
template <class D>
void quitWhenShown(bool* rescued, void (*rescue)(D*)) {
  whenShown<D>([rescued, rescue](D* dialog) {
    std::raise(SIGTERM);
    // The timer is tied to the dialog, so Qt drops it when the dialog is destroyed first and the
    // rescue never touches a deleted box.
    QTimer::singleShot(10000, dialog, [rescued, rescue, dialog] {
      *rescued = true;
      rescue(dialog);
    });
  });
}

// A quit signal while a real box is open: nobody is there to answer it, so it
// closes at once unanswered, Cancel (OK when it has nothing else), never the
// Yes or No that a question such as "reset the settings?" would act on.
TEST(Dialogs, ABoxOpenWhenTheSessionEndsClosesUnanswered) {
  // Installed so that the SIGTERM raised below becomes a session end request.
  vb::installSessionEndHandlers();
  testsupport::RealBoxes real;
  const struct {
    int buttons;
    int answer;
  } cases[] = {{vb::vbYesNo, vb::vbCancel},    {vb::vbYesNoCancel, vb::vbCancel},
               {vb::vbOKCancel, vb::vbCancel},    {vb::vbRetryCancel, vb::vbCancel},
               {vb::vbAbortRetryIgnore, vb::vbCancel}, {vb::vbOKOnly, vb::vbOK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    // Each case starts with no session end pending.
    platform::testing::resetSessionEnd();
    bool rescued = false;
    // The rescue clicks whichever button comes first, so only rescued being false shows that the
    // box closed by itself.
    quitWhenShown<QMessageBox>(&rescued, [](QMessageBox* box) { box->buttons().first()->click(); });
    EXPECT_EQ(vb::MsgBox("Reset the settings?", c.buttons | vb::vbQuestion), c.answer);
    EXPECT_FALSE(rescued) << "the box stayed open";
  }

  platform::testing::resetSessionEnd();
  bool rescued = false;
  quitWhenShown<QInputDialog>(&rescued, [](QInputDialog* box) { box->accept(); });
  // Even with "typed" preset, the box comes back cancelled, not with the preset.
  EXPECT_EQ(vb::InputBoxEx("Name", "T", "typed"), std::nullopt);
  EXPECT_FALSE(rescued) << "the input box stayed open";
}

// The texts on a box's buttons, mnemonics left out, in the order shown.
QStringList buttonTexts(const QList<QAbstractButton*>& buttons) {
  QStringList out;
  // Mnemonic markers are dropped, so "&Yes" compares as "Yes".
  for (const QAbstractButton* b : buttons) out << QString(b->text()).remove(u'&');
  // Sorted, so the comparisons below do not depend on the order the style lays the buttons out in.
  out.sort();
  return out;
}

// The real boxes in the language of Qt's texts, English again afterwards.
class QtTexts : public ::testing::Test {
 protected:
  void SetUp() override { vb::setDialogService(nullptr); }
  void TearDown() override {
    // An empty language goes back to Qt's English texts.
    vb::useQtTexts(QString());
    vb::setDialogService(&dialogs());
  }
  static QStringList boxButtons(int buttons) {
    QStringList seen;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      seen = buttonTexts(box->buttons());
      box->reject();
    });
    vb::MsgBox("?", buttons, "T");
    return seen;
  }
  static QStringList openButtons() {
    QStringList seen;
    vb::CommonDialog cd;
    cd.setFilter("Bitmap|*.bmp");
    whenShown<QFileDialog>([&](QFileDialog* d) {
      // Without a child named buttonBox, seen stays empty and the comparison fails.
      if (auto* box = d->findChild<QDialogButtonBox*>("buttonBox")) seen = buttonTexts(box->buttons());
      d->reject();
    });
    cd.ShowOpen();
    return seen;
  }
};

TEST_F(QtTexts, FrenchBoxesAndDialogsAndBackToEnglish) {
  // useQtTexts reports whether a translation could be loaded.
  ASSERT_TRUE(vb::useQtTexts("fr"));
  EXPECT_EQ(boxButtons(vb::vbYesNo), QStringList({"Non", "Oui"}));
  EXPECT_EQ(boxButtons(vb::vbOKCancel), QStringList({"Annuler", "OK"}));
  EXPECT_EQ(openButtons(), QStringList({"Annuler", "Ouvrir"}));

  ASSERT_TRUE(vb::useQtTexts(QString()));
  EXPECT_EQ(boxButtons(vb::vbYesNo), QStringList({"No", "Yes"}));
  EXPECT_EQ(openButtons(), QStringList({"Cancel", "Open"}));
  EXPECT_FALSE(vb::useQtTexts("xx")) << "no such translation";
  // After a failed switch the English texts stay in force.
  EXPECT_EQ(boxButtons(vb::vbOKCancel), QStringList({"Cancel", "OK"}));
}

// The detail view's date column is as wide as the dates it shows.
TEST(Dialogs, TheFileDialogShowsWholeDates) {
  vb::setDialogService(nullptr);
  QTemporaryDir dir;
  QFile(dir.path() + "/pick.bmp").open(QIODevice::WriteOnly);
  vb::CommonDialog cd;
  cd.setInitDir(dir.path());
  int shown = 0, needed = 0;
  whenShown<QFileDialog>([&](QFileDialog* d) {
    d->setViewMode(QFileDialog::Detail);
    auto* view = d->findChild<QTreeView*>("treeView");
    // The listing fills in after the dialog shows, so the test waits for a row before measuring.
    if (view && testsupport::waitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; })) {
      QStyleOptionViewItem opt;
      opt.initFrom(view);
      // Column 3 of Qt's file model is the modification date.
      shown = view->header()->sectionSize(3);
      needed = view->itemDelegate()->sizeHint(opt, view->model()->index(0, 3, view->rootIndex())).width();
    }
    d->reject();
  });
  cd.ShowOpen();
  vb::setDialogService(&dialogs());
  // needed stays 0 if the view was not found or no row appeared in time.
  ASSERT_GT(needed, 0) << "the file never showed";
  EXPECT_GE(shown, needed);
}

}  // namespace
