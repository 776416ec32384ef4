/*
 * Lets a group of selected elements be read and changed as if it were one element. Merged
 * properties and attributes form a tree that points at the members' real nodes: the first member
 * builds it, a further one narrows it to what is common, and removing one rebuilds it. Reads give
 * the shared value, or a blank where members differ; writes go to the members, many of them inside
 * a named undo group of the page. While a merged value is written, an update count keeps the
 * member list still. Fonts get a separate last pass, because an ancestor may govern a member's
 * font.
 */
#include "pagemodel/multielement.h"

#include <algorithm>
#include <functional>

#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/libcash.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {

namespace {

// The value type code a property must have, besides the name "font", to be taken as a font here.
constexpr std::uint8_t kTypeFont = 19;

// Attributes that stay on a merged node even when some selected elements lack them.
bool IsStructuralAttribute(const std::string& name) {
  // The commas on both sides make the search match whole names: "cap" becomes ",cap," and is not
  // found, although "caption" is in the list. A new name has to be put between commas too.
  static const std::string kNames = ",rules,caption,name,type,id,istemplate,usrdefprops,cat,";
  return !name.empty() && kNames.find("," + name + ",") != std::string::npos;
}

// Looks at the direct sub-properties only, and needs both the name and the type code to match.
// Works on elements and on the merged selection alike, since both are properties.
TProperty* FontPropertyOf(const TProperty* holder) {
  if (!holder) return nullptr;
  const TOMPropList& list = holder->SubProperties();
  for (int i = 0; i < list.Count(); ++i)
    if (TProperty* p = list.GetItem(i); p && p->GetName() == "font" && p->GetValueType() == kTypeFont) return p;
  return nullptr;
}

bool IsSelection(const TOMNode* node) {
  return dynamic_cast<const TMultiElement*>(node) != nullptr;
}

bool BitSet(std::uint32_t word, int bit) {
  return (word & (1u << bit)) != 0;
}

// A merged list level: the members of each node and the attributes, rebuilt
// over the nodes' own members.
template <class Node>
void FreeNode(Node* node) {
  if (!node) return;
  // A node in a list is taken out through that list, so that the list keeps no pointer to it; a
  // loose node is freed directly. The qualified call goes to the base list's Remove even if a
  // derived list has its own. Merged nodes are added and removed in this form in the code below as
  // well.
  if (TOMNodeList* list = node->GetOwnerList())
    list->TOMNodeList::Remove(node);
  else
    TOMNode::Free(node);
}

}  // namespace

// --- merged attributes ---------------------------------------------------------------------------

TMultiAttribute::TMultiAttribute(TOMNode* owner) : TAttribute(owner) {}

TMultiAttribute::~TMultiAttribute() {
  MarkDestroying();
  ClearMembers();
}

// The first member sets the name, and a later one with another name is refused, so the members
// share one name when they join. A null or repeated member is ignored. The list holds plain
// pointers and does not own them; LinkTo here is matched by Unlink wherever a member leaves.
void TMultiAttribute::AddMember(TVAttribute* member) {
  if (!member || std::find(members_.begin(), members_.end(), member) != members_.end()) return;
  if (!members_.empty() && members_[0]->GetName() != member->GetName()) return;
  LinkTo(member);
  members_.push_back(member);
}

void TMultiAttribute::RemoveMember(TAttribute* member) {
  const auto it = std::find(members_.begin(), members_.end(), member);
  if (it == members_.end()) return;
  // The entry goes before Unlink is called, so a second call for the same member finds nothing and
  // returns.
  members_.erase(it);
  Unlink(member);
}

void TMultiAttribute::ClearMembers() {
  for (TAttribute* m : members_) Unlink(m);
  members_.clear();
}

TAttribute* TMultiAttribute::GetMember(int index) const {
  return index >= 0 && index < GetMemberCount() ? members_[static_cast<size_t>(index)] : nullptr;
}

// A member that is going away leaves the list here, before its pointer can dangle. A node that is
// not a member is simply not found.
void TMultiAttribute::LinkedNodeReleased(TOMNode* node) {
  RemoveMember(NodeCast<TAttribute>(node));
}

const std::string& TMultiAttribute::GetName() const {
  return members_.empty() ? TAttribute::GetName() : members_[0]->GetName();
}

// Works on a copy of the list, because renaming a member may run code that changes members_. The
// own stored name is set too; GetName falls back on it when no members are left.
void TMultiAttribute::SetName(const std::string& name) {
  for (TAttribute* m : std::vector<TAttribute*>(members_)) m->SetName(name);
  TAttribute::SetName(name);
}

// Joins the flags of the members, so a flag set on a single member counts for the whole selection.
// Where both flags of an opposite pair are then set, the restricting one stays: dfNoDelete from
// one element and dfDeletable from another give dfNoDelete alone. Attributes of elements and of
// properties use different flag sets, so the owner decides which parser and writer apply.
std::string TMultiAttribute::CombinedRules() const {
  const bool onElement = AsElement(GetOwner()) != nullptr;
  if (onElement) {
    std::uint32_t word = 0;
    for (const TAttribute* m : members_) word |= ParseDesignFlags(m->GetValue());
    const std::pair<int, int> pairs[] = {
        {dfNoDelete, dfDeletable}, {dfNoSelect, dfSelectable}, {dfReadOnly, dfNotReadOnly}, {dfNoAddChild, dfAddChild}};
    for (const auto& [wins, loses] : pairs)
      if (BitSet(word, wins) && BitSet(word, loses)) word &= ~(1u << loses);
    return DesignFlagsToText(word);
  }
  std::uint16_t word = 0;
  for (const TAttribute* m : members_) word |= ParsePropertyFlags(m->GetValue());
  if (BitSet(word, pfHidden) && BitSet(word, pfNotHidden)) word &= static_cast<std::uint16_t>(~(1u << pfNotHidden));
  if (BitSet(word, pfReadOnly) && BitSet(word, pfNotReadOnly))
    word &= static_cast<std::uint16_t>(~(1u << pfNotReadOnly));
  return PropertyFlagsToText(word, false);
}

// A blank answer can mean that the members differ or that they agree on a blank. "10", "10", "12"
// gives a blank, "10", "10" gives "10". With two or more members "rules" is joined instead of
// compared; a single member's text is returned as it stands.
std::string TMultiAttribute::GetValue() const {
  if (members_.empty()) return TAttribute::GetValue();
  if (members_.size() > 1 && GetName() == "rules") return CombinedRules();
  const std::string first = members_[0]->GetValue();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i]->GetValue() != first) return std::string();
  return first;
}

// The update count is raised while the members are written, because AddElement, RemoveElement and
// Clear return at once during an update. Otherwise a reaction to the change could rebuild the
// merged tree and free this attribute while it is still running. The local struct lowers the count
// even when a member raises an exception.
void TMultiAttribute::SetValue(const std::string& value) {
  if (OwnerSelection) OwnerSelection->BeginUpdate();
  struct TEnd {
    TMultiElement* selection;
    ~TEnd() {
      if (selection) selection->EndUpdate();
    }
  } end{OwnerSelection};
  for (TAttribute* m : std::vector<TAttribute*>(members_)) m->SetValue(value);
}

