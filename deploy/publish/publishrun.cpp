/*
 * Carries one publish from reading the settings to saving the build lists. Prepare picks the
 * target kind and loads the lists, a refresh turns their entries into the node tree, and Start
 * saves the lists and launches a worker. FirstItem and NextItem walk the tree for that worker and
 * leave the item in currentNode_ and currentEntry_, which the status and deletion methods then
 * use. Nodes and ownSources_ hold raw pointers to entries owned by the build lists, so replacing a
 * list calls for rebuilding what points into it. Refreshes are refused once the run has started,
 * because the walk depends on stable nodes.
 */
#include "deploy/publish/publishrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <thread>

#include "deploy/publish/publishsettings.h"
#include "deploy/publish/publishworker.h"
#include "deploy/runstate.h"
#include "deploy/server/serverconfig.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/notify.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// Not owned. The destructor of the run clears it, but only if it still points at that run.
TPublish* g_currentRun = nullptr;

const char* const kTouchEntryName = "WEB-INF\\QX-INF\\touch-me-for-reload.txt";

// Empty parts are dropped, so leading, trailing and doubled separators do no harm: "\a\\b\" gives
// a and b.
std::vector<std::string> SplitNonEmpty(const std::string& path, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == sep) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Sub-folders of a folder that hold a project build list, in name order.
std::vector<std::string> SubFoldersWithBuildList(const std::string& folder) {
  std::vector<std::string> out;
  QDir dir(ToQString(ToNativePath(folder)));
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    // The trailing "\" is part of the result; callers append file names such as "@.dep" directly.
    const std::string sub = folder + name.toStdString() + "\\";
    if (QFileInfo(ToQString(ToNativePath(sub + "@.pbl"))).isFile()) out.push_back(sub);
  }
  return out;
}

void ForEachNode(TPublishNode& node, const std::function<void(TPublishNode&)>& fn) {
  fn(node);
  for (auto& c : node.Children) ForEachNode(*c, fn);
}

}  // namespace

TPublish* CurrentPublish() {
  return g_currentRun;
}
void SetCurrentPublish(TPublish* run) {
  g_currentRun = run;
}

bool PreparePackageServerFiles(TDepConfig& config) {
  return PrepareServerConfiguration(&config, true);
}

// --- run --------------------------------------------------------------------------------------

TPublish::TPublish(TDepConfig* config) : config_(config), root_(std::make_unique<TPublishNode>()) {
  root_->State = psRoot;
}

TPublish::~TPublish() {
  // Cleared first because StopWorker still answers the worker's calls, and these must no longer
  // reach the view. The lock handles are closed after the worker has ended, so the dependency
  // files stay locked while it runs.
  view_ = nullptr;
  StopWorker();
  for (int& h : lockHandles_) CloseFileHandle(h);
  if (g_currentRun == this) g_currentRun = nullptr;
}

// Takes one lock for the web application folder and one for each sub-folder with a build list. It
// is all or nothing: the first file that cannot be locked releases those already held, so a failed
// attempt does not block another user. On success the handles are held until the run is destroyed.
bool TPublish::LockDependencyFiles() {
  const std::string webApp = PathOrganizer().GetWebAppDir();
  std::vector<std::string> files{webApp + "@.dep"};
  for (const std::string& sub : SubFoldersWithBuildList(webApp)) files.push_back(sub + "@.dep");
  for (const std::string& f : files) {
    const int h = OpenFileLock(f);
    if (h <= 0) {
      for (int& held : lockHandles_) CloseFileHandle(held);
      lockHandles_.clear();
      ShowMessage("Dependency file in use. Probably another user is currently building or publishing the project",
                  TMsgDlgType::mtError);
      return false;
    }
    lockHandles_.push_back(h);
  }
  return true;
}

