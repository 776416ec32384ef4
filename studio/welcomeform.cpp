/*
 * Shows the First Aid pages in a web view and turns some of their links into studio commands.
 * Ordinary navigations arrive through acceptNavigationRequest, while clicks on "#" and
 * "history.go" links are caught by an injected script and arrive as console messages. Both paths
 * meet in handleAddress, which asks links_ for a decision and leaves the command to runAction and
 * the functions in host_. TMainForm::ShowFirstAid binds those functions and reuses the window that
 * WelcomeForm points to. The docking state is written in closeEvent and read back by the next
 * constructor.
 */
#include "studio/welcomeform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cstring>

#include "deploy/gui/depconfigdialog.h"
#include "foundation/eventlog.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "studio/mainform.h"
#include "studio/projectcommands.h"
#include "uikit/controlsizer.h"

namespace qx {

TWelcomeForm* WelcomeForm = nullptr;

namespace {

constexpr const char* kSection = "FirstAid";

// Resolves symbolic links and ".." parts. A folder that does not exist gives an empty string,
// which Inside treats as containing nothing.
QString CanonicalFolder(const std::string& studioFolder) {
  return QDir(ToQString(ToNativePath(studioFolder))).canonicalPath();
}

bool Inside(const QString& canonicalPath, const QString& canonicalRoot) {
  if (canonicalRoot.isEmpty() || canonicalPath.isEmpty()) return false;
  // The added '/' keeps out neighbours that merely share the beginning of the name: with the root
  // "/opt/qx", "/opt/qx/help" is inside but "/opt/qx2/help" is not.
  return canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + '/');
}

void LogRefused(const std::string& what) {
  GetEventHandler()->AddEvent("First Aid: " + what, 2);
}

}  // namespace

std::string FirstAidFolder() {
  return PathOrganizer().InstallDir() + "help\\FirstAid\\";
}

bool IsFirstAidPage(const QUrl& url) {
  if (!url.isLocalFile()) return false;
  // Only the path counts, so a fragment makes no difference. A file that does not exist has an
  // empty canonical path and is no First Aid page.
  const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
  return Inside(file, CanonicalFolder(FirstAidFolder())) && file != CanonicalFolder(FirstAidFolder());
}

bool FirstAidMayShellOpen(const std::string& path) {
  const QFileInfo info(ToQString(ToNativePath(path)));
  if (!info.exists()) return false;
  // The folder test looks at the resolved target, so a symbolic link in the projects folder that
  // leads elsewhere is judged by where it leads.
  const QString target = info.canonicalFilePath();
  const TPathOrganizer& po = PathOrganizer();
  bool inside = false;
  for (const std::string& root : {po.InstallDir(), po.GetProjectsDir(), po.GetLibraryDir()})
    inside = inside || Inside(target, CanonicalFolder(root));
  if (!inside) return false;
  // The type tests below also use the target: a link named "guide.txt" that leads to "setup.sh" is
  // refused for the suffix "sh".
  const QFileInfo real(target);
  // Folders are answered before the executable test, because on Unix a folder normally carries the
  // execute bit too.
  if (real.isDir()) return true;
  if (!real.isFile() || real.isExecutable()) return false;
  static const char* const programs[] = {
      "sh",    "bash", "zsh", "csh",      "ksh", "fish",    "exe", "com", "bat", "cmd",     "msi", "scr", "pif", "vbs",
      "vbe",   "js",   "jse", "wsf",      "wsh", "ps1",     "py",  "pyc", "pl",  "rb",      "php", "tcl", "lua", "jar",
      "class", "run",  "bin", "appimage", "so",  "desktop", "lnk", "url", "cgi", "command", "elf", "deb", "rpm"};
  const std::string ext = LowerCase(FromQString(real.suffix()));
  for (const char* p : programs)
    if (ext == p) return false;
  static const char* const programTypes[] = {"application/x-executable",
                                             "application/x-sharedlib",
                                             "application/x-shellscript",
                                             "application/x-desktop",
                                             "application/x-ms-dos-executable",
                                             "application/x-pie-executable",
                                             "text/x-python",
                                             "application/x-perl",
                                             "application/x-ruby",
                                             "application/java-archive",
                                             "application/javascript"};
  // Looks at the content as well as the name, so a script can be recognised even when its suffix
  // is missing from the list above.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(real);
  // inherits() also matches types derived from a listed one.
  for (const char* t : programTypes)
    if (type.inherits(t)) return false;
  return true;
}

