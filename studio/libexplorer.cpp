/*
 * Shows the element library as a tree of folders and element definitions in a dockable tool
 * window, and starts the drags that put library elements on a page. A level is read from disk when
 * its node is first expanded; until then a placeholder child stands in for the content. The
 * captions on the way to a node form its library path, from which its file, icon and help are
 * found. A reload takes a snapshot of the open branches and opens them again afterwards. The
 * window reaches the main window through optional host callbacks, and InstallLibraryExplorerWindow
 * registers both the window and its drag source.
 */
#include "studio/libexplorer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "controller/activepage.h"
#include "controller/controllerlists.h"
#include "controller/explorernodes.h"
#include "designer/elementinsertion.h"
#include "elements/elementmap.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "foundation/unisax.h"
#include "foundation/vocabulary.h"
#include "foundation/widestrings.h"
#include "model/libmaint.h"
#include "model/qxaxparser.h"
#include "studio/editorprogram.h"
#include "studio/helpbookmarks.h"
#include "studio/mainform.h"
#include "studio/toolcommands.h"
#include "uikit/actionicons.h"
#include "uikit/captionbar.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/imagelist.h"

namespace qx {

// Set by the constructor and cleared by the destructor. Callbacks that can outlive the window go
// through this pointer, which is null once the window is gone.
TLibExplorerForm* LibExplorerForm = nullptr;
bool LibraryExplorerShown = false;

namespace {

// One key with several uses: the section in the positions file, the name given to the base class,
// and the registration of the window maker.
constexpr const char* kSection = "LibraryExplorer";
constexpr const char* kLibraryMime = "application/x-qx-library-element";
constexpr int kRoleDataWord = Qt::UserRole;
constexpr int kRoleImage = Qt::UserRole + 1;
constexpr int kRowHeight = 20;

struct TViewEntry {
  const char* Name;
  const char* Caption;
  const char* File;
};
// The position in this table is also the position in viewActions_. File is what viewFile_ holds,
// what the library maintainer loads and what the settings store, so after a change here a stored
// choice may match no view.
constexpr TViewEntry kViews[4] = {
    {"actBasicView", "Basic View ", ".maint.basic"},
    {"actIMediateView", "Intermediate View", ".maint.imediate"},
    {"actFullView", "Full View", ".maint.full"},
    {"actCustomView", "Custom View", ".maint.custom"},
};

QString Native(const std::string& path) {
  return ToQString(ToNativePath(path));
}

// An empty path answers false without asking the file system. ResolveQuietly returns one for a
// path it can't resolve, so its result can be passed straight in.
bool IsDir(const std::string& path) {
  return !path.empty() && QFileInfo(Native(path)).isDir();
}

bool IsFile(const std::string& path) {
  return !path.empty() && QFileInfo(Native(path)).isFile();
}

// The entries a folder listing counts: no hidden ones, no "." and "..".
QFileInfoList ListEntries(const std::string& folder) {
  return QDir(Native(folder)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool IsDefinitionName(const QString& name) {
  // The extension has five characters, so a longer name is needed to leave a title: "a.qxel"
  // counts, ".qxel" alone does not.
  return name.endsWith(".qxel", Qt::CaseInsensitive) && name.size() > 5;
}

bool LibHidden(const std::string& path) {
  try {
    // If the maintainer fails, the entry counts as visible, so a fault there doesn't empty the
    // tree.
    return LibMaintainer().IsPathHidden(path);
  } catch (const std::exception&) {
    return false;
  }
}

std::string ResolveQuietly(const std::string& path) {
  try {
    return ResolveProjectPath(path, false);
  } catch (const std::exception&) {
    return {};
  }
}

// The fixed images: 0 folder, 1 open folder, 2 component folder, 3 element definition.
QImage FixedImage(int index) {
  return IconPicture(LibraryImageIcon(index), 18);
}

void SetNodeImage(QTreeWidgetItem* node, TCustomImageList* images, int index) {
  node->setData(0, kRoleImage, index);
  if (index >= 0 && images) node->setIcon(0, QIcon(QPixmap::fromImage(images->Image(index))));
}

// The order of nodes: placeholders, then folders by name, then definitions by name.
class TLibraryNode : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    // The two folder kinds compare by caption alone and so mix in one alphabet. Against another
    // kind a component folder comes first, and what is left goes by the data word. The test for
    // two folders has to precede the single ones, or a component folder would come before a plain
    // one whatever their names.
    const int a = data(0, kRoleDataWord).toInt(), b = other.data(0, kRoleDataWord).toInt();
    const auto byCaption = [&] { return CompareText(FromQString(text(0)), FromQString(other.text(0))) < 0; };
    if (a == b) return byCaption();
    const bool folders = (a == ldwComponentFolder || a == ldwFolder) && (b == ldwComponentFolder || b == ldwFolder);
    if (folders) return byCaption();
    if (a == ldwComponentFolder) return true;
    if (b == ldwComponentFolder) return false;
    return a < b;
  }
};

// The explorers' cell painting: the image, then the caption box of the shared painter.
class TLibraryItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // An exception must not travel through Qt's paint code, so it ends here as an entry in the
    // event log.
    try {
      QStyleOptionViewItem opt(option);
      initStyleOption(&opt, index);
      const QWidget* widget = opt.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      const QRect iconRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
      const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
      painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
      if (!opt.icon.isNull()) opt.icon.paint(painter, iconRect);
      QStyleOptionViewItem textOpt(opt);
      textOpt.rect = textRect;
      DrawTreeNodeText(painter, textOpt, opt.text);
    } catch (const std::exception& e) {
      // A failed paint leaves the cell as it is.
      GetEventHandler()->AddEvent(e.what(), 0);
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The tree uses uniform row heights and applies the height of one row to the rest, so a fixed
    // value keeps the rows independent of icon and font.
    size.setHeight(kRowHeight);
    return size;
  }
};

}  // namespace

// --- folder flags ---------------------------------------------------------------------------------

int GetFolderFlags(const std::string& folder) {
  // The result is 0 for a folder that does not exist and at least lffExists for one that does.
  const std::string path = PathAppendBackslash(folder);
  if (!IsDir(path)) return 0;
  int flags = lffExists;
  // The picture marks a component folder, unless a definition of the same name lies beside the
  // folder; then the folder belongs to that definition. Button\@.ico together with Button.qxel
  // gives lffElementResources and no lffIcon.
  if (IsFile(path + "@.ico")) {
    flags |= lffIcon;
    if (IsFile(PathStripBackslash(path) + ".qxel")) flags = (flags & ~lffIcon) | lffElementResources;
  }
  // Hidden entries are not listed, so a folder that holds nothing else counts as empty.
  for (const QFileInfo& entry : ListEntries(path)) {
    if (entry.isDir())
      flags |= lffSubFolders;
    else if (!(flags & lffDefinitions) && IsDefinitionName(entry.fileName()))
      flags |= lffDefinitions;
  }
  return flags;
}

// --- the expansion snapshot ------------------------------------------------------------------------

Tdx_SchemeNode::Tdx_SchemeNode(Tdx_SchemeNode* parent, std::string caption) : caption_(std::move(caption)) {
  // With a parent, the new node is owned by it at once and the caller need not keep the pointer;
  // without one it belongs to the caller.
  if (parent) parent->Add(this);
}

Tdx_SchemeNode::~Tdx_SchemeNode() {
  // A child being destroyed must not find itself in the list it is leaving.
  for (auto& child : children_) child->parent_ = nullptr;
  children_.clear();
  // A parent is still set here when the node is deleted directly. Its unique_ptr must release the
  // node first, as erasing the entry would otherwise delete the node a second time.
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto& s : siblings)
      if (s.get() == this) {
        s.release();
        break;
      }
    siblings.erase(std::remove(siblings.begin(), siblings.end(), nullptr), siblings.end());
    parent_ = nullptr;
  }
}

Tdx_SchemeNode* Tdx_SchemeNode::Items(int index) const {
  return index < 0 || index >= Count() ? nullptr : children_[index].get();
}

void Tdx_SchemeNode::Add(Tdx_SchemeNode* node) {
  if (!node || node == this) return;
  // The former parent has to let go first; two unique_ptrs holding one node would delete it twice.
  if (node->parent_) node->parent_->Remove(node);
  node->parent_ = this;
  children_.emplace_back(node);
}

void Tdx_SchemeNode::Remove(Tdx_SchemeNode* node) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == node) {
      // The node is released, not deleted, and belongs to the caller from here on. A node that is
      // not in the list is left unchanged.
      it->release();
      children_.erase(it);
      node->parent_ = nullptr;
      return;
    }
}

// --- the tree list ------------------------------------------------------------------------------------

TLibraryTreeList::TLibraryTreeList(TLibExplorerForm* form, QWidget* parent) : QTreeWidget(parent), form_(form) {
  setObjectName("LibraryTreeList");
  // The second column is hidden and holds the help file that GetNodeHelp has found for the node.
  setColumnCount(2);
  setHeaderLabels({"Library", ""});
  setHeaderHidden(true);
  setColumnHidden(1, true);
  setIconSize(QSize(18, 18));
  setUniformRowHeights(true);
  setMouseTracking(true);
  setRootIsDecorated(true);
  setAcceptDrops(true);
  // Qt's own item drag stays off; the form watches the mouse and starts the drag itself in
  // StartDragAt.
  setDragEnabled(false);
  setItemDelegate(new TLibraryItemDelegate(this));
  // Each level is put in order when it is read (see TLibraryNode), so the
  // view never sorts the whole tree by itself.
  setSortingEnabled(false);
}

