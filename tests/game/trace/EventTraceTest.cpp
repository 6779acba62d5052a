// The event trace line by line: every record's fields by name, the clock and race state, requests
// written with their reply after their subscribers, nested raises with their depth, files that cannot
// be written, and a bus that costs nothing extra once the trace is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/AppPaths.h"
#include "engine/core/Time.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TempDir.h"
#include "game/core/GameplayData.h"
#include "game/events/AllocationCounter.h"
#include "game/events/EventManager.h"
#include "game/platform/AnalyticsLog.h"
#include "game/race/RaceServices.h"
#include "game/racers/Lane.h"
#include "game/racers/Player.h"
#include "game/trace/EventTrace.h"
#include "game/track/Block.h"
#include "game/track/PoolObj.h"
#include "support/FixtureRaceSetup.h"
#include "support/SceneFixture.h"

namespace {

using nlohmann::json;

// Shared ground for the trace tests: each test gets its own scene, freshly reset GameplayData and
// an open trace in a temporary folder. Tests raise events through the static EventManager and then
// read the file back, either as raw text where spelling or field order matters, or as parsed JSON
// where only values matter. Both readers use path, so they keep reading the first file even after
// a test has opened another one.
class EventTraceTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameplayData::reset();
        path = dir.file("trace.jsonl");
        // A fatal failure here makes gtest skip the test body, so no test runs against a trace
        // that did not open.
        ASSERT_TRUE(EventTrace::open(path));
    }
    // The trace closes first, so no event raised during the rest of the teardown is written.
    // GameplayData is reset before the scene goes down, because tests point GameplayData::Player
    // at components of scene objects.
    void TearDown() override {
        EventTrace::close();
        GameplayData::reset();
        SceneFixture::TearDown();
    }

    // The lines written so far, as text; the trace flushes every line, so it can be read while open.
    std::vector<std::string> rawLines() const {
        // A file that does not exist simply yields no lines. Each call opens and reads the whole
        // file again, so the result is a snapshot that later raises do not change.
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // The lines parsed; a line that is not JSON throws and fails the test.
    std::vector<json> lines() const {
        std::vector<json> out;
        for (const std::string& line : rawLines())
            out.push_back(json::parse(line));
        return out;
    }
    // With nothing written this is a JSON null, and the at() calls of the tests then throw instead
    // of comparing against a stale line.
    json lastLine() const {
        const auto all = lines();
        return all.empty() ? json() : all.back();
    }
    // Folds each line into one string such as "NextLane@1", so that order, names and nesting can
    // be checked in a single comparison. A line lacking either field throws.
    static std::vector<std::string> eventsAndDepths(const std::vector<json>& parsed) {
        std::vector<std::string> out;
        for (const json& line : parsed)
            out.push_back(line.at("event").get<std::string>() + "@" +
                          std::to_string(line.at("depth").get<int>()));
        return out;
    }

    // Belongs to the fixture object, which gtest creates anew for each test, so trace files of
    // different tests never meet. It is destroyed only after TearDown has closed the trace.
    TempDir dir;
    std::string path;
};

