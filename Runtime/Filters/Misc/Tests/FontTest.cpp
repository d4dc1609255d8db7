/*
 * Checks how a Font turns character codes into glyph indices, quads, widths and texel scales, how
 * it loads and stores its data, and what it reports on misuse. A grid font computes a glyph's cell
 * from its index, a font with character rects looks the glyph up in its records, and a dynamic
 * font holds no glyphs once loaded. Fields that loading works on are set before WakeAfterLoad,
 * either in the GridFont and RectFont helpers or by hand. ReportRecorder collects messages while
 * it is alive, so it has to exist before the call whose reports are counted.
 */
#include "Runtime/Filters/Misc/Font.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// CountOf compares whole strings, so this must equal the reported text to the last character.
const char* const kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

// An index of -1 leaves the record to be numbered by its position. The quad's width and the
// advance width are separate arguments, so a test can tell which of the two a result came from.
// The height is negative, as it is in the quad of a grid glyph.
CharacterInfo Glyph(int index, float width, float vertWidth = 10.0f, int size = 0) {
    CharacterInfo info;
    info.index = index;
    info.uv = Rectf(0.1f, 0.2f, 0.3f, 0.4f);
    info.vert = Rectf(0.0f, 0.0f, vertWidth, -10.0f);
    info.width = width;
    info.size = size;
    return info;
}

int CountOf(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
}

// Owns what the tests create: Make puts each object in the list and TearDown destroys them by
// instance ID, so a test must not destroy such an object itself.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
    void TearDown() override {
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
    }
    template <class T>
    T* Make() {
        T* object = CreateObjectAtRuntime<T>();
        objects.push_back(object);
        return object;
    }
    // A new Font is already a grid font, so only the offset is set here, while RectFont has to
    // switch the grid off. With the offset of 32 the space character takes cell 0.
    Font* GridFont(int offset = 32) {
        Font* font = Make<Font>();
        font->SetAsciiStartOffset(offset);
        font->WakeAfterLoad(1);
        return font;
    }
    // The records go in before WakeAfterLoad because loading is what fills in missing indices.
    Font* RectFont(const std::vector<CharacterInfo>& glyphs, int offset = 0) {
        Font* font = Make<Font>();
        font->SetGridFont(false);
        font->SetAsciiStartOffset(offset);
        font->GetCharacterRects() = glyphs;
        font->WakeAfterLoad(1);
        return font;
    }
    Texture2D* TextureOfWidth(int width) {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, 16, kTexFormatAlpha8, 0, 1));
        return texture;
    }
    // The font read back by the tolerant reader from the bytes of `tree`.
    void ReadWithTree(Font& font, const TypeTree& tree, const dynamic_array<uint8_t>& bytes) {
        // The reader finds fields through the tree, so the bytes may follow an older layout than
        // the class writes today. The font is not woken here; a test that looks up glyphs
        // afterwards calls WakeAfterLoad itself.
        MemoryCacheReader source(bytes);
        SafeBinaryRead reader;
        reader.InitRead(source, 0, bytes.size(), tree);
        font.VirtualRedirectTransfer(reader);
        reader.End();
    }
    std::vector<Object*> objects;
};

// 'A' is 65, less the offset of 32 gives cell 33, which in a grid 16 cells wide is column 1 of row
// 2.
TEST_F(FontTest, GridGlyphOfCapitalA) {
    Font* font = GridFont(32);
    EXPECT_EQ(33, font->GetGlyphIndex('A'));
    Rectf vert, uv;
    bool flipped = true;
    font->GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(Rectf(0, 0, 1, -1), vert);
    EXPECT_NEAR(1.0f / 16, uv.x, 1e-6f);
    // Rows count down from the top of the texture while v counts up, so the lower edge of row 2
    // lies at 1 - (2 + 1) / 16.
    EXPECT_NEAR(1.0f - 3.0f / 16, uv.y, 1e-6f);
    EXPECT_NEAR(1.0f / 16, uv.width, 1e-6f);
    EXPECT_NEAR(1.0f / 16, uv.height, 1e-6f);
}

