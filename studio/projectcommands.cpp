#include "studio/projectcommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include "controller/projecthandler.h"
#include "deploy/gui/depconfigdialog.h"
#include "deploy/gui/serveritems.h"
#include "designer/pageform.h"
#include "foundation/buildstate.h"
#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/locales.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "model/notify.h"
#include "model/serveritemtypes.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"

namespace qx {

namespace {

constexpr const char* kInvalidName = "Project name is invalid. Use only ANSI letters, numbers and underscore";
constexpr std::uint8_t kPropertyType = 43;

bool IsAsciiLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool NativeFolderExists(const std::string& studioPath) {
  return !studioPath.empty() && QFileInfo(ToQString(ToNativePath(studioPath))).isDir();
}

bool NativeFileExists(const std::string& studioPath) {
  return !studioPath.empty() && QFileInfo(ToQString(ToNativePath(studioPath))).isFile();
}

// Settings colours ($00BBGGRR) as the page windows take them (RGB).
std::uint32_t ToRgb(int color) {
  const auto c = static_cast<std::uint32_t>(color);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

bool ParseInt(const std::string& text, int& value) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(Trim(text), &used);
    if (used != Trim(text).size()) return false;
    value = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

int ClampStep(int step) {
  return std::clamp(step, 2, 40);
}

template <class F>
void Swallowed(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
  }
}

// The project's property of that name, added without marking the project modified.
TProperty* EnsureProperty(TProject* project, const char* name) {
  if (TProperty* p = project->SubProperties().Find(name)) return p;
  return project->SubProperties().AddProperty(name, kPropertyType);
}

// Keeps the modified mark as it was while the page-design values go in.
class TUnmarkedChange {
public:
  explicit TUnmarkedChange(TProjectHandler* controller)
      : controller_(controller), was_(controller->IsProjectModified()) {
    LockOMNotifications();
  }
  ~TUnmarkedChange() {
    UnlockOMNotifications();
    controller_->SetProjectModified(was_);
  }
  TUnmarkedChange(const TUnmarkedChange&) = delete;
  TUnmarkedChange& operator=(const TUnmarkedChange&) = delete;

private:
  TProjectHandler* controller_;
  bool was_;
};

}  // namespace

bool IsValidProjectName(const std::string& name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!IsAsciiLetterOrDigit(first) && first != '_') return false;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!IsAsciiLetterOrDigit(c) && c != '_' && c != '-') return false;
  }
  return true;
}

TProjectCommandHooks StandardProjectCommandHooks() {
  TProjectCommandHooks h;
  h.PickFolder = [](const std::string& initialDir, std::string& folder) {
    return SelectFolderDialog(initialDir, "Create new project", folder, MainForm);
  };
  h.PickProjectFile = [](const std::string& initialDir, std::string& file) {
    return OpenFileDialog("Quillon Projects (*.qxpr)|*.qxpr", initialDir, "Open an existing project", MainForm, file);
  };
  return h;
}

TProjectCommands::TProjectCommands(TMainForm* form, TProjectHandler* controller)
    : QObject(form), form_(form), controller_(controller), hooks_(StandardProjectCommandHooks()) {
  TEMRULister& mru = form_->MRUsedLister();
  mru.OnItemAdded = [this](TEMRUItem*, int) { refillReopenMenu(); };
  mru.OnItemDeleted = [this](TEMRUItem*, int) { refillReopenMenu(); };
  mru.OnItemChanged = [this](TEMRUItem*) { refillReopenMenu(); };
  if (QAction* placeholder = form_->Action("actFileReopenMRUItem1")) {
    for (QMenu* menu : form_->menuBar()->findChildren<QMenu*>())
      if (menu->actions().contains(placeholder)) reopenMenu_ = menu;
    placeholder->setVisible(false);
  }
}

TProject* TProjectCommands::GetProject() const {
  return controller_ ? controller_->Project() : nullptr;
}

std::string TProjectCommands::initialFolder() const {
  if (NativeFolderExists(lastProjectFolder_)) return lastProjectFolder_;
  const std::string projects = GetProjectsFolder();
  if (NativeFolderExists(projects)) return projects;
  return AppendBackslash(FromNativePath(QDir::currentPath().toStdString()));
}

// --- new ---------------------------------------------------------------------------------------------

