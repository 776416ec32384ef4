/*
 * Watches the folder of the current project file and passes each change to OnChange with the
 * folder's path. SetProject stops the old watch, stores the project and calls Start, which finds
 * the folder, lets AddWatch set up a watch object and then resumes it. The watch objects free
 * themselves when their thread ends, so watches_ holds only borrowed pointers. Stop therefore
 * detaches the callbacks and forgets each pointer before ending its watch.
 */
#include "controller/projectwatcher.h"

#include <QObject>
#include <algorithm>
#include <atomic>

#include "foundation/dirwatch.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/strutils.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// Counted on the GUI thread, where the threads are made and freed.
std::atomic<int> g_liveThreads{0};

// The project file's folder with "\"; empty without a file name.
std::string ProjectFolderOf(const TProject* project) {
  if (!project) return "";
  std::string file = project->GetFileName();
  if (Trim(file).empty()) return "";
  if (!PathHasDrive(file)) file = ResolveProjectPath(file, false);
  return ExtractFilePath(file);
}

}  // namespace

// A stopped watch still counts until its object is destroyed.
int TProjectDirWatcher::LiveThreadCount() {
  return g_liveThreads.load();
}

TProjectDirWatcher::TProjectDirWatcher(TProject* project) {
  SetProject(project);
}

TProjectDirWatcher::~TProjectDirWatcher() {
  // The watch callbacks capture this, so they must be detached before the members go.
  Stop();
  OnChange = nullptr;
}

void TProjectDirWatcher::SetProject(TProject* project) {
  Stop();
  project_ = project;
  Start();
}

void TProjectDirWatcher::Start() {
  // Restarting drops the old watches first, so the folder is read afresh from the project's
  // present file name.
  if (IsWatching()) Stop();
  if (project_) {
    const std::string folder = ProjectFolderOf(project_);
    if (!folder.empty()) AddWatch(folder);
  }
  for (TQXDirectoryWatch* watch : watches_) {
    watch->OnChange = [this](TQXDirectoryWatch* sender) { WatchChanged(sender); };
    watch->Resume();
  }
}

void TProjectDirWatcher::Stop() {
  // A Stop that arrives while the loop below runs is only noted; the outer call then makes another
  // pass.
  if (stopping_) {
    stopRequested_ = true;
    return;
  }
  stopping_ = true;
  while (!watches_.empty()) {
    TQXDirectoryWatch* watch = watches_.back();
    // Taken off the list before Stop, after which the watch may already have freed itself.
    watches_.pop_back();
    // Callbacks first: a notification already queued finds nobody.
    watch->OnChange = nullptr;
    watch->OnTerminate = nullptr;
    watch->Stop();
  }
  stopping_ = false;
  if (stopRequested_) {
    // Reset before the repeat, or the call would recurse without end.
    stopRequested_ = false;
    Stop();
  }
}

// Null means that the folder is missing or already watched.
TQXDirectoryWatch* TProjectDirWatcher::AddWatch(const std::string& folder) {
  const std::string path = Trim(folder);
  if (!FolderExists(path)) return nullptr;
  for (TQXDirectoryWatch* watch : watches_)
    if (SameFileName(watch->Folder(), path)) return nullptr;
  auto* watch = new TQXDirectoryWatch();
  watches_.push_back(watch);
  ++g_liveThreads;
  // Captures nothing, so the count stays right even if the watch outlives this object.
  QObject::connect(watch, &QObject::destroyed, [] { --g_liveThreads; });
  watch->SetFreeOnTerminate(true);
  watch->OnTerminate = [this](TQXDirectoryWatch* sender) { WatchTerminated(sender); };
  // Changes inside subfolders, such as the site folders, are not watched.
  watch->SetWatchSubtree(false);
  watch->SetNotifyFilter(kNotifyFilter);
  watch->OnChange = [this](TQXDirectoryWatch* sender) { WatchChanged(sender); };
  watch->SetFolder(path);
  return watch;
}

void TProjectDirWatcher::WatchChanged(TQXDirectoryWatch* watch) {
  if (OnChange) OnChange(this, watch ? watch->Folder() : std::string());
}

// Reached when a watch ends without Stop, which clears this callback; removing the pointer keeps
// Stop from using a freed object.
void TProjectDirWatcher::WatchTerminated(TQXDirectoryWatch* watch) {
  watches_.erase(std::remove(watches_.begin(), watches_.end(), watch), watches_.end());
}

}  // namespace qx
