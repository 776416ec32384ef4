// The page window on the sample project, with fakes of the controller's
// services and the main window: loading, geometry per page, the view
// setters, saving, the close question, the messages, keys and mouse, and
// the watch on the page file.
#include "designer/pageform.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <ostream>

#include "elements/condpanel.h"
#include "elements/custompanel.h"
#include "elements/elementcontrols.h"
#include "elements/elementfamily.h"
#include "elements/richtext.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/testutil.h"
#include "foundation/uiservices.h"
#include "model/geometry.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/tests/projectfixture.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// Runs page windows over a private copy of a small shop project and checks them by their state,
// the files they write and the calls they make. FakeServices answers for the controller and
// records errors, deletions and opened editors, FakeHost stands for the main window, and
// RecordingUIServices holds queued answers and the message boxes shown. The fixture sets services
// and host before a window is made; Open then shows a window and attaches a page. These pointers
// and the design switches are global, so TearDown deletes the windows first and resets the globals
// afterwards.
struct FakeServices : TPageWindowServices {
  void NotifyChanged() override {}
  void CommitFocusedEditor(TPageForm*) override {}
  void DetachDeleteHandlers(QWidget*) override {}
  bool PropertyEditorShowsPage(const TVPage*) const override { return false; }
  void ClearPropertyEditor() override {}
  void PostPendingEdit() override {}
  void RefreshPageNodeImage(TVPage*) override {}
  void LocateSelectedElement(bool) override {}
  bool IsProjectNode(const TOMNode* node) const override { return node != nullptr && inProject; }
  bool PageContainsNode(const TVPage*, const TOMNode* node) const override { return node != nullptr; }
  // The id becomes part of the geometry section's name: 77 gives the section P77 that the geometry
  // tests read and write.
  std::string ProjectId() const override { return "77"; }
  // The window sets this flag when No to all is answered and reads it back at the next close
  // question, so the fake has to keep it.
  bool NoToAll() const override { return noToAll; }
  void SetNoToAll(bool on) override { noToAll = on; }
  void ShowErrorBox(const std::string& message) override { errors.push_back(message); }
  void DeletePage(TVPage* page) override { deleted.push_back(page); }
  void BindPageWindow(TPageForm* window) override {
    ++binds;
    // The hook runs while a page is being attached, which lets a test put its own controls on the
    // page at the moment when the binding would.
    if (bind) bind(window);
  }
  void OpenElementEditor(TOMNode* node) override { opened.push_back(node); }
  std::string GetPageFileName(const TVPage* page) const override {
    // Without a hook the base class's own naming applies; a test sets the hook to hand the window
    // a different file name.
    return fileName ? fileName(page) : TPageWindowServices::GetPageFileName(page);
  }
  void ExpandPageNode(TVPage* page) override { expandedRows.push_back(page->ExplorerRow()); }

  bool inProject = true;
  bool noToAll = false;
  int binds = 0;
  std::vector<std::string> errors;
  std::vector<TVPage*> deleted;
  std::vector<TOMNode*> opened;
  std::vector<void*> expandedRows;  // the page's explorer row as each expansion saw it
  std::function<std::string(const TVPage*)> fileName;
  std::function<void(TPageForm*)> bind;
};

struct FakeHost : TPageWindowHost {
  // The settings are read while a window is being constructed, so a test has to change them before
  // it makes its TPageForm.
  TPageViewSettings ViewSettings() const override { return settings; }
  bool IsClosingAll() const override { return closingAll; }
  bool IsShuttingDown() const override { return false; }
  void UpdateActionStates(TPageForm*) override {}
  void UpdateSaveActions() override {}
  void ChildWindowClosed(TPageForm*) override {}
  void ActivateNextChild() override {}
  void ActivatePreviousChild() override {}
  void StartGauge() override {}
  void StopGauge() override {}
  void ShowHint(const std::string&) override {}
  void CancelExplorerDrag() override {}
  void Cut() override {}
  void Paste() override {}
  void RightClickPaste() override {}
  void ToggleSnapToGrid() override {}
  void AlignToLeft() override {}
  void AlignToTop() override {}
  void DockLeft() override {}
  void DockTop() override {}
  void Copy() override { calls.push_back("copy"); }
  void ShowContextHelp() override { calls.push_back("help"); }
  void ShowDesignerPopup(QPoint) override { calls.push_back("popup"); }

  TPageViewSettings settings;
  bool closingAll = false;
  std::vector<std::string> calls;
};

class PageWindowTest : public test::ProjectTest {
protected:
  // The base SetUp comes first, because the copy below needs the user folders that it provides.
  void SetUp() override {
    ProjectTest::SetUp();
    // The switches are shared by the whole program, so both ends of a test put them back to their
    // defaults; a guide mode left on would change the key tests.
    DesignSwitches() = TDesignSwitches();
    // A fixture of its own: the sizes and element names below must not move when the sample grows.
    const QString source = QDir::cleanPath(ToQString(std::string(QX_SOURCE_ROOT) + "/designer/tests/data/shop"));
    ASSERT_TRUE(QFileInfo(source + "/shop.qxpr").isFile());
    // The tests truncate, lock and delete page files, so each works on its own copy and leaves the
    // source data as it was.
    ASSERT_TRUE(CopyFolderTree(FromNativePath(source.toStdString()), user.Studio("work/shop")));
    // Kept in the backslash form with a closing backslash, so that a test can append a relative
    // name such as "Shop\\catalog.qxpa".
    folder = user.Studio("work/shop") + "\\";
    project = NewProject();
    project->LoadFromFile(folder + "shop.qxpr");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SetCurrentProject(project);
    TProjectSite* shop = project->Sites().FindByName("Shop");
    ASSERT_NE(shop, nullptr);
    home = dynamic_cast<TVPage*>(shop->SubPages().Find("home"));
    catalog = dynamic_cast<TVPage*>(shop->SubPages().Find("catalog"));
    ASSERT_NE(home, nullptr);
    ASSERT_NE(catalog, nullptr);
    // Both pointers lead to members of the fixture, so no window may outlive it.
    SetPageWindowServices(&services);
    SetPageWindowHost(&host);
    ui = dynamic_cast<RecordingUIServices*>(&GetUIServices());
    ASSERT_NE(ui, nullptr);
    // Drops what loading the project recorded, so that a test can count calls and queue answers
    // from zero.
    ui->Calls.clear();
    ui->Answers.clear();
  }

  void TearDown() override {
    // Deleting a window takes it off the list that PageWindows returns, so the loop walks a copy.
    for (TPageForm* w : std::vector<TPageForm*>(PageWindows())) delete w;
    SetPageWindowServices(nullptr);
    SetPageWindowHost(nullptr);
    DesignSwitches() = TDesignSwitches();
    ProjectTest::TearDown();
  }

  // The window is shown before the page is attached, then the queued events run. The caller need
  // not delete it: TearDown sweeps up whatever is still open.
  TPageForm* Open(TVPage* page) {
    auto* w = new TPageForm();
    w->show();
    w->AttachPage(page);
    QApplication::processEvents();
    return w;
  }

  // Turns a project name with backslashes into a path that QFile can open on the machine running
  // the tests.
  std::string Native(const std::string& rel) const { return ToNativePath(folder + rel); }
  QString NativeQ(const std::string& rel) const { return ToQString(Native(rel)); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : ui->Calls) out.push_back(c.caption + "|" + c.message);
    return out;
  }

  FakeServices services;
  FakeHost host;
  RecordingUIServices* ui = nullptr;
  TProject* project = nullptr;
  TVPage* home = nullptr;
  TVPage* catalog = nullptr;
  std::string folder;
};

// --- loading -----------------------------------------------------------------------------

