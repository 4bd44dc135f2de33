#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/json_text.h"

namespace {

std::string ArenaText() {
    std::ifstream in(std::string(TUMBLE_BENCH_CONTENT_DIR) + "/Scenes/Arena.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The library's own parser, as the readers used it before they kept the JSON place of every failure.
void BM_ParseArenaWithTheLibrary(benchmark::State& state) {
    const std::string text = ArenaText();
    for (auto _ : state)
        benchmark::DoNotOptimize(tumble::Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseArenaWithTheLibrary);

// What every reader of outside data parses with: the place of a failure, and the nesting limit.
void BM_ParseArenaAsContent(benchmark::State& state) {
    const std::string text = ArenaText();
    for (auto _ : state)
        benchmark::DoNotOptimize(tumble::ParseJsonText(text, "Scenes/Arena.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseArenaAsContent);

}  // namespace
