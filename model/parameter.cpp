/*
 * Stores a text value with a type code in a tree node and tells the rest of the model when the
 * text changes. A change runs through TEParameter::SetValue, which stores the text first, then
 * dispatches the event, calls the ValueChanged hook and reports the change. Attributes use that
 * hook to turn a caption change into a rename event of their owner. The attribute list finds or
 * adds an attribute by name and then sets it through the same path.
 */
#include "model/parameter.h"

#include "foundation/strutils.h"
#include "model/notify.h"

namespace qx {

// --- TEParameter ---------------------------------------------------------------

TEParameter::TEParameter(TOMNode* owner) : TOMNode(owner) {
  SetClassTags(kClassTags);
  SetKind(okParameter);
}

TEParameter::~TEParameter() {
  SetClassTags(kClassTags);
  MarkDestroying();
  value_.clear();
}

bool TEParameter::ValueDiffers(const std::string& value, bool compare) const {
  return !compare || value != GetValue();
}

bool TEParameter::SameValue(const std::string& value, bool caseSensitive) const {
  return caseSensitive ? value == GetValue() : LowerCase(value) == LowerCase(GetValue());
}

void TEParameter::SetValue(const std::string& value) {
  if (!ValueDiffers(value, true)) return;
  // The bit marks the node as being set while the handlers below run. The local struct's
  // destructor drops it on the early return and on an exception as well.
  SetStateQuiet(GetState() | nsSettingValue, false);
  struct ClearBit {
    TEParameter* p;
    ~ClearBit() { p->SetStateQuiet(p->GetState() & ~nsSettingValue, false); }
  } clearBit{this};
  const std::string oldValue = value_;
  value_ = value;
  // The new text is already stored here, so a lock silences the event, the ValueChanged hook and
  // the change report but keeps the value.
  if (OMNotificationsLocked()) return;
  if (Broadcasts()) DispatchNodeEvent(evValueChanged, GetOwner(), this, GetOwnerList(), oldValue, value);
  ValueChanged();
  PropertyChanged(this, evValueChanged);
  // While nsRebasing is set, a file-type value skips this last report, though the event and the
  // hook before it have run.
  if (!(IsFileValueType(GetValueType()) && HasState(nsRebasing))) Changed(this, ccValue, value, oldValue);
}

void TEParameter::AssignTo(TOMNode* target, bool deep) {
  TOMNode::AssignTo(target, deep);
  auto* p = NodeCast<TEParameter>(target);
  if (!p) target->AssignError(this);
  p->SetValueType(GetValueType());
  p->SetValue(GetValue());
}

// --- TAttribute ------------------------------------------------------------------

TAttribute::TAttribute(TOMNode* owner) : TEParameter(owner) {
  SetClassTags(kClassTags);
  SetKind(okAttribute);
}

TAttribute::~TAttribute() {
  SetClassTags(kClassTags);
}

NodePtr<TAttribute> TAttribute::Clone(bool deep) {
  NodePtr<TOMNode> made = GetClass().create(nullptr);
  auto* typed = NodeCast<TAttribute>(made.get());
  if (!typed) AssignError(made.get());
  // Both pointers hold the same node until made lets go on the next line, so the node has an owner
  // throughout.
  NodePtr<TAttribute> clone(typed);
  (void)made.release();
  clone->Assign(this, deep);  // a failure frees the clone on the way out
  return clone;
}

void TAttribute::BroadcastCaption() {
  TOMNode* owner = GetOwner();
  if (Broadcasts() || !owner || !owner->Broadcasts() || !SameText(GetName(), "caption")) return;
  DispatchNodeEvent(evRenamed, owner, this, GetOwnerList(), std::string(), GetName());
}

void TAttribute::NameChanged() {
  TEParameter::NameChanged();
  BroadcastCaption();
}

void TAttribute::ValueChanged() {
  TEParameter::ValueChanged();
  BroadcastCaption();
}

// --- TOMAttrList -------------------------------------------------------------------

TOMAttrList::TOMAttrList(TOMNode* owner, TOMKindSet allowedKinds)
    : TOMAttrList(owner, TAttribute::StaticClass(), allowedKinds) {}

TAttribute* TOMAttrList::Add(const std::string& name) {
  return NodeCast<TAttribute>(AddNew(name));
}

TAttribute* TOMAttrList::Find(const std::string& name) const {
  return NodeCast<TAttribute>(FindByName(name));
}

std::string TOMAttrList::GetValue(const std::string& name) const {
  const TAttribute* a = Find(name);
  return a ? a->GetValue() : std::string();
}

void TOMAttrList::SetValue(const std::string& name, const std::string& value) {
  TAttribute* a = Find(name);
  if (!a) a = Add(name);
  if (a) a->SetValue(value);
}

bool TOMAttrList::GetBool(const std::string& name) const {
  return SameText(GetValue(name), "true");
}

void TOMAttrList::SetBool(const std::string& name, bool flag) {
  SetValue(name, flag ? "true" : "false");
}

}  // namespace qx
