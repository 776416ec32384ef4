/*
 * Implements the element tree of the object model: nodes that own a child list and may derive from
 * a base element, against whose children they are matched by name. Bases are counted in refCount_,
 * so a base is taken with SetBase and given back with DropBase, and the last release may free the
 * tree the base belongs to. Design rules are a bit word in which explicit bits are given and
 * effective bits are computed from them or from the owner; changes are pushed down to the
 * children. A child list holds live elements and tombstones (deleted ones) side by side, hands
 * page and site to what enters it and makes names unique within a scope path. Name checks and
 * scope searches also read program-wide state: the current paste target and the suspend flag.
 */
#include "model/element.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/selectors.h"

namespace qx {

// --- design rules ----------------------------------------------------------------------

const TDesignRulePair kDesignRulePairs[4] = {
    {drDeletable, drNoDelete, drEffDeletable, drEffNoDelete},
    {drSelectable, drNoSelect, drEffSelectable, drEffNoSelect},
    {drNotReadOnly, drReadOnly, drEffWritable, drEffReadOnly},
    {drAddChild, drNoAddChild, drEffAddChild, drEffNoAddChild},
};

namespace {

// Indexes into kDesignRulePairs, so they must follow the order of that table. The read-only pair
// sits at index 2 and is addressed by that number in DesignRulesFromBase.
constexpr int kPairDelete = 0, kPairSelect = 1, kPairAddChild = 3;

// Mask of the computed bits of the four pairs; OwnerChanged clears them with it before computing
// them again.
std::uint32_t EffectiveBits() {
  std::uint32_t bits = 0;
  for (const TDesignRulePair& p : kDesignRulePairs) bits |= p.Effective();
  return bits;
}

// When this holds, nothing is left to inherit, so callers pass 0 as the owner's word and save the
// climb through the owners.
bool HasAllExplicitPairs(std::uint32_t word) {
  for (const TDesignRulePair& p : kDesignRulePairs)
    if (!(word & p.Explicit())) return false;
  return true;
}

// --- program-wide state ---

TBaseElement*& CurrentElementSlot() {
  // A function-local static is built at the first call, so the slot can be used even while other
  // source files are still running their initializers.
  static TBaseElement* element = nullptr;
  return element;
}
bool& NameCheckSlot() {
  static bool suspended = false;
  return suspended;
}
bool& PasteConflictSlot() {
  static bool conflict = false;
  return conflict;
}
TElementServices& Services() {
  static TElementServices services;
  return services;
}

// The kinds that hold element trees without being part of them; TryFree ends its climb just below
// such a node.
bool IsTopKind(const TOMNode* node) {
  const int kind = node->GetKind();
  return kind == okPage || kind == okSite || kind == okProject;
}

void Beep(int times) {
  for (int i = 0; i < times; ++i) MessageBeep();
}

// Drops control characters as well as blanks, inside the text too: "My Box" gives "MyBox". The
// cast to unsigned keeps bytes from 0x80 up, which would compare as negative where char is signed.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) > ' ') out += c;
  return out;
}

// "Box12" gives "Box", but "12" gives an empty text, so callers need a fallback name.
std::string WithoutTrailingDigits(std::string text) {
  while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.pop_back();
  return text;
}

// 0 when the text is no hexadecimal number of up to eight digits (blanks around it aside).
std::uint32_t HexToId(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  if (begin == end || end - begin > 8) return 0;
  std::uint32_t value = 0;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    std::uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    else
      return 0;
    // Each digit moves the value up by four bits: "1A" gives 1, then 1 * 16 + 10 = 26. The limit
    // of eight digits keeps the shifts from pushing bits out of the 32.
    value = value << 4 | digit;
  }
  return value;
}

// Tells the user first and raises afterwards with the same text. The scope "/" is worded as the
// page, any other scope is quoted as its path.
[[noreturn]] void RaiseScopeDuplicate(const std::string& name, const std::string& scope) {
  const std::string message = scope == "/" ? Format("Name \"%s\" is duplicate in page.", name)
                                           : Format("Name \"%s\" is duplicate in \"%s\".", name, scope);
  ShowMessage(message, TMsgDlgType::mtError);
  RaiseOMError<EOMInternalError>(message);
}

// Does nothing while the base definitions load, and a type without a kind name has nothing to
// clash with. Suspending the name checks does not switch this test off when it is reached through
// ValidateName.
void CheckKindName(const TBaseElement* element, const std::string& name) {
  if (LoadingBaseDefinitions()) return;
  const std::string kind = ElementKindName(element->GetElementType());
  if (!kind.empty() && SameText(name, kind))
    RaiseOMErrorFmt<EOMInternalError>("Element type can not be used as an element name. \"%s\"", name);
}

// Sets a state bit for the life of the guard; leaves it when it was set already.
class StateBit {
public:
  // had_ is read before Set runs, so an inner guard on the same bit finds it set and leaves the
  // clearing to the outer one.
  StateBit(TOMNode* node, TOMNodeState bit) : node_(node), bit_(bit), had_(node->HasState(bit)) { Set(); }
  ~StateBit() {
    // Takes away this one bit from the state as it is now, so other bits changed during the
    // guard's life survive.
    if (!had_) node_->SetStateQuiet(node_->GetState() & ~bit_, false);
  }
  void Set() { node_->SetStateQuiet(node_->GetState() | bit_, false); }

private:
  TOMNode* node_;
  TOMNodeState bit_;
  bool had_;
};

}  // namespace

// When both explicit bits of a pair are set, the allow bit stays. ComputeDesignRules decides such
// a conflict differently for the pairs other than read-only, so it matters which of the two sees
// the word first.
std::uint32_t NormalizeDesignRules(std::uint32_t word) {
  for (const TDesignRulePair& p : kDesignRulePairs)
    if ((word & p.Allow) && (word & p.Deny)) word &= ~p.Deny;
  return word;
}

// The paste target. While one is set, scope paths are walked from it instead of from the element
// being named, and ValidateName checks the "uniquein" scope.
TBaseElement* CurrentElement() {
  return CurrentElementSlot();
}
void SetCurrentElement(TBaseElement* element) {
  CurrentElementSlot() = element;
}
// While this is set, ValidateName skips the scope and base class checks, ValidateNodeName does
// nothing, and UniqueElementName returns an empty text, which Add takes as "keep the name".
bool NameCheckSuspended() {
  return NameCheckSlot();
}
void SetNameCheckSuspended(bool suspended) {
  NameCheckSlot() = suspended;
}
bool PasteConflict() {
  return PasteConflictSlot();
}
void SetPasteConflict(bool conflict) {
  PasteConflictSlot() = conflict;
}

// Each callback may be left empty: CanPaste then answers false, the clipboard commands do nothing,
// and SaveToFile logs an error event, which makes it raise.
void SetElementServices(TElementServices services) {
  Services() = std::move(services);
}
const TElementServices& ElementServices() {
  return Services();
}

// A kind named "button" gives "\cpn\button.qxel". EnsureElementId compares file names with this
// path to recognise standard definitions.
std::string StandardDefinitionFile(int elementType) {
  return "\\cpn\\" + ElementKindName(elementType) + ".qxel";
}

// --- construction and release -------------------------------------------------------------

TBaseElement::TBaseElement(TOMNode* owner)
    : TBaseElement(owner, &MakeLists<TOMAttrList, TOMPropList>, &MakeElementList<TElementList>) {}

TBaseElement::TBaseElement(TOMNode* owner, TListsFactory lists, TChildListFactory children) : TProperty(owner, lists) {
  SetClassTags(kClassTags);
  SetKind(okElement);
  SetBroadcasts(false);
  // Made last and with this element as owner, so the factory gets a node whose class tags and kind
  // are already set.
  children_ = children(this);
}

