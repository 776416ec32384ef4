/*
 * Builds and runs the studio's main window: an MDI area for the pages, docks for the explorer, the
 * property editor and the messages, and the menus, toolbars and status bar around them. The
 * constructor assembles these in a fixed order, binds a project controller when the caller brings
 * no project, and installs commands that work back on the window through callbacks in project_,
 * hooks_ and several global host structures. Page windows report through signals that keep two
 * page lists and the window menu in step. Settings are read during construction and on the first
 * show, and written around closing. Closing first asks the project to close and then shuts the
 * tool windows; the destructor removes the page windows before the controller.
 */
#include "studio/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controller/activepage.h"
#include "controller/controllerlists.h"
#include "controller/elementcommands.h"
#include "controller/projecthandler.h"
#include "controller/targetelement.h"
#include "deploy/gui/consoleform.h"
#include "deploy/server/localserver.h"
#include "designer/elementinsertion.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/buildstate.h"
#include "foundation/gui/rollupform.h"
#include "foundation/gui/startup.h"
#include "foundation/gui/winutils.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "model/notify.h"
#include "pagemodel/project.h"
#include "studio/aboutform.h"
#include "studio/actionrules.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/actionsstate.h"
#include "studio/appevents.h"
#include "studio/buildcommands.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/dialogs/tipofday.h"
#include "studio/elementactions.h"
#include "studio/elementsearch.h"
#include "studio/eventlogviewer.h"
#include "studio/explorertree.h"
#include "studio/formatbarcommands.h"
#include "studio/helpcommands.h"
#include "studio/helpviewer.h"
#include "studio/internalbrowser.h"
#include "studio/librarysave.h"
#include "studio/pagecommands.h"
#include "studio/pagehost.h"
#include "studio/preview.h"
#include "studio/projectcommands.h"
#include "studio/richtextformatdialogs.h"
#include "studio/sitecommands.h"
#include "studio/splash.h"
#include "studio/startup.h"
#include "studio/toolcommands.h"
#include "studio/toolwindow.h"
#include "studio/welcomeform.h"
#include "studio/wizardwindow.h"
#include "studio/xmldataviewer.h"
#include "uikit/actionicons.h"
#include "uikit/captionbar.h"
#include "uikit/filefinder.h"
#include "uikit/mac/imagelist.h"
#include "uikit/possaver.h"
#include "uikit/shortcuts/shortcutsform.h"
#include "uikit/statusbar.h"
#include "uikit/toolbarrows.h"

namespace qx {

// Set by the constructor. The destructor clears it only while it still points to the window being
// destroyed, so the pointer to a newer window survives the end of an older one.
TMainForm* MainForm = nullptr;
// True from the start of formCloseQuery, thus also while the project is being asked to close. A
// refused close sets it back to false. While it is set, SystemEventsActivate and
// SystemEventsDeactivate do nothing.
bool ShuttingDown = false;

namespace {

constexpr const char* kProduct = "Quillon Application Studio";
constexpr int kExplorerWidth = 210;

// The map is created by the first call, so a maker registered during the static initialisation of
// another source file already finds it constructed.
std::map<std::string, TToolWindowMaker>& Makers() {
  static std::map<std::string, TToolWindowMaker> makers;
  return makers;
}

// The QPointer turns null when the console is deleted, whoever deletes it. Callers therefore test
// it before each use and make a new console when it is empty.
QPointer<TConsoleForm>& Console() {
  static QPointer<TConsoleForm> console;
  return console;
}

QPointer<TTipOfDayForm>& TipOfDay() {
  static QPointer<TTipOfDayForm> tip;
  return tip;
}

// Takes a path in the studio's own form and converts it before asking the file system. A directory
// of that name does not count as existing.
bool NativeFileExists(const std::string& studioPath) {
  return QFileInfo(ToQString(ToNativePath(studioPath))).isFile();
}

// Runs one step of creation, showing or closing; a failure leaves its
// window or setting at the default and the rest goes on.
template <class F>
void Guarded(F&& step) {
  // Swallows exceptions derived from std::exception and lets others through. The rest of a step is
  // lost from the throw on, so actions that have to fail independently of each other need a
  // Guarded call of their own.
  try {
    step();
  } catch (const std::exception&) {
  }
}

// An empty title bar: the docks of the frame show no caption of their own.
// With a layout its size hint is empty rather than invalid.
QWidget* NoTitleBar(QWidget* dock) {
  auto* bar = new QWidget(dock);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  return bar;
}

// The part of the primary screen left free by task bars and the like, or 1024 x 768 at the origin
// when no screen is reported.
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// The section name is the key for the maker, for the made window and for its stored settings. A
// second registration under the same name replaces the maker but leaves a window already made by
// the first one in place.
void RegisterToolWindowMaker(const std::string& section, TToolWindowMaker maker) {
  Makers()[section] = std::move(maker);
}

const std::map<std::string, TToolWindowMaker>& ToolWindowMakers() {
  return Makers();
}

// --- construction ---------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* parent, TMainFormProject project, TMainFormHooks hooks)
    : QMainWindow(parent), project_(std::move(project)), hooks_(std::move(hooks)) {
  // Set first, so that code called during construction can already find the window through the
  // global.
  MainForm = this;
  setObjectName("MainForm");
  setMinimumSize(500, 200);
  // Closing hides the window and leaves the object alive: closeEvent still works with it after the
  // base class has handled the event.
  setAttribute(Qt::WA_DeleteOnClose, false);
  positionsMissing_ = false;
  Guarded([this] { lastFolder_ = PathOrganizer().GetProjectsDir(); });
  mruLister_.SetMaxCount(10);
  // Has to exist before buildMenus, which fills it with the commands. ReadShortcuts and the
  // shortcut editor later work on the same object.
  barManager_ = std::make_unique<TBarManager>();

  // The order of the three matters: the menus and docks need the frame, and the status bar
  // attaches checkEventLogAction_, which buildMenus has to have fetched.
  buildFrame();
  buildMenus();
  buildStatusBar();

  // The stored layout of the window.
  posSaver_ = new TEPosSaver(this);
  posSaver_->OnLoad = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection("Main");
  };
  // Loading and saving share one handler, so both go to the section "Main" of the same positions
  // file.
  posSaver_->OnSave = posSaver_->OnLoad;
  // Only remembered here; formShow answers it with the default place, size and explorer width once
  // the window is first shown.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { positionsMissing_ = true; };
  // Ties the main settings to the stored position: whenever the position has been saved, the
  // explorer width, view checks and font history are written too.
  posSaver_->OnAfterSave = [this](TEPosSaver*) { Guarded([this] { WriteMainSettings(); }); };
  // The handlers are assigned before this call, so whatever it triggers reaches them.
  posSaver_->Loaded();

  // Page-design defaults; with no project the current values are the defaults.
  pageDefaults_ = TPageDesign{};
  // pageDefaults_ holds the user's defaults and pageDesign_ the values in force. They are separate
  // because an open project can bring its own values, which must not overwrite the defaults.
  pageDesign_ = pageDefaults_;
  Action("actViewGrid1")->setChecked(pageDesign_.ShowGrid);
  Action("actViewResolutionMarkers1")->setChecked(pageDesign_.ShowResMarkers);
  Action("actRunChangeSnapToGrid")->setChecked(pageDesign_.Snap);
  pageHost_ = std::make_unique<TMainPageWindowHost>(*this);
  SetPageWindowHost(pageHost_.get());
  // The last bounds in the normal window state; moveEvent and resizeEvent keep it up to date from
  // here on.
  normalBounds_ = geometry();

  loadTimer_.setInterval(100);
  connect(&loadTimer_, &QTimer::timeout, this, [this] { LoadTimerTimer(); });
  builtHostCheckTimer_.setInterval(2000);
  contextLoadTimer_.setInterval(9000);
  helperTomcatCheckTimer_.setInterval(8000);
  builtHostCheckTimer_.start();

  historyFinder_ = new TEFileFinder(this);
  historyFinder_->SetMasks("hi*.tmp");
  historyFinder_->SetRecursive(false);