TEST_F(PageWindowTest, AttachingAPageGivesASurfaceAtThePageSize) {
  TPageForm* w = Open(home);
  ASSERT_TRUE(w->IsPageLoaded());
  EXPECT_EQ(w->PageModel(), home);
  EXPECT_EQ(services.binds, 1);
  // 1024 x 1600 comes from the site template the page is based on.
  EXPECT_EQ(w->PageMinWidth(), 1024);
  EXPECT_EQ(w->PageMinHeight(), 1600);
  EXPECT_EQ(w->Page()->MinWidth(), 1024);
  EXPECT_EQ(w->Page()->MinHeight(), 1600);
  // The minimum size is exact, but the surface itself may be larger, so only a lower bound is
  // checked here.
  EXPECT_GE(w->Page()->width(), 1024);
  EXPECT_GE(w->Page()->height(), 1600);
  // The caption is the page file as a file manager takes it.
  EXPECT_EQ(FromQString(w->windowTitle()), ToNativePath(PathOrganizer().ProjectDir()) + "Shop/home.qxpa");
  EXPECT_TRUE(w->IsDesignMode());
  EXPECT_FALSE(w->IsBusy());
  EXPECT_TRUE(w->CanInsertElements());
  EXPECT_EQ(w->GetPageFilePath(), folder + "Shop\\home.qxpa");
}

TEST_F(PageWindowTest, AVariantFileLoadsWithItsCode) {
  TVPage* de = home->Alternates().FindPage("de");
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->GetFileName(), ":\\Shop\\home\\_.de.qxpa");
  // The variant code is the part between "_." and the extension, here "de".
  EXPECT_EQ(TVPage::VariantNameOf(de->GetFileName()), "de");
  TPageForm* w = Open(de);
  EXPECT_TRUE(w->IsPageLoaded());
  EXPECT_TRUE(w->IsVariantPage());
  EXPECT_EQ(w->LastLoadVariant(), "de");
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  // A page that is no variant is loaded without a code.
  w->AttachPage(home);
  ASSERT_TRUE(w->IsPageLoaded());
  // The code must go back to empty; otherwise the "de" of the load before would still be reported
  // for the plain page.
  EXPECT_EQ(w->LastLoadVariant(), "");
}

