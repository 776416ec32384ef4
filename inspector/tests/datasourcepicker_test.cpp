// The data-source picker on a site of three pages: the current one defines
// the data sources orders, a, b, c, x, y, p07..p12 and the data request req1;
// "other" (an Ajax source page, not open) defines customers and orders;
// "conf" (a configuration page) defines settings. The lookup cache of the
// page model answers; the picker reads selection rules, reads values back and builds
// them from the rows picked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "compiler/expr/evaluator.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "inspector/bindoptionsdialog.h"
#include "inspector/datasourcepicker.h"
#include "inspector/launchers.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/proprunner.h"
#include "inspector/tests/inspectfixture.h"
#include "inspector/valuedialogs.h"
#include "model/elementloader.h"
#include "pagemodel/insertionservices.h"

namespace qx::test {
namespace {

using Col = TDatasourceSelectForm::Column;

// Runs the picker against a real project copied to a temporary folder. SetUp opens the project,
// makes its page "current" the active one and hands the project to the shared form; TearDown
// undoes the changes to process-wide state in time for the next test. Tests mostly go through
// Open, which gives the form a rule and a value, then act with Pick and compare what Rows,
// Selected and the form's Value report. Later tests reach the same form through the dialog
// registry, the property runner, the wizard callback, the property editor and the bind options
// dialog, where a WhenModal callback plays the user.
class PickerTest : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    // The class derives from ::testing::Test, not from InspectTest, so the suite-wide setup of
    // InspectTest runs only because it is called here.
    InspectTest::SetUpTestSuite();
    InstallExpressionServices();
  }

  void SetUp() override {
    // qgetenv returns an empty array both for an unset variable and for an empty one, so the flag
    // is kept beside the value. TearDown needs it to choose between restoring and unsetting.
    hadInstall_ = qEnvironmentVariableIsSet("QX_INSTALL_DIR");
    oldInstall_ = qgetenv("QX_INSTALL_DIR");
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
    ASSERT_TRUE(WriteIniString("Paths", "Projects", user.Studio("work")));
    SetPathOrganizer(nullptr);
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    // The tests work on a copy, so changes to the project do not reach the shared test data.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_TEST_DATA) + "/picker"), user.Studio("work/picker")));
    handler = std::make_unique<TProjectHandler>();
    handler->SetHost(host.Make());
    handler->SetExplorer(std::make_unique<RecordingExplorer>(explorer));
    // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
    // TearDown, which is why handler is checked there before use.
    ASSERT_TRUE(handler->OpenProject(user.Studio("work/picker/picker.qxpr"), false)) << InspectTest::Logged();
    project = handler->Project();
    site = project->Sites().FindByName("Site");
    ASSERT_NE(site, nullptr);
    // The cast gives null for a missing page as well as for one of another type; the next check
    // covers both.
    page = dynamic_cast<TVPage*>(site->SubPages().Find("current"));
    ASSERT_NE(page, nullptr);
    // An exception from loading is turned into a failure that also prints the inspector's log,
    // which the bare exception would not show.
    try {
      page->LoadFromFile(page->GetFileName(), "");
    } catch (const std::exception& e) {
      FAIL() << e.what() << "\n" << InspectTest::Logged();
    }
    // The services are changed in a second copy, so that savedLoader_ keeps the state to put back.
    // The new ActivePage captures this and must not stay installed once the fixture is gone.
    savedLoader_ = ElementLoaderServices();
    TElementLoaderServices loader = savedLoader_;
    loader.ActivePage = [this] { return static_cast<TBaseElement*>(page); };
    SetElementLoaderServices(loader);
    DatasourcePickerCaption().clear();
    form = DatasourceSelectForm();
    form->SetProject(project);
  }

