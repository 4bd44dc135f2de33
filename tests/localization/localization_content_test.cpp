/*
 * Checks the localization data the game itself uses, not tables made for a test. The imported
 * texts are compared row by row with their CSV table, the manager is created from its template and
 * queried, and the localized pictures are compared with each other. Each test runs on an engine
 * with the content settings and loads assets by path. Most failures are therefore put right in the
 * content, and the traces name the place in the table, the key and the language.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "localization/localization_keys.h"
#include "localization/localization_manager.h"
#include "platform/content/csv_table.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// Default is left out, as it stands for no language and has no column of its own.
constexpr LanguageEnum kLanguages[] = {LanguageEnum::ChineseSimplified, LanguageEnum::ChineseTraditional,
                                       LanguageEnum::English, LanguageEnum::Japanese};

class ShippedLocalization : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own engine.
    Engine engine{testing::ContentSettings()};
};

TEST_F(ShippedLocalization, EveryRowOfTheTableHasItsKeyAndAllFourLanguages) {
    auto* texts = Resources::Load<LocalizationTextData_SO>("Localization/TextData");
    ASSERT_NE(texts, nullptr);
    auto* source = Resources::Load<CsvTableAsset>("Localization/Texts");
    ASSERT_NE(source, nullptr);
    const CsvTable& table = source->table;
    // This has to stop the test on failure, because the loop uses one index for both the imported
    // entries and the table rows.
    ASSERT_EQ(texts->data.size(), table.rows.size()) << "every row is imported";

    // Ordered by KeyLess, so two keys count as the same when that comparison puts neither before
    // the other.
    std::set<std::string, KeyLess> keys;
    for (size_t i = 0; i < texts->data.size(); ++i) {
        const LocalizationTextDetails& entry = texts->data[i];
        SCOPED_TRACE(table.Place(i, 0) + " " + entry.Key);
        // The import normalises keys, so a key typed as "Start game" would be stored differently
        // from its cell and fail here.
        EXPECT_EQ(entry.Key, table.rows[i][0]) << "keys are written as the import stores them";
        EXPECT_FALSE(entry.Key.empty());
        for (char c : entry.Key)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
                << "key character " << c;
        EXPECT_TRUE(keys.insert(entry.Key).second) << "the key is given twice";
        // Four entries, together with the check for each language below, leave no room for an
        // extra one such as Default.
        ASSERT_EQ(entry.TextDict.size(), 4u);
        for (LanguageEnum language : kLanguages) {
            SCOPED_TRACE(EnumName(language));
            ASSERT_TRUE(entry.TextDict.count(language));
            const std::string& text = entry.TextDict.at(language);
            EXPECT_FALSE(text.empty());
            // White space is stripped from the first byte and the rest is put back: " Go" would
            // turn into "Go" and no longer match, while "Go" is unchanged.
            EXPECT_EQ(RemoveWhitespace(text.substr(0, 1)) + text.substr(1), text) << "no leading white space";
        }
    }

    // The keys the screens are built against.
    for (const char* key : {"LANGUAGE",
                            "START_GAME",
                            "SELECT_LEVEL",
                            "LEVEL",
                            "PAUSE",
                            "CONTINUE",
                            "RESTART",
                            "RETRY",
                            "REVIVE",
                            "RETURN_MENU",
                            "WIN",
                            "FAIL",
                            "SNAKE_DIE",
                            "LOADING",
                            "MUSIC",
                            "SOUND",
                            "LANGUAGE_LABEL",
                            "COINS",
                            "STAMINA",
                            "DIAMONDS",
                            "WATCH_AD",
                            "CONFIRM",
                            "CANCEL",
                            "CLOSE",
                            "YES",
                            "NO",
                            "CONSENT_TITLE",
                            "CONSENT_TEXT",
                            "AGREE",
                            "DECLINE",
                            "TREASURE_TITLE",
                            "TREASURE_TEXT",
                            "OPEN_CHEST",
                            "ADD_STAMINA",
                            "FINISH"})
        EXPECT_TRUE(keys.count(key)) << key;
}

TEST_F(ShippedLocalization, TheManagerTemplateIndexesTheShippedTextsAndImages) {
    LocalizationManager* manager = LocalizationManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Compares pointers, so the template must refer to the very asset that loading the path gives,
    // not to an equal copy.
    EXPECT_EQ(manager->localzationTextData.get(),
              Resources::Load<LocalizationTextData_SO>("Localization/TextData"));
    EXPECT_EQ(manager->localzationSpriteData.get(),
              Resources::Load<LocalizationSpriteData_SO>("Localization/Sprites"));
    EXPECT_EQ(manager->CurrentLanguage(), LanguageEnum::ChineseSimplified);
    // Case and the trailing space do not matter, but the underscore does, since the key in the
    // table is START_GAME.
    EXPECT_EQ(manager->GetLocalizationText("Start_Game "), "开始游戏");
    // Gives the texts of a key in all its languages at once, whatever the current language is.
    const LocalizationManager::TextDict languages = manager->GetLocalizationTextDict("LANGUAGE");
    EXPECT_EQ(languages.at(LanguageEnum::ChineseSimplified), "简体中文");
    EXPECT_EQ(languages.at(LanguageEnum::ChineseTraditional), "繁體中文");
    EXPECT_EQ(languages.at(LanguageEnum::English), "English");
    EXPECT_EQ(languages.at(LanguageEnum::Japanese), "日本語");
    EXPECT_NE(manager->GetLocalizationSprite("TitleImage"), nullptr);
}

TEST_F(ShippedLocalization, EveryLocalizedImageHasItsOwnPictureInEachLanguage) {
    auto* sprites = Resources::Load<LocalizationSpriteData_SO>("Localization/Sprites");
    ASSERT_NE(sprites, nullptr);
    // With no entries the loop below would check nothing and still pass.
    ASSERT_FALSE(sprites->data.empty());
    for (const LocalizationImageDetails& entry : sprites->data) {
        SCOPED_TRACE(entry.Key);
        std::vector<std::vector<Color>> pictures;
        for (LanguageEnum language : kLanguages) {
            SCOPED_TRACE(EnumName(language));
            // The checks down to the texture stop the test on failure, because each following line
            // goes through the value just checked.
            ASSERT_TRUE(entry.SpriteDict.count(language));
            const Sprite* sprite = entry.SpriteDict.at(language).get();
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(sprite->texture.get(), nullptr);
            EXPECT_GT(sprite->texture->width, 0);
            pictures.push_back(sprite->texture->pixels);
        }
        // Each pair is compared once, six pairs for four languages. The pixels are compared, not
        // the asset names, so the same picture stored under two names is still found.
        for (size_t a = 0; a < pictures.size(); ++a)
            for (size_t b = a + 1; b < pictures.size(); ++b)
                EXPECT_NE(pictures[a], pictures[b])
                    << "languages " << a << " and " << b << " share a picture";
    }
}

}  // namespace
}  // namespace tumble
