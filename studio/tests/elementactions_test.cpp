// The main window's element commands on the sample project as committed:
// the palette, the Edit menu with its focus rule and busy frame, the
// explorer's element menu, snap to grid and the designer's context menu.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "controller/activepage.h"
#include "controller/elementcommands.h"
#include "controller/pagebinding.h"
#include "designer/elementinsertion.h"
#include "designer/finddialogs.h"
#include "designer/pageform.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/vpage.h"
#include "studio/actionsmain.h"
#include "studio/elementactions.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

// Runs the main window's element commands on pages of the sample shop and checks the model, the
// designer's selection and the action states afterwards. SetUp opens the project and shows the
// window before it fetches the TElementActions object, and each test then opens the pages it needs
// through Open. Many commands depend on where the focus is, so Open leaves it in the page and a
// test that wants the tree moves it there. The clipboard and the insertion context outlive a test,
// which is why they are reset around each one. Modal dialogs are answered by a timer that must be
// started before the command that opens them.
class ElementActionsTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    InstallElementClipboard();
    // A class left pending by an earlier test would make the first click on a page insert an
    // element.
    ResetInsertionContext();
    OpenShop();
    Show();
    actions = ElementActionsOf(*form);
    ASSERT_NE(actions, nullptr);
  }
  void TearDown() override {
    // Several tests start from the assumption that the clipboard is empty.
    OMClipboard().Clear();
    ResetInsertionContext();
    ExplorerWindowTest::TearDown();
  }

  // Opens a page of the Web Shop site in the window as the page commands do.
  TPageForm* Open(const std::string& name) {
    // The cast gives null for a missing name as well as for a node that is no TVPage; the check
    // records a failure but does not end the helper.
    TVPage* page = dynamic_cast<TVPage*>(Site("Shop")->SubPages().Find(name));
    EXPECT_NE(page, nullptr);
    auto* w = new TPageForm();
    form->AttachPageWindow(w);
    QMdiSubWindow* sub = form->MdiArea()->addSubWindow(w);
    sub->resize(700, 500);
    sub->show();
    w->AttachPage(page);
    form->MdiArea()->setActiveSubWindow(sub);
    // Lets the activation of the sub-window settle first, so that it cannot move the focus after
    // setFocus below.
    QApplication::processEvents();
    // The Edit commands act on the page only while FocusInActivePage() holds.
    w->setFocus();
    return w;
  }
  TBaseElement* Element(TPageForm* w, const std::string& name) {
    // Searches depth first and tests a child before what lies below it; the root itself is not
    // compared. The function object captures itself by reference in order to recurse.
    std::function<TBaseElement*(TBaseElement*)> find = [&](TBaseElement* root) -> TBaseElement* {
      for (int i = 0; i < root->Children().Count(); ++i) {
        TBaseElement* e = root->Children().GetElement(i);
        if (e->GetName() == name) return e;
        if (TBaseElement* below = find(e)) return below;
      }
      return nullptr;
    };
    return find(w->PageModel());
  }
  // Runs Act on the next modal dialog once it is up; the watch ends with the test's window.
  QTimer* WhenModal(std::function<void(QWidget*)> act) {
    // Looks for a modal widget every 10 ms and has no time limit. The caller gets the timer back
    // so that it can delete a watch whose dialog is not meant to come.
    auto* timer = new QTimer(form.get());
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        // Stopped before act runs, since act may process events and a further tick would then
        // answer the same dialog twice.
        timer->stop();
        timer->deleteLater();
        act(modal);
      }
    });
    timer->start(10);
    return timer;
  }
  std::vector<std::string> Messages(const std::string& caption) const {
    std::vector<std::string> out;
    for (const auto& c : Recorder().Calls)
      if (c.kind == "message" && c.caption == caption) out.push_back(c.message);
    return out;
  }
  QTreeWidgetItem* NodeOf(TBaseElement* e) { return ProjectExplorerOf(form->Controller())->NodeOf(e); }

  TElementActions* actions = nullptr;
};