  void TearDown() override {
    // The form was given the project pointer, so it goes before the project is released. SetUp of
    // the next test asks the accessor for a form again.
    delete DatasourceSelectForm();
    SetInsertionLookupMode(false);
    // Goes through the kinds from 0 to Count - 1 and removes their makers, so dialogs registered
    // by one test are not found by the next.
    for (int k = 0; k < static_cast<int>(TValueDialogKind::Count); ++k)
      detail::RegisterValueDialogMaker(static_cast<TValueDialogKind>(k), nullptr);
    SetElementLoaderServices(savedLoader_);
    if (handler) {
      handler->ReleaseProject();
      handler.reset();
    }
    UnlockOMNotifications();
    // Fails the test if a directory watcher thread is still counted as alive after the wait, so
    // that none runs on into the next test unnoticed.
    EXPECT_TRUE(PumpUntil([] { return TProjectDirWatcher::LiveThreadCount() == 0; }));
    SetCurrentProject(nullptr);
    SetPathOrganizer(nullptr);
    if (hadInstall_)
      qputenv("QX_INSTALL_DIR", oldInstall_);
    else
      qunsetenv("QX_INSTALL_DIR");
  }

  // Shows the picker as a caller does, without waiting for it.
  void Open(const std::string& rule, const std::string& value) {
    // Several tests call Open more than once, and a multiple or read-only selection leaves the
    // form visible. Hiding it first makes show() a real change of state each time.
    form->hide();
    // The rule goes in before the value, because the value is read back against the rule's format:
    // "y,x" means two names only under "%n" with multiple selection.
    form->SetSelectionRule(rule);
    form->SetSource(value);
    form->show();
    // Lets the pending show and layout events run before the tests read the list or aim clicks at
    // its cells.
    QApplication::processEvents();
  }
  QTreeWidget* List() const { return form->DSTreeList(); }
  // "name@unit" of every row, in the list's order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      out.push_back(FromQString(List()->topLevelItem(i)->text(Col::NameColumn)) + "@" +
                    FromQString(List()->topLevelItem(i)->text(Col::UnitColumn)));
    // Sorting makes the result independent of the order shown. The comparison is by character
    // code, so "orders@other" comes before "orders@{This Page}", as the expected lists have it.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Name and unit must both match exactly, since "orders" exists on two pages. Returns null when
  // there is no such row, which some tests use to show that a row is left out.
  QTreeWidgetItem* RowNamed(const std::string& name, const std::string& unit = "{This Page}") const {
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = List()->topLevelItem(i);
      if (row->text(Col::NameColumn) == ToQString(name) && row->text(Col::UnitColumn) == ToQString(unit)) return row;
    }
    return nullptr;
  }
  std::vector<std::string> Selected() const {
    // The order number is the first part of the pair, so sorting follows the picks and not the
    // order in which Qt returns the selection. Held as an int, 10 sorts after 9. A row reads as
    // "c=1".
    std::vector<std::pair<int, std::string>> rows;
    for (QTreeWidgetItem* row : List()->selectedItems())
      rows.emplace_back(row->text(Col::ListOrder).toInt(), FromQString(row->text(Col::NameColumn)));
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> out;
    for (const auto& [order, name] : rows) out.push_back(name + "=" + std::to_string(order));
    return out;
  }
  // A click on the row's name cell, as the user makes it.
  void Pick(const std::string& name, const std::string& unit = "{This Page}") {
    QTreeWidgetItem* row = RowNamed(name, unit);
    // A failed ASSERT here returns from Pick only; the calling test goes on, with its failure
    // recorded.
    ASSERT_NE(row, nullptr) << name;
    // The row must be in view before its rectangle is taken, or the click position could lie
    // outside the viewport.
    List()->scrollToItem(row);
    const QRect cell = List()->visualItemRect(row);
    // The x position comes from the name column itself, 5 pixels in, so the click hits that column
    // whichever others are hidden.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                      QPoint(List()->columnViewportPosition(Col::NameColumn) + 5, cell.center().y()));
  }
  std::string Edit() const { return FromQString(form->SourceEdit()->text()); }

  // user, host and explorer are declared before handler, so they are destroyed after it.
  TempUser user;
  HostFake host;
  std::vector<std::string> explorer;
  std::unique_ptr<TProjectHandler> handler;
  // project, site and page are found through handler and are not deleted by the fixture. They must
  // not be used once TearDown has released the project.
  TProject* project = nullptr;
  TProjectSite* site = nullptr;
  TVPage* page = nullptr;
  TDatasourceSelectForm* form = nullptr;

private:
  TElementLoaderServices savedLoader_;
  QByteArray oldInstall_;
  bool hadInstall_ = false;
};

