/*
 * Fans node events out to registered links. The global lock and the messenger's pause are separate
 * gates: DispatchNodeEvent tests both before it starts, but its loop looks again only at the
 * pause. Handlers may register, unregister or start another dispatch, so a depth counter decides
 * whether a slot is erased at once or emptied and compacted when the outermost dispatch ends.
 * g_liveLinks mirrors the number of non-null slots and must be refreshed whenever that changes,
 * because BroadcastNodeEvent gives up early on 0.
 */
#include "model/notify.h"

#include <algorithm>
#include <memory>

namespace qx {

namespace {

// The messenger is made at start-up; a link registered after the last one
// went away makes a new one.
std::unique_ptr<TOMMessanger> g_messenger = std::make_unique<TOMMessanger>();

}  // namespace

namespace notify_detail {
bool g_locked = false;
std::size_t g_liveLinks = 0;
}  // namespace notify_detail

using notify_detail::g_locked;

namespace {
// Called after every change of the link list or of the messenger itself.
void CountLiveLinks() {
  notify_detail::g_liveLinks = g_messenger ? static_cast<std::size_t>(g_messenger->Count()) : 0;
}
}  // namespace

void LockOMNotifications() {
  g_locked = true;
}
void UnlockOMNotifications() {
  g_locked = false;
}

TOMNotifyLink::~TOMNotifyLink() {
  UnregisterNotifyLink(this);
}

int TOMMessanger::Count() const {
  return static_cast<int>(std::count_if(links_.begin(), links_.end(), [](TOMNotifyLink* l) { return l != nullptr; }));
}

TOMMessanger* OMMessenger() {
  return g_messenger.get();
}

// The pause is kept in the messenger object, so without one this does nothing, and a messenger
// made later starts unpaused.
void PauseMessenger() {
  if (g_messenger) g_messenger->SetPaused(true);
}

void ResumeMessenger() {
  if (g_messenger) g_messenger->SetPaused(false);
}

bool MessengerPaused() {
  return g_messenger && g_messenger->Paused();
}

void RegisterNotifyLink(TOMNotifyLink* link) {
  if (!link) return;
  if (!g_messenger) g_messenger = std::make_unique<TOMMessanger>();
  auto& links = g_messenger->links_;
  // A link already present is not added twice. One that was unregistered and comes back within the
  // same dispatch finds its old slot emptied, so it goes to the end.
  if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
  g_messenger->releasePending_ = false;
  CountLiveLinks();
}

void UnregisterNotifyLink(TOMNotifyLink* link) {
  if (!link || !g_messenger) return;
  TOMMessanger& m = *g_messenger;
  auto it = std::find(m.links_.begin(), m.links_.end(), link);
  if (it == m.links_.end()) return;
  // Erasing during a dispatch would shift later links under the running loop: with A, B, C and the
  // loop at index 0, removing A would put B at 0 while the loop goes on to 1, and B would miss the
  // event.
  if (m.dispatching_ > 0) {
    *it = nullptr;
  } else {
    m.links_.erase(it);
  }
  if (m.Count() == 0) {
    // A dispatch still running holds the messenger; it frees it when it ends.
    if (m.dispatching_ > 0)
      m.releasePending_ = true;
    else
      g_messenger.reset();
  }
  CountLiveLinks();
}

namespace {

// Kind 4 drops the list and kind 9 the old text, as their handlers do not take them. The test
// before a call matters because calling an empty std::function throws std::bad_function_call. An
// unknown kind does nothing.
void CallLink(TOMNotifyLink& l, int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list, const std::string& oldText,
              const std::string& newText) {
  switch (kind) {
    case 0:
      if (l.OnNodeAdded) l.OnNodeAdded(owner, node, list);
      break;
    case 1:
      if (l.OnNodeExtracted) l.OnNodeExtracted(owner, node, list);
      break;
    case 2:
      if (l.OnNodeDeleted) l.OnNodeDeleted(owner, node, list);
      break;
    case 3:
      if (l.OnListCleared) l.OnListCleared(owner, node, list);
      break;
    case 4:
      if (l.OnNodeReleased) l.OnNodeReleased(owner, node);
      break;
    case 5:
      if (l.OnChanged) l.OnChanged(node);
      break;
    case 6:
      if (l.OnModifiedChanged) l.OnModifiedChanged(node);
      break;
    case 7:
      if (l.OnRenamed) l.OnRenamed(node, oldText, newText);
      break;
    case 8:
      if (l.OnValueChanged) l.OnValueChanged(node, oldText, newText);
      break;
    case 9:
      if (l.OnCaptionChanged) l.OnCaptionChanged(node, newText);
      break;
    case 10:
      if (l.OnPasteStarted) l.OnPasteStarted(node);
      break;
    case 11:
      if (l.OnPasteFinished) l.OnPasteFinished(node);
      break;
    case 12:
      if (l.OnThemedElementReset) l.OnThemedElementReset(node);
      break;
    default: break;
  }
}

}  // namespace

void DispatchNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list, const std::string& oldText,
                       const std::string& newText) {
  // With no link registered nobody hears the event; the dispatch below would only
  // tidy an empty list.
  if (g_locked || !g_messenger || g_messenger->Paused() || g_messenger->links_.empty()) return;
  TOMMessanger* m = g_messenger.get();
  // Tidying sits in a destructor so that it also runs when a handler throws. In nested dispatches
  // only the one that brings the counter to 0 compacts, since the outer loops still index links_.
  struct Scope {
    TOMMessanger* m;
    explicit Scope(TOMMessanger* messenger) : m(messenger) { ++m->dispatching_; }
    ~Scope() {
      if (--m->dispatching_ > 0) return;
      std::erase(m->links_, nullptr);
      if (m->releasePending_ && m->links_.empty() && g_messenger.get() == m) g_messenger.reset();
      CountLiveLinks();
    }
  } scope(m);
  // Links registered during the dispatch wait for the next event.
  const size_t count = m->links_.size();
  for (size_t i = 0; i < count && i < m->links_.size(); ++i) {
    if (m->Paused()) break;
    if (TOMNotifyLink* link = m->links_[i]) CallLink(*link, kind, owner, node, list, oldText, newText);
  }
}

void notify_detail::SendNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list) {
  static const std::string kNoText;
  DispatchNodeEvent(kind, owner, node, list, kNoText, kNoText);
}

}  // namespace qx
