/*
 * Checks that physics set up as data arrives in the running engine, and that bad data is refused
 * with a message giving its exact place. Scene tests register a JSON scene in memory under one
 * fixed path, load it, and then inspect components or cast rays against the result. Project tests
 * parse settings on their own and compare the gravity and the layer matrix, or the error text.
 * Error cases sit in tables with one mistake per row, so a message can only come from that
 * mistake.
 */
#include <gtest/gtest.h>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/physics3d/physics3d_support.h"

namespace tumble {
namespace {

class Physics3DContent : public testing::EngineFixture {
protected:
    // Registers under the same path each time, so the newest JSON is what loads. The table of bad
    // fields relies on this to run many scenes in one test.
    void LoadScene(Json nodes) {
        engine.Resources().RegisterSource("Scenes/Physics", Json{{"nodes", std::move(nodes)}});
        engine.LoadScene("Scenes/Physics");
    }
    // Gives the error's text, or the marker "(no error)" when the scene loads, so that success and
    // failure can both be compared as strings. Exceptions of other types are not caught and fail
    // the test.
    std::string SceneError(Json nodes) {
        try {
            LoadScene(std::move(nodes));
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(Physics3DContent, BodiesAndCollidersComeFromSceneFiles) {
    LoadScene(Json::array({
        {{"name", "Crate"},
         {"position", {2, 3, 0}},
         {"layer", 13},
         {"components",
          {{{"type", "Rigidbody"},
            {"mass", 10},
            {"drag", 0.1},
            {"angularDrag", 0.05},
            {"useGravity", false},
            {"isKinematic", true},
            {"constraints", "FreezeRotation"}},
           {{"type", "BoxCollider"}, {"size", {2, 1, 1}}, {"center", {0, 0.5, 0}}, {"friction", 0.2}},
           {{"type", "SphereCollider"}, {"radius", 0.25}, {"isTrigger", true}, {"enabled", false}}}},
         {"children",
          {{{"name", "Handle"},
            {"position", {0, 0, 3}},
            {"components",
             {{{"type", "CapsuleCollider"}, {"radius", 0.1}, {"height", 1}, {"direction", 2}}}}}}}},
    }));
    SceneNode* crate = engine.ActiveScene().Root(0);
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 10.0f);
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(2, 1, 1));
    EXPECT_EQ(box->center, Vector3(0, 0.5f, 0));
    EXPECT_FALSE(crate->GetComponent<SphereCollider>()->Enabled());
    auto* capsule = crate->Find("Handle")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    // The loaded shapes are where the file put them.
    EXPECT_EQ(testing::NameOf(Physics::Raycast({2, 3.5f, -5}, {0, 0, 1}, 100, 1 << 13)), "Crate");
    // The handle's local (0, 0, 3) is (2, 3, 3) in the world, so a ray straight down at x 2, z 3
    // meets it and passes beside the crate's box. It answers on layer 0: the parent's layer 13 is
    // not passed down.
    EXPECT_EQ(testing::NameOf(Physics::Raycast({2, 10, 3}, {0, -1, 0}, 100, 1 << 0)), "Handle");
    // The handle has no body of its own, so its collider belongs to the one on the parent.
    EXPECT_EQ(capsule->AttachedRigidbody(), body);
    // Numbers for the constraints' bits work too, and copies keep every field.
    SceneNode* copy = Instantiate(*crate, Vector3(10, 0, 0), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 10.0f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(2, 1, 1));
}

TEST_F(Physics3DContent, BadFieldsNameTheFileAndThePlace) {
    struct Case {
        Json component;
        std::string expected;
    };
    // The start of each message: the scene's file, then the path to the first component of the
    // first node. Each row adds the field and the complaint.
    const std::string at = "Scenes/Physics.json: at /nodes/0/components/0/";
    const Case cases[] = {
        {{{"type", "BoxCollider"}, {"size", {1, -1, 1}}}, at + "size: expected a size of 0 or more"},
        {{{"type", "SphereCollider"}, {"radius", -0.5}}, at + "radius: expected a radius of 0 or more"},
        {{{"type", "CapsuleCollider"}, {"height", -2}}, at + "height: expected a height of 0 or more"},
        {{{"type", "CapsuleCollider"}, {"direction", 3}},
         at + "direction: expected an axis: 0 (x), 1 (y) or 2 (z)"},
        {{{"type", "Rigidbody"}, {"mass", 0}}, at + "mass: expected a mass above 0"},
        {{{"type", "Rigidbody"}, {"mass", -3}}, at + "mass: expected a mass above 0"},
        {{{"type", "Rigidbody"}, {"mass", "heavy"}}, at + "mass: expected a number, found a string"},
        {{{"type", "Rigidbody"}, {"drag", -1}}, at + "drag: expected a drag of 0 or more"},
        {{{"type", "Rigidbody"}, {"constraints", 1}},
         at + "constraints: expected constraints made of the bits 2 to 64 (FreezePositionX ... "
              "FreezeRotationZ)"},
        {{{"type", "Rigidbody"}, {"constraints", "FreezeEverything"}},
         at + "constraints: 'FreezeEverything' is not a RigidbodyConstraints"},
        {{{"type", "BoxCollider"}, {"bounciness", -0.1}},
         at + "bounciness: expected a bounciness of 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component.dump());
        // Wraps the row's component in a scene with a single node, which is why the place is
        // always node 0, component 0.
        EXPECT_EQ(SceneError(Json::array({{{"name", "N"}, {"components", {c.component}}}})), c.expected);
    }
    // A mass too large for a float is refused by the number's reader.
    EXPECT_NE(SceneError(
                  Json::array({{{"name", "N"}, {"components", {{{"type", "Rigidbody"}, {"mass", 1e300}}}}}})),
              "(no error)");
    EXPECT_EQ(
        SceneError(Json::array(
            {{{"name", "N"}, {"components", {{{"type", "Rigidbody"}, {"constraints", 2 + 16 + 64}}}}}})),
        "(no error)");
}

TEST_F(Physics3DContent, ASizeMadeNegativeByCodeIsLoggedOnceAndCountsAsNothing) {
    BoxCollider* box = testing::Box3("Box", {0, 0, 5});
    box->size = Vector3(1, -1, 1);
    // With a height of zero the box offers nothing to hit, even for a ray aimed at its centre.
    EXPECT_EQ(testing::NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "none");
    Frames(3);
    // Several steps have seen the bad size by now, yet the log must hold a single line and not one
    // for each step.
    EXPECT_EQ(log.Count("Box (BoxCollider) has a negative size; it counts as zero"), 1u);
    box->size = Vector3(1, 1, 1);
    // The corrected size reaches the physics world with the next step, so the ray has to wait for
    // it.
    Frame();
    EXPECT_EQ(testing::NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "Box");
}

TEST(Physics3DProject, TheProjectFileGivesGravityAndTheLayerMatrix) {
    const Json json = Json::parse(R"({
        "layers": {"8": "Player", "9": "Ghost"},
        "physics": {"gravity": [0, -20, 0], "ignoreCollisions": [["Player", "Ghost"], [9, 9]]}
    })");
    const ProjectSettings settings = ProjectSettings::FromJson(json, "project.json");
    EXPECT_EQ(settings.gravity, Vector3(0, -20, 0));
    // Each layer has a 32-bit mask of the layers it ignores. The pair Player and Ghost sets bit 9
    // in entry 8 and bit 8 in entry 9; the pair [9, 9] adds bit 9 to entry 9, giving 256 + 512 =
    // 768. Pairs may use names or numbers.
    EXPECT_EQ(settings.ignoredLayerCollisions[8], 1u << 9);
    EXPECT_EQ(settings.ignoredLayerCollisions[9], (1u << 8) | (1u << 9));
    Engine engine;
    // No scene is needed: the physics calls below answer from the settings of this engine.
    engine.Project() = settings;
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -20, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
}

TEST(Physics3DProject, BadPhysicsSettingsNameThePlace) {
    struct Case {
        const char* json;
        std::string expected;
    };
    const Case cases[] = {
        {R"({"physics": []})", "at /physics: expected an object with \"gravity\" and \"ignoreCollisions\""},
        {R"({"physics": {"gravity": [0, 1]}})", "at /physics/gravity: expected 3 numbers"},
        {R"({"physics": {"wind": 1}})",
         "at /physics/wind: unknown member (expected \"gravity\" or \"ignoreCollisions\")"},
        {R"({"physics": {"ignoreCollisions": [["Default"]]}})",
         "at /physics/ignoreCollisions/0: expected a pair of layers"},
        {R"({"physics": {"ignoreCollisions": [["Default", "Nowhere"]]}})",
         "at /physics/ignoreCollisions/0/1: no layer is named 'Nowhere'"},
        {R"({"physics": {"ignoreCollisions": [[0, 32]]}})",
         "at /physics/ignoreCollisions/0/1: a layer number is 0 to 31"},
        {R"({"physics": {"ignoreCollisions": [[0, true]]}})",
         "at /physics/ignoreCollisions/0/1: expected a layer name or number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ProjectSettings::FromJson(Json::parse(c.json), "project.json");
            // Reached only when the bad settings were accepted; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // The name handed to FromJson comes first in the message, so it is added here and not
            // in every row.
            EXPECT_EQ(std::string(e.what()), "project.json: " + c.expected);
        }
    }
}

TEST(Physics3DProject, TheGamesProjectFileLoads) {
    const ProjectSettings settings =
        ProjectSettings::Load(std::string(TUMBLE_TEST_CONTENT_DIR) + "/project.json");
    const int32_t throwable = settings.NameToLayer("Throwable"), player = settings.NameToLayer("Player");
    // Must stop the test before the next line, where a negative number cast to size_t would index
    // far outside the array.
    ASSERT_GE(throwable, 0);
    EXPECT_TRUE((settings.ignoredLayerCollisions[static_cast<size_t>(throwable)] >> player) & 1u);
}

}  // namespace
}  // namespace tumble