void TLibraryTreeList::mousePressEvent(QMouseEvent* event) {
  // The form notes the press before the base class can change the current node or expand one.
  form_->treeMousePress(event);
  QTreeWidget::mousePressEvent(event);
}

void TLibraryTreeList::mouseMoveEvent(QMouseEvent* event) {
  form_->treeMouseMove(event);
  // While a button is held the base class doesn't see the move, so it can't extend a selection
  // beside the form's drag.
  if (event->buttons() == Qt::NoButton) QTreeWidget::mouseMoveEvent(event);
}

void TLibraryTreeList::mouseReleaseEvent(QMouseEvent* event) {
  QTreeWidget::mouseReleaseEvent(event);
  form_->TreeMouseRelease(event->button(), event->modifiers(), event->position().toPoint());
}

void TLibraryTreeList::keyPressEvent(QKeyEvent* event) {
  QTreeWidgetItem* node = currentItem();
  const bool editing = state() == QAbstractItemView::EditingState;
  switch (event->key()) {
    case Qt::Key_Left:
      // Returning without the base class keeps Left and Right from moving to the parent or the
      // first child; they just close and open the node.
      if (node && !editing) node->setExpanded(false);
      event->accept();
      return;
    case Qt::Key_Right:
      if (node && !editing) node->setExpanded(true);
      event->accept();
      return;
    case Qt::Key_S:
      // The key goes on to the base class after this, so the letter still counts for the
      // incremental search.
      if (node && event->modifiers() == Qt::NoModifier) node->setExpanded(true);
      break;
    case Qt::Key_W:
      if (node && event->modifiers() == Qt::NoModifier) {
        // Closes the whole branch, children first, so that the node shows closed children when it
        // is opened again. The lambda calls itself through the std::function it captures by
        // reference.
        std::function<void(QTreeWidgetItem*)> collapse = [&collapse](QTreeWidgetItem* n) {
          for (int i = 0; i < n->childCount(); ++i) collapse(n->child(i));
          n->setExpanded(false);
        };
        collapse(node);
      }
      break;
    case Qt::Key_Menu:
      if (node && !editing) {
        const QRect r = GetTreeNodeTextRect(node);
        form_->ShowNodeMenu(node, viewport()->mapToGlobal(QPoint(r.right() + 1, r.top())));
      }
      event->accept();
      return;
    default: break;
  }
  // Typed letters feed the incremental search.
  QTreeWidget::keyPressEvent(event);
}

// Nothing is dropped on the library tree.
void TLibraryTreeList::dragEnterEvent(QDragEnterEvent* event) {
  event->ignore();
}

void TLibraryTreeList::dragMoveEvent(QDragMoveEvent* event) {
  event->ignore();
}

void TLibraryTreeList::dropEvent(QDropEvent* event) {
  event->ignore();
}

// --- creation ----------------------------------------------------------------------------------------

TLibExplorerForm::TLibExplorerForm(QWidget* owner, TLibExplorerHost host)
    : TToolWindow(owner, kSection), host_(std::move(host)) {
  setObjectName("LibExplorerForm");
  setWindowTitle("Library Explorer");
  SetDockedSize(QSize(240, 370));
  SetDockedTo(dsRight);
  SetFloatInsideScreen(true);
  setMinimumSize(120, 100);
  images_ = std::make_unique<TCustomImageList>(18, 18);
  // These four must come first: addNode uses 0, 2 and 3 as fixed indexes into the list, and
  // further pictures are added after them.
  for (int i = 0; i < 4; ++i) images_->Add(FixedImage(i));
  iconHandler_ = std::make_unique<TImageListHandler>(images_.get(), &iconCache_, 0);
  iconParser_ = std::make_unique<TAXUniSaxParser>();
  buildControls();
  buildActions();
  buildMenus();
  resize(236, 373);
  Loaded();
  LibExplorerForm = this;

  // The settings have to be read before the view is checked and loaded, since both go by
  // viewFile_. A stored file that matches no entry of kViews is still loaded; no view is checked
  // then and the button keeps the text "View".
  readSettings();
  for (QAction* a : viewActions_) a->setChecked(false);
  for (int i = 0; i < 4; ++i)
    if (viewFile_ == kViews[i].File) {
      viewActions_[i]->setChecked(true);
      viewButton_->setText(kViews[i].Caption);
    }
  // A view that fails to load is logged, and the tree is built all the same.
  try {
    LibMaintainer().Load(viewFile_);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  InitTree();
}

TLibExplorerForm::~TLibExplorerForm() {
  writeSettings();
  // If another explorer has been created in the meantime, the pointer is its own and stays.
  if (LibExplorerForm == this) LibExplorerForm = nullptr;
  LibraryExplorerShown = false;
  dragObject_.reset();
}

void TLibExplorerForm::buildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* top = new QWidget(this);
  top->setObjectName("TopPanel");
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(1);
  caption_ = new TAmbrelCaption(top);
  caption_->setObjectName("CaptionPanel");
  caption_->setFixedHeight(20);
  caption_->SetCaption("Library Explorer");
  caption_->installEventFilter(this);
  QObject::connect(caption_, &TAmbrelCaption::OnCloseClick, this, [this] { close(); });
  topLayout->addWidget(caption_, 1);
  auto button = [top, topLayout](const char* name, const QString& text, const char* hint) {
    auto* b = new QToolButton(top);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // A click leaves a checkable button pressed until it is unchecked in code, which DockLeft,
    // DockRight and formShow do.
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(20, 20);
    topLayout->addWidget(b);
    return b;
  };
  dockLeft_ = button("DockLeft", "\u25c0", "Dock to the Left");
  dockRight_ = button("DockRight", "\u25b6", "Dock to the Right");
  QObject::connect(dockLeft_, &QToolButton::clicked, this, [this] { DockLeft(); });
  QObject::connect(dockRight_, &QToolButton::clicked, this, [this] { DockRight(); });
  outer->addWidget(top);

  backPanel_ = new QWidget(this);
  backPanel_->setObjectName("BackPanel");
  auto* back = new QVBoxLayout(backPanel_);
  back->setContentsMargins(0, 0, 0, 0);
  back->setSpacing(0);
  auto* bar = new QToolBar("Main", backPanel_);
  bar->setObjectName("Main");
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  viewButton_ = new QToolButton(bar);
  viewButton_->setObjectName("Menu_View");
  viewButton_->setPopupMode(QToolButton::InstantPopup);
  viewButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  viewButton_->setText("View");
  bar->addWidget(viewButton_);
  back->addWidget(bar);
  viewTypePanel_ = new QWidget(backPanel_);
  viewTypePanel_->setObjectName("ViewTypePanel");
  viewTypePanel_->setFixedHeight(6);
  back->addWidget(viewTypePanel_);
  tree_ = new TLibraryTreeList(this, backPanel_);
  back->addWidget(tree_, 1);
  QObject::connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    // Qt reports the expansion after it has happened, so a node that turns out to have nothing is
    // closed again. ExpandNode may have taken the node out of the tree, but its deletion is queued
    // and the pointer still holds here.
    if (!ExpandNode(node)) node->setExpanded(false);
  });
  outer->addWidget(backPanel_, 1);

  auto* grip = new QHBoxLayout;
  grip->setContentsMargins(0, 0, 0, 0);
  grip->addStretch(1);
  grip->addWidget(AddSizeGrip("StatusBar"));
  outer->addLayout(grip);
}

QAction* TLibExplorerForm::FindAction(const char* name) const {
  // An unknown name gives null. Callers use the result without a test, so the names they pass must
  // match those in buildActions.
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TLibExplorerForm::buildActions() {
  auto add = [this](const char* name, const char* caption, std::function<void()> run) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setIcon(StudioActionIcon(name));
    QObject::connect(a, &QAction::triggered, this, [run = std::move(run)] {
      // One wrapper serves the actions: a designer message is shown to the user, another standard
      // exception goes to the event log, and neither reaches Qt's event loop.
      try {
        run();
      } catch (const EQXDesignerErrorMessage& e) {
        ShowMessage(e.what(), TMsgDlgType::mtError);
      } catch (const std::exception& e) {
        LogToHandler(GetEventHandler(), e.what(), 3);
      }
    });
    actions_.push_back(a);
    return a;
  };
  for (int i = 0; i < 4; ++i) {
    const std::string file = kViews[i].File;
    viewActions_[i] = add(kViews[i].Name, kViews[i].Caption, [this, file] { SetView(file); });
    viewActions_[i]->setCheckable(true);
  }
  add("actRefreshTree", "Refresh Library", [this] { ReloadLibrary(); });
  add("actTreeRefreshNode", "Refresh node", [this] { RefreshNode(); });
  add("actShellOpen1", "Open with Associated Program", [this] { OpenWithAssociatedProgram(); });
  add("actShellOpenWithqxEdit1", "Open with qxedit.exe", [this] {
    const std::string file = UrlToPath(GetNodeFile(tree_->currentItem()));
    if (IsFile(file)) OpenInEditorProgram(file, 0, 0);
  });
  add("actShellOpenFolder1", "Open Folder", [this] { OpenNodeFolder(); });
  add("actOpenLibRoot", "Open Library Root Folder", [this] { OpenLibraryRoot(); });
  QAction* ro = add("actShellResetReadonly", "Readonly", [this] { SwitchReadOnly(); });
  ro->setCheckable(true);
  add("actElmHelp", "Help...", [this] {
    bool failed = false;
    ShowElementHelp(true, failed);
  });
  add("actWinShellFile", "File Menu ... SHIFT+Right Click", [this] { ShowShellMenu(1); });
  add("actWinShellFolder", "Folder Menu ... CTRL+Right Click", [this] { ShowShellMenu(4); });
  add("actWinShellFileAndFolder", "File and Folder Menu ... CTRL+SHIFT+Right Click", [this] { ShowShellMenu(5); });
}

