#include "Graphics/Textures/RenderTexture2D.h"

#include "TextureFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Platform/OESExtensions.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <array>

using Vorlane::GraphicsGL;
using Vorlane::RenderTexture2D;
using Vorlane::SharedPtr;

namespace {

class RenderTexture2DTest : public TextureTest::TextureFixture {};

typedef std::array<GLfloat, 16> Matrix;

// The argument must be a query name such as GL_PROJECTION_MATRIX, not the mode GL_PROJECTION. GL
// writes sixteen floats, which fills the uninitialised array.
Matrix currentMatrix(GLenum which) {
    Matrix matrix;
    glGetFloatv(which, matrix.data());
    return matrix;
}

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> values;
    glGetIntegerv(GL_VIEWPORT, values.data());
    return values;
}

// Refuses the first framebuffers it is asked about, as a device without 16-bit render targets.
PFNGLCHECKFRAMEBUFFERSTATUSOESPROC realCheck = nullptr;
int refusalsLeft = 0;
// Counts down to zero and then forwards to realCheck, which must therefore be set before this
// function is installed. With one refusal the first check fails and the second gets the driver's
// own answer.
GLenum GL_APIENTRY refuseSome(GLenum target) {
    if (refusalsLeft > 0) {
        --refusalsLeft;
        return GL_FRAMEBUFFER_UNSUPPORTED_OES;
    }
    return realCheck(target);
}

SharedPtr<RenderTexture2D> makeWithRefusals(int refusals, RenderTexture2D::BufferFormat format) {
    // The real pointer is saved before it is replaced. In the other order realCheck would be
    // refuseSome itself, which would call itself without end once the refusals ran out.
    realCheck = pfnCheckFrameBuffer;
    pfnCheckFrameBuffer = refuseSome;
    refusalsLeft = refusals;
    SharedPtr<RenderTexture2D> target = RenderTexture2D::createRenderTexture2D(16, 16, format);
    pfnCheckFrameBuffer = realCheck;
    return target;
}

}  // namespace

TEST_F(RenderTexture2DTest, A300By200RenderTextureIsA512By256CompleteFramebuffer) {
    SharedPtr<RenderTexture2D> target = RenderTexture2D::createRenderTexture2D(300, 200, RenderTexture2D::R8G8B8A8);
    ASSERT_TRUE(target->isValid());
    EXPECT_NE(target->getFramebuffer(), 0u);
    EXPECT_EQ(target->getFileName(), "Render_To_Texture2D");
    EXPECT_EQ(target->getTextureType(), Vorlane::TextureTypeRenderTexture2D);
    EXPECT_EQ(target->getTextureSize(), Vorlane::Vector2(512.0f, 256.0f));
    EXPECT_EQ(target->getContentSize(), Vorlane::Vector2(300.0f, 200.0f));
    const Vorlane::Rect rect = target->getTextureRect();
    EXPECT_FLOAT_EQ(rect.upper_left.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.upper_left.y, 0.0f);
    // The rectangle is the content's share of the padded texture: 300 / 512 = 0.5859375 and 200 /
    // 256 = 0.78125.
    EXPECT_FLOAT_EQ(rect.size.x, 0.5859375f);
    EXPECT_FLOAT_EQ(rect.size.y, 0.78125f);
    // Made unbound.
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_OES), 0);
    EXPECT_EQ(GraphicsGL::getBoundFramebuffer(), 0);

    target->bind();
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_OES), static_cast<GLint>(target->getFramebuffer()));
    target->setViewport();
    // The viewport covers the 300 by 200 content, not the 512 by 256 storage.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 300, 200}));
    // It starts transparent black.
    GLubyte pixel[4] = {1, 1, 1, 1};
    // The pixel starts as ones, so a read that wrote nothing would leave a sum of 4 and fail.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2] + pixel[3], 0);
    target->unbind();
}

