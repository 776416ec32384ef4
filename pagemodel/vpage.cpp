/*
 * Joins two halves of an open page: the model page, which is read from and written to the file,
 * and a designer tree whose nodes are linked to nodes of the model page or its bases. Loading
 * fills the model page first and relinks the tree afterwards with Rebuild; an edit of inherited
 * content goes the other way, through MaterializeChild. Language alternates are pages of their own
 * whose model pages stand on the main page's model page, so they are moved off before its content
 * goes. Flags, names and state live on the model page, with a copy on the designer page.
 */
#include "pagemodel/vpage.h"

#include <sys/stat.h>

#include <algorithm>

#include "foundation/datetime.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/elementloader.h"
#include "model/elementsaver.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "pagemodel/history.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/velement.h"
#include "pagemodel/vproperty.h"

namespace qx {

namespace {

// How many TListedPagesScope are held on this thread.
thread_local int g_listedPagesScopes = 0;
// Releases under way that have put the updating bit on their page's tree.
thread_local int g_updatingReleases = 0;

// The file's modification time as a DOS date-time; 0 when it is missing or
// cannot be written so.
std::uint32_t FileDosDate(const std::string& fileName) {
  // A path without a drive is not looked up and gives 0, the same answer as a missing file.
  // LoadFromFile then leaves the page's date unset.
  if (!PathHasDrive(fileName)) return 0;
  struct stat st;
  if (::stat(ToNativePath(fileName).c_str(), &st) != 0) return 0;
  return static_cast<std::uint32_t>(DosDateTimeOfTime(st.st_mtim.tv_sec));
}

TVPage* AsVPage(TOMNode* node) {
  return NodeCast<TVPage>(node);
}

// Cuts the last extension with its dot: "_.de.qxpa" gives "_.de".
std::string WithoutExtension(const std::string& file) {
  return file.substr(0, file.size() - ExtractFileExt(file).size());
}

// One entry of an alternates list: [:]name[?state].
struct TAlternateEntry {
  std::string Name;
  bool Generated = true;
  int State = 0;
};

// Takes ":de?2" apart into the name "de", not generated, state 2; a plain "fr" is generated and
// has state 0. A state that is no number or is negative becomes 0, and spaces around the name and
// the state are dropped.
TAlternateEntry ParseAlternateEntry(const std::string& raw) {
  TAlternateEntry entry;
  std::string text = Trim(raw);
  if (StartsWithText(text, ":")) {
    entry.Generated = false;
    text.erase(0, 1);
  }
  if (const size_t q = text.find('?'); q != std::string::npos) {
    entry.State = std::max(0, ToIntDef(Trim(text.substr(q + 1)), 0));
    text.resize(q);
  }
  entry.Name = Trim(text);
  return entry;
}

bool ListHolds(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return SameText(e, name); });
}

// The element of Level that stands where Base stands in the base: the same
// id, else the same name; deleted ones do not count.
TBaseElement* CounterpartIn(TBaseElement* level, TBaseElement* base) {
  if (!level || !base) return nullptr;
  TElementList& children = level->Children();
  TBaseElement* byName = nullptr;
  const std::uint32_t id = base->GetIdNumber();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    if (!child || child->IsDeleted()) continue;
    // An id of 0 counts as no id. An id match wins over a name match found earlier in the list:
    // for a base named "a" with id 7, a child "b" with id 7 is taken although a child "a" with
    // another id stands before it.
    if (id != 0 && child->GetIdNumber() == id) return child;
    if (!byName && SameText(child->GetName(), base->GetName())) byName = child;
  }
  return byName;
}

// The children of Element take their counterparts in NewBase as bases, level
// by level; a child without one keeps its base.
void RebaseChildren(TBaseElement* element, TBaseElement* newBase) {
  TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = children.GetElement(i);
    // The counterpart is looked up for the child's present base, not for the child itself. A child
    // without a base therefore finds none, and it is skipped together with everything below it.
    TBaseElement* counterpart = child ? CounterpartIn(newBase, child->GetBase()) : nullptr;
    if (!counterpart || counterpart == child) continue;
    if (counterpart != child->GetBase()) child->SetBase(counterpart);
    RebaseChildren(child, counterpart);
  }
}

// An alternate's model page moves from one copy of its main page to another
// (the main page in memory, or the one read from its file).
bool MoveAlternateBase(TEPage* alternate, TBaseElement* to) {
  TBaseElement* from = alternate ? alternate->GetBase() : nullptr;
  if (!from || !to || from == to) return false;
  // The children are moved before the page, so that a listener that hears of the page's new base,
  // such as ModelBaseChanged, finds the levels below on that base already. False means that
  // nothing was moved: a page or base is missing, or the page stands on the target already.
  RebaseChildren(alternate, to);
  alternate->SetBase(to);
  return true;
}

// The alternate's base is the copy of Main's file on the base Main stands
// on: a language variant of the template under the copy is not given up.
void BaseAlternateOnMain(TEPage* alternate, TEPage* main) {
  TBaseElement* from = alternate ? alternate->GetBase() : nullptr;
  if (from && main && from->GetBase() == main->GetBase() && SamePathText(from->GetFileName(), main->GetFileName()))
    MoveAlternateBase(alternate, main);
}

// The event log collects one load or save; its clear lock is put back whatever happens.
class TLogLock {
public:
  // Clear has to come before LockClear: the lock is there to keep later clears from emptying the
  // log while the load or save collects its events, which HighestLevel then judges.
  TLogLock() {
    TVantorEventHandler* log = GetEventHandler();
    log->Clear();
    log->LockClear();
  }
  ~TLogLock() { GetEventHandler()->UnlockClear(); }
  TLogLock(const TLogLock&) = delete;
  TLogLock& operator=(const TLogLock&) = delete;
};

}  // namespace

// What a page being reset passes to the page that loads next: designer elements that show content
// of a shared base, and the facts about the old page that the new one must match before it may use
// them (HandOverFits).
struct TVPage::THandOver {
  std::vector<NodePtr<TVElement>> Elements;
  // Compared, never followed: the elements' sources tell whether it is still there.
  const TBaseElement* Base = nullptr;
  // The giving model page's "rules" attribute, its element type and its site. Elements linked
  // under other values are not taken over.
  std::string Rules;
  int ElementType = 0;
  const TBaseElement* Site = nullptr;
};

// --- page lists ----------------------------------------------------------------------------------

TVPageList::TVPageList(TOMNode* owner, TOMKindSet allowedKinds)
    : TVPageList(owner, TVPage::StaticClass(), allowedKinds) {}

TVPageList::TVPageList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
    : TEPageList(owner, itemClass, allowedKinds) {}

TVPage* TVPageList::AddPage(const std::string& nameOrFile) {
  return AsVPage(TEPageList::AddPage(nameOrFile));
}

TVPage* TVPageList::FindPage(const std::string& name) const {
  return AsVPage(FindByName(name));
}

TVPage* TVPageList::GetPage(int index) const {
  return AsVPage(TOMNodeList::GetItem(index));
}

TVAltPageList::TVAltPageList(TOMNode* owner, TOMKindSet allowedKinds) : TVPageList(owner, allowedKinds) {}

TVPage* TVAltPageList::AddAlternate(const std::string& name, const std::string& language) {
  if (Trim(name).empty()) RaiseOMError<EOMInternalError>("Blank names are not allowed.");
  if (Contains(name)) RaiseOMErrorFmt<EOMUserError>("A page variant with name %s already exists.", name);
  TVPage* page = nullptr;
  // The creating bit covers the marking as an alternate and the choice of the file name. When one
  // of these steps throws, the new page is freed before the exception goes on, so the caller has
  // nothing to free.
  try {
    page = AddPage(name);
    if (!page) return nullptr;
    page->IncludeState(nsCreating);
    page->SetAlternatePage(true);
    SetAltFileName(page, name, language);
    page->ExcludeState(nsCreating);
  } catch (...) {
    TOMNode::Free(page);
    throw;
  }
  return page;
}

// Searches from the end, so of two pages with the same name the one added last is found.
TVPage* TVAltPageList::FindPage(const std::string& name) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (TVPage* page = GetPage(i); page && SameText(page->GetName(), name)) return page;
  return nullptr;
}