// With an offset of 0 the glyph index equals the converted code. 0x161 keeps only 0x61, which is
// 'a', and becomes 'A', so a converting font never yields an index above 255 here.
TEST_F(FontTest, CaseConversionUsesTheLowEightBits) {
    Font* font = GridFont(0);
    font->SetConvertCase(Font::kConvertUpper);
    const struct {
        unsigned int code, expected;
    } cases[] = {{'a', 'A'}, {'b', 'B'}, {'c', 'C'}, {'A', 'A'}, {0x141, 'A'}, {0x161, 'A'}, {'1', '1'}};
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.expected), font->GetGlyphIndex(c.code)) << c.code;
    font->SetConvertCase(Font::kConvertLower);
    EXPECT_EQ('z', font->GetGlyphIndex('Z'));
    // A mode that is neither upper nor lower passes the code through whole, so the high bits
    // survive.
    font->SetConvertCase(5);
    EXPECT_EQ(0x141, font->GetGlyphIndex(0x141));
}

// The first two records become 0 and 1 by position. The third also claims 1 and replaces the
// second, giving width 3, while of the two records for 300 the first one stays, giving width 4.
TEST_F(FontTest, RecordsWithoutIndexTakeTheirPositionAndDuplicatesFollowTheirTable) {
    Font* font = RectFont({Glyph(-1, 1), Glyph(-1, 2), Glyph(1, 3), Glyph(300, 4), Glyph(300, 5)});
    EXPECT_EQ(0, font->GetCharacterRects()[0].index);
    EXPECT_FLOAT_EQ(1.0f, font->GetCharacterWidth(0));
    // Below 256 the later record wins, from 256 the earlier.
    EXPECT_FLOAT_EQ(3.0f, font->GetCharacterWidth(1));
    EXPECT_FLOAT_EQ(4.0f, font->GetCharacterWidth(300));
}

// Code 31 less the offset of 32 is -1. All 256 low indices have a record, so an index wrapped
// round to 255 would find a glyph and fail the test. A missing glyph clears both rectangles and is
// not reported.
TEST_F(FontTest, CodesBelowTheStartOffsetAreMissingGlyphs) {
    std::vector<CharacterInfo> glyphs;
    for (int i = 0; i < 256; ++i) glyphs.push_back(Glyph(i, 7));
    Font* font = RectFont(glyphs, 32);
    ReportRecorder reports;
    Rectf vert(1, 1, 1, 1), uv(1, 1, 1, 1);
    bool flipped = true;
    font->GetCharacterRenderInfo(31, 0, 0, vert, uv, flipped);
    EXPECT_EQ(Rectf(), vert);
    EXPECT_EQ(Rectf(), uv);
    EXPECT_EQ(0.0f, font->GetCharacterWidth(31));
    EXPECT_FALSE(font->HasCharacter(31));
    EXPECT_TRUE(font->HasCharacter(32));
    EXPECT_TRUE(reports.messages().empty());
}

// Kerning is a factor on the width: 8 * 0.5 = 4. In a grid font the plain width is 1, so 'B' and
// the tab unit come out at 0.5.
TEST_F(FontTest, WidthsFollowKerningAndPerCharacterFactors) {
    Font* rect = RectFont({Glyph('A', 8)});
    rect->SetKerning(0.5f);
    EXPECT_FLOAT_EQ(4.0f, rect->GetCharacterWidth('A'));
    EXPECT_EQ(0.0f, rect->GetCharacterWidth('B'));

    Font* grid = Make<Font>();
    grid->SetAsciiStartOffset(32);
    grid->SetKerning(0.5f);
    // For a repeated character the first factor counts: 1 * 0.5 * 2 = 1, where the second entry
    // would give 1.5.
    grid->GetPerCharacterKerning() = {{'A', 2.0f}, {'A', 3.0f}};
    grid->WakeAfterLoad(1);
    EXPECT_FLOAT_EQ(1.0f, grid->GetCharacterWidth('A'));
    EXPECT_FLOAT_EQ(0.5f, grid->GetCharacterWidth('B'));
    EXPECT_FLOAT_EQ(0.5f, grid->GetTabUnitWidth());
}

