#include "platform/render/renderer.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/tilemap_renderer.h"

#include "platform/content/resources.h"
#include "platform/core/registration.h"
#include "platform/engine/engine.h"

namespace tumble {

namespace detail {
struct RendererAccess {
    static auto MaterialField() { return &Renderer::material_; }
};
}  // namespace detail

void Renderer::SetSharedMaterial(Material* material) {
    material_.Reset(material);
    ownMaterial_ = false;
}

Material* Renderer::GetMaterial() {
    if (ownMaterial_ && material_) return material_.get();
    Material* source = material_.get();
    Material* copy = source ? source->Copy() : Material::Create("Sprites/Default");
    material_.Reset(copy);
    madeCopies_.emplace_back(copy);
    ownMaterial_ = true;
    return copy;
}

void Renderer::SetMaterial(Material* material) {
    material_.Reset(material);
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
        .Field("material", detail::RendererAccess::MaterialField())
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

TUMBLE_REGISTER(MeshRenderer) { t.Base<Renderer>(); }
TUMBLE_REGISTER(TilemapRenderer) { t.Base<Renderer>(); }

}  // namespace tumble
