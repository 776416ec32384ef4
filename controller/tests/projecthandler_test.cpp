// The project commands on a copy of the sample project: the two passes of
// opening, new, save, save as and close, with what the user is asked.
#include <gtest/gtest.h>

#include <QFile>

#include "controller/tests/controllerfixture.h"
#include "foundation/nativepath.h"
#include "foundation/sysexception.h"

namespace qx {
namespace {

using test::ControllerTest;
using test::Recorder;

// Lists the sites in the project's own order, Shop before Admin in the sample; the explorer adds
// its nodes the other way round.
std::vector<std::string> SiteNames(const TProject* project) {
  std::vector<std::string> names;
  for (int i = 0; i < project->Sites().Count(); ++i) names.push_back(project->Sites().GetItem(i)->GetName());
  return names;
}

// The folder is cut off because the files lie in the test's working copy, whose path is not fixed.
std::vector<std::string> SnapshotNames(const TProjectHandler& handler) {
  std::vector<std::string> names;
  for (const TPrjFileInfo& info : handler.FileSnapshots()) names.push_back(ExtractFileName(info.FileName));
  return names;
}

// Read-only takes away all four write permissions, while writable gives back the owner's alone.
// Tests that lock a file unlock it at their end, since Windows refuses to delete a read-only file.
void SetWritable(const std::string& nativeFile, bool writable) {
  QFile::Permissions p = QFile::permissions(QString::fromStdString(nativeFile));
  const QFile::Permissions w = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(nativeFile), writable ? (p | QFile::WriteOwner) : (p & ~w)));
}

TEST_F(ControllerTest, CheckingPassAsksAndLoadsButBuildsNothing) {
  // The second argument picks the checking pass: the file is read and the project built, but
  // explorer, snapshots and watcher are left alone.
  ASSERT_TRUE(handler->OpenProject(shopFile, true));
  ASSERT_NE(handler->Project(), nullptr);
  EXPECT_EQ(SiteNames(handler->Project()), (std::vector<std::string>{"Shop", "Admin"}));
  EXPECT_EQ(explorer, std::vector<std::string>{}) << "a quiet new project, no nodes";
  EXPECT_TRUE(handler->FileSnapshots().empty());
  EXPECT_FALSE(handler->DirWatcher()->IsWatching());
  EXPECT_FALSE(handler->IsProjectModified());
  // These flags hold back change notifications or mark the pass, so one left set after opening
  // would influence later commands.
  EXPECT_FALSE(handler->Opening || handler->Loading || handler->CheckingPass);
  EXPECT_EQ(Recorder().Calls.size(), 0u);
}

TEST_F(ControllerTest, FullPassBuildsExplorerSnapshotsAndWatcher) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  // The whole sequence is compared: the old nodes go and the tree is reset before the sites are
  // added, and the selection comes after the nodes exist.
  EXPECT_EQ(explorer, (std::vector<std::string>{"remove", "reset", "add Admin", "add Shop", "select Shop", "top"}));
  // The project file comes first, then the sites in project order.
  EXPECT_EQ(SnapshotNames(*handler), (std::vector<std::string>{"shop.qxpr", "Shop.qxsi", "Admin.qxsi"}));
  EXPECT_TRUE(handler->DirWatcher()->IsWatching());
  EXPECT_FALSE(handler->IsProjectModified());
  EXPECT_FALSE(handler->IsProjectReadOnly());
  EXPECT_EQ(CurrentProject(), handler->Project());
  // The project folder is kept with its closing backslash.
  EXPECT_EQ(PathOrganizer().ProjectDir(), Work("shop") + "\\");
  // The file shop.qxpr in the folder shop gives "shop-shop", folder and file name joined by a
  // hyphen. A file named "@" gives the folder name alone, as the next test shows.
  EXPECT_EQ(handler->Project()->GetProjectName(), "shop-shop");
  EXPECT_EQ(handler->GetProjectFileName(), shopFile);
  // One gauge for each of the two passes, and each one started is stopped again.
  EXPECT_EQ(host.gaugeStarts, 2);
  EXPECT_EQ(host.gaugeStops, 2);
  EXPECT_EQ(Recorder().Calls.size(), 0u);
}

