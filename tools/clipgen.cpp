// Writes the content's sound clips, synthesised from sine tones so that the content carries no recorded or
// third-party sound: tumble_clipgen CONTENT_ROOT.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"

namespace {

// Small files: mono at 22050 Hz; the runtime resamples to its mix rate when a clip loads.
constexpr int kRate = 22050;

struct Note {
    double start;     // seconds
    double duration;  // seconds
    double hz;        // at the start
    double endHz;     // at the end (a glide), 0: no glide
    double gain;
};

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A soft square-ish tone: the fundamental with two odd harmonics, a short attack and an exponential decay.
std::vector<float> Render(const std::vector<Note>& notes, double seconds, double decay) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    for (const Note& note : notes) {
        const size_t first = static_cast<size_t>(note.start * kRate);
        const size_t count = static_cast<size_t>(note.duration * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = note.endHz > 0 ? note.hz + (note.endHz - note.hz) * t / note.duration : note.hz;
            phase += 2 * std::numbers::pi * hz / kRate;
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (note.duration - t) / 0.01);
            const double envelope = attack * release * std::exp(-decay * t);
            const double wave = std::sin(phase) + std::sin(3 * phase) / 6 + std::sin(5 * phase) / 15;
            out[first + i] += static_cast<float>(note.gain * envelope * wave);
        }
    }
    return out;
}

bool Write(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::string error;
    std::filesystem::create_directories(file.parent_path());
    auto writer = tumble::WavWriter::Open(file, 1, kRate, error);
    if (!writer) {
        std::fprintf(stderr, "tumble_clipgen: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    writer->Write(samples);
    if (!writer->Close(error)) {
        std::fprintf(stderr, "tumble_clipgen: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    std::printf("%s: %.2f s\n", file.c_str(), static_cast<double>(samples.size()) / kRate);
    return true;
}

// Four bars of an arpeggiated chord sequence, eighth notes over a bass note per bar; every note ends inside
// the loop, so it loops without a seam.
std::vector<float> Loop(const int (&chords)[4][3], double beatsPerMinute) {
    const double eighth = 60.0 / beatsPerMinute / 2;
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 8 * eighth;
        notes.push_back({barStart, 8 * eighth, Midi(chords[bar][0] - 24), 0, 0.22});
        const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int step = 0; step < 8; ++step) {
            const int pitch = chords[bar][pattern[step]] + (step >= 4 ? 12 : 0);
            notes.push_back({barStart + step * eighth, eighth * 0.95, Midi(pitch), 0, 0.16});
        }
    }
    return Render(notes, 32 * eighth, 2.5);
}

// The menu's I-vi-IV-V in C, calm.
std::vector<float> MenuLoop() {
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    return Loop(chords, 160);
}

// The levels' i-VI-III-VII in A minor, faster.
std::vector<float> LevelLoop() {
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    return Loop(chords, 200);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tumble_clipgen CONTENT_ROOT\n");
        return 1;
    }
    const std::filesystem::path root = argv[1];
    bool ok = true;
    // The interaction's effect is found by the plain name "Interact".
    ok &= Write(root / "Interact.wav", Render({{0, 0.16, 660, 990, 0.5}}, 0.16, 12));
    ok &= Write(root / "Audio/Click.wav", Render({{0, 0.05, 1500, 1100, 0.45}}, 0.05, 60));
    ok &= Write(root / "Audio/Coin.wav",
                Render({{0, 0.07, Midi(83), 0, 0.4}, {0.07, 0.28, Midi(88), 0, 0.4}}, 0.35, 9));
    ok &= Write(root / "Audio/Win.wav", Render({{0, 0.12, Midi(72), 0, 0.35},
                                                {0.12, 0.12, Midi(76), 0, 0.35},
                                                {0.24, 0.12, Midi(79), 0, 0.35},
                                                {0.36, 0.6, Midi(84), 0, 0.4}},
                                               0.96, 3));
    ok &= Write(root / "Audio/Fail.wav", Render({{0, 0.25, Midi(67), 0, 0.4},
                                                 {0.25, 0.25, Midi(66), 0, 0.4},
                                                 {0.5, 0.6, Midi(65), Midi(60), 0.4}},
                                                1.1, 2));
    ok &= Write(root / "Audio/MenuMusic.wav", MenuLoop());
    ok &= Write(root / "Audio/LevelMusic.wav", LevelLoop());
    return ok ? 0 : 1;
}