bool TProjectCommands::NewProject() {
  std::string initial = initialFolder();
  for (;;) {
    std::string folder;
    if (!hooks_.PickFolder || !hooks_.PickFolder(initial, folder)) return false;
    // A drive's root keeps its backslash: its name is empty.
    const std::string path = EndsWithText(folder, ":\\") ? folder : StripBackslash(folder);
    const std::size_t slash = path.rfind('\\');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!IsValidProjectName(name)) {
      QXMessageDlg("", kInvalidName, TMsgDlgType::mtCustom, mbOKOnly);
      initial = folder;
      continue;
    }
    lastProjectFolder_ = ExtractFilePath(path);
    // A file that is there already is replaced only when the user says so.
    replaceRefused_ = false;
    const bool created = CreateProject(path, true);
    if (!created && replaceRefused_) {
      initial = folder;
      continue;
    }
    if (created && hooks_.StartServer) Swallowed([this] { hooks_.StartServer(); });
    return created;
  }
}

bool TProjectCommands::CreateProject(const std::string& path, bool askOverwrite) {
  if (creatingProject_ || !controller_) return false;
  creatingProject_ = true;
  QTreeWidget* tree = form_->ExplorerTreeList();
  tree->setUpdatesEnabled(false);
  struct Restore {
    TProjectCommands& c;
    QTreeWidget* tree;
    ~Restore() {
      c.creatingProject_ = false;
      tree->setUpdatesEnabled(true);
    }
  } restore{*this, tree};

  std::string file = path;
  if (!SameText(ExtractFileExt(file), ".qxpr")) file += ".qxpr";
  std::string folder = ExtractFilePath(file);
  const std::string name = ExtractFileTitle(file);
  if (!NativeFileExists(file)) {
    folder = folder + name + "\\";
    file = folder + "@.qxpr";
  }
  if (askOverwrite && NativeFileExists(file)) {
    const std::string question = "\"" + ToDisplayPath(file) + "\" already exists.\rDo you want to replace it?";
    if (QXMessageDlg("Confirm", question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) {
      replaceRefused_ = true;
      return false;
    }
  }
  if (!NativeFolderExists(folder)) CreateFolderTree(folder);
  if (!SameFileName(file, controller_->GetProjectFileName()) && !CanWriteFile(file))
    throw EqxSafeException(Format("File \"%s\" can not be created.", ToDisplayPath(file)));
  if (!CloseProject()) return false;

  {
    NodePtr<TProject> scratch = MakeNode<TProject>();
    const std::string oldDir = PathOrganizer().ProjectDir();
    struct Back {
      std::string dir;
      ~Back() { PathOrganizer().SetProjectDir(dir); }
    } back{oldDir};
    PathOrganizer().SetProjectDir(folder);
    scratch->SetTemplate(">");
    scratch->SetFileName(file);
    scratch->SaveToFile(file);
  }
  ResetPageDesignSettings();
  if (controller_->NewNamedProject(file) && controller_->Project()) {
    TProject* project = controller_->Project();
    PathOrganizer().SetProjectDir(folder);
    project->SetTemplate(">");
    if (QAction* a = form_->Action("actPageUseParentTemplate")) a->setChecked(true);
    if (QAction* a = form_->Action("actPageUseSelectedTemplate")) a->setChecked(false);
    controller_->SaveProject();
    Swallowed([this] { controller_->EnsureProjectDefaults(); });
  }
  if (TProject* project = controller_->Project()) {
    StorePageDesignDefaults();
    TProjectSite* site = project->Sites().Count() > 0 ? project->Sites().GetItem(0) : nullptr;
    if (!site) {
      bool written = false;
      site = controller_->AddSite("", written);
    }
    if (site && form_->Hooks().SetUpNewSite) form_->Hooks().SetUpNewSite(site);
    if (QTreeWidgetItem* root = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr) root->setExpanded(true);
    form_->SetExplorerVisible(true);
    if (SaveAll() && site) controller_->SnapshotSiteFiles(site);
  }
  form_->UpdateCaption(controller_->GetProjectFileName());
  return controller_->Project() != nullptr;
}

// --- open --------------------------------------------------------------------------------------------

void TProjectCommands::OpenProjectWithDialog() {
  if (IsBusy() || !CheckSystemResources(10)) return;
  {
    BusyGuard busy;
    std::string file;
    if (hooks_.PickProjectFile && hooks_.PickProjectFile(initialFolder(), file)) {
      std::string folder = ExtractFilePath(file);
      if (folder.size() > 3 && SameText(ExtractFileName(file), "@.qxpr"))
        folder = ExtractFilePath(StripBackslash(folder));
      lastProjectFolder_ = folder;
      try {
        OpenProjectFile(file);
      } catch (const std::exception& e) {
        form_->SystemEventsException(e);
      }
    }
  }
  if (hooks_.AfterOpen) Swallowed([this] { hooks_.AfterOpen(); });
}

bool TProjectCommands::OpenProject(const std::string& fileName) {
  if (IsBusy()) return false;
  bool opened = false;
  {
    BusyGuard busy;
    opened = OpenProjectFile(fileName);
    if (opened && NativeFolderExists(ExtractFilePath(fileName))) {
      std::string folder = ExtractFilePath(fileName);
      if (folder.size() > 3 && SameText(ExtractFileName(fileName), "@.qxpr"))
        folder = ExtractFilePath(StripBackslash(folder));
      lastProjectFolder_ = folder;
    }
  }
  if (!BuildMode() && hooks_.AfterOpen) Swallowed([this] { hooks_.AfterOpen(); });
  return opened;
}

bool TProjectCommands::OpenProjectFile(const std::string& fileName) {
  if (!controller_) return false;
  const std::string libraryBefore = PathOrganizer().ProjectLibraryDir();
  bool opened = false;
  try {
    // The first pass asks what the user must answer; the second one reads quietly.
    if (CloseProject() && controller_->OpenProject(fileName, true) && controller_->Project()) {
      if (CloseProject()) opened = controller_->OpenProject(fileName, false) && controller_->Project();
    }
  } catch (const std::exception& e) {
    if (BuildMode()) throw;
    form_->SystemEventLog().AddEvent(e.what(), 3);
    QXMessageDlg("Error", Format("Error loading project: \"%s\".", ToDisplayPath(fileName)), TMsgDlgType::mtError,
                 mbOKOnly);
    Swallowed([this] { controller_->ReleaseProject(); });
    opened = false;
  }
  if (BuildMode()) {
    if (opened) form_->UpdateCaption(controller_->GetProjectFileName());
    return opened;
  }
  if (TProject* project = controller_->Project(); project && opened) {
    ApplyProjectPageDesign();
    WriteProjectPageDesign();
    if (QAction* a = form_->Action("actPageUseParentTemplate")) a->setChecked(false);
    const std::string templ = project->GetTemplate();
    if (QAction* a = form_->Action("actPageUseSelectedTemplate")) a->setChecked((!templ.empty() && templ[0] == '*'));
    if (form_->Hooks().SetSelectedTemplate) {
      // Taking over the stored template mode is no edit of the project.
      const bool modified = project->GetModified();
      form_->Hooks().SetSelectedTemplate(templ);
      project->SetModified(modified);
    }
    TEMRULister& mru = form_->MRUsedLister();
    const int at = mru.IndexOfName(fileName);
    if (at >= 0) mru.Delete(at);
    QTreeWidget* tree = form_->ExplorerTreeList();
    if (tree->topLevelItemCount() > 0) tree->topLevelItem(0)->setExpanded(true);
    form_->SetExplorerVisible(true);
    form_->UpdateCaption(controller_->GetProjectFileName());
    if (!SameText(libraryBefore, PathOrganizer().ProjectLibraryDir()) && form_->Hooks().ReloadLibrary)
      Swallowed([this] { form_->Hooks().ReloadLibrary(); });
  } else {
    form_->UpdateCaption("");
  }
  form_->Commands().UpdateExplorerActions();
  return opened;
}

// --- close, save -------------------------------------------------------------------------------------

bool TProjectCommands::closeAllPages() {
  form_->ClosingAllPages = true;
  for (QMdiSubWindow* sub : form_->MdiArea()->subWindowList())
    if (qobject_cast<TPageForm*>(sub->widget())) sub->close();
  for (TPageForm* page : PageWindows())
    if (!page->IsClosing()) return false;
  return true;
}

bool TProjectCommands::CloseProject() {
  if (!controller_) return true;
  bool closed = false;
  BeginBusy();
  struct Done {
    TProjectCommands& c;
    ~Done() {
      c.form_->ClosingAllPages = false;
      if (!ShuttingDown) c.form_->Commands().UpdateExplorerActions();
      EndBusy();
      Swallowed([] { qx::ServerItemTypes().RemoveUserTypes(); });
    }
  } done{*this};
  if (!closeAllPages()) return false;
  if (!controller_->Project()) return true;
  const std::string file = controller_->GetProjectFileName();
  // What the closed project leaves behind is gathered first; it goes once the close succeeded.
  std::function<void()> afterClose = hooks_.BeforeClose ? hooks_.BeforeClose() : nullptr;
  closed = controller_->CloseProject();
  ResetPageDesignSettings();
  if (closed) {
    if (!PathOrganizer().ProjectLibraryDir().empty() && form_->Hooks().ReloadLibrary)
      Swallowed([this] { form_->Hooks().ReloadLibrary(); });
    if (afterClose) Swallowed(afterClose);
    TEMRULister& mru = form_->MRUsedLister();
    if (NativeFileExists(file) && mru.IndexOfName(file) < 0) mru.Add(file);
    form_->UpdateCaption("");
  }
  return closed;
}

bool TProjectCommands::SaveAll() {
  bool ok = false;
  {
    BusyGuard busy;
    if (controller_ && controller_->Project()) {
      ok = !controller_->IsProjectModified() || controller_->SaveProject();
      if (ok) ok = SaveModifiedPages();
    }
  }
  form_->Commands().UpdateSaveActions();
  return ok;
}

bool TProjectCommands::SaveModifiedPages() {
  if (!GetProject()) return false;
  BusyGuard busy;
  bool ok = true;
  for (TPageForm* page : PageWindows())
    if (page->PageModel() && page->PageModel()->GetModified()) ok = page->SavePage() && ok;
  return ok;
}

// --- dialogs -----------------------------------------------------------------------------------------

void TProjectCommands::ProjectProperties() {
  if (!GetProject() || !CheckSystemResources(10)) return;
  if (hooks_.ProjectProperties) hooks_.ProjectProperties();
}

void TProjectCommands::DeploymentConfiguration() {
  TProject* project = GetProject();
  if (!project || !CheckSystemResources(10) || IsBusy() || !project->GetActiveDepConfig()) return;
  if (hooks_.DeploymentConfiguration) {
    hooks_.DeploymentConfiguration();
  } else {
    TFormDepConfigSettings dialog(QApplication::activeWindow(), project);
    dialog.InitForm();
    if (dialog.exec() == QDialog::Accepted && hooks_.StartServer && hooks_.ServerRunning && hooks_.ServerRunning())
      Swallowed([this] { hooks_.StartServer(); });
  }
  form_->Commands().UpdateSaveActions();
}

void TProjectCommands::ServerItemTypes() {
  TProject* project = GetProject();
  if (!project) return;
  if (hooks_.ServerItemTypes) {
    hooks_.ServerItemTypes();
    return;
  }
  TFormServerItemTypes dialog(project, form_);
  dialog.exec();
}

// --- recently used projects --------------------------------------------------------------------------

std::vector<std::string> TProjectCommands::RecentProjects() const {
  std::vector<std::string> files;
  const TEMRULister& mru = form_->MRUsedLister();
  for (int i = mru.GetCount() - 1; i >= 0; --i) files.push_back(mru.GetItem(i)->Name());
  return files;
}

void TProjectCommands::refillReopenMenu() {
  if (!reopenMenu_) return;
  for (QAction* a : reopenActions_) {
    reopenMenu_->removeAction(a);
    a->deleteLater();
  }
  reopenActions_.clear();
  QAction* placeholder = form_->Action("actFileReopenMRUItem1");
  const std::vector<std::string> files = RecentProjects();
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto* a = new QAction(LiteralMenuText(ToQString(ToDisplayPath(files[i]))), reopenMenu_);
    connect(a, &QAction::triggered, this, [this, i] { Reopen(static_cast<int>(i)); });
    reopenMenu_->insertAction(placeholder, a);
    reopenActions_.push_back(a);
  }
}

