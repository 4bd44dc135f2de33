/*
 * Checks which levels LevelUnlockManager reports as unlocked, and how it reads and writes them as
 * JSON text in Prefs. Loading happens in the constructor, so each test prepares the store first
 * and then creates a manager; UnlockLevel writes back. Levels are numbered from 2, the first
 * level, to 9, which gives the total of 8.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/level_unlock_manager.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace tumble {
namespace {

using Levels = std::set<int32_t>;
using Lines = std::vector<std::string>;
constexpr const char* kKey = LevelUnlockManager::UNLOCKED_LEVELS_KEY;
// The start of each load error line; the reason follows it, so the table test compares just this
// prefix.
constexpr const char* kLoadError = "加载解锁关卡数据失败: ";

TEST(LevelUnlockManager, WithNothingStoredOnlyLevelOneIsUnlockedAndNothingIsWritten) {
    LogCapture log;
    const LevelUnlockManager manager;
    EXPECT_EQ(manager.UnlockedLevels(), Levels{2});
    EXPECT_TRUE(manager.IsLevelUnlocked(2));
    EXPECT_FALSE(manager.IsLevelUnlocked(3));
    EXPECT_EQ(manager.GetUnlockedLevelCount(), 1);
    EXPECT_EQ(manager.GetTotalLevelCount(), 8);
    EXPECT_FALSE(Prefs::HasKey(kKey));
    EXPECT_TRUE(log.Lines().empty());
}

// Whatever is stored, level 1 is unlocked, what could be read is kept, each fault is one error line, and
// the stored text stays as it was.
TEST(LevelUnlockManager, LoadsWhatIsStoredAndLogsWhatIsDamaged) {
    struct Case {
        const char* stored;
        Levels loaded;
        size_t errors;
    };
    // A number outside 2 to 9 costs only itself: in [3,42,-1,1,9] the three bad ones give three
    // errors, and 3 and 9 stay. An entry of the wrong type, or one too large for the integer,
    // drops the whole list, the good 3 included, with one error. Duplicates merge in the set, and
    // an empty text counts as nothing stored. The deeply nested arrays must end in an ordinary
    // error as well.
    const Case cases[] = {
        {R"({"unlockedLevels":[2,4,4]})", {2, 4}, 0},
        {R"({"unlockedLevels":[5,3]})", {2, 3, 5}, 0},
        {R"({"unlockedLevels":[]})", {2}, 0},
        {R"({})", {2}, 0},
        {R"({"unlockedLevels":[3],"other":1})", {2, 3}, 0},
        {"", {2}, 0},
        {"not json", {2}, 1},
        {R"({"unlockedLevels":[3,)", {2}, 1},
        {R"([2,3])", {2}, 1},
        {R"({"unlockedLevels":[3,"4"]})", {2}, 1},
        {R"({"unlockedLevels":[3,4.5]})", {2}, 1},
        {R"({"unlockedLevels":[3,99999999999]})", {2}, 1},
        {R"({"unlockedLevels":3})", {2}, 1},
        {R"({"unlockedLevels":[3,42,-1,1,9]})", {2, 3, 9}, 3},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[",
         {2},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetString(kKey, c.stored);
        LogCapture log;
        const LevelUnlockManager manager;
        EXPECT_EQ(manager.UnlockedLevels(), c.loaded);
        const Lines errors = log.Lines(LogLevel::Error);
        EXPECT_EQ(errors.size(), c.errors);
        // The same count over all levels of the log means nothing but those errors was written.
        EXPECT_EQ(log.Lines().size(), c.errors);
        for (const std::string& line : errors)
            EXPECT_EQ(line.rfind(kLoadError, 0), 0u) << line;
        EXPECT_EQ(Prefs::GetString(kKey), c.stored);
    }
}

TEST(LevelUnlockManager, AStoredValueThatIsNotATextIsLoggedAndKeptUntilAnUnlockWritesAnew) {
    Prefs::SetInt(kKey, 7);
    LogCapture log;
    LevelUnlockManager manager;
    EXPECT_EQ(manager.UnlockedLevels(), Levels{2});
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (Lines{std::string(kLoadError) + "the stored value is not a text"}));
    EXPECT_EQ(Prefs::GetInt(kKey, 0), 7);
    // The integer is not taken for a level. The first unlock replaces it with a text that also
    // lists level 2, which was unlocked by default.
    manager.UnlockLevel(4);
    EXPECT_EQ(Prefs::GetString(kKey), R"({"unlockedLevels":[2,4]})");
}

TEST(LevelUnlockManager, AnUnlockIsStoredAtOnceAndOnlyOnce) {
    LogCapture log;
    LevelUnlockManager manager;
    // Unlocked as 5 then 3, but stored as [2,3,5], since the set keeps them sorted; the log keeps
    // the order of the calls.
    manager.UnlockLevel(5);
    manager.UnlockLevel(3);
    EXPECT_EQ(manager.UnlockedLevels(), (Levels{2, 3, 5}));
    EXPECT_EQ(manager.GetUnlockedLevelCount(), 3);
    EXPECT_EQ(Prefs::GetString(kKey), R"({"unlockedLevels":[2,3,5]})");
    EXPECT_EQ(log.Lines(), (Lines{"解锁关卡: 5", "解锁关卡: 3"}));

    // An unlocked level neither saves nor logs: a text put in the store since stays.
    Prefs::SetString(kKey, R"({"unlockedLevels":[2]})");
    log.Clear();
    // A save here would write [2,3,5] over the text just put in the store, so finding [2]
    // unchanged shows that none took place.
    manager.UnlockLevel(3);
    manager.UnlockLevel(2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Prefs::GetString(kKey), R"({"unlockedLevels":[2]})");

    // What was stored survives the store being closed, as after a restart of the program.
    manager.UnlockLevel(9);
    // Unlocking 9 saved the manager's whole set, not an addition to the stored [2], so 3 and 5 are
    // back when a new manager reads the reopened store.
    Prefs::Close();
    EXPECT_EQ(LevelUnlockManager().UnlockedLevels(), (Levels{2, 3, 5, 9}));
}

}  // namespace
}  // namespace tumble
