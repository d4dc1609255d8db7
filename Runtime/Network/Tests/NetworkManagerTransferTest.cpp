#include "Runtime/BaseClasses/Tests/TransferHarness.h"
#include "Runtime/Network/Tests/NetworkTestSupport.h"

using namespace networktest;

namespace {

class NetworkManagerTransferTest : public NetworkTest {};

}  // namespace

TEST_F(NetworkManagerTransferTest, TheStoredFieldsAndThePrefabMapKeepTheirLayout) {
    NetworkManager* manager = NewManager("10.0.0.1");
    NetworkManager::AssetToPrefab prefabs;
    prefabs[GUID(1, 2, 3, 4)] = PPtr<GameObject>(InstanceID(40));
    manager->SetAssetToPrefab(prefabs);
    const transfertest::StoredNode stored = transfertest::Write(*manager, "NetworkManager");
    EXPECT_EQ((std::vector<std::string>{"m_DebugLevel", "m_Sendrate", "m_AssetToPrefab"}),
              transfertest::FieldNames(stored));
    const std::vector<std::string> described = transfertest::Describe(stored);
    std::vector<std::string> pairLines;
    for (const std::string& line : described) {
        const std::string name = line.substr(line.find_first_not_of(' '));
        if (name.rfind("first", 0) == 0 || name.rfind("data[", 0) == 0 || name.rfind("second", 0) == 0) {
            pairLines.push_back(name.substr(0, name.find(' ', name.find(' ') + 1)));
        }
    }
    const std::vector<std::string> expected{"first GUID",        "data[0] UInt32", "data[1] UInt32",
                                            "data[2] UInt32", "data[3] UInt32", "second PPtr<Object>"};
    EXPECT_EQ(expected, pairLines);
}

TEST_F(NetworkManagerTransferTest, LoadingThePrefabMapRebuildsTheReverseLookup) {
    NetworkManager* source = NewManager("10.0.0.1");
    NetworkManager::AssetToPrefab prefabs;
    prefabs[GUID(9, 0, 0, 1)] = PPtr<GameObject>(InstanceID(40));
    prefabs[GUID(1, 0, 0, 9)] = PPtr<GameObject>(InstanceID(42));
    source->SetAssetToPrefab(prefabs);
    source->SetDebugLevel(2);
    source->SetSendRate(30.0f);
    const transfertest::StoredNode stored = transfertest::Write(*source, "NetworkManager");

    NetworkManager* loaded = NewManager("10.0.0.2");
    transfertest::Read(*loaded, stored);
    EXPECT_EQ(2, loaded->GetDebugLevel());
    EXPECT_EQ(30.0f, loaded->GetSendRate());
    EXPECT_EQ(prefabs, loaded->GetAssetToPrefab());
    EXPECT_EQ(GUID(9, 0, 0, 1), loaded->GetPrefabGUID(40));
    EXPECT_EQ(GUID(1, 0, 0, 9), loaded->GetPrefabGUID(42));
    EXPECT_FALSE(loaded->GetPrefabGUID(41).IsValid());
}

TEST_F(NetworkManagerTransferTest, GUIDsOrderWordByWordFromTheFirst) {
    EXPECT_TRUE(GUID(1, 9, 9, 9) < GUID(2, 0, 0, 0));
    EXPECT_TRUE(GUID(1, 2, 3, 4) < GUID(1, 2, 3, 5));
    EXPECT_FALSE(GUID(1, 2, 3, 4) < GUID(1, 2, 3, 4));
    EXPECT_FALSE(GUID(2, 0, 0, 0) < GUID(1, 9, 9, 9));
}
