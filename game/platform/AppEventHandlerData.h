// The app's identity and store settings: publisher account, versions and identifiers, the one
// leaderboard, the racer catalogue with its coin prices, the score achievements and the reminder texts.
// Loaded once from "AppEventHandlerData.json" in the resources and shared through Instance().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AppEventHandlerData {
public:
    // The publisher account a build is published under; the social page buttons pick addresses by it.
    enum class Account {
        None = 0,
        Quindar = 1,
        Pellworth = 2,
        Tavimoor = 3,
        Dunmere = 4,
        Corvantis = 5,
        Ostrivel = 6,
        Marzeno = 7,
        Kestrava = 8,
        CustomAccount = 9
    };
    // How a racer is obtained.
    enum class PrizeType { Free = 0, Coins = 1 };

    // One racer of the catalogue, in the order of the configuration's racers.
    struct PlayerData {
        std::string analytic;  // label for reports; the game does not read it
        PrizeType prize = PrizeType::Free;
        int32_t coins = 0;  // price in coins
        // Price of the next level, indexed by the levels of that parameter already bought.
        std::vector<int32_t> upgradeSpeedCoins;
        std::vector<int32_t> upgradeTurboCoins;
        std::vector<int32_t> upgradeComboCoins;
        std::vector<int32_t> upgradeHitCoins;
    };

    // The built-in defaults (an empty racer catalogue).
    AppEventHandlerData() = default;

    // The record of "AppEventHandlerData.json" in the resources, loaded on first use; the defaults
    // when the file is missing or unreadable (logged in one line).
    static AppEventHandlerData& Instance();
    // The account's name as the settings file writes it ("Pellworth").
    static std::string nameOf(Account account);
    // Forgets the loaded record; the next Instance() loads again (tests, tools).
    static void resetInstance();
    // The defaults overlaid with the values of one file. Every problem is logged in one line naming
    // the file and the key; a field with a bad value keeps its default.
    static AppEventHandlerData loadFrom(const std::filesystem::path& file);
    // The same for text already read; `fileName` names it in the log.
    static AppEventHandlerData parse(std::string_view text, const std::string& fileName);

    // The Android variant of each setting.
    Account account() const { return accountAndroid; }
    const std::string& BundleVersion() const { return bundleVersionAndroid; }
    const std::string& BundleId() const { return bundleIdAndroid; }
    const std::string& GameName() const { return gameNameAndroid; }
    const std::string& CompanyName() const { return companyNameAndroid; }
    const std::string& LeaderboardId() const { return leaderboardIdAndroid; }
    const std::vector<PlayerData>& PlayerProducts() const { return playerProducts; }
    const std::vector<int32_t>& NotificationsTime() const { return notificationsTime; }
    const std::vector<std::string>& NotificationsText() const { return notificationsText; }

    Account accountiOS = Account::Pellworth;
    Account accountAndroid = Account::Pellworth;
    std::string bundleVersionFree = "1.0.0";
    std::string bundleVersionFull = "1.0.0";
    std::string bundleVersionAndroid = "1.0.0";
    int32_t bundleVersionCodeAndroid = 0;
    std::string bundleVersionCodeIOS = "0";
    std::string bundleIdFree = "com.pellworth.slipstream";
    std::string bundleIdFull = "com.pellworth.slipstream";
    std::string bundleIdAndroid = "com.pellworth.slipstream";
    std::string gameNameFree = "Slipstream";
    std::string gameNameFull = "Slipstream";
    std::string gameNameAndroid = "Slipstream";
    std::string companyNameiOS = "Pellworth Games";
    std::string companyNameAndroid = "Pellworth Games";
    std::string codeGame = "SLPS";  // the game's four-character code in the publisher's catalogue
    // Signing and team settings, used when the account is CustomAccount.
    std::string accountKeyStorePass;
    std::string aliasCustomAccount;
    std::string accountKeyStoreAliasPass;
    std::string teamIDCustom;
    std::string teamNameCustom;
    std::string leaderboardIdFree = "com.pellworth.slipstream.leaderboard.best_distance";
    std::string leaderboardIdFull = "com.pellworth.slipstream.leaderboard.best_distance";
    std::string leaderboardIdAndroid = "com.pellworth.slipstream.leaderboard.best_distance";
    std::vector<PlayerData> playerProducts;
    std::vector<PlayerData> playerProductsFullVersion;  // not read by the Android build
    // Delays of the reminder notifications, seconds (2, 5, 7, 15, about 24, 30 and 60 days).
    std::vector<int32_t> notificationsTime{172800, 432000, 604800, 1296000, 2074000, 2592000, 5184000};
    std::vector<std::string> notificationsText{"This is crazy! What is going on?",
                                               "What?! Someone just beat your high score!",
                                               "WOOOW! There is some heavy competition, Can you handle it?!",
                                               "OMG! How did you do that?! Show me your skills!",
                                               "How is this possible?! Check out!",
                                               "Hey! Its time to play!",
                                               "OMG?! Someone just beat your high score!"};
    // Game-services achievement identifiers and the best score (meters) each needs, by index.
    std::vector<std::string> Achievements{"achievement_slow", "achievement_regular", "achievement_fast",
                                          "achievement_faster", "achievement_the_fastest"};
    std::vector<int32_t> AchievementPoints{5000, 15000, 30000, 45000, 60000};
    // Placeholder icons of the cross-promotion button, as texture names under the resources.
    std::vector<std::string> dummyIconsCrossPromotion;

private:
    static std::unique_ptr<AppEventHandlerData> instance;
};