TEST_F(ControllerTest, AtFileShowsItsFolderName) {
  ASSERT_TRUE(
      QFile::rename(QString::fromStdString(Native("shop/shop.qxpr")), QString::fromStdString(Native("shop/@.qxpr"))));
  // The file was renamed before the first pass, so both passes see the "@" name.
  ASSERT_TRUE(OpenTwoPasses(Work("shop/@.qxpr")));
  EXPECT_EQ(handler->Project()->GetProjectName(), "shop");
}

TEST_F(ControllerTest, EmptyNameReportsAtFile) {
  ASSERT_TRUE(handler->NewProject(true));
  // An empty name is reported as "@.qxpr", while a name that is set comes back unchanged, with the
  // upper case of its extension.
  handler->Project()->SetFileName("");
  EXPECT_EQ(handler->GetProjectFileName(), "@.qxpr");
  handler->Project()->SetFileName("Z:\\p\\x.QXPR");
  EXPECT_EQ(handler->GetProjectFileName(), "Z:\\p\\x.QXPR");
}

// --- opening: what the user sees and what stays --------------------------------------------------

TEST_F(ControllerTest, OpenMissingFileLeavesOldProject) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  // The pointer is kept to show later that the very same object is still open, not a project
  // loaded again from the same file.
  TProject* old = handler->Project();
  EXPECT_FALSE(handler->OpenProject(Work("shop/none.qxpr"), true));
  // The count is asserted, not just expected, because the lines below index into the list of
  // calls.
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Error");
  // The messages show paths in the form of the platform, although OpenProject was given the
  // program's own form.
  EXPECT_EQ(Recorder().Calls[0].message, "File \"" + Native("shop/none.qxpr") + "\" does not exist.");
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtCustom);
  EXPECT_EQ(Recorder().Calls[0].buttons, mbOKOnly);
  EXPECT_EQ(handler->Project(), old);
  EXPECT_EQ(handler->GetProjectFileName(), shopFile);
}

TEST_F(ControllerTest, OpenReadOnlyFileAnsweredNoLeavesOldProject) {
  ASSERT_TRUE(handler->NewProject(true));
  TProject* old = handler->Project();
  SetWritable(Native("shop/shop.qxpr"), false);
  // Answers are queued before the call that asks. With No, opening stops before the old project is
  // touched.
  Recorder().Answers.push_back(mrNo);
  EXPECT_FALSE(handler->OpenProject(shopFile, true));
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Confirmation");
  EXPECT_EQ(Recorder().Calls[0].message,
            "Project file \"" + Native("shop/shop.qxpr") + "\" is readonly.\rDo you want to open it as readonly?");
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(Recorder().Calls[0].buttons, mbYesNo);
  EXPECT_EQ(handler->Project(), old);
  SetWritable(Native("shop/shop.qxpr"), true);
}

TEST_F(ControllerTest, OpenReadOnlyFileAnsweredYesOpensReadOnly) {
  SetWritable(Native("shop/shop.qxpr"), false);
  Recorder().Answers.push_back(mrYes);
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  EXPECT_EQ(Recorder().Calls.size(), 1u) << "asked once, in the checking pass";
  EXPECT_TRUE(handler->IsProjectReadOnly());
  // Both the handler and the project itself carry the read-only state.
  EXPECT_TRUE(handler->Project()->IsReadOnly());
  SetWritable(Native("shop/shop.qxpr"), true);
}

