#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/animation/animation_module.h"
#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_node.h"

namespace tumble {

int32_t Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

AnimatorController* Animator::Controller() const {
    return controller_.get();
}

void Animator::SetController(AnimatorController* controller) {
    if (controller == controller_.get() && controller == bound_.get()) return;
    if (controller) {
        if (auto issue = controller->Validate()) {
            Log::Error(fmt::format("{}: the controller '{}' is refused: {}: {}", ToString(),
                                   controller->Name(), issue->location, issue->message),
                       this);
            return;
        }
    }
    controller_.Reset(controller);
    Rebind();
}

void Animator::Bind() const {
    if (bound_.get() != controller_.get() || (!bound_ && bound_.Index() != 0))
        const_cast<Animator*>(this)->Rebind();
}

void Animator::Rebind() {
    AnimatorController* controller = controller_.get();
    bound_.Reset(controller);

    // Values written so far stay for the parameters the new controller declares with the same kind.
    std::vector<Parameter> old = std::move(parameters_);
    parameters_.clear();
    if (controller) {
        for (const AnimatorParameter& declared : controller->parameters) {
            Parameter p;
            p.name = declared.name;
            p.hash = StringToHash(declared.name);
            p.kind = declared.kind;
            p.b = declared.kind == AnimatorParameterType::Bool && declared.DefaultBool();
            p.i = declared.DefaultInt();
            p.f = declared.DefaultFloat();
            for (const Parameter& before : old)
                if (before.hash == p.hash && before.kind == p.kind &&
                    (before.name.empty() || before.name == p.name)) {
                    p.b = before.b;
                    p.i = before.i;
                    p.f = before.f;
                }
            parameters_.push_back(std::move(p));
        }
    } else {
        parameters_ = std::move(old);
    }

    for (auto& list : behaviours_)
        retired_.push_back(std::move(list));
    behaviours_.clear();
    if (controller) {
        CloneContext context;
        for (const AnimatorState& state : controller->states) {
            auto& copies = behaviours_.emplace_back();
            for (const auto& authored : state.behaviours) {
                std::unique_ptr<StateMachineBehaviour> copy;
                FieldCodec<std::unique_ptr<StateMachineBehaviour>>::Copy(authored, copy, context);
                if (copy) copies.push_back(std::move(copy));
            }
        }
    }
    state_ = controller ? controller->DefaultStateIndex() : -1;
    entered_ = -1;
    entryPending_ = state_ >= 0;
    fresh_ = true;
    time_ = 0;
    ++serial_;
}

// --- parameters -------------------------------------------------------------------------------------------

namespace {

const char* KindName(AnimatorParameterType kind) {
    switch (kind) {
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// SetBool / GetBool also reach triggers.
bool KindFits(AnimatorParameterType have, AnimatorParameterType wanted) {
    return have == wanted ||
           (wanted == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger);
}

}  // namespace

Animator::Parameter* Animator::FindParameter(std::string_view name, int32_t hash) const {
    for (Parameter& p : parameters_)
        if (p.hash == hash && (name.empty() || p.name.empty() || p.name == name)) return &p;
    return nullptr;
}

Animator::Parameter* Animator::Write(std::string_view name, int32_t id, AnimatorParameterType kind,
                                     const char* setter) {
    Bind();
    int32_t hash = name.empty() ? id : StringToHash(name);
    Parameter* p = FindParameter(name, hash);
    if (AnimatorController* controller = bound_.get()) {
        if (!p) {
            std::string label = name.empty() ? fmt::format("with id {}", id) : fmt::format("'{}'", name);
            Log::Warning(fmt::format("{}: {}: the controller '{}' has no parameter {}", ToString(), setter,
                                     controller->Name(), label),
                         this);
            return nullptr;
        }
        if (!KindFits(p->kind, kind)) {
            Log::Warning(fmt::format("{}: {}: the parameter '{}' is a {}, not a {}", ToString(), setter,
                                     p->name, KindName(p->kind), KindName(kind)),
                         this);
            return nullptr;
        }
        return p;
    }
    // Without a controller every write is kept, under the kind it was written as.
    if (!p) {
        p = &parameters_.emplace_back();
        p->hash = hash;
    }
    if (!name.empty()) p->name.assign(name);
    if (!KindFits(p->kind, kind)) p->kind = kind;
    return p;
}

const Animator::Parameter* Animator::Read(std::string_view name, int32_t id,
                                          AnimatorParameterType kind) const {
    Bind();
    const Parameter* p = FindParameter(name, name.empty() ? id : StringToHash(name));
    return p && KindFits(p->kind, kind) ? p : nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Write(name, 0, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetBool(int32_t id, bool value) {
    if (Parameter* p = Write({}, id, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Parameter* p = Write(name, 0, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetInteger(int32_t id, int32_t value) {
    if (Parameter* p = Write({}, id, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Write(name, 0, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetFloat(int32_t id, float value) {
    if (Parameter* p = Write({}, id, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Write(name, 0, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::SetTrigger(int32_t id) {
    if (Parameter* p = Write({}, id, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Write(name, 0, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::ResetTrigger(int32_t id) {
    if (Parameter* p = Write({}, id, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Read(name, 0, AnimatorParameterType::Bool);
    return p && p->b;
}
bool Animator::GetBool(int32_t id) const {
    const Parameter* p = Read({}, id, AnimatorParameterType::Bool);
    return p && p->b;
}
int32_t Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Read(name, 0, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
int32_t Animator::GetInteger(int32_t id) const {
    const Parameter* p = Read({}, id, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Read(name, 0, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(int32_t id) const {
    const Parameter* p = Read({}, id, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    Bind();
    const AnimatorController* controller = bound_.get();
    return controller && controller->FindParameter(name) != nullptr;
}

// --- states -----------------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
    PlayFound([&](const AnimatorController& c) { return c.StateIndex(stateName); },
              fmt::format("'{}'", stateName), fmt::format("no state '{}'", stateName));
}

void Animator::Play(int32_t stateNameHash) {
    PlayFound([&](const AnimatorController& c) { return c.StateIndexByHash(stateNameHash); },
              std::to_string(stateNameHash), fmt::format("no state with id {}", stateNameHash));
}

template <typename Find>
void Animator::PlayFound(Find find, std::string_view asked, std::string_view missing) {
    Bind();
    AnimatorController* controller = bound_.get();
    if (!controller) {
        Log::Warning(fmt::format("{}: Play({}): the animator has no controller", ToString(), asked), this);
        return;
    }
    const int32_t index = find(*controller);
    if (index < 0) {
        Log::Warning(
            fmt::format("{}: Play: the controller '{}' has {}", ToString(), controller->Name(), missing),
            this);
        return;
    }
    if (index != state_) EnterState(index);
}

bool Animator::IsCurrentState(std::string_view stateName) const {
    Bind();
    const AnimatorController* controller = bound_.get();
    return controller && state_ >= 0 && controller->states[static_cast<size_t>(state_)].name == stateName;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    Bind();
    return InfoOf(state_, NormalizedTime());
}

AnimatorStateInfo Animator::InfoOf(int32_t state, float normalizedTime) const {
    AnimatorStateInfo info;
    const AnimatorController* controller = bound_.get();
    if (!controller || state < 0 || static_cast<size_t>(state) >= controller->states.size()) return info;
    const AnimatorState& s = controller->states[static_cast<size_t>(state)];
    info.name = s.name;
    info.nameHash = StringToHash(s.name);
    info.normalizedTime = normalizedTime;
    info.length = s.Length();
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

float Animator::NormalizedTime() const {
    const AnimatorController* controller = bound_.get();
    if (!controller || state_ < 0) return 0;
    float length = controller->states[static_cast<size_t>(state_)].Length();
    if (length <= 0) return fresh_ ? 0.0f : 1.0f;
    return static_cast<float>(time_ / length);
}

void Animator::EnterState(int32_t index) {
    if (entered_ == state_ && state_ >= 0) leftNormalizedTime_ = NormalizedTime();
    state_ = index;
    time_ = 0;
    fresh_ = true;
    entryPending_ = true;
    ++serial_;
}

// --- the animation update ---------------------------------------------------------------------------------

bool Animator::Running(const Ref<Animator>& self, uint64_t serial) {
    Animator* alive = self.get();
    return alive && alive->IsActiveAndEnabled() && !alive->IsBeingDestroyed() && alive->serial_ == serial &&
           alive->bound_.get() != nullptr;
}

bool Animator::Holds(const AnimatorTransition& transition, float normalizedTime) const {
    if (transition.hasExitTime && normalizedTime < transition.exitTime) return false;
    for (const AnimatorCondition& condition : transition.conditions) {
        const Parameter* p = FindParameter(condition.parameter, StringToHash(condition.parameter));
        if (!p) return false;
        switch (p->kind) {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                if (p->b != (condition.mode == AnimatorConditionMode::True)) return false;
                break;
            case AnimatorParameterType::Int:
            case AnimatorParameterType::Float: {
                double value = p->kind == AnimatorParameterType::Int ? static_cast<double>(p->i) : p->f;
                double threshold = condition.threshold;
                bool ok = false;
                switch (condition.mode) {
                    case AnimatorConditionMode::Greater:
                        ok = value > threshold;
                        break;
                    case AnimatorConditionMode::Less:
                        ok = value < threshold;
                        break;
                    case AnimatorConditionMode::Equals:
                        ok = value == threshold;
                        break;
                    case AnimatorConditionMode::NotEquals:
                        ok = value != threshold;
                        break;
                    default:
                        ok = false;
                }
                if (!ok) return false;
                break;
            }
        }
    }
    return true;
}

bool Animator::TakeTransition(const AnimatorController& controller) {
    float normalizedTime = NormalizedTime();
    auto take = [&](const AnimatorTransition& transition) {
        for (const AnimatorCondition& condition : transition.conditions) {
            Parameter* p = FindParameter(condition.parameter, StringToHash(condition.parameter));
            if (p && p->kind == AnimatorParameterType::Trigger) p->b = false;
        }
        EnterState(controller.StateIndex(transition.to));
    };
    for (const AnimatorTransition& transition : controller.anyStateTransitions) {
        if (!transition.canTransitionToSelf && controller.StateIndex(transition.to) == state_) continue;
        if (Holds(transition, normalizedTime)) {
            take(transition);
            return true;
        }
    }
    for (const AnimatorTransition& transition : controller.states[static_cast<size_t>(state_)].transitions) {
        if (Holds(transition, normalizedTime)) {
            take(transition);
            return true;
        }
    }
    return false;
}

bool Animator::CallBehaviours(const Ref<Animator>& self, int32_t state, Behaviour which,
                              float normalizedTime) {
    if (state < 0 || static_cast<size_t>(state) >= behaviours_.size()) return true;
    uint64_t serial = serial_;
    AnimatorStateInfo info = InfoOf(state, normalizedTime);
    // Behaviours may change the state or destroy the animator: walk by index, and check after each call.
    for (size_t i = 0; i < behaviours_[static_cast<size_t>(state)].size(); ++i) {
        StateMachineBehaviour* behaviour = behaviours_[static_cast<size_t>(state)][i].get();
        // Careful: a behaviour that replaces the controller destroys itself; name it before the call.
        const std::string& className = TypeRegistry::Of(typeid(*behaviour)).name;
        const char* hook = which == Behaviour::Enter  ? "OnStateEnter"
                           : which == Behaviour::Exit ? "OnStateExit"
                                                      : "OnStateUpdate";
        try {
            switch (which) {
                case Behaviour::Enter:
                    behaviour->OnStateEnter(*this, info);
                    break;
                case Behaviour::Update:
                    behaviour->OnStateUpdate(*this, info);
                    break;
                case Behaviour::Exit:
                    behaviour->OnStateExit(*this, info);
                    break;
            }
        } catch (const std::exception& e) {
            Animator* alive = self.get();
            Log::Error(fmt::format("{} of {} in the state '{}' of {} failed: {}", hook, className, info.name,
                                   alive ? alive->ToString() : std::string("a destroyed animator"), e.what()),
                       alive);
        }
        if (!self || self->serial_ != serial || !self->bound_) return false;
        if (!self->IsActiveAndEnabled() || self->IsBeingDestroyed()) return false;
    }
    return true;
}

bool Animator::RunEntries(const Ref<Animator>& self) {
    if (!entryPending_) return true;
    // Several state changes since the last update count as one: the first state is left, the last entered.
    entryPending_ = false;
    int32_t left = entered_;
    int32_t target = state_;
    uint64_t serial = serial_;
    if (left >= 0) {
        entered_ = -1;
        if (!CallBehaviours(self, left, Behaviour::Exit, leftNormalizedTime_)) return false;
    }
    entered_ = target;
    if (!CallBehaviours(self, target, Behaviour::Enter, 0)) return false;
    return self && self->serial_ == serial;
}

void Animator::Advance(float deltaTime) {
    retired_.clear();
    Bind();
    const AnimatorController* controller = bound_.get();
    if (!controller || state_ < 0) return;
    Ref<Animator> self(this);

    TakeTransition(*controller);
    if (!RunEntries(self)) return;

    uint64_t serial = serial_;
    const AnimatorState& state = controller->states[static_cast<size_t>(state_)];
    float length = state.Length();
    bool fresh = fresh_;
    double before = time_;
    double after = time_ + static_cast<double>(deltaTime) * state.speed;
    if (!state.loop && length > 0) after = std::min<double>(after, length);
    time_ = after;
    fresh_ = false;

    if (AnimationClip* clip = state.clip.get()) {
        double lengthD = length;
        double beforeN = length > 0 ? before / lengthD : (fresh ? 0.0 : 1.0);
        double afterN = length > 0 ? after / lengthD : 1.0;
        FireEvents(self, serial, beforeN, afterN, fresh);
        if (!Running(self, serial)) return;
        double clipN = state.loop ? afterN - std::floor(afterN) : std::min(afterN, 1.0);
        ApplySpriteKeys(*clip, clipN * clip->Length());
    }

    if (entered_ == state_ && !CallBehaviours(self, state_, Behaviour::Update, NormalizedTime())) return;
    if (!Running(self, serial)) return;

    if (!state.next.empty() && !state.loop && time_ >= length) EnterState(controller->StateIndex(state.next));
}

void Animator::FireEvents(const Ref<Animator>& self, uint64_t serial, double before, double after,
                          bool fresh) {
    const AnimatorState& state = bound_->states[static_cast<size_t>(state_)];
    const AnimationClip& clip = *state.clip.get();
    if (clip.events.empty()) return;
    float clipLength = clip.Length();
    auto byTime = [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; };
    // Content is usually in time order already; only an unordered clip pays for a sorted view.
    std::vector<const AnimationEvent*> sorted;
    if (!std::is_sorted(clip.events.begin(), clip.events.end(), byTime)) {
        for (const AnimationEvent& e : clip.events)
            sorted.push_back(&e);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const AnimationEvent* a, const AnimationEvent* b) { return byTime(*a, *b); });
    }
    size_t count = clip.events.size();
    auto eventAt = [&](size_t i) -> const AnimationEvent& {
        return sorted.empty() ? clip.events[i] : *sorted[i];
    };
    auto at = [&](const AnimationEvent& e) {
        return clipLength > 0 ? static_cast<double>(e.time) / clipLength : 0.0;
    };
    // Pass k of a looping state covers normalized times [k, k + 1).
    double firstPass = std::floor(before);
    double lastPass = state.loop ? std::floor(after) : 0;
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            const AnimationEvent& e = eventAt(i);
            double t = pass + at(e);
            if (t > after) break;
            if (fresh && pass == firstPass ? t < before : t <= before) continue;
            SendEvent(self, e, clip);
            if (!Running(self, serial)) return;
        }
    }
}

namespace {

// Calls the receiver's method with the event's argument, read once per method and kept with the event; a
// read that failed fails again the same way at every call.
void CallWithArgument(Component& receiver, const MethodInfo& method, const AnimationEvent& event) {
    if (!method.takesArgument || event.argument.is_null()) {
        method.call(receiver, nullptr);
        return;
    }
    auto read = std::find_if(event.readArguments.begin(), event.readArguments.end(),
                             [&](const AnimationEvent::ReadArgument& r) { return r.method == &method; });
    if (read == event.readArguments.end()) {
        AnimationEvent::ReadArgument fresh{&method, nullptr, nullptr};
        try {
            fresh.value = method.readArgument(event.argument);
        } catch (...) {
            fresh.failure = std::current_exception();
        }
        event.readArguments.push_back(std::move(fresh));
        read = event.readArguments.end() - 1;
    }
    if (read->failure) std::rethrow_exception(read->failure);
    method.callWith(receiver, read->value.get());
}

}  // namespace

void Animator::SendEvent(const Ref<Animator>& self, const AnimationEvent& event, const AnimationClip& clip) {
    SceneNode& node = self->Node();
    // A kept list: a receiver may send events of other animators from inside this call.
    ScratchList<Ref<Component>> receiverList;
    std::vector<Ref<Component>>& receivers = *receiverList;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c && !c->IsBeingDestroyed() && c->GetType().FindMethod(event.method)) receivers.emplace_back(c);
    }
    if (receivers.empty()) {
        self->WarnOnce(event.method,
                       fmt::format("{}: no component of '{}' has the method '{}' that the clip '{}' calls",
                                   self->ToString(), node.Name(), event.method, clip.Name()));
        return;
    }
    // Careful: a receiver may destroy the animator (or itself) at once; only the Refs are trusted after a
    // call.
    for (const Ref<Component>& ref : receivers) {
        Component* receiver = ref.get();
        if (!receiver) continue;
        const MethodInfo* method = receiver->GetType().FindMethod(event.method);
        try {
            CallWithArgument(*receiver, *method, event);
        } catch (const ContentError& e) {
            Animator* animator = self.get();
            Component* still = ref.get();
            Log::Error(
                fmt::format("{}: the animation event '{}' of the clip '{}' has an argument that {} cannot "
                            "take ({}): {}",
                            animator ? animator->ToString() : std::string("a destroyed animator"),
                            event.method, clip.Name(),
                            still ? still->ToString() : std::string("a destroyed component"),
                            method->argumentType, e.Message()),
                animator);
        } catch (const std::exception& e) {
            Component* still = ref.get();
            Log::Error(
                fmt::format("The animation event '{}' of {} failed: {}", event.method,
                            still ? still->ToString() : std::string("a destroyed component"), e.what()),
                still);
        }
        if (!self) return;
    }
}

void Animator::ApplySpriteKeys(const AnimationClip& clip, double clipTime) {
    const std::vector<SpriteKey>& keys = clip.spriteKeys;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each path once: at its first key, choose its last key at or before the clip time (in time order;
        // authored order breaks ties). Clips have few keys, so this beats building a map every frame.
        const std::string& path = keys[i].path;
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = keys[j].path == path;
        if (seen) continue;
        const SpriteKey* chosen = nullptr;
        for (size_t j = i; j < keys.size(); ++j) {
            const SpriteKey& key = keys[j];
            if (key.path != path || static_cast<double>(key.time) > clipTime + 1e-9) continue;
            if (!chosen || key.time >= chosen->time) chosen = &key;
        }
        if (!chosen) continue;
        SceneNode* target = path.empty() ? &Node() : Node().Find(path);
        SpriteRenderer* renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
        if (!renderer) {
            WarnOnce("sprite:" + path, fmt::format("{}: the clip '{}' sets the sprite at '{}', which has no "
                                                   "SpriteRenderer",
                                                   ToString(), clip.Name(), path));
            continue;
        }
        renderer->SetSprite(chosen->sprite.get());
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(text, this);
}

// --- life cycle -------------------------------------------------------------------------------------------

void Animator::OnEnable() {
    Component::OnEnable();
    Engine::Current().Module<AnimationModule>().Add(*this);
}

void Animator::OnDisable() {
    Component::OnDisable();
    if (Engine* engine = Engine::TryCurrent())
        if (AnimationModule* module = engine->FindModule<AnimationModule>()) module->Remove(*this);
    if (!Node().ActiveInHierarchy()) {
        // Leaving the active hierarchy rewinds to the default state; parameters stay.
        Bind();
        const AnimatorController* controller = bound_.get();
        state_ = controller ? controller->DefaultStateIndex() : -1;
        entered_ = -1;
        entryPending_ = state_ >= 0;
        fresh_ = true;
        time_ = 0;
        ++serial_;
    }
}

// --- the module -------------------------------------------------------------------------------------------

AnimationModule::AnimationModule() {
    // Sprite-change notifications are delivered at the end of this module's step, after every animator.
    Engine::Current().Module<RenderModule>().HandOverSpriteDelivery();
}

void AnimationModule::Add(Animator& animator) {
    if (animator.moduleIndex_ >= 0) return;
    animator.moduleIndex_ = static_cast<int32_t>(animators_.size());
    animators_.emplace_back(&animator);
}

void AnimationModule::Remove(Animator& animator) {
    if (animator.moduleIndex_ < 0) return;
    animators_[static_cast<size_t>(animator.moduleIndex_)].Reset();
    animator.moduleIndex_ = -1;
    ++holes_;
}

void AnimationModule::Animate(float deltaTime) {
    TimeState& time = Engine::Current().Time();
    // Animators enabled during the step are appended and wait for the next frame.
    size_t count = animators_.size();
    size_t dead = 0;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].get();
        if (!animator) {
            ++dead;
            continue;
        }
        if (!animator->IsActiveAndEnabled()) continue;
        float dt = animator->updateMode == AnimatorUpdateMode::UnscaledTime
                       ? static_cast<float>(time.unscaledDeltaTime)
                       : deltaTime;
        animator->Advance(dt);
    }
    if (dead > 0 || holes_ > 0) {
        // In place, so animators enabled and disabled every frame (weapons) allocate nothing.
        size_t out = 0;
        for (size_t i = 0; i < animators_.size(); ++i) {
            Animator* animator = animators_[i].get();
            if (!animator || animator->moduleIndex_ < 0) continue;
            animator->moduleIndex_ = static_cast<int32_t>(out);
            if (out != i) animators_[out] = animators_[i];
            ++out;
        }
        animators_.resize(out);
        holes_ = 0;
    }
    if (RenderModule* render = Engine::Current().FindModule<RenderModule>()) render->DeliverSpriteChanges();
}

TUMBLE_REGISTER(Animator) {
    t.Base<Component>()
        .Field("controller", &Animator::controller_)
        .Field("updateMode", &Animator::updateMode);
}

}  // namespace tumble
