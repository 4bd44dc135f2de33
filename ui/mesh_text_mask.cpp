/*
 * Builds and maintains the stencil mask for a world text. Creation and Reset both run
 * SetupComponents, which resolves the text and its renderer and then has CreateMaskObject rebuild
 * the mask child. UpdateMaskSize runs at the end of that and again after each frame, working from
 * the references that the setup stored.
 */
#include "ui/mesh_text_mask.h"

#include "platform/content/registration.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_node.h"
#include "platform/ui/world_text.h"

namespace tumble {

TUMBLE_REGISTER(MeshTextMask) {
    t.Base<Component>()
        .Field("maskImage", &MeshTextMask::maskImage)
        .Field("showMaskPreview", &MeshTextMask::showMaskPreview)
        .Field("maskSortingOrder", &MeshTextMask::maskSortingOrder)
        .Field("textSortingOrder", &MeshTextMask::textSortingOrder)
        .Method("SetupComponents", &MeshTextMask::SetupComponents)
        .Method("UpdateMaskSize", &MeshTextMask::UpdateMaskSize);
}

namespace {

// Stencil compare functions and operations, as the shaders number them.
constexpr float kCompareEqual = 3;
constexpr float kCompareAlways = 8;
constexpr float kOpKeep = 0;
constexpr float kOpReplace = 2;
constexpr float kColorMaskAll = 15;

// Reference and both masks are 1, so only the lowest stencil bit is tested or written. Always with
// Replace sets that bit wherever the mask draws; Equal with Keep lets the text through where the
// bit is set and leaves it as it was.
void SetStencil(Material& material, float compare, float op) {
    material.SetFloat("_StencilComp", compare);
    material.SetFloat("_Stencil", 1);
    material.SetFloat("_StencilOp", op);
    material.SetFloat("_StencilWriteMask", 1);
    material.SetFloat("_StencilReadMask", 1);
    material.SetFloat("_ColorMask", kColorMaskAll);
}

}  // namespace

void MeshTextMask::OnCreate() {
    Component::OnCreate();
    SetupComponents();
}

void MeshTextMask::Reset() {
    SetupComponents();
}

// Runs after the frame so that text changed during it is already in the bounds.
void MeshTextMask::OnAfterFrame() {
    UpdateMaskSize();
}

void MeshTextMask::SetupComponents() {
    WorldText* text = GetComponent<WorldText>();
    if (!text) text = Node().AddComponent<WorldText>();
    meshText = text;
    // The text draws through the MeshRenderer of its node (made with the text if missing).
    MeshRenderer& renderer = text->GetRenderer();
    meshRenderer = &renderer;
    renderer.sortingOrder = textSortingOrder;
    if (Material* material = renderer.GetMaterial()) material->renderQueue = 3000;
    text->SetSortingOrder(textSortingOrder);
    // Comes last, because it reads meshText to set the font's stencil and to size the mask.
    CreateMaskObject();
}

void MeshTextMask::CreateMaskObject() {
    // Setup can run more than once; removing the earlier child keeps masks from piling up.
    if (SceneNode* old = Node().Find(MaskChildName)) {
        if (IsPlaying()) {
            Destroy(old);
        } else {
            DestroyImmediate(old);
        }
    }
    SceneNode* child = SceneNode::Create(MaskChildName, &Node());
    child->ResetLocalPlacement();
    SpriteMask* mask = child->AddComponent<SpriteMask>();
    spriteMask = mask;

    // The cutoff, sorting range and stencil material are set only when there is a sprite.
    if (Sprite* sprite = maskImage.get(); sprite && mask) {
        mask->sprite = sprite;
        mask->alphaCutoff = 0.1f;
        mask->isCustomRangeActive = true;
        mask->frontSortingLayer = "Default";
        mask->frontSortingOrder = maskSortingOrder;
        mask->backSortingLayer = "Default";
        // With the default order 0 the range runs from -1 to 0. The text's default order 1 lies
        // outside it, so the clipping rests on the font material's stencil test.
        mask->backSortingOrder = maskSortingOrder - 1;
        if (Material* material = Material::Create("Sprites/Default")) {
            SetStencil(*material, kCompareAlways, kOpReplace);
            mask->SetMaterial(material);
        }
    }
    if (showMaskPreview) {
        SpriteRenderer* preview = child->AddComponent<SpriteRenderer>();
        preview->SetSprite(maskImage.get());
        preview->sortingOrder = maskSortingOrder - 2;
        preview->color = Color{1, 1, 1, 0.3f};
    }
    if (WorldText* text = meshText.get()) {
        if (Material* font = text->FontMaterial()) {
            SetStencil(*font, kCompareEqual, kOpKeep);
            text->SetFontMaterial(font);
        }
    }
    // Sizes the new child at once instead of leaving it at its reset placement until the frame
    // ends.
    UpdateMaskSize();
}

void MeshTextMask::UpdateMaskSize() {
    SpriteMask* mask = spriteMask.get();
    WorldText* text = meshText.get();
    if (!mask || !text) return;
    const Sprite* sprite = maskImage.get();
    if (!sprite) return;
    const TextBounds bounds = text->Bounds();
    const float t = bounds.size.y;
    // A sprite without height has no aspect; leave the mask as it is rather than scale it to infinity.
    if (sprite->Height() <= 0) return;
    SceneNode& maskNode = mask->Node();
    // The height comes from the text and the width from the sprite's aspect: text 2 high with a
    // 200 x 100 sprite gives a scale of 4 by 2. The text's own width plays no part.
    maskNode.SetLocalScale({t * sprite->Width() / sprite->Height(), t, 1});
    maskNode.SetLocalPosition(bounds.center - Node().Position());
}

// Before setup the sprite is only stored, for CreateMaskObject to pick up. Null empties the mask
// but keeps its last scale, since UpdateMaskSize returns early without a sprite.
void MeshTextMask::SetMaskSprite(Sprite* newMaskSprite) {
    maskImage = newMaskSprite;
    if (SpriteMask* mask = spriteMask.get()) {
        mask->sprite = newMaskSprite;
        UpdateMaskSize();
    }
}

}  // namespace tumble
