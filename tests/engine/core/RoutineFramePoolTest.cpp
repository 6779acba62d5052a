// The pool that keeps finished routine frames for the next routines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/RoutineFramePool.h"

namespace {

namespace frames = engine::routine_frames;

TEST(RoutineFramePool, AFinishedFrameServesTheNextOneOfASimilarSize) {
    struct Case {
        std::size_t first, second;
        bool reused;
    };
    const Case cases[] = {
        {100, 100, true},   // same size
        {100, 120, true},   // same 64-byte class
        {100, 200, false},  // a larger class
    };
    for (const Case& c : cases) {
        void* a = frames::take(c.first);
        std::memset(a, 0xAB, c.first);  // the whole asked size is usable
        frames::give(a, c.first);
        void* b = frames::take(c.second);
        std::memset(b, 0xCD, c.second);
        EXPECT_EQ(a == b, c.reused) << c.first << " then " << c.second;
        frames::give(b, c.second);
    }
    // Large frames go straight back to the heap and still hold all they asked for.
    void* large = frames::take(64 * 1024);
    std::memset(large, 0xEF, 64 * 1024);
    frames::give(large, 64 * 1024);
}

TEST(RoutineFramePool, ManyLiveFramesAreDistinctAndComeBackInAnyOrder) {
    std::vector<void*> live;
    for (int i = 0; i < 200; ++i) {
        live.push_back(frames::take(150));
        std::memset(live.back(), i, 150);
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j)
            ASSERT_NE(live[i], live[j]);
    // More than the pool keeps: the rest go back to the heap without harm.
    for (std::size_t i = live.size(); i-- > 0;)
        frames::give(live[i], 150);
    void* again = frames::take(150);
    EXPECT_NE(again, nullptr);
    frames::give(again, 150);
}

}  // namespace
