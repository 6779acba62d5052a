// The road-object pools: loading one pool per frame with its progress reports, names of the
// copies, lending through the request events, growth by one and parking of released copies.
#include "game/track/PoolManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/LogCapture.h"
#include "game/events/EventManager.h"
#include "support/SceneFixture.h"

namespace {

using Entry = PoolManager::PoolData;
using TemplateData = PoolManager::PoolData::TemplateData;

const glm::vec3 parked{-1000.0f, -1000.0f, -1000.0f};

// Follows the Loading reports together with the frame each one came in.
struct LoadingProbe {
    // Progress values alone could not show that loading is spread out, so the frame number is kept
    // beside each one.
    std::vector<std::pair<int, float>> reports;  // (frame, progress)
    // The probe has to exist before the frames that load the pools, or it misses the first
    // reports. The destructor undoes the subscription, so the static event is not left with a
    // pointer to a dead local.
    LoadingProbe() { EventManager::Loading.subscribe(this, &LoadingProbe::loadingHandler); }
    ~LoadingProbe() { EventManager::Loading.unsubscribe(this, &LoadingProbe::loadingHandler); }
    void loadingHandler(void*, LoadingEventArgs& args) {
        reports.emplace_back(engine::Time::frameCount(), args.Progress());
    }
};

// The scene gets six templates that build plain named objects. A name outside this set, such as
// "Missing", is therefore unknown to the scene. Tests reach the pools through the request events,
// as other game code would, and use GetPool only to inspect the result.
class PoolManagerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* name : {"Truck", "Car", "Bus", "Turbo", "Coin", "Ramp"})
            scene->defineTemplate(
                name, [name](engine::Scene& s) -> engine::GameObject& { return s.createObject(name); });
    }

    // Adds the manager with these pools and runs the frames loading needs.
    PoolManager& load(std::vector<Entry> pools) {
        // The list is filled in after the component is added but before the first frame, which is
        // when loading starts to use it. Tests that need a probe or a prepareCopy hook in place
        // first do these steps by hand.
        auto& object = scene->createObject("Pools");
        auto& manager = object.addComponent<PoolManager>();
        manager.poolList = std::move(pools);
        // The count is read from the manager because the parameter has been moved from. The
        // minimum of 1 gives an empty list a frame in which to end its loading.
        const size_t frameCount = std::max<size_t>(manager.poolList.size(), 1);
        frames(static_cast<int>(frameCount));
        return manager;
    }

    // Two different failures come out as null here: no reply at all, when nobody is subscribed,
    // and a reply that carries no object.
    static PoolObj* ask(PoolObjType type) {
        auto reply = EventManager::OnAskForFreeObj(type);
        return reply ? reply->Obj() : nullptr;
    }
    // Asking does not reserve a copy, so a second ask could return the same one. Raising
    // OnSpawnFreeObj straight after marks it as lent, which is what lets repeated takes yield
    // different copies.
    static PoolObj* take(PoolObjType type) {
        PoolObj* pobj = ask(type);
        if (pobj != nullptr) EventManager::OnSpawnFreeObj(pobj);
        return pobj;
    }
};

TEST_F(PoolManagerTest, FourPoolsReportAQuarterMoreEachFrameEndingAtOne) {
    LoadingProbe probe;
    auto& object = scene->createObject("Pools");
    auto& manager = object.addComponent<PoolManager>();
    manager.poolList = {{PoolObjType::Turbo, {{"Turbo", 2}}},
                        {PoolObjType::Coin, {{"Coin", 3}}},
                        {PoolObjType::Opponent, {{"Truck", 1}}},
                        {PoolObjType::Ramp, {{"Ramp", 1}}}};
    // Four pools need four frames. The two extra ones would show a report that came after loading
    // had ended.
    frames(6);

    ASSERT_EQ(probe.reports.size(), 4u);
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(probe.reports[i].second, expected[i]) << "report " << i;
        if (i > 0) {
            // Consecutive frame numbers rule out two pools in one frame as well as an idle frame
            // between them.
            EXPECT_EQ(probe.reports[i].first, probe.reports[i - 1].first + 1) << "one pool per frame";
        }
    }
    EXPECT_TRUE(manager.Loaded());
    EXPECT_EQ(manager.GetPool(PoolObjType::Coin)->Size(), 3);
}

