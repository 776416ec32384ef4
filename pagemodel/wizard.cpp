/*
 * Opens a wizard page of the loopback server in the installed modal window and hands the XML it
 * answers to the element reader. The reader comes in through the hook that InstallWizardRunner
 * sets; the SQL editor's wizard takes a shorter path that returns no XML. Both paths check the
 * port first, then make the window, build the query, set the address and run the window modally.
 * The installed services and the last results are process-wide state, so services must be set
 * before a run: with no window factory a run ends with false.
 */
#include "pagemodel/wizard.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/compilerservices.h"
#include "model/dictionaries.h"
#include "model/elementloader.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// Made on the first call and the same object ever after, so a reference from WizardServices also
// sees services installed later.
TWizardServices& Services() {
  static TWizardServices services;
  return services;
}

TWizardResults& Results() {
  static TWizardResults results;
  return results;
}

// Every character but the unreserved ones of RFC 3986 as %XX: what a wizard
// page receives cannot end a value or start another pair.
std::string Encode(const std::string& text) {
  // The explicit length keeps the copy independent of a terminating null. The text is taken as
  // UTF-8, and "a&b=c" comes out as "a%26b%3Dc"; slashes are encoded too.
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  const QByteArray encoded = QUrl::toPercentEncoding(QString::fromUtf8(bytes));
  return std::string(encoded.constData(), static_cast<size_t>(encoded.size()));
}

// The leading "&" means a pair can only follow something already in the query. An empty value
// still sends its name, as in "&TE_NAME=".
std::string Pair(const std::string& name, const std::string& value) {
  return "&" + Encode(name) + "=" + Encode(value);
}

// Without an installed function the port is 0, which both runners treat as a server that is not
// running.
int ServicePort() {
  return Services().ServicePort ? Services().ServicePort() : 0;
}

bool BuiltHostExists() {
  if (Services().BuiltHostExists) return Services().BuiltHostExists();
  const std::string file = PathOrganizer().GetWebInfDir() + "web.xml";
  return QFileInfo(ToQString(ToNativePath(file))).isFile();
}

std::string WebApplicationName() {
  if (Services().WebApplicationName) return Services().WebApplicationName();
  TProject* project = CurrentProject();
  return project ? project->GetProjectName() : std::string();
}

// Null when no hook is set or no page is active, so callers test the result before using it.
TEPage* ActivePage() {
  const auto& active = ElementLoaderServices().ActivePage;
  return NodeCast<TEPage>(active ? active() : nullptr);
}

bool IsWizardProject() {
  TProject* project = CurrentProject();
  return project && project->GetPropertyBool("wizardProject");
}

std::string LocalAddress(int port) {
  return "http://127.0.0.1:" + std::to_string(port);
}

// The connection wizard is the one that may run before the first build.
bool IsConnectionWizard(const std::string& fileName) {
  static const std::string kConnection = "Wizards\\DB\\Connection.qxel";
  if (!EndsWithText(fileName, kConnection)) return false;
  // The match must begin at a folder boundary: "cpn\Wizards\DB\Connection.qxel" leaves rest = 4
  // with a backslash at index 3 and passes, while "MyWizards\DB\Connection.qxel" leaves 2 with "y"
  // at index 1 and fails.
  const size_t rest = fileName.size() - kConnection.size();
  return rest == 0 || fileName[rest - 1] == '\\';
}

// Stops the busy gauge for the time of the wizard.
class TGaugePause {
public:
  TGaugePause() {
    if (Services().StopProgressGauge) Services().StopProgressGauge();
  }
  // Runs on every way out of the scope, so a refused or cancelled wizard restarts the gauge as
  // well.
  ~TGaugePause() {
    if (Services().StartProgressGauge) Services().StartProgressGauge();
  }
  // A copy would restart the gauge a second time when it is destroyed.
  TGaugePause(const TGaugePause&) = delete;
  TGaugePause& operator=(const TGaugePause&) = delete;
};

}  // namespace

// Replaces the whole set: a function left empty in the new one falls back to its default or
// switches its step off.
void SetWizardServices(TWizardServices services) {
  Services() = std::move(services);
}

const TWizardServices& WizardServices() {
  return Services();
}

// Refers to the stored object, which the next delivering wizard or ClearWizardResults overwrites;
// copy the texts to keep them.
const TWizardResults& LastWizardResults() {
  return Results();
}

void ClearWizardResults() {
  Results() = TWizardResults{};
}

