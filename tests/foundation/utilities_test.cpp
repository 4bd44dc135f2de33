/*
 * Covers a handful of small helpers, mostly through tables of inputs and expected results. The
 * component lookups are run on a small node tree whose parts are switched on and off, the vector
 * and layer helpers on edge values such as negative zero and layers outside 0 to 31. A test table
 * asset is loaded and filled through its abstract base. The last group drives Test_GameTime with
 * fixed frame lengths and reads the text it writes, changing the time scale on the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "foundation/data_asset.h"
#include "foundation/extension_methods.h"
#include "foundation/layer_mask_utilities.h"
#include "foundation/test_game_time.h"
#include "foundation/vector_utilities.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace tumble {

// A table asset as the localization tables are: rows in, kept as they came.
class UtilitiesTestTable : public ADataAsset {
public:
    std::string title;
    std::vector<std::map<std::string, Json>> rows;
    bool result = false;
    // Stores both arguments unchanged, so a test can see exactly what came through the base class
    // call.
    void AddData(const std::vector<std::map<std::string, Json>>& _data, bool _result) override {
        rows = _data;
        result = _result;
    }
};

TUMBLE_REGISTER(UtilitiesTestTable) {
    t.Base<ADataAsset>().Field("title", &UtilitiesTestTable::title);
}

namespace {

TEST(ExtensionMethods, LookupsReportWhetherTheNodeOrAnActiveDescendantHasTheComponent) {
    Engine engine;
    SceneNode* root = SceneNode::Create("Root");
    SceneNode* hidden = SceneNode::Create("Hidden", root);
    SceneNode* shown = SceneNode::Create("Shown", root);
    SceneNode* deep = SceneNode::Create("Deep", shown);
    Text* hiddenText = hidden->AddComponent<Text>();
    hidden->SetActive(false);
    Text* shownText = shown->AddComponent<Text>();
    Text* deepText = deep->AddComponent<Text>();

    // Starts at the wrong component, so the call must overwrite it. Hidden is the first child and
    // would be found first if inactive nodes counted.
    Text* found = hiddenText;
    EXPECT_TRUE(ExtensionMethods::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, shownText);
    std::vector<Text*> all;
    EXPECT_TRUE(ExtensionMethods::TryGetComponentsInChildren(*root, all));
    EXPECT_EQ(all, (std::vector<Text*>{shownText, deepText}));

    // Only inactive ones, or none at all: nothing, and the outputs say so.
    shown->SetActive(false);
    // Deep was never switched off itself, but it sits under the inactive Shown and so does not
    // count. Both outputs still hold earlier results, which a failed lookup has to clear.
    EXPECT_FALSE(ExtensionMethods::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(ExtensionMethods::TryGetComponentsInChildren(*root, all));
    EXPECT_TRUE(all.empty());
    SceneNode* bare = SceneNode::Create("Bare");
    EXPECT_FALSE(ExtensionMethods::TryGetComponentInChildren(*bare, found));

    // The node itself comes first.
    Text* own = root->AddComponent<Text>();
    shown->SetActive(true);
    EXPECT_TRUE(ExtensionMethods::TryGetComponentInChildren(*root, found));
    EXPECT_EQ(found, own);
}

TEST(VectorUtilities, AnglesAreDegreesFromPlusXInTheHalfOpenTurn) {
    struct Case {
        Vector2 velocity;
        float degrees;
    };
    // The result lies above -180 and up to 180, so (-1, -0.0f) must give 180 although a bare atan2
    // gives -180. Very short vectors count as zero: a length of 1e-5 gives 0, while 2e-5 still has
    // a direction and gives -90.
    const Case cases[] = {
        {{1, 0}, 0},      {{0, 3}, 90}, {{0, -1}, -90},   {{-2, 0}, 180},   {{-1, -0.0f}, 180}, {{1, 1}, 45},
        {{-1, -1}, -135}, {{0, 0}, 0},  {{-1e-5f, 0}, 0}, {{0, -1e-5f}, 0}, {{0, -2e-5f}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.velocity.x << ", " << c.velocity.y);
        EXPECT_FLOAT_EQ(VectorUtilities::AngleFromVector2(c.velocity), c.degrees);
    }
}

TEST(VectorUtilities, AnAngleGivesTheUnitVectorPointingThere) {
    struct Case {
        float degrees;
        Vector2 direction;
    };
    // 450 is a full turn plus 90 and must point the same way as 90.
    const Case cases[] = {
        {0, {1, 0}},  {90, {0, 1}}, {180, {-1, 0}}, {-90, {0, -1}}, {45, {0.70710678f, 0.70710678f}},
        {450, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Vector2 v = VectorUtilities::Vector2FromAngle(c.degrees);
        // Compared with a tolerance because 90 degrees has no exact value in radians, so its
        // cosine comes out near 0 and not exactly 0.
        EXPECT_NEAR(v.x, c.direction.x, 1e-6);
        EXPECT_NEAR(v.y, c.direction.y, 1e-6);
    }
    // Goes there and back with an angle in the third quadrant, where both components are negative
    // and a mixed-up sign would show.
    EXPECT_NEAR(VectorUtilities::AngleFromVector2(VectorUtilities::Vector2FromAngle(-120)), -120, 1e-4);
}

TEST(LayerMaskUtilities, ALayerIsInTheMaskWhenItsBitIsSetAndTheMaskedValueIsPositive) {
    struct Case {
        int32_t layer;
        int32_t mask;
        bool inMask;
    };
    // The layer wraps modulo 32: 32 tests bit 0, 40 tests bit 8, and -31 tests bit 1. Layers 31,
    // -1 and -33 all land on bit 31, whose masked value is negative as a signed number, so they
    // are reported as not in the mask even when the bit is set.
    const Case cases[] = {
        {8, 1 << 8, true},      {8, 1 << 9, false}, {0, 1, true},       {30, -1, true},  {31, -1, false},
        {31, INT32_MIN, false}, {32, 1, true},      {40, 1 << 8, true}, {-1, -1, false}, {-31, 1 << 1, true},
        {-32, 1, true},         {-33, -1, false},   {5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer << ", mask " << c.mask);
        EXPECT_EQ(LayerMaskUtilities::IsLayerInLayerMask(c.layer, LayerMask(c.mask)), c.inMask);
    }
}

TEST(ADataAsset, TableAssetsLoadAsTheirBaseAndTakeInRows) {
    Engine engine;
    engine.Resources().RegisterSource("Data/Table", Json{{"type", "UtilitiesTestTable"}, {"title", "Words"}});
    // The load asks for the abstract base; the "type" entry in the source decides which concrete
    // class is made.
    auto* table = Resources::Load<ADataAsset>("Data/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(TypeRegistry::Of<ADataAsset>().isAbstract);

    // Two rows of named values; the second holds a number under "en" where the first holds text,
    // to show that the values keep their JSON type.
    table->AddData({{{"key", "hello"}, {"en", "Hello"}}, {{"key", "bye"}, {"en", 2}}}, true);
    table->PlaySound("click");

    // A reference cast throws if the loaded asset is of another class, so the checks below run on
    // the right type or not at all.
    auto& concrete = dynamic_cast<UtilitiesTestTable&>(*table);
    EXPECT_EQ(concrete.title, "Words");
    ASSERT_EQ(concrete.rows.size(), 2u);
    EXPECT_EQ(concrete.rows[1].at("en"), 2);
    EXPECT_TRUE(concrete.result);
}

class GameTimeReadout : public testing::EngineFixture {
protected:
    SceneNode* node = SceneNode::Create("Clock");
};

TEST_F(GameTimeReadout, ShowsTheScaledGameTimeWithTwoDecimalsEveryFrame) {
    Text* text = node->AddComponent<Text>();
    node->AddComponent<Test_GameTime>();
    engine.Frame(0.125f);
    // 0.125 is an exact tie in binary and is shown as 0.13, so halves round away from zero and not
    // to the even digit.
    EXPECT_EQ(text->text, "Time: 0.13");
    engine.RunFrames(2, 0.125f);
    EXPECT_EQ(text->text, "Time: 0.38");
    Time::SetTimeScale(0);
    engine.Frame(0.125f);
    EXPECT_EQ(text->text, "Time: 0.38");
    Time::SetTimeScale(2);
    engine.Frame(0.125f);
    // At time scale 2 the frame adds 0.25 to the 0.375 reached before the pause; 0.625 is again a
    // tie and rounds up to 0.63.
    EXPECT_EQ(text->text, "Time: 0.63");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameTimeReadout, WithoutATextOnItsOwnNodeItLogsAnErrorAndShowsNothing) {
    Text* elsewhere = SceneNode::Create("Elsewhere")->AddComponent<Text>();
    elsewhere->text = "untouched";
    auto* readout = node->AddComponent<Test_GameTime>();
    readout->timeText = elsewhere;  // the widget on its own node is what it shows on
    engine.RunFrames(3, 0.1f);
    // Three frames ran but there is a single line, so the error is reported once and not per
    // frame.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"<color=red>GameLog:</color> timeText is not assigned."}));
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    // The widget assigned above was replaced by the result of looking on the readout's own node,
    // which has none.
    EXPECT_FALSE(readout->timeText);
    EXPECT_EQ(elsewhere->text, "untouched");
}

TEST_F(GameTimeReadout, ContentSetsTheWidgetField) {
    engine.Resources().RegisterSource(
        "Templates/Readout",
        Json{
            {"node",
             {{"name", "Readout"},
              {"id", "readout"},
              {"components", {{{"type", "Text"}}, {{"type", "Test_GameTime"}, {"timeText", "#readout"}}}}}}});
    SceneNode* copy = Instantiate(*Resources::Load<SceneNode>("Templates/Readout"));
    auto* readout = copy->GetComponent<Test_GameTime>();
    ASSERT_NE(readout, nullptr);
    // "#readout" names the node by its id inside the template. In the copy it must lead to the
    // copy's own Text, or the readout would write to the template.
    EXPECT_EQ(readout->timeText.get(), copy->GetComponent<Text>());
    engine.Frame(0.25f);
    EXPECT_EQ(copy->GetComponent<Text>()->text, "Time: 0.25");
}

}  // namespace
}  // namespace tumble
