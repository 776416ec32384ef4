/*
 * Carries page elements through copy, cut and paste. Copy stores a clone and cut moves the element
 * itself; either way an entry owns a detached element and listens for its release by others. Paste
 * takes a fresh copy of each entry, so the clipboard can be pasted repeatedly, then gives it a
 * usable name and id and adds it to the container. File values are absolute while an element is on
 * the clipboard and become relative again after it has joined its new tree.
 * InstallElementClipboard hooks these operations into the element services.
 */
#include "pagemodel/clipboard.h"

#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "model/libcash.h"
#include "model/notify.h"
#include "pagemodel/elementutils.h"

namespace qx {

namespace {

// Element types as GetElementType reports them. A kCondPanel accepts a paste only if it already
// has a kCondition child.
constexpr int kCondPanel = 7, kCondition = 8;

// The clipboard lives to the end of the program. It frees its elements before
// the definition cache and the event log go, which are made before it.
struct TClipboardHolder {
  // Function statics are destroyed in the reverse order in which their construction finished. Both
  // calls finish before this constructor does, which is what makes the two outlive the clipboard.
  TClipboardHolder() {
    (void)LibCash();
    (void)GetEventHandler();
  }
  // reset() empties the pointer before it deletes, so OMClipboardHasData answers false while the
  // elements are being freed.
  ~TClipboardHolder() { clipboard.reset(); }
  std::unique_ptr<TOMClipboard> clipboard;
};

TClipboardHolder& Holder() {
  static TClipboardHolder holder;
  return holder;
}

// Set only while GetElementCopy clones. Code running inside that clone can ask ClipboardCopySource
// which held element is being copied; at other times it is null.
TBaseElement*& CopySourceSlot() {
  static TBaseElement* source = nullptr;
  return source;
}

void LogFailure(const std::string& what, const std::exception& e) {
  GetEventHandler()->AddEvent(Format("%s: %s", what, e.what()), 3);
}

// Cleans a copy that leaves or enters the clipboard: no state of the tree it came from.
void MakeFresh(TBaseElement* element) {
  element->ResetState();
  element->ExcludeState(nsRemoved, true);
}

// "Button12" gives "Button", and "123" gives an empty string.
std::string WithoutTrailingDigits(std::string text) {
  while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.pop_back();
  return text;
}

// The file name without folder (after the last backslash or slash) and extension.
std::string FileTitleOf(const std::string& fileName) {
  std::string name = fileName;
  // The folder goes first so that a dot in it is not taken for the extension: "a.b\grid" gives
  // "grid". Only the last extension is cut, so "grid.v2.xml" gives "grid.v2".
  const std::size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The base of a pasted element's new name.
std::string PasteNameBase(const TBaseElement* element) {
  std::string base = Trim(WithoutTrailingDigits(element->GetName()));
  if (!base.empty()) return base;
  for (const TBaseElement* e = element; e; e = e->GetBase())
    if (!Trim(e->GetFileName()).empty()) {
      base = Trim(FileTitleOf(e->GetFileName()));
      break;
    }
  if (!base.empty()) return base;
  base = ElementKindName(element->GetElementType());
  return base.empty() ? "undefined" : base;
}

bool HasConditionChild(const TBaseElement* container) {
  // Children marked as deleted are still in the list and must not count.
  const TElementList& children = container->Children();
  for (int i = 0; i < children.Count(); ++i)
    if (const TBaseElement* c = children.GetElement(i); c && !c->IsDeleted() && c->GetElementType() == kCondition)
      return true;
  return false;
}

// A new id that no child of the container has.
std::uint32_t FreeRandomId(const TElementList& children) {
  // Zero stands for "no id", so the loop also draws again when the generator returns it.
  std::uint32_t id = 0;
  while (id == 0 || children.HasId(id)) id = GuidRandom();
  return id;
}

}  // namespace

// --- entries ----------------------------------------------------------------------------------

TOMClipboardItem::TOMClipboardItem(TOMClipboard* clipboard) : clipboard_(clipboard) {}

TOMClipboardItem::~TOMClipboardItem() {
  ReleaseElement();
}

void TOMClipboardItem::SetElement(NodePtr<TBaseElement> element) {
  // The entry already owns this element. The argument has to let go, or its destructor would free
  // the element under the entry.
  if (element.get() == element_.get()) {
    (void)element.release();
    return;
  }
  // Makes ElementReleased ignore notices while the elements are exchanged. The guard below lowers
  // the flag on every way out, an exception included.
  busy_ = true;
  struct Unbusy {
    bool& b;
    ~Unbusy() { b = false; }
  } unbusy{busy_};
  ReleaseElement();
  element_ = std::move(element);
  if (!element_) return;
  // One notifier serves all elements this entry holds in turn. It captures this, so an entry must
  // keep its address; the clipboard therefore stores entries by pointer.
  if (!notifier_) {
    notifier_ = std::make_unique<TOMNodeNotifier>();
    notifier_->OnRelease = [this](TOMNode* node) { ElementReleased(node); };
  }
  element_->AddNotifier(notifier_.get());
}

void TOMClipboardItem::ReleaseElement() {
  if (!element_) return;
  // The notifier comes off first, so that the entry freeing its own element is not reported as a
  // release by somebody else.
  if (notifier_) element_->RemoveNotifier(notifier_.get());
  element_.reset();
}

// Runs when an element is freed from outside. The pointer is dropped without deleting, since a
// delete would free the element twice. RemoveItem may then destroy this entry, so no member can be
// used after that call.
void TOMClipboardItem::ElementReleased(TOMNode* node) {
  if (busy_ || !element_ || node != element_.get()) return;
  // Whoever frees it owns it now; the entry goes.
  (void)element_.release();
  if (clipboard_) clipboard_->RemoveItem(this);
}

// --- the clipboard ----------------------------------------------------------------------------

TOMClipboard::~TOMClipboard() {
  Clear();
}

void TOMClipboard::Clear() {
  // Reset even when there is nothing to clear, so keeping ids never carries over to the next
  // content.
  keepIds_ = false;
  if (items_.empty() || clearing_) return;
  // While this is set, AddElement refuses, RemoveItem does nothing and a nested Clear returns, so
  // callbacks from dying elements cannot alter the list.
  clearing_ = true;
  struct Done {
    bool& b;
    ~Done() { b = false; }
  } done{clearing_};
  while (!items_.empty()) {
    // Each entry leaves the list before it dies, so code called during its destruction sees only
    // entries that are still whole.
    std::unique_ptr<TOMClipboardItem> last = std::move(items_.back());
    items_.pop_back();
    last.reset();
  }
}

TBaseElement* TOMClipboard::GetElement(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)]->Element();
}

