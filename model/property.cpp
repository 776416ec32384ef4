/*
 * Implements properties, named values that nest below an element, and the list that holds them.
 * Reading reaches outward: an attribute missing on a property is looked up along its chain of
 * bases, and hidden or read-only rules come from the owner when the property sets none. Writing
 * goes to the property's own lists, and changed rules are pushed down to the sub-properties. File
 * values are converted in place between absolute, notation and relative form, first for the
 * property and then below it. Marking a change holds a lock and a state bit, so writing the time
 * stamp does not count as another change.
 */
#include "model/property.h"

#include "foundation/datetime.h"
#include "foundation/exceptions.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "model/selectors.h"

namespace qx {

namespace {

TPropertyPathResolver g_pathResolver;

// The effective bits hold what was worked out from the owner's rules. They are kept apart from the
// explicit pairs, so they can be dropped and computed again without losing what the property
// itself says.
constexpr std::uint16_t kEffHidden = prEffHidden | prEffVisible;
constexpr std::uint16_t kEffReadOnly = prEffReadOnly | prEffWritable;
constexpr std::uint16_t kEffective = kEffHidden | kEffReadOnly;

bool IsPageKind(int kind) {
  return kind == okPage || kind == okSite;
}

// Clears state bits again on every way out of a scope.
struct QuietBits {
  TOMNode* node;
  TOMNodeState bits;
  QuietBits(TOMNode* n, TOMNodeState b) : node(n), bits(b) { node->SetStateQuiet(node->GetState() | bits, false); }
  // The bits are cleared, not put back as they were, so an inner scope with the same bits on the
  // same node ends the outer one's protection early.
  ~QuietBits() { node->SetStateQuiet(node->GetState() & ~bits, false); }
};

bool ListUsable(const TOMNodeList& list) {
  return !list.IsClearing() && !list.IsDestroying();
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty part, so
// callers get at least one step.
std::vector<std::string> SplitAt(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

TOMDef* LookUpElementDefinition(const std::string& key) {
  TObjectModel* model = ElementDefinitions();
  return model ? model->FindDefinition(key) : nullptr;
}

// The "elmtype" values of an element and its base chain, joined with ",".
std::string TypeChain(const TProperty* element) {
  std::string chain;
  std::string previous;
  for (const TProperty* e = element; e; e = e->GetAttributeBase()) {
    const TAttribute* own = e->Attributes().Find("elmtype");
    if (!own) continue;
    const std::string v = own->GetValue();
    // Only a repeat of the value added last is skipped. A chain of a, a, b, a gives "a,b,a".
    if (v.empty() || v == previous) continue;
    AppendDelimited(chain, v, ",");
    previous = v;
  }
  return chain;
}

// The path functions report failure as a text that begins with "?". An empty text does not count
// as failed.
bool Failed(const std::string& path) {
  return !path.empty() && path[0] == '?';
}

// xfile and path values with a drive may stay outside the project and library.
bool StrictFor(int type, const std::string& value) {
  return !((type == 8 || type == 50) && PathHasDrive(value));
}

}  // namespace

void SetPropertyPathResolver(TPropertyPathResolver resolver) {
  g_pathResolver = std::move(resolver);
}

// When both bits of a pair are set, the "not" bit wins and the plain one is dropped, so prHidden
// with prNotHidden leaves prNotHidden. This is the order in which ComputeEffectiveRules tests them
// too.
std::uint16_t NormalizeRules(std::uint16_t word) {
  if ((word & kHiddenPair) == kHiddenPair) word &= ~prHidden;
  if ((word & kReadOnlyPair) == kReadOnlyPair) word &= ~prReadOnly;
  return word;
}

std::int32_t DosDateTimeNow() {
  // The cast passes through an unsigned type, so a stamp with bit 31 set comes out negative.
  // SetModate writes it as signed text and GetModate reads it back as such.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(DosDateTimeFromNow(0, 2099)));
}

// --- construction ------------------------------------------------------------------

TProperty::TProperty(TOMNode* owner) : TProperty(owner, &MakeLists<TOMAttrList, TOMPropList>) {}

TProperty::TProperty(TOMNode* owner, TListsFactory lists) : TAttribute(owner) {
  SetClassTags(kClassTags);
  // The factory gets this node while it is still being built: the TAttribute part is complete, but
  // attributes_ and subProperties_ are not set until the two lines below.
  lists_ = lists(this);
  attributes_ = lists_->AttributeList();
  subProperties_ = lists_->SubPropertyList();
  SetKind(okProperty);
}

TProperty::~TProperty() {
  SetClassTags(kClassTags);
  // The notifier's callback captures this, so it has to leave the source before this node is gone.
  if (templateSource_ && templateNotifier_) templateSource_->RemoveNotifier(templateNotifier_.get());
}

void TProperty::SetTemplateSource(TProperty* source) {
  if (source == templateSource_) return;
  // The old source is left before the pointer changes. One notifier serves every later source,
  // which is why it is created once and then only moved.
  if (templateSource_ && templateNotifier_) templateSource_->RemoveNotifier(templateNotifier_.get());
  templateSource_ = source;
  if (!source) return;
  if (!templateNotifier_) {
    templateNotifier_ = std::make_unique<TOMNodeNotifier>();
    templateNotifier_->OnRelease = [this](TOMNode* node) {
      // When the source goes away first, the pointer is dropped, so neither the destructor nor a
      // later call touches a released node. The comparison ignores a release of any other node.
      if (node == templateSource_) templateSource_ = nullptr;
    };
  }
  source->AddNotifier(templateNotifier_.get());
}

// --- lists and state -------------------------------------------------------------------

void TProperty::PrefetchRelease(int step) const noexcept {
  // Step 0 fetches the list objects themselves. Later steps read those lists to reach their last
  // items, so they profit from step 0 having run before.
  if (step == 0) {
    TOMNode::PrefetchLines(attributes_, sizeof(TOMNodeList));
    TOMNode::PrefetchLines(subProperties_, sizeof(TOMNodeList));
    return;
  }
  attributes_->PrefetchLastItem();
  subProperties_->PrefetchLastItem();
  TAttribute::PrefetchRelease(step);
}

void TProperty::Clear() {
  // Empty lists that nobody hears being cleared: of all the clearing, only the
  // clearing bit would come and go (the node's own bit, which it leaves unset).
  if (attributes_->Count() == 0 && subProperties_->Count() == 0 && attributes_->ClearsUnheard()) {
    if (TOMNode::GetState() & nsClearing) SetStateQuiet(GetState() & ~nsClearing, false);
    return;
  }
  // The clearing bit stays set while both lists empty, and ShouldMarkModified answers false as
  // long as it is there, so the removals do not mark the property as modified.
  QuietBits clearing(this, nsClearing);
  attributes_->Clear();
  subProperties_->Clear();
}

void TProperty::ResetState() {
  TAttribute::ResetState();
  subProperties_->ResetStates();
}

void TProperty::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  // The scope covers the walk through both lists and then the node itself. It gets a null node
  // when the caller leaves this one out.
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  attributes_->IncludeState(bits, deep);
  subProperties_->IncludeState(bits, deep);
  TAttribute::IncludeState(bits, deep, includeSelf);
}

void TProperty::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  attributes_->ExcludeState(bits, deep);
  subProperties_->ExcludeState(bits, deep);
  TAttribute::ExcludeState(bits, deep, includeSelf);
}

bool TProperty::HasSubProperties() const {
  return subProperties_->Count() > 0;
}

// --- caption and attributes --------------------------------------------------------------

std::string TProperty::GetCaption() const {
  const std::string caption = GetAttr("caption");
  return caption.empty() ? GetName() : caption;
}

void TProperty::SetCaption(const std::string& caption) {
  // GetCaption falls back to the name, so setting the caption "width" on a property named "width"
  // that has no caption adds no attribute.
  if (GetCaption() == caption) return;
  const TAttribute* old = attributes_->Find("caption");
  // The old text reported in the event is the property's own attribute. It is empty when the
  // caption was inherited or taken from the name.
  const std::string oldCaption = old ? old->GetValue() : std::string();
  SetAttr("caption", caption);
  if (!OMNotificationsLocked() && !HasState(nsCreating | nsDetached | nsLoading))
    PropertyChanged(this, evCaptionChanged);
  if (Broadcasts()) DispatchNodeEvent(evCaptionChanged, GetOwner(), this, nullptr, oldCaption, caption);
}

// The nearest holder wins: the property's own attribute hides one of the same name on its base,
// even when its value is empty.
TAttribute* TProperty::FindAttributeInherited(const std::string& name) const {
  for (const TProperty* p = this; p; p = p->GetAttributeBase()) {
    // Most properties hold no attributes of their own.
    if (p->attributes_->Count() > 0)
      if (TAttribute* a = p->attributes_->Find(name)) return a;
    // A property that is its own base ends the walk here, which would otherwise not end.
    if (p->GetAttributeBase() == p) break;
  }
  return nullptr;
}

std::string TProperty::GetAttr(const std::string& name) const {
  // A list that is being cleared or destroyed is not searched, and the caller gets an empty text
  // as for a missing attribute.
  if (!ListUsable(*attributes_)) return std::string();
  const TAttribute* a = FindAttributeInherited(name);
  return a ? a->GetValue() : std::string();
}

void TProperty::SetAttr(const std::string& name, const std::string& value) {
  if (!ListUsable(*attributes_)) return;
  // Only the own list is searched. Setting an inherited attribute therefore adds one here and
  // leaves the base as it is.
  TAttribute* a = attributes_->Find(name);
  if (!a) a = attributes_->Add(name);
  if (a) a->SetValue(value);
}

bool TProperty::GetAttrBool(const std::string& name) const {
  return SameText(GetAttr(name), "true");
}

void TProperty::SetAttrBool(const std::string& name, bool flag) {
  SetAttr(name, flag ? "true" : "false");
}

// Recognizes the two attributes that marking a change involves. ShouldMarkModified uses this so
// that writing them does not mark the property once more. An attribute of another owner does not
// count.
bool TProperty::IsModificationAttr(const TOMNode* attribute) const {
  if (!attribute || attribute->GetOwner() != this) return false;
  const std::string name = attribute->GetName();
  return SameText(name, "modified") || SameText(name, "modate");
}

// --- sub-values ----------------------------------------------------------------------------

TProperty* TProperty::FindByPath(const std::string& path) const {
  // Step by step along the text, each name trimmed into one reused text: a
  // reader asks this for deep paths once per tag.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t begin = 0, end = path.size();
  while (begin < end && blank(path[begin])) ++begin;
  while (end > begin && blank(path[end - 1])) --end;
  if (begin == end) return nullptr;
  const TProperty* node = this;
  std::string part;
  // " a . b " looks up "a" and then "b" below it. A path ending in a dot, such as "a.", looks up
  // an empty name as its last step.
  for (size_t at = begin;;) {
    size_t dot = path.find('.', at);
    if (dot == std::string::npos || dot > end) dot = end;
    size_t a = at, b = dot;
    while (a < b && blank(path[a])) ++a;
    while (b > a && blank(path[b - 1])) --b;
    part.assign(path, a, b - a);
    node = node->subProperties_->Find(part);
    if (!node) return nullptr;
    if (dot == end) break;
    at = dot + 1;
  }
  return const_cast<TProperty*>(node);
}

std::string TProperty::GetSubValue(const std::string& path) const {
  if (path.empty() || !ListUsable(*subProperties_)) return std::string();
  const TProperty* found = nullptr;
  // A slash means the path may leave this property, so it goes to the installed resolver, or to
  // FindPropertyByPath when none is set. Without a slash the steps stay below this property and,
  // unlike in FindByPath, their names are not trimmed.
  if (path.find('/') != std::string::npos) {
    auto* start = const_cast<TProperty*>(this);
    found = g_pathResolver ? g_pathResolver(start, path) : FindPropertyByPath(start, path, false);
  } else {
    // Each dotted step, the last one too, names a sub-property of the one before.
    found = this;
    for (const std::string& part : SplitAt(path, '.')) {
      found = found->subProperties_->Find(part);
      if (!found) break;
    }
  }
  return found ? found->GetValue() : std::string();
}

// The name is taken whole, so a dot in it does not make a step. SetSubValueByPath is the one that
// splits and creates nested properties.
void TProperty::SetSubValue(const std::string& name, const std::string& value) {
  if (!ListUsable(*subProperties_)) return;
  if (TProperty* p = subProperties_->FindOrAdd(name)) p->SetValue(value);
}

bool TProperty::GetSubBool(const std::string& path) const {
  return SameText(GetSubValue(path), "true");
}

void TProperty::SetSubBool(const std::string& name, bool flag) {
  SetSubValue(name, flag ? "true" : "false");
}

// Walks the dotted path, creating what is missing, and sets the value on the last step. For
// "box:x.w" the step "box" gets the type code named "x" and "w" gets code 4. Both codes matter
// only for properties created here, as an existing one keeps its type.
void TProperty::SetSubValueByPath(const std::string& path, const std::string& value) {
  TProperty* node = this;
  const TProperty* element = GetOwnerElement();
  const std::string typeName = element ? ElementKindName(element->GetElementType()) : std::string();
  for (const std::string& part : SplitAt(path, '.')) {
    const size_t colon = part.find(':');
    const std::string name = Trim(colon == std::string::npos ? part : part.substr(0, colon));
    const int code = colon == std::string::npos ? 4 : PropertyTypeFromName(Trim(part.substr(colon + 1)));
    TProperty* next = node->subProperties_->Find(name);
    if (!next) {
      next = node->subProperties_->AddProperty(name, static_cast<std::uint8_t>(code));
      // Steps created before a failed one stay in place, without the value.
      if (!next) return;
      // The key is built after adding, because GetDottedName climbs through the owners. With
      // element type "img" and a new "w" below "box" it is ".img.box.w".
      TOMDef* def = LookUpElementDefinition("." + typeName + "." + next->GetDottedName());
      if (!def) def = LookUpElementDefinition(".dummy.prop");
      // A defined property takes its definition's type; the type in the path
      // counts for the undefined ones, whose template fallback leaves it alone.
      next->SetDefinition(def);
    }
    node = next;
  }
  node->SetValue(value);
}

// --- definition ------------------------------------------------------------------------------

void TProperty::SetDefinition(TOMDef* definition) {
  definition_ = definition;
  // A null definition clears the link and leaves the value type as it was.
  if (!definition) return;
  const TOMDefTraits& traits = definition->Traits();
  // The type is left alone in one case: the definition has code 0 and its template is taken as it
  // is. Code 0 without that flag is stored as 0.
  if (traits.TypeCode != 0 || !traits.TemplateAsIs) SetValueType(static_cast<std::uint8_t>(traits.TypeCode));
}

bool TProperty::IsThemeable() {
  // The own attribute decides as soon as it exists, so "false" here overrules a definition that
  // says "true". An attribute on the base is not consulted.
  if (const TAttribute* own = attributes_->Find("theme")) return SameText(own->GetValue(), "true");
  TOMDef* def = definition_;
  if (!def) {
    const TProperty* element = GetOwnerElement();
    // An element has an empty dotted name and so no key of this form. A definition found here is
    // used for this answer and not stored.
    if (element && element != this)
      def = LookUpElementDefinition("." + ElementKindName(element->GetElementType()) + "." + GetDottedName());
  }
  return def && SameText(def->GetAttribute("theme"), "true");
}

// --- names and paths -------------------------------------------------------------------------

TProperty* TProperty::GetOwnerElement() const {
  // The search starts at the node itself, so an element is its own owner element.
  for (const TOMNode* n = this; n; n = n->GetOwner())
    if (IsElementKind(n->GetKind())) return const_cast<TProperty*>(NodeCast<const TProperty>(n));
  return nullptr;
}

// Puts each owner's name in front until an element is reached, whose name is left out. "w" inside
// "box" gives "box.w", and an element itself gives an empty text.
std::string TProperty::GetDottedName() const {
  std::string path;
  for (const TOMNode* n = this; n && !IsElementKind(n->GetKind()) && NodeCast<const TProperty>(n); n = n->GetOwner())
    path = path.empty() ? n->GetName() : n->GetName() + "." + path;
  return path;
}

std::string TProperty::GetCaptionPath() const {
  std::string path;
  for (const TOMNode* n = this; n && !IsElementKind(n->GetKind()); n = n->GetOwner()) {
    const auto* p = NodeCast<const TProperty>(n);
    if (!p) break;
    path = path.empty() ? p->GetCaption() : p->GetCaption() + " | " + path;
  }
  return path;
}

// Builds the path from the inside out and stops before a page or site. For "box" inside "form" it
// gives "/form/box". If "form" matches stopTypes the result is "box", without the leading slash,
// and if the innermost element matches it is "/".
std::string TProperty::GetElementPath(const std::string& stopTypes) const {
  std::string path;
  bool stopped = false;
  for (const TProperty* e = GetOwnerElement(); e && IsElementKind(e->GetKind()) && !IsPageKind(e->GetKind());
       e = NodeCast<const TProperty>(e->GetOwner())) {
    // This is a plain text search in the joined chain, so a part of a type name matches too, and a
    // match on a base type counts as well.
    if (!stopTypes.empty() && TypeChain(e).find(stopTypes) != std::string::npos) {
      stopped = true;
      break;
    }
    path = "/" + e->GetName() + path;
  }
  if (stopped && !path.empty() && path[0] == '/') path.erase(0, 1);
  return path.empty() ? "/" : path;
}

std::string TProperty::GetFilePath() const {
  const TProperty* element = GetOwnerElement();
  if (!element) return std::string();
  // A page or site answers with its own file name even when that is empty. The climb below is for
  // the other elements.
  if (IsPageKind(element->GetKind())) return element->GetFileName();
  for (const TOMNode* n = element; n && IsElementKind(n->GetKind()); n = n->GetOwner()) {
    const auto* e = NodeCast<const TProperty>(n);
    if (!e) break;
    // At each level the element's own file comes before its definition file, and the nearest level
    // with either one wins.
    std::string file = e->GetFileName();
    if (file.empty()) file = e->GetDefinitionFile();
    if (!file.empty()) return file;
  }
  return std::string();
}

// --- rules -----------------------------------------------------------------------------------

void TProperty::ParseRules() {
  // The attribute is read on first need and prUnread marks that it is still due, so later calls
  // cost one test.
  if (!(rules_ & prUnread)) return;
  // Read for every property a page builds: the name is made once.
  static const std::string kRulesAttr = "rules";
  if (FindAttributeInherited(kRulesAttr)) {
    // The parsed word lacks prUnread while rules_ still has it. The two differ, so SetRules does
    // not return early and the result reaches the sub-properties.
    const std::uint16_t parsed = ParsePropertyFlags(GetAttr(kRulesAttr)) & ~prUnread;
    SetRules(parsed);
  }
  rules_ &= ~prUnread;
}

// The effective bits are computed anew at each call. Unless both pairs are set here, that asks the
// owner, which asks its own owner in turn, so the cost grows with the depth.
std::uint16_t TProperty::GetRules() {
  ParseRules();
  return ComputeEffectiveRules(0, true);
}

void TProperty::SetRules(std::uint16_t word) {
  word = NormalizeRules(word);
  if (word == rules_) return;
  // The word is stored before the computation because ComputeEffectiveRules looks at the explicit
  // pairs in rules_ to decide whether the owner has to be asked.
  rules_ = word;
  rules_ = NormalizeRules(ComputeEffectiveRules(0, true));
  PushRules(rules_);
}

std::uint16_t TProperty::OwnerRules() {
  auto* owner = NodeCast<TProperty>(GetOwner());
  return owner ? owner->GetRules() : 0;
}

std::uint16_t TProperty::InheritedRules() {
  std::uint16_t word = OwnerRules();
  // An owner that says nothing about a pair, or no owner at all, counts as visible and writable.
  // Without an owner the word 0 becomes prEffVisible with prEffWritable.
  if ((word & (kHiddenPair | kEffHidden)) == 0) word |= prEffVisible;
  if ((word & (kReadOnlyPair | kEffReadOnly)) == 0) word |= prEffWritable;
  return word;
}

// Derives the effective bits from word, not from the explicit bits in rules_. A property with
// prHidden under a visible owner, called with word 0, ends with prHidden and prEffVisible
// together. A reader must therefore test the explicit pair before the effective bits, as IsHidden
// does.
std::uint16_t TProperty::ComputeEffectiveRules(std::uint16_t word, bool inherit) {
  // The owner is asked when the word is silent on both pairs, unless the property itself decides
  // both. In that case the word stays 0 and all effective bits end up cleared.
  if (inherit && (word & (kHiddenPair | kEffHidden | kReadOnlyPair | kEffReadOnly)) == 0 &&
      !((rules_ & kHiddenPair) && (rules_ & kReadOnlyPair)))
    word = InheritedRules();
  rules_ &= ~kEffHidden;
  // Explicit bits of the word come before its effective ones, and "not" comes first within the
  // pair. An owner's prHidden thus becomes prEffHidden here, one level down.
  if (word & prNotHidden)
    rules_ |= prEffVisible;
  else if (word & prHidden)
    rules_ |= prEffHidden;
  else if (word & prEffVisible)
    rules_ |= prEffVisible;
  else if (word & prEffHidden)
    rules_ |= prEffHidden;
  rules_ &= ~kEffReadOnly;
  if (word & prNotReadOnly)
    rules_ |= prEffWritable;
  else if (word & prReadOnly)
    rules_ |= prEffReadOnly;
  else if (word & prEffWritable)
    rules_ |= prEffWritable;
  else if (word & prEffReadOnly)
    rules_ |= prEffReadOnly;
  return rules_;
}

void TProperty::PushRules(std::uint16_t word) {
  for (int i = 0; i < subProperties_->Count(); ++i) subProperties_->GetItem(i)->InheritRules(word);
}

// Takes over rules pushed by the owner and passes them on only if something changed that this
// property does not decide itself. If the owner becomes hidden, a child without explicit bits
// turns to prEffHidden and pushes on, while a child with prNotHidden stops the change there.
void TProperty::InheritRules(std::uint16_t ownerWord) {
  const std::uint16_t old = rules_;
  ComputeEffectiveRules(ownerWord, false);
  const bool hiddenChanged = !(rules_ & kHiddenPair) && (old & kEffHidden) != (rules_ & kEffHidden);
  const bool readOnlyChanged = !(rules_ & kReadOnlyPair) && (old & kEffReadOnly) != (rules_ & kEffReadOnly);
  if (!hiddenChanged && !readOnlyChanged) return;
  std::uint16_t w = ownerWord;
  // One pair may have changed while the other is decided here. The owner's bits for a decided pair
  // are replaced by this property's own, so a hidden owner's prHidden does not pass a prNotHidden
  // on its way down.
  if (rules_ & prNotHidden) {
    w = (w & ~(prHidden | prEffHidden)) | prNotHidden | prEffVisible;
  } else if (rules_ & prHidden) {
    w = (w & ~(prNotHidden | prEffVisible)) | prHidden | prEffHidden;
  }
  if (rules_ & prNotReadOnly) {
    w = (w & ~(prReadOnly | prEffReadOnly)) | prNotReadOnly | prEffWritable;
  } else if (rules_ & prReadOnly) {
    w = (w & ~(prNotReadOnly | prEffWritable)) | prReadOnly | prEffReadOnly;
  }
  PushRules(NormalizeRules(w));
}

void TProperty::OwnerChanged() {
  TAttribute::OwnerChanged();
  const std::uint16_t old = rules_;
  // The effective bits belong to the previous owner. They are cleared first, because left in the
  // word they would make ComputeEffectiveRules skip the new owner.
  rules_ &= ~kEffective;
  ComputeEffectiveRules(rules_, true);
  const bool hiddenChanged = !(rules_ & kHiddenPair) && (old & kEffHidden) != (rules_ & kEffHidden);
  const bool readOnlyChanged = !(rules_ & kReadOnlyPair) && (old & kEffReadOnly) != (rules_ & kEffReadOnly);
  if (hiddenChanged || readOnlyChanged) PushRules(rules_);
}

void TProperty::ReparseRules() {
  // Setting prUnread makes GetRules read the attribute again. The explicit bits are kept, so they
  // remain in force if no such attribute is found.
  rules_ = (rules_ & ~kEffective) | prUnread;
  SetRules(GetRules());
}

// Asks the nearest element above, starting at the owner and not at this node. Without an element
// above, the answer is false and IsHidden and IsReadOnly use the element rules instead.
bool TProperty::UsesOwnRules() {
  for (TOMNode* n = GetOwner(); n; n = n->GetOwner())
    if (IsElementKind(n->GetKind())) {
      auto* element = NodeCast<TProperty>(n);
      return element && element->UsesOwnRules();
    }
  return false;
}

bool TProperty::IsHidden() {
  if (!UsesOwnRules()) return ElementRuleA();
  if (RulesOverridden()) return false;
  const std::uint16_t w = GetRules();
  auto* owner = NodeCast<TProperty>(GetOwner());
  // The own prHidden bit answers when the property decides for itself, is not effectively hidden,
  // or has nobody above to ask. Only a property hidden through its owner climbs on: with
  // prEffHidden alone it asks the owner, whose prHidden then gives true.
  if ((w & kHiddenPair) || !(w & kEffHidden) || !owner || IsPageKind(GetKind())) return (w & prHidden) != 0;
  return owner->IsHidden();
}

bool TProperty::IsReadOnly() {
  if (!UsesOwnRules()) return ElementRuleB();
  if (RulesOverridden()) return false;
  const std::uint16_t w = GetRules();
  auto* owner = NodeCast<TProperty>(GetOwner());
  // The same climb as in IsHidden, with the read-only pair: an explicit bit ends it, and
  // prEffReadOnly alone passes the question to the owner.
  if ((w & kReadOnlyPair) || !(w & kEffReadOnly) || !owner || IsPageKind(GetKind())) return (w & prReadOnly) != 0;
  return owner->IsReadOnly();
}

// Drops the inherited link of everything below, level by level. The link of this property itself
// stays.
void TProperty::ResetSubProperties() {
  for (int i = 0; i < subProperties_->Count(); ++i) {
    TProperty* p = subProperties_->GetItem(i);
    p->SetInherited(nullptr);
    p->ResetSubProperties();
  }
}

// --- modified flag and time stamp --------------------------------------------------------------

void TProperty::SetModified(bool flag) {
  // An unchanged flag sends no broadcast, and none goes out while the property is detached,
  // loading or being stamped.
  if (HasState(nsDetached | nsLoading | nsStamping) || flag == modified_) return;
  modified_ = flag;
  BroadcastModified(this);
}

std::int32_t TProperty::GetModate() const {
  const TAttribute* a = FindAttributeInherited("modate");
  // A missing attribute and a text that is not a number both give 0. The stamp may also come from
  // a base.
  return a ? ToIntDef(Trim(a->GetValue()), 0) : 0;
}

void TProperty::SetModate(std::int32_t stamp) {
  // The comparison includes an inherited stamp, so an equal one on the base means that no own
  // attribute is written.
  if (HasState(nsClearing | nsDetached | nsLoading | nsStamping | nsResetting) || stamp == GetModate()) return;
  // Writing the attribute can report a change of its own. The bit makes ShouldMarkModified refuse
  // it, which keeps the stamp from causing the next stamp.
  QuietBits stamping(this, nsStamping);
  SetAttr("modate", std::to_string(stamp));
}

void TProperty::MarkModified() {
  if (HasState(nsThemePreview)) return;
  // The lock spans both steps. Under it TEParameter::SetValue stores the stamp's text and returns
  // before sending anything.
  TOMNotificationLock lock;
  SetModified(true);
  SetModate(DosDateTimeNow());
}

bool TProperty::ShouldMarkModified(TOMNode* node, int kind) {
  if (!node || kind == evListCleared) return false;
  if (HasState(nsClearing | nsConstructing | nsRemoved | nsDetached | nsLoading | nsThemePreview)) return false;
  // While the property is being created, these kinds are refused only when they concern the
  // property itself. The same kinds from a node below it still pass this test.
  if (node == this && HasState(nsCreating) && kind >= 6 && kind <= 9) return false;
  if (HasState(nsStamping)) return false;
  return !IsModificationAttr(node);
}

// --- file values -----------------------------------------------------------------------------

void TProperty::ConvertOwnFileValue(const std::function<std::string(const std::string& value)>& convert) {
  if (!IsFileValueType(GetValueType())) return;
  const std::string value = GetValue();
  std::string result;
  try {
    result = convert(value);
  } catch (const Exception&) {
    return;  // the organizer has logged why
  }
  if (!Failed(result) && !SamePathText(result, value)) SetValue(result);
}

void TProperty::MakeFileValuesAbsolute() {
  ConvertOwnFileValue([this](const std::string& value) {
    if (!IsRelativeFileValue(value)) return value;
    const std::string referrer = GetFilePath();
    // Without a referring file there is nothing to resolve a relative value against, so it stays
    // as it is.
    if (referrer.empty()) return value;
    return ResolveNotationPath(ResolveAgainstReferrer(referrer, value), true);
  });
  // The walk goes on below even when this property holds no file value, since its sub-properties
  // have types of their own.
  for (int i = 0; i < subProperties_->Count(); ++i) subProperties_->GetItem(i)->MakeFileValuesAbsolute();
}

void TProperty::MakeFileValuesRelative() {
  ConvertOwnFileValue([this](const std::string& value) {
    if (!IsAbsoluteFileValue(value)) return value;
    const bool strict = StrictFor(GetValueType(), value);
    std::string result = value;
    try {
      const std::string notation = ToNotationPath(result, strict);
      // A failed notation still leaves the absolute path for the relative step below, whereas an
      // exception gives up and keeps the value.
      if (!Failed(notation)) result = notation;
    } catch (const Exception&) {
      return value;
    }
    const std::string referrer = GetFilePath();
    if (!referrer.empty()) {
      try {
        const std::string relative = ToRelativePathFrom(referrer, result, strict);
        // The relative form is preferred. If it cannot be made, the value keeps the notation form
        // or, failing that, the absolute path.
        if (!Failed(relative)) result = relative;
      } catch (const Exception&) {
        // keeps the notation form
      }
    }
    return result;
  });
  for (int i = 0; i < subProperties_->Count(); ++i) subProperties_->GetItem(i)->MakeFileValuesRelative();
}

void TProperty::RebaseFileValues(const std::string& newReferrer) {
  ConvertOwnFileValue([this, &newReferrer](const std::string& value) {
    if (!IsAbsoluteFileValue(value)) return value;
    std::string referrer;
    try {
      referrer = ToNotationPath(newReferrer, true);
    } catch (const Exception&) {
      // An exception is turned into the "?" form, so both ways of failing lead to the plain
      // relative path below.
      referrer = "?";
    }
    if (Failed(referrer)) return ExtractRelativePath(newReferrer, value);
    const bool strict = StrictFor(GetValueType(), value);
    const std::string notation = ToNotationPath(value, strict);
    if (Failed(notation)) return value;
    std::string result = ToRelativePathFrom(referrer, notation, false);
    if (Failed(result)) return value;
    // A drive in the result means that no relative path came out, so the notation form is tried
    // once more, this time without the strict check.
    if (PathHasDrive(result)) result = ToNotationPath(result, false);
    return Failed(result) ? value : result;
  });
  for (int i = 0; i < subProperties_->Count(); ++i) subProperties_->GetItem(i)->RebaseFileValues(newReferrer);
}

// --- assignment -------------------------------------------------------------------------------

void TProperty::AssignTo(TOMNode* target, bool deep) {
  TAttribute::AssignTo(target, deep);
  auto* t = NodeCast<TProperty>(target);
  if (!t) target->AssignError(this);
  // GetCaption also gives an inherited caption or the name. The target receives it as an attribute
  // of its own unless it already shows the same caption.
  t->SetCaption(GetCaption());
  t->userDefined_ = userDefined_;
  // This follows the base call, which has copied the type, so a definition with a type code has
  // the last word on it.
  t->SetDefinition(definition_);
  if (deep && IsFileValueType(GetValueType())) {
    // A copy may land in another file: a relative value goes along as the file it names.
    const std::string value = GetValue();
    const std::string referrer = GetFilePath();
    // Values with either of these two beginnings are copied unchanged, although they count as
    // relative.
    if (IsRelativeFileValue(value) && !StartsWithText(value, ":\\") && !StartsWithText(value, "\\cpn") &&
        !referrer.empty()) {
      try {
        const std::string absolute = ResolveNotationPath(ResolveAgainstReferrer(referrer, value), true);
        // The base call has already stored the value as it was. This replaces it, so a failure
        // before this point leaves a usable copy.
        if (!Failed(absolute)) t->SetValue(absolute);
      } catch (const Exception&) {
        // the copy keeps the value as it was
      }
    }
  }
  // Attributes are matched by name and added where missing. This loop removes none, so those that
  // only the target has remain.
  for (int i = 0; i < attributes_->Count(); ++i) {
    TAttribute* a = attributes_->GetItem(i);
    TAttribute* ta = t->attributes_->Find(a->GetName());
    if (!ta) ta = t->attributes_->Add(a->GetName());
    if (ta) ta->Assign(a, deep);
  }
  // Sub-properties merge in the same way, also when deep is false. The flag is handed on and
  // decides at each level whether relative file values are resolved.
  for (int i = 0; i < subProperties_->Count(); ++i) {
    TProperty* p = subProperties_->GetItem(i);
    TProperty* tp = t->subProperties_->Find(p->GetName());
    if (!tp) tp = t->subProperties_->AddProperty(p->GetName(), p->GetValueType());
    if (tp) tp->Assign(p, deep);
  }
}

void TProperty::CopyTo(TProperty* target, bool deep) {
  if (target) target->Assign(this, deep);
}

// --- TOMPropList -----------------------------------------------------------------------------

TOMPropList::TOMPropList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMPropList(owner, TProperty::StaticClass(), allowedKinds) {}

TProperty* TOMPropList::Find(const std::string& name) const {
  return NodeCast<TProperty>(FindByName(name));
}

TProperty* TOMPropList::FindOrAdd(const std::string& name) {
  if (TProperty* p = Find(name)) return p;
  return NodeCast<TProperty>(AddNew(name));
}

std::string TOMPropList::GetValue(const std::string& name) const {
  const TProperty* p = Find(name);
  return p ? p->GetValue() : std::string();
}

// A missing property is created even when the value to set is empty.
void TOMPropList::SetValue(const std::string& name, const std::string& value) {
  if (TProperty* p = FindOrAdd(name)) p->SetValue(value);
}

bool TOMPropList::GetBool(const std::string& name) const {
  return SameText(GetValue(name), "true");
}

void TOMPropList::SetBool(const std::string& name, bool flag) {
  SetValue(name, flag ? "true" : "false");
}

std::string TOMPropList::GetCaption(const std::string& name) const {
  const TProperty* p = Find(name);
  return p ? p->GetCaption() : std::string();
}

void TOMPropList::SetCaption(const std::string& name, const std::string& caption) {
  if (TProperty* p = FindOrAdd(name)) p->SetCaption(caption);
}

NodePtr<TProperty> TOMPropList::CreateProperty(const std::string& name, std::uint8_t type) {
  // The shortcut holds for lists whose item class is exactly TProperty. A list of a derived class
  // goes through CreateNode, which makes the right kind of node.
  if (&ItemClass() == &TProperty::StaticClass()) {
    // Readers make plain properties by the thousand. Made as an item, such a
    // property ends up with no more than its name and type: the states it
    // passes through on the way end where they began, and its naming reaches
    // nobody while it has no owner and does not broadcast.
    if (IsClearing() || IsDestroying()) return nullptr;
    const std::string n = CreatedNodeName(name);
    NodePtr<TProperty> property = MakeNode<TProperty>();
    property->SetNameRaw(n);
    property->SetValueType(type);
    return property;
  }
  // The type is set while the node is still being made, in the same state
  // change that names it.
  const std::function<void(TOMNode*)> setType = [type](TOMNode* made) {
    if (auto* p = NodeCast<TProperty>(made)) p->SetValueType(type);
  };
  NodePtr<TOMNode> node = CreateNode(name, &setType);
  auto* p = NodeCast<TProperty>(node.get());
  if (!p) return nullptr;
  NodePtr<TProperty> property(p);
  (void)node.release();
  return property;
}

TProperty* TOMPropList::AddProperty(const std::string& name, std::uint8_t type) {
  NodePtr<TProperty> property = CreateProperty(name, type);
  if (!property) return nullptr;
  TProperty* raw = property.get();
  // The raw pointer is taken before Add receives the NodePtr, and it is handed out only if Add
  // reports an index of 0 or more.
  return Add(property) >= 0 ? raw : nullptr;
}

// Looks in this list first and then below each item in turn. The index counts within the list
// where the property was found: the second sub-property of some item gives 1, with no hint of
// which item it was.
int TOMPropList::IndexOfDeep(const TProperty* property) const {
  if (IsClearing()) return -1;
  const int here = IndexOf(property);
  if (here >= 0) return here;
  for (int i = 0; i < Count(); ++i) {
    const int below = GetItem(i)->SubProperties().IndexOfDeep(property);
    if (below >= 0) return below;
  }
  return -1;
}

void TOMPropList::DeleteByName(const std::string& name) {
  const TProperty* p = Find(name);
  if (!p) return;
  const int index = IndexOfDeep(p);
  // The index fits this list because the property came from Find on the same list, so the first
  // level of the search meets it. While the list is being cleared the index is -1 and nothing is
  // deleted.
  if (index >= 0) Delete(index);
}

}  // namespace qx
