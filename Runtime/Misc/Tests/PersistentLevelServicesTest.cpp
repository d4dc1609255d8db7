#include "Runtime/Misc/PersistentLevelServices.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PreloadManager.h"

#include <gtest/gtest.h>

// The loading thread's textures wait in a queue that the main thread's preload step empties.
TEST(PersistentLevelServices, ThePreloadStepUploadsTheTexturesLoadingQueued) {
    StartObjectModel();
    const PreloadManagerServices saved = PreloadManager::GetServices();
    PersistentLevelServices::Install();
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    texture->WakeAfterLoadThreaded();
    ASSERT_EQ(1, Texture2D::PendingUploadCount());
    {
        PreloadManager preload;
        preload.RunMainThreadStep();
    }
    EXPECT_EQ(0, Texture2D::PendingUploadCount());
    DeleteObjectNow(texture);
    PreloadManager::SetServices(saved);
}
