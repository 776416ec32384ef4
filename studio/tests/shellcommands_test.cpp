// The shell command dialogs over the controller's command list: the command
// editor's checks, the list's rows and moves, and the list in main.ini as
// the Shell Commands command leaves it.
#include "studio/dialogs/shellcommandsform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include "controller/controllerlists.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/inifile.h"
#include "foundation/strutils.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/mainform.h"
#include "studio/tests/dialogfixture.h"

namespace qx {
namespace {

// Runs the command editor, the command list and the main window's command against a throwaway user
// folder. PATH is cut down to one folder holding a single runnable file, so whether a program is
// found depends on nothing installed on the machine. Messages and questions go through the shared
// recorder, which also supplies the queued answers. Forms opened modally by the code under test
// are driven by a handler that WhenModal registers beforehand.
class ShellCommandsTest : public testing::Test {
protected:
  void SetUp() override {
    oldPath = qgetenv("PATH");
    QDir().mkpath(u.Native("bin"));
    qputenv("PATH", u.Native("bin").toUtf8());
    u.Touch("bin/tool");
    // The execute permission is what makes this file count as a program; "notes", touched later
    // without it, must not be found.
    QFile(u.Native("bin/tool")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QDir().mkpath(u.Native("work/folder"));
  }
  // PATH belongs to the whole process, so later tests would otherwise search the fixture's folder.
  void TearDown() override { qputenv("PATH", oldPath); }

  // Writes commands numbered from 1, with OnExplorer set on the even ones: for 5, that is Command
  // 2 and Command 4. The test of the saved list relies on this pattern.
  void SaveCommands(int count) {
    TCommandList list;
    for (int i = 1; i <= count; ++i) {
      TCommandItem* c = list.Add();
      c->SetCaption("Command " + std::to_string(i));
      c->SetApplication("tool");
      c->OnExplorer = i % 2 == 0;
    }
    list.SaveToIni(GetMainIniPath());
  }

  test::DialogUser u;
  QByteArray oldPath;
};

TEST_F(ShellCommandsTest, TheEditorChecksACommandBeforeItCloses) {
  const struct {
    const char* name;
    std::string caption, application, workingDir;
    // 0 means that no answer is queued.
    int answer;  // to the question, when one comes
    std::string message;
    bool closes;
  } cases[] = {
      {"blank caption", "   ", "tool", "", 0, "Error | Command caption can not be empty.", false},
      {"empty application", "Run", "  ", "", 0, "Error | Application can not be empty.", false},
      {"missing folder", "Run", u.Native("bin/tool").toStdString(), u.Native("nowhere").toStdString(), 0,
       "Error | Working path does not exist.", false},
      {"found through PATH", "Run", "tool", u.Native("work/folder").toStdString(), 0, "", true},
      {"missing program, Yes", "Run", "no-such-program -x", "", mrYes,
       "Confirm | Application does not exist. Do you want to continue?", true},
      {"missing program, No", "Run", "no-such-program", "", mrNo,
       "Confirm | Application does not exist. Do you want to continue?", false},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that calls[0] below belongs to this case.
    test::Recorder().Calls.clear();
    // Queued before the click, because the question comes up while the click is being handled.
    if (c.answer) test::Recorder().Answers.push_back(c.answer);
    TCommandEditForm edit;
    // Shown rather than executed, so the click returns here and the form's visibility tells
    // whether OK was accepted.
    edit.setModal(true);
    edit.show();
    edit.CaptionEdit()->setText(ToQString(c.caption));
    edit.ApplicationEdit()->setText(ToQString(c.application));
    edit.WorkingDirEdit()->setText(ToQString(c.workingDir));
    edit.OKButton()->click();
    EXPECT_EQ(edit.isVisible(), !c.closes) << c.name;
    const auto& calls = test::Recorder().Calls;
    // An empty string stands for no message, so accepted and refused cases share one comparison.
    EXPECT_EQ(calls.empty() ? "" : calls[0].caption + " | " + calls[0].message, c.message) << c.name;
    EXPECT_LE(calls.size(), 1u) << c.name;
    if (c.closes) {
      EXPECT_EQ(edit.Application(), Trim(c.application)) << c.name;
    }
  }
  // A file in PATH that may not be run is no program.
  u.Touch("bin/notes");
  EXPECT_FALSE(FindInSearchPath("notes"));
}

TEST_F(ShellCommandsTest, TheChoosersFillTheApplicationAndTheWorkingFolder) {
  TCommandEditForm edit;
  std::vector<std::string> starts;
  edit.ChooseProgram = [&](const std::string& start, std::string& file) {
    starts.push_back(start);
    file = u.Studio("bin/tool");
    return true;
  };
  // The program bin/old is never created: the chooser's start folder comes from the text alone,
  // without the quotes and the argument.
  edit.SetApplication("\"" + u.Native("bin/old").toStdString() + "\" --flag");
  edit.ApplicationEditButtonClick();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], u.Studio("bin") + "\\");
  // The chooser hands back a studio path with backslashes, and the application is kept as a native
  // path. The working folder, empty until now, is filled with the program's folder: backslashes in
  // the value, native slashes in the edit.
  EXPECT_EQ(edit.Application(), u.Native("bin/tool").toStdString());
  EXPECT_EQ(edit.WorkingDir(), u.Studio("bin") + "\\");
  EXPECT_EQ(edit.WorkingDirEdit()->text(), u.Native("bin") + "/");

