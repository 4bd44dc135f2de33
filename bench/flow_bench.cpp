#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "flow/finish_text.h"
#include "platform/content/json_text.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = TUMBLE_BENCH_CONTENT_DIR;

// The scenes the player spends the game in: the menu, and a level with its in-game windows.
const std::string kMenuScene = "Scenes/Menu";
const std::string kLevelScene = "Scenes/Level1";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A preference file of the benchmark's own, so that no run touches the user's.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("tumble-flow-bench-" + std::to_string(::getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() { fs::remove_all(path); }
};

EngineSettings Settings(const BenchFolder& folder) {
    EngineSettings settings;
    settings.contentRoot = kContent;
    settings.prefsFile = folder.path / "prefs.sqlite3";
    settings.saveRoot = folder.path / "saves";
    return settings;
}

// The JSON files a scene's load reads: the scene and every template and asset loaded with it, the ones its
// content names and the ones its creation hooks load (the managers' data, say), as the engine's resources
// hold them afterwards. Files of other kinds (tables, sounds) are not JSON and are left to the load. With a
// scene loaded first (`after`), only what the second load reads anew.
std::vector<fs::path> FilesOf(const std::string& scene, const EngineSettings& settings,
                              const std::string& after = {}) {
    std::vector<fs::path> files{kContent / (scene + ".json")};
    Engine engine(settings);
    std::vector<std::string> loadedBefore;
    if (!after.empty()) {
        engine.LoadScene(after);
        for (const std::string& path : engine.Resources().List(""))
            if (engine.Resources().FindLoaded(path)) loadedBefore.push_back(path);
    }
    engine.LoadScene(scene);
    for (const std::string& path : engine.Resources().List(""))
        if (engine.Resources().FindLoaded(path) && fs::is_regular_file(kContent / (path + ".json")) &&
            std::find(loadedBefore.begin(), loadedBefore.end(), path) == loadedBefore.end())
            files.push_back(kContent / (path + ".json"));
    return files;
}

// The baseline of a scene load: reading the same files and parsing them with the JSON library, nothing more.
void RawParse(benchmark::State& state, const std::vector<fs::path>& files) {
    size_t bytes = 0;
    for (auto _ : state) {
        for (const fs::path& file : files) {
            std::string text = ReadText(file);
            bytes += text.size();
            benchmark::DoNotOptimize(Json::parse(text));
        }
    }
    state.SetLabel(kLevelScene + ", " + std::to_string(files.size()) + " files");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_LevelFilesRawParse(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    RawParse(state, FilesOf(kLevelScene, Settings(folder)));
}
BENCHMARK(BM_LevelFilesRawParse)->Unit(benchmark::kMicrosecond);

// A level's load into an engine made outside the timing, optionally after another scene (the menu, as the
// game goes), whose resources and singletons stay: every file the level reads anew is read, parsed, checked
// and built, then swapped in with its creation hooks.
void SceneLoad(benchmark::State& state, const std::string& after) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    const std::string scene = kLevelScene;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Settings(folder));
        if (!after.empty()) engine->LoadScene(after);
        state.ResumeTiming();
        engine->LoadScene(scene);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel(after.empty() ? scene : scene + " after " + after);
}

// The cold case: an engine whose resources hold nothing yet, so the load also makes the game-wide managers
// the menu would have made (localization with its table and images, the sounds).
void BM_LevelSceneLoad(benchmark::State& state) {
    SceneLoad(state, {});
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMicrosecond);

// The load a player waits for: Level1 started from the menu, against a raw parse of the files it reads anew.
void BM_LevelFilesFromMenuRawParse(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    RawParse(state, FilesOf(kLevelScene, Settings(folder), kMenuScene));
}
BENCHMARK(BM_LevelFilesFromMenuRawParse)->Unit(benchmark::kMicrosecond);

void BM_LevelSceneLoadFromMenu(benchmark::State& state) {
    SceneLoad(state, kMenuScene);
}
BENCHMARK(BM_LevelSceneLoadFromMenu)->Unit(benchmark::kMicrosecond);

// The same load again in one engine: its templates and assets are loaded already.
void BM_LevelSceneReload(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    Engine engine(Settings(folder));
    const std::string scene = kLevelScene;
    engine.LoadScene(scene);
    for (auto _ : state)
        engine.LoadScene(scene);
    state.SetLabel(scene);
}
BENCHMARK(BM_LevelSceneReload)->Unit(benchmark::kMicrosecond);

// One steady frame of a scene as the program runs it, after a second of warm-up: it allocates nothing. A
// scene may be given a node that its own code follows (the level's player, say), moved a little every frame.
void SteadyFrame(benchmark::State& state, const std::string& scene,
                 SceneNode* (*placeMoving)(Engine&) = nullptr) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    Engine engine(Settings(folder));
    engine.LoadScene(scene);
    SceneNode* moving = placeMoving ? placeMoving(engine) : nullptr;
    if (placeMoving && !moving) {
        state.SkipWithError("the scene has nothing to follow the moving node");
        return;
    }
    constexpr float kDt = 1.0f / 60.0f;
    int64_t frames = 0;
    auto frame = [&] {
        // To and fro over a few metres, so that the distances it makes keep changing.
        if (moving) moving->SetPosition({3 * std::sin(0.01 * static_cast<double>(frames++)), 0, 0});
        engine.Frame(kDt);
    };
    for (int i = 0; i < 60; ++i)
        frame();
    const size_t before = bench::Allocations();
    for (auto _ : state)
        frame();
    state.counters["allocations/frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.SetLabel(scene);
}

void BM_MenuSteadyFrame(benchmark::State& state) {
    SteadyFrame(state, kMenuScene);
}
BENCHMARK(BM_MenuSteadyFrame)->Unit(benchmark::kMicrosecond);

// The level with a player that its finish text measures the distance to.
void BM_LevelSteadyFrame(benchmark::State& state) {
    SteadyFrame(state, kLevelScene, [](Engine& engine) {
        const std::vector<FinishText*> finishes = engine.FindObjectsOfType<FinishText>();
        SceneNode* player = finishes.empty() ? nullptr : SceneNode::Create("Player");
        for (FinishText* finish : finishes)
            finish->player = player;
        return player;
    });
}
BENCHMARK(BM_LevelSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
