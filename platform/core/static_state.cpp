#include "platform/core/static_state.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tumble::detail {

namespace {

// Reached from static initialisers of other files, so it is made on first use.
struct StaticResets {
    std::mutex lock;  // class templates register at first use, which may be on any thread
    std::vector<StaticReset> resets;
};

StaticResets& Resets() {
    static StaticResets resets;
    return resets;
}

}  // namespace

bool RegisterStaticReset(StaticReset reset) {
    StaticResets& all = Resets();
    std::lock_guard<std::mutex> guard(all.lock);
    if (std::find(all.resets.begin(), all.resets.end(), reset) == all.resets.end())
        all.resets.push_back(reset);
    return true;
}

void ResetStaticState() {
    std::vector<StaticReset> resets;
    {
        StaticResets& all = Resets();
        std::lock_guard<std::mutex> guard(all.lock);
        resets = all.resets;
    }
    // Latest first: an owner registered later may still refer to what an earlier one owns.
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
        (*it)();
}

}  // namespace tumble::detail
