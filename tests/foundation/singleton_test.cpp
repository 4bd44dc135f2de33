/*
 * Exercises the singleton bases through small managers whose OnInit counts its own calls, which
 * shows how an instance came about. The component kinds are read through Instance() after a test
 * has placed a component, registered a template or done neither; the fixed log line tells whether
 * a node had to be made on the spot. Loading the empty scene then shows which instances outlive a
 * scene change. The asset kind is fed from registered sources under Data, and the plain class runs
 * without an engine.
 */
#include <gtest/gtest.h>

#include "foundation/singleton.h"
#include "foundation/singleton_class.h"
#include "foundation/singleton_mono.h"
#include "foundation/singleton_so.h"
#include "platform/content/registration.h"
#include "support/engine_fixture.h"

namespace tumble {

class AlphaMgr : public Singleton<AlphaMgr> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};
class MonoMgr : public SingletonMono<MonoMgr> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};
class KeptMgr : public SingletonMonoDontDestory<KeptMgr> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};
class TableSO : public SingletonSO<TableSO> {
public:
    int inits = 0;
    int32_t size = 0;
    void OnInit() override { ++inits; }
};
class PlainMgr : public SingletonClass<PlainMgr> {
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};

TUMBLE_REGISTER(AlphaMgr) {
    t.Base<Component>();
}
TUMBLE_REGISTER(MonoMgr) {
    t.Base<Component>();
}
TUMBLE_REGISTER(KeptMgr) {
    t.Base<Component>();
}
TUMBLE_REGISTER(TableSO) {
    t.Base<Asset>().Field("size", &TableSO::size);
}

namespace {

using Lines = std::vector<std::string>;
// Logged when Instance() finds nothing to use and makes a new node; counting this line counts such
// creations.
const std::string kMadeOnTheSpot = "<color=green>GameLog:</color> Singleton===临时创建的单例===";

class Singletons : public testing::EngineFixture {
protected:
    void SetUp() override {
        // LoadNextScene() loads by index, so index 0 must name a registered scene. It has no
        // nodes, so whatever is found after the load has survived from before.
        engine.Project().scenes = {"Scenes/Empty"};
        engine.Resources().RegisterSource("Scenes/Empty", Json{{"nodes", Json::array()}});
    }
    void LoadNextScene() { engine.LoadScene(0); }
};

TEST_F(Singletons, ASceneComponentIsPreferredAndGetsNoInit) {
    // A usable template is registered as well, so the test fails if Instance() turns to it before
    // the component already in the scene.
    engine.Resources().RegisterSource("Singleton/AlphaMgr",
                                      Json{{"node", {{"components", {{{"type", "AlphaMgr"}}}}}}});
    SceneNode* placed = SceneNode::Create("placed");
    // On an inactive node the creation call is held back until activation, so the component is
    // fully in place before it registers.
    placed->SetActive(false);
    AlphaMgr* mgr = placed->AddComponent<AlphaMgr>();
    placed->SetActive(true);  // its creation call registers it and marks it to survive
    EXPECT_EQ(AlphaMgr::Instance(), mgr);
    // A placed component of this kind registers itself without OnInit; the tests below show one
    // init when Instance() does the making.
    EXPECT_EQ(mgr->inits, 0);
    EXPECT_EQ(placed->GetScene(), &engine.SurvivorScene());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Singletons, ATemplateIsPreferredToAFreshNode) {
    engine.Resources().RegisterSource(
        "Singleton/AlphaMgr",
        Json{{"node", {{"name", "FromTemplate"}, {"components", {{{"type", "AlphaMgr"}}}}}}});
    AlphaMgr* mgr = AlphaMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->Node().Name(), "FromTemplate");
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_FALSE(log.Contains(kMadeOnTheSpot));
    LoadNextScene();
    EXPECT_EQ(AlphaMgr::Instance(), mgr);
}

TEST_F(Singletons, WithoutSceneComponentOrTemplateAFreshNodeIsMadeAndLogged) {
    AlphaMgr* mgr = AlphaMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->Node().Name(), "AlphaMgr");
    EXPECT_EQ(mgr->inits, 1);
    EXPECT_EQ(log.Lines(), (Lines{kMadeOnTheSpot}));
    EXPECT_EQ(AlphaMgr::Instance(), mgr);
    LoadNextScene();
    EXPECT_EQ(AlphaMgr::Instance(), mgr);
}

