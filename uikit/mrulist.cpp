#include "uikit/mrulist.h"

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

void TEMRUItem::SetName(const std::string& v) {
  if (v == name_) return;
  name_ = v;
  changed();
}

void TEMRUItem::SetData(QObject* v) {
  if (v == data_) return;
  data_ = v;
  changed();
}

void TEMRUItem::changed() {
  if (!updating_ && onChange_) onChange_(this);
}

TEMRULister::TEMRULister() = default;

TEMRULister::~TEMRULister() {
  // Freeing the entries tells nobody.
  silent_ = true;
  items_.clear();
  kept_.clear();
}

void TEMRULister::SetMaxCount(int v) {
  maxCount_ = v < 0 ? 0 : v;
}

void TEMRULister::SetKeepLocation(bool v) {
  if (v == keepLocation_) return;
  keepLocation_ = v;
  if (v) return;
  for (int i = GetCount() - 1; i >= 0; --i)
    if (!items_[static_cast<std::size_t>(i)]->Data()) removeAt(i);
}

TEMRUItem* TEMRULister::AddObject(const std::string& name, QObject* object) {
  if (maxCount_ > 0 && GetCount() == maxCount_) Delete(0);
  auto owned = std::make_unique<TEMRUItem>();
  TEMRUItem* item = owned.get();
  append(std::move(owned));
  item->onChange_ = [this](TEMRUItem* changed) { itemChanged(changed); };
  item->updating_ = true;
  item->SetData(object);
  item->updating_ = false;
  item->SetName(name);
  SetItemIndex(IndexOfItem(item));
  return item;
}

void TEMRULister::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  removeAt(index);
  SetItemIndex(GetCount() > 0 ? 0 : -1);
}

void TEMRULister::Clear() {
  for (int i = GetCount() - 1; i >= 0; --i) removeAt(i);
  SetItemIndex(-1);
}

std::unique_ptr<TEMRUItem> TEMRULister::Extract(TEMRUItem* item) {
  const int index = IndexOfItem(item);
  if (index < 0) return nullptr;
  std::unique_ptr<TEMRUItem> owned = std::move(items_[static_cast<std::size_t>(index)]);
  items_.erase(items_.begin() + index);
  // The caller may keep it longer than the lister lives.
  owned->onChange_ = nullptr;
  if (!silent_ && OnItemExtracted) OnItemExtracted(item, -1);
  return owned;
}

TEMRUItem* TEMRULister::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<std::size_t>(index)].get();
}

int TEMRULister::IndexOfName(const std::string& name) const {
  for (int i = 0; i < GetCount(); ++i)
    if (SameText(items_[static_cast<std::size_t>(i)]->Name(), name)) return i;
  return -1;
}

int TEMRULister::IndexOfObject(const QObject* object) const {
  if (!object) return -1;
  for (int i = 0; i < GetCount(); ++i)
    if (items_[static_cast<std::size_t>(i)]->Data() == object) return i;
  return -1;
}

int TEMRULister::IndexOfItem(const TEMRUItem* item) const {
  for (int i = 0; i < GetCount(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == item) return i;
  return -1;
}

void TEMRULister::SetItemIndex(int index) {
  const bool valid = (index >= 0 && index < GetCount()) || (index == -1 && items_.empty());
  if (index == itemIndex_ || !valid) return;
  itemIndex_ = index;
  if (OnIndexChanged) OnIndexChanged(this);
}

void TEMRULister::Assign(const TMRUNameList& source) {
  Clear();
  for (const auto& [name, object] : source) AddObject(name, object);
}

void TEMRULister::AssignTo(TMRUNameList& dest) const {
  dest.clear();
  for (const auto& item : items_) dest.emplace_back(item->Name(), item->Data());
}

void TEMRULister::append(std::unique_ptr<TEMRUItem> item) {
  TEMRUItem* added = item.get();
  items_.push_back(std::move(item));
  if (!silent_ && OnItemAdded) OnItemAdded(added, GetCount() - 1);
}

void TEMRULister::removeAt(int index) {
  std::unique_ptr<TEMRUItem> owned = std::move(items_[static_cast<std::size_t>(index)]);
  items_.erase(items_.begin() + index);
  if (!silent_ && OnItemDeleted) OnItemDeleted(owned.get(), -1);
  if (keepLocation_) kept_.push_back(std::move(owned));
}

void TEMRULister::itemChanged(TEMRUItem* item) {
  if (!silent_ && OnItemChanged) OnItemChanged(item);
}

}  // namespace qx
