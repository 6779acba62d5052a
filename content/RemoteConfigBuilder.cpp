/*
 * Creates one database object with a child object for each spreadsheet client, and hands every
 * client its own settings. The pass phrase and the transfer limits are static on the client class,
 * so they are set once, before the clients are created here. Slots, document names and scene
 * documents are matched by index alone. Each scene document is compared with the text of its
 * shipped copy, and the outcome decides whether that client may use the copy.
 */
#include "content/RemoteConfigBuilder.h"

#include "content/RemoteDocuments.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/remoteconfig/NrbfString.h"

#include <climits>
#include "game/remoteconfig/GoogleDatabase.h"

namespace content {

namespace {

// The text of the shipped copy of a document; empty when there is none or it does not read.
std::string shippedText(const std::string& dataName) {
    std::string reason;
    const auto bytes = engine::readWholeFile(
        engine::AppPaths::resource(std::string(Quindar::GoogleSpreadsheet::cacheFolder) + "/" + dataName +
                                   Quindar::GoogleSpreadsheet::shippedExtension),
        Quindar::GoogleSpreadsheet::maxFileBytes, reason);
    if (!bytes) return {};
    return Quindar::NrbfString::deserialize(*bytes).text.value_or("");
}

}  // namespace

GoogleDatabase& RemoteConfigBuilder::build(engine::Scene& scene, CameraFollow* camera,
                                           const RemoteConfigSettings& settings,
                                           const std::vector<RemoteDocument>& sceneDocuments) {
    Quindar::GoogleSpreadsheet::passPhrase = settings.passPhrase;
    Quindar::GoogleSpreadsheet::requestOptions = settings.transfers;

    engine::GameObject& object = scene.createObject("GoogleDatabase");
    auto& database = object.addComponent<GoogleDatabase>();
    database.databaseType = settings.databaseType;
    database.camera = camera;
    // Same order as RemoteDocuments::dataNames(): names[0], racers, fills sheetPlayer and
    // names[6], opponent, fills sheetOpponent. The loop below indexes this array by name, so a new
    // document name needs a slot here too.
    Quindar::GoogleSpreadsheet** slots[] = {&database.sheetPlayer,      &database.sheetUpgrades,
                                            &database.sheetCheckpoints, &database.sheetGeneralConfig,
                                            &database.sheetSpawn,       &database.sheetCamera,
                                            &database.sheetOpponent};
    const auto& names = RemoteDocuments::dataNames();
    for (size_t i = 0; i < names.size(); ++i) {
        Quindar::GoogleSpreadsheet::Settings client = settings.client;
        if (settings.databaseType == GoogleDatabase::DatabaseType::Disabled) {
            client.checkDataOnStart = false;  // switched off: no client asks the service on its own either
            client.recheckDataEachSeconds = INT_MAX;
        }
        client.dataName = names[i];
        const std::string& own = i < sceneDocuments.size() ? sceneDocuments[i].json : std::string();
        // An exact text comparison: different spacing or key order counts as a difference just as
        // a changed number does. Where sceneDocuments is shorter than the names, the empty string
        // stands in for the scene's document.
        client.useShippedCopy = own == shippedText(names[i]);
        if (!client.useShippedCopy)
            engine::log().info(
                "Remote configuration: the shipped {} document holds other values than this scene; "
                "offline, the scene's own values stay",
                names[i]);
        client.webServiceUrl = settings.webServiceUrl.empty() ? "" : settings.webServiceUrl + "/" + names[i];
        engine::GameObject& sheet = scene.createObject("GoogleSheet_" + names[i]);
        sheet.transform().setParent(&object.transform());
        *slots[i] = &sheet.addComponent<Quindar::GoogleSpreadsheet>(client);
    }
    return database;
}

}  // namespace content
