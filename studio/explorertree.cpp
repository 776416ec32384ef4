/*
 * Runs the project explorer tree: row painting, keyboard and mouse handling, popup menus and
 * renaming in place, along with the drag object, the history clean-up and the helpers that read
 * the selection. The tree acts on the main window through hooks, which InstallExplorerTree fills
 * mostly with main window commands; most actions whose hook is empty are skipped. A rename starts
 * in StartRename, which opens the editor; the delegate's setModelData then hands the typed text to
 * ValidateEdit, which changes both the model and the row. A refused text goes to EditRefused,
 * which reports the error and opens the editor again.
 */
#include "studio/explorertree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "controller/elementcommands.h"
#include "controller/explorer.h"
#include "controller/explorernodes.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "controller/targetelement.h"
#include "designer/pageform.h"
#include "elements/elementmap.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "model/page.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/project.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/explorermenus.h"
#include "studio/mainform.h"
#include "uikit/filefinder.h"

namespace qx {

namespace {

constexpr int kRowHeight = 20;

bool IsOpenableKind(int kind) {
  return kind == nkSiteTemplate || kind == nkDataSourcePage || kind == nkPage || kind == nkVariantPage;
}

// Ctrl counts for these keys only when it is the only modifier.
bool OnlyCtrl(const QKeyEvent* e) {
  // The keypad flag is masked out so that Ctrl with a numeric keypad key still qualifies, while
  // Ctrl+Shift does not.
  return (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

// Status 1 gives black on yellow, 2 black on green and 3 white on red. For other values the result
// is false and both colours are left untouched.
bool PageStatusColors(int status, QColor& background, QColor& text) {
  switch (status) {
    case 1:
      background = QColor(255, 255, 0);
      text = Qt::black;
      return true;
    case 2:
      background = QColor(0, 255, 0);
      text = Qt::black;
      return true;
    case 3:
      background = QColor(255, 0, 0);
      text = Qt::white;
      return true;
    default: return false;
  }
}

// --- delegate -------------------------------------------------------------------------------------

TExplorerItemDelegate::TExplorerItemDelegate(TExplorerTreeList* tree) : QStyledItemDelegate(tree), tree_(tree) {}

// Draws the cell without calling the base class: background first, then the icon, then the caption
// through DrawTreeNodeText. The caption may therefore have its own colours while the rest of the
// cell keeps the base colour.
void TExplorerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  try {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect iconRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
    if (!opt.icon.isNull()) opt.icon.paint(painter, iconRect);
    QColor cell, text;
    const bool selected = opt.state & QStyle::State_Selected;
    // The item's focus state alone is not enough; the tree widget must hold the keyboard focus
    // too.
    const bool focused = (opt.state & QStyle::State_HasFocus) && tree_->hasFocus();
    if (!selected && !focused) {
      bool ok = false;
      // The page status is read as text from hidden column 2 of the same row, so "2" gives the
      // green cell. Text that is no number, or a status without colours, leaves both colours
      // invalid, as they are for a selected or focused row.
      const int status = index.siblingAtColumn(2).data().toString().toInt(&ok);
      if (!ok || !PageStatusColors(status, cell, text)) cell = text = QColor();
    }
    QStyleOptionViewItem textOpt(opt);
    textOpt.rect = textRect;
    DrawTreeNodeText(painter, textOpt, opt.text, cell, text);
  } catch (const std::exception& e) {
    // A failed paint leaves the cell as it is.
    GetEventHandler()->AddEvent(e.what(), 0);
  }
}

QSize TExplorerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(kRowHeight);
  return size;
}

QWidget* TExplorerItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // A border in the button-shadow colour.
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setStyleSheet(
        QString("QLineEdit { border: 1px solid %1; }").arg(parent->palette().color(QPalette::Dark).name()));
  return editor;
}

// The base class is not called, so the editor's text is not written to the item here. ValidateEdit
// sets the caption itself after the model has taken the name, and a refused text leaves the old
// caption in place.
void TExplorerItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return;
  QTreeWidgetItem* node = tree_->itemFromIndex(index);
  const QString text = line->text();
  std::string error;
  if (!tree_->ValidateEdit(node, text, error)) tree_->EditRefused(node, text, error);
}

// --- the tree -----------------------------------------------------------------------------------

