/*
 * Carries out the project explorer's commands on sites, pages, folders and files. A typical
 * command reads the selected node, works out its folder on the disk, lets a dialog choose names,
 * then changes the model and the explorer nodes together. The restore commands hand the names
 * already held to the dialog as exclusions and test them again before adding. Dialogs run through
 * replaceable function members, which the constructor fills with the real ones. The installer at
 * the end binds the commands to named actions and catches what they throw, so a command may report
 * a bad selection by throwing.
 */
#include "studio/sitecommands.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>

#include "controller/controllermessages.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/membership.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/explorertree.h"
#include "studio/insertdialogs.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "studio/restoredialogs.h"

namespace qx {

namespace {

constexpr const char* kNotAContainer = "Selected item is not a valid container to insert a file.";
constexpr const char* kFoldersUnder = "Folders can be created under sites and other folders.";

// False for a missing path as well as for a plain file, so a false answer alone does not mean that
// the folder can be created.
bool IsFolderAt(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isDir();
}

bool IsFileAt(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isFile();
}

// The absolute folder that holds the page's file.
std::string PageFileFolder(TEPage* page) {
  // The file name is cut off and the backslash kept: a page file that resolves to
  // "C:\p\shop\index.qxpa" gives "C:\p\shop\".
  return PathAppendBackslash(ExtractFilePath(ResolveProjectPath(GetPageFileName(page), false)));
}

// "." and ".." would stand for the folder itself or the one above it, and a
// trailing dot is dropped by some file systems: none of them names a new folder.
bool IsNewFolderName(const std::string& name) {
  // back() needs a non-empty name; NewFolder turns blank names away before it asks here.
  return IsValidPathName(name) && name != "." && name != ".." && name.back() != '.';
}

// Compares with SamePathText, the rule for paths, and not with the strings' own equality.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SamePathText(n, name); });
}

}  // namespace

TSiteCommands::TSiteCommands(QWidget* owner, TExplorerTreeList* tree, std::function<TProjectHandler*()> controller)
    : QObject(owner), owner_(owner), tree_(tree), controller_(std::move(controller)) {
  // The commands call these five without testing for an empty function, so a replacement must be
  // callable. ChooseFilesToBring is tested before its call.
  RunInsertPage = [](TInsertPageForm& d) { return d.Execute(); };
  RunInsertFile = [](TInsertFileForm& d) { return d.Execute(); };
  RunInsertFolder = [](TInsertFolderForm& d) { return d.Execute(); };
  RunRestoreSite = [](TDovaruVivaForm& d) { return d.Execute(); };
  RunRestoreFolder = [](TRestoreFoldersForm& d) { return d.Execute(); };
  ChooseFilesToBring = [this](std::vector<std::string>& files) {
    return OpenFilesDialog("All files (*.*)|*.*", "", "Bring file(s)", owner_, files);
  };
}

// Defined here because destroying the unique_ptr members needs the complete dialog types, which
// the header only declares.
TSiteCommands::~TSiteCommands() = default;

// Built at first use and then reused. RestorePages and RestorePageVariants share this form, so
// each sets the exclusions, folder, both filters and the caption anew; a setting left out would
// carry over from the other command.
TInsertPageForm& TSiteCommands::InsertPageForm() {
  if (!insertPage_) insertPage_ = std::make_unique<TInsertPageForm>(owner_);
  return *insertPage_;
}
// Shared by InsertFiles and ChangeFile in the same way, which is why both set the checkboxes and
// multiple selection explicitly.
TInsertFileForm& TSiteCommands::InsertFileForm() {
  if (!insertFile_) insertFile_ = std::make_unique<TInsertFileForm>(owner_);
  return *insertFile_;
}
TInsertFolderForm& TSiteCommands::InsertFolderForm() {
  if (!insertFolder_) insertFolder_ = std::make_unique<TInsertFolderForm>(owner_);
  return *insertFolder_;
}
TDovaruVivaForm& TSiteCommands::DovaruVivaForm() {
  if (!dovaruViva_) dovaruViva_ = std::make_unique<TDovaruVivaForm>(owner_);
  return *dovaruViva_;
}
TRestoreFoldersForm& TSiteCommands::RestoreFoldersForm() {
  if (!restoreFolders_) restoreFolders_ = std::make_unique<TRestoreFoldersForm>(owner_);
  return *restoreFolders_;
}

