// The bridge's multicast slots: add and remove by object and member, in order, safe while invoking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/Bridge.h"
#include "game/platform/Callback.h"

namespace {

// Exercises the slot type without any native services. Handlers are added as an object with a
// member function or as a lambda, run in the order added, and are removed by the same pair or by
// the token that add returned. Listener writes its name and the value to a shared log, so one
// vector shows who ran, in what order and how often. The bridge's own slots are also called while
// empty.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void onValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void other(int v) { log->push_back(name + ":other" + std::to_string(v)); }
};

TEST(QuindarCallback, RunsHandlersInOrderAndRemovesTheMostRecentEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Quindar::Callback<int> slot;
    slot.add(&a, &Listener::onValue);
    slot.add(&b, &Listener::onValue);
    slot.add(&a, &Listener::onValue);
    slot.add(&a, &Listener::other);
    slot(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a:other1"}));

    log.clear();
    slot.remove(&a, &Listener::onValue);  // the second a:onValue goes
    slot.remove(&b, &Listener::other);    // never added: nothing changes
    slot(2);
    // Had the first equal entry been removed instead, the order would be b:2, a:2, a:other2.
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a:other2"}));
}

TEST(QuindarCallback, AHandlerMayRemoveItselfWhileTheSlotRuns) {
    Quindar::Callback<> slot;
    int runs = 0;
    // Declared before the handler because the lambda captures it by reference. It gets its value
    // once add returns, which is before the first run reads it.
    uint64_t token = 0;
    token = slot.add([&] {
        ++runs;
        slot.remove(token);
    });
    slot();
    // The second call would raise the count to 2 if the removal made during the first had been
    // lost.
    slot();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(slot.handlerCount(), 0u);
}

TEST(QuindarCallback, SlotsWithoutHandlersDoNothing) {
    Quindar::Bridge::OnProductViewDismissed();
    Quindar::Bridge::OnApplicationDidBecomeActive();
    Quindar::Bridge::OnLocalNotificationReceived(3);
    Quindar::Bridge::OnAchievementsLoaded({AchievementInfo("achievement_slow", true)});
    Quindar::Bridge::OnTokenReceived({1, 2, 3}, "token");
    EXPECT_EQ(Quindar::Bridge::OnProductViewDismissed.handlerCount(), 0u);
}

TEST(QuindarCallback, AchievementInfoReadsAndWritesObtained) {
    AchievementInfo info("achievement_fast", false);
    EXPECT_EQ(info.Id(), "achievement_fast");
    EXPECT_FALSE(info.Obtained());
    info.setObtained(true);
    EXPECT_TRUE(info.Obtained());
}

}  // namespace