void TProjectCommands::Reopen(int menuIndex) {
  const std::vector<std::string> files = RecentProjects();
  if (menuIndex < 0 || menuIndex >= static_cast<int>(files.size())) return;
  const std::string file = files[static_cast<std::size_t>(menuIndex)];
  if (!NativeFileExists(file)) return;
  try {
    OpenProject(file);
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
  }
}

void TProjectCommands::ClearRecentProjects() {
  form_->MRUsedLister().Clear();
  refillReopenMenu();
}

void TProjectCommands::RemoveInvalidRecentProjects() {
  TEMRULister& mru = form_->MRUsedLister();
  for (int i = mru.GetCount() - 1; i >= 0; --i)
    if (!NativeFileExists(mru.GetItem(i)->Name())) mru.Delete(i);
  refillReopenMenu();
}

// --- page design -------------------------------------------------------------------------------------

void TProjectCommands::pushToPages(const std::function<void(TPageForm*)>& apply) {
  if (applyingPageDesign_) return;
  for (TPageForm* page : PageWindows())
    if (!page->IsClosing()) apply(page);
}

void TProjectCommands::ResetPageDesignSettings() {
  form_->PageDesign() = form_->PageDefaults();
}

void TProjectCommands::StorePageDesignDefaults() {
  TProject* project = GetProject();
  if (!project) return;
  const TPageDesign& d = form_->PageDefaults();
  TUnmarkedChange unmarked(controller_);
  TOMPropList& defaults = EnsureProperty(project, "pagedefaults")->SubProperties();
  defaults.SetValue("charset", CharsetNameForLCID(GetUserLCID()));
  defaults.SetValue("language", std::to_string(GetUserLCID()));
  defaults.SetValue("height", std::to_string(d.ResHeight));
  defaults.SetValue("width", std::to_string(d.ResWidth));
  TOMPropList& design = EnsureProperty(project, "pagedesign")->SubProperties();
  design.SetValue("resmarkcolor", ColorToHtmlName(static_cast<TColor>(d.ResMarker)));
  design.SetValue("gridheight", std::to_string(d.GridHeight));
  design.SetValue("gridwidth", std::to_string(d.GridWidth));
  design.SetBool("snaptogrid", d.Snap);
  design.SetValue("gridcolor", ColorToHtmlName(static_cast<TColor>(d.GridColor)));
  design.SetBool("showgrid", d.ShowGrid);
  design.SetBool("showresmarks", d.ShowResMarkers);
}

