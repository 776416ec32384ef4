/*
 * Shows web pages in a window with an address line and buttons, and rewrites page previews on the
 * way to them. Each navigation passes from the page object to acceptNavigation, which lets it
 * through or stops it, has the preview written and asks for it again. What belongs to the
 * application, such as previews, testing and save state, is reached through one shared host of
 * callbacks, each tested before its call because it may be unset. When a load ends,
 * navigateComplete updates the address line and tells OnNavigateComplete.
 */
#include "studio/internalbrowser.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "foundation/qtstring.h"
#include "studio/webbro/wbcontainer.h"

namespace qx {

// The window constructed last; null once that one is destroyed, even if an earlier window is still
// open.
TInternalBrowserForm* InternalBrowserForm = nullptr;

TInternalBrowserHost& GetInternalBrowserHost() {
  static TInternalBrowserHost host;
  return host;
}

namespace {

QToolButton* imageButton(QWidget* parent, QStyle::StandardPixmap pixmap, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setIcon(parent->style()->standardIcon(pixmap));
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setAutoRaise(true);
  b->setToolTip(hint);
  return b;
}

}  // namespace

// The browser's page, which hands every navigation to its window first.
class TInternalBrowserPage : public QWebEnginePage {
public:
  TInternalBrowserPage(TInternalBrowserForm* form, QObject* parent) : QWebEnginePage(parent), form_(form) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    return form_->acceptNavigation(url, type, isMainFrame);
  }

private:
  TInternalBrowserForm* form_;
};

TInternalBrowserForm::TInternalBrowserForm(QWidget* owner) : QWidget(owner) {
  setWindowTitle("Internal Web Browser");
  setMinimumSize(300, 150);
  // The window is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
  // uses urlLine_ and go_, which don't exist yet at this point.
  resize(640, 480);

  panel_ = new QWidget(this);
  panel_->setFixedHeight(28);
  back_ = imageButton(panel_, QStyle::SP_ArrowBack, "Go Back");
  forward_ = imageButton(panel_, QStyle::SP_ArrowForward, "Go Forward");
  home_ = imageButton(panel_, QStyle::SP_BrowserReload, "Refresh");
  go_ = imageButton(panel_, QStyle::SP_CommandLink, "Navigate");
  urlLine_ = new QLineEdit(panel_);
  urlLine_->setFrame(false);
  urlLine_->installEventFilter(this);
  back_->setGeometry(2, 2, 24, 24);
  forward_->setGeometry(28, 2, 24, 24);
  home_->setGeometry(54, 2, 24, 24);
  urlLine_->move(82, 4);

  browser_ = new QWebEngineView(this);
  browser_->setPage(new TInternalBrowserPage(this, browser_));
  // Earlier visits' session cookies are not this run's business.
  browser_->page()->profile()->cookieStore()->deleteSessionCookies();
  auto* frame = new QFrame(this);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(browser_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addWidget(frame, 1);

  container_ = std::make_unique<TWBContainer>(browser_);
  container_->SetBorderFrame(frame);
  container_->SetShow3DBorder(false);

  connect(back_, &QToolButton::clicked, this, [this] { BackClick(); });
  connect(forward_, &QToolButton::clicked, this, [this] { ForwardClick(); });
  connect(go_, &QToolButton::clicked, this, [this] { GoClick(); });
  connect(home_, &QToolButton::clicked, this, [this] { HomeClick(); });
  connect(browser_, &QWebEngineView::loadFinished, this, [this](bool ok) { navigateComplete(ok); });
  InternalBrowserForm = this;
}

TInternalBrowserForm::~TInternalBrowserForm() {
  if (InternalBrowserForm == this) InternalBrowserForm = nullptr;
  // Dropped while the view and frame it was given still exist; the QWidget destructor deletes
  // those afterwards.
  container_.reset();
}

QString TInternalBrowserForm::Title() const {
  return browser_->title();
}

void TInternalBrowserForm::Navigate(const QString& url) {
  currentUrl_ = url;
  urlLine_->setText(url);
  // fromUserInput completes an address typed without a scheme, so the line may show a fuller
  // address once the load has ended.
  browser_->setUrl(QUrl::fromUserInput(url));
}

void TInternalBrowserForm::BackClick() {
  browser_->back();
}
void TInternalBrowserForm::ForwardClick() {
  browser_->forward();
}
void TInternalBrowserForm::GoClick() {
  Navigate(urlLine_->text());
}

void TInternalBrowserForm::HomeClick() {
  auto& host = GetInternalBrowserHost();
  QString ext = host.ServiceExtension ? ToQString(host.ServiceExtension()) : QString();
  if (ext.isEmpty()) ext = ".doms";
  // A framework action's address is only reached through the test command.
  if (urlLine_->text().endsWith(ext) && host.TestApplication)
    host.TestApplication();
  else
    browser_->reload();
}

// Returning true lets the browser go on. Only a local file opened in the main frame by a link,
// script or similar reaches the host's preview test.
bool TInternalBrowserForm::acceptNavigation(const QUrl& url, int type, bool mainFrame) {
  // An address given to the browser (Navigate, and the preview's own
  // re-navigation below) goes as it is; so do history steps, which show
  // what was shown.
  if (!mainFrame || !url.isLocalFile() || type == QWebEnginePage::NavigationTypeTyped ||
      type == QWebEnginePage::NavigationTypeBackForward)
    return true;
  const auto& host = GetInternalBrowserHost();
  if (!host.IsPagePreview || !host.WritePagePreview) return true;
  // A bookmark of the page shown is no other page.
  const QUrl shown = browser_->url();
  // Both addresses are compared without their fragments: from "a.htm#x" a click to "a.htm#y" only
  // scrolls, while "b.htm#y" goes on to the preview test.
  if (type == QWebEnginePage::NavigationTypeLinkClicked && url.hasFragment() &&
      url.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment))
    return true;
  // Cleaned so that the host sees one spelling of a path: "/p/q/../a.htm" arrives as "/p/a.htm".
  const std::string file = QDir::cleanPath(url.toLocalFile()).toStdString();
  if (!host.IsPagePreview(file)) return true;
  // Written after the browser is told no, outside its call, then asked for again.
  QTimer::singleShot(0, this, [this, url, file] {
    if (const auto& h = GetInternalBrowserHost(); h.WritePagePreview) h.WritePagePreview(file);
    browser_->setUrl(url);
  });
  return false;
}

