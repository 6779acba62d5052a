// Loads the app settings file over the built-in defaults, field by field, so one bad value costs only
// that value and the log names the file and the key.
#include "game/platform/AppEventHandlerData.h"

#include <array>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "engine/app/AppPaths.h"
#include "engine/core/Log.h"

std::unique_ptr<AppEventHandlerData> AppEventHandlerData::instance;

namespace {

using nlohmann::json;
using Account = AppEventHandlerData::Account;
using PrizeType = AppEventHandlerData::PrizeType;

constexpr const char* kFileName = "AppEventHandlerData.json";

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

// Reads typed values out of one file's JSON, logging each problem once.
class FieldReader {
public:
    explicit FieldReader(std::string fileName) : file(std::move(fileName)) {}

    void problem(const std::string& key, const std::string& what) const {
        engine::log().warn("AppEventHandlerData: {}: \"{}\" {}; keeping the default", file, key, what);
    }

    void text(const json& object, const char* key, std::string& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_string()) return problem(key, "is not a text");
        out = it->get<std::string>();
    }

    bool toInt(const json& value, int32_t& out) const {
        if (!value.is_number_integer()) return false;
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }

    void integer(const json& object, const std::string& key, int32_t& out, bool nonNegative = false,
                 const std::string& prefix = {}) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        int32_t value = 0;
        if (!toInt(*it, value)) return problem(prefix + key, "is not a 32-bit whole number");
        if (nonNegative && value < 0) return problem(prefix + key, "is negative");
        out = value;
    }

    void intList(const json& object, const std::string& key, std::vector<int32_t>& out,
                 bool nonNegative = false, const std::string& prefix = {}) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_array()) return problem(prefix + key, "is not a list");
        std::vector<int32_t> values;
        for (const auto& item : *it) {
            int32_t value = 0;
            if (!toInt(item, value))
                return problem(prefix + key, "holds an entry that is not a 32-bit whole number");
            if (nonNegative && value < 0) return problem(prefix + key, "holds a negative entry");
            values.push_back(value);
        }
        out = std::move(values);
    }

    void textList(const json& object, const char* key, std::vector<std::string>& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_array()) return problem(key, "is not a list");
        std::vector<std::string> values;
        for (const auto& item : *it) {
            if (!item.is_string()) return problem(key, "holds an entry that is not a text");
            values.push_back(item.get<std::string>());
        }
        out = std::move(values);
    }

    void account(const json& object, const char* key, Account& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_string()) {
            const auto name = it->get<std::string>();
            for (const auto& [accountName, value] : kAccounts) {
                if (accountName == name) {
                    out = value;
                    return;
                }
            }
        }
        problem(key, "is not an account name (None, Quindar, Pellworth, ..., CustomAccount)");
    }

    void products(const json& object, const char* key,
                  std::vector<AppEventHandlerData::PlayerData>& out) const {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_array()) return problem(key, "is not a list");
        std::vector<AppEventHandlerData::PlayerData> list;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            AppEventHandlerData::PlayerData racer;
            // A broken entry keeps its place, so the racer indexes after it stay right.
            if (!entry.is_object()) {
                problem(path, "is not an object");
                list.push_back(racer);
                continue;
            }
            product(entry, path, racer);
            list.push_back(std::move(racer));
        }
        out = std::move(list);
    }

    void unknownKeys(const json& object, std::initializer_list<std::string_view> known,
                     const std::string& where) const {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (const auto k : known)
                isKnown = isKnown || k == key;
            if (!isKnown)
                engine::log().warn("AppEventHandlerData: {}: unknown key \"{}{}\"; ignored", file, where,
                                   key);
        }
    }

private:
    void product(const json& entry, const std::string& path, AppEventHandlerData::PlayerData& racer) const {
        unknownKeys(entry,
                    {"analytic", "prize", "coins", "upgradeSpeedCoins", "upgradeTurboCoins",
                     "upgradeComboCoins", "upgradeHitCoins"},
                    path + ".");
        if (const auto a = entry.find("analytic"); a != entry.end()) {
            if (a->is_string())
                racer.analytic = a->get<std::string>();
            else
                problem(path + ".analytic", "is not a text");
        }
        if (const auto p = entry.find("prize"); p != entry.end()) {
            if (p->is_string() && p->get<std::string>() == "Free")
                racer.prize = PrizeType::Free;
            else if (p->is_string() && p->get<std::string>() == "Coins")
                racer.prize = PrizeType::Coins;
            else
                problem(path + ".prize", "is neither \"Free\" nor \"Coins\"");
        }
        const std::string prefix = path + ".";
        integer(entry, "coins", racer.coins, true, prefix);
        intList(entry, "upgradeSpeedCoins", racer.upgradeSpeedCoins, true, prefix);
        intList(entry, "upgradeTurboCoins", racer.upgradeTurboCoins, true, prefix);
        intList(entry, "upgradeComboCoins", racer.upgradeComboCoins, true, prefix);
        intList(entry, "upgradeHitCoins", racer.upgradeHitCoins, true, prefix);
    }

    std::string file;
};

}  // namespace

