#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "input/look_delta.h"
#include "platform/character/user_control.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "player/player_control_third_person.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;

struct PlayerBenchFolder {
    fs::path path = fs::temp_directory_path() / ("tumble-player-bench-" + std::to_string(::getpid()));
    PlayerBenchFolder() { fs::create_directories(path); }
    ~PlayerBenchFolder() { fs::remove_all(path); }
};

SceneNode* TaggedRoot(Engine& engine, const char* tag) {
    Scene& scene = engine.ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i)->CompareTag(tag)) return scene.Root(i);
    return nullptr;
}

// A level frame in play at 60 frames a second: the character runs in circles on the start pad, the camera
// orbits after it with look input every frame, the interaction check, the level's rotating coins, the
// physics and the in-game windows all run. Counters: allocations per frame after a second of warm-up, and
// the worst frame against the median.
void BM_LevelPlayFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    PlayerBenchFolder folder;
    EngineSettings settings;
    settings.contentRoot = TUMBLE_BENCH_CONTENT_DIR;
    settings.prefsFile = folder.path / "prefs.sqlite3";
    settings.saveRoot = folder.path / "saves";
    Engine engine(settings);
    engine.LoadScene("Scenes/Level1");
    SceneNode* player = TaggedRoot(engine, "Player");
    if (!player) {
        state.SkipWithError("Level1 has no player");
        return;
    }
    // The benchmark drives the control state itself, as the player's control would from a held stick.
    player->GetComponent<PlayerControlThirdPerson>()->SetEnabled(false);
    UserControlState& control = player->GetComponent<UserControl>()->state;
    constexpr float kDt = 1.0f / 60.0f;
    float angle = 0;
    const auto step = [&] {
        angle += 1.5f * kDt;  // a circle of about 3 m at full speed
        control.move = {std::sin(angle), 0, std::cos(angle)};
        control.lookPos = player->Position() + control.move * 10.0f;
        LookDelta::CurDelta = {0.5f, 0};
        engine.Frame(kDt);
    };
    for (int i = 0; i < 60; ++i)
        step();
    std::vector<double> times;
    times.reserve(1 << 20);
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const size_t allocations = bench::Allocations() - before;
    if (times.size() >= times.capacity()) state.SkipWithError("too many iterations to keep their times");
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
        state.counters["median_us"] = sorted[sorted.size() / 2];
        state.counters["worst_over_median"] = sorted.back() / sorted[sorted.size() / 2];
        state.counters["realtime_x"] = 1e6 * kDt / sorted[sorted.size() / 2];
    }
    state.SetLabel("Level1, running");
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