TEST_F(EventTraceTest, EveryRecordIsWrittenByItsFieldNames) {
    Player& racer = scene->createObject("Racer").addComponent<Player>();
    GameplayData::Player = &racer;
    // The StartRace case below hands over this racer and expects selectedPlayer to be 2, which is
    // this index and not the object's name.
    GameplayData::PlayerInd = 2;
    engine::GameObject& turbo = scene->createObject("Turbo_2");
    engine::GameObject& shot = scene->createObject("Shot_0");
    engine::Transform& opponent = scene->createObject("Opponent_1").transform();
    PoolObj& coin = scene->createObject("Coin_3").addComponent<PoolObj>(PoolObjType::Coin, 3);
    Block& block = scene->createObject("Theme01_0").addComponent<Block>(ThemeId::Theme01, 40.0f);
    const std::vector<float> checkpointTimes{30.0f, 25.5f};

    struct Case {
        const char* event;
        // The raise is wrapped so the loop can count the lines before running it. The lambdas
        // capture the scene objects by reference, so they must run while this test's locals are
        // alive.
        std::function<void()> raise;
        const char* args;
        // A reply with a null field, as in {"newLane":null}, is something else than no reply: the
        // first is a request without an answer, the second an event that cannot have one.
        const char* reply;  // null: not a request
    };
    // The expected text may write whole floats as integers, 100 for 100.0, because both sides are
    // compared as parsed JSON numbers. The fractions used, such as 2.5 and 0.25, are exact in
    // binary, so a float and a parsed double agree without a tolerance.
    const std::vector<Case> cases = {
        {"SelectToPlay", [] { EventManager::OnSelectToPlay(2, 1.5f); },
         R"({"selectedPlayer":2,"waitTime":1.5})", nullptr},
        {"StartRace",
         [&] { EventManager::OnStartRace(testing_support::distinctRaceSetup(&racer, &checkpointTimes)); },
         R"({"selectedPlayer":2,"selectedPlayerInd":2,"checkpointTimes":[30.0,25.5],"accelPlayerFw":19,
            "accelPlayerBw":20,"accelOpponentFw":21,"accelOpponentBw":22,"speedPlayer":4,"speedPlayerMax":5,
            "speedTraffic":6,"speedSlowTraffic":7,"immuneDuration":8,"turbosToEnable":9,"turboSpeedInc":10,
            "turboDuration":11,"comboSpeedInc":12,"comboDuration":13,"hitSpeedDec":14,"hitDuration":15,
            "themeIni":"Theme01","themeChangeTimeMin":17,"themeChangeTimeMax":18,"metersFactor":23,
            "addMetersTurbo":24,"addTimeSaveMe":25,"addTimeCombos":26,"numCombosAddTime":27,
            "addMetersExplosion":28,"addMetersCombo":29,"playersCategory":"Thing","gameDirection":"Backward",
            "gameStaticType":"Light","shots":"Off","distSlipsteam":34,"maxCombos":35})",
         nullptr},
        {"RaceDead", [] { EventManager::OnRaceDead(4.0f); }, R"({"cowntDown":4.0})", nullptr},
        {"Pause", [] { EventManager::OnPause(true); }, R"({"smoothPause":true})", nullptr},
        {"TakeTurbo", [&] { EventManager::OnTakeTurbo(&turbo); }, R"({"turboObj":"Turbo_2"})", nullptr},
        {"AddCombo", [] { EventManager::OnAddCombo(3); }, R"({"amount":3})", nullptr},
        {"GetItemSlipSteam", [] { EventManager::OnGetItemSlipSteam(77); }, R"({"enemyID":77})", nullptr},
        {"AddTime", [] { EventManager::OnAddTime(2.5f); }, R"({"extraTime":2.5})", nullptr},
        {"AddTurboMeters", [] { EventManager::OnAddTurboMeters(100.0f); }, R"({"score":100})", nullptr},
        {"AddComboMeters", [] { EventManager::OnAddComboMeters(10.5f); }, R"({"score":10.5})", nullptr},
        {"AddExplosionMeters", [] { EventManager::OnAddExplosionMeters(20.0f); }, R"({"score":20})", nullptr},
        {"TakeCoin", [] { EventManager::OnTakeCoin(nullptr); }, R"({"coinObj":null})", nullptr},
        {"PlayerHit",
         [&] {
             // The contact point is expected as an array of x, y and z, and the transform as the
             // name of the object that owns it.
             EventManager::OnPlayerHit(true, false, {1.0f, 2.0f, 3.0f}, &racer.transform());
         },
         R"({"frontHit":true,"leftHit":false,"contactPoint":[1,2,3],"myTransform":"Racer"})", nullptr},
        {"OpponentHit",
         [&] {
             // The opponent variable is a Transform reference, yet the line must say Opponent_1,
             // the name given to its object.
             EventManager::OnOpponentHit(true, {-3.5f, 0.0f, 40.0f}, &opponent);
         },
         R"({"backHit":true,"contactPoint":[-3.5,0,40],"myTransform":"Opponent_1"})", nullptr},
        {"OpponentExplosion", [&] { EventManager::OnOpponentExplosion(&opponent, true); },
         R"({"myTransform":"Opponent_1","otherIsPlayer":true})", nullptr},
        {"OpponentShot", [] { EventManager::OnOpponentShot(nullptr); }, R"({"particleParent":null})",
         nullptr},
        {"ShotHitPlayer", [&] { EventManager::OnShotHitPlayer(&shot); }, R"({"shot":"Shot_0"})", nullptr},
        {"PlayerInputKey", [] { EventManager::OnPlayerInputKey(InputAction::Left); },
         R"({"inputAction":"Left"})", nullptr},
        {"PlayerChangeLane", [] { EventManager::OnPlayerChangeLane(Lane::Right()); }, R"({"newLane":7})",
         nullptr},
        {"OpponentRandomChangeLane", [] { EventManager::OnOpponentRandomChangeLane(Lane::MiddleLeft()); },
         R"({"newLane":-3.5,"done":false})", nullptr},
        {"SelectionInputKey", [] { EventManager::OnSelectionInputKey(InputAction::Right); },
         R"({"inputAction":"Right"})", nullptr},
        {"InitializeSpawn", [] { EventManager::OnInitializeSpawn(nullptr); }, R"({"spawnList":null})",
         nullptr},
        {"InitializeOpponent", [] { EventManager::OnInitializeOpponent(1.0f, 2.0f, 3, 4.0f, 5.0f); },
         R"({"timeMin":1,"timeMax":2,"odds":3,"distMin":4,"distMax":5})", nullptr},
        {"ReleaseObj", [&] { EventManager::OnReleaseObj(&coin); }, R"({"obj":"Coin_3"})", nullptr},
        {"SpawnCheckpoint", [] { EventManager::OnSpawnCheckpoint(250.5f); }, R"({"score":250.5})", nullptr},
        {"SpawnOpponent", [] { EventManager::OnSpawnOpponent(Lane::Left()); }, R"({"laneIni":-7})", nullptr},
        {"PlaceBlock", [&] { EventManager::OnPlaceBlock(&block); }, R"({"block":"Theme01_0"})", nullptr},
        {"ReleaseBlock", [] { EventManager::OnReleaseBlock(nullptr); }, R"({"block":null})", nullptr},
        {"StartTutorialStep", [] { EventManager::OnStartTutorialStep(TutorialStep::SlipStream2); },
         R"({"step":"SlipStream2"})", nullptr},
        {"StartTutorialState",
         [] { EventManager::OnStartTutorialState(TutorialState::WaitInputLeftOrRight); },
         R"({"state":"WaitInputLeftOrRight"})", nullptr},
        {"TutorialCowntDown", [] { EventManager::OnTutorialCowntDown(3.0f); }, R"({"cowntDown":3})", nullptr},
        {"FocusPlayer", [] { EventManager::OnFocusPlayer(1); }, R"({"focusedPlayer":1})", nullptr},
        {"BuyPlayerWithCoins", [] { EventManager::OnBuyPlayerWithCoins(2); }, R"({"player":2})", nullptr},
        {"UnlockPlayer", [] { EventManager::OnUnlockPlayer(0); }, R"({"player":0})", nullptr},
        {"UpgradeSpeed", [] { EventManager::OnUpgradeSpeed(1); }, R"({"focusedPlayer":1})", nullptr},
        {"UpgradeTurbo", [] { EventManager::OnUpgradeTurbo(1); }, R"({"focusedPlayer":1})", nullptr},
        {"UpgradeCombo", [] { EventManager::OnUpgradeCombo(1); }, R"({"focusedPlayer":1})", nullptr},
        {"UpgradeHit", [] { EventManager::OnUpgradeHit(1); }, R"({"focusedPlayer":1})", nullptr},
        {"Loading", [] { EventManager::OnLoading(0.25f); }, R"({"progress":0.25})", nullptr},
        {"SaveCoins", [] { EventManager::OnSaveCoins(); }, R"({})", nullptr},
        {"CheckpointCrossing", [] { EventManager::OnCheckpointCrossing(); }, R"({})", nullptr},
        // Requests nobody answers: the reply stays as the record starts it.
        {"NextLane", [] { EventManager::OnNextLane(Lane::Middle(), InputAction::Right); },
         R"({"currentLane":0,"action":"Right"})", R"({"newLane":null})"},
        {"AskForFreeObj", [] { EventManager::OnAskForFreeObj(PoolObjType::Opponent_Slow); },
         R"({"type":"Opponent_Slow"})", R"({"obj":null})"},
        {"SpawnFreeObj", [&] { EventManager::OnSpawnFreeObj(&coin); }, R"({"obj":"Coin_3"})",
         R"({"laneIni":null})"},
        {"AskForFreeBlock", [] { EventManager::OnAskForFreeBlock(ThemeId::Theme01); },
         R"({"themeID":"Theme01"})", R"({"obj":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Counting before and after each raise catches both a raise that writes nothing and one
        // that writes twice, which looking at the last line alone would miss.
        const std::size_t before = rawLines().size();
        c.raise();
        const auto all = lines();
        // This has to be fatal: without a new line, all.back() would be the line of the previous
        // case, or would not exist for the first one.
        ASSERT_EQ(all.size(), before + 1) << "one line per raise, listened to or not";
        const json& line = all.back();
        EXPECT_EQ(line.at("event"), c.event);
        EXPECT_EQ(line.at("subscribers"), 0);
        // Object comparison ignores the order of the keys but not their number, so an extra or a
        // missing argument fails as well as a wrong value.
        EXPECT_EQ(line.at("args"), json::parse(c.args));
        if (c.reply != nullptr)
            EXPECT_EQ(line.at("reply"), json::parse(c.reply));
        else
            EXPECT_FALSE(line.contains("reply"));
    }
}

