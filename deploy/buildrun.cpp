/*
 * Drives a build from the entry call to the saved log. The entries check preconditions, choose a
 * progress dialog and give it a callback, which leads through RunBuild to PrepareRun and
 * RunMainPart. These share the state behind BuildRun(): the dependency tree, the build list, the
 * counters and the current page. A run ends in FinishBuild, reached directly or through AbortBuild
 * or EndBuildWithError, which saves and releases that state. AfterRun then rebinds the active
 * configuration and writes the summary from the counters left behind.
 */
#include "deploy/buildrun.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <exception>

#include "compiler/compilesettings.h"
#include "compiler/emit/links.h"
#include "compiler/emit/support.h"
#include "compiler/expr/userfuncs.h"
#include "deploy/buildlist.h"
#include "deploy/buildrunprogress.h"
#include "deploy/compileloop.h"
#include "deploy/copytasks.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"
#include "model/compilerservices.h"
#include "model/notify.h"
#include "model/varpool.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// The one-pixel transparent GIF that page layouts stretch into place.
constexpr unsigned char kSpacerGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

TBuildRunHooks& Hooks() {
  static TBuildRunHooks hooks;
  return hooks;
}

// The dialog of the run in progress (owned by the entry or by the batch).
TBuildProgress* g_progress = nullptr;
TBuildProgress* g_batch = nullptr;
// A dialog kept for the batch when the program runs in build mode.
std::unique_ptr<TBuildProgress>& KeptDialog() {
  static std::unique_ptr<TBuildProgress> kept;
  return kept;
}

// Pages the build loaded itself when no page cache is installed; unloaded at the end.
std::vector<TEPage*>& LoadedPages() {
  static std::vector<TEPage*> pages;
  return pages;
}

// Without an installed hook the program counts as not being in build mode.
bool InBuildMode() {
  return Hooks().InBuildMode && Hooks().InBuildMode();
}

bool FileExists(const std::string& file) {
  return QFileInfo::exists(ToQString(ToNativePath(file))) && QFileInfo(ToQString(ToNativePath(file))).isFile();
}

TDepConfig* ActiveConfiguration() {
  TProject* project = BuildProject();
  return project ? project->GetActiveDepConfig() : nullptr;
}

// The refresh comes second so that the paths are worked out for the configuration just set. A null
// configuration detaches the previous one.
void BindOrganizer(TDepConfig* config) {
  PathOrganizer().SetConfiguration(config ? &config->PathView() : nullptr);
  PathOrganizer().RefreshBuildPaths();
}

void ClearEvaluatorContexts() {
  SetCurrentProperty(nullptr);
  VarPool().SetContextProperty(nullptr);
}

// The checks every entry makes first; false: the entry does nothing more.
bool EntryPreconditions() {
  ClearEvaluatorContexts();
  if (!WarnLowResources(10)) return false;
  if (IsBusy()) return false;
  if (!BuildProject()) return false;
  return true;
}

// A missing hook counts as success, so a build can run without server preparation.
bool PrepareServer(TDepConfig* config) {
  const auto& prepare = Hooks().PrepareServerConfiguration;
  return !prepare || prepare(config, true);
}

void ResetBuildPaths(TDepConfig* config) {
  TBuildRunState& run = BuildRun();
  run.GenerateLanguage = config ? config->GetSetting("generate") : std::string();
  // An empty setting gives mode 0, "*" gives 1 and other texts, such as "en", give 2.
  run.LanguageMode = run.GenerateLanguage.empty() ? 0 : run.GenerateLanguage == "*" ? 1 : 2;
  const std::string sub = config ? config->GetSubApplication() : std::string();
  SetSubApplication(sub);
  // The constructor of the project build list reads this flag to decide whether to load the
  // sibling lists, so it has to be set before that list is made.
  run.HasSubApp = !sub.empty();
}

void ReadProjectBuildFlags() {
  TBuildRunState& run = BuildRun();
  TProject* project = BuildProject();
  run.SubSessions = project && project->GetPropertyBool("enableSubSessions");
  const std::string random = project ? project->GetProjectProperty("randomParameters", "1") : std::string("1");
  // Only two values switch a mode on: "2" gives 1 and "3" gives 2. The default "1" and other texts
  // give 0.
  run.RandomParamsMode = random == "2" ? 1 : random == "3" ? 2 : 0;
  run.WizardProject = project && project->GetPropertyBool("wizardProject");
  LinkSettings().WizardProject = run.WizardProject;
}

void WriteSpacerImage(const std::string& file) {
  if (!PathCreateFolderTree(ExtractFilePath(file))) return;
  QFile f(ToQString(ToNativePath(file)));
  if (f.open(QIODevice::WriteOnly)) f.write(reinterpret_cast<const char*>(kSpacerGif), sizeof kSpacerGif);
}

void NextStep() {
  TBuildRunState& run = BuildRun();
  ++run.StepIndex;
  if (TBuildProgress* p = BuildProgress()) p->SetStep(run.StepIndex);
}

// Without an installed writer nothing is written and the file is not tracked.
bool DefaultWriteSysinfo() {
  TBuildRunState& run = BuildRun();
  const std::string name = PathOrganizer().GetConfigSubPath() + "sysinfo.xml";
  if (run.HostItem && run.SysinfoItem) run.HostItem->RemoveChild(run.SysinfoItem);
  run.SysinfoItem = nullptr;
  if (FileExists(PathOrganizer().GetWebAppDir() + name) && run.ProjectBuildList) run.ProjectBuildList->Add(name, 1);
  return true;
}

