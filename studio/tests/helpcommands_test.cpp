// The help topics of the studio's windows, the help folder that ships with
// the program, and F1 in the main window's windows, each checked by the
// page the internal browser shows.
#include "studio/helpcommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "deploy/gui/publishdialog.h"
#include "deploy/gui/serveritems.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "studio/appevents.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/dialogs/tipofday.h"
#include "studio/helpbookmarks.h"
#include "studio/helpviewerform.h"
#include "studio/internalbrowser.h"
#include "studio/mainform.h"
#include "studio/tests/richmainfixture.h"
#include "studio/welcomeform.h"
#include "uikit/shortcuts/shortcutsform.h"

namespace qx {
namespace {

// One lookup by window name; a name without a row expects an empty bookmark and index -1.
struct BookmarkCase {
  const char* context;
  const char* bookmark;
  int index;
};

class HelpBookmarkLookup : public testing::TestWithParam<BookmarkCase> {};

// Both lookups must agree on the row: " formpublishing " is trimmed, matches without regard to
// case, and gives "host.publish" at index 1.
TEST_P(HelpBookmarkLookup, FindsTheFirstRowIgnoringCaseAndBlanks) {
  EXPECT_EQ(FindHelpBookmark(GetParam().context), GetParam().bookmark);
  EXPECT_EQ(FindHelpBookmarkIndex(GetParam().context), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(HelpBookmarks, HelpBookmarkLookup,
                         testing::Values(BookmarkCase{" formpublishing ", "host.publish", 1},
                                         BookmarkCase{"FormServerItemTypes", "ServerItemTypes", 0},
                                         BookmarkCase{"SHORTCUTSFORM", "customizing_shortcuts", 36},
                                         BookmarkCase{"BrowsersForm", "pagepreview", 12},  // shares its topic
                                         BookmarkCase{"", "", -1},  // the empty last row never matches
                                         BookmarkCase{"   ", "", -1}, BookmarkCase{"formpublishing.okbutton", "", -1}));

// The empty row closes the table at index 37, so ShortcutsForm sits at 36, the index the lookup
// cases expect. A row added to the table moves these numbers.
TEST(HelpBookmarks, ThirtyEightRowsTheLastEmpty) {
  EXPECT_STREQ(HelpBookmarks()[kHelpBookmarkCount - 1].Context, "");
  EXPECT_STREQ(HelpBookmarks()[kHelpBookmarkCount - 2].Context, "ShortcutsForm");
}

// Returns an empty string when the file can't be opened, so a missing file fails the callers'
// content checks instead of stopping the test.
std::string ReadAll(const std::string& studioPath) {
  QFile f(ToQString(ToNativePath(studioPath)));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The help folder as it is copied beside the program.
TEST(ShippedHelp, HasAPageForEveryTopicTheStudioAsksFor) {
  const std::string helpFile = GetHelpFilePath();
  ASSERT_TRUE(QFileInfo(ToQString(ToNativePath(helpFile))).isFile()) << helpFile;
  EXPECT_EQ(ExtractFileName(helpFile), "qxstudio.htm");
  std::vector<std::string> topics = FixedHelpTopics();
  // Stops before the closing empty row, which has no topic to look up.
  for (int i = 0; i < kHelpBookmarkCount - 1; ++i) topics.push_back(HelpBookmarks()[i].Bookmark);
  for (const std::string& topic : topics) {
    const std::string page = HelpTopicPage(helpFile, topic);
    // HelpTopicPage answers with the help file itself when a topic has no page of its own. That
    // file exists, so the isFile check alone would miss such a topic.
    EXPECT_NE(page, helpFile) << topic;
    EXPECT_TRUE(QFileInfo(ToQString(ToNativePath(page))).isFile()) << topic << " -> " << page;
    // Every page leads back to the contents.
    EXPECT_NE(ReadAll(page).find("qxstudio.htm"), std::string::npos) << page;
  }
  // The folder keeps its closing backslash, which is why the names below are appended without one.
  const std::string folder = ExtractFilePath(helpFile);
  EXPECT_FALSE(ReadAll(folder + "FirstAid\\introduction.htm").empty());
  EXPECT_GE(ParseTips(ReadAll(folder + "tips1.xml")).size(), 3u);
}

// The main window of a throw-away user; F1 goes through the application's
// key filter as in the program.
class ContextHelp : public testing::Test {
protected:
  // Builds the main window first, then the key filter that calls its hooks, and saves the help
  // host last, so that the saved copy holds whatever the window's construction put there.
  void SetUp() override {
    TMainFormHooks hooks;
    hooks.ShowFirstAid = [] {};
    hooks.ShowStartPage = [] {};
    form = std::make_unique<TMainForm>(nullptr, TMainFormProject{}, std::move(hooks));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    keys = new TApplicationKeyFilter(qApp);
    // The hook is looked up at each key press, so the lambda needs a living form for as long as
    // the filter is installed.
    keys->OnHelpKey = [this] {
      if (form->Hooks().ShowContextHelp) form->Hooks().ShowContextHelp();
    };
    qApp->installEventFilter(keys);
    // Tests replace single handlers of this shared host with lambdas that capture their own
    // locals; the copy lets TearDown put the former handlers back.
    savedHost = GetContextHelpHost();
  }
  // Runs in the reverse order of SetUp: the handlers that refer to a finished test's locals go
  // first, then the key filter, and the form last, because the filter's lambda uses it.
  void TearDown() override {
    GetContextHelpHost() = savedHost;
    qApp->removeEventFilter(keys);
    delete keys;
    form.reset();
  }
  // The page the internal browser was sent to, empty when none was opened.
  QString Shown() const { return InternalBrowserForm ? InternalBrowserForm->CurrentUrl() : QString(); }
  // Activates the target's window and gives the target focus before the key is sent, since the
  // help depends on where the user is. The key goes to the widget that really has focus, which may
  // be a child of the target, and to the target itself when nothing has focus.
  void PressF1(QWidget* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(target->window());
    target->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_F1, modifiers);
    QCoreApplication::processEvents();
  }

  // Declared before the form, so the temporary user is in place when SetUp builds the window and
  // is destroyed after it.
  test::TempUser user;
  std::unique_ptr<TMainForm> form;
  TApplicationKeyFilter* keys = nullptr;
  TContextHelpHost savedHost;
};

// Each dialog lives in its own block and is gone before the next one opens. Only the end of the
// address is compared, because the folder in front of it depends on the installation.
TEST_F(ContextHelp, DialogsOfTheTableOpenTheirPages) {
  {
    TFormServerItemTypes dialog(nullptr, form.get());
    dialog.show();
    PressF1(&dialog);
    EXPECT_TRUE(Shown().endsWith("/help/ServerItemTypes.htm")) << Shown().toStdString();
  }
  {
    TShortcutsForm dialog(TShortcutsVariant::Studio, GetPositionsIniPath(), form.get());
    dialog.show();
    PressF1(&dialog);
    EXPECT_TRUE(Shown().endsWith("/help/customizing_shortcuts.htm")) << Shown().toStdString();
  }
  {
    TFormPublishing dialog(form.get());
    dialog.show();
    PressF1(&dialog);
    // The bookmark is "host.publish", but its page is host_publish.htm: the dot of a topic becomes
    // an underscore in the file name.
    EXPECT_TRUE(Shown().endsWith("/help/host_publish.htm")) << Shown().toStdString();
  }
}

TEST_F(ContextHelp, OtherDialogsOpenTheDefaultPage) {
  struct Case {
    const char* name;
    int context;
  };
  // Not in the table; in the table but without the marker.
  for (const Case& c : {Case{"SomeOtherForm", 1}, Case{"FormPublishing", 0}}) {
    QDialog dialog(form.get());
    dialog.setObjectName(c.name);
    // A window's name is looked up only when this property marks it. FormPublishing has a row, yet
    // with 0 here it gets the contents page.
    dialog.setProperty(kHelpContextProperty, c.context);
    auto* edit = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    dialog.show();
    // Clears the page left by the previous case. Both cases expect the same address, so without
    // this the second could pass even if F1 did nothing.
    if (InternalBrowserForm) InternalBrowserForm->Navigate("about:blank");
    PressF1(edit);
    EXPECT_TRUE(Shown().endsWith("/help/qxstudio.htm")) << c.name << ": " << Shown().toStdString();
  }
}

TEST_F(ContextHelp, ProjectExplorerOpensItsPage) {
  form->SetExplorerVisible(true);
  PressF1(form->ExplorerTreeList());
  EXPECT_TRUE(Shown().endsWith("/help/projectexplorer.htm")) << Shown().toStdString();
}

TEST_F(ContextHelp, PropertyReferenceWithAFileOpensItsTopicWithoutTheTable) {
  // The reference names a help file of its own; its topic is not a bookmark context.
  QDir().mkpath(user.Native("refs"));
  // The pages must exist on disk beside own.htm, the help file that the references name.
  for (const char* name : {"refs/own.htm", "refs/formpublishing.htm", "refs/prop_size.htm"}) {
    QFile f(user.Native(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body>x</body></html>");
  }
  QWidget inspector(form.get(), Qt::Window);
  inspector.setObjectName("PEditForm");
  // With the marker set, an empty reference can still fall back to the table row of PEditForm and
  // reach propertyeditor.htm.
  inspector.setProperty(kHelpContextProperty, 1);
  auto* grid = new QLineEdit(&inspector);
  (new QVBoxLayout(&inspector))->addWidget(grid);
  std::string reference;
  // Captures the string by reference, so each case below changes the answer by assigning to it. It
  // returns true even for an empty reference, and false for any widget but the inspector.
  GetContextHelpHost().InspectorHelpReference = [&](QWidget* w, std::string& ref) {
    if (w != &inspector) return false;
    ref = reference;
    return true;
  };
  inspector.show();
  struct Case {
    std::string reference;
    const char* page;
  };
  // A reference is a help file, the separator ":*?*:" and a topic. In the first case the blank
  // before the separator is dropped, and prop.size gives prop_size.htm in the folder of own.htm.
  // In the second, formpublishing is also a window name of the table, but it must stay a plain
  // topic and not turn into host_publish.htm.
  const Case cases[] = {
      {user.Studio("refs/own.htm") + " :*?*:prop.size", "/refs/prop_size.htm"},
      {user.Studio("refs/own.htm") + ":*?*:formpublishing", "/refs/formpublishing.htm"},  // never looked up
      {"", "/help/propertyeditor.htm"},  // no reference: the inspector's own topic
  };
  for (const Case& c : cases) {
    reference = c.reference;
    if (InternalBrowserForm) InternalBrowserForm->Navigate("about:blank");
    PressF1(grid);
    EXPECT_TRUE(Shown().endsWith(c.page)) << c.reference << ": " << Shown().toStdString();
  }
}

// The library window is asked first for the help of its element. Only when it answers false does
// F1 open the explorer's general page.
TEST_F(ContextHelp, LibraryExplorerAnswersForItself) {
  QWidget library(form.get(), Qt::Window);
  auto* tree = new QTreeWidget(&library);
  (new QVBoxLayout(&library))->addWidget(tree);
  bool shows = false;
  int asked = 0;
  GetContextHelpHost().IsLibraryExplorer = [&](QWidget* w) { return w == &library; };
  GetContextHelpHost().ShowLibraryElementHelp = [&](QWidget* w) {
    // The handler must receive the library window itself, although the focus is in the tree inside
    // it.
    EXPECT_EQ(w, &library);
    ++asked;
    return shows;
  };
  library.show();
  PressF1(tree);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Shown().endsWith("/help/libraryexplorer.htm")) << Shown().toStdString();
  // Starts from a blank page, so that an unchanged address proves the second F1 opened nothing.
  InternalBrowserForm->Navigate("about:blank");
  shows = true;  // the element's own help was shown: nothing more
  PressF1(tree);
  EXPECT_EQ(Shown(), "about:blank");
}

TEST_F(ContextHelp, AltF1DoesNothing) {
  TFormServerItemTypes dialog(nullptr, form.get());
  dialog.show();
  PressF1(&dialog, Qt::AltModifier);
  // Nothing earlier in this test opens the browser, so a null pointer shows that the key with Alt
  // never reached the help.
  EXPECT_EQ(InternalBrowserForm, nullptr);
}

TEST_F(ContextHelp, HelpMenuOpensTheHelpAndItsPages) {
  std::vector<std::string> opened;
  // Records the addresses that would go to the system, so the test starts no outside program.
  GetContextHelpHost().ShellOpen = [&](const std::string& a) { opened.push_back(a); };
  ASSERT_TRUE(form->ExecuteCommand("actHelpVantor1"));
  EXPECT_TRUE(Shown().endsWith("/help/qxstudio.htm")) << Shown().toStdString();
  ASSERT_TRUE(form->ExecuteCommand("actHelpPageDesignShortcuts"));
  EXPECT_TRUE(Shown().endsWith("/help/Page_Design_Shortcuts.htm")) << Shown().toStdString();
  form->FindAction("actHelpQuillonHomePage1")->trigger();
  form->FindAction("Menu_TechSupport")->trigger();
  form->FindAction("RUZOHelp")->trigger();  // the library has no Face API document: nothing
  // Three actions were triggered but two addresses are expected, since the Face API entry adds
  // none. This has to be an ASSERT because the next lines index the list.
  ASSERT_EQ(opened.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  EXPECT_NE(opened[1], opened[0]);
  // Starts as true so that the false checked below must come from the call.
  bool callHelp = true;
  EXPECT_FALSE(form->SystemEventsHelp(3, 0, callHelp));
  EXPECT_FALSE(callHelp);
}

TEST_F(ContextHelp, RtfHelpOpensInTheHelpViewerOfTheWindow) {
  // RTF goes to the help viewer, a child of the main window, and not to the internal browser,
  // which the end of the test expects to be still absent.
  EXPECT_TRUE(OpenHelpFile(FromNativePath(test::DataPath("help/styles.rtf")), "", 1));
  ASSERT_NE(HelpViewerForm, nullptr);
  EXPECT_TRUE(HelpViewerForm->isVisible());
  EXPECT_TRUE(HelpViewerForm->DocumentLoaded());
  EXPECT_EQ(HelpViewerForm->parentWidget(), form.get());
  // A file of another kind starts nothing and is logged.
  QFile script(user.Native("tool.sh"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\n");
  script.close();
  // The log may already hold events, so the check is on the difference: the refused file adds
  // exactly one.
  const int before = GetEventHandler()->Count();
  EXPECT_FALSE(OpenHelpFile(user.Studio("tool.sh"), "", 1));
  EXPECT_EQ(GetEventHandler()->Count(), before + 1);
  EXPECT_EQ(InternalBrowserForm, nullptr);
}

TEST_F(ContextHelp, FirstAidCommandDocksTheWindowOnTheShippedIntroduction) {
  ASSERT_TRUE(form->ExecuteCommand("actStartWelcome"));
  ASSERT_NE(WelcomeForm, nullptr);
  EXPECT_TRUE(WelcomeForm->IsDocked());
  EXPECT_EQ(WelcomeForm->parentWidget(), form->PEditPanel_Right());
  EXPECT_EQ(WelcomeForm->DockSide(), 2);
  EXPECT_FALSE(WelcomeForm->FirstRunShow());
  // The page loads asynchronously. The spy has to be connected before wait() runs the event loop,
  // or a finished load could go unnoticed.
  QSignalSpy loaded(WelcomeForm->WebBrowser1(), &QWebEngineView::loadFinished);
  // Allows up to 60 seconds for the web engine to load; the title is only meaningful after that.
  ASSERT_TRUE(loaded.wait(60000));
  EXPECT_EQ(WelcomeForm->WebBrowser1()->title(), "Welcome to Quillon Application Studio");
  // A first start's show of the same window.
  TWelcomeForm* same = WelcomeForm;
  // The existing window is reused: the pointer stays the same and only its first-run state
  // changes.
  form->ShowFirstAid(true);
  EXPECT_EQ(WelcomeForm, same);
  EXPECT_TRUE(WelcomeForm->FirstRunShow());
}

TEST_F(ContextHelp, FirstStartFloatsTheFirstAidWindow) {
  // No First Aid window exists yet, so this call creates one, and it floats at its own size
  // instead of docking as the menu command does.
  form->ShowFirstAid(true);
  ASSERT_NE(WelcomeForm, nullptr);
  EXPECT_FALSE(WelcomeForm->IsDocked());
  EXPECT_EQ(WelcomeForm->size(), QSize(600, 550));
  EXPECT_TRUE(WelcomeForm->FirstRunShow());
  EXPECT_TRUE(WelcomeForm->isVisible());
}

TEST_F(ContextHelp, HelpMenuInThePartsOrder) {
  QMenu* help = form->findChild<QMenu*>("Menu_Help1");
  ASSERT_NE(help, nullptr);
  QStringList items;
  // Separators become "-", so one joined string checks the texts, their order and the grouping
  // together.
  for (QAction* a : help->actions()) items << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(items.join("|").toStdString(),
            "First Aid ...|News and Announcements ...|-|Quillon Application Studio Help|Quillon Face API|"
            "Tip of the day...|-|Page Design Shortcuts|-|Quillon Application Studio Home Page|-|Technical Support|-|"
            "&About...");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// F1 in a page window of the sample project, with the shipped help copied into the install folder.
class PageContextHelp : public test::RichMainWindowTest {};

// With nothing selected the page itself is the element: its kind's topic "page".
TEST_F(PageContextHelp, NothingSelectedOpensThePageKindsTopic) {
  // The expected addresses lie under inst/help of the temporary user, so the pages must be there
  // before F1 is pressed.
  ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_SOURCE_ROOT) + "/help"), user.Studio("inst/help")));
  OpenHome();
  window->PageDesigner()->ClearSelection();
  // This fixture is not derived from ContextHelp, so the test installs the F1 filter itself.
  auto* keys = new TApplicationKeyFilter(qApp);
  keys->OnHelpKey = [this] {
    if (form->Hooks().ShowContextHelp) form->Hooks().ShowContextHelp();
  };
  qApp->installEventFilter(keys);
  QApplication::setActiveWindow(form.get());
  window->setFocus();
  QCoreApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F1);
  QCoreApplication::processEvents();
  // The filter is removed before the first ASSERT that follows, because a failing ASSERT leaves
  // the test at once and would leave the filter installed with a lambda that points to this
  // fixture.
  qApp->removeEventFilter(keys);
  delete keys;
  ASSERT_NE(InternalBrowserForm, nullptr);
  EXPECT_TRUE(InternalBrowserForm->CurrentUrl().endsWith("/inst/help/page.htm"))
      << InternalBrowserForm->CurrentUrl().toStdString();
  // "Element Help..." of the Help menu asks the same page window.
  InternalBrowserForm->Navigate("about:blank");
  // Makes the page window the active one and refreshes the action states for it before the command
  // runs, since the menu command has no focused widget passed to it and must find the page by
  // itself.
  form->MdiArea()->setActiveSubWindow(form->MdiArea()->subWindowList().front());
  form->UpdateActionStates(window);
  ASSERT_TRUE(form->ExecuteCommand("actElementHelp"));
  EXPECT_TRUE(InternalBrowserForm->CurrentUrl().endsWith("/inst/help/page.htm"))
      << InternalBrowserForm->CurrentUrl().toStdString();
}

}  // namespace
}  // namespace qx
