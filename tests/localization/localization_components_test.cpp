/*
 * Puts localized labels, sprites and the language dropdown into small scenes and checks what they
 * show. Labels and sprites write their first translation on their first frame and then follow the
 * manager's language; the dropdown works the other way and sets that language when its value
 * changes. Tests typically create components, step a frame, change the language and read the text,
 * the image or the log. Several of them also cover missing data and components destroyed while the
 * manager still has them listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/localization_drapdown.h"
#include "localization/localization_image.h"
#include "localization/localization_label.h"
#include "localization/localization_manager.h"
#include "localization/localization_sprite.h"
#include "localization/localization_test_support.h"
#include "platform/content/registration.h"
#include "platform/scene/scene.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"

namespace tumble {
namespace {

using testing::LocalizationFixture;

class LocalizationLabelTest : public LocalizationFixture {};

TEST_F(LocalizationLabelTest, ShowsTheCurrentLanguageFromItsFirstFrameAndFollowsChanges) {
    // The table's key is stored as STARTGAME; spaces and case are dropped on lookup, so this
    // spelling finds it.
    LocalizationLabel* start = MakeLabel("start game");
    LocalizationLabel* quote = MakeLabel("Quote");
    EXPECT_EQ(Shown(start), "") << "nothing is written before the first frame";
    Frame();
    EXPECT_EQ(Shown(start), "开始游戏");
    EXPECT_EQ(Shown(quote), "他说：\"走\"");

    Manager().SetCurrentLanguage(LanguageEnum::Japanese);
    // No frame is stepped in between: the labels are rewritten before SetCurrentLanguage returns.
    EXPECT_EQ(Shown(start), "ゲームスタート");
    EXPECT_EQ(Shown(quote), "「行け」と\n言った");
    // Japanese is the last language, so the step to the next one wraps round to simplified
    // Chinese.
    Manager().ChangeLanguage();
    EXPECT_EQ(Shown(start), "开始游戏");
    // Default has no column: the key itself.
    Manager().SetCurrentLanguage(LanguageEnum::Default);
    EXPECT_EQ(Shown(start), "start game");
}

TEST_F(LocalizationLabelTest, ALanguageWithoutATranslationShowsTheKey) {
    // Only two languages are given for the key, so Japanese has a known key but no text.
    engine.Resources().RegisterSource("Test/Partial",
                                      Json::parse(R"({"type": "LocalizationTextData_SO", "data": [
        {"Key": "TITLE", "TextDict": {"ChineseSimplified": "标题", "English": "Title"}}]})"));
    UseManager(Json{{"localzationTextData", {{"asset", "Test/Partial"}}}});
    LocalizationLabel* title = MakeLabel("TITLE");
    Frame();
    EXPECT_EQ(Shown(title), "标题");
    Manager().SetCurrentLanguage(LanguageEnum::Japanese);
    EXPECT_EQ(Shown(title), "TITLE");
    // The manager answers with no value here; showing the key instead is done by the label.
    EXPECT_EQ(Manager().GetLocalizationText("title"), std::nullopt);
    // The refresh without a language takes the same fallback, so the key stays in place.
    title->RefreshLocalization();
    EXPECT_EQ(title->currentString, "TITLE");
    Manager().SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(Shown(title), "Title");
}

TEST_F(LocalizationLabelTest, AKeyMissingFromTheTableFailsTheFirstFrameButTheLabelStillListens) {
    Manager();
    Frame();  // the manager's own first-frame refresh is over
    LocalizationLabel* missing = MakeLabel("NOPE");
    Frame();
    // An unknown key throws out of OnStart, and the engine logs the failure and carries on,
    // leaving the text unwritten.
    EXPECT_TRUE(log.Contains("OnStart of NOPE (LocalizationLabel) failed: 没找到对应的键:NOPE"));
    EXPECT_EQ(Shown(missing), "");
    Manager().SetCurrentLanguage(LanguageEnum::English);
    // Unlike the first frame, a language change falls back to the key when it has no row.
    EXPECT_EQ(Shown(missing), "NOPE");
}

TEST_F(LocalizationLabelTest, TheArgumentlessRefreshTakesItsTextAndTranslationsAfresh) {
    LocalizationLabel* label = MakeLabel("HELLO");
    Frame();
    Manager().SetCurrentLanguage(LanguageEnum::English);
    // A Text added later, and a key changed since the first frame, are both taken.
    SceneNode* bare = SceneNode::Create("Bare");
    auto* late = bare->AddComponent<LocalizationLabel>();
    late->SetLocalizationKey("start game");
    // Reported before any frame has run for this label. The key is kept all the same, so the
    // refresh below can use it once there is a Text.
    EXPECT_TRUE(
        log.Contains("<color=yellow>GameLog:</color> Bare (LocalizationLabel): no Text on the node to show "
                     "the translation in"));
    bare->AddComponent<Text>();
    label->SetLocalizationKey("Quote");
    // Calls the argumentless refresh on the listed components and leaves the language at English.
    // The changed key and the added Text are both picked up here.
    Manager().ChangeLanguageByManual();
    EXPECT_EQ(Shown(label), "He said, \"Go\"");
    EXPECT_EQ(label->currentString, "He said, \"Go\"");
    EXPECT_EQ(Shown(late), "Start Game");
    EXPECT_EQ(late->LocalizationKey(), "start game");
}

TEST_F(LocalizationLabelTest, ALabelDestroyedWithItsSceneIsNoLongerRefreshed) {
    engine.Resources().RegisterSource("Scenes/Words",
                                      Json::parse(R"({"nodes": [{"name": "Word", "components": [
            {"type": "Text"}, {"type": "LocalizationLabel", "localizationKey": "HELLO"}]}]})"));
    Manager();  // made first, so it survives the scene and the label is listed once
    engine.LoadScene("Scenes/Words");
    Frame();
    ASSERT_EQ(Manager().Count(), 1);
    // The Ref does not keep the label alive; it turns empty when the scene takes the label down,
    // which is checked below.
    Ref<LocalizationLabel> word =
        Manager().localizationItems[0].get()->Node().GetComponent<LocalizationLabel>();
    EXPECT_EQ(Shown(word.get()), "你好一");

    engine.Resources().RegisterSource("Scenes/Empty", Json{{"nodes", Json::array()}});
    engine.LoadScene("Scenes/Empty");
    Frame();
    EXPECT_FALSE(word);
    EXPECT_EQ(Manager().Count(), 0);
    // This handler is added after the label has gone, so a count of one further down can only be
    // this one.
    std::vector<LanguageEnum> raised;
    Manager().LanguageChange.Add([&](LanguageEnum language) { raised.push_back(language); });
    Manager().SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(Manager().LanguageChange.Count(), 1u) << "the label's handler went with it";
}

// Destroys a node at once when the language changes, before the labels that listen after it.
class L10nNodeBreaker : public Component {
public:
    Ref<SceneNode> target;
    void Listen(LocalizationManager& manager) {
        Subscribe(manager.LanguageChange, Delegate<void(LanguageEnum)>::Bind<&L10nNodeBreaker::Break>(this));
    }
    void Break(LanguageEnum) {
        // The target is empty once it has been destroyed, so a later language change does nothing.
        if (SceneNode* node = target.get()) DestroyImmediate(node);
    }
};

TEST_F(LocalizationLabelTest, ALabelDestroyedAtOnceDuringALanguageChangeIsSkipped) {
    auto* breaker = SceneNode::Create("Breaker")->AddComponent<L10nNodeBreaker>();
    // Subscribed before the labels exist, so Break runs first and the doomed label is gone before
    // its own turn comes.
    breaker->Listen(Manager());
    LocalizationLabel* doomed = MakeLabel("HELLO");
    LocalizationLabel* kept = MakeLabel("QUOTE");
    Frame();
    // Set only after the first frame, so that both labels have started and are listening when one
    // is destroyed.
    breaker->target = &doomed->Node();
    Manager().SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(Shown(kept), "He said, \"Go\"");
    EXPECT_EQ(Manager().Count(), 1);
}

TEST_F(LocalizationLabelTest, TheDropdownListsTheLanguagesByTheirOwnNamesAndSwitches) {
    LocalizationLabel* label = MakeLabel("start game");
    SceneNode* node = SceneNode::Create("Languages");
    auto* caption = SceneNode::Create("Caption", node)->AddComponent<Text>();
    auto* dropdown = node->AddComponent<Dropdown>();
    dropdown->captionText = caption;
    // An option that must be gone afterwards, which shows that the list is replaced and not added
    // to.
    dropdown->options = {{"stale", nullptr}};
    auto* languages = node->AddComponent<LocalizationDrapdown>();
    // Made in code, its text data arrives after creation: list again, as content would have it at once.
    languages->AllTextData_SO = Resources::Load<LocalizationTextData_SO>("Test/Texts");
    languages->SetDropdownInfo();
    Frame();

    std::vector<std::string> names;
    for (const DropdownOption& option : dropdown->options)
        names.push_back(option.text);
    // The names come from the LANGUAGE row, where each language's column holds its own name, in
    // the order of the enum.
    EXPECT_EQ(names, (std::vector<std::string>{"简体中文", "繁體中文", "English", "日本語"}));
    EXPECT_EQ(caption->text, "简体中文");
    EXPECT_EQ(languages->LanguageSelectedDropdown.get(), dropdown);

    // Options count from 0 at simplified Chinese, so 3 is Japanese. Setting the value is enough to
    // switch the manager and, through it, the label.
    dropdown->SetValue(3);
    EXPECT_EQ(Manager().CurrentLanguage(), LanguageEnum::Japanese);
    EXPECT_EQ(Shown(label), "ゲームスタート");
    EXPECT_EQ(caption->text, "日本語");
    // Choosing the language already in use only logs that it is the same.
    languages->ChangeLanguage(3);
    EXPECT_EQ(log.Count("Japanese和目标语言一致"), 1u);
}

TEST_F(LocalizationLabelTest, TheDropdownTakesTheLastLanguageRowAndSaysWhatItLacks) {
    // The dropdown takes the last LANGUAGE row, "new", although the manager's own lookup keeps the
    // first row of a repeated key. That row has two languages, so there are two options.
    engine.Resources().RegisterSource("Test/TwoRows",
                                      Json::parse(R"({"type": "LocalizationTextData_SO", "data": [
        {"Key": "LANGUAGE", "TextDict": {"English": "old"}},
        {"Key": "language", "TextDict": {"English": "lower case is another key"}},
        {"Key": "LANGUAGE", "TextDict": {"ChineseSimplified": "中", "English": "new"}}]})"));
    engine.Resources().RegisterSource("Test/Dropdown",
                                      Json::parse(R"({"node": {"name": "Languages", "components": [
            {"type": "Dropdown"},
            {"type": "LocalizationDrapdown", "AllTextData_SO": {"asset": "Test/TwoRows"}}]}})"));
    // No frame and no SetDropdownInfo call are needed: content fills in the text data early enough
    // for the options to be listed during creation.
    SceneNode* made = Instantiate(*Resources::Load<SceneNode>("Test/Dropdown"));
    std::vector<std::string> names;
    for (const DropdownOption& option : made->GetComponent<Dropdown>()->options)
        names.push_back(option.text);
    EXPECT_EQ(names, (std::vector<std::string>{"中", "new"}));

    // Text data and a Dropdown are both required; leaving one out is logged as an error naming the
    // node, and creation still returns.
    SceneNode* without = SceneNode::Create("NoData");
    without->AddComponent<Dropdown>();
    without->AddComponent<LocalizationDrapdown>();
    EXPECT_TRUE(
        log.Contains("<color=red>GameLog:</color> NoData (LocalizationDrapdown): has no AllTextData_SO to "
                     "list the languages of"));
    SceneNode::Create("NoDropdown")->AddComponent<LocalizationDrapdown>();
    EXPECT_TRUE(log.Contains(
        "<color=red>GameLog:</color> NoDropdown (LocalizationDrapdown): needs a Dropdown on its node"));
}

TEST_F(LocalizationLabelTest, ALocalizedSpriteSwapsTheImageByLanguage) {
    SceneNode* node = SceneNode::Create("Flag");
    auto* image = node->AddComponent<Image>();
    auto* sprite = node->AddComponent<LocalizationSprite>();
    sprite->SetLocalizationKey("flag");
    node->AddComponent<LocalizationImage>();  // a marker only
    Frame();
    auto* red = Resources::Load<Sprite>("Test/Red");
    auto* blue = Resources::Load<Sprite>("Test/Blue");
    // The test data gives this key a red image in simplified Chinese and a blue one in English.
    EXPECT_EQ(image->sprite.get(), red);
    Manager().SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(image->sprite.get(), blue);
    // No Japanese image: the one shown stays.
    Manager().SetCurrentLanguage(LanguageEnum::Japanese);
    EXPECT_EQ(image->sprite.get(), blue);

    // An unknown image key only logs a warning on the first frame, whereas an unknown text key
    // makes the label's OnStart fail.
    auto* unknown = SceneNode::Create("Unknown")->AddComponent<LocalizationSprite>();
    unknown->SetLocalizationKey("Nothing");
    Frame();
    EXPECT_TRUE(
        log.Contains("<color=yellow>GameLog:</color> Unknown (LocalizationSprite): no localized image has "
                     "the key \"Nothing\""));
}

}  // namespace

TUMBLE_REGISTER(L10nNodeBreaker) {
    t.Base<Component>();
}

}  // namespace tumble
