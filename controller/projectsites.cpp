// Sites of the project and the files of their site templates and
// data-source pages, written with the project's page defaults when missing.

#include <QFileInfo>
#include <charconv>

#include "controller/controllermessages.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "controller/projectwatcher.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/messages.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "pagemodel/project.h"
#include "pagemodel/sitefile.h"
#include "pagemodel/sitepages.h"

namespace qx {

namespace {

// False for an empty name and for a folder of that name, since isFile accepts only files.
bool FileExists(const std::string& fileName) {
  return !fileName.empty() && QFileInfo(ToQString(ToNativePath(fileName))).isFile();
}

// The whole trimmed text must be one decimal number that fits an int: " 800 " gives 800, while
// "800px", "" and an overflowing number fail. On failure value stays untouched, which
// GetPageDefaultSize relies on to keep its earlier size.
bool ParseInt(const std::string& text, int& value) {
  const std::string t = Trim(text);
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return false;
  value = v;
  return true;
}

// Nothing is written outside the project folder.
void CheckInsideProject(const std::string& path, const std::string& projectFolder) {
  // An empty project folder is refused too, because then there is nothing to compare the path
  // with.
  if (projectFolder.empty() || !IsPathInside(path, projectFolder))
    RaiseOMErrorFmt<EOMUserError>("The folder \"%s\" lies outside the project folder.", ToDisplayPath(path));
}

// Stops the folder watch for the scope when it runs, and starts it again afterwards.
class TWatchStopScope {
public:
  // A watcher that is null or not running is stored as null, so the destructor never starts a
  // watch that was off before.
  explicit TWatchStopScope(TProjectDirWatcher* watcher)
      : watcher_(watcher && watcher->IsWatching() ? watcher : nullptr) {
    if (watcher_) watcher_->Stop();
  }
  // Runs on exceptions too, so a failed site creation still leaves the project folder watched.
  ~TWatchStopScope() {
    if (watcher_) watcher_->Start();
  }
  TWatchStopScope(const TWatchStopScope&) = delete;
  TWatchStopScope& operator=(const TWatchStopScope&) = delete;

private:
  TProjectDirWatcher* watcher_;
};

}  // namespace

// Counts up from 1 until a name is free both in the project and on disk. With "Site1" in the
// project and a leftover folder "Site2", the result is "Site3". Without an existing project folder
// only the project's own names can be checked.
std::string TProjectHandler::NextSiteName(const std::string& baseName, const std::string& suffix) {
  std::string base = TrimLeft(baseName);
  if (base.empty()) base = "Site";
  base += suffix;
  const std::string folder = projectFolderPath();
  if (!folder.empty() && FolderExists(folder)) {
    for (int n = 1;; ++n) {
      const std::string candidate = base + std::to_string(n);
      if (project_ && project_->Sites().FindByName(candidate)) continue;
      // The parts are joined without a separator, so the folder path has to end with one.
      if (FileExists(folder + candidate + ".qxsi") || FolderExists(folder + candidate)) continue;
      return candidate;
    }
  }
  return project_ ? project_->Sites().MakeUniqueName(base) : base;
}

// A site needs a saved project, since its folder is placed relative to the project file. The
// result is null if nothing was added; created tells separately whether the site's file was saved.
TProjectSite* TProjectHandler::AddSite(const std::string& name, bool& created) {
  created = false;
  if (!project_) return nullptr;
  if (!FileExists(projectFilePath())) {
    ShowProjectNotSaved();
    return nullptr;
  }
  // Must come before addSite, whose new folders and files would otherwise be reported as outside
  // changes.
  TWatchStopScope watchStop(dirWatcher_.get());
  return addSite(name, created);
}

// Expects a loaded, saved project, as checked by AddSite. The folder is made before the site is
// added, so a folder error leaves the project's site list unchanged.
TProjectSite* TProjectHandler::addSite(const std::string& requested, bool& created) {
  std::string name = Trim(requested);
  if (!name.empty()) {
    // A typed path is reduced to its last part: "C:\Work\News.qxsi\" becomes "News.qxsi", and
    // dropping the five characters of the extension leaves "News".
    name = ExtractFileName(PathStripBackslash(name));
    if (EndsWithText(LowerCase(name), ".qxsi")) name.resize(name.size() - 5);
  }
  if (!name.empty() && !IsSafeItemName(name)) {
    GetEventHandler()->AddEvent(
        Format("The site name \"%s\" can not be used for a folder; the next free site name is taken.", requested), 2);
    // Clearing the name sends it through the same fallback as an empty or duplicate one.
    name.clear();
  }
  if (name.empty() || project_->Sites().FindByName(name)) name = NextSiteName("Site", "");

  const std::string projectFolder = projectFolderPath();
  const std::string siteFolder = ResolveProjectPath(":\\" + name + "\\", false);
  // Checked before CreateFolderTree, so a name that resolves elsewhere creates nothing.
  CheckInsideProject(siteFolder, projectFolder);
  if (!FolderExists(siteFolder) && !CreateFolderTree(siteFolder))
    throw EqxFatalException(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(siteFolder)));

