/*
 * Shows a private copy of the event log as a one-column list with a coloured level icon per row.
 * ToggleEventLog and ShowEventLog merge the main log into the form's own log before showing the
 * form, because showEvent rebuilds the rows from that log. Entries that reach the log later come
 * through its OnAddItem callback and are appended as single rows. The constructor stores the form
 * in the global ErrorLoggerForm and the destructor clears it, which tells both commands whether to
 * create a viewer.
 */
#include "studio/eventlogviewer.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/sysexception.h"

namespace qx {

TErrorLoggerForm* ErrorLoggerForm = nullptr;

namespace {

// A MainLog hook that returns null is passed on as it is, so ClearLogsButtonClick tests the
// result.
TVantorEventHandler* mainLog() {
  auto& host = GetEventLogHost();
  return host.MainLog ? host.MainLog() : GetEventHandler();
}

// Detail, info, hint, warning, error, internal error.
QIcon levelImage(int image) {
  // The order is that of level + 1, and image must lie in 0 to 5 because the array is indexed
  // unchecked.
  static const QColor colours[6] = {Qt::lightGray, Qt::blue, Qt::darkGreen, QColor(230, 160, 0), Qt::red, Qt::darkRed};
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colours[image]);
  p.setPen(colours[image].darker());
  if (image == 0)
    p.drawRect(6, 6, 4, 4);
  else
    p.drawEllipse(2, 2, 12, 12);
  return QIcon(pm);
}

}  // namespace

TEventLogHost& GetEventLogHost() {
  static TEventLogHost host;
  return host;
}

TErrorLoggerForm::TErrorLoggerForm(QWidget* owner) : TDockToolForm(owner, "Logger") {
  setWindowTitle("Event log");
  BorderPanel()->setToolTip("Event log");
  GutterPanel()->setToolTip("Event log");
  ClearLogsButton()->setToolTip("Clear log");
  for (int i = 0; i < 6; ++i) images_.push_back(levelImage(i));

  list_ = new QTreeWidget(this);
  list_->setColumnCount(1);
  list_->setHeaderLabels({"Project"});
  list_->header()->hide();
  list_->setRootIsDecorated(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setToolTip("Recent session's event log");
  SetContent(list_);

  connect(ClearLogsButton(), &QToolButton::clicked, this, [this] { ClearLogsButtonClick(); });
  log_.OnAddItem = [this](void*, int index) { ErrorEventHandlerAddItem(index); };
  ErrorLoggerForm = this;
}

TErrorLoggerForm::~TErrorLoggerForm() {
  // Detached first, so an entry added during destruction no longer reaches the list.
  log_.OnAddItem = nullptr;
  if (ErrorLoggerForm == this) ErrorLoggerForm = nullptr;
  SaveDockSizes();
}

int TErrorLoggerForm::RowImageIndex(int row) const {
  QTreeWidgetItem* item = list_->topLevelItem(row);
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TErrorLoggerForm::addRow(int index) {
  const TEEventItem* entry = log_.GetItem(index);
  auto* row = new QTreeWidgetItem(list_, QStringList{ToQString(entry->Text())});
  // Level -1 gives image 0 and level 4 gives image 5; at() throws for a level outside that range.
  const int image = entry->Level() + 1;
  row->setIcon(0, images_.at(image));
  row->setData(0, Qt::UserRole, image);
}

void TErrorLoggerForm::RebuildList() {
  list_->clear();
  for (int i = 0; i < log_.Count(); ++i) addRow(i);
  // A rebuild selects the first row, while a newly added entry selects the last.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void TErrorLoggerForm::ErrorEventHandlerAddItem(int index) {
  if (index < 0 || index >= log_.Count()) return;
  addRow(index);
  QTreeWidgetItem* row = list_->topLevelItem(list_->topLevelItemCount() - 1);
  list_->setCurrentItem(row);
  list_->scrollToItem(row);
}

void TErrorLoggerForm::ClearLogsButtonClick() {
  // Clear() itself keeps a log whose clear lock is held.
  if (TVantorEventHandler* main = mainLog()) main->Clear();
  // Both logs are cleared, or the next opening would merge the main log's entries back in.
  log_.Clear();
  RebuildList();
}

void TErrorLoggerForm::showEvent(QShowEvent* event) {
  TDockToolForm::showEvent(event);
  RebuildList();
}

void ToggleEventLog(QWidget* mainWindow) {
  if (!CheckSystemResources(10)) return;
  // The result of new is not kept here, since the constructor registers the form in
  // ErrorLoggerForm.
  if (!ErrorLoggerForm) new TErrorLoggerForm(mainWindow);
  if (ErrorLoggerForm->isVisible()) {
    ErrorLoggerForm->close();
    return;
  }
  auto& host = GetEventLogHost();
  if (host.ClearErrorsUnseen) host.ClearErrorsUnseen();
  MergeEventLog(mainLog(), &ErrorLoggerForm->ErrorEventHandler());
  ErrorLoggerForm->show();
  ErrorLoggerForm->raise();
  if (host.SetCheckEventLogVisible) host.SetCheckEventLogVisible(false);
}

void ShowEventLog(QWidget* mainWindow) {
  if (!CheckSystemResources(10)) return;
  if (!ErrorLoggerForm) new TErrorLoggerForm(mainWindow);
  auto& host = GetEventLogHost();
  if (host.ClearErrorsUnseen) host.ClearErrorsUnseen();
  // The unseen errors are already acknowledged above, even when the viewer is showing and needs no
  // merge.
  if (ErrorLoggerForm->isVisible()) return;
  MergeEventLog(mainLog(), &ErrorLoggerForm->ErrorEventHandler());
  ErrorLoggerForm->show();
}

}  // namespace qx
