/*
 * Connects the wizard's pages to the studio. TWebWizardBrowser shows them in a web view, and its
 * page passes both main-frame navigations and clicks on callback links to OnBeforeNavigate. When a
 * load ends, LoadFinished fetches title and body from the page and only then calls the completion
 * handlers. InstallWizardWindows registers this browser along with the services and callbacks the
 * wizard uses, and withdraws them when the main form is destroyed.
 */
#include "studio/wizardwindow.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cstring>
#include <memory>

#include "deploy/gui/jardownloadform.h"
#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "pagemodel/wizard.h"
#include "studio/mainform.h"

namespace qx {

namespace {

// The script below repeats this prefix literally, and the receiver cuts off exactly its length. If
// the two differed, callback links would be stopped in the page and reported nowhere.
constexpr const char* kCallbackMessage = "qx-wizard-callback:";

// Reports clicks on the studio's callback links instead of running them as script.
constexpr const char* kCallbackScript = R"(
document.addEventListener('click', function (e) {
  var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
  if (!a) return;
  var href = a.getAttribute('href');
  if (href && href.replace(/^\s+/, '').toLowerCase().indexOf('javascript:qxstudio.') === 0) {
    e.preventDefault();
    e.stopPropagation();
    console.log('qx-wizard-callback:' + href.replace(/^\s+/, ''));
  }
}, true);
)";

// The folders a wizard page may ask the desktop to open something in.
bool InsideStudioFolders(const std::string& studioPath) {
  const TPathOrganizer& po = PathOrganizer();
  const std::string path = NormalizePath(studioPath);
  for (const std::string& folder :
       {po.GetProjectsDir(), po.GetLibraryDir(), po.InstallDir(), AppendBackslash(GetWizardDataFolder())}) {
    const std::string root = PathStripBackslash(folder);
    // An empty folder name would leave a lone backslash as the prefix to compare with, so it is
    // skipped.
    if (root.empty()) continue;
    // The folder itself counts as inside, as does what lies below it. The trailing backslash was
    // removed so that "C:\prjs\" and "C:\prjs" compare alike.
    if (SamePathText(path, root) || IsPathInside(path, root + "\\")) return true;
  }
  return false;
}

// A path from a wizard page (native): opened by the desktop when it exists
// inside the studio's folders; anything else is refused with a log line.
void OpenStudioPath(const std::string& nativePath) {
  const std::string path = NormalizePath(FromNativePath(nativePath));
  const QFileInfo info(ToQString(ToNativePath(path)));
  if (!info.exists() || !InsideStudioFolders(path)) {
    GetEventHandler()->AddEvent(
        "The wizard asked to open \"" + nativePath + "\"; only files and folders of the studio are opened", 2);
    return;
  }
  // The second argument is the folder to work in: the path itself for a folder, otherwise the
  // folder that holds the file.
  ShellOpen(path, info.isDir() ? path : ExtractFilePath(path));
}

bool IsWebAddress(const std::string& text) {
  const std::string t = LowerCase(Trim(text));
  return t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0;
}

}  // namespace

// --- the browser ------------------------------------------------------------------------------

class TWizardWebPage : public QWebEnginePage {
public:
  TWizardWebPage(TWebWizardBrowser* owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {
    QWebEngineScript links;
    links.setName("WizardCallbacks");
    links.setSourceCode(kCallbackScript);
    links.setInjectionPoint(QWebEngineScript::DocumentCreation);
    links.setWorldId(QWebEngineScript::MainWorld);
    links.setRunsOnSubFrames(false);
    scripts().insert(links);
  }

  // The address of a navigation the window cancelled; its end reports nothing.
  QUrl cancelled;

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    (void)type;
    // Frames, and a browser without a handler, navigate freely.
    if (!isMainFrame || !owner_->OnBeforeNavigate) return true;
    const bool go = owner_->OnBeforeNavigate(url.toString());
    // The cancelled navigation still ends with a loading signal. The address kept here lets that
    // handler recognise it and report no failed load.
    if (!go) cancelled = url;
    return go;
  }
  // The browser's requests for new windows are cancelled.
  QWebEnginePage* createWindow(WebWindowType type) override {
    (void)type;
    return nullptr;
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    (void)level;
    (void)line;
    (void)source;
    if (!message.startsWith(kCallbackMessage) || !owner_->OnBeforeNavigate) return;
    // The answer is not needed, as the script has already stopped the click. The link arrives in
    // its original letter case, since lowercasing serves only the script's test.
    owner_->OnBeforeNavigate(message.mid(static_cast<int>(std::strlen(kCallbackMessage))));
  }

private:
  TWebWizardBrowser* owner_;
};

TWebWizardBrowser::TWebWizardBrowser(QWidget* parent) : view_(new QWebEngineView(parent)) {
  view_->setObjectName("WebBrowser1");
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  // The view is the page's parent, so deleting the view in the destructor removes the page too.
  page_ = new TWizardWebPage(this, view_);
  view_->setPage(page_);
  QObject::connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& title) { title_ = title; });
  QObject::connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
      case QWebEngineLoadingInfo::LoadStartedStatus: status_ = 0; break;
      case QWebEngineLoadingInfo::LoadSucceededStatus:
        // Any successful load counts as 200, including one that involved no HTTP server.
        status_ = 200;
        LoadFinished(true);
        break;
      case QWebEngineLoadingInfo::LoadFailedStatus:
      case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A navigation the window cancelled is no download.
        if (info.url() == page_->cancelled) break;
        // A server's error status with a page of its own still shows that page.
        status_ = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0;
        // After an HTTP 404, status_ is 404 and the server's error page is still read. After a
        // refused connection it is 0, and LoadFinished reports no document.
        LoadFinished(false);
        break;
    }
  });
}

