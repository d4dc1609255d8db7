/*
 * Counts live GL names around a World's graphics context calls to check what it creates, frees and
 * forgets. The tests compare differences between counts, so names that existed before cancel out.
 */
#include "DrawingFixture.h"

#include "Fluids.h"
#include "World.h"

#include "Utilities/Callback.h"

#include <memory>

using namespace DrawingTest;
using Cascadoria::World;

namespace {

class WorldGraphicsContextTest : public DrawingFixture {
protected:
    std::unique_ptr<World> loadPool() { return loadLevel("pool", kPoolLevel); }
};

TEST_F(WorldGraphicsContextTest, ChangingTheQualityTenTimesLeaksNoGLNames) {
    const LiveNames before = liveNames();
    {
        std::unique_ptr<World> world = loadPool();
        ASSERT_TRUE(world->getFluids());
        // Two blocks wide and one high, six buffers each, and the fluid's two.
        const LiveNames loaded = liveNames();
        EXPECT_EQ(loaded.buffers - before.buffers, 6 + 2);
        // The two taken off are the offscreen targets' textures, which come and go with the
        // quality.
        const int levelTextures = loaded.textures - before.textures - 2;
        const int qualities[] = {512, 64, 128, 256, 64, 512, 128, 64, 256, 128};
        for (int quality : qualities) {
            SCOPED_TRACE(quality);
            setQuality(quality);
            world->recreateGraphicsContext();
            // The list enters and leaves 64 several times and also moves between higher values, so
            // targets are created, dropped and replaced.
            const int targets = quality > 64 ? 2 : 0;
            const LiveNames live = liveNames();
            EXPECT_EQ(live.buffers, loaded.buffers);
            EXPECT_EQ(live.framebuffers - before.framebuffers, targets);
            EXPECT_EQ(live.textures - before.textures - levelTextures, targets);
        }
    }
    Vorlane::TextureManager::getManager()->clearCache();
    const LiveNames after = liveNames();
    EXPECT_EQ(after.buffers, before.buffers);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
}

TEST_F(WorldGraphicsContextTest, AfterALostContextNothingHeldIsDeleted) {
    std::unique_ptr<World> world = loadPool();
    const LiveNames loaded = liveNames();
    // In a new context the old numbers may belong to other objects, so invalidating must forget
    // the names without deleting them. A delete would make the differences below smaller.
    world->invalidateGraphicsContext();
    world->recreateGraphicsContext();
    // Here the old names still live, so a second set stands beside them.
    const LiveNames live = liveNames();
    EXPECT_EQ(live.buffers - loaded.buffers, 6 + 2);
    EXPECT_EQ(live.framebuffers - loaded.framebuffers, 2);
}

}  // namespace
