#include "pagemodel/project.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/notify.h"
#include "model/selectors.h"
#include "model/serveritemtypes.h"
#include "model/varpool.h"
#include "pagemodel/projectfile.h"
#include "pagemodel/sitefile.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

TProject*& Current() {
  static TProject* project = nullptr;
  return project;
}

// Every page of a site is a designer page.
std::unique_ptr<TEPageList> MakeSitePageList(TEPage* site) {
  return MakePageList<TVPageList>(site);
}

// Restores the messenger, the notification lock and the event log's clear
// lock as they were, whatever happens in between.
class TLoadGuard {
public:
  TLoadGuard() : paused_(MessengerPaused()), locked_(OMNotificationsLocked()) {}
  ~TLoadGuard() {
    if (!paused_ && MessengerPaused()) ResumeMessenger();
    if (!locked_ && OMNotificationsLocked()) UnlockOMNotifications();
  }
  TLoadGuard(const TLoadGuard&) = delete;
  TLoadGuard& operator=(const TLoadGuard&) = delete;

private:
  bool paused_;
  bool locked_;
};

// Clears a state bit of a node when the scope ends, unless it was set before.
class TStateBit {
public:
  TStateBit(TOMNode& node, TOMNodeState bit) : node_(node), bit_(bit), had_(node.HasState(bit)) {
    node_.SetState(node_.GetState() | bit_);
  }
  ~TStateBit() {
    if (!had_) node_.SetState(node_.GetState() & ~bit_);
  }
  TStateBit(const TStateBit&) = delete;
  TStateBit& operator=(const TStateBit&) = delete;

private:
  TOMNode& node_;
  TOMNodeState bit_;
  bool had_;
};

// The current project comes back when a trial read ends, or a real one fails.
class TCurrentProjectGuard {
public:
  TCurrentProjectGuard() : previous_(CurrentProject()) {}
  // The read went well: what it made current stays.
  void Keep() { keep_ = true; }
  ~TCurrentProjectGuard() {
    if (keep_) return;
    try {
      SetCurrentProject(previous_);
      RegisterProjectServerItemTypes(previous_);
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(e.what(), 1);
    }
  }
  TCurrentProjectGuard(const TCurrentProjectGuard&) = delete;
  TCurrentProjectGuard& operator=(const TCurrentProjectGuard&) = delete;

private:
  TProject* previous_;
  bool keep_ = false;
};

bool IsFolderOrItem(const TOMNode* node) {
  return node && (node->GetKind() == okFolder || node->GetKind() == okFileItem);
}

std::int64_t FileAgeOf(const std::string& notationFile) {
  std::string absolute = notationFile;
  try {
    absolute = ResolveNotationPath(notationFile, false);
  } catch (const std::exception&) {
    return 0;
  }
  const QFileInfo info(ToQString(ToNativePath(absolute)));
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

// The page name of a project-notation page file: after the site folder, without extension.
std::string ReducedPageName(const std::string& file) {
  if (!StartsWithText(file, ":\\")) return file;
  const size_t second = file.find('\\', 2);
  if (second == std::string::npos) return file;
  const std::string rest = file.substr(second + 1);
  return rest.substr(0, rest.size() - ExtractFileExt(rest).size());
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void ForEachElement(TBaseElement* root, const std::function<void(TBaseElement*)>& fn) {
  TElementList& children = root->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    if (!child || child->IsDeleted()) continue;
    fn(child);
    ForEachElement(child, fn);
  }
}

void ForEachPage(TEPageList& pages, const std::function<void(TEPage*)>& fn) {
  for (int i = 0; i < pages.Count(); ++i)
    if (TEPage* page = pages.GetItem(i)) {
      fn(page);
      ForEachPage(page->SubPages(), fn);
    }
}

// --- the views the path organizer reads ------------------------------------------------------------

class TConfigPathView : public TPathConfig {
public:
  explicit TConfigPathView(const TDepConfig& config) : config_(config) {}
  std::string GetName() const override { return config_.GetName(); }
  std::string GetSetting(const std::string& name) const override { return config_.GetSetting(name); }
  std::string GetApplicationName() const override { return config_.GetApplicationName(); }

private:
  const TDepConfig& config_;
};

class TProjectPathView : public TPathProject {
public:
  explicit TProjectPathView(const TProject& project) : project_(project) {}
  std::string GetFileName() const override { return project_.GetFileName(); }
  std::string GetProjectName() const override { return project_.GetProjectName(); }
  std::string GetId() const override { return project_.GetId(); }
  std::string GetProjectProperty(const std::string& name) const override {
    return project_.GetStoredProjectProperty(name);
  }
  TPathConfig* GetActiveDepConfig() const override {
    TDepConfig* config = project_.GetActiveDepConfig();
    return config ? &config->PathView() : nullptr;
  }

private:
  const TProject& project_;
};

}  // namespace