bool TPublish::Prepare() {
  if (!config_) return false;
  const TPathOrganizer& po = PathOrganizer();
  const std::string type = LowerCase(config_->GetSubValue("publish-type"));
  if (type == "ftp") {
    kind_ = pkFtp;
  } else if (type == "local" || type == "package") {
    kind_ = type == "local" ? pkLocal : pkPackage;
    const std::string folder =
        Trim(po.ExpandMacros(config_->GetSubValue(kind_ == pkLocal ? "local-publish-dir" : "CD-print-dir")));
    // An empty or relative target would put the files wherever the process happens to be.
    if (!folder.empty() && PathHasDrive(folder)) targetFolder_ = PathAppendBackslash(NormalizePath(folder));
  } else {
    kind_ = -1;
  }
  // FTP needs no target folder, as its paths are sent relative. Local and package runs stop here
  // when the folder was empty or had no drive.
  if (kind_ < 0 || (kind_ != pkFtp && targetFolder_.empty())) {
    ShowMessage("Publishing settings are invalid", TMsgDlgType::mtError);
    return false;
  }
  packagePrefix_.clear();
  if (kind_ == pkPackage) {
    // Application files of a package go below the server's own folder: with server folder T and
    // application A, the entry "x\y.js" lands in "T\webapps\A\x\y.js".
    packagePrefix_ = po.GetTomcatDirName() + "\\webapps\\" + config_->GetApplicationName() + "\\";
    packageOption_ = config_->GetSubValue("package-option");
  }
  const std::string qxexec = config_->GetSubValue("publish-qxexec");
  // A package has to run on its own, so it takes the framework regardless of the setting. For the
  // other kinds an unset value counts as yes.
  includeFramework_ = kind_ == pkPackage || qxexec.empty() || ReadBoolSetting(*config_, "publish-qxexec");
  abortFlag_ = false;
  LoadFrameworkList(true);
  LoadProjectBuildLists();
  extraList_ = std::make_unique<TBuildList>(blkMemory);
  // The keys are pointers to entries of the extra list replaced just above, so they must go
  // together with it.
  ownSources_.clear();
  treeLayout_ = true;
  return true;
}

// The position in this list is the step number ShowStep receives. FTP has a step more at the
// front, so "Finish" is 3 there and 2 for the other kinds.
std::vector<std::string> TPublish::Steps() const {
  std::vector<std::string> steps;
  if (kind_ == pkFtp) steps.push_back("Connect");
  for (const char* s : {"Remove Unused Files", "Copy Files", "Finish"}) steps.push_back(s);
  return steps;
}

void TPublish::LoadFrameworkList(bool dropUnpublishedDeleted) {
  frameworkList_ = std::make_unique<TBuildList>(blkSystem);
  if (!dropUnpublishedDeleted) return;
  // Runs backwards so that DeleteAt does not shift the items still to be looked at. An obsolete
  // entry that was never published has nothing on the target to remove, so it is dropped.
  for (int i = frameworkList_->Count() - 1; i >= 0; --i) {
    const TBuildItem* e = frameworkList_->Items(i);
    if (e && e->Obsolete && !e->Published) frameworkList_->DeleteAt(i);
  }
}

void TPublish::LoadProjectBuildLists() {
  projectLists_.clear();
  const std::string webApp = PathOrganizer().GetWebAppDir();
  projectLists_.push_back(std::make_unique<TBuildList>(blkProject, webApp));
  for (const std::string& sub : SubFoldersWithBuildList(webApp))
    projectLists_.push_back(std::make_unique<TBuildList>(blkProject, sub));
}

// Entries made by AddExtraFile come from outside the web application folder and have their real
// source recorded here. The lookup goes by the entry's address, not its name. The path argument
// may be null when the caller just wants to know whether there is one.
bool TPublish::OwnSource(const TBuildItem* entry, std::string* path) const {
  auto it = ownSources_.find(entry);
  if (it == ownSources_.end()) return false;
  if (path) *path = it->second;
  return true;
}

std::string TPublish::GetPublishSourcePath(const TBuildItem* entry) const {
  std::string own;
  if (OwnSource(entry, &own)) return own;
  return PathOrganizer().GetWebAppDir() + entry->Name;
}

