/*
 * Runs the whole program through RunTumble, or in a child process that can be killed, and checks
 * its result, its report and what it stored. The components registered here give the small test
 * scenes something that scripts and console commands can reach, and their effects come back as bus
 * events, log lines or preference changes. The Program fixture supplies a temporary folder; a test
 * writes content and often a script into it, runs, and then compares timeline entries by kind.
 * Preferences persist between runs that name the same file, so a test that needs a fresh start has
 * to use another file or remove it.
 */
#include "app/program.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/program_child.h"
#include "foundation/event_mgr.h"
#include "foundation/save_system.h"
#include "input/input_mgr.h"
#include "platform/content/registration.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/text/text_form.h"
#include "platform/time/clock.h"
#include "platform/ui/pointer_events.h"
#include "tests/support/program_run.h"

namespace tumble {

// Saves one value before its first frame, so that a run shows where the save slots go.
class ProgramTestSaver : public Component {
protected:
    // The save-slot test looks for this key and value in the slot file.
    void OnStart() override { SaveSystem::Save("visits", 1); }
};

// Scene JSON names components by their registered class, so this entry is what lets a test scene
// hold the saver. An unknown name ends the run as bad content.
TUMBLE_REGISTER(ProgramTestSaver) {
    t.Base<Component>();
}

// What a script reaches in the test scene: bus handlers, methods by name, a button's click.
class ProgramTestProbe : public Component {
public:
    // Raising an event gives a button click a visible result: OnFoodEat shows up among the bus
    // entries of the report.
    void Clicked() { EventMgr::CallEvent(EventId::OnFoodEat); }
    // This is the stored key behind the report's Coin lines, so one call can be checked in the
    // timeline, in the final state and on disk.
    void SetCoins(int32_t coins) { Prefs::SetInt("CurrentCoinNum", coins); }
    // The exception's text has to come back in the answer to the command, and the run has to go on
    // after it.
    void Fail() { throw std::runtime_error("the probe fails"); }
    void OnDeath() { ++deaths; }
    void OnScore(int32_t score) { scores += score; }
    int32_t deaths = 0;
    int32_t scores = 0;

protected:
    // The two handlers differ in kind on purpose of the checks: PlayerDeath takes no argument and
    // ScoreAdd takes an integer. That gives the script a raise that fits, one of the wrong type
    // and one with the argument left out. GameStart gets no handler here and is reported so.
    void OnStart() override {
        EventMgr::AddHandler(EventId::PlayerDeath, Delegate<void()>::Bind<&ProgramTestProbe::OnDeath>(this));
        EventMgr::AddHandler<int32_t>(EventId::ScoreAdd,
                                      Delegate<void(int32_t)>::Bind<&ProgramTestProbe::OnScore>(this));
    }
};

// The names given here are the ones a script can call. "Jump" is absent, which makes the call to
// it fail, and the two bus handlers are absent because their delegates reach them directly.
TUMBLE_REGISTER(ProgramTestProbe) {
    t.Base<Component>()
        .Method("Clicked", &ProgramTestProbe::Clicked)
        .Method("SetCoins", &ProgramTestProbe::SetCoins)
        .Method("Fail", &ProgramTestProbe::Fail);
}

// Logs the pointer events it receives, and each frame where the mouse pointer is and which controls the
// player uses, when they change: what touch, aim and inputType entries reach.
class ProgramTestPad : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& e) override { Heard("down", e); }
    void OnDrag(const PointerEventData& e) override { Heard("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Heard("up", e); }

protected:
    // Both values are compared with those of the frame before, so a steady pointer logs nothing.
    // The starting values, (0, 0) and Touch, count as already seen: the first lines logged are the
    // first real changes, as the pad test expects.
    void OnFrame() override {
        const Vector2 mouse(Input::mousePosition());
        if (mouse != mouse_) Log::Info("pointer at " + TextForm(mouse));
        mouse_ = mouse;
        if (InputMgr::InputType() != type_)
            Log::Info(std::string("controls ") + tumble::ToString(InputMgr::InputType()));
        type_ = InputMgr::InputType();
    }

private:
    // The three handlers share one wording, and the test picks these lines out of the log by the
    // prefix "pad ".
    void Heard(std::string_view what, const PointerEventData& e) {
        Log::Info(fmt::format("pad {} finger {} at {}", what, e.pointerId, TextForm(e.position)));
    }
    Vector2 mouse_{0, 0};
    InputType type_ = InputType::Touch;
};

TUMBLE_REGISTER(ProgramTestPad) {
    t.Base<Component>();
}

// Walks its node by the keyboard's "Horizontal" and "Vertical" at `speed` units per second: a player that
// needs no physics, for the report's path.
class ProgramTestWalker : public Component {
public:
    float speed = 2;

protected:
    void OnFrame() override {
        // Raw axes are unsmoothed, so a held key gives a full step from its first frame. At speed
        // 2 and a frame of 0.05 s a step is 0.1 units, D along +x and W along +z.
        const Vector3 step{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
        Node().SetPosition(Node().Position() + step * speed * Time::deltaTime());
    }
};

// Registering the field lets a scene set it. The walking scene here leaves it out and so keeps the
// default of 2.
TUMBLE_REGISTER(ProgramTestWalker) {
    t.Base<Component>().Field("speed", &ProgramTestWalker::speed);
}

namespace {

namespace fs = std::filesystem;

using testing::RunTumble;

// The scene the command tests run in: a probe, an overlay canvas with a button wired to it, and a window.
constexpr std::string_view kProbeScene = R"({"nodes": [
    {"name": "Probe", "id": "probe", "components": [{"type": "ProgramTestProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [
            {"type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "anchoredPosition": [-20, 10], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "#probe", "method": "Clicked"}]}]},
        {"name": "Wnd", "components": [{"type": "UIRect"}, {"type": "UIWindowEntity"}]}]}
]})";

// The timeline entries of one kind in a JSON report, as "kind: text" lines.
std::vector<std::string> Entries(const Json& report, std::string_view kind) {
    // Timeline order is kept but the times are dropped, so a comparison with this list checks what
    // happened and in which order, not when.
    std::vector<std::string> found;
    for (const Json& e : report["timeline"])
        if (e["kind"] == kind) found.push_back(e["text"].get<std::string>());
    return found;
}

// Holds the temporary folder of one test. SetUp creates it and TearDown removes it with its
// content, which also gives the next test in the same process an empty start under the same path.
class Program : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("tumble-program-" + std::to_string(::getpid()));
    // Runs are given this file explicitly, which keeps their stored values apart from the user's
    // default preferences.
    std::string prefs = (dir / "prefs.sqlite3").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a content root with one project file and one scene, and returns its path. A second
    // call in the same test overwrites these two files but leaves others under the root in place.
    fs::path MakeContent(const std::string& project, const std::string& scene) {
        fs::path root = dir / "content";
        fs::create_directories(root / "Scenes");
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before a run can open the file.
        std::ofstream(root / "project.json") << project;
        std::ofstream(root / "Scenes" / "Default.json") << scene;
        return root;
    }
};

// A run on the shipped content with the text report. Thirty frames make 0.50 s of game time, so
// the step without a --dt option is a sixtieth of a second.
TEST_F(Program, BootsTheDemoContentAndReportsWhatRan) {
    std::string out, err;
    ProgramResult result =
        RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--frames", "30", "--prefs", prefs}, out, err);
    EXPECT_EQ(result, ProgramResult::Ok) << err;
    EXPECT_NE(out.find("from scene 0 \"Default\""), std::string::npos) << out;
    EXPECT_NE(out.find("     0.00  scene     Default entered (build index 0)"), std::string::npos) << out;
    EXPECT_NE(out.find("Ran 30 frames: 0.50 s of game time"), std::string::npos) << out;
    EXPECT_NE(out.find("Persisted state:"), std::string::npos) << out;
    // The leading space matters: without it a count such as "10 errors" would match too.
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

// Thirty frames cover half a second, so the two entries for D come due while the one at 60 s does
// not. The run must still end at its frame limit, count three entries and say that some were left
// over.
TEST_F(Program, StartsInAChosenSceneAndFeedsAnInputScript) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << R"([{"time": 0.1, "event": "keyDown", "key": "D"},
                                 {"time": 0.3, "event": "keyUp", "key": "D"},
                                 {"time": 60, "event": "keyDown", "key": "Space"}])";
    std::string out, err;
    ProgramResult result = RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--scene", "10", "--frames", "30",
                                      "--input", script.string(), "--prefs", prefs},
                                     out, err);
    EXPECT_EQ(result, ProgramResult::Ok) << err;
    EXPECT_NE(out.find("from scene 10 \"Arena\""), std::string::npos) << out;
    EXPECT_NE(out.find("input.json (3 entries)"), std::string::npos) << out;
    EXPECT_NE(out.find("the script had entries not yet due"), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

// Four starts that must be refused: an unknown key name, a call without a method, a script file
// that is absent and a scene index that is not in the project.
TEST_F(Program, ABadInputScriptOrSceneIndexIsBadContent) {
    const fs::path script = dir / "input.json";
    std::ofstream(script) << R"([{"time": 0, "event": "keyDown", "key": "NoSuchKey"}])";
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--input", script.string(), "--prefs", prefs},
                        out, err),
              ProgramResult::BadContent);
    // The message gives the file, the line of the entry and the JSON path of the bad value inside
    // the script.
    EXPECT_NE(err.find("input.json:1: at /0/key"), std::string::npos) << err;
    // The first entry is valid, so the path in the message must point at index 1. Both entries
    // stand on the first line of the file, which is why the line number stays 1.
    std::ofstream(script) << R"([{"time": 0, "raise": "PlayerDeath"}, {"time": 1, "call": {"target": "A"}}])";
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--input", script.string(), "--prefs", prefs},
                        out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("input.json:1: at /1/call: a call needs a \"method\""), std::string::npos) << err;
    // The valid first entry must not have run either: a script is checked as a whole before
    // anything is reported.
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--input", (dir / "none.json").string(),
                         "--prefs", prefs},
                        out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("none.json"), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_EQ(RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--scene", "99", "--prefs", prefs}, out, err),
              ProgramResult::BadContent);
    EXPECT_NE(err.find("no scene has the build index 99"), std::string::npos) << err;
}

