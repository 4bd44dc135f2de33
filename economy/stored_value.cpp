/*
 * Reads integers from the stored preferences, checking a value's kind before fetching it, so a
 * missing or mistyped entry yields the default.
 */
#include "economy/stored_value.h"

#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/text_form.h"

namespace tumble {

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue) {
    // The flag starts afresh on each call, so this form warns at every read of a mistyped value.
    bool warned = false;
    return ReadStoredInt(key, defaultValue, warned);
}

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, bool& warned) {
    const std::optional<PrefKind> kind = Prefs::KindOf(key);
    if (!kind) return defaultValue;
    if (*kind == PrefKind::Int) return Prefs::GetInt(key, defaultValue);
    if (!warned)
        Log::Warning("The stored value of \"" + std::string(key) + "\" is not an integer; " +
                     TextForm(defaultValue) + " is used");
    warned = true;
    return defaultValue;
}

}  // namespace tumble