// Written in the sorted order that Rows gives: the twelve data sources of the current page, with
// its one data request between p12 and x.
const std::vector<std::string> kThisPageSources = {
    "a@{This Page}",    "b@{This Page}",   "c@{This Page}",   "orders@{This Page}", "p07@{This Page}",
    "p08@{This Page}",  "p09@{This Page}", "p10@{This Page}", "p11@{This Page}",    "p12@{This Page}",
    "req1@{This Page}", "x@{This Page}",   "y@{This Page}"};

TEST_F(PickerTest, WithoutARuleTheValueSelectsItsRowOfThisPage) {
  Open("", "/orders/item");
  // Kinds without "*" are the active page's only, as the cache has it.
  EXPECT_EQ(Rows(), kThisPageSources);
  EXPECT_EQ(form->Kinds(), "DataSource,DataRequest");
  EXPECT_EQ(form->SiteMode(), 1);
  // With no rule there is no format, so the template comes from the value: "orders" is replaced by
  // %n and "/item" stays. Picking b then fills it as "/b/item".
  EXPECT_EQ(form->OutputTemplate(), "/%n/item");
  EXPECT_EQ(Selected(), std::vector<std::string>{"orders=1"});
  EXPECT_EQ(form->windowTitle(), "?? List");
  EXPECT_TRUE(form->ShowThisPageBox()->isVisibleTo(form));
  EXPECT_FALSE(form->ShowThisPageBox()->isChecked());
  Pick("b");
  EXPECT_FALSE(form->isVisible()) << "a click closes in single selection";
  EXPECT_EQ(form->result(), mrOk);
  EXPECT_EQ(form->Value(), "/b/item");
}

TEST_F(PickerTest, StarredKindsListTheOtherPagesAndPickingCustomersGivesItsPath) {
  // The parts of a rule are separated by semicolons: kinds, flags, format, multiple selection,
  // columns. Here the starred kind reaches beyond the active page, and req1 is absent because data
  // requests are not asked for.
  Open("*DataSource;*ps;/%n/item", "");
  EXPECT_EQ(form->SiteMode(), 0);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"a@{This Page}", "b@{This Page}", "c@{This Page}", "customers@other",
                                      "orders@other", "orders@{This Page}", "p07@{This Page}", "p08@{This Page}",
                                      "p09@{This Page}", "p10@{This Page}", "p11@{This Page}", "p12@{This Page}",
                                      "settings@conf", "x@{This Page}", "y@{This Page}"}));
  EXPECT_EQ(RowNamed("customers", "other")->text(Col::PageName), "/other");
  // For the active page this column holds an expression instead of a fixed name; a row of another
  // page shows its path.
  EXPECT_EQ(RowNamed("a")->text(Col::PageName), "%vof(PAGE_NAME)");
  Pick("customers", "other");
  EXPECT_EQ(form->Value(), "/customers/item");
  // Ticking "this page only" leaves the other pages out.
  Open("*DataSource;*ps;/%n/item", "");
  form->ShowThisPageBox()->setChecked(true);
  EXPECT_EQ(RowNamed("customers", "other"), nullptr);
  EXPECT_NE(RowNamed("a"), nullptr);
}

TEST_F(PickerTest, AnEmptyPartOtherThanTheNameBecomesQuestionMarks) {
  Open("DataSource;;%n.%i", "");
  Pick("a");
  EXPECT_EQ(form->Value(), "a.???");
  Open("DataSource;;%n.%i;;+i", "");
  Pick("b");
  EXPECT_EQ(form->Value(), "b.bid");
}

TEST_F(PickerTest, MultipleSelectionKeepsThePickingOrder) {
  // "*ms" turns on multiple selection. It shows the order column, extends the title, keeps the
  // form open after a click and joins the values with commas.
  Open("DataSource;;%n;*ms", "");
  EXPECT_TRUE(form->MultipleSelection());
  EXPECT_EQ(form->windowTitle(), "?? List (Multiple Value Selection)");
  EXPECT_FALSE(List()->isColumnHidden(Col::ListOrder));
  for (const char* name : {"c", "a", "b"}) Pick(name);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Selected(), (std::vector<std::string>{"c=1", "a=2", "b=3"}));
  EXPECT_EQ(form->Value(), "c,a,b");
  // Unpicking renumbers the rest.
  Pick("a");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"c=1", "b=2"}));
  EXPECT_EQ(form->Value(), "c,b");
}

