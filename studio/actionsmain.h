#pragma once
// The command table put into the main window: its actions, menus, toolbars
// and the shortcut editor's items, the handlers of the commands the window
// already carries out, and the recomputation of the command states from the
// window's state (at once on every change, at most once a second when idle).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

#include "studio/actionrules.h"
#include "studio/actionsgui.h"

class QWidget;

namespace qx {

class TMainForm;

class TMainFormCommands : public QObject {
public:
  explicit TMainFormCommands(TMainForm* form);

  TMainActions& Actions() { return *actions_; }
  TCommandStateRunner& States() { return states_; }

  // What the project controller adds to the snapshot (the project, the
  // explorer node); the program binds it to the controller.
  std::function<void(TActionSnapshot&)> ProjectState;
  // The dock and anchor state of the target (the layout commands fill it).
  std::function<void(TActionSnapshot&)> LayoutState;
  // After every application of the rule results (commands whose operation is missing stay disabled).
  std::function<void()> AfterApply;
  // Whether a port listens on this machine; the kernel's TCP tables unless a test puts another in.
  std::function<bool(int port)> PortListening;

  // The snapshot of the window's state; a given window takes the place of the active one.
  TActionSnapshot Snapshot(QWidget* window = nullptr) const;

  // Idle: at most once per 1000 ms.
  void UpdateCommandStates();
  // Full, with the format counter raised; called when page windows are activated.
  void UpdateActionStates(QWidget* window = nullptr);
  // After the controller reported a change.
  void RefreshCommandStates(bool fromPopup);
  void UpdateExplorerActions();
  // The View checks at once, after a tool window was shown or closed.
  void UpdateViewChecks();
  // The second binding of F9 ("Display element borders") while "Preview" does not take it.
  void UpdateSecondaryShortcuts();
  void UpdateSaveActions(QWidget* window = nullptr);

private:
  void BindHandlers();
  void ApplyResult(const TRuleResult& result);
  // After a recomputation: the focused rich-text editor's own state on top.
  void FollowRichTextEditor();

  TMainForm* form_;
  TMainActions* actions_;  // a child of the window
  TCommandStateRunner states_;
  QTimer idle_;
  QElapsedTimer clock_;
};

}  // namespace qx
