/*
 * Puts designer elements in front of model elements: each TVElement links to one model element,
 * its source, and reads name, type, state, file and base from it while that link holds. SetSource
 * makes the link, and Rebuild then lays the source's base chain into the designer's lists, deepest
 * base first, so inherited content shows beside the source's own. Before an edit to something
 * inherited, MaterializeSelf and MaterializeChild work down from the owner and give the page's
 * model a copy of its own, while Reset goes back to the inherited element. TVElementList carries
 * additions over to the model's child list and decides on removal whether the source stays as a
 * tombstone or leaves. Links are raw pointers backed by a reference and a notifier, so both have
 * to be taken and dropped together.
 */
#include "pagemodel/velement.h"

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/alivewatch.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/selectors.h"
#include "pagemodel/clipboard.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {

namespace {

constexpr int kTypeFont = 19;

TVElement* AsDesigner(TOMNode* node) {
  return NodeCast<TVElement>(node);
}

bool IsDesignerPageNode(TOMNode* node) {
  const TDesignerNode* d = AsDesignerNode(node);
  return d && d->IsDesignerPage();
}

// The model of a designer owner: an element's source, a page's model page.
TBaseElement* CounterpartOf(TOMNode* owner) {
  const TDesignerNode* d = AsDesignerNode(owner);
  return d ? AsElement(d->ModelCounterpart()) : nullptr;
}

// The definition of a property path below an element of the element's kind.
TOMDef* LookUpDefinition(const TBaseElement* element, const TProperty* property) {
  // The path is built with a leading dot per name, so the names font and size give ".font.size".
  // An empty path names no property and yields null instead of the element's own definition.
  if (!element) return nullptr;
  std::string subPath;
  for (const std::string& name : PageUtils().GetPropertyPath(property)) subPath += "." + name;
  return subPath.empty() ? nullptr : GetSubDefinition(element->GetElementType(), subPath);
}

// Bits of a quiet store that only the source has do not become the node's own.
TOMNodeState OwnBitsOf(TOMNodeState value, TOMNodeState own, const TOMNode* source) {
  // With value 7, own 1 and source state 6 the mask is 6 and 1 is stored. With source state 3 the
  // shared bit 1 drops out of the mask, so only 2 is taken away and 5 is stored.
  if (!source) return value;
  return value & ~(source->GetState() & ~own);
}

void LogSwallowed(const char* where, const std::exception& e) {
  GetEventHandler()->AddEvent(Format("%s: %s", where, e.what()), 1);
}

// Nothing but linking has touched the node: no state bits of its own, nobody watching or linked to it.
bool Untouched(const TOMNode* node) {
  // The qualified call skips TVElement's override of GetState, which adds the source's bits;
  // otherwise a change in the source would count as one of the node.
  return node->TOMNode::GetState() == 0 && node->NotifierCount() == 0 && node->LinksIn().empty() &&
         node->LinksOut().empty();
}

// A source that a list holds, not in Model.
bool SourceOutside(const TOMNode* source, const TBaseElement* model) {
  return source && source->GetOwnerList() && !LiesIn(source, model);
}

// Recursive over sub-properties: one node that is not a designer node, was touched, or draws on
// the given model makes the whole answer false. Empty lists pass.
bool ListsUnchanged(const TProperty& designer, const TBaseElement* model) {
  const TOMAttrList& attributes = designer.Attributes();
  for (int i = 0; i < attributes.Count(); ++i) {
    const auto* a = NodeCast<const TVAttribute>(attributes.ItemInRange(i));
    if (!a || !Untouched(a) || !SourceOutside(a->GetSource(), model)) return false;
  }
  const TOMPropList& properties = designer.SubProperties();
  for (int i = 0; i < properties.Count(); ++i) {
    const auto* p = NodeCast<const TVProperty>(properties.ItemInRange(i));
    if (!p || !Untouched(p) || !SourceOutside(p->GetSource(), model) || LiesIn(p->GetInherited(), model) ||
        p->GetThemeSource() || !ListsUnchanged(*p, model))
      return false;
  }
  return true;
}

}  // namespace

// The concrete classes are tried by NodeCast first; the dynamic_cast catches designer nodes of
// another class and also gives null for a null node.
TDesignerNode* TaggedDesignerNode(TOMNode* node) {
  if (auto* element = NodeCast<TVElement>(node)) return element;
  if (auto* property = NodeCast<TVProperty>(node)) return property;
  if (auto* page = NodeCast<TVPage>(node)) return page;
  return dynamic_cast<TDesignerNode*>(node);
}

// --- content links ---------------------------------------------------------------------------

void SyncDesignerContent(TBaseElement* designer, TBaseElement* model, bool ownModel) {
  if (!designer || !model) return;
  // Attributes and sub-properties are linked for elements of any kind; the child pass below is for
  // container models alone.
  LinkDesignerLists(*designer, *model, ownModel);
  if (!model->IsContainerKind()) return;
  TElementList& children = designer->Children();
  const TElementList& modelChildren = model->Children();
  TNameCheckSuspension unchecked;
  // Walking backwards and putting each child at index 0 leaves the model's order in front. After a
  // base pass gave X, Y, a model with Y, Z first puts Z at 0 (Z, X, Y), then moves Y there (Y, Z,
  // X).
  for (int i = modelChildren.Count() - 1; i >= 0; --i) {
    TBaseElement* m = modelChildren.GetElement(i);
    if (!m) continue;
    // Children match by name, so a model child takes over the designer element that an earlier
    // pass made for the base child of the same name instead of adding a second one.
    auto* existing = AsDesigner(children.FindByName(m->GetName()));
    if (existing) {
      // The page's own child replaces an inherited one here. The former source must be noted
      // before SetSource runs, because it is what Reset later returns to.
      if (ownModel && existing->GetSource() && existing->GetSource() != m)
        existing->SetInheritedElement(existing->GetSource());
      existing->SetSource(m);
      const int at = children.IndexOf(existing);
      if (at > 0) children.Move(at, 0);
      continue;
    }
    auto* list = dynamic_cast<TVElementList*>(&children);
    if (!list) continue;
    // The page unloaded before this one may have handed over its designer
    // element of the same base element, linked as it would be made here.
    if (auto* page = ownModel ? nullptr : NodeCast<TVPage>(designer))
      if (NodePtr<TVElement> taken = page->TakeHandedOver(m)) {
        TVElement* raw = taken.get();
        // The handed-over elements keep their links, but their callbacks on the sources may have
        // been replaced or cleared by other designer elements meanwhile, so they are set again for
        // the whole subtree.
        raw->RehookSources();
        raw->IncludeState(nsDetached);
        if (list->InsertAt(raw, 0) >= 0) (void)taken.release();
        raw->ExcludeState(nsDetached);
        continue;
      }
    NodePtr<TVElement> made = list->CreateDesignerElement(m->GetName(), m->GetElementType());
    made->SetPage(designer->GetPage());
    // Set while no source is linked yet; after SetSource the same call would write the flag
    // through to the model.
    made->SetDeleted(m->IsDeleted());
    made->SetSource(m);
    // A rebuild is no change of the page: the insertion is not recorded.
    made->IncludeState(nsDetached);
    TVElement* raw = made.get();
    // Ownership passes to the list on success alone. After a refused insertion the smart pointer
    // still owns the element and frees it at the end of the block, which is why raw can be used on
    // the next line in both cases.
    if (list->InsertAt(raw, 0) >= 0) (void)made.release();
    raw->ExcludeState(nsDetached);
  }
}

// Run after a sync, this drops the attributes and properties that no model stands behind any more.
// It walks backwards because a removal shifts the later indexes, and calls the plain TOMNodeList
// removal to pass by what the derived lists do on Remove.
void FreeUnlinkedDesignerNodes(TBaseElement* designer) {
  if (!designer) return;
  TOMAttrList& attributes = designer->Attributes();
  for (int i = attributes.Count() - 1; i >= 0; --i)
    if (auto* a = NodeCast<TVAttribute>(attributes.GetItem(i)); a && !a->GetSource()) attributes.TOMNodeList::Remove(a);
  TOMPropList& properties = designer->SubProperties();
  for (int i = properties.Count() - 1; i >= 0; --i)
    if (auto* p = NodeCast<TVProperty>(properties.GetItem(i)); p && !p->GetSource()) properties.TOMNodeList::Remove(p);
}