std::string TPublish::GetPublishTargetPath(const TBuildItem* entry) const {
  // The FTP path is relative, with forward slashes: "WEB-INF\web.xml" becomes "WEB-INF/web.xml".
  if (kind_ == pkFtp) return SlashesForBackslashes(entry->Name);
  // The name of such an entry already starts at the package's top folder, so adding packagePrefix_
  // would nest it a second time.
  if (OwnSource(entry)) return targetFolder_ + entry->Name;
  return targetFolder_ + packagePrefix_ + entry->Name;
}

// --- the list ---------------------------------------------------------------------------------

bool TPublish::SourceExists(const std::string& path) {
  // FillEntryNode asks for a size only after the file was found, so a path in the cache is one
  // that existed at the last full refresh. A file created since then shows as missing until
  // RefreshList reads the disk again.
  if (useCachedSizes_ && sizeCache_) return sizeCache_->count(path) > 0;
  return QFileInfo(ToQString(ToNativePath(path))).isFile();
}

std::int64_t TPublish::GetFileSize(const std::string& path) {
  if (useCachedSizes_ && sizeCache_) {
    auto it = sizeCache_->find(path);
    return it == sizeCache_->end() ? 0 : it->second;
  }
  const std::int64_t size = QFileInfo(ToQString(ToNativePath(path))).size();
  if (!sizeCache_) sizeCache_ = std::make_unique<std::map<std::string, std::int64_t>>();
  (*sizeCache_)[path] = size;
  return size;
}

// Drops the remembered sizes so that sources are read from disk again. Refused after the start,
// since a rebuild would destroy the nodes the worker's walk stands on.
void TPublish::RefreshList() {
  if (WorkerRunning() || started_) return;
  sizeCache_.reset();
  DoRefresh();
}

// Rebuilds the list without asking the disk for each source, for example after the layout changed.
// With no cache yet it works like a full refresh; DoRefresh switches the cached mode off again.
void TPublish::RefreshListCached() {
  if (WorkerRunning() || started_) return;
  if (sizeCache_) useCachedSizes_ = true;
  DoRefresh();
}

TPublishNode* TPublish::FindChildNode(TPublishNode* parent, const std::string& name) const {
  for (auto& c : parent->Children)
    if (c->FileName == name) return c.get();
  return nullptr;
}

