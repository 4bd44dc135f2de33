#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"

// Every fuzz target is one reader of outside data fed arbitrary bytes through LLVMFuzzerTestOneInput:
// libFuzzer calls it in the fuzz preset, and fuzz/replay.cpp calls it for each file of the target's corpus in
// every build. A reader may refuse its input only with its own declared error; any other exception, a crash
// or a sanitizer report is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tumble::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process for the files a target writes (preference files, save slots).
const std::filesystem::path& ScratchFolder();

// A fresh engine on the demo content, its preferences and saves in the scratch folder, with the console log
// off: a reader's refusal is expected, and its log lines would only slow the run.
EngineSettings Settings();

// Ends the run as a finding: a property every input must keep did not hold.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace tumble::fuzz
