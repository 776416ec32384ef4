/*
 * Keeps an editor's text in a gap buffer, with an index of line starts and a history of undo
 * steps. Replace records a change in the history first, then lets Apply update the characters and
 * the index together, and emits its signals last. Undo and Redo run the recorded steps through the
 * same Apply. Line breaks must be "\n" before they get there, since Apply counts lines by that
 * character alone. View, Prefix and Find move the gap to get the characters they need in one
 * piece, so even const methods may rearrange the buffer.
 */
#include "xmleditor/textstore.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/exceptions.h"

namespace qx {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;
// Room left for typing when the gap has to grow.
constexpr int kMinGap = 4096;

// Line breaks as the store keeps them: one "\n" each.
std::u16string NormalBreaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      // Steps over the "\r" of a pair, so that "\r\n" gives one break; a lone "\r" gives one as
      // well.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u'\n';
    } else {
      out += c == kParagraphSeparator ? u'\n' : c;
    }
  }
  return out;
}

bool HasBreak(std::u16string_view text) {
  return text.find(u'\n') != std::u16string_view::npos;
}

// Shifts the starts with indexes [from, to). An empty range touches nothing, so callers need not
// test for one.
void AddTo(std::vector<int>& starts, int from, int to, int delta) {
  if (delta == 0) return;
  for (int k = from; k < to; ++k) starts[static_cast<std::size_t>(k)] += delta;
}

}  // namespace

TTextStore::TTextStore(QObject* parent) : QObject(parent) {}

void TTextStore::SetText(std::u16string text) {
  // The limit leaves room in an int for the gap on top of the text.
  if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) throw Exception("The text is too large to edit.");
  // Taken before anything changes: NotifyStates emits a signal only for a state that differs from
  // these.
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  TTextChange change;
  change.Removed = Length();
  change.RemovedLines = LineCount() - 1;

  // One pass: breaks become "\n" in place (the text only gets shorter), and
  // the start of every line is noted.
  std::vector<int> starts{0};
  char16_t* d = text.data();
  const std::size_t n = text.size();
  // The write index w never passes the read index r, so no unread character is lost. "a\r\nb"
  // becomes "a\nb" with starts {0, 2}: the break is written at 1 and the next line begins at 2.
  std::size_t w = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const char16_t c = d[r];
    // Ordinary text leaves here after one test: the other breaks and NUL are not above "\r", only
    // the paragraph separator is.
    if (c > u'\r' && c != kParagraphSeparator) {
      d[w++] = c;
      continue;
    }
    if (c == u'\n' || c == u'\r' || c == kParagraphSeparator) {
      if (c == u'\r' && r + 1 < n && d[r + 1] == u'\n') ++r;
      d[w++] = u'\n';
      starts.push_back(static_cast<int>(w));
    } else {
      d[w++] = c == u'\0' ? u' ' : c;
    }
  }
  text.resize(w);
  buffer_ = std::move(text);
  gapStart_ = static_cast<int>(buffer_.size());
  gapLength_ = 0;
  starts_ = std::move(starts);
  // An index past the last line means that no shift is pending and the stored starts are exact.
  deltaFrom_ = LineCount();
  delta_ = 0;

  // The old steps hold positions in the text just dropped, so none may stay. With clean_ equal to
  // done_ the new text counts as not modified.
  records_.clear();
  historyBytes_ = 0;
  done_ = 0;
  clean_ = 0;
  groupStarted_ = false;
  lastMergeable_ = false;

  change.Added = Length();
  change.AddedLines = LineCount() - 1;
  emit changed(change);
  NotifyStates(wasModified, couldUndo, couldRedo);
}

int TTextStore::LineStart(int line) const {
  return StartOf(std::clamp(line, 0, LineCount() - 1));
}

int TTextStore::LineLength(int line) const {
  line = std::clamp(line, 0, LineCount() - 1);
  const int end = line + 1 < LineCount() ? StartOf(line + 1) - 1 : Length();
  return end - StartOf(line);
}