TBaseElement::~TBaseElement() {
  // The derived parts are gone by now, so the tags are put back to those of this class before the
  // node is used further.
  SetClassTags(kClassTags);
  MarkDestroying();
  // The base and the linked node were given raw pointers to these notifiers. They must let go of
  // them here, before the members that own the notifiers are destroyed. No reference is given back
  // at this point; that is the work of DropBase in BeforeDestruction.
  if (base_ && baseNotifier_) base_->RemoveNotifier(baseNotifier_.get());
  if (linkedNode_ && linkNotifier_) linkedNode_->RemoveNotifier(linkNotifier_.get());
  base_ = nullptr;
  linkedNode_ = nullptr;
  children_.reset();
}

// Runs its steps once, however often it is called. The node is marked as releasing first, so that
// SetBase takes no new base and TryFree does not free the node a second time. The function is
// noexcept: an exception leaving it would end the program, which is why each step goes through
// GuardReleaseStep under its own name.
void TBaseElement::BeforeDestruction() noexcept {
  if (releaseStarted_) return;
  releaseStarted_ = true;
  MarkReleasing();
  GuardReleaseStep("before release", [this] { BeforeRelease(); });
  GuardReleaseStep("clear", [this] { Clear(); });
  GuardReleaseStep("base", [this] { DropBase(); });
  GuardReleaseStep("definition cache", [this] {
    // The cache may still list this element. Its entry has to go before the memory does, or the
    // cache would keep a pointer to a freed element.
    if (TLibCash* cache = LibCash()) {
      const int index = cache->IndexOfObject(this);
      if (index >= 0) cache->Delete(index);
    }
  });
  TProperty::BeforeDestruction();
  page_ = nullptr;
  site_ = nullptr;
}

// Properties go first, then the children, then the link. The base stays, because DropBase handles
// it as a separate release step.
void TBaseElement::Clear() {
  StateBit clearing(this, nsClearing);
  TProperty::Clear();
  clearing.Set();  // the property clear takes its own bit away again
  children_->Clear();
  SetLinkedNode(nullptr);
}

// The list is null while the base class constructor runs and after the destructor has reset it.
// Tombstones are visited too. The index runs over the live list, so a callback that removes a
// child makes the walk skip the one after it.
void TBaseElement::ForEachChild(const std::function<void(TBaseElement*)>& fn) const {
  if (!children_) return;
  for (int i = 0; i < children_->Count(); ++i)
    if (TBaseElement* child = children_->GetElement(i)) fn(child);
}

// --- names -----------------------------------------------------------------------------

void TBaseElement::SetName(const std::string& newName) {
  // Tombstones are known to element lists alone; an element outside such a list is named by the
  // base class rules.
  auto* list = dynamic_cast<TElementList*>(GetOwnerList());
  if (!list) {
    TProperty::SetName(newName);
    return;
  }
  if (newName == GetName()) return;
  if (deleted_) {
    // A tombstone competes with other tombstones of the list and may share its name with a live
    // element.
    TBaseElement* other = list->FindDeleted(newName);
    if (other && other != this) RaiseOMErrorFmt<EOMInternalError>("Duplicate deleted element name. \"%s\"", newName);
    Rename(newName, true);
    return;
  }
  // A live name that another live element has is refused without a word.
  TBaseElement* live = list->FindLive(newName);
  if (live && live != this) return;
  Rename(newName, true);
}

// The scope check needs a paste target and an element that already has a page. Since the list sets
// page_ on insertion, an element not yet inserted passes here and gets its unique name from
// TElementList::Add instead.
void TBaseElement::ValidateName(const std::string& newName) {
  CheckKindName(this, newName);
  if (NameCheckSuspended()) return;
  TBaseElement* target = CurrentElement();
  if (target && page_ && !IsPage()) {
    const std::string scopePath = Trim(GetAttr("uniquein"));
    if (!scopePath.empty()) {
      TBaseElement* scope = FindScope(this, scopePath, target);
      if (scope && scope->HasChildNamed(newName)) RaiseScopeDuplicate(newName, scopePath);
    }
  }
  TProperty::ValidateName(newName);
}

bool TBaseElement::IsNameLocked() const {
  if (IsPage() || nameUnlocked_) return false;
  // Children are matched with those of the base by name (BaseDefinesChild), so renaming an
  // inherited child would cut it off from its counterpart.
  if (IsInheritedChild() || isDefinition_ || IsStandardDefinition()) return true;
  bool own = false;
  auto* self = const_cast<TBaseElement*>(this);
  if (!self->IsOwnChild(self, own)) return true;
  // An own child may be renamed when its base is a standard definition or has a file name. Without
  // a base, or with a base that has no file name, the name stays locked.
  if (GetBase() && GetBase()->IsStandardDefinition()) return false;
  if (!GetBase() || Trim(GetBase()->GetFileName()).empty()) return true;
  return false;
}

// Looks at the direct children at each step along the bases, whereas HasChildNamed searches whole
// subtrees.
bool TBaseElement::ElementNameTaken(const std::string& name) const {
  if (children_ && children_->FindByName(name)) return true;
  return GetBase() && GetBase()->ElementNameTaken(name);
}

TBaseElement* TBaseElement::FindScope(const TBaseElement* element, const std::string& path,
                                      const TBaseElement* pasteTarget) {
  return FindScopeFor(element, nullptr, path, pasteTarget);
}

TBaseElement* TBaseElement::FindScopeFor(const TBaseElement* element, const TBaseElement* container,
                                         const std::string& path, const TBaseElement* pasteTarget) {
  // Without a paste target the walk starts at the element, whose owner is the
  // container when it is about to enter one (it may not exist yet at all).
  const TBaseElement* start = pasteTarget ? pasteTarget : element;
  const TBaseElement* startOwner = pasteTarget ? nullptr : container;
  // Nothing exists yet but the container the new element will enter, so a path can climb from here
  // but cannot step down into children.
  const bool virtualStart = !start;
  if (!start && !startOwner) return nullptr;
  // A page is its own scope, whatever the path says.
  if (start && start->IsPage()) return const_cast<TBaseElement*>(start);
  // For the first step up the container stands in for the owner. With the path "../../Box" and a
  // container A inside B, the first ".." gives A, the second gives B, and "Box" is then a live
  // child of B, just as if the element were already in A.
  auto ownerOf = [&](const TBaseElement* e, bool atStart) -> const TBaseElement* {
    if (atStart && startOwner) return startOwner;
    return e ? AsElement(e->GetOwner()) : nullptr;
  };
  const TBaseElement* page = nullptr;
  if (start)
    page = start->GetPage();
  else
    page = startOwner->GetPage();
  if (!start && !page && startOwner->IsPage()) page = startOwner;
  if (path == "/") return const_cast<TBaseElement*>(page);

  const TBaseElement* current = start;
  bool atStart = true;
  std::string rest = path;
  // A leading "/" starts at the page, which is a real element, so the container plays no further
  // part in the walk.
  if (!rest.empty() && rest[0] == '/') {
    current = page;
    atStart = false;
    rest.erase(0, 1);
    if (!current) return nullptr;
  }
  while (!rest.empty()) {
    std::string part;
    SplitAtFirst(rest, "/", part, rest);
    // Skipped parts leave atStart as it is, so "./.." still climbs to the container.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = ownerOf(current, atStart);
    } else if (part[0] == '@') {
      // An element type, as the selectors read it: the "elmtype" chain along the bases, not the kind name.
      auto* o = const_cast<TBaseElement*>(ownerOf(current, atStart));
      current = o ? AsElement(FindOwnerOfType(o, part, nullptr)) : nullptr;
    } else {
      current = (virtualStart && atStart) || !current ? nullptr : current->Children().FindLive(part);
    }
    atStart = false;
    if (!current) return nullptr;
  }
  // With an empty path, or one made of "." alone, this is the start itself, or nullptr when there
  // is no element yet.
  return const_cast<TBaseElement*>(current);
}

