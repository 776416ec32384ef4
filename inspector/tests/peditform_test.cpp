// The Property Editor window over the fixture page: its settings with a
// throw-away user, docking into a stand-in main window, the category tabs and
// the remembered rows, the divider, drops, the row buttons over the dialog
// registry and the usage-restrictions page.
#include "inspector/peditform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/inifile.h"
#include "foundation/projectutils.h"
#include "foundation/settings.h"
#include "foundation/vocabulary.h"
#include "inspector/filevalues.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "model/objectmodel.h"
#include "pagemodel/history.h"
#include "uikit/captionbar.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/mactabset.h"

namespace qx {
namespace {

using test::InspectTest;
using test::Recorder;

// A stand-in for the main window: an explorer above the bottom dock panel in
// a splitter, and a right panel.
struct HostWindow {
  // Builds a row of explorer, empty stretch and right panel in the proportions 1:3:1. Both dock
  // panels start hidden, so a test that sees one visible knows that docking showed it.
  HostWindow() {
    window.resize(900, 700);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    explorerPanel = new QWidget(&window);
    auto* left = new QVBoxLayout(explorerPanel);
    left->setContentsMargins(0, 0, 0, 0);
    splitter = new QSplitter(Qt::Vertical, explorerPanel);
    explorer = new QWidget(splitter);
    bottom = new QWidget(splitter);
    bottom->hide();
    left->addWidget(splitter);
    layout->addWidget(explorerPanel, 1);
    layout->addStretch(3);
    right = new QWidget(&window);
    right->hide();
    layout->addWidget(right, 1);
    window.show();
    // Lets the layout hand out real sizes. The docking tests compare against the height of
    // explorerPanel, which would not be settled without this.
    QApplication::processEvents();
  }
  // The callbacks capture this and read the fields when they are called, so a test may set
  // firstStart after building the window, and the HostWindow has to outlive any form given this
  // host. Site 2 is the right panel; every other number leads to the bottom one.
  TPEditHost Host() {
    TPEditHost host;
    host.MainWindowAlive = [] { return true; };
    host.DockPanel = [this](int site) { return site == 2 ? right : bottom; };
    host.ExplorerPanelHeight = [this] { return explorerPanel->height(); };
    host.FirstStart = [this] { return firstStart; };
    host.RefreshInspectorSelection = [this] { ++refreshes; };
    return host;
  }
  QWidget window;
  QWidget* explorerPanel = nullptr;
  QSplitter* splitter = nullptr;
  QWidget* explorer = nullptr;
  QWidget* bottom = nullptr;
  QWidget* right = nullptr;
  bool firstStart = false;
  int refreshes = 0;
};

// Base of the window tests. It swaps the window and binding of InspectTest for a real TPEditForm
// inside a HostWindow, and keeps grid pointing at the inspector of the form made last.
class PEditTest : public InspectTest {
protected:
  void SetUp() override {
    InspectTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked for
    // here before the fixture is used.
    if (HasFatalFailure()) return;
    // The window brings its own binding.
    binding.reset();
    window.reset();
    grid = nullptr;
  }
  // The form goes first, while the page it inspects and the settings paths of the base fixture
  // still stand; its destructor writes settings. The makers are cleared because the registry
  // outlasts a test, and several makers hold references to local variables of the test that
  // registered them.
  void TearDown() override {
    form.reset();
    for (int k = 0; k < static_cast<int>(TValueDialogKind::Count); ++k)
      detail::RegisterValueDialogMaker(static_cast<TValueDialogKind>(k), nullptr);
    InspectTest::TearDown();
  }

  // Makes the window as the studio does: created, docked, shown.
  TPEditForm* Make(bool dock = true) {
    // The old form must be gone before the new one is built: it writes its settings when
    // destroyed, and the new one reads them in its constructor.
    form.reset();
    form = std::make_unique<TPEditForm>(&host.window, host.Host());
    grid = form->Inspector();
    if (dock) form->SetDocked(true);
    form->show();
    QApplication::processEvents();
    return form.get();
  }
  // Asked of the form on each call, because Make replaces the form and its binding with it.
  TPropEdit* B() const { return form->Binding(); }
  // Finds a row by property path, such as "rect.top", where Row goes by the caption on screen. The
  // row pointer is good only until the rows are rebuilt, so tests look it up again after a
  // Reinspect or a drop.
  TInspectorRow* RowOfProp(TBaseElement* element, const std::string& dotted) const {
    TProperty* p = element ? element->FindByPath(dotted) : nullptr;
    return B()->FindPropertyRow(p);
  }
  TBaseElement* Text1() const { return E("Panel1/Text1"); }
  static std::string Positions(const std::string& key) {
    return TIniFile(GetPositionsIniPath()).ReadString("ObjInspector", key, "<none>");
  }
  static void WritePositions(const std::string& key, const std::string& value) {
    TIniFile(GetPositionsIniPath()).WriteString("ObjInspector", key, value);
  }

