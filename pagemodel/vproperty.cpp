/*
 * Ties designer attributes and properties to the model nodes that supply their names, types and
 * values. LinkLists walks the two lists of a model property, finds or makes a designer node for an
 * item and gives it its source, and a new source links its own lists in turn, so one call fills a
 * whole subtree. A write runs the other way: SetValue asks MaterializeChild, which climbs the
 * owners until the page has its own model node, then relinks on the way down and keeps the former
 * source as the inherited node. Reset goes back to that inherited node and frees the own one once
 * both say the same. The links are raw pointers watched by notifiers, so a source has to be
 * observed while it is linked. A property without a source answers as read-only and hidden and
 * ignores value changes.
 */
#include "pagemodel/vproperty.h"

#include <atomic>
#include <typeinfo>

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Names the one entry a designer list is adding without a search for its name
// first (the caller's search has just failed), until the add returns or throws;
// an outer entry is named again after it.
class TUnlistedName {
public:
  // The slot keeps the address of the name and not a copy, so the string must outlive this object.
  TUnlistedName(const std::string*& slot, const std::string& name) : slot_(slot), outer_(slot) { slot_ = &name; }
  ~TUnlistedName() { slot_ = outer_; }
  TUnlistedName(const TUnlistedName&) = delete;
  TUnlistedName& operator=(const TUnlistedName&) = delete;

private:
  const std::string*& slot_;
  const std::string* outer_;
};

// A designer element: a designer node that is an element and not a page.
bool IsDesignerElement(TOMNode* node) {
  const TDesignerNode* d = AsDesignerNode(node);
  return d && !d->IsDesignerPage() && AsElement(node);
}

// The definition of a property path below an element of Kind.
TOMDef* LookUpDefinition(const TBaseElement* element, const TProperty* property) {
  // Path names "font" and "size" are joined to ".font.size" and looked up under the element's
  // type. An empty path or a missing element answers nullptr, and the callers then fall back to
  // what they have.
  if (!element) return nullptr;
  std::string subPath;
  for (const std::string& name : PageUtils().GetPropertyPath(property)) subPath += "." + name;
  return subPath.empty() ? nullptr : GetSubDefinition(element->GetElementType(), subPath);
}

// Bits that a quiet store must not copy from the source into the node's own word.
TOMNodeState OwnBitsOf(TOMNodeState value, TOMNodeState own, const TOMNode* source) {
  if (!source) return value;
  // GetState of a designer node mixes in the source's bits, so a caller that reads, changes and
  // stores the word would make them its own. With own 1, source 6 and value 15, sourceOnly is 6
  // and 9 is stored. A bit held by both stays.
  const TOMNodeState sourceOnly = source->GetState() & ~own;
  return value & ~sourceOnly;
}

// EqualsInherited takes a property of these types as equal whatever its text, so CanReset rests on
// its other checks for them, such as that the source has no sub-properties left.
bool ValueLivesInSubProperties(int type) {
  return type == 10 || type == 17 || type == 19 || type == 43 || type == 53;
}

// Expects trimmed, lower-case text; EqualsInherited prepares both sides that way before it asks.
bool IsBooleanWord(const std::string& text) {
  return text == "true" || text == "false";
}

void LogSwallowed(const char* where, const std::exception& e) {
  GetEventHandler()->AddEvent(Format("%s: %s", where, e.what()), 1);
}

// The bits derived from the owners, as against those a rules text states. ReparseRulesUnder throws
// them away before it reads again, and TakeFirstSource takes a word with nothing beyond them and
// prUnread as one without explicit rules.
constexpr std::uint16_t kEffectiveRules = prEffHidden | prEffVisible | prEffReadOnly | prEffWritable;

// The word a property takes from its owner's rules word (TProperty::InheritedRules).
std::uint16_t InheritedRulesOf(std::uint16_t word) {
  // The two questions are filled in separately: a word with just prHidden gains prEffWritable but
  // not prEffVisible, and the word 0 gains both.
  if ((word & (prHidden | prNotHidden | prEffHidden | prEffVisible)) == 0) word |= prEffVisible;
  if ((word & (prReadOnly | prNotReadOnly | prEffReadOnly | prEffWritable)) == 0) word |= prEffWritable;
  return word;
}

// The flags of a rules text; a page's properties mostly hold the same few.
std::uint16_t ParsedRules(const std::string& text) {
  // The empty text has no flags.
  thread_local std::string lastText;
  thread_local std::uint16_t lastFlags = 0;
  // A cache of one entry for the thread: the texts a, a, b, a are parsed three times.
  if (text != lastText) {
    // The flags are taken before the text is noted, so a parse that throws leaves the former pair
    // matching.
    lastFlags = ParsePropertyFlags(text);
    lastText = text;
  }
  return lastFlags;
}

// ReparseRules of a property whose owner's rules are settled (see TFill):
// reading them up the owners answers the owner's word and changes nothing, so
// the word the property inherits is Inherited each time the steps ask for it.
// The same steps (ParseRules, then SetRules of the effective word) otherwise.
void ReparseRulesUnder(TProperty& property, std::uint16_t inherited) {
  // ComputeEffectiveRules(0, true).
  const auto effective = [&property, inherited] {
    // The word is read anew at each call, because setRules stores between the calls. With bits of
    // both pairs present there is nothing left to inherit, so 0 is passed in place of the owner's
    // word.
    const std::uint16_t word = property.RulesRaw();
    const bool bothExplicit = (word & kHiddenPair) && (word & kReadOnlyPair);
    return property.ComputeEffectiveRules(bothExplicit ? 0 : inherited, false);
  };
  // SetRules.
  const auto setRules = [&property, &effective](std::uint16_t word) {
    word = NormalizeRules(word);
    // An unchanged word ends here, and with it the push to the sub-properties.
    if (word == property.RulesRaw()) return;
    // The plain word has to be stored first, since effective() works on RulesRaw. What is pushed
    // down is the word read back after the second store, not the argument.
    property.SetRulesRaw(word);
    property.SetRulesRaw(NormalizeRules(effective()));
    property.PushRules(property.RulesRaw());
  };
  // Explicit bits survive this mask; they go when a rules attribute supplies a whole new word.
  // Without such an attribute they still count in the last step.
  property.SetRulesRaw((property.RulesRaw() & ~kEffectiveRules) | prUnread);
  static const std::string kRulesAttr = "rules";
  if (property.FindAttributeInherited(kRulesAttr)) setRules(ParsedRules(property.GetAttr(kRulesAttr)) & ~prUnread);
  property.SetRulesRaw(property.RulesRaw() & ~prUnread);
  setRules(effective());
}

// A plain look at a few attributes.
bool HoldsAttributeNamed(const TOMAttrList& list, const std::string& name) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetItem(i)->GetName() == name) return true;
  return false;
}

// Blanks only: a list gives such a name up for a unique one.
bool IsBlankName(const std::string& name) {
  // The cast matters where char is signed: bytes above 127 would be negative there, and a name in
  // non-Latin UTF-8 would pass for blank. An empty name counts as blank too.
  for (const char c : name)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

// The designer node whose lists LinkDesignerLists is filling while their
// changes reach nobody: the fills nested below it know so without walking up.
thread_local const TOMNode* g_unheardFill = nullptr;
// One switch for the whole process. While it is false, LinkLists searches for names and makes its
// nodes the long way, with the usual insertion steps.
bool g_shortLinking = true;

bool LinkLists(TProperty& designer, const TProperty& model, bool keepInherited, bool designerRulesSettled);

// Scopes nest, and the outer node comes back at the end, also after an exception. A nullptr
// replaces the outer node as well, so a fill beneath one that takes the long way has to walk up
// its owners itself.
class TUnheardFill {
public:
  explicit TUnheardFill(const TOMNode* node) : outer_(g_unheardFill) { g_unheardFill = node; }
  ~TUnheardFill() { g_unheardFill = outer_; }
  TUnheardFill(const TUnheardFill&) = delete;
  TUnheardFill& operator=(const TUnheardFill&) = delete;

private:
  const TOMNode* outer_;
};

}  // namespace

// --- designer nodes linked to model nodes ----------------------------------------------------------

