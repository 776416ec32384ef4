// The "Server Item Types" dialog driven offscreen: only the project's own
// types can be replaced or removed, names and locations are checked, and OK
// writes the project's types into the project and the program's list.
#include "deploy/gui/serveritems.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/testing/testutil.h"
#include "model/serveritemtypes.h"
#include "pagemodel/tests/projectfixture.h"

namespace qx {
namespace {

// The tests build the dialog on a fresh project, type into its fields through Edit and call the
// click handlers directly. The result is read from the tree rows, the recorded messages and, after
// OK, the project itself. The list of types is global and outlives a test, so SetUp and TearDown
// both strip it; the row counts of 6 depend on that. Selecting a row feeds the fields and the
// buttons, so the order of clicks matters.
class ServerItemsDialogTest : public test::ProjectTest {
protected:
  void SetUp() override {
    ProjectTest::SetUp();
    ServerItemTypes().RemoveUserTypes();
    ServerItemTypes().RemoveLibraryTypes();
    project = NewProject();
    // Cleared last, so that messages recorded during the setup do not reach Warnings().
    test::Recorder().Calls.clear();
  }
  void TearDown() override {
    ServerItemTypes().RemoveUserTypes();
    ProjectTest::TearDown();
  }
  // Matches the first column exactly and answers null when no row has the name, which is also how
  // the removal is checked.
  QTreeWidgetItem* Row(TFormServerItemTypes& dialog, const QString& name) {
    for (int i = 0; i < dialog.SITypes()->topLevelItemCount(); ++i)
      if (dialog.SITypes()->topLevelItem(i)->text(0) == name) return dialog.SITypes()->topLevelItem(i);
    return nullptr;
  }
  void Edit(TFormServerItemTypes& dialog, const char* name, const char* caption, const char* location) {
    dialog.EditName()->setText(name);
    dialog.EditCaption()->setText(caption);
    dialog.EditDefLoc()->setText(location);
  }
  // Keeps the order of the calls, so comparing with a list checks the number of messages as well
  // as their sequence.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& call : test::Recorder().Calls) out.push_back(call.message);
    return out;
  }
  TProject* project = nullptr;
};

TEST_F(ServerItemsDialogTest, BuiltInTypesAreShownButCannotBeChanged) {
  TFormServerItemTypes dialog(project);
  ASSERT_EQ(dialog.SITypes()->topLevelItemCount(), 6);
  QTreeWidgetItem* java = Row(dialog, "java");
  ASSERT_NE(java, nullptr);
  EXPECT_EQ(java->text(2), "/WEB-INF/classes");
  dialog.SITypes()->setCurrentItem(java);
  EXPECT_EQ(dialog.EditCaption()->text(), "Java Class");
  EXPECT_FALSE(dialog.BtnReplace()->isEnabled());
  EXPECT_FALSE(dialog.BtnRemove()->isEnabled());
  // Adding a built-in name again does nothing and says nothing.
  Edit(dialog, " java ", "Other", "/x");
  // The blanks around " java " do not make it a new name: the count stays at 6.
  dialog.btnAddClick();
  EXPECT_EQ(dialog.SITypes()->topLevelItemCount(), 6);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(ServerItemsDialogTest, NamesAndLocationsAreChecked) {
  TFormServerItemTypes dialog(project);
  Edit(dialog, "docs", "Documents", "WEB-INF/docs");
  dialog.btnAddClick();
  Edit(dialog, "1docs", "Documents", "/WEB-INF/docs");
  dialog.btnAddClick();
  // The first entry lacks the leading slash, the second starts its name with a digit. With one
  // mistake per click, the messages map to the clicks in order.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Default location is invalid.", "Name is invalid."}));
  EXPECT_EQ(dialog.SITypes()->topLevelItemCount(), 6);
}

TEST_F(ServerItemsDialogTest, OkWritesTheProjectTypes) {
  TFormServerItemTypes dialog(project);
  Edit(dialog, "docs", "Documents", "/WEB-INF/docs");
  dialog.btnAddClick();
  QTreeWidgetItem* docs = Row(dialog, "docs");
  ASSERT_NE(docs, nullptr);
  EXPECT_TRUE(dialog.BtnReplace()->isEnabled());
  Edit(dialog, "docs", "Papers", "/WEB-INF/papers");
  dialog.btnReplaceClick();
  // Replacing changes the row in place, so the pointer taken before the click still shows the new
  // caption.
  EXPECT_EQ(docs->text(1), "Papers");
  Edit(dialog, "tmp", "Temporary", "/tmp");
  dialog.btnAddClick();
  // Nothing is selected by hand: the click acts on the row just added.
  dialog.btnRemoveClick();
  EXPECT_EQ(Row(dialog, "tmp"), nullptr);
  dialog.btnOKClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TOMPropList& own = project->ServerItemTypeHolder().SubProperties();
  ASSERT_EQ(own.Count(), 1);
  EXPECT_EQ(own.GetItem(0)->GetName(), "docs");
  EXPECT_EQ(own.GetItem(0)->GetAttr("defloc"), "/WEB-INF/papers");
  // The stored "/WEB-INF/papers" is answered without its leading slash, with backslashes and with
  // one at the end.
  EXPECT_EQ(ServerItemTypeLocation("docs"), "WEB-INF\\papers\\");
  ASSERT_NE(ServerItemTypes().FindByName("docs"), nullptr);
  EXPECT_EQ(ServerItemTypes().FindByName("docs")->Kind(), sikProject);
}

}  // namespace
}  // namespace qx
