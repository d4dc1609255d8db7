#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Serialize/Tests/HolderObject.h"

#include <gtest/gtest.h>

TEST(TransferUtilityTest, CopyObjectDataCopiesFieldsAndReferencesAndWakesTheCopy) {
    Objects objects;
    Holder* source = objects.Make();
    Holder* referenced = objects.Make();
    source->owned = PPtr<Object>(referenced);
    source->parts = {PPtr<Object>(referenced), PPtr<Object>(8)};
    source->label = "copied text";
    Holder* destination = objects.Make();
    ReportRecorder reports;
    CopyObjectData(*source, *destination);
    EXPECT_EQ(source->owned, destination->owned);
    EXPECT_EQ(source->parts, destination->parts);
    EXPECT_EQ("copied text", destination->label);
    EXPECT_EQ(std::vector<int>{4}, destination->wakeModes);
    EXPECT_TRUE(reports.messages().empty());
}

namespace {

// Object's own entry points transfer nothing.
class Empty : public Object {
public:
    Empty(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};

}  // namespace

TEST(TransferUtilityTest, ObjectWithoutFieldsWritesNothing) {
    Empty* empty = CreateObjectAtRuntime<Empty>();
    dynamic_array<uint8_t> bytes;
    bytes.push_back(1);
    ReportRecorder reports;
    WriteObjectToBytes(*empty, bytes, 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(reports.messages().empty());
    DeleteObjectNow(empty);
}
