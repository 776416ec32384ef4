#pragma once
// The text of an editor document as the text view edits it. The characters
// sit in one gap buffer, every line break as one "\n", and the start of every
// line in a vector, so that loading a large file costs one pass over its text
// and an edit costs what it changes, not the size of the file. Changes go
// through Replace, which keeps the undo history as replace records.
//
// Positions count characters from 0, a line break counting one; lines count
// from 0 here (the view shows them from 1).

#include <QObject>
#include <string>
#include <string_view>
#include <vector>

#include "xmleditor/textcommands.h"

namespace qx {

// What one replace changed: [Position, Position + Removed) became
// [Position, Position + Added). The lines Line to Line + RemovedLines became
// the lines Line to Line + AddedLines.
struct TTextChange {
  int Position = 0;
  int Removed = 0;
  int Added = 0;
  int Line = 0;
  int RemovedLines = 0;
  int AddedLines = 0;
};

// How a replace may join the undo step before it, as typing does: characters
// typed one after another, or deleted one after another by Backspace or Delete,
// undo together. A line break always starts a step of its own.
enum class TUndoMerge { None, Typing, Backspace, Delete };

class TTextStore : public QObject {
  Q_OBJECT

public:
  explicit TTextStore(QObject* parent = nullptr);

  // Replaces the whole text. CR LF, CR, LF and the paragraph separator each
  // end a line; NUL characters become blanks (the view cannot show them). The
  // undo history starts afresh and the text counts as not modified.
  void SetText(std::u16string text);
  void Clear() { SetText({}); }

  int Length() const { return static_cast<int>(buffer_.size() - gapLength_); }
  bool IsEmpty() const { return Length() == 0; }
  int LineCount() const { return static_cast<int>(starts_.size()); }
  // Lines outside the text are limited to the first and the last.
  int LineStart(int line) const;
  // Without the line's break.
  int LineLength(int line) const;
  int LineEnd(int line) const { return LineStart(line) + LineLength(line); }
  // Positions outside the text are limited to it.
  int LineOf(int position) const;
  int ColumnOf(int position) const;
  // Line and column limited to the text and to the line's length.
  int PositionOf(int line, int column) const;

  char16_t At(int position) const;
  // The text of [From, To), limited to the text.
  std::u16string Text(int from, int to) const;
  std::u16string LineText(int line) const { return Text(LineStart(line), LineEnd(line)); }
  // The whole text, each line break a "\n".
  std::u16string ToString() const { return Text(0, Length()); }
  // The whole text in place; valid until the next change.
  std::u16string_view View() const;
  // The text before End in place, as cheap as it gets right after typing
  // there (the gap already sits at the caret); valid until the next change.
  std::u16string_view Prefix(int end) const;

  // Replaces [From, To) (limited to the text, either order) by Text, whose
  // line breaks are taken as SetText takes them. One undo step unless an
  // edit group is open or Merge joins it to the step before. Answers the end
  // of the inserted text.
  int Replace(int from, int to, std::u16string_view text, TUndoMerge merge = TUndoMerge::None);
  int Insert(int position, std::u16string_view text, TUndoMerge merge = TUndoMerge::None) {
    return Replace(position, position, text, merge);
  }
  // The replaces between the outermost Begin and its End undo as one step.
  void BeginEditGroup();
  void EndEditGroup();

  // The match of a search as FindInText gives it in the whole text. Only the
  // gap between From and the last edit moves, so that a run of finds and
  // replaces down or up the text costs each character once.
  int Find(const TTextSearch& search, int from, bool forward) const;

  bool IsUndoAvailable() const { return done_ > 0; }
  bool IsRedoAvailable() const { return done_ < static_cast<int>(records_.size()); }
  // Undo and Redo answer false when there is nothing to do; else Position is
  // where the caret goes: the end of what the step put back.
  bool Undo(int& position);
  bool Redo(int& position);
  void ClearUndo();
  // The undo history keeps at most Levels steps and Bytes of removed and added
  // text (0: no limit); the oldest steps go first, the latest always stays.
  void SetUndoLimits(int levels, std::size_t bytes);
  int UndoLevels() const { return done_; }

  // Not modified when the text is as it was when last marked so, by SetText,
  // SetModified(false) or undoing and redoing back to that state.
  bool Modified() const { return clean_ != done_; }
  void SetModified(bool v);

signals:
  void changed(const qx::TTextChange& change);
  void modificationChanged(bool modified);
  void undoAvailable(bool available);
  void redoAvailable(bool available);

private:
  struct TStep {
    int Position;
    std::u16string Removed;
    std::u16string Added;
  };
  struct TRecord {
    std::vector<TStep> Steps;
    TUndoMerge Merge = TUndoMerge::None;
  };

  // Changes the text and the line index; no undo record.
  TTextChange Apply(int from, int to, std::u16string_view text);
  void MoveGap(int position) const;
  void MakeGap(int position, int length);
  int StartOf(int line) const { return starts_[line] + (line >= deltaFrom_ ? delta_ : 0); }
  void NotifyStates(bool modified, bool undo, bool redo);
  // Drops the oldest records beyond the limits.
  void TrimUndo();
  static std::size_t RecordBytes(const TRecord& record);

  // The gap is [gapStart_, gapStart_ + gapLength_) of the buffer. Reading the
  // whole text in place moves it to the end, which changes no character.
  mutable std::u16string buffer_;
  mutable int gapStart_ = 0;
  int gapLength_ = 0;
  // Line starts; those from deltaFrom_ on are short by delta_, so that a run
  // of edits down the text (a replace-all) shifts each start once.
  std::vector<int> starts_{0};
  int deltaFrom_ = 1;
  int delta_ = 0;

  // Records [0, done_) are done, the rest undone; the latest change last.
  std::vector<TRecord> records_;
  int done_ = 0;
  // done_ when the text was last marked not modified; -1 once that state
  // can no longer be reached.
  int clean_ = 0;
  int groupDepth_ = 0;
  bool groupStarted_ = false;
  // The latest record may take the next replace of its kind.
  bool lastMergeable_ = false;
  int undoLevelLimit_ = 0;
  std::size_t undoByteLimit_ = 0;
  // The removed and added text that records_ holds, in bytes.
  std::size_t historyBytes_ = 0;
};

}  // namespace qx

Q_DECLARE_METATYPE(qx::TTextChange)