// Pairs are ordered and compared without masking. 0x41, 0x141 and 0x241 share their low byte, yet
// the first two have values of their own and the third has none.
TEST_F(FontTest, PairKerningMatchesFullCodes) {
    Font* font = RectFont({Glyph('A', 8)});
    font->GetKerningValues() = {{{'A', 'V'}, -2.0f}, {{0x141, 'V'}, -3.0f}};
    float value = 0.0f;
    ASSERT_TRUE(font->FindPairKerning('A', 'V', value));
    EXPECT_FLOAT_EQ(-2.0f, value);
    ASSERT_TRUE(font->FindPairKerning(0x141, 'V', value));
    EXPECT_FLOAT_EQ(-3.0f, value);
    EXPECT_FALSE(font->FindPairKerning(0x241, 'V', value));
    EXPECT_FALSE(font->FindPairKerning('V', 'A', value));
}

// The stored spacing belongs to the font's own size, so asking for 24 on a font of size 12 gives
// 16 * 24 / 12 = 32. A requested size of 0 stands for the font's own size.
TEST_F(FontTest, LineSpacingScalesWithTheRequestedSize) {
    Font* font = GridFont();
    font->SetLineSpacingField(16.0f);
    font->SetFontSize(12);
    EXPECT_FLOAT_EQ(32.0f, font->GetLineSpacing(24));
    EXPECT_FLOAT_EQ(16.0f, font->GetLineSpacing(0));
    // A font size of 0 cannot serve as a divisor, so the stored spacing comes back unscaled.
    font->SetFontSize(0);
    EXPECT_FLOAT_EQ(16.0f, font->GetLineSpacing(24));
}

// Asking for size 12 is no override, since that is the font's own size. Size 13 and style 1 each
// add one report, which makes two, and the plain glyph is still returned both times.
TEST_F(FontTest, SizeOverridesOnAFontThatIsNotDynamicReportAndUseThePlainGlyph) {
    Font* font = RectFont({Glyph('A', 8)});
    font->SetFontSize(12);
    ReportRecorder reports;
    EXPECT_FLOAT_EQ(8.0f, font->GetCharacterWidth('A', 12, 0));
    EXPECT_TRUE(reports.messages().empty());
    EXPECT_FLOAT_EQ(8.0f, font->GetCharacterWidth('A', 13, 0));
    Rectf vert, uv;
    bool flipped = false;
    font->GetCharacterRenderInfo('A', 0, 1, vert, uv, flipped);
    EXPECT_FLOAT_EQ(10.0f, vert.width);
    EXPECT_EQ(2, CountOf(reports.messages(), kOverrideError));
}

// Loading clears the glyph records of a dynamic font, and an empty name list gets a default entry
// so that later code finds a name.
TEST_F(FontTest, DynamicFontGainsTheDefaultNameAndReportsOncePerLoad) {
    Font* font = Make<Font>();
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->GetCharacterRects() = {Glyph('A', 8)};
    ReportRecorder reports;
    font->WakeAfterLoad(1);
    EXPECT_EQ(std::vector<std::string>{"Arial"}, font->GetFontNames());
    EXPECT_EQ(1, CountOf(reports.messages(), "Font does not contain font names!"));
    EXPECT_EQ(1, CountOf(reports.messages(), "Dynamic Font Rendering is not supported on this platform!"));
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_FALSE(font->HasCharacter('A'));
    EXPECT_EQ(0.0f, font->GetCharacterWidth('A', 20, 1));
    // The second load reports the platform message again, and the total of 2 also shows that the
    // lookups in between added none. The name list is no longer empty, so nothing is appended.
    font->WakeAfterLoad(1);
    EXPECT_EQ(2, CountOf(reports.messages(), "Dynamic Font Rendering is not supported on this platform!"));
    EXPECT_EQ(1u, font->GetFontNames().size());
    // Without a texture to reset there is nothing to draw into.
    const uint16_t text[2] = {'A', 'B'};
    EXPECT_FALSE(font->CacheCharacters(text, 2, 0, 0));
}

