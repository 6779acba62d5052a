// Saved progress on the engine's key-value store: the keys, their defaults, which saves go to disk
// at once and which wait for the next flush.
#include "game/persistence/Database.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/CoreConfig.h"
#include "game/events/EventManager.h"

namespace {

// Saved values go through one shared store. A save first changes the store in memory, then either
// asks for a flush or leaves its value for a later one. Flush requests pass through flushOrDefer,
// which holds them back while a FlushGroup is open and lets the outermost group do a single flush
// at its end. Loads read the store directly, so they see values that are not on disk yet. Values
// kept as text are checked when read, and unreadable ones give way to a default.
engine::KeyValueStore& store() {
    return engine::KeyValueStore::Instance();
}

// Open FlushGroups; while one is open the saves only write memory, and its end flushes once.
int flushGroups = 0;
// Set when a save inside a group asked for a flush; a group without such a request ends without
// touching the disk.
bool flushOwed = false;

void flushOrDefer() {
    if (flushGroups > 0) {
        flushOwed = true;
        return;
    }
    store().flush();
}

// The roster of the live configuration; none before one registers.
int configuredRoster() {
    const CoreConfig* config = CoreConfig::Instance();
    return config ? static_cast<int>(config->players.size()) : 0;
}

// Racer 2 gives "Player_2". This is the key of the unlock flag and also the start of the racer's
// level keys.
std::string playerKey(int player) {
    return "Player_" + std::to_string(player);
}
// Racer 2 with kSpeedLevel gives "Player_2_SpeedLevel".
std::string levelKey(int player, const char* suffix) {
    return playerKey(player) + suffix;
}

// These suffixes are part of the saved keys: after a change, levels stored under the old text are
// no longer found and read as 0.
constexpr const char* kSpeedLevel = "_SpeedLevel";
constexpr const char* kTurboLevel = "_TurboLevel";
constexpr const char* kComboLevel = "_ComboLevel";
constexpr const char* kHitLevel = "_HitLevel";

void saveFlag(const char* key, bool value) {
    store().setInt(key, value ? 1 : 0);
    flushOrDefer();
}

// A stored number other than 0 counts as true; absent is the result when the key was never saved.
bool loadFlag(const char* key, bool absent) {
    return store().getInt(key, absent ? 1 : 0) != 0;
}

// Unlike saveFlag, this does not ask for a flush, so the value waits for the next one.
void saveTextBool(const char* key, bool value) {
    store().setString(key, value ? "True" : "False");
}

// Reads "True"/"False" (in any letter case, as they were always parsed); anything else is logged and
// counts as the default.
bool loadTextBool(const char* key, bool absent) {
    // A missing key is normal before the first save, so it returns the default without a warning.
    if (!store().hasKey(key)) return absent;
    const std::string text = store().getString(key, absent ? "True" : "False");
    auto equalsIgnoringCase = [&](const char* word) {
        const std::string expected(word);
        // Equal lengths are needed for a match, and they also keep the loop's index inside both
        // strings.
        if (text.size() != expected.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) !=
                std::tolower(static_cast<unsigned char>(expected[i])))
                return false;
        }
        return true;
    };
    if (equalsIgnoringCase("True")) return true;
    if (equalsIgnoringCase("False")) return false;
    engine::log().warn("Saved \"{}\" holds \"{}\", not True or False; using {}", key, text,
                       absent ? "True" : "False");
    return absent;
}

}  // namespace

// The roster source can be replaced, which lets the roster loops run without a registered
// configuration.
int (*Database::rosterSizeSource)() = &configuredRoster;

Database::FlushGroup::FlushGroup() {
    ++flushGroups;
}

Database::FlushGroup::~FlushGroup() {
    // Groups may nest. With two open and a save in the inner one, the inner end counts 2 to 1 and
    // returns; the outer end reaches 0, finds a flush owed and flushes once.
    if (--flushGroups > 0 || !flushOwed) return;
    flushOwed = false;
    store().flush();
}

int Database::RosterSize() {
    return rosterSizeSource ? rosterSizeSource() : 0;
}

// Inside an open FlushGroup even this explicit request waits for the group's end.
void Database::SaveToDisk() {
    flushOrDefer();
}