// Only the racer that GameplayData::Player points to has an index to write. The current racer
// gives 4, the value of PlayerInd, another one gives -1, and no racer at all gives null.
TEST_F(EventTraceTest, ARacerIsWrittenByItsRacerIndex) {
    Player& racing = scene->createObject("Racing").addComponent<Player>();
    Player& other = scene->createObject("Other").addComponent<Player>();
    GameplayData::Player = &racing;
    GameplayData::PlayerInd = 4;
    const std::vector<float> times{30.0f};
    for (const auto& [player, index] :
         std::vector<std::pair<Player*, json>>{{&racing, 4}, {&other, -1}, {nullptr, nullptr}}) {
        EventManager::OnStartRace(testing_support::distinctRaceSetup(player, &times));
        EXPECT_EQ(lastLine().at("args").at("selectedPlayer"), index);
    }
}

TEST_F(EventTraceTest, ALineCarriesTheClockAndTheRaceStateOfItsRaise) {
    // Moves the clock on first, so the frame and time fields are compared with a running clock
    // instead of one that has just started.
    frames(7);
    const struct {
        RaceState state;
        const char* name;
    } states[] = {{RaceState::Offgame, "Offgame"}, {RaceState::Racing, "Racing"},
                  {RaceState::Pause, "Pause"},     {RaceState::TimeOut, "TimeOut"},
                  {RaceState::Dead, "Dead"},       {RaceState::DeadEnd, "DeadEnd"}};
    for (const auto& s : states) {
        // The state and race time are set directly, without playing a race, so each line must pick
        // them up at the moment of its raise. The value 12.25 is exact as a float and can be
        // compared with a double literal.
        GameplayData::GameplayState = s.state;
        GameplayData::RaceTime = 12.25f;
        EventManager::OnEnableTurbo();
        const json line = lastLine();
        EXPECT_EQ(line.at("state"), s.name);
        EXPECT_EQ(line.at("frame"), engine::Time::frameCount());
        // The parsed number is narrowed to float before comparing. The text is the short form of a
        // float, so 0.1f is written 0.1, and the double read from that differs from the float
        // widened to double.
        EXPECT_EQ(line.at("time").get<float>(), engine::Time::time());
        EXPECT_EQ(line.at("raceTime"), 12.25);
        EXPECT_EQ(line.at("depth"), 0);
        EXPECT_EQ(line.at("event"), "EnableTurbo");
        EXPECT_EQ(line.at("args"), json::object());
    }
    // The fields in their documented order.
    const std::string raw = rawLines().back();
    // Order can only be seen in the raw text, since the parsed object sorts its keys. Each search
    // starts where the previous key was found, so a key that comes too early is not found again
    // and fails. The opening quote in the pattern keeps "time" from matching inside "raceTime".
    std::size_t at = 0;
    for (const char* key : {"\"frame\":", "\"time\":", "\"raceTime\":", "\"state\":", "\"depth\":",
                            "\"event\":", "\"subscribers\":", "\"args\":"}) {
        const std::size_t found = raw.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << raw;
        at = found;
    }
}

