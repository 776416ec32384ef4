#pragma once
// The main window's command table: every command of the studio with its
// category, captions, default shortcut and starting state, plus the menus and
// toolbars as lists of command names. The window makes its QActions, menus,
// toolbars and the shortcut editor's item list from this data alone.

#include <string>
#include <string_view>
#include <vector>

namespace qx {

enum TActionFlag : unsigned {
  afCheckable = 1,
  afChecked = 2,   // checked at start
  afDisabled = 4,  // disabled at start
  afHidden = 8,    // hidden at start
};

// Where a default shortcut is live. Two commands share F2: Rename while the
// explorer tree has the focus, the edit-state command inside a page window.
enum class TShortcutScope { Window, Explorer, PageWindow };

struct TActionDef {
  const char* Name;
  const char* Category;  // empty for the one command without category
  const char* Caption;
  const char* MenuCaption;  // the menu item's own caption when it differs; else empty
  const char* Hint;
  const char* ShortCut;  // stored text ("Ctrl+S"), empty for none
  int ImageIndex;        // -1 for none
  unsigned Flags;        // TActionFlag
  int Group;             // exclusive check group, 0 for none
  TShortcutScope Scope;
};

// All 314 commands, by category in the stored order.
const std::vector<TActionDef>& MainActionTable();
// The command of that name (exact), or nil.
const TActionDef* FindActionDef(std::string_view name);
// The 30 category names in the order they first appear.
std::vector<std::string> ActionCategories();

// A menu or toolbar as a list of entries:
//   "actName"           a command
//   "-"                 a separator
//   ">Caption"          a sub-menu starts; "<" ends it
//   "@Name"             a control of the toolbar (combo box, field) by name
//   "#Name|Caption"     a menu item that runs no command of the table
struct TBarDef {
  const char* Name;     // component name ("File", "AlignSize", "MainMenu")
  const char* Caption;  // what the user sees
  std::vector<const char*> Items;
};

// The menus of the menu bar, in order: File, Edit, View, Project, Tools,
// Windows, Help.
const std::vector<TBarDef>& MainMenus();
// The 11 bars of the bar manager: "MainMenu" (the menu bar) and the 10 toolbars.
const std::vector<TBarDef>& MainToolbars();

// The two "&Object" insert commands, which the shortcut editor leaves out.
bool IsObjectInsertAction(std::string_view name);

// The table as the golden list keeps it: the names by category, then the
// checked and the hidden commands.
std::string ActionTableListing();

}  // namespace qx