  systemEventLog_.OnAddItem = [this](void*, int index) { SystemEventLogAddItem(index); };
  // Without a project of its own (a test's) the window makes the program's controller.
  if (!project_.IsOpen) bindController();
  installHosts();
  // Runs after bindController, since the project and build commands take the controller pointer
  // when they are constructed. The pointer is null when the caller supplied its own project
  // functions.
  installCommands();
  InstallExplorerTree(*this);
  // The result is handed to the page commands on the next line, so these two calls cannot change
  // places.
  siteCommands_ = InstallSiteCommands(*this);
  pageCommands_ = InstallPageCommands(*this, siteCommands_);
  InstallStudioDialogCommands(*this);
  // The active-page queries look at the page windows of this area.
  SetPageWindowArea(mdiArea_);
  InstallElementActions(*this);
  InstallHelpCommands(*this);
  InstallWizardWindows(*this);
  // Tools, shell commands, element search and library saves.
  InstallToolCommands(*this);
  InstallElementSearch(*this);
  InstallLibrarySaveCommands(*this);
  // Comes last because it reads the settings and restores the tool windows, which needs the
  // actions, the explorer tree, the hosts and the command objects set up above.
  formCreate();
}

TMainForm::~TMainForm() {
  // The page windows go first, while the controller their controls report to still exists;
  // their messages must not reach this window meanwhile.
  if (mdiArea_)
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (auto* page = qobject_cast<TPageForm*>(sub->widget())) {
        // Page and designer are separate senders, both connected in AttachPageWindow, so each has
        // to be disconnected.
        disconnect(page, nullptr, this, nullptr);
        disconnect(page->PageDesigner(), nullptr, this, nullptr);
        // Deleting inside the loop works because subWindowList returns a list of its own, which
        // does not change when a window leaves the area.
        delete sub;
      }
  // FormDestroy: the model tells nobody while the controller goes.
  if (controller_) {
    LockOMNotifications();
    // A failure is shown instead of leaving the destructor, and the notifications are unlocked
    // again either way.
    try {
      controller_.reset();
    } catch (const std::exception& e) {
      ShowMessage(e.what(), TMsgDlgType::mtError, kProduct);
    }
    UnlockOMNotifications();
  }
  // Another main window may have put its own host or area in place meanwhile; only the entries of
  // this window are withdrawn.
  if (PageWindowHost() == pageHost_.get()) SetPageWindowHost(nullptr);
  if (PageWindowArea() == mdiArea_) SetPageWindowArea(nullptr);
  // Tool windows owned by the main window go with it; the hosts must not
  // reach a window that is being destroyed.
  GetToolWindowHost().MessagePanel = nullptr;
  TConsoleForm::SetDockHandler(nullptr);
  // Assigning an empty host drops all its callbacks at once. They captured this window and must
  // not be called after it has gone.
  GetEventLogHost() = {};
  GetXmlDataViewerHost() = {};
  GetInternalBrowserHost() = {};
  SetDeployHostAfterServerStart(nullptr);
  SetRefreshActivePageSelection(nullptr);
  if (MainForm == this) MainForm = nullptr;
}

// Joins controller and window in both directions: the host callbacks let the controller drive the
// window, and the project_ functions let the window query the controller. It needs explorerTree_
// from buildFrame. The project_ functions hold the plain pointer c, so they may be called only
// while controller_ keeps that object alive.
void TMainForm::bindController() {
  controller_ = std::make_unique<TProjectHandler>(explorerTree_);
  TProjectHandler* c = controller_.get();
  TControllerHost host = StandardControllerHost();
  host.UpdateCaption = [this](const std::string& file) { UpdateCaption(file); };
  host.StartProgressGauge = [this] { StartProgressGauge(); };
  host.StopProgressGauge = [this] { StopProgressGauge(); };
  host.IsClosing = [] { return ShuttingDown; };
  // closing_ alone is not enough: closeEvent sets it while the window is still visible and its
  // tool windows are still being shut.
  host.IsDestroying = [this] { return closing_ && !isVisible(); };
  // Gives the user's defaults from pageDefaults_ rather than pageDesign_, which can hold the
  // values of the open project.
  host.GetDefaultPageSize = [this](int& width, int& height) {
    width = pageDefaults_.ResWidth;
    height = pageDefaults_.ResHeight;
    return true;
  };
  host.AddSystemEvent = [this](const std::string& text, int level) { systemEventLog_.AddEvent(text, level); };
  host.ShowInInternalBrowser = [this](const std::string& file) {
    ShowInternalBrowser();
    if (InternalBrowserForm) InternalBrowserForm->Navigate(ToQString(ToNativePath(file)));
  };
  // The test covers the CloseProject call at the end of this method, which runs before
  // InstallPageCommands has supplied pageCommands_.
  host.ClearCurrentTemplate = [this] {
    if (pageCommands_) pageCommands_->SetSelectedTemplate("");
  };
  c->SetHost(std::move(host));
  c->OnChange = [this](TProjectHandler*) {
    if (commands_) commands_->RefreshCommandStates(false);
  };
  project_.IsOpen = [c] { return c->Project() != nullptr; };
  project_.FileName = [c] { return c->GetProjectFileName(); };
  project_.ReadOnly = [c] { return c->IsProjectReadOnly(); };
  // Gives an empty string, not an error, when no project is open; UpdateCaption passes it on as
  // the project's id.
  project_.Id = [c] { return c->Project() ? c->Project()->GetId() : std::string(); };
  project_.Modified = [c] { return c->IsProjectModified(); };
  project_.Opening = [c] { return c->Opening; };
  // The main window's own commands: pages, context file and recent list go with the project.
  project_.Close = [this] { return projectCommands_->CloseProject(); };
  // Like Close, looks up projectCommands_ when called and not when bound, since installCommands
  // creates that object only after this method has returned.
  project_.Open = [this](const std::string& file) { return projectCommands_->OpenProject(file); };
  project_.CheckOutsideChanges = [c] { c->ApplicationActivated(); };
  // Only switching off is passed on. For switching on, SystemEventsActivate has already reached
  // ApplicationActivated through CheckOutsideChanges just before.
  project_.RunFolderWatcher = [c](bool run) {
    if (!run) c->ApplicationDeactivated();
  };
  // An empty outputFile tells the caller that nothing was produced: there is no active page
  // window, the window has no model, or the controller declined. The last parameter is left
  // untouched, so GeneratePreview gets no error file name from here.
  project_.PreviewPage = [c](bool open, std::string& outputFile, std::string&) {
    TPageForm* window = GetActivePageForm();
    std::string xml, xsl;
    if (window && window->PageModel() && c->PreviewPage(window->PageModel(), xml, open, outputFile, xsl)) return;
    outputFile.clear();
  };
  // The controller resets itself: no project is open at start.
  c->CloseProject();
}

// Lays out the empty frame. The three docks have no features, so the user cannot close, move or
// float them; their visibility and size are changed by the program alone. The right dock and the
// message dock start hidden.
void TMainForm::buildFrame() {
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName("MdiArea");
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

  // Project explorer: caption, tree, and the docking panel below it.
  explorerPanel_ = new QWidget;
  explorerPanel_->setObjectName("ExplorerPanel");
  auto* explorerLayout = new QVBoxLayout(explorerPanel_);
  explorerLayout->setContentsMargins(0, 0, 0, 0);
  explorerLayout->setSpacing(0);
  explorerCaption_ = new TAmbrelCaption(explorerPanel_);
  explorerCaption_->setObjectName("ExplorerCaptionPanel");
  explorerCaption_->SetCaption("Project Explorer");
  explorerCaption_->setFixedHeight(20);
  connect(explorerCaption_, &TAmbrelCaption::OnCloseClick, this, [this] { SetExplorerVisible(false); });
  explorerLayout->addWidget(explorerCaption_);
  explorerSplitter_ = new QSplitter(Qt::Vertical, explorerPanel_);
  explorerTree_ = new TExplorerTreeList(explorerSplitter_);
  explorerTree_->setToolTip("Project explorer");
  explorerTree_->setStatusTip("Project explorer");
  peditBottom_ = new QWidget(explorerSplitter_);
  peditBottom_->setObjectName("PEditPanel_Bottom");
  // A layout constructed with a widget installs itself there, which is why layout() on the next
  // line is not null.
  new QVBoxLayout(peditBottom_);
  peditBottom_->layout()->setContentsMargins(0, 0, 0, 0);
  peditBottom_->hide();
  explorerLayout->addWidget(explorerSplitter_, 1);

  explorerDock_ = new QDockWidget("Project Explorer", this);
  // QMainWindow saves and restores its state by object name. Renaming a dock or toolbar makes a
  // stored layout lose its place.
  explorerDock_->setObjectName("ExplorerDock");
  explorerDock_->setTitleBarWidget(NoTitleBar(explorerDock_));
  explorerDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  explorerDock_->setWidget(explorerPanel_);
  addDockWidget(Qt::LeftDockWidgetArea, explorerDock_);

  peditRight_ = new QWidget;
  peditRight_->setObjectName("PEditPanel_Right");
  new QVBoxLayout(peditRight_);
  peditRight_->layout()->setContentsMargins(0, 0, 0, 0);
  rightDock_ = new QDockWidget("Property Editor", this);
  rightDock_->setObjectName("RightDock");
  rightDock_->setTitleBarWidget(NoTitleBar(rightDock_));
  rightDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  rightDock_->setWidget(peditRight_);
  addDockWidget(Qt::RightDockWidgetArea, rightDock_);
  rightDock_->hide();

  msgPanel_ = new QWidget;
  msgPanel_->setObjectName("MsgPanel");
  new QVBoxLayout(msgPanel_);
  msgPanel_->layout()->setContentsMargins(0, 0, 0, 0);
  msgDock_ = new QDockWidget("Messages", this);
  msgDock_->setObjectName("MsgDock");
  msgDock_->setTitleBarWidget(NoTitleBar(msgDock_));
  msgDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  msgDock_->setWidget(msgPanel_);
  addDockWidget(Qt::BottomDockWidgetArea, msgDock_);
  msgDock_->hide();
}

// Searches the whole object tree of the window by object name, while Action() asks the command
// table. Null when nothing has that name.
QAction* TMainForm::FindAction(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

// Null until buildMenus has made the command table.
QAction* TMainForm::Action(const char* name) const {
  return commands_ ? commands_->Actions().Action(name) : nullptr;
}

// False when the name is unknown or the command did not run. An action that was found implies that
// commands_ exists, so the second half needs no test of its own.
bool TMainForm::ExecuteCommand(const char* name) {
  QAction* action = Action(name);
  return action && commands_->Actions().Execute(action);
}

void TMainForm::UpdateActionStates(QWidget* window) {
  commands_->UpdateActionStates(window);
}

bool TMainForm::HtmlLayout() const {
  return Action("actViewHTMLLayout1")->isChecked();
}

bool TMainForm::ElementBordersShown() const {
  return Action("actViewElementBorders1")->isChecked();
}

// The check mark is set first, so it agrees with the value even when the method then returns
// early. An unchanged value ends here. While ApplyingOptions is set the value is only stored.
// Otherwise the project's page design is written before the open pages follow, leaving out those
// that are closing.
void TMainForm::SetShowGrid(bool show) {
  Action("actViewGrid1")->setChecked(show);
  if (show == pageDesign_.ShowGrid) return;
  pageDesign_.ShowGrid = show;
  if (ApplyingOptions) return;
  if (hooks_.WriteProjectPageDesign) hooks_.WriteProjectPageDesign();
  for (TPageForm* page : PageWindows())
    if (!page->IsClosing()) page->SetShowGrid(show);
}

// Keeps the same order as SetShowGrid, for the resolution markers: check mark, stored value,
// project, then the open pages.
void TMainForm::SetShowResMarkers(bool show) {
  Action("actViewResolutionMarkers1")->setChecked(show);
  if (show == pageDesign_.ShowResMarkers) return;
  pageDesign_.ShowResMarkers = show;
  if (ApplyingOptions) return;
  if (hooks_.WriteProjectPageDesign) hooks_.WriteProjectPageDesign();
  for (TPageForm* page : PageWindows())
    if (!page->IsClosing()) page->SetShowResMarkers(show);
}

// Toggles a tool window of a registered maker. A visible one is closed; otherwise it is made if
// necessary, shown and raised. An unknown section, or a maker without Create, does nothing.
void TMainForm::ShowHideMadeToolWindow(const std::string& section) {
  if (!CheckSystemResources(10)) return;
  const auto it = Makers().find(section);
  if (it == Makers().end() || !it->second.Create) return;
  const TToolWindowMaker& maker = it->second;
  const bool inspector = section == "ObjInspector";
  // The entry is a QPointer that empties itself when the window is deleted, so a window that was
  // deleted after closing is made anew on the next call.
  QPointer<QWidget>& w = madeToolWindows_[section];
  if (w && w->isVisible()) {
    // The property editor is emptied while its window still exists, before the close.
    if (inspector) ClearPropertyEditor();
    w->close();
    commands_->UpdateViewChecks();
    return;
  }
  const bool created = !w;
  if (created) w = maker.Create(this);
  followToolWindow(w);
  // Up and in front of the other windows.
  w->show();
  w->raise();
  // A docked window that is still invisible after show() must sit in a parent that is itself
  // hidden. The branches below bring it into view.
  if (maker.IsDocked && maker.IsDocked(w) && !w->isVisible()) {
    QWidget* site = w->parentWidget();
    // isVisibleTo leaves out whether the main window itself is on screen, so a docked window is
    // not floated merely because the frame is still hidden. The right panel additionally needs its
    // dock to be shown.
    const bool siteShown = site && site->isVisibleTo(this) && (site != peditRight_ || !rightDock_->isHidden());
    if (!site) {
      w->hide();
      w->show();
    } else if (!siteShown && maker.SetDocked) {
      // The docking panel is gone: the window comes back floating.
      maker.SetDocked(w, false);
      w->show();
      w->raise();
    }
  }
  // A newly opened property editor has to be told about the current selection; created says
  // whether the window was made by this very call.
  if (inspector)
    if (TProjectHandler* c = controller_.get()) c->NotifyChanged(created);
  commands_->UpdateViewChecks();
}

// Called on every showing, so the property marks windows that already have the event filter and
// keeps it from being installed again. Null is accepted, which lets callers pass a window that may
// not have been made.
void TMainForm::followToolWindow(QWidget* window) {
  if (window && !window->property("qxFollowed").toBool()) {
    window->setProperty("qxFollowed", true);
    window->installEventFilter(this);
  }
}

// The update waits for the next turn of the event loop, when the change is complete and
// isVisible() gives the new state. The conditions are tested again there because closing may have
// begun meanwhile. Several events in a row each cause an update, which does no harm, and the event
// itself is handed on.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::ParentChange) && commands_ && !closing_) {
    // The checks follow the window at once, however it was shown, closed, floated or docked.
    QTimer::singleShot(0, this, [this] {
      if (commands_ && !closing_) commands_->UpdateViewChecks();
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

// Uses find, so asking for a window that was never made adds no empty entry to the map. A deleted
// window also gives null.
QWidget* TMainForm::MadeToolWindow(const std::string& section) const {
  const auto it = madeToolWindows_.find(section);
  return it == madeToolWindows_.end() ? nullptr : it->second.data();
}

bool TMainForm::ToolWindowShowing(const std::string& section) const {
  QWidget* w = MadeToolWindow(section);
  return w && w->isVisible();
}

bool TMainForm::ConsoleShowing() const {
  return Console() && Console()->isVisible();
}

TConsoleForm* TMainForm::ConsoleWindow() const {
  return Console().data();
}

bool TMainForm::TipOfDayShowing() const {
  return TipOfDay() && TipOfDay()->isVisible();
}

// Shows or hides commands whose visibility does not depend on the state of the program. formCreate
// calls it after the shortcuts and toolbar layout are loaded, so that its choice is the last one.
// Names missing from the command table are skipped.
void TMainForm::ApplyFixedActionVisibility() {
  for (const char* name : {"actProjectEditDatasources1", "actPageAddAltLanguage", "actFileInsertAlternatePage1",
                           "actRunBuildActiveDeployment1", "actRunFullBuildActDeployment", "actDeploymentConfiguration",
                           "actDeployGotoHost", "actPaletteInsertXslTemplate1", "actPopupInsertXslTemplate1"})
    if (QAction* a = Action(name)) a->setVisible(true);
  if (QAction* a = Action("actRVTableRepeat")) a->setVisible(true);
  if (QAction* a = Action("actRVPopupTableRepeat")) a->setVisible(false);
  for (const char* name : {"actPaletteInsertObject1", "actPopupInsertObject1"})
    if (QAction* a = Action(name)) a->setVisible(false);
}

// With a parent, looks at everything below it but not at the parent itself; with null, at the
// whole tree including the top items. node is only compared and never dereferenced, so the
// question can also be put for an item that may already have been deleted.
bool TMainForm::ExplorerContainsNode(const QTreeWidgetItem* parent, const QTreeWidgetItem* node) const {
  if (!node) return false;
  const std::function<bool(const QTreeWidgetItem*)> search = [&](const QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i) {
      const QTreeWidgetItem* child = item->child(i);
      if (child == node || search(child)) return true;
    }
    return false;
  };
  if (parent) return search(parent);
  for (int i = 0; i < explorerTree_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* top = explorerTree_->topLevelItem(i);
    if (top == node || search(top)) return true;
  }
  return false;
}

// The static flag answers a call that arrives during another one with false instead of starting
// the lookup again. The catch matters for the flag as well: without it a failed lookup would leave
// the flag set, and all later calls would say false.
bool TMainForm::HasHelpFile() {
  static bool inside = false;
  if (inside) return false;
  inside = true;
  bool has = false;
  try {
    const std::string file = GetNodeFileName(explorerTree_->currentItem(), controller_.get());
    has = !file.empty() && THFile(file).HasHelpFile();
  } catch (const std::exception&) {
    has = false;
  }
  inside = false;
  return has;
}

bool TMainForm::DockSiteAccepts(const QWidget* site, const QWidget* window) const {
  // The null test is needed for the comparisons below: MadeToolWindow gives null for a window that
  // was never made, and that would match a null window.
  if (!site || !window) return false;
  // The console goes into the message panel by program only.
  if (site == msgPanel_) return window == ErrorLoggerForm;
  if (site == peditRight_ || site == peditBottom_)
    return window == MadeToolWindow("ObjInspector") || window == MadeToolWindow("LibraryExplorer");
  return false;
}

// Adjusts the outline shown while a window is dragged over a dock site; for the right panel the
// proposed rectangle comes back unchanged.
QRect TMainForm::DockDragRect(const QWidget* site, const QWidget* window, const QRect& proposed) const {
  QRect r = proposed;
  if (site == msgPanel_ && window) {
    // The bottom stays; the height is the window's own (the event log's docked height).
    int h = window->height();
    if (window == ErrorLoggerForm && ErrorLoggerForm->DockedHeight() > 0) h = ErrorLoggerForm->DockedHeight();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a bottom of 799
    // and a height of 200 the top becomes 600, and rows 600 to 799 are exactly 200.
    r.setTop(proposed.bottom() - h + 1);
  } else if (site == peditBottom_) {
    const int e = explorerPanel_->height();
    const int twoThirds = e * 2 / 3;
    // Limits a tall outline to the lower two thirds of the explorer. With a panel 900 high, a
    // proposal of 600 or more becomes a rectangle 600 high that starts 300 below the panel's top;
    // a lower proposal stays as it is.
    if (proposed.height() >= twoThirds) {
      const QPoint top = explorerPanel_->mapToGlobal(QPoint(0, e - twoThirds));
      r = QRect(top, QSize(explorerPanel_->width(), twoThirds));
    }
  }
  return r;
}

void TMainForm::DockDropped(QWidget* site, QWidget* window, const QSize& undocked) {
  // Pending events run first, so that the layout has taken in the dropped window before its dock
  // is resized.
  QCoreApplication::processEvents();
  if (!window) return;
  // The right dock takes over the width the window had while floating, the message dock its
  // height. The panel below the explorer is not resized here.
  if (site == peditRight_) {
    resizeDocks({rightDock_}, {undocked.width()}, Qt::Horizontal);
  } else if (site == msgPanel_) {
    resizeDocks({msgDock_}, {undocked.height()}, Qt::Vertical);
  }
}

// Shows the window and never toggles it, unlike ShowHideMadeToolWindow. Returns null for an
// unknown section, or when the maker delivers no window.
QWidget* TMainForm::ShowMadeToolWindow(const std::string& section) {
  const auto it = Makers().find(section);
  if (it == Makers().end() || !it->second.Create) return nullptr;
  QPointer<QWidget>& w = madeToolWindows_[section];
  if (!w) w = it->second.Create(this);
  if (!w) return nullptr;
  followToolWindow(w);
  w->show();
  w->raise();
  return w;
}

void TMainForm::AttachPageWindow(TPageForm* window) {
  // The page window's messages; the first three are posted, the last one sent.
  // A window that is gone by the time its opening or renaming arrives (a page
  // that failed to load) is neither listed nor renamed.
  const QPointer<TPageForm> alive(window);
  connect(
      window, &TPageForm::PageWindowCreated, this,
      [this, alive](TPageForm*, const QString& name) {
        if (alive) pageOpened(alive, name);
      },
      Qt::QueuedConnection);
  connect(
      window, &TPageForm::PageWindowRenamed, this,
      [this, alive](TPageForm*, const QString& name) {
        if (alive) pageNameChanged(alive, name);
      },
      Qt::QueuedConnection);
  // The window may be gone when this arrives, and yet it has to be taken off the lists. The plain
  // address is therefore passed on, and pageClosed uses it as a key only.
  connect(
      window, &TPageForm::PageWindowDestroyed, this, [this](TPageForm* w, const QString&) { pageClosed(w); },
      Qt::QueuedConnection);
  // Direct, so the save commands are already up to date when the page window continues after
  // sending the signal.
  connect(
      window, &TPageForm::PageWindowActivationChanged, this, [this](TPageForm*) { SendUpdateSaveState(); },
      Qt::DirectConnection);
  // The form designer's palette notifications: 2029 and 2031.
  connect(window->PageDesigner(), &TFormDesigner::InsertToolArmed, this,
          [this](const QString&) { DesignerPaletteChoice(); });
  connect(window->PageDesigner(), &TFormDesigner::ComponentInserted, this,
          [this](QWidget*) { DesignerComponentInserted(); });
}

QMenu* TMainForm::createPopupMenu() {
  // The list of toolbars only: the frame's panels are no bars of their own.
  auto* menu = new QMenu(this);
  menu->setObjectName("ToolbarList");
  for (QToolBar* bar : bars_) {
    auto* entry = new QAction(ShowSingleAmpersand(bar->windowTitle()), menu);
    entry->setObjectName(bar->objectName());
    entry->setCheckable(true);
    // isHidden() gives the bar's own setting. isVisible() would be false for all bars while the
    // main window itself is not shown.
    entry->setChecked(!bar->isHidden());
    connect(entry, &QAction::toggled, bar, &QToolBar::setVisible);
    menu->addAction(entry);
  }
  return menu;
}

QToolBar* TMainForm::FindBar(const QString& name) const {
  for (QToolBar* bar : bars_)
    if (bar->objectName() == name) return bar;
  return nullptr;
}

// Creates the command table and takes from it what the window drives itself. The fetched actions
// and the window menu are used without a test, so their names have to be present in the table.
void TMainForm::buildMenus() {
  // The command table makes the commands, menus, toolbars and the shortcut
  // editor's categories; the window keeps hold of the ones it drives itself.
  commands_ = new TMainFormCommands(this);
  TMainActions& actions = commands_->Actions();
  explorerAction_ = actions.Action("actShowHideExplorerPage1");
  fullScreenAction_ = actions.Action("actShowFullScreen1");
  checkEventLogAction_ = actions.Action("actStatusErrorFlasher1");
  checkEventLogAction_->setProperty("ImageIndex", 1);
  checkEventLogAction_->setVisible(false);

  // The window menu: the five newest pages in place of "Recent pages list",
  // the rest under "Other...".
  windowMenu_ = menuBar()->findChild<QMenu*>("Menu_Windows1");
  // After this line the menu can no longer be found under "Menu_Windows1"; later code uses the
  // pointer.
  windowMenu_->setObjectName("WindowMenu");
  recentPlaceholder_ = actions.Action("actWindowsShowOpenedPage1");
  // The placeholder stays hidden for good. refillWindowMenu inserts the real page entries directly
  // in front of otherMenuAction_.
  recentPlaceholder_->setVisible(false);
  otherMenuAction_ = actions.Action("actWindowsOtherOpenedPages1");
  otherMenu_ = new QMenu("Other...", this);
  otherMenu_->setObjectName("OtherPagesMenu");
  otherMenuAction_->setMenu(otherMenu_);
  otherMenuAction_->setVisible(false);
  // Rebuilds the entries first and then sets the ticks, because a rebuild replaces the actions
  // that carry them.
  connect(otherMenu_, &QMenu::aboutToShow, this, [this] {
    refillWindowMenu();
    SyncOpenedPagesLists();
  });
  connect(windowMenu_, &QMenu::aboutToShow, this, [this] { SyncOpenedPagesLists(); });

  // The commands of the view settings, the tool windows others make, and the help pages.
  // The project keeps the two flags: a change marks it modified before the page windows follow.
  actions.SetHandler("actViewGrid1", [this] {
    const bool grid = Action("actViewGrid1")->isChecked();
    // Both flags go to the project in one call, so the one that was not clicked is passed with its
    // current value.
    if (projectCommands_) projectCommands_->SetProjectGridFlags(grid, pageDesign_.ShowResMarkers);
    SetShowGrid(grid);
  });
  actions.SetHandler("actViewResolutionMarkers1", [this] {
    const bool markers = Action("actViewResolutionMarkers1")->isChecked();
    if (projectCommands_) projectCommands_->SetProjectGridFlags(pageDesign_.ShowGrid, markers);
    SetShowResMarkers(markers);
  });
  actions.SetHandler("actRunChangeSnapToGrid",
                     [this] { pageDesign_.Snap = Action("actRunChangeSnapToGrid")->isChecked(); });
  actions.SetHandler("actShowPropertyEditor1", [this] { ShowHideMadeToolWindow("ObjInspector"); });
  actions.SetHandler("actViewLibrary1", [this] { ShowHideMadeToolWindow("LibraryExplorer"); });
  actions.SetHandler("actStartWelcome", [this] {
    if (hooks_.ShowFirstAid) hooks_.ShowFirstAid();
  });
  actions.SetHandler("actOpenStartPage", [this] {
    if (hooks_.ShowStartPage) hooks_.ShowStartPage();
  });
  // No desktop composition switch exists here.
  if (QAction* aero = actions.Action("actDwmOff")) aero->setVisible(false);

  bars_ = actions.AddToolbars(this);
  InstallFormatDialogCommands(this, commands_);
  ConnectFormatBarControls(this, commands_);
  // The simplified bar is the alternative to the others, hidden by design.
  if (QToolBar* simplified = FindBar("Simplified")) simplified->hide();
  ArrangeToolBarRows(this, bars_, ToolBarRowWidth(this));
  // Hands the commands to the bar manager, which ReadShortcuts needs later to apply the user's
  // shortcuts.
  actions.FillBarManager(*barManager_);
  // Hooks supplied by the caller take precedence; the command table fills in only for those that
  // were left empty.
  if (!hooks_.UpdateExplorerActions) hooks_.UpdateExplorerActions = [this] { commands_->UpdateExplorerActions(); };
  if (!hooks_.UpdateSaveActions) hooks_.UpdateSaveActions = [this] { commands_->UpdateSaveActions(); };
}

// Adds three panels whose order is relied on elsewhere through GetItem: 0 is the hint, 1 the
// notice of unseen log entries, 2 the loading gauge. A panel inserted in between would shift those
// numbers.
void TMainForm::buildStatusBar() {
  statusBar_ = new TAmbrelStatusBar(this);
  statusBar_->setObjectName("MainStatusBar");
  statusBar_->SetPanelAlign(opalRight);
  TAmbrelStatusPanel* hint = statusBar_->Panels().Add();
  hint->SetWidth(300);
  hint->SetStyle(opsImageAndText);
  hint->SetImageIndex(0);
  TAmbrelStatusPanel* check = statusBar_->Panels().Add();
  check->SetWidth(150);
  check->SetStyle(opsImageAndText);
  check->SetImageIndex(1);
  check->SetIndent(2);
  check->SetAction(checkEventLogAction_);
  check->SetFlash(false);
  // Stays hidden until updateCheckEventLog finds events that have not been seen.
  check->SetVisible(false);
  TAmbrelStatusPanel* gauge = statusBar_->Panels().Add();
  gauge->SetWidth(210);
  gauge->SetStyle(opsGauge);
  gauge->Gauge().SetColor(10830205);
  gauge->SetColor(static_cast<TColor>(0xFFFFFF));
  gauge->Gauge().SetCaption("Loading element...");
  gauge->SetVisible(false);
  statusBar_->setMinimumHeight(20);
  statusBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The frame's status bar only holds the studio's own bar.
  QStatusBar* frame = QMainWindow::statusBar();
  frame->setSizeGripEnabled(false);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addPermanentWidget(statusBar_, 1);
}

// Gives the tool windows, which do not know this class, their way back to it. The callbacks
// capture this window, so the destructor has to withdraw all of them; a new host added here needs
// a matching line there.
void TMainForm::installHosts() {
  // Asking for the panel also shows its dock, so that a window placed there does not end up out of
  // sight.
  GetToolWindowHost().MessagePanel = [this]() -> QWidget* {
    msgDock_->show();
    return msgPanel_;
  };
  TConsoleForm::SetDockHandler([this](TConsoleForm* form, bool dock) {
    if (dock) {
      msgDock_->show();
      // Qt hides a widget when its parent changes, so the console has to be shown again after
      // docking or floating.
      form->setParent(msgPanel_, Qt::Widget);
      if (!msgPanel_->layout()) {
        auto* l = new QVBoxLayout(msgPanel_);
        l->setContentsMargins(0, 0, 0, 0);
      }
      msgPanel_->layout()->addWidget(form);
    } else {
      // Taken out of the layout before the parent changes, so that the count below no longer
      // includes the console when deciding whether the dock is empty.
      if (msgPanel_->layout()) msgPanel_->layout()->removeWidget(form);
      // Floating, it stays above the main window.
      form->setParent(this, Qt::Tool | Qt::WindowStaysOnTopHint);
      // An emptied message panel gives its room back.
      if (msgPanel_->layout() && msgPanel_->layout()->count() == 0) msgDock_->hide();
    }
  });
  TXmlDataViewerHost& xml = GetXmlDataViewerHost();
  // project_.IsOpen is itself a function that may be empty, so it is tested before it is called;
  // this pattern recurs throughout the class.
  xml.ProjectOpen = [this] { return project_.IsOpen && project_.IsOpen(); };
  xml.WebAppDir = [this]() -> std::string {
    // The web application directory belongs to the open project. With none open the viewer gets an
    // empty path.
    if (!(project_.IsOpen && project_.IsOpen())) return {};
    return PathOrganizer().GetWebAppDir();
  };
  SetRefreshActivePageSelection([this] {
    if (hooks_.RefreshActivePageSelection) hooks_.RefreshActivePageSelection();
  });
  TEventLogHost& log = GetEventLogHost();
  log.MainLog = [this] { return &systemEventLog_; };
  log.ClearErrorsUnseen = [this] { errorsUnseen_ = false; };
  // Action and status panel are switched together, as in updateCheckEventLog; otherwise the menu
  // and the status bar would disagree.
  log.SetCheckEventLogVisible = [this](bool visible) {
    checkEventLogAction_->setVisible(visible);
    statusBar_->Panels().GetItem(1)->SetVisible(visible);
  };
}

TQXFontHistory& TMainForm::FontHistory() {
  // The qx:: is required: without it the name would find this member again, and the call would
  // never return. The same applies to the other members that share their name with a free
  // function.
  return qx::FontHistory();
}

TQXBrowsersList& TMainForm::Browsers() {
  return BrowsersList();
}

std::vector<std::string>& TMainForm::CustomColors() {
  return CustomColorList();
}

TIniFile TMainForm::mainIni() const {
  return TIniFile(GetMainIniPath());
}

bool TMainForm::mainIniExists() const {
  return NativeFileExists(GetMainIniPath());
}

// Last part of construction: reads the stored settings or, without a settings file, sets up a
// first run, and then restores the tool windows.
void TMainForm::formCreate() {
  menuBar()->setFont(QFont(ToQString(IdeFontName), IdeFontSize));
  // One guarded step for the whole block: the first failure leaves everything after it undone,
  // including the shortcuts and the toolbar layout.
  Guarded([this] {
    UpdateCaption("");
    explorerTree_->clear();
    otherMenuAction_->setVisible(false);
    checkEventLogAction_->setVisible(false);
    statusBar_->Panels().GetItem(1)->SetVisible(false);
    QApplication::setApplicationDisplayName("");
    QGuiApplication::setApplicationDisplayName(QString());
    // The existence of the main settings file alone decides whether this counts as a first run.
    if (mainIniExists()) {
      firstRun_ = false;
      ReadMainSettings();
      ReadBrowserList();
      ReadOtherSettings();
    } else {
      firstRun_ = true;
      applyFirstRunLayout();
      otherSettings_.AsciiExtensions = kDefaultAsciiExtensions;
    }
    // Reads the user's shortcuts into the bar manager after the settings, for a first run as well;
    // without a shortcut file nothing changes.
    ReadShortcuts();
    LoadToolbarLayout();
  });
  ApplyFixedActionVisibility();
  // Left out in build mode, and so is the count of starts that runFirstAid keeps.
  if (!BuildMode()) Guarded([this] { runFirstAid(); });
  // With stored settings, ReadMainSettings has already done this through restoreToolWindows. A
  // first run skips that path, so the console and the data viewer are made here.
  Guarded([this] { restoreConsole(); });
  Guarded([this] { restoreXmlDataViewer(); });
  // The View checks as the windows are, from the first look at the menu.
  commands_->UpdateViewChecks();
}

// The window covers the work area, the explorer gets its default width, and the registered tool
// windows are made and shown, each guarded so that one failure does not stop the others.
void TMainForm::applyFirstRunLayout() {
  setGeometry(WorkArea());
  SetExplorerWidth(kExplorerWidth);
  setWindowState(Qt::WindowNoState);
  normalBounds_ = geometry();
  for (const auto& [section, maker] : Makers()) {
    Guarded([&, section = section] {
      if (!maker.Create) return;
      QWidget* w = madeToolWindows_[section];
      if (!w) madeToolWindows_[section] = w = maker.Create(this);
      followToolWindow(w);
      // A maker with its own Restore does the whole job; true stands for the first run, and
      // restoreMadeToolWindows passes false. Without one the window is docked where the maker
      // allows it, and then shown.
      if (maker.Restore) {
        maker.Restore(w, true);
        return;
      }
      if (maker.SetDocked) maker.SetDocked(w, true);
      w->show();
    });
  }
}

// The first two starts show the First Aid, later ones the start page: the counter reads 0, then 1,
// and from the third start on 2 or more. It is written after the page is shown, so a start whose
// hook throws is not counted.
void TMainForm::runFirstAid() {
  const int n = ReadIniInteger("OnlyOnce", "FirstAid", 0);
  if (n > 1) {
    if (hooks_.ShowStartPage) hooks_.ShowStartPage();
  } else if (hooks_.ShowFirstAid) {
    hooks_.ShowFirstAid();
  }
  WriteIniInteger("OnlyOnce", "FirstAid", n + 1);
}

namespace {

// A tool window as its settings left it: docked or floating, shown or hidden, and its command's check.
template <class Form>
void RestoreToolWindow(Form* form, QAction* action) {
  // Read before the form is touched, so that nothing SetDocked or show() does can change the
  // answer.
  const bool visible = Form::ReadVisibleSetting();
  form->SetDocked(Form::ReadDockedSetting());
  if (visible) {
    form->show();
    form->LoadDockSizes();
  } else {
    form->hide();
  }
  // The action is looked up by name and may be missing; the window is restored all the same, only
  // without a check mark.
  if (action) {
    action->setCheckable(true);
    action->setChecked(visible);
  }
}

}  // namespace

// The console object is made even when its setting says hidden; it then exists without being
// shown.
void TMainForm::restoreConsole() {
  if (!Console()) Console() = new TConsoleForm(this);
  followToolWindow(Console());
  RestoreToolWindow(Console().data(), FindAction("actShowConsole"));
}

void TMainForm::restoreXmlDataViewer() {
  // The result of new is not kept: the lines below use the global XmlDataViewerForm, which the new
  // form has to set itself.
  if (!XmlDataViewerForm) new TXmlDataViewerForm(this);
  followToolWindow(XmlDataViewerForm);
  RestoreToolWindow(XmlDataViewerForm, FindAction("actShowXmlDataViewer"));
}

// Makes all registered tool windows, also those that stay hidden, so that later calls find them in
// madeToolWindows_.
void TMainForm::restoreMadeToolWindows() {
  for (const auto& [section, maker] : Makers()) {
    Guarded([&, section = section] {
      if (!maker.Create) return;
      // Read before the window is made, so that making it cannot influence the stored value that
      // counts here.
      const bool visible = TDockToolForm::ReadVisibleSetting(section);
      QWidget* w = madeToolWindows_[section];
      if (!w) madeToolWindows_[section] = w = maker.Create(this);
      followToolWindow(w);
      if (maker.Restore) {
        maker.Restore(w, false);
        return;
      }
      if (!visible) {
        w->hide();
        return;
      }
      // Docks or floats the window before showing it, so it does not appear in the wrong place
      // first.
      if (maker.SetDocked) maker.SetDocked(w, TDockToolForm::ReadDockedSetting(section));
      w->show();
    });
  }
}

void TMainForm::restoreToolWindows() {
  Guarded([this] {
    // Unlike the console, the event log is not even made while it was hidden. Events then collect
    // in systemEventLog_ alone.
    if (!TErrorLoggerForm::ReadVisibleSetting()) return;
    if (!ErrorLoggerForm) new TErrorLoggerForm(this);
    followToolWindow(ErrorLoggerForm);
    ErrorLoggerForm->SetDocked(TErrorLoggerForm::ReadDockedSetting());
    // Brings over what was logged before this window existed. Later events reach it one by one
    // through SystemEventLogAddItem.
    MergeEventLog(&systemEventLog_, &ErrorLoggerForm->ErrorEventHandler());
    ErrorLoggerForm->show();
    ErrorLoggerForm->LoadDockSizes();
  });
  Guarded([this] { restoreConsole(); });
  Guarded([this] { restoreXmlDataViewer(); });
  restoreMadeToolWindows();
  if (!BuildMode())
    Guarded([this] {
      // false means show without toggling: a tip that is already open stays open.
      if (ReadIniBool("TipOfDay", "Visible", false)) ShowTipOfDay(false);
    });
}

// --- show, close ----------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends show events again after hiding and showing, but the start-up work must run once. The
  // flag is set before formShow, so a show event caused by that method does not start it again.
  if (!shownOnce_) {
    shownOnce_ = true;
    formShow();
  }
}

void TMainForm::formShow() {
  // The splash has done its part once the main window shows.
  if (SplashForm) {
    SplashForm->hide();
    delete SplashForm;
  }
  // No stored position was found: the window gets the work area, and the maximised and minimised
  // states are removed while other state bits stay.
  if (positionsMissing_) {
    setGeometry(WorkArea());
    SetExplorerWidth(kExplorerWidth);
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    normalBounds_ = geometry();
  }
  Guarded([this] { ReadRecentAndPageOptions(); });
  firstRun_ = false;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    const int area = s.width() * s.height();
    // Runs when the screen's pixel count differs from the remembered one. Only a window too far
    // down or to the right is moved. On a screen 1080 high, a top edge at 1040 gives 1060 < 1070,
    // so the window moves up to 980; a top edge at 1000 stays.
    if (area != screenArea_) {
      QRect g = geometry();
      if (s.height() - 20 < g.top() + 30) g.moveTop(s.height() - 100);
      if (s.width() - 20 < g.left() + 50) g.moveLeft(s.width() - 100);
      if (g != geometry()) setGeometry(g);
      screenArea_ = area;
    }
  }
  statusBar_->setFont(QFont(ToQString(IdeFontName), IdeFontSize));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A close that was already granted is accepted without asking again and without repeating the
  // work of formClose.
  if (closing_) {
    event->accept();
    return;
  }
  if (!formCloseQuery()) {
    event->ignore();
    return;
  }
  // Set before the tool windows are closed, so that eventFilter stops scheduling updates of the
  // view checks for them.
  closing_ = true;
  formClose();
  QMainWindow::closeEvent(event);
  // Exit ends the program and every window of it, also those floating on their own.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
  emit Closed();
}

// Decides whether the window may close, and saves what has to be recorded beforehand. An open
// project is asked to close; a refusal or an exception there keeps the window open and resets
// ShuttingDown.
bool TMainForm::formCloseQuery() {
  ShuttingDown = true;
  Guarded([this] {
    if (hooks_.ReleaseInsertTool) hooks_.ReleaseInsertTool();
    // Has to happen while the tool windows are still open. After formClose has closed them, they
    // would all be stored as hidden.
    SaveToolWindowStates();
    WriteBrowserList();
  });
  QCoreApplication::processEvents();
  bool canClose = true;
  try {
    const bool wasOpen = project_.IsOpen && project_.IsOpen();
    // Written before the project is asked, so the list is stored even if closing fails. It is
    // written once more below when the project really has closed, since that can change the list.
    Guarded([this] { WriteRecentAndPageOptions(); });
    if (wasOpen && project_.Close) canClose = project_.Close();
    if (wasOpen && !(project_.IsOpen && project_.IsOpen())) Guarded([this] { WriteRecentAndPageOptions(); });
  } catch (const std::exception& e) {
    canClose = false;
    ShowMessage(e.what(), TMsgDlgType::mtError, kProduct);
  }
  ShuttingDown = canClose;
  // The close was refused and work goes on, so the explorer's commands are brought up to date
  // again.
  if (!canClose && hooks_.UpdateExplorerActions) hooks_.UpdateExplorerActions();
  return canClose;
}

// Runs once the close is certain. Each window is closed in a guarded step of its own, so a failing
// one does not keep the others open or the server running.
void TMainForm::formClose() {
  QCoreApplication::processEvents();
  try {
    // The saved state includes the docks, so it is taken before closing the tool windows can
    // change them.
    SaveToolbarLayout();
    Guarded([] {
      if (ErrorLoggerForm && ErrorLoggerForm->isVisible()) ErrorLoggerForm->close();
    });
    Guarded([] {
      if (Console() && Console()->isVisible()) Console()->close();
    });
    Guarded([] {
      if (XmlDataViewerForm && XmlDataViewerForm->isVisible()) XmlDataViewerForm->close();
    });
    for (auto& [section, w] : madeToolWindows_)
      Guarded([w = w] {
        if (w && w->isVisible()) w->close();
      });
    Guarded([] {
      if (TipOfDay() && TipOfDay()->isVisible()) TipOfDay()->close();
    });
    Guarded([] {
      // The program ends: no word on where the First Aid can be found again.
      if (WelcomeForm && WelcomeForm->isVisible()) {
        WelcomeForm->SetFirstRunShow(false);
        WelcomeForm->close();
      }
    });
    Guarded([this] {
      const bool startedHere =
          hooks_.ServerStartedHere ? hooks_.ServerStartedHere() : (LocalServer() && LocalServer()->Running());
      // A server that was not started from here is left running.
      if (!startedHere) return;
      if (hooks_.StopServerQuietly)
        hooks_.StopServerQuietly();
      else if (LocalServer())
        LocalServer()->StopServer(true);
    });
    explorerTree_->setSortingEnabled(false);
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtError, kProduct);
  }
}

