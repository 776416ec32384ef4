/*
 * Runs real searches over small folder trees on disk and checks what the finder reports, in which
 * order and on which thread. A test builds a Tree, points a Probe at its root, sets types, masks
 * or exclusions, and calls Run, which starts the search and turns the Qt event loop until a finish
 * has been counted. The loop has to turn because a worker walks the folders while the
 * notifications arrive on the GUI thread. Later tests replace a Probe handler to stop, restart,
 * change or destroy the finder from inside a notification; a replaced handler writes to the log
 * only if it does so itself.
 */
#include "uikit/filefinder.h"
#include <ostream>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/nativepath.h"

namespace qx {
namespace {

// A folder tree in a temporary folder, addressed in studio notation.
struct Tree {
  // Declared before root, whose initialiser reads its path. The folder and its contents are
  // deleted with the Tree, so the Tree has to outlive the search.
  QTemporaryDir dir;
  // The trailing backslash lets expected paths be built by plain appending, as in root + "a.txt".
  std::string root = FromNativePath(dir.path().toStdString()) + "\\";

  // Writes one byte to a file below the root. A failed ASSERT_TRUE returns from this helper only;
  // the calling test is marked failed but runs on.
  void File(const QString& rel, bool readOnly = false) const {
    const QString path = dir.path() + "/" + rel;
    // QFile creates a file but not its folders, so "sub/b.txt" needs "sub" made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (readOnly) f.setPermissions(QFile::ReadOwner | QFile::ReadGroup);
  }
  void Folder(const QString& rel) const { QDir(dir.path()).mkpath(rel); }
};

// A finder that records what reaches the GUI thread.
struct Probe {
  // The handlers capture this, so a Probe must stay at the address where it was built.
  TEFileFinder finder;
  std::vector<std::string> log;  // "+folder", "file", "-folder", "finished"
  bool offThread = false;        // some notification came on another thread
  int finished = 0;