// --- TVElement: life ---------------------------------------------------------------------------

TVElement::TVElement(TOMNode* owner) : TBaseElement(owner, &MakeDesignerLists, &MakeElementList<TVElementList>) {
  SetClassTags(kClassTags);
  SetBroadcasts(true);
  // Source and inherited element are raw pointers that other code may free. These callbacks clear
  // them in time, so neither is left dangling.
  sourceNotifier_.OnRelease = [this](TOMNode* node) { SourceDestroyed(node); };
  inheritedNotifier_.OnRelease = [this](TOMNode* node) { InheritedDestroyed(node); };
}

TVElement::~TVElement() {
  SetClassTags(kClassTags);
  MarkDestroying();
  UnhookSource();
  SetInheritedElement(nullptr);
}

void TVElement::AfterConstruction() {
  TBaseElement::AfterConstruction();
  // While creating_ is nonzero, SetSource rebuilds through the whole base chain whatever the old
  // source was. That phase ends here.
  creating_ = 0;
}

// Lets the source go without clearing the content, unlike SetSource(nullptr), so Detach and the
// destructor can use it on an element that keeps its children for now. The pointer is nulled
// before the release because the release may free the old source.
void TVElement::UnhookSource() {
  TBaseElement* old = source_;
  if (!old) return;
  source_ = nullptr;
  old->OnBaseChanged = nullptr;
  old->RemoveNotifier(&sourceNotifier_);
  ReleaseReference(old);
}

void TVElement::BeforeDestruction() noexcept {
  // Leaves the page's selection while the element is still whole, ahead of the inherited teardown;
  // the selection would otherwise keep a pointer to a freed element. The step runs guarded since
  // an exception leaving this noexcept method would end the program.
  GuardReleaseStep("selection", [this] {
    TEPage* page = DesignerPage();
    TDesignerNode* d = AsDesignerNode(page);
    if (d && !page->IsGoingAway() && d->SelectionContains(this)) d->SelectionRemove(this);
  });
  TBaseElement::BeforeDestruction();
}

TEPage* TVElement::DesignerPage() const {
  // The page pointer is tried first, then the owner chain, as the pointer can be null, for
  // instance after HandOut. Null means that the element is on no designer page.
  if (auto* page = NodeCast<TEPage>(GetPage()); page && IsDesignerPageNode(page)) return page;
  for (TOMNode* n = GetOwner(); n; n = n->GetOwner())
    if (IsDesignerPageNode(n)) return NodeCast<TEPage>(n);
  return nullptr;
}

bool TVElement::ExistsInOwnerBase() const {
  const TBaseElement* owner = AsElement(GetOwner());
  return owner && owner->BaseDefinesChild(GetName());
}

// --- TVElement: links --------------------------------------------------------------------------

void TVElement::SetSource(TProperty* modelElement) {
  // A node that is no element turns into null here and so unlinks. Linking to the present source
  // or to the element itself does nothing, which also ends recursion.
  TBaseElement* model = AsElement(modelElement);
  if (model == source_ || model == this) return;
  // Cached rule answers are dropped both here and after the rebuild, because an answer asked for
  // midway would be stored from half-built content.
  ResetRulesCache(true);
  TBaseElement* old = source_;
  if (old) {
    SetRulesRaw(RulesRaw() | prUnread);
    old->OnBaseChanged = nullptr;
    old->RemoveNotifier(&sourceNotifier_);
    old->SetSite(nullptr);
  }
  // Decides whether the base chain has to be laid in again. When MaterializeSelf puts a copy in
  // front of the old source, the copy's base is that old source, whose content is already shown,
  // so one pass over the copy is enough. A first link, or a model with a different base, needs the
  // full chain.
  const bool fromBase = !old || (model && model->GetBase() && model->GetBase() != old);
  source_ = nullptr;
  if (old) ReleaseReference(old);
  // An element on its way out takes no new link and keeps its lists as they are. Callers that need
  // the link must therefore compare GetSource() afterwards, as MarkDeletedInstead does.
  const bool selfGoing = IsReleasing() || IsDestroying() || (OwnState() & nsRemoved);
  if (selfGoing) {
    SetRulesRaw(prUnread);
    SetDefinitionRaw(nullptr);
    return;
  }
  if (model && !model->IsGoingAway()) source_ = model;
  // No model, or one that is itself going away, leaves an empty element without a definition;
  // IsReadOnly and IsHidden then answer true.
  if (!source_) {
    SetRulesRaw(prUnread);
    Clear();
    SetDefinitionRaw(nullptr);
    return;
  }
  // The reference comes before the rebuild, so that the source outlives whatever the rebuild
  // releases. An element with a negative count is linked without one.
  if (source_->GetRefCount() >= 0) AdjustReference(source_, true);
  source_->AddNotifier(&sourceNotifier_);
  source_->OnBaseChanged = [this](TBaseElement*) { SourceBaseChanged(); };
  {
    TNameCheckSuspension unchecked;
    Rebuild(fromBase || creating_ != 0);
  }
  // The rebuild can end with the link gone, so it is tested again before the source is read.
  if (!source_) return;
  ResetRulesCache(true);
  // The source's own definition wins; the one of its kind fills in when there is none and the type
  // is not 0.
  TOMDef* def = source_->GetDefinition();
  if (!def && source_->GetElementType() != 0) def = GetKindDefinition(source_->GetElementType());
  SetDefinitionRaw(def);
  source_->SetSite(GetSite());
  // GetName reads the source while it is linked. The raw copy is what the element is still called
  // once the link is cut.
  SetNameRaw(source_->GetName());
  SetRulesRaw(RulesRaw() | prUnread);
  ReparseRules();
  ReparseDesignRules();
}

void TVElement::SourceDestroyed(TOMNode* node) {
  if (!source_ || node != source_) return;
  source_->OnBaseChanged = nullptr;
  // The dying source's reference needs no release: it is being freed.
  source_->RemoveNotifier(&sourceNotifier_);
  source_ = nullptr;
  // When this element is being torn down too, its lists are left to that teardown. Otherwise it is
  // emptied, since nothing it shows has a model any more.
  if (IsGoingAway()) return;
  SetRulesRaw(prUnread);
  Clear();
  SetDefinitionRaw(nullptr);
}

void TVElement::SourceBaseChanged() {
  // Called through OnBaseChanged when the source gets another base. A referenced element, or one
  // in the middle of clearing or resetting, is left alone, because a rebuild would change its
  // lists under the code that is using them.
  if (IsReferenced() || (OwnState() & (nsClearing | nsResetting))) return;
  if (source_ && source_->GetBase())
    Rebuild(true);
  else
    Clear();
}

// Holds the element that the source was derived from, with a reference and a notifier but no
// callback and no rebuild: changing it does not alter what is shown. Passing null just lets the
// old one go.
void TVElement::SetInheritedElement(TBaseElement* element) {
  if (element == inherited_ || element == this) return;
  TBaseElement* old = inherited_;
  inherited_ = nullptr;
  if (old) {
    old->RemoveNotifier(&inheritedNotifier_);
    ReleaseReference(old);
  }
  inherited_ = element;
  if (!element) return;
  if (element->GetRefCount() >= 0) AdjustReference(element, true);
  element->AddNotifier(&inheritedNotifier_);
}

void TVElement::InheritedDestroyed(TOMNode* node) {
  if (node != inherited_) return;
  inherited_->RemoveNotifier(&inheritedNotifier_);
  inherited_ = nullptr;
}

