// Puts the remote configuration into the scene: the reader and its seven spreadsheet clients, one
// per document, set up from the remote configuration settings.
#pragma once

#include "content/RemoteConfigSettings.h"
#include "engine/Engine.h"

class CameraFollow;
class GoogleDatabase;

namespace content {

class RemoteConfigBuilder {
public:
    RemoteConfigBuilder() = delete;

    // Must run after the configuration registers and before the racer registry starts: the reader
    // asks for its documents when it first runs, and its answers retune the races.
    static GoogleDatabase& build(engine::Scene& scene, CameraFollow* camera,
                                 const RemoteConfigSettings& settings);
};

}  // namespace content