// Sends each kind of command through a script, with good and bad forms side by side, then checks
// the answers and the traces the good ones left in the game.
TEST_F(Program, ScriptCommandsReachTheBusMethodsButtonsClockAndAdvertising) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kProbeScene));
    const fs::path script = dir / "commands.json";
    // Several entries share a time and must run in the order of the file, since the answers below
    // are compared as an ordered list. A component is reachable by the name of its node as well as
    // by its class name, so both SetCoins calls hit the same probe.
    std::ofstream(script) << R"([
        {"time": 0.1, "raise": "PlayerDeath"},
        {"time": 0.1, "raise": "ScoreAdd", "argument": 7},
        {"time": 0.1, "raise": "ScoreAdd", "argument": "seven"},
        {"time": 0.1, "raise": "ScoreAdd"},
        {"time": 0.1, "raise": "GameStart", "argument": 1},
        {"time": 0.2, "call": {"target": "Probe", "method": "SetCoins", "argument": 1100}},
        {"time": 0.2, "call": {"target": "ProgramTestProbe", "method": "SetCoins", "argument": 1200}},
        {"time": 0.2, "call": {"target": "Nobody", "method": "SetCoins", "argument": 1}},
        {"time": 0.2, "call": {"target": "Probe", "method": "Jump"}},
        {"time": 0.2, "call": {"target": "Probe", "method": "Fail"}},
        {"time": 0.3, "click": "Canvas/Button"},
        {"time": 0.3, "click": "Canvas/Nothing"},
        {"time": 0.3, "call": {"target": "Canvas/Wnd", "method": "OnHide"}},
        {"time": 0.4, "clock": "2026-06-06T20:00:00Z"},
        {"time": 0.4, "clock": "-90m"},
        {"time": 0.4, "ad": "Complete"}
    ])";
    std::string out, err;
    LogCapture log;
    // Six entries are meant to fail, so the run finishes with ErrorsLogged. A failed command does
    // not stop the ones after it.
    EXPECT_EQ(RunTumble({"--content", root.string(), "--input", script.string(), "--prefs", prefs, "--report",
                         "json"},
                        out, err),
              ProgramResult::ErrorsLogged)
        << err;
    const Json report = Json::parse(out);
    // The tap lands on the button's centre. Its corner is anchored at the bottom right of a view
    // 1280 wide, moved by (-20, 10), so with a size of 200 x 100 it covers x 1060 to 1260 and y 10
    // to 110, with the centre at (1160, 60). The relative clock entry of -90 minutes is shown as
    // -5400 s and moves the clock just set from 20:00 to 18:30.
    EXPECT_EQ(
        Entries(report, "script"),
        (std::vector<std::string>{
            "raise PlayerDeath: raised PlayerDeath: 1 handler",
            "raise ScoreAdd 7: raised ScoreAdd with 7: 1 handler",
            "raise ScoreAdd \"seven\": failed: ScoreAdd takes int: expected an integer, found a string",
            "raise ScoreAdd: failed: the handlers of ScoreAdd take an argument; give one",
            "raise GameStart 1: raised GameStart: no handler",
            "call Probe.SetCoins 1100: called SetCoins on Probe (ProgramTestProbe)",
            "call ProgramTestProbe.SetCoins 1200: called SetCoins on Probe (ProgramTestProbe)",
            "call Nobody.SetCoins 1: failed: no scene object or component named \"Nobody\"",
            "call Probe.Jump: failed: 'Probe' has no method 'Jump'",
            "call Probe.Fail: failed: the probe fails",
            "click Canvas/Button: tapped Button at (1160.00, 60.00)",
            "click Canvas/Nothing: failed: no active node at \"Canvas/Nothing\"",
            "call Canvas/Wnd.OnHide: called OnHide on Wnd (UIWindowEntity)",
            "clock 2026-06-06T20:00:00.0000000+00:00: the wall clock reads 2026-06-06T20:00:00.0000000+00:00",
            "clock -5400s: the wall clock reads 2026-06-06T18:30:00.0000000+00:00",
            "ad Complete: the next rewarded advertisements end: Complete"}));
    // The tap went through the input driver and the UI: the button's wired call raised a bus event.
    EXPECT_EQ(Entries(report, "bus"),
              (std::vector<std::string>{"PlayerDeath", "ScoreAdd", "GameStart", "OnFoodEat"}));
    // The preference file is new, so the first write has no old value to show. The failed call to
    // "Nobody" with 1 must leave no line here.
    EXPECT_EQ(Entries(report, "currency"),
              (std::vector<std::string>{"Coin absent -> 1100", "Coin 1100 -> 1200"}));
    // A method called by a script has to show its effect in the report like one called by the
    // game.
    EXPECT_EQ(Entries(report, "window"), (std::vector<std::string>{"UIWindowEntity \"Wnd\" closed"}));
    // The state holds the value after the last write.
    EXPECT_EQ(report["state"]["CurrentCoinNum"], 1200);
    // The six are the two bad ScoreAdd raises, the unknown target, the missing method, the
    // throwing method and the click on a missing node.
    EXPECT_EQ(report["log"]["errors"], 6);
    EXPECT_TRUE(log.Contains(script.string() + ":11: call Probe.Fail: the probe fails"));
}

