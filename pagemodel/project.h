#pragma once
// The top of the object-model tree: the project with its deployment
// configurations and its sites, and a site with its pages, folders, site
// template, data-source page and lookup cache.
//
// A project opens with a trial load into a scratch project first, so that a
// broken project or site file leaves the project that is open untouched.
// The project is the program's current project while it is read; the path
// organizer reads it and its active configuration through two small views.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/pathorganizer.h"
#include "model/page.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/sitepages.h"

namespace qx {

class TProject;
class TProjectSite;
class TDepConfig;

// --- lookup cache ------------------------------------------------------------------------------
// The named elements of selected types ("elmtype") of a site's lookup pages
// (configuration and Ajax source pages), for the inspector and the compiler.
// A page that is not open is not loaded to answer: its unit is read from the
// lookup comment that the element writer puts into its file.

class TLookUpEntry {
public:
  std::string ElementType;
  std::string ElementName;
  std::string ElementPath;  // below the page
  std::string DefinitionFile;
  std::string DefinitionName;
  std::string IconFile;
  std::string HtmlId;
  std::string UnitCaption;
  std::string UnitAddress;
  std::string ProcessFormName;
};

class TLookupUnit {
public:
  std::string FileName;  // of the page it describes
  std::vector<std::unique_ptr<TLookUpEntry>> Entries;
  std::int64_t Time = 0;  // when it was built or read (ms since the epoch)
  bool ThisPage = false;  // describes the page being edited
  bool ConfigPage = false;

  // "00000" for this page, "11111" for the data-source page, else the page name.
  std::string Id() const;
  std::string Caption() const;
  std::string Address() const;
};

// Sorted by key: unit id, "^" and the element path; each value a copy of the entry.
using TLookupList = std::vector<std::pair<std::string, TLookUpEntry>>;

class TLookupCache {
public:
  explicit TLookupCache(TProjectSite* site) : site_(site) {}
  TLookupCache(const TLookupCache&) = delete;
  TLookupCache& operator=(const TLookupCache&) = delete;

  // Filter: a comma list of element types; a type marked "*" is searched
  // site-wide, the others in the active page only. Mode 0 takes every unit,
  // other modes configuration pages only (mode 2 also for the active page).
  TLookupList GetLookupList(const std::string& filter, int mode);
  // The same for one page (or site) only, built from the tree in memory.
  TLookupList CollectPageNames(TBaseElement* pageOrSite, const std::string& filter);
  TLookupUnit* GetUnit(const std::string& pageFile) const;
  TLookupUnit* GetOrAddUnit(const std::string& pageFile, bool configPage);
  void RemoveUnit(const std::string& pageFile);
  void RebuildFromPage(TEPage* page, bool thisPage);
  // Every query refreshes first: open lookup pages are rebuilt from memory,
  // the others read again from their file when it is newer than their unit.
  void Refresh();
  void Clear() { units_.clear(); }
  int Count() const { return static_cast<int>(units_.size()); }
  bool Built() const { return false; }

private:
  void RefreshPage(TEPage* page);
  void ReadUnitFromFile(TEPage* page, TLookupUnit& unit);
  std::unique_ptr<TLookupUnit> BuildUnit(TBaseElement* root, bool thisPage);
  // Entries of the types (all of them with AllTypes) under keys not yet listed;
  // names beginning with "_" are left out.
  void AddEntries(const TLookupUnit& unit, const std::vector<std::string>& types, bool allTypes,
                  TLookupList& list) const;

  TProjectSite* site_;
  std::vector<std::pair<std::string, std::unique_ptr<TLookupUnit>>> units_;
};

// --- deployment configurations -------------------------------------------------------------------

// A property of project scope: its changes mark the project modified.
class TProjectSubProp : public TProperty {
  QX_OM_NODE_CLASS(TProjectSubProp)
  explicit TProjectSubProp(TOMNode* owner = nullptr);
  void PropertyChanged(TOMNode* node, int kind) override;
};

// What another layer keeps with a configuration; freed with it.
class TDepConfigData {
public:
  virtual ~TDepConfigData() = default;
};

// Attributes name, caption, modate, active; sub-properties hold the build and
// server settings by name ("subappl", "applname", "jdk-home", "tomcat-home",
// "build-dir", ...) and "build-parameters" the build parameters.
class TDepConfig : public TProjectSubProp {
  QX_OM_NODE_CLASS(TDepConfig)
  explicit TDepConfig(TOMNode* owner = nullptr);
  ~TDepConfig() override;