std::uint8_t TMultiAttribute::GetValueType() const {
  return members_.empty() ? TAttribute::GetValueType() : members_[0]->GetValueType();
}

void TMultiAttribute::SetValueType(std::uint8_t code) {
  for (TAttribute* m : members_) m->SetValueType(code);
  TAttribute::SetValueType(code);
}

// --- merged properties ---------------------------------------------------------------------------

TMultiProperty::TMultiProperty(TOMNode* owner) : TProperty(owner, &MakeLists<TMultiAttrList, TMultiPropList>) {}

TMultiProperty::~TMultiProperty() {
  MarkDestroying();
  for (TProperty* m : members_) Unlink(m);
  members_.clear();
}

// Name and value type must both match the first member's, so a merged property does not mix types.
// The first member also lends its definition. The member has to be in the list before
// MergeAttributes runs, since that method recognises the first member by comparing it with
// members_[0].
void TMultiProperty::AddMember(TProperty* member) {
  if (!NodeCast<TVProperty>(member) || HasMember(member)) return;
  if (!members_.empty() &&
      (members_[0]->GetName() != member->GetName() || members_[0]->GetValueType() != member->GetValueType()))
    return;
  LinkTo(member);
  members_.push_back(member);
  if (members_.size() == 1) SetDefinitionRaw(member->GetDefinition());
  MergeAttributes(member);
}

void TMultiProperty::RemoveMember(TProperty* member) {
  const auto it = std::find(members_.begin(), members_.end(), member);
  if (it == members_.end()) return;
  members_.erase(it);
  Unlink(member);
  // While the merged property itself is being released, its attributes are not built again.
  if (IsGoingAway()) return;
  if (members_.empty()) {
    Attributes().Clear();
    SetDefinitionRaw(nullptr);
    return;
  }
  // Merges from the start: the first round clears and rebuilds the attributes, the later ones
  // narrow them. Attributes that had dropped out because the removed member lacked them can come
  // back this way.
  for (TProperty* m : members_) MergeAttributes(m);
}

// Leaves the attributes and the definition in place, unlike RemoveMember. The next member to be
// added counts as the first again, and AddMember then replaces both.
void TMultiProperty::ClearMembers() {
  for (TProperty* m : members_) Unlink(m);
  members_.clear();
}

TProperty* TMultiProperty::GetMember(int index) const {
  return index >= 0 && index < GetMemberCount() ? members_[static_cast<size_t>(index)] : nullptr;
}

bool TMultiProperty::HasMember(const TProperty* member) const {
  return std::find(members_.begin(), members_.end(), member) != members_.end();
}

void TMultiProperty::LinkedNodeReleased(TOMNode* node) {
  RemoveMember(NodeCast<TProperty>(node));
}

// For the first member the attributes are built anew. For a later one, attributes it lacks are
// dropped unless they are structural, and structural ones it brings are added. If the first has
// "id" and "x" and the second "name", then "id" and "name" remain. Calling it again for a member
// already merged adds nothing twice, because AddMember refuses duplicates.
void TMultiProperty::MergeAttributes(TProperty* member) {
  if (!member) return;
  TOMAttrList& merged = Attributes();
  const TOMAttrList& own = member->Attributes();
  const bool first = !members_.empty() && members_[0] == member;
  if (first) {
    merged.Clear();
    for (int i = 0; i < own.Count(); ++i) {
      auto* attribute = NodeCast<TVAttribute>(own.GetItem(i));
      if (!attribute) continue;
      NodePtr<TMultiAttribute> m = MakeNode<TMultiAttribute>();
      m->SetNameRaw(attribute->GetName());
      m->OwnerSelection = OwnerSelection;
      m->AddMember(attribute);
      // The list takes the node over when Add succeeds, and only then is the NodePtr released. If
      // Add fails, the NodePtr still owns the node and frees it.
      if (merged.TOMNodeList::Add(static_cast<TOMNode*>(m.get())) >= 0) (void)m.release();
    }
    return;
  }
  // Runs backwards, so a removal does not shift the entries still to be visited.
  for (int i = merged.Count() - 1; i >= 0; --i) {
    auto* m = dynamic_cast<TMultiAttribute*>(merged.GetItem(i));
    if (!m) continue;
    auto* partner = NodeCast<TVAttribute>(own.Find(m->GetName()));
    if (!partner) {
      if (!IsStructuralAttribute(m->GetName())) merged.TOMNodeList::Remove(m);
      continue;
    }
    m->AddMember(partner);
  }
  for (int i = 0; i < own.Count(); ++i) {
    auto* attribute = NodeCast<TVAttribute>(own.GetItem(i));
    if (!attribute || merged.Find(attribute->GetName()) || !IsStructuralAttribute(attribute->GetName())) continue;
    NodePtr<TMultiAttribute> m = MakeNode<TMultiAttribute>();
    m->SetNameRaw(attribute->GetName());
    m->OwnerSelection = OwnerSelection;
    m->AddMember(attribute);
    if (merged.TOMNodeList::Add(static_cast<TOMNode*>(m.get())) >= 0) (void)m.release();
  }
}

// Switching the flag off also drops the text, so an old one cannot show up when the flag is set
// again.
void TMultiProperty::SetHasFixedText(bool flag) {
  hasFixedText_ = flag;
  if (!flag) fixedText_.clear();
}

// Asks each member about itself. The answer is taken from the output argument; the return value is
// not used.
bool TMultiProperty::AnyMemberMarked() const {
  for (TProperty* m : members_) {
    bool own = false;
    m->IsOwnChild(m, own);
    if (own) return true;
  }
  return false;
}

// The empty case is handled apart, because std::all_of answers true for an empty range.
bool TMultiProperty::AllMembersThemed() const {
  if (members_.empty()) return false;
  return std::all_of(members_.begin(), members_.end(), [](TProperty* m) {
    auto* v = NodeCast<TVProperty>(m);
    return v && v->IsThemeApplied();
  });
}

const std::string& TMultiProperty::GetName() const {
  return members_.empty() ? TProperty::GetName() : members_[0]->GetName();
}

// A rename reaches the member only when there is exactly one; otherwise just the stored name
// changes, which GetName does not show while there are members.
void TMultiProperty::SetName(const std::string& name) {
  if (members_.size() == 1) members_[0]->SetName(name);
  TProperty::SetName(name);
}

// A fixed text goes before the members' values. MergeFonts sets it on the parts of a font, where
// the text in force may come from an ancestor and not from the member itself.
std::string TMultiProperty::GetValue() const {
  if (hasFixedText_) return fixedText_;
  if (members_.empty()) return std::string();
  const std::string first = members_[0]->GetValue();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i]->GetValue() != first) return std::string();
  return first;
}