TEST_F(PickerTest, TwelvePicksKeepTheirNumericOrder) {
  Open("DataSource;;%n;*ms", "");
  // Twelve picks are used to reach numbers of two digits, in an order that differs from the order
  // by name, so a value built from name order would fail.
  const std::vector<std::string> picks = {"p12", "p11", "p10", "p09", "p08", "p07", "y", "x", "c", "b", "a", "orders"};
  for (const std::string& name : picks) Pick(name);
  EXPECT_EQ(form->Value(), "p12,p11,p10,p09,p08,p07,y,x,c,b,a,orders");
  // p12 to p07 take 1 to 6, then y, x and c take 7 to 9, which makes b the tenth. Compared as
  // text, "10" would sort before "2".
  EXPECT_EQ(RowNamed("b")->text(Col::ListOrder), "10");
  // Sorted by order, the tenth comes after the ninth.
  List()->sortByColumn(Col::ListOrder, Qt::AscendingOrder);
  std::vector<std::string> shown;
  for (int i = 0; i < List()->topLevelItemCount(); ++i)
    if (!List()->topLevelItem(i)->text(Col::ListOrder).isEmpty())
      shown.push_back(FromQString(List()->topLevelItem(i)->text(Col::NameColumn)));
  EXPECT_EQ(shown, picks);
}

TEST_F(PickerTest, AValueOfTwoNamesSelectsAndNumbersBoth) {
  // The numbers follow the value, not the list: "y,x" gives y=1 and x=2, and the reversed value
  // further down gives the reverse.
  Open("DataSource;;%n;*ms", "y,x");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"y=1", "x=2"}));
  // A row picked afterwards comes after them.
  Pick("a");
  EXPECT_EQ(form->Value(), "y,x,a");
  Open("DataSource;;%n;*ms", "x,y");
  EXPECT_EQ(Selected(), (std::vector<std::string>{"x=1", "y=2"}));
  // A value that does not fit selects nothing.
  Open("DataSource;;%n;*ms", "nothing,here");
  EXPECT_TRUE(Selected().empty());
}

TEST_F(PickerTest, TextAfterTheFormatsLastLiteralStaysInTheValue) {
  // The value matches "/%n/item" with "/b" left over. The rest is added to the template, so
  // picking c gives "/c/item/b" and not "/c/item".
  Open("DataSource;;/%n/item", "/a/item/b");
  EXPECT_EQ(form->OutputTemplate(), "/%n/item/b");
  EXPECT_EQ(Selected(), std::vector<std::string>{"a=1"});
  Pick("c");
  EXPECT_EQ(form->Value(), "/c/item/b");
}

TEST_F(PickerTest, ReadingBackMatchesEveryTokenAndThePage) {
  // Both pages have an "orders", so the name alone cannot decide. The format splits the value at
  // "@" into name and page, and the page picks the row.
  Open("*DataSource;;%n@%p", "orders@other");
  ASSERT_EQ(ReadBackValues().size(), 1u);
  EXPECT_EQ(ReadBackValues()[0]->Page, "other");
  ASSERT_EQ(List()->selectedItems().size(), 1);
  EXPECT_EQ(List()->selectedItems()[0]->text(Col::UnitColumn), "other");
  // The expression in the value is evaluated before matching: it becomes "current", the active
  // page, whose row has the unit "{This Page}".
  Open("*DataSource;;%n@%p", "orders@%vof(PAGE_NAME)");
  EXPECT_EQ(ReadBackValues()[0]->Page, "current");
  ASSERT_EQ(List()->selectedItems().size(), 1);
  EXPECT_EQ(List()->selectedItems()[0]->text(Col::UnitColumn), "{This Page}");
}