TEST_F(ControllerTest, OpenUnreadableFileShowsItInCheckingPassAndRaisesInFullPass) {
  // The hook makes the file unreadable for the handler without touching the file on disk.
  handler->CanReadFile = [](const std::string&) { return false; };
  const std::string text =
      "File \"" + Native("shop/shop.qxpr") + "\" not found.\rPlease make sure that file name is correct.";
  // The same failure is reported in two ways. The checking pass shows a dialog and returns false;
  // the full pass throws, and the exception carries the text with its line breaks folded.
  EXPECT_FALSE(handler->OpenProject(shopFile, true));
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Error");
  EXPECT_EQ(Recorder().Calls[0].message, text);
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtCustom);
  try {
    handler->OpenProject(shopFile, false);
    // Reached when nothing was thrown, so a silent return counts as a failure too.
    ADD_FAILURE() << "no exception";
  } catch (const EQXSysException& e) {
    EXPECT_EQ(std::string(e.what()), FoldLineBreaks(text));
  }
  EXPECT_EQ(handler->Project(), nullptr);
}

TEST_F(ControllerTest, OpenUnparsableFileRaisesWithLoggedLinesAndLeavesNoProject) {
  QFile f(QString::fromStdString(Native("shop/shop.qxpr")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The closing tag does not match its opening one, so the file can be read but not parsed.
  f.write("<?xml version=\"1.0\"?>\r\n<project><site name=\"Shop.qxsi\"></projec>\r\n");
  f.close();
  // Noted before the attempt, since a load that fails must put the project folder back to what it
  // was.
  const std::string folderBefore = PathOrganizer().ProjectDir();
  try {
    handler->OpenProject(shopFile, true);
    ADD_FAILURE() << "no exception";
  } catch (const EQXSysException& e) {
    EXPECT_EQ(std::string(e.what()), "Error loading project: \"" + ToNativePath(shopFile) + "\".");
    // The parser's messages travel as separate lines of the exception, while what() names just the
    // project file.
    EXPECT_FALSE(e.Lines().empty());
    EXPECT_GE(e.Level(), 3);
  }
  EXPECT_EQ(handler->Project(), nullptr);
  EXPECT_EQ(CurrentProject(), nullptr);
  EXPECT_EQ(PathOrganizer().ProjectDir(), folderBefore);
  // An exception leaves OpenProject in the middle of its work, so the flags have to be reset on
  // that way out as well, and the gauge stopped.
  EXPECT_FALSE(handler->Opening || handler->Loading || handler->CheckingPass);
  EXPECT_EQ(host.gaugeStops, 1);
}

TEST_F(ControllerTest, OpenWithOldProjectSaveQuestionCancelledKeepsIt) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  TProject* old = handler->Project();
  // An unmodified project would be closed without a question, and the Cancel answer would have
  // nothing to act on.
  handler->SetProjectModified(true);
  Recorder().Answers.push_back(mrCancel);
  // The second file is a copy under another name, because opening the project's own file takes a
  // different path, as the next test shows.
  ASSERT_TRUE(
      QFile::copy(QString::fromStdString(Native("shop/shop.qxpr")), QString::fromStdString(Native("shop/other.qxpr"))));
  EXPECT_FALSE(handler->OpenProject(Work("shop/other.qxpr"), true));
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].message,
            "\"" + Native("shop/shop.qxpr") + "\" has been modified.\r\rDo you want to save the changes?");
  EXPECT_EQ(handler->Project(), old);
  // Cancel leaves the changes pending: the flag must survive, or they could be lost at the next
  // close without a question.
  EXPECT_TRUE(handler->IsProjectModified());
}

TEST_F(ControllerTest, OpenOwnFileSkipsReadOnlyQuestionAndReloadsAfterSaveQuestion) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  SetWritable(Native("shop/shop.qxpr"), false);
  handler->SetProjectModified(true);
  // One answer is enough, for the save question. A question about the read-only file would show up
  // as a second call, and its buttons would be Yes and No without Cancel.
  Recorder().Answers.push_back(mrNo);
  ASSERT_TRUE(handler->OpenProject(shopFile, false));
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Confirmation");
  EXPECT_EQ(Recorder().Calls[0].buttons, mbYesNoCancel);
  EXPECT_EQ(SiteNames(handler->Project()), (std::vector<std::string>{"Shop", "Admin"}));
  // The answer No discards the change, and the project read again from disk starts unmodified.
  EXPECT_FALSE(handler->IsProjectModified());
  EXPECT_FALSE(handler->IsProjectReadOnly()) << "the writability tests were skipped";
  SetWritable(Native("shop/shop.qxpr"), true);
}

