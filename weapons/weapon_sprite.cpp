#include "weapons/weapon_sprite.h"

#include "platform/content/registration.h"
#include "platform/render/sprite_renderer.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(AttackPhaseSprites) {
    t.Field("Name", &AttackPhaseSprites::Name)
        .Field("Phase", &AttackPhaseSprites::Phase)
        .Field("Sprites", &AttackPhaseSprites::Sprites);
}

TUMBLE_REGISTER(WeaponSpriteStruct) {
    t.Field("AttackName", &WeaponSpriteStruct::AttackName)
        .Field("AttackPhases", &WeaponSpriteStruct::AttackPhases);
}

TUMBLE_REGISTER(WeaponSpriteData) {
    DescribeWeaponComponentData<WeaponSpriteStruct>(t);
}

WeaponSpriteData::WeaponSpriteData()
    : WeaponComponentDataOf("WeaponSpriteData", {&TypeRegistry::Of<WeaponSprite>()}) {}

void WeaponSpriteData::OnValidate() {
    WeaponComponentDataOf::OnValidate();
    for (WeaponSpriteStruct& entry : data)
        for (AttackPhaseSprites& phase : entry.AttackPhases)
            phase.Name = EnumName(phase.Phase);
}

TUMBLE_REGISTER(WeaponSprite) {
    t.Base<WeaponComponent>();
}

namespace {

Delegate<void(WeaponAttackPhases)> PhaseHandler(WeaponSprite* self) {
    return Delegate<void(WeaponAttackPhases)>::Bind<&WeaponSprite::SetPhase>(self);
}
SpriteRenderer::SpriteChangeCallback SpriteHandler(WeaponSprite* self) {
    return SpriteRenderer::SpriteChangeCallback::Bind<&WeaponSprite::OnBaseSpriteChange>(self);
}

}  // namespace

void WeaponSprite::OnInit() {
    WeaponComponentOf::OnInit();
    const tumble::Weapon* w = weapon.get();
    SceneNode* base = w ? w->BaseGO() : nullptr;
    baseSpriteRenderer = base ? base->GetComponent<SpriteRenderer>() : nullptr;
    SceneNode* sprite = Node().Find("WeaponSprite");
    weaponSpriteRenderer = sprite ? sprite->GetComponent<SpriteRenderer>() : nullptr;
}

void WeaponSprite::OnEnable() {
    WeaponComponentOf::OnEnable();
    if (!Initialised()) return;
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Subscribe(relay->OnEnterAttackPhase, PhaseHandler(this));
    if (SpriteRenderer* base = baseSpriteRenderer.get())
        base->RegisterSpriteChangeCallback(SpriteHandler(this));
}

// The base sprite is cleared before the notice is unregistered; the notice is delivered after the next
// animation step, when this component no longer listens, so the cleared weapon sprite stays cleared.
void WeaponSprite::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (SpriteRenderer* base = baseSpriteRenderer.get()) base->SetSprite(nullptr);
    if (SpriteRenderer* sprite = weaponSpriteRenderer.get()) sprite->SetSprite(nullptr);
    if (WeaponAnimationEventHandler* relay = eventHandler.get())
        Unsubscribe(relay->OnEnterAttackPhase, PhaseHandler(this));
    if (SpriteRenderer* base = baseSpriteRenderer.get())
        base->UnregisterSpriteChangeCallback(SpriteHandler(this));
}

// The copy of the counter's entry (a default one past the record's array). A plain assignment into fewer
// phases would free the surplus phases' sprite lists and the next longer attack would make them again, so
// the surplus waits in sparePhases_ and a combo of attacks with different phase counts reuses its storage.
void WeaponSprite::SetCurrentAttackData() {
    WeaponComponentOf::SetCurrentAttackData();
    phaseIndex = -1;  // the phase list is replaced
    const WeaponSpriteData* d = data();
    if (!d) return;
    static const WeaponSpriteStruct kDefaultEntry;
    const WeaponSpriteStruct* entry = d->AttackDataAt(Counter());
    const WeaponSpriteStruct& from = entry ? *entry : kDefaultEntry;
    currentAttackData.AttackName = from.AttackName;
    std::vector<AttackPhaseSprites>& phases = currentAttackData.AttackPhases;
    const size_t wanted = from.AttackPhases.size();
    while (phases.size() > wanted) {
        sparePhases_.push_back(std::move(phases.back()));
        phases.pop_back();
    }
    while (phases.size() < wanted && !sparePhases_.empty()) {
        phases.push_back(std::move(sparePhases_.back()));
        sparePhases_.pop_back();
    }
    phases.resize(wanted);
    for (size_t i = 0; i < wanted; ++i)
        phases[i] = from.AttackPhases[i];
}

void WeaponSprite::SetPhase(WeaponAttackPhases phase) {
    currentAttackPhase = phase;
    currentWeaponSpriteIndex = 0;
    phaseIndex = -1;
    const auto& phases = currentAttackData.AttackPhases;
    for (size_t i = 0; i < phases.size(); ++i) {
        if (phases[i].Phase == phase) {
            phaseIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

const std::vector<Ref<Sprite>>* WeaponSprite::Sprites() const {
    if (phaseIndex < 0 || static_cast<size_t>(phaseIndex) >= currentAttackData.AttackPhases.size())
        return nullptr;
    return &currentAttackData.AttackPhases[static_cast<size_t>(phaseIndex)].Sprites;
}

// A phase without sprites shows nothing new.
void WeaponSprite::OnBaseSpriteChange(SpriteRenderer&) {
    const std::vector<Ref<Sprite>>* sprites = Sprites();
    SpriteRenderer* target = weaponSpriteRenderer.get();
    if (!sprites || sprites->empty() || !target) return;
    if (currentWeaponSpriteIndex < 0 || static_cast<size_t>(currentWeaponSpriteIndex) >= sprites->size())
        currentWeaponSpriteIndex = 0;
    target->SetSprite((*sprites)[static_cast<size_t>(currentWeaponSpriteIndex)].get());
    currentWeaponSpriteIndex = (currentWeaponSpriteIndex + 1) % static_cast<int32_t>(sprites->size());
}

}  // namespace tumble
