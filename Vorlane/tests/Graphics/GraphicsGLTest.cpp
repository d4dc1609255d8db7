/*
 * Checks GraphicsGL, which keeps a record of OpenGL state and passes a setting on only when it
 * differs from that record. GLCallLog notes the calls that do get through, so the cases compare
 * counts or whole sequences, and some ask GL itself as well to see that record and reality agree.
 * Two cases swap an entry of the gl() function table for a fake and must put the real table back
 * before they end. The rest cover error logging and the state dump with its comparison and
 * printout.
 */
#include "GLCallLog.h"
#include "GLTest.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using Vorlane::GraphicsGL;
using VorlaneTest::GLCallLog;

namespace {

class GraphicsGLTest : public VorlaneTest::GLTest {};

// Asks GL rather than the record, and for the texture unit active at the time, since GL keeps this
// mode per unit.
GLint texEnvMode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

}  // namespace

TEST_F(GraphicsGLTest, BuildingTheCacheSetsGLToItsRecordInOrder) {
    GLCallLog log;
    // The constructor itself makes the GL calls, so the log has to exist before this line.
    GraphicsGL::State state;
    const std::vector<std::string> texture = {"Disable(0xde1)", "DisableClientState(0x8078)", "BindTexture(0xde1, 0x0)",
                                              "TexEnvi(0x2300, 0x2200, 0x2100)"};
    std::vector<std::string> expected = {"Disable(0xbe2)", "BlendFunc(0x0, 0x0)"};
    // The four texture calls come twice in a row here and twice more at the very end, after unit 0
    // has been made active.
    expected.insert(expected.end(), texture.begin(), texture.end());
    expected.insert(expected.end(), texture.begin(), texture.end());
    expected.insert(expected.end(), {"DisableClientState(0x8074)", "DisableClientState(0x8075)",
                                     "DisableClientState(0x8076)", "ActiveTexture(0x84c0)",
                                     "ClientActiveTexture(0x84c0)", "Color4f(0xff, 0xff, 0xff, 0xff)"});
    expected.insert(expected.end(), texture.begin(), texture.end());
    expected.insert(expected.end(), texture.begin(), texture.end());
    // Whole lists are compared, so an extra, missing or reordered call fails the test.
    EXPECT_EQ(log.calls(), expected);

    EXPECT_FALSE(state.vertexArrayEnabled);
    EXPECT_FALSE(state.blending.enabled);
    EXPECT_EQ(state.activeTexture, 0);
    for (int unit = 0; unit < GraphicsGL::TextureUnitCount; ++unit) {
        EXPECT_FALSE(state.colorArrayEnabled[unit]);
        EXPECT_EQ(state.textures[unit].boundTexture, 0u);
        // Multiply is the record's name for the mode sent as 0x2100 above, which GL reads back as
        // GL_MODULATE.
        EXPECT_EQ(state.textures[unit].envMode, Vorlane::Multiply);
    }
}

TEST_F(GraphicsGLTest, BlendingReachesGLOnlyWhenItChanges) {
    GLCallLog log;
    GraphicsGL::setBlending(true);
    GraphicsGL::setBlending(true);
    EXPECT_EQ(log.calls(), std::vector<std::string>{"Enable(0xbe2)"});
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);

    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drops the set-up calls, so the comparison further down sees only the disabling and enabling.
    log.clear();
    // Disabled: the factors keep their record.
    GraphicsGL::setAlphaBlending(false, GL_ONE, GL_ONE);
    // Starts at true, the opposite of the expected answer, so a getter that wrote nothing would be
    // caught.
    bool enabled = true;
    unsigned int src = 0, dst = 0;
    GraphicsGL::getAlphaBlending(enabled, src, dst);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(src, static_cast<unsigned int>(GL_SRC_ALPHA));
    EXPECT_EQ(dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
    // Enabled again with the old factors: glEnable only.
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // There is no BlendFunc in the list: the factors passed while disabling were ignored, so the
    // old ones still match the record.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"Disable(0xbe2)", "Enable(0xbe2)"}));
    GLint realSrc = 0;
    glGetIntegerv(GL_BLEND_SRC, &realSrc);
    EXPECT_EQ(realSrc, GL_SRC_ALPHA);
}