void TProjectCommands::SetProjectGridFlags(bool showGrid, bool showMarkers) {
  TProject* project = GetProject();
  if (!project || !controller_) return;
  TProperty* design;
  {
    TUnmarkedChange unmarked(controller_);
    design = EnsureProperty(project, "pagedesign");
  }
  TOMPropList& values = design->SubProperties();
  bool changed = false;
  for (const auto& [name, flag] : {std::pair{"showgrid", showGrid}, std::pair{"showresmarks", showMarkers}}) {
    if (values.Find(name) && values.GetBool(name) == flag) continue;
    values.SetBool(name, flag);
    changed = true;
  }
  if (changed) controller_->SetProjectModified(true);
}

void TProjectCommands::WriteProjectPageDesign() {
  TProject* project = GetProject();
  if (!project || !controller_) return;
  const TPageDesign& d = form_->PageDesign();
  TUnmarkedChange unmarked(controller_);
  TOMPropList& defaults = EnsureProperty(project, "pagedefaults")->SubProperties();
  defaults.SetValue("width", std::to_string(d.ResWidth));
  defaults.SetValue("height", std::to_string(d.ResHeight));
  TOMPropList& design = EnsureProperty(project, "pagedesign")->SubProperties();
  design.SetValue("gridwidth", std::to_string(d.GridWidth));
  design.SetValue("gridheight", std::to_string(d.GridHeight));
  design.SetBool("snaptogrid", d.Snap);
  design.SetValue("gridcolor", ColorToHtmlName(static_cast<TColor>(d.GridColor)));
  design.SetValue("resmarkcolor", ColorToHtmlName(static_cast<TColor>(d.ResMarker)));
  design.SetBool("showgrid", d.ShowGrid);
  design.SetBool("showresmarks", d.ShowResMarkers);
}