// The order matters: the sync relinks whatever still has a model, then nodes left without a source
// are freed, then children with deleted sources. The two cleaning steps also run when there is no
// source or when it is deleted, although nothing is synced then.
void TVElement::Rebuild(bool fromBase) {
  if (IsGoingAway()) return;
  if (source_ && !source_->IsDeletedInChain()) SyncFromModel(source_, fromBase);
  FreeUnlinkedDesignerNodes(this);
  PurgeElements();
}

// With a chain source, B1, B2 the passes run B2, B1, source, so the nearer definition relinks what
// the farther one made. The lock is taken before the recursion and nests per level; the local
// struct gives it back even when a pass throws.
void TVElement::SyncFromModel(TBaseElement* model, bool withBase) {
  if (IsGoingAway() || !model) return;
  LockOpen();
  struct Unlock {
    TVElement* e;
    ~Unlock() { e->UnlockOpen(); }
  } unlock{this};
  if (withBase && model->GetBase()) SyncFromModel(model->GetBase(), true);
  // The last argument is true for the source's pass and false for the bases, which tells the sync
  // whose children count as the page's own.
  SyncDesignerContent(this, model, model == source_);
}

// Cuts the whole subtree off from model, page and owner without emptying it. The nsDetached bit
// goes on first, so the steps that follow are already those of a detached element.
void TVElement::Detach() {
  IncludeState(nsDetached);
  UnhookSource();
  SetInheritedElement(nullptr);
  SetBroadcasts(false);
  TBaseElement::SetSite(nullptr);
  SetPage(nullptr);
  SetOwner(nullptr);
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TVElement* child = AsDesigner(children.GetElement(i))) child->Detach();
}

bool TVElement::ShowsUnchanged(const TBaseElement* model) const {
  // True if nothing in the subtree was touched and every source lies in a list outside the given
  // model, so that the subtree shows purely inherited content. A control, a deleted source or an
  // inherited link into the model rules it out.
  if (!Untouched(this) || !SourceOutside(source_, model) || LiesIn(inherited_, model) || control_ ||
      source_->IsDeleted() || !ListsUnchanged(*this, model))
    return false;
  const TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i) {
    const auto* child = NodeCast<const TVElement>(children.ItemInRange(i));
    if (!child || !child->ShowsUnchanged(model)) return false;
  }
  return true;
}

// OnBaseChanged holds one handler at a time, so the last designer element to link to a source owns
// it. This claims it again for the element and all designer elements below it.
void TVElement::RehookSources() {
  if (source_) source_->OnBaseChanged = [this](TBaseElement*) { SourceBaseChanged(); };
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TVElement* child = AsDesigner(children.ItemInRange(i))) child->RehookSources();
}

void TVElement::PurgeElements() {
  // A referenced or updating element is skipped together with its subtree; a later rebuild gets
  // another chance at it.
  if (IsGoingAway() || IsReferenced() || HasState(nsUpdating)) return;
  TElementList& children = Children();
  for (int i = children.Count() - 1; i >= 0; --i) {
    TVElement* child = AsDesigner(children.GetElement(i));
    if (!child) continue;
    // This is how a tombstone hides an inherited child: the base pass creates the designer
    // element, the source's own pass links it to the deleted model child of the same name, and
    // here it is freed.
    if (child->source_ && child->source_->IsDeleted()) {
      // Detaching first takes the element off its page and its source, so the free is not an edit
      // of the page and leaves the tombstone in the model.
      child->Detach();
      TOMNode::Free(child);
    } else {
      child->PurgeElements();
    }
  }
}

// --- TVElement: forwarded state ------------------------------------------------------------------

const std::string& TVElement::GetName() const {
  return source_ ? source_->GetName() : TBaseElement::GetName();
}

void TVElement::SetName(const std::string& name) {
  if (!source_) {
    TBaseElement::SetName(name);
    return;
  }
  // With a source linked, an empty name is refused and the present name is accepted without
  // validation or renaming.
  if (name.empty()) RaiseOMError<EOMInternalError>("Element name is empty.");
  if (source_->GetName() == name) return;
  {
    SetCurrentElement(this);
    // The current element is reset by a destructor, as ValidateName reports a bad name by
    // throwing.
    struct Restore {
      ~Restore() { SetCurrentElement(nullptr); }
    } restore;
    ValidateName(name);
  }
  // The value of the attribute "ntp" names a property that has to carry the element's name too. It
  // is written before the renaming, and either side having the attribute is enough.
  if (Attributes().Find("ntp") || (source_ && source_->Attributes().Find("ntp")))
    SetElementPropValue(this, GetAttr("ntp"), name);
  // The model is renamed first, then the designer's own copy, so both sides agree when this
  // returns.
  source_->Rename(name, true);
  Rename(name, true);
}

void TVElement::ValidateName(const std::string& name) {
  TBaseElement::ValidateName(name);
  if (!source_) return;
  // A name that a live child has in any base of the source is refused, except while the source is
  // being pasted.
  if (!source_->HasState(nsPasting))
    for (const TBaseElement* b = source_->GetBase(); b; b = b->GetBase())
      if (b->Children().FindLive(name))
        RaiseOMError<EOMUserError>(
            "Cannot change the name of an element which is defined in template/complex element.");
  TBaseElement* owner = AsElement(source_->GetOwner());
  if (!owner) return;
  // Tombstones are matched by name, so a live element that took the name of a deleted sibling
  // would clash with the one that hides the inherited child. The message differs by whether the
  // owner's base is a page.
  if (!owner->Children().FindDeleted(name)) return;
  const TBaseElement* ownerBase = owner->GetBase();
  const std::string file = ownerBase ? ownerBase->GetFileName() : std::string();
  if (ownerBase && ownerBase->IsPage())
    RaiseOMErrorFmt<EOMUserError>("Specified name \"%s\" refers to a deleted element defined in template \"%s\".", name,
                                  ToDisplayPath(file));
  RaiseOMErrorFmt<EOMUserError>("Specified name \"%s\" refers to a deleted element defined in complex element \"%s\".",
                                name, ToDisplayPath(file));
}

TOMNodeState TVElement::GetState() const {
  // The answer blends both sides: own bits 1 and source bits 4 read as 5. Code that stores such a
  // value back has to separate them again, as SetStateQuiet does.
  return OwnState() | (source_ ? source_->GetState() : 0);
}

void TVElement::SetState(TOMNodeState value) {
  TBaseElement::SetState(value);
  // Removal and construction bits concern the designer element alone, as its source may live on in
  // a template; a value holding either of them is not passed on at all.
  if (source_ && !IsReleasing() && !IsDestroying() && !(value & (nsRemoved | nsConstructing))) source_->SetState(value);
}

// The deep form is a full SetState that reaches the source. The quiet form stores on the designer
// side alone and strips the bits that merely shone through from the source.
void TVElement::SetStateQuiet(TOMNodeState value, bool deep) {
  if (deep)
    SetState(value);
  else if (!IsReleasing() && !IsDestroying())
    TBaseElement::SetStateQuiet(OwnBitsOf(value, OwnState(), source_), false);
}

void TVElement::ResetState() {
  TBaseElement::ResetState();
  if (source_) source_->ResetState();
}

void TVElement::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  // Bits go onto the source before the designer here and come off it last in ExcludeState, so the
  // source carries them for as long as the designer does. A source that is going away is left out.
  if (deep && source_ && !source_->IsGoingAway()) WalkState(source_, bits, true);
  TBaseElement::IncludeState(bits, deep, includeSelf);
}

void TVElement::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TBaseElement::ExcludeState(bits, deep, includeSelf);
  if (deep && source_ && !(source_->IsReleasing() || source_->IsDestroying())) WalkState(source_, bits, false);
}

TBaseElement* TVElement::GetBase() const {
  return source_ ? source_->GetBase() : nullptr;
}

void TVElement::SetBase(TBaseElement* element) {
  // The designer keeps no base of its own. Without a source the call has no effect, and an equal
  // base is not set again, which spares the rebuild that OnBaseChanged would start.
  if (source_ && source_->GetBase() != element) source_->SetBase(element);
}

bool TVElement::GetUserFlag() const {
  return source_ && source_->GetUserFlag();
}

