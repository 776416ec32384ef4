#pragma once
// The node every project artefact is made of: parameters, attributes,
// properties, elements, pages, file items, folders, sites, projects and
// deployment configurations all derive from TOMNode.
//
// Ownership: a node lives in at most one owning list (TOMNodeList), which
// frees it. A node freed any other way takes itself out of its list through
// the release hook, so the list never frees it a second time. Nodes are made
// with MakeNode and held in NodePtr, whose deleter runs the release sequence
// with full virtual dispatch before the destructor.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/blockpool.h"

namespace qx {

class TOMNode;
class TOMNodeList;

// --- state word --------------------------------------------------------------

using TOMNodeState = std::uint32_t;

enum : TOMNodeState {
  nsCreating = 0x1,
  nsClearing = 0x2,
  nsConstructing = 0x4,
  nsRemoved = 0x10,
  nsDetached = 0x20,
  nsLoading = 0x40,
  nsStamping = 0x100,
  nsRebinding = 0x200,
  nsPasted = 0x400,
  nsPasting = 0x800,
  nsResetting = 0x1000,
  nsRebasing = 0x2000,
  nsUpdating = 0x4000,
  nsThemePreview = 0x8000,
  nsBounds = 0x10000,
  nsSettingValue = 0x20000,
  nsFontUpdate = 0x40000,
};

// Constructing, detached or loading: no bubbling.
constexpr TOMNodeState nsQuietMask = nsConstructing | nsDetached | nsLoading;  // 0x64
// The same with stamping: no change-kind bubbling.
constexpr TOMNodeState nsQuietStampMask = nsQuietMask | nsStamping;  // 0x164

// --- kind codes -------------------------------------------------------------

enum TOMNodeKind : std::uint8_t {
  okNode = 0,
  okParameter = 1,
  okAttribute = 2,
  okProperty = 3,
  okElement = 4,
  okPage = 5,
  okFileItem = 6,
  okFolder = 7,
  okSite = 9,
  okProject = 10,
  okDepConfig = 12,
};

// Elements and the classes built on them (pages, sites, projects).
constexpr bool IsElementKind(int kind) {
  return kind == okElement || kind == okPage || kind == okSite || kind == okProject;
}

// --- class tags ---------------------------------------------------------------

// What a node is, for the casts that the load and build loops make on every
// node; cheaper than dynamic_cast. A class sets its tags (its own bit and its
// bases') on entering its constructor and again on entering its destructor,
// so that the tags answer as dynamic_cast would while a node is made or freed.
using TOMClassTags = std::uint16_t;

enum : TOMClassTags {
  ctParameter = 0x1,
  ctAttribute = 0x2,
  ctProperty = 0x4,
  ctElement = 0x8,
  ctPage = 0x10,
  ctVAttribute = 0x20,
  ctVProperty = 0x40,
  ctVElement = 0x80,
  ctVPage = 0x100,
  // Implements the designer-node interface (a designer property, element or page).
  ctDesignerNode = 0x200,
};

// --- change codes and event numbers ------------------------------------------

// Codes of the change record that Changed carries up the owner chain.
enum TOMChangeCode : int {
  ccValue = 0,     // value changed (new, old value)
  ccName = 1,      // name changed (new, old name)
  ccInserted = 2,  // inserted into a list
  ccRemoved = 3,   // removed from a list or released
  ccDeleted = 4,   // deleted flag of an element changed
};

// Event numbers of the global messenger; also the change kinds of PropertyChanged.
enum TOMEventKind : int {
  evNodeAdded = 0,
  evNodeExtracted = 1,
  evNodeDeleted = 2,
  evListCleared = 3,
  evNodeReleased = 4,
  evChanged = 5,
  evModifiedChanged = 6,
  evRenamed = 7,
  evValueChanged = 8,
  evCaptionChanged = 9,
  evPasteStarted = 10,
  evPasteFinished = 11,
  evThemedElementReset = 12,
};

// --- creation and freeing -----------------------------------------------------

// Runs the release sequence, then deletes the node.
struct TOMNodeDeleter {
  void operator()(TOMNode* node) const noexcept;
};

template <class T>
using NodePtr = std::unique_ptr<T, TOMNodeDeleter>;

// Constructs a node and finishes its construction (clears nsConstructing).
template <class T, class... Args>
NodePtr<T> MakeNode(Args&&... args) {
  NodePtr<T> node(new T(std::forward<Args>(args)...));
  node->AfterConstruction();
  return node;
}

template <class T>
NodePtr<TOMNode> CreateNodeOf(TOMNode* owner) {
  return MakeNode<T>(owner);
}

// What a node class is at run time: its name (for messages and the default
// names of new list items), its virtual constructor, the class the record
// was made for and whether lists may index its nodes by name (see
// TOMNode::NameTracked).
struct TOMNodeClass {
  const char* name;
  NodePtr<TOMNode> (*create)(TOMNode* owner);
  const std::type_info* type = nullptr;
  bool nameTracked = false;
};

namespace node_detail {
template <class M>
struct TMemberClass;
template <class C, class R>
struct TMemberClass<R (C::*)() const> {
  using type = C;
};
// Whether every change of what Cls's GetName answers is noted (NoteNameChange):
// true when the name is the node's own (GetName is TOMNode's), or when the
// class that gives GetName declares itself its TNameTracker, promising to note
// every change of the node its name comes from.
template <class Cls>
constexpr bool TracksName() {
  using Declarer = typename TMemberClass<decltype(&Cls::GetName)>::type;
  if constexpr (std::is_same_v<Declarer, TOMNode>) {
    return true;
  } else if constexpr (requires { typename Declarer::TNameTracker; }) {
    return std::is_same_v<typename Declarer::TNameTracker, Declarer>;
  } else {
    return false;
  }
}
}  // namespace node_detail

// Declares the class record of a node class; put it first in the class body.
#define QX_OM_NODE_CLASS(Cls)                                                         \
public:                                                                               \
  static const ::qx::TOMNodeClass& StaticClass() {                                    \
    static const ::qx::TOMNodeClass cls{#Cls, &::qx::CreateNodeOf<Cls>, &typeid(Cls), \
                                        ::qx::node_detail::TracksName<Cls>()};        \
    return cls;                                                                       \
  }                                                                                   \
  const ::qx::TOMNodeClass& GetClass() const override {                               \
    return StaticClass();                                                             \
  }

// --- names that lists index ------------------------------------------------

namespace node_detail {
extern std::atomic<std::uint64_t> g_nameEpoch;
}  // namespace node_detail

// Lists that index their items by name trust the index only while nothing has
// been renamed since they built it. Every change of a name that a list may
// have seen ends up here: a listed or observed node renamed, a node whose
// name comes from another turning to another.
inline void NoteNameChange() {
  node_detail::g_nameEpoch.fetch_add(1, std::memory_order_relaxed);
}
inline std::uint64_t NameEpoch() {
  return node_detail::g_nameEpoch.load(std::memory_order_relaxed);
}

// The key of a name in a list's index: names that are equal exactly or
// case-blind (ASCII letters, as SameText) hash equal; others mostly differ.
inline std::uint32_t NameHash(std::string_view name) {
  const char* p = name.data();
  const std::size_t n = name.size();
  std::uint64_t a = 0, b = 0, c = 0;
  if (n >= 8) {
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + n - 8, 8);
    if (n > 16) std::memcpy(&c, p + n / 2 - 4, 8);
  } else if (n >= 4) {
    std::uint32_t x, y;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, p + n - 4, 4);
    a = x;
    b = y;
  } else if (n > 0) {
    a = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[n / 2]) << 8) |
        (static_cast<unsigned char>(p[n - 1]) << 16);
  }
  // A letter and its capital differ in bit 5 only.
  constexpr std::uint64_t kFold = 0x2020202020202020ull;
  std::uint64_t h = ((a | kFold) * 0x9E3779B97F4A7C15ull) ^ ((b | kFold) * 0xC2B2AE3D27D4EB4Full) ^
                    ((c | kFold) * 0x165667B19E3779F9ull) ^ n;
  h ^= h >> 31;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// --- release observer --------------------------------------------------------