std::unique_ptr<TProperty::TPropertyLists> MakeDesignerLists(TProperty* owner) {
  // One allocation holds both lists. Their exact types count: LinkLists compares typeid with
  // TVAttrList and TVPropList before it takes the short way, so a derived list would get the
  // general treatment.
  struct TLists final : TProperty::TPropertyLists {
    QX_POOLED_ALLOCATION
    explicit TLists(TProperty* o) : attrs(o, KindBit(okAttribute)), props(o, KindBit(okProperty)) {}
    TOMAttrList* AttributeList() override { return &attrs; }
    TOMPropList* SubPropertyList() override { return &props; }
    // The sub-properties go first.
    TVAttrList attrs;
    TVPropList props;
  };
  return std::make_unique<TLists>(owner);
}

// Finds or makes the designer attribute without touching the model. The qualified Add skips
// TVAttrList::Add, which would first create an attribute in the page's model. No source is set
// here.
TVAttribute* LinkedDesignerAttribute(TOMAttrList& list, const std::string& name) {
  TOMNode* found = list.FindByName(name);
  if (auto* designer = NodeCast<TVAttribute>(found)) return designer;
  if (!found && typeid(list) == typeid(TVAttrList)) return static_cast<TVAttrList&>(list).AddUnlisted(name);
  return NodeCast<TVAttribute>(list.TOMAttrList::Add(name));
}

// The type counts for a newly made property; one that is found keeps the type it has.
TVProperty* LinkedDesignerProperty(TOMPropList& list, const std::string& name, std::uint8_t type) {
  TOMNode* found = list.FindByName(name);
  if (auto* designer = NodeCast<TVProperty>(found)) return designer;
  if (!found && typeid(list) == typeid(TVPropList)) return static_cast<TVPropList&>(list).AddUnlisted(name, type);
  return NodeCast<TVProperty>(list.TOMPropList::AddProperty(name, type));
}

// Climbs through designer properties and elements to the first other owner. For a property in an
// element of a page that has nsLoading and is not yet loaded the answer is true; once that page is
// loaded it is false. A subtree that ends without a further owner has no listener above it and
// gives true; an owner that is neither designer node nor designer page gives false.
bool ChangesReachNobody(const TOMNode* node) {
  for (const TOMNode* n = node; n; n = n->GetOwner()) {
    if (n == g_unheardFill) return true;
    if (n->HasClassTags(ctVProperty) || n->HasClassTags(ctVElement)) continue;
    // A page that is loading marks itself modified for nothing (ShouldMarkModified)
    // and passes nothing on; before it is loaded it records no undo (TVPage::Changed).
    const auto* page = NodeCast<TVPage>(n);
    return page && page->HasState(nsLoading) && !page->IsLoaded();
  }
  return true;
}

void SetShortLinking(bool allowed) {
  g_shortLinking = allowed;
}

// Nothing is known here about the designer's rules, hence the false: the first property made the
// short way reads them through its owner change, and the later ones build on that.
void LinkDesignerLists(TProperty& designer, const TProperty& model, bool keepInherited) {
  LinkLists(designer, model, keepInherited, false);
}

namespace {

// LinkDesignerLists; DesignerRulesSettled says that the designer's rules are
// read and its word is what reading them up its owners would give, as the
// owner change of a new sub-property would find them. Answers whether both
// lists started empty and every item was made the short way, so that each
// one has its source.
bool LinkLists(TProperty& designer, const TProperty& model, bool keepInherited, bool designerRulesSettled) {
  // Decided once for both lists. The scope below then records this node, so the nested fills
  // started by TakeFirstSource stop their climb here and a deep tree does not cost a walk to the
  // page at each level.
  const bool unheard = g_shortLinking && ChangesReachNobody(&designer);
  const TUnheardFill unheardFill(unheard ? &designer : nullptr);
  // A list that starts empty and is filled from one model list, whose names
  // are unique, holds none of the names yet while every one so far was added.
  TOMAttrList& attributes = designer.Attributes();
  const TOMAttrList& modelAttributes = model.Attributes();
  attributes.Reserve(modelAttributes.Count());
  auto* designerAttributes = typeid(attributes) == typeid(TVAttrList) ? static_cast<TVAttrList*>(&attributes) : nullptr;
  const bool attributesFresh = g_shortLinking && designerAttributes && attributes.Count() == 0;
  int attributesShort = 0;
  for (int i = 0; i < modelAttributes.Count(); ++i) {
    TAttribute* m = modelAttributes.GetItem(i);
    const std::string& name = m->GetName();
    // The search is skipped while the count equals the index, that is while each earlier item was
    // added. At index 3 with 3 items the name is surely new; with 2 items one was not added, and
    // the names are searched again.
    TOMNode* found = attributesFresh && attributes.Count() == i ? nullptr : attributes.FindByName(name);
    auto* d = NodeCast<TVAttribute>(found);
    if (!d && !found && designerAttributes) {
      // The short way returns the node with its source already set, so the loop goes straight on.
      // A nullptr means it declined before changing anything, and the long way follows.
      if (unheard && designerAttributes->AddLinkedUnheard(m)) {
        ++attributesShort;
        continue;
      }
      d = designerAttributes->AddUnlisted(name);
    } else if (!d) {
      d = NodeCast<TVAttribute>(attributes.TOMAttrList::Add(name));
    }
    // For an attribute that was found this moves the link to the new model node; SetSource returns
    // at once when it is the same one.
    if (d) d->SetSource(m);
  }
  TOMPropList& properties = designer.SubProperties();
  const TOMPropList& modelProperties = model.SubProperties();
  properties.Reserve(modelProperties.Count());
  auto* designerProperties = typeid(properties) == typeid(TVPropList) ? static_cast<TVPropList*>(&properties) : nullptr;
  const bool propertiesFresh = g_shortLinking && designerProperties && properties.Count() == 0;
  int propertiesShort = 0;
  // Carries what the first property found out, the settled owner rules and the designer element,
  // to the later ones, which then need not look it up again.
  TVPropList::TFill fill;
  fill.ownerRulesSettled = designerRulesSettled;
  for (int i = 0; i < modelProperties.Count(); ++i) {
    TProperty* m = modelProperties.GetItem(i);
    const std::string& name = m->GetName();
    TOMNode* found = propertiesFresh && properties.Count() == i ? nullptr : properties.FindByName(name);
    auto* d = NodeCast<TVProperty>(found);
    if (!d && !found && designerProperties) {
      // A new node has no source yet: there is no inherited one to keep.
      if (unheard && designerProperties->AddLinkedUnheard(m, fill)) {
        ++propertiesShort;
        continue;
      }
      d = designerProperties->AddUnlisted(name, m->GetValueType());
      // Its owner change has read the designer's rules.
      if (d) fill.ownerRulesSettled = true;
    } else if (!d) {
      d = NodeCast<TVProperty>(properties.TOMPropList::AddProperty(name, m->GetValueType()));
    }
    if (!d) continue;
    // Has to come before SetSource, which forgets the old source. If the property shows node B of
    // the base page and the page's own model brings M, then B becomes the inherited node and M the
    // source, and Reset can later return to B.
    if (keepInherited && d->GetSource() && d->GetSource() != m) d->SetInheritedNode(d->GetSource());
    d->SetSource(m);
  }
  // Two empty model lists answer true as well, since 0 equals 0 on lists that started empty.
  // SyncFromModel then skips its search for items without a source.
  return attributesFresh && attributesShort == attributes.Count() && propertiesFresh &&
         propertiesShort == properties.Count();
}

}  // namespace

// --- TVAttribute -------------------------------------------------------------------------------

TVAttribute::TVAttribute(TOMNode* owner) : TAttribute(owner) {
  SetClassTags(kClassTags);
  SetBroadcasts(true);
  // The notifier lies inside the attribute and captures this, so the destructor has to take it off
  // a source that lives on.
  sourceNotifier_.OnRelease = [this](TOMNode* node) { SourceDestroyed(node); };
}

// What freeing the attribute reads of its source: the state and the observer slots.
constexpr std::size_t kSourceBytes = 192;

// Hints for the processor, with no effect on the data. Step 0 asks for the source's memory; a
// later step reads from that memory where the notifier slot is, so the order of the steps matters
// for the gain.
void TVAttribute::PrefetchRelease(int step) const noexcept {
  if (source_) {
    if (step == 0)
      TOMNode::PrefetchLines(source_, kSourceBytes);
    else
      source_->PrefetchNotifierSlot(sourceNotifier_);
  }
  TAttribute::PrefetchRelease(step);
}