// Rebuilds the tree from the build lists and puts the user's choices back. The states must be
// saved before the old root is replaced, and the current item is cleared because its node dies
// with that root. On the first build there are no states, so the entries' flags alone decide.
void TPublish::DoRefresh() {
  if (view_) view_->BeginListRebuild();
  totalCount_ = selectedCount_ = 0;
  totalBytes_ = selectedBytes_ = 0;
  std::map<std::string, int> states;
  const bool hadNodes = root_->HasChildren();
  if (hadNodes) SaveNodeStates(states);
  currentNode_ = nullptr;
  currentEntry_ = nullptr;
  root_ = std::make_unique<TPublishNode>();
  root_->State = psRoot;
  if (view_) view_->SetTypeColumnVisible(!treeLayout_);
  if (kind_ == pkFtp)
    root_->FileName = NonEmptyOr(config_->GetSubValue("ftp-publish-dir"), "/");
  else
    root_->FileName = config_->GetSubValue(kind_ == pkLocal ? "local-publish-dir" : "CD-print-dir");

  const TPathOrganizer& po = PathOrganizer();
  if (includeFramework_) {
    for (int i = 0; i < frameworkList_->Count(); ++i) AddListEntry(frameworkList_->Items(i), "Quillon AF File");
    if (kind_ == pkPackage) {
      // Runs before the files below are added, because the two configuration files taken from the
      // build folder have to be there when the list looks for them.
      PreparePackageServerFiles(*config_);
      const std::string tomcat = po.GetTomcatDir();
      const std::string build = po.GetBuildDir();
      AddExtraFolder(tomcat + "bin\\", 0);
      AddExtraFile(build + "conf\\server.xml", 4, po.GetTomcatDirName() + "\\conf\\server.xml");
      AddExtraFile(build + "conf\\web.xml", 4, po.GetTomcatDirName() + "\\conf\\web.xml");
      for (const char* sub : {"common", "lib", "server", "temp"}) AddExtraFolder(tomcat + sub + "\\", 0);
      AddExtraFolder(po.GetPublishDir(true), 2);
      if (packageOption_ == "copyj2sdk") AddExtraFolder(po.GetJdkDir(), 1);
    } else if (kind_ == pkLocal) {
      // Two levels above the target: for "C:\srv\webapps\app\" this is "C:\srv\webapps". The
      // server configuration is prepared only if that folder exists and holds no XML file named
      // after the application.
      const std::string webapps = NormalizePath(targetFolder_ + "..\\..\\webapps");
      if (PathFolderExists(webapps) &&
          !QFileInfo(ToQString(ToNativePath(PathAppendBackslash(webapps) + config_->GetApplicationName() + ".xml")))
               .isFile())
        PreparePackageServerFiles(*config_);
    }
    for (int i = 0; i < extraList_->Count(); ++i) AddListEntry(extraList_->Items(i), "Quillon AF File");
  }
  for (auto& list : projectLists_) {
    for (int i = 0; i < list->Count(); ++i) {
      TBuildItem* e = list->Items(i);
      // System entries and anything with WEB-INF in its name count as framework-related and stay
      // out of the list when the framework is not published.
      const bool related = e->System || e->Name.find("WEB-INF") != std::string::npos;
      if (includeFramework_ || !related) AddListEntry(e, related ? "Quillon AF Related File" : "Project File");
    }
  }
  SortPublishTree(*root_, pcSize, true);
  useCachedSizes_ = false;
  if (hadNodes) RestoreNodeStates(states);
  // What Start will copy is what the totals say, also after states were restored.
  selectedCount_ = 0;
  // Counted afresh because FillEntryNode added up the selection by entry flags, and restoring the
  // states may have checked or unchecked files since.
  selectedBytes_ = 0;
  ForEachNode(*root_, [&](TPublishNode& n) {
    if (n.Entry && n.State == psChecked) {
      ++selectedCount_;
      selectedBytes_ += n.Bytes;
    }
  });
  if (view_) view_->EndListRebuild();
  ShowTotals();
}

