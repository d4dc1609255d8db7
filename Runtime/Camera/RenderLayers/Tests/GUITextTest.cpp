/*
 * Checks how GUI text picks its font and material, where it lands on the screen and what it
 * stores. Most tests call RenderGUIElement directly with a 1280 x 720 rectangle and read the
 * recorded chunk: the translation of the view matrix gives the pen position and its diagonal the
 * glyph scale. The last test goes through a camera with a GUI layer on a real device and reads
 * pixels instead. The builtin font is global state, so it is set to null before each test and
 * forgotten afterwards.
 */
#include "Runtime/Camera/RenderLayers/GUIText.h"

#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"
#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshLayout.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compared as a whole string with the recorded report, so it has to match the engine's message to
// the letter.
const char* const kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

class GUITextTest : public GUITestFixture {
protected:
    void SetUp() override {
        GUITestFixture::SetUp();
        Font::SetBuiltinFont(nullptr);
    }
    void TearDown() override {
        Font::ForgetBuiltinFont();
        GUITestFixture::TearDown();
    }
    // A 16 x 16 grid font over a texture of the given width, with a material.
    Font* GridFont(int textureWidth = 256, bool withMaterial = true) {
        // The tests' sizes follow from the texture width: 256 / 16 columns gives cells of 16
        // pixels.
        Font* font = Keep(CreateObjectAtRuntime<Font>());
        font->SetLineSpacingField(1.0f);
        font->SetTexture(MakeTexture(textureWidth, textureWidth));
        if (withMaterial) font->SetMaterial(MakeMaterial(kFontShaderSource));
        font->WakeAfterLoad(1);
        return font;
    }
    // One glyph 'A', ten pixels high and eight wide.
    Font* RectFont() {
        Font* font = Keep(CreateObjectAtRuntime<Font>());
        font->SetGridFont(false);
        font->SetLineSpacingField(10.0f);
        CharacterInfo info;
        info.index = 'A';
        // The negative height makes the glyph hang down from its start, from y = 0 to y = -10.
        info.vert = Rectf(0, 0, 8, -10);
        info.width = 8;
        font->GetCharacterRects() = {info};
        font->SetMaterial(MakeMaterial(kFontShaderSource));
        font->WakeAfterLoad(1);
        return font;
    }
    // The default position is the middle of the view, which is pixel (640, 360) in a 1280 x 720
    // rectangle. The scale is one here, unlike the zero that MakeElement would use.
    GUIText& Text(Font* font, const std::string& text, const Vector3f& position = Vector3f(0.5f, 0.5f, 0)) {
        GUIText& element = MakeElement<GUIText>("GUIText", position, Vector3f(1, 1, 1));
        element.SetFont(font);
        element.SetText(text);
        return element;
    }
};

// The anchor is (640, 360), and the offset moves it to (643.4, 357.4). Rounding gives (643, 357),
// so that texels fall on whole pixels.
TEST_F(GUITextTest, PixelCorrectTextAnchorsAtAWholePixel) {
    GUIText& text = Text(GridFont(), "A");
    text.SetPixelOffset(Vector2f(3.4f, -2.6f));
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    ASSERT_EQ(1u, Draws().size());
    const Matrix4x4f& view = Draws()[0].view;
    EXPECT_FLOAT_EQ(643.0f, view.Get(0, 3));
    EXPECT_FLOAT_EQ(357.0f, view.Get(1, 3));
    // Cells of a 256-pixel texture in a 16 x 16 grid are 16 pixels.
    EXPECT_FLOAT_EQ(16.0f, view.Get(0, 0));
    EXPECT_FLOAT_EQ(16.0f, view.Get(1, 1));
    // Mask 9 is the position and texture coordinate channels without a colour, and one glyph is a
    // quad of two triangles.
    EXPECT_EQ(9u, Draws()[0].channelMask);
    EXPECT_EQ(2, Draws()[0].triangles);
}

// Without pixel correctness the view matrix works in fractions of the camera rectangle, so the
// pixel offset is divided by its size: 0.25 + 128 / 1280 = 0.35.
TEST_F(GUITextTest, ScaledGlyphsAreAFractionOfTheCamera) {
    GUIText& text = Text(RectFont(), "A", Vector3f(0.25f, 0.5f, 0));
    text.SetPixelCorrect(false);
    text.SetPixelOffset(Vector2f(128, 0));
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    ASSERT_EQ(1u, Draws().size());
    const ChunkRecordingVBO::Draw& draw = Draws()[0];
    // Vertices 0 and 3 lie on the top and bottom edge of the quad. Their distance in mesh units
    // times the y scale of the matrix is the height on the screen, 0.05 of the view.
    const float glyphHeight = draw.Get<float>(0, 4) - draw.Get<float>(3, 4);
    EXPECT_FLOAT_EQ(0.05f, glyphHeight * draw.view.Get(1, 1));
    EXPECT_FLOAT_EQ(0.35f, draw.view.Get(0, 3));
}