// The reset works on the texture object the font already has and fails when there is none. The 8 x
// 8 RGBA texture is resized and reformatted in place, so the same pointer is inspected afterwards.
TEST_F(FontTest, DynamicTextureIsRemadeAsBlankAlpha8) {
    Font* font = Make<Font>();
    font->SetConvertCase(Font::kDynamicFont);
    EXPECT_FALSE(font->ResetDynamicTexture());
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
    font->SetTexture(texture);
    EXPECT_TRUE(font->ResetDynamicTexture());
    EXPECT_EQ(256, texture->GetDataWidth());
    EXPECT_EQ(256, texture->GetDataHeight());
    EXPECT_EQ(kTexFormatAlpha8, texture->GetTextureFormat());
    const uint8_t* pixels = texture->GetRawImageData();
    EXPECT_TRUE(std::all_of(pixels, pixels + 256 * 256, [](uint8_t p) { return p == 0; }));
}

// Setting names on a plain font is reported and leaves the list as it was, here empty.
TEST_F(FontTest, NamesOfAFontThatIsNotDynamicStay) {
    Font* font = GridFont();
    ReportRecorder reports;
    font->SetFontNames({"Other"});
    EXPECT_TRUE(font->GetFontNames().empty());
    EXPECT_EQ(1, CountOf(reports.messages(), "Font.names can only be set for dynamic fonts."));
}

// The scale is one over the pixel width of a cell: 256 / 16 = 16 pixels gives 1/16. A missing
// texture is reported and gives 1, and a font with character rects gives 1 as well.
TEST_F(FontTest, TexelScaleFromTheGridAndTheTextureWidth) {
    Font* grid = GridFont();
    {
        ReportRecorder reports;
        EXPECT_EQ(1.0f, grid->GetTexelScale());
        EXPECT_EQ(1, CountOf(reports.messages(), "Unable to find texture for font"));
    }
    grid->SetTexture(TextureOfWidth(256));
    EXPECT_FLOAT_EQ(1.0f / 16, grid->GetTexelScale());
    // Narrower than the grid: cells under a pixel count as one texel.
    grid->SetTexture(TextureOfWidth(8));
    EXPECT_EQ(1.0f, grid->GetTexelScale());
    EXPECT_EQ(1.0f, RectFont({})->GetTexelScale());
}

// Both counts are used as divisors, so values below one are treated as 1. The single report comes
// from loading; later lookups and the texel scale add no more.
TEST_F(FontTest, GridCountsBelowOneAreReportedAndCountAsOne) {
    Font* font = Make<Font>();
    font->SetGridCounts(0, -3);
    ReportRecorder reports;
    font->WakeAfterLoad(1);
    EXPECT_EQ(1u, reports.messages().size());
    Rectf vert, uv;
    bool flipped = false;
    font->GetCharacterRenderInfo(5, 0, 0, vert, uv, flipped);
    // With one column and one row, index 5 falls in column 0 of row 5, so v is 1 - (5 + 1) / 1 =
    // -5. Only index 0 lies inside the grid, as HasCharacter confirms.
    EXPECT_EQ(Rectf(0, -5, 1, 1), uv);
    EXPECT_TRUE(font->HasCharacter(0));
    EXPECT_FALSE(font->HasCharacter(1));
    font->SetTexture(TextureOfWidth(32));
    EXPECT_FLOAT_EQ(1.0f / 32, font->GetTexelScale());
    EXPECT_EQ(1u, reports.messages().size());
}