// --- new ------------------------------------------------------------------------------------------

TEST_F(ControllerTest, NewProjectIsEmptyWithRandomParametersAndNoFolder) {
  // A full project is opened first, so that sites, folder, snapshots and watcher have something to
  // lose when the new project replaces it.
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  ASSERT_TRUE(handler->NewProject(false));
  TProject* p = handler->Project();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetSubValue("projectprops.randomParameters"), "2");
  EXPECT_EQ(p->GetTemplate(), "*");
  EXPECT_EQ(PathOrganizer().ProjectDir(), "");
  EXPECT_EQ(p->Sites().Count(), 0);
  EXPECT_EQ(CurrentProject(), p);
  EXPECT_FALSE(handler->IsProjectModified());
  EXPECT_TRUE(handler->FileSnapshots().empty());
  EXPECT_FALSE(handler->DirWatcher()->IsWatching());
  EXPECT_NE(handler->ObserverLink(), nullptr);
  // A new project has a default name, which differs from the "@.qxpr" reported for an empty one.
  EXPECT_EQ(handler->GetProjectFileName(), "Project.qxpr");
}

// --- save and close -------------------------------------------------------------------------------

TEST_F(ControllerTest, SaveToReadOnlyFileShowsErrorAndStaysModified) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  // The flag is set first, since the test also shows that a failed save does not clear it.
  handler->SetProjectModified(true);
  SetWritable(Native("shop/shop.qxpr"), false);
  // SaveProject shows the error itself and returns false, while SaveProjectAs with a read-only
  // target throws and leaves the showing to its caller.
  EXPECT_FALSE(handler->SaveProject());
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Quillon Application Studio");
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(Recorder().Calls[0].message, "File \"" + Native("shop/shop.qxpr") +
                                             "\" can not be saved. It's either read-only or you have insufficient "
                                             "access rights.");
  EXPECT_TRUE(handler->IsProjectModified());
  EXPECT_TRUE(handler->DirWatcher()->IsWatching()) << "started again";
  SetWritable(Native("shop/shop.qxpr"), true);
}

TEST_F(ControllerTest, SaveOfNeverSavedProjectGoesThroughDialog) {
  ASSERT_TRUE(handler->NewProject(false));
  // Stands for what the user picks in the dialog. The request is recorded, so the test can look at
  // what the dialog was asked to show.
  host.saveAnswer = Work("new/first.qxpr");
  ASSERT_TRUE(handler->SaveProject());
  ASSERT_EQ(host.saveRequests.size(), 1u);
  const TSaveDialogRequest& r = host.saveRequests[0];
  EXPECT_EQ(r.Title, "Save as...");
  EXPECT_EQ(r.DefaultExt, ".qxpr");
  EXPECT_EQ(r.Filter, "Quillon Projects (*.qxpr)|*.qxpr");
  // The default name of a new project is not offered as a file name.
  EXPECT_EQ(r.FileName, "");
  EXPECT_EQ(r.InitialDir, GetProjectsFolder());
  EXPECT_TRUE(r.OverwritePrompt);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Native("new/first.qxpr"))).isFile());
  // After the save the project goes by the chosen name, so it no longer counts as new.
  EXPECT_EQ(handler->GetProjectFileName(), Work("new/first.qxpr"));
}

