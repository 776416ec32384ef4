#include "foundation/messages.h"

#include <gtest/gtest.h>

#include "foundation/testing/testutil.h"

namespace qx {
namespace {

TEST(CannedMessages, CannedMessagesGoThroughTheUIServices) {
  auto& rec = test::Recorder();
  rec.Calls.clear();
  rec.Answers = {mrNo, mrYes};
  EXPECT_FALSE(AskUseExistingPage("home.qxpa"));
  EXPECT_TRUE(AskReplaceFile("a.txt"));
  ShowHelpFileNotFound("x.chm");
  ASSERT_EQ(rec.Calls.size(), 3u);
  EXPECT_EQ(rec.Calls[0].message,
            "A page named \"home.qxpa\" already exsits on disk.Do you want to use it instead of creating a new one?"
            "\n\nSelect \"No\" to create a new page by overwriting the existing one.");
  EXPECT_EQ(rec.Calls[0].buttons, mbYesNo);
  EXPECT_EQ(rec.Calls[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(rec.Calls[1].message, "\"a.txt\" already exists.\nDo you want to replace it?");
  EXPECT_EQ(rec.Calls[2].message, "Help file \"x.chm\" not found.");
  EXPECT_EQ(rec.Calls[2].caption, "Information");
}

}  // namespace
}  // namespace qx
