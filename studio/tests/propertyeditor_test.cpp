// The Property Editor in the real main window: made and docked at start-up,
// its place written when the window closes, and editing an element of the
// sample's home page through it.
#include "studio/propertyeditor.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/inifile.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "inspector/proprunner.h"
#include "pagemodel/multielement.h"
#include "pagemodel/vpage.h"
#include "studio/tests/explorerfixture.h"
#include "uikit/mac/mactabset.h"

namespace qx {
namespace {

// Drives the docked editor through its real grid and checks the result on the page element, its
// control on the form and the written settings. The window installer runs once for the suite, so
// each main window built afterwards brings the editor with it. Page windows that a test opens are
// deleted before the base fixture takes the main window down.
class PropertyEditorWindowTest : public test::ExplorerWindowTest {
protected:
  static void SetUpTestSuite() {
    ExplorerWindowTest::SetUpTestSuite();
    InstallPropertyEditorWindow();
  }
  void TearDown() override {
    // Iterates over a copy of the list, because deleting a window may change the list behind
    // PageWindows.
    for (TPageForm* w : std::vector<TPageForm*>(PageWindows())) delete w;
    ExplorerWindowTest::TearDown();
  }
  TBaseElement* Find(TBaseElement* root, const std::string& name) const { return test::FindElementBelow(root, name); }
  TVPage* Home() const {
    TProjectSite* site = Site("Shop");
    return site ? dynamic_cast<TVPage*>(site->SubPages().Find("home")) : nullptr;
  }
  // Types into a row of the Property Editor as the user does and presses Enter.
  static void Type(TInspectorGrid* grid, TInspectorRow* row, const QString& text) {
    test::TypeUnposted(grid, row, text);
    // A fatal assertion inside a helper only leaves that helper, so the failure is checked here
    // before the editor is used.
    if (::testing::Test::HasFatalFailure()) return;
    QWidget* editor = grid->Editor();
    // Until Return is pressed the text is only in the editor and not in the property.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
};

TEST_F(PropertyEditorWindowTest, TheMainWindowDocksItUnderTheExplorerAndWritesItsPlace) {
  Show();
  TPEditForm* pedit = PEditForm();
  ASSERT_NE(pedit, nullptr);
  EXPECT_TRUE(pedit->IsDocked());
  EXPECT_EQ(pedit->parentWidget(), form->PEditPanel_Bottom());
  EXPECT_TRUE(pedit->isVisible());
  EXPECT_TRUE(InspectorServices().PropertyEditorExists());
  EXPECT_NE(MainPropRunner(), nullptr);
  pedit->DockRight()->click();
  EXPECT_EQ(pedit->parentWidget(), form->PEditPanel_Right());
  form->SaveToolWindowStates();
  // Read after the save. The fallbacks below are false and 0, so a missing entry fails the checks
  // instead of passing by default.
  const TIniFile ini(GetPositionsIniPath());
  EXPECT_TRUE(ini.ReadBool("ObjInspector", "Visible", false));
  EXPECT_TRUE(ini.ReadBool("ObjInspector", "Docked", false));
  // The site number belongs to the right-hand panel chosen by the click above.
  EXPECT_EQ(ini.ReadInteger("ObjInspector", "DockedSite", 0), 2);
  form.reset();
  EXPECT_EQ(PEditForm(), nullptr);
  EXPECT_EQ(MainPropRunner(), nullptr);
  EXPECT_FALSE(InspectorServices().PropertyEditorExists());
}

TEST_F(PropertyEditorWindowTest, AnElementOfTheHomePageIsEditedThroughIt) {
  Show();
  OpenShop();
  TPEditForm* pedit = PEditForm();
  ASSERT_NE(pedit, nullptr);
  TVPage* home = Home();
  ASSERT_NE(home, nullptr);
  auto* window = new TPageForm();
  form->MdiArea()->addSubWindow(window);
  window->show();
  window->AttachPage(home);
  ASSERT_TRUE(window->IsPageLoaded());
  TBaseElement* intro = Find(home, "Intro");
  ASSERT_NE(intro, nullptr);
  // Cleared first, so that the element is the only one selected.
  window->PageDesigner()->ClearSelection();
  window->PageDesigner()->AddToSelection(ElementControlWidget(intro));
  // Tells the editor about the new selection; the events are then processed so that its grid is up
  // to date before it is read.
  form->Controller()->NotifyChanged(true);
  QApplication::processEvents();
  TPropEdit* binding = pedit->Binding();
  TOMNode* shown = binding->Node();
  auto* multi = dynamic_cast<TMultiElement*>(shown);
  // A single selected element may be shown directly or inside a multi-element that holds just this
  // one; both are accepted.
  ASSERT_TRUE(shown == intro || (multi && multi->GetElementCount() == 1 && multi->GetElement(0) == intro));
  TInspectorGrid* grid = pedit->Inspector();
  // Rows are looked up by the properties of the node shown, which may be the wrapper, while the
  // results are checked on the element itself.
  TBaseElement* element = AsElement(shown);

  // A new caption: the control shows it, the row the stored value, and one undo step takes it back.
  const std::string old = intro->FindByPath("value")->GetValue();
  Type(grid, binding->FindPropertyRow(element->FindByPath("value")), "Fresh offers");
  EXPECT_EQ(intro->FindByPath("value")->GetValue(), "Fresh offers");
  EXPECT_EQ(ElementControlWidget(intro)->property("Text").toString(), "Fresh offers");
  EXPECT_EQ(binding->FindPropertyRow(element->FindByPath("value"))->Text(), "Fresh offers");
  form->Controller()->Undo();
  QApplication::processEvents();
  EXPECT_EQ(intro->FindByPath("value")->GetValue(), old);
  EXPECT_EQ(ElementControlWidget(intro)->property("Text").toString(), QString::fromStdString(old));

  // Red from the colour row's list.
  TInspectorRow* color = binding->FindPropertyRow(element->FindByPath("font.color"));
  ASSERT_NE(color, nullptr);
  Type(grid, color, "Red");
  // Fetched again, because posting a value may rebuild the rows and leave the old pointer stale.
  color = binding->FindPropertyRow(element->FindByPath("font.color"));
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->Text(), "Red");
  // Compared without regard to case: the row shows "Red", while the stored name may be written
  // differently.
  EXPECT_TRUE(SameText(intro->FindByPath("font.color")->GetValue(), "red"))
      << intro->FindByPath("font.color")->GetValue();
  EXPECT_EQ(ElementControlWidget(intro)->palette().color(QPalette::WindowText), QColor(Qt::red));

  // "Visual" keeps only the visual rows.
  pedit->CategoryTabset()->SetSelected(1);
  // The second tab filters to category 'v': the rectangle keeps its row and the bookmark loses it.
  EXPECT_EQ(binding->Category(), 'v');
  EXPECT_NE(binding->FindPropertyRow(element->FindByPath("rect")), nullptr);
  EXPECT_EQ(binding->FindPropertyRow(element->FindByPath("bookmark")), nullptr);
  pedit->CategoryTabset()->SetSelected(0);
  // Detaches the editor from the element before TearDown deletes the page window.
  binding->InspectNode(nullptr);
}

}  // namespace
}  // namespace qx