void TLibExplorerForm::buildMenus() {
  viewMenu_ = new QMenu(viewButton_);
  viewMenu_->setObjectName("Menu_ViewPopup");
  for (QAction* a : viewActions_) viewMenu_->addAction(a);
  viewMenu_->addSeparator();
  viewMenu_->addAction(FindAction("actRefreshTree"));
  viewButton_->setMenu(viewMenu_);

  // Adds a commands sub-menu to the given menu. Three menus get one, and commandsMenus_ lists them
  // so that RefillShellCommands can fill them together.
  auto commands = [this](QMenu* into) {
    QMenu* m = into->addMenu("Shell Commands");
    m->setObjectName("Menu_SendToItems");
    // Refilled whenever a menu that holds it opens, so that a list that was empty can fill.
    QObject::connect(into, &QMenu::aboutToShow, this, [this] { RefillShellCommands(); });
    commandsMenus_.push_back(m);
    return m;
  };
  auto shellEntries = [this](QMenu* m) {
    m->addAction(FindAction("actWinShellFile"));
    m->addAction(FindAction("actWinShellFolder"));
    m->addAction(FindAction("actWinShellFileAndFolder"));
  };

  shellMenu_ = new QMenu("Shell", this);
  shellMenu_->setObjectName("Menu_Shell");
  shellMenu_->addAction(FindAction("actShellOpenWithqxEdit1"));
  shellMenu_->addAction(FindAction("actShellOpen1"));
  shellMenu_->addAction(FindAction("actShellOpenFolder1"));
  shellMenu_->addSeparator();
  shellEntries(shellMenu_);
  shellMenu_->addSeparator();
  commandsMenu_ = commands(shellMenu_);

  elementMenu_ = new QMenu(this);
  elementMenu_->setObjectName("dxElementPopupMenu");
  elementMenu_->addMenu(shellMenu_);
  elementMenu_->addAction(FindAction("actShellResetReadonly"));
  elementMenu_->addSeparator();
  elementMenu_->addAction(FindAction("actElmHelp"));
  elementMenu_->addAction(FindAction("actTreeRefreshNode"));

  folderMenu_ = new QMenu(this);
  folderMenu_->setObjectName("dxOtherNodeTypesPopupMenu");
  folderMenu_->addAction(FindAction("actShellOpenFolder1"));
  folderMenu_->addSeparator();
  commands(folderMenu_);
  shellEntries(folderMenu_);
  folderMenu_->addSeparator();
  folderMenu_->addAction(FindAction("actTreeRefreshNode"));

  spaceMenu_ = new QMenu(this);
  spaceMenu_->setObjectName("dxSpacePopupMenu");
  spaceMenu_->addAction(FindAction("actOpenLibRoot"));
  spaceMenu_->addAction(FindAction("actWinShellFolder"));
  spaceMenu_->addSeparator();
  commands(spaceMenu_);
  spaceMenu_->addAction(FindAction("actRefreshTree"));

  winShellMenu_ = new QMenu(this);
  winShellMenu_->setObjectName("ShellBrowserMenu");
}

// --- settings ------------------------------------------------------------------------------------------

void TLibExplorerForm::readSettings() {
  // The two files are read in separate attempts, so trouble with the positions file doesn't cost
  // the stored view.
  try {
    const TIniFile ini(GetPositionsIniPath());
    visibleSetting_ = ini.ReadBool(kSection, "Visible", true);
    dockedSetting_ = ini.ReadBool(kSection, "Docked", true);
    dockedSite_ = ini.ReadInteger(kSection, "DockedSite", 2);
    SetDockedSize(QSize(ini.ReadInteger(kSection, "DockedWidth", 240), ini.ReadInteger(kSection, "DockedHeight", 370)));
    SetDockedTo(ini.ReadInteger(kSection, "DockedTo", 2));
  } catch (const std::exception&) {
    // The defaults stay.
  }
  try {
    // Without a main settings file viewFile_ is left as it is; if the file lacks the entry, the
    // basic view is taken.
    if (QFileInfo::exists(Native(GetMainIniPath()))) {
      const TIniFile main(GetMainIniPath());
      viewFile_ = main.ReadString("Main", "LibraryViewFile", ".maint.basic");
    }
  } catch (const std::exception&) {
    viewFile_ = ".maint.basic";
  }
}

void TLibExplorerForm::writeSettings() {
  try {
    TIniFile main(GetMainIniPath());
    main.WriteString("Main", "LibraryViewFile", viewFile_);
  } catch (const std::exception&) {
    // Not written.
  }
  try {
    // A missing positions file is not created here; the docked size and side are then not kept.
    if (!QFileInfo::exists(Native(GetPositionsIniPath()))) return;
    TIniFile ini(GetPositionsIniPath());
    ini.WriteInteger(kSection, "DockedHeight", DockedHeight());
    ini.WriteInteger(kSection, "DockedWidth", DockedWidth());
    ini.WriteInteger(kSection, "DockedTo", DockedTo());
  } catch (const std::exception&) {
    // Not written.
  }
}

void TLibExplorerForm::RestoreUndockedSize() {
  try {
    if (!QFileInfo::exists(Native(GetPositionsIniPath()))) return;
    dockedSetting_ = LoadUndockedSize(true);
    if (dockedSetting_) LoadDockedSize(QSize(236, 373));
  } catch (const std::exception&) {
    // The sizes stay.
  }
}

// --- the tree ----------------------------------------------------------------------------------------------

int TLibExplorerForm::DataWord(const QTreeWidgetItem* node) {
  // No node gives -1, while a node without a stored word reads as 0.
  return node ? node->data(0, kRoleDataWord).toInt() : -1;
}

int TLibExplorerForm::ImageIndexOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kRoleImage).toInt() : -1;
}

void TLibExplorerForm::InitTree() {
  currentDragKind_ = lnkNone;
  tree_->setUpdatesEnabled(false);
  BuildLibraryTree();
  tree_->setUpdatesEnabled(true);
}

void TLibExplorerForm::BuildLibraryTree() {
  currentDragKind_ = lnkNone;
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  const std::string root = PathAppendBackslash(ResolveQuietly("\\cpn"));
  // A root that is missing, or that holds neither folders nor definitions, leaves the tree empty.
  if (IsDir(root) && (GetFolderFlags(root) & (lffSubFolders | lffDefinitions))) {
    PopulateLevel(nullptr);
    LoadIcons(nullptr);
  }
  tree_->setUpdatesEnabled(true);
}

QTreeWidgetItem* TLibExplorerForm::addNode(QTreeWidgetItem* parent, const std::string& name, int cls) {
  int word = 0, image = -1;
  // cls is made of bits: 0x20 for a definition, 8 for a component folder, 4 for a plain folder,
  // and 0x80 added when there is something below. The definition is tested first, so 0xA0 (0x20
  // with 0x80) becomes an element node that can be opened. A value with none of the first three
  // bits makes no node.
  if (cls & 0x20) {
    word = ldwElement;
    image = 3;
  } else if (cls & 8) {
    word = ldwComponentFolder;
    image = 2;
  } else if (cls & 4) {
    word = ldwFolder;
    image = 0;
  } else {
    return nullptr;
  }
  auto* node = new TLibraryNode(QStringList{ToQString(name), QString()});
  node->setData(0, kRoleDataWord, word);
  SetNodeImage(node, images_.get(), image);
  // The placeholder makes Qt offer the expansion although the folder hasn't been read. ExpandNode
  // recognises it by its data word and has the real level put in its place.
  if (cls & 0x80) {
    auto* placeholder = new TLibraryNode(QStringList{".", QString()});
    placeholder->setData(0, kRoleDataWord, ldwPlaceholder);
    placeholder->setData(0, kRoleImage, -1);
    node->addChild(placeholder);
  }
  if (parent)
    parent->addChild(node);
  else
    tree_->addTopLevelItem(node);
  return node;
}

