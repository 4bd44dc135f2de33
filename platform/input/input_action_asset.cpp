/*
 * Turns the JSON text of an input asset into maps, actions, bindings and control schemes, then
 * answers lookups on the result and passes enabling, masks and input steps down to its actions.
 * FromJson runs a fresh ActionParser, which works top down: maps first, with a map's actions read
 * before its bindings because bindings refer to them, then schemes. Two pieces of parser state
 * link the steps: the ids seen so far and, for the current map, which actions have a settled value
 * type. A failure throws, and the unique_ptr holding the half-built asset frees it. On success the
 * engine's resources take ownership.
 */
#include "platform/input/input_action_asset.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include <fmt/format.h>

#include "platform/content/field_codec.h"
#include "platform/content/json_text.h"
#include "platform/content/load_context.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/input/input_device.h"

namespace tumble {

namespace detail {

// Builds an asset from its JSON text; every failure is a ContentError at the place it concerns.
class ActionParser {
public:
    ActionParser(std::string_view source) : source_(source), context_(std::string(source), nullptr) {}

    std::unique_ptr<InputActionAsset> Parse(std::string_view json);

private:
    std::unique_ptr<InputActionAsset> ReadAsset(const Json& root);
    void ReadMap(const Json& j, InputActionAsset& asset);
    void ReadAction(const Json& j, InputActionMap& map);
    void ReadBinding(const Json& j, InputActionMap& map, InputAction*& compositeAction);
    void ReadScheme(const Json& j, InputActionAsset& asset);
    std::string ReadId(const Json& j);
    void CheckMembers(const Json& j, std::string_view what, std::initializer_list<std::string_view> allowed,
                      std::initializer_list<std::string_view> required);
    void DecideValueType(InputAction& action, bool vector);

    // Gives the fallback only when the member is absent; a member that is present goes through the
    // codec. The scope is open during that call, so an error raised there is located at the member
    // and not at its parent object.
    template <typename T>
    T Read(const Json& j, std::string_view member, T fallback) {
        auto it = j.find(std::string(member));
        if (it == j.end()) return fallback;
        LoadContext::Scope scope(context_, member);
        T value{};
        FieldCodec<T>::Read(*it, value, context_);
        return value;
    }
    // Opens a scope for the member just to extend the location in the error; use context_.Fail
    // directly when the fault lies with the whole object.
    [[noreturn]] void FailAt(std::string_view member, std::string_view message) {
        LoadContext::Scope scope(context_, member);
        context_.Fail(message);
    }

