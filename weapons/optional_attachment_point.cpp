/*
 * Drives the weapon's extra sprite through two separate switches. The weapon's enter and exit
 * events choose and clear the sprite the renderer holds, while the animation's events turn the
 * renderer on and off. A sprite is therefore visible only when both agree. The subscriptions are
 * made on enable and taken back on disable.
 */
#include "weapons/optional_attachment_point.h"

#include "platform/content/registration.h"
#include "platform/render/sprite_renderer.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {

TUMBLE_REGISTER(OptionalAttachmentPointStruct) {
    t.Field("AttackName", &OptionalAttachmentPointStruct::AttackName)
        .Field("Sprite", &OptionalAttachmentPointStruct::Sprite)
        .Field("UseSprite", &OptionalAttachmentPointStruct::UseSprite);
}

TUMBLE_REGISTER(OptionalAttachmentPointData) {
    DescribeWeaponComponentData<OptionalAttachmentPointStruct>(t);
}

OptionalAttachmentPointData::OptionalAttachmentPointData()
    : WeaponComponentDataOf("OptionalAttachmentPointData", {&TypeRegistry::Of<OptionalAttachmentPoint>()}) {}

TUMBLE_REGISTER(OptionalAttachmentPoint) {
    t.Base<WeaponComponent>();
}

namespace {

// Builds the delegate from a method and an object, so that Subscribe and Unsubscribe can each name
// the same pair without a stored copy.
template <auto Method>
Delegate<void()> Handler(OptionalAttachmentPoint* self) {
    return Delegate<void()>::Bind<Method>(self);
}

}  // namespace

void OptionalAttachmentPoint::OnInit() {
    WeaponComponentOf::OnInit();
    SceneNode* node = Node().Find("Base/OptionalSprite");
    // A weapon without this node leaves the renderer null, which is why each handler tests it
    // before use.
    optionalSpriteRenderer = node ? node->GetComponent<SpriteRenderer>() : nullptr;
    if (SpriteRenderer* r = optionalSpriteRenderer.get()) r->SetEnabled(false);
}

void OptionalAttachmentPoint::OnEnable() {
    WeaponComponentOf::OnEnable();
    // The weapon is dereferenced below without a test, so this return has to come first.
    if (!Initialised()) return;
    // The relay may be absent: the sprite is then still chosen at enter, but no animation event
    // shows it.
    if (WeaponAnimationEventHandler* relay = eventHandler.get()) {
        Subscribe(relay->OnEnableOptionalSprite, Handler<&OptionalAttachmentPoint::EnableSpite>(this));
        Subscribe(relay->OnDisableOptionalSprite, Handler<&OptionalAttachmentPoint::DisableSpite>(this));
    }
    Subscribe(weapon->OnEnterEvent, Handler<&OptionalAttachmentPoint::OnEnter>(this));
    Subscribe(weapon->OnExitEvent, Handler<&OptionalAttachmentPoint::OnExit>(this));
}

void OptionalAttachmentPoint::OnDisable() {
    WeaponComponentOf::OnDisable();
    if (WeaponAnimationEventHandler* relay = eventHandler.get()) {
        Unsubscribe(relay->OnEnableOptionalSprite, Handler<&OptionalAttachmentPoint::EnableSpite>(this));
        Unsubscribe(relay->OnDisableOptionalSprite, Handler<&OptionalAttachmentPoint::DisableSpite>(this));
    }
    // OnDisable has no Initialised test, so the weapon is checked here before its events are
    // touched.
    if (tumble::Weapon* w = weapon.get()) {
        Unsubscribe(w->OnEnterEvent, Handler<&OptionalAttachmentPoint::OnEnter>(this));
        Unsubscribe(w->OnExitEvent, Handler<&OptionalAttachmentPoint::OnExit>(this));
    }
}

void OptionalAttachmentPoint::OnEnter() {
    const OptionalAttachmentPointData* record = data();
    SpriteRenderer* r = optionalSpriteRenderer.get();
    if (!record || !r) return;
    const OptionalAttachmentPointStruct entry = record->GetAttackData(counter);
    // With UseSprite off the renderer keeps what it holds, which is no sprite once an exit has
    // cleared it.
    if (entry.UseSprite) r->SetSprite(entry.Sprite.get());
}

void OptionalAttachmentPoint::OnExit() {
    // Clears the sprite only; whether the renderer is enabled is left to the animation events.
    if (SpriteRenderer* r = optionalSpriteRenderer.get()) r->SetSprite(nullptr);
}

void OptionalAttachmentPoint::EnableSpite() {
    if (SpriteRenderer* r = optionalSpriteRenderer.get()) r->SetEnabled(true);
}

void OptionalAttachmentPoint::DisableSpite() {
    if (SpriteRenderer* r = optionalSpriteRenderer.get()) r->SetEnabled(false);
}

}  // namespace tumble
