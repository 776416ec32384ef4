// Tools and shell commands over the sample project: the placeholder rules,
// the arguments and working folder a recording program receives, the file
// and folder of each explorer node, the shell menu's modes and the
// "Browsers" list.
#include "studio/toolcommands.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <map>
#include <ostream>

#include "controller/activepage.h"
#include "controller/controllerlists.h"
#include "controller/explorernodes.h"
#include "foundation/testing/tempdesktop.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/internalbrowser.h"
#include "studio/tests/explorerfixture.h"

namespace qx {
namespace {

// One row of the table. The expected arguments leave out the program itself, and an empty file is
// turned into a null pointer by the test body, which is how PrepareCommand is told that no file
// belongs to the command.
struct PlaceholderCase {
  const char* name;
  std::string parameters;
  std::string file;  // empty: a tool command
  std::vector<std::string> arguments;
};
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// PlaceholderCase. Failures then show the name of the case.
void PrintTo(const PlaceholderCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandPlaceholders : public ::testing::TestWithParam<PlaceholderCase> {};

// The same file in both notations: commands are given the drive form, programs receive the native
// one. Z:\p\site\page.qxpa has to arrive as /p/site/page.qxpa.
const std::string kPage = "Z:\\p\\site\\page.qxpa";
const std::string kNative = "/p/site/page.qxpa";

// Compares the prepared launch only; the test itself does not run it. The application is a full
// path, so these cases do not depend on PATH.
TEST_P(CommandPlaceholders, FillTheArgumentList) {
  TCommandItem command;
  command.SetApplication("/bin/sh");
  command.SetParameters(GetParam().parameters);
  const auto launch = PrepareCommand(command, GetParam().file.empty() ? nullptr : &GetParam().file);
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->Arguments, GetParam().arguments);
}

// Parameters of blanks alone count as empty and give the file as the single argument. In "%10 %1"
// a digit follows the first %1, so it stays, and so does the later one, although that one alone
// would be replaced. "%1%1" changes only its first half. %(dn) keeps the closing slash, giving
// "/p/site/", and %(ffnwe) keeps the folder but drops the extension. Text that comes from a file
// name is neither searched for placeholders again nor split at its blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandPlaceholders,
    ::testing::Values(
        PlaceholderCase{"EmptyParametersGiveTheFile", "  ", kPage, {kNative}},
        PlaceholderCase{"PercentOneAlone", "%1", kPage, {kNative}},
        PlaceholderCase{"PercentOneAtTheEnd", "-o %1", kPage, {"-o", kNative}},
        PlaceholderCase{"PercentOneBeforeABlank", "%1 -v", kPage, {kNative, "-v"}},
        PlaceholderCase{"PercentOneBeforeANonDigit", "%1x", kPage, {kNative + "x"}},
        PlaceholderCase{"PercentTenAndEveryLaterPercentOneStay", "%10 %1", kPage, {"%10", "%1"}},
        PlaceholderCase{"OfTwoInARowOnlyTheFirst", "%1%1", kPage, {kNative + "%1"}},
        PlaceholderCase{"NameAndExtension", "%(fn)%(fe)", kPage, {"page.qxpa"}},
        PlaceholderCase{"Folder", "%(dn)", kPage, {"/p/site/"}},
        PlaceholderCase{"FullNameWithoutExtension", "%(ffnwe)", kPage, {"/p/site/page"}},
        PlaceholderCase{
            "AFileNameHoldingAPlaceholderIsPutInOnce", "%(ffn)", "Z:\\p\\a%(fn)b.qxpa", {"/p/a%(fn)b.qxpa"}},
        PlaceholderCase{"AFileWithBlanksStaysOneArgument",
                        "-f %(ffn)",
                        "Z:\\p\\my site\\new page.qxpa",
                        {"-f", "/p/my site/new page.qxpa"}},
        PlaceholderCase{"QuotesGroupAroundAPlaceholder", "\"%(dn)out dir\"", kPage, {"/p/site/out dir"}},
        PlaceholderCase{"AToolCommandReplacesNothing", "%(ffn) \"a b\" %1", "", {"%(ffn)", "a b", "%1"}}));

TEST(CommandLaunch, AProgramNotFoundStartsNothing) {
  TCommandItem command;
  command.SetApplication("no-such-program-anywhere");
  EXPECT_FALSE(PrepareCommand(command, nullptr));
}

// Runs commands against a fake program that records how it was called. A test adds commands, calls
// FillShellCommandMenus so that the menus match the list, selects a node if the command needs a
// file, triggers the command and then reads desktop.Recorded("bin"), which yields the working
// folder first and the arguments after it.
class ToolCommandsTest : public test::ExplorerWindowTest {
protected:
  // The base class goes first because ToolCommandsOf needs its form. The old PATH is read before
  // it is changed, and the command list, which is shared by the whole process, is emptied so that
  // nothing carries over from an earlier test.
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    oldPath_ = qgetenv("PATH");
    recorder = desktop.FakeProgram("bin/recorder");
    // The fake program's folder goes in front, so the bare name "recorder" used by AddCommand
    // resolves to it. The variable belongs to the process, hence the restore in TearDown.
    qputenv("PATH", (desktop.Native("bin") + ":" + oldPath_).toUtf8());
    ShellCommandList().Clear();
    tools = ToolCommandsOf(*form);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use tools
    // without checking it.
    ASSERT_NE(tools, nullptr);
  }
  // subWindowList returns a list of its own, so deleting the windows does not disturb the loop.
  // The base class comes last because the lines before it still use its form.
  void TearDown() override {
    // The page windows go while their controller is there.
    for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
    QApplication::processEvents();
    ShellCommandList().Clear();
    qputenv("PATH", oldPath_);
    ExplorerWindowTest::TearDown();
  }