// The result starts with a bare value because the caller puts it right after "wizardName=".
// "Wizards\DB\Connection.qxel" becomes "Wizards/DB/Connection" and then
// "Wizards%2FDB%2FConnection".
std::string BuildWizardQuery(const std::string& fileName, const std::string& elementName, int port) {
  std::string path = fileName;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (EndsWithText(path, ".qxel")) path.resize(path.size() - 5);
  TPathOrganizer& paths = PathOrganizer();
  TProject* project = CurrentProject();
  TEPage* page = ActivePage();

  // These stay empty when no element is current; their pairs are sent all the same.
  std::string name, kind, width, height, outerForm;
  if (TElmNode* node = CurrentElementNode(); node && node->Element()) {
    TBaseElement* element = node->Element();
    name = element->GetName();
    kind = ElementKindName(element->GetElementType());
    width = std::to_string(GetElementWidth(node));
    height = std::to_string(GetElementHeight(node));
    if (element->SubProperties().Count() > 0)
      outerForm = CompilerServices().ExpandTemplateText(VarPool(), "%vof(@ProcessForm/name)",
                                                        element->SubProperties().GetItem(0));
  }
  const std::string webApp = WebApplicationName();
  const std::string configService = LocalAddress(port) + "/" + webApp + "/com.vessar.qxstudio.ConfigService.doms";
  // For a project "Shop" with id "7" this is the data folder followed by "Shop_7\"; without a
  // project it is empty. Only the path is formed here.
  const std::string tempDir =
      project ? GetWizardDataFolder() + project->GetProjectName() + "_" + project->GetId() + "\\" : std::string();

  std::string query = Encode(path);
  query += Pair("_cmd", "FIRST");
  query += Pair("ELM_NAME", elementName);
  query += Pair("LIB_PATH", paths.GetLibraryDir());
  query += Pair("PRJ_PATH", paths.ProjectDir());
  query += Pair("PRJS_PATH", paths.GetProjectsDir());
  query += Pair("TARGET_PATH", paths.GetWebAppDir());
  query += Pair("PAGE_NAME", page ? page->GetName() : std::string());
  query += Pair("CONFIG_PAGE", page && page->IsConfigPage() ? "true" : "false");
  query += Pair("TE_NAME", name);
  query += Pair("TE_TYPE", kind);
  query += Pair("TE_WIDTH", width);
  query += Pair("TE_HEIGHT", height);
  query += Pair("OUTER_PFORM", outerForm);
  query += Pair("TEMPDIR", tempDir);
  query += Pair("CONTEXT_PATH", webApp);
  query += Pair("CONFIG_URI", IsWizardProject() ? std::string() : configService);
  query += Pair("CONNS_URI", configService);
  // Taken from the clock, so a later run gets a different address.
  query += Pair("_rand", std::to_string(DosDateTimeNow()));
  return query;
}

// Differs from BuildWizardQuery in its fixed page path, the "MAIN" command and the connection, and
// it carries no values of the current element.
std::string BuildQueryWizardQuery(const std::string& conn, int port) {
  TPathOrganizer& paths = PathOrganizer();
  TProject* project = CurrentProject();
  TEPage* page = ActivePage();
  const std::string webApp = WebApplicationName();
  const std::string configService = LocalAddress(port) + "/" + webApp + "/com.vessar.qxstudio.ConfigService.doms";
  const std::string tempDir =
      project ? GetWizardDataFolder() + project->GetProjectName() + "_" + project->GetId() + "\\" : std::string();
  std::string query = Encode("/cpn/Wizards/DB/QBuilder");
  query += Pair("_cmd", "MAIN");
  query += Pair("LIB_PATH", paths.GetLibraryDir());
  query += Pair("PRJ_PATH", paths.ProjectDir());
  query += Pair("PRJS_PATH", paths.GetProjectsDir());
  query += Pair("TARGET_PATH", paths.GetWebAppDir());
  query += Pair("PAGE_NAME", page ? page->GetName() : std::string());
  query += Pair("CONFIG_PAGE", page && page->IsConfigPage() ? "true" : "false");
  query += Pair("FROM_SQLEDITOR", "true");
  query += Pair("TEMPDIR", tempDir);
  query += Pair("CONTEXT_PATH", webApp);
  query += Pair("CONFIG_URI", IsWizardProject() ? std::string() : configService);
  query += Pair("CONNS_URI", configService);
  query += Pair("CONN", conn);
  query += Pair("_rand", std::to_string(DosDateTimeNow()));
  return query;
}

