#pragma once
// The two windows the value editors make for one call instead of taking a
// shared dialog: the folder dialog that shows nothing above its root folder,
// and the open dialog with the remembered locations. Both take and give
// paths in the studio's drive form. Tests replace both through the hooks.

#include <QDialog>
#include <functional>
#include <string>

class QFileSystemModel;
class QLineEdit;
class QSortFilterProxyModel;
class QTreeView;

namespace qx {

// The filter of an open dialog from a property's restriction: "All files
// (*.*)|*.*" for none, the text when it holds "|", else the text twice.
std::string FileFilterOf(const std::string& restriction);

// A folder picker over the folders below Root (Root itself the one top row;
// the whole disk without a root).
class TRootedFolderDialog : public QDialog {
public:
  explicit TRootedFolderDialog(QWidget* owner = nullptr);

  void SetTitle(const std::string& title);
  // Root and the selected folder; a folder outside the root selects the root.
  void SetRootFolder(const std::string& root);
  const std::string& RootFolder() const { return root_; }
  void SetSelectedFolder(const std::string& folder);
  std::string SelectedFolder() const;
  bool Execute();

  QTreeView* Tree() const { return tree_; }
  // The folders shown as top rows (the root alone, or the disk's root).
  std::vector<std::string> TopFolders() const;

private:
  void Rebuild();
  void SelectionChanged();

  QFileSystemModel* model_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  QTreeView* tree_ = nullptr;
  QLineEdit* pathEdit_ = nullptr;
  std::string root_;
  std::string selected_;
};

struct TFolderDialogRequest {
  std::string Title;
  std::string Start;  // the folder selected at first
  std::string Root;   // nothing above it shows; empty for the whole disk
  QWidget* Owner = nullptr;
};
// Shows a rooted folder dialog made for the call; Chosen gets the folder.
bool RunFolderDialog(const TFolderDialogRequest& request, std::string& chosen);

struct TOpenFileRequest {
  std::string Filter;
  std::string InitialDir;
  std::string Title;
  QWidget* Owner = nullptr;
};
// The open dialog with remembered locations; FileName is the file given and
// the file chosen.
bool RunOpenFileDialog(const TOpenFileRequest& request, std::string& fileName);

using TFolderDialogHook = std::function<bool(const TFolderDialogRequest& request, std::string& chosen)>;
using TOpenFileDialogHook = std::function<bool(const TOpenFileRequest& request, std::string& fileName)>;
void SetFolderDialogHook(TFolderDialogHook hook);
void SetOpenFileDialogHook(TOpenFileDialogHook hook);

}  // namespace qx