void TPublish::AddExtraFolder(const std::string& path, int kind) {
  QDirIterator it(ToQString(ToNativePath(path)), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  std::vector<std::string> files;
  while (it.hasNext()) files.push_back(FromNativePath(it.next().toStdString()));
  // The directory walk promises no order; sorting gives the same list on each run.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) AddExtraFile(f, kind);
}

// The kind tells which base folder is cut from the path and what is put in front. For kind 2 with
// the publish folder "C:\p\", the file "C:\p\a\b.txt" is listed as "a\b.txt". Kind 4 falls to the
// default and uses the given name, and an empty name adds nothing.
void TPublish::AddExtraFile(const std::string& path, int kind, const std::string& givenName) {
  const TPathOrganizer& po = PathOrganizer();
  std::string name;
  switch (kind) {
    case 0: name = po.GetTomcatDirName() + "\\" + ReplaceAllNoCase(path, po.GetTomcatDir(), ""); break;
    case 1: name = po.GetJdkDirName() + "\\" + ReplaceAllNoCase(path, po.GetJdkDir(), ""); break;
    case 2: name = ReplaceAllNoCase(path, po.GetPublishDir(true), ""); break;
    case 3: name = po.GetTomcatDirName() + "\\" + ReplaceAllNoCase(path, po.GetBuildDir(), ""); break;
    default: name = givenName; break;
  }
  if (name.empty()) return;
  extraList_->SetEntry(name, 0, false, false, false, true, false);
  // SetEntry works by name, so the entry is looked up again to get the address under which its
  // real source is kept.
  if (TBuildItem* e = extraList_->Find(name)) ownSources_[e] = path;
}

// In the tree layout "a\b\c.js" makes the folders a and b as needed and hangs the entry on c.js;
// in the flat layout the whole path is one child of the root. A path that is already listed reuses
// its node, and the entry added last takes it over.
void TPublish::AddListEntry(TBuildItem* entry, const std::string& typeText) {
  if (!entry) return;
  const std::string path = OwnSource(entry) ? entry->Name : packagePrefix_ + entry->Name;
  TPublishNode* node = nullptr;
  std::string name = path;
  if (treeLayout_) {
    node = root_.get();
    const auto parts = SplitNonEmpty(path, '\\');
    if (parts.empty()) return;
    for (const std::string& seg : parts) {
      TPublishNode* child = FindChildNode(node, seg);
      if (!child) {
        child = node->AddChild();
        child->State = psUnchecked;
        child->FileName = seg;
      }
      node = child;
    }
    name = parts.back();
  } else {
    node = FindChildNode(root_.get(), path);
    if (!node) {
      node = root_->AddChild();
      node->State = psUnchecked;
    }
  }
  FillEntryNode(node, name, entry, typeText);
}

void TPublish::FillEntryNode(TPublishNode* node, const std::string& name, TBuildItem* entry,
                             const std::string& typeText) {
  const std::string source = GetPublishSourcePath(entry);
  std::int64_t size = 0;
  bool missing = false;
  if (SourceExists(source))
    size = GetFileSize(source);
  else if (!entry->Obsolete)
    missing = true;
  ++totalCount_;
  totalBytes_ += size;
  // The order of these cases matters: a missing source outranks everything, then a published file
  // that became obsolete is deleted, and only then is copying considered. A package starts from
  // nothing, so unchanged files are selected too, unless they are excluded or obsolete.
  if (missing) {
    node->State = psNoSource;
    node->Status = "Source Not Found";
  } else if (entry->Obsolete && entry->Published) {
    node->State = psDelete;
    node->Status = "Will Be Deleted";
  } else if ((entry->Changed || kind_ == pkPackage) && !entry->Excluded && !entry->Obsolete) {
    node->State = psChecked;
    node->Status = "Selected";
    ++selectedCount_;
    selectedBytes_ += size;
    // Stops before the root, which has no parent, so it keeps psRoot.
    for (TPublishNode* p = node->Parent; p && p->Parent; p = p->Parent) {
      p->State = psChecked;
      p->Status = "Selected";
    }
  } else {
    node->State = psUnchecked;
    node->Status.clear();
  }
  node->FileName = name;
  node->Type = typeText;
  std::string ext = ExtractFileExt(name);
  node->FileType = ext.empty() ? std::string() : ext.substr(1);
  node->Size = FormatPublishSize(size);
  node->Bytes = size;
  node->Entry = entry;
}

void TPublish::SaveNodeStates(std::map<std::string, int>& states) const {
  // Keyed by full path. A flat node's name is its whole path, so a file gives the same key in both
  // layouts, such as "\a\b.js", and keeps its state when the layout changes. The root is left out
  // because its caption is not part of any path.
  for (auto& c : root_->Children) ForEachNode(*c, [&](TPublishNode& n) { states.emplace(n.FullPath(), n.State); });
}

void TPublish::RestoreNodeStates(std::map<std::string, int>& states) {
  std::function<void(TPublishNode&)> visit = [&](TPublishNode& n) {
    auto it = states.find(n.FullPath());
    if (it != states.end()) {
      const int state = it->second;
      // A saved state is used once, by the first node with that path.
      states.erase(it);
      // psNoSource is not brought back; whether the source is missing was just determined anew.
      if (state == psChecked || state == psUnchecked || state == psDelete) {
        n.State = state;
        if (state == psChecked) {
          n.Status = "Selected";
          if (n.Entry) {
            n.Entry->Changed = true;
            n.Entry->Obsolete = false;
            n.Entry->Excluded = false;
          }
        } else if (state == psUnchecked) {
          n.Status.clear();
          if (n.Entry) n.Entry->Excluded = true;
        } else {
          n.Status = "Will Be Deleted";
          if (n.Entry) {
            n.Entry->Excluded = true;
            n.Entry->Obsolete = true;
          }
        }
      }
    }
    for (auto& c : n.Children) visit(*c);
    // The children were visited first, so their states are final here. A folder that is not
    // checked itself still shows "Selected" when a direct child is checked.
    if (n.State != psChecked) {
      for (auto& c : n.Children)
        if (c->State == psChecked) n.Status = "Selected";
    } else {
      n.Status = "Selected";
    }
  };
  for (auto& c : root_->Children) visit(*c);
}

void TPublish::ShowTotals() {
  char buf[256];
  std::snprintf(buf, sizeof buf, "Total (%d file/%s)  Selected (%d/%s)", totalCount_,
                FormatPublishSize(totalBytes_).c_str(), selectedCount_, FormatPublishSize(selectedBytes_).c_str());
  totalsText_ = buf;
  if (view_) view_->SetTotalsText(totalsText_);
}

void TPublish::ResetList() {
  try {
    LoadFrameworkList(false);
    LoadProjectBuildLists();
    RefreshList();
  } catch (const std::exception&) {
    // The old list stays; the user may try again.
  }
}

void TPublish::EntryChecked(int count, std::int64_t bytes) {
  selectedCount_ += count;
  selectedBytes_ += bytes;
  ShowTotals();
}

void TPublish::EntryUnchecked(int count, std::int64_t bytes) {
  selectedCount_ -= count;
  selectedBytes_ -= bytes;
  ShowTotals();
}

// The callbacks hold a plain pointer to this run, so they must not be kept beyond its lifetime.
TPublishTotalsHooks TPublish::TotalsHooks() {
  TPublishTotalsHooks hooks;
  hooks.OnCheck = [this](int c, std::int64_t b) { EntryChecked(c, b); };
  hooks.OnUncheck = [this](int c, std::int64_t b) { EntryUnchecked(c, b); };
  return hooks;
}

// --- walking the list for the worker ------------------------------------------------------------

bool TPublish::HasWork() const {
  if (!root_) return false;
  const std::function<bool(TPublishNode*)> any = [&](TPublishNode* node) {
    if (Yields(node, ppCopy) || Yields(node, ppDelete)) return true;
    for (auto& c : node->Children)
      if (any(c.get())) return true;
    return false;
  };
  return any(root_.get());
}

// Only leaves with an entry and a source state other than psNoSource qualify. The copy pass goes
// by the node's State, while the delete pass goes by the entry's flags: a file that was never
// published is not deleted, even if it is marked.
bool TPublish::Yields(TPublishNode* node, int pass) const {
  if (node->HasChildren() || node->State == psNoSource || !node->Entry) return false;
  if (pass == ppCopy) return node->State == psChecked;
  return node->Entry->Obsolete && node->Entry->Published;
}

// Depth-first search that makes the first match the current item. Folders passed on the way lose
// their status text, so "Selected" disappears from them as the work moves along.
bool TPublish::FindInSubtree(TPublishNode* node, int pass) {
  if (node->HasChildren()) {
    node->Status.clear();
    for (auto& c : node->Children)
      if (FindInSubtree(c.get(), pass)) return true;
    return false;
  }
  if (!Yields(node, pass)) return false;
  currentNode_ = node;
  currentEntry_ = node->Entry;
  return true;
}

void TPublish::FirstItem(int pass) {
  currentEntry_ = nullptr;
  currentNode_ = nullptr;
  for (auto& c : root_->Children)
    if (FindInSubtree(c.get(), pass)) break;
  if (view_) view_->ListStatesChanged();
}

// Continues after the current node. In the tree it searches the later siblings with their
// subtrees, then climbs and does the same for the parent, so nothing before the current node is
// visited again. When nothing is left both currentNode_ and currentEntry_ are null, which marks
// the end of the pass, and further calls stay there.
void TPublish::NextItem(int pass) {
  currentEntry_ = nullptr;
  TPublishNode* node = currentNode_;
  currentNode_ = nullptr;
  if (!node) return;
  if (treeLayout_) {
    while (node->Parent) {
      TPublishNode* parent = node->Parent;
      for (size_t i = static_cast<size_t>(node->IndexInParent()) + 1; i < parent->Children.size(); ++i)
        if (FindInSubtree(parent->Children[i].get(), pass)) {
          if (view_) view_->ListStatesChanged();
          return;
        }
      node = parent;
    }
  } else {
    for (size_t i = static_cast<size_t>(node->IndexInParent()) + 1; i < root_->Children.size(); ++i) {
      TPublishNode* n = root_->Children[i].get();
      if (Yields(n, pass)) {
        currentNode_ = n;
        currentEntry_ = n->Entry;
        break;
      }
    }
  }
  if (view_) view_->ListStatesChanged();
}

// --- start, abort and the worker's messages -----------------------------------------------------

void TPublish::CreateWorker() {
  abortFlag_ = false;
  if (workerFactory_)
    worker_ = workerFactory_(*this);
  else if (kind_ == pkFtp)
    worker_ = std::make_unique<TFtpPubThread>(*this, config_);
  else
    worker_ = std::make_unique<TDirPubThread>(*this, config_);
}

// False before the worker has started and again after it has ended, although the object still
// exists in both cases.
bool TPublish::WorkerRunning() const {
  return worker_ && worker_->Started() && !worker_->Ended();
}

void TPublish::Start() {
  if (started_) return;
  if (frameworkList_) frameworkList_->Save();
  for (auto& l : projectLists_) l->Save();
  if (view_) includeFramework_ = view_->IncludeFrameworkButton();
  {
    // Remembering the choice is not a change of the project.
    TProject* project = config_->GetProject();
    // Storing the setting below may mark the project and the configuration as modified, so both
    // flags are noted first and put back afterwards. The lock is taken before the store and lasts
    // to the end of this block.
    const bool projectModified = project && project->GetModified();
    const bool configModified = config_->GetModified();
    TOMNotificationLock lock;
    StoreBoolSetting(*config_, "publish-qxexec", includeFramework_);
    if (project && project->GetModified() != projectModified) project->SetModified(projectModified);
    if (config_->GetModified() != configModified) config_->SetModified(configModified);
  }
  if (view_) {
    view_->SetSteps(Steps());
    view_->SetAutoSort(false);
    view_->HideOtherViewTab(treeLayout_);
  }
  // Set before the worker starts, so that no refresh can slip in and replace the nodes it walks.
  // It also makes a second Start do nothing.
  started_ = true;
  if (!worker_) CreateWorker();
  worker_->Start();
}

// Asks the worker to stop but does not wait for it; StopWorker is the one that waits.
void TPublish::Abort() {
  if (worker_) worker_->Terminate();
  if (view_) view_->SetFinishedState();
}

void TPublish::StopWorker() {
  if (!worker_) return;
  worker_->Terminate();
  if (worker_->Started()) {
    // The worker may be waiting in a call to this thread: keep answering until it ends.
    while (!worker_->Ended()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Joined only after Ended reports true. Joining earlier would block this thread while the
    // worker might be waiting for it in Sync, and neither would go on.
    worker_->Join();
  }
  worker_.reset();
}

// Runs the function on the thread that owns this object and returns when it is done. On that same
// thread it is called directly, because a blocking queued call to oneself would never return.
// Capturing fn by reference is fine, as the caller waits until it has run. The owning thread must
// be processing events, which StopWorker takes care of during shutdown.
void TPublish::Sync(const std::function<void()>& fn) {
  if (QThread::currentThread() == thread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(
      this, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void TPublish::ShowStep(int step) {
  if (!view_) return;
  view_->SelectStep(step);
  // The last step is "Finish" for each kind. Both bars are set to 100 here, so they end full
  // whatever the last progress report said.
  if (step == static_cast<int>(Steps().size()) - 1) {
    TPublishProgress p;
    p.Caption = config_->GetApplicationName();
    p.FilePercent = p.TotalPercent = 100;
    view_->ShowProgress(p);
    if (view_->AutoMode()) view_->RequestAutoClose(700);
    view_->ShowCloseButton("Close");
  }
}

void TPublish::ShowWorkProgress(TBuildItem* entry, std::int64_t bytesDone, std::int64_t totalDone,
                                std::int64_t fileSize) {
  if (!view_ || !entry) return;
  TPublishProgress p;
  p.Caption = config_->GetApplicationName();
  p.Source = GetPublishSourcePath(entry);
  p.Target = (kind_ == pkFtp ? "/" : "") + GetPublishTargetPath(entry);
  // An empty file counts as 100 percent. Otherwise 512 of 2048 bytes gives 25.
  p.FilePercent = PercentOf(bytesDone, fileSize);
  // Measured against the selected bytes, not the total of the list, so the bar fills although
  // unchecked files are skipped.
  p.TotalPercent = PercentOf(totalDone, selectedBytes_);
  p.FileText = FormatPublishSize(bytesDone) + "/" + FormatPublishSize(fileSize);
  p.TotalText = FormatPublishSize(totalDone) + "/" + FormatPublishSize(selectedBytes_);
  view_->ShowProgress(p);
}

void TPublish::ShowCopyStatus(TBuildItem* entry, int status, const std::string& text) {
  // Status 3 is the error message and is handled before the null check, since it needs no entry.
  // Its slot in the table below is therefore empty and serves to keep "Aborted" at 4.
  if (status == 3) {
    ReportError(true, text);
    return;
  }
  if (!entry) return;
  TPublishNode* node = FindNodeOfEntry(*root_, entry->Name);
  if (!node) return;
  static const char* const kTexts[] = {"Waiting", "Processing", "Completed", "", "Aborted"};
  if (status >= 0 && status <= 4) node->Status = kTexts[status];
  if (view_) view_->ListStatesChanged();
}

void TPublish::ReportError(bool fatal, const std::string& text) {
  if (!view_) return;
  // A fatal error also opens the message box, but it still goes on to the error list below like
  // any other.
  if (fatal) {
    view_->ShowCloseButton("Close");
    view_->ShowErrorBox("Error " + text);
  }
  std::string line;
  // Names the file being worked on, if there is one; errors outside a file, such as while
  // connecting, appear without it.
  if (currentEntry_) line = "File Copy Error : \"" + currentEntry_->Name + "\" ";
  view_->AddErrorLine(line + "Error : " + text);
}

void TPublish::ShowConnectionStatus(int kind) {
  static const char* const kTexts[] = {"Connecting...", "Reconnecting...", "Connected", "Disconnected"};
  if (view_ && kind >= 0 && kind <= 3) view_->SetConnectionText(kTexts[kind]);
}

void TPublish::EntryDeleted() {
  if (currentNode_) currentNode_->Status = "Deleted";
  if (currentEntry_) {
    // Obsolete with Published cleared means the file is gone from the target, so Yields no longer
    // offers the entry for deletion. currentNode_ is kept because NextItem continues from it.
    currentEntry_->Obsolete = true;
    currentEntry_->Published = false;
  }
  if (view_) view_->ListStatesChanged();
}

void TPublish::EntryCopied(TBuildItem* entry) {
  if (entry) entry->MarkPublished();
}

// Makes an entry that belongs to no build list, so saving the lists does not record it. It becomes
// the current entry without a node, which lets error lines name it. The run owns it, and the next
// call replaces it.
TBuildItem* TPublish::AddTouchEntry() {
  touchEntry_ = std::make_unique<TBuildItem>();
  touchEntry_->Name = kTouchEntryName;
  currentEntry_ = touchEntry_.get();
  return currentEntry_;
}

void TPublish::SaveBuildLists() {
  for (auto& l : projectLists_) l->Save();
  if (frameworkList_) frameworkList_->Save();
}

void TPublish::Finished() {
  if (!view_) return;
  view_->SetFinishedState();
  // Start switched automatic sorting off so that rows would not move during the run; it is turned
  // on again here.
  view_->SetAutoSort(true);
  view_->ShowCloseButton("Close");
}

// An empty result means that no archive is wanted: the target is not a local folder, the setting
// is off, or the file name is empty after macros are expanded.
std::string TPublish::WarFolder() const {
  if (kind_ != pkLocal || !ReadBoolSetting(*config_, "generate-war-file") || WarFileName().empty()) return {};
  return targetFolder_;
}

std::string TPublish::WarFileName() const {
  return Trim(PathOrganizer().ExpandMacros(config_->GetSubValue("war-file-name")));
}

}  // namespace qx