bool TSiteCommands::insideProject(const std::string& path, const std::string& what) const {
  return IsInsideProjectFolder(path, what);
}

void TSiteCommands::refreshExplorer() {
  if (UpdateExplorerActions) UpdateExplorerActions();
}

// --- selection ----------------------------------------------------------------------------------

TOMNode* TSiteCommands::selectedObject() const {
  return SelectedObject(tree_);
}

TProjectSite* TSiteCommands::GetSelectedSite() const {
  return SelectedSite(tree_);
}

TEFolder* TSiteCommands::GetSelectedFolder() const {
  // Null when nothing is selected and also when the selection is another kind of node; callers
  // need not tell the two apart.
  return dynamic_cast<TEFolder*>(selectedObject());
}

TFileItem* TSiteCommands::GetSelectedFileItem() const {
  return dynamic_cast<TFileItem*>(selectedObject());
}

TEPage* TSiteCommands::GetSelectedPage(bool includeTemplates) const {
  return SelectedPage(tree_, includeTemplates);
}

// The tree node decides as well as the object: a page shown on a node that is not a site template
// node gives null.
TEPage* TSiteCommands::GetSelectedSiteTemplate() const {
  QTreeWidgetItem* node = tree_ ? tree_->currentItem() : nullptr;
  return IsSiteTemplateNode(node) ? dynamic_cast<TEPage*>(selectedObject()) : nullptr;
}

// --- sites --------------------------------------------------------------------------------------

void TSiteCommands::NewSite() {
  TProjectHandler* c = controller();
  // An unset CreatingPage hook counts as no page being made.
  if (!c || !c->Project() || CreatingSite || (CreatingPage && CreatingPage())) return;
  if (tree_ && tree_->IsEditing()) {
    ShowMessage("A new page can not be created while editing another page's name.", TMsgDlgType::mtError, "Error");
    return;
  }
  // Runs on each way out, including the return for a missing site and a throw. The flag is put
  // back before the refresh, so the actions are updated when site creation is already over.
  struct Guard {
    TSiteCommands& s;
    bool was;
    ~Guard() {
      s.CreatingSite = was;
      s.refreshExplorer();
    }
  } guard{*this, CreatingSite};
  CreatingSite = true;
  bool created = false;
  TProjectSite* site = c->AddSite("", created);
  if (!site) return;
  // Set-up comes before the save so that the folder and first page it adds are in the model when
  // the site file is written. The snapshots wait for a successful save.
  SetUpNewSite(site);
  if (SaveSiteFile(site)) {
    c->SnapshotProjectFiles();
    c->SnapshotSiteFiles(site);
  }
}

// Also reached through the main window's hook, so it checks for itself that the site belongs to
// the open project. The parts fail separately: a template or data source failure goes to the event
// log, a failure with the images folder shows a message, and both let the work go on. An exception
// from NewPage goes to the caller.
void TSiteCommands::SetUpNewSite(TProjectSite* site) {
  TProjectHandler* c = controller();
  if (!c || !site || site->GetProject() != c->Project()) return;
  const bool was = CreatingSite;
  // Lives to the end of the function, so the folder node, the first page and the expansion all
  // fall within one explorer update.
  TExplorerUpdate update(c->Explorer());
  try {
    c->EnsureSiteTemplateFile(site);
    c->EnsureDataSourcePageFile(site);
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 0);
  }
  // Declared outside the try so that the handler can name the path once it is known.
  std::string folder;
  try {
    TEFolder* images = site->Folders().FindOrAdd("images");
    images->SetCaption("images");
    c->Explorer().AddFolderNodes(site, images);
    folder = GetFolderNodePath(images);
    if (!IsFolderAt(folder) && !PathCreateFolderTree(folder))
      ShowErrorBox(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folder)));
  } catch (const std::exception&) {
    ShowErrorBox(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folder)));
  }
  // Page creation shares this re-entry guard, so the flag is lowered while NewPage runs.
  // Afterwards the earlier value returns, also on a throw: true when NewSite is the caller, false
  // when the hook calls with no site creation under way.
  CreatingSite = false;
  try {
    if (NewPage) NewPage(site, "index");
  } catch (...) {
    CreatingSite = was;
    throw;
  }
  CreatingSite = was;
  if (TProjectExplorer* ex = ProjectExplorerOf(c))
    if (TExplorerNode* node = ex->NodeOf(site)) node->setExpanded(true);
  refreshExplorer();
}

