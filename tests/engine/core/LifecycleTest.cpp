// Lifecycle order and activation through the hierarchy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneFixture.h"

namespace {

using testing_support::SceneFixture;

// Collects callbacks as "tag:callback" strings in one list and compares it with the expected
// order. The list is shared by all recording components, so calls from different objects appear in
// the order they really happened. Small behaviours supply the cases: one records everything, one
// only its update and may destroy itself, one does nothing, and one activates other objects during
// a pass. Tests create objects, often clear the list to drop the creation calls, and then run
// frames of 0.02 s, each of which owes one fixed step.
std::vector<std::string> calls;

// Writes down every callback it overrides, prefixed with its tag so that several recorders can be
// told apart.
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string tagName) : tagName(std::move(tagName)) {}
    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void fixedUpdate() override { record("fixedUpdate"); }
    void update() override { record("update"); }
    void lateUpdate() override { record("lateUpdate"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }
    void onApplicationPause(bool paused) override { record(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { record("quit"); }

private:
    void record(const std::string& what) { calls.push_back(tagName + ":" + what); }
    std::string tagName;
};

class Lifecycle : public SceneFixture {
protected:
    // The list outlives a single test, so entries left by an earlier one have to go before the
    // next begins.
    void SetUp() override {
        SceneFixture::SetUp();
        calls.clear();
    }
};

TEST_F(Lifecycle, CallbacksRunInFrameOrder) {
    auto& obj = scene->createObject("a");
    obj.addComponent<Recorder>("a");
    // Both calls happen inside addComponent(); start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:onEnable"}));
    calls.clear();
    frame(0.02);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate"}));
    calls.clear();
    // Ends the scene within the test so that the closing calls can still be checked.
    tearDownScene();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:onDisable", "a:onDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    auto& obj = scene->createObject("a");
    obj.addComponent<Recorder>("a");
    frame(0.05);  // 2 steps owed, 0.01 carried
    frame(0.01);  // one more
    // 0.05 s gives two steps of 0.02 and carries 0.01; adding 0.01 completes the third step.
    const auto fixedCount = std::count(calls.begin(), calls.end(), "a:fixedUpdate");
    EXPECT_EQ(fixedCount, 3);
}

TEST_F(Lifecycle, InactiveParentDisablesChildrenAndStartWaits) {
    auto& parent = scene->createObject("p");
    auto& child = scene->createObject("c", &parent.transform());
    parent.setActive(false);
    // awake runs even under an inactive parent, while onEnable and start wait until the whole
    // chain is active.
    child.addComponent<Recorder>("c");
    EXPECT_EQ(calls, (std::vector<std::string>{"c:awake"}));  // no onEnable while inactive
    frame();
    EXPECT_EQ(calls.size(), 1u);  // no start or update while inactive
    parent.setActive(true);
    // The call comes from within setActive(), with no frame needed.
    EXPECT_EQ(calls.back(), "c:onEnable");
    EXPECT_TRUE(child.activeInHierarchy());
    child.setActive(false);
    EXPECT_EQ(calls.back(), "c:onDisable");
    child.setActive(false);  // no change, no call
    EXPECT_EQ(calls.back(), "c:onDisable");
    child.setActive(true);
    parent.setActive(false);
    EXPECT_EQ(calls.back(), "c:onDisable");
    // A parent going inactive leaves the child's own flag alone; only the combined state changes.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButKeepsStart) {
    auto& obj = scene->createObject("a");
    auto& rec = obj.addComponent<Recorder>("a");
    rec.setEnabled(false);
    // Drops the calls made by adding and disabling, so the list shows just what the frame does.
    calls.clear();
    frame();
    EXPECT_TRUE(calls.empty());
    rec.setEnabled(true);
    frame();
    // setEnabled() records onEnable before the frame runs, so it stands first; the start that was
    // held back follows in that frame.
    EXPECT_EQ(calls.front(), "a:onEnable");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a:start"), calls.end());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    auto& parent = scene->createObject("p");
    auto& child = scene->createObject("c", &parent.transform());
    parent.addComponent<Recorder>("p");
    child.addComponent<Recorder>("c");
    frame();
    calls.clear();
    scene->destroy(parent);
    // destroy() makes no callback by itself, and both objects still count until the frame ends.
    // After that frame the two references are dead.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene->objectCount(), 2u);
    frame();
    EXPECT_EQ(scene->objectCount(), 0u);
    // The child goes with its parent, and each must get onDestroy exactly once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:onDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:onDestroy"), 1);
}

TEST_F(Lifecycle, ApplicationMessagesReachActiveBehaviours) {
    auto& obj = scene->createObject("a");
    obj.addComponent<Recorder>("a");
    calls.clear();
    // No frame has run, so the messages reach a behaviour that is enabled but has not started yet.
    scene->sendApplicationPause(true);
    scene->sendApplicationPause(false);
    scene->sendApplicationQuit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:pause", "a:resume", "a:quit"}));
}

// Overrides only the frame update; destroys its own object at once when asked to.
class UpdateOnly : public engine::Behaviour {
public:
    explicit UpdateOnly(std::string tagName) : tagName(std::move(tagName)) {}
    void update() override {
        calls.push_back(tagName + ":update");
        // Must stay the last statement: this component belongs to the object being destroyed, so
        // no member may be used afterwards.
        if (destroySelf) scene().destroyImmediate(gameObject());
    }
    bool destroySelf = false;

private:
    std::string tagName;
};

class Idle : public engine::Behaviour {};

TEST_F(Lifecycle, ComponentsWithoutFrameWorkStayOutOfTheWayOfTheOthers) {
    // Components that keep the empty defaults sit between busy ones; the busy ones keep their
    // order, frame after frame, also when one of them leaves in the middle of a pass.
    scene->createObject("idle1").addComponent<Idle>();
    scene->createObject("a").addComponent<Recorder>("a");
    scene->createObject("idle2").addComponent<Idle>();
    auto& leaving = scene->createObject("b").addComponent<UpdateOnly>("b");
    scene->createObject("c").addComponent<Recorder>("c");
    frame(0.02);
    calls.clear();
    for (int i = 0; i < 3; ++i)
        frame(0.02);
    // Each phase visits all components before the next phase begins, in creation order within it.
    // "b" overrides update only and so appears once per frame.
    const std::vector<std::string> oneFrame{"a:fixedUpdate", "c:fixedUpdate", "a:update",    "b:update",
                                            "c:update",      "a:lateUpdate",  "c:lateUpdate"};
    std::vector<std::string> threeFrames;
    for (int i = 0; i < 3; ++i)
        threeFrames.insert(threeFrames.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(calls, threeFrames);

    leaving.destroySelf = true;
    calls.clear();
    frame(0.02);
    frame(0.02);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b:update"), 1);
    // "c" comes right after the leaving "b"; two updates in two frames show that the removal did
    // not make the pass skip it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:update"), 2);
    // idle1, a, idle2 and c remain.
    EXPECT_EQ(scene->objectCount(), 4u);
}

TEST_F(Lifecycle, AnObjectActivatedLongAfterItsCreationStartsOnItsNextFrame) {
    // A pooled object waits inactive through many frames, then starts once it is taken out.
    auto& pooled = scene->createObject("pooled");
    pooled.setActive(false);
    pooled.addComponent<Recorder>("p");
    for (int i = 0; i < 5; ++i)
        frame(0.02);
    // awake came from addComponent(); the five frames added nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:awake"}));
    pooled.setActive(true);
    frame(0.02);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:awake", "p:onEnable", "p:start", "p:fixedUpdate",
                                               "p:update", "p:lateUpdate"}));
    // Disabled then enabled again: no second start.
    calls.clear();
    pooled.setActive(false);
    pooled.setActive(true);
    frame(0.02);
    // start runs once in a component's life, however often its object is switched.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p:start"), 0);
}

