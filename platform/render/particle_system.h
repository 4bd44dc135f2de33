#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/enum_traits.h"
#include "platform/scene/component.h"

namespace tumble {

// What a particle system does once it has played out (it played, then stopped emitting and its last
// particle died), seen at its next frame: nothing, deactivate its node, or destroy its node (at the end of
// that frame). Effects left in the world (a trail detached from a removed projectile) end this way
// instead of piling up.
enum class ParticleSystemStopAction : int32_t { None = 0, Disable = 1, Destroy = 2 };
TUMBLE_ENUM(ParticleSystemStopAction, None, Disable, Destroy)

// A headless particle emitter: it counts particles rather than drawing them. While playing and emitting it
// emits `emissionRate` particles per second (up to maxParticles), each living `startLifetime` seconds; a
// system that does not loop stops emitting after `duration` seconds and stops playing once its last
// particle dies. It simulates in its OnFrame, in scaled time times simulationSpeed, so nothing moves while
// its node is inactive.
//
// Stop ends emitting and playing, but the particles already emitted live out their lifetime (IsAlive()
// stays true until the last one dies). With withChildren, Play / Stop / Clear reach every particle system
// below the node too, inactive ones included.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;  // plays each time the component becomes enabled and active
    float startLifetime = 1;
    float emissionRate = 10;  // particles per second
    int32_t maxParticles = 1000;
    float simulationSpeed = 1;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);  // removes the living particles

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int32_t ParticleCount() const { return static_cast<int32_t>(particles_.size()); }
    float PlaybackTime() const { return time_; }

    // Advances the simulation by `seconds` (before simulationSpeed); OnFrame calls it with the frame's time.
    void Simulate(float seconds);

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F f);

    std::vector<float> particles_;  // remaining lifetime of each living particle
    bool playing_ = false;
    bool emitting_ = false;
    bool playedOut_ = false;  // it played since its stop action last ran
    float time_ = 0;
    double emitDebt_ = 0;
};

}  // namespace tumble