// Turns an exception from the save into false and an event log entry, so callers have one kind of
// failure to test.
bool TSiteCommands::SaveSiteFile(TProjectSite* site) {
  TProjectHandler* c = controller();
  if (!c) return false;
  try {
    return c->SaveSite(site);
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 0);
    return false;
  }
}

// An open page refuses the removal outright, before any question. A site without subpages needs no
// confirmation; otherwise the user's answer decides.
bool TSiteCommands::CanRemoveSite(TProjectSite* site) {
  TProjectHandler* c = controller();
  if (!c || !c->Project() || !IsSiteOfProject(c->Project(), site)) return false;
  if (SiteHasOpenPage(site)) {
    ShowSiteOpenWarning();
    return false;
  }
  if (site->SubPages().Count() == 0) return true;
  return ConfirmRemoveSite();
}

void TSiteCommands::RemoveSelectedSite() {
  TProjectSite* site = GetSelectedSite();
  if (!controller() || !site || !CanRemoveSite(site)) return;
  // The controller keeps its sites: the files stay and nothing leaves the project.
}

void TSiteCommands::RestoreSite() {
  TProjectHandler* c = controller();
  if (!c || !c->Project()) return;
  const std::string folder = PathOrganizer().ProjectDir();
  if (!IsFolderAt(folder)) return;
  TDovaruVivaForm& d = DovaruVivaForm();
  // The excluded list is changed in place through a reference, so the search stays suspended until
  // the folder, the mask and the last name are set. A site named "shop" excludes "shop.qxsi".
  d.SuspendSearch();
  d.SetSearchFolder(folder);
  d.SetFileMask("*.qxsi");
  std::vector<std::string>& excluded = d.ExcludedNames();
  excluded.clear();
  TProjectSiteList& sites = c->Project()->Sites();
  for (int i = 0; i < sites.Count(); ++i) excluded.push_back(sites.GetItem(i)->GetName() + ".qxsi");
  d.ResumeSearch();
  if (!RunRestoreSite(d)) return;
  // The set drops names that were checked twice and fixes the order in which sites are added.
  std::set<std::string> chosen;
  for (const std::string& n : d.GetCheckedNames()) chosen.insert(n);
  for (const std::string& name : chosen) {
    // The path is rebuilt from the bare title and the project folder, so "shop.qxsi" becomes
    // "shop" and a folder part in the chosen name has no effect.
    const std::string base = ExtractFileTitle(name);
    if (sites.FindByName(base)) continue;
    const std::string file = PathAppendBackslash(folder) + base + ".qxsi";
    if (!insideProject(file, "restoring the site") || !IsFileAt(file)) continue;
    bool saved = false;
    // The node is added only when the project can now find a site under the file's title.
    if (c->AddSiteFromFile(file, saved))
      if (TProjectSite* site = sites.FindByName(base)) c->Explorer().AddSiteNodes(site);
  }
  refreshExplorer();
}

// --- pages --------------------------------------------------------------------------------------

