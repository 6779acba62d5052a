// Loads the app settings file over the built-in defaults, field by field through the strict reader,
// so one bad value costs only that value and the log names the file and the key.
#include "game/platform/AppEventHandlerData.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/data/JsonReading.h"

// Builds one settings record from JSON text, starting with the header's default values and
// overwriting them key by key. Instance() goes through loadFrom, which reads the file, to parse,
// which hands each key to FieldReader together with a reader function for its type. Those
// functions reject a bad value by throwing a Refusal through json::refuse, and FieldReader catches
// it, so the failure ends at that key. Faults of the document as a whole are caught in parse and
// yield the plain defaults.
std::unique_ptr<AppEventHandlerData> AppEventHandlerData::instance;

namespace {

namespace json = engine::json;
using json::Json;
using Account = AppEventHandlerData::Account;
using PrizeType = AppEventHandlerData::PrizeType;

constexpr const char* kFileName = "AppEventHandlerData.json";

// Serves both directions: readAccount goes from name to value, nameOf from value to name. A new
// Account needs a row here and a larger array size; without the row its name is refused and nameOf
// answers "None".
constexpr std::array<std::pair<std::string_view, Account>, 10> kAccounts{
    {{"None", Account::None},
     {"Quindar", Account::Quindar},
     {"Pellworth", Account::Pellworth},
     {"Tavimoor", Account::Tavimoor},
     {"Dunmere", Account::Dunmere},
     {"Corvantis", Account::Corvantis},
     {"Ostrivel", Account::Ostrivel},
     {"Marzeno", Account::Marzeno},
     {"Kestrava", Account::Kestrava},
     {"CustomAccount", Account::CustomAccount}}};

// The typed reads of this file, on top of the shared ones.
Account readAccount(const Json& value, const std::string& place) {
    const std::string name = json::readText(value, place);
    // The match is exact, case included: "Pellworth" is accepted, "pellworth" is refused.
    for (const auto& [accountName, account] : kAccounts)
        if (accountName == name) return account;
    // Must not return: no return statement follows, so the function relies on refuse leaving by an
    // exception.
    json::refuse(place, "\"" + json::printable(name, 40) +
                            "\" is not an account name (None, Quindar, Pellworth, ..., CustomAccount)");
}

PrizeType readPrize(const Json& value, const std::string& place) {
    const std::string name = json::readText(value, place);
    if (name == "Free") return PrizeType::Free;
    if (name == "Coins") return PrizeType::Coins;
    json::refuse(place, "\"" + json::printable(name, 40) + "\" is neither \"Free\" nor \"Coins\"");
}

// A price or a delay: a whole number from 0.
int32_t readCount(const Json& value, const std::string& place) {
    const int32_t count = json::readInt(value, place);
    // Zero passes, so a price or delay of 0 is a real value and not a sign of a missing one.
    if (count < 0) json::refuse(place, "must not be negative, found " + std::to_string(count));
    return count;
}

// All or nothing: a refusal from one entry leaves this function and discards the entries gathered
// so far. With readCount, [100, -1, 300] fails at the second entry, so the target keeps its whole
// former list instead of receiving just 100.
template <class T, class ReadEntry>
std::vector<T> readList(const Json& value, const std::string& place, ReadEntry readEntry) {
    if (!value.is_array()) json::refuse(place, "expected a list, found " + json::describe(value));
    // Checked before the loop, so an overlong list is turned down before its entries are read.
    json::requireAtMost(value, place);
    std::vector<T> entries;
    for (size_t i = 0; i < value.size(); ++i)
        entries.push_back(readEntry(value[i], json::element(place, i)));
    // An empty list in the file is a valid value: it comes back empty and replaces the default
    // entries.
    return entries;
}

// Lets negative numbers through, unlike readCounts; the achievement points are read with it.
std::vector<int32_t> readInts(const Json& value, const std::string& place) {
    return readList<int32_t>(value, place, json::readInt);
}

std::vector<int32_t> readCounts(const Json& value, const std::string& place) {
    return readList<int32_t>(value, place, readCount);
}

std::vector<std::string> readTexts(const Json& value, const std::string& place) {
    return readList<std::string>(value, place, json::readText);
}

// Reads the file's values one at a time through the strict reader: a refused value is logged with
// its place and reason and keeps its default, so one bad value costs only that value.
class FieldReader {
public:
    explicit FieldReader(std::string fileName) : file(std::move(fileName)) {}