// Puts the alternate into a folder named after the owner's file, cut at the first dot: for the
// owner "c:\site\index.qxpa" and the name "de" the file is "c:\site\index\_.de.qxpa". Without an
// owner file the folder of the page's present file is kept. An empty language leaves the page's
// language as it is.
void TVAltPageList::SetAltFileName(TEPage* page, const std::string& name, const std::string& language) {
  if (!page) return;
  std::string n = Trim(name);
  if (n.empty()) n = page->GetName();
  n = ExtractFileName(n);
  if (SameText(ExtractFileExt(n), ".qxpa")) n = WithoutExtension(n);
  std::string folder;
  const auto* owner = NodeCast<const TEPage>(GetOwner());
  if (owner && !Trim(owner->GetFileName()).empty()) {
    const std::string ownerFile = owner->GetFileName();
    const std::string title = ExtractFileName(ownerFile);
    folder = PathAppendBackslash(ExtractFilePath(ownerFile)) + title.substr(0, title.find('.')) + "\\";
  } else {
    folder = PathAppendBackslash(ExtractFilePath(page->GetFileName()));
  }
  if (!language.empty()) page->SetLanguage(language);
  const std::string file = folder + "_." + n + ".qxpa";
  if (TVPage* v = AsVPage(page); v && v->GetModelPage()) v->GetModelPage()->SetFileName(file);
  page->SetFileName(file);
}

// Runs before the page enters the list. It marks the page as an alternate, adds its name to the
// owner's model page unless it is listed there, and sets its file name.
void TVAltPageList::Joining(TOMNode* node) {
  auto* page = NodeCast<TEPage>(node);
  if (!page) return;
  page->SetAlternatePage(true);
  if (TVPage* owner = AsVPage(GetOwner()); owner && owner->GetModelPage()) {
    TEPage* model = owner->GetModelPage();
    std::vector<std::string> names = model->GetAlternates();
    if (!ListHolds(names, page->GetName())) {
      names.push_back(page->GetName());
      // Both calls name TEPage on purpose. TVPage::SetAlternates would run SyncAlternates, which
      // adds a page for each name it does not find in the list, and the page joining here is not
      // in it yet.
      model->TEPage::SetAlternates(names);
      owner->TEPage::SetAlternates(model->GetAlternates());
    }
  }
  if (AsVPage(page) && !page->GetName().empty()) SetAltFileName(page, page->GetName(), "");
}

void TVAltPageList::Leaving(TOMNode* node) {
  // Clearing the whole list keeps the names in the owner's model page, as does an owner that is
  // going away. Taking out a single alternate removes its name too.
  if (IsClearing()) return;
  TVPage* page = AsVPage(node);
  TVPage* owner = AsVPage(GetOwner());
  if (page && owner && !owner->IsGoingAway()) owner->RemoveAlternateName(page->GetName());
}

void TVAltPageList::BeforeInsert(TOMNode* node) {
  TVPageList::BeforeInsert(node);
  Joining(node);
}

void TVAltPageList::BeforeInsertQuiet(TOMNode* node) {
  TVPageList::BeforeInsertQuiet(node);
  Joining(node);
}

void TVAltPageList::AfterDelete(TOMNode* node) {
  Leaving(node);
  TVPageList::AfterDelete(node);
}

void TVAltPageList::AfterDeleteQuiet(TOMNode* node) {
  Leaving(node);
  TVPageList::AfterDeleteQuiet(node);
}

// --- the page: life ------------------------------------------------------------------------------

TVPage::TVPage(TOMNode* owner)
    : TEPage(owner, &MakeDesignerLists, &MakeElementList<TVElementList>, &MakePageList<TVPageList>) {
  SetClassTags(kClassTags);
  SetBroadcasts(true);
  // The list has to exist before SetModelPage, which runs SyncAlternates on it. History and
  // selection are made after that call, so whatever SetModelPage reaches must cope with both being
  // null.
  alternates_ = std::make_unique<TVAltPageList>(this, KindBit(okPage));
  NodePtr<TEPage> model = MakeNode<TEPage>();
  model->SetBase(StandardDefinition(2));
  SetModelPage(std::move(model));
  history_ = std::make_unique<THistory>();
  history_->SetContext(this);
  selection_ = MakeNode<TMultiElement>(this);
}

// While a scope is held on this thread, SetModelPage puts off Rebuild for pages still under
// construction. The counter lets scopes nest.
TVPage::TListedPagesScope::TListedPagesScope() {
  ++g_listedPagesScopes;
}

TVPage::TListedPagesScope::~TListedPagesScope() {
  --g_listedPagesScopes;
}

TVPage::~TVPage() {
  SetClassTags(kClassTags);
  MarkDestroying();
  handOver_.reset();
  // BeforeDestruction normally has detached the model page by now. One that is still here must not
  // keep a pointer to the notifier, which dies with this page.
  if (model_ && modelNotifier_) model_->RemoveNotifier(modelNotifier_.get());
  selection_.reset();
  alternates_.reset();
  model_.reset();
  history_.reset();
}

void TVPage::AfterConstruction() {
  TEPage::AfterConstruction();
  // From here on SetModified and SetModate take effect; while the flag is set they ignore their
  // calls.
  creating_ = false;
}

void TVPage::BeforeDestruction() noexcept {
  // The function is noexcept, so an exception that left it would end the program; that is why each
  // step runs under a guard. Recording is switched off before the content goes, so that its
  // removal adds no undo steps. The alternates go before the model page because their own model
  // pages may use it as their base.
  GuardReleaseStep("selection", [this] {
    if (selection_) selection_->Clear();
  });
  GuardReleaseStep("history", [this] {
    if (history_) {
      history_->SetRecording(false);
      history_->Clear();
    }
  });
  GuardReleaseStep("alternates", [this] {
    if (alternates_) {
      alternates_->MarkListDestroying();
      alternates_->Clear();
    }
  });
  // The model goes first, so that the designer nodes let go of it one by one.
  GuardReleaseStep("model page", [this] { (void)DetachModelPage(); });
  TEPage::BeforeDestruction();
}

// --- the model page ------------------------------------------------------------------------------

NodePtr<TEPage> TVPage::DetachModelPage() {
  // Hands ownership of the model page to the caller and leaves model_ null; a caller that drops
  // the result frees the page. The base callback, which holds a pointer to this page, and the
  // release notifier are cut before the site is taken away, so that nothing the model page does
  // afterwards calls back here.
  if (!model_) return nullptr;
  ResetRulesCache(true);
  SetRulesRaw(RulesRaw() | prUnread);
  TEPage* model = model_.get();
  if (model->GetRefCount() > 0) AdjustReference(model, false);
  model->OnBaseChanged = nullptr;
  if (modelNotifier_) model->RemoveNotifier(modelNotifier_.get());
  model->SetSite(nullptr);
  return std::move(model_);
}

void TVPage::SetModelPage(NodePtr<TEPage> modelPage) {
  if (modelPage && modelPage.get() == model_.get()) return;
  const bool hadModel = model_ != nullptr;
  TEPage* previous = model_.get();
  // The old model page stays alive until the end of the function, because designer nodes still
  // point into it until Rebuild has linked them to the new one.
  NodePtr<TEPage> old = DetachModelPage();
  // Without a usable model page the designer content is cleared and the page is left empty, with
  // its rules marked unread.
  if (IsGoingAway() || !modelPage || modelPage->IsGoingAway()) {
    SetRulesRaw(prUnread);
    Attributes().Clear();
    SubProperties().Clear();
    Children().Clear();
    SetDefinitionRaw(nullptr);
    ApplyPageRole();
    return;
  }
  model_ = std::move(modelPage);
  TEPage* model = model_.get();
  if (model->GetRefCount() >= 0) AdjustReference(model, true);
  if (!modelNotifier_) {
    modelNotifier_ = std::make_unique<TOMNodeNotifier>();
    modelNotifier_->OnRelease = [this](TOMNode* node) { ModelPageDestroyed(node); };
  }
  model->AddNotifier(modelNotifier_.get());
  model->OnBaseChanged = [this](TBaseElement*) { ModelBaseChanged(); };
  // The base chain is linked as well for a first model page, for a page under construction, and
  // when the new model page has a base other than the previous model page. If it stands on the
  // previous one, that level is linked already and its own level is enough.
  const bool fromBase = creating_ || !hadModel || (model->GetBase() && model->GetBase() != previous);
  model->SetPage(GetPageElement());
  // A page listed by a site file gets its designer content when its file is read.
  if (!(creating_ && g_listedPagesScopes > 0)) Rebuild(fromBase);
  ResetRulesCache(true);
  SyncAlternates();
  // The model page's own definition comes first, then the one for the element type. With neither,
  // the definition becomes null.
  TOMDef* def = model->GetDefinition();
  if (!def && GetElementType() != 0) def = GetKindDefinition(GetElementType());
  SetDefinitionRaw(def);
  model->SetSite(GetSite());
  ApplyPageRole();
  SetNameRaw(model->GetName());
  ReparseRules();
  ReparseDesignRules();
  old.reset();
}