  // Appends, so the order of the calls decides a command's index. The explorer flag picks the
  // menu: true for the "sent to" items, false for the tool items. The list keeps the returned
  // item, and Clear ends its use.
  TCommandItem* AddCommand(const std::string& caption, const std::string& parameters, bool explorer,
                           const std::string& workingDir = "") {
    TCommandItem* c = ShellCommandList().Add();
    c->SetCaption(caption);
    c->SetApplication("recorder");
    c->SetParameters(parameters);
    c->SetWorkingDir(workingDir);
    c->OnExplorer = explorer;
    return c;
  }

  // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
  // node that was current before.
  void Select(const std::string& path) {
    QTreeWidgetItem* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    tree->setCurrentItem(node);
  }

  // Path of a project file in the studio's own notation, as GetNodeFileName reports it. Native
  // names the same file as a started program sees it.
  std::string Work(const std::string& rel) const { return user.Studio(ToQString("work/shop/" + rel)); }

  test::TempDesktop desktop;
  QString recorder;
  TToolCommands* tools = nullptr;

private:
  QByteArray oldPath_;
};

// Three commands are split over two menus by their explorer flag: "Lint" goes to the tools, "Zip
// it" and "Diff" to the explorer items, each menu keeping the order of the list.
TEST_F(ToolCommandsTest, TheListsFollowTheCommandList) {
  AddCommand("Lint", "", false);
  AddCommand("Zip it", "%1", true);
  AddCommand("Diff", "", true);
  tools->FillShellCommandMenus();
  ASSERT_EQ(tools->ToolItemsMenu()->actions().size(), 1);
  EXPECT_EQ(tools->ToolItemsMenu()->actions()[0]->text(), "Lint");
  ASSERT_EQ(tools->SentToItemsMenu()->actions().size(), 2);
  EXPECT_EQ(tools->SentToItemsMenu()->actions()[1]->text(), "Diff");
  // The action carries the index in the whole command list, not its place in the menu: "Diff" is
  // at place 1 here but has index 2, because "Lint" comes before both.
  EXPECT_EQ(tools->SentToItemsMenu()->actions()[1]->data().toInt(), 2);
  EXPECT_TRUE(form->Commands().Actions().Item("Menu_ToolItems")->isEnabled());
  // "Shell Commands..." rebuilds the lists when its dialog is confirmed.
  ShellCommandList().Clear();
  ASSERT_TRUE(StudioDialogHooks().ShellCommandsChanged);
  StudioDialogHooks().ShellCommandsChanged();
  EXPECT_FALSE(form->Commands().Actions().Item("Menu_ToolItems")->isEnabled());
  EXPECT_FALSE(form->FindAction("Menu_SentToItems")->isEnabled());
}

