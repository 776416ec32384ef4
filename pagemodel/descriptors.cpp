#include "pagemodel/descriptors.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeinfo>

#include "foundation/buildstate.h"
#include "foundation/exceptions.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/designernode.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/vproperty.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

namespace {

TElmNode* g_currentElementNode = nullptr;

// Property rule bits of the descriptors (the vocabulary's property flag words).
constexpr std::uint16_t kHidden = 0x02;
constexpr std::uint16_t kReadOnly = 0x20;

bool IsTrueText(const std::string& text) {
  return SameText(Trim(text), "true");
}

// The value of an attribute in the node's own list; Found tells whether it is there.
std::string InstanceAttr(const TProperty* prop, const char* name, bool* found = nullptr) {
  const TAttribute* a = prop ? prop->Attributes().Find(name) : nullptr;
  if (found) *found = a != nullptr;
  return a ? a->GetValue() : std::string();
}

std::string DefAttr(const TOMDef* def, const char* name) {
  return def ? def->GetAttribute(name) : std::string();
}

std::vector<std::string> SplitOptions(const std::string& text) {
  std::vector<std::string> items;
  TItemParserEx parser(text, ',', false);
  while (!parser.Eof()) items.push_back(parser.Next());
  return items;
}

char FirstChar(const std::string& text) {
  const std::string t = Trim(text);
  return t.empty() ? '\0' : t[0];
}

TBaseElement* OwnerElement(TBaseElement* element) {
  return element ? AsElement(element->GetOwner()) : nullptr;
}

TOMDef* FindAndStoreDefinition(TProperty* prop, TBaseElement* element) {
  if (!element) return nullptr;
  std::string subPath;
  for (const std::string& name : PageUtils().GetPropertyPath(prop)) subPath += "." + name;
  TOMDef* def = subPath.empty() ? GetKindDefinition(element->GetElementType())
                                : GetSubDefinition(element->GetElementType(), subPath);
  if (def) prop->SetDefinition(def);
  return def;
}

// The definition the model node holds, else the one of the element kind and
// the property path, stored on the node so that the lookup happens once.
inline TOMDef* LookUpDefinition(TProperty* prop, TBaseElement* element) {
  if (!prop) return nullptr;
  if (TOMDef* def = prop->GetDefinition()) return def;
  return FindAndStoreDefinition(prop, element);
}

// "e" and "w" may stand in the list too; they mean nothing to this program.
bool HinHoldsA(const TOMDef* def) {
  for (const std::string& item : SplitAndTrim(def->GetAttribute("hin"), ','))
    if (SameText(item, "a")) return true;
  return false;
}

bool DefinitionHides(const TOMDef* def) {
  if (!def) return false;
  if (ParsePropertyFlags(Trim(def->GetAttribute("rules"))) & kHidden) return true;
  return HinHoldsA(def);
}

bool IsEditableText(const std::string& text) {
  const std::string v = Trim(text);
  return !SameText(v, "false") && !SameText(v, "ineditor");
}

// The item after Index others: the list's cursor is rewound and stepped, so
// that iterations of different descriptor nodes never disturb each other.
TOMNode* ItemAfterSkipping(TOMNodeList& list, int index) {
  list.ResetIterator();
  for (int i = 0; i < index && !list.IteratorDone(); ++i) list.Next();
  return list.IteratorDone() ? nullptr : list.Next();
}

// A page or site template file, whose values refer from its own folder.
bool IsPageFileName(const std::string& file) {
  const std::string ext = LowerCase(ExtractFileExt(file));
  return ext == ".qxpa" || ext == ".qxst";
}

std::string PageFileOf(TBaseElement* element) {
  TBaseElement* page = element ? element->GetPage() : nullptr;
  return page ? page->GetFileName() : std::string();
}

// Notation paths count as inside; absolute ones must begin with the project or the library folder.
bool IsInsideProjectOrLibrary(const std::string& path) {
  if (!path.empty() && (path[0] == ':' || (path[0] == '\\' && path.rfind("\\\\", 0) != 0))) return true;
  if (!PathOrganizerExists()) return false;
  const TPathOrganizer& po = PathOrganizer();
  for (const std::string& folder : {po.ProjectDir(), po.GetLibraryDir()}) {
    const std::string f = PathAppendBackslash(folder);
    if (!Trim(folder).empty() && path.size() >= f.size() && SameText(path.substr(0, f.size()), f)) return true;
  }
  return false;
}

// Whether the property rule flags of the element's own nodes count: an
// instance of a component or an inherited child, or a page with a base of its own.
bool ElementInstanceRules(TBaseElement* e) {
  if (!e) return false;
  TDesignerNode* designer = AsDesignerNode(e);
  if (designer && designer->IsDesignerPage()) {
    auto* model = dynamic_cast<TBaseElement*>(designer->ModelCounterpart());
    TBaseElement* base = model ? model->GetBase() : nullptr;
    return model && !model->IsStandardDefinition() && base && !base->IsStandardDefinition();
  }
  return !Trim(e->GetAttr("qxcinst")).empty() || e->IsInheritedChild();
}

// The instance attributes a descriptor reads, found in one pass over the
// property's attribute list instead of one search per name. Each slot holds
// what the list's Find answers for that name.
class TInstanceAttrs {
public:
  enum TSlot { Caption, Range, Restr, Element, Export, Theme, Options, Cat, Type, Default, Editable, SlotCount };