// Without members nothing happens, not even an empty undo group. A fixed text is changed along
// with the members, so that a read gives the new value before fonts are merged again. The update
// opens before the undo group and closes after it, also when a member raises an exception.
void TMultiProperty::SetValue(const std::string& value) {
  if (members_.empty()) return;
  if (hasFixedText_) fixedText_ = value;
  if (OwnerSelection) OwnerSelection->BeginUpdate();
  if (HistoryPage) HistoryPage->BeginUndoGroupNamed("multi set-value");
  struct TEnd {
    TMultiProperty* self;
    ~TEnd() {
      if (self->HistoryPage) self->HistoryPage->EndUndoGroupNamed("multi set-value");
      if (self->OwnerSelection) self->OwnerSelection->EndUpdate();
    }
  } end{this};
  for (TProperty* m : std::vector<TProperty*>(members_)) m->SetValue(value);
  // Setting a value may change the members' attributes, so the merged ones are brought in line,
  // starting again from the first member.
  for (TProperty* m : std::vector<TProperty*>(members_)) MergeAttributes(m);
}

std::uint8_t TMultiProperty::GetValueType() const {
  return members_.empty() ? TProperty::GetValueType() : members_[0]->GetValueType();
}

// A path is given for a single member only, since several properties have no common file to name.
std::string TMultiProperty::GetFilePath() const {
  return members_.size() == 1 ? members_[0]->GetFilePath() : std::string();
}

// A merged property answers no for every node; AnyMemberMarked asks the real members instead.
bool TMultiProperty::IsOwnChild(TOMNode*, bool& own) {
  own = false;
  return false;
}

bool TMultiProperty::GetBusy() const {
  return !members_.empty() && std::all_of(members_.begin(), members_.end(), [](TProperty* m) { return m->GetBusy(); });
}

void TMultiProperty::SetBusy(bool busy) {
  for (TProperty* m : members_) m->SetBusy(busy);
}

bool TMultiProperty::ValueDiffers(const std::string& value, bool compare) const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [&](TProperty* m) { return m->ValueDiffers(value, compare); });
}

bool TMultiProperty::IsFontUpdating() const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [](TProperty* m) { return m->IsFontUpdating(); });
}

// One read-only member is enough to make the merged property read-only. Without members it counts
// as read-only too, because there is nothing to write to. IsHidden and UsesOwnRules follow the
// same pattern.
bool TMultiProperty::IsReadOnly() {
  return members_.empty() ||
         std::any_of(members_.begin(), members_.end(), [](TProperty* m) { return m->IsReadOnly(); });
}

bool TMultiProperty::IsHidden() {
  return members_.empty() || std::any_of(members_.begin(), members_.end(), [](TProperty* m) { return m->IsHidden(); });
}

bool TMultiProperty::UsesOwnRules() {
  return members_.empty() ||
         std::any_of(members_.begin(), members_.end(), [](TProperty* m) { return m->UsesOwnRules(); });
}

// Without members the answer is true, unlike the busy and font queries above, which test for an
// empty list first.
bool TMultiProperty::IsThemeable() {
  return std::all_of(members_.begin(), members_.end(), [](TProperty* m) { return m->IsThemeable(); });
}

// Goes straight to the real members and not through the merged sub-properties. The copy of the
// list keeps the loop valid if a member leaves during it.
void TMultiProperty::SetSubValue(const std::string& name, const std::string& value) {
  if (members_.empty()) return;
  if (HistoryPage) HistoryPage->BeginUndoGroupNamed("multi set-value");
  struct TEnd {
    TMultiProperty* self;
    ~TEnd() {
      if (self->HistoryPage) self->HistoryPage->EndUndoGroupNamed("multi set-value");
    }
  } end{this};
  for (TProperty* m : std::vector<TProperty*>(members_)) m->SetSubValue(name, value);
}

// Opens no undo group of its own, in contrast to SetSubValue.
void TMultiProperty::SetAttr(const std::string& name, const std::string& value) {
  for (TProperty* m : std::vector<TProperty*>(members_)) m->SetAttr(name, value);
}

// --- merged lists --------------------------------------------------------------------------------

TMultiPropList::TMultiPropList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMPropList(owner, TMultiProperty::StaticClass(), allowedKinds) {}

TMultiProperty* TMultiPropList::GetMultiItem(int index) const {
  return dynamic_cast<TMultiProperty*>(TOMNodeList::GetItem(index));
}

TMultiProperty* TMultiPropList::FindMulti(const std::string& name) const {
  return dynamic_cast<TMultiProperty*>(Find(name));
}

// An unknown name is ignored; no property is created for it.
void TMultiPropList::SetValue(const std::string& name, const std::string& value) {
  if (TProperty* p = Find(name)) p->SetValue(value);
}

void TMultiPropList::SetCaption(const std::string& name, const std::string& caption) {
  if (TProperty* p = Find(name)) p->SetCaption(caption);
}

TMultiAttrList::TMultiAttrList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMAttrList(owner, TMultiAttribute::StaticClass(), allowedKinds) {}

TMultiAttribute* TMultiAttrList::GetMultiItem(int index) const {
  return dynamic_cast<TMultiAttribute*>(TOMNodeList::GetItem(index));
}

TMultiAttribute* TMultiAttrList::FindMulti(const std::string& name) const {
  return dynamic_cast<TMultiAttribute*>(Find(name));
}

void TMultiAttrList::SetValue(const std::string& name, const std::string& value) {
  if (TAttribute* a = Find(name)) a->SetValue(value);
}

// --- the selection: life -------------------------------------------------------------------------

TMultiElement::TMultiElement(TOMNode* page)
    : TBaseElement(page, &MakeLists<TMultiAttrList, TMultiPropList>, &MakeElementList<TElementList>) {
  isMulti_ = 1;
  // Only an owner that is itself a page gives the selection its page here. Otherwise the page
  // comes from the first element added.
  if (TBaseElement* p = AsElement(page); p && p->IsPage()) TBaseElement::SetPage(p);
}

// The notifiers call back into this object, so they must be off the elements before it is gone.
// After BeforeDestruction the list is already empty and the loop has nothing to do.
TMultiElement::~TMultiElement() {
  MarkDestroying();
  destroying_ = true;
  for (TMember& m : members_)
    if (m.Element) m.Element->RemoveNotifier(m.Notifier.get());
  members_.clear();
}

// The flag is set first, so that AddElement and RemoveElement return at once during the teardown.
// The notifiers come off before the list that owns them is cleared, and the merged tree goes after
// that.
void TMultiElement::BeforeDestruction() noexcept {
  destroying_ = true;
  GuardReleaseStep("selection members", [this] {
    for (TMember& m : members_)
      if (m.Element) m.Element->RemoveNotifier(m.Notifier.get());
    members_.clear();
    ClearMergedTree();
  });
  TBaseElement::BeforeDestruction();
}

