/*
 * Checks which fonts GameSettings::reloadGameFonts builds for a language and which icons it puts
 * on them. The fixture writes font descriptors, page images and icon images; a test then sets the
 * current language, calls reloadGameFonts and reads "normal" and "outlined" back from the
 * FontManager singleton. The language has to be set before the reload, because the reload picks
 * the face by it. Fonts and textures live in process-wide managers, so the fixture empties them
 * between tests. Later tests cover when fonts are kept or replaced, how notifications hear of it,
 * and what remains when no file is found.
 */
#include "GameSettings.h"
#include "Notifications/Notification.h"
#include "Notifications/NotificationSingleton.h"

#include "Support/PlayerDatabaseFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "VorlaneTest/TestFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cascadoria;
using namespace Vorlane;

namespace {

struct FontFile {
    // Gives both file names: the descriptor is stem + ".fnt", its page image stem + "_0.png".
    const char* stem;
    const char* face;
};

// The plain and the outline file of a face carry the same face name, so getName() cannot tell them
// apart; the tests tell them apart by the page file name.
const FontFile kFontFiles[] = {
    {"Bleeker-42", "Bleeker"},
    {"Bleeker-42-outline", "Bleeker"},
    {"DomCasual-42", "Dom Casual BT"},
    {"DomCasual-42-outline", "Dom Casual BT"},
    {"DFHS-GothicW7-21", "DFHSGothic Std W7"},
    {"DFHS-GothicW7-26-outline", "DFHSGothic Std W7"},
    {"FBGreen-34", "FBGreen"},
    {"FBGreen-34-outline", "FBGreen"},
    {"DFPGirl-26", "DFPGirlW7-B5"},
    {"DFPGirl-26-outline", "DFPGirlW7-B5"},
    {"DFPShaoNv-26", "DFPShaoNvW5-GB"},
    {"DFPShaoNv-26-outline", "DFPShaoNvW5-GB"},
};

// Every icon image, at the size of the region the glyphs take from it.
const struct {
    // Without the extension, which SetUp appends; expectIcon gets its image names with ".png"
    // included.
    const char* name;
    unsigned int width;
    unsigned int height;
} kIconImages[] = {
    {"duck-34", 39, 34},
    {"duck-22", 27, 22},
    {"bartle_duck-34", 39, 34},
    {"bartle_duck-22", 27, 22},
    {"mystery_duck-34", 28, 34},
    {"mystery_duck-22", 18, 22},
    {"Ducks2_moonhound_34", 39, 34},
    {"Ducks2_moonhound_22", 27, 22},
    {"twitter_char_white", 50, 36},
    {"twitter_char_white_outlined", 50, 36},
    {"twitter_char_white-22", 40, 29},
    {"twitter_char_white_outlined-22", 40, 29},
    {"facebook_char", 36, 36},
    {"facebook_char-22", 29, 29},
    {"currency_dollar-34", 18, 26},
    {"currency_dollar-22", 14, 20},
    {"currency_euro-34", 22, 27},
    {"currency_euro-22", 19, 22},
    {"currency_yen-34", 22, 27},
    {"currency_yen-22", 16, 20},
    {"currency_pound-34", 19, 27},
    {"currency_pound-22", 14, 20},
    {"gear-34", 60, 60},
    {"more_halvik-34", 60, 60},
    {"globe-34", 42, 42},
    {"collectible-34", 24, 34},
    {"collectible-22", 15, 22},
    {"food-34", 28, 34},
    {"food-22", 18, 22},
    {"circle-c", 29, 28},
};

// Encodes one code point as UTF-8 in one to three bytes, so the code must be below 0x10000. For
// example 0xA9 becomes C2 A9 (0xC0 | 2, 0x80 | 0x29), and 0x2606 becomes E2 98 86.
std::string utf8(unsigned int code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// An icon glyph as a font should hold it.
struct Icon {
    unsigned int code;
    const char* image;
    // Pixels taken from the icon image. It differs from size where the icon is scaled: the gear's
    // 60x60 region is drawn at 42x42 in the large set.
    Vector2 region;
    Vector2 size;
    Vector2 offset;
    // Set apart from the width: the large euro icon is 22 wide but advances by 19.
    float advance;
};

// Font descriptors of every language, with a line taller than any icon so that the icons
// keep their sizes, each with its own page image; the icon images under /Fonts/.
class GameFontsTest : public KDRTest::PlayerDatabaseTest {
protected:
    // The base fixture is set up first and torn down last. A fatal failure in here makes
    // GoogleTest skip the test body, while TearDown still runs.
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // The GL context is shared by the whole process, so the recorded state goes back to its
        // defaults and nothing an earlier test left there carries over.
        GraphicsGL::getState() = GraphicsGL::State();
        for (const FontFile& file : kFontFiles) {
            VorlaneTest::FontDescription font = VorlaneTest::knownMetricsFont();
            font.face = file.face;
            font.lineHeight = 100;
            font.base = 80;
            font.pages = {std::string(file.stem) + "_0.png"};
            // The font's own dollar sign. Neither 18 nor 26 is among its numbers, so the 18x26
            // glyph that TheLargeIconSet finds on the normal font can come only from the currency
            // icon.
            font.glyphs.push_back({'$', 0, 100, 8, 12, 1, 2, 10, 0});
            dir.write(std::string("Fonts/") + file.stem + ".fnt", VorlaneTest::fontDescriptorXml(font));
            writeImage(font.pages[0], 16, 16);
        }
        for (const auto& image : kIconImages) {
            writeImage(std::string(image.name) + ".png", image.width, image.height);
        }
        // reloadGameFonts keeps a font whose face already fits, so one left by an earlier test
        // would be checked in place of a newly built one.
        FontManager::getInstancePtr()->removeAllFonts();
    }

    // Fonts go before the cache because they hand out shared pointers to its textures. The cache
    // is cleared because the next test writes its images under the same names.
    void TearDown() override {
        FontManager::getInstancePtr()->removeAllFonts();
        TextureManager::getManager()->clearCache();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    // An assertion in this helper leaves only the helper, so SetUp goes on with its loop after a
    // failed encoding; the failure is still fatal, and the test body is skipped.
    void writeImage(const std::string& name, unsigned int width, unsigned int height) {
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(ContentTools::RgbaImage(width, height), png));
        // Built from iterators so that zero bytes within the PNG do not cut the string short.
        dir.write("Fonts/" + name, std::string(png.begin(), png.end()));
    }

    // The pointer belongs to the manager and is stale once the fonts are removed or rebuilt, so
    // tests ask again after a change of face. An unknown name gives null.
    static BitmapFont* font(const char* name) { return FontManager::getInstancePtr()->getFont(name); }

    // getGlyph returns a reference, so a missing character cannot show as null. The id of the
    // glyph that comes back is compared with the requested code instead.
    static bool hasGlyph(BitmapFont* font, unsigned int code) {
        unsigned int index = 0;
        return font->getGlyph(index, utf8(code)).id == code;
    }

    // The assertions return from this helper alone, so the caller still goes on to its next icon;
    // the trace names the image in a failure message.
    static void expectIcon(BitmapFont* font, const Icon& icon) {
        SCOPED_TRACE(icon.image);
        unsigned int index = 0;
        const BitmapFont::GlyphInfo& glyph = font->getGlyph(index, utf8(icon.code));
        ASSERT_EQ(icon.code, glyph.id);
        EXPECT_EQ(icon.size, glyph.size);
        EXPECT_EQ(icon.offset, glyph.offset);
        EXPECT_EQ(icon.advance, glyph.xAdvance);
        // Icons have page images of their own, so the page number has to come from the glyph; page
        // 0 is the font's own image.
        SharedPtr<Texture> page = font->getTexture(glyph.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(std::string("/Fonts/") + icon.image, page->getFileName());
        EXPECT_EQ(Vector2(0, 0), glyph.textureRect.upper_left);
        // The texture rectangle is a fraction of the page, so it is multiplied by the page size to
        // get pixels. On a texture 64 wide, for instance, 39/64 would give back 39.
        EXPECT_EQ(icon.region, glyph.textureRect.size * page->getTextureSize());
    }
};

TEST_F(GameFontsTest, EachLanguageGetsItsPairOfFonts) {
    const struct {
        Language language;
        const char* face;
        const char* normalPage;
        const char* outlinedPage;
        // True for Japanese, Korean and both Chinese languages, false for the rest.
        bool wrapAtCharacter;
        bool copyrightGlyph;
    } cases[] = {
        {ENGLISH_NTSC, "Bleeker", "Bleeker-42_0.png", "Bleeker-42-outline_0.png", false, false},
        {POLISH, "Bleeker", "Bleeker-42_0.png", "Bleeker-42-outline_0.png", false, false},
        {JAPANESE, "DFHSGothic Std W7", "DFHS-GothicW7-21_0.png", "DFHS-GothicW7-26-outline_0.png", true, false},
        {KOREAN, "FBGreen", "FBGreen-34_0.png", "FBGreen-34-outline_0.png", true, true},
        {RUSSIAN, "Dom Casual BT", "DomCasual-42_0.png", "DomCasual-42-outline_0.png", false, false},
        {CHINESE_TRADITIONAL, "DFPGirlW7-B5", "DFPGirl-26_0.png", "DFPGirl-26-outline_0.png", true, true},
        {CHINESE_SIMPLIFIED, "DFPShaoNvW5-GB", "DFPShaoNv-26_0.png", "DFPShaoNv-26-outline_0.png", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TextManager::languageToString(c.language));
        // English and Polish share the Bleeker face. Without this the Polish case would find
        // fitting fonts and only look at those built for English.
        FontManager::getInstancePtr()->removeAllFonts();
        TextManager::setCurrentLanguage(c.language);
        GameSettings::reloadGameFonts();
        BitmapFont* normal = font("normal");
        BitmapFont* outlined = font("outlined");
        // Ends the whole test, since the checks below dereference both pointers.
        ASSERT_TRUE(normal && outlined);
        EXPECT_EQ(c.face, normal->getName());
        EXPECT_EQ(c.face, outlined->getName());
        EXPECT_EQ(c.normalPage, normal->getTextureFilename(0));
        EXPECT_EQ(c.outlinedPage, outlined->getTextureFilename(0));
        // The page images come from the font folder.
        EXPECT_EQ(std::string("/Fonts/") + c.normalPage, normal->getTexture(0)->getFileName());
        BitmapFont::LineWrapMode wrap = c.wrapAtCharacter ? BitmapFont::WrapAtCharacter : BitmapFont::WrapAtWord;
        EXPECT_EQ(wrap, normal->getLineWrapMode());
        EXPECT_EQ(wrap, outlined->getLineWrapMode());
        // The blend mode goes with the font's role and not its language: the same pair is expected
        // in each case.
        EXPECT_EQ(Multiply, normal->getColorBlendMode());
        EXPECT_EQ(Additive, outlined->getColorBlendMode());
        EXPECT_EQ(c.copyrightGlyph, hasGlyph(normal, 0xA9));
        if (c.copyrightGlyph) {
            expectIcon(normal, {0xA9, "circle-c.png", {29, 28}, {29, 28}, {0, 0}, 30});
        }
    }
}

// English gets the "-34" images. The ducks are stretched in height alone, from 34 to 39, while the
// gear shrinks from 60 to 42.
TEST_F(GameFontsTest, TheLargeIconSet) {
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
    GameSettings::reloadGameFonts();
    BitmapFont* normal = font("normal");
    BitmapFont* outlined = font("outlined");
    expectIcon(normal, {0x2606, "duck-34.png", {39, 34}, {39, 39}, {0, 0}, 39});
    expectIcon(normal, {0x225B, "mystery_duck-34.png", {28, 34}, {28, 39}, {0, 0}, 28});
    expectIcon(normal, {0x272F, "twitter_char_white.png", {50, 36}, {50, 36}, {-8, 6}, 50});
    // The twitter mark has an image of its own for the outlined font, whereas facebook_char.png
    // serves both fonts.
    expectIcon(outlined, {0x272F, "twitter_char_white_outlined.png", {50, 36}, {50, 36}, {-8, 6}, 50});
    expectIcon(normal, {0x272E, "facebook_char.png", {36, 36}, {36, 36}, {-10, 5}, 36});
    expectIcon(outlined, {0x272E, "facebook_char.png", {36, 36}, {36, 36}, {-10, 5}, 36});
    expectIcon(normal, {0x20AC, "currency_euro-34.png", {22, 27}, {22, 27}, {-2, 6}, 19});
    expectIcon(outlined, {0x2699, "gear-34.png", {60, 60}, {42, 42}, {0, 0}, 39});
    expectIcon(outlined, {0x2708, "globe-34.png", {42, 42}, {42, 42}, {0, 0}, 39});
    expectIcon(normal, {0x2680, "collectible-34.png", {24, 34}, {34, 39}, {0, 0}, 39});
    // The currency icons replace the font's own characters.
    expectIcon(normal, {'$', "currency_dollar-34.png", {18, 26}, {18, 26}, {0, 7}, 17});
    // Each icon sits on its own font only.
    EXPECT_FALSE(hasGlyph(outlined, 0x2606));
    EXPECT_FALSE(hasGlyph(normal, 0x2699));
    // The descriptor gave both fonts a dollar sign, so the outlined one still answers for it.
    EXPECT_TRUE(hasGlyph(outlined, '$'));
}

// Japanese gets the "-22" images, and here the expected size equals the region throughout. The
// gear and the globe have no small image, so the large ones appear at full size, with the advance
// of 39 they have in the large set.
TEST_F(GameFontsTest, TheSmallIconSet) {
    TextManager::setCurrentLanguage(JAPANESE);
    GameSettings::reloadGameFonts();
    BitmapFont* normal = font("normal");
    BitmapFont* outlined = font("outlined");
    expectIcon(normal, {0x2606, "duck-22.png", {27, 22}, {27, 22}, {0, 0}, 27});
    expectIcon(normal, {0x272F, "twitter_char_white-22.png", {40, 29}, {40, 29}, {0, -4}, 40});
    expectIcon(outlined, {0x272E, "facebook_char-22.png", {29, 29}, {29, 29}, {0, -3}, 29});
    expectIcon(normal, {0x00A3, "currency_pound-22.png", {14, 20}, {14, 20}, {0, 5}, 15});
    expectIcon(outlined, {0x2699, "gear-34.png", {60, 60}, {60, 60}, {-4, -4}, 39});
    expectIcon(outlined, {0x2708, "globe-34.png", {42, 42}, {42, 42}, {0, -2}, 39});
    // The advance is that of the wider duck icon, 27, and not the image's own width of 18.
    expectIcon(normal, {0x2668, "food-22.png", {18, 22}, {18, 22}, {0, 0}, 27});
}

// Korean uses the large set, but its social icons have a vertical offset smaller by 7 than in
// English: 6 becomes -1 for twitter and 5 becomes -2 for facebook. The duck at the end shows that
// other icons stay put.
TEST_F(GameFontsTest, KoreanRaisesTheSocialIconsOnBothFonts) {
    TextManager::setCurrentLanguage(KOREAN);
    GameSettings::reloadGameFonts();
    BitmapFont* normal = font("normal");
    BitmapFont* outlined = font("outlined");
    expectIcon(normal, {0x272F, "twitter_char_white.png", {50, 36}, {50, 36}, {-8, -1}, 50});
    expectIcon(outlined, {0x272F, "twitter_char_white_outlined.png", {50, 36}, {50, 36}, {-8, -1}, 50});
    expectIcon(normal, {0x272E, "facebook_char.png", {36, 36}, {36, 36}, {-10, -2}, 36});
    expectIcon(outlined, {0x272E, "facebook_char.png", {36, 36}, {36, 36}, {-10, -2}, 36});
    expectIcon(normal, {0x2606, "duck-34.png", {39, 34}, {39, 39}, {0, 0}, 39});
}

TEST_F(GameFontsTest, FontsStayWhileTheFaceStaysTheSame) {
    TextManager::setCurrentLanguage(ENGLISH_NTSC);
    GameSettings::reloadGameFonts();
    BitmapFont* normal = font("normal");
    // A mark that a rebuilt font would not carry.
    normal->setColorBlendMode(Additive);

    TextManager::setCurrentLanguage(FRENCH_NTSC);
    GameSettings::reloadGameFonts();
    // Equal pointers alone would prove little, as a rebuilt font could land on the same address;
    // the blend mode set above settles it.
    EXPECT_EQ(normal, font("normal"));
    EXPECT_EQ(Additive, font("normal")->getColorBlendMode());

    // Another face forces a rebuild, so the old pointer is not used from here on. Multiply being
    // back shows that the font is new.
    TextManager::setCurrentLanguage(JAPANESE);
    GameSettings::reloadGameFonts();
    EXPECT_EQ("DFHSGothic Std W7", font("normal")->getName());
    EXPECT_EQ(Multiply, font("normal")->getColorBlendMode());
    EXPECT_FALSE(hasGlyph(font("normal"), 0xA9));
}

// A banner that counts its font reloads.
class CountingNotification : public Cascadoria::Notification {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the notification.
    explicit CountingNotification(int& reloads) : mReloads(reloads) {}
    void reloadFonts() override {
        ++mReloads;
        // The base version still runs, so that counting does not replace the real reload.
        Notification::reloadFonts();
    }

private:
    int& mReloads;
};

// The banners' labels hold pointers to the fonts that a change of face replaces.
TEST_F(GameFontsTest, AChangeOfFaceReloadsEveryNotificationsFonts) {
    int standardReloads = 0, offerReloads = 0;
    Cascadoria::NotificationSingleton* queue = Cascadoria::NotificationSingleton::getInstancePtr();
    // The notifications are handed over as raw pointers and this test does not delete them itself.
    queue->addNotification("standard", new CountingNotification(standardReloads));
    queue->addNotification("hd_assets", new CountingNotification(offerReloads));
    const struct {
        Language language;
        // Running totals, not counts per step. SetUp left no fonts, so English builds them (1),
        // French keeps the same face (still 1) and Japanese changes it (2).
        int reloads;
    } steps[] = {{ENGLISH_NTSC, 1}, {FRENCH_NTSC, 1}, {JAPANESE, 2}};
    for (const auto& step : steps) {
        TextManager::setCurrentLanguage(step.language);
        GameSettings::reloadGameFonts();
        EXPECT_EQ(standardReloads, step.reloads) << TextManager::languageToString(step.language);
        EXPECT_EQ(offerReloads, step.reloads);
    }
    // Tears the queue down while the two counters its notifications refer to are still in scope.
    Cascadoria::NotificationSingleton::teardown();
}

// Here "normal" exists before the reload, but with a face German does not use, so having a font of
// that name is not enough to keep it.
TEST_F(GameFontsTest, ANormalFontOfAnotherFaceIsReplaced) {
    FontManager::getInstancePtr()->addFont("normal", "/Fonts/DomCasual-42.fnt");
    FontManager::getInstancePtr()->addFont("title", "/Fonts/DomCasual-42.fnt");
    TextManager::setCurrentLanguage(GERMAN);
    GameSettings::reloadGameFonts();
    EXPECT_EQ("Bleeker", font("normal")->getName());
    // Every font goes with the rebuild.
    EXPECT_EQ(nullptr, font("title"));
}

TEST_F(GameFontsTest, MissingFontFilesAndImagesLeaveEmptyFonts) {
    TestSupport::TempDir empty;
    // Drops the manager along with the base paths under which SetUp's files are found. The next
    // getInstancePtr makes a new one, which is given just the empty directory.
    delete FileManager::getInstancePtr();
    FileManager::getInstancePtr()->addBasePath(empty.path(), 1);
    TextManager::setCurrentLanguage(KOREAN);
    GameSettings::reloadGameFonts();
    ASSERT_TRUE(font("normal") && font("outlined"));
    // No page at all: neither the font's own image nor an icon's was added.
    EXPECT_EQ(0, font("normal")->getNumTexturePages());
    // The blend mode is set even on a font that loaded nothing.
    EXPECT_EQ(Additive, font("outlined")->getColorBlendMode());
}

}  // namespace