  explicit TInstanceAttrs(const TProperty* prop) {
    static const std::string kNames[SlotCount] = {"caption", "range", "restr", "element", "export",  "theme",
                                                  "options", "cat",   "type",  "default", "editable"};
    const TOMAttrList& list = prop->Attributes();
    if (list.Count() == 0 || list.IsClearing() || list.IsDestroying()) return;
    unsigned found = 0;
    // Last match first, as Find does.
    for (int i = list.Count() - 1; i >= 0 && found != (1u << SlotCount) - 1; --i) {
      TOMNode* item = list.GetItem(i);
      const std::string& name = item->GetName();
      for (int k = 0; k < SlotCount; ++k) {
        if ((found & (1u << k)) || !list.SameName(name, kNames[k])) continue;
        found |= 1u << k;
        items_[k] = NodeCast<TAttribute>(item);
        break;
      }
    }
  }

  bool Has(TSlot slot) const { return items_[slot] != nullptr; }
  std::string Value(TSlot slot) const { return items_[slot] ? items_[slot]->GetValue() : std::string(); }

private:
  const TAttribute* items_[SlotCount] = {};
};

// The own properties of an element by name, filled by one pass over its list
// from the end, as far as the reads have needed; it answers what the list's
// Find answers while the list keeps its items and their names (the last item
// of a name first, names compared as the list compares them).
class TReadTable {
public:
  void Open(TProperty* element) {
    element_ = element;
    Forget();
  }
  TProperty* Element() const { return element_; }
  void Forget() { next_ = kUnread; }

  TProperty* Find(const std::string& name) {
    if (next_ == kUnread) Start();
    if (next_ == kUnusable) return element_->SubProperties().Find(name);
    if (name.empty()) return nullptr;
    const std::size_t slot = Slot(name);
    for (std::size_t at = slot;; at = (at + 1) & mask_) {
      const TEntry& entry = slots_[at];
      if (entry.Stamp != stamp_) break;
      if (entry.Size == name.size() && Same(*entry.Name, name)) return NodeCast<TProperty>(entry.Node);
    }
    // Not among the names read so far: read on until it comes.
    const TOMPropList& list = element_->SubProperties();
    while (next_ >= 0) {
      TOMNode* node = list.TOMNodeList::GetItem(next_--);
      const std::string& itemName = node->GetName();
      if (Insert(itemName, node) && itemName.size() == name.size() && Same(itemName, name))
        return NodeCast<TProperty>(node);
    }
    return nullptr;
  }

private:
  // A slot is taken only when it carries the stamp of the present fill, so
  // that a new fill starts without clearing every slot of the last one.
  struct TEntry {
    const std::string* Name = nullptr;
    TOMNode* Node = nullptr;
    std::uint32_t Size = 0;
    std::uint32_t Stamp = 0;
  };
  static constexpr int kUnread = -2, kUnusable = -3;

  bool Same(std::string_view a, std::string_view b) const { return ignoreCase_ ? SameText(a, b) : a == b; }

  std::size_t Slot(std::string_view name) const {
    std::size_t first = static_cast<unsigned char>(name.front()), last = static_cast<unsigned char>(name.back());
    if (ignoreCase_) {
      if (first >= 'A' && first <= 'Z') first += 'a' - 'A';
      if (last >= 'A' && last <= 'Z') last += 'a' - 'A';
    }
    return (name.size() * 131 + first * 31 + last) & mask_;
  }

  void Start() {
    const TOMPropList& list = element_->SubProperties();
    // A list being cleared or freed finds nothing; its own search says so.
    if (list.IsClearing() || list.IsDestroying()) {
      next_ = kUnusable;
      return;
    }
    ignoreCase_ = list.IgnoreCase();
    // At most half the slots taken, so that a search ends soon at an empty one.
    std::size_t slots = 16;
    while (slots < 2 * static_cast<std::size_t>(list.Count())) slots *= 2;
    mask_ = slots - 1;
    if (++stamp_ == 0) {
      // After a wrap an old slot could carry the new stamp.
      slots_.assign(slots_.size(), TEntry());
      stamp_ = 1;
    }
    if (slots_.size() < slots) slots_.resize(slots);
    next_ = list.Count() - 1;
  }

  // False when the name is empty or a later item holds it already.
  bool Insert(const std::string& name, TOMNode* node) {
    if (name.empty()) return false;
    for (std::size_t at = Slot(name);; at = (at + 1) & mask_) {
      TEntry& entry = slots_[at];
      if (entry.Stamp != stamp_) {
        entry = {&name, node, static_cast<std::uint32_t>(name.size()), stamp_};
        return true;
      }
      if (entry.Size == name.size() && Same(*entry.Name, name)) return false;
    }
  }

