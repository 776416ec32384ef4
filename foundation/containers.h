#pragma once
// Small containers used across the studio. None is thread-safe except TEntryLock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qx {

// A stack of texts that can be read as a path from the bottom to the top.
class TStringStack {
public:
  void Push(std::string text) { items_.push_back(std::move(text)); }
  // Does nothing on an empty stack.
  void Pop();
  // The top; empty when the stack is empty.
  std::string Peek() const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  // "a", "b" (top) give "a/b" for '/'.
  std::string AsPath(char sep) const { return AsPathBelow(sep, 0); }
  // The same without the Skip topmost entries.
  std::string AsPathBelow(char sep, int skip) const;

private:
  std::vector<std::string> items_;  // bottom first
};

// An integer stack that grows by a fixed step.
// Top and Second answer 0 when there is no such entry; Pop on an empty stack does nothing.
class TIntegerStack {
public:
  explicit TIntegerStack(int step = 100);
  void Push(int value);
  int Top() const;
  // The value below the top.
  int Second() const;
  void Pop();
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }
  // Count 0, capacity kept.
  void Clear() { items_.clear(); }

private:
  std::vector<int> items_;
  int capacity_;
  int step_;
};

// A growable array of integers. GetItem raises qx::Exception for an index out of range.
class TIntegerList {
public:
  explicit TIntegerList(int step = 100) : step_(step < 1 ? 1 : step) {}
  void Add(int value);
  int GetItem(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  // First index of Value, -1 when absent.
  int IndexOf(int value) const;
  void Clear() { items_.clear(); }
  // Ascending, in place.
  void Sort();
  // Keeps one value of every run of equal neighbours; after Sort each value is left once.
  void RemoveAdjacentDuplicates();

private:
  std::vector<int> items_;
  int step_;
};

// A growable array of booleans. GetItem raises qx::Exception for an index out of range.
class TBooleanList {
public:
  explicit TBooleanList(int step = 100) : step_(step < 1 ? 1 : step) {}
  void Add(bool value);
  bool GetItem(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

private:
  std::vector<bool> items_;
  int step_;
};

// A boxed text with a tag.
class TString {
public:
  explicit TString(std::string text = {}) : Text(std::move(text)) {}
  std::string Text;
  int Tag = 0;
};

// A character buffer that writes a separator before each piece appended to a non-empty buffer.
class TStringBuffer {
public:
  explicit TStringBuffer(std::size_t capacity = 0);
  // CR LF selects the line mode; any other text is written as it is.
  void SetSeparator(std::string_view sep);
  void Append(std::string_view text);
  // Appends the separator of the current mode when the buffer is not empty.
  void WriteSeparator();
  // Empties the buffer and switches the separator off.
  void Clear();
  bool HasText() const { return !text_.empty(); }
  const std::string& GetText() const { return text_; }

private:
  enum class Mode { None, CrLf, Custom };
  std::string text_;
  Mode mode_ = Mode::None;
  std::string sep_;
};

// A set of integers in the text form " 3 5 7 " (every number followed by one blank), the
// form in which the dependency tree stores its references, with a read cursor. The numbers
// are held as integers, so that adding, finding and removing one costs no text search;
// a piece of a set text that is not a number in its plain form ("007", "x", an empty piece
// between two blanks) is kept as it was written: it is no match for Add and Remove, and
// Next raises on it as on the text.
class TIntList {
public:
  TIntList() = default;
  // A copy builds its own index when it needs one.
  TIntList(const TIntList& other) : items_(other.items_), raw_(other.raw_), cursor_(other.cursor_) {}
  TIntList& operator=(const TIntList& other) {
    if (this != &other) *this = TIntList(other);
    return *this;
  }
  TIntList(TIntList&&) noexcept = default;
  TIntList& operator=(TIntList&&) noexcept = default;
  void SetText(std::string_view text);
  // Numbers separated by single blanks.
  std::string GetText() const;
  void Add(int n);
  void Remove(int n);
  bool IsEmpty() const { return items_.empty(); }
  // The numbers in order, read as Next reads them (raises EConvertError at a piece that is no number).
  std::vector<int> Values() const;
  // Rewinds; false when the set is empty.
  bool First();
  bool HasNext() const { return cursor_ < items_.size(); }
  // Raises EConvertError when the text at the cursor is no number.
  int Next();
  void Rewind() { cursor_ = 0; }

private:
  // Raw is -1 for a number in its plain form, else the index of its text in raw_.
  struct Item {
    int Value;
    int Raw;
  };
  int ReadItem(const Item& item) const;
  bool Contains(int n);

  std::vector<Item> items_;
  std::vector<std::string> raw_;
  std::size_t cursor_ = 0;
  // The plain numbers of a long set, so that Add finds a number without a walk.
  std::unique_ptr<std::unordered_set<int>> index_;
};

// Files held open while the studio publishes so that other programs do not change them.
// Other writers are kept out with a shared advisory lock (the stand-in for a deny-write open).
class TFileLockList {
public:
  TFileLockList() = default;
  ~TFileLockList();
  TFileLockList(const TFileLockList&) = delete;
  TFileLockList& operator=(const TFileLockList&) = delete;

  // False when the name is listed already or the file cannot be opened and locked.
  bool Lock(const std::string& fileName);
  void UnlockAll();
  int Count() const { return static_cast<int>(files_.size()); }

private:
  std::vector<std::pair<std::string, int>> files_;  // studio name, open descriptor
};

// The lock between the thread reading the local server's output and the console window.
class TEntryLock {
public:
  // Waits, sleeping 5 ms between tries, until the lock is free, then takes it.
  void Enter();
  void Leave() { word_.store(0, std::memory_order_release); }

private:
  std::atomic<int> word_{0};
};

}  // namespace qx
