#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"

#include <gtest/gtest.h>

#include <set>

namespace {

void StartClasses() {
    static bool started = false;
    if (!started) {
        started = true;
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        RegisterAllClasses();
        Object::RunClassRegistration();
    }
}

TEST(SampleFilesTest, EverySampleFileLoadsItsObjectsAndTheirReferences) {
    StartClasses();
    std::set<std::string> names;
    ASSERT_TRUE(ListFolder(SERIALIZED_SAMPLES_DIR, names));
    EXPECT_EQ(19u, names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        PathNamePersistentManager manager(0, 2);
        const std::string& path = name;
        const InstanceID firstID = manager.GetInstanceIDFromPathAndPathID(path, 1);
        const InstanceID secondID = manager.GetInstanceIDFromPathAndPathID(path, 2);
        PreloadData* first = static_cast<PreloadData*>(manager.LoadObject(firstID));
        PreloadData* second = static_cast<PreloadData*>(manager.LoadObject(secondID));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        EXPECT_STREQ("first", first->GetName());
        EXPECT_STREQ("second", second->GetName());
        EXPECT_EQ(std::vector<InstanceID>{secondID}, first->GetAssetIDs());
        EXPECT_EQ((std::vector<InstanceID>{manager.GetInstanceIDFromPathAndPathID("sharedassets1.assets", 7), firstID}),
                  second->GetAssetIDs());
        DeleteObjectNow(first);
        DeleteObjectNow(second);
    }
}

}  // namespace