// What a notifier runs when its node goes: any callable taking the node, as
// std::function would hold it, in two words. Nearly every notifier's owner
// gives a lambda that captures its own `this`; such a small, trivially
// copyable callable is kept in place, anything else on the heap.
class TReleaseHandler {
public:
  TReleaseHandler() noexcept = default;
  TReleaseHandler(std::nullptr_t) noexcept {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TReleaseHandler> &&
           !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<std::decay_t<F>&, TOMNode*>)
      TReleaseHandler(F&& fn) {
    Store(std::forward<F>(fn));
  }
  TReleaseHandler(const TReleaseHandler& other) : ops_(other.ops_), store_(other.store_) {
    if (ops_ && ops_->clone) store_.heap = ops_->clone(other.store_.heap);
  }
  // A handler moved from is empty.
  TReleaseHandler(TReleaseHandler&& other) noexcept : ops_(other.ops_), store_(other.store_) { other.ops_ = nullptr; }
  TReleaseHandler& operator=(const TReleaseHandler& other) {
    if (this != &other) TReleaseHandler(other).Swap(*this);
    return *this;
  }
  TReleaseHandler& operator=(TReleaseHandler&& other) noexcept {
    TReleaseHandler(std::move(other)).Swap(*this);
    return *this;
  }
  TReleaseHandler& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~TReleaseHandler() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // An empty handler raises std::bad_function_call.
  void operator()(TOMNode* node) const {
    if (!ops_) throw std::bad_function_call();
    ops_->invoke(store_, node);
  }
  void Swap(TReleaseHandler& other) noexcept {
    std::swap(ops_, other.ops_);
    std::swap(store_, other.store_);
  }
  // Whether the callable is kept in place (no heap block).
  bool IsInline() const noexcept { return ops_ && !ops_->clone; }

private:
  union TStore {
    void* heap;
    alignas(void*) unsigned char local[sizeof(void*)];
  };
  // Clone and destroy are nil for a callable kept in place, which is copied bit by bit.
  struct TOps {
    void (*invoke)(TStore& store, TOMNode* node);
    void* (*clone)(const void* heap);
    void (*destroy)(void* heap) noexcept;
  };
  template <class D>
  static constexpr bool kLocal =
      sizeof(D) <= sizeof(TStore) &&
      alignof(D) <= alignof(TStore) && std::is_trivially_copyable_v<D>&& std::is_trivially_destructible_v<D>;
  template <class D>
  static constexpr TOps MakeOps() {
    if constexpr (kLocal<D>)
      return {[](TStore& s, TOMNode* n) { (*std::launder(reinterpret_cast<D*>(s.local)))(n); }, nullptr, nullptr};
    else
      return {[](TStore& s, TOMNode* n) { (*static_cast<D*>(s.heap))(n); },
              [](const void* h) -> void* { return new D(*static_cast<const D*>(h)); },
              [](void* h) noexcept { delete static_cast<D*>(h); }};
  }
  template <class D>
  static constexpr TOps kOps = MakeOps<D>();

