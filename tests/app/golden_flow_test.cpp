#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/json_text.h"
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

}  // namespace
}  // namespace tumble
