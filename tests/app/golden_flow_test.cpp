#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/content/csv_table.h"
#include "platform/content/json_text.h"
#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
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

// The entries of one kind whose text starts with `prefix`, in order.
std::vector<std::string> EntriesStarting(const Json& report, std::string_view kind, std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& text : Entries(report, kind))
        if (text.rfind(prefix, 0) == 0) found.push_back(text);
    return found;
}

// The times of the timeline entries whose text is exactly `text`, in order.
std::vector<double> TimesOf(const Json& report, std::string_view text) {
    std::vector<double> times;
    for (const Json& e : report.value("timeline", Json::array()))
        if (e["text"] == text) times.push_back(e["time"].get<double>());
    return times;
}

// Script entries that accept the consent, start Level1 from the menu (at 3 s) and close the chest it opens.
constexpr const char* kIntoLevel1 = R"(
    {"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"},
    {"time": 3.0, "click": "MenuWnd/StartButton"},
    {"time": 8.0, "click": "TreasureWnd/Panel/CloseBtn"})";

// A level failed, a revive whose advertisement is closed early (nothing happens), one that completes (the
// player is back), a second fail and a retry: the level loads again and no stamina is spent on it.
TEST_F(GoldenFlow, AFailedLevelIsRevivedOnlyByACompletedAdvertisementThenRetriedForFree) {
    const Json run = Play(std::string("[") + kIntoLevel1 + R"(,
        {"time": 10.0, "raise": "PlayerDeath"},
        {"time": 12.0, "ad": ["ClosedEarly", "Complete"]},
        {"time": 12.0, "click": "FailWnd/ReviveButton"},
        {"time": 15.0, "click": "FailWnd/ReviveButton"},
        {"time": 20.0, "raise": "PlayerDeath"},
        {"time": 22.0, "click": "FailWnd/RetryButton"}
    ])");
    EXPECT_EQ(Entries(run, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)",
                                        "Level1 entered (build index 2)", "Level1 entered (build index 2)"}));
    EXPECT_EQ(
        EntriesStarting(run, "window", "FailWnd"),
        (std::vector<std::string>{"FailWnd opened", "FailWnd closed", "FailWnd opened", "FailWnd closed"}));
    EXPECT_EQ(EntriesStarting(run, "ad", "Reward"),
              (std::vector<std::string>{"Reward shown", "Reward ended: ClosedEarly", "Reward shown",
                                        "Reward ended: Complete"}));
    // The early close left the window open; the completed one closed it and revived the player once.
    const std::vector<double> opened = TimesOf(run, "FailWnd opened");
    const std::vector<double> closed = TimesOf(run, "FailWnd closed");
    const std::vector<double> revived = TimesOf(run, "PlayerRevive");
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(closed.size(), 2u);
    ASSERT_EQ(revived.size(), 1u);
    EXPECT_GT(revived[0], EntryTime(run, "Reward ended: Complete") - 1e-9);
    EXPECT_GT(closed[0], revived[0]);
    EXPECT_GT(closed[0], 15.0);
    // The second death opened the window again: the revive made the run active.
    EXPECT_GT(opened[1], 20.0);
    // The retry reloaded the level behind the loading window; the only stamina spent was the start's.
    const std::vector<double> entered = TimesOf(run, "Level1 entered (build index 2)");
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_GT(entered[1], 22.0);
    // The run went on until the level was playable again: the loading window closed after the retry.
    EXPECT_GT(TimesOf(run, "LoadingWnd closed").back(), entered[1]);
    EXPECT_GT(TimesOf(run, "GameStart").back(), entered[1]);
    EXPECT_EQ(Entries(run, "currency"), (std::vector<std::string>{"Power absent -> 998"}));
    EXPECT_EQ(run["state"].value("CurrentPowerNum", -1), 998);
    EXPECT_EQ(run["run"].value("endScene", ""), "Level1");
    EXPECT_EQ(run["log"].value("errors", -1), 0);
}

