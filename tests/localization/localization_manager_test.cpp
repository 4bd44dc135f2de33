/*
 * Tests the localization manager: importing and indexing its tables, looking up texts and images,
 * switching the language, and refreshing the components listed with it. A change of language
 * raises an event, while RefreshData and ChangeLanguageByManual walk the list in order. The last
 * tests destroy an item, or the manager itself, during such a walk. Wherever no manager may be
 * created, they read the static instance pointer directly, because asking for the manager can make
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/localization_manager.h"
#include "localization/localization_sprite.h"
#include "localization/localization_test_support.h"
#include "platform/content/registration.h"
#include "platform/core/errors.h"
#include "platform/engine/engine.h"

namespace tumble {
namespace {

using testing::LocalizationFixture;

// Turns a thrown GameError into its text, so that failures can be compared like ordinary values. A
// call that returns gives "no failure"; an exception of another type passes through and fails the
// test.
std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GameError& e) {
        return e.what();
    }
    return "no failure";
}

class LocalizationManagerTest : public LocalizationFixture {};

TEST_F(LocalizationManagerTest, ImportsTheTableWithNormalisedKeysInTableOrder) {
    auto* texts = Resources::Load<LocalizationTextData_SO>("Test/Texts");
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> keys;
    for (const LocalizationTextDetails& entry : texts->data)
        keys.push_back(entry.Key);
    // White space is gone and letters are upper case. Both HELLO rows are still here, because
    // repeated keys are settled only when the manager builds its index.
    EXPECT_EQ(keys, (std::vector<std::string>{"LANGUAGE", "STARTGAME", "HELLO", "HELLO", "QUOTE"}));
    // This row has quotation marks, a comma and a line break inside its texts, all of which must
    // come through the import.
    EXPECT_EQ(texts->data[4].TextDict, (LocalizationManager::TextDict{
                                           {LanguageEnum::ChineseSimplified, "他说：\"走\""},
                                           {LanguageEnum::ChineseTraditional, "他說：\"走\""},
                                           {LanguageEnum::English, "He said, \"Go\""},
                                           {LanguageEnum::Japanese, "「行け」と\n言った"},
                                       }));
}

TEST_F(LocalizationManagerTest, TextKeysMatchWithoutWhiteSpaceInAnyCaseAndTheFirstRowOfAKeyWins) {
    LocalizationManager& manager = Manager();
    manager.SetCurrentLanguage(LanguageEnum::English);
    // Besides tabs and line breaks, the ideographic space U+3000 and the no-break space U+00A0 are
    // dropped from keys as well.
    for (const char* asked : {"start game", "START GAME", "Start\tGame", "startgame", " start\r\ngame ",
                              "start\u3000game", "start\u00a0game"}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(manager.GetLocalizationText(asked), "Start Game");
        EXPECT_EQ(manager.GetLocalizationTextDict(asked).at(LanguageEnum::Japanese), "ゲームスタート");
    }
    EXPECT_EQ(manager.GetLocalizationText("hello"), "Hello first");
    // Five rows with HELLO given twice leave four keys.
    EXPECT_EQ(manager.localizationText.size(), 4u);
    // This index goes by language name first and by key second, so the size checked next counts
    // languages, not keys.
    EXPECT_EQ(manager.localizationText2.at("english").at("HELLO"), "Hello first");
    EXPECT_EQ(manager.localizationText2.size(), 4u);
    // An underscore is not white space.
    EXPECT_EQ(manager.GetLocalizationText("start_game"), std::nullopt);
}

TEST_F(LocalizationManagerTest, LookupsFailWithTheGameTextsOrGiveNone) {
    LocalizationManager& manager = Manager();
    // An empty key is an error in each of the three lookups, and each has its own text.
    EXPECT_EQ(FailureOf([&] { manager.GetLocalizationText(""); }), "要改的文本的键为空");
    EXPECT_EQ(FailureOf([&] { manager.GetLocalizationTextDict(""); }), "要获取的文本的键为空");
    EXPECT_EQ(FailureOf([&] { manager.GetLocalizationSprite(""); }), "要改的图片的键为空");
    // The missing key is named as it was looked up: white space out, case kept.
    EXPECT_EQ(FailureOf([&] { manager.GetLocalizationTextDict("no such key"); }), "没找到对应的键:nosuchkey");
    // A key of white space alone gets past the check for an empty key and is stripped afterwards,
    // so the name after the colon is empty.
    EXPECT_EQ(FailureOf([&] { manager.GetLocalizationTextDict(" \t"); }), "没找到对应的键:");
    // The single-text lookup gives no value for an unknown key, where the lookup of all languages
    // above throws.
    EXPECT_EQ(manager.GetLocalizationText("no such key"), std::nullopt);
    EXPECT_EQ(manager.GetLocalizationText(" \t"), std::nullopt);
}

TEST_F(LocalizationManagerTest, SpriteKeysIgnoreCaseButNotSpacesAndTheFirstEntryWins) {
    LocalizationManager& manager = Manager();
    auto* red = Resources::Load<Sprite>("Test/Red");
    auto* blue = Resources::Load<Sprite>("Test/Blue");
    EXPECT_EQ(manager.GetLocalizationSprite("flag"), red);
    // Image keys are not stripped, so the trailing space makes this a different key. An unknown
    // image key gives null and does not throw.
    EXPECT_EQ(manager.GetLocalizationSprite("Flag "), nullptr);
    EXPECT_EQ(manager.GetLocalizationSprite("Other"), nullptr);
    manager.SetCurrentLanguage(LanguageEnum::English);
    EXPECT_EQ(manager.GetLocalizationSprite("FLAG"), blue);  // "Flag" came first
    manager.SetCurrentLanguage(LanguageEnum::Japanese);
    EXPECT_EQ(manager.GetLocalizationSprite("Flag"), nullptr);  // no Japanese image
}

TEST_F(LocalizationManagerTest, WritingTheLanguageRaisesOnlyOnAChange) {
    LocalizationManager& manager = Manager();
    std::vector<LanguageEnum> raised;
    manager.LanguageChange.Add([&](LanguageEnum language) { raised.push_back(language); });

    // The manager already starts in simplified Chinese, so this write is logged as no change and
    // the event stays silent.
    manager.SetCurrentLanguage(LanguageEnum::ChineseSimplified);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(log.Count("ChineseSimplified和目标语言一致"), 1u);

    manager.SetCurrentLanguage(LanguageEnum::Japanese);
    EXPECT_EQ(manager.CurrentLanguage(), LanguageEnum::Japanese);
    manager.ChangeLanguage();
    EXPECT_EQ(manager.CurrentLanguage(), LanguageEnum::ChineseSimplified);
    EXPECT_EQ(raised, (std::vector<LanguageEnum>{LanguageEnum::Japanese, LanguageEnum::ChineseSimplified}));

    // Every language in value order, once round.
    raised.clear();
    // Starting from simplified Chinese, four steps visit the other three languages and come back
    // to the start.
    for (int i = 0; i < 4; ++i)
        manager.ChangeLanguage();
    EXPECT_EQ(raised, (std::vector<LanguageEnum>{LanguageEnum::ChineseTraditional, LanguageEnum::English,
                                                 LanguageEnum::Japanese, LanguageEnum::ChineseSimplified}));
    // From none, the first language.
    manager.SetCurrentLanguage(LanguageEnum::Default);
    manager.ChangeLanguage();
    EXPECT_EQ(manager.CurrentLanguage(), LanguageEnum::ChineseSimplified);
}

TEST_F(LocalizationManagerTest, TheTemplateSetsTheStartingLanguage) {
    // This template names no sprite data, so the image index must come out empty while the texts
    // still work.
    UseManager(Json{{"localzationTextData", {{"asset", "Test/Texts"}}}, {"currentLanguage", "English"}});
    EXPECT_EQ(Manager().CurrentLanguage(), LanguageEnum::English);
    EXPECT_EQ(Manager().GetLocalizationText("LANGUAGE"), "English");
    EXPECT_EQ(Manager().localzationSpriteData.get(), nullptr);
    EXPECT_TRUE(Manager().localizationSprite.empty());
}

TEST_F(LocalizationManagerTest, ComponentsRegisterInOrderDuplicatesIncludedAndLeaveByFirstOccurrence) {
    LocalizationManager& manager = Manager();
    LocalizationLabel* a = MakeLabel("HELLO");
    LocalizationLabel* b = MakeLabel("QUOTE");
    ASSERT_EQ(manager.Count(), 2);
    // A second registration is not filtered out: the list is now a, b, a.
    manager.RegisterLocalizaitonComponent(a);
    EXPECT_EQ(manager.Count(), 3);
    // Only the first a is taken out, which leaves b, a. The order of the rest is kept.
    manager.UnRegisterLocalizationComponent(a);
    ASSERT_EQ(manager.Count(), 2);
    EXPECT_EQ(manager.localizationItems[0].get(), b);
    EXPECT_EQ(manager.localizationItems[1].get(), a);
    // Null matches no entry, so the list stays as it is.
    manager.UnRegisterLocalizationComponent(nullptr);
    EXPECT_EQ(manager.Count(), 2);
}

TEST_F(LocalizationManagerTest, TheManagerGathersTheLocalizedComponentsAlreadyInTheScene) {
    // A label made before the manager registers itself with the manager it makes, which has just listed
    // it among the scene's components: it is in the list twice.
    LocalizationLabel* first = MakeLabel("HELLO");
    // Read through the static pointer, because Manager() could create the manager and hide that
    // the label had already done so.
    ASSERT_NE(LocalizationManager::instance.get(), nullptr);
    EXPECT_EQ(Manager().Count(), 2);
    EXPECT_EQ(Manager().localizationItems[0].get(), first);
    EXPECT_EQ(Manager().localizationItems[1].get(), first);
    Frame();
    EXPECT_EQ(Shown(first), "你好一");
}

// A localized component that records its refreshes and, when told, destroys a node at once.
class L10nRecordingItem : public LocalizationItem {
public:
    // Belongs to the test. It must be set before the first refresh, as both overrides write to it.
    std::vector<std::string>* record = nullptr;
    Ref<SceneNode> destroyOnRefresh;

    using LocalizationItem::RefreshLocalization;
    // The entry is written before the target is destroyed, so the order in the record is the order
    // of the walk.
    void RefreshLocalization(LanguageEnum language) override {
        record->push_back(std::string(Node().Name()) + " " + std::string(EnumName(language)));
        DestroyTarget();
    }
    void RefreshLocalization() override {
        record->push_back(std::string(Node().Name()) + " manual");
        DestroyTarget();
    }

private:
    void DestroyTarget() {
        // After the first refresh the Ref is empty, so later refreshes only record.
        if (SceneNode* target = destroyOnRefresh.get()) DestroyImmediate(target);
    }
};

TEST_F(LocalizationManagerTest, RefreshesWalkTheListInOrderAndSkipWhatARefreshDestroyedAtOnce) {
    LocalizationManager& manager = Manager();
    std::vector<std::string> record;
    std::vector<L10nRecordingItem*> items;
    for (const char* name : {"A", "B", "C"}) {
        auto* item = SceneNode::Create(name)->AddComponent<L10nRecordingItem>();
        item->record = &record;
        items.push_back(item);
    }
    // A destroys B, the next item in the list, while the walk is still at A.
    items[0]->destroyOnRefresh = &items[1]->Node();
    // Reaches the items through the overload that takes the current language, unlike the manual
    // refresh further down.
    manager.RefreshData();
    // B is missing because it was gone before its turn, and C is still reached although the list
    // shrank during the walk.
    EXPECT_EQ(record, (std::vector<std::string>{"A ChineseSimplified", "C ChineseSimplified"}));
    EXPECT_EQ(manager.Count(), 2);

    record.clear();
    manager.ChangeLanguageByManual();
    EXPECT_EQ(record, (std::vector<std::string>{"A manual", "C manual"}));
}

TEST_F(LocalizationManagerTest, ARefreshThatDestroysTheManagerAtOnceEndsTheWalk) {
    LocalizationManager& manager = Manager();
    std::vector<std::string> record;
    auto* a = SceneNode::Create("A")->AddComponent<L10nRecordingItem>();
    auto* b = SceneNode::Create("B")->AddComponent<L10nRecordingItem>();
    a->record = b->record = &record;
    // A takes down the manager that is calling it, so the walk must notice this before it goes
    // back to its list.
    a->destroyOnRefresh = &manager.Node();
    manager.ChangeLanguageByManual();
    // B is still alive, but it is not refreshed once the manager has gone.
    EXPECT_EQ(record, (std::vector<std::string>{"A manual"}));
    EXPECT_EQ(LocalizationManager::instance.get(), nullptr);
    // Items torn down afterwards find no manager to leave, and no new one is made for that.
    DestroyImmediate(&b->Node());
    EXPECT_EQ(LocalizationManager::instance.get(), nullptr);
}

}  // namespace

// Registers the recording item under LocalizationItem, the base whose two refresh methods it
// overrides.
TUMBLE_REGISTER(L10nRecordingItem) {
    t.Base<LocalizationItem>();
}

}  // namespace tumble
