#include "entities/entity.h"

#include "entities/core.h"
#include "entities/entity_animation_event_handler.h"
#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

TUMBLE_REGISTER(Entity) {
    t.Base<Component>()
        .Field("TeamID", &Entity::TeamID)
        .Field("facingDirection", &Entity::facingDirection)
        .Field("weaponArr", &Entity::weaponArr)
        .Field("amountOfJumpLeft", &Entity::amountOfJumpLeft)
        .Field("data", &Entity::data)
        .Field("data_SO", &Entity::data_SO)
        .Field("currentState", &Entity::currentState)
        // The teardown and the state push are left to derived entities and scene wiring.
        .Method("OnDeath", &Entity::OnDeath)
        .Method("SetAnimator", &Entity::SetAnimator);
}

void Entity::OnCreate() {
    Component::OnCreate();
    core = GetComponentInChildren<tumble::Core>();
    anim = nullptr;
    EntityAnimEventHandler = nullptr;
    if (SceneNode* animNode = Node().Find("Animator")) {
        anim = animNode->GetComponent<Animator>();
        EntityAnimEventHandler = animNode->GetComponent<EntityAnimationEventHandler>();
    }
    stateHash = Animator::StringToHash("State");
    OnInit();
}

// A weapon's OnInit may destroy the entity or its core at once; the walk then stops.
void Entity::OnStart() {
    Component::OnStart();
    const Ref<tumble::Entity> self(this);
    for (size_t i = 0; self && i < weaponArr.size(); ++i) {
        tumble::Core* c = core.get();
        if (!c) return;
        if (EntityWeapon* w = weaponArr[i].get()) w->OnInit(*c);
    }
}

void Entity::OnFrame() {
    Component::OnFrame();
    if (tumble::Core* c = core.get()) c->OnUpdate();
}

// An entity without a Core is broken scene data; it is left uninitialised rather than crashing.
// A core component's OnInit may destroy the entity at once; it is then not shown.
void Entity::OnInit() {
    const Ref<tumble::Entity> self(this);
    if (tumble::Core* c = core.get()) c->OnInit(*this);
    if (!self) return;
    if (tumble::Core* c = core.get()) c->OnShow();
}

void Entity::OnDeath() {
    if (tumble::Core* c = core.get()) c->OnDeath();
}

void Entity::CheckIfShouldFlip(int32_t xInput) {
    if (xInput != 0 && xInput != facingDirection) Flip();
}

void Entity::Flip() {
    facingDirection *= -1;
    if (Animator* a = anim.get()) a->Node().Rotate(Vector3(0, 180, 0), Space::Self);
}

std::vector<bool> Entity::CanAttack() {
    canAttack = std::vector<bool>(weaponArr.size(), false);
    for (size_t i = 0; i < weaponArr.size(); ++i) {
        const EntityWeapon* weapon = weaponArr[i].get();
        canAttack[i] = weapon && weapon->HasWeaponData();
    }
    return canAttack;
}

void Entity::SetAnimator() {
    if (Animator* a = anim.get()) a->SetInteger(stateHash, static_cast<int32_t>(currentState));
}

void Entity::ResetJumpAmount() {
    amountOfJumpLeft = 3;
}

}  // namespace tumble