int TOMClipboard::IndexOfElement(const TBaseElement* element) const {
  if (!element) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (items_[static_cast<std::size_t>(i)]->Element() == element) return i;
  return -1;
}

int TOMClipboard::AddElement(TBaseElement* element) {
  // The element must be detached, because the clipboard becomes its owner. These refusals leave it
  // with the caller; an index of 0 or more means that the clipboard has it.
  if (!element || IndexOfElement(element) >= 0 || element->GetOwnerList() || clearing_) return -1;
  try {
    MakeFresh(element);
    auto item = std::make_unique<TOMClipboardItem>(this);
    item->SetElement(NodePtr<TBaseElement>(element));
    items_.push_back(std::move(item));
    return GetCount() - 1;
  } catch (const std::exception& e) {
    LogFailure(Format("Element \"%s\" not put on the clipboard", element->GetName()), e);
    return -1;
  }
}

int TOMClipboard::AddCopy(TBaseElement* element) {
  if (!element) return -1;
  try {
    NodePtr<TAttribute> made = element->Clone(false);
    // For a moment two pointers hold the same object. If the clone is no element, copy is null and
    // made still frees it; otherwise made lets go below.
    NodePtr<TBaseElement> copy(AsElement(made.get()));
    if (!copy) return -1;
    (void)made.release();
    return AddElement(copy);
  } catch (const std::exception& e) {
    LogFailure(Format("Element \"%s\" not copied to the clipboard", element->GetName()), e);
    return -1;
  }
}

NodePtr<TBaseElement> TOMClipboard::GetElementCopy(int index) {
  TBaseElement* held = GetElement(index);
  if (!held) return nullptr;
  TBaseElement*& source = CopySourceSlot();
  // The former source is put back on success and on failure, so a copy made during another copy
  // does not erase the outer one's source.
  TBaseElement* const before = source;
  source = held;
  try {
    NodePtr<TAttribute> made = held->Clone(false);
    NodePtr<TBaseElement> copy(AsElement(made.get()));
    if (copy) (void)made.release();
    if (copy) MakeFresh(copy.get());
    source = before;
    return copy;
  } catch (const std::exception& e) {
    source = before;
    LogFailure(Format("Element \"%s\" not copied from the clipboard", held->GetName()), e);
    return nullptr;
  }
}

