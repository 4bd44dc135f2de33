#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script_commands.h"

namespace tumble {

class Engine;
class ProgramClock;
class SceneNode;

// What a command did: ok with what happened ("raised PlayerDeath: 2 handlers"), or why it did nothing.
struct CommandAnswer {
    bool ok = true;
    std::string text;
};

// Carries out script and console commands on the running game, between frames. Timed commands wait until
// the unscaled time of the coming frame reaches theirs, so a command at time t acts in the same frame as an
// input event at t; input events go to the input driver's queue when loaded.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, ProgramClock& clock) : engine_(engine), clock_(clock) {}

    void Load(std::vector<ScriptCommand> commands);
    // Runs, in order, every waiting command due by `frameTime`; `answered` hears each one.
    void RunDue(double frameTime,
                const std::function<void(const ScriptCommand&, const CommandAnswer&)>& answered);
    // Runs one command now. A failure of the game code it calls is an answer, not an exception (a broken
    // invariant of the runtime still stops the run).
    CommandAnswer Run(const ScriptCommand& command);

    // No command waits and the input driver holds no script event.
    bool Done() const;

    // The node at `path`: "A/B/C" from a root named A, else from the first node named A in hierarchy order
    // (the active scene, then the survivors); with `activeOnly`, the first such node active in the hierarchy.
    SceneNode* FindNode(std::string_view path, bool activeOnly) const;

private:
    CommandAnswer Raise(const ScriptCommand& command);
    CommandAnswer Call(const ScriptCommand& command);
    CommandAnswer Ad(const ScriptCommand& command);
    CommandAnswer Clock(const ScriptCommand& command);
    CommandAnswer Click(const ScriptCommand& command);
    CommandAnswer Touch(const ScriptCommand& command);
    CommandAnswer Aim(const ScriptCommand& command);
    // The screen point of the centre of the active UI node at `path`; an error text when there is none.
    std::optional<Vector2> ScreenCentre(const std::string& path, std::string& error) const;

    Engine& engine_;
    ProgramClock& clock_;
    std::deque<ScriptCommand> waiting_;  // sorted by time
};

}  // namespace tumble
