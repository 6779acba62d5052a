// One game-services achievement as the bridge reports it: its identifier and whether the player has it.
#pragma once

#include <string>

class AchievementInfo {
public:
    AchievementInfo(std::string id, bool obtained) : id(std::move(id)), obtained(obtained) {}

    const std::string& Id() const { return id; }
    bool Obtained() const { return obtained; }
    void setObtained(bool value) { obtained = value; }

    std::string id;
    bool obtained = false;
};
