#pragma once
// The Tomcat console window: the lines of the local server's java process
// (or of the instance that serves them), a Clear button, Start and Stop
// buttons for the server and a button that docks the window into the main
// window's message panel or floats it. The line store, the sharing and the
// timers are TConsoleCore's.

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "deploy/server/console.h"

class QPlainTextEdit;
class QToolButton;

namespace qx {

class TWizTomcat;

class TConsoleForm : public QWidget {
public:
  // Server: the one whose state the console follows; the program's one when none.
  explicit TConsoleForm(QWidget* parent = nullptr, TWizTomcat* server = nullptr);
  ~TConsoleForm() override;

  TConsoleCore& Core() { return *core_; }
  void AddLine(const std::string& text) { core_->AddLine(text); }
  void StartSharing() { core_->StartSharing(); }

  // Docks into the main window's message panel (through the installed dock
  // handler) or floats at the undocked position and size.
  void SetDocked(bool docked);
  bool IsDocked() const;
  static bool ReadVisibleSetting() { return ReadConsoleVisibleSetting(); }
  static bool ReadDockedSetting() { return ReadConsoleDockedSetting(); }
  void LoadDockSizes();
  void SaveDockSizes();
  // The main window's docking: puts the form into its message panel (true) or
  // takes it out (false). Nothing docks without it.
  static void SetDockHandler(std::function<void(TConsoleForm* form, bool dock)> handler);

  QPlainTextEdit* Memo() const { return memo_; }
  QToolButton* DockButton() const { return dockButton_; }
  QToolButton* ClearButton() const { return clearButton_; }
  QToolButton* StartButton() const { return startButton_; }
  QToolButton* StopButton() const { return stopButton_; }

  // The floating window's last place; invalid until known.
  QRect UndockedRect() const { return undocked_; }
  // A double click on the floating window's caption docks it.
  void NcDoubleClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void ApplyStatus(const TConsoleStatus& status);
  void RememberGeometry();

  std::unique_ptr<TConsoleCore> core_;
  QPlainTextEdit* memo_ = nullptr;
  QToolButton* dockButton_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QToolButton* startButton_ = nullptr;
  QToolButton* stopButton_ = nullptr;
  // The floating place in positions.ini, as the position savers keep it.
  void LoadPosition();
  void SavePosition();

  TConsoleDockSizes sizes_;
  QRect undocked_;
  bool noSavedPosition_ = false;
  bool centred_ = false;
};

}  // namespace qx
