// Puts the remote configuration into the scene: the reader and its seven spreadsheet clients, one
// per document, set up from the remote configuration settings.
#pragma once

#include <vector>

#include "content/RemoteConfigSettings.h"
#include "content/RemoteDocuments.h"
#include "engine/Engine.h"

class CameraFollow;
class GoogleDatabase;

namespace content {

class RemoteConfigBuilder {
public:
    RemoteConfigBuilder() = delete;

    // Must run after the configuration registers and before the racer registry starts: the reader
    // asks for its documents when it first runs, and its answers retune the races.
    // `sceneDocuments` are the documents of the scene's own data (RemoteDocuments::build): a shipped
    // copy that differs from its document is not used offline, so it cannot overwrite the scene.
    static GoogleDatabase& build(engine::Scene& scene, CameraFollow* camera,
                                 const RemoteConfigSettings& settings,
                                 const std::vector<RemoteDocument>& sceneDocuments);
};

}  // namespace content
