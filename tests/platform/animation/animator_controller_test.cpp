/*
 * Checks that animator controllers are validated when they load, and that valid ones can be
 * searched and written back. A table of faulty controllers runs through one parameterised test,
 * which expects the exact error text with the JSON path of the fault. Another test loads a faulty
 * controller from disk and reads the error's file, location and message separately. The remaining
 * tests load valid controllers from memory, look up states and parameters, and write a state back
 * to JSON.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/animator_controller.h"
#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/serialization/json_utility.h"

namespace tumble {
namespace {

// A small valid state for cases whose fault lies elsewhere. It loops and names no next state,
// since the two together are refused.
Json Idle() {
    return {{"name", "Idle"}, {"loop", true}};
}

// One faulty controller. `what` becomes part of the test's name, and `json` leaves out the type,
// which the test adds before registering it.
struct BadController {
    const char* what;
    Json json;
    const char* error;  // the whole ContentError text
};

class AnimatorControllerLoading : public ::testing::TestWithParam<BadController> {
protected:
    // GoogleTest builds a new fixture for each parameter, so each case has its own engine and can
    // register its controller under the same path.
    Engine engine;
};

// Loads the same faulty source twice: LoadOrThrow must throw the full text, then Load must return
// null and log that text.
TEST_P(AnimatorControllerLoading, BadContentNamesTheFileAndThePlace) {
    // A copy, because the parameter itself is const and the type still has to be added.
    Json json = GetParam().json;
    json["type"] = "AnimatorController";
    engine.Resources().RegisterSource("Anim/Bad", json);
    try {
        engine.Resources().LoadOrThrow("Anim/Bad");
        // FAIL returns from the test at once, so the second load is tried only after the first has
        // thrown.
        FAIL() << "loaded without an error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
    // Nothing half-made stays behind: a later load fails the same way.
    LogCapture log;
    // The log capture starts after the first load, so the message found in it comes from this
    // second attempt.
    EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(GetParam().error));
}

// Paths in the errors count from 0, so /states/1 is the second state. In IntTestedAsABool the
// condition gives no mode and the error speaks of True, the mode used when none is given.
// 18446744073709551615 is 2^64 - 1, too large even for a signed 64-bit integer, and 1e39 lies
// above the largest float, about 3.4e38. The lambda at the end turns `what` into the test name, so
// each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerLoading,
    ::testing::Values(
        BadController{
            "TransitionToAnUnknownState",
            {{"states", {{{"name", "Idle"}, {"transitions", {{{"to", "Atack"}, {"hasExitTime", true}}}}}}}},
            "Anim/Bad.json: at /states/0/transitions/0/to: no state is named 'Atack'"},
        BadController{
            "ConditionOnAnUnknownParameter",
            {{"states",
              {Idle(),
               {{"name", "Run"},
                {"transitions", {{{"to", "Idle"}, {"conditions", {{{"parameter", "Go"}}}}}}}}}}},
            "Anim/Bad.json: at /states/1/transitions/0/conditions/0/parameter: no parameter is named 'Go'"},
        BadController{"TriggerComparedWithANumber",
                      {{"parameters", {{{"name", "Parry"}, {"kind", "Trigger"}}}},
                       {"anyStateTransitions",
                        {{{"to", "Idle"}, {"conditions", {{{"parameter", "Parry"}, {"mode", "Greater"}}}}}}},
                       {"states", {Idle()}}},
                      "Anim/Bad.json: at /anyStateTransitions/0/conditions/0/mode: the Trigger parameter "
                      "'Parry' cannot be "
                      "tested with Greater"},
        BadController{
            "IntTestedAsABool",
            {{"parameters", {{{"name", "Counter"}, {"kind", "Int"}}}},
             {"anyStateTransitions", {{{"to", "Idle"}, {"conditions", {{{"parameter", "Counter"}}}}}}},
             {"states", {Idle()}}},
            "Anim/Bad.json: at /anyStateTransitions/0/conditions/0/mode: the Int parameter 'Counter' cannot "
            "be "
            "tested with True"},
        BadController{
            "IntComparedWithAFraction",
            {{"parameters", {{{"name", "Counter"}, {"kind", "Int"}}}},
             {"anyStateTransitions",
              {{{"to", "Idle"},
                {"conditions", {{{"parameter", "Counter"}, {"mode", "Equals"}, {"threshold", 1.5}}}}}}},
             {"states", {Idle()}}},
            "Anim/Bad.json: at /anyStateTransitions/0/conditions/0/threshold: the Int parameter 'Counter' is "
            "compared with a whole number"},
        BadController{
            "TransitionWithoutConditionOrExitTime",
            {{"states", {{{"name", "Idle"}, {"transitions", {{{"to", "Idle"}}}}}}}},
            "Anim/Bad.json: at /states/0/transitions/0: a transition needs a condition or an exit time"},
        BadController{"StateDeclaredTwice",
                      {{"states", {Idle(), Idle()}}},
                      "Anim/Bad.json: at /states/1/name: the state 'Idle' is declared twice"},
        BadController{"ParameterDeclaredTwice",
                      {{"parameters", {{{"name", "A"}, {"kind", "Bool"}}, {{"name", "A"}, {"kind", "Int"}}}}},
                      "Anim/Bad.json: at /parameters/1/name: the parameter 'A' is declared twice"},
        BadController{"DefaultOfTheWrongKind",
                      {{"parameters", {{{"name", "Active"}, {"kind", "Bool"}, {"default", 3}}}}},
                      "Anim/Bad.json: at /parameters/0/default: the default of the Bool parameter 'Active' "
                      "must be true "
                      "or false"},
        BadController{
            "IntDefaultOfAllSixtyFourBits",
            {{"parameters", {{{"name", "Count"}, {"kind", "Int"}, {"default", 18446744073709551615u}}}}},
            "Anim/Bad.json: at /parameters/0/default: the default of the Int parameter 'Count' "
            "must be a whole number"},
        BadController{"FloatDefaultNoFloatHolds",
                      {{"parameters", {{{"name", "Speed"}, {"kind", "Float"}, {"default", 1e39}}}}},
                      "Anim/Bad.json: at /parameters/0/default: the default of the Float parameter 'Speed' "
                      "must be a number a float holds"},
        BadController{"NextStateUnknown",
                      {{"states", {{{"name", "Hide"}, {"length", 0.2}, {"next", "Empt"}}}}},
                      "Anim/Bad.json: at /states/0/next: no state is named 'Empt'"},
        BadController{
            "LoopingStateWithANext",
            {{"states", {{{"name", "Spin"}, {"loop", true}, {"next", "Spin"}}}}},
            "Anim/Bad.json: at /states/0/next: a looping state never ends, so it cannot have a next state"},
        BadController{"NegativeSpeed",
                      {{"states", {{{"name", "Spin"}, {"speed", -1}}}}},
                      "Anim/Bad.json: at /states/0/speed: a state's speed is 0 or more"},
        BadController{"UnknownDefaultState",
                      {{"defaultState", "Idel"}, {"states", {Idle()}}},
                      "Anim/Bad.json: at /defaultState: no state is named 'Idel'"},
        BadController{"UnknownBehaviourClass",
                      {{"states", {{{"name", "Idle"}, {"behaviours", {{{"type", "NoSuchBehaviour"}}}}}}}},
                      "Anim/Bad.json: at /states/0/behaviours/0/type: unknown class 'NoSuchBehaviour'"},
        BadController{"MissingClip",
                      {{"states", {{{"name", "Idle"}, {"clip", {{"asset", "Clips/Nowhere"}}}}}}},
                      "Anim/Bad.json: at /states/0/clip: no resource at 'Clips/Nowhere'"}),
    [](const ::testing::TestParamInfo<BadController>& info) { return std::string(info.param.what); });

// The in-memory cases report a name built from the resource path; here the error must carry the
// full path of the file that was read.
TEST(AnimatorControllerFile, ErrorsNameTheFileOnDisk) {
    namespace fs = std::filesystem;
    // The process id keeps parallel test processes apart.
    fs::path root = fs::temp_directory_path() / ("tumble-anim-" + std::to_string(::getpid()));
    fs::create_directories(root / "Anim");
    // The only state is Open, so its next state, Shut, cannot be resolved. The temporary stream
    // closes with the statement, which puts the text on disk before the load.
    std::ofstream(root / "Anim" / "Door.json")
        << R"({"type": "AnimatorController", "states": [{"name": "Open", "length": 1, "next": "Shut"}]})";
    {
        // The engine lives in its own block, so it is destroyed before the directory it reads from
        // is removed.
        EngineSettings settings;
        settings.contentRoot = root;
        Engine engine(settings);
        try {
            engine.Resources().LoadOrThrow("Anim/Door");
            // ADD_FAILURE lets the test go on, so the directory is still removed at the end; FAIL
            // would return before that.
            ADD_FAILURE() << "loaded without an error";
        } catch (const ContentError& e) {
            // The error's parts on their own; the parameterised cases show them joined as file,
            // "at" location, then message.
            EXPECT_EQ(e.File(), (root / "Anim" / "Door.json").string());
            EXPECT_EQ(e.Location(), "/states/0/next");
            EXPECT_EQ(e.Message(), "no state is named 'Shut'");
        }
    }
    fs::remove_all(root);
}

// One controller serves both hits and misses: an unknown state gives index -1, an unknown
// parameter a null pointer.
TEST(AnimatorControllerLookups, StatesAndParametersAreFoundByNameAndHash) {
    Engine engine;
    engine.Resources().RegisterSource(
        "Anim/Door",
        {{"type", "AnimatorController"},
         {"parameters",
          {{{"name", "Open"}, {"kind", "Bool"}, {"default", true}},
           {{"name", "N"}, {"kind", "Int"}, {"default", -2}}}},
         {"states",
          {{{"name", "Shut"}, {"loop", true}}, {{"name", "Opening"}, {"length", 0.5}, {"next", "Shut"}}}}});
    // Load gives null on an error instead of throwing, so the assertion below has to come before c
    // is used.
    auto* c = Resources::Load<AnimatorController>("Anim/Door");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->StateIndex("Opening"), 1);
    EXPECT_EQ(c->StateIndex("Closing"), -1);
    EXPECT_EQ(c->DefaultStateIndex(), 0);  // no default state named: the first
    // Opening has no clip, so its length is the 0.5 written in the content.
    EXPECT_FLOAT_EQ(c->FindState("Opening")->Length(), 0.5f);
    EXPECT_EQ(c->FindState("Shut")->Length(), 0) << "no length, no clip";
    ASSERT_NE(c->FindParameter("Open"), nullptr);
    // Open defaults to true and N to -2, so the defaults read back differ from plain false and 0.
    EXPECT_TRUE(c->FindParameter("Open")->DefaultBool());
    EXPECT_EQ(c->FindParameter("N")->DefaultInt(), -2);
    EXPECT_EQ(c->FindParameter("Closed"), nullptr);
}

}  // namespace
}  // namespace tumble

namespace tumble {
namespace {

// Takes a state through a load and back to JSON, to show that a behaviour keeps both its class
// name and its own field.
TEST(AnimatorControllerWriting, AStateWritesItsBehavioursWithTheirClassAndFields) {
    Engine engine;
    // The behaviour's class is named only by the string in "type"; the loader has to find it by
    // that name.
    engine.Resources().RegisterSource(
        "Anim/Written", {{"type", "AnimatorController"},
                         {"states",
                          {{{"name", "Open"},
                            {"loop", true},
                            {"behaviours", {{{"type", "AnimTestRecorder"}, {"label", "door"}}}}}}}});
    auto* c = Resources::Load<AnimatorController>("Anim/Written");
    ASSERT_NE(c, nullptr);
    // Parsed again before comparing, so spacing and the order of fields in the written text do not
    // matter.
    Json written = Json::parse(JsonUtility::ToJson(c->states[0]));
    EXPECT_EQ(written["name"], "Open");
    // The whole list is compared, so an additional field or a second behaviour in the output would
    // fail here too.
    EXPECT_EQ(written["behaviours"], Json::parse(R"([{"type": "AnimTestRecorder", "label": "door"}])"));
}

}  // namespace
}  // namespace tumble
