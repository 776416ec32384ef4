/*
 * Shows a build run in a modal dialog and runs the build from inside that dialog's own event loop.
 * Execute opens the dialog, showEvent starts a short timer, and the timer calls RunCallback on the
 * GUI thread. During the run, rows arrive through RowAdded and RowChanged, StateChanged copies the
 * run's state into the controls, and ProcessMessages lets clicks through. Abort merely raises a
 * flag in the shared run state. InstallBuildProgressDialog hooks the dialog and the log window
 * into the build engine.
 */
#include "deploy/gui/buildprogress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "deploy/buildrun.h"
#include "deploy/gui/buildlog.h"
#include "deploy/runstate.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "uikit/standardcontrols.h"

namespace qx {
namespace {

// The row a tree item shows.
constexpr int kRowRole = Qt::UserRole + 1;

}  // namespace

// An invalid colour means the default text colour. Codes that are not numbers are treated as 2,
// which has no colour. The two windows differ for some kinds: "6" is blue in the progress dialog
// and navy in the log, while "7" is navy in the dialog and uncoloured in the log.
QColor BuildRowColor(const std::string& kindCode, bool progressDialog) {
  int code = 2;
  if (!TryReadInteger(kindCode, code)) code = 2;
  switch (code) {
    case -3: return progressDialog ? QColor(Qt::darkGreen) : QColor();
    case -2: return progressDialog ? QColor(Qt::magenta) : QColor();
    case -1: return QColor(Qt::red);
    case 0: return QApplication::palette().color(QPalette::Highlight);
    case 1: return QColor(0x80, 0, 0);  // maroon
    case 5: return QColor(Qt::gray);
    case 6: return progressDialog ? QColor(Qt::blue) : QColor(0, 0, 0x80);
    case 7: return progressDialog ? QColor(0, 0, 0x80) : QColor();
    default: return QColor();
  }
}

// Outcome counts only for images other than 0 and 1. Negative images must be kept out by the
// caller, as ShowRow does, or they would get an end-of-run icon.
QStyle::StandardPixmap BuildRowIcon(const TBuildRow& row) {
  if (row.Image == 0) return QStyle::SP_FileDialogInfoView;
  if (row.Image == 1) return QStyle::SP_ArrowRight;
  // The end of a run: a check only when it went cleanly.
  if (row.Outcome == boFailed) return QStyle::SP_MessageBoxCritical;
  if (row.Outcome == boWarnings) return QStyle::SP_MessageBoxWarning;
  return QStyle::SP_DialogApplyButton;
}

TBProgressForm::TBProgressForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Building Host");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(620, 460);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ProcessPanel = new QListWidget(this);
  ProcessPanel->setMaximumWidth(190);
  ProcessPanel->setSelectionMode(QAbstractItemView::SingleSelection);
  top->addWidget(ProcessPanel);
  ListView = new QTreeWidget(this);
  ListView->setColumnCount(2);
  ListView->setHeaderHidden(true);
  ListView->setColumnHidden(1, true);
  // A long row is mostly a folder: its end (the page or file) stays in view.
  ListView->setTextElideMode(Qt::ElideMiddle);
  top->addWidget(ListView, 1);
  layout->addLayout(top, 1);
  LabelSrc = new QLabel(this);
  layout->addWidget(LabelSrc);
  auto* progressRow = new QHBoxLayout;
  bType = new QLabel("Build type: Full ", this);
  progressRow->addWidget(bType);
  ProgressBar = new TAmbrelProgress(this);
  ProgressBar->setMinimumHeight(16);
  progressRow->addWidget(ProgressBar, 1);
  ProgressLabel = new QLabel("%0", this);
  progressRow->addWidget(ProgressLabel);
  layout->addLayout(progressRow);
  AutoClose = new QCheckBox("Close the dialog when build ends successfully", this);
  layout->addWidget(AutoClose);
  auto* buttons = new QHBoxLayout;
  btnSaveLog = new QPushButton("Save Log ", this);
  btnSaveLog->hide();
  buttons->addWidget(btnSaveLog);
  buttons->addStretch(1);
  ContinueBtn = new QPushButton("Continue ", this);
  ContinueBtn->hide();
  buttons->addWidget(ContinueBtn);
  AbortBtn = new QPushButton("Abort", this);
  buttons->addWidget(AbortBtn);
  layout->addLayout(buttons);
  Timer1 = new QTimer(this);
  Timer1->setInterval(10);
  // Single shot, since one firing starts the whole run; the short delay lets exec enter its event
  // loop first.
  Timer1->setSingleShot(true);

