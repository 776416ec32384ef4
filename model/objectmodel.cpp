/*
 * Turns definition documents into trees of TOMDef nodes and answers path lookups and attribute
 * checks from them. TOMLoader builds a tree while parsing and registers its nodes by path in a
 * TObjectModel, which merely points into the tree. Two caches sit on top: a node keeps its decoded
 * attributes until another attribute is added, and a model keeps lookup answers until
 * g_definitionChanges moves, which adding to or destroying a TOMDef causes. LoadBaseDefinitions
 * does this for the five global documents and keeps replaced trees alive, but not replaced models.
 */
#include "model/objectmodel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/property.h"
#include "model/qxaxparser.h"

namespace qx {

// ---------------------------------------------------------------------------
// TOMDef

namespace {

// Counts the changes of every definition tree, so that remembered lookups
// notice a tree that changed under them.
std::uint64_t g_definitionChanges = 0;

// Whether ",name," stands in ",list,": the name at a place of the list that a
// comma or an end of the list closes on both sides.
bool InCommaList(std::string_view name, std::string_view list) {
  // A hit inside a longer entry is passed over and the search goes on one character later. For
  // "top" in "margintop,top" the hit at 6 follows an "n" and fails; the one at 10 follows the
  // comma and ends at 13, the list's end, so it counts. Case matters.
  for (size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || list[at - 1] == ',') && (end == list.size() || list[end] == ',')) return true;
    if (at == list.size()) break;
  }
  return false;
}

}  // namespace

TOMDef::TOMDef(TOMDef* parent, std::string name) : parent_(parent), name_(std::move(name)) {}

TOMDef::~TOMDef() {
  ++g_definitionChanges;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() == this) {
        (void)it->release();  // being destroyed already
        // The slot is already empty here; had it still owned this node, erasing it would run the
        // destructor a second time.
        siblings.erase(it);
        break;
      }
    }
  }
  // Cutting the children's parent links first keeps their destructors from searching and erasing
  // in children_ while the loop below is popping it.
  for (auto& child : children_) child->parent_ = nullptr;
  while (!children_.empty()) children_.pop_back();
}

TOMDef* TOMDef::AddChild(const std::string& name) {
  ++g_definitionChanges;
  children_.push_back(std::make_unique<TOMDef>(this, name));
  return children_.back().get();
}

// The counter moves because lookUp reads attributes such as "recursive". Dropping the traits ends
// the life of a reference obtained earlier from Traits(). A repeated name is stored again, but
// lookups by name find the first.
void TOMDef::AddAttribute(const std::string& name, const std::string& value) {
  ++g_definitionChanges;
  attributes_.emplace_back(name, value);
  propDefPart_.reset();
  traits_.reset();
}

int TOMDef::IndexOfAttribute(std::string_view name) const {
  for (size_t i = 0; i < attributes_.size(); ++i)
    if (attributes_[i].first.size() == name.size() && SameText(attributes_[i].first, name)) return static_cast<int>(i);
  return -1;
}

std::string TOMDef::GetAttribute(std::string_view name) const {
  const int i = IndexOfAttribute(name);
  return i < 0 ? std::string() : attributes_[i].second;
}