TVAttribute::~TVAttribute() {
  SetClassTags(kClassTags);
  MarkDestroying();
  if (source_) source_->RemoveNotifier(&sourceNotifier_);
  source_ = nullptr;
}

void TVAttribute::SetSource(TAttribute* modelAttribute) {
  if (modelAttribute == source_ || modelAttribute == this) return;
  // The visible name is the source's, so unlinking and linking can each change it. The watch is
  // checked after both steps, since in between the attribute answers with its raw name.
  TNameWatch name(this);
  if (source_) source_->RemoveNotifier(&sourceNotifier_);
  source_ = nullptr;
  name.Check();
  // A model attribute that is going away is treated like nullptr: the attribute ends up without a
  // source and is not registered on a dying node.
  if (!modelAttribute || IsGoingAway() || modelAttribute->IsGoingAway()) return;
  source_ = modelAttribute;
  name.Check();
  // With a source that does not track its name, NameTracked turns false for this attribute too, so
  // a name that may already be in an index is noted as changed now.
  if (NameMayBeIndexed() && !source_->NameTracked()) NoteNameChange();
  source_->AddNotifier(&sourceNotifier_);
}

// The first link without checks. The caller guarantees that there is no source yet, that neither
// node is going away and that the raw name already equals the source's, so the visible name does
// not change and needs no watch.
void TVAttribute::TakeFirstSource(TAttribute* modelAttribute) {
  source_ = modelAttribute;
  source_->AddNotifier(&sourceNotifier_);
}

bool TVAttribute::NameTracked() const {
  return TAttribute::NameTracked() && (!source_ || source_->NameTracked());
}

void TVAttribute::SourceDestroyed(TOMNode* node) {
  if (node == source_) SetSource(nullptr);
}

const std::string& TVAttribute::GetName() const {
  return source_ ? source_->GetName() : TAttribute::GetName();
}

void TVAttribute::SetName(const std::string& name) {
  // The name is validated before the model node is renamed, so an exception from the check leaves
  // both names as they were. The raw name is kept alike, which lets the attribute still answer to
  // it when the source is gone.
  if (source_) {
    ValidateName(name);
    source_->SetName(name);
  }
  TAttribute::SetName(name);
}

std::string TVAttribute::GetValue() const {
  return source_ ? source_->GetValue() : TAttribute::GetValue();
}

void TVAttribute::SetValue(const std::string& value) {
  // Writes straight into the current source and does not make it the page's own.
  // TVProperty::SetAttr calls MaterializeChild on the property first for that reason.
  if (!source_ || source_->GetValue() == value || HasState(nsThemePreview)) return;
  // The bit goes into the own word alone, not into the source. The guard below removes it on a
  // throw as well, and reads the own word afresh so that bits set in the meantime survive.
  TOMNode::SetStateQuiet(OwnState() | nsSettingValue, false);
  struct Clear {
    TVAttribute* a;
    ~Clear() { a->TOMNode::SetStateQuiet(a->OwnState() & ~nsSettingValue, false); }
  } clear{this};
  source_->SetValue(value);
  PropertyChanged(this, evValueChanged);
}

std::uint8_t TVAttribute::GetValueType() const {
  return source_ ? source_->GetValueType() : 0;
}

void TVAttribute::SetValueType(std::uint8_t code) {
  if (source_) source_->SetValueType(code);
  TAttribute::SetValueType(code);
}

TOMNodeState TVAttribute::GetState() const {
  // A bit shows when either node has it, so clearing it in the own word is not enough to make it
  // vanish from here.
  return OwnState() | (source_ ? source_->GetState() : 0);
}

void TVAttribute::SetState(TOMNodeState value) {
  TAttribute::SetState(value);
  // A value that holds nsRemoved or nsConstructing stays with the designer node as a whole, its
  // other bits included: the model node is not removed or under construction because its view is.
  if (source_ && !IsGoingAway() && !(value & (nsRemoved | nsConstructing))) source_->SetState(value);
}

void TVAttribute::SetStateQuiet(TOMNodeState value, bool deep) {
  if (deep) {
    // A deep store is handed to SetState and so reaches the source; a shallow one stays in the own
    // word, without the bits that come from the source.
    SetState(value);
  } else if (!IsGoingAway()) {
    TAttribute::SetStateQuiet(OwnBitsOf(value, OwnState(), source_), false);
  }
}

void TVAttribute::ResetState() {
  TAttribute::ResetState();
  if (source_) source_->ResetState();
}

void TVAttribute::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  // The source is walked before the own node here and after it in ExcludeState, so in both the
  // source holds the bits while the own word changes. Without deep the source is left alone.
  if (deep && source_ && !source_->IsGoingAway()) WalkState(source_, bits, true);
  TAttribute::IncludeState(bits, deep, includeSelf);
}

void TVAttribute::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TAttribute::ExcludeState(bits, deep, includeSelf);
  if (deep && source_ && !source_->IsGoingAway()) WalkState(source_, bits, false);
}

NodePtr<TAttribute> TVAttribute::Clone(bool deep) {
  NodePtr<TAttribute> clone = TAttribute::Clone(deep);
  // The clone shares the model node with the original, so a value set on either shows in both
  // until one of them is linked elsewhere.
  if (auto* c = NodeCast<TVAttribute>(clone.get())) c->SetSource(source_);
  return clone;
}

void TVAttribute::MaterializeChild(TOMNode* child, TOMNode*& modelNode) {
  // Stays nullptr even on success, because the relinking is done here and the caller has nothing
  // left to link.
  modelNode = nullptr;
  TOMNode* owner = GetOwner();
  if (child != this || !owner) return;
  TOMNode* made = nullptr;
  owner->MaterializeChild(this, made);
  auto* model = NodeCast<TAttribute>(made);
  // A designer attribute is no model node and must not become a source.
  if (!model || NodeCast<TVAttribute>(model)) return;
  // The new node takes over the rebasing bit before the link moves, since the old source is no
  // longer reachable after SetSource.
  if (source_ && source_->HasState(nsRebasing)) model->IncludeState(nsRebasing);
  SetSource(model);
}

// --- TVProperty --------------------------------------------------------------------------------

TVProperty::TVProperty(TOMNode* owner) : TProperty(owner, &MakeDesignerLists) {
  SetClassTags(kClassTags);
  SetBroadcasts(true);
  sourceNotifier_.OnRelease = [this](TOMNode* node) { SourceDestroyed(node); };
}

TVProperty::TSideWatchers& TVProperty::SideWatchers() {
  // Made at the first theme or inherited link, so a property with neither does not carry the two
  // notifiers.
  if (!sideWatchers_) {
    sideWatchers_ = std::make_unique<TSideWatchers>();
    sideWatchers_->theme.OnRelease = [this](TOMNode* node) { ThemeSourceDestroyed(node); };
    sideWatchers_->inherited.OnRelease = [this](TOMNode* released) { InheritedDestroyed(released); };
  }
  return *sideWatchers_;
}

void TVProperty::PrefetchRelease(int step) const noexcept {
  if (source_) {
    if (step == 0)
      TOMNode::PrefetchLines(source_, kSourceBytes);
    else
      source_->PrefetchNotifierSlot(sourceNotifier_);
  }
  TProperty::PrefetchRelease(step);
}

TVProperty::~TVProperty() {
  SetClassTags(kClassTags);
  MarkDestroying();
  // The notifiers come off first and the free-standing source is freed last. Freed while still
  // watched, it would call SourceDestroyed on this half-destroyed property.
  if (themeSource_) themeSource_->RemoveNotifier(ThemeNotifier());
  if (source_) source_->RemoveNotifier(&sourceNotifier_);
  if (inherited_) inherited_->RemoveNotifier(InheritedNotifier());
  // Goes through StoreThemeSource so that the count behind BoundThemeSources drops with the
  // property.
  if (themeSource_) StoreThemeSource(nullptr);
  source_ = inherited_ = nullptr;
  freeSource_.reset();
}

void TVProperty::FreeModelProperty(TProperty* property) {
  if (!property) return;
  // A free-standing source belongs to freeSource_ and has to be freed through it; TOMNode::Free
  // would leave that pointer to free the node a second time.
  if (property == freeSource_.get()) {
    freeSource_.reset();
  } else {
    TOMNode::Free(property);
  }
}

