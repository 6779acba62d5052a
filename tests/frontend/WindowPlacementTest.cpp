// The window's remembered place in the data folder: what is saved comes back, and a damaged or
// hostile file is refused with a reason, so the window opens at its default place instead.
#include "frontend/WindowPlacement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/TempDir.h"  // tests/engine/storage

namespace {

// Both tests work in a TempDir of their own, so neither sees a file the other wrote. The first
// sends one placement through save and load and compares all five fields. The second gives each
// bad text to fromJson, which must name the reason, and then to load through a file called
// fileName, which must come back empty.
TEST(WindowPlacementTest, WhatIsSavedComesBackAtTheNextStart) {
    TempDir dir;
    // The negative x must survive the trip, and since no two values are equal, swapped fields
    // would show.
    const frontend::WindowPlacement placed{
        .x = -1200, .y = 40, .width = 720, .height = 1280, .fullscreen = true};
    ASSERT_TRUE(placed.save(dir.path()));
    const auto loaded = frontend::WindowPlacement::load(dir.path());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->x, -1200);
    EXPECT_EQ(loaded->y, 40);
    EXPECT_EQ(loaded->width, 720);
    EXPECT_EQ(loaded->height, 1280);
    EXPECT_TRUE(loaded->fullscreen);
}

TEST(WindowPlacementTest, NoFileOrABadOneGivesTheDefaultPlace) {
    TempDir dir;
    // This check has to come before the loop, which leaves a file behind.
    EXPECT_FALSE(frontend::WindowPlacement::load(dir.path()).has_value());
    struct Case {
        const char* text;
        const char* why;
    };
    // Each object row has a single fault, so the quoted field in the reason can only mean that
    // one. 99999999999, for example, is past 2147483647, the most a 32-bit int holds.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"x": 0, "y": 0, "width": 0, "height": 720, "fullscreen": false})", "\"width\""},
        {R"({"x": 0, "y": 0, "width": 100000, "height": 720, "fullscreen": false})", "\"width\""},
        {R"({"x": 0, "y": 0, "width": 800, "height": 1.5, "fullscreen": false})", "\"height\""},
        {R"({"x": 99999999999, "y": 0, "width": 800, "height": 600, "fullscreen": false})", "\"x\""},
        {R"({"x": 0, "y": 0, "width": 800, "height": 600, "fullscreen": "yes"})", "\"fullscreen\""},
        {R"({"x": 0, "width": 800, "height": 600, "fullscreen": false})", "\"y\""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(frontend::WindowPlacement::fromJson(c.text, why).has_value()) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << " -> " << why;
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load reads it. Opening it also empties the file of the previous case.
        std::ofstream(dir.path() / frontend::WindowPlacement::fileName) << c.text;
        EXPECT_FALSE(frontend::WindowPlacement::load(dir.path()).has_value()) << c.text;
    }
}

}  // namespace
