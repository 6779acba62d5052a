// libFuzzer target for every data file loader: the same bytes are handed to the scene loader and
// to each settings loader. Each must accept or refuse with one message; none may crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/CameraSettings.h"
#include "content/RacingSettings.h"
#include "content/SceneDataLoader.h"
#include "content/SpawnSettings.h"
#include "content/TrackSettings.h"
#include "content/TrafficSettings.h"
#include "content/models/VehicleStyles.h"
#include "content/ui/ScreenDevices.h"
#include "engine/core/Log.h"
#include "game/platform/AppEventHandlerData.h"

namespace {

void checkMessage(const std::string& error) {
    if (error.size() > 1000 || error.find('\n') != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log().set_level(spdlog::level::off);  // refusals are logged; thousands a second help no one
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkMessage(content::SceneDataLoader::parse(text, "scene.json").error);
    checkMessage(content::TrackSettings::parse(text, "track.json").error);
    checkMessage(content::SpawnSettings::parse(text, "spawn.json").error);
    checkMessage(content::CameraSettings::parse(text, "camera.json").error);
    checkMessage(content::TrafficSettings::parse(text, "traffic.json").error);
    checkMessage(content::VehicleStyles::parse(text, "vehicles.json").error);
    checkMessage(content::ScreenDevices::parse(text, "screens.json").error);
    checkMessage(content::RacingSettings::parse(text, "racing.json").error);
    (void)AppEventHandlerData::parse(text, "AppEventHandlerData.json");
    return 0;
}