void TVProperty::DropFreeSource(TProperty* former) {
  // A node that still serves as source or as inherited node is kept, so the callers change those
  // pointers first and call this afterwards.
  if (!former || former != freeSource_.get() || former == source_ || former == inherited_) return;
  // A node that has an owner or a list by now is freed by them, so the ownership held here is
  // given up without freeing.
  if (former->GetOwnerList() || former->GetOwner())
    (void)freeSource_.release();  // somebody took it in
  else
    freeSource_.reset();
}

void TVProperty::AdoptSource(NodePtr<TProperty> modelProperty) {
  TProperty* raw = modelProperty.get();
  if (!raw) return;
  // SetSource comes first: it drops a former free-standing source while freeSource_ still holds
  // it, and it may refuse the new one.
  SetSource(raw);
  if (source_ == raw) freeSource_ = std::move(modelProperty);  // else it is freed here
}

// Changes the model node behind the property and rebuilds what depends on it: type, lists,
// definition, raw name and rules. Without a new source it falls back to a usable inherited node
// and otherwise empties the property. The property's own inherited node is not set from the old
// source; callers that want it kept call SetInheritedNode beforehand.
void TVProperty::SetSource(TProperty* modelProperty) {
  if (modelProperty == source_ || modelProperty == this) return;
  TProperty* old = source_;
  TNameWatch name(this);
  if (old) {
    source_ = nullptr;
    name.Check();
    // Rules read under the old source no longer hold, so they are marked unread before anything
    // can ask for them.
    SetRulesRaw(RulesRaw() | prUnread);
    if (old->HasState(nsUpdating)) old->ExcludeState(nsUpdating);
    old->RemoveNotifier(&sourceNotifier_);
  }
  // With own node M and inherited node B, SetSource(nullptr) ends with B as the source and no
  // inherited node, which is how the property shows the base value again when its own is gone.
  if (!modelProperty && inherited_ && InheritedUsable()) {
    modelProperty = inherited_;
    // This does not free the node just chosen: InheritedUsable demands an owner and a list, and
    // DropFreeSource leaves a node that has them alive.
    SetInheritedNode(nullptr);
  }
  if (modelProperty) TProperty::SetValueType(modelProperty->GetValueType());
  if (IsGoingAway()) {
    SetRulesRaw(prUnread);
    SetDefinitionRaw(nullptr);
    DropFreeSource(old);
    return;
  }
  if (modelProperty && !modelProperty->IsGoingAway()) {
    source_ = modelProperty;
    name.Check();
    if (NameMayBeIndexed() && !source_->NameTracked()) NoteNameChange();
    source_->AddNotifier(&sourceNotifier_);
    // The lists are linked before the rules are read, because a rules attribute among them decides
    // the outcome. The definition is looked up by path when the source brings none.
    SyncFromModel(source_);
    TOMDef* def = source_->GetDefinition();
    if (!def) def = LookUpDefinition(GetDesignerElement(), this);
    if (def) SetDefinitionRaw(def);
    SetNameRaw(source_->GetName());
    ReparseRules();
  } else {
    // Without a source the designer items have nothing to show, so the lists are emptied and rules
    // and definition go back to unset.
    Clear();
    SetRulesRaw(prUnread);
    SetDefinitionRaw(nullptr);
  }
  // Comes last because the designer items stay linked to the old source's children until
  // SyncFromModel or Clear has run.
  DropFreeSource(old);
}

void TVProperty::TakeFirstSource(TProperty* modelProperty) {
  // What SetSource does for a property without source, inherited node or
  // free-standing source that is not going away, given a model property that
  // is not either and whose name and type the property has taken already.
  source_ = modelProperty;
  source_->AddNotifier(&sourceNotifier_);
  // Its attributes will be the source's (those that link), so a source
  // without a rules attribute gives it none. Without one and without explicit
  // bits, reading its rules would only find the word of its settled owners
  // that it has: they count as read, now and for its sub-properties.
  static const std::string kRulesAttr = "rules";
  // All three conditions are needed. An explicit bit such as prHidden in the word is enough to
  // send the property through the full reading of its rules below.
  const bool settled = !GetAttributeBase() && !HoldsAttributeNamed(source_->Attributes(), kRulesAttr) &&
                       (RulesRaw() & ~(kEffectiveRules | prUnread)) == 0;
  if (settled) SetRulesRaw(RulesRaw() & ~prUnread);
  // Empty lists link to empty lists: nothing to do.
  if (source_->Attributes().Count() != 0 || source_->SubProperties().Count() != 0) SyncFromModel(source_, settled);
  // Done whether or not the rules are settled; the return further down skips nothing but the
  // rules.
  TOMDef* def = source_->GetDefinition();
  if (!def) def = LookUpDefinition(GetDesignerElement(), this);
  if (def) SetDefinitionRaw(def);
  if (settled) return;
  // Its owner's rules are settled, as they were for its owner change.
  if (auto* owner = NodeCast<TProperty>(GetOwner()))
    ReparseRulesUnder(*this, InheritedRulesOf(owner->RulesRaw()));
  else
    ReparseRules();
}

void TVProperty::SourceDestroyed(TOMNode* node) {
  if (node != source_) return;
  TNameWatch name(this);
  // The dying source's state (removed) must not count as this property's own.
  source_ = nullptr;
  name.Check();
  if (freeSource_.get() == node) (void)freeSource_.release();  // it is being freed elsewhere
  SetRulesRaw(RulesRaw() | prUnread);
  const TOMNodeList* list = GetOwnerList();
  // In a list that is being cleared this property is about to go too, so it does not look for
  // another source.
  if (IsGoingAway() || (list && list->IsClearing())) return;
  // The same fallback as in SetSource, repeated here because source_ is already nullptr. The
  // inherited pointer is emptied first, so the node is not source and inherited node at once.
  if (inherited_ && InheritedUsable()) {
    TProperty* next = inherited_;
    SetInheritedNode(nullptr);
    SetSource(next);
    return;
  }
  Clear();
  SetRulesRaw(prUnread);
  SetDefinitionRaw(nullptr);
}

void TVProperty::SetInheritedNode(TProperty* node) {
  if (node == inherited_ || node == this) return;
  TProperty* former = inherited_;
  if (former) former->RemoveNotifier(InheritedNotifier());
  inherited_ = node;
  if (node) node->AddNotifier(&SideWatchers().inherited);
  // Comes after inherited_ has changed, since DropFreeSource keeps a node that is still noted
  // there.
  DropFreeSource(former);
}

void TVProperty::InheritedDestroyed(TOMNode* node) {
  if (node != inherited_) return;
  if (freeSource_.get() == node) (void)freeSource_.release();
  inherited_ = nullptr;
}

bool TVProperty::InheritedUsable() const {
  // Answers true when there is no inherited node at all, so callers test inherited_ as well.
  if (!inherited_) return true;
  if (IsGoingAway() || inherited_->IsGoingAway() || !inherited_->GetOwner()) return false;
  // A node whose list is being cleared is about to be freed and would be lost as a source at once.
  const TOMNodeList* list = inherited_->GetOwnerList();
  return list && !list->IsClearing();
}

// Ends in one of three ways: the theme node is linked and watched; nullptr was given, and the
// sub-properties lose their theme nodes too; or one of the two nodes is going away, and the
// pointer just stored is taken back.
void TVProperty::SetThemeSource(TProperty* themeProperty) {
  if (themeProperty == themeSource_ || themeProperty == this) return;
  if (themeSource_) themeSource_->RemoveNotifier(ThemeNotifier());
  StoreThemeSource(themeProperty);
  themeApplied_ = themeProperty && IsThemeBindable();
  if (!IsGoingAway() && themeSource_ && !themeSource_->IsGoingAway()) {
    themeSource_->AddNotifier(&SideWatchers().theme);
    return;
  }
  if (!themeSource_) {
    themeApplied_ = false;
    TOMPropList& subs = SubProperties();
    for (int i = 0; i < subs.Count(); ++i)
      if (auto* sub = NodeCast<TVProperty>(subs.GetItem(i))) sub->SetThemeSource(nullptr);
    if (!IsGoingAway()) {
      // With the theme gone, an own node that equals the inherited value has no use any more, and
      // Reset drops it if CanReset agrees. The bit is taken off again afterwards; Reset catches
      // standard exceptions itself.
      IncludeOwnQuiet(nsFontUpdate);
      Reset(false);
      ExcludeOwnQuiet(nsFontUpdate);
    }
    return;
  }
  StoreThemeSource(nullptr);
  themeApplied_ = false;
}

