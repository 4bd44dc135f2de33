/*
 * Simulates particles as a plain list of remaining lifetimes. Every frame OnFrame passes the frame
 * time to Simulate, which ages and removes particles and then emits what the rate owes. Emission
 * may end while particles still live, so emitting_ and playing_ are separate flags. Play arms
 * playedOut_, and OnFrame runs the stop action once when the system is no longer alive.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registration.h"
#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/scene/scene_node.h"

namespace tumble {

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    ScratchList<ParticleSystem*> systems;
    Node().GetComponentsInChildren(*systems, true);
    for (ParticleSystem* system : *systems)
        f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // A system that is already playing keeps its clock and its fraction of an owed particle.
        if (!s.playing_) {
            s.time_ = 0;
            s.emitDebt_ = 0;
        }
        s.playing_ = true;
        s.emitting_ = true;
        s.playedOut_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        // Living particles stay and age out in Simulate; playedOut_ stays set, so the stop action
        // can still follow.
        s.playing_ = false;
        s.emitting_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds) {
    float dt = std::max(0.0f, seconds * simulationSpeed);
    // A zero or negative step changes nothing, so particles never grow younger.
    if (dt <= 0) return;
    for (float& left : particles_)
        left -= dt;
    // Runs before emission, so new particles keep their full lifetime until the next step. The
    // small threshold absorbs rounding from repeated subtraction.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](float left) { return left <= 1e-6f; }),
        particles_.end());
    if (!emitting_) {
        if (playing_ && !looping && particles_.empty()) playing_ = false;
        return;
    }
    float emitFor = dt;
    if (!looping && time_ + dt >= duration) {
        // Only the time left in the cycle emits: at 0.95 of a duration of 1, a step of 0.1 emits
        // for 0.05.
        emitFor = std::max(0.0f, duration - time_);
        emitting_ = false;
    }
    time_ += dt;
    // Wraps the clock: 1.9 + 0.3 with a duration of 2 gives 0.2. The test avoids fmod by zero.
    if (looping && duration > 0) time_ = std::fmod(time_, duration);
    // Fractions carry over: 10 per second in steps of 0.04 s owes 0.4, 0.8, then 1.2, which emits
    // one and keeps 0.2.
    emitDebt_ += static_cast<double>(emissionRate) * emitFor;
    // A tiny tolerance keeps 10 per second over 0.1 s at one particle despite rounding.
    double owed = std::floor(emitDebt_ + 1e-9);
    if (!(owed > 0)) owed = 0;  // also NaN from a NaN rate
    // The whole owed count is subtracted even if maxParticles leaves less room, so the surplus is
    // dropped and does not burst out later. An infinite or NaN debt restarts at 0.
    emitDebt_ = std::isfinite(emitDebt_) ? emitDebt_ - owed : 0.0;
    // Only what fits is converted: a huge rate may owe more than any integer holds.
    double room = std::max(0.0, static_cast<double>(maxParticles) - static_cast<double>(particles_.size()));
    auto count = static_cast<int64_t>(std::min(owed, room));
    for (int64_t i = 0; i < count; ++i)
        particles_.push_back(startLifetime);
    // Ends at once when the last emission left no particle to wait for.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    Component::OnEnable();
    // Starts this system alone; the children are left to their own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnFrame() {
    Component::OnFrame();
    Simulate(Time::deltaTime());
    if (!playedOut_ || IsAlive()) return;
    // Cleared before the action, so it runs once until Play arms it again.
    playedOut_ = false;
    switch (stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            Node().SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            // Removes the whole node, not just this component.
            Destroy(&Node());
            break;
    }
}

TUMBLE_REGISTER(ParticleSystem) {
    t.Base<Component>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .Field("stopAction", &ParticleSystem::stopAction);
}

}  // namespace tumble
