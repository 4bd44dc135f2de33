#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "platform/content/json_text.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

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

// Every resource path a JSON value names ({"asset": path} and {"template": path}).
void CollectPaths(const Json& json, std::vector<std::string>& out) {
    if (json.is_object()) {
        for (const char* key : {"asset", "template"})
            if (auto it = json.find(key); it != json.end() && it->is_string()) out.push_back(*it);
        for (const auto& member : json)
            CollectPaths(member, out);
    } else if (json.is_array()) {
        for (const auto& element : json)
            CollectPaths(element, out);
    }
}

// The files a scene's load reads: the scene and, transitively, every template and asset it names.
std::vector<fs::path> FilesOf(const std::string& scene) {
    std::vector<fs::path> files;
    std::set<std::string> seen{scene};
    std::vector<std::string> queue{scene};
    while (!queue.empty()) {
        std::string path = queue.back();
        queue.pop_back();
        fs::path file = kContent / (path + ".json");
        if (!fs::is_regular_file(file)) continue;
        files.push_back(file);
        std::vector<std::string> named;
        CollectPaths(Json::parse(ReadText(file)), named);
        for (std::string& next : named)
            if (seen.insert(next).second) queue.push_back(std::move(next));
    }
    return files;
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

// The baseline of a scene load: reading the same files and parsing them with the JSON library, nothing more.
void BM_LevelFilesRawParse(benchmark::State& state) {
    const std::vector<fs::path> files = FilesOf(kLevelScene);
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
BENCHMARK(BM_LevelFilesRawParse)->Unit(benchmark::kMicrosecond);

// A level scene's whole load into an engine whose resources hold nothing yet: every file read, parsed,
// checked and built, then swapped in with its creation hooks. The engine is made outside the timing.
void BM_LevelSceneLoad(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    const std::string scene = kLevelScene;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Settings(folder));
        state.ResumeTiming();
        engine->LoadScene(scene);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel(scene);
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMicrosecond);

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

// One steady frame of a scene as the program runs it, after a second of warm-up: it allocates nothing.
void SteadyFrame(benchmark::State& state, const std::string& scene) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    Engine engine(Settings(folder));
    engine.LoadScene(scene);
    constexpr float kDt = 1.0f / 60.0f;
    engine.RunFrames(60, kDt);
    const size_t before = bench::Allocations();
    for (auto _ : state)
        engine.Frame(kDt);
    state.counters["allocations/frame"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.SetLabel(scene);
}

void BM_MenuSteadyFrame(benchmark::State& state) {
    SteadyFrame(state, kMenuScene);
}
BENCHMARK(BM_MenuSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelSteadyFrame(benchmark::State& state) {
    SteadyFrame(state, kLevelScene);
}
BENCHMARK(BM_LevelSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tumble