  // Return presses no button while the run goes on (Abort would stop it);
  // at the end it takes the way forward (StateChanged).
  for (QPushButton* button : {btnSaveLog, ContinueBtn, AbortBtn}) button->setAutoDefault(false);

  connect(AbortBtn, &QPushButton::clicked, this, [this] { AbortBtnClick(); });
  connect(ContinueBtn, &QPushButton::clicked, this, [this] { ContinueBtnClick(); });
  connect(btnSaveLog, &QPushButton::clicked, this, [this] { btnSaveLogClick(); });
  connect(AutoClose, &QCheckBox::clicked, this, [this] { AutoCloseClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(ProgressBar, &TAmbrelProgress::OnPositionChange, this,
          [this] { ProgressLabel->setText(QString::number(ProgressBar->Position()) + "%"); });
}

TBProgressForm::~TBProgressForm() = default;

// The flags must be set before exec, because showEvent reads firstActivation_ to decide whether to
// start the run. True comes back only when the dialog was accepted, which ContinueBtnClick does;
// Close and the automatic closing give false.
bool TBProgressForm::Execute() {
  firstActivation_ = true;
  abortClicked_ = false;
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

// The run occupies the GUI thread, so without calls to this the window would neither repaint nor
// notice a click on Abort.
void TBProgressForm::ProcessMessages() {
  QApplication::processEvents();
}

void TBProgressForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance on restoring a minimised
  // window. Passing them on would reset ErrorCount in the middle of a run.
  if (event->spontaneous()) return;
  AutoClose->setChecked(ReadIniBool("Build", "AutoCloseBuildProgressDialog", false));
  ErrorCount = 0;
  if (firstActivation_) Timer1->start();
}

void TBProgressForm::Timer1Timer() {
  Timer1->stop();
  if (firstActivation_ && RunCallback) {
    // Cleared before the call, because the run may process events and a further show event would
    // otherwise start the timer, and with it a second run.
    firstActivation_ = false;
    RunCallback();
  }
  firstActivation_ = false;
  // Closed this way the dialog answers Cancel, so no log window follows.
  if (AutoClose->isChecked() && ErrorCount == 0) reject();
}

// While the run goes on the dialog stays open and the click just sets AbortRequested, which the
// run has to poll. Once the run is done the same button closes the dialog.
void TBProgressForm::AbortBtnClick() {
  if (IsDone()) {
    reject();
    return;
  }
  BuildRun().AbortRequested = true;
  abortClicked_ = true;
  AbortBtn->setText("Close");
}

void TBProgressForm::ContinueBtnClick() {
  if (IsDone()) accept();
}

void TBProgressForm::btnSaveLogClick() {
  const QString start = ToQString(ToNativePath(PathOrganizer().ProjectDir()));
  const QString chosen = QFileDialog::getSaveFileName(this, "Save Log", start, "*.log");
  if (chosen.isEmpty()) return;
  // The file dialog works with native paths, SaveLog with studio paths, hence the conversion back.
  const std::string file = FromNativePath(FromQString(chosen));
  if (!SaveLog(file)) ShowMessage(Format("Unable to save file \"%s\"", ToDisplayPath(file)), TMsgDlgType::mtError);
}

void TBProgressForm::AutoCloseClick() {
  WriteIniBool("Build", "AutoCloseBuildProgressDialog", AutoClose->isChecked());
}

// Walks the whole tree, nested items included, and compares the row's address with the one ShowRow
// stored. A row must therefore keep its address for as long as it is listed.
QTreeWidgetItem* TBProgressForm::ItemOf(const TBuildRow* row) const {
  for (QTreeWidgetItemIterator it(ListView); *it; ++it)
    if ((*it)->data(0, kRowRole).value<quintptr>() == reinterpret_cast<quintptr>(row)) return *it;
  return nullptr;
}

// Serves new and changed rows alike, so what an earlier state left behind has to be overwritten.
void TBProgressForm::ShowRow(QTreeWidgetItem* item, const TBuildRow* row) {
  QString text = ToQString(row->Text);
  if (row->KindCode == "7" && !row->Duration.empty()) text += " " + ToQString(row->Duration);
  item->setText(0, text);
  item->setText(1, ToQString(row->KindCode));
  item->setData(0, kRowRole, QVariant::fromValue(reinterpret_cast<quintptr>(row)));
  const QColor color = BuildRowColor(row->KindCode, true);
  // The empty brush takes away the colour of a former kind.
  item->setForeground(0, color.isValid() ? QBrush(color) : QBrush());
  if (row->Image >= 0) item->setIcon(0, style()->standardIcon(BuildRowIcon(*row)));
}

// A parent row has to be added before its children; if its item is not found, the row goes to the
// top level.
void TBProgressForm::RowAdded(TBuildRow* row) {
  QTreeWidgetItem* parent = row->Parent ? ItemOf(row->Parent) : nullptr;
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ListView);
  ShowRow(item, row);
  if (parent) parent->setExpanded(true);
  ListView->scrollToItem(item);
}

void TBProgressForm::RowChanged(TBuildRow* row) {
  if (QTreeWidgetItem* item = ItemOf(row)) ShowRow(item, row);
}

// Reads everything afresh from the run's state, so it can be called after any change. An empty row
// list empties the tree, which also drops the addresses stored in its items.
void TBProgressForm::StateChanged() {
  if (Rows().empty()) ListView->clear();
  setWindowTitle(Caption().empty() ? QString("Building Host") : ToQString(Caption()));
  bType->setText(ToQString(BuildTypeText()));
  LabelSrc->setText(ToQString(SourceLabel()));
  ProgressBar->SetPosition(Progress());
  ProgressLabel->setText(QString::number(Progress()) + "%");
  // The steps are refilled only when their number differs, so ordinary progress calls leave the
  // list alone.
  if (ProcessPanel->count() != static_cast<int>(Steps().size())) {
    ProcessPanel->clear();
    for (const std::string& step : Steps()) ProcessPanel->addItem(ToQString(step));
  }
  ProcessPanel->setCurrentRow(CurrentStep());
  if (Done()) {
    // The hook may be unset, which counts as not being in build mode. In build mode Continue stays
    // hidden and Return closes the dialog; otherwise Return continues.
    const bool buildMode = BuildRunHooks().InBuildMode && BuildRunHooks().InBuildMode();
    AbortBtn->setText("Close");
    btnSaveLog->show();
    ContinueBtn->setVisible(!buildMode);
    (buildMode ? AbortBtn : ContinueBtn)->setDefault(true);
  } else {
    ContinueBtn->setDefault(false);
    AbortBtn->setDefault(false);
  }
}

void InstallBuildProgressDialog() {
  // The parent is looked up when a dialog is made, not when the factory is installed, so each one
  // belongs to the window active at that moment.
  SetBuildProgressFactory([] { return std::make_unique<TBProgressForm>(QApplication::activeWindow()); });
  BuildRunHooks().ShowLatestBuildLog = [] { ShowLatestBuildLog(); };
}

}  // namespace qx
