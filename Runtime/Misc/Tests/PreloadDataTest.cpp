/*
 * Checks that a preload list is stored as its name followed by its asset references, that a second
 * object reads back the same IDs, and that remapping changes them in place.
 */
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/BaseClasses/Tests/TransferHarness.h"

#include <gtest/gtest.h>

TEST(PreloadData, StoresItsAssetsAfterTheNameAndKeepsNothingAlive) {
    StartObjectModel();
    PreloadData* data = static_cast<PreloadData*>(
        Object::CreateByClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(nullptr, data);
    EXPECT_TRUE(data->IsDerivedFrom(130));
    // The list names assets without keeping them alive, so a scan for references must pass over
    // it.
    EXPECT_TRUE(data->SkipsReferenceScan());
    data->SetName("preload");
    // Plain IDs are enough; no object with ID 8 or 6 has to be loaded. Their order is kept through
    // the round trip.
    data->SetAssets({PPtr<Object>(8), PPtr<Object>(6)});

    transfertest::StoredNode stored = transfertest::Write(*data, "PreloadData");
    EXPECT_EQ((std::vector<std::string>{"m_Name string 1", "m_Assets vector 0", "  Array Array 0",
                                        "    data PPtr<Object> 0", "    data PPtr<Object> 0"}),
              transfertest::Describe(stored));

    PreloadData* copy = static_cast<PreloadData*>(
        Object::CreateByClassID(PreloadData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    transfertest::Read(*copy, stored);
    EXPECT_STREQ("preload", copy->GetName());
    EXPECT_EQ((std::vector<InstanceID>{8, 6}), copy->GetAssetIDs());

    transfertest::RemapTransfer remap;
    // Just 6 is in the map, so it becomes 60 while 8 stays as it is.
    remap.remap = {{6, 60}};
    copy->Transfer(remap);
    EXPECT_EQ((std::vector<InstanceID>{8, 60}), copy->GetAssetIDs());
    DeleteObjectNow(data);
    DeleteObjectNow(copy);
}