void TVPage::ModelPageDestroyed(TOMNode* node) {
  if (!model_ || node != model_.get()) return;
  model_->OnBaseChanged = nullptr;
  // Freed elsewhere: the page no longer owns it.
  (void)model_.release();
  // With model_ null already, DetachModelPage returns at once and does not touch the node being
  // destroyed. What remains of the call is the clearing of the designer content.
  SetModelPage(nullptr);
}

void TVPage::ModelBaseChanged() {
  // A base change is ignored while the page is updating, clearing, resetting or locked;
  // LoadFromFile, for one, relinks on its own when it is done. Otherwise the tree is rebuilt along
  // the new base chain, and a model page that lost its base resets the whole page.
  if (HasState(nsUpdating | nsClearing | nsResetting) || IsReferenced() || !model_) return;
  if (!model_->GetBase()) {
    ResetPage();
    return;
  }
  Rebuild(true);
  ResetRulesCache(true);
}

// The order matters: linking first gives each designer node the source it can get, and only then
// can attributes and properties without a source be told apart and freed. Children whose source is
// marked deleted are purged last.
void TVPage::Rebuild(bool fromBase) {
  if (!model_ || IsGoingAway()) return;
  SyncFromModel(model_.get(), fromBase);
  FreeUnlinkedDesignerNodes(this);
  PurgeElements();
}

void TVPage::SyncFromModel(TBaseElement* modelPage, bool withBase) {
  if (!modelPage) return;
  LockOpen();
  struct Unlock {
    TVPage* page;
    ~Unlock() { page->UnlockOpen(); }
  } unlock{this};
  // The furthest base is linked first and the page's own model page last, so a nearer level
  // replaces the links made by the one behind it. With a page on a template, the template's
  // elements are linked and then those the page overrides. Content counts as own only at the last
  // step, where modelPage is model_. The comparison with itself stops endless recursion.
  if (withBase && modelPage->GetBase() && modelPage->GetBase() != modelPage) SyncFromModel(modelPage->GetBase(), true);
  SyncDesignerContent(this, modelPage, modelPage == model_.get());
}

void TVPage::PurgeElements() {
  if (IsGoingAway() || HasState(nsUpdating)) return;
  TElementList& children = Children();
  // Counts down because freeing a child shortens the list. Detach takes the child out without
  // notifications, so purging does not appear as a removal in the undo history.
  for (int i = children.Count() - 1; i >= 0; --i) {
    auto* child = NodeCast<TVElement>(children.GetElement(i));
    if (!child) continue;
    if (child->GetSource() && child->GetSource()->IsDeleted()) {
      child->Detach();
      TOMNode::Free(child);
    } else {
      child->PurgeElements();
    }
  }
}

// --- loading, saving, resetting ------------------------------------------------------------------

std::string TVPage::VariantNameOf(const std::string& fileName) {
  const std::string title = ExtractFileTitle(ExtractFileName(fileName));  // "_.de" of "_.de.qxpa"
  // Only names of the form "_.x" name a variant: "_.de.qxpa" gives "de", while "index.qxpa" has
  // the title "index", not "_", and gives an empty string.
  if (ExtractFileTitle(title) != "_") return std::string();
  return DropPrefix(ExtractFileExt(title), ".");
}

// Reads the file into the model page and then builds the designer tree from it. A failure of the
// reader empties the page before the exception goes on, so no half read content is left behind.
void TVPage::LoadFromFile(const std::string& fileName, const std::string& variantName) {
  std::string variant = Trim(variantName);
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  // The loading bit is set before anything else changes, because SetModified and SetModate ignore
  // their calls while it is there.
  TOMNode::SetStateQuiet(TEPage::GetState() | nsLoading, false);
  GetEventHandler()->ResetClearLock();
  // ResetClearLock runs first so that a lock still held does not keep this one from starting with
  // an empty log. loadEnd is declared later and thus destroyed earlier, so an event it adds still
  // falls under this lock.
  TLogLock logLock;
  // Whatever happens, the page stops loading and records again.
  struct TLoadEnd {
    TVPage* page;
    ~TLoadEnd() {
      try {
        page->TOMNode::SetStateQuiet(page->TEPage::GetState() & ~nsLoading, false);
        if (page->model_) page->model_->SetState(page->model_->GetState() & ~nsLoading);
      } catch (const std::exception& e) {
        GetEventHandler()->AddEvent(e.what(), 1);
      }
      // What the load did not take of the elements handed over goes.
      page->handOver_.reset();
      page->SetRecording(true);
    }
  } loadEnd{this};

  if (IsLoaded()) ResetPage();
  RemoveAttributeDeep("locked");
  SetDesignRulesRaw(drUnread);
  if (history_) history_->Clear();
  SetRecording(false);
  if (!model_) SetModelPage(MakeNode<TEPage>());
  TEPage* model = model_.get();
  // The reader sets the model page's base while it works. With the callback in place each such
  // change could rebuild or reset the page in the middle of the load. It is put back on success
  // and on failure alike.
  model->OnBaseChanged = nullptr;
  model->SetState(model->GetState() | nsLoading);
  model->SubProperties().Clear();
  if (variant.empty() && IsAlternatePage()) variant = VariantNameOf(fileName);

  LockOpen();
  // The file as the reader found it, so that its date needs no second look.
  std::string readFile;
  std::int64_t readTime = 0;
  try {
    TElementLoader loader(nullptr, model, 2, fileName, true, variant, false);
    readFile = loader.ResolvedFile();
    readTime = loader.FileTime();
  } catch (...) {
    UnlockOpen();
    model->OnBaseChanged = [this](TBaseElement*) { ModelBaseChanged(); };
    Clear();
    throw;
  }
  UnlockOpen();
  model->OnBaseChanged = [this](TBaseElement*) { ModelBaseChanged(); };
  ResetRulesCache(true);

  // The reader can return normally and still have logged an event of level 3 or more. That counts
  // as a failed load: the page is emptied and the user is told.
  if (GetEventHandler()->HighestLevel() > 2) {
    Clear();
    RaiseOMErrorFmt<EOMUserError>("Error loading page: \"%s\".", ToDisplayPath(fileName));
  }
  // For an alternate "_.de.qxpa" gives "_.de" and then "de". The name is set raw on both pages,
  // since SetName would validate it and rewrite the main page's list of alternates.
  std::string name = ExtractFileTitle(ExtractFileName(fileName));
  if (IsAlternatePage() && StartsWithText(name, "_.")) name.erase(0, 2);
  model->SetNameRaw(name);
  SetNameRaw(name);
  // An alternate stands on its main page as the main page is in memory, unsaved edits included.
  if (TVPage* main = IsAlternatePage() ? AsVPage(GetOwner()) : nullptr; main && main->IsLoaded()) {
    LockOpen();
    struct Unlock {
      TVPage* page;
      ~Unlock() { page->UnlockOpen(); }
    } unlock{this};
    BaseAlternateOnMain(model, main->GetModelPage());
  }

  // Elements handed over have to be checked before Rebuild, the step that may take them in. What
  // is left afterwards fits no element of this page and is freed.
  if (handOver_ && !HandOverFits()) handOver_.reset();
  Rebuild(true);
  handOver_.reset();
  ApplyAnchors();
  ResetRulesCache(true);
  ReparseRules();
  ReparseDesignRules();
  // The alternates read before this page now stand on it too.
  if (!IsAlternatePage() && alternates_)
    for (int i = 0; i < alternates_->Count(); ++i)
      if (TVPage* alternate = alternates_->GetPage(i); alternate && alternate->IsLoaded())
        BaseAlternateOnMain(alternate->GetModelPage(), model);

  SetLoaded(true);
  // The page is as old as its file; written straight, since the page is still loading.
  const std::string resolved = ResolveNotationPath(fileName, false);
  // The time the reader saw is used if it read the very file that the name resolves to; otherwise
  // the date is looked up on disk. The date is stored as a signed 32-bit number, and SaveToFile
  // casts it back to unsigned.
  if (const std::uint32_t date = readTime != 0 && resolved == readFile
                                     ? static_cast<std::uint32_t>(DosDateTimeOfMSecs(readTime))
                                     : FileDosDate(resolved);
      date != 0)
    model->SetAttr("modate", std::to_string(static_cast<std::int32_t>(date)));
  // Has to follow the writing of the date, which may mark the model page modified.
  model->SetModified(false);
  TEPage::SetModified(false);

  TOMNode::SetStateQuiet(TEPage::GetState() & ~nsLoading, false);
  // GetState joins the bits of both pages, so this writes the joined bits without the loading bit
  // to each of them. SetState does not pass every value on to the model page, hence the line after
  // it.
  SetState(GetState() & ~nsLoading);
  model->SetState(model->GetState() & ~nsLoading);
  TOMNode* owner = GetOwner();
  // While the owner is itself loading or detached, the load bits below this page stay. A failure
  // to take them off is logged and does not undo the load.
  if (!owner || !owner->HasState(nsLoading | nsDetached)) {
    try {
      ExcludeLoadBits();
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(e.what(), 1);
    }
  }
}