// The static cast holds because the constructor has the lists made as TMultiAttrList and
// TMultiPropList. A change to those factory arguments would break this and MultiAttributes.
TMultiPropList& TMultiElement::MultiProperties() const {
  return static_cast<TMultiPropList&>(SubProperties());
}

TMultiAttrList& TMultiElement::MultiAttributes() const {
  return static_cast<TMultiAttrList&>(Attributes());
}

// Null when the selection has no page or its page is not a TVPage; the callers then work without
// undo groups.
TVPage* TMultiElement::HistoryPage() const {
  return NodeCast<TVPage>(GetPageElement());
}

// Runs the function between the begin and the end of a named undo group and closes the group even
// after an exception. Without a page the function still runs. The struct keeps only a reference to
// the caption, which is enough because the argument outlives the call.
template <class Fn>
void TMultiElement::InGroup(const std::string& caption, Fn&& fn) {
  TVPage* page = HistoryPage();
  if (page) page->BeginUndoGroupNamed(caption);
  struct TEnd {
    TVPage* page;
    const std::string& caption;
    ~TEnd() {
      if (page) page->EndUndoGroupNamed(caption);
    }
  } end{page, caption};
  fn();
}

// --- the members ---------------------------------------------------------------------------------

int TMultiElement::IndexOfElement(const TOMNode* element) const {
  if (!element) return -1;
  for (size_t i = 0; i < members_.size(); ++i)
    if (members_[i].Element == element) return static_cast<int>(i);
  return -1;
}

bool TMultiElement::ContainsElement(const TOMNode* element) const {
  return !members_.empty() && IndexOfElement(element) != -1;
}

TBaseElement* TMultiElement::GetElement(int index) const {
  return index >= 0 && index < GetElementCount() ? members_[static_cast<size_t>(index)].Element : nullptr;
}

// Refused while an update, a clear or the destruction is under way, and for null, this selection
// itself, deleted elements and elements already selected. The first element builds the merged tree
// and gives the selection its look and page; a later one only narrows the tree.
void TMultiElement::AddElement(TBaseElement* element) {
  if (IsUpdating() || clearing_ || !element || element == this || destroying_ || IsGoingAway()) return;
  if (element->IsDeleted() || element->IsGoingAway() || ContainsElement(element)) return;
  TMember member;
  member.Element = element;
  member.Notifier = std::make_unique<TOMNodeNotifier>();
  member.Notifier->OnRelease = [this](TOMNode* node) { MemberReleased(node); };
  // The element gets the notifier's plain address. The notifier sits behind a unique_ptr, so that
  // address stays the same when the vector grows and moves its entries.
  element->AddNotifier(member.Notifier.get());
  members_.push_back(std::move(member));
  if (members_.size() == 1) {
    RebuildFromFirst();
    TakeFirstMembersLook();
    TBaseElement::SetPage(element->GetPage());
  } else {
    IntersectWithLast();
  }
}

// Copies the first member's definition and name onto the selection, with the definition of its
// kind as a fallback when it has none.
void TMultiElement::TakeFirstMembersLook() {
  TBaseElement* first = FirstElement();
  if (!first) return;
  TOMDef* def = first->GetDefinition();
  SetDefinitionRaw(def ? def : GetKindDefinition(GetElementType()));
  SetNameRaw(first->GetName());
}

void TMultiElement::MemberReleased(TOMNode* node) {
  // A released element always leaves, whatever update is under way.
  const int saved = updateCount_;
  // RemoveElement does nothing during an update, so the count is set aside for this one call. The
  // local struct puts the old value back on the way out.
  updateCount_ = 0;
  struct TRestore {
    int& count;
    int saved;
    ~TRestore() { count = saved; }
  } restore{updateCount_, saved};
  RemoveElement(AsElement(node));
}

// The tree is built again and not just trimmed, because properties the removed element lacked can
// become common once more. If A has width and src and B has only width, removing B brings src
// back.
void TMultiElement::RemoveElement(TBaseElement* element) {
  if (!element || clearing_ || IsUpdating() || destroying_) return;
  const int index = IndexOfElement(element);
  if (index < 0) return;
  BeginUpdate();
  struct TEnd {
    TMultiElement* self;
    ~TEnd() { self->EndUpdate(); }
  } end{this};
  TMember& member = members_[static_cast<size_t>(index)];
  // Taken off the element first, because erasing the entry destroys the notifier.
  element->RemoveNotifier(member.Notifier.get());
  members_.erase(members_.begin() + index);
  SetDefinitionRaw(nullptr);
  SetNameRaw(std::string());
  if (members_.empty()) {
    ClearMergedTree();
    TBaseElement::SetPage(nullptr);
    return;
  }
  // Rebuilt from the members that stay; the update mode only keeps additions out.
  const int saved = updateCount_;
  // Set to zero for the rebuild and put back afterwards, so that the EndUpdate in the local struct
  // meets the count it expects.
  updateCount_ = 0;
  RebuildFromFirst();
  // IntersectWithLast narrows the tree by the last entry of members_, so the members are put back
  // one at a time and merged after each step. The font pass, too, then looks only at the members
  // already back in the list.
  std::vector<TMember> kept;
  kept.swap(members_);
  members_.push_back(std::move(kept[0]));
  for (size_t i = 1; i < kept.size(); ++i) {
    members_.push_back(std::move(kept[i]));
    IntersectWithLast();
  }
  updateCount_ = saved;
  TakeFirstMembersLook();
}

// Empties the whole selection at once, without the rebuild that RemoveElement would do for each
// member. clearing_ keeps additions and removals out until the tree, definition, name and page are
// reset.
void TMultiElement::Clear() {
  if (IsUpdating() || clearing_) return;
  BeginUpdate();
  clearing_ = true;
  struct TEnd {
    TMultiElement* self;
    ~TEnd() {
      self->clearing_ = false;
      self->EndUpdate();
    }
  } end{this};
  while (!members_.empty()) {
    TMember& m = members_.back();
    // The notifier must be off the element before pop_back destroys it.
    if (m.Element) m.Element->RemoveNotifier(m.Notifier.get());
    members_.pop_back();
  }
  ClearMergedTree();
  SetDefinitionRaw(nullptr);
  SetNameRaw(std::string());
  TBaseElement::SetPage(nullptr);
}

void TMultiElement::ClearMergedTree() {
  Attributes().Clear();
  SubProperties().Clear();
}

// The pointers are copied first because Clear empties members_. Adding them again builds the tree
// from new nodes, whereas Refresh keeps the matching ones.
void TMultiElement::Reselect() {
  std::vector<TBaseElement*> elements;
  for (const TMember& m : members_) elements.push_back(m.Element);
  Clear();
  for (TBaseElement* e : elements) AddElement(e);
}