bool TLibExplorerForm::PopulateLevel(QTreeWidgetItem* node) {
  // A null node means the top level. The entries are gathered in a list and become nodes at the
  // end, so that a folder and a definition of the same name can merge into one node.
  const std::string folder = node ? GetNodePath(node) : std::string("\\cpn\\");
  if (folder.empty()) return false;
  std::vector<std::pair<std::string, int>> list;
  const auto find = [&list](const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
      if (SameText(list[i].first, name)) return static_cast<int>(i);
    return -1;
  };
  // The former state is put back at the end, because a caller may already have turned the updates
  // off.
  const bool updates = tree_->updatesEnabled();
  tree_->setUpdatesEnabled(false);
  try {
    if (node)
      qDeleteAll(node->takeChildren());
    else
      tree_->clear();
    const std::string abs = PathAppendBackslash(ResolveQuietly(folder));
    if (IsDir(abs)) {
      for (const QFileInfo& entry : ListEntries(abs)) {
        const std::string name = FromQString(entry.fileName());
        const std::string path = abs + name;
        if (entry.isDir()) {
          const int f = GetFolderFlags(path);
          // Passes over a folder with nothing to show: no picture of its own, no sub-folders, no
          // definitions. A folder that just holds the picture of the definition beside it drops
          // out here too, and the definition makes the node.
          if (!(f & lffIcon) && !(f & (lffSubFolders | lffDefinitions))) continue;
          int at = find(name);
          const bool fresh = at < 0;
          if (fresh) {
            list.emplace_back(name, 0);
            at = static_cast<int>(list.size()) - 1;
          }
          int& cls = list[at].second;
          // An entry already made by a definition keeps its class and gains at most the 0x80
          // below. A new folder entry gets its class here, unless the view hides it; then the
          // entry just added is taken back.
          if (cls != 0x20) {
            if (LibHidden(path)) {
              if (fresh) list.erase(list.begin() + at);
              continue;
            }
            cls = (f & lffIcon) ? 8 : 4;
          }
          if (f & (lffSubFolders | lffDefinitions)) cls |= 0x80;
        } else if (IsDefinitionName(entry.fileName())) {
          if (LibHidden(path)) continue;
          // Cuts the five characters of ".qxel": Button.qxel becomes Button, which is also the
          // name of a folder belonging to it.
          const std::string title = name.substr(0, name.size() - 5);
          const int at = find(title);
          if (at < 0) {
            list.emplace_back(title, 0x20);
          } else {
            int& cls = list[at].second;
            // The folder was listed first. A plain folder Button with definitions inside stands at
            // 0x84 (4 with 0x80), and Button.qxel turns that into 0xA0: one element node that can
            // be opened. Without content below, the entry becomes a bare 0x20.
            if (cls & 0x80)
              cls = LibHidden(abs + list[at].first) ? 0 : 0xA0;
            else
              cls = 0x20;
          }
        }
      }
    }
  } catch (const std::exception&) {
    // The level stays as far as it was read.
  }
  // Runs after a failed read too, for the entries gathered up to then. Class 0 marks an entry that
  // is not shown.
  for (const auto& [name, cls] : list)
    if (cls != 0) addNode(node, name, cls);
  (node ? node : tree_->invisibleRootItem())->sortChildren(0, Qt::AscendingOrder);
  tree_->setUpdatesEnabled(updates);
  // Tells whether entries were found, which includes those of class 0 that made no node.
  return !list.empty();
}

bool TLibExplorerForm::ExpandNode(QTreeWidgetItem* node) {
  if (!node) return false;
  // A single placeholder child is the sign of a level not yet read. Otherwise the level stands,
  // and reading it again would throw away the nodes below it and their open state.
  if (node->childCount() != 1 || DataWord(node->child(0)) != ldwPlaceholder) return true;
  const bool read = PopulateLevel(node);
  if (read && (node->childCount() > 1 || (node->childCount() == 1 && DataWord(node->child(0)) != ldwPlaceholder))) {
    LoadIcons(node);
  }
  if (!read && node->childCount() == 0 && DataWord(node) == ldwFolder) {
    // An empty plain folder goes, and so does each plain ancestor it leaves empty.
    QTreeWidgetItem* parent = node->parent();
    deleteNode(node);
    // deleteNode takes a node out of the tree at once and defers just the delete, so childCount()
    // already tells whether the parent has become empty.
    while (parent && DataWord(parent) == ldwFolder && parent->childCount() == 0) {
      QTreeWidgetItem* up = parent->parent();
      deleteNode(parent);
      parent = up;
    }
    return false;
  }
  return read && node->childCount() > 0;
}

void TLibExplorerForm::deleteNode(QTreeWidgetItem* node) {
  if (!node) return;
  if (QTreeWidgetItem* parent = node->parent())
    parent->removeChild(node);
  else
    tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(node));
  // Deleted once the expansion that asked for it has returned.
  QMetaObject::invokeMethod(
      this, [node] { delete node; }, Qt::QueuedConnection);
}

std::string TLibExplorerForm::GetNodePath(const QTreeWidgetItem* node) const {
  std::string text;
  // Goes from the node up to the top and puts each caption in front: Button below Std gives
  // "\cpn\Std\Button\". A blank caption on the way discards what was gathered and yields the root
  // path, as does a null node.
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
    const std::string caption = Trim(FromQString(n->text(0)));
    if (caption.empty()) {
      text.clear();
      break;
    }
    text = caption + "\\" + text;
  }
  return "\\cpn\\" + text;
}

std::string TLibExplorerForm::GetNodeLibPath(const QTreeWidgetItem* node) const {
  if (!node || DataWord(node) == ldwPlaceholder) return {};
  const std::string path = GetNodePath(node);
  // A definition gets its extension back, as in "\cpn\Std\Button.qxel", while a folder keeps its
  // closing backslash. TreeMouseRelease and ShowShellMenu test for that backslash to tell folder
  // from file.
  if (DataWord(node) == ldwElement) return PathStripBackslash(path) + ".qxel";
  return path;
}

std::string TLibExplorerForm::GetNodeFile(const QTreeWidgetItem* node) const {
  const std::string path = UrlToPath(GetNodeLibPath(node));
  if (path.empty()) return {};
  // A path with a drive is complete already. A library path is resolved, and the result is empty
  // if that fails.
  return PathHasDrive(path) ? path : ResolveQuietly(path);
}

int TLibExplorerForm::GetLibraryNodeKind(const QTreeWidgetItem* node) const {
  switch (DataWord(node)) {
    case ldwFolder:
    case ldwComponentFolder: return lnkLibraryFolder;
    case ldwElement: return lnkElement;
    case ldwPlaceholder:
    case -1: return lnkNone;
    default: return lnkOther;
  }
}

int TLibExplorerForm::AddIconFile(const std::string& fileName) {
  return iconHandler_->GetImageIndex(fileName);
}

int TLibExplorerForm::FindIconFile(const std::string& fileName) const {
  return iconHandler_->IndexOfFile(fileName);
}

std::string TLibExplorerForm::DefinitionIconFile(const std::string& definitionFile, std::string* rootTag) {
  // The icon's name can stand in two places, in an attribute of the root element or in an element
  // directly below it; parsing stops at the first find. rootTag, when given, receives the name of
  // the root element even if the definition names no icon.
  std::string value;
  bool found = false;
  int depth = 0;
  bool inIcon = false;
  std::u16string text;
  TAXCustomUniSaxParser& p = *iconParser_;
  p.OnStartElement = [&](std::u16string_view name, int, int, bool&) {
    // The root has depth 1, so this admits its direct children alone; an iconfile element deeper
    // down is ignored.
    ++depth;
    if (depth == 1 && rootTag) *rootTag = WideToUtf8(name);
    inIcon = depth == 2 && (name == u"iconfile" || name == u"qx:iconfile");
    if (inIcon) text.clear();
  };
  p.OnAttribute = [&](std::u16string_view name, std::u16string_view v, char16_t, int, int, bool& go) {
    if (depth == 1 && (name == u"iconfile" || name == u"qx:iconfile")) {
      value = WideToUtf8(v);
      found = true;
      go = false;
    }
  };
  p.OnCharData = [&](std::u16string_view chars, int, int, bool&) {
    // The parser may deliver the text in several pieces, hence the appending.
    if (inIcon) text += chars;
  };
  p.OnEndElement = [&](std::u16string_view, int, int, bool& go) {
    if (inIcon) {
      value = WideToUtf8(text);
      found = true;
      go = false;
    }
    inIcon = false;
    --depth;
  };
  try {
    p.ParseFile(definitionFile);
  } catch (const std::exception&) {
    // A definition that does not parse has no icon entry.
  }
  // The parser is kept for later calls, while the handlers refer to local variables of this one,
  // so they must not stay set.
  p.OnStartElement = nullptr;
  p.OnAttribute = nullptr;
  p.OnCharData = nullptr;
  p.OnEndElement = nullptr;

  const std::string folder = ExtractFilePath(definitionFile);
  const auto relative = [&folder](std::string v) {
    if (!v.empty() && v.front() == '\\') v.erase(0, 1);
    return NormalizePath(folder + BackslashesForSlashes(v));
  };
  std::string icon;
  value = Trim(value);
  if (found && !value.empty()) {
    // A value in project notation is resolved first; if that yields nothing or returns the value
    // unchanged, it is taken relative to the definition's folder. A value that names a drive is
    // not used.
    if (value.front() == ':' || value.front() == '\\') {
      icon = ResolveQuietly(value);
      if (icon.empty() || icon == value) icon = relative(value);
    } else if (!PathHasDrive(value)) {
      icon = relative(value);
    }
  }
  // An icon that is not named or does not exist falls back to the file beside the definition,
  // Button.qxel.icon for Button.qxel. An empty result means there is no picture.
  if (!icon.empty() && IsFile(icon)) return icon;
  const std::string own = definitionFile + ".icon";
  return IsFile(own) ? own : std::string();
}

void TLibExplorerForm::nodeIcon(QTreeWidgetItem* node) {
  try {
    std::string file;
    const int word = DataWord(node);
    if (word == ldwFolder || word == ldwComponentFolder) {
      const std::string folder = PathAppendBackslash(GetNodeFile(node));
      if (IsFile(folder + "@icon.bmp")) file = folder + "@icon.bmp";
    } else if (word == ldwElement) {
      const std::string def = GetNodeFile(node);
      std::string tag;
      if (IsFile(def)) file = DefinitionIconFile(def, &tag);
      // An icon that does not load leaves the definition's own file to try.
      if (!file.empty() && AddIconFile(file) < 0 && IsFile(def + ".icon")) file = def + ".icon";
      // A definition without a picture of its own shows its element kind's,
      // the one the palette and the project explorer show.
      if (file.empty()) {
        // The kind is looked up by the name without its prefix, so "qx:panel" is searched as
        // "panel".
        if (tag.rfind("qx:", 0) == 0) tag.erase(0, 3);
        if (const int kind = ElementKindFromName(tag); kind > 0)
          if (const int index = KindImageIndex(kind); index >= 0) SetNodeImage(node, images_.get(), index);
        return;
      }
    }
    if (file.empty()) return;
    const int index = AddIconFile(file);
    if (index >= 0) SetNodeImage(node, images_.get(), index);
  } catch (const std::exception&) {
    // The node keeps its fixed image.
  }
}

