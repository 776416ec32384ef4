#pragma once
// The Library Explorer: the dockable tool window that shows the element
// library's component folder "\cpn" as a lazily read tree of folders and
// element definitions in one of four views, gives them their icons, and lets
// the page designer take a definition by dragging it onto a page. Around the
// tree: docking into the main window's right panel or below the project
// explorer, floating, its menus, keys, the read-only switch, the user's shell
// commands and the element help.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "uikit/imagelisthandler.h"
#include "uikit/toolwindow.h"

class QAction;
class QDrag;
class QMenu;
class QToolButton;

namespace qx {

class TAmbrelCaption;
class TAmbrelControlSizer;
class TAXCustomUniSaxParser;
class TCustomImageList;
class TEPosSaver;
class TQXDragObject;

// The data word of a tree node: what it stands for.
enum : int { ldwPlaceholder = 0, ldwFolder = 4, ldwComponentFolder = 8, ldwElement = 32 };
// GetFolderFlags' bits.
enum : int {
  lffExists = 4,
  lffIcon = 8,
  lffElementResources = 0x20,
  lffSubFolders = 0x80,
  lffDefinitions = 0x100,
};
// The explorers' shared node kinds as this tree answers them.
enum : int { lnkLibraryFolder = 12, lnkElement = 13, lnkOther = 20, lnkNone = 21 };

// The flags of a folder (studio path): 0 when it is no folder.
int GetFolderFlags(const std::string& folder);

// A node of an expansion snapshot: the captions of expanded nodes, nested.
class Tdx_SchemeNode {
public:
  explicit Tdx_SchemeNode(Tdx_SchemeNode* parent = nullptr, std::string caption = {});
  ~Tdx_SchemeNode();
  Tdx_SchemeNode(const Tdx_SchemeNode&) = delete;
  Tdx_SchemeNode& operator=(const Tdx_SchemeNode&) = delete;

  int Count() const { return static_cast<int>(children_.size()); }
  // Nil outside the list.
  Tdx_SchemeNode* Items(int index) const;
  // Moves Node under this one, detaching it from its former parent.
  void Add(Tdx_SchemeNode* node);
  // Detaches Node; the caller owns it afterwards.
  void Remove(Tdx_SchemeNode* node);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  Tdx_SchemeNode* Parent() const { return parent_; }

private:
  Tdx_SchemeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<Tdx_SchemeNode>> children_;
  std::string caption_;
};

// What a node was like before it is read again.
struct Tdx_SchemeNodeData {
  bool Expanded = false;
  int Count = 0;
  std::string FirstCaption;
};

// Separates a help reference's file from its bookmark.
inline constexpr const char* kHelpBookmarkSeparator = ":*?*:";

// What the window asks of the main window; empty members do nothing.
struct TLibExplorerHost {
  std::function<bool()> MainWindowShowing;
  // 1: the panel below the project explorer, 2: the right panel.
  std::function<QWidget*(int site)> DockPanel;
  std::function<int()> ExplorerPanelHeight;
  // The main window found no main.ini at start.
  std::function<bool()> FirstStart;
  std::function<void()> UpdateActions;
  std::function<void()> RefreshActivePageSelection;
  // A page window is active and its page loaded.
  std::function<bool()> ActivePageLoaded;
  // An element insertion runs or a palette element type is armed.
  std::function<bool()> InsertionBusy;
  // The main window has an element drag of its own in progress.
  std::function<bool()> ElementDragging;
};

class TLibExplorerForm;

// The tree list: the lazy levels, the order, the mouse and the keys.
class TLibraryTreeList : public QTreeWidget {
public:
  explicit TLibraryTreeList(TLibExplorerForm* form, QWidget* parent);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  TLibExplorerForm* form_;
};

class TLibExplorerForm : public TToolWindow {
public:
  explicit TLibExplorerForm(QWidget* owner, TLibExplorerHost host = {});
  ~TLibExplorerForm() override;

