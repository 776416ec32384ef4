#pragma once
// The "Internal Web Browser": the MDI child window with an address line in
// which the built application is tested on the local server and pages are
// previewed.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QUrl;
class QToolButton;
class QWebEngineView;

namespace qx {

class TWBContainer;

// The main window's side; installed by the main window.
struct TInternalBrowserHost {
  // The active deployment configuration's "service-extension" setting.
  std::function<std::string()> ServiceExtension;
  // "Test the Application" once more.
  std::function<void()> TestApplication;
  // The window was closed; throws when the main window cannot take note.
  std::function<void(QWidget* child)> ChildWindowClosed;
  // WM_UPDATE_SAVE_STATE: the save commands follow the active window.
  std::function<void()> UpdateSaveState;
  // A page preview links to the other pages' previews. When a link is
  // followed to a local file (native path) that IsPagePreview knows as a
  // page's preview, WritePagePreview writes it afresh before it is shown, so
  // that it exists and shows the page as it is now.
  std::function<bool(const std::string& file)> IsPagePreview;
  std::function<void(const std::string& file)> WritePagePreview;
};
TInternalBrowserHost& GetInternalBrowserHost();

class TInternalBrowserForm : public QWidget {
public:
  explicit TInternalBrowserForm(QWidget* owner = nullptr);
  ~TInternalBrowserForm() override;

  void Navigate(const QString& url);
  void BackClick();
  void ForwardClick();
  void GoClick();
  void HomeClick();

  const QString& CurrentUrl() const { return currentUrl_; }
  bool Closing() const { return closing_; }
  // The shown document's title.
  QString Title() const;

  QLineEdit* URLLine() const { return urlLine_; }
  QToolButton* BackButton() const { return back_; }
  QToolButton* GoButton() const { return go_; }
  QToolButton* ForwardButton() const { return forward_; }
  QToolButton* HomeButton() const { return home_; }
  QWebEngineView* WebBrowser1() const { return browser_; }
  TWBContainer* Container() const { return container_.get(); }

  // Runs after every completed navigation, with the loaded address.
  std::function<void(const QString& url, bool ok)> OnNavigateComplete;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TInternalBrowserPage;
  void navigateComplete(bool ok);
  // False when the navigation waits for the preview it leads to.
  bool acceptNavigation(const QUrl& url, int type, bool mainFrame);

  QWidget* panel_ = nullptr;
  QLineEdit* urlLine_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* go_ = nullptr;
  QToolButton* forward_ = nullptr;
  QToolButton* home_ = nullptr;
  QWebEngineView* browser_ = nullptr;
  std::unique_ptr<TWBContainer> container_;
  QString currentUrl_;
  bool closing_ = false;
};

extern TInternalBrowserForm* InternalBrowserForm;

}  // namespace qx
