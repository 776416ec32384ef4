/*
 * Implements the site tree: the lists of folders, file items and pages, and the page node that is
 * both a tree entry and the root of a loaded element tree. Reading a file and marking the project
 * go through callbacks in one shared service record; writing goes through the element saver.
 * Loading and saving judge success by the level of the messages in the event log, so each step
 * reports there and an exception is raised at the end. The loaded flag steers much of the rest:
 * changes mark a page modified, and its stamp is kept, only while it is set. Pages link to parent,
 * site and designer page by plain pointers, which the list hooks and a release notifier keep up to
 * date.
 */
#include "model/page.h"

#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/locales.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "model/elementsaver.h"
#include "model/libcash.h"

namespace qx {

namespace {

// The record is created on first use, so it does not depend on the order in which static objects
// of other files are set up.
TPageServices& Services() {
  static TPageServices services;
  return services;
}

// Sets bits of the node's own state word for a while and puts the word back.
class OwnStateBits {
public:
  // SetState works on this node's word alone, where IncludeState would also reach the lists below
  // it. The destructor writes the whole saved word back, so a bit changed by anyone else inside
  // the scope is lost as well.
  OwnStateBits(TOMNode* node, TOMNodeState bits) : node_(node), saved_(node->GetState()) {
    node_->SetState(saved_ | bits);
  }
  ~OwnStateBits() { node_->SetState(saved_); }
  OwnStateBits(const OwnStateBits&) = delete;
  OwnStateBits& operator=(const OwnStateBits&) = delete;

private:
  TOMNode* node_;
  TOMNodeState saved_;
};

bool SameCode(const std::string& a, const std::string& b) {
  return SameText(a, b);
}

// The file without its extension.
std::string WithoutExtension(const std::string& file) {
  return file.substr(0, file.size() - ExtractFileExt(file).size());
}

// The own attribute of that name goes, and so on along the base pages that
// are not standard definitions.
void RemoveAttributeAlongBases(TBaseElement* page, const std::string& name) {
  // The page itself is always handled; the walk then stops before the first base that is no page
  // or is a standard definition. The test for base == p ends it at a page that is its own base.
  for (TBaseElement* p = page; p; p = p->GetBase()) {
    if (TAttribute* a = p->Attributes().Find(name)) p->Attributes().Remove(a);
    TBaseElement* base = p->GetBase();
    if (!base || !base->IsPage() || base->IsStandardDefinition() || base == p) break;
  }
}

// The first sub-property of the rect, created with its type when missing.
TProperty* RectPart(TProperty* rect, const char* name) {
  TProperty* sub = rect->SubProperties().Find(name);
  return sub ? sub
             : rect->SubProperties().AddProperty(name, static_cast<std::uint8_t>(PropertyTypeFromName("integer")));
}

}  // namespace

// Replaces the whole record. A caller that wants to change one callback must copy the other from
// PageServices() first, or it is gone.
void SetPageServices(TPageServices services) {
  Services() = std::move(services);
}

const TPageServices& PageServices() {
  return Services();
}

void InstallPageElementFactory() {
  SetPageElementFactory([] { return NodePtr<TBaseElement>(MakeNode<TEPage>()); });
}

// --- file items and folders ---------------------------------------------------------------

TFileItem::TFileItem(TOMNode* owner) : TOMNode(owner) {
  SetKind(okFileItem);
  SetBroadcasts(true);
}

TFileItemList::TFileItemList(TOMNode* owner, TOMKindSet allowedKinds)
    : TFileItemList(owner, TFileItem::StaticClass(), allowedKinds) {}

TFileItemList::TFileItemList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
    : TOMNodeList(owner, itemClass, allowedKinds) {
  SetBroadcastChanges(true);
  SetIgnoreCase(true);
}

TFileItem* TFileItemList::Add(const std::string& name) {
  return dynamic_cast<TFileItem*>(AddNew(name));
}

TFileItem* TFileItemList::Find(const std::string& name) const {
  return dynamic_cast<TFileItem*>(FindByName(name));
}

TFileItem* TFileItemList::GetItem(int index) const {
  return dynamic_cast<TFileItem*>(TOMNodeList::GetItem(index));
}

TEFolderList::TEFolderList(TOMNode* owner, TOMKindSet allowedKinds)
    : TFileItemList(owner, TEFolder::StaticClass(), allowedKinds) {}

// Looks the name up first, so a second call with the same name, in whatever case, gives back the
// existing folder.
TEFolder* TEFolderList::FindOrAdd(const std::string& name) {
  if (TEFolder* folder = Find(name)) return folder;
  return dynamic_cast<TEFolder*>(AddNew(name));
}

TEFolder* TEFolderList::Find(const std::string& name) const {
  return dynamic_cast<TEFolder*>(FindByName(name));
}

TEFolder* TEFolderList::GetItem(int index) const {
  return dynamic_cast<TEFolder*>(TOMNodeList::GetItem(index));
}

TEFolder::TEFolder(TOMNode* owner) : TProperty(owner) {
  SetKind(okFolder);
  SetBroadcasts(true);
  subFolders_ = std::make_unique<TEFolderList>(this, KindBit(okFolder));
  items_ = std::make_unique<TFileItemList>(this, KindBit(okFileItem));
}

TEFolder::~TEFolder() {
  // The destroying mark goes up before the lists are released, so it is already visible while
  // their nodes are taken down.
  MarkDestroying();
  items_.reset();
  subFolders_.reset();
}

void TEFolder::ResetState() {
  TProperty::ResetState();
  items_->ResetStates();
}

void TEFolder::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  // The scope gets this node only when the node itself takes part in the change, and null
  // otherwise. The items are reached either way.
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TProperty::IncludeState(bits, deep, includeSelf);
  items_->IncludeState(bits, deep);
}