void LogBuildProcessFinished() {
  TBuildRunState& run = BuildRun();
  // A run with errors gets no finished row here. WriteBuildSummary reports it instead.
  if (run.ErrorCount != 0) return;
  TProject* project = BuildProject();
  const std::string caption = run.CurrentConfiguration ? run.CurrentConfiguration->GetCaption() : std::string();
  TBuildRow* row = AddBuildProgressRow(
      Format("Build process of \"%s\" finished",
             (project ? project->GetProjectName() : std::string()) + " :: " + caption + SubAppPathPrefix()),
      brEnd);
  // A check only for a clean run.
  if (TBuildProgress* p = BuildProgress()) p->SetRowOutcome(row, run.WarningCount > 0 ? boWarnings : boSucceeded);
}

// The run after the dependency file is loaded (steps 13 to 30); false when it stopped.
bool RunMainPart(TDepConfig* config, TEPage* singlePage, bool& init);

// The error rows of the run in progress: an error end does not write its
// reason twice.
std::vector<std::string>& RunErrorRows() {
  // Filled by AddBuildProgressRow and emptied when RunBuild starts, so positions taken with size()
  // are meaningful only within one run.
  static std::vector<std::string> rows;
  return rows;
}

// The first error row written since Mark rows, else Otherwise.
std::string FirstErrorRowSince(std::size_t mark, const std::string& otherwise) {
  // The mark is the number of rows before a step began. With a mark of 2 and three rows now,
  // rows[2] is the step's first error; if the step wrote none, the other text is used.
  const std::vector<std::string>& rows = RunErrorRows();
  return mark < rows.size() ? rows[mark] : otherwise;
}

bool RunHasErrorRow(const std::string& text) {
  const std::vector<std::string>& rows = RunErrorRows();
  return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// An unexpected exception ends the run; its text says why.
void EndWithSystemError(const std::exception& e) {
  GetEventHandler()->AddEvent(e.what(), 4);
  // This row has the same text as the message passed to EndBuildWithError below, which therefore
  // does not write it a second time.
  AddBuildProgressRow("System Error...", brError);
  AddBuildProgressRow("  > " + std::string(e.what()), brError);
  EndBuildWithError("System Error...");
}

// A folder of the run that cannot be made ends it, saying which and why.
void EndWithFolderError(const std::string& folder) {
  // The rows are written before the run is ended, because ending it saves the log. The same text
  // serves as row and as message, so it appears once.
  const std::string text = Format("Target directory \"%s\" cannot be created.", ToDisplayPath(folder));
  AddBuildProgressRow(text, brError);
  const std::string why = WhyFolderCannotBeMade(folder);
  if (!why.empty()) AddBuildProgressRow("  > " + why, brError);
  EndBuildWithError(text);
}

// The dependency file refused: its folder, the file itself, another run's lock or a damaged file.
void EndWithDependencyFileError(const TDepTree& tree) {
  // The causes are told apart in order. Unless the tree reports itself locked, a missing folder
  // comes first; a locked tree is then reported as damaged, a file that will not open with the
  // system's reason, and what remains as in use by another run.
  const std::string folder = ExtractFilePath(tree.FileName());
  if (!tree.Locked() && !PathFolderExists(folder)) {
    EndWithFolderError(folder);
    return;
  }
  const QString native = ToQString(ToNativePath(tree.FileName()));
  if (tree.Locked()) {
    EndBuildWithError(
        Format("Dependency file \"%s\" is damaged. Delete it to build again.", ToDisplayPath(tree.FileName())));
    return;
  }
  QFile file(native);
  if (!file.open(QIODevice::ReadWrite)) {
    const std::string text = Format("Cannot open file: \"%s\"", ToDisplayPath(tree.FileName()));
    AddBuildProgressRow(text, brError);
    AddBuildProgressRow("  > " + FromQString(file.errorString()), brError);
    EndBuildWithError(text);
    return;
  }
  EndBuildWithError("Dependency file in use. Probably another user is currently building or publishing the project");
}

// Up to the dependency file, the build lists and the build variables; false when the run stopped.
bool PrepareRun(TDepConfig* config) {
  TBuildRunState& run = BuildRun();
  // From here the web application folder and the project folder are fixed.
  BindOrganizer(config);
  const std::string W = PathOrganizer().GetWebAppDir();
  // Has to come before the build list is made, since the list takes its file name from the
  // sub-application prefix and its sibling handling from HasSubApp.
  ResetBuildPaths(config);
  PathOrganizer().SetVar("WEBAPP_NAME", config ? config->GetApplicationName() : std::string("ROOT"));
  PathOrganizer().SetVar("SUBAPP_NAME", config ? config->GetSubApplication() : std::string());
  // Empties scope 1 of both pools and the project functions, so that what an earlier run defined
  // there does not carry over into this one.
  VarPool().ClearScope(1);
  BuildVarPool().ClearScope(1);
  DefinedFuncs().ClearProjectFunctions();
  run.ProjectBuildList = std::make_unique<TBuildList>(blkProject);
  run.HostItem = nullptr;
  run.SysinfoItem = nullptr;
  run.CurrentPageItem = nullptr;
  run.CurrentPageFileItem = nullptr;
  // The tree gets a plain pointer to the build list. The list must therefore exist first, and it
  // must outlive the tree.
  run.DependencyTree = std::make_unique<TDepTree>(W, run.ProjectBuildList.get());
  if (!run.DependencyTree->Load()) {
    // Taking the tree out of the run state keeps FinishBuild from saving it over the file that was
    // refused. It stays alive in this scope because the error text still needs its file name and
    // lock state.
    const std::unique_ptr<TDepTree> refused = std::move(run.DependencyTree);
    // The folder may belong to another run: its build list is left as that run writes it.
    run.ProjectBuildList.reset();
    EndWithDependencyFileError(*refused);
    return false;
  }
  TDepTree& tree = *run.DependencyTree;
  // A full build starts from nothing.
  const std::string appFolder = W + SubAppFolderPrefix();
  // With the lists gone from disk, RunMainPart finds no "@.pbl" and so keeps to a full build,
  // including the initialisation step for the main application.
  if (run.FullBuild) {
    tree.Reset();
    for (const char* list : {"@.pbl", "@.sbl"}) {
      const std::string file = appFolder + list;
      QFile existing(ToQString(ToNativePath(file)));
      if (existing.exists() && !existing.remove()) {
        const std::string text = Format("Cannot delete file: \"%s\"", ToDisplayPath(file));
        AddBuildProgressRow(text, brError);
        AddBuildProgressRow("  > " + FromQString(existing.errorString()), brError);
        // The tree has just been emptied. Dropping it here stops FinishBuild from writing the
        // empty tree to disk.
        run.DependencyTree.reset();
        EndBuildWithError(text);
        return false;
      }
    }
  }
  run.HostItem = tree.Host();
  // The recorded variable writes go before SetBuildVariables sets its tracked variables again
  // further down.
  run.HostItem->DropVariableWrites();
  run.CurrentPageItem = nullptr;
  for (const std::string& folder : {W, W + "WEB-INF\\"}) {
    if (!PathCreateFolderTree(folder)) {
      EndWithFolderError(folder);
      return false;
    }
  }
  // SetBuildVariables hangs a page file dependency on this item, so the item has to be there
  // before that call.
  run.SysinfoItem = run.HostItem->AddDependency(dkOutput, PathOrganizer().GetConfigSubPath() + "sysinfo.xml");
  // Read ahead of SetBuildVariables, which passes the random parameter mode on to the variable
  // pool.
  ReadProjectBuildFlags();
  SetBuildVariables();
  ClearLibraryFolders();
  // Comes last so that the definitions are expanded with the build variables already set. The null
  // argument selects the shared pool.
  LoadProjectDefinitions(nullptr);
  return true;
}

}  // namespace

