/*
 * Keeps the player's balances in a static map, loaded from the stored preferences on first use and
 * written back on each change. Reads go through GetCurrency, which loads on demand, and changes
 * through SetCurrency, which updates the map, saves and then raises that currency's event. Adding,
 * spending and the treasure grant all end there. A spend that falls short can offer an
 * advertisement instead.
 */
#include "economy/currency_mgr.h"

#include "economy/saturating_add.h"
#include "economy/stored_value.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/publishing/hud_mgr.h"
#include "platform/publishing/treasure_wnd.h"
#include "platform/text/text_form.h"

namespace tumble {

Event<> CurrencyMgr::OnCoinChange;
Event<> CurrencyMgr::OnPowerChange;
Event<> CurrencyMgr::OnDiamondChange;
CoinCollectEffectHandler CurrencyMgr::OnCoinCollectEffect;
std::unique_ptr<CurrencyMgr> CurrencyMgr::instance;
std::map<CurrencyType, int32_t> CurrencyMgr::currencyDict;

TUMBLE_STATIC_RESET {
    CurrencyMgr::ResetClassState();
}

namespace {

// The currencies loaded at start. A new one also needs its cases in the switches below.
constexpr CurrencyType kTypes[] = {CurrencyType::Coin, CurrencyType::Power, CurrencyType::Diamond};

}  // namespace

// Drops handlers, instance and cached balances without touching the preferences, so the next
// access loads the saved values again.
void CurrencyMgr::ResetClassState() {
    OnCoinChange.Clear();
    OnPowerChange.Clear();
    OnDiamondChange.Clear();
    OnCoinCollectEffect.Clear();
    instance.reset();
    currencyDict.clear();
}

namespace {
// The publishing layer cannot reach the currencies, so the chest's coins arrive through its event.
void GrantTreasureCoins(int32_t coins) {
    CurrencyMgr::AddResource(CurrencyType::Coin, coins);
}
}  // namespace

CurrencyMgr& CurrencyMgr::Instance() {
    if (!instance) {
        instance = std::make_unique<CurrencyMgr>();
        instance->InitializeCurrencyDict();
        const Event<int32_t>::Handler grant(&GrantTreasureCoins);
        // ResetClassState leaves this event alone, so the handler may still be there when the
        // instance is made again. A second copy would grant the coins twice.
        if (!TreasureWnd::OnTreasureGranted.Contains(grant)) TreasureWnd::OnTreasureGranted.Add(grant);
    }
    return *instance;
}

void CurrencyMgr::InitializeCurrencyDict() {
    currencyDict.clear();
    for (CurrencyType type : kTypes)
        currencyDict[type] = ReadStoredInt(PrefKeyOf(type), DefaultOf(type));
}

int32_t CurrencyMgr::GetCurrency(CurrencyType type) {
    auto it = currencyDict.find(type);
    if (it == currencyDict.end()) {
        // Making the instance loads the values already.
        if (instance) {
            instance->InitializeCurrencyDict();
        } else {
            Instance();
        }
        it = currencyDict.find(type);
    }
    // A type outside kTypes is not loaded and reads as 0 until it is set.
    return it == currencyDict.end() ? 0 : it->second;
}

void CurrencyMgr::SetCurrency(CurrencyType type, int32_t value) {
    // An unchanged value causes neither a save nor an event.
    if (GetCurrency(type) == value) return;
    currencyDict[type] = value;
    const char* key = PrefKeyOf(type);
    // Without a key the value stays in memory only. PrefKeyOf and ChangeEventOf cover the same
    // types, so past this line the event pointer is not null.
    if (!key) return;
    Prefs::SetInt(key, value);
    Event<>* changed = ChangeEventOf(type);
    // Raised last and without a value: handlers that call GetCurrency already see the new balance.
    if (!changed->Empty()) changed->Invoke();
}

void CurrencyMgr::AddResource(CurrencyType _type, int32_t _amount) {
    SetCurrency(_type, SaturatingAdd(GetCurrency(_type), _amount));
}

void CurrencyMgr::AddResourceWithEffect(CurrencyType _type, int32_t _amount, Vector3 worldStartPos,
                                        Delegate<void(int32_t)> onCoinCollected) {
    // The whole amount is credited before the effect starts, so onCoinCollected must not add it
    // again. For other currencies, or with no effect handler, that callback is not called.
    AddResource(_type, _amount);
    if (_type == CurrencyType::Coin && !OnCoinCollectEffect.Empty())
        OnCoinCollectEffect.Invoke(worldStartPos, _amount, onCoinCollected, 0);
}

bool CurrencyMgr::TryConsumeResourceHasTip(CurrencyType _type, int32_t _consumeNum, bool _hasTip) {
    const int32_t current = GetCurrency(_type);
    if (current >= _consumeNum) {
        // Widening before the negation matters because the lowest int32_t has no positive
        // counterpart. With 1000 held, a price of 300 leaves 700, and a price of 1000 leaves 0.
        SetCurrency(_type, SaturatingAdd(current, -static_cast<int64_t>(_consumeNum)));
        return true;
    }
    if (!_hasTip) return false;

    const std::string name = GetCurrencyName(_type);
    HUDMessage message;
    message.title = name + "不足";
    message.content = FormatComposite("是否前往观看广告添加{0}{1}?", {GetCurrencyAddNum(_type), name});
    message.showBtns = true;
    message.confirmText = "观看广告";
    message.isVideo = true;
    // A later reward only tops up the balance. This call has already returned false, so the caller
    // must try the purchase again.
    message.onConfirm.Add(
        [_type] { AdMgr::Install().ShowReward([_type] { AddResource(_type, GetCurrencyAddNum(_type)); }); });
    HUDMgr::ShowHUD(std::move(message));
    return false;
}

std::string CurrencyMgr::GetCurrencyName(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return "金币";
        case CurrencyType::Power:
            return "体力";
        case CurrencyType::Diamond:
            return "钻石";
    }
    return "资源";
}

// Supplies both the prompt texts and the credited amounts, here and in CurrencyAddBtn.
int32_t CurrencyMgr::GetCurrencyAddNum(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return 1000;
        case CurrencyType::Power:
            return 5;
        case CurrencyType::Diamond:
            return 50;
    }
    return 1;
}

Event<>* CurrencyMgr::ChangeEventOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return &OnCoinChange;
        case CurrencyType::Power:
            return &OnPowerChange;
        case CurrencyType::Diamond:
            return &OnDiamondChange;
    }
    return nullptr;
}

// Balances are saved under these names; changing one would leave the existing balance unread.
const char* CurrencyMgr::PrefKeyOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return "CurrentCoinNum";
        case CurrencyType::Power:
            return "CurrentPowerNum";
        case CurrencyType::Diamond:
            return "CurrentDiamondNum";
    }
    return nullptr;
}

int32_t CurrencyMgr::DefaultOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin:
            return 1000;
        case CurrencyType::Power:
            return 999;
        case CurrencyType::Diamond:
            return 100;
    }
    return 0;
}

}  // namespace tumble