void TOMClipboard::RemoveItem(TOMClipboardItem* item) {
  // Clear empties the list itself. Otherwise the entry is moved out before the erase and destroyed
  // on return, when the list is consistent again.
  if (clearing_) return;
  auto at = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
  if (at == items_.end()) return;
  std::unique_ptr<TOMClipboardItem> taken = std::move(*at);
  items_.erase(at);
}

// A Left or Top of -1 means unset and is left out. Width and Height end up as the farthest right
// and bottom edge counted from zero: items at Left 10, Width 50 and Left 100, Width 20 give Left
// 10 and Width 120.
void TOMClipboard::GetBounds(TElementRect& rect) const {
  rect = TElementRect();
  for (const auto& item : items_) {
    TBaseElement* e = item->Element();
    if (!e) continue;
    TElementRect r;
    e->GetRect(r);
    const int width = std::max(0, r.Width), height = std::max(0, r.Height);
    if (r.Left != -1) {
      if (rect.Left == -1 || r.Left < rect.Left) rect.Left = r.Left;
      rect.Width = std::max(rect.Width, r.Left + width);
    }
    if (r.Top != -1) {
      if (rect.Top == -1 || r.Top < rect.Top) rect.Top = r.Top;
      rect.Height = std::max(rect.Height, r.Top + height);
    }
  }
}

TOMClipboard& OMClipboard() {
  std::unique_ptr<TOMClipboard>& slot = Holder().clipboard;
  if (!slot) slot = std::make_unique<TOMClipboard>();
  return *slot;
}

// Asking does not create a clipboard, unlike OMClipboard.
bool OMClipboardHasData() {
  const std::unique_ptr<TOMClipboard>& slot = Holder().clipboard;
  return slot && slot->HasData();
}

TBaseElement* ClipboardCopySource() {
  return CopySourceSlot();
}

void InstallElementClipboard() {
  // Starts from the services already installed, so that those set by others survive when the whole
  // record is written back.
  TElementServices services = ElementServices();
  services.CopyToClipboard = &CopyElementToClipboard;
  services.CutToClipboard = &CutElementToClipboard;
  services.PasteFromClipboard = [](TBaseElement* container) { (void)PasteElementsFromClipboard(container); };
  services.CanPaste = &CanPasteIntoElement;
  SetElementServices(std::move(services));
}

// --- copy, cut and paste of elements ----------------------------------------------------------------

void CopyElementToClipboard(TBaseElement* element) {
  if (!element) return;
  // The deep clone turns relative file values into absolute ones, which stay
  // right wherever the copy is pasted.
  NodePtr<TAttribute> deep = element->Clone(true);
  if (TBaseElement* copy = AsElement(deep.get())) OMClipboard().AddCopy(copy);
}

void CutElementToClipboard(TBaseElement* element) {
  if (!element) return;
  {
    // Done while the element is still in its owner, without notifications. nsRemoved is lifted for
    // the conversion and put back afterwards.
    TOMNotificationLock lock;
    const bool wasRemoved = element->HasState(nsRemoved);
    element->ExcludeState(nsRemoved, true);
    element->IncludeState(nsRebasing, true);
    element->MakeFileValuesAbsolute();
    element->ExcludeState(nsRebasing, true);
    if (wasRemoved) element->IncludeState(nsRemoved, true);
  }
  TOMNodeList* list = element->GetOwnerList();
  if (!list) return;
  // Index and state are noted now because the rollback needs them after the element has left the
  // list.
  const int index = list->IndexOf(element);
  const TOMNodeState state = element->GetState();
  TBaseElement* base = element->GetBase();
  // Asked before the element leaves its owner.
  const bool keepsInherited =
      base && !base->IsDefinition() && (!element->IsContainerKind() || element->IsInheritedChild());

  NodePtr<TOMNode> taken = list->Extract(element);
  if (!taken) return;
  NodePtr<TAttribute> own;
  try {
    element->ExcludeState(nsRemoved, true);
    if (keepsInherited) {
      // What the element inherited goes along, its own values laid over it again.
      own = element->Clone(false);
      // If the base has width 100 and height 20 and the element sets width 150, it ends with 150
      // and 20. The clone must be taken first, since CopyTo overwrites the element's own values.
      base->CopyTo(element, false);
      element->Assign(own.get(), false);
    }
    // AddElement refuses an element that still has an owner list, hence the Extract before it. A
    // refusal is raised as an error to reach the rollback; after success the clipboard owns the
    // element and taken lets go.
    if (OMClipboard().AddElement(element) < 0)
      RaiseOMErrorFmt<EOMUserError>("Element \"%s\" could not be put on the clipboard.", element->GetName());
    (void)taken.release();
  } catch (...) {
    // Back where it was, as it was.
    try {
      if (own) element->Assign(own.get(), false);
      TNameCheckSuspension unchecked;
      const int at = list->Add(taken.get());
      if (at >= 0) {
        (void)taken.release();
        // Add chooses the position itself, so the element is moved back to its old index if that
        // still exists.
        if (index >= 0 && index < list->Count() && at != index) list->Move(at, index);
      }
      element->SetStateQuiet(state, false);
    } catch (const std::exception& e) {
      // A std::exception from the rollback is only logged, so the caller receives the error that
      // made the cut fail.
      LogFailure(Format("Element \"%s\" not put back after a failed cut", element->GetName()), e);
    }
    throw;
  }
}