namespace {
// How many properties have a theme source, over all threads. Relaxed order is enough for a bare
// count that publishes no other data.
std::atomic<int> g_boundThemeSources{0};
}  // namespace

void TVProperty::StoreThemeSource(TProperty* themeProperty) {
  // Counts the step between none and some: nullptr to A adds 1, A to B changes nothing, B to
  // nullptr takes 1 away.
  if (!themeSource_ != !themeProperty) g_boundThemeSources.fetch_add(themeProperty ? 1 : -1, std::memory_order_relaxed);
  themeSource_ = themeProperty;
}

int TVProperty::BoundThemeSources() {
  return g_boundThemeSources.load(std::memory_order_relaxed);
}

void TVProperty::ThemeSourceDestroyed(TOMNode* node) {
  if (node == themeSource_) SetThemeSource(nullptr);
}

void TVProperty::CopyThemeState(TVProperty* target, const TVProperty* source) {
  if (!target || !source) return;
  target->SetThemeSource(source->themeSource_);
  // Comes after SetThemeSource, which sets the flag by its own reckoning; here the flag of the
  // original has to win.
  target->themeApplied_ = source->themeApplied_;
  const TOMPropList& subs = source->SubProperties();
  // Sub-properties are paired by name, and one the target lacks is passed over.
  for (int i = 0; i < subs.Count(); ++i) {
    const auto* from = NodeCast<const TVProperty>(subs.GetItem(i));
    auto* to = from ? NodeCast<TVProperty>(target->SubProperties().Find(from->GetName())) : nullptr;
    if (to) CopyThemeState(to, from);
  }
}

void TVProperty::SyncFromModel(TProperty* modelProperty) {
  SyncFromModel(modelProperty, false);
}

void TVProperty::SyncFromModel(TProperty* modelProperty, bool ownRulesSettled) {
  if (!modelProperty) return;
  // Nodes made the short way have their sources: none to free.
  if (LinkLists(*this, *modelProperty, true, ownRulesSettled)) return;
  TOMAttrList& attributes = Attributes();
  TOMPropList& subs = SubProperties();
  for (int i = attributes.Count() - 1; i >= 0; --i) {
    auto* designer = NodeCast<TVAttribute>(attributes.GetItem(i));
    // The qualified call goes past the overrides of the designer list; for properties below,
    // TVPropList::Remove would also look for an own model node to free.
    if (designer && !designer->GetSource()) attributes.TOMNodeList::Remove(designer);
  }
  for (int i = subs.Count() - 1; i >= 0; --i) {
    auto* designer = NodeCast<TVProperty>(subs.GetItem(i));
    if (designer && !designer->source_) subs.TOMNodeList::Remove(designer);
  }
}

// --- values ------------------------------------------------------------------------------------

const std::string& TVProperty::GetName() const {
  return source_ ? source_->GetName() : TProperty::GetName();
}

bool TVProperty::NameTracked() const {
  return TProperty::NameTracked() && (!source_ || source_->NameTracked());
}

void TVProperty::SetName(const std::string& name) {
  if (source_) {
    ValidateName(name);
    source_->SetName(name);
  }
  TProperty::SetName(name);
}

std::string TVProperty::GetValue() const {
  // An applied theme covers the source's value without changing it; the source still supplies name
  // and type.
  if (themeApplied_ && themeSource_) return themeSource_->GetValue();
  return source_ ? source_->GetValue() : TProperty::GetValue();
}

std::uint8_t TVProperty::GetValueType() const {
  return source_ ? source_->GetValueType() : 0;
}

void TVProperty::SetValueType(std::uint8_t code) {
  if (source_) source_->SetValueType(code);
  TProperty::SetValueType(code);
}

// With compare false it tells whether a change is accepted at all, whatever the text; with compare
// true the value must differ as well.
bool TVProperty::ValueDiffers(const std::string& value, bool compare) const {
  if (!source_ || source_->IsGoingAway() || HasState(nsThemePreview)) return false;
  auto* self = const_cast<TVProperty*>(this);
  if (self->IsReadOnly() && !HasState(nsCreating | nsConstructing | nsDetached | nsLoading)) {
    // A read-only property of a selected element does not change.
    TOMNode* element = nullptr;
    // Climbs to the page and notes the nearest element on the way. The change is refused when that
    // element is in the page's selection; a read-only property of an unselected element, or of the
    // page itself, can still be set by code.
    for (TOMNode* n = GetOwner(); n && NodeCast<TProperty>(n); n = n->GetOwner()) {
      if (!element && AsElement(n)) element = n;
      if (n->GetKind() != okPage) continue;
      const TDesignerNode* page = AsDesignerNode(n);
      if (page && page->IsDesignerPage() && element != n && page->SelectionContains(element)) return false;
      break;
    }
  }
  if (!themeSource_) return !compare || source_->GetValue() != value;
  // While updating, the visible value counts, the theme's included.
  if (HasState(nsUpdating)) return !compare || GetValue() != value;
  if (IsThemeApplied()) {
    // A value that comes from the theme and is not stored in the page counts as changed even when
    // the text is equal, because storing it gives the page its own node, which then covers the
    // theme.
    if (!IsPageOwned()) return true;
    return !compare || themeSource_->GetValue() != source_->GetValue();
  }
  return !compare || GetValue() != value;
}

// Stores a value in the page's own model node, making that node first if the value was inherited,
// and drops it again when the value matches the inherited one. Listeners hear of the change after
// the store has settled.
void TVProperty::SetValue(const std::string& value) {
  if (!source_ || HasState(nsThemePreview)) return;
  std::string v = value;
  const int type = GetValueType();
  // Converted before the comparison, so the new text is compared in the form in which it would be
  // stored.
  if (IsFileValueType(type) && PathHasDrive(v)) v = ToNotationPath(v, !(type == 8 || type == 50));
  if (!ValueDiffers(v, true)) return;

  IncludeOwnQuiet(nsSettingValue);
  const bool wasRect = rectFlag_;
  // Puts back the flag and the bit at the end, on an exception as well, so a failed store does not
  // leave the property marked as being set.
  struct Restore {
    TVProperty* p;
    bool rect;
    ~Restore() {
      p->rectFlag_ = rect;
      p->ExcludeOwnQuiet(nsSettingValue);
    }
  } restore{this, wasRect};

  // Read before MaterializeChild, which can switch the theme off and change what GetValue answers.
  const std::string oldValue = GetValue();
  TOMNode* made = nullptr;
  // The page's own node has to exist before the write, or the text would land in the inherited
  // node and show wherever that node is used. The new node starts with the inherited value, hence
  // the check before it is overwritten.
  MaterializeChild(this, made);
  if (source_ && source_->GetValue() != v) source_->SetValue(v);
  rectFlag_ = type == 10;
  // Setting a value back to the inherited one drops the own node here. With a theme bound but not
  // applied the node stays, even when equal, because Reset would let the theme's value show again.
  if (!(themeSource_ && !themeApplied_ && !HasState(nsUpdating) && !IsFontUpdating())) Reset(false);
  // Quiet stores record no change with the owner, but the value event below is still sent. A
  // rectFlag_ already set on entry, as in a call nested in an outer SetValue of type 10, leaves
  // the record to the outer call.
  const bool quiet = (IsFileValueType(type) && HasState(nsRebasing)) || HasState(nsDetached) || (rectFlag_ && wasRect);
  if (!quiet) Changed(this, ccValue, v, oldValue);
  PropertyChanged(this, evValueChanged);
  if (Broadcasts()) DispatchNodeEvent(evValueChanged, GetOwner(), this, GetOwnerList(), oldValue, v);
}

