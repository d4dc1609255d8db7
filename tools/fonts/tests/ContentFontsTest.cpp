/*
 * Loads the staged game fonts one by one and checks the face name, line height, page images,
 * characters and kerning of each. The table of fonts feeds one parameterised test, so a new row is
 * enough to cover another font. The fixture points the file manager at the staged content and
 * counts load callbacks; the test stops when that count is not one, because the later checks need
 * a loaded font.
 */
#include "IO/FileManager.h"
#include "Text/BitmapFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using Vorlane::BitmapFont;

namespace {

// The path starts below the staged content, which SetUp adds as a base path.
struct GameFont {
    const char* path;
    const char* face;
    // A character of the language's own script that the font must hold, or "".
    const char* own;
};

// The pairs of every language, with the face names the game compares.
const GameFont kGameFonts[] = {
    {"/Fonts/Bleeker-42.fnt", "Bleeker", "\xC3\xA9"},
    {"/Fonts/Bleeker-42-outline.fnt", "Bleeker", "\xC3\xA9"},
    {"/Fonts/DomCasual-42.fnt", "Dom Casual BT", "\xD0\x96"},
    {"/Fonts/DomCasual-42-outline.fnt", "Dom Casual BT", "\xD0\x96"},
    {"/Fonts/DFHS-GothicW7-21.fnt", "DFHSGothic Std W7", "\xE3\x81\x82"},
    {"/Fonts/DFHS-GothicW7-26-outline.fnt", "DFHSGothic Std W7", "\xE3\x82\xA2"},
    {"/Fonts/FBGreen-34.fnt", "FBGreen", "\xEB\x8F\x84"},
    {"/Fonts/FBGreen-34-outline.fnt", "FBGreen", "\xEB\x8F\x84"},
    {"/Fonts/DFPGirl-26.fnt", "DFPGirlW7-B5", "\xE3\x80\x82"},
    {"/Fonts/DFPGirl-26-outline.fnt", "DFPGirlW7-B5", "\xE3\x80\x82"},
    {"/Fonts/DFPShaoNv-26.fnt", "DFPShaoNvW5-GB", "\xE3\x80\x82"},
    {"/Fonts/DFPShaoNv-26-outline.fnt", "DFPShaoNvW5-GB", "\xE3\x80\x82"},
};

class ContentFontsTest : public ::testing::TestWithParam<GameFont> {
public:
    void onLoaded(void*) { ++loaded; }

protected:
    void SetUp() override {
        // Drops base paths left by an earlier test, so that a font can only be found in the staged
        // content.
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
    }
    void TearDown() override { delete Vorlane::FileManager::getInstancePtr(); }

    int loaded = 0;
};

TEST_P(ContentFontsTest, TheStagedFontLoadsWithItsFacePagesAndCharacters) {
    const GameFont& expected = GetParam();
    BitmapFont font;
    font.load(expected.path, Vorlane::makeMemberCallback(this, &ContentFontsTest::onLoaded));
    // The callback must have run once by the time load returns; nothing here waits for it.
    ASSERT_EQ(loaded, 1) << expected.path;
    EXPECT_EQ(font.getName(), expected.face);
    EXPECT_GT(font.getLineHeight(), 10.0f);
    ASSERT_GE(font.getNumTexturePages(), 1);
    for (int page = 0; page < font.getNumTexturePages(); ++page) {
        std::ifstream image(std::string(STAGED_CONTENT) + "/Fonts/" + font.getTextureFilename(page));
        EXPECT_TRUE(image.good()) << font.getTextureFilename(page);
    }
    const std::string characters = std::string("AZaz09?!") + expected.own;
    for (unsigned int index = 0; index < characters.size(); ++index) {
        // getGlyph moves index to the last byte of the character it read. For an é at byte 8,
        // start stays 8 and index becomes 9, so the message below cuts out two bytes.
        unsigned int start = index;
        const BitmapFont::GlyphInfo& glyph = font.getGlyph(index, characters);
        // The '?' glyph stands in for a character the font lacks, so it is accepted only where the
        // text itself holds a '?'.
        EXPECT_TRUE(glyph.id != '?' || characters[start] == '?') << characters.substr(start, index + 1 - start);
        EXPECT_GT(glyph.xAdvance, 0.0f);
    }
    // Latin pairs kern in every font.
    EXPECT_LT(font.measureString("AV", 1.0f).x, font.measureString("A", 1.0f).x + font.measureString("V", 1.0f).x);
}

INSTANTIATE_TEST_SUITE_P(GameFonts, ContentFontsTest, ::testing::ValuesIn(kGameFonts));

}  // namespace