// Searches the whole subtree depth first, and for each child the subtree of its base as well. A
// tombstone's own name does not count, but its children are still searched. The base of the
// element asked is not looked at.
bool TBaseElement::HasChildNamed(const std::string& name) const {
  if (!children_) return false;
  for (int i = 0; i < children_->Count(); ++i) {
    const TBaseElement* c = children_->GetElement(i);
    if (!c) continue;
    if (!c->IsDeleted() && children_->SameName(c->GetName(), name)) return true;
    if (c->HasChildNamed(name)) return true;
    if (c->GetBase() && c->GetBase()->HasChildNamed(name)) return true;
  }
  return false;
}

// --- assignment and copies ------------------------------------------------------------------

void TBaseElement::AssignTo(TOMNode* target, bool deep) {
  auto* t = AsElement(target);
  if (!t) {
    if (target) target->AssignError(this);
    AssignError(nullptr);
  }
  // Set before anything else because a tombstone copies just its base, type and file name; its
  // properties and children are left alone.
  t->SetDeleted(deleted_);
  if (deleted_) {
    t->SetBase(base_);
    t->SetElementType(elementType_);
    t->SetFileName(fileName_);
    return;
  }
  TProperty::AssignTo(target, deep);
  t->SetBase(base_);
  t->SetElementType(elementType_);
  t->SetFileName(fileName_);
  t->SetLinkedNode(linkedNode_);
  // Children are matched by name: a live match is assigned into, a missing one is added. Children
  // that the target has and the source lacks are not removed by this loop.
  ForEachChild([t, deep](TBaseElement* child) {
    TElementList& into = t->Children();
    const std::string& name = child->GetName();
    if (child->IsDeleted()) {
      TBaseElement* tc = into.FindByName(name);
      if (!tc) tc = into.AddDeletedElement(name, child->GetElementType());
      tc->SetBase(child->GetBase());
      tc->SetDeleted(true);
    } else {
      TBaseElement* tc = into.FindLive(name);
      if (!tc) tc = into.AddElement(name, child->GetElementType());
      child->AssignTo(tc, deep);
    }
  });
  // SetBase marks an element as deleted when its base is a deleted one, so the source's own flag
  // is put back at the end.
  t->SetDeleted(deleted_);
}

NodePtr<TAttribute> TBaseElement::Clone(bool deep) {
  NodePtr<TAttribute> clone = TProperty::Clone(deep);
  if (auto* e = AsElement(clone.get())) {
    e->SetBase(base_);
    e->SetFileName(fileName_);
    // AssignTo does not carry the definition file. Without this line IsInsideDefinitionFile could
    // answer differently for the clone than for the original.
    e->SetDefinitionFile(definitionFile_);
  }
  return clone;
}

void TBaseElement::CopyTo(TProperty* target, bool deep) {
  auto* t = AsElement(target);
  if (!GetOwner() && !Trim(fileName_).empty()) {
    // A file of its own: the copy derives from it instead.
    if (t) t->SetBase(this);
    return;
  }
  // Bases are copied first, the farthest one before the nearer ones, so nearer values overwrite
  // inherited ones. The recursion ends at an element without base, or at an unowned one with a
  // file name, which becomes the target's base.
  if (base_) base_->CopyTo(target, deep);
  // The target's base must outlive the copy, which drops it for a moment.
  TBaseElement* keep = t ? t->GetBase() : nullptr;
  // Negative counts are marks, not counts (-2 is a tombstone), so no reference may be added to
  // them.
  const bool held = keep && keep->refCount_ >= 0;
  if (held) AdjustReference(keep, true);
  try {
    TProperty::CopyTo(target, deep);
  } catch (...) {
    if (t) t->SetBase(keep);
    if (held) ReleaseReference(keep);
    throw;
  }
  // The base is set again before the extra reference is given back. With a count of 1 it goes to
  // 2, the copy may drop it to 1, SetBase brings it back to 2 and the release leaves 1. In the
  // other order it could reach 0 and be freed.
  if (t) t->SetBase(keep);
  if (held) ReleaseReference(keep);
}

// --- state ------------------------------------------------------------------------------------

void TBaseElement::OwnerChanged() {
  TProperty::OwnerChanged();
  const std::uint32_t old = designRules_;
  // The effective bits came from the former owner, so they are cleared and computed again from the
  // new one. They are kept in old for the comparison below.
  designRules_ &= ~EffectiveBits();
  designRules_ = ComputeDesignRules(designRules_, HasAllExplicitPairs(designRules_) ? 0 : OwnerDesignRules());
  for (const TDesignRulePair& p : kDesignRulePairs)
    if (!(designRules_ & p.Explicit()) && (old & p.Effective()) != (designRules_ & p.Effective())) {
      // One push carries the whole word, so the first inherited pair that changed is enough. Pairs
      // with an explicit bit do not depend on the owner and are not compared.
      PushDesignRules(designRules_);
      break;
    }
}

void TBaseElement::ResetState() {
  TProperty::ResetState();
  if (children_) children_->ResetStates();
  if (base_) base_->ResetState();
}

// The bits reach the base as well, which other elements may share: marking one element also marks
// what it derives from. ExcludeState mirrors this, so the two must be called with the same
// arguments to cancel out.
void TBaseElement::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TProperty::IncludeState(bits, deep, includeSelf);
  if (children_) children_->IncludeState(bits, deep);
  if (base_ && deep)
    WalkState(base_, bits, true);
  else if (base_)
    base_->IncludeState(bits, false, true);
}

void TBaseElement::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TProperty::ExcludeState(bits, deep, includeSelf);
  if (children_) children_->ExcludeState(bits, deep);
  if (base_ && deep)
    WalkState(base_, bits, false);
  else if (base_)
    base_->ExcludeState(bits, false, true);
}

// --- rules -----------------------------------------------------------------------------------

void TBaseElement::ParseRules() {
  TProperty::ParseRules();
  // drUnread means that the "rules" attribute still has to be parsed. The work is done when the
  // rules are first needed, and later calls find the bit gone.
  if (designRules_ & drUnread) {
    SetDesignRules(ParseDesignFlags(GetAttr("rules")) & ~drUnread);
    designRules_ &= ~drUnread;
  }
}

void TBaseElement::PushRules(std::uint16_t word) {
  TProperty::PushRules(word);
  ForEachChild([word](TBaseElement* child) { child->InheritRules(word); });
}

// An explicit bit decides its pair whatever the owner says: drNoDelete gives drEffNoDelete.
// Without one the owner's effective bit is taken over, and when the owner has none either
// (ownerWord 0) the pair is allowed, here drEffDeletable. The explicit bits of the owner are not
// read.
std::uint32_t TBaseElement::ComputeDesignRules(std::uint32_t word, std::uint32_t ownerWord) const {
  for (const TDesignRulePair& p : kDesignRulePairs) {
    const std::uint32_t own = word & p.Explicit();
    word &= ~p.Effective();
    // If both explicit bits of a pair are set, allow wins for the read-only pair and deny wins for
    // the other three.
    const bool allowFirst = p.Allow == drNotReadOnly;
    if (own) {
      if (allowFirst)
        word |= (own & p.Allow) ? p.EffAllow : p.EffDeny;
      else
        word |= (own & p.Deny) ? p.EffDeny : p.EffAllow;
    } else {
      const std::uint32_t inherited = ownerWord & p.Effective();
      word |= inherited ? inherited : p.EffAllow;
    }
  }
  return word;
}

// Computes the effective bits anew on each call, after parsing, and climbs to the owners unless
// the four pairs are all explicit.
std::uint32_t TBaseElement::GetDesignRules() {
  ParseRules();
  designRules_ = ComputeDesignRules(designRules_, HasAllExplicitPairs(designRules_) ? 0 : OwnerDesignRules());
  return designRules_;
}

void TBaseElement::SetDesignRules(std::uint32_t word) {
  NormalizeDesignRules(word);
  if (word == designRules_) return;
  designRules_ = word;
  designRules_ = ComputeDesignRules(designRules_, HasAllExplicitPairs(designRules_) ? 0 : OwnerDesignRules());
  NormalizeDesignRules(designRules_);
  PushDesignRules(designRules_);
}

