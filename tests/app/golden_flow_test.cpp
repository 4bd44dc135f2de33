#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/json_text.h"
#include "platform/prefs/prefs.h"
#include "tests/support/program_run.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;

// Whole flows of the game played by the program on the shipped content, each run from a script with the
// JSON report, checked on the part of the report the flow is about: the timeline entries of a kind, the
// persisted state, the live state. A run that restarts the program uses the same preference file again.
class GoldenFlow : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tumble-golden-flow-" + std::to_string(::getpid()));
    fs::path prefs = dir / "prefs.sqlite3";

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `script` with the options `extra`; the report, after checking the run ended without errors.
    Json Play(std::string_view script, std::vector<std::string> extra = {}) {
        const fs::path file = dir / "script.json";
        std::ofstream(file) << script;
        std::vector<std::string> args{"--content", TUMBLE_TEST_CONTENT_DIR, "--prefs",  prefs.string(),
                                      "--input",   file.string(),           "--report", "json"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string out, err;
        const ProgramResult result = testing::RunTumble(args, out, err);
        EXPECT_EQ(result, ProgramResult::Ok) << err << out.substr(0, 4000);
        try {
            return Json::parse(out);
        } catch (const Json::exception& e) {
            ADD_FAILURE() << "the report is not JSON: " << e.what() << "\n" << out.substr(0, 4000);
            return Json::object();
        }
    }
};

// The texts of the timeline entries of one kind, in order.
std::vector<std::string> Entries(const Json& report, std::string_view kind) {
    std::vector<std::string> found;
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["kind"] == kind) found.push_back(e["text"].get<std::string>());
    return found;
}

// The time of the first timeline entry whose text holds `text` (-1 when none does).
double EntryTime(const Json& report, std::string_view text) {
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["text"].get<std::string>().find(text) != std::string::npos) return e["time"].get<double>();
    ADD_FAILURE() << "no entry holds \"" << text << "\"";
    return -1;
}

TEST_F(GoldenFlow, TheStartUpAsksForConsentOnceThenOpensTheMenu) {
    const Json first = Play(R"([
        {"time": 0.5, "click": "ConsentWnd/Panel/DeclineBtn"},
        {"time": 1.0, "click": "ConsentWnd/Panel/AgreeBtn"}
    ])");
    EXPECT_EQ(Entries(first, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)"}));
    const std::vector<std::string> script = Entries(first, "script");
    ASSERT_EQ(script.size(), 2u);
    EXPECT_NE(script[0].find("tapped DeclineBtn"), std::string::npos) << script[0];
    EXPECT_NE(script[1].find("tapped AgreeBtn"), std::string::npos) << script[1];
    // The menu came only after the agreement; the second run, which remembers it, goes there at once.
    EXPECT_GT(EntryTime(first, "Menu entered"), 1.0);

    const Json second = Play("[]");
    EXPECT_EQ(Entries(second, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)"}));
    EXPECT_LT(EntryTime(second, "Menu entered"), 1.0);
}

// The shipped demo: a win, a locked level unlocked by a completed advertisement, a fail and a revive, a pause
// back to the menu, a language switch and a mute; then a restart of the program keeps the unlock and the
// mute.
TEST_F(GoldenFlow, TheDemoPlaysEveryFlowAndARestartKeepsTheUnlockAndTheMute) {
    std::ifstream file(fs::path(TUMBLE_TEST_CONTENT_DIR) / "Scripts/Demo.json");
    const std::string demo((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(demo.empty());
    const Json first = Play(demo);
    EXPECT_EQ(Entries(first, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)",
                                        "Level1 entered (build index 2)", "Menu entered (build index 1)",
                                        "level2 entered (build index 3)", "Menu entered (build index 1)"}));
    EXPECT_EQ(Entries(first, "unlock"), (std::vector<std::string>{"unlocked levels: Level1, level2"}));
    EXPECT_EQ(Entries(first, "language"), (std::vector<std::string>{"English"}));
    EXPECT_EQ(Entries(first, "mute"), (std::vector<std::string>{"music muted"}));
    // One stamina for each level started; the revive came after its advertisement completed.
    EXPECT_EQ(first["state"].value("CurrentPowerNum", -1), 997);
    EXPECT_GT(EntryTime(first, "PlayerRevive"), EntryTime(first, "FailWnd opened"));
    EXPECT_EQ(first["state"].value("UnlockedLevels", ""), R"({"unlockedLevels":[2,3]})");
    EXPECT_EQ(first["state"].value("BGM_MUTED", -1), 1);

    const Json second = Play("[]");
    EXPECT_EQ(second["state"].value("UnlockedLevels", ""), R"({"unlockedLevels":[2,3]})");
    EXPECT_EQ(second["state"].value("BGM_MUTED", -1), 1);
    EXPECT_EQ(second["live"].value("music", false), true);
    EXPECT_EQ(second["state"].value("CurrentPowerNum", -1), 997);
}

// With no stamina the start button spends nothing and loads nothing: a prompt offers an advertisement.
TEST_F(GoldenFlow, StartingWithNoStaminaStaysInTheMenuAndOffersAnAdvertisement) {
    PrefsStore(prefs).SetInt("CurrentPowerNum", 0);
    const Json run = Play(R"([
        {"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"},
        {"time": 3.0, "click": "MenuWnd/StartButton"}
    ])");
    EXPECT_EQ(Entries(run, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)"}));
    EXPECT_EQ(Entries(run, "currency"), std::vector<std::string>{});
    EXPECT_EQ(run["state"].value("CurrentPowerNum", -1), 0);
    // The menu closes whatever follows; the prompt is what the screen shows.
    const Json screen = run["live"].value("screen", Json::array());
    EXPECT_NE(std::find(screen.begin(), screen.end(), Json("体力不足")), screen.end()) << screen.dump();
}

}  // namespace
}  // namespace tumble