  TProperty* element_ = nullptr;
  // The next item to read, counting down; -1 when all are read.
  int next_ = kUnread;
  bool ignoreCase_ = false;
  std::size_t mask_ = 0;
  // The stamp of the present fill; slots past mask_ are left from larger lists.
  std::uint32_t stamp_ = 0;
  std::vector<TEntry> slots_;
};

// The open read scopes, innermost last; tables stay made for the next scopes.
struct TReadScopes {
  std::vector<TReadTable> Tables;
  std::size_t Open = 0;
};

TReadScopes& ReadScopes() {
  static TReadScopes scopes;
  return scopes;
}

TProperty* FindOwnProperty(TProperty* node, const std::string& name) {
  TReadScopes& scopes = ReadScopes();
  for (std::size_t i = scopes.Open; i > 0; --i)
    if (scopes.Tables[i - 1].Element() == node) return scopes.Tables[i - 1].Find(name);
  return node->SubProperties().Find(name);
}

// The property at a dotted path below Node, found name by name as the page
// utilities split and follow the path ("a..b" is "a.b"; an empty last name
// finds nothing), without making a list of the names.
TProperty* FindAtDottedPath(TProperty* node, const std::string& path) {
  if (!node || path.empty()) return nullptr;
  if (path.find('.') == std::string::npos) return FindOwnProperty(node, path);
  std::string name;
  TProperty* p = node;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    if (dot == std::string::npos) {
      name.assign(path, start);
      return FindOwnProperty(p, name);
    }
    if (dot > start) {
      name.assign(path, start, dot - start);
      p = FindOwnProperty(p, name);
      if (!p) return nullptr;
    }
    start = dot + 1;
  }
}
}  // namespace

TElementReadScope::TElementReadScope(TBaseElement* element) : open_(element != nullptr) {
  if (!open_) return;
  TReadScopes& scopes = ReadScopes();
  if (scopes.Open == scopes.Tables.size()) scopes.Tables.emplace_back();
  scopes.Tables[scopes.Open++].Open(element);
}

TElementReadScope::~TElementReadScope() {
  if (open_) --ReadScopes().Open;
}

void ForgetElementReadTables() {
  TReadScopes& scopes = ReadScopes();
  for (std::size_t i = 0; i < scopes.Open; ++i) scopes.Tables[i].Forget();
}

// --- rules -------------------------------------------------------------------------------

std::uint32_t ParseElementRules(std::string_view text) {
  struct Word {
    const char* shortForm;
    const char* longForm;
    std::uint32_t bit;
  };
  static constexpr Word kWords[] = {
      {"nd", "nodelete", erNoDelete},     {"nl", "noselect", erNoSelect},
      {"nm", "nomove", erNoMove},         {"ns", "nosize", erNoSize},
      {"ll", "lockleft", erLockLeft},     {"lt", "locktop", erLockTop},
      {"lh", "lockheight", erLockHeight}, {"lw", "lockwidth", erLockWidth},
      {"ro", "readonly", erReadOnly},     {"all", "all", erAll},
  };
  std::uint32_t rules = 0;
  for (const std::string& raw : SplitAndTrim(Trim(text), ',')) {
    const std::string word = LowerCase(raw);
    if (word.empty()) continue;
    if (word == "-ro" || word == "-readonly") {
      rules &= ~erReadOnly;
      continue;
    }
    for (const Word& w : kWords)
      if (word == w.shortForm || word == w.longForm) rules |= w.bit;
  }
  return rules;
}

bool ElementWaivesRules(TBaseElement* element) {
  return element && (!element->UsesOwnRules() || element->RulesOverridden());
}

std::uint32_t GetElementRules(TBaseElement* element) {
  if (!element || ElementWaivesRules(element)) return 0;
  std::string text;
  if (const TAttribute* own = element->Attributes().Find("rules"))
    text = own->GetValue();
  else
    text = DefAttr(LookUpDefinition(element, element), "rules");
  std::uint32_t rules = ParseElementRules(text);
  if (rules & erReadOnly) rules = (rules & ~erReadOnly) | erNoMove | erNoSize;
  if (rules & erAll) rules = (rules & ~erAll) | erNoDelete | erNoSelect | erNoMove | erNoSize;

  rules &= ~(erNoSelect | erNoDelete);
  if (!element->AllowsSelect()) rules |= erNoSelect;
  if (!element->AllowsDelete()) rules |= erNoDelete;

  TProperty* rect = element->SubProperties().Find("rect");
  if (!rect) return rules;
  // Order matters: a free left under "nm" moves the lock to the top, which a free top then clears.
  struct Coordinate {
    const char* name;
    std::uint32_t lock;
    std::uint32_t whole;
    std::uint32_t otherLock;
  };
  static constexpr Coordinate kCoordinates[] = {
      {"left", erLockLeft, erNoMove, erLockTop},
      {"width", erLockWidth, erNoSize, erLockHeight},
      {"top", erLockTop, erNoMove, erLockLeft},
      {"height", erLockHeight, erNoSize, erLockWidth},
  };
  for (const Coordinate& c : kCoordinates) {
    TProperty* p = rect->SubProperties().Find(c.name);
    if (!p) continue;
    if (p->IsReadOnly()) {
      rules |= c.lock;
      continue;
    }
    rules &= ~c.lock;
    if (rules & c.whole) rules = (rules & ~c.whole) | c.otherLock;
  }
  return rules;
}

