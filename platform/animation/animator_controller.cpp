/*
 * Looks up states and parameters of an animator controller, checks its data as a whole and
 * registers its records with the content system. On loading, the registered readers fill the
 * vectors and note the source file, then OnLoaded runs Validate and throws the first issue as a
 * ContentError. Validate resolves references through the same linear lookups that callers use, so
 * a name it accepts is one they find. The parameter getters don't depend on that check: a default
 * of the wrong type or out of range reads as false or 0.
 */
#include "platform/animation/animator_controller.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

bool AnimatorParameter::DefaultBool() const {
    return defaultValue.is_boolean() && defaultValue.get<bool>();
}

int32_t AnimatorParameter::DefaultInt() const {
    // Asked of every kind; a Float's default may lie outside int32_t, where a cast would be undefined.
    if (defaultValue.is_number_unsigned()) {
        // Unsigned values come first because the integer test below accepts them too, and one
        // above INT64_MAX would turn negative when read as int64_t. A default of 3000000000 gives
        // 0 here, not a wrapped number.
        const uint64_t value = defaultValue.get<uint64_t>();
        return value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
    }
    if (!defaultValue.is_number_integer()) return 0;
    int64_t value = defaultValue.get<int64_t>();
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}

float AnimatorParameter::DefaultFloat() const {
    if (!defaultValue.is_number()) return 0.0f;
    const double value = defaultValue.get<double>();
    // The range is tested in double, before narrowing: 1e39 gives 0, and so does NaN, which fails
    // the comparison.
    return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

float AnimatorState::Length() const {
    // An explicit 0 counts as a length and keeps the clip out of it; only a negative value falls
    // through to the clip.
    if (length >= 0) return length;
    if (AnimationClip* c = clip.get()) return c->Length();
    return 0;
}

// The first match wins. Validate refuses duplicate names, so in a validated controller the match
// is the only one.
int32_t AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

// Hashes every name on each call. Validate compares names, not hashes, so if two names share a
// hash the lower index is returned.
int32_t AnimatorController::StateIndexByHash(int32_t nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (Animator::StringToHash(states[i].name) == nameHash) return static_cast<int32_t>(i);
    return -1;
}

int32_t AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // A default that names no state also gives -1, so before validation -1 does not prove that the
    // controller is empty.
    return defaultState.empty() ? 0 : StateIndex(defaultState);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    int32_t i = StateIndex(name);
    // Points into the vector: adding or removing states can leave the pointer dangling.
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

namespace {

using detail::ContentIssue;

// Leaves the location empty, since only the caller knows the parameter's index; Validate takes the
// message and supplies its own path.
std::optional<ContentIssue> CheckDefault(const AnimatorParameter& p) {
    const Json& v = p.defaultValue;
    // A default left out stays null and suits every kind; the getters then answer false or 0.
    if (v.is_null()) return std::nullopt;
    bool fits = false;
    const char* wanted = "";
    switch (p.kind) {
        case AnimatorParameterType::Bool:
            fits = v.is_boolean();
            wanted = "true or false";
            break;
        case AnimatorParameterType::Int:
            // The two integer storages are compared separately so that a huge unsigned value
            // cannot wrap into range. A default written 2.0 is stored as floating point and is
            // refused, though 2 passes.
            fits = v.is_number_integer() &&
                   (v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                           : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
            wanted = "a whole number";
            break;
        case AnimatorParameterType::Float:
            fits = v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
            wanted = "a number a float holds";
            break;
        case AnimatorParameterType::Trigger:
            // An explicit false is accepted because it says the same as no default; true is
            // refused.
            fits = v.is_boolean() && !v.get<bool>();
            wanted = "nothing (a trigger starts unset)";
            break;
    }
    if (fits) return std::nullopt;
    return ContentIssue{
        "", fmt::format("the default of the {} parameter '{}' must be {}", ToString(p.kind), p.name, wanted)};
}

// `at` is the JSON pointer of the transition, such as "/states/0/transitions/1"; each issue
// appends the member at fault to it.
std::optional<ContentIssue> CheckTransition(const AnimatorController& c, const AnimatorTransition& t,
                                            const std::string& at) {
    if (c.StateIndex(t.to) < 0) return ContentIssue{at + "/to", fmt::format("no state is named '{}'", t.to)};
    if (t.conditions.empty() && !t.hasExitTime)
        return ContentIssue{at, "a transition needs a condition or an exit time"};
    // Written as a negated comparison so that NaN is refused as well. Values above 1 are allowed.
    if (t.hasExitTime && !(t.exitTime >= 0))
        return ContentIssue{at + "/exitTime", "an exit time is 0 or more"};
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& cond = t.conditions[k];
        std::string here = fmt::format("{}/conditions/{}", at, k);
        const AnimatorParameter* p = c.FindParameter(cond.parameter);
        if (!p)
            return ContentIssue{here + "/parameter",
                                fmt::format("no parameter is named '{}'", cond.parameter)};
        bool comparison =
            cond.mode != AnimatorConditionMode::True && cond.mode != AnimatorConditionMode::False;
        bool numeric = p->kind == AnimatorParameterType::Int || p->kind == AnimatorParameterType::Float;
        // Numbers take only the comparisons, bools take True and False, triggers only True. As the
        // mode defaults to True, a condition on an Int or Float that leaves its mode out is
        // refused.
        bool fits =
            numeric ? comparison
                    : (cond.mode == AnimatorConditionMode::True ||
                       (cond.mode == AnimatorConditionMode::False && p->kind == AnimatorParameterType::Bool));
        if (!fits)
            return ContentIssue{here + "/mode", fmt::format("the {} parameter '{}' cannot be tested with {}",
                                                            ToString(p->kind), p->name, ToString(cond.mode))};
        // 2 passes and 2.5 is refused, since no Int could ever equal it. NaN is refused too, being
        // unequal to itself.
        if (p->kind == AnimatorParameterType::Int && std::floor(cond.threshold) != cond.threshold)
            return ContentIssue{
                here + "/threshold",
                fmt::format("the Int parameter '{}' is compared with a whole number", p->name)};
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first problem. Parameters are checked before states, so their names are known to be
// unique by the time a condition looks one up.
std::optional<detail::ContentIssue> AnimatorController::Validate() const {
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        std::string at = fmt::format("/parameters/{}", i);
        if (p.name.empty()) return ContentIssue{at + "/name", "a parameter needs a name"};
        if (!names.insert(p.name).second)
            return ContentIssue{at + "/name", fmt::format("the parameter '{}' is declared twice", p.name)};
        if (auto issue = CheckDefault(p)) return ContentIssue{at + "/default", issue->message};
    }
    // Parameters and states have separate namespaces: a state "Parry" may sit beside a parameter
    // "Parry".
    names.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        std::string at = fmt::format("/states/{}", i);
        if (s.name.empty()) return ContentIssue{at + "/name", "a state needs a name"};
        if (!names.insert(s.name).second)
            return ContentIssue{at + "/name", fmt::format("the state '{}' is declared twice", s.name)};
        // Speed 0 is valid; the negated form also refuses NaN.
        if (!(s.speed >= 0)) return ContentIssue{at + "/speed", "a state's speed is 0 or more"};
        if (!s.next.empty()) {
            // Searches the whole vector, not `names`, which holds only the states visited so far;
            // a state may therefore lead to one declared after it.
            if (StateIndex(s.next) < 0)
                return ContentIssue{at + "/next", fmt::format("no state is named '{}'", s.next)};
            if (s.loop)
                return ContentIssue{at + "/next",
                                    "a looping state never ends, so it cannot have a next state"};
        }
        // The null test must come first, because the else branch dereferences the pointer to find
        // the behaviour's dynamic class.
        for (size_t b = 0; b < s.behaviours.size(); ++b)
            if (!s.behaviours[b]) {
                return ContentIssue{fmt::format("{}/behaviours/{}", at, b), "expected a behaviour"};
            } else if (const auto& behaviour = *s.behaviours[b];
                       !TypeRegistry::Of(typeid(behaviour)).createRecord) {
                // Every animator plays its own copies, made through the class's registry entry.
                return ContentIssue{fmt::format("{}/behaviours/{}", at, b),
                                    fmt::format("the behaviour class '{}' is not registered",
                                                TypeRegistry::Of(typeid(behaviour)).name)};
            }
        for (size_t t = 0; t < s.transitions.size(); ++t)
            if (auto issue =
                    CheckTransition(*this, s.transitions[t], fmt::format("{}/transitions/{}", at, t)))
                return issue;
    }
    for (size_t t = 0; t < anyStateTransitions.size(); ++t)
        if (auto issue =
                CheckTransition(*this, anyStateTransitions[t], fmt::format("/anyStateTransitions/{}", t)))
            return issue;
    // An empty default is fine, as DefaultStateIndex then picks state 0. A name given without any
    // states is still reported.
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        return ContentIssue{"/defaultState", fmt::format("no state is named '{}'", defaultState)};
    return std::nullopt;
}

void AnimatorController::OnLoaded() {
    const std::string& file = sourceFile_;
    // sourceFile_ is set only when a field reader runs, so the name is built from the resource
    // path when none has. ThrowIssue does nothing if Validate found no problem.
    detail::ThrowIssue(file.empty() ? ResourcePath() + ".json" : file, Validate());
}

TUMBLE_REGISTER(StateMachineBehaviour) {}

TUMBLE_REGISTER(AnimatorParameter) {
    t.Field("name", &AnimatorParameter::name).Field("kind", &AnimatorParameter::kind);
    // Kept as raw JSON because the type it must have depends on `kind`; the two are compared in
    // Validate, once both are read.
    t.Info().fields.push_back(detail::JsonField("default", &AnimatorParameter::defaultValue));
}

TUMBLE_REGISTER(AnimatorCondition) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

TUMBLE_REGISTER(AnimatorTransition) {
    t.Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

namespace {

// The "behaviours" list of a state: read and copied by the shared codecs; written here, because the shared
// writer of polymorphic records iterates the members of a temporary that is already gone.
FieldInfo BehavioursField() {
    using List = std::vector<std::unique_ptr<StateMachineBehaviour>>;
    FieldInfo field;
    field.name = "behaviours";
    field.read = [](FieldTarget self, const Json& value, LoadContext& context) {
        FieldCodec<List>::Read(value, static_cast<AnimatorState*>(self.record)->behaviours, context);
    };
    field.write = [](FieldTarget self) {
        Json list = Json::array();
        for (const auto& behaviour : static_cast<AnimatorState*>(self.record)->behaviours) {
            if (!behaviour) {
                // An empty slot is written as null, so the behaviours after it keep their
                // positions in the list.
                list.push_back(nullptr);
                continue;
            }
            const auto& object = *behaviour;
            // typeid of the dereferenced object names the derived class, so "type" and the fields
            // written are those of, say, OnUIClose and not of the base.
            const TypeInfo& exact = TypeRegistry::Of(typeid(object));
            Json item = Json::object();
            item["type"] = exact.name;
            // The cast to void yields the address of the complete object, which the exact type's
            // fields work from; a base pointer may differ from it under multiple inheritance. The
            // result is held in a named variable so that it outlives the loop over its items.
            Json fields = detail::WriteRecordFields(exact, dynamic_cast<const void*>(behaviour.get()));
            for (auto& [key, value] : fields.items())
                item[key] = value;
            list.push_back(std::move(item));
        }
        return list;
    };
    field.copy = [](FieldTarget source, FieldTarget target, CloneContext& context) {
        FieldCodec<List>::Copy(static_cast<AnimatorState*>(source.record)->behaviours,
                               static_cast<AnimatorState*>(target.record)->behaviours, context);
    };
    return field;
}

}  // namespace

TUMBLE_REGISTER(AnimatorState) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("next", &AnimatorState::next)
        .Field("transitions", &AnimatorState::transitions);
    // Added to the field list directly because it brings its own read, write and copy functions.
    t.Info().fields.push_back(BehavioursField());
}

TUMBLE_REGISTER(AnimatorController) {
    t.Base<Asset>()
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .Field("defaultState", &AnimatorController::defaultState);
    // Must stay after the Field calls: it wraps the readers registered so far, and a field added
    // later would be read without noting the file.
    detail::RememberSourceFile(t,
                               [](AnimatorController& c, const std::string& file) { c.sourceFile_ = file; });
}

}  // namespace tumble