void TMainForm::SaveToolWindowStates() {
  TIniFile ini(GetPositionsIniPath());
  // Stores one window. For a window that was never made only Visible is written, as false, while
  // an earlier Docked value stays in the file. DockedSite is a number when the maker supplies a
  // site function; otherwise it is a panel name, or empty text for a floating window.
  auto save = [&ini](const std::string& section, QWidget* w, bool docked, bool withSite,
                     const std::function<int(QWidget*)>& site = nullptr) {
    ini.WriteBool(section, "Visible", w && w->isVisible());
    if (!w) return;
    ini.WriteBool(section, "Docked", docked);
    if (site)
      ini.WriteInteger(section, "DockedSite", site(w));
    else if (withSite)
      ini.WriteString(section, "DockedSite", docked ? "PEditPanel_Right" : "");
  };
  Guarded([&] { save("Logger", ErrorLoggerForm, ErrorLoggerForm && ErrorLoggerForm->IsDocked(), false); });
  Guarded([&] { save("Console", Console(), Console() && Console()->IsDocked(), false); });
  Guarded([&] { save("XmlDataViewer", XmlDataViewerForm, XmlDataViewerForm && XmlDataViewerForm->IsDocked(), false); });
  for (const char* section : {"ObjInspector", "LibraryExplorer"}) {
    Guarded([&] {
      QWidget* w = madeToolWindows_.count(section) ? madeToolWindows_[section].data() : nullptr;
      const auto it = Makers().find(section);
      const bool docked = w && it != Makers().end() && it->second.IsDocked && it->second.IsDocked(w);
      save(section, w, docked, true, it != Makers().end() ? it->second.DockSite : nullptr);
    });
  }
}