// --- lookup units --------------------------------------------------------------------------------

std::string TLookupUnit::Id() const {
  if (ThisPage) return "00000";
  if (EndsWithText(FileName, ".qxdp")) return "11111";
  return ReducedPageName(FileName);
}

std::string TLookupUnit::Caption() const {
  if (ThisPage) return "{This Page}";
  if (EndsWithText(FileName, ".qxdp")) return "{Common Definitions}";
  return ReducedPageName(FileName);
}

std::string TLookupUnit::Address() const {
  std::string sub;
  if (TProject* project = CurrentProject())
    if (TDepConfig* config = project->GetActiveDepConfig()) sub = config->GetSubApplication();
  return ReplaceAll("/" + ReducedPageName(FileName) + "/" + sub, "\\", "/");
}

TLookupUnit* TLookupCache::GetUnit(const std::string& pageFile) const {
  for (const auto& [file, unit] : units_)
    if (SamePathText(file, pageFile)) return unit.get();
  return nullptr;
}

TLookupUnit* TLookupCache::GetOrAddUnit(const std::string& pageFile, bool configPage) {
  if (TLookupUnit* unit = GetUnit(pageFile)) return unit;
  auto unit = std::make_unique<TLookupUnit>();
  unit->FileName = pageFile;
  unit->ConfigPage = configPage;
  TLookupUnit* result = unit.get();
  units_.emplace_back(pageFile, std::move(unit));
  return result;
}

void TLookupCache::RemoveUnit(const std::string& pageFile) {
  units_.erase(std::remove_if(units_.begin(), units_.end(),
                              [&](const auto& entry) { return SamePathText(entry.first, pageFile); }),
               units_.end());
}

std::unique_ptr<TLookupUnit> TLookupCache::BuildUnit(TBaseElement* root, bool thisPage) {
  auto unit = std::make_unique<TLookupUnit>();
  unit->FileName = root->GetFileName();
  unit->ThisPage = thisPage;
  if (auto* page = NodeCast<TEPage>(root)) unit->ConfigPage = page->IsConfigPage();
  unit->Time = QDateTime::currentMSecsSinceEpoch();
  const std::string caption = unit->Caption();
  const std::string address = unit->Address();
  ForEachElement(root, [&](TBaseElement* element) {
    const std::string types = element->GetAttr("elmtype");
    if (Trim(types).empty()) return;
    std::string htmlId;
    PageUtils().GetPropertyValue(element, "htmlid", htmlId);
    std::string processForm;
    if (TOMNode* form = FindOwnerOfType(element->GetOwner(), "ProcessForm", nullptr)) processForm = form->GetName();
    std::string iconFile, definitionFile, definitionName;
    if (TProperty* icon = element->FindInheritedProperty("iconfile")) {
      for (const TBaseElement* b = element; b; b = b->GetBase())
        if (!Trim(b->GetFileName()).empty()) {
          definitionFile = Trim(b->GetFileName());
          break;
        }
      iconFile = ExtractFilePath(definitionFile) + icon->GetValue();
      definitionName = ExtractFileTitle(definitionFile);
    }
    for (const std::string& type : SplitAndTrim(types, ',')) {
      if (type.empty()) continue;
      auto entry = std::make_unique<TLookUpEntry>();
      entry->ElementType = type;
      entry->ElementName = element->GetName();
      entry->ElementPath = element->GetElementPath("");
      entry->DefinitionFile = definitionFile;
      entry->DefinitionName = definitionName;
      entry->IconFile = iconFile;
      entry->HtmlId = htmlId;
      entry->UnitCaption = caption;
      entry->UnitAddress = address;
      entry->ProcessFormName = processForm;
      unit->Entries.push_back(std::move(entry));
    }
  });
  return unit;
}

