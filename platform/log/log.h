#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/ref.h"
#include "platform/text/text_form.h"

namespace tumble {

class Object;

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2 };

std::string_view ToString(LogLevel level);

// One line of the engine log. The context names the object the line is about (it may be gone by the time a
// sink reads it).
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    Ref<Object> context;
};

// Receives every line written through Log; sinks are called in the order they were added.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine log: three levels, an optional context object, and a list of sinks. The console sink (spdlog on
// stderr) is installed by default; tests add a LogCapture to read exact lines back.
class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    template <typename... Args>
    static void InfoFormat(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }

    // A line joined from strings and numbers (in their TextForm) in a buffer the log keeps, for lines
    // written every frame: neither this nor Write allocates once the buffers have grown to the line.
    template <typename... Parts>
    static void Compose(LogLevel level, const Object* context, const Parts&... parts) {
        LineBuffer buffer;
        (AppendTextForm(buffer.text, parts), ...);
        Write(level, buffer.text, context);
    }

    static void AddSink(LogSink* sink);  // not owned; remove it before it dies
    static void RemoveSink(LogSink* sink);
    static void SetConsoleEnabled(bool enabled);  // the console sink; on by default
    static bool ConsoleEnabled();

private:
    // The kept buffer of one Compose; a sink that logs while a line is written gets the next one.
    struct LineBuffer {
        LineBuffer();
        ~LineBuffer();
        LineBuffer(const LineBuffer&) = delete;
        LineBuffer& operator=(const LineBuffer&) = delete;
        std::string& text;
    };
};

// Records every line written while it lives; the test-side view of the log.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const;                // every level, in order
    std::vector<std::string> Lines(LogLevel level) const;  // one level, in order
    bool Contains(std::string_view text) const;            // an exact line at any level
    size_t Count(std::string_view text) const;             // exact lines at any level
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

}  // namespace tumble
