#pragma once

#include <string>
#include <string_view>

#include <fmt/args.h>
#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/text/text_form.h"

namespace tumble {

// The game's switchable, colour-tagged logger: every line reads "<color={colour}>GameLog:</color> {text}".
class GameLog {
public:
    static constexpr std::string_view LogTag = "GameLog";
    static constexpr std::string_view LogColor = "green";
    static constexpr std::string_view WarningColor = "yellow";
    static constexpr std::string_view ErrorColor = "red";

    static inline bool logEnable = true;
    static inline bool debugLogEnable = true;
    static inline bool warningLogEnable = true;
    static inline bool errorLogEnable = true;

    // The message is anything with a text form (strings, numbers, objects).
    template <typename M>
    static void Log(const M& message, const Object* context = nullptr) {
        if (logEnable && debugLogEnable) Write(LogLevel::Info, LogColor, TextForm(message), context);
    }
    template <typename M>
    static void LogWarning(const M& message, const Object* context = nullptr) {
        if (logEnable && warningLogEnable) Write(LogLevel::Warning, WarningColor, TextForm(message), context);
    }
    template <typename M>
    static void LogError(const M& message, const Object* context = nullptr) {
        if (logEnable && errorLogEnable) Write(LogLevel::Error, ErrorColor, TextForm(message), context);
    }
    template <typename M>
    static void LogEditor(const M& message) {
        if (logEnable && debugLogEnable) Write(LogLevel::Info, LogColor, TextForm(message), nullptr);
    }

    // Composite formatting: {0}, {1}, ... are filled with the arguments' text forms; "{0:F2}" rounds a float
    // argument's own value.
    template <typename... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        if (!(logEnable && debugLogEnable)) return;
        Write(LogLevel::Info, LogColor, FormatComposite(format, {FormatArgument(args)...}), nullptr);
    }

private:
    static void Write(LogLevel level, std::string_view color, std::string_view text, const Object* context);
};

}  // namespace tumble
