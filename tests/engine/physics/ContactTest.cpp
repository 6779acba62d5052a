// Contact and trigger reports from real Bullet contacts: begin once, stay while touching,
// normals pointing from the other body toward the receiver, triggers once per entry, layers,
// colliders on child objects and fast bodies.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using physics_test::Driver;
using physics_test::PhysicsFixture;
using physics_test::Reports;

// Drives boxes into each other in a real physics scene and checks what the components on them were
// told. Objects come from box(), where a mass above zero adds a dynamic body and zero leaves a
// bare collider. Reports or Wrecker listens on an object, and a Driver, where attached, sets the
// velocity again on every fixed step so that contacts do not slow the body for good. steps(n)
// advances n fixed steps of 0.02 s, so the expected positions and counts follow from speed times
// 0.02 times n. Tests that loop over cases leave earlier objects in the scene and give each case
// its own lane along X.
class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, HeadOnBoxesReportOneBeginThenStaysWithNormalsTowardEachReceiver) {
    // Two racers in one lane, driven into each other every step.
    auto& back = box("back", {0, 0, 0}, {2, 1.5f, 4}, 1.0f);
    // Both boxes are 4 deep, so centres 6 apart leave a gap of 2. At 10 units per second each they
    // close 0.4 per step and meet after about five steps.
    auto& front = box("front", {0, 0, 6}, {2, 1.5f, 4}, 1.0f);
    auto& backReports = back.addComponent<Reports>();
    auto& frontReports = front.addComponent<Reports>();
    back.addComponent<Driver>().velocity = {0, 0, 10};
    front.addComponent<Driver>().velocity = {0, 0, -10};

    int firstContactStep = -1;
    // Stepping one frame at a time ends the loop on the very step that reports the begin. The
    // exact stay count further down is measured from that step.
    for (int i = 0; i < 30 && firstContactStep < 0; ++i) {
        steps(1);
        if (backReports.enters > 0) firstContactStep = i;
    }
    ASSERT_GE(firstContactStep, 0) << "the boxes never touched";
    EXPECT_EQ(backReports.enters, 1);
    EXPECT_EQ(frontReports.enters, 1);
    EXPECT_EQ(backReports.lastOther, &front);
    EXPECT_EQ(frontReports.lastOther, &back);

    steps(10);  // still pushing: stays only
    EXPECT_EQ(backReports.enters, 1);
    EXPECT_EQ(frontReports.enters, 1);
    // Ten steps must give exactly ten stays: the step that began the contact sent no stay of its
    // own, and no later step sent two or skipped one.
    EXPECT_EQ(backReports.stays, 10);
    EXPECT_EQ(frontReports.stays, 10);

    // The other body is ahead of "back" (+Z), so its normals point backward (-Z); and the
    // reverse for "front".
    ASSERT_FALSE(backReports.normals.empty());
    ASSERT_FALSE(frontReports.normals.empty());
    // Reports stores the normals of begins and stays in one list, so this checks every contact
    // point of all eleven reports, not just the first.
    for (const glm::vec3& n : backReports.normals)
        EXPECT_LT(n.z, -0.99f);
    for (const glm::vec3& n : frontReports.normals)
        EXPECT_GT(n.z, 0.99f);
}

TEST_F(ContactTest, SideContactNormalPointsAcrossTheLanes) {
    // A racer to the left drives into one on the right: the right one hears a normal toward +X.
    auto& left = box("left", {-3, 0, 0}, {2, 1.5f, 4}, 1.0f);
    // The facing sides are at x = -2 and x = -1. The left box covers 0.16 per step, so it crosses
    // that gap in about seven of the 20 steps.
    auto& right = box("right", {0, 0, 0}, {2, 1.5f, 4}, 1.0f);
    auto& leftReports = left.addComponent<Reports>();
    auto& rightReports = right.addComponent<Reports>();
    left.addComponent<Driver>().velocity = {8, 0, 0};
    steps(20);
    // These are assertions rather than expectations because front() below needs at least one
    // recorded normal.
    ASSERT_EQ(rightReports.enters, 1);
    ASSERT_EQ(leftReports.enters, 1);
    EXPECT_GT(rightReports.normals.front().x, 0.99f);
    EXPECT_LT(leftReports.normals.front().x, -0.99f);
}

