/*
 * Plays script commands against the running engine and turns each into an answer of success flag
 * and text. Load splits the commands: input events go straight to the input driver, the rest wait
 * in a queue that RunDue drains from the front as frame time reaches them. Run does one command
 * and can also be called directly, without the queue. Commands that name a scene object find it
 * through FindNode, and those that point at the UI get a screen position from ScreenCentre and
 * then drive the input driver.
 */
#include "app/script_runner.h"

#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "app/program_clock.h"
#include "foundation/event_mgr.h"
#include "input/input_mgr.h"
#include "platform/content/field_codec.h"
#include "platform/content/load_context.h"
#include "platform/content/wired_event.h"
#include "platform/core/enum_traits.h"
#include "platform/core/errors.h"
#include "platform/engine/engine.h"
#include "platform/input/input_driver.h"
#include "platform/publishing/ad_mgr.h"
#include "platform/render/camera.h"
#include "platform/text/text_form.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace tumble {
namespace {

// Depth first, parents before children. goOn is shared by reference through the whole recursion,
// so one visit that returns false ends the walk at every level, not just among its siblings.
template <typename F>
void WalkNodes(SceneNode& node, F& visit, bool& goOn) {
    if (!goOn) return;
    if (!visit(node)) {
        goOn = false;
        return;
    }
    for (size_t i = 0; i < node.ChildCount() && goOn; ++i)
        WalkNodes(*node.Child(i), visit, goOn);
}

// Visits the nodes of the loaded scenes in order until visit returns false. "First" in the
// searches below means first in this order: scene, then root, then depth.
template <typename F>
void ForEachNode(Engine& engine, F visit) {
    bool goOn = true;
    for (Scene* scene : engine.LoadedScenes())
        for (size_t i = 0; i < scene->RootCount() && goOn; ++i)
            WalkNodes(*scene->Root(i), visit, goOn);
}

std::string HandlerCount(size_t count) {
    return count == 0 ? "no handler" : count == 1 ? "1 handler" : fmt::format("{} handlers", count);
}

// Raises an id whose entry takes a T, when it does; false when the entry is of another kind.
template <typename T>
bool TryRaiseWith(EventId id, IEventInfo& entry, const Json& argument, const std::string& where,
                  CommandAnswer& answer) {
    // The cast succeeds only if the entry was created for exactly T, so it tells the kinds apart
    // without a stored tag.
    auto* typed = dynamic_cast<EventInfo<T>*>(&entry);
    if (!typed) return false;
    T value{};
    LoadContext context{where, nullptr};
    try {
        // The argument is decoded before anything is raised, so one of the wrong type reaches no
        // handler.
        context.Guard([&] { FieldCodec<T>::Read(argument, value, context); });
    } catch (const ContentError& e) {
        answer = {false, fmt::format("{} takes {}: {}", ToString(id), TypeRegistry::Of(typeid(T)).name,
                                     e.Message())};
        // True although nothing was raised: the kind did match, so the caller must stop trying
        // other types and return this error.
        return true;
    }
    // Counted before the raise, because handlers may subscribe or unsubscribe while it runs.
    const size_t handlers = typed->actions.Count();
    EventMgr::CallEvent<T>(id, std::move(value));
    answer = {true,
              fmt::format("raised {} with {}: {}", ToString(id), argument.dump(), HandlerCount(handlers))};
    return true;
}

}  // namespace

// Expects commands sorted by time, as ParseScript returns them. A second call appends behind what
// still waits and does not merge by time.
void ScriptRunner::Load(std::vector<ScriptCommand> commands) {
    InputDriver& driver = engine_.Module<InputDriver>();
    for (ScriptCommand& command : commands) {
        if (command.kind == CommandKind::Input) {
            driver.Queue(command.input);
        } else {
            waiting_.push_back(std::move(command));
        }
    }
}

void ScriptRunner::RunDue(double frameTime,
                          const std::function<void(const ScriptCommand&, const CommandAnswer&)>& answered) {
    while (!waiting_.empty() && waiting_.front().time <= frameTime) {
        // Taken off the queue before it runs, so the queue no longer holds it if the command or
        // the callback adds entries or throws.
        ScriptCommand command = std::move(waiting_.front());
        waiting_.pop_front();
        answered(command, Run(command));
    }
}

// Queued input counts as unfinished too, since Load gave those events to the driver rather than to
// waiting_. Without a driver there is none to wait for.
bool ScriptRunner::Done() const {
    if (!waiting_.empty()) return false;
    const InputDriver* driver = engine_.FindModule<InputDriver>();
    return !driver || driver->PendingEventCount() == 0;
}