void TEFolder::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TProperty::ExcludeState(bits, deep, includeSelf);
  items_->ExcludeState(bits, deep);
}

// --- the page list ---------------------------------------------------------------------------

TEPageList::TEPageList(TOMNode* owner, TOMKindSet allowedKinds)
    : TEPageList(owner, TEPage::StaticClass(), allowedKinds) {}

TEPageList::TEPageList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
    : TOMNodeList(owner, itemClass, allowedKinds) {
  SetIgnoreCase(true);
}

// Returns null when the list could not create a page. Otherwise the new page ends up with a stored
// file name: page "b" under page "a" of site "s" gets ":\s\a\b.qxpa".
TEPage* TEPageList::AddPage(const std::string& name) {
  auto* page = NodeCast<TEPage>(AddNew(name));
  if (!page) return nullptr;
  // The qualified call reads the stored name only. The override would build one from the owner
  // when none is stored, and the test below would take that for a file of the page's own.
  const std::string own = page->TBaseElement::GetFileName();
  const std::string pageName = page->GetName();
  // A stored name that merely repeats the page name, with or without ".qxpa", does not count as a
  // file of its own and is replaced below.
  if (!own.empty() && !SamePathText(own, pageName) && !SamePathText(own, pageName + ".qxpa")) return page;
  // The parent pages between the site and the new page name its folders.
  std::string folders;
  TBaseElement* site = nullptr;
  for (TOMNode* n = GetOwner(); n; n = n->GetOwner()) {
    TBaseElement* e = AsElement(n);
    if (!e || !e->IsPage()) break;
    if (e->GetKind() == okSite) {
      site = e;
      break;
    }
    // The walk goes from the inside out, so each name is put in front and the outermost page comes
    // first.
    folders = e->GetName() + "\\" + folders;
  }
  if (!site)
    if (TBaseElement* owner = AsElement(GetOwner())) site = owner->GetSite();
  // With no site found by the walk or through the owner, the site part is left out: ":\a\b.qxpa".
  const std::string siteFolder = site ? site->GetName() + "\\" : std::string();
  page->SetFileName(":\\" + siteFolder + folders + pageName + ".qxpa");
  return page;
}