TEST_F(ContactTest, SeparatedPairBeginsAgain) {
    auto& mover = box("mover", {0, 0, 0}, {1, 1, 1}, 1.0f);
    // No mass is passed, so the wall is a collider without a body and stays put. Its near face is
    // at z = 2.5 and the mover's front starts at 0.5, so contact comes after about 20 steps of
    // 0.1.
    box("wall", {0, 0, 3}, {4, 4, 1});
    auto& reports = mover.addComponent<Reports>();
    auto& driver = mover.addComponent<Driver>();
    driver.velocity = {0, 0, 5};
    steps(25);
    EXPECT_EQ(reports.enters, 1);
    driver.velocity = {0, 0, -5};
    steps(25);
    // The count is taken only after the mover has backed off for 25 steps, about 2.5 units, so a
    // stay sent while the pair was still parting cannot upset the comparison.
    const int staysWhileAway = reports.stays;
    steps(5);
    EXPECT_EQ(reports.stays, staysWhileAway);  // apart: no stay
    driver.velocity = {0, 0, 5};
    // The mover has backed away for 30 steps in all, so the way back takes about 30 steps and 40
    // leave some to spare.
    steps(40);
    EXPECT_EQ(reports.enters, 2);
}

// One row of switches for a trigger and a solid wall in the same lane. Both take the same
// settings, and expectedEnters is compared with the trigger count and the contact count alike.
struct TriggerCase {
    const char* name;
    bool colliderEnabled;
    bool objectActive;
    int expectedEnters;
};

TEST_F(ContactTest, TriggerReportsOneEnterPerEntry) {
    auto& coin = box("coin", {0, 0, 5}, {2, 2, 2});
    coin.getComponent<engine::BoxCollider>()->setIsTrigger(true);
    // Both sides carry a recorder because an entry is reported to the trigger's object as well as
    // to the one that moved in.
    auto& coinReports = coin.addComponent<Reports>();
    auto& racer = box("racer", {0, 0, 0}, {1, 1, 1}, 1.0f);
    auto& racerReports = racer.addComponent<Reports>();
    auto& driver = racer.addComponent<Driver>();

    driver.velocity = {0, 0, 10};
    steps(25);  // z = 5: inside
    // The Driver now holds the racer at rest inside the trigger, which shows that an overlap
    // lasting many steps still counts as a single entry.
    driver.velocity = {0, 0, 0};
    steps(20);  // staying inside
    EXPECT_EQ(racerReports.triggers, 1);
    EXPECT_EQ(coinReports.triggers, 1);
    EXPECT_EQ(racerReports.lastTrigger, coin.getComponent<engine::BoxCollider>());
    EXPECT_EQ(racerReports.enters + racerReports.stays, 0);  // a trigger is no contact

    driver.velocity = {0, 0, 10};
    // The trigger spans z = 4 to 6 and the racer is 1 deep, so at z = 10 it is well clear. Without
    // fully leaving, the return would not count as a new entry.
    steps(25);  // z = 10: out the far side
    EXPECT_EQ(racerReports.triggers, 1);
    driver.velocity = {0, 0, -10};
    steps(25);  // back in
    EXPECT_EQ(racerReports.triggers, 2);
    EXPECT_EQ(coinReports.triggers, 2);
    EXPECT_NEAR(racer.transform().position().z, 5.0f, 1e-3f);  // the trigger stopped nothing
}

TEST_F(ContactTest, DisabledColliderOrInactiveObjectReportsNothing) {
    const TriggerCase cases[] = {
        {"enabled and active", true, true, 1},
        {"collider disabled", false, true, 0},
        {"object inactive", true, false, 0},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects of earlier cases remain in the scene, so each case moves 20 units along X to
        // stay out of their way.
        x += 20.0f;
        auto& gate = box("gate", {x, 0, 5}, {2, 2, 2});
        gate.getComponent<engine::BoxCollider>()->setIsTrigger(true);
        auto& wall = box("wall", {x, 0, 9}, {2, 2, 1});
        auto& racer = box("racer", {x, 0, 0}, {1, 1, 1}, 1.0f);
        auto& reports = racer.addComponent<Reports>();
        racer.addComponent<Driver>().velocity = {0, 0, 10};
        // The switches are set before the first step, so a disabled or inactive object never gets
        // the chance to report an overlap.
        gate.getComponent<engine::BoxCollider>()->setEnabled(c.colliderEnabled);
        wall.getComponent<engine::BoxCollider>()->setEnabled(c.colliderEnabled);
        gate.setActive(c.objectActive);
        wall.setActive(c.objectActive);
        // Sixty steps at 0.2 make 12 units. With everything on, the racer passes the gate and
        // stops at the wall's near face, z = 8.5; with either switch off it runs on to about z =
        // 12.
        steps(60);
        EXPECT_EQ(reports.triggers, c.expectedEnters);
        EXPECT_EQ(reports.enters, c.expectedEnters);
        if (c.expectedEnters == 0) {
            EXPECT_GT(racer.transform().position().z, 10.0f);  // went straight through
        }
    }
}