// A pad in the bottom left corner, 200 x 200 pixels with its centre at (200, 200), and a camera looking at
// the world's origin along +z.
constexpr std::string_view kPadScene = R"({"nodes": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Target", "position": [0, 0, 0]},
    {"name": "Behind", "position": [0, 0, -20]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pad", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
             "anchoredPosition": [200, 200], "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "ProgramTestPad"}]}]}
]})";

// Follows touches from the script through the input driver and the UI to the pad's handlers, and
// aims through the camera to the mouse position. The report shows what was asked for, and the log
// shows what the component received.
TEST_F(Program, ScriptTouchesDragOnAUINodeAimTheMouseAndChooseTheControls) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kPadScene));
    const fs::path script = dir / "touches.json";
    // An entry without "finger" uses finger 0. The pad covers 100 to 300 on both axes, so the
    // offsets of 60 and 50 pixels stay on it. The first "up" names no place and lifts where the
    // finger was; the second names a new one, which the pad must hear as a drag before the
    // release.
    std::ofstream(script) << R"([
        {"time": 0.1, "touch": "down", "at": "Canvas/Pad", "finger": 1},
        {"time": 0.2, "touch": "move", "at": "Canvas/Pad", "by": [0, 60], "finger": 1},
        {"time": 0.3, "touch": "up", "finger": 1},
        {"time": 0.4, "touch": "down", "at": "Canvas/Pad", "by": [-50, 0]},
        {"time": 0.5, "touch": "up", "at": "Canvas/Pad", "by": [50, 0]},
        {"time": 0.6, "touch": "down", "at": "Canvas/Gone"},
        {"time": 0.7, "aim": "Target"},
        {"time": 0.8, "aim": [0, 2.8867513, 0]},
        {"time": 0.9, "aim": "Behind"},
        {"time": 1.0, "inputType": "Keyboard"}
    ])";
    std::string out, err;
    LogCapture log;
    // The touch on a missing node and the aim behind the camera fail by design, hence
    // ErrorsLogged.
    EXPECT_EQ(RunTumble({"--content", root.string(), "--input", script.string(), "--prefs", prefs, "--report",
                         "json"},
                        out, err),
              ProgramResult::ErrorsLogged)
        << err;
    const Json report = Json::parse(out);
    // For the second aim, half the view height is 360 pixels for 5.77 units at that distance.
    // 2.887 units are half of that, 180 pixels, which puts the pointer at 360 + 180 = 540.
    // "Behind" stands at z -20 while the camera is at -10 and looks along +z, so it has no place
    // on the screen.
    EXPECT_EQ(Entries(report, "script"),
              (std::vector<std::string>{
                  "touch down finger 1 at Canvas/Pad: finger 1 down at (200.00, 200.00)",
                  "touch move finger 1 at Canvas/Pad by (0.00, 60.00): finger 1 moved to (200.00, 260.00)",
                  "touch up finger 1: finger 1 lifted",
                  "touch down finger 0 at Canvas/Pad by (-50.00, 0.00): finger 0 down at (150.00, 200.00)",
                  "touch up finger 0 at Canvas/Pad by (50.00, 0.00): finger 0 lifted at (250.00, 200.00)",
                  "touch down finger 0 at Canvas/Gone: failed: no active node at \"Canvas/Gone\"",
                  "aim at Target: the pointer at (640.00, 360.00) over (0.00, 0.00, 0.00)",
                  // Half the view's height above the centre: a 60 degree view at 10 units reaches 5.77.
                  "aim at (0.00, 2.89, 0.00): the pointer at (640.00, 540.00) over (0.00, 2.89, 0.00)",
                  "aim at Behind: failed: (0.00, 0.00, -20.00) is behind the main camera",
                  "inputType Keyboard: the player's controls read Keyboard"}));
    std::vector<std::string> heard;
    // The engine may log other Info lines, and the comparison below is exact, so lines are kept by
    // how they start. rfind with position 0 matches at the start alone.
    for (const std::string& line : log.Lines(LogLevel::Info))
        if (line.rfind("pad ", 0) == 0 || line.rfind("pointer ", 0) == 0 || line.rfind("controls ", 0) == 0)
            heard.push_back(line);
    // The touches add no "pointer at" line between them, so they do not move the mouse. The failed
    // aim adds none either: the pointer stays where the aim before it put it.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "pad down finger 1 at (200.00, 200.00)", "pad drag finger 1 at (200.00, 260.00)",
                         "pad up finger 1 at (200.00, 260.00)", "pad down finger 0 at (150.00, 200.00)",
                         "pad drag finger 0 at (250.00, 200.00)", "pad up finger 0 at (250.00, 200.00)",
                         "pointer at (640.00, 360.00)", "pointer at (640.00, 540.00)", "controls Keyboard"}));
    EXPECT_EQ(report["log"]["errors"], 2);
}

