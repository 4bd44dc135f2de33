/*
 * Boots an engine on a content folder, drives it frame by frame and turns the outcome into a
 * ProgramResult. The engine, the sound sink, the clock, the script runner and the report are set
 * up in that order, and only then is the start scene loaded. Each turn of the loop first tests
 * whether the run is over, then runs the due script entries, one engine frame, the report's
 * AfterFrame and the typed console commands. After the loop the report and the sound file are
 * closed, and logged errors decide between the two normal results.
 */
#include "app/program.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "app/console.h"
#include "app/program_clock.h"
#include "app/run_report.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "flow/scenario_mgr.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/wav_writer.h"
#include "platform/content/content_error.h"
#include "platform/content/project_settings.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/text/text_form.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;

// How long a run waits, with nothing happening, before it counts as settled; and the most it runs.
constexpr double kSettleSeconds = 1.0;
// Measured in the engine's unscaled time, not real time, and applied only to a run with neither a
// frame count nor a console.
constexpr double kLongestRunSeconds = 600.0;

// A folder for one run's preference file and save slots, removed with it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp writes the name it chose over the six X's in this very buffer, so the string is
        // the real path only after the call.
        std::string pattern = (fs::temp_directory_path() / "tumble-run-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // With an error code, remove_all reports a failed removal there instead of throwing a
        // filesystem error out of the destructor, which would end the process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Chooses the script to play; an empty path means none. "none" switches scripts off and a named
// file is taken as it is. Without either, the demo script is played only when the run starts in
// scene 0, has no console and the file exists.
fs::path ScriptOf(const ProgramOptions& options) {
    if (options.input == "none") return {};
    if (!options.input.empty()) return options.input;
    const fs::path demo = options.content / kDemoScript;
    if (!options.scene.value_or(0) && !options.console && fs::is_regular_file(demo)) return demo;
    return {};
}

// Reads every template and asset of the content before play, so that a damaged one (a window, a translation
// table, a sound) ends the run as bad content naming its file and place, not as an error logged mid-game.
// The folders of the build list's scenes hold scenes, which the scene manager reads.
void CheckContent(Engine& engine) {
    std::vector<std::string> sceneFolders;
    for (const std::string& scene : engine.Project().scenes)
        sceneFolders.push_back(fs::path(scene).parent_path().generic_string() + "/");
    auto inSceneFolder = [&](const std::string& path) {
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        return std::any_of(sceneFolders.begin(), sceneFolders.end(),
                           [&](const std::string& folder) { return path.rfind(folder, 0) == 0; });
    };
    for (const std::string& path : engine.Resources().List("")) {
        if (path == "project" || path.rfind("Scripts/", 0) == 0) continue;  // read by the program itself
        if (!inSceneFolder(path)) engine.Resources().LoadOrThrow(path);
    }
}

// Something that a settled game would not be doing: a scene switch (its loading window waits seconds with
// no load running), a scene load or an advertisement.
bool Busy(Engine& engine) {
    if (engine.IsLoadingScene()) return true;
    if (const ScenarioMgr* scenarios = ScenarioMgr::instance.get(); scenarios && scenarios->IsSwitching())
        return true;
    const AdMgr* ads = AdMgr::Instance();
    return ads && ads->IsShowingReward();
}

}  // namespace

ProgramResult RunProgram(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
    // It has to be std::cin itself: Console compares the stream's address with it to decide
    // between detaching and joining its reader.
    return RunProgram(options, std::cin, out, err);
}

