/*
 * Swaps a renderer between its original material and a temporary glowing copy. OnStart must run
 * first, since it collects the renderer and the material to return to; Highlight then switches,
 * and the copy is freed on switching back or on destruction.
 */
#include "player/highlightable.h"

#include "platform/animation/animator.h"
#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tumble {

TUMBLE_REGISTER(Highlightable) {
    t.Base<Component>()
        .Field("glowIntensity", &Highlightable::glowIntensity)
        .Field("highlightMaterial", &Highlightable::highlightMaterial)
        .Field("anim", &Highlightable::anim);
}

void Highlightable::OnStart() {
    Component::OnStart();
    Animator* animator = GetComponent<Animator>();
    anim = animator ? animator : Node().AddComponent<Animator>();
    meshRenderer = GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = meshRenderer.get()) originalMaterial = renderer->SharedMaterial();
}

void Highlightable::Highlight(bool highlight) {
    MeshRenderer* renderer = meshRenderer.get();
    const Material* look = highlightMaterial.get();
    // The flag changes only past this test, so a call refused for want of a renderer or material
    // can succeed later.
    if (highlight == isHighlighted || !renderer || !look) return;
    isHighlighted = highlight;
    FreeHighlightCopy();
    if (highlight) {
        Material* copy = look->Copy();
        // Set on the copy, so highlightMaterial itself keeps its own glow value.
        copy->SetFloat("_GlowIntensity", glowIntensity);
        renderer->SetMaterial(copy);
        highlightCopy_ = copy;
    } else {
        renderer->SetSharedMaterial(originalMaterial.get());
    }
}

void Highlightable::FreeHighlightCopy() {
    Material* copy = highlightCopy_.get();
    if (!copy) return;
    highlightCopy_ = {};
    // The copy must come off the renderer before it is destroyed. If something else has replaced
    // the material meanwhile, that one is left alone.
    if (MeshRenderer* renderer = meshRenderer.get())
        if (renderer->SharedMaterial() == copy) renderer->SetSharedMaterial(originalMaterial.get());
    Destroy(copy);
}

void Highlightable::OnDestroyed() {
    // Done before the base class's teardown, so a node destroyed while highlighted leaves no copy
    // behind.
    FreeHighlightCopy();
    Component::OnDestroyed();
}

}  // namespace tumble