TEPage* TEPageList::Find(const std::string& name) const {
  return NodeCast<TEPage>(FindByName(name));
}

TEPage* TEPageList::GetItem(int index) const {
  return NodeCast<TEPage>(TOMNodeList::GetItem(index));
}

// Shared by the normal and the quiet insertion hooks, so the links are right even when nobody is
// notified. TEPage drops the stamp while it is not loaded, so a fresh, empty entry gets none here.
void TEPageList::Inserted(TOMNode* node) {
  auto* page = AsElement(node);
  if (!page) return;
  TBaseElement* owner = AsElement(GetOwner());
  page->SetPage(owner);
  page->SetSite(owner ? owner->GetSite() : nullptr);
  page->SetModate(DosDateTimeNow());
}

void TEPageList::Removed(TOMNode* node) {
  if (TBaseElement* page = AsElement(node)) page->SetPage(nullptr);
}

// In all six hooks the base class runs first and the page's links are changed after it. Extraction
// and deletion, quiet or not, share Removed.
void TEPageList::AfterInsert(TOMNode* node) {
  TOMNodeList::AfterInsert(node);
  Inserted(node);
}
void TEPageList::AfterInsertQuiet(TOMNode* node) {
  TOMNodeList::AfterInsertQuiet(node);
  Inserted(node);
}
void TEPageList::AfterExtract(TOMNode* node) {
  TOMNodeList::AfterExtract(node);
  Removed(node);
}
void TEPageList::AfterExtractQuiet(TOMNode* node) {
  TOMNodeList::AfterExtractQuiet(node);
  Removed(node);
}
void TEPageList::AfterDelete(TOMNode* node) {
  TOMNodeList::AfterDelete(node);
  Removed(node);
}
void TEPageList::AfterDeleteQuiet(TOMNode* node) {
  TOMNodeList::AfterDeleteQuiet(node);
  Removed(node);
}

// --- the page: construction -------------------------------------------------------------------

TEPage::TEPage(TOMNode* owner)
    : TEPage(owner, &MakeLists<TOMAttrList, TOMPropList>, &MakeElementList<TElementList>, &MakePageList<TEPageList>) {}

// The list maker runs while a class derived from this one is not yet constructed, so it may keep
// the owner pointer but must not rely on that class's members.
TEPage::TEPage(TOMNode* owner, TListsFactory lists, TChildListFactory children, TPageListFactory pages)
    : TBaseElement(owner, lists, children) {
  SetClassTags(kClassTags);
  Init(pages);
}

void TEPage::Init(TPageListFactory pages) {
  SetKind(okPage);
  fileItems_ = std::make_unique<TFileItemList>(this, KindBit(okFileItem));
  subPages_ = pages(this);
  SetElementType(2);
}

TEPage::~TEPage() {
  // The parts of derived classes are gone by now, so the tags are set back to those of a plain
  // page before anything else is released.
  SetClassTags(kClassTags);
  MarkDestroying();
  // The notifier belongs to this page but is registered with the other one. It must be taken off
  // before it is freed, or the designer page would keep a dangling pointer.
  if (designerPage_ && designerNotifier_) designerPage_->RemoveNotifier(designerNotifier_.get());
  designerPage_ = nullptr;
  subPages_.reset();
  fileItems_.reset();
}

// Drops the designer link before the base class starts its own release. The destructor repeats the
// check for a link that is still there.
void TEPage::BeforeDestruction() noexcept {
  GuardReleaseStep("designer page", [this] { SetDesignerPage(nullptr); });
  TBaseElement::BeforeDestruction();
}

// --- flags, language and alternates ------------------------------------------------------------

