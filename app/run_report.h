#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/event_mgr.h"
#include "localization/language_enum.h"
#include "platform/content/json_text.h"
#include "platform/core/delegate.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"
#include "platform/math/math.h"
#include "platform/publishing/ad_mgr.h"
#include "player/throwable_item.h"

namespace tumble {

class Engine;
class FightReport;
class Interactable;
class LocalizationManager;
class SceneNode;
class Switch;
class UIWindowEntity;
struct ScriptCommand;

// None: nothing is written and nothing kept; the run still hears what happens, to know when it settled.
enum class ReportFormat : int32_t { Text = 0, Json = 1, None = 2 };

// What a run did, for a reader at a glance: a timeline of what happened, the persisted state at the end and
// the log's count per level.
//
// The timeline observes each subsystem through its public events: windows (UIWindowEntity's visibility
// change), the event bus (EventMgr::OnRaised), the mutes (AudioMgr's change events, raised once stored),
// the language (LocalizationManager's LanguageChange), the advertisements (AdMgr's observer events); the
// currencies, the stamina panel and the unlocked levels through the preference store's change event, which
// comes after the commit, so every change reported there survives a kill; scenes through the engine's
// sceneEntered, once per load (a restart too); the player's interactions, switches and throws through the
// class-level events of Interactable, Switch and ThrowableItem. Script and console commands are entries too,
// with their answer. While a node tagged "Player" exists, its position is sampled every kPathInterval seconds
// of game time (a paused game adds none): the "player" entries are its path.
//
// Text: each entry is written and flushed as it happens ("  12.34  currency  Power 999 -> 998"), the
// summary at the end, with the live state of the managers. JSON: one document at the end, {"run", "timeline",
// "state", "live", "log"}.
class RunReport {
public:
    struct Entry {
        double time = 0;  // unscaled seconds
        int64_t frame = 0;
        // scene, window, bus, currency, stamina, unlock, ad, language, mute, script, console, player (the
        // path), interact, switch, throw
        std::string kind;
        std::string text;
        Json detail;  // the entry's values for the JSON form (an object)
    };

    static constexpr double kPathInterval = 0.5;  // game seconds between two samples of the player's path

    RunReport(Engine& engine, ReportFormat format, std::ostream& out);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // What the run is (the JSON "run" object; the text form writes it as the first line, then the entries
    // so far, and from then on each entry as it comes).
    void Begin(std::string headline, Json run);
    // After each frame: follows the localization manager that the scenes made, and samples the player's path
    // when its interval is due (nothing else: a steady frame allocates nothing here).
    void AfterFrame();
    // A script or console command and what it did.
    void Command(const ScriptCommand& command, bool ok, std::string_view answer, std::string_view kind);
    // Appends an entry at the engine's current time.
    void Add(std::string kind, std::string text, Json detail = Json::object());
    // The persisted state and the log counts; writes the JSON document, or the text summary.
    void Finish(std::string closing, Json end);

    const std::vector<Entry>& Timeline() const { return timeline_; }
    // The unscaled time of the latest entry other than a path sample (0 before any): what the game last did.
    double LastEntryTime() const { return lastEventTime_; }
    size_t LogCount(LogLevel level) const { return tally_.counts[static_cast<size_t>(level)]; }
    // The persisted values the report shows, read now ({"CurrentCoinNum": 1000, ...}; absent keys left out).
    static Json PersistedState();
    // What the running managers hold, where they exist: {"language", "music", "effects"} (true: muted).
    static Json LiveState();
    // The texts of the enabled Text components active in the hierarchy, in hierarchy order: what is shown.
    Json ScreenTexts();

private:
    class LogTally : public LogSink {
    public:
        LogTally() { Log::AddSink(this); }
        ~LogTally() override { Log::RemoveSink(this); }
        void Write(const LogEntry& entry) override { ++counts[static_cast<size_t>(entry.level)]; }
        size_t counts[3] = {0, 0, 0};
    };

    void OnBusRaised(EventId id);
    void OnWindow(UIWindowEntity* window, bool shown);
    void OnSceneEntered(const std::string& name, int32_t buildIndex);
    void OnPrefChanged(std::string_view key);
    void OnMute(std::string_view what, bool muted);
    void OnInteracted(const Interactable& item);
    void OnToggled(const Switch& lever);
    void OnThrowStage(const ThrowableItem& item, ThrowableItem::Stage stage, std::string_view other);
    void SamplePath(const SceneNode& player);
    Json PlayerSummary() const;
    void Write(const Entry& entry);

    Engine& engine_;
    ReportFormat format_;
    std::ostream& out_;
    bool streaming_ = false;
    LogTally tally_;
    Json run_ = Json::object();
    std::vector<Entry> timeline_;
    std::map<std::string, Json, std::less<>> prefsSeen_;  // the watched keys' last values (null: absent)
    Delegate<void(EventId)> busHandler_;
    Delegate<void(UIWindowEntity*, bool)> windowHandler_;
    Delegate<void(const std::string&, int32_t)> sceneHandler_;
    Delegate<void(std::string_view)> prefsHandler_;
    Delegate<void(bool)> musicHandler_;
    Delegate<void(bool)> effectsHandler_;
    Delegate<void(LanguageEnum)> languageHandler_;
    Delegate<void(AdKind, std::string_view)> adShownHandler_;
    Delegate<void(AdKind, std::string_view)> adWithheldHandler_;
    Delegate<void(AdKind)> adClickedHandler_;
    Delegate<void(AdOutcome)> rewardEndedHandler_;
    Delegate<void(const Interactable&)> interactHandler_;
    Delegate<void(const Switch&)> switchHandler_;
    Delegate<void(const ThrowableItem&, ThrowableItem::Stage, std::string_view)> throwHandler_;
    std::unique_ptr<FightReport> fight_;       // the arena's fight entries (attack, hit, block, arrow, ...)
    Ref<LocalizationManager> languageSource_;  // the manager whose LanguageChange the report hears
    double lastEventTime_ = 0;

    // The player's path: the next sample's game time, the last sample since the scene was entered or the
    // player revived (the distance leaves out those jumps), and what the run added up.
    double nextSample_ = 0;
    std::optional<Vector3> lastSample_;
    int64_t samples_ = 0;
    double walked_ = 0;
    int64_t interactions_ = 0;
    int64_t toggles_ = 0;
    int64_t throws_ = 0;
    int64_t landed_ = 0;
};

}  // namespace tumble