TEST_F(PickerTest, FlagsChooseTheSiteMode) {
  struct Case {
    const char* rule;
    int mode;
    bool restricted;
    // Left empty where the rows are not compared; the loop then checks only the mode and the
    // restriction.
    std::vector<std::string> rows;
  };
  // "*co" alone gives mode 2, with only the configuration page listed. Together with "*ps" it
  // gives mode 1, and without "*co" the mode is 0. In the last case the kind has no star, so mode
  // 0 still lists only this page.
  const Case cases[] = {
      {"*DataSource;*ps*co;%n", 1, false, {}},
      {"*DataSource;*co;%n", 2, false, {"settings@conf"}},
      {"*DataSource;;%n", 0, false, {}},
      {"DataRequest;*ps;%n", 0, false, {"req1@{This Page}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Open(c.rule, "");
    EXPECT_EQ(form->SiteMode(), c.mode);
    EXPECT_EQ(form->PageRestricted(), c.restricted);
    if (!c.rows.empty()) {
      EXPECT_EQ(Rows(), c.rows);
    }
  }
  // Mode 1: this page and the configuration pages, not the Ajax source page.
  Open("*DataSource;*ps*co;%n", "");
  EXPECT_NE(RowNamed("settings", "conf"), nullptr);
  EXPECT_EQ(RowNamed("customers", "other"), nullptr);
  EXPECT_TRUE(form->ShowThisPageBox()->isVisibleTo(form));
  // Mode 2 lists no rows of this page, so the box for restricting the list to it is not offered.
  Open("*DataSource;*co;%n", "");
  EXPECT_FALSE(form->ShowThisPageBox()->isVisibleTo(form));
}

TEST_F(PickerTest, UniqueNamesHideAShadowedRow) {
  // With "*ps" and "*un" together, this page's "orders" wins and the one on "other" counts as
  // shadowed. The row stays in the list but cannot give its name.
  Open("*DataSource;*ps*un;%n", "orders");
  EXPECT_TRUE(form->UniqueNames());
  QTreeWidgetItem* shadowed = RowNamed("orders", "other");
  ASSERT_NE(shadowed, nullptr);
  EXPECT_TRUE(form->RowShadowed(shadowed));
  // The value read back selects this page's row, never the shadowed one.
  ASSERT_EQ(List()->selectedItems().size(), 1);
  EXPECT_EQ(List()->selectedItems()[0], RowNamed("orders"));
  EXPECT_EQ(form->RowPart(RowNamed("orders"), Col::NameColumn), "orders");
  Pick("orders", "other");
  EXPECT_EQ(form->Value(), "???");
  // Customers is no one's shadow.
  Open("*DataSource;*ps*un;%n", "");
  Pick("customers", "other");
  EXPECT_EQ(form->Value(), "customers");
  // With empty flags the ambiguous row of this page is the one that gives "???".
  Open("*DataSource;*un;%n", "");
  Pick("orders");
  EXPECT_EQ(form->Value(), "???");
}

TEST_F(PickerTest, ColumnCodesShowAndHideColumns) {
  // "+i" shows the HtmlId column and "-u" hides the unit column. The order column stays hidden
  // because the rule has no "*ms".
  Open("DataSource;;%n;;+i-u", "");
  EXPECT_FALSE(List()->isColumnHidden(Col::HtmlId));
  EXPECT_TRUE(List()->isColumnHidden(Col::UnitColumn));
  EXPECT_FALSE(List()->isColumnHidden(Col::NameColumn));
  EXPECT_TRUE(List()->isColumnHidden(Col::ListOrder));
  Open("DataSource;;%n:%e:%f;;+e+f-i", "");
  EXPECT_FALSE(List()->isColumnHidden(Col::ElmPath));
  EXPECT_FALSE(List()->isColumnHidden(Col::FormName));
  EXPECT_TRUE(List()->isColumnHidden(Col::HtmlId));
  // The unit column is back although this rule does not mention it: the "-u" of the earlier rule
  // does not carry over.
  EXPECT_FALSE(List()->isColumnHidden(Col::UnitColumn));
}

TEST_F(PickerTest, ReadOnlyClicksChangeNothing) {
  form->SetReadOnly(true);
  Open("", "/orders/item");
  EXPECT_FALSE(form->OKButton()->isEnabled());
  // In normal single selection this click would close the form with a new value. In read-only mode
  // the click and the double click leave form, value, text and selection as they were.
  Pick("a");
  QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(RowNamed("b")).center());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->Value(), "/orders/item");
  EXPECT_EQ(Edit(), "/orders/item");
  EXPECT_EQ(Selected(), std::vector<std::string>{"orders=1"});
  form->SetReadOnly(false);
}