std::uint32_t TBaseElement::OwnerDesignRules() {
  TBaseElement* owner = AsElement(GetOwner());
  // 0 means that nothing is inherited. A site counts as no owner, so the children of a site start
  // out with everything allowed.
  if (!owner || owner->GetKind() == okSite) return 0;
  return owner->GetDesignRules();
}

// An explicit read-only or writable bit is mirrored into the ordinary rule word, so the properties
// follow the design rules; effective bits alone leave that word untouched. Since OwnExplicitOver
// keeps the owner's explicit bits, descendants reached by the push are mirrored too.
void TBaseElement::PushDesignRules(std::uint32_t word) {
  if (word & drReadOnly)
    SetRules(GetRules() | prReadOnly);
  else if (word & drNotReadOnly)
    SetRules(GetRules() | prNotReadOnly);
  ForEachChild([word](TBaseElement* child) { child->InheritDesignRules(word); });
}

// Builds the word to hand on to the children, pair by pair. If the owner has drNoDelete and
// drReadOnly and this element has drNotReadOnly, the children get drNoDelete from the owner and
// drNotReadOnly from here, each with its effective bit.
std::uint32_t TBaseElement::OwnExplicitOver(std::uint32_t ownerWord) const {
  std::uint32_t word = ownerWord;
  for (const TDesignRulePair& p : kDesignRulePairs) {
    const std::uint32_t own = designRules_ & p.Explicit();
    if (!own) continue;
    word &= ~(p.Explicit() | p.Effective());
    word |= own | (designRules_ & p.Effective());
  }
  return qx::NormalizeDesignRules(word);
}

void TBaseElement::InheritDesignRules(std::uint32_t ownerWord) {
  const std::uint32_t old = designRules_;
  designRules_ = ComputeDesignRules(designRules_, ownerWord);
  bool changed = false;
  for (const TDesignRulePair& p : kDesignRulePairs)
    changed = changed || (!(designRules_ & p.Explicit()) && (old & p.Effective()) != (designRules_ & p.Effective()));
  // The push goes on only where an inherited pair changed, so subtrees that see no difference are
  // not walked.
  if (changed) PushDesignRules(OwnExplicitOver(ownerWord));
}

void TBaseElement::ReparseDesignRules() {
  // Makes GetDesignRules parse the attribute again although it was read before.
  designRules_ |= drUnread;
  SetDesignRules(GetDesignRules());
}

// Starts from the rules of the base and lets the base's "restr" sub-properties replace single
// pairs. Without a base the result is drUnread, which leaves the rules to be read from the
// attribute.
std::uint32_t TBaseElement::DesignRulesFromBase() {
  if (!GetBase()) return drUnread;
  std::uint32_t word = GetBase()->GetDesignRules() & ~drUnread;
  TProperty* restr = GetBase()->SubProperties().Find("restr");
  if (!restr) return word;
  TBaseElement* baseOwner = GetBase()->IsPage() ? nullptr : AsElement(GetBase()->GetOwner());
  // "true" and "false" choose a side, and trueDenies says which: "ro" = "true" gives drReadOnly,
  // while "add" = "true" gives drAddChild. Any other value takes the explicit bit of the base's
  // owner, deny before allow; if there is none, the pair stays as it was.
  auto apply = [&](const char* name, int pairIndex, bool trueDenies) {
    TProperty* sub = restr->SubProperties().Find(name);
    if (!sub) return;
    const TDesignRulePair& p = kDesignRulePairs[pairIndex];
    const std::string value = sub->GetValue();
    std::uint32_t bit = 0;
    if (SameText(value, "true"))
      bit = trueDenies ? p.Deny : p.Allow;
    else if (SameText(value, "false"))
      bit = trueDenies ? p.Allow : p.Deny;
    else if (baseOwner) {
      const std::uint32_t ownerWord = baseOwner->GetDesignRules();
      bit = (ownerWord & p.Deny) ? p.Deny : (ownerWord & p.Allow) ? p.Allow : 0;
    }
    if (!bit) return;
    // The restriction replaces what the base's own rules say of the pair.
    word = (word & ~p.Explicit()) | bit;
  };
  apply("ns", kPairSelect, true);
  apply("nd", kPairDelete, true);
  apply("ro", 2, true);
  // "noadd" has priority: "add" is read only when "noadd" is missing.
  if (!restr->SubProperties().Find("noadd")) apply("add", kPairAddChild, false);
  apply("noadd", kPairAddChild, true);
  return word;
}

// Judges by the base and not by the element's own rule word: explicit bits first, then effective
// ones, and if the base has neither, the question moves on to the base's base. At the end of the
// chain the answer is true unless that element is a definition.
bool TBaseElement::ElementRuleA() {
  if (!GetBase()) return !isDefinition_;
  const std::uint16_t w = GetBase()->GetRules();
  if (w & prHidden) return true;
  if (w & prNotHidden) return false;
  if (w & (prEffHidden | prEffVisible)) return (w & prEffHidden) != 0;
  return GetBase()->ElementRuleA();
}

bool TBaseElement::ElementRuleB() {
  if (!GetBase()) return !isDefinition_;
  const std::uint32_t w = GetBase()->GetDesignRules();
  if (w & drReadOnly) return true;
  if (w & drNotReadOnly) return false;
  // Here the element's own "restr" has a say, but only after the explicit bits of the base. A
  // value of "ro" other than true or false falls back to the effective bit of the base.
  if (TProperty* restr = SubProperties().Find("restr"))
    if (TProperty* ro = restr->SubProperties().Find("ro")) {
      const std::string value = ro->GetValue();
      if (SameText(value, "true")) return true;
      if (SameText(value, "false")) return false;
      return (w & drEffReadOnly) != 0;
    }
  if (w & drEffReadOnly) return true;
  if (!(w & drEffWritable)) return GetBase()->ElementRuleB();
  return false;
}

// False exempts the element from its design rules, and AllowsPair then allows everything. That
// holds for fixed elements and standard definitions, and for own children whose base is a standard
// definition or a component, meaning a base with a file name and no base of its own.
bool TBaseElement::UsesOwnRules() {
  if (IsFixed() || IsStandardDefinition()) return false;
  if (IsInheritedChild()) return true;
  bool own = false;
  if (!IsOwnChild(this, own)) return true;
  if (!GetBase()) return true;
  if (GetBase()->IsStandardDefinition()) return false;
  return !(!GetBase()->GetBase() && !Trim(GetBase()->GetFileName()).empty());
}

bool TBaseElement::AllowsPair(int pair, std::uint32_t bit) {
  if (!UsesOwnRules() || RulesOverridden()) return true;
  const TDesignRulePair& p = kDesignRulePairs[pair];
  const std::uint32_t w = GetDesignRules();
  // An inherited pair is decided by asking the owner instead of reading the effective bit, because
  // the owner may itself be exempt from its rules or have them overridden.
  if (!(w & p.Explicit()) && (w & p.Effective())) {
    TBaseElement* owner = AsElement(GetOwner());
    if (owner && owner->GetKind() != okSite) {
      switch (pair) {
        case kPairDelete: return owner->AllowsDelete();
        case kPairSelect: return owner->AllowsSelect();
        default: return owner->AllowsAddChild();
      }
    }
  }
  return (w & bit) != 0;
}

bool TBaseElement::AllowsDelete() {
  return AllowsPair(kPairDelete, drDeletable);
}
bool TBaseElement::AllowsSelect() {
  return AllowsPair(kPairSelect, drSelectable);
}
bool TBaseElement::AllowsAddChild() {
  return IsContainerKind() && AllowsPair(kPairAddChild, drAddChild);
}

bool TBaseElement::SetSubPropertyRules(const std::string& path, const std::string& rules) {
  TProperty* p = FindByPath(path);
  if (!p) return false;
  // Find tells a missing attribute from an empty one, so setting empty rules on a property without
  // the attribute still writes it. The result is true only when something was changed.
  if (p->Attributes().Find("rules") && p->Attributes().GetValue("rules") == rules) return false;
  p->SetAttr("rules", rules);
  p->ReparseRules();
  return true;
}

