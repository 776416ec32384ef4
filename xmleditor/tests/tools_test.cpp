/*
 * Checks the editor's external tools from the parameter template to the running process.
 * PrepareTool turns a tool and a document name into a launch, StartTool runs it, and a fake
 * program records its working folder and arguments for comparison. The tool list also goes through
 * an ini file and through the two dialogs that edit it. No dialog waits for a user: ExecDialog is
 * replaced by a function that fills in the form, and message boxes take their answers from the
 * shared Recorder, which the fixture empties before each dialog test.
 */
#include "xmleditor/tools.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <ostream>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/testing/tempdesktop.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"
#include "xmleditor/mainform.h"
#include "xmleditor/tests/docfiles.h"
#include "xmleditor/toolforms.h"

namespace qx {
namespace {

using test::Recorder;

struct ExpandCase {
  const char* name;
  std::string parameters;
  std::string file;
  std::vector<std::string> arguments;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpandCase; without it a failing case would print as raw bytes.
void PrintTo(const ExpandCase& c, std::ostream* os) {
  *os << c.name;
}

class ToolParameters : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ToolParameters, ExpandIntoArguments) {
  EXPECT_EQ(ExpandToolParameters(GetParam().parameters, GetParam().file), GetParam().arguments);
}

// Blanks in both the folder and the name: an expansion that split the words after inserting the
// name would yield too many arguments.
const std::string kDoc = "Z:\\data\\my docs\\a b.xml";
const std::string kNative = "/data/my docs/a b.xml";

// The template's own blanks and quotes split it, not those of an inserted name: --base=%(ffnwe)
// stays one argument. In "%10 %1" the first %1 is followed by a digit, which ends the search, so
// the later %1 stays as typed too. %(dn) keeps its closing separator, so "/data/my docs/", "a b"
// and ".xml" join into the whole name. In the last case the inserted name contains %(fe), which
// stays, while the template's own becomes .x.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolParameters,
    ::testing::Values(
        ExpandCase{"PercentOneAloneIsTheWholeNameWithItsBlanks", "%1", kDoc, {kNative}},
        ExpandCase{"PercentOneBeforeADigitStaysAndStopsTheSearch", "%10 %1", kDoc, {"%10", "%1"}},
        ExpandCase{"OnlyTheFirstOfTwoPercentOnes", "%1%1", kDoc, {kNative + "%1"}},
        ExpandCase{"FolderNameAndExtensionRebuildTheName", "%(dn)%(fn)%(fe)", kDoc, {kNative}},
        ExpandCase{"WithoutADocumentPlaceholdersGo", "%(dn)%(fn)%(fe) -v", "", {"-v"}},
        ExpandCase{"EmptyParametersPassTheFile", "  ", kDoc, {kNative}},
        ExpandCase{"EmptyParametersWithoutADocumentPassNothing", "", "", {}},
        ExpandCase{"QuotesGroupWordsAroundPlaceholders",
                   "-o \"out dir/%(fn).txt\" --base=%(ffnwe) %(ffn)",
                   kDoc,
                   {"-o", "out dir/a b.txt", "--base=/data/my docs/a b", kNative}},
        ExpandCase{"AQuotedEmptyArgumentStays", "a \"\" b", kDoc, {"a", "", "b"}},
        ExpandCase{"AnInsertedNameIsNotLookedAtAgain", "%1 %(fe)", "Z:\\t\\%(fn)%(fe).x", {"/t/%(fn)%(fe).x", ".x"}}));

TEST(ToolList, RoundTripsThroughTheSettingsFileAndDropsStaleSections) {
  test::DocFiles files;
  const std::string ini = files.Name("tools.ini");
  TCommandList list;
  for (int i = 1; i <= 3; ++i) {
    TCommandItem* item = list.Add();
    item->Caption = "Tool " + std::to_string(i);
    item->Application = "/usr/bin/tool" + std::to_string(i);
    item->WorkingDir = "Z:\\work\\";
    item->Parameters = "-x \"%1\"";
    item->OnExplorer = i == 2;
  }
  list.SaveToIni(ini);
  TCommandList read;
  read.LoadFromIni(ini);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read.GetCommand(1)->Caption, "Tool 2");
  EXPECT_EQ(read.GetCommand(1)->Parameters, "-x \"%1\"");
  EXPECT_EQ(read.GetCommand(2)->WorkingDir, "Z:\\work\\");
  EXPECT_TRUE(read.GetCommand(1)->OnExplorer);
  EXPECT_FALSE(read.GetCommand(0)->OnExplorer);
  EXPECT_EQ(read.GetCommand(3), nullptr);

