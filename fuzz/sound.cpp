// Any bytes as a sound file, decoded as a clip loaded from content would be.
#include <cmath>

#include "fuzz/fuzz_target.h"
#include "platform/audio/audio_clip.h"

// Debian's libsndfile 1.2.0 does not free the Vorbis codec setup (allocated inside libvorbis) when a damaged
// OGG file fails to open: about 6 KB once per bad file, outside our code, so the leak checker leaves it out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    try {
        const std::unique_ptr<AudioClip> clip = AudioClip::Decode("Fuzz.wav", fuzz::Text(data, size));
        if (clip->samples() <= 0 || clip->channels() < 1 || clip->channels() > 2)
            fuzz::Broken("a decoded clip has no samples or a channel count the mix cannot take");
        if (clip->Data().size() !=
            static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()))
            fuzz::Broken("a decoded clip's samples do not match its length");
        for (float v : clip->Data())
            if (!std::isfinite(v)) fuzz::Broken("a decoded clip holds a sample that is not finite");
    } catch (const ContentError&) {
    }
    return 0;
}
