/*
 * Gives tests that load staged objects a fresh set of engine managers over one headless GL context
 * shared by the process. SetUp() and TearDown() bracket each test, Reports collects what an
 * object's init() hands back, and drawing tests call usePixelProjection() before they draw and
 * read pixels with at().
 */
#pragma once

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Interactive/InteractiveObject.h"
#include "Platform/OESExtensions.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace ContentTest {

// Holds plain pointers and owns none of them. Repeated reports are kept, so a test can notice an
// object that reports twice. It must outlive any callback bound to it.
struct Reports {
    void onLoaded(void* parameters) {
        objects.push_back(static_cast<Cascadoria::InteractiveObject::InitCallbackParameters*>(parameters)->object);
    }
    std::vector<Cascadoria::InteractiveObject*> objects;
};

// The staged content folder over a current headless context: the sprites' atlases only
// give their frames a size once their picture has loaded into a texture.
class ContentFixture : public ::testing::Test {
protected:
    static const int kSize = 128;

    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        // The context outlives a single test, so textures cached by an earlier one are dropped
        // first.
        Vorlane::TextureManager::getManager()->clearCache();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
    }

    void TearDown() override {
        // The cache is emptied while the managers still exist. Deleting them afterwards discards
        // the base path and platform, so that the next SetUp() does not build on them.
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    // The batch's pixel projection: origin top left, y down.
    static void usePixelProjection() {
        // Puts the recorded GL state back to its defaults before the calls below set what the
        // tests need.
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // x from the left, y from the top.
    static TestSupport::HeadlessGLContext::Pixel at(int x, int y) {
        // Pixels are counted from the bottom row here, so with a size of 128, y = 0 reads row 127.
        return TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize).pixel(x, kSize - 1 - y);
    }
};

}  // namespace ContentTest
