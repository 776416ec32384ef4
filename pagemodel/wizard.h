#pragma once
// Wizard elements: a library element opened with a "w:" query is built by a
// wizard that runs on the private local server, in the studio's modal wizard
// window (a browser). The element reader takes the XML text the wizard answers
// instead of the file. This step refuses wizards that cannot run (server not
// started, project never built) or that do not fit the active page.
//
// The window, the wizard definition file, the server's port and the main
// window's state belong to the layers above; they install them here. Tests
// install fakes. Without a window nothing runs and the wizard counts as
// cancelled.

#include <functional>
#include <memory>
#include <string>

namespace qx {

// The modal wizard window.
class TWizardWindow {
public:
  virtual ~TWizardWindow() = default;
  // An integer text, 500 when it is not one; fixes the width and centres the window.
  virtual void SetWizardWidth(const std::string& text) = 0;
  // An integer text, 400 when it is not one.
  virtual void SetWizardHeight(const std::string& text) = 0;
  virtual void SetWaitInterval(int milliseconds) = 0;
  // Opened when the wait timer fires.
  virtual void SetDeferredUrl(const std::string& url) = 0;
  // What the browser shows next.
  virtual void SetCurrentUrl(const std::string& url) = 0;
  virtual void RunModal() = 0;
  // After the run: the element's XML text, empty when the user cancelled.
  virtual std::string ResultXml() const = 0;
  // Two further results the controller reads afterwards.
  virtual std::string ResultText1() const = 0;
  virtual std::string ResultText2() const = 0;
};

// A wizard definition file.
class TWizardFile {
public:
  virtual ~TWizardFile() = default;
  // "config", "normal" or empty.
  virtual std::string PageType() const = 0;
  virtual std::string WidthText() const = 0;
  virtual std::string HeightText() const = 0;
  // Deploys what the wizard needs into the local server's web application;
  // 1 or more means the server needs time before the wizard shows.
  virtual int DeployRequiredItems() = 0;
};

struct TWizardServices {
  // The private local server's service port; 0 while none is set.
  std::function<int()> ServicePort;
  // The current build folder holds WEB-INF\web.xml. Default: looks at the disk.
  std::function<bool()> BuiltHostExists;
  // The name of the built web application. Default: the project's name.
  std::function<std::string()> WebApplicationName;
  std::function<void()> StartProgressGauge;
  std::function<void()> StopProgressGauge;
  std::function<std::unique_ptr<TWizardWindow>()> CreateWindow;
  // Reads the wizard definition of an element file (an absolute path).
  std::function<std::unique_ptr<TWizardFile>(const std::string& fileName)> ReadWizardFile;
};
void SetWizardServices(TWizardServices services);
const TWizardServices& WizardServices();

// The two further results of the last wizard that delivered an element.
struct TWizardResults {
  std::string Text1;
  std::string Text2;
};
const TWizardResults& LastWizardResults();
// Forgets them, so that only a wizard run after this call can leave any.
void ClearWizardResults();

// The query handed to the wizard pages for the element file FileName (in
// notation) and the element name; every name and value percent-encoded.
std::string BuildWizardQuery(const std::string& fileName, const std::string& elementName, int port);

// Runs the wizard of an element file; false, with nothing in Xml, when it is
// refused or cancelled. The messages go to the user, nothing to the event log.
bool RunElementWizard(const std::string& fileName, const std::string& elementName, std::string& xml);

// The query of the SQL editor's Query Wizard: "/cpn/Wizards/DB/QBuilder" and
// its parameters, every value percent-encoded; Conn is the edited element's
// "conn" property.
std::string BuildQueryWizardQuery(const std::string& conn, int port);
// Shows the Query Wizard in the wizard window; false when the local server
// is not listening (the user is told) or no window can be made. What the
// wizard does stays inside its window.
bool RunQueryWizard(const std::string& conn);

// Makes the element reader run wizards through RunElementWizard.
void InstallWizardRunner();

}  // namespace qx