// The pause window stops game time; its return button goes to the menu with the time running again, and
// costs nothing.
TEST_F(GoldenFlow, PausingThenReturningToTheMenuRestoresTheTimeAndSpendsNothing) {
    const Json run = Play(std::string("[") + kIntoLevel1 + R"(,
        {"time": 10.0, "click": "InGameWnd/PauseButton"},
        {"time": 12.0, "click": "PauseWnd/ReturnButton"}
    ])");
    EXPECT_EQ(Entries(run, "scene"),
              (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)",
                                        "Level1 entered (build index 2)", "Menu entered (build index 1)"}));
    EXPECT_EQ(EntriesStarting(run, "window", "PauseWnd"),
              (std::vector<std::string>{"PauseWnd opened", "PauseWnd closed"}));
    EXPECT_GT(EntryTime(run, "PauseWnd opened"), 9.9);
    EXPECT_GT(TimesOf(run, "Menu entered (build index 1)").back(), 12.0);
    // Game time stood still for the two seconds of the pause only: the menu's load (which waits in game
    // time) and everything after it ran at full speed.
    const double unscaled = run["run"].value("unscaledTime", 0.0);
    const double game = run["run"].value("gameTime", 0.0);
    EXPECT_NEAR(unscaled - game, 2.0, 2.5 / 60) << unscaled << " " << game;
    EXPECT_EQ(run["run"].value("endScene", ""), "Menu");
    // Only the level's start spent stamina; the menu is back on screen.
    EXPECT_EQ(Entries(run, "currency"), (std::vector<std::string>{"Power absent -> 998"}));
    EXPECT_EQ(run["state"].value("CurrentPowerNum", -1), 998);
    const std::vector<std::string> menu = EntriesStarting(run, "window", "MenuWnd");
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.back(), "MenuWnd opened");
}

// Taps in quick succession on the menu's start button or on a level button: one stamina, one load.
TEST_F(GoldenFlow, ADoubleTapOnStartOrALevelButtonSpendsOnceAndLoadsOnce) {
    struct Case {
        const char* what;
        const char* open;  // what opens the button's window, if anything
        const char* button;
    };
    const Case cases[] = {
        {"the start button", nullptr, "MenuWnd/StartButton"},
        {"a level button", "MenuWnd/SelectLevelButton", "SelectedLevelWnd/Levels/Level2Btn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(prefs);
        std::string script = R"([{"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"})";
        if (c.open) script += fmt::format(R"(, {{"time": 2.0, "click": "{}"}})", c.open);
        for (const char* time : {"3.0", "3.02", "3.04", "3.2"})
            script += fmt::format(R"(, {{"time": {}, "click": "{}"}})", time, c.button);
        const Json run = Play(script + "]");
        EXPECT_EQ(Entries(run, "scene"),
                  (std::vector<std::string>{"Default entered (build index 0)", "Menu entered (build index 1)",
                                            "Level1 entered (build index 2)"}));
        EXPECT_EQ(Entries(run, "currency"), (std::vector<std::string>{"Power absent -> 998"}));
        EXPECT_EQ(TimesOf(run, "TransportStart").size(), 1u);
        EXPECT_EQ(run["state"].value("CurrentPowerNum", -1), 998);
    }
}

// The translation table the screens read, as the game ships it.
CsvTable ShippedTexts() {
    const fs::path file = fs::path(TUMBLE_TEST_CONTENT_DIR) / "Localization/Texts.csv";
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseCsv(text, file.string());
}

// Checks the texts on screen in `language` (a column of the table) against the same screen shown in the
// `base` column: each text that is a translation in `base` reads as the same row's translation in
// `language`; every other text (numbers, the title) is the same in both.
void ExpectTranslated(const CsvTable& table, const Json& screen, std::string_view language,
                      const Json& baseline, std::string_view base) {
    const size_t to = table.ColumnIndex(language);
    const size_t from = table.ColumnIndex(base);
    ASSERT_NE(to, CsvTable::npos) << language;
    ASSERT_NE(from, CsvTable::npos) << base;
    ASSERT_EQ(screen.size(), baseline.size()) << screen.dump() << "\n" << baseline.dump();
    size_t translated = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        const std::string shown = screen[i].get<std::string>();
        const std::string was = baseline[i].get<std::string>();
        std::vector<std::string> expected;
        for (const std::vector<std::string>& row : table.rows)
            if (row[from] == was) expected.push_back(row[to]);
        if (expected.empty()) {
            EXPECT_EQ(shown, was) << "text " << i << " is no translation and should not change";
            continue;
        }
        ++translated;
        EXPECT_NE(std::find(expected.begin(), expected.end(), shown), expected.end())
            << "text " << i << " \"" << shown << "\" is not the " << language << " of \"" << was << "\"";
    }
    EXPECT_GT(translated, 0u) << "the screen shows no translated text: " << screen.dump();
}