TEST_F(ContactTest, ReenablingAColliderInsideATriggerEntersAgain) {
    auto& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.getComponent<engine::BoxCollider>()->setIsTrigger(true);
    // The racer starts inside the zone and never moves, so an entry is reported for an overlap
    // that exists from the first step, without any crossing of the border.
    auto& racer = box("racer", {0, 0, 0}, {1, 1, 1}, 1.0f);
    auto& reports = racer.addComponent<Reports>();
    steps(3);
    EXPECT_EQ(reports.triggers, 1);
    // The whole object is switched here, not just its collider. Going inactive must forget the old
    // overlap, or the return would look like a continued stay and no second entry would come.
    racer.setActive(false);
    steps(3);
    racer.setActive(true);
    steps(3);
    EXPECT_EQ(reports.triggers, 2);
}

TEST_F(ContactTest, ColliderOnAChildReportsToTheBodysObject) {
    // A racer whose box sits on a child object, as racer templates build it.
    auto& racer = scene->createObject("racer");
    auto& model = scene->createObject("Model", &racer.transform());
    model.transform().setLocalPosition({0, 0.75f, 0});
    model.addComponent<engine::BoxCollider>().setSize({2, 1.5f, 4});
    auto& rb = racer.addComponent<engine::Rigidbody>();
    rb.setUseGravity(false);
    auto& racerReports = racer.addComponent<Reports>();
    auto& modelReports = model.addComponent<Reports>();
    racer.addComponent<Driver>().velocity = {0, 0, 10};
    // The opponent is raised by 0.75 to match the height of the child box. The gap of 4 closes at
    // 0.4 per step, so they meet after about ten steps.
    auto& opponent = box("opponent", {0, 0.75f, 8}, {2, 1.5f, 4}, 1.0f);
    auto& opponentReports = opponent.addComponent<Reports>();
    opponent.addComponent<Driver>().velocity = {0, 0, -10};

    // Checked before any step: the collider finds the body on its parent even though the body was
    // added after it.
    EXPECT_EQ(model.getComponent<engine::BoxCollider>()->attachedRigidbody(), &rb);
    steps(30);
    EXPECT_EQ(racerReports.enters, 1);
    // The report goes to the object that holds the body, so a listener placed on the child beside
    // the collider hears nothing.
    EXPECT_EQ(modelReports.enters, 0);
    EXPECT_EQ(opponentReports.lastOther, &racer);
    // The other side is told both things: the body's object as the one it hit, and the child's
    // collider as the exact shape.
    EXPECT_EQ(opponentReports.lastCollider, model.getComponent<engine::BoxCollider>());
    EXPECT_GT(opponentReports.normals.front().z, 0.99f);  // from the racer behind toward "opponent"
    EXPECT_LT(racerReports.normals.front().z, -0.99f);
    // The body is one piece: the child rides along with the racer's transform.
    EXPECT_NEAR(model.transform().position().z, racer.transform().position().z, 1e-4f);
}

TEST_F(ContactTest, LayersSetApartPassThroughEachOther) {
    auto& w = world();
    // A layer's number is its place in this list; the entries between put "Player" at 8 and
    // "Ghost" at 10.
    w.setLayerNames({"Default", "", "", "", "", "", "", "", "Player", "Opponent", "Ghost"});
    const int player = w.layerFromName("Player");
    const int ghost = w.layerFromName("Ghost");
    const int opponent = w.layerFromName("Opponent");
    ASSERT_EQ(player, 8);
    ASSERT_EQ(ghost, 10);
    EXPECT_EQ(w.layerFromName("Nobody"), -1);
    // Only this one pair is switched off, so the opponent case below shows that other pairs still
    // collide.
    w.setLayerCollision(player, ghost, false);

    struct Case {
        const char* name;
        int otherLayer;
        bool blocked;
    };
    const Case cases[] = {{"ghost", ghost, false}, {"opponent", opponent, true}};
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20.0f;
        auto& racer = box("racer", {x, 0, 0}, {2, 1.5f, 4}, 1.0f);
        racer.setLayer(player);
        auto& reports = racer.addComponent<Reports>();
        racer.addComponent<Driver>().velocity = {0, 0, 10};
        auto& other = box("other", {x, 0, 10}, {2, 1.5f, 4}, 1.0f);
        other.setLayer(c.otherLayer);
        steps(100);  // 20 units
        EXPECT_EQ(reports.enters, c.blocked ? 1 : 0);
        if (c.blocked) {
            // The other box has a body and no Driver, so the racer may push it along; the check is
            // therefore on their order, not on a stopping place.
            EXPECT_LT(racer.transform().position().z, other.transform().position().z);
        } else {
            EXPECT_NEAR(racer.transform().position().z, 20.0f, 1e-3f);
            EXPECT_NEAR(other.transform().position().z, 10.0f, 1e-5f);
        }
    }
}

