/*
 * Shows toasts from the content template and checks their place, width, motion and removal. Frames
 * of 0.25 s let the cases count time exactly: a frame places the toast for the time counted before
 * it, so frame n shows the state at (n - 1) x 0.25 s. Drift ends at 2 s and the fade at 2.3 s,
 * after which the toast removes its whole copy. The last case uses a bare engine to reach the two
 * failures that are logged instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/log/log.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"
#include "ui/toast.h"

namespace tumble {
namespace {

using Lines = std::vector<std::string>;

// Toasts from the content template on a 1280x720 screen: the toast's rectangle is 1280 x 720 canvas units.
class ToastTest : public testing::EngineFixture {
protected:
    // Quarter-second frames, so that the toast's two seconds of drift and 0.3 s of fade fall on known frames.
    ToastTest() : EngineFixture(testing::ContentSettings(), 0.25f) {}

    // The toast made last.
    Toast* Latest() {
        // Relies on the search returning toasts in the order they were made.
        std::vector<Toast*> toasts = FindObjectsOfType<Toast>();
        return toasts.empty() ? nullptr : toasts.back();
    }
    static Vector2 Anchored(const Component& c) { return c.GetComponent<UIRect>()->AnchoredPosition(); }
    static Vector2 BgSize(const Toast& toast) {
        const tumble::Rect r = toast.toastBg->GetComponent<UIRect>()->Rect();
        return {r.width, r.height};
    }
};

TEST_F(ToastTest, EachPositionPlacesTheBackgroundAndTheRootAtItsOffset) {
    struct Case {
        int32_t pos;
        Vector2 offset;
    };
    // The offsets are a fifth of the width, 1280 / 5 = 256, and two fifths of the height, 720 x 2
    // / 5 = 288. Values 1 to 8 run counter-clockwise from the top.
    const Case cases[] =
        {
            {0, {0, 0}},       {1, {0, 288}},  {2, {-256, 288}}, {3, {-256, 0}},
            {4, {-256, -288}}, {5, {0, -288}}, {6, {256, -288}}, {7, {256, 0}},
            {8, {256, 288}},   {9, {0, -288}},  // outside the enumeration: placed like BOTTOM
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        ToastObj obj;
        obj.text = "pos " + std::to_string(c.pos);
        obj.pos = static_cast<ToastPos>(c.pos);
        Toast::MakeToast(obj);
        Toast* toast = Latest();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(Anchored(*toast), c.offset);
        EXPECT_EQ(Anchored(*toast->toastBg), c.offset);
        EXPECT_EQ(toast->toastText->text, obj.text);
        // Removes the copy from its root at once, so the next row starts with no toast in the
        // scene.
        DestroyImmediate(toast->Node().Root());
    }
    // Even the position outside the enumeration is accepted without a message.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ToastTest, TheLengthSetsTheBackgroundWidth) {
    ToastObj shortToast;  // LENGTH_SHORT by default
    Toast::MakeToast(shortToast);
    // A short toast is half the canvas width and a long one all of it; the height stays 80.
    EXPECT_EQ(BgSize(*Latest()), Vector2(640, 80));

    Toast::debugToast("long");
    Toast* debug = Latest();
    EXPECT_EQ(BgSize(*debug), Vector2(1280, 80));
    EXPECT_EQ(Anchored(*debug), Vector2(0, 0));
    EXPECT_EQ(debug->toastText->text, "long");

    Toast::showToast("short", ToastLength::LENGTH_SHORT);
    Toast* centred = Latest();
    EXPECT_EQ(BgSize(*centred), Vector2(640, 80));
    EXPECT_EQ(Anchored(*centred), Vector2(0, 0));

    // Any other length leaves the template's size.
    ToastObj odd;
    odd.length = static_cast<ToastLength>(7);
    Toast::MakeToast(odd);
    EXPECT_EQ(BgSize(*Latest()), Vector2(640, 80));
    Toast* oddToast = Latest();
    // The template is itself 640 x 80, so the check above could not tell an untouched size from a
    // short one. An unusual size, followed by a second Show, can.
    oddToast->toastBg->GetComponent<UIRect>()->SetSize({300, 50});
    oddToast->Show(odd);
    EXPECT_EQ(BgSize(*oddToast), Vector2(300, 50));
}

TEST_F(ToastTest, ADefaultToastDriftsUpThenFadesOutAndRemovesItself) {
    Toast::MakeToast(ToastObj{});
    Toast* toast = Latest();
    ASSERT_NE(toast, nullptr);
    // Outlives the toast as a handle: once the copy is destroyed it tests false, while the plain
    // pointers dangle.
    Ref<SceneNode> root(toast->Node().Root());
    const float start = -288;
    AlphaGroup* alpha = toast->GetComponent<AlphaGroup>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(Anchored(*toast).y, start);
    EXPECT_EQ(alpha->alpha, 1);

    // Two seconds of drift up by 100 units; the alpha stays full.
    float lastY = start;
    // The eighth frame shows 1.75 s, so the toast is still short of start + 100; the ninth shows 2
    // s and lands on it.
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        const float y = Anchored(*toast).y;
        EXPECT_GE(y, lastY) << "frame " << frame;
        EXPECT_LT(y, start + 100) << "frame " << frame;
        EXPECT_EQ(alpha->alpha, 1) << "frame " << frame;
        lastY = y;
    }
    EXPECT_GT(lastY, start + 75);
    // Then 0.3 s of fade, moving up another 100.
    Frame();
    EXPECT_EQ(Anchored(*toast).y, start + 100);
    EXPECT_EQ(alpha->alpha, 1);
    Frame();
    // The tenth frame shows 2.25 s, which is 0.25 s into the fade: alpha is about 0.167 and y
    // about -288 + 100 + 83.3 = -104.7.
    EXPECT_NEAR(alpha->alpha, 1 - 0.25f / 0.3f, 1e-5f);
    EXPECT_NEAR(Anchored(*toast).y, start + 100 + 100 * 0.25f / 0.3f, 1e-3f);
    ASSERT_TRUE(root);
    // The eleventh frame stands for 2.5 s, past the end at 2.3 s.
    Frame();
    EXPECT_FALSE(root);  // the whole copy goes, canvas included
    EXPECT_TRUE(FindObjectsOfType<Toast>().empty());
}

TEST_F(ToastTest, AToastStandsStillWhileTheGameIsFrozen) {
    Toast::MakeToast(ToastObj{});
    Toast* toast = Latest();
    Ref<SceneNode> root(toast->Node().Root());
    Frames(2);
    Time::SetTimeScale(0);
    Frame();  // places the toast for the time counted before the freeze
    // Read only after the settling frame, which still moves the toast to its place at 0.5 s.
    const Vector2 before = Anchored(*toast);
    Frames(100);
    ASSERT_TRUE(root);
    EXPECT_EQ(Anchored(*toast), before);
    Time::SetTimeScale(1);
    // Twelve frames are 3 s, more than the 1.8 s the toast has left, so the freeze has only
    // delayed its end.
    Frames(12);
    EXPECT_FALSE(root);
}

TEST(ToastTemplate, AMissingTemplateOrScriptIsLoggedAndNoToastIsShown) {
    Engine bare;  // no content: no template
    LogCapture bareLog;
    Toast::showToast("x", ToastLength::LENGTH_LONG);
    EXPECT_EQ(bareLog.Lines(LogLevel::Error), (Lines{"没有获取到 Toast 预制体"}));

    // A template that loads but carries no Toast component, to get past the first failure and
    // reach the second.
    bare.Resources().RegisterSource("Utilities/Toast", Json{{"node", {{"name", "NotAToast"}}}});
    // Drops the first message, so the next comparison sees only the second.
    bareLog.Clear();
    Toast::debugToast("x");
    EXPECT_EQ(bareLog.Lines(LogLevel::Error), (Lines{"Toast 预制体上没有找到 Toast 脚本"}));
    EXPECT_TRUE(FindObjectsOfType<Toast>().empty());
    // The copy stays in the scene.
    bool copyStays = false;
    // The template was instantiated before its script was looked for, so the copy is found among
    // the scene's roots.
    for (SceneNode* node : bare.ActiveScene().Roots())
        copyStays = copyStays || node->Name() == "NotAToast";
    EXPECT_TRUE(copyStays);
}

}  // namespace
}  // namespace tumble