void TSiteCommands::RestorePages() {
  TProjectHandler* c = controller();
  TEPage* container = GetSelectedPage(false);
  // A site is itself a TEPage, so it can stand in as the container when no page is selected.
  if (!container) container = GetSelectedSite();
  if (!c || !container) return;
  // Subpages lie in a folder named like the container's file without its extension:
  // "shop\index.qxpa" keeps them in "shop\index".
  const std::string pageFolder = StripFileExt(ResolveProjectPath(GetPageFileName(container), false));
  if (!insideProject(pageFolder, "restoring pages into")) return;
  if (!IsFolderAt(pageFolder)) return;
  std::vector<std::string> taken;
  TEPageList& pages = container->SubPages();
  for (int i = 0; i < pages.Count(); ++i) taken.push_back(ExtractFileName(GetPageFileName(pages.GetItem(i))));
  TInsertPageForm& d = InsertPageForm();
  d.SetExcludedPages(taken);
  d.SetFolder(pageFolder);
  d.SetFilter("*.qxpa");
  // Files that start with "_." belong to page variants, which RestorePageVariants handles.
  d.SetExcludeFilter("_.*");
  d.SetCaption("Restore page(s)");
  if (!RunInsertPage(d)) return;
  // The container's stored folder, in project notation.
  std::string stored = container->GetFileName();
  // ":\shop\index.qxpa" becomes ":\shop\index\", and an empty name becomes the root ":\". A name
  // without the prefix gains it on the next line: "shop.qxsi" gives "shop\", then ":\shop\".
  stored = stored.empty() ? ":\\" : ExtractFilePath(stored) + ExtractFileTitle(stored) + "\\";
  if (!StartsWithText(stored, ":\\")) stored = ":\\" + stored;
  TExplorerUpdate update(c->Explorer());
  for (const std::string& file : d.GetSelectedPages()) {
    const std::string name = ExtractFileTitle(file);
    if (pages.Find(name)) continue;
    const std::string pageFile = stored + name + ".qxpa";
    // Checked before AddPage, so a refused path leaves no page behind in the model.
    if (!insideProject(ResolveProjectPath(pageFile, false), "restoring the page")) continue;
    TEPage* page = pages.AddPage(name);
    if (!page) continue;
    page->SetFileName(pageFile);
    c->Explorer().AddPageNode(container, page);
  }
  refreshExplorer();
}

void TSiteCommands::RestorePageVariants() {
  TProjectHandler* c = controller();
  auto* container = dynamic_cast<TVPage*>(GetSelectedPage(true));
  // A variant cannot hold variants of its own, so a selected alternate page ends the command.
  if (!c || !container || container->IsAlternatePage()) return;
  const std::string file = GetPageFileName(container);
  const bool isTemplate = dynamic_cast<TSiteTemplate*>(container) != nullptr;
  // A page's variants lie in the folder named after its file: ":\shop\index.qxpa" gives
  // ":\shop\index\". For a site template the file's own folder is dropped and the title is put
  // under the root, so the title "shop" gives ":\shop\".
  const std::string stored = (isTemplate ? std::string(":\\") : ExtractFilePath(file)) + ExtractFileTitle(file) + "\\";
  const std::string folder = ResolveProjectPath(stored, false);
  if (!insideProject(folder, "restoring page variants into")) return;
  if (!IsFolderAt(folder)) return;
  std::vector<std::string> taken;
  TVAltPageList& variants = container->Alternates();
  for (int i = 0; i < variants.Count(); ++i) taken.push_back(ExtractFileName(GetPageFileName(variants.GetItem(i))));
  TInsertPageForm& d = InsertPageForm();
  d.SetExcludedPages(taken);
  d.SetFolder(folder);
  d.SetFilter("_.*.qxpa");
  d.SetExcludeFilter("");
  d.SetCaption("Restore page(s)");
  if (!RunInsertPage(d)) return;
  TExplorerUpdate update(c->Explorer());
  for (const std::string& chosen : d.GetSelectedPages()) {
    std::string name = ExtractFileTitle(chosen);
    // The model keeps the name without the marker: "_.print.qxpa" has the title "_.print" and
    // becomes "print". The stored file name below puts the marker back.
    if (StartsWithText(name, "_.")) name.erase(0, 2);
    if (name.empty() || variants.Contains(name)) continue;
    TVPage* variant = variants.AddAlternate(name, "");
    if (!variant) continue;
    variant->SetFileName(stored + "_." + name + ".qxpa");
    c->Explorer().AddPageNode(container, variant);
  }
  refreshExplorer();
}

// --- folders ------------------------------------------------------------------------------------

