#pragma once
// Owning typed lists of nodes. A list accepts only the kinds of its allowed
// set, keeps names unique, ties every node it takes to its owner, frees the
// nodes it deletes and turns insertions and removals into notifications.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/blockpool.h"
#include "foundation/exceptions.h"
#include "model/node.h"
#include "model/notify.h"

namespace qx {

// Bit n allows node kind n; the empty set allows every kind.
using TOMKindSet = std::uint16_t;

constexpr TOMKindSet KindBit(int kind) {
  return kind >= 0 && kind < 16 ? TOMKindSet(1u << kind) : TOMKindSet(0);
}

// Bits of a list's own state word; IncludeState copies other bits in too.
enum : TOMNodeState {
  lsClearing = 0x2,
  lsConstructing = 0x4,
  lsDestroying = 0x10,
};

// What happened to a pointer of the list.
enum class TListNotification { Added, Extracted, Deleted };

class TOMNodeList {
  // Every property owns two lists; pages load and unload them by the thousand.
  QX_POOLED_ALLOCATION

public:
  // Inline: every property makes two lists, a page's designer tree thousands.
  TOMNodeList(TOMNode* owner, TOMKindSet allowedKinds) : owner_(owner), allowedKinds_(allowedKinds) {}
  TOMNodeList(TOMNode* owner, const TOMNodeClass& itemClass, TOMKindSet allowedKinds)
      : owner_(owner), itemClass_(&itemClass), allowedKinds_(allowedKinds) {}
  virtual ~TOMNodeList();
  TOMNodeList(const TOMNodeList&) = delete;
  TOMNodeList& operator=(const TOMNodeList&) = delete;

  // Held while the content of a page goes where none of its changes is heard
  // (the page and its model page being reset). While no messenger link can
  // hear an event either, the lists of the owners named, and of the nodes
  // freed below them on their own, free their items as Clear does, without
  // telling anybody: the items' observers are still told.
  class TUnheardClearScope {
  public:
    TUnheardClearScope(const TOMNode* owner, const TOMNode* other);
    ~TUnheardClearScope();
    TUnheardClearScope(const TUnheardClearScope&) = delete;
    TUnheardClearScope& operator=(const TUnheardClearScope&) = delete;

  private:
    friend class TOMNodeList;
    const TOMNode* owners_[2];
    const TUnheardClearScope* outer_;
  };

  // --- virtual operations ---
  virtual void Notify(TOMNode* node, TListNotification action);
  // Frees every node, last first; sends one "cleared" event and no "deleted" ones.
  virtual void Clear();
  // Base followed by the smallest number from 1 that no item's name equals.
  virtual std::string MakeUniqueName(const std::string& base);
  // Exact, or case-blind when the list ignores case. The name index takes
  // names that this answers equal to hash equal (NameHash).
  virtual bool SameName(const std::string& a, const std::string& b) const;
  virtual void BeforeInsert(TOMNode* node);
  virtual void AfterInsert(TOMNode* node);
  virtual void AfterExtract(TOMNode*) {}
  virtual void AfterDelete(TOMNode*) {}
  virtual void ValidateNodeName(TOMNode* node);
  virtual void ValidateInsert(TOMNode* node);
  // Raises EOMInternalError "Duplicate Name. "<name>"" when the name is taken.
  virtual void CheckDuplicateName(const std::string& name);
  // Takes the node out and frees it; its index, or -1 when it is not in the list.
  virtual int Remove(TOMNode* node);
  virtual void ClearAll() { Clear(); }
  virtual int RemoveNode(TOMNode* node) { return Remove(node); }