TEST_F(PoolManagerTest, ProgressOfSevenPoolsEndsAtExactlyOne) {
    LoadingProbe probe;
    std::vector<Entry> pools;
    for (PoolObjType type :
         {PoolObjType::Turbo, PoolObjType::Checkpoint, PoolObjType::Opponent, PoolObjType::Coin,
          PoolObjType::Opponent_Slow, PoolObjType::Ramp, PoolObjType::RampCoin})
        pools.push_back({type, {{"Coin", 1}}});
    load(std::move(pools));

    ASSERT_EQ(probe.reports.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(probe.reports[i].second, static_cast<float>(i + 1) / 7.0f);
    // This is an exact comparison, unlike the tolerant ones above. Sevenths have no exact float
    // form, so adding 1/7 seven times could miss 1, while dividing 7 by 7 cannot.
    EXPECT_EQ(probe.reports.back().second, 1.0f);
}

TEST_F(PoolManagerTest, EmptyPoolListEndsLoadingAtOnceWithOneError) {
    LogCapture log;
    LoadingProbe probe;
    // No pool means no share of progress to report, yet one report of 1 must still come, or a
    // listener waiting for the end of loading would wait forever.
    auto& manager = load({});

    ASSERT_EQ(probe.reports.size(), 1u);
    EXPECT_EQ(probe.reports[0].second, 1.0f);
    EXPECT_TRUE(manager.Loaded());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("pool list is empty"), std::string::npos);
}

TEST_F(PoolManagerTest, CopiesAreNamedByKindIndexAndTemplateAndWaitParkedAndInactive) {
    auto& manager = load({{PoolObjType::Opponent, {{"Truck", 2}, {"Car", 1}}}});

    const Pool* pool = manager.GetPool(PoolObjType::Opponent);
    ASSERT_NE(pool, nullptr);
    // The index runs on across the templates of a pool and does not restart for each: two trucks
    // take 0 and 1, so the car is 2.
    const std::vector<std::string> names{"Opponent[0]_Truck", "Opponent[1]_Truck", "Opponent[2]_Car"};
    ASSERT_EQ(pool->Size(), 3);
    for (int i = 0; i < 3; ++i) {
        const PoolObj* pobj = pool->GetObj(i);
        EXPECT_EQ(pobj->Obj()->name(), names[static_cast<size_t>(i)]);
        EXPECT_EQ(pobj->Index(), i);
        EXPECT_EQ(pobj->Type(), PoolObjType::Opponent);
        EXPECT_TRUE(pobj->Free());
        EXPECT_FALSE(pobj->Obj()->activeSelf());
        EXPECT_EQ(pobj->Obj()->transform().position(), parked);
    }
    // An index just outside either end gives null, so callers can probe without checking Size
    // first.
    EXPECT_EQ(pool->GetObj(-1), nullptr);
    EXPECT_EQ(pool->GetObj(3), nullptr);
    // Only the difference of the ids is checked, so the test does not depend on where the
    // numbering starts.
    EXPECT_EQ(pool->GetObj(1)->Id(), pool->GetObj(0)->Id() + 1);
}

TEST_F(PoolManagerTest, AskingAnswersAFreeCopyThatStaysFreeUntilSpawned) {
    auto& manager = load({{PoolObjType::Turbo, {{"Turbo", 3}}}});
    const Pool* pool = manager.GetPool(PoolObjType::Turbo);

    // The asked copy is still free and asleep. It is the spawn event that switches it on and takes
    // it out of the free ones.
    PoolObj* asked = ask(PoolObjType::Turbo);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->Type(), PoolObjType::Turbo);
    EXPECT_TRUE(asked->Free());
    EXPECT_FALSE(asked->Obj()->activeSelf());

    EventManager::OnSpawnFreeObj(asked);
    EXPECT_FALSE(asked->Free());
    EXPECT_TRUE(asked->Obj()->activeSelf());
    EXPECT_EQ(pool->Size(), 3);
}

