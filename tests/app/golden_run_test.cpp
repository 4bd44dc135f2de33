#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "entities/entity_stats.h"
#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"
#include "support/state_hash.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;
using testing::StateHash;

// The runs the README promises repeat exactly: the demo content, a seed, an input script in the program's
// --input format and a fixed frame time. Each hashes, at the end, every node's name, active flag and local
// placement in hierarchy order (the active scene, then the survivors), every entity's stats and the random
// generator's state.
//
// To refresh the stored values after an intended change of behaviour, run
//   build/asan/tests/tumble_game_tests --gtest_filter='GoldenRun.*'
// and copy the values the failure prints into the table; say in the commit why the run changed.
struct GoldenCase {
    const char* name;
    int32_t buildIndex;
    uint64_t expected;
};

constexpr uint32_t kSeed = 20240611;
constexpr int32_t kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;

constexpr std::string_view kScript = R"([
    {"time": 0.1, "event": "keyDown", "key": "D"},
    {"time": 0.2, "event": "mouseMove", "position": [400, 300]},
    {"time": 0.5, "event": "mouseDown", "button": 0},
    {"time": 0.6, "event": "mouseUp", "button": 0},
    {"time": 1.5, "event": "keyUp", "key": "D"},
    {"time": 1.6, "event": "keyDown", "key": "Space"},
    {"time": 1.7, "event": "keyUp", "key": "Space"},
    {"time": 2.0, "event": "touchDown", "finger": 0, "position": [120, 90]},
    {"time": 2.3, "event": "touchMove", "finger": 0, "position": [180, 95]},
    {"time": 2.6, "event": "touchUp", "finger": 0},
    {"time": 3.0, "event": "keyDown", "key": "A"},
    {"time": 4.5, "event": "keyUp", "key": "A"},
    {"time": 5.0, "event": "keyDown", "key": "J"},
    {"time": 5.1, "event": "keyUp", "key": "J"},
    {"time": 7.0, "event": "mouseDown", "button": 1, "position": [500, 200]},
    {"time": 7.2, "event": "mouseUp", "button": 1}
])";

void HashNode(const SceneNode& node, StateHash& hash) {
    hash.Add(node.Name());
    hash.Add(node.ActiveSelf());
    hash.Add(node.LocalPosition());
    hash.Add(node.LocalRotation());
    hash.Add(node.LocalScale());
    hash.Add(static_cast<uint64_t>(node.ChildCount()));
    for (size_t i = 0; i < node.ChildCount(); ++i)
        HashNode(*node.Child(i), hash);
}

// Read without evaluating: an evaluation may raise the stat's events, which would change the run.
void HashStat(const Stat& stat, StateHash& hash) {
    hash.Add(stat.BaseValue());
    hash.Add(stat.ModifierValue());
    hash.Add(stat.CachedTotalValue());
    for (int32_t modifier : stat.ModifierList())
        hash.Add(modifier);
    for (float percent : stat.ModifierPercentList())
        hash.Add(percent);
}

void HashStats(const EntityStats& stats, StateHash& hash) {
    for (const Stat* stat :
         {&stats.strength, &stats.agility, &stats.intelligence, &stats.vitality, &stats.PhysicalDamage,
          &stats.critChance, &stats.CritPower, &stats.MaxHealth, &stats.Armor, &stats.evasion,
          &stats.MagicResistance, &stats.Poise, &stats.currentHealth})
        HashStat(*stat, hash);
    hash.Add(stats.isDead());
    hash.Add(stats.isInvincible());
    hash.Add(stats.isVulnerable());
}

class GoldenRun : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tumble-golden-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        std::ofstream(dir / "input.json") << kScript;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // One run in a fresh engine, as the program makes it for these options.
    uint64_t Run(int32_t buildIndex) {
        std::error_code ignored;
        fs::remove_all(dir / "data", ignored);
        Engine engine(EngineSettings{.contentRoot = TUMBLE_TEST_CONTENT_DIR,
                                     .prefsFile = dir / "data" / "prefs.sqlite3",
                                     .randomSeed = kSeed});
        engine.Module<InputDriver>().LoadScriptFile(dir / "input.json");
        engine.LoadScene(buildIndex);
        engine.RunFrames(kFrames, kDt);

        StateHash hash;
        hash.Add(static_cast<uint64_t>(engine.Time().frameCount));
        for (Scene* scene : engine.LoadedScenes()) {
            hash.Add(static_cast<uint64_t>(scene->RootCount()));
            for (size_t i = 0; i < scene->RootCount(); ++i)
                HashNode(*scene->Root(i), hash);
        }
        for (const EntityStats* stats : engine.FindObjectsOfType<EntityStats>(true))
            HashStats(*stats, hash);
        for (uint32_t word : engine.Random().State())
            hash.Add(word);
        return hash.Value();
    }
};

TEST_F(GoldenRun, TheStartUpSceneAndTheArenaRepeatExactly) {
    const GoldenCase cases[] = {
        {"start-up scene", 0, 0x0163c2c1d49fa95aull},
        {"arena", 10, 0x38ee7307a2b26b51ull},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t first = Run(c.buildIndex);
        const uint64_t second = Run(c.buildIndex);
        EXPECT_EQ(first, second) << "two runs of the same options differ";
        EXPECT_EQ(first, c.expected) << fmt::format(
            "the {} now hashes to 0x{:016x}ull; if the change of "
            "behaviour is intended, store that value",
            c.name, first);
    }
}

TEST(StateHash, IsFnv1aOverTheBytesInOrder) {
    // Reference values of 64-bit FNV-1a.
    EXPECT_EQ(StateHash().Value(), 0xcbf29ce484222325ull);
    StateHash a;
    a.AddBytes("a");
    EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cull);
    StateHash foobar;
    foobar.AddBytes("foobar");
    EXPECT_EQ(foobar.Value(), 0x85944171f73967e8ull);
    // Exact bits: a float's sign of zero and its last bit count; texts carry their length.
    const auto of = [](auto... values) {
        StateHash h;
        (h.Add(values), ...);
        return h.Value();
    };
    EXPECT_NE(of(0.0f), of(-0.0f));
    EXPECT_NE(of(1.0f), of(std::nextafter(1.0f, 2.0f)));
    EXPECT_NE(of(std::string_view("ab"), std::string_view("c")),
              of(std::string_view("a"), std::string_view("bc")));
    EXPECT_EQ(of(Vector3(1, 2, 3)), of(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace tumble