  // --- dynamic operations ---
  virtual void BroadcastListEvent(int kind, TOMNode* owner, TOMNode* node);
  // The node's owning list is this list.
  virtual bool Holds(const TOMNode* node) const;
  virtual void BeforeInsertQuiet(TOMNode* node);
  virtual void AfterInsertQuiet(TOMNode* node);
  virtual void AfterExtractQuiet(TOMNode*) {}
  virtual void AfterDeleteQuiet(TOMNode*) {}
  virtual void ResetStates();
  virtual void IncludeState(TOMNodeState bits, bool deep, bool includeSelf = true);
  virtual void ExcludeState(TOMNodeState bits, bool deep, bool includeSelf = true);
  // The smallest base+n free in this list, in the other list and among the
  // element names the owner knows (TOMNode::ElementNameTaken).
  virtual std::string MakeUniqueNameAcross(const std::string& base, TOMNodeList* other);
  virtual std::string UniqueNumber(const std::string& base);
  virtual bool NameExists(const std::string& name) const { return FindByName(name) != nullptr; }
  virtual bool Contains(const TOMNode* node) const { return IndexOf(node) >= 0; }
  // Takes ownership of a node that has no owner; its index, or -1 while the
  // list is clearing or going away. On -1 or an exception the node stays the
  // caller's and is in no list.
  virtual int Add(TOMNode* node);
  virtual bool IsClearing() const { return (listState_ & lsClearing) != 0; }
  // Puts newNode in node's place without notifying. On success the list owns
  // newNode (newNode becomes empty) and node goes to *oldNode, or is freed
  // when oldNode is nil. False, with nothing changed, when node is nil, is
  // newNode, is not in the list, or newNode already is.
  virtual bool Replace(TOMNode* node, NodePtr<TOMNode>& newNode, NodePtr<TOMNode>* oldNode = nullptr);