void TLookupCache::RebuildFromPage(TEPage* page, bool thisPage) {
  if (!page || page->IsAlternatePage()) return;
  RemoveUnit(page->GetFileName());
  units_.emplace_back(page->GetFileName(), BuildUnit(page, thisPage));
}

// Only the first five lines are looked at: the comment stands on the third.
void TLookupCache::ReadUnitFromFile(TEPage* page, TLookupUnit& unit) {
  unit.Entries.clear();
  const std::string file = page->GetFileName();
  unit.Time = FileAgeOf(file);
  const std::string caption = unit.Caption();
  const std::string address = unit.Address();
  try {
    QFile f(ToQString(ToNativePath(ResolveNotationPath(file, false))));
    if (!f.open(QIODevice::ReadOnly)) return;
    static const std::string marker = "<!-- LookUp Cache -- ";
    for (int i = 0; i < 5 && !f.atEnd(); ++i) {
      std::string line = f.readLine().toStdString();
      const size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      std::string text = line.substr(at + marker.size());
      const size_t end = text.find(" -->");
      if (end == std::string::npos) return;
      text.erase(end);
      for (size_t from = 0; from <= text.size();) {
        size_t next = text.find(" -- ", from);
        if (next == std::string::npos) next = text.size();
        const std::string part = text.substr(from, next - from);
        from = next + 4;
        if (Trim(part).empty()) continue;
        std::vector<std::string> fields;
        for (size_t p = 0;;) {
          const size_t semi = part.find(';', p);
          fields.push_back(part.substr(p, semi == std::string::npos ? std::string::npos : semi - p));
          if (semi == std::string::npos) break;
          p = semi + 1;
        }
        fields.resize(std::max<size_t>(fields.size(), 7));
        auto entry = std::make_unique<TLookUpEntry>();
        entry->ElementType = fields[0];
        entry->ElementName = fields[1];
        entry->ElementPath = fields[2];
        entry->DefinitionFile = fields[3];
        entry->DefinitionName = fields[4];
        entry->IconFile = fields[5];
        entry->HtmlId = fields[6];
        entry->UnitCaption = caption;
        entry->UnitAddress = address;
        unit.Entries.push_back(std::move(entry));
      }
      return;
    }
  } catch (const std::exception&) {
    unit.Entries.clear();
  }
}

void TLookupCache::RefreshPage(TEPage* page) {
  if (!page || !page->IsConfigOrAjaxSourcePage() || !page->GetGenerate()) return;
  if (page->IsLoaded()) {
    RebuildFromPage(page, false);
    return;
  }
  TLookupUnit* unit = GetUnit(page->GetFileName());
  if (unit && FileAgeOf(page->GetFileName()) <= unit->Time) return;
  unit = GetOrAddUnit(page->GetFileName(), page->IsConfigPage());
  ReadUnitFromFile(page, *unit);
}

void TLookupCache::Refresh() {
  if (!site_) return;
  ForEachPage(site_->SubPages(), [this](TEPage* page) { RefreshPage(page); });
  RefreshPage(site_->GetDataSourcePage());
}

void TLookupCache::AddEntries(const TLookupUnit& unit, const std::vector<std::string>& types, bool allTypes,
                              TLookupList& list) const {
  for (const auto& entry : unit.Entries) {
    if (StartsWithText(entry->ElementName, "_")) continue;
    if (!allTypes && std::find(types.begin(), types.end(), entry->ElementType) == types.end()) continue;
    const std::string key = unit.Id() + "^" + entry->ElementPath;
    if (std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.first == key; })) continue;
    list.emplace_back(key, *entry);
  }
}

TLookupList TLookupCache::CollectPageNames(TBaseElement* pageOrSite, const std::string& filter) {
  TLookupList list;
  if (!pageOrSite) return list;
  std::unique_ptr<TLookupUnit> unit = BuildUnit(pageOrSite, pageOrSite->GetKind() == okPage);
  std::vector<std::string> types;
  for (std::string type : SplitAndTrim(filter, ','))
    if (!type.empty()) types.push_back(type[0] == '*' ? type.substr(1) : type);
  AddEntries(*unit, types, types.empty(), list);
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return list;
}