  TProjectSite* site = project_->Sites().AddNew(name);
  if (!site) return nullptr;
  site->SetCaption(name);
  SetProjectModified(true);
  if (TSiteTemplate* templ = site->GetSiteTemplate()) templ->SetIdNumber(0);
  // A failed save does not undo the addition: the site is still returned, with created false. The
  // snapshot is taken only when there is a saved file to record.
  created = SaveSite(site);
  if (created) SnapshotSiteFiles(site);
  // Results are ignored here; both calls report their own errors, and a missing page file does not
  // cancel the new site.
  EnsureSiteTemplateFile(site);
  EnsureDataSourcePageFile(site);
  return site;
}

// Adds an existing site file to the project. A missing file, an unusable name or a name already in
// the project gives false without a message; a failed load throws to the caller.
bool TProjectHandler::AddSiteFromFile(const std::string& fileName, bool& projectSaved) {
  // Keeps AddingSite true for the whole call and resets it on each return or exception.
  struct Adding {
    bool& flag;
    explicit Adding(bool& f) : flag(f) { flag = true; }
    ~Adding() { flag = false; }
  } adding(AddingSite);
  // Set before the first return, so the caller can tell an unsaved project from a refused file.
  projectSaved = FileExists(projectFilePath());
  if (!project_) return false;
  if (!projectSaved) {
    ShowProjectNotSaved();
    return false;
  }
  const std::string name = SiteNameFromFile(fileName);
  if (!FileExists(fileName) || name.empty() || project_->Sites().FindByName(name)) return false;
  TProjectSite* site = project_->Sites().AddNew(name);
  if (!site) return false;
  try {
    site->SetListedFileName(ExtractFileName(fileName));
    // Read at once: a site saved with the project before it was read would lose its tree.
    site->LoadFromFile(fileName);
    SnapshotSiteFiles(site);
  } catch (...) {
    // The half-loaded site is taken out again before the error goes on, so the project never keeps
    // a site without its content.
    project_->Sites().Delete(project_->Sites().IndexOf(site));
    throw;
  }
  return true;
}

// True means the file is there, whether found or just written. An existing file is never
// overwritten, so repeated calls are harmless to edited templates.
bool TProjectHandler::EnsureSiteTemplateFile(TProjectSite* site) {
  if (!project_ || !IsProjectNode(project_.get(), site) || !site->GetSiteTemplate()) return false;
  try {
    const std::string file = ResolveProjectPath(site->GetSiteTemplate()->GetFileName(), false);
    if (!FileExists(file)) {
      CheckInsideProject(file, projectFolderPath());
      int width = 0, height = 0;
      GetPageDefaultSize(width, height);
      CreateSiteTemplateFile(file, project_->GetSubValue("pagedefaults.language"),
                             project_->GetSubValue("pagedefaults.charset"), std::to_string(width),
                             std::to_string(height));
    }
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    return false;
  }
}

// Works like EnsureSiteTemplateFile, but passes only language and charset, so no page size is
// needed.
bool TProjectHandler::EnsureDataSourcePageFile(TProjectSite* site) {
  if (!project_ || !IsProjectNode(project_.get(), site) || !site->GetDataSourcePage()) return false;
  try {
    const std::string file = ResolveProjectPath(site->GetDataSourcePage()->GetFileName(), false);
    if (!FileExists(file)) {
      CheckInsideProject(file, projectFolderPath());
      CreateDataSourcePageFile(file, project_->GetSubValue("pagedefaults.language"),
                               project_->GetSubValue("pagedefaults.charset"));
    }
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    return false;
  }
}

// Three layers, later ones winning: 800 x 600, then the host's size, then the project's page
// defaults. With a host size of 1024 x 768 and project values "1200" and "0", the result is 1200 x
// 768.
void TProjectHandler::GetPageDefaultSize(int& width, int& height) {
  width = 800;
  height = 600;
  if (host_.GetDefaultPageSize) try {
      // The host fills copies, so values it wrote before returning false are dropped.
      int w = width, h = height;
      if (host_.GetDefaultPageSize(w, h)) {
        width = w;
        height = h;
      }
    } catch (const std::exception&) {
      width = 800;
      height = 600;
    }
  if (!project_) return;
  const int oldWidth = width, oldHeight = height;
  try {
    TProperty* defaults = project_->SubProperties().Find("pagedefaults");
    if (!defaults) return;
    if (TProperty* w = defaults->SubProperties().Find("width")) {
      ParseInt(w->GetValue(), width);
      // Zero and negative sizes parse well but are no page size, so the previous layer's value
      // returns.
      if (width <= 0) width = oldWidth;
    }
    if (TProperty* h = defaults->SubProperties().Find("height")) {
      ParseInt(h->GetValue(), height);
      if (height <= 0) height = oldHeight;
    }
  } catch (const std::exception&) {
    // The width may already be replaced when the height fails; both go back so that the pair stays
    // from one source.
    width = oldWidth;
    height = oldHeight;
  }
}

// Errors go to the event log instead of a message box, and the caller sees only false.
bool TProjectHandler::EnsureProjectDefaults() {
  if (!project_) return false;
  try {
    project_->EnsureDefaults();
    return true;
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
    return false;
  }
}

}  // namespace qx