// --- base, references and the deleted flag -----------------------------------------------------

TProperty* TBaseElement::GetAttributeBase() const {
  return GetBase();
}

// The notifier is taken off and base_ is cleared before the reference goes, because the release
// may free the old base and nothing here may point to it by then.
void TBaseElement::DropBase() {
  TBaseElement* old = base_;
  if (!old) return;
  if (baseNotifier_) old->RemoveNotifier(baseNotifier_.get());
  base_ = nullptr;
  ReleaseReference(old);
}

// The old base is dropped even when the new one is refused because either side is being released;
// the element then has no base, and OnBaseChanged is still called.
void TBaseElement::SetBase(TBaseElement* element) {
  if (element == base_ || element == this) return;
  DropBase();
  if (element && !IsDestroying() && !IsReleasing() && !element->IsDestroying() && !element->IsReleasing())
    base_ = element;
  if (base_) {
    if (base_->refCount_ >= 0) AdjustReference(base_, true);
    if (!baseNotifier_) {
      baseNotifier_ = std::make_unique<TOMNodeNotifier>();
      baseNotifier_->OnRelease = [this](TOMNode* node) {
        // The base is going away on its own, so only the pointer is cleared and no reference is
        // given back.
        if (node == base_) base_ = nullptr;
      };
    }
    base_->AddNotifier(baseNotifier_.get());
    // An element derived from a tombstone becomes one itself. AssignTo sets the flag again
    // afterwards for this reason.
    if (!deleted_ && base_->IsDeleted()) SetDeleted(true);
  }
  if (OnBaseChanged) OnBaseChanged(this);
}

void TBaseElement::AdjustReference(TBaseElement* element, bool add) {
  if (element) element->refCount_ += add ? 1 : -1;
}

// Counts of 0 and below are left alone. From 2 the count drops to 1 and nothing else happens; from
// 1 it drops to 0 and the element is freed if TryFree agrees, in which case the caller's pointer
// becomes nullptr. During nsRebinding a count of 0 is allowed to stand.
void TBaseElement::ReleaseReference(TBaseElement*& element) {
  if (!element || element->refCount_ <= 0) return;
  if (--element->refCount_ > 0) return;
  if (element->HasState(nsRebinding)) return;
  // Elements of a page live as long as their page.
  if (element->IsInPage()) return;
  if (element->TryFree()) element = nullptr;
}

// The highest count in the subtree, where a single -1 outweighs everything: an own 0 with children
// at 2 and -2 gives 2, and with one child at -1 the result is -1. Children already being released
// are not asked.
int TBaseElement::HighestRefCount() const {
  int best = refCount_;
  if (best == -1) return -1;
  bool pinned = false;
  ForEachChild([&](TBaseElement* child) {
    if (pinned || child->IsReleasing()) return;
    const int c = child->HighestRefCount();
    if (c == -1)
      pinned = true;
    else
      best = std::max(best, c);
  });
  return pinned ? -1 : best;
}

bool TBaseElement::TryFree() {
  const int kind = GetKind();
  if (kind == okProject || kind == okSite) return true;
  TOMNode* owner = GetOwner();
  // Only the top of a tree is freed, and only if nothing in it is referenced: a count anywhere
  // below keeps the whole tree, and so does a -1. Pages nested in a page and site templates are
  // kept regardless.
  if (!owner || IsTopKind(owner)) {
    if (IsPage() && owner && owner->GetKind() == okPage) return false;
    if (IsSiteTemplate()) return false;
    if (HighestRefCount() != 0) return false;
    if (TLibCash* cache = LibCash()) cache->Remove(this);
    if (!IsReleasing() && !IsDestroying()) TOMNode::Free(this);
    return true;
  }
  // An inner element passes the question to the topmost element below a page, site or project,
  // since a tree is freed as a whole. The test against this stops an endless recursion when there
  // is nothing to climb to.
  TBaseElement* top = this;
  while (TBaseElement* o = AsElement(top->GetOwner())) {
    if (IsTopKind(o)) break;
    top = o;
  }
  return top != this && top->TryFree();
}

void TBaseElement::SetDeleted(bool flag) {
  if (flag == deleted_) return;
  deleted_ = flag;
  // The count is given up for the tombstone mark. Former users may still call ReleaseReference,
  // which ignores values below 1. An element brought back starts at 0, not at its former count.
  if (flag)
    refCount_ = -2;
  else if (refCount_ < 0 && refCount_ != -1)
    refCount_ = 0;
  // The undo history records the change; the element counts as removed meanwhile.
  const bool wasRemoved = HasState(nsRemoved);
  // The bit is set only if it was not set before, and is then taken away again on both ways out,
  // since Changed may raise.
  if (!wasRemoved) IncludeState(nsRemoved, true);
  try {
    Changed(this, ccDeleted, flag ? "true" : "false", flag ? "false" : "true");
  } catch (...) {
    if (!wasRemoved) ExcludeState(nsRemoved, true);
    throw;
  }
  if (!wasRemoved) ExcludeState(nsRemoved, true);
}

bool TBaseElement::IsDeletedInChain() const {
  for (const TBaseElement* e = this; e; e = e->GetBase())
    if (e->IsDeleted()) return true;
  return false;
}

// A lock on an owner counts for everything below it.
bool TBaseElement::IsReferenced() const {
  if (lockCount_ > 0) return true;
  const TBaseElement* owner = AsElement(GetOwner());
  return owner && owner->IsReferenced();
}

// exclude names a direct child whose branch is left out. The deeper steps pass nullptr, so it has
// no effect further down.
bool TBaseElement::HasReferences(const TBaseElement* exclude) const {
  // Downwards through the children, then up through the owners, each owner
  // leaving out the branch it was asked from.
  std::function<bool(const TBaseElement*, const TBaseElement*)> down = [&](const TBaseElement* e,
                                                                           const TBaseElement* skip) {
    if (e->refCount_ > 0) return true;
    bool found = false;
    e->ForEachChild([&](TBaseElement* c) { found = found || (c != skip && down(c, nullptr)); });
    return found;
  };
  if (down(this, exclude)) return true;
  const TBaseElement* from = this;
  for (const TBaseElement* o = AsElement(GetOwner()); o; from = o, o = AsElement(o->GetOwner())) {
    if (o->refCount_ > 0) return true;
    bool found = false;
    o->ForEachChild([&](TBaseElement* c) { found = found || (c != from && down(c, nullptr)); });
    if (found) return true;
  }
  return false;
}

// --- ids ----------------------------------------------------------------------------------------

std::uint32_t TBaseElement::GetIdNumber() {
  // 0 stands for "not read yet" as well as "no valid id", so an element without an id parses its
  // attribute on each call.
  if (idNumber_ == 0) idNumber_ = HexToId(GetAttr("id"));
  return idNumber_;
}

void TBaseElement::SetIdNumber(std::uint32_t id) {
  idNumber_ = id;
  // "%08X" without the formatting machinery: every element read sets its id.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  // Filled from the right, four bits at a time: 0x1AF gives "000001AF".
  for (int i = 7; i >= 0; --i, id >>= 4) text[static_cast<size_t>(i)] = kDigits[id & 0xF];
  SetAttr("id", text);
}

