/*
 * Checks VertexArraysObject mainly against the state GL itself reports, not just what the
 * GraphicsGL cache holds. The fixture makes two vertex buffers: one is given to the object, the
 * other stands for whatever was bound before. Tests bring arrays and pointers into a known state,
 * run bind and unbind, and read GL back to see what was applied and what was restored. The object
 * must be created with a buffer before it is bound, and pointers are set only while it is bound.
 */
#include "GLCallLog.h"
#include "GLTest.h"

#include "Graphics/OpenGL/VertexArraysObject.h"
#include "Graphics/OpenGL/VertexFormats.h"

#include <gtest/gtest.h>

#include <algorithm>

using Vorlane::GraphicsGL;
using Vorlane::VertexArraysObject;

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, GL takes an array pointer as a byte offset into that
// buffer, so the number has to travel as a pointer.
const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// What GL itself reports for the client arrays; the client unit is put back to 0.
struct ClientArrays {
    bool vertex;
    bool color;
    bool texCoord[2];
    const void* colorPointer;
    const void* texCoordPointer[2];
    GLint texCoordStride[2];

    // Texture coordinate arrays are kept per client unit, so the unit must be selected before the
    // queries in the loop. It is switched with raw GL calls that bypass GraphicsGL; call this with
    // unit 0 current, or the cache and GL disagree afterwards.
    static ClientArrays read() {
        ClientArrays arrays;
        arrays.vertex = glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE;
        arrays.color = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;
        void* pointer = nullptr;
        glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
        arrays.colorPointer = pointer;
        for (int unit = 0; unit < 2; ++unit) {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            arrays.texCoord[unit] = glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE;
            glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
            arrays.texCoordPointer[unit] = pointer;
            glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &arrays.texCoordStride[unit]);
        }
        glClientActiveTexture(GL_TEXTURE0);
        return arrays;
    }
};

GLint boundArrayBuffer() {
    GLint buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    return buffer;
}

class VertexArraysObjectTest : public VorlaneTest::GLTest {
protected:
    void SetUp() override {
        VorlaneTest::GLTest::SetUp();
        glGenBuffers(2, mBuffers);
        for (GLuint buffer : mBuffers) {
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vorlane::PositionTextureColorVert), nullptr, GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    void TearDown() override {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(2, mBuffers);
    }

    // Every array enabled through the cache, texture coordinates of unit 1 at offset 12 with
    // stride 24, with `other` bound.
    void enableEverything(bool colorOnUnitOne) {
        // GL stores the bound buffer along with the pointer when glTexCoordPointer is called, so
        // this bind has to come first.
        glBindBuffer(GL_ARRAY_BUFFER, other());
        GraphicsGL::enableVertexClientState();
        GraphicsGL::enableColorClientState();
        GraphicsGL::enableTextureClientState();
        glTexCoordPointer(2, GL_FLOAT, 8, offset(0));
        GraphicsGL::setActiveTexture(1);
        if (colorOnUnitOne) {
            GraphicsGL::enableColorClientState();
        }
        GraphicsGL::enableTextureClientState();
        glTexCoordPointer(2, GL_FLOAT, 24, offset(12));
        GraphicsGL::setActiveTexture(0);
    }

    // The offsets describe a 20-byte vertex: two position floats at 0, two texture floats at 8 and
    // four colour bytes at 16.
    void setUpAsTheSpriteDataIs(VertexArraysObject& vao) {
        vao.create(vbo());
        vao.bind();
        vao.setVertexPointer(2, GL_FLOAT, 20, offset(0));
        vao.setTexCoordPointer(2, GL_FLOAT, 20, offset(8));
        vao.setColorPointer(4, GL_UNSIGNED_BYTE, 20, offset(16));
        vao.unbind();
    }

    GLuint vbo() const { return mBuffers[0]; }
    GLuint other() const { return mBuffers[1]; }

    GLuint mBuffers[2] = {0, 0};
};

}  // namespace

// No pointer was set on the object, so binding it has to turn off what enableEverything turned on.
TEST_F(VertexArraysObjectTest, BindingDefaultAttributesDisablesEveryArrayOnBothUnits) {
    enableEverything(true);
    VertexArraysObject vao;
    vao.create(vbo());
    vao.bind();

    ClientArrays arrays = ClientArrays::read();
    EXPECT_FALSE(arrays.vertex);
    EXPECT_FALSE(arrays.color);
    EXPECT_FALSE(arrays.texCoord[0]);
    EXPECT_FALSE(arrays.texCoord[1]);
    EXPECT_EQ(GraphicsGL::getActiveTexture(), 0);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(boundArrayBuffer(), static_cast<GLint>(vbo()));
    EXPECT_TRUE(vao.isBound);
    vao.unbind();
}