int TTextStore::LineOf(int position) const {
  position = std::clamp(position, 0, Length());
  // The last line whose start is at or before the position.
  int low = 0, high = LineCount() - 1;
  while (low < high) {
    // Rounded up, because low = mid must make progress: with low 1 and high 2, rounding down would
    // give 1 again and never end.
    const int mid = low + (high - low + 1) / 2;
    if (StartOf(mid) <= position)
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

int TTextStore::ColumnOf(int position) const {
  position = std::clamp(position, 0, Length());
  return position - StartOf(LineOf(position));
}

int TTextStore::PositionOf(int line, int column) const {
  line = std::clamp(line, 0, LineCount() - 1);
  return StartOf(line) + std::clamp(column, 0, LineLength(line));
}

char16_t TTextStore::At(int position) const {
  if (position < 0 || position >= Length()) return u'\0';
  // Positions from the gap on skip over it: with a gap of 5 at position 2, character 2 sits at
  // index 7 of the buffer.
  return buffer_[static_cast<std::size_t>(position < gapStart_ ? position : position + gapLength_)];
}

std::u16string TTextStore::Text(int from, int to) const {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, 0, Length());
  if (from > to) std::swap(from, to);
  std::u16string out(static_cast<std::size_t>(to - from), u'\0');
  const char16_t* b = buffer_.data();
  // The part before the gap, then the part after it.
  const int beforeEnd = std::min(to, gapStart_);
  if (from < beforeEnd) std::memcpy(out.data(), b + from, static_cast<std::size_t>(beforeEnd - from) * 2);
  const int afterStart = std::max(from, gapStart_);
  if (afterStart < to)
    std::memcpy(out.data() + (afterStart - from), b + afterStart + gapLength_,
                static_cast<std::size_t>(to - afterStart) * 2);
  return out;
}

std::u16string_view TTextStore::View() const {
  MoveGap(Length());
  return {buffer_.data(), static_cast<std::size_t>(Length())};
}

int TTextStore::Find(const TTextSearch& search, int from, bool forward) const {
  from = std::clamp(from, 0, Length());
  const char16_t* b = buffer_.data();
  if (forward) {
    // The text from the character before From on, in one piece after the gap
    // (that character decides a whole-word match at From).
    MoveGap(std::min(gapStart_, std::max(0, from - 1)));
    const std::u16string_view after(b + gapStart_ + gapLength_, static_cast<std::size_t>(Length() - gapStart_));
    // FindInText counts from the start of the piece it gets, hence the shift by gapStart_ both
    // ways. With the gap at 100 and From 50, the gap moves to 49, the search starts at index 1,
    // and a match at index 5 is position 54. A gap already before From stays where it is.
    const int at = FindInText(after, search, from - gapStart_, true);
    return at < 0 ? -1 : at + gapStart_;
  }
  // The text up to the character after From, in one piece before the gap.
  MoveGap(std::max(gapStart_, std::min(Length(), from + 1)));
  return FindInText(std::u16string_view(b, static_cast<std::size_t>(gapStart_)), search, from, false);
}

std::u16string_view TTextStore::Prefix(int end) const {
  end = std::clamp(end, 0, Length());
  // A gap at or after End already leaves the prefix in one piece.
  if (gapStart_ < end) MoveGap(end);
  return {buffer_.data(), static_cast<std::size_t>(end)};
}

// Carries the characters between the old and the new place across the gap, so the cost is the
// distance moved. In "ab__cd" a move from 2 to 1 copies "b" to index 3, which gives "a__bcd".
// Source and target overlap when the distance exceeds the gap, hence memmove. Position must lie
// within the text.
void TTextStore::MoveGap(int position) const {
  if (position == gapStart_) return;
  char16_t* b = buffer_.data();
  if (position < gapStart_)
    std::memmove(b + position + gapLength_, b + position, static_cast<std::size_t>(gapStart_ - position) * 2);
  else
    std::memmove(b + gapStart_, b + gapStart_ + gapLength_, static_cast<std::size_t>(position - gapStart_) * 2);
  gapStart_ = position;
}

void TTextStore::MakeGap(int position, int length) {
  MoveGap(position);
  if (gapLength_ >= length) return;
  // The spare room grows with the text, so that a run of inserts into a large one seldom
  // reallocates: 160,000 characters get 10,000 spare, a short text gets kMinGap. The blanks go in
  // at the start of the gap and only widen it.
  const int extra = length - gapLength_ + std::max(kMinGap, Length() / 16);
  buffer_.insert(static_cast<std::size_t>(gapStart_), static_cast<std::size_t>(extra), u' ');
  gapLength_ += extra;
}

// Needs from <= to, both within the text, and checks neither. The caller emits the change it
// returns.
TTextChange TTextStore::Apply(int from, int to, std::u16string_view text) {
  TTextChange change;
  change.Position = from;
  change.Removed = to - from;
  change.Added = static_cast<int>(text.size());
  // Looked up while the index still describes the old text.
  const int first = LineOf(from), last = LineOf(to);
  change.Line = first;
  change.RemovedLines = last - first;

  // The characters.
  MoveGap(from);
  // With the gap at From, widening it over [from, to) is the whole deletion.
  gapLength_ += to - from;
  MakeGap(from, change.Added);
  std::memcpy(buffer_.data() + gapStart_, text.data(), text.size() * 2);
  gapStart_ += change.Added;
  gapLength_ -= change.Added;

  // The line starts up to the last line touched become exact.
  const int count = static_cast<int>(starts_.size());
  if (deltaFrom_ <= last) {
    AddTo(starts_, deltaFrom_, last + 1, delta_);
    deltaFrom_ = last + 1;
    if (deltaFrom_ >= count) delta_ = 0;
  }
  // The lines below move by the change in length, and the pending shift then
  // begins right below the change: either the exact starts between it and
  // the pending ones join them, or the pending shift is settled; whichever
  // touches fewer starts. So a run of edits up the text (undoing a
  // replace-all) costs as little as one down it.
  const int shift = change.Added - change.Removed;
  if (deltaFrom_ - (last + 1) <= count - deltaFrom_) {
    // Taking delta_ off the stored values keeps what StartOf answers for these lines, which now
    // have it added on reading.
    AddTo(starts_, last + 1, deltaFrom_, -delta_);
    deltaFrom_ = last + 1;
    delta_ += shift;
  } else {
    AddTo(starts_, deltaFrom_, count, delta_);
    deltaFrom_ = last + 1;
    delta_ = shift;
  }
  // The starts of the lines that the new text begins.
  std::vector<int> added;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') added.push_back(from + static_cast<int>(i) + 1);
  change.AddedLines = static_cast<int>(added.size());
  // The first line keeps its start, as the change lies at or after it. Starts are overwritten as
  // far as old and new lines pair up, so the vector shifts only for the difference in number.
  const auto at = starts_.begin() + first + 1;
  const int common = std::min(change.RemovedLines, change.AddedLines);
  std::copy(added.begin(), added.begin() + common, at);
  if (change.RemovedLines > common)
    starts_.erase(at + common, at + change.RemovedLines);
  else if (change.AddedLines > common)
    starts_.insert(at + common, added.begin() + common, added.end());
  // The pending part moves by the lines gained or lost and begins right after the new starts,
  // which are already exact.
  deltaFrom_ += change.AddedLines - change.RemovedLines;
  if (deltaFrom_ >= LineCount()) {
    deltaFrom_ = LineCount();
    delta_ = 0;
  }
  return change;
}

int TTextStore::Replace(int from, int to, std::u16string_view text, TUndoMerge merge) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, 0, Length());
  if (from > to) std::swap(from, to);
  // Copied before the buffer changes, so Text may point into this store's own characters.
  const std::u16string added = NormalBreaks(text);
  if (from == to && added.empty()) return from;
  if (static_cast<std::size_t>(Length()) + added.size() > static_cast<std::size_t>(INT_MAX / 2))
    throw Exception("The text is too large to edit.");
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  std::u16string removed = Text(from, to);

  // A change drops what was undone; a state marked clean among it is gone.
  for (std::size_t i = static_cast<std::size_t>(done_); i < records_.size(); ++i)
    historyBytes_ -= RecordBytes(records_[i]);
  records_.resize(static_cast<std::size_t>(done_));
  historyBytes_ += (removed.size() + added.size()) * sizeof(char16_t);
  if (clean_ > done_) clean_ = -1;

  TStep* last = done_ > 0 && records_.back().Steps.size() == 1 ? &records_.back().Steps.front() : nullptr;
  // A merge leaves done_ as it is. A step that ends in the clean state must therefore not grow, or
  // the text would change and still count as not modified.
  const bool mergeable = groupDepth_ == 0 && lastMergeable_ && last && merge != TUndoMerge::None &&
                         records_.back().Merge == merge && clean_ != done_ && !HasBreak(added) && !HasBreak(removed);
  bool merged = false;
  // Undo and Redo clear groupStarted_, so a replace that follows one inside an open group begins a
  // new record.
  if (groupDepth_ > 0 && groupStarted_) {
    records_.back().Steps.push_back({from, removed, added});
  } else if (mergeable && merge == TUndoMerge::Typing &&
             last->Position + static_cast<int>(last->Added.size()) == from && !added.empty()) {
    // Typing may also overwrite: {5, "a", "x"} followed by "y" over "b" at 6 becomes {5, "ab",
    // "xy"}, which one Apply can take back.
    last->Removed += removed;
    last->Added += added;
    merged = true;
  } else if (mergeable && merge == TUndoMerge::Backspace && added.empty() && last->Added.empty() &&
             to == last->Position) {
    // Backspace walks toward the start, so the removed text goes in front: "c" taken at 2, then
    // "b" at 1, gives position 1 and "bc".
    last->Position = from;
    last->Removed.insert(0, removed);
    merged = true;
  } else if (mergeable && merge == TUndoMerge::Delete && added.empty() && last->Added.empty() &&
             from == last->Position) {
    last->Removed += removed;
    merged = true;
  } else {
    TRecord record;
    record.Steps.push_back({from, std::move(removed), added});
    // A line break ends a run of typing.
    record.Merge =
        groupDepth_ > 0 || HasBreak(added) || HasBreak(record.Steps.front().Removed) ? TUndoMerge::None : merge;
    records_.push_back(std::move(record));
    ++done_;
    if (groupDepth_ > 0) groupStarted_ = true;
  }
  lastMergeable_ = groupDepth_ == 0 && merge != TUndoMerge::None && (merged || records_.back().Merge == merge);

  TrimUndo();

  const TTextChange change = Apply(from, to, added);
  emit changed(change);
  NotifyStates(wasModified, couldUndo, couldRedo);
  return from + static_cast<int>(added.size());
}

