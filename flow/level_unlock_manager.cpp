/*
 * Keeps the unlocked levels as a sorted set in memory and mirrors it to the preference store as
 * JSON. Construction loads the set, and a new unlock writes all of it back. Both directions catch
 * exceptions and log them, so callers never see a storage error and the set in memory stays
 * usable.
 */
#include "flow/level_unlock_manager.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "flow/scenario_mgr.h"
#include "flow/unlocked_levels_data.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/serialization/json_utility.h"

namespace tumble {

namespace {

constexpr int32_t kFirstLevel = static_cast<int32_t>(ScenarioEnum::Level1);
constexpr int32_t kLastLevel = static_cast<int32_t>(ScenarioEnum::level8);

void LogLoadFailure(const std::string& message) {
    Log::Error("加载解锁关卡数据失败: " + message);
}

}  // namespace

LevelUnlockManager::LevelUnlockManager() {
    LoadUnlockedLevels();
}

void LevelUnlockManager::LoadUnlockedLevels() {
    unlockedLevels = {kFirstLevel};
    // A string reads the same whatever the default; a value of another kind reads as the default given.
    const std::string text = Prefs::GetString(UNLOCKED_LEVELS_KEY, "");
    // A missing key is normal before the first unlock, so HasKey keeps that case out of the log.
    // The second read uses another default: a result that follows the default reveals a value of
    // another kind.
    if (text.empty() && Prefs::HasKey(UNLOCKED_LEVELS_KEY) &&
        !Prefs::GetString(UNLOCKED_LEVELS_KEY, "-").empty())
        LogLoadFailure("the stored value is not a text");
    if (!text.empty()) {
        try {
            const auto data = JsonUtility::FromJson<UnlockedLevelsData>(text);
            for (int32_t level : data.unlockedLevels) {
                // A bad number costs only itself: from 2, 15 and 4, the 15 is logged and skipped
                // while 2 and 4 are kept.
                if (level < kFirstLevel || level > kLastLevel) {
                    LogLoadFailure(fmt::format("{} is not a level", level));
                    continue;
                }
                unlockedLevels.insert(level);
            }
        } catch (const std::exception& e) {
            LogLoadFailure(e.what());
        }
    }
    unlockedLevels.insert(kFirstLevel);
}

void LevelUnlockManager::SaveUnlockedLevels() {
    try {
        const UnlockedLevelsData data{{unlockedLevels.begin(), unlockedLevels.end()}};
        Prefs::SetString(UNLOCKED_LEVELS_KEY, JsonUtility::ToJson(data));
        Prefs::Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("保存解锁关卡数据失败: ") + e.what());
    }
}

bool LevelUnlockManager::IsLevelUnlocked(int32_t levelIndex) const {
    return unlockedLevels.contains(levelIndex);
}

void LevelUnlockManager::UnlockLevel(int32_t levelIndex) {
    // The insert reports whether the level was new, so a repeated unlock returns before it writes
    // to the store.
    if (!unlockedLevels.insert(levelIndex).second) return;
    SaveUnlockedLevels();
    Log::Info(fmt::format("解锁关卡: {}", levelIndex));
}

}  // namespace tumble
