/*
 * Regenerates a stored stamina count over time and adds to it after a rewarded advertisement.
 * OnStart finds the child nodes, settles the stored count and time, and starts ComputePower, which
 * then schedules itself every second. Count and next time live in the preference store and are
 * read again for each decision, so a reward granted by the static powerGet needs no panel to be
 * seen later. Changes to the count pass through SetStamina, which also raises OnStaminaChange.
 */
#include "economy/power_panel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "economy/saturating_add.h"
#include "economy/stored_value.h"
#include "platform/content/registration.h"
#include "platform/core/static_state.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/toast.h"

namespace tumble {

TUMBLE_REGISTER(PowerPanel) {
    t.Base<Component>()
        .Method("ComputePower", &PowerPanel::ComputePower)
        .Method("OnAddClick", &PowerPanel::OnAddClick)
        .Method("OnYesClick", &PowerPanel::OnYesClick)
        .Method("OnNoClick", &PowerPanel::OnNoClick);
}

Event<int32_t> PowerPanel::OnStaminaChange;

// The event is static and its subscribers outlast a panel, so the class reset has to drop them.
TUMBLE_STATIC_RESET {
    PowerPanel::OnStaminaChange.Clear();
}

namespace {

std::optional<int64_t> ParseDecimal(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: from_chars stops at the first other character, so "1700x"
    // leaves a rest and is refused, as are a leading space or plus sign and a value beyond 64
    // bits.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// A missing parent or child gives null instead of failing, so FindChildren can look up everything
// first and name all that is missing in one message.
Button* ButtonAt(SceneNode* parent, std::string_view name) {
    SceneNode* node = parent ? parent->Find(name) : nullptr;
    return node ? node->GetComponentInChildren<Button>(true) : nullptr;
}

Text* TextAt(SceneNode* parent, std::string_view name) {
    SceneNode* node = parent ? parent->Find(name) : nullptr;
    return node ? node->GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

int64_t PowerPanel::Now() {
    return ToUnixEpochDate(Engine::Current().WallClock().Now());
}

int32_t PowerPanel::Stamina() const {
    return ReadStoredInt(AdMgr::PlayerPowerKey, DefaultPower, staminaWarned_);
}

void PowerPanel::SetStamina(int32_t value) {
    // Compared before the write, which would hide the difference. A key that is absent or of
    // another kind counts as changed even if the number equals the default: the first start stores
    // 20 and raises the event with 20.
    const bool changed = Prefs::KindOf(AdMgr::PlayerPowerKey) != PrefKind::Int ||
                         Prefs::GetInt(AdMgr::PlayerPowerKey) != value;
    Prefs::SetInt(AdMgr::PlayerPowerKey, value);
    if (changed && !OnStaminaChange.Empty()) OnStaminaChange.Invoke(value);
}

void PowerPanel::ShowStamina() {
    if (Text* text = power.get()) text->text = TextForm(Stamina());
}

std::optional<int64_t> PowerPanel::ReadNextPowerUp() {
    const std::optional<PrefKind> kind = Prefs::KindOf(NextPowerUpKey);
    if (!kind) return std::nullopt;
    const std::optional<int64_t> stored =
        *kind == PrefKind::String ? ParseDecimal(Prefs::GetString(NextPowerUpKey)) : std::nullopt;
    // The caller answers an empty result by storing a new time, which also replaces the unreadable
    // value.
    if (!stored) {
        Log::Warning("The stored nextPowerUp is not a decimal 64-bit number; a new time is set");
        return std::nullopt;
    }
    const int64_t now = Now();
    // No wait may exceed one interval, or regeneration would stall until the clock caught up. With
    // now at 1000, a stored 5000 becomes 1300, while a stored 400 is returned unchanged and is
    // simply due.
    if (*stored > now + RegenSeconds) {
        Log::Warning("The stored nextPowerUp " + TextForm(*stored) + " is more than " +
                     TextForm(RegenSeconds) + " s ahead of now (" + TextForm(now) + "); it becomes " +
                     TextForm(now + RegenSeconds));
        Prefs::SetString(NextPowerUpKey, TextForm(now + RegenSeconds));
        return now + RegenSeconds;
    }
    return stored;
}

void PowerPanel::SetNewTime() {
    // The interval runs from now, not from the time that was due.
    nextPowerUp = Now() + RegenSeconds;
    Prefs::SetString(NextPowerUpKey, TextForm(nextPowerUp));
}

bool PowerPanel::FindChildren() {
    SceneNode& self = Node();
    powerTag = self.Find("PowerTag");
    powerAdd = self.Find("PowerAdd");
    power = TextAt(powerTag.get(), "power");
    addNumText_ = TextAt(powerAdd.get(), "addNum");
    Button* add = ButtonAt(powerTag.get(), "add");
    Button* yes = ButtonAt(powerAdd.get(), "BtnYes");
    Button* no = ButtonAt(powerAdd.get(), "BtnNo");
    std::string missing;
    auto need = [&missing](bool found, const char* what) {
        if (!found) missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    need(static_cast<bool>(powerTag), "PowerTag");
    need(static_cast<bool>(power), "PowerTag/power (Text)");
    need(add != nullptr, "PowerTag/add (Button)");
    need(static_cast<bool>(powerAdd), "PowerAdd");
    need(yes != nullptr, "PowerAdd/BtnYes (Button)");
    need(no != nullptr, "PowerAdd/BtnNo (Button)");
    need(static_cast<bool>(addNumText_), "PowerAdd/addNum (Text)");
    if (!missing.empty()) {
        Log::Error(ToString() + " lacks " + missing + "; the stamina panel does nothing", this);
        return false;
    }
    // Handlers are attached only once every child is known to exist, so they can rely on a
    // complete panel.
    add->onClick.AddListener(Delegate<void()>::Bind<&PowerPanel::OnAddClick>(this));
    yes->onClick.AddListener(Delegate<void()>::Bind<&PowerPanel::OnYesClick>(this));
    no->onClick.AddListener(Delegate<void()>::Bind<&PowerPanel::OnNoClick>(this));
    return true;
}

void PowerPanel::OnStart() {
    Component::OnStart();
    // Leaving here also keeps ComputePower from being scheduled, so an incomplete panel stays
    // idle.
    if (!FindChildren()) return;
    addNumText_->text = "+" + TextForm(addNum);

    // Only an absent key gets the default. A count stored under another kind is left in place
    // until the next change writes it.
    if (!Prefs::HasKey(AdMgr::PlayerPowerKey)) SetStamina(DefaultPower);

    if (std::optional<int64_t> stored = ReadNextPowerUp()) {
        nextPowerUp = *stored;
        // A point that fell due while the game was closed is added before the count is first
        // shown.
        RegenerateIfDue();
        Log::Info("设定下一次体力补充时间====" + TextForm(nextPowerUp));
    } else {
        CreateNewTime();
    }

    Log::Info("体力" + TextForm(Stamina()));
    ShowStamina();

    Invoke("ComputePower", 1);
    if (SceneNode* panel = powerAdd.get()) panel->SetActive(false);
}

void PowerPanel::ComputePower() {
    ShowStamina();
    // Scheduled before the stored time is examined, because the early return below would otherwise
    // end the chain of checks.
    Invoke("ComputePower", 1);

    // Read from the store at each check, so a clock set back while the panel is open is noticed
    // within about a second.
    std::optional<int64_t> stored = ReadNextPowerUp();
    if (!stored) {
        CreateNewTime();
        return;
    }
    nextPowerUp = *stored;
    // The text was written above, so a point gained here becomes visible at the next check.
    RegenerateIfDue();
}

// Adds at most one point per call, however late it comes. With a ceiling of 50, 49 becomes 50, 50
// stays without an event, and 60 after a reward falls to 50. The new time is set in all three
// cases, so a full count does not come due again every second.
void PowerPanel::RegenerateIfDue() {
    if (Now() < nextPowerUp) return;
    // Taking the smaller also brings a count above the ceiling (after rewards) back to it.
    SetStamina(std::min(SaturatingAdd(Stamina(), 1), powerMax));
    SetNewTime();
}

void PowerPanel::CreateNewTime() {
    SetNewTime();
    Log::Info("创建新的体力补充时间====" + TextForm(nextPowerUp));
}

// Being static, this has no panel whose DefaultPower it could use and falls back on the constant.
// It adds to the count stored at that moment: 45 and a reward of 10 give 55, above the panel's
// ceiling until the next regeneration.
void PowerPanel::powerGet(int32_t _power) {
    Toast::MakeToast({.text = "成功获取体力！", .pos = ToastPos::CENTER, .length = ToastLength::LENGTH_LONG});
    // A damaged count reads as the default, as the panel's own reads do.
    SetStamina(SaturatingAdd(ReadStoredInt(AdMgr::PlayerPowerKey, kDefaultPower), _power));
}

void PowerPanel::OnAddClick() {
    // The ceiling limits only the offer, not the reward: at 49 the confirmation still opens.
    if (Stamina() < powerMax) {
        AdMgr::Install().ShowNative(NativeAdKind::Other, false);
        if (SceneNode* panel = powerAdd.get()) panel->SetActive(true);
    } else {
        Toast::MakeToast(
            {.text = "体力已达最大值", .pos = ToastPos::CENTER, .length = ToastLength::LENGTH_LONG});
    }
}

void PowerPanel::OnYesClick() {
    // The advertisement ends frames later, when this panel may be gone: the watched reward is granted anyway.
    const int32_t granted = addNum;
    AdMgr::Install().ShowReward([granted] { powerGet(granted); });
}

void PowerPanel::OnNoClick() {
    AdMgr::Install().ShowNative(NativeAdKind::Other, false);
    if (SceneNode* panel = powerAdd.get()) panel->SetActive(false);
}

}  // namespace tumble
