// The engine generator: bounds of both draw kinds and repeatability by seed.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

// Seeds the shared generator with fixed values, so every run sees the same draws, and checks their
// bounds and order. Integer ranges leave out the upper end, though two equal ends give that value;
// float ranges may touch both ends.
TEST(Random, IntegerDrawsExcludeTheUpperBound) {
    engine::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(engine::Random::range(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(engine::Random::range(3, 3), 3);
    EXPECT_EQ(engine::Random::range(-2, -1), -2);
}

TEST(Random, FloatDrawsStayInsideBothEnds) {
    engine::Random::seed(7);
    for (int i = 0; i < 5000; ++i) {
        const float v = engine::Random::range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(engine::Random::range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random::seed(99);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 10; ++i)
        a.push_back(engine::Random::nextU32());
    // Seeding again restarts the sequence, so the next ten draws must equal the first ten.
    engine::Random::seed(99);
    for (int i = 0; i < 10; ++i)
        b.push_back(engine::Random::nextU32());
    EXPECT_EQ(a, b);
}

}  // namespace
