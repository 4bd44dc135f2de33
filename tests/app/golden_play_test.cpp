#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/json_text.h"
#include "tests/support/program_run.h"

namespace tumble {
namespace {

namespace fs = std::filesystem;

// The shipped scripts that play a level for real, each run twice from the same start (fresh preferences, the
// same wall clock): the second run's timeline and summary must be the first's, sample for sample.
class GoldenPlay : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tumble-golden-play-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the shipped script `name` with the JSON report in a preference file of its own.
    Json Play(const std::string& name, const std::string& prefsName) {
        const fs::path script = fs::path(TUMBLE_TEST_CONTENT_DIR) / "Scripts" / name;
        std::string out, err;
        const ProgramResult result = testing::RunTumble(
            {"--content", TUMBLE_TEST_CONTENT_DIR, "--prefs", (dir / prefsName).string(), "--input",
             script.string(), "--report", "json", "--clock", "2026-06-06T20:00:00Z"},
            out, err);
        EXPECT_EQ(result, ProgramResult::Ok) << err << out.substr(0, 4000);
        try {
            return Json::parse(out);
        } catch (const Json::exception& e) {
            ADD_FAILURE() << "the report is not JSON: " << e.what() << "\n" << out.substr(0, 4000);
            return Json::object();
        }
    }

    // Both runs of a script; checks that they agree.
    Json PlayTwice(const std::string& name) {
        const Json first = Play(name, "first.sqlite3");
        const Json second = Play(name, "second.sqlite3");
        EXPECT_EQ(second["timeline"], first["timeline"]) << name << ": the runs differ";
        EXPECT_EQ(second["player"], first["player"]);
        EXPECT_EQ(second["state"], first["state"]);
        return first;
    }
};

std::vector<std::string> Entries(const Json& report, std::string_view kind) {
    std::vector<std::string> found;
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["kind"] == kind) found.push_back(e["text"].get<std::string>());
    return found;
}

// The first timeline entry whose text is `text` (null when none is).
Json FirstEntry(const Json& report, std::string_view text) {
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["text"] == text) return e;
    ADD_FAILURE() << "no entry \"" << text << "\"";
    return nullptr;
}

double TimeOf(const Json& entry) {
    return entry.is_null() ? -1 : entry["time"].get<double>();
}

// The path samples in `scene` between two unscaled times, as [x, y, z].
std::vector<Json> Path(const Json& report, std::string_view scene, double from, double to) {
    std::vector<Json> path;
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["kind"] == "player" && e["scene"] == scene && TimeOf(e) >= from && TimeOf(e) <= to)
            path.push_back(e["position"]);
    return path;
}