void TVElement::SetUserFlag(bool flag) {
  if (source_) source_->SetUserFlag(flag);
  TBaseElement::SetUserFlag(flag);
}

bool TVElement::IsDeleted() const {
  return source_ ? source_->IsDeleted() : TBaseElement::IsDeleted();
}

void TVElement::SetDeleted(bool flag) {
  if (source_) source_->SetDeleted(flag);
  // The designer's own flag sends the change that the page records for undo.
  TBaseElement::SetDeleted(flag);
  // Marking is not removal: the element stays as a tombstone, so nsRemoved comes off here and, by
  // the deep walk, off the source as well.
  ExcludeState(nsRemoved, true);
}

int TVElement::GetElementType() const {
  return source_ ? source_->GetElementType() : TBaseElement::GetElementType();
}

void TVElement::SetElementType(int code) {
  if (source_) source_->SetElementType(code);
  TBaseElement::SetElementType(code);
}

std::uint32_t TVElement::GetIdNumber() {
  return source_ ? source_->GetIdNumber() : TBaseElement::GetIdNumber();
}

void TVElement::SetIdNumber(std::uint32_t id) {
  if (!source_) {
    TBaseElement::SetIdNumber(id);
    return;
  }
  if (source_->GetIdNumber() != id) source_->SetIdNumber(id);
}

std::string TVElement::GetFileName() const {
  return source_ ? source_->GetFileName() : TBaseElement::GetFileName();
}

void TVElement::SetFileName(const std::string& name) {
  if (source_ && source_->GetFileName() != name) source_->SetFileName(name);
  TBaseElement::SetFileName(name);
}

std::string TVElement::GetDefinitionFile() const {
  return source_ ? source_->GetDefinitionFile() : TBaseElement::GetDefinitionFile();
}

void TVElement::SetDefinitionFile(const std::string& name) {
  if (source_ && source_->GetDefinitionFile() != name) source_->SetDefinitionFile(name);
  TBaseElement::SetDefinitionFile(name);
}

void TVElement::SetSite(TBaseElement* site) {
  TBaseElement::SetSite(site);
  if (source_ && !source_->IsDefinition()) source_->SetSite(GetSite());
}

bool TVElement::GetBusy() const {
  return source_ && source_->GetBusy();
}

void TVElement::SetBusy(bool busy) {
  // A standard definition cannot be made busy through one of its designer elements, but clearing
  // is still let through. While busy, MaterializeChild makes no copies.
  if (!source_ || (busy && source_->IsStandardDefinition())) return;
  source_->SetBusy(busy);
}

bool TVElement::IsFixed() const {
  return !source_ || source_->IsFixed();
}

void TVElement::SetFixed(bool flag) {
  if (source_) source_->SetFixed(flag);
}

bool TVElement::GetMarkFlag() const {
  return source_ && source_->GetMarkFlag();
}

void TVElement::SetMarkFlag(bool flag) {
  if (source_) source_->SetMarkFlag(flag);
}

bool TVElement::IsContainerKind() const {
  return source_ ? source_->IsContainerKind() : TBaseElement::IsContainerKind();
}

int TVElement::GetBaseDepth() const {
  return source_ ? source_->GetBaseDepth() : 0;
}

bool TVElement::HasReferences(const TBaseElement* exclude) const {
  return source_ ? source_->HasReferences(exclude) : TBaseElement::HasReferences(exclude);
}

std::string TVElement::GetFilePath() const {
  return source_ ? source_->GetFilePath() : TBaseElement::GetFilePath();
}

std::string TVElement::GetAttr(const std::string& name) const {
  return source_ ? source_->GetAttr(name) : TBaseElement::GetAttr(name);
}

void TVElement::SetAttr(const std::string& name, const std::string& value) {
  SetAttribute(name, value);
}

bool TVElement::IsReadOnly() {
  // Without a source there is no model to edit or show, so this rule and the three below it answer
  // true then.
  return !source_ || TBaseElement::IsReadOnly();
}

bool TVElement::IsHidden() {
  return !source_ || TBaseElement::IsHidden();
}

bool TVElement::ElementRuleA() {
  return !source_ || TBaseElement::ElementRuleA();
}

bool TVElement::ElementRuleB() {
  return !source_ || TBaseElement::ElementRuleB();
}

bool TVElement::CanCopy() const {
  return source_ ? source_->CanCopy() : TBaseElement::CanCopy();
}

bool TVElement::CanPaste() const {
  return source_ ? source_->CanPaste() : TBaseElement::CanPaste();
}

bool TVElement::BaseDefinesChild(const std::string& name) const {
  return source_ && source_->BaseDefinesChild(name);
}

bool TVElement::IsBasedOnDefinition() const {
  return source_ && source_->IsBasedOnDefinition();
}

// --- TVElement: copy-on-write ------------------------------------------------------------------

bool TVElement::IsOwnChild(TOMNode* child, bool& own) {
  // Own means that the page's own model holds the source. The question climbs through the owners,
  // so a child of an inherited group is not own, even though its source does sit in the source of
  // that group. A child that is neither an element nor a property stays not own.
  own = false;
  if (!child) return false;
  const bool direct = child != this && child->GetOwner() == this;
  if (child != this && !direct) return false;
  bool selfOwn = false;
  if (TOMNode* owner = GetOwner()) owner->IsOwnChild(this, selfOwn);
  if (child == this) {
    own = selfOwn;
  } else if (selfOwn && source_) {
    if (auto* element = AsDesigner(child))
      own = element->source_ && source_->Children().Contains(element->source_);
    else if (auto* property = NodeCast<TVProperty>(child))
      own = property->GetSource() && source_->SubProperties().Contains(property->GetSource());
  }
  return own;
}

// Makes sure that the element has a copy in the page's model and returns the source to work on.
// The owner does the making and materializes itself first, so copies arise from the top down. If
// the source is already own, or nothing could be made, the present source comes back.
TBaseElement* TVElement::MaterializeSelf() {
  TOMNode* owner = GetOwner();
  if (!owner) return source_;
  TOMNode* made = nullptr;
  owner->MaterializeChild(this, made);
  TBaseElement* model = AsElement(made);
  if (!model || AsDesigner(model) || model == source_) return source_;
  TBaseElement* old = source_;
  if (old) {
    // The copy derives from the former source and takes over its id number, so it starts out
    // showing the same content. This has to precede SetSource, which compares the two to spare the
    // full rebuild.
    model->SetBase(old);
    model->SetIdNumber(old->GetIdNumber());
    if (old->HasState(nsRebasing)) model->IncludeState(nsRebasing);
  }
  // Noted before the source changes: the reference taken here keeps the former source alive while
  // SetSource gives up its own.
  SetInheritedElement(old);
  SetSource(model);
  model->SetFixed(true);
  return model;
}