// A player walked by keys, a chest and a two-way lever.
constexpr std::string_view kWalkScene = R"({"nodes": [
    {"name": "Hero", "tag": "Player", "position": [1, 0, 0], "components": [{"type": "ProgramTestWalker"}]},
    {"name": "Chest", "position": [3, 0, 1], "components": [{"type": "Interactable"}]},
    {"name": "Lever", "components": [{"type": "Switch", "switchMode": "TwoWay"}]}
]})";

// Checks the player's part of the report: position samples at fixed intervals, interactions,
// switches and the totals built from them.
TEST_F(Program, TheReportShowsThePlayersPathAtIntervalsItsInteractionsAndSwitches) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kWalkScene));
    const fs::path script = dir / "walk.json";
    // Releasing D and pressing W share the time 1.25, so the walk turns the corner without a frame
    // of standing still or of moving diagonally.
    std::ofstream(script) << R"([
        {"time": 0.25, "event": "keyDown", "key": "D"},
        {"time": 1.25, "event": "keyUp", "key": "D"},
        {"time": 1.25, "event": "keyDown", "key": "W"},
        {"time": 1.75, "event": "keyUp", "key": "W"},
        {"time": 2.0, "call": {"target": "Chest", "method": "Interact"}},
        {"time": 2.0, "call": {"target": "Lever", "method": "Toggle"}},
        {"time": 2.1, "call": {"target": "Lever", "method": "Toggle"}}
    ])";
    // Plays the same scene and script against a given preference file. Stored coins would change
    // the currency lines, so two runs that should match need a new file each. The step of 0.05 s
    // puts the key times on whole frames.
    const auto play = [&](const std::string& prefsFile) {
        std::string out, err;
        RunTumble({"--content", root.string(), "--input", script.string(), "--prefs", prefsFile, "--report",
                   "json", "--dt", "0.05"},
                  out, err);
        return Json::parse(out);
    };
    const Json report = play(prefs);
    const std::vector<std::string> path = Entries(report, "player");
    // Every 0.5 s of game time from the first frame. The key went down in the frame at 0.25 s and walks 0.1
    // a frame: 6 frames by 0.5 s, 20 by its release at 1.25 s; then 10 frames up.
    ASSERT_GE(path.size(), 5u);
    // At 1.0 s sixteen steps of 0.1 have been made, giving x 2.6. At 1.5 s the twenty steps along
    // x are done and six of the ten along z, giving (3, 0.6). The last of the five comes after the
    // release of W. Later samples depend on how long the run takes to settle and are not compared
    // here.
    EXPECT_EQ(
        std::vector<std::string>(path.begin(), path.begin() + 5),
        (std::vector<std::string>{"at (1.00, 0.00, 0.00)", "at (1.60, 0.00, 0.00)", "at (2.60, 0.00, 0.00)",
                                  "at (3.00, 0.00, 0.60)", "at (3.00, 0.00, 1.00)"}));
    // -1 marks that no sample has been seen. For the first one the expected gap is its time plus
    // 1, which is what subtracting -1 gives, so it passes at whatever time it has. From then on
    // neighbours must be 0.5 s apart.
    double previous = -1;
    for (const Json& e : report["timeline"]) {
        if (e["kind"] != "player") continue;
        const double gameTime = e["gameTime"].get<double>();
        EXPECT_NEAR(gameTime - previous, previous < 0 ? gameTime + 1 : 0.5, 1e-6) << e.dump();
        previous = gameTime;
    }
    EXPECT_EQ(Entries(report, "interact"), (std::vector<std::string>{"Chest at (3.00, 0.00, 1.00)"}));
    // Two calls of Toggle on a two-way switch bring it on and back off, and both changes are
    // listed.
    EXPECT_EQ(Entries(report, "switch"),
              (std::vector<std::string>{"Lever on (TwoWay)", "Lever off (TwoWay)"}));
    // The chest's interaction is what pays the coins, so this line depends on the call at 2.0 s
    // having worked.
    EXPECT_EQ(Entries(report, "currency"), (std::vector<std::string>{"Coin absent -> 1100"}));
    // The summary has to agree with the timeline. The distance is summed over the samples: 0.6 +
    // 1.0 + 0.721 + 0.4 = 2.721, less than the 3 units really walked.
    const Json& player = report["player"];
    EXPECT_EQ(player["interactions"], 1);
    EXPECT_EQ(player["toggles"], 2);
    // Along the samples: the corner between (2.6, 0, 0) and (3, 0, 0.6) is cut.
    EXPECT_NEAR(player["distance"].get<double>(), 0.6 + 1.0 + std::hypot(0.4, 0.6) + 0.4, 1e-5);
    // The size is asserted first because the loop below indexes three coordinates.
    ASSERT_EQ(player["last"].size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(player["last"][i].get<double>(), (std::array<double, 3>{3, 0, 1})[i], 1e-5);
    // The path can have more than five samples, so the count is compared with the entries found
    // and not with a fixed number.
    EXPECT_EQ(player["samples"], static_cast<int64_t>(path.size()));
    // The same script from the same start gives the same timeline.
    EXPECT_EQ(play((dir / "again.sqlite3").string())["timeline"], report["timeline"]);
}

