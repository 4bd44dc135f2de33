/*
 * Sends each log line to the console and to the registered sinks. Info, Warning and Error all end
 * in Log::Write, which fills an entry, prints it if the console is enabled, then calls the sinks
 * in turn. One shared LogState holds the sinks and the reused buffers, indexed by depth counters
 * because a sink may log from inside its own Write. LogCapture is a sink that registers itself for
 * its lifetime and answers queries from its copies.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <deque>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/core/object.h"

namespace tumble {
namespace {

struct LogState {
    std::vector<LogSink*> sinks;
    bool consoleEnabled = true;
    // Kept per nesting depth (a sink may log while a line is written), so a line allocates nothing once
    // they have grown; deques keep an outer depth's element in place while an inner one is added.
    std::deque<LogEntry> entries;
    std::deque<std::vector<LogSink*>> walks;
    size_t writeDepth = 0;
    std::deque<std::string> lines;
    size_t lineDepth = 0;
    std::shared_ptr<spdlog::logger> console;

    // The logger is made on the first console line and then kept, since spdlog refuses to register
    // the same name twice.
    spdlog::logger& Console() {
        if (!console) {
            console = spdlog::stderr_color_mt("tumble");
            console->set_pattern("[%^%l%$] %v");
            console->set_level(spdlog::level::trace);
        }
        return *console;
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Unknown";
}

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& state = State();
    // True only when this depth is reached for the first time. The first line adds slot 0, a sink
    // logging during it adds slot 1, and later lines reuse both. The two deques must grow
    // together, as one index serves both.
    if (state.writeDepth == state.entries.size()) {
        state.entries.emplace_back();
        state.walks.emplace_back();
    }
    LogEntry& entry = state.entries[state.writeDepth];
    // A sink may remove itself while writing; walk a copy.
    std::vector<LogSink*>& sinks = state.walks[state.writeDepth];
    ++state.writeDepth;
    // Restores the depth even if a sink throws, and drops the context so the kept entry does not
    // refer to the object between lines.
    struct Leave {
        LogState& state;
        LogEntry& entry;
        ~Leave() {
            entry.context = {};
            --state.writeDepth;
        }
    } leave{state, entry};
    entry.level = level;
    entry.text.assign(text);
    entry.context = Ref<Object>(const_cast<Object*>(context));
    if (state.consoleEnabled) {
        // Only the console line has the context's text appended; sinks get the bare text and the
        // context apart.
        std::string line = context ? fmt::format("{} [{}]", text, context->ToString()) : std::string(text);
        switch (level) {
            case LogLevel::Info:
                state.Console().info(line);
                break;
            case LogLevel::Warning:
                state.Console().warn(line);
                break;
            case LogLevel::Error:
                state.Console().error(line);
                break;
        }
    }
    // A sink added during the walk first gets the next line, while one removed is still in this
    // copy.
    sinks.assign(state.sinks.begin(), state.sinks.end());
    for (LogSink* sink : sinks)
        sink->Write(entry);
}

// The reference member must be bound here, so the lambda picks the slot, raises the depth and
// empties the line. Buffers must be destroyed in reverse order of creation, since the depth is a
// plain counter.
Log::LineBuffer::LineBuffer()
    : text([]() -> std::string& {
          LogState& state = State();
          if (state.lineDepth == state.lines.size()) state.lines.emplace_back();
          std::string& line = state.lines[state.lineDepth++];
          line.clear();
          return line;
      }()) {}

Log::LineBuffer::~LineBuffer() {
    --State().lineDepth;
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

// A sink added twice gets each line twice, and one call here removes both entries.
void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}
bool Log::ConsoleEnabled() {
    return State().consoleEnabled;
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

// Copies the entry, because Log::Write reuses it for later lines.
void LogCapture::Write(const LogEntry& entry) {
    entries_.push_back(entry);
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
        lines.push_back(e.text);
    return lines;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : entries_)
        if (e.level == level) lines.push_back(e.text);
    return lines;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace tumble

namespace tumble::detail {

// The core cannot include the log; the log provides the core's report point instead.
void ReportSkippedHandler(std::string_view handler) {
    Log::Warning(fmt::format("A raise skipped {}: its target was destroyed", handler));
}

}  // namespace tumble::detail