TEST_F(Lifecycle, APooledComponentThatStartsLateTakesItsPlaceInCreationOrder) {
    auto& pooled = scene->createObject("pooled");
    pooled.setActive(false);
    pooled.addComponent<Recorder>("p");
    scene->createObject("a").addComponent<Recorder>("a");
    scene->createObject("idle").addComponent<Idle>();
    scene->createObject("b").addComponent<Recorder>("b");
    for (int i = 0; i < 3; ++i)
        frame(0.02);
    pooled.setActive(true);
    // Also drops the p:onEnable that setActive() has just recorded.
    calls.clear();
    frame(0.02);
    // "p" starts last but was created first, so it leads every phase ahead of "a" and "b".
    EXPECT_EQ(calls, (std::vector<std::string>{"p:start", "p:fixedUpdate", "a:fixedUpdate", "b:fixedUpdate",
                                               "p:update", "a:update", "b:update", "p:lateUpdate",
                                               "a:lateUpdate", "b:lateUpdate"}));
}

// Switches the two given objects on in its update.
class Switcher : public engine::Behaviour {
public:
    void update() override {
        if (!on) return;
        for (engine::GameObject* o : targets)
            o->setActive(true);
        // Makes the switch a one-time act; later updates return early.
        on = false;
    }
    // Not owned: the objects must still exist when the update runs.
    std::vector<engine::GameObject*> targets;
    bool on = false;
};

TEST_F(Lifecycle, AnObjectSwitchedOnDuringAPassIsCalledInThatPassOnlyWhenItComesLater) {
    auto& early = scene->createObject("early");
    early.addComponent<Recorder>("e");
    auto& switcher = scene->createObject("switcher").addComponent<Switcher>();
    auto& late = scene->createObject("late");
    late.addComponent<Recorder>("l");
    // Gets the start calls out of the way, so they cannot appear in the list checked below.
    frame(0.02);  // all three have started
    early.setActive(false);
    late.setActive(false);
    frame(0.02);
    switcher.targets = {&early, &late};
    switcher.on = true;
    calls.clear();
    frame(0.02);
    // Both onEnable calls happen inside the switcher's update. The pass has already gone by
    // "early", so it gets no update this frame, while "late" is still ahead and does. Both join
    // the lateUpdate pass. The fixed step ran before the switch, so neither has a fixedUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"e:onEnable", "l:onEnable", "l:update", "e:lateUpdate",
                                               "l:lateUpdate"}));
}

TEST_F(Lifecycle, TemplatesMakeNewCopies) {
    // The function builds one copy in the given scene and returns its root; it runs anew for each
    // instantiate().
    scene->defineTemplate("Coin", [](engine::Scene& s) -> engine::GameObject& {
        auto& root = s.createObject("Coin");
        s.createObject("Mesh", &root.transform());
        return root;
    });
    engine::GameObject* a = scene->instantiate("Coin");
    engine::GameObject* b = scene->instantiate("Coin");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->instanceId(), b->instanceId());
    EXPECT_EQ(a->transform().childCount(), 1);
    // An unknown template name gives null.
    EXPECT_EQ(scene->instantiate("Nope"), nullptr);
}

}  // namespace