TLookupList TLookupCache::GetLookupList(const std::string& filter, int mode) {
  Refresh();
  std::vector<std::string> all, siteWide;
  for (const std::string& type : SplitAndTrim(filter, ',')) {
    if (type.empty()) continue;
    if (type[0] == '*') {
      all.push_back(type.substr(1));
      siteWide.push_back(type.substr(1));
    } else {
      all.push_back(type);
    }
  }
  TLookupList list;
  const auto& active = ElementLoaderServices().ActivePage;
  auto* page = NodeCast<TEPage>(active ? active() : nullptr);
  if (page && (mode != 2 || page->IsConfigPage())) {
    std::unique_ptr<TLookupUnit> unit = BuildUnit(page, true);
    AddEntries(*unit, all, false, list);
  }
  if (!siteWide.empty()) {
    const std::string own = page ? page->GetFileName() : std::string();
    for (const auto& [file, unit] : units_) {
      if (!own.empty() && SamePathText(file, own)) continue;
      if (mode != 0 && !unit->ConfigPage) continue;
      AddEntries(*unit, siteWide, false, list);
    }
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return list;
}

// --- configurations --------------------------------------------------------------------------------

TProjectSubProp::TProjectSubProp(TOMNode* owner) : TProperty(owner) {}

void TProjectSubProp::PropertyChanged(TOMNode* node, int kind) {
  if (!node) return;
  const bool counts = ShouldMarkModified(node, kind);
  if (counts && node != this) MarkModified();
  if (counts && !IsModificationAttr(node)) TOMNode::PropertyChanged(node, kind);
}

TDepConfig::TDepConfig(TOMNode* owner) : TProjectSubProp(owner) {
  SetKind(okDepConfig);
  pathView_ = std::make_unique<TConfigPathView>(*this);
}

TDepConfig::~TDepConfig() {
  if (PathOrganizerExists() && PathOrganizer().Configuration() == pathView_.get())
    PathOrganizer().SetConfiguration(nullptr);
}

bool TDepConfig::IsActive() const {
  return Attributes().GetBool("active");
}

void TDepConfig::SetActive(bool on) {
  auto drop = [](TDepConfig* config) {
    if (TAttribute* active = config->Attributes().Find("active")) config->Attributes().Remove(active);
  };
  if (!on) {
    drop(this);
    return;
  }
  Attributes().SetValue("active", "true");
  if (auto* list = dynamic_cast<TDepConfigList*>(GetOwnerList()))
    for (int i = 0; i < list->Count(); ++i)
      if (TDepConfig* other = list->GetItem(i); other && other != this) drop(other);
}

std::string TDepConfig::GetSetting(const std::string& name) const {
  TProperty* sub = SubProperties().Find(name);
  return sub ? sub->GetValue() : std::string();
}

std::string TDepConfig::GetSubApplication() const {
  return GetSetting("subappl");
}

void TDepConfig::SetSubApplication(const std::string& name) {
  SetSubValue("subappl", name);
}

std::string TDepConfig::GetApplicationName() const {
  const std::string name = GetSetting("applname");
  return Trim(name).empty() ? std::string("ROOT") : name;
}

void TDepConfig::SetApplicationName(const std::string& name) {
  SetSubValue("applname", name);
}

TProject* TDepConfig::GetProject() const {
  return dynamic_cast<TProject*>(GetOwner());
}

std::string TDepConfig::GetJdkHome() const {
  const std::string own = GetSetting("jdk-home");
  if (!Trim(own).empty() || !GetProject()) return own;
  return GetProject()->GetProjectProperty("j2sdk", "");
}

std::string TDepConfig::GetTomcatHome() const {
  const std::string own = GetSetting("tomcat-home");
  if (!Trim(own).empty() || !GetProject()) return own;
  return GetProject()->GetProjectProperty("tomcat", "");
}

TDepConfigList::TDepConfigList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMNodeList(owner, TDepConfig::StaticClass(), allowedKinds) {}

TDepConfig* TDepConfigList::AddNew(const std::string& name) {
  return dynamic_cast<TDepConfig*>(TOMNodeList::AddNew(name));
}

TDepConfig* TDepConfigList::Find(const std::string& name) const {
  return dynamic_cast<TDepConfig*>(FindByName(name));
}

TDepConfig* TDepConfigList::GetItem(int index) const {
  return dynamic_cast<TDepConfig*>(TOMNodeList::GetItem(index));
}

void TDepConfigList::AfterInsert(TOMNode* node) {
  TOMNodeList::AfterInsert(node);
  if (auto* config = dynamic_cast<TDepConfig*>(node)) config->SetModate(DosDateTimeNow());
}

void TDepConfigList::AfterInsertQuiet(TOMNode* node) {
  TOMNodeList::AfterInsertQuiet(node);
  if (auto* config = dynamic_cast<TDepConfig*>(node)) config->SetModate(DosDateTimeNow());
}

// --- sites ----------------------------------------------------------------------------------------

TProjectSite::TProjectSite(TOMNode* owner)
    : TEPage(owner, &MakeLists<TOMAttrList, TOMPropList>, &MakeElementList<TElementList>, &MakeSitePageList) {
  SetKind(okSite);
  SetBroadcasts(true);
  folders_ = std::make_unique<TEFolderList>(this, KindBit(okFolder));
  // The site is its own root site.
  SetPage(this);
  SetSite(this);
  template_ = MakeNode<TSiteTemplate>(this);
  dataSource_ = MakeNode<TDataSourcePage>(this);
  lookupCache_ = std::make_unique<TLookupCache>(this);
}

TProjectSite::~TProjectSite() = default;

void TProjectSite::SetListedFileName(const std::string& name) {
  listedFileName_ = name;
}

std::string TProjectSite::GetFileName() const {
  const std::string own = TBaseElement::GetFileName();
  if (!own.empty()) return own;
  return ":\\" + ExtractFileTitle(GetName()) + ".qxsi";
}

TProject* TProjectSite::GetProject() const {
  return dynamic_cast<TProject*>(GetOwner());
}

void TProjectSite::Clear() {
  const TOMNodeState saved = GetState();
  SetState(saved | nsClearing);
  try {
    TEPage::Clear();
    SubPages().Clear();
    FileItems().Clear();
    folders_->Clear();
    lookupCache_->Clear();
    if (!IsReleasing()) {
      for (TVPage* special : {static_cast<TVPage*>(template_.get()), static_cast<TVPage*>(dataSource_.get())}) {
        special->SetAlternates({});
        special->SetPageState(0);
        special->ResetPage();
      }
    }
  } catch (...) {
    SetState(GetState() & ~nsClearing);
    throw;
  }
  SetState(GetState() & ~nsClearing);
}

void TProjectSite::ResetState() {
  TEPage::ResetState();
  folders_->ResetStates();
}

void TProjectSite::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TEPage::IncludeState(bits, deep, includeSelf);
  if (folders_) folders_->IncludeState(bits, deep);
  if (deep) {
    if (template_) WalkState(template_.get(), bits, true);
    if (dataSource_) WalkState(dataSource_.get(), bits, true);
  }
}