TEST_F(PageWindowTest, ASitesWindowEditsItsTemplateFile) {
  TSiteTemplate* shop = project->Sites().FindByName("Shop")->GetSiteTemplate();
  ASSERT_NE(shop, nullptr);
  // A controller that names the site's own file: the window still takes the template.
  services.fileName = [](const TVPage* page) {
    const std::string name = page->GetFileName();
    // Cuts the five characters of the extension and puts the site's own in their place:
    // ":\\Shop\\Shop.qxst" becomes ":\\Shop\\Shop.qxsi".
    return name.substr(0, name.size() - 5) + ".qxsi";
  };
  // The site file's bytes are taken before the window opens, so that the comparison after the save
  // covers loading as well as saving.
  const QByteArray siteFile = [&] {
    QFile f(NativeQ("Shop.qxsi"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  TPageForm* w = Open(shop);
  ASSERT_TRUE(w->IsPageLoaded());
  EXPECT_EQ(w->GetPageFileName(), ":\\Shop\\Shop.qxst");
  EXPECT_EQ(FromQString(w->windowTitle()), ToDisplayPath(":\\Shop\\Shop.qxst"));
  EXPECT_EQ(w->PageMinWidth(), 1024);
  shop->SetModified(true);
  EXPECT_TRUE(w->SavePage());
  QFile f(NativeQ("Shop.qxsi"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), siteFile);
  // Only the template's name is changed.
  services.fileName = [](const TVPage* page) { return page->GetFileName() + ".old"; };
  w->AttachPage(home);
  EXPECT_FALSE(w->IsPageLoaded());
}

TEST_F(PageWindowTest, TheExplorerRowIsOffThePageWhileItLoads) {
  // Only the address of this variable matters: it is a marker for the row and is compared, not
  // read.
  int row = 0;
  home->SetExplorerRow(&row);
  std::vector<void*> seen;
  TOMNotifyLink link;
  auto record = [&](TOMNode*) {
    // Keeps only what is seen while the newest window is loading. Changes before or after a load
    // may well find the row in place.
    if (!PageWindows().empty() && PageWindows().back()->IsLoading()) seen.push_back(home->ExplorerRow());
  };
  link.OnChanged = record;
  link.OnModifiedChanged = record;
  link.OnNodeAdded = [&](TOMNode* owner, TOMNode*, TOMNodeList*) { record(owner); };
  link.OnListCleared = [&](TOMNode* owner, TOMNode*, TOMNodeList*) { record(owner); };
  RegisterNotifyLink(&link);
  TPageForm* w = Open(home);
  // The link and its lambdas live on this stack frame, so it is unregistered before anything else
  // can notify it.
  UnregisterNotifyLink(&link);
  ASSERT_TRUE(w->IsPageLoaded());
  // Without this check an empty list would pass the next line, since zero nulls out of zero
  // entries also match.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), nullptr), static_cast<long>(seen.size()));
  // Back before the explorer is asked to expand the page.
  EXPECT_EQ(services.expandedRows, std::vector<void*>{&row});
  EXPECT_EQ(home->ExplorerRow(), &row);
  // A load that fails gives the row back too.
  QFile file(NativeQ("Shop\\catalog.qxpa"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("<page><broken");
  file.close();
  catalog->SetExplorerRow(&row);
  auto* v = new TPageForm();
  // The unfinished markup makes the load throw, so the row has to be put back on the way out of an
  // exception as well.
  EXPECT_ANY_THROW(v->AttachPage(catalog));
  EXPECT_EQ(catalog->ExplorerRow(), &row);
  // The pages live longer than the local row, so the pointers are cleared before it goes out of
  // scope.
  home->SetExplorerRow(nullptr);
  catalog->SetExplorerRow(nullptr);
}

TEST_F(PageWindowTest, WithoutAControllerNothingLoads) {
  SetPageWindowServices(nullptr);
  auto* w = new TPageForm();
  EXPECT_FALSE(w->LoadPage(home));
  EXPECT_FALSE(w->IsPageLoaded());
}

// --- geometry ------------------------------------------------------------------------------

struct GeometryCase {
  const char* Name;
  const char* Stored;  // nullptr: no entry
  QRect Expected;      // x = left, y = top; -1 for the position kept
};
// Lets a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.Name;
}
class Geometry : public PageWindowTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, IsRestoredFromPagepos) {
  const GeometryCase& c = GetParam();
  if (c.Stored) {
    ASSERT_TRUE(WriteIniString("P77", "home", c.Stored, GetPagePosIniPath()));
  }
  auto* w = new TPageForm();
  // Gives the window a known place before the page is attached. For the case without an entry only
  // the size is compared, as its x is -1.
  w->move(33, 44);
  w->show();
  w->AttachPage(home);
  EXPECT_EQ(w->size(), c.Expected.size());
  if (c.Expected.x() >= 0) {
    EXPECT_EQ(w->geometry().topLeft(), c.Expected.topLeft());
  }
}

// The entry holds top, left, width and height, in that order: "10,20,600,400" gives left 20 and
// top 10. Without a usable size the window takes 1049 x 1645, which is the page's 1024 x 1600 plus
// 25 and 45. A width of 1274 is still taken; 1275 drops the whole entry, so the position becomes
// 0,0 too. Text that is no number ends the same way.
INSTANTIATE_TEST_SUITE_P(All, Geometry,
                         ::testing::Values(GeometryCase{"none", nullptr, QRect(-1, -1, 1049, 1645)},
                                           GeometryCase{"two_numbers", "10,20", QRect(20, 10, 1049, 1645)},
                                           GeometryCase{"all_four", "10,20,600,400", QRect(20, 10, 600, 400)},
                                           GeometryCase{"too_wide", "10,20,1275,400", QRect(0, 0, 1049, 1645)},
                                           GeometryCase{"width_at_the_limit", "10,20,1274,400",
                                                        QRect(20, 10, 1274, 400)},
                                           GeometryCase{"unreadable", "x,y", QRect(0, 0, 1049, 1645)}));

TEST_F(PageWindowTest, GeometryIsStoredPerPageOnUnload) {
  TPageForm* w = Open(catalog);
  w->setGeometry(15, 25, 700, 500);
  w->UnloadPage();
  // Left 15 and top 25 are written top first. Reader and writer have to agree on this order, or a
  // window would swap its coordinates at each reopening.
  EXPECT_EQ(ReadIniString("P77", "catalog", "", GetPagePosIniPath()), "25,15,700,500");
  // A window above -20 is not stored.
  w->AttachPage(catalog);
  w->setGeometry(5, -21, 700, 500);
  w->UnloadPage();
  // The top is -21, one past the limit, so the entry of the first unload stays unchanged instead
  // of being removed.
  EXPECT_EQ(ReadIniString("P77", "catalog", "", GetPagePosIniPath()), "25,15,700,500");
}

TEST_F(PageWindowTest, AMaximisedWindowNeitherReadsNorWritesGeometry) {
  ASSERT_TRUE(WriteIniString("P77", "home", "10,20,600,400", GetPagePosIniPath()));
  auto* w = new TPageForm();
  w->showMaximized();
  w->AttachPage(home);
  // The stored 600 x 400 must not shrink a maximised window, and unloading must not replace that
  // entry with the maximised size.
  EXPECT_NE(w->size(), QSize(600, 400));
  w->UnloadPage();
  EXPECT_EQ(ReadIniString("P77", "home", "", GetPagePosIniPath()), "10,20,600,400");
}

struct KeyCase {
  const char* File;
  const char* Key;
};
class GeometryKeys : public ::testing::TestWithParam<KeyCase> {};
TEST_P(GeometryKeys, AreThePathBelowTheSiteFolder) {
  EXPECT_EQ(PageGeometryKey(GetParam().File), GetParam().Key);
}
// The key drops the leading ":\\", the site folder and the extension, and keeps the folders below
// the site: ":\\Site1\\shop\\cart.qxpa" gives "shop\\cart". A variant keeps its own key beside its
// page. A file directly under the root or outside the project has no site folder and gets an empty
// key.
INSTANTIATE_TEST_SUITE_P(All, GeometryKeys,
                         ::testing::Values(KeyCase{":\\Site1\\shop\\cart.qxpa", "shop\\cart"},
                                           KeyCase{":\\Shop\\home.qxpa", "home"},
                                           KeyCase{":\\Admin\\users.qxpa", "users"},
                                           KeyCase{":\\Shop\\home\\_.de.qxpa", "home\\_.de"},
                                           KeyCase{":\\top.qxpa", ""}, KeyCase{"Z:\\elsewhere\\a.qxpa", ""}));

// --- view setters -----------------------------------------------------------------------------

struct ClampCase {
  const char* Setter;
  int Input, Expected;
};
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.Setter << " " << c.Input;
}
class ViewClamps : public PageWindowTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ViewClamps, KeepTheirRange) {
  const ClampCase& c = GetParam();
  auto* w = new TPageForm();
  // The setter's name chooses the branch below, so one table can cover all four setters; a name
  // that matches none of the first three is taken as the height.
  const std::string s = c.Setter;
  if (s == "gridx") {
    w->SetGridStepX(c.Input);
    // The limited value has to reach the window, the surface and the designer alike; otherwise the
    // grid drawn and the grid used for moves would differ.
    EXPECT_EQ(w->GridStepX(), c.Expected);
    EXPECT_EQ(w->Page()->GridX(), c.Expected);
    EXPECT_EQ(w->PageDesigner()->GridStepX(), c.Expected);
  } else if (s == "gridy") {
    w->SetGridStepY(c.Input);
    EXPECT_EQ(w->GridStepY(), c.Expected);
    EXPECT_EQ(w->PageDesigner()->GridStepY(), c.Expected);
  } else if (s == "minwidth") {
    w->SetPageMinWidth(c.Input);
    EXPECT_EQ(w->PageMinWidth(), c.Expected);
    EXPECT_EQ(w->Page()->MinWidth(), c.Expected);
  } else {
    w->SetPageMinHeight(c.Input);
    EXPECT_EQ(w->PageMinHeight(), c.Expected);
  }
}

// The steps run from 2 to 40, the width from 5 to 2500 and the height from 5 to 32000. Most rows
// lie just outside a limit: a step of 1 becomes 2, and 41 becomes 40.
INSTANTIATE_TEST_SUITE_P(All, ViewClamps,
                         ::testing::Values(ClampCase{"gridx", 1, 2}, ClampCase{"gridx", 41, 40},
                                           ClampCase{"gridy", 1, 2}, ClampCase{"gridy", 41, 40},
                                           ClampCase{"minwidth", 3, 5}, ClampCase{"minwidth", 3000, 2500},
                                           ClampCase{"minheight", 40000, 32000}, ClampCase{"minheight", 4, 5}));

TEST_F(PageWindowTest, TheFrameLayoutFollowsTheMode) {
  host.settings.LayoutMode = 0;
  auto* w = new TPageForm();
  w->SetPageMinWidth(800);
  w->SetPageMinHeight(600);
  EXPECT_EQ(w->LayoutMode(), 0);
  // The 42 is twice the sum of both borders, 2 * (20 + 1): a panel with a border of 20 around one
  // with a border of 1. In mode 1 the outer border is 0 and the panel fits the page exactly.
  EXPECT_EQ(w->FramePanel1()->size(), QSize(w->Page()->width() + 42, w->Page()->height() + 42));
  EXPECT_EQ(w->FramePanel1()->BorderWidth(), 20);
  EXPECT_EQ(w->FramePanel2()->BorderWidth(), 1);
  w->SetLayoutMode(1);
  EXPECT_EQ(w->FramePanel1()->size(), w->Page()->size());
  EXPECT_EQ(w->FramePanel1()->BorderWidth(), 0);
}

// --- saving -----------------------------------------------------------------------------------

TEST_F(PageWindowTest, AReadOnlyPageFileIsNotWritten) {
  TPageForm* w = Open(catalog);
  const QString file = NativeQ("Shop\\catalog.qxpa");
  // The write bits go away after the page was loaded, so the save itself has to notice the change.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
  const QByteArray before = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  catalog->SetModified(true);
  EXPECT_FALSE(w->SavePage());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Information|Page \"" + Native("Shop\\catalog.qxpa") +
                               "\" is read-only.\rA read-only page can not be saved.");
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), before);
  // The refused save also updates the window's read-only state, and the caption follows it.
  EXPECT_TRUE(w->IsReadOnly());
  EXPECT_EQ(FromQString(w->windowTitle()), ToDisplayPath(":\\Shop\\catalog.qxpa") + " - [Read-only]");
  // Gives back the write bits, so that the copied file can be written again.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(PageWindowTest, ALockedPageSavesNothingAndStaysInDesignMode) {
  const QString file = NativeQ("Shop\\catalog.qxpa");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray text = f.readAll();
  f.close();
  // The lock is an attribute in the page file, so it has to be changed on disk before the page is
  // loaded.
  text.replace("locked=\"false\"", "locked=\"true\"");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  f.close();
  TPageForm* w = Open(catalog);
  ASSERT_TRUE(w->IsPageLoaded());
  ASSERT_TRUE(w->IsLocked());
  EXPECT_TRUE(w->windowTitle().endsWith(" - [Locked]"));
  const QDateTime stamp = QFileInfo(file).lastModified();
  catalog->SetModified(true);
  // For a locked page SavePage answers true although nothing is written, as the unchanged time
  // stamp below shows. A true result therefore does not prove that the file was updated.
  EXPECT_TRUE(w->SavePage());
  EXPECT_EQ(QFileInfo(file).lastModified(), stamp);
  // The designer refuses to leave design mode while the page is locked, and the window has to stay
  // in step with it.
  EXPECT_FALSE(w->PageDesigner()->SetActive(false));
  EXPECT_TRUE(w->IsDesignMode());
  EXPECT_TRUE(w->PageDesigner()->ControlsLocked());
}

TEST_F(PageWindowTest, SavingWritesThePageAndClearsTheModifiedState) {
  TPageForm* w = Open(catalog);
  catalog->SetModified(true);
  ASSERT_TRUE(w->NeedsSave());
  EXPECT_TRUE(w->SavePage());
  EXPECT_FALSE(catalog->GetModified());
  EXPECT_FALSE(w->NeedsSave());
  EXPECT_TRUE(ui->Calls.empty());
}

// --- closing ------------------------------------------------------------------------------------