TEST_F(PickerTest, TheContextElementsPropertyExpandsTheRule) {
  TBaseElement* text = page->Children().FindLive("Text1");
  ASSERT_NE(text, nullptr);
  ASSERT_GT(text->SubProperties().Count(), 0);
  // The rule's kinds come from the element's "kinds" property.
  Open("%vof(kinds);;%n$$$/Text1", "");
  EXPECT_EQ(form->Kinds(), "DataRequest");
  EXPECT_EQ(Rows(), std::vector<std::string>{"req1@{This Page}"});
  // The format's tokens come through the expansion unchanged.
  Open("%vof(kinds);;/%n/item.%i;*ms$$$/Text1", "");
  EXPECT_EQ(form->OutputTemplate(), "/%n/item.%i");
  EXPECT_TRUE(form->MultipleSelection());
  // A path that names no element leaves the rule as it is.
  Open("%vof(kinds);;%n$$$/Nowhere", "");
  EXPECT_NE(form->Kinds(), "DataRequest");
}

// --- through the registry -------------------------------------------------------------------

TEST_F(PickerTest, TheRegisteredPickerGivesTheLoneCandidateInAutoSelectMode) {
  RegisterDataSourceDialogs();
  TDatasourceValueDialog* picker = ValueDialog<TValueDialogKind::DatasourceSelect>();
  ASSERT_NE(picker, nullptr);
  // In lookup mode a single candidate is taken without showing the form. The mode is shared state,
  // and TearDown switches it off.
  SetInsertionLookupMode(true);
  picker->SetProject(project);
  picker->SetText("");
  picker->SetSelectionRule("DataRequest;;/%n/item");
  // Returns the number of candidates, which must be 1 before candidate 0 is read. The page's only
  // data request fills "/%n/item" as "/req1/item".
  ASSERT_EQ(picker->FillForRule(), 1);
  EXPECT_EQ(picker->CandidateValue(0), "/req1/item");
  EXPECT_FALSE(DatasourceSelectForm()->isVisible());
  EXPECT_EQ(picker->GenericCaption(), "?? List");
}

TEST_F(PickerTest, TheRunnerWritesTheLoneCandidateOfALookupInAutoSelectMode) {
  RegisterDataSourceDialogs();
  SetCurrentProject(project);
  TBaseElement* text = page->Children().FindLive("Text1");
  // The path names the property and its type, "find" and "lookup"; afterwards the property is
  // found by its name alone.
  text->SetSubValueByPath("find:lookup", "");
  TProperty* find = text->FindByPath("find");
  ASSERT_NE(find, nullptr);
  // Text1's kinds are data requests: the page has one.
  find->SetAttr("restr", "%vof(kinds);;/%n/item");
  find->SetAttr("caption", "Find");
  SetInsertionLookupMode(true);
  TPropRunner runner;
  EXPECT_TRUE(runner.EditProperty(text, find));
  EXPECT_EQ(find->GetValue(), "/req1/item");
  EXPECT_FALSE(DatasourceSelectForm()->isVisible());
  EXPECT_EQ(DatasourcePickerCaption(), "Find");
  // With several candidates the picker shows.
  find->SetAttr("restr", "DataSource;;/%n/item");
  bool shown = false;
  // The callback is set before EditProperty, since that call does not return while the modal
  // dialog is open. Rejecting makes it return false and leaves the earlier value in place.
  WhenModal([&](QWidget* w) {
    shown = qobject_cast<TDatasourceSelectForm*>(w) != nullptr;
    static_cast<QDialog*>(w)->reject();
  });
  EXPECT_FALSE(runner.EditProperty(text, find));
  EXPECT_TRUE(shown);
  EXPECT_EQ(find->GetValue(), "/req1/item");
}

