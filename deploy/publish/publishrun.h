#pragma once
// One publish run: the settings of a deployment configuration, the build
// lists the build left, the publish list made from them, and the worker that
// copies or uploads the checked files and deletes the marked ones. All of it
// lives on the GUI thread; the worker reaches it only through blocking queued
// calls (TPublish::Sync). The progress dialog is seen through TPublishView.

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "deploy/buildlist.h"
#include "deploy/publish/publishlist.h"

namespace qx {

class TDepConfig;
class TPubThread;

enum TPublishKind : int { pkFtp = 0, pkLocal = 1, pkPackage = 2 };

// What the worker's progress shows.
struct TPublishProgress {
  std::string Caption, Source, Target;
  int FilePercent = 0, TotalPercent = 0;
  std::string FileText, TotalText;
};

// The progress dialog as the run drives it.
class TPublishView {
public:
  virtual ~TPublishView() = default;
  virtual void SetSteps(const std::vector<std::string>& steps) = 0;
  virtual void SelectStep(int index) = 0;
  // Around a rebuild of the list: the "Please Wait..." page, then the list again.
  virtual void BeginListRebuild() = 0;
  virtual void EndListRebuild() = 0;
  // States or texts of nodes changed; the layout of the tree did not.
  virtual void ListStatesChanged() = 0;
  virtual void SetTypeColumnVisible(bool visible) = 0;
  virtual void SetTotalsText(const std::string& text) = 0;
  virtual void ShowProgress(const TPublishProgress& progress) = 0;
  virtual void SetConnectionText(const std::string& text) = 0;
  // Abort hidden; Start shown with the caption.
  virtual void ShowCloseButton(const std::string& caption) = 0;
  virtual void RequestAutoClose(int milliseconds) = 0;
  virtual void AddErrorLine(const std::string& text) = 0;
  virtual void ShowErrorBox(const std::string& text) = 0;
  virtual void SetFinishedState() = 0;
  virtual void SetAutoSort(bool on) = 0;
  // Hides the tab of the layout that is not shown.
  virtual void HideOtherViewTab(bool treeLayout) = 0;
  virtual bool IncludeFrameworkButton() const = 0;
  virtual bool AutoMode() const = 0;
};

class TPublish : public QObject {
  Q_OBJECT
public:
  explicit TPublish(TDepConfig* config);
  ~TPublish() override;

  // Locks "@.dep" of the web application folder and of every sub-folder with
  // "@.pbl"; shows the message and answers false when one is held or missing.
  bool LockDependencyFiles();
  // Reads the settings and loads the build lists (Execute up to showing the
  // dialog). False after "Publishing settings are invalid" was shown.
  bool Prepare();
  std::vector<std::string> Steps() const;
  void SetView(TPublishView* view) { view_ = view; }
  TPublishView* View() const { return view_; }

  // Handlers of the dialog.
  void RefreshList();
  void RefreshListCached();
  void ResetList();
  void Start();
  void Abort();
  void EntryChecked(int count, std::int64_t bytes);
  void EntryUnchecked(int count, std::int64_t bytes);
  TPublishTotalsHooks TotalsHooks();
  // Worker ended or never started; the dialog may close.
  bool WorkerRunning() const;
  bool Started() const { return started_; }

  // Handlers of the worker's messages (GUI thread).
  void ShowStep(int step);
  void ShowWorkProgress(TBuildItem* entry, std::int64_t bytesDone, std::int64_t totalDone, std::int64_t fileSize);
  void ShowCopyStatus(TBuildItem* entry, int status, const std::string& text);
  void ReportError(bool fatal, const std::string& text);
  void ShowConnectionStatus(int kind);
  void FirstItem(int pass);
  void NextItem(int pass);
  void EntryDeleted();
  void EntryCopied(TBuildItem* entry);
  void SaveBuildLists();
  void Finished();

  // Runs the function on the GUI thread and waits for it; nothing once the run is closing.
  void Sync(const std::function<void()>& fn);

  // The two paths of an entry; the FTP target relative to the FTP home folder.
  std::string GetPublishSourcePath(const TBuildItem* entry) const;
  std::string GetPublishTargetPath(const TBuildItem* entry) const;
  // The root a target must stay inside (local and package runs).
  std::string TargetRoot() const { return targetFolder_; }