    // Besides naming the text in errors, this feeds GeneratedId, so passing another source changes
    // the ids of elements that state none.
    std::string source_;
    LoadContext context_;
    // Maps, actions and bindings share this one set, so a binding cannot reuse the id of a map.
    // Parse does not clear it, hence one parser per text.
    std::set<std::string> ids_;
    std::vector<bool> typeDecided_;  // per action of the map being read
};

namespace {

// Removes one pair of braces, so "{ab}" gives "ab", while "ab" and a lone "{" come back unchanged.
// The result is a view into the argument and must not outlive it.
std::string_view StripBraces(std::string_view id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

// A stable GUID for an element that has no id: the same file always gives the same ids.
std::string GeneratedId(std::string_view source, std::string_view location) {
    // The seed is a parameter so that one key can yield two different 64-bit values, the second
    // seeded from the first.
    auto fnv = [](std::string_view text, uint64_t seed) {
        uint64_t h = seed;
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    };
    std::string key = fmt::format("{}#{}", source, location);
    uint64_t a = fnv(key, 14695981039346656037ull);
    uint64_t b = fnv(key, a ^ 0x9e3779b97f4a7c15ull);
    // Lays 128 bits out as 8-4-4-4-12 hex digits. The third group starts with a fixed 4; the
    // fourth keeps 14 bits of b under 0x8000, so it runs from 8000 to bfff.
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", static_cast<uint32_t>(a >> 32),
                       static_cast<uint32_t>((a >> 16) & 0xffff), static_cast<uint32_t>(a & 0xfff),
                       static_cast<uint32_t>(0x8000 | ((b >> 48) & 0x3fff)), b & 0xffffffffffffull);
}

// Says whether an action with this control type reads a Vector2 (true) or a single float (false).
struct ControlType {
    std::string_view name;
    bool vector;
};
constexpr ControlType kControlTypes[] = {{"Vector2", true}, {"Stick", true}, {"Dpad", true},
                                         {"Button", false}, {"Key", false},  {"Axis", false},
                                         {"Analog", false}};

// The position in this list is the slot in Resolved::parts: 0 up, 1 down, 2 left, 3 right.
// Reordering the names would move controls to other sides.
constexpr std::string_view kPartNames[] = {"up", "down", "left", "right"};

}  // namespace

std::unique_ptr<InputActionAsset> ActionParser::Parse(std::string_view json) {
    const Json root = ParseJsonText(json, source_);
    return context_.Guard([&] { return ReadAsset(root); });
}

std::unique_ptr<InputActionAsset> ActionParser::ReadAsset(const Json& root) {
    if (!root.is_object()) context_.Fail("expected an input actions object, found " + detail::JsonKind(root));
    // Must come before the lookup of "maps" below, which does not test whether the member exists.
    CheckMembers(root, "input actions", {"name", "maps", "controlSchemes"}, {"maps"});
    // The constructor is private and open to the parser as a friend; std::make_unique could not
    // call it.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->SetName(Read<std::string>(root, "name", ""));

    {
        const Json& maps = root["maps"];
        LoadContext::Scope mapsScope(context_, "maps");
        if (!maps.is_array())
            context_.Fail("expected an array of action maps, found " + detail::JsonKind(maps));
        for (size_t i = 0; i < maps.size(); ++i) {
            LoadContext::Scope scope(context_, i);
            ReadMap(maps[i], *asset);
        }
    }
    if (root.contains("controlSchemes")) {
        LoadContext::Scope schemesScope(context_, "controlSchemes");
        const Json& schemes = root["controlSchemes"];
        if (!schemes.is_array())
            context_.Fail("expected an array of control schemes, found " + detail::JsonKind(schemes));
        for (size_t i = 0; i < schemes.size(); ++i) {
            LoadContext::Scope scope(context_, i);
            ReadScheme(schemes[i], *asset);
        }
    }
    return asset;
}

// Rejects unknown members as well as missing ones, so a misspelt optional member such as "group"
// is an error and does not silently fall back to its default. An unknown member is reported at its
// own place, a missing one at the object that lacks it.
void ActionParser::CheckMembers(const Json& j, std::string_view what,
                                std::initializer_list<std::string_view> allowed,
                                std::initializer_list<std::string_view> required) {
    if (!j.is_object()) context_.Fail(fmt::format("expected {} object, found {}", what, detail::JsonKind(j)));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            FailAt(it.key(), fmt::format("{} has no member \"{}\"", what, it.key()));
    for (std::string_view member : required)
        if (!j.contains(std::string(member))) context_.Fail(fmt::format("{} needs \"{}\"", what, member));
}

// Returns the stated id without braces, or one generated from the source and the element's place
// in the JSON. A generated id therefore changes when the element moves to another index. Call it
// while the element's own scope is the innermost one, since context_.Location() goes into the
// hash.
std::string ActionParser::ReadId(const Json& j) {
    std::string id;
    if (j.contains("id")) {
        // The braces go before both checks: "{}" counts as empty, and "{ab}" clashes with "ab".
        // The copy into a string is needed because the view points into a temporary.
        id = std::string(StripBraces(Read<std::string>(j, "id", "")));
        if (id.empty()) FailAt("id", "expected a non-empty id");
        if (!ids_.insert(id).second) FailAt("id", fmt::format("the id \"{}\" is used twice", id));
        return id;
    }
    id = GeneratedId(source_, context_.Location());
    ids_.insert(id);
    return id;
}

void ActionParser::ReadMap(const Json& j, InputActionAsset& asset) {
    CheckMembers(j, "an action map", {"name", "id", "actions", "bindings"}, {"name"});
    std::unique_ptr<InputActionMap> map(new InputActionMap());
    map->asset_ = &asset;
    map->name_ = Read<std::string>(j, "name", "");
    if (map->name_.empty()) FailAt("name", "expected a non-empty map name");
    // FindActionMap compares names without regard to case and also looks at ids, so "gameplay"
    // after "GamePlay" is refused, as is a name equal to an earlier map's id. The map being read
    // is not in the asset yet and cannot match itself.
    if (asset.FindActionMap(map->name_))
        FailAt("name", fmt::format("a second action map named \"{}\"", map->name_));
    map->id_ = ReadId(j);

    // The flags are indexed by position in the current map's action list, so those of the previous
    // map must go.
    typeDecided_.clear();
    if (j.contains("actions")) {
        LoadContext::Scope actionsScope(context_, "actions");
        const Json& actions = j["actions"];
        if (!actions.is_array())
            context_.Fail("expected an array of actions, found " + detail::JsonKind(actions));
        for (size_t i = 0; i < actions.size(); ++i) {
            LoadContext::Scope scope(context_, i);
            ReadAction(actions[i], *map);
        }
    }
    if (j.contains("bindings")) {
        LoadContext::Scope bindingsScope(context_, "bindings");
        const Json& bindings = j["bindings"];
        if (!bindings.is_array())
            context_.Fail("expected an array of bindings, found " + detail::JsonKind(bindings));
        InputAction* compositeAction = nullptr;  // the action of the composite whose parts may follow
        for (size_t i = 0; i < bindings.size(); ++i) {
            LoadContext::Scope scope(context_, i);
            ReadBinding(bindings[i], *map, compositeAction);
        }
    }
    // Parts come after their composite, so a composite without parts can be detected only once the
    // whole binding list has been read. One filled side is enough: a composite with just "left"
    // passes.
    for (InputAction* action : map->actionList_) {
        for (const InputAction::Resolved& r : action->resolved_) {
            if (!r.composite) continue;
            bool any =
                std::any_of(r.parts.begin(), r.parts.end(), [](const auto& side) { return !side.empty(); });
            if (!any)
                context_.Fail(fmt::format("the composite \"{}\" of the action \"{}\" has no parts",
                                          action->bindings_[static_cast<size_t>(r.bindingIndex)].name,
                                          action->name_));
        }
    }
    // The raw pointer is taken before the move, which leaves map null. Both vectors keep file
    // order, and lookups by name or id depend on it for their first match.
    asset.mapList_.push_back(map.get());
    asset.maps_.push_back(std::move(map));
}

void ActionParser::ReadAction(const Json& j, InputActionMap& map) {
    CheckMembers(
        j, "an action",
        {"name", "id", "type", "expectedControlType", "initialStateCheck", "processors", "interactions"},
        {"name"});
    std::unique_ptr<InputAction> action(new InputAction());
    action->map_ = &map;
    action->name_ = Read<std::string>(j, "name", "");
    if (action->name_.empty()) FailAt("name", "expected a non-empty action name");
    // InputActionAsset::FindAction splits "Map/Action" at the first slash, so an action with a
    // slash in its name could not be found by that name.
    if (action->name_.find('/') != std::string::npos) FailAt("name", "an action name cannot contain '/'");
    if (map.FindAction(action->name_))
        FailAt("name",
               fmt::format("a second action named \"{}\" in the map \"{}\"", action->name_, map.name_));
    action->id_ = ReadId(j);

    // Matched without regard to case against the enum's own names, so "passthrough" is accepted; a
    // missing type means Value.
    std::string type = Read<std::string>(j, "type", "Value");
    bool knownType = false;
    for (InputActionType t :
         {InputActionType::Value, InputActionType::Button, InputActionType::PassThrough}) {
        if (EqualsIgnoreCase(EnumName(t), type)) {
            action->type_ = t;
            knownType = true;
        }
    }
    if (!knownType)
        FailAt("type", fmt::format("unknown action type \"{}\" (Value, Button or PassThrough)", type));

    action->expectedControlType_ = Read<std::string>(j, "expectedControlType", "");
    // Stays false when the type is missing or empty, which leaves the choice to the first binding.
    // A known name is stored in the table's spelling: "vector2" becomes "Vector2" and sets
    // isVector_.
    bool decided = false;
    if (!action->expectedControlType_.empty()) {
        for (const ControlType& c : kControlTypes) {
            if (EqualsIgnoreCase(c.name, action->expectedControlType_)) {
                action->isVector_ = c.vector;
                action->expectedControlType_ = std::string(c.name);
                decided = true;
            }
        }
        if (!decided)
            FailAt(
                "expectedControlType",
                fmt::format("unknown control type \"{}\" (Vector2, Stick, Dpad, Button, Key, Axis or Analog)",
                            action->expectedControlType_));
    }
    // The default depends on type_, so the type has to be read first: Value gives true, Button and
    // PassThrough give false.
    action->initialStateCheck_ = Read<bool>(j, "initialStateCheck", action->type_ == InputActionType::Value);
    for (std::string_view member : {"processors", "interactions"})
        if (!Read<std::string>(j, member, "").empty())
            FailAt(member, fmt::format("{} are not supported; leave it empty", member));

    // One flag per action, pushed together with the entry in actionList_, so that both share an
    // index. DecideValueType relies on this.
    typeDecided_.push_back(decided);
    map.actionList_.push_back(action.get());
    map.actions_.push_back(std::move(action));
}

// Settles what an action reads if nothing has done so yet; later calls change nothing, so the
// first binding wins and the caller must compare the outcome with its own kind. With no expected
// type, a float control gives "Button" for a Button action and "Axis" for the others, while a
// vector gives "Vector2" whatever the action's type. The action must belong to the map being read,
// since its position there selects the flag.
void ActionParser::DecideValueType(InputAction& action, bool vector) {
    size_t index = static_cast<size_t>(
        std::find(action.map_->actionList_.begin(), action.map_->actionList_.end(), &action) -
        action.map_->actionList_.begin());
    if (typeDecided_[index]) return;
    typeDecided_[index] = true;
    action.isVector_ = vector;
    action.expectedControlType_ =
        vector ? "Vector2" : (action.type_ == InputActionType::Button ? "Button" : "Axis");
}

// Adds one binding to the map's list and to its action's list, and records the resolved control.
// compositeAction carries state from one binding to the next: a composite sets it, its parts leave
// it alone, and a plain binding clears it.
void ActionParser::ReadBinding(const Json& j, InputActionMap& map, InputAction*& compositeAction) {
    CheckMembers(j, "a binding",
                 {"name", "id", "path", "groups", "action", "isComposite", "isPartOfComposite", "processors",
                  "interactions"},
                 {"path", "action"});
    InputBinding binding;
    binding.name = Read<std::string>(j, "name", "");
    binding.id = ReadId(j);
    binding.path = Read<std::string>(j, "path", "");
    binding.groups = Read<std::string>(j, "groups", "");
    std::string actionName = Read<std::string>(j, "action", "");
    binding.isComposite = Read<bool>(j, "isComposite", false);
    binding.isPartOfComposite = Read<bool>(j, "isPartOfComposite", false);
    for (std::string_view member : {"processors", "interactions"})
        if (!Read<std::string>(j, member, "").empty())
            FailAt(member, fmt::format("{} are not supported; leave it empty", member));
    if (binding.isComposite && binding.isPartOfComposite)
        context_.Fail("a binding cannot be a composite and a part of one");

    // The file may name the action by name or id. The binding then stores the action's own name,
    // so masks that filter by action compare against one spelling.
    InputAction* action = map.FindAction(actionName);
    if (!action)
        FailAt("action", fmt::format("no action named \"{}\" in the map \"{}\"", actionName, map.name_));
    binding.action = action->name_;
    map.bindings_.push_back(binding);
    // Taken before the binding is appended, so it is the place the binding will have in the
    // action's list, not in the map's. For a WASD composite that opens the list, the composite
    // gets 0 and its four parts 1 to 4.
    int32_t index = static_cast<int32_t>(action->bindings_.size());

    if (binding.isComposite) {
        if (!EqualsIgnoreCase(binding.path, "2DVector"))
            FailAt("path",
                   fmt::format("unknown composite \"{}\" (the composite is \"2DVector\")", binding.path));
        // An action without a declared type becomes a vector here. One declared as "Button" or
        // "Axis" stays a float and fails the next test.
        DecideValueType(*action, true);
        if (!action->isVector_)
            FailAt("action",
                   fmt::format("the action \"{}\" reads a float and cannot take a 2DVector composite",
                               action->name_));
        action->bindings_.push_back(binding);
        // A composite takes a single resolved entry with empty sides; the parts that follow fill
        // those sides and add no entries of their own.
        InputAction::Resolved r;
        r.bindingIndex = index;
        r.composite = true;
        r.kind = ControlKind::Vector2;
        action->resolved_.push_back(std::move(r));
        compositeAction = action;
        return;
    }

    // Composites have returned by now, because "2DVector" is a composite kind and not a control
    // path. An empty error string means that control has been filled in.
    ResolvedControl control;
    std::string error = ResolveControlPath(binding.path, control);
    if (!error.empty()) FailAt("path", error);

    if (binding.isPartOfComposite) {
        // A null compositeAction means that no composite has been read in this map, or that a
        // plain binding came after the last one.
        if (!compositeAction) context_.Fail("a part of a composite must follow its composite");
        if (compositeAction != action)
            FailAt("action", fmt::format("a part of the composite of \"{}\" must bind that action",
                                         compositeAction->name_));
        // 4 lies one past the last side and means that no part name matched.
        size_t side = 4;
        for (size_t s = 0; s < 4; ++s)
            if (EqualsIgnoreCase(kPartNames[s], binding.name)) side = s;
        if (side == 4)
            FailAt("name",
                   fmt::format("unknown part \"{}\" of a 2DVector composite (up, down, left or right)",
                               binding.name));
        if (control.kind != ControlKind::Button)
            FailAt("path",
                   fmt::format("the part \"{}\" needs a button, not \"{}\"", binding.name, binding.path));
        action->bindings_.push_back(binding);
        // The last resolved entry is the open composite: a plain binding would have cleared
        // compositeAction, and a newer composite would have replaced it. Sides are lists, so two
        // "up" parts, say for W and the up arrow, both stay.
        action->resolved_.back().parts[side].push_back({index, control.ref});
        return;
    }

    // A plain binding closes the composite, even when it belongs to another action; a part after
    // it is an error.
    compositeAction = nullptr;
    // The first binding settles an open type and so passes the comparison below; later ones must
    // agree with it. After a float control, a stick on the same action is refused.
    DecideValueType(*action, control.kind == ControlKind::Vector2);
    if (action->isVector_ != (control.kind == ControlKind::Vector2))
        FailAt("path", fmt::format("the action \"{}\" reads a {} but \"{}\" gives a {}", action->name_,
                                   action->isVector_ ? "Vector2" : "float", binding.path,
                                   control.kind == ControlKind::Vector2 ? "Vector2" : "float"));
    action->bindings_.push_back(binding);
    InputAction::Resolved r;
    r.bindingIndex = index;
    r.control = control.ref;
    r.kind = control.kind;
    action->resolved_.push_back(std::move(r));
}

void ActionParser::ReadScheme(const Json& j, InputActionAsset& asset) {
    CheckMembers(j, "a control scheme", {"name", "bindingGroup", "devices"}, {"name"});
    InputControlScheme scheme;
    scheme.name = Read<std::string>(j, "name", "");
    if (scheme.name.empty()) FailAt("name", "expected a non-empty control scheme name");
    if (asset.FindControlScheme(scheme.name))
        FailAt("name", fmt::format("a second control scheme named \"{}\"", scheme.name));
    // Without a bindingGroup the scheme's own name serves as the group.
    scheme.bindingGroup = Read<std::string>(j, "bindingGroup", scheme.name);
    if (j.contains("devices")) {
        LoadContext::Scope devicesScope(context_, "devices");
        const Json& devices = j["devices"];
        if (!devices.is_array())
            context_.Fail("expected an array of devices, found " + detail::JsonKind(devices));
        for (size_t i = 0; i < devices.size(); ++i) {
            LoadContext::Scope scope(context_, i);
            CheckMembers(devices[i], "a device requirement", {"devicePath", "isOptional", "isOR"},
                         {"devicePath"});
            InputControlScheme::DeviceRequirement requirement;
            requirement.controlPath = Read<std::string>(devices[i], "devicePath", "");
            // Filled in by ResolveDevicePath but not kept; the call serves to reject unknown
            // devices while the JSON location is still at hand.
            InputDeviceKind kind;
            if (!ResolveDevicePath(requirement.controlPath, kind))
                FailAt("devicePath", fmt::format("unknown device \"{}\"", requirement.controlPath));
            requirement.isOptional = Read<bool>(devices[i], "isOptional", false);
            requirement.isOR = Read<bool>(devices[i], "isOR", false);
            scheme.deviceRequirements.push_back(std::move(requirement));
        }
    }
    asset.controlSchemes_.push_back(std::move(scheme));
}

}  // namespace detail

// --- InputActionAsset

InputActionAsset* InputActionAsset::FromJson(std::string_view json, std::string_view source) {
    std::unique_ptr<InputActionAsset> asset = detail::ActionParser(source).Parse(json);
    // Ownership passes to the engine here, so callers get a plain pointer that they must not
    // delete.
    return static_cast<InputActionAsset*>(Engine::Current().Resources().Adopt(std::move(asset)));
}

InputActionAsset::~InputActionAsset() = default;

int32_t InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < controlSchemes_.size(); ++i)
        if (detail::EqualsIgnoreCase(controlSchemes_[i].name, name)) return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into the vector of schemes, so it holds only as long as that vector is not
