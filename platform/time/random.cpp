#include "platform/time/random.h"
namespace tumble {
RandomGenerator::RandomGenerator(uint32_t) {}
void RandomGenerator::Seed(uint32_t) {}
float RandomGenerator::Value() { return 0; }
float RandomGenerator::Range(float a, float) { return a; }
int32_t RandomGenerator::Range(int32_t a, int32_t) { return a; }
void RandomGenerator::ForceInt(int32_t) {}
void RandomGenerator::ForceFloat(float) {}
void RandomGenerator::ClearForced() {}
}  // namespace tumble
