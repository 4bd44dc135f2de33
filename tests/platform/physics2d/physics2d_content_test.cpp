/*
 * Loads 2D physics components from scene JSON and checks that they arrive both as component fields
 * and as shapes the world's queries can find. The tests go through the fixture class, which
 * registers a node list as a scene source and loads it on the shared engine. From there they read
 * fields off the nodes or ask Physics2D what lies at a point. Copies, a change of scene and the
 * text of content errors are checked the same way.
 */
#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/physics2d/physics2d_support.h"

namespace tumble {
namespace {

class Physics2DContent : public testing::Physics2DFixture {
protected:
    // Reuses one scene name, so a later call must replace the earlier source. The expected error
    // texts start with this name plus ".json".
    void LoadScene(Json nodes) {
        engine.Resources().RegisterSource("Scenes/Physics", Json{{"nodes", std::move(nodes)}});
        engine.LoadScene("Scenes/Physics");
    }
    // Turns the ContentError into its text so a test can compare the whole message. A load that
    // succeeds yields "(no error)", which then shows up in the failed comparison; other exception
    // types pass through.
    std::string SceneError(Json nodes) {
        try {
            LoadScene(std::move(nodes));
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(Physics2DContent, BodiesAndCollidersComeFromSceneFiles) {
    LoadScene(Json::array({
        {{"name", "Enemy"},
         {"position", {2, 3, 0}},
         {"layer", 8},
         {"components",
          {{{"type", "Rigidbody2D"},
            {"bodyType", "Kinematic"},
            {"gravityScale", 0.5},
            {"drag", 1},
            {"angularDrag", 2},
            {"freezeRotation", true}},
           {{"type", "BoxCollider2D"},
            {"size", {2, 1}},
            {"offset", {0, 0.5}},
            {"isTrigger", true},
            {"friction", 0.1},
            {"bounciness", 0.3}},
           {{"type", "CircleCollider2D"}, {"radius", 0.25}, {"enabled", false}}}},
         {"children",
          {{{"name", "Feet"}, {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.1}}}}}}}},
    }));
    SceneNode* enemy = engine.ActiveScene().Root(0);
    ASSERT_NE(enemy, nullptr);
    auto* body = enemy->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->gravityScale, 0.5f);
    EXPECT_EQ(body->drag, 1.0f);
    EXPECT_EQ(body->angularDrag, 2.0f);
    EXPECT_TRUE(body->freezeRotation);
    auto* box = enemy->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector2(2, 1));
    EXPECT_EQ(box->offset, Vector2(0, 0.5f));
    EXPECT_TRUE(box->isTrigger);
    // 0.1 and 0.3 have no exact binary form, so these two allow for rounding, while values such as
    // 0.5 can be compared exactly.
    EXPECT_FLOAT_EQ(box->friction, 0.1f);
    EXPECT_FLOAT_EQ(box->bounciness, 0.3f);
    auto* circle = enemy->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 0.25f);
    EXPECT_FALSE(circle->Enabled());

    // The loaded shapes are in the world where the file put them; the disabled one is not.
    EXPECT_EQ(testing::NameOf(Physics2D::OverlapCircle({2.9f, 3.9f}, 0.01f, 1 << 8)), "Enemy");
    // Feet has no position of its own and so stands at its parent's (2, 3). It answers on layer 0:
    // the parent's layer 8 does not pass down to children.
    EXPECT_EQ(testing::NameOf(Physics2D::OverlapCircle({2, 3}, 0.01f, 1 << 0)), "Feet");
    // The box spans y 3 to 4, so this circle reaches its lower edge. The disabled circle is
    // centred on the same point and would make the count 2.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 3}, 0.2f, 1 << 8).size(), 1u);
    Collider2D* feet = engine.ActiveScene().Root(0)->Find("Feet")->GetComponent<Collider2D>();
    // Feet has no Rigidbody2D, so its collider belongs to the body on the parent.
    EXPECT_EQ(feet->AttachedRigidbody(), body);
}

TEST_F(Physics2DContent, InstantiatedCopiesCarryTheColliderFields) {
    LoadScene(Json::array(
        {{{"name", "Template"},
          {"components", {{{"type", "BoxCollider2D"}, {"size", {3, 1}}, {"isTrigger", true}}}}}}));
    SceneNode* copy = Instantiate(*engine.ActiveScene().Root(0), Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
    auto* box = copy->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size, Vector2(3, 1));
    EXPECT_TRUE(box->isTrigger);
    // The serial identifies one component and must not be copied along with the fields.
    EXPECT_NE(box->Serial(), engine.ActiveScene().Root(0)->GetComponent<BoxCollider2D>()->Serial());
    // The query covers x 8.55 to 11.45, inside the copy's 8.5 to 11.5. The template ends at x 1.5,
    // so it cannot be the one counted.
    EXPECT_EQ(Physics2D::OverlapBoxAll({10, 0}, {2.9f, 0.5f}, 0).size(), 1u);
}

TEST_F(Physics2DContent, ASceneLeavesTheWorldWithItsNodesAndSurvivorsStay) {
    LoadScene(Json::array(
        {{{"name", "Wall"}, {"components", {{{"type", "BoxCollider2D"}}}}},
         {{"name", "Keeper"}, {"position", {5, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}}}));
    // Has to happen before the next load, which removes the remaining nodes. Root(1) is Keeper
    // because roots follow the order of the JSON array.
    DontDestroyOnLoad(engine.ActiveScene().Root(1));
    EXPECT_EQ(testing::NameOf(Physics2D::OverlapCircle({0, 0}, 0.1f)), "Wall");
    engine.Resources().RegisterSource("Scenes/Empty", Json{{"nodes", Json::array()}});
    engine.LoadScene("Scenes/Empty");
    EXPECT_EQ(testing::NameOf(Physics2D::OverlapCircle({0, 0}, 0.1f)), "none");
    EXPECT_EQ(testing::NameOf(Physics2D::OverlapCircle({5, 0}, 0.1f)), "Keeper");
}

TEST_F(Physics2DContent, BadFieldsNameTheFileAndThePlace) {
    struct Case {
        const char* name;
        Json component;
        std::string expected;
    };
    // Each case spoils one field of a single component, so the paths differ only in their last
    // part.
    const Case cases[] = {
        {"unknown body type",
         {{"type", "Rigidbody2D"}, {"bodyType", "Floating"}},
         "Scenes/Physics.json: at /nodes/0/components/0/bodyType: 'Floating' is not a RigidbodyType2D"},
        {"size of one number",
         {{"type", "BoxCollider2D"}, {"size", {1}}},
         "Scenes/Physics.json: at /nodes/0/components/0/size: expected 2 numbers"},
        {"radius as text",
         {{"type", "CircleCollider2D"}, {"radius", "big"}},
         "Scenes/Physics.json: at /nodes/0/components/0/radius: expected a number, found a string"},
        {"unknown member",
         {{"type", "BoxCollider2D"}, {"mass", 3}},
         "Scenes/Physics.json: at /nodes/0/components/0/mass: BoxCollider2D has no field 'mass'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The component is alone on the only node, which is where both zeros in the expected path
        // come from.
        EXPECT_EQ(SceneError(Json::array({{{"name", "Broken"}, {"components", {c.component}}}})), c.expected);
    }
}

}  // namespace
}  // namespace tumble