TEST_F(Singletons, ADuplicateDestroysItsOwnNode) {
    AlphaMgr* first = AlphaMgr::Instance();
    SceneNode* second = SceneNode::Create("second");
    // The Ref watches the whole node, since the duplicate takes its node with it and not just
    // itself.
    Ref<SceneNode> ref(second);
    second->AddComponent<AlphaMgr>();
    // Destruction waits for the end of a frame; a zero-length frame is enough.
    engine.Frame(0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(AlphaMgr::Instance(), first);
}

TEST_F(Singletons, ADestroyedInstanceIsReplacedOnTheNextRead) {
    AlphaMgr* first = AlphaMgr::Instance();
    DestroyImmediate(&first->Node());
    AlphaMgr* second = AlphaMgr::Instance();
    ASSERT_NE(second, nullptr);
    // Two creation lines prove the replacement. Comparing `second` with `first` would not, because
    // a freed address can be handed out again.
    EXPECT_EQ(log.Count(kMadeOnTheSpot), 2u);
}

TEST_F(Singletons, MonoTwoPlacedComponentsKeepTheFirstFoundAndTheOtherLeaves) {
    SceneNode* a = SceneNode::Create("a");
    SceneNode* b = SceneNode::Create("b");
    a->SetActive(false);
    b->SetActive(false);
    MonoMgr* first = a->AddComponent<MonoMgr>();
    MonoMgr* second = b->AddComponent<MonoMgr>();
    Ref<SceneNode> refB(b);
    // Both become active together, as in a loaded scene: the first read finds `first`.
    a->SetActive(true);
    b->SetActive(true);
    engine.Frame(0);
    EXPECT_EQ(MonoMgr::Instance(), first);
    EXPECT_FALSE(refB);
    (void)second;
    // The exact number depends on how often this component is registered and claimed, so the test
    // asks for at least one init.
    EXPECT_GE(first->inits, 1);
}

TEST_F(Singletons, MonoInitRunsAgainForEachRegistration) {
    // Made inside Instance: the creation call registers it (init), claims it (init), then Instance inits.
    MonoMgr* mgr = MonoMgr::Instance();
    EXPECT_EQ(mgr->inits, 3);
    EXPECT_EQ(log.Lines(), (Lines{kMadeOnTheSpot}));
}

TEST_F(Singletons, MonoDiesWithItsSceneDontDestroySurvives) {
    MonoMgr* mono = MonoMgr::Instance();
    KeptMgr* kept = KeptMgr::Instance();
    EXPECT_EQ(kept->Node().Name(), "KeptMgr");
    Ref<MonoMgr> monoRef(mono);
    LoadNextScene();
    EXPECT_FALSE(monoRef);
    EXPECT_EQ(KeptMgr::Instance(), kept);
    MonoMgr* fresh = MonoMgr::Instance();
    EXPECT_NE(fresh, nullptr);
    // The three creations are the first MonoMgr, the KeptMgr and the MonoMgr made after the load.
    // Reading KeptMgr again adds none, because it survived.
    EXPECT_EQ(log.Count(kMadeOnTheSpot), 3u);
}

TEST_F(Singletons, DataAssetSingletonTakesTheFirstAssetUnderData) {
    // B is registered before A, yet A with size 1 is taken, so the first asset is not the one
    // registered first.
    engine.Resources().RegisterSource("Data/B", Json{{"type", "TableSO"}, {"size", 2}});
    engine.Resources().RegisterSource("Data/A", Json{{"type", "TableSO"}, {"size", 1}});
    TableSO* table = TableSO::Instance();
    EXPECT_EQ(table->size, 1);
    EXPECT_EQ(table->inits, 1);
    EXPECT_EQ(log.Lines(), (Lines{"<color=green>GameLog:</color> 找到的第一个"}));
    EXPECT_EQ(TableSO::Instance(), table);
}

TEST_F(Singletons, DataAssetSingletonWithoutAssetsMakesAnEmptyOneAndSaysSo) {
    TableSO* table = TableSO::Instance();
    ASSERT_NE(table, nullptr);
    // No source fills the field, so it keeps its default of 0.
    EXPECT_EQ(table->size, 0);
    EXPECT_EQ(log.Lines(LogLevel::Error), (Lines{"<color=red>GameLog:</color> 临时创建的单例"}));
}

// A plain TEST without the fixture: PlainMgr has no registration and needs no running engine.
TEST(SingletonClassTest, MadeOnceWithItsInit) {
    PlainMgr* a = PlainMgr::Instance();
    EXPECT_EQ(PlainMgr::Instance(), a);
    EXPECT_EQ(a->inits, 1);
}

}  // namespace
}  // namespace tumble
