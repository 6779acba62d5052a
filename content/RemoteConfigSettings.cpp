/*
 * Turns the JSON text of the remote configuration into a settings value, starting from the
 * struct's defaults and overwriting what the document gives. loadForGame picks the file, loadFile
 * hands its text to parse, and parse runs read inside readDocument, which supplies the message for
 * a refused document. Each range is checked right after its key is read, and transfer times given
 * in seconds are converted to the milliseconds the transfer options hold.
 */
#include "content/RemoteConfigSettings.h"

#include "content/JsonReading.h"
#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using json::Json;
using json::refuse;

RemoteConfigSettings read(const Json& document) {
    const json::Fields f(
        document, "",
        {"about", "databaseType", "webServiceUrl", "passPhrase", "printDebug", "updatingDataTimeout",
         "invalidDataRetries", "delayBetweenRetries", "recheckDataEachSeconds", "recheckTickTime",
         "refreshTemporalDataOnApplicationUpdate", "connectTimeoutSeconds", "totalTimeoutSeconds",
         "maxRedirects", "maxAnswerBytes"},
        {.suggestKeys = true});
    RemoteConfigSettings s;
    std::string about;
    // Read into a local that is then dropped, so the notes go nowhere but must still be text.
    f.optional("about", about, json::readText);
    std::string type = "Real";
    f.optional("databaseType", type, json::readText);
    if (type == "Real") {
        s.databaseType = GoogleDatabase::DatabaseType::Real;
    } else if (type == "Test") {
        s.databaseType = GoogleDatabase::DatabaseType::Test;
    } else if (type == "Disabled") {
        s.databaseType = GoogleDatabase::DatabaseType::Disabled;
    } else {
        refuse(f.at("databaseType"), "unknown database type \"" + type + "\" (one of Real, Test, Disabled)");
    }
    f.optional("webServiceUrl", s.webServiceUrl, json::readText);
    if (!s.webServiceUrl.empty() && s.webServiceUrl.rfind("http://", 0) != 0 &&
        s.webServiceUrl.rfind("https://", 0) != 0)
        refuse(f.at("webServiceUrl"), "expected an http:// or https:// address");
    // The document name is appended as a last path part; after a ? or # it would land in the query
    // or fragment instead.
    if (s.webServiceUrl.find_first_of("?# \t\r\n") != std::string::npos)
        refuse(f.at("webServiceUrl"), "the base address may hold no query, fragment or spaces");
    f.optional("passPhrase", s.passPhrase, json::readText);
    f.optional("printDebug", s.client.printDebug, json::readBoolean);
    f.optional("refreshTemporalDataOnApplicationUpdate", s.client.refreshTemporalDataOnApplicationUpdate,
               json::readBoolean);
    // The check runs on the target even when the key is absent, so a default has to satisfy it as
    // well.
    const auto seconds = [&f](std::string_view key, float& target) {
        f.optional(key, target, json::readFloat);
        if (target < 0.0f) refuse(f.at(key), "must be 0 or more, found " + json::number(target));
    };
    const auto count = [&f](std::string_view key, int& target, int lowest) {
        f.optional(key, target, json::readInt);
        if (target < lowest)
            refuse(f.at(key),
                   "must be " + std::to_string(lowest) + " or more, found " + std::to_string(target));
    };
    seconds("updatingDataTimeout", s.client.updatingDataTimeout);
    count("invalidDataRetries", s.client.invalidDataRetries, 0);
    seconds("delayBetweenRetries", s.client.delayBetweenRetries);
    count("recheckDataEachSeconds", s.client.recheckDataEachSeconds, 1);
    seconds("recheckTickTime", s.client.recheckTickTime);
    // The helper lets 0 through, but this one must be strictly positive.
    if (s.client.recheckTickTime <= 0.0f) refuse(f.at("recheckTickTime"), "must be above 0");
    // Seeded from the defaults in seconds, so an absent key still has a value to convert back. The
    // casts below drop fractions of a millisecond: 2.5 gives 2500 and 0.0125 gives 12.
    float connect = static_cast<float>(s.transfers.connectTimeoutMs) / 1000.0f;
    float total = static_cast<float>(s.transfers.totalTimeoutMs) / 1000.0f;
    seconds("connectTimeoutSeconds", connect);
    seconds("totalTimeoutSeconds", total);
    s.transfers.connectTimeoutMs = static_cast<long>(connect * 1000.0f);
    s.transfers.totalTimeoutMs = static_cast<long>(total * 1000.0f);
    int redirects = static_cast<int>(s.transfers.maxRedirects);
    count("maxRedirects", redirects, 0);
    s.transfers.maxRedirects = redirects;
    // Goes through an int, so the file can set at most 2147483647 bytes.
    int maxBytes = static_cast<int>(s.transfers.maxBodyBytes);
    count("maxAnswerBytes", maxBytes, 1);
    s.transfers.maxBodyBytes = static_cast<std::size_t>(maxBytes);
    return s;
}

}  // namespace

RemoteConfigSettings::Result RemoteConfigSettings::parse(std::string_view text, const std::string& fileName) {
    Result result;
    // The settings are assigned only after read has returned a whole value, so a partly read one
    // is never stored.
    if (auto error =
            json::readDocument(text, fileName, json::DuplicatePlace::LastKey,
                               [&result](const Json& document) { result.settings = read(document); }))
        result.error = std::move(*error);
    return result;
}

RemoteConfigSettings::Result RemoteConfigSettings::loadFile(const std::filesystem::path& file) {
    return json::loadResult<Result>(file, &RemoteConfigSettings::parse);
}

RemoteConfigSettings RemoteConfigSettings::loadForGame() {
    std::error_code error;
    const std::filesystem::path local = engine::AppPaths::dataDir() / "remoteconfig.json";
    // The error_code overload does not throw; a path that cannot be examined counts as absent and
    // the shipped file is taken. Once the local file is chosen there is no second try: if it is
    // refused, the built-in defaults apply, not the shipped file.
    const std::filesystem::path file = std::filesystem::is_regular_file(local, error)
                                           ? local
                                           : engine::AppPaths::resource("remoteconfig.json");
    Result result = loadFile(file);
    if (result.ok()) return *result.settings;
    engine::log().error("Remote configuration settings refused, the shipped copies serve: {}", result.error);
    return {};
}

}  // namespace content
