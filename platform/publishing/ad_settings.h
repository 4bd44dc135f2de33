#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/registration_fwd.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/time/clock.h"

namespace tumble {

// A stretch of local clock time, "HH:MM" to "HH:MM" ("24:00" ends at midnight). A stretch whose end is
// before its start runs over midnight ("22:00" to "07:00").
struct ClockSpan {
    std::string from;
    std::string to;
};

// The advertising policy and the simulated SDK's behaviour: content/Publishing/AdSettings.json, an asset
// {"type": "AdSettings", ...}. Every field is optional; the file is checked when it loads, and a bad value is
// a ContentError naming the file and the JSON place.
//
// Withholding applies to the advertisements the player did not ask for (treasure chests, native
// advertisements and banners); a rewarded advertisement the player chose to watch always plays.
class AdSettings : public Asset {
    TUMBLE_REGISTERED(AdSettings);

public:
    static constexpr const char* DefaultPath = "Publishing/AdSettings";

    AdPlatform platform = AdPlatform::Default;  // the distribution channel the build is made for
    float rewardSeconds = 1.0f;                 // how long a rewarded advertisement plays, unscaled (0, 300]
    float closedEarlySeconds = 0.5f;  // when a ClosedEarly advertisement is closed, [0, rewardSeconds]
    AdOutcome defaultOutcome = AdOutcome::Complete;
    float sdkStartSeconds = 0.5f;  // the simulated SDK start-up, unscaled [0, 60]
    bool treasureEnabled = false;  // whether the chest is offered at all
    std::vector<ClockSpan> withheldHours;
    bool withholdDuringWorkingHours = false;
    std::vector<int32_t> workingDays = {1, 2, 3, 4, 5};  // ISO weekdays, 1 Monday .. 7 Sunday
    ClockSpan workingHours = {"09:00", "18:00"};
    std::string city;  // the player's city, as a location service would report it; "" unknown
    std::vector<std::string> withheldCities;

    // Why advertisements that the player did not ask for are withheld at the local time `now`, or nothing.
    std::optional<std::string> WithheldReason(DateTime now) const;

    void OnLoaded() override;

    // The checks OnLoaded runs: (JSON place, problem) of the first bad value, or nothing. Also caches the
    // parsed clock times; a settings object made in code calls it before use.
    std::optional<std::pair<std::string, std::string>> Check();

private:
    struct Minutes {
        int32_t from = 0, to = 0;
    };
    std::vector<Minutes> withheld_;
    Minutes working_{9 * 60, 18 * 60};
    std::string sourceFile_;
};

}  // namespace tumble