void TEPage::SetAlternates(const std::vector<std::string>& codes) {
  // Each code is inserted at its sorted place, and the first spelling wins: "fr", "DE", "de" gives
  // "DE", "fr". The result is built aside and moved in last, so the page's own list may be passed
  // as the argument.
  std::vector<std::string> sorted;
  for (const std::string& code : codes) {
    const auto at =
        std::lower_bound(sorted.begin(), sorted.end(), code,
                         [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
    if (at != sorted.end() && SameCode(*at, code)) continue;
    sorted.insert(at, code);
  }
  alternates_ = std::move(sorted);
}

bool TEPage::HasAlternate(const std::string& code) const {
  return std::any_of(alternates_.begin(), alternates_.end(), [&](const std::string& a) { return SameCode(a, code); });
}

std::string TEPage::GetLanguage() const {
  return SubProperties().GetValue("language");
}

// An equal code is not written again, so it causes no change notice. The property is created on
// demand.
void TEPage::SetLanguage(const std::string& code) {
  TProperty* language = SubProperties().Find("language");
  if (!language)
    language = SubProperties().AddProperty("language", static_cast<std::uint8_t>(PropertyTypeFromName("language")));
  if (language && language->GetValue() != code) language->SetValue(code);
}

void TEPage::SetDefaultLanguage() {
  // While nsConstructing is set, ContinueAfterMark refuses changes reported for nodes other than
  // the page itself.
  OwnStateBits constructing(this, nsConstructing);
  SetLanguage(GetUserLCIDText());
}

// True for a page without sub-pages. A loaded sub-page counts as not pending whatever its own flag
// says, and IsPending looks further down in turn, so the whole subtree is checked.
bool TEPage::AllSubPagesPending() const {
  for (int i = 0; i < subPages_->Count(); ++i) {
    const TEPage* sub = subPages_->GetItem(i);
    if (sub && (!sub->IsPending() || sub->IsLoaded())) return false;
  }
  return true;
}

// The stored flag alone does not decide: an alternate page that lists alternates itself is never
// pending, nor is a page with a sub-page that is not.
bool TEPage::IsPending() const {
  return pending_ && (!isAlternate_ || alternates_.empty()) && AllSubPagesPending();
}

// Clearing climbs through the owner pages, since a page cannot be pending above one that is not.
// Setting is ignored without notice while some sub-page is not pending, so sub-pages have to be
// set before their parents.
void TEPage::SetPending(bool flag) {
  if (!flag) {
    pending_ = false;
    if (auto* owner = NodeCast<TEPage>(GetOwner())) owner->SetPending(false);
  } else if (AllSubPagesPending()) {
    pending_ = true;
  }
}

void TEPage::SetGenerate(bool flag) {
  if (flag == generate_) return;
  generate_ = flag;
  PropertyChanged(this, evValueChanged);
}

void TEPage::SetPageState(int state) {
  // Negative states become 0; there is no upper limit. The clamp comes before the comparison, so
  // -1 on a page in state 0 changes nothing and reports nothing.
  state = std::max(0, state);
  if (state == state_) return;
  state_ = state;
  PropertyChanged(this, evValueChanged);
}

void TEPage::SetGenPrecondition(const std::string& text) {
  if (text == genPrecondition_) return;
  genPrecondition_ = text;
  PropertyChanged(this, evValueChanged);
}

bool TEPage::IsLocked() const {
  return GetAttrBool("locked");
}

void TEPage::SetLocked(bool flag) {
  SetAttrBool("locked", flag);
}

void TEPage::SetSiteTemplate(bool flag) {
  if (GetPageElement() == GetSite()) siteTemplateFlag_ = flag;
}

void TEPage::SetDataSourcePage(bool flag) {
  if (GetPageElement() == GetSite()) dataSourceFlag_ = flag;
}

bool TEPage::IsConfigPage() const {
  if (SameText(GetSubValue("confpage"), "true")) return true;
  // The flag from the site file counts only until the page is loaded. After that the "confpage"
  // value and the file extension decide, even if the flag is still set.
  if (!loaded_ && configFlag_) return true;
  return SameText(ExtractFileExt(GetFileName()), ".qxdp");
}

// This flag marks the project, not the page: no PropertyChanged is sent. Without an installed
// callback the flag is still stored.
void TEPage::SetConfigPage(bool flag) {
  if (flag == configFlag_) return;
  configFlag_ = flag;
  if (Services().MarkProjectModified) Services().MarkProjectModified();
}

void TEPage::SetAjaxSourcePage(bool flag) {
  if (flag == ajaxSourceFlag_) return;
  ajaxSourceFlag_ = flag;
  if (Services().MarkProjectModified) Services().MarkProjectModified();
}

// The old page loses the notifier before the new one gets it, so only the current designer page
// can report its release. The notifier is made once and reused; it captures this page, which is
// why it must never stay registered longer than the page lives.
void TEPage::SetDesignerPage(TEPage* page) {
  if (page == designerPage_) return;
  if (designerPage_ && designerNotifier_) designerPage_->RemoveNotifier(designerNotifier_.get());
  designerPage_ = page;
  if (!page) return;
  if (!designerNotifier_) {
    designerNotifier_ = std::make_unique<TOMNodeNotifier>();
    designerNotifier_->OnRelease = [this](TOMNode* node) {
      if (node == designerPage_) designerPage_ = nullptr;
    };
  }
  page->AddNotifier(designerNotifier_.get());
}

// --- tree references and state ----------------------------------------------------------------

void TEPage::SetPage(TBaseElement* page) {
  TBaseElement::SetPage(page);
  if (IsDestroying()) return;
  // The page's own elements stay on this page, whatever holds the page.
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) {
      child->SetPage(this);
      child->SetSite(GetSite());
    }
}

// Sub-pages take the same site through this method again, so one call carries it down the whole
// page tree.
void TEPage::SetSite(TBaseElement* site) {
  TBaseElement::SetSite(site);
  if (IsDestroying()) return;
  for (int i = 0; i < subPages_->Count(); ++i)
    if (TEPage* sub = subPages_->GetItem(i)) sub->SetSite(site);
}

void TEPage::ResetState() {
  TBaseElement::ResetState();
  subPages_->ResetStates();
  fileItems_->ResetStates();
}

// Beyond the elements the base class handles, the bits are passed to the sub-pages and file items.
// A deep call on a page can therefore reach a large part of the site.
void TEPage::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TBaseElement::IncludeState(bits, deep, includeSelf);
  subPages_->IncludeState(bits, deep);
  fileItems_->IncludeState(bits, deep);
}

