#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/registration_fwd.h"

namespace tumble {

class AudioMixer;

// A bus of a mixer: the sources routed to it, and the groups below it, sound at its attenuation times its
// parent's, up to the mixer's master group. Belongs to its mixer.
class AudioMixerGroup : public Object {
public:
    AudioMixer& Mixer() const { return *mixer_; }
    AudioMixerGroup* Parent() const { return parent_; }  // null for the master group
    float Volume() const { return volumeDb_; }           // attenuation in decibels
    // The linear gain of this group and every group above it (0 at or below AudioMixer::kSilentDb).
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0;
    float ownGain_ = 1;
};

// A mixer asset: a tree of groups and the float parameters it exposes by name, each bound to a group's
// attenuation in decibels. Content (JSON):
//
//   {"type": "AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6}],
//    "exposedParameters": [{"name": "Volume", "group": "Master"}]}
//
// The first group is the master group (no parent); every other names a parent listed before it, so the
// groups form a tree. Attenuations lie in [kSilentDb, kMaxDb]; kSilentDb is silence. Unlike other assets a
// mixer changes at play time: its parameters are the game's volume and mute settings, and they hold for the
// engine's life, across scene loads.
class AudioMixer : public Asset {
public:
    static constexpr float kSilentDb = -80;
    static constexpr float kMaxDb = 20;

    // Content's form of a group and of an exposed parameter.
    struct GroupData {
        std::string name;
        std::string parent;  // empty only for the first group
        float volume = 0;    // decibels
    };
    struct ExposedParameter {
        std::string name;
        std::string group;  // whose attenuation it sets
    };

    // Sets an exposed parameter, clamped to [kSilentDb, kMaxDb]; false (nothing changes) when the mixer
    // exposes no parameter of that name or the value is not a number.
    bool SetFloat(std::string_view name, float value);
    // The exposed parameter's value, or empty when the mixer exposes none of that name.
    std::optional<float> GetFloat(std::string_view name) const;

    // The group that sources routed to the mixer as a whole go through: its master group.
    AudioMixerGroup* OutputGroup() const { return groups_.empty() ? nullptr : groups_.front().get(); }
    // The group of that name, or null.
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

    void OnLoaded() override;

private:
    TUMBLE_REGISTERED(AudioMixer);
    AudioMixerGroup* ParameterGroup(std::string_view name) const;

    std::vector<GroupData> groups;
    std::vector<ExposedParameter> exposedParameters;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // built from `groups` when the asset loads
};

}  // namespace tumble