ProgramResult RunProgram(const ProgramOptions& options, std::istream& consoleIn, std::ostream& out,
                         std::ostream& err) {
    if (!fs::is_directory(options.content)) {
        err << "tumble: the content root '" << options.content.string() << "' is not a folder\n";
        return ProgramResult::BadArguments;
    }
    // Declared outside the try block, so it outlives the engine made inside; the folder with the
    // preference file is removed only after the engine is gone.
    std::optional<TemporaryFolder> temporary;
    if (options.prefs.empty()) temporary.emplace();
    EngineSettings settings;
    settings.contentRoot = options.content;
    settings.prefsFile = temporary ? temporary->Path() / "prefs.sqlite3" : options.prefs;
    settings.randomSeed = options.seed;
    const fs::path scriptFile = ScriptOf(options);
    const int32_t startScene = options.scene.value_or(0);
    ProgramResult result = ProgramResult::Ok;
    try {
        std::vector<ScriptCommand> script;
        if (!scriptFile.empty()) script = ReadScriptFile(scriptFile);
        Engine engine(settings);
        std::shared_ptr<WavWriter> audio;
        if (!options.audioOut.empty()) {
            std::string error;
            audio =
                WavWriter::Open(options.audioOut, AudioFormat::kChannels, AudioFormat::kSampleRate, error);
            if (!audio) {
                err << "tumble: cannot write the sound to '" << options.audioOut.string() << "': " << error
                    << "\n";
                return ProgramResult::BadArguments;
            }
            // Added before the scene load and the first frame, so the file covers the run from its
            // start.
            engine.Module<AudioModule>().AddSink(audio);
        }
        // Declared after the engine it refers to, and therefore destroyed before it: its
        // destructor still calls into the engine to take the injected clock out. A move given in
        // the options is applied before LoadScene, so the start scene already meets the moved
        // time.
        ProgramClock clock(engine);
        if (options.clock) clock.Apply(*options.clock);
        ScriptRunner runner(engine, clock);
        // Counted here because the next line moves the script away, while the report's opening
        // still needs the number.
        const size_t scriptEntries = script.size();
        runner.Load(std::move(script));
        // Made before the load, so that what the start scene does at its creation is on the timeline.
        RunReport report(engine, options.report, out);
        engine.LoadScene(startScene);
        CheckContent(engine);
        const Scene& start = engine.ActiveScene();
        report.Begin(
            fmt::format(
                "Tumble: {} from scene {} \"{}\"; script {}; seed {}; frames of {} s; prefs {}; clock {}",
                options.content.string(), start.BuildIndex(), start.Name(),
                scriptFile.empty() ? "none"
                                   : fmt::format("{} ({} entries)", scriptFile.string(), scriptEntries),
                options.seed, FormatFixed(options.dt, 4), temporary ? "temporary" : options.prefs.string(),
                clock.Injected() ? clock.Now().ToRoundTripString() : "system"),
            Json{{"content", options.content.string()},
                 {"scene", start.Name()},
                 {"script", scriptFile.empty() ? Json(nullptr) : Json(scriptFile.string())},
                 {"seed", options.seed},
                 {"dt", options.dt},
                 {"prefs", temporary ? Json(nullptr) : Json(options.prefs.string())},
                 {"clock", clock.Injected() ? Json(clock.Now().ToRoundTripString()) : Json(nullptr)}});
        report.AfterFrame();

        std::unique_ptr<Console> console;
        // The reader thread starts only after the scene was loaded and the content checked, so bad
        // content ends the run before any line is read.
        if (options.console) console = std::make_unique<Console>(consoleIn);
        std::ostream& answers = options.report == ReportFormat::Json ? err : out;
        // A quit command only marks the console as finished; the run still waits for the script to
        // end and the game to settle.
        bool quit = false;
        double lastBusy = 0;
        const auto scripted = [&](const ScriptCommand& command, const CommandAnswer& answer) {
            report.Command(command, answer.ok, answer.text, "script");
            // A script command that fails is logged as an error and so can turn the final result
            // into ErrorsLogged. A failed console command is only reported and answered.
            if (!answer.ok)
                Log::Error(fmt::format("{}: {}: {}", command.where, DescribeCommand(command), answer.text));
        };
        const auto started = std::chrono::steady_clock::now();
        int64_t frames = 0;
        for (;; ++frames) {
            const double now = engine.Time().unscaledTime;
            if (options.frames >= 0) {
                // Tested before the frame, so a count of 0 runs none and a count of N exactly N.
                // With a count neither settling nor the time limit matters.
                if (frames >= options.frames) break;
            } else {
                if (Busy(engine)) lastBusy = now;
                const bool inputDone = !console || quit || console->Closed();
                // The quiet time counts from the later of the last busy moment and the last report
                // entry. Busy until 3.0 s with a last entry at 4.2 s, the run ends at the first
                // frame starting at 5.2 s or later.
                if (runner.Done() && inputDone &&
                    now - std::max(lastBusy, report.LastEntryTime()) >= kSettleSeconds)
                    break;
                // With a console the limit does not apply, since a person may go on typing for
                // longer.
                if (!console && now >= kLongestRunSeconds) {
                    Log::Error(fmt::format("The run did not settle within {} s; it stops here",
                                           TextForm(kLongestRunSeconds)));
                    break;
                }
            }
            // The runner gets the time at which the coming frame ends: at 1.0 s with a dt of 0.25
            // it is given 1.25, so an entry for 1.2 s acts before the frame that covers it, not
            // one frame late.
            runner.RunDue(now + static_cast<double>(options.dt), scripted);
            engine.Frame(options.dt);
            report.AfterFrame();
            // Typed lines act after a frame, so the first ones meet a scene whose components have started
            // (their handlers subscribed), however early the lines arrive.
            while (console) {
                // Takes every waiting line before the next frame; an empty answer ends only this
                // inner loop.
                std::optional<std::string> line = console->Poll();
                if (!line) break;
                // Blank lines get no answer. The \r counts as blank because getline leaves it in
                // place on lines ending in \r\n.
                if (line->find_first_not_of(" \t\r") == std::string::npos) continue;
                // Caught here so that a mistyped line costs one error answer; the same exception
                // reaching the outer handler would end the whole run as bad content.
                try {
                    ScriptCommand command = ParseConsoleLine(*line);
                    if (command.kind == CommandKind::Quit) quit = true;
                    const CommandAnswer answer = runner.Run(command);
                    report.Command(command, answer.ok, answer.text, "console");
                    answers << (answer.ok ? "> ok: " : "> error: ") << answer.text << "\n" << std::flush;
                } catch (const ContentError& e) {
                    answers << "> error: " << e.what() << "\n" << std::flush;
                }
            }
            // Holds a console run to real time by waiting for a point counted from `started`, not
            // for a length of dt, so small delays do not add up. With a dt of 0.5 the frame with
            // index 3 waits until 2.0 s after the start; a late frame does not wait at all. Runs
            // without a console go as fast as they can.
            if (console)
                std::this_thread::sleep_until(
                    started + std::chrono::duration<double>(static_cast<double>(frames + 1) * options.dt));
        }

        report.Finish(fmt::format("Ran {} frames: {} s of game time, {} s unscaled; now in scene \"{}\"",
                                  frames, FormatFixed(engine.Time().time, 2),
                                  FormatFixed(engine.Time().unscaledTime, 2), engine.ActiveScene().Name()) +
                          (runner.Done() ? "" : "; the script had entries not yet due"),
                      Json{{"frames", frames},
                           {"gameTime", engine.Time().time},
                           {"unscaledTime", engine.Time().unscaledTime},
                           {"endScene", engine.ActiveScene().Name()},
                           {"scriptDone", runner.Done()}});
        if (audio) {
            std::string error;
            // A failure while closing the sound file returns at once and so takes precedence over
            // ErrorsLogged.
            if (!audio->Close(error)) {
                err << "tumble: writing the sound to '" << options.audioOut.string() << "' failed: " << error
                    << "\n";
                return ProgramResult::BadArguments;
            }
            // The cast comes first so that the division keeps its fraction: at a rate of 48000,
            // 72000 mixed frames are 1.5 s.
            const double seconds =
                static_cast<double>(engine.Module<AudioModule>().FramesMixed()) / AudioFormat::kSampleRate;
            (options.report == ReportFormat::Json ? err : out) << fmt::format(
                "Sound: {} s written to {}\n", FormatFixed(seconds, 2), options.audioOut.string());
        }
        if (report.LogCount(LogLevel::Error) > 0) result = ProgramResult::ErrorsLogged;
    } catch (const ContentError& e) {
        // By now unwinding has destroyed the engine, the report and the console of this run; only
        // the temporary folder is left to its own destructor.
        err << "tumble: bad content: " << e.what() << "\n";
        return ProgramResult::BadContent;
    }
    return result;
}

}  // namespace tumble
