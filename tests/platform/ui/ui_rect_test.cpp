/*
 * Checks how UI rectangles get their place and size, and how screen pixels, canvas units and local
 * points convert into one another. A rectangle's place follows from its anchors in the parent, its
 * pivot, its anchored position and its size. The canvas multiplies units by its scale factor, set
 * directly or by a scaler, and a camera may stand between canvas and screen. The expected numbers
 * assume a screen of 1280 x 720 unless a test sets another. Results are read straight after a
 * change, except in the test of the nested chain, which runs a frame because it reads the nodes
 * and not the rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/resources.h"
#include "platform/log/log.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_test_support.h"

namespace tumble {
namespace {

using testing::UITest;
using Layout = UITest;

// Compares each axis on its own. A failure is reported at the lines in here, so the loops name
// their case with SCOPED_TRACE.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct LayoutCase {
    const char* what;
    // The input. Positions and sizes are in canvas units; anchors are fractions of the parent's
    // size and the pivot is a fraction of the rectangle's own.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Expected on a 1280x720 screen at scale factors 1 and 2.
    Vector2 worldAt1, sizeAt1, worldAt2, sizeAt2;
};

// On a stretched axis the size is the span between the anchors plus sizeDelta, on the others
// sizeDelta itself. The top bar at scale 2 shows both: its width is 640 - 100 = 540 units, its
// height 60, and its pivot is at 320 across and 360 - 10 = 350 up, which makes pixel (640, 700).
TEST_F(Layout, AnchorsPivotAndAnchoredPositionPlaceTheRectangleInScreenPixels) {
    const LayoutCase cases[] = {
        {"bottom left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20},
         {100, 50},
         {20, 40},
         {100, 50}},
        {"top right corner, pivot at its own top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {100, 100},
         {1275, 715},
         {100, 100},
         {1270, 710},
         {100, 100}},
        {"stretched over the whole canvas less a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {640, 360},
         {1260, 680},
         {640, 360},
         {620, 320}},
        {"bottom centre",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {0, 30},
         {200, 80},
         {640, 30},
         {200, 80},
         {640, 60},
         {200, 80}},
        {"a bar stretched along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-100, 60},
         {640, 710},
         {1180, 60},
         {640, 700},
         {540, 60}},
    };
    for (float scale : {1.0f, 2.0f}) {
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(fmt::format("{} at scale {}", c.what, scale));
            NewEngine();
            Canvas* canvas = MakeCanvas("Canvas");
            canvas->SetScaleFactor(scale);
            UIRect* rect = SceneNode::Create("Box", &canvas->Node())->AddComponent<UIRect>();
            rect->SetAnchorMin(c.anchorMin);
            rect->SetAnchorMax(c.anchorMax);
            rect->SetPivot(c.pivot);
            rect->SetSizeDelta(c.sizeDelta);
            rect->SetAnchoredPosition(c.anchoredPosition);

            Vector2 world = scale == 1 ? c.worldAt1 : c.worldAt2;
            Vector2 size = scale == 1 ? c.sizeAt1 : c.sizeAt2;
            ExpectNear(Vector2(rect->Position()), world);
            ExpectNear(rect->Rect().Size(), size);
            // The rectangle is measured from its pivot. For the bottom centre row, pivot (0.5, 0)
            // and size (200, 80) put its minimum at (-100, 0).
            ExpectNear(rect->Rect().Min(), -c.pivot * size);
            // Corners 0 and 2 are the bottom left and the top right, so their difference is the
            // size in pixels.
            std::array<Vector3, 4> corners = rect->WorldCorners();
            ExpectNear(Vector2(corners[2] - corners[0]), size * scale);  // canvas units are scale pixels each
            // The value set must read back unchanged at both scales.
            ExpectNear(rect->AnchoredPosition(), c.anchoredPosition);
        }
    }
}

// The rectangle's size is the screen's divided by the scale factor, and its position is the screen
// centre in pixels. At 0.5, 1280 x 720 pixels become 2560 x 1440 units.
TEST_F(Layout, ARootOverlayCanvasCoversTheScreenInCanvasUnits) {
    Canvas* canvas = MakeCanvas("Canvas");
    UIRect* rect = canvas->GetComponent<UIRect>();
    ASSERT_NE(rect, nullptr);  // a canvas brings its own rectangle
    ExpectNear(rect->Rect().Size(), {1280, 720});
    ExpectNear(Vector2(rect->Position()), {640, 360});
    canvas->SetScaleFactor(0.5f);
    ExpectNear(rect->Rect().Size(), {2560, 1440});
    // The factor shows up as the local scale of the canvas's rectangle.
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 0.5f);
    Screen::SetSize(1080, 1920);  // takes effect at once
    // 1080 / 0.5 and 1920 / 0.5 units. The centre moves with the screen too.
    ExpectNear(rect->Rect().Size(), {2160, 3840});
    ExpectNear(Vector2(rect->Position()), {540, 960});
}

struct ScalerCase {
    const char* what;
    CanvasScaleMode mode;
    // Has no part in constant pixel size, where the scaler's own factor is the result.
    Vector2 reference;
    ScreenMatchMode match;
    // The weight between the two ratios: 0 takes the width's, 1 the height's.
    float matchWidthOrHeight;
    float expected;  // on a 1280x720 screen
};

TEST_F(Layout, ACanvasScalerSetsTheScaleFactorFromTheScreen) {
    const ScalerCase cases[] = {
        {"constant pixel size", CanvasScaleMode::ConstantPixelSize, {1, 1}, ScreenMatchMode::Expand, 0, 1.5f},
        {"reference equal to the screen",
         CanvasScaleMode::ScaleWithScreenSize,
         {1280, 720},
         ScreenMatchMode::MatchWidthOrHeight,
         0.3f,
         1},
        {"portrait reference matching the width",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         1280.0f / 720},
        {"portrait reference matching the height",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         720.0f / 1280},
        {"halfway is the geometric mean",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         1},
        {"match above one counts as one",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::MatchWidthOrHeight,
         2,
         720.0f / 1280},
        {"expand keeps the whole reference visible",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::Expand,
         0,
         720.0f / 1280},
        {"shrink covers the screen",
         CanvasScaleMode::ScaleWithScreenSize,
         {720, 1280},
         ScreenMatchMode::Shrink,
         0,
         1280.0f / 720},
        {"a reference side of zero counts as a ratio of one",
         CanvasScaleMode::ScaleWithScreenSize,
         {0, 360},
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         1},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        Canvas* canvas = MakeCanvas("Canvas");
        auto* scaler = canvas->Node().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        // Set in all rows, but it shows only in the one with constant pixel size; the others must
        // ignore it.
        scaler->scaleFactor = 1.5f;
        scaler->referenceResolution = c.reference;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f);
        scaler->SetEnabled(false);  // the canvas's own factor again
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    }
}

// Follows conversions through a root canvas, a nested canvas and a box at a scale of 1.5. 1920 /
// 1280 and 1080 / 720 are both 1.5, so the way the scaler weighs width against height does not
// matter.
TEST_F(Layout, AScaledCanvasMapsScreenPixelsToCanvasUnitsBothWays) {
    Screen::SetSize(1920, 1080);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->Node().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};  // a scale factor of 1.5
    SceneNode* nested = SceneNode::Create("Nested", &canvas->Node());
    nested->AddComponent<UIRect>()->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(nested->AddComponent<Canvas>()->ScaleFactor(), 1.5f);  // the root's factor

    UIRect* box = SceneNode::Create("Box", nested)->AddComponent<UIRect>();
    box->SetAnchorMin({0, 0});
    box->SetAnchorMax({0, 0});
    box->SetPivot({0, 0});
    box->SetSizeDelta({100, 50});
    // From that centre it is 50 units to the nested rectangle's corner and 540 by 260 more to the
    // box. 1.5 times (-590, -310) is (-885, -465) pixels, which lands on (75, 75).
    box->SetAnchoredPosition({-540, -260});  // from the nested rectangle's centre (960, 540) at 100 x 100
    // The nested rectangle's bottom left is 50 units left of and below the screen centre.
    ExpectNear(Vector2(box->Position()), {960 + 1.5f * (-50 - 540), 540 + 1.5f * (-50 - 260)});

    box->SetPosition(Vector3(150, 150, 0));  // world positions are screen pixels
    Vector2 local;
    // With a null camera, screen points and world positions are the same pixels. The pivot is the
    // bottom left corner, so local coordinates start there.
    ASSERT_TRUE(UIRect::ScreenPointToLocalPointInRectangle(*box, {300, 225}, nullptr, local));
    ExpectNear(local, {100, 50});               // 150 px right and 75 px up are 100 and 50 canvas units
    EXPECT_FALSE(box->Rect().Contains(local));  // the top right corner is outside
    // (299, 224) is one pixel inside the excluded corner at (300, 225), and x = 149 is one pixel
    // outside the left side at 150.
    EXPECT_TRUE(UIRect::RectangleContainsScreenPoint(*box, {299, 224}, nullptr));
    EXPECT_FALSE(UIRect::RectangleContainsScreenPoint(*box, {149, 200}, nullptr));
    ExpectNear(UIRect::WorldToScreenPoint(nullptr, box->Position()), {150, 150});
}

// A camera at z -10 and a plane 100 in front of it place the canvas at z 90. World positions are
// then no longer pixels, so points must pass through the camera in both directions: the anchored
// (100, 50) appears 100 right of and 50 above the screen centre, at (740, 410), and converts back
// to the same numbers.
TEST_F(Layout, ACanvasSeenThroughACameraConvertsThroughThatCamera) {
    SceneNode* eye = SceneNode::Create("Eye");
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 100;
    SceneNode* target = SceneNode::Create("Target", &canvas->Node());
    UIRect* rect = target->AddComponent<UIRect>();
    rect->SetSize({40, 40});
    rect->SetAnchoredPosition({100, 50});
    // Gives the raycasts below a graphic to hit; raycastTarget is a field of the image, not of the
    // rectangle.
    target->AddComponent<Image>();

    EXPECT_NEAR(rect->Position().z, 90, 1e-3f);  // on the plane in front of the camera
    Vector2 screen = UIRect::WorldToScreenPoint(camera, rect->Position());
    ExpectNear(screen, {740, 410}, 1e-2f);  // canvas units are pixels at scale 1
    Vector2 local;
    ASSERT_TRUE(UIRect::ScreenPointToLocalPointInRectangle(*canvas->GetComponent<UIRect>(), {740, 410},
                                                           camera, local));
    ExpectNear(local, {100, 50}, 1e-2f);
    EXPECT_EQ(canvas->EventCamera(), camera);
    // The target is 40 x 40 around (740, 410), so it spans x from 720 to 760: 745 is inside and
    // 700 is not.
    EXPECT_EQ(EventSystem::Current().Raycast({745, 415}), target);  // hits go through the camera too
    EXPECT_EQ(EventSystem::Current().Raycast({700, 415}), nullptr);

    // The render mode is still ScreenSpaceCamera. The missing camera alone turns the canvas into
    // an overlay, and then it has no event camera either.
    canvas->worldCamera = nullptr;  // without its camera it is an overlay
    EXPECT_TRUE(canvas->IsOverlay());
    EXPECT_EQ(canvas->EventCamera(), nullptr);
}

// The conversion cuts a ray from the screen point with the rectangle's plane. There is no result
// when the ray runs parallel to the plane or would meet it only behind its start.
TEST_F(Layout, AScreenPointMissesAPlaneItRunsAlongOrThatIsBehindTheCamera) {
    Canvas* canvas = MakeCanvas("World");
    canvas->renderMode = RenderMode::WorldSpace;
    UIRect* rect = canvas->GetComponent<UIRect>();
    rect->SetPosition({0, 0, 0});  // a world-space canvas is placed like any node
    // A value that no conversion below should give, so a write on a miss would be noticed.
    Vector2 local{7, 7};
    canvas->Node().SetEulerAngles({0, 90, 0});  // edge-on to a view along +z
    EXPECT_FALSE(UIRect::ScreenPointToLocalPointInRectangle(*rect, {10, 10}, nullptr, local));
    canvas->Node().SetEulerAngles({0, 0, 0});
    SceneNode* eye = SceneNode::Create("Eye");
    // From z 5 looking along +z, the plane at z 0 lies behind the camera.
    eye->SetPosition({0, 0, 5});
    auto* camera = eye->AddComponent<Camera>();
    EXPECT_FALSE(UIRect::ScreenPointToLocalPointInRectangle(*rect, {640, 360}, camera, local));
    ExpectNear(local, {7, 7});  // left alone on a miss
    // On the other side the camera has the plane in front of it. The screen centre then looks at
    // the origin, where the canvas has its pivot, so the local point is (0, 0).
    eye->SetPosition({0, 0, -5});
    EXPECT_TRUE(UIRect::ScreenPointToLocalPointInRectangle(*rect, {640, 360}, camera, local));
    ExpectNear(local, {0, 0});
}

// Moving the node directly changes the anchored position instead of being undone by it. With both
// anchors at the canvas's bottom left and a scale of 1, the anchored position equals the pixel
// position.
TEST_F(Layout, PlacementSetOnTheNodeIsTakenOverByTheRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    UIRect* rect = SceneNode::Create("Box", &canvas->Node())->AddComponent<UIRect>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetAnchoredPosition({10, 10});
    rect->Node().SetPosition({300, 200, 0});  // moved as a plain node
    ExpectNear(rect->AnchoredPosition(), {300, 200});
    // Local positions count from the canvas's pivot at (640, 360), so (-600, -300) is pixel (40,
    // 60).
    rect->SetLocalPosition({-600, -300, 0});
    ExpectNear(rect->AnchoredPosition(), {40, 60});
    ExpectNear(Vector2(rect->Position()), {40, 60});

    // The parent's size changes: the anchored position stays, so the node moves with the anchor.
    UIRect* parent = SceneNode::Create("Panel", &canvas->Node())->AddComponent<UIRect>();
    // The panel is centred on the canvas, so its pivot is at (640, 360) as well.
    parent->SetSize({200, 100});
    // The box keeps its place on the screen when its parent changes, and its anchored position is
    // worked out anew.
    rect->Node().SetParent(&parent->Node());  // the same local numbers in the new parent, by chance
    ExpectNear(Vector2(rect->Position()), {40, 60});
    Vector2 anchored = rect->AnchoredPosition();
    // The panel's corner is (-100, -50) from its centre and the box is at (-600, -300), so the
    // difference is (-500, -250).
    ExpectNear(anchored, {-500, -250});  // from the panel's bottom left
    // The wider panel moves its left side from -100 to -200, so the box goes from -600 to -700 in
    // local x, while its y stays at -300.
    parent->SetSize({400, 100});
    ExpectNear(rect->AnchoredPosition(), anchored);
    ExpectNear(Vector2(rect->LocalPosition()), anchored + Vector2(-200, -50));
}

// The layout pass at the start of each frame places every node of a nested chain, read straight from the
// nodes, after each change of the screen.
TEST_F(Layout, EachFramePlacesEveryNestedNodeAfterTheScreenChanges) {
    SceneNode* parent = &MakeCanvas("Canvas")->Node();
    std::vector<SceneNode*> chain;
    // Each rectangle becomes the parent of the next, so the insets add up along the chain.
    for (const char* name : {"Panel", "Row", "Cell"}) {
        UIRect* rect = SceneNode::Create(name, parent)->AddComponent<UIRect>();
        // Stretched over its parent less 20 units, its top right corner (the pivot) 10 in from the parent's.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({1, 1});
        rect->SetSizeDelta({-20, -20});
        rect->SetAnchoredPosition({-10, -10});
        parent = &rect->Node();
        chain.push_back(parent);
    }
    for (const Vector2 screen : {Vector2(1280, 720), Vector2(1000, 500), Vector2(800, 600)}) {
        SCOPED_TRACE(fmt::format("a screen of {}x{}", screen.x, screen.y));
        Screen::SetSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
        // The nodes are read directly, so the layout pass of a frame has to run first.
        Frame();
        // Each level lies 10 pixels further in than the one before: on 1280 x 720 the pivots are
        // at (1270, 710), (1260, 700) and (1250, 690).
        for (size_t k = 0; k < chain.size(); ++k)
            ExpectNear(Vector2(chain[k]->Position()), screen - Vector2(10, 10) * static_cast<float>(k + 1));
    }
}

// Shows two ways of placing a copy. Given a parent alone, it keeps its anchored position; given a
// world position as well, its anchored position is derived from that.
TEST_F(Layout, CopiesKeepTheirAnchoredPositionUnderANewParentAndMoveWhenPlacedAtAPosition) {
    engine->Resources().RegisterSource("UI/Window", Json{{"node",
                                                          {{"name", "Window"},
                                                           {"components",
                                                            {{{"type", "UIRect"},
                                                              {"anchorMin", {0, 0}},
                                                              {"anchorMax", {0, 0}},
                                                              {"pivot", {0, 0}},
                                                              {"anchoredPosition", {10, 20}},
                                                              {"sizeDelta", {100, 50}}},
                                                             {{"type", "Image"}}}}}}});
    auto* window = Resources::Load<SceneNode>("UI/Window");
    ASSERT_NE(window, nullptr);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(2);

    // At scale 2 the anchored (10, 20) is pixel (20, 40), and the 100 x 50 units cover 200 x 100
    // pixels from there, so (25, 45) hits the copy.
    SceneNode* opened = Instantiate(*window, &canvas->Node());
    UIRect* rect = opened->GetComponent<UIRect>();
    ExpectNear(rect->AnchoredPosition(), {10, 20});
    ExpectNear(Vector2(rect->Position()), {20, 40});
    EXPECT_EQ(EventSystem::Current().Raycast({25, 45}), opened);

    // (300, 200) is in pixels. Halved by the scale it becomes the anchored (150, 100), which
    // replaces the template's (10, 20).
    SceneNode* placed = Instantiate(*window, Vector3(300, 200, 0), Quaternion(1, 0, 0, 0), &canvas->Node());
    ExpectNear(Vector2(placed->GetComponent<UIRect>()->Position()), {300, 200});
    ExpectNear(placed->GetComponent<UIRect>()->AnchoredPosition(), {150, 100});

    // A copy of a live element under another parent: anchored as its original, against the new parent.
    UIRect* panel = SceneNode::Create("Panel", &canvas->Node())->AddComponent<UIRect>();
    panel->SetSize({200, 100});
    // The panel's corner is (-100, -50) units from the screen centre and the copy's pivot 10 by 20
    // units in from it, which makes pixel (460, 300).
    SceneNode* moved = Instantiate(*opened, &panel->Node());
    ExpectNear(moved->GetComponent<UIRect>()->AnchoredPosition(), {10, 20});
    ExpectNear(Vector2(moved->GetComponent<UIRect>()->Position()),
               {640 + 2 * (-100 + 10), 360 + 2 * (-50 + 20)});
    ExpectNear(Vector2(rect->Position()), {20, 40});  // the original stays
}

// The canvas owns the placement of this rectangle. A refused change logs one warning and has no
// effect on the rectangle, so the six calls give six lines in call order, and position and size at
// the end are still the canvas's.
TEST_F(Layout, TheRectangleOfARootScreenCanvasRefusesChangesWithAWarning) {
    LogCapture capture;
    Canvas* canvas = MakeCanvas("HUD");
    UIRect* rect = canvas->GetComponent<UIRect>();
    rect->SetAnchoredPosition({5, 5});
    rect->SetSize({10, 10});
    rect->SetPivot({0, 0});
    rect->SetAnchorMin({0, 0});
    rect->SetPosition({1, 1, 1});
    rect->SetLocalScale({3, 3, 3});
    EXPECT_EQ(capture.Lines(LogLevel::Warning),
              (std::vector<std::string>{"HUD has its position set by its canvas; the change is ignored",
                                        "HUD has its size set by its canvas; the change is ignored",
                                        "HUD has its pivot set by its canvas; the change is ignored",
                                        "HUD has its anchors set by its canvas; the change is ignored",
                                        "HUD has its position set by its canvas; the change is ignored",
                                        "HUD has its scale set by its canvas; the change is ignored"}));
    ExpectNear(Vector2(rect->Position()), {640, 360});
    ExpectNear(rect->Rect().Size(), {1280, 720});

    // Factors of zero or below are refused with an error, and the earlier one stays in force. The
    // message names both the kept and the refused value.
    canvas->SetScaleFactor(0);
    canvas->SetScaleFactor(-2);
    // One impossible side refuses the whole size: the height of 10 is not taken either, as the
    // message shows.
    Screen::SetSize(0, 10);
    EXPECT_EQ(capture.Lines(LogLevel::Error),
              (std::vector<std::string>{"A canvas scale factor must be positive; HUD keeps 1 instead of 0",
                                        "A canvas scale factor must be positive; HUD keeps 1 instead of -2",
                                        "A screen of 0x10 pixels is not possible; it stays 1280x720"}));
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_EQ(Screen::Width(), 1280);
}

// The search starts at the node itself and climbs from parent to parent until it finds a canvas.
// Popup carries one, so it answers with its own and not with Root; Outside has neither a canvas
// nor a parent and gives null.
TEST_F(Layout, TheNearestEnclosingCanvasIsOnTheNodeOrItsNearestAncestor) {
    Canvas* root = MakeCanvas("Root");
    SceneNode* panel = SceneNode::Create("Panel", &root->Node());
    SceneNode* popup = SceneNode::Create("Popup", panel);
    Canvas* nested = popup->AddComponent<Canvas>();
    SceneNode* label = SceneNode::Create("Label", popup);
    SceneNode* outside = SceneNode::Create("Outside");

    EXPECT_EQ(Canvas::Of(*panel), root);
    EXPECT_EQ(Canvas::Of(*label), nested);
    EXPECT_EQ(Canvas::Of(*popup), nested);
    EXPECT_EQ(Canvas::Of(*outside), nullptr);
    // RootCanvas goes on to the outermost canvas, where Of stops at the nearest.
    EXPECT_EQ(nested->RootCanvas(), root);
    EXPECT_FALSE(nested->IsRootCanvas());
    nested->SetEnabled(false);  // found even when disabled, but no longer shown
    // Which canvas encloses a node depends on the hierarchy alone, so a rectangle added afterwards
    // still finds the disabled one. Disabling it does not hide Root.
    EXPECT_EQ(label->AddComponent<UIRect>()->EnclosingCanvas(), nested);
    EXPECT_FALSE(nested->IsShown());
    EXPECT_TRUE(root->IsShown());
}

}  // namespace
}  // namespace tumble
