#pragma once
// The "Event log" tool window: its own copy of the studio's event log, filled
// from the main window's log when opened and fed with every later entry.

#include <QIcon>
#include <functional>
#include <vector>

#include "foundation/eventlog.h"
#include "studio/toolwindow.h"

class QTreeWidget;

namespace qx {

// The main window's side of the event log; installed by the main window.
struct TEventLogHost {
  // The main window's log; the application's log when not installed.
  std::function<TVantorEventHandler*()> MainLog;
  std::function<void()> ClearErrorsUnseen;
  // The status bar's "Check event log".
  std::function<void(bool visible)> SetCheckEventLogVisible;
};
TEventLogHost& GetEventLogHost();

class TErrorLoggerForm : public TDockToolForm {
public:
  explicit TErrorLoggerForm(QWidget* owner);
  ~TErrorLoggerForm() override;

  static bool ReadVisibleSetting() { return TDockToolForm::ReadVisibleSetting("Logger"); }
  static bool ReadDockedSetting() { return TDockToolForm::ReadDockedSetting("Logger"); }

  TVantorEventHandler& ErrorEventHandler() { return log_; }
  QTreeWidget* ErrorLogsTreeList() const { return list_; }
  // Images by level + 1 (levels -1 to 4).
  const std::vector<QIcon>& ErrorImageList() const { return images_; }
  // The image index of a row.
  int RowImageIndex(int row) const;

  void RebuildList();
  void ErrorEventHandlerAddItem(int index);
  void ClearLogsButtonClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void addRow(int index);

  TVantorEventHandler log_;
  QTreeWidget* list_ = nullptr;
  std::vector<QIcon> images_;
};

// The single viewer; null until created and after it was destroyed.
extern TErrorLoggerForm* ErrorLoggerForm;

// The "Event log" command: opens the viewer, or closes it when it is showing.
void ToggleEventLog(QWidget* mainWindow);
// After a failed preview: shows the viewer unless it is showing already.
void ShowEventLog(QWidget* mainWindow);

}  // namespace qx
