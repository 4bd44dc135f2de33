#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include <fmt/format.h>
#include <sndfile.h>

#include "platform/audio/audio_format.h"
#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tumble {

namespace {

constexpr int32_t kMinFrequency = 1000;
constexpr int32_t kMaxFrequency = 384000;

// libsndfile reads the bytes in memory through these.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? size : 0;
    // Careful: a hostile header can ask for any offset; out-of-range seeks fail instead of wrapping.
    if ((offset > 0 && base > size - offset) || base + offset < 0) return -1;
    f->at = base + offset;
    return f->at;
}

sf_count_t MemoryRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    if (count <= 0 || f->at >= size) return 0;
    const sf_count_t n = std::min(count, size - f->at);
    std::memcpy(ptr, f->bytes.data() + f->at, static_cast<size_t>(n));
    f->at += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Output frame i lies at i * from / to input frames. The whole parts and fractions repeat every to / gcd
// output frames, so they are worked out once for a period and every period reads them from the table: no
// division per frame, and each value as the division would give it.
template <int32_t Channels>
void Interpolate(const float* in, int64_t frames, float* out, int64_t outFrames, int64_t from, int64_t to) {
    const int64_t common = std::gcd(from, to);
    const int64_t period = std::min(to / common, outFrames);
    const int64_t advance = from / common;  // input frames a whole period moves on
    std::vector<int64_t> whole(static_cast<size_t>(period));
    std::vector<float> fraction(static_cast<size_t>(period));
    for (int64_t p = 0; p < period; ++p) {
        whole[static_cast<size_t>(p)] = p * from / to;
        fraction[static_cast<size_t>(p)] = static_cast<float>(p * from % to) / static_cast<float>(to);
    }
    for (int64_t first = 0, base = 0; first < outFrames; first += period, base += advance) {
        const int64_t count = std::min(period, outFrames - first);
        float* dest = out + first * Channels;
        for (int64_t p = 0; p < count; ++p) {
            const int64_t j = base + whole[static_cast<size_t>(p)];
            const int64_t k = std::min(j + 1, frames - 1);
            const float frac = fraction[static_cast<size_t>(p)];
            for (int32_t c = 0; c < Channels; ++c) {
                const float a = in[j * Channels + c];
                const float b = in[k * Channels + c];
                dest[p * Channels + c] = a + (b - a) * frac;
            }
        }
    }
}

// Linear interpolation between neighbouring frames; the last frame holds at the end.
std::vector<float> Resample(const std::vector<float>& in, int32_t channels, int32_t from, int32_t to) {
    const int64_t frames = static_cast<int64_t>(in.size()) / channels;
    const int64_t outFrames = (frames * to + from - 1) / from;
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    if (channels == 1) {
        Interpolate<1>(in.data(), frames, out.data(), outFrames, from, to);
    } else {
        Interpolate<2>(in.data(), frames, out.data(), outFrames, from, to);
    }
    return out;
}

std::unique_ptr<Asset> ReadClipFile(const std::string& file, std::string_view bytes) {
    return AudioClip::Decode(file, bytes);
}

[[maybe_unused]] const bool kWavRegistered = ResourceCache::RegisterFileKind(".wav", &ReadClipFile);
[[maybe_unused]] const bool kOggRegistered = ResourceCache::RegisterFileKind(".ogg", &ReadClipFile);

// The file's own shape, checked before anything is allocated for it. The sample budget is the mix's
// samples of kMaxSeconds, before and after resampling.
void CheckShape(const std::string& file, int64_t channels, int64_t frequency, int64_t frames) {
    if (channels < 1 || channels > 2)
        throw ContentError(file, "", fmt::format("has {} channels; a clip has one or two", channels));
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        throw ContentError(file, "",
                           fmt::format("has a sample rate of {} Hz, outside {} to {}", frequency,
                                       kMinFrequency, kMaxFrequency));
    if (frames <= 0) throw ContentError(file, "", "holds no sound");
    constexpr double kMaxSamples = AudioClip::kMaxSeconds * AudioFormat::kSampleRate * AudioFormat::kChannels;
    const double resampled =
        static_cast<double>(frames) * AudioFormat::kSampleRate / static_cast<double>(frequency);
    if (static_cast<double>(frames * channels) > kMaxSamples ||
        resampled * static_cast<double>(channels) > kMaxSamples)
        throw ContentError(file, "",
                           fmt::format("holds more samples than the limit of {} seconds of stereo at {} Hz",
                                       AudioClip::kMaxSeconds, AudioFormat::kSampleRate));
}

}  // namespace

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(frames_) / AudioFormat::kSampleRate);
}