// Inside a FlushGroup the event is still raised at once, before the flush; listeners see the new
// balance in the store, though it is not on disk yet.
void Database::SaveCoins(int coins) {
    store().setInt("Coins", coins);
    flushOrDefer();
    // Raised after the save, so listeners that read the balance back see the new one.
    EventManager::OnSaveCoins();
}

int Database::LoadCoins() {
    return store().getInt("Coins", 0);
}

// Stores the value without comparing it with the old one, so the caller decides whether it is a
// record.
void Database::SaveHighscore(float meters) {
    store().setFloat("HighScoreUser", meters);
    flushOrDefer();
}

float Database::LoadHighscore() {
    return store().getFloat("HighScoreUser", 0.0f);
}

void Database::SaveLastScore(float meters) {
    store().setFloat("ScoreUser", meters);
    flushOrDefer();
}

float Database::LoadLastScore() {
    return store().getFloat("ScoreUser", 0.0f);
}

void Database::SaveTutorialDone(bool done) {
    saveFlag("TutorialDone", done);
}
bool Database::LoadTutorialDone() {
    return loadFlag("TutorialDone", false);
}
void Database::SaveFirstRaceDone(bool done) {
    saveFlag("FirstRaceDone", done);
}
bool Database::LoadFirstRaceDone() {
    return loadFlag("FirstRaceDone", false);
}
void Database::SaveSound(bool soundEnabled) {
    saveFlag("SoundOptionUser", soundEnabled);
}
// Sound counts as on until the player's choice is saved.
bool Database::LoadSound() {
    return loadFlag("SoundOptionUser", true);
}

void Database::SaveGiftRaces(int races) {
    // Written with the race's other saves, at the next flush.
    store().setInt("GiftRaces", races);
}
int Database::LoadGiftRaces() {
    // A negative stored count reads as 0.
    return std::max(0, store().getInt("GiftRaces", 0));
}

// "BestRaces" holds the totals as decimal numbers separated by commas, best first.
void Database::SaveBestRace(float meters) {
    if (!(meters >= 0.0f)) return;  // no race scores below zero; NaN never ranks
    // Drops the fraction: 1234.9 meters ranks as 1234, so it equals a saved 1234 and is not added
    // again.
    const auto total = static_cast<int64_t>(meters);
    std::vector<int64_t> best = LoadBestRaces();
    if (std::find(best.begin(), best.end(), total) != best.end()) return;
    // The list runs from high to low, hence std::greater. With 900, 700, 500 saved, 800 goes in
    // before 700.
    best.insert(std::upper_bound(best.begin(), best.end(), total, std::greater<>()), total);
    // A sixth total pushes out the lowest; a new total below five saved ones is itself the one
    // cut.
    if (best.size() > bestRacesKept) best.resize(bestRacesKept);
    std::string text;
    for (const int64_t value : best)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    store().setString("BestRaces", text);
}

std::vector<int64_t> Database::LoadBestRaces() {
    const std::string text = store().getString("BestRaces", "");
    std::vector<int64_t> best;
    // Each number ends at a comma or at the end; a comma at the end leaves an empty one.
    for (size_t at = 0; !text.empty() && at <= text.size();) {
        // Without a further comma, find returns npos, which min turns into the end of the text.
        const size_t comma = std::min(text.find(',', at), text.size());
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + comma, value);
        // The whole piece must be a number that fits: "12a" stops early, and the empty piece in
        // "900,,700" has no digits, so both are refused.
        if (error != std::errc() || end != text.data() + comma || value < 0) {
            engine::log().warn(
                "Saved progress: \"BestRaces\" holds \"{}\", not a list of whole numbers; ignored",
                text.substr(0, 80));
            // One bad piece discards the whole list, and the next SaveBestRace then writes a list
            // holding only its own total.
            return {};
        }
        best.push_back(value);
        at = comma + 1;
    }
    // Sorting comes first because unique removes only neighbouring duplicates, and SaveBestRace
    // relies on this order to find its insertion place.
    std::sort(best.begin(), best.end(), std::greater<>());
    best.erase(std::unique(best.begin(), best.end()), best.end());
    if (best.size() > bestRacesKept) best.resize(bestRacesKept);
    return best;
}