int TLibExplorerForm::KindImageIndex(int kind) {
  // Each kind gets one picture in the image list; without this lookup, further nodes of a kind
  // would add copies. A kind without an icon gives -1 and is not remembered.
  for (const auto& [k, index] : kindImages_)
    if (k == kind) return index;
  const QIcon icon = ElementKindIcon(kind);
  if (icon.isNull()) return -1;
  const int index = images_->Add(IconPicture(icon, 18));
  kindImages_.emplace_back(kind, index);
  return index;
}

void TLibExplorerForm::LoadIcons(QTreeWidgetItem* node) {
  // Covers a node and its direct children but goes no deeper, as a lower level gets its icons when
  // it is read itself. Null stands for the top level.
  if (!node) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) nodeIcon(tree_->topLevelItem(i));
    return;
  }
  const std::string file = GetNodeFile(node);
  // An element must still be a file and another node a folder. If it has gone from the disk, the
  // images stay as they are.
  if (DataWord(node) == ldwElement ? !IsFile(file) : !IsDir(file)) return;
  nodeIcon(node);
  for (int i = 0; i < node->childCount(); ++i)
    if (DataWord(node->child(i)) != ldwPlaceholder) nodeIcon(node->child(i));
}

void TLibExplorerForm::takeSnapshot(QTreeWidgetItem* node, Tdx_SchemeNode* into) const {
  const int count = node ? node->childCount() : tree_->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = node ? node->child(i) : tree_->topLevelItem(i);
    // A closed node is left out with everything below it, so a branch that was open inside a
    // closed one comes back closed.
    if (!child->isExpanded()) continue;
    // The new node belongs to into from the start and is deleted with it.
    auto* scheme = new Tdx_SchemeNode(into, FromQString(child->text(0)));
    takeSnapshot(child, scheme);
  }
}

void TLibExplorerForm::restoreNode(QTreeWidgetItem* node, const Tdx_SchemeNode* scheme) {
  // Having no child, not even a placeholder, means there is nothing to open.
  if (!node || node->childCount() == 0) return;
  PopulateLevel(node);
  {
    // The expansion reads nothing more: the level is there.
    QSignalBlocker block(tree_);
    node->setExpanded(true);
  }
  LoadIcons(node);
  // The old nodes are deleted by now, so the branches are matched by caption. A caption that no
  // longer exists is skipped, and its branch with it.
  for (int i = 0; i < scheme->Count(); ++i) {
    const Tdx_SchemeNode* s = scheme->Items(i);
    for (int k = 0; k < node->childCount(); ++k)
      if (SameText(FromQString(node->child(k)->text(0)), s->Caption())) {
        restoreNode(node->child(k), s);
        break;
      }
  }
}

