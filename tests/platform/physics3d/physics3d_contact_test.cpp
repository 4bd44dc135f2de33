/*
 * Drops balls and moves boxes through small scenes, and checks which contact calls reach which
 * nodes, and in what order. A journal component on the nodes of interest turns each call into a
 * line of text in one vector owned by the fixture, so a test compares plain strings. The tests
 * build the scene, attach the listeners, step frames until the journal fills, then take the lines,
 * which empties the journal for the next check. The same component can also throw, destroy a node
 * or load a scene from inside an enter call, to test what happens when a receiver upsets the world
 * during delivery.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/physics3d/physics3d_support.h"

namespace tumble {

// Writes every contact call it receives as "<hook> <other node>" into one shared journal.
class ContactJournal : public Component {
public:
    // Borrowed, not owned: all listeners of a test append to the same vector, so the lines keep
    // the order of the calls across nodes. It lives outside the scene, so lines survive the
    // component that wrote them. While it is null, lines are dropped.
    std::vector<std::string>* journal = nullptr;
    std::string destroyOnEnter;  // a node name: destroyed at once on the first enter
    bool loadSceneOnEnter = false;
    bool throwOnEnter = false;
    // These four hold the values of the latest collision enter only; exits and trigger calls leave
    // them alone.
    Vector3 lastNormal{0, 0, 0};
    Vector3 lastRelativeVelocity{0, 0, 0};
    Vector3 lastPoint{0, 0, 0};
    Rigidbody* lastBody = nullptr;

protected:
    // Puts the receiver's own name in front, so a line reads "Ground: enter Ball". Names are
    // copied into the string, so a line stays valid after either node is destroyed.
    void Write(const std::string& what) {
        if (journal) journal->push_back(std::string(Node().Name()) + ": " + what);
    }
    void OnCollisionEnter(const Collision& c) override {
        Write("enter " + std::string(c.Node().Name()));
        lastNormal = c.normal;
        lastRelativeVelocity = c.relativeVelocity;
        lastPoint = c.point;
        lastBody = c.rigidbody;
        // This has to come last: it may throw or destroy this component, so the line and the
        // values must be stored before it runs.
        Act();
    }
    void OnCollisionExit(const Collision& c) override { Write("exit " + std::string(c.Node().Name())); }
    void OnTriggerEnter(Collider& other) override {
        Write("trigger enter " + std::string(other.Node().Name()));
        Act();
    }
    void OnTriggerExit(Collider& other) override {
        Write("trigger exit " + std::string(other.Node().Name()));
    }

private:
    // Runs at most one action, with throwing first, then loading, then destroying. With the
    // default fields it does nothing, and the component only records.
    void Act() {
        if (throwOnEnter) throw std::runtime_error("boom");
        if (loadSceneOnEnter) {
            Engine::Current().LoadScene("Scenes/Empty");  // destroys this component too
            // Reading destroyOnEnter from here on would touch a component that is already gone.
            return;
        }
        if (!destroyOnEnter.empty()) {
            // Only root nodes are searched; a name that matches none does nothing.
            for (SceneNode* root : Engine::Current().ActiveScene().Roots())
                if (root->Name() == destroyOnEnter) {
                    DestroyImmediate(root);
                    // The loop must end here. The list of roots has just changed, and if the node
                    // was this component's own, comparing the next name would read a destroyed
                    // field.
                    break;
                }
        }
    }
};

TUMBLE_REGISTER(ContactJournal) {
    t.Base<Component>();
}

namespace {

using testing::Ball;
using testing::Box3;
using testing::FallingBall;
using testing::NodeAt3;

class Physics3DContacts : public testing::EngineFixture {
protected:
    // Adds a new component on each call, so calling it twice for one node gives that node two
    // receivers, which both write under the same name.
    ContactJournal* Listen(SceneNode& node) {
        auto* c = node.AddComponent<ContactJournal>();
        c->journal = &journal;
        return c;
    }
    // Swapping leaves the journal empty, so each check sees only the calls made since the one
    // before. Comparing with an empty list therefore proves that nothing was called in between.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
    using Lines = std::vector<std::string>;
    std::vector<std::string> journal;
};

// The side made first (the lower collider serial) is told first.
TEST_F(Physics3DContacts, EnterOncePerContactStartAndExitWhenItEnds) {
    BoxCollider* ground = Box3("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The ground's top is at y 0 and the ball's radius is 0.5, so from y 1 the ball falls half a
    // unit before it touches.
    Rigidbody* ball = FallingBall("Ball", {0, 1, 0});
    Listen(ground->Node());
    ContactJournal* ballJournal = Listen(ball->Node());
    FramesUntil([&] { return !journal.empty(); });
    EXPECT_EQ(Take(), (Lines{"Ground: enter Ball", "Ball: enter Ground"}));
    EXPECT_NEAR(ballJournal->lastNormal.y, 1, 1e-3f);  // from the ground towards the ball
    EXPECT_EQ(ballJournal->lastBody, nullptr);         // the ground is static
    EXPECT_NEAR(ballJournal->lastPoint.y, 0, 0.05f);
    EXPECT_NEAR(ballJournal->lastPoint.x, 0, 1e-3f);
    // The ground sees the ball coming down at it: the other's velocity minus its own.
    ContactJournal* groundJournal = ground->Node().GetComponent<ContactJournal>();
    EXPECT_LT(groundJournal->lastRelativeVelocity.y, -1);
    EXPECT_NEAR(groundJournal->lastNormal.y, -1, 1e-3f);
    EXPECT_EQ(groundJournal->lastBody, ball);
    // Both sides describe one contact, so their relative velocities are opposite: negative y for
    // the ground, the same amount positive for the ball.
    EXPECT_NEAR(ballJournal->lastRelativeVelocity.y, -groundJournal->lastRelativeVelocity.y, 1e-5f);
    Frames(100);  // resting: no more calls
    EXPECT_EQ(Take(), Lines{});
    // Fields changed in place keep the contact (a character turns its gravity off and on as it walks).
    for (int i = 0; i < 6; ++i) {
        // Even passes switch gravity off and freeze rotation, odd ones undo both, while the mass
        // goes from 1 to 6. The last pass, i = 5, leaves gravity on and no constraints, which the
        // fall from y 5 below depends on.
        ball->useGravity = i % 2 == 1;
        ball->constraints = i % 2 == 1 ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeRotation;
        ball->SetMass(1.0f + static_cast<float>(i));
        Frame();
    }
    EXPECT_EQ(Take(), Lines{});
    // Lifting the ball by hand ends the contact as well as a bounce would, and one frame is enough
    // for both sides to hear of it.
    ball->Node().SetPosition({0, 5, 0});
    Frame();
    EXPECT_EQ(Take(), (Lines{"Ground: exit Ball", "Ball: exit Ground"}));
    FramesUntil([&] { return !journal.empty(); });
    EXPECT_EQ(Take(), (Lines{"Ground: enter Ball", "Ball: enter Ground"}));
}

TEST_F(Physics3DContacts, TriggersReportWhatPassesThroughAndNeverPush) {
    // The gate spans y -0.25 to 0.25 and the ball's radius is 0.25, so they part once the ball's
    // centre is below -0.5. That is the bound checked at the end.
    BoxCollider* gate = Box3("Gate", {0, 0, 0}, {4, 0.5f, 4});
    gate->isTrigger = true;
    Rigidbody* ball = FallingBall("Ball", {0, 2, 0}, 0.25f);
    Listen(gate->Node());
    Listen(ball->Node());
    FramesUntil([&] { return !journal.empty(); });
    EXPECT_EQ(Take(), (Lines{"Gate: trigger enter Ball", "Ball: trigger enter Gate"}));
    FramesUntil([&] { return !journal.empty(); });
    EXPECT_EQ(Take(), (Lines{"Gate: trigger exit Ball", "Ball: trigger exit Gate"}));
    EXPECT_LT(ball->Node().Position().y, -0.5f);  // it fell through
}

TEST_F(Physics3DContacts, AChildCollidersContactGoesToItsNodeAndToItsBodysNode) {
    Box3("Ground", {0, -0.5f, 0}, {10, 1, 10});
    SceneNode* root = NodeAt3("Root", {0, 2, 0});
    root->AddComponent<Rigidbody>();
    SceneNode* middle = NodeAt3("Middle", {0, 0, 0}, root);  // no collider: not told
    // Positions under a parent are local, so the foot starts at y 1.5 in the world and its sphere
    // has 1 unit to fall. The body sits two levels up, on Root.
    SceneNode* foot = NodeAt3("Foot", {0, -0.5f, 0}, middle);
    foot->AddComponent<SphereCollider>()->radius = 0.5f;
    Listen(*root);
    Listen(*middle);
    Listen(*foot);
    FramesUntil([&] { return !journal.empty(); });
    // The collider's own node is told before the body's node.
    EXPECT_EQ(Take(), (Lines{"Foot: enter Ground", "Root: enter Ground"}));
}

TEST_F(Physics3DContacts, TheLayerMatrixLetsPairsPassThrough) {
    Box3("Ground", {0, -0.5f, 0}, {10, 1, 10}, 9);
    Rigidbody* ghost = FallingBall("Ghost", {0, 1, 0});
    ghost->Node().SetLayer(10);
    Rigidbody* solid = FallingBall("Solid", {3, 1, 0});
    Physics::IgnoreLayerCollision(9, 10);
    // Asked with the layers swapped, since setting a pair must hold in both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    Listen(ghost->Node());
    Frames(80);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_LT(ghost->Node().Position().y, -2);
    EXPECT_NEAR(solid->Node().Position().y, 0.5f, 0.03f);
    // Taking it back lets them meet again.
    Physics::IgnoreLayerCollision(9, 10, false);
    ghost->Node().SetPosition({0, 1, 0});
    // The ghost has been falling for 80 frames; without clearing its speed it would hit the ground
    // far faster than a ball dropped from y 1.
    ghost->SetVelocity({0, 0, 0});
    Frames(80);
    EXPECT_NEAR(ghost->Node().Position().y, 0.5f, 0.03f);
}

TEST_F(Physics3DContacts, ACollidersContactsEndWithoutCallsWhenItLeavesTheWorld) {
    BoxCollider* ground = Box3("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = FallingBall("Ball", {0, 0.6f, 0});
    Listen(ground->Node());
    Listen(ball->Node());
    FramesUntil([&] { return !journal.empty(); });
    Take();
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(Take(), Lines{});
    // At y 0.5 the ball just touches the ground again. The return counts as a new contact with a
    // new enter, though no exit was reported for the old one.
    ball->Node().SetPosition({0, 0.5f, 0});
    ball->SetVelocity({0, 0, 0});
    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    FramesUntil([&] { return !journal.empty(); });
    EXPECT_EQ(Take(), (Lines{"Ground: enter Ball", "Ball: enter Ground"}));
}

TEST_F(Physics3DContacts, CallsThatDestroyOrReplaceTheWorldStopTheDeliveryCleanly) {
    engine.Resources().RegisterSource("Scenes/Empty", Json{{"nodes", Json::array()}});
    struct Case {
        const char* what;
        bool loadScene;
        const char* destroy;
        Lines expected;
    };
    const Case cases[] = {
        // The ground's first receiver destroys the ball: the ball's side is never told.
        {"destroying the other side", false, "Ball", {"Ground: enter Ball"}},
        // Destroying itself: its second receiver and the other side are not told either.
        {"destroying its own node", false, "Ground", {"Ground: enter Ball"}},
        {"loading a scene at once", true, "", {"Ground: enter Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away what the previous case left, so that each case starts with just its own
        // ground and ball.
        engine.LoadScene("Scenes/Empty");
        BoxCollider* ground = Box3("Ground", {0, -0.5f, 0}, {10, 1, 10});
        Rigidbody* ball = FallingBall("Ball", {0, 0.6f, 0});
        ContactJournal* first = Listen(ground->Node());
        first->destroyOnEnter = c.destroy;
        first->loadSceneOnEnter = c.loadScene;
        // A second receiver on the ground would write the very same line, so a single "Ground:
        // enter Ball" in the result shows that it was skipped.
        Listen(ground->Node());
        Listen(ball->Node());
        // Nothing may use ground, ball or first after these frames, as the first receiver may have
        // destroyed them.
        for (int i = 0; i < 20 && journal.empty(); ++i)
            Frame();
        // Extra frames give a late or repeated call the chance to show up before the journal is
        // compared.
        Frames(3);
        EXPECT_EQ(Take(), c.expected);
    }
}

TEST_F(Physics3DContacts, AFailingCallIsLoggedAndTheOthersStillRun) {
    BoxCollider* ground = Box3("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = FallingBall("Ball", {0, 0.6f, 0});
    Listen(ground->Node())->throwOnEnter = true;
    Listen(ball->Node());
    FramesUntil([&] { return journal.size() >= 2; });
    // The ground's line is there although its receiver failed, because it is written before the
    // throw.
    EXPECT_EQ(Take(), (Lines{"Ground: enter Ball", "Ball: enter Ground"}));
    EXPECT_TRUE(log.Contains("OnCollisionEnter of Ground (ContactJournal) failed: boom"));
}

TEST_F(Physics3DContacts, KinematicAndStaticCollidersDoNotTouchButTriggersSeeKinematicBodies) {
    BoxCollider* wall = Box3("Wall", {0, 0, 0});
    BoxCollider* zone = Box3("Zone", {5, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    Listen(wall->Node());
    Listen(zone->Node());
    SceneNode* mover = NodeAt3("Mover", {0, 0, -3});
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 0.2 carry the mover from z -3 to 3, right through the wall at z 0. The
        // second loop repeats the path at x 5, through the zone, which spans z -1 to 1.
        mover->SetPosition(mover->Position() + Vector3(0, 0, 0.2f));
        Frame();
    }
    EXPECT_EQ(Take(), Lines{});  // through the wall without a word
    mover->SetPosition({5, 0, -3});
    for (int i = 0; i < 30; ++i) {
        mover->SetPosition(mover->Position() + Vector3(0, 0, 0.2f));
        Frame();
    }
    // The mover has no listener, so only the zone's side appears.
    EXPECT_EQ(Take(), (Lines{"Zone: trigger enter Mover", "Zone: trigger exit Mover"}));
}

}  // namespace
}  // namespace tumble
