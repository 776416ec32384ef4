// Every fixed question and notice: caption, kind, buttons, text and what the answer gives.
#include <gtest/gtest.h>

#include <functional>

#include "controller/controllermessages.h"
#include "foundation/sysexception.h"
#include "foundation/testing/testutil.h"

namespace qx {
namespace {

using test::Recorder;

struct MessageCase {
  const char* name;
  std::function<int()> show;  // the routine's answer as a number (-1 for none)
  int answer;                 // what the user presses
  const char* caption;
  TMsgDlgType kind;
  TMsgDlgButtons buttons;
  const char* text;
  int result;
};

int None(const std::function<void()>& f) {
  f();
  return -1;
}

const MessageCase kCases[] = {
    {"PageOpenWarning", [] { return None(ShowPageOpenWarning); }, mrOk, "Warning", TMsgDlgType::mtWarning, mbOKOnly,
     "Page is open or has open sub-page(s).\rClose them before removing the page.", -1},
    {"SiteOpenWarning", [] { return None(ShowSiteOpenWarning); }, mrOk, "Warning", TMsgDlgType::mtWarning, mbOKOnly,
     "Site has open page(s).\rClose them before removing the site.", -1},
    {"RemoveSite", [] { return int(ConfirmRemoveSite()); }, mrYes, "Confirm", TMsgDlgType::mtConfirmation, mbYesNo,
     "Are you sure you want to remove site?\r\rNote:\rThis will only remove the site from project. It will not be "
     "deleted from the disk. \rIf you want, later you can insert it back to project.",
     1},
    {"RemoveSiteNo", [] { return int(ConfirmRemoveSite()); }, mrNo, "Confirm", TMsgDlgType::mtConfirmation, mbYesNo,
     nullptr, 0},
    {"RemovePageWithSubPages", [] { return int(ConfirmRemovePageWithSubPages()); }, mrYes, "Confirm",
     TMsgDlgType::mtConfirmation, mbYesNo,
     "Page contains sub-pages. If you remove it, contained sub-pages will also be removed from project.\rAre you sure "
     "you want to remove it?",
     1},
    {"DeletePageFile", [] { return int(ConfirmDeletePageFile("home")); }, mrNo, "Confirm", TMsgDlgType::mtConfirmation,
     mbYesNo, "Page \"home\" will also be deleted from disk. Are you sure you want to delete this file permanently?",
     0},
    {"Replace", [] { return int(ConfirmReplace(nullptr, "/tmp/a.css")); }, mrYes, "Confirm",
     TMsgDlgType::mtConfirmation, mbYesNo, "\"/tmp/a.css\" already exists.\rDo you want to replace it?", 1},
    {"SaveScript", [] { return ConfirmSaveScript(); }, mrCancel, "Confirmation", TMsgDlgType::mtConfirmation,
     mbYesNoCancel, "Script has been modified.\r\rDo you want to save the changes?", mrCancel},
    {"SaveCode", [] { return ConfirmSaveCode(); }, mrNo, "Confirmation", TMsgDlgType::mtConfirmation, mbYesNoCancel,
     "Code has been modified.\r\rDo you want to save the changes?", mrNo},
    {"SaveImageMap", [] { return ConfirmSaveImageMap(); }, mrYes, "Confirmation", TMsgDlgType::mtConfirmation,
     mbYesNoCancel, "Image-map has been modified.\r\rDo you want to save the changes?", mrYes},
    {"InvalidVariantName", [] { return None([] { ShowInvalidVariantName("e n"); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "'e n' is not a valid page variant name.", -1},
    {"SaveChanges", [] { return ConfirmSaveChanges("/p/shop.qxpr"); }, mrCancel, "Confirmation",
     TMsgDlgType::mtConfirmation, mbYesNoCancel,
     "\"/p/shop.qxpr\" has been modified.\r\rDo you want to save the changes?", mrCancel},
    {"ProjectLoadError", [] { return None([] { ShowProjectLoadError("/p/x.qxpr"); }); }, mrOk, "Error",
     TMsgDlgType::mtCustom, mbOKOnly, "Error loading project: \"/p/x.qxpr\".", -1},
    {"RemoveMissingPage", [] { return int(ConfirmRemoveMissingPage("detail")); }, mrYes, "Error",
     TMsgDlgType::mtConfirmation, mbYesNo,
     "Page \"detail\" does not have a matching file on disk.\rDo you want to remove it from the project?", 1},
    {"MessageBoxWarning", [] { return None([] { ShowMessageBox("Theme saved.", true); }); }, mrOk,
     "Quillon Application Studio", TMsgDlgType::mtWarning, mbOKOnly, "Theme saved.", -1},
    {"MessageBoxInformation", [] { return None([] { ShowMessageBox("Theme saved.", false); }); }, mrOk,
     "Quillon Application Studio", TMsgDlgType::mtInformation, mbOKOnly, "Theme saved.", -1},
    {"ErrorBox", [] { return None([] { ShowErrorBox("It went wrong."); }); }, mrOk, "Quillon Application Studio",
     TMsgDlgType::mtError, mbOKOnly, "It went wrong.", -1},
    {"ExceptionBox", [] { return None([] { ShowExceptionBox(EQXSysException("Broken page.", 3)); }); }, mrOk,
     "Quillon Application Studio", TMsgDlgType::mtError, mbOKOnly, "Broken page.", -1},
    {"SearchNotFound", [] { return None([] { ShowSearchNotFound("abc"); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "Search string \"abc\" not found.", -1},
    {"ReplaceSummaryClamped", [] { return None([] { ShowReplaceSummary("abc", 3, 5); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "Found \"3\" occurence of search string \"abc\" and replaced \"3\" of them.",
     -1},
    {"ReplaceSummaryFewer", [] { return None([] { ShowReplaceSummary("abc", 4, 2); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "Found \"4\" occurence of search string \"abc\" and replaced \"2\" of them.",
     -1},
    {"ReplaceSummaryNothingFound", [] { return None([] { ShowReplaceSummary("abc", 0, 7); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "Search string \"abc\" not found.", -1},
    {"ReplaceSummaryNegative", [] { return None([] { ShowReplaceSummary("abc", 2, -1); }); }, mrOk, "Information",
     TMsgDlgType::mtInformation, mbOKOnly, "Found \"2\" occurence of search string \"abc\" and replaced \"0\" of them.",
     -1},
};

class ControllerMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ControllerMessages, ShowsAndAnswers) {
  const MessageCase& c = GetParam();
  Recorder().Calls.clear();
  Recorder().Answers.assign({c.answer});
  EXPECT_EQ(c.show(), c.result);
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  const auto& call = Recorder().Calls[0];
  EXPECT_EQ(call.caption, c.caption);
  EXPECT_EQ(call.type, c.kind);
  EXPECT_EQ(call.buttons, c.buttons);
  if (c.text) {
    EXPECT_EQ(call.message, c.text);
  }
  Recorder().Answers.clear();
}

INSTANTIATE_TEST_SUITE_P(All, ControllerMessages, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerMessagesHook, AfterElementsInsertedDoesNothing) {
  Recorder().Calls.clear();
  AfterElementsInserted("Button1", TInsertedElementInfo{27});
  EXPECT_TRUE(Recorder().Calls.empty());
}

}  // namespace
}  // namespace qx
