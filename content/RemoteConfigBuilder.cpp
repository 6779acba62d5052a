#include "content/RemoteConfigBuilder.h"

#include "content/RemoteDocuments.h"

#include <climits>
#include "game/remoteconfig/GoogleDatabase.h"

namespace content {

GoogleDatabase& RemoteConfigBuilder::build(engine::Scene& scene, CameraFollow* camera,
                                           const RemoteConfigSettings& settings) {
    Quindar::GoogleSpreadsheet::passPhrase = settings.passPhrase;
    Quindar::GoogleSpreadsheet::requestOptions = settings.transfers;

    engine::GameObject& object = scene.createObject("GoogleDatabase");
    auto& database = object.addComponent<GoogleDatabase>();
    database.databaseType = settings.databaseType;
    database.camera = camera;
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
        client.webServiceUrl = settings.webServiceUrl.empty() ? "" : settings.webServiceUrl + "/" + names[i];
        engine::GameObject& sheet = scene.createObject("GoogleSheet_" + names[i]);
        sheet.transform().setParent(&object.transform());
        *slots[i] = &sheet.addComponent<Quindar::GoogleSpreadsheet>(client);
    }
    return database;
}

}  // namespace content
