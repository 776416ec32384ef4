#pragma once
// The undo history of a designer page. The page's change hook feeds it every
// value change of a property and every rename, insertion and deletion of a
// designer element; each becomes a record that names the changed node by its
// path from the page and keeps the old value, or a copy of a deleted element
// in the element stream form. Records made while a group is open are
// collected into one group, so that one user action is undone in one step.
// Undone records move to the redo stack and back; a new change empties it.
//
// Nothing is stored on disk: records, values and element copies live in
// memory and die with the page. Values and copies longer than 5000
// characters are kept compressed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/page.h"

namespace qx {

class TOMNode;
class TOMUndoGroup;

class TOMUndoItem {
public:
  TOMUndoItem() = default;
  virtual ~TOMUndoItem() = default;
  TOMUndoItem(const TOMUndoItem&) = delete;
  TOMUndoItem& operator=(const TOMUndoItem&) = delete;

  int Serial = 0;
  std::string Caption;

  // The group whose list holds the item; nil when none does.
  TOMUndoGroup* Owner() const { return owner_; }
  int IndexInOwner() const;
  // Moves the item from its owner's list to New's, through New's add rule.
  void SetOwner(TOMUndoGroup* newOwner);

  virtual TUndoResult Execute(TEPage* context);
  // Set when the item failed in its group's last run: its change stands as
  // it was, one step apart from the group, so the group's next run (which
  // goes the other way) passes over it instead of undoing what never changed.
  bool OutOfStep = false;
  // A failing item does not stop its group.
  virtual bool MayFail() const { return true; }
  virtual void ClearItems() {}

private:
  friend class TOMUndoGroup;
  TOMUndoGroup* owner_ = nullptr;
};

class TOMUndoGroup : public TOMUndoItem {
public:
  TOMUndoGroup() = default;
  ~TOMUndoGroup() override;

  std::uint8_t Forward = 1;
  std::uint8_t Reverse = 0;

  int Count() const { return static_cast<int>(items_.size()); }
  TOMUndoItem* GetItem(int index) const;
  // Appends the item when the group accepts it; the item, or nil (then freed).
  virtual TOMUndoItem* Add(std::unique_ptr<TOMUndoItem> item);
  virtual bool Accepts(const TOMUndoItem* item) const;
  // Takes the item out of the list; the caller owns it.
  std::unique_ptr<TOMUndoItem> Take(TOMUndoItem* item);
  void Delete(TOMUndoItem* item);
  // Frees every item, last first.
  void ClearItems() override;
  // Runs the items last first when exactly one of Forward and Reverse is set,
  // else first to last; a failing item is passed over, reported and left out
  // of step. Failed when nothing changed, Partial when some items failed.
  TUndoResult Execute(TEPage* context) override;

protected:
  TOMUndoItem* Append(std::unique_ptr<TOMUndoItem> item);

private:
  std::vector<std::unique_ptr<TOMUndoItem>> items_;
};

// A stack of records and groups.
class TOMUndoRoot : public TOMUndoGroup {
public:
  TOMUndoRoot() = default;

  int GroupSerial = 0;
  std::string LockReason;
  std::string GroupCaption;
  int LockCount = 0;
  int GroupDepth = 0;
  TEPage* Context = nullptr;
  int ExecCount = 0;
  int CaptionDepth = 0;
  std::uint8_t NoGrouping = 0;
  std::uint8_t CreatingGroup = 0;

  bool Accepts(const TOMUndoItem* item) const override;
  // New items go to the group being collected, or to the root itself.
  TOMUndoItem* Add(std::unique_ptr<TOMUndoItem> item) override;
  TOMUndoGroup* CurrentTarget();

  void LockRecording(const std::string& reason);
  void UnlockRecording(const std::string& reason);
  bool IsRecordingLocked() const { return LockCount > 0 || !LockReason.empty(); }
  void BeginGroup();
  void EndGroup();
  void BeginGroupNamed(const std::string& caption);
  void EndGroupNamed(const std::string& caption);
  // The next group created runs its items in the opposite order.
  void ReverseNextGroup() { Reverse = 1; }
  bool CanUndo() const { return Count() > 0; }
  bool IsExecuting() const { return ExecCount > 0; }

protected:
  // A group that collected a single record gives way to it.
  virtual void CloseGroup();
};

class TOMUndoInfo : public TOMUndoItem {
public:
  // Kinds of change.
  enum : std::uint8_t { ukRename = 0, ukValue = 1, ukInserted = 2, ukMarkedDeleted = 3, ukDestroyed = 4 };

  TUndoResult Execute(TEPage* context) override;

  // The text to put back, expanded.
  std::string GetValue() const;
  void SetValue(const std::string& value);
  bool ValueCompressed() const { return valueCompressed_; }
  // The element copy in the stream form, expanded.
  std::string GetSnapshot() const;
  void SetSnapshot(const std::string& bytes);
  bool SnapshotCompressed() const { return snapshotCompressed_; }
  // Takes a copy of the model element.
  void TakeSnapshot(TOMNode* designerElement, const std::string& pageName);

  std::string OwnerElementPath;
  std::uint8_t ElementKind = 0;
  std::string SnapshotName;
  std::uint8_t Kind = ukValue;
  std::string NodePath;

private:
  TUndoResult PutBackName(TEPage* page);
  TUndoResult PutBackValue(TEPage* page);
  TUndoResult RemoveInserted(TEPage* page);
  TUndoResult Undelete(TEPage* page);
  TUndoResult Recreate(TEPage* page);

  std::string value_;
  bool valueCompressed_ = false;
  std::string snapshot_;
  bool snapshotCompressed_ = false;
};

class THistory : public TOMUndoRoot {
public:
  THistory();
  ~THistory() override;

  TOMUndoRoot& RedoStack() const { return *redo_; }
  bool IsRecording() const { return recording_; }
  void SetRecording(bool on) { recording_ = on; }
  void SetContext(TEPage* page);

  // Kinds as TOMUndoInfo's: 0 rename, 1 value, 2 inserted, 3 deleted mark, 4 destroyed.
  void Record(TOMNode* node, int kind, const std::string& newText, const std::string& oldText);

  // Both stacks.
  void Lock();
  void Unlock();
  void LockRecording(const std::string& reason);
  void UnlockRecording(const std::string& reason);

  TUndoResult Undo();
  TUndoResult UndoAll();
  bool CanRedo() const { return redo_->Count() > 0; }
  TUndoResult Redo();
  TUndoResult RedoAll();
  void Clear();
  bool IsEmpty() const { return Count() == 0 && redo_->Count() == 0; }
  bool IsExecuting() const { return ExecCount > 0 || redo_->ExecCount > 0; }
  int ItemCount() const { return Count() + redo_->Count(); }

private:
  TUndoResult UndoItem(int index);

  std::unique_ptr<TOMUndoRoot> redo_;
  bool recording_ = false;
};

// The names of the node and its owners up to and including the first page,
// outermost first, each followed by "\"; empty when a name on the way is.
std::string UndoNodePath(const TOMNode* node);
// What a record at Path names: a sub-property, else a live child element,
// else (with UseModel, below a designer node) an element of the model's list,
// deleted ones included. One name is the page itself.
TOMNode* ResolveUndoPath(TEPage* page, const std::string& path, bool useModel);
// The owner of what Path names: the page when there are only two names.
TOMNode* ResolveUndoParent(TEPage* page, const std::string& path);

}  // namespace qx
