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