// Makes sure that an element has an id and shares it with its base unless the base is a component.
// Base id 5 and own id 7 give 5 if the base has no file name; if it has one, 7 stays, but an own 5
// is replaced by a new random id. The file of a standard definition keeps its ids.
void TBaseElement::EnsureElementId(TBaseElement* element) {
  if (!element) return;
  if (element->isDefinition_ && SamePathText(element->fileName_, StandardDefinitionFile(element->elementType_))) return;
  std::uint32_t own = HexToId(element->Attributes().GetValue("id"));
  TBaseElement* base = element->GetBase();
  std::uint32_t fromBase = base ? base->GetIdNumber() : 0;
  if (base && !base->IsPage() && !Trim(base->GetFileName()).empty()) {
    // A component: its copies get ids of their own.
    if (own == fromBase) own = 0;
    fromBase = 0;
  }
  if (own != 0 && (fromBase == 0 || fromBase == own)) return;
  // The loop is needed because 0 means "no id" and must not be handed out.
  std::uint32_t id = fromBase != 0 ? fromBase : own;
  while (id == 0) id = GuidRandom();
  element->SetIdNumber(id);
}

// --- plain state ---------------------------------------------------------------------------------

void TBaseElement::SetFileName(const std::string& name) {
  if (name == fileName_) return;
  fileName_ = name;
  FileNameChanged(this);
}

// The link takes no reference. The notifier clears the pointer when the node is released, so
// linkedNode_ does not outlive its target.
void TBaseElement::SetLinkedNode(TOMNode* node) {
  if (node == linkedNode_) return;
  if (linkedNode_ && linkNotifier_) linkedNode_->RemoveNotifier(linkNotifier_.get());
  linkedNode_ = node;
  if (!node) return;
  if (!linkNotifier_) {
    linkNotifier_ = std::make_unique<TOMNodeNotifier>();
    linkNotifier_->OnRelease = [this](TOMNode* released) {
      if (released == linkedNode_) linkedNode_ = nullptr;
    };
  }
  node->AddNotifier(linkNotifier_.get());
}

// Passes the page down the whole subtree. Losing the page also loses the site.
void TBaseElement::SetPage(TBaseElement* page) {
  page_ = page;
  if (!page) site_ = nullptr;
  ForEachChild([page](TBaseElement* child) { child->SetPage(page); });
}

void TBaseElement::SetSite(TBaseElement* site) {
  // The site is kept only by a page or by an element that has one, so SetPage must come before
  // SetSite, as it does in Inserted.
  site_ = (IsPage() || page_) ? site : nullptr;
  ForEachChild([site](TBaseElement* child) { child->SetSite(site); });
}

TBaseElement* TBaseElement::GetPage() const {
  return IsPage() ? const_cast<TBaseElement*>(this) : page_;
}

bool TBaseElement::IsFixed() const {
  return fixed_ || (GetBase() && GetBase()->IsFixed());
}

bool TBaseElement::IsBasedOnDefinition() const {
  return GetBase() && GetBase()->IsDefinition();
}

// Being a definition is not enough: it must be the very object that StandardDefinition returns for
// the type, so a clone does not qualify.
bool TBaseElement::IsStandardDefinition() const {
  return isDefinition_ && StandardDefinition(elementType_) == this;
}

// Tombstones in the bases do not count, and the element's own children are not looked at.
bool TBaseElement::BaseDefinesChild(const std::string& name) const {
  for (const TBaseElement* b = GetBase(); b; b = b->GetBase())
    if (b->Children().FindLive(name)) return true;
  return false;
}

bool TBaseElement::IsInheritedChild() const {
  const TBaseElement* owner = AsElement(GetOwner());
  return owner && owner->BaseDefinesChild(GetName());
}

bool TBaseElement::IsInheritedChildOfBase() const {
  return GetBase() && GetBase()->IsInheritedChild();
}

bool TBaseElement::HasChildren() const {
  return children_ && children_->Count() > 0;
}

// --- theme ------------------------------------------------------------------------------------------

std::string TBaseElement::GetThemeInherited() const {
  // The nearest theme that is not empty wins. The page is the last one asked, even if it has an
  // owner.
  for (const TBaseElement* e = this; e; e = AsElement(e->GetOwner())) {
    const std::string theme = e->SubProperties().GetValue("theme");
    if (!theme.empty()) return theme;
    if (e->IsPage()) break;
  }
  return std::string();
}

std::string TBaseElement::GetTheme() const {
  return SubProperties().GetValue("theme");
}

void TBaseElement::SetTheme(const std::string& name) {
  if (TProperty* theme = SubProperties().Find("theme")) theme->SetValue(name);
}

void TBaseElement::ThemeChanged(TBaseElement* element) {
  if (TBaseElement* page = GetPage()) page->MarkModified();
  pasteMarked_ = true;
  NotifyChanged();
  (element ? element : this)->ApplyInheritedTheme();
}

// --- file values ------------------------------------------------------------------------------------

void TBaseElement::RebaseFileValues(const std::string& newReferrer) {
  TProperty::RebaseFileValues(newReferrer);
  ForEachChild([&](TBaseElement* child) { child->RebaseFileValues(newReferrer); });
}

void TBaseElement::MakeFileValuesRelative() {
  TProperty::MakeFileValuesRelative();
  ForEachChild([](TBaseElement* child) { child->MakeFileValuesRelative(); });
}

void TBaseElement::MakeFileValuesAbsolute() {
  TProperty::MakeFileValuesAbsolute();
  ForEachChild([](TBaseElement* child) { child->MakeFileValuesAbsolute(); });
}

// --- paths and levels ----------------------------------------------------------------------------------

std::string TBaseElement::GetReverseNamePath() const {
  // Runs from the inside out: element A in B gives "\A\B", without the page. One unnamed element
  // on the way makes the whole path empty, since it could not be followed.
  std::string path;
  for (const TBaseElement* e = this; e && !e->IsPage(); e = AsElement(e->GetOwner())) {
    if (e->GetName().empty()) return std::string();
    path += "\\" + e->GetName();
  }
  return path;
}

TProperty* TBaseElement::GetDefaultProperty() const {
  // The attribute "defaultprop" comes first, then "defprop", and then the "defprop" of the
  // element's definition or, without one, of its kind.
  std::string name = GetAttr("defaultprop");
  if (name.empty()) name = GetAttr("defprop");
  if (name.empty()) {
    const TOMDef* def = GetDefinition();
    if (!def) def = GetKindDefinition(elementType_);
    if (def) name = def->GetAttribute("defprop");
  }
  return name.empty() ? nullptr : FindByPath(name);
}

// The number of bases below the element's page, at least 1 and in hexadecimal, so a depth of 10
// gives "a". New names carry it as a suffix (see UniqueElementName).
std::string TBaseElement::GetLevelTag() const {
  const TBaseElement* page = GetPage();
  const int depth = std::max(1, page ? page->GetBaseDepth() : 0);
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(depth));
  return text;
}

int TBaseElement::GetNestingLevel() const {
  int level = 0;
  for (const TBaseElement* e = this; e && !e->IsPage(); e = AsElement(e->GetOwner())) ++level;
  return level;
}

int TBaseElement::GetBaseDepth() const {
  int depth = 0;
  for (const TBaseElement* b = GetBase(); b; b = b->GetBase()) ++depth;
  return depth;
}

bool TBaseElement::IsInPage() const {
  for (const TOMNode* o = GetOwner(); o; o = o->GetOwner())
    if (o->GetKind() == okPage) return true;
  return false;
}

// Follows the element and then its bases. One with a file name settles the answer as true if it
// has no owner or sits directly in a page; otherwise the walk goes on with false as the
// provisional answer. One without a file name and outside any page ends the walk, true only if it
// has no owner.
bool TBaseElement::IsStoredInPageFile() const {
  if (!IsInPage()) return false;
  bool answer = true;
  for (const TBaseElement* e = this; e; e = e->GetBase()) {
    if (!Trim(e->GetFileName()).empty()) {
      answer = !e->GetOwner() || e->GetOwner()->GetKind() == okPage;
      if (answer) return true;
    } else if (!e->IsInPage()) {
      return !e->GetOwner();
    }
  }
  return answer;
}

