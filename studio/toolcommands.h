#pragma once
// The main window's commands that hand the project's files to other
// programs: the user's tool commands ("Tools") and explorer commands ("Shell
// Commands"), the associated program, the editor program, the folder window,
// the small menu that stands in for the desktop shell's own context menu, and
// the "Browsers" list of the preview. The file an explorer node stands for is
// worked out here too.
//
// Programs start with an argument list, never through a shell: the stored
// parameters are split into arguments first and the placeholders are filled
// in inside each argument (foundation/commandargs.h).

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace qx {

class TCommandItem;
class TMainForm;
class TProjectHandler;

// The file (drive form) an explorer node stands for; empty for elements,
// other nodes, no project, and on any error.
std::string GetNodeFileName(const QTreeWidgetItem* node, TProjectHandler* controller);
// The folder (drive form, trailing backslash) of the node for "Open Folder...".
std::string GetNodeFolderName(const QTreeWidgetItem* node, TProjectHandler* controller);

// What starting a command means.
struct TCommandLaunch {
  std::string Program;  // native; a bare name as found along the search path
  std::vector<std::string> Arguments;
  std::string WorkingDir;  // native
};
// A tool command (no file): its parameters split, nothing replaced. With a
// file (an explorer command) the placeholders are filled in. None when the
// program is not found.
std::optional<TCommandLaunch> PrepareCommand(const TCommandItem& command, const std::string* fileName);
bool StartCommand(const TCommandLaunch& launch);

// Shell-menu states: no file, file only, folder only, file and folder.
enum TShellMenuState : int { smsNone = 0, smsFile = 1, smsFolder = 2, smsFileAndFolder = 3 };
// Shell-menu modes: the file, the folder, both.
enum TShellMenuMode : int { smmFile = 1, smmFolder = 4, smmFileAndFolder = 5 };

class TToolCommands : public QObject {
  Q_OBJECT
public:
  explicit TToolCommands(TMainForm& form);
  ~TToolCommands() override;

  // The "Tools" list and the explorer's "Shell Commands" list, rebuilt from the command list.
  void FillShellCommandMenus();
  // The "Browsers" list of the preview: internal, system default, then the browser list.
  void FillBrowserMenu();
  QMenu* ToolItemsMenu() const { return toolMenu_; }
  QMenu* SentToItemsMenu() const { return sentToMenu_; }
  QMenu* BrowsersMenu() const { return browsersMenu_; }

  // The file and folder of the selected explorer node.
  std::string GetNodeFileName() const;
  std::string GetNodeFolderName() const;

  // A click on an entry of "Tools" or "Shell Commands" (the command's index).
  void RunToolCommand(int index);
  void RunExplorerCommand(int index);
  void OpenWithAssociatedProgram();
  void OpenWithEditor();
  void OpenFolder();
  // A click on an entry of "Browsers".
  void PreviewInBrowser(int index);

  // What the selected node offers to the shell menu.
  int ShellMenuState() const;
  // The captions and visibility of the three shell-menu commands for the selected node.
  void UpdateShellMenuCommands();
  // The shell menu of the file, the folder or both at the point; false when
  // the mode is refused or there is nothing to show.
  bool ShowShellMenu(int mode, const QPoint& screenPoint);
  // The names (drive form) the last shell menu covered, and the menu.
  const std::vector<std::string>& ShellMenuNames() const { return shellNames_; }
  QMenu* LastShellMenu() const { return shellMenu_; }

signals:
  // Both command lists were rebuilt (the library explorer refills its own list then).
  void ShellCommandMenusFilled();

private:
  QTreeWidgetItem* selectedNode() const;
  TProjectHandler* controller() const;

  TMainForm& form_;
  QMenu* toolMenu_ = nullptr;
  QMenu* sentToMenu_ = nullptr;
  QMenu* browsersMenu_ = nullptr;
  QAction* sentToItem_ = nullptr;
  QPointer<QMenu> shellMenu_;
  std::vector<std::string> shellNames_;
};

// Made once by the main window; the one of the window, or none.
TToolCommands* InstallToolCommands(TMainForm& form);
TToolCommands* ToolCommandsOf(TMainForm& form);

}  // namespace qx
