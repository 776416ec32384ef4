#pragma once
// The studio's own save dialog for project and library files. It can be
// confined to a root folder chosen from a bar of places (the projects
// folder, the open project, a site, the library, its component or template
// folder, the project's private library), lists the current folder's
// content, gives typed names the chosen kind's extension and asks before it
// replaces a file. Paths are in studio notation inside and native on screen.

#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace qx {

class TAmbrelButton;
class TAmbrelFilterCombo;
class TEPosSaver;

// One place of the places bar.
struct TSavePlace {
  const char* Caption;
  const char* Key;
};
struct TSavePlaceGroup {
  const char* Caption;
  std::vector<TSavePlace> Items;
};
// Groups 0 to 10, in order.
const std::vector<TSavePlaceGroup>& SavePlaceGroups();
// The group a places mode selects: 1 to 8 their own, 9 group 10, 10 group 9, else 0.
int PlaceGroupOfMode(int mode);

class TSaveDialogForm : public TUnscaledForm {
public:
  explicit TSaveDialogForm(QWidget* parent = nullptr);
  ~TSaveDialogForm() override;

  // --- what callers set and read ---
  bool Execute();
  std::string FileName;  // the result
  std::string DefaultExt;
  bool OverwritePrompt = true;
  void SetPlaceGroup(int mode);
  int PlaceMode() const { return placeMode_; }
  void SetFilter(const std::string& filter);
  std::string GetFilter() const;
  void SetCaption(const std::string& caption);
  void SetSiteFolder(const std::string& folder);
  const std::string& SiteFolder() const { return siteFolder_; }
  void SetShowOpenWithEditor(bool show);
  bool ShowOpenWithEditor() const { return showOpenWithEditor_; }
  void SetOpenWithEditor(bool on);
  bool GetOpenWithEditor() const;

  // --- the folders ---
  const std::string& RootFolder() const { return rootFolder_; }
  void SetRootFolder(const std::string& folder);
  // Whole path components: the root itself or a path below it.
  bool IsInsideRoot(const std::string& path) const;
  // Studio notation, without a trailing backslash (a drive root keeps it).
  const std::string& CurrentFolder() const { return currentFolder_; }
  void GoToFolder(const std::string& path);
  void SelectFile(const std::string& path);
  // Runs the place of a key ("prjs", "prj", "site", "lib", "elm", "tmp", "prjelms", "cmp").
  void ApplyPlace(const std::string& key);
  // The active group's item of that index.
  void ChoosePlaceItem(int index);

  // --- the toolbar and buttons ---
  void GoToRootFolder();
  void UpOneLevel();
  void CreateNewFolder();
  enum TViewStyle { vsLargeIcons, vsSmallIcons, vsList, vsDetails };
  void SetViewStyle(TViewStyle style);
  TViewStyle ViewStyle() const { return viewStyle_; }
  void SaveButtonClick();
  // An item's name is being edited in place.
  bool Renaming() const;
  // Closing with OK, after the folder and replace rules; false when refused.
  bool CloseWithOk();

  // --- controls ---
  QLineEdit* LookinEdit() const { return lookinEdit_; }
  QComboBox* FolderCombo() const { return folderCombo_; }
  QLineEdit* FileNameEdit() const { return fileNameEdit_; }
  TAmbrelFilterCombo* FilterCombo() const { return filterCombo_; }
  QCheckBox* Checkbox() const { return checkbox_; }
  QListWidget* PlacesBar() const { return places_; }
  QToolButton* RootFolderToolButton() const { return rootButton_; }
  QToolButton* UpFolderToolButton() const { return upButton_; }
  QToolButton* NewFolderToolButton() const { return newFolderButton_; }
  QToolButton* ListViewToolButton() const { return viewButton_; }
  QMenu* ListViewPopupMenu() const { return viewMenu_; }
  TAmbrelButton* SaveButton() const { return saveButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  // The list of the current view style.
  QAbstractItemView* FileList() const;
  QTreeView* DetailsView() const { return details_; }
  QFileSystemModel* FileModel() const { return model_; }
  // The full path (studio notation) of a list row.
  std::string PathOf(const QModelIndex& index) const;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void moveTo(const std::string& folder);
  void fileNameChanged();
  void fileNameEntered();
  void itemSelected(const QModelIndex& index);
  void itemActivated(const QModelIndex& index);
  void filterChanged();
  void updateLookin();
  void refillFolderCombo();
  void readColumnWidths();
  void writeColumnWidths();
  std::string withDefaultExt(const std::string& path) const;

  QListWidget* places_;
  QLabel* rootLabel_;
  QLineEdit* lookinEdit_;
  QComboBox* folderCombo_;
  QToolButton *rootButton_, *upButton_, *newFolderButton_, *viewButton_;
  QMenu* viewMenu_;
  QStackedWidget* views_;
  QListView* icons_;
  QTreeView* details_;
  QFileSystemModel* model_;
  QLineEdit* fileNameEdit_;
  TAmbrelFilterCombo* filterCombo_;
  QCheckBox* checkbox_;
  TAmbrelButton *saveButton_, *cancelButton_;
  TEPosSaver* posSaver_;

  std::string rootFolder_;
  std::string currentFolder_;
  std::string siteFolder_;
  bool showOpenWithEditor_ = false;
  int placeMode_ = 0;
  int activeGroup_ = -1;
  int lastPlaceItem_ = -1;
  bool centreOnShow_ = false;
  bool fillingName_ = false;
  TViewStyle viewStyle_ = vsDetails;
};

}  // namespace qx