void Database::SaveUnlockPlayer(int player, bool bought) {
    store().setInt(playerKey(player), bought ? 1 : 0);
    flushOrDefer();
}

bool Database::LoadUnlockPlayer(int player) {
    return store().getInt(playerKey(player), 0) != 0;
}

// Stops at the first racer not bought. With an empty roster the loop does not run and the result
// is true.
bool Database::AllPlayersBought() {
    const int racers = RosterSize();
    for (int i = 0; i < racers; ++i) {
        if (!LoadUnlockPlayer(i)) return false;
    }
    return true;
}

// Each racer's save asks for its own flush; an open FlushGroup around the call joins them into
// one.
void Database::ResetPlayers() {
    const int racers = RosterSize();
    for (int i = 0; i < racers; ++i)
        SaveUnlockPlayer(i, false);
}

// The level is stored as given, with no upper limit applied here; a racer without a saved level
// loads as 0.
void Database::SaveSpeedUpgradedLevels(int player, int level) {
    store().setInt(levelKey(player, kSpeedLevel), level);
    flushOrDefer();
}

int Database::LoadSpeedUpgradedLevels(int player) {
    return store().getInt(levelKey(player, kSpeedLevel), 0);
}

void Database::SaveTurboUpgradedLevels(int player, int level) {
    store().setInt(levelKey(player, kTurboLevel), level);
    flushOrDefer();
}

int Database::LoadTurboUpgradedLevels(int player) {
    return store().getInt(levelKey(player, kTurboLevel), 0);
}

void Database::SaveComboUpgradedLevels(int player, int level) {
    store().setInt(levelKey(player, kComboLevel), level);
    flushOrDefer();
}

int Database::LoadComboUpgradedLevels(int player) {
    return store().getInt(levelKey(player, kComboLevel), 0);
}

void Database::SaveHitUpgradedLevels(int player, int level) {
    store().setInt(levelKey(player, kHitLevel), level);
    flushOrDefer();
}

int Database::LoadHitUpgradedLevels(int player) {
    return store().getInt(levelKey(player, kHitLevel), 0);
}

void Database::ResetUpgrades() {
    // Written without a flush: the next flush takes them to disk.
    const int racers = RosterSize();
    for (int i = 0; i < racers; ++i) {
        // A new kind of upgrade must have its suffix in this list, or a reset leaves its levels
        // standing.
        for (const char* suffix : {kSpeedLevel, kTurboLevel, kComboLevel, kHitLevel}) {
            store().setInt(levelKey(i, suffix), 0);
        }
    }
}

void Database::FirstInstalationDone() {
    saveTextBool("FirstInstalation", false);
}
// True until FirstInstalationDone has stored "False", since a missing key means true.
bool Database::IsFirstInstalation() {
    return loadTextBool("FirstInstalation", true);
}

void Database::SavePlayerConnectionAttemps(int attempts) {
    store().setInt("PlayerConnectionAttemps", attempts);
}
int Database::LoadPlayerConnectionAttemps() {
    return store().getInt("PlayerConnectionAttemps", 0);
}

void Database::SavePlayerConnected(bool connected) {
    saveTextBool("PlayerConnected", connected);
}
bool Database::LoadPlayerConnected() {
    return loadTextBool("PlayerConnected", false);
}

void Database::SavePlayerAchievements(int achievements) {
    store().setInt("PlayerAchievements", achievements);
}
int Database::LoadPlayerAchievements() {
    return store().getInt("PlayerAchievements", 0);
}

// Written as decimal text, which keeps every digit of the 64-bit value.
void Database::SaveTimeGoogleSync(int64_t time) {
    store().setString("GoogleSyncTime", std::to_string(time));
}

int64_t Database::LoadTimeGoogleSync() {
    const std::string text = store().getString("GoogleSyncTime", "");
    if (text.empty()) return -1;
    int64_t time = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, time);
    // Text left over after the digits is refused as well: "123x" stops at the x and gives -1, the
    // same result as a missing time.
    if (error != std::errc() || stop != end) {
        engine::log().warn("Saved \"GoogleSyncTime\" holds \"{}\", not a number; treating it as never synced",
                           text);
        return -1;
    }
    return time;
}
