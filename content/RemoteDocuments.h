// The seven remote configuration documents as the game ships them: made from data/ (the scene's
// tuning, camera.json, spawn.json, traffic.json), so the shipped copy plays exactly as the data
// files do. tools/sheet-documents writes them into data/GoogleSpreadSheets/ and a service folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/CameraSettings.h"
#include "content/SceneData.h"
#include "content/SpawnSettings.h"
#include "content/TrafficSettings.h"

class CameraFollow;

namespace content {

struct RemoteDocument {
    std::string dataName;  // "racers", "upgrades", ...: the client's data name and the file name
    std::string json;      // the whole document: sheets, version, build, buildDate
};

class RemoteDocuments {
public:
    RemoteDocuments() = delete;

    // The data names of the seven documents, in the order the reader requests them.
    static const std::vector<std::string>& dataNames();

    // The documents of the given tuning. Their version is "shipped-" and a hash of their sheets, so a
    // service serving the same sheets reports them current.
    static std::vector<RemoteDocument> build(const CoreConfig& config, const CameraFollow& camera,
                                             const std::vector<SpawnObj>& spawnList, const TrafficSettings& traffic);

    // The same from the files of a data folder (scene.json, camera.json, spawn.json, traffic.json);
    // the refusal of the first file that does not load otherwise.
    struct Result {
        std::vector<RemoteDocument> documents;
        std::string error;
        bool ok() const { return error.empty(); }
    };
    static Result fromDataFolder(const std::filesystem::path& dataDir);
};

}  // namespace content