TWebWizardBrowser::~TWebWizardBrowser() {
  // The page must not call back into a browser that is gone.
  delete view_.data();
}

QWidget* TWebWizardBrowser::Widget() {
  return view_;
}

void TWebWizardBrowser::Navigate(const QString& url) {
  view_->setUrl(QUrl(url));
}

QString TWebWizardBrowser::Url() const {
  return view_->url().toString();
}

void TWebWizardBrowser::SetTitle(const QString& title) {
  title_ = title;
  // The JSON text escapes quotes and backslashes, so a title cannot break out of the script.
  // QJsonDocument holds only an array or object at the top, hence the one-element array and the
  // "[0]": a"b is sent as ["a\"b"][0].
  const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{title}).toJson(QJsonDocument::Compact));
  page_->runJavaScript("document.title = " + literal + "[0];");
}

void TWebWizardBrowser::LoadFinished(bool ok) {
  auto report = [this] {
    if (OnNavigateComplete) OnNavigateComplete(Url());
    if (OnDownloadComplete) OnDownloadComplete();
  };
  // No answer at all (no server, a refused connection): no document.
  if (!ok && status_ == 0) {
    hasDocument_ = hasBody_ = false;
    body_.clear();
    report();
    return;
  }
  // runJavaScript answers later, when this browser may already be gone. The callback tests the
  // pointer before it touches a member or calls report, which uses this.
  QPointer<TWebWizardBrowser> self(this);
  page_->runJavaScript("[document.title, document.body ? document.body.innerHTML : null]",
                       [self, report](const QVariant& result) {
                         if (!self) return;
                         const QVariantList values = result.toList();
                         // A script that gave no result leaves an empty list, which counts as no
                         // document. A document without a body gives null as its second value, so
                         // hasBody_ is false while the title is kept.
                         self->hasDocument_ = !values.isEmpty();
                         self->title_ = values.value(0).toString();
                         self->hasBody_ = values.size() > 1 && !values[1].isNull();
                         self->body_ = self->hasBody_ ? values[1].toString() : QString();
                         // After each document the page takes the keys.
                         if (self->view_->isVisible()) self->view_->setFocus();
                         // Runs last, so the handlers find the title and body of the new document
                         // and not those of the one before.
                         report();
                       });
}

// --- the program's wiring ----------------------------------------------------------------------

void InstallWizardWindows(TMainForm& form) {
  QPointer<TMainForm> main(&form);
  SetWizardBrowserFactory(
      [](QWidget* parent) -> std::unique_ptr<TWizardBrowser> { return std::make_unique<TWebWizardBrowser>(parent); });
  InstallWizardWindow(&form);
  // Taken after InstallWizardWindow, then changed and written back, so that entries already set
  // there are kept.
  TWizardServices services = WizardServices();
  // Port 0 stands for no local server. The server is looked up at each call, so one started later
  // is found.
  services.ServicePort = [] { return LocalServer() ? LocalServer()->ServicePort() : 0; };
  services.StartProgressGauge = [main] {
    if (main) main->StartProgressGauge();
  };
  services.StopProgressGauge = [main] {
    if (main) main->StopProgressGauge();
  };
  SetWizardServices(std::move(services));

  TWizardCallbacks& callbacks = WizardCallbacks();
  callbacks.ShellOpen = [](const std::string& path) { OpenStudioPath(path); };
  callbacks.OpenInDefaultBrowser = [](const std::string& target) {
    // Web addresses go straight to the desktop; everything else must pass the folder check in
    // OpenStudioPath.
    if (IsWebAddress(target))
      ShellOpen(Trim(target));
    else
      OpenStudioPath(target);
  };
  callbacks.OpenHelp = [](const std::string& helpFile) { OpenHelpFile(FromNativePath(helpFile), "", 1); };
  callbacks.ShowFirstAid = [main](const std::string& topic) {
    if (main) main->ShowFirstAid(false, topic);
  };
  TJarDownloadForm::SetMainWindowNotifier([main](bool) {
    if (main) main->SendUpdateSaveState();
  });

  // The lambda captures nothing, because the form is already being destroyed when this signal
  // comes. It clears the functions bound above and leaves the other services as they are.
  QObject::connect(&form, &QObject::destroyed, [] {
    SetWizardBrowserFactory(nullptr);
    TWizardServices left = WizardServices();
    left.CreateWindow = nullptr;
    left.ServicePort = nullptr;
    left.StartProgressGauge = nullptr;
    left.StopProgressGauge = nullptr;
    SetWizardServices(std::move(left));
    TWizardCallbacks& c = WizardCallbacks();
    c.ShellOpen = nullptr;
    c.OpenInDefaultBrowser = nullptr;
    c.OpenHelp = nullptr;
    c.ShowFirstAid = nullptr;
    TJarDownloadForm::SetMainWindowNotifier(nullptr);
  });
}

}  // namespace qx