int32_t AudioClip::frequency() const {
    return AudioFormat::kSampleRate;
}

std::unique_ptr<AudioClip> AudioClip::Decode(const std::string& file, std::string_view bytes) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> sound(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!sound)
        throw ContentError(file, "", fmt::format("is not a sound file we read: {}", sf_strerror(nullptr)));
    CheckShape(file, info.channels, info.samplerate, info.frames);

    // The header's frame count may promise more than the data holds; what decodes is what plays. The
    // samples grow as they decode, so a header that lies costs no more memory than the data it has.
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> samples;
    sf_count_t read = 0;
    while (read < info.frames) {
        const sf_count_t want = std::min(kChunk, info.frames - read);
        samples.resize(static_cast<size_t>(read + want) * static_cast<size_t>(info.channels));
        const sf_count_t got = sf_readf_float(sound.get(), samples.data() + read * info.channels, want);
        if (got <= 0) break;
        read += got;
    }
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
        throw ContentError(file, "", fmt::format("cannot be decoded: {}", sf_strerror(sound.get())));
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));

    auto clip = std::make_unique<AudioClip>();
    clip->Fill(file, info.channels, info.samplerate, std::move(samples));
    return clip;
}

void AudioClip::Fill(const std::string& file, int32_t channels, int32_t frequency,
                     std::vector<float> samples) {
    if (channels >= 1 && samples.size() % static_cast<size_t>(channels) != 0)
        throw ContentError(file, "", "holds a sample frame that is cut short");
    CheckShape(file, channels, frequency,
               channels >= 1 ? static_cast<int64_t>(samples.size()) / channels : 0);
    // Full scale is 1; float files may go past it a little, never so far that resampling or the mix
    // overflows. One pass without branches (NaN fails the comparison too); the bad sample is looked for
    // only when there is one.
    uint32_t bad = 0;
    for (const float sample : samples)
        bad |= !(std::abs(sample) <= AudioClip::kMaxSample);
    for (size_t i = 0; bad && i < samples.size(); ++i) {
        if (!std::isfinite(samples[i]))
            throw ContentError(file, "", fmt::format("sample frame {} is not a finite number", i / channels));
        if (std::abs(samples[i]) > AudioClip::kMaxSample)
            throw ContentError(file, "",
                               fmt::format("sample frame {} is {}, beyond the largest sample, {}",
                                           i / channels, samples[i], AudioClip::kMaxSample));
    }
    data_ = frequency == AudioFormat::kSampleRate
                ? std::move(samples)
                : Resample(samples, channels, frequency, AudioFormat::kSampleRate);
    channels_ = channels;
    frames_ = static_cast<int32_t>(data_.size() / static_cast<size_t>(channels));
    sourceFrequency_ = frequency;
}

AudioClip* AudioClip::Create(std::string name, int32_t channels, int32_t frequency,
                             std::vector<float> samples) {
    auto clip = std::make_unique<AudioClip>();
    try {
        clip->Fill(name, channels, frequency, std::move(samples));
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
    clip->SetName(std::move(name));
    return static_cast<AudioClip*>(Engine::Current().Resources().Adopt(std::move(clip)));
}

void AudioClip::OnLoaded() {
    // Only sound files and Create fill a clip; a JSON asset naming the class has nothing to play.
    if (frames_ == 0)
        throw ContentError(ResourcePath() + ".json", "/type",
                           "an audio clip is a sound file (.wav, .ogg), not JSON");
}

TUMBLE_REGISTER(AudioClip) {
    t.Base<Asset>();
}

}  // namespace tumble
