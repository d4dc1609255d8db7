/*
 * Checks the vertices, indices and draw calls that the GUI texture functions send to a recording
 * buffer. The cases cover rounding, texture coordinates, border grids, the two stereo eyes, a
 * refused buffer and a material supplied by the caller. Rectangles here have y growing downwards
 * while v grows upwards, so the first row of vertices is the rectangle's bottom edge.
 */
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"

#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads fields by byte offset: three position floats from 0, four colour bytes at 12 and the
// texture coordinates at 16 and 20. A change of the vertex layout has to be followed here.
class DrawGUITextureTest : public GUITestFixture {
protected:
    static float X(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 0); }
    static float Y(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 4); }
    static float U(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 16); }
    static float V(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 20); }
};

// A missing texture gives exactly one message and no draw.
TEST_F(DrawGUITextureTest, ANullTextureIsReported) {
    ReportRecorder reports;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBAByte(), nullptr);
    EXPECT_EQ(std::vector<std::string>{"DrawGUITexture: texture is null"}, reports.messages());
    EXPECT_TRUE(Draws().empty());
}

// Each edge is rounded by itself: 10.4 and 40.4 become 10 and 40, 20.6 and 60.6 become 21 and 61.
// The source rectangle gives u from 0.25 to 0.75 and v from 0.5 to 0.75.
TEST_F(DrawGUITextureTest, WithoutBordersOneQuad) {
    DrawGUITexture(Rectf(10.4f, 20.6f, 30, 40), MakeTexture(16, 16), Rectf(0.25f, 0.5f, 0.5f, 0.25f), 0, 0, 0, 0,
                   ColorRGBAByte(1, 2, 3, 4), nullptr);
    ASSERT_EQ(1u, Draws().size());
    const ChunkRecordingVBO::Draw& draw = Draws()[0];
    // The two triangles share the diagonal between vertices 1 and 2.
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 1, 1, 2, 3}), draw.indices);
    EXPECT_EQ(2, draw.triangles);
    const struct {
        float x, y, u, v;
    } corners[] = {{10, 61, 0.25f, 0.5f}, {40, 61, 0.75f, 0.5f}, {10, 21, 0.25f, 0.75f}, {40, 21, 0.75f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, X(draw, i)) << i;
        EXPECT_FLOAT_EQ(corners[i].y, Y(draw, i)) << i;
        EXPECT_FLOAT_EQ(corners[i].u, U(draw, i)) << i;
        EXPECT_FLOAT_EQ(corners[i].v, V(draw, i)) << i;
    }
    // The alpha of the last vertex shows that the colour reaches the end of the quad.
    EXPECT_EQ(4, draw.Get<ColorRGBAByte>(3, 12).a);
}

// Sixteen vertices form nine cells of two triangles, hence 18. The borders are passed as left,
// right, top, bottom, so the bottom 8 gives y = 100 - 8 = 92 at v = 8/32, and the top 4 gives y =
// 4 at v = 1 - 4/32.
TEST_F(DrawGUITextureTest, BordersGiveTheGridWithRowsFromTheBottomEdge) {
    DrawGUITexture(Rectf(0, 0, 200, 100), MakeTexture(64, 32), Rectf(0, 0, 1, 1), 10, 20, 4, 8, ColorRGBAByte(),
                   nullptr);
    ASSERT_EQ(1u, Draws().size());
    const ChunkRecordingVBO::Draw& draw = Draws()[0];
    EXPECT_EQ(18, draw.triangles);
    const float xs[4] = {0, 10, 180, 200}, us[4] = {0, 10.0f / 64, 1 - 20.0f / 64, 1};
    const float ys[4] = {100, 92, 4, 0}, vs[4] = {0, 8.0f / 32, 1 - 4.0f / 32, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(xs[i], X(draw, i));
        EXPECT_FLOAT_EQ(us[i], U(draw, i));
        // A row has four vertices, so steps of four walk along the left column from bottom to top.
        EXPECT_FLOAT_EQ(ys[i], Y(draw, i * 4));
        EXPECT_FLOAT_EQ(vs[i], V(draw, i * 4));
    }
}

TEST_F(DrawGUITextureTest, SideBySideDrawsTwiceWithOppositeShifts) {
    SetStereo3DEnabled(true);
    SetStereo3DGUIDepth(1.0f);
    SetStereo3DEye(0);
    // Read while eye 0 is set: the expectations below use it as it is for eye 0 and negated for
    // eye 1.
    const float offset = GetStereo3DEyeOffset(true);
    DrawGUITextureNoBorders(Rectf(100, 0, 10, 10), MakeTexture(4, 4), ColorRGBAByte(), nullptr);
    ASSERT_EQ(2u, Draws().size());
    EXPECT_EQ(1, Draws()[0].eye);
    EXPECT_EQ(0, Draws()[1].eye);
    EXPECT_FLOAT_EQ(std::floor(100 - offset + 0.5f), X(Draws()[0], 0));
    EXPECT_FLOAT_EQ(std::floor(100 + offset + 0.5f), X(Draws()[1], 0));
}

// Covers both the plain quad and the bordered grid, as each has to cope with getting no memory to
// write to.
TEST_F(DrawGUITextureTest, ARefusedBufferDrawsNothing) {
    device.vbo.refuse = true;
    DrawGUITextureNoBorders(Rectf(0, 0, 10, 10), MakeTexture(4, 4), ColorRGBAByte(), nullptr);
    DrawGUITexture(Rectf(0, 0, 10, 10), MakeTexture(4, 4), Rectf(0, 0, 1, 1), 1, 1, 1, 1, ColorRGBAByte(), nullptr);
    EXPECT_TRUE(Draws().empty());
}

// The shader has two passes, so one call makes two draws. The texture stays set on the caller's
// material afterwards.
TEST_F(DrawGUITextureTest, AGivenMaterialGetsTheTexture) {
    Material* material = MakeMaterial(
        "Shader \"Test/Given\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { } Pass { } } }");
    ASSERT_NE(nullptr, material);
    Texture2D* texture = MakeTexture(4, 4);
    DrawGUITextureNoBorders(Rectf(0, 0, 10, 10), texture, ColorRGBAByte(), material);
    EXPECT_EQ(texture, material->GetTexture(GetMainTexPropertyID()));
    EXPECT_EQ(2u, Draws().size());
}

}  // namespace