  // The file still holds three sections here, so saving two tools over it has to remove Command_3
  // and lower Count to 2.
  read.Clear();
  read.Add()->Caption = "A";
  read.Add()->Caption = "B";
  read.SaveToIni(ini);
  EXPECT_FALSE(TIniFile(ini).SectionExists("Command_3"));
  EXPECT_EQ(TIniFile(ini).ReadInteger("CommandList", "Count", 0), 2);
  // Loading replaces what the list held: its three tools go although the file does not exist.
  list.LoadFromIni(files.Name("missing.ini"));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ToolRun, StartsTheProgramWithTheDocumentsArgumentsInItsFolder) {
  test::TempDesktop desktop;
  test::DocFiles files;
  const QString program = desktop.FakeProgram("tool dir/record");
  const std::string document = files.Write("my doc.xml", "<a/>");
  TCommandItem tool;
  // The blanks around the application are dropped, while the one inside the path belongs to the
  // folder name and must not split it.
  tool.Application = "  " + program.toStdString() + " ";
  tool.WorkingDir = "Z:\\no\\such\\folder";
  tool.Parameters = "%1 --name=%(fn)";
  const std::optional<TToolLaunch> launch = PrepareTool(tool, document);
  ASSERT_TRUE(launch);
  ASSERT_TRUE(StartTool(*launch));
  // A working folder that does not exist gives way to the program's.
  EXPECT_EQ(desktop.Recorded("tool dir"), (std::vector<std::string>{desktop.Native("tool dir").toStdString(),
                                                                    ToNativePath(document), "--name=my doc"}));

  // A bare name runs from the search path, in the editor's current folder.
  const QByteArray path = qgetenv("PATH");
  // The search path is changed only around PrepareTool and put back before StartTool and before an
  // assertion can leave the test. The later start therefore relies on the launch already holding
  // the program that was found.
  qputenv("PATH", desktop.Native("tool dir").toUtf8() + ":" + path);
  tool.Application = "record";
  tool.Parameters = "";
  const std::optional<TToolLaunch> bare = PrepareTool(tool, "");
  qputenv("PATH", path);
  ASSERT_TRUE(bare);
  // With an empty folder the process inherits the editor's. Its record then has that folder as the
  // single entry, since neither the parameters nor a document supply an argument.
  EXPECT_EQ(bare->WorkingDir, "");
  ASSERT_TRUE(StartTool(*bare));
  EXPECT_EQ(desktop.Recorded("tool dir"), std::vector<std::string>{QDir::currentPath().toStdString()});

  tool.Application = "no-such-tool-here";
  EXPECT_FALSE(PrepareTool(tool, document));
}

class ToolDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    Recorder().Calls.clear();
    Recorder().Answers.clear();
    for (const char* caption : {"One", "Two"}) {
      TCommandItem* item = list_.Add();
      item->Caption = caption;
      item->Application = "/bin/sh";
      // Set here so that the list dialog can be seen to clear it when OK writes the rows.
      item->OnExplorer = true;
    }
  }
  // The properties dialog answers with these texts and OK.
  void AnswerWith(TShellCommandsForm& form, const std::string& caption, const std::string& parameters) {
    // The function runs later, inside AddCommand or EditCommand, so it holds copies of the texts.
    // The cast to a reference throws if the form opens some other dialog.
    form.ExecDialog = [caption, parameters](QDialog& dialog) {
      auto& edit = dynamic_cast<TCommandEditForm&>(dialog);
      edit.SetCaption(caption);
      edit.SetApplication(" /bin/sh ");
      edit.SetParameters(parameters);
      // accept() runs the form's own checks and result() passes on their outcome, so a refused
      // entry does not count as OK.
      edit.accept();
      return edit.result();
    };
  }
  static std::vector<std::string> Captions(const TShellCommandsForm& form) {
    std::vector<std::string> captions;
    for (int i = 0; i < form.CommandsTreeList()->topLevelItemCount(); ++i)
      captions.push_back(form.CommandsTreeList()->topLevelItem(i)->text(0).toStdString());
    return captions;
  }

  test::TempUser user_;
  TCommandList list_;
};

TEST_F(ToolDialogs, ListDialogEditsACopyThatOkWritesBack) {
  TShellCommandsForm form(list_);
  form.Prepare();
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"One", "Two"}));
  EXPECT_FALSE(form.UpButton()->isEnabled());
  EXPECT_TRUE(form.DownButton()->isEnabled());

  // AddCommand makes the new row current and the moves keep it so: Three goes to the top, then one
  // step down between One and Two, where the edit makes it Third.
  AnswerWith(form, "Three", "%1");
  form.AddCommand();
  form.MoveCommandTo(true);
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"Three", "One", "Two"}));
  form.MoveCommand(1);
  AnswerWith(form, "Third", "-v %1");
  form.EditCommand();
  EXPECT_EQ(Captions(form), (std::vector<std::string>{"One", "Third", "Two"}));
  form.CommandsTreeList()->setCurrentItem(form.CommandsTreeList()->topLevelItem(2));
  EXPECT_FALSE(form.DownButton()->isEnabled());
  form.RemoveCommand();

  // Cancel leaves the list alone; OK writes the rows, none on the explorer.
  form.done(QDialog::Rejected);
  // The count is two both before and after OK, so the second caption is what tells the old list
  // from the new.
  EXPECT_EQ(list_.Count(), 2);
  EXPECT_EQ(list_.GetCommand(1)->Caption, "Two");
  form.done(QDialog::Accepted);
  ASSERT_EQ(list_.Count(), 2);
  EXPECT_EQ(list_.GetCommand(1)->Caption, "Third");
  EXPECT_EQ(list_.GetCommand(1)->Application, "/bin/sh");
  EXPECT_EQ(list_.GetCommand(1)->Parameters, "-v %1");
  EXPECT_FALSE(list_.GetCommand(0)->OnExplorer);
}

