/*
 * Holds the data side of an animation clip: how long it lasts, whether its times and method names
 * are usable, and how it is read from content. Loading fills the fields and OnLoaded then runs
 * Validate, whose issue names the faulty value by its path in the JSON.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/content/registration.h"
#include "platform/scene/scene_node.h"

namespace tumble {

float AnimationClip::Length() const {
    // An explicit 0 counts as a length. With -1, an event at 0.25 and a sprite key at 0.1 the clip
    // lasts 0.25 s; with neither events nor keys it lasts 0 s.
    if (length >= 0) return length;
    float last = 0;
    for (const AnimationEvent& e : events)
        last = std::max(last, e.time);
    for (const SpriteKey& k : spriteKeys)
        last = std::max(last, k.time);
    return last;
}

std::optional<detail::ContentIssue> AnimationClip::Validate() const {
    auto timeIssue = [&](float time) -> std::string {
        // Written as a negation so that NaN, which fails every comparison, is rejected along with
        // negative times.
        if (!(time >= 0)) return "a time is 0 or more seconds";
        if (length >= 0 && time > length)
            return fmt::format("the time {} lies past the clip's end ({} s)", time, length);
        return {};
    };
    // Events are checked before sprite keys and the first problem ends the search; a bad time in
    // the third event is reported at /events/2/time.
    for (size_t i = 0; i < events.size(); ++i) {
        if (std::string why = timeIssue(events[i].time); !why.empty())
            return detail::ContentIssue{fmt::format("/events/{}/time", i), why};
        if (events[i].method.empty())
            return detail::ContentIssue{fmt::format("/events/{}/method", i), "an event needs a method name"};
    }
    for (size_t i = 0; i < spriteKeys.size(); ++i)
        if (std::string why = timeIssue(spriteKeys[i].time); !why.empty())
            return detail::ContentIssue{fmt::format("/spriteKeys/{}/time", i), why};
    return std::nullopt;
}

void AnimationClip::OnLoaded() {
    const std::string& file = sourceFile_;
    // A clip with no recorded file is named by its resource path instead.
    detail::ThrowIssue(file.empty() ? ResourcePath() + ".json" : file, Validate());
}

TUMBLE_REGISTER(AnimationEvent) {
    t.Field("time", &AnimationEvent::time).Field("method", &AnimationEvent::method);
    t.Info().fields.push_back(detail::JsonField("argument", &AnimationEvent::argument));
}

TUMBLE_REGISTER(SpriteKey) {
    t.Field("time", &SpriteKey::time).Field("path", &SpriteKey::path).Field("sprite", &SpriteKey::sprite);
}

TUMBLE_REGISTER(AnimationClip) {
    t.Base<Asset>()
        .Field("length", &AnimationClip::length)
        .Field("events", &AnimationClip::events)
        .Field("spriteKeys", &AnimationClip::spriteKeys);
    detail::RememberSourceFile(t,
                               [](AnimationClip& clip, const std::string& file) { clip.sourceFile_ = file; });
}

}  // namespace tumble
