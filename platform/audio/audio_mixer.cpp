/*
 * Turns a mixer's content lists into a tree of groups and lets named parameters change their
 * volume. OnLoaded checks the lists and builds groups_; after that SetFloat and GetFloat go from a
 * parameter's name to its group's name and from there to the group. Each group keeps its decibels
 * together with the linear factor they stand for, so the two must be set together. Gain multiplies
 * those factors up the parent chain when asked.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"

namespace tumble {

namespace {

// Decibels to a linear factor: -6 gives about 0.5, 0 gives 1 and 20 gives 10. The formula alone
// would leave 0.0001 at -80, so the silent end is cut to an exact 0.
float GainOf(float db) {
    return db <= AudioMixer::kSilentDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}

}  // namespace

float AudioMixerGroup::Gain() const {
    float gain = ownGain_;
    // Walked anew on each call, so a change to a parent reaches the groups below it without
    // touching them. Two nested groups at -6 dB give about 0.25, and one silent ancestor makes the
    // product 0.
    for (const AudioMixerGroup* g = parent_; g; g = g->parent_)
        gain *= g->ownGain_;
    return gain;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_)
        if (group->Name() == name) return group.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::ParameterGroup(std::string_view name) const {
    for (size_t i = 0; i < exposedParameters.size(); ++i)
        if (exposedParameters[i].name == name) return FindGroup(exposedParameters[i].group);
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    AudioMixerGroup* group = ParameterGroup(name);
    // NaN has to be turned away before the clamp, which would pass it through because its
    // comparisons are all false. Infinities are let in and land on the ends of the range.
    if (!group || std::isnan(value)) return false;
    group->volumeDb_ = std::clamp(value, kSilentDb, kMaxDb);
    group->ownGain_ = GainOf(group->volumeDb_);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    if (const AudioMixerGroup* group = ParameterGroup(name)) return group->volumeDb_;
    return std::nullopt;
}

void AudioMixer::OnLoaded() {
    const std::string file = ResourcePath() + ".json";
    if (groups.empty()) throw ContentError(file, "/groups", "a mixer has at least its master group");
    groups_.clear();
    for (size_t i = 0; i < groups.size(); ++i) {
        const GroupData& data = groups[i];
        const std::string at = fmt::format("/groups/{}", i);
        if (data.name.empty()) throw ContentError(file, at + "/name", "a group has a name");
        // groups_ holds just the entries before this one, so one lookup serves both to find
        // duplicates and, below, to restrict parents to earlier groups. That order rules out
        // cycles, on which Gain would never end.
        if (FindGroup(data.name))
            throw ContentError(file, at + "/name", fmt::format("a second group named '{}'", data.name));
        AudioMixerGroup* parent = nullptr;
        if (i == 0 && !data.parent.empty())
            throw ContentError(file, at + "/parent", "the first group is the master group and has no parent");
        if (i > 0) {
            // A later group with an empty parent fails here as well, since no group has an empty
            // name.
            parent = FindGroup(data.parent);
            if (!parent)
                throw ContentError(file, at + "/parent",
                                   fmt::format("'{}' is not a group listed before this one", data.parent));
        }
        if (data.volume < kSilentDb || data.volume > kMaxDb)
            throw ContentError(file, at + "/volume",
                               fmt::format("{} dB is outside {} to {}", data.volume, kSilentDb, kMaxDb));
        auto group = std::make_unique<AudioMixerGroup>();
        group->SetName(data.name);
        group->mixer_ = this;
        group->parent_ = parent;
        group->volumeDb_ = data.volume;
        group->ownGain_ = GainOf(data.volume);
        groups_.push_back(std::move(group));
    }
    for (size_t i = 0; i < exposedParameters.size(); ++i) {
        const ExposedParameter& parameter = exposedParameters[i];
        const std::string at = fmt::format("/exposedParameters/{}", i);
        if (parameter.name.empty()) throw ContentError(file, at + "/name", "a parameter has a name");
        for (size_t j = 0; j < i; ++j)
            if (exposedParameters[j].name == parameter.name)
                throw ContentError(file, at + "/name",
                                   fmt::format("a second parameter named '{}'", parameter.name));
        // Settled at load, so that afterwards a known parameter name leads to a group.
        if (!FindGroup(parameter.group))
            throw ContentError(file, at + "/group",
                               fmt::format("'{}' is not a group of this mixer", parameter.group));
    }
}

TUMBLE_REGISTER_NAMED(AudioMixer::GroupData, "AudioMixerGroupData") {
    t.Field("name", &AudioMixer::GroupData::name)
        .Field("parent", &AudioMixer::GroupData::parent)
        .Field("volume", &AudioMixer::GroupData::volume);
}

TUMBLE_REGISTER_NAMED(AudioMixer::ExposedParameter, "AudioMixerExposedParameter") {
    t.Field("name", &AudioMixer::ExposedParameter::name).Field("group", &AudioMixer::ExposedParameter::group);
}

TUMBLE_REGISTER(AudioMixerGroup) {}

TUMBLE_REGISTER(AudioMixer) {
    t.Base<Asset>()
        .Field("groups", &AudioMixer::groups)
        .Field("exposedParameters", &AudioMixer::exposedParameters);
}

}  // namespace tumble
