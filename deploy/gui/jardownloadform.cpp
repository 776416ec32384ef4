#include "deploy/gui/jardownloadform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <exception>

#include "deploy/gui/wizardbrowser.h"
#include "deploy/server/jardownload.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"

namespace qx {

namespace {

std::function<void(const std::string&)>& FolderOpener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}

std::function<void(bool)>& MainWindowNotifier() {
  static std::function<void(bool)> notifier;
  return notifier;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

void TJarDownloadForm::SetFolderOpener(std::function<void(const std::string& folder)> opener) {
  FolderOpener() = std::move(opener);
}

void TJarDownloadForm::SetMainWindowNotifier(std::function<void(bool closing)> notifier) {
  MainWindowNotifier() = std::move(notifier);
}

TJarDownloadForm::TJarDownloadForm(QWidget* owner) : QDialog(owner) {
  setObjectName("JarDownloadForm");
  setWindowTitle("Download JDBC Driver");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setMinimumSize(300, 150);
  resize(782, 506);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QFrame(this);
  top->setObjectName("Panel1");
  top->setFrameStyle(QFrame::Panel | QFrame::Raised);
  top->setFixedHeight(143);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(1, 1, 1, 1);
  topLayout->setSpacing(0);
  info_ = CreateWizardBrowser(top);
  if (info_) {
    info_->Widget()->setFixedHeight(114);
    topLayout->addWidget(info_->Widget());
    info_->OnBeforeNavigate = [this](const QString& url) { return InfoBeforeNavigate(url); };
    info_->OnNavigateComplete = [this](const QString& url) { urlLine_->setText(url); };
  }
  urlLine_ = new QLineEdit(top);
  urlLine_->setObjectName("URLLine");
  urlLine_->setStyleSheet("QLineEdit { border: 1px solid silver; }");
  urlLine_->installEventFilter(this);
  topLayout->addWidget(urlLine_);
  layout->addWidget(top);
  download_ = CreateWizardBrowser(this);
  if (download_) {
    layout->addWidget(download_->Widget(), 1);
    download_->OnNavigateComplete = [this](const QString& url) { urlLine_->setText(url); };
  }
  setAttribute(Qt::WA_DeleteOnClose, false);
}

TJarDownloadForm::~TJarDownloadForm() = default;

std::string TJarDownloadForm::GetInfoUrl() const {
  return JarInfoUrl(identifier_);
}

std::string TJarDownloadForm::GetJarDownloadUrl() const {
  return FetchJarDownloadUrl(identifier_);
}

void TJarDownloadForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (identifier_.empty()) return;
  try {
    const std::string info = GetInfoUrl();
    if (info.empty()) throw EqxException("Invalid JDBC driver identifier \"" + identifier_ + "\"");
    if (info_) info_->Navigate(ToQString(info));
    const std::string address = GetJarDownloadUrl();
    if (download_) download_->Navigate(ToQString(address));
  } catch (const std::exception& e) {
    // The lower browser stays empty; the information browser shows its own error page.
    GetEventHandler()->AddEvent(e.what(), 2);
  }
}

bool TJarDownloadForm::InfoBeforeNavigate(const QString& url) {
  const std::string address = ReplaceAll(FromQString(url), "%20", " ");
  const std::string callback = "javascript:qxstudio.shellopen$$";
  const size_t at = address.find(callback);
  if (at == std::string::npos) return true;
  const std::string folder = JarShellOpenFolder(address.substr(at + callback.size()));
  if (folder.empty()) {
    GetEventHandler()->AddEvent("The download page asked to open \"" + address.substr(at + callback.size()) +
                                    "\"; only folders of the studio are opened",
                                2);
  } else if (FolderOpener()) {
    FolderOpener()(folder);
  } else {
    ShellOpen(folder, folder);
  }
  return false;
}

bool TJarDownloadForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == urlLine_ && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && download_)
      download_->Navigate(urlLine_->text());
  }
  if (watched == urlLine_ && event->type() == QEvent::KeyPress) {
    // Enter navigates; it never closes the window.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TJarDownloadForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && MainWindowNotifier()) {
    try {
      MainWindowNotifier()(false);
    } catch (...) {
    }
  }
}

void TJarDownloadForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (MainWindowNotifier()) {
    try {
      MainWindowNotifier()(true);
    } catch (...) {
    }
  }
  QDialog::closeEvent(event);
}

}  // namespace qx
