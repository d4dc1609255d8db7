/*
 * Checks the rectangle, nine-slice mesh, tint and stereo shift of GUI textures. Some tests call
 * the element or its helper functions directly; the others create a camera with a GUI layer, let
 * the manager render it and read the recorded vertices. The last one draws on a real device and
 * compares pixels. Elements made by Element() sit at the view's origin with zero scale, so the
 * inset is their whole rectangle in pixels.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"

#include "External/lumeloom/Library/PropertySheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GUITextureTest : public GUITestFixture {
protected:
    GUITexture& Element(const Rectf& inset, Texture2D* texture, float z = 0.0f) {
        GUITexture& element = MakeElement<GUITexture>("GUITexture", Vector3f(0, 0, z));
        element.SetTexture(texture);
        element.SetPixelInset(inset);
        return element;
    }
    // The four readers assume mask 13 with 24 bytes per vertex: position at 0, colour at 12 and
    // texture coordinates at 16.
    static float X(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 0); }
    static float Y(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 4); }
    static float U(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 16); }
    static float V(const ChunkRecordingVBO::Draw& draw, int vertex) { return draw.Get<float>(vertex, 20); }
};

// The transform gives the centre and size as fractions of the view, and the inset is added in
// pixels. In x: 1280 * (0.5 - 0.25) + 5 = 325, width 640 + 10 = 650. In y: 720 * (0.25 - 0.25) - 5
// = -5, height 360 + 20 = 380.
TEST_F(GUITextureTest, ScreenRectangleFromTransformAndInset) {
    GUITexture& element = MakeElement<GUITexture>("GUITexture", Vector3f(0.5f, 0.25f, 0), Vector3f(0.5f, 0.5f, 1));
    element.SetPixelInset(Rectf(5, -5, 10, 20));
    EXPECT_EQ(Rectf(325, -5, 650, 380), element.GetScreenRect(Rectf(0, 0, 1280, 720)));
}

TEST_F(GUITextureTest, BordersKeepTheirPixelsWhenStretched) {
    GUICamera();
    GUITexture& element = Element(Rectf(0, 0, 200, 100), MakeTexture(64, 64));
    element.SetBorders(10, 10, 10, 10);
    manager->RenderCameras();
    ASSERT_EQ(1u, Draws().size());
    const ChunkRecordingVBO::Draw& draw = Draws()[0];
    EXPECT_EQ(13u, draw.channelMask);
    // Borders split the rectangle into 3 x 3 cells over 4 x 4 vertices: 9 cells of two triangles
    // are 18 triangles and 54 indices.
    EXPECT_EQ(18, draw.triangles);
    ASSERT_EQ(54u, draw.indices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 4, 1, 1, 4, 5}), std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6));
    // A border keeps its size in pixels and covers as many texels: 10 / 64 = 0.15625 and 54 / 64 =
    // 0.84375. Only the middle, from 10 to 190, is stretched.
    const float xs[4] = {0, 10, 190, 200}, us[4] = {0, 0.15625f, 0.84375f, 1};
    const float ys[4] = {0, 10, 90, 100}, vs[4] = {0, 0.15625f, 0.84375f, 1};
    // Vertices run along the rows, so i steps across the bottom row and i * 4 up the left column.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(xs[i], X(draw, i));
        EXPECT_FLOAT_EQ(us[i], U(draw, i));
        EXPECT_FLOAT_EQ(ys[i], Y(draw, i * 4));
        EXPECT_FLOAT_EQ(vs[i], V(draw, i * 4));
    }
}

TEST_F(GUITextureTest, EdgesRoundToWholePixelsAndTheTintBecomesBytes) {
    GUICamera();
    Element(Rectf(10.4f, 0, 20, 20), MakeTexture(4, 4));
    Element(Rectf(10.5f, 0, 20, 20), MakeTexture(4, 4));
    manager->RenderCameras();
    ASSERT_EQ(2u, Draws().size());
    std::vector<float> starts = {X(Draws()[0], 0), X(Draws()[1], 0)};
    // Both elements have the same depth, so the test does not rely on which is drawn first.
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ((std::vector<float>{10, 11}), starts);
    // The colour was never set on the element; its default arrives as 128 in red and alpha.
    const ColorRGBAByte color = Draws()[0].Get<ColorRGBAByte>(5, 12);
    EXPECT_EQ(128, color.r);
    EXPECT_EQ(128, color.a);
}

TEST_F(GUITextureTest, MainTexScaleOfAPaddedTexture) {
    Texture2D* padded = MakeTexture(100, 50);
    // The texture is padded to the next powers of two, 128 x 64, so its image fills 100 / 128 = 50
    // / 64 = 0.78125 of each axis. A 64 x 32 texture needs no padding and gives 1.
    EXPECT_FLOAT_EQ(0.78125f, GUITextureScale(*padded).x);
    EXPECT_FLOAT_EQ(0.78125f, GUITextureScale(*padded).y);
    EXPECT_FLOAT_EQ(1.0f, GUITextureScale(*MakeTexture(64, 32)).x);
    GUITexture& element = Element(Rectf(0, 0, 10, 10), padded);
    const Lumeloom::TexEnv* env = element.GetPropertySheet()->FindTexEnv(GetMainTexPropertyID());
    ASSERT_NE(nullptr, env);
}

TEST_F(GUITextureTest, ColoursClampAndRound) {
    const struct {
        float value;
        // Values are clamped to 0..1 first, then scaled and rounded: 0.5 * 255 = 127.5 becomes
        // 128.
        int byte;
    } cases[] = {{0.5f, 128}, {-1.0f, 0}, {2.0f, 255}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.byte, GUIColorToBytes(ColorRGBAFloat(c.value, 0, 0, 0)).r) << c.value;
}

TEST_F(GUITextureTest, WithoutTextureNothingIsDrawnSilently) {
    GUICamera();
    Element(Rectf(0, 0, 10, 10), nullptr);
    ReportRecorder reports;
    manager->RenderCameras();
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(GUITextureTest, StereoDepthShiftsByTheEyeOffset) {
    SetStereo3DEnabled(true);
    SetStereo3DEye(0);
    const float offset = GetStereo3DEyeOffset(false);
    // With an offset of zero the cases below would pass whatever the shift was.
    ASSERT_NE(0.0f, offset);
    const struct {
        float z, shift;
    } cases[] = {{1, 1}, {-1, -1}, {3, 1}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        GUITexture& element = Element(Rectf(10, 0, 20, 20), nullptr, c.z);
        EXPECT_FLOAT_EQ(10 + c.shift * offset, element.GetScreenRect(Rectf(0, 0, 1280, 720)).x) << c.z;
    }
}

// A red frame two texels wide around green, stretched with two-pixel borders.
TEST_F(GUITextureTest, NineSliceReadsBackOnTheHeadlessContext) {
    ASSERT_NO_FATAL_FAILURE(StartGUI(true, 64, 64));
    Camera& camera = GUICamera();
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 1, 1));
    Texture2D* texture = MakeTexture(8, 8);
    std::vector<ColorRGBAByte> pixels(64, ColorRGBAByte(255, 0, 0, 255));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) pixels[y * 8 + x] = ColorRGBAByte(0, 255, 0, 255);
    texture->SetPixels32(pixels.data(), 0);
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    GUITexture& element = Element(Rectf(10, 10, 40, 40), texture);
    element.SetBorders(2, 2, 2, 2);
    manager->RenderCameras();
    // The element covers 10 to 50, with borders two pixels wide. Pixel 11 is still border and 13
    // already centre; without borders the frame would be stretched to ten pixels and 13 would be
    // red. The default tint has to leave the texels at full strength.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(11, 30));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(30, 48));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(13, 30));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(30, 30));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(5, 5));
}

}  // namespace