void TSiteCommands::NewFolder() {
  TProjectHandler* c = controller();
  TProjectSite* site = GetSelectedSite();
  // From the check below on, exactly one of site and parentFolder is set; the later choices
  // between them rely on that.
  TEFolder* parentFolder = site ? nullptr : GetSelectedFolder();
  if (!site && !parentFolder) throw EQXDesignerErrorMessage(kFoldersUnder);
  if (!c) return;
  const std::string parentPath = site ? GetSiteNodePath(site) : GetFolderNodePath(parentFolder);
  TInsertFolderForm& d = InsertFolderForm();
  // Server item types are offered directly under a site; inside another folder the user has to
  // name the folder.
  d.SetUserDefinedOnly(parentFolder != nullptr);
  if (!RunInsertFolder(d)) return;
  std::string name, caption;
  const bool serverType = !d.IsUserDefined() && d.IsServerItemType();
  if (serverType) {
    caption = d.GetServerItemType();
    // The two lists run in parallel: the index of the chosen caption gives the name. When no
    // caption matches, the name stays empty and the blank name check below raises the error.
    std::vector<std::string> names, captions;
    ListServerItemTypeNames(names);
    ListServerItemTypeCaptions(captions);
    for (size_t i = 0; i < captions.size() && i < names.size(); ++i)
      if (captions[i] == caption) name = names[i];
    // The type lists may mark a name with a leading colon, which cannot be part of a folder name:
    // ":abc" becomes "abc".
    if (!name.empty() && name.front() == ':') name.erase(0, 1);
  } else {
    name = caption = d.GetFolderName();
  }
  if (Trim(name).empty()) throw EQXDesignerErrorMessage("A folder name cannot be blank.");
  if (!IsNewFolderName(name)) throw EQXDesignerErrorMessage(Format("\"%s\" is not a valid folder name.", caption));
  const std::string path = PathAppendBackslash(parentPath) + name + "\\";
  if (!insideProject(path, "creating folder")) return;
  // A folder already on the disk is taken into the project as it is; one that is missing is made
  // first.
  if (!IsFolderAt(path) && !PathCreateFolderTree(path)) return;
  TEFolderList& list = site ? site->Folders() : parentFolder->SubFolders();
  if (list.Find(name))
    throw EQXDesignerErrorMessage(
        Format("A folder named \"%s\" already exists. Specify a different name.", site ? name : caption));
  TEFolder* folder = list.FindOrAdd(name);
  if (site && serverType) folder->SetExecutable(true);
  folder->SetCaption(caption);
  // The cast gives both branches of the choice the common type TOMNode*.
  c->Explorer().AddFolderNodes(site ? static_cast<TOMNode*>(site) : parentFolder, folder);
  refreshExplorer();
}

void TSiteCommands::RemoveSelectedFolder() {
  TProjectHandler* c = controller();
  TEFolder* folder = GetSelectedFolder();
  if (!c || !folder) return;
  // The explorer is told while the folder and its owner can still be read; after Free the pointer
  // must not be used.
  c->Explorer().FolderNodeRemoved(folder->GetOwner(), folder);
  TOMNode::Free(folder);
  refreshExplorer();
}

