#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

namespace {

typedef TestSupport::HeadlessGLContext::Pixel Pixel;

// Clears the whole surface to one colour and reads back its far corner.
Pixel clearedCorner(TestSupport::HeadlessGLContext& context, float red, float green, float blue) {
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return context.pixel(context.width() - 1, context.height() - 1);
}

// The program's one context serves whatever size each test asks for, in any order: a test
// that reads pixel 40 of a 64-pixel surface must not read outside a smaller one made first.
TEST(HeadlessGLContextTest, EachSizeAskedForGetsASurfaceOfThatSize) {
    const struct {
        int width;
        int height;
        uint8_t green;
    } cases[] = {{16, 16, 255}, {64, 64, 0}, {40, 24, 255}, {64, 64, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, c.width, c.height);
        ASSERT_TRUE(context.valid()) << context.error();
        EXPECT_EQ(context.width(), c.width);
        EXPECT_EQ(context.height(), c.height);
        EXPECT_EQ(clearedCorner(context, 1.0f, c.green / 255.0f, 0.0f), (Pixel{255, c.green, 0, 255}));
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
    }
}

}  // namespace
