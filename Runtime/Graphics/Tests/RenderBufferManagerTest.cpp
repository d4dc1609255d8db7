/*
 * Tests a pool that lends out temporary render textures and takes them back for reuse. Get
 * requests a texture with a fixed format, and ReleaseTemporary moves it from the taken to the free
 * set, where a later request with the same description finds it. GarbageCollect ages free
 * textures, and Cleanup destroys both sets. Tests keep instance ids to ask whether a texture still
 * exists after the pool may have destroyed it.
 */
#include "Runtime/Graphics/RenderBufferManager.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Tests/ReportLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RenderBufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        SetGfxDevice(&recorder);
    }
    // The pool destroys its textures while the recorder is still installed. The camera function is
    // static, so leaving it set would affect later tests.
    void TearDown() override {
        pool.Cleanup();
        RenderBufferManager::SetCurrentCameraPixelRectFunction(nullptr);
        SetGfxDevice(nullptr);
    }
    RenderTexture* Get(int width, int height, int depth = 0, bool cube = false) {
        return pool.GetTemporary(width, height, depth, kRTFormatARGB32, cube, true, 0);
    }

    RecordingGfxDevice recorder;
    RenderBufferManager pool;
};

// Fractional sizes show the rounding to nearest, 250.4 to 250 and 99.6 to 100. The offset of 10
// must not enter the width.
bool CameraOf250By99(Rectf& rect) {
    rect = Rectf(10.0f, 0.0f, 250.4f, 99.6f);
    return true;
}

}  // namespace

TEST_F(RenderBufferManagerTest, GivenBackTexturesServeTheSameDescriptionOnly) {
    RenderTexture* first = Get(256, 256);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("TempBuffer 1", first->GetName());
    EXPECT_EQ(4, first->GetHideFlags());
    first->GetSettings().m_FilterMode = 2;
    pool.ReleaseTemporary(first);
    EXPECT_EQ(1, pool.GetFreeCount());

    // Reuse returns the same object under its old name and does not use up a number, so the next
    // new texture is "TempBuffer 2".
    RenderTexture* again = Get(256, 256);
    EXPECT_EQ(first, again);
    EXPECT_STREQ("TempBuffer 1", again->GetName());
    EXPECT_EQ(1, again->GetFilterMode()) << "settings reset";
    EXPECT_EQ(1, again->GetWrapMode());
    pool.ReleaseTemporary(again);

    RenderTexture* deeper = Get(256, 256, 2);
    EXPECT_NE(first, deeper);
    EXPECT_STREQ("TempBuffer 2", deeper->GetName());
    EXPECT_EQ(1, pool.GetFreeCount());
    EXPECT_EQ(1, pool.GetTakenCount());
}

TEST_F(RenderBufferManagerTest, TexturesNobodyTakesBackGoAfterSixteenCollections) {
    // Collections run before the texture exists must not count towards its age.
    for (int frame = 1; frame <= 10; ++frame) {
        pool.GarbageCollect();
    }
    RenderTexture* texture = Get(64, 64);
    InstanceID id = texture->GetInstanceID();
    pool.ReleaseTemporary(texture);
    // These fifteen collections leave the free texture alive; the sixteenth, after the loop,
    // destroys it.
    for (int frame = 11; frame <= 25; ++frame) {
        pool.GarbageCollect();
        ASSERT_NE(nullptr, Object::LookupObjectById(id)) << frame;
    }
    pool.GarbageCollect();
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    EXPECT_EQ(0, pool.GetFreeCount());
}

TEST_F(RenderBufferManagerTest, ReleasingTwiceOrAStrangerReports) {
    RenderTexture* texture = Get(32, 32);
    ReportLog log;
    pool.ReleaseTemporary(texture);
    pool.ReleaseTemporary(texture);
    pool.ReleaseTemporary(nullptr);
    EXPECT_EQ((std::vector<std::string>{"Attempting to release RenderTexture that were not gotten as a temp buffer"}),
              ReportLog::Messages());
    // The second release must not put the same texture into the free set twice, or two requests
    // could receive it at once.
    EXPECT_EQ(1, pool.GetFreeCount());
}

TEST_F(RenderBufferManagerTest, UnsizedAndBadCubeRequests) {
    EXPECT_EQ(nullptr, Get(-1, 64)) << "no camera";
    RenderBufferManager::SetCurrentCameraPixelRectFunction(CameraOf250By99);
    RenderTexture* sized = Get(-1, -1);
    ASSERT_NE(nullptr, sized);
    EXPECT_EQ(250, sized->GetDataWidth());
    EXPECT_EQ(100, sized->GetDataHeight());
    // The camera's 250 by 100 is not square, nor is 256 by 128, and 96 is not a power of two; a
    // cube request needs both.
    EXPECT_EQ(nullptr, Get(-1, -1, 0, true));
    EXPECT_EQ(nullptr, Get(256, 128, 0, true));
    EXPECT_EQ(nullptr, Get(96, 96, 0, true));
    RenderTexture* cube = Get(64, 64, 0, true);
    ASSERT_NE(nullptr, cube);
    EXPECT_TRUE(cube->GetIsCubemap());
}

TEST_F(RenderBufferManagerTest, CleanupDestroysTakenAndFreeTextures) {
    InstanceID taken = Get(16, 16)->GetInstanceID();
    RenderTexture* given = Get(8, 8);
    InstanceID free = given->GetInstanceID();
    pool.ReleaseTemporary(given);
    pool.Cleanup();
    EXPECT_EQ(nullptr, Object::LookupObjectById(taken));
    EXPECT_EQ(nullptr, Object::LookupObjectById(free));
    EXPECT_EQ(0, pool.GetFreeCount());
    EXPECT_EQ(0, pool.GetTakenCount());
}
