#include "deploy/gui/wizardform.h"

#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "deploy/gui/jardownloadform.h"
#include "deploy/gui/wizardbrowser.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "model/varpool.h"

namespace qx {

namespace {

TWizardBrowserFactory& BrowserFactory() {
  static TWizardBrowserFactory factory;
  return factory;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string NativeFolder(const std::string& folder) {
  return ToNativePath(PathStripBackslash(folder));
}

std::string Expanded(const std::string& text) {
  return VarPool().ExpandText(text);
}

}  // namespace

void SetWizardBrowserFactory(TWizardBrowserFactory factory) {
  BrowserFactory() = std::move(factory);
}

std::unique_ptr<TWizardBrowser> CreateWizardBrowser(QWidget* parent) {
  return BrowserFactory() ? BrowserFactory()(parent) : nullptr;
}

TWizardCallbacks& WizardCallbacks() {
  static TWizardCallbacks callbacks;
  return callbacks;
}

void SetWizardCallbacks(TWizardCallbacks callbacks) {
  WizardCallbacks() = std::move(callbacks);
}

bool ParseWizardResponse(const std::string& html, TWizardResponse& response) {
  // Browsers give element and attribute names of an HTML body in lower case.
  const std::string lower = LowerCase(html);
  const std::string opening = "<qx:wizardresponse";
  if (lower.compare(0, opening.size(), opening) != 0) return false;
  const size_t tagEnd = html.find('>');
  const std::string tag = html.substr(0, tagEnd == std::string::npos ? html.size() : tagEnd);
  const std::string lowerTag = LowerCase(tag);
  const size_t start = tagEnd == std::string::npos ? html.size() : tagEnd + 1;
  const size_t end = lower.find("</qx:wizardresponse", start);
  response.text = Trim(html.substr(start, end == std::string::npos ? std::string::npos : end - start));
  auto attribute = [&](const std::string& name) {
    const std::string marker = " " + LowerCase(name) + "=\"";
    const size_t at = lowerTag.find(marker);
    if (at == std::string::npos) return std::string();
    const size_t from = at + marker.size();
    const size_t to = tag.find('"', from);
    return tag.substr(from, to == std::string::npos ? std::string::npos : to - from);
  };
  response.command = attribute("command");
  response.elementName = attribute("elmName");
  return true;
}

std::string TitleValue(const std::string& title, const std::string& name) {
  const std::string marker = name + "=\"";
  const size_t at = title.find(marker);
  if (at == std::string::npos) return "";
  const size_t from = at + marker.size();
  const size_t to = title.find('"', from);
  return title.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string SubstituteWizardFolders(const std::string& path, bool slashesToBackslashes) {
  const TPathOrganizer& po = PathOrganizer();
  std::string s = slashesToBackslashes ? BackslashesForSlashes(path) : path;
  s = ReplaceAll(s, "$prjs", NativeFolder(po.GetProjectsDir()));
  s = ReplaceAll(s, "$lib", NativeFolder(po.GetLibraryDir()));
  s = ReplaceAll(s, "$qx", NativeFolder(po.InstallDir()));
  // The folders are native; what follows them takes this machine's separator too.
  return slashesToBackslashes ? ReplaceAll(s, "\\", "/") : s;
}

TWizardForm::TWizardForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Wizard Form");
  setObjectName("WizardForm");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setStyleSheet("QDialog { background: white; }");
  resize(406, 440);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = CreateWizardBrowser(this);
  if (browser_) {
    layout->addWidget(browser_->Widget());
    browser_->OnBeforeNavigate = [this](const QString& url) { return BeforeNavigate(url); };
    browser_->OnDownloadComplete = [this] { DownloadComplete(); };
  }
  notice_ = new QLabel(this);
  notice_->setObjectName("WizardNotice");
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice_->setMargin(16);
  notice_->hide();
  layout->addWidget(notice_, 1);
  if (!browser_) ShowNotice("No browser is available to show the wizard.");
  timer_.setSingleShot(true);
  timer_.setInterval(5000);
  connect(&timer_, &QTimer::timeout, this, [this] {
    currentUrl_ = delayedUrl_;
    if (browser_) browser_->Navigate(ToQString(currentUrl_));
  });
}

TWizardForm::~TWizardForm() = default;

void TWizardForm::SetWizardWidth(const std::string& text) {
  const int w = ToIntDef(Trim(text), 500);
  if (w == width()) return;
  setMinimumWidth(w);
  setMaximumWidth(w);
  resize(w, height());
  if (QWidget* owner = parentWidget()) move(owner->x() + std::max((owner->width() - w) / 2, 1), y());
}

void TWizardForm::SetWizardHeight(const std::string& text) {
  const int h = ToIntDef(Trim(text), 400);
  if (h == height()) return;
  setMinimumHeight(h / 2);
  resize(width(), h);
  if (QWidget* owner = parentWidget()) move(x(), owner->y() + std::max((owner->height() - h) / 2, 1));
}

void TWizardForm::SetCurrentUrl(const std::string& url) {
  currentUrl_ = url;
  downloads_ = 0;
}

void TWizardForm::SetDelay(int milliseconds) {
  timer_.setInterval(milliseconds);
}

void TWizardForm::SetDelayedUrl(const std::string& url) {
  delayedUrl_ = url;
  timer_.start();
}

void TWizardForm::SetWizardTitle(const std::string& text) {
  setWindowTitle(ToQString(text));
}

void TWizardForm::RunModal() {
  exec();
}

void TWizardForm::ShowNotice(const QString& text) {
  if (browser_) browser_->Widget()->hide();
  notice_->setText(text);
  notice_->show();
}

void TWizardForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  downloads_ = 0;
  response_ = {};
  if (browser_) {
    notice_->hide();
    browser_->Widget()->show();
    browser_->Navigate(ToQString(currentUrl_));
    browser_->Widget()->setFocus();
  }
}

void TWizardForm::keyPressEvent(QKeyEvent* event) {
  // Enter belongs to the wizard page, never to the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TWizardForm::AppendAnswer(const std::string& answer) {
  if (browser_) browser_->SetTitle(browser_->Title() + "$$$" + ToQString(answer));
}

bool TWizardForm::RunCallback(const std::string& address) {
  struct TCallback {
    const char* name;
    int code;
  };
  static const TCallback kCallbacks[] = {
      {"javascript:qxstudio.resolve$$", 0},      {"javascript:qxstudio.color$$", 1},
      {"javascript:qxstudio.colorpalette$$", 2}, {"javascript:qxstudio.lookup$$", 3},
      {"javascript:qxstudio.shellopen$$", 4},    {"javascript:qxstudio.defaultbrowser$$", 5},
      {"javascript:qxstudio.openhelp$$", 6},     {"javascript:qxstudio.jardownload$$", 7},
      {"javascript:qxstudio.firstaid$$", 8}};
  for (const TCallback& c : kCallbacks) {
    const size_t at = address.find(c.name);
    if (at == std::string::npos) continue;
    const std::string argument = address.substr(at + std::string(c.name).size());
    TWizardCallbacks& hooks = WizardCallbacks();
    try {
      switch (c.code) {
        case 0: AppendAnswer(Expanded(argument)); break;
        case 1: {
          std::string chosen;
          const bool ok = hooks.EditColor && hooks.EditColor(argument, chosen);
          AppendAnswer(ok ? UpperCase(chosen) : argument);
          break;
        }
        case 2: {
          std::string chosen;
          const bool ok = hooks.PickPaletteColor && hooks.PickPaletteColor(argument, chosen);
          AppendAnswer(ok ? UpperCase(chosen) : argument);
          break;
        }
        case 3: {
          std::string source = TextBefore(argument, "$$");
          const std::string value = argument.find("$$") == std::string::npos ? "" : TextAfter(argument, "$$");
          std::string caption;
          if (source.find("@@") != std::string::npos) {
            caption = TextBefore(source, "@@");
            source = TextAfter(source, "@@");
          }
          std::string chosen;
          const bool ok = hooks.PickDataSource && hooks.PickDataSource(source, caption, value, chosen);
          AppendAnswer(ok ? chosen : value);
          break;
        }
        case 4:
          if (hooks.ShellOpen) hooks.ShellOpen(SubstituteWizardFolders(Expanded(argument), true));
          break;
        case 5:
          if (hooks.OpenInDefaultBrowser)
            hooks.OpenInDefaultBrowser(SubstituteWizardFolders(Expanded(argument), false));
          break;
        case 6:
          if (hooks.OpenHelp) hooks.OpenHelp(SubstituteWizardFolders(Expanded(argument), true));
          break;
        case 7:
          if (hooks.DownloadJar) {
            hooks.DownloadJar(Expanded(argument), this);
          } else {
            TJarDownloadForm form(this);
            form.SetJarName(Expanded(argument));
            form.exec();
          }
          break;
        case 8:
          if (hooks.ShowFirstAid) hooks.ShowFirstAid(Expanded(argument));
          break;
      }
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(e.what(), 2);
    }
    return true;
  }
  return false;
}

bool TWizardForm::BeforeNavigate(const QString& url) {
  navigation_ = FromQString(url);
  const std::string address = ReplaceAll(navigation_, "%20", " ");
  if (address.find("close.window") != std::string::npos) {
    response_ = {};
    reject();
    return false;
  }
  if (RunCallback(address)) return false;
  return address.find("history.go") == std::string::npos;
}

void TWizardForm::DownloadComplete() {
  ++downloads_;
  if (browser_ && browser_->HttpStatus() == 404) {
    // The helper application does not have the wizard's page: say so, not the server's error page.
    const QUrl address(browser_->Url());
    ShowNotice(QString::fromUtf8(kWizardPageMissing) + "\n\n" +
               address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
    return;
  }
  if (!browser_ || !browser_->HasDocument() || !browser_->HasBody()) {
    if (downloads_ > 1) reject();
    return;
  }
  const std::string title = FromQString(browser_->Title());
  const bool sizedPage = (navigation_.find("StartWizard.doms") != std::string::npos && !title.empty()) ||
                         navigation_.find("display.doms") != std::string::npos ||
                         navigation_.find("ProcessManager.doms") != std::string::npos;
  if (sizedPage) {
    if (const std::string w = TitleValue(title, "wwidth"); !w.empty()) SetWizardWidth(w);
    if (const std::string h = TitleValue(title, "wheight"); !h.empty()) SetWizardHeight(h);
    if (const std::string t = TitleValue(title, "wtitle"); !t.empty()) SetWizardTitle(t);
    navigation_.clear();
  }
  TWizardResponse response;
  if (ParseWizardResponse(FromQString(browser_->BodyHtml()), response)) {
    response_ = response;
    accept();
  }
}

void InstallWizardWindow(QWidget* owner) {
  TWizardServices services = WizardServices();
  QPointer<QWidget> parent(owner);
  services.CreateWindow = [parent]() -> std::unique_ptr<TWizardWindow> {
    return std::make_unique<TWizardForm>(parent.data());
  };
  SetWizardServices(std::move(services));
}

}  // namespace qx