void TVPage::ExcludeLoadBits() {
  // The page's own words and lists, its model page's and those along the
  // model's bases (where a reset of a page on the same bases leaves its bit)
  // are a part of what the deep walk visits. When none of them and nothing
  // else holds a load bit any more, the walk would change nothing.
  ExcludeState(kLoadBits, false);
  if (TOMNode::LoadBitHolders() != 0) ExcludeState(kLoadBits, true);
}

void TVPage::Reload() {
  const std::string file = GetFileName();
  const bool dataSource = SameText(ExtractFileExt(file), ".qxdp");
  LoadFromFile(file, IsAlternatePage() && !dataSource ? VariantNameOf(file) : std::string());
}

// Whether the page is modified is asked before writing, since a missing file counts as modified
// and exists once it is written. An error raised here leaves the modified flags as they were,
// because they are cleared after the check of the log.
void TVPage::SaveToFile(const std::string& fileName, bool options) {
  if (Trim(fileName).empty()) RaiseOMError<EOMInternalError>("File name is empty.");
  if (!model_) return;
  // A page whose file does not exist yet counts as modified.
  const bool modified = GetModified();
  {
    TLogLock logLock;
    // Only a file that was written takes the page's date.
    const bool written = WritePageFile(*model_, options, fileName);
    if (written && modified)
      if (const std::int32_t date = GetModate(); date != 0) SetFileDate(fileName, static_cast<std::uint32_t>(date));
    SetLookupFlag(IsConfigOrAjaxSourcePage());
    if (GetEventHandler()->HighestLevel() > 2)
      RaiseOMErrorFmt<EOMUserError>("Error saving page: \"%s\".", ToDisplayPath(fileName));
  }
  model_->SetModified(false);
  TEPage::SetModified(false);
  SetPending(false);
}

void TVPage::SaveToOwnFile() {
  SaveToFile(ResolveProjectPath(GetFileName(), false), false);
}

void TVPage::SetRecording(bool on) {
  if (history_) history_->SetRecording(on);
}

void TVPage::ResetPage() {
  ResetPageFor(nullptr);
}

// Unloads the page in a fixed order: theme links are dropped, unchanged inherited elements go to
// next (which may be null), then the content is cleared. The handover must come before Clear,
// which would free those elements.
void TVPage::ResetPageFor(TVPage* next) {
  // The bit reaches the model page's base as well: for a variant that is the
  // main page's content, which may be open in a window. The reset cuts that
  // link, so the base is told of the end on its own.
  struct TBaseWatch {
    TBaseElement* base = nullptr;
    TOMNodeNotifier notifier;
    ~TBaseWatch() {
      if (!base) return;
      base->RemoveNotifier(&notifier);
      base->ExcludeState(nsResetting, false, true);
    }
  } baseWatch;
  // A base that is resetting already is not watched: its bit belongs to the reset under way there
  // and must outlast this one.
  if (TBaseElement* base = model_ ? model_->GetBase() : nullptr; base && !(base->GetState() & nsResetting)) {
    baseWatch.base = base;
    baseWatch.notifier.OnRelease = [&baseWatch](TOMNode* node) {
      // The base may be freed during the reset. Forgetting it keeps the destructor from touching a
      // dead node.
      if (node == baseWatch.base) baseWatch.base = nullptr;
    };
    base->AddNotifier(&baseWatch.notifier);
  }
  IncludeState(nsResetting);
  if (history_) {
    history_->Clear();
    history_->LockRecording("unloading");
  }
  SetRecording(false);
  // Declared after baseWatch, so it runs first: the page loses its resetting bit, and then the
  // former base, which the page no longer reaches, loses its own.
  struct TResetEnd {
    TVPage* page;
    ~TResetEnd() {
      page->ExcludeState(nsResetting);
      if (page->history_) page->history_->UnlockRecording("unloading");
    }
  } resetEnd{this};
  BeforeRelease(true, 0);
  if (next) HandOverTo(next);
  // The file name is kept across Clear and set again below, so a page that was reset still knows
  // which file to load.
  const std::string file = model_ ? model_->TBaseElement::GetFileName() : std::string();
  {
    // Resetting, the page records and marks nothing of what its content does
    // on its way out, and its model page passes nothing on.
    TOMNodeList::TUnheardClearScope unheard(this, model_.get());
    Clear();
  }
  RemoveAttributeDeep("locked");
  RemoveAttributeDeep("modate");
  if (model_) model_->SetFileName(file);
  SetRulesRaw(prUnread);
  SetDesignRulesRaw(drUnread);
  ResetRulesCache(true);
  // Cleared after the removals above, which could have marked the page modified.
  if (model_) model_->SetModified(false);
  TEPage::SetModified(false);
  SetLoaded(false);
}

void TVPage::HandOverTo(TVPage* next) {
  TEPage* model = model_.get();
  TBaseElement* base = model ? model->GetBase() : nullptr;
  auto* list = dynamic_cast<TVElementList*>(&Children());
  // Only between two plain pages on a base page, neither with language alternates.
  if (!list || !base || !base->IsPage() || base->IsStandardDefinition() || next == this || next->IsLoaded() ||
      next->handOver_ || IsAlternatePage() || next->IsAlternatePage() || alternates_->Count() > 0 ||
      !model->GetAlternates().empty() || next->Alternates().Count() > 0 || IsReferenced())
    return;
  auto handOver = std::make_unique<THandOver>();
  // Counts down because HandOut takes elements out of the list. The collected elements end up in
  // reverse order, which does not matter, as TakeHandedOver finds them by their source.
  for (int i = list->Count() - 1; i >= 0; --i) {
    auto* element = NodeCast<TVElement>(list->ItemInRange(i));
    // An element may go if its source lies in the shared base, it is not selected and
    // ShowsUnchanged finds nothing special about it. The page's own elements fail the first test
    // and stay for Clear.
    if (!element || !LiesIn(element->GetSource(), base) || SelectionContains(element) ||
        !element->ShowsUnchanged(model))
      continue;
    if (NodePtr<TVElement> taken = list->HandOut(element)) handOver->Elements.push_back(std::move(taken));
  }
  if (handOver->Elements.empty()) return;
  handOver->Base = base;
  handOver->Rules = model->GetAttr("rules");
  handOver->ElementType = GetElementType();
  handOver->Site = GetSite();
  next->handOver_ = std::move(handOver);
}