void TLibExplorerForm::RebuildTree() {
  // A rebuild asked for while one is running is dropped, since it would delete nodes the running
  // one still works with.
  if (rebuilding_) return;
  rebuilding_ = true;
  try {
    const std::string root = PathAppendBackslash(ResolveQuietly("\\cpn"));
    if (IsDir(root)) {
      Tdx_SchemeNode snapshot(nullptr, "root");
      // Has to come before BuildLibraryTree, which deletes the nodes the snapshot is taken from.
      takeSnapshot(nullptr, &snapshot);
      BuildLibraryTree();
      // Needed again, because BuildLibraryTree turns the updates on when it finishes.
      tree_->setUpdatesEnabled(false);
      PopulateLevel(nullptr);
      LoadIcons(nullptr);
      for (int i = 0; i < snapshot.Count(); ++i) {
        const Tdx_SchemeNode* s = snapshot.Items(i);
        for (int k = 0; k < tree_->topLevelItemCount(); ++k)
          if (SameText(FromQString(tree_->topLevelItem(k)->text(0)), s->Caption())) {
            restoreNode(tree_->topLevelItem(k), s);
            break;
          }
      }
      tree_->setUpdatesEnabled(true);
    } else {
      tree_->clear();
    }
  } catch (const std::exception& e) {
    tree_->setUpdatesEnabled(true);
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  rebuilding_ = false;
}

void TLibExplorerForm::ReloadLibrary() {
  // A failed load is logged and the tree rebuilt regardless, so that changes on the disk still
  // show.
  try {
    LibMaintainer().Load(viewFile_);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  RebuildTree();
}

void TLibExplorerForm::SetView(const std::string& viewFile) {
  // Stored first, because ReloadLibrary loads by this member; the destructor later writes it to
  // the settings.
  viewFile_ = viewFile;
  try {
    LibMaintainer().Load(viewFile_);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  ReloadLibrary();
  for (int i = 0; i < 4; ++i) {
    // The marks of the other views have to be taken off by hand. A file that is not in kViews
    // leaves none checked and the button's text as it was.
    const bool mine = viewFile == kViews[i].File;
    viewActions_[i]->setChecked(mine);
    if (mine) viewButton_->setText(kViews[i].Caption);
  }
}

void TLibExplorerForm::RefreshNode() {
  try {
    LibMaintainer().Load(viewFile_);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  QTreeWidgetItem* node = tree_->currentItem();
  if (!node) return;
  // Noted now because the node is deleted further down. FirstCaption later tells whether the level
  // had been read: in an unread one the first child is the placeholder with the caption ".".
  Tdx_SchemeNodeData data;
  data.Expanded = node->isExpanded();
  data.Count = node->childCount();
  if (data.Count > 0) data.FirstCaption = FromQString(node->child(0)->text(0));
  const std::string caption = FromQString(node->text(0));
  QTreeWidgetItem* parent = node->parent();
  // The folder that holds the node's folder or definition.
  const std::string own = PathStripBackslash(ResolveQuietly(GetNodePath(node)));
  // GetNodePath adds no extension, so this works for folders and definitions alike: for Button in
  // C:\lib\Std the container is C:\lib\Std\.
  const std::string container = ExtractFilePath(own);
  // With the containing folder gone, the parent has nothing left to show; it is taken out and
  // deleted, and the node goes with it. A node at the top level stays.
  if (!IsDir(container)) {
    if (parent) {
      if (QTreeWidgetItem* up = parent->parent())
        up->removeChild(parent);
      else
        tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(parent));
      delete parent;
    }
    return;
  }
  tree_->setUpdatesEnabled(false);
  Tdx_SchemeNode snapshot(nullptr, caption);
  takeSnapshot(node, &snapshot);
  const int at = parent ? parent->indexOfChild(node) : tree_->indexOfTopLevelItem(node);
  if (parent)
    parent->takeChild(at);
  else
    tree_->takeTopLevelItem(at);
  // The pointer must not be used after this. The caption, data, parent and snapshot carry what is
  // needed to make the node anew.
  delete node;

  int cls = 0;
  bool stop = false;
  const std::string definition = container + caption + ".qxel";
  if (IsFile(definition)) {
    // A definition hidden by the view keeps the node away altogether, even if a folder of the same
    // name exists.
    if (LibHidden(definition))
      stop = true;
    else
      cls = 0x20;
  }
  if (!stop) {
    const std::string folder = container + caption;
    const int f = IsDir(folder) && !LibHidden(folder) ? GetFolderFlags(folder) : 0;
    if (f > 0) {
      // A definition outranks the folder: cls stays 0x20, and the folder merely adds 0x80 for what
      // lies below, giving 0xA0. Without a definition the folder's picture decides between 8 and
      // 4.
      if (cls == 0 && (f & lffIcon))
        cls = 8;
      else if (cls == 0)
        cls = 4;
      if (cls != 0 && (f & (lffSubFolders | lffDefinitions))) cls |= 0x80;
    }
  }
  if (!stop && cls != 0) {
    if (QTreeWidgetItem* fresh = addNode(parent, caption, cls)) {
      tree_->setCurrentItem(fresh);
      LoadIcons(fresh);
      // The new node is reopened if the old one was open and its level had really been read.
      // restoreNode then reads the level and opens the branches noted in the snapshot.
      if (data.Count > 0 && data.Expanded && data.FirstCaption != "." && fresh->childCount() > 0)
        restoreNode(fresh, &snapshot);
    }
  }
  (parent ? parent : tree_->invisibleRootItem())->sortChildren(0, Qt::AscendingOrder);
  tree_->setUpdatesEnabled(true);
}

// --- drags -------------------------------------------------------------------------------------------------

void TLibExplorerForm::LockDrag(bool lock) {
  if (lock) {
    // Locking also forgets a press in progress, so the next mouse move can't turn it into a drag.
    ++dragLockCount_;
    mouseDownOnCaption_ = false;
    dragStarted_ = false;
    mouseDownPoint_ = QPoint(-1, -1);
  } else if (dragLockCount_ > 0) {
    // Locks are counted, and an unlock without a matching lock is ignored, so the count can't fall
    // below zero.
    --dragLockCount_;
    // A drag that ended while its drop ran ends now.
    if (dragLockCount_ == 0 && endDragPending_) {
      endDragPending_ = false;
      endDrag();
    }
  }
}

void TLibExplorerForm::treeMousePress(QMouseEvent* event) {
  dragStarted_ = false;
  QTreeWidgetItem* node = tree_->itemAt(event->position().toPoint());
  // Keeps Shift, Ctrl and Alt alone, so that other flags, such as the keypad's, don't spoil the
  // comparisons below.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool left = event->button() == Qt::LeftButton && (mods == Qt::NoModifier || mods == Qt::ShiftModifier);
  // A drag can begin with the left button, plain or with Shift, and on the caption; a press
  // elsewhere clears the start point.
  if (left && node && GetTreeNodeTextRect(node).contains(event->position().toPoint())) {
    mouseDownPoint_ = event->position().toPoint();
    mouseDownOnCaption_ = true;
  } else {
    mouseDownPoint_ = QPoint(-1, -1);
    mouseDownOnCaption_ = false;
  }
}

void TLibExplorerForm::treeMouseMove(QMouseEvent* event) {
  if (IsDragLocked() || dragStarted_ || !mouseDownOnCaption_) return;
  const QPoint d = event->position().toPoint() - mouseDownPoint_;
  const int threshold = QApplication::startDragDistance();
  // The axes are measured separately: with a distance of 10, a move of 7 by 7 starts nothing,
  // while one of 10 by 0 does.
  if (std::abs(d.x()) < threshold && std::abs(d.y()) < threshold) return;
  // The drag starts from the point of the press, not the present one, so a quick move can't pick
  // up a neighbouring node.
  StartDragAt(mouseDownPoint_, event->modifiers() & Qt::ShiftModifier);
}

bool TLibExplorerForm::StartDragAt(const QPoint& point, bool shift) {
  dragStarted_ = true;
  mouseDownOnCaption_ = false;
  QTreeWidgetItem* node = tree_->itemAt(point);
  // A host callback takes precedence. CreateLibraryExplorer sets none, so for its windows
  // IsActivePageLoaded decides.
  const bool pageReady = host_.ActivePageLoaded ? host_.ActivePageLoaded() : IsActivePageLoaded();
  // A drag needs a definition node, a loaded page, no lock and no insertion under way. If one of
  // these is lacking, the flags go back and a new press is needed.
  if (DataWord(node) != ldwElement || !pageReady || IsDragLocked() || (host_.InsertionBusy && host_.InsertionBusy())) {
    dragStarted_ = false;
    mouseDownOnCaption_ = false;
    return false;
  }
  // During the drag the tree neither scrolls by itself nor lets nodes be opened; endDrag turns
  // both on again.
  tree_->setAutoScroll(false);
  tree_->setItemsExpandable(false);
  tree_->setCurrentItem(node);
  shiftDrag_ = shift;
  dragObject_ = std::make_unique<TQXDragObject>(tree_);
  const int kind = GetLibraryNodeKind(node);
  currentDragKind_ = kind == lnkElement ? kind : lnkOther;
  try {
    dragObject_->MapRow = -1;
    dragObject_->EditElementDrag = shiftDrag_;
    if (kind == lnkElement) {
      dragObject_->SourceNode = node;
      // This is the library path, not the resolved file; LibraryDragSource passes it on as the
      // drag's file name.
      dragObject_->ItemText = GetNodeLibPath(node);
    }
  } catch (const std::exception&) {
    dragObject_->MapRow = -1;
    dragObject_->ItemText.clear();
  }
  shiftDrag_ = false;
  // Stays set while the drag runs its own event loop, so an endDrag that arrives in the meantime
  // does nothing.
  dragging_ = true;
  auto* drag = new QDrag(tree_);
  auto* mime = new QMimeData;
  mime->setData(kLibraryMime, QByteArray::fromStdString(dragObject_->ItemText));
  drag->setMimeData(mime);
  // When ExecDrag is set it takes the place of Qt's blocking drag loop and receives the same
  // prepared drag.
  if (ExecDrag)
    ExecDrag(drag);
  else
    drag->exec(Qt::CopyAction, Qt::CopyAction);
  drag->deleteLater();
  dragging_ = false;
  // The page window's drop runs as a posted call, before this one; the drag
  // object stays until the drop is done.
  QMetaObject::invokeMethod(
      this, [this] { endDrag(); }, Qt::QueuedConnection);
  return true;
}

void TLibExplorerForm::endDrag() {
  if (dragging_) return;
  // The page window's drop runs after the drag, as a call of its own, and
  // reads the drag object; the drag ends once the drop has (LockDrag).
  if (IsDragLocked()) {
    endDragPending_ = true;
    return;
  }
  currentDragKind_ = lnkNone;
  dragObject_.reset();
  tree_->setItemsExpandable(true);
  tree_->setAutoScroll(true);
}

// --- docking -----------------------------------------------------------------------------------------------

QWidget* TLibExplorerForm::DockPanel(int site) const {
  // The window docks at the bottom or the right. Another site, or a host without panels, gives
  // null, and DockOrFloat then leaves the window where it is.
  if ((site != dsBottom && site != dsRight) || !host_.DockPanel) return nullptr;
  return host_.DockPanel(site);
}

int TLibExplorerForm::GetDockedSite() const {
  // If the window sits in one of the two docking sites, that site counts; otherwise the remembered
  // one does.
  const int site = ParentSite();
  return site == dsBottom || site == dsRight ? site : dockedSite_;
}

bool TLibExplorerForm::DockOrFloat(bool dock) {
  // Without a main window nothing is moved, and the answer is the present state.
  if (host_.MainWindowShowing && !host_.MainWindowShowing()) return IsDocked();
  if (dock) {
    const int site = GetDockedSite() == dsRight ? dsRight : dsBottom;
    if (QWidget* panel = DockPanel(site)) {
      const int explorer = host_.ExplorerPanelHeight ? host_.ExplorerPanelHeight() : -1;
      if (site == dsBottom) FitUnderExplorer(std::max(0, explorer), host_.FirstStart && host_.FirstStart());
      // Measured before PlaceIn, because the new parent's layout can change the size;
      // GiveHeightUnderExplorer needs the height from before.
      const int h = height();
      if (parentWidget() != panel) PlaceIn(panel);
      if (site == dsBottom) GiveHeightUnderExplorer(panel, h, explorer);
      dockedSite_ = site;
      SetDockedTo(site);
    }
  } else {
    Float();
  }
  // Lets the pending events of the move run before the docked state is read and remembered.
  QCoreApplication::processEvents();
  isDockedFlag_ = IsDocked();
  return isDockedFlag_;
}

void TLibExplorerForm::DockLeft() {
  dockedSite_ = 1;
  DockOrFloat(true);
  dockLeft_->setChecked(false);
}

void TLibExplorerForm::DockRight() {
  dockedSite_ = 2;
  DockOrFloat(true);
  dockRight_->setChecked(false);
}

void TLibExplorerForm::TitleDoubleClick() {
  if (isDockedFlag_ && IsDocked()) {
    DockOrFloat(false);
    dockLeft_->setChecked(false);
    dockRight_->setChecked(false);
    return;
  }
  // The window takes its docked size for the docking. The floating size is kept aside and put back
  // afterwards, so that the next undocking finds it.
  const QSize floating = FloatingSize();
  resize(DockedSize());
  dockedSite_ = DockedTo() == dsRight ? dsRight : dsBottom;
  DockOrFloat(true);
  SetFloatingSize(floating);
}

void TLibExplorerForm::formShow() {
  LibraryExplorerShown = true;
  if (host_.UpdateActions) host_.UpdateActions();
  RefillShellCommands();
  PullOntoNewScreen();
  dockLeft_->setChecked(false);
  dockRight_->setChecked(false);
}

void TLibExplorerForm::showEvent(QShowEvent* event) {
  TToolWindow::showEvent(event);
  // Moving the window to another parent shows it again too, and that must not count as opening it.
  if (!Reparenting()) formShow();
}

void TLibExplorerForm::closeEvent(QCloseEvent* event) {
  LibraryExplorerShown = false;
  TToolWindow::closeEvent(event);
  if (host_.UpdateActions) host_.UpdateActions();
}

void TLibExplorerForm::moveEvent(QMoveEvent* event) {
  TToolWindow::moveEvent(event);
  if (host_.RefreshActivePageSelection) host_.RefreshActivePageSelection();
}

bool TLibExplorerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == caption_ && event->type() == QEvent::MouseButtonDblClick) {
    TitleDoubleClick();
    return true;
  }
  return TToolWindow::eventFilter(watched, event);
}

// --- menus -------------------------------------------------------------------------------------------------

void TLibExplorerForm::setShellCaptions(const std::string& file, const std::string& folder) {
  // An empty name leaves the caption of its entry as it was; TreeMouseRelease hides the entries
  // that don't apply.
  if (!file.empty())
    FindAction("actWinShellFile")->setText(ToQString(Format("File \"%s\" Menu ... SHIFT+Right Click", file)));
  if (!folder.empty())
    FindAction("actWinShellFolder")->setText(ToQString(Format("Folder \"%s\" Menu ... CTRL+Right Click", folder)));
  if (!file.empty() && !folder.empty())
    FindAction("actWinShellFileAndFolder")
        ->setText(ToQString(Format("File \"%s\" and Folder \"%s\" Menu ... CTRL+SHIFT+Right Click", file, folder)));
}

void TLibExplorerForm::TreeMouseRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point) {
  if (dragging_) dragging_ = false;
  mouseDownOnCaption_ = false;
  dragStarted_ = false;
  mouseDownPoint_ = QPoint(-1, -1);

  menuPoint_ = tree_->viewport()->mapToGlobal(point);
  // Takes the values 0 for nothing, 1 for a file, 2 for a folder and 3 for a file with a folder of
  // the same name. If both Button.qxel and the folder Button exist, the menus can offer the file,
  // the folder and the two together.
  shellTarget_ = 0;
  QTreeWidgetItem* node = tree_->itemAt(point);
  const std::string path = GetNodeFile(node);
  if (!path.empty() && EndsWithBackslash(path) && IsDir(path)) {
    shellTarget_ = 2;
    setShellCaptions({}, ExtractFileName(PathStripBackslash(path)));
  } else if (!path.empty()) {
    const std::string folder = StripFileExt(path);
    if (IsDir(folder)) {
      shellTarget_ = 3;
      setShellCaptions(ExtractFileName(path), ExtractFileName(folder));
    } else {
      shellTarget_ = 1;
      setShellCaptions(ExtractFileName(path), {});
    }
  }
  FindAction("actWinShellFile")->setVisible(shellTarget_ == 1 || shellTarget_ == 3);
  FindAction("actWinShellFolder")->setVisible(shellTarget_ == 2 || shellTarget_ == 3);
  FindAction("actWinShellFileAndFolder")->setVisible(shellTarget_ == 3);

  menuOnSpace_ = false;
  // The target and the captions are worked out for the other buttons as well; a menu opens for the
  // right button alone.
  if (button != Qt::RightButton) return;
  const bool shift = modifiers & Qt::ShiftModifier, ctrl = modifiers & Qt::ControlModifier;
  if (node) {
    tree_->setCurrentItem(node);
    // The mode consists of two bits, 1 for Shift (the file) and 4 for Ctrl (the folder), so both
    // keys together give 5.
    if (shift || ctrl)
      ShowShellMenu((shift ? 1 : 0) | (ctrl ? 4 : 0));
    else
      ShowNodeMenu(node, QPoint());
    return;
  }
  menuOnSpace_ = true;
  shellTarget_ = 2;
  if (ctrl) {
    ShowShellMenu(4);
    return;
  }
  // The folder entry was hidden above, as there was no node under the pointer. Empty space stands
  // for the library root, so the entry is shown again.
  FindAction("actWinShellFolder")->setVisible(true);
  setShellCaptions({}, "cpn");
  spaceMenu_->popup(menuPoint_);
}