bool IsLeftLocked(std::uint32_t rules) {
  return rules & (erReadOnly | erNoMove | erLockLeft);
}
bool IsTopLocked(std::uint32_t rules) {
  return rules & (erReadOnly | erNoMove | erLockTop);
}
bool IsWidthLocked(std::uint32_t rules) {
  return rules & (erReadOnly | erNoSize | erLockWidth);
}
bool IsHeightLocked(std::uint32_t rules) {
  return rules & (erReadOnly | erNoSize | erLockHeight);
}

bool IsNodeFlagReadOnly(TProperty* property) {
  if (!property) return false;
  const std::uint16_t w = property->GetRules();
  return (w & prReadOnly) || ((w & prEffReadOnly) && !(w & prNotReadOnly));
}

bool IsNodeFlagHidden(TProperty* property) {
  if (!property) return false;
  const std::uint16_t w = property->GetRules();
  return (w & prHidden) || ((w & prEffHidden) && !(w & prNotHidden));
}

bool IsPropertyHidden(TProperty* property) {
  if (!property) return true;
  if (const TAttribute* rules = property->Attributes().Find("rules"))
    if (ParsePropertyFlags(rules->GetValue()) & (kHidden | kReadOnly)) return true;
  const TOMDef* def = LookUpDefinition(property, NearestElement(property->GetOwner()));
  return def && HinHoldsA(def);
}

bool IsSupportedProperty(TProperty* property) {
  return property != nullptr;
}

// --- nodes -----------------------------------------------------------------------------

TEPropRoot::TEPropRoot(TEPropRoot* parent, int mode) : mode_(static_cast<std::uint8_t>(mode)) {
  SetParent(parent);
  if (mode != dmUnrestricted && parent) mode_ = parent->mode_;
}

TEPropRoot::~TEPropRoot() {
  destroying_ = true;
  while (!children_.empty()) {
    TEPropRoot* child = children_.back();
    children_.pop_back();
    if (!child->destroying_) delete child;
  }
  TEPropRoot* parent = parent_;
  parent_ = nullptr;
  if (parent && !parent->destroying_) {
    parent->Detach(this);
    // A parent made for this node above it goes with it.
    if (ownsParent_) delete parent;
  }
}