void TVElement::MaterializeChild(TOMNode* child, TOMNode*& modelNode) {
  modelNode = nullptr;
  TNameCheckSuspension unchecked;
  // A null modelNode on return means that no new model is needed or possible: the child is already
  // own, this element is busy, or the child is not a direct one. Nothing is linked here; for
  // elements MaterializeSelf does that with the result.
  if (!child || GetBusy()) return;
  const bool direct = child != this && child->GetOwner() == this;
  if (child != this && !direct) return;
  // Comes before the tests below, since it may replace source_. The children's sources then still
  // lie in the former source, which is how the tests see that they need copies. A call for the
  // element itself ends after this step.
  MaterializeSelf();
  if (!direct || !source_) return;

  if (auto* element = AsDesigner(child)) {
    TBaseElement* current = element->GetSource();
    // A child whose source is in the list needs no copy, and a source that is no container cannot
    // take one.
    if ((current && source_->Children().Contains(current)) || !source_->IsContainerKind()) return;
    TBaseElement* model = source_->Children().FindLive(element->GetName());
    if (!model) {
      model = source_->Children().AddElement(element->GetName(), element->GetElementType());
      if (!model) return;
      if (source_->HasState(nsRebasing)) model->IncludeState(nsRebasing);
      // The user flag marks a copy made for an inherited element; IsRedundant and the removal
      // rules of the list read it later.
      model->SetUserFlag(true);
      model->SetIdNumber(element->GetIdNumber());
      TOMDef* def = GetKindDefinition(element->GetElementType());
      model->SetDefinitionRaw(def ? def : element->GetDefinition());
    }
    modelNode = model;
  } else if (auto* attribute = NodeCast<TVAttribute>(child)) {
    TAttribute* current = attribute->GetSource();
    // The owner tells whether the attribute is already the page's own; an attribute of the former
    // source has another owner and gets a copy with the shown type and value.
    if (current && current->GetOwner() == source_) return;
    TAttribute* model = source_->Attributes().Find(attribute->GetName());
    if (!model) {
      model = source_->Attributes().Add(attribute->GetName());
      if (!model) return;
      if (source_->HasState(nsRebasing)) model->IncludeState(nsRebasing);
      model->SetValueType(attribute->GetValueType());
      model->SetValue(attribute->GetValue());
    }
    modelNode = model;
  } else if (auto* property = NodeCast<TVProperty>(child)) {
    TProperty* current = property->GetSource();
    if (current && current->GetOwner() == source_) return;
    TProperty* model = source_->SubProperties().Find(property->GetName());
    if (!model) {
      model = source_->SubProperties().FindOrAdd(property->GetName());
      if (!model) return;
      if (source_->HasState(nsRebasing)) model->IncludeState(nsRebasing);
      if (!model->GetDefinition()) {
        // A new property gets its definition by path below this element's kind, and its template
        // source from the base chain. If the path finds no definition, the designer property's own
        // one serves.
        model->SetDefinitionRaw(LookUpDefinition(this, model));
        if (TBaseElement* base = source_->GetBase())
          model->SetTemplateSource(FindPropertyInBaseChain(base, model->GetDottedName()));
        if (!model->GetDefinition()) model->SetDefinitionRaw(property->GetDefinition());
      }
      // Type and value come from the property's present source where there is one, and from the
      // designer property otherwise.
      model->SetValueType(current ? current->GetValueType() : property->GetValueType());
      model->SetValue(current ? current->GetValue() : property->GetValue());
    }
    modelNode = model;
  }
}

NodePtr<TAttribute> TVElement::Clone(bool deep) {
  NodePtr<TOMNode> made = GetClass().create(nullptr);
  // For a moment two pointers hold the same node. The first one is released after the cast has
  // proved good, so a node of the wrong class still has an owner.
  NodePtr<TVElement> clone(AsDesigner(made.get()));
  if (!clone) AssignError(made.get());
  (void)made.release();
  clone->SetElementType(GetElementType());
  NodePtr<TBaseElement> model;
  if (source_) {
    NodePtr<TAttribute> copied = source_->Clone(deep);
    model.reset(AsElement(copied.get()));
    if (model) (void)copied.release();
  }
  // Stands in when there is no source or its clone is no element: a bare element with type and
  // name, so that the clone still has a model behind it.
  if (!model) {
    model = MakeNode<TBaseElement>();
    model->SetElementType(GetElementType());
    model->SetNameRaw(GetName());
  }
  // The clone's source is nobody's: its reference keeps it, its release frees it.
  clone->SetSource(model.get());
  // If the link was refused, the model stays with the smart pointer and is freed on return.
  if (clone->GetSource() == model.get()) (void)model.release();
  clone->SetInheritedElement(inherited_);
  return NodePtr<TAttribute>(clone.release());
}

namespace {

// Drops the deleted children of a copy, keeping the tombstones of elements
// that the owner's base chain defines in a file of no file of their own.
void DropDeletedChildren(TBaseElement* element, const TBaseElement* ownerModel) {
  TElementList& children = element->Children();
  for (int i = children.Count() - 1; i >= 0; --i) {
    TBaseElement* child = children.GetElement(i);
    if (!child) continue;
    // Live children are searched further down; a kept tombstone is not. The index runs backwards
    // because of the removals.
    if (!child->IsDeleted()) {
      DropDeletedChildren(child, ownerModel);
      continue;
    }
    const TBaseElement* base = child->GetBase();
    bool keep = false;
    // The tombstone stays if its base has a blank file name and lies in some base of the owner's
    // model. Without it the next sync would show the deleted child again.
    if (base && Trim(base->GetFileName()).empty())
      for (const TBaseElement* b = ownerModel ? ownerModel->GetBase() : nullptr; b && !keep; b = b->GetBase())
        keep = LiesIn(base, b);
    if (!keep) children.Remove(child);
  }
}

NodePtr<TBaseElement> NewElementLike(const TBaseElement* like) {
  NodePtr<TOMNode> made = like->GetClass().create(nullptr);
  NodePtr<TBaseElement> element(AsElement(made.get()));
  if (element) (void)made.release();
  return element;
}

}  // namespace

NodePtr<TVElement> TVElement::CloneElement() {
  if (!source_) return nullptr;
  NodePtr<TBaseElement> copy = NewElementLike(source_);
  if (!copy) return nullptr;
  copy->SetElementType(source_->GetElementType());
  copy->SetNameRaw(source_->GetName());
  // The target is a plain model element, so this copies straight from the source without any
  // relinking.
  CopyTo(copy.get(), true);
  if (!Trim(copy->GetFileName()).empty()) {
    // A component instance with a file of its own: the copy derives from it.
    NodePtr<TBaseElement> instance = NewElementLike(source_);
    instance->SetElementType(source_->GetElementType());
    instance->SetNameRaw(source_->GetName());
    // Copied content and instance are two elements here: the instance is empty and shows the
    // copy's content through its base, so later edits land on the instance.
    instance->SetBase(copy.get());
    (void)copy.release();  // the instance's base reference keeps it
    copy = std::move(instance);
  } else {
    DropDeletedChildren(copy.get(), CounterpartOf(GetOwner()));
  }
  NodePtr<TOMNode> made = GetClass().create(nullptr);
  NodePtr<TVElement> designer(AsDesigner(made.get()));
  if (!designer) return nullptr;
  (void)made.release();
  designer->SetElementType(source_->GetElementType());
  designer->SetSource(copy.get());
  if (designer->GetSource() == copy.get()) (void)copy.release();
  // The copy falls back to the same inherited element as this one when it is reset.
  designer->SetInheritedElement(inherited_);
  return designer;
}

void TVElement::CopyTo(TProperty* target, bool deep) {
  if (!source_ || !AsElement(target)) return;
  auto* designer = AsDesigner(target);
  TBaseElement* into = designer ? designer->source_ : nullptr;
  // A plain model element, or a designer element without a source, is filled directly. Otherwise
  // the content goes into the target's source.
  if (!into) {
    source_->CopyTo(target, deep);
    return;
  }
  // The target's source must survive its unlinking.
  const bool held = into->GetRefCount() >= 0;
  if (held) AdjustReference(into, true);
  // Unlinked during the copying, so the target does not follow each step. The relinking then finds
  // no old source and rebuilds through the whole base chain, once. It sits in a destructor so that
  // it also happens when copying throws, and the extra reference goes after SetSource has taken
  // its own.
  designer->SetSource(nullptr);
  struct Relink {
    TVElement* d;
    TBaseElement* s;
    bool held;
    ~Relink() {
      d->SetSource(s);
      if (held) d->AdjustReference(s, false);
    }
  } relink{designer, into, held};
  source_->CopyTo(into, deep);
}

// True if the page's own copy could give way to what the base defines. A flagged copy can; an
// element based on a definition cannot; a container can when the owner's base defines a child of
// its name.
bool TVElement::IsRedundant() {
  if (!source_) return false;
  bool own = false;
  if (!IsOwnChild(this, own)) return false;
  if (GetUserFlag()) return true;
  if (IsBasedOnDefinition()) return false;
  if (!IsContainerKind()) return true;
  return ExistsInOwnerBase();
}

