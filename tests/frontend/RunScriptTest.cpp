// The window run's scripts as the command line writes them: each input of the virtual pad by its
// name, and the texts that are refused.
#include "frontend/RunScript.h"

#include <gtest/gtest.h>

namespace {

using Input = frontend::ScriptedPad::Input;

TEST(RunScriptTest, PadInputsReadByNameAndBadTextIsRefused) {
    struct Case {
        const char* text;
        bool reads;
        int frame;
        Input input;
    };
    const Case cases[] = {{"0:a", true, 0, Input::A},
                          {"120:b", true, 120, Input::B},
                          {"7:start", true, 7, Input::Start},
                          {"8:up", true, 8, Input::Up},
                          {"9:down", true, 9, Input::Down},
                          {"10:left", true, 10, Input::Left},
                          {"11:right", true, 11, Input::Right},
                          {"12:stick-left", true, 12, Input::StickLeft},
                          {"13:stick-right", true, 13, Input::StickRight},
                          {"13:A", false, 0, Input::A},
                          {"13:x", false, 0, Input::A},
                          {"13:a ", false, 0, Input::A},
                          {"-1:a", false, 0, Input::A},
                          {":a", false, 0, Input::A},
                          {"13", false, 0, Input::A},
                          {"", false, 0, Input::A}};
    for (const Case& c : cases) {
        const auto read = frontend::parsePad(c.text);
        ASSERT_EQ(read.has_value(), c.reads) << c.text;
        if (!read) continue;
        EXPECT_EQ(read->frame, c.frame) << c.text;
        EXPECT_EQ(read->input, c.input) << c.text;
    }
}

}  // namespace