TEST_F(GraphicsGLTest, TextureBindingsAreCachedPerUnit) {
    GLCallLog log;
    GraphicsGL::bindTexture(5);
    GraphicsGL::bindTexture(5);
    EXPECT_EQ(log.count("BindTexture("), 1u);

    GraphicsGL::setActiveTexture(1);
    GraphicsGL::setActiveTexture(1);
    // One change of unit sends both the server and the client call, and the repeat sends neither.
    // The count is 1 although "ClientActiveTexture(" contains the same text, so count matches from
    // the start of a call.
    EXPECT_EQ(log.count("ActiveTexture(0x84c1)"), 1u);
    EXPECT_EQ(log.count("ClientActiveTexture(0x84c1)"), 1u);
    // Both of these go into unit 1's record; unit 0 keeps texture 5 and stays disabled.
    GraphicsGL::bindTexture(7);
    GraphicsGL::setTextureEnabled(true);
    EXPECT_EQ(GraphicsGL::getState().textures[0].boundTexture, 5u);
    EXPECT_FALSE(GraphicsGL::getState().textures[0].enabled);
    EXPECT_EQ(GraphicsGL::getState().textures[1].boundTexture, 7u);

    // Back on unit 0 the binding is still known.
    GraphicsGL::setActiveTexture(0);
    log.clear();
    GraphicsGL::bindTexture(5);
    EXPECT_EQ(log.count("BindTexture("), 0u);

    GraphicsGL::setActiveTexture(1);
    log.clear();
    // Forgets the record without touching GL: nothing is logged, and the active unit is simply
    // taken to be 0 again.
    GraphicsGL::invalidateTextures();
    EXPECT_TRUE(log.calls().empty());
    EXPECT_EQ(GraphicsGL::getActiveTexture(), 0);
    // GL still has unit 1 active: the next change of unit comes from unit 0's record.
    GraphicsGL::setActiveTexture(1);
    GraphicsGL::setActiveTexture(0);
    GraphicsGL::bindTexture(5);
    // Texture 5 is sent again although it was the last one bound on unit 0, because the
    // invalidation wiped that binding from the record.
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"ActiveTexture(0x84c1)", "ClientActiveTexture(0x84c1)",
                                                     "ActiveTexture(0x84c0)", "ClientActiveTexture(0x84c0)",
                                                     "BindTexture(0xde1, 0x5)"}));
}

TEST_F(GraphicsGLTest, ColorArrayStateIsKeptPerUnit) {
    GLCallLog log;
    GraphicsGL::enableColorClientState();
    GraphicsGL::setActiveTexture(1);
    // Unit 0's colour array is on, but the question is about the active unit, now 1. The enable
    // below therefore goes out a second time.
    EXPECT_FALSE(GraphicsGL::isColorClientStateEnabled());
    GraphicsGL::enableColorClientState();
    EXPECT_TRUE(GraphicsGL::isColorClientStateEnabled());
    EXPECT_EQ(log.count("EnableClientState(0x8076)"), 2u);

    GraphicsGL::enableTextureClientState();
    GraphicsGL::enableTextureClientState();
    GraphicsGL::enableVertexClientState();
    GraphicsGL::enableVertexClientState();
    EXPECT_EQ(log.count("EnableClientState(0x8078)"), 1u);
    EXPECT_EQ(log.count("EnableClientState(0x8074)"), 1u);
    // Back on unit 0 the texture array reads as off, since it was enabled on unit 1 only. The
    // vertex array has one flag for all units and still reads as on.
    GraphicsGL::setActiveTexture(0);
    EXPECT_FALSE(GraphicsGL::isTextureClientStateEnabled());
    EXPECT_TRUE(GraphicsGL::isVertexClientStateEnabled());
}

