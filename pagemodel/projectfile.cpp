#include "pagemodel/projectfile.h"

#include <memory>
#include <typeinfo>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/elementsaver.h"
#include "model/objectmodel.h"
#include "model/qxaxparser.h"
#include "model/serveritemtypes.h"
#include "pagemodel/project.h"
#include "pagemodel/sitefile.h"

namespace qx {

namespace {

constexpr const char* kPosition = "File \"%s\" Line \"%d\".";
constexpr const char* kBuiltInTypes[] = {"cgi-bin", "java", "jar", "public", "resources", "config"};

std::string Attr(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + EscapeXmlAttribute(value) + "\"";
}

std::string Tabs(int level) {
  return std::string(static_cast<size_t>(level), '\t');
}

// Every line break becomes CR LF.
std::string NormalizeBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool IsBuiltInType(const std::string& name) {
  for (const char* t : kBuiltInTypes)
    if (name == t) return true;
  return false;
}

std::string ModateText(const TProperty& property) {
  const std::int32_t modate = property.GetModate();
  return std::to_string(static_cast<std::uint32_t>(modate));
}

}  // namespace

// --- writing -----------------------------------------------------------------------------------

TProjectSaver::TProjectSaver(TProject& project, const std::string& fileName) : project_(project) {
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty() && !PathFolderExists(folder) && !PathCreateFolderTree(folder)) {
    GetEventHandler()->AddEvent("Cannot create project root directory.", 3);
    return;
  }
  try {
    const std::string text = MakeFormatInstructionFor(project.GetStoredProjectProperty("fingerprint")) + "\r\n" +
                             BuildProjectText(folder) + "\r\n";
    SaveTextAsUtf8File(text, fileName, true);
  } catch (const std::exception&) {
    unwritten_.push_back(fileName);
  }
  for (auto it = unwritten_.rbegin(); it != unwritten_.rend(); ++it)
    GetEventHandler()->AddEvent(Format("Unable to save file \"%s\"", ToDisplayPath(*it)), 3);
}

void TProjectSaver::WriteProperty(const TProperty& property, int level, std::string& text) const {
  const std::string& name = property.GetName();
  if (property.HasSubProperties()) {
    text += "\r\n" + Tabs(level) + "<" + name + ">";
    const TOMPropList& subs = property.SubProperties();
    for (int i = 0; i < subs.Count(); ++i)
      if (const TProperty* sub = subs.GetItem(i)) WriteProperty(*sub, level + 1, text);
    text += "\r\n" + Tabs(level) + "</" + name + ">";
    return;
  }
  std::string value = NormalizeBreaks(property.GetValue());
  if (name == "fingerprint") value = ReplaceAll(value, "$", "%%");
  text += "\r\n" + Tabs(level) + "<" + name + ">" + EscapeXmlContent(value) + "</" + name + ">";
}