  template <class F>
  void Store(F&& fn) {
    using D = std::decay_t<F>;
    // A nil function pointer makes an empty handler, as it makes an empty std::function.
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (!fn) return;
    }
    if constexpr (kLocal<D>)
      ::new (static_cast<void*>(store_.local)) D(std::forward<F>(fn));
    else
      store_.heap = new D(std::forward<F>(fn));
    ops_ = &kOps<D>;
  }
  void Reset() noexcept {
    if (ops_ && ops_->destroy) ops_->destroy(store_.heap);
    ops_ = nullptr;
  }

  const TOps* ops_ = nullptr;
  mutable TStore store_{};
};

// Held by whoever keeps a reference to a node; the node calls OnRelease when
// it is released. The node does not own its notifiers.
class TOMNodeNotifier {
public:
  TOMNodeNotifier() = default;
  // A copy takes the handler, not the registrations.
  TOMNodeNotifier(const TOMNodeNotifier& other) : OnRelease(other.OnRelease) {}
  TOMNodeNotifier& operator=(const TOMNodeNotifier& other) {
    OnRelease = other.OnRelease;
    return *this;
  }

  TReleaseHandler OnRelease;

private:
  friend class TOMNode;
  // Where the notifier is registered, so that a node finds it without a
  // scan: how many nodes hold it and, while that is one, which node and in
  // which slot. Held by more than one node, the nodes look it up.
  TOMNode* node_ = nullptr;
  std::uint32_t slot_ = 0;
  int registrations_ = 0;
};

// --- the node ----------------------------------------------------------------

class TOMNode {
  // Pages load and unload their nodes by the thousand.
  QX_POOLED_ALLOCATION

public:
  explicit TOMNode(TOMNode* owner = nullptr);
  virtual ~TOMNode();
  TOMNode(const TOMNode&) = delete;
  TOMNode& operator=(const TOMNode&) = delete;

