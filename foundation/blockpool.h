#pragma once
// Recycled memory for small objects that are made and freed by the
// thousand (the object model's nodes and lists): loading a page makes them,
// unloading it frees them, and the next page wants blocks of the same sizes.
// A freed block waits in a list of its size for the next object of that size
// instead of going back to the heap. What a pool keeps is bounded; past the
// bound, blocks go back to the heap at once.
//
// Each thread has a pool of its own, so a block may be freed on another
// thread than the one that made it. A thread's pool gives all it keeps back
// when the thread ends.
//
// Sanitizer builds leave the class operators out, so that the sanitizers see
// every block made and freed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace qx {

// Hints for memory about to be read or written: the cache lines of a block,
// from the line it starts in. Nothing is read.
inline void PrefetchLinesForRead(const void* block, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  for (std::uintptr_t at = start & ~std::uintptr_t(63); at < start + bytes; at += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(at), 0);
}
inline void PrefetchLinesForWrite(const void* block, std::size_t bytes) noexcept {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  for (std::uintptr_t at = start & ~std::uintptr_t(63); at < start + bytes; at += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
}

class TBlockPool {
public:
  // Blocks are handed out in steps of this size, up to kMaxBlock bytes.
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxBlock = 1024;
  static constexpr std::size_t kSizeClasses = kMaxBlock / kGranule;

  // The heap size of a block for a request of that size (0 < size <= kMaxBlock).
  static constexpr std::size_t BlockSize(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

  explicit constexpr TBlockPool(std::size_t maxKeptBytes) : maxKeptBytes_(maxKeptBytes) {}
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;
  // Trivial, so that a pool can be a thread's own without a guard: the owner
  // calls Trim before a pool goes away.
  ~TBlockPool() = default;

  // A block of at least size bytes; over kMaxBlock straight from the heap.
  void* Allocate(std::size_t size) {
    if (size - 1 < kMaxBlock) {
      const std::size_t c = ClassOf(size);
      if (TFreeBlock* block = free_[c]) {
        TFreeBlock* next = block->next;
        free_[c] = next;
        keptBytes_ -= (c + 1) * kGranule;
        return block;
      }
    }
    return NewBlock(size);
  }
  // Takes back a block that Allocate (of any pool) gave for the same size.
  void Release(void* block, std::size_t size) noexcept {
    if (block && size - 1 < kMaxBlock) {
      const std::size_t c = ClassOf(size);
      const std::size_t bytes = (c + 1) * kGranule;
      if (keptBytes_ + bytes <= maxKeptBytes_) {
        auto* freed = static_cast<TFreeBlock*>(block);
        freed->next = free_[c];
        free_[c] = freed;
        keptBytes_ += bytes;
        return;
      }
    }
    FreeBlock(block);
  }
  // A block from the heap as Allocate makes one, without a pool.
  static void* NewBlock(std::size_t size);
  static void FreeBlock(void* block) noexcept;
  // Gives every kept block back to the heap.
  void Trim() noexcept;

  std::size_t KeptBytes() const { return keptBytes_; }
  // Walks the kept blocks of that size's class: for checks, not for hot paths.
  std::size_t KeptBlocks(std::size_t size) const;
  std::size_t MaxKeptBytes() const { return maxKeptBytes_; }

private:
  struct TFreeBlock {
    TFreeBlock* next;
  };
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

  TFreeBlock* free_[kSizeClasses] = {};
  std::size_t keptBytes_ = 0;
  std::size_t maxKeptBytes_;
};

// What the pool of each thread keeps at most.
constexpr std::size_t kThreadPoolKeptBytes = 16u << 20;

namespace blockpool_detail {
// The thread's pool; plain data, so reaching it needs no guard.
extern constinit thread_local TBlockPool t_pool;
// 0 before the first use, 1 while the pool serves, 2 once the thread ends.
extern constinit thread_local int t_poolPhase;
void* AllocateUnopened(std::size_t size);
void ReleaseUnopened(void* block) noexcept;
}  // namespace blockpool_detail

// Through the calling thread's pool. Once that pool is gone (the thread is
// ending) they use the heap.
inline void* PooledAllocate(std::size_t size) {
  if (blockpool_detail::t_poolPhase != 1) return blockpool_detail::AllocateUnopened(size);
  return blockpool_detail::t_pool.Allocate(size);
}
inline void PooledRelease(void* block, std::size_t size) noexcept {
  if (blockpool_detail::t_poolPhase != 1) return blockpool_detail::ReleaseUnopened(block);
  blockpool_detail::t_pool.Release(block, size);
}

}  // namespace qx

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QX_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QX_POOL_OFF 1
#endif
#endif

namespace qx {

// An allocator for the containers that every node or list holds (the items
// of a list, a node's observers): their buffers come from the thread's pool
// too. The plain allocator in sanitizer builds.
#ifdef QX_POOL_OFF
template <class T>
using TPooledAllocator = std::allocator<T>;
#else
template <class T>
struct TPooledAllocator {
  using value_type = T;
  TPooledAllocator() noexcept = default;
  template <class U>
  TPooledAllocator(const TPooledAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(PooledAllocate(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept { PooledRelease(block, n * sizeof(T)); }
  friend bool operator==(const TPooledAllocator&, const TPooledAllocator&) noexcept { return true; }
};
#endif

}  // namespace qx

// Put in the body of a class with a virtual destructor: objects of that class
// and of every class derived from it take their memory from the thread's
// pool. The sized delete gets the size of the object's own class.
#ifdef QX_POOL_OFF
#define QX_POOLED_ALLOCATION
#else
#define QX_POOLED_ALLOCATION                                            \
public:                                                                 \
  static void* operator new(std::size_t size) {                         \
    return ::qx::PooledAllocate(size);                                  \
  }                                                                     \
  static void operator delete(void* block, std::size_t size) noexcept { \
    ::qx::PooledRelease(block, size);                                   \
  }
#endif
