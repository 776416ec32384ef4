#pragma once
// The most-recently-used list of the main window: named entries with an
// optional attached object, an optional maximum length at which the oldest
// entry goes, and a notification for every addition, change and removal.
// Menus built from it are the window's business.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qx {

class TEMRULister;

class TEMRUItem {
public:
  TEMRUItem() = default;
  ~TEMRUItem() { onChange_ = nullptr; }
  TEMRUItem(const TEMRUItem&) = delete;
  TEMRUItem& operator=(const TEMRUItem&) = delete;

  const std::string& Name() const { return name_; }
  // Both notify the list on a different value (the name compares with case).
  void SetName(const std::string& v);
  QObject* Data() const { return data_; }
  void SetData(QObject* v);

private:
  friend class TEMRULister;
  void changed();

  std::string name_;
  QObject* data_ = nullptr;  // not owned
  std::function<void(TEMRUItem*)> onChange_;
  bool updating_ = false;
};

// Names with their objects, as a list assigns to and from the lister.
using TMRUNameList = std::vector<std::pair<std::string, QObject*>>;

class TEMRULister {
public:
  TEMRULister();
  ~TEMRULister();
  TEMRULister(const TEMRULister&) = delete;
  TEMRULister& operator=(const TEMRULister&) = delete;

  // Item and its index; a deleted or extracted item comes with -1, since it has left the list.
  using TEMRUListEvent = std::function<void(TEMRUItem* item, int index)>;
  TEMRUListEvent OnItemAdded, OnItemDeleted, OnItemExtracted;
  std::function<void(TEMRUItem* item)> OnItemChanged;
  std::function<void(TEMRULister* sender)> OnIndexChanged;

  int MaxCount() const { return maxCount_; }
  // 0 is unlimited; lowering it shortens nothing.
  void SetMaxCount(int v);
  bool KeepLocation() const { return keepLocation_; }
  // Switching it off deletes every entry without an object.
  void SetKeepLocation(bool v);

  TEMRUItem* Add(const std::string& name) { return AddObject(name, nullptr); }
  TEMRUItem* AddObject(const std::string& name, QObject* object);
  void Delete(int index);
  void Clear();
  // Takes the item out without freeing it; the caller owns it then.
  std::unique_ptr<TEMRUItem> Extract(TEMRUItem* item);

  // Raises EListError for an index out of range.
  TEMRUItem* GetItem(int index) const;
  int GetCount() const { return static_cast<int>(items_.size()); }
  // ASCII letters compare without case.
  int IndexOfName(const std::string& name) const;
  int IndexOfObject(const QObject* object) const;
  int IndexOfItem(const TEMRUItem* item) const;

  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

  void Assign(const TMRUNameList& source);
  void AssignTo(TMRUNameList& dest) const;

private:
  void append(std::unique_ptr<TEMRUItem> item);
  void removeAt(int index);
  void itemChanged(TEMRUItem* item);

  std::vector<std::unique_ptr<TEMRUItem>> items_;
  // Entries deleted while KeepLocation is set: callers may still hold them,
  // so they live as long as the lister.
  std::vector<std::unique_ptr<TEMRUItem>> kept_;
  bool silent_ = false;  // set while the lister is destroyed
  bool keepLocation_ = false;
  int itemIndex_ = -1;
  int maxCount_ = 0;
};

}  // namespace qx
