#pragma once
// The one place that knows every folder of the studio: the install folder,
// the projects folder, the element library, Tomcat and the Java SDK, the
// build folders of a deployment configuration and the private Tomcat base,
// and the folders behind the path macros. All folders are in studio notation
// and end with "\".
//
// Projects and deployment configurations are model classes; the organizer
// reads them through the two small views below, which the model implements.
// It keeps a private variable pool for build-time path variables through the
// same kind of view, installed by the model (TPathVarPool).

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qx {

// What the organizer reads of a deployment configuration.
class TPathConfig {
public:
  virtual ~TPathConfig() = default;
  virtual std::string GetName() const = 0;
  // A build or server setting by name ("build-dir", "tomcat-home", "jdk-home",
  // "port-class"); empty when missing.
  virtual std::string GetSetting(const std::string& name) const = 0;
  // The context name: "applname", "ROOT" when empty.
  virtual std::string GetApplicationName() const = 0;
};

// What the organizer reads of a project.
class TPathProject {
public:
  virtual ~TPathProject() = default;
  // The project file in studio notation.
  virtual std::string GetFileName() const = 0;
  virtual std::string GetProjectName() const = 0;
  virtual std::string GetId() const = 0;
  // A project property under "projectprops" as stored ("library", "tomcat",
  // "j2sdk"); empty when missing.
  virtual std::string GetProjectProperty(const std::string& name) const = 0;
  // The first configuration marked active; none when there is none.
  virtual TPathConfig* GetActiveDepConfig() const = 0;
};

// The organizer's own variable pool, as far as the organizer uses it.
class TPathVarPool {
public:
  virtual ~TPathVarPool() = default;
  // Expands the text with no property context.
  virtual std::string ExpandText(const std::string& text) = 0;
  // A tracked assignment with the given source byte.
  virtual void SetVariableTracked(const std::string& name, const std::string& value, char source) = 0;
  // 1 clears every scope.
  virtual void ClearScope(int code) = 0;
};

// Where the distribution keeps Tomcat and Java: on this platform the stand-in
// for the Tomcat and Java SDK folders beside the program, taken where the
// install folder has none. Native folders; an empty one is not looked at.
struct TDistributionPlaces {
  std::string catalinaHome;  // $CATALINA_HOME
  std::string javaHome;      // $JAVA_HOME
  std::string tomcatDir;     // Debian's Tomcat 10
  std::string defaultJava;   // Debian's default Java
  std::string jvmDir;        // the folder of the java-*-openjdk-* installations
};
// The environment's CATALINA_HOME and JAVA_HOME, and Debian's folders.
TDistributionPlaces StandardDistributionPlaces();
// The places organizers made from now on look in; none: the standard ones.
// Tests put fake roots in.
void SetDistributionPlaces(std::optional<TDistributionPlaces> places);
TDistributionPlaces DistributionPlaces();
// The first of CATALINA_HOME and Debian's Tomcat that holds bin/bootstrap.jar,
// in studio notation with "\"; empty when neither does.
std::string FindDistributionTomcat(const TDistributionPlaces& places);
// The first of JAVA_HOME, the default Java and the newest java-*-openjdk-*
// that holds bin/java, the same way; empty when none does.
std::string FindDistributionJdk(const TDistributionPlaces& places);

class TPathOrganizer {
public:
  // Reads the [Paths] section and prepares the default projects folder
  // (created when missing, with the shipped samples copied in).
  TPathOrganizer();
  TPathOrganizer(const TPathOrganizer&) = delete;
  TPathOrganizer& operator=(const TPathOrganizer&) = delete;

  // Binding. The caller unbinds (SetProject(nullptr)) before it frees the project.
  void SetProject(TPathProject* project);
  void SetConfiguration(TPathConfig* config);  // none: the project's active one
  TPathProject* Project() const { return project_; }
  TPathConfig* Configuration() const { return config_; }

  void ReloadSettings();
  void RefreshBuildPaths();
  // Runs at the end of every ReloadSettings, so that what depends on the
  // library folder (the built-in definition documents) is built again.
  void SetOnSettingsReloaded(std::function<void()> hook) { onSettingsReloaded_ = std::move(hook); }
  bool HasOnSettingsReloaded() const { return static_cast<bool>(onSettingsReloaded_); }

  const std::string& InstallDir() const { return installDir_; }
  const std::string& ProjectDir() const { return projectDir_; }
  // The controller names the folder of the file it is about to read before
  // the project knows its file, and empties it when the project goes.
  void SetProjectDir(const std::string& dir) { projectDir_ = dir; }
  const std::string& DefaultProjectsDir() const { return defaultProjectsDir_; }
  const std::string& DefaultLibraryDir() const { return defaultLibraryDir_; }
  // The Tomcat and Java SDK folders of the install folder, else the
  // distribution's, else the install folder's "tomcat\" and "j2sdk\".
  const std::string& DefaultTomcatDir() const { return defaultTomcatDir_; }
  const std::string& DefaultJdkDir() const { return defaultJdkDir_; }
  const std::string& ProjectLibraryDir() const { return projectLibraryDir_; }
  // The documents folder + "\.QXSTUDIO.Build.V6\".
  std::string DefaultBuildRoot() const;
  const std::string& BuildRoot() const { return buildRoot_; }
  bool BuildRootDerived() const { return buildRootDerived_; }

  std::string GetLibraryDir() const;
  std::string GetProjectsDir() const;
  std::string GetTomcatDir() const;
  std::string GetJdkDir() const;
  std::string GetTomcatDirName() const;
  std::string GetJdkDirName() const;
  std::string GetTomcatDirForDisplay(bool shortForm) const;
  std::string GetJdkDirForDisplay(bool shortForm) const;
  std::string GetBuildDir(const TPathConfig* config = nullptr) const;
  std::string GetWebAppDir(const TPathConfig* config = nullptr) const;
  std::string GetContextName() const;
  std::string GetConfigWebDir() const;
  std::string GetWebInfDir() const;
  std::string GetQxInfDir() const;
  std::string GetConfigSubPath() const;
  std::string GetConfigDir() const;
  std::string GetPublishDir(bool asPackage) const;
  std::string GetSysRootDir() const;
  std::string GetSysStudioDir() const;
  std::string GetCatalinaBaseDir() const;
  std::string GetTomcatBaseDir() const;
  std::string GetTomcatRootAppDir() const;
  std::string GetHelpFile() const;
  std::string GetComputerName() const;

  // {INST_DIR}\ {PRJ_DIR}\ {PRJS_DIR}\ {BLD_DIR}\ {BLDS_DIR}\ and back.
  std::string ExpandMacros(const std::string& text) const;
  std::string FoldMacros(const std::string& text) const;

  // The private pool; without one installed, ExpandText answers the text as it
  // is and SetVar keeps nothing.
  void SetVars(std::unique_ptr<TPathVarPool> pool) { vars_ = std::move(pool); }
  TPathVarPool* GetVars() const { return vars_.get(); }
  std::string ExpandText(const std::string& text) const;
  void SetVar(const std::string& name, const std::string& value);

private:
  void ReadPathsSection();
  std::string ComputeBuildRoot(const TPathConfig* config);
  std::string FindSubFolder(const char* word1, const char* word2, const char* word3, const char* def) const;
  std::string FolderFromSetting(const std::string& value) const;
  std::string ForDisplay(const std::string& folder, bool shortForm) const;
  void PrepareDefaultProjectsDir();

  TPathProject* project_ = nullptr;
  TPathConfig* config_ = nullptr;
  std::unique_ptr<TPathVarPool> vars_;
  std::function<void()> onSettingsReloaded_;

  std::string installDir_;
  std::string documentsDir_;
  std::string projectDir_;
  std::string projectsSetting_, librarySetting_, buildSetting_, tomcatSetting_, jdkSetting_;
  std::string projectLibraryDir_;
  std::string defaultProjectsDir_;
  std::string defaultLibraryDir_;
  std::string defaultTomcatDir_, defaultJdkDir_;
  std::string buildRoot_;
  bool buildRootDerived_ = false;
  std::string webAppDir_;
  mutable std::string computerName_;
};

// The program's organizer, created on first use (after the settings folder is
// known, so tests can set up a user first).
TPathOrganizer& PathOrganizer();
// Whether the program's organizer has been made (asking does not make it).
bool PathOrganizerExists();
// Replaces the program's organizer (for tests: a fresh one after changing the
// environment) and answers the previous one; none makes the next use create one.
std::unique_ptr<TPathOrganizer> SetPathOrganizer(std::unique_ptr<TPathOrganizer> organizer);
// Runs on every organizer the program gets: the current one at once, then each
// one made on first use or installed through SetPathOrganizer. The higher
// layers give the organizer its private pool and its reload hook through it,
// so that a replaced organizer keeps both. None removes it.
void SetPathOrganizerSetup(std::function<void(TPathOrganizer&)> setup);

}  // namespace qx