struct CloseCase {
  const char* Name;
  int Answer;
  bool Closes;
  bool Saved;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.Name;
}
class CloseQuestion : public PageWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AnswersYesNoAndCancel) {
  const CloseCase& c = GetParam();
  TPageForm* w = Open(catalog);
  catalog->SetModified(true);
  const QDateTime stamp = QFileInfo(NativeQ("Shop\\catalog.qxpa")).lastModified();
  // Puts some time between the stamp taken above and a possible save, so that a written file gets
  // a different time.
  QTest::qWait(20);
  // The recording UI service takes its answer from this queue, so the answer has to be there
  // before the question is asked.
  ui->Answers.push_back(c.Answer);
  EXPECT_EQ(w->QueryClosePage(), c.Closes);
  ASSERT_EQ(ui->Calls.size(), 1u);
  EXPECT_EQ(ui->Calls[0].caption, "Confirmation");
  EXPECT_EQ(ui->Calls[0].message, "\"" + ToNativePath(PathOrganizer().ProjectDir()) +
                                      "Shop/catalog.qxpa\" has been modified.\r\rDo you want to save the changes?");
  EXPECT_EQ(ui->Calls[0].buttons, mbYesNoCancel);
  // Both sides are truth values: the time must differ when the case saves and must be equal when
  // it does not.
  EXPECT_EQ(QFileInfo(NativeQ("Shop\\catalog.qxpa")).lastModified() != stamp, c.Saved);
  EXPECT_EQ(w->IsPageLoaded(), !c.Closes);
  EXPECT_TRUE(services.deleted.empty());  // a page loaded from its file is never deleted
}

// Yes saves and closes, No closes and leaves the file alone, and Cancel does neither, so the page
// stays loaded.
INSTANTIATE_TEST_SUITE_P(All, CloseQuestion,
                         ::testing::Values(CloseCase{"yes", mrYes, true, true}, CloseCase{"no", mrNo, true, false},
                                           CloseCase{"cancel", mrCancel, false, false}));

TEST_F(PageWindowTest, NoToAllIsOfferedWhileClosingAllButNotOnTheLastWindow) {
  TPageForm* a = Open(catalog);
  TPageForm* b = Open(home);
  catalog->SetModified(true);
  home->SetModified(true);
  host.closingAll = true;
  ui->Answers.push_back(mrNoToAll);
  EXPECT_TRUE(a->QueryClosePage());
  ASSERT_EQ(ui->Calls.size(), 1u);
  // Another window is still open here, so the fourth button is added to the usual three.
  EXPECT_EQ(ui->Calls[0].buttons, mbYesNoCancel | MsgButton(mbNoToAll));
  EXPECT_TRUE(services.noToAll);
  // Leaves b as the only window, which the last part of this test needs.
  delete a;
  // The flag lets the others close without asking.
  EXPECT_TRUE(b->QueryClosePage());
  // The count is still 1: home was modified too, yet the flag answered for it and no second
  // question came.
  EXPECT_EQ(ui->Calls.size(), 1u);
  // The flag would silence the next question as well, so it is taken back before the last window
  // is tried.
  services.noToAll = false;
  home->SetModified(true);
  b->AttachPage(catalog);
  catalog->SetModified(true);
  ui->Answers.push_back(mrCancel);
  EXPECT_FALSE(b->QueryClosePage());
  ASSERT_EQ(ui->Calls.size(), 2u);
  EXPECT_EQ(ui->Calls[1].buttons, mbYesNoCancel);  // the last window
}

TEST_F(PageWindowTest, ANeverSavedPageClosedWithNoIsDeleted) {
  TPageForm* w = Open(catalog);
  // Marks the page as one without a saved file. Together with the answer No this makes the window
  // ask the controller to delete it.
  w->SetPageNew(true);
  catalog->SetModified(true);
  ui->Answers.push_back(mrNo);
  EXPECT_TRUE(w->QueryClosePage());
  ASSERT_EQ(services.deleted.size(), 1u);
  EXPECT_EQ(services.deleted[0], catalog);
  // The fake only records the deletion, so it is the window itself that has to let go of its page
  // pointer.
  EXPECT_EQ(w->PageModel(), nullptr);
}

TEST_F(PageWindowTest, ANewPageWithVariantsOnlyDiscardsItsChanges) {
  TPageForm* w = Open(home);  // home has the variant "de"
  w->SetPageNew(true);
  home->SetModified(true);
  ui->Answers.push_back(mrNo);
  EXPECT_TRUE(w->QueryClosePage());
  EXPECT_TRUE(services.deleted.empty());
  // The page object stays, since its variants depend on it; only its loaded content is dropped.
  EXPECT_FALSE(home->IsLoaded());
}

TEST_F(PageWindowTest, AFailedSaveKeepsTheWindowOpen) {
  TPageForm* w = Open(catalog);
  catalog->SetModified(true);
  // The page's folder becomes a file: the save cannot write.
  QFile::remove(NativeQ("Shop\\catalog.qxpa"));
  // A folder now stands under the name of the page file, so opening that name for writing fails on
  // any platform.
  QDir().mkpath(NativeQ("Shop\\catalog.qxpa"));
  ui->Answers.push_back(mrYes);
  EXPECT_FALSE(w->QueryClosePage());
  // The failure is told once, through the controller's error box. A Yes that could not be carried
  // out counts as a refusal to close, and the changes stay marked as modified.
  EXPECT_EQ(services.errors.size(), 1u);
  EXPECT_TRUE(w->IsPageLoaded());
  EXPECT_TRUE(catalog->GetModified());
}

// --- messages ----------------------------------------------------------------------------------

TEST_F(PageWindowTest, MessagesToTheMainWindow) {
  auto* w = new TPageForm();
  // The spies are connected after the constructor has returned. Creation is still seen, because
  // that message is queued until events are processed.
  QSignalSpy created(w, &TPageForm::PageWindowCreated);
  QSignalSpy renamed(w, &TPageForm::PageWindowRenamed);
  QSignalSpy activation(w, &TPageForm::PageWindowActivationChanged);
  QApplication::processEvents();
  ASSERT_EQ(created.count(), 1);  // posted
  EXPECT_EQ(created[0][1].toString(), "Page");
  w->SetPageName("cart.qxpa");
  // Renaming is queued as well: nothing has arrived until the event loop runs.
  EXPECT_EQ(renamed.count(), 0);
  QApplication::processEvents();
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(renamed[0][1].toString(), "cart");
  // The caption keeps the extension, while the page title and the signal carry the bare name
  // "cart".
  EXPECT_EQ(w->windowTitle(), "cart.qxpa");
  EXPECT_EQ(w->GetPageTitle(), "cart");
  w->FormActivate();
  w->FormDeactivate();
  // Activation arrives at once, with no processEvents in between, one signal for each of the two
  // calls.
  EXPECT_EQ(activation.count(), 2);  // sent
  QStringList destroyed;
  // The window is being destroyed when this runs, so the handler only compares the pointer and
  // takes the name from the argument.
  QObject::connect(w, &TPageForm::PageWindowDestroyed,
                   [&](TPageForm* window, const QString& name) { destroyed << name + (window == w ? ":same" : ""); });
  delete w;
  EXPECT_EQ(destroyed, QStringList({"Page:same"}));
  EXPECT_TRUE(PageWindows().empty());
}

TEST_F(PageWindowTest, AnMdiChildReportsItsActivation) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  auto* a = new TPageForm();
  auto* b = new TPageForm();
  QMdiSubWindow* sa = area.addSubWindow(a);
  QMdiSubWindow* sb = area.addSubWindow(b);
  sa->show();
  sb->show();
  area.setActiveSubWindow(sb);
  // The spy starts while the other child is active, so the two switches give one gain and one
  // loss, which makes 2.
  QSignalSpy spyA(a, &TPageForm::PageWindowActivationChanged);
  area.setActiveSubWindow(sa);
  area.setActiveSubWindow(sb);
  EXPECT_EQ(spyA.count(), 2);
}

TEST_F(PageWindowTest, TheRichTextStyleSet) {
  const TRichStyleSheet sheet = PageRichStyleSheet();
  // The exact count matters below: LinkAndCheckpoints appends its link style and refers to it as
  // number 4.
  ASSERT_EQ(sheet.TextStyles.size(), 4u);
  ASSERT_EQ(sheet.ParaStyles.size(), 8u);
  EXPECT_EQ(sheet.TextStyles[1].StyleName, "Heading");
  EXPECT_TRUE(sheet.TextStyles[1].Bold);
  EXPECT_EQ(sheet.TextStyles[3].StyleName, "Keywords");
  EXPECT_TRUE(sheet.TextStyles[3].Italic);
  // Styles 0 to 3 can be edited; 4 to 7 are the protected ones, with wrapping off and both
  // read-only and style protection on.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(sheet.ParaStyles[i].NoWrap, i >= 4) << i;
    EXPECT_EQ(sheet.ParaStyles[i].ReadOnly, i >= 4) << i;
    EXPECT_EQ(sheet.ParaStyles[i].StyleProtect, i >= 4) << i;
  }
  EXPECT_EQ(sheet.ParaStyles[1].StyleName, "Centered");
  EXPECT_EQ(sheet.ParaStyles[1].Alignment, raCenter);
}