// --- the window -----------------------------------------------------------------------------

void TMainForm::UpdateCaption(const std::string& projectFile) {
  try {
    // A path of nothing but blanks counts as no project. The read-only state and the id are then
    // not asked for.
    const bool open = !Trim(projectFile).empty();
    const TCaption c = MainCaption(projectFile, open && project_.ReadOnly && project_.ReadOnly(),
                                   open && project_.Id ? project_.Id() : std::string());
    setWindowTitle(ToQString(c.Caption));
    // On some platforms Qt appends the display name to window titles. Clearing it leaves the
    // caption exactly as composed above.
    QGuiApplication::setApplicationDisplayName(QString());
    setProperty("ApplicationTitle", ToQString(c.Title));
  } catch (const std::exception&) {
    // The caption stays.
  }
}

bool TMainForm::ExplorerVisible() const {
  // Tells the dock's own setting, also while the main window is not shown and isVisible() would be
  // false.
  return !explorerDock_->isHidden();
}

int TMainForm::ExplorerWidth() const {
  // A hidden dock is no longer laid out, so its panel is measured instead; SetExplorerWidth sizes
  // that panel directly.
  return explorerDock_->isHidden() ? explorerPanel_->width() : explorerDock_->width();
}

// Sets the width of both panel and dock: the first counts while the explorer is hidden, the second
// while it is shown.
void TMainForm::SetExplorerWidth(int width) {
  explorerPanel_->resize(width, explorerPanel_->height());
  resizeDocks({explorerDock_}, {width}, Qt::Horizontal);
  explorerDock_->setProperty("qxWidth", width);
}

