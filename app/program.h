#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tumble {

// What one run of the program is asked to do.
struct ProgramOptions {
    std::filesystem::path content = "content";
    std::filesystem::path prefs;  // empty: the user's default preference file
    int32_t frames = 120;
    float dt = 1.0f / 60.0f;
    uint32_t seed = 0;
    int32_t scene = 0;            // build index of the scene to start in
    std::filesystem::path input;  // a script of timed input events; empty: none
    // A WAV file for the run's mixed sound; empty: none.
    std::filesystem::path audioOut;
};

// Exit codes of a run.
enum class ProgramResult : int32_t { Ok = 0, BadArguments = 1, BadContent = 2, ErrorsLogged = 3 };

// Parses the command line; on failure writes the reason (or the help text) to `err` and returns false with
// `result` set.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, ProgramResult& result,
                         std::ostream& out, std::ostream& err);

// Boots the runtime on the content root, loads the start-up scene (build index 0 unless asked otherwise),
// feeds the input script if one is given, runs the frames headless and writes a short report to `out`.
ProgramResult RunProgram(const ProgramOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tumble
