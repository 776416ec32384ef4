#pragma once
// The context menus of the project explorer, one per node kind, made of the
// main window's commands: the shell entries first (for every kind but
// elements and other nodes), then the kind's own entries in their groups.

#include <QMenu>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace qx {

// Menu names by node kind: "dxProjectPopupMenu" for 0 ...; empty for 20, 21.
std::string ExplorerMenuName(int kind);

// The entries of a kind's menu: command names, "-" a group line, ">Caption"
// a submenu up to "<", "#Item" a menu item that is no command.
const std::vector<std::string>& ExplorerMenuEntries(int kind);

class TExplorerMenus {
public:
  // Lookup gives the command or item of an entry name; none leaves it out.
  TExplorerMenus(QWidget* parent, std::function<QAction*(const std::string& name)> lookup);
  ~TExplorerMenus();

  // The menu of a node kind; none for kinds without one.
  QMenu* Menu(int kind);
  // Whether the menu has an entry to show (visible and no group line).
  static bool HasVisibleEntries(const QMenu* menu);
  // The captions a menu shows, "-" for group lines, submenus as
  // "Caption>" followed by their entries and "<".
  static std::vector<std::string> VisibleCaptions(const QMenu* menu);

private:
  QWidget* parent_;
  std::function<QAction*(const std::string&)> lookup_;
  std::map<int, std::unique_ptr<QMenu>> menus_;
};

}  // namespace qx
