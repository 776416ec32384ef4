/*
 * Exercises publishing below its dialogs: the size, sort and name helpers are called directly, and
 * the rest goes through TPublish runs. A typical run test sets a target, writes dependency lists
 * with WriteLists, prepares the run, attaches a RecordingPublishView and calls RefreshList to
 * build the node tree. It then changes nodes or lets RunToEnd carry out the work. Results are read
 * from the nodes, from what the view recorded, from the target folder and from the lists on disk.
 * The message recorder and the variable pool outlive a single run, so tests clear or reset them
 * around their use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "deploy/buildlist.h"
#include "deploy/publish/publishlist.h"
#include "deploy/publish/publishrun.h"
#include "deploy/publish/publishsettings.h"
#include "deploy/publish/publishworker.h"
#include "deploy/tests/publishfixture.h"
#include "foundation/secretstore.h"
#include "foundation/sysutils.h"
#include "foundation/testing/testutil.h"
#include "model/varpool.h"

namespace qx {
namespace {

using test::PublishTest;
using test::RecordingPublishView;
using test::TListRow;

// --- sizes and row order ----------------------------------------------------------------------

struct SizeCase {
  std::int64_t bytes;
  const char* text;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.bytes << " -> " << c.text;
}

class PublishSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PublishSizeTest, FormatsInTheLargestUnitBelow1024) {
  EXPECT_EQ(FormatPublishSize(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PublishSizeTest,
                         ::testing::Values(SizeCase{0, "0.00 KB"}, SizeCase{512, "0.50 KB"},
                                           SizeCase{1310720, "1.25 MB"}, SizeCase{1048576, "1.00 MB"},
                                           SizeCase{1048575, "1.00 MB"}, SizeCase{1073741824, "1.00 GB"},
                                           SizeCase{5LL * 1073741824 * 1024, "5120.00 GB"}));

TEST(PublishSizes, ParseReversesTheFormatAndPercentOfAnEmptyWholeIsFull) {
  // The parsed number counts KB: 1.25 MB gives 1.25 * 1024 = 1280, and 2 GB give 2 * 1024 * 1024.
  EXPECT_DOUBLE_EQ(ParsePublishSize("1.25 MB"), 1280);
  EXPECT_DOUBLE_EQ(ParsePublishSize("0.50 KB"), 0.5);
  EXPECT_DOUBLE_EQ(ParsePublishSize("2.00 GB"), 2.0 * 1024 * 1024);
  // Text without a number and empty text both give 0 rather than an error.
  EXPECT_DOUBLE_EQ(ParsePublishSize("lots"), 0);
  EXPECT_DOUBLE_EQ(ParsePublishSize(""), 0);
  // The byte variant is finer by one factor of 1024: 1280 KB * 1024 = 1310720.
  EXPECT_EQ(ParsePublishSizeBytes("1.25 MB"), 1310720);
  // An empty whole counts as done, so there is no division by zero. Other results are rounded to
  // the nearest percent: 2 of 3 is 66.67 and gives 67.
  EXPECT_EQ(PercentOf(0, 0), 100);
  EXPECT_EQ(PercentOf(1, 3), 33);
  EXPECT_EQ(PercentOf(2, 3), 67);
}

TEST(PublishRows, FoldersAndLargerFilesComeInTheListOrder) {
  TPublishNode root;
  auto add = [&](const char* name, const char* size, bool folder) {
    TPublishNode* n = root.AddChild();
    n->FileName = name;
    n->Size = size;
    // Having a child is what makes this node a folder; no other flag is set on it.
    if (folder) n->AddChild()->FileName = "x";
    return n;
  };
  add("b.txt", "1.00 KB", false);
  add("dir", "", true);
  add("a.txt", "2.00 MB", false);
  add("c.txt", "3.00 KB", false);
  // For sizes the true flag means largest first: 2 MB, 3 KB, 1 KB, then the folder, whose size
  // text is empty. The units have to be taken into account, since by its bare number "3.00 KB"
  // would come before "2.00 MB".
  SortPublishTree(root, pcSize, true);
  std::vector<std::string> order;
  for (auto& c : root.Children) order.push_back(c->FileName);
  EXPECT_EQ(order, (std::vector<std::string>{"a.txt", "c.txt", "b.txt", "dir"}));
  // With the same flag names run upwards from a to c, and the folder comes before the files
  // although "dir" sorts after "c.txt".
  SortPublishTree(root, pcName, true);
  order.clear();
  for (auto& c : root.Children) order.push_back(c->FileName);
  EXPECT_EQ(order, (std::vector<std::string>{"dir", "a.txt", "b.txt", "c.txt"}));
}

// --- settings ---------------------------------------------------------------------------------

struct WarNameCase {
  const char* name;
  bool valid;
  const char* after;
};
void PrintTo(const WarNameCase& c, std::ostream* os) {
  *os << c.name;
}

class WarNameTest : public ::testing::TestWithParam<WarNameCase> {};

TEST_P(WarNameTest, NeedsADriveAndTheWarExtension) {
  // CheckWarFileName can change its argument, so it gets a copy that the test can compare
  // afterwards.
  std::string name = GetParam().name;
  EXPECT_EQ(CheckWarFileName(name) == TWarNameCheck::Valid, GetParam().valid);
  // What an invalid name looks like after the check is left open; the empty text in those rows is
  // not an expectation.
  if (GetParam().valid) {
    EXPECT_EQ(name, GetParam().after);
  }
}

// A name without an extension is completed with .war, while a different one is refused, not
// replaced. The extension is compared with its case, so .WAR fails. A drive alone, a wildcard, or
// a second colon after the drive is refused too.
INSTANTIATE_TEST_SUITE_P(Names, WarNameTest,
                         ::testing::Values(WarNameCase{"Z:\\out\\shop", true, "Z:\\out\\shop.war"},
                                           WarNameCase{"Z:\\out\\shop.war", true, "Z:\\out\\shop.war"},
                                           WarNameCase{"Z:\\out\\shop.WAR", false, ""},
                                           WarNameCase{"Z:\\out\\shop.zip", false, ""},
                                           WarNameCase{"out\\shop.war", false, ""}, WarNameCase{"", false, ""},
                                           WarNameCase{"Z:", false, ""}, WarNameCase{"Z:\\out\\sh?p.war", false, ""},
                                           WarNameCase{"Z:\\out\\a:b.war", false, ""}));

TEST(PublishSettings, AsciiModeGoesByWholeExtensionsOfTheList) {
  const std::string list = DefaultAsciiExtensions();
  // Extensions match without regard to case. A file without an extension, such as Makefile, is
  // sent as binary.
  EXPECT_TRUE(UseAsciiTransfer("Z:\\a\\README.TXT", list));
  EXPECT_TRUE(UseAsciiTransfer("Z:\\a\\b.js", list));
  EXPECT_FALSE(UseAsciiTransfer("Z:\\a\\Makefile", list));
  EXPECT_FALSE(UseAsciiTransfer("Z:\\a\\b.png", list));
  // "xt" is part of "txt;" but no extension of the list.
  EXPECT_FALSE(UseAsciiTransfer("Z:\\a\\b.xt", list));
  // A list of one extension works without a closing semicolon.
  EXPECT_TRUE(UseAsciiTransfer("Z:\\a\\b.CSV", "csv"));
}

class PublishSecretTest : public PublishTest {};

TEST_F(PublishSecretTest, PasswordsLiveInTheSecretStoreAndNeverInTheConfiguration) {
  // The store in memory keeps the test's passwords out of any lasting store.
  SetSecretStore(std::make_unique<TMemorySecretStore>());
  // What an older project file carries: the scrambled marker and password.
  config->SetSubValue("ftp-password", ScramblePassword(ScrambleMarker() + "s3cret"));
  // Nothing has been stored yet, so the value comes from the configuration: it is unscrambled and
  // the marker in front is stripped, leaving s3cret.
  EXPECT_EQ(ReadConfigSecret(*config, "ftp-password"), "s3cret");
  ASSERT_TRUE(StoreConfigSecret(*config, "ftp-password", "n3w"));
  // Storing the new password also has to remove the old entry, or the scrambled copy would stay
  // behind in the project.
  EXPECT_EQ(config->SubProperties().Find("ftp-password"), nullptr);
  EXPECT_EQ(ReadConfigSecret(*config, "ftp-password"), "n3w");
  EXPECT_EQ(*SecretStore().Get(ConfigSecretKey(*config, "ftp-password")), "n3w");

  TDepConfig* clone = project->DepConfigs().AddNew("Cfg2");
  // A copied configuration needs its secrets copied separately, because they are not among its
  // sub-properties.
  CopyConfigSecrets(*config, *clone);
  EXPECT_EQ(ReadConfigSecret(*clone, "ftp-password"), "n3w");
  StoreConfigSecret(*config, "ftp-password", "");
  EXPECT_EQ(ReadConfigSecret(*config, "ftp-password"), "");
  RemoveConfigSecrets(*clone);
  EXPECT_EQ(ReadConfigSecret(*clone, "ftp-password"), "");
}

// --- the list ---------------------------------------------------------------------------------

TEST_F(PublishTest, TheListShowsEachEntryInItsState) {
  SetLocalTarget(user.Studio("target"));
  // The flags after the name are, as the states below show, changed, published and obsolete, with
  // excluded as the fifth. The last value is the source text, and nullptr leaves the source file
  // out. A row with just a name is changed and not yet published.
  WriteLists({
      {"changed.htm"},
      {"same.htm", false, true},
      {"gone.htm", false, true, true, false, false, nullptr},
      {"gone-unpublished.htm", false, false, true, false, false, nullptr},
      {"missing.htm", true, false, false, false, false, nullptr},
      {"excluded.htm", true, false, false, false, true},
      {"WEB-INF\\lib\\x.jar"},
  });
  TPublish run(config);
  ASSERT_TRUE(run.LockDependencyFiles());
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  struct Expect {
    const char* name;
    int state;
    const char* status;
  };
  // Deletion needs both flags: gone.htm is obsolete and published, so it will be deleted, while
  // gone-unpublished.htm was never put on the target and merely stays unticked. A missing source
  // matters for a changed file, which becomes psNoSource.
  for (const Expect& e :
       {Expect{"changed.htm", psChecked, "Selected"}, Expect{"same.htm", psUnchecked, ""},
        Expect{"gone.htm", psDelete, "Will Be Deleted"}, Expect{"gone-unpublished.htm", psUnchecked, ""},
        Expect{"missing.htm", psNoSource, "Source Not Found"}, Expect{"excluded.htm", psUnchecked, ""},
        Expect{"WEB-INF\\lib\\x.jar", psChecked, "Selected"}}) {
    TPublishNode* n = Node(run, e.name);
    ASSERT_NE(n, nullptr) << e.name;
    EXPECT_EQ(n->State, e.state) << e.name;
    EXPECT_EQ(n->Status, e.status) << e.name;
  }
  EXPECT_EQ(Node(run, "WEB-INF\\lib\\x.jar")->Type, "Quillon AF Related File");
  EXPECT_EQ(Node(run, "changed.htm")->Type, "Project File");
  EXPECT_EQ(Node(run, "changed.htm")->FileType, "htm");
  // Folders of a selected file are selected too.
  EXPECT_EQ(Node(run, "WEB-INF\\lib\\x.jar")->Parent->Status, "Selected");
  EXPECT_EQ(Node(run, "WEB-INF\\lib\\x.jar")->Parent->Parent->FileName, "WEB-INF");
  // Rows without a source still count as files but add no bytes. Four sources of 4 bytes ("data")
  // make 16 bytes, or 0.0156 KB, shown as 0.02. The two selected ones make 8 bytes, or 0.0078 KB,
  // shown as 0.01.
  EXPECT_EQ(view.totals, "Total (7 file/0.02 KB)  Selected (2/0.01 KB)");
  EXPECT_FALSE(view.typeColumn);

  // Without the framework, nothing under WEB-INF is listed.
  run.SetIncludeFramework(false);
  // Changing the option does not rebuild the tree by itself in this test; the refresh does, and
  // the nodes are looked up again afterwards.
  run.RefreshList();
  EXPECT_EQ(Node(run, "WEB-INF\\lib\\x.jar"), nullptr);
  EXPECT_NE(Node(run, "changed.htm"), nullptr);
}

TEST_F(PublishTest, AnEmptyFtpFolderIsShownAsTheServerRootAndBadSettingsStopTheRun) {
  WriteLists({{"a.htm"}});
  // The type is written in capitals here and in lower case elsewhere, so it has to be read without
  // regard to case.
  config->SetSubValue("publish-type", "FTP");
  {
    TPublish run(config);
    ASSERT_TRUE(run.Prepare());
    run.RefreshList();
    EXPECT_EQ(run.Root()->FileName, "/");
    EXPECT_EQ(run.Steps().front(), "Connect");
  }
  // Cleared so that the message checked below can only come from the bad run.
  test::Recorder().Calls.clear();
  config->SetSubValue("publish-type", "floppy");
  TPublish bad(config);
  EXPECT_FALSE(bad.Prepare());
  // An assertion rather than an expectation, because back() on an empty vector is undefined.
  ASSERT_FALSE(test::Recorder().Calls.empty());
  EXPECT_EQ(test::Recorder().Calls.back().message, "Publishing settings are invalid");
  // A local publish without a target folder has nowhere safe to go.
  config->SetSubValue("publish-type", "local");
  TPublish noTarget(config);
  EXPECT_FALSE(noTarget.Prepare());
}

TEST_F(PublishTest, ASecondRunCannotLockTheDependencyFiles) {
  SetLocalTarget(user.Studio("target"));
  WriteLists({{"a.htm"}});
  TPublish first(config);
  // The lock belongs to the run object and lasts while first is alive, so even a second run in the
  // same process is turned away.
  ASSERT_TRUE(first.LockDependencyFiles());
  test::Recorder().Calls.clear();
  TPublish second(config);
  EXPECT_FALSE(second.LockDependencyFiles());
  ASSERT_FALSE(test::Recorder().Calls.empty());
  EXPECT_EQ(test::Recorder().Calls.back().message,
            "Dependency file in use. Probably another user is currently building or publishing the project");
}

TEST_F(PublishTest, ChecksSurviveALayoutChangeAndTheTotalsFollowThem) {
  SetLocalTarget(user.Studio("target"));
  WriteLists({{"a.htm"}, {"dir\\b.htm"}, {"b.htm"}, {"dir\\sub\\c.htm"}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  // Uncheck the folder: every file below it goes, each once from the totals.
  TPublishNode* dir = Node(run, "dir\\b.htm")->Parent;
  ASSERT_EQ(dir->FileName, "dir");
  // Four files start out selected. Unticking dir takes off dir\b.htm and dir\sub\c.htm, which
  // leaves 2. Counting c.htm once for sub and again for dir would give a lower number.
  EXPECT_TRUE(TogglePublishNode(*dir, true, run.TotalsHooks()));
  EXPECT_EQ(run.SelectedCount(), 2);
  EXPECT_EQ(Node(run, "dir\\sub\\c.htm")->State, psUnchecked);
  // A top-level file named like one in a folder keeps its own state.
  UncheckPublishNode(*Node(run, "b.htm"), run.TotalsHooks());
  EXPECT_EQ(run.SelectedCount(), 1);

  // In the flat layout a node's FileName holds the whole relative path, so the checks have to be
  // carried over by entry and not by the displayed name.
  run.SetTreeLayout(false);
  run.RefreshListCached();
  EXPECT_TRUE(view.typeColumn);
  EXPECT_EQ(Node(run, "dir\\b.htm")->FileName, "dir\\b.htm");
  EXPECT_EQ(Node(run, "dir\\b.htm")->State, psUnchecked);
  EXPECT_EQ(Node(run, "b.htm")->State, psUnchecked);
  EXPECT_EQ(Node(run, "a.htm")->State, psChecked);
  EXPECT_EQ(run.SelectedCount(), 1);

  // Back to the tree, this time by a full refresh instead of the cached one; the unticked files
  // must not return to their default of being selected.
  run.SetTreeLayout(true);
  run.RefreshList();
  EXPECT_EQ(Node(run, "dir\\sub\\c.htm")->State, psUnchecked);
  EXPECT_EQ(Node(run, "b.htm")->State, psUnchecked);
  EXPECT_EQ(Node(run, "a.htm")->State, psChecked);
  EXPECT_EQ(run.SelectedCount(), 1);
}

TEST_F(PublishTest, MarkingAndClickingFollowTheRulesOfTheList) {
  SetLocalTarget(user.Studio("target"));
  WriteLists({{"a.htm"}, {"WEB-INF\\qxexec.conf"}, {"old.htm", false, true}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  run.RefreshList();
  auto hooks = run.TotalsHooks();
  // The toggle returns false when it refuses a node, here the framework's configuration file and
  // the root.
  EXPECT_FALSE(TogglePublishNode(*Node(run, "WEB-INF\\qxexec.conf"), true, hooks));
  EXPECT_FALSE(TogglePublishNode(*run.Root(), true, hooks));

  TPublishNode* old = Node(run, "old.htm");
  MarkPublishNodeForDeletion(*old, hooks);
  EXPECT_EQ(old->State, psDelete);
  // Marking also writes to the list entry, so the choice lives on outside the node.
  EXPECT_TRUE(old->Entry->Obsolete);
  EXPECT_FALSE(TogglePublishNode(*old, true, hooks));
  UnmarkPublishNodeDeletion(*old);
  EXPECT_EQ(old->State, psUnchecked);
  EXPECT_FALSE(old->Entry->Obsolete);
  // Taking the mark back does not tick the file: the entry becomes excluded, which matches the
  // unticked node.
  EXPECT_TRUE(old->Entry->Excluded);

  // The file marked here is ticked, so it must leave the selected total as well.
  const int before = run.SelectedCount();
  MarkPublishNodeForDeletion(*Node(run, "a.htm"), hooks);
  EXPECT_EQ(run.SelectedCount(), before - 1);
}

// --- local publishing -------------------------------------------------------------------------

TEST_F(PublishTest, ALocalPublishCopiesExactlyTheListAndDeletesOnlyWhatItMarks) {
  // The closing backslash lets file names be appended directly below.
  const std::string target = user.Studio("target") + "\\";
  SetLocalTarget(target);
  Write(target + "gone.htm", "old");
  Write(target + "keep-unlisted.htm", "theirs");
  Write(target + "same.htm", "published before");
  Write(target + "readonly.htm", "old");
  // A write-protected file already on the target must still be replaced.
  QFile::setPermissions(Q(target + "readonly.htm"), QFile::ReadOwner);
  // unchecked.htm is ticked by default and gets unticked after the refresh. The PNG bytes contain
  // a carriage return and line feed, so a copy that translated line ends would change them.
  WriteLists({
      {"index.htm", true, false, false, false, false, "<html/>"},
      {"img\\logo.png", true, false, false, false, false, "\x89PNG\r\n"},
      {"same.htm", false, true},
      {"unchecked.htm"},
      {"readonly.htm", true, true, false, false, false, "new"},
      {"gone.htm", false, true, true, false, false, nullptr},
      {"deleted-unpublished.htm", false, false, true, false, false, nullptr},
  });
  TPublish run(config);
  ASSERT_TRUE(run.LockDependencyFiles());
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  UncheckPublishNode(*Node(run, "unchecked.htm"), run.TotalsHooks());
  // Reset here so that the check after the run shows whether publishing itself marked the project
  // as modified.
  project->SetModified(false);
  ASSERT_TRUE(RunToEnd(run, view));

  // The work is done by a worker, but calls to the view must not arrive on its thread.
  EXPECT_EQ(view.offThreadCalls, 0);
  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty vector.
  EXPECT_TRUE(view.errors.empty()) << view.errors.front();
  EXPECT_EQ(Read(target + "index.htm"), "<html/>");
  EXPECT_EQ(Read(target + "img\\logo.png"), "\x89PNG\r\n");
  EXPECT_EQ(Read(target + "readonly.htm"), "new");
  EXPECT_FALSE(Exists(target + "unchecked.htm"));
  EXPECT_FALSE(Exists(target + "gone.htm"));
  EXPECT_EQ(Read(target + "same.htm"), "published before");
  // This file is in the target but in no list, so the run must leave it alone.
  EXPECT_EQ(Read(target + "keep-unlisted.htm"), "theirs");
  // Deleting comes before copying. The step index is zero-based, so the 2 expected next is
  // "Finish".
  EXPECT_EQ(view.steps, (std::vector<std::string>{"Remove Unused Files", "Copy Files", "Finish"}));
  EXPECT_EQ(view.selectedSteps.back(), 2);
  EXPECT_EQ(view.lastProgress.TotalPercent, 100);
  EXPECT_EQ(view.closeCaption, "Close");
  EXPECT_EQ(config->GetSubValue("publish-qxexec"), "true");
  EXPECT_FALSE(project->GetModified());

  // The lists on disk now say what the target holds.
  TBuildList saved(blkProject, webApp);
  EXPECT_TRUE(saved.Find("index.htm")->Published);
  EXPECT_FALSE(saved.Find("index.htm")->Changed);
  EXPECT_FALSE(saved.Find("unchecked.htm")->Published);
  // The unticked choice is saved with the entry and so reaches a later run.
  EXPECT_TRUE(saved.Find("unchecked.htm")->Excluded);
  EXPECT_FALSE(saved.Find("gone.htm")->Published);
  EXPECT_EQ(Node(run, "index.htm")->Status, "Completed");
  EXPECT_EQ(Node(run, "gone.htm")->Status, "Deleted");
}

TEST_F(PublishTest, APackageRunChecksEveryEntryAndPutsItUnderTheTomcatApplication) {
  const std::string target = user.Studio("pkg") + "\\";
  config->SetSubValue("publish-type", "package");
  config->SetSubValue("CD-print-dir", target);
  WriteLists({{"index.htm", false, true}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  run.SetIncludeFramework(false);
  run.RefreshList();
  TPublishNode* n = Node(run, "index.htm");
  ASSERT_NE(n, nullptr);
  // The row is unchanged and already published, which leaves a file unticked in a local publish. A
  // package is meant to be complete, so here it is ticked.
  EXPECT_EQ(n->State, psChecked);
  const std::string expected =
      target + PathOrganizer().GetTomcatDirName() + "\\webapps\\" + config->GetApplicationName() + "\\index.htm";
  EXPECT_EQ(run.GetPublishTargetPath(n->Entry), expected);
}

TEST_F(PublishTest, NamesThatLeadOutOfTheTargetAreRefused) {
  // The target sits two levels deep, so that one step up would land in deep, still inside the
  // test's own folder.
  const std::string target = user.Studio("deep\\target") + "\\";
  SetLocalTarget(target);
  WriteLists({{"..\\escaped.htm"}});
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  // RunToEnd succeeds even though the file is refused: an error on one entry is reported to the
  // view and the run goes on to its end.
  ASSERT_TRUE(RunToEnd(run, view));
  EXPECT_FALSE(Exists(user.Studio("deep\\escaped.htm")));
  ASSERT_FALSE(view.errors.empty());
  EXPECT_NE(view.errors.front().find("cannot be created"), std::string::npos) << view.errors.front();
}

TEST_F(PublishTest, AbortingDuringACopyLeavesNoPartialFile) {
  const std::string target = user.Studio("target") + "\\";
  SetLocalTarget(target);
  // 8192 * 40 = 327680 bytes, large enough for progress reports in the middle of the file. The
  // string outlives the WriteLists call that takes its c_str().
  const std::string big(8192 * 40, 'x');
  WriteLists({{"big.bin", true, false, false, false, false, big.c_str()}});
  Write(target + "big.bin", "previous");
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  view.onProgress = [&](const TPublishProgress& p) {
    // The abort needs a report strictly between 0 and 50 percent, so it falls while part of the
    // file has been copied.
    if (p.FilePercent > 0 && p.FilePercent < 50) run.Abort();
  };
  ASSERT_TRUE(RunToEnd(run, view));
  EXPECT_EQ(Read(target + "big.bin"), "previous");
  EXPECT_NE(std::find(view.errors.begin(), view.errors.end(), "File Copy Error : \"big.bin\" Error : Aborted by user"),
            view.errors.end());
  QDir dir(Q(target));
  // One file means big.bin alone: whatever the copy wrote on the way has to be gone too.
  EXPECT_EQ(dir.entryList(QDir::Files).size(), 1);
}

TEST_F(PublishTest, TheReloadMarkerIsCopiedWhenTheBuildAskedForIt) {
  const std::string target = user.Studio("target") + "\\";
  SetLocalTarget(target);
  // The listed file is unticked, so the marker has to be copied even when no file of the list is.
  WriteLists({{"same.htm", false, true}});
  VarPool().SetVariable("s:touch-for-reload-mode", "true", '0');
  TPublish run(config);
  ASSERT_TRUE(run.Prepare());
  RecordingPublishView view;
  run.SetView(&view);
  run.RefreshList();
  ASSERT_TRUE(RunToEnd(run, view));
  // The pool is shared, so the variable is emptied again before other tests run.
  VarPool().SetVariable("s:touch-for-reload-mode", "", '0');
  EXPECT_EQ(Read(target + "WEB-INF\\QX-INF\\touch-me-for-reload.txt"), "*\r\n");
}

}  // namespace
}  // namespace qx