void TProjectSite::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TEPage::ExcludeState(bits, deep, includeSelf);
  if (folders_) folders_->ExcludeState(bits, deep);
  if (deep) {
    if (template_) WalkState(template_.get(), bits, false);
    if (dataSource_) WalkState(dataSource_.get(), bits, false);
  }
}

bool TProjectSite::CanMarkModified(TOMNode* node, int kind) {
  if (IsFolderOrItem(node)) return kind < 3 || kind == 4;
  return TEPage::CanMarkModified(node, kind);
}

bool TProjectSite::ContinueAfterMark(TOMNode* node, int kind) {
  if (IsFolderOrItem(node)) return !HasState(nsConstructing | nsRemoved | nsDetached | nsLoading);
  return TEPage::ContinueAfterMark(node, kind);
}

bool TProjectSite::PassChangeUp(TOMNode* node) {
  if (IsFolderOrItem(node)) return true;
  return TEPage::PassChangeUp(node);
}

std::vector<std::string> TProjectSite::GetAlternateEntries(const TEPage& page) const {
  std::vector<std::string> out;
  const auto* designer = NodeCast<const TVPage>(&page);
  for (const std::string& name : page.GetAlternates()) {
    const TVPage* alternate = designer ? designer->Alternates().FindPage(name) : nullptr;
    if (!alternate) {
      out.push_back(name);
      continue;
    }
    const int state = alternate->GetPageState();
    out.push_back((alternate->GetGenerate() ? "" : ":") + name + (state > 0 ? "?" + std::to_string(state) : ""));
  }
  return out;
}