// Keeps command, dock and width consistent. An explorer that would come back without any width
// gets the default of 210.
void TMainForm::SetExplorerVisible(bool visible) {
  explorerAction_->setChecked(visible);
  explorerDock_->setVisible(visible);
  if (visible && ExplorerWidth() <= 0) SetExplorerWidth(kExplorerWidth);
}

// Toggles between full screen and the state before it. A call for the state already in force
// returns at once; otherwise the saved geometry would be overwritten by that of the full screen.
void TMainForm::SetFullScreen(bool on) {
  if (on == fullScreen_) return;
  const bool statusShown = statusBar_->isVisible();
  if (on) {
    savedGeometry_ = saveGeometry();
    savedWindowState_ = windowState();
    // Set before the window grows, so that the resize events this causes do not replace
    // normalBounds_ with the size of the screen.
    fullScreen_ = true;
    menuBar()->hide();
    showFullScreen();
  } else {
    fullScreen_ = false;
    showNormal();
    // The order counts: back to normal first, then the old bounds, then the old state, so that a
    // window that was maximised is maximised again with its normal bounds behind it.
    restoreGeometry(savedGeometry_);
    setWindowState(savedWindowState_);
    menuBar()->show();
  }
  statusBar_->setVisible(statusShown);
  fullScreenAction_->setChecked(fullScreen_);
  fullScreenAction_->setProperty("ImageIndex", fullScreen_ ? 21 : 20);
  SetActionImage(fullScreenAction_, fullScreen_ ? 21 : 20);
}

