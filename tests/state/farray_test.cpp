/*
 * Tests FArray indexing: storage is column-major and starts at index 1 by default, Dim gives each
 * dimension its own bounds, and in a build with CORVALA_CHECK_BOUNDS an index outside any
 * dimension throws std::out_of_range.
 */
#include "state/farray.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvala {
namespace {

TEST(FArray, ColumnMajorFromOne) {
  FArray<int, 3, 4, 2> a{};
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) a(i, j, k) = 100 * i + 10 * j + k;
  // The first index varies fastest in storage.
  const int* d = a.data();
  EXPECT_EQ(d[0], 111);
  EXPECT_EQ(d[1], 211);
  // The offset is (i-1) + 3(j-1) + 12(k-1): for (1,2,1) that gives 3, and for (3,4,2) it gives
  // 2+9+12 = 23.
  EXPECT_EQ(d[3], 121);
  EXPECT_EQ(d[12], 112);
  EXPECT_EQ(d[23], 342);
  EXPECT_EQ(a.size, 24);
  EXPECT_EQ(a.stride(1), 1);
  EXPECT_EQ(a.stride(2), 3);
  EXPECT_EQ(a.stride(3), 12);
}

TEST(FArray, LowerBounds) {
  FArrayD<float, Dim<0, 300>> qbt{};
  qbt(0) = 1.5f;
  qbt(300) = 2.5f;
  EXPECT_EQ(qbt.data()[0], 1.5f);
  EXPECT_EQ(qbt.data()[300], 2.5f);
  EXPECT_EQ(qbt.size, 301);
  EXPECT_EQ(qbt.lower(1), 0);
  EXPECT_EQ(qbt.upper(1), 300);

  FArrayD<int, Dim<-2, 2>, Dim<3, 5>> b{};
  b(-2, 3) = 7;
  b(2, 3) = 8;
  b(-2, 4) = 9;
  b(2, 5) = 10;
  // The offset is (i+2) + 5(j-3): (2,3) lands at 4, (-2,4) at 5 and (2,5) at 14.
  EXPECT_EQ(b.data()[0], 7);
  EXPECT_EQ(b.data()[4], 8);
  EXPECT_EQ(b.data()[5], 9);
  EXPECT_EQ(b.data()[14], 10);
  EXPECT_EQ(b.stride(2), 5);
}

#ifdef CORVALA_CHECK_BOUNDS
TEST(FArray, IndexOutsideThrowsInCheckedBuild) {
  FArray<float, 3, 4> a{};
  FArrayD<float, Dim<0, 300>> qbt{};
  // A const array is included so that the const accessor is checked too.
  const FArray<int, 2> c{};
  EXPECT_THROW(a(0, 1), std::out_of_range);
  EXPECT_THROW(a(4, 1), std::out_of_range);
  EXPECT_THROW(a(1, 5), std::out_of_range);
  EXPECT_THROW(a(1, 0), std::out_of_range);
  EXPECT_THROW(qbt(-1), std::out_of_range);
  EXPECT_THROW(qbt(301), std::out_of_range);
  EXPECT_THROW(c(3), std::out_of_range);
  EXPECT_NO_THROW(a(3, 4));
  EXPECT_NO_THROW(qbt(0));
}
#endif

}  // namespace
}  // namespace corvala
