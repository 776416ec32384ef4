/*
 * Keeps the entries of open page windows in order across two lists. New windows enter at the front
 * of recent_, and overflow and refill both pass through the front of other_, so the two lists read
 * together run from newest to oldest.
 */
#include "studio/openpages.h"

namespace qx {

void TOpenPagesLists::Added(QObject* window, const QString& caption) {
  recent_.insert(recent_.begin(), Entry{window, caption});
  if (static_cast<int>(recent_.size()) > kRecentCount) {
    // With a sixth window, the entry at index 5 moves here, ahead of older ones.
    other_.insert(other_.begin(), recent_[kRecentCount]);
    recent_.erase(recent_.begin() + kRecentCount);
  }
}

void TOpenPagesLists::removeAt(std::vector<Entry>& list, std::size_t index) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  if (&list == &recent_ && !other_.empty()) {
    recent_.push_back(other_.front());
    other_.erase(other_.begin());
  }
}

void TOpenPagesLists::dropDeadWindows() {
  for (std::vector<Entry>* list : {&recent_, &other_})
    for (std::size_t i = list->size(); i-- > 0;)
      if (!(*list)[i].Window) removeAt(*list, i);
}

void TOpenPagesLists::Changed(QObject* window, const QString& caption) {
  for (std::vector<Entry>* list : {&recent_, &other_})
    for (Entry& e : *list)
      if (e.Window == window) e.Caption = caption;
  dropDeadWindows();
}

void TOpenPagesLists::Deleted(QObject* window) {
  for (std::vector<Entry>* list : {&recent_, &other_})
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].Window == window) {
        // The loops end right after the removal, because removeAt changes the vectors they walk.
        removeAt(*list, i);
        dropDeadWindows();
        return;
      }
  dropDeadWindows();
}

void TOpenPagesLists::Clear() {
  recent_.clear();
  other_.clear();
}

}  // namespace qx
