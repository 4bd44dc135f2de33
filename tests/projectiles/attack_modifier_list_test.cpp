#include "projectiles/attack_modifier_list.h"

#include <gtest/gtest.h>

#include "projectiles/attack_modifier_kinds.h"

namespace tumble {
namespace {

// A charge modifier of a subclass: a derived lookup finds it, an exact one does not.
class BonusChargeModifier : public ChargeModifier {};

TEST(AttackModifierList, AddModifierRefusesASecondOfTheSameClassEvenAnotherInstance) {
    AttackModifierList list;
    auto first = std::make_shared<ChargeModifier>();
    first->ModifierValue = 2;
    auto second = std::make_shared<ChargeModifier>();
    second->ModifierValue = 5;
    EXPECT_TRUE(list.AddModifier(first));
    EXPECT_FALSE(list.AddModifier(second));
    EXPECT_FALSE(list.AddModifier(first));
    ASSERT_EQ(list.Modifiers().size(), 1u);
    ChargeModifier* found = nullptr;
    ASSERT_TRUE(list.TryGetModifier(found));
    EXPECT_EQ(found, first.get());
    EXPECT_EQ(found->ModifierValue, 2);

    // The test is "the list holds a T": a plain charge is no bonus charge, but a bonus charge is a charge.
    EXPECT_TRUE(list.AddModifier(std::make_shared<BonusChargeModifier>()));
    EXPECT_TRUE(list.AddModifier(std::make_shared<DrawModifier>()));
    EXPECT_FALSE(list.AddModifier(std::shared_ptr<DrawModifier>()));
    EXPECT_EQ(list.Modifiers().size(), 3u);

    AttackModifierList onlyBonus;
    ASSERT_TRUE(onlyBonus.AddModifier(std::make_shared<BonusChargeModifier>()));
    EXPECT_FALSE(onlyBonus.AddModifier(std::make_shared<ChargeModifier>()));
}

TEST(AttackModifierList, DerivedAndExactLookupsDifferOnSubclasses) {
    AttackModifierList list;
    auto bonus = std::make_shared<BonusChargeModifier>();
    auto draw = std::make_shared<DrawModifier>();
    ASSERT_TRUE(list.AddModifier(draw));
    ASSERT_TRUE(list.AddModifier(bonus));

    ChargeModifier* charge = nullptr;
    EXPECT_TRUE(list.TryGetModifier(charge));
    EXPECT_EQ(charge, bonus.get());
    charge = reinterpret_cast<ChargeModifier*>(draw.get());  // a stale value must be cleared
    EXPECT_FALSE(list.TryGetExactModifier(charge));
    EXPECT_EQ(charge, nullptr);

    DrawModifier* drawFound = nullptr;
    EXPECT_TRUE(list.TryGetExactModifier(drawFound));
    EXPECT_EQ(drawFound, draw.get());
    AttackModifier* any = nullptr;
    EXPECT_TRUE(list.TryGetModifier(any));
    EXPECT_EQ(any, draw.get());  // the first in list order
}

TEST(AttackModifierList, LookupsOnAListWithoutTheClassReportFalseAndNull) {
    AttackModifierList list;
    ASSERT_TRUE(list.AddModifier(std::make_shared<ChargeModifier>()));
    DrawModifier* draw = nullptr;
    EXPECT_FALSE(list.TryGetModifier(draw));
    EXPECT_FALSE(list.TryGetExactModifier(draw));
    EXPECT_EQ(draw, nullptr);
    AccessibleTargetModifier* targets = nullptr;
    EXPECT_FALSE(list.TryGetExactModifier(targets));
}

TEST(AttackModifierList, ResetEmptiesTheSharedListAndModifiersOutliveIt) {
    auto shared = std::make_shared<AttackModifierList>();
    std::shared_ptr<AttackModifierList> projectileView = shared;  // the same object, as a projectile holds it
    std::weak_ptr<ChargeModifier> watch;
    {
        auto charge = std::make_shared<ChargeModifier>();
        charge->ModifierValue = 3;
        watch = charge;
        ASSERT_TRUE(shared->AddModifier(charge));
    }
    // The producer dropped its modifier; the list still owns it.
    ChargeModifier* found = nullptr;
    ASSERT_TRUE(projectileView->TryGetModifier(found));
    EXPECT_EQ(found->ModifierValue, 3);
    shared->ResetModifiers();
    EXPECT_TRUE(projectileView->Empty());
    EXPECT_TRUE(watch.expired());
    // The list takes a modifier of the same class again after a reset.
    EXPECT_TRUE(shared->AddModifier(std::make_shared<ChargeModifier>()));
}

}  // namespace
}  // namespace tumble