  // --- the tree ---
  void InitTree();
  void BuildLibraryTree();
  // Node nil: the top level.
  bool PopulateLevel(QTreeWidgetItem* node);
  void LoadIcons(QTreeWidgetItem* node);
  int AddIconFile(const std::string& fileName);
  int FindIconFile(const std::string& fileName) const;
  std::string GetNodePath(const QTreeWidgetItem* node) const;
  std::string GetNodeLibPath(const QTreeWidgetItem* node) const;
  std::string GetNodeFile(const QTreeWidgetItem* node) const;
  int GetLibraryNodeKind(const QTreeWidgetItem* node) const;
  // The icon file a definition names ("iconfile"), resolved; else its ".icon" file; empty for none.
  // The picture file of a definition, empty for none; RootTag, when given,
  // receives the name of the definition's element tag.
  std::string DefinitionIconFile(const std::string& definitionFile, std::string* rootTag = nullptr);
  // The place in the image list of an element kind's picture, added on first use.
  int KindImageIndex(int kind);
  void RebuildTree();
  void ReloadLibrary();
  void RefreshNode();
  void LockDrag(bool lock);
  bool IsDragLocked() const { return dragLockCount_ > 0; }
  // The expanding event: reads the node's level; false when it may not open.
  bool ExpandNode(QTreeWidgetItem* node);

  static int DataWord(const QTreeWidgetItem* node);
  static int ImageIndexOf(const QTreeWidgetItem* node);

  // --- views ---
  const std::string& ViewFile() const { return viewFile_; }
  void SetView(const std::string& viewFile);
  QToolButton* ViewButton() const { return viewButton_; }
  QAction* ViewAction(int index) const { return viewActions_[index]; }

  // --- drags ---
  int CurrentDragKind() const { return currentDragKind_; }
  TQXDragObject* DragObject() const { return dragObject_.get(); }
  // Starts the drag of the node under Point (tree viewport coordinates) as
  // a mouse move would; whether a drag began.
  bool StartDragAt(const QPoint& point, bool shift);
  // Runs the drag; tests replace it.
  std::function<void(QDrag* drag)> ExecDrag;

  // --- the window ---
  int GetDockedSite() const;
  void SetDockedSite(int site) { dockedSite_ = site; }
  bool DockOrFloat(bool dock);
  void DockLeft();
  void DockRight();
  void TitleDoubleClick();
  void RestoreUndockedSize();
  bool VisibleSetting() const { return visibleSetting_; }
  bool DockedSetting() const { return dockedSetting_; }
  int UndockWidth() const { return FloatingSize().width(); }
  int UndockHeight() const { return FloatingSize().height(); }

  // --- menus and commands ---
  void RefillShellCommands();
  // The release rules of the tree (button, modifiers, viewport point).
  void TreeMouseRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);
  void ShowNodeMenu(QTreeWidgetItem* node, const QPoint& screenPoint);
  // Mode: 1 Shift (file), 4 Ctrl (folder), 5 both.
  void ShowShellMenu(int mode);
  void RunShellCommand(int index);
  void SwitchReadOnly();
  void OpenWithAssociatedProgram();
  void OpenNodeFolder();
  void OpenLibraryRoot();
  int ShellTarget() const { return shellTarget_; }
  bool MenuOnSpace() const { return menuOnSpace_; }
  // The objects of the last shell menu (studio paths).
  const std::vector<std::string>& ShellMenuObjects() const { return shellMenuObjects_; }

  // --- help ---
  std::string GetElementHelp(const std::string& definitionFile);
  std::string GetNodeHelp(QTreeWidgetItem* node);
  bool ShowElementHelp(bool raiseErrors, bool& failed);