const TOMDefTraits& TOMDef::MakeTraits() const {
  // Filled aside and stored at the end, so an exception on the way leaves no half-made traits
  // behind for the next caller.
  auto t = std::make_unique<TOMDefTraits>();
  const auto isTrue = [this](std::string_view name) { return SameText(Trim(GetAttribute(name)), "true"); };
  t->TypeCode = PropertyTypeFromName(Trim(GetAttribute("type")));
  t->Template = isTrue("istemplate");
  // A value of " true " with blanks sets Template but not this one.
  t->TemplateAsIs = SameText(GetAttribute("istemplate"), "true");
  t->Accumulate = isTrue("accumulate");
  t->Align = isTrue("align");
  t->OnLoad = isTrue("onload");
  t->NameFrom = Trim(GetAttribute("namefrom"));
  t->ValueFrom = Trim(GetAttribute("valuefrom"));
  t->SubPropName = Trim(GetAttribute("subpropname"));
  t->JumpStart = GetAttribute("jumpstart");
  t->JumpEnd = GetAttribute("jumpend");
  t->ValueType = GetAttribute("valuetype");
  t->SaveIndents = GetAttribute("saveindents");
  t->Dlm = GetAttribute("dlm");
  t->Attrs = GetAttribute("attrs");
  t->ReqAttrs = GetAttribute("reqattrs");
  if (!t->Attrs.empty()) {
    for (size_t i = 0; i < attributes_.size(); ++i)
      if (InCommaList(attributes_[i].first, t->Attrs)) t->DefaultAttributes.push_back(static_cast<int>(i));
  }
  // Splits at every comma and keeps empty entries. "width,height" gives "width" from 0 to the
  // comma at 5, then "height" from 6. An empty list yields one empty name. The sort afterwards is
  // what AllowsAttribute's binary search depends on.
  for (size_t from = 0;;) {
    const size_t comma = t->Attrs.find(',', from);
    t->AllowedNames.push_back(t->Attrs.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  std::sort(t->AllowedNames.begin(), t->AllowedNames.end());
  // Only the first character decides between several alternative groups and one plain list.
  if (!t->ReqAttrs.empty() && t->ReqAttrs[0] == '(') {
    TItemParserEx groups(t->ReqAttrs, ',', false);
    while (!groups.Eof()) {
      const std::string group = groups.Next();
      if (!group.empty()) t->RequiredGroups.push_back(TStrUtil::Split(",", StripEnds(group)));
    }
  } else if (!t->ReqAttrs.empty()) {
    t->RequiredGroups.push_back(TStrUtil::Split(",", t->ReqAttrs));
  }
  traits_ = std::move(t);
  return *traits_;
}

TOMDef* TOMDef::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// TObjectModel

void TObjectModel::AddDefinition(const std::string& key, TOMDef* def) {
  // emplace leaves an existing key alone, so the first definition wins. The answers must go
  // because a remembered nullptr may now be wrong.
  keys_.emplace(LowerCase(key), def);
  answers_.clear();
}

TOMDef* TObjectModel::find(std::string_view key) const {
  const auto it = keys_.find(LowerCase(key));
  return it == keys_.end() ? nullptr : it->second;
}

TOMDef* TObjectModel::FindDefinition(std::string_view path) const {
  // The readers ask for the same few hundred paths over and over.
  if (answersAt_ != g_definitionChanges) {
    answers_.clear();
    answersAt_ = g_definitionChanges;
  }
  // Entries are kept by the path as spelled, so ".Page" and ".page" take two. The transparent hash
  // lets a hit do without building a string.
  if (const auto it = answers_.find(path); it != answers_.end()) return it->second;
  TOMDef* def = lookUp(path);
  // A file full of made-up names must not make the table grow without end.
  if (answers_.size() >= kMaxAnswers) answers_.clear();
  answers_.emplace(std::string(path), def);
  return def;
}

TOMDef* TObjectModel::lookUp(std::string_view path) const {
  if (TOMDef* def = find(path)) return def;
  // substr(1) on an empty view would throw std::out_of_range. The first character of any other
  // path is dropped as its leading dot.
  if (path.empty()) return nullptr;
  const std::vector<std::string> items = TStrUtil::Split(".", path.substr(1));
  std::string prefix;
  // Tries prefixes from the shortest; the first whose definition carries one of these marks
  // settles the answer, even if that is nullptr. For ".page.foo.bar" with "usrdefprops" on
  // ".page", the answer is the definition of ".page.x-x".
  for (size_t i = 0; i < items.size(); ++i) {
    prefix += "." + items[i];
    const TOMDef* def = find(prefix);
    if (!def) continue;
    // Sub-properties of any name are all described by the child "x-x"; the
    // rest of the path is not looked at.
    if (def->GetAttribute("usrdefprops") == "true" || def->GetAttribute("anysp") == "true")
      return find(prefix + ".x-x");
    // With ".page.group" recursive, ".page.group.group.item" drops the second "group" and looks up
    // ".page.group.item". This comparison of names respects case, though find does not.
    if (def->GetAttribute("recursive") == "true") {
      // Nested levels of a recursive node share the outer definition.
      for (size_t j = i + 1; j < items.size(); ++j)
        if (items[j] != items[i]) prefix += "." + items[j];
      return find(prefix);
    }
  }
  return nullptr;
}

namespace {

// The check of CheckAttributes over the names at 0 .. count-1 and a test of
// whether a name is among them.
template <class NameAt, class Has>
std::unique_ptr<TRC> CheckNames(int count, const NameAt& nameAt, const Has& has, const TOMDef* def) {
  // The order of the tests fixes which code is reported: a missing definition first, then a name
  // not allowed, and missing required names last.
  if (!def) return std::make_unique<TRC>(RC_NO_DEFINITION, "*FATAL*");
  for (int i = 0; i < count; ++i) {
    const std::string_view name = nameAt(i);
    if (!def->AllowsAttribute(name))
      return std::make_unique<TRC>(RC_INVALID_ATTRIBUTE,
                                   Format("Invalid Attribute \"%s\" detected.", std::string(name)));
  }
  const TOMDefTraits& traits = def->Traits();
  if (traits.ReqAttrs.empty()) return nullptr;
  // The groups are alternatives, so the first complete one passes the check. Empty names, as from
  // a doubled comma, require nothing.
  for (const std::vector<std::string>& group : traits.RequiredGroups) {
    bool all = true;
    for (const std::string& name : group)
      if (!name.empty() && !has(name)) {
        all = false;
        break;
      }
    if (all) return nullptr;
  }
  return std::make_unique<TRC>(
      RC_MISSING_ATTRIBUTES,
      Format("Not all the required Attribute(s) found. Required attr(s): \"%s\"", traits.ReqAttrs));
}

}  // namespace

std::unique_ptr<TRC> TObjectModel::CheckAttributes(const TProperty* property, const TOMDef* def) {
  const TOMAttrList& attributes = property->Attributes();
  return CheckNames(
      attributes.Count(), [&](int i) -> std::string_view { return attributes.GetItem(i)->GetName(); },
      [&](const std::string& name) { return attributes.Find(name) != nullptr; }, def);
}

std::unique_ptr<TRC> TObjectModel::CheckAttributeNames(const std::vector<std::string_view>& names, const TOMDef* def) {
  return CheckNames(
      static_cast<int>(names.size()), [&](int i) { return names[i]; },
      [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); }, def);
}

bool TOMDef::AllowsAttribute(std::string_view name) const {
  const TOMDefTraits& t = Traits();
  // A name with a comma may span entries; the others are whole entries or nothing.
  if (name.find(',') != std::string_view::npos) return InCommaList(name, t.Attrs);
  // std::less<> compares the view with the stored strings directly, without a temporary string.
  // Case matters here, unlike in GetAttribute.
  return std::binary_search(t.AllowedNames.begin(), t.AllowedNames.end(), name, std::less<>());
}

void TObjectModel::ApplyDefaultAttributes(TProperty* property, const TOMDef* def) {
  if (!property || !def) return;
  if (!LoadingBaseDefinitions()) {
    // Every page element and property comes this way: the allowed ones are worked out once per definition.
    for (const int i : def->DefaultAttributes()) {
      const std::string& name = def->GetAttributeName(i);
      // A value the property already has wins over the default.
      if (property->Attributes().Find(name)) continue;
      NodePtr<TAttribute> attribute = MakeNode<TAttribute>();
      attribute->SetName(name);
      attribute->SetValue(def->GetAttributeValue(i));
      property->Attributes().Add(attribute);
    }
    return;
  }
  const std::string allowed = def->GetAttribute("attrs");
  if (allowed.empty()) return;
  for (int i = 0; i < def->GetAttributeCount(); ++i) {
    const std::string& name = def->GetAttributeName(i);
    // While the base definitions are built, "caption" skips both tests: it is added even when
    // "attrs" does not list it or the property already has one. An empty "attrs" has returned
    // before this, so then not even the caption is added.
    if (!(LoadingBaseDefinitions() && name == "caption")) {
      if (!InCommaList(name, allowed)) continue;
      if (property->Attributes().Find(name)) continue;
    }
    NodePtr<TAttribute> attribute = MakeNode<TAttribute>();
    attribute->SetName(name);
    attribute->SetValue(def->GetAttributeValue(i));
    property->Attributes().Add(attribute);
  }
}

// ---------------------------------------------------------------------------
// TOMLoader

void TOMLoader::Load(TObjectModel& model, std::string_view text, std::unique_ptr<TOMDef>& root) {
  root = std::make_unique<TOMDef>(nullptr, "om");
  // The open elements, innermost last, with the root at the bottom. The document element pushes
  // nothing, so its children land directly under "om", and its own end takes the root off; hence
  // the test for an empty stack in the end handler.
  std::vector<TOMDef*> stack{root.get()};
  TQXAXParser parser;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes& attributes, bool&, std::string&, std::string&) {
    const std::string path = parser.GetState().Path;
    if (path.size() == name.size() + 1 && path[0] == '.' && path.compare(1, name.size(), name) == 0)
      return;  // the document element
    TOMDef* def = stack.back()->AddChild(std::string(name));
    stack.push_back(def);
    for (int i = 0; i < attributes.Count(); ++i) def->AddAttribute(attributes.GetName(i), attributes.GetValue(i));
    // ".XML-ELEMENT.page.rect" is registered as ".page.rect".
    const size_t dot = path.find('.', 1);
    // Siblings of the same name share one path: all of them stay in the tree, but the model finds
    // the first.
    model.AddDefinition(dot == std::string::npos ? std::string() : path.substr(dot), def);
  };
  parser.OnEndElement = [&](std::string_view, bool) {
    if (!stack.empty()) stack.pop_back();
  };
  // The raised error leaves Load through ParseText. The nodes made so far stay in root, so the
  // model's pointers to them remain valid.
  parser.OnError = [&](const ESAXError& e) {
    MessageBeep();
    RaiseOMErrorFmt<EOMInternalError>("*FATAL ERROR WHEN PARSING \"OM-XML\". Line: %d Reason: %s",
                                      parser.GetState().Line, e.Message());
  };
  parser.ParseText(std::string(text), "OM-XML");
}

