#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "entities/core.h"
#include "entities/entity.h"
#include "platform/animation/animator.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_node.h"
#include "weapons/weapon.h"
#include "weapons/weapon_animation_event_handler.h"
#include "weapons/weapon_data_so.h"

namespace tumble::testing {

// A fighter as content lays one out: the root with its body and Entity, a "Core" child with every core
// component and the hurt box, an "Animator" child, and a "Weapon" child carrying the Weapon, its "Base"
// (sprite renderer, the weapon's animator and the relay, with an "OptionalSprite" below) and "WeaponSprite".
struct FighterOptions {
    std::string name = "Hero";
    std::string team = "Team1";
    std::string coreLayer = "Player";
    float x = 0;
    float y = 1;
    int facing = 1;
    std::string weaponData;  // asset path, or empty
    std::string weaponController = "Tests/Weapons/Controller";
    std::string extraCore;       // more core components, JSON text, each followed by a comma
    std::string weaponTemplate;  // a shipped weapon template to copy instead of the node built here
};

inline std::string FighterJson(const FighterOptions& o) {
    const std::string id = o.name;
    const std::string data =
        o.weaponData.empty() ? "null" : fmt::format(R"({{"asset": "{}"}})", o.weaponData);
    const std::string weapon =
        !o.weaponTemplate.empty()
            ? fmt::format(R"({{"template": "{}", "name": "Weapon", "id": "{}-weapon"}})", o.weaponTemplate,
                          id)
            : fmt::format(R"({{"name": "Weapon", "id": "{0}-weapon",
          "components": [{{"type": "Weapon", "weaponData": {1}}}],
          "children": [
            {{"name": "Base", "components": [{{"type": "SpriteRenderer"}},
                {{"type": "Animator", "controller": {{"asset": "{2}"}}}}, {{"type": "WeaponAnimationEventHandler"}}],
              "children": [{{"name": "OptionalSprite", "components": [{{"type": "SpriteRenderer"}}]}}]}},
            {{"name": "WeaponSprite", "components": [{{"type": "SpriteRenderer"}}]}}]}})",
                          id, data, o.weaponController);
    return fmt::format(R"({{"name": "{0}", "position": [{1}, {2}, 0], "components": [
        {{"type": "Rigidbody2D", "freezeRotation": true}},
        {{"type": "BoxCollider2D", "size": [1, 2]}},
        {{"type": "Entity", "TeamID": "{3}", "facingDirection": {4}, "weaponArr": ["#{0}-weapon"]}}],
      "children": [
        {{"name": "Core", "layer": "{5}", "components": [
            {{"type": "Core"}}, {{"type": "Movement"}}, {{"type": "EntityStats"}}, {{"type": "DamageComponent"}},
            {{"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true}},
            {{"type": "KnockbackComponent"}}, {{"type": "PoiseComponent"}}, {{"type": "Death"}},
            {7}
            {{"type": "ParticleComponent"}}]}},
        {{"name": "Animator", "components": [{{"type": "Animator"}}, {{"type": "EntityAnimationEventHandler"}}]}},
        {6}]}})",
                       id, o.x, o.y, o.team, o.facing, o.coreLayer, weapon, o.extraCore);
}

// Handles on a fighter of the loaded scene, found by its root's name.
struct Fighter {
    SceneNode* root = nullptr;
    Entity* entity = nullptr;
    Core* core = nullptr;
    Weapon* weapon = nullptr;
    SceneNode* base = nullptr;
    Animator* weaponAnim = nullptr;
    WeaponAnimationEventHandler* relay = nullptr;

    template <typename T>
    T* Get() const {
        return core->GetCoreComponent<T>();
    }
    template <typename T>
    T* WeaponPart() const {
        return weapon->GetComponent<T>();
    }
};