  static const TOMNodeClass& StaticClass();
  virtual const TOMNodeClass& GetClass() const { return StaticClass(); }
  const char* ClassName() const { return GetClass().name; }

  // Frees a node the way its list would: release sequence, then delete. Nil is ignored.
  static void Free(TOMNode* node) noexcept;
  // Hints for a list that frees its items one after another: a node freed a
  // while after it was made has mostly left the caches, so the memory that
  // freeing the next items touches is asked for while earlier ones are freed.
  // The node's own lines, up to kPrefetchBytes, come first; step 0 then asks
  // for the blocks the node points to, step 1 for what those point to (each
  // step a while after the one before). Hints only: nothing is changed.
  static constexpr std::size_t kPrefetchBytes = 512;
  static void PrefetchLines(const void* block, std::size_t bytes) noexcept { PrefetchLinesForWrite(block, bytes); }
  virtual void PrefetchRelease(int step) const noexcept;
  // The line of the observer slot, ahead of its removal.
  void PrefetchNotifierSlot(const TOMNodeNotifier& notifier) const noexcept {
    if (notifier.node_ == this && notifier.slot_ < notifiers_.size())
      __builtin_prefetch(notifiers_.data() + notifier.slot_, 1);
  }
  // Called by MakeNode once the most derived constructor has run.
  virtual void AfterConstruction();

  // --- virtual operations ---
  virtual void AssignTo(TOMNode* target, bool deep);
  // A reference to the name the node holds or shows; it lives as long as
  // that node keeps the name.
  virtual const std::string& GetName() const { return name_; }
  // Whether every change of what GetName answers is noted (NoteNameChange),
  // so that a list may index the node by name. As the class record says,
  // when the record is the node's own class's; a class that forwards its
  // name to another node also asks that node.
  virtual bool NameTracked() const;
  virtual void Rename(const std::string& newName, bool notify);
  virtual void SetName(const std::string& newName);
  virtual TOMNodeState GetState() const { return state_; }
  virtual void SetState(TOMNodeState value) {
    NoteLoadBits(state_, value);
    state_ = value;
  }
  virtual void NameChanged() {}
  // Bubbling of a change kind (an event number) to the owner.
  virtual void PropertyChanged(TOMNode* node, int kind);
  // Bubbling of a change record (TOMChangeCode) to the owner; not stopped by the lock.
  virtual void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText);
  virtual void MarkRemoved();
  virtual void Clear() {}
  virtual void ValidateName(const std::string& newName);
  virtual void Assign(TOMNode* source, bool deep);
  // Whether the child (or the node itself) lives in this node's own model
  // rather than in a base it inherits from.
  virtual bool IsOwnChild(TOMNode* child, bool& own);
  // Makes an inherited child own by copying it into this node's own model.
  virtual void MaterializeChild(TOMNode* child, TOMNode*& modelNode);

  // --- dynamic operations ---
  virtual void OwnerChanged() {}
  virtual void LinkedNodeReleased(TOMNode* node);
  virtual void NotifyChanged();
  virtual bool IsClearing() const { return HasState(nsClearing); }
  virtual void SetStateQuiet(TOMNodeState value, bool deep);
  virtual void ResetState() { SetState(0); }
  virtual void IncludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true);
  virtual void ExcludeState(TOMNodeState bits, bool deep = false, bool includeSelf = true);
  // The step of a deep IncludeState or ExcludeState into a node below: within
  // one walk each node is visited once, however many ways lead to it (a model
  // node that designer nodes at several levels show, a base that many
  // elements share). Taking the same bits in or out twice changes nothing.
  static void WalkState(TOMNode* node, TOMNodeState bits, bool include);
  // Detached, loading and resetting: what a load or a reset puts on nodes and
  // lists for a while, and the deep walk at the end of a load takes out.
  static constexpr TOMNodeState kLoadBits = nsDetached | nsLoading | nsResetting;
  // How many state words of nodes and node lists hold one of the load bits.
  // While none does, a deep walk that takes them out changes nothing.
  static std::ptrdiff_t LoadBitHolders() noexcept { return loadBitHolders_.load(std::memory_order_relaxed); }