TEST_F(ToolCommandsTest, AnExplorerCommandGetsThePageFileInItsWorkingFolder) {
  OpenShop();
  // The folder has to exist, since a command with a missing working folder runs in the program's
  // folder instead.
  QDir().mkpath(user.Native("work/run"));
  AddCommand("Show", "-p %1 --name=%(fn)%(fe) --dir %(dn) --base %(ffnwe)", true, user.Studio("work/run"));
  tools->FillShellCommandMenus();
  Select("Web Shop/home");
  ASSERT_EQ(tools->GetNodeFileName(), Work("Shop\\home.qxpa"));
  tools->SentToItemsMenu()->actions()[0]->trigger();
  const std::string page = Native("shop/Shop/home.qxpa");
  EXPECT_EQ(desktop.Recorded("bin"),
            (std::vector<std::string>{user.Native("work/run").toStdString(), "-p", page, "--name=home.qxpa", "--dir",
                                      Native("shop/Shop/"), "--base", Native("shop/Shop/home")}));
}

// Covers both ways to have no usable working folder: one that does not exist and one made of
// blanks. Each run reports the folder of the recorder.
TEST_F(ToolCommandsTest, AMisspeltWorkingFolderRunsInTheProgramsFolder) {
  OpenShop();
  AddCommand("Show", "", true, user.Studio("work/no-such-folder"));
  AddCommand("Tool", "%(ffn) \"two words\"", false, "  ");
  tools->FillShellCommandMenus();
  Select("Web Shop/home");
  // "Show" has index 0 in the whole list as well as in the explorer menu. Its parameters are
  // empty, so the page file becomes the only argument.
  tools->RunExplorerCommand(0);
  EXPECT_EQ(desktop.Recorded("bin"),
            (std::vector<std::string>{desktop.Native("bin").toStdString(), Native("shop/Shop/home.qxpa")}));
  // A page is still selected, yet a tool command gets no file: %(ffn) arrives literally, while the
  // quotes still join "two words" into one argument.
  tools->ToolItemsMenu()->actions()[0]->trigger();
  EXPECT_EQ(desktop.Recorded("bin"),
            (std::vector<std::string>{desktop.Native("bin").toStdString(), "%(ffn)", "two words"}));
}

TEST_F(ToolCommandsTest, APageWithABlankInItsFolderArrivesAsOneArgument) {
  // The project in a folder whose name holds a blank.
  ASSERT_TRUE(CopyFolderTree(user.Studio("work/shop"), user.Studio("work/my shop")));
  // Set before OpenShop so that the copy is opened and not the project in work/shop.
  shopFile = user.Studio("work/my shop/shop.qxpr");
  OpenShop();
  AddCommand("Show", "%(ffn)", true);
  tools->FillShellCommandMenus();
  Select("Web Shop/home");
  tools->RunExplorerCommand(0);
  const std::vector<std::string> got = desktop.Recorded("bin");
  // The working folder plus one argument. A path split at its blank would give three entries.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], Native("my shop/Shop/home.qxpa"));
}

