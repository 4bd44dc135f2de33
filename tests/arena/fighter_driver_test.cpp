#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena/chase_driver.h"
#include "arena/hero_driver.h"
#include "entities/combat_records.h"
#include "entities/core.h"
#include "entities/damage_component.h"
#include "entities/entity.h"
#include "platform/scene/scene_node.h"
#include "support/engine_fixture.h"
#include "weapons/weapon.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {
namespace {

// The arena as shipped: the hero driven by the keyboard through the action map, the goblin and the archer
// by their seeded behaviour, every swing through the weapons' animators and the 2D bodies.
class ArenaFightTest : public testing::EngineFixture {
protected:
    ArenaFightTest() : EngineFixture(testing::ContentSettings()) {}

    HeroDriver* hero = nullptr;
    ChaseDriver* goblin = nullptr;
    ChaseDriver* archer = nullptr;

    void SetUp() override {
        Driver();  // the input driver exists from the first frame on
        engine.LoadScene("Scenes/Arena");
        hero = Find<HeroDriver>("Hero");
        goblin = Find<ChaseDriver>("Goblin");
        archer = Find<ChaseDriver>("Archer");
        ASSERT_TRUE(hero && goblin && archer);
        Frame();
    }

    template <typename T>
    T* Find(std::string_view name) {
        for (T* driver : engine.FindObjectsOfType<T>())
            if (driver->Node().Name() == name) return driver;
        return nullptr;
    }