// The script below spells this prefix out in its own text. The two must stay equal, or a click
// would be stopped in the page and never reach LinkClicked.
constexpr const char* kLinkMessage = "qx-first-aid-link:";

// Reports clicks on the links that run studio commands or go back, instead of following them.
constexpr const char* kLinkScript = R"(
document.addEventListener('click', function (e) {
  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
  if (!a) return;
  var href = a.getAttribute('href');
  if (href.charAt(0) === '#' || href.indexOf('history.go') >= 0) {
    e.preventDefault();
    e.stopPropagation();
    console.log('qx-first-aid-link:' + href);
  }
}, true);
)";

TFirstAidPage::TFirstAidPage(TWelcomeForm* form, QObject* parent) : QWebEnginePage(parent), form_(form) {
  QWebEngineScript links;
  links.setName("FirstAidLinks");
  links.setSourceCode(kLinkScript);
  // Runs before the page's content is parsed, so the listener is in place for the first click. It
  // listens in the capture phase and therefore sees the click before handlers on the link itself.
  links.setInjectionPoint(QWebEngineScript::DocumentCreation);
  links.setWorldId(QWebEngineScript::MainWorld);
  links.setRunsOnSubFrames(false);
  scripts().insert(links);
}

void TFirstAidPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                             const QString& source) {
  (void)level;
  (void)line;
  (void)source;
  // Console output without the prefix is dropped. "qx-first-aid-link:#top" reaches LinkClicked as
  // "#top", together with the address of the page now shown.
  if (message.startsWith(kLinkMessage)) form_->LinkClicked(message.mid(int(std::strlen(kLinkMessage))), url());
}

bool TFirstAidPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  (void)type;
  // Navigations inside frames load without being put to the link rules.
  if (!isMainFrame) return true;
  // The parameter is the requested address; this->url() is the page still on display, which
  // handleAddress needs to judge where the link came from.
  return form_->BeforeNavigate(url, this->url());
}

TWelcomeForm::TWelcomeForm(QWidget* owner, TWelcomeHost host) : TToolWindow(owner, kSection), host_(std::move(host)) {
  setObjectName("WelcomeForm");
  setWindowTitle("First Aid");
  SetCloseKey(TCloseKey::None);
  SetFloatInsideScreen(true);
  resize(500, 540);
  SetDefaultHeight(540);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 2, 2, 0);
  top->addStretch(1);
  dockRight_ = new QToolButton(this);
  dockRight_->setObjectName("DockRight");
  dockRight_->setAutoRaise(true);
  dockRight_->setToolTip("Dock to the Right");
  dockRight_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  connect(dockRight_, &QToolButton::clicked, this, [this] { DockRightClick(); });
  top->addWidget(dockRight_);
  layout->addLayout(top);
  browser_ = new QWebEngineView(this);
  browser_->setObjectName("WebBrowser1");
  browser_->setPage(new TFirstAidPage(this, browser_));
  layout->addWidget(browser_, 1);
  // The size grip keeps to the corner, below the page.
  layout->addSpacing(TAmbrelControlSizer::kSize);
  AddSizeGrip("StatusBar1")->raise();

  const TIniFile ini(GetPositionsIniPath());
  // Without a saved entry the window counts as docked. The value is only kept here; ShowFirstAid
  // does the docking once the window is built.
  dockedAtStart_ = ini.ReadBool(kSection, "Docked", true);
  // A height of 0 keeps the window's own.
  SetDockedSize(QSize(ini.ReadInteger(kSection, "DockedWidth", 400), 0));
  if (dockedAtStart_) resize(DockedWidth(), height());
  Loaded();
  OnNcDblClick = [this] {
    if (!IsDocked()) ToggleDock();
  };
  WelcomeForm = this;
}

TWelcomeForm::~TWelcomeForm() {
  // Clears the global pointer only while it still means this window, so that a newer window stays
  // reachable.
  if (WelcomeForm == this) WelcomeForm = nullptr;
}

