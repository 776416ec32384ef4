#pragma once
// The modal "Building Host" dialog: the build's steps, the log rows coloured
// by kind, the progress bar and the current page or file. Its timer starts
// the run once the dialog is on screen; Abort only asks the run to stop (it
// turns into Close at once); Continue closes with OK, after which the build
// log window opens.

#include <QDialog>
#include <QStyle>

#include "deploy/buildrunprogress.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelProgress;

class TBProgressForm : public QDialog, public TBuildProgress {
  Q_OBJECT
public:
  explicit TBProgressForm(QWidget* parent = nullptr);
  ~TBProgressForm() override;

  // Shows the dialog modally and runs the callback from its timer; true when
  // it closed through Continue.
  bool Execute() override;
  void ProcessMessages() override;

  // Controls, for the windows that drive it and for tests.
  QLabel* LabelSrc = nullptr;
  QPushButton* AbortBtn = nullptr;
  QPushButton* ContinueBtn = nullptr;
  QListWidget* ProcessPanel = nullptr;
  QTreeWidget* ListView = nullptr;
  QPushButton* btnSaveLog = nullptr;
  QLabel* bType = nullptr;
  QLabel* ProgressLabel = nullptr;
  TAmbrelProgress* ProgressBar = nullptr;
  QCheckBox* AutoClose = nullptr;
  QTimer* Timer1 = nullptr;

  // The run has ended, or Abort was clicked: Abort closes.
  bool IsDone() const { return Done() || abortClicked_; }
  // The tree item that shows a row.
  QTreeWidgetItem* ItemOf(const TBuildRow* row) const;

  void AbortBtnClick();
  void ContinueBtnClick();
  void btnSaveLogClick();
  void AutoCloseClick();
  void Timer1Timer();

protected:
  void RowAdded(TBuildRow* row) override;
  void RowChanged(TBuildRow* row) override;
  void StateChanged() override;
  void showEvent(QShowEvent* event) override;

private:
  void ShowRow(QTreeWidgetItem* item, const TBuildRow* row);

  bool firstActivation_ = true;
  bool abortClicked_ = false;
};

// The colour a kind code is drawn in by the progress dialog (Progress) or the
// log window; an invalid colour keeps the default.
QColor BuildRowColor(const std::string& kindCode, bool progressDialog);

// The mark a row with an image shows; the end of a run by how it ended.
QStyle::StandardPixmap BuildRowIcon(const TBuildRow& row);

// Makes builds run inside this dialog and opens the log window after them.
void InstallBuildProgressDialog();

}  // namespace qx