// Feeds console text to a run without a script. Both forms of a command are used, the short words
// and a JSON object, and an empty line is in between.
TEST_F(Program, AConsoleRunsCommandsAsTheyComeAndAnswersEach) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kProbeScene));
    std::string out, err;
    // The result is Ok although two commands fail: on the console a failure is answered with ">
    // error:" and does not turn the result into ErrorsLogged, as the same failing call does in a
    // script. The final "quit" ends a run that has no frame limit.
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs, "--console", "--dt", "0.05"}, out, err,
                        "raise PlayerDeath\n\ncall Probe SetCoins 5\ndance\n{\"click\": \"Canvas/Button\"}\n"
                        "call Probe Fail\nquit\n"),
              ProgramResult::Ok)
        << err;
    // Each answer is searched for by itself, so this loop checks that they are there and leaves
    // their order open.
    for (const char* answer : {"> ok: raised PlayerDeath: 1 handler\n", "> ok: called SetCoins on Probe",
                               "> error: console: unknown command \"dance\"", "> ok: tapped Button at",
                               "> error: the probe fails", "> ok: the run ends once the game settled"}) {
        EXPECT_NE(out.find(answer), std::string::npos) << answer << "\n" << out;
    }
    // Besides the answer, the timeline has its own entry for a command, written in the normal form
    // "call Probe.SetCoins 5" however it was typed.
    EXPECT_NE(out.find("console   call Probe.SetCoins 5: called SetCoins"), std::string::npos) << out;
    EXPECT_NE(out.find("currency  Coin absent -> 5"), std::string::npos) << out;
    // The event proves that the JSON click went through the button to the probe.
    EXPECT_NE(out.find("bus       OnFoodEat"), std::string::npos) << out;
}

