#include "inspector/dialogs/rootedfilelist.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Only the "Z:" drive names a native place; other drives would read as
// relative native paths.
bool OnNativeDrive(const std::string& path) {
  return path.size() >= 3 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':' && path[2] == '\\';
}

QString NativeOf(const std::string& path) {
  return ToQString(ToNativePath(path));
}

// Knows the rename editor from its making to its end.
class TRenameDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QPointer<QWidget> Editor;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const_cast<TRenameDelegate*>(this)->Editor = editor;
    return editor;
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (Editor == editor) const_cast<TRenameDelegate*>(this)->Editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }
};

}  // namespace

bool IsExistingFile(const std::string& path) {
  return OnNativeDrive(path) && QFileInfo(NativeOf(path)).isFile();
}

bool IsExistingFolder(const std::string& path) {
  return OnNativeDrive(path) && QFileInfo(NativeOf(path)).isDir();
}

std::string FolderWithoutBackslash(const std::string& folder) {
  if (folder.size() <= 3) return PathAppendBackslash(folder);
  return PathStripBackslash(folder);
}

TRootedFileList::TRootedFileList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ShellList"));
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  model_->setNameFilterDisables(false);
  // Renaming in place writes through the model; nothing is dragged.
  model_->setReadOnly(false);
  stack_ = new QStackedWidget(this);
  icons_ = new QListView(stack_);
  icons_->setObjectName(QStringLiteral("IconView"));
  icons_->setModel(model_);
  details_ = new QTreeView(stack_);
  details_->setObjectName(QStringLiteral("DetailsView"));
  details_->setModel(model_);
  details_->setSelectionModel(icons_->selectionModel());
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->setExpandsOnDoubleClick(false);
  details_->setSortingEnabled(true);
  details_->sortByColumn(0, Qt::AscendingOrder);
  details_->header()->setStretchLastSection(false);
  details_->header()->resizeSection(0, 200);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)}) {
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click selects the item's whole row, as SelectedPaths reads it; the
    // icon view would otherwise select only the name column.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* delegate = new TRenameDelegate(view);
    view->setItemDelegate(delegate);
    // The user ended the rename (Enter, Escape, leaving it).
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { pendingRename_.clear(); });
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
      if (OnItemDoubleClicked && index.isValid()) OnItemDoubleClicked(pathOf(index));
    });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
      if (OnContextMenu) OnContextMenu(view->viewport()->mapToGlobal(at));
    });
  }
  stack_->addWidget(icons_);
  stack_->addWidget(details_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(stack_);
  connect(icons_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (OnSelectionChanged) OnSelectionChanged();
  });
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (QDir::cleanPath(path) != QDir::cleanPath(NativeOf(folder_))) return;
    loaded_ = true;
    if (!pendingRename_.empty() && !IsRenaming()) startRename(pendingRename_);
    if (OnFilled) OnFilled();
  });
  // The model may drop a new row for a moment while it reads the folder
  // again, which takes the editor with it: the rename starts again when the
  // row is back.
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
    if (pendingRename_.empty() || !loaded_ || parent != icons_->rootIndex()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!pendingRename_.empty() && !IsRenaming()) startRename(pendingRename_);
        },
        Qt::QueuedConnection);
  });
  applyStyle();
}

void TRootedFileList::SetRoot(const std::string& folder) {
  const std::string f = Trim(folder);
  if (f.empty()) {
    root_.clear();
    return;
  }
  const std::string expanded = PathAppendBackslash(ExpandFromCurrentDir(f));
  root_ = IsExistingFolder(expanded) ? expanded : std::string();
}

bool TRootedFileList::IsInsideRoot(const std::string& path) const {
  if (root_.empty()) return true;
  const std::string p = PathAppendBackslash(ExpandFromCurrentDir(Trim(path)));
  return p == root_ || IsPathInside(p, root_);
}

bool TRootedFileList::OpenFolder(const std::string& folder) {
  const std::string f = FolderWithoutBackslash(ExpandFromCurrentDir(Trim(folder)));
  if (!IsExistingFolder(f)) return false;
  if (confined_ && !IsInsideRoot(f)) return false;
  if (f == folder_) return true;
  folder_ = f;
  pendingRename_.clear();
  const QString native = NativeOf(f);
  // A folder the model read before is not read again.
  const QModelIndex known = model_->index(native);
  loaded_ = known.isValid() && !model_->canFetchMore(known);
  model_->setRootPath(native);
  const QModelIndex index = model_->index(native);
  icons_->setRootIndex(index);
  details_->setRootIndex(index);
  icons_->selectionModel()->clear();
  if (OnFolderChanged) OnFolderChanged();
  return true;
}

bool TRootedFileList::AtRoot() const {
  return !root_.empty() && PathAppendBackslash(folder_) == root_;
}

bool TRootedFileList::UpOneLevel() {
  if (folder_.empty() || (confined_ && !IsInsideRoot(folder_)) || AtRoot()) return false;
  const std::string stripped = PathStripBackslash(folder_);
  if (stripped.size() <= 2) return false;  // the drive's root
  return OpenFolder(ExtractFilePath(stripped));
}

void TRootedFileList::SetMask(const QString& mask) {
  mask_ = mask;
  QStringList filters;
  for (const QString& part : mask.split(';', Qt::SkipEmptyParts)) {
    const QString m = part.trimmed();
    // "*.*" means every name, also those without an extension.
    filters << (m == QLatin1String("*.*") ? QStringLiteral("*") : m);
  }
  model_->setNameFilters(filters);
}

