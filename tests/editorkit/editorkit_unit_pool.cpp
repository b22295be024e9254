// The unit pool of open fonts: highest free unit first, a released unit is reused.
#include <gtest/gtest.h>

#include "unit_pool.h"

TEST(UnitPool, HighestFreeFirstAndReuse) {
  CUnitPool pool;
  EXPECT_EQ(pool.Take(pool.FindFree()), 99);
  EXPECT_EQ(pool.Take(pool.FindFree()), 98);
  EXPECT_EQ(pool.Release(99), 99);
  EXPECT_EQ(pool.FindFree(), 99);
  EXPECT_TRUE(pool.InUse(98));
  EXPECT_FALSE(pool.InUse(99));
  // Out-of-range units are never marked.
  EXPECT_EQ(pool.Take(100), 100);
  EXPECT_EQ(pool.Take(-1), -1);
  EXPECT_FALSE(pool.InUse(100));
}

TEST(UnitPool, AllTakenGivesNone) {
  CUnitPool pool;
  for (int n = 0; n < 100; ++n) pool.Take(pool.FindFree());
  EXPECT_EQ(pool.FindFree(), -1);
  pool.Clear();
  EXPECT_EQ(pool.FindFree(), 99);
}
