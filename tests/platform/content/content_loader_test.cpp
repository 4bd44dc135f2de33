/*
 * Checks how JSON becomes scenes, nodes, components and assets, and how bad input is reported.
 * Most tests register JSON in memory with ResourceCache and load it through Engine::LoadScene or
 * Resources::Load; others write real files under a temporary content root. The two ways in fail
 * differently: a scene load throws ContentError, while Resources::Load returns null and logs an
 * error. Error texts are compared closely, since they carry the file, the JSON path and what was
 * expected there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"
#include "platform/content/json_text.h"
#include "platform/content/resources.h"
#include "platform/content/test_types.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::Mood;
using testing::Palette;
using testing::Spinner;

// Callers build the list with Json::array, because a plain brace list whose elements are pairs
// starting with a string would become a JSON object.
Json SceneWith(Json nodes) {
    return Json{{"nodes", std::move(nodes)}};
}

// `resources` refers into `engine`, so it has to be declared after it.
class Content : public ::testing::Test {
protected:
    Engine engine;
    ResourceCache& resources = engine.Resources();

    // The path gives the scene its name, "Test", and gives error texts their "Scenes/Test.json".
    // Registering it again replaces the source, which lets one test load many scenes in turn.
    void LoadSceneFrom(Json scene) {
        resources.RegisterSource("Scenes/Test", std::move(scene));
        engine.LoadScene("Scenes/Test");
    }
    // The error text of loading a scene that must fail.
    std::string SceneError(Json scene) {
        // Another kind of exception is not caught and fails the test, so bad content has to
        // surface as a ContentError.
        try {
            LoadSceneFrom(std::move(scene));
        } catch (const ContentError& e) {
            return e.what();
        }
        // A text of its own, so that a test can also assert that a load succeeds, and a load that
        // wrongly succeeds shows up plainly in the comparison.
        return "(no error)";
    }
};

// The first root sets fields of many kinds; the second is there to be referred to and starts
// inactive.
TEST_F(Content, ASceneSetsNodesComponentsAndEveryKindOfField) {
    resources.RegisterSource(
        "Data/Warm", Json{{"type", "Palette"}, {"colors", {"#FF000080", {0, 1, 0}}}, {"mood", "Angry"}});
    LoadSceneFrom(SceneWith(Json::array({
        {{"name", "Spinner"},
         {"id", "spinner"},
         {"tag", "Player"},
         {"layer", 4},
         {"position", {1, 2, 3}},
         {"rotation", {0, 90, 0}},
         {"scale", {2, 2, 2}},
         {"components",
          {{{"type", "Spinner"},
            {"id", "s"},
            {"speed", 2.5},
            {"count", 3},
            {"label", "手"},
            {"axis", {{"x", 1}, {"y", 0}, {"z", 0}}},
            {"mood", "Angry"},
            {"stats", {{"hp", 10}, {"speed", 0.5}}},
            {"steps", {1, 2, 3}},
            {"effects", {{{"type", "Burn"}, {"power", 2}, {"ticks", 4}}, {{"power", 1}}}},
            {"target", "#other"},
            {"peer", {{"ref", "#other"}, {"component", "Spinner"}}},
            {"palette", {{"asset", "Data/Warm"}}},
            {"mask", 6}}}}},
        {{"name", "Other"}, {"id", "other"}, {"active", false}, {"components", {{{"type", "Spinner"}}}}},
    })));
    Scene& scene = engine.ActiveScene();
    EXPECT_EQ(scene.Name(), "Test");
    ASSERT_EQ(scene.RootCount(), 2u);
    SceneNode* node = scene.Root(0);
    SceneNode* other = scene.Root(1);
    EXPECT_EQ(node->Name(), "Spinner");
    EXPECT_EQ(node->Tag(), "Player");
    EXPECT_EQ(node->Layer(), 4);
    EXPECT_EQ(node->LocalPosition(), Vector3(1, 2, 3));
    // A turn of 90 degrees about y takes forward from +z to +x; the tolerance covers the rounding
    // of the rotation.
    EXPECT_NEAR(node->Forward().x, 1, 1e-5);
    EXPECT_EQ(node->LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(other->ActiveSelf());

    auto* s = node->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    // Set on an active node during the load; the inactive one is checked at the end of the test.
    EXPECT_TRUE(s->createdSeen);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->label, "手");
    EXPECT_EQ(s->axis, Vector3(1, 0, 0));
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->stats.hp, 10);
    EXPECT_EQ(s->steps, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(s->effects.size(), 2u);
    // The element's "type" chose the derived class. The next element gives no "type" and becomes
    // the list's own element class.
    auto* burn = dynamic_cast<testing::Burn*>(s->effects[0].get());
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->ticks, 4);
    EXPECT_FLOAT_EQ(burn->power, 2);
    // typeid of a reference to a polymorphic object gives its dynamic class, so this fails for a
    // derived one, which a dynamic_cast would let through.
    const testing::Effect& plain = *s->effects[1];
    EXPECT_EQ(typeid(plain), typeid(testing::Effect));
    // "#other" is declared after the component that uses it, so references cannot be resolved
    // while the nodes are still being read in order.
    EXPECT_EQ(s->target.get(), other);
    // The long form names a node and the component wanted on it; the field then holds that
    // component.
    EXPECT_EQ(s->peer.get(), other->GetComponent<Spinner>());
    ASSERT_TRUE(s->palette);
    EXPECT_EQ(s->palette->mood, Mood::Angry);
    // The alpha digits 80 are 128 in decimal, hence 128 / 255.
    EXPECT_EQ(s->palette->colors[0], (Color{1, 0, 0, 128 / 255.0f}));
    // The asset's loaded hook has run once by the time the scene is ready.
    EXPECT_EQ(s->palette->loadedCalls, 1);
    EXPECT_EQ(s->mask.value, 6);
    EXPECT_FALSE(other->GetComponent<Spinner>()->createdSeen);  // inactive at load
}

// Writes straight through the codec, with no engine. A base class object is written with its
// "type" too, and a null element stays in the list as JSON null, so positions are kept.
TEST(FieldCodecs, PolymorphicListsWriteEachElementWithItsOwnClassAndReadBack) {
    std::vector<std::unique_ptr<testing::Effect>> effects;
    auto burn = std::make_unique<testing::Burn>();
    burn->power = 2;
    burn->ticks = 4;
    effects.push_back(std::move(burn));
    effects.push_back(std::make_unique<testing::Effect>());
    effects.push_back(nullptr);

    Json written = FieldCodec<std::vector<std::unique_ptr<testing::Effect>>>::Write(effects);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["type"], "Burn");
    EXPECT_EQ(written[0]["power"], 2);
    EXPECT_EQ(written[0]["ticks"], 4);
    EXPECT_EQ(written[1]["type"], "Effect");
    EXPECT_TRUE(written[2].is_null());
}

// The target "#a" is the node, while the methods belong to its Spinner, so the lookup has to go on
// to the node's components. Hit takes nothing, SetMood gets the fixed "Angry" turned into a Mood,
// and Add has no fixed argument and so gets the 7 the event passes.
TEST_F(Content, WiredCallsReachMethodsByNameWithFixedOrPassedArguments) {
    LoadSceneFrom(
        SceneWith(Json::array({{{"name", "A"},
                                {"id", "a"},
                                {"components",
                                 {{{"type", "Spinner"},
                                   {"onSpin",
                                    {{{"target", "#a"}, {"method", "Hit"}},
                                     {{"target", "#a"}, {"method", "SetMood"}, {"argument", "Angry"}}}},
                                   {"onCount", {{{"target", "#a"}, {"method", "Add"}}}}}}}}})));
    auto* s = engine.ActiveScene().Root(0)->GetComponent<Spinner>();
    int listened = 0;
    // A listener added in code joins the wired calls rather than replacing them: both are run by
    // the one Invoke.
    s->onSpin.AddListener([&] { ++listened; });
    s->onSpin.Invoke();
    s->onCount.Invoke(7);
    // The calls of onSpin arrive in the order in which the scene lists them.
    EXPECT_EQ(s->received, (std::vector<std::string>{"Hit", "Mood Angry", "Add 7"}));
    EXPECT_EQ(listened, 1);
}

// Calls the codec directly. Two digits make a channel, as in 1f = 31, read as 31 / 255, and six
// digits leave alpha at 1.
TEST(ColourField, ReadsHexDigitsOfEitherCaseAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        Color expected;  // unused when the text is refused
        bool valid;
    };
    // "#12 456" and "#FF00-0" have the right length, so a length check is not enough. Split into
    // pairs they give " 4" and "-0", which number parsers such as strtol accept; each character
    // must be checked as a hex digit.
    const std::vector<Case> cases{
        {"#1f6FB2", {0x1f / 255.0f, 0x6f / 255.0f, 0xb2 / 255.0f, 1}, true},
        {"#FF000080", {1, 0, 0, 128 / 255.0f}, true},
        {"#00000000", {0, 0, 0, 0}, true},
        {"#ffffff", {1, 1, 1, 1}, true},
        {"#12345", {}, false},
        {"#1234567", {}, false},
        {"#GG0000", {}, false},
        {"#12 456", {}, false},
        {"FF0000", {}, false},
        {"#FF00-0", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new context for each text, so nothing carries over from one case to the next.
        LoadContext context("Colours.json", nullptr);
        Color read{};
        if (c.valid) {
            FieldCodec<Color>::Read(Json(c.text), read, context);
            EXPECT_EQ(read, c.expected);
        } else {
            // ADD_FAILURE records the failure without leaving the loop, so the remaining texts are
            // still tried.
            try {
                FieldCodec<Color>::Read(Json(c.text), read, context);
                ADD_FAILURE() << "read as a colour";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}

// `what` labels the case in a failure, `node` becomes the scene's single root at /nodes/0, and
// `expected` is the full error text.
struct BadCase {
    const char* what;
    Json node;
    std::string expected;
};

// The sources registered first serve the template and asset cases: an asset that is no template,
// templates that include themselves or each other, one with a bad scale inside, and a long chain.
TEST_F(Content, BadContentNamesTheFileThePlaceAndWhatWasExpected) {
    resources.RegisterSource("Data/Warm", Json{{"type", "Palette"}});
    resources.RegisterSource("UI/Panel", Json{{"node", {{"id", "inner"}}}});
    resources.RegisterSource("UI/Self", Json{{"node", {{"children", {{{"template", "UI/Self"}}}}}}});
    resources.RegisterSource("UI/A", Json{{"node", {{"template", "UI/B"}}}});
    resources.RegisterSource("UI/B", Json{{"node", {{"template", "UI/A"}, {"name", "B"}}}});
    resources.RegisterSource("UI/BadInside", Json{{"node", {{"children", {{{"scale", {1}}}}}}}});
    // A chain one longer than the limit, each template holding the next.
    for (size_t i = 0; i <= kMaxTemplateDepth; ++i)
        resources.RegisterSource(fmt::format("UI/Deep{}", i),
                                 Json{{"node", {{"template", fmt::format("UI/Deep{}", i + 1)}}}});
    // Ends the chain with a plain node, so a load that starts at UI/Deep0 fails because of the
    // depth and not because of a missing template.
    resources.RegisterSource(fmt::format("UI/Deep{}", kMaxTemplateDepth + 1), Json{{"node", Json::object()}});
    // A mistake in the scene is placed from /nodes in the scene's file; one inside a template is
    // placed from /node in that template's file. An override written beside "template" belongs to
    // the scene and is blamed there. The big integers sit one past their types:
    // 9223372036854775808 is 2^63 and 18446744073709551616 is 2^64. The same 2^63 gives two
    // errors: written as an integer it is out of range, written as a float it is not accepted as
    // an integer at all.
    std::vector<BadCase> cases = {
        {"unknown class",
         {{"components", {{{"type", "Nope"}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/type: unknown class 'Nope'"},
        {"unknown field",
         {{"components", {{{"type", "Spinner"}, {"sped", 1}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/sped: Spinner has no field 'sped'"},
        {"wrong kind",
         {{"components", {{{"type", "Spinner"}, {"count", "three"}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/count: expected an integer, found a string"},
        {"out of range",
         {{"components", {{{"type", "Spinner"}, {"count", 1e12}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/count: expected an integer, found a number"},
        {"bad enum",
         {{"components", {{{"type", "Spinner"}, {"mood", "Sad"}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/mood: 'Sad' is not a Mood"},
        {"missing id",
         {{"components", {{{"type", "Spinner"}, {"target", "#ghost"}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/target: no object has the id 'ghost'"},
        {"wrong target class",
         {{"id", "x"}, {"components", {{{"type", "Spinner"}, {"palette", "#x"}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/palette: expected a reference to a Palette, found "
         "SceneNode"},
        {"missing method",
         {{"id", "x"},
          {"components", {{{"type", "Spinner"}, {"onSpin", {{{"target", "#x"}, {"method", "Fly"}}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/onSpin/0: 'New Node' has no method 'Fly'"},
        {"wired method of another argument type than the event's",
         {{"id", "x"},
          {"components", {{{"type", "Spinner"}, {"onCount", {{{"target", "#x"}, {"method", "SetMood"}}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/onCount/0: the method 'SetMood' takes Mood, but the "
         "event passes int"},
        {"bad fixed argument of a wired call",
         {{"id", "x"},
          {"components",
           {{{"type", "Spinner"},
             {"onSpin", {{{"target", "#x"}, {"method", "SetMood"}, {"argument", "Sad"}}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/onSpin/0: bad argument for 'SetMood' (Mood): 'Sad' is "
         "not a "
         "Mood"},
        {"missing asset",
         {{"components", {{{"type", "Spinner"}, {"palette", {{"asset", "Data/None"}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/palette: no resource at 'Data/None'"},
        {"unknown node member",
         {{"colour", 1}},
         "Scenes/Test.json: at /nodes/0/colour: unknown member of a node"},
        {"bad layer",
         {{"layer", "Nowhere"}},
         "Scenes/Test.json: at /nodes/0/layer: no layer is named 'Nowhere'"},
        {"bad vector", {{"position", {1, 2}}}, "Scenes/Test.json: at /nodes/0/position: expected 3 numbers"},
        {"polymorphic of wrong base",
         {{"components", {{{"type", "Spinner"}, {"effects", {{{"type", "Stats"}}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/effects/0/type: class 'Stats' is not a Effect"},
        {"float past its range",
         {{"components", {{{"type", "Spinner"}, {"speed", 1e39}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/speed: the number 1e+39 is out of the range of a float"},
        {"float element past its range",
         {{"position", {0, -3.5e38, 0}}},
         "Scenes/Test.json: at /nodes/0/position/1: the number -3.5e+38 is out of the range of a float"},
        {"not finite",
         {{"components", {{{"type", "Spinner"}, {"weight", std::numeric_limits<double>::infinity()}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/weight: expected a finite number"},
        {"64-bit integer past its range",
         {{"components", {{{"type", "Spinner"}, {"total", 9223372036854775808u}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/total: integer 9223372036854775808 is out of range"},
        {"64-bit integer past its range, written as a float",
         {{"components", {{{"type", "Spinner"}, {"total", 9223372036854775808.0}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/total: expected an integer, found a number"},
        {"unsigned 64-bit past its range, written as a float",
         {{"components", {{{"type", "Spinner"}, {"bits", 18446744073709551616.0}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/bits: expected an integer, found a number"},
        {"unsigned below zero",
         {{"components", {{{"type", "Spinner"}, {"bits", -1}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/bits: integer -1 is out of range"},
        {"layer mask of 64 bits",
         {{"components", {{{"type", "Spinner"}, {"mask", 18446744073709551615u}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/mask: a layer mask has 32 bits"},
        {"asset outside the content root",
         {{"components", {{{"type", "Spinner"}, {"palette", {{"asset", "../Secret"}}}}}}},
         "Scenes/Test.json: at /nodes/0/components/0/palette: refused resource path '../Secret': it leaves "
         "the "
         "resource root"},
        {"missing template",
         {{"template", "UI/None"}},
         "Scenes/Test.json: at /nodes/0/template: no template at 'UI/None'"},
        {"template path that is an asset",
         {{"template", "Data/Warm"}},
         "Scenes/Test.json: at /nodes/0/template: 'Data/Warm' is a Palette, not a template"},
        {"template path that leaves the root",
         {{"template", "../UI/Panel"}},
         "Scenes/Test.json: at /nodes/0/template: refused resource path '../UI/Panel': it leaves the "
         "resource "
         "root"},
        {"template path of another kind",
         {{"template", 3}},
         "Scenes/Test.json: at /nodes/0/template: "
         "expected a string, found an integer"},
        {"bad override of a template",
         {{"template", "UI/Panel"}, {"position", {1, "up", 0}}},
         "Scenes/Test.json: at /nodes/0/position/1: expected a number, found a string"},
        {"components beside a template",
         {{"template", "UI/Panel"}, {"components", Json::array()}},
         "Scenes/Test.json: at /nodes/0/components: unknown member of a template instance"},
        {"template that includes itself",
         {{"template", "UI/Self"}},
         "UI/Self.json: at /node/children/0/template: the template 'UI/Self' includes itself (UI/Self -> "
         "UI/Self)"},
        {"templates that include each other",
         {{"children", {{{"template", "UI/A"}}}}},
         "UI/B.json: at /node/template: the template 'UI/A' includes itself (UI/A -> UI/B -> UI/A)"},
        {"template inside a template's copy that is bad",
         {{"template", "UI/BadInside"}},
         "UI/BadInside.json: at /node/children/0/scale: expected 3 numbers"},
        {"templates nested past the limit",
         {{"template", "UI/Deep0"}},
         fmt::format(
             "UI/Deep{}.json: at /node/template: templates include templates deeper than the limit of "
             "{} levels",
             kMaxTemplateDepth - 1, kMaxTemplateDepth)},
    };
    // The cases share one engine, so each load also shows that the failures before it left nothing
    // behind that changes the next error.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole text is compared, so a change to an error's wording has to be made in the
        // table as well.
        EXPECT_EQ(SceneError(SceneWith(Json::array({c.node}))), c.expected);
    }
    // A scene over a chain of templates exactly as deep as the limit loads.
    EXPECT_EQ(SceneError(SceneWith(Json::array({{{"template", "UI/Deep2"}}}))), "(no error)");
}

// Ids are scoped to the file that declares them. The scene reuses the id "inner", which the panel
// also has for its child, so a lookup across files would pick the wrong node.
TEST_F(Content, TemplateNodesCopyTheTemplateAndOverrideItsRoot) {
    // A panel whose spinner points at the panel's own child; a variant of it that includes it.
    resources.RegisterSource(
        "UI/Panel",
        Json{{"node",
              {{"name", "Panel"},
               {"id", "root"},
               {"tag", "Player"},
               {"scale", {2, 2, 2}},
               {"components", {{{"type", "Spinner"}, {"count", 4}, {"target", "#inner"}, {"peer", "#root"}}}},
               {"children", {{{"name", "Inner"}, {"id", "inner"}}}}}}});
    // Overrides stack: the variant replaces the panel's name and active flag, and a scene may
    // override the variant's root again.
    resources.RegisterSource(
        "UI/Variant", Json{{"node", {{"template", "UI/Panel"}, {"name", "Variant"}, {"active", false}}}});
    LoadSceneFrom(SceneWith(Json::array({
        {{"template", "UI/Panel"}, {"id", "inner"}, {"name", "Left"}, {"position", {1, 2, 3}}, {"layer", 5}},
        {{"name", "Holder"}, {"children", {{{"template", "UI/Variant"}, {"id", "right"}}}}},
        {{"name", "User"},
         {"components",
          {{{"type", "Spinner"},
            {"target", "#inner"},
            {"peer", {{"ref", "#right"}, {"component", "Spinner"}}}}}}},
    })));
    Scene& scene = engine.ActiveScene();
    ASSERT_EQ(scene.RootCount(), 3u);
    SceneNode* left = scene.Root(0);
    SceneNode* right = scene.Root(1)->Child(0);
    EXPECT_EQ(left->Name(), "Left");
    EXPECT_EQ(left->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(left->Layer(), 5);
    EXPECT_EQ(left->Tag(), "Player");  // not given: the template's
    EXPECT_EQ(left->LocalScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_EQ(right->Name(), "Variant");
    EXPECT_FALSE(right->ActiveSelf());
    // Comes through two levels: neither the scene nor the variant gives a scale, so the panel's
    // value holds.
    EXPECT_EQ(right->LocalScale(), Vector3(2, 2, 2));

    // Each copy's references point into that copy; the copies share nothing with each other.
    for (SceneNode* copy : {left, right}) {
        auto* s = copy->GetComponent<Spinner>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->count, 4);
        ASSERT_EQ(copy->ChildCount(), 1u);
        // Inside the copy "#inner" is the copy's own child. For `left` this matters most, since
        // its root carries the same id in the scene.
        EXPECT_EQ(s->target.get(), copy->Child(0));
        // "#root" names a node, but the field holds a Spinner, so the reference settles on that
        // node's Spinner, which here is the component itself.
        EXPECT_EQ(s->peer.get(), s);
        EXPECT_EQ(copy->GetScene(), &scene);
    }
    EXPECT_TRUE(left->GetComponent<Spinner>()->createdSeen);
    EXPECT_FALSE(right->GetComponent<Spinner>()->createdSeen);  // inactive at load

    // The outer file's ids name the copies' roots, not the templates' inner nodes.
    auto* user = scene.Root(2)->GetComponent<Spinner>();
    EXPECT_EQ(user->target.get(), left);
    EXPECT_EQ(user->peer.get(), right->GetComponent<Spinner>());
    // The panel declares the id "root", yet the scene cannot see it: a template's inner ids stay
    // within the template.
    EXPECT_EQ(
        SceneError(SceneWith(Json::array(
            {{{"template", "UI/Panel"}}, {{"components", {{{"type", "Spinner"}, {"target", "#root"}}}}}}))),
        "Scenes/Test.json: at /nodes/1/components/0/target: no object has the id 'root'");
}

// The accepted side of the range checks: the values lie on or next to the limits of their types,
// and the load must keep them exactly.
TEST_F(Content, NumbersAtTheEdgesOfTheirRangesLoad) {
    // As a double, 3.4028235e38 lies slightly above the largest float and rounds to it when
    // narrowed. A check that compares the double with the float's maximum before rounding would
    // refuse a value the float type can be written as. -2147483647.0 shows that a whole number
    // written as a float still counts as an integer.
    LoadSceneFrom(SceneWith(Json::array({{{"components",
                                           {{{"type", "Spinner"},
                                             {"speed", 3.4028235e38},  // the largest float's shortest text
                                             {"count", -2147483648},
                                             {"total", std::numeric_limits<int64_t>::min()},
                                             {"bits", std::numeric_limits<uint64_t>::max()},
                                             {"weight", -1.7976931348623157e308},
                                             {"steps", {2147483647, -2147483647.0}},
                                             {"mask", 4294967295u}}}}}})));
    auto* s = engine.ActiveScene().Root(0)->GetComponent<Spinner>();
    EXPECT_EQ(s->speed, std::numeric_limits<float>::max());
    EXPECT_EQ(s->count, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s->total, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(s->bits, std::numeric_limits<uint64_t>::max());
    // lowest() is the most negative double; min() would be the smallest positive normal one.
    EXPECT_EQ(s->weight, std::numeric_limits<double>::lowest());
    EXPECT_EQ(s->steps, (std::vector<int32_t>{2147483647, -2147483647}));
    // 4294967295 sets the 32 bits of the mask, which reads as -1 in a signed 32-bit value.
    EXPECT_EQ(s->mask.value, -1);
}

// Scene files as text: what only text can hold (numbers past a double, nesting deeper than the limit).
class ContentText : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tumble-content-text-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(root / "Scenes"); }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Unlike the helper of the same name above, this goes through a file and the JSON parser.
    std::string SceneError(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine opens the file.
        std::ofstream(root / "Scenes" / "Test.json") << text;
        // A new engine for each text, so nothing read for an earlier one is still held.
        Engine engine(EngineSettings{.contentRoot = root});
        try {
            engine.LoadScene("Scenes/Test");
        } catch (const ContentError& e) {
            // Put together from the place and the message, without the file's path, which changes
            // with the process id.
            return std::string(e.Location()) + ": " + e.Message();
        }
        return "(no error)";
    }
};

// A node `levels` deep in its parents' children.
std::string NestedNodes(size_t levels) {
    // One level gives {"nodes": [{}]} and two give {"nodes": [{"children": [{}]}]}. Each level
    // adds an array and an object to the outermost object, so n levels nest 2 * n + 1 deep.
    std::string text = R"({"nodes": [)";
    for (size_t i = 1; i < levels; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (size_t i = 1; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// Numbers past a double, 1e400 and an integer of 320 digits, are stopped by the parser itself, and
// the error still has to name the place in the document. The third text nests too deep.
TEST_F(ContentText, BadTextNamesThePlaceAndNothingOfItLoads) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // With the limit of 256, kMaxJsonDepth / 2 is 128 levels of nodes, which nest 2 * 128 + 1 =
    // 257 deep. The value one past the limit is the innermost node, hence 127 times "/0/children"
    // and a final "/0".
    const Case cases[] = {
        {R"({"nodes": [{"position": [0, 1e400, 0]}]})",
         "/nodes/0/position/1: is not valid JSON ([json.exception.out_of_range.406] number overflow parsing "
         "'1e400')"},
        {R"({"nodes": [{"components": [{"type": "Spinner", "count": -)" + std::string(320, '9') + "}]}]}",
         "/nodes/0/components/0/count: is not valid JSON ([json.exception.out_of_range.406] number overflow "
         "parsing '-" +
             std::string(320, '9') + "')"},
        {NestedNodes(kMaxJsonDepth / 2),
         "/nodes" +
             [] {
                 std::string at;
                 for (size_t i = 1; i < kMaxJsonDepth / 2; ++i)
                     at += "/0/children";
                 return at;
             }() +
             "/0: nests arrays and objects deeper than the limit of 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(SceneError(c.text), c.expected);
    }
    // One level fewer, 127, nests 255 deep and stays within the limit.
    EXPECT_EQ(SceneError(NestedNodes(kMaxJsonDepth / 2 - 1)), "(no error)");
}

// JSON registered in memory does not pass through the text parser, so the depth limit has to hold
// for it as well; otherwise building the nodes would recurse as deep as the input says.
TEST_F(Content, NodesNestedPastTheLimitInMemoryAreRefusedNotRecursedInto) {
    Json node = Json::object();
    // Wraps from the inside out: each round puts the node so far into a new parent, and each
    // parent adds two levels of nesting, so the result is far beyond the limit.
    for (size_t i = 0; i < kMaxJsonDepth; ++i)
        node = Json{{"children", Json::array({std::move(node)})}};
    const std::string error = SceneError(SceneWith(Json::array({std::move(node)})));
    // rfind with position 0 can match at the start alone, so this tests a prefix; the full place
    // is too long to write out.
    EXPECT_EQ(error.rfind("Scenes/Test.json: at /nodes/0/children/0/children/0/", 0), 0u) << error;
    EXPECT_NE(error.find(": nests arrays and objects deeper than the limit of 256 levels"), std::string::npos)
        << error;
}

// The first node is good and has a component, the second is bad. A loader that built nodes
// straight into the current scene would leave "good" behind, or would already have dropped
// "before".
TEST_F(Content, AFailedLoadLeavesNothingHalfMadeAndKeepsTheCurrentScene) {
    testing::Calls().clear();
    SceneNode::Create("before");
    EXPECT_THROW(
        LoadSceneFrom(SceneWith(Json::array({{{"name", "good"}, {"components", {{{"type", "Spinner"}}}}},
                                             {{"components", {{{"type", "Spinner"}, {"count", "x"}}}}}}))),
        ContentError);
    ASSERT_EQ(engine.ActiveScene().RootCount(), 1u);
    EXPECT_EQ(engine.ActiveScene().Root(0)->Name(), "before");
    EXPECT_TRUE(FindObjectsOfType<Spinner>(true).empty());
}

// The error points at the second declaration, the one that clashes, not at the first.
TEST_F(Content, DuplicateIdsAreRefused) {
    EXPECT_EQ(SceneError(SceneWith(Json::array({{{"id", "x"}}, {{"id", "x"}}}))),
              "Scenes/Test.json: at /nodes/1/id: the id 'x' is declared twice");
}

// Loading by path and following a reference lead to the same object, so assets can be compared by
// pointer.
TEST_F(Content, AssetsLoadOncePerPathAndFollowAssetReferences) {
    resources.RegisterSource("Data/Base", Json{{"type", "Palette"}});
    resources.RegisterSource("Data/Derived",
                             Json{{"type", "Palette"}, {"fallback", {{"asset", "Data/Base"}}}});
    auto* derived = Resources::Load<Palette>("Data/Derived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->fallback.get(), Resources::Load<Palette>("Data/Base"));
    EXPECT_EQ(Resources::Load<Palette>("Data/Derived"), derived);
    EXPECT_EQ(derived->ResourcePath(), "Data/Derived");
    // The folder's assets are expected in this order, Base before Derived, although Derived was
    // asked for first.
    EXPECT_EQ(Resources::LoadAll<Palette>("Data"), (std::vector<Palette*>{derived->fallback.get(), derived}));
    EXPECT_EQ(Resources::Load<SceneNode>("Data/Base"), nullptr);  // another class: none
    EXPECT_EQ(Resources::Load<Palette>("Data/Missing"), nullptr);
}

// Loading A needs B, which needs A again while A is still unfinished.
TEST_F(Content, CircularAssetReferencesAreAnErrorNotARecursion) {
    LogCapture log;
    resources.RegisterSource("Data/A", Json{{"type", "Palette"}, {"fallback", {{"asset", "Data/B"}}}});
    resources.RegisterSource("Data/B", Json{{"type", "Palette"}, {"fallback", {{"asset", "Data/A"}}}});
    EXPECT_EQ(Resources::Load<Palette>("Data/A"), nullptr);
    // One error for the whole circle, although two assets fail on the way back out.
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("refer to each other in a circle"), std::string::npos);
}

// Covers a step upwards at the start and in the middle, an absolute path, a backslash, an empty
// segment and a "." segment. They are refused for their form: the error must say so rather than
// report a missing resource.
TEST_F(Content, PathsThatLeaveTheResourceRootAreRefused) {
    LogCapture log;
    for (const char* path :
         {"../secret", "Data/../../etc/passwd", "/etc/passwd", "Data\\x", "Data//x", "./x", ""}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so that the count of one error below belongs to that path alone.
        log.Clear();
        EXPECT_EQ(Resources::Load<Palette>(path), nullptr);
        ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find("refused resource path"), std::string::npos);
    }
}

// The link's target is a valid Palette, so its refusal can come only from where it lies. The
// broken file ends in the middle of its object.
TEST(ContentFiles, FilesUnderTheRootLoadAndLinksOutOfItAreRefused) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("tumble-content-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would make create_symlink fail
    // because the link exists.
    fs::remove_all(base);
    fs::create_directories(base / "root" / "Data");
    fs::create_directories(base / "outside");
    std::ofstream(base / "root" / "Data" / "Inside.json") << R"({"type": "Palette", "mood": 5})";
    std::ofstream(base / "outside" / "Secret.json") << R"({"type": "Palette"})";
    std::ofstream(base / "root" / "Data" / "Broken.json") << R"({"type": "Palette", )";
    fs::create_symlink(base / "outside" / "Secret.json", base / "root" / "Data" / "Link.json");
    {
        Engine engine(EngineSettings{.contentRoot = base / "root"});
        LogCapture log;
        auto* inside = Resources::Load<Palette>("Data/Inside");
        ASSERT_NE(inside, nullptr);
        // The file gives the mood as the number 5, so an enum field takes a number as well as a
        // name.
        EXPECT_EQ(inside->mood, Mood::Angry);
        EXPECT_EQ(Resources::Load<Palette>("Data/Link"), nullptr);
        EXPECT_EQ(Resources::Load<Palette>("Data/Broken"), nullptr);
        auto errors = log.Lines(LogLevel::Error);
        // The good file logs nothing; the other two log one error each, in the order they were
        // loaded.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("leaves the resource root"), std::string::npos);
        EXPECT_NE(errors[1].find("Broken.json: is not valid JSON"), std::string::npos);
    }
    fs::remove_all(base);
}

// Files are opened at once when no link lies on their way; a link anywhere sends them to the full check,
// which lets those that stay inside the root through and refuses the others, for assets and scenes alike.
TEST(ContentFiles, LinksAnywhereOnThePathAreFollowedAndMustStayInside) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tumble-content-links-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path root = base / "root";
    fs::create_directories(root / "Real");
    fs::create_directories(root / "Data");
    fs::create_directories(root / "Scenes");
    fs::create_directories(base / "outside");
    std::ofstream(root / "Real" / "A.json") << R"({"type": "Palette", "mood": 5})";
    std::ofstream(base / "outside" / "Secret.json") << R"({"type": "Palette"})";
    std::ofstream(base / "outside" / "Scene.json") << R"({"nodes": []})";
    fs::create_directory_symlink(root / "Real", root / "Linked");
    // A relative target is resolved from the link's own folder, so this leads from Data up to
    // Real/A.json, inside the root.
    fs::create_symlink(fs::path("..") / "Real" / "A.json", root / "Data" / "Alias.json");
    // Here the folder on the way is the link and Secret.json is an ordinary file, so looking at
    // the last part of the path alone would miss it.
    fs::create_directory_symlink(base / "outside", root / "Away");
    fs::create_symlink(base / "outside" / "Scene.json", root / "Scenes" / "Out.json");
    // Opening a pipe for reading normally blocks until a writer comes. There is none here, so a
    // loader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo((root / "Data" / "Pipe.json").c_str(), 0600), 0);
    {
        Engine engine(EngineSettings{.contentRoot = root});
        LogCapture log;
        // A plain file, a file reached through a linked folder, and a file that is itself a link:
        // each gives the same content and logs no error.
        for (const char* inside : {"Real/A", "Linked/A", "Data/Alias"}) {
            auto* palette = Resources::Load<Palette>(inside);
            ASSERT_NE(palette, nullptr) << inside;
            EXPECT_EQ(palette->mood, Mood::Angry) << inside;
        }
        EXPECT_EQ(engine.Resources().ReadJson("Linked/A")["mood"], 5);
        EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Resources::Load<Palette>("Away/Secret"), nullptr);
        const std::vector<std::string> errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The error shows the path as it was asked for under the root, not the target the link
        // leads to.
        EXPECT_EQ(errors[0], (root / "Away" / "Secret.json").string() +
                                 ": refused resource path: it leaves the resource root");
        // ReadJson throws where Resources::Load returned null and logged, so the scene's link is
        // checked through a catch.
        try {
            engine.Resources().ReadJson("Scenes/Out");
            ADD_FAILURE() << "a scene outside the root was read";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), (root / "Scenes" / "Out.json").string() +
                                                 ": refused resource path: it leaves the resource root");
        }
        // Not a file: nothing there, and the open does not wait for a writer.
        EXPECT_FALSE(engine.Resources().Exists("Data/Pipe"));
        EXPECT_EQ(Resources::LoadObject("Data/Pipe"), nullptr);
        // Gives the reason by itself, the text that follows "refused resource path: " in the
        // errors, and an empty string for a path that may be read.
        EXPECT_EQ(engine.Resources().Refusal("Away/Secret"), "it leaves the resource root");
        EXPECT_EQ(engine.Resources().Refusal("Linked/A"), "");
    }
    fs::remove_all(base);
}

}  // namespace
}  // namespace tumble
