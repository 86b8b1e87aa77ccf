// The about box: its texts, OK and the close box, the mail and web buttons,
// and the system-information tool found through the lookup table.
#include "velistrom/help/frmAbout.h"

#include "platform/SystemLookup.h"
#include "platform/forms/App.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "velistrom/core/Ressources.h"
#include "velistrom/help/MainSide.h"
#include "velistrom/core/GlobTextes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the two calls the about box makes into the main side, so a test can tell OK from the
// close box; the back colour is a fixed value.
struct RecordedMain : help::MainSide {
  int restarts = 0;
  int mails = 0;
  void restartPeriodicIfSelected() override { ++restarts; }
  void envoimail() override { ++mails; }
  vb::Color mainBackColor() override { return 0x123456; }
};

// The lookup table as a machine would carry it.
void WriteLookup(const QByteArray& text) {
  // The lookup file's folder may not exist yet, so it is made first. Truncate replaces any earlier
  // table, and an empty text leaves an empty table.
  QDir().mkpath(QFileInfo(platform::lookupFile()).path());
  QFile f(platform::lookupFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// A tool that writes its arguments, one a line, into the file next to it.
QString StubTool(const QTemporaryDir& dir, const QString& name) {
  // "$0.args" is the script's own path plus ".args", which is where ArgsOf reads. printf '%s\n'
  // puts each argument on its own line, so "all parts" stays one argument.
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
  f.close();
  // Without the owner's execute bit the tool could not be started.
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  return path;
}

QStringList ArgsOf(const QString& tool) {
  QFile f(tool + ".args");
  // The tool runs in its own process, so its file may appear after the click returns; this waits
  // up to 10 s and gives an empty list if nothing comes. With no arguments, printf still writes
  // one newline, so the size is 1 and the split gives an empty list.
  if (!QTest::qWaitFor([&] { return f.exists() && f.size() >= 0 && QFileInfo(f).size() > 0; }, 10000)) return {};
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    help::setMainSide(&main_);
    gLng096 = "A screen-capture tool";
    gLng097 = "No warranty";
    gLng098 = "Write to us";
    gLng099 = "About Velistrom";
    gLng100 = "System information...";
    gLng129 = "System information is not available";
    gLng183 = "Thanks";
    gLng203 = "mailto:someone@example.org";
  }
  // Removing the lookup file means the next test starts with no table.
  void TearDown() override {
    frmAbout.destroyNow();
    help::setMainSide(nullptr);
    QFile::remove(platform::lookupFile());
  }
  RecordedMain main_;
};

TEST_F(AboutTest, LoadingSetsTheTextsAndTheVersion) {
  vb::App.setTitle("Velistrom");
  FrmAbout& a = frmAbout();
  EXPECT_EQ(a.Caption(), "About Velistrom");
  EXPECT_EQ(a.lblTitle.Caption(), "Velistrom");
  EXPECT_EQ(a.lblVersion.Caption(), "Version " VELISTROM_PROJECT_VERSION) << "the project's own version";
  EXPECT_EQ(a.lblDescription.Caption(), gLng096);
  EXPECT_EQ(a.lblDisclaimer.Caption(), gLng097);
  EXPECT_EQ(a.labmail.Caption(), gLng098);
  EXPECT_EQ(a.cmdSysInfo.Caption(), gLng100);
  EXPECT_EQ(a.LabRemerc.Caption(), gLng183);
  // VersionText joins the three numbers with dots after "Version": 1, 0, 12 gives "Version
  // 1.0.12".
  EXPECT_EQ(help::VersionText(1, 0, 12), "Version 1.0.12");
  EXPECT_EQ(help::VersionText(0, 7, 0), "Version 0.7.0");
}

TEST_F(AboutTest, OkRestartsPeriodicCaptureButTheCloseBoxDoesNot) {
  frmAbout().Show();
  // Closing the widget the way the close box would; processEvents lets the close be handled before
  // the checks.
  frmAbout().widget()->close();  // the close box
  QCoreApplication::processEvents();
  EXPECT_FALSE(frmAbout.isLoaded());
  EXPECT_EQ(main_.restarts, 0);

  frmAbout().Show();
  frmAbout().cmdOK_Click();
  EXPECT_FALSE(frmAbout.isLoaded());
  EXPECT_EQ(main_.restarts, 1);
}

TEST_F(AboutTest, TheMailButtonAsksTheMainWindow) {
  frmAbout().Cdemail_Click();
  EXPECT_EQ(main_.mails, 1);
  EXPECT_TRUE(frmAbout.isLoaded());
}

// The two graphical buttons show the pictures drawn beside the programs, not
// their fallback captions.
TEST_F(AboutTest, TheMailAndWebButtonsShowTheShippedPictures) {
  // The resource folder is set only while the box loads, then cleared so later tests do not find
  // the pictures.
  core::setDossierRessources(testenv::binDir());
  FrmAbout& a = frmAbout();
  core::setDossierRessources(QString());
  EXPECT_FALSE(a.Cdemail.Picture().isNull());
  EXPECT_NE(a.Cdemail.Caption(), "@");
  EXPECT_FALSE(a.CdeDon.Picture().isNull());
  EXPECT_NE(a.CdeDon.Caption(), "www");
}

TEST_F(AboutTest, TheWebButtonOpensNothingButAWebAddress) {
  // A mailto address is refused silently (nothing to script, no box).
  frmAbout().CdeDon_Click();
  EXPECT_TRUE(testenv::dialogs().shown().empty());
}

TEST_F(AboutTest, WithoutTheToolInTheTableTheBoxSaysSo) {
  // The tool entry under HKEY_CURRENT_USER is not used: both tables end in the "not available"
  // box.
  for (const QByteArray& table : {QByteArray(), QByteArray("[HKEY_CURRENT_USER]\nSOFTWARE\\Microsoft\\Shared%20Tools\\MSINFO\\PATH=/bin/true\n")}) {
    WriteLookup(table);
    testenv::dialogs().expectMsgBox(gLng129, vb::vbOK);
    frmAbout().cmdSysInfo_Click();
    testenv::dialogs().verify();
    EXPECT_EQ(testenv::dialogs().shown().back().buttons, vb::vbOKOnly);
  }
}

TEST_F(AboutTest, TheFirstLocationIsStartedWithItsArgumentsWithoutAFileTest) {
  QTemporaryDir dir;
  const QString tool = StubTool(dir, "sys info");
  // A command line: the program in double quotes (its name has a blank), then its arguments.
  WriteLookup("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Microsoft\\Shared%20Tools\\MSINFO\\PATH=\"\\\"" + tool.toUtf8() +
              "\\\" --report \\\"all parts\\\"\"\n"
              // The second location names a folder without the tool: never reached.
              "SOFTWARE\\Microsoft\\Shared%20Tools%20Location\\MSINFO=/nonexistent\n");
  frmAbout().cmdSysInfo_Click();
  EXPECT_EQ(ArgsOf(tool), (QStringList{"--report", "all parts"}));
  EXPECT_TRUE(testenv::dialogs().shown().empty());
}

TEST_F(AboutTest, AFirstLocationThatCannotStartSaysSo) {
  // A first location that names a tool which cannot start gives the same box.
  WriteLookup("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Microsoft\\Shared%20Tools\\MSINFO\\PATH=/nonexistent/tool\n");
  testenv::dialogs().expectMsgBox(gLng129, vb::vbOK);
  frmAbout().cmdSysInfo_Click();
}

TEST_F(AboutTest, TheSecondLocationNeedsTheToolInItsFolder) {
  QTemporaryDir dir;
  // A folder with no MSINFO32 in it ends in the box.
  WriteLookup("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Microsoft\\Shared%20Tools%20Location\\MSINFO=" +
              dir.path().toUtf8() + "\n");
  testenv::dialogs().expectMsgBox(gLng129, vb::vbOK);
  frmAbout().cmdSysInfo_Click();
  testenv::dialogs().verify();

  // Once MSINFO32 is in the folder, it is started with no arguments, so its .args file exists but
  // the list is empty.
  const QString tool = StubTool(dir, "MSINFO32");
  frmAbout().cmdSysInfo_Click();
  EXPECT_EQ(ArgsOf(tool), QStringList());
  EXPECT_TRUE(QFileInfo::exists(tool + ".args"));
}

}  // namespace
