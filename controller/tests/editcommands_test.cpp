// Cut, copy and paste of elements, the edit states, and the edit commands on
// the selection of the active page window.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTextTable>
#include <set>

#include "compiler/compilesettings.h"
#include "compiler/expr/evaluator.h"
#include "controller/elementcommands.h"
#include "controller/tests/bindingfixture.h"
#include "designer/elementinsertion.h"
#include "elements/condpanel.h"
#include "elements/elementcontrols.h"
#include "elements/elementmap.h"
#include "elements/richtext.h"
#include "elements/textsim.h"
#include "model/geometry.h"
#include "model/varpool.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/history.h"

namespace qx::test {
namespace {

// Starts each test with the fixture page of Site1 shown in an active window and an empty element
// clipboard. Tests name elements and reach their widgets through Control and Select.
class EditCommandsTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    InstallElementClipboard();
    ResetInsertionContext();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
    // Fixes the grid at 10 by 10, the same steps the free-point test passes to FindFreeGridPoint,
    // so its expected point and the pasted one come from equal input.
    window->SetGridStepX(10);
    window->SetGridStepY(10);
    window->SetSnapToGrid(true);
    window->activateWindow();
    // The clipboard is shared by the whole process; without this, elements left by an earlier test
    // would be counted in ClipboardNames.
    OMClipboard().Clear();
  }
  void TearDown() override {
    OMClipboard().Clear();
    // Drops the callbacks a test has set, so that its answers do not reach the next test.
    ElementCommandHost() = TElementCommandHost{};
    ResetInsertionContext();
    BindingTest::TearDown();
  }

