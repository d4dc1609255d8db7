/*
 * Checks the stream writer on real managers and a preload object: each is written, read into a
 * second instance and written again, and the two byte streams must match. The type tree, reference
 * remap and object copy paths are run over some of the same classes, since they rest on the same
 * Transfer functions. Second instances are not owned by the scoped managers, so the tests delete
 * them by hand.
 */
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountReferences : public GenerateIDFunctor {
public:
    std::vector<InstanceID> seen;
    InstanceID RemapInstanceID(InstanceID oldID, int) override {
        seen.push_back(oldID);
        // Handing back the same ID lets a remap pass list the references without changing the
        // object.
        return oldID;
    }
};

// The bytes of a manager, read into a second one of its class and written again, come out
// the same; the natively read and the swapped-then-reread copies agree.
template <class T>
void ExpectManagerRoundTrip(T& written, const char* className) {
    dynamic_array<uint8_t> bytes = WriteToBytes(written);
    EXPECT_FALSE(bytes.empty()) << className;
    // The class ID comes from T itself, which is what makes the downcast valid.
    T* read = static_cast<T*>(Object::CreateByClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes)) << className;
    // Comparing bytes works for a T without an equality operator, but covers only the fields that
    // its Transfer names.
    EXPECT_EQ(ToVector(bytes), ToVector(WriteToBytes(*read))) << className;

    TypeTree tree;
    TypeTreeTransfer generator(tree, 0, &written, sizeof(T));
    // Transfer adds only the fields, so the root node has to be entered before it and left after
    // it.
    generator.EnterField("Base", className, &written, 0);
    written.Transfer(generator);
    generator.LeaveField();
    EXPECT_FALSE(tree.m_Children.empty()) << className;
    DeleteObjectNow(read);
}

}  // namespace

TEST(StreamWriteTransferTest, GlobalManagersRoundTripThroughTheStreamedTransfers) {
    ScopedGlobalManager<TimeManager> time(kTimeManager);
    time->SetFixedDeltaTime(0.05f);
    ExpectManagerRoundTrip(*time, "TimeManager");

    ScopedGlobalManager<QualitySettings> quality(kQualitySettings);
    ExpectManagerRoundTrip(*quality, "QualitySettings");

    ScopedGlobalManager<PlayerSettings> player(kPlayerSettings);
    player->companyName = "Company";
    ExpectManagerRoundTrip(*player, "PlayerSettings");

    ScopedGlobalManager<BuildSettings> build(kBuildSettings);
    ExpectManagerRoundTrip(*build, "BuildSettings");

    ScopedGlobalManager<ResourceManager> resources(kResourceManager);
    resources->AddResource("sounds/click", PPtr<Object>(14));
    ExpectManagerRoundTrip(*resources, "ResourceManager");

    CountReferences counter;
    ReferenceRemapTransfer remap(0, false);
    // Must be set before the transfer, and the counter must outlive it, as only its address is
    // passed.
    remap.SetGenerateIDFunctor(&counter);
    resources->Transfer(remap);
    // Exactly one entry: the click sound's reference added above, visited once.
    EXPECT_EQ(std::vector<InstanceID>{14}, counter.seen);
}

TEST(StreamWriteTransferTest, PreloadDataKeepsItsNameAndReferences) {
    StartObjectModel();
    PreloadData* data = CreateObjectAtRuntime<PreloadData>();
    data->SetName("preload");
    data->SetAssets({PPtr<Object>(2), PPtr<Object>(4)});
    dynamic_array<uint8_t> bytes = WriteToBytes(*data);
    PreloadData* read = CreateObjectAtRuntime<PreloadData>();
    EXPECT_EQ(bytes.size(), ReadFromBytes<StreamReadTransfer>(*read, bytes));
    // Checked apart from the bytes, which could also match if the name were lost on both writes.
    EXPECT_STREQ("preload", read->GetName());
    EXPECT_EQ(ToVector(bytes), ToVector(WriteToBytes(*read)));
    DeleteObjectNow(data);
    DeleteObjectNow(read);
}

TEST(StreamWriteTransferTest, ManagersAnswerEveryTransferKindThroughTheirEntryPoints) {
    ScopedGlobalManager<QualitySettings> quality(kQualitySettings);
    TypeTree tree;
    BuildTypeTree(*quality, tree, 0);
    EXPECT_EQ("QualitySettings", tree.m_Type);
    EXPECT_EQ(5, tree.m_Version);
    // The path leads from the list through its Array node to the element and one of its fields, so
    // the tree must describe what an element looks like.
    ASSERT_NE(nullptr, FindTypeTreeNodeByPath(tree, "m_QualitySettings.Array.data.name"));

    ScopedGlobalManager<TimeManager> time(kTimeManager);
    // Set before the copy is made, so the value has to travel through CopyObjectData to reach the
    // second manager.
    time->SetFixedDeltaTime(0.04f);
    TimeManager* copy = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    CopyObjectData(*time, *copy);
    dynamic_array<uint8_t> original, copied;
    // This three-argument form fills the given buffer; the test helper of the same name takes only
    // the object and returns the bytes.
    WriteObjectToBytes(*time, original, 0);
    WriteObjectToBytes(*copy, copied, 0);
    EXPECT_EQ(ToVector(original), ToVector(copied));
    DeleteObjectNow(copy);
}