TEST_F(EventTraceTest, FloatsAreWrittenShortAndAsFloatsNamesAreEscaped) {
    // Parsing would hide the spelling, so the text itself is fixed: 2.0 keeps its decimal part and
    // 1.0f / 3 gets just the digits needed to read the same float back. JSON has no notation for
    // NaN or infinity, so these become null.
    const struct {
        float value;
        const char* text;
    } floats[] = {{2.0f, "2.0"},
                  {0.1f, "0.1"},
                  {-3.5f, "-3.5"},
                  {1e-5f, "1e-05"},
                  {1.0f / 3, "0.33333334"},
                  {std::numeric_limits<float>::quiet_NaN(), "null"},
                  {std::numeric_limits<float>::infinity(), "null"}};
    for (const auto& f : floats) {
        EventManager::OnAddTime(f.value);
        // The search text includes both braces, so the number must match from its first to its
        // last character; 0.1 would not be satisfied by 0.10000000149.
        EXPECT_NE(rawLines().back().find(std::string("{\"extraTime\":") + f.text + "}"), std::string::npos)
            << rawLines().back();
    }

    // Holds quotes, a backslash, control characters, a valid two-byte UTF-8 letter and then two
    // broken bytes: 0xff, which never occurs in UTF-8, and 0xc3, a lead byte with nothing after
    // it. An unescaped newline would also split the record into two lines.
    const std::string name = "Coin \"7\"\\\n\t\x01 caf\xc3\xa9 \xff\xc3";
    EventManager::OnTakeCoin(&scene->createObject(name));
    // The valid letter must survive unchanged, while each of the two broken bytes turns into its
    // own replacement character, the bytes ef bf bd.
    EXPECT_EQ(lastLine().at("args").at("coinObj"),
              "Coin \"7\"\\\n\t\x01 caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd");
}