TEST_F(PickerTest, TheWizardCallbackRunsThePickerWithItsCaption) {
  std::string chosen;
  QString caption;
  WhenModal([&](QWidget* w) {
    caption = w->windowTitle();
    auto* picker = qobject_cast<TDatasourceSelectForm*>(w);
    // ASSERT leaves only the lambda, not the test. The dialog would then stay open with nothing
    // picked.
    ASSERT_NE(picker, nullptr);
    QTreeWidgetItem* row = picker->DSTreeList()->findItems("x", Qt::MatchExactly, Col::NameColumn).value(0);
    ASSERT_NE(row, nullptr);
    picker->DSTreeList()->setCurrentItem(row);
    picker->DSTreeListClick(row);
  });
  SetCurrentProject(project);
  // Takes the rule, the caption and the starting value, and writes the pick to chosen. The caption
  // applies to this run only: it is empty again afterwards.
  ASSERT_TRUE(WizardPickDataSource("DataSource;;%n", "Pick one", "a", chosen));
  EXPECT_EQ(caption, "Pick one");
  EXPECT_EQ(chosen, "x");
  EXPECT_EQ(DatasourcePickerCaption(), "");
}

TEST_F(PickerTest, ThePropertyEditorOpensThePickerOnTheTypedTextWithTheCaption) {
  RegisterDataSourceDialogs();
  QWidget owner;
  TPEditHost pe;
  pe.MainWindowAlive = [] { return true; };
  pe.DockPanel = [&owner](int) { return &owner; };
  pe.ExplorerPanelHeight = [] { return 400; };
  pe.FirstStart = [] { return false; };
  // window has owner as its Qt parent and is also held by a unique_ptr. It must be destroyed
  // before owner, which would otherwise delete it too; the reset at the end of the test sees to
  // that.
  auto window = std::make_unique<TPEditForm>(&owner, pe);
  window->show();
  SetCurrentProject(project);
  TBaseElement* a = page->Children().FindLive("a");
  a->SetSubValueByPath("source:datasource", "");
  TProperty* source = a->FindByPath("source");
  ASSERT_NE(source, nullptr);
  source->SetCaption("Data Source");
  window->Binding()->InspectNode(a);
  TInspectorRow* row = window->Binding()->FindPropertyRow(source);
  ASSERT_NE(row, nullptr);
  TInspectorGrid* grid = window->Inspector();
  grid->SetFocusedNode(row->Node());
  grid->ShowEditor();
  ASSERT_TRUE(grid->HasEditor());
  // The text is typed into the open cell editor. The picker has to start from it, which shows in
  // "/x/item" as its value and x as the selected row.
  grid->SetEditorText("/x/item");
  QString caption, shownValue;
  std::vector<std::string> selected;
  WhenModal([&](QWidget* w) {
    auto* picker = qobject_cast<TDatasourceSelectForm*>(w);
    ASSERT_NE(picker, nullptr);
    caption = picker->windowTitle();
    shownValue = picker->SourceEdit()->text();
    for (QTreeWidgetItem* r : picker->DSTreeList()->selectedItems())
      selected.push_back(FromQString(r->text(Col::NameColumn)));
    QTreeWidgetItem* y = picker->DSTreeList()->findItems("y", Qt::MatchExactly, Col::NameColumn).value(0);
    ASSERT_NE(y, nullptr);
    picker->DSTreeList()->setCurrentItem(y);
    picker->DSTreeListDblClick(y);
  });
  window->Binding()->EditProperty(row);
  EXPECT_EQ(caption, "Data Source");
  EXPECT_EQ(shownValue, "/x/item");
  EXPECT_EQ(selected, std::vector<std::string>{"x"});
  // The property has no rule, so the typed text supplies the template: x becomes %n, and the
  // double click on y gives "/y/item".
  EXPECT_EQ(source->GetValue(), "/y/item");
  window.reset();
}

