#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "flow/game_state.h"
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

// Frames timed in each repetition: over a minute of play, so that the 99.9th percentile and the worst frame
// each stand on thousands of frames of the same path.
constexpr int kPlayFrames = 5000;

double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// A level frame in play at 60 frames a second: the character runs in circles 3 m across on the start pad
// (clear of the desk and the table), the camera orbits after it with look input every frame, the
// interaction check, the level's rotating coins, the physics and the in-game windows all run. After two
// seconds of warm-up, a fixed number of frames is timed one by one. Counters: allocations per frame, the
// median frame, the 99.9th percentile and the worst frame (each also against the median). The worst of a few
// thousand wall-clock times on a shared machine is mostly the system's noise, one stall; the percentile is
// what five frames in 5000 exceed. A run in which the character leaves the pad (and the level fails) is an
// error, since it would time a fall and a failure window instead of play.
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
    const std::vector<GameState*> games = engine.FindObjectsOfType<GameState>();
    if (!player || games.size() != 1) {
        state.SkipWithError("Level1 has no player or no game state");
        return;
    }
    const Ref<GameState> game(games.front());
    // The benchmark drives the control state itself, as the player's control would from a held stick.
    player->GetComponent<PlayerControlThirdPerson>()->SetEnabled(false);
    UserControlState& control = player->GetComponent<UserControl>()->state;
    constexpr float kDt = 1.0f / 60.0f;
    constexpr float kTurn = 3;        // radians a second: at full speed a circle of 1.5 m radius
    float angle = -0.5f * math::kPi;  // heading -x first: the circle's centre is 1.5 m from the start in +z
    const auto step = [&] {
        angle += kTurn * kDt;
        control.move = {std::sin(angle), 0, std::cos(angle)};
        control.lookPos = player->Position() + control.move * 10.0f;
        LookDelta::CurDelta = {0.5f, 0};
        engine.Frame(kDt);
    };
    for (int i = 0; i < 120; ++i)
        step();
    std::vector<double> times;
    times.reserve(kPlayFrames);
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const size_t allocations = bench::Allocations() - before;
    if (!game || game->State() != GameStateType::Wait) {
        state.SkipWithError("the character left the start pad");
        return;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = Percentile(sorted, 0.5);
    state.counters["median_us"] = median;
    state.counters["p999_us"] = Percentile(sorted, 0.999);
    state.counters["worst_us"] = sorted.back();
    state.counters["p999_over_median"] = Percentile(sorted, 0.999) / median;
    state.counters["worst_over_median"] = sorted.back() / median;
    state.counters["realtime_x"] = 1e6 * kDt / median;
    state.SetLabel("Level1, running");
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(kPlayFrames)->Repetitions(3);

}  // namespace
}  // namespace tumble
