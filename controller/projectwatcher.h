#pragma once
// Watches the folder of the open project file with one folder-watch thread,
// so that the controller can tell the user when another program changed the
// project or a site file. Only the project folder is watched, not the folders
// below it: page files are watched by their own windows.

#include <functional>
#include <string>
#include <vector>

namespace qx {

class TProject;
class TQXDirectoryWatch;

class TProjectDirWatcher {
public:
  explicit TProjectDirWatcher(TProject* project = nullptr);
  ~TProjectDirWatcher();
  TProjectDirWatcher(const TProjectDirWatcher&) = delete;
  TProjectDirWatcher& operator=(const TProjectDirWatcher&) = delete;

  // Stop, take the project, Start.
  void SetProject(TProject* project);
  TProject* Project() const { return project_; }
  // (Re)starts watching the project file's folder.
  void Start();
  // Stops and lets go of every watch thread; a Stop during a Stop runs once more after it.
  void Stop();
  bool IsWatching() const { return !watches_.empty(); }
  // A new watch of an existing folder not yet watched; none otherwise.
  TQXDirectoryWatch* AddWatch(const std::string& folder);
  void WatchChanged(TQXDirectoryWatch* watch);
  void WatchTerminated(TQXDirectoryWatch* watch);
  const std::vector<TQXDirectoryWatch*>& Watches() const { return watches_; }

  // Sender and the folder that changed.
  std::function<void(TProjectDirWatcher* sender, const std::string& folder)> OnChange;

  // File names, attributes, size and last write; not folder names, not security.
  static constexpr int kNotifyFilter = 29;
  // Watch threads of every watcher that have not ended and been freed yet.
  static int LiveThreadCount();

private:
  TProject* project_ = nullptr;
  std::vector<TQXDirectoryWatch*> watches_;
  bool stopping_ = false;
  bool stopRequested_ = false;
};

}  // namespace qx
