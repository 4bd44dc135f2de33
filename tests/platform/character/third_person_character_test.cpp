#include <gtest/gtest.h>

#include "platform/character/ragdoll_controller.h"
#include "platform/character/third_person_character.h"
#include "platform/character/user_control.h"
#include "platform/content/registration.h"
#include "platform/physics3d/physics3d_support.h"

namespace tumble {

// Counts the contact starts and ends its node's collider sees.
class ContactCounter : public Component {
public:
    int32_t starts = 0, ends = 0;

protected:
    void OnCollisionEnter(const Collision&) override { ++starts; }
    void OnCollisionExit(const Collision&) override { ++ends; }
};

TUMBLE_REGISTER(ContactCounter) {
    t.Base<Component>();
}

namespace {

using testing::Box3;
using testing::NodeAt3;

// A character on a wide floor: its node stands at the capsule's feet.
class CharacterFixture : public testing::EngineFixture {
protected:
    CharacterFixture() { floor = Box3("Floor", {0, -0.5f, 0}, {60, 1, 60}, 9); }

    ThirdPersonCharacter* MakeCharacter(Vector3 feet) {
        SceneNode* root = NodeAt3("Player", feet);
        root->SetTag("Player");
        root->SetLayer(10);
        body = root->AddComponent<Rigidbody>();
        body->SetMass(60);
        capsule = root->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = Vector3(0, 0.9f, 0);
        control = root->AddComponent<UserControl>();
        character = root->AddComponent<ThirdPersonCharacter>();
        return character;
    }
    // Lets the character settle on the ground.
    void Settle() {
        Frames(20);
        ASSERT_TRUE(character->IsGrounded());
    }
    Vector3 Feet() const { return character->Node().Position(); }
    void Walk(Vector3 move, int32_t frames) {
        control->state.move = move;
        Frames(frames);
        control->state.move = Vector3(0, 0, 0);
    }

