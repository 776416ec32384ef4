#pragma once
// Change notification: the global lock, and the messenger that broadcasts node
// events 0 to 12 to its registered links. Changes also bubble up the owner
// chain (TOMNode::PropertyChanged and TOMNode::Changed); the lock stops the
// change-kind bubbling and the broadcasts, not the change records.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qx {

class TOMNode;
class TOMNodeList;

// --- the global lock ---------------------------------------------------------
// A flag, not a counter: a holder remembers whether it was already set and
// clears it only when it was not (TOMNotificationLock does exactly that).

void LockOMNotifications();
void UnlockOMNotifications();

namespace notify_detail {
extern bool g_locked;
}  // namespace notify_detail

// Asked on every change a node passes up; read in place.
inline bool OMNotificationsLocked() {
  return notify_detail::g_locked;
}

class TOMNotificationLock {
public:
  TOMNotificationLock() : wasLocked_(OMNotificationsLocked()) { LockOMNotifications(); }
  ~TOMNotificationLock() {
    if (!wasLocked_) UnlockOMNotifications();
  }
  TOMNotificationLock(const TOMNotificationLock&) = delete;
  TOMNotificationLock& operator=(const TOMNotificationLock&) = delete;

private:
  bool wasLocked_;
};

// --- observers ---------------------------------------------------------------

// One observer of the messenger. A handler left empty is skipped for its event.
// The observer owns its link; destroying the link unregisters it.
class TOMNotifyLink {
public:
  using NodeHandler = std::function<void(TOMNode* node)>;
  using TextHandler = std::function<void(TOMNode* node, const std::string& oldText, const std::string& newText)>;
  using ListHandler = std::function<void(TOMNode* owner, TOMNode* node, TOMNodeList* list)>;

  TOMNotifyLink() = default;
  ~TOMNotifyLink();
  TOMNotifyLink(const TOMNotifyLink&) = delete;
  TOMNotifyLink& operator=(const TOMNotifyLink&) = delete;

  void* Data = nullptr;
  NodeHandler OnChanged;                                                               // 5
  TextHandler OnRenamed;                                                               // 7
  TextHandler OnValueChanged;                                                          // 8
  std::function<void(TOMNode* node, const std::string& newCaption)> OnCaptionChanged;  // 9
  std::function<void(TOMNode* owner, TOMNode* node)> OnNodeReleased;                   // 4
  ListHandler OnNodeAdded;                                                             // 0
  ListHandler OnNodeExtracted;                                                         // 1
  ListHandler OnNodeDeleted;                                                           // 2
  ListHandler OnListCleared;                                                           // 3
  NodeHandler OnPasteStarted;                                                          // 10
  NodeHandler OnPasteFinished;                                                         // 11
  NodeHandler OnThemedElementReset;                                                    // 12
  NodeHandler OnModifiedChanged;                                                       // 6
};

// The one messenger. It exists from start-up, is freed when its last link is
// unregistered and made again when a link is registered.
class TOMMessanger {
public:
  int Count() const;
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

private:
  friend void RegisterNotifyLink(TOMNotifyLink* link);
  friend void UnregisterNotifyLink(TOMNotifyLink* link);
  friend void DispatchNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list, const std::string& oldText,
                                const std::string& newText);

  // Slots of links unregistered during a dispatch are emptied, not erased,
  // so that the dispatch keeps its place; they are compacted afterwards.
  std::vector<TOMNotifyLink*> links_;
  bool paused_ = false;
  int dispatching_ = 0;
  bool releasePending_ = false;
};

// The messenger, or nil when there is none.
TOMMessanger* OMMessenger();

void PauseMessenger();
void ResumeMessenger();
bool MessengerPaused();

void RegisterNotifyLink(TOMNotifyLink* link);
void UnregisterNotifyLink(TOMNotifyLink* link);

// Sends an event to every link, in registration order, unless the lock is
// set or the messenger is missing or paused. Owner is the node's owner for
// kinds 0 to 4 and nil for 3 and 12; texts go with kinds 7, 8 (old, new) and
// 9 (new). A handler's exception ends the dispatch and passes to the caller.
void DispatchNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list, const std::string& oldText,
                       const std::string& newText);

namespace notify_detail {
// The links the messenger holds, those unregistered during a dispatch not
// counted; 0 when there is no messenger. While it is 0 no dispatch can reach
// anybody.
extern std::size_t g_liveLinks;
void SendNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list);
}  // namespace notify_detail

// DispatchNodeEvent without texts. Most events of a build have no link to go
// to; those end here.
inline void BroadcastNodeEvent(int kind, TOMNode* owner, TOMNode* node, TOMNodeList* list) {
  if (notify_detail::g_liveLinks != 0) notify_detail::SendNodeEvent(kind, owner, node, list);
}

}  // namespace qx
