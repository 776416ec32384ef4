#pragma once
// Owned collections of items (the tabs of a tab set, the columns of a
// header) and the link that keeps one item in step with a QAction.
//
// A collection owns its items; an item knows its collection and tells it of
// its changes, for itself alone or for all items. Changes made between
// BeginUpdate and EndUpdate are told once, for all items, at the end.

#include <QAction>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/mac/maccontrol.h"

namespace qx {

class TCollection;

// Events of the items and controls built on collections; Sender is the item
// or control the event belongs to.
template <class Sender>
using TmacNotifyEvent = std::function<void(Sender* sender)>;
template <class Sender>
using TmacMouseEvent = std::function<void(Sender* sender, TMouseButton button, TShiftState shift, int x, int y)>;
template <class Sender>
using TmacMouseMoveEvent = std::function<void(Sender* sender, TShiftState shift, int x, int y)>;

// An OnClick that executes an action; recognisable, so that a link can tell
// whether the item still runs its action.
struct TmacActionExecute {
  QPointer<QAction> action;
  template <class Sender>
  void operator()(Sender*) const {
    if (action && action->isEnabled()) action->trigger();
  }
};

template <class Sender>
bool ExecutesAction(const TmacNotifyEvent<Sender>& event, const QAction* action) {
  const auto* run = event.template target<TmacActionExecute>();
  return action && run && run->action == action;
}

class TCollectionItem {
public:
  // The item is not in the collection yet: the collection adds it.
  explicit TCollectionItem(TCollection* collection) : collection_(collection) {}
  virtual ~TCollectionItem() = default;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // -1 when the item belongs to no collection.
  int Index() const;
  // Moves the item inside its collection; all items are told.
  void SetIndex(int v);
  // The name the item shows in lists.
  virtual QString DisplayName() const = 0;

protected:
  // Tells the collection: this item changed, or (AllItems) the layout did.
  void Changed(bool allItems);

private:
  friend class TCollection;
  TCollection* collection_;
};

class TCollection {
public:
  TCollection() = default;
  virtual ~TCollection();
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError for an index out of range.
  TCollectionItem* GetItem(int index) const;
  int IndexOf(const TCollectionItem* item) const;
  void Delete(int index);
  void Clear();
  void BeginUpdate() { ++updateCount_; }
  // The last EndUpdate tells of the changes made since the first BeginUpdate.
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

protected:
  // One item changed (Item), or the items as a whole (nullptr).
  virtual void Update(TCollectionItem*) {}
  TCollectionItem* AddItem(std::unique_ptr<TCollectionItem> item);
  void Changed();

private:
  friend class TCollectionItem;
  void moveItem(int from, int to);

  std::vector<std::unique_ptr<TCollectionItem>> items_;
  int updateCount_ = 0;
  bool destroying_ = false;
};

// The item of the mac-style collections.
class TmacCollectionItem : public TCollectionItem {
public:
  using TCollectionItem::TCollectionItem;
};

// Links an item to a QAction. When the action changes, each value that the
// item still shows as the action had it before the change (the IsXLinked
// tests) is passed on (the SetX operations), then OnChange lets the item take
// the action's values. The image index is the action's dynamic property
// "ImageIndex".
class TActionLink : public QObject {
  Q_OBJECT

public:
  explicit TActionLink(QAction* action);
  ~TActionLink() override;

  QAction* Action() const { return action_; }
  // The item's action change, after every change of the action.
  std::function<void(QAction* action)> OnChange;

  virtual bool IsCaptionLinked() const { return action_; }
  virtual bool IsEnabledLinked() const { return action_; }
  virtual bool IsHintLinked() const { return action_; }
  virtual bool IsImageIndexLinked() const { return action_; }
  virtual bool IsVisibleLinked() const { return action_; }
  virtual bool IsOnExecuteLinked() const { return action_; }

protected:
  virtual void SetCaption(const QString&) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHint(const QString&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetVisible(bool) {}
  bool eventFilter(QObject* watched, QEvent* e) override;

  // The action's values before its latest change.
  struct Values {
    QString caption, hint;
    bool enabled = true, visible = true;
    int imageIndex = -1;
  };
  const Values& Former() const { return former_; }

private:
  void actionChanged();
  Values current() const;

  QPointer<QAction> action_;
  Values former_;
};

// The action link of the mac-style collection items.
class TmacCollectionActionLink : public TActionLink {
  Q_OBJECT

public:
  using TActionLink::TActionLink;
};

}  // namespace qx
