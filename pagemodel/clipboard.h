#pragma once
// The element clipboard of the studio process. It holds element nodes (copies,
// or the cut elements themselves), never text: the system clipboard is not
// used for elements. The main window and the controller clear it before they
// copy or cut a selection; the designer pastes it into a container. After a
// paste the entries stay, so the same content can be pasted again; each
// paste inserts fresh copies.

#include <memory>
#include <vector>

#include "model/element.h"

namespace qx {

class TOMClipboard;

// One entry: owns its element and watches it, so that an element freed by
// someone else takes its entry with it.
class TOMClipboardItem {
public:
  explicit TOMClipboardItem(TOMClipboard* clipboard);
  ~TOMClipboardItem();
  TOMClipboardItem(const TOMClipboardItem&) = delete;
  TOMClipboardItem& operator=(const TOMClipboardItem&) = delete;

  TBaseElement* Element() const { return element_.get(); }
  TOMClipboard* Clipboard() const { return clipboard_; }
  // Frees the element held before and takes Element.
  void SetElement(NodePtr<TBaseElement> element);
  // Stops watching the element and frees it.
  void ReleaseElement();
  // The notifier's handler: the element was freed elsewhere.
  void ElementReleased(TOMNode* node);

private:
  NodePtr<TBaseElement> element_;
  std::unique_ptr<TOMNodeNotifier> notifier_;
  TOMClipboard* clipboard_;
  bool busy_ = false;
};

class TOMClipboard {
public:
  TOMClipboard() = default;
  ~TOMClipboard();
  TOMClipboard(const TOMClipboard&) = delete;
  TOMClipboard& operator=(const TOMClipboard&) = delete;

  // Frees every entry, last first, and clears keepIds.
  void Clear();
  bool HasData() const { return !items_.empty(); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  // Nil outside 0 to count-1.
  TBaseElement* GetElement(int index) const;
  int IndexOfElement(const TBaseElement* element) const;
  // Takes ownership of an element in no list; its index, or -1 (nil, already
  // held, or a failure) with the element still the caller's.
  int AddElement(TBaseElement* element);
  template <class T>
  int AddElement(NodePtr<T>& element) {
    const int index = AddElement(static_cast<TBaseElement*>(element.get()));
    if (index >= 0) (void)element.release();
    return index;
  }
  // Puts a shallow clone of Element on the clipboard; Element stays the caller's.
  int AddCopy(TBaseElement* element);
  // A fresh copy of the entry for the caller; nil when there is none or the clone failed.
  NodePtr<TBaseElement> GetElementCopy(int index);
  // Takes the entry out and frees it with its element.
  void RemoveItem(TOMClipboardItem* item);
  // Smallest top and left, largest right (in Width) and bottom (in Height) of
  // the held elements; all -1 when there are none.
  virtual void GetBounds(TElementRect& rect) const;

  bool IsClearing() const { return clearing_; }
  // Pasted elements keep the ids they carry while that is set; the
  // controller's cut of a selection sets it right after clearing.
  bool KeepIds() const { return keepIds_; }
  void SetKeepIds(bool on) { keepIds_ = on; }

private:
  std::vector<std::unique_ptr<TOMClipboardItem>> items_;
  bool clearing_ = false;
  bool keepIds_ = false;
};

// The clipboard, made on first use and freed at the end of the program.
TOMClipboard& OMClipboard();
// The clipboard exists and holds entries.
bool OMClipboardHasData();
// The held element being copied out of the clipboard, for the time of the clone; nil otherwise.
TBaseElement* ClipboardCopySource();

// Makes the elements' copy, cut and paste operations use this clipboard.
void InstallElementClipboard();

// The element operations behind TBaseElement's copy, cut and paste.
void CopyElementToClipboard(TBaseElement* element);
// Takes the element out of its list and puts it on the clipboard. When that
// fails, the element goes back where it was and the error passes on.
void CutElementToClipboard(TBaseElement* element);
bool CanPasteIntoElement(const TBaseElement* container);
// Inserts fresh copies of the entries into Container; whether anything was pasted.
bool PasteElementsFromClipboard(TBaseElement* container);

}  // namespace qx
