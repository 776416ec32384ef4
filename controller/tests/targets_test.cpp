// The element format and property commands act on, the edit state of page
// windows, the element kinds' capabilities and the active page queries.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextTable>

#include "controller/targetelement.h"
#include "controller/tests/bindingfixture.h"
#include "elements/condpanel.h"
#include "elements/elementcontrols.h"
#include "elements/richtext.h"
#include "foundation/strutils.h"
#include "pagemodel/multielement.h"

namespace qx::test {
namespace {

// Before a test body runs, the bind project is open and its fixture page is shown in a loaded,
// activated window. Activation matters to the tests that set keyboard focus in that window.
class TargetTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
    window->activateWindow();
  }

  // Replaces the selection instead of extending it, so an empty list leaves nothing selected. The
  // handler is notified last, and the tests read its target or the inspector only after that.
  void Select(const std::vector<std::string>& names) {
    window->PageDesigner()->ClearSelection();
    for (const std::string& n : names) window->PageDesigner()->AddToSelection(ElementControlWidget(Find(page, n)));
    handler->NotifyChanged(true);
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

// No selection gives the page itself, two elements give a view over both, and one element gives a
// single target. That target need not carry the selected name: selecting Switch yields the element
// found as First.
TEST_F(TargetTest, TheTargetFollowsTheSelection) {
  Select({});
  EXPECT_EQ(handler->GetTargetElement(), page);

  Select({"Name", "Loose"});
  auto* view = dynamic_cast<TMultiElement*>(handler->GetTargetElement());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetElementCount(), 2);
  // Written once through the view and read back from both elements, which shows that the view
  // passes the change on.
  view->SetFontPart("family", "Georgia", true);
  for (const char* name : {"Name", "Loose"}) {
    SCOPED_TRACE(name);
    TProperty* family = Find(page, name)->FindByPath("font.family");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetValue(), "Georgia");
  }

  Select({"Switch"});
  EXPECT_EQ(handler->GetTargetElement(), Find(page, "First"));
}

TEST_F(TargetTest, InLiveEditingTheFocusedRichTextIsTheTarget) {
  // With the designer off, the focused control decides the target and not the designer's
  // selection.
  window->SetDesignerActive(false);
  auto* notes = qobject_cast<TECustomRichViewEdit*>(ElementControlWidget(Find(page, "Notes")));
  ASSERT_NE(notes, nullptr);
  // The caret in a cell of a table of the text.
  QTextCursor cursor(notes->document());
  cursor.movePosition(QTextCursor::End);
  QTextTable* table = cursor.insertTable(2, 2);
  ASSERT_NE(table, nullptr);
  // Cell indexes start at zero, so (1, 1) is the last cell of the 2 by 2 table.
  notes->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
  // Makes sure the caret really is inside the table, as the test would otherwise pass without
  // covering that case.
  ASSERT_NE(notes->textCursor().currentTable(), nullptr);
  notes->setFocus();
  QApplication::processEvents();
  if (window->focusWidget() != notes) GTEST_SKIP() << "no focus on this platform";
  EXPECT_EQ(handler->GetTargetElement(), Find(page, "Notes"));
  window->setFocus();
}