  // Run-wide values.
  TDepConfig* Config() const { return config_; }
  int Kind() const { return kind_; }
  bool IsPackage() const { return kind_ == pkPackage; }
  bool IncludeFramework() const { return includeFramework_; }
  void SetIncludeFramework(bool on) { includeFramework_ = on; }
  bool TreeLayout() const { return treeLayout_; }
  void SetTreeLayout(bool tree) { treeLayout_ = tree; }
  TPublishNode* Root() const { return root_.get(); }
  // Whether the list holds a file to copy or to delete on the target.
  bool HasWork() const;
  TBuildItem* CurrentEntry() const { return currentEntry_; }
  TPublishNode* CurrentNode() const { return currentNode_; }
  std::int64_t SelectedBytes() const { return selectedBytes_; }
  int SelectedCount() const { return selectedCount_; }
  int TotalCount() const { return totalCount_; }
  std::int64_t TotalBytes() const { return totalBytes_; }
  const std::string& TotalsText() const { return totalsText_; }
  // Set by the worker when it aborts; read by its copy loop.
  bool AbortFlag() const { return abortFlag_.load(); }
  void SetAbortFlag(bool on) { abortFlag_ = on; }
  const std::string& FtpHome() const { return ftpHome_; }
  void SetFtpHome(const std::string& home) { ftpHome_ = home; }
  const std::vector<std::unique_ptr<TBuildList>>& ProjectLists() const { return projectLists_; }
  TBuildList* FrameworkList() const { return frameworkList_.get(); }
  // The worker's entry for the reload marker "WEB-INF\QX-INF\touch-me-for-reload.txt".
  TBuildItem* AddTouchEntry();
  // The folder a finished local run may pack into a WAR, and the WAR name; empty when none is asked for.
  std::string WarFolder() const;
  std::string WarFileName() const;

  // Replaces the worker the run creates (tests).
  using TWorkerFactory = std::function<std::unique_ptr<TPubThread>(TPublish&)>;
  void SetWorkerFactory(TWorkerFactory factory) { workerFactory_ = std::move(factory); }
  // Makes the worker (suspended); Start runs it.
  void CreateWorker();
  TPubThread* Worker() const { return worker_.get(); }
  // Ends the worker and waits for it, letting the GUI thread answer its calls.
  void StopWorker();

private:
  void LoadFrameworkList(bool dropUnpublishedDeleted);
  void LoadProjectBuildLists();
  void AddExtraFolder(const std::string& path, int kind);
  void AddExtraFile(const std::string& path, int kind, const std::string& givenName = "");
  void AddListEntry(TBuildItem* entry, const std::string& typeText);
  void FillEntryNode(TPublishNode* node, const std::string& name, TBuildItem* entry, const std::string& typeText);
  TPublishNode* FindChildNode(TPublishNode* parent, const std::string& name) const;
  bool SourceExists(const std::string& path);
  std::int64_t GetFileSize(const std::string& path);
  void SaveNodeStates(std::map<std::string, int>& states) const;
  void RestoreNodeStates(std::map<std::string, int>& states);
  bool FindInSubtree(TPublishNode* node, int pass);
  bool Yields(TPublishNode* node, int pass) const;
  void ShowTotals();
  bool OwnSource(const TBuildItem* entry, std::string* path = nullptr) const;
  void DoRefresh();

  TDepConfig* config_;
  TPublishView* view_ = nullptr;
  int kind_ = pkLocal;
  std::string targetFolder_, packagePrefix_, packageOption_, ftpHome_;
  bool includeFramework_ = true;
  bool treeLayout_ = true;
  bool useCachedSizes_ = false;
  bool started_ = false;
  std::atomic<bool> abortFlag_{false};
  std::vector<std::unique_ptr<TBuildList>> projectLists_;
  std::unique_ptr<TBuildList> frameworkList_;
  std::unique_ptr<TBuildList> extraList_;
  std::map<const TBuildItem*, std::string> ownSources_;  // entries of the extra list
  std::unique_ptr<TBuildItem> touchEntry_;
  std::unique_ptr<std::map<std::string, std::int64_t>> sizeCache_;
  std::unique_ptr<TPublishNode> root_;
  TPublishNode* currentNode_ = nullptr;
  TBuildItem* currentEntry_ = nullptr;
  int totalCount_ = 0, selectedCount_ = 0;
  std::int64_t totalBytes_ = 0, selectedBytes_ = 0;
  std::string totalsText_;
  std::vector<int> lockHandles_;
  TWorkerFactory workerFactory_;
  std::unique_ptr<TPubThread> worker_;
};

// The run that is open; none outside PublishDeployment.
TPublish* CurrentPublish();
void SetCurrentPublish(TPublish* run);

// Writes the configuration's package server files before a package publish lists them.
bool PreparePackageServerFiles(TDepConfig& config);

}  // namespace qx
