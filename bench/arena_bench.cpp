#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "arena/fighter_driver.h"
#include "bench/fight_frames.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace tumble {
namespace {

// An arena fighter of the shipped content with a chase-attack-retreat driver aimed at its opponent, and a
// copy of a shipped weapon template. Health is high enough that nobody dies during the measurement.
std::string FighterJson(int index, int opponent, float x, int facing, const char* team, const char* layer,
                        const char* weapon, float range, float keepAway, float hold) {
    return fmt::format(
        R"({{"name": "F{0}", "id": "f{0}", "position": [{2}, 1, 0], "components": [
        {{"type": "Rigidbody2D", "freezeRotation": true}}, {{"type": "BoxCollider2D", "size": [1, 2]}},
        {{"type": "Entity", "TeamID": "{4}", "facingDirection": {3}, "weaponArr": ["#w{0}"]}},
        {{"type": "ChaseDriver", "target": "#f{1}", "attackRange": {7}, "keepAway": {8}, "holdMin": {9},
          "holdMax": {9}, "seed": {0}}}],
      "children": [
        {{"name": "Core", "layer": "{5}", "components": [
            {{"type": "Core"}}, {{"type": "Movement"}}, {{"type": "EntityStats", "vitality": {{"baseValue": 100000}}}},
            {{"type": "DamageComponent"}}, {{"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true}},
            {{"type": "KnockbackComponent"}}, {{"type": "PoiseComponent"}}, {{"type": "Death"}},
            {{"type": "ParticleComponent"}}]}},
        {{"name": "Animator", "components": [{{"type": "Animator"}}, {{"type": "EntityAnimationEventHandler"}}]}},
        {{"template": "Weapons/Templates/{6}", "name": "Weapon", "id": "w{0}"}}]}})",
        index, opponent, x, facing, team, layer, weapon, range, keepAway, hold);
}

// `pairs` sword fighters, each against a goblin with a club or (every third) an archer with a bow, on one
// long floor; the containers the projectiles and their particles go to.
struct Arena {
    Engine engine{EngineSettings{.contentRoot = TUMBLE_BENCH_CONTENT_DIR}};

    explicit Arena(int pairs) {
        Log::SetConsoleEnabled(false);
        // Walls at both ends of the floor and a ceiling keep fighters and stray arrows inside, so that
        // every arrow ends stuck in the ground and goes back to its pool.
        const float left = -10.0f;
        const float right = static_cast<float>(pairs) * 12.0f + 10.0f;
        std::string nodes = fmt::format(
            R"({{"name": "Floor", "layer": "Ground", "position": [{0}, -0.5, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [{1}, 1]}}]}},
               {{"name": "Ceiling", "layer": "Ground", "position": [{0}, 12.5, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [{1}, 1]}}]}},
               {{"name": "LeftWall", "layer": "Ground", "position": [{2}, 6, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [1, 14]}}]}},
               {{"name": "RightWall", "layer": "Ground", "position": [{3}, 6, 0],
                 "components": [{{"type": "BoxCollider2D", "size": [1, 14]}}]}},
               {{"name": "ProjectileContainer", "tag": "ProjectileContainer"}},
               {{"name": "ParticleContainer", "tag": "ParticleContainer"}})",
            (left + right) / 2, right - left, left - 0.5f, right + 0.5f);
        for (int i = 0; i < pairs; ++i) {
            const float x = static_cast<float>(i) * 12.0f;
            const bool archer = i % 3 == 2;
            nodes += ",\n" + FighterJson(2 * i, 2 * i + 1, x, 1, "Team1", "Player", "Sword", 1.6f, 0, 0);
            nodes +=
                ",\n" +
                (archer
                     ? FighterJson(2 * i + 1, 2 * i, x + 6.0f, -1, "Team5", "Enemy", "Bow", 9.0f, 4.0f, 0.8f)
                     : FighterJson(2 * i + 1, 2 * i, x + 1.6f, -1, "Team5", "Enemy", "Club", 1.6f, 0, 0));
        }
        engine.Resources().RegisterSource("Bench/Arena", Json::parse("{\"nodes\": [" + nodes + "]}"));
        engine.LoadScene("Bench/Arena");
    }
};

// A frame of 2 x `pairs` entities after five seconds of warm-up, fighting through their drivers or standing
// idle (drivers disabled): the time of one entity's share of a frame, and the heap allocations per frame.
void RunArena(benchmark::State& state, bool fighting) {
    const int pairs = static_cast<int>(state.range(0));
    Arena arena(pairs);
    if (!fighting)
        for (FighterDriver* d : arena.engine.FindObjectsOfType<FighterDriver>())
            d->SetEnabled(false);
    for (int i = 0; i < 250; ++i)
        arena.engine.Frame(0.02f);
    bench::MeasureFightFrames(state, arena.engine, pairs * 2, [&] { arena.engine.Frame(0.02f); });
}

void BM_ArenaFightFrame(benchmark::State& state) {
    RunArena(state, true);
}
BENCHMARK(BM_ArenaFightFrame)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_ArenaIdleFrame(benchmark::State& state) {
    RunArena(state, false);
}
BENCHMARK(BM_ArenaIdleFrame)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