bool TVElement::CanReset(bool deep) {
  if (IsGoingAway() || !source_ || source_->IsGoingAway() || !inherited_ || inherited_ == source_) return false;
  const TOMNodeState state = GetState();
  // Any state bit beyond nsRebinding counts as a change and forbids the reset, and so do children
  // or sub-properties in the copy. Attributes are compared in the deep form alone.
  if (state != 0 && state != nsRebinding) return false;
  if (source_->HasChildren() || source_->SubProperties().Count() > 0) return false;
  if (!IsRedundant()) return false;
  if (deep) {
    const TOMAttrList& mine = source_->Attributes();
    const TOMAttrList& theirs = inherited_->Attributes();
    // A lone id blocks the reset just when the inherited element has a different one: id 7 against
    // no id or against 7 passes, against 9 it does not.
    if (mine.Count() == 1 && mine.GetItem(0)->GetName() == "id") {
      const TAttribute* id = theirs.Find("id");
      if (id && id->GetValue() != mine.GetItem(0)->GetValue()) return false;
    } else {
      // Each attribute must be found with the same value, except that an id may be missing. With
      // id and width here and height and the same width there, the counts are equal, the id is
      // skipped and the reset is allowed.
      if (theirs.Count() < mine.Count()) return false;
      for (int i = 0; i < mine.Count(); ++i) {
        const TAttribute* a = mine.GetItem(i);
        const TAttribute* b = theirs.Find(a->GetName());
        if (!b) {
          if (a->GetName() == "id") continue;
          return false;
        }
        if (b->GetValue() != a->GetValue()) return false;
      }
    }
  }
  // Every designer element between here and the page has to have an inherited element too. An
  // owner without one is the page's own, so its child has nothing to fall back to; a chain that
  // reaches no page also refuses.
  for (TOMNode* n = GetOwner(); n; n = n->GetOwner()) {
    if (n->GetKind() == okPage) return true;
    if (auto* owner = AsDesigner(n); owner && !owner->inherited_) return false;
  }
  return false;
}

bool TVElement::IsDiscardable(TBaseElement* model) const {
  // The count must be exactly 0, so nothing else may hold the model, and it must be empty and
  // unchanged.
  if (!model || model->IsPage() || model->IsGoingAway() || model->GetRefCount() != 0) return false;
  const TOMNodeState state = model->GetState();
  if (state != 0 && state != nsRebinding) return false;
  if (model->HasChildren() || model->SubProperties().Count() > 0) return false;
  if (model->IsDefinition() || model->IsStandardDefinition()) return false;
  TOMNode* n = model->GetOwner();
  while (n && n->GetKind() == okElement) n = n->GetOwner();
  TEPage* page = DesignerPage();
  // The model has to sit in the model page of this designer page. One that belongs to a template
  // is shared and must not be freed from here.
  return n && n->GetKind() == okPage && page && CounterpartOf(page) == n;
}

bool TVElement::Reset(bool deep) {
  try {
    if (!CanReset(deep)) return false;
    TBaseElement* old = source_;
    TAliveWatch oldAlive(old);
    // SetSource gives up the element's reference, which could free the old source at once. The
    // extra reference keeps it for the checks below, and the watch tells whether it outlived each
    // release.
    const bool held = old->GetRefCount() >= 0;
    if (held) AdjustReference(old, true);
    // The inherited link is dropped after SetSource has taken its own reference to the target, so
    // the target is held at all times.
    TBaseElement* target = inherited_;
    SetSource(target);
    SetInheritedElement(nullptr);
    if (!GetThemeInherited().empty()) BroadcastNodeEvent(evThemedElementReset, nullptr, this, nullptr);
    if (oldAlive.Alive() && !old->HasChildren() && old->SubProperties().Count() == 0) {
      // The bit marks the copy while it is being let go; CanReset and IsDiscardable accept it as
      // the one bit that is no change.
      old->IncludeState(nsRebinding, true);
      if (held) ReleaseReference(old);
      // Tested after the release, as IsDiscardable asks for a count of 0. A copy that must stay
      // just loses the mark again.
      if (oldAlive.Alive() && old != source_ && IsDiscardable(old)) {
        old->ExcludeState(nsRebinding, true);
        TOMNode::Free(old);
      } else if (oldAlive.Alive()) {
        old->ExcludeState(nsRebinding, true);
      }
    } else if (held && oldAlive.Alive()) {
      ReleaseReference(old);
    }
    // With the child's copy gone, the owner's copy may be empty as well. If a group was copied
    // merely to hold this child, it now falls back too, and so on upwards. The result does not
    // depend on the owners.
    if (auto* owner = AsDesigner(GetOwner())) owner->Reset(deep);
    return true;
  } catch (const std::exception& e) {
    LogSwallowed("Resetting an element", e);
    return false;
  }
}

bool TVElement::IsPageOwned() const {
  if (!source_) return false;
  TBaseElement* page = GetPage();
  // On a designer page the place of the source decides; elsewhere the user flag has to do.
  if (page && IsDesignerPageNode(page)) {
    TBaseElement* model = CounterpartOf(page);
    return model && LiesIn(source_, model);
  }
  return GetUserFlag();
}

bool TVElement::RulesOverridden() const {
  if (!source_ || !source_->GetBase()) return false;
  TEPage* page = DesignerPage();
  if (!page || !page->IsAlternatePage() || !page->GetBase()) return false;
  TBaseElement* basePage = page->GetBase();
  TBaseElement* sourceBase = source_->GetBase();
  // A source directly on a standard definition must itself lie in the base page. Otherwise its
  // base must lie there and be the first layer above a standard definition; longer chains do not
  // count.
  if (sourceBase->IsStandardDefinition()) return LiesIn(source_, basePage);
  return LiesIn(sourceBase, basePage) && sourceBase->GetBase() && sourceBase->GetBase()->IsStandardDefinition();
}

bool TVElement::UsesOwnRules() {
  // The cache holds 1 for yes, 0 for no and any other value, such as the -1 of ResetRulesCache,
  // for not yet asked.
  if (ownRulesCache_ == 0 || ownRulesCache_ == 1) return ownRulesCache_ == 1;
  const bool answer = TBaseElement::UsesOwnRules();
  ownRulesCache_ = answer ? 1 : 0;
  return answer;
}

void TVElement::ResetRulesCache(bool recursive) {
  ownRulesCache_ = -1;
  if (!recursive) return;
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->ResetRulesCache(true);
}

bool TVElement::SetSubPropertyRules(const std::string& path, const std::string& rules) {
  // The rules go into the page's own copy, so it has to exist first. If neither side changed, the
  // copy was made for nothing and the Reset below tries to take it back.
  MaterializeSelf();
  bool changed = TBaseElement::SetSubPropertyRules(path, rules);
  if (source_ && source_->SetSubPropertyRules(path, rules)) changed = true;
  if (!changed) Reset(false);
  return changed;
}

// --- TVElement: operations ------------------------------------------------------------------------

void TVElement::CopyToClipboard() {
  if (!source_) return;
  // The same test as RemovalFrees: a library element or a container of the page is copied in the
  // ordinary way, while others go as a clone with a model of its own.
  if (IsBasedOnDefinition() || (IsContainerKind() && !ExistsInOwnerBase())) {
    TBaseElement::CopyToClipboard();
    return;
  }
  NodePtr<TVElement> copy = CloneElement();
  if (copy) OMClipboard().AddElement(copy);
}

void TVElement::CutToClipboard() {
  auto* list = dynamic_cast<TVElementList*>(GetOwnerList());
  // The count is compared after the copying; an unchanged one is taken as a failed copy, and the
  // element is then not removed.
  const int held = OMClipboard().GetCount();
  if (!list || list->IsDisposable(this)) {
    CopyToClipboard();
  } else if (NodePtr<TVElement> copy = CloneElement()) {
    OMClipboard().AddElement(copy);
  }
  // An element that did not reach the clipboard stays where it is.
  if (OMClipboard().GetCount() == held)
    RaiseOMErrorFmt<EOMUserError>("Element \"%s\" could not be put on the clipboard.", GetName());
  if (list) list->Remove(this);  // frees this element
}