// --- creation, surface size ---------------------------------------------------------------------

struct CreationLockCase {
  const char* Name;
  bool OwnerIsTheClient;  // the owner is the MDI client itself, else the main window holding it
  bool LockedBefore;      // someone else already holds the client's updates
};
void PrintTo(const CreationLockCase& c, std::ostream* os) {
  *os << c.Name;
}
class CreationLock : public PageWindowTest, public ::testing::WithParamInterface<CreationLockCase> {};

TEST_P(CreationLock, HoldsTheMdiClientsUpdatesWhileTheWindowIsBuilt) {
  const CreationLockCase& c = GetParam();
  QMainWindow main;
  auto* client = new QMdiArea;
  main.setCentralWidget(client);
  if (c.LockedBefore) client->setUpdatesEnabled(false);
  QWidget* owner = c.OwnerIsTheClient ? static_cast<QWidget*>(client) : &main;
  // Sees the new window become a child of the owner, which happens during its construction, and
  // notes whether the client would repaint at that moment.
  struct Watch : QObject {
    QMdiArea* client = nullptr;
    std::vector<bool> updates;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ChildAdded) updates.push_back(client->updatesEnabled());
      return false;
    }
  } watch;
  watch.client = client;
  owner->installEventFilter(&watch);
  auto* w = new TPageForm(owner);
  owner->removeEventFilter(&watch);
  ASSERT_FALSE(watch.updates.empty());
  // Only the first child event counts here: the updates must already be off when the window joins
  // its owner.
  EXPECT_FALSE(watch.updates.front());
  // The former state is restored, not simply switched on. Updates that someone else had turned off
  // stay off, so that the other holder's lock is not broken.
  EXPECT_EQ(client->updatesEnabled(), !c.LockedBefore);
  delete w;
}

INSTANTIATE_TEST_SUITE_P(All, CreationLock,
                         ::testing::Values(CreationLockCase{"main_window", false, false},
                                           CreationLockCase{"client", true, false},
                                           CreationLockCase{"already_locked", false, true}),
                         [](const ::testing::TestParamInfo<CreationLockCase>& info) { return info.param.Name; });

struct SurfaceSizeCase {
  const char* Name;
  bool Load;        // a page is loaded
  bool Locked;      // its file says "locked"
  bool BulkUpdate;  // the surface is in its bulk update
  bool Grows;
};
void PrintTo(const SurfaceSizeCase& c, std::ostream* os) {
  *os << c.Name;
}
class SurfaceSize : public PageWindowTest, public ::testing::WithParamInterface<SurfaceSizeCase> {};

TEST_P(SurfaceSize, AsksThePageWindow) {
  const SurfaceSizeCase& c = GetParam();
  if (c.Locked) {
    QFile f(NativeQ("Shop\\catalog.qxpa"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // Checks that the text to be replaced is there; a replace that found nothing would leave the
    // page unlocked and make the case meaningless.
    ASSERT_TRUE(text.contains("locked=\"false\""));
    text.replace("locked=\"false\"", "locked=\"true\"");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is a local of this block and is closed at its end, so the new bytes are on disk
    // before AttachPage reads them.
    f.write(text);
  }
  auto* w = new TPageForm();
  w->show();
  if (c.Load) {
    w->AttachPage(catalog);
    ASSERT_TRUE(w->IsPageLoaded());
    ASSERT_EQ(w->IsLocked(), c.Locked);
  }
  TDesignHolder* page = w->Page();
  // Sized to content the surface would shrink back at once.
  page->SetAutoSize(false);
  const QSize before = page->size();
  if (c.BulkUpdate) page->BeginDesignUpdate();
  // A locked page turns this request down, so its size stays as it was. Between BeginDesignUpdate
  // and EndDesignUpdate the same request is granted even when locked.
  page->SetBounds(0, 0, before.width() + 30, before.height() + 40);
  if (c.BulkUpdate) page->EndDesignUpdate();
  EXPECT_EQ(page->size(), c.Grows ? before + QSize(30, 40) : before);
}

// The last two rows differ only in the bulk update, which alone decides whether a locked surface
// grows by 30 x 40.
INSTANTIATE_TEST_SUITE_P(All, SurfaceSize,
                         ::testing::Values(SurfaceSizeCase{"no_page", false, false, false, true},
                                           SurfaceSizeCase{"loaded", true, false, false, true},
                                           SurfaceSizeCase{"locked", true, true, false, false},
                                           SurfaceSizeCase{"locked_in_bulk_update", true, true, true, true}),
                         [](const ::testing::TestParamInfo<SurfaceSizeCase>& info) { return info.param.Name; });

// --- the rich-text style set's drawing -------------------------------------------------------

struct StyleTextCase {
  bool Selected, HotTracked, Blue;
};
class StyleText : public ::testing::TestWithParam<StyleTextCase> {};

TEST_P(StyleText, HyperlinksAreUnderlinedAndBlueUnlessSelectedOrHot) {
  QTextCharFormat format;
  TPageForm::RVEStyleDrawStyleText(format, GetParam().Selected, GetParam().HotTracked);
  EXPECT_TRUE(format.fontUnderline());
  // When selected or hot, the format must have no foreground at all rather than another colour, so
  // that the text's own or the selection's colour can show.
  EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush), GetParam().Blue);
  if (GetParam().Blue) {
    EXPECT_EQ(format.foreground().color(), QColor(0, 0, 255));
  }
}

INSTANTIATE_TEST_SUITE_P(All, StyleText,
                         ::testing::Values(StyleTextCase{false, false, true}, StyleTextCase{true, false, false},
                                           StyleTextCase{false, true, false}, StyleTextCase{true, true, false}));

class CheckpointDrawing : public ::testing::TestWithParam<bool> {};

TEST_P(CheckpointDrawing, IsADownwardTriangleOfFourLines) {
  const bool event = GetParam();
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter sits in a block of its own, so it has finished drawing before the pixels are
    // read.
    QPainter canvas(&image);
    EXPECT_TRUE(TPageForm::RVEStyleDrawCheckpoint(canvas, 5, 8, event));
  }
  const QRgb ink = ColorToQColor(event ? kEventCheckpointColor : kCheckpointColor).rgb();
  // Row y + i - 3 holds x + i .. x + 6 - i.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const int i = y - 5;
      // Drawn at 5, 8 the triangle fills rows 5 to 8. Row 5 holds x 5 to 11, row 6 holds 6 to 10,
      // row 7 holds 7 to 9 and row 8 only 8: 7 + 5 + 3 + 1 = 16 pixels.
      const bool inside = i >= 0 && i <= 3 && x >= 5 + i && x <= 11 - i;
      EXPECT_EQ(image.pixel(x, y), inside ? ink : QColor(Qt::white).rgb()) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(All, CheckpointDrawing, ::testing::Bool());

int CountPixels(const QImage& image, TColor color) {
  // The top byte is masked off on both sides, so a difference in alpha alone does not hide a
  // match.
  const QRgb ink = ColorToQColor(color).rgb() & 0xFFFFFF;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == ink) ++n;
  return n;
}