TEST_F(ToolCommandsTest, EveryNodeKindOfTheSampleHasItsFileAndFolder) {
  OpenShop();
  // A std::function because the lambda calls itself. childCount is read after the node is
  // expanded, so children that appear on expansion are visited too.
  std::function<void(QTreeWidgetItem*)> expand = [&](QTreeWidgetItem* node) {
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i) expand(node->child(i));
  };
  expand(ex->ProjectRootNode());
  // The tree path and the place on disk can differ: home.css is shown below the home page but lies
  // in Shop, and the variant "de" of home is the file Shop\home\_.de.qxpa. A folder node gives its
  // own path, with the closing backslash, as file and as folder.
  const struct {
    const char* path;  // "" for the project node
    int kind;
    std::string file, folder;
  } cases[] = {
      {"", nkProject, Work("shop.qxpr"), Work("")},
      {"Web Shop", nkSite, Work("Shop.qxsi"), Work("Shop\\")},
      {"Web Shop/Site Template", nkSiteTemplate, Work("Shop\\Shop.qxst"), Work("Shop\\")},
      {"Web Shop/Common Definitions", nkDataSourcePage, Work("Shop\\Shop.qxdp"), Work("Shop\\")},
      {"Web Shop/img", nkFolder, Work("Shop\\img\\"), Work("Shop\\img\\")},
      {"Web Shop/img/logo.png", nkFileItem, Work("Shop\\img\\logo.png"), Work("Shop\\img\\")},
      {"Web Shop/robots.txt", nkFileItem, Work("Shop\\robots.txt"), Work("Shop\\")},
      {"Web Shop/home/home.css", nkFileItem, Work("Shop\\home.css"), Work("Shop\\")},
      {"Web Shop/home", nkPage, Work("Shop\\home.qxpa"), Work("Shop\\")},
      {"Web Shop/catalog/detail", nkPage, Work("Shop\\catalog\\detail.qxpa"), Work("Shop\\catalog\\")},
      {"Web Shop/home/de", nkVariantPage, Work("Shop\\home\\_.de.qxpa"), Work("Shop\\home\\")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // An empty path makes *c.path the terminating zero, which selects the project node.
    QTreeWidgetItem* node = *c.path ? Find(c.path) : ex->ProjectRootNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(GetNodeKind(node), c.kind);
    EXPECT_EQ(GetNodeFileName(node, form->Controller()), c.file);
    EXPECT_EQ(GetNodeFolderName(node, form->Controller()), c.folder);
  }
  // Nodes without a file: elements and others.
  QTreeWidgetItem other(QStringList{"other"});
  EXPECT_EQ(GetNodeFileName(&other, form->Controller()), "");
  // No project: no file.
  EXPECT_EQ(GetNodeFileName(ex->ProjectRootNode(), nullptr), "");
}

// Goes through three selections: a page with only a file, a page that also has a child folder, and
// the project node with several files.
TEST_F(ToolCommandsTest, ShiftRightClickOnAPageWithoutChildFolderShowsTheFileMenu) {
  OpenShop();
  // The click needs a laid-out tree for its position, and windowHandle is null until the window
  // has been created.
  Show();
  Select("Web Shop/contact");
  QTreeWidgetItem* node = tree->currentItem();
  EXPECT_EQ(tools->ShellMenuState(), smsFile);
  // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
  // the tree.
  const QPoint at = tree->visualItemRect(node).center();
  QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
  QTest::keyRelease(form->windowHandle(), Qt::Key_Shift);
  ASSERT_TRUE(tools->LastShellMenu());
  EXPECT_EQ(tools->ShellMenuNames(), std::vector<std::string>{Work("Shop\\contact.qxpa")});
  QStringList entries;
  for (QAction* a : tools->LastShellMenu()->actions())
    if (!a->isSeparator()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{"Open", "Open Containing Folder", "Copy Path"}));
  // With QX_SHOT_DIR set, the menu's picture goes there.
  if (const QString dir = qEnvironmentVariable("QX_SHOT_DIR"); !dir.isEmpty())
    tools->LastShellMenu()->grab().save(dir + "/shell-menu.png");
  tools->LastShellMenu()->close();
  // Ctrl (the folder) is refused: the page has no folder of its own.
  EXPECT_FALSE(tools->ShowShellMenu(smmFolder, at));
  // The three commands follow the node.
  EXPECT_TRUE(form->Action("actWinShellFile")->isVisible());
  EXPECT_FALSE(form->Action("actWinShellFolder")->isVisible());
  EXPECT_FALSE(form->Action("actWinShellFileandFolder")->isVisible());
  EXPECT_EQ(form->Action("actWinShellFile")->text(), "File \"contact.qxpa\" Menu ... SHIFT+Right Click");
  // A page with a child folder offers both; the project covers its site files.
  Select("Web Shop/home");
  EXPECT_EQ(tools->ShellMenuState(), smsFileAndFolder);
  form->UpdateActionStates();
  EXPECT_TRUE(form->Action("actWinShellFileandFolder")->isVisible());
  EXPECT_TRUE(form->Action("actWinShellFileandFolder")->isEnabled());
  EXPECT_EQ(form->Action("actWinShellFileandFolder")->text(),
            "File \"home.qxpa\" and Folder \"home\" Menu ... CTRL+SHIFT+Right Click");
  EXPECT_EQ(form->Action("actWinShellFolder")->text(), "Folder \"home\" Menu ... CTRL+Right Click");
  ASSERT_TRUE(tools->ShowShellMenu(smmFileAndFolder, at));
  EXPECT_EQ(tools->ShellMenuNames(), (std::vector<std::string>{Work("Shop\\home.qxpa"), Work("Shop\\home")}));
  tree->setCurrentItem(ex->ProjectRootNode());
  EXPECT_EQ(form->Action("actWinShellFileandFolder")->text(),
            "Menu On Files \"shop.qxpr\" and \"Shop.qxsi\" and \"Admin.qxsi\" ... CTRL+SHIFT+Right Click");
  // For the project this mode yields files only: the project file followed by the files of both
  // sites, in the order of the caption.
  ASSERT_TRUE(tools->ShowShellMenu(smmFileAndFolder, at));
  EXPECT_EQ(tools->ShellMenuNames(),
            (std::vector<std::string>{Work("shop.qxpr"), Work("Shop.qxsi"), Work("Admin.qxsi")}));
  tools->LastShellMenu()->close();
}