TEST_F(ElementActionsTest, ThePaletteArmsTheDesignerAndAnInsertionReleasesIt) {
  TPageForm* w = Open("contact");
  ASSERT_TRUE(w->CanInsertElements());
  ASSERT_TRUE(form->ExecuteCommand("actPaletteInsertOneLineTextInput1"));
  EXPECT_TRUE(form->InsertArmed());
  EXPECT_TRUE(w->PageDesigner()->IsInsertArmed());
  EXPECT_EQ(PaletteCursorMark(), crInsertPaletteElement);
  // The arrow action and an armed insertion exclude each other, so the arrow is up until the
  // insertion is done.
  EXPECT_FALSE(form->Action("actPaletteInsertArrowButton1")->isChecked());
  // A click on bare ground inserts and releases.
  const int before = w->PageModel()->Children().Count();
  // The insertion needs the press and the release; the events processed after them let the
  // follow-up work finish before the model is counted.
  QTest::mousePress(w->Page(), Qt::LeftButton, {}, QPoint(600, 400));
  QTest::mouseRelease(w->Page(), Qt::LeftButton, {}, QPoint(600, 400));
  QApplication::processEvents();
  EXPECT_EQ(w->PageModel()->Children().Count(), before + 1);
  EXPECT_FALSE(form->InsertArmed());
  EXPECT_TRUE(form->Action("actPaletteInsertArrowButton1")->isChecked());
  EXPECT_NE(PaletteCursorMark(), crInsertPaletteElement);
  EXPECT_TRUE(InsertionContext().PendingClass.empty());
  EXPECT_NE(NodeOf(w->PageModel()->Children().GetElement(0)), nullptr);
}

// No page is opened here, so there is no designer to arm and the command has to fall back to the
// arrow.
TEST_F(ElementActionsTest, ThePaletteWithoutPageWindowLeavesTheArrowDown) {
  form->Commands().Actions().Run("actPaletteInsertBasicPanel1");
  EXPECT_FALSE(form->InsertArmed());
  EXPECT_TRUE(form->Action("actPaletteInsertArrowButton1")->isChecked());
}

TEST_F(ElementActionsTest, CtrlXInTheExplorerReachesTheTreeAndCutsNoElement) {
  TPageForm* w = Open("contact");
  TBaseElement* message = Element(w, "Message");
  // Gives the cut something it could take: without a selected element the checks at the end would
  // pass even if the command went to the page.
  w->PageDesigner()->Select(ElementControlWidget(message));
  // The designer keeps its selection while the focus moves to the tree, so only the focus rule can
  // decide where the cut goes.
  tree->setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(actions->FocusInActivePage());
  bool treeGotKey = false;
  struct KeyWatch : QObject {
    bool* seen;
    explicit KeyWatch(bool* s) : seen(s) {}
    // Returning false passes the key on, so the tree handles it as it would without the watch.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_X) *seen = true;
      return false;
    }
  } watch(&treeGotKey);
  tree->installEventFilter(&watch);
  form->Commands().Actions().Run("actEditCut1");
  // The watch is a local object, so it is taken off the tree as soon as the command has run.
  tree->removeEventFilter(&watch);
  EXPECT_TRUE(treeGotKey);
  EXPECT_NE(Element(w, "Message"), nullptr);
  EXPECT_FALSE(OMClipboardHasData());
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(ElementActionsTest, CutAndDeleteWithNothingSelectedRecordNoUndoStep) {
  TPageForm* w = Open("contact");
  w->PageDesigner()->ClearSelection();
  ASSERT_TRUE(actions->FocusInActivePage());
  // Compared with the state found, because attaching the page might already have left something to
  // undo.
  const bool couldUndo = w->PageModel()->CanUndo();
  form->Commands().Actions().Run("actEditCut1");
  form->Commands().Actions().Run("actEditDelete1");
  EXPECT_EQ(w->PageModel()->CanUndo(), couldUndo);
  // With a selection, Delete is one step that Undo takes back.
  w->PageDesigner()->Select(ElementControlWidget(Element(w, "Send")));
  form->Commands().Actions().Run("actEditDelete1");
  EXPECT_EQ(Element(w, "Send"), nullptr);
  form->Commands().Actions().Run("actEditUndo1");
  EXPECT_NE(Element(w, "Send"), nullptr);
  EXPECT_TRUE(form->isEnabled());
  // The busy frame gives the focus back, so the next command still reaches the page.
  EXPECT_TRUE(actions->FocusInActivePage());
}