// The report must not run ahead of the disk: once a line shows a stored change, a process killed
// at that moment must already have saved it.
TEST_F(Program, AStoredChangeTheReportShowsIsOnDiskWhenTheProgramIsKilledRightAfterIt) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kProbeScene));
    // The rounds share one preference file, so the second and third also change an existing store.
    // The three values differ, which keeps a value left by an earlier round from passing for the
    // new one.
    for (int32_t coins : {5, 6, 70000}) {
        SCOPED_TRACE(coins);
        testing::ProgramChild child({"--content", root.string(), "--prefs", prefs, "--console"});
        // The command can be sent before the program is ready, because the pipe holds the line
        // until the console reads it.
        child.Send(fmt::format("call Probe SetCoins {}", coins));
        // This wait is what times the kill: it returns as soon as the line with the new value has
        // been read.
        ASSERT_TRUE(child.WaitFor(fmt::format("-> {}", coins)).has_value()) << child.Transcript();
        // True means that SIGKILL ended the process. Had it finished by itself, a save at normal
        // shutdown could have written the value and the check would prove nothing.
        ASSERT_TRUE(child.Kill()) << child.Transcript();
        // The store is opened after the child has been reaped, so what it reads comes from the
        // file alone. The default of -1 tells a missing key from the three values.
        PrefsStore store(prefs);
        EXPECT_EQ(store.GetInt("CurrentCoinNum", -1), coins);
    }
    // The store a killed run left is whole: a later run reads it and goes on.
    testing::ProgramChild child({"--content", root.string(), "--prefs", prefs, "--console"});
    child.Send("call Probe SetCoins 8");
    // Unlike the killed runs, this one leaves in the normal way, so Finish can return its exit
    // code.
    child.Send("quit");
    EXPECT_EQ(child.Finish(), 0) << child.Transcript();
    // The old value in the line is the one the last killed run left, which shows that this run
    // read the store and did not start afresh.
    EXPECT_NE(child.Transcript().find("currency  Coin 70000 -> 8"), std::string::npos) << child.Transcript();
}

// The game's own stored changes on the shipped content: each console step waits for a report line, then
// types a command; the child is killed right after the report shows the change, which must be on disk.
TEST_F(Program, TheGamesStoredChangesAreOnDiskWhenTheProgramIsKilledRightAfterTheReportShowsThem) {
    // One turn of the dialogue: the text to wait for in the report, then the command to type.
    struct Step {
        std::string waitFor;
        std::string send;
    };
    // One stored change, from the steps that cause it to what the disk must hold afterwards.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string change;  // the report line that shows the change
        // Read back from the preference file after the kill. Its name need not resemble the
        // wording of the report line.
        std::string key;
        Json stored;                                            // what the key holds on disk after the kill
        // Strings and integers are stored as different kinds, chosen by the JSON type of the
        // value.
        std::vector<std::pair<std::string, Json>> seeded = {};  // stored before the run
    };
    // A stamina panel point that came due while the program was closed (the clock stands at 20:00).
    const std::string due = std::to_string(DateTime::FromParts(2026, 6, 6, 19, 0, 0, 0).ToUnixSeconds());
    // Waiting for "ad Complete" in the report makes sure the outcome is set before the click that
    // starts the advertisement. The last case has no steps: its point was due at 19:00, an hour
    // before the clock given to the run, so the change from 20 to 21 comes by itself after the
    // start.
    const Case cases[] = {
        {"stamina spent on a level's start",
         {{"MenuWnd opened", "click MenuWnd/StartButton"}},
         "currency  Power absent -> 998",
         "CurrentPowerNum",
         998},
        {"a level unlocked by a rewarded advertisement",
         {{"MenuWnd opened", "click MenuWnd/SelectLevelButton"},
          {"SelectedLevelWnd opened", "ad Complete"},
          {"ad Complete", "click SelectedLevelWnd/Levels/Level3Btn"}},
         "unlock    unlocked levels: Level1, level2",
         "UnlockedLevels",
         R"({"unlockedLevels":[2,3]})"},
        {"the music muted",
         {{"MenuWnd opened", "click MenuWnd/Settings/MusicToggle"}},
         "mute      music muted",
         "BGM_MUTED",
         1},
        {"a stamina panel point",
         {},
         "stamina   panel 20 -> 21",
         "power",
         21,
         {{"power", 20}, {"nextPowerUp", due}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, and a line such as "Power absent -> 998" needs a store without
        // the values of the case before.
        fs::remove(prefs);
        {
            // The seeding store lives in its own block, so it is destroyed before the child starts
            // and opens the same file.
            PrefsStore seed(prefs);
            seed.SetInt("Publishing.PrivacyAccepted", 1);
            for (const auto& [key, value] : c.seeded) {
                if (value.is_string())
                    seed.SetString(key, value.get<std::string>());
                else
                    seed.SetInt(key, value.get<int32_t>());
            }
        }
        // The fixed clock makes the due time lie in the past on whatever day the test runs.
        testing::ProgramChild child({"--content", TUMBLE_TEST_CONTENT_DIR, "--prefs", prefs, "--console",
                                     "--clock", "2026-06-06T20:00:00Z"});
        for (const Step& step : c.steps) {
            // A click on a node that is not active fails, so a command is typed after the report
            // shows that its window has opened. The assertion stops the test when the line does
            // not come, since the later steps build on this one.
            ASSERT_TRUE(child.WaitFor(step.waitFor).has_value()) << step.waitFor << "\n"
                                                                 << child.Transcript();
            child.Send(step.send);
        }
        // The search goes on after the last line returned, so the change must be reported after
        // the last step's line.
        ASSERT_TRUE(child.WaitFor(c.change).has_value()) << child.Transcript();
        ASSERT_TRUE(child.Kill()) << child.Transcript();
        PrefsStore store(prefs);
        // The JSON type of the expected value picks the getter, and the defaults "absent" and -1
        // make a missing key fail the comparison with a readable value.
        if (c.stored.is_string())
            EXPECT_EQ(store.GetString(c.key, "absent"), c.stored.get<std::string>());
        else
            EXPECT_EQ(store.GetInt(c.key, -1), c.stored.get<int32_t>());
    }
}

// Gives a start time with an offset of one hour. The report must keep that offset and not turn the
// time into 19:00 UTC.
TEST_F(Program, TheClockOptionStartsTheWallClockAndTheReportShowsIt) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kProbeScene));
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs, "--clock", "2026-06-06T20:00:00+01:00",
                         "--frames", "1", "--report", "json"},
                        out, err),
              ProgramResult::Ok)
        << err;
    const Json report = Json::parse(out);
    EXPECT_EQ(report["run"]["clock"], "2026-06-06T20:00:00.0000000+01:00");
    // The JSON report repeats the settings the run really used, here the frame count and the
    // preference path from the command line.
    EXPECT_EQ(report["run"]["frames"], 1);
    EXPECT_EQ(report["run"]["prefs"], prefs);
    EXPECT_EQ(Entries(report, "scene"), (std::vector<std::string>{"Default entered (build index 0)"}));
}