  explicit Probe(const std::string& path) {
    finder.SetPath(path);
    const auto onGui = [this] {
      if (QThread::currentThread() != QCoreApplication::instance()->thread()) offThread = true;
    };
    // The bool is left untouched, which lets the walk go into the folder; setting it to false
    // refuses the folder.
    finder.OnFolderEntering = [this, onGui](TEFileFinder*, const std::string& folder, bool&) {
      onGui();
      log.push_back("+" + folder);
    };
    finder.OnFolderLeft = [this, onGui](TEFileFinder*, const std::string& folder) {
      onGui();
      log.push_back("-" + folder);
    };
    finder.OnFileFound = [this, onGui](TEFileFinder*, const std::string& file, bool, bool, bool, bool, bool, bool, bool,
                                       std::int32_t, TDateTime) {
      onGui();
      log.push_back(file);
    };
    finder.OnSearchFinished = [this](TEFileFinder*) {
      ++finished;
      log.push_back("finished");
    };
  }
  // Runs one search to its end.
  bool Run() {
    // Read before Start, because a search without a folder finishes inside Start. A count taken
    // afterwards would already include that finish, and the wait would run into its timeout.
    const int before = finished;
    finder.Start();
    return QTest::qWaitFor([&] { return finished > before; }, 10000);
  }
  // The reported entries without the folder notifications, sorted.
  std::vector<std::string> Found() const {
    std::vector<std::string> files;
    for (const std::string& s : log)
      if (s[0] != '+' && s[0] != '-' && s != "finished") files.push_back(s);
    // Sorting frees the expectations from the order in which entries were reported.
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST(FileFinder, WalksFolderByFolderOnTheGuiThread) {
  Tree t;
  t.File("a.txt");
  t.File("sub/b.txt");
  t.File("sub/c.doc");
  Probe p(t.root);
  p.finder.SetRecursive(true);
  p.finder.SetTypes({eftArchive, eftNormal});
  p.finder.SetMasks("*.txt");
  p.finder.KeepResults = true;
  ASSERT_TRUE(p.Run());
  const std::string sub = t.root + "sub\\";
  // A folder's own files come before its subfolders, and a subfolder is left before its parent.
  // c.doc is missing because it fails the mask.
  EXPECT_EQ(p.log, (std::vector<std::string>{"+" + t.root, t.root + "a.txt", "+" + sub, sub + "b.txt", "-" + sub,
                                             "-" + t.root, "finished"}));
  EXPECT_FALSE(p.offThread);
  EXPECT_FALSE(p.finder.Busy());
  EXPECT_EQ(p.finder.Results, (std::vector<std::string>{t.root + "a.txt", sub + "b.txt"}));
}

TEST(FileFinder, EachMaskIsAWalkOfItsOwnInSortedOrder) {
  Tree t;
  t.File("a.txt");
  t.File("b.BAK");
  Probe p(t.root);
  p.finder.SetTypes({eftArchive, eftNormal});
  // The list is split at semicolons, blanks are trimmed, empty parts are dropped and the rest is
  // sorted. That leaves *.bak and then *.txt, so b.BAK comes in the first walk, which also shows
  // that case does not matter.
  p.finder.SetMasks(" *.txt ; ; *.bak ");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.log, (std::vector<std::string>{"+" + t.root, t.root + "b.BAK", "-" + t.root, "+" + t.root,
                                             t.root + "a.txt", "-" + t.root, "finished"}));
  // The log grows over all runs of a Probe, so the second search needs an empty one.
  p.log.clear();
  p.finder.SetMasks(" ; ;");  // only separators: every file
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.Found(), (std::vector<std::string>{t.root + "a.txt", t.root + "b.BAK"}));
}

struct TypesCase {
  const char* name;
  TEFileType types;
  // Must be listed in sorted order, since it is compared with the sorted result of Found.
  std::vector<std::string> found;  // names below the root
};

// Test names stay readable in the test list.
void PrintTo(const TypesCase& c, std::ostream* os) {
  *os << c.name;
}

class FileFinderTypesTest : public testing::TestWithParam<TypesCase> {};

TEST_P(FileFinderTypesTest, ReportsByAttribute) {
  Tree t;
  t.File("plain.txt");
  t.File("locked.txt", true);
  t.File(".hidden");
  t.Folder("sub");
  Probe p(t.root);
  p.finder.SetTypes(GetParam().types);
  ASSERT_TRUE(p.Run());
  std::vector<std::string> expected;
  for (const std::string& n : GetParam().found) expected.push_back(t.root + n);
  EXPECT_EQ(p.Found(), expected);
}

// plain.txt needs eftArchive: eftNormal alone finds nothing, while eftHidden with eftArchive finds
// it. locked.txt also needs eftReadOnly, so "History" leaves it out. A folder is reported as its
// path followed by "\.".
INSTANTIATE_TEST_SUITE_P(Cases, FileFinderTypesTest,
                         testing::Values(TypesCase{"NormalAloneFindsNothing", {eftNormal}, {}},
                                         TypesCase{"History", {eftArchive, eftNormal}, {"plain.txt"}},
                                         TypesCase{"RestoreDialogs",
                                                   {eftReadOnly, eftSystem, eftDirectory, eftArchive, eftNormal},
                                                   {"locked.txt", "plain.txt", "sub\\."}},
                                         TypesCase{"Hidden", {eftHidden, eftArchive}, {".hidden", "plain.txt"}}),
                         [](const testing::TestParamInfo<TypesCase>& info) { return info.param.name; });

TEST(FileFinder, SkipsDotFoldersRefusedFoldersAndExclusions) {
  Tree t;
  t.File("keep.txt");
  t.File("Skip.TXT");
  t.File("other/x.txt");
  t.File("refused/y.txt");
  t.File(".dot/z.txt");
  t.File("deep/w.txt");
  Probe p(t.root);
  p.finder.SetRecursive(true);
  p.finder.SetTypes({eftArchive, eftNormal});
  // A bare name excludes by file name and a full path excludes one file, both without regard to
  // case: "skip.txt" hits Skip.TXT and "DEEP\W.TXT" hits deep\w.txt.
  p.finder.Exclusions().Add("skip.txt");
  p.finder.Exclusions().Add(t.root + "DEEP\\W.TXT");
  p.finder.OnFolderEntering = [&](TEFileFinder*, const std::string& folder, bool& accept) {
    p.log.push_back("+" + folder);
    if (folder == t.root + "refused\\") accept = false;
  };
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.Found(), (std::vector<std::string>{t.root + "keep.txt", t.root + "other\\x.txt"}));
  // A refused folder is entered but never left.
  EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "-" + t.root + "refused\\"), 0);
  // A dot folder is passed over before the handler is even asked.
  EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "+" + t.root + ".dot\\"), 0);
}

TEST(FileFinder, NoFolderEndsAtOnce) {
  Tree t;
  t.File("file.txt");
  // An empty path, a path to a file and a missing folder all count as no folder.
  for (const std::string& path : {std::string(), t.root + "file.txt", t.root + "missing"}) {
    Probe p(path);
    std::vector<std::string> events;
    p.finder.OnSearchStarting = [&](TEFileFinder*) { events.push_back("starting"); };
    p.finder.OnSearchStarted = [&](TEFileFinder*) { events.push_back("started"); };
    p.finder.OnSearchFinished = [&](TEFileFinder* f) { events.push_back(f->Busy() ? "busy" : "finished"); };
    p.finder.Start();
    // No waiting here: both notifications must have come by the time Start returns, "started" is
    // skipped, and Busy is already false in the finish handler.
    EXPECT_EQ(events, (std::vector<std::string>{"starting", "finished"})) << path;
  }
}