// Every language chosen in the menu's dropdown, each from another one, rewrites every translated text on
// screen to the chosen row of the translation table; a level's windows, opened after, follow it too.
TEST_F(GoldenFlow, ALanguageChosenInTheDropdownRewritesEveryTextOnScreen) {
    const CsvTable table = ShippedTexts();
    const std::string consent = R"({"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"})";
    const auto choose = [](double time, int language) {
        return fmt::format(
            R"({{"time": {}, "call": {{"target": "MenuWnd/Settings/LanguageDropdown", "method": "SetValue", )"
            R"("argument": {}}}}})",
            time, language);
    };
    const Json menu = Play("[" + consent + "]")["live"];
    ASSERT_EQ(menu.value("language", ""), "ChineseSimplified");
    // Each run chooses `before`, then `language`: nothing of `before` may be left.
    struct Case {
        int before;
        int language;
        const char* column;
        const char* name;
    };
    const Case cases[] = {{0, 2, "English", "English"},
                          {2, 3, "Japanese", "Japanese"},
                          {3, 1, "TChinese", "ChineseTraditional"},
                          {1, 0, "SChinese", "ChineseSimplified"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(prefs);
        const Json run =
            Play("[" + consent + "," + choose(3.0, c.before) + "," + choose(4.0, c.language) + "]");
        EXPECT_EQ(run["live"].value("language", ""), c.name);
        ExpectTranslated(table, run["live"]["screen"], c.column, menu["screen"], "SChinese");
    }

    // The in-game windows and the fail window, shown after the choice.
    const std::string level = std::string(kIntoLevel1) + R"(, {"time": 10.0, "raise": "PlayerDeath"})";
    fs::remove(prefs);
    const Json chinese = Play("[" + level + "]")["live"];
    fs::remove(prefs);
    const Json english = Play("[" + level + "," + choose(2.0, 2) + "]")["live"];
    EXPECT_EQ(english.value("language", ""), "English");
    ExpectTranslated(table, english["screen"], "English", chinese["screen"], "SChinese");
    EXPECT_NE(std::find(english["screen"].begin(), english["screen"].end(), Json("You Failed")),
              english["screen"].end())
        << english["screen"].dump();
}

// Unix seconds as the stamina panel stores them.
std::string UnixText(int year, int month, int day, int hour, int minute, int second) {
    return std::to_string(DateTime::FromParts(year, month, day, hour, minute, second, 0).ToUnixSeconds());
}

// The stamina panel of the menu across a wall clock moved by the script: a point once the next time is
// reached, a clock set back more than the 300 s step brings the next time to now + 300 (with a warning), and
// a clock moved far ahead gives one point only.
TEST_F(GoldenFlow, TheStaminaPanelFollowsAWallClockThatJumpsBackForwardAndFarAhead) {
    const Json run = Play(R"([
        {"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"},
        {"time": 3.0, "clock": "+299"},
        {"time": 5.0, "clock": "+1"},
        {"time": 7.0, "clock": "-1h"},
        {"time": 9.0, "clock": "+5m"},
        {"time": 11.0, "clock": "+30d"},
        {"time": 15.0, "clock": "+0"}
    ])",
                          {"--clock", "2026-06-06T20:00:00Z"});
    EXPECT_EQ(Entries(run, "stamina"),
              (std::vector<std::string>{"panel absent -> 20", "next point at 2026-06-06 20:05:00Z",
                                        // reached at 20:05:00
                                        "panel 20 -> 21", "next point at 2026-06-06 20:10:00Z",
                                        // the clock set back to 19:05:00
                                        "next point at 2026-06-06 19:10:00Z",
                                        // 19:10:00
                                        "panel 21 -> 22", "next point at 2026-06-06 19:15:00Z",
                                        // thirty days on: one point, and none in the seconds after
                                        "panel 22 -> 23", "next point at 2026-07-06 19:15:00Z"}));
    // One second before the time nothing came; the set-back was logged.
    EXPECT_GT(EntryTime(run, "panel 20 -> 21"), 5.0);
    EXPECT_GT(EntryTime(run, "next point at 2026-06-06 19:10:00Z"), 7.0);
    EXPECT_EQ(run["log"].value("warnings", -1), 1);
    EXPECT_EQ(run["state"].value("power", -1), 23);
    EXPECT_EQ(run["state"].value("nextPowerUp", ""), UnixText(2026, 7, 6, 19, 15, 0));
    // The panel shows what it stored; the Power currency is apart from it.
    const Json screen = run["live"]["screen"];
    EXPECT_NE(std::find(screen.begin(), screen.end(), Json("23")), screen.end()) << screen.dump();
    EXPECT_EQ(Entries(run, "currency"), std::vector<std::string>{});
}