// Plain text and a link on the first line; two lines with a checkpoint each, one raising events.
TRichData LinkAndCheckpoints() {
  TRichData data;
  data.Style = PageRichStyleSheet();
  TRichTextStyle link = data.Style.TextStyles[0];
  link.StyleName = "Link";
  link.Jump = true;
  // The sheet brings four text styles, 0 to 3, so the added one gets index 4, which the link item
  // below uses.
  data.Style.TextStyles.push_back(link);
  // This text has 15 characters, so the link after it covers the positions 15 to 21 that the
  // selection test relies on.
  data.Document.Add(std::make_unique<TRichTextItem>("Plain text and ", 0));
  auto& a = data.Document.Add(std::make_unique<TRichTextItem>("a link", 4));
  a.Start = rsSameLine;
  a.Tag = "home";
  auto& second = data.Document.Add(std::make_unique<TRichTextItem>("Second", 0));
  // The last value tells whether the checkpoint raises events; it decides which of the two
  // checkpoint colours is drawn.
  second.Checkpoint = TRichCheckpoint{"", "", false};
  auto& third = data.Document.Add(std::make_unique<TRichTextItem>("Third", 0));
  third.Checkpoint = TRichCheckpoint{"", "", true};
  return data;
}

// --- keys and mouse -------------------------------------------------------------------------------

class PageKeys : public PageWindowTest {
protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    w = Open(catalog);
    ASSERT_TRUE(w->IsPageLoaded());
    a = CreateElementControlOnPage(w, 15, nullptr, 10, 10, 50, 30);
    // The second control asks for a width of 0, so the size tests can see what happens at the
    // lower end.
    b = CreateElementControlOnPage(w, 15, nullptr, 100, 10, 0, 30);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }
  TPageForm* w = nullptr;
  QWidget *a = nullptr, *b = nullptr;
};

TEST_F(PageKeys, CreatedControlsAreSelectedAndNamed) {
  // Creating a control replaces the selection, so only the later of the two is selected.
  EXPECT_EQ(w->PageDesigner()->Selection(), QList<QWidget*>({b}));
  EXPECT_EQ(a->parentWidget(), w->Page());
  EXPECT_EQ(ControlBounds(a).topLeft(), QPoint(10, 10));
  EXPECT_EQ(ControlBounds(a).width(), 50);
  EXPECT_NE(a->objectName(), b->objectName());
  // Types 0 and 25 make no control, and the caller gets a null pointer instead.
  EXPECT_EQ(CreateElementControlOnPage(w, 0, nullptr, 0, 0, 10, 10), nullptr);
  EXPECT_EQ(CreateElementControlOnPage(w, 25, nullptr, 0, 0, 10, 10), nullptr);
  // A wanted name is turned into a usable one: outer blanks and signs go, the inner blank becomes
  // an underscore, and a number ends it.
  EXPECT_EQ(MakeElementName(w, nullptr, " my field! "), "my_field_1");
}

TEST_F(PageKeys, FDuringADragDoesNotToggleTheGuideMode) {
  QTest::keyClick(a, Qt::Key_F);
  EXPECT_EQ(DesignSwitches().GuideMode, 1);
  // The button stays down until the release below, so the F key arrives in the middle of a drag
  // and must leave the mode at 1.
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(a, Qt::Key_F);
  EXPECT_EQ(DesignSwitches().GuideMode, 1);
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(a, Qt::Key_F);
  EXPECT_EQ(DesignSwitches().GuideMode, 0);
  // E and D hold the locks until their key goes up.
  QTest::keyPress(a, Qt::Key_D);
  EXPECT_EQ(DesignSwitches().VertLock, 1);
  QTest::keyRelease(a, Qt::Key_D);
  EXPECT_EQ(DesignSwitches().VertLock, 0);
}

struct SizeKeyCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Mods;
  int GridX;
  int WidthA, WidthB;
};
void PrintTo(const SizeKeyCase& c, std::ostream* os) {
  *os << c.Name;
}
class SizeKeys : public PageKeys, public ::testing::WithParamInterface<SizeKeyCase> {};

TEST_P(SizeKeys, SizeTheSelection) {
  const SizeKeyCase& c = GetParam();
  // The grid step matters only for the row with Alt; the rows with Shift alone ignore it and
  // change by one pixel.
  w->SetGridStepX(c.GridX);
  w->PageDesigner()->Select(a);
  w->PageDesigner()->AddToSelection(b);
  QTest::keyClick(a, c.Key, c.Mods);
  EXPECT_EQ(ControlBounds(a).width(), c.WidthA);
  EXPECT_LE(std::abs(ControlBounds(b).width() - c.WidthB), 1);  // a control keeps at least one pixel
}

// The widths start at 50 and 0. Shift alone changes them by 1, giving 51 and 1 or 49 and 0, since
// a width does not go below zero. With Alt the step is the grid's 8, giving 58 and 8.
INSTANTIATE_TEST_SUITE_P(All, SizeKeys,
                         ::testing::Values(SizeKeyCase{"shift_right", Qt::Key_Right, Qt::ShiftModifier, 10, 51, 1},
                                           SizeKeyCase{"shift_left", Qt::Key_Left, Qt::ShiftModifier, 10, 49, 0},
                                           SizeKeyCase{"shift_alt_right", Qt::Key_Right,
                                                       Qt::ShiftModifier | Qt::AltModifier, 8, 58, 8}));

TEST_F(PageKeys, OneUndoStepRestoresTheKeyboardSizes) {
  auto* stock = dynamic_cast<TBaseElement*>(catalog->Children().FindLive("Stock"));
  auto* header = dynamic_cast<TBaseElement*>(catalog->Children().FindLive("Header"));
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(header, nullptr);
  TElementRect rs, rh;
  stock->GetRect(rs);
  header->GetRect(rh);
  // Ties each control to an element of the page, so that a size change by key also reaches the
  // model, where undo works.
  SetElementControlNode(w, a, stock);
  SetElementControlNode(w, b, header);
  w->PageDesigner()->Select(a);
  w->PageDesigner()->AddToSelection(b);
  QTest::keyClick(a, Qt::Key_Down, Qt::ShiftModifier);
  TElementRect now;
  stock->GetRect(now);
  EXPECT_EQ(now.Height, ControlBounds(a).height());
  // Shows that the key really changed the height; otherwise the check after the undo would prove
  // nothing.
  EXPECT_NE(now.Height, rs.Height);
  // A single call has to bring back both elements, so the key press must record its changes to the
  // whole selection as one step.
  catalog->Undo();
  stock->GetRect(now);
  EXPECT_EQ(now.Height, rs.Height);
  header->GetRect(now);
  EXPECT_EQ(now.Height, rh.Height);
  // The controls were tied to these elements only for this test, so the ties are undone before the
  // page is closed.
  SetElementControlNode(w, a, nullptr);
  SetElementControlNode(w, b, nullptr);
}

TEST_F(PageKeys, ShiftDownWithoutSelectionKeepsTheLargestPage) {
  w->SetPageMinHeight(32000);
  w->PageDesigner()->ClearSelection();
  QTest::keyClick(w->Page(), Qt::Key_Down, Qt::ShiftModifier);
  // With nothing selected the keys size the page itself. It already stands at the upper limit, so
  // another step must not pass 32000.
  EXPECT_EQ(w->PageMinHeight(), 32000);
}

TEST_F(PageKeys, EverySwitchStartsTheRichTextUndoAfresh) {
  auto* rich = qobject_cast<TECustomRichViewEdit*>(CreateElementControlOnPage(w, 8, nullptr, 10, 100, 200, 80));
  ASSERT_NE(rich, nullptr);
  QTextDocument* doc = rich->document();
  QTextCursor(doc).insertText("typed at design time");
  // A new control still records undo until the first switch of mode, which gives the switch
  // something to throw away.
  ASSERT_TRUE(doc->isUndoAvailable());
  ASSERT_TRUE(w->PageDesigner()->SetActive(false));
  // Going live empties the stack but leaves recording on, so design-time text cannot be undone by
  // the person typing. Going back to design mode empties it again and turns recording off.
  EXPECT_FALSE(doc->isUndoAvailable());
  EXPECT_TRUE(doc->isUndoRedoEnabled());
  QTextCursor(doc).insertText("typed live");
  EXPECT_TRUE(doc->isUndoAvailable());
  ASSERT_TRUE(w->PageDesigner()->SetActive(true));
  EXPECT_FALSE(doc->isUndoAvailable());
  EXPECT_FALSE(doc->isUndoRedoEnabled());
  QTextCursor(doc).insertText("no undo in design mode");
  EXPECT_FALSE(doc->isUndoAvailable());
}

