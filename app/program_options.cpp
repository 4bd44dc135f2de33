/*
 * Turns the command line into ProgramOptions with CLI11. Some options are bound straight to their
 * fields and written during the parse; the others go to locals that are converted and copied once
 * it succeeded. A return of false means that nothing should be run, and `result` then holds the
 * exit code: Ok after the help text, BadArguments after an error. In that case the options may be
 * half filled.
 */
#include "app/program_options.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace tumble {

bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, ProgramResult& result,
                         std::ostream& out, std::ostream& err) {
    CLI::App app{
        "tumble: plays the demo game headless from its content; with no options, the demo script "
        "(content/Scripts/Demo.json) on a temporary preference file, then a report"};
    // Starts from the caller's value, so that copying it back at the end changes nothing when
    // --content is not given.
    std::string content = options.content.string();
    std::string prefs;
    std::string input;
    std::string clock;
    std::string report = "text";
    int32_t scene = 0;
    app.add_option("--content", content, "content root (default: content)");
    // CLI11 checks only values that were given, so without --frames the field keeps what it came
    // with, even a negative number, which RunProgram takes as no frame count.
    app.add_option("--frames", options.frames,
                   "frames to run (default: until the script ends and the game settles)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--dt", options.dt, "seconds per frame (default: 1/60)")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--prefs", prefs, "preference file, kept (default: a temporary file, removed at the end)");
    app.add_option("--seed", options.seed, "random seed");
    CLI::Option* sceneOption =
        app.add_option("--scene", scene,
                       "build index of the scene to start in (default: 0, the start-up scene)")
            ->check(CLI::NonNegativeNumber);
    app.add_option(
        "--input", input,
        "a script of timed entries (JSON; default: the demo script when starting in scene 0; none: "
        "no script)");
    app.add_option(
        "--clock", clock,
        "start the wall clock at a time (2026-06-06T20:00:00+00:00) or an offset from now (-2h, +3d)");
    app.add_option("--report", report, "the report's form: text, json or none")
        ->check(CLI::IsMember({"text", "json", "none"}));
    app.add_flag(
        "--console", options.console,
        "read commands on standard input while the run goes, paced in real time; ends at quit or end "
        "of input once the game settled");
    std::string audioOut;
    app.add_option("--audio-out", audioOut, "write the run's mixed sound to this file (16-bit stereo WAV)");
    // The pointers lead into the strings of `args`, which must stay unchanged during the parse.
    // The first one is the program's name, as parse expects of an argv.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    // The order of the handlers matters: CallForHelp derives from ParseError, so caught second it
    // would never be reached and --help would end as bad arguments.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result = ProgramResult::Ok;
        return false;
    } catch (const CLI::ParseError& e) {
        err << "tumble: " << e.what() << "\n";
        result = ProgramResult::BadArguments;
        return false;
    }
    // An empty text counts as not given and leaves options.clock alone. Anything else must be
    // readable now, so a typing error is told before the engine starts.
    if (!clock.empty()) {
        options.clock = ParseClockMove(clock);
        if (!options.clock) {
            err << "tumble: --clock: expected a time such as 2026-06-06T20:00:00+00:00 or an offset such as "
                   "-2h, "
                   "found '"
                << clock << "'\n";
            result = ProgramResult::BadArguments;
            return false;
        }
    }
    options.content = content;
    options.prefs = prefs;
    options.input = input;
    options.audioOut = audioOut;
    // The count tells "--scene 0" from no --scene at all; in the second case options.scene is left
    // untouched.
    if (sceneOption->count() > 0) options.scene = scene;
    // The IsMember check has refused other words already, so the last branch stands for "text".
    options.report = report == "json"   ? ReportFormat::Json
                     : report == "none" ? ReportFormat::None
                                        : ReportFormat::Text;
    return true;
}

}  // namespace tumble