std::string TProjectSaver::BuildProjectText(const std::string& folder) {
  std::string id = project_.GetId();
  if (id.empty()) id = TProject::NewProjectId();
  std::string text = "<project" + Attr("id", id);
  if (!project_.GetTemplate().empty()) text += Attr("template", project_.GetTemplate());
  text += ">";

  const TOMPropList& props = project_.SubProperties();
  if (props.Count() > 0) {
    text += "\r\n\t<properties>";
    for (int i = 0; i < props.Count(); ++i)
      if (const TProperty* p = props.GetItem(i)) WriteProperty(*p, 2, text);
    text += "\r\n\t</properties>";
  }

  const TProjectSiteList& sites = project_.Sites();
  for (int i = 0; i < sites.Count(); ++i) {
    const TProjectSite* site = sites.GetItem(i);
    if (!site) continue;
    const std::string name = site->GetListedFileName().empty() ? site->GetName() + ".qxsi" : site->GetListedFileName();
    text += "\r\n\t<site" + Attr("name", name) + "/>";
    const std::string file = PathAppendBackslash(folder) + name;
    // A site file is written only inside the project folder.
    if (!IsSafeItemName(name) || !IsPathInside(file, folder)) {
      unwritten_.push_back(file);
      continue;
    }
    try {
      SaveTextAsUtf8File(BuildSiteText(*site) + "\r\n", file, true);
    } catch (const std::exception&) {
      unwritten_.push_back(file);
    }
  }

  const TOMPropList& types = project_.ServerItemTypeHolder().SubProperties();
  if (types.Count() > 0) {
    text += "\r\n\t<server-item-types>";
    for (int i = 0; i < types.Count(); ++i) {
      const TProperty* type = types.GetItem(i);
      if (!type) continue;
      text += "\r\n\t\t<type" + Attr("name", type->GetName()) + Attr("caption", type->GetCaption()) +
              Attr("defloc", type->GetAttr("defloc"));
      if (type->GetModate() != 0) text += Attr("modate", ModateText(*type));
      text += "/>";
    }
    text += "\r\n\t</server-item-types>";
  }

  const TDepConfigList& configs = project_.DepConfigs();
  for (int i = 0; i < configs.Count(); ++i) {
    const TDepConfig* config = configs.GetItem(i);
    if (!config) continue;
    text += "\r\n\t<deployment-config" + Attr("name", config->GetName()) + Attr("caption", config->GetCaption()) +
            Attr("modate", ModateText(*config));
    if (config->IsActive()) text += Attr("active", "true");
    text += ">";
    const TOMPropList& subs = config->SubProperties();
    for (int j = 0; j < subs.Count(); ++j) {
      const TProperty* sub = subs.GetItem(j);
      if (!sub) continue;
      const std::string& name = sub->GetName();
      if (name == "build-parameters") {
        const TOMPropList& params = sub->SubProperties();
        if (params.Count() == 0) continue;
        text += "\r\n\t\t<build-parameters>";
        for (int k = 0; k < params.Count(); ++k) {
          const TProperty* param = params.GetItem(k);
          if (!param) continue;
          text += "\r\n\t\t\t<parameter" + Attr("name", param->GetName());
          for (const char* attr : {"bptype", "modate"}) {
            const std::string v = Trim(param->Attributes().GetValue(attr));
            if (!v.empty()) text += Attr(attr, v);
          }
          const std::string value = Trim(param->GetValue());
          text += value.empty() ? "/>" : ">" + EscapeXmlContent(value) + "</parameter>";
        }
        text += "\r\n\t\t</build-parameters>";
        continue;
      }
      std::string tag = "<" + name;
      const std::string modate = Trim(sub->Attributes().GetValue("modate"));
      if (!modate.empty()) tag += Attr("modate", modate);
      const std::string value = Trim(sub->GetValue());
      text += "\r\n\t\t" + tag + (value.empty() ? "/>" : ">" + EscapeXmlContent(value) + "</" + name + ">");
    }
    text += "\r\n\t</deployment-config>";
  }
  text += "\r\n</project>";
  return text;
}

// --- reading -----------------------------------------------------------------------------------

TProjectLoader::TProjectLoader(TProject& project, const std::string& fileName)
    : project_(project), fileName_(fileName) {
  project_.SetFileName(fileName);
  project_.SetNameRaw(ExtractFileTitle(fileName));
  // Binding re-reads the organizer's settings: no project library folder until the file names one.
  SetCurrentProject(&project_);
  ServerItemTypes().RemoveUserTypes();
  TQXAXParser parser;
  parser_ = &parser;
  frames_.push_back({&project_, "", false});
  parser.OnStartElement = [this](std::string_view tag, TESAXAttributes& attributes, bool& accumulate,
                                 std::string& jumpStart, std::string& jumpEnd) {
    accumulate = false;
    jumpStart.clear();
    jumpEnd.clear();
    StartElement(std::string(tag), attributes);
  };
  parser.OnEndElementData = [this](const std::string& tag, const std::string& characters, bool, const std::string&,
                                   const std::string&) { EndElement(tag, characters); };
  parser.OnError = [this](const ESAXError& e) {
    GetEventHandler()->AddEvent(e.Message() + " " + Format(kPosition, ToDisplayPath(fileName_), e.Line), 4);
  };
  try {
    parser.ParseFile(fileName);
  } catch (const std::exception& e) {
    Log(e.what(), 3);
  }
  parser_ = nullptr;
  project_.EnsureDefaults();
}

