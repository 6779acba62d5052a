// A short race on the virtual clock with the event trace open: the race's events in order with their
// clock, state and fields, the nested coin save under EndRace, and the same race, to the last value,
// whether the trace is open or not.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/race/Core.h"
#include "game/race/CoreConfigComponent.h"
#include "game/trace/EventTrace.h"
#include "tests/game/race/RaceFixture.h"

namespace {

using nlohmann::json;
using State = RaceState;

// The race events the recorder of the race fixture does not listen to.
class FlowListener : public engine::Behaviour {
public:
    std::vector<race_test::Raised> raised;

    void onEnable() override {
        EventManager::SelectToPlay.subscribe(this, &FlowListener::selectToPlayHandler);
        EventManager::CheckpointCrossing.subscribe(this, &FlowListener::checkpointCrossingHandler);
        EventManager::TakeCoin.subscribe(this, &FlowListener::takeCoinHandler);
        EventManager::EndRace.subscribe(this, &FlowListener::endRaceHandler);
    }
    void onDisable() override {
        EventManager::SelectToPlay.unsubscribe(this, &FlowListener::selectToPlayHandler);
        EventManager::CheckpointCrossing.unsubscribe(this, &FlowListener::checkpointCrossingHandler);
        EventManager::TakeCoin.unsubscribe(this, &FlowListener::takeCoinHandler);
        EventManager::EndRace.unsubscribe(this, &FlowListener::endRaceHandler);
    }

private:
    void note(const char* name) {
        raised.push_back({name, GameplayData::RaceTime, engine::Time::frameCount()});
    }
    void selectToPlayHandler(void*, SelectToPlayEventArgs&) { note("SelectToPlay"); }
    void checkpointCrossingHandler(void*, EventArgs&) { note("CheckpointCrossing"); }
    void takeCoinHandler(void*, TakeCoinEventArgs&) { note("TakeCoin"); }
    void endRaceHandler(void*, EventArgs&) { note("EndRace"); }
};

// Everything a race leaves behind that the trace could have disturbed.
struct Outcome {
    std::vector<std::string> raised;  // name, value and frame of each raise the listeners saw
    std::vector<double> data;         // GameplayData after the race
    int coins = 0;
    float lastScore = 0.0f;
    float highscore = 0.0f;
    std::uint32_t nextRandom = 0;  // the generator's next draw: the trace draws nothing
};

class EventTraceRace : public race_test::StoreFixture {
protected:
    static constexpr int racers = 2;

    void SetUp() override {
        StoreFixture::SetUp();
        buildScene();
    }
    void TearDown() override {
        EventTrace::close();
        StoreFixture::TearDown();
    }

    // The registry with two racers, the state machine and the listeners; saved progress says the
    // tutorial is done so the race clock runs from the start.
    void buildScene() {
        Database::SaveTutorialDone(true);
        config = std::make_unique<CoreConfig>();
        config->checkpointTimes_ShotsOff = {3.0f, 2.0f, 2.0f};
        config->checkpointTimes_ShotsOn = {3.0f, 2.0f, 2.0f};
        config->players.resize(racers);
        for (int i = 0; i < racers; ++i) {
            engine::GameObject& object = scene->createObject("Racer" + std::to_string(i));
            object.addComponent<Player>();
            config->players[static_cast<size_t>(i)].playerGameplay = &object;
        }
        CoreConfigComponent::registerAndLoadLevels(*config);
        scene->createObject("Gameplay").addComponent<Gameplay>();
        recorder = &scene->createObject("Recorder").addComponent<race_test::EventRecorder>();
        flow = &scene->createObject("Flow").addComponent<FlowListener>();
        Core& core = scene->createObject("Core").addComponent<Core>();
        core.seedFromClock = false;
        frame();  // start-up
    }

    // A new scene, an empty store and a reseeded generator: the next race starts where the first did.
    void rebuild() {
        tearDownScene();
        CoreConfig::clearInstance();
        config.reset();
        GameplayData::reset();
        engine::KeyValueStore::setInstance(nullptr);
        store.reset();
        std::filesystem::remove(storePath);
        store = std::make_unique<engine::KeyValueStore>();
        ASSERT_TRUE(store->open(storePath));
        engine::KeyValueStore::setInstance(store.get());
        std::filesystem::remove(AnalyticsLog::path());
        engine::Input::reset();
        scene = std::make_unique<engine::Scene>(clock);
        engine::Random::seed(1234);
        buildScene();
    }