TEST_F(ControllerTest, SaveAsToReadOnlyTargetRaisesAndLeavesProject) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  handler->SetProjectModified(true);
  ASSERT_TRUE(QFile::copy(QString::fromStdString(Native("shop/shop.qxpr")), QString::fromStdString(Native("ro.qxpr"))));
  SetWritable(Native("ro.qxpr"), false);
  // Read inside a lambda so that the file is closed again before the save is tried. Comparing the
  // bytes afterwards shows that the target was not even truncated.
  const QByteArray before = [&] {
    QFile f(QString::fromStdString(Native("ro.qxpr")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  try {
    handler->SaveProjectAs(Work("ro.qxpr"));
    ADD_FAILURE() << "no exception";
  } catch (const EqxSafeException& e) {
    EXPECT_EQ(std::string(e.what()), "File \"" + Native("ro.qxpr") +
                                         "\" can not be saved. It's either read-only or you have insufficient access "
                                         "rights.");
  }
  // The name and the modified flag may change just after a save that worked; otherwise the project
  // would point at a file that does not hold it.
  EXPECT_EQ(handler->GetProjectFileName(), shopFile);
  EXPECT_TRUE(handler->IsProjectModified());
  QFile f(QString::fromStdString(Native("ro.qxpr")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(ControllerTest, SaveAsTakesNewNameAndFolder) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  handler->SetProjectModified(true);
  host.saveAnswer = Work("copy/shop2.qxpr");
  ASSERT_TRUE(handler->SaveProjectAs(Work("copy/shop2.qxpr")));
  EXPECT_EQ(handler->GetProjectFileName(), Work("copy/shop2.qxpr"));
  // The project folder follows the file, so relative names now resolve below "copy".
  EXPECT_EQ(PathOrganizer().ProjectDir(), Work("copy") + "\\");
  EXPECT_FALSE(handler->IsProjectModified());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Native("copy/Shop.qxsi"))).isFile()) << "the sites go with it";
  // The snapshots are taken anew and name the new project file, with the sites in the same order
  // as before.
  EXPECT_EQ(SnapshotNames(*handler), (std::vector<std::string>{"shop2.qxpr", "Shop.qxsi", "Admin.qxsi"}));
}

// The answer to the save question, then what must follow from it: the result of CloseProject,
// whether the file on disk holds the change, and whether the project is still open.
struct CloseCase {
  int answer;
  bool result;
  bool saved;
  bool open;
};

class CloseModified : public ControllerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseModified, AnswersDecide) {
  const CloseCase c = GetParam();
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  // The id is a mark that can be searched for in the file: it is found there just when the project
  // was saved.
  handler->Project()->SetId("0BADCAFE");
  handler->SetProjectModified(true);
  Recorder().Answers.push_back(c.answer);
  EXPECT_EQ(handler->CloseProject(), c.result);
  ASSERT_EQ(Recorder().Calls.size(), 1u);
  EXPECT_EQ(Recorder().Calls[0].caption, "Confirmation");
  EXPECT_EQ(Recorder().Calls[0].type, TMsgDlgType::mtConfirmation);
  QFile f(QString::fromStdString(Native("shop/shop.qxpr")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().contains("0BADCAFE"), c.saved);
  EXPECT_EQ(handler->Project() != nullptr, c.open);
  // A project that stays open must stay modified, too; a closed one must also be gone as the
  // program's current project.
  if (c.open)
    EXPECT_TRUE(handler->IsProjectModified());
  else
    EXPECT_EQ(CurrentProject(), nullptr);
  // Closing locks the notifications for a while. The lock has to be released for all three
  // answers, Cancel included.
  EXPECT_FALSE(OMNotificationsLocked());
}

// Yes saves and closes, No closes without saving, and Cancel does neither and returns false.
INSTANTIATE_TEST_SUITE_P(Answers, CloseModified,
                         ::testing::Values(CloseCase{mrYes, true, true, false}, CloseCase{mrNo, true, false, false},
                                           CloseCase{mrCancel, false, false, true}));

TEST_F(ControllerTest, CloseWhileMainWindowClosesPumpsAndKeepsLock) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  handler->SetProjectModified(true);
  host.closing = true;
  Recorder().Answers.push_back(mrYes);
  ASSERT_TRUE(handler->CloseProject());
  // Messages are pumped twice, once before the notifications are locked and once while they are.
  EXPECT_EQ(host.pumps, (std::vector<std::string>{"pump 500 lock=0", "pump 500 lock=1"}));
  EXPECT_TRUE(OMNotificationsLocked());
  EXPECT_EQ(handler->Project(), nullptr);
  // In this case CloseProject leaves the lock in place. It belongs to the whole program, so the
  // test releases it, or the tests after this one would run without notifications.
  UnlockOMNotifications();
}

