#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/program_clock.h"
#include "app/run_report.h"

namespace tumble {

// What one run of the program is asked to do.
struct ProgramOptions {
    std::filesystem::path content = "content";
    std::filesystem::path prefs;  // empty: a fresh temporary preference file, removed when the run ends
    int32_t frames = -1;          // < 0: until the script (and the console) ended and the game settled
    float dt = 1.0f / 60.0f;
    uint32_t seed = 0;
    std::optional<int32_t> scene;  // build index to start in; the start-up scene (0) when not given
    // A script of timed entries (script_commands.h). Empty: the content's demo script when the run starts in
    // the start-up scene without a console, else none. "none": no script.
    std::filesystem::path input;
    std::optional<ClockMove> clock;  // the wall clock's start; none: the system clock
    ReportFormat report = ReportFormat::Text;
    bool console = false;  // read commands from standard input while the run goes, in real time
    // A WAV file for the run's mixed sound; empty: none.
    std::filesystem::path audioOut;
};

// The demo script under the content root.
inline constexpr const char* kDemoScript = "Scripts/Demo.json";

// Exit codes of a run.
enum class ProgramResult : int32_t { Ok = 0, BadArguments = 1, BadContent = 2, ErrorsLogged = 3 };

// Parses the command line; on failure writes the reason (or the help text) to `err` and returns false with
// `result` set.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, ProgramResult& result,
                         std::ostream& out, std::ostream& err);

}  // namespace tumble
