/*
 * Checks the rules CurrencyMgr keeps for coins, power and diamonds: defaults, storage, change
 * events, clamped sums, spending, and rewards from advertisements and treasure chests. The tests
 * call its static functions and compare the amount it returns, the value in Prefs under the type's
 * key, and a log filled by the change events. A change is stored first and announced second, and
 * setting an equal value does neither. This state belongs to the class, so ResetClassState()
 * serves both as a restart within a test and as the clean-up after it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "economy/currency_mgr.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/treasure_wnd.h"
#include "support/engine_fixture.h"

namespace tumble {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr CurrencyType kOutside = static_cast<CurrencyType>(7);

// Counts the change events and records what the store held when each was raised.
struct ChangeLog {
    std::vector<std::string> raised;  // "Coin=1005": the type and the stored value seen inside the event

    // The handlers hold a pointer to this log, so it must stay in place while they are registered;
    // a copy of it would receive nothing.
    void Watch() {
        CurrencyMgr::OnCoinChange.Add([this] { Record(CurrencyType::Coin); });
        CurrencyMgr::OnPowerChange.Add([this] { Record(CurrencyType::Power); });
        CurrencyMgr::OnDiamondChange.Add([this] { Record(CurrencyType::Diamond); });
    }
    void Record(CurrencyType type) {
        // Reads Prefs and not GetCurrency(), so an event raised before the write would show the
        // old value, or -1 while the key is missing.
        raised.push_back(std::string(EnumName(type)) + "=" +
                         std::to_string(Prefs::GetInt(CurrencyMgr::PrefKeyOf(type), -1)));
    }
};

class CurrencyMgrTest : public testing::EngineFixture {
protected:
    CurrencyMgrTest() : EngineFixture(testing::ContentSettings()) {}
    // The handlers capture this fixture.
    void TearDown() override { CurrencyMgr::ResetClassState(); }

    // As a restart of the program sees the store: the class-level values forgotten, the store kept.
    static void Restart() { CurrencyMgr::ResetClassState(); }

    ChangeLog changes;
};

TEST_F(CurrencyMgrTest, AFreshInstallReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1000);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 999);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 100);
    // Reading an amount must not write its default back, so a missing key keeps meaning that the
    // amount has not been changed yet.
    for (const char* key : {"CurrentCoinNum", "CurrentPowerNum", "CurrentDiamondNum"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CurrencyMgrTest, EachTypeHasItsNameRewardKeyAndDefault) {
    struct Case {
        CurrencyType type;
        const char* name;
        int32_t reward;
        const char* key;
        int32_t initial;
    };
    // The last row is the fallback for an unknown type: a general name, a reward of 1, no key and
    // a start of 0.
    const Case cases[] = {
        {CurrencyType::Coin, "金币", 1000, "CurrentCoinNum", 1000},
        {CurrencyType::Power, "体力", 5, "CurrentPowerNum", 999},
        {CurrencyType::Diamond, "钻石", 50, "CurrentDiamondNum", 100},
        {kOutside, "资源", 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CurrencyMgr::GetCurrencyName(c.type), c.name);
        EXPECT_EQ(CurrencyMgr::GetCurrencyAddNum(c.type), c.reward);
        EXPECT_EQ(CurrencyMgr::GetCurrency(c.type), c.initial);
        if (c.key) {
            EXPECT_STREQ(CurrencyMgr::PrefKeyOf(c.type), c.key);
        } else {
            EXPECT_EQ(CurrencyMgr::PrefKeyOf(c.type), nullptr);
        }
    }
}

TEST_F(CurrencyMgrTest, AChangeIsStoredBeforeItsOwnEventIsRaised) {
    changes.Watch();
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 1005);
    CurrencyMgr::AddResource(CurrencyType::Power, -9);
    CurrencyMgr::AddResource(CurrencyType::Diamond, 25);
    // Power is 999 - 9 and Diamond 100 + 25. The values were read from the store inside the
    // events, so a match also proves that each write came before its raise.
    EXPECT_EQ(changes.raised, (std::vector<std::string>{"Coin=1005", "Power=990", "Diamond=125"}));
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 990);

    // Forgets the amounts in memory, so the reads below have to come from the store.
    Restart();
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1005);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 990);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 125);
}

TEST_F(CurrencyMgrTest, SettingTheCurrentValueWritesAndRaisesNothing) {
    changes.Watch();
    // 1000 is what coins already read as. The key stays missing, which shows that a default counts
    // as the current value even though it was not stored.
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 1000);
    CurrencyMgr::AddResource(CurrencyType::Diamond, 0);
    EXPECT_FALSE(Prefs::HasKey("CurrentCoinNum"));
    EXPECT_FALSE(Prefs::HasKey("CurrentDiamondNum"));
    EXPECT_TRUE(changes.raised.empty());
}

TEST_F(CurrencyMgrTest, ATypeOutsideTheEnumerationIsHeldButNeitherStoredNorAnnounced) {
    changes.Watch();
    CurrencyMgr::SetCurrency(kOutside, 42);
    CurrencyMgr::AddResource(kOutside, 8);
    EXPECT_EQ(CurrencyMgr::GetCurrency(kOutside), 50);
    EXPECT_TRUE(changes.raised.empty());
    // With no key to store it under, the 50 lives in memory alone, and the restart takes it back
    // to 0.
    Restart();
    EXPECT_EQ(CurrencyMgr::GetCurrency(kOutside), 0);
}

TEST_F(CurrencyMgrTest, ArithmeticSaturatesAtTheInt32Range) {
    struct Case {
        int32_t start;
        int32_t amount;
        int32_t result;
    };
    // A sum past either end stops there: kMax - 5 + 10 gives kMax. kMax + kMin is -1 and fits, so
    // it is not clamped. Nor is there a floor at zero: 10 - 25 leaves -15.
    const Case cases[] = {
        {kMax - 5, 10, kMax}, {kMax, kMax, kMax}, {kMin + 5, -10, kMin},
        {kMin, kMin, kMin},   {kMax, kMin, -1},   {10, -25, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        CurrencyMgr::SetCurrency(CurrencyType::Coin, c.start);
        CurrencyMgr::AddResource(CurrencyType::Coin, c.amount);
        EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), c.result);
        EXPECT_EQ(Prefs::GetInt("CurrentCoinNum"), c.result);
    }
    // Spending a negative amount from the top of the range stops there too.
    CurrencyMgr::SetCurrency(CurrencyType::Diamond, kMax - 1);
    EXPECT_TRUE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Diamond, -3, false));
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), kMax);
    CurrencyMgr::SetCurrency(CurrencyType::Diamond, kMin);
    // kMin has no positive counterpart in int32_t, so negating the price and adding it would go
    // wrong. The amount is exactly the price here, which is enough, and the difference is 0.
    EXPECT_TRUE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Diamond, kMin, false));
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 0);
}

TEST_F(CurrencyMgrTest, ADamagedStoredValueReadsAsTheDefaultAndStaysUntilTheGameWritesAnew) {
    Prefs::SetString("CurrentCoinNum", "lots");
    Prefs::SetFloat("CurrentDiamondNum", 3.5f);
    Prefs::SetInt("CurrentPowerNum", 7);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1000);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 100);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 7);
    // Compared as a whole list, so it also shows that the valid power value of 7 was read without
    // a warning.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "The stored value of \"CurrentCoinNum\" is not an integer; 1000 is used",
                  "The stored value of \"CurrentDiamondNum\" is not an integer; 100 is used"}));

    // Setting what it reads as is no change, so the damaged value is not replaced.
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 1000);
    EXPECT_EQ(Prefs::GetString("CurrentCoinNum"), "lots");
    // The sum starts from the default, 1000 + 1, and its write puts an integer where the string
    // was.
    CurrencyMgr::AddResource(CurrencyType::Coin, 1);
    EXPECT_EQ(Prefs::GetInt("CurrentCoinNum"), 1001);
    EXPECT_EQ(Prefs::GetFloat("CurrentDiamondNum"), 3.5f);
}

TEST_F(CurrencyMgrTest, ConsumingWhatThePlayerHasSpendsIt) {
    changes.Watch();
    CurrencyMgr::SetCurrency(CurrencyType::Power, 3);
    // Drops the "Power=3" of the preparation. Having exactly the price is enough, and a price of 0
    // can be paid from 0 but changes nothing, so a single event is left to find.
    changes.raised.clear();
    EXPECT_TRUE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Power, 3, true));
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 0);
    EXPECT_TRUE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Power, 0, true));
    EXPECT_EQ(changes.raised, (std::vector<std::string>{"Power=0"}));
    EXPECT_EQ(HUDMgr::Current(), nullptr);
}

TEST_F(CurrencyMgrTest, ShortWithoutTheTipFailsSilently) {
    CurrencyMgr::SetCurrency(CurrencyType::Diamond, 3);
    EXPECT_FALSE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Diamond, 10, false));
    // A spend is made in full or not at all: the 3 are not taken toward the 10.
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 3);
    EXPECT_EQ(HUDMgr::Current(), nullptr);
}

TEST_F(CurrencyMgrTest, ShortWithTheTipOffersAnAdvertisementThatGrantsTheReward) {
    changes.Watch();
    CurrencyMgr::SetCurrency(CurrencyType::Power, 0);
    changes.raised.clear();
    // Returns false as soon as the prompt is up, without waiting for the player's choice or the
    // advertisement.
    EXPECT_FALSE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Power, 1, true));
    const HUDMessage* shown = HUDMgr::Current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, "体力不足");
    EXPECT_EQ(shown->content, "是否前往观看广告添加5体力?");
    EXPECT_TRUE(shown->showBtns);
    EXPECT_EQ(shown->confirmText, "观看广告");
    EXPECT_TRUE(shown->isVideo);
    EXPECT_TRUE(changes.raised.empty());

    AdMgr::Install().ForceNextReward(true);
    HUDMgr::Confirm();
    EXPECT_EQ(HUDMgr::Current(), nullptr);
    FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 200);
    // The reward of 5 stays whole: the spend of 1 that opened the prompt is not tried again after
    // the grant.
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Power), 5);
    EXPECT_EQ(changes.raised, (std::vector<std::string>{"Power=5"}));
}

TEST_F(CurrencyMgrTest, AFailedAdvertisementOrACancelGrantsNothing) {
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 10);
    AdMgr::Install().ForceNextReward(false);
    EXPECT_FALSE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Coin, 20, true));
    ASSERT_NE(HUDMgr::Current(), nullptr);
    EXPECT_EQ(HUDMgr::Current()->content, "是否前往观看广告添加1000金币?");
    HUDMgr::Confirm();
    FramesUntil([] { return !AdMgr::Instance()->IsShowingReward(); }, 200);
    EXPECT_EQ(AdMgr::Instance()->rewardsFailed(), 1);

    EXPECT_FALSE(CurrencyMgr::TryConsumeResourceHasTip(CurrencyType::Coin, 20, true));
    HUDMgr::Cancel();
    // Gives an advertisement time to start if the cancel wrongly asked for one; the requests must
    // stay at the 1 of the first round.
    Frames(100);
    EXPECT_EQ(AdMgr::Instance()->rewardsRequested(), 1);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 10);
}

TEST_F(CurrencyMgrTest, ATreasureChestsCoinsAreAddedOnceEvenAfterARestart) {
    CurrencyMgr::SetCurrency(CurrencyType::Coin, 10);
    TreasureWnd::OnTreasureGranted.Invoke(200);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 210);

    Restart();  // a new manager must not add a second grant handler
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 210);
    TreasureWnd::OnTreasureGranted.Invoke(5);
    // A second grant handler would add the 5 twice and give 220.
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 215);
    EXPECT_EQ(Prefs::GetInt("CurrentCoinNum", -1), 215);
}

TEST_F(CurrencyMgrTest, OnlyCoinsAskForTheCollectEffect) {
    struct Request {
        Vector3 from;
        int32_t amount;
        bool hasCallback;
        int32_t count;
        int32_t coinsThen;
    };
    std::vector<Request> requests;
    // The handler refers to locals of this test, so the event must not be raised once the test
    // body has ended. It notes whether a callback came along but does not call it, which lets the
    // total at the end show that the manager does not either.
    CurrencyMgr::OnCoinCollectEffect.Add(
        [&](Vector3 from, int32_t amount, Delegate<void(int32_t)> cb, int32_t n) {
            requests.push_back(
                {from, amount, static_cast<bool>(cb), n, CurrencyMgr::GetCurrency(CurrencyType::Coin)});
        });
    int32_t collected = 0;
    Delegate<void(int32_t)> onCollected([&](int32_t share) { collected += share; });

    // Diamonds are added at once, 100 + 50, with no request sent and the callback left uncalled.
    CurrencyMgr::AddResourceWithEffect(CurrencyType::Diamond, 50, {1, 2, 3}, onCollected);
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Diamond), 150);
    EXPECT_TRUE(requests.empty());

    CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, 100, {1, 2, 3}, onCollected);
    CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, 5, {0, 0, 0}, {});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].from, Vector3(1, 2, 3));
    EXPECT_EQ(requests[0].amount, 100);
    EXPECT_TRUE(requests[0].hasCallback);
    // A count of 0 leaves the number of coins to whoever shows the effect.
    EXPECT_EQ(requests[0].count, 0);
    EXPECT_EQ(requests[0].coinsThen, 1100);  // the value changed before the effect was asked for
    EXPECT_FALSE(requests[1].hasCallback);
    EXPECT_EQ(collected, 0);  // the effect reports shares, the manager none
}

TEST_F(CurrencyMgrTest, CoinsWithTheEffectButNoDisplayAreStillAdded) {
    changes.Watch();
    // Nobody listens for the effect here, yet the gain must reach the store and raise the coin
    // event once: 1000 + 100.
    CurrencyMgr::AddResourceWithEffect(CurrencyType::Coin, 100, {}, {});
    EXPECT_EQ(CurrencyMgr::GetCurrency(CurrencyType::Coin), 1100);
    EXPECT_EQ(changes.raised, (std::vector<std::string>{"Coin=1100"}));
}

}  // namespace
}  // namespace tumble