// Climbs the owners until one carries a definition file. A page, an element with its own file
// name, or one derived from a component on the way ends the climb with false.
bool TBaseElement::IsInsideDefinitionFile() const {
  for (const TBaseElement* e = this; e;) {
    if (e->IsPage()) return false;
    if (!Trim(e->GetFileName()).empty()) return false;
    if (!e->definitionFile_.empty()) return true;
    // The nearest base with a file name decides, because bases without one belong to something
    // larger.
    const TBaseElement* b = e->GetBase();
    while (b && Trim(b->GetFileName()).empty()) b = b->GetBase();
    if (b && !b->IsStandardDefinition()) return false;
    e = AsElement(e->GetOwner());
  }
  return false;
}

// --- order, clipboard -----------------------------------------------------------------------------------

void TBaseElement::MoveToFirst() {
  TOMNodeList* list = GetOwnerList();
  if (!list) return;
  const int index = list->IndexOf(this);
  // Covers "not in the list" (-1) and "already first" (0), so the change is announced only after a
  // real move.
  if (index <= 0) return;
  list->Move(index, 0);
  NotifyChanged();
}

void TBaseElement::MoveToLast() {
  TOMNodeList* list = GetOwnerList();
  if (!list) return;
  const int index = list->IndexOf(this);
  if (index < 0 || index == list->Count() - 1) return;
  list->Move(index, list->Count() - 1);
  NotifyChanged();
}

bool TBaseElement::CanPaste() const {
  return Services().CanPaste && Services().CanPaste(this);
}
void TBaseElement::CopyToClipboard() {
  if (Services().CopyToClipboard) Services().CopyToClipboard(this);
}
void TBaseElement::CutToClipboard() {
  if (Services().CutToClipboard) Services().CutToClipboard(this);
}
void TBaseElement::PasteFromClipboard() {
  if (Services().PasteFromClipboard) Services().PasteFromClipboard(this);
}

// --- saving --------------------------------------------------------------------------------------------------

void TBaseElement::SaveToFile(const std::string& fileName, bool flag) {
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty() && !PathFolderExists(folder))
    RaiseOMError<EOMInternalError>("Directory: '" + ToDisplayPath(folder) + "' can not be found.");
  TEventLogScope scope(GetEventHandler()->ClearLock() == 0);
  {
    // The file values are rebased on a clone, so the live element keeps the paths that fit its
    // present place. The inner block frees the clone before the log is judged, so events logged by
    // its release count as well.
    NodePtr<TAttribute> clone = Clone(true);
    auto* element = AsElement(clone.get());
    element->RebaseFileValues(fileName);
    if (Services().SaveElement)
      Services().SaveElement(element, fileName, flag);
    else
      GetEventHandler()->AddEvent(Format("Unable to save file \"%s\"", ToDisplayPath(fileName)), 3);
  }
  // An event of level 3 or higher means failure, including the one added above when no save
  // service is set. The modified flag is cleared only after a successful save.
  if (scope.HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error saving element: \"%s\".", ToDisplayPath(fileName));
  SetModified(false);
}

// --- the child list ---------------------------------------------------------------------------------------------

TElementList::TElementList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMNodeList(owner, TBaseElement::StaticClass(), allowedKinds) {}

TBaseElement* TElementList::GetElement(int index) const {
  return AsElement(GetItem(index));
}

TBaseElement* TElementList::OwnerElement() const {
  return AsElement(GetOwner());
}

NodePtr<TBaseElement> TElementList::CreateElement(const std::string& name, int type) {
  NodePtr<TOMNode> made = ItemClass().create(nullptr);
  auto* typed = AsElement(made.get());
  if (!typed) RaiseOMError<EOMInternalError>("Invalid node type.");
  // From here until the release two pointers own the node, so nothing that can raise may come in
  // between.
  NodePtr<TBaseElement> element(typed);
  (void)made.release();
  // Declared after element, so if a later step raises, the bit is taken back before the node is
  // freed.
  StateBit creating(element.get(), nsCreating);
  // The exact name: a tombstone and a live element may share one.
  element->SetName(name);
  element->SetElementType(type);
  // SetElementType may already have brought a base; the standard definition serves as the default.
  if (!element->GetBase())
    if (TBaseElement* standard = StandardDefinition(type)) element->SetBase(standard);
  return element;
}

// Only live names count as duplicates, so an element can be added beside a tombstone of the same
// name. The raw pointer is taken first because Add is given the owning pointer.
TBaseElement* TElementList::AddElement(const std::string& name, int type) {
  if (type == 0) RaiseOMError<EOMInternalError>("A specific element type is required.");
  if (FindLive(name)) RaiseOMErrorFmt<EOMInternalError>("Duplicate name. \"%s\"", name);
  NodePtr<TBaseElement> element = CreateElement(name, type);
  TBaseElement* raw = element.get();
  if (Add(element) < 0) return nullptr;
  return raw;
}

TBaseElement* TElementList::AddDeletedElement(const std::string& name, int type) {
  if (type == 0) RaiseOMError<EOMInternalError>("A specific element type is required.");
  if (FindDeleted(name)) RaiseOMErrorFmt<EOMInternalError>("Duplicate deleted element name. \"%s\"", name);
  NodePtr<TBaseElement> element = CreateElement(name, type);
  // Marked before it enters the list, so FindLive passes over it from the start and a live element
  // may keep the same name.
  element->SetDeleted(true);
  TBaseElement* raw = element.get();
  if (Add(element) < 0) return nullptr;
  return raw;
}

TBaseElement* TElementList::FindLive(const std::string& name) const {
  // While the list is being cleared or destroyed nothing is found, since its items may be partly
  // released.
  if (name.empty() || IsClearing() || IsDestroying()) return nullptr;
  // Asked twice for every element read, of all its siblings read before it.
  for (int i = Count() - 1; i >= 0; --i) {
    TBaseElement* e = AsElement(ItemInRange(i));
    if (!e || e->IsDeleted()) continue;
    // Names of another length never match, exactly or case-blind.
    if (const std::string& n = e->GetName(); n.size() == name.size() && SameName(n, name)) return e;
  }
  return nullptr;
}

TBaseElement* TElementList::FindByName(const std::string& name) const {
  return AsElement(TOMNodeList::FindByName(name));
}

TBaseElement* TElementList::FindDeleted(const std::string& name) const {
  if (name.empty() || IsClearing() || IsDestroying()) return nullptr;
  for (int i = Count() - 1; i >= 0; --i) {
    TBaseElement* e = GetElement(i);
    if (e && e->IsDeleted() && SameName(e->GetName(), name)) return e;
  }
  return nullptr;
}

bool TElementList::HasDeleted(const std::string& name) const {
  return FindDeleted(name) != nullptr;
}

TBaseElement* TElementList::FindById(std::uint32_t id) const {
  // 0 means "no id" and would otherwise match each element that has none.
  if (id == 0) return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (TBaseElement* e = GetElement(i); e && e->GetIdNumber() == id) return e;
  return nullptr;
}

bool TElementList::HasId(std::uint32_t id) const {
  return FindById(id) != nullptr;
}

// Expects a node that already has its name, and tests the kind name, then tombstones against
// tombstones, then the scope, then the live names of this list.
void TElementList::ValidateNodeName(TOMNode* node) {
  if (NameCheckSuspended()) return;
  auto* e = AsElement(node);
  if (!e || e->GetName().empty()) {
    TOMNodeList::ValidateNodeName(node);
    return;
  }
  const std::string name = e->GetName();
  CheckKindName(e, name);
  if (e->IsDeleted() && FindDeleted(name) && FindDeleted(name) != e)
    RaiseOMErrorFmt<EOMInternalError>("Duplicate deleted element name. \"%s\"", name);
  const std::string scope = Trim(e->GetAttr("uniquein"));
  TBaseElement* owner = OwnerElement();
  // The scope path is not resolved here; the owner's subtree is searched instead. When the owner
  // is the page, that is done only for the scope "/".
  if (!scope.empty() && owner && (!owner->IsPage() || scope == "/") && owner->HasChildNamed(name))
    RaiseScopeDuplicate(name, scope);
  TBaseElement* live = FindLive(name);
  if (live && live != e) CheckDuplicateName(name);
}