// Goes through the page windows in the order they were created, and does nothing with fewer than
// two. The next window takes over the place of the current one, or its maximised state.
void TMainForm::SelectNextWindow() {
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  if (windows.size() < 2) return;
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  // indexOf gives -1 when no window is active, which becomes 0. With three windows and index 2
  // active, (2 + 1) % 3 leads back to 0.
  const int i = std::max<int>(0, static_cast<int>(windows.indexOf(active)));
  QMdiSubWindow* target = windows[(i + 1) % windows.size()];
  const bool maximized = active && active->isMaximized();
  // Read before the active window is set back to normal, which would change its geometry.
  const QRect placement = active ? active->geometry() : target->geometry();
  // Painting is off during the switch, so the steps in between do not flicker. It has to be
  // switched on again at the end, or the window would stay frozen.
  setUpdatesEnabled(false);
  if (active) active->showNormal();
  mdiArea_->setActiveSubWindow(target);
  if (maximized)
    target->showMaximized();
  else
    target->setGeometry(placement);
  setUpdatesEnabled(true);
}

void TMainForm::SelectPreviousWindow() {
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  if (windows.size() < 2) return;
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  const int n = static_cast<int>(windows.size());
  const int i = std::max<int>(0, static_cast<int>(windows.indexOf(active)));
  // Adding n keeps the value from going negative, since % in C++ would then give a negative index.
  // With three windows and index 0 active, (0 + 3 - 1) % 3 gives 2, the last one.
  QMdiSubWindow* target = windows[(i + n - 1) % n];
  const bool maximized = active && active->isMaximized();
  setUpdatesEnabled(false);
  if (active) active->showNormal();
  mdiArea_->setActiveSubWindow(target);
  if (maximized)
    target->showMaximized();
  else
    target->showNormal();
  setUpdatesEnabled(true);
}

void TMainForm::ToggleEventLog() {
  qx::ToggleEventLog(this);
  // Followed after the toggle, because the toggle may be what makes the log window. The pointer
  // may still be null, which followToolWindow accepts.
  followToolWindow(ErrorLoggerForm);
  commands_->UpdateViewChecks();
}

// Checks the system resources before making anything, then toggles: a visible viewer is closed, a
// hidden one is shown and raised.
void TMainForm::ShowHideXmlDataViewer() {
  if (!CheckSystemResources(10)) return;
  if (!XmlDataViewerForm) new TXmlDataViewerForm(this);
  followToolWindow(XmlDataViewerForm);
  if (XmlDataViewerForm->isVisible()) {
    XmlDataViewerForm->close();
  } else {
    XmlDataViewerForm->show();
    XmlDataViewerForm->raise();
  }
  commands_->UpdateViewChecks();
}

void TMainForm::ShowHideConsole() {
  if (!CheckSystemResources(10)) return;
  if (!Console()) Console() = new TConsoleForm(this);
  followToolWindow(Console());
  if (Console()->isVisible()) {
    Console()->close();
  } else {
    Console()->show();
    Console()->raise();
  }
  commands_->UpdateViewChecks();
}

void TMainForm::ShowTipOfDay(bool toggle) {
  if (!TipOfDay()) TipOfDay() = new TTipOfDayForm(this);
  followToolWindow(TipOfDay());
  // Only a call with toggle set closes a visible tip. The start-up passes false and so can only
  // show it.
  if (toggle && TipOfDay()->isVisible()) {
    TipOfDay()->close();
  } else {
    TipOfDay()->show();
    TipOfDay()->raise();
  }
  commands_->UpdateViewChecks();
}

void TMainForm::ShowShortcuts() {
  if (!CheckSystemResources(10)) return;
  TShortcutsForm dialog(TShortcutsVariant::Studio, GetPositionsIniPath(), this);
  // ReadShortcuts reverses this with UnscramblePassword; changing one side alone makes stored
  // shortcut files unreadable.
  dialog.SetShortcutFile(GetShortcutsIniPath(), [](const std::string& name) { return ScramblePassword(name); });
  dialog.LoadBarManager(barManager_.get());
  dialog.exec();
}

void TMainForm::ShowAboutBox() {
  qx::ShowAboutBox(this);
}

void TMainForm::BringToFront() {
  // show() leaves a minimised window minimised, so that case needs showNormal(). raise() orders
  // the window on the screen, activateWindow() gives it the focus.
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    // Losing activation counts only when no window of the program has taken it. Moving to a dialog
    // or a floating tool window of the studio therefore does not stop the folder watcher.
    if (isActiveWindow())
      SystemEventsActivate();
    else if (!QApplication::activeWindow())
      SystemEventsDeactivate();
  }
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Only the normal state is recorded, so the value remains the one to return to while the window
  // is maximised, minimised or in full screen.
  if (!fullScreen_ && windowState() == Qt::WindowNoState) normalBounds_ = geometry();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!fullScreen_ && windowState() == Qt::WindowNoState) normalBounds_ = geometry();
}

// --- settings -------------------------------------------------------------------------------

void TMainForm::ReadMainSettings() {
  const TIniFile ini = mainIni();
  const TMainSettings s = ReadMainSection(ini);
  SetExplorerWidth(s.Expwidth);
  SetExplorerVisible(s.Expvisible);
  FindAction("actViewElementBorders1")->setChecked(s.ElmBorders);
  // 1 selects the HTML layout; any other stored value falls back to the page layout.
  FindAction(s.pgLayout == 1 ? "actViewHTMLLayout1" : "actViewPageLayout1")->setChecked(true);
  std::vector<std::string> fonts = ReadFontHistory(ini);
  qx::FontHistory().Assign(fonts);
  // Last, so a failing tool window cannot keep the explorer, the view checks and the fonts from
  // being restored.
  restoreToolWindows();
}

// Collects the values from the window itself rather than from a copy kept since reading, so
// changes made by any path are included. The posSaver_ handler calls it after each save of the
// position.
void TMainForm::WriteMainSettings() {
  TIniFile ini = mainIni();
  TMainSettings s;
  s.Expwidth = ExplorerWidth();
  s.Expvisible = ExplorerVisible();
  s.ElmBorders = FindAction("actViewElementBorders1")->isChecked();
  s.pgLayout = FindAction("actViewHTMLLayout1")->isChecked() ? 1 : 0;
  WriteMainSection(ini, s);
  std::vector<std::string> fonts;
  qx::FontHistory().AssignTo(fonts);
  WriteFontHistory(ini, fonts);
}

void TMainForm::ReadRecentAndPageOptions() {
  mruLister_.Clear();
  const TIniFile ini = mainIni();
  for (const std::string& file : ReadReopenList(ini)) mruLister_.Add(file);
  pageDefaults_ = ReadPageOptions(ini, pageDefaults_);
  // With a project open, its own page design stays in force; the newly read defaults then apply
  // only once no project is open.
  if (!(project_.IsOpen && project_.IsOpen())) pageDesign_ = pageDefaults_;
  ReadCustomColors();
}

void TMainForm::WriteRecentAndPageOptions() {
  TIniFile ini = mainIni();
  std::vector<std::string> files;
  for (int i = 0; i < mruLister_.GetCount(); ++i) files.push_back(mruLister_.GetItem(i)->Name());
  // Takes the names in the order of the list, so the file reflects the list as it stands at this
  // moment.
  WriteReopenList(ini, files);
  WritePageOptions(ini, pageDefaults_);
}

