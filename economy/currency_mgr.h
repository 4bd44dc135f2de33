#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/delegate.h"
#include "platform/core/enum_traits.h"
#include "platform/core/event.h"
#include "platform/math/math.h"

namespace tumble {

enum class CurrencyType : int32_t { Coin = 0, Power = 1, Diamond = 2 };
TUMBLE_ENUM(CurrencyType, Coin, Power, Diamond)

// The coin-collect effect's request: where the coins come from (world), the amount, the action each
// arriving share is reported to (may be empty) and the number of coin images (0: the display's default).
using CoinCollectEffectHandler = Event<Vector3, int32_t, Delegate<void(int32_t)>, int32_t>;

// The player's three currencies. The state is class-level: the values load from the preference store on
// first use and each change is written to its key at once, then announced on the type's change event.
// Arithmetic saturates at the int32 range. A stored value of another kind than an integer is logged and
// reads as the default; it stays in the store until a change writes the key.
class CurrencyMgr {
public:
    static Event<> OnCoinChange;
    static Event<> OnPowerChange;
    static Event<> OnDiamondChange;
    static CoinCollectEffectHandler OnCoinCollectEffect;

    // Made on first use; making it loads the values.
    static CurrencyMgr& Instance();
    // Empties the values and reads each type's key, in declaration order, with its default when absent.
    void InitializeCurrencyDict();

    // Reloads every value when the type is not loaded; a type outside the enumeration reads 0 until set.
    static int32_t GetCurrency(CurrencyType type);
    // No change: nothing happens. Otherwise stores the value, writes its key (types outside the enumeration
    // have none) and raises its change event.
    static void SetCurrency(CurrencyType type, int32_t value);
    static void AddResource(CurrencyType _type, int32_t _amount);
    // AddResource, then, for coins only, asks the coin-collect effect to show the gain (when it has a
    // subscriber); onCoinCollected receives the shares as coins arrive.
    static void AddResourceWithEffect(CurrencyType _type, int32_t _amount, Vector3 worldStartPos,
                                      Delegate<void(int32_t)> onCoinCollected);
    // Spends when the player can pay. Otherwise false at once; with the tip it first shows a prompt that
    // offers a rewarded advertisement granting GetCurrencyAddNum(_type).
    static bool TryConsumeResourceHasTip(CurrencyType _type, int32_t _consumeNum, bool _hasTip);

    static std::string GetCurrencyName(CurrencyType type);  // "金币", "体力", "钻石", else "资源"
    static int32_t GetCurrencyAddNum(CurrencyType type);    // the advertisement reward: 1000, 5, 50, else 1

    // The preference key and the value when it is absent; null / 0 for a type outside the enumeration.
    static const char* PrefKeyOf(CurrencyType type);
    static int32_t DefaultOf(CurrencyType type);
    // The type's change event; null for a type outside the enumeration.
    static Event<>* ChangeEventOf(CurrencyType type);

    static void ResetClassState();

private:
    static std::unique_ptr<CurrencyMgr> instance;
    static std::map<CurrencyType, int32_t> currencyDict;
};

}  // namespace tumble
