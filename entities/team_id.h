#pragma once

#include <cstdint>

#include "platform/core/enum_traits.h"

namespace tumble {

// Who may hurt whom: hit delivery refuses a hit whose source has the receiver's team.
enum class TeamId : int32_t {
    None = 0,
    Team1 = 1,
    Team2 = 2,
    Team3 = 3,
    Team4 = 4,
    Team5 = 5,
    Team6 = 6,
    Team7 = 7,
    Neutral = 20,
};
TUMBLE_ENUM(TeamId, None, Team1, Team2, Team3, Team4, Team5, Team6, Team7, Neutral)

}  // namespace tumble