// A lane manager that answers NextLane, and while answering tells the player to change lane.
struct LaneManagerStandIn {
    void nextLaneHandler(void*, NextLaneEventArgs& args) {
        // Raised before the answer is set and while the request is still running, so its line
        // lands in the file ahead of the request's own line and one level deeper.
        EventManager::OnPlayerChangeLane(Lane::MiddleRight());
        args.setNewLane(Lane::MiddleRight());
    }
};

// A component whose combo handler raises a request and then an event of its own.
struct ComboListener {
    bool answered = false;
    void addComboHandler(void*, AddComboEventArgs&) {
        // The request is made from within a handler, so it runs at depth 1 and its subscribers
        // raise at depth 2. An unanswered request returns no value, which is why has_value() is
        // tested before the reply is read.
        const auto reply = EventManager::OnNextLane(Lane::Middle(), InputAction::Right);
        answered = reply.has_value() && reply->NewLane() == Lane::MiddleRight();
    }
    // Subscribed after addComboHandler, so its SaveCoins line shows that the depth has come back
    // to 1 once the nested request is over.
    void laterHandler(void*, AddComboEventArgs&) { EventManager::OnSaveCoins(); }
};

TEST_F(EventTraceTest, NestedRaisesFollowTheirRaiseAndRequestsComeAfterTheirSubscribers) {
    LaneManagerStandIn lanes;
    ComboListener combo;
    EventManager::NextLane.subscribe(&lanes, &LaneManagerStandIn::nextLaneHandler);
    EventManager::AddCombo.subscribe(&combo, &ComboListener::addComboHandler);
    EventManager::AddCombo.subscribe(&combo, &ComboListener::laterHandler);

    EventManager::OnAddCombo(1);
    // Raised after everything has returned; its depth of 0 proves that the nested raises left no
    // level behind.
    EventManager::OnResume();

    // The subscriber lists are static and hold pointers to these locals, so each handler must be
    // removed before the test returns.
    EventManager::AddCombo.unsubscribe(&combo, &ComboListener::laterHandler);
    EventManager::AddCombo.unsubscribe(&combo, &ComboListener::addComboHandler);
    EventManager::NextLane.unsubscribe(&lanes, &LaneManagerStandIn::nextLaneHandler);

    EXPECT_TRUE(combo.answered) << "the traced request still answers its raiser";
    const auto parsed = lines();
    // AddCombo is a plain event and is written before its handlers run. NextLane is a request
    // whose line needs the reply, so it follows PlayerChangeLane, raised by its own subscriber.
    // Reading the depths 0, 2, 1, 1, 0 therefore gives the order of writing, not the order of
    // raising.
    EXPECT_EQ(eventsAndDepths(parsed), (std::vector<std::string>{"AddCombo@0", "PlayerChangeLane@2",
                                                                 "NextLane@1", "SaveCoins@1", "Resume@0"}));
    ASSERT_EQ(parsed.size(), 5u);
    EXPECT_EQ(parsed[0].at("subscribers"), 2);
    EXPECT_EQ(parsed[1].at("args"), json::parse(R"({"newLane":3.5})"));
    EXPECT_EQ(parsed[2].at("subscribers"), 1);
    EXPECT_EQ(parsed[2].at("args"), json::parse(R"({"currentLane":0,"action":"Right"})"));
    EXPECT_EQ(parsed[2].at("reply"), json::parse(R"({"newLane":3.5})"));
}