void TEPage::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TBaseElement::ExcludeState(bits, deep, includeSelf);
  subPages_->ExcludeState(bits, deep);
  fileItems_->ExcludeState(bits, deep);
}

// --- modification ---------------------------------------------------------------------------

void TEPage::PropertyChanged(TOMNode* node, int kind) {
  if (!node) return;
  const bool counts = ShouldMarkModified(node, kind);
  if (counts && loaded_ && CanMarkModified(node, kind)) {
    MarkModified();
    if (!ContinueAfterMark(node, kind)) return;
  }
  if (counts && PassChangeUp(node) && !IsModificationAttr(node)) TOMNode::PropertyChanged(node, kind);
}

// An element belongs here by its page reference. Attributes and properties have none, so their
// owners are searched up to the nearest page or site; one of a sub-page stops at that sub-page and
// does not mark this one. The range test depends on the order of the ev constants.
bool TEPage::CanMarkModified(TOMNode* node, int kind) {
  if (!node) return false;
  if (node == this) return kind >= evRenamed && kind <= evCaptionChanged;
  if (TBaseElement* element = AsElement(node)) return element->GetPage() == this;
  if (node->GetKind() != okAttribute && node->GetKind() != okProperty) return false;
  for (TOMNode* n = node->GetOwner(); n; n = n->GetOwner())
    if (n->GetKind() == okPage || n->GetKind() == okSite) return n == this;
  return false;
}

// For nodes other than the page itself only structural changes go on, and none at all while the
// page is being built, cleared, loaded or detached.
bool TEPage::ContinueAfterMark(TOMNode* node, int kind) {
  if (!node) return false;
  if (node == this) return kind >= evRenamed && kind <= evCaptionChanged;
  if (HasState(nsClearing | nsConstructing | nsRemoved | nsDetached | nsLoading | nsThemePreview)) return false;
  return kind == evNodeAdded || kind == evNodeExtracted || kind == evNodeDeleted || kind == evNodeReleased;
}

