#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/asset.h"
#include "platform/math/math.h"

namespace tumble {

// Drawing settings: a shader by name, a colour, named float properties (glow, stencil settings) and a
// render queue. Loaded materials are shared; a renderer that changes its own material works on a copy.
class Material : public Asset {
public:
    std::string shader = "Sprites/Default";
    Color color{1, 1, 1, 1};
    std::map<std::string, float, std::less<>> floats;
    int32_t renderQueue = 3000;

    float GetFloat(std::string_view property) const;  // 0 when the property was never set
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;

    // A new material with this one's settings, owned by the engine's resources until destroyed.
    Material* Copy() const;
    // A new material for the named shader, owned like Copy's.
    static Material* Create(std::string_view shaderName);
};

}  // namespace tumble