int TElementList::Add(TOMNode* node) {
  auto* e = AsElement(node);
  if (IsClearing() || IsDestroying() || !e) return -1;
  std::string computed;
  const std::string scope = Trim(e->GetAttr("uniquein"));
  // Computed before the insertion, because afterwards the search would meet the element's own
  // name. The element may therefore carry another name after Add than before; a locked name is
  // kept.
  if (!scope.empty()) computed = MakeUniqueElementName(e->GetName(), scope);
  const int index = TOMNodeList::Add(node);
  if (index >= 0 && !computed.empty() && computed != e->GetName() && !e->IsNameLocked()) e->SetName(computed);
  return index;
}

bool TElementList::Replace(TOMNode* node, NodePtr<TOMNode>& newNode, NodePtr<TOMNode>* oldNode) {
  const int index = IndexOf(node);
  NodePtr<TOMNode> old;
  if (!TOMNodeList::Replace(node, newNode, &old)) return false;
  // The new element gets page, site and rules as after an insertion, and the old one loses its
  // page. If the caller does not ask for the old node, it is freed when this function returns.
  Inserted(GetItem(index));
  if (auto* e = AsElement(old.get())) e->SetPage(nullptr);
  if (oldNode) *oldNode = std::move(old);
  return true;
}

void TElementList::Inserted(TOMNode* node) {
  auto* e = AsElement(node);
  if (!e) return;
  e->ResetRulesCache(true);
  TBaseElement* owner = OwnerElement();
  TBaseElement* page = owner ? owner->GetPage() : nullptr;
  // Without an owner both page and site are cleared. The page comes first, because SetSite ignores
  // a site for an element that has no page.
  e->SetPage(page);
  e->SetSite(owner ? owner->GetSite() : nullptr);
}

void TElementList::Removed(TOMNode* node) {
  if (auto* e = AsElement(node)) e->SetPage(nullptr);
}

// The hooks for inserting, quiet or not, end in Inserted, and those for extracting and deleting
// end in Removed, so page_ is kept right on the quiet ways too.
void TElementList::AfterInsert(TOMNode* node) {
  TOMNodeList::AfterInsert(node);
  Inserted(node);
}
void TElementList::AfterInsertQuiet(TOMNode* node) {
  TOMNodeList::AfterInsertQuiet(node);
  Inserted(node);
}
void TElementList::AfterExtract(TOMNode* node) {
  TOMNodeList::AfterExtract(node);
  Removed(node);
}
void TElementList::AfterExtractQuiet(TOMNode* node) {
  TOMNodeList::AfterExtractQuiet(node);
  Removed(node);
}
void TElementList::AfterDelete(TOMNode* node) {
  TOMNodeList::AfterDelete(node);
  Removed(node);
}
void TElementList::AfterDeleteQuiet(TOMNode* node) {
  TOMNodeList::AfterDeleteQuiet(node);
  Removed(node);
}

// Adds first and moves afterwards. With three elements and index 1, the fourth lands at 3 and is
// moved to 1; a negative index, or one at or past the last place, leaves it where Add put it.
int TElementList::InsertAt(TBaseElement* element, int index) {
  const int at = Add(element);
  if (at >= 0 && index >= 0 && index < Count() - 1) Move(at, index);
  return at >= 0 && index >= 0 && index < Count() - 1 ? index : at;
}

std::string TElementList::GetListTag() const {
  TBaseElement* owner = OwnerElement();
  return owner ? owner->GetLevelTag() : "1";
}

// Searches from the highest element below site and project, going through the page if there is
// one. The name of that top element is not compared, only those below it.
bool TElementList::NameTakenInTree(const std::string& name) const {
  const TBaseElement* top = OwnerElement();
  if (!top) return FindByName(name) != nullptr;
  if (TBaseElement* page = top->GetPage()) top = page;
  while (const TBaseElement* o = AsElement(top->GetOwner())) {
    if (o->GetKind() == okSite || o->GetKind() == okProject) break;
    top = o;
  }
  return top->HasChildNamed(name);
}

std::string TElementList::MakeUniqueNameInScope(TBaseElement* scope, const std::string& base) {
  return UniqueNameInScope(scope, base, nullptr);
}

// Also: a further list whose names the result must not take either.
std::string TElementList::UniqueNameInScope(TBaseElement* scope, const std::string& base, TOMNodeList* also) {
  std::string name = WithoutBlanks(base);
  if (name.empty()) name = "undefined";
  // An empty scope cannot clash, so the name only has to be unique in this list and in the further
  // one, if given.
  if (!scope || scope->Children().Count() == 0) return also ? MakeUniqueNameAcross(name, also) : MakeUniqueName(name);
  name = WithoutTrailingDigits(name);
  if (name.empty()) name = "undefined";
  // Numbers are tried from 1 up: with "Box1" taken, "Box7" is first cut to "Box" and then becomes
  // "Box2".
  for (int n = 1;; ++n) {
    const std::string candidate = name + std::to_string(n);
    if (!scope->HasChildNamed(candidate) && !(also && also->NameExists(candidate))) return candidate;
  }
}

std::string TElementList::UniqueElementName(const std::string& base, const std::string& uniquein, TOMNodeList* also) {
  if (NameCheckSuspended()) return std::string();
  if (Trim(base).empty()) Beep(3);
  // The level tag is added before the scope search cuts trailing digits. "Box3" with tag "1"
  // becomes "Box31" and then "Box1", while tag "a" gives "Box3a", which has no digit at its end,
  // and then "Box3a1".
  const std::string tagged = base + GetListTag();
  // The element to be named may not be in any tree yet, so nullptr is passed for it and the list's
  // owner serves as the container.
  TBaseElement* scope =
      uniquein.empty() ? nullptr : TBaseElement::FindScopeFor(nullptr, OwnerElement(), uniquein, CurrentElement());
  if (scope) return UniqueNameInScope(scope, tagged, also);
  return also ? MakeUniqueNameAcross(tagged, also) : MakeUniqueName(tagged);
}

std::string TElementList::MakeUniqueElementName(const std::string& base, const std::string& uniquein) {
  return UniqueElementName(base, uniquein, nullptr);
}

std::string TElementList::MakeUniqueElementNameFor(const std::string& base, TOMNodeList* list,
                                                   const std::string& uniquein) {
  if (!list || list == this) return MakeUniqueElementName(base, uniquein);
  return UniqueElementName(base, uniquein, list);
}

// Unlike MakeUniqueElementName, this keeps the wished name if it is free in the scope or, when the
// scope is not found, in the whole tree. Without a scope path or a paste target the list alone
// decides.
std::string TElementList::SuggestName(const std::string& base, const std::string& uniquein) {
  if (Trim(base).empty()) Beep(3);
  TBaseElement* target = CurrentElement();
  if (uniquein.empty() || !target) return MakeUniqueName(base);
  if (TBaseElement* scope = TBaseElement::FindScopeFor(nullptr, OwnerElement(), uniquein, target))
    return scope->HasChildNamed(base) ? MakeUniqueNameInScope(scope, base) : base;
  if (!NameTakenInTree(base)) return base;
  std::string stripped = WithoutTrailingDigits(base);
  // A name made of digits alone leaves nothing after the cut, so a fixed word takes its place.
  if (stripped.empty()) {
    Beep(2);
    stripped = "form";
  }
  return MakeUniqueElementName(stripped, uniquein);
}

// Gives nullptr for nullptr and for nodes that are no elements, so callers use it as a test and as
// the end of their climb through the owners.
TBaseElement* AsElement(TOMNode* node) {
  return node && IsElementKind(node->GetKind()) ? NodeCast<TBaseElement>(node) : nullptr;
}

// The node itself counts, so an element gets itself back.
TBaseElement* NearestElement(TOMNode* node) {
  for (TOMNode* n = node; n; n = n->GetOwner())
    if (TBaseElement* e = AsElement(n)) return e;
  return nullptr;
}

}  // namespace qx
