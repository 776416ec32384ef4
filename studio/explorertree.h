#pragma once
// The project explorer tree of the main window (ExplorerTreeList): one
// visible column of 20-pixel rows, pages coloured by their work status, the
// explorer's keys and mouse, a context menu per node kind and the renaming
// of sites, pages and elements in place. The controller fills the nodes; the
// commands the tree starts reach the main window through its hooks.

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

namespace qx {

class TEFileFinder;
class TEPage;
class TExplorerMenus;
class TMainForm;
class TOMNode;
class TProjectExplorer;
class TProjectHandler;
class TProjectSite;
class TQXDragObject;

// What the tree asks of the main window; empty hooks do nothing.
struct TExplorerTreeHooks {
  std::function<TProjectExplorer*()> Explorer;
  // Opens the selected page's window; true when one opened.
  std::function<bool()> OpenSelectedPage;
  std::function<void()> DeleteSelectedPage;
  std::function<void()> RemoveSelectedPage;
  std::function<void()> RemoveSelectedFile;
  std::function<void()> DeleteNodeElement;
  // Shows the object in its page window and the property editor.
  std::function<void(TOMNode* object, bool showWindow)> SelectElementOnPage;
  std::function<void()> UpdateExplorerActions;
  std::function<void()> UpdateSaveActions;
  // The shell menu of the node's file or folder (Shift: the file, Ctrl: the folder, both: both).
  std::function<void(QTreeWidgetItem* node, const QPoint& screenPoint, Qt::KeyboardModifiers keys)> ShowShellMenu;
  // The element may be renamed (its page window is not locked).
  std::function<bool(TOMNode* element)> CanEditElement;
  // The page window showing the page takes the name and counts as modified.
  std::function<void(TOMNode* page, const std::string& name)> PageRenamed;
  // The property editor shows the element's new name when it shows the element.
  std::function<void(TOMNode* element)> ElementRenamed;
  // The command of an entry of the context menus.
  std::function<QAction*(const std::string& name)> MenuEntry;
};

// The text colour and background of a page work status; false for none (0 and unknown codes).
bool PageStatusColors(int status, QColor& background, QColor& text);

class TExplorerTreeList : public QTreeWidget {
  Q_OBJECT
public:
  explicit TExplorerTreeList(QWidget* parent = nullptr);
  ~TExplorerTreeList() override;

  TExplorerTreeHooks& Hooks() { return hooks_; }
  TExplorerMenus& Menus();

  // The node's context menu beside its caption; false when there is none to show.
  bool ShowNodePopupMenu(QTreeWidgetItem* node);
  // The menu last shown (for tests); none before.
  QMenu* LastMenu() const { return lastMenu_; }
  // Opens the in-place editor on the focused node when the node allows it.
  bool StartRename();
  // The rename check (ExplorerTreeListEditValidate): true when accepted;
  // otherwise Error holds the message.
  bool ValidateEdit(QTreeWidgetItem* node, const QString& text, std::string& error);
  bool CanEditNode(QTreeWidgetItem* node) const;
  // Set by a page rename until the next idle update: the Enter that ended
  // the rename does not also open the page.
  bool RenameFlag() const { return renameFlag_; }
  void ClearRenameFlag() { renameFlag_ = false; }
  // The screen point of the last mouse release.
  QPoint LastReleasePoint() const { return releasePoint_; }
  bool DragArmed() const { return pressArmed_; }
  // A press on a page window forgets the press that could have started a drag here.
  void CancelDrag() {
    pressArmed_ = false;
    dragging_ = false;
  }
  // The in-place editor is open.
  bool IsEditing() const { return state() == EditingState; }
  // Ends an open in-place edit, taking the text typed.
  void EndEditing();

  // Editors of a refused text are opened again with the text and the message shown.
  void EditRefused(QTreeWidgetItem* node, const QString& text, const std::string& error);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void startDrag(Qt::DropActions) override {}

private:
  TProjectExplorer* explorer() const;
  void openPageKeepingFocus(bool focusBack);
  bool onCaptionOrImage(QTreeWidgetItem* node, const QPoint& pos) const;
  void setSubtreeExpanded(QTreeWidgetItem* node, bool expanded);

  TExplorerTreeHooks hooks_;
  std::unique_ptr<TExplorerMenus> menus_;
  QPointer<QMenu> lastMenu_;
  QPoint pressPoint_{-1, -1};
  QPoint releasePoint_;
  bool pressArmed_ = false;
  bool dragging_ = false;
  bool renameFlag_ = false;
};

// Draws the caption cells of the explorer: status colours of column 2 unless selected or focused.
class TExplorerItemDelegate : public QStyledItemDelegate {
public:
  explicit TExplorerItemDelegate(TExplorerTreeList* tree);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
  TExplorerTreeList* tree_;
};

// --- the main window's drag object -----------------------------------------------------------

// Frees the previous drag object and makes one for the control; its end
// releases it again.
TQXDragObject* CreateDragObject(QWidget* control);
void ReleaseDragObject();
TQXDragObject* CurrentDragObject();
// The node kind being dragged; 21 when none.
int DraggedNodeKind();

// --- undo snapshot clean-up ---------------------------------------------------------------------

// Looks for "hi*.tmp" in the project's "history" folder and deletes every
// one that is not read-only; a running search is stopped first.
void StartHistoryCleanup(TEFileFinder* finder, const std::string& projectFolder);

// --- the selection: the focused node of the tree ---------------------------------------------

TOMNode* SelectedObject(const QTreeWidget* tree);
TProjectSite* SelectedSite(const QTreeWidget* tree);
// A page or variant node's page; with IncludeTemplates also the site template's.
TEPage* SelectedPage(const QTreeWidget* tree, bool includeTemplates);
// The absolute file of a project, site, page, variant, site-template or
// data-source page node: the project file, the site file, the page file;
// empty for other nodes.
std::string NodeFileName(const QTreeWidgetItem* node, TProjectHandler* controller);

// Puts the tree's hooks, the Rename command and the controller's explorer
// hooks onto the main window's parts.
void InstallExplorerTree(TMainForm& form);

}  // namespace qx
