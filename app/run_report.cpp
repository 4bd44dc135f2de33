/*
 * Turns what the running game announces into a timeline of entries, and closes a run with a
 * summary as text or as one JSON document. The constructor subscribes handlers to the public
 * events of the subsystems; they count what the summary needs and pass their entries to Add, which
 * stamps them with the engine's time. AfterFrame covers what has to be polled: the localization
 * manager of the moment and the player's position. Begin comes before Finish: it stores the run's
 * description and, for text, prints the entries gathered so far and then lets Add print new ones
 * as they come. The engine and the output stream are held by reference and have to outlive the
 * report.
 */
#include "app/run_report.h"

#include "app/fight_report.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "app/script_commands.h"
#include "audio/audio_mgr.h"
#include "flow/scenario_mgr.h"
#include "localization/localization_manager.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_node.h"
#include "platform/text/text_form.h"
#include "platform/time/clock.h"
#include "platform/ui/text.h"
#include "player/interactable.h"
#include "player/switch.h"
#include "player/throwable_item.h"
#include "ui/ui_window_entity.h"

namespace tumble {
namespace {

// The persisted keys the game's state lives under, in the order the summary shows them.
constexpr std::string_view kCurrencyKeys[] = {"CurrentCoinNum", "CurrentPowerNum", "CurrentDiamondNum"};
// Parallel to kCurrencyKeys: OnPrefChanged uses one index for both arrays, so they need the same
// order and length. A change of "CurrentPowerNum" from 999 to 998 therefore reads "Power 999 ->
// 998".
constexpr std::string_view kCurrencyNames[] = {"Coin", "Power", "Diamond"};
constexpr std::string_view kUnlockKey = "UnlockedLevels";
// Not the same value as "CurrentPowerNum": this one is reported as the stamina panel, the other as
// a currency.
constexpr std::string_view kPanelKey = "power";
constexpr std::string_view kNextPointKey = "nextPowerUp";
constexpr std::string_view kMusicKey = "BGM_MUTED";
constexpr std::string_view kEffectsKey = "FX_MUTED";

// The persisted state the summary shows.
constexpr std::string_view kStateKeys[] = {"CurrentCoinNum", "CurrentPowerNum", "CurrentDiamondNum",
                                           "UnlockedLevels", "power",           "nextPowerUp",
                                           "BGM_MUTED",      "FX_MUTED"};
// The keys whose changes the timeline hears of from the store, as no owner announces them.
constexpr std::string_view kWatchedKeys[] = {"CurrentCoinNum", "CurrentPowerNum", "CurrentDiamondNum",
                                             "UnlockedLevels", "power",           "nextPowerUp"};

// A stored value as JSON, whatever its kind; null when absent, a note when no getter reads it.
Json PrefValue(std::string_view key) {
    // The stored kind is asked first, because it decides which getter to call. Null is kept for an
    // absent key; PersistedState leaves such keys out and ValueText prints them as "absent".
    const std::optional<PrefKind> kind = Prefs::KindOf(key);
    if (!kind) return nullptr;
    switch (*kind) {
        case PrefKind::Int:
            return Prefs::GetInt(key);
        case PrefKind::Float:
            return Prefs::GetFloat(key);
        case PrefKind::String:
            return Prefs::GetString(key);
        case PrefKind::Other:
            break;
    }
    return "(a value of no kind the store reads)";
}

// Strings are taken out with get, since dump would put JSON quotes around them; a number such as
// 998 goes through dump and reads "998".
std::string ValueText(const Json& value) {
    if (value.is_null()) return "absent";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

// "2026-06-06 20:05:00Z" for Unix seconds; the raw text when it is not a number.
std::string UnixTimeText(const Json& value) {
    // A null or a number takes the ValueText way: an absent key gives "absent" and a stored number
    // its plain digits.
    if (!value.is_string()) return ValueText(value);
    const std::string& text = value.get_ref<const std::string&>();
    try {
        size_t used = 0;
        const long long seconds = std::stoll(text, &used);
        // stoll stops at the first character that is no digit, so "12ab" would pass as 12. It
        // consumed 2 of 4 characters, and the text is returned as it is.
        if (used != text.size()) return text;
        const DateTime t = DateTime::FromUnixSeconds(seconds, 0);
        return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", t.Year(), t.Month(), t.Day(), t.Hour(),
                           t.Minute(), t.Second());
    } catch (const std::exception&) {
        // stoll throws for text without leading digits and for numbers beyond long long; the
        // reader then sees the stored text itself.
        return text;
    }
}

// The level a scenario value stands for: 2 is Level1, 3 is level2 ... (the build list's names).
std::string LevelName(int64_t scenario) {
    // The range is checked before the cast because the number comes from stored data and may be
    // anything. A value outside, such as 99, gives "scenario 99".
    if (scenario >= static_cast<int64_t>(ScenarioEnum::Level1) &&
        scenario <= static_cast<int64_t>(ScenarioEnum::level8))
        return ToString(static_cast<ScenarioEnum>(scenario));
    return fmt::format("scenario {}", scenario);
}

// The unlocked levels of the stored record ({"unlockedLevels": [2, 3]}), or the text when it is damaged.
std::string UnlockedText(const Json& value) {
    // An absent record gives "absent", while a record with an empty list gives "none". The list
    // [2, 3] gives the two level names joined by a comma.
    if (!value.is_string()) return ValueText(value);
    try {
        const Json record = ParseJsonText(value.get_ref<const std::string&>(), std::string(kUnlockKey));
        // at throws when the member is missing, and get throws below when an element is no number;
        // both end in the catch, which shows the raw record after "damaged: ".
        const Json& levels = record.at("unlockedLevels");
        std::string text;
        for (const Json& level : levels)
            text += (text.empty() ? "" : ", ") + LevelName(level.get<int64_t>());
        return text.empty() ? "none" : text;
    } catch (const std::exception&) {
        return "damaged: " + value.get<std::string>();
    }
}

// The stored mute is a number: 1 reads "muted", 0 reads "on", and another value is shown as it is
// stored.
std::string MuteText(const Json& value) {
    if (value.is_null()) return "absent";
    return value == 1 ? "muted" : value == 0 ? "on" : ValueText(value);
}

}  // namespace

// The handlers are kept in members because the destructor has to hand the same delegates to
// Remove. They capture this, so the report must stay at its address while it is subscribed; the
// class is not copyable.
RunReport::RunReport(Engine& engine, ReportFormat format, std::ostream& out)
    : engine_(engine), format_(format), out_(out) {
    // Takes the starting values before the subscription to the store below, so the first change
    // already has a "from". OnPrefChanged relies on an entry for each watched key being in the
    // map.
    for (std::string_view key : kWatchedKeys)
        prefsSeen_.emplace(std::string(key), PrefValue(key));
    busHandler_ = [this](EventId id) { OnBusRaised(id); };
    windowHandler_ = [this](UIWindowEntity* window, bool shown) { OnWindow(window, shown); };
    prefsHandler_ = [this](std::string_view key) { OnPrefChanged(key); };
    musicHandler_ = [this](bool muted) { OnMute("music", muted); };
    effectsHandler_ = [this](bool muted) { OnMute("effects", muted); };
    // The advertisement handlers need no member function of their own: they turn the event's
    // values straight into an "ad" entry, where the "event" member tells shown, withheld, clicked
    // and ended apart.
    adShownHandler_ = [this](AdKind kind, std::string_view detail) {
        Add("ad",
            fmt::format("{} shown{}", ToString(kind), detail.empty() ? "" : " (" + std::string(detail) + ")"),
            Json{{"ad", ToString(kind)}, {"event", "shown"}, {"detail", detail}});
    };
    adWithheldHandler_ = [this](AdKind kind, std::string_view reason) {
        Add("ad", fmt::format("{} withheld: {}", ToString(kind), reason),
            Json{{"ad", ToString(kind)}, {"event", "withheld"}, {"detail", reason}});
    };
    adClickedHandler_ = [this](AdKind kind) {
        Add("ad", fmt::format("{} clicked", ToString(kind)),
            Json{{"ad", ToString(kind)}, {"event", "clicked"}});
    };
    rewardEndedHandler_ = [this](AdOutcome outcome) {
        Add("ad", fmt::format("Reward ended: {}", ToString(outcome)),
            Json{{"ad", "Reward"}, {"event", "ended"}, {"outcome", ToString(outcome)}});
    };
    AdMgr::OnAdShown.Add(adShownHandler_);
    AdMgr::OnAdWithheld.Add(adWithheldHandler_);
    AdMgr::OnAdClicked.Add(adClickedHandler_);
    AdMgr::OnRewardEnded.Add(rewardEndedHandler_);
    // Made here but not attached: LanguageChange belongs to a manager that may not exist yet, so
    // AfterFrame adds the handler once it finds one.
    languageHandler_ = [this](LanguageEnum language) {
        Add("language", ToString(language), Json{{"language", ToString(language)}});
    };
    AudioMgr::OnBgmMuteChanged.Add(musicHandler_);
    AudioMgr::OnFxMuteChanged.Add(effectsHandler_);
    EventMgr::OnRaised.Add(busHandler_);
    UIWindowEntity::OnVisibilityChanged.Add(windowHandler_);
    Prefs::OnChanged.Add(prefsHandler_);
    sceneHandler_ = [this](const std::string& name, int32_t buildIndex) { OnSceneEntered(name, buildIndex); };
    engine_.sceneEntered.Add(sceneHandler_);
    interactHandler_ = [this](const Interactable& item) { OnInteracted(item); };
    switchHandler_ = [this](const Switch& lever) { OnToggled(lever); };
    throwHandler_ = [this](const ThrowableItem& item, ThrowableItem::Stage stage, std::string_view other) {
        OnThrowStage(item, stage, other);
    };
    Interactable::OnAnyInteracted.Add(interactHandler_);
    Switch::OnAnyToggled.Add(switchHandler_);
    ThrowableItem::OnAnyThrowStage.Add(throwHandler_);
    // Built last, when the report's own handlers are in place, since it gets a reference to this
    // report.
    fight_ = std::make_unique<FightReport>(*this);
}

// Undoes the constructor's subscriptions. A handler left behind would call into a destroyed report
// on the next event. The engine must still exist here, as its sceneEntered is touched.
RunReport::~RunReport() {
    // Goes first, while the report it refers to is still whole.
    fight_.reset();
    Interactable::OnAnyInteracted.Remove(interactHandler_);
    Switch::OnAnyToggled.Remove(switchHandler_);
    ThrowableItem::OnAnyThrowStage.Remove(throwHandler_);
    engine_.sceneEntered.Remove(sceneHandler_);
    EventMgr::OnRaised.Remove(busHandler_);
    UIWindowEntity::OnVisibilityChanged.Remove(windowHandler_);
    Prefs::OnChanged.Remove(prefsHandler_);
    AudioMgr::OnBgmMuteChanged.Remove(musicHandler_);
    AudioMgr::OnFxMuteChanged.Remove(effectsHandler_);
    // The reference is empty when no manager was found or the last one is gone; then there is
    // nothing to detach from.
    if (languageSource_) languageSource_->LanguageChange.Remove(languageHandler_);
    AdMgr::OnAdShown.Remove(adShownHandler_);
    AdMgr::OnAdWithheld.Remove(adWithheldHandler_);
    AdMgr::OnAdClicked.Remove(adClickedHandler_);
    AdMgr::OnRewardEnded.Remove(rewardEndedHandler_);
}

// For JSON and None only the description is kept; Finish merges it into the document's "run"
// object.
void RunReport::Begin(std::string headline, Json run) {
    run_ = std::move(run);
    if (format_ != ReportFormat::Text) return;
    out_ << headline << "\n";
    // Entries added between the constructor and this call have not been printed, as streaming_ was
    // still false. They follow the headline in the order they came, and setting streaming_ after
    // the loop hands over to Add without printing one twice.
    for (const Entry& entry : timeline_)
        Write(entry);
    out_ << std::flush;
    streaming_ = true;
}

// Meant to run once per frame; a language change can be heard from the first call that sees the
// new manager onwards.
void RunReport::AfterFrame() {
    fight_->AfterFrame();
    // The localization manager comes and goes with the scenes that make it; its event is its own.
    LocalizationManager* l10n = LocalizationManager::instance.get();
    if (l10n != languageSource_.get()) {
        // The handler leaves the old manager before it joins the new one, so it is attached to one
        // manager at a time. With no current manager the reference just becomes empty.
        if (languageSource_) languageSource_->LanguageChange.Remove(languageHandler_);
        languageSource_ = Ref<LocalizationManager>(l10n);
        if (l10n) l10n->LanguageChange.Add(languageHandler_);
    }
    const double gameTime = engine_.Time().time;
    if (format_ != ReportFormat::None && gameTime >= nextSample_) {
        // The next due time is the first multiple of the interval after now, not now plus the
        // interval. At 0.73 with an interval of 0.5, floor(1.46) + 1 is 2, so the next sample is
        // due at 1.0. A long frame skips the samples it passed instead of catching up, and the
        // time moves on even when no player is found.
        nextSample_ = (std::floor(gameTime / kPathInterval) + 1) * kPathInterval;
        if (const SceneNode* player = engine_.FindWithTag("Player")) SamplePath(*player);
    }
}

// The distance is the sum of straight lines between samples, so a curve walked within one interval
// counts as its chord. The first sample after a reset has no predecessor and adds nothing.
void RunReport::SamplePath(const SceneNode& player) {
    const Vector3 at = player.Position();
    if (lastSample_) walked_ += static_cast<double>(glm::length(at - *lastSample_));
    lastSample_ = at;
    ++samples_;
    // Add below sets lastEventTime_ to the current time, so the old value is kept here and put
    // back afterwards.
    const double timeBefore = lastEventTime_;
    Add("player", "at " + TextForm(at),
        Json{{"position", {at.x, at.y, at.z}},
             {"gameTime", engine_.Time().time},
             {"scene", engine_.ActiveScene().Name()}});
    lastEventTime_ = timeBefore;  // a sample is no event: a player standing still lets the run settle
}

// The counters of this handler and the next two go up before Add is called, so they count even
// when the format keeps no entries.
void RunReport::OnInteracted(const Interactable& item) {
    ++interactions_;
    const Vector3 at = item.Node().Position();
    Add("interact", fmt::format("{} at {}", item.Node().Name(), TextForm(at)),
        Json{{"node", item.Node().Name()}, {"position", {at.x, at.y, at.z}}});
}

void RunReport::OnToggled(const Switch& lever) {
    ++toggles_;
    Add("switch",
        fmt::format("{} {} ({})", lever.Node().Name(), lever.isOn ? "on" : "off", ToString(lever.switchMode)),
        Json{{"node", lever.Node().Name()}, {"on", lever.isOn}, {"mode", ToString(lever.switchMode)}});
}

// Launches and landings are counted for the summary, destructions are not. The other party's name
// appears in the text for a landing alone, but the JSON detail carries it for all three stages.
void RunReport::OnThrowStage(const ThrowableItem& item, ThrowableItem::Stage stage, std::string_view other) {
    const Vector3 at = item.Node().Position();
    std::string_view what;
    std::string text;
    switch (stage) {
        case ThrowableItem::Stage::Launched:
            ++throws_;
            what = "launched";
            text = fmt::format("{} launched from {} at {} m/s", item.Node().Name(), TextForm(at),
                               FormatFixed(item.throwSpeed, 2));
            break;
        case ThrowableItem::Stage::Landed:
            ++landed_;
            what = "landed";
            text = fmt::format("{} landed on {} at {}", item.Node().Name(), other, TextForm(at));
            break;
        case ThrowableItem::Stage::Destroyed:
            what = "destroyed";
            text = fmt::format("{} destroyed at {}", item.Node().Name(), TextForm(at));
            break;
    }
    Add("throw", std::move(text),
        Json{{"node", item.Node().Name()},
             {"stage", what},
             {"position", {at.x, at.y, at.z}},
             {"other", other}});
}

// "last" is missing when no sample was taken since the scene was entered or the player revived,
// because both clear lastSample_.
Json RunReport::PlayerSummary() const {
    Json summary{{"samples", samples_}, {"distance", walked_}, {"interactions", interactions_},
                 {"toggles", toggles_}, {"throws", throws_},   {"landed", landed_}};
    if (lastSample_) summary["last"] = {lastSample_->x, lastSample_->y, lastSample_->z};
    return summary;
}

void RunReport::OnSceneEntered(const std::string& name, int32_t buildIndex) {
    lastSample_.reset();  // a new scene places the player anew: no walk between the two
    // A restart enters the same scene again: each entry is a load of its own.
    Add("scene", fmt::format("{} entered (build index {})", name, buildIndex),
        Json{{"scene", name}, {"path", engine_.ActiveScene().Path()}, {"buildIndex", buildIndex}});
    // Told after the scene's own entry is added, so that an entry it makes in this call comes
    // later in the timeline.
    fight_->SceneEntered();
}

void RunReport::Command(const ScriptCommand& command, bool ok, std::string_view answer,
                        std::string_view kind) {
    // The caller's kind becomes the entry's kind, which keeps script and console commands apart. A
    // failed command reads as its description, then "failed: " and the answer.
    Add(std::string(kind), fmt::format("{}: {}{}", DescribeCommand(command), ok ? "" : "failed: ", answer),
        Json{
            {"command", DescribeCommand(command)}, {"where", command.where}, {"ok", ok}, {"answer", answer}});
}

// The common end of the handlers: stamps the entry with unscaled time, which does not depend on
// the game's time scale, and the frame number.
void RunReport::Add(std::string kind, std::string text, Json detail) {
    Entry entry{engine_.Time().unscaledTime, engine_.Time().frameCount, std::move(kind), std::move(text),
                std::move(detail)};
    // Set before the early return for None, as LastEntryTime has to work in that format too.
    lastEventTime_ = entry.time;
    if (format_ == ReportFormat::None) return;
    // Written before it is moved into the timeline, as the move would leave its strings and detail
    // empty.
    if (streaming_) Write(entry);
    timeline_.push_back(std::move(entry));
}

// The time is right-aligned in nine columns and the kind padded to nine, so texts line up; a
// longer kind pushes its own text to the right. Flushing per entry lets a reader follow a run
// while it goes.
void RunReport::Write(const Entry& entry) {
    out_ << fmt::format("{:>9}  {:<9} {}\n", FormatFixed(entry.time, 2), entry.kind, entry.text)
         << std::flush;
}

void RunReport::OnBusRaised(EventId id) {
    // A revive puts the player back at its respawn point: a jump, not a walk.
    if (id == EventId::PlayerRevive) lastSample_.reset();
    Add("bus", ToString(id), Json{{"event", ToString(id)}});
}

void RunReport::OnWindow(UIWindowEntity* window, bool shown) {
    // A window whose node name differs from its short name shows both, the node name in quotes.
    // The JSON detail has the two as separate members in either case.
    std::string name(window->ShortName());
    if (window->WindowName() != name) name += fmt::format(" \"{}\"", window->WindowName());
    Add("window", fmt::format("{} {}", name, shown ? "opened" : "closed"),
        Json{{"window", window->ShortName()}, {"node", window->WindowName()}, {"shown", shown}});
}

// An empty key stands for a change that may concern the whole store, so all watched keys are
// compared; a named key narrows the loop to that one.
void RunReport::OnPrefChanged(std::string_view key) {
    for (std::string_view watched : kWatchedKeys) {
        if (!key.empty() && key != watched) continue;
        auto it = prefsSeen_.find(watched);
        Json now = PrefValue(watched);
        // The comparison is with the value last reported, so a write of the same value makes no
        // entry.
        if (now == it->second) continue;
        // Stores the new value as the baseline for the next change and takes out the old one for
        // "from" in the same step.
        Json before = std::exchange(it->second, now);
        Json detail{{"key", watched}, {"from", before}, {"to", now}};
        for (size_t i = 0; i < std::size(kCurrencyKeys); ++i)
            if (watched == kCurrencyKeys[i])
                Add("currency",
                    fmt::format("{} {} -> {}", kCurrencyNames[i], ValueText(before), ValueText(now)), detail);
        // A watched key is either a currency, handled above, or one of these three, so a change
        // makes one entry. A key added to kWatchedKeys without a branch here would be tracked but
        // make no entry.
        if (watched == kPanelKey) {
            Add("stamina", fmt::format("panel {} -> {}", ValueText(before), ValueText(now)), detail);
        } else if (watched == kNextPointKey) {
            Add("stamina", "next point at " + UnixTimeText(now), detail);
        } else if (watched == kUnlockKey) {
            Add("unlock", "unlocked levels: " + UnlockedText(now), detail);
        }
    }
}

// The mute keys are not in kWatchedKeys, so the store's change event adds no second entry for the
// same switch.
void RunReport::OnMute(std::string_view what, bool muted) {
    Add("mute", fmt::format("{} {}", what, muted ? "muted" : "on"), Json{{"switch", what}, {"muted", muted}});
}

// Reads the store at the time of the call, not the values remembered for the timeline.
Json RunReport::PersistedState() {
    Json state = Json::object();
    for (std::string_view key : kStateKeys)
        if (Json value = PrefValue(key); !value.is_null()) state[std::string(key)] = value;
    return state;
}

namespace {

void CollectTexts(SceneNode& node, Json& texts) {
    // An inactive node ends the walk of its branch, as no node below it can be active in the
    // hierarchy.
    if (!node.ActiveInHierarchy()) return;
    // A disabled or empty text is skipped, but the walk still goes on to the node's children.
    if (const Text* text = node.GetComponent<Text>(); text && text->Enabled() && !text->text.empty())
        texts.push_back(text->text);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CollectTexts(*node.Child(i), texts);
}

}  // namespace

// Goes through the loaded scenes, their roots and then depth first, so a parent's text comes
// before those of its children.
Json RunReport::ScreenTexts() {
    Json texts = Json::array();
    for (Scene* scene : engine_.LoadedScenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            CollectTexts(*scene->Root(i), texts);
    return texts;
}

// A manager that does not exist leaves its members out instead of giving them a default, so
// readers have to test for them, as Finish does.
Json RunReport::LiveState() {
    Json live = Json::object();
    if (const LocalizationManager* l10n = LocalizationManager::instance.get())
        live["language"] = ToString(l10n->CurrentLanguage());
    if (const AudioMgr* audio = AudioMgr::instance.get()) {
        live["music"] = audio->IsBgmMuted();
        live["effects"] = audio->IsFxMuted();
    }
    return live;
}

// Has no effect on the timeline; it reads the state at the time of the call and writes it in the
// chosen form.
void RunReport::Finish(std::string closing, Json end) {
    if (format_ == ReportFormat::None) return;
    const Json state = PersistedState();
    // PersistedState leaves absent keys out; this turns them back into null, which the text
    // helpers print as "absent".
    const auto value = [&](std::string_view key) {
        auto it = state.find(std::string(key));
        return it == state.end() ? Json(nullptr) : *it;
    };
    const Json logCounts{
        {"information", tally_.counts[0]}, {"warnings", tally_.counts[1]}, {"errors", tally_.counts[2]}};
    Json live = LiveState();
    // Added in all cases, even as an empty list, which the size test in the text form counts on.
    live["screen"] = ScreenTexts();
    if (format_ == ReportFormat::Json) {
        Json timeline = Json::array();
        for (const Entry& e : timeline_) {
            Json item{{"time", e.time}, {"frame", e.frame}, {"kind", e.kind}, {"text", e.text}};
            // The detail's members are laid beside the entry's own four, and an equal name would
            // replace one of them. That is why a path sample calls its time "gameTime" and not
            // "time".
            for (auto it = e.detail.begin(); it != e.detail.end(); ++it)
                item[it.key()] = it.value();
            timeline.push_back(std::move(item));
        }
        Json run = run_;
        // Works on a copy of what Begin was given; a member of the same name in end replaces the
        // earlier one.
        for (auto it = end.begin(); it != end.end(); ++it)
            run[it.key()] = it.value();
        out_ << Json{{"run", run},      {"timeline", timeline},      {"state", state},
                     {"live", live},    {"player", PlayerSummary()}, {"fight", fight_->Totals()},
                     {"log", logCounts}}
                    .dump(2)
             << "\n";
        return;
    }
    out_ << closing << "\n";
    out_ << "Persisted state:\n";
    out_ << fmt::format("  currencies     coins {}, stamina {}, diamonds {}\n",
                        ValueText(value(kCurrencyKeys[0])), ValueText(value(kCurrencyKeys[1])),
                        ValueText(value(kCurrencyKeys[2])));
    out_ << fmt::format("  unlocked       {}\n", UnlockedText(value(kUnlockKey)));
    out_ << fmt::format("  stamina panel  {} (next point at {})\n", ValueText(value(kPanelKey)),
                        UnixTimeText(value(kNextPointKey)));
    out_ << fmt::format("  mutes          music {}, effects {}\n", MuteText(value(kMusicKey)),
                        MuteText(value(kEffectsKey)));
    // "screen" is there in any case, so a size above 1 means that at least one manager gave a
    // value.
    if (live.size() > 1) {
        std::string text;
        if (live.contains("language")) text = "language " + live["language"].get<std::string>();
        // IsBgmMuted and IsFxMuted are stored together, so "music" being present means "effects"
        // is too. The semicolon appears only after a language.
        if (live.contains("music"))
            text +=
                fmt::format("{}music {}, effects {}", text.empty() ? "" : "; ",
                            live["music"] == true ? "muted" : "on", live["effects"] == true ? "muted" : "on");
        out_ << "Live state:\n  " << text << "\n";
    }
    // The block is left out for a run in which no player was sampled and nothing was touched or
    // thrown.
    if (samples_ > 0 || interactions_ > 0 || toggles_ > 0 || throws_ > 0) {
        out_ << fmt::format(
            "Player:\n  {} path samples, {} m walked{}; {} interactions, {} switches toggled, {} throws ({} "
            "landed)\n",
            samples_, FormatFixed(walked_, 2),
            lastSample_ ? ", last at " + TextForm(*lastSample_) : std::string(), interactions_, toggles_,
            throws_, landed_);
    }
    std::string screen;
    for (const Json& text : live["screen"])
        screen += (screen.empty() ? "" : " | ") + text.get<std::string>();
    out_ << "On screen: " << (screen.empty() ? "no text" : screen) << "\n";
    // The counters are indexed by log level, here 0, 1 and 2 for information, warnings and errors.
    out_ << fmt::format("Log: {} information, {} warnings, {} errors\n", tally_.counts[0], tally_.counts[1],
                        tally_.counts[2])
         << std::flush;
}

}  // namespace tumble
