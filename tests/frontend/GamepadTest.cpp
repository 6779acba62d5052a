// A game controller through SDL's virtual joystick, as a player plugs one in: the pad and the left
// stick steer, A confirms, B goes back, Start pauses; plugging in and out is noticed.
#include "frontend/Gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a Gamepad with a virtual SDL controller and compares the key presses it reports with the
// expected list. A test changes the virtual device, pump turns the change into SDL events and
// hands them to the pad, and the pad's callback appends to presses. The fixture plugs the device
// in before each test and clears the list, so a test sees just its own presses.
struct Press {
    engine::Key key;
    bool down;
    bool operator==(const Press&) const = default;
};

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this hint SDL drops joystick input while no window of the program has the focus,
        // and this test opens no window.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // The pad learns of the device from SDL's queued events, so connected() is 1 only after
        // this pump.
        pump();
        ASSERT_EQ(pad.connected(), 1);
        presses.clear();
    }
    // Runs even when SetUp failed halfway, hence the two guards; the handle is closed before its
    // device is detached.
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_Quit();
    }
    // Setting a virtual button or axis only stores the value; SDL_JoystickUpdate turns it into
    // events, which the loop then drains.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            pad.handle(event);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    // share runs from -1 (full left) to 1 (full right); scaling by 32767 keeps both ends within
    // Sint16.
    void stickX(float share) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(share * 32767.0f));
        pump();
    }

    // Declared before pad, whose callback writes here, so it is built first and destroyed last.
    std::vector<Press> presses;
    frontend::Gamepad pad{[this](engine::Key k, bool d) { presses.push_back({k, d}); }};
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, EachButtonIsTheKeyThatDoesTheSame) {
    struct Case {
        SDL_GameControllerButton button;
        engine::Key key;
    };
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, engine::Key::Left},
                          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, engine::Key::Right},
                          {SDL_CONTROLLER_BUTTON_DPAD_UP, engine::Key::Up},
                          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, engine::Key::Down},
                          {SDL_CONTROLLER_BUTTON_A, engine::Key::Enter},
                          {SDL_CONTROLLER_BUTTON_B, engine::Key::Back},
                          {SDL_CONTROLLER_BUTTON_START, engine::Key::P}};
    for (const Case& c : cases) {
        presses.clear();
        button(c.button, true);
        button(c.button, false);
        EXPECT_EQ(presses, (std::vector<Press>{{c.key, true}, {c.key, false}}))
            << SDL_GameControllerGetStringForButton(c.button);
    }
    presses.clear();
    button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(presses.empty()) << "a button without a use does nothing";
}

// Pressing and letting go have different thresholds, so a stick wavering around one point doesn't
// repeat the key: 0.8 presses, 0.4 still holds, 0.1 releases.
TEST_F(GamepadTest, TheStickSteersOncePerPushAndLetsGoNearTheCentre) {
    stickX(-0.3f);  // a slight lean is no press
    EXPECT_TRUE(presses.empty());
    stickX(-0.8f);
    stickX(-0.4f);  // between the two points it stays held
    stickX(-1.0f);
    EXPECT_EQ(presses, (std::vector<Press>{{engine::Key::Left, true}}));
    stickX(0.0f);
    stickX(0.9f);
    stickX(0.1f);
    EXPECT_EQ(presses, (std::vector<Press>{{engine::Key::Left, true},
                                           {engine::Key::Left, false},
                                           {engine::Key::Right, true},
                                           {engine::Key::Right, false}}));
}

TEST_F(GamepadTest, APadPulledOutWhileSteeringLetsGoAndOneReplugsIn) {
    stickX(1.0f);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    // Marks the device as gone, as the null handle does above, so TearDown won't release either
    // twice if the test stops here.
    device = -1;
    pump();
    EXPECT_EQ(pad.connected(), 0);
    // The release comes from the unplugging itself, as the stick never returned to the centre;
    // otherwise the key would stay held.
    EXPECT_EQ(presses, (std::vector<Press>{{engine::Key::Right, true}, {engine::Key::Right, false}}));
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = SDL_JoystickOpen(device);
    pump();
    EXPECT_EQ(pad.connected(), 1);
}

}  // namespace
