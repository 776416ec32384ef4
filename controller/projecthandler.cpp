/*
 * Carries the one open project through its life: creating, opening, saving, closing and releasing
 * it. Public commands such as OpenProject and SaveProject run a private body inside
 * ControllerCommand, and the private bodies call each other directly where they can. Opening goes
 * through NewProject, and that through CloseProject, so unsaved work is asked about and the old
 * project released before another is loaded. The busy flags set on the way make IsNotifySuspended
 * true. Around loading and saving, the folder watcher is stopped, and the file snapshots are
 * retaken before it starts again.
 */
#include "controller/projecthandler.h"

#include <sys/stat.h>
#include <QFileInfo>

#include "controller/controllercommand.h"
#include "controller/controllermessages.h"
#include "controller/explorer.h"
#include "controller/pagebinding.h"
#include "controller/projectwatcher.h"
#include "controller/targetelement.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/property.h"
#include "pagemodel/project.h"
#include "pagemodel/sitefile.h"

namespace qx {

namespace {

// Not owned. A second controller made while the first lives does not take its place, and the
// destructor clears the pointer only when it is its own.
TProjectHandler* g_handler = nullptr;

constexpr const char* kCannotSave =
    "File \"%s\" can not be saved. It's either read-only or you have insufficient access rights.";

// For places where an exception must not travel on, such as destructors and the cleanup after
// another failure.
void LogSwallowed(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

}  // namespace

// The no-file state has time, size and attributes -1 and an empty name.
TSearchRec FileSearchRec(const std::string& fileName) {
  TSearchRec rec;
  struct stat st {};
  // Folders and other non-regular files count as no file. A symbolic link is followed, so the
  // record describes its target.
  if (fileName.empty() || stat(ToNativePath(fileName).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return rec;
  // The whole modification time folded into the stamp, so that a rewrite within one second still differs.
  const std::int64_t ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // The upper half is folded into the lower and the result cut to 32 bits: 0x100000003 gives 3 ^ 1
  // = 2. The stamp can therefore be compared for equality only; it has no order and cannot be
  // turned back into a date.
  rec.Time = static_cast<std::int32_t>(ns ^ (ns >> 32));
  rec.Size = st.st_size;
  // Drops the file type and keeps the permission bits, so mode 0100644 is stored as 0644.
  rec.Attr = static_cast<std::int32_t>(st.st_mode & 07777);
  rec.Name = ExtractFileName(fileName);
  return rec;
}

TProjectHandler* ProjectHandler() {
  return g_handler;
}

namespace {

bool FileExists(const std::string& fileName) {
  return !fileName.empty() && QFileInfo(ToQString(ToNativePath(fileName))).isFile();
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return EndsWithText(LowerCase(text), LowerCase(suffix));
}

// Permission bits first (they hold for root too), then whether the file can be written.
bool CanSaveTo(const std::string& fileName) {
  return !IsReadOnlyFile(fileName, false) && CanWriteFile(fileName);
}

// The rules are a set of bits; the others must survive the change.
void MarkReadOnly(TProject& project, bool on) {
  const std::uint16_t rules = project.GetRules();
  project.SetRules(on ? (rules | prReadOnly) : (rules & ~prReadOnly));
}

}  // namespace

// --- creation and destruction -------------------------------------------------------------------

TProjectHandler::TProjectHandler(QWidget* explorerTree) : explorerTree_(explorerTree) {
  elementIcons_.clear();
  if (!BuildMode()) {
    // In build mode there is no watcher, which is why the watcher helpers below test the pointer.
    dirWatcher_ = std::make_unique<TProjectDirWatcher>();
    // The callback holds this controller, so the destructor detaches it before anything else is
    // taken down.
    dirWatcher_->OnChange = [this](TProjectDirWatcher*, const std::string&) { ProjectFolderChanged(); };
  }
  NodesBeingRemoved.clear();
  fileSnapshots_.clear();
  ListIndentStep = 40;
  ListLevelCount = 16;
  explorer_ = MakeExplorer(this, explorerTree);
  Binding = false;
  BulkUpdate = false;
  CanReadFile = [](const std::string& fileName) { return QFileInfo(ToQString(ToNativePath(fileName))).isReadable(); };
  IsFileReadOnly = [](const std::string& fileName) { return IsReadOnlyFile(fileName, true); };
  if (!g_handler) g_handler = this;
  InstallPageServices();
}

// The observer and the watcher go first, so that neither calls into a controller that is being
// taken apart. CloseProject may still ask about unsaved changes, and what it throws is logged,
// since an exception must not leave a destructor.
TProjectHandler::~TProjectHandler() {
  NodesBeingRemoved.clear();
  ClearSnapshots();
  explorerTree_ = nullptr;
  UnregisterObserver();
  if (dirWatcher_) {
    dirWatcher_->OnChange = nullptr;
    dirWatcher_.reset();
  }
  try {
    CloseProject();
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  elementIcons_.clear();
  UninstallPageServices();
  if (g_handler == this) g_handler = nullptr;
}

void TProjectHandler::SetExplorer(std::unique_ptr<TExplorerSeam> explorer) {
  // An empty argument is replaced by the base seam, so callers can use explorer_ without a null
  // test.
  explorer_ = explorer ? std::move(explorer) : std::make_unique<TExplorerSeam>();
}

// --- small helpers ------------------------------------------------------------------------------

void TProjectHandler::pumpWhileClosing() {
  if (closingMainWindow() && host_.ProcessMessagesFor) host_.ProcessMessagesFor(500);
}

void TProjectHandler::stopWatcher() {
  if (dirWatcher_) dirWatcher_->Stop();
}

void TProjectHandler::startWatcher() {
  if (dirWatcher_) dirWatcher_->Start();
}

void TProjectHandler::setWatcherProject(TProject* project) {
  if (dirWatcher_) dirWatcher_->SetProject(project);
}

// Unlike GetProjectFileName this adds no extension, and a blank name gives an empty path. The path
// need not exist: a new project is simply called "Project", and callers test for the file
// themselves.
std::string TProjectHandler::projectFilePath() const {
  if (!project_) return "";
  std::string file = project_->GetFileName();
  if (Trim(file).empty()) return "";
  if (!PathHasDrive(file)) file = ResolveProjectPath(file, false);
  return file;
}

std::string TProjectHandler::projectFolderPath() const {
  return ExtractFilePath(projectFilePath());
}

// --- state --------------------------------------------------------------------------------------

std::string TProjectHandler::GetProjectFileName() const {
  if (!project_) return "";
  std::string name = project_->GetFileName();
  if (name.empty()) name = "@";
  // The test ignores case: "Project" becomes "Project.qxpr", while "Shop.QXPR" stays as it is.
  if (!EndsWithNoCase(name, ".qxpr")) name += ".qxpr";
  return name;
}

// Build mode reports no changes, so CloseProject releases the project there without a question.
bool TProjectHandler::IsProjectModified() const {
  return project_ && !BuildMode() && project_->GetModified();
}

void TProjectHandler::SetProjectModified(bool value) {
  if (project_) project_->SetModified(value);
}

void TProjectHandler::SetProjectFolder(const std::string& fileName) {
  // Leading blanks are cut before the folder is taken, and an empty name clears the project
  // folder.
  const std::string file = TrimLeft(fileName);
  const std::string folder = file.empty() ? std::string() : ExtractFilePath(file);
  if (PathOrganizer().ProjectDir() != folder) PathOrganizer().SetProjectDir(folder);
}

bool TProjectHandler::IsProjectReadOnly() const {
  return project_ && (project_->GetRules() & prReadOnly) != 0;
}

void TProjectHandler::SetProjectReadOnly(bool on) {
  if (project_) MarkReadOnly(*project_, on);
}

bool TProjectHandler::IsNotifySuspended() const {
  return BulkUpdate || Undoing || Redoing || Opening || Binding || Loading || Closing;
}

// --- open ---------------------------------------------------------------------------------------

bool TProjectHandler::OpenProject(const std::string& fileName, bool checkingPass) {
  return ControllerCommand([&] { return openProject(fileName, checkingPass); });
}

bool TProjectHandler::openProject(const std::string& fileName, bool checkingPass) {
  CheckingPass = checkingPass;
  Opening = true;
  Loading = true;
  // Runs on each way out, early returns and exceptions included; a flag left set would keep
  // IsNotifySuspended true. The stop hook is called even when the gauge was never started.
  struct Done {
    TProjectHandler& h;
    ~Done() {
      h.Opening = false;
      h.Loading = false;
      h.CheckingPass = false;
      if (h.host_.StopProgressGauge) h.host_.StopProgressGauge();
    }
  } done{*this};

  if (!fileName.empty() && !FileExists(fileName)) {
    QXMessageDlg("Error", Format("File \"%s\" does not exist.", ToDisplayPath(fileName)), TMsgDlgType::mtCustom,
                 mbOKOnly);
    return false;
  }
  bool readOnly = false;
  // These tests come before NewProject, so a refused file leaves the open project as it was.
  if (!BuildMode() && !SameFileName(fileName, GetProjectFileName())) {
    readOnly = IsFileReadOnly && IsFileReadOnly(fileName);
    if (CanReadFile && !CanReadFile(fileName)) {
      const std::string message =
          Format("File \"%s\" not found.\rPlease make sure that file name is correct.", ToDisplayPath(fileName));
      // The checking pass shows the message and returns false; the other pass raises it as an
      // error.
      if (!checkingPass) RaiseOMError<EOMUserError>(message);
      QXMessageDlg("Error", message, TMsgDlgType::mtCustom, mbOKOnly);
      return false;
    }
    // Asked in the checking pass only. The other pass opens a read-only file without a question
    // and marks the project below.
    if (readOnly && checkingPass &&
        QXMessageDlg(
            "Confirmation",
            Format("Project file \"%s\" is readonly.\rDo you want to open it as readonly?", ToDisplayPath(fileName)),
            TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
      return false;
  }

  // False when the user cancels or the save fails, and the old project then stays open. Past this
  // line it is gone, so a failed load ends with no project.
  if (!NewProject(checkingPass)) return false;

  stopWatcher();
  if (host_.StartProgressGauge) host_.StartProgressGauge();
  const std::string oldFolder = PathOrganizer().ProjectDir();
  try {
    if (BuildMode()) MarkReadOnly(*project_, true);
    // Set before the load, so that project-relative paths resolve into the new file's folder while
    // it is read.
    SetProjectFolder(fileName);
    project_->LoadFromFile(fileName);
    // Marked after the load too, so the bit is set whatever the load did to the rules.
    if (BuildMode() || readOnly) MarkReadOnly(*project_, true);
    Loading = false;
  } catch (const std::exception& e) {
    // The reason and the loader's lines, before the release can touch the log.
    EQXSysException error = CreateSysException(e.what());
    try {
      // Drops the half-loaded project. A failure here is only logged, so that the caller gets the
      // reason of the failed load.
      ReleaseProject();
    } catch (const std::exception& releaseError) {
      LogSwallowed(releaseError);
    }
    PathOrganizer().SetProjectDir(oldFolder);
    throw error;
  }

  if (project_->GetFileName() != fileName) project_->SetFileName(fileName);
  SetCurrentProject(project_.get());
  SetProjectFolder(fileName);

  // The checking pass stops with the project loaded but without explorer nodes, snapshots or a
  // running watcher. A later full pass starts from NewProject again and reads the file afresh.
  if (checkingPass || BuildMode()) {
    SetProjectModified(false);
    return true;
  }

  TProjectSiteList& sites = project_->Sites();
  for (int i = sites.Count() - 1; i >= 0; --i)
    if (TProjectSite* site = sites.GetItem(i)) explorer_->AddSiteNodes(site);
  SetProjectModified(false);
  // The records must exist before the watcher runs, or its first event would have nothing right to
  // compare with.
  SnapshotProjectFiles();
  startWatcher();
  try {
    // The project is open by now, so a failure to select its first site is logged and does not
    // undo the opening.
    if (sites.Count() > 0 && explorer_->SelectSiteNode(sites.GetItem(0))) explorer_->ScrollToTop();
  } catch (const std::exception& e) {
    LogSwallowed(e);
  }
  return true;
}

// --- new ----------------------------------------------------------------------------------------

bool TProjectHandler::NewProject(bool quiet) {
  return ControllerCommand([&] {
    // Nothing has been touched yet when the user cancels here.
    if (!CloseProject()) return false;
    if (!quiet) explorer_->ResetProjectRootNode();
    project_ = MakeNode<TProject>();
    project_->SetRandomParameters();
    SnapshotProjectFiles();
    setWatcherProject(project_.get());
    RegisterObserver();
    project_->SetFileName("Project");
    project_->SetTemplate("*");
    // Cleared after the name and template are set, so that an untouched new project closes without
    // the save question.
    SetProjectModified(false);
    SetCurrentProject(project_.get());
    PathOrganizer().SetProjectDir("");
    return true;
  });
}

bool TProjectHandler::NewNamedProject(const std::string& fileName) {
  return ControllerCommand([&] {
    if (!NewProject(false)) return false;
    project_->SetFileName(fileName);
    // Project-relative paths resolve into the named project's folder from now on.
    SetProjectFolder(fileName);
    // Repeated because NewProject did both before the project had its final name. When the named
    // file does not exist yet, the snapshot list ends up empty.
    SnapshotProjectFiles();
    setWatcherProject(project_.get());
    return true;
  });
}

// --- save ---------------------------------------------------------------------------------------

namespace {

// Snapshots first, then the watcher: the studio's own writes are never reported.
class TWatchPause {
public:
  // The watcher calls are private to the handler, so they come in as functions made inside its own
  // methods.
  TWatchPause(TProjectHandler& handler, std::function<void()> stop, std::function<void()> start)
      : handler_(handler), start_(std::move(start)) {
    stop();
  }
  // Also runs when a save is refused or throws. It must not throw itself: a second exception
  // during unwinding would end the program.
  ~TWatchPause() {
    try {
      handler_.SnapshotProjectFiles();
      start_();
    } catch (const std::exception& e) {
      LogSwallowed(e);
    }
  }
  TWatchPause(const TWatchPause&) = delete;
  TWatchPause& operator=(const TWatchPause&) = delete;

private:
  TProjectHandler& handler_;
  std::function<void()> start_;
};

}  // namespace

bool TProjectHandler::SaveProject() {
  return ControllerCommand([&] { return saveProject(); });
}

bool TProjectHandler::saveProject() {
  if (!project_) return false;
  const std::string file = projectFilePath();
  // A project with no file on disk, such as a new one still called "Project", has to be given a
  // place through the dialog.
  if (GetProjectFileName().empty() || !FileExists(file)) return saveProjectAs("");
  const std::string folder = ExtractFilePath(file);
  if (!FolderExists(folder)) CreateFolderTree(folder);
  TWatchPause pause(
      *this, [this] { stopWatcher(); }, [this] { startWatcher(); });
  // Here the refusal is shown and answered with false, which makes CloseProject keep the project;
  // saveProjectAs raises the same text instead.
  if (!CanSaveTo(file)) {
    ShowErrorBox(Format(kCannotSave, ToDisplayPath(file)));
    return false;
  }
  // The project writes its site files too.
  project_->SaveToFile(file);
  // The file has just been written, so a read-only mark from its opening no longer holds.
  MarkReadOnly(*project_, false);
  if (project_->GetFileName() != file) project_->SetFileName(file);
  SetProjectFolder(file);
  // Reached only when the write returned; an exception from SaveToFile passes this line by.
  SetProjectModified(false);
  if (host_.UpdateCaption) host_.UpdateCaption(file);
  return true;
}

bool TProjectHandler::SaveProjectAs(const std::string& fileName) {
  return ControllerCommand([&] { return saveProjectAs(fileName); });
}

bool TProjectHandler::saveProjectAs(const std::string& fileName) {
  if (!project_ || !CheckSystemResources(10)) return false;
  std::string target = fileName;
  // A target that already exists is written without the dialog. Any other name opens it, with that
  // name as the suggestion.
  if (Trim(target).empty() || !FileExists(target)) {
    TSaveDialogRequest request;
    request.Title = "Save as...";
    request.DefaultExt = ".qxpr";
    request.Filter = "Quillon Projects (*.qxpr)|*.qxpr";
    request.FileName = fileName;
    request.InitialDir = GetProjectsFolder();
    request.OverwritePrompt = true;
    request.PathMustExist = true;
    // A missing dialog hook counts as a cancelled dialog.
    if (!host_.ExecuteSaveDialog || !host_.ExecuteSaveDialog(request, target)) return false;
  }
  // Made only after the dialog is done, so the folder stays watched while the user chooses and a
  // cancel costs no new snapshots.
  TWatchPause pause(
      *this, [this] { stopWatcher(); }, [this] { startWatcher(); });
  const std::string folder = ExtractFilePath(target);
  if (!folder.empty() && !FolderExists(folder)) CreateFolderTree(folder);
  if (!CanSaveTo(target)) throw EqxSafeException(Format(kCannotSave, ToDisplayPath(target)));
  project_->SaveToFile(target);
  MarkReadOnly(*project_, false);
  if (project_->GetFileName() != target) project_->SetFileName(target);
  SetProjectFolder(target);
  SetProjectModified(false);
  return true;
}

bool TProjectHandler::SaveSite(TProjectSite* site) {
  // Only a site of the open project is written, and the project file must be on disk, because the
  // site's file goes into that folder.
  if (!project_ || !site || project_->Sites().IndexOf(site) < 0) return false;
  const std::string projectFile = projectFilePath();
  if (!FileExists(projectFile)) return false;
  try {
    const std::string folder = ExtractFilePath(projectFile);
    if (!FolderExists(folder) && !CreateFolderTree(folder)) return false;
    std::string name = site->GetName();
    if (!EndsWithNoCase(name, ".qxsi")) name += ".qxsi";
    const std::string siteFile = folder + name;
    // Cuts the five characters of ".qxsi", which the name is sure to end with here: "Shop" gives
    // the file "Shop.qxsi" and the folder "Shop" beside it.
    const std::string siteFolder = siteFile.substr(0, siteFile.size() - 5);
    // A site name may hold path parts such as "../", so both paths are checked before a folder is
    // created. The error raised is caught below, logged and answered with false.
    if (!IsPathInside(siteFile, folder) || !IsPathInside(siteFolder, folder))
      RaiseOMErrorFmt<EOMUserError>("The folder \"%s\" lies outside the project folder.", ToDisplayPath(siteFolder));
    if (!FolderExists(siteFolder) && !CreateFolderTree(siteFolder)) return false;
    TSiteSaver saver(*site, siteFile);
    return true;
  } catch (const std::exception& e) {
    LogSwallowed(e);
    return false;
  }
}

// --- close --------------------------------------------------------------------------------------

bool TProjectHandler::CloseProject() {
  return ControllerCommand([&] {
    // No project counts as closed, so NewProject can go on.
    if (!project_) {
      setWatcherProject(nullptr);
      return true;
    }
    if (!IsProjectModified()) return releaseProject();
    const int answer = ConfirmSaveChanges(ToDisplayPath(GetProjectFileName()));
    if (answer == mrYes) {
      // A failed or cancelled save returns false and keeps the project open, which also stops the
      // NewProject or OpenProject that asked for the close.
      bool result = saveProject();
      pumpWhileClosing();
      if (result) {
        result = releaseProject();
        pumpWhileClosing();
      }
      return result;
    }
    if (answer == mrNo) {
      const bool result = releaseProject();
      pumpWhileClosing();
      return result;
    }
    // Any answer but Yes or No leaves the project open and unchanged.
    return false;
  });
}

bool TProjectHandler::ReleaseProject() {
  return ControllerCommand([&] { return releaseProject(); });
}

bool TProjectHandler::releaseProject() {
  if (!BuildMode()) {
    // The editors are emptied while the project's elements still exist.
    ClearPropertyEditor();
    if (host_.ClearPropertyEditor) host_.ClearPropertyEditor();
    if (host_.ClearCurrentTemplate) host_.ClearCurrentTemplate();
  }
  if (!project_) {
    UnregisterObserver();
    UnlockOMNotifications();
    setWatcherProject(nullptr);
    return true;
  }
  Closing = true;
  try {
    // The watcher has to let go of the project before it is freed further down.
    setWatcherProject(nullptr);
    // Holds back model notifications while the tree of nodes is taken apart.
    LockOMNotifications();
    // Needs the living project, so it comes before the reset.
    explorer_->RemoveProjectNodes(project_.get());
    // The path organizer lets go of the project before it is freed.
    if (CurrentProject() == project_.get()) SetCurrentProject(nullptr);
    project_.reset();
    setWatcherProject(nullptr);
    ClearSnapshots();
    UnregisterObserver();
    PathOrganizer().SetProjectDir("");
    SetCurrentProject(nullptr);
    // The project is already gone at this point, so a failed purge is logged and the release still
    // succeeds.
    if (!destroyingMainWindow()) try {
        if (TLibCash* cache = LibCash()) cache->Purge();
      } catch (const std::exception& e) {
        LogSwallowed(e);
      }
  } catch (...) {
    // Without this a failed release would leave Closing set, and the notifications suspended for
    // the rest of the session.
    Closing = false;
    if (!closingMainWindow()) UnlockOMNotifications();
    throw;
  }
  Closing = false;
  // During shutdown the lock stays set: nothing is told while the rest goes.
  if (!closingMainWindow()) UnlockOMNotifications();
  return true;
}

}  // namespace qx
