#pragma once
// The modal wizard window: a browser on a wizard page of the local server's
// helper application. The pages call back into the studio by navigating to
// "javascript:qxstudio.<name>$$<argument>" addresses, which are cancelled
// and answered by appending "$$$" and the answer to the document title; a
// wizard ends with a page whose body is a <qx:wizardResponse> element.

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "pagemodel/wizard.h"

namespace qx {

class TWizardBrowser;

// The window's text where the local server answered that it has no such page.
inline constexpr const char* kWizardPageMissing = "The helper application has no page to show for this wizard.";

// What the callbacks need of the value dialogs and the main window; installed
// by the layers that own them. An empty hook answers the argument unchanged
// (the dialog counts as cancelled) or does nothing.
struct TWizardCallbacks {
  // Colour editor preset with RRGGBB; false when cancelled.
  std::function<bool(const std::string& color, std::string& chosen)> EditColor;
  // Colour palette with its "Auto" cell; Chosen empty for Auto; false when cancelled.
  std::function<bool(const std::string& color, std::string& chosen)> PickPaletteColor;
  // The data-source picker bound to the project: source, caption, current value; false when cancelled.
  std::function<bool(const std::string& source, const std::string& caption, const std::string& value,
                     std::string& chosen)>
      PickDataSource;
  std::function<void(const std::string& path)> ShellOpen;
  std::function<void(const std::string& target)> OpenInDefaultBrowser;
  std::function<void(const std::string& helpFile)> OpenHelp;
  std::function<void(const std::string& topic)> ShowFirstAid;
  // Shows the driver download window modally; default: the studio's own window.
  std::function<void(const std::string& identifier, QWidget* owner)> DownloadJar;
};
void SetWizardCallbacks(TWizardCallbacks callbacks);
TWizardCallbacks& WizardCallbacks();

// The response of a finished wizard.
struct TWizardResponse {
  std::string text;
  std::string command;
  std::string elementName;
};
// True when Html starts with "<qx:wizardResponse" (in any case, as browsers
// write the names of an HTML body in lower case); the text is the content
// without surrounding blanks, up to "</qx:wizardResponse" or the end.
bool ParseWizardResponse(const std::string& html, TWizardResponse& response);
// The value of name="..." in a text (up to the next quote); empty when missing.
std::string TitleValue(const std::string& title, const std::string& name);
// "$prjs", "$lib" and "$qx" replaced by the projects, library and install
// folders (native, without a trailing separator).
std::string SubstituteWizardFolders(const std::string& path, bool slashesToBackslashes);

class TWizardForm : public QDialog, public TWizardWindow {
public:
  explicit TWizardForm(QWidget* owner = nullptr);
  ~TWizardForm() override;

  void SetWizardWidth(const std::string& text) override;
  void SetWizardHeight(const std::string& text) override;
  void SetWaitInterval(int milliseconds) override { SetDelay(milliseconds); }
  void SetDeferredUrl(const std::string& url) override { SetDelayedUrl(url); }
  void SetCurrentUrl(const std::string& url) override;
  void RunModal() override;
  std::string ResultXml() const override { return response_.text; }
  std::string ResultText1() const override { return response_.command; }
  std::string ResultText2() const override { return response_.elementName; }

  void SetDelay(int milliseconds);
  void SetDelayedUrl(const std::string& url);
  void SetWizardTitle(const std::string& text);
  const TWizardResponse& Response() const { return response_; }
  int DownloadCount() const { return downloads_; }
  TWizardBrowser* Browser() const { return browser_.get(); }
  // Shown in place of the browser when the local server had no page to show.
  QLabel* Notice() const { return notice_; }

  // The browser's hooks; public so that a fake browser's events reach them.
  bool BeforeNavigate(const QString& url);
  void DownloadComplete();

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The answer of a callback, or false when the address holds none.
  bool RunCallback(const std::string& address);
  void AppendAnswer(const std::string& answer);

  // In place of the page, the reason why there is none.
  void ShowNotice(const QString& text);

  std::unique_ptr<TWizardBrowser> browser_;
  QLabel* notice_ = nullptr;
  QTimer timer_;
  std::string currentUrl_;
  std::string delayedUrl_;
  std::string navigation_;
  int downloads_ = 0;
  TWizardResponse response_;
};

// Makes the element loader's wizards run in TWizardForm windows owned by Owner.
void InstallWizardWindow(QWidget* owner);

}  // namespace qx
