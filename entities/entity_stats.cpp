/*
 * Two routes lead from a hit to lost health. GetDamageFrom takes a ready-made hit, scales it down
 * by a resistance ratio and adds a negative modifier to currentHealth. DoPhysicalDamage and
 * DoMagicalDamage build a hit from this entity's stats, subtract the target's defence as a flat
 * amount and end in the target's TakeDamage, which lowers the base of currentHealth and may call
 * Die. OnInit has to run before anyone subscribes to currentHealth, because it replaces that stat.
 * Timed effects are undone by one-shot timers that check whether their target still exists.
 */
#include "entities/entity_stats.h"

#include "entities/core.h"
#include "entities/damage_component.h"
#include "entities/entity.h"
#include "foundation/timer_notifier_manager.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/math/math.h"

namespace tumble {

TUMBLE_REGISTER(EntityStats) {
    t.Base<CoreComponent>()
        .Field("strength", &EntityStats::strength)
        .Field("agility", &EntityStats::agility)
        .Field("intelligence", &EntityStats::intelligence)
        .Field("vitality", &EntityStats::vitality)
        .Field("PhysicalDamage", &EntityStats::PhysicalDamage)
        .Field("critChance", &EntityStats::critChance)
        .Field("CritPower", &EntityStats::CritPower)
        .Field("MaxHealth", &EntityStats::MaxHealth)
        .Field("Armor", &EntityStats::Armor)
        .Field("evasion", &EntityStats::evasion)
        .Field("MagicResistance", &EntityStats::MagicResistance)
        .Field("Poise", &EntityStats::Poise);
}

namespace {
// A uniform draw from 0 to 99.
int32_t Percent() {
    return Random::Range(0, 100);
}
}  // namespace

void EntityStats::OnInit(tumble::Core& _core) {
    CoreComponent::OnInit(_core);
    // Overrides whatever base the registered CritPower field received from content; 150 means one
    // and a half times the damage.
    CritPower.baseValue = 150;
    currentHealth = CalculateMaxHealthValue();
    // Strength 10 adds 30 here. DoPhysicalDamage adds the plain strength once more on top of this
    // total.
    PhysicalDamage.AddModifierValue(strength.TotalValue() * 3);
}

// With MaxHealth 100 and vitality 10 the modifier is 50 and the result starts at 150. Being a
// separate stat, it can lose health without lowering MaxHealth.
Stat EntityStats::CalculateMaxHealthValue() {
    MaxHealth.AddModifierValue(vitality.TotalValue() * 5);
    return Stat(MaxHealth.TotalValue(), 0);
}

// Careful: the health change raises the stat's events, whose handlers (death among them) may destroy the
// entity at once; every step after a raise or a hook checks that this component is still there.
void EntityStats::GetDamageFrom(DamageData _data) {
    const Ref<EntityStats> self(this);
    // The type is tested first, so a Magic hit makes no draw and never reaches OnEvasion.
    if (_data.damageType != DamageType::Magic && CanEvasion()) return;
    if (!self) return;
    DamageData mitigated = DoDamageCaculate(_data);
    // The loss is a modifier and leaves the base alone, unlike DecreaseHealthBy. An amount of 30
    // adds -30; 2.5 rounds to -2.
    currentHealth.AddModifierValue(math::RoundToInt(-mitigated.DamageAmount));
    if (!self) return;
    if (DamageComponent* d = Sibling(damageComponent)) d->CreatDamagePopUpText(mitigated);
}

bool EntityStats::CanEvasion() {
    return CanEvasion(*this);
}

// The sum acts as a percentage: evasion 5 plus agility 10 succeeds on draws 0 to 14, which is 15
// in 100. A sum of 0 or less never evades, one of 100 or more always does.
bool EntityStats::CanEvasion(EntityStats& _targetStats) {
    const int32_t draw = Percent();
    if (draw < _targetStats.evasion.TotalValue() + _targetStats.agility.TotalValue()) {
        _targetStats.OnEvasion();
        return true;
    }
    return false;
}

// Works on its own copy of the record and changes only the amount. Resistance 20 turns 40 into 40
// x (1 - 20/80) = 30, and resistance 60 halves the hit, so each further point brings less.
DamageData EntityStats::DoDamageCaculate(DamageData _damageData) {
    int32_t resistance;
    switch (_damageData.damageType) {
        case DamageType::Default:
        case DamageType::Physical:
            resistance = Armor.TotalValue();
            break;
        case DamageType::Magic:
            resistance = MagicResistance.TotalValue();
            break;
        // Any other damage type passes through unreduced.
        default:
            return _damageData;
    }
    // Converted to float first, since an integer division would drop the fraction.
    const float a = static_cast<float>(resistance);
    _damageData.DamageAmount = _damageData.DamageAmount * (1.0f - a / (a + 60.0f));
    return _damageData;
}

// The evasion and critical hooks may destroy either side at once; the attack then ends.
void EntityStats::DoPhysicalDamage(tumble::Entity* _attacker, EntityStats& _targetStats) {
    const Ref<EntityStats> self(this);
    const Ref<EntityStats> target(&_targetStats);
    const Ref<tumble::Entity> attacker(_attacker);
    if (CanEvasion(_targetStats) || !self || !target) return;
    int32_t amount = PhysicalDamage.TotalValue() + strength.TotalValue();
    const bool critical = CanCrit();
    if (!self || !target) return;
    if (critical) amount = CalculateCriticalDamage(amount);
    // The attacker is read back through its reference, so one destroyed by a hook arrives as null
    // instead of a dangling pointer.
    target->TakeDamage(attacker.get(), CheckTargetArmor(*target, amount));
}

// Makes no evasion or critical roll.
void EntityStats::DoMagicalDamage(tumble::Entity* _attacker, EntityStats& _targetStats,
                                  MagicAttackType _magicAttackType) {
    int32_t amount = intelligence.TotalValue();
    // Uses find because indexing the map would insert an entry for a type that has no bonus.
    if (auto it = magicAttackDict.find(_magicAttackType); it != magicAttackDict.end())
        amount += it->second.TotalValue();
    _targetStats.TakeDamage(_attacker, CheckTargetResistance(_targetStats, amount));
}

void EntityStats::TakeDamage(tumble::Entity* _attacker, int32_t _damage) {
    const Ref<EntityStats> self(this);
    const Ref<tumble::Entity> attacker(_attacker);
    DecreaseHealthBy(_damage);
    if (!self) return;
    const int32_t health = currentHealth.TotalValue();  // the read raises the health's events
    // The flag keeps Die from running again on later hits until SetIsDead clears it.
    if (self && health < 0 && !isDead_) Die(attacker.get());
}

bool EntityStats::CanCrit() {
    const int32_t draw = Percent();
    if (draw <= critChance.TotalValue() + agility.TotalValue()) {
        OnCrit();
        return true;
    }
    return false;
}

// The stats are percentages, hence the 0.01: CritPower 150 and strength 10 give a factor of 1.6,
// so 20 becomes 32.
int32_t EntityStats::CalculateCriticalDamage(int32_t _damage) {
    const float factor = static_cast<float>(CritPower.TotalValue() + strength.TotalValue()) * 0.01f;
    return math::RoundToInt(factor * static_cast<float>(_damage));
}

// Clamped at zero, so armour above the damage cannot turn the hit into healing.
int32_t EntityStats::CheckTargetArmor(EntityStats& _targetStats, int32_t totalPhysicalDamage) {
    return std::max(0, totalPhysicalDamage - _targetStats.Armor.TotalValue());
}

// Intelligence counts three times: damage 50 against resistance 10 and intelligence 5 leaves 50 -
// (10 + 15) = 25.
int32_t EntityStats::CheckTargetResistance(EntityStats& _targetStats, int32_t totalMagicalDamage) {
    return std::max(0, totalMagicalDamage - (_targetStats.MagicResistance.TotalValue() +
                                             _targetStats.intelligence.TotalValue() * 3));
}

// The stat may be another entity's, and either entity may die before the timer: the timer holds the stat
// itself, not this component, and takes the modifier back whenever the stat is still there.
void EntityStats::IncreaseStatBy(int32_t _modifier, float _duration, Stat& _statToModify) {
    const StatRef stat(_statToModify);
    _statToModify.AddModifierValue(_modifier);
    std::shared_ptr<TimerNotifier> timer =
        TimerNotifierManager::Instance()->CreateTimerNotifier(_duration, false);
    timer->OnTimerDone.Add([stat, _modifier] {
        if (Stat* target = stat.get()) target->RemoveModifierValue(_modifier);
    });
}

void EntityStats::DecreaseHealthBy(int32_t _damage) {
    // Damage of 20 becomes 22, while 4 becomes 4.4 and rounds back to 4.
    if (isVulnerable_) _damage = math::RoundToInt(static_cast<float>(_damage) * 1.1f);
    // Subtracting in 64 bits keeps extreme values from overflowing before the result is brought
    // back into the stat's range.
    currentHealth.baseValue = Stat::Saturated(int64_t{currentHealth.baseValue} - _damage);
    onHealthChanged.Invoke();
}

void EntityStats::MakeVulnerableFor(float _duration) {
    isVulnerable_ = true;
    std::shared_ptr<TimerNotifier> timer =
        TimerNotifierManager::Instance()->CreateTimerNotifier(_duration, false);
    // The callback holds a reference instead of a bare this, because the component may be gone
    // when the timer ends.
    Ref<EntityStats> self(this);
    timer->OnTimerDone.Add([self] {
        if (EntityStats* stats = self.get()) stats->isVulnerable_ = false;
    });
}

void EntityStats::OnEvasion() {
    const tumble::Entity* owner = Entity.get();
    Log::Info(std::string(owner ? owner->Node().Name() : Node().Name()) + " 闪避成功");
}

void EntityStats::Die(tumble::Entity* /*_attacker*/) {
    isDead_ = true;
}

// Returns the live stat, so the result can be handed to IncreaseStatBy. Poise and currentHealth
// have no case here.
Stat& EntityStats::GetStat(StatType _statType) {
    switch (_statType) {
        case StatType::Strength:
            return strength;
        case StatType::Agility:
            return agility;
        case StatType::Intelegence:
            return intelligence;
        case StatType::Vitality:
            return vitality;
        case StatType::PhysicalDamage:
            return PhysicalDamage;
        case StatType::CritChance:
            return critChance;
        case StatType::CritPower:
            return CritPower;
        case StatType::Health:
            return MaxHealth;
        case StatType::Armor:
            return Armor;
        case StatType::Evasion:
            return evasion;
        case StatType::MagicRes:
            return MagicResistance;
    }
    // Reached only by a value without a case, such as a number cast to StatType.
    throw NotImplementedError();
}

}  // namespace tumble