void TSiteCommands::RestoreFolders() {
  TProjectHandler* c = controller();
  TProjectSite* site = GetSelectedSite();
  TEFolder* parentFolder = site ? nullptr : GetSelectedFolder();
  if (!site && !parentFolder) throw EQXDesignerErrorMessage(kFoldersUnder);
  if (!c) return;
  // Under a site three kinds of folder are left out: the server item types, the folders that carry
  // a page's name because they hold its subpages, and the folders already in the project. Under a
  // folder only its present subfolders are.
  std::vector<std::string> leftOut;
  if (site) {
    std::vector<std::string> types;
    ListServerItemTypeNames(types);
    // Taken by value because the leading colon is cut from the copy.
    for (std::string t : types) {
      if (!t.empty() && t.front() == ':') t.erase(0, 1);
      leftOut.push_back(t);
    }
    for (int i = 0; i < site->SubPages().Count(); ++i) leftOut.push_back(site->SubPages().GetItem(i)->GetName());
    for (int i = 0; i < site->Folders().Count(); ++i) leftOut.push_back(site->Folders().GetItem(i)->GetName());
  } else {
    for (int i = 0; i < parentFolder->SubFolders().Count(); ++i)
      leftOut.push_back(parentFolder->SubFolders().GetItem(i)->GetName());
  }
  const std::string parentPath = site ? GetSiteNodePath(site) : GetFolderNodePath(parentFolder);
  TRestoreFoldersForm& d = RestoreFoldersForm();
  d.BeginUpdate();
  d.SetFolder(PathAppendBackslash(parentPath));
  d.SetExistingFolders(leftOut);
  d.EndUpdate();
  if (!RunRestoreFolder(d)) return;
  TEFolderList& list = site ? site->Folders() : parentFolder->SubFolders();
  TOMNode* parent = site ? static_cast<TOMNode*>(site) : parentFolder;
  bool added = false;
  TExplorerUpdate update(c->Explorer());
  for (const std::string& name : d.GetMarkedFolders()) {
    // leftOut was gathered before the dialog; list.Find also catches a name that this loop has
    // just added.
    if (name.empty() || Contains(leftOut, name) || list.Find(name)) continue;
    const std::string path = PathAppendBackslash(parentPath) + name + "\\";
    // Restoring takes in folders that exist on the disk and, unlike NewFolder, makes none.
    if (!insideProject(path, "restoring folder") || !IsFolderAt(path)) continue;
    TEFolder* folder = list.FindOrAdd(name);
    folder->SetCaption(name);
    c->Explorer().AddFolderNodes(parent, folder);
    added = true;
  }
  if (added)
    if (TProjectExplorer* ex = ProjectExplorerOf(c))
      if (TExplorerNode* node = ex->NodeOf(parent)) node->setExpanded(true);
  refreshExplorer();
}

// --- files --------------------------------------------------------------------------------------

std::string TSiteCommands::TargetFolder() {
  // With a page selected, files go beside the page's own file and not into the folder of its
  // subpages.
  std::string folder;
  if (TProjectSite* site = GetSelectedSite())
    folder = GetSiteNodePath(site);
  else if (TEFolder* f = GetSelectedFolder())
    folder = GetFolderNodePath(f);
  else if (TEPage* page = GetSelectedPage(false))
    folder = PageFileFolder(page);
  else
    throw EQXDesignerErrorMessage(kNotAContainer);
  folder = PathAppendBackslash(folder);
  // The check precedes the creation, so nothing is made outside the project folder.
  if (!insideProject(folder, "creating folder")) throw EQXDesignerErrorMessage(kNotAContainer);
  if (!IsFolderAt(folder) && !PathCreateFolderTree(folder))
    throw EQXDesignerErrorMessage(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folder)));
  return folder;
}

namespace {

void AddItems(const TFileItemList& items, std::vector<std::string>& out) {
  for (int i = 0; i < items.Count(); ++i) out.push_back(items.GetItem(i)->GetName());
}

// Adds bare file names such as "index.qxpa", to be compared with the names of files in one folder.
void AddPageFiles(const TEPageList& pages, std::vector<std::string>& out) {
  for (int i = 0; i < pages.Count(); ++i) out.push_back(ExtractFileName(GetPageFileName(pages.GetItem(i))));
}

// What a target already holds (one of the file commands).
std::vector<std::string> NamesPresentIn(TOMNode* target) {
  std::vector<std::string> out;
  // Must stand before the page test: a site is a TEPage too, and in that branch the files of its
  // own pages would not be listed.
  if (auto* site = dynamic_cast<TProjectSite*>(target)) {
    AddItems(site->FileItems(), out);
    AddPageFiles(site->SubPages(), out);
  } else if (auto* folder = dynamic_cast<TEFolder*>(target)) {
    AddItems(folder->Items(), out);
  } else if (auto* page = dynamic_cast<TEPage*>(target)) {
    AddItems(page->FileItems(), out);
    // A page's target folder is the one that holds its file, so the owner's files, the sibling
    // pages and the owner's variants take up names there as well.
    if (auto* owner = dynamic_cast<TEPage*>(page->GetOwner())) {
      AddItems(owner->FileItems(), out);
      AddPageFiles(owner->SubPages(), out);
      if (auto* vowner = dynamic_cast<TVPage*>(owner)) AddPageFiles(vowner->Alternates(), out);
    }
  }
  return out;
}

// A site is served by the page branch. Null stands for a node without file items, and both callers
// stop on it.
TFileItemList* ItemsOf(TOMNode* target) {
  if (auto* folder = dynamic_cast<TEFolder*>(target)) return &folder->Items();
  if (auto* page = dynamic_cast<TEPage*>(target)) return &page->FileItems();
  return nullptr;
}

}  // namespace