TExplorerTreeList::TExplorerTreeList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("ExplorerTreeList");
  setColumnCount(3);
  setHeaderLabels({"Project", "", ""});
  header()->hide();
  header()->setStretchLastSection(true);
  setColumnHidden(1, true);
  // Hidden, but still in use: the delegate reads the page status from column 2.
  setColumnHidden(2, true);
  // Holds because the delegate's sizeHint gives the same height for all rows.
  setUniformRowHeights(true);
  setIconSize(QSize(18, 18));
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  setTextElideMode(Qt::ElideRight);
  // The view starts no editor by itself; StartRename opens it explicitly through edit().
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // mouseDoubleClickEvent decides by node kind whether a double click opens, selects or expands.
  setExpandsOnDoubleClick(false);
  setDragEnabled(false);
  // Needed for the hand cursor, since without tracking no move events arrive while no button is
  // down.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new TExplorerItemDelegate(this));
  // The hook is looked up when the signal fires, so hooks may be filled in after construction.
  connect(this, &QTreeWidget::currentItemChanged, this, [this] {
    if (hooks_.UpdateExplorerActions) hooks_.UpdateExplorerActions();
  });
}

TExplorerTreeList::~TExplorerTreeList() = default;

// Created on first use. The MenuEntry hook should be in place before a menu is first requested,
// because TExplorerMenus caches what it builds and leaves out entries that could not be found.
TExplorerMenus& TExplorerTreeList::Menus() {
  if (!menus_)
    menus_ = std::make_unique<TExplorerMenus>(this, [this](const std::string& name) -> QAction* {
      return hooks_.MenuEntry ? hooks_.MenuEntry(name) : nullptr;
    });
  return *menus_;
}

TProjectExplorer* TExplorerTreeList::explorer() const {
  return hooks_.Explorer ? hooks_.Explorer() : nullptr;
}

// Returns false when the kind has no menu or when none of its entries is visible. The menu opens
// just right of the caption, level with its top, and popup() returns without waiting for a choice.
bool TExplorerTreeList::ShowNodePopupMenu(QTreeWidgetItem* node) {
  QMenu* menu = Menus().Menu(GetNodeKind(node));
  if (!menu || !TExplorerMenus::HasVisibleEntries(menu)) return false;
  const QRect r = GetTreeNodeTextRect(node);
  lastMenu_ = menu;
  menu->popup(viewport()->mapToGlobal(QPoint(r.right() + 1, r.top())));
  return true;
}

// Applies the state to the node and then to its descendants, so branches inside a collapsed node
// are collapsed too and stay so when it is opened again.
void TExplorerTreeList::setSubtreeExpanded(QTreeWidgetItem* node, bool expanded) {
  if (!node) return;
  node->setExpanded(expanded);
  for (int i = 0; i < node->childCount(); ++i) setSubtreeExpanded(node->child(i), expanded);
}

// Focus returns to the tree just when a page was opened; after a failed attempt it is left where
// it is.
void TExplorerTreeList::openPageKeepingFocus(bool focusBack) {
  const bool opened = hooks_.OpenSelectedPage && hooks_.OpenSelectedPage();
  if (opened && focusBack) setFocus();
}

