#pragma once
// The "First Aid" window: the local pages of the install folder's
// "help/FirstAid/" in a web view, whose links of a few forms open a project,
// a document, a help document or the deployment configuration dialog. It
// floats or docks into the main window's right side panel.

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWebEnginePage>
#include <functional>
#include <string>

#include "studio/firstaid.h"
#include "uikit/toolwindow.h"

class QToolButton;
class QWebEngineView;

namespace qx {

// What the links do and where the window docks; the main window binds it,
// tests install spies. Paths in studio notation.
struct TWelcomeHost {
  std::function<void(const std::string& projectFile)> OpenProject;
  std::function<void(const std::string& file, const std::string& folder)> ShellOpen;
  std::function<void(const std::string& helpFile)> OpenHelp;
  std::function<void()> OpenConfigSettings;
  // The right side panel of the main window; none when the window is gone.
  std::function<QWidget*()> DockPanel;
};

// The First Aid pages are trusted only from the install folder's
// "help\FirstAid\": a link runs a studio command only when the page that
// requests it lies there. Paths in studio notation.
std::string FirstAidFolder();
bool IsFirstAidPage(const QUrl& url);
// "#shell_open" opens documents and folders inside the install, projects or
// library folder; never a program, a script or a file with the executable bit.
bool FirstAidMayShellOpen(const std::string& path);

class TAmbrelControlSizer;
class TWelcomeForm;

class TFirstAidPage : public QWebEnginePage {
public:
  TFirstAidPage(TWelcomeForm* form, QObject* parent);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  // The pages' "#" and "history.go" links never reach the navigation
  // request; a script of the window reports their clicks here.
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;

private:
  TWelcomeForm* form_;
};

class TWelcomeForm : public TToolWindow {
public:
  explicit TWelcomeForm(QWidget* owner, TWelcomeHost host = {});
  ~TWelcomeForm() override;

  // Page: a file of the First Aid folder; empty: "introduction.htm".
  void ShowPage(const std::string& page = "");
  void SetDocked(bool docked);
  void ToggleDock();
  void DockRightClick();

  // The link rules for a navigation to Url requested while From was shown;
  // false cancels it.
  bool BeforeNavigate(const QUrl& url, const QUrl& from);
  // A click on a link whose href (as written) starts with "#" or holds
  // "history.go", on the page From.
  void LinkClicked(const QString& href, const QUrl& from);

  TWelcomeHost& Host() { return host_; }
  TFirstAidLinks& Links() { return links_; }
  bool FirstRunShow() const { return firstRunShow_; }
  void SetFirstRunShow(bool v) { firstRunShow_ = v; }
  bool DockedAtStart() const { return dockedAtStart_; }
  int DockSide() const { return dockSide_; }
  void SetDockSide(int v) { dockSide_ = v; }

  QWebEngineView* WebBrowser1() const { return browser_; }
  QToolButton* DockRight() const { return dockRight_; }
  TAmbrelControlSizer* StatusBar1() const { return SizeGrip(); }

protected:
  QWidget* DockPanel(int site) const override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void DefaultNcDoubleClick() override;

private:
  bool handleAddress(const std::string& address, const QUrl& target, const QUrl& from);
  void runAction(const TFirstAidDecision& d);

  TWelcomeHost host_;
  TFirstAidLinks links_;
  QWebEngineView* browser_ = nullptr;
  QToolButton* dockRight_ = nullptr;
  bool firstRunShow_ = false;
  bool dockedAtStart_ = true;
  int dockSide_ = 0;
};

// The one First Aid window while it exists.
extern TWelcomeForm* WelcomeForm;

}  // namespace qx
