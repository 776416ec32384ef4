#include "model/nodelist.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/eventlog.h"
#include "foundation/strutils.h"
#include "model/notify.h"

namespace qx {

namespace {

void LogTeardownFailure(const char* what) noexcept {
  try {
    GetEventHandler()->AddEvent(Format("Error while freeing a node list: %s", what), 3);
  } catch (...) {
  }
}

// Whether Trim leaves nothing of the name: it holds blanks only, as Trim cuts them.
bool IsBlankName(const std::string& name) {
  for (const char c : name)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

}  // namespace

TOMNodeList::~TOMNodeList() {
  MarkListDestroying();
  tearingDown_ = true;
  for (auto& item : items_) {
    try {
      item->MarkRemoved();
    } catch (const std::exception& e) {
      LogTeardownFailure(e.what());
    }
  }
  // Last first, each node freed even when something on its way out fails.
  while (!items_.empty()) {
    TOMNode* node = TakeOut(Count() - 1);
    node->releaseHook_ = nullptr;
    try {
      ListChange(node, 2);
    } catch (const std::exception& e) {
      LogTeardownFailure(e.what());
    } catch (...) {
      LogTeardownFailure("unknown error");
    }
    node->owner_ = nullptr;
    node->ownerList_ = nullptr;
    TOMNode::Free(node);
  }
  TOMNode::NoteLoadBits(listState_, 0);
}

// --- notifications -----------------------------------------------------------------

void TOMNodeList::Notify(TOMNode* node, TListNotification action) {
  if (!node) return;
  const int code = action == TListNotification::Added ? 0 : action == TListNotification::Extracted ? 1 : 2;
  if (action == TListNotification::Deleted) {
    // The node is ours to free even when a listener fails on its way out.
    struct FreeAfter {
      TOMNode* n;
      ~FreeAfter() {
        if (!n->IsReleasing()) TOMNode::Free(n);
      }
    } freeAfter{node};
    ListChange(node, code);
    return;
  }
  ListChange(node, code);
}

void TOMNodeList::ListChange(TOMNode* node, int code) {
  // Insertions and removals carry no texts; one empty string serves them all.
  static const std::string kNoText;
  const bool locked = OMNotificationsLocked();
  // What the nodes of an owner that is being freed on its own would pass up
  // ends at that owner: a removal or a clear there needs no bubbling.
  const bool unheard = (code == 2 || code == 3) && OwnerUnheard() && !(node && TOMNode::HearsChanges(node));
  if (!locked && !unheard && owner_ && !tearingDown_ && node && !node->HasState(nsDetached | nsLoading | nsStamping))
    owner_->PropertyChanged(node, code);
  switch (code) {
    case 0: {
      if (owner_ && owner_->HasState(nsLoading | nsDetached)) node->IncludeState(nsDetached);
      node->SetOwner(owner_);
      node->ownerList_ = this;
      node->releaseHook_ = this;
      node->Changed(node, ccInserted, kNoText, kNoText);
      if (locked) {
        AfterInsertQuiet(node);
      } else {
        AfterInsert(node);
        BroadcastListEvent(evNodeAdded, node->GetOwner(), node);
      }
      break;
    }
    case 1:
    case 2: {
      if (code == 2) node->MarkDestroying();
      if (!node->HasState(nsRemoved)) node->MarkRemoved();
      if (!unheard && Holds(node) && !tearingDown_ && !node->removalReported_)
        node->Changed(node, ccRemoved, kNoText, kNoText);
      if (locked) {
        code == 1 ? AfterExtractQuiet(node) : AfterDeleteQuiet(node);
      } else {
        code == 1 ? AfterExtract(node) : AfterDelete(node);
        if (!tearingDown_) BroadcastListEvent(code, node->GetOwner(), node);
      }
      if (unheard && code == 2)
        node->owner_ = nullptr;  // freed next, with its owner: no new place to work out
      else
        node->SetOwner(nullptr);
      node->ownerList_ = nullptr;
      node->releaseHook_ = nullptr;
      break;
    }
    case 3:
      if (!locked) BroadcastListEvent(evListCleared, nullptr, owner_);
      break;
    default: break;
  }
}

void TOMNodeList::BroadcastListEvent(int kind, TOMNode* owner, TOMNode* node) {
  if (!broadcastChanges_ || OMNotificationsLocked()) return;
  const TOMNode* decider = kind == evListCleared ? node : owner;
  if (decider && !decider->Broadcasts()) return;
  BroadcastNodeEvent(kind, owner, node, this);
}

void TOMNodeList::NodeReleased(TOMNode* node) noexcept {
  const int index = IndexOf(node);
  if (index < 0) return;
  // The node is freeing itself: take it out, never free it.
  TakeOut(index);
  try {
    Notify(node, TListNotification::Deleted);
  } catch (const std::exception& e) {
    LogTeardownFailure(e.what());
  } catch (...) {
    LogTeardownFailure("unknown error");
  }
  node->ownerList_ = nullptr;
  node->releaseHook_ = nullptr;
}

// --- insertion -------------------------------------------------------------------

void TOMNodeList::BeforeInsert(TOMNode* node) {
  if (node && owner_ && owner_->HasState(nsLoading | nsDetached)) node->IncludeState(nsDetached);
}

void TOMNodeList::AfterInsert(TOMNode* node) {
  if (node) node->ExcludeState(nsDetached);
}

void TOMNodeList::BeforeInsertQuiet(TOMNode* node) {
  TOMNodeList::BeforeInsert(node);
}
void TOMNodeList::AfterInsertQuiet(TOMNode* node) {
  TOMNodeList::AfterInsert(node);
}

void TOMNodeList::ValidateNodeName(TOMNode* node) {
  if (node) CheckDuplicateName(node->GetName());
}

void TOMNodeList::ValidateInsert(TOMNode* node) {
  if (!node) RaiseOMError<EOMInternalError>("Node is not initialized.");
  if (allowedKinds_ != 0 && (KindBit(node->GetKind()) & allowedKinds_) == 0)
    RaiseOMError<EOMInternalError>("Invalid node type.");
  if (IndexOf(node) >= 0) RaiseOMError<EOMInternalError>("Node is already in the list.");
  if (node->GetOwner()) RaiseOMError<EOMInternalError>("Node has another owner.");
}

void TOMNodeList::CheckDuplicateName(const std::string& name) {
  if (FindByName(name)) RaiseOMErrorFmt<EOMInternalError>("Duplicate Name. \"%s\"", name);
}

void TOMNodeList::AppendNode(TOMNode* node) {
  items_.emplace_back(node);
  ++appending_;
  try {
    Notify(node, TListNotification::Added);
  } catch (...) {
    --appending_;
    Withdraw(node);
    throw;
  }
  --appending_;
  if (index_.table) IndexAppended(node);
}

void TOMNodeList::AppendUnheard(TOMNode* node) {
  items_.emplace_back(node);
  try {
    node->SetOwner(owner_);
  } catch (...) {
    Withdraw(node);
    throw;
  }
  node->ownerList_ = this;
  node->releaseHook_ = this;
  if (index_.table) IndexAppended(node);
}

void TOMNodeList::Withdraw(TOMNode* node) noexcept {
  const int index = IndexOf(node);
  if (index >= 0) TakeOut(index);
  node->owner_ = nullptr;
  node->ownerList_ = nullptr;
  node->releaseHook_ = nullptr;
}

int TOMNodeList::Add(TOMNode* node) {
  if (IsClearing() || IsDestroying()) return -1;
  if (OMNotificationsLocked())
    BeforeInsertQuiet(node);
  else
    BeforeInsert(node);
  ValidateNodeName(node);
  ValidateInsert(node);
  AppendNode(node);
  // Mostly still the last item; a listener may have moved or dropped it.
  const int index = !items_.empty() && items_.back().get() == node ? Count() - 1 : IndexOf(node);
  if (index >= 0) node->SetOwner(owner_);
  return index;
}

std::string TOMNodeList::ItemBaseName() const {
  std::string name = itemClass_->name;
  if (!name.empty() && (name[0] == 'T' || name[0] == 't')) name.erase(0, 1);
  return name;
}

NodePtr<TOMNode> TOMNodeList::MakeItem(TOMNode* owner, const std::string& name, bool append,
                                       const std::function<void(TOMNode*)>* prepare) {
  NodePtr<TOMNode> node = itemClass_->create(owner);
  const bool broadcasts = node->Broadcasts();
  node->SetBroadcasts(false);
  TOMNodeState bits = nsCreating;
  if (owner_ && owner_->HasState(nsLoading | nsDetached)) bits |= nsDetached;
  try {
    node->IncludeState(bits);
    node->SetName(name);
    if (prepare) (*prepare)(node.get());
    if (append) {
      if (OMNotificationsLocked())
        BeforeInsertQuiet(node.get());
      else
        BeforeInsert(node.get());
      AppendNode(node.get());
      // The list holds the node from here on; the release hook takes it out
      // again should it be freed below.
      node->SetName(name);
    }
  } catch (...) {
    node->SetBroadcasts(broadcasts);
    node->ExcludeState(nsDetached | nsCreating);
    throw;  // freeing the node takes it out of the list through its hook
  }
  node->SetBroadcasts(broadcasts);
  node->ExcludeState(nsDetached | nsCreating);
  return node;
}

TOMNode* TOMNodeList::AddNew(const std::string& name) {
  if (IsClearing() || IsDestroying()) return nullptr;
  std::string n = name;
  if (!IsBlankName(n))
    CheckDuplicateName(n);
  else
    n = MakeUniqueName(ItemBaseName());
  return MakeItem(owner_, n, true).release();
}

std::string TOMNodeList::CreatedNodeName(const std::string& name) {
  if (name.empty()) return MakeUniqueName(ItemBaseName());
  return NameExists(name) ? MakeUniqueName(name) : name;
}

NodePtr<TOMNode> TOMNodeList::CreateNode(const std::string& name, const std::function<void(TOMNode*)>* prepare) {
  if (IsClearing() || IsDestroying()) return nullptr;
  return MakeItem(nullptr, CreatedNodeName(name), false, prepare);
}

// --- removal -----------------------------------------------------------------------

TOMNode* TOMNodeList::TakeOut(int index) {
  DropIndex();
  TOMNode* node = items_[index].release();
  items_.erase(items_.begin() + index);
  if (cursor_ > index) --cursor_;
  return node;
}

void TOMNodeList::RemoveAt(int index, TListNotification action) {
  TOMNode* node = TakeOut(index);
  Notify(node, action);
}

bool TOMNodeList::ReleaseNode(TOMNode* node) {
  if (!node || node->releaseHook_ != this) return false;
  node->releaseHook_ = nullptr;
  return true;
}

int TOMNodeList::Remove(TOMNode* node) {
  const int index = IndexOf(node);
  if (index < 0) return -1;
  ReleaseNode(node);
  RemoveAt(index, TListNotification::Deleted);
  return index;
}

void TOMNodeList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  ReleaseNode(items_[index].get());
  RemoveAt(index, TListNotification::Deleted);
}

NodePtr<TOMNode> TOMNodeList::Extract(TOMNode* node) {
  const int index = IndexOf(node);
  if (index < 0) return nullptr;
  ReleaseNode(node);
  TOMNode* taken = TakeOut(index);
  NodePtr<TOMNode> owned(taken);
  Notify(taken, TListNotification::Extracted);
  return owned;
}

NodePtr<TOMNode> TOMNodeList::TakeOutUnheard(TOMNode* node) {
  const int index = IndexOf(node);
  if (index < 0) return nullptr;
  ReleaseNode(node);
  NodePtr<TOMNode> owned(TakeOut(index));
  // Its next insertion tells it of its new owner.
  node->owner_ = nullptr;
  node->ownerList_ = nullptr;
  return owned;
}

// --- clearing where nobody hears -----------------------------------------------------

namespace nodelist_detail {
constinit thread_local const TOMNodeList::TUnheardClearScope* t_unheardClear = nullptr;
}  // namespace nodelist_detail

using nodelist_detail::t_unheardClear;

TOMNodeList::TUnheardClearScope::TUnheardClearScope(const TOMNode* owner, const TOMNode* other)
    : owners_{owner, other}, outer_(t_unheardClear) {
  t_unheardClear = this;
}

TOMNodeList::TUnheardClearScope::~TUnheardClearScope() {
  t_unheardClear = outer_;
}

// Clear without its notifications: the "cleared" and "deleted" events reach no
// link, and the changes the items would pass up end at an owner that passes
// nothing on. Each item still leaves as Clear lets it go (destroying, the
// list's after-delete step, no owner) and is freed, which tells its observers.
void TOMNodeList::ClearUnheard() {
  DropIndex();
  listState_ |= lsClearing;
  struct Restore {
    TOMNodeList* l;
    ~Restore() {
      for (auto& item : l->items_) item->releaseHook_ = l;
      l->listState_ &= ~lsClearing;
    }
  } restore{this};
  // The items come three steps ahead of their freeing: their lines, then
  // what they point to, then what that points to (TOMNode::PrefetchRelease).
  for (std::size_t ahead = 1; ahead <= 3 && ahead <= items_.size(); ++ahead)
    TOMNode::PrefetchLines(items_[items_.size() - ahead].get(), TOMNode::kPrefetchBytes);
  while (!items_.empty()) {
    const std::size_t count = items_.size();
    if (count > 3) TOMNode::PrefetchLines(items_[count - 4].get(), TOMNode::kPrefetchBytes);
    if (count > 2) items_[count - 3]->PrefetchRelease(0);
    if (count > 1) items_[count - 2]->PrefetchRelease(1);
    TOMNode* node = items_.back().release();
    items_.pop_back();
    if (cursor_ > Count()) --cursor_;  // as TakeOut keeps it
    node->releaseHook_ = nullptr;
    // Pages, sites and projects do something with their own removal: the full way.
    if (TOMNode::HearsChanges(node)) {
      Notify(node, TListNotification::Deleted);
      continue;
    }
    // Removed as MarkRemoved marks it; the state setters of the node classes
    // store a word that holds the removed bit as it is, without passing it on.
    if (const TOMNodeState state = node->GetState(); !(state & nsRemoved)) {
      // The word may take bits its node only answers (a designer node its source's): counted as stored.
      TOMNode::NoteLoadBits(node->state_, state | nsRemoved);
      node->state_ = state | nsRemoved;
    }
    struct FreeAfter {
      TOMNode* n;
      ~FreeAfter() {
        n->owner_ = nullptr;  // freed with its owner: no new place to work out
        n->ownerList_ = nullptr;
        if (!n->IsReleasing()) TOMNode::Free(n);
      }
    } freeAfter{node};
    node->MarkDestroying();
    if (OMNotificationsLocked())
      AfterDeleteQuiet(node);
    else
      AfterDelete(node);
  }
}

void TOMNodeList::Clear() {
  if (ClearsUnheard()) {
    ClearUnheard();
    return;
  }
  const bool broadcast = broadcastChanges_;
  listState_ |= lsClearing;
  struct Restore {
    TOMNodeList* l;
    bool broadcast;
    ~Restore() {
      // Nodes left by a failure keep their way out of the list.
      for (auto& item : l->items_) item->releaseHook_ = l;
      l->listState_ &= ~lsClearing;
      l->broadcastChanges_ = broadcast;
    }
  } restore{this, broadcast};
  for (auto& item : items_) item->releaseHook_ = nullptr;
  ListChange(owner_, 3);
  broadcastChanges_ = false;
  while (!items_.empty()) RemoveAt(Count() - 1, TListNotification::Deleted);
}

bool TOMNodeList::Replace(TOMNode* node, NodePtr<TOMNode>& newNode, NodePtr<TOMNode>* oldNode) {
  if (!node || node == newNode.get()) return false;
  const int index = IndexOf(node);
  if (index < 0 || IndexOf(newNode.get()) >= 0 || !newNode) return false;
  DropIndex();
  NodePtr<TOMNode> old(items_[index].release());
  old->ownerList_ = nullptr;
  old->releaseHook_ = nullptr;
  old->SetOwner(nullptr);
  TOMNode* fresh = newNode.release();
  items_[index].reset(fresh);
  fresh->ownerList_ = this;
  fresh->SetOwner(owner_);
  // Unlike the old node it stands for, the new one gets the hook too: freed
  // directly, it must still leave the list.
  fresh->releaseHook_ = this;
  if (oldNode) *oldNode = std::move(old);
  return true;
}

// --- names -----------------------------------------------------------------------

bool TOMNodeList::SameName(const std::string& a, const std::string& b) const {
  return ignoreCase_ ? SameText(a, b) : a == b;
}

TOMNode* TOMNodeList::FindByName(const std::string& name) const {
  if (name.empty() || IsClearing() || IsDestroying()) return nullptr;
  if (Count() < kIndexFrom || appending_ != 0) return FindLinear(name);
  return FindIndexed(name);
}

TOMNode* TOMNodeList::FindLinear(const std::string& name) const {
  // Names of another length never match, exactly or case-blind.
  for (int i = Count() - 1; i >= 0; --i)
    if (const std::string& n = items_[i]->GetName(); n.size() == name.size() && SameName(n, name))
      return items_[i].get();
  return nullptr;
}

TOMNode* TOMNodeList::FindIndexed(const std::string& name) const {
  if (!index_.table || index_.Epoch() != NameEpoch()) {
    // Lists searched once or twice are cheaper to scan than to index.
    if (indexOff_ || scans_ < kScansToIndex) {
      if (scans_ < kScansToIndex) ++scans_;
      return FindLinear(name);
    }
    if (!BuildIndex()) return FindLinear(name);
  }
  const std::uint32_t hash = NameHash(name);
  const std::uint32_t mask = index_.Mask();
  TOMNode* found = nullptr;
  for (std::uint32_t i = hash & mask; index_.table[i].node; i = (i + 1) & mask) {
    const TNameSlot& slot = index_.table[i];
    if (slot.hash != hash) continue;
    if (const std::string& n = slot.node->GetName(); n.size() == name.size() && SameName(n, name)) {
      // Two items of one name: the last one is the answer.
      if (found) return FindLinear(name);
      found = slot.node;
    }
  }
  return found;
}

bool TOMNodeList::BuildIndex() const {
  index_.Free();
  for (const auto& item : items_)
    if (!item->NameTracked()) {
      indexOff_ = true;
      return false;
    }
  std::size_t size = 16;
  while (size < items_.size() * 2) size *= 2;
  index_.Make(size);
  for (const auto& item : items_) index_.Insert(NameHash(item->GetName()), item.get());
  index_.SetEpoch(NameEpoch());
  return true;
}

void TOMNodeList::IndexAppended(TOMNode* node) {
  // A stale index, or appends inside another's notification: built afresh when next asked.
  if (index_.Epoch() != NameEpoch() || appending_ != 0) {
    index_.Free();
    return;
  }
  if (!node->NameTracked()) {
    index_.Free();
    indexOff_ = true;
    return;
  }
  if (items_.size() * 2 > std::size_t(index_.Mask()) + 1) {
    // Twice the table; the hashes kept are still the names' (same epoch).
    const TNameSlot* old = index_.table;
    const std::size_t oldSize = std::size_t(index_.Mask()) + 1;
    TNameIndex grown;
    grown.Make(oldSize * 2);
    for (std::size_t i = 0; i < oldSize; ++i)
      if (old[i].node) grown.Insert(old[i].hash, old[i].node);
    grown.SetEpoch(index_.Epoch());
    grown.SetUniqueFrom(index_.UniqueFrom());
    index_.Swap(grown);
  }
  index_.Insert(NameHash(node->GetName()), node);
}

void TOMNodeList::TNameIndex::Make(std::size_t size) {
  Free();
  TNameSlot* block = TPooledAllocator<TNameSlot>().allocate(size + 1);
  std::memset(static_cast<void*>(block + 1), 0, size * sizeof(TNameSlot));
  ::new (static_cast<void*>(block)) THead{0, static_cast<std::uint32_t>(size - 1), 0};
  table = block + 1;
}

void TOMNodeList::TNameIndex::Free() noexcept {
  if (!table) return;
  const std::size_t size = std::size_t(Mask()) + 1;
  TPooledAllocator<TNameSlot>().deallocate(table - 1, size + 1);
  table = nullptr;
}

void TOMNodeList::TNameIndex::Insert(std::uint32_t hash, TOMNode* node) {
  const std::uint32_t mask = Mask();
  std::uint32_t i = hash & mask;
  while (table[i].node) i = (i + 1) & mask;
  table[i] = TNameSlot{hash, node};
}

// The first number from 1 on that, after Base, names no item. The names are
// looked up through FindByName (with its index on a long list). For the item
// base name, the name of every item made without one, the index also keeps
// where the last search stopped: while the table lives and its epoch holds, no
// item has left or been renamed, so the numbers below that still name items,
// and a list given many nameless items does not try them all again each time.
std::string TOMNodeList::UniqueNumber(const std::string& base) {
  const int count = Count();
  const bool findable = !IsClearing() && !IsDestroying();
  const auto taken = [&](const std::string& name) {
    if (findable) return FindByName(name) != nullptr;
    for (const auto& item : items_)
      if (SameName(item->GetName(), name)) return true;
    return false;
  };
  const auto indexCurrent = [this] { return index_.table && index_.Epoch() == NameEpoch(); };
  const bool itemBase = base == ItemBaseName();
  int n = 1;
  if (itemBase && indexCurrent()) n = std::max<int>(1, static_cast<int>(index_.UniqueFrom()));
  for (; n <= count; ++n)
    if (!taken(base + std::to_string(n))) break;
  if (itemBase && indexCurrent()) index_.SetUniqueFrom(static_cast<std::uint32_t>(n));
  return std::to_string(n);
}

std::string TOMNodeList::MakeUniqueName(const std::string& base) {
  return base + TOMNodeList::UniqueNumber(base);
}

std::string TOMNodeList::MakeUniqueNameAcross(const std::string& base, TOMNodeList* other) {
  for (int n = 1;; ++n) {
    const std::string candidate = base + std::to_string(n);
    if (NameExists(candidate)) continue;
    if (other && other->NameExists(candidate)) continue;
    if (owner_ && owner_->ElementNameTaken(candidate)) continue;
    return candidate;
  }
}

// --- access ------------------------------------------------------------------------

void TOMNodeList::RaiseIndexOutOfBounds(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

int TOMNodeList::IndexOf(const TOMNode* node) const {
  if (!node) return -1;
  for (int i = 0; i < Count(); ++i)
    if (items_[i].get() == node) return i;
  return -1;
}

bool TOMNodeList::Holds(const TOMNode* node) const {
  return node && node->ownerList_ == this;
}

void TOMNodeList::Move(int from, int to) {
  if (from < 0 || from >= Count()) throw EListError(Format("List index out of bounds (%d)", from));
  if (to < 0 || to >= Count()) throw EListError(Format("List index out of bounds (%d)", to));
  if (from == to) return;
  NodePtr<TOMNode> node = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(node));
}

TOMNode* TOMNodeList::Next() {
  if (IteratorDone()) return nullptr;
  return items_[cursor_++].get();
}

// --- state -------------------------------------------------------------------------

void TOMNodeList::IncludeState(TOMNodeState bits, bool deep, bool) {
  TOMNode::TStateWalkScope walkScope(nullptr, bits, true, deep);
  if ((bits & nsRemoved) == 0 && (IsClearing() || IsDestroying() || (owner_ && owner_->HasState(nsRemoved)))) return;
  TOMNode::NoteLoadBits(listState_, listState_ | bits);
  listState_ |= bits;
  if (deep)
    for (auto& item : items_) TOMNode::WalkState(item.get(), bits, true);
}

void TOMNodeList::ExcludeState(TOMNodeState bits, bool deep, bool) {
  TOMNode::TStateWalkScope walkScope(nullptr, bits, false, deep);
  if ((bits & nsRemoved) == 0 && (IsClearing() || IsDestroying() || (owner_ && owner_->HasState(nsRemoved)))) return;
  TOMNode::NoteLoadBits(listState_, listState_ & ~bits);
  listState_ &= ~bits;
  if (deep)
    for (auto& item : items_) TOMNode::WalkState(item.get(), bits, false);
}

void TOMNodeList::ResetStates() {
  if (IsClearing() || IsDestroying() || (owner_ && owner_->HasState(nsRemoved))) return;
  TOMNode::NoteLoadBits(listState_, 0);
  listState_ = 0;
  for (auto& item : items_) item->SetState(0);
}

// --- stack -------------------------------------------------------------------------

void TOMStack::Push(TOMNode* node) {
  items_.push_back(node);
  if (node) node->IncludeState(nsCreating | nsDetached);
  if (OnPush) OnPush(node);
}

TOMNode* TOMStack::Pop() {
  if (items_.empty()) return nullptr;
  TOMNode* node = items_.back();
  items_.pop_back();
  if (node) node->ExcludeState(nsCreating | nsDetached);
  if (OnPop) OnPop(node);
  return node;
}

}  // namespace qx