// The scene is valid JSON but names a class that is not registered. The message must give the file
// and the JSON path down to the "type" member.
TEST_F(Program, BadContentExitsWithTheFileAndThePlace) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})",
                                R"({"nodes": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("Default.json: at /nodes/0/components/0/type: unknown class 'NoSuchThing'"),
              std::string::npos)
        << err;
}

// Damages one file at a time, by a different reader in most cases, and expects the same outcome:
// BadContent, a message with file and place, and an empty report.
TEST_F(Program, EveryReaderOfBadContentExitsWithTheFileAndThePlace) {
    const std::string project = R"({"scenes": ["Scenes/Default"]})";
    const std::string noNodes = R"({"nodes": []})";
    // A minus sign and 400 digits. A double ends near 1.8e308, so this overflows although it has
    // no exponent, and the message must quote it in full.
    const std::string huge = "-" + std::string(400, '1');
    // The start of the JSON library's own message for a number that no double can hold. The cases
    // append the number as it was written.
    const std::string overflow =
        "is not valid JSON ([json.exception.out_of_range.406] number overflow parsing ";
    struct Case {
        const char* what;
        std::string project;
        std::string scene;
        // Written under the content root in addition to the project and the scene, with their
        // folders.
        std::map<std::string, std::string> files;  // more content files, by path under the root
        std::string script;                        // an input script, when not empty
        // Searched for as a part of the error text, so it can leave out an ending that is long or
        // not important.
        std::string expected;
    };
    // The limits differ by reader. 1e400 fails while the JSON is parsed; 1e39 fits a double but
    // not a float, which ends near 3.4e38, so it is refused when the field is read.
    // 18446744073709551615 is 2^64 - 1, far beyond a mask of 32 bits. The two "Late" files are
    // named by no scene and must still be reported at the start. The last case opens 300 arrays,
    // and its expected text holds just the beginning of the long path.
    const Case cases[] = {
        {"a number no double holds, in a scene",
         project,
         R"({"nodes": [{"position": [1e400, 0, 0]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/position/0: " + overflow + "'1e400')"},
        {"a number no double holds, in project.json",
         R"({"scenes": ["Scenes/Default"], "layers": {"8": )" + huge + "}}",
         noNodes,
         {},
         "",
         "project.json: at /layers/8: " + overflow + "'" + huge + "')"},
        {"a number no double holds, in a template",
         project,
         R"({"nodes": [{"components": [{"type": "Death", "deathParticles": [{"asset": "T/Bad"}]}]}]})",
         {{"T/Bad.json", R"({"node": {"scale": [1, 1, 1e400]}})"}},
         "",
         "T/Bad.json: at /node/scale/2: " + overflow + "'1e400')"},
        {"a number no double holds, in an input script",
         project,
         noNodes,
         {},
         R"([{"time": 1e400, "event": "keyDown", "key": "W"}])",
         "input.json:1: at /0/time: " + overflow + "'1e400')"},
        {"a float past its range, in a data asset",
         project,
         R"({"nodes": [{"components": [{"type": "Animator", "controller": {"asset": "Data/Bad"}}]}]})",
         {{"Data/Bad.json", R"({"type": "AnimatorController", "states": [{"name": "A", "length": 1e39}]})"}},
         "",
         "Data/Bad.json: at /states/0/length: the number 1e+39 is out of the range of a float"},
        {"a layer mask of 64 bits",
         project,
         R"({"nodes": [{"components": [{"type": "CollisionSenses", "whatIsGround": 18446744073709551615}]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/components/0/whatIsGround: a layer mask has 32 bits"},
        {"an asset outside the content root",
         project,
         R"({"nodes": [{"components": [{"type": "Animator", "controller": {"asset": "../Secret"}}]}]})",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/components/0/controller: refused resource path '../Secret': it "
         "leaves the resource root"},
        {"a damaged asset that no scene names yet",
         project,
         noNodes,
         {{"Data/Late.json", R"({"type": "AnimatorController", "states": [{"name": "A", "length": 1e39}]})"}},
         "",
         "Data/Late.json: at /states/0/length: the number 1e+39 is out of the range of a float"},
        {"a damaged translation table",
         project,
         noNodes,
         {{"Localization/Late.csv", "Key,English\nSTART,\"Start"}},
         "",
         "Localization/Late.csv"},
        {"nesting past the limit",
         project,
         R"({"nodes": [{"name": )" + std::string(300, '[') + "]}]}",
         {},
         "",
         "Scenes/Default.json: at /nodes/0/name/0/0/0/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MakeContent leaves extra files in place. Since files that no scene names are checked
        // too, one left by an earlier case would fail the next with the wrong message.
        fs::remove_all(dir / "content");
        fs::path root = MakeContent(c.project, c.scene);
        for (const auto& [path, text] : c.files) {
            // An output stream creates the file but not its folders, and paths such as
            // "Data/Bad.json" need one.
            fs::create_directories((root / path).parent_path());
            std::ofstream(root / path) << text;
        }
        std::vector<std::string> args = {"--content", root.string(), "--prefs", prefs};
        // Cases without a script run without --input, so the content alone is what gets refused.
        if (!c.script.empty()) {
            std::ofstream(dir / "input.json") << c.script;
            args.insert(args.end(), {"--input", (dir / "input.json").string()});
        }
        std::string out, err;
        EXPECT_EQ(RunTumble(args, out, err), ProgramResult::BadContent) << out << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(out, "");  // nothing ran
    }
}

// The scene file exists in the folder, but the empty list in the project gives it no build index,
// so index 0 is not found.
TEST_F(Program, AMissingStartSceneOrProjectIsBadContent) {
    fs::path root = MakeContent(R"({"scenes": []})", "{}");
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("no scene has the build index 0"), std::string::npos) << err;
    // Now the scene is listed and the unknown member is the one thing wrong with the project. The
    // message has to name it by its path.
    std::ofstream(root / "project.json") << R"({"scenes": ["Scenes/Default"], "colour": 1})";
    EXPECT_EQ(RunTumble({"--content", root.string(), "--prefs", prefs}, out, err), ProgramResult::BadContent);
    EXPECT_NE(err.find("project.json: at /colour: unknown member"), std::string::npos) << err;
}