TEST(FileFinder, SuspendedOrRunningFinderDoesNotStart) {
  Tree t;
  t.File("a.txt");
  Probe p(t.root);
  int starting = 0;
  p.finder.OnSearchStarting = [&](TEFileFinder*) { ++starting; };
  p.finder.SetSuspended(true);
  p.finder.Start();
  EXPECT_EQ(starting, 0);
  EXPECT_FALSE(p.finder.Busy());
  p.finder.SetSuspended(false);
  // The worker waits in its first notification while the second Start comes.
  p.finder.OnFolderEntering = [&](TEFileFinder* f, const std::string&, bool&) { f->Start(); };
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(starting, 1);
  EXPECT_EQ(p.finished, 1);
}

TEST(FileFinder, StopReturnsAtOnceAndTheWorkerWindsDown) {
  Tree t;
  t.File("a.txt");
  t.File("sub/b.txt");
  Probe p(t.root);
  p.finder.SetRecursive(true);
  p.finder.SetTypes({eftArchive, eftNormal});
  p.finder.OnFolderEntering = [&](TEFileFinder* f, const std::string& folder, bool&) {
    p.log.push_back("+" + folder);
    f->Stop();
    // Busy turns false inside Stop, although the worker is still waiting for this very handler to
    // return. The finish notification comes later, which is what Run waits for.
    EXPECT_FALSE(f->Busy());
  };
  ASSERT_TRUE(p.Run());
  // The open root folder is still left; nothing in it is reported.
  EXPECT_EQ(p.log, (std::vector<std::string>{"+" + t.root, "-" + t.root, "finished"}));
}

TEST(FileFinder, RestartedSearchIsNotEndedByTheStoppedOne) {
  Tree t;
  t.File("a.txt");
  Probe p(t.root);
  p.finder.SetTypes({eftArchive, eftNormal});
  p.finder.KeepResults = true;
  bool restarted = false;
  p.finder.OnFolderEntering = [&](TEFileFinder* f, const std::string&, bool&) {
    // The restarted walk enters the root again; without this flag it would restart itself
    // endlessly.
    if (restarted) return;
    restarted = true;
    f->Restart();
  };
  ASSERT_TRUE(p.Run());
  QTest::qWait(50);  // room for a wrongly reported second end
  EXPECT_EQ(p.finished, 1);
  EXPECT_FALSE(p.finder.Busy());
  // A single entry shows that the stopped walk added nothing to the results.
  EXPECT_EQ(p.finder.Results, (std::vector<std::string>{t.root + "a.txt"}));
}

TEST(FileFinder, ChangesStopTheSearchOnlyWhenTheyChangeSomething) {
  Tree t;
  t.File("a.txt");
  t.File("b.txt");
  Probe p(t.root);
  p.finder.SetTypes({eftArchive, eftNormal});
  int changes = 0;
  // Set after SetPath and SetTypes, so those changes are not counted.
  p.finder.OnChange = [&](TEFileFinder*) { ++changes; };
  p.finder.OnFolderEntering = [&](TEFileFinder* f, const std::string&, bool&) {
    // Neither call alters a value, so the search goes on. The new exclusion does alter something:
    // it stops the search and raises the one OnChange.
    f->SetMasks(f->Masks());
    f->SetRecursive(false);
    EXPECT_TRUE(f->Busy());
    f->Exclusions().Add("a.txt");
    EXPECT_FALSE(f->Busy());
  };
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(changes, 1);
  // b.txt is not excluded; it is missing because the search was stopped before it reported a file.
  EXPECT_TRUE(p.Found().empty());
}

TEST(FileFinder, FreedFinderHearsNothingMore) {
  Tree t;
  for (int i = 0; i < 20; ++i) t.File(QString("f%1.txt").arg(i));
  auto finder = std::make_unique<TEFileFinder>();
  finder->SetPath(t.root);
  finder->SetTypes({eftArchive, eftNormal});
  int found = 0;
  finder->OnFileFound = [&](TEFileFinder*, const std::string&, bool, bool, bool, bool, bool, bool, bool, std::int32_t,
                            TDateTime) {
    ++found;
    // Has to be the last statement: the finder owns this handler, so the captures may be gone
    // afterwards.
    finder.reset();  // from inside its own notification
  };
  finder->Start();
  // Waits for the pointer to become null, since a destroyed finder sends no finish to wait for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finder; }, 10000));
  QTest::qWait(50);  // the detached worker winds down; its late calls are dropped
  EXPECT_EQ(found, 1);
}

TEST(FileFinder, HandlerExceptionEndsTheWalkAndLeavesOpenFolders) {
  Tree t;
  t.File("a.txt");
  t.File("b.txt");
  Probe p(t.root);
  p.finder.SetTypes({eftArchive, eftNormal});
  p.finder.OnFileFound = [&](TEFileFinder*, const std::string& file, bool, bool, bool, bool, bool, bool, bool,
                             std::int32_t, TDateTime) {
    p.log.push_back(file);
    throw std::runtime_error("handler failed");
  };
  ASSERT_TRUE(p.Run());
  // The entries are the entered root, one file, the left root and "finished". Which file comes
  // first is left open, and the size check guards the index below.
  ASSERT_EQ(p.log.size(), 4u);
  EXPECT_EQ(p.log[2], "-" + t.root);
}

}  // namespace
}  // namespace qx
