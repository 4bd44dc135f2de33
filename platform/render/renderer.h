#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/registration_fwd.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace tumble {

// The common part of everything that draws: sorting and the material. Nothing is drawn headless; these
// are the properties a frame would be drawn from. The component's enabled flag shows or hides it.
//
// Materials: SharedMaterial() is the material the renderer draws with, usually a loaded asset shared with
// other renderers. GetMaterial() is the renderer's own material: on first call it replaces the shared one
// with a copy, so changes to it touch this renderer only; later calls return that copy. Copies the renderer
// made are freed when it is destroyed. Instantiate gives the copy of a renderer that has its own material a
// copy of that material, owned by the copy; a shared material stays shared.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;

    Material* SharedMaterial() const { return material_.get(); }
    void SetSharedMaterial(Material* material);
    Material* GetMaterial() { return GetMaterial("Sprites/Default"); }  // the renderer's own, made once
    // As GetMaterial(); without any material, the one made is a new material of the named shader.
    Material* GetMaterial(std::string_view shaderIfNone);
    void SetMaterial(Material* material);  // uses `material` as the renderer's own (no copy is made)
    bool HasOwnMaterial() const { return ownMaterial_ && material_; }

protected:
    Renderer() = default;
    void OnDestroyed() override;

private:
    TUMBLE_REGISTERED(Renderer);
    Ref<Material> material_;
    bool ownMaterial_ = false;
    std::vector<Ref<Material>> madeCopies_;
};

}  // namespace tumble
