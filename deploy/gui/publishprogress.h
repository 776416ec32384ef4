#pragma once
// "Publishing ....": the modal window of a publish run. Before the run it
// shows the publish list and lets the user decide what to copy and what to
// delete on the target; during the run it shows the steps, the connection,
// the file being transferred, both progress bars and an error log. It holds
// no publishing logic: decisions go to the run through its events, and the
// list's nodes and entries are changed as the user checks them.

#include <QDialog>
#include <QHash>
#include <functional>
#include <string>

#include "deploy/publish/publishrun.h"

class QLabel;
class QMenu;
class QAction;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TAmbrelItemTracker;
class TAmbrelProgress;
class TEPosSaver;
class TDepConfig;

class TProgressDlg : public QDialog, public TPublishView {
  Q_OBJECT
public:
  explicit TProgressDlg(QWidget* parent = nullptr);
  ~TProgressDlg() override;

  // The run whose list the dialog shows; its totals hooks receive OnCheck and OnUncheck.
  void SetRun(TPublish* run) { run_ = run; }
  void SetPackage(bool on) { package_ = on; }
  void SetConfig(TDepConfig* config) { config_ = config; }
  void SetAuto(bool on) { auto_ = on; }
  void SetIncludeFramework(bool on);

  std::function<void()> OnAbort, OnStart, OnRefresh, OnViewChange, OnResetList;

  // Tree layout (tab "Tree View") or flat list ("List View").
  bool TreeLayoutShown() const { return treeLayout_; }
  bool IsStarted() const { return started_; }
  bool IsFinished() const { return finished_; }
  int ErrorCount() const { return errorCount_; }
  void Finished();

  // The user's actions, as the mouse, the keys and the pop-up menu run them.
  bool ClickCheckImage(QTreeWidgetItem* item);
  void CheckSelection();
  void UncheckSelection();
  void CheckAll();
  void DeleteSelection();
  void UndeleteSelection();
  void SelectViewTab(int index);

  QTreeWidget* FileTree() const { return tree_; }
  QTreeWidgetItem* ItemOfNode(const TPublishNode* node) const { return items_.value(node); }
  TPublishNode* NodeOfItem(QTreeWidgetItem* item) const;
  TAmbrelButton* StartButton() const { return finishBtn_; }
  TAmbrelButton* AbortButton() const { return abortBtn_; }
  TAmbrelButton* CancelButton() const { return cancelBtn_; }
  QTabBar* ViewTabs() const { return tabs_; }
  QStackedWidget* Pages() const { return pages_; }
  QLabel* TotalsLabel() const { return totals_; }
  QLabel* ConnectionLabel() const { return conStat_; }
  QTextEdit* ErrorLog() const { return log_; }
  QAction* PublishFrameworkAction() const { return publishQxExec_; }
  TAmbrelItemTracker* StepList() const { return steps_; }
  TAmbrelProgress* FileProgress() const { return progress1_; }
  TAmbrelProgress* TotalProgress() const { return progress2_; }

  // TPublishView
  void SetSteps(const std::vector<std::string>& steps) override;
  void SelectStep(int index) override;
  void BeginListRebuild() override;
  void EndListRebuild() override;
  void ListStatesChanged() override;
  void SetTypeColumnVisible(bool visible) override;
  void SetTotalsText(const std::string& text) override;
  void ShowProgress(const TPublishProgress& progress) override;
  void SetConnectionText(const std::string& text) override;
  void ShowCloseButton(const std::string& caption) override;
  void RequestAutoClose(int milliseconds) override;
  void AddErrorLine(const std::string& text) override;
  void ShowErrorBox(const std::string& text) override;
  void SetFinishedState() override { Finished(); }
  void SetAutoSort(bool on) override { autoSort_ = on; }
  void HideOtherViewTab(bool treeLayout) override;
  bool IncludeFrameworkButton() const override;
  bool AutoMode() const override { return auto_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FinishBtnClick();
  void TimerFired();
  void Render();
  void RenderNode(const TPublishNode& node, QTreeWidgetItem* item);
  void UpdateItem(const TPublishNode& node, QTreeWidgetItem* item);
  bool EditingAllowed() const;
  void Resort();
  TPublishTotalsHooks Hooks() const;
  std::vector<TPublishNode*> SelectedNodes() const;

  TPublish* run_ = nullptr;
  TDepConfig* config_ = nullptr;
  bool package_ = false, auto_ = false, closeRequested_ = false;
  bool started_ = false, finished_ = false, autoSort_ = true, treeLayout_ = true;
  int errorCount_ = 0;
  int pageBeforeWait_ = 0;

  TAmbrelItemTracker* steps_;
  QLabel* conStat_;
  QLabel *srcText_, *targetText_, *filePos_, *totalPos_, *percText1_, *percText2_, *totals_;
  TAmbrelProgress *progress1_, *progress2_;
  TAmbrelButton *abortBtn_, *finishBtn_, *cancelBtn_;
  QStackedWidget* pages_;
  QTreeWidget* tree_;
  QTextEdit* log_;
  QTabBar* tabs_;
  QMenu* popup_;
  QAction *publishQxExec_, *check_, *uncheck_, *selectAll_, *deleteFromServer_, *undelete_, *resetList_;
  QTimer* timer_;
  TEPosSaver* posSaver_;
  QHash<const TPublishNode*, QTreeWidgetItem*> items_;
};

}  // namespace qx
