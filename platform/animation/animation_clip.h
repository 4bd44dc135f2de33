#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/detail/content_checks.h"
#include "platform/content/asset.h"
#include "platform/content/registration_fwd.h"
#include "platform/render/sprite.h"

namespace tumble {

struct MethodInfo;

// A call of a method by name at a time of a clip. The animator calls it on every component of its own node
// that has a registered method of that name (see Animator). Content:
//   { "time": 0.25, "method": "EnterAttackPhaseTrigger", "argument": "Action" }
struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string method;
    Json argument;  // null: none; otherwise converted to the method's parameter type when called

    // The argument as read for one receiving method: its value, or what reading it threw. Read at the
    // first call of each method, so a clip that plays every frame converts nothing afterwards.
    struct ReadArgument {
        const MethodInfo* method = nullptr;
        std::shared_ptr<const void> value;
        std::exception_ptr failure;
    };
    mutable std::vector<ReadArgument> readArguments;
};

// At a time of a clip, the sprite of the SpriteRenderer at `path` below the animator's node ("" is the
// node itself) becomes `sprite` (null clears it). Content:
//   { "time": 0.1, "path": "Base", "sprite": { "asset": "Sprites/Sword/1" } }
struct SpriteKey {
    float time = 0;
    std::string path;
    Ref<Sprite> sprite;
};

// A piece of animation a state plays: its length, the method calls it makes and the sprites it shows.
// Shared by every animator whose controller uses it; read-only at play time. Content:
//   { "type": "AnimationClip", "length": 0.4, "events": [ ... ], "spriteKeys": [ ... ] }
// A clip without a length lasts until its last event or key. Events and keys past an explicit length are
// a loading error.
class AnimationClip : public Asset {
public:
    float length = -1;  // seconds; negative: the time of its last event or key
    std::vector<AnimationEvent> events;
    std::vector<SpriteKey> spriteKeys;

    float Length() const;

    // The first problem of the clip's data, if any (also used for clips made in code).
    std::optional<detail::ContentIssue> Validate() const;
    void OnLoaded() override;  // throws ContentError for the first problem

private:
    TUMBLE_REGISTERED(AnimationClip);
    std::string sourceFile_;  // the file the clip was read from
};

}  // namespace tumble
