#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/fight_frames.h"
#include "entities/entity.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"
#include "weapons/weapon.h"
#include "weapons/weapon_animation_event_handler.h"

namespace tumble {
namespace {

// A fighter of the shipped content: body, Entity, every core component the weapons hit, and a copy of a
// shipped weapon template as its "Weapon" child.
std::string FighterJson(int index, float x, int facing, const char* team, const char* layer,
                        const char* weapon) {
    return fmt::format(R"({{"name": "F{0}", "position": [{1}, 1, 0], "components": [
        {{"type": "Rigidbody2D", "freezeRotation": true}}, {{"type": "BoxCollider2D", "size": [1, 2]}},
        {{"type": "Entity", "TeamID": "{3}", "facingDirection": {2}, "weaponArr": ["#w{0}"]}}],
      "children": [
        {{"name": "Core", "layer": "{4}", "components": [
            {{"type": "Core"}}, {{"type": "Movement"}}, {{"type": "EntityStats", "vitality": {{"baseValue": 100000}}}},
            {{"type": "DamageComponent"}}, {{"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true}},
            {{"type": "KnockbackComponent"}}, {{"type": "PoiseComponent"}}, {{"type": "Death"}},
            {{"type": "ParticleComponent"}}]}},
        {{"name": "Animator", "components": [{{"type": "Animator"}}, {{"type": "EntityAnimationEventHandler"}}]}},
        {{"template": "Weapons/Templates/{5}", "name": "Weapon", "id": "w{0}"}}]}})",
                       index, x, facing, team, layer, weapon);
}

// Pairs of a sword and a club facing each other, each attacking again as soon as its attack finished, the
// way an attack state drives a weapon: OnEnter, then OnExit at the animation's finish.
struct Fight {
    Engine engine{EngineSettings{.contentRoot = TUMBLE_BENCH_CONTENT_DIR}};
    struct Fighter {
        Ref<Weapon> weapon;
        bool finished = false;
    };
    std::vector<Fighter> fighters;

    explicit Fight(int pairs) {
        Log::SetConsoleEnabled(false);
        std::string nodes = fmt::format(
            R"({{"name": "Floor", "layer": "Ground", "position": [{}, -0.5, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [{}, 1]}}]}})",
            pairs * 3, pairs * 6 + 20);
        for (int i = 0; i < pairs; ++i) {
            const float x = static_cast<float>(i) * 6.0f;
            nodes += ",\n" + FighterJson(2 * i, x, 1, "Team1", "Player", "Sword");
            nodes += ",\n" + FighterJson(2 * i + 1, x + 1.6f, -1, "Team5", "Enemy", "Club");
        }
        engine.Resources().RegisterSource("Bench/Fight", Json::parse("{\"nodes\": [" + nodes + "]}"));
        engine.LoadScene("Bench/Fight");
        for (Entity* e : FindObjectsOfType<Entity>()) {
            Fighter f;
            f.weapon = e->Node().Find("Weapon")->GetComponent<Weapon>();
            fighters.push_back(f);
        }
        engine.Frame(0.02f);  // the entities initialise their weapons
        for (Fighter& f : fighters) {
            bool* finished = &f.finished;
            f.weapon->AnimEventHandler()->OnFinish.Add([finished] { *finished = true; });
        }
    }

    void Step() {
        for (Fighter& f : fighters) {
            Weapon* w = f.weapon.get();
            if (!w) continue;
            if (f.finished) {
                f.finished = false;
                w->OnExit();
            }
            if (!w->Node().ActiveSelf()) w->OnEnter();
        }
        engine.Frame(0.02f);
    }
};

// A frame of 2 x `pairs` entities after a second of warm-up, attacking without pause or standing idle with
// their weapons: the time of one entity's share of a frame, and the heap allocations per frame.
void RunFight(benchmark::State& state, bool attacking) {
    const int pairs = static_cast<int>(state.range(0));
    Fight fight(pairs);
    for (int i = 0; i < 50; ++i)
        attacking ? fight.Step() : fight.engine.Frame(0.02f);
    bench::MeasureFightFrames(state, fight.engine, pairs * 2,
                              [&] { attacking ? fight.Step() : fight.engine.Frame(0.02f); });
}

void BM_WeaponFightFrame(benchmark::State& state) {
    RunFight(state, true);
}
BENCHMARK(BM_WeaponFightFrame)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_WeaponIdleFrame(benchmark::State& state) {
    RunFight(state, false);
}
BENCHMARK(BM_WeaponIdleFrame)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
