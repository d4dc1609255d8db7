/*
 * Checks that CollectOwnedObjects gathers the starting object and whatever its owned references
 * reach. Holders are wired by hand into chains and cycles, and the collected ids are compared as a
 * set.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/Tests/HolderObject.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::set<InstanceID> Ids(std::initializer_list<Holder*> holders) {
    std::set<InstanceID> ids;
    for (Holder* holder : holders) ids.insert(holder->GetInstanceID());
    return ids;
}

}  // namespace

TEST(IDCollectorFunctorTest, CollectsTheObjectAndWhatItOwnsTransitively) {
    Objects objects;
    Holder* root = objects.Make();
    Holder* child = objects.Make();
    Holder* grandchild = objects.Make();
    Holder* part = objects.Make();
    Holder* merelyReferenced = objects.Make();
    root->owned = PPtr<Object>(child);
    // The null entry must add nothing: the expected set has four ids, not a fifth of 0.
    root->parts = {PPtr<Object>(part), PPtr<Object>(0)};
    root->other = PPtr<Object>(merelyReferenced);
    child->owned = PPtr<Object>(grandchild);

    std::set<InstanceID> collected;
    CollectOwnedObjects(*root, collected);
    EXPECT_EQ(Ids({root, child, grandchild, part}), collected);
    // Collecting again into the filled set must leave it at the same four ids.
    CollectOwnedObjects(*root, collected);
    EXPECT_EQ(4u, collected.size());
}

TEST(IDCollectorFunctorTest, ObjectsThatOwnEachOtherAreCollectedOnce) {
    Objects objects;
    Holder* first = objects.Make();
    Holder* second = objects.Make();
    first->owned = PPtr<Object>(second);
    second->owned = PPtr<Object>(first);
    // `second` owns `first`, which owns it back, and also itself. Without a stop at ids already
    // collected, the walk would never end.
    second->parts = {PPtr<Object>(second)};
    std::set<InstanceID> collected;
    CollectOwnedObjects(*second, collected);
    EXPECT_EQ(Ids({first, second}), collected);
}

TEST(IDCollectorFunctorTest, ReferencesToNothingLiveAreNotCollected) {
    Objects objects;
    Holder* root = objects.Make();
    // No object made here has this id, so only the root's own id comes back.
    root->owned = PPtr<Object>(-999998);
    std::set<InstanceID> collected;
    CollectOwnedObjects(*root, collected);
    EXPECT_EQ(Ids({root}), collected);
}