// A std::exception thrown by a command becomes a failed answer with its text, so one bad command
// does not stop those after it.
CommandAnswer ScriptRunner::Run(const ScriptCommand& command) {
    try {
        switch (command.kind) {
            case CommandKind::Input:
                engine_.Module<InputDriver>().Queue(command.input);
                return {true, "queued for the next frame"};
            case CommandKind::Raise:
                return Raise(command);
            case CommandKind::Call:
                return Call(command);
            case CommandKind::Ad:
                return Ad(command);
            case CommandKind::Clock:
                return Clock(command);
            case CommandKind::Click:
                return Click(command);
            case CommandKind::Touch:
                return Touch(command);
            case CommandKind::Aim:
                return Aim(command);
            case CommandKind::InputType:
                InputMgr::SetInputType(EnumFromName<InputType>(command.inputType).value_or(InputType::Touch));
                return {true, "the player's controls read " + command.inputType};
            case CommandKind::Quit:
                // Nothing is ended here; the caller has to act on the command's kind.
                return {true, "the run ends once the game settled"};
        }
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    return {false, "unknown command"};
}

// The entry's type, fixed by its handlers, decides what may be raised. Without an argument the
// entry must be a plain one or absent; with one, its type must be among those tried below.
CommandAnswer ScriptRunner::Raise(const ScriptCommand& command) {
    const EventId id = command.eventId;
    auto it = EventMgr::eventHandlerDict.find(id);
    IEventInfo* entry = it == EventMgr::eventHandlerDict.end() ? nullptr : it->second.get();
    if (command.argument.is_null()) {
        // A cast from a null entry gives null, so an id without an entry passes the check below
        // and is raised with a count of 0.
        auto* plain = dynamic_cast<EventInfo<>*>(entry);
        if (entry && !plain)
            return {false, fmt::format("the handlers of {} take an argument; give one", ToString(id))};
        const size_t handlers = plain ? plain->actions.Count() : 0;
        EventMgr::CallEvent(id);
        return {true, fmt::format("raised {}: {}", ToString(id), HandlerCount(handlers))};
    }
    if (!entry) {
        // Nobody listens, so no kind is fixed yet; the raise is still seen by the bus's observers.
        EventMgr::CallEvent<int32_t>(id, 0);
        return {true, fmt::format("raised {}: no handler", ToString(id))};
    }
    CommandAnswer answer;
    // At most one of these matches, and the first true ends the chain with answer filled in, be it
    // a success or a decoding error. A further argument type needs its own line here.
    if (TryRaiseWith<int32_t>(id, *entry, command.argument, command.where, answer) ||
        TryRaiseWith<float>(id, *entry, command.argument, command.where, answer) ||
        TryRaiseWith<bool>(id, *entry, command.argument, command.where, answer) ||
        TryRaiseWith<std::string>(id, *entry, command.argument, command.where, answer) ||
        TryRaiseWith<int64_t>(id, *entry, command.argument, command.where, answer) ||
        TryRaiseWith<double>(id, *entry, command.argument, command.where, answer))
        return answer;
    if (dynamic_cast<EventInfo<>*>(entry))
        return {false, fmt::format("the handlers of {} take no argument", ToString(id))};
    return {false, fmt::format("the handlers of {} take an object that a script cannot make", ToString(id))};
}

// The part before the first slash may match a node at any depth, not only a root; the rest is
// looked up below that node. "Canvas/Menu/StartBtn" looks for "Canvas", then for "Menu/StartBtn"
// under it. Returns null when nothing fits.
SceneNode* ScriptRunner::FindNode(std::string_view path, bool activeOnly) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    SceneNode* found = nullptr;
    ForEachNode(engine_, [&](SceneNode& node) {
        if (node.Name() != first) return true;
        SceneNode* candidate = rest.empty() ? &node : node.Find(rest);
        // A match that lacks the rest of the path, or is inactive when activeOnly is set, does not
        // end the search: a later node of the same name may still fit.
        if (candidate && (!activeOnly || candidate->ActiveInHierarchy())) found = candidate;
        return found == nullptr;
    });
    return found;
}

// A node name wins over a component class of the same name. Inactive nodes count too, unlike in
// Click, Touch and Aim.
CommandAnswer ScriptRunner::Call(const ScriptCommand& command) {
    Object* target = FindNode(command.target, false);
    if (!target) {
        // No node of that name: the first component of that class, as the game's lookups find one.
        ForEachNode(engine_, [&](SceneNode& node) {
            for (size_t i = 0; i < node.ComponentCount() && !target; ++i) {
                const TypeInfo& type = node.ComponentAt(i)->GetType();
                if (type.name == command.target || type.fullName == command.target)
                    target = node.ComponentAt(i);
            }
            return target == nullptr;
        });
    }
    if (!target) return {false, fmt::format("no scene object or component named \"{}\"", command.target)};
    WiredCall call;
    call.target = Ref<Object>(target);
    call.method = command.method;
    call.argument = command.argument;
    // A non-empty string is the reason the call cannot be made; it is returned before anything is
    // invoked.
    if (std::string error = detail::ResolveWiredCall(call, nullptr); !error.empty()) return {false, error};
    // Taken before the call, since the method may destroy its own target.
    const std::string receiver = call.target->ToString();
    detail::InvokeWiredCall(call, nullptr);
    return {true, fmt::format("called {} on {}", command.method, receiver)};
}

