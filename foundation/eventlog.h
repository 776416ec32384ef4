#pragma once
// The application event log: the one place where loads, compiles and builds
// collect their problems. Callers test HighestLevel() afterwards: above 2 means
// an error was logged, above 1 a warning.

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/datetime.h"

namespace qx {

// Level names indexed by level + 1 (level -1 is a plain detail line).
extern const char* const EventLevelNames[6];

class TEEventItem {
public:
  TEEventItem();

  TDateTime Date() const { return date_; }
  void SetDate(TDateTime v);
  TDateTime Time() const { return time_; }
  void SetTime(TDateTime v);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  int Level() const { return level_; }
  void SetLevel(int v);  // clamped to -1..4

  // Set by the owning log; not called while the entry is being filled.
  std::function<void(TEEventItem*)> OnChange;
  bool Updating = false;

private:
  void changed();
  TDateTime date_;
  TDateTime time_;
  std::string text_;
  int level_ = 0;
};

// Owns its entries; an entry is held at most once.
class TEEventList {
public:
  using Report = std::function<void(TEEventItem*, int)>;

  ~TEEventList();
  int Count() const { return static_cast<int>(items_.size()); }
  TEEventItem* Get(int index) const { return items_.at(index).get(); }
  int IndexOf(const TEEventItem* item) const;
  // Takes the entry; answers its index, or -1 when the entry is already held
  // (ownership then stays with the caller).
  int Add(std::unique_ptr<TEEventItem>& item);
  std::unique_ptr<TEEventItem> Extract(TEEventItem* item);
  void Delete(int index);
  void Clear();  // last entry first

  Report OnAdded, OnExtracted, OnDeleted;

private:
  std::vector<std::unique_ptr<TEEventItem>> items_;
  // The entries of items_, so that Add checks "already held" without a search:
  // a run that logs many errors would otherwise take the square of their number.
  std::unordered_set<const TEEventItem*> held_;
};

class TVantorEventHandler {
public:
  using ListEvent = std::function<void(void* sender, int index)>;

  TVantorEventHandler();
  ~TVantorEventHandler();
  TVantorEventHandler(const TVantorEventHandler&) = delete;
  TVantorEventHandler& operator=(const TVantorEventHandler&) = delete;

  TEEventItem* AddEvent(const std::string& text, int level);
  TEEventItem* AddEventAt(const std::string& text, int level, TDateTime date, TDateTime time);
  int Count() const { return list_.Count(); }
  TEEventItem* GetItem(int index) const { return list_.Get(index); }
  int HighestLevel() const { return highest_; }
  int ClearLock() const { return clearLock_; }

  void Clear();
  void LockClear() { ++clearLock_; }
  void UnlockClear() {
    if (clearLock_ > 0) --clearLock_;
  }
  void ResetClearLock() { clearLock_ = 0; }
  void AssignEvents(const TVantorEventHandler* source);

  // Published events, in the order of the original component.
  ListEvent OnAddItem;
  std::function<void(void* sender)> OnChange;
  ListEvent OnDeleteItem;
  ListEvent OnExtractItem;

private:
  TEEventList list_;
  int highest_ = 0;
  int clearLock_ = 0;
};

// The application's log, created on first use. Deleting it clears the
// singleton, so a later call creates a fresh one.
TVantorEventHandler* GetEventHandler();

// The scope convention of loaders and compilers: an outermost scope resets the
// clear lock and empties the log; a nested one keeps what the outer scope has
// gathered. Both hold the clear lock for their lifetime.
class TEventLogScope {
public:
  explicit TEventLogScope(bool outermost);
  ~TEventLogScope();
  TEventLogScope(const TEventLogScope&) = delete;
  TEventLogScope& operator=(const TEventLogScope&) = delete;

  int HighestLevel() const;
  bool Failed() const { return HighestLevel() > 2; }
  bool Warned() const { return HighestLevel() > 1; }

private:
  bool outermost_;
};

}  // namespace qx
