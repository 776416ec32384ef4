#include "foundation/pathorganizer.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QtGlobal>
#include <vector>

#include "foundation/buildstate.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"

namespace qx {

namespace {

const char* const kProjectsFolder = ".QXSTUDIO.Projects.V6";
const char* const kBuildFolder = ".QXSTUDIO.Build.V6";

// Replaces every occurrence of From, compared without regard to case.
std::string ReplaceText(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  const std::string lowText = LowerCase(text), lowFrom = LowerCase(from);
  std::string out;
  size_t pos = 0;
  for (size_t at = lowText.find(lowFrom); at != std::string::npos; at = lowText.find(lowFrom, pos)) {
    out.append(text, pos, at - pos);
    out += to;
    pos = at + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

std::string LastFolderName(const std::string& folder) {
  return ExtractFileName(PathStripBackslash(folder));
}

// Running from the build tree, the element library is the repository's own.
std::string DefaultLibraryFor(const std::string& installDir) {
#if defined(QX_BUILD_TREE) && defined(QX_SOURCE_TREE)
  if (!qEnvironmentVariableIsSet("QX_INSTALL_DIR")) {
    const std::string tree = PathAppendBackslash(FromNativePath(QX_BUILD_TREE));
    if (installDir.size() >= tree.size() && installDir.compare(0, tree.size(), tree) == 0)
      return PathAppendBackslash(FromNativePath(QX_SOURCE_TREE)) + "library\\";
  }
#endif
  return installDir + "lib\\";
}

bool Exists(const std::string& path) {
  return QFileInfo::exists(ToQString(ToNativePath(path)));
}

std::optional<TDistributionPlaces>& InstalledPlaces() {
  static std::optional<TDistributionPlaces> places;
  return places;
}

// A native folder as the organizer holds it; empty for none.
std::string StudioFolder(const QString& native) {
  if (native.isEmpty()) return "";
  return PathAppendBackslash(FromNativePath(FromQString(QDir::cleanPath(QFileInfo(native).absoluteFilePath()))));
}

bool HasFile(const QString& folder, const char* rel, bool executable) {
  if (folder.isEmpty()) return false;
  const QFileInfo f(folder + "/" + rel);
  return f.isFile() && (!executable || f.isExecutable());
}

// The version of a java-<version>-openjdk-<arch> folder as numbers, the old
// "1.8.0" style counted as 8; empty when the name has none.
std::vector<int> OpenJdkVersion(const QString& name) {
  const qsizetype end = name.indexOf("-openjdk-");
  if (!name.startsWith("java-") || end < 5) return {};
  std::vector<int> parts;
  for (const QString& part : name.mid(5, end - 5).split('.')) {
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok) return {};
    parts.push_back(n);
  }
  if (parts.size() > 1 && parts[0] == 1) parts.erase(parts.begin());
  // "17.0" is "17".
  while (parts.size() > 1 && parts.back() == 0) parts.pop_back();
  return parts;
}

// The newest java-*-openjdk-* folder of JvmDir that holds bin/java; of one
// version a real folder before a link to it, else the name that sorts first.
QString NewestOpenJdk(const QString& jvmDir) {
  if (jvmDir.isEmpty()) return {};
  QString best;
  std::vector<int> bestVersion;
  bool bestReal = false;
  for (const QFileInfo& e :
       QDir(jvmDir).entryInfoList({"java-*-openjdk-*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const std::vector<int> version = OpenJdkVersion(e.fileName());
    if (version.empty() || !HasFile(e.filePath(), "bin/java", true)) continue;
    const bool real = !e.isSymLink();
    if (best.isEmpty() || version > bestVersion || (version == bestVersion && real && !bestReal)) {
      best = e.filePath();
      bestVersion = version;
      bestReal = real;
    }
  }
  return best;
}

}  // namespace

TDistributionPlaces StandardDistributionPlaces() {
  TDistributionPlaces places;
  places.catalinaHome = FromQString(qEnvironmentVariable("CATALINA_HOME"));
  places.javaHome = FromQString(qEnvironmentVariable("JAVA_HOME"));
  places.tomcatDir = "/usr/share/tomcat10";
  places.defaultJava = "/usr/lib/jvm/default-java";
  places.jvmDir = "/usr/lib/jvm";
  return places;
}

void SetDistributionPlaces(std::optional<TDistributionPlaces> places) {
  InstalledPlaces() = std::move(places);
}

TDistributionPlaces DistributionPlaces() {
  return InstalledPlaces() ? *InstalledPlaces() : StandardDistributionPlaces();
}

std::string FindDistributionTomcat(const TDistributionPlaces& places) {
  for (const std::string& folder : {places.catalinaHome, places.tomcatDir})
    if (HasFile(ToQString(folder), "bin/bootstrap.jar", false)) return StudioFolder(ToQString(folder));
  return "";
}

std::string FindDistributionJdk(const TDistributionPlaces& places) {
  for (const std::string& folder : {places.javaHome, places.defaultJava})
    if (HasFile(ToQString(folder), "bin/java", true)) return StudioFolder(ToQString(folder));
  return StudioFolder(NewestOpenJdk(ToQString(places.jvmDir)));
}

TPathOrganizer::TPathOrganizer() {
  installDir_ = GetProgramFolder();
  documentsDir_ = GetDocumentsFolder();
  defaultProjectsDir_ = PathAppendBackslash(documentsDir_) + kProjectsFolder + "\\";
  PrepareDefaultProjectsDir();
  defaultLibraryDir_ = DefaultLibraryFor(installDir_);
  // The install folder's own first, then the distribution's: on this platform
  // Tomcat and Java do not come beside the program.
  const TDistributionPlaces places = DistributionPlaces();
  const std::string tomcat = FindSubFolder("tomcat", "", "", "");
  defaultTomcatDir_ = !tomcat.empty() ? installDir_ + tomcat + "\\" : FindDistributionTomcat(places);
  if (defaultTomcatDir_.empty()) defaultTomcatDir_ = installDir_ + "tomcat\\";
  const std::string jdk = FindSubFolder("j2sdk", "jdk", "jre", "");
  defaultJdkDir_ = !jdk.empty() ? installDir_ + jdk + "\\" : FindDistributionJdk(places);
  if (defaultJdkDir_.empty()) defaultJdkDir_ = installDir_ + "j2sdk\\";
  ReadPathsSection();
}

void TPathOrganizer::PrepareDefaultProjectsDir() {
  // Failures only mean that the samples are missing; they are not reported.
  const std::string shipped = installDir_ + "projects\\samples";
  const std::string samples = defaultProjectsDir_ + "samples";
  const bool haveShipped = Exists(shipped);
  if (!PathFolderExists(defaultProjectsDir_)) {
    PathCreateFolderTree(defaultProjectsDir_);
    if (haveShipped) CopyFolderTree(shipped, samples);
  } else if (!PathFolderExists(samples)) {
    if (haveShipped) CopyFolderTree(shipped, samples);
  } else if (!PathFolderExists(samples + "\\.derby\\.webapp")) {
    if (Exists(shipped + "\\.derby\\.webapp"))
      CopyFolderTree(shipped + "\\.derby\\.webapp", samples + "\\.derby\\.webapp");
  }
}

std::string TPathOrganizer::FolderFromSetting(const std::string& value) const {
  // A native absolute path typed into main.ini is taken as one.
  std::string v = !value.empty() && value[0] == '/' ? FromNativePath(value) : value;
  return PathAppendBackslash(v);
}

void TPathOrganizer::ReadPathsSection() {
  librarySetting_ = FolderFromSetting(ReadIniString("Paths", "Library", ""));
  buildSetting_ = FolderFromSetting(ReadIniString("Paths", "Build", ""));
  projectsSetting_ = FolderFromSetting(ReadIniString("Paths", "Projects", ""));
  tomcatSetting_ = FolderFromSetting(ReadIniString("Paths", "Tomcat", ""));
  jdkSetting_ = FolderFromSetting(ReadIniString("Paths", "J2SDK", ""));
}

void TPathOrganizer::ReloadSettings() {
  ReadPathsSection();
  projectLibraryDir_.clear();
  if (project_) {
    std::string lib = Trim(project_->GetProjectProperty("library"));
    if (!lib.empty()) projectLibraryDir_ = PathAppendBackslash(BackslashesForSlashes(ExpandMacros(lib)));
  }
  if (onSettingsReloaded_) onSettingsReloaded_();
}

void TPathOrganizer::SetProject(TPathProject* project) {
  project_ = project;
  config_ = nullptr;
  projectLibraryDir_.clear();
  // The project folder first: the project's library setting may name {PRJ_DIR}.
  if (project_) projectDir_ = ExtractFilePath(project_->GetFileName());
  ReloadSettings();
  if (project_) {
    config_ = project_->GetActiveDepConfig();
    RefreshBuildPaths();
  }
}

void TPathOrganizer::SetConfiguration(TPathConfig* config) {
  config_ = config ? config : (project_ ? project_->GetActiveDepConfig() : nullptr);
  RefreshBuildPaths();
}

void TPathOrganizer::RefreshBuildPaths() {
  buildRoot_ = ComputeBuildRoot(config_);
  if (vars_) vars_->ClearScope(1);
  webAppDir_ = GetBuildDir() + "webapps\\" + GetContextName() + "\\";
}

std::string TPathOrganizer::DefaultBuildRoot() const {
  return PathAppendBackslash(documentsDir_) + kBuildFolder + "\\";
}

std::string TPathOrganizer::ComputeBuildRoot(const TPathConfig* config) {
  std::string v = config ? config->GetSetting("build-dir") : "";
  buildRootDerived_ = v.empty();
  if (v.empty()) v = PathAppendBackslash(BackslashesForSlashes(buildSetting_));
  if (!v.empty()) {
    v = ExpandMacros(v);
    // A relative build folder lies in the project folder.
    if (v.rfind(":\\", 0) != 0 && !PathHasDrive(v)) v = ":\\" + v;
    return PathAppendBackslash(ResolveProjectPath(v, false));
  }
  v = DefaultBuildRoot();
  PathCreateFolderTree(v);
  return v;
}

std::string TPathOrganizer::FindSubFolder(const char* word1, const char* word2, const char* word3,
                                          const char* def) const {
  // Sorted by name, as the original file system lists folders.
  const QStringList names =
      QDir(ToQString(ToNativePath(installDir_)))
          .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& n : names) {
    std::string name = FromQString(n);
    if (name[0] == '.' || name[0] == '_') continue;
    for (const char* w : {word1, word2, word3})
      if (*w && name.find(w) != std::string::npos) return name;
  }
  return def;
}

std::string TPathOrganizer::GetLibraryDir() const {
  if (!projectLibraryDir_.empty()) return projectLibraryDir_;
  if (!librarySetting_.empty()) return librarySetting_;
  return defaultLibraryDir_;
}

std::string TPathOrganizer::GetProjectsDir() const {
  return projectsSetting_.empty() ? defaultProjectsDir_ : projectsSetting_;
}

std::string TPathOrganizer::GetTomcatDir() const {
  std::string v;
  if (project_) {
    if (config_) v = config_->GetSetting("tomcat-home");
    if (v.empty()) v = project_->GetProjectProperty("tomcat");
  }
  if (v.empty()) v = tomcatSetting_;
  if (v.empty()) v = defaultTomcatDir_;
  return PathAppendBackslash(BackslashesForSlashes(ExpandMacros(Trim(v))));
}

std::string TPathOrganizer::GetJdkDir() const {
  std::string v;
  if (project_) {
    if (config_) v = config_->GetSetting("jdk-home");
    if (v.empty()) v = project_->GetProjectProperty("j2sdk");
  }
  if (v.empty()) v = jdkSetting_;
  if (v.empty()) v = defaultJdkDir_;
  return PathAppendBackslash(BackslashesForSlashes(ExpandMacros(Trim(v))));
}

std::string TPathOrganizer::GetTomcatDirName() const {
  return LastFolderName(GetTomcatDir());
}
std::string TPathOrganizer::GetJdkDirName() const {
  return LastFolderName(GetJdkDir());
}

std::string TPathOrganizer::ForDisplay(const std::string& folder, bool shortForm) const {
  const std::string f = PathStripBackslash(folder);
  if (shortForm) {
    std::string rest = PathHasDrive(f) && f.size() > 3 ? f.substr(3) : f;
    int seps = 0;
    for (char c : rest) seps += c == '\\' || c == '/';
    if (seps < 3) return f;
  }
  const std::string build = GetBuildDir();
  if (!f.empty() && build.rfind(f, 0) == 0) return ExtractRelativePath(build, f);
  return f;
}

std::string TPathOrganizer::GetTomcatDirForDisplay(bool shortForm) const {
  return ForDisplay(GetTomcatDir(), shortForm);
}
std::string TPathOrganizer::GetJdkDirForDisplay(bool shortForm) const {
  return ForDisplay(GetJdkDir(), shortForm);
}

std::string TPathOrganizer::GetBuildDir(const TPathConfig* config) const {
  const TPathConfig* c = config ? config : config_;
  if (StartsWithText(LowerCase(buildRoot_), LowerCase(projectDir_))) return buildRoot_;
  if (buildRootDerived_ && project_)
    return buildRoot_ + project_->GetProjectName() + "_" + project_->GetId() + "\\" + (c ? c->GetName() + "\\" : "");
  return buildRoot_;
}

std::string TPathOrganizer::GetWebAppDir(const TPathConfig* config) const {
  if (!config) return webAppDir_;
  return GetBuildDir(config) + "webapps\\" + config->GetApplicationName() + "\\";
}

std::string TPathOrganizer::GetContextName() const {
  return config_ ? config_->GetApplicationName() : "ROOT";
}
std::string TPathOrganizer::GetConfigWebDir() const {
  return webAppDir_ + SubAppFolderPrefix();
}
std::string TPathOrganizer::GetWebInfDir() const {
  return webAppDir_ + "WEB-INF\\";
}
std::string TPathOrganizer::GetQxInfDir() const {
  return webAppDir_ + "WEB-INF\\QX-INF\\";
}
std::string TPathOrganizer::GetConfigSubPath() const {
  return "WEB-INF\\QX-INF\\config\\" + SubAppFolderPrefix();
}
std::string TPathOrganizer::GetConfigDir() const {
  return webAppDir_ + GetConfigSubPath();
}

std::string TPathOrganizer::GetPublishDir(bool asPackage) const {
  return GetBuildDir() + (asPackage ? "~package_publish\\" : "");
}

std::string TPathOrganizer::GetSysRootDir() const {
  return GetLibraryDir() + "sys\\quillon\\ROOT\\";
}
std::string TPathOrganizer::GetSysStudioDir() const {
  return GetLibraryDir() + "sys\\qxstudio\\";
}
std::string TPathOrganizer::GetCatalinaBaseDir() const {
  return GetLibraryDir() + "sys\\catalina-base\\";
}

std::string TPathOrganizer::GetTomcatBaseDir() const {
  // One private base per Java SDK, Tomcat, library and port class.
  std::string key = GetJdkDir() + "$$" + GetTomcatDir() + "$$" + GetLibraryDir();
  std::string portClass = config_ ? config_->GetSetting("port-class") : "";
  if (!portClass.empty()) key += "$$" + portClass;
  return DefaultBuildRoot() + ".tomcat\\" + StringCrc32Hex(LowerCase(key)) + "\\";
}

std::string TPathOrganizer::GetTomcatRootAppDir() const {
  return GetTomcatBaseDir() + "webapps\\ROOT\\";
}
std::string TPathOrganizer::GetHelpFile() const {
  return installDir_ + "help\\qxstudio.htm";
}

std::string TPathOrganizer::GetComputerName() const {
  if (computerName_.empty()) computerName_ = FromQString(QSysInfo::machineHostName());
  return computerName_;
}

std::string TPathOrganizer::ExpandMacros(const std::string& text) const {
  std::string s = ReplaceText(text, "{INST_DIR}\\", installDir_);
  s = ReplaceText(s, "{PRJ_DIR}\\", projectDir_);
  s = ReplaceText(s, "{PRJS_DIR}\\", defaultProjectsDir_);
  s = ReplaceText(s, "{BLD_DIR}\\", webAppDir_);
  return ReplaceText(s, "{BLDS_DIR}\\", DefaultBuildRoot());
}

std::string TPathOrganizer::FoldMacros(const std::string& text) const {
  // The deeper folders first, so a web application inside the build root folds to {BLD_DIR}.
  std::string s = ReplaceText(text, webAppDir_, "{BLD_DIR}\\");
  s = ReplaceText(s, DefaultBuildRoot(), "{BLDS_DIR}\\");
  s = ReplaceText(s, projectDir_, "{PRJ_DIR}\\");
  s = ReplaceText(s, defaultProjectsDir_, "{PRJS_DIR}\\");
  return ReplaceText(s, installDir_, "{INST_DIR}\\");
}

std::string TPathOrganizer::ExpandText(const std::string& text) const {
  return vars_ ? vars_->ExpandText(text) : text;
}

void TPathOrganizer::SetVar(const std::string& name, const std::string& value) {
  if (vars_) vars_->SetVariableTracked(name, value, '0');
}

namespace {
std::unique_ptr<TPathOrganizer>& Installed() {
  static std::unique_ptr<TPathOrganizer> organizer;
  return organizer;
}
std::function<void(TPathOrganizer&)>& Setup() {
  static std::function<void(TPathOrganizer&)> setup;
  return setup;
}
}  // namespace

TPathOrganizer& PathOrganizer() {
  auto& o = Installed();
  if (!o) {
    o = std::make_unique<TPathOrganizer>();
    // Installed first: the setup may reach the organizer through the global.
    if (Setup()) Setup()(*o);
  }
  return *o;
}

bool PathOrganizerExists() {
  return Installed() != nullptr;
}

std::unique_ptr<TPathOrganizer> SetPathOrganizer(std::unique_ptr<TPathOrganizer> organizer) {
  std::swap(Installed(), organizer);
  if (Installed() && Setup()) Setup()(*Installed());
  return organizer;
}

void SetPathOrganizerSetup(std::function<void(TPathOrganizer&)> setup) {
  Setup() = std::move(setup);
  if (Installed() && Setup()) Setup()(*Installed());
}

}  // namespace qx
