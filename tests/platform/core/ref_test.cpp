/*
 * Tests Ref, a reference to an Object that reads as empty once its target is destroyed. It finds
 * the target through a slot index, and slots are reused, so the tests also check that a new object
 * in an old slot is not mistaken for the former target.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace tumble {
namespace {

struct Thing : Object {};
struct Named {
    virtual ~Named() = default;
};
struct NamedThing : Object, Named {};

TEST(Ref, ReadsEmptyOnceTheTargetDies) {
    auto thing = std::make_unique<Thing>();
    Ref<Thing> ref(thing.get());
    // Converting to a base type keeps following the same target, so both refs empty together.
    Ref<Object> base = ref;
    EXPECT_EQ(ref.get(), thing.get());
    EXPECT_TRUE(base);
    thing.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(base.get(), nullptr);
}

TEST(Ref, AReusedSlotDoesNotRevive) {
    auto first = std::make_unique<Thing>();
    Ref<Thing> ref(first.get());
    uint32_t index = ref.Index();
    first.reset();
    auto second = std::make_unique<Thing>();  // takes the freed slot
    // Confirms that the slot really was reused; otherwise the checks below would prove nothing. An
    // index alone does not identify an object over time.
    EXPECT_EQ(second->InstanceId(), index);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref == Ref<Thing>(second.get()));
}

TEST(Ref, WorksForInterfacesOfObjects) {
    auto thing = std::make_unique<NamedThing>();
    Ref<Named> ref(static_cast<Named*>(thing.get()));
    EXPECT_EQ(ref.get(), static_cast<Named*>(thing.get()));
    thing.reset();
    EXPECT_FALSE(ref);
    Named plain;
    EXPECT_FALSE(Ref<Named>(&plain));  // not an object: nothing can tell its death, so it is never held
}

}  // namespace
}  // namespace tumble