TEST_F(ElementActionsTest, CopyAndPasteThroughTheEditMenu) {
  TPageForm* w = Open("contact");
  w->PageDesigner()->Select(ElementControlWidget(Element(w, "Send")));
  // Send is selected but the clipboard is still empty, so this shows that a selection alone does
  // not enable Paste.
  actions->DesignerMenuAboutToShow(w->Page()->mapToGlobal(QPoint(600, 300)));
  EXPECT_FALSE(form->Action("actEditRighclickPaste")->isEnabled());
  form->Commands().Actions().Run("actEditCopy1");
  ASSERT_TRUE(OMClipboardHasData());
  TBaseElement* message = Element(w, "Message");
  const int before = message->Children().Count();
  // The selected element decides where the paste goes: Message is the container and gains the
  // child, not the page.
  w->PageDesigner()->Select(ElementControlWidget(message));
  // The menu's states follow the clipboard and the selected container.
  actions->DesignerMenuAboutToShow(w->Page()->mapToGlobal(QPoint(600, 300)));
  EXPECT_TRUE(form->Action("actEditRighclickPaste")->isEnabled());
  EXPECT_TRUE(form->Action("actEditPaste1")->isEnabled());
  form->Commands().Actions().Run("actEditPaste1");
  EXPECT_EQ(message->Children().Count(), before + 1);
  // The selection moves from the container to the pasted element, so a following command acts on
  // the new one.
  EXPECT_EQ(w->PageDesigner()->SelectedCount(), 1);
  EXPECT_NE(w->PageDesigner()->Selection().first(), ElementControlWidget(message));
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(ElementActionsTest, TheWindowIsEnabledAgainWhenTheOperationFails) {
  Open("contact");
  // A type of its own, so that EXPECT_THROW cannot be satisfied by some other runtime_error from
  // inside RunBusy.
  struct Boom : std::runtime_error {
    Boom() : std::runtime_error("boom") {}
  };
  // The paste refuses a page on the clipboard; a failure inside stands in for a broken model.
  EXPECT_THROW(actions->RunBusy([] { throw Boom(); }, true), Boom);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(form->LoadTimer().isActive());
  EXPECT_EQ(form->GaugePosition(), 0);
}

TEST_F(ElementActionsTest, ExplorerCopyOfAConditionAndCloneOfAnythingElseDoNothing) {
  TPageForm* w = Open("catalog");
  TBaseElement* condition = Element(w, "InStock");
  TBaseElement* text = Element(w, "Heading");
  ASSERT_NE(condition, nullptr);
  ASSERT_NE(text, nullptr);
  // The explorer commands work on the tree's current item, whatever the designer has selected.
  tree->setCurrentItem(NodeOf(condition));
  actions->ExplorerCopy();
  EXPECT_FALSE(OMClipboardHasData());
  // Clone on a condition makes one more condition.
  TBaseElement* panel = Element(w, "Stock");
  const int conditions = panel->Children().Count();
  // Clone takes the same current item, and the copy joins the original under the panel Stock.
  actions->ExplorerClone();
  EXPECT_EQ(panel->Children().Count(), conditions + 1);
  // Clone on a text element: nothing; Copy of it works.
  tree->setCurrentItem(NodeOf(text));
  const int top = w->PageModel()->Children().Count();
  actions->ExplorerClone();
  EXPECT_EQ(w->PageModel()->Children().Count(), top);
  actions->ExplorerCopy();
  // Also proves that the empty clipboard above was due to the condition and not to a copy that
  // does nothing at all.
  EXPECT_TRUE(OMClipboardHasData());
}

TEST_F(ElementActionsTest, SnapToGridReachesEveryPageWindow) {
  TPageForm* a = Open("contact");
  TPageForm* b = Open("catalog");
  const bool was = form->PageDesign().Snap;
  ASSERT_EQ(a->IsSnapToGrid(), was);
  // Flips whatever value was found, so the test does not depend on the default setting.
  form->Action("actRunChangeSnapToGrid")->setChecked(!was);
  form->Commands().Actions().Run("actRunChangeSnapToGrid");
  EXPECT_EQ(form->PageDesign().Snap, !was);
  // The window opened first is no longer the active one, so this shows the change going beyond the
  // active page.
  EXPECT_EQ(a->IsSnapToGrid(), !was);
  EXPECT_EQ(b->IsSnapToGrid(), !was);
}

TEST_F(ElementActionsTest, TheDesignerMenuHoldsItsSectionsAndInsertsAtItsPoint) {
  TPageForm* w = Open("contact");
  QMenu* menu = actions->DesignerPopupMenu();
  QStringList titles;
  // Separators become "|" and submenus give their title; both are tested before the plain text,
  // which would say nothing useful for them.
  for (QAction* a : menu->actions()) titles << (a->isSeparator() ? "|" : a->menu() ? a->menu()->title() : a->text());
  EXPECT_EQ(titles.join(","),
            "Locate in project explorer,|,Cu&t,&Copy,&Paste,&Delete,|,&Align to Grid,&Bring to Front,&Send to Back,|,"
            "Alignment,Size,Dock,|,Format,|,Properties...,Context,Multi Line,Set to original size,Reload Image,|,"
            "Library,Insert,|,Element Help...");
  QMenu* insert = menu->findChild<QMenu*>("DesignerInsertMenu");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->actions().size(), 9 + 1 + 7 + 1 + 5);

  // With no container selected the new element is expected directly under the page, where the
  // count below looks for it.
  w->PageDesigner()->ClearSelection();
  const QPoint global = w->Page()->mapToGlobal(QPoint(600, 300));
  // Opening the menu records the global point, and the insert command uses it: page point (600,
  // 300) goes out through mapToGlobal and comes back as the element's top left corner.
  actions->DesignerMenuAboutToShow(global);
  const int before = w->PageModel()->Children().Count();
  form->Commands().Actions().Run("actPopupInsertPushButton1");
  ASSERT_EQ(w->PageModel()->Children().Count(), before + 1);
  // value(0) gives null for an empty selection, where first() would not be allowed.
  QWidget* made = w->PageDesigner()->Selection().value(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ControlBounds(made).topLeft(), QPoint(600, 300));
  // The point is used once and set back to (-1, -1), so a later insertion does not land at an old
  // menu position.
  EXPECT_EQ(InsertionContext().InsertionPoint, QPoint(-1, -1));
}

