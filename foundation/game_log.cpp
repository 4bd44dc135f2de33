/*
 * Puts the coloured tag before a message and passes it to the platform log.
 */
#include "foundation/game_log.h"

#include "platform/core/static_state.h"

namespace tumble {

TUMBLE_STATIC_RESET {
    GameLog::logEnable = GameLog::debugLogEnable = GameLog::warningLogEnable = GameLog::errorLogEnable = true;
}

void GameLog::Write(LogLevel level, std::string_view color, std::string_view text, const Object* context) {
    // The text is an argument, so braces in it stay as they are.
    Log::Write(level, fmt::format("<color={0}>{1}:</color> {2}", color, LogTag, text), context);
}

}  // namespace tumble
