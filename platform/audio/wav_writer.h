#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio_sink.h"

namespace tumble {

// Writes 16-bit PCM WAV files: the mix as a sink, or any interleaved samples. Samples outside [-1, 1] are
// clipped. The file is complete once the writer is closed or destroyed.
class WavWriter : public AudioSink {
public:
    // Null, with the reason in `error`, when the file cannot be made.
    static std::unique_ptr<WavWriter> Open(const std::filesystem::path& file, int32_t channels,
                                           int32_t sampleRate, std::string& error);
    ~WavWriter() override;

    void Write(std::span<const float> interleaved) override;
    // Finishes the file; false (with the reason) when any write failed.
    bool Close(std::string& error);

private:
    struct File;
    explicit WavWriter(std::unique_ptr<File> file);
    std::unique_ptr<File> file_;
};

}  // namespace tumble