// Must count as Replace does when it adds to historyBytes_, or the total drifts away from what
// records_ holds.
std::size_t TTextStore::RecordBytes(const TRecord& record) {
  std::size_t n = 0;
  for (const TStep& step : record.Steps) n += (step.Removed.size() + step.Added.size()) * sizeof(char16_t);
  return n;
}

void TTextStore::SetUndoLimits(int levels, std::size_t bytes) {
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  undoLevelLimit_ = std::max(0, levels);
  undoByteLimit_ = bytes;
  TrimUndo();
  NotifyStates(wasModified, couldUndo, couldRedo);
}

void TTextStore::TrimUndo() {
  std::size_t drop = 0;
  // Stopping at one done step keeps even an oversized change undoable, and never drops the record
  // that an open group is still filling.
  while (done_ - static_cast<int>(drop) > 1 &&
         ((undoLevelLimit_ > 0 && done_ - static_cast<int>(drop) > undoLevelLimit_) ||
          (undoByteLimit_ > 0 && historyBytes_ > undoByteLimit_)))
    historyBytes_ -= RecordBytes(records_[drop++]);
  if (drop == 0) return;
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  done_ -= static_cast<int>(drop);
  // A clean state among the dropped steps can no longer be reached.
  clean_ = clean_ >= static_cast<int>(drop) ? clean_ - static_cast<int>(drop) : -1;
}

