// The window run's script texts: frames or moments after an event of the game, what each reader
// takes and refuses, and the moments' frames as the events are raised.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/RunScript.h"
#include "frontend/ScriptMoments.h"
#include "game/events/EventManager.h"

namespace {

using frontend::ScriptMoment;

// One script text and what its reader must make of it. With read false the text must be refused
// and the other fields are not compared; the defaults stand for a plain frame with no event, first
// occurrence.
struct MomentCase {
    const char* text;
    bool read;
    int frame = 0;
    const char* after = "";
    int occurrence = 1;
};

// The ASSERT leaves only this function, so the caller's loop goes on to its next case; the text in
// each message tells which one failed.
void expectMoment(const std::optional<ScriptMoment>& got, const MomentCase& c) {
    ASSERT_EQ(got.has_value(), c.read) << c.text;
    if (!got) return;
    EXPECT_EQ(got->frame, c.frame) << c.text;
    EXPECT_EQ(got->after, c.after) << c.text;
    EXPECT_EQ(got->occurrence, c.occurrence) << c.text;
}

// For inputs a plain frame may be 0, but an offset after an event starts at 1, which is also what
// a missing offset means. "RaceDead#2+40:640,360" reads as 40 frames after the second RaceDead,
// pressed at 640,360.
TEST(RunScript, PressesAndKeysComeAtAFrameOrFramesAfterAnEvent) {
    const MomentCase presses[] = {
        {"120:640,360", true, 120},
        {"0:1,2", true, 0},
        {"RaceDead+40:640,360", true, 40, "RaceDead"},
        {"RaceDead#2+40:640,360", true, 40, "RaceDead", 2},
        {"LoadingEnded:10,10", true, 1, "LoadingEnded"},  // an input comes a frame after at the soonest
        {"RaceDead+0:1,1", false},                        // not in the frame that raised it
        {"RaceDead#0+5:1,1", false},                      // occurrences count from 1
        {"NoSuchEvent+5:1,1", false},
        {"RaceDead+5", false},
        {"+5:1,1", false},
        {"-3:1,1", false},
        {"RaceDead+5:1,", false},
    };
    for (const MomentCase& c : presses) {
        const auto press = frontend::parsePress(c.text);
        // Only the moment is passed on, so one helper serves readers with different result types;
        // a refused text stays an empty optional.
        expectMoment(press ? std::optional(press->at) : std::nullopt, c);
    }
    // The table compares moments only, so the coordinates after the colon are checked here.
    const auto press = frontend::parsePress("Pause#3+30:12,34");
    ASSERT_TRUE(press);
    EXPECT_EQ(press->x, 12);
    EXPECT_EQ(press->y, 34);

    // Keys follow the same moment rules as presses, with a direction name in place of the
    // coordinates; "up" is refused.
    const MomentCase keys[] = {
        {"400:left", true, 400},
        {"Pause+30:right", true, 30, "Pause"},
        {"Pause#4+30:left", true, 30, "Pause", 4},
        {"Pause+30:up", false},
        {"Pause+0:left", false},
    };
    for (const MomentCase& c : keys) {
        const auto key = frontend::parseKey(c.text);
        expectMoment(key ? std::optional(key->at) : std::nullopt, c);
    }
}

// The limits are the reverse of those for inputs: a plain frame starts at 1, while the offset
// after an event may be 0 and is 0 when left out.
TEST(RunScript, AScreenshotMayBeTakenAtTheEndOfTheFrameThatRaisedItsEvent) {
    const MomentCase shots[] = {
        {"299:sel.png", true, 299},
        {"0:sel.png", false},
        {"EndRace:sel.png", true, 0, "EndRace"},
        {"EndRace+0:sel.png", true, 0, "EndRace"},
        {"DeadEnd#2+45:score.png", true, 45, "DeadEnd", 2},
        {"DeadEnd+45:", false},
    };
    for (const MomentCase& c : shots) {
        const auto shot = frontend::parseShot(c.text);
        expectMoment(shot ? std::optional(shot->at) : std::nullopt, c);
        if (shot) {
            EXPECT_FALSE(shot->file.empty());
        }
    }
}

// The whole text is the moment here, so a colon is refused even with nothing after it.
TEST(RunScript, TheEndOfARunIsAMomentAloneCountedLikeAScreenshot) {
    const MomentCase ends[] = {
        {"500", true, 500},
        {"0", false},
        {"EndRace", true, 0, "EndRace"},
        {"EndRace+560", true, 560, "EndRace"},
        {"RaceDead#2+40", true, 40, "RaceDead", 2},
        {"EndRace+560:", false},
        {"500:x.png", false},
        {"NoSuchEvent+5", false},
        {"", false},
    };
    for (const MomentCase& c : ends)
        expectMoment(frontend::parseEnd(c.text), c);
}

// raisedAt gives the frame in which the awaited occurrence was raised, without the moment's own
// offset: the second RaceDead comes in frame 700, so the answer is 700 and not 740. Until then it
// is -1.
TEST(RunScript, AMomentGetsTheRunFrameOfItsOccurrenceOfTheEvent) {
    // Declared outside the inner block because ScriptMoments is given their addresses; they
    // outlive it.
    const ScriptMoment secondDeath{40, "RaceDead", 2}, firstEnd{0, "EndRace", 1}, atFrame{12, "", 1};
    // Taken before the ScriptMoments exists and compared after the block has destroyed it, so a
    // subscription left behind would show as a higher count.
    const auto subscribersBefore = EventManager::totalSubscriberCount();
    {
        frontend::ScriptMoments moments({&secondDeath, &firstEnd, &atFrame});
        EXPECT_EQ(moments.raisedAt(secondDeath), -1);
        // The frame is set before the event is raised, since an event counts for the frame set
        // last.
        moments.setFrame(100);
        EventManager::OnRaceDead(4.0f);
        EXPECT_EQ(moments.raisedAt(secondDeath), -1) << "only the first so far";
        moments.setFrame(700);
        EventManager::OnRaceDead(4.0f);
        // A third death in the same frame: going past the awaited occurrence must not lose the
        // answer.
        EventManager::OnRaceDead(4.0f);
        EXPECT_EQ(moments.raisedAt(secondDeath), 700);
        EXPECT_EQ(moments.raisedAt(firstEnd), -1);
        moments.setFrame(800);
        EventManager::OnEndRace();
        EXPECT_EQ(moments.raisedAt(firstEnd), 800);
        EXPECT_EQ(moments.raisedAt(atFrame), -1) << "a plain frame waits for no event";
    }
    EXPECT_EQ(EventManager::totalSubscriberCount(), subscribersBefore) << "it lets go of the events";
}

TEST(RunScript, PadInputsReadByNameAtAFrameOrAfterAnEvent) {
    using Input = frontend::ScriptedPad::Input;
    // For a text that must be refused, frame and input only fill the row and are not compared.
    struct Case {
        const char* text;
        bool reads;
        int frame;
        Input input;
    };
    // Names must match exactly: "A" in capitals and "a" with a trailing space are both refused. As
    // with presses, a plain frame may be 0.
    const Case cases[] = {{"0:a", true, 0, Input::A},
                          {"120:b", true, 120, Input::B},
                          {"7:start", true, 7, Input::Start},
                          {"8:up", true, 8, Input::Up},
                          {"9:down", true, 9, Input::Down},
                          {"10:left", true, 10, Input::Left},
                          {"11:right", true, 11, Input::Right},
                          {"12:stick-left", true, 12, Input::StickLeft},
                          {"13:stick-right", true, 13, Input::StickRight},
                          {"EndRace+20:a", true, 20, Input::A},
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
        // A rightly refused text has no value to look into, so the loop moves on before read is
        // dereferenced.
        if (!read) continue;
        EXPECT_EQ(read->at.frame, c.frame) << c.text;
        EXPECT_EQ(read->input, c.input) << c.text;
    }
}

}  // namespace
