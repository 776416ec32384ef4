#include "foundation/domarena.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "foundation/blockpool.h"  // QX_POOL_OFF in sanitizer builds

namespace qx {

#ifdef QX_POOL_OFF

void* DomArenaAllocate(std::size_t size) {
  return ::operator new(size);
}

void DomArenaRelease(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

std::size_t DomArenaSlabsHeld() noexcept {
  return 0;
}

#else

namespace {

// The size of a huge page on x86-64 and most arm64 kernels.
constexpr std::size_t kSlabBytes = 2 * 1024 * 1024;
// Nodes, lists and texts need no more than the alignment of a pointer.
constexpr std::size_t kGranule = 8;

// More blocks than a slab can hold.
constexpr std::size_t kReserved = kSlabBytes / kGranule + 1;

// At the start of each slab, which is aligned to its size, so that a block
// finds its slab from its address.
struct alignas(kGranule) TSlab {
  // While the slab is a thread's current one it counts kReserved, so that
  // cutting a block needs no count of its own; the blocks not cut are taken
  // off when the thread moves on. Each freed block takes one off.
  std::atomic<std::size_t> live{kReserved};
};

std::atomic<std::size_t> g_slabsHeld{0};

void DropSlab(TSlab* slab, std::size_t count) noexcept {
  if (slab->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
    slab->~TSlab();
    ::operator delete(static_cast<void*>(slab), std::align_val_t(kSlabBytes));
    g_slabsHeld.fetch_sub(1, std::memory_order_relaxed);
  }
}

// The slab a thread cuts its blocks from.
struct TCursor {
  TSlab* slab = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  std::size_t cut = 0;
  void Leave() noexcept {
    if (slab) DropSlab(slab, kReserved - cut);
    slab = nullptr;
    cut = 0;
  }
  ~TCursor() { Leave(); }
};

thread_local TCursor t_cursor;

}  // namespace

void* DomArenaAllocate(std::size_t size) {
  if (size > kDomArenaLargest) return ::operator new(size);
  size = (size + kGranule - 1) / kGranule * kGranule;
  if (size == 0) size = kGranule;
  TCursor& c = t_cursor;
  if (static_cast<std::size_t>(c.end - c.next) < size) {
    void* memory = ::operator new(kSlabBytes, std::align_val_t(kSlabBytes));
    // One page fault maps the whole slab instead of one per 4 KB, which was
    // most of a large parse's time; where the kernel has none to give, the
    // slab gets small pages as before.
    (void)madvise(memory, kSlabBytes, MADV_HUGEPAGE);
    auto* slab = new (memory) TSlab;
    g_slabsHeld.fetch_add(1, std::memory_order_relaxed);
    c.Leave();
    c.slab = slab;
    c.next = static_cast<char*>(memory) + sizeof(TSlab);
    c.end = static_cast<char*>(memory) + kSlabBytes;
  }
  void* block = c.next;
  c.next += size;
  ++c.cut;
  return block;
}

void DomArenaRelease(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kDomArenaLargest) {
    ::operator delete(block);
    return;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  DropSlab(reinterpret_cast<TSlab*>(address & ~std::uintptr_t(kSlabBytes - 1)), 1);
}

std::size_t DomArenaSlabsHeld() noexcept {
  return g_slabsHeld.load(std::memory_order_relaxed);
}

#endif

void TDomText::Assign(std::u16string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("DOM text too long");
  const auto size = static_cast<std::uint32_t>(text.size());
  if (size <= kInline) {
    char16_t chars[kInline] = {};
    for (std::uint32_t i = 0; i < size; ++i) chars[i] = text[i];
    Release();
    small_.size = size;
    std::memcpy(small_.chars, chars, sizeof chars);
    return;
  }
  auto* chars = static_cast<char16_t*>(DomArenaAllocate(size * sizeof(char16_t)));
  std::memcpy(chars, text.data(), size * sizeof(char16_t));
  Release();
  large_.size = size;
  large_.chars = chars;
}

}  // namespace qx
