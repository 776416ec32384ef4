#pragma once
// The main window's project commands over the project controller: new,
// open (two passes), close, save all, the recently used projects, the
// project's dialogs, and the page-design settings that follow the open
// project into every page window.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "studio/mainsettings.h"

class QAction;
class QMenu;

namespace qx {

class TMainForm;
class TPageForm;
class TProject;
class TProjectHandler;

// The last part of a new project's path: an ASCII letter, digit or "_" first,
// then letters, digits, "_" or "-".
bool IsValidProjectName(const std::string& name);

// The dialogs the commands run; tests put their answers in.
struct TProjectCommandHooks {
  // The folder picker "Create new project"; false on Cancel.
  std::function<bool(const std::string& initialDir, std::string& folder)> PickFolder;
  // "Open an existing project"; false on Cancel.
  std::function<bool(const std::string& initialDir, std::string& file)> PickProjectFile;
  // The local server for the open project; what may run is decided by the caller.
  std::function<void()> StartServer;
  // The build-host check, the server start and "Deploy the Application" after an open.
  std::function<void()> AfterOpen;
  // Asked before the controller closes the project; what it answers runs once
  // the close succeeded (the context file of the closed project goes).
  std::function<std::function<void()>()> BeforeClose;
  std::function<bool()> ServerRunning;
  std::function<void()> ProjectProperties;
  std::function<void()> DeploymentConfiguration;
  std::function<void()> ServerItemTypes;
};
TProjectCommandHooks StandardProjectCommandHooks();

class TProjectCommands : public QObject {
public:
  TProjectCommands(TMainForm* form, TProjectHandler* controller);

  TProjectCommandHooks& Hooks() { return hooks_; }
  TProject* GetProject() const;

  // --- the commands ---
  bool NewProject();
  bool CreateProject(const std::string& path, bool askOverwrite);
  void OpenProjectWithDialog();
  bool OpenProject(const std::string& fileName);
  bool OpenProjectFile(const std::string& fileName);
  bool CloseProject();
  bool SaveAll();
  bool SaveModifiedPages();
  void ProjectProperties();
  void DeploymentConfiguration();
  void ServerItemTypes();

  // --- recently used projects ---
  // Newest first, as the "Reopen" menu shows them.
  std::vector<std::string> RecentProjects() const;
  void Reopen(int menuIndex);
  void ClearRecentProjects();
  void RemoveInvalidRecentProjects();
  const std::string& LastProjectFolder() const { return lastProjectFolder_; }
  void SetLastProjectFolder(const std::string& folder) { lastProjectFolder_ = folder; }
  bool CreatingProject() const { return creatingProject_; }

  // --- page design ---
  void ResetPageDesignSettings();
  void StorePageDesignDefaults();
  void ApplyProjectPageDesign();
  // The effective values into the project's "pagedefaults" and "pagedesign",
  // without marking it modified.
  void WriteProjectPageDesign();
  // The View menu's grid and marker flags in the open project's "pagedesign"; a change marks it modified.
  void SetProjectGridFlags(bool showGrid, bool showMarkers);
  void SetGridStepX(int step);
  void SetGridStepY(int step);
  void SetDefaultPageWidth(int width);
  void SetDefaultPageHeight(int height);
  void SetGridColor(int color);
  void SetResMarkerColor(int color);
  bool ApplyingPageDesign() const { return applyingPageDesign_; }

private:
  std::string initialFolder() const;
  bool closeAllPages();
  void refillReopenMenu();
  void pushToPages(const std::function<void(TPageForm*)>& apply);

  TMainForm* form_;
  TProjectHandler* controller_;
  TProjectCommandHooks hooks_;
  std::string lastProjectFolder_;
  bool creatingProject_ = false;
  bool replaceRefused_ = false;
  bool applyingPageDesign_ = false;
  QMenu* reopenMenu_ = nullptr;
  std::vector<QAction*> reopenActions_;
};

}  // namespace qx
