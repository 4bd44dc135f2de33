#pragma once

#include <map>
#include <memory>

#include "entities/combat_records.h"
#include "entities/core_component.h"
#include "entities/stat.h"
#include "foundation/timer_notifier.h"

namespace tumble {

class DamageComponent;

// An entity's numbers: attributes, derived combat values, health and the dead / invincible / vulnerable
// flags. Turns an incoming hit into lost health (evasion roll, mitigation, rounding half to even) and offers
// a stat-against-stat attack model. Random draws come from the engine's seeded generator.
class EntityStats : public CoreComponent {
public:
    Stat strength;
    Stat agility;
    Stat intelligence;
    Stat vitality;
    Stat PhysicalDamage;
    Stat critChance;
    Stat CritPower;  // base forced to 150 at OnInit
    Stat MaxHealth{100, 0};
    Stat Armor;
    Stat evasion;
    Stat MagicResistance;
    Stat Poise;                                       // lowered by poise damage; nothing reads it back
    std::map<MagicAttackType, Stat> magicAttackDict;  // the attacker's bonus per magic type
    std::map<MagicAttackType, bool> magicStateDict;
    std::map<MagicAttackType, std::shared_ptr<TimerNotifier>> magicTimerDict;
    Stat currentHealth;
    Event<> onHealthChanged;

    bool isDead() const { return isDead_; }
    void SetIsDead(bool value) { isDead_ = value; }
    bool isInvincible() const { return isInvincible_; }
    void SetIsInvincible(bool value) { isInvincible_ = value; }
    bool isVulnerable() const { return isVulnerable_; }
    void SetIsVulnerable(bool value) { isVulnerable_ = value; }

    // Adds the strength and vitality bonuses each time it runs and starts health afresh (dropping the
    // health stat's subscribers until the next OnShow).
    void OnInit(tumble::Core& _core) override;

    // MaxHealth gains vitality x 5; returns a fresh stat whose base is MaxHealth's total.
    Stat CalculateMaxHealthValue();

    // An incoming hit after the damage modifiers: evasion roll (never for Magic), mitigation, then health
    // loses the rounded amount through a modifier (evaluating it, which is what kills).
    virtual void GetDamageFrom(DamageData _data);
    bool CanEvasion();  // draw 0..99 below evasion + agility; runs OnEvasion on success
    DamageData DoDamageCaculate(DamageData _damageData);
    virtual void DoPhysicalDamage(tumble::Entity* _attacker, EntityStats& _targetStats);
    virtual void DoMagicalDamage(tumble::Entity* _attacker, EntityStats& _targetStats,
                                 MagicAttackType _magicAttackType);
    // Health loses the damage from its base; below zero (strictly) and not yet dead, Die.
    virtual void TakeDamage(tumble::Entity* _attacker, int32_t _damage);
    bool CanEvasion(EntityStats& _targetStats);  // the target's roll, with the target's numbers
    bool CanCrit();                              // draw 0..99 at most critChance + agility; runs OnCrit
    int32_t CalculateCriticalDamage(int32_t _damage);
    int32_t CheckTargetArmor(EntityStats& _targetStats, int32_t totalPhysicalDamage);
    int32_t CheckTargetResistance(EntityStats& _targetStats, int32_t totalMagicalDamage);
    // Adds the modifier to the stat now and removes it when a one-shot timer of the duration is done, if the
    // stat still exists then (it may be another entity's, and either entity may die first).
    virtual void IncreaseStatBy(int32_t _modifier, float _duration, Stat& _statToModify);
    // While vulnerable, DecreaseHealthBy takes 10 % more (rounded half to even).
    virtual void DecreaseHealthBy(int32_t _damage);
    // Vulnerable now; a one-shot timer ends it (an earlier timer still running ends it at its own end).
    void MakeVulnerableFor(float _duration);
    virtual void OnEvasion();  // logs "<name> 闪避成功"
    virtual void OnCrit() {}
    virtual void Die(tumble::Entity* _attacker);  // isDead := true
    // The stat of a type (Health gives MaxHealth); a value outside the table throws NotImplementedError.
    Stat& GetStat(StatType _statType);

private:
    bool isDead_ = false;
    bool isInvincible_ = false;
    bool isVulnerable_ = false;
    Ref<DamageComponent> damageComponent;
};

}  // namespace tumble
