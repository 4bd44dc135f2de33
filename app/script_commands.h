#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_clock.h"
#include "foundation/event_mgr.h"
#include "platform/content/json_text.h"
#include "platform/input/input_event.h"

namespace tumble {

class LoadContext;

// What a script entry or a console line asks of the running game.
enum class CommandKind : int32_t {
    Input = 0,      // a timed input event (the input script's own entries)
    Raise = 1,      // raise an event on the event bus
    Call = 2,       // call a registered method of a named scene object, as a wired call in content does
    Ad = 3,         // choose the outcomes of the next advertisements
    Clock = 4,      // move the wall clock
    Click = 5,      // tap a UI element at its place on the screen, through the input driver
    Quit = 6,       // console only: end the run once the game settled
    Touch = 7,      // put a finger down on, drag it over or lift it from a UI node, through the input driver
    Aim = 8,        // move the mouse pointer onto a scene node or a world point, seen by the main camera
    InputType = 9,  // choose the controls the player uses (keyboard or the on-screen controls)
};

// What a touch entry does with its finger.
enum class ScriptTouch : int32_t { Down = 0, Move = 1, Up = 2 };

struct ScriptCommand {
    CommandKind kind = CommandKind::Input;
    double time = 0;    // unscaled seconds since the start; console lines run at the next frame
    std::string where;  // "file: /3" or "console": for answers and log lines
    InputEvent input;   // Input
    EventId eventId = EventId::TransportStart;  // Raise
    Json argument;                              // Raise, Call: null when none
    std::string target;                         // Call: a node name or path, or a component class
    std::string method;                         // Call
    std::vector<std::string> outcomes;          // Ad: "Complete", "ClosedEarly", "NoFill"
    ClockMove clock;                            // Clock
    std::string path;  // Click, Touch, Aim: a node path ("Root/Child/Button") or name; Touch Up: may be empty
    ScriptTouch phase = ScriptTouch::Down;  // Touch
    int32_t finger = 0;                     // Touch
    Vector2 offset{0, 0};                   // Touch: pixels from the node's centre
    std::optional<Vector3> worldPoint;      // Aim: a world point instead of a node
    std::string inputType;                  // InputType: an InputType name
};

// Reads a script: a JSON array whose entries each carry a "time" (unscaled seconds, 0 or more) and one of
//
//   "event": an input event, in the members ParseInputScript documents (platform/input/input_event.h)
//   "raise": an EventId name, with an optional "argument" for ids whose handlers take one
//            {"time": 4, "raise": "PlayerDeath"}
//   "call":  {"target": "GameState", "method": "FinishWin", "argument": value}; the target is a node's
//            path from a root ("Canvas/Menu/StartBtn"), else the first node of that name, else the first
//            component of that class; the method one that content may wire (registered with the class)
//   "ad":    an outcome name or a list of them, used by the next rewarded advertisements in order
//            {"time": 0, "ad": ["NoFill", "Complete"]}
//   "clock": a time "2026-06-06T20:00:00+00:00" to jump to, or an offset from the clock's time: "-10m",
//            "+2h", "+3d", or a number of seconds
//   "click": the path (or name) of a UI node, tapped at the centre of its rectangle on the screen
//   "touch": "down", "move" or "up" for a finger ("finger": 0..9, default 0) "at" a UI node's centre plus
//            "by" pixels ([dx, dy], default [0, 0]): a drag on the movement stick, a held button
//            {"time": 5, "touch": "down", "at": "ControllerWnd/MoveStick"}
//            {"time": 5.1, "touch": "move", "at": "ControllerWnd/MoveStick", "by": [0, 80]}
//            {"time": 7, "touch": "up"}      (without "at" the finger lifts where it is)
//   "aim":   the path (or name) of a scene node, or a world point [x, y, z]: the mouse pointer moves to its
//            screen point through the main camera (a mouse press and release there throw at it)
//   "inputType": "Keyboard" or "Touch" (an InputType name): the controls the player's character reads
//
// Commands are returned sorted by time, entries with equal times in file order. Unknown members, a wrong
// kind or a value out of range are ContentErrors naming `source` and the JSON place.
std::vector<ScriptCommand> ParseScript(std::string_view json, std::string_view source);
std::vector<ScriptCommand> ReadScriptFile(const std::filesystem::path& file);

// One entry, read at the context's place; `timed` entries need their "time", console entries have none.
ScriptCommand ReadScriptEntry(const Json& entry, LoadContext& context, bool timed);

// One console line: a JSON object as a script entry without "time", or the short form
//   raise PlayerDeath [argument]          call GameState FinishWin [argument]
//   ad Complete [NoFill ...]              clock +2h | clock 2026-06-06T20:00:00Z
//   click MenuWnd/StartBtn                quit
//   aim Level/Target                      inputType Keyboard
// where an argument is JSON (a number, true, "text") or else a bare word taken as text. Throws
// ContentError (source "console") for a line that says nothing understood.
ScriptCommand ParseConsoleLine(std::string_view line);

// The short form of a command, as the report and the console show it ("call GameState.FinishWin").
std::string DescribeCommand(const ScriptCommand& command);

}  // namespace tumble
