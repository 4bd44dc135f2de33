/*
 * Loads a scene with translated texts and a flag image, steps the manager through several
 * languages and compares what the components show with the expected strings and sprites. The base
 * fixture's constructor registers the table, sprites and manager template first; this fixture then
 * registers and loads the scene and keeps raw pointers to its components. The test body is one
 * long sequence: later expectations rest on the language and image that earlier steps left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "localization/localization_sprite.h"
#include "localization/localization_test_support.h"
#include "platform/ui/image.h"

namespace tumble {
namespace {

// A scene whose first label makes the manager: two labels and a localized flag on active nodes, and a label
// under an inactive node.
class LocalizedScene : public testing::LocalizationFixture {
protected:
    LocalizedScene() {
        // The keys differ from the data in case: "hello" meets the rows Hello and HELLO, "FLAG"
        // the entries Flag and FLAG. The expected values in the test come from the first of each
        // pair.
        engine.Resources().RegisterSource("Scenes/Words", Json::parse(R"({"nodes": [
            {"name": "Title", "components": [
                {"type": "Text"}, {"type": "LocalizationLabel", "localizationKey": "START GAME"}]},
            {"name": "Panel", "children": [
                {"name": "Greeting", "components": [
                    {"type": "Text"}, {"type": "LocalizationLabel", "localizationKey": "hello"}]},
                {"name": "Flag", "components": [
                    {"type": "Image"}, {"type": "LocalizationSprite", "localizationKey": "FLAG"}]}]},
            {"name": "Hidden", "active": false, "children": [
                {"name": "Later", "components": [
                    {"type": "Text"}, {"type": "LocalizationLabel", "localizationKey": "QUOTE"}]}]}]})"));
        engine.LoadScene("Scenes/Words");
        // Passing true includes inactive nodes, so the label under Hidden is found as well and the
        // map holds three entries.
        for (LocalizationLabel* label : FindObjectsOfType<LocalizationLabel>(true))
            labels[std::string(label->Node().Name())] = label;
        flag = FindObjectOfType<LocalizationSprite>();
    }

    // Compares addresses, so it asks whether this very component is in the manager's list.
    bool Listed(const LocalizationItem* item) {
        const auto& items = Manager().localizationItems;
        return std::any_of(items.begin(), items.end(),
                           [&](const Ref<LocalizationItem>& listed) { return listed.get() == item; });
    }
    // On its own this overload would hide the base's Shown for labels; the using declaration below
    // keeps both callable.
    const Sprite* Shown(const LocalizationSprite* sprite) { return sprite->imageComponent->sprite.get(); }
    using LocalizationFixture::Shown;

    std::map<std::string, LocalizationLabel*> labels;
    LocalizationSprite* flag = nullptr;
};

TEST_F(LocalizedScene, SwitchingTheLanguageChangesEveryActiveTextAndImage) {
    ASSERT_EQ(labels.size(), 3u);
    ASSERT_NE(flag, nullptr);
    Frame();
    EXPECT_TRUE(Listed(labels["Title"]));
    EXPECT_TRUE(Listed(labels["Greeting"]));
    EXPECT_TRUE(Listed(flag));
    EXPECT_FALSE(Listed(labels["Later"])) << "a component under an inactive node is not gathered";

    // The flag's image is compared by address, so these loads must give the same objects that the
    // sprite data refers to.
    const Sprite* red = Resources::Load<Sprite>("Test/Red");
    const Sprite* blue = Resources::Load<Sprite>("Test/Blue");
    struct Case {
        LanguageEnum language;
        std::string title, greeting;
        const Sprite* flag;
    };
    // The order matters for the flag: blue is set by English and stays through the two languages
    // that have no image, until ChineseSimplified brings red back.
    const Case cases[] = {
        {LanguageEnum::ChineseSimplified, "开始游戏", "你好一", red},
        {LanguageEnum::English, "Start Game", "Hello first", blue},
        {LanguageEnum::ChineseTraditional, "開始遊戲", "你好一", blue},  // no image: the last one stays
        {LanguageEnum::Japanese, "ゲームスタート", "こんにちは一", blue},
        {LanguageEnum::ChineseSimplified, "开始游戏", "你好一", red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.language));
        // The switch is skipped when the language is already current, so the first case can also
        // check the state the scene started in.
        if (c.language != Manager().CurrentLanguage()) Manager().SetCurrentLanguage(c.language);
        EXPECT_EQ(Shown(labels["Title"]), c.title);
        EXPECT_EQ(Shown(labels["Greeting"]), c.greeting);
        EXPECT_EQ(Shown(flag), c.flag);
        EXPECT_EQ(labels["Later"]->Node().GetComponent<Text>()->text, "") << "not created yet";
    }

    // Activated, the hidden label joins and shows the current language from its first frame on.
    Manager().SetCurrentLanguage(LanguageEnum::English);
    // Activating the parent is enough to get the label listed, before a frame has run; its text is
    // checked only after one.
    labels["Later"]->Node().Parent()->SetActive(true);
    EXPECT_TRUE(Listed(labels["Later"]));
    Frame();
    EXPECT_EQ(Shown(labels["Later"]), "He said, \"Go\"");
    Manager().SetCurrentLanguage(LanguageEnum::Japanese);
    // The cell's line break is CRLF in the table but a plain LF in the shown text.
    EXPECT_EQ(Shown(labels["Later"]), "「行け」と\n言った");
    EXPECT_EQ(Shown(labels["Title"]), "ゲームスタート");
}

}  // namespace
}  // namespace tumble
