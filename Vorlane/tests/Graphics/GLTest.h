#pragma once

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

namespace VorlaneTest {

// A real headless GLES 1.1 context for the whole program; every test starts with GL and the
// state cache both in the cache's initial state.
class GLTest : public ::testing::Test {
protected:
    static const int kSize = 64;

    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        resetUnitOne();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // The cache's constructor only reaches the unit GL has active (then unit 0): an earlier
    // test's unit 1 is put back by hand.
    static void resetUnitOne() {
        glActiveTexture(GL_TEXTURE1);
        glClientActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
    }

    TestSupport::HeadlessGLContext& context() { return TestSupport::HeadlessGLContext::forProcess(1, kSize, kSize); }
};

}  // namespace VorlaneTest
