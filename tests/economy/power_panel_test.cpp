#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/power_panel.h"
#include "economy_fixture.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/time/clock.h"
#include "platform/ui/text.h"
#include "ui/toast.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// The shipped panel on a device clock the case moves, eight hours east of UTC so that the stored times
// show they are UTC. Frames of 1/32 s, exact in binary, so the panel checks once every 32 frames.
class PowerPanelTest : public testing::EconomyTest {
protected:
    static constexpr int64_t kStart = 1'800'000'000;
    static constexpr int32_t kSecondFrames = 32;

    PowerPanelTest() : EconomyTest(1.0f / kSecondFrames) { engine.SetWallClock(&clock); }
    ~PowerPanelTest() override { engine.SetWallClock(nullptr); }

    // The panel's first frame runs here.
    void Open() {
        node = Spawn("UI/Widgets/PowerPanel");
        ASSERT_NE(node, nullptr);
        panel = node->GetComponent<PowerPanel>();
        ASSERT_NE(panel, nullptr);
        Frame();
    }
    // Moves the device clock, then lets one check of the panel run.
    void Advance(double seconds) {
        clock.AdvanceSeconds(seconds);
        Frames(kSecondFrames);
    }
    int64_t Now() const { return clock.UnixNow(); }
    static int32_t Stored() { return Prefs::GetInt(AdMgr::PlayerPowerKey, -1); }
    static std::string StoredNext() { return Prefs::GetString(PowerPanel::NextPowerUpKey, "<absent>"); }
    static void Store(int32_t stamina, int64_t next) {
        Prefs::SetInt(AdMgr::PlayerPowerKey, stamina);
        Prefs::SetString(PowerPanel::NextPowerUpKey, std::to_string(next));
    }
    std::string Shown() const { return node->Find("PowerTag/power")->GetComponent<Text>()->text; }
    bool ConfirmationShown() const { return node->Find("PowerAdd")->ActiveSelf(); }
    Lines Toasts() {
        Lines texts;
        for (Toast* toast : FindObjectsOfType<Toast>())
            texts.push_back(toast->toastText->text);
        return texts;
    }
    void Press(const char* button) { Tap(ScreenPointOf(*node->Find(button))); }

    TestClock clock{DateTime::FromUnixSeconds(kStart, 8 * 60)};
    SceneNode* node = nullptr;
    PowerPanel* panel = nullptr;
};

TEST_F(PowerPanelTest, AFirstStartStoresTheDefaultAndANewTime) {
    Open();
    EXPECT_EQ(Stored(), 20);
    EXPECT_EQ(StoredNext(), std::to_string(kStart + 300));
    EXPECT_EQ(panel->nextPowerUp, kStart + 300);
    EXPECT_EQ(Shown(), "20");
    EXPECT_EQ(node->Find("PowerAdd/addNum")->GetComponent<Text>()->text, "+10");
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (Lines{"创建新的体力补充时间====" + std::to_string(kStart + 300), "体力20"}));
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
    // The panel's count is its own: the currency that levels cost is not touched.
    EXPECT_FALSE(Prefs::HasKey("CurrentPowerNum"));
}