TEST_F(PickerTest, ALookupRowOfTwoElementsPassesTheFirstElementsPath) {
  RegisterDataSourceDialogs();
  QWidget owner;
  TPEditHost pe;
  pe.MainWindowAlive = [] { return true; };
  pe.DockPanel = [&owner](int) { return &owner; };
  pe.ExplorerPanelHeight = [] { return 400; };
  pe.FirstStart = [] { return false; };
  auto window = std::make_unique<TPEditForm>(&owner, pe);
  window->show();
  SetCurrentProject(project);
  TBaseElement* text = page->Children().FindLive("Text1");
  TBaseElement* b = page->Children().FindLive("b");
  // Both elements get the same lookup rule, so the selection has a common "find" row. The rule
  // depends on each element's own "kinds", so it matters which one serves as context.
  for (TBaseElement* e : {text, b}) {
    e->SetSubValueByPath("find:lookup", "");
    e->FindByPath("find")->SetAttr("restr", "%vof(kinds);;%n");
  }
  TMultiElement* selection = page->Selection();
  selection->SetSelection({text, b});
  window->Binding()->InspectNode(selection);
  TInspectorRow* row = window->Binding()->FindPropertyRow(selection->FindByPath("find"));
  ASSERT_NE(row, nullptr);
  std::string rule;
  std::vector<std::string> rows;
  WhenModal([&](QWidget* w) {
    auto* picker = qobject_cast<TDatasourceSelectForm*>(w);
    ASSERT_NE(picker, nullptr);
    // SelectionRule returns the rule as it was passed, with %vof(kinds) unexpanded and the path of
    // the first selected element after "$$$". The rows show the result of the expansion.
    rule = picker->SelectionRule();
    for (int i = 0; i < picker->DSTreeList()->topLevelItemCount(); ++i)
      rows.push_back(FromQString(picker->DSTreeList()->topLevelItem(i)->text(Col::NameColumn)));
    picker->reject();
  });
  window->Binding()->EditProperty(row);
  EXPECT_EQ(rule, "%vof(kinds);;%n$$$" + text->GetElementPath(""));
  // Expanded with Text1's property: its kinds are data requests.
  EXPECT_EQ(rows, std::vector<std::string>{"req1"});
  window.reset();
}

TEST_F(PickerTest, TheForEachButtonOfBindOptionsPicksADataSourceWithoutARule) {
  SetCurrentProject(project);
  TBindOptionsToForm* bind = BindOptionsToForm();
  bind->SetValue("/orders/item,@id,@name");
  form->SetSelectionRule("DataRequest;;%n");  // left from an earlier caller
  std::vector<std::string> selected;
  std::string kinds;
  WhenModal([&](QWidget* w) {
    auto* picker = qobject_cast<TDatasourceSelectForm*>(w);
    ASSERT_NE(picker, nullptr);
    kinds = picker->Kinds();
    for (QTreeWidgetItem* r : picker->DSTreeList()->selectedItems())
      selected.push_back(FromQString(r->text(Col::NameColumn)));
    QTreeWidgetItem* c = picker->DSTreeList()->findItems("c", Qt::MatchExactly, Col::NameColumn).value(0);
    ASSERT_NE(c, nullptr);
    picker->DSTreeList()->setCurrentItem(c);
    picker->DSTreeListDblClick(c);
  });
  bind->ForEachEditButtonClick();
  // The button must replace the leftover rule with an empty one. Had "DataRequest;;%n" stayed,
  // only req1 would be listed and "orders" could not be selected.
  EXPECT_EQ(kinds, "DataSource,DataRequest");
  EXPECT_EQ(selected, std::vector<std::string>{"orders"});
  // Only the first of the comma-separated parts is the data source. The pick replaces it and
  // leaves "@id" and "@name" alone.
  EXPECT_EQ(bind->GetValue(), "/c/item,@id,@name");
  // TearDown does not delete this dialog, so the test does it itself.
  delete BindOptionsToForm();
}

// A picture to look at: multiple selection with three rows picked. With
// QX_SHOTS_DIR set it is saved there.
TEST_F(PickerTest, PictureOfMultipleSelectionWithThreePicks) {
  // Assigned through the reference the accessor returns; the SetUp of the next test clears it.
  DatasourcePickerCaption() = "Data Sources";
  Open("*DataSource;*ps;%n;*ms;+i", "");
  for (const char* name : {"c", "a", "b"}) Pick(name);
  const QImage image = form->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QByteArray dir = qgetenv("QX_SHOTS_DIR");
  // Without the variable the test ends here as passed, having checked only that the form can be
  // drawn.
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(dir));
  EXPECT_TRUE(image.save(QString::fromUtf8(dir) + "/picker-multiple.png"));
}

}  // namespace
}  // namespace qx::test
