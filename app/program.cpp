#include "app/program.h"

#include <ostream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/audio/audio_format.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/wav_writer.h"
#include "platform/content/content_error.h"
#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/log/log.h"
#include "platform/text/text_form.h"

namespace tumble {
namespace {

// Counts the log's lines per level for the report.
class LogTally : public LogSink {
public:
    LogTally() { Log::AddSink(this); }
    ~LogTally() override { Log::RemoveSink(this); }
    void Write(const LogEntry& entry) override { ++counts[static_cast<size_t>(entry.level)]; }
    size_t counts[3] = {0, 0, 0};
};

struct NodeCount {
    size_t nodes = 0;
    size_t components = 0;
};

void CountNodes(const SceneNode& node, NodeCount& count) {
    ++count.nodes;
    count.components += node.ComponentCount();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CountNodes(*node.Child(i), count);
}

NodeCount CountScene(const Scene& scene) {
    NodeCount count;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        CountNodes(*scene.Root(i), count);
    return count;
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, ProgramResult& result,
                         std::ostream& out, std::ostream& err) {
    CLI::App app{"tumble: boots the demo game from its content and plays it headless"};
    std::string content = options.content.string();
    std::string prefs;
    app.add_option("--content", content, "content root (default: content)");
    app.add_option("--frames", options.frames, "frames to run")->check(CLI::Range(0, 100000000));
    app.add_option("--dt", options.dt, "seconds per frame")->check(CLI::Range(0.0001, 1.0));
    app.add_option("--prefs", prefs, "preference file (default: the user's data folder)");
    app.add_option("--seed", options.seed, "random seed");
    app.add_option("--scene", options.scene, "build index of the scene to start in (default: 0)")
        ->check(CLI::NonNegativeNumber);
    std::string input;
    app.add_option("--input", input, "a script of timed input events (JSON)");
    std::string audioOut;
    app.add_option("--audio-out", audioOut, "write the run's mixed sound to this file (16-bit stereo WAV)");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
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
    options.content = content;
    options.prefs = prefs;
    options.input = input;
    options.audioOut = audioOut;
    return true;
}

ProgramResult RunProgram(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::is_directory(options.content)) {
        err << "tumble: the content root '" << options.content.string() << "' is not a folder\n";
        return ProgramResult::BadArguments;
    }
    LogTally tally;
    EngineSettings settings;
    settings.contentRoot = options.content;
    settings.prefsFile = options.prefs;
    settings.randomSeed = options.seed;
    try {
        Engine engine(settings);
        if (!options.input.empty()) engine.Module<InputDriver>().LoadScriptFile(options.input);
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
            engine.Module<AudioModule>().AddSink(audio);
        }
        engine.LoadScene(options.scene);
        const Scene& start = engine.ActiveScene();
        NodeCount atStart = CountScene(start);
        out << fmt::format("Booted {} and loaded scene {} \"{}\" ({}): {} nodes, {} components\n",
                           options.content.string(), start.BuildIndex(), start.Name(), start.Path(),
                           atStart.nodes, atStart.components);
        engine.RunFrames(options.frames, options.dt);
        const size_t inputLeft = options.input.empty() ? 0 : engine.Module<InputDriver>().PendingEventCount();
        NodeCount active = CountScene(engine.ActiveScene());
        NodeCount kept = CountScene(engine.SurvivorScene());
        out << fmt::format("Ran {} frames: {} s of game time, {} tasks running\n", options.frames,
                           FormatFixed(engine.Time().time, 2), engine.Tasks().Count());
        if (!options.input.empty())
            out << fmt::format("Input script {}: {} events not yet due\n", options.input.string(), inputLeft);
        out << fmt::format("Now in scene \"{}\": {} nodes, {} components; {} nodes survive scene loads\n",
                           engine.ActiveScene().Name(), active.nodes, active.components, kept.nodes);
        if (audio) {
            std::string error;
            if (!audio->Close(error)) {
                err << "tumble: writing the sound to '" << options.audioOut.string() << "' failed: " << error
                    << "\n";
                return ProgramResult::BadArguments;
            }
            const double seconds =
                static_cast<double>(engine.Module<AudioModule>().FramesMixed()) / AudioFormat::kSampleRate;
            out << fmt::format("Sound: {} s written to {}\n", FormatFixed(seconds, 2),
                               options.audioOut.string());
        }
    } catch (const ContentError& e) {
        err << "tumble: bad content: " << e.what() << "\n";
        return ProgramResult::BadContent;
    }
    out << fmt::format("Log: {} information, {} warnings, {} errors\n", tally.counts[0], tally.counts[1],
                       tally.counts[2]);
    return tally.counts[2] > 0 ? ProgramResult::ErrorsLogged : ProgramResult::Ok;
}

}  // namespace tumble
