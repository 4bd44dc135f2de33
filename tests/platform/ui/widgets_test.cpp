/*
 * Tests dropdowns, alpha groups, world text, images, sprite masks and menus loaded from content.
 * Most tests build nodes in code, set fields on their components and read the result straight
 * back; frames are run only where the result waits for one, as with pointer dispatch or deferred
 * destruction. The content tests share one scene builder, and its wired calls end in a probe
 * component whose log shows which calls arrived and in what order. Loops over cases either start a
 * new engine or destroy their node each time round, so that no case sees what the last one left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/registration.h"
#include "platform/content/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_mask.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/world_text.h"

namespace tumble {

// Receives wired UI calls from content.
class MenuProbe : public Component {
public:
    // Calls in order of arrival, with the argument appended. The list is not registered below, and
    // the copy test relies on a copied probe starting with an empty one.
    std::vector<std::string> calls;
    void StartGame() { calls.push_back("StartGame"); }
    void PickLanguage(int32_t index) { calls.push_back("PickLanguage " + std::to_string(index)); }
};

// Content names a component by its type and a wired call by its method name, so both must be
// registered for MenuScene to load. A method name that is not in this table, such as "Jump", makes
// the load fail.
TUMBLE_REGISTER(MenuProbe) {
    t.Base<Component>()
        .Method("StartGame", &MenuProbe::StartGame)
        .Method("PickLanguage", &MenuProbe::PickLanguage);
}

namespace {

using testing::Events;
using testing::UITest;
using Widgets = UITest;

TEST_F(Widgets, ADropdownRaisesValueChangedOnlyWhenItsValueChanges) {
    SceneNode* node = SceneNode::Create("Language");
    auto* dropdown = node->AddComponent<Dropdown>();
    Text* caption = SceneNode::Create("Label", node)->AddComponent<Text>();
    dropdown->captionText = caption;
    std::vector<int32_t> changes;
    dropdown->onValueChanged.AddListener([&](int32_t index) { changes.push_back(index); });

    dropdown->ClearOptions();
    dropdown->AddOptions(std::vector<std::string>{"English", "中文", "日本語"});
    // The first options added put option 0 in the caption without a SetValue. They raise no event
    // either, since the list checked below starts with 2.
    EXPECT_EQ(caption->text, "English");
    dropdown->SetValue(2);
    dropdown->SetValue(2);   // unchanged: no event
    dropdown->SetValue(7);   // clamped to the last option, still 2
    dropdown->SetValue(-3);  // clamped to the first
    // Four calls give two events: 0 to 2 raises, 2 again and 7 clamped to 2 do not, and -3 raises
    // with the clamped index 0 rather than the number passed in.
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 0}));
    // Updates the value and the caption as SetValue does but raises nothing, so the count below
    // stays at two.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->text, "中文");
    EXPECT_EQ(changes.size(), 2u);

    dropdown->ClearOptions();  // back to 0 without an event
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->text, "");
    // With no options there is no last index to clamp to, as count - 1 would be -1. The value must
    // stay 0 and no event may be raised.
    dropdown->SetValue(1);  // nothing to choose
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(changes.size(), 2u);
}

// Two listeners hang on one event. The first disturbs the raise while it runs, and the second
// shows what the raise still delivers afterwards.
TEST_F(Widgets, ADropdownListenerMayDestroyItOrChooseAgainDuringTheRaise) {
    struct Case {
        const char* what;
        bool destroy;  // else the first listener chooses again, re-entrantly
    };
    for (const Case c : {Case{"destroyed", true}, Case{"chooses again", false}}) {
        SCOPED_TRACE(c.what);
        SceneNode* node = SceneNode::Create("Language");
        auto* dropdown = node->AddComponent<Dropdown>();
        dropdown->AddOptions(std::vector<std::string>{"English", "中文", "日本語"});
        std::vector<int32_t> first, later;
        // The index is recorded before the destroy, and nothing here touches the node or the
        // dropdown after it. Keep that order, as both are gone once DestroyImmediate returns.
        dropdown->onValueChanged.AddListener([&, node, dropdown](int32_t index) {
            first.push_back(index);
            if (c.destroy) {
                DestroyImmediate(node);
            } else if (index == 2) {
                dropdown->SetValue(1);
            }
        });
        dropdown->onValueChanged.AddListener([&](int32_t index) { later.push_back(index); });
        // The raw pointer cannot tell whether the dropdown still exists after SetValue, but the
        // Ref turns false when it is destroyed.
        Ref<Dropdown> held(dropdown);
        dropdown->SetValue(2);
        if (c.destroy) {
            EXPECT_FALSE(held);
            EXPECT_EQ(first, (std::vector<int32_t>{2}));
            EXPECT_EQ(later, (std::vector<int32_t>{2}));  // the raise goes on over what it held
        } else {
            ASSERT_TRUE(held);
            // The outer raise gives 2 to the first listener, which sets 1. The inner raise then
            // runs through both listeners, and only afterwards does the outer one give 2 to the
            // second. So the last index a listener hears need not be the current value, which is 1
            // here.
            EXPECT_EQ(held->Value(), 1);
            EXPECT_EQ(first, (std::vector<int32_t>{2, 1}));
            EXPECT_EQ(later, (std::vector<int32_t>{1, 2}));  // the inner raise ends first
            // Both cases share one engine, and only the other case has already removed its node.
            DestroyImmediate(node);
        }
    }
}

// One row of the table: the settings of two nested groups and what a leaf below both must see.
// Rows are filled by position, so the order of the fields matters.
struct GroupCase {
    const char* what;
    float outerAlpha, innerAlpha;
    bool innerIgnoresParents, innerEnabled, outerInteractable;
    // The expected results at the leaf, which has no group of its own.
    float alpha;
    bool interactable;
};

TEST_F(Widgets, AlphaGroupsCombineDownTheHierarchy) {
    // Multiplying gives 0.5 x 0.5 = 0.25. Ignoring the parents leaves 0.8 instead of 0.5 x 0.8 =
    // 0.4, and it also drops the outer group's refusal of interaction. A disabled inner group
    // loses its 0.1, so the outer 0.5 remains.
    const GroupCase cases[] = {
        {"alphas multiply", 0.5f, 0.5f, false, true, true, 0.25f, true},
        {"an inner group ignoring its parents", 0.5f, 0.8f, true, true, false, 0.8f, true},
        {"a disabled group counts for nothing", 0.5f, 0.1f, false, false, true, 0.5f, true},
        {"one group not interactable is enough", 1, 1, false, true, false, 1, false},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        SceneNode* outer = SceneNode::Create("Outer");
        SceneNode* inner = SceneNode::Create("Inner", outer);
        SceneNode* leaf = SceneNode::Create("Leaf", inner);
        auto* a = outer->AddComponent<AlphaGroup>();
        a->alpha = c.outerAlpha;
        a->interactable = c.outerInteractable;
        auto* b = inner->AddComponent<AlphaGroup>();
        b->alpha = c.innerAlpha;
        b->ignoreParentGroups = c.innerIgnoresParents;
        b->SetEnabled(c.innerEnabled);
        EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(*leaf), c.alpha);
        EXPECT_EQ(AlphaGroup::AllowsInteraction(*leaf), c.interactable);
        // Interaction and raycasts are separate answers: this holds in the last case too, where
        // interaction is refused.
        EXPECT_TRUE(AlphaGroup::AllowsRaycasts(*leaf));
    }
}

TEST_F(Widgets, WorldTextBoundsFollowTheTextTheFontSizeAndTheNode) {
    SceneNode* node = SceneNode::Create("Sign");
    auto* text = node->AddComponent<WorldText>();
    text->fontSize = 10;  // lines one unit high, characters half a unit wide
    text->text = "ab\nc";
    TextBounds local = text->LocalBounds();
    EXPECT_EQ(local.center, Vector3(0, 0, 0));
    // The longest line, "ab", is 2 x 0.5 = 1 wide, and two lines are 2 high. The box is centred on
    // the node's origin.
    EXPECT_EQ(local.size, Vector3(1, 2, 0));
    text->text = "中文字";  // characters, not bytes
    // Three characters give 3 x 0.5 = 1.5. Each takes three bytes in UTF-8, so counting bytes
    // would give 4.5.
    EXPECT_FLOAT_EQ(text->LocalBounds().size.x, 1.5f);
    node->SetPosition({3, 4, 5});
    node->SetLocalScale({2, -2, 1});
    // The local box of 1.5 x 1 is scaled by 2 and -2 to 3 x 2. The size must stay positive under
    // the mirrored axis, so that Max is still the upper corner: 4 + 2 / 2 = 5.
    TextBounds world = text->Bounds();
    EXPECT_EQ(world.center, Vector3(3, 4, 5));
    EXPECT_EQ(world.size, Vector3(3, 2, 0));
    EXPECT_FLOAT_EQ(world.Max().y, 5);
    text->text.clear();
    EXPECT_EQ(text->Bounds().size, Vector3(0, 0, 0));
}

TEST_F(Widgets, WorldTextDrawsThroughTheMeshRendererOnItsNode) {
    SceneNode* node = SceneNode::Create("Sign");
    auto* text = node->AddComponent<WorldText>();
    auto* renderer = node->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);  // added at creation
    EXPECT_EQ(&text->GetRenderer(), renderer);
    // The order is kept on the renderer, and the text only passes it on.
    text->SetSortingOrder(1);
    EXPECT_EQ(renderer->sortingOrder, 1);

    Material* shared = Material::Create("Text/Distance Field");
    shared->SetFloat("_Stencil", 0);
    renderer->SetSharedMaterial(shared);
    // A second user of the same material, to show later that giving the first text its own leaves
    // this one alone.
    auto* other = SceneNode::Create("Other")->AddComponent<WorldText>();
    other->GetRenderer().SetSharedMaterial(shared);
    EXPECT_EQ(text->FontSharedMaterial(), shared);

    // FontSharedMaterial returned the renderer's material as it is. FontMaterial gives the text
    // one of its own with the same shader, which can be written without changing the other users
    // of the shared one.
    Material* own = text->FontMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->shader, "Text/Distance Field");
    own->SetFloat("_Stencil", 1);
    // The text must recognise its own material when it is set again; otherwise the next
    // FontMaterial call would make a copy of the copy.
    text->SetFontMaterial(own);            // written back, as a mask does
    EXPECT_EQ(text->FontMaterial(), own);  // made once
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Stencil"), 0);
    EXPECT_EQ(other->FontSharedMaterial(), shared);

    // A node that already has a renderer keeps it; a text without a material gets a fresh one.
    SceneNode* bare = SceneNode::Create("Bare");
    auto* existing = bare->AddComponent<MeshRenderer>();
    auto* plain = bare->AddComponent<WorldText>();
    EXPECT_EQ(bare->GetComponents<MeshRenderer>().size(), 1u);
    Material* fresh = plain->FontMaterial();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->shader, "Text/Default");
    // Asking for the material was enough to put it on the renderer, without a SetFontMaterial
    // call.
    EXPECT_EQ(existing->SharedMaterial(), fresh);
    EXPECT_EQ(plain->FontMaterial(), fresh);

    // Taken before the node goes, since the raw pointer could not be checked afterwards. Destroy
    // is deferred, unlike DestroyImmediate, so a frame has to run before the check.
    Ref<Material> made(fresh);
    Destroy(bare);
    engine->Frame(0.1f);
    EXPECT_FALSE(made) << "the material made for the text goes with its renderer";
}

TEST_F(Widgets, AnImageTakesItsSpritesPixelSize) {
    Canvas* canvas = MakeCanvas("Canvas");
    SceneNode* node = MakeTarget("Icon", canvas->Node(), {100, 100}, {10, 10});
    auto* image = node->GetComponent<Image>();
    image->SetNativeSize();  // no sprite: unchanged
    EXPECT_EQ(node->GetComponent<UIRect>()->Rect().Size(), Vector2(10, 10));
    auto sprite = std::make_unique<Sprite>();
    // The last two numbers are the width and height, so the node's 10 x 10 becomes 64 x 32.
    sprite->rect = {0, 0, 64, 32};
    // Adopt takes over ownership, so the sprite outlives the local unique_ptr that the image's raw
    // pointer came from.
    image->sprite = static_cast<Sprite*>(engine->Resources().Adopt(std::move(sprite)));
    image->SetNativeSize();
    EXPECT_EQ(node->GetComponent<UIRect>()->Rect().Size(), Vector2(64, 32));
}

// The playClick value goes unchecked into the Play button's onClick, so a test can pass broken
// wiring. The error cases depend on the order here: Play is child 0 and its button is component 2,
// after the UIRect and the image. "#probe" refers to the id given to the MenuProbe on the root.
Json MenuScene(Json playClick) {
    Json image = {{"type", "Image"}, {"color", {1, 0, 0, 1}}};
    Json button = {{"type", "Button"}, {"onClick", std::move(playClick)}};
    return Json{{"nodes",
                 {{{"name", "Menu"},
                   {"id", "menu"},
                   {"components",
                    {{{"type", "Canvas"}, {"sortingOrder", 200}},
                     {{"type", "CanvasScaler"},
                      {"uiScaleMode", "ScaleWithScreenSize"},
                      {"referenceResolution", {640, 360}}},
                     {{"type", "MenuProbe"}, {"id", "probe"}}}},
                   {"children",
                    {{{"name", "Play"},
                      {"components",
                       {{{"type", "UIRect"},
                         {"anchorMin", {0, 0}},
                         {"anchorMax", {0, 0}},
                         {"pivot", {0, 0}},
                         {"anchoredPosition", {10, 20}},
                         {"sizeDelta", {100, 40}}},
                        image,
                        button}}},
                     {{"name", "Language"},
                      {"components",
                       {{{"type", "UIRect"}},
                        {{"type", "Dropdown"},
                         {"options", {{{"text", "English"}}, {{"text", "中文"}}}},
                         {"onValueChanged", {{{"target", "#probe"}, {"method", "PickLanguage"}}}}}}}}}}}}}};
}

TEST_F(Widgets, WidgetsLoadFromContentWithTheirWiredEvents) {
    engine->Resources().RegisterSource("Scenes/Menu",
                                       MenuScene({{{"target", "#probe"}, {"method", "StartGame"}}}));
    engine->LoadScene("Scenes/Menu");
    SceneNode* menu = engine->ActiveScene().Root(0);
    auto* probe = menu->GetComponent<MenuProbe>();
    ASSERT_NE(probe, nullptr);
    // 1280 / 640 and 720 / 360 are both 2, so the result does not depend on how width and height
    // are weighed.
    EXPECT_FLOAT_EQ(menu->GetComponent<Canvas>()->ScaleFactor(), 2);
    UIRect* play = menu->Find("Play")->GetComponent<UIRect>();
    EXPECT_EQ(Vector2(play->Position()), Vector2(20, 40));  // (10, 20) canvas units at scale 2
    EXPECT_EQ(menu->Find("Play")->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));

    // The button covers (20, 40) to (220, 120). Press and release are both queued before a single
    // frame, and the click must still come through.
    Press(0, {100, 60});  // inside the button's 200 x 80 pixels
    Release(0, {100, 60});
    Frame();
    // This call reaches the probe during SetValue, without a frame, and the new index is passed on
    // as the method's argument.
    menu->Find("Language")->GetComponent<Dropdown>()->SetValue(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"StartGame", "PickLanguage 1"}));

    // A copy is wired to its own probe.
    SceneNode* copy = Instantiate(*menu);
    auto* copiedDropdown = copy->Find("Language")->GetComponent<Dropdown>();
    EXPECT_EQ(copiedDropdown->Value(), 1);
    // The copy took over the value 1, so 0 is a real change and raises. If the copied call still
    // pointed at the original probe, it would show up in that probe's log, which must stay at two
    // entries.
    copiedDropdown->SetValue(0);
    EXPECT_EQ(copy->GetComponent<MenuProbe>()->calls, (std::vector<std::string>{"PickLanguage 0"}));
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(Widgets, BadWidgetContentNamesTheFileAndThePlace) {
    // A value for the button's onClick and the whole message it must produce, compared character
    // for character.
    struct Bad {
        Json click;
        std::string error;
    };
    // The path is as exact as the error allows: the call itself for a bad method, the member
    // inside it for an unknown key, and onClick as a whole when the value is not an array.
    const Bad cases[] = {
        {{{{"target", "#probe"}, {"method", "Jump"}}},
         "Scenes/Menu.json: at /nodes/0/children/0/components/2/onClick/0: 'Menu (MenuProbe)' has no method "
         "'Jump'"},
        {{{{"target", "#probe"}, {"method", "StartGame"}, {"when", 1}}},
         "Scenes/Menu.json: at /nodes/0/children/0/components/2/onClick/0/when: unknown member of a wired "
         "call"},
        {"StartGame",
         "Scenes/Menu.json: at /nodes/0/children/0/components/2/onClick: expected an array of wired "
         "calls, found a string"},
    };
    for (const Bad& c : cases) {
        NewEngine();
        engine->Resources().RegisterSource("Scenes/Menu", MenuScene(c.click));
        try {
            engine->LoadScene("Scenes/Menu");
            // Reports a load that wrongly succeeds; otherwise it would only show as a wrong root
            // count below.
            ADD_FAILURE() << "loaded: " << c.error;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // A failed load must leave nothing half built, although the root node and its components
        // come before the bad entry in the content.
        EXPECT_EQ(engine->ActiveScene().RootCount(), 0u);
    }
}

TEST_F(Widgets, ASpriteMaskKeepsItsSortingRangeAndMaterial) {
    auto* mask = SceneNode::Create("TextMask")->AddComponent<SpriteMask>();
    EXPECT_EQ(mask->frontSortingLayer, "Default");
    EXPECT_EQ(mask->backSortingLayer, "Default");
    mask->alphaCutoff = 0.1f;
    mask->frontSortingOrder = 0;
    mask->backSortingOrder = -1;
    Material* material = Material::Create("Sprites/Default");
    material->SetFloat("_StencilComp", 8);
    mask->SetSharedMaterial(material);
    // The copy must carry over the plain values, while the material is compared by pointer, as it
    // is shared and not duplicated.
    SceneNode* copy = Instantiate(mask->Node());
    auto* copied = copy->GetComponent<SpriteMask>();
    EXPECT_FLOAT_EQ(copied->alphaCutoff, 0.1f);
    EXPECT_EQ(copied->backSortingOrder, -1);
    EXPECT_EQ(copied->SharedMaterial(), material);  // the copy draws with the same material
}

}  // namespace
}  // namespace tumble
