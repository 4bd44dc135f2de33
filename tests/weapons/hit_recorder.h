#pragma once

#include <vector>

#include "entities/modifier.h"

namespace tumble::testing {

// A modifier that records every hit record folded through it and passes it on unchanged: put in a
// receiver's container, it shows what reached that point of the pipeline.
template <typename Base, typename Data>
class HitRecorder : public Base {
public:
    std::vector<Data> seen;
    Data ModifyValue(Data value) override {
        seen.push_back(value);
        return value;
    }
};
using DamageRecorder = HitRecorder<DamageModifier, DamageData>;
using KnockbackRecorder = HitRecorder<KnockbackModifier, KnockbackData>;
using PoiseRecorder = HitRecorder<PoiseModifier, PoiseData>;

}  // namespace tumble::testing
