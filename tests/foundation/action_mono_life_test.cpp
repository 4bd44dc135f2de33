/*
 * Loads a template from JSON whose ActionMonoLife calls methods by name on an ActionLifeLog, then
 * checks which calls arrive, and in which order, as copies are created, switched, disabled and
 * destroyed. The path runs from the JSON action lists through the registered method names to one
 * static list of strings, which the fixture clears before each test. A last test adds the
 * component in code, with empty lists and one listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/action_mono_life.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "support/engine_fixture.h"

namespace tumble {

// The target of the wired actions: each method writes its name down.
class ActionLifeLog : public Component {
public:
    // One list for the whole process: a template and its copies write to the same place, so it
    // would also show a template that ran something.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Awake() { Calls().push_back("Awake"); }
    void Enable() { Calls().push_back("Enable"); }
    void Start() { Calls().push_back("Start"); }
    void Disable() { Calls().push_back("Disable"); }
    void Destroyed() { Calls().push_back("Destroyed"); }
    void Note(std::string text) { Calls().push_back("Note " + text); }
};

// The JSON calls find these methods by the names given here, so both spellings must match.
TUMBLE_REGISTER(ActionLifeLog) {
    t.Base<Component>()
        .Method("Awake", &ActionLifeLog::Awake)
        .Method("Enable", &ActionLifeLog::Enable)
        .Method("Start", &ActionLifeLog::Start)
        .Method("Disable", &ActionLifeLog::Disable)
        .Method("Destroyed", &ActionLifeLog::Destroyed)
        .Method("Note", &ActionLifeLog::Note);
}

namespace {

// The target #log is the child whose id is log in the same template.
Json Call(const char* method) {
    return Json{{"target", "#log"}, {"method", method}};
}

class ActionMonoLifeTest : public testing::EngineFixture {
protected:
    std::vector<std::string>& calls = ActionLifeLog::Calls();

    void SetUp() override { calls.clear(); }

    SceneNode* LoadLever(bool active) {
        engine.Resources().RegisterSource(
            "Templates/Lever",
            Json{{"node",
                  {{"name", "Lever"},
                   {"active", active},
                   {"components",
                    {{{"type", "ActionMonoLife"},
                      {"AwakeAction", {Call("Awake")}},
                      {"OnEnableAction",
                       {Call("Enable"), {{"target", "#log"}, {"method", "Note"}, {"argument", "lit"}}}},
                      {"StartAction", {Call("Start")}},
                      {"OnDisableAction", {Call("Disable")}},
                      {"OnDestroyAction", {Call("Destroyed")}}}}},
                   {"children",
                    {{{"name", "Log"}, {"id", "log"}, {"components", {{{"type", "ActionLifeLog"}}}}}}}}}});
        // This is the template itself; callers instantiate it to get a running copy.
        return Resources::Load<SceneNode>("Templates/Lever");
    }
};

TEST_F(ActionMonoLifeTest, WiredActionsRunAtTheirLifeCycleMomentsInOrder) {
    SceneNode* source = LoadLever(true);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(calls.empty());  // a template runs nothing

    SceneNode* lever = Instantiate(*source);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "Enable", "Note lit"}));

    // Start waits for a frame and comes once, however many frames follow.
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "Enable", "Note lit", "Start"}));

    calls.clear();
    lever->SetActive(false);
    lever->SetActive(true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Disable", "Enable", "Note lit"}));

    calls.clear();
    // Destroy takes effect in the next frame, so nothing is recorded yet.
    Destroy(lever);
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Disable", "Destroyed"}));
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(ActionMonoLifeTest, AnInactiveCopyWaitsForItsActivationAndADisabledComponentOnlyIsCreated) {
    SceneNode* lever = Instantiate(*LoadLever(false));
    Frame();
    EXPECT_TRUE(calls.empty());
    lever->SetActive(true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "Enable", "Note lit", "Start"}));

    calls.clear();
    lever->GetComponent<ActionMonoLife>()->SetEnabled(false);
    // The copy is active but its component is disabled, so it adds Awake and neither Enable nor
    // Start; the Disable before it came from the first lever.
    SceneNode* second = Instantiate(*lever);  // copies the disabled state
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Disable", "Awake"}));
    ASSERT_NE(second, nullptr);
}

TEST_F(ActionMonoLifeTest, ListsWithoutCallsDoNothing) {
    SceneNode* node = SceneNode::Create("Plain");
    auto* life = node->AddComponent<ActionMonoLife>();
    ASSERT_NE(life, nullptr);
    int listened = 0;
    life->OnDisableAction.AddListener([&] { ++listened; });
    Frame();
    // Unlike Destroy this acts at once: the listener is counted without another frame.
    DestroyImmediate(node);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace tumble