// changed and the asset lives.
const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view name) const {
    int32_t index = FindControlSchemeIndex(name);
    return index < 0 ? nullptr : &controlSchemes_[static_cast<size_t>(index)];
}

// Names are compared as given and without regard to case, ids without braces and exactly. The
// first map in file order that fits either way is returned.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    std::string_view bare = detail::StripBraces(nameOrId);
    for (InputActionMap* map : mapList_)
        if (detail::EqualsIgnoreCase(map->name(), nameOrId) || map->id() == bare) return map;
    if (throwIfNotFound)
        throw std::invalid_argument(
            fmt::format("No action map named \"{}\" in the input actions \"{}\"", nameOrId, Name()));
    return nullptr;
}

// With a slash, the part before it selects the map by name or id and the rest is looked up in that
// map alone: "GamePlay/Jump" finds nothing if GamePlay has no Jump, even if another map does.
// Without one, the maps are tried in file order.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            found = map->FindAction(nameOrId.substr(slash + 1));
    } else {
        for (InputActionMap* map : mapList_)
            if ((found = map->FindAction(nameOrId))) break;
    }
    if (!found && throwIfNotFound)
        throw std::invalid_argument(
            fmt::format("No action named \"{}\" in the input actions \"{}\"", nameOrId, Name()));
    return found;
}