void TVProperty::SetAttr(const std::string& name, const std::string& value) {
  if (!source_) return;
  // The attribute goes to the page's own model: an inherited property becomes own first.
  TOMNode* made = nullptr;
  MaterializeChild(this, made);
  // Asked again because MaterializeChild may have moved the property to another source.
  if (!source_) return;
  TAttribute* model = source_->Attributes().Find(name);
  auto* designer = NodeCast<TVAttribute>(Attributes().Find(name));
  // Noted before the two additions below, after which neither pointer would tell that a link is
  // needed.
  const bool missing = !model || !designer;
  if (!designer) designer = NodeCast<TVAttribute>(Attributes().TOMAttrList::Add(name));
  if (!model) model = source_->Attributes().Add(name);
  if (!designer) return;
  if (missing) designer->SetSource(model);
  designer->SetValue(value);
}

void TVProperty::SetSubValue(const std::string& name, const std::string& value) {
  if (!source_) return;
  if (auto* sub = NodeCast<TVProperty>(SubProperties().Find(name))) sub->SetValue(value);
}

std::string TVProperty::GetFilePath() const {
  return source_ ? source_->GetFilePath() : TProperty::GetFilePath();
}

bool TVProperty::GetBusy() const {
  return source_ && source_->GetBusy();
}

void TVProperty::SetBusy(bool busy) {
  if (source_) source_->SetBusy(busy);
}

bool TVProperty::IsReadOnly() {
  // Without a source there is nowhere to store a value, so the property cannot be written;
  // IsHidden answers true for the same reason.
  return !source_ || TProperty::IsReadOnly();
}

bool TVProperty::IsHidden() {
  return !source_ || TProperty::IsHidden();
}

bool TVProperty::RulesOverridden() const {
  TBaseElement* element = NearestElement(GetOwner());
  return element && element->RulesOverridden();
}

bool TVProperty::IsFontUpdating() const {
  // Finds the nearest designer element and remembers it. A page does not count as one, so a
  // property directly on a page answers false. TVPropList forgets the element again when the
  // property leaves its list.
  if (!designerElement_)
    for (TOMNode* n = GetOwner(); n && !designerElement_; n = n->GetOwner())
      if (IsDesignerElement(n)) designerElement_ = AsElement(n);
  return designerElement_ && TProperty::IsFontUpdating();
}

TBaseElement* TVProperty::GetDesignerElement() const {
  return designerElement_ ? designerElement_ : NearestElement(GetOwner());
}

// --- state -------------------------------------------------------------------------------------

bool TVProperty::HoldsOwnStateBits(TOMNodeState bits) const {
  // Leaves the source out on purpose of the question: GetState would also report bits that are
  // just the model node's. The lists' own state words count.
  return (OwnState() & bits) || (Attributes().ListState() & bits) || (SubProperties().ListState() & bits);
}

TOMNodeState TVProperty::GetState() const {
  return OwnState() | (source_ ? source_->GetState() : 0);
}

void TVProperty::SetState(TOMNodeState value) {
  TProperty::SetState(value);
  if (source_ && !IsGoingAway() && !(value & (nsRemoved | nsConstructing))) source_->SetState(value);
}

void TVProperty::SetStateQuiet(TOMNodeState value, bool deep) {
  if (deep) {
    SetState(value);
  } else if (!IsGoingAway()) {
    TProperty::SetStateQuiet(OwnBitsOf(value, OwnState(), source_), false);
  }
}

void TVProperty::ResetState() {
  TProperty::ResetState();
  if (source_) source_->ResetState();
}

void TVProperty::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  if (deep && source_ && !source_->IsGoingAway()) WalkState(source_, bits, true);
  TProperty::IncludeState(bits, deep, includeSelf);
}

void TVProperty::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TProperty::ExcludeState(bits, deep, includeSelf);
  if (deep && source_ && !source_->IsGoingAway()) WalkState(source_, bits, false);
}

// --- copy-on-write ---------------------------------------------------------------------------------

bool TVProperty::IsOwnChild(TOMNode* child, bool& own) {
  own = false;
  if (!child) return false;
  bool selfOwn = false;
  // Whether this property is own is decided further up, by the owner that knows the page; here the
  // answer is just passed down.
  if (TOMNode* owner = GetOwner()) owner->IsOwnChild(this, selfOwn);
  if (child == this) {
    own = selfOwn;
  } else if (auto* sub = NodeCast<TVProperty>(child); sub && sub->GetOwner() == this) {
    // A sub-property is own if this property is and its source lies in this property's source. In
    // an own "font" whose "size" still comes from the base page, "size" is not own.
    own = selfOwn && source_ && sub->source_ && source_->SubProperties().Contains(sub->source_);
  }
  return own;
}

// Works from the top down. If "font.size" is inherited, the change of "size" calls this on "font",
// which first gets its own model node through its owner and links to it, then adds "size" to that
// node with the current value and hands it back for linking. A nullptr in modelNode means the
// caller has nothing to relink.
void TVProperty::MaterializeChild(TOMNode* child, TOMNode*& modelNode) {
  modelNode = nullptr;
  if (!child) return;
  const bool direct = child != this && child->GetOwner() == this;
  if (child != this && !direct) return;

  TOMNode* made = nullptr;
  if (TOMNode* owner = GetOwner()) owner->MaterializeChild(this, made);
  auto* model = NodeCast<TProperty>(made);
  if (model && !NodeCast<TVProperty>(model) && model != source_) {
    if (source_ && source_->HasState(nsRebasing)) model->IncludeState(nsRebasing);
    // Noted before SetSource, so the former source stays known as the node to return to, and a
    // free-standing one is not freed on the way.
    SetInheritedNode(source_);
    themeApplied_ = false;
    SetSource(model);
  }
  if (!direct || !source_) return;

  if (auto* attribute = NodeCast<TVAttribute>(child)) {
    TAttribute* current = attribute->GetSource();
    // The child already stands in the own node, so there is nothing to make; the same test follows
    // for sub-properties.
    if (current && current->GetOwner() == source_) return;
    TAttribute* target = source_->Attributes().Find(attribute->GetName());
    if (!target) {
      target = source_->Attributes().Add(attribute->GetName());
      if (!target) return;
      if (source_->HasState(nsRebasing)) target->IncludeState(nsRebasing);
      target->SetValueType(attribute->GetValueType());
      // The new node starts with the value shown so far, so making it does not change the visible
      // value.
      target->SetValue(attribute->GetValue());
    }
    modelNode = target;
  } else if (auto* sub = NodeCast<TVProperty>(child)) {
    TProperty* current = sub->source_;
    if (current && current->GetOwner() == source_) return;
    TProperty* target = source_->SubProperties().Find(sub->GetName());
    if (!target) {
      target = source_->SubProperties().FindOrAdd(sub->GetName());
      if (!target) return;
      if (source_->HasState(nsRebasing)) target->IncludeState(nsRebasing);
      if (!target->GetDefinition()) {
        TOMDef* def = LookUpDefinition(GetDesignerElement(), target);
        target->SetDefinitionRaw(def ? def : sub->GetDefinition());
      }
      target->SetValueType(current ? current->GetValueType() : sub->GetValueType());
      // Taken from the model node and not from the designer property, whose GetValue may answer
      // with the applied theme's value; that must not be stored in the page.
      target->SetValue(current ? current->GetValue() : sub->GetValue());
    }
    modelNode = target;
  }
}

NodePtr<TAttribute> TVProperty::Clone(bool deep) {
  NodePtr<TAttribute> clone = TProperty::Clone(deep);
  if (auto* c = NodeCast<TVProperty>(clone.get())) {
    // What the copy linked the clone to is nobody's; it goes when the clone is relinked.
    c->SetSource(source_);
    // Follows SetSource, which would use up the inherited node if the original had no source.
    c->SetInheritedNode(inherited_);
    CopyThemeState(c, this);
  }
  return clone;
}

bool TVProperty::EqualsInherited(const std::string& value) const {
  if (!inherited_) return true;
  const int type = GetValueType();
  if (ValueLivesInSubProperties(type)) return true;
  const std::string inherited = inherited_->GetValue();
  // Two boolean words are compared without regard to case and blanks, so " True" equals "true".
  // Other texts of this type, such as "1", must match exactly.
  if (type == 3) {
    const std::string a = LowerCase(Trim(inherited)), b = LowerCase(Trim(value));
    if (IsBooleanWord(a) && IsBooleanWord(b)) return a == b;
  }
  return inherited == value;
}

