// The theme dialogs: where an element or a page is written in a theme, the
// replace question, the refusals, the names a new theme may have, and the
// theme list over the library as committed.
#include "studio/dialogs/themedialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTreeWidget>

#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/page.h"
#include "pagemodel/vpage.h"
#include "studio/elementactions.h"
#include "studio/tests/dialogfixture.h"
#include "studio/tests/explorerfixture.h"

namespace qx {
namespace {

// The element type that AddElement is given for Box; a definition written from it is expected to
// hold a "<panel" tag.
constexpr int kPanel = 6;

// Each test starts with a page holding one panel, Box, whose definition is \cpn\a\b.qxel, and with
// an empty theme folder T in the user's library. The tests drive the save dialog directly, without
// showing it, and read its questions and refusals from the recorder.
class ThemeDialogsTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    InstallPageElementFactory();
    InstallElementSaver();
    BuildBaseDefinitions();
    LoadElementTypeDefinitions();
  }

  void SetUp() override {
    GetEventHandler()->ResetClearLock();
    GetEventHandler()->Clear();
    QDir().mkpath(u.Native("lib/thm/T"));
    page = MakeNode<TEPage>();
    page->SetName("home");
    page->SetBase(StandardDefinition(2));
    box = page->Children().AddElement("Box", kPanel);
    box->SetDefinitionFile("\\cpn\\a\\b.qxel");
    form = std::make_unique<TSaveAsThemeForm>();
  }
  // The form goes before the shared dialogs are freed. Answers a test queued but did not use are
  // dropped, so they cannot reply to a question in the next test.
  void TearDown() override {
    form.reset();
    FreeThemeDialogs();
    test::Recorder().Answers.clear();
  }

  // Fills the list anew and then makes the theme's row the current one, which is where SaveElement
  // takes the theme from. The match is exact and must be single, so a missing or doubled row fails
  // here.
  void Choose(const std::string& theme) {
    form->FillThemeList();
    const auto rows = form->ThemesTreeList()->findItems(ToQString(theme), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    form->ThemesTreeList()->setCurrentItem(rows.front());
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : test::Recorder().Calls) out.push_back(c.message);
    return out;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < form->ThemesTreeList()->topLevelItemCount(); ++i)
      out.push_back(FromQString(form->ThemesTreeList()->topLevelItem(i)->text(0)));
    return out;
  }
  // Types Name into the "New" dialog when the button opens it and presses OK.
  void CreateTheme(const std::string& name) {
    // The handler is set up before the click, because the click opens a modal dialog and returns
    // only once that is closed. The name is captured by value as the handler runs later.
    test::WhenModal<TNewThemeForm>([name](TNewThemeForm& d) {
      d.ThemeEdit()->setText(ToQString(name));
      d.done(mrOk);
    });
    form->AddButtonClick();
  }

  test::DialogUser u;
  NodePtr<TEPage> page;
  TBaseElement* box = nullptr;
  std::unique_ptr<TSaveAsThemeForm> form;
};

// The leading \cpn becomes \thm\T and the extension .qxel becomes .qxth, so \cpn\a\b.qxel is
// written to \thm\T\a\b.qxth. The first save finds no such file and therefore asks nothing.
TEST_F(ThemeDialogsTest, ADefinitionUnderCpnGoesToTheSamePlaceInTheTheme) {
  form->SetElement(box);
  EXPECT_EQ(form->ElementEdit()->text(), "\\cpn\\a\\b.qxel");
  EXPECT_FALSE(form->IsBaseInstance());
  Choose("T");
  ASSERT_TRUE(form->SaveElement());
  const std::string target = u.Studio("lib/thm/T/a/b.qxth");
  const std::string written = u.Read(target);
  EXPECT_NE(written.find("<panel"), std::string::npos) << written;
  EXPECT_TRUE(Messages().empty());

  // Once it exists the user is asked; No keeps the dialog open and the file as it was.
  u.Touch("lib/thm/T/a/b.qxth", "old");
  // The answer is queued before the save that raises the question. "old" stands in the file so
  // that a refused replacement can be told from a carried out one.
  test::Recorder().Answers.push_back(mrNo);
  EXPECT_FALSE(form->SaveElement());
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].caption, "Confirm");
  EXPECT_EQ(test::Recorder().Calls[0].message, "\"\\thm\\T\\a\\b.qxth\" already exists.\rDo you want to replace it?");
  EXPECT_EQ(u.Read(target), "old");
  test::Recorder().Answers.push_back(mrYes);
  EXPECT_TRUE(form->SaveElement());
  EXPECT_NE(u.Read(target).find("<panel"), std::string::npos);
}

