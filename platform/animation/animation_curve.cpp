/*
 * Evaluates a curve through timed keys by cubic Hermite interpolation. Evaluate makes sure the
 * keys are in time order, then EvaluateSorted brings the time into the range of the keys by the
 * wrap modes, finds the segment around it and blends the two end values with their tangents. The
 * factory functions differ only in the tangent modes and values they give their two keys. AddKey
 * sorts the stored keys, whereas Evaluate sorts a copy and leaves them as they are.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    // Keys at the same time have no slope; 0 avoids the division by zero.
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

// The tangent on one side of key i (outgoing when `out`), from its mode and its neighbours.
float TangentOf(const std::vector<Keyframe>& k, size_t i, bool out) {
    const Keyframe& key = k[i];
    bool first = i == 0;
    bool last = i + 1 == k.size();
    switch (key.tangentMode) {
        case TangentMode::Free:
            return out ? key.outTangent : key.inTangent;
        case TangentMode::Linear:
            if (out) return last ? 0.0f : Slope(key, k[i + 1]);
            return first ? 0.0f : Slope(k[i - 1], key);
        case TangentMode::Constant:
            return 0.0f;
        case TangentMode::Smooth:
        default:
            // An end key has a neighbour on one side only and gets a flat tangent. An inner key
            // takes the slope between its neighbours, ignoring its own value: with (0, 0), (1, 2)
            // and (2, 2) the middle tangent is (2 - 0) / (2 - 0) = 1.
            if (first || last) return 0.0f;
            return Slope(k[i - 1], k[i + 1]);
    }
}

float EvaluateSorted(const std::vector<Keyframe>& k, CurveWrapMode pre, CurveWrapMode post, float t) {
    if (k.empty()) return 0.0f;
    if (k.size() == 1) return k.front().value;
    float start = k.front().time;
    float end = k.back().time;
    float span = end - start;
    auto wrap = [&](CurveWrapMode mode, float x) -> float {
        // Without this, keys that all share one time would make fmod divide by zero.
        if (span <= 0) return start;
        switch (mode) {
            case CurveWrapMode::Loop: {
                float f = std::fmod(x - start, span);
                // fmod keeps the sign of its first operand. For keys from 0 to 2 and x = -0.5 it
                // gives -0.5, and adding the span gives 1.5.
                if (f < 0) f += span;
                return start + f;
            }
            case CurveWrapMode::PingPong: {
                float f = std::fmod(x - start, 2 * span);
                if (f < 0) f += 2 * span;
                // The second half of the double span runs backwards: for keys from 0 to 2 and x =
                // 3, f is 3 and the result is 4 - 3 = 1.
                return start + (f <= span ? f : 2 * span - f);
            }
            case CurveWrapMode::Clamp:
            default:
                return std::clamp(x, start, end);
        }
    };
    if (t < start) t = wrap(pre, t);
    if (t > end) t = wrap(post, t);
    // NaN (also an endless time wrapped by a loop) has no segment; the search below would run off the keys.
    if (std::isnan(t)) return std::numeric_limits<float>::quiet_NaN();
    // Past these two returns t lies strictly between the first and last key times, so the search
    // below finds a key that is neither the first nor the end, and i0 and i1 are both valid. Where
    // inner keys share a time, t at that time starts from the last of them.
    if (t <= start) return k.front().value;
    if (t >= end) return k.back().value;

    // The segment whose right key is the first key after t.
    auto right =
        std::upper_bound(k.begin(), k.end(), t, [](float x, const Keyframe& key) { return x < key.time; });
    size_t i1 = static_cast<size_t>(right - k.begin());
    size_t i0 = i1 - 1;
    const Keyframe& a = k[i0];
    const Keyframe& b = k[i1];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // The left key's mode alone decides a step: its value holds until the next key's time is
    // reached.
    if (a.tangentMode == TangentMode::Constant) return a.value;
    float u = (t - a.time) / dt;
    // Tangents are slopes per unit of time, while u runs from 0 to 1 across the segment, so they
    // are scaled by its duration.
    float m0 = TangentOf(k, i0, true) * dt;
    float m1 = TangentOf(k, i1, false) * dt;
    float u2 = u * u;
    float u3 = u2 * u;
    // At u = 0 this is a.value and at u = 1 b.value. From 0 to 1 with flat tangents, u = 0.25
    // gives 3/16 - 2/64 = 0.15625.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // The zero tangents are placeholders; Linear mode computes the slope from the neighbouring
    // key.
    return AnimationCurve{{t0, v0, 0, 0, TangentMode::Linear}, {t1, v1, 0, 0, TangentMode::Linear}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return Linear(t0, value, t1, value);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Free mode uses the stored zero tangents, so the curve leaves the first key and reaches the
    // second one flat.
    return AnimationCurve{{t0, v0, 0, 0, TangentMode::Free}, {t1, v1, 0, 0, TangentMode::Free}};
}

float AnimationCurve::Evaluate(float t) const {
    if (std::is_sorted(keys.begin(), keys.end(), ByTime))
        return EvaluateSorted(keys, preWrapMode, postWrapMode, t);
    std::vector<Keyframe> sorted = keys;
    // A stable sort keeps keys of equal time in their stored order, which decides the value on
    // either side of a jump.
    std::stable_sort(sorted.begin(), sorted.end(), ByTime);
    return EvaluateSorted(sorted, preWrapMode, postWrapMode, t);
}

size_t AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

size_t AnimationCurve::AddKey(const Keyframe& key) {
    // The binary search needs sorted keys. Sorting can move existing keys, so indexes obtained
    // before this call may no longer fit.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    auto at = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
    // A key at exactly the same time is replaced, not doubled; if several share it, the first is
    // the one overwritten.
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys.insert(at, key);
    }
    return static_cast<size_t>(at - keys.begin());
}

TUMBLE_REGISTER(Keyframe) {
    t.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent)
        .Field("tangentMode", &Keyframe::tangentMode);
}

TUMBLE_REGISTER(AnimationCurve) {
    t.Field("keys", &AnimationCurve::keys)
        .Field("preWrapMode", &AnimationCurve::preWrapMode)
        .Field("postWrapMode", &AnimationCurve::postWrapMode);
}

}  // namespace tumble
