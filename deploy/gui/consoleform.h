#pragma once
// The Tomcat console window: the lines of the local server's java process
// (or of the instance that serves them), a Clear button, Start and Stop
// buttons for the server and a button that docks the window into the main
// window's message panel or floats it. The line store, the sharing and the
// timers are TConsoleCore's.

#include <functional>
#include <memory>

#include "deploy/server/console.h"
#include "uikit/toolwindow.h"

class QPlainTextEdit;
class QToolButton;

namespace qx {

class TWizTomcat;

class TConsoleForm : public TToolWindow {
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
  // "Visible" (false when unknown) and "Docked" (true when unknown) of positions.ini [Console].
  static bool ReadVisibleSetting();
  static bool ReadDockedSetting();
  void LoadDockSizes();
  void SaveDockSizes();
  // The main window's docking: puts the form into its message panel (true) or
  // takes it out (false). Nothing docks without it.
  static void SetDockHandler(std::function<void(TConsoleForm* form, bool dock)> handler);

  QPlainTextEdit* Memo() const { return memo_; }
  QToolButton* ClearButton() const { return clearButton_; }
  QToolButton* StartButton() const { return startButton_; }
  QToolButton* StopButton() const { return stopButton_; }

protected:
  // The message panel is the main window's to choose, through the dock handler.
  bool MoveToSite(int site) override;
  void MoveOut() override;
  void showEvent(QShowEvent* event) override;

private:
  void ApplyStatus(const TConsoleStatus& status);

  std::unique_ptr<TConsoleCore> core_;
  QPlainTextEdit* memo_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QToolButton* startButton_ = nullptr;
  QToolButton* stopButton_ = nullptr;
};

}  // namespace qx