  // Looks the element up anew on each call, so no widget pointer has to survive a cut and its
  // undo.
  QWidget* Control(const std::string& name) { return ElementControlWidget(Find(page, name)); }
  // Keeps the order of the names. That matters, as cut, select all and the element paths treat the
  // first selected element differently from the rest.
  void Select(std::initializer_list<const char*> names) {
    window->PageDesigner()->ClearSelection();
    for (const char* n : names) window->PageDesigner()->AddToSelection(Control(n));
  }
  static QPoint TopLeft(TBaseElement* e) {
    TElementRect r;
    e->GetRect(r);
    return QPoint(r.Left, r.Top);
  }
  std::vector<std::string> ClipboardNames() {
    std::vector<std::string> names;
    for (int i = 0; i < OMClipboard().GetCount(); ++i) names.push_back(OMClipboard().GetElement(i)->GetName());
    return names;
  }
  // A new element in Parent, made as the model makes any.
  TBaseElement* AddPanel(TBaseElement* parent, const std::string& name, QRect r) {
    TBaseElement* e = parent->Children().AddElement(name, 6);
    e->SetRect(r.x(), r.y(), r.width(), r.height());
    // SetRect changes the model element; this carries the same rectangle over to its widget.
    ApplyElementRectToControl(ElementControlWidget(e));
    return e;
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

// --- cut, copy, paste --------------------------------------------------------------------------

TEST_F(EditCommandsTest, CutTakesTheTopLevelSelectionWithTheFirstOnesParent) {
  const struct {
    const char* name;
    std::vector<const char*> selection;
    std::vector<std::string> cut;
    std::vector<std::string> kept;
  } cases[] = {
      // The child goes with its container.
      {"container and child", {"Box", "Name"}, {"Box"}, {"Plan", "Switch"}},
      // Only those with the first one's parent.
      {"different parents", {"Name", "Plan"}, {"Name"}, {"Plan", "Send", "Box"}},
  };
  // The cases share one page, so the second relies on the undo of the first having brought back
  // Box with Name inside it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->PageDesigner()->ClearSelection();
    for (const char* n : c.selection) window->PageDesigner()->AddToSelection(Control(n));
    CutSelectionFromActivePage();
    EXPECT_EQ(ClipboardNames(), c.cut);
    for (const std::string& n : c.cut) EXPECT_EQ(Find(page, n), nullptr) << n;
    for (const std::string& n : c.kept) EXPECT_NE(Find(page, n), nullptr) << n;
    // Zero means the cut closed its undo group; were it left open, the following undo would not
    // have a finished step to take back.
    EXPECT_EQ(page->History()->GroupDepth, 0);
    // One undo brings the cut back.
    handler->Undo();
    for (const std::string& n : c.cut) EXPECT_NE(Find(page, n), nullptr) << n;
  }
}

TEST_F(EditCommandsTest, CutOrDeleteWithNothingSelectedRecordsNothing) {
  window->PageDesigner()->ClearSelection();
  // Compared with the state before rather than with false, since opening the page may already have
  // left something to undo.
  const bool couldUndo = page->CanUndo();
  CutSelectionFromActivePage();
  // The delete runs inside a named group, so this also checks that a group with no changes in it
  // adds no undo step.
  page->BeginUndoGroupNamed("DeleteSelectedElements");
  DeleteSelection();
  page->EndUndoGroupNamed("DeleteSelectedElements");
  EXPECT_EQ(page->CanUndo(), couldUndo);
  EXPECT_FALSE(OMClipboardHasData());
}

TEST_F(EditCommandsTest, AContextMenuPastePutsTheClipboardCornerOnThePoint) {
  Select({"Plan"});
  CopySelectionFromActivePage();
  ASSERT_EQ(ClipboardNames(), std::vector<std::string>{"Plan"});
  window->PageDesigner()->ClearSelection();
  // A right click on bare ground of the page stores its point.
  QTest::mousePress(window->Page(), Qt::RightButton, {}, QPoint(620, 450));
  QTest::mouseRelease(window->Page(), Qt::RightButton, {}, QPoint(620, 450));
  // Both coordinates are multiples of the grid step of 10, so snapping would leave them as they
  // are and the exact comparison below holds.
  ASSERT_EQ(window->PastePoint(), QPoint(620, 450));
  const int before = page->Children().Count();
  // False is the context menu's paste, which uses the stored point; the edit menu tests pass true.
  PasteClipboardToActivePage(false);
  ASSERT_EQ(page->Children().Count(), before + 1);
  // The last child is only a first guess. The loop replaces it with a child of the same type
  // number whose name is not Plan, because the original keeps that name.
  TBaseElement* copy = page->Children().GetElement(page->Children().Count() - 1);
  for (int i = 0; i < page->Children().Count(); ++i)
    if (TBaseElement* e = page->Children().GetElement(i); e->GetName() != "Plan" && e->GetElementType() == 22) copy = e;
  EXPECT_EQ(TopLeft(copy), QPoint(620, 450));
  // The pasted control ends up selected.
  EXPECT_EQ(window->PageDesigner()->Selection(), QList<QWidget*>{ElementControlWidget(copy)});
  // The point is good for one paste: afterwards it is back at (-1, -1), so a later paste cannot
  // land on an old click.
  EXPECT_EQ(window->PastePoint(), QPoint(-1, -1));
}

TEST_F(EditCommandsTest, AnEditMenuPasteFindsAFreePointAmongChildrenAndKeepsPositionsInAnEmptyContainer) {
  Select({"Send"});
  CopySelectionFromActivePage();
  // Into Box, which holds children: a free grid point.
  QPoint free;
  // Works out the expected point before the paste, while Box still has its old children. Send
  // itself sits at (170, 10), so the search has to move away from there.
  TEDesignController::FindFreeGridPoint(Control("Box"), QPoint(170, 10), free, true, 10, 10);
  ASSERT_NE(free, QPoint(170, 10));
  Select({"Box"});
  TBaseElement* box = Find(page, "Box");
  // Remembers the children by address, so the copy is found as the one not in the set, whatever
  // name or place it was given.
  std::set<TBaseElement*> old;
  for (int i = 0; i < box->Children().Count(); ++i) old.insert(box->Children().GetElement(i));
  PasteClipboardToActivePage(true);
  ASSERT_EQ(box->Children().Count(), static_cast<int>(old.size()) + 1);
  TBaseElement* copy = nullptr;
  for (int i = 0; i < box->Children().Count(); ++i)
    if (!old.count(box->Children().GetElement(i))) copy = box->Children().GetElement(i);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(TopLeft(copy), free);
  // Into an empty container: where it was.
  TBaseElement* empty = AddPanel(page, "Empty", QRect(450, 300, 400, 200));
  Select({"Empty"});
  // The clipboard still holds Send from the first part. With no children in the way, the copy
  // keeps (170, 10) inside its new container.
  PasteClipboardToActivePage(true);
  ASSERT_EQ(empty->Children().Count(), 1);
  EXPECT_EQ(TopLeft(empty->Children().GetElement(0)), QPoint(170, 10));
}

TEST_F(EditCommandsTest, APasteIntoAConditionPanelGoesIntoItsActiveCondition) {
  Select({"Send"});
  CopySelectionFromActivePage();
  auto* panel = qobject_cast<TEConditionPanel*>(Control("Switch"));
  ASSERT_NE(panel, nullptr);
  // The active tab's widget leads back to the condition element in the model, which is where the
  // children are expected.
  TBaseElement* active = GetElementControlNode(panel->GetActiveTab());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(GetActiveConditionElement(panel), active);
  Select({"Switch"});
  // Counts the children of the active condition, not of Switch, though Switch is what is selected.
  const int before = active->Children().Count();
  PasteClipboardToActivePage(true);
  EXPECT_EQ(active->Children().Count(), before + 1);
}

TEST_F(EditCommandsTest, APageOnTheClipboardIsRefusedAndTheChangeCloses) {
  // Puts the page on the clipboard directly, as the copy command used elsewhere works on selected
  // elements.
  OMClipboard().AddCopy(page);
  ASSERT_TRUE(OMClipboardHasData());
  window->PageDesigner()->ClearSelection();
  const int before = page->Children().Count();
  PasteClipboardToActivePage(true);
  EXPECT_EQ(page->Children().Count(), before);
  // The refusal must still end what the paste began: no open undo group, and a window that is no
  // longer busy.
  EXPECT_EQ(page->History()->GroupDepth, 0);
  EXPECT_FALSE(window->IsBusy());
}

TEST_F(EditCommandsTest, EditStatesInDesignModeLiveEditingAndATableCell) {
  window->PageDesigner()->ClearSelection();
  TEditStates s = GetEditStates(window);
  EXPECT_TRUE(s.CanSelectAll);
  // Nothing can be pasted yet because SetUp emptied the clipboard; the answer turns true below
  // once Send is copied and Box is selected.
  EXPECT_FALSE(s.CanPaste);
  EXPECT_FALSE(s.ElementSelected);
  Select({"Send"});
  s = GetEditStates(window);
  EXPECT_TRUE(s.ElementSelected && s.CanCopy && s.CanCut);
  EXPECT_FALSE(s.CanPaste);
  CopySelectionFromActivePage();
  Select({"Box"});
  EXPECT_TRUE(GetEditStates(window).CanPaste);

  // Live editing in an edit box.
  window->SetDesignerActive(false);
  ASSERT_FALSE(window->IsDesignMode());
  auto* name = qobject_cast<QLineEdit*>(Control("Name"));
  ASSERT_NE(name, nullptr);
  // Outside design mode the states follow the focused widget, so focus comes before the query.
  // Selecting 4 characters from 0 marks "Anna", which gives copy and cut something to work on.
  name->setFocus();
  name->setText("Annabel");
  name->setSelection(0, 4);
  s = GetEditStates(window);
  EXPECT_TRUE(s.CanSelectAll && s.CanCopy && s.CanCut);
  name->setReadOnly(true);
  s = GetEditStates(window);
  EXPECT_TRUE(s.CanCopy);
  EXPECT_FALSE(s.CanCut || s.CanPaste);
  name->setReadOnly(false);

  // A rich-text element with the caret in a table cell: select all and copy only.
  auto* rich = qobject_cast<TECustomRichViewEdit*>(Control("Notes"));
  ASSERT_NE(rich, nullptr);
  // Made writable so that the refused cut and paste below come from the table cell and not from a
  // read-only editor.
  rich->setReadOnly(false);
  rich->setFocus();
  QTextCursor c = rich->textCursor();
  c.movePosition(QTextCursor::End);
  QTextTable* table = c.insertTable(2, 2);
  QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
  cell.insertText("cell");
  // After the insert the cursor stands behind "cell". Moving to the block start with the anchor
  // kept selects the word, so copy is possible and a delete would have something to remove.
  cell.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  rich->setTextCursor(cell);
  s = GetEditStates(window);
  EXPECT_TRUE(s.CanSelectAll && s.CanCopy);
  EXPECT_FALSE(s.CanCut || s.CanPaste);
  // Delete there does nothing.
  DeleteSelection();
  EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "cell");
}