TEST_F(PoolManagerTest, AllCopiesInUseGrowThePoolByOneWithTheNextIndex) {
    auto& manager = load({{PoolObjType::Opponent, {{"Truck", 5}}}});
    const Pool* pool = manager.GetPool(PoolObjType::Opponent);

    // Ids are collected in a set, so a copy lent twice would leave fewer than five entries.
    std::set<int> lent;
    for (int i = 0; i < 5; ++i) {
        PoolObj* pobj = take(PoolObjType::Opponent);
        ASSERT_NE(pobj, nullptr);
        lent.insert(pobj->Id());
    }
    EXPECT_EQ(lent.size(), 5u) << "no copy is lent twice";
    EXPECT_EQ(pool->Size(), 5);

    // The growth happens inside the ask itself, without waiting for a frame. The new copy gets the
    // old size, 5, as its index and is named, parked and put to sleep like a loaded one.
    PoolObj* grown = ask(PoolObjType::Opponent);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool->Size(), 6);
    EXPECT_EQ(grown, pool->GetObj(5));
    EXPECT_EQ(grown->Obj()->name(), "Opponent[5]_Truck");
    EXPECT_TRUE(grown->Free());
    EXPECT_FALSE(grown->Obj()->activeSelf());
    EXPECT_EQ(grown->Obj()->transform().position(), parked);

    // The grown copy is lent again after its release; the pool keeps its size.
    EventManager::OnSpawnFreeObj(grown);
    // The other five copies are still lent, so the released one is the only free copy and the next
    // ask has to return it.
    EventManager::OnReleaseObj(grown);
    EXPECT_EQ(ask(PoolObjType::Opponent), grown);
    EXPECT_EQ(pool->Size(), 6);
}

TEST_F(PoolManagerTest, GrowthOfAMixedPoolPicksOneOfItsTemplates) {
    auto& manager = load({{PoolObjType::Opponent, {{"Truck", 1}, {"Car", 1}, {"Bus", 1}}}});
    const Pool* pool = manager.GetPool(PoolObjType::Opponent);
    std::set<std::string> grownModels;
    // The first three takes use up the loaded copies and the other 27 each grow the pool by one.
    // If the template is drawn evenly, the chance that 27 draws miss one of the three models is
    // about 1 in 19000.
    for (int i = 0; i < 30; ++i) {
        PoolObj* pobj = take(PoolObjType::Opponent);
        ASSERT_NE(pobj, nullptr);
        // Indices 0 to 2 belong to the copies made while loading. They are left out, since they
        // would put all three models in the set without any growth.
        if (pobj->Index() >= 3) {
            const std::string& name = pobj->Obj()->name();
            // The model name follows "]_", so "Opponent[5]_Truck" yields "Truck".
            grownModels.insert(name.substr(name.find("]_") + 2));
        }
    }
    EXPECT_EQ(pool->Size(), 30);
    EXPECT_EQ(grownModels, (std::set<std::string>{"Truck", "Car", "Bus"}));
}

TEST_F(PoolManagerTest, MixedPoolHandsOutDifferentModels) {
    auto& manager = load({{PoolObjType::Opponent, {{"Truck", 4}, {"Car", 4}}}});
    std::set<std::string> first;
    // Nothing is spawned here, so all eight copies stay free and every ask chooses among the same
    // ones. Finding both models shows that the choice is not simply the first free copy, and the
    // size of 8 shows that asking alone causes no growth.
    for (int i = 0; i < 40; ++i) {
        PoolObj* pobj = ask(PoolObjType::Opponent);
        ASSERT_NE(pobj, nullptr);
        const std::string& name = pobj->Obj()->name();
        first.insert(name.substr(name.find("]_") + 2));
    }
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(manager.GetPool(PoolObjType::Opponent)->Size(), 8);
}

TEST_F(PoolManagerTest, RequestsWithoutAnAnswerAreNull) {
    LogCapture log;
    auto& manager = load({{PoolObjType::Coin, {}},                      // empty template list: no pool
                          {PoolObjType::Ramp, {{"", 2}}},               // a template not set: empty pool
                          {PoolObjType::RampCoin, {{"Missing", 2}}}});  // a name the scene lacks
    struct Case {
        PoolObjType type;
        const char* why;
    };
    for (const Case& c :
         {Case{PoolObjType::None, "None is never pooled"}, Case{PoolObjType::Turbo, "not configured"},
          Case{PoolObjType::Coin, "empty template list"}, Case{PoolObjType::Ramp, "growth template not set"},
          Case{PoolObjType::RampCoin, "template unknown to the scene"}})
        EXPECT_EQ(ask(c.type), nullptr) << c.why;
    // Two outcomes are told apart here: an entry without templates creates no pool, while an entry
    // whose templates yield no copies leaves a pool of size 0. Code that calls GetPool must handle
    // both.
    EXPECT_EQ(manager.GetPool(PoolObjType::Coin), nullptr);
    ASSERT_NE(manager.GetPool(PoolObjType::Ramp), nullptr);
    EXPECT_EQ(manager.GetPool(PoolObjType::Ramp)->Size(), 0);
    EXPECT_EQ(manager.GetPool(PoolObjType::RampCoin)->Size(), 0);
    EXPECT_FALSE(log.errors().empty()) << "the unknown template is reported";
}

