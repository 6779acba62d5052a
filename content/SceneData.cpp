// The start-up summary of a loaded scene: the build variant and the roster on one line.
#include "content/SceneData.h"

#include "content/VariantNames.h"

namespace content {

std::string SceneData::summary() const {
    std::string line{nameOf(config.gameDirection)};
    if (config.gameDirection == GameDirection::Static) {
        line += " (";
        line += nameOf(config.gameStaticType);
        line += ")";
    }
    line += " · ";
    line += nameOf(config.playersCategory);
    line += " · shots ";
    line += nameOf(config.gameShots);
    line += " · ramps ";
    line += nameOf(config.gameRamps);
    line += " · ";
    line += nameOf(config.gameEnvironment);
    line += " · ";
    line += nameOf(config.gameDaytime);
    line += " · ";
    line += std::to_string(racers.size());
    line += racers.size() == 1 ? " racer" : " racers";
    for (size_t i = 0; i < racers.size(); ++i) {
        line += i == 0 ? ": " : ", ";
        line += racers[i].name;
    }
    return line;
}

}  // namespace content