// The page has no definition file of its own set, only a standard base, so the dialog reports a
// base instance and offers \cpn\page.qxel. Box, with its own file, is not a base instance.
TEST_F(ThemeDialogsTest, ThePageIsSavedAsPageQxthInTheThemesFolder) {
  form->SetElement(page.get());
  EXPECT_EQ(form->ElementEdit()->text(), "\\cpn\\page.qxel");
  EXPECT_TRUE(form->IsBaseInstance());
  Choose("T");
  ASSERT_TRUE(form->SaveElement());
  EXPECT_NE(u.Read(u.Studio("lib/thm/T/page.qxth")).find("<page"), std::string::npos);
}

// Only paths under \cpn are moved into the theme. Here the target is the source file itself, which
// exists already, so the very first save asks; the chosen theme does not change the target.
TEST_F(ThemeDialogsTest, ADefinitionOutsideCpnIsWrittenBackToItsOwnFileAfterTheQuestion) {
  box->SetDefinitionFile("\\other\\c.qxel");
  u.Touch("lib/other/c.qxel", "old");
  form->SetElement(box);
  Choose("T");
  test::Recorder().Answers.push_back(mrYes);
  ASSERT_TRUE(form->SaveElement());
  EXPECT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_NE(u.Read(u.Studio("lib/other/c.qxel")).find("<panel"), std::string::npos);
}

TEST_F(ThemeDialogsTest, APathThatLeavesTheLibraryIsRefused) {
  // In the theme this would be \thm\T\..\..\..\escaped.qxth: the three steps up leave T, thm and
  // lib and end in the folder that holds lib. That place and the one above it are both checked for
  // a stray file below.
  box->SetDefinitionFile("\\cpn\\..\\..\\..\\escaped.qxel");
  form->SetElement(box);
  Choose("T");
  EXPECT_FALSE(form->SaveElement());
  EXPECT_EQ(Messages(), std::vector<std::string>{"Save can not create a library name of element."});
  EXPECT_FALSE(QFileInfo::exists(u.Native("escaped.qxth")));
  EXPECT_FALSE(QFileInfo::exists(u.Native("../escaped.qxth")));
}

TEST_F(ThemeDialogsTest, WithoutAThemeNothingIsSaved) {
  form->SetElement(box);
  form->FillThemeList();
  // The current row is cleared after the fill, so the test holds whether or not filling the list
  // selects a row.
  form->ThemesTreeList()->setCurrentItem(nullptr);
  EXPECT_FALSE(form->SaveElement());
  EXPECT_EQ(Messages(), std::vector<std::string>{"A theme must be selected to save element."});
}

TEST_F(ThemeDialogsTest, TheNamesANewThemeMayHave) {
  form->FillThemeList();
  struct Case {
    std::string name;
    std::string message;
  } const cases[] = {
      {"   ", "A theme name can not be blank."},
      {"1abc", "\"1abc\" is not a valid theme name."},
      {"a(b)", "A name cannot contain the following characters:  ?<>[]{}()$@\"=*&/\\!'^+%~;,|` "},
      {"T", "A theme with name \"T\" already exists."},
  };
  // Each name must give exactly one message, hence the clearing of the calls before each case. The
  // rows must still be just T, so a refused name leaves no entry behind.
  for (const Case& c : cases) {
    test::Recorder().Calls.clear();
    CreateTheme(c.name);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(Rows(), std::vector<std::string>{"T"}) << c.name;
  }
  test::Recorder().Calls.clear();
  // The blanks around the name are cut off before the folder is made. The new theme is added after
  // T, not sorted before it, and becomes the current row, ready for a save.
  CreateTheme(" Blue ");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"T", "Blue"}));
  EXPECT_EQ(form->ThemesTreeList()->currentItem()->text(0), "Blue");
  EXPECT_TRUE(QFileInfo(u.Native("lib/thm/Blue")).isDir());
}

TEST_F(ThemeDialogsTest, ASlashCannotBeTypedAndOkFollowsTheName) {
  TNewThemeForm& dialog = NewThemeForm();
  dialog.show();
  QLineEdit* edit = dialog.ThemeEdit();
  edit->clear();
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  // Typed as key presses, so that the edit can turn characters away one by one: of this text only
  // the letters a to f are left. The setText further down places blanks without typing, and OK
  // must still go off for them.
  QTest::keyClicks(edit, "a/b\\c:d*e?\"<>|f");
  EXPECT_EQ(edit->text(), "abcdef");
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  edit->setText("  ");
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  dialog.hide();
}

TEST_F(ThemeDialogsTest, TheCommittedLibraryHasNoThemes) {
  // The library path is changed first and the current path organizer dropped after it, so that the
  // list is not filled through one already set to the test user's library, which has the theme T.
  ASSERT_TRUE(WriteIniString("Paths", "Library", FromNativePath(std::string(QX_SOURCE_ROOT) + "/library")));
  SetPathOrganizer(nullptr);
  form->FillThemeList();
  EXPECT_EQ(form->ThemesTreeList()->topLevelItemCount(), 0);
}