void TProjectSite::SetAlternateEntries(TEPage& page, const std::vector<std::string>& entries) {
  // A designer page makes its alternate pages from the entries.
  page.SetAlternates(entries);
}

void TProjectSite::LoadFromFile(const std::string& fileName, const std::string&) {
  TLoadGuard guard;
  TVantorEventHandler* log = GetEventHandler();
  log->Clear();
  log->LockClear();
  struct Unlock {
    ~Unlock() { GetEventHandler()->UnlockClear(); }
  } unlock;
  {
    NodePtr<TProjectSite> scratch = MakeNode<TProjectSite>();
    scratch->SetState(scratch->GetState() | nsLoading);
    TSiteLoader trial(*scratch, fileName);
  }
  if (log->HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error loading site: \"%s\".", ToDisplayPath(fileName));
  SetLoaded(false);
  PauseMessenger();
  {
    TStateBit loading(*this, nsLoading);
    Clear();
    TSiteLoader loader(*this, fileName);
    SetListedFileName(ExtractFileName(fileName));
    SetModifiedRaw(false);
    SetLoaded(true);
  }
  TOMNode* owner = GetOwner();
  if (!owner || !owner->HasState(nsDetached | nsLoading)) ExcludeState(nsDetached | nsLoading | nsResetting, true);
}

TProjectSiteList::TProjectSiteList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMNodeList(owner, TProjectSite::StaticClass(), allowedKinds) {
  SetBroadcastChanges(true);
  SetIgnoreCase(true);
}

TProjectSite* TProjectSiteList::AddNew(const std::string& name) {
  return dynamic_cast<TProjectSite*>(TOMNodeList::AddNew(name));
}

TProjectSite* TProjectSiteList::FindByName(const std::string& name) const {
  return dynamic_cast<TProjectSite*>(TOMNodeList::FindByName(name));
}

TProjectSite* TProjectSiteList::GetItem(int index) const {
  return dynamic_cast<TProjectSite*>(TOMNodeList::GetItem(index));
}

// --- the project --------------------------------------------------------------------------------

TProject::TProject(TOMNode* owner) : TBaseElement(owner) {
  SetKind(okProject);
  SetBroadcasts(true);
  depConfigs_ = std::make_unique<TDepConfigList>(this, KindBit(okDepConfig));
  sites_ = std::make_unique<TProjectSiteList>(this, KindBit(okSite));
  serverItemTypes_ = MakeNode<TProperty>(this);
  serverItemTypes_->SetNameRaw("server-item-types");
  pathView_ = std::make_unique<TProjectPathView>(*this);
  SetId(NewProjectId());
}

TProject::~TProject() {
  if (Current() == this) Current() = nullptr;
  if (PathOrganizerExists() && PathOrganizer().Project() == pathView_.get()) PathOrganizer().SetProject(nullptr);
}

std::string TProject::NewProjectId() {
  return TimeStampId();
}

std::string TProject::GetId() const {
  return Attributes().GetValue("id");
}

void TProject::SetId(const std::string& id) {
  if (GetId() == id) return;
  Attributes().SetValue("id", id);
  MarkModified();
}

std::string TProject::GetTemplate() const {
  return Attributes().GetValue("template");
}

void TProject::SetTemplate(const std::string& name) {
  if (GetTemplate() == name) return;
  Attributes().SetValue("template", name);
  MarkModified();
}

TDepConfig* TProject::GetActiveDepConfig() const {
  for (int i = 0; i < depConfigs_->Count(); ++i)
    if (TDepConfig* config = depConfigs_->GetItem(i); config && config->IsActive()) return config;
  return nullptr;
}

std::string TProject::GetStoredProjectProperty(const std::string& name) const {
  TProperty* props = SubProperties().Find("projectprops");
  TProperty* prop = props ? props->SubProperties().Find(name) : nullptr;
  return prop ? prop->GetValue() : std::string();
}