// The pool manager, lane manager and track generator as far as their answers go.
struct Answerer {
    // Points at an object owned by the scene. The test fills in both pointers before it subscribes
    // the handlers.
    PoolObj* pooled = nullptr;
    Block* block = nullptr;
    void askForFreeObjHandler(void*, AskForFreeObjEventArgs& args) { args.setObj(pooled); }
    void spawnFreeObjHandler(void*, SpawnFreeObjEventArgs& args) { args.setLaneIni(Lane::MiddleLeft()); }
    void askForFreeBlockHandler(void*, AskForFreeBlockEventArgs& args) { args.setObj(block); }
    void nextLaneHandler(void*, NextLaneEventArgs& args) { args.setNewLane(Lane::Left()); }
};

TEST_F(EventTraceTest, RequestsCarryTheAnswerTheirRaiserGets) {
    Answerer answerer;
    answerer.pooled =
        &scene->createObject("Opponent_Slow_4").addComponent<PoolObj>(PoolObjType::Opponent_Slow, 4);
    answerer.block = &scene->createObject("Theme01_2").addComponent<Block>(ThemeId::Theme01, 40.0f);
    EventManager::AskForFreeObj.subscribe(&answerer, &Answerer::askForFreeObjHandler);
    EventManager::SpawnFreeObj.subscribe(&answerer, &Answerer::spawnFreeObjHandler);
    EventManager::AskForFreeBlock.subscribe(&answerer, &Answerer::askForFreeBlockHandler);
    EventManager::NextLane.subscribe(&answerer, &Answerer::nextLaneHandler);

    // The replies are dereferenced without a check, which relies on the four subscriptions above:
    // a request that got no answer would have no value here.
    EXPECT_EQ(EventManager::OnAskForFreeObj(PoolObjType::Opponent_Slow)->Obj(), answerer.pooled);
    EXPECT_EQ(EventManager::OnSpawnFreeObj(answerer.pooled)->LaneIni(), Lane::MiddleLeft());
    EXPECT_EQ(EventManager::OnAskForFreeBlock(ThemeId::Theme01)->Obj(), answerer.block);
    EXPECT_EQ(EventManager::OnNextLane(Lane::MiddleLeft(), InputAction::Left)->NewLane(), Lane::Left());

    EventManager::NextLane.unsubscribe(&answerer, &Answerer::nextLaneHandler);
    EventManager::AskForFreeBlock.unsubscribe(&answerer, &Answerer::askForFreeBlockHandler);
    EventManager::SpawnFreeObj.unsubscribe(&answerer, &Answerer::spawnFreeObjHandler);
    EventManager::AskForFreeObj.unsubscribe(&answerer, &Answerer::askForFreeObjHandler);

    const auto parsed = lines();
    ASSERT_EQ(parsed.size(), 4u);
    // Listed in the order of the four raises above, because the loop pairs them with the lines by
    // index.
    const char* replies[] = {R"({"obj":"Opponent_Slow_4"})", R"({"laneIni":-3.5})", R"({"obj":"Theme01_2"})",
                             R"({"newLane":-7})"};
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i].at("reply"), json::parse(replies[i])) << parsed[i].dump();
        EXPECT_EQ(parsed[i].at("subscribers"), 1);
    }
    EXPECT_EQ(parsed[1].at("args"), json::parse(R"({"obj":"Opponent_Slow_4"})"));
}

