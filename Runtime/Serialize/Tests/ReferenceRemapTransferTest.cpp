/*
 * Runs serialized objects through a remapping transfer and checks which instance IDs and flags
 * reach the functor and what the object holds afterwards. The functor records what it is handed
 * and answers with the ID plus 1000, so a rewritten reference is easy to tell from an untouched
 * one. The first test compares runs with and without write back on plain references, the second
 * uses a cached reference that already holds its object.
 */
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/Tests/HolderObject.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

namespace {

class Renumber : public GenerateIDFunctor {
public:
    std::vector<std::pair<InstanceID, int> > seen;
    InstanceID RemapInstanceID(InstanceID oldID, int metaFlags) override {
        seen.push_back({oldID, metaFlags});
        return oldID + 1000;
    }
};

}  // namespace

TEST(ReferenceRemapTransferTest, RemapTransferHandsEveryReferenceWithItsFlagsAndWritesBackWhenAsked) {
    Objects objects;
    Holder* holder = objects.Make();
    holder->owned = PPtr<Object>(2);
    holder->parts = {PPtr<Object>(4)};
    holder->other = PPtr<Object>(6);
    // The false run has to come first: it leaves 2 and 4 in place, and the true run expects to be
    // handed the same old IDs.
    for (bool writeBack : {false, true}) {
        Renumber renumber;
        ReferenceRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&renumber);
        holder->VirtualRedirectTransfer(transfer);
        std::vector<std::pair<InstanceID, int> > expected = {{2, kOwnedReference}, {4, kOwnedReference}, {6, 0}};
        EXPECT_EQ(expected, renumber.seen);
        EXPECT_EQ(writeBack ? 1002 : 2, holder->owned.GetInstanceID());
        EXPECT_EQ(writeBack ? 1004 : 4, holder->parts[0].GetInstanceID());
    }
}

namespace {

struct CachedLink {
    CachedObjectRef<Object> link;
    static const char* GetTypeString() { return "CachedLink"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(link, "link", kOwnedReference);
    }
};

}  // namespace

TEST(ReferenceRemapTransferTest, CachedReferenceIsVisitedAndRewrittenInItsUnresolvedForm) {
    Objects objects;
    Holder* target = objects.Make();
    CachedLink cached;
    cached.link.SetObject(target);
    Renumber renumber;
    ReferenceRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&renumber);
    transfer.Transfer(cached, "cached");
    ASSERT_EQ(1u, renumber.seen.size());
    EXPECT_EQ(target->GetInstanceID(), renumber.seen[0].first);
    EXPECT_EQ(kOwnedReference, renumber.seen[0].second);
    // Rewriting has to drop the cached object, which still has the old ID; the link then holds
    // just the new number.
    EXPECT_FALSE(cached.link.IsResolved());
    EXPECT_EQ(target->GetInstanceID() + 1000, cached.link.GetInstanceID());
}
