/*
 * Checks weapon data assets and the Weapon that runs them, from loading JSON records to playing a
 * combo in a running scene. The fixture registers a controller, attack clips and two weapon assets
 * as JSON text; a test then either inspects a loaded asset directly or loads an arena with one
 * fighter and steps frames. In the arena tests the data decides which components the weapon gets,
 * OnEnter activates it and subscribes them, and OnExit advances the counter and unsubscribes them.
 * Event listeners that append to vectors record the announcements, so tests can compare their
 * order and number as well as their values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"
#include "weapons/damage_on_hitbox_action.h"
#include "weapons/damage_on_hitbox_action_data.h"
#include "weapons/knockback_on_hitbox_action.h"
#include "weapons/poise_on_hitbox_action.h"
#include "weapons/weapon_action_hitbox.h"
#include "weapons/weapon_hit_box_data.h"
#include "weapons/weapon_rig.h"

namespace tumble {
namespace {

using testing::FighterOptions;
using testing::FindFighter;
using testing::RegisterJson;

// Three attacks: a hit box with damage, knockback and poise.
constexpr const char* kSword = R"({"type": "WeaponDataSO", "NumberOfAttacks": 3, "WeaponName": "Sword",
  "AnimationController": {"asset": "Tests/Weapons/Controller"},
  "componentDataList": [
    {"type": "WeaponHitBoxData", "DamageableLayers": ["Enemy"], "data": [
        {"Hitbox": {"x": 1, "y": 0, "width": 1, "height": 1}},
        {"Hitbox": {"x": 1, "y": 0, "width": 1.5, "height": 1}},
        {"Hitbox": {"x": 1.5, "y": 0, "width": 2, "height": 1}}]},
    {"type": "DamageOnHitboxActionData", "data": [{"DamageAmount": 10}, {"DamageAmount": 12}, {"DamageAmount": 20}]},
    {"type": "KnockbackOnHitboxActionData", "repeatData": true,
     "data": [{"KnockbackAngle": [1, 1], "KnockbackStrength": 3}]},
    {"type": "PoiseOnHitboxActionData", "repeatData": true, "data": [{"PoiseDamageAmount": 5}]}]})";

// One attack, only a hit box.
constexpr const char* kStick = R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
  "AnimationController": {"asset": "Tests/Weapons/Controller"},
  "componentDataList": [
    {"type": "WeaponHitBoxData", "DamageableLayers": ["Enemy"], "repeatData": true,
     "data": [{"Hitbox": {"x": 1, "y": 0, "width": 1, "height": 1}}]}]})";

// Shared setup for the weapon tests. The sources are registered in the constructor, so they are in
// place before a test body loads an asset or an arena that refers to them by path.
class WeaponTest : public testing::EngineFixture {
protected:
    // The base fixture supplies the engine, so it is built first with the content settings.
    // Registering a source takes its parsed JSON; the typed assets are made when a test loads the
    // path.
    WeaponTest() : EngineFixture(testing::ContentSettings()) {
        testing::RegisterTestController(engine);
        RegisterJson(engine, "Tests/Weapons/Sword", kSword);
        RegisterJson(engine, "Tests/Weapons/Stick", kStick);
    }

    // Several tests compare the returned pointer, or a record inside it, with what a weapon holds.
    // They rely on repeated loads of one path giving the same asset object.
    WeaponDataSO* Data(std::string_view path) { return Resources::Load<WeaponDataSO>(path); }

    // A hero holding `data` (loaded, initialised by its entity's first frame).
    testing::Fighter Hero(std::string data = "Tests/Weapons/Sword") {
        // An empty string becomes a JSON null for weaponData, which is how a test gets a weapon
        // without data. The other options keep their defaults, including the name "Hero" that the
        // lookup below needs.
        testing::LoadArena(engine, {FighterOptions{.weaponData = std::move(data)}});
        // The frame must come before the lookup's result is used: the entity initialises its
        // weapon there, and that is when the weapon's components are generated.
        Frame();
        return FindFighter("Hero");
    }

    // Lists the class names of the weapon's components that are a T, in the order GetComponents
    // gives them. Components already marked for destruction are skipped, because they stay on the
    // node until the end of the frame and would otherwise show up right after a regeneration.
    template <typename T>
    std::vector<std::string> ComponentClasses(const Weapon& weapon) {
        std::vector<std::string> names;
        for (T* c : weapon.Node().GetComponents<T>())
            if (!c->IsBeingDestroyed()) names.emplace_back(c->GetType().name);
        return names;
    }
};

// The gathered list decides which components a weapon gets, so it must hold no duplicates and keep
// a stable order. Here the third record repeats the class of the first and must add nothing.
TEST_F(WeaponTest, ARecordsDependenciesAreGatheredOnceEachInOrderOfFirstAppearance) {
    RegisterJson(engine, "Tests/Weapons/Twice", R"({"type": "WeaponDataSO", "NumberOfAttacks": 1,
      "componentDataList": [
        {"type": "DamageOnHitboxActionData", "repeatData": true, "data": [{"DamageAmount": 1}]},
        {"type": "WeaponHitBoxData", "repeatData": true, "data": [{}]},
        {"type": "DamageOnHitboxActionData", "repeatData": true, "data": [{"DamageAmount": 2}]}]})");
    WeaponDataSO* twice = Data("Tests/Weapons/Twice");
    ASSERT_NE(twice, nullptr);
    std::vector<std::string> names;
    for (const TypeInfo* type : twice->GetAllDependencies())
        names.push_back(type->name);
    // Three records give two classes: the damage record contributes the first, the hit box record
    // the second, and the second damage record finds its class already listed.
    EXPECT_EQ(names, (std::vector<std::string>{"DamageOnHitboxAction", "WeaponActionHitbox"}));

    // The first record of a class wins; the base class finds the first record of any class.
    auto* damage = twice->GetComponentData<DamageOnHitboxActionData>();
    // The two damage records hold 1 and 2, so the amount read below tells which of them was found.
    // A class with no record gives null instead of an error.
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->GetAttackData(0).DamageAmount, 1);
    EXPECT_EQ(twice->GetComponentData<WeaponComponentData>(), twice->ComponentDataList()[0].get());
    EXPECT_EQ(twice->GetComponentData<KnockbackOnHitboxActionData>(), nullptr);
    // A record made from content is named after its class.
    EXPECT_EQ(twice->ComponentDataList()[1]->ComponentName(), "WeaponHitBoxData");

    // Classes that several records need come once, where they first appear.
    struct Case {
        std::vector<std::string> records;
        std::vector<std::string> classes;
    };
    // The first two cases show that order follows first appearance and no fixed ranking:
    // WeaponModifiers precedes WeaponInputHold in the first, while in the second WeaponDrawData
    // comes first and WeaponInputHold is listed before WeaponModifiers.
    const std::vector<Case> cases = {
        {{"WeaponChargeData", "AttackRangedData", "ChargeProjectileSpawnModifierData"},
         {"WeaponModifiers", "WeaponInputHold", "WeaponCharge", "AttackRanged",
          "ChargeProjectileSpawnModifier"}},
        {{"WeaponDrawData", "WeaponChargeData", "TargeterData"},
         {"WeaponDraw", "WeaponInputHold", "WeaponModifiers", "WeaponCharge", "Targeter"}},
        {{"WeaponInputHoldData", "WeaponModifierData", "BlockData"},
         {"WeaponInputHold", "WeaponModifiers", "Block"}},
    };
    for (const Case& c : cases) {
        // A fresh asset for each case, filled in code instead of from JSON, so the records need no
        // entries to satisfy the loading checks.
        WeaponDataSO asset;
        for (const std::string& record : c.records) {
            // The record classes are looked up by name, so the test needs no header for each of
            // them. The assertion must precede the use of the pointer, as an unregistered name
            // would give nothing to create from.
            const TypeInfo* type = TypeRegistry::Find(record);
            ASSERT_NE(type, nullptr) << record;
            void* made = type->createRecord();
            // createRecord returns an untyped pointer to the concrete record. CastRecord turns it
            // into the address of its WeaponComponentData part, and only then is the static_cast
            // from void* valid. The list element made from the pointer takes the record over.
            asset.ComponentDataList().emplace_back(static_cast<WeaponComponentData*>(
                type->CastRecord(made, TypeRegistry::Of<WeaponComponentData>())));
        }
        std::vector<std::string> classes;
        for (const TypeInfo* type : asset.GetAllDependencies())
            classes.push_back(type->name);
        EXPECT_EQ(classes, c.classes);
    }
}

// Indexes 0 to 2 are asked of both kinds of record. The knockback record has one entry with
// repeatData set, so index 2 still gives strength 3, while the damage record gives 10, 12 and 20
// by position.
TEST_F(WeaponTest, RepeatingRecordsServeEveryAttackWithTheirOneEntry) {
    WeaponDataSO* sword = Data("Tests/Weapons/Sword");
    ASSERT_NE(sword, nullptr);
    auto* knockback = sword->GetComponentData<KnockbackOnHitboxActionData>();
    auto* damage = sword->GetComponentData<DamageOnHitboxActionData>();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(knockback->GetAttackData(i).KnockbackStrength, 3) << i;
        EXPECT_EQ(damage->GetAttackData(i).DamageAmount, (std::vector<float>{10, 12, 20})[i]) << i;
    }
}

// The authoring resize keeps what it can and renames every entry.
TEST_F(WeaponTest, SetNumberOfAttacksResizesAndRenamesTheEntries) {
    // One resize: whether the record repeats, how many entries it has before, the number of
    // attacks asked for, and the entry names expected after. The length of the names also fixes
    // the expected number of entries.
    struct Case {
        bool repeat;
        size_t before;
        int32_t attacks;
        std::vector<std::string> names;
    };
    // A repeating record stays at one entry however many attacks are asked for. The others are cut
    // from 5 to 3 or grown from 1 to 3, and the names count from 1, not 0.
    const std::vector<Case> cases = {
        {true, 1, 4, {"Attack 1"}},
        {false, 5, 3, {"Attack 1", "Attack 2", "Attack 3"}},
        {false, 1, 3, {"Attack 1", "Attack 2", "Attack 3"}},
    };
    for (const Case& c : cases) {
        DamageOnHitboxActionData record;
        record.repeatData = c.repeat;
        // Entry i gets the amount i + 1, so no original entry holds 0 and a kept entry can be told
        // from a newly added default one.
        for (size_t i = 0; i < c.before; ++i) {
            WeaponDamageStruct entry;
            entry.DamageAmount = static_cast<float>(i + 1);
            record.data.push_back(entry);
        }
        record.SetNumberOfAttacks(c.attacks);
        std::vector<std::string> names;
        for (const WeaponDamageStruct& e : record.data)
            names.push_back(e.AttackName);
        EXPECT_EQ(names, c.names) << c.before << " -> " << c.attacks;
        // Kept entries must hold their old amounts in their old places. Growing from 1 to 3 gives
        // 1, 0, 0; cutting from 5 to 3 gives 1, 2, 3.
        for (size_t i = 0; i < record.data.size(); ++i)
            EXPECT_EQ(record.data[i].DamageAmount, i < c.before ? static_cast<float>(i + 1) : 0) << i;
    }
}

// Each case is a separate asset that must fail to load. The location is a path into the JSON with
// indexes from 0, so the second entry of the first record is /componentDataList/0/data/1.
TEST_F(WeaponTest, BadWeaponDataIsAContentErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        const char* json;
        const char* location;
        const char* message;  // a part of the message
    };
    // The cases cover faults in the record list itself, in the number of entries against the
    // number of attacks, and in the fields of one entry. The last kind must name the entry or
    // field, not just the record.
    const std::vector<Case> cases = {
        {"unknown record class",
         R"({"type": "WeaponDataSO", "componentDataList": [{"type": "FlameThrowerData"}]})",
         "/componentDataList/0/type", "unknown class 'FlameThrowerData'"},
        {"a class that is not a record",
         R"({"type": "WeaponDataSO", "componentDataList": [{"type": "Weapon"}]})",
         "/componentDataList/0/type", "is not a WeaponComponentData"},
        {"the abstract base", R"({"type": "WeaponDataSO", "componentDataList": [{"ComponentName": "x"}]})",
         "/componentDataList/0", "cannot be made from content"},
        {"too few entries", R"({"type": "WeaponDataSO", "NumberOfAttacks": 3, "componentDataList": [
            {"type": "DamageOnHitboxActionData", "data": [{}, {}]}]})",
         "/componentDataList/0/data", "2 entries for 3 attacks"},
        {"an empty repeating record", R"({"type": "WeaponDataSO", "NumberOfAttacks": 2, "componentDataList": [
            {"type": "WeaponHitBoxData", "repeatData": true, "data": []}]})",
         "/componentDataList/0/data", "needs one entry"},
        {"no attack", R"({"type": "WeaponDataSO", "NumberOfAttacks": 0})", "/NumberOfAttacks",
         "at least one attack"},
        {"an empty slot", R"({"type": "WeaponDataSO", "componentDataList": [null]})", "/componentDataList/0",
         "found null"},
        {"a bad field", R"({"type": "WeaponDataSO", "componentDataList": [
            {"type": "WeaponHitBoxData", "repeatData": true, "data": [{"Hitbox": {"x": "one"}}]}]})",
         "/componentDataList/0/data/0/Hitbox/x", "expected a number"},
        {"a box of negative size", R"({"type": "WeaponDataSO", "NumberOfAttacks": 2, "componentDataList": [
            {"type": "WeaponHitBoxData", "data": [{}, {"Hitbox": {"width": -1, "height": 1}}]}]})",
         "/componentDataList/0/data/1/Hitbox", "negative size"},
        {"a parry box of negative size", R"({"type": "WeaponDataSO", "componentDataList": [
            {"type": "ParryComponentData", "repeatData": true, "data": [{"ParryHitbox": {"height": -2}}]}]})",
         "/componentDataList/0/data/0/ParryHitbox", "negative size"},
    };
    // Numbers the asset paths Bad0, Bad1 and so on, so that no case can be answered by a source
    // registered for another.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "Tests/Weapons/Bad" + std::to_string(n++);
        RegisterJson(engine, path, c.json);
        try {
            engine.Resources().LoadOrThrow(path);
            // Reached only when the load did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ContentError& e) {
            // The reported file is the asset path with .json added, even though the source was
            // registered from text in memory.
            EXPECT_EQ(e.File(), path + ".json") << c.what;
            EXPECT_EQ(e.Location(), c.location) << c.what;
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << ": " << e.Message();
        }
    }
}

// Looks at the fighter after its first frame, when initialisation is done but no attack has begun.
// The weapon is linked to its core, entity, base node, animator and relay, yet its node is still
// inactive.
TEST_F(WeaponTest, TheWeaponStartsInactiveAndItsEntityInitialisesItOnceWithEveryComponentItsDataNeeds) {
    testing::Fighter hero = Hero();
    ASSERT_NE(hero.weapon, nullptr);
    EXPECT_FALSE(hero.weapon->Node().ActiveSelf());
    EXPECT_TRUE(hero.weapon->Init());
    EXPECT_EQ(hero.weapon->Core(), hero.core);
    EXPECT_EQ(hero.weapon->Entity(), hero.entity);
    EXPECT_EQ(hero.weapon->BaseGO(), hero.base);
    EXPECT_EQ(hero.weapon->Anim(), hero.weaponAnim);
    EXPECT_EQ(hero.weapon->AnimEventHandler(), hero.relay);
    EXPECT_EQ(hero.weaponAnim->Controller(), Data("Tests/Weapons/Sword")->AnimationController.get());
    // The component order is that of the records in the sword's componentDataList, each of which
    // brings one component here.
    EXPECT_EQ(ComponentClasses<WeaponComponent>(*hero.weapon),
              (std::vector<std::string>{"WeaponActionHitbox", "DamageOnHitboxAction",
                                        "KnockbackOnHitboxAction", "PoiseOnHitboxAction"}));
    EXPECT_EQ(hero.entity->CanAttack(), std::vector<bool>{true});

    // A second initialisation (another entity start) changes nothing.
    std::vector<int32_t> counters;
    // Added after the first initialisation, so anything it records can only come from the second
    // one.
    hero.weapon->OnCounterChangeEvent.Add([&](int32_t v) { counters.push_back(v); });
    auto* hitbox = hero.weapon->GetComponent<WeaponActionHitbox>();
    hero.weapon->OnInit(*hero.core);
    EXPECT_TRUE(counters.empty());
    // The same pointer shows that the component was kept, not destroyed and made again.
    EXPECT_EQ(hero.weapon->GetComponent<WeaponActionHitbox>(), hitbox);
}

// Enter plays the counter's attack; every exit advances the counter and the last one wraps to 0.
TEST_F(WeaponTest, TheComboCounterAdvancesOnEveryExitAndWraps) {
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    std::vector<int32_t> counters;
    w.OnCounterChangeEvent.Add([&](int32_t v) { counters.push_back(v); });
    std::vector<std::string> played;
    // Four rounds over three attacks: the fourth enters with counter 0 again, which shows the wrap
    // from the animator's side too.
    for (int attack = 0; attack < 4; ++attack) {
        w.OnEnter();
        EXPECT_TRUE(w.Node().ActiveSelf());
        EXPECT_TRUE(hero.weaponAnim->GetBool("Active"));
        EXPECT_EQ(hero.weaponAnim->GetInteger("Counter"), attack % 3);
        // Gives the animator time to leave Idle for the attack state. The name must be read before
        // OnExit, which clears "Active" and with it the condition that holds the attack state.
        Frames(2);
        played.emplace_back(hero.weaponAnim->GetCurrentStateInfo().name);
        w.OnExit();
        EXPECT_FALSE(w.Node().ActiveSelf());
        EXPECT_FALSE(hero.weaponAnim->GetBool("Active"));
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Attack0", "Attack1", "Attack2", "Attack0"}));
    // Each value is the counter after an exit: 0 becomes 1, 1 becomes 2, 2 + 1 is outside the
    // three attacks and becomes 0, and the fourth exit gives 1 again.
    EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 0, 1}));
    // An exit while inactive still advances it.
    w.OnExit();
    // The four rounds left the counter at 1, so this extra exit makes it 2.
    EXPECT_EQ(w.CurrentAttackCounter(), 2);
}

// With three attacks the valid counters are 0 to 2. Anything else is stored as 0, neither clamped
// to the nearest end nor wrapped by remainder.
TEST_F(WeaponTest, CounterWritesOutsideTheAttacksStoreZeroAndEveryWriteIsAnnounced) {
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    std::vector<int32_t> counters;
    w.OnCounterChangeEvent.Add([&](int32_t v) { counters.push_back(v); });
    // Pairs of the value written and the value stored. Writing 2 twice shows that an unchanged
    // value is announced too, and the writes of 1 in between make sure a later 0 is a real change.
    const std::vector<std::pair<int32_t, int32_t>> writes = {
        {2, 2}, {2, 2}, {-1, 0}, {1, 1}, {3, 0}, {1, 1}, {99, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    std::vector<int32_t> expected;
    for (auto [value, stored] : writes) {
        w.SetCurrentAttackCounter(value);
        EXPECT_EQ(w.CurrentAttackCounter(), stored) << value;
        expected.push_back(stored);
    }
    // Listeners get the stored value, not the one written: the write of 99 is announced as 0.
    EXPECT_EQ(counters, expected);
}

// The stick has one attack, so each exit tries 0 + 1, which is already out of range, and stores 0.
// The counter never changes, but each of the three writes is still announced.
TEST_F(WeaponTest, WithASingleAttackEveryExitStoresZero) {
    testing::Fighter hero = Hero("Tests/Weapons/Stick");
    std::vector<int32_t> counters;
    hero.weapon->OnCounterChangeEvent.Add([&](int32_t v) { counters.push_back(v); });
    for (int i = 0; i < 3; ++i) {
        hero.weapon->OnEnter();
        Frame();
        hero.weapon->OnExit();
    }
    EXPECT_EQ(counters, (std::vector<int32_t>{0, 0, 0}));
}

// The input behaves differently from the counter: a repeated write is silent. Entering repeats the
// current value so that components which subscribe on activation learn of an input set earlier.
TEST_F(WeaponTest, TheInputIsAnnouncedOnChangesAndOnceMoreAtEveryEnter) {
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    std::vector<bool> inputs;
    w.OnInputChangeEvent.Add([&](bool v) { inputs.push_back(v); });
    w.SetInput(true);
    w.SetInput(true);
    EXPECT_EQ(inputs, std::vector<bool>{true});
    w.OnEnter();
    EXPECT_EQ(inputs, (std::vector<bool>{true, true}));
    w.SetCurrentInput(false);
    EXPECT_FALSE(w.CurrentInput());
    w.OnExit();
    w.OnEnter();
    // The third entry comes from SetCurrentInput and the fourth from the second OnEnter. OnExit
    // adds none.
    EXPECT_EQ(inputs, (std::vector<bool>{true, true, false, false}));
}

// Missing data is logged and leaves the weapon usable for a later SetWeaponData. The entity
// meanwhile reports its one weapon slot as unable to attack.
TEST_F(WeaponTest, AWeaponWithoutDataLogsItAndKeepsItsCounterAndComponents) {
    testing::Fighter hero = Hero("");
    EXPECT_TRUE(log.Contains("Weapon (Weapon) has no associated data"));
    EXPECT_EQ(hero.entity->CanAttack(), std::vector<bool>{false});
    EXPECT_TRUE(ComponentClasses<WeaponComponent>(*hero.weapon).empty());

    // Generation from a later write; then a generation without data touches nothing.
    hero.weapon->SetWeaponData(Data("Tests/Weapons/Sword"));
    // A non-zero counter is set so that a reset by the null write would show.
    hero.weapon->SetCurrentAttackCounter(2);
    std::vector<int32_t> counters;
    hero.weapon->OnCounterChangeEvent.Add([&](int32_t v) { counters.push_back(v); });
    hero.weapon->SetWeaponData(nullptr);
    // One line comes from the entity's initialisation and one from the null write; the write with
    // the sword in between logs nothing.
    EXPECT_EQ(log.Count("Weapon (Weapon) has no associated data"), 2u);
    EXPECT_TRUE(counters.empty());
    EXPECT_EQ(hero.weapon->CurrentAttackCounter(), 2);
    EXPECT_EQ(ComponentClasses<WeaponComponent>(*hero.weapon).size(), 4u);
}

// Regeneration keeps the components still needed (the same instances) and drops the rest, even for the
// same asset, and resets the counter.
TEST_F(WeaponTest, WritingTheDataRegeneratesTheComponentSet) {
    // The raw pointers serve to compare identity, while the Ref can be tested after its component
    // is destroyed. Reading through a raw pointer is valid only as long as its component is still
    // needed by the data.
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    auto* hitbox = w.GetComponent<WeaponActionHitbox>();
    auto* damage = w.GetComponent<DamageOnHitboxAction>();
    const Ref<DamageOnHitboxAction> damageRef(damage);
    w.SetCurrentAttackCounter(2);
    // Writing the asset the weapon already has is not skipped: the counter goes from 2 back to 0,
    // though both components survive.
    w.SetWeaponData(w.WeaponData());
    EXPECT_EQ(w.CurrentAttackCounter(), 0);
    EXPECT_EQ(w.GetComponent<WeaponActionHitbox>(), hitbox);
    EXPECT_EQ(w.GetComponent<DamageOnHitboxAction>(), damage);

    w.SetWeaponData(Data("Tests/Weapons/Stick"));
    // The damage component may still be on the node here, marked for destruction; the helper
    // leaves it out. It is gone after the next frame.
    EXPECT_EQ(ComponentClasses<WeaponComponent>(w), std::vector<std::string>{"WeaponActionHitbox"});
    EXPECT_EQ(w.GetComponent<WeaponActionHitbox>(), hitbox);
    // The kept hit box component must now point to the stick's record. Holding on to the sword's
    // record would keep three attacks' boxes for a weapon with one.
    EXPECT_EQ(hitbox->data(), Data("Tests/Weapons/Stick")->GetComponentData<WeaponHitBoxData>());
    Frame();
    EXPECT_FALSE(damageRef) << "destroyed by the end of the frame";

    // Stripping destroys at once.
    const Ref<WeaponActionHitbox> hitboxRef(hitbox);
    // No frame runs between this call and the check, unlike the regeneration above, so the raw hit
    // box pointer must not be used from here on.
    w.RemoveWeapon();
    EXPECT_FALSE(hitboxRef);
}

// Components subscribe only while the weapon is active; the relay's triggers reach nobody before.
TEST_F(WeaponTest, ComponentsFollowTheWeaponOnlyWhileItIsActive) {
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    auto* hitbox = w.GetComponent<WeaponActionHitbox>();
    EXPECT_EQ(w.OnEnterEvent.Count(), 0u);
    EXPECT_EQ(w.OnCounterChangeEvent.Count(), 0u);
    EXPECT_EQ(hero.relay->OnAttackAction.Count(), 0u);
    w.SetCurrentAttackCounter(2);
    // The weapon's counter is 2 by now, but the component keeps 0 until the weapon is entered.
    EXPECT_EQ(hitbox->Counter(), 0) << "a counter change while inactive reaches no component";
    hero.relay->AttackActionTrigger();  // nobody listens: nothing happens

    // A second round shows that leaving undoes entering completely: a handler left behind by the
    // first round would push the second round's counts above these numbers.
    for (int round = 0; round < 2; ++round) {
        w.OnEnter();
        // Four components follow the counter and the start; each follows the start once more for its entry.
        EXPECT_EQ(w.OnCounterChangeEvent.Count(), 4u);
        EXPECT_EQ(w.OnEnterEvent.Count(), 8u);
        EXPECT_EQ(hero.relay->OnAttackAction.Count(), 1u);
        // The three subscribers match the damage, knockback and poise components, which act on
        // what the hit box detects.
        EXPECT_EQ(hitbox->OnDetected.Count(), 3u);
        w.OnExit();
        // The handlers bound through the bases compare equal to the ones added, so all of them leave.
        EXPECT_EQ(w.OnCounterChangeEvent.Count(), 0u) << round;
        EXPECT_EQ(w.OnEnterEvent.Count(), 0u) << round;
        EXPECT_EQ(hero.relay->OnAttackAction.Count(), 0u) << round;
        EXPECT_EQ(hitbox->OnDetected.Count(), 0u) << round;
    }
}

// At every enter each component stamps the start time and copies its counter's entry before its own
// enter handlers run.
TEST_F(WeaponTest, EnterStampsTheStartAndCopiesTheCurrentEntry) {
    // The counter is never written by hand here. Each OnExit moves it on while the components are
    // not listening, so a component can only show the right attack if it picks the counter up on
    // entering.
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    auto* hitbox = w.GetComponent<WeaponActionHitbox>();
    auto* damage = w.GetComponent<DamageOnHitboxAction>();
    const std::vector<float> widths = {1, 1.5f, 2};
    const std::vector<float> amounts = {10, 12, 20};
    for (int attack = 0; attack < 3; ++attack) {
        // Lets time move on, so that a stamp left from the previous attack would differ from the
        // current time.
        Frames(3);
        const float now = Time::time();
        w.OnEnter();
        // The exact comparison holds because no frame runs between reading the time and entering.
        EXPECT_EQ(hitbox->AttackStartTime(), now);
        EXPECT_EQ(hitbox->Counter(), attack);
        EXPECT_EQ(hitbox->CurrentAttackData().Hitbox.width, widths[attack]);
        EXPECT_EQ(damage->CurrentAttackData().DamageAmount, amounts[attack]);
        w.OnExit();
    }
}

// Data changed in code past what loading checks: an attack beyond a record's array reads a default entry,
// and the attack runs with it.
TEST_F(WeaponTest, AnAttackBeyondARecordsArrayCopiesADefaultEntryAndRuns) {
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    auto* hitbox = w.GetComponent<WeaponActionHitbox>();
    auto* damage = w.GetComponent<DamageOnHitboxAction>();
    ASSERT_TRUE(hitbox->data() && damage->data());
    // These are the records of the loaded asset itself, changed after it passed the loading
    // checks. One hit box entry is left for attack 0, and no damage entry at all.
    hitbox->data()->data.resize(1);
    damage->data()->data.clear();
    for (int attack = 0; attack < 3; ++attack) {
        w.OnEnter();
        // Attack 0 still reads the remaining box of width 1. Attacks 1 and 2 lie beyond the array
        // and get the width 0 of a default entry.
        EXPECT_EQ(hitbox->CurrentAttackData().Hitbox.width, attack == 0 ? 1.0f : 0.0f) << attack;
        EXPECT_EQ(damage->CurrentAttackData().DamageAmount, 0) << attack;
        Frames(3);
        w.OnExit();
    }
    // Three exits took the counter through 1 and 2 back to 0, so the shortened arrays did not
    // change the number of attacks.
    EXPECT_EQ(w.CurrentAttackCounter(), 0);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

// The exit handlers present at the weapon's first frame also end the animation; later ones do not, and
// the finish neither moves the counter nor deactivates the weapon.
TEST_F(WeaponTest, TheAnimationsFinishCallsTheExitHandlersOfTheFirstAttack) {
    // Two counters tell the listeners apart: one added before the weapon's first frame, one after
    // it. The animation's finish calls a copy of the exit handlers, while OnExit calls the current
    // ones.
    testing::Fighter hero = Hero();
    Weapon& w = *hero.weapon;
    int early = 0;
    int late = 0;
    w.OnExitEvent.Add([&] { ++early; });
    w.OnEnter();
    Frame();  // the weapon's first frame: the copy is made in its start
    w.OnExitEvent.Add([&] { ++late; });
    // The clip's finish comes at 0.2 s.
    FramesUntil([&] { return early == 1; }, 20);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(w.Node().ActiveSelf());
    EXPECT_EQ(w.CurrentAttackCounter(), 0);
    // The clip is 0.3 s long and its finish event comes at 0.2 s. As "Active" is still set, the
    // animator stays in the attack state after the event.
    EXPECT_EQ(hero.weaponAnim->GetCurrentStateInfo().name, "Attack0");
    w.OnExit();
    // The early handler has run once for the finish and once for OnExit; the late one has run for
    // OnExit alone.
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

// The handler destroys the weapon while its own OnExit is still running, so nothing in OnExit may
// touch the weapon once its handlers have been called.
TEST_F(WeaponTest, AnExitHandlerThatDestroysTheWeaponEndsTheExitQuietly) {
    testing::Fighter hero = Hero();
    const Ref<Weapon> weapon(hero.weapon);
    hero.weapon->OnEnter();
    // The lambda captures the Ref by reference, so the Ref must outlive the exit. After
    // DestroyImmediate, hero.weapon is a dangling pointer and only the Ref may be tested.
    hero.weapon->OnExitEvent.Add([&] { DestroyImmediate(&weapon->Node()); });
    hero.weapon->OnExit();
    EXPECT_FALSE(weapon);
    // Steps the scene once more, with the fighter still there and its weapon gone.
    Frame();
}

}  // namespace
}  // namespace tumble