// --- edit commands -------------------------------------------------------------------------------

TEST_F(EditCommandsTest, SelectAllTakesTheTopLevelOrTheFirstSelectedOnesContainer) {
  window->PageDesigner()->ClearSelection();
  SelectAllElements();
  QList<QWidget*> sel = window->PageDesigner()->Selection();
  for (const char* n : {"Box", "Switch", "Plan", "Loose", "Notes"}) EXPECT_TRUE(sel.contains(Control(n))) << n;
  // Name lies inside Box, so it is not part of the top level.
  EXPECT_FALSE(sel.contains(Control("Name")));
  Select({"Name"});
  SelectAllElements();
  sel = window->PageDesigner()->Selection();
  // Exactly two: Name and its sibling Send. Box, their container, is not selected with them.
  EXPECT_EQ(sel.size(), 2);
  EXPECT_TRUE(sel.contains(Control("Name")) && sel.contains(Control("Send")));
}

TEST_F(EditCommandsTest, ElementPaths) {
  // Builds Box/Inner/Deep, a path of three steps for the cases below.
  TBaseElement* inner = AddPanel(Find(page, "Box"), "Inner", QRect(10, 60, 200, 100));
  AddPanel(inner, "Deep", QRect(5, 5, 50, 50));
  // One element gives its path from the page. With more, the first is the starting point and only
  // the later ones are written, so Name then Send gives ../Send. Order counts: Deep then Plan
  // expects /Plan, while Plan then Deep expects ../Box/Inner/Deep.
  const struct {
    std::vector<const char*> selection;
    std::string text;
  } cases[] = {
      {{"Name"}, "/Box/Name"},
      {{"Name", "Send"}, "../Send"},
      // The later element's path comes first.
      // A common ancestor that is the page gives the absolute path.
      {{"Name", "Send", "Plan"}, "/Plan\r\n../Send"},
      {{"Deep", "Plan"}, "/Plan"},
      {{"Plan", "Deep"}, "../Box/Inner/Deep"},
  };
  for (const auto& c : cases) {
    window->PageDesigner()->ClearSelection();
    for (const char* n : c.selection) window->PageDesigner()->AddToSelection(Control(n));
    EXPECT_EQ(ElementPathText(), c.text) << c.selection.front();
  }
  Select({"Name"});
  CopyElementPath();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "/Box/Name");
}