TEST_F(ElementActionsTest, FindTextInDesignModeOnAPageWithoutEditTypeElementsDoesNothing) {
  TPageForm* w = Open("settings");
  ASSERT_TRUE(w->IsDesignMode());
  ASSERT_TRUE(actions->FocusInActivePage());
  bool dialog = false;
  QTimer* watch = WhenModal([&](QWidget* modal) {
    dialog = true;
    static_cast<QDialog*>(modal)->reject();
  });
  Recorder().Calls.clear();
  form->Commands().Actions().Run("actEditFindText1");
  // Leaves the 10 ms watch several ticks to notice a dialog that opens late.
  QTest::qWait(50);
  EXPECT_FALSE(dialog);
  // The watch has not fired, and if it lived on it would answer the find dialog further down as
  // well.
  delete watch;
  EXPECT_TRUE(Recorder().Calls.empty());
  EXPECT_TRUE(w->IsDesignMode());
  // A page with an edit box: live editing there, and the dialog asks.
  TPageForm* contact = Open("contact");
  ASSERT_TRUE(actions->FocusInActivePage());
  WhenModal([&](QWidget* modal) {
    // True only if the modal window is the find dialog itself, so another dialog in its place
    // fails the check below.
    dialog = modal == FindDialogForm();
    static_cast<QDialog*>(modal)->reject();
  });
  form->Commands().Actions().Run("actEditFindText1");
  EXPECT_TRUE(dialog);
  EXPECT_FALSE(contact->IsDesignMode());
  // The first edit-type control in tab order takes the focus (here a text field of the frame).
  QWidget* first = FindFirstEditableControl(contact->Page());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(contact->focusWidget(), first);
}

