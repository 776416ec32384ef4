// The build run's hooks for the runtime template, sysinfo.xml, the page
// cache and script compaction.
#include <memory>

#include "deploy/buildrun.h"
#include "deploy/copytasks.h"
#include "deploy/deptree.h"
#include "deploy/pagecache.h"
#include "deploy/runstate.h"
#include "deploy/sysinfo.h"
#include "deploy/webappinit.h"
#include "foundation/pathorganizer.h"
#include "pagemodel/vpage.h"

namespace qx {
namespace {

// The cache outlives single hook calls in this function-local static. It is empty until
// BeginPageCache or the first EnsurePageLoaded fills it, and empty again after EndPageCache.
std::unique_ptr<TPageCasher>& RunPageCache() {
  static std::unique_ptr<TPageCasher> cache;
  return cache;
}

// The folders are read when this is called, so each sysinfo hook builds a fresh run. The callbacks
// look up BuildRun() only when they run and so see its state at that moment.
TSysinfoRun CurrentSysinfoRun() {
  const TPathOrganizer& po = PathOrganizer();
  TSysinfoRun run;
  run.ProjectDir = po.ProjectDir();
  run.LibraryDir = po.GetLibraryDir();
  run.WebAppDir = po.GetWebAppDir();
  run.ConfigSubPath = po.GetConfigSubPath();
  run.AddRow = [](const std::string& text, int kind) { AddBuildProgressRow(text, kind); };
  // Only a plain pointer is handed over; the build run keeps the list.
  run.ProjectBuildList = BuildRun().ProjectBuildList.get();
  run.ClearSysinfoItem = [] {
    if (TDepItem* item = BuildRun().SysinfoItem) item->SetValue("");
  };
  run.ForgetSysinfoItem = [] {
    TBuildRunState& state = BuildRun();
    if (state.HostItem && state.SysinfoItem) state.HostItem->RemoveChild(state.SysinfoItem);
  };
  run.EndBuildWithError = [](const std::string& message) { EndBuildWithError(message); };
  return run;
}

}  // namespace

TWebAppInit CurrentWebAppInit() {
  const TPathOrganizer& po = PathOrganizer();
  TWebAppInit run;
  run.LibraryDir = po.GetLibraryDir();
  run.InstallDir = po.InstallDir();
  run.WebAppDir = po.GetWebAppDir();
  run.ProjectDir = po.ProjectDir();
  run.TomcatDir = po.GetTomcatDir();
  run.FullBuild = BuildRun().FullBuild;
  // This is the negation: a run for the main application has SubApplication false.
  run.SubApplication = !IsMainApplication();
  run.AddRow = [](const std::string& text, int kind) { AddBuildProgressRow(text, kind); };
  run.BuildAborted = [] { return BuildAborted(); };
  run.CountError = [] { ++BuildRun().ErrorCount; };
  run.ProcessMessages = [] { ProcessBuildMessages(); };
  return run;
}

void InstallBuildRunSupport() {
  TBuildRunHooks& hooks = BuildRunHooks();
  hooks.InitializeWebApplication = [] {
    TWebAppInit run = CurrentWebAppInit();
    return InitializeWebApplication(run);
  };
  hooks.CopyRuntimeTemplate = [] {
    TWebAppInit run = CurrentWebAppInit();
    // The callback holds run by reference, which works because run stays on this hook's stack
    // until CopyRuntimeTemplate below has returned. Don't store the callback beyond that.
    run.ShowCopyProgress = [&run](std::int64_t size, const std::string& source, const std::string& target) {
      // The run's counters drive the progress bar; the copy adds Size again.
      BuildRun().CopyTotalBytes = run.CopyTotalBytes;
      // With run.CopiedBytes at 500 after a file of 100 bytes, 400 is stored here and
      // ShowCopyProgress brings it back to 500.
      BuildRun().CopiedBytes = run.CopiedBytes - size;
      ShowCopyProgress(size, source, target, true, 0);
    };
    if (CopyRuntimeTemplate(run)) return 0;
    // The condition covers both flags: 1 means the run was stopped, 2 that the copy failed by
    // itself. Success has already returned 0.
    return BuildRun().Aborted || BuildRun().AbortRequested ? 1 : 2;
  };
  hooks.ReadSysinfoTemplate = [] { ReadSysinfoTemplate(CurrentSysinfoRun()); };
  hooks.WriteSysinfo = [] { return WriteSysinfo(CurrentSysinfoRun()); };
  // A cache left from an earlier run is replaced, not reused.
  hooks.BeginPageCache = [](int capacity) { RunPageCache() = std::make_unique<TPageCasher>(capacity); };
  hooks.EnsurePageLoaded = [](TEPage* page) {
    // Without a preceding BeginPageCache the cache is made on demand with capacity 9.
    if (!RunPageCache()) RunPageCache() = std::make_unique<TPageCasher>(9);
    // A page that is not a TVPage arrives at Ensure as a null pointer.
    RunPageCache()->Ensure(dynamic_cast<TVPage*>(page));
  };
  hooks.EndPageCache = [] { RunPageCache().reset(); };
  hooks.CompactScriptCopy = [](const std::string& source, const std::string& target) {
    return CompactScriptCopy(source, target);
  };
}

}  // namespace qx