// Nulls and duplicates are dropped, and nothing happens during an update. If the first element
// stays the same and no current member is missing, the new ones are only added: from {A, B} to {A,
// C, B} the order becomes A, B, C. A change from {A, B} to {A, C} or {B, A} clears the selection
// and builds it again.
void TMultiElement::SetSelection(const std::vector<TBaseElement*>& elements) {
  if (IsUpdating()) return;
  std::vector<TBaseElement*> wanted;
  for (TBaseElement* e : elements)
    if (e && std::find(wanted.begin(), wanted.end(), e) == wanted.end()) wanted.push_back(e);
  const auto inWanted = [&](TBaseElement* e) { return std::find(wanted.begin(), wanted.end(), e) != wanted.end(); };
  bool extends =
      !wanted.empty() && !members_.empty() && wanted.size() >= members_.size() && members_[0].Element == wanted[0];
  for (size_t i = 1; extends && i < members_.size(); ++i) extends = inWanted(members_[i].Element);
  if (extends) {
    for (TBaseElement* e : wanted)
      if (!ContainsElement(e)) AddElement(e);
    Refresh();
    return;
  }
  Clear();
  for (TBaseElement* e : wanted) AddElement(e);
}

// --- the merged tree -----------------------------------------------------------------------------

namespace {

// Mirrors one level of the member's property tree and then goes down into each property. The owner
// and page are set before AddMember, because the attributes merged there copy the owner. A
// property that AddMember refuses leaves the node without members, and it is dropped.
void BuildMultiProperties(TOMPropList& merged, const TProperty* member, TMultiElement* selection, TVPage* page) {
  merged.Clear();
  const TOMPropList& own = member->SubProperties();
  for (int i = 0; i < own.Count(); ++i) {
    TProperty* p = own.GetItem(i);
    if (!p) continue;
    NodePtr<TMultiProperty> m = MakeNode<TMultiProperty>();
    m->SetNameRaw(p->GetName());
    m->OwnerSelection = selection;
    m->HistoryPage = page;
    m->AddMember(p);
    if (m->GetMemberCount() == 0) continue;
    // Kept because the NodePtr is empty after the release, while the recursion still needs the
    // node.
    TMultiProperty* raw = m.get();
    if (merged.TOMNodeList::Add(static_cast<TOMNode*>(m.get())) < 0) continue;
    (void)m.release();
    BuildMultiProperties(raw->SubProperties(), p, selection, page);
  }
}

// Keeps the merged properties that the new member has under the same name and with the same value
// type, and adds the member to them. Properties that only the new member has are not added.
void IntersectProperties(TOMPropList& merged, const TProperty* member) {
  const TOMPropList& own = member->SubProperties();
  for (int i = merged.Count() - 1; i >= 0; --i) {
    auto* m = dynamic_cast<TMultiProperty*>(merged.GetItem(i));
    if (!m) continue;
    TProperty* partner = own.Find(m->GetName());
    if (!partner || partner->GetValueType() != m->GetValueType()) {
      merged.TOMNodeList::Remove(m);
      continue;
    }
    // The level below is narrowed first. If nothing common is left there although both sides had
    // sub-properties, the property itself goes as well. If the partner has none at all, the merged
    // property stays as a simple value.
    const bool hadSubs = m->SubProperties().Count() > 0;
    IntersectProperties(m->SubProperties(), partner);
    if (hadSubs && m->SubProperties().Count() == 0 && partner->HasSubProperties()) {
      merged.TOMNodeList::Remove(m);
      continue;
    }
    m->AddMember(partner);
  }
}

// Applies the rules of TMultiProperty::MergeAttributes to the element's own attributes: built anew
// for the first member, then narrowed, with structural attributes kept or added.
void MergeElementAttributes(TOMAttrList& merged, const TBaseElement* member, bool first, TMultiElement* selection) {
  const TOMAttrList& own = member->Attributes();
  auto add = [&](TVAttribute* attribute) {
    NodePtr<TMultiAttribute> m = MakeNode<TMultiAttribute>();
    m->SetNameRaw(attribute->GetName());
    m->OwnerSelection = selection;
    m->AddMember(attribute);
    if (merged.TOMNodeList::Add(static_cast<TOMNode*>(m.get())) >= 0) (void)m.release();
  };
  if (first) {
    merged.Clear();
    for (int i = 0; i < own.Count(); ++i)
      if (auto* a = NodeCast<TVAttribute>(own.GetItem(i))) add(a);
    return;
  }
  for (int i = merged.Count() - 1; i >= 0; --i) {
    auto* m = dynamic_cast<TMultiAttribute*>(merged.GetItem(i));
    if (!m) continue;
    auto* partner = NodeCast<TVAttribute>(own.Find(m->GetName()));
    if (partner)
      m->AddMember(partner);
    else if (!IsStructuralAttribute(m->GetName()))
      merged.TOMNodeList::Remove(m);
  }
  for (int i = 0; i < own.Count(); ++i)
    if (auto* a = NodeCast<TVAttribute>(own.GetItem(i));
        a && !merged.Find(a->GetName()) && IsStructuralAttribute(a->GetName()))
      add(a);
}

}  // namespace

// Leaves the tree as it is when the first element or one of its owners is deleted. The font pass
// comes last, because it works on the merged font the two steps before it have made.
void TMultiElement::RebuildFromFirst() {
  if (destroying_ || members_.empty()) return;
  TBaseElement* first = members_[0].Element;
  if (!first || first->IsDeletedInChain()) return;
  TVPage* page = NodeCast<TVPage>(first->GetPage());
  BuildMultiProperties(SubProperties(), first, this, page);
  MergeAttributes(first);
  MergeFonts();
}

void TMultiElement::IntersectWithLast() {
  if (members_.size() < 2) return;
  TBaseElement* last = members_.back().Element;
  IntersectProperties(SubProperties(), last);
  MergeAttributes(last);
  MergeFonts();
}

void TMultiElement::MergeAttributes(TBaseElement* member) {
  MergeElementAttributes(Attributes(), member, !members_.empty() && members_[0].Element == member, this);
}

