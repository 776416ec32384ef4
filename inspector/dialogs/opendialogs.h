#pragma once
// The studio's own "Open" dialogs for files that properties, links and
// scripts refer to. A side bar of places (the projects folder, the project,
// the site, the element library and its folders) chooses a root folder; the
// file list stays inside it, "Look in" shows the path relative to it, and
// "Up One Level" stops at it. Names receive the default extension, a caller
// may refuse a file, and "Bring file..." copies files from anywhere into the
// current folder.
//
// The picture chooser is the same dialog with a preview of the selected
// picture, scaled to fit, and a "Preview" window at full size. Paths are in
// the studio's drive form.

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "foundation/gui/filedialogs.h"
#include "inspector/dialogs/placesbar.h"
#include "inspector/dialogs/rootedfilelist.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;

namespace qx {

class TAmbrelBmpButton;
class TAmbrelButton;
class TAmbrelFilterCombo;
class TDialogConventions;
class TPicturePreviewForm;

class TOpenDialogForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TOpenDialogForm(QWidget* parent = nullptr);
  ~TOpenDialogForm() override;

  // --- what callers set, in the order they set it ---
  // Stored when it differs; the Site place uses it below the project folder.
  virtual void SetSiteFolder(const std::string& siteFolder);
  const std::string& SiteFolder() const { return siteFolder_; }
  // 1 to 8 select the groups 1 to 8, 10 the last group, anything else group
  // 0; the group's first place runs (again, when it was chosen already).
  void SelectGroupByKind(int kind);
  int ActiveKind() const { return kind_; }
  // Pairs of description and mask joined by "|".
  void SetFilter(const std::string& filter);
  // A place of the active group; out of range is ignored.
  void SelectSideBarItem(int index);
  void SetDefaultExt(const std::string& ext) { defaultExt_ = ext; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetCaption(const std::string& caption);
  void SetFileName(const std::string& path);
  const std::string& FileName() const { return fileName_; }
  // True when closed with OK; FileName is then the chosen file.
  bool Execute();
  // Nothing is written into the folders: no "Bring file..." and no new folder.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }

  // The caller's check of a file before the dialog closes with OK; a refusal
  // with a message shows the message.
  using TValidateFile =
      std::function<void(TOpenDialogForm* dialog, const std::string& fileName, std::string& message, bool& accept)>;
  TValidateFile OnValidateFile;

  // --- places and navigation ---
  // An existing folder becomes the root (the list moves there unless it is
  // inside already); anything else leaves the dialog unrestricted in the
  // documents folder.
  void SetRootFolder(const std::string& folder);
  const std::string& RootFolder() const;
  bool IsInsideRoot(const std::string& path) const;
  // Opens an existing folder the dialog may show; anything else leaves the list where it is.
  void NavigateTo(const std::string& folder);
  const std::string& CurrentFolder() const;
  // The text of the "Look in" line that is shown.
  std::string LookinText() const;
  void GotoRootFolder();
  void UpOneLevel();
  // The new folder's path, or empty when none was made.
  std::string CreateNewFolder();
  void SetViewStyle(TFileListStyle style);

  // --- names ---
  // Enter in the name edit.
  void OpenTypedName(const std::string& text);
  void OpenButtonClick();
  // A double click on a list item.
  void ActivateItem(const std::string& path);

  // --- bringing files ---
  // Copies chosen files into Destination (the current folder when empty);
  // true when a copy ran.
  bool BringFiles(const std::string& destination);
  // The list's pop-up: into the selected sub-folder, which then opens.
  void BringFilesFromMenu();
  // Chooses the files to bring; tests replace the system dialog through it.
  using TChooseFiles = std::function<bool(const std::string& filter, const std::string& title, QWidget* owner,
                                          std::vector<std::string>& files)>;
  static void SetChooseFilesHook(TChooseFiles hook);

  // --- controls ---
  QLabel* RootLabel() const { return rootLabel_; }
  QLineEdit* LookinEdit() const { return lookinEdit_; }
  QComboBox* LookinCombo() const { return lookinCombo_; }
  TAmbrelBmpButton* GotoRootButton() const { return gotoRootButton_; }
  TAmbrelBmpButton* UpButton() const { return upButton_; }
  TAmbrelBmpButton* NewFolderButton() const { return newFolderButton_; }
  TAmbrelBmpButton* ViewMenuButton() const { return viewMenuButton_; }
  QMenu* ViewMenu() const { return viewMenu_; }
  TRootedFileList* FileList() const { return list_; }
  QLineEdit* FileNameEdit() const { return fileNameEdit_; }
  TAmbrelFilterCombo* FilterCombo() const { return filterCombo_; }
  TPlacesSideBar* SideBar() const { return sideBar_; }
  TAmbrelButton* BringFileButton() const { return bringFileButton_; }
  TAmbrelButton* OpenButton() const { return openButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  // The list's pop-up as it would show now.
  QMenu* MakeListMenu();

  void done(int result) override;

protected:
  // The picture chooser's constructor.
  TOpenDialogForm(QWidget* parent, const char* name, const std::string& section, QSize designed,
                  std::vector<TPlaceGroup> groups);

  // Where the picture chooser differs.
  virtual std::string StartFolderOfRoot(const std::string& root) const { return root; }
  // What the dialog may open and choose: inside the root.
  virtual bool MayOpen(const std::string& path) const { return IsInsideRoot(path); }
  // A selected item that receives the default extension.
  virtual bool TakesDefaultExt(const std::string& path) const;
  virtual std::string LookinOf(const std::string& folder) const;
  // "Up One Level", Backspace and "Create New Folder".
  virtual bool MayClimbOrCreate() const;
  virtual void ItemSelected(const std::string& path);
  virtual void FolderShown() {}
  virtual void OpenButtonSteps();
  // The Open button's close: checked, and with a message for a missing file.
  void TryCloseWithOK();
  virtual void DoubleClicked(const std::string& path);
  virtual bool MayCloseWithOK();
  bool ValidateFile(const std::string& fileName);
  // Not found: the message, and false.
  bool FileNotFound(const std::string& fileName);
  void RunDefaultAction(const std::string& path);

  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QSplitter* ListSplitter() const { return splitter_; }
  QHBoxLayout* ToolBarLayout() const { return toolBarLayout_; }
  TDialogConventions* Conventions() const { return conventions_; }

  std::string lastItem_;

private:
  void build(const char* name, const std::string& section, QSize designed, std::vector<TPlaceGroup> groups);
  void runPlace(const std::string& word);
  void folderChanged();
  void selectionChanged();
  void nameTyped(const QString& text);
  void setNameText(const std::string& name);
  // The typed text as a path: the current folder in front when it has no
  // drive, the default extension for what is no folder.
  std::string typedPath(const std::string& text, bool withExt) const;
  std::string withDefaultExt(const std::string& path) const;
  void updateBringState();
  void readColumnWidths();
  void writeColumnWidths();
  bool copyFiles(const std::vector<std::string>& files, const std::string& destination);

  QLabel* rootLabel_ = nullptr;
  QLineEdit* lookinEdit_ = nullptr;
  QComboBox* lookinCombo_ = nullptr;
  QHBoxLayout* toolBarLayout_ = nullptr;
  TAmbrelBmpButton* gotoRootButton_ = nullptr;
  TAmbrelBmpButton* upButton_ = nullptr;
  TAmbrelBmpButton* newFolderButton_ = nullptr;
  TAmbrelBmpButton* viewMenuButton_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QSplitter* splitter_ = nullptr;
  TRootedFileList* list_ = nullptr;
  QLineEdit* fileNameEdit_ = nullptr;
  TAmbrelFilterCombo* filterCombo_ = nullptr;
  TPlacesSideBar* sideBar_ = nullptr;
  TAmbrelButton* bringFileButton_ = nullptr;
  TAmbrelButton* openButton_ = nullptr;
  TAmbrelButton* cancelButton_ = nullptr;
  TDialogConventions* conventions_ = nullptr;

  std::string fileName_;
  std::string defaultExt_;
  std::string siteFolder_;
  std::string filter_;
  int kind_ = 0;
  bool bringAttached_ = false;
  bool readOnly_ = false;
};

class TOpenPictureDialogForm : public TOpenDialogForm {
  Q_OBJECT

public:
  explicit TOpenPictureDialogForm(QWidget* parent = nullptr);
  ~TOpenPictureDialogForm() override;

  void SetSiteFolder(const std::string& siteFolder) override;

  // ".png", ".gif", ... : what the picture reader reads, in lower case.
  const QStringList& GraphicExtensions() const { return extensions_; }
  // The size a picture is previewed at in a pane: its own, or scaled by the
  // smaller ratio when it is wider or higher, halves rounded to even.
  static QSize FitPictureSize(QSize picture, QSize pane);

  // The queued request of a selection: only the last of several runs.
  void RequestPreview(const std::string& fileName);
  void UpdatePreview(const std::string& fileName);
  bool PictureLoaded() const { return pictureLoaded_; }
  // The previewed picture as painted (empty without one).
  const QImage& PreviewBitmap() const { return bitmap_; }
  // Pictures read for the preview so far.
  int PreviewLoads() const { return loads_; }
  // "Preview": the chosen picture at full size.
  void ShowPreview();
  TPicturePreviewForm* PreviewForm() const { return previewForm_; }

  QWidget* PicturePanel() const { return picturePanel_; }
  QLabel* PictureCaption() const { return pictureCaption_; }
  QWidget* PreviewImage() const { return previewImage_; }
  TAmbrelBmpButton* PreviewButton() const { return previewButton_; }

  void done(int result) override;

protected:
  std::string StartFolderOfRoot(const std::string& root) const override;
  bool MayOpen(const std::string& path) const override;
  bool TakesDefaultExt(const std::string& path) const override;
  std::string LookinOf(const std::string& folder) const override;
  bool MayClimbOrCreate() const override;
  void ItemSelected(const std::string& path) override;
  void FolderShown() override;
  void OpenButtonSteps() override;
  void DoubleClicked(const std::string& path) override;
  bool MayCloseWithOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* picturePanel_ = nullptr;
  QLabel* pictureCaption_ = nullptr;
  QWidget* previewImage_ = nullptr;
  TAmbrelBmpButton* previewButton_ = nullptr;
  QPointer<TPicturePreviewForm> previewForm_;
  QStringList extensions_;
  QImage bitmap_;
  bool pictureLoaded_ = false;
  bool loading_ = false;
  bool pending_ = false;
  std::string pendingFile_;
  bool posted_ = false;
  std::string postedFile_;
  int loads_ = 0;
};

// A picture at full size in a sizeable tool window.
class TPicturePreviewForm : public TUnscaledForm {
public:
  explicit TPicturePreviewForm(QWidget* parent = nullptr);
  ~TPicturePreviewForm() override;

  // Reads the picture (its first frame) and fits the window to it: the image
  // area becomes the picture's size (at least 2 x 2), or 100 x 100 for none.
  void LoadPicture(const std::string& fileName);
  const std::string& LoadedFile() const { return loadedFile_; }
  bool HasPicture() const { return !picture_.isNull(); }
  QFrame* BackPanel() const { return backPanel_; }
  QLabel* PreviewImage() const { return previewImage_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QFrame* backPanel_;
  QLabel* previewImage_;
  QImage picture_;
  std::string loadedFile_;
};

// The program's dialogs, made on first use; their destruction clears them.
TOpenDialogForm* OpenDialogForm();
TOpenPictureDialogForm* OpenPictureDialogForm();
// Reads the first frame of a picture file; a null image when it cannot.
QImage ReadPictureFile(const std::string& fileName);

}  // namespace qx