  // --- plain operations ---
  template <class T>
  int Add(NodePtr<T>& node) {
    const int index = Add(static_cast<TOMNode*>(node.get()));
    if (index >= 0) (void)node.release();
    return index;
  }
  // Makes an item of the item class under the list's owner, names it and appends it.
  TOMNode* AddNew(const std::string& name);
  // Makes an item of the item class without owner, with a free name; not appended.
  // Prepare, when given, runs on the named node while it is still being made.
  NodePtr<TOMNode> CreateNode(const std::string& name, const std::function<void(TOMNode*)>* prepare = nullptr);
  // The name CreateNode gives: the one asked for, made unique when taken, or
  // one after the item class when none is asked for.
  std::string CreatedNodeName(const std::string& name);
  // Last match first; nil for an empty name and while clearing or going away.
  // A list of kIndexFrom items or more that has been searched kScansToIndex
  // times looks names up in an index of hashes from then on.
  TOMNode* FindByName(const std::string& name) const;
  static constexpr int kIndexFrom = 8;
  static constexpr int kScansToIndex = 3;
  TOMNode* GetItem(int index) const {
    if (index < 0 || index >= Count()) RaiseIndexOutOfBounds(index);
    return items_[index].get();
  }
  // What GetItem answers for an index known to be in range, inline for walks over whole lists.
  TOMNode* ItemInRange(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
  int IndexOf(const TOMNode* node) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // Room for count items without regrowing; the items stay as they are.
  void Reserve(int count) {
    if (count > 0) items_.reserve(static_cast<std::size_t>(count));
  }
  void Delete(int index);
  // Takes the node out without freeing it; it is nsRemoved, ownerless and in no list afterwards.
  [[nodiscard]] NodePtr<TOMNode> Extract(TOMNode* node);
  // Drops the node's release hook; false when it was not this list's.
  bool ReleaseNode(TOMNode* node);
  void Move(int from, int to);
  void MarkListDestroying() { listState_ |= lsDestroying; }
  // Whether Clear would free the items without a word (TUnheardClearScope).
  inline bool ClearsUnheard() const;
  // Asks for the line of the last item pointer, which a clear takes first (TOMNode::PrefetchRelease).
  void PrefetchLastItem() const noexcept {
    if (!items_.empty()) __builtin_prefetch(&items_.back());
  }

  void ResetIterator() { cursor_ = 0; }
  TOMNode* Next();
  bool IteratorDone() const { return cursor_ >= Count(); }

  TOMNode* GetOwner() const { return owner_; }
  TOMKindSet AllowedKinds() const { return allowedKinds_; }
  const TOMNodeClass& ItemClass() const { return *itemClass_; }
  void SetItemClass(const TOMNodeClass& cls) { itemClass_ = &cls; }
  bool BroadcastChanges() const { return broadcastChanges_; }
  void SetBroadcastChanges(bool on) { broadcastChanges_ = on; }
  bool IgnoreCase() const { return ignoreCase_; }
  void SetIgnoreCase(bool on) { ignoreCase_ = on; }
  TOMNodeState ListState() const { return listState_; }
  bool IsDestroying() const { return (listState_ & lsDestroying) != 0; }
  // Whether the list keeps an index of its items' names (FindByName).
  bool NameIndexed() const { return index_.table != nullptr; }

protected:
  // What a node's release hook calls: takes the node out without freeing it.
  virtual void NodeReleased(TOMNode* node) noexcept;
  // The base name of new items: the item class name without a leading "T".
  std::string ItemBaseName() const;
  void ListChange(TOMNode* node, int code);
  // Appends a node that no one can hear being inserted, tying it to the list
  // and its owner as an insertion does, without the checks and notifications
  // of Add. For lists that are filled from another one whose names are unique.
  void AppendUnheard(TOMNode* node);
  // Takes the node out for another list to take in as a new one, telling
  // nobody: no events, no after-extract step; the node keeps its state and
  // is ownerless and in no list afterwards. Nil when it is not in the list.
  [[nodiscard]] NodePtr<TOMNode> TakeOutUnheard(TOMNode* node);
  // The owner is being freed, stands under no other node and is no page,
  // site or project: changes its nodes pass up are heard by nobody who stays.
  bool OwnerUnheard() const {
    return owner_ && owner_->IsReleasing() && !owner_->GetOwner() && !TOMNode::HearsChanges(owner_);
  }

private:
  friend class TOMNode;

  void AppendNode(TOMNode* node);
  [[noreturn]] static void RaiseIndexOutOfBounds(int index);
  // Takes the item at index out of the vector; the caller decides its fate.
  TOMNode* TakeOut(int index);
  void RemoveAt(int index, TListNotification action);
  void ClearUnheard();
  // Drops a node that an interrupted insertion left in the list.
  void Withdraw(TOMNode* node) noexcept;
  NodePtr<TOMNode> MakeItem(TOMNode* owner, const std::string& name, bool append,
                            const std::function<void(TOMNode*)>* prepare = nullptr);

  // --- the name index ---
  // One slot of the open-addressed table; a nil node marks a free slot.
  struct TNameSlot {
    std::uint32_t hash;
    TOMNode* node;
  };
  // The table: a power of two of slots, at most half of them taken, valid
  // while the name epoch is the one it was built in; no slots, no index.
  // One pointer in the list: the size and the epoch head the table's block.
  struct TNameIndex {
    TNameSlot* table = nullptr;
    TNameIndex() = default;
    TNameIndex(const TNameIndex&) = delete;
    TNameIndex& operator=(const TNameIndex&) = delete;
    ~TNameIndex() {
      if (table) Free();
    }
    // Of a table that is there.
    std::uint32_t Mask() const { return Head()->mask; }
    std::uint64_t Epoch() const { return Head()->epoch; }
    void SetEpoch(std::uint64_t epoch) { Head()->epoch = epoch; }
    // Where UniqueNumber last stopped for the item base name: the numbers
    // below it name items. 0 when unknown.
    std::uint32_t UniqueFrom() const { return Head()->uniqueFrom; }
    void SetUniqueFrom(std::uint32_t n) { Head()->uniqueFrom = n; }
    // Empty slots, as many as size (a power of two); the epoch is 0.
    void Make(std::size_t size);
    void Free() noexcept;
    void Insert(std::uint32_t hash, TOMNode* node);
    void Swap(TNameIndex& other) noexcept { std::swap(table, other.table); }

  private:
    // Takes the first slot of the block.
    struct THead {
      std::uint64_t epoch;
      std::uint32_t mask;
      std::uint32_t uniqueFrom;
    };
    static_assert(sizeof(THead) <= sizeof(TNameSlot) && alignof(THead) <= alignof(TNameSlot));
    THead* Head() const { return reinterpret_cast<THead*>(table - 1); }
  };
  TOMNode* FindLinear(const std::string& name) const;
  TOMNode* FindIndexed(const std::string& name) const;
  bool BuildIndex() const;
  // After an append: the index takes the node, or goes.
  void IndexAppended(TOMNode* node);
  // Items leave or change places with others: the index goes.
  void DropIndex() {
    if (index_.table) index_.Free();
    indexOff_ = false;
    scans_ = 0;
  }

  // From the thread's pool like the list itself: nearly every list holds items.
  std::vector<NodePtr<TOMNode>, TPooledAllocator<NodePtr<TOMNode>>> items_;
  TOMNode* owner_ = nullptr;
  const TOMNodeClass* itemClass_ = &TOMNode::StaticClass();
  mutable TNameIndex index_;
  int cursor_ = 0;
  TOMNodeState listState_ = 0;
  // Appends under way: their nodes are items, not yet in the index.
  int appending_ = 0;
  TOMKindSet allowedKinds_ = 0;
  bool broadcastChanges_ = false;
  bool ignoreCase_ = false;
  // Set while the destructor empties the list: the owner is going away and hears nothing.
  bool tearingDown_ = false;
  // An item's name is not tracked (TOMNode::NameTracked): no index until an item leaves.
  mutable bool indexOff_ = false;
  // Searches through the items, counted up to kScansToIndex.
  mutable std::uint8_t scans_ = 0;
};

inline bool TOMNode::NameMayBeIndexed() const {
  return (ownerList_ && ownerList_->NameIndexed()) || !notifiers_.empty() || (extra_ && !extra_->linksIn.empty());
}

// Kept by a node whose name comes from another node while it turns to
// another: Check, called right after each turn, notes a change of the name
// the node answers for the lists that index names. The name answered before
// must live until then (the node turned from stays until the turn is done).
// Nothing is compared while no index can hold the name. The node notes a turn
// to a node whose name is not tracked itself.
class TNameWatch {
public:
  explicit TNameWatch(const TOMNode* node)
      : node_(node), name_(node->NameMayBeIndexed() ? &node->GetName() : nullptr) {}
  void Check() {
    if (!node_->NameMayBeIndexed()) {
      name_ = nullptr;  // an index made later reads the name as it is then
      return;
    }
    const std::string& name = node_->GetName();
    if (!name_ || (&name != name_ && name != *name_)) NoteNameChange();
    name_ = &name;
  }

private:
  const TOMNode* node_;
  const std::string* name_;
};

namespace nodelist_detail {
// The innermost unheard-clear scope of the thread; nil outside every one.
extern constinit thread_local const TOMNodeList::TUnheardClearScope* t_unheardClear;
}  // namespace nodelist_detail

// Asked by every clear and by every property cleared: read in place.
inline bool TOMNodeList::ClearsUnheard() const {
  const TUnheardClearScope* scope = nodelist_detail::t_unheardClear;
  if (!scope || !owner_) return false;
  // Some link could hear an event.
  if (!notify_detail::g_locked && notify_detail::g_liveLinks != 0 && !MessengerPaused()) return false;
  // What the owner would pass up ends at the owner: it is what the scope
  // resets, or it is freed on its own.
  return owner_ == scope->owners_[0] || owner_ == scope->owners_[1] || OwnerUnheard();
}

// The stack of nodes under construction that the loaders keep: pushing makes
// a node creating and detached, so that nothing it does while it is read
// notifies; popping clears both. Holds no ownership.
class TOMStack {
public:
  void Push(TOMNode* node);
  TOMNode* Pop();
  TOMNode* Peek() const { return items_.empty() ? nullptr : items_.back(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }

  std::function<void(TOMNode* node)> OnPush;
  std::function<void(TOMNode* node)> OnPop;

private:
  std::vector<TOMNode*> items_;
};

}  // namespace qx
