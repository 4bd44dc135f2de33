/*
 * Plays short clips through a weapon and checks what becomes visible: the wielder's speed, the
 * weapon sprite that follows the body sprite, and the optional sprite. Data wraps component
 * records into a weapon asset, and Load registers that asset with a clip before it builds the
 * arena. Tests then enter the attack, step frames of 0.02 s and read the components or renderers.
 * An exit is part of most scenarios, since it clears the sprites but leaves the movement velocity
 * as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "entities/movement.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_fixture.h"
#include "weapons/attack_movement.h"
#include "weapons/optional_attachment_point.h"
#include "weapons/weapon_rig.h"
#include "weapons/weapon_sprite.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

class PresentationTest : public testing::EngineFixture {
protected:
    PresentationTest() : EngineFixture(testing::ContentSettings()) {
        // The clips and records name these by path, while the tests compare only the last part of
        // it, as returned by Name().
        for (const char* name : {"B1", "B2", "B3", "B4", "B5", "B6", "W1", "W2", "W3", "W4", "Arrow", "Bolt"})
            RegisterJson(engine, std::string("Tests/Weapons/Sprites/") + name,
                         R"({"type": "Sprite", "rect": [0, 0, 8, 8]})");
    }

    // Clip and weapon go to the same paths on each call, so a test that loops over cases gets the
    // newest pair. Both must be registered before LoadArena, which builds the hero from them.
    void Load(std::string clip, std::string data, int facing = 1) {
        testing::RegisterTestController(engine, clip);
        RegisterJson(engine, "Tests/Weapons/Gear", data);
        testing::LoadArena(engine, {FighterOptions{.facing = facing, .weaponData = "Tests/Weapons/Gear"}});
        Frames(10);  // settle on the floor
        hero = FindFighter("Hero");
    }

    // The doubled braces are fmt's escape for a literal brace in the format string. The records
    // are inserted as an argument and are not parsed again, so they are written with single
    // braces. The attack count has to fit the number of entries in records that do not repeat
    // their data.
    static std::string Data(std::string records, int attacks = 1) {
        return fmt::format(R"({{"type": "WeaponDataSO", "NumberOfAttacks": {},
            "AnimationController": {{"asset": "Tests/Weapons/Controller"}}, "componentDataList": [{}]}})",
                           attacks, records);
    }

    static Sprite* S(const char* name) {
        return Resources::Load<Sprite>(std::string("Tests/Weapons/Sprites/") + name);
    }
    // A missing sprite becomes "-", so it shows up in the compared lists instead of being
    // dereferenced.
    static std::string Name(const Sprite* s) { return s ? std::string(s->Name()) : "-"; }

    float VelocityX() const { return hero.entity->GetComponent<Rigidbody2D>()->Velocity().x; }

    testing::Fighter hero;
};

// Start at 0.04, stop at 0.12.
constexpr const char* kLungeClip = R"({"type": "AnimationClip", "length": 0.4, "events": [
    {"time": 0.04, "method": "StartMovementTrigger"}, {"time": 0.12, "method": "StopMovementTrigger"}]})";

// The speed is the record's velocity times the facing: 5 with facing -1 gives -5, and -3 with
// facing 1 is a step back.
TEST_F(PresentationTest, TheEntityMovesAlongItsFacingOnlyBetweenTheMovementEvents) {
    struct Case {
        int facing;
        float velocity;
    };
    for (const Case& c : std::vector<Case>{{1, 5}, {-1, 5}, {1, -3}}) {
        Load(kLungeClip,
             Data(fmt::format(
                 R"({{"type": "AttackMovementData", "repeatData": true, "data": [{{"Velocity": {}}}]}})",
                 c.velocity)),
             c.facing);
        hero.Get<Movement>()->SetVelocityX(2);  // walking when the attack starts
        hero.weapon->OnEnter();
        // One frame is 0.02 s, before the start event at 0.04 s. The walking speed of 2 must
        // already be gone, so entering the attack has taken over the horizontal velocity.
        Frame();
        EXPECT_NEAR(VelocityX(), 0, 1e-4) << "held still before the start event";
        const float expected = c.velocity * static_cast<float>(c.facing);
        // Waits on the component's velocity and not on a fixed frame. The extra frame after it
        // lets the physics body take the value over.
        FramesUntil([&] { return hero.WeaponPart<AttackMovement>()->Velocity() != 0; }, 5);
        Frame();
        EXPECT_NEAR(VelocityX(), expected, 0.2f) << c.facing << " " << c.velocity;
        const float x = hero.root->Position().x;
        Frames(2);
        // Also compares positions, so a velocity that is reported but does not move the hero would
        // fail.
        EXPECT_EQ(hero.root->Position().x > x, expected > 0) << "it moved the way it was pushed";
        // The component's velocity falls back to 0 at the stop event, and the body again gets a
        // frame to follow.
        FramesUntil([&] { return hero.WeaponPart<AttackMovement>()->Velocity() == 0; }, 10);
        Frame();
        EXPECT_NEAR(VelocityX(), 0, 1e-4);
        hero.weapon->OnExit();
    }
}

// An attack that ends before its stop event leaves its velocity for the next attack's first steps.
TEST_F(PresentationTest, AnAttackCutBeforeItsStopLeavesTheVelocityToTheNextAttack) {
    Load(kLungeClip,
         Data(R"({"type": "AttackMovementData", "repeatData": true, "data": [{"Velocity": 4}]})"));
    hero.weapon->OnEnter();
    // Four frames are 0.08 s, between the start at 0.04 s and the stop at 0.12 s, so the attack is
    // cut while it is moving.
    Frames(4);
    ASSERT_EQ(hero.WeaponPart<AttackMovement>()->Velocity(), 4);
    hero.weapon->OnExit();
    Frames(5);
    hero.weapon->OnEnter();
    // This is one frame into the second attack, before its own start event, so the 4 can only come
    // from the first one. After a completed stop the same moment shows 0.
    Frame();
    EXPECT_NEAR(VelocityX(), 4, 0.2f);
}

// Six body frames over an Action phase of four weapon sprites.
constexpr const char* kSwingClip = R"({"type": "AnimationClip", "length": 0.3, "events": [
    {"time": 0, "method": "EnterAttackPhaseTrigger", "argument": "Action"}],
  "spriteKeys": [
    {"time": 0, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B1"}},
    {"time": 0.04, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B2"}},
    {"time": 0.08, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B3"}},
    {"time": 0.12, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B4"}},
    {"time": 0.16, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B5"}},
    {"time": 0.20, "path": "", "sprite": {"asset": "Tests/Weapons/Sprites/B6"}}]})";

// Built with plain concatenation, so single braces are right here, and the result can go straight
// into Data.
std::string SpriteData(std::string phases) {
    return R"({"type": "WeaponSpriteData", "repeatData": true, "data": [{"AttackPhases": )" + phases + "}]}";
}

// The weapon sprite advances on each change of the body sprite, not on time. With four sprites for
// six body frames the index wraps: B4 shows W4, B5 shows W1 again and B6 shows W2. Bolt belongs to
// another phase and must not appear.
TEST_F(PresentationTest, EachBaseSpriteChangeShowsTheNextWeaponSpriteOfThePhaseCycling) {
    Load(kSwingClip,
         Data(SpriteData(R"([{"Phase": "Anticipation", "Sprites": [{"asset": "Tests/Weapons/Sprites/Bolt"}]},
        {"Phase": "Action", "Sprites": [{"asset": "Tests/Weapons/Sprites/W1"}, {"asset": "Tests/Weapons/Sprites/W2"},
                                        {"asset": "Tests/Weapons/Sprites/W3"}, {"asset": "Tests/Weapons/Sprites/W4"}]}])")));
    auto* sprite = hero.WeaponPart<WeaponSprite>();
    ASSERT_NE(sprite->WeaponSpriteRenderer(), nullptr);
    hero.weapon->OnEnter();
    std::vector<std::string> body;
    std::vector<std::string> shown;
    // Fourteen frames are 0.28 s: past the last key at 0.20 s and still inside the clip's 0.3 s.
    for (int frame = 0; frame < 14; ++frame) {
        Frame();
        const std::string b = Name(sprite->BaseSpriteRenderer()->GetSprite());
        // The weapon sprite is sampled only in the frame where the body sprite changes, so the two
        // lists stay paired entry by entry.
        if (body.empty() || body.back() != b) {
            body.push_back(b);
            shown.push_back(Name(sprite->WeaponSpriteRenderer()->GetSprite()));
        }
    }
    EXPECT_EQ(body, (std::vector<std::string>{"B1", "B2", "B3", "B4", "B5", "B6"}));
    EXPECT_EQ(shown, (std::vector<std::string>{"W1", "W2", "W3", "W4", "W1", "W2"}));
    EXPECT_EQ(sprite->CurrentAttackPhase(), WeaponAttackPhases::Action);

    // Leaving clears both, and the notice of the cleared base does not refill the weapon sprite.
    hero.weapon->OnExit();
    EXPECT_EQ(sprite->BaseSpriteRenderer()->GetSprite(), nullptr);
    EXPECT_EQ(sprite->WeaponSpriteRenderer()->GetSprite(), nullptr);
    // A few idle frames would bring out a refill that comes later than the exit itself.
    Frames(3);
    EXPECT_EQ(sprite->WeaponSpriteRenderer()->GetSprite(), nullptr);
}

// A combo whose attacks have different numbers of phases: each attack shows its own phases' sprites,
// whatever the attack before it left in the kept copy.
TEST_F(PresentationTest, EachAttackOfAComboShowsItsOwnPhasesAfterALongerOrShorterOne) {
    // The phase event picks Action in both attacks, but that entry is second in the first attack
    // and first in the next. A lookup by a remembered position would therefore go wrong.
    Load(kSwingClip,
         Data(R"({"type": "WeaponSpriteData", "data": [
        {"AttackPhases": [{"Phase": "Anticipation", "Sprites": [{"asset": "Tests/Weapons/Sprites/Bolt"}]},
                          {"Phase": "Action", "Sprites": [{"asset": "Tests/Weapons/Sprites/W1"},
                                                          {"asset": "Tests/Weapons/Sprites/W2"}]}]},
        {"AttackPhases": [{"Phase": "Action", "Sprites": [{"asset": "Tests/Weapons/Sprites/W3"}]}]}]})",
              2));
    auto* sprite = hero.WeaponPart<WeaponSprite>();
    const auto swing = [&] {
        hero.weapon->OnEnter();
        std::vector<std::string> shown;
        for (int frame = 0; frame < 14; ++frame) {
            Frame();
            const std::string w = Name(sprite->WeaponSpriteRenderer()->GetSprite());
            // Repeats are dropped, so a sprite that stays on for the whole attack is listed once.
            if (shown.empty() || shown.back() != w) shown.push_back(w);
        }
        hero.weapon->OnExit();
        Frames(3);
        return shown;
    };
    const std::vector<std::string> first = swing();
    // Six body changes over two sprites give the pair three times.
    EXPECT_EQ(first, (std::vector<std::string>{"W1", "W2", "W1", "W2", "W1", "W2"}));
    EXPECT_EQ(swing(), std::vector<std::string>{"W3"});
    // With two attacks the combo wraps, so the third swing plays the first attack again and the
    // fourth the second.
    EXPECT_EQ(swing(), first) << "the longer attack again, after the shorter one";
    EXPECT_EQ(swing(), std::vector<std::string>{"W3"});
}

// With one sprite, each advance wraps back to the same one. When the current phase has no entry,
// the renderer is left alone and not cleared.
TEST_F(PresentationTest, APhaseWithOneSpriteShowsItOnEveryFrameAndAPhaseWithoutSpritesShowsNothingNew) {
    for (const char* phases :
         {R"([{"Phase": "Action", "Sprites": [{"asset": "Tests/Weapons/Sprites/W3"}]}])",
          R"([{"Phase": "Idle", "Sprites": [{"asset": "Tests/Weapons/Sprites/W3"}]}])"}) {
        const bool matches = std::string(phases).find("Action") != std::string::npos;
        Load(kSwingClip, Data(SpriteData(phases)));
        auto* sprite = hero.WeaponPart<WeaponSprite>();
        // Arrow serves as a marker: it is in neither record, so seeing it in each frame proves
        // that nothing was written.
        sprite->WeaponSpriteRenderer()->SetSprite(S("Arrow"));
        hero.weapon->OnEnter();
        std::vector<std::string> shown;
        for (int frame = 0; frame < 12; ++frame) {
            Frame();
            shown.push_back(Name(sprite->WeaponSpriteRenderer()->GetSprite()));
        }
        EXPECT_EQ(shown, std::vector<std::string>(12, matches ? "W3" : "Arrow")) << phases;
    }
}

TEST_F(PresentationTest, WeaponSpriteValidationNamesEachPhaseEntryAfterItsPhase) {
    WeaponSpriteData record;
    WeaponSpriteStruct entry;
    for (WeaponAttackPhases phase :
         {WeaponAttackPhases::Break, WeaponAttackPhases::Parry, WeaponAttackPhases::Idle}) {
        AttackPhaseSprites p;
        p.Phase = phase;
        entry.AttackPhases.push_back(p);
    }
    // The entry appears twice so that validation is seen to go through the attacks as well as the
    // phases, not just the first record.
    record.data = {entry, entry};
    record.OnValidate();
    for (const WeaponSpriteStruct& e : record.data) {
        std::vector<std::string> names;
        for (const AttackPhaseSprites& p : e.AttackPhases)
            names.push_back(p.Name);
        EXPECT_EQ(names, (std::vector<std::string>{"Break", "Parry", "Idle"}));
    }
}

// Shown at 0.04, hidden at 0.12.
constexpr const char* kNockClip = R"({"type": "AnimationClip", "length": 0.3, "events": [
    {"time": 0.04, "method": "EnableOptionalSpriteTrigger"}, {"time": 0.12, "method": "DisableOptionalSpriteTrigger"}]})";

// The choice of sprite and its visibility are separate: entering sets the sprite while the
// renderer stays disabled, and the clip's two events switch it on and off.
TEST_F(PresentationTest, TheOptionalSpriteIsChosenAtEnterShownByTheAnimationAndClearedAtExit) {
    Load(kNockClip, Data(R"({"type": "OptionalAttachmentPointData", "data": [
                {"Sprite": {"asset": "Tests/Weapons/Sprites/Arrow"}, "UseSprite": true},
                {"Sprite": {"asset": "Tests/Weapons/Sprites/Bolt"}, "UseSprite": false}]})",
                         2));
    auto* point = hero.WeaponPart<OptionalAttachmentPoint>();
    SpriteRenderer* r = point->OptionalSpriteRenderer();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, hero.base->Find("OptionalSprite")->GetComponent<SpriteRenderer>());
    EXPECT_FALSE(r->Enabled()) << "hidden from initialisation";
    hero.weapon->OnEnter();
    EXPECT_EQ(r->GetSprite(), S("Arrow"));
    EXPECT_FALSE(r->Enabled());
    // The events come at 0.04 s and 0.12 s, so both waits have a few frames to spare.
    FramesUntil([&] { return r->Enabled(); }, 5);
    FramesUntil([&] { return !r->Enabled(); }, 6);
    hero.weapon->OnExit();
    EXPECT_EQ(r->GetSprite(), nullptr);

    // The second attack does not use its sprite: what was there stays until the exit clears it.
    r->SetSprite(S("W1"));
    hero.weapon->OnEnter();
    EXPECT_EQ(r->GetSprite(), S("W1"));
    hero.weapon->OnExit();
    EXPECT_EQ(r->GetSprite(), nullptr);
}

}  // namespace
}  // namespace tumble