// Must be called with a handover present. The base has to be the very same object, since the
// sources of the elements lie in it; an equal base read anew does not fit.
bool TVPage::HandOverFits() const {
  const TEPage* model = model_.get();
  return model && model->GetBase() == handOver_->Base && GetElementType() == handOver_->ElementType &&
         GetSite() == handOver_->Site && !IsAlternatePage() && alternates_->Count() == 0 &&
         model->GetAlternates().empty() && model->GetAttr("rules") == handOver_->Rules;
}

// Ownership goes to the caller and the entry is erased, so a second request for the same source
// gets null. The same goes for a source that is marked deleted.
NodePtr<TVElement> TVPage::TakeHandedOver(const TBaseElement* source) {
  if (!handOver_ || !source || source->IsDeleted()) return nullptr;
  std::vector<NodePtr<TVElement>>& elements = handOver_->Elements;
  for (auto it = elements.begin(); it != elements.end(); ++it)
    if ((*it)->GetSource() == source) {
      NodePtr<TVElement> taken = std::move(*it);
      elements.erase(it);
      return taken;
    }
  return nullptr;
}

// An alternate's elements have their bases in this page's model content, which Clear is about to
// free. Each alternate standing on it is moved to a copy read from the main page's file, as its
// variant sees it. When no copy can be had, the move answers false and the alternate is reset.
// Alternates on another base are left alone.
void TVPage::ReleaseAlternates() {
  if (IsAlternatePage() || !alternates_ || !model_) return;
  for (int i = 0; i < alternates_->Count(); ++i) {
    TVPage* alternate = alternates_->GetPage(i);
    TEPage* model = alternate ? alternate->GetModelPage() : nullptr;
    if (!model || model->GetBase() != model_.get()) continue;
    TBaseElement* copy = nullptr;
    try {
      TElementLoader loader(nullptr, nullptr, 3, GetFileName(), true, VariantNameOf(alternate->GetFileName()), true);
      if (!loader.Failed()) copy = loader.Result();
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(e.what(), 3);
    }
    // Without its main page an alternate has nothing to stand on.
    if (!MoveAlternateBase(model, copy)) alternate->ResetPage();
  }
}

void TVPage::Clear() {
  // This page's content goes: its alternates go back to the copy read from its file.
  ReleaseAlternates();
  // A page that was recording keeps its undo history through Clear, and one that was not loses it.
  // Recording is off in between and is put back to its former setting at the end, even after an
  // exception.
  const bool wasRecording = history_ && history_->IsRecording();
  if (history_ && !wasRecording) history_->Clear();
  SetRecording(false);
  if (selection_) selection_->Clear();
  struct TClearEnd {
    TVPage* page;
    bool recording;
    ~TClearEnd() {
      page->TOMNode::SetStateQuiet(page->TEPage::GetState() & ~nsClearing, false);
      page->SetRecording(recording);
      if (page->selection_) page->selection_->Clear();
    }
  } clearEnd{this, wasRecording};

  TBaseElement::Clear();
  // The designer content is gone by now. The clearing bit makes ModelBaseChanged ignore the base
  // changes that follow, which would otherwise rebuild or reset a page that is being emptied.
  TOMNode::SetStateQuiet(TEPage::GetState() | nsClearing, false);
  TEPage* model = model_.get();
  if (!model) return;
  model->Clear();
  model->SetLinkedNode(nullptr);
  model->SetModified(false);
  model->SetLoaded(false);
  TBaseElement* definition = LibCash() ? LibCash()->Find("\\cpn\\page.qxel") : nullptr;
  // A main page without a base falls back on the general page definition. An alternate does not,
  // because its base is to be its main page.
  if (!model->IsAlternatePage() && !model->GetBase() && definition) model->SetBase(definition);
  TBaseElement* base = model->GetBase();
  if (base && base != definition) {
    const bool alternateOfPage = model->IsAlternatePage() && AsVPage(GetOwner());
    // A base page read for this page stays as the cache holds it: other pages may read it again.
    if (alternateOfPage || HasState(nsResetting)) model->SetBase(nullptr);
  }
}

// --- names and files -----------------------------------------------------------------------------

const std::string& TVPage::GetName() const {
  return model_ ? model_->GetName() : TEPage::GetName();
}

void TVPage::SetName(const std::string& name) {
  if (Trim(name).empty()) RaiseOMError<EOMInternalError>("Element name is empty.");
  if (!model_) {
    TEPage::SetName(name);
    return;
  }
  if (model_->GetName() == name && TEPage::GetName() == name) return;
  // This must be a copy: GetName returns a reference into the model page, whose name Rename
  // changes, and the old name is still needed to find the entry below.
  const std::string oldName = GetName();
  ValidateName(name);
  model_->Rename(name, false);
  TEPage::SetName(name);
  if (IsAlternatePage())
    if (TVPage* base = AsVPage(GetOwner()); base && base->GetModelPage() && !SameText(oldName, name)) {
      // The entry is replaced in place, so the order of the alternates stays. The names are
      // written through TEPage, past the SyncAlternates call of TVPage::SetAlternates. A name that
      // SameText takes for the old one leaves the list as it was.
      std::vector<std::string> names = base->GetModelPage()->GetAlternates();
      for (std::string& n : names)
        if (SameText(n, oldName)) n = name;
      base->GetModelPage()->TEPage::SetAlternates(names);
      base->TEPage::SetAlternates(base->GetModelPage()->GetAlternates());
    }
}

void TVPage::NameChanged() {
  TEPage::NameChanged();
  const std::string current = GetFileName();
  // The file follows the name within its present folder: renaming "c:\site\index.qxpa" to "shop"
  // gives "c:\site\shop.qxpa", and an alternate renamed to "fr" gets "_.fr.qxpa". Without a
  // present file the result is a bare file name.
  std::string name = ExtractFileName(GetName());
  if (!SameText(ExtractFileExt(name), ".qxpa")) name += ".qxpa";
  if (IsAlternatePage() && !StartsWithText(name, "_.")) name = "_." + name;
  const std::string folder = current.empty() ? std::string() : PathAppendBackslash(ExtractFilePath(current));
  const std::string file = folder + name;
  if (!SamePathText(file, current)) SetFileName(file);
}

std::string TVPage::GetFileName() const {
  // The model page's own name wins; the designer page's copy answers when the model page is
  // missing or has none.
  const std::string own = model_ ? model_->TBaseElement::GetFileName() : std::string();
  return own.empty() ? TEPage::GetFileName() : own;
}

void TVPage::SetFileName(const std::string& name) {
  // The model page takes the name first, so whatever TEPage::SetFileName sets off already reads
  // the new one through GetFileName.
  if (model_) model_->SetFileName(name);
  if (TBaseElement::GetFileName() != name) TEPage::SetFileName(name);
}

void TVPage::FileNameChanged(TBaseElement* element) {
  TEPage::FileNameChanged(element);
  if (element == this) RelocateAlternates();
}

// Keeps the files that belong to this page beside it. After a move to "c:\site\shop.qxpa" the sub
// pages go to "c:\site\shop\" under their old file names, and the alternates get theirs from
// SetAltFileName. Without a file name the sub pages stay where they are.
void TVPage::RelocateAlternates() {
  if (IsAlternatePage() || !alternates_) return;
  const std::string file = GetFileName();
  const std::string folder = file.empty() ? std::string() : PathAppendBackslash(WithoutExtension(file));
  for (int i = 0; i < alternates_->Count(); ++i)
    if (TVPage* alternate = alternates_->GetPage(i)) alternates_->SetAltFileName(alternate, alternate->GetName(), "");
  if (folder.empty()) return;
  TEPageList& subPages = SubPages();
  for (int i = 0; i < subPages.Count(); ++i)
    if (TEPage* sub = subPages.GetItem(i)) sub->SetFileName(folder + ExtractFileName(sub->GetFileName()));
}

// --- state kept on the model page ----------------------------------------------------------------

TOMNodeState TVPage::GetState() const {
  // A bit counts as set when either page holds it, so it has to be cleared on both. Code here that
  // needs the designer page's bits alone asks TEPage::GetState.
  return TEPage::GetState() | (model_ ? model_->GetState() : 0);
}

void TVPage::SetState(TOMNodeState value) {
  TEPage::SetState(value);
  // Values with the removed or constructing bit stay off the model page, as does everything once
  // the page is going away.
  if (model_ && !IsGoingAway() && !(value & (nsRemoved | nsConstructing))) model_->SetState(value);
}