// Tells whether the own model node can be dropped without losing anything: it needs an inherited
// node with an equal value, no sub-properties of its own, a quiet enough state and real ownership
// by the page.
bool TVProperty::CanReset(bool deep) {
  if (!source_ || source_->IsGoingAway() || !inherited_ || inherited_ == source_) return false;
  if (HasState(nsConstructing | nsRemoved | nsDetached | nsLoading)) return false;
  if (source_->HasSubProperties() || !GetDesignerElement() || !EqualsInherited(GetValue())) return false;

  const TOMNodeState state = GetState();
  // During a plain SetValue the state is nsSettingValue, perhaps with nsRebinding, and the reset
  // may go on; with a theme source bound this exception does not hold.
  const bool settingOnly = (state & ~nsRebinding) == nsSettingValue && !themeSource_;
  if (state != 0 && state != nsRebinding && !(state & nsUpdating) && !settingOnly && !IsFontUpdating()) return false;

  // The own attributes must all be found with equal values in the inherited node. Own {a=1}
  // against inherited {a=1, b=2} passes; the other way round the count already refuses.
  if (deep) {
    const TOMAttrList& mine = source_->Attributes();
    const TOMAttrList& theirs = inherited_->Attributes();
    if (theirs.Count() < mine.Count()) return false;
    for (int i = 0; i < mine.Count(); ++i) {
      const TAttribute* a = mine.GetItem(i);
      const TAttribute* b = theirs.Find(a->GetName());
      if (!b || b->GetValue() != a->GetValue()) return false;
    }
  }
  bool own = false;
  IsOwnChild(this, own);
  if (!own) return false;
  for (TOMNode* n = GetOwner(); n; n = n->GetOwner()) {
    if (AsElement(n)) return true;
    // An owner property without an inherited node ends the search with false: the chain up to the
    // element has to have an inherited counterpart at every level.
    if (auto* owner = NodeCast<TVProperty>(n); owner && !owner->inherited_) return false;
  }
  return false;
}

bool TVProperty::Reset(bool deep) {
  try {
    if (!CanReset(deep)) return false;
    themeApplied_ = themeSource_ != nullptr;
    TProperty* old = source_;
    // Held in a local because the next call empties inherited_. Afterwards the inherited node is
    // the source and there is no second one behind it.
    TProperty* target = inherited_;
    SetInheritedNode(nullptr);
    SetSource(target);
    // The old node is freed after the link has moved. Then the owner is tried in turn: when "size"
    // was the last sub-property of an own "font", "font" may go too, and so on up to the element.
    if (old && !old->HasSubProperties()) {
      FreeModelProperty(old);
      TOMNode* owner = GetOwner();
      if (NodeCast<TVProperty>(owner) || IsDesignerElement(owner)) NodeCast<TProperty>(owner)->Reset(deep);
    }
    if (source_ && (GetState() & 0xFFFF) < nsUpdating)
      if (TBaseElement* element = GetDesignerElement(); element && !element->GetThemeInherited().empty())
        BroadcastNodeEvent(evThemedElementReset, nullptr, element, nullptr);
    return true;
  } catch (const std::exception& e) {
    // A reset that fails is logged and answered with false, so the SetValue that called it still
    // finishes its store.
    LogSwallowed("Resetting a property", e);
    return false;
  }
}

// --- themes ------------------------------------------------------------------------------------

bool TVProperty::IsThemeBindable() {
  if (!source_) return false;
  TBaseElement* noted = nullptr;
  // Inside a page just a property of the page itself passes, and of a page with no base that is no
  // definition. A source without a page above it goes on to the checks below.
  for (TOMNode* n = source_->GetOwner(); n; n = n->GetOwner()) {
    if (!noted) noted = AsElement(n);
    if (n->GetKind() != okPage) continue;
    auto* page = AsElement(n);
    if (page != noted || page->GetBase() || page->IsDefinition()) return false;
    break;
  }
  // A value the page stores itself is not replaced by the theme's.
  if (IsPageOwned()) return false;
  const TOMDef* def = GetDefinition();
  if (!def) def = LookUpDefinition(noted, source_);
  if (!def) return false;
  // A definition marked as template leaves the choice to the property: its having a "theme"
  // attribute is enough, whatever that attribute holds.
  if (SameText(Trim(def->GetAttribute("istemplate")), "true") && Attributes().Find("theme")) return true;
  return SameText(Trim(def->GetAttribute("theme")), "true");
}

bool TVProperty::IsPageOwned() const {
  if (!source_) return false;
  TBaseElement* element = NearestElement(GetOwner());
  const TDesignerNode* designer = AsDesignerNode(element);
  const TProperty* counterpart = designer ? designer->ModelCounterpart() : nullptr;
  // Own means that the source's nearest element is the very model element the designer element
  // stands for; a source in the base chain has a different one.
  return counterpart && NearestElement(source_->GetOwner()) == counterpart && counterpart->IsPageOwned();
}

// --- TVAttrList ---------------------------------------------------------------------------------

TAttribute* TVAttrList::AddModelAttribute(const std::string& name) {
  TOMNode* owner = GetOwner();
  if (!owner) return nullptr;
  if (TOMNode* ownerOwner = owner->GetOwner()) {
    TOMNode* made = nullptr;
    // Makes the owner's model node the page's own first. The counterpart is asked for afterwards,
    // as this call may have replaced it.
    ownerOwner->MaterializeChild(owner, made);
  }
  const TDesignerNode* designer = AsDesignerNode(owner);
  TProperty* counterpart = designer ? designer->ModelCounterpart() : nullptr;
  if (!counterpart) return nullptr;
  // An attribute the model already has is reused, so the model list does not get a second one of
  // that name.
  if (TAttribute* existing = counterpart->Attributes().Find(name)) return existing;
  return counterpart->Attributes().Add(name);
}

TAttribute* TVAttrList::Add(const std::string& name) {
  const std::string n = name.empty() ? TOMNodeList::MakeUniqueName("attr") : name;
  // The model comes first: without a model attribute to show, no designer node is made.
  TAttribute* model = AddModelAttribute(n);
  if (!model) return nullptr;
  // A node that does not make it into the list is freed on the way out.
  NodePtr<TVAttribute> made = MakeNode<TVAttribute>();
  TVAttribute* raw = made.get();
  raw->IncludeState(nsCreating);
  raw->SetNameRaw(n);
  raw->SetSource(model);
  if (TOMNodeList::Add(made) < 0) return nullptr;
  raw->ExcludeState(nsCreating);
  return raw;
}

void TVAttrList::SetValue(const std::string& name, const std::string& value) {
  // A name that is not in the list is ignored; nothing is added. TVPropList::SetValue and
  // SetCaption do the same.
  if (TAttribute* a = Find(name)) a->SetValue(value);
}

// The caller must have searched for the name in vain: CheckDuplicateName lets exactly this name
// through while the call runs.
TVAttribute* TVAttrList::AddUnlisted(const std::string& name) {
  const TUnlistedName unlisted(unlisted_, name);
  return NodeCast<TVAttribute>(TOMAttrList::Add(name));
}

// Adds an attribute without the insertion steps that would inform others. The conditions are
// checked before anything is made, so nullptr leaves the list as it was and the caller can take
// the long way.
TVAttribute* TVAttrList::AddLinkedUnheard(TAttribute* source) {
  TOMNode* owner = GetOwner();
  const std::string& name = source->GetName();
  if (!owner || IsBlankName(name) || source->IsGoingAway() || (ListState() & (lsClearing | lsDestroying)) != 0 ||
      &ItemClass() != &TVAttribute::StaticClass() ||
      (AllowedKinds() != 0 && (KindBit(okAttribute) & AllowedKinds()) == 0))
    return nullptr;
  // A caption tells the messenger its name while it is made: whoever listens
  // sees it in the state of the long way.
  if (notify_detail::g_liveLinks != 0 && !OMNotificationsLocked() && owner->Broadcasts() && SameText(name, "caption"))
    return nullptr;
  NodePtr<TVAttribute> made = MakeNode<TVAttribute>(owner);
  TVAttribute* raw = made.get();
  raw->SetNameRaw(name);
  // From here the list holds the node; until then made would free it if a step threw.
  AppendUnheard(raw);
  (void)made.release();
  raw->TakeFirstSource(source);
  return raw;
}

void TVAttrList::CheckDuplicateName(const std::string& name) {
  if (unlisted_ && *unlisted_ == name) return;
  TOMAttrList::CheckDuplicateName(name);
}