void TProjectCommands::ApplyProjectPageDesign() {
  TProject* project = GetProject();
  if (applyingPageDesign_ || !project) return;
  applyingPageDesign_ = true;
  form_->MdiArea()->setUpdatesEnabled(false);
  struct Done {
    TProjectCommands& c;
    ~Done() {
      c.applyingPageDesign_ = false;
      c.form_->MdiArea()->setUpdatesEnabled(true);
    }
  } done{*this};
  TProperty* props;
  TProperty* defaults;
  TProperty* design;
  {
    TUnmarkedChange unmarked(controller_);
    props = EnsureProperty(project, "projectprops");
    defaults = EnsureProperty(project, "pagedefaults");
    design = EnsureProperty(project, "pagedesign");
  }
  (void)props;
  TPageDesign& d = form_->PageDesign();
  int n = 0;
  if (ParseInt(defaults->SubProperties().GetValue("height"), n)) SetDefaultPageHeight(n);
  if (ParseInt(defaults->SubProperties().GetValue("width"), n)) SetDefaultPageWidth(n);
  const TOMPropList& values = design->SubProperties();
  if (ParseInt(values.GetValue("gridheight"), n)) SetGridStepY(n);
  if (ParseInt(values.GetValue("gridwidth"), n)) SetGridStepX(n);
  if (const TColor c = HtmlColorToColor(values.GetValue("resmarkcolor")); c != clNone)
    SetResMarkerColor(static_cast<int>(c));
  if (const TColor c = HtmlColorToColor(values.GetValue("gridcolor")); c != clNone) SetGridColor(static_cast<int>(c));
  if (values.Find("snaptogrid")) d.Snap = values.GetBool("snaptogrid");
  if (values.Find("showgrid")) d.ShowGrid = values.GetBool("showgrid");
  if (values.Find("showresmarks")) d.ShowResMarkers = values.GetBool("showresmarks");
  if (QAction* a = form_->Action("actViewGrid1")) a->setChecked(d.ShowGrid);
  if (QAction* a = form_->Action("actViewResolutionMarkers1")) a->setChecked(d.ShowResMarkers);
  if (QAction* a = form_->Action("actRunChangeSnapToGrid")) a->setChecked(d.Snap);
  for (TPageForm* page : PageWindows()) {
    if (page->IsClosing()) continue;
    page->BeginLayoutUpdate();
    page->SetGridStepY(d.GridHeight);
    page->SetGridStepX(d.GridWidth);
    page->SetSnapToGrid(d.Snap);
    page->SetGridColor(ToRgb(d.GridColor));
    page->SetResMarkerColor(ToRgb(d.ResMarker));
    page->SetShowGrid(d.ShowGrid);
    page->SetShowResMarkers(d.ShowResMarkers);
    page->EndLayoutUpdate();
  }
  PathOrganizer().SetProject(&project->PathView());
}