    // The place and the reason can hold text from the file (readAccount quotes the name it was
    // given), so both pass through printable before they reach the log.
    void keepDefault(const json::Refusal& refusal) const {
        engine::log().warn("AppEventHandlerData: {}: {}: {}; keeping the default", file,
                           json::printable(refusal.place, 120), json::printable(refusal.reason, 200));
    }

    // A misspelt key shows up here, while the field it was meant for silently keeps its default.
    void reportUnknown(const json::Fields& fields) const {
        for (const std::string& place : fields.unknownKeys())
            engine::log().warn("AppEventHandlerData: {}: {}: unknown key; ignored", file,
                               json::printable(place, 120));
    }

    // Reads `key` of `fields` into `target` with `read`; the default stays on a refusal.
    template <class T, class Read>
    void value(const json::Fields& fields, std::string_view key, T& target, Read read) const {
        // Two kinds of failure end here. A Refusal brings its own place; the JSON type's own
        // exception does not, so its place is made from the key. Catching both lets the reads
        // after this one go on.
        try {
            fields.optional(key, target, read);
        } catch (const json::Refusal& refusal) {
            keepDefault(refusal);
        } catch (const Json::exception& error) {
            keepDefault({fields.at(key), json::withoutExceptionTag(error.what())});
        }
    }

    // Kept apart from value() because one bad racer must not cost the catalogue. A fault of the
    // list itself keeps the former list, a fault of an entry stays in that entry, and a fault of a
    // field stays in that field.
    void products(const json::Fields& fields, std::string_view key,
                  std::vector<AppEventHandlerData::PlayerData>& out) const {
        const Json* list = fields.find(key);
        // An absent key is no fault: the former list stays and nothing is logged.
        if (list == nullptr) return;
        const std::string place = fields.at(key);
        try {
            if (!list->is_array()) json::refuse(place, "expected a list, found " + json::describe(*list));
            json::requireAtMost(*list, place);
        } catch (const json::Refusal& refusal) {
            return keepDefault(refusal);
        }
        std::vector<AppEventHandlerData::PlayerData> racers;
        for (size_t i = 0; i < list->size(); ++i) {
            // A broken entry keeps its place, so the racer indexes after it stay right.
            AppEventHandlerData::PlayerData& racer = racers.emplace_back();
            // Since product() reads its fields through value(), which catches their refusals, what
            // arrives here concerns the entry as a whole. The racer then stays as PlayerData
            // starts out: Free, 0 coins, no upgrade prices. If the second of three entries is
            // refused, the third still has index 2.
            try {
                product((*list)[i], json::element(place, i), racer);
            } catch (const json::Refusal& refusal) {
                keepDefault(refusal);
            }
        }
        // Replaces the former list in one step once the loop is done; racers are never added to
        // the ones already there.
        out = std::move(racers);
    }

private:
    void product(const Json& entry, const std::string& place, AppEventHandlerData::PlayerData& racer) const {
        // A new racer key needs a name in this list as well as a read below, or it is logged as
        // unknown.
        const json::Fields fields(entry, place,
                                  {"analytic", "prize", "coins", "upgradeSpeedCoins", "upgradeTurboCoins",
                                   "upgradeComboCoins", "upgradeHitCoins"},
                                  {.ignoreUnknownKeys = true});
        reportUnknown(fields);
        value(fields, "analytic", racer.analytic, json::readText);
        value(fields, "prize", racer.prize, readPrize);
        // Each field stands alone: an entry with prize "Coins" and coins -5 keeps the prize it
        // gave and a price of 0, because only the price is refused.
        value(fields, "coins", racer.coins, readCount);
        value(fields, "upgradeSpeedCoins", racer.upgradeSpeedCoins, readCounts);
        value(fields, "upgradeTurboCoins", racer.upgradeTurboCoins, readCounts);
        value(fields, "upgradeComboCoins", racer.upgradeComboCoins, readCounts);
        value(fields, "upgradeHitCoins", racer.upgradeHitCoins, readCounts);
    }