void TExplorerTreeList::keyPressEvent(QKeyEvent* event) {
  // While the editor is open the shortcuts below must not act, or typing "a" or pressing Delete
  // would run a command on the node.
  if (state() == EditingState) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  QTreeWidgetItem* node = currentItem();
  const int kind = GetNodeKind(node);
  // A modifier counts if either the live keyboard state or the event reports it.
  const Qt::KeyboardModifiers held = QApplication::keyboardModifiers() | event->modifiers();
  // Shared by Q and S: expands the node, then selects its object on the page if the kind is a page
  // kind or an element. S also takes the focus back to the tree, Q leaves it where the selection
  // put it.
  const auto select = [&](bool focusBack) {
    if (node) node->setExpanded(true);
    if (kind == nkSiteTemplate || kind == nkDataSourcePage || kind == nkPage || kind == nkVariantPage ||
        kind == nkElement)
      if (hooks_.SelectElementOnPage) hooks_.SelectElementOnPage(NodeObject(node), true);
    if (focusBack) setFocus();
  };
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (IsOpenableKind(kind)) {
        // renameFlag_ is set for a moment after a page rename, so the Enter that confirmed the new
        // name does not open the page as well.
        if (!renameFlag_) openPageKeepingFocus(true);
      } else if (kind == nkElement) {
        if (hooks_.SelectElementOnPage) hooks_.SelectElementOnPage(NodeObject(node), true);
        // With Ctrl held the focus is not pulled back to the tree.
        if (!(held & Qt::ControlModifier)) setFocus();
      }
      break;
    case Qt::Key_Left:
      // Ctrl alone collapses the whole subtree, otherwise just the current node; Key_Right mirrors
      // this for expanding.
      if (OnlyCtrl(event))
        setSubtreeExpanded(node, false);
      else if (node)
        node->setExpanded(false);
      break;
    case Qt::Key_Right:
      if (OnlyCtrl(event))
        setSubtreeExpanded(node, true);
      else if (node)
        node->setExpanded(true);
      break;
    case Qt::Key_Delete:
      if (kind == nkFileItem) {
        if (hooks_.RemoveSelectedFile) hooks_.RemoveSelectedFile();
      } else if (kind == nkPage || kind == nkVariantPage) {
        // Shift is tested before Ctrl, so Shift+Ctrl+Delete deletes the page rather than removing
        // it. Delete without either modifier does nothing to a page.
        if (held & Qt::ShiftModifier) {
          if (hooks_.DeleteSelectedPage) hooks_.DeleteSelectedPage();
        } else if (held & Qt::ControlModifier) {
          if (hooks_.RemoveSelectedPage) hooks_.RemoveSelectedPage();
        }
      } else if (kind == nkElement) {
        if (hooks_.DeleteNodeElement) hooks_.DeleteNodeElement();
      }
      setFocus();
      break;
    // A, Q, S and W are handled here and so do not reach the base class's search by typed letters.
    case Qt::Key_A:
      if (hooks_.OpenSelectedPage) hooks_.OpenSelectedPage();
      setFocus();
      break;
    case Qt::Key_Q: select(false); break;
    case Qt::Key_S: select(true); break;
    case Qt::Key_W:
      setSubtreeExpanded(node, false);
      setFocus();
      break;
    case Qt::Key_Menu: ShowNodePopupMenu(node); break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      // OnlyCtrl ignores the keypad flag, so it is tested separately: Ctrl with the keypad's plus
      // or minus works on the subtree, other plus and minus presses go to the base class.
      if ((event->modifiers() & Qt::KeypadModifier) && OnlyCtrl(event)) {
        setSubtreeExpanded(node, event->key() == Qt::Key_Plus);
        break;
      }
      QTreeWidget::keyPressEvent(event);
      return;
    default: QTreeWidget::keyPressEvent(event); return;
  }
  // Reached by the keys handled above; those passed to the base class have returned already,
  // leaving it to accept or ignore the event.
  event->accept();
}

bool TExplorerTreeList::onCaptionOrImage(QTreeWidgetItem* node, const QPoint& pos) const {
  if (!node) return false;
  const QRect caption = GetTreeNodeTextRect(node);
  QRect row = visualItemRect(node);
  // The image stands just before the caption.
  row.setLeft(caption.left() - iconSize().width() - 6);
  // The tested area is the row's height by the image plus caption. With an 18 pixel image and a
  // caption starting at x = 60, it begins at 60 - 18 - 6 = 36. Clicks on the expand mark or right
  // of the caption fall outside.
  row.setRight(caption.right());
  return row.contains(pos);
}

void TExplorerTreeList::mousePressEvent(QMouseEvent* event) {
  dragging_ = false;
  QTreeWidgetItem* node = itemAt(event->pos());
  const QRect caption = GetTreeNodeTextRect(node);
  // Comparing buttons() as well rules out a press made while another button is already down.
  const bool plainLeft =
      event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
  // Armed by a plain left press on the caption; mouseMoveEvent measures the distance from
  // pressPoint_ while this holds.
  pressArmed_ = plainLeft && node && caption.contains(event->pos());
  pressPoint_ = pressArmed_ ? event->pos() : QPoint(-1, -1);
  QTreeWidget::mousePressEvent(event);
}