TEST_F(EditCommandsTest, AClipboardPropertyIsExpandedInItsPagesContext) {
  // The template language the studio installs.
  InstallExpressionServices();
  TProperty* code = page->SubProperties().AddProperty("pagecode", kClipboardPropertyType);
  ASSERT_NE(code, nullptr);
  // The doubled backslashes reach the property as single ones. In the result %vof(1 + 2) has
  // become 3, \t the gap before "end" and \N a line break, while \x is not a known escape and
  // stays as written.
  code->SetValue("sum %vof(1 + 2)\\tend\\Nnext\\x");
  TProperty* const contextBefore = VarPool().ContextProperty();
  CopyClipboardProperty(code);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "sum 3  end\nnext\\x");
  // The compile was for the context only, and the context is given back.
  EXPECT_FALSE(CompileSettings().ContextOnlyCompile);
  EXPECT_EQ(VarPool().ContextProperty(), contextBefore);
  // A property outside any page gives nothing.
  NodePtr<TProperty> loose = MakeNode<TProperty>();
  EXPECT_EQ(ClipboardPropertyText(loose.get()), "");
}

TEST_F(EditCommandsTest, TabNumberingPassesOverElementsWithoutTabIndex) {
  // Takes the place of the dialog: start and step are handed back by reference, and true means the
  // user accepted.
  ElementCommandHost().AskTabIndexes = [](int& start, int& step) {
    start = 1;
    step = 10;
    return true;
  };
  Select({"Name", "Box", "Plan"});
  // Box must lack the property for this test to mean anything. It uses up no number either: Name
  // gets 1 and Plan 1 + 10 = 11, not 21.
  ASSERT_EQ(Find(page, "Box")->SubProperties().Find("tabindex"), nullptr);
  const bool groupsBefore = page->History()->GroupDepth;
  NumberTabIndexes();
  EXPECT_EQ(Find(page, "Name")->SubProperties().Find("tabindex")->GetValue(), "1");
  EXPECT_EQ(Find(page, "Plan")->SubProperties().Find("tabindex")->GetValue(), "11");
  EXPECT_EQ(page->History()->GroupDepth, groupsBefore);
  // Cancelled: nothing.
  ElementCommandHost().AskTabIndexes = [](int&, int&) { return false; };
  // A value that numbering from 1 would overwrite, so an unwanted run would show.
  Find(page, "Name")->SubProperties().Find("tabindex")->SetValue("7");
  NumberTabIndexes();
  EXPECT_EQ(Find(page, "Name")->SubProperties().Find("tabindex")->GetValue(), "7");
}