    static bool Attacking(FighterDriver& driver) {
        return dynamic_cast<FighterAttackState*>(driver.Machine().CurState()) != nullptr;
    }
    void Press(KeyCode key) {
        KeyDown(key);
        Frame();
        KeyUp(key);
        Frame();
    }
    // Keeps the enemies out of the hero's tests: they stand still far away.
    void Sideline() {
        float x = 7.5f;
        for (ChaseDriver* enemy : {goblin, archer}) {
            enemy->target = nullptr;
            enemy->Node().SetPosition(Vector3(x, 1, 0));
            x += 1.5f;
        }
    }
};

// The weapon's relay outlives a driver destroyed mid-swing: its finish then reaches nobody (under ASan a
// handler left behind would read the freed attack state).
TEST_F(ArenaFightTest, ADriverDestroyedMidSwingLeavesNoHandlerOnTheWeaponsRelay) {
    Sideline();
    Weapon* sword = hero->WeaponAt(0);
    ASSERT_NE(sword, nullptr);
    Press(KeyCode::J);
    ASSERT_TRUE(Attacking(*hero));
    WeaponAnimationEventHandler* relay = sword->AnimEventHandler();
    ASSERT_NE(relay, nullptr);
    DestroyImmediate(hero);
    relay->OnFinish.Invoke();
    EXPECT_TRUE(sword->Node().ActiveSelf()) << "nobody left to end the swing";
    Frames(30);
}

TEST_F(ArenaFightTest, AttackKeyRunsTheSwordsThreeHitComboOnePressAtATime) {
    Sideline();
    Weapon* sword = hero->WeaponAt(0);
    ASSERT_NE(sword, nullptr);
    for (int32_t expected : {0, 1, 2, 0}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(sword->CurrentAttackCounter(), expected);
        Press(KeyCode::J);
        EXPECT_TRUE(Attacking(*hero));
        EXPECT_TRUE(sword->Node().ActiveSelf()) << "the swing runs between the weapon's enter and exit";
        FramesUntil([&] { return !Attacking(*hero); }, 120);
        EXPECT_FALSE(sword->Node().ActiveSelf());
    }
}

TEST_F(ArenaFightTest, BlockKeyRaisesTheShieldAndItsInputFollowsTheKey) {
    Sideline();
    Weapon* shield = hero->WeaponAt(1);
    ASSERT_NE(shield, nullptr);
    KeyDown(KeyCode::K);
    Frames(3);
    ASSERT_TRUE(Attacking(*hero));
    EXPECT_TRUE(shield->Node().ActiveSelf());
    EXPECT_TRUE(shield->CurrentInput());
    KeyUp(KeyCode::K);
    Frames(2);
    EXPECT_FALSE(shield->CurrentInput());
    FramesUntil([&] { return !Attacking(*hero); }, 120);
    EXPECT_FALSE(shield->Node().ActiveSelf());
}

TEST_F(ArenaFightTest, MoveJumpAndDashMoveTheHerosBody) {
    Sideline();
    // By the left wall, clear of the ledge that hangs a little further right.
    const float y0 = hero->Node().Position().y;
    KeyDown(KeyCode::Space);
    Frames(10);
    KeyUp(KeyCode::Space);
    EXPECT_GT(hero->Node().Position().y, y0 + 0.3f) << "the jump leaves the ground";
    FramesUntil([&] { return std::fabs(hero->Node().Position().y - y0) < 0.05f; }, 180);

    const float x0 = hero->Node().Position().x;
    KeyDown(KeyCode::D);
    Frames(30);
    KeyUp(KeyCode::D);
    Frames(5);
    EXPECT_GT(hero->Node().Position().x - x0, 1.0f);
    EXPECT_EQ(hero->Entity()->FacingDirection(), 1);

    const float x1 = hero->Node().Position().x;
    KeyDown(KeyCode::LeftShift);
    Frame();
    KeyUp(KeyCode::LeftShift);
    Frames(9);
    EXPECT_GT(hero->Node().Position().x - x1, 1.0f) << "a dash covers in 0.15 s more than a walk";
}

TEST_F(ArenaFightTest, TheGoblinChasesAttacksAndStopsWhenDead) {
    Weapon* club = goblin->WeaponAt(0);
    ASSERT_NE(club, nullptr);
    FramesUntil([&] { return Attacking(*goblin); }, 120);
    EXPECT_TRUE(club->Node().ActiveSelf());

    // A deadly hit through the goblin's hurt box: it leaves its attack and never moves again.
    auto* damage = goblin->Entity()->Core()->GetCoreComponent<DamageComponent>();
    ASSERT_NE(damage, nullptr);
    DamageData hit;
    hit.SetData(hero->Entity(), 1000, DamageType::Physical);
    damage->Damage(hit);
    Frames(2);
    EXPECT_TRUE(goblin->IsDead());
    EXPECT_NE(dynamic_cast<FighterDeadState*>(goblin->Machine().CurState()), nullptr);
    EXPECT_FALSE(club->Node().ActiveSelf()) << "the attack in progress was left";
    const float x = goblin->Node().Position().x;
    Frames(60);
    EXPECT_NEAR(goblin->Node().Position().x, x, 0.05f);
}

TEST_F(ArenaFightTest, TheArcherKeepsItsDistanceAndDrawsItsBow) {
    Sideline();
    archer->target = &hero->Node();
    archer->Node().SetPosition(hero->Node().Position() + Vector3(2, 0, 0));  // inside keepAway
    Frames(30);
    EXPECT_GT(archer->Node().Position().x - hero->Node().Position().x, 2.5f) << "it backed off first";
    FramesUntil([&] { return Attacking(*archer); }, 240);
    Weapon* bow = archer->WeaponAt(0);
    ASSERT_NE(bow, nullptr);
    EXPECT_TRUE(bow->CurrentInput()) << "the draw is held for the seeded time";
    FramesUntil([&] { return !bow->CurrentInput(); }, 120);
}

// The enemies' choices come from their own seeded generators, so one seed fights one fight.
TEST(ArenaFightSeed, TheSameSeedsGiveTheSameFight) {
    const auto run = [](uint32_t goblinSeed) {
        Engine engine(testing::ContentSettings());
        engine.LoadScene("Scenes/Arena");
        std::vector<float> track;
        for (ChaseDriver* d : engine.FindObjectsOfType<ChaseDriver>())
            if (d->Node().Name() == "Goblin") d->seed = goblinSeed;
        for (int i = 0; i < 240; ++i) {
            engine.Frame(1.0f / 60.0f);
            if (i % 20 == 0)
                for (Entity* e : engine.FindObjectsOfType<Entity>())
                    track.push_back(e->Node().Position().x);
        }
        return track;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8)) << "the goblin's seed decides its retreats";
}

}  // namespace
}  // namespace tumble