void TWelcomeForm::ShowPage(const std::string& page) {
  raise();
  // A page opened from the studio starts a new history, so going back does not lead to pages from
  // before this call.
  links_.ClearHistory();
  const std::string file = FirstAidFolder() + (page.empty() ? std::string("introduction.htm") : page);
  browser_->setUrl(QUrl::fromLocalFile(ToQString(ToNativePath(file))));
}

bool TWelcomeForm::BeforeNavigate(const QUrl& url, const QUrl& from) {
  return handleAddress(FromQString(url.toString()), url, from);
}

void TWelcomeForm::LinkClicked(const QString& href, const QUrl& from) {
  // The address as the page's link gives it: the page followed by the fragment as written.
  const std::string address = FromQString(href.startsWith('#') ? from.toString(QUrl::RemoveFragment) + href : href);
  // A "#" link stays on its page, so the page itself is the target. With "#shell_open" on
  // "a.htm#x", the address becomes "a.htm#shell_open" while the target is still "a.htm#x". Other
  // links are resolved against the page.
  const QUrl target = href.startsWith('#') ? from : from.resolved(QUrl(href));
  handleAddress(address, target, from);
}

// Returns false only when the decision cancels the navigation. LinkClicked ignores the result,
// because the script has already stopped the click.
bool TWelcomeForm::handleAddress(const std::string& address, const QUrl& url, const QUrl& from) {
  const TFirstAidDecision d = links_.BeforeNavigate(address);
  if (d.cancel) {
    if (!d.navigateTo.empty()) {
      const QUrl back(ToQString(d.navigateTo));
      // The zero timer starts the new navigation only after the current request has been answered.
      // With browser_ as its context, the call is dropped if the view is deleted first.
      QTimer::singleShot(0, browser_, [browser = browser_, back] { browser->setUrl(back); });
    }
    return false;
  }
  if (d.action == TFirstAidAction::None) return true;
  // Only our own pages run studio commands: a page reached through a link
  // from elsewhere could otherwise open files, programs or projects.
  if (!IsFirstAidPage(from) || !IsFirstAidPage(url)) {
    LogRefused("a link of \"" + FromQString(from.toString()) + "\" was not followed.");
    return true;
  }
  // The command runs after the navigation request has been answered.
  QTimer::singleShot(0, this, [this, d] { runAction(d); });
  return true;
}

void TWelcomeForm::runAction(const TFirstAidDecision& d) {
  const TPathOrganizer& po = PathOrganizer();
  // The folders go in without their trailing backslash, as "$qx" does: the
  // links write "$prjs/shop", which must not give a doubled separator.
  const std::string path = ExpandFirstAidPath(d.argument, StripBackslash(po.GetProjectsDir()),
                                              StripBackslash(po.GetLibraryDir()), po.InstallDir());
  switch (d.action) {
    case TFirstAidAction::OpenProject:
      // The checks come before the test for a bound function, so a refused path is logged even
      // when the host offers no such command.
      if (!EndsWithText(path, ".qxpr")) {
        LogRefused("\"" + ToDisplayPath(path) + "\" is not a project file.");
      } else if (host_.OpenProject) {
        host_.OpenProject(path);
      }
      break;
    case TFirstAidAction::ShellOpen:
      // Checks the expanded path, the same string that is then opened, and not the link's own
      // text.
      if (!FirstAidMayShellOpen(path)) {
        LogRefused("\"" + ToDisplayPath(path) + "\" is not a document or folder of the studio and was not opened.");
      } else if (host_.ShellOpen) {
        host_.ShellOpen(path, path);
      }
      break;
    case TFirstAidAction::OpenHelp:
      if (host_.OpenHelp) host_.OpenHelp(path);
      break;
    case TFirstAidAction::OpenConfigSettings:
      if (host_.OpenConfigSettings) host_.OpenConfigSettings();
      break;
    case TFirstAidAction::None: break;
  }
}

QWidget* TWelcomeForm::DockPanel(int site) const {
  // The right side is the only place to dock. A null panel makes SetDocked return without changing
  // anything.
  return site == dsRight && host_.DockPanel ? host_.DockPanel() : nullptr;
}

