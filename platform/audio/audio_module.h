#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/ref.h"
#include "platform/engine/engine_module.h"

namespace tumble {

class AudioSink;
class AudioSource;

// The mix: at the end of every frame, every playing source is mixed into one block of interleaved stereo
// floats with its volume and its group gains, and the block goes to each sink. Blocks follow unscaled time,
// so the stream is as long as the run and the block of frame N starts at frame N's unscaled start; a clip
// played during a frame sounds from the start of that frame's block. The first block begins at the start
// of the frame in which the module was made. Samples are summed without limiting; sinks clip.
//
// Steady mixing allocates nothing: the block grows only for a frame longer than any before, and the list
// of playing sources only past its largest size so far.
//
// Careful: a sink's Write must not add or remove sinks.
class AudioModule : public EngineModule {
public:
    AudioModule();
    ~AudioModule() override;

    void AddSink(std::shared_ptr<AudioSink> sink);
    void RemoveSink(const AudioSink* sink);

    // The last frame's block, and the sample frames (per channel) mixed since the module was made.
    std::span<const float> LastBlock() const { return {block_.data(), blockFrames_ * 2}; }
    int64_t FramesMixed() const { return mixedFrames_; }
    int32_t PlayingCount() const;

    // Mixes `frames` sample frames into the block and hands it to the sinks, as the end of a frame does;
    // `paused` stands still the sources on game time.
    void Mix(int64_t frames, bool paused);

    void EndFrame() override;

private:
    friend class AudioSource;
    void Add(AudioSource& source);

    std::vector<Ref<AudioSource>> playing_;
    std::vector<float> block_;
    size_t blockFrames_ = 0;
    std::vector<std::shared_ptr<AudioSink>> sinks_;
    int64_t streamStart_ = -1;  // the stream's first sample frame in unscaled time, once known
    int64_t mixedFrames_ = 0;
};

}  // namespace tumble
