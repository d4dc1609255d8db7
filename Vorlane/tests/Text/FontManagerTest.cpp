/*
 * Checks that the font manager registers fonts by name, attaches the page textures named in their
 * descriptors, and keeps replaced fonts alive until it is emptied. The manager, the texture cache
 * and the file manager are singletons shared by the whole process, so the fixture resets them
 * around each test. Page images are created through the texture helpers first, which lets the
 * tests compare the font's textures with them by pointer. The last test adds icon glyphs to a
 * loaded font and follows their scaling and page numbers.
 */
#include "../Graphics/GLTest.h"
#include "FontLoading.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

using Vorlane::BitmapFont;
using Vorlane::FontManager;
using Vorlane::Rect;
using Vorlane::SharedPtr;
using Vorlane::Texture;
using Vorlane::Vector2;
using VorlaneTest::FontDescription;

namespace {

// A font file with two pages beside its page images, in a folder of its own.
class FontManagerTest : public VorlaneTest::GLTest {
protected:
    // The cache is cleared before the page textures are made, so that none from an earlier test is
    // found under the same path. The image folder is set again each time, as the manager outlives
    // the test and its temporary folder.
    void SetUp() override {
        GLTest::SetUp();
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
        FontDescription description = VorlaneTest::knownMetricsFont();
        description.pages = {"known_0.png", "known_1.png"};
        dir.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(description));
        pages[0] = VorlaneTest::makeTestTexture(dir, "Fonts/known_0", VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        pages[1] = VorlaneTest::makeTestTexture(dir, "Fonts/known_1", VorlaneTest::filledImage(64, 64, 255, 255, 255, 255));
        manager()->setImageBasePath(dir.path() + "/Fonts/");
    }
    // Fonts go first because they hold page textures, then the cache, then the file manager.
    void TearDown() override {
        manager()->removeAllFonts();
        Vorlane::TextureManager::getManager()->clearCache();
        delete Vorlane::FileManager::getInstancePtr();
    }

    FontManager* manager() { return FontManager::getInstancePtr(); }

    TestSupport::TempDir dir;
    // Holding the textures here keeps them alive, so the pointer comparisons in the tests refer to
    // valid objects.
    SharedPtr<Texture> pages[2];
};

TEST_F(FontManagerTest, AFontIsRegisteredWithItsPageTexturesFromTheImageFolder) {
    EXPECT_EQ(manager()->getFont("normal"), nullptr);
    manager()->addFont("normal", dir.file("Fonts/known.fnt"));
    BitmapFont* font = manager()->getFont("normal");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), "Known");
    ASSERT_EQ(font->getNumTextures(), 2);
    // The texture cache shares the textures loaded from the same paths.
    EXPECT_EQ(font->getTexture(0).get(), pages[0].get());
    EXPECT_EQ(font->getTexture(1).get(), pages[1].get());
    // An index past the last page gives an empty pointer.
    EXPECT_FALSE(font->getTexture(2));
}

TEST_F(FontManagerTest, AddingUnderATakenNameReplacesTheFontInTheRegistry) {
    manager()->addFont("normal", dir.file("Fonts/known.fnt"));
    BitmapFont* first = manager()->getFont("normal");
    manager()->addFont("normal", dir.file("Fonts/known.fnt"));
    BitmapFont* second = manager()->getFont("normal");
    // The comparison is reliable only because the first font still exists: a freed one could have
    // had its address reused by the second.
    EXPECT_NE(first, second);
    // The replaced font still answers until the registry is emptied.
    EXPECT_EQ(first->getName(), "Known");
    // Emptying the registry ends the life of both fonts, so neither pointer may be used after
    // this.
    manager()->removeAllFonts();
    EXPECT_EQ(manager()->getFont("normal"), nullptr);
}

TEST_F(FontManagerTest, AFontThatDoesNotLoadFetchesNoTextures) {
    dir.write("Fonts/broken.fnt", "<font><common");
    manager()->addFont("broken", dir.file("Fonts/broken.fnt"));
    BitmapFont* font = manager()->getFont("broken");
    // The font is registered even though its descriptor is malformed. A font that is not null is
    // therefore no proof of a successful load.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getNumTextures(), 0);
}

TEST_F(FontManagerTest, IconGlyphsAreFittedToTheLineAndGetTheirOwnPage) {
    FontDescription description = VorlaneTest::knownMetricsFont();
    description.lineHeight = 32;
    description.drawScale = 0.5f;
    dir.write("Fonts/scaled.fnt", VorlaneTest::fontDescriptorXml(description));
    manager()->addFont("scaled", dir.file("Fonts/scaled.fnt"));
    BitmapFont* font = manager()->getFont("scaled");
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->getNumTextures(), 1);
    SharedPtr<Texture> icons = VorlaneTest::makeTestTexture(dir, "icons", VorlaneTest::filledImage(128, 64, 255, 0, 0, 255));

    // Line height 16 after the draw scale: a 64-high icon is fitted to 16 / 64.
    font->addGlyphKey(0x2606, Rect(0, 0, 64, 64), Vector2(64, 64), Vector2(4, -2), 40.0f, icons);
    font->addGlyph("\xE2\x9C\xAF", Rect(64, 0, 32, 8), Vector2(32, 8), Vector2(0, 0), 30.0f, icons);
    // This glyph uses the texture the font already has as page 0, so it must not create another
    // page.
    font->addGlyph("\xE2\x9C\xAE", Rect(0, 0, 8, 8), Vector2(8, 8), Vector2(0, 0), 8.0f, pages[0]);

    unsigned int index = 0;
    const BitmapFont::GlyphInfo& duck = font->getGlyph(index, "\xE2\x98\x86");
    // Size and advance take both the fit and the draw scale: 64 x 0.25 x 0.5 = 8. The offset takes
    // the draw scale alone: (4, -2) becomes (2, -1).
    EXPECT_EQ(duck.size, Vector2(8, 8));
    EXPECT_FLOAT_EQ(duck.xAdvance, 40.0f * 0.25f * 0.5f);
    EXPECT_EQ(duck.offset, Vector2(2, -1));
    EXPECT_EQ(duck.page, 1);
    EXPECT_FLOAT_EQ(duck.textureRect.size.x, 0.5f);
    EXPECT_FLOAT_EQ(duck.textureRect.size.y, 1.0f);
    index = 0;
    const BitmapFont::GlyphInfo& bird = font->getGlyph(index, "\xE2\x9C\xAF");
    // An icon 8 high is already below the line height and is not enlarged. Only the draw scale
    // applies: 32 x 0.5 = 16 and 8 x 0.5 = 4.
    EXPECT_EQ(bird.size, Vector2(16, 4));
    EXPECT_FLOAT_EQ(bird.xAdvance, 15.0f);
    EXPECT_FLOAT_EQ(bird.textureRect.upper_left.x, 0.5f);
    EXPECT_EQ(bird.page, 1);
    index = 0;
    EXPECT_EQ(font->getGlyph(index, "\xE2\x9C\xAE").page, 0);
    // Two icons share one new texture and the third reuses page 0, so three added glyphs bring a
    // single extra page.
    EXPECT_EQ(font->getNumTextures(), 2);
}

}  // namespace
