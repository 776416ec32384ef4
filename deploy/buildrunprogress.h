#pragma once
// What a build run reports to: the "Building Host" dialog as the run sees it.
// The rows of the log (a tree: rows added while a page compiles nest under
// the page's row), the step list with its current step, the captions of the
// run's states, the progress bar and the current page or file. This core
// object keeps all of it, saves the rows as "latestBuild.log" and runs the
// build's callback; the dialog of the windows library derives from it and
// shows what it holds (it overrides the Changed hooks and Execute). Without
// windows (tests, unattended builds) the object itself is the dialog.

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class TDepConfig;

// Row kinds the build adds (AddBuildProgressRow).
enum TBuildRowKind : int {
  brHeader = 0,
  brStage = 1,
  brEnd = 2,
  brDetail = 3,
  brQueuedPage = 4,
  brCompilingPage = 5,
  brCompiledPage = 6,
  brError = 7,
  brWarning = 8,
  brNotice = 9,
};

// How a run ended, as its summary row shows it.
enum TBuildOutcome : int {
  boNone = 0,
  boSucceeded = 1,
  boWarnings = 2,
  boFailed = 3,
};

class TBuildRow {
public:
  std::string Text;
  // The code stored with the row ("0", "1", "2", "5", "6", "7", "-1", "-2", "-3").
  std::string KindCode;
  // Image of the row: 0 header, 1 stage, 2 end; -1 none.
  int Image = -1;
  // The compile time of a compiled page ("nn:ss:zzz").
  std::string Duration;
  // The summary row's end: its mark is a check only after a clean run.
  TBuildOutcome Outcome = boNone;
  TBuildRow* Parent = nullptr;
  std::vector<std::unique_ptr<TBuildRow>> Children;
};

// The kind code and image index a row kind stores.
std::string BuildRowKindCode(int kind);
int BuildRowImage(int kind);
// Milliseconds as "nn:ss:zzz" (minutes, seconds, milliseconds).
std::string FormatBuildTime(qint64 msecs);

class TBuildProgress {
public:
  TBuildProgress();
  virtual ~TBuildProgress();
  TBuildProgress(const TBuildProgress&) = delete;
  TBuildProgress& operator=(const TBuildProgress&) = delete;

  // --- the run ---
  // The run callback with its argument and flag, called once by Execute.
  std::function<bool()> RunCallback;
  bool FullBuildFlag = false;
  TDepConfig* Configuration = nullptr;
  // Shows the dialog and runs the callback once it is shown; answers whether
  // it closed through Continue (then the build log window opens). Here: runs
  // the callback and answers false.
  virtual bool Execute();

  // --- rows ---
  // Kinds 4 always, 5 and 6 without a current page row, add a top-level row;
  // others nest under CurrentPageRow when it is given.
  TBuildRow* AddRow(const std::string& text, int kind, TBuildRow* currentPageRow);
  // A page row moving on to kind 5 or 6 (with its duration).
  void UpdateRow(TBuildRow* row, const std::string& text, int kind, const std::string& duration = {});
  void SetRowOutcome(TBuildRow* row, TBuildOutcome outcome);
  const std::vector<std::unique_ptr<TBuildRow>>& Rows() const { return rows_; }
  // Every row, a row before its children.
  std::vector<const TBuildRow*> AllRows() const;
  // "latestBuild.log": one line per row, depth first; false when it cannot be written.
  bool SaveLog(const std::string& file) const;
  void ClearRows();

  // --- steps and captions ---
  // The step list for a run; the build type text follows the full build and
  // web application initialisation flags.
  void PrepareSteps(bool fullBuild, bool init, bool compile = true, bool copy = true, bool links = true);
  void SetStep(int index);
  int CurrentStep() const { return step_; }
  const std::vector<std::string>& Steps() const { return steps_; }
  const std::string& BuildTypeText() const { return buildType_; }
  // "<project> / <configuration>" while a project is open.
  std::string TitlePrefix() const;
  void SetStepCaption(const std::string& text);
  void ShowWarning(const std::string& text = {});
  void ShowError(const std::string& message);
  void ShowAborted();
  void ShowFinished(bool fullBuild);
  void ShowBatchEnd();
  void ResetDone() { done_ = false; }
  const std::string& Caption() const { return caption_; }
  bool Done() const { return done_; }
  // The run's error count, stored by the summary for the auto-close rule.
  int ErrorCount = 0;

  // --- progress ---
  void SetProgress(int percent);
  int Progress() const { return progress_; }
  void SetSourceLabel(const std::string& text);
  const std::string& SourceLabel() const { return sourceLabel_; }
  // Time since the last lap, added to the total, as "nn:ss:zzz".
  std::string LapTime();
  std::string TotalTime() const;
  void AddTotalPages(int n) { totalPages_ += n; }
  void AddCompiledPages(int n) { compiledPages_ += n; }
  int TotalPages() const { return totalPages_; }
  int CompiledPages() const { return compiledPages_; }

  // Lets the windows repaint and the Abort button be clicked; here the
  // application's pending events are processed.
  virtual void ProcessMessages();

protected:
  // The windows redraw from these.
  virtual void RowAdded(TBuildRow*) {}
  virtual void RowChanged(TBuildRow*) {}
  virtual void StateChanged() {}

private:
  std::vector<std::unique_ptr<TBuildRow>> rows_;
  std::vector<std::string> steps_;
  int step_ = -1;
  std::string buildType_;
  std::string caption_;
  bool done_ = false;
  int progress_ = 0;
  std::string sourceLabel_;
  QElapsedTimer lap_;
  qint64 total_ = 0;
  int totalPages_ = 0;
  int compiledPages_ = 0;
};

// The dialogs builds run in: the windows library installs a maker of its
// dialog; none gives the core object.
using TBuildProgressFactory = std::function<std::unique_ptr<TBuildProgress>()>;
void SetBuildProgressFactory(TBuildProgressFactory factory);
std::unique_ptr<TBuildProgress> CreateBuildProgress();

}  // namespace qx
