/*
 * Checks the pooled records that describe the opening and closing of windows: Create fills the
 * fields, releasing a record clears it, and the pool hands the same object out again. The last
 * test goes through the type registry to confirm that the pool accepts each concrete record type
 * and rejects their abstract base.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "foundation/reference_pool.h"
#include "platform/core/type_info.h"
#include "ui/ui_event_args.h"

namespace tumble {
namespace {

// The two names and the message all differ, so arguments stored in the wrong field would show.
TEST(UIEventArgs, FailureRecordIsFilledInFieldOrderAndClearedForReuse) {
    OpenUIWndFailureEventArgs* args = OpenUIWndFailureEventArgs::Create(
        12, "PauseWnd", "InGameGroup", true, "not found", std::any(std::string("u")));
    EXPECT_EQ(args->SerialId(), 12);
    EXPECT_EQ(args->UIWndAssetName(), "PauseWnd");
    EXPECT_EQ(args->UIGroupName(), "InGameGroup");
    EXPECT_TRUE(args->PauseCoveredUIWnd());
    EXPECT_EQ(args->ErrorMessage(), "not found");
    EXPECT_EQ(std::any_cast<std::string>(args->UserData()), "u");

    // The pool keeps the object alive, so the old pointer can still be read here to see the
    // cleared fields. Outside such a check a released record belongs to the pool.
    ReferencePool::Releace(args);
    EXPECT_EQ(args->SerialId(), 0);
    EXPECT_EQ(args->UIWndAssetName(), "");
    EXPECT_EQ(args->UIGroupName(), "");
    EXPECT_FALSE(args->PauseCoveredUIWnd());
    EXPECT_EQ(args->ErrorMessage(), "");
    EXPECT_FALSE(args->UserData().has_value());
    // The released record is the one handed out next.
    EXPECT_EQ(OpenUIWndFailureEventArgs::Create(1, "", "", false, "", {}), args);
}

// The counts differ, 2 loaded of 5, so swapping these neighbouring integers would be noticed.
TEST(UIEventArgs, DependencyRecordIsFilledInFieldOrderAndClearedForReuse) {
    OpenUIWndDependencyAssetEventArgs* args = OpenUIWndDependencyAssetEventArgs::Create(
        3, "WinWnd", "InGameGroup", true, "Atlas", 2, 5, std::any(9));
    EXPECT_EQ(args->SerialId(), 3);
    EXPECT_EQ(args->UIWndAssetName(), "WinWnd");
    EXPECT_EQ(args->UIGroupName(), "InGameGroup");
    EXPECT_TRUE(args->PauseCoveredUIWnd());
    EXPECT_EQ(args->DependencyAssetName(), "Atlas");
    EXPECT_EQ(args->LoadedCount(), 2);
    EXPECT_EQ(args->TotalCount(), 5);
    EXPECT_EQ(std::any_cast<int>(args->UserData()), 9);

    // Both counters must return to 0 along with the names, or the next user would start with stale
    // progress.
    ReferencePool::Releace(args);
    EXPECT_EQ(args->SerialId(), 0);
    EXPECT_EQ(args->UIWndAssetName(), "");
    EXPECT_EQ(args->UIGroupName(), "");
    EXPECT_FALSE(args->PauseCoveredUIWnd());
    EXPECT_EQ(args->DependencyAssetName(), "");
    EXPECT_EQ(args->LoadedCount(), 0);
    EXPECT_EQ(args->TotalCount(), 0);
    EXPECT_FALSE(args->UserData().has_value());
}

// Built directly, without the pool, so the defaults come from the records themselves and not from
// clearing.
TEST(UIEventArgs, NewRecordsStartEmpty) {
    OpenUIWndFailureEventArgs failure;
    EXPECT_EQ(failure.SerialId(), 0);
    EXPECT_FALSE(failure.PauseCoveredUIWnd());
    EXPECT_FALSE(failure.UserData().has_value());
    OpenUIWndDependencyAssetEventArgs dependency;
    EXPECT_EQ(dependency.TotalCount(), 0);
    EXPECT_EQ(dependency.DependencyAssetName(), "");
}

TEST(UIEventArgs, EveryRecordIsAPooledReference) {
    for (const TypeInfo* type :
         {&TypeRegistry::Of<OpenUIWndSuccessEventArgs>(), &TypeRegistry::Of<OpenUIWndUpdateEventArgs>(),
          &TypeRegistry::Of<CloseUIWndCompleteEventArgs>(), &TypeRegistry::Of<OpenUIWndFailureEventArgs>(),
          &TypeRegistry::Of<OpenUIWndDependencyAssetEventArgs>()}) {
        SCOPED_TRACE(type->name);
        EXPECT_TRUE(type->IsSubclassOf(TypeRegistry::Of<BaseEventArgs>()));
        // The check reports a bad type by throwing, so returning quietly is the pass.
        EXPECT_NO_THROW(ReferencePool::CheckReferenceType(type));
        IReference* made = ReferencePool::Acquire(type);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(dynamic_cast<BaseEventArgs*>(made), nullptr);
        // Handed back so that the pool's records are balanced after each type.
        ReferencePool::Releace(made);
    }
    EXPECT_TRUE(TypeRegistry::Of<BaseEventArgs>().isAbstract);
    // An abstract type cannot be instantiated, so the pool has to refuse it before trying to make
    // one.
    EXPECT_THROW(ReferencePool::CheckReferenceType(&TypeRegistry::Of<BaseEventArgs>()), GameError);
}

}  // namespace
}  // namespace tumble
