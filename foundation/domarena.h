#pragma once
// Memory of the DOM's nodes, of their texts and of their lists. A parse
// makes millions of small nodes that are mostly freed together with their
// document, so blocks are cut one after another from slabs of 2 MB, each
// asked to be one huge page, and a slab goes back to the heap as a whole once
// every block cut from it has been freed. A freed block is not reused: a tree
// whose nodes are freed one by one keeps a slab for as long as any node of it
// lives. A node may outlive its document and be freed on another thread than
// the one that made it.
//
// Sanitizer builds use the heap for every block, so that the sanitizers see
// each one made and freed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace qx {

// Blocks above this size come from the heap.
constexpr std::size_t kDomArenaLargest = 1024;

void* DomArenaAllocate(std::size_t size);
// Size is the one the block was asked for with.
void DomArenaRelease(void* block, std::size_t size) noexcept;

// Slabs taken from the heap and not yet given back, by all threads: for checks.
std::size_t DomArenaSlabsHeld() noexcept;

// A text of a DOM node (a name, a value, a node's data): up to six characters
// inside it, longer ones in a block of the DOM's memory. It takes 16 bytes
// where a std::u16string takes 32 and a heap block of its own.
class TDomText {
public:
  TDomText() noexcept { small_.size = 0; }
  ~TDomText() { Release(); }
  TDomText(const TDomText&) = delete;
  TDomText& operator=(const TDomText&) = delete;

  // The text may be a view of this one's own characters.
  void Assign(std::u16string_view text);
  void Clear() noexcept {
    Release();
    small_.size = 0;
  }
  std::u16string_view View() const noexcept {
    return small_.size <= kInline ? std::u16string_view(small_.chars, small_.size)
                                  : std::u16string_view(large_.chars, large_.size);
  }
  operator std::u16string_view() const noexcept { return View(); }

private:
  static constexpr std::uint32_t kInline = 6;
  void Release() noexcept {
    if (small_.size > kInline) DomArenaRelease(large_.chars, large_.size * sizeof(char16_t));
  }
  // Both begin with the size, which tells which of the two holds the text.
  union {
    struct {
      std::uint32_t size;
      char16_t chars[kInline];
    } small_;
    struct {
      std::uint32_t size;
      char16_t* chars;
    } large_;
  };
};
static_assert(sizeof(TDomText) == 16);

// An ordered list of owned DOM nodes, its pointers in a block of the DOM's
// memory: 16 bytes where a std::vector takes 24. Items are destroyed first to
// last, as a vector destroys them.
template <class T>
class TDomList {
public:
  using value_type = std::unique_ptr<T>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  TDomList() noexcept = default;
  ~TDomList() {
    clear();
    DomArenaRelease(items_, capacity_ * sizeof(value_type));
  }
  TDomList(const TDomList&) = delete;
  TDomList& operator=(const TDomList&) = delete;

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  iterator begin() noexcept { return items_; }
  iterator end() noexcept { return items_ + size_; }
  const_iterator begin() const noexcept { return items_; }
  const_iterator end() const noexcept { return items_ + size_; }
  value_type& operator[](std::size_t i) noexcept { return items_[i]; }
  const value_type& operator[](std::size_t i) const noexcept { return items_[i]; }
  value_type& front() noexcept { return items_[0]; }
  const value_type& front() const noexcept { return items_[0]; }
  value_type& back() noexcept { return items_[size_ - 1]; }
  const value_type& back() const noexcept { return items_[size_ - 1]; }

  void reserve(std::size_t capacity) {
    if (capacity > capacity_) MoveTo(capacity);
  }
  void push_back(value_type&& item) {
    if (size_ == capacity_) Grow();
    new (items_ + size_) value_type(std::move(item));
    ++size_;
  }
  void pop_back() noexcept { items_[--size_].~value_type(); }
  iterator insert(const_iterator at, value_type&& item) {
    const std::size_t i = static_cast<std::size_t>(at - items_);
    if (size_ == capacity_) Grow();
    new (items_ + size_) value_type();
    for (std::size_t k = size_; k > i; --k) items_[k] = std::move(items_[k - 1]);
    items_[i] = std::move(item);
    ++size_;
    return items_ + i;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    auto* to = const_cast<iterator>(first);
    auto* from = const_cast<iterator>(last);
    if (to == from) return to;
    iterator out = std::move(from, end(), to);
    while (end() != out) pop_back();
    return to;
  }
  void clear() noexcept {
    for (std::size_t i = 0; i < size_; ++i) items_[i].~value_type();
    size_ = 0;
  }

private:
  void Grow() { MoveTo(capacity_ ? 2 * std::size_t(capacity_) : 1); }
  void MoveTo(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("DOM list too long");
    auto* items = static_cast<value_type*>(DomArenaAllocate(capacity * sizeof(value_type)));
    for (std::size_t i = 0; i < size_; ++i) {
      new (items + i) value_type(std::move(items_[i]));
      items_[i].~value_type();
    }
    DomArenaRelease(items_, capacity_ * sizeof(value_type));
    items_ = items;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  value_type* items_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace qx
