#include "foundation/blockpool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace qx {
namespace {

constexpr std::size_t kNoBound = std::size_t(1) << 30;

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSize) {
  TBlockPool pool(kNoBound);
  void* a = pool.Allocate(40);
  void* b = pool.Allocate(40);
  pool.Release(a, 40);
  pool.Release(b, 40);
  EXPECT_EQ(pool.KeptBlocks(40), 2u);
  EXPECT_EQ(pool.KeptBytes(), 2 * TBlockPool::BlockSize(40));
  // Last freed, first served; another size does not take it.
  void* c = pool.Allocate(200);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.Allocate(40), b);
  EXPECT_EQ(pool.Allocate(33), a);  // same class of 48 bytes
  EXPECT_EQ(pool.KeptBytes(), 0u);
  pool.Release(a, 33);
  pool.Release(b, 40);
  pool.Release(c, 200);
  pool.Trim();
  EXPECT_EQ(pool.KeptBytes(), 0u);
  EXPECT_EQ(pool.KeptBlocks(40), 0u);
}

// A pop asks for the next kept block of its class ahead: in every class, from
// one line to more than the lines asked for, the kept blocks still come back
// last freed first and whole.
TEST(BlockPool, KeptBlocksOfEveryClassComeBackLastFreedFirst) {
  for (const std::size_t size :
       {std::size_t(1), std::size_t(16), std::size_t(100), std::size_t(480), std::size_t(700), TBlockPool::kMaxBlock}) {
    TBlockPool pool(kNoBound);
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(pool.Allocate(size));
    for (void* block : blocks) pool.Release(block, size);
    for (int i = 4; i >= 0; --i) {
      void* served = pool.Allocate(size);
      EXPECT_EQ(served, blocks[static_cast<std::size_t>(i)]) << size << " " << i;
      std::memset(served, 0x5a, size);
    }
    EXPECT_EQ(pool.KeptBytes(), 0u) << size;
    for (void* block : blocks) pool.Release(block, size);
    pool.Trim();
  }
}

// Every request of a class gets the whole block, whichever request of the
// class made it: a block made for 33 bytes, handed to a request of 48, must
// hold 48 (the sanitizers report it otherwise).
TEST(BlockPool, SizesShareABlockOnlyWithinTheirClass) {
  struct Case {
    std::size_t made, asked;
    bool shared;
  };
  const Case cases[] = {
      {1, 16, true},   {17, 32, true},     {16, 17, false},     {33, 48, true},
      {48, 49, false}, {1009, 1024, true}, {1024, 1025, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.made << " then " << k.asked);
    TBlockPool pool(kNoBound);
    void* a = pool.Allocate(k.made);
    std::memset(a, 0x5a, k.made ? k.made : 1);
    pool.Release(a, k.made);
    void* b = pool.Allocate(k.asked);
    EXPECT_EQ(a == b, k.shared);
    std::memset(b, 0xa5, k.asked);
    pool.Release(b, k.asked);
    pool.Trim();
  }
}

TEST(BlockPool, KeepsNoMoreThanItsBoundAndNothingLarge) {
  TBlockPool pool(3 * 64);
  std::vector<void*> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(pool.Allocate(64));
  for (void* b : blocks) pool.Release(b, 64);
  EXPECT_EQ(pool.KeptBlocks(64), 3u);
  EXPECT_EQ(pool.KeptBytes(), 3 * 64u);
  // At the bound, a smaller block goes back to the heap too.
  void* s = pool.Allocate(16);
  pool.Release(s, 16);
  EXPECT_EQ(pool.KeptBlocks(16), 0u);
  // Blocks over the largest class never wait in the pool.
  void* big = pool.Allocate(TBlockPool::kMaxBlock + 1);
  pool.Release(big, TBlockPool::kMaxBlock + 1);
  EXPECT_EQ(pool.KeptBlocks(TBlockPool::kMaxBlock + 1), 0u);
  EXPECT_EQ(pool.KeptBytes(), 3 * 64u);
  pool.Trim();
  EXPECT_EQ(pool.KeptBytes(), 0u);
  pool.Release(nullptr, 64);
  EXPECT_EQ(pool.KeptBytes(), 0u);
}

// A block made on one thread may be freed on another; a thread that ends
// gives back what its pool kept (the leak checker sees it otherwise).
TEST(BlockPool, ThreadsFreeEachOthersBlocks) {
  void* fromWorker = nullptr;
  std::thread worker([&] {
    fromWorker = PooledAllocate(96);
    void* kept = PooledAllocate(96);
    PooledRelease(kept, 96);
  });
  worker.join();
  ASSERT_NE(fromWorker, nullptr);
  std::memset(fromWorker, 1, 96);
  PooledRelease(fromWorker, 96);

  void* fromMain = PooledAllocate(500);
  std::thread freer([&] { PooledRelease(fromMain, 500); });
  freer.join();
}

}  // namespace
}  // namespace qx
