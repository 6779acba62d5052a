// The catalogue of the event bus: every event is registered by name, raise operations carry
// their fields to the record, request events answer, the claim flag, and raises never allocate.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/events/AllocationCounter.h"
#include "game/events/EventManager.h"
#include "support/FixtureRaceSetup.h"

namespace {

class EventManagerTest : public ::testing::Test {
protected:
    // The events are static and outlive each test, while the subscribers are mostly locals. A
    // subscription left behind would hold the address of a destroyed object and be called by a
    // later test, so each test has to end with a count of zero.
    void TearDown() override { EXPECT_EQ(EventManager::totalSubscriberCount(), 0u); }
};

// Stand-ins for game objects the bus only passes around by address.
template <class T>
T* fake(std::uintptr_t address) {
    // The addresses are made up and must never be dereferenced. They serve only for comparing what
    // went into a record with what came out.
    return reinterpret_cast<T*>(address);
}

TEST_F(EventManagerTest, RegistryHoldsEveryEventOnceByName) {
    std::set<std::string_view> names;
    for (const EventBase& event : EventManager::allEvents()) {
        EXPECT_FALSE(event.name().empty());
        // insert() reports false in second when the name is already in the set, which is how a
        // double entry is caught.
        EXPECT_TRUE(names.insert(event.name()).second) << "listed twice: " << event.name();
    }
    // The total is fixed on purpose and has to be changed together with the catalogue when an
    // event is added or removed.
    EXPECT_EQ(names.size(), 82u);
    // The count and the uniqueness check would both pass if two events had swapped names. These
    // pairs tie a name to the event object it belongs to.
    const std::vector<std::pair<std::string_view, const EventBase*>> spotChecks = {
        {"StartRace", &EventManager::StartRace},
        {"SaveCoins", &EventManager::SaveCoins},
        {"NextLane", &EventManager::NextLane},
        {"OpponentRandomChangeLane", &EventManager::OpponentRandomChangeLane},
        {"RevMobFailed", &EventManager::RevMobFailed},
        {"UpgradeHit", &EventManager::UpgradeHit},
    };
    for (const auto& [name, event] : spotChecks)
        EXPECT_EQ(event->name(), name);
}

TEST_F(EventManagerTest, RegistryCountsSubscribers) {
    struct Ui {
        void saveCoinsHandler(void*, EventArgs&) {}
        void upgradeSpeedHandler(void*, UpgradeEventArgs&) {}
    } ui;
    EventManager::SaveCoins.subscribe(&ui, &Ui::saveCoinsHandler);
    EventManager::UpgradeSpeed.subscribe(&ui, &Ui::upgradeSpeedHandler);
    // The same object and handler are subscribed a second time. The bus does not merge duplicates,
    // so this counts as two subscriptions.
    EventManager::UpgradeSpeed.subscribe(&ui, &Ui::upgradeSpeedHandler);
    std::size_t seen = 0;
    for (const EventBase& event : EventManager::allEvents()) {
        if (event.name() == "SaveCoins") seen += event.subscriberCount();
        // The weight of 10 keeps the two counts apart in one number: one SaveCoins subscriber plus
        // 10 times two UpgradeSpeed subscribers gives 21.
        if (event.name() == "UpgradeSpeed") seen += 10 * event.subscriberCount();
    }
    EXPECT_EQ(seen, 21u);
    EXPECT_EQ(EventManager::totalSubscriberCount(), 3u);
    EventManager::SaveCoins.unsubscribe(&ui, &Ui::saveCoinsHandler);
    // One unsubscribe removes one subscription, so the doubled handler has to be removed twice
    // before the teardown check can pass.
    EventManager::UpgradeSpeed.unsubscribe(&ui, &Ui::upgradeSpeedHandler);
    EventManager::UpgradeSpeed.unsubscribe(&ui, &Ui::upgradeSpeedHandler);
}

TEST_F(EventManagerTest, WithoutSubscribersRaisesDoNothingAndRequestsHaveNoAnswer) {
    EventManager::OnSaveCoins();
    EventManager::OnAddCombo(3);
    EventManager::OnPlayerHit(true, false, glm::vec3(1, 2, 3), nullptr);
    EventManager::OnOpponentRandomChangeLane(fake<Lane>(0x40));
    // An empty optional means that nobody was there to ask. That differs from a record whose reply
    // is null, where somebody was asked but gave nothing.
    EXPECT_FALSE(EventManager::OnNextLane(fake<Lane>(0x40), InputAction::Left).has_value());
    EXPECT_FALSE(EventManager::OnAskForFreeObj(PoolObjType::Coin).has_value());
    EXPECT_FALSE(EventManager::OnSpawnFreeObj(fake<PoolObj>(0x80)).has_value());
    EXPECT_FALSE(EventManager::OnAskForFreeBlock(ThemeId::Theme01).has_value());
}

// A pool that lends one object of one kind, once.
class PoolStandIn {
public:
    void askForFreeObjHandler(void*, AskForFreeObjEventArgs& args) {
        // A request for another kind, or one after the object is lent, is left untouched, so its
        // reply stays null.
        if (args.Type() != kind || lent) return;
        lent = true;
        args.setObj(free);
    }
    PoolObjType kind = PoolObjType::Turbo;
    PoolObj* free = fake<PoolObj>(0x1000);
    bool lent = false;
};

TEST_F(EventManagerTest, AskForFreeObjAnswersWithTheObjectOrNull) {
    PoolStandIn pool;
    EventManager::AskForFreeObj.subscribe(&pool, &PoolStandIn::askForFreeObjHandler);
    // The order of the three requests matters. Asking for a coin first shows that a request of the
    // wrong kind does not use up the single object; the first turbo request then gets it and the
    // second finds the pool empty.
    const std::optional<AskForFreeObjEventArgs> other = EventManager::OnAskForFreeObj(PoolObjType::Coin);
    const std::optional<AskForFreeObjEventArgs> first = EventManager::OnAskForFreeObj(PoolObjType::Turbo);
    const std::optional<AskForFreeObjEventArgs> empty = EventManager::OnAskForFreeObj(PoolObjType::Turbo);
    // Unsubscribing comes before the checks, since a failing ASSERT leaves the test at once and
    // would leave a pointer to the local pool on the bus.
    EventManager::AskForFreeObj.unsubscribe(&pool, &PoolStandIn::askForFreeObjHandler);

    // All three requests reached the pool, so each optional must hold a record before it is
    // dereferenced below.
    ASSERT_TRUE(other && first && empty);
    EXPECT_EQ(other->Type(), PoolObjType::Coin);
    EXPECT_EQ(other->Obj(), nullptr);
    EXPECT_EQ(first->Obj(), pool.free);
    // The pool has nothing left: an answer, but with no object in it.
    EXPECT_EQ(empty->Obj(), nullptr);
}

TEST_F(EventManagerTest, RequestsCarryTheirQuestionAndTheReply) {
    // Each handler replies only to the question it knows and otherwise leaves the record as it
    // came, so an unanswered question can be told from an answered one.
    struct Answers {
        void nextLaneHandler(void*, NextLaneEventArgs& args) {
            if (args.CurrentLane() == middle && args.Action() == InputAction::Right) args.setNewLane(right);
        }
        void spawnFreeObjHandler(void*, SpawnFreeObjEventArgs& args) {
            if (args.Obj() != nullptr) args.setLaneIni(right);
        }
        void askForFreeBlockHandler(void*, AskForFreeBlockEventArgs& args) {
            if (args.ThemeID() == ThemeId::Theme01) args.setObj(block);
        }
        Lane* middle = fake<Lane>(0x10);
        Lane* right = fake<Lane>(0x20);
        Block* block = fake<Block>(0x30);
    } answers;
    EventManager::NextLane.subscribe(&answers, &Answers::nextLaneHandler);
    EventManager::SpawnFreeObj.subscribe(&answers, &Answers::spawnFreeObjHandler);
    EventManager::AskForFreeBlock.subscribe(&answers, &Answers::askForFreeBlockHandler);

    // The returned records are kept in locals and are still readable after the handlers have been
    // unsubscribed.
    const auto toRight = EventManager::OnNextLane(answers.middle, InputAction::Right);
    const auto toLeft = EventManager::OnNextLane(answers.middle, InputAction::Left);
    const auto placed = EventManager::OnSpawnFreeObj(fake<PoolObj>(0x1000));
    const auto block = EventManager::OnAskForFreeBlock(ThemeId::Theme01);

    EventManager::NextLane.unsubscribe(&answers, &Answers::nextLaneHandler);
    EventManager::SpawnFreeObj.unsubscribe(&answers, &Answers::spawnFreeObjHandler);
    EventManager::AskForFreeBlock.unsubscribe(&answers, &Answers::askForFreeBlockHandler);

    ASSERT_TRUE(toRight && toLeft && placed && block);
    EXPECT_EQ(toRight->NewLane(), answers.right);
    EXPECT_EQ(toRight->CurrentLane(), answers.middle);
    // The handler was asked but knows no lane to the left, so the record comes back with its
    // question intact and a null reply.
    EXPECT_EQ(toLeft->NewLane(), nullptr);
    EXPECT_EQ(toLeft->Action(), InputAction::Left);
    EXPECT_EQ(placed->Obj(), fake<PoolObj>(0x1000));
    EXPECT_EQ(placed->LaneIni(), answers.right);
    EXPECT_EQ(block->Obj(), answers.block);
}

// An opponent that takes a random lane change when it is in range and nobody took it yet.
class OpponentStandIn {
public:
    explicit OpponentStandIn(bool isInRange) : inRange(isInRange) {}
    void opponentRandomChangeLaneHandler(void*, OpponentRandomChangeLaneEventArgs& args) {
        // Notes the flag as it was on arrival, before this opponent can set it. That shows whether
        // an earlier subscriber had already claimed the change.
        sawDone = args.Done();
        if (args.Done() || !inRange) return;
        // Setting the flag is the claim itself. Subscribers that come later see it in the same
        // record and step back.
        args.setDone(true);
        takenLane = args.NewLane();
    }
    bool inRange;
    bool sawDone = false;
    Lane* takenLane = nullptr;
};

TEST_F(EventManagerTest, OnlyTheFirstAcceptingOpponentTakesARandomLaneChange) {
    struct Case {
        const char* name;
        bool firstInRange, secondInRange;
        bool firstTakes, secondTakes, secondSawDone;
    };
    // In the first case the second opponent is in range too, yet it sees the flag set and takes
    // nothing. It is still called, so a claim does not stop the raise; it only tells the others to
    // leave the change alone.
    const std::vector<Case> cases = {
        {"first in range takes it, second leaves it", true, true, true, false, true},
        {"first out of range, second takes it", false, true, false, true, false},
        {"nobody in range", false, false, false, false, false},
    };
    Lane* lane = fake<Lane>(0x50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpponentStandIn first(c.firstInRange), second(c.secondInRange);
        // The order of subscription is the order of asking, so first must be subscribed before
        // second for the expected results to hold.
        EventManager::OpponentRandomChangeLane.subscribe(&first,
                                                         &OpponentStandIn::opponentRandomChangeLaneHandler);
        EventManager::OpponentRandomChangeLane.subscribe(&second,
                                                         &OpponentStandIn::opponentRandomChangeLaneHandler);
        EventManager::OnOpponentRandomChangeLane(lane);
        EventManager::OpponentRandomChangeLane.unsubscribe(&first,
                                                           &OpponentStandIn::opponentRandomChangeLaneHandler);
        EventManager::OpponentRandomChangeLane.unsubscribe(&second,
                                                           &OpponentStandIn::opponentRandomChangeLaneHandler);
        EXPECT_EQ(first.takenLane, c.firstTakes ? lane : nullptr);
        EXPECT_EQ(second.takenLane, c.secondTakes ? lane : nullptr);
        EXPECT_EQ(second.sawDone, c.secondSawDone);
    }
}

TEST_F(EventManagerTest, StartRaceCarriesEveryParameterToItsField) {
    struct Receiver {
        // Copies the record into the receiver, because the test reads it after the raise has ended
        // and the handler's reference is no longer usable.
        void startRaceHandler(void*, StartRaceEventArgs& args) { received.emplace(args); }
        std::optional<StartRaceEventArgs> received;
    } receiver;
    const std::vector<float> checkpointTimes = {30, 20, 10};
    Player* player = fake<Player>(0x700);
    EventManager::StartRace.subscribe(&receiver, &Receiver::startRaceHandler);
    // Distinct values in parameter order, so a swapped pair shows up.
    EventManager::OnStartRace(testing_support::distinctRaceSetup(player, &checkpointTimes));
    EventManager::StartRace.unsubscribe(&receiver, &Receiver::startRaceHandler);
    ASSERT_TRUE(receiver.received);
    const StartRaceEventArgs& r = *receiver.received;

    EXPECT_EQ(r.SelectedPlayer(), player);
    EXPECT_EQ(r.SelectedPlayerInd(), 2);
    // The list travels as a pointer and is not copied, so the address itself is compared. The
    // caller's list has to outlive any use of the record.
    EXPECT_EQ(r.CheckpointTimes(), &checkpointTimes);
    // Each entry subtracts the number expected for its field, so a correct field leaves 0. Had the
    // two turbo values been swapped, turboSpeedInc would read 11 - 10 = 1. The integer fields are
    // converted so that one table and one loop can report a failure by name.
    const std::vector<std::pair<const char*, float>> floats = {
        {"speedPlayer", r.SpeedPlayer() - 4},
        {"speedPlayerMax", r.SpeedPlayerMax() - 5},
        {"speedTraffic", r.SpeedTraffic() - 6},
        {"speedSlowTraffic", r.SpeedSlowTraffic() - 7},
        {"immuneDuration", r.ImmuneDuration() - 8},
        {"turbosToEnable", static_cast<float>(r.TurbosToEnable() - 9)},
        {"turboSpeedInc", r.TurboSpeedInc() - 10},
        {"turboDuration", r.TurboDuration() - 11},
        {"comboSpeedInc", r.ComboSpeedInc() - 12},
        {"comboDuration", r.ComboDuration() - 13},
        {"hitSpeedDec", r.HitSpeedDec() - 14},
        {"hitDuration", r.HitDuration() - 15},
        {"themeChangeTimeMin", r.ThemeChangeTimeMin() - 17},
        {"themeChangeTimeMax", r.ThemeChangeTimeMax() - 18},
        {"accelPlayerFw", r.AccelPlayerFw() - 19},
        {"accelPlayerBw", r.AccelPlayerBw() - 20},
        {"accelOpponentFw", r.AccelOpponentFw() - 21},
        {"accelOpponentBw", r.AccelOpponentBw() - 22},
        {"metersFactor", r.MetersFactor() - 23},
        {"addMetersTurbo", r.AddMetersTurbo() - 24},
        {"addTimeSaveMe", r.AddTimeSaveMe() - 25},
        {"addTimeCombos", r.AddTimeCombos() - 26},
        {"numCombosAddTime", static_cast<float>(r.NumCombosAddTime() - 27)},
        {"addMetersExplosion", r.AddMetersExplosion() - 28},
        {"addMetersCombo", r.AddMetersCombo() - 29},
        {"distSlipsteam", r.DistSlipsteam() - 34},
        {"maxCombos", static_cast<float>(r.MaxCombos() - 35)},
    };
    // Exact comparison with 0 is fine here, since small whole numbers are represented exactly in a
    // float.
    for (const auto& [field, difference] : floats)
        EXPECT_EQ(difference, 0.0f) << field;
    EXPECT_EQ(r.ThemeIni(), ThemeId::Theme01);
    EXPECT_EQ(r.GameDirection(), GameDirection::Backward);
    EXPECT_EQ(r.GameStaticType(), GameStaticType::Light);
    EXPECT_EQ(r.PlayersCategory(), GameCategory::Thing);
    EXPECT_EQ(r.Shots(), GameShots::Off);
}

TEST_F(EventManagerTest, RecordsCarryTheirFieldsInOrder) {
    // The four handlers each keep a copy of their record, so all of the events can be raised and
    // unsubscribed before anything is checked.
    struct Receiver {
        void playerHitHandler(void*, PlayerHitEventArgs& args) { hit.emplace(args); }
        void initializeOpponentHandler(void*, InitializeOpponentEventArgs& args) { opponent.emplace(args); }
        void selectToPlayHandler(void*, SelectToPlayEventArgs& args) { select.emplace(args); }
        void opponentExplosionHandler(void*, OpponentExplosionEventArgs& args) { explosion.emplace(args); }
        std::optional<PlayerHitEventArgs> hit;
        std::optional<InitializeOpponentEventArgs> opponent;
        std::optional<SelectToPlayEventArgs> select;
        std::optional<OpponentExplosionEventArgs> explosion;
    } receiver;
    EventManager::PlayerHit.subscribe(&receiver, &Receiver::playerHitHandler);
    EventManager::InitializeOpponent.subscribe(&receiver, &Receiver::initializeOpponentHandler);
    EventManager::SelectToPlay.subscribe(&receiver, &Receiver::selectToPlayHandler);
    EventManager::OpponentExplosion.subscribe(&receiver, &Receiver::opponentExplosionHandler);
    engine::Transform* transform = fake<engine::Transform>(0x900);
    // The two flags differ, so a swapped pair would be noticed. The five numbers of the next event
    // are all different for the same reason.
    EventManager::OnPlayerHit(false, true, glm::vec3(1.5f, 0, -2), transform);
    EventManager::OnInitializeOpponent(1, 2, 3, 4, 5);
    EventManager::OnSelectToPlay(4, 1.5f);
    EventManager::OnOpponentExplosion(transform, true);
    EventManager::PlayerHit.unsubscribe(&receiver, &Receiver::playerHitHandler);
    EventManager::InitializeOpponent.unsubscribe(&receiver, &Receiver::initializeOpponentHandler);
    EventManager::SelectToPlay.unsubscribe(&receiver, &Receiver::selectToPlayHandler);
    EventManager::OpponentExplosion.unsubscribe(&receiver, &Receiver::opponentExplosionHandler);

    // A record missing here means that its event never reached the handler. The check must come
    // before the optionals are dereferenced.
    ASSERT_TRUE(receiver.hit && receiver.opponent && receiver.select && receiver.explosion);
    EXPECT_FALSE(receiver.hit->FrontHit());
    EXPECT_TRUE(receiver.hit->LeftHit());
    EXPECT_EQ(receiver.hit->ContactPoint(), glm::vec3(1.5f, 0, -2));
    EXPECT_EQ(receiver.hit->MyTransform(), transform);
    EXPECT_EQ(receiver.opponent->TimeMin(), 1);
    EXPECT_EQ(receiver.opponent->TimeMax(), 2);
    EXPECT_EQ(receiver.opponent->Odds(), 3);
    EXPECT_EQ(receiver.opponent->DistMin(), 4);
    EXPECT_EQ(receiver.opponent->DistMax(), 5);
    EXPECT_EQ(receiver.select->SelectedPlayer(), 4);
    EXPECT_EQ(receiver.select->WaitTime(), 1.5f);
    EXPECT_EQ(receiver.explosion->MyTransform(), transform);
    EXPECT_TRUE(receiver.explosion->OtherIsPlayer());
}

// Handlers that do the least a real one does: read the record, answer a request.
struct Counter {
    void addComboHandler(void*, AddComboEventArgs& args) { total += args.Amount(); }
    void saveCoinsHandler(void*, EventArgs&) { ++total; }
    void askForFreeObjHandler(void*, AskForFreeObjEventArgs& args) {
        // Replies only while the record has no object. With ten subscribers the first one fills it
        // and the other nine just read it.
        if (args.Obj() == nullptr) args.setObj(fake<PoolObj>(0x1000));
    }
    void startRaceHandler(void*, StartRaceEventArgs& args) { total += args.MaxCombos(); }
    // Raises a second event from inside a handler, so the allocation check also covers a raise
    // nested in another.
    void nestedHandler(void*, AddTimeEventArgs&) { EventManager::OnAddCombo(1); }
    long total = 0;
};

TEST_F(EventManagerTest, RaisesAllocateNothing) {
    const std::vector<float> checkpointTimes = {30, 20};
    // The setup is built once, before counting starts, so that whatever building it costs is not
    // charged to the raises.
    RaceSetup setup = testing_support::fixtureRaceSetup(nullptr, &checkpointTimes);
    setup.maxCombos = 1;  // each start counts one
    for (const int subscribers : {1, 10}) {
        SCOPED_TRACE(subscribers);
        // The vector gets its full size at once and never grows. The bus holds the addresses of
        // its elements, which a reallocation would make invalid.
        std::vector<Counter> counters(static_cast<std::size_t>(subscribers));
        for (Counter& c : counters) {
            EventManager::AddCombo.subscribe(&c, &Counter::addComboHandler);
            EventManager::SaveCoins.subscribe(&c, &Counter::saveCoinsHandler);
            EventManager::AskForFreeObj.subscribe(&c, &Counter::askForFreeObjHandler);
            EventManager::StartRace.subscribe(&c, &Counter::startRaceHandler);
        }
        // Only the first counter listens to AddTime, so each OnAddTime causes one nested AddCombo.
        // That one reaches all counters, which is why the first counter's total is the same with 1
        // and with 10 subscribers.
        EventManager::AddTime.subscribe(&counters[0], &Counter::nestedHandler);

        // Subscribing is finished by now and may have allocated. Only the raises lie between the
        // two readings of the counter.
        const std::size_t before = AllocationCounter::count();
        // The replies are gathered in a plain bool so that no test assertion runs inside the
        // counted stretch.
        bool answered = true;
        for (int i = 0; i < 100; ++i) {
            EventManager::OnAddCombo(1);
            EventManager::OnSaveCoins();
            // Dereferencing the optional without a check relies on at least one subscriber being
            // present, which holds for both subscriber counts.
            answered = answered && EventManager::OnAskForFreeObj(PoolObjType::Coin)->Obj() != nullptr;
            EventManager::OnStartRace(setup);
            EventManager::OnAddTime(1.0f);
        }
        // The difference is taken before unsubscribing and before the first expectation, so
        // neither can add to it.
        const std::size_t allocations = AllocationCounter::count() - before;

        EventManager::AddTime.unsubscribe(&counters[0], &Counter::nestedHandler);
        for (Counter& c : counters) {
            EventManager::AddCombo.unsubscribe(&c, &Counter::addComboHandler);
            EventManager::SaveCoins.unsubscribe(&c, &Counter::saveCoinsHandler);
            EventManager::AskForFreeObj.unsubscribe(&c, &Counter::askForFreeObjHandler);
            EventManager::StartRace.unsubscribe(&c, &Counter::startRaceHandler);
        }
        EXPECT_EQ(allocations, 0u);
        EXPECT_TRUE(answered);
        // 100 x (AddCombo 1 + SaveCoins 1 + StartRace 1) per counter, plus the nested AddCombo on each.
        EXPECT_EQ(counters[0].total, 400);
    }
}

// Guards the zero above: a counter that missed allocations would pass it vacuously.
TEST_F(EventManagerTest, AllocationCounterSeesAllocations) {
    // The volatile pointer makes the allocation observable, so the compiler cannot drop the new
    // and delete pair as having no effect.
    static std::vector<int>* volatile sink = nullptr;
    const std::size_t before = AllocationCounter::count();
    sink = new std::vector<int>(16);
    const std::size_t after = AllocationCounter::count();
    delete sink;
    // The vector object and its 16 elements are allocated separately, but one counted allocation
    // is enough to show that the counter works.
    EXPECT_GE(after - before, 1u);
}

}  // namespace