private:
  static void OpenWalkState(TOMNode* node, TOMNodeState bits, bool include);
  // Every store of a state word of a node or a list comes through here.
  static void NoteLoadBits(TOMNodeState before, TOMNodeState after) noexcept {
    if (((before ^ after) & kLoadBits) != 0) {
      const bool had = (before & kLoadBits) != 0;
      if (had != ((after & kLoadBits) != 0)) loadBitHolders_.fetch_add(had ? -1 : 1, std::memory_order_relaxed);
    }
  }
  // One count for all threads: a node whose state one thread sets and another
  // clears still counts right, and a load elsewhere only costs a walk.
  static inline constinit std::atomic<std::ptrdiff_t> loadBitHolders_{0};

  // The deep state walk under way on this thread: nodes carry the number of
  // the walk that visited them.
  struct TStateWalk {
    std::uint32_t last = 0;
    std::uint32_t current = 0;
    TOMNodeState bits = 0;
    bool include = false;
    int depth = 0;
    // Whether a change of these bits is a step of the walk under way.
    bool Joins(TOMNodeState b, bool inc) const { return depth > 0 && bits == b && include == inc; }
  };
  static constinit thread_local TStateWalk g_stateWalk;

public:
  // Held by a deep IncludeState or ExcludeState for as long as it runs, so
  // that all its steps (children, base, source, model page) make one walk;
  // joins the walk under way when that one has the same bits.
  class TStateWalkScope {
  public:
    // Shallow changes and steps of the walk under way stay inline: they are
    // by far the most frequent and need nothing to be saved.
    TStateWalkScope(TOMNode* node, TOMNodeState bits, bool include, bool deep) {
      if (deep && !g_stateWalk.Joins(bits, include)) Open(node, bits, include);
    }
    ~TStateWalkScope() {
      if (opened_) Close();
    }
    TStateWalkScope(const TStateWalkScope&) = delete;
    TStateWalkScope& operator=(const TStateWalkScope&) = delete;

  private:
    void Open(TOMNode* node, TOMNodeState bits, bool include);
    void Close();

    bool opened_ = false;
    std::uint32_t current_ = 0;
    TOMNodeState bits_ = 0;
    bool include_ = false;
    int depth_ = 0;
  };
  // Raises EqxFatalException "Cannot assign a <source class> to a <this class>", unlogged.
  [[noreturn]] virtual void AssignError(const TOMNode* source) const;
  virtual bool IsNameLocked() const { return false; }
  // Whether an element of that name is among this node's child elements or
  // those along its base chain; elements answer it, other nodes know none.
  virtual bool ElementNameTaken(const std::string&) const { return false; }

  // --- plain operations ---
  TOMNode* GetOwner() const { return owner_; }
  void SetOwner(TOMNode* owner);
  TOMNodeList* GetOwnerList() const { return ownerList_; }
  void SetNameRaw(const std::string& name);
  // Whether a list's index may hold the name: the node's list has an index,
  // or another node, which may be listed, shows or follows it (observers, links).
  // Inline in nodelist.h.
  inline bool NameMayBeIndexed() const;
  std::uint8_t GetKind() const { return kind_; }
  bool Broadcasts() const { return broadcasts_; }
  void SetBroadcasts(bool on) { broadcasts_ = on; }
  bool HasState(TOMNodeState bits) const { return (GetState() & bits) != 0; }
  bool HasClassTags(TOMClassTags tags) const { return (classTags_ & tags) == tags; }

  void AddNotifier(TOMNodeNotifier* notifier);
  void RemoveNotifier(TOMNodeNotifier* notifier);
  bool HasNotifier(const TOMNodeNotifier* notifier) const;
  // How many observers the node holds.
  std::size_t NotifierCount() const { return notifiers_.size() - notifierHoles_; }

  void LinkTo(TOMNode* node);
  void Unlink(TOMNode* node);
  // Empty when there are no links.
  const std::vector<TOMNode*>& LinksOut() const;
  const std::vector<TOMNode*>& LinksIn() const;

  bool IsReleasing() const { return releasing_; }
  bool IsDestroying() const { return destroying_; }
  bool IsGoingAway() const { return releasing_ || destroying_ || HasState(nsRemoved); }
  void MarkReleasing() { releasing_ = true; }
  void MarkDestroying() { destroying_ = true; }

  // Pages, sites and projects do more with the changes that reach them than
  // pass them on (the modified flag, undo).
  static bool HearsChanges(const TOMNode* node) {
    return (node->classTags_ & ctPage) != 0 || node->kind_ == okPage || node->kind_ == okSite ||
           node->kind_ == okProject;
  }

  // Event 6 for a broadcasting node that is not constructing, detached or loading.
  static void BroadcastModified(TOMNode* node);

  // The project explorer's row for this node; only the controller reads and writes it.
  void* ExplorerRow() const { return extra_ ? extra_->explorerRow : nullptr; }
  void SetExplorerRow(void* row);