void TExplorerTreeList::mouseMoveEvent(QMouseEvent* event) {
  // The hand over page nodes.
  QTreeWidgetItem* hot = itemAt(event->pos());
  if (IsPageNode(hot))
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
  if (pressArmed_ && !dragging_) {
    const QPoint d = event->pos() - pressPoint_;
    const int threshold = QApplication::startDragDistance();
    // Reaching the start distance on either axis is enough. With a distance of 10, a move of (10,
    // 2) disarms the press and one of (7, 7) does not.
    if (std::abs(d.x()) >= threshold || std::abs(d.y()) >= threshold) {
      // Explorer nodes are never dragged.
      pressArmed_ = false;
      dragging_ = false;
    }
  }
  // No rubber band or drag selection of the base class while a button is held.
  if (event->buttons() == Qt::NoButton) QTreeWidget::mouseMoveEvent(event);
}

void TExplorerTreeList::mouseReleaseEvent(QMouseEvent* event) {
  pressArmed_ = false;
  dragging_ = false;
  // Taken before the base class handles the release; the shell menu is opened at this screen
  // position.
  releasePoint_ = event->globalPosition().toPoint();
  QTreeWidget::mouseReleaseEvent(event);
  QTreeWidgetItem* node = currentItem();
  // The release must be over the current node, so a right click that ends on another node or on
  // empty space opens no menu.
  if (event->button() == Qt::RightButton && node && itemAt(event->pos()) == node) {
    // Has to come before the menu, since ShowNodePopupMenu judges by the visibility of the actions
    // whether there is anything to show.
    if (hooks_.UpdateExplorerActions) hooks_.UpdateExplorerActions();
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
      if (hooks_.ShowShellMenu) hooks_.ShowShellMenu(node, releasePoint_, event->modifiers());
    } else {
      ShowNodePopupMenu(node);
    }
  }
}

void TExplorerTreeList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidgetItem* node = itemAt(event->pos());
  // This also stops a double click on empty space, so node is not null below. The base class is
  // not called, which keeps its own double click behaviour out.
  if (!onCaptionOrImage(node, event->pos())) return;
  const int kind = GetNodeKind(node);
  if (IsOpenableKind(kind)) {
    if (hooks_.OpenSelectedPage) hooks_.OpenSelectedPage();
  } else if (kind == nkElement) {
    if (hooks_.SelectElementOnPage) hooks_.SelectElementOnPage(NodeObject(node), true);
    setFocus();
  } else {
    // Kinds that neither open nor stand for an element, such as projects and folders, toggle
    // between expanded and collapsed.
    node->setExpanded(!node->isExpanded());
  }
}

// Decides which nodes can be renamed; both edit() and StartRename ask it. An element must not be
// an inherited child, and the CanEditElement hook may refuse it, while an empty hook permits it.
// Site templates, folders and file items are not renamed here.
bool TExplorerTreeList::CanEditNode(QTreeWidgetItem* node) const {
  switch (GetNodeKind(node)) {
    case nkElement: {
      auto* element = dynamic_cast<TBaseElement*>(NodeObject(node));
      if (!element || element->IsInheritedChild()) return false;
      return !hooks_.CanEditElement || hooks_.CanEditElement(element);
    }
    case nkSite:
    case nkPage:
    case nkVariantPage:
    case nkDataSourcePage: return true;
    default: return false;
  }
}

bool TExplorerTreeList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // AllEditTriggers is what StartRename passes. Triggers such as a double click or a change of the
  // current item are turned away, whatever the view's settings.
  if (trigger != AllEditTriggers && trigger != EditKeyPressed) return false;
  if (!CanEditNode(itemFromIndex(index))) return false;
  return QTreeWidget::edit(index, trigger, event);
}

bool TExplorerTreeList::StartRename() {
  QTreeWidgetItem* node = currentItem();
  if (!node || !CanEditNode(node)) return false;
  // The item must be editable for the view to open its editor.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  return edit(indexFromItem(node, 0), AllEditTriggers, nullptr);
}