// Unbinding brings back the previous buffer and unit 1 with its pointer and stride, but not the
// unit 0 arrays that were on before.
TEST_F(VertexArraysObjectTest, TheSetUpPairLeavesUnitZeroDisabledAndRestoresUnitOne) {
    enableEverything(false);
    VertexArraysObject vao;
    setUpAsTheSpriteDataIs(vao);

    EXPECT_EQ(boundArrayBuffer(), static_cast<GLint>(other()));
    ClientArrays arrays = ClientArrays::read();
    EXPECT_FALSE(arrays.vertex);
    EXPECT_FALSE(arrays.color);
    EXPECT_FALSE(arrays.texCoord[0]);
    EXPECT_TRUE(arrays.texCoord[1]);
    EXPECT_EQ(arrays.texCoordPointer[1], offset(12));
    EXPECT_EQ(arrays.texCoordStride[1], 24);
    EXPECT_FALSE(vao.isBound);
}

TEST_F(VertexArraysObjectTest, LaterPairsRestoreAnEnabledColourArrayAndItsPointer) {
    VertexArraysObject vao;
    setUpAsTheSpriteDataIs(vao);

    static const GLubyte colors[16] = {};
    GraphicsGL::enableColorClientState();
    // Buffer 0 is bound again after the set-up, so `colors` is a real address here, and unbind
    // must restore it as one.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    vao.bind();
    ClientArrays during = ClientArrays::read();
    EXPECT_TRUE(during.vertex);
    EXPECT_TRUE(during.color);
    EXPECT_EQ(during.colorPointer, offset(16));
    EXPECT_EQ(during.texCoordPointer[0], offset(8));
    vao.unbind();
    ClientArrays after = ClientArrays::read();
    EXPECT_TRUE(after.color);
    EXPECT_EQ(after.colorPointer, static_cast<const void*>(colors));
    EXPECT_FALSE(after.vertex);

    // With the colour array off beforehand, the same pair must leave it off, in GL and in the
    // cache alike.
    GraphicsGL::disableColorClientState();
    vao.bind();
    vao.unbind();
    EXPECT_FALSE(ClientArrays::read().color);
    EXPECT_FALSE(GraphicsGL::isColorClientStateEnabled());
}

TEST_F(VertexArraysObjectTest, AColourSetUpOnUnitOneIsAppliedWhileUnitOneIsActive) {
    VertexArraysObject vao;
    vao.create(vbo());
    vao.bind();
    GraphicsGL::setActiveTexture(1);
    vao.setColorPointer(4, GL_UNSIGNED_BYTE, 20, offset(16));
    GraphicsGL::setActiveTexture(0);
    vao.unbind();

    // The log starts after the set-up, so the set-up's own calls are not in it. 0x84c1 is
    // GL_TEXTURE1 and 0x8076 is GL_COLOR_ARRAY.
    VorlaneTest::GLCallLog log;
    vao.bind();
    const std::vector<std::string>& calls = log.calls();
    auto unitOne = std::find(calls.begin(), calls.end(), "ActiveTexture(0x84c1)");
    auto colorOn = std::find(calls.begin(), calls.end(), "EnableClientState(0x8076)");
    ASSERT_NE(colorOn, calls.end());
    EXPECT_LT(unitOne, colorOn);
    EXPECT_EQ(ClientArrays::read().colorPointer, offset(16));
    vao.unbind();
}

// The death statements run in child processes, so the object in this process stays as it was: not
// yet created for the first four, bound for the fifth and destroyed for the last.
TEST_F(VertexArraysObjectTest, MisuseStopsTheProgram) {
    VertexArraysObject vao;
    EXPECT_DEATH(vao.create(0), "Assertion failed: VBO != 0");
    EXPECT_DEATH(vao.bind(), "Assertion failed: mVBO != 0");
    EXPECT_DEATH(vao.unbind(), "Assertion failed: isBound");
    EXPECT_DEATH(vao.setVertexPointer(2, GL_FLOAT, 20, nullptr), "Assertion failed: isBound");
    vao.create(vbo());
    vao.bind();
    EXPECT_DEATH(vao.bind(), "Assertion failed: !isBound");
    vao.unbind();
    vao.destroy();
    EXPECT_DEATH(vao.bind(), "Assertion failed: mVBO != 0");
}
