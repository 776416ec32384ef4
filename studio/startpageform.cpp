/*
 * Loads the announcements page into an embedded web view and decides from the page title whether
 * the user should see it. TMainForm::ShowStartPage applies the once-a-day limit, creates the
 * window when there is none and starts the load; the view's loadFinished signal later brings
 * control to WebBrowser1DownloadComplete. The day of the last check and the highest number shown
 * are kept in the settings under "OnlyOnce".
 */
#include "studio/startpageform.h"

#include <QDate>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "studio/aboutform.h"
#include "studio/mainform.h"

namespace qx {

bool AnnouncementCheckFailed = false;
TStartPageForm* StartPageForm = nullptr;

namespace {

constexpr const char* kAnnouncementPrefix = "QX Application Studio Announcement #";

QString& Address() {
  static QString address = kMakerAnnouncementsAddress;
  return address;
}

}  // namespace

QString AnnouncementsAddress() {
  return Address();
}

void SetAnnouncementsAddress(const QString& address) {
  Address() = address;
}

// Reads up to the first blank after the prefix: "#12 New" gives 12, while "#12a" gives 0 because
// the whole word must be a number.
int AnnouncementNumber(const QString& title) {
  if (!title.startsWith(kAnnouncementPrefix)) return -1;
  const QString rest = title.mid(static_cast<int>(std::char_traits<char>::length(kAnnouncementPrefix)));
  bool ok = false;
  const int n = rest.section(' ', 0, 0).toInt(&ok);
  return ok ? n : 0;
}

TStartPageForm::TStartPageForm(QWidget* owner) : QDialog(owner) {
  setObjectName("StartPageForm");
  setWindowTitle("News and Announcements");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = new QWebEngineView(this);
  browser_->setObjectName("WebBrowser1");
  layout->addWidget(browser_);
  resize(824, 464);
  connect(browser_, &QWebEngineView::loadFinished, this, [this](bool ok) { WebBrowser1DownloadComplete(ok); });
  StartPageForm = this;
}

TStartPageForm::~TStartPageForm() {
  if (StartPageForm == this) StartPageForm = nullptr;
}

void TStartPageForm::Navigate(const QString& address) {
  browser_->setUrl(QUrl(address));
}

void TStartPageForm::WebBrowser1DownloadComplete(bool ok) {
  if (!AnnouncementCheckFailed) {
    if (!ok) {
      AnnouncementCheckFailed = true;
      close();
      return;
    }
    const int n = AnnouncementNumber(browser_->title());
    // With a last number of 0, neither a foreign title (-1) nor an unreadable number (0) opens the
    // window.
    if (n > lastAnnouncement_) {
      if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
      setWindowState(Qt::WindowNoState);
      // Changing a window flag hides a Qt widget, so show() has to follow.
      setWindowFlag(Qt::WindowStaysOnTopHint, true);
      show();
      raise();
      WriteIniInteger("OnlyOnce", "Announcement Number", n);
    }
  }
  if (!isVisible()) close();
}

void TMainForm::ShowStartPage(bool onceADay) {
  // Stays 0 when the check is not limited to once a day, so announcement 1 or higher counts as new
  // even if it was shown before.
  int last = 0;
  if (onceADay) {
    const std::string today = FromQString(QDate::currentDate().toString("yyyy.MM.dd"));
    if (ReadIniString("OnlyOnce", "Last Check For Announcement", "") == today) return;
    // Written before the page loads, so a failed load also uses up the day's check.
    WriteIniString("OnlyOnce", "Last Check For Announcement", today);
    last = ReadIniInteger("OnlyOnce", "Announcement Number", 0);
  }
  // The constructor stores the new window in StartPageForm, which makes the pointer usable on the
  // next line.
  if (!StartPageForm) new TStartPageForm(this);
  StartPageForm->SetLastAnnouncement(last);
  StartPageForm->Navigate(AnnouncementsAddress());
}

}  // namespace qx