  std::string title;
  edit.SelectFolder = [&](const std::string& start, const std::string& t, std::string& folder) {
    title = t;
    // The start is the folder that the program choice above filled in, so the two steps depend on
    // their order.
    EXPECT_EQ(start, u.Studio("bin") + "\\");
    folder = u.Studio("work/folder") + "\\";
    return true;
  };
  edit.WorkingDirEditButtonClick();
  EXPECT_EQ(title, "Select Working Folder");
  EXPECT_EQ(edit.WorkingDir(), u.Studio("work/folder") + "\\");
}

TEST_F(ShellCommandsTest, RowsMovesAndTheListBack) {
  TCommandList list;
  for (const char* caption : {"A", "B", "C"}) list.Add()->SetCaption(caption);
  // Only B carries a flag and a folder, which makes it recognisable after the moves.
  list.GetCommand(1)->OnExplorer = true;
  list.GetCommand(1)->SetWorkingDir(u.Studio("work"));
  TShellCommandsForm form(list);
  EXPECT_EQ(form.objectName(), "ShellCommandsForm");
  EXPECT_EQ(form.property(kHelpContextProperty).toInt(), 1);
  form.setModal(true);
  form.show();
  ASSERT_EQ(form.RowCount(), 3);
  EXPECT_EQ(form.RowValue(1, 4), "1");
  EXPECT_EQ(form.FocusedRow(), 0);
  EXPECT_FALSE(form.UpButton()->isEnabled());
  EXPECT_TRUE(form.DownButton()->isEnabled());

  // The focus has to follow the moved row for the keys to work in sequence: A B C becomes C A B,
  // then A C B, and Delete takes out C, leaving A B.
  form.SetFocusedRow(2);
  QTest::keyClick(form.CommandsTreeList(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(form.RowValue(0, 0), "C");
  QTest::keyClick(form.CommandsTreeList(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form.RowValue(1, 0), "C");
  QTest::keyClick(form.CommandsTreeList(), Qt::Key_Delete, Qt::ControlModifier);  // without asking
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_TRUE(test::Recorder().Calls.empty());

  // Space edits the focused row; the editor starts from its values.
  form.SetFocusedRow(1);
  // Registered before the key press, which opens the editor modally and returns once it has
  // closed.
  test::WhenModal<TCommandEditForm>([this](TCommandEditForm& edit) {
    EXPECT_EQ(edit.windowTitle(), "Command Properties");
    EXPECT_EQ(edit.Caption(), "B");
    EXPECT_TRUE(edit.OnExplorer());
    EXPECT_EQ(edit.WorkingDir(), u.Studio("work"));
    // B has no application yet, and OK refuses an empty one; "tool" is found through PATH.
    edit.SetApplication("tool");
    edit.SetParameters(" %(ffn) ");
    edit.OKButton()->click();
  });
  QTest::keyClick(form.CommandsTreeList(), Qt::Key_Space);
  EXPECT_EQ(form.RowValue(1, 3), "%(ffn)");
  form.OKButton()->click();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetCommand(0)->Caption(), "A");
  EXPECT_EQ(list.GetCommand(1)->Application(), "tool");
  EXPECT_TRUE(list.GetCommand(1)->OnExplorer);
}

TEST_F(ShellCommandsTest, TheCommandSavesTheListWithoutTheOldSections) {
  SaveCommands(5);
  // The command works on this shared list, so it is loaded from the file just written.
  ShellCommandList().LoadFromIni(GetMainIniPath());
  ASSERT_EQ(ShellCommandList().Count(), 5);
  TMainFormHooks hooks;
  hooks.ShowFirstAid = [] {};
  hooks.ShowStartPage = [] {};
  TMainForm main(nullptr, TMainFormProject{}, std::move(hooks));
  int rebuilt = 0;
  StudioDialogHooks().ShellCommandsChanged = [&] { ++rebuilt; };
  test::WhenModal<TShellCommandsForm>([](TShellCommandsForm& form) {
    // Opened centred the first time, with no saved place.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((form.frameGeometry().center() - screen.center()).manhattanLength(), 4);
    // The last row goes first, while index 4 still exists. Removing Command 5 and then Command 1
    // leaves Commands 2, 3 and 4.
    form.SetFocusedRow(4);
    form.Remove();
    form.SetFocusedRow(0);
    form.Remove();
    form.OKButton()->click();
  });
  ASSERT_TRUE(main.ExecuteCommand("actToolShellCommands"));
  // The hook is global and holds a reference to a local variable, so it must not outlast this
  // test.
  StudioDialogHooks().ShellCommandsChanged = nullptr;
  EXPECT_EQ(rebuilt, 1);
  const TIniFile ini(GetMainIniPath());
  EXPECT_EQ(ini.ReadInteger("CommandList", "Count", 0), 3);
  // The remaining commands are renumbered from 1: Command 2 moves into Command_1 with its flag,
  // and sections 4 and 5 have to disappear.
  EXPECT_EQ(ini.ReadString("Command_1", "Caption", ""), "Command 2");
  EXPECT_EQ(ini.ReadString("Command_1", "OnExplorer", ""), "1");
  EXPECT_TRUE(ini.SectionExists("Command_3"));
  EXPECT_FALSE(ini.SectionExists("Command_4"));
  EXPECT_FALSE(ini.SectionExists("Command_5"));
  // The list is shared by the whole process; later tests should find it empty.
  ShellCommandList().Clear();
}

TEST_F(ShellCommandsTest, AMissingSectionGivesACommandWithEmptyFields) {
  {
    // The scope ends the writer before the list reads the same file.
    TIniFile ini(GetMainIniPath());
    // The count promises two commands, but only the first has a section.
    ini.WriteInteger("CommandList", "Count", 2);
    ini.WriteString("Command_1", "Caption", "Only");
    ini.WriteString("Command_1", "Application", "tool");
  }
  TCommandList list;
  list.LoadFromIni(GetMainIniPath());
  TShellCommandsForm form(list);
  form.show();
  ASSERT_EQ(form.RowCount(), 2);
  EXPECT_EQ(form.RowValue(0, 0), "Only");
  for (int column = 0; column < 4; ++column) EXPECT_EQ(form.RowValue(1, column), "") << column;
  // The flag column shows "0" for an unset flag, not an empty text like the other four.
  EXPECT_EQ(form.RowValue(1, 4), "0");
}

}  // namespace
}  // namespace qx
