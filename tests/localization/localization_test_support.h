/*
 * Gives localization tests a complete set of data without files: a text table, two sprites, sprite
 * data and a manager template, all registered under resource paths that refer to each other. The
 * constructor sets this up before a test body or a derived fixture runs, and the manager is
 * reached through its singleton. Helpers then build labels and read back their text.
 */
#pragma once

#include <string>

#include "localization/localization_label.h"
#include "localization/localization_manager.h"
#include "platform/content/csv_table.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble::testing {

// A small translation table and sprite data in memory, and the manager's template naming them.
class LocalizationFixture : public EngineFixture {
protected:
    // Covers the awkward parts of the format: a byte order mark, CRLF line ends, doubled quotes
    // and a line break inside a quoted cell. Hello and HELLO differ only in case, so a lookup
    // shows which row wins.
    static constexpr const char* kTable =
        "\xEF\xBB\xBF"
        "Key,SChinese,TChinese,English,Japanese\r\n"
        "LANGUAGE,简体中文,繁體中文,English,日本語\r\n"
        "start game,开始游戏,開始遊戲,Start Game,ゲームスタート\r\n"
        "Hello,你好一,你好一,Hello first,こんにちは一\r\n"
        "HELLO,你好二,你好二,Hello second,こんにちは二\r\n"
        "QUOTE,\"他说：\"\"走\"\"\",\"他說：\"\"走\"\"\",\"He said, "
        "\"\"Go\"\"\",\"「行け」と\r\n言った\"\r\n";

    LocalizationFixture() {
        ResourceCache& resources = engine.Resources();
        resources.RegisterAsset("Test/Table", CsvTableAsset::FromText(kTable, "Test/Table.csv"));
        resources.RegisterSource(
            "Test/Texts", Json{{"type", "LocalizationTextData_SO"}, {"table", {{"asset", "Test/Table"}}}});
        for (const char* name : {"Test/Red", "Test/Blue"})
            resources.RegisterSource(name, Json{{"type", "Sprite"}});
        // The first entry has images for two languages only. The second differs from it in case
        // alone and gives English the other sprite, so the English image tells which entry was
        // used.
        resources.RegisterSource("Test/Sprites",
                                 Json::parse(R"({"type": "LocalizationSpriteData_SO", "data": [
                {"Key": "Flag", "SpriteDict": {"ChineseSimplified": {"asset": "Test/Red"},
                                               "English": {"asset": "Test/Blue"}}},
                {"Key": "FLAG", "SpriteDict": {"English": {"asset": "Test/Red"}}}]})"));
        UseManager(Json{{"localzationTextData", {{"asset", "Test/Texts"}}},
                        {"localzationSpriteData", {{"asset", "Test/Sprites"}}}});
    }

    // The manager's template with these fields (before the manager is first used).
    void UseManager(Json fields) {
        // Written after the caller's fields, so it replaces a type they may already hold.
        fields["type"] = "LocalizationManager";
        engine.Resources().RegisterSource(
            "Singleton/LocalizationManager",
            Json{{"node", {{"name", "LocalizationManager"}, {"components", Json::array({fields})}}}});
    }

    // Dereferences the instance without a check, so the template has to be registered before the
    // first call.
    LocalizationManager& Manager() { return *LocalizationManager::Instance(); }

    // A node with a Text and a label of the key, under `parent` (or a root).
    LocalizationLabel* MakeLabel(const std::string& key, SceneNode* parent = nullptr) {
        // The Text is added before the label, so it is already on the node when the label arrives;
        // Shown reads it through the label's textComponent.
        SceneNode* node = SceneNode::Create(key, parent);
        node->AddComponent<Text>();
        auto* label = node->AddComponent<LocalizationLabel>();
        label->SetLocalizationKey(key);
        return label;
    }
    static std::string Shown(const LocalizationLabel* label) { return label->textComponent->text; }
};

}  // namespace tumble::testing