    bool runUntilState(State wanted, int limit = 20000) {
        for (int i = 0; i < limit && GameplayData::GameplayState != wanted; ++i) {
            driveOn();
            frame();
        }
        return GameplayData::GameplayState == wanted;
    }
    // The chosen racer drives a little further every frame while it races.
    void driveOn() {
        engine::Transform& racer = config->players[1].playerGameplay->transform();
        if (GameplayData::GameplayState == State::Racing)
            racer.setPosition(racer.position() + glm::vec3(0, 0, 0.5f));
    }

    // Choose racer 1, drive, take three coins, cross a checkpoint, run out of time, decline the
    // continue and leave the score screen.
    Outcome runRace() {
        EventManager::OnSelectToPlay(1, 1.5f);
        runFor(1.6);
        EXPECT_EQ(GameplayData::GameplayState, State::Racing);
        for (int i = 0; i < 60; ++i) {
            driveOn();
            frame();
        }
        for (int i = 0; i < 3; ++i)
            EventManager::OnTakeCoin(nullptr);
        crossingRaceTime = GameplayData::RaceTime;
        crossingFrame = engine::Time::frameCount();
        EventManager::OnCheckpointCrossing();
        EXPECT_TRUE(runUntilState(State::TimeOut));
        EXPECT_TRUE(runUntilState(State::Dead));
        EXPECT_TRUE(runUntilState(State::DeadEnd));
        frames(30);
        EventManager::OnEndRace();
        frame();

        Outcome outcome;
        for (const auto* list : {&recorder->raised, &flow->raised})
            for (const race_test::Raised& r : *list)
                outcome.raised.push_back(r.name + " " + std::to_string(r.value) + " @" +
                                         std::to_string(r.frame));
        const auto keep = [&outcome](double value) { outcome.data.push_back(value); };
        keep(GameplayData::TotalMeters);
        keep(GameplayData::DistanceMeters);
        keep(GameplayData::ComboMeters);
        keep(GameplayData::TurboMeters);
        keep(GameplayData::Coins);
        keep(GameplayData::RaceTime);
        keep(GameplayData::CheckpointTime);
        keep(GameplayData::DeadCounter);
        keep(GameplayData::SaveMeCount);
        keep(GameplayData::ComboAmount);
        keep(GameplayData::TurboAmount);
        keep(GameplayData::PlayerInd);
        keep(static_cast<double>(GameplayData::GameplayState));
        outcome.coins = Database::LoadCoins();
        outcome.lastScore = Database::LoadLastScore();
        outcome.highscore = Database::LoadHighscore();
        outcome.nextRandom = engine::Random::nextU32();
        return outcome;
    }

    std::vector<json> traceLines() const {
        std::ifstream in(tracePath);
        std::vector<json> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(json::parse(line));  // a line that is not JSON fails the test here
        return out;
    }
    static const json* firstOf(const std::vector<json>& lines, const std::string& event) {
        for (const json& line : lines)
            if (line.at("event") == event) return &line;
        return nullptr;
    }

