/*
 * Checks that a registered struct goes to JSON text and back, and that unusable text or values end
 * in a JsonError. The registration of LevelsRecord is what ToJson and FromJson work from, so the
 * tests cover its field names, order and defaults as well.
 */
#include "platform/serialization/json_utility.h"

#include <gtest/gtest.h>

#include "platform/content/registration.h"

namespace tumble {

struct LevelsRecord {
    std::vector<int32_t> unlockedLevels;
    std::string owner = "nobody";
};
TUMBLE_REGISTER(LevelsRecord) {
    // The order of the Field calls is the order of the members in the written text, which the
    // first test compares exactly.
    t.Field("unlockedLevels", &LevelsRecord::unlockedLevels).Field("owner", &LevelsRecord::owner);
}

namespace {

TEST(JsonUtility, WritesRegisteredFieldsInOrderAndReadsThemBack) {
    LevelsRecord record{{2, 4}, "玩家"};
    std::string text = JsonUtility::ToJson(record);
    EXPECT_EQ(text, R"({"unlockedLevels":[2,4],"owner":"玩家"})");
    LevelsRecord back = JsonUtility::FromJson<LevelsRecord>(text);
    EXPECT_EQ(back.unlockedLevels, record.unlockedLevels);
    EXPECT_EQ(back.owner, "玩家");
}

TEST(JsonUtility, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
    LevelsRecord back =
        JsonUtility::FromJson<LevelsRecord>(R"({"extra": true, "unlockedLevels": [2, 4, 4]})");
    EXPECT_EQ(back.unlockedLevels, (std::vector<int32_t>{2, 4, 4}));
    EXPECT_EQ(back.owner, "nobody");
    EXPECT_TRUE(JsonUtility::FromJson<LevelsRecord>("{}").unlockedLevels.empty());
}

TEST(JsonUtility, BadTextAndBadValuesFailWithAMessage) {
    struct Case {
        const char* text;
        const char* expectedPart;
    };
    // For a wrong value the message starts with the path to it: in [1.5] the bad element is at
    // index 0, hence "/unlockedLevels/0".
    for (const Case& c :
         std::vector<Case>{{"{not json", "parse error"},
                           {"", "parse error"},
                           {R"({"unlockedLevels": "x"})", "/unlockedLevels: expected an array"},
                           {R"({"unlockedLevels": [1.5]})", "/unlockedLevels/0: expected an integer"},
                           {"[1, 2]", "expected an object"}}) {
        SCOPED_TRACE(c.text);
        try {
            JsonUtility::FromJson<LevelsRecord>(c.text);
            // Reached when FromJson returns instead of throwing; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedPart), std::string::npos) << e.what();
        }
    }
}

TEST(JsonUtility, TextThatIsNotUtf8CannotBeWritten) {
    // The bytes 0xFF and 0xFE do not occur in valid UTF-8, so the string has no JSON form.
    LevelsRecord record{{}, std::string("\xff\xfe")};
    EXPECT_THROW(JsonUtility::ToJson(record), JsonError);
}

}  // namespace
}  // namespace tumble
