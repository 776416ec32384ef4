#pragma once
// The studio's side of the wizards: the browser of the wizard and driver
// download windows (a web view), and the wizard window that the element
// loader and the SQL editor's Query Wizard open, owned by the main window,
// with the local server's port, the busy gauge and the callbacks that reach
// the studio's folders, the desktop's browser, the help and First Aid.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEngineView>

#include "deploy/gui/wizardbrowser.h"

class QWidget;

namespace qx {

class TMainForm;
class TWizardWebPage;

// A web view whose every navigation of the main frame asks the window first.
// The wizard pages' callbacks are links to "javascript:qxstudio.<name>$$..."
// addresses, which the engine would run as script without a navigation: a
// script of the page reports their clicks as the navigation instead. New
// windows are refused and the view has no context menu of its own.
class TWebWizardBrowser : public QObject, public TWizardBrowser {
public:
  explicit TWebWizardBrowser(QWidget* parent);
  ~TWebWizardBrowser() override;

  QWidget* Widget() override;
  void Navigate(const QString& url) override;
  QString Url() const override;
  bool HasDocument() const override { return hasDocument_; }
  QString Title() const override { return title_; }
  void SetTitle(const QString& title) override;
  bool HasBody() const override { return hasBody_; }
  QString BodyHtml() const override { return body_; }
  int HttpStatus() const override { return status_; }

  QWebEngineView* View() const { return view_.data(); }

private:
  friend class TWizardWebPage;
  void LoadFinished(bool ok);

  QPointer<QWebEngineView> view_;
  TWizardWebPage* page_;
  bool hasDocument_ = false;
  bool hasBody_ = false;
  QString title_;
  QString body_;
  int status_ = 0;
};

// Installs all of the above for the main window's life: browsers from the
// factory, wizard windows owned by Form, the port of the program's local
// server, the window's busy gauge and the callbacks; removes them when Form goes.
void InstallWizardWindows(TMainForm& form);

}  // namespace qx