// ---------------------------------------------------------------------------
// The global models

namespace {

struct DefinitionState {
  std::unique_ptr<TObjectModel> models[kDefinitionDocumentCount];
  std::unique_ptr<TOMDef> roots[kDefinitionDocumentCount];
  // Trees of earlier loads: nodes may still point into them.
  std::vector<std::unique_ptr<TOMDef>> retired;
  // The text each model was last loaded from in full.
  std::string loadedFrom[kDefinitionDocumentCount];
  bool loadingBase = false;
  TBaseDefinitionSources sources;

  ~DefinitionState() {
    for (int i = 0; i < kDefinitionDocumentCount; ++i) {
      try {
        // The model goes before its tree because it holds plain pointers into it.
        models[i].reset();
        roots[i].reset();
      } catch (...) {
        std::fputs("definitions: failure while freeing a definition model\n", stderr);
      }
    }
  }
};

DefinitionState& defs() {
  static DefinitionState d;
  return d;
}

}  // namespace

const char* DefinitionDocumentName(TDefinitionDocument doc) {
  // Indexed by the enum's value, so the order must follow TDefinitionDocument.
  static const char* const names[kDefinitionDocumentCount] = {"XML-ELEMENT", "XML-PROJECT", "XML-SITE", "XML-QXCOMP",
                                                              "XML-DATASRC"};
  return names[static_cast<int>(doc)];
}

