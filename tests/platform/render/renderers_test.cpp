/*
 * Exercises the renderer components and the particle system through a real Engine: who owns a
 * material, line geometry, emission and stopping, and loading from content followed by copying.
 * Most cases build nodes in code, change a component and then run frames, because destruction and
 * particle simulation take effect in frames and not in the calls that ask for them. Refs are used
 * to see whether an object is still alive, and the log capture to check reported errors. Particle
 * tests use steps of 0.125 s, which a float holds exactly, so the counts of emitted and expired
 * particles do not depend on rounding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap_renderer.h"

namespace tumble {
namespace {

class Renderers : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;

    // Registers the material's source and loads it. Later loads of the same path are expected to
    // give this same object, so tests can compare pointers to tell the shared asset from a
    // renderer's copy.
    Material* Glow() {
        engine.Resources().RegisterSource("Materials/Glow",
                                          {{"type", "Material"}, {"floats", {{"_GlowIntensity", 0}}}});
        return Resources::Load<Material>("Materials/Glow");
    }
};

TEST_F(Renderers, GetMaterialMakesTheRendererItsOwnCopyOnce) {
    Material* shared = Glow();
    auto* lit = SceneNode::Create("Chest")->AddComponent<MeshRenderer>();
    auto* other = SceneNode::Create("Door")->AddComponent<MeshRenderer>();
    lit->SetSharedMaterial(shared);
    other->SetSharedMaterial(shared);
    EXPECT_FALSE(lit->HasOwnMaterial());

    // The first call replaces the shared material with a copy that the renderer owns. From then on
    // SharedMaterial gives the copy as well, so the original pointer has to be kept to compare
    // against.
    Material* own = lit->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Glow (Instance)");
    EXPECT_EQ(lit->GetMaterial(), own) << "later calls return the same copy";
    EXPECT_EQ(lit->SharedMaterial(), own);
    // The value is written to the copy only: the asset and the Door renderer that still uses it
    // must keep 0.
    own->SetFloat("_GlowIntensity", 2);
    EXPECT_EQ(shared->GetFloat("_GlowIntensity"), 0);
    EXPECT_EQ(other->SharedMaterial()->GetFloat("_GlowIntensity"), 0);
    EXPECT_EQ(own->renderQueue, 3000);

    // The Ref does not keep the material alive; it turns false once the material is destroyed.
    // Destroy waits for the end of the frame, so a frame has to run before the check.
    Ref<Material> copy(own);
    Destroy(&lit->Node());
    engine.Frame(0.1f);
    EXPECT_FALSE(copy) << "the copy goes with its renderer";
    EXPECT_NE(Resources::Load<Material>("Materials/Glow"), nullptr);
}

TEST_F(Renderers, ACopyOfARendererWithItsOwnMaterialOwnsACopyThatOutlivesTheOriginal) {
    Material* shared = Glow();
    auto* original = SceneNode::Create("Chest")->AddComponent<MeshRenderer>();
    original->SetSharedMaterial(shared);
    original->GetMaterial()->SetFloat("_GlowIntensity", 2);
    auto* plain = SceneNode::Create("Door")->AddComponent<MeshRenderer>();
    plain->SetSharedMaterial(shared);

    // Instantiate treats the two cases differently: a material the renderer owns is duplicated
    // with its current values, while a shared one is referenced by the copy as it is. Sharing the
    // owned one would leave the copy with a dead material as soon as the original is destroyed.
    auto* copy = Instantiate(original->Node())->GetComponent<MeshRenderer>();
    auto* plainCopy = Instantiate(plain->Node())->GetComponent<MeshRenderer>();
    ASSERT_TRUE(copy->HasOwnMaterial());
    EXPECT_NE(copy->SharedMaterial(), original->SharedMaterial());
    EXPECT_EQ(copy->SharedMaterial()->GetFloat("_GlowIntensity"), 2);
    EXPECT_FALSE(plainCopy->HasOwnMaterial());
    EXPECT_EQ(plainCopy->SharedMaterial(), shared);

    // Destroying the original first shows that the two owned materials have separate lifetimes.
    // The plain copy is checked again at the end, since the shared asset must survive both
    // destructions.
    Destroy(&original->Node());
    engine.Frame(0.1f);
    ASSERT_NE(copy->SharedMaterial(), nullptr) << "the original took only its own copy with it";
    EXPECT_EQ(copy->SharedMaterial()->GetFloat("_GlowIntensity"), 2);

    Ref<Material> copyMaterial(copy->SharedMaterial());
    Destroy(&copy->Node());
    engine.Frame(0.1f);
    EXPECT_FALSE(copyMaterial) << "the copy's material goes with the copy";
    EXPECT_EQ(plainCopy->SharedMaterial(), shared);
}

TEST_F(Renderers, WithoutAMaterialGetMaterialMakesADefaultOne) {
    auto* r = SceneNode::Create("Mask")->AddComponent<MeshRenderer>();
    Material* made = r->GetMaterial();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->shader, "Sprites/Default");
    Material* given = Material::Create("Sprites/Default");
    // SetMaterial hands over a material that already counts as the renderer's own, so GetMaterial
    // returns it without making another copy.
    r->SetMaterial(given);
    EXPECT_EQ(r->GetMaterial(), given) << "a material set as the renderer's own is used as it is";
}

TEST_F(Renderers, LinePositionsWidthsAndColours) {
    auto* line = SceneNode::Create("TrajectoryLine")->AddComponent<LineRenderer>();
    // The node is moved off the origin so that world and local positions differ: point (1, 2, 3)
    // stays as it is while useWorldSpace is true and becomes (11, 2, 3) when it is false.
    line->Node().SetPosition(Vector3(10, 0, 0));
    line->SetPositionCount(2);
    line->SetPosition(1, Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    // Valid indices are 0 and 1. A write outside them is dropped and a read gives the zero vector;
    // both log an error that names the node, the index and the count, and neither throws.
    line->SetPosition(2, Vector3(9, 9, 9));
    EXPECT_EQ(line->GetPosition(5), Vector3(0, 0, 0));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "TrajectoryLine (LineRenderer): position 2 is out of range (the line has 2)",
                  "TrajectoryLine (LineRenderer): position 5 is out of range (the line has 2)"}));
    EXPECT_EQ(line->WorldPosition(1), Vector3(1, 2, 3));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), Vector3(11, 2, 3));

    line->SetStartWidth(0.05f);
    line->SetEndWidth(0.01f);
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.05f);
    EXPECT_FLOAT_EQ(line->EndWidth(), 0.01f);
    // Halfway between 0.05 and 0.01 the width is 0.03.
    EXPECT_NEAR(line->WidthAt(0.5f), 0.03f, 1e-6f);
    line->widthCurve = AnimationCurve::Linear(0, 1, 1, 0.5f);
    // A width is the curve's value times the multiplier: 1 * 0.2 = 0.2 at the start and 0.5 * 0.2
    // = 0.1 at the end.
    line->widthMultiplier = 0.2f;
    EXPECT_FLOAT_EQ(line->StartWidth(), 0.2f);
    EXPECT_FLOAT_EQ(line->EndWidth(), 0.1f);

    // Start and end colours are read from the two ends of the gradient, so the end takes its green
    // from the colour keys and its 0.25 from the alpha keys.
    line->colorGradient.SetKeys({{Color{1, 0, 0, 1}, 0}, {Color{0, 1, 0, 1}, 1}}, {{1, 0}, {0.25f, 1}});
    EXPECT_EQ(line->StartColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(line->EndColor(), (Color{0, 1, 0, 0.25f}));
}

TEST_F(Renderers, AHugeEmissionRateFillsTheSystemUpToItsMaximum) {
    // More particles owed in a frame than any integer holds still means "as many as fit".
    auto* burst = SceneNode::Create("Burst")->AddComponent<ParticleSystem>();
    burst->emissionRate = 1e30f;
    burst->maxParticles = 4;
    // One frame owes 1e30 * 0.125 = 1.25e29 particles, so the number has to be limited before it
    // is turned into an integer.
    engine.RunFrames(1, 0.125f);
    EXPECT_EQ(burst->ParticleCount(), 4);
    // Clearing makes all four places free again, and the next frame fills them.
    burst->Clear();
    engine.RunFrames(1, 0.125f);
    EXPECT_EQ(burst->ParticleCount(), 4);
}

TEST_F(Renderers, StoppingAParticleSystemEndsEmittingAndLetsItsParticlesLiveOut) {
    SceneNode* trail = SceneNode::Create("Trail");
    auto* main = trail->AddComponent<ParticleSystem>();
    SceneNode* sparks = SceneNode::Create("Sparks", trail);
    sparks->SetActive(false);  // inactive children are stopped too
    auto* child = sparks->AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {main, child}) {
        // At 8 particles a second a frame of 0.125 s emits exactly one, and a lifetime of 0.5 s
        // spans four frames.
        p->emissionRate = 8;
        p->startLifetime = 0.5f;
    }
    EXPECT_TRUE(main->IsPlaying());  // plays on awake
    EXPECT_FALSE(child->IsPlaying()) << "its node never became active";
    // The child is set playing by hand because its inactive node never started it. It still emits
    // nothing, but Stop on the parent now has a state to change in it.
    child->Play(false);
    engine.RunFrames(3, 0.125f);  // one particle a frame
    EXPECT_EQ(main->ParticleCount(), 3);
    EXPECT_EQ(child->ParticleCount(), 0) << "an inactive system does not simulate";

    main->Stop();
    EXPECT_FALSE(main->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_TRUE(main->IsAlive());
    // The particles came in frames 1, 2 and 3 and last four frames each, so they go in frames 5, 6
    // and 7. After frame 6 one is left, and after frame 7 the system is no longer alive.
    engine.RunFrames(3, 0.125f);  // the two oldest reach their lifetime; nothing new comes
    EXPECT_EQ(main->ParticleCount(), 1);
    EXPECT_TRUE(main->IsAlive());
    engine.RunFrames(1, 0.125f);
    EXPECT_EQ(main->ParticleCount(), 0);
    EXPECT_FALSE(main->IsAlive());
}

TEST_F(Renderers, AParticleSystemThatDoesNotLoopStopsEmittingAfterItsDuration) {
    auto* burst = SceneNode::Create("Burst")->AddComponent<ParticleSystem>();
    burst->looping = false;
    burst->duration = 0.2f;
    burst->emissionRate = 10;
    burst->startLifetime = 1;
    burst->Simulate(0.1f);
    // The step is longer than the emission time that remains. The first step emitted 0.1 * 10 = 1
    // particle, and only 0.1 s of this one lies within the duration, which adds one more: 2 in
    // all, not 4.
    burst->Simulate(0.3f);
    EXPECT_EQ(burst->ParticleCount(), 2);
    EXPECT_FALSE(burst->IsEmitting());
    // Playing lasts longer than emitting: it ends when the last particle has gone, which the next
    // step of 1 s brings about.
    EXPECT_TRUE(burst->IsPlaying());
    burst->Simulate(1.0f);
    EXPECT_FALSE(burst->IsPlaying());
    burst->maxParticles = 1;
    burst->Play(false);
    // Play starts the duration afresh. This step owes 0.2 * 10 = 2 particles, and the maximum of 1
    // cuts that down.
    burst->Simulate(0.2f);
    EXPECT_EQ(burst->ParticleCount(), 1) << "capped by maxParticles";
}

// The stop action must wait until emission has ended and the last particle has expired, and it
// must also run when there were no particles at all. Each case gets its own node.
TEST_F(Renderers, AParticleSystemThatPlayedOutRunsItsStopActionOnce) {
    struct Case {
        const char* name;
        ParticleSystemStopAction action;
        bool particlesFirst;  // particles were emitted before the stop
        bool alive;           // the node afterwards
        // Compared only when the node is still alive, so its value has no effect in the destroy
        // cases.
        bool active;
    };
    const Case cases[] = {
        {"nothing: the node stays", ParticleSystemStopAction::None, true, true, true},
        {"disable: the node goes inactive", ParticleSystemStopAction::Disable, true, true, false},
        {"destroy: the node goes", ParticleSystemStopAction::Destroy, true, false, false},
        {"destroy, stopped before any particle", ParticleSystemStopAction::Destroy, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* node = SceneNode::Create("Trail");
        const Ref<SceneNode> ref(node);
        auto* system = node->AddComponent<ParticleSystem>();
        system->emissionRate = 8;
        system->startLifetime = 0.25f;
        system->stopAction = c.action;
        // Two frames emit two particles that last two frames each. The frame after Stop removes
        // the first and leaves the second, so the action must not have run yet; the frames after
        // that remove the second and trigger it.
        if (c.particlesFirst) engine.RunFrames(2, 0.125f);
        system->Stop();
        if (c.particlesFirst) {
            engine.RunFrames(1, 0.125f);
            ASSERT_TRUE(ref);
            EXPECT_TRUE(ref->ActiveSelf()) << "a particle still lives";
        }
        engine.RunFrames(2, 0.125f);
        EXPECT_EQ(static_cast<bool>(ref), c.alive);
        if (ref) {
            EXPECT_EQ(ref->ActiveSelf(), c.active);
            // A surviving node is removed, and the frame below carries that out, so the next case
            // starts without it.
            Destroy(ref.get());
        }
        engine.RunFrames(1, 0.125f);
    }
}

TEST_F(Renderers, EveryRendererLoadsFromContentAndIsCopiedByInstantiate) {
    // The scene refers to this material and the sprite by path, so both sources are registered
    // before the scene is loaded.
    Glow();
    engine.Resources().RegisterSource("Sprites/Arrow", {{"type", "Sprite"}, {"rect", {0, 0, 32, 8}}});
    engine.Resources().RegisterSource(
        "Scenes/Range",
        {{"nodes",
          {{{"name", "Arrow"},
            {"components",
             {{{"type", "SpriteRenderer"},
               {"sprite", {{"asset", "Sprites/Arrow"}}},
               {"color", {1, 1, 1, 0.3}},
               {"flipX", true},
               {"sortingLayerName", "Walls"},
               {"sortingOrder", -1},
               {"enabled", false}},
              {{"type", "MeshRenderer"}, {"material", {{"asset", "Materials/Glow"}}}, {"sortingOrder", 5}},
              {{"type", "LineRenderer"},
               {"positions", {{0, 0, 0}, {1, 1, 0}}},
               {"useWorldSpace", false},
               {"startWidth", 0.05},
               {"endWidth", 0.01}},
              {{"type", "ParticleSystem"}, {"looping", false}, {"emissionRate", 4}},
              {{"type", "TilemapRenderer"}, {"sortingLayerName", "Walls"}}}}}}}});
    engine.LoadScene("Scenes/Range");
    SceneNode* arrow = engine.ActiveScene().Root(0);
    // The loaded node and a copy of it go through the same checks, so a field that is read from
    // content but left out of copying fails on the second pass.
    for (SceneNode* node : {arrow, Instantiate(*arrow)}) {
        auto* sprite = node->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->GetSprite(), nullptr);
        EXPECT_EQ(sprite->GetSprite()->Width(), 32);
        EXPECT_FLOAT_EQ(sprite->color.a, 0.3f);
        EXPECT_TRUE(sprite->flipX);
        // The content does not mention flipY, so it must keep its default.
        EXPECT_FALSE(sprite->flipY);
        EXPECT_EQ(sprite->sortingLayerName, "Walls");
        EXPECT_EQ(sprite->sortingOrder, -1);
        EXPECT_FALSE(sprite->Enabled());
        auto* mesh = node->GetComponent<MeshRenderer>();
        // The copy still points at the asset itself, because nothing asked for a material of its
        // own.
        EXPECT_EQ(mesh->SharedMaterial(), Resources::Load<Material>("Materials/Glow"));
        EXPECT_EQ(mesh->sortingOrder, 5);
        auto* line = node->GetComponent<LineRenderer>();
        EXPECT_EQ(line->PositionCount(), 2u);
        EXPECT_FALSE(line->useWorldSpace);
        EXPECT_FLOAT_EQ(line->StartWidth(), 0.05f);
        EXPECT_FLOAT_EQ(line->EndWidth(), 0.01f);
        auto* particles = node->GetComponent<ParticleSystem>();
        EXPECT_FALSE(particles->looping);
        EXPECT_EQ(particles->emissionRate, 4);
        auto* tiles = node->GetComponent<TilemapRenderer>();
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->sortingLayerName, "Walls");
    }
}

}  // namespace
}  // namespace tumble