TEST_F(PowerPanelTest, AtTheFirstFrameADueTimeRegeneratesOnePointUpToTheCeiling) {
    struct Case {
        int32_t stamina;
        int64_t next;  // relative to now
        int32_t after;
        int64_t nextAfter;  // relative to now
    };
    const Case cases[] = {
        {49, 0, 50, 300},            // reached exactly
        {50, -10, 50, 300},          // at the ceiling it stays
        {55, -10, 50, 300},          // above it (after rewards) it drops to the ceiling
        {30, -86'400 * 7, 31, 300},  // a week closed still yields one point
        {30, 100, 30, 100},          // not yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stamina) + " at " + std::to_string(c.next));
        Store(c.stamina, Now() + c.next);
        log.Clear();
        Open();
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(StoredNext(), std::to_string(Now() + c.nextAfter));
        EXPECT_EQ(Shown(), std::to_string(c.after));
        EXPECT_EQ(log.Lines(LogLevel::Info),
                  (Lines{"设定下一次体力补充时间====" + std::to_string(Now() + c.nextAfter),
                         "体力" + std::to_string(c.after)}));
        Destroy(node);
        Frame();
    }
}

TEST_F(PowerPanelTest, EveryFiveMinutesOfDeviceTimeAddOnePointAndTheTextFollowsASecondLater) {
    std::vector<int32_t> announced;
    PowerPanel::OnStaminaChange.Add([&announced](int32_t value) { announced.push_back(value); });
    Open();
    Advance(299);
    EXPECT_EQ(Stored(), 20);
    Advance(1);
    EXPECT_EQ(Stored(), 21);
    EXPECT_EQ(StoredNext(), std::to_string(Now() + 300));
    EXPECT_EQ(Shown(), "20");  // shown at the start of the check, before the point
    Frames(kSecondFrames);
    EXPECT_EQ(Shown(), "21");

    // Up to the ceiling and no further.
    Prefs::SetInt(AdMgr::PlayerPowerKey, 49);
    Advance(300);
    EXPECT_EQ(Stored(), 50);
    Advance(300);
    EXPECT_EQ(Stored(), 50);
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
    // The first default and each real change, not the regeneration that stayed at the ceiling.
    EXPECT_EQ(announced, (std::vector<int32_t>{20, 21, 50}));
}

TEST_F(PowerPanelTest, TheClockJumpingBackForwardAndFarAheadNeverStallsOrFloods) {
    Open();
    const int64_t firstNext = kStart + 300;

    // Set back a day: the stored time is far ahead of now. It becomes now + 300 at the next check, logged.
    Advance(-86'400);
    EXPECT_EQ(StoredNext(), std::to_string(Now() + 300));
    EXPECT_EQ(
        log.Lines(LogLevel::Warning),
        (Lines{"The stored nextPowerUp " + std::to_string(firstNext) + " is more than 300 s ahead of now (" +
               std::to_string(Now()) + "); it becomes " + std::to_string(Now() + 300)}));
    EXPECT_EQ(Stored(), 20);
    // So five minutes after the jump the point comes, not a day and five minutes.
    Advance(300);
    EXPECT_EQ(Stored(), 21);

    // Forward by ten minutes: one point, and the next five minutes after the check.
    Advance(600);
    EXPECT_EQ(Stored(), 22);
    EXPECT_EQ(StoredNext(), std::to_string(Now() + 300));

    // Far ahead (a year): still one point per due time, never a flood.
    Advance(365.0 * 86'400);
    EXPECT_EQ(Stored(), 23);
    Frames(kSecondFrames * 5);
    EXPECT_EQ(Stored(), 23);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

TEST_F(PowerPanelTest, AStoredTimeThatIsNotANumberIsLoggedAndMadeAnew) {
    struct Case {
        const char* what;
        void (*store)();
    };
    const Case cases[] = {
        {"text", [] { Prefs::SetString(PowerPanel::NextPowerUpKey, "soon"); }},
        {"trailing text", [] { Prefs::SetString(PowerPanel::NextPowerUpKey, "1800000300s"); }},
        {"empty", [] { Prefs::SetString(PowerPanel::NextPowerUpKey, ""); }},
        {"beyond 64 bits", [] { Prefs::SetString(PowerPanel::NextPowerUpKey, "99999999999999999999"); }},
        {"an int", [] { Prefs::SetInt(PowerPanel::NextPowerUpKey, 5); }},
    };
    const std::string warning = "The stored nextPowerUp is not a decimal 64-bit number; a new time is set";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::SetInt(AdMgr::PlayerPowerKey, 33);
        c.store();
        log.Clear();
        Open();
        EXPECT_EQ(log.Lines(LogLevel::Warning), Lines{warning});
        EXPECT_TRUE(log.Contains("创建新的体力补充时间====" + std::to_string(Now() + 300)));
        EXPECT_EQ(StoredNext(), std::to_string(Now() + 300));
        EXPECT_EQ(Stored(), 33);  // nothing else lost

        // Damaged while the panel runs: the same at the next check, and regeneration goes on.
        c.store();
        Advance(0);
        EXPECT_EQ(log.Lines(LogLevel::Warning), (Lines{warning, warning}));
        EXPECT_EQ(StoredNext(), std::to_string(Now() + 300));
        Advance(300);
        EXPECT_EQ(Stored(), 34);
        Destroy(node);
        Frame();
    }
}

TEST_F(PowerPanelTest, ADamagedStaminaReadsAsTheDefaultUntilThePanelWritesAnew) {
    Prefs::SetString(AdMgr::PlayerPowerKey, "full");
    Open();
    EXPECT_EQ(Shown(), "20");
    EXPECT_EQ(Prefs::GetString(AdMgr::PlayerPowerKey), "full");
    Frames(kSecondFrames * 3);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              Lines{"The stored value of \"power\" is not an integer; 20 is used"});
    Advance(300);
    EXPECT_EQ(Stored(), 21);
}

TEST_F(PowerPanelTest, TheAddButtonOffersTheAdvertisementBelowTheCeilingOnly) {
    Prefs::SetInt(AdMgr::PlayerPowerKey, 50);
    Open();
    Press("PowerTag/add");
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(Toasts(), Lines{"体力已达最大值"});
    EXPECT_TRUE(AdMgr::Instance() == nullptr || AdMgr::Instance()->nativesShown().empty());

    Prefs::SetInt(AdMgr::PlayerPowerKey, 49);
    Press("PowerTag/add");
    EXPECT_TRUE(ConfirmationShown());
    ASSERT_NE(AdMgr::Instance(), nullptr);
    EXPECT_EQ(AdMgr::Instance()->nativesShown(), std::vector<NativeAdKind>{NativeAdKind::Other});

    Press("PowerAdd/BtnNo");
    EXPECT_FALSE(ConfirmationShown());
    EXPECT_EQ(AdMgr::Instance()->nativesShown(),
              (std::vector<NativeAdKind>{NativeAdKind::Other, NativeAdKind::Other}));
    EXPECT_EQ(Stored(), 49);
}

TEST_F(PowerPanelTest, AWatchedAdvertisementAddsTenBeyondTheCeiling) {
    Prefs::SetInt(AdMgr::PlayerPowerKey, 45);
    Open();
    Press("PowerTag/add");
    AdMgr::Install().ForceNextReward(true);
    Press("PowerAdd/BtnYes");
    FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 300);
    EXPECT_EQ(Stored(), 55);
    EXPECT_EQ(Toasts(), Lines{"成功获取体力！"});
    EXPECT_TRUE(ConfirmationShown());  // the panel stays open

    // A failed one adds nothing; one that completes after the panel is gone still adds.
    AdMgr::Instance()->ForceNextReward(false);
    Press("PowerAdd/BtnYes");
    FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 300);
    EXPECT_EQ(Stored(), 55);
    AdMgr::Instance()->ForceNextReward(true);
    Press("PowerAdd/BtnYes");
    Destroy(node);
    FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 300);
    EXPECT_EQ(Stored(), 65);
    EXPECT_FALSE(Prefs::HasKey("CurrentPowerNum"));
}

TEST_F(PowerPanelTest, ChecksStandStillWhileTheTimeScaleIsZero) {
    Open();
    Time::SetTimeScale(0);
    Advance(600);
    EXPECT_EQ(Stored(), 20);
    Time::SetTimeScale(1);
    Frames(kSecondFrames);
    EXPECT_EQ(Stored(), 21);
}

TEST_F(PowerPanelTest, APanelWithoutItsChildrenLogsAnErrorAndDoesNothing) {
    SceneNode* bare = SceneNode::Create("Bare", &canvas->Node());
    bare->AddComponent<PowerPanel>();
    Frames(kSecondFrames * 2);
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(Prefs::HasKey(AdMgr::PlayerPowerKey));
    EXPECT_FALSE(Prefs::HasKey(PowerPanel::NextPowerUpKey));
}

}  // namespace
}  // namespace tumble
