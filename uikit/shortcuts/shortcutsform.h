#pragma once
// The "Shortcuts" dialog of both programs: the free shortcuts on the left,
// the menu and toolbar items by category on the right. A shortcut is given to
// an item by dragging it there or by typing it into the hot-key field; an item
// dragged onto the recycle bin loses its shortcut. OK applies the changes to
// the items and writes the changed ones to the shortcut file.
//
// The items are QActions gathered by category in a TBarManager. The flags the
// dialog needs of an item travel as dynamic properties of the action.

#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QAction;
class QLabel;
class QToolButton;

namespace qx {

class TEPosSaver;

// Dynamic properties of an item's action.
inline constexpr char kBarItemNeverVisible[] = "qxNeverVisible";  // bool: never shown, never listed
inline constexpr char kBarItemNoShortcut[] = "qxNoShortcut";      // bool: the item takes no shortcut
inline constexpr char kBarItemDescription[] = "qxDescription";    // QString shown below the lists
inline constexpr char kBarItemInsertObject[] = "qxInsertObject";  // bool: the studio leaves it out

struct TBarCategory {
  std::string Name;
  bool Visible = true;
  std::vector<QPointer<QAction>> Items;
};

// The menu and toolbar items of a main window, by category.
class TBarManager {
public:
  TBarCategory& AddCategory(const std::string& name, bool visible = true);
  // The item of that component name (its object name), ignoring case.
  QAction* FindItem(const std::string& name) const;
  // A deque: the category AddCategory answers stays valid as more are added.
  std::deque<TBarCategory> Categories;
};

// Whether an item can be listed and given a shortcut at all.
bool IsShortcutItem(const QAction* item);

// The "Shortcuts" section of a shortcut file put onto the items: keys are the
// scrambled component names, values shortcut values. Errors end the reading
// silently; what was applied stays.
using TNameScrambler = std::function<std::string(const std::string&)>;
void LoadShortcutFile(const TBarManager& manager, const std::string& fileName, const TNameScrambler& unscramble);

// The hot-key field: shows the key typed; a key without modifier or with Shift
// alone gets Alt added.
class THotKeyEdit : public QLineEdit {
public:
  explicit THotKeyEdit(QWidget* parent = nullptr);
  int HotKey() const { return value_; }
  void SetHotKey(int value);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  int value_ = 0;
};

enum class TShortcutsVariant { Studio, Editor };

struct TShortcutEntry {
  std::string Text;
  int Value = 0;
};

// Columns of an item row of the menu item list (data beyond 1 is hidden).
enum TBarItemColumn : int {
  bcCaption = 0,
  bcShortcut = 1,
  bcKind = 2,
  bcValue = 3,
  bcName = 4,
  bcChanged = 5,
  bcOldValue = 6,
  bcDescription = 10,
  bcCount = 11
};

class TShortcutsForm : public TUnscaledForm {
public:
  // The position saver keeps the dialog's place in section "ShortcutsEditor"
  // of the position file; with none the dialog is centred.
  TShortcutsForm(TShortcutsVariant variant, const std::string& positionFile, QWidget* parent = nullptr);
  ~TShortcutsForm() override;

  // Where OK writes the changed items, and how it scrambles their names.
  void SetShortcutFile(const std::string& fileName, TNameScrambler scramble);

  // Fills the dialog from the items; with none it empties the lists.
  void LoadBarManager(const TBarManager* manager);

  QTreeWidget* ShortcutsTreeList() const { return shortcuts_; }
  QTreeWidget* BarItemsTreeList() const { return items_; }
  THotKeyEdit* CurrentHotKey() const { return hotKey_; }
  QToolButton* SetShortcutButton() const { return setButton_; }
  QLabel* RecycleBin() const { return bin_; }
  QLabel* Description() const { return description_; }
  QToolButton* OkButton() const { return ok_; }
  QToolButton* CancelButton() const { return cancel_; }
  const std::vector<TShortcutEntry>& Available() const { return available_; }
  const std::vector<TShortcutEntry>& Used() const { return used_; }

  // The item row of a component name, or nil.
  QTreeWidgetItem* ItemRow(const std::string& name) const;
  // Gives the row a shortcut; false when refused (the row and lists stay).
  bool AssignShortcut(QTreeWidgetItem* row, int value, bool typed);
  // The available list's focused entry dropped on a row.
  bool DropOnItem(QTreeWidgetItem* row);
  // The set button: the hot key to the focused item row.
  void SetShortcutClicked();
  // An item row dropped on the recycle bin.
  void RemoveShortcut(QTreeWidgetItem* row);

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool IsReserved(int value) const;
  int AvailableIndex(int value) const;
  void RemoveUsed(int value);
  void SortAvailable();
  void FillAvailable();
  void ApplyChanges();
  void SaveChanges();
  void EmptyLists();
  void ShortcutRowSelected();
  void ItemRowSelected();

  TShortcutsVariant variant_;
  const TBarManager* manager_ = nullptr;
  std::string shortcutFile_;
  TNameScrambler scramble_;
  std::vector<int> reserved_;
  std::vector<TShortcutEntry> available_, used_;
  QTreeWidget* shortcuts_;
  QTreeWidget* items_;
  THotKeyEdit* hotKey_;
  QToolButton* setButton_;
  QLabel* bin_;
  QLabel* description_;
  QToolButton* ok_;
  QToolButton* cancel_;
  std::string positionFile_;
  TEPosSaver* posSaver_;
  bool sectionFound_ = false;
  bool shownOnce_ = false;
  QPoint pressAt_;
  QTreeWidgetItem* pressedRow_ = nullptr;
};

}  // namespace qx