bool TEPage::PassChangeUp(TOMNode* node) {
  return node && (NodeCast<TEPage>(node) || node->GetKind() == okFileItem);
}

// A page that is not loaded answers 0, and SetModate ignores it, so the loaded flag has to be set
// before a stamp can take hold.
std::int32_t TEPage::GetModate() const {
  return loaded_ ? TBaseElement::GetModate() : 0;
}

void TEPage::SetModate(std::int32_t stamp) {
  if (loaded_) TBaseElement::SetModate(stamp);
}

// --- base and rules -------------------------------------------------------------------------

void TEPage::SetBase(TBaseElement* element) {
  // The new base may bring other design rules. Replacing the cached word by the unread bit makes
  // ParseRules merge them afresh.
  TBaseElement::SetBase(element);
  SetDesignRulesRaw(drUnread);
}

void TEPage::ParseRules() {
  TProperty::ParseRules();
  if (!(DesignRulesRaw() & drUnread)) return;
  // The page's own "rules" text has priority. For each pair it leaves open, the explicit bits of
  // the base are taken over; a pair it decides is not touched by the base.
  std::uint32_t word = ParseDesignFlags(GetAttr("rules")) & ~drUnread;
  const std::uint32_t fromBase = DesignRulesFromBase();
  for (const TDesignRulePair& p : kDesignRulePairs)
    if (!(word & p.Explicit())) word |= fromBase & p.Explicit();
  // The unread bit is cleared only after the merged word is stored, so the work is done once until
  // SetBase raises the bit again.
  SetDesignRules(word);
  SetDesignRulesRaw(DesignRulesRaw() & ~drUnread);
}

// A page is the root of inheritance, so a pair still undecided has nobody else to ask and becomes
// allowed.
void TEPage::NormalizeDesignRules(std::uint32_t& word) {
  TBaseElement::NormalizeDesignRules(word);
  for (const TDesignRulePair& p : kDesignRulePairs)
    if (!(word & p.Explicit())) word |= p.Allow;
}

// Design rules count only for a page built on a real base page: that base must have a base itself
// and must not be the standard definition, by its mark or by its file.
bool TEPage::UsesOwnRules() {
  TBaseElement* base = GetBase();
  if (IsDefinition() || IsStandardDefinition() || !base) return false;
  return base->GetBase() && !base->IsStandardDefinition() &&
         !SamePathText(base->GetFileName(), StandardDefinitionFile(GetElementType()));
}

bool TEPage::IsReadOnly() {
  return (GetRules() & prReadOnly) || (GetDesignRules() & drReadOnly);
}

bool TEPage::IsHidden() {
  return (GetRules() & prHidden) != 0;
}

// A lock refuses everything first. A deny bit then counts only where UsesOwnRules holds, so a page
// based directly on a standard definition is not restricted by it.
bool TEPage::AllowsByRules(std::uint32_t denyBit) {
  if (IsLocked()) return false;
  return !(UsesOwnRules() && (GetDesignRules() & denyBit));
}

bool TEPage::AllowsDelete() {
  return AllowsByRules(drNoDelete);
}

bool TEPage::AllowsSelect() {
  return AllowsByRules(drNoSelect);
}

bool TEPage::AllowsAddChild() {
  return AllowsByRules(drNoAddChild);
}

// --- geometry -----------------------------------------------------------------------------

void TEPage::GetRect(TElementRect& rect) {
  TBaseElement::GetRect(rect);
  // Only positive offsets are pulled to the origin: a Left of 40 becomes 0, while -10 stays -10.
  if (rect.Left > 0) rect.Left = 0;
  if (rect.Top > 0) rect.Top = 0;
}