// The ceiling on stored counts: a point regenerates up to 50 and a count above it (after rewards) comes back
// to 50; time that passed with the program closed gives one point at the start, however long it was.
TEST_F(GoldenFlow, TheStaminaPanelRegeneratesOnePointUpToTheCeiling) {
    struct Case {
        const char* what;
        int32_t stored;
        std::string next;  // the stored next time
        std::string jump;  // the clock's move at 3 s, if any
        int32_t expected;  // the count at the end
        std::string expectedNext;
    };
    const std::string start = "2026-06-06T20:00:00Z";
    const Case cases[] = {
        {"far ahead below the ceiling", 49, UnixText(2026, 6, 6, 20, 1, 0), "+30d", 50,
         UnixText(2026, 7, 6, 20, 5, 0)},
        {"far ahead at the ceiling", 50, UnixText(2026, 6, 6, 20, 1, 0), "+30d", 50,
         UnixText(2026, 7, 6, 20, 5, 0)},
        {"far ahead above the ceiling", 55, UnixText(2026, 6, 6, 20, 1, 0), "+30d", 50,
         UnixText(2026, 7, 6, 20, 5, 0)},
        {"due two hours before the start", 20, UnixText(2026, 6, 6, 18, 0, 0), "", 21,
         UnixText(2026, 6, 6, 20, 5, 0)},
        {"not yet due", 20, UnixText(2026, 6, 6, 20, 4, 0), "+3m", 20, UnixText(2026, 6, 6, 20, 4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(prefs);
        {
            PrefsStore store(prefs);
            store.SetInt("power", c.stored);
            store.SetString("nextPowerUp", c.next);
        }
        std::string script = R"([{"time": 0.5, "click": "ConsentWnd/Panel/AgreeBtn"})";
        if (!c.jump.empty()) script += fmt::format(R"(, {{"time": 3.0, "clock": "{}"}})", c.jump);
        script += R"(, {"time": 7.0, "clock": "+0"}])";
        const Json run = Play(script, {"--clock", start});
        EXPECT_EQ(run["state"].value("power", -1), c.expected);
        EXPECT_EQ(run["state"].value("nextPowerUp", ""), c.expectedNext);
        // At most one change of the count, straight to the end value.
        const std::vector<std::string> counts = EntriesStarting(run, "stamina", "panel");
        if (c.expected == c.stored) {
            EXPECT_EQ(counts, std::vector<std::string>{});
        } else {
            EXPECT_EQ(counts,
                      (std::vector<std::string>{fmt::format("panel {} -> {}", c.stored, c.expected)}));
        }
    }
}

}  // namespace
}  // namespace tumble
