/*
 * Forwards each call to the generator of the current engine; the class holds no state, so callers
 * share one sequence and each draw shifts the later ones.
 */
#include "platform/engine/random.h"

#include "platform/engine/engine.h"

namespace tumble {

void Random::InitState(uint32_t seed) {
    Engine::Current().Random().Seed(seed);
}
float Random::Value() {
    return Engine::Current().Random().Value();
}
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::Current().Random().Range(minInclusive, maxInclusive);
}
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    return Engine::Current().Random().Range(minInclusive, maxExclusive);
}

}  // namespace tumble
