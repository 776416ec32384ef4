/*
 * Keeps copy tasks in one vector ordered by target, so insertion and lookup share the same binary
 * search and comparison.
 */
#include "foundation/copylist.h"

#include <algorithm>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {

void TCopyItem::AddName(const std::string& name) {
  if (!names_) names_ = std::make_unique<std::vector<std::string>>();
  auto it = std::lower_bound(names_->begin(), names_->end(), name);
  if (it == names_->end() || *it != name) names_->insert(it, name);
}

namespace {
// Target is public, and changing it on a listed item would break the order that both searches rely
// on.
auto TargetLess = [](const std::unique_ptr<TCopyItem>& item, const std::string& target) {
  return item->Target < target;
};
}  // namespace

TCopyItem* TCopyList::Add(const std::string& source, const std::string& target, int kind) {
  auto it = std::lower_bound(items_.begin(), items_.end(), target, TargetLess);
  if (it != items_.end() && (*it)->Target == target) return it->get();
  // Inserting shifts the indexes of later targets, but the returned pointer stays good because
  // each item has its own allocation.
  return items_.insert(it, std::make_unique<TCopyItem>(source, target, kind))->get();
}

bool TCopyList::HasTarget(const std::string& target) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), target, TargetLess);
  return it != items_.end() && (*it)->Target == target;
}

TCopyItem* TCopyList::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw Exception(Format("List index out of bounds (%d)", index));
  return items_[static_cast<std::size_t>(index)].get();
}

}  // namespace qx