TEST_F(ControllerTest, ReleaseEmptiesEverything) {
  ASSERT_TRUE(OpenTwoPasses(shopFile));
  ASSERT_TRUE(handler->ReleaseProject());
  EXPECT_EQ(handler->Project(), nullptr);
  EXPECT_EQ(CurrentProject(), nullptr);
  EXPECT_EQ(PathOrganizer().ProjectDir(), "");
  EXPECT_TRUE(handler->FileSnapshots().empty());
  EXPECT_EQ(handler->ObserverLink(), nullptr);
  EXPECT_FALSE(handler->DirWatcher()->IsWatching());
  EXPECT_FALSE(OMNotificationsLocked());
  EXPECT_FALSE(handler->Closing);
  // A lower bound, since the test does not fix how often the lists are emptied on the way.
  EXPECT_GE(host.templateClears, 1);
  EXPECT_GE(host.editorClears, 1);
  EXPECT_EQ(explorer.back(), "remove");
}

TEST_F(ControllerTest, BuildModeAsksNothingAndIsReadOnly) {
  // The handler is made anew after the mode is switched: the one made in build mode has no
  // directory watcher.
  handler.reset();
  SetBuildMode(true);
  MakeHandler();
  EXPECT_EQ(handler->DirWatcher(), nullptr);
  // Outside build mode this file would bring up the read-only question. Here it is opened
  // read-only without one.
  SetWritable(Native("shop/shop.qxpr"), false);
  ASSERT_TRUE(handler->OpenProject(shopFile, false));
  EXPECT_EQ(Recorder().Calls.size(), 0u);
  EXPECT_EQ(explorer, std::vector<std::string>{"reset"}) << "no site nodes";
  EXPECT_TRUE(handler->IsProjectReadOnly());
  EXPECT_TRUE(handler->FileSnapshots().empty());
  // Build mode ignores the modified flag, and so CloseProject has nothing to ask about.
  handler->SetProjectModified(true);
  EXPECT_FALSE(handler->IsProjectModified());
  EXPECT_TRUE(handler->CloseProject());
  EXPECT_EQ(Recorder().Calls.size(), 0u);
  EXPECT_EQ(host.templateClears, 0);
  SetWritable(Native("shop/shop.qxpr"), true);
}

TEST_F(ControllerTest, NotifyChangedIsSuspendedWhileBusy) {
  int changes = 0;
  handler->OnChange = [&](TProjectHandler* sender) {
    EXPECT_EQ(sender, handler.get());
    ++changes;
  };
  handler->NotifyChanged();
  EXPECT_EQ(changes, 1);
  // Pointers to members let one loop go through the flags. Each is set alone and cleared again, so
  // every one of them must suspend the notification by itself.
  bool TProjectHandler::*flags[] = {&TProjectHandler::BulkUpdate, &TProjectHandler::Undoing, &TProjectHandler::Redoing,
                                    &TProjectHandler::Opening,    &TProjectHandler::Binding, &TProjectHandler::Loading,
                                    &TProjectHandler::Closing};
  for (auto flag : flags) {
    // A unique_ptr has no ->* operator, hence the get().
    handler.get()->*flag = true;
    EXPECT_TRUE(handler->IsNotifySuspended());
    handler->NotifyChanged();
    handler.get()->*flag = false;
  }
  // Still the one call from before the loop. Suspended notifications are dropped, not delivered
  // once the flag is cleared.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(handler->ListIndentStep, 40);
  EXPECT_EQ(handler->ListLevelCount, 16);
  // The handler can also be reached through the program-wide function.
  EXPECT_EQ(ProjectHandler(), handler.get());
}

}  // namespace
}  // namespace qx