    std::string file;
};

}  // namespace

std::string AppEventHandlerData::nameOf(Account account) {
    for (const auto& [accountName, value] : kAccounts)
        if (value == account) return std::string(accountName);
    // Reached for a value without a row in the table.
    return "None";
}

AppEventHandlerData& AppEventHandlerData::Instance() {
    // A failed load also yields a record, so the defaults are cached like a good file. A file put
    // right during the run is not seen until resetInstance().
    if (!instance)
        instance = std::make_unique<AppEventHandlerData>(loadFrom(engine::AppPaths::resource(kFileName)));
    return *instance;
}

// Destroys the record, so references obtained from Instance() before this call must not be used
// after it.
void AppEventHandlerData::resetInstance() {
    instance.reset();
}

AppEventHandlerData AppEventHandlerData::loadFrom(const std::filesystem::path& file) {
    AppEventHandlerData data;
    const std::string name = file.string();
    // Only logs. Falling back to the defaults happens because the caller then returns data before
    // any field has been changed.
    const auto useDefaults = [&name](const std::string& why) {
        engine::log().warn("AppEventHandlerData: {} {}; using the built-in defaults (no racer catalogue)",
                           name, why);
    };
    // With an error code, exists() reports a file system error as false instead of throwing, so
    // such an error also ends in the "not found" line.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        useDefaults("not found");
        return data;
    }
    const json::FileText text = json::readFileText(file);
    if (!text.ok()) {
        useDefaults(text.fault);
        return data;
    }
    // The path goes along as the name, so the warnings for single keys point to the same file as
    // the ones above.
    return parse(text.text, name);
}