void TInternalBrowserForm::navigateComplete(bool ok) {
  const QString url = browser_->url().toString();
  // Blank pages and the upload service leave the address line alone, but OnNavigateComplete still
  // hears of them.
  if (!url.startsWith("about:") && !url.contains("FileUploadService.doms")) urlLine_->setText(url);
  if (OnNavigateComplete) OnNavigateComplete(url, ok);
}

void TInternalBrowserForm::closeEvent(QCloseEvent* event) {
  closing_ = true;
  event->accept();
  if (auto& host = GetInternalBrowserHost(); host.ChildWindowClosed) {
    try {
      host.ChildWindowClosed(this);
    } catch (const std::exception&) {
      // A host that throws resets the flag, but the window is deleted all the same.
      closing_ = false;
    }
  }
  // Deferred, because the window is still handling its own close event here.
  deleteLater();
}

void TInternalBrowserForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At a width of 640 the line runs from 82 to 588 and the button from 593 to 617. Below 134 the
  // line's width stays at 0 instead of turning negative.
  urlLine_->resize(qMax(0, width() - 134), 20);
  go_->setGeometry(width() - 47, 2, 24, 24);
}

void TInternalBrowserForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Sent both when the window becomes active and when it stops being so, which makes the host
  // update on either change.
  if (event->type() == QEvent::ActivationChange)
    if (auto& host = GetInternalBrowserHost(); host.UpdateSaveState) host.UpdateSaveState();
}

bool TInternalBrowserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == urlLine_ && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter acts when the key is released, and the event still goes on to the line edit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) GoClick();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qx
