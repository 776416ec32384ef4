#include "model/node.h"

#include <algorithm>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"
#include "model/nodelist.h"
#include "model/notify.h"

namespace qx {

namespace {

const std::vector<TOMNode*>& NoLinks() {
  static const std::vector<TOMNode*> none;
  return none;
}

void AddUnique(std::vector<TOMNode*>& list, TOMNode* node) {
  if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

// A list left empty gives its buffer back, as a node without links has none.
void RemoveFrom(std::vector<TOMNode*>& list, TOMNode* node) {
  std::erase(list, node);
  if (list.empty()) list = std::vector<TOMNode*>();
}

}  // namespace

namespace node_detail {
std::atomic<std::uint64_t> g_nameEpoch{0};
}  // namespace node_detail

void TOMNodeDeleter::operator()(TOMNode* node) const noexcept {
  TOMNode::Free(node);
}

const TOMNodeClass& TOMNode::StaticClass() {
  static const TOMNodeClass cls{"TOMNode", &CreateNodeOf<TOMNode>, &typeid(TOMNode), true};
  return cls;
}

// A class without a record of its own (no QX_OM_NODE_CLASS) is not known to track its name.
bool TOMNode::NameTracked() const {
  const TOMNodeClass& cls = GetClass();
  return cls.nameTracked && cls.type == &typeid(*this);
}

// As SetOwner, whose OwnerChanged is the empty one of this class while the node is made.
TOMNode::TOMNode(TOMNode* owner) : owner_(owner) {}

TOMNode::~TOMNode() {
  // A node deleted without Free still leaves its list and tells its
  // observers, with the base steps only. Its class's GetName is gone already.
  if (!released_) {
    NoteNameChange();
    BeforeDestruction();
  }
  destroying_ = true;
  // Observers added while the node went away let go of it too.
  for (TOMNodeNotifier* n : notifiers_)
    if (n) Unregister(n);
  notifiers_.clear();
  notifierHoles_ = 0;
  releasing_ = false;
  NoteLoadBits(state_, 0);
}

void TOMNode::Free(TOMNode* node) noexcept {
  if (!node) return;
  if (!node->released_) node->BeforeDestruction();
  delete node;
}

void TOMNode::PrefetchRelease(int step) const noexcept {
  // The observer buffer goes back to the pool, which writes into it.
  if (step == 1 && notifiers_.capacity() != 0) __builtin_prefetch(notifiers_.data(), 1);
}

void TOMNode::AfterConstruction() {
  state_ &= ~nsConstructing;
}

void TOMNode::LogReleaseFailure(const char* step, const char* what) noexcept {
  try {
    if (what)
      GetEventHandler()->AddEvent(Format("Error while releasing \"%s\" (%s): %s", name_, step, what), 3);
    else
      GetEventHandler()->AddEvent(Format("Error while releasing \"%s\" (%s).", name_, step), 3);
  } catch (...) {
  }
}

void TOMNode::BeforeDestruction() noexcept {
  if (released_) return;
  released_ = true;
  releasing_ = true;
  GuardReleaseStep("clear", [this] { Clear(); });
  // The node's own word answers first: it is part of what every class reports.
  if (!(state_ & nsRemoved) && !HasState(nsRemoved)) {
    GuardReleaseStep("remove", [this] {
      MarkRemoved();
      if (ownerList_ && !HasState(nsDetached) && ownerList_->Holds(this)) {
        // The list that lets the node go below must not report it a second time.
        removalReported_ = true;
        Changed(this, ccRemoved, "", "");
      }
    });
  }
  while (!notifiers_.empty()) {
    TOMNodeNotifier* n = notifiers_.back();
    notifiers_.pop_back();
    if (!n) {
      --notifierHoles_;
      continue;
    }
    Unregister(n);
    if (n->OnRelease) GuardReleaseStep("notifier", [this, n] { n->OnRelease(this); });
  }
  if (!OMNotificationsLocked() && broadcasts_)
    GuardReleaseStep("broadcast", [this] { BroadcastNodeEvent(evNodeReleased, owner_, this, nullptr); });
  if (TOMNodeList* hook = releaseHook_) {
    releaseHook_ = nullptr;
    hook->NodeReleased(this);
  }
  if (extra_) DropLinks();
}

void TOMNode::DropLinks() noexcept {
  while (!extra_->linksIn.empty()) {
    TOMNode* other = extra_->linksIn.back();
    other->Unlink(this);
    RemoveFrom(extra_->linksIn, other);  // in case the link was one-sided
    GuardReleaseStep("link", [this, other] { other->LinkedNodeReleased(this); });
  }
  while (!extra_->linksOut.empty()) Unlink(extra_->linksOut.back());
}

// --- names ---------------------------------------------------------------------

void TOMNode::Rename(const std::string& newName, bool notify) {
  if (newName == name_) return;
  const std::string oldName = name_;
  name_ = newName;
  if (NameMayBeIndexed()) NoteNameChange();
  if (!notify || OMNotificationsLocked()) return;
  if (broadcasts_) DispatchNodeEvent(evRenamed, owner_, this, ownerList_, oldName, newName);
  NameChanged();
  PropertyChanged(this, evRenamed);
  if (!HasState(nsDetached)) Changed(this, ccName, newName, oldName);
}

void TOMNode::SetNameRaw(const std::string& name) {
  if (name == name_) return;
  if (NameMayBeIndexed()) NoteNameChange();
  name_ = name;
}

void TOMNode::SetName(const std::string& newName) {
  if (newName == name_) return;
  ValidateName(newName);
  Rename(newName, true);
}

void TOMNode::ValidateName(const std::string& newName) {
  if (!ownerList_) return;
  if (!Trim(newName).empty() && ownerList_->FindByName(newName) == this) return;
  ownerList_->CheckDuplicateName(newName);
}

// --- bubbling ------------------------------------------------------------------

// At the top of the chain there is nobody to pass to: the owner is looked at
// before the state, which takes a call.
void TOMNode::PropertyChanged(TOMNode* node, int kind) {
  if (!owner_ || OMNotificationsLocked() || HasState(nsQuietStampMask)) return;
  owner_->PropertyChanged(node, kind);
}

void TOMNode::Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) {
  if (!owner_ || HasState(nsQuietMask)) return;
  owner_->Changed(node, change, newText, oldText);
}

void TOMNode::NotifyChanged() {
  if (broadcasts_) BroadcastNodeEvent(evChanged, owner_, this, ownerList_);
  PropertyChanged(this, evChanged);
}

void TOMNode::BroadcastModified(TOMNode* node) {
  if (!node || !node->broadcasts_ || node->HasState(nsQuietMask)) return;
  BroadcastNodeEvent(evModifiedChanged, node->owner_, node, node->ownerList_);
}

// --- state ---------------------------------------------------------------------

void TOMNode::MarkRemoved() {
  if (!HasState(nsRemoved)) SetState(GetState() | nsRemoved);
}

void TOMNode::SetStateQuiet(TOMNodeState value, bool) {
  NoteLoadBits(state_, value);
  state_ = value;
}

void TOMNode::IncludeState(TOMNodeState bits, bool, bool includeSelf) {
  if (!includeSelf) return;
  NoteLoadBits(state_, state_ | bits);
  state_ |= bits;
}

void TOMNode::ExcludeState(TOMNodeState bits, bool, bool includeSelf) {
  if (!includeSelf) return;
  NoteLoadBits(state_, state_ & ~bits);
  state_ &= ~bits;
}

constinit thread_local TOMNode::TStateWalk TOMNode::g_stateWalk;

void TOMNode::OpenWalkState(TOMNode* node, TOMNodeState bits, bool include) {
  TStateWalk& walk = g_stateWalk;
  // A new walk, or one with other bits inside the walk under way, which goes on afterwards.
  const TStateWalk outer = walk;
  walk.current = ++walk.last;
  if (walk.current == 0) walk.current = ++walk.last;  // 0 marks no walk
  walk.bits = bits;
  walk.include = include;
  walk.depth = outer.depth + 1;
  node->stateWalkMark_ = walk.current;
  struct Restore {
    TStateWalk& walk;
    const TStateWalk& outer;
    ~Restore() {
      walk.current = outer.current;
      walk.bits = outer.bits;
      walk.include = outer.include;
      walk.depth = outer.depth;
    }
  } restore{walk, outer};
  if (include)
    node->IncludeState(bits, true, true);
  else
    node->ExcludeState(bits, true, true);
}

void TOMNode::TStateWalkScope::Open(TOMNode* node, TOMNodeState bits, bool include) {
  TStateWalk& walk = g_stateWalk;
  opened_ = true;
  current_ = walk.current;
  bits_ = walk.bits;
  include_ = walk.include;
  depth_ = walk.depth;
  walk.current = ++walk.last;
  if (walk.current == 0) walk.current = ++walk.last;  // 0 marks no walk
  walk.bits = bits;
  walk.include = include;
  walk.depth = depth_ + 1;
  if (node) node->stateWalkMark_ = walk.current;
}

void TOMNode::TStateWalkScope::Close() {
  TStateWalk& walk = g_stateWalk;
  walk.current = current_;
  walk.bits = bits_;
  walk.include = include_;
  walk.depth = depth_;
}

// --- assignment ----------------------------------------------------------------

void TOMNode::AssignTo(TOMNode* target, bool) {
  if (!target || target == this) AssignError(nullptr);
  target->broadcasts_ = broadcasts_;
  target->SetName(GetName());
  target->kind_ = kind_;
  target->SetStateQuiet(GetState(), false);
}

void TOMNode::Assign(TOMNode* source, bool deep) {
  if (!source) AssignError(nullptr);
  source->AssignTo(this, deep);
}

void TOMNode::AssignError(const TOMNode* source) const {
  throw EqxFatalException(Format("Cannot assign a %s to a %s", source ? source->ClassName() : "nil", ClassName()));
}

bool TOMNode::IsOwnChild(TOMNode*, bool& own) {
  own = false;
  return false;
}

void TOMNode::MaterializeChild(TOMNode*, TOMNode*& modelNode) {
  modelNode = nullptr;
}

// --- owner, notifiers, links -----------------------------------------------------

void TOMNode::SetOwner(TOMNode* owner) {
  if (owner == owner_) return;
  owner_ = owner;
  OwnerChanged();
}

void TOMNode::AddNotifier(TOMNodeNotifier* notifier) {
  // Mostly a notifier that no node holds yet: there is nobody to look for.
  if (!notifier || (notifier->registrations_ != 0 && HasNotifier(notifier))) return;
  notifiers_.push_back(notifier);
  if (notifier->registrations_++ == 0) {
    notifier->node_ = this;
    notifier->slot_ = notifiers_.size() - 1;
  } else {
    notifier->node_ = nullptr;
  }
}

void TOMNode::RemoveNotifier(TOMNodeNotifier* notifier) {
  if (!notifier || notifier->registrations_ == 0) return;
  std::size_t slot = notifiers_.size();
  if (notifier->node_ == this && notifier->slot_ < notifiers_.size() && notifiers_[notifier->slot_] == notifier) {
    slot = notifier->slot_;
  } else if (!notifier->node_ || notifier->node_ == this) {
    for (std::size_t i = notifiers_.size(); i-- > 0;)
      if (notifiers_[i] == notifier) {
        slot = i;
        break;
      }
  }
  if (slot == notifiers_.size()) return;  // held by another node only
  Unregister(notifier);
  DropNotifierSlot(slot);
}

bool TOMNode::HasNotifier(const TOMNodeNotifier* notifier) const {
  if (!notifier || notifier->registrations_ == 0) return false;
  if (notifier->node_) return notifier->node_ == this;
  return std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end();
}

void TOMNode::Unregister(TOMNodeNotifier* notifier) {
  --notifier->registrations_;
  if (notifier->node_ == this) notifier->node_ = nullptr;
}

void TOMNode::DropNotifierSlot(std::size_t slot) {
  if (slot + 1 == notifiers_.size()) {
    notifiers_.pop_back();
    // Holes left at the end go with it.
    while (!notifiers_.empty() && !notifiers_.back()) {
      notifiers_.pop_back();
      --notifierHoles_;
    }
  } else {
    notifiers_[slot] = nullptr;
    ++notifierHoles_;
  }
  // Compacting renumbers every observer left, each in a node of its own that
  // has mostly left the caches (a definition watched by the designer nodes of
  // every loaded page): the holes may outnumber them three to one first.
  if (notifierHoles_ > 3 * (notifiers_.size() - notifierHoles_)) {
    std::erase(notifiers_, nullptr);
    notifierHoles_ = 0;
    for (std::size_t i = 0; i < notifiers_.size(); ++i)
      if (notifiers_[i]->node_ == this) notifiers_[i]->slot_ = i;
  }
}

TOMNode::TNodeExtra& TOMNode::Extra() {
  if (!extra_) extra_ = std::make_unique<TNodeExtra>();
  return *extra_;
}

void TOMNode::SetExplorerRow(void* row) {
  if (row || extra_) Extra().explorerRow = row;
}

void TOMNode::LinkTo(TOMNode* node) {
  if (!node || node == this) return;
  AddUnique(Extra().linksOut, node);
  AddUnique(node->Extra().linksIn, this);
}

void TOMNode::Unlink(TOMNode* node) {
  if (!node) return;
  if (extra_) RemoveFrom(extra_->linksOut, node);
  if (node->extra_) RemoveFrom(node->extra_->linksIn, this);
}

const std::vector<TOMNode*>& TOMNode::LinksOut() const {
  return extra_ ? extra_->linksOut : NoLinks();
}
const std::vector<TOMNode*>& TOMNode::LinksIn() const {
  return extra_ ? extra_->linksIn : NoLinks();
}

void TOMNode::LinkedNodeReleased(TOMNode*) {}

}  // namespace qx