TEST(ThemeCommand, SaveElementInThemeNoLongerWaitsForItsDialogs) {
  // EXPECT_STRNE compares the characters; comparing the two pointers would pass even for equal
  // names.
  for (const char* name : CommandsAwaitingOperations()) EXPECT_STRNE(name, "actElementSaveAsTheme");
}

TEST(ThemeTarget, DefinitionPathsAndTheirThemeFiles) {
  struct Case {
    const char* path;
    const char* target;
  } const cases[] = {
      {"\\cpn\\a\\b.qxel", "\\thm\\T\\a\\b.qxth"}, {"\\CPN\\page.qxel", "\\thm\\T\\page.qxth"},
      {"\\cpnx.qxel", "\\thm\\T\\x.qxth"},         {"\\cpn", ""},
      {"\\lib2\\x.qxel", "\\lib2\\x.qxel"},        {":\\elements\\x.qxel", ":\\elements\\x.qxel"},
  };
  // The prefix is the four characters \cpn in either case, with no separator required after it:
  // \cpnx.qxel leaves x.qxel and gives \thm\T\x.qxth. Nothing after the prefix gives an empty
  // target. Other paths come back unchanged, extension included.
  for (const Case& c : cases) EXPECT_EQ(ThemeTargetPath(c.path, "T"), c.target) << c.path;
}

// The command in the real main window over the sample as committed.
class ThemeCommandWindowTest : public test::ExplorerWindowTest {
protected:
  // The page windows and dialogs go before the base class takes down the rest. The loop runs over
  // a copy of the window list, so it stays valid if deleting a window takes it off that list.
  void TearDown() override {
    for (TPageForm* w : std::vector<TPageForm*>(PageWindows())) delete w;
    FreeThemeDialogs();
    ExplorerWindowTest::TearDown();
  }
  static constexpr int kWaitMs = 500;
  // The element path the dialog shows when the command runs; "<none>" when it does not open.
  std::string Run() {
    // The handler writes to this local by reference, so Run must not return while the watcher can
    // still fire. With no dialog it waits 700 ms, past the watcher's limit of 500 ms.
    std::string shown = "<none>";
    test::WhenModal<TSaveAsThemeForm>(
        [&shown](TSaveAsThemeForm& d) {
          shown = FromQString(d.ElementEdit()->text());
          d.done(mrCancel);
        },
        kWaitMs);
    form->UpdateActionStates();
    form->ExecuteCommand("actElementSaveAsTheme");
    // Without a dialog the watcher ends by its time limit.
    if (shown == "<none>") QTest::qWait(kWaitMs + 200);
    return shown;
  }
};

TEST_F(ThemeCommandWindowTest, TheSelectedElementOrElseThePageGoesToTheDialog) {
  OpenShop();
  Show();
  TProjectSite* site = Site("Shop");
  ASSERT_NE(site, nullptr);
  auto* home = dynamic_cast<TVPage*>(site->SubPages().Find("home"));
  ASSERT_NE(home, nullptr);
  auto* window = new TPageForm();
  form->MdiArea()->addSubWindow(window);
  window->show();
  // The page is attached once its window is in the MDI area and shown, and must be loaded before
  // elements can be looked up by their control widgets.
  window->AttachPage(home);
  ASSERT_TRUE(window->IsPageLoaded());
  QApplication::processEvents();
  ASSERT_TRUE(Trim(home->GetSubValue("theme")).empty());

  // With nothing selected the command falls back to the page, whose path is \cpn\page.qxel.
  window->PageDesigner()->ClearSelection();
  EXPECT_EQ(Run(), "\\cpn\\page.qxel");
  TBaseElement* intro = nullptr;
  // Takes the first child that has a control widget, since the designer's selection is made of
  // widgets, not of model elements.
  for (int i = 0; i < home->Children().Count() && !intro; ++i)
    if (ElementControlWidget(home->Children().GetElement(i))) intro = home->Children().GetElement(i);
  ASSERT_NE(intro, nullptr);
  window->PageDesigner()->AddToSelection(ElementControlWidget(intro));
  QApplication::processEvents();
  // Set after the element was selected: the dialog must show the path as it is when the command
  // runs.
  intro->SetDefinitionFile("\\cpn\\forms\\Intro.qxel");
  EXPECT_EQ(Run(), "\\cpn\\forms\\Intro.qxel");

  // A page that already has a theme is refused with a message before any dialog opens, which is
  // why the theme had to be empty for the runs above. Only the start of the message is compared.
  home->SetSubValue("theme", "blue");
  test::Recorder().Calls.clear();
  EXPECT_EQ(Run(), "<none>");
  ASSERT_EQ(test::Recorder().Calls.size(), 1u);
  EXPECT_EQ(test::Recorder().Calls[0].message.rfind("Page has a theme at the time.", 0), 0u);
  home->SetSubValue("theme", "");
}

}  // namespace
}  // namespace qx