std::string TProject::GetProjectProperty(const std::string& name, const std::string& defaultValue) const {
  TProperty* props = SubProperties().Find("projectprops");
  TProperty* prop = props ? props->SubProperties().Find(name) : nullptr;
  if (!prop) return defaultValue;
  const std::string value = VarPool().ExpandText(prop->GetValue(), prop);
  // An option value "2. Do not ..." answers its number.
  const size_t dot = value.find('.');
  if (dot != std::string::npos && dot > 0 &&
      std::string_view("123456789").find(value.substr(0, dot)) != std::string::npos)
    return value.substr(0, dot);
  if (SameText(value, "true") || SameText(value, "false")) return LowerCase(value);
  return value;
}

bool TProject::GetPropertyBool(const std::string& name) const {
  return GetProjectProperty(name, "false") == "true";
}

void TProject::SetRandomParameters() {
  TProperty* props = SubProperties().FindOrAdd("projectprops");
  if (props) props->SubProperties().SetValue("randomParameters", "2");
}

std::string TProject::GetProjectName() const {
  const std::string file = GetFileName();
  std::string name = ExtractFileName(PathStripBackslash(ExtractFilePath(file)));
  if (!SameText(ExtractFileName(file), "@.qxpr")) name += "-" + ExtractFileTitle(file);
  return name;
}

void TProject::EnsureDefaults() {
  if (sites_->Count() == 0) sites_->AddNew("Site1");
  if (depConfigs_->Count() == 0) {
    TDepConfig* config = depConfigs_->AddNew("DepConfig1");
    config->SetCaption("Default Configuration");
    config->SetActive(true);
  }
  TProject* current = CurrentProject();
  if (current && PathOrganizerExists() && PathOrganizer().Project() == &current->PathView()) {
    TDepConfig* active = current->GetActiveDepConfig();
    PathOrganizer().SetConfiguration(active ? &active->PathView() : nullptr);
  }
}

void TProject::LoadFromFile(const std::string& fileName) {
  TLoadGuard guard;
  // What the files set is no change of the project.
  LockOMNotifications();
  TStateBit loading(*this, nsLoading);
  TVantorEventHandler* log = GetEventHandler();
  log->ResetClearLock();
  log->Clear();
  log->LockClear();
  struct ResetLock {
    ~ResetLock() { GetEventHandler()->ResetClearLock(); }
  } resetLock;
  {
    // The trial: a broken file must leave this project and the open one as they are.
    TCurrentProjectGuard current;
    NodePtr<TProject> scratch = MakeNode<TProject>();
    TProjectLoader trial(*scratch, fileName);
  }
  if (log->HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error loading project: \"%s\".", ToDisplayPath(fileName));
  PauseMessenger();
  // Should the real read still fail, the project that was open stays the program's.
  TCurrentProjectGuard current;
  Clear();
  TProjectLoader loader(*this, fileName);
  // A read that passed as a trial can still fail the second time (a hook that rebinds the library, ...).
  if (log->HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error loading project: \"%s\".", ToDisplayPath(fileName));
  current.Keep();
  TOMNode* owner = GetOwner();
  if (!owner || !owner->HasState(nsDetached | nsLoading)) ExcludeState(nsDetached | nsLoading, true);
  SetModifiedRaw(false);
}

void TProject::SaveToFile(const std::string& fileName, bool) {
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  TVantorEventHandler* log = GetEventHandler();
  log->ResetClearLock();
  log->Clear();
  log->LockClear();
  struct ResetLock {
    ~ResetLock() { GetEventHandler()->ResetClearLock(); }
  } resetLock;
  TProjectSaver saver(*this, fileName);
  if (log->HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error saving project: \"%s\".", ToDisplayPath(fileName));
  if (fileName != GetFileName()) SetFileName(fileName);
  SetModified(false);
  for (int i = 0; i < sites_->Count(); ++i)
    if (TProjectSite* site = sites_->GetItem(i)) site->SetModified(false);
}

void TProject::Clear() {
  const TOMNodeState saved = GetState();
  SetState(saved | nsClearing);
  try {
    TBaseElement::Clear();
    depConfigs_->Clear();
    sites_->Clear();
    serverItemTypes_->SubProperties().Clear();
  } catch (...) {
    SetState(GetState() & ~nsClearing);
    throw;
  }
  SetState(GetState() & ~nsClearing);
  SetModified(false);
}

void TProject::ResetState() {
  TBaseElement::ResetState();
  if (depConfigs_) depConfigs_->ResetStates();
  if (sites_) sites_->ResetStates();
}

