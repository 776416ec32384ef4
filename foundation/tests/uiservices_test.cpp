#include "foundation/uiservices.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/eventlog.h"

namespace qx {
namespace {

TEST(DefaultButton, OkThenYesThenRetry) {
  const std::pair<TMsgDlgButtons, TModalResult> cases[] = {
      {mbOKOnly, mrOk},
      {mbOKCancel, mrOk},
      {MsgButton(mbOK) | MsgButton(mbYes) | MsgButton(mbRetry), mrOk},
      {mbYesNo, mrYes},
      {mbYesNoCancel, mrYes},
      {MsgButton(mbYes) | MsgButton(mbRetry), mrYes},
      {MsgButton(mbRetry) | MsgButton(mbCancel), mrRetry},
      {MsgButton(mbAbort) | MsgButton(mbRetry) | MsgButton(mbIgnore), mrRetry},
      {MsgButton(mbNo) | MsgButton(mbCancel), mrNone},
      {MsgButton(mbHelp), mrNone},
      {0, mrNone},
  };
  for (const auto& [buttons, result] : cases) EXPECT_EQ(DefaultMsgResult(buttons), result) << buttons;
}

// Nobody is there to click: each message goes to the log and to standard
// error, and the answer is the one a user pressing Enter would give.
TEST(LoggingServices, LogEachMessageAndAnswerTheDefaultButton) {
  struct Case {
    std::string caption;
    std::string message;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    std::string logged;
    int level;
    int answer;
  };
  const Case cases[] = {
      {"Build", "Disk full.", TMsgDlgType::mtError, mbOKOnly, "Build: Disk full.", 3, mrOk},
      {"", "Disk full.", TMsgDlgType::mtError, mbOKOnly, "Error: Disk full.", 3, mrOk},
      {"", "Low memory.", TMsgDlgType::mtWarning, mbOKCancel, "Warning: Low memory.", 2, mrOk},
      {"", "Done.", TMsgDlgType::mtInformation, mbOKOnly, "Information: Done.", 1, mrOk},
      {"", "Save changes?", TMsgDlgType::mtConfirmation, mbYesNoCancel, "Confirm: Save changes?", 1, mrYes},
      {"", "Plain.", TMsgDlgType::mtCustom, mbYesNo, "Plain.", 1, mrYes},
      {"Ask", "Go on?", TMsgDlgType::mtCustom, MsgButton(mbNo) | MsgButton(mbCancel), "Ask: Go on?", 1, mrNone},
  };
  TVantorEventHandler* log = GetEventHandler();
  log->ResetClearLock();
  log->Clear();
  LoggingUIServices services;
  for (const Case& c : cases) {
    const int before = log->Count();
    testing::internal::CaptureStderr();
    const int answer = services.MessageDlg(c.caption, c.message, c.type, c.buttons);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged + "\n") << c.message;
    EXPECT_EQ(answer, c.answer) << c.message;
    ASSERT_EQ(log->Count(), before + 1) << c.message;
    EXPECT_EQ(log->GetItem(before)->Text(), c.logged);
    EXPECT_EQ(log->GetItem(before)->Level(), c.level) << c.logged;
  }
  EXPECT_EQ(log->HighestLevel(), 3);
  log->Clear();
}

TEST(LoggingServices, ConveniencesAnswerWithoutAUser) {
  auto old = SetUIServices(std::make_unique<LoggingUIServices>());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(AskYesNo("Overwrite?"));
  EXPECT_EQ(QXMessageDlg("", "Retry?", TMsgDlgType::mtWarning, MsgButton(mbRetry) | MsgButton(mbCancel)), mrRetry);
  MessageBeep();  // no sound and no line
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Confirm: Overwrite?\nWarning: Retry?\n");
  SetUIServices(std::move(old));
  GetEventHandler()->Clear();
}

TEST(LoggingServicesDeathTest, HaltWritesTheMessageAndEndsWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoggingUIServices services;
  EXPECT_EXIT(services.Halt("Cannot go on."), testing::ExitedWithCode(1), "^Cannot go on\\.\n$");
}

}  // namespace
}  // namespace qx
