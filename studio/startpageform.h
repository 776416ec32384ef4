#pragma once
// The news window: it loads the maker's announcements page in the background
// and shows itself only when the page announces something newer than what
// the user has seen.

#include <QDialog>
#include <QString>

class QWebEngineView;

namespace qx {

// The announcements page; tests point it at a responder on 127.0.0.1.
QString AnnouncementsAddress();
void SetAnnouncementsAddress(const QString& address);

// Set when the announcements page could not be had; lasts for the run.
extern bool AnnouncementCheckFailed;

// The number of an announcements page's title ("QX Application Studio
// Announcement #3 New" gives 3); -1 for a title of another kind, 0 when the
// number is not one.
int AnnouncementNumber(const QString& title);

class TStartPageForm : public QDialog {
public:
  explicit TStartPageForm(QWidget* owner = nullptr);
  ~TStartPageForm() override;

  int LastAnnouncement() const { return lastAnnouncement_; }
  void SetLastAnnouncement(int v) { lastAnnouncement_ = v; }
  void Navigate(const QString& address);
  QWebEngineView* WebBrowser1() const { return browser_; }

  // After each completed download of the view.
  void WebBrowser1DownloadComplete(bool ok);

private:
  QWebEngineView* browser_ = nullptr;
  int lastAnnouncement_ = 0;
};

// The one news window while it exists.
extern TStartPageForm* StartPageForm;

}  // namespace qx
