#pragma once
// The file list of the studio's open and save dialogs: one folder's files and
// sub-folders over the file-system model, as large icons, small icons, a list
// or details, with a mask and single selection. A root folder keeps it
// inside a place: while confined it opens no folder outside the root, and
// "up" stops at the root. Paths are in the studio's drive form; folders come
// without their trailing "\" (a drive root keeps it).

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QAbstractItemView;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QTreeView;

namespace qx {

enum class TFileListStyle { LargeIcons, SmallIcons, List, Details };

// A studio path that names something on the disk (the "Z:" drive).
bool IsExistingFile(const std::string& path);
bool IsExistingFolder(const std::string& path);
// The folder without its trailing "\" ("Z:\" stays).
std::string FolderWithoutBackslash(const std::string& folder);

class TRootedFileList : public QWidget {
public:
  explicit TRootedFileList(QWidget* parent = nullptr);

  // The root, expanded and with its trailing "\"; empty for none. An empty
  // or missing folder clears it.
  void SetRoot(const std::string& folder);
  const std::string& Root() const { return root_; }
  // True without a root; else the path is the root or lies below it, whole
  // folder names compared with the file system's case rule.
  bool IsInsideRoot(const std::string& path) const;
  // While confined (the default) OpenFolder refuses folders outside the root.
  void SetConfined(bool confined) { confined_ = confined; }
  bool Confined() const { return confined_; }

  const std::string& Folder() const { return folder_; }
  // Opens an existing folder (allowed by the root); false when refused. The
  // same folder again is a no-op that answers true.
  bool OpenFolder(const std::string& folder);
  bool AtRoot() const;
  // The parent folder while inside the root and below it; false otherwise.
  bool UpOneLevel();

  // "*.js;*.txt"; empty shows everything.
  void SetMask(const QString& mask);
  const QString& Mask() const { return mask_; }
  void SetStyle(TFileListStyle style);
  TFileListStyle Style() const { return style_; }

  // The selected items' paths (single selection: at most one).
  std::vector<std::string> SelectedPaths() const;
  // Selects and shows the item of a path in the current folder; false when
  // there is none.
  bool SelectPath(const std::string& path);
  void ClearSelection();
  bool SelectFirst();
  int ItemCount() const;
  std::vector<std::string> ItemNames() const;

  // A folder of the name made unique in the current folder ("New Folder
  // (2)", ...), opened for renaming (once the folder is read); its path, or
  // empty on failure.
  std::string CreateFolder(const std::string& name);
  bool IsRenaming() const;
  // The open rename editor, or none.
  QLineEdit* RenameEditor() const;
  // Ends an active rename, keeping the typed name.
  void FinishRename();

  // The details columns' widths.
  std::vector<int> ColumnWidths() const;
  void SetColumnWidths(const std::vector<int>& widths);

  QFileSystemModel* Model() const { return model_; }
  QListView* IconView() const { return icons_; }
  QTreeView* DetailsView() const { return details_; }
  QAbstractItemView* ActiveView() const;

  std::function<void()> OnFolderChanged;     // another folder is shown
  std::function<void()> OnFilled;            // the model finished reading the folder
  std::function<void()> OnSelectionChanged;  // the selected item changed
  std::function<void(const std::string& path)> OnItemDoubleClicked;
  std::function<void(const QPoint& globalPos)> OnContextMenu;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string pathOf(const QModelIndex& index) const;
  void applyStyle();
  void startRename(const std::string& path);

  QFileSystemModel* model_;
  QStackedWidget* stack_;
  QListView* icons_;
  QTreeView* details_;
  std::string root_;
  std::string folder_;
  QString mask_;
  TFileListStyle style_ = TFileListStyle::List;
  bool confined_ = true;
  bool loaded_ = false;        // the model has read the folder
  std::string pendingRename_;  // a new folder waiting for that
};

}  // namespace qx
