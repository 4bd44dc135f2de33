/*
 * Tests two helper components on small scenes built in code. PlatformMono is checked for which
 * platform part it leaves active and for the reference resolution it gives the canvas scalers.
 * MeshTextMask is checked for the child it builds, the stencil values shared by mask and text, and
 * how the mask tracks the text's bounds. Both do their setup when their node becomes active, so
 * most cases assemble an inactive node, fill in the fields and activate it last.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"
#include "platform/ui/world_text.h"
#include "support/content_fields.h"
#include "support/engine_fixture.h"
#include "ui/mesh_text_mask.h"
#include "ui/platform_mono.h"

namespace tumble {
namespace {

TEST(PlatformMono, ShowsTheAndroidPartAndFitsTheScalersToTheOrientation) {
    struct Case {
        int32_t width, height;
        Vector2 resolution;
    };
    // Orientation alone picks the resolution: 1080 is less than 1920, so the first row expects 720
    // x 1280, while the other two expect 1280 x 720.
    const Case cases[] = {
        {1080, 1920, {720, 1280}},
        {1920, 1080, {1280, 720}},
        {1000, 1000, {1280, 720}},  // square counts as landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new engine for each row, destroyed at the end of the pass, so no nodes carry over.
        Engine engine;
        Screen::SetSize(c.width, c.height);
        SceneNode* web = SceneNode::Create("Web");
        SceneNode* android = SceneNode::Create("Android");
        // Both parts start in the opposite of the expected state, so the checks below can pass
        // only if the component switched them.
        android->SetActive(false);
        CanvasScaler* webScaler = SceneNode::Create("WebCanvas")->AddComponent<CanvasScaler>();
        CanvasScaler* androidScaler = SceneNode::Create("AndroidCanvas")->AddComponent<CanvasScaler>();

        SceneNode* node = SceneNode::Create("Platform");
        // On an active node AddComponent would run the creation call at once, before the
        // references below are set.
        node->SetActive(false);
        PlatformMono* mono = node->AddComponent<PlatformMono>();
        mono->WebGLGO = web;
        mono->AndroidGO = android;
        mono->WebCanvasScaler = webScaler;
        mono->AndroidCanvasScaler = androidScaler;
        node->SetActive(true);  // the creation call

        EXPECT_FALSE(web->ActiveSelf());
        EXPECT_TRUE(android->ActiveSelf());
        EXPECT_EQ(webScaler->referenceResolution, c.resolution);
        EXPECT_EQ(androidScaler->referenceResolution, c.resolution);
        // The component's own size fields keep their defaults and are not what the scalers
        // receive: the portrait row gives them 720 x 1280, not 800 x 600.
        EXPECT_EQ(mono->portraitSize, Vector2(800, 600));
        EXPECT_EQ(mono->landscapeSize, Vector2(1000, 500));
    }
}

TEST(PlatformMono, UnsetPartsAreSkipped) {
    Engine engine;
    Screen::SetSize(720, 1280);
    // The node is active, so creation runs here with every reference still unset and must cope
    // with that.
    PlatformMono* mono = SceneNode::Create("Platform")->AddComponent<PlatformMono>();
    CanvasScaler* scaler = SceneNode::Create("Canvas")->AddComponent<CanvasScaler>();
    mono->AndroidCanvasScaler = scaler;
    // Called by hand to fit the scaler assigned after creation; the web scaler and both parts are
    // still unset.
    mono->OnValidate();
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
}

class MeshTextMaskTest : public testing::EngineFixture {
protected:
    // Borrowed: the engine's resources own the sprite once it is registered.
    Sprite* sprite = nullptr;

    MeshTextMaskTest() {
        auto made = std::make_unique<Sprite>();
        made->rect = {0, 0, 200, 100};  // twice as wide as high
        // Taken before the move below, which leaves the unique_ptr empty.
        sprite = made.get();
        engine.Resources().RegisterAsset("Sprites/Mask", std::move(made));
    }

    // A text node (inactive while it is put together), with the mask added last.
    MeshTextMask* MakeMask(bool withSprite, bool preview) {
        SceneNode* node = SceneNode::Create("Label");
        node->SetActive(false);
        // Away from the origin, so that a mask placed by world instead of local coordinates would
        // be noticed.
        node->SetPosition({3, 1, 0});
        WorldText* text = node->AddComponent<WorldText>();
        text->text = "Hello";
        text->fontSize = 10;  // one line 1 unit high
        MeshRenderer* renderer = node->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Create("Text/Default"));
        MeshTextMask* mask = node->AddComponent<MeshTextMask>();
        // Fields are set as a scene file would set them; a null maskImage stands for no sprite.
        testing::ReadContentFields(*mask,
                                   {{"maskImage", withSprite ? Json{{"asset", "Sprites/Mask"}} : Json()},
                                    {"showMaskPreview", preview},
                                    {"maskSortingOrder", 5},
                                    {"textSortingOrder", 7}});
        // Activation runs the mask's setup, so the returned component already has its child and
        // references.
        node->SetActive(true);
        return mask;
    }
};

TEST_F(MeshTextMaskTest, TheMaskWritesTheStencilAndTheTextReadsIt) {
    MeshTextMask* mask = MakeMask(true, false);
    WorldText* text = mask->meshText.get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->SortingOrder(), 7);
    ASSERT_NE(mask->meshRenderer.get(), nullptr);
    EXPECT_EQ(mask->meshRenderer->sortingOrder, 7);
    EXPECT_EQ(mask->meshRenderer->GetMaterial()->renderQueue, 3000);

    SpriteMask* spriteMask = mask->spriteMask.get();
    ASSERT_NE(spriteMask, nullptr);
    EXPECT_EQ(spriteMask->Node().Name(), "TextMask");
    EXPECT_EQ(spriteMask->Node().Parent(), &mask->Node());
    EXPECT_EQ(spriteMask->sprite.get(), sprite);
    EXPECT_FLOAT_EQ(spriteMask->alphaCutoff, 0.1f);
    EXPECT_EQ(spriteMask->frontSortingLayer, "Default");
    // The mask covers a range one order deep: its front is maskSortingOrder, 5, and its back is 5
    // - 1 = 4.
    EXPECT_EQ(spriteMask->frontSortingOrder, 5);
    EXPECT_EQ(spriteMask->backSortingLayer, "Default");
    EXPECT_EQ(spriteMask->backSortingOrder, 4);

    // For one material property, the value expected on the mask's material and the one expected on
    // the text's font material.
    struct Stencil {
        const char* property;
        float writes, reads;
    };
    // Both sides use value 1 under masks of 1, so they meet in the same stencil bit. They differ
    // only in the comparison, 8 against 3, and the operation, 2 against 0.
    const Stencil stencils[] = {{"_StencilComp", 8, 3},     {"_Stencil", 1, 1},
                                {"_StencilOp", 2, 0},       {"_StencilWriteMask", 1, 1},
                                {"_StencilReadMask", 1, 1}, {"_ColorMask", 15, 15}};
    Material* maskMaterial = spriteMask->SharedMaterial();
    Material* font = text->FontMaterial();
    ASSERT_NE(maskMaterial, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(maskMaterial->shader, "Sprites/Default");
    for (const Stencil& s : stencils) {
        SCOPED_TRACE(s.property);
        EXPECT_EQ(maskMaterial->GetFloat(s.property), s.writes);
        EXPECT_EQ(font->GetFloat(s.property), s.reads);
    }
    // With the preview off, the mask child draws no visible sprite.
    EXPECT_EQ(spriteMask->Node().GetComponent<SpriteRenderer>(), nullptr);
}

TEST_F(MeshTextMaskTest, TheMaskFollowsTheTextsBoundsAfterEachFrame) {
    MeshTextMask* mask = MakeMask(true, false);
    SceneNode& maskNode = mask->spriteMask->Node();
    // A copy, so t keeps the one-line height after the text changes.
    const TextBounds bounds = mask->meshText->Bounds();
    const float t = bounds.size.y;
    ASSERT_GT(t, 0);
    // The height follows the text and the width keeps the sprite's proportions: 200 / 100 = 2, so
    // the scale is 2t by t.
    EXPECT_EQ(maskNode.LocalScale(), Vector3(t * 2, t, 1));
    // The bounds' centre is in world space; subtracting the node's position, (3, 1, 0), gives the
    // child's local position.
    EXPECT_EQ(maskNode.LocalPosition(), bounds.center - mask->Node().Position());

    mask->meshText->text = "Two\nlines";
    // One frame is enough for the same child to take the new height.
    Frame();
    const float taller = mask->meshText->Bounds().size.y;
    EXPECT_GT(taller, t);
    EXPECT_EQ(maskNode.LocalScale(), Vector3(taller * 2, taller, 1));
}

TEST_F(MeshTextMaskTest, WithoutASpriteTheMaskIsBareAndKeepsItsSize) {
    MeshTextMask* mask = MakeMask(false, false);
    SpriteMask* spriteMask = mask->spriteMask.get();
    ASSERT_NE(spriteMask, nullptr);
    EXPECT_EQ(spriteMask->sprite.get(), nullptr);
    EXPECT_EQ(spriteMask->SharedMaterial(), nullptr);
    EXPECT_EQ(spriteMask->Node().LocalScale(), Vector3(1, 1, 1));
    // The text still draws through the stencil.
    EXPECT_EQ(mask->meshText->FontMaterial()->GetFloat("_StencilComp"), 3);

    // Assigning a sprite sizes the mask at once: no frame runs before the checks.
    mask->SetMaskSprite(sprite);
    EXPECT_EQ(spriteMask->sprite.get(), sprite);
    const float t = mask->meshText->Bounds().size.y;
    EXPECT_EQ(spriteMask->Node().LocalScale(), Vector3(t * 2, t, 1));
}

TEST_F(MeshTextMaskTest, APreviewShowsTheMaskFaintlyBelowIt) {
    MeshTextMask* mask = MakeMask(true, true);
    SpriteRenderer* preview = mask->spriteMask->Node().GetComponent<SpriteRenderer>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetSprite(), sprite);
    // Two below maskSortingOrder, 5 - 2 = 3, which puts it under the mask's range of 4 to 5 and
    // the text at 7.
    EXPECT_EQ(preview->sortingOrder, 3);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(preview->color, (Color{1, 1, 1, 0.3f}));
}

TEST_F(MeshTextMaskTest, SettingUpAgainReplacesTheMaskChild) {
    MeshTextMask* mask = MakeMask(true, false);
    // A Ref can be tested after its node is destroyed, where a plain pointer would dangle.
    Ref<SceneNode> old(&mask->spriteMask->Node());
    mask->SetupComponents();
    EXPECT_NE(&mask->spriteMask->Node(), old.get());
    // The replacement is in place immediately, but the old child is only expected to be gone after
    // a frame.
    Frame();
    EXPECT_FALSE(old);
    ASSERT_EQ(mask->Node().ChildCount(), 1u);
    EXPECT_EQ(mask->Node().Child(0)->Name(), "TextMask");
}

TEST_F(MeshTextMaskTest, ATextIsAddedWhenTheNodeHasNone) {
    SceneNode* node = SceneNode::Create("Bare");
    // Setup runs inside this call because the node is active, so the text and renderer must exist
    // when it returns.
    MeshTextMask* mask = node->AddComponent<MeshTextMask>();
    ASSERT_NE(mask->meshText.get(), nullptr);
    EXPECT_EQ(node->GetComponent<WorldText>(), mask->meshText.get());
    ASSERT_NE(mask->meshRenderer.get(), nullptr);
    EXPECT_EQ(node->GetComponent<MeshRenderer>(), mask->meshRenderer.get());
    // No fields were read in, so this is the default text order.
    EXPECT_EQ(mask->meshText->SortingOrder(), 1);
}

}  // namespace
}  // namespace tumble
