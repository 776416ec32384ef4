/*
 * Drives a publish run end to end inside a Google Test process, without a real window. The fixture
 * points the shared path organizer at a fresh project, and WriteLists puts the build lists and
 * their source files into that project's web application folder. RunToEnd then starts the run and
 * pumps the GUI event loop until the recording view has been told the run is finished. Tests
 * afterwards compare what the view stored and what lies on disk.
 */
#pragma once
// A project with one deployment configuration whose build folder lies in a
// throw-away user folder, build lists written from a table, and a view that
// records what a publish run shows, for the publish tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <string>
#include <vector>

#include "deploy/buildlist.h"
#include "deploy/publish/publishrun.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "pagemodel/project.h"
#include "pagemodel/tests/projectfixture.h"

namespace qx::test {

// What a test's build list holds: a name, its flags, and the file's content
// (none: the source file is not written).
struct TListRow {
  std::string name;
  // A row given by name alone is a changed, not yet published, ordinary file.
  bool changed = true, published = false, obsolete = false, system = false, excluded = false;
  const char* content = "data";
};

// Calls that replace a state keep only the last value, while those whose order or number matters
// are appended or counted. Nothing is reset between runs.
class RecordingPublishView : public TPublishView {
public:
  void SetSteps(const std::vector<std::string>& s) override { Note(), steps = s; }
  void SelectStep(int index) override { Note(), selectedSteps.push_back(index); }
  void BeginListRebuild() override { Note(); }
  void EndListRebuild() override { Note(), ++rebuilds; }
  void ListStatesChanged() override { Note(); }
  void SetTypeColumnVisible(bool v) override { Note(), typeColumn = v; }
  void SetTotalsText(const std::string& t) override { Note(), totals = t; }
  void ShowProgress(const TPublishProgress& p) override {
    Note();
    lastProgress = p;
    // Called after the copy, so a callback that reads lastProgress sees the same values as its
    // argument.
    if (onProgress) onProgress(p);
  }
  void SetConnectionText(const std::string& t) override { Note(), connection.push_back(t); }
  void ShowCloseButton(const std::string& c) override { Note(), closeCaption = c; }
  void RequestAutoClose(int ms) override { Note(), autoClose = ms; }
  void AddErrorLine(const std::string& t) override { Note(), errors.push_back(t); }
  void ShowErrorBox(const std::string& t) override { Note(), errorBoxes.push_back(t); }
  void SetFinishedState() override { Note(), ++finished; }
  void SetAutoSort(bool on) override { Note(), autoSort = on; }
  void HideOtherViewTab(bool tree) override { Note(), hiddenTabTree = tree; }
  bool IncludeFrameworkButton() const override { return includeFramework; }
  bool AutoMode() const override { return autoMode; }

  // Every call must arrive on the GUI thread.
  int Note() {
    // Only counts; a test has to compare offThreadCalls with 0 itself.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offThreadCalls;
    return 0;
  }

  std::vector<std::string> steps, connection, errors, errorBoxes;
  std::vector<int> selectedSteps;
  std::string totals, closeCaption;
  TPublishProgress lastProgress;
  std::function<void(const TPublishProgress&)> onProgress;
  int rebuilds = 0, finished = 0, autoClose = 0, offThreadCalls = 0;
  // The last two are answers the run reads, so a test sets them beforehand. autoSort starts true
  // so that switching it off shows.
  bool typeColumn = false, autoSort = true, hiddenTabTree = false, includeFramework = true, autoMode = false;
};

class PublishTest : public ProjectTest {
protected:
  void SetUp() override {
    ProjectTest::SetUp();
    project = NewProject();
    config = project->DepConfigs().AddNew("Cfg");
    config->SetSubValue("build-dir", user.Studio("build") + "\\");
    PathOrganizer().SetProject(&project->PathView());
    PathOrganizer().SetConfiguration(&config->PathView());
    // Read only after project and configuration are both set, because the folder depends on them.
    webApp = PathOrganizer().GetWebAppDir();
    QDir().mkpath(Q(webApp));
  }
  void TearDown() override {
    // Both pointers lead into this test's project, so they are cleared before the base class tears
    // down.
    PathOrganizer().SetConfiguration(nullptr);
    PathOrganizer().SetProject(nullptr);
    ProjectTest::TearDown();
  }

  static QString Q(const std::string& studioPath) { return ToQString(ToNativePath(studioPath)); }
  static void Write(const std::string& studioPath, const std::string& content) {
    QDir().mkpath(QFileInfo(Q(studioPath)).path());
    QFile f(Q(studioPath));
    // A failure leaves only this function; the calling test goes on unless it checks for fatal
    // failures.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << studioPath;
    f.write(content.data(), static_cast<qint64>(content.size()));
  }
  static std::string Read(const std::string& studioPath) {
    QFile f(Q(studioPath));
    // The marker tells an absent file from an empty one, which reads as "".
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  static bool Exists(const std::string& studioPath) { return QFileInfo::exists(Q(studioPath)); }

  // "@.pbl" (or "@.sbl" with System) of the web application from rows, the
  // sources beside it, and an empty "@.dep".
  void WriteLists(const std::vector<TListRow>& project, const std::vector<TListRow>& framework = {}) {
    Write(webApp + "@.dep", "");
    auto fill = [&](int kind, const std::vector<TListRow>& rows) {
      QFile::remove(Q(webApp + (kind == blkSystem ? "@.sbl" : "@.pbl")));
      TBuildList list(kind, kind == blkSystem ? "" : webApp);
      for (const TListRow& r : rows) {
        // The flag order differs from that of TListRow: a default row passes false, false, false,
        // true, false.
        list.SetEntry(r.name, 0, r.excluded, r.system, r.published, r.changed, r.obsolete);
        if (r.content) Write(webApp + r.name, r.content);
      }
      ASSERT_TRUE(list.Save());
    };
    fill(blkProject, project);
    // With no framework rows, an "@.sbl" from an earlier call stays as it is.
    if (!framework.empty()) fill(blkSystem, framework);
  }

  void SetLocalTarget(const std::string& target) {
    config->SetSubValue("publish-type", "local");
    config->SetSubValue("local-publish-dir", target);
  }

  // Starts the run and lets the GUI thread answer the worker until it is done.
  static bool RunToEnd(TPublish& run, RecordingPublishView& view, int timeoutMs = 30000) {
    run.Start();
    QElapsedTimer t;
    t.start();
    // A view that already counted a finish ends the loop at once, so a second run needs a new view
    // or finished set back to 0.
    while (view.finished == 0 && t.elapsed() < timeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // processEvents returns as soon as nothing is pending; the pause keeps the loop from
      // spinning.
      QThread::msleep(2);
    }
    // Reached after a timeout too, in which case the result is false.
    run.StopWorker();
    return view.finished > 0;
  }

  static TPublishNode* Node(TPublish& run, const std::string& entryName) {
    return FindNodeOfEntry(*run.Root(), entryName);
  }

  TProject* project = nullptr;
  TDepConfig* config = nullptr;
  // File names are appended directly, so it has to end in a separator.
  std::string webApp;
};

}  // namespace qx::test