    BoxCollider* floor = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    UserControl* control = nullptr;
    ThirdPersonCharacter* character = nullptr;
};

TEST_F(CharacterFixture, FallsUnderGravityThenStandsOnTheGround) {
    MakeCharacter({0, 3, 0});
    Frame();
    EXPECT_FALSE(character->IsGrounded());
    FramesUntil([&] { return character->IsGrounded(); });
    Frames(10);
    EXPECT_TRUE(character->IsGrounded());
    EXPECT_NEAR(Feet().y, 0, 0.05f);
    EXPECT_NEAR(body->Velocity().y, 0, 0.05f);
    EXPECT_NEAR(character->GroundNormal().y, 1, 1e-3f);
}

TEST_F(CharacterFixture, WalksAtItsSpeedWhereTheStatePointsAndStopsWhenReleased) {
    MakeCharacter({0, 0, 0});
    Settle();
    Walk({1, 0, 0}, 50);  // one second at 4 m/s, after a ramp of 4/30 s
    EXPECT_NEAR(Feet().x, 4 - 0.5f * 4 * (4.0f / 30), 0.15f);
    EXPECT_NEAR(Feet().z, 0, 0.01f);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
    Frames(15);
    EXPECT_NEAR(math::Magnitude(body->Velocity()), 0, 0.05f);
    const float stopped = Feet().x;
    Frames(20);
    EXPECT_NEAR(Feet().x, stopped, 0.01f);
    // Tuning is the character's: a faster one goes further.
    character->moveSpeed = 8;
    Walk({0, 0, 1}, 50);
    EXPECT_GT(Feet().z, 7.0f);
}

TEST_F(CharacterFixture, TurnsAboutUpTowardsTheLookPoint) {
    MakeCharacter({0, 0, 0});
    Settle();
    control->state.lookPos = Vector3(10, 5, 0);  // above: the character only turns about up
    Frame();
    const float firstTurn = math::Angle(character->Node().Rotation(), Quaternion(1, 0, 0, 0));
    EXPECT_NEAR(firstTurn, 720 * 0.02f, 0.01f);
    Frames(10);
    EXPECT_NEAR(character->Node().Forward().x, 1, 1e-4f);
    EXPECT_NEAR(character->Node().Up().y, 1, 1e-4f);
}

TEST_F(CharacterFixture, JumpsOncePerPressAndOnlyFromTheGround) {
    MakeCharacter({0, 0, 0});
    Settle();
    control->state.jump = true;  // held from here on
    float peak = 0;
    int32_t landings = 0;
    bool wasGrounded = true;
    for (int i = 0; i < 150; ++i) {
        Frame();
        peak = std::max(peak, Feet().y);
        if (character->IsGrounded() && !wasGrounded) ++landings;
        wasGrounded = character->IsGrounded();
    }
    EXPECT_NEAR(peak, 1.2f, 0.08f);
    EXPECT_EQ(landings, 1);  // one jump for the whole hold
    EXPECT_TRUE(character->IsGrounded());

    // A new press jumps again; a press in the air does nothing and is not kept for the landing.
    control->state.jump = false;
    Frame();
    control->state.jump = true;
    Frames(10);
    EXPECT_GT(Feet().y, 0.5f);
    control->state.jump = false;
    Frame();
    control->state.jump = true;  // pressed high in the air
    Frame();
    control->state.jump = false;
    peak = 0;
    for (int i = 0; i < 150; ++i) {
        Frame();
        peak = std::max(peak, Feet().y);
    }
    EXPECT_LT(peak, 1.3f);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

// The character holds its capsule exactly on the ground, where Bullet's bounding-box test flips with float
// noise: the ground must still see one contact while it stands, walks and turns, and a new one after a jump.
TEST_F(CharacterFixture, StandingWalkingAndTurningOnTheFloorIsOneContactUntilItJumps) {
    auto* counter = floor->Node().AddComponent<ContactCounter>();
    MakeCharacter({0, 0, 0});
    capsule->radius = 0.35f;  // the player's
    Frames(150);
    Walk({1, 0, 0}, 60);
    control->state.lookPos = Feet() + Vector3(-5, 0, 5);
    Frames(60);
    Walk({0, 0, -1}, 60);
    Frames(60);
    EXPECT_EQ(counter->starts, 1);
    EXPECT_EQ(counter->ends, 0);
    control->state.jump = true;
    FramesUntil([&] { return !character->IsGrounded(); });
    FramesUntil([&] { return character->IsGrounded(); });
    control->state.jump = false;
    Frames(100);
    EXPECT_EQ(counter->starts, 2);
    EXPECT_EQ(counter->ends, 1);
}

TEST_F(CharacterFixture, WalksUpWalkableSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        // A ramp rising towards +z out of the floor at about z = 6.
        BoxCollider* ramp = Box3("Ramp", {0, 0, 6}, {6, 0.2f, 10}, 9);
        ramp->Node().SetEulerAngles({-c.degrees, 0, 0});
        MakeCharacter({0, 0, 3});
        Settle();
        Walk({0, 0, 1}, 75);
        if (c.climbs) {
            EXPECT_GT(Feet().y, 1.0f);
            EXPECT_TRUE(character->IsGrounded());
            // It stands on the slope without sliding down.
            Frames(5);
            const Vector3 standing = Feet();
            Frames(50);
            EXPECT_NEAR(Feet().y, standing.y, 0.02f);
            EXPECT_NEAR(Feet().z, standing.z, 0.02f);
        } else {
            EXPECT_LT(Feet().y, 0.35f);
            EXPECT_LT(Feet().z, 6.3f);
        }
        DestroyImmediate(&ramp->Node());
        DestroyImmediate(&character->Node());
    }
}

TEST_F(CharacterFixture, ClimbsStepsUpToItsStepHeight) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.29f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.height);
        BoxCollider* step = Box3("Step", {0, c.height / 2, 9}, {6, c.height, 10}, 9);
        MakeCharacter({0, 0, 3});
        Settle();
        Walk({0, 0, 1}, 75);
        if (c.climbs) {
            EXPECT_GT(Feet().z, 5);
            EXPECT_NEAR(Feet().y, c.height, 0.05f);
        } else {
            EXPECT_LT(Feet().z, 4.0f + 0.05f);  // against the step's face at z = 4, the capsule's radius away
            EXPECT_NEAR(Feet().y, 0, 0.05f);
        }
        DestroyImmediate(&step->Node());
        DestroyImmediate(&character->Node());
    }
}

TEST_F(CharacterFixture, PushesLightBodiesAndIsPushedByHeavyOnes) {
    MakeCharacter({0, 0, 0});
    SceneNode* crate = NodeAt3("Crate", {0, 0.4f, 2});
    crate->AddComponent<BoxCollider>()->size = Vector3(0.8f, 0.8f, 0.8f);
    crate->AddComponent<Rigidbody>()->SetMass(5);
    Settle();
    Walk({0, 0, 1}, 75);
    EXPECT_GT(crate->Position().z, 3.5f);

    SceneNode* boulder = NodeAt3("Boulder", {-6, 1, Feet().z});
    boulder->AddComponent<SphereCollider>()->radius = 1;
    auto* rolling = boulder->AddComponent<Rigidbody>();
    rolling->SetMass(500);
    rolling->SetVelocity({8, 0, 0});
    const float before = Feet().x;
    Frames(75);
    EXPECT_GT(Feet().x, before + 1);
}

TEST_F(CharacterFixture, WithoutItsPartsItLogsOnceAndStaysPut) {
    SceneNode* root = NodeAt3("Lonely", {0, 2, 0});
    auto* lonely = root->AddComponent<ThirdPersonCharacter>();
    root->AddComponent<RagdollController>();
    Frames(5);
    EXPECT_EQ(log.Count("Lonely (ThirdPersonCharacter) needs a Rigidbody, a CapsuleCollider and a "
                        "UserControl on its node"),
              1u);
    EXPECT_FALSE(lonely->IsGrounded());
    EXPECT_EQ(root->Position(), Vector3(0, 2, 0));
}

}  // namespace
}  // namespace tumble
