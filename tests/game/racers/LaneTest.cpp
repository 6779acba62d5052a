// The five shared lanes: positions, identity and the exact same-lane comparisons.
#include <gtest/gtest.h>

#include "game/racers/Lane.h"

namespace {

TEST(Lane, FiveSharedLanesLeftToRight) {
    const float expected[] = {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(Lane::At(i), nullptr);
        EXPECT_EQ(Lane::At(i)->Pos(), expected[i]);
        EXPECT_EQ(Lane::IndexOf(Lane::At(i)), i);
    }
    EXPECT_EQ(Lane::At(5), nullptr);
    EXPECT_EQ(Lane::Middle(), Lane::At(2));  // the same instance every time
    Lane copy(0.0f);
    EXPECT_EQ(Lane::IndexOf(&copy), -1);  // a copy is not one of the five
    EXPECT_TRUE(copy.Free());
}

TEST(Lane, SameLaneComparesPositionsExactly) {
    Lane a(3.5f), b(3.5f), c(3.4999f);
    EXPECT_TRUE(Lane::SameLane(a, b));
    EXPECT_FALSE(Lane::SameLane(a, c));
    EXPECT_TRUE(Lane::SameLane(a, glm::vec3(3.5f, 1.0f, 20.0f)));
    EXPECT_FALSE(Lane::SameLane(glm::vec3(0.0f), glm::vec3(0.001f, 0.0f, 0.0f)));
}

}  // namespace
