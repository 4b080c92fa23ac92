#include "numeric/arrays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orlenta {
namespace {

TEST(Arrays, RefusedCountsGiveNullHandles) {
  struct Case {
    std::int64_t n;
    bool accepted;
  };
  for (const Case c : {Case{0, false}, Case{-1, false}, Case{1, true}, Case{268435456, false}}) {
    RealVector v;
    allocRealVector(v, c.n);
    EXPECT_EQ(!v.isNull(), c.accepted) << "n = " << c.n;
    freeRealVector(v, c.n);  // accepts null
    EXPECT_TRUE(v.isNull());
  }
  IntVector iv;
  allocIntVector(iv, 536870912);
  EXPECT_TRUE(iv.isNull());
  RealMatrix m;
  allocRealMatrix(m, 0, 3);
  EXPECT_TRUE(m.isNull());
  allocRealMatrix(m, 3, 268435456);
  EXPECT_TRUE(m.isNull());
  IntMatrix im;
  allocIntMatrix(im, 0, 0);  // empty but allocated
  EXPECT_FALSE(im.isNull());
  allocIntMatrix(im, -1, 2);
  EXPECT_TRUE(im.isNull());
}

TEST(Arrays, NewAllocationsAreZeroFilledAndReplaceTheOldBlock) {
  RealVector v;
  allocRealVector(v, 100000);
  for (std::int64_t i = 1; i <= 100000; ++i) ASSERT_EQ(v[i], 0.0);
  v[5] = 7.0;
  allocRealVector(v, 10);  // releases the first block (ASan would report a leak otherwise)
  EXPECT_EQ(v.size(), 10);
  EXPECT_EQ(v[5], 0.0);
  allocRealVector(v, -3);  // a refused count still releases
  EXPECT_TRUE(v.isNull());

  RealMatrix m;
  allocRealMatrix(m, 3, 4);
  for (std::int64_t i = 1; i <= 3; ++i)
    for (std::int64_t j = 1; j <= 4; ++j) EXPECT_EQ(m(i, j), 0.0);
  // Rows are distinct blocks.
  EXPECT_NE(&m(1, 4) + 1, &m(2, 1));
  freeRealMatrix(m, 3, 4);
  EXPECT_TRUE(m.isNull());
}

TEST(Arrays, RecordArraysAreGenericOverTheRecord) {
  struct Rec {
    int a;
    double b;
  };
  RecordArray<Rec> recs;
  allocRecordArray(recs, 3);
  ASSERT_FALSE(recs.isNull());
  recs[3].b = 2.5;
  EXPECT_EQ(recs[3].b, 2.5);
  allocRecordArray(recs, 0);
  EXPECT_TRUE(recs.isNull());
}

RealMatrix numbered(std::int64_t rows, std::int64_t cols) {
  RealMatrix m;
  allocRealMatrix(m, rows, cols);
  for (std::int64_t i = 1; i <= rows; ++i)
    for (std::int64_t j = 1; j <= cols; ++j) m(i, j) = 10.0 * i + j;
  return m;
}

TEST(Arrays, SwapsAndCopiesWorkOnInclusiveRanges) {
  double a = -0.0, b = std::numeric_limits<double>::quiet_NaN();
  swapReals(a, b);
  EXPECT_TRUE(std::isnan(a));
  EXPECT_TRUE(std::signbit(b));

  RealMatrix m = numbered(3, 3);
  swapRows(1, 1, m, 1, 3);
  swapColumns(2, 2, m, 1, 3);
  EXPECT_EQ(m(1, 2), 12.0);
  swapRows(1, 3, m, 2, 3);  // only columns 2..3
  EXPECT_EQ(m(1, 1), 11.0);
  EXPECT_EQ(m(1, 2), 32.0);
  EXPECT_EQ(m(3, 3), 13.0);
  swapColumns(1, 3, m, 1, 1);  // only row 1
  EXPECT_EQ(m(1, 1), 33.0);
  EXPECT_EQ(m(2, 1), 21.0);

  RealVector src, dst;
  allocRealVector(src, 5);
  allocRealVector(dst, 5);
  for (int k = 1; k <= 5; ++k) src[k] = k;
  copyVector(dst, src, 3, 2);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(dst[k], 0.0);
  copyVector(dst, src, 2, 4);
  EXPECT_EQ(dst[1], 0.0);
  EXPECT_EQ(dst[4], 4.0);
  EXPECT_EQ(dst[5], 0.0);

  // Low bounds first: rows 2..3, columns 1..2.
  RealMatrix from = numbered(3, 3), to;
  allocRealMatrix(to, 3, 3);
  copyMatrix(to, from, 2, 1, 3, 2);
  EXPECT_EQ(to(1, 1), 0.0);
  EXPECT_EQ(to(2, 1), 21.0);
  EXPECT_EQ(to(3, 2), 32.0);
  EXPECT_EQ(to(3, 3), 0.0);
}

#if defined(ORLENTA_CHECKED_ACCESS)
TEST(ArraysDeathTest, CheckedBuildsStopOnAStrayIndex) {
  RealVector v;
  allocRealVector(v, 3);
  EXPECT_DEATH(v[4] = 1.0, "index 4 outside 1..3");
  EXPECT_DEATH(v[0] = 1.0, "index 0 outside 1..3");
  RealMatrix m;
  allocRealMatrix(m, 2, 2);
  EXPECT_DEATH(m(2, 3) = 1.0, "index 3 outside 1..2");
}
#endif

}  // namespace
}  // namespace orlenta