TEST_F(ContactTest, LayerChangedAtRunTimeTakesEffectAtTheNextStep) {
    auto& w = world();
    w.setLayerNames({"Default", "Player", "Ghost"});
    w.setLayerCollision(1, 2, false);
    auto& racer = box("racer", {0, 0, 0}, {1, 1, 1}, 1.0f);
    racer.setLayer(1);
    auto& reports = racer.addComponent<Reports>();
    racer.addComponent<Driver>().velocity = {0, 0, 5};
    // The wall keeps the layer it was created with, so at first it blocks the racer, whose centre
    // cannot pass z = 2 without overlapping the near face at 2.5.
    auto& wall = box("wall", {0, 0, 3}, {4, 4, 1});
    steps(30);
    EXPECT_EQ(reports.enters, 1);
    EXPECT_LT(racer.transform().position().z, 2.5f);
    wall.setLayer(2);
    steps(30);
    // Beyond z = 4 the racer's back has cleared the wall's far face at 3.5, so it went all the way
    // through.
    EXPECT_GT(racer.transform().position().z, 4.0f);
}

// Switches off (or destroys) whatever it touches, as a wrecked opponent or a taken item does.
class Wrecker : public engine::Component {
public:
    // Acts on the other object from inside the report, while the same contact may still have to be
    // told to that object. Delivery must notice that it is now inactive or gone.
    void onCollisionEnter(const engine::Collision& c) override {
        ++*heard;
        if (destroy) {
            scene().destroyImmediate(*c.gameObject);
        } else {
            c.gameObject->setActive(false);
        }
    }
    void onCollisionStay(const engine::Collision&) override { ++*heard; }
    // Points at a counter owned by the test and shared by both sides, so the count survives when
    // one Wrecker is destroyed. It must be set before the first contact.
    int* heard = nullptr;
    bool destroy = false;
};

TEST_F(ContactTest, OtherSideSwitchedOffDuringAReportHearsNothing) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        const float x = destroy ? 20.0f : 0.0f;
        int heard = 0;
        auto& one = box("one", {x, 0, 0}, {2, 1.5f, 4}, 1.0f);
        one.addComponent<Driver>().velocity = {0, 0, 10};
        auto& two = box("two", {x, 0, 6}, {2, 1.5f, 4}, 1.0f);
        two.addComponent<Driver>().velocity = {0, 0, -10};
        for (auto* object : {&one, &two}) {
            auto& wrecker = object->addComponent<Wrecker>();
            wrecker.heard = &heard;
            wrecker.destroy = destroy;
        }
        steps(40);
        // Whichever side heard the contact first switched the other off before it could hear it.
        EXPECT_EQ(heard, 1);
        // After the destroying pass one of the two references no longer names a live object, so
        // only the deactivating pass may look at both.
        if (!destroy) {
            EXPECT_NE(one.activeInHierarchy(), two.activeInHierarchy());
            one.setActive(false);
            two.setActive(false);
        }
    }
}

struct TunnelCase {
    const char* name;
    glm::vec3 fastSize;
    float targetMass;  // 0: a collider without a body
    float targetZ;     // placed so that the first overlapping step lands past the target's middle
};

TEST_F(ContactTest, FastBoxDoesNotTunnelThroughATwoUnitBox) {
    // At 2 units per step the small box goes from z = 6, front at 6.25 and still short of the face
    // at 6.35, to z = 8, beyond the middle at 7.35. Pushing it out the shorter way from there
    // would send it through. The racer's front likewise jumps from 8 to 10, past the middle at
    // 9.1.
    const TunnelCase cases[] = {
        {"small box into a fixed box", {0.5f, 0.5f, 0.5f}, 0.0f, 7.35f},
        {"small box into a heavy body", {0.5f, 0.5f, 0.5f}, 1000.0f, 7.35f},
        {"racer into a racer", {2, 1.5f, 4}, 1.0f, 9.1f},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x += 30.0f;
        auto& fast = box("fast", {x, 0, 0}, c.fastSize, 1.0f);
        body(fast).setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        // The velocity is set once and no Driver renews it, so the outcome depends on the
        // collision alone.
        body(fast).setVelocity({0, 0, 100});  // 2 units per step
        auto& reports = fast.addComponent<Reports>();
        auto& target = box("target", {x, 0, c.targetZ}, {2, 2, 2}, c.targetMass);
        steps(15);
        EXPECT_EQ(reports.enters, 1);
        EXPECT_LT(fast.transform().position().z, target.transform().position().z);
    }
}

}  // namespace