void TLibExplorerForm::ShowNodeMenu(QTreeWidgetItem* node, const QPoint& screenPoint) {
  if (!node) return;
  QPoint at = screenPoint;
  // A null point asks for a place beside the caption, one pixel to its right. QPoint(0, 0) is null
  // for Qt as well and is treated the same way.
  if (at.isNull()) {
    const QRect r = GetTreeNodeTextRect(node);
    at = tree_->viewport()->mapToGlobal(QPoint(r.right() + 1, r.top()));
  }
  const int kind = GetLibraryNodeKind(node);
  QAction* ro = FindAction("actShellResetReadonly");
  if (kind == lnkElement) {
    const std::string help = GetNodeHelp(node);
    // The help text is a file with an optional bookmark. Without a separator the whole text is the
    // file, which the third argument supplies.
    const std::string helpFile = TextBeforeFirst(help, kHelpBookmarkSeparator, help);
    FindAction("actElmHelp")->setEnabled(!helpFile.empty() && IsFile(helpFile));
    const std::string file = GetNodeFile(node);
    const bool exists = IsFile(file);
    const bool readOnly = exists && IsReadOnlyFile(file, true);
    // A read-only file can have its mark taken off. One that isn't read-only yet can't be written
    // either is beyond what the switch can change, so the action is disabled.
    ro->setEnabled(exists && (readOnly || IsFileWritable(file)));
    ro->setChecked(readOnly);
    elementMenu_->popup(at);
  } else if (kind == lnkLibraryFolder) {
    ro->setEnabled(false);
    ro->setChecked(false);
    folderMenu_->popup(at);
  }
}

void TLibExplorerForm::ShowShellMenu(int mode) {
  // The file mode needs a file and the folder mode a folder, as TreeMouseRelease left them in
  // shellTarget_. Modes other than 1, 4 and 5 are refused.
  if (mode == 1 && shellTarget_ != 1 && shellTarget_ != 3) return;
  if (mode == 4 && shellTarget_ != 2 && shellTarget_ != 3) return;
  if (mode != 1 && mode != 4 && mode != 5) return;
  std::string object = menuOnSpace_ ? PathAppendBackslash(ResolveQuietly("\\cpn")) : GetNodeFile(tree_->currentItem());
  if (object.empty()) return;
  shellMenuObjects_.clear();
  // Here a definition has a folder of the same name, and the mode picks the file, the folder or
  // both. Otherwise there is a single object whatever the mode.
  if (!EndsWithBackslash(object) && IsDir(StripFileExt(object))) {
    const std::string folder = PathAppendBackslash(StripFileExt(object));
    if (mode == 5)
      shellMenuObjects_ = {object, folder};
    else if (mode == 4)
      shellMenuObjects_ = {folder};
    else
      shellMenuObjects_ = {object};
  } else {
    shellMenuObjects_ = {object};
  }
  // The desktop's own menu for the objects: what its opener can do with each.
  winShellMenu_->clear();
  for (const std::string& o : shellMenuObjects_) {
    const std::string shown = ToDisplayPath(o);
    QAction* open = winShellMenu_->addAction(ToQString(Format("Open \"%s\"", ExtractFileName(PathStripBackslash(o)))));
    open->setToolTip(ToQString(shown));
    // The path is captured by value, since shellMenuObjects_ is refilled for the next menu.
    QObject::connect(open, &QAction::triggered, this, [o] { ShellOpen(o); });
  }
  winShellMenu_->popup(menuPoint_);
}

void TLibExplorerForm::RefillShellCommands() {
  shellCommandIndexes_.clear();
  // The commands are gathered before the menus are touched. If the list can't be read, the entries
  // found up to then are used, and with none the menus are disabled.
  std::vector<std::pair<std::string, int>> entries;
  try {
    TCommandList& list = ShellCommandList();
    for (int i = 0; i < list.Count(); ++i)
      if (TCommandItem* c = list.GetCommand(i); c && c->OnExplorer) entries.emplace_back(c->Caption(), i);
  } catch (const std::exception& e) {
    LogToHandler(GetEventHandler(), e.what(), 1);
  }
  for (QMenu* m : commandsMenus_) {
    m->clear();
    for (const auto& [caption, index] : entries) {
      QAction* a = m->addAction(ToQString(caption));
      // This is the position in ShellCommandList, not in the menu, because commands not meant for
      // the explorer are left out. If the second of three is left out, the menu's second entry
      // runs index 2.
      const int i = index;
      QObject::connect(a, &QAction::triggered, this, [this, i] { RunShellCommand(i); });
    }
    m->setEnabled(!entries.empty());
    m->menuAction()->setEnabled(!entries.empty());
  }
  for (const auto& e : entries) shellCommandIndexes_.push_back(e.second);
}

void TLibExplorerForm::RunShellCommand(int index) {
  const std::string subject = UrlToPath(GetNodeFile(tree_->currentItem()));
  // A command runs on an existing file or folder; without one selected it does nothing.
  if (subject.empty() || !(IsFile(subject) || IsDir(subject))) return;
  TCommandItem* command = ShellCommandList().GetCommand(index);
  if (!command) return;
  // The same launch as the project explorer's shell commands: an argument list, never a shell line.
  const std::optional<TCommandLaunch> launch = PrepareCommand(*command, &subject);
  // If PrepareCommand returns no launch, nothing is started and nothing is logged here; a launch
  // that fails is logged.
  if (launch && !StartCommand(*launch))
    LogToHandler(GetEventHandler(), Format("The program \"%s\" could not be started.", launch->Program), 3);
}

void TLibExplorerForm::SwitchReadOnly() {
  QAction* ro = FindAction("actShellResetReadonly");
  const std::string file = GetNodeFile(tree_->currentItem());
  if (!IsFile(file)) return;
  try {
    bool readOnly = IsReadOnlyFile(file, true);
    // The file is neither read-only nor writable, so the attribute is not the obstacle. Nothing is
    // changed, and the mark the click flipped is put back.
    if (!readOnly && !IsFileWritable(file)) {
      ro->setChecked(readOnly);
      return;
    }
    bool now = readOnly;
    // If the change fails, the file is asked again, so the mark shows the state on the disk and
    // not the one that was wanted.
    if (!SetFileReadOnly(file, !readOnly, now)) now = IsReadOnlyFile(file, true);
    ro->setChecked(now);
  } catch (const std::exception&) {
    // The attribute stays.
  }
}

void TLibExplorerForm::openFolder(const std::string& folder) {
  if (IsDir(folder)) ShellOpen(PathAppendBackslash(folder), PathAppendBackslash(folder));
}

void TLibExplorerForm::OpenWithAssociatedProgram() {
  const std::string file = GetNodeFile(tree_->currentItem());
  // The qx:: selects the free function; the bare name would find this method.
  if (IsFile(file))
    qx::OpenWithAssociatedProgram(file);
  else
    openFolder(file);
}

void TLibExplorerForm::OpenNodeFolder() {
  QTreeWidgetItem* node = tree_->currentItem();
  const std::string file = GetNodeFile(node);
  if (file.empty()) return;
  openFolder(DataWord(node) == ldwElement ? ExtractFilePath(file) : file);
}

