#include "foundation/blockpool.h"

#include <new>

namespace qx {

void* TBlockPool::NewBlock(std::size_t size) {
  if (size == 0) size = 1;
  // Always the full block size, so that any request of its class fits the
  // block, whichever pool it goes back to.
  return ::operator new(size > kMaxBlock ? size : BlockSize(size));
}

void TBlockPool::FreeBlock(void* block) noexcept {
  ::operator delete(block);
}

void TBlockPool::Trim() noexcept {
  for (std::size_t c = 0; c < kSizeClasses; ++c) {
    while (TFreeBlock* block = free_[c]) {
      free_[c] = block->next;
      ::operator delete(block);
    }
  }
  keptBytes_ = 0;
}

std::size_t TBlockPool::KeptBlocks(std::size_t size) const {
  if (size == 0) size = 1;
  if (size > kMaxBlock) return 0;
  std::size_t count = 0;
  for (const TFreeBlock* block = free_[ClassOf(size)]; block; block = block->next) ++count;
  return count;
}

namespace blockpool_detail {

constinit thread_local TBlockPool t_pool(kThreadPoolKeptBytes);
constinit thread_local int t_poolPhase = 0;

namespace {

struct TPoolCloser {
  ~TPoolCloser() {
    t_poolPhase = 2;
    t_pool.Trim();
  }
};

}  // namespace

void* AllocateUnopened(std::size_t size) {
  if (t_poolPhase == 2) return TBlockPool::NewBlock(size);
  // Its destructor runs when the thread ends and gives the blocks back.
  thread_local TPoolCloser closer;
  (void)closer;
  t_poolPhase = 1;
  return t_pool.Allocate(size);
}

void ReleaseUnopened(void* block) noexcept {
  // A thread that never made a block, or is ending: nothing waits here.
  TBlockPool::FreeBlock(block);
}

}  // namespace blockpool_detail
}  // namespace qx