// --- TVPropList ---------------------------------------------------------------------------------

void TVPropList::AfterInsert(TOMNode* node) {
  auto* property = NodeCast<TVProperty>(node);
  // The list's part takes the detached bit out of the property and its own
  // lists; where none of them holds it, that is nothing to do.
  if (!property || property->HoldsOwnStateBits(nsDetached)) TOMPropList::AfterInsert(node);
  if (property) property->SetDesignerElement(DesignerElementOfItems());
}

TBaseElement* TVPropList::DesignerElementOfItems() const {
  TOMNode* owner = GetOwner();
  // A nested property takes the element its parent has. Directly below a page the answer is
  // nullptr, since a page does not count as designer element.
  if (auto* parent = NodeCast<TVProperty>(owner)) return parent->GetDesignerElement();
  return IsDesignerElement(owner) ? AsElement(owner) : nullptr;
}

TVProperty* TVPropList::AddUnlisted(const std::string& name, std::uint8_t type) {
  const TUnlistedName unlisted(unlisted_, name);
  return NodeCast<TVProperty>(TOMPropList::AddProperty(name, type));
}

// The short way for a property, in the order TakeFirstSource relies on: name and type, place in
// the list, rules, designer element and the source last, because linking it fills the levels
// below.
TVProperty* TVPropList::AddLinkedUnheard(TProperty* source, TFill& fill) {
  auto* owner = NodeCast<TProperty>(GetOwner());
  const std::string& name = source->GetName();
  if (!owner || name.empty() || source->IsGoingAway() || (ListState() & (lsClearing | lsDestroying)) != 0 ||
      &ItemClass() != &TVProperty::StaticClass() ||
      (AllowedKinds() != 0 && (KindBit(okProperty) & AllowedKinds()) == 0))
    return nullptr;
  // Made under its owner, the property has its owner change below.
  NodePtr<TVProperty> made = MakeNode<TVProperty>(owner);
  TVProperty* raw = made.get();
  raw->SetNameRaw(name);
  raw->TProperty::SetValueType(source->GetValueType());  // as SetValueType without a source
  AppendUnheard(raw);
  (void)made.release();
  // The first property of a fill has the owner's rules read through its owner change; the later
  // ones derive theirs from the word this left on the owner.
  if (fill.ownerRulesSettled)
    raw->ComputeEffectiveRules(InheritedRulesOf(owner->RulesRaw()), false);
  else
    raw->OwnerChanged();
  fill.ownerRulesSettled = true;
  // As an insertion with notifications unlocked ends (AfterInsert, then the broadcast).
  if (!OMNotificationsLocked()) {
    // A separate flag is needed because nullptr is a valid answer, for properties directly on a
    // page, and would otherwise be looked up again for each item.
    if (!fill.elementKnown) {
      fill.element = DesignerElementOfItems();
      fill.elementKnown = true;
    }
    raw->SetDesignerElement(fill.element);
    // Without a link to hear it the broadcast ends before it starts.
    if (notify_detail::g_liveLinks != 0) BroadcastListEvent(evNodeAdded, raw->GetOwner(), raw);
  }
  raw->TakeFirstSource(source);
  return raw;
}

bool TVPropList::NameExists(const std::string& name) const {
  return !IsUnlisted(name) && TOMPropList::NameExists(name);
}

void TVPropList::ValidateNodeName(TOMNode* node) {
  if (node && IsUnlisted(node->GetName())) return;
  TOMPropList::ValidateNodeName(node);
}

void TVPropList::ValidateInsert(TOMNode* node) {
  // The node made for the unlisted name is no item yet: its kind is all there is to check.
  if (!node || !IsUnlisted(node->GetName()) || node->GetOwner()) {
    TOMPropList::ValidateInsert(node);
    return;
  }
  if (AllowedKinds() != 0 && (KindBit(node->GetKind()) & AllowedKinds()) == 0)
    RaiseOMError<EOMInternalError>("Invalid node type.");
}

void TVPropList::AfterExtract(TOMNode* node) {
  // The remembered element must not outlast the property's place below it; AfterDelete does the
  // same.
  if (auto* property = NodeCast<TVProperty>(node); property && GetOwner()) property->SetDesignerElement(nullptr);
  TOMPropList::AfterExtract(node);
}

void TVPropList::AfterDelete(TOMNode* node) {
  if (auto* property = NodeCast<TVProperty>(node); property && GetOwner()) property->SetDesignerElement(nullptr);
  TOMPropList::AfterDelete(node);
}

void TVPropList::SetValue(const std::string& name, const std::string& value) {
  if (TProperty* p = Find(name)) p->SetValue(value);
}

void TVPropList::SetCaption(const std::string& name, const std::string& caption) {
  if (TProperty* p = Find(name)) p->SetCaption(caption);
}

// Answers the model node for a new property: an existing one of the name, a new one in the owner's
// model, or, if neither can be had and the caller allows it, one that stands alone. That last one
// is owned by the caller's freeStanding, and the returned pointer just refers to it.
TProperty* TVPropList::AddModelProperty(const std::string& name, std::uint8_t type, NodePtr<TProperty>* freeStanding) {
  if (TOMNode* owner = GetOwner()) {
    if (TOMNode* ownerOwner = owner->GetOwner()) {
      TOMNode* made = nullptr;
      ownerOwner->MaterializeChild(owner, made);
    }
    const TDesignerNode* designer = AsDesignerNode(owner);
    if (TProperty* counterpart = designer ? designer->ModelCounterpart() : nullptr) {
      if (TProperty* existing = counterpart->SubProperties().Find(name)) return existing;
      if (TProperty* added = counterpart->SubProperties().AddProperty(name, type)) return added;
    }
  }
  if (!freeStanding) return nullptr;
  NodePtr<TProperty> lone = MakeNode<TProperty>();
  lone->SetNameRaw(name);
  lone->SetValueType(type);
  TProperty* raw = lone.get();
  *freeStanding = std::move(lone);
  return raw;
}

TProperty* TVPropList::AddProperty(const std::string& name, std::uint8_t type) {
  const std::string n = name.empty() ? TOMNodeList::MakeUniqueName("property") : name;
  NodePtr<TProperty> freeStanding;
  TProperty* model = AddModelProperty(n, type, &freeStanding);
  if (!model) return nullptr;
  NodePtr<TVProperty> made = MakeNode<TVProperty>();
  TVProperty* raw = made.get();
  raw->IncludeState(nsCreating);
  raw->SetNameRaw(n);
  // A lone model property has no list to free it, so the designer property adopts it; otherwise
  // the model's list remains the owner.
  if (freeStanding)
    raw->AdoptSource(std::move(freeStanding));
  else
    raw->SetSource(model);
  if (TOMNodeList::Add(made) < 0) return nullptr;
  raw->ExcludeState(nsCreating);
  return raw;
}

int TVPropList::Remove(TOMNode* node) {
  auto* property = NodeCast<TVProperty>(node);
  bool own = false;
  if (property && Contains(property) && property->IsOwnChild(property, own)) {
    // Noted before the removal, after which the property may no longer exist. The model node is
    // freed after its view, so the view does not fall back to the inherited node on its way out.
    // Without own status the designer node goes alone and the base's node is left untouched.
    TProperty* source = property->GetSource();
    const int index = TOMPropList::Remove(property);
    TOMNode::Free(source);
    return index;
  }
  return TOMPropList::Remove(node);
}

// Unlike Remove, this refuses an inherited property of the list with -1, so a caller can tell
// whether something of the page's own went.
int TVPropList::RemoveNode(TOMNode* node) {
  if (node && !Contains(node)) return TOMPropList::Remove(node);
  auto* property = NodeCast<TVProperty>(node);
  bool own = false;
  if (!property || !property->IsOwnChild(property, own)) return -1;
  return Remove(property);
}

void TVPropList::ClearAll() {
  bool removed = false;
  // Backwards, since removals move the later items down. Inherited properties are refused by
  // RemoveNode and stay.
  for (int i = Count() - 1; i >= 0; --i)
    if (RemoveNode(TOMPropList::GetItem(i)) >= 0) removed = true;
  if (!removed) return;
  // One rebuild after the loop, and none when nothing was removed.
  if (TDesignerNode* owner = AsDesignerNode(GetOwner())) owner->Rebuild(true);
}

}  // namespace qx