void TLibExplorerForm::OpenLibraryRoot() {
  openFolder(ResolveQuietly("\\cpn"));
}

// --- help --------------------------------------------------------------------------------------------------

std::string TLibExplorerForm::GetElementHelp(const std::string& definitionFile) {
  // A call made while another is parsing gets an empty answer, because the handlers write to the
  // shared members helpFile_ and helpBookmark_.
  if (helpBusy_ || !IsFile(definitionFile)) return {};
  helpBusy_ = true;
  helpFile_.clear();
  helpBookmark_.clear();
  std::string result;
  try {
    TQXAXParser parser;
    parser.OnStartElement = [this](std::string_view name, TESAXAttributes& attributes, bool&, std::string&,
                                   std::string&) {
      if (name != "helpfile") return;
      for (int i = 0; i < attributes.Count(); ++i)
        if (SameText(attributes.GetName(i), "helpbm")) helpBookmark_ = attributes.GetValue(i);
    };
    parser.OnEndElementData = [this](const std::string& name, const std::string& chars, bool, const std::string& cdata,
                                     const std::string&) {
      // Plain text and CDATA are joined, so either may hold the name. With several helpfile
      // elements the last one counts.
      if (name == "helpfile") helpFile_ = Trim(chars + cdata);
    };
    parser.ParseFile(definitionFile);
    std::string file = helpFile_;
    // A star stands for the path organizer's help file. An entry that is empty or names a drive is
    // used unchanged, one in project notation is resolved directly, and the rest are taken
    // relative to the definition's own path.
    if (file == "*") {
      file = PathOrganizer().GetHelpFile();
    } else if (file.empty() || PathHasDrive(file)) {
      // Used as it stands.
    } else if (file.front() == '\\' || StartsWithText(file, ":\\")) {
      file = ResolveQuietly(file);
    } else {
      const std::string referrer = ToNotationPath(definitionFile, false);
      file = ResolveQuietly(ResolveAgainstReferrer(referrer, BackslashesForSlashes(file)));
    }
    result = file;
    // With a bookmark the result is file, separator, bookmark; callers split it again with
    // TextBeforeFirst and TextAfterFirst.
    if (!result.empty() && !helpBookmark_.empty()) result += std::string(kHelpBookmarkSeparator) + helpBookmark_;
  } catch (const std::exception&) {
    result.clear();
  }
  helpBusy_ = false;
  return result;
}

std::string TLibExplorerForm::GetNodeHelp(QTreeWidgetItem* node) {
  if (!node) return {};
  // The hidden column is the cache: empty means not looked up yet, "-" means nothing was found,
  // and other text is the result. A cached file that has since gone is looked up afresh, while a
  // "-" stays until the node is made anew.
  const std::string cached = FromQString(node->text(1));
  if (cached == "-") return {};
  if (!cached.empty() && IsFile(TextBeforeFirst(cached, kHelpBookmarkSeparator, cached))) return cached;
  if (DataWord(node) == ldwElement) {
    const std::string def = GetNodeFile(node);
    if (IsFile(def)) {
      const std::string help = GetElementHelp(def);
      if (!help.empty() && IsFile(TextBeforeFirst(help, kHelpBookmarkSeparator, help))) {
        node->setText(1, ToQString(help));
        return help;
      }
    }
  }
  node->setText(1, "-");
  return {};
}

bool TLibExplorerForm::ShowElementHelp(bool raiseErrors, bool& failed) {
  failed = false;
  QTreeWidgetItem* node = tree_->currentItem();
  const auto openApplicationHelp = [] {
    std::string helpFile;
    SetApplicationHelpFile(helpFile);
    OpenHelpFile(helpFile, kLibraryExplorerHelpTopic, 1);
    return true;
  };
  try {
    // Without an element node, which includes having no current node, the application's own help
    // opens at the explorer's topic.
    if (DataWord(node) != ldwElement) return openApplicationHelp();
    const std::string help = GetNodeHelp(node);
    const std::string file = TextBeforeFirst(help, kHelpBookmarkSeparator, help);
    if (IsFile(GetNodeFile(node)) && !file.empty() && IsFile(file)) {
      if (!IsHelpDocument(file)) {
        // A definition names its help; only help documents are opened for it.
        LogToHandler(GetEventHandler(),
                     Format("The help file \"%s\" of the element is not a help document and was not opened.",
                            ToDisplayPath(file)),
                     2);
        failed = true;
        return false;
      }
      OpenHelpFile(file, TextAfterFirst(help, kHelpBookmarkSeparator, ""), 1);
      return true;
    }
    failed = true;
    // With raiseErrors the caller gets an exception whose text is meant for the user; without it,
    // failed and the false result are the report.
    if (raiseErrors) throw EQXDesignerErrorMessage("Help is not available for selected element/component.");
    return false;
  } catch (const EQXDesignerErrorMessage&) {
    failed = true;
    throw;
  } catch (const std::exception&) {
    failed = true;
    if (raiseErrors) throw;
    return false;
  }
}

// --- registration ------------------------------------------------------------------------------------------

namespace {

TLibExplorerForm* CreateLibraryExplorer(QWidget* owner) {
  // The host callbacks can run after the main window has been destroyed. The QPointer is null from
  // then on, and the callbacks test it. An owner that is not a TMainForm gives null from the
  // start.
  QPointer<TMainForm> main = dynamic_cast<TMainForm*>(owner);
  TLibExplorerHost host;
  // The main window restores its tool windows before it first shows, so
  // docking waits only for a main window that is gone.
  host.MainWindowShowing = [main] { return !main.isNull(); };
  host.DockPanel = [main](int site) -> QWidget* {
    if (!main) return nullptr;
    return site == 2 ? main->PEditPanel_Right() : main->PEditPanel_Bottom();
  };
  host.ExplorerPanelHeight = [main] { return main && main->ExplorerPanel() ? main->ExplorerPanel()->height() : 0; };
  host.FirstStart = [main] { return main && main->FirstRun(); };
  host.UpdateActions = [main] {
    if (main) main->UpdateActionStates();
  };
  host.RefreshActivePageSelection = [main] {
    if (main && main->Hooks().RefreshActivePageSelection) main->Hooks().RefreshActivePageSelection();
  };
  host.InsertionBusy = [] { return InsertionContext().DropInserting || InsertionContext().InsertArmed; };
  auto* form = new TLibExplorerForm(owner, std::move(host));
  // A hook that is already set is left in place. The one set here goes through LibExplorerForm and
  // may therefore outlive this window.
  if (main && !main->Hooks().ReloadLibrary)
    main->Hooks().ReloadLibrary = [] {
      if (LibExplorerForm) LibExplorerForm->ReloadLibrary();
    };
  return form;
}

void RestoreLibraryExplorer(TLibExplorerForm* form, bool firstStart) {
  // The first start ignores the stored settings and shows the window docked. In both visible cases
  // the window is docked or floated first, then shown, and its sizes are restored last.
  if (firstStart) {
    form->DockOrFloat(true);
    form->show();
    form->RestoreUndockedSize();
  } else if (form->VisibleSetting()) {
    form->DockOrFloat(form->DockedSetting());
    form->show();
    form->RestoreUndockedSize();
  } else {
    form->hide();
  }
}

}  // namespace

void InstallLibraryExplorerWindow() {
  // The callbacks other than Create receive a plain QWidget and check its type: for a foreign
  // window they do nothing, or answer false or site 2.
  TToolWindowMaker maker;
  maker.Create = [](QWidget* owner) -> QWidget* { return CreateLibraryExplorer(owner); };
  maker.SetDocked = [](QWidget* w, bool docked) {
    if (auto* form = dynamic_cast<TLibExplorerForm*>(w)) form->DockOrFloat(docked);
  };
  maker.IsDocked = [](QWidget* w) {
    auto* form = dynamic_cast<TLibExplorerForm*>(w);
    return form && form->IsDocked();
  };
  maker.Restore = [](QWidget* w, bool firstStart) {
    if (auto* form = dynamic_cast<TLibExplorerForm*>(w)) RestoreLibraryExplorer(form, firstStart);
  };
  maker.DockSite = [](QWidget* w) {
    auto* form = dynamic_cast<TLibExplorerForm*>(w);
    return form ? form->GetDockedSite() : 2;
  };
  RegisterToolWindowMaker(kSection, std::move(maker));

  TInsertionHost& ih = InsertionHost();
  ih.LibraryDragSource = [](QObject* source, TLibraryDrag& drag) {
    TLibExplorerForm* form = LibExplorerForm;
    // False tells the caller that the source is not this tree; drag is left untouched then.
    if (!form || !source || source != form->LibraryTreeList()) return false;
    drag.HasDragObject = form->DragObject() != nullptr;
    drag.HasFocusedNode = form->LibraryTreeList()->currentItem() != nullptr;
    drag.Kind = form->CurrentDragKind();
    drag.FileName = form->DragObject() ? form->DragObject()->ItemText : std::string();
    // Shift at the drag's start takes the definition itself, for editing and saving it back.
    drag.AsReference = form->DragObject() && form->DragObject()->EditElementDrag;
    return true;
  };
  ih.SetLibraryDropping = [](bool dropping) {
    // The drop holds the lock while it runs, so endDrag waits and the drag object stays readable
    // until the drop is done.
    if (LibExplorerForm) LibExplorerForm->LockDrag(dropping);
  };
  ih.LibraryExplorerWindow = []() -> QWidget* { return LibExplorerForm; };
}

}  // namespace qx