bool CanPasteIntoElement(const TBaseElement* container) {
  // HasData is asked first, so this check does not create a clipboard. Below, only the first entry
  // is judged; the paste loop tests each copy with CanPlaceInContainer.
  if (!container || !OMClipboardHasData()) return false;
  if (!container->IsContainerKind()) return false;
  if (container->GetElementType() == kCondPanel && !HasConditionChild(container)) return false;
  const TBaseElement* first = OMClipboard().GetElement(0);
  if (!first) return false;
  const int kind = first->GetKind();
  return kind != okProject && kind != okSite && kind != okPage;
}

bool PasteElementsFromClipboard(TBaseElement* container) {
  if (!CanPasteIntoElement(container)) return false;
  TOMClipboard& clipboard = OMClipboard();
  TBaseElement* const before = CurrentElement();
  SetCurrentElement(container);
  container->IncludeState(nsPasted);
  container->SetPasteMarked(false);
  if (container->Broadcasts() && clipboard.HasData())
    BroadcastNodeEvent(evPasteStarted, container->GetOwner(), container, nullptr);
  bool pasted = false;
  // Runs after success and after an exception, so the current element and the container's nsPasted
  // state are restored either way. A paste mark set on the container meanwhile suppresses the
  // modified flag and the change notice.
  auto finish = [&] {
    SetCurrentElement(before);
    container->ExcludeState(nsPasted);
    if (container->Broadcasts() && clipboard.HasData())
      BroadcastNodeEvent(evPasteFinished, container->GetOwner(), container, nullptr);
    if (pasted && !container->IsPasteMarked()) {
      if (TBaseElement* page = container->IsPage() ? container : container->GetPage()) page->MarkModified();
      container->NotifyChanged();
    }
    container->SetPasteMarked(false);
  };
  try {
    TElementList& children = container->Children();
    TBaseElement* page = container->IsPage() ? container : container->GetPage();
    for (int i = 0; i < clipboard.GetCount(); ++i) {
      NodePtr<TBaseElement> copy = clipboard.GetElementCopy(i);
      if (!copy) continue;
      // The first element that does not fit ends the paste; those added before it stay. A failed
      // copy, in contrast, is just skipped.
      if (!CanPlaceInContainer(copy.get(), page)) break;
      TBaseElement* e = copy.get();
      e->IncludeState(nsPasting);
      // The name is kept if no child has it. If "Button12" is taken, a new one is formed from
      // "Button".
      if (Trim(e->GetName()).empty() || children.FindByName(e->GetName()))
        e->SetName(children.MakeUniqueElementName(PasteNameBase(e), Trim(e->GetAttr("uniquein"))));
      if (!clipboard.KeepIds()) {
        e->SetIdNumber(0);
        TBaseElement::EnsureElementId(e);
      }
      // Applies to kept ids as well: a copy with id 7 keeps it only while no child of the
      // container has 7.
      if (e->GetIdNumber() == 0 || children.HasId(e->GetIdNumber())) e->SetIdNumber(FreeRandomId(children));
      {
        // Suspends name checks for the insertion only. The block ends before the duplicates are
        // fixed and checked below.
        TNameCheckSuspension pasting;
        if (children.Add(copy) < 0) continue;
        e->MoveToFirst();
      }
      pasted = true;
      FixDuplicateNames(e, page);
      if (!CheckDuplicateNames(e)) SetPasteConflict(true);
      // Has to follow Add, since the values become relative to the tree the element now belongs
      // to.
      e->MakeFileValuesRelative();
      e->ExcludeState(nsPasting);
      container->ThemeChanged(e);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return pasted;
}

}  // namespace qx