void TTextStore::BeginEditGroup() {
  // The record is made by the first replace, so an empty group leaves nothing to undo.
  if (groupDepth_++ == 0) groupStarted_ = false;
}

void TTextStore::EndEditGroup() {
  if (groupDepth_ > 0 && --groupDepth_ == 0) groupStarted_ = false;
}

bool TTextStore::Undo(int& position) {
  if (!IsUndoAvailable()) return false;
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  groupStarted_ = false;
  lastMergeable_ = false;
  const TRecord& record = records_[static_cast<std::size_t>(--done_)];
  // Backwards, because each step's position holds in the text that the steps before it left. The
  // signal follows each Apply, while the text is just as the change describes it.
  for (auto step = record.Steps.rbegin(); step != record.Steps.rend(); ++step) {
    const TTextChange change =
        Apply(step->Position, step->Position + static_cast<int>(step->Added.size()), step->Removed);
    emit changed(change);
    position = step->Position + static_cast<int>(step->Removed.size());
  }
  NotifyStates(wasModified, couldUndo, couldRedo);
  return true;
}

bool TTextStore::Redo(int& position) {
  if (!IsRedoAvailable()) return false;
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  groupStarted_ = false;
  lastMergeable_ = false;
  const TRecord& record = records_[static_cast<std::size_t>(done_++)];
  // In recorded order, for the same reason that Undo goes backwards.
  for (const TStep& step : record.Steps) {
    const TTextChange change = Apply(step.Position, step.Position + static_cast<int>(step.Removed.size()), step.Added);
    emit changed(change);
    position = step.Position + static_cast<int>(step.Added.size());
  }
  NotifyStates(wasModified, couldUndo, couldRedo);
  return true;
}

void TTextStore::ClearUndo() {
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  records_.clear();
  historyBytes_ = 0;
  done_ = 0;
  // With the steps gone, a modified text has no way back to its clean state.
  clean_ = wasModified ? -1 : 0;
  groupStarted_ = false;
  lastMergeable_ = false;
  NotifyStates(wasModified, couldUndo, couldRedo);
}

void TTextStore::SetModified(bool v) {
  const bool wasModified = Modified(), couldUndo = IsUndoAvailable(), couldRedo = IsRedoAvailable();
  clean_ = v ? -1 : done_;
  // Keeps the next typing out of the step before, so that undoing it leads back to the state
  // marked here.
  lastMergeable_ = false;
  NotifyStates(wasModified, couldUndo, couldRedo);
}

void TTextStore::NotifyStates(bool modified, bool undo, bool redo) {
  if (Modified() != modified) emit modificationChanged(Modified());
  if (IsUndoAvailable() != undo) emit undoAvailable(IsUndoAvailable());
  if (IsRedoAvailable() != redo) emit redoAvailable(IsRedoAvailable());
}

}  // namespace qx
