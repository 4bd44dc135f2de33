/*
 * Feeds scripted pointer samples to the event system and compares what its handlers received,
 * mostly as lines of text. Press, Move and Release only queue samples; Frame or FrameEvents runs
 * the frame that delivers them in the order they were queued, and FrameEvents also returns the
 * lines logged in that frame. Raycast answers at once, without a frame. The recorder components
 * write into one shared PointerLog, so the order of the lines shows the order of delivery across
 * nodes. Tests that vary the scene from a table call NewEngine for each case, except the button
 * test, which undoes its changes instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_test_support.h"
#include "support/recorder.h"

namespace tumble {
namespace {

using testing::ClickRecorder;
using testing::DragRecorder;
using testing::Events;
using testing::PointerLog;
using testing::PressRecorder;
using testing::UITest;

using PointerEvents = UITest;

// Both samples are queued before the first frame, so that one frame delivers down, up and click
// together. The probe brackets them: its start hook logs before the pointer events and its frame
// hook after them, which fixes the place of event delivery inside a frame.
TEST_F(PointerEvents, ATapDeliversDownUpAndClickInItsFrameAfterTheStartsAndBeforeAnyFrameHook) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRecordingTarget("A", canvas->Node(), {200, 200}, {100, 100});
    auto* probe = SceneNode::Create("probe")->AddComponent<testing::Probe>("probe");
    probe->onFrame = [](testing::Probe&) { PointerLog().push_back("probe OnFrame"); };
    probe->onStart = [](testing::Probe&) { PointerLog().push_back("probe OnStart"); };

    // (210, 190) is off the target's centre but inside it: 100 x 100 pixels around (200, 200)
    // cover 150 to 250 on both axes. The logged position is therefore the pointer's and not the
    // node's.
    Press(0, {210, 190});
    Release(0, {210, 190});
    EXPECT_EQ(FrameEvents(), (Events{"probe OnStart", "A down #0 (210, 190)", "A up #0 (210, 190)",
                                     "A click #0 (210, 190)", "probe OnFrame"}));
    EXPECT_EQ(FrameEvents(), (Events{"probe OnFrame"}));  // samples are used once
}

// A held pointer without new samples produces no events, so the middle frame is empty. The pressed
// state is kept between frames and ends with the release.
TEST_F(PointerEvents, AHeldPointerGetsUpInTheFrameItIsReleased) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRecordingTarget("A", canvas->Node(), {200, 200}, {100, 100});
    Press(0, {200, 200});
    EXPECT_EQ(FrameEvents(), (Events{"A down #0 (200, 200)"}));
    EXPECT_TRUE(EventSystem::Current().IsPointerPressed(0));
    EXPECT_EQ(FrameEvents(), Events{});
    Release(0, {200, 200});
    EXPECT_EQ(FrameEvents(), (Events{"A up #0 (200, 200)", "A click #0 (200, 200)"}));
    EXPECT_FALSE(EventSystem::Current().IsPointerPressed(0));
}

// What is on top decides which of two overlapping targets a pointer hits.
struct TopCase {
    const char* what;
    // Changes the finished scene before the raycast. An empty function leaves the default, in
    // which the target on the canvas made later is hit.
    std::function<void(SceneNode& under, SceneNode& over)> arrange;
    const char* expected;  // the hit node, or "" for none
};

// Both canvases start with sorting order 0, and then the one made later wins. The cases depart
// from that start, so a change of winner can be put down to what arrange did.
TEST_F(PointerEvents, TheTopmostRaycastTargetUnderThePointerIsHit) {
    const TopCase cases[] = {
        {"later sibling on the same canvas", [](SceneNode&, SceneNode&) {}, "over"},
        {"higher sorting order of its canvas",
         [](SceneNode& under, SceneNode&) { Canvas::Of(under)->sortingOrder = 200; }, "under"},
        {"a nested canvas overriding sorting",
         [](SceneNode& under, SceneNode&) {
             // Order 1 is enough here because the enclosing canvas has 0. The next case is the
             // counterpart: without overrideSorting even 500 has no effect, since the nested
             // canvas then sorts with its root.
             Canvas* nested = under.AddComponent<Canvas>();
             nested->overrideSorting = true;
             nested->sortingOrder = 1;
         },
         "under"},
        {"a nested canvas without override keeps its root's order",
         [](SceneNode& under, SceneNode&) { under.AddComponent<Canvas>()->sortingOrder = 500; }, "over"},
        {"not a raycast target",
         [](SceneNode&, SceneNode& over) { over.GetComponent<Image>()->raycastTarget = false; }, "under"},
        {"inactive", [](SceneNode&, SceneNode& over) { over.SetActive(false); }, "under"},
        {"graphic disabled",
         [](SceneNode&, SceneNode& over) { over.GetComponent<Image>()->SetEnabled(false); }, "under"},
        {"an alpha group letting raycasts through",
         [](SceneNode&, SceneNode& over) { over.AddComponent<AlphaGroup>()->blocksRaycasts = false; },
         "under"},
        {"an alpha group that is disabled",
         [](SceneNode&, SceneNode& over) {
             // Disabling the component takes its blocksRaycasts setting out of force, so the node
             // is hit as if it had no group. The setting is false so that a group still in force
             // would give "under".
             auto* group = over.AddComponent<AlphaGroup>();
             group->blocksRaycasts = false;
             group->SetEnabled(false);
         },
         "over"},
        {"its canvas disabled", [](SceneNode&, SceneNode& over) { Canvas::Of(over)->SetEnabled(false); },
         "under"},
        {"both hidden",
         [](SceneNode& under, SceneNode& over) {
             under.SetActive(false);
             over.SetActive(false);
         },
         ""},
    };
    for (const TopCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        Canvas* low = MakeCanvas("Low", 0);
        Canvas* high = MakeCanvas("High", 0);
        SceneNode* under = MakeTarget("under", low->Node(), {300, 300}, {200, 200});
        SceneNode* over = MakeTarget("over", high->Node(), {350, 350}, {200, 200});
        c.arrange(*under, *over);
        // The point lies in both targets: under covers 200 to 400 and over 250 to 450 on each
        // axis. That is what lets the cases that hide over fall back to under.
        SceneNode* hit = EventSystem::Current().Raycast({340, 340});
        EXPECT_EQ(hit ? std::string(hit->Name()) : std::string(), c.expected);
    }
}

// Two fingers tap in one frame, and each is resolved by its own position. The dialog covers x from
// 440 to 840, so it takes (460, 300), while (150, 300) lies only in the stick's 100 to 500.
TEST_F(PointerEvents, SortingOrderDecidesWhichOverlappingTargetGetsTheFinger) {
    Canvas* hud = MakeCanvas("Hud", 0);
    Canvas* popup = MakeCanvas("Popup", 200);
    MakeRecordingTarget("Stick", hud->Node(), {300, 300}, {400, 400});
    MakeRecordingTarget("Dialog", popup->Node(), {640, 360}, {400, 400});
    SceneNode* later = MakeRecordingTarget("LaterOnHud", hud->Node(), {450, 300}, {100, 100});

    Press(0, {460, 300});  // all three overlap here: the popup wins despite the later sibling on the hud
    Release(0, {460, 300});
    Press(1, {150, 300});  // only the stick
    Release(1, {150, 300});
    EXPECT_EQ(FrameEvents(),
              (Events{"Dialog down #0 (460, 300)", "Dialog up #0 (460, 300)", "Dialog click #0 (460, 300)",
                      "Stick down #1 (150, 300)", "Stick up #1 (150, 300)", "Stick click #1 (150, 300)"}));
    // With the popup inactive its dialog no longer takes part, and the order of siblings on the
    // hud decides: LaterOnHud comes after Stick and covers x from 400 to 500.
    popup->Node().SetActive(false);
    Press(0, {460, 300});
    EXPECT_EQ(FrameEvents(), (Events{"LaterOnHud down #0 (460, 300)"}));
    // The direct raycast must agree with the target that got the down.
    EXPECT_EQ(EventSystem::Current().Raycast({460, 300}), later);
}

// The pointer is over Icon, which has no handler. The search upward is done separately for down
// and click: down ends at Panel, while click already ends at Row, so one tap reaches two nodes.
TEST_F(PointerEvents, EachEventGoesToTheHitNodeOrItsNearestAncestorThatHandlesIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    SceneNode* panel = MakeTarget("Panel", canvas->Node(), {640, 360}, {600, 400});
    panel->AddComponent<PressRecorder>();
    panel->AddComponent<DragRecorder>();
    SceneNode* row = MakeTarget("Row", *panel, {640, 360}, {300, 100});
    row->AddComponent<ClickRecorder>();
    SceneNode* icon = MakeTarget("Icon", *row, {640, 360}, {50, 50});  // handles nothing itself

    Press(0, {640, 360});
    Release(0, {640, 360});
    EXPECT_EQ(FrameEvents(),
              (Events{"Panel down #0 (640, 360)", "Panel up #0 (640, 360)", "Row click #0 (640, 360)"}));

    // A handler that is disabled is passed over for the next one up.
    panel->GetComponent<PressRecorder>()->SetEnabled(false);
    // With Panel's recorder off, the search for a down handler goes on to the canvas node. The
    // click is unaffected because Row still handles it.
    canvas->Node().AddComponent<PressRecorder>();
    Press(0, {640, 360});
    Release(0, {640, 360});
    EXPECT_EQ(FrameEvents(),
              (Events{"Canvas down #0 (640, 360)", "Canvas up #0 (640, 360)", "Row click #0 (640, 360)"}));
    // A raycast reports the node that was hit, not the one that handles the events.
    EXPECT_EQ(EventSystem::Current().Raycast({640, 360}), icon);
}

// The press fixes who gets the up, so B sees nothing although the pointer ends over it. The
// release moves 400 pixels, past the drag threshold, so begin and drag come first, then up, then
// end.
TEST_F(PointerEvents, UpGoesToTheComponentThatGotTheDownWhereverThePointerIsReleased) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRecordingTarget("A", canvas->Node(), {200, 200}, {100, 100});
    MakeRecordingTarget("B", canvas->Node(), {600, 200}, {100, 100});
    Press(0, {200, 200});
    EXPECT_EQ(FrameEvents(), (Events{"A down #0 (200, 200)"}));
    Release(0, {600, 200});  // over B: A's drag ends there, and nobody is clicked
    EXPECT_EQ(FrameEvents(), (Events{"A begin #0 (600, 200) d(400, 0)", "A drag #0 (600, 200) d(400, 0)",
                                     "A up #0 (600, 200)", "A end #0 (600, 200)"}));
}

// One gesture that starts with a press on Button, and whether Button must have been clicked at its
// end.
struct ClickCase {
    const char* what;
    bool panelDrags;                     // the panel under the button handles drags
    std::vector<PointerSample> samples;  // after a press at (200, 200)
    bool clicks;
};

// A click depends on where the pointer is at the release and on whether another node began a drag,
// not on the path or the distance. Moving to (240, 230) is 50 pixels but stays inside the button's
// 150 to 250, and without a drag handler it still clicks. With the panel handling drags, 40 pixels
// to (200, 240) start its drag and cost the click, even though the pointer returns. A move of 5 by
// 5 is about 7.1 pixels, below the threshold of 10, and keeps it.
TEST_F(PointerEvents, AClickNeedsTheReleaseOverTheSameTargetAndNoDragOfAnotherNode) {
    const ClickCase cases[] = {
        {"released where pressed", true, {{0, {200, 200}, false}}, true},
        {"released elsewhere over the same target", false, {{0, {240, 230}, false}}, true},
        {"released over nothing", false, {{0, {900, 600}, false}}, false},
        {"released over another clickable", false, {{0, {600, 200}, false}}, false},
        {"out and back in before the release",
         false,
         {{0, {900, 600}, true}, {0, {200, 200}, true}, {0, {200, 200}, false}},
         true},
        {"dragged by the panel below it", true, {{0, {200, 240}, true}, {0, {200, 200}, false}}, false},
        {"moved less than the drag threshold", true, {{0, {205, 205}, false}}, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        Canvas* canvas = MakeCanvas("Canvas");
        SceneNode* panel = MakeTarget("Panel", canvas->Node(), {400, 300}, {800, 500});
        if (c.panelDrags) panel->AddComponent<DragRecorder>();
        MakeTarget("Button", *panel, {200, 200}, {100, 100})->AddComponent<ClickRecorder>();
        MakeTarget("Other", *panel, {600, 200}, {100, 100})->AddComponent<ClickRecorder>();
        Press(0, {200, 200});
        // The rows' samples state for themselves whether the pointer is still down, so they go
        // into the feed directly. They are delivered together with the press in the one frame
        // below.
        for (const PointerSample& s : c.samples)
            feed->Push(s);
        Frame();
        // The log may also hold drag lines of the panel, so the check looks for the button's click
        // instead of comparing the whole log.
        bool clicked = false;
        for (const std::string& line : PointerLog())
            clicked = clicked || line.starts_with("Button click");
        EXPECT_EQ(clicked, c.clicks);
        // Other must stay silent in every case: a release over a clickable that was not pressed
        // clicks neither it nor the button.
        for (const std::string& line : PointerLog())
            EXPECT_FALSE(line.starts_with("Other")) << line;
    }
}

// The pointer id keeps press, drag and delta apart. In one frame pointer 0 moves 30 to the right
// and pointer 1 moves 20 down, and each handler gets only its own delta.
TEST_F(PointerEvents, SeveralFingersAreTrackedApartByTheirPointerIds) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRecordingTarget("Left", canvas->Node(), {200, 200}, {200, 200});
    MakeRecordingTarget("Right", canvas->Node(), {1000, 200}, {200, 200});
    Press(0, {200, 200});
    Press(1, {1000, 200});
    EXPECT_EQ(FrameEvents(), (Events{"Left down #0 (200, 200)", "Right down #1 (1000, 200)"}));
    Move(0, {230, 200});  // both move; each drag has its own delta
    Move(1, {1000, 180});
    EXPECT_EQ(FrameEvents(),
              (Events{"Left begin #0 (230, 200) d(30, 0)", "Left drag #0 (230, 200) d(30, 0)",
                      "Right begin #1 (1000, 180) d(0, -20)", "Right drag #1 (1000, 180) d(0, -20)"}));
    // Right is clicked although it was dragged, because the drag belongs to the same node as the
    // click. The end of the drag follows the click.
    Release(1, {1000, 180});  // the second finger lifts first; the first stays held
    EXPECT_EQ(FrameEvents(),
              (Events{"Right up #1 (1000, 180)", "Right click #1 (1000, 180)", "Right end #1 (1000, 180)"}));
    // Lifting pointer 1 must not disturb the press of pointer 0.
    EXPECT_TRUE(EventSystem::Current().IsPointerPressed(0));
    // Lines follow the order of the queue across pointers: the press of -1 was queued before the
    // release of 0, so its down comes first.
    Press(-1, {1000, 200});  // the mouse is a pointer of its own
    Release(0, {230, 200});
    EXPECT_EQ(FrameEvents(), (Events{"Right down #-1 (1000, 200)", "Left up #0 (230, 200)",
                                     "Left click #0 (230, 200)", "Left end #0 (230, 200)"}));
}

// Each delta is taken from the previous sample, and the first one from the press, so together they
// give the whole way. For the first gesture (6, 8) + (4, 0) + (0, -8) + (-20, 0) is (-10, 0),
// which leads from (300, 300) to (290, 300).
TEST_F(PointerEvents, DragBeginsAtTheThresholdAndItsDeltasAddUpToTheMovement) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeTarget("Stick", canvas->Node(), {300, 300}, {400, 400})->AddComponent<DragRecorder>();
    EventSystem& events = EventSystem::Current();
    // The positions below are chosen for a threshold of 10, so the test stops here if the default
    // differs.
    ASSERT_FLOAT_EQ(events.dragThreshold, 10);
    Press(0, {300, 300});
    // The distance is the straight line, the root of 36 + 64, and reaching the threshold is
    // enough.
    Move(0, {306, 308});  // 10 px from the press exactly: the drag begins
    EXPECT_EQ(FrameEvents(),
              (Events{"Stick begin #0 (306, 308) d(6, 8)", "Stick drag #0 (306, 308) d(6, 8)"}));
    Move(0, {310, 308});  // several moves in one frame: one drag each
    Move(0, {310, 300});
    Move(0, {310, 300});  // no movement: no drag
    EXPECT_EQ(FrameEvents(),
              (Events{"Stick drag #0 (310, 308) d(4, 0)", "Stick drag #0 (310, 300) d(0, -8)"}));
    Release(0, {290, 300});  // the release's own movement is a drag first
    EXPECT_EQ(FrameEvents(), (Events{"Stick drag #0 (290, 300) d(-20, 0)", "Stick end #0 (290, 300)"}));

    // Just short of the threshold nothing drags, and the movement so far is in the first delta.
    Press(0, {300, 300});
    // The distance is the root of 36 + 62.41, about 9.92. The following move is reported from the
    // press as (0, 12) and not from this sample, which would give (-6, 4.1).
    Move(0, {306, 307.9f});
    EXPECT_EQ(FrameEvents(), Events{});
    Move(0, {300, 312});
    EXPECT_EQ(FrameEvents(),
              (Events{"Stick begin #0 (300, 312) d(0, 12)", "Stick drag #0 (300, 312) d(0, 12)"}));

    // The threshold is set while the second drag is still under way. Its release at the last
    // position adds no movement, so only the end follows. The new press alone starts no drag, but
    // the single pixel after it does.
    events.dragThreshold = 0;  // any movement drags
    Release(0, {300, 312});
    Press(0, {300, 300});
    Move(0, {301, 300});
    EXPECT_EQ(FrameEvents(), (Events{"Stick end #0 (300, 312)", "Stick begin #0 (301, 300) d(1, 0)",
                                     "Stick drag #0 (301, 300) d(1, 0)"}));
}

struct HeldCase {
    const char* what;
    // Runs between the down and the release, on the node that was pressed.
    std::function<void(SceneNode& node)> change;
    // The lines of the release frame alone; the down was checked in an earlier frame.
    Events atRelease;
};

// Whether the held button still gets its up is decided separately from the click, and by its state
// at the release. That is why disabling PressRecorder leaves the click, and why a node switched
// off and on again between two frames gets both.
TEST_F(PointerEvents, AnObjectDisabledWhileHeldGetsNoUp) {
    const HeldCase cases[] = {
        {"node deactivated", [](SceneNode& n) { n.SetActive(false); }, {}},
        {"parent deactivated", [](SceneNode& n) { n.Parent()->SetActive(false); }, {}},
        {"node destroyed", [](SceneNode& n) { Destroy(&n); }, {}},
        // Each component stands alone: the click handler beside it was not disabled.
        {"up handler disabled",
         [](SceneNode& n) { n.GetComponent<PressRecorder>()->SetEnabled(false); },
         {"Button click #0 (200, 200)"}},
        {"deactivated and active again before the release",
         [](SceneNode& n) {
             n.SetActive(false);
             n.SetActive(true);
         },
         {"Button up #0 (200, 200)", "Button click #0 (200, 200)"}},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewEngine();
        Canvas* canvas = MakeCanvas("Canvas");
        // Group stands between canvas and button, so the case that deactivates the parent leaves
        // the canvas itself active.
        SceneNode* group = SceneNode::Create("Group", &canvas->Node());
        group->AddComponent<UIRect>();
        SceneNode* button = MakeTarget("Button", *group, {200, 200}, {100, 100});
        button->AddComponent<PressRecorder>();
        button->AddComponent<ClickRecorder>();
        Press(0, {200, 200});
        EXPECT_EQ(FrameEvents(), (Events{"Button down #0 (200, 200)"}));
        c.change(*button);
        // The change is in force for a whole frame with the pointer still held before the release
        // is queued.
        Frame();
        Release(0, {200, 200});
        EXPECT_EQ(FrameEvents(), c.atRelease);
    }
}

// The target of a pointer is settled at its press. (800, 600) is outside A, so moving onto A and
// releasing there gives neither an up nor a click.
TEST_F(PointerEvents, APressOverNothingDeliversNothingEvenWhenReleasedOverATarget) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeRecordingTarget("A", canvas->Node(), {200, 200}, {100, 100});
    Press(0, {800, 600});
    Move(0, {200, 200});
    Release(0, {200, 200});
    EXPECT_EQ(FrameEvents(), Events{});
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI(1));  // never seen
    // The sample counts once a frame has taken it in, hence the Frame before the query.
    Press(1, {200, 200});
    Frame();
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI(1));
}

// Fails on the down but records the up, so a test can see that the press survived the exception.
class Thrower : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
    void OnPointerUp(const PointerEventData& e) override { testing::RecordPointer(*this, "up", e); }
};

// The exception must not get past the event system: Good gets its down later in the same frame,
// and Bad still gets the up that belongs to its failed down. One error line is expected, because
// only the down throws.
TEST_F(PointerEvents, AFailingHandlerIsLoggedAndTheOtherEventsStillArrive) {
    // Declared first, so it already collects when the frame below logs the failure.
    LogCapture capture;
    Canvas* canvas = MakeCanvas("Canvas");
    MakeTarget("Bad", canvas->Node(), {200, 200}, {100, 100})->AddComponent<Thrower>();
    MakeRecordingTarget("Good", canvas->Node(), {600, 200}, {100, 100});
    Press(0, {200, 200});
    Press(1, {600, 200});
    Release(0, {200, 200});
    EXPECT_EQ(FrameEvents(), (Events{"Good down #1 (600, 200)", "Bad up #0 (200, 200)"}));
    // The size is asserted because the next line reads element 0.
    ASSERT_EQ(capture.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(capture.Lines(LogLevel::Error)[0], "OnPointerDown of Bad (Thrower) failed: boom");
}

// The same button is blocked and freed in three ways. A tap that gets through sets levelClicked to
// 3; -1 stands for no click.
TEST_F(PointerEvents, AButtonClicksOnlyWhileInteractable) {
    Canvas* canvas = MakeCanvas("Canvas");
    SceneNode* node = MakeTarget("Play", canvas->Node(), {640, 360}, {200, 80});
    auto* button = node->AddComponent<Button>();
    int levelClicked = -1;
    // Captured by value, while levelClicked is captured by reference so that the listener can
    // report back to the test.
    int level = 3;
    button->onClick.AddListener(
        [&levelClicked, level] { levelClicked = level; });  // a closure, as level lists do
    auto tap = [&] {
        Press(0, {640, 360});
        Release(0, {640, 360});
        Frame();
    };
    tap();
    EXPECT_EQ(levelClicked, 3);

    struct Blocked {
        const char* what;
        std::function<void()> block, unblock;
    };
    // Added after the first tap, on the canvas node above the button. The other cases show that a
    // group left interactable does not block.
    AlphaGroup* group = canvas->Node().AddComponent<AlphaGroup>();
    const Blocked blocked[] = {
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"a group above not interactable", [&] { group->interactable = false; },
         [&] { group->interactable = true; }},
        {"button disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
    };
    for (const Blocked& b : blocked) {
        SCOPED_TRACE(b.what);
        // Without the reset the 3 from the tap before would fail the check after block even if
        // nothing was clicked.
        levelClicked = -1;
        b.block();
        tap();
        EXPECT_EQ(levelClicked, -1);
        // Undoing the change leaves the button usable for the next case, and the second tap shows
        // that it was the block that stopped the first one.
        b.unblock();
        tap();
        EXPECT_EQ(levelClicked, 3);
    }
}

// Keeps what each event told it.
class DataRecorder : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IPointerUpHandler {
public:
    // Copies in the order of arrival, so the values can be checked after the frame. Begin and end
    // of a drag are not handled here and leave no entry.
    std::vector<PointerEventData> seen;
    void OnPointerDown(const PointerEventData& e) override { seen.push_back(e); }
    void OnDrag(const PointerEventData& e) override { seen.push_back(e); }
    void OnPointerUp(const PointerEventData& e) override { seen.push_back(e); }
};

// Stick is seen through a camera and Pad lies on an overlay, so their events differ in
// pressEventCamera: the camera for the first and null for the second.
TEST_F(PointerEvents, EventDataCarriesThePressAndTheCameraToConvertPositionsWith) {
    SceneNode* eye = SceneNode::Create("Eye");
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    Canvas* seen = MakeCanvas("Seen");
    seen->renderMode = RenderMode::ScreenSpaceCamera;
    seen->worldCamera = camera;
    Canvas* overlay = MakeCanvas("Overlay", 1);
    // Left at the centre of its canvas, which is pixel (640, 360) on the 1280 x 720 screen. Its
    // 200 x 200 units cover 540 to 740 by 260 to 460, so the release at (600, 400) is still over
    // it.
    SceneNode* stick = SceneNode::Create("Stick", &seen->Node());
    stick->AddComponent<UIRect>()->SetSize({200, 200});
    stick->AddComponent<Image>();
    auto* inCamera = stick->AddComponent<DataRecorder>();
    auto* inOverlay =
        MakeTarget("Pad", overlay->Node(), {100, 100}, {100, 100})->AddComponent<DataRecorder>();

    // Pointer 0 moves 20 pixels, past the threshold, then about 72 more with its release, which
    // gives two drags before the up. Pointer 1 is only pressed.
    Press(0, {640, 360});
    Move(0, {660, 360});
    Release(0, {600, 400});
    Press(1, {100, 100});
    Frame();
    ASSERT_EQ(inCamera->seen.size(), 4u);  // down, drag, the release's drag, up
    // What the press fixed is the same in all four events, although the pointer has moved on.
    for (const PointerEventData& e : inCamera->seen) {
        EXPECT_EQ(e.pressEventCamera.get(), camera);
        EXPECT_EQ(e.pressPosition, Vector2(640, 360));
        EXPECT_EQ(e.pressTarget.get(), stick);
    }
    EXPECT_FALSE(inCamera->seen[0].dragging);
    EXPECT_TRUE(inCamera->seen[1].dragging);
    EXPECT_EQ(inCamera->seen[3].currentTarget.get(), stick);  // released over it
    Vector2 local;
    // Event 1 is the move to (660, 360), 20 pixels right of the stick's centre. Converting with
    // the camera from the event gives (20, 0) in the rectangle, since canvas units are pixels
    // here.
    ASSERT_TRUE(UIRect::ScreenPointToLocalPointInRectangle(*stick->GetComponent<UIRect>(),
                                                           inCamera->seen[1].position,
                                                           inCamera->seen[1].pressEventCamera.get(), local));
    EXPECT_NEAR(local.x, 20, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    // Pad was pressed and not moved, so it holds a down alone, with a delta of zero.
    ASSERT_EQ(inOverlay->seen.size(), 1u);
    EXPECT_EQ(inOverlay->seen[0].pressEventCamera.get(), nullptr);
    EXPECT_EQ(inOverlay->seen[0].delta, Vector2(0, 0));
}

}  // namespace
}  // namespace tumble
