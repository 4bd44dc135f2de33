/*
 * Writes interleaved floats to a WAV file through libsndfile. Open makes the file and its state,
 * Write appends to it, and Close finishes it and reports the first failure of the whole run,
 * because Write itself returns nothing.
 */
#include "platform/audio/wav_writer.h"

#include <sndfile.h>

namespace tumble {

// A null `sound` means closed; Write and Close both test for it.
struct WavWriter::File {
    SNDFILE* sound = nullptr;
    int32_t channels = 0;
    std::string failure;  // the first write that failed
};

std::unique_ptr<WavWriter> WavWriter::Open(const std::filesystem::path& file, int32_t channels,
                                           int32_t sampleRate, std::string& error) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Write divides by the channel count, so it must be at least 1.
    if (channels < 1 || sampleRate < 1 || !sf_format_check(&info)) {
        error = "unsupported channel count or sample rate";
        return nullptr;
    }
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) {
        // There is no handle after a failed open, so the reason is asked for with null.
        error = sf_strerror(nullptr);
        return nullptr;
    }
    // Float to 16-bit conversion wraps around unless told to clip.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    auto state = std::make_unique<File>();
    state->sound = sound;
    state->channels = channels;
    return std::unique_ptr<WavWriter>(new WavWriter(std::move(state)));
}

WavWriter::WavWriter(std::unique_ptr<File> file) : file_(std::move(file)) {}

WavWriter::~WavWriter() {
    // A failure found here is lost; a caller who needs the result calls Close first.
    std::string ignored;
    Close(ignored);
}

void WavWriter::Write(std::span<const float> interleaved) {
    if (!file_->sound || interleaved.empty()) return;
    // Whole frames only: 5 values on 2 channels write 2 frames and leave the last value out.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / file_->channels;
    if (sf_writef_float(file_->sound, interleaved.data(), frames) != frames && file_->failure.empty())
        file_->failure = sf_strerror(file_->sound);
}

bool WavWriter::Close(std::string& error) {
    if (file_->sound) {
        if (sf_close(file_->sound) != 0 && file_->failure.empty())
            file_->failure = "the file could not be finished";
        file_->sound = nullptr;
    }
    // The failure is kept, so closing again gives the same answer.
    error = file_->failure;
    return file_->failure.empty();
}

}  // namespace tumble