// Composites and parts are entries of their own in an action's list, so the index can belong to
// either. A mask with no members set matches the very first binding.
int32_t InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    for (InputActionMap* map : mapList_) {
        for (InputAction* candidate : map->actions()) {
            const std::vector<InputBinding>& list = candidate->bindings();
            for (size_t i = 0; i < list.size(); ++i) {
                if (mask.Matches(list[i])) {
                    action = candidate;
                    return static_cast<int32_t>(i);
                }
            }
        }
    }
    action = nullptr;
    return -1;
}

// Decides by the address of the action's map. Null gives false, but any other pointer is
// dereferenced and must still be alive.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && std::find(mapList_.begin(), mapList_.end(), &action->actionMap()) != mapList_.end();
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> all;
    for (InputActionMap* map : mapList_)
        all.insert(all.end(), map->actions().begin(), map->actions().end());
    return all;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> all;
    for (InputActionMap* map : mapList_)
        all.insert(all.end(), map->bindings().begin(), map->bindings().end());
    return all;
}

// The mask is stored before the actions are invalidated, so they re-read their controls under the
// new one. An empty optional lifts the restriction.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    InvalidateActions();
}

// The devices are held by plain pointer and not owned. An empty vector still counts as a set list,
// unlike an empty optional.
void InputActionAsset::SetDevices(std::optional<std::vector<const InputDevice*>> devices) {
    devices_ = std::move(devices);
    InvalidateActions();
}