protected:
  // The release sequence. Overrides do their own steps and then call this one.
  // Nothing may escape it: a failing step is logged and the next one runs.
  virtual void BeforeDestruction() noexcept;
  void SetKind(std::uint8_t kind) { kind_ = kind; }
  void SetClassTags(TOMClassTags tags) { classTags_ = tags; }
  // Runs one release step, logging instead of passing on what it throws.
  template <class F>
  void GuardReleaseStep(const char* step, F&& fn) noexcept {
    try {
      fn();
    } catch (const std::exception& e) {
      LogReleaseFailure(step, e.what());
    } catch (...) {
      LogReleaseFailure(step, nullptr);
    }
  }
  void LogReleaseFailure(const char* step, const char* what) noexcept;

private:
  friend class TOMNodeList;
  friend struct TOMNodeDeleter;

  void DropLinks() noexcept;

  void DropNotifierSlot(std::size_t slot);
  void Unregister(TOMNodeNotifier* notifier);

  std::string name_;
  TOMNode* owner_ = nullptr;
  TOMNodeList* ownerList_ = nullptr;
  // The list whose NodeReleased takes this node out when it is released.
  TOMNodeList* releaseHook_ = nullptr;
  TOMNodeState state_ = nsConstructing;
  TOMClassTags classTags_ = 0;
  std::uint8_t kind_ = okNode;
  bool broadcasts_ = false;

  // The observers in the order they came. A removed one leaves a hole (nil)
  // rather than shifting the rest; the holes go once they outnumber the
  // observers three to one. A node watched by many (a library definition that every
  // loaded element stands on) finds each observer through the slot that
  // the observer keeps, so that adding and removing one does not scan. The
  // buffer comes from the thread's pool: most model nodes of a page are
  // watched by the designer node that shows them.
  std::vector<TOMNodeNotifier*, TPooledAllocator<TOMNodeNotifier*>> notifiers_;
  // What few nodes have, made on first use: a page's thousands of nodes
  // have no links and no explorer row.
  struct TNodeExtra {
    std::vector<TOMNode*> linksOut;
    std::vector<TOMNode*> linksIn;
    void* explorerRow = nullptr;
  };
  std::unique_ptr<TNodeExtra> extra_;
  TNodeExtra& Extra();
  std::uint32_t notifierHoles_ = 0;
  // The deep state walk that last visited the node (WalkState).
  std::uint32_t stateWalkMark_ = 0;
  bool destroying_ = false;
  bool releasing_ = false;
  bool released_ = false;
  bool removalReported_ = false;
};

// A step of the walk under way stays inline (once per node); anything else
// opens a walk.
inline void TOMNode::WalkState(TOMNode* node, TOMNodeState bits, bool include) {
  if (!node) return;
  TStateWalk& walk = g_stateWalk;
  if (!walk.Joins(bits, include)) {
    OpenWalkState(node, bits, include);
    return;
  }
  if (node->stateWalkMark_ == walk.current) return;
  node->stateWalkMark_ = walk.current;
  ++walk.depth;
  struct Leave {
    TStateWalk& walk;
    ~Leave() { --walk.depth; }
  } leave{walk};
  if (include)
    node->IncludeState(bits, true, true);
  else
    node->ExcludeState(bits, true, true);
}

// The node as T when its class tags say it is one (T::kClassTags), else nil.
template <class T>
T* NodeCast(TOMNode* node) {
  return node && node->HasClassTags(T::kClassTags) ? static_cast<T*>(node) : nullptr;
}
template <class T>
const T* NodeCast(const TOMNode* node) {
  return node && node->HasClassTags(T::kClassTags) ? static_cast<const T*>(node) : nullptr;
}

// Whether the node is Root or stands below it, owner by owner.
inline bool LiesIn(const TOMNode* node, const TOMNode* root) {
  for (const TOMNode* n = node; n; n = n->GetOwner())
    if (n == root) return true;
  return false;
}

}  // namespace qx
