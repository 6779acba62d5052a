// The leaderboard button: a signed-in player sees the leaderboard; anyone else is asked whether to
// sign in first, and a yes signs in and opens the leaderboard once the sign-in succeeds.
#pragma once

#include <memory>

#include "engine/Engine.h"

namespace Quindar {
class Dialog;
}

class UILeaderboard : public engine::Behaviour {
public:
    void onEnable() override;
    void onDestroy() override;
    void press();
    void signInAnswer(bool yes);

private:
    std::weak_ptr<Quindar::Dialog> question;
};
