#pragma once
// Memory of the DOM's nodes and of their lists. A parse makes millions of
// small nodes that are mostly freed together with their document, so blocks
// are cut one after another from slabs of 2 MB, each asked to be one huge
// page, and a slab goes back to the heap as a whole once every block cut from
// it has been freed. A freed block is not reused: a tree whose nodes are freed
// one by one keeps a slab for as long as any node of it lives. A node may
// outlive its document and be freed on another thread than the one that made
// it.
//
// Sanitizer builds use the heap for every block, so that the sanitizers see
// each one made and freed.

#include <cstddef>
#include <new>

#include "foundation/blockpool.h"

namespace qx {

// Blocks above this size come from the heap.
constexpr std::size_t kDomArenaLargest = 1024;

void* DomArenaAllocate(std::size_t size);
// Size is the one the block was asked for with.
void DomArenaRelease(void* block, std::size_t size) noexcept;

#ifdef QX_POOL_OFF
template <class T>
using TDomArenaAllocator = std::allocator<T>;
#else
template <class T>
struct TDomArenaAllocator {
  using value_type = T;
  TDomArenaAllocator() noexcept = default;
  template <class U>
  TDomArenaAllocator(const TDomArenaAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(DomArenaAllocate(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { DomArenaRelease(block, n * sizeof(T)); }
  friend bool operator==(const TDomArenaAllocator&, const TDomArenaAllocator&) noexcept { return true; }
};
#endif

}  // namespace qx
