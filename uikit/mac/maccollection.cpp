/*
 * Holds items in order, reports their changes through one virtual Update, and passes the changes
 * of a QAction on to an item. Item and collection both check the update count and destroying_
 * before they call Update, so nothing is reported inside a batch or during destruction.
 * TActionLink works apart from this: it compares the action's present values with a stored copy
 * and calls the setter of each value that differs and is still linked.
 */
#include "uikit/mac/maccollection.h"

#include <QDynamicPropertyChangeEvent>

#include "foundation/exceptions.h"
#include "foundation/format.h"

namespace qx {

// --- TCollectionItem -----------------------------------------------------------------

int TCollectionItem::Index() const {
  return collection_ ? collection_->IndexOf(this) : -1;
}

void TCollectionItem::SetIndex(int v) {
  const int current = Index();
  if (current < 0 || v == current) return;
  if (v < 0) v = 0;
  if (v >= collection_->Count()) v = collection_->Count() - 1;
  // The clamped index is compared again: with three items, SetIndex(9) on the last becomes 2 and
  // changes nothing, while on the first it moves the item from 0 to 2.
  if (v == current) return;
  collection_->moveItem(current, v);
  Changed(true);
}

void TCollectionItem::Changed(bool allItems) {
  // Index() is negative while the item is still being built and after Delete has taken it out, so
  // setters called then report nothing.
  if (!collection_ || collection_->updateCount_ != 0 || collection_->destroying_ || Index() < 0) return;
  collection_->Update(allItems ? nullptr : this);
}

// --- TCollection ---------------------------------------------------------------------

TCollection::~TCollection() {
  // Items that reach back to the collection while they go see it empty and silent.
  destroying_ = true;
  std::vector<std::unique_ptr<TCollectionItem>> items;
  items.swap(items_);
}

TCollectionItem* TCollection::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  return items_[static_cast<std::size_t>(index)].get();
}

int TCollection::IndexOf(const TCollectionItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}

TCollectionItem* TCollection::AddItem(std::unique_ptr<TCollectionItem> item) {
  items_.push_back(std::move(item));
  TCollectionItem* added = items_.back().get();
  Changed();
  return added;
}

void TCollection::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Taken out first, so that nothing reaches an item half destroyed.
  std::unique_ptr<TCollectionItem> gone = std::move(items_[static_cast<std::size_t>(index)]);
  items_.erase(items_.begin() + index);
  gone.reset();
  Changed();
}

void TCollection::Clear() {
  if (items_.empty()) return;
  // The count is held up while the items are destroyed, so whatever their destructors trigger ends
  // in one report; inside an outer batch even that waits for the outer EndUpdate.
  BeginUpdate();
  std::vector<std::unique_ptr<TCollectionItem>> items;
  items.swap(items_);
  items.clear();
  EndUpdate();
}

void TCollection::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0 && !destroying_) Update(nullptr);
}

void TCollection::moveItem(int from, int to) {
  std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<std::size_t>(from)]);
  // The target index counts after the removal: moving 0 to 2 among A, B, C leaves B, C and then
  // puts A behind them.
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
}

// --- TActionLink ---------------------------------------------------------------------

TActionLink::TActionLink(QAction* action) : action_(action) {
  former_ = current();
  connect(action, &QAction::changed, this, &TActionLink::actionChanged);
  // Setting a dynamic property does not emit QAction::changed, so the image index is watched
  // through the event filter.
  action->installEventFilter(this);
}

TActionLink::~TActionLink() {
  if (action_) action_->removeEventFilter(this);
}

TActionLink::Values TActionLink::current() const {
  Values v;
  if (!action_) return v;
  v.caption = action_->text();
  v.hint = action_->toolTip();
  v.enabled = action_->isEnabled();
  v.visible = action_->isVisible();
  v.imageIndex = TmacControlActionLink::ActionImageIndex(action_);
  return v;
}

bool TActionLink::eventFilter(QObject* watched, QEvent* e) {
  if (watched == action_ && e->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "ImageIndex")
    actionChanged();
  return false;
}

void TActionLink::actionChanged() {
  if (!action_) return;
  const Values now = current();
  // Each test compares the item with the action's former value.
  if (now.caption != former_.caption && IsCaptionLinked()) SetCaption(now.caption);
  if (now.enabled != former_.enabled && IsEnabledLinked()) SetEnabled(now.enabled);
  if (now.hint != former_.hint && IsHintLinked()) SetHint(now.hint);
  if (now.imageIndex != former_.imageIndex && IsImageIndexLinked()) SetImageIndex(now.imageIndex);
  if (now.visible != former_.visible && IsVisibleLinked()) SetVisible(now.visible);
  // former_ is replaced after the setters, so that overrides can still compare with Former(), and
  // before OnChange, whose handler may change the action again.
  former_ = now;
  if (OnChange) OnChange(action_);
}

}  // namespace qx