void SetBuildRunHooks(TBuildRunHooks hooks) {
  Hooks() = std::move(hooks);
}

TBuildRunHooks& BuildRunHooks() {
  return Hooks();
}

TProject* BuildProject() {
  return CurrentProject();
}

TBuildProgress* BuildProgress() {
  // The dialog of a running entry takes precedence over the batch's. The result is null when there
  // is neither, so callers have to test it.
  return g_progress ? g_progress : g_batch;
}

void SetBatchProgress(TBuildProgress* progress) {
  g_batch = progress;
}

int ReloadWaitSeconds() {
  return BuildRun().ReloadWaitSeconds;
}

TDepConfig* CurrentConfiguration() {
  return BuildRun().CurrentConfiguration;
}

// No configuration at all counts as the main application.
bool IsMainApplication() {
  TDepConfig* config = BuildRun().CurrentConfiguration;
  return !config || config->GetSubApplication().empty();
}

void ProcessBuildMessages() {
  // Asked for before and after every page and between steps: the messages are
  // let in once per interval, which keeps the dialog and its Cancel as lively.
  static TMessagePacer pacer(kMessageInterval);
  if (!pacer.Due(std::chrono::steady_clock::now())) return;
  if (TBuildProgress* p = BuildProgress())
    p->ProcessMessages();
  else if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

// --- entries ------------------------------------------------------------------------------

namespace {

// Shows the dialog for a run and answers it; Owned keeps a dialog made here.
TBuildProgress* DialogForRun(std::unique_ptr<TBuildProgress>& owned) {
  // An existing dialog is reused, the batch's before the kept one, and then the owned pointer
  // stays empty. The entries use that to tell a new dialog from a reused one.
  if (TBuildProgress* existing = g_batch ? g_batch : KeptDialog().get()) return existing;
  owned = CreateBuildProgress();
  return owned.get();
}

void FinishEntry(TBuildProgress* dialog, std::unique_ptr<TBuildProgress>& owned, bool keepInBuildMode) {
  // The dialog is read before anything is released, because it may be the very object that the
  // owned pointer holds. After this function the caller must not use it again unless it knows who
  // keeps it.
  if (dialog->CompiledPages() > 0) BuildRun().ReloadWaitSeconds = std::max(BuildRun().ReloadWaitSeconds, 2);
  // Moving the dialog empties the owned pointer, so the reset below destroys only a dialog that is
  // not kept.
  if (owned && keepInBuildMode && InBuildMode()) KeptDialog() = std::move(owned);
  owned.reset();
}

}  // namespace

// False means refused, aborted or ended with errors. Warnings alone still give true.
bool BuildDeployment(TDepConfig* config, bool fullBuild) {
  TBuildRunState& run = BuildRun();
  run.ReloadWaitSeconds = 0;
  if (!EntryPreconditions()) return false;
  run.CurrentConfiguration = config;
  if (!PrepareServer(config)) return false;
  std::unique_ptr<TBuildProgress> owned;
  TBuildProgress* dialog = DialogForRun(owned);
  if (owned || !dialog->RunCallback) {
    dialog->Configuration = run.CurrentConfiguration;
    dialog->PrepareSteps(fullBuild, false);
    dialog->FullBuildFlag = fullBuild;
    // The full build flag is read from the dialog when the callback runs and is not captured here,
    // so a change made in the dialog before the start takes effect.
    dialog->RunCallback = [config, dialog]() { return RunDeploymentBuild(config, dialog->FullBuildFlag); };
  }
  // The earlier dialog is put back after the run, so an entry called while another dialog is set
  // does not lose it.
  TBuildProgress* previous = g_progress;
  g_progress = dialog;
  const bool ok = dialog->Execute();
  g_progress = previous;
  if (ok && Hooks().ShowLatestBuildLog) Hooks().ShowLatestBuildLog();
  FinishEntry(dialog, owned, true);
  return !(run.Aborted || run.ErrorCount > 0);
}

bool BuildForPublish(TDepConfig* config, bool fullBuild) {
  TBuildRunState& run = BuildRun();
  run.ReloadWaitSeconds = 0;
  if (!EntryPreconditions()) return false;
  run.CurrentConfiguration = config;
  if (!PrepareServer(config)) return false;
  std::unique_ptr<TBuildProgress> owned;
  TBuildProgress* dialog = DialogForRun(owned);
  dialog->Configuration = run.CurrentConfiguration;
  dialog->FullBuildFlag = fullBuild;
  if (owned || !dialog->RunCallback) {
    dialog->PrepareSteps(fullBuild, false);
    dialog->RunCallback = [config, dialog]() { return RunPublishBuild(config, dialog->FullBuildFlag); };
  }
  TBuildProgress* previous = g_progress;
  g_progress = dialog;
  // Stays false in build mode, where the callback is run directly, so the latest build log is not
  // opened there.
  bool ok = false;
  // In build mode the run goes on without a window.
  if (InBuildMode()) {
    if (dialog->RunCallback) dialog->RunCallback();
  } else {
    ok = dialog->Execute();
  }
  g_progress = previous;
  if (ok && Hooks().ShowLatestBuildLog) Hooks().ShowLatestBuildLog();
  FinishEntry(dialog, owned, false);
  // The run was made for the configuration passed in, so the project's active one is made current
  // again afterwards.
  run.CurrentConfiguration = ActiveConfiguration();
  return run.ErrorCount == 0;
}

// Takes no configuration of its own: it builds for the one that is current when it is called, and
// never as a full build.
void BuildSinglePage(TEPage* page) {
  TBuildRunState& run = BuildRun();
  if (!EntryPreconditions()) return;
  if (!PrepareServer(run.CurrentConfiguration)) return;
  std::unique_ptr<TBuildProgress> owned;
  TBuildProgress* dialog = DialogForRun(owned);
  if (owned || !dialog->RunCallback) {
    dialog->Configuration = run.CurrentConfiguration;
    dialog->PrepareSteps(false, false);
    dialog->FullBuildFlag = false;
    dialog->RunCallback = [page]() { return RunSinglePageBuild(page); };
  }
  TBuildProgress* previous = g_progress;
  g_progress = dialog;
  const bool ok = dialog->Execute();
  g_progress = previous;
  if (ok && Hooks().ShowLatestBuildLog) Hooks().ShowLatestBuildLog();
  FinishEntry(dialog, owned, false);
}

namespace {

// The run has already finished when this body starts, since it is the argument. The counters
// survive FinishBuild, which is why the summary can still use them, and the run's own result is
// passed through unchanged.
bool AfterRun(bool result) {
  TBuildRunState& run = BuildRun();
  run.CurrentConfiguration = ActiveConfiguration();
  BindOrganizer(run.CurrentConfiguration);
  WriteBuildSummary();
  return result;
}

}  // namespace

bool RunDeploymentBuild(TDepConfig* config, bool fullBuild) {
  return AfterRun(RunBuild(config, fullBuild, nullptr));
}

bool RunPublishBuild(TDepConfig* config, bool fullBuild) {
  return AfterRun(RunBuild(config, fullBuild, nullptr));
}

bool RunSinglePageBuild(TEPage* page) {
  return AfterRun(RunBuild(BuildRun().CurrentConfiguration, false, page));
}

// --- the run ------------------------------------------------------------------------------

bool RunBuild(TDepConfig* config, bool fullBuild, TEPage* page) {
  TBuildRunState& run = BuildRun();
  TProject* project = BuildProject();
  if (!project) return false;
  // 1.
  run.Building = true;
  // Marks the build as running before the first step that can fail. FinishBuild takes back both
  // marks.
  SetBuildRunning(true);
  run.FullBuild = fullBuild;
  ++run.RunCount;
  RunErrorRows().clear();
  ClearEvaluatorContexts();
  // Set ahead of PrepareRun, because SetBuildVariables and IsMainApplication take the
  // configuration from the run state and not from an argument.
  run.CurrentConfiguration = config;
  if (TBuildProgress* p = BuildProgress()) p->Configuration = config;
  try {
    // PrepareRun has already ended the run with its reason when it answers false, so there is
    // nothing to report here.
    if (!PrepareRun(config)) return false;
  } catch (const std::exception& e) {
    EndWithSystemError(e);
    return true;
  }
  bool init = false;
  try {
    return RunMainPart(config, page, init);
  } catch (const std::exception& e) {
    EndWithSystemError(e);
    return true;
  }
}

namespace {

bool RunMainPart(TDepConfig* config, TEPage* singlePage, bool& init) {
  TBuildRunState& run = BuildRun();
  TProject* project = BuildProject();
  // This reference is good only until FinishBuild, which destroys the tree. The steps below
  // therefore return once the run has been ended.
  TDepTree& tree = *run.DependencyTree;
  const std::string W = PathOrganizer().GetWebAppDir();
  const std::string appFolder = W + SubAppFolderPrefix();
  // 13.
  try {
    if (FileExists(appFolder + "@.pbl")) {
      // Purge has to come before the marking. It drops entries that are obsolete and unpublished,
      // so after MarkAllObsolete it would throw away every unpublished entry. The marks set here
      // are cleared again by Add and Keep.
      run.ProjectBuildList->Purge();
      run.ProjectBuildList->MarkAllObsolete();
    } else {
      run.FullBuild = true;
    }
  } catch (const std::exception& e) {
    AddBuildProgressRow("Cannot modify project build list", brError);
    AddBuildProgressRow("  > " + std::string(e.what()), brError);
    EndBuildWithError("Cannot modify project build list");
    return false;
  }
  // 14.
  run.IsMainApp = IsMainApplication();
  if (SubAppFolderPrefix().empty()) {
    // Only a build without a sub-application folder can initialise the web application; for a
    // sub-application init stays false. A missing list makes this a full build too.
    init = !FileExists(W + "@.pbl") || run.FullBuild;
    if (init) run.FullBuild = true;
  }
  // 15.
  run.AbortRequested = false;
  // NextStep counts up before it shows the step, so the first call gives step 0.
  run.StepIndex = -1;
  run.ErrorCount = 0;
  run.WarningCount = 0;
  run.Aborted = false;
  // 16.
  if (TBuildProgress* p = BuildProgress()) p->PrepareSteps(run.FullBuild, init);
  // From the second run on, an empty row separates the new output from that of the run before.
  if (run.RunCount > 1) AddBuildProgressRow("", brDetail);
  // 17.
  AddBuildProgressRow("Building " + project->GetProjectName() +
                          " :: " + (config ? config->GetApplicationName() : std::string("ROOT")) + SubAppPathPrefix() +
                          " --> " + ToDisplayPath(W),
                      brHeader);
  ProcessBuildMessages();
  // 18.
  if (TDepItem* spacer = run.HostItem->AddDependency(dkOutput, SubAppFolderPrefix() + "s_.gif")) {
    if (run.FullBuild || spacer->IsOutOfDate()) {
      WriteSpacerImage(appFolder + "s_.gif");
      spacer->RecordBuilt();
    }
  }
  // 19.
  // Initialisation writes its reasons as rows; the first is the caption's.
  if (init) {
    NextStep();
    // The hook may write several error rows. The first one after this mark becomes the message,
    // and the general text is used only if it wrote none.
    const std::size_t mark = RunErrorRows().size();
    if (Hooks().InitializeWebApplication && !Hooks().InitializeWebApplication()) {
      EndBuildWithError(FirstErrorRowSince(mark, "Web Application Initialization failed"));
      return false;
    }
  }
  // 20.
  if (Hooks().CopyRuntimeTemplate) {
    // A result of 0 goes on, 1 stops without a further message from here, and other values end the
    // build with the error below.
    const int r = Hooks().CopyRuntimeTemplate();
    if (r == 1) return false;
    if (r != 0) {
      EndBuildWithError("Cannot copy /ROOT to new web application directory. Please Retry.");
      return false;
    }
  }
  if (BuildAborted()) return false;
  // 21.
  PruneRemovedPages(tree, *project, PageShouldBuild);
  // 22.
  run.CopyList = std::make_unique<TCopyList>();
  // The matching end call is in FinishBuild, so the cache is closed on the error and abort paths
  // as well.
  if (Hooks().BeginPageCache) Hooks().BeginPageCache(9);
  NextStep();
  // 23.
  TProjectSite* site = project->Sites().Count() > 0 ? project->Sites().GetItem(0) : nullptr;
  if (BuildAborted()) return false;
  {
    // Notifications stay paused while pages are collected and compiled. The guard below resumes
    // them when the block is left, whether by an early return, an exception or the normal way.
    PauseMessenger();
    struct Resume {
      ~Resume() { ResumeMessenger(); }
    } resume;
    if (site) {
      run.BuildPreview = std::make_unique<TBuildPreview>();
      if (!CollectSite(site, singlePage)) return false;
      TBuildPreview& preview = *run.BuildPreview;
      // Of m pages collected, n need compiling. The others stay in the preview and count towards
      // the total but get no queued row.
      const int n = preview.CountToCompile();
      const int m = preview.Count();
      AddBuildProgressRow(Format("Compiling Pages. %d of total %d page(s) will be compiled", n, m), brStage);
      if (TBuildProgress* p = BuildProgress()) p->AddTotalPages(m);
      for (int i = 0; i < m; ++i) {
        TPWPage* entry = preview.Items(i);
        if (!entry->Compile) continue;
        // The row shows the name without its extension: for a name of 13 characters with an
        // extension of 4, the first 9 are kept.
        const std::string file = entry->Page->GetFileName();
        entry->Row = AddBuildProgressRow(ToDisplayPath(file.substr(0, file.size() - ExtractFileExt(file).size())) +
                                             ChangeReasonSuffix(entry->Reason),
                                         brQueuedPage);
      }
      run.PagesToCompile = n;
      // With nothing to compile the page progress is complete at once, so the bar is set to the
      // end here.
      if (n == 0)
        if (TBuildProgress* p = BuildProgress()) p->SetProgress(100);
      if (!RunPageLoop()) return false;
      run.BuildPreview.reset();
      // Only the main application records the site's default page; a sub-application build leaves
      // that alone.
      if (IsMainApplication()) RecordSiteDefaultPage(site);
    }
  }
  // 24.
  ProcessBuildMessages();
  if (BuildAborted()) return false;
  // 25.
  NextStep();
  const std::size_t missingMark = RunErrorRows().size();
  // The sources are checked before the first file is copied, so a negative total stops the run
  // without a half-finished copy step. Otherwise the total is the byte count that copy progress is
  // measured against.
  const std::int64_t total = VerifyCopySources();
  if (total < 0) {
    EndBuildWithError(FirstErrorRowSince(missingMark, "Files to copy are missing"));
    return false;
  }
  run.CopyTotalBytes = total;
  run.CopiedBytes = 0;
  if (BuildAborted()) return false;
  // 26.
  AddBuildProgressRow("Copying Files", brStage);
  std::string brokers;
  // The project's own file wins over the one in the library. If neither exists the text stays
  // empty and no copy task is added.
  if (FileExists(PathOrganizer().ProjectDir() + "securitybrokers.xml"))
    brokers = ":\\";
  else if (FileExists(PathOrganizer().GetLibraryDir() +
                      "sys\\quillon\\ROOT\\WEB-INF\\QX-INF\\config\\securitybrokers.xml"))
    brokers = "\\sys\\quillon\\ROOT\\WEB-INF\\QX-INF\\config\\";
  if (IsMainApplication() && !brokers.empty())
    AddCopyTaskForFile("securitybrokers.xml", brokers, "WEB-INF\\QX-INF\\config\\", ckSystem);
  // 27.
  RunCopyList();
  // Undeploying works from the entries still marked obsolete, so it has to wait until pages and
  // copies have had their chance to clear the mark. Purge comes after it because it removes marked
  // entries from the list.
  UndeployObsoleteFiles();
  run.ProjectBuildList->Purge();
  // 28.
  const bool sysinfo = Hooks().WriteSysinfo ? Hooks().WriteSysinfo() : DefaultWriteSysinfo();
  if (!sysinfo) return false;
  if (BuildAborted()) return false;
  // 29.
  NextStep();
  AddBuildProgressRow("Checking Broken Links", brStage);
  CheckBrokenLinks();
  // 30.
  NextStep();
  // Written before FinishBuild so that the row is part of the saved log.
  LogBuildProcessFinished();
  FinishBuild();
  return true;
}

}  // namespace

void SetBuildVariables() {
  TBuildRunState& run = BuildRun();
  ClearEvaluatorContexts();
  // Falls back to the active configuration, so the function also works outside a run.
  TDepConfig* config = run.CurrentConfiguration ? run.CurrentConfiguration : ActiveConfiguration();
  TProject* project = BuildProject();
  TVarPool& pool = VarPool();
  if (run.Building && run.SysinfoItem) run.SysinfoItem->AddDependency(dkPageFile, ":\\sysinfo.xml");
  if (IsMainApplication()) {
    if (Hooks().ReadSysinfoTemplate) Hooks().ReadSysinfoTemplate();
    pool.SetVariableTracked("s:omitRandomParameters", run.RandomParamsMode > 0 ? "1" : "0", ' ');
    pool.SetVariableTracked("s:projectName", project ? project->GetProjectName() : std::string(), ' ');
  }
  // A missing or blank setting becomes "doms", which makes the display prefix "display.doms". The
  // link settings get the same value, so generated links and prefix agree.
  run.ServiceExtension = config ? Trim(config->GetSetting("service-extension")) : std::string();
  if (run.ServiceExtension.empty()) run.ServiceExtension = "doms";
  LinkSettings().ServiceExtension = run.ServiceExtension;
  if (IsMainApplication()) pool.SetVariable("s:actionServiceExtension", run.ServiceExtension, ' ');
  run.DisplayPrefix = "display." + run.ServiceExtension;
  const std::string heap = config ? config->GetSetting("java-heap-size") : std::string();
  if (!heap.empty()) pool.SetVariableTracked("s:java-heap-size", heap, ' ');
  // Reset first, because the loop sets it only if the parameter is present. A value from an
  // earlier build would otherwise remain.
  CompileSettings().AddTranslationChars = false;
  TProperty* params = config ? config->SubProperties().Find("build-parameters") : nullptr;
  for (int i = 0; params && i < params->SubProperties().Count(); ++i) {
    TProperty* p = params->SubProperties().GetItem(i);
    if (!p) continue;
    const std::string type = p->GetAttr("bptype");
    // The configuration's own heap setting was stored above and takes precedence, so a build
    // parameter of that type is passed over when the setting is not empty.
    if (type == "java-heap-size" && !heap.empty()) continue;
    if (p->GetName() == "add-translation-chars") CompileSettings().AddTranslationChars = p->GetValue() == "true";
    // The type of the parameter becomes the source mark of the variable: "pwd" gives '1', "qxpwd"
    // gives '2' and the rest give '0'.
    const char source = type == "pwd" ? '1' : type == "qxpwd" ? '2' : '0';
    pool.SetVariableTracked("s:" + p->GetName(), p->GetValue(), source);
  }
}

// A null pool means the shared one. No project, no stored value or an unreadable file leaves the
// pool unchanged, and a missing file is shown to the user but does not stop the build.
void LoadProjectDefinitions(TVarPool* pool) {
  TProject* project = BuildProject();
  if (!project) return;
  const std::string value = Trim(project->GetStoredProjectProperty("ctdef"));
  if (value.empty()) return;
  const std::string file = ResolveNotationPath(PathOrganizer().ExpandMacros(value), false);
  if (!FileExists(file)) {
    ShowMessage(Format("Project CF Definitions file \"%s\" is missing.", ToDisplayPath(file)), TMsgDlgType::mtCustom);
    return;
  }
  QFile f(ToQString(ToNativePath(file)));
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.readAll();
  const std::string text = TextFileBytesToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  TVarPool& target = pool ? *pool : VarPool();
  // The mode is global, so it has to be switched off on both ways out. The catch block does that
  // for an exception and then passes it on.
  SetProjectDefinitionMode(true);
  try {
    target.ExpandText(text);
  } catch (...) {
    SetProjectDefinitionMode(false);
    throw;
  }
  SetProjectDefinitionMode(false);
}

TBuildRow* AddBuildProgressRow(const std::string& text, int kind) {
  // Error rows are remembered before the dialog is looked up, so the reason for a failure is known
  // even in a run without a dialog. In that case the result is null.
  if (kind == brError) RunErrorRows().push_back(text);
  TBuildProgress* p = BuildProgress();
  if (!p) return nullptr;
  return p->AddRow(text, kind, BuildRun().CurrentPageRow);
}

bool BuildAborted() {
  // A request to cancel arrives through the messages, so they are let in before the flag is
  // tested. Once AbortBuild has run, Building is false, and later calls simply answer true without
  // aborting twice.
  ProcessBuildMessages();
  if (BuildRun().AbortRequested && BuildRun().Building) {
    AbortBuild();
    return true;
  }
  return BuildRun().Aborted;
}

void AbortBuild() {
  TBuildRunState& run = BuildRun();
  // AbortRequested is still set at this point, which keeps FinishBuild from moving the progress
  // bar to 100.
  FinishBuild();
  run.Aborted = true;
  AddBuildProgressRow("Build aborted by user", brError);
  if (TBuildProgress* p = BuildProgress()) p->ShowAborted();
}

void EndBuildWithError(const std::string& message) {
  // Callers have to give a reason. Where assertions are compiled out, an empty message is replaced
  // below by the first error row of the run.
  assert(!message.empty() && "a failed build says why");
  TBuildRunState& run = BuildRun();
  ++run.ErrorCount;
  // Before FinishBuild, which saves the log.
  const std::string why = !message.empty() ? message : FirstErrorRowSince(0, "Build stopped by an error");
  if (!RunHasErrorRow(why)) AddBuildProgressRow(why, brError);
  FinishBuild();
  if (TBuildProgress* p = BuildProgress()) p->ShowError(why);
}

// Finds the reason by trying: it really creates the missing folders one after another until one
// fails. With only "/a" present, "/a/b/c" is tried as "/a/b" and then "/a/b/c". If all of them can
// be made the folder exists afterwards and the result is empty.
std::string WhyFolderCannotBeMade(const std::string& folder) {
  const QString target = QDir::cleanPath(ToQString(ToNativePath(folder)));
  // The deepest part that is there, then each missing part in turn.
  QString there = target;
  QStringList missing;
  while (!QFileInfo::exists(there)) {
    const QString parent = QFileInfo(there).path();
    // The parent of the root is the root itself, so this ends the climb when no existing part is
    // found.
    if (parent == there) break;
    missing.prepend(QFileInfo(there).fileName());
    there = parent;
  }
  if (!QFileInfo(there).isDir()) return Format("\"%s\" is a file, not a folder", FromQString(there));
  QString made = there;
  for (const QString& part : missing) {
    // Avoids a doubled slash when the part that exists is the root.
    made = made.endsWith('/') ? made + part : made + "/" + part;
    const QByteArray bytes = QFile::encodeName(made);
    // A folder that has appeared in the meantime is no failure, so EEXIST is let through.
    if (::mkdir(bytes.constData(), 0777) != 0 && errno != EEXIST)
      return Format("\"%s\": %s", FromQString(made), std::strerror(errno));
  }
  return {};
}

void FinishBuild() {
  TBuildRunState& run = BuildRun();
  // Remembered before the mark is cleared, so that the elapsed time and the log are written only
  // for a run that was still going.
  const bool wasBuilding = run.Building;
  run.Building = false;
  SetBuildRunning(false);
  run.CurrentPageRow = nullptr;
  run.CurrentPageItem = nullptr;
  run.ComponentItem = nullptr;
  run.CurrentPageFileItem = nullptr;
  run.CurrentLanguage.clear();
  TBuildProgress* p = BuildProgress();
  if (wasBuilding) {
    if (p) {
      AddBuildProgressRow(Format("Elapsed Time %s", p->LapTime()), brDetail);
      if (!run.AbortRequested) p->SetProgress(100);
      if (!p->SaveLog(PathOrganizer().ProjectDir() + "latestBuild.log"))
        QXMessageDlg("Information", "Cannot save build log", TMsgDlgType::mtInformation, mbOKOnly);
    }
  }
  run.CopyList.reset();
  run.BuildPreview.reset();
  if (Hooks().EndPageCache) Hooks().EndPageCache();
  // Unloads only the pages that BuildLoadPage loaded itself. Pages that were loaded before the
  // build are not in this list.
  for (TEPage* page : LoadedPages()) page->ResetPage();
  LoadedPages().clear();
  // Both point into the dependency tree, so they are cleared before it is destroyed.
  run.HostItem = nullptr;
  run.SysinfoItem = nullptr;
  if (run.DependencyTree) {
    // The old record stays; the next build would take it for this one's.
    if (!run.DependencyTree->Save())
      QXMessageDlg("Information", "Error occurred when saving dependencies (@.dep)", TMsgDlgType::mtInformation,
                   mbOKOnly);
    run.DependencyTree.reset();
  }
  // Comes after the tree, which was given a pointer to this list. A failed save is shown to the
  // user but does not count as a build error.
  if (run.ProjectBuildList) {
    if (!run.ProjectBuildList->Save())
      QXMessageDlg("Information", "Error occurred when saving Project Build List (@.pbl)", TMsgDlgType::mtInformation,
                   mbOKOnly);
    run.ProjectBuildList.reset();
  }
  run.CurrentConfiguration = ActiveConfiguration();
}

void WriteBuildSummary() {
  TBuildRunState& run = BuildRun();
  TBuildRow* row = nullptr;
  TBuildOutcome outcome = boSucceeded;
  // Errors outrank warnings: one error and three warnings give the error text, and the warning
  // count appears only when there are no errors.
  if (run.ErrorCount == 0 && run.WarningCount == 0) {
    row = AddBuildProgressRow("Build finished successfully", brEnd);
  } else if (run.ErrorCount > 0) {
    row = AddBuildProgressRow("Build finished with Error(s)", brEnd);
    outcome = boFailed;
  } else {
    row = AddBuildProgressRow(Format("Build finished with %d Warnings(s)", run.WarningCount), brEnd);
    outcome = boWarnings;
  }
  if (TBuildProgress* p = BuildProgress()) {
    p->SetRowOutcome(row, outcome);
    // A dialog that is already done keeps what it shows and is not switched to the finished state.
    if (!p->Done()) p->ShowFinished(run.FullBuild);
    p->ErrorCount = run.ErrorCount;
  }
}

std::string ChangeReasonSuffix(const std::string& reason) {
  // The reason matters only when pages are picked because of a change, so a full build leaves it
  // out.
  if (BuildRun().FullBuild) return {};
  return "   ......................*  '" + ToDisplayPath(reason) + "'";
}

// Used by the compile loop when no page cache is installed.
void BuildLoadPage(TEPage* page) {
  if (!page) return;
  // The hook takes over the loading completely. Such pages are not recorded here, so FinishBuild
  // does not unload them.
  if (Hooks().EnsurePageLoaded) {
    Hooks().EnsurePageLoaded(page);
    return;
  }
  if (page->IsLoaded()) return;
  page->LoadFromFile(page->GetFileName(), "");
  LoadedPages().push_back(page);
}

}  // namespace qx

namespace qx {

void InstallBuildEngine() {
  InstallDependencyHooks();
  // Starts from the hooks already installed and replaces two of them, so the others stay as they
  // are.
  TLinkServiceHooks hooks = LinkServiceHooks();
  hooks.AddCopyFile = [](const std::string& file, const std::string& sourceFolder,
                         const std::string& targetPrefix) -> TCopyItem* {
    // Without a source folder the file argument itself carries the path.
    if (sourceFolder.empty()) return AddCopyTaskForPath(file, false);
    const std::string folder = ToNotationPath(PathAppendBackslash(sourceFolder), false);
    // Only project and library notation pass: "\sys\" is accepted, while a network path such as
    // "\\host\share\" starts with two backslashes and gives no copy.
    if (StartsWithText(folder, ":\\") || (StartsWithText(folder, "\\") && !StartsWithText(folder, "\\\\")))
      return AddCopyTaskForFile(file, folder, targetPrefix, ckNormal);
    // A folder outside the project and the library gives no copy.
    return nullptr;
  };
  hooks.AddBuildProgressRow = [](const std::string& text, int kind) { AddBuildProgressRow(text, kind); };
  SetLinkServiceHooks(std::move(hooks));
}

}  // namespace qx