// The position arguments are ignored. A call that leaves the size as it is returns before the
// "rect" property is created or touched.
void TEPage::SetRect(int, int, int width, int height) {
  TElementRect current;
  GetRect(current);
  if (current.Width == width && current.Height == height) return;
  // Only the call that raised the bit lowers it, so a call made while nsBounds is already set
  // leaves the outer caller's bit alone.
  const bool hadBounds = HasState(nsBounds);
  if (!hadBounds) SetState(GetState() | nsBounds);
  try {
    BeginBoundsChange();
    TProperty* rect = SubProperties().Find("rect");
    if (!rect) rect = SubProperties().AddProperty("rect", static_cast<std::uint8_t>(PropertyTypeFromName("rect")));
    rect->SetValue("");
    if (width != current.Width) RectPart(rect, "width")->SetValue(std::to_string(width));
    if (height != current.Height) RectPart(rect, "height")->SetValue(std::to_string(height));
    EndBoundsChange();
  } catch (const std::exception& e) {
    // A failed write is logged at level 1 and not passed on, so callers do not learn of it from an
    // exception.
    GetEventHandler()->AddEvent(Format("Rectangle not written: %s", e.what()), 1);
  }
  if (!hadBounds) SetState(GetState() & ~nsBounds);
}

void TEPage::GetAnchorDistances(TAnchorDistances& distances) {
  distances.Right = 0;
  distances.Bottom = 0;
}

void TEPage::ApplyAnchors() {
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->ApplyAnchors();
}

// --- file name, loading, saving, resetting ------------------------------------------------------

std::string TEPage::GetFileName() const {
  // A stored name wins. Otherwise the name is built from the owner's, which may be built the same
  // way: owner file ":\s\a.qxpa" and name "b.qxpa" give ":\s\a\b", without an extension. An
  // alternate named "_.de" loses its prefix and gives ":\s\a\de". With no name, no owner page or
  // no owner file the result is empty.
  const std::string own = TBaseElement::GetFileName();
  if (!own.empty()) return own;
  const auto* owner = NodeCast<const TEPage>(GetOwner());
  if (GetName().empty() || !owner) return own;
  const std::string ownerFile = owner->GetFileName();
  if (ownerFile.empty()) return own;
  std::string name = ExtractFileName(GetName());
  if (SameText(ExtractFileExt(name), ".qxpa")) name = ExtractFileTitle(name);
  if (isAlternate_ && StartsWithText(name, "_.")) name.erase(0, 2);
  return WithoutExtension(ownerFile) + "\\" + name;
}

void TEPage::RemoveAttributeDeep(const std::string& name) {
  RemoveAttributeAlongBases(this, name);
}

void TEPage::ResetPage() {
  // The whole state word is kept and put back on both ways out, so bits raised during the reset do
  // not remain.
  const TOMNodeState saved = GetState();
  SetState(saved | nsResetting);
  try {
    // File name and base are taken before Clear and set again after it. The qualified call keeps a
    // name derived from the owner from being stored as the page's own.
    const std::string file = TBaseElement::GetFileName();
    TBaseElement* base = GetBase();
    TOMNodeNotifier watch;  // the base may go while the page lets it go
    if (base) {
      // If the base is released during the reset, the local pointer turns null and the page stays
      // without a base instead of being linked to a freed one.
      watch.OnRelease = [&base](TOMNode*) { base = nullptr; };
      base->AddNotifier(&watch);
    }
    Clear();
    RemoveAttributeDeep("locked");
    RemoveAttributeDeep("modate");
    SetFileName(file);
    if (base) {
      base->RemoveNotifier(&watch);
      SetBase(base);
    }
    SetModified(false);
    loaded_ = false;
  } catch (...) {
    SetState(saved);
    throw;
  }
  SetState(saved);
}

