/*
 * Drops and moves capsule bodies against two static colliders and counts what they raise: a death
 * line that sends a global event and a trigger zone with its own enter and exit events. Both react
 * to a body by its tag, so each test sets a "Player" beside bodies with another tag or none. The
 * events come out of the physics steps, which is why the tests run frames before they look.
 */
#include <gtest/gtest.h>

#include "foundation/event_mgr.h"
#include "platform/physics3d/physics.h"
#include "player/death_line.h"
#include "player/player_trigger.h"
#include "player_test_support.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// A death line: a wide box whose top is at y = 0.
class DeathLineTest : public testing::EngineFixture {
protected:
    // The line's node has a collider but no body of its own; the moving body is what brings about
    // the contact. The handler only counts, so repeated events show up as a higher number.
    DeathLineTest() {
        line = testing::WorldBox("DeathLine", {0, -1, 0}, {20, 2, 20});
        line->Node().AddComponent<DeathLine>();
        EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>([this] { ++deaths; }));
    }
    BoxCollider* line = nullptr;
    int deaths = 0;
};

TEST_F(DeathLineTest, APlayerBodyTouchingItRaisesPlayerDeathOncePerContactStart) {
    Rigidbody* body = testing::CapsuleBody("Player", {0, 2, 0}, "Player");
    FramesUntil([&] { return deaths > 0; }, 100);
    EXPECT_EQ(deaths, 1);
    Frames(50);  // resting on it: one contact
    EXPECT_EQ(deaths, 1);
    // Moving the body away ends the contact, so the second landing is a new start and counts
    // again. The speed is cleared to let it fall from rest.
    body->Node().SetPosition({0, 2, 0});  // lifted off, it falls on it again
    body->SetVelocity({0, 0, 0});
    FramesUntil([&] { return deaths > 1; }, 100);
    EXPECT_EQ(deaths, 2);
}

// The bodies stand 2 apart with a radius of 0.4, so they never touch each other. A fall of 2 units
// takes about 0.64 s, and 100 frames are 2 s, ample time for a wrong event.
TEST_F(DeathLineTest, OtherBodiesAreIgnored) {
    testing::CapsuleBody("Goblin", {0, 2, 0}, "Enemy");
    testing::CapsuleBody("Crate", {2, 2, 0}, "");
    Frames(100);
    EXPECT_EQ(deaths, 0);
    testing::CapsuleBody("Player", {-2, 0.5f, 0}, "Player");  // the same fall, as the player
    FramesUntil([&] { return deaths == 1; }, 60);
}

TEST_F(DeathLineTest, AListenerThatDestroysThePlayerAndTheLineAtOnceIsSafe) {
    Rigidbody* body = testing::CapsuleBody("Player", {0, 2, 0}, "Player");
    const Ref<SceneNode> player(&body->Node());
    const Ref<SceneNode> lineNode(&line->Node());
    // Both nodes disappear while the contact that raised the event is still being handled, so code
    // that runs after the handlers can't use the body or the line any more.
    EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>([&] {
                             DestroyImmediate(player.get());
                             DestroyImmediate(lineNode.get());
                         }));
    FramesUntil([&] { return deaths > 0; }, 100);
    EXPECT_FALSE(player);
    EXPECT_FALSE(lineNode);
    Frames(3);
    EXPECT_EQ(deaths, 1);
}

class PlayerTriggerTest : public testing::EngineFixture {};

TEST_F(PlayerTriggerTest, OnlyThePlayerEnteringAndLeavingRaisesItsEvents) {
    BoxCollider* zone = testing::WorldBox("Finish", {0, 1, 0}, {4, 2, 4});
    zone->isTrigger = true;
    auto* trigger = zone->Node().AddComponent<PlayerTrigger>();
    std::vector<std::string> seen;
    trigger->onPlayerEnter.AddListener([&] { seen.push_back("enter"); });
    trigger->onPlayerExit.AddListener([&] { seen.push_back("exit"); });
    testing::WorldBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* goblin = testing::CapsuleBody("Goblin", {0, 0.1f, -6}, "Enemy");
    Rigidbody* player = testing::CapsuleBody("Player", {3, 0.1f, -6}, "Player");
    Frames(5);
    goblin->SetVelocity({0, 0, 4});
    player->SetVelocity({0, 0, 4});
    // Placed in the middle of the zone, which spans -2 to 2 on x and z. The player waits at x = 3,
    // its edge at 2.6, still outside.
    goblin->Node().SetPosition({0, 0.1f, 0});
    Frames(5);
    EXPECT_TRUE(seen.empty()) << "the goblin is not the player";
    player->Node().SetPosition({0.5f, 0.1f, 0});
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter"}));
    player->Node().SetPosition({10, 0.1f, 0});
    Frames(2);
    // Comparing the whole list checks the order and also that neither event came twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
}  // namespace tumble