// Writing a null reply into the trace must not count as an answer: the raiser still gets an empty
// result, although both requests appear in the file.
TEST_F(EventTraceTest, ARequestNobodyAnswersStaysUnansweredWhenTraced) {
    EXPECT_FALSE(EventManager::OnAskForFreeObj(PoolObjType::Coin).has_value());
    EXPECT_FALSE(EventManager::OnNextLane(Lane::Left(), InputAction::Left).has_value());
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(EventTraceTest, AnalyticsLinesOfTheSameMomentShowTheSameClock) {
    TempDir dataDir;
    // Sends the analytics file into a folder of this test, so it starts empty and its lines can be
    // matched one to one with those of the trace.
    engine::AppPaths::setDataDir(dataDir.path());
    RaceServices::stampAnalyticsWithRaceTime();
    struct Reporter {
        void checkpointCrossingHandler(void*, EventArgs&) {
            // Logged from within the raise, so the analytics line and the trace line describe the
            // same frame and race time.
            AnalyticsLog::logEvent("CheckPoint", "L2", "Player01", std::nullopt, nullptr);
        }
    } reporter;
    EventManager::CheckpointCrossing.subscribe(&reporter, &Reporter::checkpointCrossingHandler);
    // Values whose shortest text is easy to get wrong, among them an exponent and a repeating
    // fraction. Two writers that format floats differently would disagree on at least some of
    // them.
    for (const float raceTime : {0.1f, 2.0f, 1e-5f, 123.456f, 1.0f / 3}) {
        frames(7);
        GameplayData::RaceTime = raceTime;
        EventManager::OnCheckpointCrossing();
    }
    EventManager::CheckpointCrossing.unsubscribe(&reporter, &Reporter::checkpointCrossingHandler);
    // The source is static, so it is cleared here and not left in place for whatever test runs
    // next.
    AnalyticsLog::raceTimeSource = nullptr;

    // The text of one member's value, as written.
    const auto valueOf = [](const std::string& line, const std::string& key) {
        const std::size_t start = line.find("\"" + key + "\":");
        if (start == std::string::npos) return std::string("<missing " + key + ">");
        // Skips the key, its two quotes and the colon: for time that is 4 + 3 = 7 characters. The
        // value ends at the next comma or closing brace, which suits plain numbers but not strings
        // or arrays.
        const std::size_t from = start + key.size() + 3;
        return line.substr(from, line.find_first_of(",}", from) - from);
    };
    std::ifstream analytics(AnalyticsLog::path());
    const auto trace = rawLines();
    ASSERT_EQ(trace.size(), 5u);
    for (const std::string& traced : trace) {
        std::string logged;
        // Both files are read in step, the n-th analytics line against the n-th trace line, so a
        // missing analytics line fails at once.
        ASSERT_TRUE(std::getline(analytics, logged));
        for (const char* key : {"frame", "time", "raceTime"})
            EXPECT_EQ(valueOf(logged, key), valueOf(traced, key)) << key << "\n" << logged << "\n" << traced;
    }
    // dataDir ends with this test, so the static data path must not keep pointing into it.
    engine::AppPaths::setDataDir(std::filesystem::temp_directory_path() / "slipstream-tests-data");
}

TEST_F(EventTraceTest, ReopeningStartsAFreshFileAndClosingStopsTheTrace) {
    EventManager::OnSaveCoins();
    const std::string second = dir.file("second.jsonl");
    // Opens the second file without closing the first, so switching over is part of what is
    // tested.
    ASSERT_TRUE(EventTrace::open(second));
    EventManager::OnAddCombo(2);
    EventManager::OnAddCombo(3);
    // The count starts again with each file: the SaveCoins line written to the first one is not
    // included.
    EXPECT_EQ(EventTrace::lineCount(), 2u);
    EventTrace::close();
    EXPECT_FALSE(EventTrace::isOpen());
    // Raised after closing; if it were still written, the count of 2 below would become 3.
    EventManager::OnAddCombo(4);

    EXPECT_EQ(eventsAndDepths(lines()), std::vector<std::string>{"SaveCoins@0"});
    std::ifstream in(second);
    int count = 0;
    for (std::string line; std::getline(in, line); ++count)
        EXPECT_EQ(json::parse(line).at("event"), "AddCombo");
    EXPECT_EQ(count, 2);

    // The first file still holds its SaveCoins line at this point, so an empty result shows that
    // opening truncates and does not append.
    ASSERT_TRUE(EventTrace::open(path));
    EXPECT_TRUE(rawLines().empty()) << "opening empties the file";
}

TEST_F(EventTraceTest, AFileThatCannotBeOpenedIsReportedOnce) {
    EventTrace::close();
    // Capturing starts before the failing open, since the message is expected from that call.
    LogCapture log;
    const std::string missing = dir.file("no-such-folder/trace.jsonl");
    EXPECT_FALSE(EventTrace::open(missing));
    EXPECT_FALSE(EventTrace::isOpen());
    // A raise after the failed open must neither write nor complain again, so the log still holds
    // exactly one line.
    EventManager::OnSaveCoins();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(missing), std::string::npos);
}

TEST_F(EventTraceTest, AFailingWriteClosesTheTraceAndTheGameGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // On Linux this device opens normally but every write to it fails as if the disk were full, so
    // the error shows up at a raise and not at open.
    ASSERT_TRUE(EventTrace::open("/dev/full"));
    struct Counter {
        int calls = 0;
        void addComboHandler(void*, AddComboEventArgs&) { ++calls; }
    } counter;
    EventManager::AddCombo.subscribe(&counter, &Counter::addComboHandler);
    LogCapture log;
    EventManager::OnAddCombo(1);
    // The second raise comes after the trace has given up. It must still reach the subscriber,
    // giving 2 calls, and must not log a second message.
    EventManager::OnAddCombo(1);
    EventManager::AddCombo.unsubscribe(&counter, &Counter::addComboHandler);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_FALSE(EventTrace::isOpen());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("/dev/full"), std::string::npos);
}