namespace {

// Brings a level of the selection's merged tree in line with a freshly built
// one; true when a merged node was made or freed.
bool SyncMultiLevel(TOMPropList& mine, TOMPropList& fresh, TMultiElement* selection, TVPage* page);

// Removes merged attributes with no partner in the fresh list, adds missing ones, and refills the
// members of the rest. An attribute matched by name keeps its node, so the answer is true only
// when a node was added or removed.
bool SyncMultiAttributes(TOMAttrList& mine, TOMAttrList& fresh, TMultiElement* selection) {
  bool changed = false;
  for (int i = mine.Count() - 1; i >= 0; --i) {
    TAttribute* m = mine.GetItem(i);
    auto* partner = dynamic_cast<TMultiAttribute*>(fresh.Find(m ? m->GetName() : std::string()));
    if (!partner || partner->GetMemberCount() == 0) {
      mine.TOMNodeList::Remove(m);
      changed = true;
    }
  }
  for (int i = 0; i < fresh.Count(); ++i) {
    auto* f = dynamic_cast<TMultiAttribute*>(fresh.GetItem(i));
    if (!f || f->GetMemberCount() == 0) continue;
    auto* m = dynamic_cast<TMultiAttribute*>(mine.Find(f->GetName()));
    if (!m) {
      NodePtr<TMultiAttribute> made = MakeNode<TMultiAttribute>();
      made->SetNameRaw(f->GetName());
      made->OwnerSelection = selection;
      m = made.get();
      if (mine.TOMNodeList::Add(static_cast<TOMNode*>(made.get())) < 0) continue;
      (void)made.release();
      changed = true;
    }
    m->ClearMembers();
    for (int k = 0; k < f->GetMemberCount(); ++k)
      if (auto* a = NodeCast<TVAttribute>(f->GetMember(k))) m->AddMember(a);
  }
  return changed;
}

bool SyncMultiLevel(TOMPropList& mine, TOMPropList& fresh, TMultiElement* selection, TVPage* page) {
  bool changed = false;
  for (int i = mine.Count() - 1; i >= 0; --i) {
    TProperty* m = mine.GetItem(i);
    auto* partner = dynamic_cast<TMultiProperty*>(fresh.Find(m ? m->GetName() : std::string()));
    if (!partner || partner->GetMemberCount() == 0) {
      mine.TOMNodeList::Remove(m);
      changed = true;
    }
  }
  for (int i = 0; i < fresh.Count(); ++i) {
    auto* f = dynamic_cast<TMultiProperty*>(fresh.GetItem(i));
    if (!f || f->GetMemberCount() == 0) continue;
    auto* m = dynamic_cast<TMultiProperty*>(mine.Find(f->GetName()));
    if (!m) {
      NodePtr<TMultiProperty> made = MakeNode<TMultiProperty>();
      made->SetNameRaw(f->GetName());
      made->OwnerSelection = selection;
      made->HistoryPage = page;
      m = made.get();
      // On failure the NodePtr still owns the new node and frees it, and the property is left out.
      if (mine.TOMNodeList::Add(static_cast<TOMNode*>(made.get())) < 0) continue;
      (void)made.release();
      changed = true;
    }
    m->ClearMembers();
    for (int k = 0; k < f->GetMemberCount(); ++k) {
      // The attributes come from the fresh tree below, not from the member merge.
      TProperty* member = f->GetMember(k);
      if (!m->HasMember(member)) m->AddMember(member);
    }
    // Moves the node to its place in the fresh order, since a newly made one was added at the end.
    if (mine.IndexOf(m) != i && i < mine.Count()) mine.Move(mine.IndexOf(m), i);
    changed = SyncMultiAttributes(m->Attributes(), f->Attributes(), selection) || changed;
    changed = SyncMultiLevel(m->SubProperties(), f->SubProperties(), selection, page) || changed;
  }
  return changed;
}

}  // namespace

// Builds a temporary selection from the same members and matches this tree to it. Merged
// properties found again under the same name keep their nodes, which a full rebuild would replace.
// Without members there is nothing to compare and the answer is false.
bool TMultiElement::Refresh() {
  if (members_.empty()) return false;
  NodePtr<TMultiElement> fresh = MakeNode<TMultiElement>();
  for (const TMember& m : members_) fresh->AddElement(m.Element);
  TVPage* page = NodeCast<TVPage>(members_[0].Element->GetPage());
  bool changed = SyncMultiLevel(SubProperties(), fresh->SubProperties(), this, page);
  changed = SyncMultiAttributes(Attributes(), fresh->Attributes(), this) || changed;
  fresh.reset();
  // The matching carries members over but not the fixed font texts, so these are worked out again
  // on this tree.
  MergeFonts();
  return changed;
}

// --- fonts ---------------------------------------------------------------------------------------

TProperty* TMultiElement::GetGoverningFont(TBaseElement* element, TBaseElement*& holder) {
  holder = nullptr;
  for (TBaseElement* x = element; x; x = AsElement(x->GetOwner())) {
    TProperty* font = FontPropertyOf(x);
    if (x->IsPage()) {
      if (font) {
        holder = x;
        return font;
      }
      holder = element;
      return element->SubProperties().Find("font");
    }
    if (font) {
      TProperty* inherit = font->SubProperties().Find("inherit");
      if (inherit && !SameText(inherit->GetValue(), "true")) {
        holder = x;
        return font;
      }
    }
  }
  return nullptr;
}

// Starts from a property: climbs to the element that holds it, then looks for the governing font
// from there. own is true when the font belongs to that same element. Null comes back if the climb
// meets a node that is neither a property nor an element.
TProperty* GetGoverningFontProperty(TProperty* prop, bool& own) {
  own = false;
  TOMNode* n = prop;
  while (n && !AsElement(n)) {
    if (!NodeCast<TProperty>(n)) return nullptr;
    n = n->GetOwner();
  }
  TBaseElement* e = AsElement(n);
  for (TOMNode* x = e; x;) {
    TBaseElement* element = AsElement(x);
    if (!element) return nullptr;
    TProperty* font = FontPropertyOf(element);
    // A selection ends the walk as a page does, because a property of the merged tree leads up to
    // the selection and not to a real element.
    const bool stop = element->IsPage() || IsSelection(element);
    if (font) {
      TProperty* inherit = font->SubProperties().Find("inherit");
      if (element->IsPage() || (inherit && !SameText(inherit->GetValue(), "true"))) {
        own = element == e;
        return font;
      }
    }
    if (stop) {
      // No governing font was found on the way, so the starting element's own font is used even if
      // it inherits.
      TProperty* ownFont = e->SubProperties().Find("font");
      own = ownFont != nullptr;
      return ownFont;
    }
    x = element->GetOwner();
  }
  return nullptr;
}

// Replaces the texts of the merged font's parts with those of the fonts that really govern the
// members. The merged font is removed altogether if it has no parts, if a member has no governing
// font with parts, or if no part is common to the fonts.
void TMultiElement::MergeFonts() {
  TProperty* f = FontPropertyOf(this);
  if (!f) return;
  auto* font = dynamic_cast<TMultiProperty*>(f);
  if (members_.empty() || f->SubProperties().Count() == 0 || !font) {
    FreeNode(f);
    return;
  }
  std::vector<const TProperty*> seen;
  bool anyOwn = false, anyInherited = false;
  for (size_t i = 0; i < members_.size(); ++i) {
    TBaseElement* holder = nullptr;
    TProperty* governing = GetGoverningFont(members_[i].Element, holder);
    if (!governing || governing->SubProperties().Count() == 0) {
      FreeNode(f);
      return;
    }
    if (std::find(seen.begin(), seen.end(), governing) != seen.end()) continue;
    seen.push_back(governing);
    if (holder == members_[i].Element)
      anyOwn = true;
    else
      anyInherited = true;
    TOMPropList& subs = font->SubProperties();
    for (int k = subs.Count() - 1; k >= 0; --k) {
      auto* s = dynamic_cast<TMultiProperty*>(subs.GetItem(k));
      if (!s) continue;
      TProperty* g = governing->SubProperties().Find(s->GetName());
      if (!g) {
        subs.TOMNodeList::Remove(s);
        continue;
      }
      // The first member's font sets the texts, and later fonts blank those that differ. Sizes
      // "10", "10", "12" stay "10" after the second font and turn blank at the third.
      if (i == 0) {
        s->SetHasFixedText(true);
        s->SetFixedText(g->GetValue());
      } else if (!SameText(s->GetFixedText(), g->GetValue())) {
        s->SetFixedText(std::string());
      }
    }
    if (subs.Count() == 0) {
      FreeNode(f);
      return;
    }
  }
  if (auto* inherit = dynamic_cast<TMultiProperty*>(font->SubProperties().Find("inherit"))) {
    inherit->SetHasFixedText(true);
    inherit->SetFixedText(anyOwn && anyInherited ? "" : (anyInherited ? "true" : "false"));
  }
}