  bool IsActive() const;
  // On: this one and no other of its list; off: the attribute goes.
  void SetActive(bool on);
  std::string GetSubApplication() const;
  void SetSubApplication(const std::string& name);
  // "ROOT" when empty.
  std::string GetApplicationName() const;
  void SetApplicationName(const std::string& name);
  // The configuration's own setting, else the project property ("j2sdk", "tomcat").
  std::string GetJdkHome() const;
  std::string GetTomcatHome() const;
  TProperty* GetSettingsNode() { return this; }
  // A setting by name; empty when missing.
  std::string GetSetting(const std::string& name) const;

  TDepConfigData* GetData() const { return data_.get(); }
  void SetData(std::unique_ptr<TDepConfigData> data) { data_ = std::move(data); }
  // What the path organizer reads of this configuration.
  TPathConfig& PathView() const { return *pathView_; }
  TProject* GetProject() const;

private:
  std::unique_ptr<TDepConfigData> data_;
  std::unique_ptr<TPathConfig> pathView_;
};

// Kind 12 only; inserting a configuration stamps its modification time.
class TDepConfigList : public TOMNodeList {
public:
  TDepConfigList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  TDepConfig* AddNew(const std::string& name);
  TDepConfig* Find(const std::string& name) const;
  TDepConfig* GetItem(int index) const;
  void AfterInsert(TOMNode* node) override;
  void AfterInsertQuiet(TOMNode* node) override;
};

// --- sites ------------------------------------------------------------------------------------

class TProjectSite : public TEPage {
  QX_OM_NODE_CLASS(TProjectSite)
  explicit TProjectSite(TOMNode* owner = nullptr);
  ~TProjectSite() override;

  TEFolderList& Folders() const { return *folders_; }
  // Its file is named after the site file, ".qxst", in the folder named after it.
  TSiteTemplate* GetSiteTemplate() const { return template_.get(); }
  // The same with ".qxdp".
  TDataSourcePage* GetDataSourcePage() const { return dataSource_.get(); }
  TLookupCache& LookupCache() const { return *lookupCache_; }

  // The site file as the project file lists it (relative to the project
  // folder); empty for a new site.
  const std::string& GetListedFileName() const { return listedFileName_; }
  void SetListedFileName(const std::string& name);
  // The element file name when set, else ":\" + name + ".qxsi".
  std::string GetFileName() const override;

  // Reads the site file, after a trial read into a scratch site; a logged
  // error raises EOMUserError "Error loading site: "<file>"." with the site unchanged.
  void LoadFromFile(const std::string& fileName, const std::string& language = "") override;
  // Sites are written by the project (or the site writer).
  void SaveToFile(const std::string&, bool) override {}
  void Clear() override;
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  bool CanMarkModified(TOMNode* node, int kind) override;
  bool ContinueAfterMark(TOMNode* node, int kind) override;
  bool PassChangeUp(TOMNode* node) override;

  // The language alternates of a page (or the template) as the site file
  // stores them: a name, ":" in front when it is not generated, "?" and the
  // state after it when that is above 0. The designer page keeps them on its
  // alternate pages.
  virtual std::vector<std::string> GetAlternateEntries(const TEPage& page) const;
  virtual void SetAlternateEntries(TEPage& page, const std::vector<std::string>& entries);