// With nothing selected the casts all fail and the list is empty.
std::vector<std::string> TSiteCommands::PresentNames() {
  return NamesPresentIn(selectedObject());
}

void TSiteCommands::InsertFiles() {
  TProjectHandler* c = controller();
  // Throws for a selection that cannot hold files, which ends the command before a dialog is
  // prepared.
  const std::string folder = TargetFolder();
  TOMNode* target = selectedObject();
  TFileItemList* items = ItemsOf(target);
  if (!c || !items || !IsFolderAt(folder)) return;
  // A site passes the first cast as well, so it is ruled out by the second; the "_.*" filter for
  // variant files then applies to true pages alone.
  const bool pageTarget = dynamic_cast<TEPage*>(target) && !dynamic_cast<TProjectSite*>(target);
  TInsertFileForm& d = InsertFileForm();
  d.SetExcludedFiles(NamesPresentIn(target));
  d.SetFolder(folder);
  d.SetCheckboxes(true);
  d.SetMultiSelect(true);
  d.SetFilter("*.*");
  d.SetExcludeFilter(pageTarget ? "_.*" : "");
  d.SetCaption("Insert file(s)");
  if (!RunInsertFile(d)) return;
  TExplorerUpdate update(c->Explorer());
  for (const std::string& name : d.GetSelectedFiles()) {
    // Also passes over a name that was selected twice, since the first round has added it.
    if (items->Find(name)) continue;
    if (TFileItem* item = items->Add(name)) c->Explorer().AddFileItemNode(target, item);
  }
  refreshExplorer();
}

void TSiteCommands::ChangeFile() {
  TProjectHandler* c = controller();
  TFileItem* item = GetSelectedFileItem();
  if (!c || !item || !item->GetOwner()) return;
  // The folder comes from the item's owner, because the selected node is the file itself and
  // TargetFolder would refuse it.
  TOMNode* owner = item->GetOwner();
  std::string folder;
  if (auto* site = dynamic_cast<TProjectSite*>(owner))
    folder = GetSiteNodePath(site);
  else if (auto* page = dynamic_cast<TEPage*>(owner))
    folder = PageFileFolder(page);
  else if (auto* f = dynamic_cast<TEFolder*>(owner))
    folder = GetFolderNodePath(f);
  // The folder must already exist here; unlike TargetFolder, this command does not make it.
  if (folder.empty() || !IsFolderAt(folder) || !insideProject(folder, "changing the file in"))
    throw EQXDesignerErrorMessage(kNotAContainer);
  TInsertFileForm& d = InsertFileForm();
  d.SetExcludedFiles(NamesPresentIn(owner));
  d.SetFolder(folder);
  // One item can take one new name, so the dialog allows a single choice and the first name is
  // used.
  d.SetCheckboxes(false);
  d.SetMultiSelect(false);
  d.SetFilter("*.*");
  d.SetExcludeFilter("_.*");
  d.SetCaption("Insert file(s)");
  if (!RunInsertFile(d)) return;
  const std::vector<std::string> chosen = d.GetSelectedFiles();
  if (chosen.empty()) return;
  // A name the owner already holds (an item or a page's file) changes nothing.
  TFileItemList* items = ItemsOf(owner);
  if (!items || items->Find(chosen.front()) || Contains(NamesPresentIn(owner), chosen.front())) return;
  // The item keeps its identity and its explorer node; the name and the node's text change, and no
  // node is added or removed.
  item->SetName(chosen.front());
  if (TProjectExplorer* ex = ProjectExplorerOf(c))
    if (TExplorerNode* node = ex->NodeOf(item)) {
      TExplorerUpdate update(*ex);
      node->setText(0, ToQString(chosen.front()));
    }
  refreshExplorer();
}