AppEventHandlerData AppEventHandlerData::parse(std::string_view text, const std::string& name) {
    AppEventHandlerData data;
    const auto useDefaults = [&name](const std::string& why) {
        engine::log().warn("AppEventHandlerData: {} {}; using the built-in defaults (no racer catalogue)",
                           name, why);
    };
    Json root;
    // The whole text is parsed before any key is read, so a syntax error costs all the values,
    // even good ones ahead of it. A missing closing brace, for example, gives the plain defaults.
    try {
        root = json::parseStrict(text, json::DuplicatePlace::Path);
    } catch (const json::Refusal& refusal) {
        useDefaults("is refused at " + json::printable(refusal.place, 120) + " (" + refusal.reason + ")");
        return data;
    } catch (const Json::exception& error) {
        useDefaults("is not valid JSON (" + json::printable(json::withoutExceptionTag(error.what()), 200) +
                    ")");
        return data;
    }
    // Text such as [] or 42 is valid JSON but has no keys to look up, so it is turned away before
    // Fields is built.
    if (!root.is_object()) {
        useDefaults("does not hold a JSON object");
        return data;
    }

    const FieldReader read(name);
    // Names the keys the file may hold. It must stay in step with the reads below: a key read
    // there but absent here would be reported as unknown.
    const json::Fields fields(root, "",
                              {"about",
                               "accountiOS",
                               "accountAndroid",
                               "bundleVersionFree",
                               "bundleVersionFull",
                               "bundleVersionAndroid",
                               "bundleVersionCodeAndroid",
                               "bundleVersionCodeIOS",
                               "bundleIdFree",
                               "bundleIdFull",
                               "bundleIdAndroid",
                               "gameNameFree",
                               "gameNameFull",
                               "gameNameAndroid",
                               "companyNameiOS",
                               "companyNameAndroid",
                               "codeGame",
                               "accountKeyStorePass",
                               "aliasCustomAccount",
                               "accountKeyStoreAliasPass",
                               "teamIDCustom",
                               "teamNameCustom",
                               "leaderboardIdFree",
                               "leaderboardIdFull",
                               "leaderboardIdAndroid",
                               "playerProducts",
                               "playerProductsFullVersion",
                               "notificationsTime",
                               "notificationsText",
                               "Achievements",
                               "AchievementPoints",
                               "dummyIconsCrossPromotion"},
                              {.ignoreUnknownKeys = true});
    read.reportUnknown(fields);
    // Read into a local and then dropped. Reading it still gets a warning logged when its value is
    // refused.
    std::string about;
    read.value(fields, "about", about, json::readText);
    read.value(fields, "accountiOS", data.accountiOS, readAccount);
    read.value(fields, "accountAndroid", data.accountAndroid, readAccount);
    read.value(fields, "bundleVersionFree", data.bundleVersionFree, json::readText);
    read.value(fields, "bundleVersionFull", data.bundleVersionFull, json::readText);
    read.value(fields, "bundleVersionAndroid", data.bundleVersionAndroid, json::readText);
    // The two version codes differ in type, a number for Android and text for iOS, and each reader
    // matches the field it fills.
    read.value(fields, "bundleVersionCodeAndroid", data.bundleVersionCodeAndroid, json::readInt);
    read.value(fields, "bundleVersionCodeIOS", data.bundleVersionCodeIOS, json::readText);
    read.value(fields, "bundleIdFree", data.bundleIdFree, json::readText);
    read.value(fields, "bundleIdFull", data.bundleIdFull, json::readText);
    read.value(fields, "bundleIdAndroid", data.bundleIdAndroid, json::readText);
    read.value(fields, "gameNameFree", data.gameNameFree, json::readText);
    read.value(fields, "gameNameFull", data.gameNameFull, json::readText);
    read.value(fields, "gameNameAndroid", data.gameNameAndroid, json::readText);
    read.value(fields, "companyNameiOS", data.companyNameiOS, json::readText);
    read.value(fields, "companyNameAndroid", data.companyNameAndroid, json::readText);
    read.value(fields, "codeGame", data.codeGame, json::readText);
    read.value(fields, "accountKeyStorePass", data.accountKeyStorePass, json::readText);
    read.value(fields, "aliasCustomAccount", data.aliasCustomAccount, json::readText);
    read.value(fields, "accountKeyStoreAliasPass", data.accountKeyStoreAliasPass, json::readText);
    read.value(fields, "teamIDCustom", data.teamIDCustom, json::readText);
    read.value(fields, "teamNameCustom", data.teamNameCustom, json::readText);
    read.value(fields, "leaderboardIdFree", data.leaderboardIdFree, json::readText);
    read.value(fields, "leaderboardIdFull", data.leaderboardIdFull, json::readText);
    read.value(fields, "leaderboardIdAndroid", data.leaderboardIdAndroid, json::readText);
    // The racer lists go through products() instead of value(), so a bad entry is replaced by a
    // default racer and the list survives.
    read.products(fields, "playerProducts", data.playerProducts);
    read.products(fields, "playerProductsFullVersion", data.playerProductsFullVersion);
    // A list in the file takes the place of the default and is not joined to it: a file with one
    // delay leaves one, not the seven defaults plus one.
    read.value(fields, "notificationsTime", data.notificationsTime, readCounts);
    read.value(fields, "notificationsText", data.notificationsText, readTexts);
    read.value(fields, "Achievements", data.Achievements, readTexts);
    read.value(fields, "AchievementPoints", data.AchievementPoints, readInts);
    read.value(fields, "dummyIconsCrossPromotion", data.dummyIconsCrossPromotion, readTexts);

    // Compared after both reads because each list falls back on its own. A file with three
    // Achievements and no AchievementPoints gives 3 against the 5 default points, so three pairs
    // count. Neither list is trimmed here; AppEventHandler::OnScoreLoaded stops at the shorter
    // length itself.
    if (data.Achievements.size() != data.AchievementPoints.size())
        engine::log().warn(
            "AppEventHandlerData: {}: {} achievements but {} achievement points; only the first {} pairs are "
            "used",
            name, data.Achievements.size(), data.AchievementPoints.size(),
            std::min(data.Achievements.size(), data.AchievementPoints.size()));
    return data;
}
