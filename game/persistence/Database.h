// The game's one door to saved progress: typed values under fixed keys in the engine's
// key-value store. All operations are static; absent keys read as their defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Database {
public:
    Database() = delete;

    static void SaveToDisk();

    // Saves made while a group is open reach the disk together, in the one flush at its end: a
    // purchase debits the coins and records what was bought in one transaction, so a crash
    // between the two can never keep the coins and lose the racer (or the other way round).
    class FlushGroup {
    public:
        FlushGroup();
        ~FlushGroup();
        FlushGroup(const FlushGroup&) = delete;
        FlushGroup& operator=(const FlushGroup&) = delete;
    };

    static void SaveCoins(int coins);  // flushes, then raises SaveCoins
    static int LoadCoins();
    static void SaveHighscore(float meters);
    static float LoadHighscore();
    static void SaveLastScore(float meters);
    static float LoadLastScore();
    static void SaveTutorialDone(bool done);
    static bool LoadTutorialDone();
    static void SaveFirstRaceDone(bool done);
    static bool LoadFirstRaceDone();
    static void SaveSound(bool soundEnabled);
    static bool LoadSound();
    // Races finished since the menu's gift was last taken.
    static void SaveGiftRaces(int races);
    static int LoadGiftRaces();
    // The best race totals (whole meters), best first, each value once, at most bestRacesKept; a
    // race's total joins them when it ranks.
    static constexpr size_t bestRacesKept = 5;
    static void SaveBestRace(float meters);
    static std::vector<int64_t> LoadBestRaces();

    static void SaveUnlockPlayer(int player, bool bought);
    static bool LoadUnlockPlayer(int player);
    static bool AllPlayersBought();  // every racer of CoreConfig::Instance()'s roster
    static void ResetPlayers();

    // Number of racers in the roster, for AllPlayersBought and ResetPlayers: asks rosterSizeSource,
    // which by default counts the players of the registered CoreConfig (none before one registers).
    static int RosterSize();
    static int (*rosterSizeSource)();

    static void SaveSpeedUpgradedLevels(int player, int level);
    static int LoadSpeedUpgradedLevels(int player);
    static void SaveTurboUpgradedLevels(int player, int level);
    static int LoadTurboUpgradedLevels(int player);
    static void SaveComboUpgradedLevels(int player, int level);
    static int LoadComboUpgradedLevels(int player);
    static void SaveHitUpgradedLevels(int player, int level);
    static int LoadHitUpgradedLevels(int player);
    static void ResetUpgrades();

    static void FirstInstalationDone();
    static bool IsFirstInstalation();
    static void SavePlayerConnectionAttemps(int attempts);
    static int LoadPlayerConnectionAttemps();
    static void SavePlayerConnected(bool connected);
    static bool LoadPlayerConnected();
    static void SavePlayerAchievements(int achievements);
    static int LoadPlayerAchievements();
    static void SaveTimeGoogleSync(int64_t time);
    static int64_t LoadTimeGoogleSync();  // -1 when absent or empty
};
