#include "Runtime/GUI/GUIStyle.h"

#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/GUI/Tests/GUITestFont.h"
#include "Runtime/Input/InputEvent.h"

#include <gtest/gtest.h>

namespace {

// Chunk draws that also remember the GUI clip rectangle they were made under.
class ClipRecordingVBO : public ChunkRecordingVBO {
public:
    // The rectangle has to be taken during the call: a style that narrows the clip puts the old
    // one back before Draw returns, so a test could not see it afterwards.
    void DrawChunk(const VertexChannelBinding& channels, int triangleCount) override {
        clips.push_back(GUIClip::GetGUIClipRect());
        ChunkRecordingVBO::DrawChunk(channels, triangleCount);
    }
    std::vector<Rectf> clips;
};

// Hands out its own buffer as the dynamic VBO, so whatever a style draws through the device ends
// up in `vbo`, where the fixture reads it.
class ClipRecordingDevice : public RecordingGfxDevice {
public:
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
    ClipRecordingVBO vbo;
};

// One recording device for the whole program: the global property sheet keeps pointers into
// the built-in values of the device that was current when `_GUIClipTexture` was first set.
ClipRecordingDevice& SharedClipDevice() {
    static ClipRecordingDevice device;
    return device;
}

class GUIStyleTest : public GUITestFixture {
protected:
    // The base fixture goes first, so that the recording device is the current one for all the
    // setup that follows.
    void SetUp() override {
        GUITestFixture::SetUp();
        SetGfxDevice(&clipDevice);
        // The device outlives each test, so draws left by the previous one would otherwise be
        // counted here.
        clipDevice.vbo.draws.clear();
        clipDevice.vbo.clips.clear();
        static bool published = false;
        // Runs for the first test of the program only, while the shared device is current, so the
        // property sheet's pointers refer to a device that stays alive. The cleanup leaves later
        // tests to make the clip texture when they need it.
        if (!published) {
            published = true;
            GUI::InitializeGUIClipTexture();
            GUI::CleanupGUIClipTexture();
        }
        InitializeBuiltinTextures();
        // With no built-in font, a style without a font of its own can only get the default set
        // below. The test that clears that default too relies on this.
        Font::SetBuiltinFont(nullptr);
        font = Keep(MakeGUITestFont());
        GUIStyle::SetDefaultFont(font);
        GUI::SetEnabled(true);
        GUI::SetColors(ColorRGBAFloat(1, 1, 1, 1), ColorRGBAFloat(1, 1, 1, 1), ColorRGBAFloat(1, 1, 1, 1));
        // Reaches from -10000 to 30000 on both axes, far past every rectangle used here, so
        // clipping plays no part unless a test sets a smaller one.
        GUIClip::SetGUIClipRect(Rectf(-10000, -10000, 40000, 40000));
    }
    // Undoes the static state before the base class tears down. The enabled flag is among it
    // because several tests end with the GUI disabled.
    void TearDown() override {
        TextMeshGenerator2::Flush();
        GUI::CleanupDrawingResources();
        GUI::SetEnabled(true);
        Font::ForgetBuiltinFont();
        GUITestFixture::TearDown();
    }
    // A reference, so that a test can clear the list between draws. This does not clear `clips`,
    // so the two lists match by index only until then.
    std::vector<ChunkRecordingVBO::Draw>& Drawn() { return clipDevice.vbo.draws; }
    // Corners of a recorded quad: vertex 2 is the upper left, vertex 1 the lower right.
    static Rectf QuadOf(const ChunkRecordingVBO::Draw& draw) {
        // The second argument is a byte offset into the vertex: x at 0 and y at 4. The colour is
        // read at 12, after three floats.
        const float x0 = draw.Get<float>(2, 0), y0 = draw.Get<float>(2, 4);
        const float x1 = draw.Get<float>(1, 0), y1 = draw.Get<float>(1, 4);
        return Rectf(x0, y0, x1 - x0, y1 - y0);
    }
    static UTF16String Text(const char* text) { return UTF16String::FromLatin1(text); }

