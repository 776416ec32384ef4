#pragma once
// The studio's main window: the frame the page windows, the internal
// browser and the JAR download window live in (MDI children of a QMdiArea),
// the project explorer on the left, the docking panels the tool windows go
// into (QDockWidgets stand in for the old docking zones), the status bar, the
// window menu's lists of open pages, and what it keeps in the settings files.
// Commands, menus and toolbars are filled in by the command table; this class
// holds what they plug into.

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/eventlog.h"
#include "studio/mainsettings.h"
#include "studio/openpages.h"
#include "uikit/mrulist.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelCaption;
class TAmbrelStatusBar;
class TBarManager;
class TBuildCommands;
class TConsoleForm;
class TProjectCommands;
class TEFileFinder;
class TEPosSaver;
class TIniFile;
class TMainFormCommands;
class TMainPageWindowHost;
class TPageCommands;
class TPageForm;
class TProjectHandler;
class TProjectSite;
class TQXBrowsersList;
class TQXFontHistory;
class TSiteCommands;
class TStudioAlive;

// The private messages of the page windows and the form designer, by their
// old numbers (the first user message is 1024).
enum TMainFormMessage : int {
  WM_PAGE_OPENED = 1324,
  WM_PAGE_NAME_CHANGED = 1325,
  WM_PAGE_CLOSED = 1326,
  WM_UPDATE_SAVE_STATE = 1334,
  WM_DESIGNER_PALETTE_CHOICE = 2029,
  WM_DESIGNER_COMPONENT_INSERTED = 2031,
};

// What the main window asks of the project controller; the program binds it
// to the controller, tests to fakes. An empty member means "no project".
struct TMainFormProject {
  std::function<bool()> IsOpen;
  // Studio notation; empty without a project.
  std::function<std::string()> FileName;
  std::function<bool()> ReadOnly;
  std::function<std::string()> Id;
  // Asks to save a modified project; false when the user cancels.
  std::function<bool()> Close;
  std::function<bool(const std::string& file)> Open;
  std::function<bool()> Modified;
  std::function<bool()> Opening;
  // The preview of the active page; raises on failure, with the processor's
  // error file named in ErrorFile when it wrote one.
  std::function<void(bool write, std::string& outputFile, std::string& errorFile)> PreviewPage;
  // Outside changes and the project folder watcher (activation).
  std::function<void()> CheckOutsideChanges;
  std::function<void(bool run)> RunFolderWatcher;
};

// Steps the main window calls that others build; empty ones do nothing.
struct TMainFormHooks {
  std::function<void()> ShowFirstAid;
  std::function<void()> ShowStartPage;
  std::function<void()> ShowContextHelp;
  // This instance started the local server (it then stops it quietly at close).
  std::function<bool()> ServerStartedHere;
  std::function<void()> StopServerQuietly;
  std::function<void()> ReleaseInsertTool;
  // Recomputes the commands that follow the explorer.
  std::function<void()> UpdateExplorerActions;
  std::function<void()> UpdateSaveActions;
  std::function<void()> RefreshActivePageSelection;
  // Rewrites the open project's "pagedesign" and "pagedefaults".
  std::function<void()> WriteProjectPageDesign;
  // The library explorer reads its view again (Refresh Library).
  std::function<void()> ReloadLibrary;
  // A new project's first site gets its template, data-source page, folder and first page.
  std::function<void(TProjectSite* site)> SetUpNewSite;
  // The new-page template choice follows the opened project (prefix included).
  std::function<void(const std::string& templ)> SetSelectedTemplate;
};