// The two fixed browsers stand in front of the user's list, so the one entry added here becomes
// action 2, and 2 is also the choice the controller reports.
TEST_F(ToolCommandsTest, TheBrowsersListTicksTheDefaultAndPreviewsWithTheChoice) {
  BrowsersList().Clear();
  BrowsersList().Add("<Other browser>/usr/bin/other %1");
  BrowsersList().SetDefaultIndex(0);
  tools->FillBrowserMenu();
  QStringList captions;
  for (QAction* a : tools->BrowsersMenu()->actions()) captions << a->text();
  ASSERT_EQ(captions.size(), 3);
  EXPECT_EQ(captions[0], "Internal Web Browser");
  EXPECT_EQ(captions[1], "Default System Web Browser");
  EXPECT_TRUE(tools->BrowsersMenu()->actions()[0]->isChecked());
  OpenShop();
  tools->BrowsersMenu()->actions()[2]->trigger();
  // The choice reached the controller; the tick stays on the default.
  EXPECT_EQ(form->Controller()->BrowserChoice(), 2);
  EXPECT_TRUE(tools->BrowsersMenu()->actions()[0]->isChecked());
  // TearDown empties only the command list, so this shared list is emptied here.
  BrowsersList().Clear();
}

TEST_F(ToolCommandsTest, PreviewingWithBrowserZeroOpensTheInternalBrowser) {
  BrowsersList().Clear();
  BrowsersList().SetDefaultIndex(0);
  tools->FillBrowserMenu();
  OpenShop();
  Show();
  Select("Web Shop/contact");
  ASSERT_TRUE(form->ExecuteCommand("actFileOpenPage1"));
  ASSERT_TRUE(test::WaitFor([] { return GetActivePageForm() != nullptr; }));
  // The pointer is global. Checking that it is null first shows that the window found below comes
  // from this click.
  ASSERT_EQ(InternalBrowserForm, nullptr);
  tools->BrowsersMenu()->actions()[0]->trigger();
  EXPECT_EQ(form->Controller()->BrowserChoice(), 0);
  ASSERT_TRUE(test::WaitFor([] { return InternalBrowserForm != nullptr; }, 60000));
  EXPECT_TRUE(InternalBrowserForm->isVisible());
}

}  // namespace
}  // namespace qx
