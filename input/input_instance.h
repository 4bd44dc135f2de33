#pragma once

#include <memory>

#include "input/player_input_ext.h"

namespace tumble {

// The one shared PlayerInputExt, made on first use with its whole asset enabled. Holders share it, so a
// wrapper replaced here stays valid for whoever still holds it.
class InputInstance {
public:
    // A wrapper whose asset is gone (disposed, or its engine ended) counts as none and is made again.
    static std::shared_ptr<PlayerInputExt> Instance();
    static void SetInstance(std::shared_ptr<PlayerInputExt> wrapper) { instance = std::move(wrapper); }

private:
    static inline std::shared_ptr<PlayerInputExt> instance;
};

}  // namespace tumble