void TVPage::IncludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  // The model page gets the bits only when the page itself is included. The alternates get them in
  // either case, and also when deep is false, since they are not among the children that the
  // inherited walk visits.
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, true, deep);
  TEPage::IncludeState(bits, deep, includeSelf);
  if (model_ && includeSelf) model_->IncludeState(bits, deep);
  if (alternates_)
    for (int i = 0; i < alternates_->Count(); ++i)
      if (TVPage* alternate = alternates_->GetPage(i)) alternate->IncludeState(bits, deep);
}

void TVPage::ExcludeState(TOMNodeState bits, bool deep, bool includeSelf) {
  TStateWalkScope walkScope(includeSelf ? this : nullptr, bits, false, deep);
  TEPage::ExcludeState(bits, deep, includeSelf);
  if (model_ && includeSelf) model_->ExcludeState(bits, deep);
  if (alternates_)
    for (int i = 0; i < alternates_->Count(); ++i)
      if (TVPage* alternate = alternates_->GetPage(i)) alternate->ExcludeState(bits, deep);
}

std::string TVPage::GetLanguage() const {
  return model_ ? model_->GetLanguage() : TEPage::GetLanguage();
}

void TVPage::SetLanguage(const std::string& code) {
  if (!model_) return;
  if (model_->GetLanguage() == code) return;
  model_->SetLanguage(code);
  // The designer view shows the model's new property too.
  if (IsLoaded()) SyncFromModel(model_.get(), false);
}

bool TVPage::IsAlternatePage() const {
  return model_ ? model_->IsAlternatePage() : TEPage::IsAlternatePage();
}

void TVPage::SetAlternatePage(bool flag) {
  if (model_) model_->SetAlternatePage(flag);
  TEPage::SetAlternatePage(flag);
}

const std::vector<std::string>& TVPage::GetAlternates() const {
  return model_ ? model_->GetAlternates() : TEPage::GetAlternates();
}

void TVPage::SetAlternates(const std::vector<std::string>& entries) {
  if (model_) model_->SetAlternates(entries);
  SyncAlternates();
}

bool TVPage::IsLoaded() const {
  return model_ && model_->IsLoaded();
}

void TVPage::SetLoaded(bool flag) {
  if (model_) model_->SetLoaded(flag);
  TEPage::SetLoaded(flag);
}

void TVPage::SetPending(bool flag) {
  TEPage::SetPending(flag);
  if (model_) model_->SetPending(flag);
}

bool TVPage::GetGenerate() const {
  return model_ ? model_->GetGenerate() : TEPage::GetGenerate();
}

void TVPage::SetGenerate(bool flag) {
  if (model_) model_->SetGenerate(flag);
  TEPage::SetGenerate(flag);
}

int TVPage::GetPageState() const {
  return model_ ? model_->GetPageState() : TEPage::GetPageState();
}

void TVPage::SetPageState(int state) {
  if (model_) model_->SetPageState(state);
  TEPage::SetPageState(state);
}

std::string TVPage::GetGenPrecondition() const {
  if (model_ && !model_->GetGenPrecondition().empty()) return model_->GetGenPrecondition();
  return TEPage::GetGenPrecondition();
}

void TVPage::SetGenPrecondition(const std::string& text) {
  if (model_) model_->SetGenPrecondition(text);
  TEPage::SetGenPrecondition(text);
}

bool TVPage::IsLocked() const {
  return model_ ? model_->IsLocked() : TEPage::IsLocked();
}

void TVPage::SetLocked(bool flag) {
  if (!model_) return;
  model_->SetLocked(flag);
  if (IsLoaded()) SyncFromModel(model_.get(), false);
}

bool TVPage::IsSiteTemplate() const {
  return model_ ? model_->IsSiteTemplate() : TEPage::IsSiteTemplate();
}

void TVPage::SetSiteTemplate(bool flag) {
  if (model_) model_->SetSiteTemplate(flag);
  TEPage::SetSiteTemplate(flag);
}

bool TVPage::IsDataSourcePage() const {
  return model_ ? model_->IsDataSourcePage() : TEPage::IsDataSourcePage();
}

void TVPage::SetDataSourcePage(bool flag) {
  if (model_) model_->SetDataSourcePage(flag);
  TEPage::SetDataSourcePage(flag);
}

TBaseElement* TVPage::GetBase() const {
  return model_ ? model_->GetBase() : nullptr;
}

void TVPage::SetBase(TBaseElement* element) {
  // A model page cannot be its own base. A change made here comes back through OnBaseChanged,
  // which rebuilds the designer tree unless the page is locked or busy.
  if (model_ && model_->GetBase() != element && element != model_.get()) model_->SetBase(element);
  SetDesignRulesRaw(drUnread);
}

std::uint32_t TVPage::GetIdNumber() {
  return model_ ? model_->GetIdNumber() : TEPage::GetIdNumber();
}

void TVPage::SetIdNumber(std::uint32_t id) {
  if (model_ && model_->GetIdNumber() != id) model_->SetIdNumber(id);
  if (TEPage::GetIdNumber() != id) TEPage::SetIdNumber(id);
}

TOMNode* TVPage::GetLinkedNode() const {
  return model_ ? model_->GetLinkedNode() : nullptr;
}

void TVPage::SetLinkedNode(TOMNode* node) {
  if (model_) model_->SetLinkedNode(node);
}

void TVPage::SetPage(TBaseElement* page) {
  TEPage::SetPage(page);
  // The model sits where the page sits, so that its flags are stored the same way.
  if (model_ && !IsDestroying()) model_->SetPage(page);
}

void TVPage::SetSite(TBaseElement* site) {
  TEPage::SetSite(site);
  if (IsDestroying()) return;
  // A model page that is a definition is not given this page's site.
  if (model_ && !model_->IsDefinition()) model_->SetSite(GetSite());
  if (alternates_)
    for (int i = 0; i < alternates_->Count(); ++i)
      if (TVPage* alternate = alternates_->GetPage(i)) alternate->SetSite(site);
}

std::int32_t TVPage::GetModate() const {
  return model_ && IsLoaded() ? model_->GetModate() : 0;
}

// Ignored during a load, which is why LoadFromFile writes the date as an attribute of the model
// page instead.
void TVPage::SetModate(std::int32_t stamp) {
  if (!model_ || !IsLoaded() || creating_ || HasState(nsConstructing | nsLoading | nsResetting)) return;
  model_->SetModate(stamp);
}

// A page with a file name whose file does not exist counts as modified whatever its flag says, so
// clearing the flag does not make the answer false. A page without a file name goes by the flag
// alone.
bool TVPage::GetModified() const {
  if (model_ && model_->GetModified()) return true;
  const std::string file = GetFileName();
  return !file.empty() && !ProjectOrLibraryFileExists(file);
}

void TVPage::SetModified(bool flag) {
  // Compared with the model page's flag, not with GetModified, whose answer also depends on the
  // file. Listeners hear of real changes made here; loading, saving and resetting write the flags
  // directly and broadcast nothing.
  if (!model_ || model_->GetModified() == flag) return;
  if (creating_ || HasState(nsConstructing | nsLoading)) return;
  model_->SetModified(flag);
  TEPage::SetModified(flag);
  BroadcastModified(this);
}

std::string TVPage::GetFilePath() const {
  return model_ ? model_->GetFilePath() : TEPage::GetFilePath();
}

// --- alternates ----------------------------------------------------------------------------------