TEST_F(GoldenPlay, TheDemoThrowsAtADummyWorksTheBridgeLeverAndWalksLevel1ToTheFinish) {
    const Json report = PlayTwice("Demo.json");
    // No script entry wins the level: the finish trigger does, after the walk.
    for (const std::string& command : Entries(report, "script"))
        EXPECT_EQ(command.find("FinishWin"), std::string::npos) << command;
    const double entered = TimeOf(FirstEntry(report, "Level1 entered (build index 2)"));
    const double won = TimeOf(FirstEntry(report, "WinWnd opened"));
    ASSERT_GT(won, entered);

    // The ball is thrown from the desk, lands on the dummy and goes three seconds later.
    const std::vector<std::string> throws = Entries(report, "throw");
    ASSERT_EQ(throws.size(), 3u) << ::testing::PrintToString(throws);
    EXPECT_EQ(throws[0].rfind("Ball launched from (-3.00, 1.00, 1.00)", 0), 0u) << throws[0];
    EXPECT_EQ(throws[1].rfind("Ball landed on Dummy1 at ", 0), 0u) << throws[1];
    EXPECT_EQ(throws[2].rfind("Ball destroyed at ", 0), 0u) << throws[2];
    EXPECT_EQ(report["player"]["throws"], 1);
    EXPECT_EQ(report["player"]["landed"], 1);

    // The lever's handle is taken with the interact button: it pays 100 coins and lays the bridge.
    EXPECT_EQ(Entries(report, "interact"), (std::vector<std::string>{"Handle at (2.20, 1.20, 10.50)"}));
    EXPECT_EQ(Entries(report, "switch"), (std::vector<std::string>{"Bridge1Switch on (OneWay)"}));
    const Json paid = FirstEntry(report, "Coin absent -> 1100");
    EXPECT_EQ(TimeOf(paid), TimeOf(FirstEntry(report, "Handle at (2.20, 1.20, 10.50)")));
    EXPECT_EQ(report["state"]["CurrentCoinNum"], 1100);

    // The path: from the start, over the bridge (z 12.8 to 16.2, only there once it is laid), up in the jump
    // over the gap behind the second platform, into the finish (z 28 to 32) when the win comes.
    const std::vector<Json> path = Path(report, "Level1", entered, won + 0.5);
    ASSERT_GE(path.size(), 10u);
    EXPECT_NEAR(path.front()[2].get<double>(), 0, 0.05);
    bool crossedBridge = false, jumped = false;
    for (const Json& p : path) {
        if (p[2] > 13 && p[2] < 16 && p[1] > -0.1) crossedBridge = true;
        if (p[2] > 19 && p[2] < 24 && p[1] > 0.5) jumped = true;
        EXPECT_GT(p[1].get<double>(), -0.5) << "never fell: " << p.dump();
    }
    EXPECT_TRUE(crossedBridge);
    EXPECT_TRUE(jumped);
    EXPECT_GE(path.back()[2].get<double>(), 28.0) << path.back().dump();
    EXPECT_GT(report["player"]["distance"].get<double>(), 30.0);
    EXPECT_EQ(report["log"]["errors"], 0);
}

TEST_F(GoldenPlay, AFallOntoTheDeathLineDiesOnceAndARevivePutsThePlayerBackAtTheStart) {
    const Json report = PlayTwice("DeathLine.json");
    const std::vector<std::string> bus = Entries(report, "bus");
    EXPECT_EQ(std::count(bus.begin(), bus.end(), "PlayerDeath"), 1);
    EXPECT_EQ(std::count(bus.begin(), bus.end(), "PlayerRevive"), 1);
    const double died = TimeOf(FirstEntry(report, "PlayerDeath"));
    const double failed = TimeOf(FirstEntry(report, "FailWnd opened"));
    const double revived = TimeOf(FirstEntry(report, "PlayerRevive"));
    EXPECT_LT(died, failed);
    EXPECT_LT(failed, revived);

    // Off the left edge of the start pad (x -4) and down to the line (y -11).
    const std::vector<Json> falling = Path(report, "Level1", 0, died);
    ASSERT_FALSE(falling.empty());
    EXPECT_LT(falling.back()[0].get<double>(), -4.0);
    EXPECT_LT(falling.back()[1].get<double>(), -5.0);
    // Back at the start after the revive, and walking again from there.
    const std::vector<Json> after = Path(report, "Level1", revived, 1e9);
    ASSERT_GE(after.size(), 3u);
    EXPECT_NEAR(after.front()[0].get<double>(), 0, 0.05);
    EXPECT_NEAR(after.front()[1].get<double>(), 0, 0.05);
    EXPECT_NEAR(after.front()[2].get<double>(), 0, 0.05);
    EXPECT_GT(after.back()[2].get<double>(), 2.0);
    EXPECT_GT(after.back()[1].get<double>(), -0.5);
    EXPECT_EQ(Entries(report, "window").back(), "FailWnd closed");
    // The walk adds up the steps between samples but the jump back to the start (about 13 m).
    const auto walked = [](const std::vector<Json>& samples) {
        double sum = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            sum += std::hypot(samples[i][0].get<double>() - samples[i - 1][0].get<double>(),
                              samples[i][1].get<double>() - samples[i - 1][1].get<double>(),
                              samples[i][2].get<double>() - samples[i - 1][2].get<double>());
        return sum;
    };
    const std::vector<Json> before = Path(report, "Level1", 0, revived);
    EXPECT_NEAR(report["player"]["distance"].get<double>(), walked(before) + walked(after), 1e-3);
    EXPECT_EQ(report["log"]["errors"], 0);
}

}  // namespace
}  // namespace tumble