void TSiteCommands::BringFiles() {
  const std::string folder = TargetFolder();
  std::vector<std::string> present;
  // Full paths, to match what the file dialog returns. TargetFolder ends in a backslash, so
  // "C:\p\shop\" and "logo.png" join directly.
  for (const std::string& n : PresentNames()) present.push_back(folder + n);
  std::vector<std::string> files;
  if (!ChooseFilesToBring || !ChooseFilesToBring(files)) return;
  // Every file is checked before the first copy starts; one that fails a check is passed over
  // without stopping the rest.
  std::vector<std::string> sources;
  for (const std::string& file : files) {
    // A file that already lies in the target folder would be copied onto itself.
    if (SamePathText(PathAppendBackslash(ExtractFilePath(file)), folder)) continue;
    if (Contains(present, file) || !IsFileAt(file)) continue;
    // A file of that name already in the target stays as it is.
    if (IsFileAt(folder + ExtractFileName(file))) continue;
    if (!insideProject(folder + ExtractFileName(file), "bringing the file to")) continue;
    sources.push_back(file);
  }
  CopyFilesInto(sources, folder, owner_);
}

void TSiteCommands::RemoveSelectedFile() {
  TProjectHandler* c = controller();
  TFileItem* item = GetSelectedFileItem();
  if (!c || !item) return;
  // As with folders, the explorer hears of the removal before the item is freed.
  c->Explorer().FileNodeRemoved(item->GetOwner(), item);
  TOMNode::Free(item);
  refreshExplorer();
}

// --- the main window ----------------------------------------------------------------------------

TSiteCommands* InstallSiteCommands(TMainForm& form) {
  // Null when the window's tree is of another class.
  auto* tree = qobject_cast<TExplorerTreeList*>(form.ExplorerTreeList());
  TMainForm* f = &form;
  // The window is the QObject parent and deletes the object, so the returned pointer is not the
  // caller's to delete. The controller is asked for at each use, so a change of project handler is
  // followed.
  auto* s = new TSiteCommands(&form, tree, [f] { return f->Controller(); });
  s->UpdateExplorerActions = [f] { f->Commands().UpdateExplorerActions(); };
  TMainActions& a = form.Commands().Actions();
  // Wraps each command so that a standard exception, such as the designer errors for a bad
  // selection, goes to the main window's exception handler and does not leave the action handler.
  const auto bind = [&a, f](const char* name, std::function<void()> run) {
    a.SetHandler(name, [f, run = std::move(run)] {
      try {
        run();
      } catch (const std::exception& e) {
        f->SystemEventsException(e);
      }
    });
  };
  bind("actFileNewSite1", [s] { s->NewSite(); });
  bind("actProjectDovaruViva1", [s] { s->RestoreSite(); });
  bind("actProjectRemoveSite1", [s] { s->RemoveSelectedSite(); });
  bind("actProjectSiteName1", [] {});
  bind("actFileInsertPage1", [s] { s->RestorePages(); });
  bind("actFileInsertAlternatePage1", [s] { s->RestorePageVariants(); });
  bind("actFileInsertFolder1", [s] { s->NewFolder(); });
  bind("actFileRemoveFolder1", [s] { s->RemoveSelectedFolder(); });
  bind("actFileRestoreFolder1", [s] { s->RestoreFolders(); });
  bind("actFileInsertFile1", [s] { s->InsertFiles(); });
  bind("actFileBringFile1", [s] { s->BringFiles(); });
  bind("actFileChangeFile1", [s] { s->ChangeFile(); });
  bind("actFileRemoveFile1", [s] { s->RemoveSelectedFile(); });
  // A hook that is already set is kept.
  if (!form.Hooks().SetUpNewSite) form.Hooks().SetUpNewSite = [s](TProjectSite* site) { s->SetUpNewSite(site); };
  // Stale undo snapshots go once a project has opened.
  std::function<void()>& afterOpen = form.ProjectCommands().Hooks().AfterOpen;
  // The lambda copies the earlier hook before the assignment replaces it, so both run, the earlier
  // one first. The project folder is read when the hook runs and so is that of the project just
  // opened.
  afterOpen = [previous = afterOpen, f] {
    if (previous) previous();
    StartHistoryCleanup(f->HistoryFinder(), PathOrganizer().ProjectDir());
  };
  return s;
}

}  // namespace qx