CommandAnswer ScriptRunner::Ad(const ScriptCommand& command) {
    std::string chosen;
    for (const std::string& name : command.outcomes) {
        // The names were checked when the command was read.
        AdMgr::ForceNextOutcome(EnumFromName<AdOutcome>(name).value_or(AdOutcome::Complete));
        chosen += (chosen.empty() ? "" : ", ") + name;
    }
    return {true, "the next rewarded advertisements end: " + chosen};
}

CommandAnswer ScriptRunner::Clock(const ScriptCommand& command) {
    clock_.Apply(command.clock);
    return {true, "the wall clock reads " + clock_.Now().ToRoundTripString()};
}

// Gives the screen point at the middle of an active node's UIRect, or nullopt with the reason in
// error.
std::optional<Vector2> ScriptRunner::ScreenCentre(const std::string& path, std::string& error) const {
    SceneNode* node = FindNode(path, true);
    if (!node) {
        error = fmt::format("no active node at \"{}\"", path);
        return std::nullopt;
    }
    auto* rect = node->GetComponent<UIRect>();
    if (!rect) {
        error = fmt::format("\"{}\" has no UIRect to tap", path);
        return std::nullopt;
    }
    rect->Refresh();
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre even of a rotated rectangle:
    // (100, 50) and (300, 90) give (200, 70).
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect->EnclosingCanvas();
    return UIRect::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, centre);
}

CommandAnswer ScriptRunner::Touch(const ScriptCommand& command) {
    InputDriver& driver = engine_.Module<InputDriver>();
    // Only a lift can do without a node; it ends the touch at the finger's present place.
    if (command.phase == ScriptTouch::Up && command.path.empty()) {
        driver.TouchUp(command.finger);
        return {true, fmt::format("finger {} lifted", command.finger)};
    }
    std::string error;
    const std::optional<Vector2> centre = ScreenCentre(command.path, error);
    if (!centre) return {false, error};
    // A centre of (200, 150) with an offset of (0, 80) puts the finger at (200, 230).
    const Vector2 point = *centre + command.offset;
    switch (command.phase) {
        case ScriptTouch::Down:
            driver.TouchDown(command.finger, point);
            return {true, fmt::format("finger {} down at {}", command.finger, TextForm(point))};
        case ScriptTouch::Move:
            driver.TouchMove(command.finger, point);
            return {true, fmt::format("finger {} moved to {}", command.finger, TextForm(point))};
        case ScriptTouch::Up:
            // The finger is moved first because TouchUp takes no position; without this it would
            // lift at its previous place.
            driver.TouchMove(command.finger, point);
            driver.TouchUp(command.finger);
            return {true, fmt::format("finger {} lifted at {}", command.finger, TextForm(point))};
    }
    return {false, "unknown touch phase"};
}

CommandAnswer ScriptRunner::Aim(const ScriptCommand& command) {
    Vector3 world{0, 0, 0};
    if (command.worldPoint) {
        world = *command.worldPoint;
    } else {
        SceneNode* node = FindNode(command.path, true);
        if (!node) return {false, fmt::format("no active node at \"{}\"", command.path)};
        world = node->Position();
    }
    const Camera* camera = Camera::Main();
    if (!camera) return {false, "no main camera to aim through"};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // z is the depth in front of the camera. At zero or less the projected x and y point at
    // nothing visible, so the pointer stays where it was.
    if (screen.z <= 0) return {false, fmt::format("{} is behind the main camera", TextForm(world))};
    const Vector2 point(screen.x, screen.y);
    engine_.Module<InputDriver>().MoveMouse(point);
    return {true, fmt::format("the pointer at {} over {}", TextForm(point), TextForm(world))};
}

// Taps with mouse button 0, not a finger. The move must come before the press, so that the press
// lands on the node.
CommandAnswer ScriptRunner::Click(const ScriptCommand& command) {
    std::string error;
    const std::optional<Vector2> centre = ScreenCentre(command.path, error);
    if (!centre) return {false, error};
    const Vector2 point = *centre;
    // The same search has just succeeded inside ScreenCentre, hence no null check; the node is
    // needed only for its name.
    SceneNode* node = FindNode(command.path, true);
    InputDriver& driver = engine_.Module<InputDriver>();
    driver.MoveMouse(point);
    driver.PressMouseButton(0);
    driver.ReleaseMouseButton(0);
    return {true, fmt::format("tapped {} at {}", node->Name(), TextForm(point))};
}

}  // namespace tumble