inline Fighter FindFighter(std::string_view name) {
    Fighter f;
    for (Entity* e : FindObjectsOfType<Entity>())
        if (e->Node().Name() == name) f.entity = e;
    if (!f.entity) return f;
    f.root = &f.entity->Node();
    f.core = f.entity->Core();
    SceneNode* weaponNode = f.root->Find("Weapon");
    f.weapon = weaponNode ? weaponNode->GetComponent<Weapon>() : nullptr;
    f.base = weaponNode ? weaponNode->Find("Base") : nullptr;
    f.weaponAnim = f.base ? f.base->GetComponent<Animator>() : nullptr;
    f.relay = f.base ? f.base->GetComponent<WeaponAnimationEventHandler>() : nullptr;
    return f;
}

// A controller for test weapons: "Idle" until "Active", then "Attack<Counter>" (three attacks), back to
// "Idle" when "Active" clears; the "Parry" trigger leads to "Parried" from anywhere. Each attack clip is
// `Tests/Weapons/Attack<i>`, registered by the case.
inline const char* kTestController = R"({"type": "AnimatorController",
  "parameters": [{"name": "Active", "kind": "Bool"}, {"name": "Counter", "kind": "Int"},
                 {"name": "Hold", "kind": "Bool"}, {"name": "Cancel", "kind": "Bool"},
                 {"name": "Parry", "kind": "Trigger"}],
  "defaultState": "Idle",
  "anyStateTransitions": [{"to": "Parried", "conditions": [{"parameter": "Parry"}]}],
  "states": [
    {"name": "Parried", "loop": true, "transitions": [{"to": "Idle", "conditions": [{"parameter": "Active", "mode": "False"}]}]},
    {"name": "Idle", "loop": true, "transitions": [
      {"to": "Attack0", "conditions": [{"parameter": "Active"}, {"parameter": "Counter", "mode": "Equals", "threshold": 0}]},
      {"to": "Attack1", "conditions": [{"parameter": "Active"}, {"parameter": "Counter", "mode": "Equals", "threshold": 1}]},
      {"to": "Attack2", "conditions": [{"parameter": "Active"}, {"parameter": "Counter", "mode": "Equals", "threshold": 2}]}]},
    {"name": "Attack0", "clip": {"asset": "Tests/Weapons/Attack0"},
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Active", "mode": "False"}]}]},
    {"name": "Attack1", "clip": {"asset": "Tests/Weapons/Attack1"},
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Active", "mode": "False"}]}]},
    {"name": "Attack2", "clip": {"asset": "Tests/Weapons/Attack2"},
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Active", "mode": "False"}]}]}]})";

// An attack clip that announces Anticipation at 0, Action with the attack action at 0.1 and its end at 0.2.
inline const char* kTestAttackClip = R"({"type": "AnimationClip", "length": 0.3, "events": [
    {"time": 0, "method": "EnterAttackPhaseTrigger", "argument": "Anticipation"},
    {"time": 0.1, "method": "EnterAttackPhaseTrigger", "argument": "Action"},
    {"time": 0.1, "method": "AttackActionTrigger"},
    {"time": 0.2, "method": "AnimationFinishTrigger"}]})";

inline void RegisterJson(Engine& engine, std::string path, std::string_view text) {
    engine.Resources().RegisterSource(std::move(path), Json::parse(text));
}

// The test controller with the same clip for its three attacks (a case may register its own clips first).
inline void RegisterTestController(Engine& engine, std::string_view clip = kTestAttackClip) {
    RegisterJson(engine, "Tests/Weapons/Controller", kTestController);
    for (int i = 0; i < 3; ++i)
        RegisterJson(engine, fmt::format("Tests/Weapons/Attack{}", i), clip);
}

// A scene of a floor and the given fighters, loaded at once.
inline void LoadArena(Engine& engine, const std::vector<FighterOptions>& fighters,
                      std::string extraNodes = "") {
    std::string nodes = R"({"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
                            "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})";
    for (const FighterOptions& f : fighters)
        nodes += ",\n" + FighterJson(f);
    if (!extraNodes.empty()) nodes += ",\n" + extraNodes;
    RegisterJson(engine, "Tests/Weapons/Arena", "{\"nodes\": [" + nodes + "]}");
    engine.LoadScene("Tests/Weapons/Arena");
}

}  // namespace tumble::testing