void TRootedFileList::SetStyle(TFileListStyle style) {
  style_ = style;
  applyStyle();
}

void TRootedFileList::applyStyle() {
  if (style_ == TFileListStyle::Details) {
    stack_->setCurrentWidget(details_);
    return;
  }
  stack_->setCurrentWidget(icons_);
  icons_->setMovement(QListView::Static);
  icons_->setResizeMode(QListView::Adjust);
  icons_->setWrapping(true);
  switch (style_) {
    case TFileListStyle::LargeIcons:
      icons_->setViewMode(QListView::IconMode);
      icons_->setFlow(QListView::LeftToRight);
      icons_->setIconSize(QSize(32, 32));
      icons_->setGridSize(QSize(84, 64));
      icons_->setWordWrap(true);
      break;
    case TFileListStyle::SmallIcons:
      icons_->setViewMode(QListView::ListMode);
      icons_->setFlow(QListView::LeftToRight);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize(150, 20));
      icons_->setWordWrap(false);
      break;
    default:
      icons_->setViewMode(QListView::ListMode);
      icons_->setFlow(QListView::TopToBottom);
      icons_->setIconSize(QSize(16, 16));
      icons_->setGridSize(QSize());
      icons_->setWordWrap(false);
      break;
  }
  icons_->setMovement(QListView::Static);
}

QAbstractItemView* TRootedFileList::ActiveView() const {
  return style_ == TFileListStyle::Details ? static_cast<QAbstractItemView*>(details_) : icons_;
}

std::string TRootedFileList::pathOf(const QModelIndex& index) const {
  return FromNativePath(FromQString(model_->filePath(index)));
}

std::vector<std::string> TRootedFileList::SelectedPaths() const {
  std::vector<std::string> out;
  for (const QModelIndex& index : icons_->selectionModel()->selectedRows(0)) out.push_back(pathOf(index));
  return out;
}

bool TRootedFileList::SelectPath(const std::string& path) {
  if (!IsExistingFile(path) && !IsExistingFolder(path)) return false;
  const QModelIndex index = model_->index(NativeOf(path));
  if (!index.isValid() || index.parent() != icons_->rootIndex()) return false;
  icons_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ActiveView()->scrollTo(index);
  return true;
}

void TRootedFileList::ClearSelection() {
  icons_->selectionModel()->clear();
}

bool TRootedFileList::SelectFirst() {
  const QModelIndex first = model_->index(0, 0, icons_->rootIndex());
  if (!first.isValid()) return false;
  icons_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

int TRootedFileList::ItemCount() const {
  return model_->rowCount(icons_->rootIndex());
}

std::vector<std::string> TRootedFileList::ItemNames() const {
  std::vector<std::string> out;
  const QModelIndex root = icons_->rootIndex();
  for (int r = 0; r < model_->rowCount(root); ++r)
    out.push_back(FromQString(model_->fileName(model_->index(r, 0, root))));
  return out;
}

std::string TRootedFileList::CreateFolder(const std::string& name) {
  if (!IsExistingFolder(folder_)) return std::string();
  const std::string unique = MakeUniqueName(PathAppendBackslash(folder_), name);
  if (unique.empty()) return std::string();
  const QModelIndex index = model_->mkdir(model_->index(NativeOf(folder_)), ToQString(unique));
  if (!index.isValid()) return std::string();
  const std::string path = PathAppendBackslash(folder_) + unique;
  // While the model still reads the folder, its answer would close an
  // editor opened now: the rename starts once the folder is read.
  pendingRename_ = path;
  if (loaded_) startRename(path);
  return path;
}

void TRootedFileList::startRename(const std::string& path) {
  const QModelIndex index = model_->index(NativeOf(path));
  if (!index.isValid()) return;
  QAbstractItemView* view = ActiveView();
  icons_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
  view->setFocus();
  view->edit(index);
}

QLineEdit* TRootedFileList::RenameEditor() const {
  auto* delegate = static_cast<TRenameDelegate*>(ActiveView()->itemDelegate());
  return qobject_cast<QLineEdit*>(delegate->Editor.data());
}

bool TRootedFileList::IsRenaming() const {
  return RenameEditor() != nullptr;
}

void TRootedFileList::FinishRename() {
  QLineEdit* editor = RenameEditor();
  if (!editor) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &press);
  // The delegate commits and closes through a queued call.
  QCoreApplication::sendPostedEvents(ActiveView()->itemDelegate(), QEvent::MetaCall);
}

std::vector<int> TRootedFileList::ColumnWidths() const {
  std::vector<int> out;
  for (int c = 0; c < details_->header()->count(); ++c) out.push_back(details_->header()->sectionSize(c));
  return out;
}

void TRootedFileList::SetColumnWidths(const std::vector<int>& widths) {
  for (int c = 0; c < static_cast<int>(widths.size()) && c < details_->header()->count(); ++c)
    details_->header()->resizeSection(c, std::max(0, widths[c]));
}

bool TRootedFileList::eventFilter(QObject* watched, QEvent* event) {
  // Entering the list with nothing selected selects its first item.
  // (A press chooses its own item.)
  if (event->type() == QEvent::FocusIn && (watched == icons_ || watched == details_) &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && !icons_->selectionModel()->hasSelection())
    SelectFirst();
  return QWidget::eventFilter(watched, event);
}

}  // namespace qx