// Fills each part from the merged font, then from a fallback where that is blank, and otherwise
// leaves the record's default. For elements of one kind the fallback is the font of the cached
// standard definition, such as "\cpn\panel.qxel"; for mixed kinds it is the font governing the
// first member. Sizes "10" and "12" in two panels therefore give the panel definition's size.
void TMultiElement::GetFontRec(TQXElmFontRec& font) {
  font = TQXElmFontRec();
  TProperty* merged = FontPropertyOf(this);
  if (!merged || members_.empty()) return;
  TProperty* fallback = nullptr;
  const int kind = GetElementType();
  if (kind != kMixedElementKinds) {
    TBaseElement* definition = LibCash() ? LibCash()->Find("\\cpn\\" + ElementKindName(kind) + ".qxel") : nullptr;
    fallback = FontPropertyOf(definition);
  } else {
    TBaseElement* holder = nullptr;
    fallback = GetGoverningFont(FirstElement(), holder);
  }
  const std::pair<const char*, std::string TQXElmFontRec::*> parts[] = {
      {"family", &TQXElmFontRec::Family},         {"size", &TQXElmFontRec::Size},
      {"style", &TQXElmFontRec::Style},           {"weight", &TQXElmFontRec::Weight},
      {"decoration", &TQXElmFontRec::Decoration}, {"color", &TQXElmFontRec::Color}};
  for (const auto& [name, field] : parts) {
    std::string value = merged->SubProperties().GetValue(name);
    if (value.empty() && fallback) value = fallback->SubProperties().GetValue(name);
    if (!value.empty()) font.*field = value;
  }
}

void TMultiElement::SetFontValue(const std::string& name, const std::string& value, const std::string& sourceName,
                                 bool skipBlank) {
  if (members_.empty()) return;
  TProperty* merged = FontPropertyOf(this);
  if (!merged) return;
  if (skipBlank && Trim(value).empty()) return;
  auto* sub = dynamic_cast<TMultiProperty*>(merged->SubProperties().Find(name));
  if (!sub) return;
  // Text with a macro call is kept exactly as given; other text loses the blanks around it.
  const std::string text = ContainsMacroCall(value) ? value : Trim(value);
  if (sub->AllMembersThemed() && !Trim(sourceName).empty() && !SameText(sourceName, name) && sub->GetValue() == text)
    return;
  if (!sub->ValueDiffers(text, true)) return;
  ++fontChangeDepth_;
  struct TDepth {
    int& depth;
    ~TDepth() { --depth; }
  } depth{fontChangeDepth_};
  InGroup("multi_font_prop_change", [&] { sub->SetValue(text); });
  // At depth 1 this call is the outermost and merges the fonts itself. Inside SetFont the depth is
  // higher, and SetFont merges once at its end instead of after each part.
  if (fontChangeDepth_ == 1) MergeFonts();
}

void TMultiElement::SetFont(TQXElmFontRec font, const std::string& part) {
  if (members_.empty()) return;
  ++fontChangeDepth_;
  struct TDepth {
    int& depth;
    ~TDepth() { --depth; }
  } depth{fontChangeDepth_};
  InGroup("multi_font_rec_change", [&] { TBaseElement::SetFont(font, part); });
  MergeFonts();
}

void TMultiElement::SetFontPart(const std::string& part, const std::string& value, bool clearInherit) {
  if (members_.empty()) return;
  TBaseElement::SetFontPart(part, value, clearInherit);
}

// --- element queries -----------------------------------------------------------------------------

const std::string& TMultiElement::GetName() const {
  static const std::string none;
  static const std::string multiple = "Multiple selection";
  if (members_.empty()) return none;
  const std::string& first = members_[0].Element->GetName();
  for (size_t i = 1; i < members_.size(); ++i)
    if (!SameText(members_[i].Element->GetName(), first)) return multiple;
  return first;
}

// Works for exactly one member, and only if its name is not locked. The update count keeps the
// member list still during the rename. The stored name is then read back from the member, so it is
// right even if the member ends up with another name than the one asked for.
void TMultiElement::SetName(const std::string& name) {
  if (members_.size() != 1 || IsNameLocked()) return;
  TVPage* page = HistoryPage();
  BeginUpdate();
  if (page) page->BeginUndoGroup();
  struct TEnd {
    TMultiElement* self;
    TVPage* page;
    ~TEnd() {
      if (page) page->EndUndoGroup();
      self->EndUpdate();
    }
  } end{this, page};
  members_[0].Element->SetName(name);
  SetNameRaw(members_[0].Element->GetName());
}

int TMultiElement::GetElementType() const {
  if (members_.empty()) return TBaseElement::GetElementType();
  const int first = members_[0].Element->GetElementType();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i].Element->GetElementType() != first) return kMixedElementKinds;
  return first;
}

// Does nothing when the members are of different kinds. An empty selection changes its own kind
// instead.
void TMultiElement::SetElementType(int code) {
  if (members_.empty()) {
    TBaseElement::SetElementType(code);
    return;
  }
  if (GetElementType() == kMixedElementKinds) return;
  for (const TMember& m : members_) m.Element->SetElementType(code);
}

std::string TMultiElement::GetDefinitionFile() const {
  if (members_.empty()) return std::string();
  const std::string first = members_[0].Element->GetDefinitionFile();
  for (size_t i = 1; i < members_.size(); ++i)
    if (!SameText(members_[i].Element->GetDefinitionFile(), first)) return std::string();
  return first;
}

// Changes only the members that share the first member's file, so with files a, b, a the second
// keeps b. The old name is copied beforehand, because the first member already has the new one
// when the others are compared.
void TMultiElement::SetDefinitionFile(const std::string& name) {
  if (members_.empty()) return;
  const std::string first = members_[0].Element->GetDefinitionFile();
  for (const TMember& m : members_)
    if (SameText(m.Element->GetDefinitionFile(), first)) m.Element->SetDefinitionFile(name);
}

std::string TMultiElement::GetFilePath() const {
  if (members_.empty()) return std::string();
  const std::string first = members_[0].Element->GetFilePath();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i].Element->GetFilePath() != first) return std::string();
  return first;
}

