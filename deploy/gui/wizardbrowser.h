#pragma once
// The browser that the wizard and driver download windows show. The studio
// provides a web view (the main window installs the factory); tests install
// a fake. The document's title and body are those of the last
// completed download.

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace qx {

class TWizardBrowser {
public:
  virtual ~TWizardBrowser() = default;
  // The view; the window that made the browser lays it out.
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const QString& url) = 0;
  virtual QString Url() const = 0;
  virtual bool HasDocument() const = 0;
  virtual QString Title() const = 0;
  // The wizard pages read their callbacks' answers from the document title.
  virtual void SetTitle(const QString& title) = 0;
  // Whether the document has a body, and its inner HTML.
  virtual bool HasBody() const = 0;
  virtual QString BodyHtml() const = 0;
  // The HTTP status of the last download; 0 when there was no answer.
  virtual int HttpStatus() const = 0;

  // Before each navigation; false cancels it.
  std::function<bool(const QString& url)> OnBeforeNavigate;
  std::function<void(const QString& url)> OnNavigateComplete;
  // After each download, whether or not it gave a document.
  std::function<void()> OnDownloadComplete;
};

using TWizardBrowserFactory = std::function<std::unique_ptr<TWizardBrowser>(QWidget* parent)>;
void SetWizardBrowserFactory(TWizardBrowserFactory factory);
// A browser from the installed factory; none without one.
std::unique_ptr<TWizardBrowser> CreateWizardBrowser(QWidget* parent);

}  // namespace qx
