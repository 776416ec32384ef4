/*
 * Runs TQXDirectoryWatch on real temporary folders and counts its callbacks. Callbacks, change
 * kinds and folder are set first, then Resume starts the watch. Changes arrive as OnChange; Stop,
 * a lost folder or an unusable setup ends the watch with OnStopped and OnTerminate. The reports
 * need the Qt event loop, so tests run events with WaitFor until a count is reached, and with
 * Settle to see that nothing more comes.
 */
#include "foundation/dirwatch.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {
namespace {

// Processes events until the condition holds; false after the time limit.
// Deferred deletions run too, as they do when the main loop is reached.
bool WaitFor(const std::function<bool()>& cond, int ms = 30000) {
  QDeadlineTimer deadline(ms);
  // The condition is tested before the time limit, so one that already holds returns true without
  // running any event.
  while (!cond()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents leaves deferred deletions in the queue when no event loop is running, so an
    // object freed with deleteLater would otherwise live through the whole wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Lets events run for a while, for "nothing more happens" checks.
void Settle(int ms = 400) {
  // The condition never holds, so this always uses up the full time, and the false result means
  // nothing.
  WaitFor([] { return false; }, ms);
}

// Appending creates a missing file and makes an existing one grow, so a second call is a change of
// size. A failed ASSERT leaves just this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& data = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
  f.write(data);
}

// The sum is 1 + 4 + 8 + 16 = 29, or 0x1D; the bit left out, 2, is the one for folder names.
constexpr TChangeKinds kPageWindowKinds =
    ChangeKind(ckFileName) | ChangeKind(ckAttributes) | ChangeKind(ckSize) | ChangeKind(ckLastWrite);

struct Recorded {
  int changes = 0, stops = 0, terminates = 0;
  bool onGuiThread = true;
};

void Attach(TQXDirectoryWatch& w, Recorded& r) {
  // One call on another thread turns the flag false for good, as later calls can only keep it.
  auto onGui = [&r] { r.onGuiThread = r.onGuiThread && QThread::currentThread() == qApp->thread(); };
  w.OnChange = [&r, onGui](TQXDirectoryWatch*) { ++r.changes, onGui(); };
  w.OnStopped = [&r, onGui](TQXDirectoryWatch*) { ++r.stops, onGui(); };
  w.OnTerminate = [&r, onGui](TQXDirectoryWatch*) { ++r.terminates, onGui(); };
}

TEST(DirectoryWatch, NotifyFilterOfTheChangeKinds) {
  EXPECT_EQ(TQXDirectoryWatch::ComputeNotifyFilter(kPageWindowKinds), 0x001D);
  EXPECT_EQ(kPageWindowKinds, 29);
  EXPECT_EQ(TQXDirectoryWatch::ComputeNotifyFilter(ChangeKind(ckSecurity)), 0x0100);
  EXPECT_EQ(TQXDirectoryWatch::ComputeNotifyFilter(ChangeKind(ckDirName)), 0x0002);
  EXPECT_EQ(TQXDirectoryWatch::ComputeNotifyFilter(0), 0);
  TQXDirectoryWatch w;
  w.SetNotifyFilter(ChangeKind(ckFileName));
  EXPECT_EQ(w.NotifyFilter(), 1);
  // Setting the same kinds again must leave them as they are.
  w.SetNotifyFilter(ChangeKind(ckFileName));
  EXPECT_EQ(w.ChangeKinds(), 1);
}

TEST(DirectoryWatch, ATouchedFileIsReportedOnceOnTheGuiThread) {
  QTemporaryDir dir;
  TQXDirectoryWatch w;
  Recorded r;
  Attach(w, r);
  w.SetNotifyFilter(kPageWindowKinds);
  w.SetFolder(FromNativePath(FromQString(dir.path())));
  w.Resume();
  ASSERT_TRUE(WaitFor([&] { return w.IsWatching(); }));

  WriteFile(dir.filePath("page.qxpa"), "<page/>");
  ASSERT_TRUE(WaitFor([&] { return r.changes > 0; }));
  // Creating and writing one file causes several system notifications. The pause gives a second
  // report time to show up before the count is compared with 1.
  Settle();
  EXPECT_EQ(r.changes, 1);
  EXPECT_TRUE(r.onGuiThread);

  // A later change is a new report.
  WriteFile(dir.filePath("page.qxpa"), "more");
  ASSERT_TRUE(WaitFor([&] { return r.changes > 1; }));

  w.Stop();
  // A repeated Stop is allowed and must not add a second OnStopped.
  w.Stop();
  ASSERT_TRUE(WaitFor([&] { return r.terminates > 0; }));
  EXPECT_EQ(r.stops, 1);
  EXPECT_FALSE(w.IsWatching());
}

TEST(DirectoryWatch, WatchesOnceResumeIsBack) {
  // A window that resumes its watch and then reads its folder misses no change made after the read.
  QTemporaryDir dir;
  for (int round = 0; round < 20; ++round) {
    TQXDirectoryWatch w;
    Recorded r;
    Attach(w, r);
    w.SetNotifyFilter(ChangeKind(ckFileName));
    w.SetFolder(FromNativePath(FromQString(dir.path())));
    w.Resume();
    // No events are run between Resume and this check, so the watch must already be in place when
    // Resume returns.
    ASSERT_TRUE(w.IsWatching()) << "round " << round;
    // Each round needs a new name: with file names alone being watched, writing to an existing
    // file would report nothing.
    WriteFile(dir.filePath(QString("new%1.qxsi").arg(round)), "<site/>");
    ASSERT_TRUE(WaitFor([&] { return r.changes > 0; })) << "round " << round;
  }
}

TEST(DirectoryWatch, NoReportAfterStop) {
  QTemporaryDir dir;
  TQXDirectoryWatch w;
  Recorded r;
  Attach(w, r);
  w.SetNotifyFilter(kPageWindowKinds);
  w.SetFolder(FromQString(dir.path()));
  w.Resume();
  ASSERT_TRUE(WaitFor([&] { return w.IsWatching(); }));
  WriteFile(dir.filePath("a.txt"));
  // No events have run since a.txt was written, so its report cannot have been delivered yet; Stop
  // must drop it as well as ignore b.txt.
  w.Stop();
  WriteFile(dir.filePath("b.txt"));
  ASSERT_TRUE(WaitFor([&] { return r.terminates > 0; }));
  Settle(200);
  EXPECT_EQ(r.changes, 0);
}

TEST(DirectoryWatch, OnlyTheKindsAskedForCount) {
  QTemporaryDir dir;
  // The file exists before the watch starts, so the later write to it changes content and adds no
  // name.
  WriteFile(dir.filePath("existing.txt"));
  TQXDirectoryWatch w;
  Recorded r;
  Attach(w, r);
  w.SetNotifyFilter(ChangeKind(ckDirName));
  w.SetFolder(FromQString(dir.path()));
  w.Resume();
  ASSERT_TRUE(WaitFor([&] { return w.IsWatching(); }));
  WriteFile(dir.filePath("existing.txt"), "more");
  WriteFile(dir.filePath("new.txt"));
  Settle();
  EXPECT_EQ(r.changes, 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("site"));
  EXPECT_TRUE(WaitFor([&] { return r.changes == 1; }));
}

TEST(DirectoryWatch, SubtreesAreWatchedWhenAsked) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
  TQXDirectoryWatch w;
  Recorded r;
  Attach(w, r);
  w.SetNotifyFilter(ChangeKind(ckFileName));
  w.SetWatchSubtree(true);
  w.SetFolder(FromQString(dir.path()));
  w.Resume();
  ASSERT_TRUE(WaitFor([&] { return w.IsWatching(); }));
  // The file is two levels down, so watching the direct subfolders alone would not be enough.
  WriteFile(dir.filePath("a/b/deep.txt"));
  EXPECT_TRUE(WaitFor([&] { return r.changes == 1; }));
}

TEST(DirectoryWatch, AVanishedFolderEndsTheWatch) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("site");
  ASSERT_TRUE(QDir().mkpath(folder));
  TQXDirectoryWatch w;
  Recorded r;
  Attach(w, r);
  w.SetNotifyFilter(ChangeKind(ckFileName));
  w.SetFolder(FromQString(folder));
  w.Resume();
  ASSERT_TRUE(WaitFor([&] { return w.IsWatching(); }));
  // Losing the folder counts as an end and not as a change, so the change count stays 0.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(WaitFor([&] { return r.terminates > 0; }));
  EXPECT_EQ(r.stops, 1);
  EXPECT_EQ(r.changes, 0);
  EXPECT_FALSE(w.IsWatching());
}