AppEventHandlerData& AppEventHandlerData::Instance() {
    if (!instance)
        instance = std::make_unique<AppEventHandlerData>(loadFrom(engine::AppPaths::resource(kFileName)));
    return *instance;
}

void AppEventHandlerData::resetInstance() {
    instance.reset();
}

AppEventHandlerData AppEventHandlerData::loadFrom(const std::filesystem::path& file) {
    AppEventHandlerData data;
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        engine::log().warn(
            "AppEventHandlerData: {} not found; using the built-in defaults (no racer catalogue)", name);
        return data;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        engine::log().warn(
            "AppEventHandlerData: cannot read {}; using the built-in defaults (no racer catalogue)", name);
        return data;
    }
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        engine::log().warn("AppEventHandlerData: {} is not valid JSON ({}); using the built-in defaults",
                           name, e.what());
        return data;
    }
    if (!root.is_object()) {
        engine::log().warn("AppEventHandlerData: {} does not hold a JSON object; using the built-in defaults",
                           name);
        return data;
    }

    const FieldReader read(name);
    read.unknownKeys(root,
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
                     "");
    read.account(root, "accountiOS", data.accountiOS);
    read.account(root, "accountAndroid", data.accountAndroid);
    read.text(root, "bundleVersionFree", data.bundleVersionFree);
    read.text(root, "bundleVersionFull", data.bundleVersionFull);
    read.text(root, "bundleVersionAndroid", data.bundleVersionAndroid);
    read.integer(root, "bundleVersionCodeAndroid", data.bundleVersionCodeAndroid);
    read.text(root, "bundleVersionCodeIOS", data.bundleVersionCodeIOS);
    read.text(root, "bundleIdFree", data.bundleIdFree);
    read.text(root, "bundleIdFull", data.bundleIdFull);
    read.text(root, "bundleIdAndroid", data.bundleIdAndroid);
    read.text(root, "gameNameFree", data.gameNameFree);
    read.text(root, "gameNameFull", data.gameNameFull);
    read.text(root, "gameNameAndroid", data.gameNameAndroid);
    read.text(root, "companyNameiOS", data.companyNameiOS);
    read.text(root, "companyNameAndroid", data.companyNameAndroid);
    read.text(root, "codeGame", data.codeGame);
    read.text(root, "accountKeyStorePass", data.accountKeyStorePass);
    read.text(root, "aliasCustomAccount", data.aliasCustomAccount);
    read.text(root, "accountKeyStoreAliasPass", data.accountKeyStoreAliasPass);
    read.text(root, "teamIDCustom", data.teamIDCustom);
    read.text(root, "teamNameCustom", data.teamNameCustom);
    read.text(root, "leaderboardIdFree", data.leaderboardIdFree);
    read.text(root, "leaderboardIdFull", data.leaderboardIdFull);
    read.text(root, "leaderboardIdAndroid", data.leaderboardIdAndroid);
    read.products(root, "playerProducts", data.playerProducts);
    read.products(root, "playerProductsFullVersion", data.playerProductsFullVersion);
    read.intList(root, "notificationsTime", data.notificationsTime, true);
    read.textList(root, "notificationsText", data.notificationsText);
    read.textList(root, "Achievements", data.Achievements);
    read.intList(root, "AchievementPoints", data.AchievementPoints);
    read.textList(root, "dummyIconsCrossPromotion", data.dummyIconsCrossPromotion);

    if (data.Achievements.size() != data.AchievementPoints.size())
        engine::log().warn(
            "AppEventHandlerData: {}: {} achievements but {} achievement points; only the first {} pairs are "
            "used",
            name, data.Achievements.size(), data.AchievementPoints.size(),
            std::min(data.Achievements.size(), data.AchievementPoints.size()));
    return data;
}
