/*
 * Runs a folder picker limited to one root and an open-file dialog, either of which a hook can
 * replace. The picker chains a file system model, a filtering proxy and a tree view; indexes taken
 * from the tree belong to the proxy and must be mapped to the source before the model can read
 * them. Setting the root or the selected folder stores the text and rebuilds filter, view root and
 * selection together. Paths are native inside the dialog and are converted where they enter and
 * leave it.
 */
#include "inspector/platformdialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/gui/filedialogs.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

// With no bar the restriction serves as both label and pattern: "*.xml" becomes "*.xml|*.xml".
std::string FileFilterOf(const std::string& restriction) {
  if (restriction.empty()) return "All files (*.*)|*.*";
  if (restriction.find('|') != std::string::npos) return restriction;
  return restriction + "|" + restriction;
}

namespace {

// A native folder without its trailing separator ("/" stays).
QString NativeFolder(const std::string& studioPath) {
  if (Trim(studioPath).empty()) return QString();
  QString n = QDir::cleanPath(ToQString(ToNativePath(Trim(studioPath))));
  return n;
}

// The slash added to the folder keeps "/data/workshop" from counting as inside "/data/work". A
// folder that already ends in a slash, such as "/", gets no second one. The comparison is
// case-sensitive.
bool IsInsideOrSame(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return true;
  if (path == folder) return true;
  const QString prefix = folder.endsWith('/') ? folder : folder + '/';
  return path.startsWith(prefix);
}

// Only the root, what lies below it, and the chain above it that the model
// needs to reach it.
class TRootProxy : public QSortFilterProxyModel {
public:
  QString Root;

protected:
  // With Root "/data/work", "/data" passes the second test as an ancestor, "/data/work/x" passes
  // the first, and "/etc" fails both. Without the ancestors the tree could not reach the root.
  // Root is a plain field, so a change to it needs invalidate().
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (Root.isEmpty()) return true;
    auto* fs = static_cast<QFileSystemModel*>(sourceModel());
    const QString path = QDir::cleanPath(fs->filePath(fs->index(row, 0, parent)));
    return IsInsideOrSame(path, Root) || IsInsideOrSame(Root, path);
  }
};

// An empty hook tests as false, and the real dialog runs.
TFolderDialogHook& FolderHook() {
  static TFolderDialogHook hook;
  return hook;
}
TOpenFileDialogHook& OpenHook() {
  static TOpenFileDialogHook hook;
  return hook;
}

}  // namespace

TRootedFolderDialog::TRootedFolderDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RootedFolderDialog"));
  resize(380, 420);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setReadOnly(true);
  auto* proxy = new TRootProxy;
  proxy->setParent(this);
  proxy->setSourceModel(model_);
  proxy->setDynamicSortFilter(true);
  proxy_ = proxy;
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeView(this);
  tree_->setModel(proxy_);
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->header()->hide();
  tree_->setSortingEnabled(true);
  tree_->sortByColumn(0, Qt::AscendingOrder);
  layout->addWidget(tree_);
  auto* label = new QLabel(tr("Folder:"), this);
  layout->addWidget(label);
  pathEdit_ = new QLineEdit(this);
  pathEdit_->setReadOnly(true);
  layout->addWidget(pathEdit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected after setModel, because the view gets a new selection model with its model.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SelectionChanged(); });
  Rebuild();
}

void TRootedFolderDialog::SetTitle(const std::string& title) {
  setWindowTitle(ToQString(title));
}

void TRootedFolderDialog::SetRootFolder(const std::string& root) {
  root_ = Trim(root);
  Rebuild();
}

void TRootedFolderDialog::SetSelectedFolder(const std::string& folder) {
  selected_ = Trim(folder);
  Rebuild();
}

void TRootedFolderDialog::Rebuild() {
  auto* proxy = static_cast<TRootProxy*>(proxy_);
  const QString root = NativeFolder(root_);
  const bool rooted = !root.isEmpty() && QDir(root).exists();
  proxy->Root = rooted ? root : QString();
  // The view is rooted one level up so that the root itself shows as a row: for "/data/work" the
  // top is "/data" and the filter leaves "work". For "/" the parent is "/" again, and the view
  // falls back to the invisible top index.
  const QString top = rooted ? QFileInfo(root).absolutePath() : QString();
  model_->setRootPath(rooted ? top : QDir::rootPath());
  proxy->invalidate();
  tree_->setRootIndex(rooted && top != root ? proxy_->mapFromSource(model_->index(top)) : QModelIndex());
  QString start = NativeFolder(selected_);
  // A start folder that is empty, gone or outside the root gives way to the root; with no root
  // either, nothing is selected.
  if (start.isEmpty() || !QDir(start).exists() || (rooted && !IsInsideOrSame(start, root)))
    start = rooted ? root : QString();
  if (start.isEmpty()) return;
  const QModelIndex index = proxy_->mapFromSource(model_->index(start));
  if (!index.isValid()) return;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
  tree_->expand(index);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  // Called directly because setting an index that is already current emits no currentChanged.
  SelectionChanged();
}

void TRootedFolderDialog::SelectionChanged() {
  const QModelIndex index = proxy_->mapToSource(tree_->currentIndex());
  pathEdit_->setText(index.isValid() ? QDir::toNativeSeparators(model_->filePath(index)) : QString());
}

std::string TRootedFolderDialog::SelectedFolder() const {
  const QModelIndex index = proxy_->mapToSource(tree_->currentIndex());
  if (!index.isValid()) return std::string();
  return PathAppendBackslash(FromNativePath(FromQString(model_->filePath(index))));
}

std::vector<std::string> TRootedFolderDialog::TopFolders() const {
  std::vector<std::string> out;
  const QModelIndex top = tree_->rootIndex();
  for (int r = 0; r < proxy_->rowCount(top); ++r)
    out.push_back(FromNativePath(FromQString(model_->filePath(proxy_->mapToSource(proxy_->index(r, 0, top))))));
  return out;
}

// OK with no folder selected counts as a cancel, so true means that SelectedFolder has text.
bool TRootedFolderDialog::Execute() {
  return exec() == QDialog::Accepted && !SelectedFolder().empty();
}

bool RunFolderDialog(const TFolderDialogRequest& request, std::string& chosen) {
  if (FolderHook()) return FolderHook()(request, chosen);
  TRootedFolderDialog dialog(request.Owner);
  dialog.SetTitle(request.Title);
  dialog.SetRootFolder(request.Root);
  dialog.SetSelectedFolder(request.Start);
  if (!dialog.Execute()) return false;
  chosen = dialog.SelectedFolder();
  return true;
}

// The same string carries the suggested file in and the chosen file out.
bool RunOpenFileDialog(const TOpenFileRequest& request, std::string& fileName) {
  if (OpenHook()) return OpenHook()(request, fileName);
  return OpenFileDialog(request.Filter, request.InitialDir, request.Title, request.Owner, fileName);
}

void SetFolderDialogHook(TFolderDialogHook hook) {
  FolderHook() = std::move(hook);
}

void SetOpenFileDialogHook(TOpenFileDialogHook hook) {
  OpenHook() = std::move(hook);
}

}  // namespace qx
