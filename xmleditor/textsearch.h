#pragma once
// One run of Find, Find Next or Replace from the caret of a text view, with
// the settings of the find dialog. The editor's document windows and the
// studio's code editors run the same search over their own views.

#include <string>

#include "xmleditor/textcommands.h"

namespace qx {

struct TSearchSettings;

// The view a search runs on; positions count UTF-16 units from 0.
class TSearchTarget {
public:
  virtual ~TSearchTarget() = default;
  virtual bool IsReadOnly() const = 0;
  // As TTextStore::Find.
  virtual int Find(const TTextSearch& search, int from, bool forward) const = 0;
  virtual int Position() const = 0;
  virtual void SetSelection(int anchor, int caret) = 0;
  virtual void SetCaret(int position) = 0;
  virtual void EnsureCaretVisible() = 0;
  // Returns the position after the new text.
  virtual int Replace(int from, int to, const std::u16string& text) = 0;
  // The replacements of a run without questions, as one undo step.
  virtual void BeginEditGroup() = 0;
  virtual void EndEditGroup() = 0;
};

// The direction "All" searches the whole text forward and turns the kept
// settings into a forward search from the caret, so that Find Next goes on
// from the match. A replace asks about every match while the prompt is on.
void SearchText(TSearchTarget& target, TSearchSettings& kept, bool replace);

}  // namespace qx