  // --- components ---
  TLibraryTreeList* LibraryTreeList() const { return tree_; }
  TCustomImageList* LibraryImageList() const { return images_.get(); }
  QMenu* ElementPopupMenu() const { return elementMenu_; }
  QMenu* OtherNodeTypesPopupMenu() const { return folderMenu_; }
  QMenu* SpacePopupMenu() const { return spaceMenu_; }
  QMenu* ShellSubMenu() const { return shellMenu_; }
  QMenu* ShellCommandsMenu() const { return commandsMenu_; }
  QMenu* WindowsShellMenu() const { return winShellMenu_; }
  QAction* FindAction(const char* name) const;
  QToolButton* DockLeftButton() const { return dockLeft_; }
  QToolButton* DockRightButton() const { return dockRight_; }
  TAmbrelCaption* CaptionPanel() const { return caption_; }

protected:
  QWidget* DockPanel(int site) const override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TLibraryTreeList;
  void buildControls();
  void buildActions();
  void buildMenus();
  void readSettings();
  void writeSettings();
  void formShow();
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const std::string& name, int cls);
  void nodeIcon(QTreeWidgetItem* node);
  void takeSnapshot(QTreeWidgetItem* node, Tdx_SchemeNode* into) const;
  void restoreNode(QTreeWidgetItem* node, const Tdx_SchemeNode* scheme);
  void deleteNode(QTreeWidgetItem* node);
  void endDrag();
  void treeMousePress(QMouseEvent* event);
  void treeMouseMove(QMouseEvent* event);
  void setShellCaptions(const std::string& file, const std::string& folder);
  void openFolder(const std::string& folder);

  TLibExplorerHost host_;

  // Tree state.
  std::string viewFile_ = ".maint.basic";
  std::unique_ptr<TCustomImageList> images_;
  std::vector<std::pair<int, int>> kindImages_;  // element kind, image index
  TImageNameList iconCache_;
  std::unique_ptr<TImageListHandler> iconHandler_;
  std::unique_ptr<TAXCustomUniSaxParser> iconParser_;
  int currentDragKind_ = lnkNone;
  std::unique_ptr<TQXDragObject> dragObject_;
  bool shiftDrag_ = false;
  QPoint mouseDownPoint_{-1, -1};
  bool mouseDownOnCaption_ = false;
  bool dragStarted_ = false;
  bool dragging_ = false;
  // The drag ended while its drop was running: it ends when the drop does.
  bool endDragPending_ = false;
  int dragLockCount_ = 0;
  bool rebuilding_ = false;

  // Window state.
  bool visibleSetting_ = true, dockedSetting_ = true;
  int dockedSite_ = 2;
  bool isDockedFlag_ = false;
  QPoint menuPoint_;
  int shellTarget_ = 0;
  bool menuOnSpace_ = false;
  std::vector<std::string> shellMenuObjects_;
  std::vector<int> shellCommandIndexes_;
  std::string helpFile_, helpBookmark_;
  bool helpBusy_ = false;

  // Components.
  TAmbrelCaption* caption_ = nullptr;
  QToolButton* dockLeft_ = nullptr;
  QToolButton* dockRight_ = nullptr;
  QWidget* backPanel_ = nullptr;
  QWidget* viewTypePanel_ = nullptr;
  QToolButton* viewButton_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  TLibraryTreeList* tree_ = nullptr;
  QAction* viewActions_[4] = {};
  std::vector<QAction*> actions_;
  QMenu* elementMenu_ = nullptr;
  QMenu* folderMenu_ = nullptr;
  QMenu* spaceMenu_ = nullptr;
  QMenu* shellMenu_ = nullptr;
  std::vector<QMenu*> commandsMenus_;
  QMenu* commandsMenu_ = nullptr;
  QMenu* winShellMenu_ = nullptr;
};

// The window while it exists, and whether it is shown.
extern TLibExplorerForm* LibExplorerForm;
extern bool LibraryExplorerShown;

// Registers the window as the main window's tool window "LibraryExplorer"
// and the page designer's source of library drags.
void InstallLibraryExplorerWindow();

}  // namespace qx