    std::unique_ptr<CoreConfig> config;
    race_test::EventRecorder* recorder = nullptr;
    FlowListener* flow = nullptr;
    std::string tracePath = dir.file("race-trace.jsonl");
    float crossingRaceTime = 0.0f;
    int crossingFrame = 0;
};

TEST_F(EventTraceRace, TheTraceTellsTheRaceInOrder) {
    ASSERT_TRUE(EventTrace::open(tracePath));
    runRace();
    EventTrace::close();
    const auto lines = traceLines();

    const std::set<std::string> flowEvents = {
        "SelectToPlay", "StartRace", "CheckpointCrossing", "RaceTimeOut", "RaceDead", "DeadEnd", "EndRace"};
    std::vector<std::string> flowOrder;
    std::vector<std::string> statesOfFlow;
    for (const json& line : lines) {
        for (const char* key :
             {"frame", "time", "raceTime", "state", "depth", "event", "subscribers", "args"})
            EXPECT_TRUE(line.contains(key)) << key << " missing in " << line.dump();
        const std::string event = line.at("event");
        if (flowEvents.contains(event)) {
            flowOrder.push_back(event);
            statesOfFlow.push_back(line.at("state"));
        }
    }
    EXPECT_EQ(flowOrder, (std::vector<std::string>{"SelectToPlay", "StartRace", "CheckpointCrossing",
                                                   "RaceTimeOut", "RaceDead", "DeadEnd", "EndRace"}));
    // The state as each raise found it: the state machine enters TimeOut and Dead before it raises.
    EXPECT_EQ(statesOfFlow, (std::vector<std::string>{"Offgame", "Offgame", "Racing", "TimeOut", "Dead",
                                                      "Dead", "DeadEnd"}));

    // The clocks only move forward.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].at("frame"), lines[i - 1].at("frame"));
        EXPECT_GE(lines[i].at("time"), lines[i - 1].at("time"));
    }

    const json* select = firstOf(lines, "SelectToPlay");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->at("args"), json::parse(R"({"selectedPlayer":1,"waitTime":1.5})"));

    // The racer is not yet the racing one when StartRace goes out: found in the roster.
    const json* start = firstOf(lines, "StartRace");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->at("args").at("selectedPlayer"), 1);
    EXPECT_EQ(start->at("args").at("selectedPlayerInd"), 1);
    EXPECT_EQ(start->at("args").at("checkpointTimes"), json::parse("[3,2,2]"));
    EXPECT_EQ(start->at("depth"), 0) << "raised by the registry's delayed start, not by a subscriber";
    EXPECT_NEAR(start->at("time").get<double>() - select->at("time").get<double>(), 1.5, 1.0 / 60 + 1e-6);

    const json* crossing = firstOf(lines, "CheckpointCrossing");
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->at("frame"), crossingFrame);
    EXPECT_EQ(crossing->at("raceTime").get<float>(), crossingRaceTime);
    EXPECT_GT(crossingRaceTime, 0.9f);

    // The recorder's frames agree with the trace's.
    for (const char* event : {"RaceTimeOut", "RaceDead", "DeadEnd"}) {
        const json* line = firstOf(lines, event);
        ASSERT_NE(line, nullptr) << event;
        ASSERT_NE(recorder->first(event), nullptr) << event;
        EXPECT_EQ(line->at("frame"), recorder->first(event)->frame) << event;
    }
    EXPECT_EQ(firstOf(lines, "RaceDead")->at("args").at("cowntDown"), recorder->first("RaceDead")->value);

    // Leaving the score screen saves the coins, and the save's own event is written under EndRace.
    std::size_t endRace = 0;
    while (endRace < lines.size() && lines[endRace].at("event") != "EndRace")
        ++endRace;
    ASSERT_LT(endRace + 1, lines.size());
    EXPECT_EQ(lines[endRace].at("depth"), 0);
    bool savedUnderEndRace = false;
    for (std::size_t i = endRace + 1; i < lines.size() && lines[i].at("depth") > 0; ++i)
        savedUnderEndRace =
            savedUnderEndRace || (lines[i].at("event") == "SaveCoins" && lines[i].at("depth") == 1);
    EXPECT_TRUE(savedUnderEndRace);
}

TEST_F(EventTraceRace, TheRaceIsTheSameWithTheTraceOpenOrNot) {
    const Outcome untraced = runRace();
    rebuild();
    ASSERT_TRUE(EventTrace::open(tracePath));
    const Outcome traced = runRace();
    EventTrace::close();

    EXPECT_GT(traceLines().size(), 10u);
    EXPECT_EQ(traced.raised, untraced.raised);
    EXPECT_EQ(traced.data, untraced.data);
    EXPECT_EQ(traced.coins, untraced.coins);
    EXPECT_EQ(traced.lastScore, untraced.lastScore);
    EXPECT_EQ(traced.highscore, untraced.highscore);
    EXPECT_EQ(traced.nextRandom, untraced.nextRandom);
    EXPECT_EQ(untraced.coins, 3);
    EXPECT_GT(untraced.lastScore, 0.0f);
}

}  // namespace