// The target is woken after reading and before its glyphs are looked up. Code 400 covers the range
// from 256 up, and 'A' with 'V' the kerning pairs.
TEST_F(FontTest, StoredFormRoundTrips) {
    Font* source = RectFont({Glyph('A', 8), Glyph(400, 9)});
    source->GetKerningValues() = {{{'A', 'V'}, -2.0f}};
    source->SetFontSize(13);
    source->SetLineSpacingField(20.0f);
    dynamic_array<uint8_t> bytes = WriteToBytes(*source);
    Font* target = Make<Font>();
    ReadFromBytes<StreamReadTransfer>(*target, bytes);
    target->WakeAfterLoad(1);
    EXPECT_FALSE(target->IsGridFont());
    EXPECT_EQ(13, target->GetFontSize());
    EXPECT_FLOAT_EQ(20.0f, target->GetLineSpacing());
    EXPECT_FLOAT_EQ(9.0f, target->GetCharacterWidth(400));
    float value = 0.0f;
    EXPECT_TRUE(target->FindPairKerning('A', 'V', value));
    EXPECT_FLOAT_EQ(-2.0f, value);
}

// The source is not woken, so it still holds its record while it is written. The empty target and
// the smaller size, against a plain font with the same record, show that writing leaves the glyph
// out.
TEST_F(FontTest, DynamicFontsStoreNoGlyphs) {
    Font* source = Make<Font>();
    source->SetConvertCase(Font::kDynamicFont);
    source->GetCharacterRects() = {Glyph('A', 8)};
    TypeTree tree;
    BuildTypeTree(*source, tree, 0);
    dynamic_array<uint8_t> bytes = WriteToBytes(*source);
    Font* target = Make<Font>();
    ReadWithTree(*target, tree, bytes);
    EXPECT_TRUE(target->GetCharacterRects().empty());
    Font* plain = Make<Font>();
    plain->GetCharacterRects() = {Glyph('A', 8)};
    EXPECT_LT(bytes.size(), WriteToBytes(*plain).size());
}

// Reads a version 1 font: the line spacing gains one, 0.2 + 1 = 1.2, and a glyph without a width
// field takes the width of its quad, 6.
TEST_F(FontTest, FirstLayoutsAddOneToTheLineSpacingAndUseTheQuadWidth) {
    Font* source = RectFont({Glyph('A', 3.0f, 6.0f)});
    source->SetLineSpacingField(0.2f);
    TypeTree tree;
    BuildTypeTree(*source, tree, 0);
    // The current tree is turned into the old one by lowering both versions and dropping the width
    // node. FinishTree has to follow these edits, before the tree is used to write or read bytes.
    tree.m_Version = 1;
    TypeTree* record = FindNode(tree, "m_CharacterRects.Array.data");
    ASSERT_NE(nullptr, record);
    record->m_Version = 1;
    record->m_Children.remove_if([](const TypeTree& child) { return child.m_Name == "width"; });
    FinishTree(tree);
    // The bytes come from this writer and not from the source font, which only supplied the tree.
    // Kerning is written as 1 so that it leaves the glyph width unscaled.
    dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                       .SetFloat("m_LineSpacing", 0.2)
                                       .SetFloat("m_Kerning", 1)
                                       .SetCount("m_CharacterRects", 1)
                                       .Set("m_CharacterRects[0].index", 'A')
                                       .SetFloat("m_CharacterRects[0].vert.width", 6)
                                       .Write(tree);
    Font* target = Make<Font>();
    ReadWithTree(*target, tree, bytes);
    target->WakeAfterLoad(1);
    EXPECT_FLOAT_EQ(1.2f, target->GetLineSpacing());
    EXPECT_FLOAT_EQ(6.0f, target->GetCharacterWidth('A'));
}

}  // namespace
