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

void TIntList::SetText(std::string_view text) {
  const std::string t = Trim(text);
  text_ = " " + t + (t.empty() ? "" : " ");
  Rewind();
}

std::string TIntList::GetText() const {
  return Trim(text_);
}

void TIntList::Add(int n) {
  const std::string item = std::to_string(n) + " ";
  if (text_.find(" " + item) == std::string::npos) text_ += item;
}

void TIntList::Remove(int n) {
  const std::string item = " " + std::to_string(n) + " ";
  // Search again from the cut: a set given through SetText may hold a number twice in a row.
  for (std::size_t p = text_.find(item); p != std::string::npos; p = text_.find(item, p))
    text_.replace(p, item.size(), " ");
  Rewind();
}

bool TIntList::First() {
  Rewind();
  return HasNext();
}

int TIntList::Next() {
  std::size_t end = text_.find(' ', cursor_);
  if (end == std::string::npos) end = text_.size();
  const std::string number = text_.substr(cursor_, end - cursor_);
  cursor_ = std::min(end + 1, text_.size());
  return StrToInt(number);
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
