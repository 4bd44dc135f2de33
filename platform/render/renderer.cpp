/*
 * Keeps track of which material a renderer uses and frees the ones it made. Three fields work
 * together: the current material, a flag saying whether it counts as the renderer's own, and a
 * list of the materials made for it. The list keeps its entries when the current material is
 * replaced, so that teardown still reaches them. Cloning keeps the same books in the copy function
 * registered for the material field.
 */
#include "platform/render/renderer.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/tilemap_renderer.h"

#include "platform/content/field_codec.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"

namespace tumble {

void Renderer::SetSharedMaterial(Material* material) {
    material_.Reset(material);
    ownMaterial_ = false;
}

Material* Renderer::GetMaterial(std::string_view shaderIfNone) {
    // The flag alone is not enough: once the own material is gone the reference is empty, and a
    // new one is made from the shader name.
    if (ownMaterial_ && material_) return material_.get();
    Material* source = material_.get();
    Material* copy = source ? source->Copy() : Material::Create(shaderIfNone);
    material_.Reset(copy);
    madeCopies_.emplace_back(copy);
    ownMaterial_ = true;
    return copy;
}

void Renderer::SetMaterial(Material* material) {
    material_.Reset(material);
    // The material is not added to madeCopies_, so being the renderer's own here only means that
    // GetMaterial returns it as it is.
    ownMaterial_ = material != nullptr;
}

void Renderer::OnDestroyed() {
    Component::OnDestroyed();
    if (Engine* engine = Engine::TryCurrent())
        for (const Ref<Material>& copy : madeCopies_)
            if (Material* m = copy.get()) engine->Resources().Unload(m);
    madeCopies_.clear();
}

TUMBLE_REGISTER(Renderer) {
    t.Base<Component>()
        .Field("material", &Renderer::material_)
        // A copy of a renderer that owns its material gets its own copy of that material: sharing the
        // original's would leave the copy without one once the original is destroyed and frees it.
        .CopiedBy([](const Renderer& source, Renderer& target, CloneContext& context) {
            if (source.HasOwnMaterial()) {
                Material* copy = source.material_->Copy();
                target.material_.Reset(copy);
                target.madeCopies_.emplace_back(copy);
                target.ownMaterial_ = true;
                return;
            }
            FieldCodec<Ref<Material>>::Copy(source.material_, target.material_, context);
            // A later GetMaterial on the target then makes a copy instead of handing out the
            // shared material.
            target.ownMaterial_ = false;
        })
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

TUMBLE_REGISTER(MeshRenderer) {
    t.Base<Renderer>();
}
TUMBLE_REGISTER(TilemapRenderer) {
    t.Base<Renderer>();
}

}  // namespace tumble