void TVElement::PasteFromClipboard() {
  MaterializeSelf();
  TBaseElement::PasteFromClipboard();
}

void TVElement::MoveToFirst() {
  // The order belongs to the page's copy, so the copy is made first; moving an inherited source
  // would reorder the base's children. Model and designer are both moved to keep the two lists
  // alike.
  MaterializeSelf();
  if (source_) source_->MoveToFirst();
  TBaseElement::MoveToFirst();
}

void TVElement::MoveToLast() {
  MaterializeSelf();
  if (source_) source_->MoveToLast();
  TBaseElement::MoveToLast();
}

void TVElement::ThemeChanged(TBaseElement* element) {
  TBaseElement::ThemeChanged(element);
  auto* inserted = AsDesigner(element);
  TBaseElement* model = inserted ? inserted->source_ : nullptr;
  // An inserted element whose model has no owner yet gets it placed below this source, so that the
  // model tree holds what the designer shows.
  if (model && !model->GetOwner() && source_) source_->Children().Add(model);
}

void TVElement::SetAttribute(const std::string& name, const std::string& value) {
  if (!source_) return;
  TAttribute* model = source_->Attributes().Find(name);
  auto* designer = NodeCast<TVAttribute>(Attributes().Find(name));
  // Both sides must exist and be linked. When the designer attribute was there but the source
  // lacked its own, the attribute showed an inherited one and has to be relinked before the value
  // is set, or the value would go to the wrong place.
  const bool missing = !model || !designer;
  if (!designer) designer = NodeCast<TVAttribute>(Attributes().TOMAttrList::Add(name));
  if (!model) model = source_->Attributes().Add(name);
  if (!designer || !model) return;
  if (missing) designer->SetSource(model);
  designer->SetValue(value);
}

void TVElement::SetBoolAttribute(const std::string& name, bool flag) {
  SetAttribute(name, flag ? "true" : "false");
}

void TVElement::SetFontValue(const std::string& part, const std::string& value, bool onlyWhenGiven) {
  SetFontValue(part, value, std::string(), onlyWhenGiven);
}

void TVElement::SetFontValue(const std::string& part, const std::string& value, const std::string& fontName,
                             bool skipBlank) {
  TProperty* font = SubProperties().Find("font");
  if (!font || font->GetValueType() != kTypeFont) return;
  if (skipBlank && Trim(value).empty()) return;
  auto* sub = NodeCast<TVProperty>(font->SubProperties().Find(part));
  if (!sub) return;
  const std::string trimmed = Trim(value);
  // Blanks around a plain value do not count as a difference, but a macro call is compared as
  // written. The text is stored untrimmed either way: " 12 " is compared as "12" and stored with
  // its blanks.
  const std::string compare = ContainsMacroCall(trimmed) ? value : trimmed;
  const std::string from = Trim(fontName);
  // A part that the theme supplies stays untouched if a font name other than the part is given and
  // the value is the same; setting it would turn the theme's value into one of the element.
  if (sub->IsThemeApplied() && !from.empty() && !SameText(from, part) && sub->GetValue() == value) return;
  if (sub->ValueDiffers(compare, true)) sub->SetValue(value);
}

void TVElement::BeginBoundsChange() {
  // Bounds changes between this call and EndBoundsChange share one undo group. Both must use the
  // same group name and come in pairs.
  if (TBaseElement* page = GetPage()) page->BeginUndoGroupNamed("boundschanging");
}

void TVElement::EndBoundsChange() {
  if (TBaseElement* page = GetPage()) page->EndUndoGroupNamed("boundschanging");
}

void TVElement::UnbindThemeProperties() {
  TOMPropList& properties = SubProperties();
  for (int i = 0; i < properties.Count(); ++i)
    if (auto* p = NodeCast<TVProperty>(properties.GetItem(i))) p->SetThemeSource(nullptr);
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->UnbindThemeProperties();
}

void TVElement::DropRestrictions() {
  if (ExistsInOwnerBase())
    if (auto* restr = NodeCast<TVProperty>(SubProperties().Find("restr"))) {
      // Unlinked before the removal, so the property in the base's model is not affected when the
      // designer's one goes.
      restr->SetSource(nullptr);
      SubProperties().TOMNodeList::Remove(restr);
    }
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->DropRestrictions();
}

// --- TVElementList ------------------------------------------------------------------------------------

namespace {

// The source is referenced by the designer element only (and, when it is also
// its inherited element, by that link too).
bool SourceReferencedOnce(const TVElement* element) {
  const TBaseElement* source = element->GetSource();
  if (!source) return false;
  // A count of 2 is still a single user when source and inherited element are the same, since each
  // link holds a reference.
  const int count = source->GetRefCount();
  return count == 1 || (source == element->GetInherited() && count == 2);
}

// Removing it frees its source: a library element, or a container that the base does not define.
bool RemovalFrees(const TVElement* element) {
  return element->IsBasedOnDefinition() || (element->IsContainerKind() && !element->ExistsInOwnerBase());
}

}  // namespace

TVElementList::TVElementList(TOMNode* owner, TOMKindSet allowedKinds) : TElementList(owner, allowedKinds) {
  SetItemClass(TVElement::StaticClass());
  // The open pages' controls and explorer rows follow the designer's elements.
  SetBroadcastChanges(true);
}

TVElement* TVElementList::GetDesignerElement(int index) const {
  return AsDesigner(GetItem(index));
}

TBaseElement* TVElementList::Counterpart() const {
  return CounterpartOf(GetOwner());
}

NodePtr<TVElement> TVElementList::CreateDesignerElement(const std::string& name, int type) {
  NodePtr<TOMNode> made = ItemClass().create(nullptr);
  NodePtr<TVElement> element(AsDesigner(made.get()));
  if (!element) RaiseOMError<EOMInternalError>("Invalid node type.");
  (void)made.release();
  element->SetNameRaw(name);
  element->SetElementType(type);
  return element;
}

TBaseElement* TVElementList::CreateModelElement(const std::string& name, int type,
                                                NodePtr<TBaseElement>* freeStanding) {
  TBaseElement* model = nullptr;
  if (TOMNode* owner = GetOwner()) {
    if (TVElement* element = AsDesigner(owner)) {
      TNameCheckSuspension unchecked;
      // Asking the element for itself materializes it and its owners, so the new model child lands
      // in the page's own model and not in a template.
      TOMNode* made = nullptr;
      element->MaterializeChild(element, made);
    }
    if (TBaseElement* counterpart = Counterpart()) model = counterpart->Children().AddElement(name, type);
  }
  // Without a counterpart, or when it refuses the child, the model stands alone and nobody's list
  // owns it. The caller then has to take it over through freeStanding.
  if (!model) {
    NodePtr<TBaseElement> lone = MakeNode<TBaseElement>();
    lone->SetNameRaw(name);
    lone->SetElementType(type);
    model = lone.get();
    if (freeStanding) *freeStanding = std::move(lone);
  }
  if (!model->GetBase())
    if (TBaseElement* definition = StandardDefinition(type)) model->SetBase(definition);
  return model;
}

TBaseElement* TVElementList::AddElement(const std::string& name, int type) {
  if (name.empty()) RaiseOMError<EOMInternalError>("Element name is empty.");
  // Tombstones do not block a name here; live elements do.
  if (FindLive(name)) RaiseOMErrorFmt<EOMInternalError>("Duplicate Name. \"%s\"", name);
  NodePtr<TBaseElement> freeStanding;
  TBaseElement* model = CreateModelElement(name, type, &freeStanding);
  NodePtr<TVElement> element = CreateDesignerElement(name, type);
  TVElement* raw = element.get();
  raw->IncludeState(nsCreating);
  try {
    raw->SetSource(model);
    // Once linked, the designer element's reference keeps the lone model, so the smart pointer
    // must let go or it would be freed twice.
    if (freeStanding && raw->GetSource() == freeStanding.get()) (void)freeStanding.release();
    if (Add(element) < 0) RaiseOMErrorFmt<EOMInternalError>("Element \"%s\" could not be added.", name);
  } catch (...) {
    // The model goes back as it was: the element made for it leaves again.
    if (!freeStanding && model->GetOwnerList()) {
      // Held while the designer element lets it go, so that it is freed here.
      model->AdjustReference(model, true);
      element.reset();
      TOMNode::Free(model);
    }
    throw;
  }
  raw->ExcludeState(nsCreating);
  return raw;
}