// Commits before closing, because closing gives up the editor and the text in it. The commit runs
// through setModelData and so through ValidateEdit; a text refused there brings the editor back
// later through EditRefused.
void TExplorerTreeList::EndEditing() {
  if (!IsEditing()) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Does more than check: on success the object has been renamed, the row shows the new name and the
// hooks have been told. False means refusal, with the reason in error. A null node, or a kind with
// no branch here, counts as accepted.
bool TExplorerTreeList::ValidateEdit(QTreeWidgetItem* node, const QString& qtext, std::string& error) {
  if (!node) return true;
  const std::string text = FromQString(qtext);
  const int kind = GetNodeKind(node);
  try {
    if (kind == nkElement) {
      TOMNode* element = NodeObject(node);
      if (Trim(text).empty()) {
        error = "Element name can not be blank.";
        return false;
      }
      std::string message;
      // The trimmed text is checked and stored, so " Edit1 " becomes "Edit1". A refusal without a
      // message of its own gets the text for a blank name.
      if (!ValidateElementName(Trim(text), message)) {
        error = message.empty() ? "Element name can not be blank." : message;
        return false;
      }
      try {
        // The model goes first: if it throws, neither the row nor the hooks have been touched.
        element->SetName(Trim(text));
      } catch (const std::exception& e) {
        error = e.what();
        return false;
      }
      node->setText(0, ToQString(Trim(text)));
      if (hooks_.UpdateSaveActions) hooks_.UpdateSaveActions();
      if (hooks_.ElementRenamed) hooks_.ElementRenamed(element);
      return true;
    }
    if (kind == nkSite) {
      if (Trim(text).empty()) {
        error = "Site name can not be blank.";
        return false;
      }
      if (!IsValidElementIdentifier(text)) {
        error = "Invalid Name";
        return false;
      }
      auto* site = dynamic_cast<TProjectSite*>(NodeObject(node));
      site->SetCaption(Trim(text));
      node->setText(0, ToQString(Trim(text)));
      if (hooks_.UpdateSaveActions) hooks_.UpdateSaveActions();
      return true;
    }
    if (kind == nkPage || kind == nkVariantPage || kind == nkDataSourcePage) {
      // Leaving a page name unchanged ends the edit without a rename, so nothing is reported as
      // changed.
      if (qtext == node->text(0)) return true;
      if (!IsValidElementIdentifier(text)) {
        error = "Invalid Name";
        return false;
      }
      TProjectExplorer* ex = explorer();
      const std::string refused = Format(
          "Can not rename to \"%s\". A Page with the name you specified already exists. Specify a diferent page name.",
          text);
      // Without an explorer the rename cannot be carried out and is refused with the same message
      // as a name already taken.
      if (!ex || !ex->CanRenamePageNode(node, text)) {
        error = refused;
        return false;
      }
      std::string name = text;
      bool renamed = false;
      {
        // The update object lives just for this block, so it has ended before the row's text is
        // set and the hooks run.
        TExplorerUpdate update(*ex);
        renamed = ex->RenamePageNode(node, name);
      }
      if (!renamed) {
        error = refused;
        return false;
      }
      // keyPressEvent reads this flag on Enter.
      renameFlag_ = true;
      // Cleared by the next idle refresh: the Enter that ended this edit has gone by then.
      QTimer::singleShot(0, this, [this] { renameFlag_ = false; });
      // From here on name is used rather than the typed text, so the row and the PageRenamed hook
      // agree.
      node->setText(0, ToQString(name));
      if (hooks_.PageRenamed) hooks_.PageRenamed(NodeObject(node), name);
      if (hooks_.UpdateSaveActions) hooks_.UpdateSaveActions();
      return true;
    }
  } catch (const std::exception& e) {
    // What the model refuses it says itself.
    error = e.what();
    return false;
  }
  return true;
}

void TExplorerTreeList::EditRefused(QTreeWidgetItem* node, const QString& text, const std::string& error) {
  QPointer<TExplorerTreeList> self(this);
  // A persistent index follows the row when sorting moves it and turns invalid when the row is
  // removed, whereas a stored item pointer could be left dangling until the timer fires.
  const QPersistentModelIndex index = indexFromItem(node, 0);
  // After the editor closed: the message, then the editor again with the text typed.
  QTimer::singleShot(0, this, [self, index, text, error] {
    if (!self) return;
    ShowMessage(error, TMsgDlgType::mtError, "Error");
    // Both are tested again because events are handled while the message is open, and the tree or
    // the node may have gone in that time.
    if (!self || !index.isValid()) return;
    QTreeWidgetItem* item = self->itemFromIndex(index);
    self->setCurrentItem(item);
    // StartRename opens the editor with the caption the node still has, so the refused text is put
    // back for the user to correct.
    if (self->StartRename())
      if (auto* line = qobject_cast<QLineEdit*>(self->indexWidget(index))) line->setText(text);
  });
}

// --- drag object --------------------------------------------------------------------------------

namespace {

std::unique_ptr<TQXDragObject>& DragSlot() {
  static std::unique_ptr<TQXDragObject> drag;
  return drag;
}
int g_draggedKind = nkNone;

}  // namespace

// Replaces any earlier drag object, so at most one exists. The slot keeps ownership; the returned
// pointer is good until ReleaseDragObject or the next call of this function, and must not be
// deleted by the caller.
TQXDragObject* CreateDragObject(QWidget* control) {
  ReleaseDragObject();
  DragSlot() = std::make_unique<TQXDragObject>(control);
  DragSlot()->OnDestroy = [](TQXDragObject*) { g_draggedKind = nkNone; };
  return DragSlot().get();
}

void ReleaseDragObject() {
  g_draggedKind = nkNone;
  // The object is moved out of the slot before it is destroyed, so CurrentDragObject() already
  // gives null while its destructor runs. Its callback is dropped because the dragged kind has
  // been reset above.
  if (auto old = std::move(DragSlot())) old->OnDestroy = nullptr;
}

TQXDragObject* CurrentDragObject() {
  return DragSlot().get();
}

int DraggedNodeKind() {
  return g_draggedKind;
}

// --- history clean-up ---------------------------------------------------------------------------

void StartHistoryCleanup(TEFileFinder* finder, const std::string& projectFolder) {
  if (!finder) return;
  // A search still running from an earlier call is stopped before its settings are changed.
  if (finder->Busy()) finder->Stop();
  const std::string folder = PathAppendBackslash(projectFolder) + "history";
  // The test for an empty project folder matters, since the path built above would then name a
  // "history" folder that belongs to no project.
  if (projectFolder.empty() || !QFileInfo(ToQString(ToNativePath(folder))).isDir()) return;
  // Limits the clean-up to names such as "hi12.tmp" directly in the history folder; other files
  // there are left alone. The callback below deletes what is found.
  finder->SetMasks("hi*.tmp");
  finder->SetTypes({eftArchive, eftNormal});
  finder->SetRecursive(false);
  finder->SetPath(folder);
  finder->OnFileFound = [](TEFileFinder*, const std::string& file, bool isReadOnly, bool, bool isSystem, bool,
                           bool isVolumeID, bool isDirectory, bool, std::int32_t, TDateTime) {
    if (isDirectory || isReadOnly || isVolumeID || isSystem) return;
    // A snapshot another studio still holds stays; nothing to report.
    QFile::remove(ToQString(ToNativePath(file)));
  };
  // Started last, when masks, path and callback are set. Files are removed one by one as the
  // finder reports them.
  finder->Start();
}

// --- the selection ---------------------------------------------------------------------------------

TOMNode* SelectedObject(const QTreeWidget* tree) {
  return tree ? NodeObject(tree->currentItem()) : nullptr;
}

// Gives null unless the current node is a site node whose object really is a TProjectSite.
TProjectSite* SelectedSite(const QTreeWidget* tree) {
  return tree && IsSiteNode(tree->currentItem()) ? dynamic_cast<TProjectSite*>(SelectedObject(tree)) : nullptr;
}

// Gives null for anything but a page node, and for a site template as well unless includeTemplates
// is set.
TEPage* SelectedPage(const QTreeWidget* tree, bool includeTemplates) {
  QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
  if (!IsPageNode(node)) return nullptr;
  if (!includeTemplates && IsSiteTemplateNode(node)) return nullptr;
  return dynamic_cast<TEPage*>(SelectedObject(tree));
}

// Project and site files are worked out here and made absolute below; other kinds are left to
// GetPageNodeFileName. The result is empty when there is no node or no controller, or when a site
// node has no site object.
std::string NodeFileName(const QTreeWidgetItem* node, TProjectHandler* controller) {
  if (!node || !controller) return {};
  const int kind = GetNodeKind(node);
  std::string file;
  if (kind == nkProject) {
    file = controller->GetProjectFileName();
  } else if (kind == nkSite) {
    // The site's own file; the node's file name only names the site's folder.
    if (auto* site = dynamic_cast<TProjectSite*>(NodeObject(node))) file = GetPageFileName(site);
  } else {
    return GetPageNodeFileName(node, controller->GetProjectFileName());
  }
  // An empty name or one with a drive is returned as it is; any other is taken as relative to the
  // project and resolved.
  return file.empty() || PathHasDrive(file) ? file : ResolveProjectPath(file, false);
}

// --- the main window's part -----------------------------------------------------------------------

void InstallExplorerTree(TMainForm& form) {
  auto* tree = qobject_cast<TExplorerTreeList*>(form.ExplorerTreeList());
  if (!tree) return;
  TMainForm* f = &form;
  TExplorerTreeHooks& h = tree->Hooks();
  // The controller is fetched anew at each call instead of being captured, so the hooks follow the
  // form's current one. The form itself is captured as a plain pointer and must outlive the use of
  // these hooks.
  h.Explorer = [f] { return ProjectExplorerOf(f->Controller()); };
  h.OpenSelectedPage = [f] { return f->ExecuteCommand("actFileOpenPage1"); };
  h.DeleteSelectedPage = [f] { f->ExecuteCommand("actFileDeletePage1"); };
  h.RemoveSelectedPage = [f] { f->ExecuteCommand("actFileRemovePage1"); };
  h.RemoveSelectedFile = [f] { f->ExecuteCommand("actFileRemoveFile1"); };
  h.DeleteNodeElement = [f] { f->ExecuteCommand("actTreeDeleteNodeElement"); };
  h.SelectElementOnPage = [f](TOMNode* object, bool showWindow) {
    if (TProjectHandler* c = f->Controller()) c->SelectElementOnPage(object, showWindow);
  };
  h.UpdateExplorerActions = [f] { f->Commands().UpdateExplorerActions(); };
  // The open window of a page renamed in place takes the name and keeps it as a change.
  h.PageRenamed = [](TOMNode* node, const std::string& name) {
    auto* page = dynamic_cast<TEPage*>(node);
    auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(page));
    if (!window) return;
    // The window of a variant of "Home" is titled "Home - [Variant]"; the node's caption stays
    // "Home".
    window->SetPageName(page->IsAlternatePage() ? name + " - [Variant]" : name);
    window->SetPageModified(true);
  };
  h.UpdateSaveActions = [f] { f->Commands().UpdateSaveActions(); };
  h.MenuEntry = [f](const std::string& name) -> QAction* {
    // The places are asked in order and the first match wins: the form's own actions, then the
    // command list, then a search by object name.
    if (QAction* a = f->Action(name.c_str())) return a;
    if (QAction* a = f->Commands().Actions().Item(name)) return a;
    // Lists the window's parts make themselves ("Shell Commands").
    return f->FindAction(ToQString(name));
  };
  f->Commands().Actions().SetHandler("actFileRename1", [tree] {
    // The rename command does nothing while the focus is elsewhere, so it cannot open an editor in
    // a tree the user is not working in.
    if (tree->hasFocus()) tree->StartRename();
  });
  // Unlike the tree's hooks, these are set on the explorer that exists now; without one at this
  // moment they are not installed.
  if (TProjectExplorer* ex = ProjectExplorerOf(f->Controller())) {
    ex->Hooks().PageRenamed = [f](QWidget* window, const std::string& name) {
      f->PostPageNameChanged(window, ToQString(name));
    };
    ex->Hooks().EndEditing = [tree] { tree->EndEditing(); };
    ex->Hooks().ReleaseFromPropertyEditor = [](TOMNode* object) { ClearPropertyEditorFor(object); };
    ex->Hooks().ReleaseInsertTool = [f] {
      // The result tells the explorer whether an armed insert tool was released by this call.
      if (!f->InsertArmed()) return false;
      ReleaseInsertTool(true);
      return true;
    };
    ex->Hooks().SuspendPageWatch = [](TEPage* page, bool suspend) {
      auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(page));
      if (!window) return;
      if (suspend) {
        window->SuspendFileWatch();
      } else {
        // The snapshot is taken before watching resumes, so the watch starts from the page file as
        // it stands after the suspended work.
        window->SnapshotPageFile();
        window->ResumeFileWatch();
      }
    };
  }
}

}  // namespace qx
