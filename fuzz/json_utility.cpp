// Any bytes as JSON text for the serializer, read into records of several kinds; what is read must write
// and read back the same.
#include "platform/serialization/json_utility.h"
#include "entities/entity_data.h"
#include "flow/unlocked_levels_data.h"
#include "foundation/save_data.h"
#include "fuzz/fuzz_target.h"
#include "platform/animation/animation_curve.h"
#include "platform/render/gradient.h"

namespace {

template <typename T>
void ReadAndRoundTrip(std::string_view text) {
    using tumble::JsonUtility;
    T value{};
    try {
        value = JsonUtility::FromJson<T>(text);
    } catch (const tumble::JsonError&) {
        return;
    }
    const std::string written = JsonUtility::ToJson(value);
    if (JsonUtility::ToJson(JsonUtility::FromJson<T>(written)) != written)
        tumble::fuzz::Broken("a record read from text does not read back as written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tumble;
    Engine engine(fuzz::Settings());
    const std::string_view text = fuzz::Text(data, size);
    ReadAndRoundTrip<SaveData>(text);
    ReadAndRoundTrip<EntityData>(text);
    ReadAndRoundTrip<AnimationCurve>(text);
    ReadAndRoundTrip<Gradient>(text);
    ReadAndRoundTrip<UnlockedLevelsData>(text);
    return 0;
}