TEST_F(PageKeys, RichTextOnThePageDrawsInTheStyleSetsWay) {
  auto* rich = qobject_cast<TECustomRichViewEdit*>(CreateElementControlOnPage(w, 8, nullptr, 10, 100, 300, 90));
  ASSERT_NE(rich, nullptr);
  rich->LoadData(LinkAndCheckpoints());
  // Finds the run by its text, not by its index. ADD_FAILURE does not end the test, so an empty
  // run is returned and the checks that follow can still execute.
  auto linkRun = [&] {
    for (const QTextEdit::ExtraSelection& run : rich->extraSelections())
      if (run.cursor.selectedText() == "a link") return run;
    ADD_FAILURE() << "no run over the link";
    return QTextEdit::ExtraSelection();
  };
  EXPECT_EQ(rich->extraSelections().size(), 1);
  EXPECT_TRUE(linkRun().format.fontUnderline());
  EXPECT_EQ(linkRun().format.foreground().color(), QColor(0, 0, 255));
  const QImage shown = rich->viewport()->grab().toImage();
  // One checkpoint of each kind is on the page, and each triangle covers 7 + 5 + 3 + 1 = 16
  // pixels.
  EXPECT_EQ(CountPixels(shown, kCheckpointColor), 16);
  EXPECT_EQ(CountPixels(shown, kEventCheckpointColor), 16);

  // Selected, the link keeps its underline but not the blue.
  QTextCursor select(rich->document());
  // The link begins after the 15 characters of plain text and is 6 long, hence 15 to 21.
  select.setPosition(15);
  select.setPosition(21, QTextCursor::KeepAnchor);
  ASSERT_EQ(select.selectedText(), "a link");
  rich->setTextCursor(select);
  EXPECT_TRUE(linkRun().format.fontUnderline());
  EXPECT_FALSE(linkRun().format.hasProperty(QTextFormat::ForegroundBrush));
  // A cursor without a selection at the start of the text ends the selected state, and the blue
  // has to return.
  rich->setTextCursor(QTextCursor(rich->document()));
  EXPECT_TRUE(linkRun().format.hasProperty(QTextFormat::ForegroundBrush));

  // Under the mouse in live editing neither.
  ASSERT_TRUE(w->PageDesigner()->SetActive(false));
  QTextCursor on(rich->document());
  // Position 18 is three characters into the link, so the point taken from it lies well inside.
  on.setPosition(18);
  const QPoint point = rich->cursorRect(on).center();
  QMouseEvent move(QEvent::MouseMove, point, rich->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // The event goes straight to the viewport, so the test does not depend on where the real mouse
  // pointer is.
  QApplication::sendEvent(rich->viewport(), &move);
  EXPECT_TRUE(linkRun().format.fontUnderline());
  EXPECT_FALSE(linkRun().format.hasProperty(QTextFormat::ForegroundBrush));

  // An editor that is not the page's draws its styles as they are.
  TERichViewEdit plain;
  plain.resize(300, 90);
  plain.LoadData(LinkAndCheckpoints());
  EXPECT_TRUE(plain.extraSelections().isEmpty());
  EXPECT_EQ(CountPixels(plain.viewport()->grab().toImage(), kEventCheckpointColor), 0);
}

TEST_F(PageWindowTest, RichTextMadeByTheBindingDrawsInTheStyleSetsWayToo) {
  // The editor belongs to the page surface and can go away with it; a QPointer then becomes null
  // instead of dangling.
  QPointer<TERichViewEdit> made;
  // The hook creates the editor during the attach, not through CreateElementControlOnPage, so the
  // window has to find and set up such editors as well.
  services.bind = [&](TPageForm* window) { made = new TERichViewEdit(window->Page()); };
  TPageForm* w = Open(catalog);
  ASSERT_TRUE(w->IsPageLoaded());
  ASSERT_TRUE(made);
  made->LoadData(LinkAndCheckpoints());
  EXPECT_EQ(made->extraSelections().size(), 1);
  EXPECT_EQ(CountPixels(made->viewport()->grab().toImage(), kCheckpointColor), 16);
}

TEST_F(PageKeys, DeleteAndCtrlKeysAreConsumed) {
  QAction undo(QStringLiteral("Undo"), w);
  undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  w->addAction(&undo);
  int undone = 0;
  QObject::connect(&undo, &QAction::triggered, [&] { ++undone; });
  // Shortcuts work in the active window, so it is activated before the key is sent to the control.
  w->activateWindow();
  (void)QTest::qWaitForWindowActive(w);
  w->PageDesigner()->Select(a);
  QTest::keyClick(a, Qt::Key_Z, Qt::ControlModifier);
  // The key reaches the window's action exactly once, although it was pressed on a control in
  // design mode.
  EXPECT_EQ(undone, 1);
  QTest::keyClick(a, Qt::Key_Delete);
  // Delete does not remove the control here: it is still selected and still a child of the page.
  EXPECT_EQ(w->PageDesigner()->Selection(), QList<QWidget*>({a}));
  EXPECT_EQ(a->parentWidget(), w->Page());
}

TEST_F(PageKeys, ARightClickOnAnAlertIconSelectsItsPanel) {
  QWidget* panel = CreateElementControlOnPage(w, 1, nullptr, 200, 200, 200, 100);
  ASSERT_NE(panel, nullptr);
  auto* icon = new TEAlertControl(panel);
  icon->setGeometry(2, 2, 12, 12);
  icon->show();
  // Selects something else first, so that the panel can only become selected through the click on
  // its icon.
  w->PageDesigner()->Select(a);
  QTest::mousePress(icon, Qt::RightButton, {}, QPoint(3, 3));
  EXPECT_EQ(w->PageDesigner()->Selection(), QList<QWidget*>({panel}));
  QTest::mouseRelease(icon, Qt::RightButton, {}, QPoint(3, 3));
  // Press and release together ask for one popup, not one each.
  EXPECT_EQ(host.calls, std::vector<std::string>({"popup"}));
}

TEST_F(PageKeys, F1AsksTheHostForHelp) {
  QTest::keyClick(a, Qt::Key_F1);
  EXPECT_EQ(host.calls, std::vector<std::string>({"help"}));
}

TEST_F(PageKeys, CtrlShiftHoverOpensTheEditorOnThe116thMove) {
  // These nodes belong to the test and not to the page, so the controls are untied from them at
  // the end, before the nodes are released.
  NodePtr<TBaseElement> ea = MakeNode<TBaseElement>();
  NodePtr<TBaseElement> eb = MakeNode<TBaseElement>();
  ea->SetElementType(15);
  eb->SetElementType(15);
  SetElementControlNode(w, a, ea.get());
  SetElementControlNode(w, b, eb.get());
  // Sends a move without any button but with Ctrl and Shift held. The position is the same each
  // time, so it is the number of events that counts, not the distance.
  auto move = [&](QWidget* target) {
    QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                  Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(target, &e);
  };
  // The first move only names the element. With 115 more nothing opens yet; changing to b discards
  // that count, and on b the 116th move after the first opens its editor.
  move(a);  // the count starts
  for (int i = 0; i < 115; ++i) move(a);
  EXPECT_TRUE(services.opened.empty());
  move(b);  // another element restarts it
  for (int i = 0; i < 115; ++i) move(b);
  EXPECT_TRUE(services.opened.empty());
  move(b);
  ASSERT_EQ(services.opened.size(), 1u);
  EXPECT_EQ(services.opened[0], eb.get());
  SetElementControlNode(w, a, nullptr);
  SetElementControlNode(w, b, nullptr);
}

TEST_F(PageKeys, ShiftWheelOverALiveTextAreaScrollsTheTextArea) {
  auto* area = qobject_cast<QPlainTextEdit*>(CreateElementControlOnPage(w, 17, nullptr, 10, 100, 120, 60));
  ASSERT_NE(area, nullptr);
  QString text;
  for (int i = 0; i < 50; ++i) text += QString("line %1 with some more words to be long enough to scroll\n").arg(i);
  area->setPlainText(text);
  // Without wrapping, the long lines give the horizontal bar a range to scroll in.
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
  QApplication::processEvents();
  ASSERT_TRUE(w->PageDesigner()->SetActive(false));
  const int pageBefore = w->PageScrlBox()->horizontalScrollBar()->value();
  QScrollBar* bar = area->horizontalScrollBar();
  // The two bars are added up, because either may answer Shift with the wheel; the test only asks
  // that the text area moved and the page did not.
  const int areaBefore = bar->value() + area->verticalScrollBar()->value();
  QWheelEvent e(QPointF(5, 5), area->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(area->viewport(), &e);
  EXPECT_NE(bar->value() + area->verticalScrollBar()->value(), areaBefore);
  EXPECT_EQ(w->PageScrlBox()->horizontalScrollBar()->value(), pageBefore);
}

struct HelpCase {
  const char* Name;
  const char* HelpFile;  // the element's "helpfile" value, "" none
  const char* Shbm;
  const char* Topic;
};
void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.Name;
}
class ElementHelp : public PageKeys, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(ElementHelp, FallsBackToThePageContext) {
  const HelpCase& c = GetParam();
  // This case has no element at all: nothing is selected and the controller disowns the node. The
  // other cases tie an element to the control and select it.
  if (std::string(c.Name) != "no_node") {
    NodePtr<TBaseElement> e = MakeNode<TBaseElement>();
    // An empty value leaves the attribute unset, which is the case without a reference.
    if (*c.Shbm) e->SetAttr("shbm", c.Shbm);
    SetElementControlNode(w, a, e.get());
    w->PageDesigner()->Select(a);
    w->ShowElementHelp();
    SetElementControlNode(w, a, nullptr);
  } else {
    w->PageDesigner()->ClearSelection();
    services.inProject = false;
    w->ShowElementHelp();
    services.inProject = true;
  }
  EXPECT_EQ(w->LastHelpTopic(), c.Topic);
}

INSTANTIATE_TEST_SUITE_P(All, ElementHelp,
                         // The sample has no application help file: every road ends at the page topic.
                         ::testing::Values(HelpCase{"topic_reference", "", "elm_button", "page_context"},
                                           HelpCase{"no_reference", "", "", "page_context"},
                                           HelpCase{"no_node", "", "", "page_context"}));

TEST_F(PageWindowTest, OnlyHelpDocumentsOfTheKnownFoldersMayOpen) {
  QDir().mkpath(NativeQ("doc"));
  for (const char* name : {"doc\\help.html", "doc\\tool.sh"}) {
    QFile f(NativeQ(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  // A document has to pass three tests: it exists, it has a help extension and it lies below a
  // known folder. The three refusals below each fail just one: the script by its extension, the
  // missing file by its absence and the last by its place.
  EXPECT_TRUE(TPageForm::IsAllowedHelpDocument(folder + "doc\\help.html"));
  EXPECT_FALSE(TPageForm::IsAllowedHelpDocument(folder + "doc\\tool.sh"));
  EXPECT_FALSE(TPageForm::IsAllowedHelpDocument(folder + "doc\\missing.html"));
  {
    QFile f(user.Native("outside.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  EXPECT_FALSE(TPageForm::IsAllowedHelpDocument(user.Studio("outside.html")));
}

// --- the page file watch ------------------------------------------------------------------------------

class FileWatch : public PageWindowTest {
protected:
  // Appends a line break by default: the size and time of the file change, but its page content
  // does not.
  void Touch(const std::string& rel, const QByteArray& extra = "\r\n") {
    QFile f(NativeQ(rel));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(extra);
  }
  // Waits for the watcher to report; the GUI thread runs its events.
  void Settle(int ms = 600) { QTest::qWait(ms); }
  // Counts only the notices about outside changes, so other message boxes do not disturb the
  // tests.
  int OutsideMessages() const {
    int n = 0;
    for (const auto& c : ui->Calls)
      if (c.message.find("has been modified by another application") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(FileWatch, AChangeWhileInactiveIsReportedOnceOnActivation) {
  TPageForm* w = Open(catalog);
  EXPECT_TRUE(w->IsWatching());
  w->FormDeactivate();
  EXPECT_FALSE(w->IsWatching());
  // Keeps the outside write apart in time from the load, so that the file gets a new time stamp.
  QTest::qWait(50);
  Touch("Shop\\catalog.qxpa");
  Settle(200);
  // The inactive window is not watching, so the change stays unreported until FormActivate
  // compares the file.
  EXPECT_EQ(OutsideMessages(), 0);
  w->FormActivate();
  EXPECT_EQ(OutsideMessages(), 1);
  EXPECT_EQ(ui->Calls.back().message,
            "File '" + Native("Shop\\catalog.qxpa") + "' has been modified by another application.");
  EXPECT_EQ(ui->Calls.back().caption, "Information");
  w->FormDeactivate();
  w->FormActivate();
  // Reporting a change also takes note of the file's new state; without that each activation would
  // repeat the message.
  EXPECT_EQ(OutsideMessages(), 1);
}

TEST_F(FileWatch, OwnSavesAndLoadsAreNotReported) {
  TPageForm* w = Open(catalog);
  QTest::qWait(50);
  catalog->SetModified(true);
  ASSERT_TRUE(w->SavePage());
  Settle();
  w->AttachPage(home);
  Settle();
  // Going inactive and back makes the window compare the file once more, which covers that road as
  // well as the watcher.
  w->FormDeactivate();
  w->FormActivate();
  EXPECT_EQ(OutsideMessages(), 0);
}

TEST_F(FileWatch, AChangeWhileTheMessageShowsGivesNoSecondMessage) {
  struct Touching : RecordingUIServices {
    std::function<void()> during;
    int MessageDlg(const std::string& caption, const std::string& message, TMsgDlgType type,
                   TMsgDlgButtons buttons) override {
      // The message is recorded first and the hook runs after it, so the second change falls into
      // the time when the box would still be open.
      const int r = RecordingUIServices::MessageDlg(caption, message, type, buttons);
      if (during) during();
      return r;
    }
  };
  auto touching = std::make_unique<Touching>();
  // SetUIServices takes over the object, so a plain pointer is kept for reading its calls. It is
  // valid only until the old service is put back at the end.
  Touching* t = touching.get();
  std::unique_ptr<UIServices> old = SetUIServices(std::move(touching));
  TPageForm* w = Open(catalog);
  // A change made before the watcher is ready could be missed, and the test would then wait in
  // vain.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->IsWatcherReady(); }, 10000));
  t->during = [&] {
    Touch("Shop\\catalog.qxpa");
    // Runs events as an open message box does, so the watcher can report the second change while
    // the first is still being handled.
    QTest::qWait(600);
  };
  auto count = [&] {
    int n = 0;
    for (const auto& c : t->Calls)
      if (c.message.find("another application") != std::string::npos) ++n;
    return n;
  };
  Touch("Shop\\catalog.qxpa");
  EXPECT_TRUE(QTest::qWaitFor([&] { return count() >= 1; }, 10000));
  // Leaves time for a late second message, which the exact count after it would catch.
  Settle(800);
  EXPECT_EQ(count(), 1);
  // The hook refers to locals of this test, so it is removed before they go.
  t->during = nullptr;
  (void)w;
  SetUIServices(std::move(old));
}

TEST_F(FileWatch, ClearingTheWriteBitsGivesTheMessageAndTheReadOnlyCaption) {
  TPageForm* w = Open(catalog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->IsWatcherReady(); }, 10000));
  // Only the permissions change here, not the content, and the watcher has to notice that too.
  QFile::setPermissions(NativeQ("Shop\\catalog.qxpa"), QFile::ReadOwner | QFile::ReadUser);
  EXPECT_TRUE(QTest::qWaitFor([&] { return OutsideMessages() >= 1; }, 10000));
  EXPECT_EQ(OutsideMessages(), 1);
  EXPECT_TRUE(w->IsReadOnly());
  EXPECT_EQ(FromQString(w->windowTitle()), ToDisplayPath(":\\Shop\\catalog.qxpa") + " - [Read-only]");
  QFile::setPermissions(NativeQ("Shop\\catalog.qxpa"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(FileWatch, AMissingPageFolderStartsNoWatcher) {
  TPageForm* w = Open(catalog);
  ASSERT_TRUE(w->IsWatching());
  // The watch is stopped before the folder goes, so the removal itself is not reported and only
  // the restart is tested.
  w->StopFileWatch();
  QDir(NativeQ("Shop")).removeRecursively();
  w->RestartFileWatch();
  // With no folder to watch, the restart leaves the window without a watcher and does not throw.
  EXPECT_FALSE(w->IsWatching());
}

}  // namespace
}  // namespace qx
