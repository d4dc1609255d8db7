/*
 * Sets up a clean 64 by 64 drawing surface for each test and gives helpers to build textured
 * floaters, draw one of their passes and read single pixels. A test makes a texture with colour,
 * builds a body with makeBody, adds its sprite with addStripSprite, draws a pass and looks at the
 * result with at. The GL context is shared by the whole process, so SetUp resets the state, caches
 * and pixels that an earlier test may have left.
 */
#pragma once

#include "FloaterFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KDRTest {

// Draws floaters in the batch's pixel projection (origin top left, y down) of a real
// headless context and reads the pixels back.
class FloaterDrawingFixture : public ::testing::Test {
protected:
    static const int kSize = 64;

    void SetUp() override {
        // Asked for with the same arguments here and in at, so both work on the same context.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        // Removes a file manager left by an earlier test; deleting a null pointer does nothing.
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kSize, kSize));
        Vorlane::GraphicsGL::setViewport(0, 0, kSize, kSize);
        // Cleared to transparent black, so a pixel that nothing was drawn on reads as zero.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Vorlane::SpriteBatch::setDefaultProjectionMatrix();
        Vorlane::GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        // Ordinary alpha blending: a texel of alpha 255 replaces what lies under it.
        Vorlane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void TearDown() override {
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
    }

    TestSupport::HeadlessGLContext::Pixel at(int x, int y) {
        // GL counts rows from the bottom, while the tests count from the top: y = 0 reads row 63.
        return TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize).pixel(x, kSize - 1 - y);
    }

    Vorlane::SharedPtr<Vorlane::Texture> colour(const std::string& name, unsigned char r, unsigned char g,
                                                unsigned char b) {
        Vorlane::SharedPtr<Vorlane::Texture> texture =
            VorlaneTest::makeTestTexture(dir, name, VorlaneTest::filledImage(4, 4, r, g, b, 255));
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. After a failure the caller gets the null texture.
        EXPECT_TRUE(texture) << name;
        return texture;
    }

    // A front sprite of one frame of the texture, hidden from the plain sprite pass, so that
    // only a strip shows it.
    static void addStripSprite(Cascadoria::InteractiveObject& object,
                               const Vorlane::SharedPtr<Vorlane::Texture>& texture) {
        const Vorlane::Vector2 origin(0.0f, 0.0f);
        const Vorlane::Vector2 unit(1.0f, 1.0f);
        Vorlane::Sprite* sprite = new Vorlane::Sprite("IO_Sprite", origin, 0.0f, unit, 0);
        // The frame is 4 by 4 pixels, the size of the images that colour makes, so one frame
        // covers the whole texture.
        sprite->addAnimation(Vorlane::SharedPtr<Vorlane::SpriteAnimation>(
            new Vorlane::SpriteAnimation("idle", texture, origin, unit, Vorlane::Vector2(4.0f, 4.0f))));
        sprite->setAnimation("idle");
        sprite->setVisible(false);
        object.addSprite(sprite, Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), true, "");
    }

    // A square ring from (16, 16) to (48, 48) at unit scale with a strip over the given
    // corners; UV 4 is the middle of the frame.
    template <typename Object>
    static void makeBody(Object& object, const std::vector<uint32_t>& strip, const Vorlane::PropertyList& properties) {
        buildFloater(object, {clockwiseSquare(16.0f)}, properties);
        // Entries 0 to 3 are the corners of the frame, in the order that the strip indices refer
        // to.
        object.mUVs = {Vorlane::Vector2(0.0f, 0.0f), Vorlane::Vector2(0.0f, 1.0f), Vorlane::Vector2(1.0f, 1.0f),
                       Vorlane::Vector2(1.0f, 0.0f), Vorlane::Vector2(0.5f, 0.5f)};
        // The body is built first, and its strip data is then set by hand. The two draw arrays get
        // one entry per strip index, not per corner, since a strip may use a corner more than
        // once.
        object.mVertIndices = strip;
        object.mDrawPositions.assign(strip.size(), Vorlane::Vector2(0.0f, 0.0f));
        object.mDrawUVs.assign(strip.size(), Vorlane::Vector2(0.0f, 0.0f));
    }

    static void drawBackgroundPass(Cascadoria::InteractiveObject& object) {
        Vorlane::SpriteBatch batch;
        batch.start();
        object.drawBackground(&batch);
        // The batch is flushed before it goes out of scope, so the pixels are there to read when
        // the helper returns.
        batch.flush();
    }

    static void drawObjectsPass(Cascadoria::InteractiveObject& object) {
        Vorlane::SpriteBatch batch;
        batch.start();
        object.draw(&batch);
        batch.flush();
    }

    TestSupport::TempDir dir;
};

}  // namespace KDRTest