TEST_F(PoolManagerTest, NoSubscriberMeansNoAnswer) {
    // No manager is created in this test. The optional stays empty, which differs from a manager
    // replying that it has no object.
    EXPECT_FALSE(EventManager::OnAskForFreeObj(PoolObjType::Coin).has_value());
}

TEST_F(PoolManagerTest, ReleaseParksDeactivatesAndFreesIdempotently) {
    auto& manager = load({{PoolObjType::Coin, {{"Coin", 2}}}});
    PoolObj* coin = take(PoolObjType::Coin);
    ASSERT_NE(coin, nullptr);
    // The coin is moved away from the parking place first, so the position check below proves that
    // the release put it back.
    coin->Obj()->transform().setPosition({3.5f, 0.0f, 240.0f});

    EventManager::OnReleaseObj(coin);
    EXPECT_TRUE(coin->Free());
    EXPECT_FALSE(coin->Obj()->activeSelf());
    EXPECT_EQ(coin->Obj()->transform().position(), parked);

    EventManager::OnReleaseObj(coin);  // already free: stays free
    EXPECT_TRUE(coin->Free());
    // Both handlers must accept null, because a request can end without an object. The size check
    // afterwards shows that neither call changed the pool.
    EventManager::OnReleaseObj(nullptr);
    EventManager::OnSpawnFreeObj(nullptr);
    EXPECT_EQ(manager.GetPool(PoolObjType::Coin)->Size(), 2);
}

TEST_F(PoolManagerTest, EveryCopyIsPreparedWithItsKindBeforeItIsPooled) {
    std::vector<std::pair<std::string, PoolObjType>> prepared;
    auto& object = scene->createObject("Pools");
    auto& manager = object.addComponent<PoolManager>();
    manager.poolList = {{PoolObjType::Opponent, {{"Truck", 1}}},
                        {PoolObjType::Opponent_Slow, {{"Truck", 1}}}};
    // The hook is set before the first frame, since copies are built during loading. It sees the
    // plain template name, "Truck", so the rename to "Opponent[0]_Truck" comes later. Both pools
    // share that template, so only the type argument tells their copies apart.
    manager.prepareCopy = [&prepared](engine::GameObject& copy, PoolObjType type) {
        EXPECT_TRUE(copy.activeSelf()) << "prepared before it is put to sleep";
        prepared.emplace_back(copy.name(), type);
    };
    frames(2);
    const std::vector<std::pair<std::string, PoolObjType>> expected{{"Truck", PoolObjType::Opponent},
                                                                    {"Truck", PoolObjType::Opponent_Slow}};
    EXPECT_EQ(prepared, expected);
}

TEST_F(PoolManagerTest, RepeatedKindKeepsTheFirstEntry) {
    LogCapture log;
    // The second entry differs in template and count, so a replaced pool would have size 5 and a
    // merged one 7.
    auto& manager = load({{PoolObjType::Coin, {{"Coin", 2}}}, {PoolObjType::Coin, {{"Turbo", 5}}}});
    EXPECT_EQ(manager.GetPool(PoolObjType::Coin)->Size(), 2);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(PoolManagerTest, DisabledManagerAnswersNothing) {
    auto& manager = load({{PoolObjType::Coin, {{"Coin", 1}}}});
    // No frames run between disabling and enabling, so the later answer comes from the pools
    // already loaded and not from a second loading.
    manager.setEnabled(false);
    EXPECT_EQ(ask(PoolObjType::Coin), nullptr);
    manager.setEnabled(true);
    EXPECT_NE(ask(PoolObjType::Coin), nullptr);
}

}  // namespace