TEST_F(ToolDialogs, PropertiesRefuseEmptyFieldsAndAskAboutAMissingProgram) {
  TCommandEditForm form;
  struct Step {
    std::string caption, application, folder;
    const char* message;
  };
  const Step steps[] = {
      {"", "/bin/sh", "", "Command caption can not be empty."},
      {"Tool", "", "", "Application can not be empty."},
      {"Tool", "/bin/sh", "Z:\\no\\such\\folder", "Working path does not exist."},
  };
  for (const Step& step : steps) {
    Recorder().Calls.clear();
    form.SetCaption(step.caption);
    form.SetApplication(step.application);
    form.SetWorkingDir(step.folder);
    form.setResult(QDialog::Rejected);
    form.accept();
    ASSERT_EQ(Recorder().Calls.size(), 1u) << step.message;
    EXPECT_EQ(Recorder().Calls[0].caption, "Error");
    EXPECT_EQ(Recorder().Calls[0].message, step.message);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  // Paths show as the system writes them and are typed so.
  auto* folderBox = form.findChild<QLineEdit*>("WorkingDirEdit");
  auto* programBox = form.findChild<QLineEdit*>("ApplicationEdit");
  ASSERT_TRUE(folderBox && programBox);
  form.SetWorkingDir("Z:\\no\\such\\folder\\");
  EXPECT_EQ(folderBox->text(), "/no/such/folder/");
  EXPECT_EQ(form.WorkingDir(), "Z:\\no\\such\\folder\\");
  folderBox->setText("/tmp/");
  EXPECT_EQ(form.WorkingDir(), "Z:\\tmp\\");
  // Quotes around the path stay in place while the path between them is converted.
  form.SetApplication("\"Z:\\usr\\bin\\tool\"");
  EXPECT_EQ(programBox->text(), "\"/usr/bin/tool\"");
  form.SetApplication("/bin/sh");
  EXPECT_EQ(programBox->text(), "/bin/sh");
  form.SetWorkingDir("");
  form.SetApplication("no-such-tool-here");
  // Answers are used up in order: No leaves the result Rejected, Yes lets the same entry through.
  Recorder().Answers = {mrNo, mrYes};
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Recorder().Calls.back().caption, "Confirm");
  EXPECT_EQ(Recorder().Calls.back().message, "Application does not exist. Do you want to continue?");
}

TEST_F(ToolDialogs, ConfiguredToolsFillTheMenuAndRunOnTheActiveDocument) {
  test::TempDesktop desktop;
  test::DocFiles files;
  const QString program = desktop.FakeProgram("bin/record");
  GetCommandList().Clear();
  auto frame = std::make_unique<TMainXmlEditForm>();
  EXPECT_FALSE(frame->ToolItemsMenu()->isEnabled());

  // One function serves both dialogs, nested: AddCommand on the list form opens the properties
  // form, which comes back here and takes the second branch.
  frame->ExecDialog = [&](QDialog& dialog) {
    if (auto* tools = qobject_cast<TShellCommandsForm*>(&dialog)) {
      tools->AddCommand();
      tools->accept();
      return tools->result();
    }
    auto& edit = dynamic_cast<TCommandEditForm&>(dialog);
    edit.SetCaption("Record");
    edit.SetApplication(program.toStdString());
    edit.SetParameters("--file %(ffn)");
    edit.accept();
    return edit.result();
  };
  frame->Action("actToolsShellCommands")->trigger();
  ASSERT_EQ(frame->ToolItemsMenu()->actions().size(), 1);
  EXPECT_EQ(frame->ToolItemsMenu()->actions()[0]->text(), "Record");
  EXPECT_TRUE(frame->ToolItemsMenu()->isEnabled());

  const std::string document = files.Write("doc.xml", "<a/>");
  ASSERT_TRUE(frame->OpenOrActivateFile(document));
  frame->ToolItemsMenu()->actions()[0]->trigger();
  // No working folder was entered, so the tool runs in the folder of its program, unlike a bare
  // name found on the search path.
  EXPECT_EQ(desktop.Recorded("bin"),
            (std::vector<std::string>{desktop.Native("bin").toStdString(), "--file", ToNativePath(document)}));
  frame.reset();
  GetCommandList().Clear();
}

}  // namespace
}  // namespace qx