void TProjectCommands::SetGridStepX(int step) {
  step = ClampStep(step);
  if (form_->PageDesign().GridWidth == step) return;
  form_->PageDesign().GridWidth = step;
  pushToPages([step](TPageForm* p) { p->SetGridStepX(step); });
}

void TProjectCommands::SetGridStepY(int step) {
  step = ClampStep(step);
  if (form_->PageDesign().GridHeight == step) return;
  form_->PageDesign().GridHeight = step;
  pushToPages([step](TPageForm* p) { p->SetGridStepY(step); });
}

void TProjectCommands::SetDefaultPageWidth(int width) {
  if (form_->PageDesign().ResWidth == width) return;
  form_->PageDesign().ResWidth = width;
  pushToPages([width](TPageForm* p) { p->SetPageMinWidth(width); });
}

void TProjectCommands::SetDefaultPageHeight(int height) {
  if (form_->PageDesign().ResHeight == height) return;
  form_->PageDesign().ResHeight = height;
  pushToPages([height](TPageForm* p) { p->SetPageMinHeight(height); });
}

void TProjectCommands::SetGridColor(int color) {
  if (form_->PageDesign().GridColor == color) return;
  form_->PageDesign().GridColor = color;
  pushToPages([color](TPageForm* p) { p->SetGridColor(ToRgb(color)); });
}

void TProjectCommands::SetResMarkerColor(int color) {
  if (form_->PageDesign().ResMarker == color) return;
  form_->PageDesign().ResMarker = color;
  pushToPages([color](TPageForm* p) { p->SetResMarkerColor(ToRgb(color)); });
}

}  // namespace qx
