// Outside-change detection: snapshots of the project and site files, and the
// check that compares them with the disk when the folder watch fires or the
// application is activated again.

#include <QFileInfo>
#include <algorithm>

#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

bool FileExists(const std::string& fileName) {
  return !fileName.empty() && QFileInfo(ToQString(ToNativePath(fileName))).isFile();
}

// The site's file as the project lists it, in the project folder.
std::string SiteFileOf(const std::string& projectFolder, const TProjectSite* site) {
  // The listed name is preferred, then the last part of the site's own file name. The name is
  // appended to projectFolder as it stands, so the folder must end with its separator. A site with
  // neither name gives an empty string, which SnapshotFile ignores.
  std::string name = site->GetListedFileName();
  if (name.empty()) name = ExtractFileName(site->GetFileName());
  return name.empty() ? std::string() : projectFolder + name;
}

// Clears a flag when the scope ends.
class TFlagScope {
public:
  // The destructor writes false, not the earlier value, so a nested scope on the same flag would
  // end the outer one early.
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& flag_;
};

}  // namespace

// A file that is absent is recorded too, in the no-file state, so that its later appearance counts
// as a change.
void TProjectHandler::SnapshotFile(const std::string& fileName) {
  if (closingMainWindow() || fileName.empty()) return;
  int index = FindSnapshot(fileName);
  if (index < 0) {
    fileSnapshots_.push_back({fileName, TSearchRec()});
    index = static_cast<int>(fileSnapshots_.size()) - 1;
  }
  fileSnapshots_[index].SearchRec = FileSearchRec(fileName);
}

// Rebuilds the list from nothing, so files of sites that have left the project drop out. Without a
// project file on disk it stays empty and CheckProjectFiles finds nothing to compare.
void TProjectHandler::SnapshotProjectFiles() {
  if (closingMainWindow()) return;
  fileSnapshots_.clear();
  const std::string projectFile = projectFilePath();
  if (!project_ || !FileExists(projectFile)) return;
  SnapshotFile(projectFile);
  const std::string folder = ExtractFilePath(projectFile);
  TProjectSiteList& sites = project_->Sites();
  for (int i = 0; i < sites.Count(); ++i)
    if (TProjectSite* site = sites.GetItem(i)) SnapshotFile(SiteFileOf(folder, site));
}

// Touches two entries only, so an outside change to another site's file is still found by the next
// check.
void TProjectHandler::SnapshotSiteFiles(TProjectSite* site) {
  const std::string projectFile = projectFilePath();
  if (!project_ || !site || !FileExists(projectFile)) return;
  SnapshotFile(projectFile);
  SnapshotFile(SiteFileOf(ExtractFilePath(projectFile), site));
}

int TProjectHandler::FindSnapshot(const std::string& fileName) const {
  for (std::size_t i = 0; i < fileSnapshots_.size(); ++i)
    if (SameFileName(fileSnapshots_[i].FileName, fileName)) return static_cast<int>(i);
  return -1;
}

void TProjectHandler::RemoveSnapshot(const std::string& fileName) {
  const int index = FindSnapshot(fileName);
  if (index >= 0) fileSnapshots_.erase(fileSnapshots_.begin() + index);
}

void TProjectHandler::ClearSnapshots() {
  fileSnapshots_.clear();
}

void TProjectHandler::CheckProjectFiles() {
  // An open message keeps handling events, so the folder watch can call in here again; the running
  // flag turns that call away.
  if (!CheckSystemResources(10) || closingMainWindow() || ChangeCheckRunning) return;
  TFlagScope running(ChangeCheckRunning);
  try {
    std::vector<std::string> changed;
    for (TPrjFileInfo& info : fileSnapshots_) {
      const TSearchRec now = FileSearchRec(info.FileName);
      if (SameSearchRec(now, info.SearchRec)) continue;
      // Stored before any message, so one change is reported once. A deleted file gets the no-file
      // state here.
      info.SearchRec = now;
      changed.push_back(info.FileName);
    }
    if (changed.empty()) return;
    // Changes made while a message was open are not reported again.
    auto refresh = [this, &changed] {
      for (const std::string& name : changed) {
        const TSearchRec now = FileSearchRec(name);
        // A file that vanished while the message was open keeps its older record, so the next
        // check reports the loss.
        if (now.Name.empty()) continue;
        // Looked up by name again, because the list may have been rebuilt while the message was
        // open.
        const int index = FindSnapshot(name);
        if (index >= 0)
          fileSnapshots_[index].SearchRec = now;
        else
          fileSnapshots_.push_back({name, now});
      }
    };
    // With a project file and two site files recorded: one changed site file gives the file
    // message, the project file alone gives the project message, two changed files give the list,
    // and all three give the project message again.
    if (changed.size() == 1) {
      if (!SameText(ExtractFileExt(changed[0]), ".qxpr")) {
        ShowFileModified(changed[0]);
        refresh();
      } else {
        ShowProjectModified();
        SnapshotProjectFiles();
      }
    } else if (changed.size() == fileSnapshots_.size()) {
      ShowProjectModified();
      SnapshotProjectFiles();
    } else {
      if (host_.ShowModifiedFiles) {
        std::vector<std::string> shown;
        for (const std::string& name : changed) shown.push_back(ToDisplayPath(name));
        // Keeps ShowProjectModified and ShowFileModified silent while the list is open.
        TFlagScope message(ChangeMessageShown);
        host_.ShowModifiedFiles(shown);
      }
      refresh();
    }
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
  }
}

void TProjectHandler::ProjectFolderChanged() {
  CheckProjectFiles();
}

void TProjectHandler::ShowProjectModified() {
  if (ChangeMessageShown) return;
  TFlagScope shown(ChangeMessageShown);
  QXMessageDlg("Information", "Project has been modified by another application.", TMsgDlgType::mtInformation,
               mbOKOnly);
}

void TProjectHandler::ShowFileModified(const std::string& fileName) {
  if (ChangeMessageShown) return;
  TFlagScope shown(ChangeMessageShown);
  QXMessageDlg("Information", Format("File '%s' has been modified by another application.", ToDisplayPath(fileName)),
               TMsgDlgType::mtInformation, mbOKOnly);
}

void TProjectHandler::ApplicationDeactivated() {
  stopWatcher();
}

void TProjectHandler::ApplicationActivated() {
  if (!project_) return;
  // The watcher was stopped while the application was inactive, so the comparison with the
  // snapshots has to catch up on that time before watching resumes.
  CheckProjectFiles();
  startWatcher();
}

}  // namespace qx