// The model is replaced when its document is loaded from a changed text, and the old one is freed.
// Ask again after a load instead of keeping the pointer.
TObjectModel* Definitions(TDefinitionDocument doc) {
  return defs().models[static_cast<int>(doc)].get();
}
TOMDef* DefinitionsRoot(TDefinitionDocument doc) {
  return defs().roots[static_cast<int>(doc)].get();
}

bool LoadingBaseDefinitions() {
  return defs().loadingBase;
}
void SetLoadingBaseDefinitions(bool loading) {
  defs().loadingBase = loading;
}

void SetBaseDefinitionSources(TBaseDefinitionSources sources) {
  defs().sources = std::move(sources);
}

void LoadBaseDefinitions() {
  DefinitionState& d = defs();
  try {
    if (d.sources.BeforeLoad) d.sources.BeforeLoad();
    TOMLoader loader;
    for (int i = 0; i < kDefinitionDocumentCount; ++i) {
      const auto doc = static_cast<TDefinitionDocument>(i);
      std::string text = d.sources.Text ? d.sources.Text(doc) : std::string();
      // The pointer tests force the first load: loadedFrom starts out empty and would otherwise
      // equal an empty text.
      if (d.models[i] && d.roots[i] && text == d.loadedFrom[i]) continue;
      // Forgotten before the rebuild and set again only after Load returns, so a text that failed
      // halfway is never recorded as loaded.
      d.loadedFrom[i].clear();
      d.models[i] = std::make_unique<TObjectModel>();
      // Load assigns a new tree to this slot, which would destroy the old one; moving it to
      // retired first keeps pointers held by nodes valid.
      if (d.roots[i]) d.retired.push_back(std::move(d.roots[i]));
      loader.Load(*d.models[i], text, d.roots[i]);
      d.loadedFrom[i] = std::move(text);
    }
  } catch (const std::exception& e) {
    HaltWithMessage(e.what());
  }
}

}  // namespace qx