// True means the window was shown, whatever the user did in it. No results are read, so
// LastWizardResults keeps its content.
bool RunQueryWizard(const std::string& conn) {
  const int port = ServicePort();
  if (port <= 0 || !PortChecker().IsPortListening(port)) {
    ShowMessage("Tomcat is not running. You can start it using the \"Tools\" menu.");
    return false;
  }
  if (!Services().CreateWindow) return false;
  std::unique_ptr<TWizardWindow> window = Services().CreateWindow();
  if (!window) return false;
  const std::string query = BuildQueryWizardQuery(conn, port);
  std::string base = LocalAddress(port);
  // IsWizardProject holds only with a current project, so the pointer needs no test of its own.
  if (IsWizardProject()) base += "/" + Encode(CurrentProject()->GetProjectName());
  window->SetCurrentUrl(base + "/StartWizard.doms?wizardName=" + query);
  window->RunModal();
  return true;
}

bool RunElementWizard(const std::string& fileName, const std::string& elementName, std::string& xml) {
  // Cleared before the first check, so each refusal below leaves it empty.
  xml.clear();
  const int port = ServicePort();
  if (port <= 0 || !PortChecker().IsPortListening(port)) {
    ShowMessage("Tomcat is not running. You can start it using the \"Tools\" menu.");
    return false;
  }
  if (!BuiltHostExists() && !IsConnectionWizard(fileName)) {
    ShowMessage("The project must be built once before running a wizard.");
    return false;
  }
  if (!Services().CreateWindow) return false;
  std::unique_ptr<TWizardWindow> window = Services().CreateWindow();
  if (!window) return false;
  // Made after the window, so the refusals above never touch the gauge.
  TGaugePause gauge;

  const std::string query = BuildWizardQuery(fileName, elementName, port);
  std::string resolved = fileName;
  // The definition is read by absolute path; the query and the dictionary keep the name as it was
  // passed.
  if (!PathHasDrive(resolved)) resolved = ResolveNotationPath(fileName, false);
  std::unique_ptr<TWizardFile> file = Services().ReadWizardFile ? Services().ReadWizardFile(resolved) : nullptr;
  // Without a definition the page type is not checked, the window keeps its own size and nothing
  // is deployed.
  if (file) {
    TEPage* page = ActivePage();
    const bool configPage = page && page->IsConfigPage();
    const std::string type = Trim(file->PageType());
    if (SameText(type, "config") && !configPage) {
      ShowMessage("This wizard is applicable to config pages only.");
      return false;
    }
    if (SameText(type, "normal") && configPage) {
      ShowMessage("This wizard is applicable to normal pages only.");
      return false;
    }
    const std::string width = Trim(file->WidthText());
    const std::string height = Trim(file->HeightText());
    // One given size sets both: width "640" with no height gives 640 by 400.
    if (!width.empty() || !height.empty()) {
      window->SetWizardWidth(width.empty() ? "500" : width);
      window->SetWizardHeight(height.empty() ? "400" : height);
    }
  }

  if (IsWizardProject()) {
    TProject* project = CurrentProject();
    window->SetCurrentUrl(LocalAddress(port) + "/" + Encode(project->GetProjectName()) +
                          "/StartWizard.doms?wizardName=" + query);
  } else {
    // Comes after the page type checks, so a wizard refused by them deploys nothing.
    const int deployed = file ? file->DeployRequiredItems() : 0;
    const std::string start = LocalAddress(port) + "/StartWizard.doms?wizardName=" + query;
    if (deployed < 1) {
      window->SetCurrentUrl(start);
    } else {
      // 1 to 9 deployed items wait 4 seconds, 10 or more wait 12. The wait page shows meanwhile,
      // and the deferred address is set before the modal run begins.
      window->SetWaitInterval(deployed < 10 ? 4000 : 12000);
      window->SetDeferredUrl(start);
      window->SetCurrentUrl(LocalAddress(port) + "/WaitForDeploy.htm");
    }
  }

  window->RunModal();
  std::string result = window->ResultXml();
  // A blank answer counts as cancelled and leaves the results of the earlier wizard in place.
  if (Trim(result).empty()) return false;
  // Read while the window still exists; the next line frees it.
  Results() = TWizardResults{window->ResultText1(), window->ResultText2()};
  window.reset();

  // The reply is read like a library file: translated, then parsed with the
  // file's checks by the element reader.
  if (TDictPool* pool = DictPool()) {
    // The dictionary is chosen by the element file before the text is translated in place; without
    // a pool the text goes on untranslated.
    pool->SelectDictionary(fileName);
    pool->Translate(result);
  }
  xml = std::move(result);
  return true;
}

void InstallWizardRunner() {
  // Works on a copy of the current services and replaces one hook, so the others survive the write
  // back.
  TElementLoaderServices services = ElementLoaderServices();
  services.RunWizard = [](const std::string& fileName, const std::string& elementName, std::string& xml) {
    return RunElementWizard(fileName, elementName, xml);
  };
  SetElementLoaderServices(std::move(services));
}

}  // namespace qx
