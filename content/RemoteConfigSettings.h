// How the game reaches the spreadsheet service: data/remoteconfig.json, or a remoteconfig.json in
// the data folder (saved progress) that overrides it, so a designer points one machine at a local
// service without touching the shipped files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/LoadResult.h"
#include "engine/net/WebRequest.h"
#include "game/remoteconfig/GoogleDatabase.h"
#include "game/remoteconfig/GoogleSpreadsheet.h"

namespace content {

// The file is one JSON object, every key optional:
//
//   about                      text: notes; not read by the game
//   databaseType               "Real" (download at most once a day), "Test" (every start), "Disabled"
//   webServiceUrl              base address; each document is asked at <webServiceUrl>/<dataName>.
//                              Empty (the shipped value): no requests, the shipped copies serve
//   passPhrase                 the service's pass phrase; never logged. Empty by default: the game
//                              carries no built-in secret
//   printDebug                 true: the clients write their "[GoogleSpreadsheets][...]" lines
//   updatingDataTimeout, invalidDataRetries, delayBetweenRetries, recheckDataEachSeconds,
//   recheckTickTime, refreshTemporalDataOnApplicationUpdate
//                              the clients' settings (seconds of real time; 2147483647 turns the
//                              periodic check off)
//   connectTimeoutSeconds, totalTimeoutSeconds, maxRedirects, maxAnswerBytes
//                              limits of each transfer
//
// Refused, with "<file>: <key>: <what is wrong>": text that is not JSON, an unknown key, a value of
// the wrong type, an address that is not http:// or https://, a negative time or count.
struct RemoteConfigSettings {
    GoogleDatabase::DatabaseType databaseType = GoogleDatabase::DatabaseType::Real;
    std::string webServiceUrl;
    std::string passPhrase;
    Quindar::GoogleSpreadsheet::Settings client;  // webServiceUrl and dataName are set per document
    engine::WebRequestOptions transfers;

    using Result = engine::json::LoadResult<RemoteConfigSettings>;
    static Result parse(std::string_view text, const std::string& fileName);
    static Result loadFile(const std::filesystem::path& file);
    // The game's settings: the data folder's file when there is one, else the shipped one; a refused
    // file is logged and the defaults (offline, shipped copies) apply.
    static RemoteConfigSettings loadForGame();
};

}  // namespace content
