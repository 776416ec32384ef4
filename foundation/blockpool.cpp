#include "foundation/blockpool.h"

#include <new>

namespace qx {

void* TBlockPool::NewBlock(std::size_t size) {
  if (size == 0) size = 1;
  // Always the full block size, so that any request of its class fits the
  // block, whichever pool it goes back to.
  return ::operator new(size > kMaxBlock ? size : BlockSize(size));
}

void* TBlockPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kMaxBlock) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  if (TFreeBlock* block = free_[c]) {
    free_[c] = block->next;
    --counts_[c];
    keptBytes_ -= (c + 1) * kGranule;
    return block;
  }
  return NewBlock(size);
}

void TBlockPool::Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  const std::size_t bytes = (c + 1) * kGranule;
  if (keptBytes_ + bytes > maxKeptBytes_) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<TFreeBlock*>(block);
  freed->next = free_[c];
  free_[c] = freed;
  ++counts_[c];
  keptBytes_ += bytes;
}

void TBlockPool::Trim() noexcept {
  for (std::size_t c = 0; c < kSizeClasses; ++c) {
    while (TFreeBlock* block = free_[c]) {
      free_[c] = block->next;
      ::operator delete(block);
    }
    counts_[c] = 0;
  }
  keptBytes_ = 0;
}

std::size_t TBlockPool::KeptBlocks(std::size_t size) const {
  if (size == 0) size = 1;
  return size > kMaxBlock ? 0 : counts_[ClassOf(size)];
}

namespace {

// The thread's pool; plain data, so reaching it needs no guard.
constinit thread_local TBlockPool t_pool(kThreadPoolKeptBytes);
// 0 before the first use, 1 while the pool serves, 2 once the thread ends.
constinit thread_local int t_poolPhase = 0;

struct TPoolCloser {
  ~TPoolCloser() {
    t_poolPhase = 2;
    t_pool.Trim();
  }
};

void OpenThreadPool() {
  // Its destructor runs when the thread ends and gives the blocks back.
  thread_local TPoolCloser closer;
  (void)closer;
  t_poolPhase = 1;
}

}  // namespace

void* PooledAllocate(std::size_t size) {
  if (t_poolPhase != 1) {
    if (t_poolPhase == 2) return TBlockPool::NewBlock(size);
    OpenThreadPool();
  }
  return t_pool.Allocate(size);
}

void PooledRelease(void* block, std::size_t size) noexcept {
  if (t_poolPhase != 1) {
    ::operator delete(block);
    return;
  }
  t_pool.Release(block, size);
}

}  // namespace qx