    ClipRecordingDevice& clipDevice = SharedClipDevice();
    Font* font = nullptr;
};

TEST_F(GUIStyleTest, AnImageAloneShrinksToTheContentKeepingItsShape) {
    GUIStyle style;
    style.imagePosition = GUIStyle::kImageOnly;
    style.alignment = 4;
    Texture2D* image = MakeTexture(100, 50);
    const GUIStyle::ContentLayout layout = style.LayoutContent(Rectf(0, 0, 40, 40), UTF16String(), image, nullptr);
    // 100 x 50 has to shrink by 0.4 to fit a width of 40, which gives 40 x 20. Alignment 4 centres
    // it, leaving 10 of the 20 spare units above.
    EXPECT_EQ(Rectf(0, 10, 40, 20), layout.image);
}

TEST_F(GUIStyleTest, AnImageBesideATextWiderThanTheContentIsNotDrawn) {
    GUIStyle style;
    Texture2D* image = MakeTexture(10, 10);
    // Six glyphs need 60 of the 40 units, so nothing is left for the picture and the text starts
    // at the left edge.
    const GUIStyle::ContentLayout layout = style.LayoutContent(Rectf(0, 0, 40, 40), Text("AAAAAA"), image, nullptr);
    EXPECT_FLOAT_EQ(0.0f, layout.image.width);
    EXPECT_FLOAT_EQ(0.0f, layout.text.x);
    style.Draw(Rectf(0, 0, 40, 40), Text("AAAAAA"), image, false, false, false, false);
    // Text leaves no entry in the recorded draws; only pictures, backgrounds and overlays do. An
    // empty list therefore means that the picture was skipped, not the text.
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(GUIStyleTest, AlignmentsAndImagePositionsOutsideTheirRangesFallBack) {
    Texture2D* image = MakeTexture(10, 10);
    GUIStyle reference;
    const GUIStyle::ContentLayout left = reference.LayoutContent(Rectf(0, 0, 80, 40), Text("AB"), image, nullptr);
    // Values on both sides of the valid range must give the same layout as a style whose image
    // position was never touched.
    for (int position : {-2, 4, 7}) {
        GUIStyle style;
        style.imagePosition = position;
        const GUIStyle::ContentLayout layout = style.LayoutContent(Rectf(0, 0, 80, 40), Text("AB"), image, nullptr);
        EXPECT_EQ(left.image, layout.image) << position;
        EXPECT_EQ(left.text, layout.text) << position;
    }
    // Valid alignments run from 0 to 8. Others act as upper left: the 10 x 10 picture fits, keeps
    // its size and sits at the content's corner (5, 6).
    for (int alignment : {-1, -7, 9}) {
        GUIStyle style;
        style.alignment = alignment;
        style.imagePosition = GUIStyle::kImageOnly;
        const GUIStyle::ContentLayout layout = style.LayoutContent(Rectf(5, 6, 80, 40), UTF16String(), image, nullptr);
        EXPECT_EQ(Rectf(5, 6, 10, 10), layout.image) << alignment;
    }
}

TEST_F(GUIStyleTest, ClippedContentIntersectsTheEnclosingClipAndRestoresIt) {
    GUIStyle style;
    style.imagePosition = GUIStyle::kImageAbove;
    style.textClipping = 1;
    style.padding = RectInsets{2, 2, 2, 2};
    const Rectf enclosing(10, 0, 100, 30);
    GUIClip::SetGUIClipRect(enclosing);
    // Padding of 2 leaves the content (2, 2, 40, 40), and eight glyphs are 80 wide, so the text
    // overflows and clipping starts. Cut with the enclosing x 10 to 110 and y 0 to 30, that leaves
    // x 10 to 42 and y 2 to 30, or (10, 2, 32, 28).
    style.Draw(Rectf(0, 0, 44, 44), Text("AAAAAAAA"), MakeTexture(30, 30), false, false, false, false);
    ASSERT_EQ(1u, clipDevice.vbo.clips.size());
    EXPECT_EQ(Rectf(10, 2, 32, 28), clipDevice.vbo.clips[0]);
    EXPECT_EQ(enclosing, GUIClip::GetGUIClipRect());
    // Content that fits draws under the enclosing clip.
    style.Draw(Rectf(0, 0, 44, 44), Text("A"), MakeTexture(30, 30), false, false, false, false);
    EXPECT_EQ(enclosing, clipDevice.vbo.clips.back());
}

TEST_F(GUIStyleTest, StateChoice) {
    Texture2D* picture = MakeTexture(4, 4);
    const int id = picture->GetInstanceID();
    GUIStyle style;
    // Only whether a state has a background matters for the choice, so one picture serves all
    // three. The remaining states keep none, which is what makes the fallbacks in the table
    // happen.
    style.states[GUIStyle::kHover].background = id;
    style.states[GUIStyle::kActive].background = id;
    style.states[GUIStyle::kOnNormal].background = id;
    struct Case {
        bool hover, active, on, focus, enabled;
        int state;
    };
    const Case cases[] = {
        {false, false, false, false, true, GUIStyle::kNormal},
        {true, false, false, false, true, GUIStyle::kHover},
        // Focus without a focused background shows hover, hovered or not.
        {false, false, false, true, true, GUIStyle::kHover},
        {true, true, false, false, true, GUIStyle::kActive},
        {false, true, false, false, true, GUIStyle::kNormal},
        {false, false, true, false, true, GUIStyle::kOnNormal},
        {true, false, true, false, true, GUIStyle::kOnNormal},
        // A disabled GUI draws normal, or on-normal when it has a picture.
        {true, true, false, true, false, GUIStyle::kNormal},
        {true, true, true, true, false, GUIStyle::kOnNormal},
    };
    for (const Case& c : cases) {
        GUI::SetEnabled(c.enabled);
        // GetState returns a reference into `states`, so comparing addresses tells which entry was
        // chosen even where the contents are equal.
        EXPECT_EQ(&style.states[c.state], &style.GetState(c.hover, c.active, c.on, c.focus))
            << c.hover << c.active << c.on << c.focus << c.enabled;
    }
    GUI::SetEnabled(false);
    // An id of 0 means no picture, so a disabled style that is on falls back to plain normal.
    style.states[GUIStyle::kOnNormal].background = 0;
    EXPECT_EQ(&style.states[GUIStyle::kNormal], &style.GetState(false, false, true, false));
}

TEST_F(GUIStyleTest, ADisabledGUIDrawsAtHalfAlpha) {
    GUIStyle style;
    style.states[GUIStyle::kNormal].background = MakeTexture(4, 4)->GetInstanceID();
    style.overflow = RectInsets{1, 2, 3, 4};
    style.Draw(Rectf(10.4f, 20.6f, 30, 40), UTF16String(), nullptr, true, false, false, false);
    ASSERT_EQ(1u, Drawn().size());
    // The position is rounded to (10, 21) first, then the overflow widens it: 1 to the left and 3
    // up give (9, 18), while 30 + 1 + 2 and 40 + 3 + 4 give 33 x 47.
    EXPECT_EQ(Rectf(9, 18, 33, 47), QuadOf(Drawn()[0]));
    EXPECT_EQ(255, Drawn()[0].Get<ColorRGBAByte>(0, 12).a);
    GUI::SetEnabled(false);
    style.Draw(Rectf(10, 20, 30, 40), UTF16String(), nullptr, true, false, false, false);
    ASSERT_EQ(2u, Drawn().size());
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(128, Drawn()[1].Get<ColorRGBAByte>(0, 12).a);
}

TEST_F(GUIStyleTest, ASelectionEndingAtTheContentsLeftEdgeDrawsTwoRectangles) {
    GUIStyle style;
    const Rectf rect(0, 0, 100, 50);
    const ColorRGBAFloat white(1, 1, 1, 1);
    // Index 3 is the 'C' at x 0 of the second line. The first line is filled to the content's
    // right edge, the block between first and last line has height 0 but is still recorded, and
    // the last line adds nothing because the selection ends at its left edge.
    style.DrawWithTextSelection(rect, Text("AB\nCD"), nullptr, false, false, false, true, false, 0, 3, white, white);
    ASSERT_EQ(2u, Drawn().size());
    EXPECT_EQ(Rectf(0, 0, 100, 12), QuadOf(Drawn()[0]));
    EXPECT_FLOAT_EQ(0.0f, QuadOf(Drawn()[1]).height);
    Drawn().clear();
    style.DrawWithTextSelection(rect, Text("AB\nCD"), nullptr, false, false, false, true, false, 1, 4, white, white);
    ASSERT_EQ(3u, Drawn().size());
    // Index 4 lies after 'C' at x 10, so now the last line has a part to fill: 10 units plus one
    // pixel.
    EXPECT_EQ(Rectf(0, 12, 11, 12), QuadOf(Drawn()[2]));
    // On one line: from a to b plus one pixel; a lone cursor is one pixel wide.
    Drawn().clear();
    style.DrawWithTextSelection(rect, Text("AB\nCD"), nullptr, false, false, false, true, false, 0, 2, white, white);
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(Rectf(0, 0, 21, 12), QuadOf(Drawn()[0]));
    Drawn().clear();
    style.DrawCursor(rect, Text("AB"), nullptr, 1, white);
    ASSERT_EQ(1u, Drawn().size());
    EXPECT_EQ(Rectf(10, 0, 1, 12), QuadOf(Drawn()[0]));
    // Nothing of the overlays while the GUI is disabled.
    Drawn().clear();
    GUI::SetEnabled(false);
    style.DrawWithTextSelection(rect, Text("AB"), nullptr, false, false, false, true, false, 0, 2, white, white);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(GUIStyleTest, TheCompositionUnderlineEndsWithoutALineHeight) {
    // With a line spacing of 0 the second line does not lie below the first, so no separate bar is
    // drawn for an earlier line.
    Font* flat = Keep(MakeGUITestFont({}, 0.0f));
    GUIStyle style;
    style.font = flat->GetInstanceID();
    const ColorRGBAFloat white(1, 1, 1, 1);
    style.DrawWithTextSelection(Rectf(0, 0, 100, 50), Text("AB\nCD"), nullptr, false, false, false, true, true, 0, 4,
                                white, white);
    // The final bar and the cursor.
    EXPECT_EQ(2u, Drawn().size());
    Drawn().clear();
    // Without a font of its own this style uses the default one with spacing 12, and the first
    // line gets its bar as a third draw.
    GUIStyle lined;
    lined.DrawWithTextSelection(Rectf(0, 0, 100, 50), Text("AB\nCD"), nullptr, false, false, false, true, true, 0, 4,
                                white, white);
    ASSERT_EQ(3u, Drawn().size());
    // From the first character to the content's right edge, 0.95 of a line down, whole pixels.
    EXPECT_EQ(Rectf(0, 10, 101, 1), QuadOf(Drawn()[0]));
}

TEST_F(GUIStyleTest, Measuring) {
    GUIStyle style;
    // Adds 3 + 4 = 7 to every width and 1 + 2 = 3 to every height expected below, except where a
    // fixed height is set.
    style.padding = RectInsets{3, 4, 1, 2};
    style.wordWrap = true;
    float minimum = 0, maximum = 0;
    style.CalcMinMaxWidth(Text("AAAAAAAAAAAAAAAAAAAA"), nullptr, minimum, maximum);
    // Less the padding this leaves 32 for a wrapping text, far below the 200 of its single word.
    // The maximum is the unwrapped 200 plus 7.
    EXPECT_FLOAT_EQ(39.0f, minimum);
    EXPECT_FLOAT_EQ(207.0f, maximum);
    style.wordWrap = false;
    EXPECT_EQ(Vector2f(27, 15), style.CalcSize(Text("AB"), nullptr));
    // An empty text still counts as one line of 12.
    EXPECT_EQ(Vector2f(7, 15), style.CalcSize(UTF16String(), nullptr));
    // Picture and text stand side by side: widths add up to 11 + 20 + 7, and the taller of 16 and
    // 12 sets the height.
    EXPECT_EQ(Vector2f(38, 19), style.CalcSize(Text("AB"), MakeTexture(11, 16)));
    style.wordWrap = true;
    // 70 less the padding leaves 63. Both words with their space need 90, so there are two lines:
    // 24 + 3.
    EXPECT_FLOAT_EQ(27.0f, style.CalcHeight(Text("AAAA AAAA"), nullptr, 70));
    style.fixedHeight = 5;
    // A fixed height replaces the measured one and gets no padding added.
    EXPECT_FLOAT_EQ(5.0f, style.CalcHeight(Text("AAAA AAAA"), nullptr, 70));
}

TEST_F(GUIStyleTest, CursorPositionsAndIndicesInTheContent) {
    GUIStyle style;
    style.padding = RectInsets{5, 5, 5, 5};
    style.contentOffset = Vector2f(2, 0);
    const Rectf rect(100, 100, 200, 50);
    // 100 for the rectangle, 5 padding, 2 content offset and 10 for the first glyph make 117. The
    // way back below removes the same offsets: 118 is 11 into the text, nearest to index 1.
    EXPECT_EQ(Vector2f(117, 105), style.GetCursorPixelPosition(rect, Text("AB"), nullptr, 1));
    EXPECT_EQ(1, style.GetCursorStringIndex(rect, Text("AB"), nullptr, Vector2f(118, 108)));
}

TEST_F(GUIStyleTest, WithoutAnyFontNothingIsMeasured) {
    GUIStyle::SetDefaultFont(nullptr);
    GUIStyle style;
    // Has to exist before the calls below, whose report it collects.
    ReportRecorder reports;
    EXPECT_FLOAT_EQ(0.0f, style.GetLineHeight());
    EXPECT_EQ(nullptr, style.GetTextMesh(Rectf(0, 0, 10, 10), Text("A"), nullptr));
    ASSERT_FALSE(reports.messages().empty());
    EXPECT_EQ("Couldn't load default font or font material!", reports.messages()[0]);
}

// A dark red box and green text, drawn through a pushed clip rectangle on the headless context.
TEST_F(GUIStyleTest, AStyledBoxAndItsTextReadBackClippedInsideAPushedRectangle) {
    ASSERT_NO_FATAL_FAILURE(StartGUI(true, 64, 64));
    CurrentGraphicsDevice()->Clear(1, ColorRGBAFloat(0, 0, 1, 1), 1.0f, 0);
    // The glyph quads sample this picture, so the tested points in the text row show the plain
    // text colour instead of letter shapes.
    Texture2D* glyphs = MakeTexture(8, 8);
    font->SetTexture(glyphs);
    GUIStyle style;
    style.states[GUIStyle::kNormal].background = MakeTexture(8, 8, ColorRGBAByte(120, 0, 0, 255))->GetInstanceID();
    style.states[GUIStyle::kNormal].textColor = ColorRGBAFloat(0, 1, 0, 1);
    style.alignment = 4;
    InputEvent event;
    event.type = InputEvent::kRepaint;
    GUIClip::Begin(event, event.type);
    GUIClip::Push(event, event.type, Rectf(8, 8, 40, 40), Vector2f(0, 0), Vector2f(0, 0), false);
    // The default white colours draw the picture as it is, neither darker nor brighter.
    GUI::SetColors(ColorRGBAFloat(1, 1, 1, 1), ColorRGBAFloat(1, 1, 1, 1), ColorRGBAFloat(1, 1, 1, 1));
    // The pushed rectangle covers 8 to 48 on both axes. This box would span -12 to 68, so red
    // outside that range would mean that clipping failed.
    style.Draw(Rectf(-20, -20, 80, 80), UTF16String(), nullptr, false, false, false, false);
    // 80 units of text centred in 40 also run from -12 to 68. The line starts at 8 + (40 - 12) / 2
    // = 22, so its glyphs cover rows 22 to 32, clear of the red samples at 12 and 44.
    style.Draw(Rectf(0, 0, 40, 40), Text("AAAAAAAA"), nullptr, false, false, false, false);
    GUIClip::Pop(event, event.type);
    GUIClip::End(event.type);
    // Read-back rows count from the bottom and GUI rows from the top, so GUI row 12 of 64 is read
    // at 51.
    auto pixel = [](int x, int guiY) { return Pixel(x, 63 - guiY); };
    const std::vector<uint8_t> red{120, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(red, pixel(20, 12));
    EXPECT_EQ(red, pixel(40, 44));
    EXPECT_EQ(blue, pixel(4, 20));
    EXPECT_EQ(blue, pixel(56, 56));
    // The text row: glyphs across the box, cut at its edges.
    EXPECT_EQ(green, pixel(28, 27));
    EXPECT_EQ(green, pixel(10, 27));
    EXPECT_EQ(blue, pixel(4, 27));
    EXPECT_EQ(blue, pixel(54, 27));
}

TEST_F(GUIStyleTest, TheClipTextureHasATransparentBorder) {
    ASSERT_NO_FATAL_FAILURE(StartGUI(true, 64, 64));
    GUI::InitializeGUIClipTexture();
    Texture2D* mask = GUI::GetGUIClipTexture();
    ASSERT_NE(nullptr, mask);
    // A second call must keep the existing texture instead of replacing it.
    GUI::InitializeGUIClipTexture();
    EXPECT_EQ(mask, GUI::GetGUIClipTexture());
    // One byte per texel, 16 to a row. The zeros are sampled in the first and last row and the
    // first column, the 255s at the inner corners (1, 1) and (14, 14).
    const uint8_t* alpha = mask->GetRawImageData();
    EXPECT_EQ(0, alpha[0]);
    EXPECT_EQ(0, alpha[15]);
    EXPECT_EQ(0, alpha[15 * 16 + 7]);
    EXPECT_EQ(0, alpha[7 * 16]);
    EXPECT_EQ(255, alpha[1 * 16 + 1]);
    EXPECT_EQ(255, alpha[14 * 16 + 14]);
}

}  // namespace