TProjectLoader::~TProjectLoader() = default;

std::string TProjectLoader::Position() const {
  return parser_ ? Format(kPosition, ToDisplayPath(fileName_), parser_->GetState().Line) : std::string();
}

void TProjectLoader::Log(const std::string& message, int level) {
  const std::string position = Position();
  GetEventHandler()->AddEvent(position.empty() ? message : message + " " + position, level);
}

void TProjectLoader::StartElement(const std::string& tag, TESAXAttributes& attributes) {
  const size_t depth = frames_.size();
  frames_.back().HasChildren = true;
  const std::string path = parser_ ? parser_->GetState().Path : std::string();
  if (frames_.back().Node) {
    try {
      StartTag(tag, attributes, path);
    } catch (const std::exception& e) {
      // What the model refuses (a name taken twice, ...) is left out with its subtree.
      if (typeid(e) != typeid(EOMInternalError) && typeid(e) != typeid(EOMUserError)) Log(e.what(), 3);
      frames_.resize(depth);
    }
  }
  if (frames_.size() == depth) frames_.push_back({nullptr, path, false});
  frames_.back().Path = path;
}

void TProjectLoader::StartTag(const std::string& tag, TESAXAttributes& attributes, const std::string& path) {
  TOMNode* current = frames_.back().Node;
  auto push = [this](TOMNode* node) { frames_.push_back({node, "", false}); };
  if (!rootDone_) {
    rootDone_ = true;
    if (tag != "project") {
      Log(Format("The first element \"%s\" is invalid. Expected element is: \"project\"", tag), 3);
      return;
    }
    std::string id = Trim(attributes.GetValueByName("id"));
    if (id.empty()) id = project_.GetId();
    if (id.empty()) id = TProject::NewProjectId();
    project_.SetId(id);
    const std::string tmpl = attributes.GetValueByName("template");
    if (!tmpl.empty()) project_.SetTemplate(tmpl);
    push(&project_);
    return;
  }
  if (StartsWithText(path, ".project.properties")) {
    if (path == ".project.properties") {
      push(&project_);
      return;
    }
    if (tag == "builddir") return;
    auto* parent = NodeCast<TProperty>(current);
    if (!parent) return;
    TObjectModel* model = ProjectDefinitions();
    TOMDef* def = model ? model->FindDefinition(path) : nullptr;
    const std::string typeName = attributes.GetValueByName("type");
    const int type = PropertyTypeFromName(Trim(typeName.empty() && def ? def->GetAttribute("type") : typeName));
    TProperty* prop = parent->SubProperties().Find(tag);
    if (!prop) prop = parent->SubProperties().AddProperty(tag, static_cast<std::uint8_t>(type));
    if (!prop) return;
    if (def) prop->SetDefinition(def);
    prop->SetValueType(static_cast<std::uint8_t>(type));
    std::string caption = attributes.GetValueByName("caption");
    if (caption.empty() && def) caption = def->GetAttribute("caption");
    if (!caption.empty()) prop->Attributes().SetValue("caption", caption);
    for (int i = 0; i < attributes.Count(); ++i) {
      const std::string& name = attributes.GetName(i);
      if (name != "type" && name != "caption") prop->Attributes().SetValue(name, attributes.GetValue(i));
    }
    push(prop);
    return;
  }
  if (path == ".project.site") {
    const std::string name = attributes.GetValueByName("name");
    // The saver writes the project folder + this name: one plain file name only.
    if (!IsSafeItemName(name) || !IsSafeItemName(SiteNameFromFile(name))) {
      LogUnsafeName(name, Position());
      return;
    }
    TProjectSite* site = project_.Sites().AddNew(SiteNameFromFile(name));
    if (!site) return;
    TSiteLoader loader(*site, name);
    site->SetListedFileName(name);
    return;
  }
  if (StartsWithText(path, ".project.server-item-types")) {
    if (path == ".project.server-item-types") {
      push(&project_.ServerItemTypeHolder());
      return;
    }
    const std::string name = attributes.GetValueByName("name");
    if (tag != "type" || Trim(name).empty() || IsBuiltInType(name)) return;
    TProperty& holder = project_.ServerItemTypeHolder();
    TProperty* type = holder.SubProperties().Find(name);
    if (!type) type = holder.SubProperties().AddProperty(name, 4);
    if (!type) return;
    const std::string caption = attributes.GetValueByName("caption");
    if (!caption.empty() && caption != name) type->Attributes().SetValue("caption", caption);
    std::string location = attributes.GetValueByName("defloc");
    if (name == "bsp" && location == "/WEB-INF/QX-INF") location = "/WEB-INF/QX-INF/config/security/bsp";
    type->Attributes().SetValue("defloc", location);
    ServerItemTypes().Add(std::make_unique<TServerItemType>(name, sikProject, location, type->GetCaption()));
    std::int32_t modate = 0;
    if (TryReadInteger(Trim(attributes.GetValueByName("modate")), modate) && modate != 0)
      type->Attributes().SetValue("modate", std::to_string(modate));
    return;
  }
  if (path == ".project.deployment-config") {
    const std::string name = attributes.GetValueByName("name");
    TDepConfig* config = project_.DepConfigs().Find(name);
    if (!config) config = project_.DepConfigs().AddNew(name);
    if (!config) return;
    for (int i = 0; i < attributes.Count(); ++i) {
      const std::string& attr = attributes.GetName(i);
      const std::string& value = attributes.GetValue(i);
      if (attr == "name") continue;
      if (attr == "caption" || attr == "modate" || attr == "active")
        config->Attributes().SetValue(attr, value);
      else
        config->SetSubValue(attr, value);
    }
    // The first one is active unless a later one says it is; the last one saying so wins.
    if (firstConfig_ || config->IsActive()) config->SetActive(true);
    firstConfig_ = false;
    config_ = config;
    push(config);
    return;
  }
  if (StartsWithText(path, ".project.deployment-config.") && config_) {
    if (tag == "build-parameters") {
      push(config_->SubProperties().FindOrAdd("build-parameters"));
      return;
    }
    if (tag == "parameter") {
      auto* parameters = NodeCast<TProperty>(current);
      const std::string name = attributes.GetValueByName("name");
      if (!parameters || parameters->GetName() != "build-parameters" || Trim(name).empty()) return;
      TProperty* parameter = parameters->SubProperties().FindOrAdd(name);
      for (int i = 0; i < attributes.Count(); ++i)
        if (attributes.GetName(i) != "name")
          parameter->Attributes().SetValue(attributes.GetName(i), attributes.GetValue(i));
      push(parameter);
      return;
    }
    if (tag == "webapp" || tag == "publish") {
      const std::string caption = attributes.GetValueByName("caption");
      if (tag == "webapp" && !caption.empty()) config_->SetApplicationName(caption);
      push(config_);
      return;
    }
    if (tag == "site-mappings") {
      push(config_);
      return;
    }
    if (tag == "mapping") {
      const std::string sub = attributes.GetValueByName("subappname");
      if (!sub.empty()) config_->SetSubApplication(sub);
      return;
    }
    std::string name = attributes.GetValueByName("name");
    if (name.empty()) name = tag;
    TProperty* sub = config_->SubProperties().FindOrAdd(name);
    if (!sub) return;
    for (int i = 0; i < attributes.Count(); ++i)
      if (!sub->Attributes().Find(attributes.GetName(i)))
        sub->Attributes().SetValue(attributes.GetName(i), attributes.GetValue(i));
    push(sub);
    return;
  }
}

void TProjectLoader::EndElement(const std::string& tag, const std::string& characters) {
  if (frames_.size() <= 1) return;
  const TFrame frame = frames_.back();
  frames_.pop_back();
  auto* prop = NodeCast<TProperty>(frame.Node);
  // A value is the text of an element without child elements.
  if (!prop || frame.HasChildren || IsElementKind(prop->GetKind()) || prop->GetKind() == okDepConfig) return;
  std::string value = UnescapeSpaces(characters);
  if (frame.Path == ".project.properties.projectprops.fingerprint") value = ReplaceAll(value, "%%", "$");
  prop->SetValue(value);
  if (frame.Path == ".project.properties.projectprops.library") PathOrganizer().ReloadSettings();
  (void)tag;
}

}  // namespace qx
