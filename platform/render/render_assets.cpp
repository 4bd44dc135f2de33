/*
 * Gives textures and materials their pixel and property access, and registers the content fields
 * of textures, sprites and materials. A texture's size is checked against its pixel count on
 * loading, and pixel reads then index the array directly, relying on that match. Materials made at
 * run time, as a copy or from a shader name, are handed over to the engine's resources, and the
 * caller gets a plain pointer to them.
 */
#include <algorithm>

#include <fmt/format.h>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace tumble {

Color Texture::GetPixel(int32_t x, int32_t y) const {
    // Also keeps the clamps below valid: with a width of 0 the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    if (width <= 0 || height <= 0 || pixels.empty()) return Color{0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In a 4x3 texture (2, 1) is entry 1 * 4 + 2 = 6.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void Texture::OnLoaded() {
    // Negative sizes are refused before the casts, because -1 by -1 converted to size_t multiplies
    // to 1 and would match a single pixel.
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw ContentError(ResourcePath() + ".json", "/pixels",
                           fmt::format("expected {} pixels for a {}x{} texture, found {}",
                                       static_cast<int64_t>(width) * height, width, height, pixels.size()));
}

// A property that was never set reads as 0, just like one set to 0; HasFloat tells the two apart.
float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats.find(property);
    if (it == floats.end()) {
        floats.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

bool Material::HasFloat(std::string_view property) const {
    return floats.find(property) != floats.end();
}

// The copy has its own floats, so SetFloat on it leaves the source alone. Copying a copy adds the
// suffix again.
Material* Material::Copy() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(std::string(Name()) + " (Instance)");
    copy->shader = shader;
    copy->color = color;
    copy->floats = floats;
    copy->renderQueue = renderQueue;
    return static_cast<Material*>(Engine::Current().Resources().Adopt(std::move(copy)));
}

Material* Material::Create(std::string_view shaderName) {
    auto made = std::make_unique<Material>();
    made->shader = std::string(shaderName);
    made->SetName(std::string(shaderName));
    return static_cast<Material*>(Engine::Current().Resources().Adopt(std::move(made)));
}

TUMBLE_REGISTER(Texture) {
    t.Base<Asset>()
        .Field("width", &Texture::width)
        .Field("height", &Texture::height)
        .Field("pixels", &Texture::pixels);
}
TUMBLE_REGISTER(Sprite) {
    t.Base<Asset>()
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}
TUMBLE_REGISTER(Material) {
    t.Base<Asset>()
        .Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("floats", &Material::floats)
        .Field("renderQueue", &Material::renderQueue);
}

}  // namespace tumble