TEST_F(RenderTexture2DTest, BindingDrawingAndUnbindingRestoreTheGLState) {
    SharedPtr<RenderTexture2D> target = RenderTexture2D::createRenderTexture2D(32, 16, RenderTexture2D::R8G8B8A8);
    GraphicsGL::setViewport(0, 0, kSize, kSize);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    glOrthof(0.0f, 64.0f, 64.0f, 0.0f, -1.0f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    // An offset this odd makes the modelview differ from identity, so an unbind that merely loaded
    // identity would be noticed.
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    const Matrix modelview = currentMatrix(GL_MODELVIEW_MATRIX);

    target->bind();
    target->setViewport();
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    glOrthof(0.0f, 32.0f, 0.0f, 16.0f, -1.0f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte drawn[4] = {0, 0, 0, 0};
    // (31, 15) is the corner of the 32 by 16 target farthest from the origin, so the clear must
    // have covered the full width and height.
    glReadPixels(31, 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, drawn);
    EXPECT_EQ(drawn[1], 255);
    target->unbind();

    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_OES), 0);
    EXPECT_EQ(GraphicsGL::getBoundFramebuffer(), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, kSize, kSize}));
    EXPECT_EQ(currentMatrix(GL_PROJECTION_MATRIX), projection);
    EXPECT_EQ(currentMatrix(GL_MODELVIEW_MATRIX), modelview);
    // Unbinding leaves the projection mode selected, although modelview was selected before the
    // bind. Code that goes on to change the modelview has to select it first.
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    // The clear colour is context state that unbinding is not checked for, so it goes back to GL's
    // default here.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(RenderTexture2DTest, ARefusedFormatFallsBackToR8G8B8A8WithOneError) {
    VorlaneTest::LogCapture log;
    // One refusal uses up the R5G6B5 attempt, and the second attempt reaches the real check. The
    // 8cdd in the message is GL_FRAMEBUFFER_UNSUPPORTED_OES in hexadecimal.
    SharedPtr<RenderTexture2D> target = makeWithRefusals(1, RenderTexture2D::R5G6B5);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("failed to make complete framebuffer object 8cdd"));
    target->bind();
    EXPECT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    // Alpha survives: the texture is no longer R5G6B5.
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4] = {0, 0, 0, 0};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128. A format without alpha would read
    // back 255.
    EXPECT_NEAR(pixel[3], 128, 1);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    target->unbind();
}

TEST_F(RenderTexture2DTest, AFramebufferThatNeverCompletesIsLoggedPerAttempt) {
    VorlaneTest::LogCapture log;
    // Two refusals defeat both the requested format and the fallback, with one error for each. The
    // texture still counts as valid, so isValid() does not tell whether the framebuffer is
    // complete.
    SharedPtr<RenderTexture2D> target = makeWithRefusals(2, RenderTexture2D::R4G4B4A4);
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(target->isValid());
}

TEST_F(RenderTexture2DTest, SettingsAreAppliedAfterTheLinearDefault) {
    SharedPtr<RenderTexture2D> target =
        RenderTexture2D::createRenderTexture2D(8, 8, Vorlane::TextureSettings(0), RenderTexture2D::R8G8B8A8);
    GraphicsGL::bindTexture(target->getName());
    GLint minFilter = 0, magFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(wrap, GL_REPEAT);

    SharedPtr<RenderTexture2D> plain = RenderTexture2D::createRenderTexture2D(8, 8, RenderTexture2D::R8G8B8A8);
    GraphicsGL::bindTexture(plain->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
}

TEST_F(RenderTexture2DTest, DestroyingDeletesTheFramebufferAndTexture) {
    SharedPtr<RenderTexture2D> target = RenderTexture2D::createRenderTexture2D(8, 8, RenderTexture2D::R8G8B8A8);
    const GLuint texture = target->getName();
    // Bound on purpose: deleting a bound framebuffer makes GL fall back to 0, and the cached name
    // has to follow.
    target->bind();
    target.reset();
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    // The deleted framebuffer was bound: GL is back on the window's, and so is the cache.
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING_OES), 0);
    EXPECT_EQ(GraphicsGL::getBoundFramebuffer(), 0);
}

TEST_F(RenderTexture2DTest, InvalidatingForgetsFramebufferAndTexture) {
    SharedPtr<RenderTexture2D> target = RenderTexture2D::createRenderTexture2D(8, 8, RenderTexture2D::R8G8B8A8);
    const GLuint texture = target->getName();
    // Both names are copied first, because invalidating resets the getter to 0 and the test must
    // delete the GL objects itself at the end.
    GLuint framebuffer = target->getFramebuffer();
    target->invalidate();
    EXPECT_FALSE(target->isValid());
    EXPECT_EQ(target->getFramebuffer(), 0u);
    target.reset();
    // Nothing was deleted: after a real context loss there is nothing to delete.
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffersOES(1, &framebuffer);
}
