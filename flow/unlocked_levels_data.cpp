/*
 * Registers the record's list under the key its stored form uses.
 */
#include "flow/unlocked_levels_data.h"

#include "platform/content/registration.h"

namespace tumble {

TUMBLE_REGISTER(UnlockedLevelsData) {
    t.Field("unlockedLevels", &UnlockedLevelsData::unlockedLevels);
}

}  // namespace tumble
