/*
 * Follows the reference count of SharedPtr through copies, casts, assignment, reset and swap. Test
 * objects add to a counter owned by the test when they are destroyed, which shows both that the
 * last holder deletes the object and that no earlier release does.
 */
#include "Containers/SharedPtr.h"

#include <gtest/gtest.h>

using Vorlane::SharedPtr;
using Vorlane::static_pointer_cast;

namespace {

// The counter lives outside the object, so it can still be read after the deletion; it must
// outlive every holder.
struct Base {
    explicit Base(int* deletions) : mDeletions(deletions) {}
    virtual ~Base() { ++*mDeletions; }
    int* mDeletions;
};

struct Derived : Base {
    explicit Derived(int* deletions) : Base(deletions) {}
    int value = 7;
};

TEST(SharedPtrTest, EmptyPointerOwnsNothing) {
    SharedPtr<Base> empty(static_cast<Base*>(nullptr));
    EXPECT_EQ(0, empty.use_count());
    // An empty pointer counts as unique although its count is 0, so unique() is not the same as
    // use_count() == 1.
    EXPECT_TRUE(empty.unique());
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_TRUE(!empty);
    EXPECT_EQ(nullptr, empty.get());

    SharedPtr<Base> cast = static_pointer_cast<Base>(SharedPtr<Derived>());
    EXPECT_EQ(0, cast.use_count());
}

TEST(SharedPtrTest, CountsAreSharedAcrossCopiesAndCasts) {
    int deletions = 0;
    {
        SharedPtr<Derived> derived(new Derived(&deletions));
        EXPECT_EQ(1, derived.use_count());
        {
            SharedPtr<Base> base(derived);  // converting copy
            EXPECT_EQ(2, derived.use_count());
            SharedPtr<Derived> back = static_pointer_cast<Derived>(base);
            // All three pointers share one count although their types differ: derived, base and
            // back.
            EXPECT_EQ(3, back.use_count());
            EXPECT_EQ(3, base.use_count());
            EXPECT_EQ(7, back->value);
        }
        EXPECT_EQ(1, derived.use_count());
        EXPECT_TRUE(derived.unique());
        // Leaving the inner block dropped two holders, but derived still keeps the object alive.
        EXPECT_EQ(0, deletions);
    }
    EXPECT_EQ(1, deletions);
}

TEST(SharedPtrTest, AssignmentReleasesOnlyWhenTheObjectChanges) {
    int deletions = 0;
    SharedPtr<Base> a(new Base(&deletions));
    SharedPtr<Base> b(a);
    SharedPtr<Base>& self = a;
    // Self-assignment through an alias: releasing the old object without care could drop a holder,
    // but the count stays at 2.
    a = self;
    EXPECT_EQ(2, a.use_count());
    a = b;  // same object
    EXPECT_EQ(2, a.use_count());

    b.reset();
    EXPECT_EQ(1, a.use_count());
    EXPECT_TRUE(a.unique());
    EXPECT_FALSE(static_cast<bool>(b));

    a = SharedPtr<Base>();  // the only holder lets go
    // b was reset earlier, so a held the last reference and assigning an empty pointer deletes the
    // object.
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(0, a.use_count());
}

TEST(SharedPtrTest, SwapExchangesObjectsAndKeepsCounts) {
    int deletions = 0;
    SharedPtr<Base> a(new Base(&deletions));
    SharedPtr<Base> a2(a);
    SharedPtr<Base> b(new Base(&deletions));
    Base* first = a.get();
    a.swap(b);
    EXPECT_EQ(first, b.get());
    // The count travels with the object: b now shares the first one with a2, and a alone holds the
    // second.
    EXPECT_EQ(2, b.use_count());
    EXPECT_EQ(1, a.use_count());
}

TEST(SharedPtrDeathTest, DereferencingAnEmptyPointerStops) {
    SharedPtr<Derived> empty;
    EXPECT_DEATH((void)empty->value, "mResource != 0");
    EXPECT_DEATH((void)(*empty).value, "mResource != 0");
}

}  // namespace