TEST_F(ElementActionsTest, ReplaceFromDesignModeAnsweredAllReportsTheCounts) {
  TPageForm* w = Open("home");
  auto* query = qobject_cast<QLineEdit*>(ElementControlWidget(Element(w, "Query")));
  auto* welcome = qobject_cast<QTextEdit*>(ElementControlWidget(Element(w, "Welcome")));
  ASSERT_TRUE(query && welcome);
  // Two hits here and one in the text added to Welcome make the three that the final message
  // reports.
  query->setText("word and word");
  QTextCursor end(welcome->document());
  end.movePosition(QTextCursor::End);
  end.insertText(" One word more.");
  const QTextBlock heading = welcome->document()->firstBlock();
  // Checked beforehand so that the same check after the replacement proves that the rich text kept
  // its formatting.
  ASSERT_TRUE(heading.begin().fragment().charFormat().fontWeight() == QFont::Bold);
  ASSERT_TRUE(actions->FocusInActivePage());
  WhenModal([](QWidget* modal) {
    auto* d = qobject_cast<TReplaceDialogForm*>(modal);
    ASSERT_NE(d, nullptr);
    d->FindEdit()->setText("word");
    d->ReplaceEdit()->setText("term");
    // With the prompt on, a hit asks before it is replaced. The single answer mrAll covers the
    // remaining hits, so one Confirm message is expected for three replacements.
    d->PromptCheckEdit()->setChecked(true);
    d->ReplaceAllButtonClick();
  });
  Recorder().Calls.clear();
  // Set before the command runs, since the question comes up inside it.
  Recorder().Answers = {mrAll};
  form->Commands().Actions().Run("actEditReplace1");
  EXPECT_EQ(query->text(), "term and term");
  EXPECT_TRUE(welcome->toPlainText().endsWith(" One term more."));
  EXPECT_EQ(welcome->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(Messages("Confirm").size(), 1u);
  EXPECT_EQ(Messages("Information"),
            std::vector<std::string>{"Found \"3\" occurence of search string \"word\" and replaced \"3\" of them."});
  // Back in design mode; the window keeps the replacement options but not the forced stepping.
  EXPECT_TRUE(w->IsDesignMode());
  EXPECT_FALSE(w->SearchOptions().StepToNext);
}

TEST_F(ElementActionsTest, FindNextReportsWhatItDidNotFind) {
  TPageForm* w = Open("contact");
  // The edit box has to be live: its focus and cursor position are where the search starts.
  w->SetDesignerActive(false);
  auto* name = qobject_cast<QLineEdit*>(ElementControlWidget(Element(w, "YourName")));
  ASSERT_NE(name, nullptr);
  name->setText("Annabel");
  name->setFocus();
  name->setCursorPosition(0);
  // Takes the place of an earlier Find dialog, as Find Next asks for no text itself.
  w->SetLastSearchText("bel");
  Recorder().Calls.clear();
  form->Commands().Actions().Run("actEditFindNext1");
  EXPECT_EQ(name->selectedText(), "bel");
  EXPECT_TRUE(Recorder().Calls.empty());
  // "bel" is characters 4 to 6 of "Annabel", counted from 0. The first call starts at 0 and
  // selects it; the second goes on behind it and has nothing left to find.
  form->Commands().Actions().Run("actEditFindNext1");
  EXPECT_EQ(Messages("Information"), std::vector<std::string>{"Search string \"bel\" not found."});
}

}  // namespace
}  // namespace qx::test