TEST(MultiLine, TrueInAnyCaseBecomesFalseAnythingElseTrue) {
  // Surrounding spaces and case do not count, so "TRUE   " and " true" both turn to False. An
  // empty or unknown value is taken as not true.
  const std::pair<const char*, const char*> cases[] = {{"TRUE   ", "False"}, {" true", "False"}, {"True", "False"},
                                                       {"false", "True"},    {"", "True"},       {"yes", "True"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(ToggledMultiLineValue(value), expected) << value;
}

TEST_F(EditCommandsTest, TheNaturalSizeIsTakenUnlessTheImageIsDocked) {
  // An uneven size that the element is unlikely to have already, so that a change to the natural
  // size can be seen.
  QImage picture(37, 23, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(ToQString(Native("bind/Site1/pic.png"))));
  TBaseElement* plan = Find(page, "Plan");
  TProperty* source = plan->SubProperties().Find("source");
  ASSERT_NE(source, nullptr);
  const std::string old = source->GetValue();
  source->SetValue(Work("bind/Site1/pic.png"));
  // The value was set straight on the property, so the handler is told by hand, with the old
  // value, before the widget is measured.
  handler->PropertyValueChanged(plan, source, old);
  QWidget* image = Control("Plan");
  const QRect before = ControlBounds(image);
  Select({"Plan"});
  SetOriginalImageSize();
  const QRect natural = ControlBounds(image);
  EXPECT_NE(natural.size(), before.size());
  EXPECT_EQ(natural.topLeft(), before.topLeft());

  // Puts the earlier bounds back; if the image still had its natural size, an unwanted resize
  // while docked could go unnoticed.
  SetControlBounds(image, before);
  plan->SetSubValueByPath("dock", "top");
  ASSERT_NE(GetDockKind(plan), 0);
  // Read after the dock value is set, so that any move caused by docking is not mistaken for the
  // work of SetOriginalImageSize.
  const QRect docked = ControlBounds(image);
  SetOriginalImageSize();
  EXPECT_EQ(ControlBounds(image), docked);
}

}  // namespace
}  // namespace qx::test
