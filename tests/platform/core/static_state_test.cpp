#include <gtest/gtest.h>

#include <string>

#include "platform/core/static_state.h"

namespace tumble {
namespace {

std::string& Order() {
    static std::string order;
    return order;
}
void ResetA() {
    Order() += "A";
}
void ResetB() {
    Order() += "B";
}
void ResetC() {
    Order() += "C";
}

TEST(StaticState, ResetsRunLatestFirstAndATwiceRegisteredResetRunsOnce) {
    // The registry lives for the process: only the order among these three is the test's own.
    ASSERT_TRUE(detail::RegisterStaticReset(&ResetA));
    ASSERT_TRUE(detail::RegisterStaticReset(&ResetB));
    ASSERT_TRUE(detail::RegisterStaticReset(&ResetA));
    detail::RegisterStaticResetOnce<&ResetC>();
    detail::RegisterStaticResetOnce<&ResetC>();
    Order().clear();
    detail::ResetStaticState();
    EXPECT_EQ(Order(), "CBA");
}

}  // namespace
}  // namespace tumble