void InputActionAsset::InvalidateActions() {
    for (InputActionMap* map : mapList_)
        for (InputAction* action : map->actions())
            action->InvalidateState();
}

// After Dispose this does nothing, so an asset waiting to be freed cannot be switched on again.
void InputActionAsset::Enable() {
    if (disposed_) return;
    for (InputActionMap* map : mapList_)
        map->Enable();
}

void InputActionAsset::Disable() {
    for (InputActionMap* map : mapList_)
        map->Disable();
}

bool InputActionAsset::enabled() const {
    return std::any_of(mapList_.begin(), mapList_.end(),
                       [](const InputActionMap* m) { return m->enabled(); });
}

// Actions are disabled first, then the flag stops later Enable and Dispose calls, and last the
// engine is asked to free the asset. The object stays in memory until the end of the frame, which
// lets an Update in progress finish.
void InputActionAsset::Dispose() {
    if (disposed_) return;
    Disable();
    disposed_ = true;
    Engine::Current().Destroy(this);
}

// The flag is read again before each action, because the update of one may lead to Dispose; the
// remaining actions are then skipped.
void InputActionAsset::Update(const InputDriver& driver, const std::vector<detail::ControlRef>& changed) {
    for (InputActionMap* map : mapList_)
        for (InputAction* action : map->actions()) {
            if (disposed_) return;
            action->Update(driver, changed);
        }
}

}  // namespace tumble
