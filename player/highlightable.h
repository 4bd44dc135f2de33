#pragma once

#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace tumble {

class Animator;
class Material;
class MeshRenderer;

// What interactables and switches share: the glow highlight of their mesh and the animator they play.
// Before the first frame it takes the node's animator (adding one when there is none), its mesh renderer and
// that renderer's material as the original. The highlight gives the renderer a copy of highlightMaterial
// with "_GlowIntensity" = glowIntensity; taking it off gives the original back and frees the copy, so
// looking back and forth at an object makes no more than one copy at a time.
class Highlightable : public Component {
public:
    float glowIntensity = 1;
    Ref<Material> highlightMaterial;
    Ref<Material> originalMaterial;  // taken before the first frame
    Ref<MeshRenderer> meshRenderer;  // taken before the first frame; may be absent
    bool isHighlighted = false;
    Ref<Animator> anim;  // taken (or added) before the first frame

    // Nothing when already in that state, without a renderer or without a highlight material.
    virtual void Highlight(bool highlight);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void FreeHighlightCopy();

    Ref<Material> highlightCopy_;  // the copy on the renderer while highlighted
};

}  // namespace tumble