TEST_F(GraphicsGLTest, TextureEnvironmentSetsTheCombinerOnceForAdditive) {
    GLCallLog log;
    GraphicsGL::setTextureEnvironmentMode(Vorlane::Additive);
    GraphicsGL::setTextureEnvironmentMode(Vorlane::Additive);
    // Additive costs one call for the mode and ten more to set up the combiner; the repeated
    // request adds none.
    EXPECT_EQ(log.count("TexEnvi("), 11u);
    EXPECT_EQ(log.calls().front(), "TexEnvi(0x2300, 0x2200, 0x8570)");
    EXPECT_EQ(texEnvMode(), GL_COMBINE);
    GLint combine = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
    EXPECT_EQ(combine, GL_ADD);

    log.clear();
    GraphicsGL::setTextureEnvironmentMode(Vorlane::Multiply);
    // Going back takes only the mode call, because GL ignores the combiner settings while the mode
    // is GL_MODULATE.
    EXPECT_EQ(log.calls(), std::vector<std::string>{"TexEnvi(0x2300, 0x2200, 0x2100)"});
    EXPECT_EQ(texEnvMode(), GL_MODULATE);
    // No error pending means GL accepted the values in the calls above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsGLTest, ViewportAndFramebufferReachGLOnlyWhenTheyChange) {
    GLCallLog log;
    GraphicsGL::setViewport(0, 0, 32, 16);
    GraphicsGL::setViewport(0, 0, 32, 16);
    GraphicsGL::setViewport(1, 0, 32, 16);
    // Three requests, two calls: the identical one is dropped, and a change in x alone is enough
    // to send the third.
    EXPECT_EQ(log.count("Viewport("), 2u);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[2], 32);
    int x, y, w, h;
    GraphicsGL::getViewport(x, y, w, h);
    EXPECT_EQ(w, 32);

    GLuint framebuffer = 0;
    glGenFramebuffersOES(1, &framebuffer);
    ASSERT_NE(framebuffer, 0u);
    // Framebuffer 0 is already on record, so this sends nothing; together with the dropped repeat
    // that leaves the single call counted below.
    GraphicsGL::bindFramebuffer(0);
    GraphicsGL::bindFramebuffer(static_cast<int>(framebuffer));
    GraphicsGL::bindFramebuffer(static_cast<int>(framebuffer));
    EXPECT_EQ(log.count("BindFramebufferOES("), 1u);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(framebuffer));
    // Unbind before deleting. GL falls back to 0 by itself when the bound framebuffer is deleted,
    // but the record would keep the old name, and a later framebuffer given that same name would
    // then never be bound.
    GraphicsGL::bindFramebuffer(0);
    glDeleteFramebuffersOES(1, &framebuffer);
}

TEST_F(GraphicsGLTest, ReportsTheFirstPendingError) {
    VorlaneTest::LogCapture capture;
    EXPECT_EQ(GraphicsGL::checkForError(), 0u);
    EXPECT_TRUE(capture.entries().empty());

    // GL rejects a negative width with an invalid value error and keeps the old width, so this
    // raises an error without changing any state.
    glLineWidth(-1.0f);
    EXPECT_EQ(GraphicsGL::checkForError(), 0x0501u);
    // The message is framed by two lines of 90 '#', which makes three entries for one error.
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].message, std::string(90, '#'));
    EXPECT_EQ(capture.entries()[1].message, "OpenGL error: Invalid value [501]");
    EXPECT_EQ(capture.entries()[1].severity, Vorlane::Logger::DEBUG);
    EXPECT_EQ(capture.entries()[2].message, std::string(90, '#'));
    // Reading an error clears it in GL, so the second check finds nothing.
    EXPECT_EQ(GraphicsGL::checkForError(), 0u);
}

namespace {
// Kept outside the test because the table holds plain function pointers, which can't carry a value
// of their own.
GLenum gFakeError = 0;
// Unlike the real function it doesn't clear the code when read, so code that kept reading until it
// got 0 would never finish.
GLenum fakeGetError() { return gFakeError; }
}  // namespace

TEST_F(GraphicsGLTest, NamesEveryErrorCode) {
    struct Case {
        GLenum code;
        const char* text;
    };
    // The last code has no name of its own: it is logged as unknown, but still returned and
    // printed in hex.
    const Case cases[] = {
        {0x0500, "OpenGL error: Invalid enum [500]"},      {0x0501, "OpenGL error: Invalid value [501]"},
        {0x0502, "OpenGL error: Invalid operation [502]"}, {0x0503, "OpenGL error: Stack overflow [503]"},
        {0x0504, "OpenGL error: Stack underflow [504]"},   {0x0505, "OpenGL error: Out of memory [505]"},
        {0x0506, "OpenGL error: Unknown [506]"},
    };
    Vorlane::gl().GetError = fakeGetError;
    for (const Case& c : cases) {
        // A new capture for each code, so that a message from an earlier round can't satisfy the
        // check.
        VorlaneTest::LogCapture capture;
        gFakeError = c.code;
        EXPECT_EQ(GraphicsGL::checkForError(), c.code);
        EXPECT_TRUE(capture.contains(c.text)) << c.text;
    }
    // Later tests need the real functions back. The loop uses EXPECT, which carries on after a
    // failure, so this line is still reached.
    Vorlane::gl() = Vorlane::GLFunctions::real();
}

namespace {
const GLubyte* fakeExtensions(GLenum) {
    // The first token is a known name with one letter added, which a plain substring search would
    // accept. The wanted framebuffer name stands in the middle of the list.
    return reinterpret_cast<const GLubyte*>("GL_OES_mapbufferX GL_EXT_one GL_OES_framebuffer_object GL_EXT_two");
}
}  // namespace

