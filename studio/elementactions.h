#pragma once
// The main window's element commands: the "Basic elements" palette and its
// arrow, the "Insert" items of the designer's context menu, the Edit menu's
// clipboard, delete, select-all, undo and edit-state commands (with the
// focus rule, the busy frame and the undo frame), the designer's context
// menu, the element menu of the project explorer, snap to grid, the element
// borders, and the single-purpose element commands. Each handler checks its
// conditions and calls one operation of the controller.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <span>
#include <string>

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace qx {

class TBaseElement;
class TMainForm;

// A palette command, its context-menu twin and the element kind they insert.
struct TInsertCommand {
  const char* Palette;
  const char* Popup;
  int Kind;
};
std::span<const TInsertCommand> InsertCommands();

// The commands whose operations other parts of the studio build; they stay
// disabled until those parts say they exist.
std::span<const char* const> CommandsAwaitingOperations();

// The framework parameters file of the project folder (drive form), copied
// from the run-time application when it is missing; empty when there is none.
std::string EnsureSysinfoFile(const std::string& projectFolder, const std::string& sysRootDir);

class TElementActions : public QObject {
public:
  explicit TElementActions(TMainForm& form);

  TMainForm& Form() const { return form_; }
  QMenu* DesignerPopupMenu() const { return designerMenu_; }
  // The context menu's OnPopup (the insertion point, the states) and its display.
  void DesignerMenuAboutToShow(QPoint globalPoint);
  void ShowDesignerPopup(QPoint globalPoint);

  // The focus rule: the active page window holds the keyboard focus.
  bool FocusInActivePage() const;
  // Releases the palette: clears the pending class when nothing is under way.
  void ReleaseArrow();
  // Snap to grid for the window and every page window.
  void ApplySnapToGrid(bool on);
  // The operations the waiting commands call; set by the parts that build them.
  std::function<bool(const char* command)> OperationAvailable;

  // --- the explorer's element menu on its focused node ---
  void ExplorerCut();
  void ExplorerCopy();
  void ExplorerDelete();
  void ExplorerClone();

  // --- text search in the active page window ---
  // Find next with the window's remembered text and options (live editing only).
  void FindNextText();
  // Find text (Replace...): also from design mode, through the page's first edit-type control;
  // back to design mode with the selection and scroll positions when nothing was found.
  void FindOrReplaceText(bool replace);

  // Runs Op in the busy frame (the Cut, Copy, Delete and Select All frame).
  void RunBusy(const std::function<void()>& op, bool gauge) { busyFrame(op, gauge); }

private:
  void bind();
  void buildDesignerMenu();
  // Cut, Copy, Delete and Select All: the gauge runs and the window is disabled meanwhile.
  void busyFrame(const std::function<void()>& op, bool gauge);
  // Runs Op under the focus rule, else passes the command's shortcut on to the focused widget.
  void focusRule(const char* command, const std::function<void()>& op);
  void undoFrame(bool redo);
  void afterApply();
  // The explorer's focused element when the common guard of its element commands holds.
  TBaseElement* explorerElement(bool forCopy, QWidget*& control);

  TMainForm& form_;
  QMenu* designerMenu_ = nullptr;
  QMenu* contextMenu_ = nullptr;
};

TElementActions* InstallElementActions(TMainForm& form);
// The window's element commands, or none.
TElementActions* ElementActionsOf(TMainForm& form);

}  // namespace qx
