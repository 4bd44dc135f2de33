/*
 * Checks the policy that decides when unrequested advertisements are withheld, and the validation
 * of the settings that carry it. A test clock and a JSON policy are put into the engine, the
 * manager is installed and takes its values from them, and the tests move the clock or the city to
 * see the answer change. Rewards, which the player asks for, ignore the policy. The later tests
 * load good and bad settings directly or through a scene, and check that errors name the file and
 * the place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/ad_settings.h"
#include "platform/scene/scene_node.h"
#include "platform/time/clock.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

// 2026-12-21 is a Monday; 2026-12-26 a Saturday.
DateTime At(int day, int hour, int minute) {
    // The last argument is the offset from UTC in minutes, here +08:00. The policy's hours are
    // compared with this local time, so At(21, 9, 0) counts as 09:00.
    return DateTime::FromParts(2026, 12, day, hour, minute, 0, 8 * 60);
}

// A valid file that the failing cases alter one key at a time. Its withheld span starts later than
// it ends, so it runs across midnight into the next date.
Json Policy() {
    return Json{{"type", "AdSettings"},
                {"treasureEnabled", true},
                {"withheldHours", Json::array({{{"from", "22:30"}, {"to", "07:00"}}})},
                {"withholdDuringWorkingHours", true},
                {"workingDays", {1, 2, 3, 4, 5}},
                {"workingHours", {{"from", "09:00"}, {"to", "18:00"}}},
                {"withheldCities", {"北京市"}}};
}

struct AdPolicy : testing::EngineFixture {
    TestClock clock{At(21, 12, 0)};

    AdMgr& Manager(Json settings) {
        // The source must be registered before Install(), which is when the manager picks up its
        // settings.
        engine.Resources().RegisterSource(AdSettings::DefaultPath, std::move(settings));
        engine.SetWallClock(&clock);
        return AdMgr::Install();
    }
};

TEST_F(AdPolicy, WithholdsTheAdvertisementsNobodyAskedForAtTheTimesAndInTheCityItNames) {
    struct Case {
        DateTime now;
        std::string city;
        std::string withheld;  // "" when allowed
    };
    // A span includes its start and excludes its end: 08:59 is allowed, 09:00 withheld, 18:00
    // allowed again. The night span holds from 22:30 through 06:59 of the next date. The city rows
    // use Saturday noon, when neither hour rule applies, so the city alone decides.
    const Case cases[] = {
        {At(21, 12, 0), "", "working hours 09:00 to 18:00"},
        {At(21, 8, 59), "", ""},
        {At(21, 9, 0), "", "working hours 09:00 to 18:00"},
        {At(21, 18, 0), "", ""},  // the end is outside
        {At(26, 12, 0), "", ""},  // Saturday
        {At(27, 12, 0), "", ""},  // Sunday
        {At(21, 22, 29), "", ""},
        {At(21, 22, 30), "", "withheld hours 22:30 to 07:00"},
        {At(22, 0, 0), "", "withheld hours 22:30 to 07:00"},
        {At(22, 6, 59), "", "withheld hours 22:30 to 07:00"},
        {At(22, 7, 0), "", ""},
        {At(26, 12, 0), "北京市", "withheld in the city 北京市"},
        {At(26, 12, 0), "杭州市", ""},
    };
    AdMgr& ads = Manager(Policy());
    AdSettings& settings = *ads.settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToRoundTripString() + " " + c.city);
        clock.Set(c.now);
        // The settings object is shared by all rows, so the city is set each time, even to "", or
        // the previous row's city would still apply.
        settings.city = c.city;
        EXPECT_EQ(ads.WithheldReason(), c.withheld);
        // The policy enables the treasure, so it is offered exactly when there is no reason to
        // withhold.
        EXPECT_EQ(ads.CanShowTreasure(), c.withheld.empty());
    }
}

TEST_F(AdPolicy, WithheldNativesAndBannersAreCountedApartAndRewardsStillPlay) {
    AdMgr& ads = Manager(Policy());
    // 03:00 lies inside the span from 22:30 to 07:00.
    clock.Set(At(22, 3, 0));
    ads.ShowNative(NativeAdKind::Pause, false);
    ads.CurrentSdk().ShowBanner();
    EXPECT_EQ(ads.nativesWithheld(), 1);
    EXPECT_EQ(ads.nativesShown().size(), 0u);
    EXPECT_EQ(ads.CurrentSdk().bannersWithheld(), 1);
    EXPECT_EQ(ads.CurrentSdk().bannersShown(), 0);
    int32_t granted = 0;
    ads.ShowReward([&] { ++granted; });
    // This fixture keeps the default frame time, so the test waits for the state instead of
    // counting frames.
    FramesUntil([&] { return !ads.IsShowingReward(); });
    EXPECT_EQ(granted, 1);

    // A Saturday: the night span holds on a day that is not a working day too.
    clock.Set(At(26, 3, 0));
    EXPECT_TRUE(ads.CanShowTreasure() == false);  // still the night
    // On a weekday 10:00 would fall in the working hours. On this Saturday both advertisements are
    // shown.
    clock.Set(At(26, 10, 0));
    ads.ShowNative(NativeAdKind::Other, false);
    ads.CurrentSdk().ShowBanner();
    EXPECT_EQ(ads.nativesShown(), std::vector<NativeAdKind>{NativeAdKind::Other});
    EXPECT_EQ(ads.CurrentSdk().bannersShown(), 1);
}

TEST_F(AdPolicy, TheManagerTakesItsValuesFromTheSettings) {
    Json policy = Policy();
    // These values differ from those of a manager without settings, which plays for 1 s, uses
    // AdPlatform::Default and completes, so a value that was not taken over would be noticed. The
    // closing time must stay within rewardSeconds, as 1.5 does within 2.5.
    policy["platform"] = "VivoApk";
    policy["rewardSeconds"] = 2.5;
    policy["closedEarlySeconds"] = 1.5;
    policy["defaultOutcome"] = "NoFill";
    AdMgr& ads = Manager(policy);
    EXPECT_EQ(ads.platform, AdPlatform::VivoApk);
    EXPECT_EQ(ads.rewardSeconds, 2.5f);
    EXPECT_EQ(ads.closedEarlySeconds, 1.5f);
    EXPECT_EQ(ads.defaultOutcome, AdOutcome::NoFill);
    // Taken from treasureEnabled in the policy.
    EXPECT_TRUE(ads.treasureAvailable);
}

TEST(AdSettingsContent, TheShippedSettingsLoad) {
    Engine engine(testing::ContentSettings());
    AdSettings* settings = Resources::Load<AdSettings>(AdSettings::DefaultPath);
    // An assertion that ends the test, because the pointer is dereferenced next.
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->platform, AdPlatform::VivoApk);
    EXPECT_EQ(settings->defaultOutcome, AdOutcome::Complete);
}

TEST(AdSettingsContent, BadSettingsNameTheFileAndThePlace) {
    struct Case {
        Json change;  // merged into a good file
        std::string error;
    };
    const std::string file = "Publishing/AdSettings.json: ";
    // An empty error means that only the location is checked. closedEarlySeconds of 2 is refused
    // although Policy() gives no rewardSeconds, so the limit is the default playing time. "24:00"
    // is a valid time while "24:01" is not, but a span from 00:00 to 24:00 is refused because both
    // ends are the same point of the day.
    const Case cases[] = {
        {{{"rewardSeconds", 0}}, "at /rewardSeconds: expected more than 0 and at most 300 seconds"},
        {{{"rewardSeconds", 301}}, "at /rewardSeconds: expected more than 0 and at most 300 seconds"},
        {{{"closedEarlySeconds", 2}},
         "at /closedEarlySeconds: expected 0 or more seconds, at most rewardSeconds"},
        {{{"sdkStartSeconds", -1}}, "at /sdkStartSeconds: expected 0 to 60 seconds"},
        {{{"withheldHours", Json::array({{{"from", "7:00"}, {"to", "08:00"}}})}},
         "at /withheldHours/0/from: expected a time \"HH:MM\", not \"7:00\""},
        {{{"withheldHours",
           Json::array({{{"from", "01:00"}, {"to", "02:00"}}, {{"from", "23:00"}, {"to", "24:01"}}})}},
         "at /withheldHours/1/to: expected a time \"HH:MM\", not \"24:01\""},
        {{{"withheldHours", Json::array({{{"from", "00:00"}, {"to", "24:00"}}})}},
         "at /withheldHours/0/to: a span ends where it starts; it would be empty"},
        {{{"workingHours", {{"from", "09:60"}, {"to", "18:00"}}}},
         "at /workingHours/from: expected a time \"HH:MM\", not \"09:60\""},
        {{{"workingDays", {1, 8}}}, "at /workingDays/1: expected a weekday from 1 (Monday) to 7 (Sunday)"},
        {{{"defaultOutcome", "Skipped"}}, ""},  // the enum codec's own message
        {{{"withheldCities", "北京市"}}, ""},
        {{{"citty", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change.dump());
        // A new engine for each case, so no settings loaded by an earlier case can be returned.
        Engine engine;
        Json json = Policy();
        // A merge patch replaces arrays whole and merges objects key by key, so the index in
        // /withheldHours/1/to refers to the list in the case and not to the policy's own.
        json.merge_patch(c.change);
        engine.Resources().RegisterSource(AdSettings::DefaultPath, json);
        try {
            engine.Resources().LoadOrThrow(AdSettings::DefaultPath);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Publishing/AdSettings.json");
            if (!c.error.empty()) {
                EXPECT_EQ(std::string(e.what()), file + c.error);
            } else {
                // Each of these changes has a single key, so the expected location is that key,
                // for example "/citty" for the unknown name.
                EXPECT_EQ(e.Location(), "/" + c.change.begin().key());
            }
        }
    }
}

TEST(AdSettingsContent, AStartUpSceneWithBadSettingsFailsToLoadAndKeepsTheCurrentScene) {
    Engine engine;
    Json bad = Policy();
    bad["rewardSeconds"] = -1;
    engine.Resources().RegisterSource(AdSettings::DefaultPath, bad);
    engine.Resources().RegisterSource(
        "Scenes/Start",
        Json{
            {"nodes",
             {{{"name", "AdMgr"},
               {"components", {{{"type", "AdMgr"}, {"settings", {{"asset", AdSettings::DefaultPath}}}}}}}}}});
    // The settings are reached through the component's asset reference, so their error comes out
    // of the scene load, and no manager is left installed.
    EXPECT_THROW(engine.LoadScene("Scenes/Start"), ContentError);
    EXPECT_EQ(AdMgr::Instance(), nullptr);
}

}  // namespace
}  // namespace tumble
