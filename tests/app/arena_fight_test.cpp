/*
 * Runs the program twice with the same scene, script and seed and checks the JSON report. The
 * first run's totals and timeline must show the fight's events and some chosen details of them.
 * The second run's timeline must then equal the first's, which fails if chance from outside the
 * seed reaches the fight.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/json_text.h"
#include "support/program_run.h"

namespace tumble {
namespace {

using testing::RunTumble;

// The arena's demo script played by the program: the report shows the whole fight, and a second run with
// the same seed fights the same fight, entry for entry.
TEST(ArenaFight, TheDemoScriptFightsAndTheSameSeedRepeatsIt) {
    const auto run = [] {
        std::string out, err;
        const ProgramResult result =
            RunTumble({"--content", TUMBLE_TEST_CONTENT_DIR, "--scene", "10", "--input",
                       std::string(TUMBLE_TEST_CONTENT_DIR) + "/Scripts/Arena.json", "--frames", "900",
                       "--seed", "5", "--report", "json"},
                      out, err);
        // EXPECT rather than ASSERT, since a lambda that returns a value cannot hold gtest's fatal
        // checks.
        EXPECT_EQ(result, ProgramResult::Ok) << err;
        return Json::parse(out);
    };
    const Json first = run();
    ASSERT_TRUE(first.contains("fight"));
    const Json& totals = first["fight"];
    // A kind missing from the totals counts as 0 and so fails under its own name.
    for (const char* kind : {"attack", "hit", "knockback", "block", "parry", "arrow", "death"})
        EXPECT_GT(totals.value(kind, 0), 0) << kind;

    // The kind is compared first, so match reads fields such as "weapon" on entries of its own
    // kind only.
    const auto has = [&](std::string_view kind, auto&& match) {
        for (const Json& e : first["timeline"])
            if (e["kind"] == kind && match(e)) return true;
        return false;
    };
    EXPECT_TRUE(has("attack", [](const Json& e) { return e["weapon"] == "Sword" && e["attack"] == 3; }))
        << "the sword's combo reaches its third hit";
    EXPECT_TRUE(has("block", [](const Json& e) { return e["entity"] == "Hero" && e["from"] == "Goblin"; }));
    EXPECT_TRUE(
        has("parry", [](const Json& e) { return e["entity"] == "Hero" && e["parried"] == "Archer"; }));
    EXPECT_TRUE(has("hit", [](const Json& e) {
        // the club's 8 less the hero's block: what armor and the shield leave
        return e["attacker"] == "Goblin" && e["target"] == "Hero" && e["damage"].get<float>() < 8;
    }));
    for (const char* event : {"launched", "stuck", "despawned"})
        EXPECT_TRUE(has("arrow", [&](const Json& e) { return e["event"] == event; })) << event;
    // Entries without the key count as not recycled.
    EXPECT_TRUE(has("arrow", [](const Json& e) { return e.value("recycled", false); }))
        << "the pool hands an arrow out again";
    for (const char* who : {"Goblin", "Archer"})
        EXPECT_TRUE(has("death", [&](const Json& e) { return e["entity"] == who; })) << who;

    const Json second = run();
    EXPECT_EQ(first["timeline"], second["timeline"]) << "the same seed fights the same fight";
}

}  // namespace
}  // namespace tumble