// The only test that probes: the record is made once per process.
TEST_F(GraphicsGLTest, ExtensionsMatchWholeTokensOnly) {
    VorlaneTest::LogCapture capture;
    Vorlane::gl().GetString = fakeExtensions;
    // The fake has to be in place for this first call, since the strings are read here and the
    // result is kept. An earlier call in the same process would leave the fake unread.
    const GraphicsGL::Extensions& extensions = GraphicsGL::getExtensions();
    Vorlane::gl() = Vorlane::GLFunctions::real();
    EXPECT_FALSE(extensions.hasMapBuffer);
    EXPECT_TRUE(extensions.hasFramebufferObject);
    // The final token has no space after it and must still be split off and logged.
    EXPECT_TRUE(capture.contains("GL_EXT_two\n"));
    EXPECT_TRUE(capture.contains("got RTT support.\n"));
    EXPECT_FALSE(capture.contains("got mapped buffers."));
    // The same object comes back even with the real table restored, so the extensions aren't
    // probed again.
    EXPECT_EQ(&GraphicsGL::getExtensions(), &extensions);
}

TEST_F(GraphicsGLTest, DumpReadsGLAndPrintDiffsNamesWhatDiffers) {
    GraphicsGL::DumpedGLState before;
    before.dump();
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE);
    // Makes unit 1 active first, so that texture 3 lands there and unit 0 keeps 0.
    GraphicsGL::setActiveTexture(1);
    GraphicsGL::bindTexture(3);
    GraphicsGL::DumpedGLState after;
    after.dump();

    EXPECT_EQ(after.blend, GL_TRUE);
    EXPECT_EQ(after.blendSrc, GL_ONE);
    EXPECT_EQ(after.activeTexture, GL_TEXTURE1);
    EXPECT_EQ(after.textureBinding[0], 0);
    EXPECT_EQ(after.textureBinding[1], 3);
    EXPECT_EQ(after.texEnvMode[1], GL_MODULATE);
    EXPECT_EQ(after.currentColor[0], 1.0f);
    // The dump gave GL its active unit back.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);

    VorlaneTest::LogCapture capture;
    // A state compared with itself logs nothing.
    after.printDiffs(after);
    EXPECT_TRUE(capture.entries().empty());
    // A stands for the object the method is called on and B for its argument, so the changed
    // values come first in each pair.
    after.printDiffs(before);
    std::vector<std::string> lines;
    for (const VorlaneTest::LogCapture::Entry& entry : capture.entries()) {
        lines.push_back(entry.message);
    }
    std::vector<std::string> expected = {
        "A GL_BLEND: YES",          "B GL_BLEND: NO",
        "A GL_BLEND_SRC: 1",        "B GL_BLEND_SRC: 0",
        "A GL_BLEND_DST: 1",        "B GL_BLEND_DST: 0",
        "A GL_ACTIVE_TEXTURE: 33985", "B GL_ACTIVE_TEXTURE: 33984",
        "A GL_TEXTURE_BIDING_2D:          3 ()", "B GL_TEXTURE_BIDING_2D:          0 ()",
    };
    // Only differing fields appear, so unit 0's equal binding is absent. The active units are
    // printed in decimal: 33985 is GL_TEXTURE1 and 33984 is GL_TEXTURE0.
    EXPECT_EQ(lines, expected);
}

TEST_F(GraphicsGLTest, PrintLogsEveryFieldInOrder) {
    GraphicsGL::DumpedGLState state;
    state.dump();
    VorlaneTest::LogCapture capture;
    state.print();
    // 4 + 2 units x 3 + 7 single lines + 3 matrices x 4 lines.
    ASSERT_EQ(capture.entries().size(), 29u);
    EXPECT_EQ(capture.entries()[0].message, "GL_BLEND: NO");
    // Entry 4 is the first line of the units' block, 4 to 9. The single lines follow at 10 to 16
    // and the matrices at 17 to 28, so inserting a field shifts every index after it. 8448 is
    // 0x2100 in decimal.
    EXPECT_EQ(capture.entries()[4].message, "GL_TEXTURE_ENV_MODE: 8448");
    EXPECT_EQ(capture.entries()[12].message, "GL_CURRNET_COLOR: 1.000000 1.000000 1.000000 1.000000");
    EXPECT_EQ(capture.entries()[16].message, "GL_LINE_WIDTH: 1.000000");
    EXPECT_EQ(capture.entries()[17].message, "GL_MODELVIEW_MATRIX: 1.000000 0.000000 0.000000 0.000000");
    // The last row of an identity matrix, as entry 17 above is the first row of another.
    EXPECT_EQ(capture.entries()[28].message, "GL_TEXTURE_MATRIX: 0.000000 0.000000 0.000000 1.000000");
}