int TVElementList::Add(TOMNode* node) {
  auto* element = AsDesigner(node);
  // An element without a source, or a list without an owner, is refused with -1 before anything
  // changes.
  if (!element || !element->GetSource() || !GetOwner()) return -1;
  TBaseElement* source = element->GetSource();
  TBaseElement* counterpart = Counterpart();
  bool placed = false;
  // The source joins the model's list if it is free; one that already sits somewhere, such as an
  // inherited one, stays there. The placed flag makes sure that a failed insertion takes back just
  // what was done here.
  if (counterpart && !source->GetOwner() && !source->GetOwnerList()) {
    if (counterpart->Children().Add(source) >= 0) placed = true;
  }
  try {
    const int index = TElementList::Add(node);
    if (index < 0 && placed) SourceLeaves(element);
    return index;
  } catch (...) {
    if (placed) SourceLeaves(element);
    element->ResetState();
    element->ExcludeState(nsRemoved, true);
    throw;
  }
}

void TVElementList::SourceLeaves(TOMNode* node) {
  auto* element = AsDesigner(node);
  TBaseElement* source = element ? element->GetSource() : nullptr;
  TOMNodeList* list = source ? source->GetOwnerList() : nullptr;
  if (!list) return;
  NodePtr<TOMNode> taken = list->Extract(source);
  (void)taken.release();  // the designer element's reference keeps it
  // Leaving the list marks the source as changed and removed. Both are wiped so that it can be
  // added again later, through Add for instance.
  source->ResetState();
  source->ExcludeState(nsRemoved, true);
}

int TVElementList::Remove(TOMNode* node) {
  // What becomes of the source is decided when the element leaves (AfterDelete).
  return TElementList::Remove(node);
}

void TVElementList::BeforeInsert(TOMNode* node) {
  TElementList::BeforeInsert(node);
  // Checked after the inherited rules; the quiet form below repeats the check so that both ways in
  // keep elements out of non-containers.
  TBaseElement* owner = OwnerElement();
  if (owner && !owner->IsContainerKind())
    RaiseOMError<EOMInternalError>(owner->GetName() + " is not a container element.");
}

void TVElementList::BeforeInsertQuiet(TOMNode* node) {
  TElementList::BeforeInsertQuiet(node);
  TBaseElement* owner = OwnerElement();
  if (owner && !owner->IsContainerKind())
    RaiseOMError<EOMInternalError>(owner->GetName() + " is not a container element.");
}

bool TVElementList::MarkDeletedInstead(TBaseElement* node) {
  auto* element = AsDesigner(node);
  if (!element || !element->GetSource()) return false;
  bool own = false;
  element->IsOwnChild(element, own);
  TBaseElement* model = element->GetSource();
  // Answers true when the source stays in the model as a tombstone and false when it should leave.
  // Inherited elements and flagged copies need one, since the base would show them again. An own,
  // unflagged source gets one if it has no other user and its removal would not free it.
  if (!own) {
    // A copy of its own in the page's model becomes the tombstone.
    model = element->MaterializeSelf();
  } else if (!element->GetUserFlag()) {
    if (!SourceReferencedOnce(element) || RemovalFrees(element)) return false;
  }
  if (!model) return false;
  if (element->GetSource() == model) {
    element->SetDeleted(true);
  } else {
    // A designer element on its way out no longer links; its copy is marked directly.
    model->SetDeleted(true);
    element->TBaseElement::SetDeleted(true);
  }
  return true;
}

void TVElementList::ExtractSource(TBaseElement* node) {
  auto* element = AsDesigner(node);
  if (!element || !element->GetSource()) return;
  bool own = false;
  // An inherited source belongs to the base: it stays where it is.
  if (!element->IsOwnChild(element, own)) return;
  SourceLeaves(element);
}

bool TVElementList::IsDisposable(const TBaseElement* node) const {
  auto* element = NodeCast<const TVElement>(node);
  if (!element) return true;
  bool own = false;
  // Flagged and inherited elements leave a tombstone behind, so they are not disposable. A node
  // that is no designer element has no such ties.
  if (!const_cast<TVElement*>(element)->IsOwnChild(const_cast<TVElement*>(element), own) || element->GetUserFlag())
    return false;
  return SourceReferencedOnce(element) && RemovalFrees(element);
}

NodePtr<TVElement> TVElementList::HandOut(TVElement* element) {
  // Takes the element out with its source link intact and passes ownership to the caller. Null
  // means that it was not taken out and still belongs to the list.
  NodePtr<TOMNode> taken = TakeOutUnheard(element);
  if (!taken) return nullptr;
  (void)taken.release();
  NodePtr<TVElement> out(element);
  out->SetPage(nullptr);
  return out;
}

bool TVElementList::Holds(const TOMNode* node) const {
  auto* element = NodeCast<const TVElement>(node);
  if (!element) return TElementList::Holds(node);
  // Children that go with their owner or with a cleared list are not changes of their own.
  const TOMNode* owner = GetOwner();
  if (IsClearing() || IsDestroying() || (owner && (owner->IsReleasing() || owner->IsDestroying()))) return false;
  auto* e = const_cast<TVElement*>(element);
  bool own = false;
  // Inherited and flagged elements do not count as held, matching the cases in which their removal
  // leaves a tombstone.
  if (!e->IsOwnChild(e, own) || element->GetUserFlag()) return false;
  if (SourceReferencedOnce(element) && RemovalFrees(element)) return true;
  return !element->IsDeleted();
}

void TVElementList::SourceDecision(TOMNode* node) {
  const TOMNode* owner = GetOwner();
  // When the whole list or its owner goes, the model must stay as it is. Otherwise closing a page
  // would turn its inherited children into tombstones.
  if (IsClearing() || IsDestroying() || (owner && (owner->IsReleasing() || owner->IsDestroying()))) return;
  auto* element = AsDesigner(node);
  if (!element || !element->GetSource()) return;
  if (!MarkDeletedInstead(element)) ExtractSource(element);
}

void TVElementList::AfterExtract(TOMNode* node) {
  // The decision comes before the inherited step in all four hooks, while the element still has
  // its source and owner to judge by.
  SourceDecision(node);
  TElementList::AfterExtract(node);
}

void TVElementList::AfterExtractQuiet(TOMNode* node) {
  // The decision may change the model, so the lock is taken first to keep this quiet as well.
  TOMNotificationLock lock;
  SourceDecision(node);
  TElementList::AfterExtractQuiet(node);
}

void TVElementList::AfterDelete(TOMNode* node) {
  SourceDecision(node);
  TElementList::AfterDelete(node);
}

void TVElementList::AfterDeleteQuiet(TOMNode* node) {
  TOMNotificationLock lock;
  SourceDecision(node);
  TElementList::AfterDeleteQuiet(node);
}

std::string TVElementList::MakeUniqueElementName(const std::string& base, const std::string& uniquein) {
  // An undo has to bring the element back under its former name, so no new one is made up.
  if (auto* page = NodeCast<TEPage>(GetOwner()); page && page->IsUndoing()) return base;
  // The model's list is asked because it also holds tombstones, whose designer elements
  // PurgeElements has freed.
  if (TBaseElement* counterpart = Counterpart()) return counterpart->Children().MakeUniqueElementName(base, uniquein);
  return TElementList::MakeUniqueElementName(base, uniquein);
}

bool TVElementList::HasDeleted(const std::string& name) const {
  TBaseElement* counterpart = Counterpart();
  return counterpart && counterpart->Children().NameExists(name);
}

}  // namespace qx
