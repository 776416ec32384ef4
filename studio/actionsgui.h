#pragma once
// The command table made into the main window's QActions, menus and
// toolbars. Every command runs through Execute, which blocks a disabled or
// hidden command (also one reached through its shortcut) and afterwards lets
// the window recompute its save commands. The rule results are applied here.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qx {

class TBarManager;
class TRuleResult;
struct TBarDef;

class TMainActions : public QObject {
public:
  // The actions are children of the window and live as long as it.
  explicit TMainActions(QMainWindow* window);

  QAction* Action(std::string_view name) const;
  const std::vector<QAction*>& Actions() const { return actions_; }
  // A menu item or toolbar control that is no command ("#Name", "@Name"), or nil.
  QAction* Item(const std::string& name) const;
  QWidget* Control(const std::string& name) const;

  // What a command does; commands without a handler do nothing yet.
  void SetHandler(std::string_view name, std::function<void()> handler);
  // Runs the command unless it is disabled or hidden; then AfterExecute,
  // unless the window is being destroyed. Answers whether it ran.
  bool Execute(QAction* action);
  std::function<void()> AfterExecute;
  // Runs the command's handler as the program itself asks, without the check.
  void Run(std::string_view name);
  bool Destroying = false;

  // The menus of the menu bar and the toolbars of the window.
  void FillMenuBar(QMenuBar* bar);
  std::vector<QToolBar*> AddToolbars(QMainWindow* window);
  // The commands live only where their scope says: Rename's F2 in the
  // explorer tree, the edit-state command's F2 inside the page windows.
  void SetShortcutScopes(QWidget* explorer, QWidget* pageArea);
  // The shortcut editor's items by category.
  void FillBarManager(TBarManager& manager) const;

  // Puts the decided states onto the commands and controls.
  void Apply(const TRuleResult& result);

private:
  void AddItems(QWidget* target, const std::vector<const char*>& items, size_t& at, bool menu);
  QAction* PlainItem(const std::string& entry);
  QWidget* MakeControl(const std::string& name, QWidget* parent);

  QMainWindow* window_;
  std::vector<QAction*> actions_;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  std::map<std::string, QAction*> items_;
  std::map<std::string, QPointer<QWidget>> controls_;
  std::map<int, QActionGroup*> groups_;
  QActionGroup* statusGroup_ = nullptr;
};

}  // namespace qx