// A tool window that another part makes (the Property Editor, the Library
// Explorer): how it is made, docked and told to float; registered by its
// own part, restored by the main window from its positions.ini section.
struct TToolWindowMaker {
  std::function<QWidget*(QWidget* owner)> Create;
  std::function<void(QWidget* window, bool docked)> SetDocked;
  std::function<bool(QWidget* window)> IsDocked;
  // Optional: restores the window at start-up in its own way (FirstStart:
  // the main window found no main.ini) instead of by Visible and Docked.
  std::function<void(QWidget* window, bool firstStart)> Restore;
  // Optional: the dock site written as the integer "DockedSite".
  std::function<int(QWidget* window)> DockSite;
};
void RegisterToolWindowMaker(const std::string& section, TToolWindowMaker maker);
const std::map<std::string, TToolWindowMaker>& ToolWindowMakers();

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  // Construction and the creation handler; BuildMode skips the interactive extras.
  explicit TMainForm(QWidget* parent = nullptr, TMainFormProject project = {}, TMainFormHooks hooks = {});
  ~TMainForm() override;

  // --- components ---
  QMdiArea* MdiArea() const { return mdiArea_; }
  QDockWidget* ExplorerDock() const { return explorerDock_; }
  QWidget* ExplorerPanel() const { return explorerPanel_; }
  TAmbrelCaption* ExplorerCaptionPanel() const { return explorerCaption_; }
  QTreeWidget* ExplorerTreeList() const { return explorerTree_; }
  QWidget* PEditPanel_Bottom() const { return peditBottom_; }
  QWidget* PEditPanel_Right() const { return peditRight_; }
  QDockWidget* RightDock() const { return rightDock_; }
  QWidget* MsgPanel() const { return msgPanel_; }
  QDockWidget* MsgDock() const { return msgDock_; }
  TAmbrelStatusBar* MainStatusBar() const { return statusBar_; }
  TEMRULister& OpenedPagesList() { return openedPagesList_; }
  TEMRULister& MRUsedLister() { return mruLister_; }
  TVantorEventHandler& SystemEventLog() { return systemEventLog_; }
  TEFileFinder* HistoryFinder() const { return historyFinder_; }
  TEPosSaver* EFormPosSaver() const { return posSaver_; }
  QTimer& LoadTimer() { return loadTimer_; }
  QTimer& BuiltHostCheckTimer() { return builtHostCheckTimer_; }
  QTimer& ContextLoadTimer() { return contextLoadTimer_; }
  QTimer& HelperTomcatCheckTimer() { return helperTomcatCheckTimer_; }
  TBarManager& BarManager() { return *barManager_; }
  const std::vector<QToolBar*>& Bars() const { return bars_; }
  QToolBar* FindBar(const QString& name) const;
  QMenu* WindowMenu() const { return windowMenu_; }
  QMenu* OtherPagesMenu() const { return otherMenu_; }
  // "Recent pages list" entries as the window menu shows them.
  const TOpenPagesLists& PagesLists() const { return pages_; }
  QAction* FindAction(const QString& objectName) const;
  // A command of the command table by name; nil for none.
  QAction* Action(const char* name) const;
  // Runs the command unless it is disabled or hidden; whether it ran.
  bool ExecuteCommand(const char* name);
  // The command table of the window and its command states.
  TMainFormCommands& Commands() const { return *commands_; }
  // The project, build, publish, server and test commands.
  TProjectCommands& ProjectCommands() const { return *projectCommands_; }
  TBuildCommands& BuildCommands() const { return *buildCommands_; }
  // The page commands and the site, folder and file commands of the explorer.
  TPageCommands& PageCommands() const { return *pageCommands_; }
  TSiteCommands& SiteCommands() const { return *siteCommands_; }

  // --- state ---
  TMainFormProject& Project() { return project_; }
  TMainFormHooks& Hooks() { return hooks_; }
  TProjectHandler* Controller() const { return controller_.get(); }
  bool FirstRun() const { return firstRun_; }
  bool PositionsMissing() const { return positionsMissing_; }
  bool ErrorsUnseen() const { return errorsUnseen_; }
  bool InsertArmed() const;
  bool FullScreen() const { return fullScreen_; }
  const std::string& LastFolder() const { return lastFolder_; }
  TPageDesign& PageDefaults() { return pageDefaults_; }
  TPageDesign& PageDesign() { return pageDesign_; }
  const TOtherSettings& OtherSettings() const { return otherSettings_; }
  // The controller's shared lists, which the settings fill.
  TQXFontHistory& FontHistory();
  TQXBrowsersList& Browsers();
  std::vector<std::string>& CustomColors();

  // Set while "Close All Pages" runs, and while the options dialog is applied.
  bool ClosingAllPages = false;
  bool ApplyingOptions = false;
  bool HtmlLayout() const;
  bool ElementBordersShown() const;
  // The View commands' grid and resolution markers: the open project and the page windows follow.
  void SetShowGrid(bool show);
  void SetShowResMarkers(bool show);
  // The full recomputation of the command states, for a page window when one is given.
  void UpdateActionStates(QWidget* window = nullptr);

  // --- the window ---
  void UpdateCaption(const std::string& projectFile);
  void SetExplorerVisible(bool visible);
  bool ExplorerVisible() const;
  int ExplorerWidth() const;
  void SetExplorerWidth(int width);
  void SetFullScreen(bool on);
  void SelectNextWindow();
  void SelectPreviousWindow();
  void SaveToolWindowStates();
  void ToggleEventLog();
  void ShowHideXmlDataViewer();
  void ShowHideConsole();
  void ShowTipOfDay(bool toggle);
  void ShowShortcuts();
  void ShowAboutBox();
  // Makes the internal browser, as the active MDI child, when there is none.
  void ShowInternalBrowser();
  // F4, F5: the Property Editor and the Library Explorer, when their makers are registered.
  void ShowHideMadeToolWindow(const std::string& section);
  void ShowHidePropertyEditor() { ShowHideMadeToolWindow("ObjInspector"); }
  void ShowHideLibraryExplorer() { ShowHideMadeToolWindow("LibraryExplorer"); }
  // The tool window another part makes, by its section; nil before it is made.
  QWidget* MadeToolWindow(const std::string& section) const;
  // What the View checks follow: the windows themselves, not the checks.
  bool ToolWindowShowing(const std::string& section) const;
  bool ConsoleShowing() const;
  TConsoleForm* ConsoleWindow() const;
  bool TipOfDayShowing() const;
  // The commands the window always shows (or hides), also after a toolbar reset.
  void ApplyFixedActionVisibility();
  // Whether Node is among the children of Parent (of the whole tree when Parent is nil), depth first.
  bool ExplorerContainsNode(const QTreeWidgetItem* parent, const QTreeWidgetItem* node) const;
  // Whether a help document is named for the file of the focused explorer node; false on any failure.
  bool HasHelpFile();
  // The docking panels' rules for a dragged tool window: whether Site takes
  // Window, the rectangle it proposes, and what follows a drop.
  bool DockSiteAccepts(const QWidget* site, const QWidget* window) const;
  QRect DockDragRect(const QWidget* site, const QWidget* window, const QRect& proposed) const;
  void DockDropped(QWidget* site, QWidget* window, const QSize& undocked);
  // Makes the tool window when missing and shows it; none without its maker.
  QWidget* ShowMadeToolWindow(const std::string& section);

  // --- help (helpcommands.cpp, welcomeform.cpp, startpageform.cpp) ---
  // F1: the help page of the focused window; Handled tells the key was taken.
  void ShowContextHelp(bool& handled);
  // The application's help requests: CallHelp says whether the help engine may run.
  bool SystemEventsHelp(int command, int data, bool& callHelp);
  // The First Aid window on Page ("introduction.htm" when empty).
  void ShowFirstAid(bool firstRun, const std::string& page = "");
  // The news check; OnceADay: at most one automatic check a day.
  void ShowStartPage(bool onceADay);

  // --- settings ---
  void ReadMainSettings();
  void WriteMainSettings();
  void ReadRecentAndPageOptions();
  void WriteRecentAndPageOptions();
  void ReadBrowserList();
  void WriteBrowserList();
  void ReadOtherSettings();
  void ReadShortcuts();
  void LoadToolbarLayout();
  void SaveToolbarLayout();
  void ReadCustomColors();
  void WriteCustomColors();
  int GetResolutionIndex() const;

  // --- events ---
  // Whether the error was shown in a box (it always is logged, unless a
  // message of the model or the designer, which is only shown).
  bool SystemEventsException(const std::exception& e);
  void SystemEventLogAddItem(int index);
  void SystemEventsHint(const QString& hint);
  void SystemEventsActivate();
  void SystemEventsDeactivate();
  // The window menu's entry of the active page window is the ticked one.
  void SyncOpenedPagesLists();
  const std::vector<QAction*>& RecentPageActions() const { return recentActions_; }
  // The status panel "Check event log".
  bool CheckEventLogShown() const;
  // The preview of the active page; OutputFile is empty when none was made.
  // Failures go to the event log; an unexplained one is raised again.
  void GeneratePreview(bool write, std::string& outputFile);
  void StartProgressGauge();
  void StopProgressGauge();
  int GaugePosition() const;
  // Each tick of LoadTimer: the gauge moves on by 5 and wraps from 100 to 0.
  void LoadTimerTimer();

  // --- private messages ---
  // Posted by page windows (queued): 1324, 1325, 1326.
  void PostPageOpened(QWidget* window, const QString& caption);
  void PostPageNameChanged(QWidget* window, const QString& caption);
  void PostPageClosed(QWidget* window, const QString& caption);
  // Connects a page window's messages, which are these.
  void AttachPageWindow(TPageForm* window);
  // Sent (direct): 1334.
  void SendUpdateSaveState();
  // The designer's palette: 2029 and 2031.
  void DesignerPaletteChoice();
  void DesignerComponentInserted();

  // Brings the window to the front (the "IS_QXDESIGNER_ALIVE" ping).
  void BringToFront();

  // The toolbar list of a right click on the bar area; a caption's single "&" is shown, not taken as a mnemonic.
  QMenu* createPopupMenu() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void PageListsChanged();
  // The window closed: the program ends with it.
  void Closed();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void buildFrame();
  void buildMenus();
  void buildStatusBar();
  void formCreate();
  void formShow();
  bool formCloseQuery();
  void formClose();
  void applyFirstRunLayout();
  void restoreToolWindows();
  void runFirstAid();
  void restoreConsole();
  void restoreXmlDataViewer();
  void restoreMadeToolWindows();
  // Keeps the View checks in step with the window.
  void followToolWindow(QWidget* window);
  void pageOpened(QWidget* window, const QString& caption);
  void pageNameChanged(QWidget* window, const QString& caption);
  void pageClosed(QWidget* window);
  void refillWindowMenu();
  void updateCheckEventLog();
  void installHosts();
  void installCommands();
  void bindController();
  TIniFile mainIni() const;
  bool mainIniExists() const;

  TMainFormProject project_;
  TMainFormHooks hooks_;

  QMdiArea* mdiArea_ = nullptr;
  QDockWidget* explorerDock_ = nullptr;
  QWidget* explorerPanel_ = nullptr;
  QSplitter* explorerSplitter_ = nullptr;
  TAmbrelCaption* explorerCaption_ = nullptr;
  QTreeWidget* explorerTree_ = nullptr;
  QWidget* peditBottom_ = nullptr;
  QDockWidget* rightDock_ = nullptr;
  QWidget* peditRight_ = nullptr;
  QDockWidget* msgDock_ = nullptr;
  QWidget* msgPanel_ = nullptr;
  TAmbrelStatusBar* statusBar_ = nullptr;
  TEPosSaver* posSaver_ = nullptr;
  TEFileFinder* historyFinder_ = nullptr;
  std::unique_ptr<TBarManager> barManager_;
  TMainFormCommands* commands_ = nullptr;        // a child of the window
  TProjectCommands* projectCommands_ = nullptr;  // children of the window
  TBuildCommands* buildCommands_ = nullptr;
  TSiteCommands* siteCommands_ = nullptr;  // children of the window
  TPageCommands* pageCommands_ = nullptr;
  std::vector<QToolBar*> bars_;
  QMenu* windowMenu_ = nullptr;
  QMenu* otherMenu_ = nullptr;
  QAction* otherMenuAction_ = nullptr;
  QAction* recentPlaceholder_ = nullptr;
  std::unique_ptr<TMainPageWindowHost> pageHost_;
  // The program's project controller; none while a test's project stands in.
  std::unique_ptr<TProjectHandler> controller_;
  std::vector<QAction*> recentActions_;
  QAction* checkEventLogAction_ = nullptr;
  QAction* explorerAction_ = nullptr;
  QAction* fullScreenAction_ = nullptr;
  std::map<std::string, QPointer<QWidget>> madeToolWindows_;

  TEMRULister openedPagesList_;
  TEMRULister mruLister_;
  TOpenPagesLists pages_;
  TVantorEventHandler systemEventLog_;
  QTimer loadTimer_, builtHostCheckTimer_, contextLoadTimer_, helperTomcatCheckTimer_;

  TPageDesign pageDefaults_;
  TPageDesign pageDesign_;
  TOtherSettings otherSettings_;

  std::string lastFolder_;
  QRect normalBounds_;
  Qt::WindowStates savedWindowState_ = Qt::WindowNoState;
  QByteArray savedGeometry_;
  int screenArea_ = 0;
  int gauge_ = 0;
  bool firstRun_ = false;
  bool positionsMissing_ = false;
  bool errorsUnseen_ = false;
  bool fullScreen_ = false;
  bool shownOnce_ = false;
  bool closing_ = false;
};

// The one main window while it exists.
extern TMainForm* MainForm;
// ShuttingDown is set while the close query runs and kept when closing is allowed.
extern bool ShuttingDown;

}  // namespace qx