// The preview browsers, the font history and the custom colours live in the
// controller's lists, which the page windows and dialogs share.
void TMainForm::ReadBrowserList() {
  const TBrowserSettings stored = qx::ReadBrowserList(mainIni());
  TQXBrowsersList& list = BrowsersList();
  // Cleared before filling, so reading the settings again does not add the entries twice.
  list.Clear();
  for (const std::string& entry : stored.Entries) list.Add(entry);
  list.SetDefaultIndex(stored.DefaultIndex);
}

void TMainForm::WriteBrowserList() {
  TBrowserSettings stored;
  const TQXBrowsersList& list = BrowsersList();
  for (int i = 0; i < list.Count(); ++i) stored.Entries.push_back(list.GetEntry(i));
  // Without a default browser the index is negative; it is stored as 0, the first entry.
  stored.DefaultIndex = std::max(0, list.DefaultIndex());
  TIniFile ini = mainIni();
  qx::WriteBrowserList(ini, stored);
}

void TMainForm::ReadOtherSettings() {
  otherSettings_ = qx::ReadOtherSettings(mainIni());
}

void TMainForm::ReadShortcuts() {
  // Without a shortcut file the built-in shortcuts stay in the bar manager.
  if (!NativeFileExists(GetShortcutsIniPath())) return;
  LoadShortcutFile(*barManager_, GetShortcutsIniPath(), [](const std::string& s) { return UnscramblePassword(s); });
}

namespace {

constexpr const char* kBarSection = "MainForm.dxMainBarManager";

}  // namespace

void TMainForm::LoadToolbarLayout() {
  const std::string barsFile = GetBarsIniPath();
  if (!NativeFileExists(barsFile)) return;
  const TIniFile bars(barsFile);
  // The stored layout is used only when the version kept under "IniVers" fits the running program.
  // An empty state is skipped, which leaves the bars as designed.
  if (ToolbarLayoutIsCurrent(mainIni(), GetProgramVersion())) {
    const QByteArray state =
        QByteArray::fromBase64(QByteArray::fromStdString(bars.ReadString(kBarSection, "State", "")));
    if (!state.isEmpty()) restoreState(state);
    return;
  }
  // Another version's layout: the built-in bars keep their designed places
  // (no bar is the user's own here), and the layout is written anew.
  SaveToolbarLayout();
  TIniFile ini = mainIni();
  // Stamps the file with this version after the layout has been rewritten, so that the next start
  // takes the branch above and restores it.
  ini.WriteString("Main", "IniVers", GetProgramVersion());
  ApplyFixedActionVisibility();
}

void TMainForm::SaveToolbarLayout() {
  TIniFile bars(GetBarsIniPath());
  // The state is binary, so it is stored as Base64 text, which fits in one line of an ini file.
  // LoadToolbarLayout decodes it the same way. It covers the docks as well as the toolbars.
  bars.WriteString(kBarSection, "State", saveState().toBase64().toStdString());
  for (std::size_t n = 0; n < bars_.size(); ++n)
    bars.WriteBool(std::string(kBarSection) + ".Bar" + std::to_string(n), "UserDefined", false);
}

void TMainForm::ReadCustomColors() {
  CustomColorList() = qx::ReadCustomColors(mainIni());
  // The colour lists of the toolbars show these colours too, so they are refilled with each
  // reading.
  if (commands_) FillColorCombos(commands_->Actions(), CustomColorList());
}

void TMainForm::WriteCustomColors() {
  TIniFile ini = mainIni();
  qx::WriteCustomColors(ini, CustomColorList());
}

int TMainForm::GetResolutionIndex() const {
  return qx::GetResolutionIndex(pageDesign_.ResWidth, pageDesign_.ResHeight);
}

// --- events ---------------------------------------------------------------------------------

bool TMainForm::SystemEventsException(const std::exception& e) {
  if (LogUnhandledException(e, systemEventLog_) == TExceptionRoute::ShowOnly) {
    ShowMessage(e.what(), TMsgDlgType::mtError, kProduct);
    return true;
  }
  // While a modal dialog is open, the main window and its log notice cannot be used, so the
  // message is shown directly.
  if (ModalDialogOfStudioActive(this)) {
    ShowMessage(e.what(), TMsgDlgType::mtError, kProduct);
    return true;
  }
  return false;
}

// Called for each new entry of the system log. An existing log window gets a copy, even while
// hidden. The entry counts as unseen unless that window is visible at this moment.
void TMainForm::SystemEventLogAddItem(int index) {
  if (ErrorLoggerForm) {
    const TEEventItem* item = systemEventLog_.GetItem(index);
    ErrorLoggerForm->ErrorEventHandler().AddEvent(item->Text(), item->Level());
  }
  errorsUnseen_ = !(ErrorLoggerForm && ErrorLoggerForm->isVisible());
  updateCheckEventLog();
}

void TMainForm::updateCheckEventLog() {
  // Both conditions are needed: after the log has been emptied the notice disappears, even if its
  // entries were never looked at.
  const bool show = errorsUnseen_ && systemEventLog_.Count() > 0;
  checkEventLogAction_->setVisible(show);
  statusBar_->Panels().GetItem(1)->SetVisible(show);
}

bool TMainForm::CheckEventLogShown() const {
  return statusBar_->Panels().GetItem(1)->Visible();
}

void TMainForm::SystemEventsHint(const QString& hint) {
  statusBar_->Panels().GetItem(0)->SetText(hint);
}

void TMainForm::SystemEventsActivate() {
  // Nothing is checked during shutdown, when questions about changed files would interfere with
  // the closing of the project.
  if (ShuttingDown) return;
  Guarded([this] {
    if (project_.IsOpen && project_.IsOpen()) {
      if (project_.CheckOutsideChanges) project_.CheckOutsideChanges();
      if (project_.RunFolderWatcher) project_.RunFolderWatcher(true);
    }
  });
}

void TMainForm::SystemEventsDeactivate() {
  if (ShuttingDown) return;
  Guarded([this] {
    // Needs no open project: stopping the watcher is requested in any case, while starting it
    // above depends on a project.
    if (project_.RunFolderWatcher) project_.RunFolderWatcher(false);
  });
}

// Leaves outputFile empty whenever there is no usable preview, including when no project is open,
// so callers have to test for that.
void TMainForm::GeneratePreview(bool write, std::string& outputFile) {
  outputFile.clear();
  if (!project_.PreviewPage || !(project_.IsOpen && project_.IsOpen())) return;
  std::string errorFile;
  try {
    project_.PreviewPage(write, outputFile, errorFile);
  } catch (const EOMXSLError& e) {
    outputFile.clear();
    LogXslPreviewError(e, systemEventLog_);
  } catch (const std::exception&) {
    outputFile.clear();
    // When the processor left an error file that can be logged, the log window is shown instead of
    // raising. Otherwise the bare throw passes on the original exception with its own type.
    if (!LogProcessorErrorFile(errorFile, systemEventLog_)) throw;
    ShowEventLog(this);
    QCoreApplication::processEvents();
  }
}

void TMainForm::StartProgressGauge() {
  gauge_ = 0;
  TAmbrelStatusPanel* panel = statusBar_->Panels().GetItem(2);
  panel->Gauge().SetPosition(0);
  panel->SetVisible(true);
  loadTimer_.start();
}

void TMainForm::StopProgressGauge() {
  loadTimer_.stop();
  gauge_ = 0;
  TAmbrelStatusPanel* panel = statusBar_->Panels().GetItem(2);
  panel->Gauge().SetPosition(0);
  panel->SetVisible(false);
}

void TMainForm::LoadTimerTimer() {
  // Moves by 5 on each tick and starts again after 100: 95 becomes 100, and the next tick gives 0.
  // At 100 ms per tick a sweep takes two seconds. The gauge shows only that work goes on, not how
  // far it has come.
  gauge_ = gauge_ + 5 > 100 ? 0 : gauge_ + 5;
  statusBar_->Panels().GetItem(2)->Gauge().SetPosition(static_cast<std::uint16_t>(gauge_));
}

int TMainForm::GaugePosition() const {
  return statusBar_->Panels().GetItem(2)->Gauge().Position();
}

// --- private messages -----------------------------------------------------------------------

void TMainForm::PostPageOpened(QWidget* window, const QString& caption) {
  QPointer<QWidget> w(window);
  QMetaObject::invokeMethod(
      this, [this, w, caption] { pageOpened(w, caption); }, Qt::QueuedConnection);
}

void TMainForm::PostPageNameChanged(QWidget* window, const QString& caption) {
  QPointer<QWidget> w(window);
  QMetaObject::invokeMethod(
      this, [this, w, caption] { pageNameChanged(w, caption); }, Qt::QueuedConnection);
}

void TMainForm::PostPageClosed(QWidget* window, const QString&) {
  // Captures the plain address, since a QPointer would already be null by then and the entry to be
  // removed could not be found.
  QMetaObject::invokeMethod(
      this, [this, window] { pageClosed(window); }, Qt::QueuedConnection);
}

void TMainForm::SendUpdateSaveState() {
  if (hooks_.UpdateSaveActions) hooks_.UpdateSaveActions();
}

void TMainForm::pageOpened(QWidget* window, const QString& caption) {
  if (!window) return;
  // Each page is kept in openedPagesList_ and in pages_. Opening, renaming and closing have to
  // update both, then rebuild the menu and refresh the save commands.
  openedPagesList_.AddObject(FromQString(caption), window);
  pages_.Added(window, caption);
  refillWindowMenu();
  SendUpdateSaveState();
}

void TMainForm::pageNameChanged(QWidget* window, const QString& caption) {
  const QString base = ToQString(ExtractFileTitle(FromQString(caption)));
  const int i = openedPagesList_.IndexOfObject(window);
  // Windows that were never listed are tolerated; then only pages_ hears of the new name.
  if (i >= 0) openedPagesList_.GetItem(i)->SetName(FromQString(base));
  pages_.Changed(window, base);
  refillWindowMenu();
  SendUpdateSaveState();
}

// window may point to an object already destroyed. It serves as a key for finding the entries and
// must not be dereferenced here.
void TMainForm::pageClosed(QWidget* window) {
  const int i = openedPagesList_.IndexOfObject(window);
  if (i >= 0) openedPagesList_.Delete(i);
  pages_.Deleted(window);
  refillWindowMenu();
  SendUpdateSaveState();
}

