/*
 * Declares small types that together cover the kinds of value content can set: numbers, text,
 * enums, nested structs, owned polymorphic objects, references and events. Some members instead
 * record calls, so a test can compare what reached an object with what it expected.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/wired_event.h"
#include "platform/scene/scene_node.h"

namespace tumble::testing {

// Angry has position 1 but value 5, so code that confuses the two gives a visibly different
// result.
enum class Mood : int32_t { Calm = 0, Angry = 5 };
}  // namespace tumble::testing

namespace tumble {
TUMBLE_ENUM(testing::Mood, Calm, Angry)
}  // namespace tumble

namespace tumble::testing {

struct Stats {
    int32_t hp = 0;
    float speed = 0;
};

struct Effect {
    // Spinner::effects owns a Burn through a pointer to Effect, so deleting it needs a virtual
    // destructor here.
    virtual ~Effect() = default;
    float power = 0;
};

struct Burn : Effect {
    int32_t ticks = 0;
};

class Palette : public Asset {
public:
    std::vector<Color> colors;
    Mood mood = Mood::Calm;
    Ref<Palette> fallback;
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
};

// A component with one field of every kind content can set.
class Spinner : public Component {
public:
    float speed = 1;
    int32_t count = 0;
    int64_t total = 0;
    uint64_t bits = 0;
    double weight = 0;
    std::string label;
    Vector3 axis{0, 1, 0};
    Quaternion turn{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    Stats stats;
    std::vector<int32_t> steps;
    std::vector<std::unique_ptr<Effect>> effects;
    Ref<SceneNode> target;
    Ref<Spinner> peer;
    Ref<Palette> palette;
    Ref<SceneNode> prefab;
    LayerMask mask;
    WiredEvent<> onSpin;
    WiredEvent<int32_t> onCount;

    // Filled by the three methods below in call order: Add(3) appends "Add 3".
    std::vector<std::string> received;
    void Hit() { received.push_back("Hit"); }
    void Add(int32_t n) { received.push_back("Add " + std::to_string(n)); }
    void SetMood(Mood m) { received.push_back("Mood " + EnumName(m)); }
    bool createdSeen = false;

protected:
    void OnCreate() override { createdSeen = true; }
};

}  // namespace tumble::testing
