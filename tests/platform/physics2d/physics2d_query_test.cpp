/*
 * Pins down what the 2D rays, lines, overlaps and box casts answer, against geometry worked out by
 * hand. The table tests start a new Engine for each case so that one target is alone in the world,
 * while the fixture tests build several colliders in one world and compare names, order and
 * distances. EveryQuery wraps the query functions as callables taking a mask, which lets the layer
 * and enabled-state rules run over the whole list. Colliders are queried right after they are
 * made, without running a frame first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics2d/physics2d_support.h"

namespace tumble {
namespace {

using testing::Box;
using testing::Circle;
using testing::NameOf;
using testing::NodeAt;

class Physics2DQuery : public testing::Physics2DFixture {};

// Keeps the order of the hits, so comparing the names also checks the sorting.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits)
        names.push_back(NameOf(hit.collider.get()));
    return names;
}
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const auto* c : colliders)
        names.push_back(NameOf(c));
    return names;
}

// A plain TEST rather than the fixture, because each case brings its own Engine.
TEST(Physics2DQueryShapes, RaysMeetTheExactSurfaceOfEachShape) {
    struct Case {
        const char* name;
        // A function and not a ready collider, since the helpers create nodes on the current
        // engine and that engine only exists once the loop reaches the case.
        std::function<void()> build;  // makes one collider named "target"
        Vector2 origin, direction;
        // In world units whatever the length of the direction: from y 5 along (0, -3) the top side
        // at 0.5 is 4.5 away, not 1.5.
        float distance;
        Vector2 point, normal;
    };
    const Case cases[] = {
        {"unit box from the left",
         [] {
             Box("target", {0, 0});
         },
         {-5, 0},
         {1, 0},
         4.5f,
         {-0.5f, 0},
         {-1, 0}},
        {"unit box from above, direction not unit",
         [] {
             Box("target", {0, 0});
         },
         {0, 5},
         {0, -3},
         4.5f,
         {0, 0.5f},
         {0, 1}},
        {"circle",
         [] {
             Circle("target", {0, 0}, 0.5f);
         },
         {-5, 0},
         {1, 0},
         4.5f,
         {-0.5f, 0},
         {-1, 0}},
        {"box on a node turned a quarter",
         [] {
             BoxCollider2D* box = Box("target", {0, 0}, {1, 3});
             // The quarter turn lays the side of length 3 along x, so the left face is at -1.5 and
             // the ray travels 5 - 1.5 = 3.5.
             box->Node().SetEulerAngles(Vector3(0, 0, 90));
         },
         {-5, 0},
         {1, 0},
         3.5f,
         {-1.5f, 0},
         {-1, 0}},
        {"box on a scaled node",
         [] {
             BoxCollider2D* box = Box("target", {0, 0});
             // Scaling x by 2 moves the left face from -0.5 to -1, which shortens the ray to 4.
             box->Node().SetLocalScale(Vector3(2, 1, 1));
         },
         {-5, 0},
         {1, 0},
         4.0f,
         {-1, 0},
         {-1, 0}},
        {"box with an offset",
         [] {
             // The offset shifts the shape and not the node: the left face is at 1 - 0.5 = 0.5, so
             // the distance is 5.5.
             Box("target", {0, 0})->offset = Vector2(1, 0);
         },
         {-5, 0},
         {1, 0},
         5.5f,
         {0.5f, 0},
         {-1, 0}},
        {"circle on a child of a moved parent",
         [] {
             SceneNode* parent = NodeAt("parent", {10, 0});
             // The position is local when a parent is given: (10, 0) + (-10, 2) puts the centre at
             // (0, 2). With radius 1 the lowest point is at y 1, 6 above the ray's start.
             SceneNode* child = NodeAt("target", {-10, 2}, parent);
             child->AddComponent<CircleCollider2D>()->radius = 1;
         },
         {0, -5},
         {0, 1},
         6.0f,
         {0, 1},
         {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must exist before build runs, and takes the target with it when the iteration ends.
        Engine local;
        c.build();
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_EQ(NameOf(hit.collider.get()), "target");
        EXPECT_FLOAT_EQ(hit.distance, c.distance);
        // Absolute tolerances, because several expected coordinates are 0 and a relative
        // comparison leaves almost no room there.
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-5f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f);
    }
}

TEST_F(Physics2DQuery, TheUnitBoxIsHitAtExactlyFourAndAHalf) {
    Box("box", {0, 0});
    // Compared exactly on purpose: 4.5 is representable in a float, so even a tiny margin around
    // the shape would show.
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}).distance, 4.5f);
    EXPECT_EQ(Physics2D::Linecast({-5, 0}, {5, 0}).distance, 4.5f);
    const auto all = Physics2D::RaycastAll({-5, 0}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].distance, 4.5f);
}

TEST_F(Physics2DQuery, NothingIsFoundWithinBox2DsPolygonSkin) {
    // Each query passes 0.005 from a unit box at the origin: inside Box2D's 0.01 skin, outside the box.
    Box("box", {0, 0});
    EXPECT_FALSE(Physics2D::Raycast({-5, 0.505f}, {1, 0}));
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0.505f}, {1, 0}).empty());
    EXPECT_FALSE(Physics2D::Linecast({-5, -0.505f}, {5, -0.505f}));
    // The query box has its left side at 1.005 - 0.5 = 0.505, which leaves the same 0.005 gap as
    // the rays above.
    EXPECT_EQ(Physics2D::OverlapBox({1.005f, 0}, {1, 1}, 0), nullptr);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0, 1.005f}, {1, 1}, 0).empty());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 1.005f}, 0.5f), nullptr);
    EXPECT_FALSE(Physics2D::BoxCast({-5, 1.005f}, {1, 1}, 0, {1, 0}, 10));
    EXPECT_TRUE(Physics2D::BoxCastAll({-5, 1.005f}, {1, 1}, 0, {1, 0}, 10).empty());
}

TEST_F(Physics2DQuery, ShapesThatTouchOverlap) {
    Box("box", {0, 0});
    // Both boxes have a side at x 0.5, so they share an edge and no area.
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({1, 0}, {1, 1}, 0)), "box");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({0, 1}, 0.5f)), "box");
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({1.01f, 0}, {1, 1}, 0)), "none");
    // A box turned 45 degrees reaches sqrt(0.5) from its centre along x.
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0.5f + 0.70f, 0}, {1, 1}, 45)), "box");
    // sqrt(0.5) is about 0.707. At 0.70 the corner reaches 0.007 into the box, at 0.72 it falls
    // about 0.013 short.
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({0.5f + 0.72f, 0}, {1, 1}, 45)), "none");
}

// Each query, asked so that it would find the collider named "target" at the origin (unit box).
struct QueryCase {
    const char* name;
    // Only the mask varies; place, size and length are fixed by EveryQuery. Returns whether the
    // target is among the answers.
    std::function<bool(LayerMask)> finds;
};

// Building the list runs no query. A test can therefore build it once and call the entries again
// after changing the collider.
std::vector<QueryCase> EveryQuery() {
    // The two helpers are captured by copy below, because the returned functions outlive this
    // call.
    auto hits = [](const std::vector<RaycastHit2D>& all) {
        for (const auto& hit : all)
            if (NameOf(hit.collider.get()) == "target") return true;
        return false;
    };
    auto has = [](const std::vector<Collider2D*>& all) {
        for (const auto* c : all)
            if (NameOf(c) == "target") return true;
        return false;
    };
    return {
        {"Raycast",
         [](LayerMask m) {
             return NameOf(Physics2D::Raycast({-5, 0}, {1, 0}, 10, m).collider.get()) == "target";
         }},
        {"RaycastAll",
         [hits](LayerMask m) {
             return hits(Physics2D::RaycastAll({-5, 0}, {1, 0}, 10, m));
         }},
        {"Linecast",
         [](LayerMask m) {
             return NameOf(Physics2D::Linecast({-5, 0}, {5, 0}, m).collider.get()) == "target";
         }},
        {"LinecastAll",
         [hits](LayerMask m) {
             return hits(Physics2D::LinecastAll({-5, 0}, {5, 0}, m));
         }},
        {"OverlapCircle",
         [](LayerMask m) {
             return NameOf(Physics2D::OverlapCircle({0, 0.9f}, 0.5f, m)) == "target";
         }},
        {"OverlapCircleAll",
         [has](LayerMask m) {
             return has(Physics2D::OverlapCircleAll({0, 0.9f}, 0.5f, m));
         }},
        {"OverlapBox",
         [](LayerMask m) {
             // The query box starts at x 0.9 - 0.5 = 0.4 and so overlaps the target by 0.1.
             return NameOf(Physics2D::OverlapBox({0.9f, 0}, {1, 1}, 0, m)) == "target";
         }},
        {"OverlapBoxAll",
         [has](LayerMask m) {
             return has(Physics2D::OverlapBoxAll({0.9f, 0}, {1, 1}, 30, m));
         }},
        {"BoxCast",
         [](LayerMask m) {
             return NameOf(Physics2D::BoxCast({-5, 0}, {1, 1}, 30, {1, 0}, 10, m).collider.get()) == "target";
         }},
        {"BoxCastAll",
         [hits](LayerMask m) {
             return hits(Physics2D::BoxCastAll({-5, 0}, {1, 1}, 30, {1, 0}, 10, m));
         }},
        {"BoxCastAll at distance 0",
         [hits](LayerMask m) {
             // With no distance to travel, the cast has to find what the box already overlaps
             // where it stands.
             return hits(Physics2D::BoxCastAll({0.9f, 0}, {1, 1}, 0, {1, 0}, 0, m));
         }},
    };
}

TEST_F(Physics2DQuery, EveryQueryTestsTheMaskAgainstTheCollidersOwnNodeLayer) {
    // The collider sits on a child on layer 8 while its body's node is on layer 0.
    SceneNode* body = NodeAt("body", {0, 0});
    body->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    SceneNode* child = NodeAt("target", {0, 0}, body);
    child->SetLayer(8);
    // A trigger on purpose: the mask rules hold for triggers as they do for solid colliders.
    child->AddComponent<BoxCollider2D>()->isTrigger = true;
    for (const QueryCase& q : EveryQuery()) {
        SCOPED_TRACE(q.name);
        EXPECT_TRUE(q.finds(1 << 8));
        EXPECT_TRUE(q.finds(LayerMask::Everything()));
        EXPECT_TRUE(q.finds(Physics2D::kDefaultRaycastLayers));
        // Layer 0 is the layer of the body's node. A query that took the layer from the attached
        // body would wrongly find the target here.
        EXPECT_FALSE(q.finds(1 << 0));
        EXPECT_FALSE(q.finds(~(1 << 8)));
        // An empty mask names no layer, so nothing can match.
        EXPECT_FALSE(q.finds(0));
    }
    // Moved after the earlier queries and without a step in between, so the new layer has to count
    // from the next query on.
    child->SetLayer(2);  // "Ignore Raycast" is left out of the default mask
    for (const QueryCase& q : EveryQuery()) {
        SCOPED_TRACE(q.name);
        EXPECT_FALSE(q.finds(Physics2D::kDefaultRaycastLayers));
        EXPECT_TRUE(q.finds(1 << 2));
    }
}

TEST_F(Physics2DQuery, DisabledCollidersAndInactiveNodesAreNeverFoundTriggersAre) {
    BoxCollider2D* target = Box("target", {0, 0});
    // One list serves all the states below, as each entry asks the world afresh when called.
    const auto all = EveryQuery();
    auto expectAll = [&](bool found, const char* state) {
        for (const QueryCase& q : all) {
            SCOPED_TRACE(std::string(q.name) + " with the collider " + state);
            EXPECT_EQ(q.finds(LayerMask::Everything()), found);
        }
    };
    expectAll(true, "solid");
    target->isTrigger = true;
    expectAll(true, "a trigger");
    target->SetEnabled(false);
    expectAll(false, "disabled");
    target->SetEnabled(true);
    expectAll(true, "enabled again");
    target->Node().SetActive(false);
    expectAll(false, "on an inactive node");
    // Active again before the size changes; otherwise the inactive node alone would explain why
    // nothing is found.
    target->Node().SetActive(true);
    // A width of 0 leaves no area. The collider is still enabled and active, yet no query may
    // report it.
    target->size = Vector2(0, 1);
    Physics2D::SyncTransforms();
    expectAll(false, "without area");
}

TEST_F(Physics2DQuery, AllAnswersGoByDistanceThenByCreationOrder) {
    // Made out of distance order; "twinA" and "twinB" stand at the same distance.
    Box("far", {6, 0});
    // Both twins have their left side at x 2.5; only their heights differ. twinB is made first, so
    // creation order and alphabetical order disagree and the test can tell which one is used.
    Box("twinB", {3, 0}, {1, 4});
    Box("near", {1, 0});
    Box("twinA", {3, 0}, {1, 2});
    // Lies against the direction of the casts, so only the wide overlap queries reach it.
    Box("behind", {-3, 0});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)),
              (std::vector<std::string>{"near", "twinB", "twinA", "far"}));
    // The line ends at x 3, past the twins' side at 2.5 but short of far's at 5.5.
    EXPECT_EQ(Names(Physics2D::LinecastAll({0, 0}, {3, 0})),
              (std::vector<std::string>{"near", "twinB", "twinA"}));
    EXPECT_EQ(Names(Physics2D::BoxCastAll({-1, 0}, {0.5f, 0.5f}, 10, {1, 0}, 20)),
              (std::vector<std::string>{"near", "twinB", "twinA", "far"}));
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider.get()), "near");
    // Starts beyond near, which ends at x 1.5, so the tie between the twins decides the single
    // answer.
    EXPECT_EQ(NameOf(Physics2D::Raycast({2, 0}, {1, 0}, 10).collider.get()), "twinB");
    EXPECT_EQ(NameOf(Physics2D::BoxCast({2, 0}, {0.2f, 0.2f}, 0, {1, 0}, 10).collider.get()), "twinB");
    // Overlaps have no distance: creation order.
    EXPECT_EQ(Names(Physics2D::OverlapBoxAll({2, 0}, {20, 1}, 0)),
              (std::vector<std::string>{"far", "twinB", "near", "twinA", "behind"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3, 0}, 0.1f)), (std::vector<std::string>{"twinB", "twinA"}));
    EXPECT_EQ(NameOf(Physics2D::OverlapBox({3, 0}, {0.1f, 0.1f}, 0)), "twinB");
    // The circle spans x -3 to 7 and reaches all five boxes. The first one made wins, not the one
    // closest to the centre.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({2, 0}, 5)), "far");
}

TEST_F(Physics2DQuery, ACastThatStartsInsideAColliderReportsItAtDistanceZeroFromTheOrigin) {
    Box("around", {0, 0}, {2, 2});
    Circle("ahead", {5, 0}, 1);
    struct Case {
        const char* name;
        std::vector<RaycastHit2D> hits;
    };
    // The queries run while this table is filled, so both colliders must already exist. The checks
    // after the loop pick rows by index and depend on their order.
    const Case cases[] = {
        {"RaycastAll", Physics2D::RaycastAll({0.5f, 0.25f}, {2, 0}, 10)},
        {"LinecastAll", Physics2D::LinecastAll({0.5f, 0.25f}, {6.5f, 0.25f})},
        {"BoxCastAll", Physics2D::BoxCastAll({0.5f, 0.25f}, {0.5f, 0.5f}, 0, {1, 0}, 10)},
        {"BoxCastAll overlapping at the start only",
         Physics2D::BoxCastAll({1.1f, 0.25f}, {0.5f, 0.5f}, 0, {1, 0}, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Names(c.hits), (std::vector<std::string>{"around", "ahead"}));
        EXPECT_EQ(c.hits[0].distance, 0.0f);
        EXPECT_GT(c.hits[1].distance, 0.0f);
        // No side is crossed at the start, so the normal is the reversed cast direction at unit
        // length: a cast along (2, 0) gives (-1, 0).
        EXPECT_EQ(c.hits[0].normal, Vector2(-1, 0));
    }
    // The hit point is where the cast starts. In the last row that is the centre of the moving box
    // at x 1.1, outside the collider, which ends at x 1; only the box's left part, from 0.85,
    // overlaps it.
    EXPECT_EQ(cases[0].hits[0].point, Vector2(0.5f, 0.25f));
    EXPECT_EQ(cases[3].hits[0].point, Vector2(1.1f, 0.25f));
    // A ray starting on the surface counts as inside; one leaving it does not meet it again.
    const RaycastHit2D onSurface = Physics2D::Raycast({1, 0}, {1, 0}, 10);
    EXPECT_EQ(NameOf(onSurface.collider.get()), "around");
    EXPECT_EQ(onSurface.distance, 0.0f);
    // A start just 0.001 off the surface is already outside, so the next collider is the answer.
    EXPECT_EQ(NameOf(Physics2D::Raycast({1.001f, 0}, {1, 0}, 10).collider.get()), "ahead");
    // The single answer of a cast from inside is the containing collider.
    EXPECT_EQ(NameOf(Physics2D::Linecast({0, 0}, {6, 0}).collider.get()), "around");
}

TEST_F(Physics2DQuery, ZeroDistancesAndDirectionsAnswerWhatOverlapsWhereTheCastStands) {
    Box("here", {0, 0});
    Box("ahead", {3, 0});
    EXPECT_EQ(Names(Physics2D::BoxCastAll({0.9f, 0}, {1, 1}, 0, {1, 0}, 0)),
              (std::vector<std::string>{"here"}));
    // A zero direction gives the cast nowhere to go, so the distance of 10 has no effect.
    EXPECT_EQ(Names(Physics2D::BoxCastAll({0.9f, 0}, {1, 1}, 0, {0, 0}, 10)),
              (std::vector<std::string>{"here"}));
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 0)), (std::vector<std::string>{"here"}));
    EXPECT_EQ(Names(Physics2D::LinecastAll({3, 0}, {3, 0})), (std::vector<std::string>{"ahead"}));
    // x 1.5 lies in the gap between the boxes, which runs from 0.5 to 2.5.
    EXPECT_TRUE(Physics2D::RaycastAll({1.5f, 0}, {0, 0}, 10).empty());
    // A negative distance finds nothing and is not a cast backwards: going 1 to the left, the
    // box's side would move from 1.25 to 0.25 and meet "here".
    EXPECT_TRUE(Physics2D::BoxCastAll({1.5f, 0}, {0.5f, 0.5f}, 0, {1, 0}, -1).empty());
}

TEST_F(Physics2DQuery, RaysAndLinesStopAtTheirLength) {
    Box("box", {0, 0});
    EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {-0.51f, 0}));
    // An end point exactly on the surface still counts, as does a ray whose length equals the
    // distance in the last check of this group.
    EXPECT_TRUE(Physics2D::Linecast({-5, 0}, {-0.5f, 0}));
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.49f));
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 4.5f));
    // An infinite ray reaches far away (it stops at kMaxDistance).
    Box("far", {5000, 0});
    // Starts past the first box, whose side is at 0.5, so the one hit can only be the far box.
    EXPECT_EQ(Physics2D::RaycastAll({0.6f, 0}, {1, 0}).size(), 1u);
    EXPECT_FLOAT_EQ(Physics2D::Raycast({0.6f, 0}, {1, 0}).distance, 5000 - 0.5f - 0.6f);
}

TEST(Physics2DQueryShapes, BoxCastsEndWhereTheBoxesTouch) {
    struct Case {
        // The distance is how far the box's centre travels, so for flat sides it is the gap less
        // both half widths: 5 - 0.5 - 0.25 = 4.25.
        const char* name;
        std::function<void()> build;  // makes one collider named "target"
        Vector2 center, size;
        float angle;
        Vector2 direction;
        float distance;
        // Example for the square coming down at x 0.3: it spans 0.05 to 0.55 and the target ends
        // at 0.5, so they share 0.05 to 0.5 with its middle at 0.275.
        Vector2 point, normal;
    };
    // From the centre of the 0.5 square to its corner, about 0.354; this is its reach along x when
    // turned by 45 degrees.
    const float halfDiagonal = 0.25f * std::sqrt(2.0f);
    // Both coordinates, apart from the sign, of the point at 45 degrees on a circle of radius 0.5.
    const float r = 0.5f / std::sqrt(2.0f);
    auto unitBox = [] { Box("target", {0, 0}); };
    auto unitCircle = [] { Circle("target", {0, 0}, 0.5f); };
    // The diagonal approach is the least obvious row. The gap is 3.25 along x and 3.15 along y, so
    // y closes first and the left side is met when x closes, after 3.25 * sqrt(2) of travel. The
    // centre is then at y -0.65 and the square spans -0.9 to -0.4; it shares -0.5 to -0.4 with the
    // target, whose middle is -0.45.
    const Case cases[] = {
        // Flat sides meeting: the point is the middle of the stretch they share.
        {"square against a box", unitBox, {-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, 4.25f, {-0.5f, 0}, {-1, 0}},
        {"square against a box, off centre",
         unitBox,
         {-5, 0.1f},
         {0.5f, 0.5f},
         0,
         {1, 0},
         4.25f,
         {-0.5f, 0.1f},
         {-1, 0}},
        {"square sliding down onto a box edge",
         unitBox,
         {0.3f, 4},
         {0.5f, 0.5f},
         0,
         {0, -1},
         3.25f,
         {0.275f, 0.5f},
         {0, 1}},
        {"diagonal approach meeting a side",
         unitBox,
         {-4, -3.9f},
         {0.5f, 0.5f},
         0,
         {1, 1},
         std::sqrt(2.0f) * 3.25f,
         {-0.5f, -0.45f},
         {-1, 0}},
        {"turned square, corner first",
         unitBox,
         {-5, 0},
         {0.5f, 0.5f},
         45,
         {1, 0},
         4.5f - halfDiagonal,
         {-0.5f, 0},
         {-1, 0}},
        {"square against a turned box's corner",
         [] {
             // Turned by 45 degrees, the unit box points a corner at the square, sqrt(0.5) from
             // its centre.
             Box("target", {0, 0})->Node().SetEulerAngles(Vector3(0, 0, 45));
         },
         {-5, 0},
         {0.5f, 0.5f},
         0,
         {1, 0},
         5 - 0.25f - std::sqrt(0.5f),
         {-std::sqrt(0.5f), 0},
         {-1, 0}},
        {"square against a circle", unitCircle, {-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, 4.25f, {-0.5f, 0}, {-1, 0}},
        {"square's corner against a circle",
         unitCircle,
         {-3, -3},
         {0.5f, 0.5f},
         0,
         {1, 1},
         (2.75f - r) * std::sqrt(2.0f),
         {-r, -r},
         {-0.70710678f, -0.70710678f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        c.build();
        const RaycastHit2D hit = Physics2D::BoxCast(c.center, c.size, c.angle, c.direction, 20);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-5f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-5f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f);
        const auto all = Physics2D::BoxCastAll(c.center, c.size, c.angle, c.direction, 20);
        ASSERT_EQ(all.size(), 1u);
        // Exact on purpose: the single and the "All" form must give identical numbers for the same
        // cast.
        EXPECT_EQ(all[0].distance, hit.distance);
        EXPECT_EQ(all[0].point, hit.point);
        // The cast ends where it touches: a hair shorter misses.
        EXPECT_FALSE(Physics2D::BoxCast(c.center, c.size, c.angle, c.direction, c.distance - 1e-3f));
    }
    // A new world for the exact checks, since those of the loop are gone with their cases.
    Engine local;
    Box("target", {0, 0});
    EXPECT_EQ(Physics2D::BoxCast({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, 20).distance, 4.25f);
    // A limit equal to the distance is enough for a hit.
    EXPECT_TRUE(Physics2D::BoxCast({-5, 0}, {0.5f, 0.5f}, 0, {1, 0}, 4.25f));
    EXPECT_FALSE(Physics2D::BoxCast({-5, 0}, {0.5f, 0.5f}, 0, {-1, 0}, 20));
    // Grazing counts as touching, as for overlaps; passing a hair above does not.
    EXPECT_FLOAT_EQ(Physics2D::BoxCast({-5, 0.75f}, {0.5f, 0.5f}, 0, {1, 0}, 20).distance, 4.25f);
    // The half heights add up to 0.25 + 0.5 = 0.75, so this cast passes 0.001 above the target.
    EXPECT_FALSE(Physics2D::BoxCast({-5, 0.751f}, {0.5f, 0.5f}, 0, {1, 0}, 20));
}

TEST_F(Physics2DQuery, CollidersMadeSinceTheLastStepAreFoundWithTheirFieldsAsSetAfterAdding) {
    SceneNode* node = NodeAt("late", {0, 0});
    auto* box = node->AddComponent<BoxCollider2D>();
    // Size and offset change only after AddComponent has returned, so the shape in the world must
    // follow the fields as they stand at the query.
    box->size = Vector2(4, 1);
    box->offset = Vector2(0, 2);
    // The box now covers x -2 to 2 and y 1.5 to 2.5. The point at x 1.9 needs the new size, and
    // the empty origin below needs the new offset.
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({1.9f, 2}, 0.01f)), "late");
    EXPECT_EQ(NameOf(Physics2D::OverlapCircle({0, 0}, 0.01f)), "none");
}

}  // namespace
}  // namespace tumble