// What the raises below call: the sum of their arguments, and an answer to every request.
struct Listener {
    // Doubles as proof that the handlers really ran, so a raise that did nothing could not pass as
    // a cheap one.
    long total = 0;
    void addComboHandler(void*, AddComboEventArgs& args) { total += args.Amount(); }
    void saveCoinsHandler(void*, EventArgs&) { ++total; }
    void nextLaneHandler(void*, NextLaneEventArgs& args) { args.setNewLane(Lane::Right()); }
};

// Raises with and without subscribers, records and requests: the mix a frame of a race makes.
long raiseAMix(int times) {
    Listener listener;
    EventManager::AddCombo.subscribe(&listener, &Listener::addComboHandler);
    EventManager::SaveCoins.subscribe(&listener, &Listener::saveCoinsHandler);
    EventManager::NextLane.subscribe(&listener, &Listener::nextLaneHandler);
    // Created once outside the loop, so its single allocation is the same for any number of rounds
    // and cancels out when two runs are compared.
    const std::vector<float> times30{30.0f};
    for (int i = 0; i < times; ++i) {
        EventManager::OnAddCombo(2);
        EventManager::OnSaveCoins();
        EventManager::OnAddTime(1.0f);  // nobody listens
        EventManager::OnCheckpointCrossing();
        // Reading the reply directly is possible because nextLaneHandler is subscribed and answers
        // each time. With Lane::Right() as the answer, this adds 1 per round.
        if (EventManager::OnNextLane(Lane::Middle(), InputAction::Right)->NewLane() == Lane::Right())
            ++listener.total;
        EventManager::OnAskForFreeObj(PoolObjType::Coin);
        EventManager::OnStartRace(testing_support::distinctRaceSetup(nullptr, &times30));
    }
    EventManager::NextLane.unsubscribe(&listener, &Listener::nextLaneHandler);
    EventManager::SaveCoins.unsubscribe(&listener, &Listener::saveCoinsHandler);
    EventManager::AddCombo.unsubscribe(&listener, &Listener::addComboHandler);
    return listener.total;
}

// A hundred rounds of the mix after a first one: what they allocate, what subscribing the three
// handlers alone allocates, and what the handlers counted.
struct MixCost {
    // The second number is the fixed cost of a run with zero rounds: the subscriptions and the
    // small vector. If it equals the first, the raises themselves allocated nothing.
    std::size_t allocations, listsOnly;
    long total;
};
MixCost aHundredRoundsOfTheMix() {
    // With the trace open, this round also lets its line buffer grow to the longest line of the
    // mix, so later rounds can reuse it.
    raiseAMix(1);  // the subscriber lists have grown once
    const std::size_t before = AllocationCounter::count();
    const long total = raiseAMix(100);
    // Must be taken before the empty run below, whose allocations would otherwise be counted as
    // part of the hundred rounds.
    const std::size_t allocations = AllocationCounter::count() - before;
    raiseAMix(0);
    return {allocations, AllocationCounter::count() - before - allocations, total};
}

TEST_F(EventTraceTest, ClosedTheTraceCostsNoAllocationAndWritesNothing) {
    EventTrace::close();
    const MixCost cost = aHundredRoundsOfTheMix();
    // Subscribing three handlers allocates their lists once; the 700 raises allocate nothing.
    EXPECT_EQ(cost.allocations, cost.listsOnly);
    // Each round adds 4: 2 from the AddCombo amount, 1 from SaveCoins and 1 for the right lane, so
    // a hundred rounds give 400.
    EXPECT_EQ(cost.total, 400);
    EXPECT_TRUE(rawLines().empty());
}

TEST_F(EventTraceTest, OpenTheTraceKeepsReusingItsLineBuffer) {
    const MixCost cost = aHundredRoundsOfTheMix();
    EXPECT_EQ(cost.allocations, cost.listsOnly);
    EXPECT_EQ(cost.total, 400);
    // Each round raises 7 events and each raise writes one line. The warm-up round is traced too,
    // so 101 rounds make 707 lines, while the run with zero rounds adds none.
    EXPECT_EQ(lines().size(), 707u);
}

}  // namespace