// The table holds three combinations: dock and anchor (6, 7, 15, 21), anchor only (11, 12, 18) and
// neither (2, 8, 10). None of the kinds listed can dock without also being able to anchor.
TEST(KindCapabilities, DockAndAnchorByKind) {
  struct Case {
    int kind;
    bool dock;
    bool anchor;
  };
  const Case cases[] = {{7, true, true},    {8, false, false}, {11, false, true}, {18, false, true}, {12, false, true},
                        {10, false, false}, {6, true, true},   {2, false, false}, {15, true, true},  {21, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto element = MakeNode<TBaseElement>();
    element->SetElementType(c.kind);
    EXPECT_EQ(CanDockElement(element.get()), c.dock);
    EXPECT_EQ(CanAnchorElement(element.get()), c.anchor);
  }
  EXPECT_FALSE(CanDockElement(nullptr));
  EXPECT_FALSE(CanAnchorElement(nullptr));
}

// A size given as a macro has no number to show, so "$vof(size)" reads as 0 while "14pt" reads as
// 14. The family has to come through as Arial in both cases.
TEST_F(TargetTest, AMacroFontSizeLeavesTheSizeAtZero) {
  TBaseElement* name = Find(page, "Name");
  struct Case {
    const char* size;
    int points;
  };
  for (const Case& c : {Case{"$vof(size)", 0}, Case{"14pt", 14}}) {
    SCOPED_TRACE(c.size);
    PauseMessenger();
    name->SetSubValueByPath("font.size", c.size);
    ResumeMessenger();
    TFontBarState state;
    GetElementFontState(name, state);
    EXPECT_EQ(state.Size, c.points);
    EXPECT_EQ(state.Family, "Arial");
  }
}

TEST_F(TargetTest, FindNextNeedsAFocusedTextFieldAndAnEarlierSearch) {
  window->SetDesignerActive(false);
  QWidget* edit = ElementControlWidget(Find(page, "Name"));
  edit->setFocus();
  QApplication::processEvents();
  if (window->focusWidget() != edit) GTEST_SKIP() << "no focus on this platform";
  // Only the find-next flag may differ between the two passes: false after the empty search text,
  // true after "Ann".
  for (const char* search : {"", "Ann"}) {
    SCOPED_TRACE(search);
    window->SetLastSearchText(search);
    bool canEdit, text, findNext, undo, redo, design;
    GetPageEditState(window, canEdit, text, findNext, undo, redo, design);
    EXPECT_FALSE(canEdit);
    EXPECT_TRUE(text);
    EXPECT_EQ(findNext, std::string(search) != "");
    EXPECT_FALSE(design);
  }
}

TEST_F(TargetTest, DesignModeEditStateHasTheHistory) {
  bool canEdit, text, findNext, undo, redo, design;
  GetPageEditState(window, canEdit, text, findNext, undo, redo, design);
  EXPECT_TRUE(canEdit);
  EXPECT_TRUE(design);
  EXPECT_FALSE(undo);
  // Moving a control is the edit that makes undo available. Redo stays off because nothing has
  // been undone yet.
  SetControlBounds(ElementControlWidget(Find(page, "Send")), QRect(300, 10, 80, 24));
  GetPageEditState(window, canEdit, text, findNext, undo, redo, design);
  EXPECT_TRUE(undo);
  EXPECT_FALSE(redo);
  // The flags still hold true values from the call before, so this also shows that a null window
  // overwrites them and does not leave them alone.
  GetPageEditState(nullptr, canEdit, text, findNext, undo, redo, design);
  EXPECT_FALSE(canEdit || text || findNext || undo || redo || design);
}

TEST_F(TargetTest, AMinimisedActiveWindowGivesNoActivePage) {
  QMdiArea area;
  area.resize(1200, 900);
  area.show();
  SetPageWindowArea(&area);
  auto* first = new TPageForm();
  QMdiSubWindow* one = area.addSubWindow(first);
  one->show();
  first->AttachPage(page);
  auto* second = new TPageForm();
  QMdiSubWindow* two = area.addSubWindow(second);
  two->show();
  second->AttachPage(Page("Site1", "zero"));
  area.setActiveSubWindow(two);
  QApplication::processEvents();
  EXPECT_EQ(PageWindowCount(), 2);
  EXPECT_EQ(GetActivePageForm(), second);
  // Minimising separates the two queries: the window remains the last page form but no longer
  // counts as the active one.
  two->showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(GetLastPageForm(), second);
  EXPECT_EQ(GetActivePageForm(), nullptr);
  // The area is local to this test, so it is unregistered before it is destroyed.
  SetPageWindowArea(nullptr);
}

// Width and height must match as a pair. 1024x600 shares its width with a known size and 600x800
// is a known size turned round, yet both fall to the catch-all index 6.
TEST(ResolutionIndex, KnownSizesAndTheRest) {
  struct Case {
    int w, h, index;
  };
  for (const Case& c : {Case{640, 480, 0}, Case{800, 600, 1}, Case{1024, 768, 2}, Case{1152, 864, 3},
                        Case{1280, 1024, 4}, Case{1600, 1200, 5}, Case{1024, 600, 6}, Case{600, 800, 6}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(ResolutionIndex(c.w, c.h), c.index);
  }
}

TEST_F(TargetTest, TheInspectorShowsThePageOrTheSelection) {
  inspector.calls.clear();
  Select({});
  EXPECT_EQ(inspector.shown, page);
  Select({"Name", "Send"});
  EXPECT_EQ(inspector.shown, page->Selection());
  // With showing switched off, a new selection must leave the inspector without anything shown.
  inspector.showing = false;
  Select({"Name"});
  EXPECT_EQ(inspector.shown, nullptr);
}

}  // namespace
}  // namespace qx::test