  // Declared before form and so destroyed after it, which the callbacks captured in Host() depend
  // on.
  HostWindow host;
  std::unique_ptr<TPEditForm> form;
};

// --- settings ------------------------------------------------------------------------------------

TEST_F(PEditTest, WithoutPositionsTheWindowStartsDockedAtTheLeftAndVisible) {
  // The defaults only show if no earlier run left a positions file behind, so this is checked
  // before anything else.
  ASSERT_FALSE(QFileInfo::exists(ToQString(ToNativePath(GetPositionsIniPath()))));
  Make(false);
  EXPECT_TRUE(form->StartDocked);
  EXPECT_TRUE(form->StartVisible);
  // StartDocked is only the wish read from the settings. The form does not dock itself; its
  // creator passes the wish on to SetDocked, as done here.
  form->SetDocked(form->StartDocked);
  EXPECT_TRUE(form->IsDocked());
  EXPECT_EQ(form->parentWidget(), host.bottom);
  EXPECT_EQ(form->GetDockSite(), 1);
  EXPECT_TRUE(host.bottom->isVisible());
}

// One pair of stored settings, as the raw texts of the ini file, with the two start flags they
// should lead to.
struct StartCase {
  const char* name;
  const char* visible;
  const char* docked;
  bool startVisible;
  bool startDocked;
};

class PEditStart : public PEditTest, public ::testing::WithParamInterface<StartCase> {};

// Docked wins over Visible: "0" with "1" still starts visible, while "0" with "0" starts hidden.
// The settings are written before Make, since they are read while the form is built.
TEST_P(PEditStart, VisibleFollowsTheSettingsButADockedWindowAlwaysShows) {
  const StartCase& c = GetParam();
  WritePositions("Visible", c.visible);
  WritePositions("Docked", c.docked);
  Make(false);
  EXPECT_EQ(form->StartVisible, c.startVisible);
  EXPECT_EQ(form->StartDocked, c.startDocked);
}

INSTANTIATE_TEST_SUITE_P(Settings, PEditStart,
                         ::testing::Values(StartCase{"HiddenButDocked", "0", "1", true, true},
                                           StartCase{"HiddenAndFloating", "0", "0", false, false},
                                           StartCase{"VisibleAndFloating", "1", "0", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An index with no tab behind it, 9 or -1, falls back to 0, while 3 and 1 are kept. The form and
// its tab set must agree in each case.
TEST_F(PEditTest, AStoredCategoryOutsideTheTabsSelectsAll) {
  for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{9, 0}, {-1, 0}, {3, 3}, {1, 1}}) {
    // Closing the previous form stores its own category, so it has to happen before the write
    // below or it would overwrite the value under test.
    form.reset();
    WritePositions("Category", std::to_string(stored));
    Make(false);
    EXPECT_EQ(form->CategoryIndex(), expected) << stored;
    EXPECT_EQ(form->CategoryTabset()->Selected(), expected) << stored;
  }
}

TEST_F(PEditTest, SizesDividerCategoryAndExpandedRowsSurviveANewStart) {
  Make();
  form->DockRight()->click();
  ASSERT_EQ(form->parentWidget(), host.right);
  host.right->resize(260, 500);
  QApplication::processEvents();
  B()->InspectNode(Text1());
  TInspectorRow* rect = Row("Rectangle");
  ASSERT_NE(rect, nullptr);
  // The order matters: the row is expanded, the category is changed to one that still remembers,
  // and only then is the element let go, which is when the open rows are taken into the remembered
  // set.
  grid->SetExpanded(rect->Node(), true);
  form->SetCategory(1);
  B()->InspectNode(nullptr);
  grid->SetDividerPosition(77);
  // Taken while the form still lives; the next start is measured against this size.
  const QRect bounds = form->DockedBounds();
  ASSERT_EQ(form->DockedTo(), 2);
  // Destroying the form is what writes the settings checked below.
  form.reset();

  EXPECT_EQ(Positions("DockedTo"), "2");
  EXPECT_EQ(Positions("DivPos"), "77");
  EXPECT_EQ(Positions("Category"), "1");
  // The open rows go to the main ini file, not to the positions file, as numbered entries
  // beginning with Node_1.
  EXPECT_EQ(TIniFile(GetMainIniPath()).ReadString("ObjInspector", "Node_1", ""), "Rectangle");

  // Built by hand instead of through Make, which would dock and show the form before the restored
  // values could be read.
  form = std::make_unique<TPEditForm>(&host.window, host.Host());
  EXPECT_EQ(form->DockedTo(), 2);
  EXPECT_EQ(form->DockedBounds().size(), bounds.size());
  EXPECT_EQ(form->Inspector()->DividerPosition(), 77);
  EXPECT_EQ(form->CategoryIndex(), 1);
  // The remembered rows are keyed by the caption in lower case, though the file holds "Rectangle".
  EXPECT_EQ(form->ExpandedRows().count("rectangle"), 1u);
  // Docked again, the window shows the remembered expansion.
  form->SetDocked(true);
  form->show();
  // The restored category is 1, so the form is put back to the first tab to list all rows.
  form->SetCategory(0);
  // Make was bypassed, so the fixture's grid still points into the destroyed form until it is set
  // here.
  grid = form->Inspector();
  B()->InspectNode(Text1());
  ASSERT_NE(Row("Rectangle"), nullptr);
  EXPECT_TRUE(Row("Rectangle")->Node()->Expanded());
  ASSERT_NE(Row("Look"), nullptr);
  // The counter-check: a row that was never opened stays closed, so the expansion above comes from
  // memory and not from a general expand.
  EXPECT_FALSE(Row("Look")->Node()->Expanded());
}

// The stored top of -40 is moved to 0 while the left of 120 stands. The top is measured on the
// frame, so that the title bar, and not just the content, ends up on the screen.
TEST_F(PEditTest, AFloatingWindowRestoredOffTheScreenShowsAtItsEdge) {
  WritePositions("Left", "120");
  WritePositions("Top", "-40");
  WritePositions("Width", "250");
  WritePositions("Height", "380");
  Make();
  ASSERT_TRUE(form->IsDocked());
  // Make has docked the form first, so the floating position must survive being docked and is
  // applied only here.
  form->SetDocked(false);
  EXPECT_FALSE(form->IsDocked());
  EXPECT_TRUE(form->isWindow());
  EXPECT_EQ(form->geometry().left(), 120);
  EXPECT_EQ(form->frameGeometry().top(), 0);
  EXPECT_TRUE(form->StatusBar1()->isVisible());
}

// --- window behaviour ----------------------------------------------------------------------------

TEST_F(PEditTest, CtrlEscClosesOnlyTheFloatingWindow) {
  Make();
  // While docked the shortcut is ignored, as closing would leave an empty dock panel. The same key
  // press is repeated below on the floating form.
  QTest::keyClick(form.get(), Qt::Key_Escape, Qt::ControlModifier);
  EXPECT_TRUE(form->isVisible()) << "docked";
  EXPECT_FALSE(form->StatusBar1()->isVisible());
  form->SetDocked(false);
  form->show();
  QApplication::processEvents();
  ASSERT_TRUE(form->isVisible());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible()) << "Esc alone";
  // The modifiers have to be exactly Ctrl; an extra Shift makes it a different key.
  QTest::keyClick(form.get(), Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(form->isVisible()) << "Ctrl+Shift+Esc";
  QTest::keyClick(form.get(), Qt::Key_Escape, Qt::ControlModifier);
  EXPECT_FALSE(form->isVisible());
}

// With e as the height of the explorer panel, a form of two thirds of e or more is cut to half of
// e, and a lower one keeps its height. For e = 600 a form of 400 or 600 docks at 300, but one of
// 399 stays at 399.
TEST_F(PEditTest, DockingAtTheLeftHalvesATallWindowToHalfTheExplorerPanel) {
  Make(false);
  const int e = host.explorerPanel->height();
  // Keeps the heights of the cases well apart; in a tiny panel the limit and the half would nearly
  // meet.
  ASSERT_GT(e, 300);
  for (const auto& [height, expected] :
       std::vector<std::pair<int, int>>{{e / 3 * 2, e / 2}, {e, e / 2}, {e / 3 * 2 - 1, e / 3 * 2 - 1}}) {
    // The height has to be given while the form floats, because it is the step from floating to
    // docked that applies the rule. On the first round the form is not docked yet.
    if (form->IsDocked()) form->SetDocked(false);
    form->resize(240, height);
    form->SetDocked(true);
    QApplication::processEvents();
    EXPECT_EQ(form->height(), expected) << height;
    EXPECT_EQ(form->DockedBounds().height(), expected) << height;
  }
}

// Half of e plus 40 lies below the two-thirds limit once e is above 240: for e = 600 it is 340
// against 400. Without firstStart the form would keep its 340; with it the height becomes 300.
TEST_F(PEditTest, TheFirstStartHalvesEvenASmallWindow) {
  host.firstStart = true;
  Make(false);
  const int e = host.explorerPanel->height();
  form->resize(240, e / 2 + 40);
  form->SetDocked(true);
  EXPECT_EQ(form->height(), e / 2);
}

// Walks through the sites in one run, since each step depends on the last: right, floating, back
// to the right, then left. A panel is hidden as soon as the form leaves it.
TEST_F(PEditTest, TheDockButtonsDockAndTheCaptionDoubleClickDocksAFloatingWindow) {
  Make();
  form->DockRight()->click();
  EXPECT_EQ(form->parentWidget(), host.right);
  EXPECT_FALSE(host.bottom->isVisible()) << "the left panel is empty now";
  form->DockButtonClick();
  EXPECT_FALSE(form->IsDocked());
  form->DockIfFloating();
  EXPECT_EQ(form->parentWidget(), host.right) << "back where it was docked last";
  form->DockLeft()->click();
  EXPECT_EQ(form->parentWidget(), host.bottom);
  EXPECT_FALSE(host.right->isVisible());
  // The button works as a push button here: it does not stay down to mark the current site.
  EXPECT_FALSE(form->DockLeft()->isChecked());
}

TEST_F(PEditTest, ADoubleClickOnTheCaptionFloatsADockedWindowAndDocksItAgain) {
  Make();
  ASSERT_EQ(form->parentWidget(), host.bottom);
  // Fetched once and used for both double clicks, so the caption widget has to survive the change
  // of parent in between.
  QWidget* caption = form->CaptionPanel();
  QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  EXPECT_FALSE(form->IsDocked());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->StatusBar1()->isVisible()) << "the size grip shows while it floats";
  QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  EXPECT_EQ(form->parentWidget(), host.bottom);
  EXPECT_FALSE(form->StatusBar1()->isVisible());
}

// A tab index and whether row expansion is still remembered while that tab is selected.
struct CategoryCase {
  int tab;
  bool remembers;
};

class PEditCategory : public PEditTest, public ::testing::WithParamInterface<CategoryCase> {};

// Opens one row and has it remembered, then visits the tab. Tabs 2, 3 and 5 open every row that
// has sub-rows, and that must not leak into the remembered set: back on tab 0 only Rectangle is
// open.
TEST_P(PEditCategory, SomeTabsExpandEveryRowAndStopRemembering) {
  const CategoryCase& c = GetParam();
  Make();
  B()->InspectNode(Text1());
  ASSERT_NE(Row("Rectangle"), nullptr);
  grid->SetExpanded(Row("Rectangle")->Node(), true);
  B()->InspectNode(nullptr);  // remembered
  B()->InspectNode(Text1());
  form->CategoryTabset()->SetSelected(c.tab);
  EXPECT_EQ(form->CategoryIndex(), c.tab);
  EXPECT_EQ(form->RememberExpansion(), c.remembers);
  if (!c.remembers) {
    for (int i = 0; i < grid->RowCount(); ++i) {
      TInspectorNode* n = grid->Row(i)->Node();
      // Rows without a node or without sub-rows have nothing to expand and are passed over.
      if (n && n->Count() > 0) {
        EXPECT_TRUE(n->Expanded()) << FromQString(grid->Row(i)->Caption());
      }
    }
  }
  form->CategoryTabset()->SetSelected(0);
  EXPECT_TRUE(form->RememberExpansion());
  ASSERT_NE(Row("Rectangle"), nullptr);
  EXPECT_TRUE(Row("Rectangle")->Node()->Expanded());
  ASSERT_NE(Row("Look"), nullptr);
  EXPECT_FALSE(Row("Look")->Node()->Expanded()) << "remembered rows come back, not the expanded ones";
}

INSTANTIATE_TEST_SUITE_P(Tabs, PEditCategory,
                         ::testing::Values(CategoryCase{1, true}, CategoryCase{2, false}, CategoryCase{3, false},
                                           CategoryCase{4, true}, CategoryCase{5, false}));

// Counter shows that a row of another category drops out. Plain shows the exception: a sub-row
// without a category of its own stays along with its visual parent.
TEST_F(PEditTest, TheVisualTabKeepsOnlyVisualRowsAndTheirUncategorisedSubRows) {
  Make();
  B()->InspectNode(Text1());
  ASSERT_NE(Row("Counter"), nullptr);
  form->CategoryTabset()->SetSelected(1);
  EXPECT_EQ(B()->Category(), 'v');
  EXPECT_EQ(Row("Counter"), nullptr);
  ASSERT_NE(Row("Look"), nullptr);
  EXPECT_NE(Row("Plain"), nullptr);
}

// The form remembers the edited row by its captions, each followed by a dot, not by the property
// path: "rect.top" is kept as "Rectangle.Top.". Text that names captions can be matched against
// the rows of any element.
TEST_F(PEditTest, TheRowLastEditedIsFocusedAgainAfterAReinspect) {
  Make();
  B()->InspectNode(Text1());
  TInspectorRow* rect = Row("Rectangle");
  ASSERT_NE(rect, nullptr);
  grid->SetExpanded(rect->Node(), true);
  TInspectorRow* top = RowOfProp(Text1(), "rect.top");
  ASSERT_NE(top, nullptr);
  grid->SetFocusedNode(top->Node());
  // Opening the editor is enough to record the row as the one last edited; no value has to change.
  grid->ShowEditor();
  grid->HideEditor();
  EXPECT_EQ(form->EditPath(), "Rectangle.Top.");
  B()->Reinspect();
  ASSERT_NE(grid->FocusedRow(), nullptr);
  // Compared with a fresh lookup, because top belongs to the rows that Reinspect has replaced.
  EXPECT_EQ(grid->FocusedRow(), RowOfProp(Text1(), "rect.top"));
  // Another element with the same caption path gets the same row focused.
  B()->InspectNode(E("Panel1/Edit1"));
  ASSERT_NE(grid->FocusedRow(), nullptr);
  EXPECT_EQ(grid->FocusedRow(), RowOfProp(E("Panel1/Edit1"), "rect.top"));
}

// The share of the first column shrinks as the window widens: 22 of 40 is 55 percent, 240 of 600
// is 40 percent, 300 of 1200 is 25 percent and 495 of 2200 is 22.5 percent. The function is
// static, so no form is needed.
TEST(PEditDivider, FollowsTheWindowWidth) {
  for (const auto& [width, pos] :
       std::vector<std::pair<int, int>>{{40, 22}, {210, 104}, {1200, 300}, {2200, 495}, {600, 240}})
    EXPECT_EQ(TPEditForm::DividerPosFor(width), pos) << width;
}

// --- drops ---------------------------------------------------------------------------------------

TEST_F(PEditTest, ADroppedNodeIsWrappedUnlessTheRowTakesADataSource) {
  Make();
  TBaseElement* text = Text1();
  // Two rows whose definitions take a data source or an XSL test.
  TOMDef feedDef(nullptr, "feed"), testDef(nullptr, "test");
  // The type attribute of the definition decides how a drop is stored. The rows feed and test take
  // the bare path, while shown, with neither type, gets it wrapped as $vof(...).
  feedDef.AddAttribute("type", "datasource");
  testDef.AddAttribute("type", "xsltest");
  // The part after the colon gives the type of the property that the call creates, so
  // "feed:string" can afterwards be found as "feed".
  text->SetSubValueByPath("feed:string", "");
  text->SetSubValueByPath("test:string", "");
  // The properties are handed the address of a local definition, which they must not keep beyond
  // this test; the end of the test takes both away again.
  text->FindByPath("feed")->SetDefinitionRaw(&feedDef);
  text->FindByPath("test")->SetDefinitionRaw(&testDef);
  B()->InspectNode(text);
  struct Case {
    const char* prop;
    const char* stored;
  };
  for (const Case& c :
       {Case{"shown", "$vof(orders/order)"}, Case{"feed", "orders/order"}, Case{"test", "orders/order"}}) {
    TInspectorRow* row = RowOfProp(text, c.prop);
    ASSERT_NE(row, nullptr) << c.prop;
    // A drag the test makes: our MIME type with the node text and the column flag.
    auto* data = new QMimeData;
    data->setData(kXmlNodeMimeType, "orders/order\t0");
    // Column 1 is the value column, so the drop lands on the value and not on the caption.
    const QPoint at = grid->visualRect(grid->IndexOf(row->Node(), 1)).center();
    // sendEvent calls the handler directly and returns when it is done. No real drag runs, so
    // nothing else owns the MIME data and the loop deletes it itself.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << c.prop;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &drop);
    EXPECT_EQ(Value(text, c.prop), c.stored);
    EXPECT_EQ(Text(RowOfProp(text, c.prop)), c.stored);
    delete data;
  }
  // The rows are dropped before the definitions are taken from their properties, so no row is left
  // working with a definition that is about to go out of scope.
  B()->InspectNode(nullptr);
  text->FindByPath("feed")->SetDefinitionRaw(nullptr);
  text->FindByPath("test")->SetDefinitionRaw(nullptr);
}

TEST_F(PEditTest, AnotherDragIsNotAccepted) {
  Make();
  B()->InspectNode(Text1());
  QMimeData data;
  data.setText("orders/order");
  const QPoint at = grid->visualRect(grid->IndexOf(RowOfProp(Text1(), "shown")->Node(), 1)).center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Cleared by hand, so that an accepted event could only come from the grid's own handler.
  enter.setAccepted(false);
  QApplication::sendEvent(grid->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// --- row buttons -----------------------------------------------------------------------------

class FakeCode : public TTextValueDialog {
public:
  std::string GenericCaption() const override { return "Code editor"; }
  std::string Caption() const override { return caption_; }
  void SetCaption(const std::string& c) override { caption_ = c; }
  void SetText(const std::string& t) override { text_ = t; }
  std::string GetText() const override { return text_; }
  // Plays a user who types "edited" and confirms. What the form had set is copied first, because
  // the form puts the caption back after the call and the text is overwritten here.
  int ShowModal() override {
    ++shows;
    seenCaption = caption_;
    seenText = text_;
    text_ = "edited";
    return 1;
  }
  int shows = 0;
  std::string seenCaption, seenText;

private:
  std::string caption_ = "Code editor", text_;
};

TEST_F(PEditTest, TheButtonOfAMemoRowOpensTheRegisteredCodeEditor) {
  // Stays null until the maker runs. It is read after EditProperty has returned, so the test
  // relies on the made dialog being kept and not destroyed after use.
  FakeCode* fake = nullptr;
  RegisterValueDialog<TValueDialogKind::HighlightEditor>([&fake]() -> std::unique_ptr<TTextValueDialog> {
    auto made = std::make_unique<FakeCode>();
    fake = made.get();
    return made;
  });
  Make();
  TBaseElement* text = Text1();
  B()->InspectNode(text);
  TInspectorRow* row = RowOfProp(text, "notes");
  ASSERT_NE(row, nullptr);
  B()->EditProperty(row);
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->shows, 1);
  EXPECT_EQ(fake->seenCaption, "Code editor - " + GetPropertyPathCaption(text->FindByPath("notes")));
  // The notes of the fixture element begin with these letters, which shows that the old value
  // reached the dialog before it was edited.
  EXPECT_EQ(fake->seenText.substr(0, 4), "nnnn");
  EXPECT_EQ(Value(text, "notes"), "edited");
  EXPECT_EQ(fake->Caption(), "Code editor") << "the generic caption comes back";
  // A history group opened for the edit must be closed again, or later changes would be collected
  // into it.
  EXPECT_EQ(page->History()->GroupDepth, 0);
}

// A text dialog of a kind with its generic caption and optional param columns.
class FakeTextKind : public FakeCode {
public:
  // Begins with the generic caption as its current one, so a test can tell whether a slot has
  // restored it. The base version is named because caption_ is private to FakeCode.
  explicit FakeTextKind(std::string generic) : generic_(std::move(generic)) { FakeCode::SetCaption(generic_); }
  std::string GenericCaption() const override { return generic_; }
  std::pair<std::string, std::string> ColumnCaptions() const override { return columns; }
  void SetColumnCaptions(const std::string& a, const std::string& b) override { columns = {a, b}; }
  void SetReadOnly(bool ro) override { readOnly = ro; }
  // Notes the state the user would see, then lets the base class note caption and text and make
  // the edit. The seen fields keep that state after the slot has restored the live ones.
  int ShowModal() override {
    seenColumns = columns;
    seenReadOnly = readOnly;
    return FakeCode::ShowModal();
  }
  std::pair<std::string, std::string> columns{"Name", "Value"}, seenColumns;
  bool readOnly = false, seenReadOnly = false;

private:
  std::string generic_;
};

// Registers a fake of kind K and returns a plain pointer to it, so a test can inspect the dialog
// before and after the form has taken it over.
template <TValueDialogKind K>
FakeTextKind* InstallText(const std::string& generic) {
  // The maker must be copyable to be stored as a function object, which a lambda holding a
  // unique_ptr is not, hence the shared holder. It can hand out the dialog once; a second call
  // would return null.
  auto made = std::make_shared<std::unique_ptr<FakeTextKind>>(std::make_unique<FakeTextKind>(generic));
  FakeTextKind* fake = made->get();
  RegisterValueDialog<K>([made]() -> std::unique_ptr<TTextValueDialog> { return std::move(*made); });
  return fake;
}

// The slot is a pointer to a member of TPropEdit, so one test body can call any of the text slots.
// The shown fields are what the dialog must display, result what the slot must return.
struct SlotCase {
  const char* name;
  TTextDialogSlot TPropEdit::*slot;
  const char* caption;
  bool readOnly;
  const char* shownCaption;
  std::pair<std::string, std::string> shownColumns;
  bool result;
};

class PEditTextSlots : public PEditTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(PEditTextSlots, OpenTheirDialogWithTheGenericCaptionAndPutItBack) {
  const SlotCase& c = GetParam();
  // All three dialogs are registered each time. A slot that opened the wrong one would leave the
  // expected fake with no show counted.
  FakeTextKind* params = InstallText<TValueDialogKind::ParamsEditor>("Params");
  FakeTextKind* queue = InstallText<TValueDialogKind::EventQueueEditor>("Event queue");
  FakeTextKind* js = InstallText<TValueDialogKind::JsEditor>("JScript editor");
  Make();
  std::string value = "old";
  const bool result = (B()->*(c.slot))(value, c.caption, c.readOnly);
  // OnEditEvent is the case that falls through to the script editor.
  FakeTextKind* fake = c.slot == &TPropEdit::OnEditParams       ? params
                       : c.slot == &TPropEdit::OnEditEventQueue ? queue
                                                                : js;
  EXPECT_EQ(fake->shows, 1);
  EXPECT_EQ(fake->seenCaption, c.shownCaption);
  EXPECT_EQ(fake->seenColumns, c.shownColumns);
  EXPECT_EQ(fake->seenReadOnly, c.readOnly);
  EXPECT_EQ(result, c.result);
  // The fake always confirms with "edited". In the read-only case the slot still returns false and
  // leaves the value at "old".
  EXPECT_EQ(value, c.result ? "edited" : "old");
  EXPECT_EQ(fake->Caption(), fake->GenericCaption()) << "the caption it had comes back";
  EXPECT_EQ(fake->columns, (std::pair<std::string, std::string>{"Name", "Value"}));
  EXPECT_FALSE(fake->readOnly);
}

// The column heads a FakeTextKind starts with, expected wherever a slot does not set heads of its
// own.
const std::pair<std::string, std::string> kPlain{"Name", "Value"};
// A slot joins its title and the given path with a dash, and shows the title alone when the path
// is empty. The path page.stylesheet.namespaces is special: it gets a title without the path, and
// its own column heads. The event slot shows "Event editor" although the dialog calls itself
// "JScript editor".
INSTANTIATE_TEST_SUITE_P(Slots, PEditTextSlots,
                         ::testing::Values(SlotCase{"Params", &TPropEdit::OnEditParams, "Text1.params", false,
                                                    "Parameter editor - Text1.params", kPlain, true},
                                           SlotCase{"NameSpaces",
                                                    &TPropEdit::OnEditParams,
                                                    "page.stylesheet.namespaces",
                                                    false,
                                                    "XML Name Spaces",
                                                    {"Name-Space Prefix", "Name-Space URL"},
                                                    true},
                                           SlotCase{"ReadOnly", &TPropEdit::OnEditParams, "", true, "Parameter editor",
                                                    kPlain, false},
                                           SlotCase{"EventQueue", &TPropEdit::OnEditEventQueue, "Send.queue", false,
                                                    "Event queue - Send.queue", kPlain, true},
                                           SlotCase{"Event", &TPropEdit::OnEditEvent, "Send.onclick", false,
                                                    "Event editor - Send.onclick", kPlain, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the fields of a link as plain strings. Of the restricting properties it keeps only the
// first, which is enough to see whether the value field was offered.
class FakeLink : public TLinkValueDialog {
public:
  void SetCaption(const std::string& c) override { caption = c; }
  void SetProject(TProject*) override {}
  void SetElement(TOMNode* e) override { element = e; }
  void SetValue(const std::string& t) override { value = t; }
  void SetSite(const std::string& t) override { site = t; }
  void SetTarget(const std::string& t) override { target = t; }
  void SetAccessKey(const std::string& t) override { key = t; }
  void SetCssClass(const std::string& t) override { cls = t; }
  void SetRestrictions(TProperty* v, TProperty*, TProperty*, TProperty*, TProperty*) override { valueShown = v; }
  // Changes both value and target, whatever the rules say, so that it is left to the slot to
  // decide which of them is written back.
  bool Execute() override {
    value = "page2";
    target = "_blank";
    return true;
  }
  std::string GetValue() const override { return value; }
  std::string GetSite() const override { return site; }
  std::string GetTarget() const override { return target; }
  std::string GetCssClass() const override { return cls; }
  std::string GetAccessKey() const override { return key; }
  std::string caption, value, site, target, key, cls;
  TOMNode* element = nullptr;
  TProperty* valueShown = nullptr;
};

TEST_F(PEditTest, TheLinkGroupSlotWritesTheFieldsItsRulesLeaveWritable) {
  FakeLink* link = nullptr;
  RegisterValueDialog<TValueDialogKind::VisualURLEditor>([&link]() -> std::unique_ptr<TLinkValueDialog> {
    auto made = std::make_unique<FakeLink>();
    link = made.get();
    return made;
  });
  Make();
  TBaseElement* text = Text1();
  text->SetSubValueByPath("lnk:string", "");
  text->SetSubValueByPath("lnk.value:string", "page1");
  text->SetSubValueByPath("lnk.target:string", "_self");
  TProperty* value = text->FindByPath("lnk.value");
  TProperty* target = text->FindByPath("lnk.target");
  target->SetAttr("rules", "ro");
  // The flags are derived from the text of the rules attribute, so setting the attribute has no
  // effect on them until it is parsed again.
  target->ReparseRules();
  B()->InspectNode(text);
  ASSERT_TRUE(
      B()->OnEditLinkGroup(value, target, false, "Text1.lnk", nullptr, nullptr, nullptr, text->FindByPath("lnk")));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->caption, "Url editor - Text1.lnk");
  // The dialog is given the element that owns the link group, not the group property passed as the
  // last argument.
  EXPECT_EQ(link->element, text);
  EXPECT_EQ(link->valueShown, value);
  EXPECT_EQ(value->GetValue(), "page2");
  EXPECT_EQ(target->GetValue(), "_self") << "read-only by its rules";
  // A hidden value field is not offered.
  value->SetAttr("rules", "hid");
  value->ReparseRules();
  ASSERT_TRUE(B()->OnEditLinkGroup(value, target, false, "", nullptr, nullptr, nullptr, text->FindByPath("lnk")));
  EXPECT_EQ(link->caption, "Url editor");
  // A hidden field is passed on as null, where a read-only one is only skipped when writing back.
  EXPECT_EQ(link->valueShown, nullptr);
  B()->InspectNode(nullptr);
}

// Records which of the two ways of opening was taken. Only ShowModalAt changes the colour;
// ShowModalCentered confirms the one it was given.
class FakeColors : public TColorValueDialog {
public:
  void SetSelectedColor(TColor c) override { color = c; }
  TColor GetSelectedColor() const override { return color; }
  int ShowModalAt(int x, int y) override {
    at = QPoint(x, y);
    color = 0xFF;
    return 1;
  }
  int ShowModalCentered() override {
    centred = true;
    return 1;
  }
  TColor color = 0;
  QPoint at{-1, -1};
  bool centred = false;
};

TEST_F(PEditTest, ThePaletteOpensAtTheBottomLeftCornerOfTheFocusedRow) {
  FakeColors* palette = nullptr;
  RegisterValueDialog<TValueDialogKind::ColorPalette>([&palette]() -> std::unique_ptr<TColorValueDialog> {
    auto made = std::make_unique<FakeColors>();
    palette = made.get();
    return made;
  });
  Make();
  TColor color = 0x123456;
  // With no row focused there is no place to anchor the palette, so it opens centred, and
  // confirming still counts as success.
  ASSERT_TRUE(B()->OnEditColor(color, false)) << "no row focused";
  EXPECT_TRUE(palette->centred);
  B()->InspectNode(Text1());
  TInspectorRow* tint = RowOfProp(Text1(), "tint");
  ASSERT_NE(tint, nullptr);
  grid->SetFocusedNode(tint->Node());
  const QRect r = grid->visualRect(grid->IndexOf(tint->Node()));
  ASSERT_TRUE(B()->OnEditColor(color, false));
  // QRect::bottom() is the last line inside the row, hence the added 1: a row from 40 with height
  // 20 has its bottom at 59, and the palette opens at 60.
  EXPECT_EQ(palette->at, grid->viewport()->mapToGlobal(QPoint(r.left(), r.bottom() + 1)));
  EXPECT_EQ(color, 0xFFu);
  // Set back first, so that a write in the read-only call would show.
  color = 0x123456;
  EXPECT_FALSE(B()->OnEditColor(color, true)) << "read-only";
  EXPECT_EQ(color, 0x123456u);
}

// Depends on TearDown having cleared the makers of earlier tests. The click must leave no trace:
// same value, no open history group and no modified mark on the page.
TEST_F(PEditTest, WithoutARegisteredDialogTheButtonDoesNothing) {
  Make();
  TBaseElement* text = Text1();
  B()->InspectNode(text);
  const std::string before = Value(text, "notes");
  TInspectorRow* row = RowOfProp(text, "notes");
  ASSERT_NE(row, nullptr);
  B()->EditProperty(row);
  EXPECT_EQ(Value(text, "notes"), before);
  EXPECT_EQ(page->History()->GroupDepth, 0);
  EXPECT_FALSE(page->GetModified());
}

// --- the usage-restrictions page -----------------------------------------------------------------

class RulesTest : public PEditTest {
protected:
  void SetUp() override {
    PEditTest::SetUp();
    if (HasFatalFailure()) return;
    Make();
  }
  // setChecked does not emit clicked, so the click handler is called by hand after it, for opening
  // and for leaving the page. The ASSERT at the end returns only from this helper; the calling
  // test goes on.
  void ShowRules(TOMNode* node) {
    B()->InspectNode(node);
    form->RulesButton()->setChecked(true);
    form->RulesButtonClick();
    ASSERT_EQ(form->PropNotebook()->currentIndex(), 1);
  }
  void LeaveRules() {
    form->RulesButton()->setChecked(false);
    form->RulesButtonClick();
  }
  // The row of that caption, at any depth.
  QTreeWidgetItem* RuleRow(const std::string& caption) const {
    // Searches column 0, which holds the captions, through all levels. With several matches the
    // first counts; without one the result is null.
    const auto found = form->PropsTreeList()->findItems(ToQString(caption), Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.front();
  }
  // A property of the text that its library definition describes, with new rules.
  TProperty* WithRules(const std::string& path, const std::string& rules) {
    TProperty* p = Text1()->FindByPath(path);
    // ASSERT cannot be used in a function that returns a value, so the failure is noted and null
    // is returned.
    EXPECT_NE(p, nullptr) << path;
    if (!p) return nullptr;
    p->SetAttr("rules", rules);
    p->ReparseRules();
    return p;
  }
  std::string Rules(TProperty* p) const {
    TAttribute* a = p->Attributes().Find("rules");
    return a ? a->GetValue() : "<none>";
  }
  // The order of the items can be read from the cases below: 0 to 2 are read-only, not read-only
  // and inherited, and 3 to 5 are the same three for hidden. Exactly one of each trio is down when
  // the menu opens on known rules.
  std::vector<bool> Checked() const {
    std::vector<bool> out;
    for (int i = 0; i < 6; ++i) out.push_back(form->RulesMenuItem(i)->isChecked());
    return out;
  }
};

// Each cell has three states: "1" for the word itself, "0" for the word with a minus, and empty
// when the rules do not mention it. So "ro" gives "1" and an empty hidden cell.
TEST_F(RulesTest, ThePageListsThePropertiesWithTheirReadOnlyAndHiddenCells) {
  WithRules("value", "-ro,-hid");
  WithRules("title", "ro");
  WithRules("note", "hid");
  ShowRules(Text1());
  EXPECT_EQ(form->RulesTarget(), Text1());
  struct Case {
    const char* caption;
    const char* r;
    const char* h;
  };
  for (const Case& c :
       {Case{"Value", "0", "0"}, Case{"Title", "1", ""}, Case{"Note", "", "1"}, Case{"Bookmark", "", ""}}) {
    QTreeWidgetItem* row = RuleRow(c.caption);
    ASSERT_NE(row, nullptr) << c.caption;
    EXPECT_EQ(row->text(1), c.r) << c.caption;
    EXPECT_EQ(row->text(2), c.h) << c.caption;
  }
  ASSERT_NE(RuleRow("Rectangle"), nullptr);
  EXPECT_EQ(RuleRow("Rectangle")->childCount(), 4) << "sub-properties are rows below their property";
  EXPECT_EQ(RuleRow("Shown"), nullptr) << "user properties carry no rules here";
  LeaveRules();
  EXPECT_EQ(form->RulesTarget(), nullptr);
  // Leaving the page empties the tree, so no item stays behind that refers to a property.
  EXPECT_EQ(form->PropsTreeList()->topLevelItemCount(), 0);
}

TEST_F(RulesTest, ADefinitionThatHidesAPropertyFromTheInspectorKeepsItOffThePage) {
  struct Case {
    const char* attr;
    const char* value;
    bool listed;
  };
  // Each case is one attribute on an otherwise bare definition. The blanks around hid and the
  // capital in False do not matter, and an attrs list keeps the property on the page only if it
  // names rules.
  const std::vector<Case> cases = {{"hin", "w,a", false},
                                   {"hin", "e,w", true},
                                   {"editable", "False", false},
                                   {"editable", "ineditor", false},
                                   {"rules", " hid ", false},
                                   {"attrs", "caption", false},
                                   {"attrs", "caption,rules", true},
                                   {"usrdefprops", "true", false}};
  // As many listed properties of the text, each given a definition of its own for the test.
  std::vector<std::pair<TProperty*, TOMDef*>> props;
  TOMPropList& subs = Text1()->SubProperties();
  for (int i = 0; i < subs.Count() && props.size() < cases.size(); ++i) {
    // Takes only properties that have a definition and are listed now, so that a later absence can
    // come only from the definition the test gives them.
    auto* p = dynamic_cast<TProperty*>(subs.GetItem(i));
    if (p && p->GetDefinition() && !TPEditForm::HiddenFromRules(p)) props.push_back({p, p->GetDefinition()});
  }
  ASSERT_EQ(props.size(), cases.size());
  // Owns the definitions while the properties hold plain pointers to them. The vector may grow
  // without harm, as the definitions themselves do not move.
  std::vector<std::unique_ptr<TOMDef>> defs;
  for (size_t i = 0; i < cases.size(); ++i) {
    defs.push_back(std::make_unique<TOMDef>(nullptr, props[i].first->GetName()));
    defs.back()->AddAttribute(cases[i].attr, cases[i].value);
    props[i].first->SetDefinitionRaw(defs.back().get());
    // The filter is asked directly first; the loop after ShowRules then checks that the page obeys
    // it.
    EXPECT_EQ(TPEditForm::HiddenFromRules(props[i].first), !cases[i].listed) << cases[i].attr << "=" << cases[i].value;
  }
  ShowRules(Text1());
  for (size_t i = 0; i < cases.size(); ++i) {
    bool found = false;
    // The page shows captions in lower case with a capital first letter, so the property's caption
    // is brought into that form before comparing.
    for (int k = 0; k < form->PropsTreeList()->topLevelItemCount(); ++k)
      found = found || form->PropsTreeList()->topLevelItem(k)->text(0) ==
                           ToQString(CapitalizeFirst(LowerCase(props[i].first->GetCaption())));
    EXPECT_EQ(found, cases[i].listed) << cases[i].attr << "=" << cases[i].value;
  }
  LeaveRules();
  // The old definitions go back before defs is destroyed at the end of the test, or the properties
  // would point at freed ones.
  for (auto& [p, def] : props) p->SetDefinitionRaw(def);
}

// A menu choice: the rules before it, the items that should be down, what is chosen, and the rules
// text and change mark it should leave.
struct MenuCase {
  const char* name;
  const char* rules;
  std::vector<bool> shown;  // the six items when the menu opens
  int alsoDown;             // an item put down before the chosen one, or -1
  int chosen;
  const char* written;
  bool changed;
};

class RulesMenu : public RulesTest, public ::testing::WithParamInterface<MenuCase> {};

// In the first case "hid,ro,req,mul" opens with items 0 and 3 down. Item 5 is put down and item 2
// chosen, so both hid and ro go, and "req,mul" is left. Words that are neither about read-only nor
// hidden keep their place.
TEST_P(RulesMenu, WritesTheChosenStatesInTheirExclusiveForm) {
  const MenuCase& c = GetParam();
  TProperty* p = WithRules("title", c.rules);
  ASSERT_NE(p, nullptr);
  ShowRules(Text1());
  QTreeWidgetItem* row = RuleRow("Title");
  ASSERT_NE(row, nullptr);
  form->PopupRulesMenu(row, QPoint(10, 10), false);
  // The popup node remains set after the call, because the chosen item needs it to find its
  // property. Triggering an item clears it.
  EXPECT_EQ(form->PopupNode(), row);
  EXPECT_EQ(Checked(), c.shown);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(form->RulesMenuItem(i)->isEnabled()) << i;
  // setChecked emits toggled but not triggered, so this only puts the item down. The trigger on
  // the next step then writes the states of both groups at once.
  if (c.alsoDown >= 0) form->RulesMenuItem(c.alsoDown)->setChecked(true);
  form->RulesMenuItem(c.chosen)->trigger();
  EXPECT_EQ(Rules(Text1()->FindByPath("title")), c.written);
  EXPECT_EQ(form->RulesChanged(), c.changed);
  EXPECT_EQ(form->PopupNode(), nullptr);
  // In these flags 0x20 stands for ro and 0x40 for -ro, 0x02 for hid and 0x04 for -hid. For
  // "-ro,req" the first cell must therefore read "0" and the second stay empty.
  const std::uint16_t f = ParsePropertyFlags(c.written);
  EXPECT_EQ(row->text(1), (f & 0x40) ? "0" : (f & 0x20) ? "1" : "");
  EXPECT_EQ(row->text(2), (f & 0x04) ? "0" : (f & 0x02) ? "1" : "");
  EXPECT_EQ(IsNodeFlagHidden(Text1()->FindByPath("title")), (f & 0x02) != 0);
}

// AlreadySet chooses the state the property has, so the text stays "ro" and nothing counts as
// changed. In NotReadOnly the word ro is replaced by -ro, not joined by it, and req survives.
INSTANTIATE_TEST_SUITE_P(
    Choices, RulesMenu,
    ::testing::Values(
        MenuCase{"BothInherited", "hid,ro,req,mul", {true, false, false, true, false, false}, 5, 2, "req,mul", true},
        MenuCase{"AlreadySet", "ro", {true, false, false, false, false, true}, -1, 0, "ro", false},
        MenuCase{"Hide", "", {false, false, true, false, false, true}, -1, 3, "hid", true},
        MenuCase{"NotHidden", "hid", {false, false, true, true, false, false}, -1, 4, "-hid", true},
        MenuCase{"NotReadOnly", "ro,req", {true, false, false, false, false, true}, -1, 1, "-ro,req", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One unknown word locks the whole menu. Even hid, which is a known word, is not shown as down,
// and the text is left exactly as it was.
TEST_F(RulesTest, ARulesWordOutsideTheFlagWordsCannotBeChangedFromTheMenu) {
  TProperty* p = WithRules("title", "hid,bogus");
  ShowRules(Text1());
  QTreeWidgetItem* row = RuleRow("Title");
  ASSERT_NE(row, nullptr);
  form->PopupRulesMenu(row, QPoint(10, 10), false);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(form->RulesMenuItem(i)->isEnabled()) << i;
    EXPECT_FALSE(form->RulesMenuItem(i)->isChecked()) << i;
  }
  EXPECT_EQ(Rules(p), "hid,bogus");
}

TEST_F(RulesTest, APropertyMadeHiddenLeavesTheInspectorWhenThePageIsLeft) {
  B()->InspectNode(Text1());
  ASSERT_NE(Row("Title"), nullptr);
  ShowRules(Text1());
  QTreeWidgetItem* row = RuleRow("Title");
  ASSERT_NE(row, nullptr);
  form->PopupRulesMenu(row, QPoint(10, 10), false);
  form->RulesMenuItem(3)->trigger();
  ASSERT_EQ(Rules(Text1()->FindByPath("title")), "hid");
  // The inspector is checked only after this step, because leaving the page is what brings its
  // rows in line with the new rules.
  LeaveRules();
  EXPECT_EQ(form->PropNotebook()->currentIndex(), 0);
  EXPECT_EQ(Row("Title"), nullptr);
  EXPECT_NE(Row("Bookmark"), nullptr);
  // The rebuilt rows keep their sub-rows, shown as such.
  TInspectorRow* rect = Row("Rectangle");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Node()->Count(), 4);
  // The node tree and the item model are counted separately, since a rebuild has to bring both
  // back with the same four sub-rows.
  EXPECT_EQ(grid->model()->rowCount(grid->IndexOf(rect->Node())), 4);
  EXPECT_TRUE(grid->rootIsDecorated());
  // A left edge above 0 means that the row is indented, leaving room for its expand mark.
  EXPECT_GT(grid->visualRect(grid->IndexOf(rect->Node())).left(), 0);
}

TEST_F(RulesTest, ARightPressOnARowOpensTheMenuForItsProperty) {
  ShowRules(Text1());
  QTreeWidget* tree = form->PropsTreeList();
  // A row near the top, so that the menu fits below it on the screen.
  QTreeWidgetItem* row = tree->topLevelItem(1);
  ASSERT_NE(row, nullptr);
  const QPoint at = tree->visualItemRect(row).center();
  QTreeWidgetItem* seen = nullptr;
  QPoint shownAt;
  // The timer is set before the press because the open menu runs its own event loop, and the press
  // returns only once the menu is closed. The timer fires inside that loop, notes the state and
  // closes the menu. If no menu opened, seen would not match the row.
  QTimer::singleShot(0, [&] {
    seen = form->PopupNode();
    shownAt = form->RulesPopupMenu()->pos();
    form->RulesPopupMenu()->close();
  });
  QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(seen, row);
  // The menu opens one pixel right of the pointer but level with the top of the row, not at the
  // height of the click.
  const QPoint expected = tree->viewport()->mapToGlobal(QPoint(at.x() + 1, tree->visualItemRect(row).top()));
  EXPECT_EQ(shownAt, expected);
}

TEST_F(RulesTest, APageShowsItsFourRestrictionsAndWritesFalseForInherited) {
  TProperty* restr = page->SubProperties().Find("restr");
  ASSERT_NE(restr, nullptr);
  for (const char* name : {"ns", "nd", "ro", "nc"}) ASSERT_NE(restr->SubProperties().Find(name), nullptr) << name;
  // Three kinds of stored text are set up: empty, upper case and an unknown word. The boxes must
  // turn each into plain true or false, while the ro entry keeps the value the fixture gave it.
  restr->SubProperties().Find("nc")->SetValue("");
  restr->SubProperties().Find("nd")->SetValue("TRUE");
  restr->SubProperties().Find("ns")->SetValue("whatever");
  ShowRules(page);
  EXPECT_EQ(form->RulesTarget(), page);
  EXPECT_EQ(form->NoAddChildPickEdit()->currentText(), "true");
  EXPECT_EQ(form->NoDeletePickEdit()->currentText(), "true");
  EXPECT_EQ(form->NoSelectPickEdit()->currentText(), "false");
  EXPECT_EQ(form->ReadonlyPickEdit()->currentText(), "false");
  for (QComboBox* edit :
       {form->NoAddChildPickEdit(), form->NoDeletePickEdit(), form->NoSelectPickEdit(), form->ReadonlyPickEdit()})
    EXPECT_TRUE(edit->isEnabled());
  // Choosing an entry writes to the page at once, with no step to confirm. The word inherited
  // itself is never stored; the property gets "false".
  form->NoDeletePickEdit()->setCurrentText("inherited");
  EXPECT_EQ(restr->SubProperties().Find("nd")->GetValue(), "false");
  form->ReadonlyPickEdit()->setCurrentText("true");
  EXPECT_EQ(restr->SubProperties().Find("ro")->GetValue(), "true");
}

}  // namespace
}  // namespace qx