TEST_F(GUITextTest, ScreenRectangleInBothModes) {
    GUIText& text = Text(GridFont(), "AB");
    // Two cells of 16 pixels side by side are 32 wide. The text hangs below its anchor, so the
    // lower edge is at 360 - 16 = 344.
    EXPECT_EQ(Rectf(640, 344, 32, 16), text.GetScreenRect(Rectf(0, 0, 1280, 720)));
    text.SetPixelCorrect(false);
    // Cells of 0.05 of the view: 64 x 36 pixels each.
    const Rectf scaled = text.GetScreenRect(Rectf(0, 0, 1280, 720));
    // 0.05 has no exact float value, hence the tolerance. The lower edge is now 360 - 36 = 324,
    // and the width 2 * 64 = 128.
    EXPECT_NEAR(640.0f, scaled.x, 1e-3f);
    EXPECT_NEAR(324.0f, scaled.y, 1e-3f);
    EXPECT_NEAR(128.0f, scaled.width, 1e-3f);
    EXPECT_NEAR(36.0f, scaled.height, 1e-3f);
    // An empty text has no extent, and its rectangle is the default one without the anchor
    // position.
    text.SetText("");
    EXPECT_EQ(Rectf(), text.GetScreenRect(Rectf(0, 0, 1280, 720)));
}

// The first render reports the override and sets the font size back to 0. The second then finds
// nothing to complain about, so two renders leave exactly one message.
TEST_F(GUITextTest, SizeOverridesOnAFontThatIsNotDynamicAreClearedForGood) {
    GUIText& text = Text(GridFont(), "A");
    text.SetFontSize(14);
    ReportRecorder reports;
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    EXPECT_EQ(0, text.GetFontSize());
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    EXPECT_EQ(std::vector<std::string>{kOverrideError}, reports.messages());
}

// Font and material fall back separately. A font without a material keeps its own glyphs and
// borrows only the builtin font's material, while a null font is replaced as a whole. A material
// set on the text itself is what GetMaterial returns.
TEST_F(GUITextTest, MissingMaterialsComeFromTheBuiltinFont) {
    Font* builtin = GridFont();
    Font::SetBuiltinFont(builtin);
    Font* bare = GridFont(256, false);
    GUIText& text = Text(bare, "A");
    Font* font = nullptr;
    Material* material = nullptr;
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(bare, font);
    EXPECT_EQ(builtin->GetMaterial(), material);
    text.SetFont(nullptr);
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(builtin, font);
    Material* own = MakeMaterial(kFontShaderSource);
    text.SetMaterial(own);
    EXPECT_EQ(own, text.GetMaterial());
}

TEST_F(GUITextTest, AMissingBuiltinFontIsReportedAtItsFirstFetch) {
    // SetUp has put a null font in place. Forgetting it makes the next use fetch the font, which
    // fails here; the failure has to be remembered, or the second render would report it again.
    Font::ForgetBuiltinFont();
    GUIText& text = Text(nullptr, "A");
    ReportRecorder reports;
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    EXPECT_EQ(std::vector<std::string>{"Couldn't load default font!"}, reports.messages());
    EXPECT_TRUE(Draws().empty());
}

TEST_F(GUITextTest, StereoDepthShiftsTheTextByTheEyeOffset) {
    SetStereo3DEnabled(true);
    SetStereo3DEye(0);
    const float offset = GetStereo3DEyeOffset(false);
    // The depth is clamped to the range -1 to 1 before it scales the eye offset, so z = -4 shifts
    // no further than z = -1.
    const struct {
        float z, shift;
    } cases[] = {{1, 1}, {-1, -1}, {-4, -1}};
    Font* font = GridFont();
    for (const auto& c : cases) {
        // Elements of earlier cases still exist, but each is drawn only by its own call. Clearing
        // the list makes Draws()[0] the draw of the current case.
        Draws().clear();
        SetStereo3DEye(0);
        GUIText& text = Text(font, "A", Vector3f(0.5f, 0.5f, c.z));
        text.RenderGUIElement(Rectf(0, 0, 1280, 720));
        ASSERT_EQ(1u, Draws().size());
        EXPECT_FLOAT_EQ(std::floor(640 + c.shift * offset + 0.5f), Draws()[0].view.Get(0, 3)) << c.z;
    }
}

// Two separate ways to draw nothing: the first render has no text, the second has text but gets no
// chunk from the device.
TEST_F(GUITextTest, NothingIsDrawnWithoutTextOrBufferSpace) {
    GUIText& text = Text(GridFont(), "");
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    text.SetText("A");
    device.vbo.refuse = true;
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    EXPECT_TRUE(Draws().empty());
}