  TProject* GetProject() const;

private:
  std::unique_ptr<TEFolderList> folders_;
  NodePtr<TSiteTemplate> template_;
  std::string listedFileName_;
  NodePtr<TDataSourcePage> dataSource_;
  std::unique_ptr<TLookupCache> lookupCache_;
};

// Kind 9 only; broadcasts its list events; names compare like paths.
class TProjectSiteList : public TOMNodeList {
public:
  TProjectSiteList(TOMNode* owner, TOMKindSet allowedKinds);

  using TOMNodeList::Add;
  TProjectSite* AddNew(const std::string& name);
  // From the last site to the first.
  TProjectSite* FindByName(const std::string& name) const;
  TProjectSite* GetItem(int index) const;
};

// --- the project ------------------------------------------------------------------------------

class TProject : public TBaseElement, public TProjectSites {
  QX_OM_NODE_CLASS(TProject)
  explicit TProject(TOMNode* owner = nullptr);
  ~TProject() override;

  TDepConfigList& DepConfigs() const { return *depConfigs_; }
  TProjectSiteList& Sites() const { return *sites_; }
  // Its children are the project's own server item types.
  TProperty& ServerItemTypeHolder() const { return *serverItemTypes_; }

  // Eight hexadecimal digits from four clock readings 10 ms apart.
  static std::string NewProjectId();
  std::string GetId() const;
  // A different value marks the project modified.
  void SetId(const std::string& id);
  std::string GetTemplate() const;
  void SetTemplate(const std::string& name);
  // The first configuration marked active; nil when none is.
  TDepConfig* GetActiveDepConfig() const;
  // "projectprops"/Name expanded; an option value "2. text" answers "2",
  // "TRUE" answers "true"; Default when the property is missing.
  std::string GetProjectProperty(const std::string& name, const std::string& defaultValue) const;
  bool GetPropertyBool(const std::string& name) const;
  // "projectprops"/Name as stored; empty when missing.
  std::string GetStoredProjectProperty(const std::string& name) const;
  void SetRandomParameters();
  // The project folder's name; with another file than "@.qxpr", "-" and its title after it.
  std::string GetProjectName() const;
  // A site "Site1" and an active configuration "DepConfig1" when there are
  // none; the active configuration becomes the organizer's.
  void EnsureDefaults();

  // Reads the project file and its site files, after a trial read into a
  // scratch project; a logged error raises EOMUserError "Error loading
  // project: "<file>"." and the project stays as it was. Should the real
  // read still fail, the program's current project stays the one before.
  void LoadFromFile(const std::string& fileName);
  // Writes the project file and every site file.
  void SaveToFile(const std::string& fileName, bool flag = false) override;

  void Clear() override;
  // These reach the configurations, the sites and the server item types too.
  void ResetState() override;
  void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true) override;
  void PropertyChanged(TOMNode* node, int kind) override;
  int GetSiteCount() const override;
  TBaseElement* GetSiteAt(int index) const override;

  // What the path organizer reads of this project.
  TPathProject& PathView() const { return *pathView_; }

private:
  std::unique_ptr<TDepConfigList> depConfigs_;
  std::unique_ptr<TProjectSiteList> sites_;
  NodePtr<TProperty> serverItemTypes_;
  std::unique_ptr<TPathProject> pathView_;
};

// The program's current project (the one being read, or the open one); the
// path organizer is bound to it. Nil when none is; a freed project stops being current.
TProject* CurrentProject();
void SetCurrentProject(TProject* project);

// The project's own server item types become the program's user-defined ones.
void RegisterProjectServerItemTypes(const TProject* project);

// Installs what the model's pages and element files read of the project
// layer: the element reader, the project's fingerprint and modified mark, and
// the lookup units written into the files of lookup pages.
void InstallProjectServices();

// --- disk folders of project nodes --------------------------------------------------------------

// Folders are made and removed at these paths: both raise EOMUserError "The
// folder "<path>" lies outside the project folder." when the names lead out of it.

// The project folder, the site's name and "\"; empty for none.
std::string GetSiteNodePath(const TProjectSite* site);
// The project folder, then the names of the node and its owners below the
// project (sites and folders, top down), each with "\".
std::string GetFolderNodePath(const TOMNode* node);

}  // namespace qx
