// A value typed into the Property Editor of the real main window marks the
// page modified, and the page can be saved with its own command: "Save Page"
// (Ctrl+S) follows the edit, although the edit runs no command and raises no
// change event of the controller, and the page file holds the new value.
#include <QAction>
#include <QFile>
#include <QLineEdit>

#include "inspector/propertygrid.h"
#include "studio/tests/inspectorstudio.h"

namespace qx {
namespace {

class PropertyEditSaveTest : public test::InspectorStudioTest {};

TEST_F(PropertyEditSaveTest, ATypedPageTitleCanBeSavedWithSavePage) {
  ASSERT_TRUE(form->ProjectCommands().OpenProject(ProjectFile()));
  window = OpenPage("Shop", "catalog");
  ASSERT_NE(window, nullptr);
  TVPage* page = window->PageModel();
  ASSERT_EQ(Binding()->Node(), page) << "the Property Editor shows the page";
  QAction* save = form->Action("actFileSavePage1");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !save->isEnabled(); }, 5000)) << "nothing to save yet";

  // Typed as a user types: into the row's editor, ended with Return.
  TInspectorGrid* grid = PEditForm()->Inspector();
  TInspectorRow* row = RowOf(nullptr, "title");
  ASSERT_NE(row, nullptr);
  grid->SetFocusedNode(row->Node());
  grid->ShowEditor();
  auto* edit = dynamic_cast<TInspectorLineEdit*>(grid->Editor());
  ASSERT_NE(edit, nullptr);
  edit->Line()->setFocus();
  // What the focus change sets off runs before the typing, as between a user's click and keys.
  QTest::qWait(100);
  edit->Line()->selectAll();
  QTest::keyClicks(edit->Line(), "Our catalogue");
  QTest::keyClick(edit->Line(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->FindByPath("title")->GetValue() == "Our catalogue"; }, 5000))
      << page->FindByPath("title")->GetValue();
  EXPECT_TRUE(page->GetModified());

  EXPECT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 5000)) << "Save Page follows the edit";
  save->trigger();
  EXPECT_FALSE(page->GetModified());
  QFile file(user.Native("work/shop/Shop/catalog.qxpa"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("<title>Our catalogue</title>"));
}

}  // namespace
}  // namespace qx