// Rebuilds the page entries of the window menu and of "Other..." from pages_. recentActions_ ends
// up in the same order as pages_.Recent(), which SyncOpenedPagesLists relies on.
void TMainForm::refillWindowMenu() {
  for (QAction* a : recentActions_) {
    windowMenu_->removeAction(a);
    // Taken out of the menu at once but deleted later, so an action whose signal is still being
    // delivered stays valid until that is over.
    a->deleteLater();
  }
  recentActions_.clear();
  // Deletes the old entries as well, because they were created with this menu as their parent.
  otherMenu_->clear();
  QWidget* active = mdiArea_->activeSubWindow() ? mdiArea_->activeSubWindow()->widget() : nullptr;
  auto entryAction = [this, active](const TOpenPagesLists::Entry& e, QObject* parent) {
    auto* a = new QAction(LiteralMenuText(e.Caption), parent);
    a->setCheckable(true);
    // A list entry can hold either the page widget or the MDI window around it, so both are
    // compared with the active page.
    a->setChecked(e.Window && (e.Window == active || (active && e.Window == active->parentWidget())));
    // The page can close while its entry still exists; the click then finds a null pointer and
    // does nothing.
    QPointer<QObject> w = e.Window;
    connect(a, &QAction::triggered, this, [this, w] {
      auto* widget = qobject_cast<QWidget*>(w.data());
      if (!widget) return;
      for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (sub == widget || sub->widget() == widget) {
          mdiArea_->setActiveSubWindow(sub);
          return;
        }
      // Reached when the page is in no MDI window, for example while it floats on its own.
      widget->show();
      widget->raise();
    });
    return a;
  };
  for (const TOpenPagesLists::Entry& e : pages_.Recent()) {
    QAction* a = entryAction(e, windowMenu_);
    // Inserting in front of "Other..." keeps the pages in list order, with that submenu after
    // them.
    windowMenu_->insertAction(otherMenuAction_, a);
    recentActions_.push_back(a);
  }
  for (const TOpenPagesLists::Entry& e : pages_.Other()) otherMenu_->addAction(entryAction(e, otherMenu_));
  otherMenuAction_->setVisible(pages_.OtherVisible());
  emit PageListsChanged();
}

// Only moves the ticks and leaves the actions as they are, so it can run just before a menu opens.
// The active page is ticked in the recent list if it is there, and otherwise under "Other...".
void TMainForm::SyncOpenedPagesLists() {
  QMdiSubWindow* sub = mdiArea_->activeSubWindow();
  QWidget* active = sub ? sub->widget() : nullptr;
  const auto isActive = [active, sub](const TOpenPagesLists::Entry& e) {
    return active && e.Window && (e.Window == active || e.Window == sub);
  };
  const bool inRecent = std::any_of(pages_.Recent().begin(), pages_.Recent().end(), isActive);
  const auto tick = [&](QAction* a, const TOpenPagesLists::Entry& e, bool list) {
    // Signals stay blocked, so setting a tick runs nothing that is connected to the action.
    const QSignalBlocker quiet(a);
    a->setChecked(list && isActive(e));
  };
  // Actions and entries are matched by position. The loop stops at the shorter list in case pages_
  // has changed since the last rebuild.
  for (std::size_t i = 0; i < recentActions_.size() && i < pages_.Recent().size(); ++i)
    tick(recentActions_[i], pages_.Recent()[i], inRecent);
  const QList<QAction*> others = otherMenu_->actions();
  for (qsizetype i = 0; i < others.size() && i < static_cast<qsizetype>(pages_.Other().size()); ++i)
    tick(others[i], pages_.Other()[static_cast<std::size_t>(i)], !inRecent);
}

bool TMainForm::InsertArmed() const {
  return InsertionContext().InsertArmed;
}

void TMainForm::DesignerPaletteChoice() {
  InsertionContext().InsertArmed = true;
  if (QAction* release = FindAction("actPaletteInsertArrowButton1")) release->setChecked(false);
  ArmPaletteCursor();
  // Qt keeps override cursors on a stack, so choosing a second element before placing the first
  // pushes another one. DesignerComponentInserted therefore pops until none is left.
  QApplication::setOverrideCursor(ScreenCursor(crInsertPaletteElement));
}

void TMainForm::DesignerComponentInserted() {
  // The page window has cleared the armed flag already: the palette is released with its class.
  InsertionContext().InsertArmed = false;
  ReleaseInsertTool(true);
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// --- project, build, server and test commands -----------------------------------------------

void TMainForm::installCommands() {
  auto* pc = projectCommands_ = new TProjectCommands(this, controller_.get());
  auto* bc = buildCommands_ = new TBuildCommands(this, controller_.get());
  pc->Hooks().StartServer = [bc] { bc->StartServerForProject(false); };
  pc->Hooks().ServerRunning = [] { return LocalServer() && LocalServer()->IsServerRunning(); };
  // The build is checked first, then the server is started, and the deployment comes last.
  pc->Hooks().AfterOpen = [bc] {
    bc->BuiltHostCheck();
    bc->StartServerForProject(false);
    bc->DeployHost();
  };
  // The context file's name while the project is there; it goes once the close succeeded.
  pc->Hooks().BeforeClose = [bc]() -> std::function<void()> {
    const std::string file = bc->GetContextFileName();
    return [file] {
      if (!file.empty()) QFile::remove(ToQString(ToNativePath(file)));
    };
  };
  if (!hooks_.WriteProjectPageDesign) hooks_.WriteProjectPageDesign = [pc] { pc->WriteProjectPageDesign(); };

  TMainActions& a = commands_->Actions();
  a.SetHandler("actFileNewProject1", [pc] {
    pc->NewProject();
    // Path lookups have to follow the new project. When creation was cancelled and no project is
    // open, the path organizer is left as it is.
    if (TProject* p = pc->GetProject()) PathOrganizer().SetProject(&p->PathView());
  });
  a.SetHandler("actFileOpenProject1", [pc] { pc->OpenProjectWithDialog(); });
  a.SetHandler("actFileSaveProject1", [pc] { Guarded([pc] { pc->SaveAll(); }); });
  a.SetHandler("actFileCloseProject1", [pc] {
    pc->CloseProject();
    // The user can refuse the close, and then the project is still there and its paths and service
    // port have to stay.
    if (!pc->GetProject()) {
      PathOrganizer().SetProject(nullptr);
      if (LocalServer()) LocalServer()->ResetServicePort();
    }
  });
  a.SetHandler("actFileClearMRU1", [pc] { pc->ClearRecentProjects(); });
  a.SetHandler("actFileRemoveInvalidMRUs1", [pc] { pc->RemoveInvalidRecentProjects(); });
  a.SetHandler("actProjectProperties1", [pc] { pc->ProjectProperties(); });
  a.SetHandler("actDeploymentConfiguration", [pc] { pc->DeploymentConfiguration(); });
  a.SetHandler("actProjectServerItemTypes1", [pc] { pc->ServerItemTypes(); });
  a.SetHandler("actSetActiveDepConfig", [] {});
  a.SetHandler("actRunBuildActiveDeployment1", [bc] { bc->Build(); });
  a.SetHandler("actRunFullBuildActDeployment", [bc] { bc->FullBuild(); });
  a.SetHandler("actBuildAndTest", [bc] { bc->BuildAndTest(); });
  a.SetHandler("actDeployGotoHost", [bc] { bc->TestApplication(); });
  a.SetHandler("actDeployHost", [bc] { bc->DeployHost(); });
  a.SetHandler("actRunPublish", [bc] { bc->Publish(); });
  a.SetHandler("actBuildAndPublish", [bc] { bc->BuildAndPublish(); });
  a.SetHandler("actDeployGotoBuild", [bc] { bc->OpenBuildFolder(); });
  a.SetHandler("actDeployShowBuildLog", [bc] { bc->ShowLatestBuildLog(); });
  a.SetHandler("actStartHelperTomcat", [bc] { bc->StartTomcat(); });
  a.SetHandler("actStopHelperTomcat", [bc] { bc->StopTomcat(); });
  a.SetHandler("actShowTomcatPort", [] {});
  a.SetHandler("actShowIBrowser", [bc] { bc->ShowHideInternalBrowser(); });
  a.SetHandler("actOpenFolderHelperTomcat", [bc] { bc->OpenTomcatFolder(); });
  a.SetHandler("actOpenFolderWizardData", [bc] { bc->OpenWizardDataFolder(); });
  a.SetHandler("actRunRefreshLibrary", [bc] { bc->RefreshLibrary(); });
  a.SetHandler("actRunStartAppServer1", [] {});
  a.SetHandler("actRunStopAppServer1", [] {});

  // What the controller adds to the command states.
  commands_->ProjectState = [this, bc](TActionSnapshot& s) {
    TProjectHandler* c = controller_.get();
    if (!c) return;
    s.ControllerExists = true;
    s.ProjectOpen = c->Project() != nullptr;
    s.OpeningProject = c->Opening;
    s.ProjectModified = c->IsProjectModified();
    s.HostBuilt = bc->IsHostBuilt();
    s.Node = ExplorerNodeState(explorerTree_ ? explorerTree_->currentItem() : nullptr, c);
    if (pageCommands_) s.TemplateName = pageCommands_->SelectedTemplate();
    if (TDepConfig* config = c->Project() ? c->Project()->GetActiveDepConfig() : nullptr) {
      s.SubApplication = !config->GetSubApplication().empty();
      // Only the exact text "true" switches this on; a missing setting or another spelling counts
      // as off.
      s.JavaDebug = config->GetSetting("enable-java-debug") == "true";
    }
  };

  TInternalBrowserHost& browser = GetInternalBrowserHost();
  // Looks up project and configuration at each call, so the browser always gets the extension of
  // the configuration active at that time, or empty text.
  browser.ServiceExtension = [this]() -> std::string {
    TProject* p = controller_ ? controller_->Project() : nullptr;
    TDepConfig* config = p ? p->GetActiveDepConfig() : nullptr;
    return config ? config->GetSetting("service-extension") : std::string();
  };
  browser.TestApplication = [bc] { bc->TestApplication(); };
  // The surrounding MDI window goes with its content, but through deleteLater, because the child
  // is still in the middle of closing when it reports.
  browser.ChildWindowClosed = [this](QWidget* child) {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (sub->widget() == child) sub->deleteLater();
    SendUpdateSaveState();
  };
  browser.UpdateSaveState = [this] { SendUpdateSaveState(); };
  InstallPreviewLinks(browser, [this] { return controller_.get(); });
  SetDeployHostAfterServerStart([bc] {
    bc->BuiltHostCheck();
    bc->DeployHost();
  });
}

// There is one internal browser at a time: an existing one is brought to the front, otherwise a
// new one is made in the MDI area.
void TMainForm::ShowInternalBrowser() {
  if (InternalBrowserForm) {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (sub->widget() == InternalBrowserForm) {
        sub->show();
        mdiArea_->setActiveSubWindow(sub);
      }
    return;
  }
  // Made without a parent, since addSubWindow puts it into an MDI window that then owns it.
  auto* browser = new TInternalBrowserForm(nullptr);
  QMdiSubWindow* sub = mdiArea_->addSubWindow(browser);
  // Closing the MDI window deletes it together with the browser inside.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  DropSystemMenuShortcuts(sub);
  sub->resize(800, 600);
  sub->show();
  mdiArea_->setActiveSubWindow(sub);
  browser->setFocus();
}

}  // namespace qx