void TVPage::SyncAlternates() {
  // Brings the list of alternate pages in line with the names in the model page. The entries
  // ":de?2", "fr" and " fr" leave the names "de" and "fr" in the model page; a new page "de" is
  // marked not generated and gets state 2. The marks are used up by this, since afterwards the
  // list holds bare names.
  if (!alternates_ || !model_) return;
  const std::vector<std::string> entries = model_->GetAlternates();
  std::vector<TAlternateEntry> parsed;
  std::vector<std::string> names;
  for (const std::string& raw : entries) {
    TAlternateEntry entry = ParseAlternateEntry(raw);
    if (entry.Name.empty() || ListHolds(names, entry.Name)) continue;
    names.push_back(entry.Name);
    parsed.push_back(entry);
  }
  // The names are written before any page is added, so that Joining finds them listed and does not
  // add them again.
  if (names != entries) model_->TEPage::SetAlternates(names);
  TEPage::SetAlternates(model_->GetAlternates());
  if (names.empty()) {
    alternates_->Clear();
    return;
  }
  for (const TAlternateEntry& entry : parsed) {
    // An alternate that is there already keeps its settings; the marks of an entry apply to a page
    // made here.
    if (alternates_->Contains(entry.Name)) continue;
    TVPage* alternate = alternates_->AddPage(entry.Name);
    if (!alternate) continue;
    alternate->SetGenerate(entry.Generated);
    if (entry.State > 0) alternate->SetPageState(entry.State);
  }
  // Pages that are no longer listed go, counting down as the list shrinks. Their names are missing
  // from the model page already, so the RemoveAlternateName call this sets off finds nothing to
  // do.
  for (int i = alternates_->Count() - 1; i >= 0; --i) {
    TVPage* alternate = alternates_->GetPage(i);
    if (alternate && (alternate->GetName().empty() || !ListHolds(model_->GetAlternates(), alternate->GetName())))
      alternates_->Remove(alternate);
  }
}

void TVPage::RemoveAlternateName(const std::string& name) {
  if (!model_ || name.empty()) return;
  std::vector<std::string> names = model_->GetAlternates();
  const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
  if (it == names.end()) return;
  names.erase(it);
  model_->TEPage::SetAlternates(names);
  TEPage::SetAlternates(model_->GetAlternates());
}

// An alternate that is listed but marked not generated, such as ":de", answers false.
bool TVPage::HasAlternate(const std::string& name) const {
  const TVPage* alternate = alternates_ ? alternates_->FindPage(name) : nullptr;
  return alternate && alternate->GetGenerate();
}

int TVPage::GetAlternateState(const std::string& name) const {
  const TVPage* alternate = alternates_ ? alternates_->FindPage(name) : nullptr;
  return alternate ? alternate->GetPageState() : 0;
}

// --- designer children ---------------------------------------------------------------------------

bool TVPage::IsOwnChild(TOMNode* child, bool& own) {
  // The result tells whether the question applies, that is, whether the node is a direct child of
  // this page with a model page behind it. The answer is in own: true if the child's source stands
  // in the model page's own list, false if it is inherited or missing.
  own = false;
  if (!child || child->GetOwner() != this || !model_) return false;
  if (auto* element = NodeCast<TVElement>(child))
    own = element->GetSource() && model_->Children().Contains(element->GetSource());
  else if (auto* property = NodeCast<TVProperty>(child))
    own = property->GetSource() && model_->SubProperties().Contains(property->GetSource());
  else if (auto* attribute = NodeCast<TVAttribute>(child))
    own = attribute->GetSource() && model_->Attributes().Contains(attribute->GetSource());
  return true;
}

// Gives an inherited child a model node of its own, with the same name, in this page's model page.
// modelNode stays null when the child is own already or cannot be made own; linking the designer
// node to the result is left to the caller.
void TVPage::MaterializeChild(TOMNode* child, TOMNode*& modelNode) {
  modelNode = nullptr;
  if (!child || GetBusy() || !model_) return;
  if (!HasState(nsThemePreview) && !child->HasState(nsThemePreview)) MarkModified();
  if (child->GetOwner() != this) return;
  TEPage* model = model_.get();
  const bool rebasing = model->HasState(nsRebasing);
  if (auto* element = NodeCast<TVElement>(child)) {
    if (!model->IsContainerKind() || (element->GetSource() && model->Children().Contains(element->GetSource()))) return;
    // A live element of that name in the model page is used as it is and gets no new id, flag or
    // definition.
    TBaseElement* made = model->Children().FindLive(element->GetName());
    if (!made) {
      // The copy must take the inherited element's name unchanged, as the name ties the two
      // together, so name checks are suspended until this block ends.
      TNameCheckSuspension unchecked;
      made = model->Children().AddElement(element->GetName(), element->GetElementType());
      if (!made) return;
      if (rebasing) made->IncludeState(nsRebasing);
      made->SetUserFlag(true);
      // The same id lets CounterpartIn match the element even when a name differs.
      made->SetIdNumber(element->GetIdNumber());
      TOMDef* def = GetKindDefinition(element->GetElementType());
      made->SetDefinitionRaw(def ? def : element->GetDefinition());
    }
    modelNode = made;
  } else if (auto* attribute = NodeCast<TVAttribute>(child)) {
    if (attribute->GetSource() && attribute->GetSource()->GetOwner() == model) return;
    TAttribute* made = model->Attributes().Find(attribute->GetName());
    if (!made) {
      made = model->Attributes().Add(attribute->GetName());
      if (!made) return;
      if (rebasing) made->IncludeState(nsRebasing);
      made->SetValueType(attribute->GetValueType());
      // The new attribute starts with the value shown so far, so making it own does not change
      // what the page displays.
      made->SetValue(attribute->GetValue());
    }
    modelNode = made;
  } else if (auto* property = NodeCast<TVProperty>(child)) {
    TProperty* current = property->GetSource();
    if (current && current->GetOwner() == model) return;
    TProperty* made = model->SubProperties().Find(property->GetName());
    if (!made) {
      made = model->SubProperties().FindOrAdd(property->GetName());
      if (!made) return;
      if (rebasing) made->IncludeState(nsRebasing);
      // A new property looks for its definition in three steps: the one it was made with, the one
      // for its path below the element type, then the designer property's. For the path names
      // "font" and "size" the lookup text is ".font.size".
      if (!made->GetDefinition() && model->GetElementType() != 0) {
        std::string subPath;
        for (const std::string& n : PageUtils().GetPropertyPath(property)) subPath += "." + n;
        if (!subPath.empty()) made->SetDefinitionRaw(GetSubDefinition(model->GetElementType(), subPath));
      }
      if (!made->GetDefinition()) made->SetDefinitionRaw(property->GetDefinition());
      made->SetValueType(current ? current->GetValueType() : property->GetValueType());
      made->SetValue(current ? current->GetValue() : property->GetValue());
    }
    modelNode = made;
  }
}

void TVPage::SetAttribute(const std::string& name, const std::string& value) {
  if (!model_) return;
  TAttribute* model = model_->Attributes().Find(name);
  auto* designer = NodeCast<TVAttribute>(Attributes().Find(name));
  if (!model) model = model_->Attributes().Add(name);
  // Adds the designer attribute through the plain attribute list; the model attribute has been
  // found or made above, and SetSource links the two before the value is written.
  if (!designer) designer = NodeCast<TVAttribute>(Attributes().TOMAttrList::Add(name));
  if (!designer || !model) return;
  designer->SetSource(model);
  SetAttr(name, value);
}

void TVPage::SetBoolAttribute(const std::string& name, bool flag) {
  SetAttribute(name, flag ? "true" : "false");
}

void TVPage::RemoveAttributeDeep(const std::string& name) {
  if (model_ && !(model_->IsDefinition() && model_->IsStandardDefinition())) model_->RemoveAttributeDeep(name);
  // Removed through the plain list, since the model page's attribute is dealt with by the line
  // above. A model page that is the standard definition keeps its attribute, as other pages may
  // stand on it.
  if (TAttribute* designer = Attributes().Find(name)) Attributes().TOMNodeList::Remove(designer);
}

bool TVPage::SetSubPropertyRules(const std::string& path, const std::string& rules) {
  if (TOMNode* owner = GetOwner()) {
    TOMNode* made = nullptr;
    owner->MaterializeChild(this, made);
  }
  bool changed = TEPage::SetSubPropertyRules(path, rules);
  // The call stands to the left of the operator so that it runs even when the designer page has
  // already reported a change.
  if (model_) changed = model_->SetSubPropertyRules(path, rules) || changed;
  return changed;
}

void TVPage::DropRestrictions() {
  TBaseElement* base = model_ ? model_->GetBase() : nullptr;
  // A page that is a standard definition or stands directly on one keeps its own "restr" property.
  // The children drop theirs in either case.
  const bool definition = model_ && (model_->IsStandardDefinition() || (base && base->IsStandardDefinition()));
  if (!definition)
    if (TProperty* restr = SubProperties().Find("restr")) SubProperties().TOMNodeList::Remove(restr);
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->DropRestrictions();
}