// Checks where save slots go when the command line names a preference file and no folder for
// saves. The scene's one component saves before the first frame, so a single frame is enough.
TEST_F(Program, WithOnlyAPreferenceFileTheSaveSlotsGoBesideIt) {
    fs::path root =
        MakeContent(R"({"scenes": ["Scenes/Default"]})",
                    R"({"nodes": [{"name": "A", "components": [{"type": "ProgramTestSaver"}]}]})");
    // The place beside the default preference file, where the slot must not turn up.
    const fs::path userSaves = Prefs::DefaultFile().parent_path() / "saves";
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--frames", "1", "--prefs", prefs}, out, err),
              ProgramResult::Ok)
        << err << out;
    // The expected place is a "saves" folder next to the preference file given to the run.
    const fs::path slot = dir / "saves" / "DefaultSave_0.json";
    // Asserted before the parse below, which needs the file to exist.
    ASSERT_TRUE(fs::is_regular_file(slot));
    EXPECT_EQ(Json::parse(std::ifstream(slot))["visits"], 1);
    EXPECT_FALSE(fs::exists(userSaves / "DefaultSave_0.json"));
}

// With the report off there is no output to show what happened, so the test relies on the result
// and on the stored coins. No frame limit is given: the run has to notice by itself that the
// script is done and the game has settled.
TEST_F(Program, WithNoReportNothingIsWrittenAndTheRunStillEndsWhenItSettles) {
    fs::path root = MakeContent(R"({"scenes": ["Scenes/Default"]})", std::string(kWalkScene));
    const fs::path script = dir / "quiet.json";
    // The last two entries share a time; one pays coins and the other names an unknown target.
    // Together they show that a quiet run still performs commands and still counts failures.
    std::ofstream(script) << R"([
        {"time": 0.25, "event": "keyDown", "key": "D"},
        {"time": 1.25, "event": "keyUp", "key": "D"},
        {"time": 2.0, "call": {"target": "Chest", "method": "Interact"}},
        {"time": 2.0, "call": {"target": "Nobody", "method": "Interact"}}
    ])";
    std::string out, err;
    EXPECT_EQ(RunTumble({"--content", root.string(), "--input", script.string(), "--prefs", prefs, "--report",
                         "none", "--dt", "0.05"},
                        out, err),
              ProgramResult::ErrorsLogged)
        << "a failed command is still an error";
    EXPECT_EQ(out, "");
    EXPECT_EQ(PrefsStore(prefs).GetInt("CurrentCoinNum", 0), 1100) << "the run went on to the interaction";
}

// Each row is a whole command line with something wrong in it, and the error must name the option
// or give the reason.
TEST_F(Program, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string expectedPart;
    };
    // "many" is no number at all, while "-1" is a number below the range, and both must be
    // refused. The last row has a well-formed option whose folder does not exist.
    for (const Case& c : std::vector<Case>{{{"--frames", "many"}, "--frames"},
                                           {{"--frames", "-1"}, "--frames"},
                                           {{"--bogus"}, "bogus"},
                                           {{"--scene", "-1"}, "--scene"},
                                           {{"--clock", "soon"}, "--clock: expected a time"},
                                           {{"--report", "xml"}, "--report"},
                                           {{"--content", (dir / "missing").string()}, "is not a folder"}}) {
        // Declared inside the loop, so a message from an earlier row cannot satisfy a later one.
        std::string out, err;
        EXPECT_EQ(RunTumble(c.args, out, err), ProgramResult::BadArguments);
        EXPECT_NE(err.find(c.expectedPart), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tumble
