#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/physics3d/detail/bullet_memory.h"
#include "platform/physics3d/physics3d_support.h"

namespace tumble {
namespace {

using detail::BulletBlockCounts;
using detail::BulletBlocks;

TEST(BulletMemory, FreedBlocksAreHandedOutAgainByTheirSizeAndHugeOnesAreNot) {
    void* first = btAlignedAlloc(200, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    btAlignedFree(first);
    const BulletBlockCounts before = BulletBlocks();
    void* again = btAlignedAlloc(180, 16);  // the same class of size
    EXPECT_EQ(again, first);
    void* other = btAlignedAlloc(3000, 16);  // another class: none freed yet, or one freed earlier
    static_cast<char*>(other)[2999] = 1;     // all of it is usable (ASan checks)
    const BulletBlockCounts after = BulletBlocks();
    EXPECT_EQ(after.reused + after.fromSystem, before.reused + before.fromSystem + 2);
    EXPECT_GE(after.reused, before.reused + 1);
    btAlignedFree(other);
    btAlignedFree(again);
    // Past the largest class a block goes back to the system at once.
    void* huge = btAlignedAlloc(1 << 20, 16);
    static_cast<char*>(huge)[(1 << 20) - 1] = 1;
    btAlignedFree(huge);
    const size_t system = BulletBlocks().fromSystem;
    btAlignedFree(btAlignedAlloc(1 << 20, 16));
    EXPECT_EQ(BulletBlocks().fromSystem, system + 1);
}

// A ball that comes near a box and goes away again, step after step: Bullet makes the pair's algorithm each
// time it comes and frees it as it goes; after the first visits nothing more comes from the system.
class BulletMemoryInAWorld : public testing::EngineFixture {};

TEST_F(BulletMemoryInAWorld, PairsThatComeAndGoTakeNothingNewOnceWarm) {
    testing::Box3("Box", {0, 0, 0}, {1, 1, 1});
    Rigidbody* ball = testing::FallingBall("Ball", {0, 1.2f, 0}, 0.5f);
    ball->useGravity = false;
    ball->Node().AddComponent<BoxCollider>()->center = Vector3(0, 0.6f, 0);  // a compound of two parts
    auto visit = [&](int32_t times) {
        for (int32_t i = 0; i < times; ++i) {
            ball->Node().SetPosition({0, 0.95f, 0});
            Frame();
            ball->Node().SetPosition({50, 1.2f, 0});
            Frame();
        }
    };
    visit(5);
    const size_t warm = BulletBlocks().fromSystem;
    const size_t reusedBefore = BulletBlocks().reused;
    visit(20);
    EXPECT_EQ(BulletBlocks().fromSystem, warm);
    EXPECT_GT(BulletBlocks().reused, reusedBefore) << "the pair's blocks came back";
}

}  // namespace
}  // namespace tumble
