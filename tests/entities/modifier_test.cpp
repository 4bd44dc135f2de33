/*
 * Checks the container that passes a damage, poise or knockback record through a list of
 * modifiers, each receiving the result of the one before. The sample modifiers scale or add, so
 * both the order and the number of runs show in the final amount. KeepShare can also run an action
 * in the middle of a fold, which lets the later tests change the list or destroy the container
 * while ApplyModifiers() is still on the stack.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "entities/modifier.h"

namespace tumble {
namespace {

// Keeps a share of the damage and can run an action while it folds.
class KeepShare : public DamageModifier {
public:
    explicit KeepShare(float share) : share_(share) {}
    std::function<void()> during;
    int calls = 0;
    DamageData ModifyValue(DamageData value) override {
        ++calls;
        // Runs after the count and before the scaling, so a call whose action destroys the
        // container is still counted and still returns its scaled value.
        if (during) during();
        value.DamageAmount *= share_;
        return value;
    }

private:
    float share_;
};

class AddFlat : public DamageModifier {
public:
    DamageData ModifyValue(DamageData value) override {
        value.DamageAmount += 1;
        return value;
    }
};

// Sets the amount alone; the other fields keep their defaults.
DamageData Hit(float amount) {
    DamageData data;
    data.DamageAmount = amount;
    return data;
}

TEST(ModifierContainer, AnEmptyContainerReturnsItsInput) {
    ModifierContainer<DamageModifier, DamageData> container;
    DamageData in = Hit(7);
    in.damageType = DamageType::Magic;
    DamageData out = container.ApplyModifiers(in);
    EXPECT_FLOAT_EQ(out.DamageAmount, 7);
    EXPECT_EQ(out.damageType, DamageType::Magic);
}

TEST(ModifierContainer, ModifiersComposeInTheOrderTheyWereAdded) {
    ModifierContainer<DamageModifier, DamageData> container;
    container.AddModifier(std::make_shared<KeepShare>(0.5f));
    container.AddModifier(std::make_shared<AddFlat>());
    EXPECT_FLOAT_EQ(container.ApplyModifiers(Hit(10)).DamageAmount, 6);  // (10 * 0.5) + 1, not (10 + 1) * 0.5

    ModifierContainer<DamageModifier, DamageData> halves;
    halves.AddModifier(std::make_shared<KeepShare>(0.5f));
    halves.AddModifier(std::make_shared<KeepShare>(0.5f));
    // Shares multiply instead of adding up: 8 * 0.5 * 0.5 = 2, not 8 - 4 - 4 = 0.
    EXPECT_FLOAT_EQ(halves.ApplyModifiers(Hit(8)).DamageAmount, 2);
}

TEST(ModifierContainer, TheSameModifierAddedTwiceAndRemovedOnceStaysOnce) {
    ModifierContainer<DamageModifier, DamageData> container;
    auto half = std::make_shared<KeepShare>(0.5f);
    container.AddModifier(half);
    container.AddModifier(half);
    EXPECT_FLOAT_EQ(container.ApplyModifiers(Hit(8)).DamageAmount, 2);
    // Removes one entry, not each entry that holds this modifier: two halvings give 2 from 8, the
    // one left gives 4.
    container.RemoveModifier(half);
    EXPECT_FLOAT_EQ(container.ApplyModifiers(Hit(8)).DamageAmount, 4);
    // Modifiers are matched by object identity, so whoever wants to remove one must keep the
    // pointer that was added.
    container.RemoveModifier(std::make_shared<KeepShare>(0.5f));  // an equal but other object: not there
    EXPECT_EQ(container.Modifiers.size(), 1u);
    EXPECT_FLOAT_EQ(container.ApplyModifiers(Hit(8)).DamageAmount, 4);
}

TEST(ModifierContainer, ChangingTheListDuringTheFoldFailsTheFold) {
    for (bool removing : {false, true}) {
        ModifierContainer<DamageModifier, DamageData> container;
        auto first = std::make_shared<KeepShare>(0.5f);
        auto second = std::make_shared<KeepShare>(0.5f);
        container.AddModifier(first);
        container.AddModifier(second);
        if (removing) {
            // The removal happens in the last modifier, when the list shrinks from two to one. A
            // loop that merely compared its index with the size would end quietly here, so the
            // change itself has to be detected.
            second->during = [&] { container.RemoveModifier(first); };
        } else {
            // Adding from the first modifier must fail before the second one runs, which is why
            // second->calls stays 0 in this case.
            first->during = [&] { container.AddModifier(std::make_shared<AddFlat>()); };
        }
        EXPECT_THROW(container.ApplyModifiers(Hit(8)), InvalidOperationError)
            << (removing ? "remove" : "add");
        EXPECT_EQ(second->calls, removing ? 1 : 0);
    }
}

// The container lives inside a receiving component; a modifier may destroy that component's entity at once.
TEST(ModifierContainer, AModifierThatDestroysTheContainerEndsTheFoldThere) {
    auto owner = std::make_unique<ModifierContainer<DamageModifier, DamageData>>();
    // The test's own pointers keep both modifiers alive after the container is gone. The first
    // needs that most, as its ModifyValue is still running when the container dies.
    auto first = std::make_shared<KeepShare>(0.5f);
    auto second = std::make_shared<KeepShare>(0.5f);
    owner->AddModifier(first);
    owner->AddModifier(second);
    // The container is freed inside its own ApplyModifiers(), so from this point the fold may not
    // touch any of its members, not even to look for the next modifier.
    first->during = [&] { owner.reset(); };
    const DamageData out = owner->ApplyModifiers(Hit(8));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0) << "the fold stops with its container";
    // Half of 8 from the first modifier; had the second one run as well, this would be 2.
    EXPECT_FLOAT_EQ(out.DamageAmount, 4) << "the value as the last modifier left it";
}

TEST(ModifierContainer, WorksForEveryRecordType) {
    // The override is private here, yet the container can call it, since access is checked on the
    // base class it calls through.
    class Double : public PoiseModifier {
        PoiseData ModifyValue(PoiseData value) override {
            value.PoiseDamageAmount *= 2;
            return value;
        }
    };
    class Flip : public KnockbackModifier {
        KnockbackData ModifyValue(KnockbackData value) override {
            value.Direction = -value.Direction;
            return value;
        }
    };
    ModifierContainer<PoiseModifier, PoiseData> poise;
    poise.AddModifier(std::make_shared<Double>());
    PoiseData p;
    p.PoiseDamageAmount = 1.5f;
    EXPECT_FLOAT_EQ(poise.ApplyModifiers(p).PoiseDamageAmount, 3);
    ModifierContainer<KnockbackModifier, KnockbackData> knockback;
    knockback.AddModifier(std::make_shared<Flip>());
    // Only the direction, the third argument, is turned from 1 to -1.
    EXPECT_EQ(knockback.ApplyModifiers(KnockbackData(Vector2(1, 0), 1, 1, nullptr)).Direction, -1);
}

}  // namespace
}  // namespace tumble
