/*
 * Feeds vertex structs to GL as raw memory and reads pixels back, which shows whether field
 * offsets, stride and colour byte order are what GL expects. The struct with two texture
 * coordinates is checked through its bytes instead, without drawing.
 */
#include "GLTest.h"

#include "Graphics/OpenGL/VertexFormats.h"

#include <gtest/gtest.h>

using namespace Vorlane;

namespace {

class VertexFormatsTest : public VorlaneTest::GLTest {
protected:
    // A quad over the whole viewport, from a vertex array of `stride` bytes per vertex.
    void drawQuad(const void* positions, const void* colors, GLsizei stride) {
        GraphicsGL::setViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Maps the unit square onto the viewport, so that kCorners cover it fully.
        glOrthof(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
        GraphicsGL::enableVertexClientState();
        GraphicsGL::enableColorClientState();
        glVertexPointer(2, GL_FLOAT, stride, positions);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, colors);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        GraphicsGL::disableColorClientState();
        GraphicsGL::disableVertexClientState();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
};

// In triangle strip order: the second and third corners form the edge that both triangles share.
const Vector2 kCorners[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)};

}  // namespace

TEST_F(VertexFormatsTest, GLReadsThePackedColourAsRedGreenBlueAlpha) {
    PositionColorVert vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = PositionColorVert(kCorners[i], packColor(10, 200, 30, 255));
    }
    drawQuad(&vertices[0].x, &vertices[0].color, sizeof(PositionColorVert));
    EXPECT_EQ(context().pixel(kSize / 2, kSize / 2), (TestSupport::HeadlessGLContext::Pixel{10, 200, 30, 255}));
}

TEST_F(VertexFormatsTest, TheSpriteVertexFeedsGLAtItsOffsets) {
    PositionTextureColorVert vertices[4];
    for (int i = 0; i < 4; ++i) {
        // Built from zeros, so the values checked below can only come from the setters.
        vertices[i] = PositionTextureColorVert(Vector2(), 0.0f, 0.0f, 0);
        vertices[i].setPos(kCorners[i]);
        vertices[i].setUV(0.25f, 0.75f);
        vertices[i].setColor(Color(40, 0, 250, 255));
    }
    EXPECT_EQ(vertices[3].u, 0.25f);
    EXPECT_EQ(vertices[3].v, 0.75f);
    drawQuad(&vertices[0].x, &vertices[0].color, sizeof(PositionTextureColorVert));
    EXPECT_EQ(context().pixel(3, kSize - 3), (TestSupport::HeadlessGLContext::Pixel{40, 0, 250, 255}));
}

TEST(VertexFormats, TheMaskedVertexKeepsBothTextureCoordinates) {
    PositionTwoTextureColorVert vertex(Vector2(1, 2), Vector2(0.1f, 0.2f), Vector2(0.3f, 0.4f), 0x04030201u);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&vertex);
    float unitOne[2];
    // The position and the first coordinate pair take 16 bytes and the second pair 8 more, which
    // puts the colour at 24. Its lowest byte, 0x01, comes first in little-endian memory.
    std::memcpy(unitOne, bytes + 16, sizeof(unitOne));
    EXPECT_EQ(unitOne[0], 0.3f);
    EXPECT_EQ(unitOne[1], 0.4f);
    EXPECT_EQ(bytes[24], 1);
    EXPECT_EQ(bytes[27], 4);
}
