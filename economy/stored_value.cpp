#include "economy/stored_value.h"

#include <string>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/text_form.h"

namespace tumble {

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue) {
    bool warned = false;
    return ReadStoredInt(key, defaultValue, warned);
}

int32_t ReadStoredInt(std::string_view key, int32_t defaultValue, bool& warned) {
    if (!Prefs::HasKey(key)) return defaultValue;
    // An integer reads the same whatever the default; another kind reads as the default given.
    const int32_t value = Prefs::GetInt(key, 0);
    if (value == Prefs::GetInt(key, 1)) return value;
    if (!warned)
        Log::Warning("The stored value of \"" + std::string(key) + "\" is not an integer; " +
                     TextForm(defaultValue) + " is used");
    warned = true;
    return defaultValue;
}

}  // namespace tumble
