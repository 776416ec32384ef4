#include "foundation/containers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

[[noreturn]] void RaiseIndexError(int index) {
  throw Exception(Format("List index out of bounds (%d)", index));
}

// Grows the reserved room of a vector by a fixed step, as the step containers do.
template <class V>
void GrowByStep(V& v, int step) {
  if (v.size() == v.capacity()) v.reserve(v.capacity() + static_cast<std::size_t>(step));
}

}  // namespace

// --- TStringStack ---------------------------------------------------------

void TStringStack::Pop() {
  if (!items_.empty()) items_.pop_back();
}

std::string TStringStack::Peek() const {
  return items_.empty() ? std::string() : items_.back();
}

std::string TStringStack::AsPathBelow(char sep, int skip) const {
  if (skip < 0) skip = 0;
  if (static_cast<std::size_t>(skip) >= items_.size()) return {};
  std::string path;
  const std::size_t n = items_.size() - static_cast<std::size_t>(skip);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) path += sep;
    path += items_[i];
  }
  return path;
}

// --- TIntegerStack --------------------------------------------------------

TIntegerStack::TIntegerStack(int step) : capacity_(step < 1 ? 1 : step), step_(step < 1 ? 1 : step) {
  items_.reserve(static_cast<std::size_t>(capacity_));
}

void TIntegerStack::Push(int value) {
  if (Count() == capacity_) {
    capacity_ += step_;
    items_.reserve(static_cast<std::size_t>(capacity_));
  }
  items_.push_back(value);
}

int TIntegerStack::Top() const {
  return items_.empty() ? 0 : items_.back();
}

int TIntegerStack::Second() const {
  return items_.size() < 2 ? 0 : items_[items_.size() - 2];
}

void TIntegerStack::Pop() {
  if (!items_.empty()) items_.pop_back();
}

// --- TIntegerList, TBooleanList -------------------------------------------

void TIntegerList::Add(int value) {
  GrowByStep(items_, step_);
  items_.push_back(value);
}

int TIntegerList::GetItem(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

int TIntegerList::IndexOf(int value) const {
  auto it = std::find(items_.begin(), items_.end(), value);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TIntegerList::Sort() {
  std::sort(items_.begin(), items_.end());
}

void TIntegerList::RemoveAdjacentDuplicates() {
  items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
}

void TBooleanList::Add(bool value) {
  GrowByStep(items_, step_);
  items_.push_back(value);
}

bool TBooleanList::GetItem(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

// --- TStringBuffer --------------------------------------------------------

TStringBuffer::TStringBuffer(std::size_t capacity) {
  text_.reserve(capacity);
}

void TStringBuffer::SetSeparator(std::string_view sep) {
  if (sep == "\r\n") {
    mode_ = Mode::CrLf;
    sep_.clear();
  } else {
    mode_ = Mode::Custom;
    sep_ = std::string(sep);
  }
}

void TStringBuffer::Append(std::string_view text) {
  if (mode_ != Mode::None) WriteSeparator();
  // At least double the room so that long runs of small pieces stay linear.
  if (text_.size() + text.size() > text_.capacity())
    text_.reserve(text_.capacity() + std::max(text.size(), text_.capacity()));
  text_.append(text);
}

void TStringBuffer::WriteSeparator() {
  if (text_.empty()) return;
  if (mode_ == Mode::CrLf)
    text_ += "\r\n";
  else if (mode_ == Mode::Custom)
    text_ += sep_;
}

void TStringBuffer::Clear() {
  text_.clear();
  mode_ = Mode::None;
}

// --- TIntList -------------------------------------------------------------

namespace {

// The number a piece of a set text stands for when the piece is its plain form (what
// std::to_string gives), so that the piece and the number's text match each other.
bool PlainNumber(std::string_view piece, int& value) {
  std::int32_t v = 0;
  if (piece.empty() || !TryReadInteger(piece, v) || std::to_string(v) != piece) return false;
  value = v;
  return true;
}

}  // namespace

void TIntList::SetText(std::string_view text) {
  items_.clear();
  raw_.clear();
  index_.reset();
  const std::string t = Trim(text);
  if (!t.empty()) {
    // The pieces between single blanks, as the text form reads them.
    std::string_view rest(t);
    for (;;) {
      const std::size_t blank = rest.find(' ');
      const std::string_view piece = rest.substr(0, blank);
      int value = 0;
      if (PlainNumber(piece, value)) {
        items_.push_back({value, -1});
      } else {
        items_.push_back({0, static_cast<int>(raw_.size())});
        raw_.emplace_back(piece);
      }
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
  }
  Rewind();
}

std::string TIntList::GetText() const {
  std::string text;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) text += ' ';
    const Item& item = items_[i];
    text += item.Raw < 0 ? std::to_string(item.Value) : raw_[static_cast<std::size_t>(item.Raw)];
  }
  // As the text form: the blanks that a removal leaves at either end are no part of it.
  return Trim(text);
}

namespace {
// From this many numbers on a set keeps an index of them.
constexpr std::size_t kIntListIndexFrom = 64;
}  // namespace

bool TIntList::Contains(int n) {
  if (!index_ && items_.size() >= kIntListIndexFrom) {
    index_ = std::make_unique<std::unordered_set<int>>();
    for (const Item& item : items_)
      if (item.Raw < 0) index_->insert(item.Value);
  }
  if (index_) return index_->count(n) > 0;
  for (const Item& item : items_)
    if (item.Raw < 0 && item.Value == n) return true;
  return false;
}

void TIntList::Add(int n) {
  if (Contains(n)) return;
  items_.push_back({n, -1});
  if (index_) index_->insert(n);
}

void TIntList::Remove(int n) {
  if (Contains(n)) {
    std::erase_if(items_, [n](const Item& item) { return item.Raw < 0 && item.Value == n; });
    if (index_) index_->erase(n);
  }
  Rewind();
}

int TIntList::ReadItem(const Item& item) const {
  return item.Raw < 0 ? item.Value : StrToInt(raw_[static_cast<std::size_t>(item.Raw)]);
}

std::vector<int> TIntList::Values() const {
  std::vector<int> out;
  out.reserve(items_.size());
  for (const Item& item : items_) out.push_back(ReadItem(item));
  return out;
}

bool TIntList::First() {
  Rewind();
  return HasNext();
}

int TIntList::Next() {
  // Past the end the text form reads an empty piece.
  if (cursor_ >= items_.size()) return StrToInt(std::string_view());
  return ReadItem(items_[cursor_++]);
}

// --- TFileLockList --------------------------------------------------------

TFileLockList::~TFileLockList() {
  UnlockAll();
}

bool TFileLockList::Lock(const std::string& fileName) {
  for (const auto& f : files_)
    if (f.first == fileName) return false;
  const std::string native = ToNativePath(fileName);
  const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // A shared lock: readers may still share the file, a writer asking for its own lock is refused.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  files_.emplace_back(fileName, fd);
  return true;
}

void TFileLockList::UnlockAll() {
  for (const auto& f : files_) ::close(f.second);
  files_.clear();
}

// --- TEntryLock -----------------------------------------------------------

void TEntryLock::Enter() {
  int expected = 0;
  while (!word_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
    expected = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace qx