TEST(DirectoryWatch, EndsAtOnceWithoutFolderOrFilter) {
  QTemporaryDir dir;
  struct Case {
    QString folder;
    TChangeKinds kinds;
  };
  // The first case has a folder that does not exist, the second a real folder with no kinds to
  // watch. Both must end like a stopped watch, with no exception from Resume.
  const Case cases[] = {{dir.filePath("missing"), kPageWindowKinds}, {dir.path(), 0}};
  for (const Case& c : cases) {
    TQXDirectoryWatch w;
    Recorded r;
    Attach(w, r);
    w.SetNotifyFilter(c.kinds);
    w.SetFolder(FromQString(c.folder));
    w.Resume();
    ASSERT_TRUE(WaitFor([&] { return r.terminates > 0; }));
    EXPECT_EQ(r.stops, 1);
    EXPECT_EQ(r.changes, 0);
  }
}

TEST(DirectoryWatch, StopAndDestroyAWatchThatNeverRan) {
  Recorded r;
  {
    TQXDirectoryWatch w;
    Attach(w, r);
    w.SetNotifyFilter(kPageWindowKinds);
    // Resume was never called, yet each closing event must come exactly once, however often Stop
    // is called.
    w.Stop();
    w.Stop();
  }
  // Its last events ran while it was destroyed.
  EXPECT_EQ(r.stops, 1);
  EXPECT_EQ(r.terminates, 1);
  { TQXDirectoryWatch untouched; }
}

TEST(DirectoryWatch, AWatchThatFreesItselfGoesAwayAfterStop) {
  QTemporaryDir dir;
  auto* w = new TQXDirectoryWatch;
  bool destroyed = false;
  QObject::connect(w, &QObject::destroyed, [&] { destroyed = true; });
  int changes = 0, terminates = 0;
  // From here on the watch frees itself after its end, so the test must not delete it.
  w->SetFreeOnTerminate(true);
  w->OnChange = [&](TQXDirectoryWatch*) { ++changes; };
  w->OnTerminate = [&](TQXDirectoryWatch*) { ++terminates; };
  w->SetNotifyFilter(kPageWindowKinds);
  w->SetFolder(FromQString(dir.path()));
  w->Resume();
  ASSERT_TRUE(WaitFor([&] { return w->IsWatching(); }));
  w->Stop();
  // Stop clears OnChange at once. The watch can still be read here because it is freed only when
  // events run; after the next wait the pointer is dead.
  EXPECT_FALSE(w->OnChange);
  ASSERT_TRUE(WaitFor([&] { return destroyed; }));
  EXPECT_EQ(terminates, 1);
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace qx
