#pragma once

#include <cstdint>
#include <set>

namespace tumble {

// The set of unlocked levels (scenario values: Level1 is 2, level8 is 9), kept in the preference store
// under "UnlockedLevels" as the JSON of an UnlockedLevelsData. Level 1 is always unlocked and nothing locks
// a level again.
//
// Loading never fails: a stored value that is not a string or not the record, or a listed number that is
// not a level, is logged ("加载解锁关卡数据失败: ...") and leaves what was read (at least {2}). The stored
// text is written only by a new unlock, so a damaged one stays as it is until then.
class LevelUnlockManager {
public:
    static constexpr const char* UNLOCKED_LEVELS_KEY = "UnlockedLevels";
    static constexpr int32_t kTotalLevelCount = 8;

    LevelUnlockManager();  // loads

    void LoadUnlockedLevels();
    // Stores the set and flushes the store at once; a failure is logged and the set stays as it is.
    void SaveUnlockedLevels();
    bool IsLevelUnlocked(int32_t levelIndex) const;
    // Adds, saves and logs "解锁关卡: N"; nothing at all for a level already unlocked.
    void UnlockLevel(int32_t levelIndex);
    int32_t GetUnlockedLevelCount() const { return static_cast<int32_t>(unlockedLevels.size()); }
    int32_t GetTotalLevelCount() const { return kTotalLevelCount; }
    const std::set<int32_t>& UnlockedLevels() const { return unlockedLevels; }

private:
    std::set<int32_t> unlockedLevels;
};

}  // namespace tumble