// Reads the file into the page, emptying a loaded page first. On an error in the log the page is
// cleared and an exception raised, with loaded_ not set here.
void TEPage::LoadFromFile(const std::string& fileName, const std::string& language) {
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  SetState(GetState() | nsLoading);
  // A failed load must not leave the page loading: nothing would notify again.
  struct LoadingBit {
    TEPage* page;
    ~LoadingBit() { page->SetState(page->GetState() & ~nsLoading); }
  } loadingBit{this};
  TEventLogScope scope(GetEventHandler()->ClearLock() == 0);

  if (loaded_) ResetPage();
  RemoveAttributeDeep("locked");
  SubProperties().Clear();

  std::string lang = language;
  // Without a given language an alternate takes it from its file: "_.de.qxpa" and "de.qxpa" both
  // give "de".
  if (lang.empty() && isAlternate_) {
    const std::string title = ExtractFileTitle(fileName);  // "_.de" of "_.de.qxpa"
    lang = ExtractFileTitle(title) == "_" ? DropPrefix(ExtractFileExt(title), ".") : title;
  }
  if (Services().ReadPageFile)
    Services().ReadPageFile(*this, fileName, lang);
  else
    GetEventHandler()->AddEvent(Format("No reader for the page file \"%s\".", ToDisplayPath(fileName)), 3);

  if (scope.HighestLevel() > 2) {
    Clear();
    RaiseOMErrorFmt<EOMUserError>("Error loading page: \"%s\".", ToDisplayPath(fileName));
  }
  std::string name = ExtractFileTitle(fileName);
  if (isAlternate_ && StartsWithText(name, "_.")) name.erase(0, 2);
  // The name is set while loaded_ is still false, as PropertyChanged marks only loaded pages and
  // the rename would otherwise count as an edit.
  SetName(name);
  loaded_ = true;
  SetState(GetState() & ~nsLoading);
  SetModified(false);

  TOMNode* owner = GetOwner();
  // If the owner is itself still loading or detached, the bits below stay as they are. Otherwise
  // the deep call clears them from the page and what it holds.
  if (!owner || !owner->HasState(nsLoading | nsDetached)) ExcludeState(nsLoading | nsDetached | nsResetting, true);
}

void TEPage::Reload() {
  // The empty language lets an alternate derive it from the file name again. A page without any
  // file name raises the empty-name error.
  LoadFromFile(GetFileName(), std::string());
}

void TEPage::SaveToFile(const std::string& fileName, bool flag) {
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  {
    TEventLogScope scope(GetEventHandler()->ClearLock() == 0);
    // A save that failed leaves the old file as it was, its date included.
    if (WritePageFile(*this, flag, fileName)) SetFileDate(fileName, static_cast<std::uint32_t>(GetModate()));
    lookupFlag_ = IsConfigOrAjaxSourcePage();
    if (scope.HighestLevel() > 2) RaiseOMErrorFmt<EOMUserError>("Error saving page: \"%s\".", ToDisplayPath(fileName));
  }
  // Reached only when no error was logged: after a failed save the exception leaves the page
  // modified, and pending if it was.
  SetModified(false);
  pending_ = false;
}

void TEPage::SaveToOwnFile() {
  // The page may be filed in project notation, starting with ":", so the name is resolved to a
  // path before writing.
  SaveToFile(ResolveNotationPath(GetFileName(), false), false);
}

bool CheckProjectFile(const std::string& file) {
  const std::string folder = PathOrganizerExists() ? PathOrganizer().ProjectDir() : std::string();
  if (IsPathInside(file, folder)) return true;
  GetEventHandler()->AddEvent(
      Format("The file \"%s\" lies outside the project folder; it is not written.", ToDisplayPath(file)), 3);
  return false;
}

bool WritePageFile(TEPage& page, bool definitionForm, const std::string& fileName) {
  // A page of a site is named after the site tree: its file belongs in the project folder.
  const bool projectPage = page.GetSite() || StartsWithText(page.GetFileName(), ":");
  if (projectPage && !CheckProjectFile(fileName)) return false;
  TVantorEventHandler* log = GetEventHandler();
  // Success is read from the log entries added from here on, so older errors do not count. With 4
  // entries before and two new ones of levels 1 and 3, entries 4 and 5 are checked and the result
  // is false.
  const int first = log->Count();
  TElementSaver::Create(&page, definitionForm, fileName);
  for (int i = first; i < log->Count(); ++i)
    if (log->GetItem(i)->Level() > 2) return false;
  return true;
}

}  // namespace qx