void TProject::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TBaseElement::IncludeState(bits, deep, includeSelf);
  if (depConfigs_) depConfigs_->IncludeState(bits, deep);
  if (sites_) sites_->IncludeState(bits, deep);
  if (serverItemTypes_ && deep) serverItemTypes_->IncludeState(bits, true);
}

void TProject::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TBaseElement::ExcludeState(bits, deep, includeSelf);
  if (depConfigs_) depConfigs_->ExcludeState(bits, deep);
  if (sites_) sites_->ExcludeState(bits, deep);
  if (serverItemTypes_ && deep) serverItemTypes_->ExcludeState(bits, true);
}

void TProject::PropertyChanged(TOMNode* node, int kind) {
  if (!node) return;
  const bool counts = ShouldMarkModified(node, kind);
  if (GetModified() || counts)
    MarkModified();
  else
    SetModified(false);
  if (GetOwner() && counts && !IsModificationAttr(node)) TOMNode::PropertyChanged(node, kind);
}

int TProject::GetSiteCount() const {
  return sites_->Count();
}

TBaseElement* TProject::GetSiteAt(int index) const {
  return index >= 0 && index < sites_->Count() ? sites_->GetItem(index) : nullptr;
}

// --- program-wide -------------------------------------------------------------------------------

TProject* CurrentProject() {
  return Current();
}

void SetCurrentProject(TProject* project) {
  Current() = project;
  // Always bound again: the project's file, and with it its folder, may have changed.
  PathOrganizer().SetProject(project ? &project->PathView() : nullptr);
}

void RegisterProjectServerItemTypes(const TProject* project) {
  TServerItemTypeList& types = ServerItemTypes();
  types.RemoveUserTypes();
  if (!project) return;
  TOMPropList& own = project->ServerItemTypeHolder().SubProperties();
  for (int i = 0; i < own.Count(); ++i)
    if (TProperty* type = own.GetItem(i))
      types.Add(
          std::make_unique<TServerItemType>(type->GetName(), sikProject, type->GetAttr("defloc"), type->GetCaption()));
}

void InstallProjectServices() {
  InstallElementLoader();
  TElementSaverServices saver = ElementSaverServices();
  saver.ProjectFingerprint = [] {
    TProject* project = CurrentProject();
    return project ? project->GetStoredProjectProperty("fingerprint") : std::string();
  };
  saver.LookupUnit = [](const TEPage& page) -> std::optional<std::vector<TLookupCommentEntry>> {
    auto* site = dynamic_cast<TProjectSite*>(page.GetSite());
    TLookupUnit* unit = site ? site->LookupCache().GetUnit(page.GetFileName()) : nullptr;
    if (!unit) return std::nullopt;
    std::vector<TLookupCommentEntry> entries;
    for (const auto& e : unit->Entries)
      entries.push_back({e->ElementType, e->ElementName, e->ElementPath, e->DefinitionFile, e->DefinitionName,
                         e->IconFile, e->HtmlId});
    return entries;
  };
  SetElementSaverServices(std::move(saver));
  TPageServices pages = PageServices();
  pages.MarkProjectModified = [] {
    if (TProject* project = CurrentProject()) project->SetModified(true);
  };
  SetPageServices(std::move(pages));
}

namespace {

// Folders are made and removed below these paths: they stay in the project folder.
std::string InsideProjectFolder(const std::string& path) {
  const std::string project = PathOrganizer().ProjectDir();
  if (path != PathAppendBackslash(project) && !IsPathInside(path, project))
    RaiseOMErrorFmt<EOMUserError>("The folder \"%s\" lies outside the project folder.", ToDisplayPath(path));
  return path;
}

}  // namespace

std::string GetSiteNodePath(const TProjectSite* site) {
  if (!site) return {};
  return InsideProjectFolder(PathAppendBackslash(PathOrganizer().ProjectDir()) + site->GetName() + "\\");
}

std::string GetFolderNodePath(const TOMNode* node) {
  std::string path;
  for (const TOMNode* n = node; n && n->GetKind() != okProject; n = n->GetOwner())
    if (n->GetKind() == okSite || n->GetKind() == okFolder) path = n->GetName() + "\\" + path;
  return InsideProjectFolder(PathAppendBackslash(PathOrganizer().ProjectDir()) + path);
}

}  // namespace qx