// 20000 glyphs of four vertices would need 80000 vertices, more than a 16-bit index can address,
// so the text is cut at kMaxTextLength. The 20 is the vertex stride in bytes. The highest index,
// 65531, is the last corner of glyph 16383: 4 * 16383 - 1.
TEST_F(GUITextTest, LongTextsKeepTheirIndicesInSixteenBits) {
    GUIText& text = Text(GridFont(), std::string(20000, 'A'));
    text.RenderGUIElement(Rectf(0, 0, 1280, 720));
    ASSERT_EQ(1u, Draws().size());
    EXPECT_EQ(static_cast<size_t>(4 * TextMeshLayout::kMaxTextLength * 20), Draws()[0].vertices.size());
    EXPECT_EQ(65531, *std::max_element(Draws()[0].indices.begin(), Draws()[0].indices.end()));
}

// Field names, their order and the version make up the stored format, so a change to any of them
// shows here. The values then go through bytes into a second element that starts with its
// defaults.
TEST_F(GUITextTest, StoredFieldsInOrderWithTheirFlags) {
    GUIText& source = Text(GridFont(), "Hi");
    source.SetAnchor(4);
    source.SetAlignment(2);
    source.SetPixelOffset(Vector2f(3, 4));
    source.SetTabSize(2.0f);
    source.SetPixelCorrect(false);
    TypeTree tree;
    BuildTypeTree(source, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name);
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Text", "m_Anchor", "m_Alignment",
                                        "m_PixelOffset", "m_LineSpacing", "m_TabSize", "m_Font", "m_Material",
                                        "m_FontSize", "m_FontStyle", "m_PixelCorrect"}),
              names);
    EXPECT_EQ(3, tree.m_Version);
    for (const TypeTree& child : tree.m_Children) {
        if (child.m_Name == "m_Text" || child.m_Name == "m_Anchor" || child.m_Name == "m_Alignment") {
            EXPECT_NE(0u, child.m_MetaFlag & 0x800) << child.m_Name;
        }
    }
    dynamic_array<uint8_t> bytes = WriteToBytes(source);
    GUIText& target = MakeElement<GUIText>("GUIText", Vector3f(0, 0, 0));
    ReadFromBytes<StreamReadTransfer>(target, bytes);
    EXPECT_EQ("Hi", target.GetText());
    EXPECT_EQ(4, target.GetAnchor());
    EXPECT_EQ(2, target.GetAlignment());
    EXPECT_EQ(4.0f, target.GetPixelOffset().y);
    EXPECT_EQ(2.0f, target.GetTabSize());
    EXPECT_FALSE(target.GetPixelCorrect());
}

// An 'A' cell of white in a 4 x 4 grid over a 64-pixel texture, drawn pixel correct.
TEST_F(GUITextTest, GlyphReadsBackOnTheHeadlessContext) {
    // SetUp has already started the recording device; this starts again with a real one and a
    // window of 64 x 64.
    ASSERT_NO_FATAL_FAILURE(StartGUI(true, 64, 64));
    Camera& camera = GUICamera();
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
    // The whole texture is white and differs only in alpha, so a glyph drawn without regard to
    // alpha would not show up as a shape.
    Texture2D* texture = MakeTexture(64, 64, ColorRGBAByte(255, 255, 255, 0));
    std::vector<ColorRGBAByte> pixels(64 * 64, ColorRGBAByte(255, 255, 255, 0));
    // Glyph 1 ('A' at offset 64): column 1 of the top row, which is the last rows of the image.
    for (int y = 48; y < 64; ++y)
        for (int x = 16; x < 32; ++x) pixels[y * 64 + x] = ColorRGBAByte(255, 255, 255, 255);
    texture->SetPixels32(pixels.data(), 0);
    texture->SetFilterMode(0);
    texture->Apply(false, false);
    Font* font = Keep(CreateObjectAtRuntime<Font>());
    font->SetGridCounts(4, 4);
    font->SetAsciiStartOffset(64);
    font->SetLineSpacingField(1.0f);
    font->SetTexture(texture);
    Material* material = MakeMaterial(kFontShaderSource);
    ASSERT_NE(nullptr, material);
    // GridFont does not do this, as its tests look only at geometry. Here the sampled texels
    // decide the result.
    material->SetTexture(GetMainTexPropertyID(), texture);
    font->SetMaterial(material);
    font->WakeAfterLoad(1);
    Text(font, "A", Vector3f(0.25f, 0.5f, 0));
    manager->RenderCameras();
    // The cell hangs below the pen at (16, 32).
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), Pixel(20, 20));
    // The cell covers x and y from 16 to 31, so (31, 17) tests its right edge. The two black
    // pixels lie above the pen and to the right of the cell.
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), Pixel(31, 17));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(20, 40));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(40, 20));
}

}  // namespace
