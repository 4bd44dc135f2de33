#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/core/enum_traits.h"

namespace tumble {

// How a key's tangents are found. Smooth: the slope between its neighbours (flat at the curve's ends);
// Linear: straight lines to its neighbours; Free: the key's own inTangent / outTangent; Constant: the value
// holds until the next key.
enum class TangentMode : int32_t { Smooth = 0, Linear = 1, Free = 2, Constant = 3 };
TUMBLE_ENUM(TangentMode, Smooth, Linear, Free, Constant)

// What a curve gives outside its first and last key.
enum class CurveWrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };
TUMBLE_ENUM(CurveWrapMode, Clamp, Loop, PingPong)

// One key of a curve. Content: { "time": 0, "value": 0.05, "tangentMode": "Linear" }.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // used by TangentMode::Free
    float outTangent = 0;  // used by TangentMode::Free
    TangentMode tangentMode = TangentMode::Smooth;
};

// A float-to-float curve through keys, cubic between them. Evaluate takes any t: outside the keys the
// curve's own wrap modes decide (by default it clamps to the end values). No keys give 0, one key its value.
// NaN, or an infinite time under a loop or ping-pong, gives NaN.
// Content: { "keys": [ keyframe, ... ], "preWrapMode": "Clamp", "postWrapMode": "Clamp" }.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // in time order (unordered content is evaluated as if sorted)
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keyframes) : keys(keyframes) {}

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat at both ends, an S between them.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;

    // Inserts a smooth key in time order and returns its index; a key at the same time is replaced.
    size_t AddKey(float time, float value);
    size_t AddKey(const Keyframe& key);
    size_t Length() const { return keys.size(); }
};

}  // namespace tumble