void TVPage::Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) {
  // Nothing is recorded before the page is loaded or while it resets, nor for a page node itself.
  // Values and names are recorded for any property; insertions, removals and deletion marks for
  // designer elements alone, which also leave the selection before a removal or mark is recorded.
  if (!history_ || !NodeCast<TProperty>(node) || !IsLoaded() || HasState(nsResetting)) return;
  if (node->GetKind() == okPage) return;
  const bool designerElement = NodeCast<TVElement>(node) != nullptr;
  switch (change) {
    case ccValue: history_->Record(node, TOMUndoInfo::ukValue, newText, oldText); break;
    case ccName: history_->Record(node, TOMUndoInfo::ukRename, newText, oldText); break;
    case ccInserted:
      if (designerElement) history_->Record(node, TOMUndoInfo::ukInserted, newText, oldText);
      break;
    case ccRemoved:
      if (designerElement) {
        SelectionRemove(node);
        history_->Record(node, TOMUndoInfo::ukDestroyed, newText, oldText);
      }
      break;
    case ccDeleted:
      if (designerElement) {
        SelectionRemove(node);
        history_->Record(node, TOMUndoInfo::ukMarkedDeleted, newText, oldText);
      }
      break;
    default: break;
  }
}

// --- themes --------------------------------------------------------------------------------------

void TVPage::BeginApplyTheme() {
  if (IsGoingAway()) return;
  TEPage::BeginApplyTheme();
  if (selection_) selection_->BeginUpdate();
  // The lock goes by its text, so EndApplyTheme has to unlock with the same one. BeforeRelease
  // uses this pair as well, so no undo steps are recorded while theme links are cut.
  LockUndo("ApplyTheme");
  themeReport_.clear();
}

void TVPage::EndApplyTheme() {
  if (IsGoingAway()) return;
  TEPage::EndApplyTheme();
  if (selection_) selection_->EndUpdate();
  UnlockUndo("ApplyTheme");
}

void TVPage::BeforeRelease(bool recursive, int mode) {
  if (!recursive && Trim(GetTheme()).empty()) return;
  // When the page is updating already, whoever set the bit also ends it. This call then neither
  // begins nor ends anything and just does the unbinding.
  const bool setBit = !HasState(nsUpdating);
  // The updating bit is there for the theme sources that the unbinding lets
  // go. With none bound anywhere, and no other release under way whose bits
  // the walk would take away, the two walks over the tree change nothing.
  const bool themed = TVProperty::BoundThemeSources() > 0;
  // With no theme source bound and no other release under way, both walks over the tree are left
  // out, while BeginApplyTheme and EndApplyTheme still run. The unbinding below is skipped in that
  // case too.
  const bool walk = setBit && (themed || g_updatingReleases > 0);
  if (setBit) {
    if (walk) {
      IncludeState(nsUpdating, true);
      ++g_updatingReleases;
    }
    BeginApplyTheme();
  }
  struct TReleaseEnd {
    TVPage* page;
    bool setBit;
    bool walk;
    ~TReleaseEnd() {
      if (!setBit) return;
      if (walk) {
        --g_updatingReleases;
        page->ExcludeState(nsUpdating, true);
      }
      page->EndApplyTheme();
    }
  } releaseEnd{this, setBit, walk};
  if (themed) {
    TOMPropList& properties = SubProperties();
    for (int i = 0; i < properties.Count(); ++i)
      if (auto* property = NodeCast<TVProperty>(properties.GetItem(i))) property->SetThemeSource(nullptr);
    if (recursive) {
      TElementList& children = Children();
      for (int i = 0; i < children.Count(); ++i)
        if (TBaseElement* child = children.GetElement(i)) child->UnbindThemeProperties();
    }
  }
  (void)mode;
  TEPage::BeforeRelease();
}

void TVPage::UnbindThemeProperties() {
  TOMPropList& properties = SubProperties();
  for (int i = 0; i < properties.Count(); ++i)
    if (auto* property = NodeCast<TVProperty>(properties.GetItem(i))) property->SetThemeSource(nullptr);
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->UnbindThemeProperties();
}

// --- undo ----------------------------------------------------------------------------------------

void TVPage::BeginUndoOperation() {
  if (history_) history_->Lock();
}

void TVPage::EndUndoOperation() {
  if (history_) history_->Unlock();
}

void TVPage::LockUndo(const std::string& reason) {
  if (history_) history_->LockRecording(reason);
}

void TVPage::UnlockUndo(const std::string& reason) {
  if (history_) history_->UnlockRecording(reason);
}

void TVPage::BeginUndoGroup() {
  if (history_) history_->BeginGroup();
}

void TVPage::EndUndoGroup() {
  if (history_) history_->EndGroup();
}

void TVPage::BeginUndoGroupNamed(const std::string& caption) {
  if (history_) history_->BeginGroupNamed(caption);
}

void TVPage::EndUndoGroupNamed(const std::string& caption) {
  if (history_) history_->EndGroupNamed(caption);
}

void TVPage::ReverseNextUndoGroup() {
  if (history_) history_->ReverseNextGroup();
}

bool TVPage::CanUndo() const {
  return history_ && history_->CanUndo();
}

bool TVPage::CanRedo() const {
  return history_ && history_->CanRedo();
}

TUndoResult TVPage::Undo() {
  // Success sets the modified flag even if the undo brings the page back to what its file holds;
  // the flag is not cleared by undoing.
  const TUndoResult result = CanUndo() ? history_->Undo() : TUndoResult::Failed;
  // A partial result changed the page as well; a failed one changed nothing.
  if (UndoSucceeded(result)) SetModified(true);
  return result;
}

TUndoResult TVPage::UndoAll() {
  const TUndoResult result = CanUndo() ? history_->UndoAll() : TUndoResult::Failed;
  if (UndoSucceeded(result)) SetModified(true);
  return result;
}

TUndoResult TVPage::Redo() {
  const TUndoResult result = CanRedo() ? history_->Redo() : TUndoResult::Failed;
  if (UndoSucceeded(result)) SetModified(true);
  return result;
}

TUndoResult TVPage::RedoAll() {
  const TUndoResult result = CanRedo() ? history_->RedoAll() : TUndoResult::Failed;
  if (UndoSucceeded(result)) SetModified(true);
  return result;
}

void TVPage::ClearHistory() {
  if (history_) history_->Clear();
}

bool TVPage::IsHistoryEmpty() const {
  return !history_ || history_->IsEmpty();
}

bool TVPage::IsUndoing() const {
  return history_ && history_->IsExecuting();
}

// --- other answers -------------------------------------------------------------------------------

bool TVPage::IsReferenced() const {
  // A page with locks held counts as in use: ModelBaseChanged then ignores base changes and
  // HandOverTo gives nothing away.
  return GetLockCount() > 0;
}

bool TVPage::UsesOwnRules() {
  // The cache holds -1 for unknown, otherwise 0 or 1. The false answer for an unloaded page is not
  // cached, so the first question after a load is worked out afresh.
  if (!IsLoaded()) {
    ownRulesCache_ = -1;
    return false;
  }
  if (ownRulesCache_ < 0) ownRulesCache_ = TEPage::UsesOwnRules() ? 1 : 0;
  return ownRulesCache_ == 1;
}

void TVPage::ResetRulesCache(bool recursive) {
  // Has to run whenever the model page, its base or the rules change, as SetModelPage,
  // ModelBaseChanged and LoadFromFile do; otherwise UsesOwnRules goes on giving the old answer.
  ownRulesCache_ = -1;
  if (!recursive) return;
  TElementList& children = Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i)) child->ResetRulesCache(true);
}

bool TVPage::AllSubPagesPending() const {
  return TEPage::AllSubPagesPending() && (!alternates_ || alternates_->Count() == 0);
}

bool TVPage::SelectionContains(const TOMNode* node) const {
  return selection_ && selection_->ContainsElement(node);
}

void TVPage::SelectionRemove(TOMNode* node) {
  if (selection_) selection_->RemoveElement(AsElement(node));
}

}  // namespace qx