TBaseElement* TMultiElement::GetBase() const {
  return members_.empty() ? nullptr : members_[0].Element->GetBase();
}

void TMultiElement::SetBase(TBaseElement* element) {
  // Read once before the loop. GetBase asks the first member, whose base changes in the first
  // round, so asking again would match the wrong members.
  TBaseElement* common = GetBase();
  for (const TMember& m : members_)
    if (m.Element->GetBase() == common) m.Element->SetBase(element);
}

bool TMultiElement::GetBusy() const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->GetBusy(); });
}

void TMultiElement::SetBusy(bool busy) {
  for (const TMember& m : members_) m.Element->SetBusy(busy);
}

bool TMultiElement::IsDeleted() const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsDeleted(); });
}

// Abilities need the agreement of all members, while the restrictions below, read-only and hidden,
// apply as soon as one member has them. An empty selection is no container but counts as read-only
// and hidden.
bool TMultiElement::IsContainerKind() const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsContainerKind(); });
}

bool TMultiElement::IsReadOnly() {
  return members_.empty() ||
         std::any_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsReadOnly(); });
}

bool TMultiElement::IsHidden() {
  return members_.empty() ||
         std::any_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsHidden(); });
}

bool TMultiElement::IsInPage() const {
  return members_.empty() ||
         std::any_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsInPage(); });
}

bool TMultiElement::IsInheritedChild() const {
  return std::any_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->IsInheritedChild(); });
}

bool TMultiElement::IsStandardDefinition() const {
  return std::any_of(members_.begin(), members_.end(),
                     [](const TMember& m) { return m.Element->IsStandardDefinition(); });
}

bool TMultiElement::BaseDefinesChild(const std::string& name) const {
  return std::any_of(members_.begin(), members_.end(),
                     [&](const TMember& m) { return m.Element->BaseDefinesChild(name); });
}

// References to the selection object itself count as well, and are checked before those of the
// members.
bool TMultiElement::HasReferences(const TBaseElement* exclude) const {
  if (GetRefCount() > 0) return true;
  return std::any_of(members_.begin(), members_.end(),
                     [&](const TMember& m) { return m.Element->HasReferences(exclude); });
}

// Counts as locked unless exactly one element is selected, which is what stops SetName for several
// elements.
bool TMultiElement::IsNameLocked() const {
  return members_.size() == 1 ? members_[0].Element->IsNameLocked() : true;
}

int TMultiElement::GetBaseDepth() const {
  if (members_.empty()) return 0;
  const int first = members_[0].Element->GetBaseDepth();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i].Element->GetBaseDepth() != first) return 0;
  return first;
}

// -1 stands for an empty selection and for members whose widths differ.
int TMultiElement::GetBorderWidth() {
  if (members_.empty()) return -1;
  const int first = members_[0].Element->GetBorderWidth();
  for (size_t i = 1; i < members_.size(); ++i)
    if (members_[i].Element->GetBorderWidth() != first) return -1;
  return first;
}

// The four numbers are compared one by one, and -1 marks one that differs. Left 10, top 20 and
// left 10, top 50 with equal sizes give left 10 and top -1, with width and height kept.
void TMultiElement::GetRect(TElementRect& rect) {
  rect = TElementRect();
  if (members_.empty()) return;
  members_[0].Element->GetRect(rect);
  for (size_t i = 1; i < members_.size(); ++i) {
    TElementRect other;
    members_[i].Element->GetRect(other);
    if (other.Left != rect.Left) rect.Left = -1;
    if (other.Top != rect.Top) rect.Top = -1;
    if (other.Width != rect.Width) rect.Width = -1;
    if (other.Height != rect.Height) rect.Height = -1;
  }
}

void TMultiElement::SetRect(int left, int top, int width, int height) {
  if (members_.empty()) return;
  InGroup("boundschanging", [&] { TBaseElement::SetRect(left, top, width, height); });
}

// Works like GetRect for the right and bottom distances, with kAnchorDistanceNotSet as the mark
// for a difference.
void TMultiElement::GetAnchorDistances(TAnchorDistances& distances) {
  distances = TAnchorDistances();
  if (members_.empty()) return;
  members_[0].Element->GetAnchorDistances(distances);
  for (size_t i = 1; i < members_.size(); ++i) {
    TAnchorDistances other;
    members_[i].Element->GetAnchorDistances(other);
    if (other.Right != distances.Right) distances.Right = kAnchorDistanceNotSet;
    if (other.Bottom != distances.Bottom) distances.Bottom = kAnchorDistanceNotSet;
  }
}

void TMultiElement::SetAnchors(bool left, bool top, bool right, bool bottom) {
  if (members_.empty()) return;
  InGroup("anchorschanging", [&] { TBaseElement::SetAnchors(left, top, right, bottom); });
}

// Must be paired with EndBoundsChange. Both look the page up anew, so the selection has to keep
// its page in between. The group has the same name as the one SetRect opens.
void TMultiElement::BeginBoundsChange() {
  if (TVPage* page = HistoryPage()) page->BeginUndoGroupNamed("boundschanging");
}

void TMultiElement::EndBoundsChange() {
  if (TVPage* page = HistoryPage()) page->EndUndoGroupNamed("boundschanging");
}

// Gives a copy, so that a loop over it stays valid when an operation makes an element leave the
// selection.
std::vector<TBaseElement*> TMultiElement::MemberElements() const {
  std::vector<TBaseElement*> elements;
  for (const TMember& m : members_) elements.push_back(m.Element);
  return elements;
}

void TMultiElement::MoveToFirst() {
  for (TBaseElement* e : MemberElements()) e->MoveToFirst();
}

void TMultiElement::MoveToLast() {
  for (TBaseElement* e : MemberElements()) e->MoveToLast();
}

void TMultiElement::SetTheme(const std::string& name) {
  for (TBaseElement* e : MemberElements()) e->SetTheme(name);
}

bool TMultiElement::CanCopy() const {
  return !members_.empty() &&
         std::all_of(members_.begin(), members_.end(), [](const TMember& m) { return m.Element->CanCopy(); });
}

bool TMultiElement::CanPaste() const {
  return members_.size() == 1 && members_[0].Element->CanPaste();
}

// The clipboard is emptied once, before the loop, and the members then copy themselves one after
// another in the order of the selection.
void TMultiElement::CopyToClipboard() {
  OMClipboard().Clear();
  for (TBaseElement* e : MemberElements()) e->CopyToClipboard();
}

void TMultiElement::CutToClipboard() {
  // Tested before the clipboard is emptied, so a selection with one member that cannot be copied
  // loses nothing and leaves the clipboard as it was.
  if (!CanCopy()) return;
  OMClipboard().Clear();
  for (TBaseElement* e : MemberElements()) e->CutToClipboard();
}

// Needs exactly one selected element, since several would leave it open where the content belongs.
void TMultiElement::PasteFromClipboard() {
  if (CanPaste()) members_[0].Element->PasteFromClipboard();
}

}  // namespace qx