void TWelcomeForm::SetDocked(bool docked) {
  if (!DockPanel(dsRight)) return;  // the main window is gone
  if (docked) {
    // The side is recorded only when DockAt succeeds, so a failed attempt leaves dockSide_ as it
    // was.
    if (!IsDocked() && DockAt(dsRight)) dockSide_ = dsRight;
  } else if (IsDocked()) {
    Float();
    dockSide_ = 0;
  }
}

void TWelcomeForm::ToggleDock() {
  if (IsDocked()) {
    SetDocked(false);
    return;
  }
  // Taken before the resize below and stored only once docking has worked. A floating 500 x 540
  // window with a docked width of 400 and a docked height of 0 becomes 400 x 540, docks, and keeps
  // 500 x 540 as its floating size.
  const QSize floating = size();
  if (DockedWidth() == 0) SetDockedSize(QSize(500, DockedHeight()));
  resize(DockedWidth(), DockedHeight() > 0 ? DockedHeight() : height());
  SetDocked(true);
  if (IsDocked()) SetFloatingSize(floating);
}

void TWelcomeForm::DockRightClick() {
  dockSide_ = 2;
  // A window that is already docked stays docked; this button never undocks it.
  if (!IsDocked()) ToggleDock();
}

void TWelcomeForm::DefaultNcDoubleClick() {
  ToggleDock();
}

void TWelcomeForm::showEvent(QShowEvent* event) {
  TToolWindow::showEvent(event);
  // Docking and floating change the parent, which makes Qt send another show event; reloading then
  // would lose the reader's place. On the first show the history is empty and ShowPage supplies
  // the address.
  if (!Reparenting() && !links_.History().empty()) browser_->setUrl(QUrl(ToQString(links_.History().back())));
}

void TWelcomeForm::closeEvent(QCloseEvent* event) {
  if (firstRunShow_) ShowMessage("You can access to this \"First Aid\" using \"Help | First Aid\" menu at any time.");
  // A failure to write the settings is only logged, so the window still closes.
  try {
    TIniFile ini(GetPositionsIniPath());
    ini.WriteBool(kSection, "Docked", IsDocked());
    ini.WriteInteger(kSection, "DockedWidth", DockedWidth());
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 2);
  }
  TToolWindow::closeEvent(event);
}

void TMainForm::ShowFirstAid(bool firstRun, const std::string& page) {
  if (WelcomeForm) {
    WelcomeForm->SetFirstRunShow(firstRun);
    // Must come before ShowPage: showing a hidden window reloads the last page of its history, and
    // the requested page then replaces it.
    WelcomeForm->show();
    WelcomeForm->ShowPage(page);
    return;
  }
  // The functions below may run after the main form is gone. The QPointer is null by then, and
  // they do nothing or return no panel.
  QPointer<TMainForm> main = this;
  TWelcomeHost host;
  host.OpenProject = [main](const std::string& file) {
    if (main) main->ProjectCommands().OpenProject(file);
  };
  host.ShellOpen = [](const std::string& file, const std::string& folder) { qx::ShellOpen(file, folder); };
  host.OpenHelp = [](const std::string& file) { OpenHelpFile(file, "", 1); };
  host.OpenConfigSettings = [main] {
    TProject* project = main ? main->ProjectCommands().GetProject() : nullptr;
    if (!project) return;
    TFormDepConfigSettings dialog(nullptr, project);
    dialog.InitForm();
    dialog.exec();
  };
  host.DockPanel = [main]() -> QWidget* { return main ? main->PEditPanel_Right() : nullptr; };
  auto* form = new TWelcomeForm(this, std::move(host));
  if (firstRun) {
    form->SetDocked(false);
    // Replaces the size set by the constructor, which may already have narrowed the window to its
    // docked width.
    form->resize(600, 550);
    form->SetFirstRunShow(true);
  } else {
    if (form->DockedAtStart()) {
      form->SetDockSide(2);
      // Docks before the first show, so the window does not appear floating for a moment.
      form->ToggleDock();
    }
    form->SetFirstRunShow(false);
  }
  form->show();
  form->ShowPage(page);
}

}  // namespace qx
