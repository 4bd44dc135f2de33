#include <gtest/gtest.h>

#include <string>

#include "platform/core/scratch.h"

namespace tumble {
namespace {

TEST(ScratchList, ANestedBorrowGetsAListOfItsOwnAndAReturnedListComesBackEmptyWithItsStorage) {
    const std::string* kept = nullptr;
    {
        ScratchList<std::string> outer;
        outer->assign(64, "outer");
        {
            ScratchList<std::string> inner;  // borrowed while the outer one is out
            EXPECT_TRUE(inner->empty());
            inner->push_back("inner");
            EXPECT_EQ(outer->size(), 64u);
        }
        EXPECT_EQ(outer->front(), "outer");
        kept = outer->data();
    }
    ScratchList<std::string> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 64u);  // the last list given back is the first lent out
    EXPECT_EQ(again->data(), kept);
}

}  // namespace
}  // namespace tumble
