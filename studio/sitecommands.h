#pragma once
// The main window's site, folder and file commands: new, remove and restore
// a site; restore pages and page variants that lie on the disk; create,
// remove and restore folders; insert, change, bring in and remove files.
// Each acts on the node selected in the project explorer.
//
// Every path made of names from project files or the disk is checked to lie
// inside the project folder before anything on the disk is touched.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace qx {

class TDovaruVivaForm;
class TEFolder;
class TEPage;
class TExplorerTreeList;
class TFileItem;
class TInsertFileForm;
class TInsertFolderForm;
class TInsertPageForm;
class TMainForm;
class TOMNode;
class TProjectHandler;
class TProjectSite;
class TRestoreFoldersForm;

class TSiteCommands : public QObject {
public:
  TSiteCommands(QWidget* owner, TExplorerTreeList* tree, std::function<TProjectHandler*()> controller);
  ~TSiteCommands() override;

  // --- the selection ---
  TProjectSite* GetSelectedSite() const;
  TEFolder* GetSelectedFolder() const;
  TFileItem* GetSelectedFileItem() const;
  TEPage* GetSelectedPage(bool includeTemplates) const;
  TEPage* GetSelectedSiteTemplate() const;

  // --- commands ---
  void NewSite();
  void SetUpNewSite(TProjectSite* site);
  bool SaveSiteFile(TProjectSite* site);
  void RemoveSelectedSite();
  bool CanRemoveSite(TProjectSite* site);
  void RestoreSite();
  void RestorePages();
  void RestorePageVariants();
  void NewFolder();
  void RemoveSelectedFolder();
  void RestoreFolders();
  void InsertFiles();
  void ChangeFile();
  void BringFiles();
  void RemoveSelectedFile();

  // The folder (absolute, with "\") file commands put files into, made when
  // missing; raises the designer error for a selection that holds no files.
  std::string TargetFolder();
  // The file names already present in the target of the selection.
  std::vector<std::string> PresentNames();

  // --- what the commands show; tests put their own answers here ---
  // Each gets the prepared dialog and answers whether the user chose OK.
  std::function<bool(TInsertPageForm& dialog)> RunInsertPage;
  std::function<bool(TInsertFileForm& dialog)> RunInsertFile;
  std::function<bool(TInsertFolderForm& dialog)> RunInsertFolder;
  std::function<bool(TDovaruVivaForm& dialog)> RunRestoreSite;
  std::function<bool(TRestoreFoldersForm& dialog)> RunRestoreFolder;
  // The files to bring in; false when the user cancelled.
  std::function<bool(std::vector<std::string>& files)> ChooseFilesToBring;
  // Makes the site's first page ("index"), as New Page does; the page or none.
  std::function<TEPage*(TProjectSite* site, const std::string& name)> NewPage;
  // Re-entry guards shared with the page commands.
  std::function<bool()> CreatingPage;
  std::function<void()> UpdateExplorerActions;

  TInsertPageForm& InsertPageForm();
  TInsertFileForm& InsertFileForm();
  TInsertFolderForm& InsertFolderForm();
  TDovaruVivaForm& DovaruVivaForm();
  TRestoreFoldersForm& RestoreFoldersForm();

  bool CreatingSite = false;

private:
  TProjectHandler* controller() const { return controller_ ? controller_() : nullptr; }
  TOMNode* selectedObject() const;
  // Inside the project folder; otherwise "An error occurred while <what>" with the path in the event log.
  bool insideProject(const std::string& path, const std::string& what) const;
  void refreshExplorer();

  QWidget* owner_;
  TExplorerTreeList* tree_;
  std::function<TProjectHandler*()> controller_;
  std::unique_ptr<TInsertPageForm> insertPage_;
  std::unique_ptr<TInsertFileForm> insertFile_;
  std::unique_ptr<TInsertFolderForm> insertFolder_;
  std::unique_ptr<TDovaruVivaForm> dovaruViva_;
  std::unique_ptr<TRestoreFoldersForm> restoreFolders_;
};

// Makes the commands of the main window and binds their actions.
TSiteCommands* InstallSiteCommands(TMainForm& form);

}  // namespace qx
