/*
 * Keeps a list of dated, levelled event entries and one application-wide log that is created on
 * first use. TVantorEventHandler fills its TEEventList and passes the list's notifications on to
 * its own callbacks. TEventLogScope brackets a piece of work: it clears the shared log at the
 * start and then locks it against clearing, so nested scopes add to the same log.
 */
#include "foundation/eventlog.h"

#include <algorithm>
#include <cstdio>

namespace qx {

const char* const EventLevelNames[6] = {"", "Hint", "Information", "Warning", "Error", "FatalError"};

TEEventItem::TEEventItem() {
  // The clock is read once, so date and time belong to the same moment even around midnight.
  const TDateTime now = Now();
  date_ = DateOf(now);
  time_ = TimeOf(now);
}

// Changes made while Updating is set are not announced later either.
void TEEventItem::changed() {
  if (!Updating && OnChange) OnChange(this);
}

void TEEventItem::SetDate(TDateTime v) {
  if (v == date_) return;
  date_ = v;
  changed();
}

void TEEventItem::SetTime(TDateTime v) {
  if (v == time_) return;
  time_ = v;
  changed();
}

void TEEventItem::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  changed();
}

void TEEventItem::SetLevel(int v) {
  // Clamping comes before the comparison, so setting 9 on an entry already at 4 changes nothing
  // and raises no event.
  v = std::clamp(v, -1, 4);
  if (v == level_) return;
  level_ = v;
  changed();
}

TEEventList::~TEEventList() {
  // Destruction frees silently: nobody listens any more.
  OnAdded = nullptr;
  OnExtracted = nullptr;
  OnDeleted = nullptr;
  items_.clear();
  held_.clear();
}

int TEEventList::IndexOf(const TEEventItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

int TEEventList::Add(std::unique_ptr<TEEventItem>& item) {
  // On refusal the caller keeps the item, since it is taken by reference and moved only further
  // down.
  if (!item || held_.count(item.get())) return -1;
  held_.insert(item.get());
  items_.push_back(std::move(item));
  const int index = Count() - 1;
  if (OnAdded) OnAdded(items_.back().get(), index);
  return index;
}

std::unique_ptr<TEEventItem> TEEventList::Extract(TEEventItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  // Ownership moves to a local first, so the item is still alive when the callback runs; index is
  // the position it had.
  std::unique_ptr<TEEventItem> owned = std::move(items_[index]);
  items_.erase(items_.begin() + index);
  held_.erase(owned.get());
  if (OnExtracted) OnExtracted(owned.get(), index);
  return owned;
}

void TEEventList::Delete(int index) {
  // at() throws for a bad index before the list is changed.
  std::unique_ptr<TEEventItem> owned = std::move(items_.at(index));
  items_.erase(items_.begin() + index);
  held_.erase(owned.get());
  if (OnDeleted) OnDeleted(owned.get(), index);
}

void TEEventList::Clear() {
  // Going backwards keeps the remaining indexes valid while Delete shortens the list.
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
}

namespace {

TVantorEventHandler* g_log = nullptr;

struct LogOwner {
  ~LogOwner() {
    try {
      delete g_log;
    } catch (...) {
      std::fputs("event log: failure while freeing the application log\n", stderr);
    }
  }
} g_logOwner;

}  // namespace

TVantorEventHandler::TVantorEventHandler() {
  // The callbacks are looked up at each event, so they may be assigned after construction. The
  // lambdas hold this, which ties them to the object's address.
  list_.OnAdded = [this](TEEventItem* item, int index) {
    if (OnAddItem) OnAddItem(item, index);
  };
  list_.OnDeleted = [this](TEEventItem* item, int index) {
    if (OnDeleteItem) OnDeleteItem(item, index);
  };
  list_.OnExtracted = [this](TEEventItem* item, int index) {
    if (OnExtractItem) OnExtractItem(item, index);
  };
}

TVantorEventHandler::~TVantorEventHandler() {
  if (g_log == this) g_log = nullptr;
}

TEEventItem* TVantorEventHandler::AddEventAt(const std::string& text, int level, TDateTime date, TDateTime time) {
  // The highest level keeps the value given, before the entry clamps it.
  if (level > highest_) highest_ = level;
  auto item = std::make_unique<TEEventItem>();
  // Filling in the new entry must not look like a change to an existing one.
  item->Updating = true;
  item->SetDate(date);
  item->SetTime(time);
  item->SetText(text);
  item->SetLevel(level);
  item->OnChange = [this](TEEventItem* changed) {
    if (OnChange) OnChange(changed);
  };
  item->Updating = false;
  const int index = list_.Add(item);
  return index < 0 ? nullptr : list_.Get(index);
}

TEEventItem* TVantorEventHandler::AddEvent(const std::string& text, int level) {
  const TDateTime now = Now();
  return AddEventAt(text, level, DateOf(now), TimeOf(now));
}

void TVantorEventHandler::Clear() {
  // A locked log ignores the call and keeps both its entries and its highest level.
  if (clearLock_ > 0) return;
  clearLock_ = 0;
  list_.Clear();
  highest_ = 0;
}

void TVantorEventHandler::AssignEvents(const TVantorEventHandler* source) {
  if (!source || source == this) return;
  // While clearing is locked this does nothing, and the source's events are appended. They receive
  // the current time, not their own.
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    const TEEventItem* e = source->GetItem(i);
    AddEvent(e->Text(), e->Level());
  }
}

TVantorEventHandler* GetEventHandler() {
  if (!g_log) g_log = new TVantorEventHandler();
  return g_log;
}

TEventLogScope::TEventLogScope(bool outermost) : outermost_(outermost) {
  TVantorEventHandler* log = GetEventHandler();
  // Order matters here: the outermost scope resets the lock so that Clear takes effect, then
  // locks. A nested scope skips the reset, so its Clear leaves the outer scope's entries alone.
  if (outermost_) log->ResetClearLock();
  log->Clear();
  log->LockClear();
}

TEventLogScope::~TEventLogScope() {
  TVantorEventHandler* log = GetEventHandler();
  if (outermost_)
    log->ResetClearLock();
  else
    log->UnlockClear();
}

int TEventLogScope::HighestLevel() const {
  return GetEventHandler()->HighestLevel();
}

}  // namespace qx
