#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"

namespace tumble {

// A sound, decoded once when it loads. Content keeps clips as sound files (WAV or OGG Vorbis) loaded by
// resource path without extension ("Audio/Click" is content/Audio/Click.wav); their samples are resampled to
// the mix's rate (AudioFormat) then, so playing one is a plain copy. Mono or stereo, at most kMaxSeconds of
// stereo samples.
class AudioClip : public Asset {
public:
    static constexpr double kMaxSeconds = 300;
    static constexpr float kMaxSample = 16;  // in units of full scale (1)

    float length() const;                        // seconds
    int32_t samples() const { return frames_; }  // sample frames per channel
    int32_t channels() const { return channels_; }
    int32_t frequency() const;                                    // the mix's rate, whatever the file's was
    int32_t sourceFrequency() const { return sourceFrequency_; }  // the file's rate
    std::span<const float> Data() const { return data_; }  // interleaved, samples() * channels() values

    // Decodes a sound file's bytes; throws ContentError naming `file` when they are not a sound this runtime
    // plays (unreadable, no samples, more than two channels, too long, samples that are not finite).
    static std::unique_ptr<AudioClip> Decode(const std::string& file, std::string_view bytes);
    // A clip made at run time from interleaved samples at `frequency`, adopted by the resources; null (and
    // logged) for samples Decode would refuse.
    static AudioClip* Create(std::string name, int32_t channels, int32_t frequency,
                             std::vector<float> samples);

    void OnLoaded() override;

private:
    // Takes interleaved samples at `frequency`, checks them and resamples them to the mix's rate.
    void Fill(const std::string& file, int32_t channels, int32_t frequency, std::vector<float> samples);

    std::vector<float> data_;
    int32_t frames_ = 0;
    int32_t channels_ = 1;
    int32_t sourceFrequency_ = 0;
};

}  // namespace tumble
