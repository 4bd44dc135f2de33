/*
 * Evaluates a gradient by sampling its colour keys and its alpha keys separately with one shared
 * template, then joining the two results. The keys may be stored in any order: each sample sorts
 * pointers to them and leaves the lists as they are.
 */
#include "platform/render/gradient.h"

#include <algorithm>

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

namespace {

// The keys' values at t, by time order: F reads a key's time, V its value, Mix blends two values.
template <typename Key, typename Value, typename Get, typename Mix>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get, Mix mix) {
    if (keys.empty()) return none;
    std::vector<const Key*> sorted;
    sorted.reserve(keys.size());
    for (const Key& k : keys)
        sorted.push_back(&k);
    // Stable, so keys with equal times keep their list order and form a hard step: the first holds
    // at that time, the last applies just after it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Key* a, const Key* b) { return a->time < b->time; });
    // Past these two exits a numeric t lies strictly between the first and last times, so the
    // search below stops inside the list.
    if (t <= sorted.front()->time) return get(*sorted.front());
    if (t >= sorted.back()->time) return get(*sorted.back());
    size_t i = 1;
    while (sorted[i]->time < t)
        ++i;
    const Key& a = *sorted[i - 1];
    const Key& b = *sorted[i];
    // The time comparison also guards the division below against a zero span.
    if (mode == GradientMode::Fixed || b.time <= a.time) return get(b);
    // Keys at 0.2 and 0.6 with t = 0.3 give a weight of 0.25.
    return mix(get(a), get(b), (t - a.time) / (b.time - a.time));
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color c = Sample(
        colorKeys, t, mode, Color{1, 1, 1, 1}, [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float u) {
            return Color{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1};
        });
    // Replaces the alpha of the colour sample, whether it came from a key or from the blend's
    // fixed 1.
    c.a = Sample(
        alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float u) { return a + (b - a) * u; });
    return c;
}

TUMBLE_REGISTER(GradientColorKey) {
    t.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
}
TUMBLE_REGISTER(GradientAlphaKey) {
    t.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
}
TUMBLE_REGISTER(Gradient) {
    t.Field("colorKeys", &Gradient::colorKeys)
        .Field("alphaKeys", &Gradient::alphaKeys)
        .Field("mode", &Gradient::mode);
}

}  // namespace tumble
