#include <gtest/gtest.h>

#include "foundation/blockpool.h"
#include "model/nodelist.h"
#include "model/property.h"

namespace qx {
namespace {

// A page that unloads frees its properties and their lists; the next page
// that loads takes the same memory back instead of asking the heap again.
// Sanitizer builds take every block from the heap, so that they see each
// use after free.
TEST(NodeMemoryTest, ANewPropertyTakesTheMemoryOfOneJustFreed) {
#ifdef QX_POOL_OFF
  GTEST_SKIP() << "the pool is left out of sanitizer builds";
#else
  auto first = MakeNode<TProperty>();
  first->Attributes().AddNew("caption");
  const void* node = first.get();
  const void* attributes = &first->Attributes();
  const void* subProperties = &first->SubProperties();
  const TBlockPool& pool = blockpool_detail::t_pool;
  const std::size_t kept = pool.KeptBlocks(sizeof(TProperty));
  // The block of the two lists may be of the property's size class too.
  const std::size_t listsBytes = sizeof(TProperty::TPropertyLists) + sizeof(TOMAttrList) + sizeof(TOMPropList);
  const std::size_t freed = TBlockPool::BlockSize(listsBytes) == TBlockPool::BlockSize(sizeof(TProperty)) ? 2 : 1;
  first.reset();
  EXPECT_EQ(pool.KeptBlocks(sizeof(TProperty)), kept + freed);

  auto second = MakeNode<TProperty>();
  EXPECT_EQ(pool.KeptBlocks(sizeof(TProperty)), kept);
  EXPECT_EQ(second.get(), node);
  EXPECT_EQ(&second->Attributes(), attributes);
  EXPECT_EQ(&second->SubProperties(), subProperties);
  // The reused memory holds a whole, fresh property.
  EXPECT_EQ(second->Attributes().Count(), 0);
  EXPECT_EQ(second->GetState(), 0u);
  second->SubProperties().AddProperty("font", 0);
  EXPECT_EQ(second->SubProperties().Count(), 1);
#endif
}

}  // namespace
}  // namespace qx
