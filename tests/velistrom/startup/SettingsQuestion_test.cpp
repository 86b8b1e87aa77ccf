// The start's question when "params.txt" cannot be read (reset the settings?)
// as a quit signal comes.
#include "platform/Hold.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Wait.h"
#include "velistrom/core/Params.h"
#include "velistrom/startup/Splash.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A box that the session end reaches while it is open: the signal comes, the
// box's loop takes it, and the user's Yes lands just then.
class YesAsTheSessionEnds : public vb::DialogService {
 public:
  int msgBox(const QString& prompt, int, const QString&) override {
    prompts << prompt;
    std::raise(SIGTERM);
    EXPECT_TRUE(testsupport::waitFor([] { return platform::sessionEndAsked().load(); }, 3000));
    return vb::vbYes;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
    ADD_FAILURE() << "an input box";
    return std::nullopt;
  }
  std::optional<QString> fileDialog(int, const vb::CommonDialog&) override {
    ADD_FAILURE() << "a file dialog";
    return std::nullopt;
  }
  bool printerDialog(vb::CommonDialog&) override {
    ADD_FAILURE() << "a printer dialog";
    return false;
  }
  QStringList prompts;
};

// Nobody answered: the question counts as No, nothing is reset, the start ends.
TEST(SettingsQuestion, AQuitWhileItIsOpenCountsAsNoAndResetsNothing) {
  vb::installSessionEndHandlers();
  ASSERT_TRUE(PrepDossiers());
  const QString path = CheminParams();
  const QByteArray unreadable = "one line only\r\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unreadable);
  }
  YesAsTheSessionEnds box;
  vb::setDialogService(&box);
  const ChargtParamStatus status = chargtparam();
  vb::setDialogService(&testenv::dialogs());
  EXPECT_EQ(status, ChargtParamStatus::FinProgramme);
  EXPECT_EQ(testsupport::readFile(path), unreadable);
  EXPECT_EQ(box.prompts.size(), 1) << "a word of a reset that was not asked for";
}

}  // namespace