void TEPropRoot::Attach(TEPropRoot* child) {
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void TEPropRoot::Detach(TEPropRoot* child) {
  std::erase(children_, child);
}

void TEPropRoot::SetParent(TEPropRoot* newParent) {
  if (destroying_ || newParent == parent_) return;
  if (parent_ && !parent_->destroying_) parent_->Detach(this);
  parent_ = nullptr;
  ownsParent_ = false;
  if (newParent && !newParent->destroying_) {
    newParent->Attach(this);
    parent_ = newParent;
  }
}

void TEPropRoot::AdoptParent(TEPropRoot* made) {
  SetParent(made);
  ownsParent_ = parent_ == made;
}

bool TEPropRoot::IsUnrestricted() {
  if (mode_ == dmUnrestricted) return true;
  if (mode_ == dmRestricted) return false;
  for (TEPropRoot* n = this; n; n = n->parent_) {
    auto* e = dynamic_cast<TElmNode*>(n);
    if (e && e->element_) {
      if (e->mode_ == dmUndecided) e->mode_ = ElementWaivesRules(e->element_) ? dmUnrestricted : dmRestricted;
      return e->mode_ == dmUnrestricted;
    }
    if (n->mode_ == dmUnrestricted) return true;
  }
  return false;
}

TElmNode* TEPropRoot::GetOwnerElmNode() {
  if (auto* e = dynamic_cast<TElmNode*>(parent_)) return e;
  TBaseElement* owner = OwnerElement(element_);
  if (!owner) return nullptr;
  auto* made = new TElmNode(nullptr, dmUndecided, owner);
  AdoptParent(made);
  return made;
}

TPropNode* TEPropRoot::FindPropNode(const std::string& path) {
  TProperty* prop = FindAtDottedPath(element_, path);
  return prop ? new TPropNode(this, mode_, prop, element_) : nullptr;
}

// --- TPropNode ---------------------------------------------------------------------------

TPropNode::TPropNode(TEPropRoot* parent, int mode, TProperty* prop, TBaseElement* element)
    : TEPropRoot(parent, mode), prop_(prop) {
  element_ = element ? element : (prop ? NearestElement(prop->GetOwner()) : nullptr);
  instanceRules_ = ElementInstanceRules(element_);
  if (prop_) def_ = LookUpDefinition(prop_, element_);
}

TPropNode::TPropNode(TEPropRoot* parent, int mode, TProperty* prop, TBaseElement* element, bool instanceRules)
    : TEPropRoot(parent, mode), prop_(prop), instanceRules_(instanceRules) {
  element_ = element;
  if (!element_ && prop_) {
    element_ = NearestElement(prop_->GetOwner());
    instanceRules_ = ElementInstanceRules(element_);
  }
  if (prop_) def_ = LookUpDefinition(prop_, element_);
}

namespace {

const TPropDefPart& MakePropDefPart(const TOMDef* def) {
  auto part = std::make_shared<TPropDefPart>();
  part->IsTemplate = IsTrueText(def->GetAttribute("istemplate"));
  part->UsrDefProps = part->IsTemplate || IsTrueText(def->GetAttribute("usrdefprops"));
  part->PropType = static_cast<std::uint8_t>(PropertyTypeFromName(Trim(def->GetAttribute("type"))));
  part->Caption = def->GetAttribute("caption");
  part->Rules = ParsePropertyFlags(def->GetAttribute("rules"));
  part->Restr = def->GetAttribute("restr");
  part->Options = SplitOptions(def->GetAttribute("options"));
  part->Range = def->GetAttribute("range");
  part->Cat = FirstChar(def->GetAttribute("cat"));
  part->Hides = DefinitionHides(def);
  part->Editable = IsEditableText(def->GetAttribute("editable"));
  def->SetPropDefPart(part);
  return *def->PropDefPart();
}

inline const TPropDefPart& PropDefPartOf(const TOMDef* def) {
  if (const auto& part = def->PropDefPart()) return *part;
  return MakePropDefPart(def);
}

// Value and PropType as the descriptor answers them. Attr reads an instance
// attribute; it is asked only where the definition leaves the answer open.
// The code of a type name as PropertyTypeFromName answers it; properties
// that take their type from the instance ask for it every time they are read.
std::uint8_t TypeCodeOfName(std::string_view name) {
  static const std::map<std::string, std::uint8_t, std::less<>> codes = [] {
    std::map<std::string, std::uint8_t, std::less<>> map;
    for (int code = 0; code < 256; ++code)
      if (const std::string typeName = PropertyTypeName(code); !typeName.empty())
        map.emplace(typeName, static_cast<std::uint8_t>(PropertyTypeFromName(typeName)));
    return map;
  }();
  // Every name of the vocabulary is some code's name; any other (an empty one mostly) is no type.
  const auto at = codes.find(name);
  return at == codes.end() ? 0 : at->second;
}

template <class TAttr>
std::uint8_t DescriptorType(TProperty* prop, const TOMDef* def, const TPropDefPart* part, TAttr attr) {
  auto type = static_cast<std::uint8_t>(prop->GetValueType());
  const auto typeAttr = [&] { return TypeCodeOfName(Trim(attr(TInstanceAttrs::Type))); };
  if (def && part) {
    if (!part->IsTemplate)
      type = part->PropType;
    else if (type == 0)
      type = typeAttr();
    return type;
  }
  if (type == 0) {
    type = typeAttr();
    prop->SetValueType(type);
  }
  return type;
}

// The value does not depend on the type, nor the type on the value.
template <class TAttr>
std::uint8_t DescriptorValueAndType(TProperty* prop, const TOMDef* def, const TPropDefPart* part, TAttr attr,
                                    std::string& value) {
  if (const std::string* text = PropertyValueText(prop))
    value.assign(*text);
  else
    value = prop->GetValue();
  if (!(def && part) && value.empty()) value = attr(TInstanceAttrs::Default);
  return DescriptorType(prop, def, part, attr);
}

const std::vector<std::string>& BooleanOptions() {
  static const std::vector<std::string> options = SplitOptions("True,False");
  return options;
}

}  // namespace

void TPropNode::GetDescriptor(TPropDesc& desc) {
  desc = TPropDesc();
  if (!prop_) return;
  const TInstanceAttrs attrs(prop_);
  desc.Name = prop_->GetName();
  const TPropDefPart* part = def_ ? &PropDefPartOf(def_) : nullptr;
  desc.PropType = DescriptorValueAndType(
      prop_, def_, part, [&attrs](TInstanceAttrs::TSlot slot) { return attrs.Value(slot); }, desc.Value);
  std::uint16_t defRules = 0;
  if (part) {
    desc.IsTemplate = part->IsTemplate && SameText(desc.Name, def_->GetName());
    desc.UsrDefProps = part->UsrDefProps;
    desc.Caption = part->Caption;
    defRules = part->Rules;
    desc.Flags = defRules;
    desc.Restr = part->Restr;
    desc.Range = part->Range;
    desc.Cat = part->Cat;
  } else {
    desc.UsrDefProps = true;
  }
  if (std::string caption = attrs.Value(TInstanceAttrs::Caption); !caption.empty()) desc.Caption = std::move(caption);
  if (attrs.Has(TInstanceAttrs::Range)) desc.Range = attrs.Value(TInstanceAttrs::Range);
  if (instanceRules_) desc.Flags = prop_->GetRules();
  desc.Flags |= defRules;
  const bool definitionHides = part && part->Hides;
  if (definitionHides) desc.Flags |= kHidden;
  if (std::string restr = attrs.Value(TInstanceAttrs::Restr); !restr.empty()) desc.Restr = std::move(restr);
  desc.Element = attrs.Value(TInstanceAttrs::Element);
  desc.Export = TextToBool(attrs.Value(TInstanceAttrs::Export)) != 0;
  desc.Theme = TextToBool(attrs.Value(TInstanceAttrs::Theme)) != 0;
  if (std::string options = attrs.Value(TInstanceAttrs::Options); !options.empty())
    desc.Options = SplitOptions(options);
  else if (desc.PropType == 3)
    desc.Options = BooleanOptions();
  else if (part)
    desc.Options = part->Options;
  if (attrs.Has(TInstanceAttrs::Cat)) desc.Cat = FirstChar(attrs.Value(TInstanceAttrs::Cat));
  const bool editable = part ? part->Editable : IsEditableText(attrs.Value(TInstanceAttrs::Editable));
  if (!editable) {
    desc.Flags |= kHidden | kReadOnly;
  } else if (!definitionHides && (desc.Flags & (kHidden | kReadOnly)) && IsUnrestricted()) {
    desc.Flags &= ~(kHidden | kReadOnly);
  }
}

bool TPropNode::GetNextSubNode(TPropNode*& node, bool freePrevious) {
  if (freePrevious && subIndex_ > 0 && node) delete node;
  node = nullptr;
  if (!prop_) return false;
  TOMPropList& list = prop_->SubProperties();
  while (auto* next = NodeCast<TProperty>(ItemAfterSkipping(list, subIndex_))) {
    ++subIndex_;
    if (SameText(next->GetName(), "x-x")) continue;
    node = new TPropNode(this, mode_, next, element_, instanceRules_);
    return true;
  }
  subIndex_ = 0;
  list.ResetIterator();
  return false;
}

TPropNode* TPropNode::FindSubNode(const std::string& path) {
  TProperty* prop = FindAtDottedPath(prop_, path);
  return prop ? new TPropNode(this, mode_, prop, element_, instanceRules_) : nullptr;
}

TElmNode* TPropNode::GetElmNode() {
  TEPropRoot* top = this;
  for (TEPropRoot* n = this; n; n = n->Parent()) {
    if (auto* e = dynamic_cast<TElmNode*>(n)) return e;
    top = n;
  }
  if (!element_) return nullptr;
  auto* made = new TElmNode(nullptr, dmUndecided, element_);
  top->AdoptParent(made);
  return made;
}

bool TPropNode::HasSubProperties() const {
  return prop_ && prop_->HasSubProperties();
}

std::vector<std::string> TPropNode::GetPropertyPath() const {
  return prop_ ? PageUtils().GetPropertyPath(prop_) : std::vector<std::string>();
}

void TPropNode::SetValueText(const std::string& text) {
  if (!prop_) return;
  bool hasSample = false;
  std::string sample = InstanceAttr(prop_, "sample", &hasSample);
  if (hasSample) {
    for (std::size_t at = sample.find("\\n"); at != std::string::npos; at = sample.find("\\n", at + 2))
      sample.replace(at, 2, "\r\n");
    if (sample == text) {
      prop_->SetValue("");
      return;
    }
  }
  const int type = prop_->GetValueType();
  if (text.empty() || !IsRelativeFileValue(text) || !IsFileValueType(type)) {
    prop_->SetValue(text);
    return;
  }
  const std::string pageFile = PageFileOf(element_);
  std::string resolved;
  if (StartsWithText(LowerCase(text), "\\cpn") || StartsWithText(text, ":\\"))
    resolved = ResolveNotationPath(text, true);
  else
    resolved = ResolveNotationPathFrom(pageFile, text, true);
  if (!resolved.empty() && resolved[0] == '?') {
    std::string typed = text;
    if (StartsWithText(typed, "\\") && !StartsWithText(typed, "\\\\")) typed.erase(0, 1);
    resolved = PathAppendBackslash(ExtractFilePath(pageFile)) + typed;
  }
  const bool hasDrive = PathHasDrive(resolved);
  if ((!hasDrive || !(type == 8 || type == 50)) && !IsInsideProjectOrLibrary(resolved))
    throw EOMErrorMessage(Format("File name \"%s\" invalid. It is outside of the project or library paths", text));
  prop_->SetValue(hasDrive ? text : NormalizePath(text));
}

void TPropNode::GetFontDesc(TCSSFontRec& font) const {
  TProperty* prop = prop_;
  qx::GetFontDesc(
      [prop](std::string_view name, std::string& value) {
        TProperty* sub = prop ? prop->SubProperties().Find(std::string(name)) : nullptr;
        if (!sub) return false;
        value = sub->GetValue();
        return true;
      },
      font);
}

// --- TElmNode ----------------------------------------------------------------------------

TElmNode::TElmNode(TEPropRoot* parent, int mode, TBaseElement* element) : TEPropRoot(parent, mode) {
  element_ = element;
  if (!element) return;
  def_ = LookUpDefinition(element, element);
  element->Children().ResetIterator();
  TBaseElement* rectSource = element;
  if (element->GetElementType() == 8)
    if (TBaseElement* owner = OwnerElement(element)) rectSource = owner;
  rectSource->GetRect(rect_);
}

void TElmNode::GetDescriptor(TElmDesc& desc) {
  desc = TElmDesc();
  if (!element_) return;
  desc.Name = element_->GetName();
  desc.Kind = static_cast<std::uint8_t>(element_->GetElementType());
  desc.Caption = InstanceAttr(element_, "caption");
  bool ownRules = false;
  const std::string rules = InstanceAttr(element_, "rules", &ownRules);
  desc.Rules = ParseDesignFlags(ownRules ? rules : DefAttr(def_, "rules"));
  desc.Flags = element_->GetRules();
  if (desc.Rules & (1u << dfAll)) {
    desc.Flags |= kHidden | kReadOnly;
  } else if (desc.Rules & (1u << dfNotReadOnly)) {
    desc.Flags = static_cast<std::uint16_t>((desc.Flags & ~kReadOnly) | prNotReadOnly);
  } else if (desc.Rules & (1u << dfReadOnly)) {
    desc.Flags = static_cast<std::uint16_t>((desc.Flags & ~(kReadOnly | prNotReadOnly)) | kReadOnly);
  }
  desc.BasedOn = InstanceAttr(element_, "basedon");
  desc.OwnerQXC = InstanceAttr(element_, "ownerqxc");
  desc.QXCInst = InstanceAttr(element_, "qxcinst");
  desc.Lip = InstanceAttr(element_, "lip");
  desc.HtmlName = InstanceAttr(element_, "htmlname");
  if (auto* page = dynamic_cast<TEPage*>(element_->GetPage())) desc.Lang = page->GetLanguage();
}

bool TElmNode::GetNextChildElement(TElmNode*& node, bool freePrevious) {
  if (freePrevious && childIndex_ > 0 && node) delete node;
  node = nullptr;
  if (!element_) return false;
  TElementList& list = element_->Children();
  if (TBaseElement* child = AsElement(ItemAfterSkipping(list, childIndex_))) {
    ++childIndex_;
    node = new TElmNode(this, mode_, child);
    return true;
  }
  childIndex_ = 0;
  list.ResetIterator();
  return false;
}

bool TElmNode::GetNextProperty(TPropNode*& node, bool freePrevious) {
  if (freePrevious && propIndex_ > 0 && node) delete node;
  node = nullptr;
  if (!element_) return false;
  TOMPropList& list = element_->SubProperties();
  if (auto* prop = NodeCast<TProperty>(ItemAfterSkipping(list, propIndex_))) {
    ++propIndex_;
    node = new TPropNode(this, mode_, prop, element_, PropertyInstanceRules());
    return true;
  }
  propIndex_ = 0;
  list.ResetIterator();
  return false;
}

bool TElmNode::PropertyInstanceRules() {
  if (instanceRules_ < 0) instanceRules_ = ElementInstanceRules(element_) ? 1 : 0;
  return instanceRules_ == 1;
}

void TElmNode::ResetChildIteration() {
  childIndex_ = 0;
  propIndex_ = 0;
  if (element_) element_->Children().ResetIterator();
}

bool TElmNode::HasChildElements() const {
  return element_ && element_->Children().Count() > 0;
}

TElmNode* CurrentElementNode() {
  return g_currentElementNode;
}

void SetCurrentElementNode(TElmNode* node) {
  g_currentElementNode = node;
}

// --- the compiler's getter ------------------------------------------------------------------

std::uint8_t GetPropertyValueAndType(TProperty* prop, TBaseElement* element, std::string& value) {
  value.clear();
  if (!prop) return 0;
  if (!element) element = NearestElement(prop->GetOwner());
  TOMDef* def = LookUpDefinition(prop, element);
  const TPropDefPart* part = def ? &PropDefPartOf(def) : nullptr;
  return DescriptorValueAndType(
      prop, def, part,
      [prop](TInstanceAttrs::TSlot slot) {
        return InstanceAttr(prop, slot == TInstanceAttrs::Type ? "type" : "default");
      },
      value);
}

std::uint8_t GetPropertyType(TProperty* prop, TBaseElement* element) {
  if (!prop) return 0;
  if (!element) element = NearestElement(prop->GetOwner());
  TOMDef* def = LookUpDefinition(prop, element);
  const TPropDefPart* part = def ? &PropDefPartOf(def) : nullptr;
  return DescriptorType(prop, def, part, [prop](TInstanceAttrs::TSlot slot) {
    return InstanceAttr(prop, slot == TInstanceAttrs::Type ? "type" : "default");
  });
}

const std::string* PropertyValueText(const TProperty* prop) {
  // As TVProperty::GetValue: the applied theme's value, else the source's, else its own.
  while (prop && prop->HasClassTags(TVProperty::kClassTags)) {
    const auto* designer = static_cast<const TVProperty*>(prop);
    if (designer->IsThemeApplied())
      prop = designer->GetThemeSource();
    else if (designer->GetSource())
      prop = designer->GetSource();
    else
      return &designer->StoredValue();
  }
  // Only a plain model property is known to answer its stored value.
  return prop && typeid(*prop) == typeid(TProperty) ? &prop->StoredValue() : nullptr;
}

void PrefetchPropertyTargets(const TOMNode* node) noexcept {
  const TProperty* prop = NodeCast<TProperty>(node);
  if (!prop) return;
  __builtin_prefetch(&prop->Attributes());
  __builtin_prefetch(&prop->SubProperties());
  if (!prop->HasClassTags(TVProperty::kClassTags)) return;
  const auto* designer = static_cast<const TVProperty*>(prop);
  const TProperty* stored = designer->IsThemeApplied() ? designer->GetThemeSource() : designer->GetSource();
  if (!stored) return;
  PrefetchLinesForRead(stored, 256);
}

TOMPropList* descriptor_walk::ElementProperties(TBaseElement* element) {
  return element ? &element->SubProperties() : nullptr;
}

void GetElementPropValue(const std::string& path, bool expand, TEPropRoot* root, std::string& value) {
  value.clear();
  if (!root) root = CurrentElementNode();
  if (!root) return;
  // The property is read straight from the model: a descriptor node would
  // answer the same value and type, at the price of an allocation and the
  // element's rule checks for every property the compiler asks for.
  GetFoundPropValue(FindAtDottedPath(root->Element(), path), expand, root, value);
}

TProperty* FindPropertyAtPath(TProperty* node, const std::string& path) {
  return FindAtDottedPath(node, path);
}

void GetFoundPropValue(TProperty* prop, bool expand, TEPropRoot* root, std::string& value) {
  value.clear();
  if (!root) root = CurrentElementNode();
  if (!root || !prop) return;
  TBaseElement* element = root->Element() ? root->Element() : NearestElement(prop->GetOwner());
  const int type = GetPropertyValueAndType(prop, element, value);
  if (expand) {
    PageUtils().ClearGuard();
    value = VarPool().ExpandText(value, prop);
  }
  // An empty file value resolves to itself against any referrer.
  if (IsFileValueType(type) && !value.empty()) {
    const bool keepsAbsolute = (type == 8 || type == 50) && PathHasDrive(value);
    if (!keepsAbsolute && value.find('/') == std::string::npos && !ContainsMacroCall(value)) {
      // The page that holds the value refers: a template's or a base page's
      // property resolves from that page, not from the page that inherits it.
      // A value of a library element resolves from the page it is placed on,
      // and outside a page from the property's own file.
      std::string referrer = prop->GetFilePath();
      if (!IsPageFileName(referrer)) referrer = PageFileOf(element);
      if (referrer.empty()) referrer = prop->GetFilePath();
      if (!referrer.empty()) value = ResolveAgainstReferrer(referrer, value);
    }
  }
  if (type == 60) {
    if (StartsWithText(value, "\\"))
      value = SubAppFolderPrefix() + value;
    else if (StartsWithText(value, "/"))
      value = SubAppUrlPrefix() + value;
  }
  if (prop->GetValueType() == 3 && (SameText(value, "true") || SameText(value, "false"))) value = LowerCase(value);
}

// --- geometry ------------------------------------------------------------------------------

void GetElementRectFromNode(TEPropRoot* node, TElementRect& rect) {
  rect = kUnfilledRect;
  if (node && node->Element()) node->Element()->GetRect(rect);
}

void GetElementPos(TEPropRoot* node, int& top, int& left) {
  TElementRect rect;
  GetElementRectFromNode(node, rect);
  top = rect.Top;
  left = rect.Left;
}

int GetElementWidth(TEPropRoot* node) {
  TElementRect rect;
  GetElementRectFromNode(node, rect);
  return rect.Width;
}

int GetElementHeight(TEPropRoot* node) {
  TElementRect rect;
  GetElementRectFromNode(node, rect);
  return rect.Height;
}

void GetElementAbsolutePos(TEPropRoot* node, int& top, int& left) {
  GetElementPos(node, top, left);
  for (TEPropRoot* n = node; n;) {
    TElmNode* owner = n->GetOwnerElmNode();
    if (!owner) break;
    TElmDesc desc;
    owner->GetDescriptor(desc);
    if (desc.Kind == 2) break;
    int ownerTop = 0, ownerLeft = 0;
    GetElementPos(owner, ownerTop, ownerLeft);
    top += ownerTop;
    left += ownerLeft;
    n = owner;
  }
}

void GetElementAbsPosOf(TBaseElement* element, int& top, int& left) {
  TElmNode node(nullptr, dmUndecided, element);
  GetElementAbsolutePos(&node, top, left);
}

}  // namespace qx
