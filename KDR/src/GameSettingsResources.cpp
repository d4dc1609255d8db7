// Resources of the game settings: the fluid table's textures, the game fonts with their
// icon glyphs, and suffixed texture names.
#include "GameSettings.h"
#include "Notifications/NotificationSingleton.h"

#include "Graphics/Textures/TextureManager.h"
#include "Text/StringHelper.h"
#include "Text/BitmapFont.h"
#include "Text/FontManager.h"
#include "Utilities/PlatformManager.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const char* const kRodurColor = "/Textures/rodur_color.png";
// The lighter colour image for GPUs of medium quality and below.
const char* const kRodurColorLowGPU = "/Textures/rodur_color_gpu1.png";
const char* const kRodurColorOoze = "/Textures/rodur_color_ooze.png";
const char* const kRodurAlpha = "/Textures/rodur_alpha.png";

// Goes through the texture manager with an empty callback, so no code here is notified by the
// request. The caller holds the result through the returned shared pointer.
SharedPtr<Texture> texture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// An empty suffix returns the name as it is, without a trailing underscore; "duck" with "gold"
// becomes "duck_gold". The suffix goes at the very end, so a name with a file extension would get
// it after the extension.
std::string withSuffix(const std::string& name, const std::string& suffix) {
    return suffix.empty() ? name : name + "_" + suffix;
}

// An image drawn inline for a character of the interface texts; region from (0, 0), all
// measures in font pixels.
struct IconGlyph {
    // Character code that a text contains to show the image, such as 0x20AC, the euro sign.
    unsigned int code;
    // Picks the one font that receives the glyph: true for the outlined font, false for the normal
    // one. An icon needed in both takes two rows with the same code, as the Twitter and Facebook
    // icons do.
    bool onOutlined;
    const char* image;
    // Width and height measure the region taken from the image, while size is passed to the font
    // separately and may differ: the large gear takes a 60 by 60 region and has a size of 42 by
    // 42.
    float width;
    float height;
    Vector2 size;
    // Default placement; reloadGameFonts() replaces it for the social icons in Korean.
    Vector2 offset;
    // Horizontal step to the next character, independent of the width. The large euro sign is 22
    // wide but advances 19, so its neighbour moves closer.
    float advance;
};

// Named because reloadGameFonts() compares icon codes with these two to find the icons it has to
// move.
const unsigned int kTwitterCode = 0x272F;
const unsigned int kFacebookCode = 0x272E;

// For the fonts of 34 pixels and more.
const IconGlyph kLargeIcons[] = {
    {0x2606, false, "/Fonts/duck-34.png", 39, 34, {39, 39}, {0, 0}, 39},
    {0x2620, false, "/Fonts/bartle_duck-34.png", 39, 34, {39, 39}, {0, 0}, 39},
    {0x225B, false, "/Fonts/mystery_duck-34.png", 28, 34, {28, 39}, {0, 0}, 28},
    {0x2739, false, "/Fonts/Ducks2_moonhound_34.png", 39, 34, {39, 39}, {0, 0}, 39},
    {kTwitterCode, false, "/Fonts/twitter_char_white.png", 50, 36, {50, 36}, {-8, 6}, 50},
    {kTwitterCode, true, "/Fonts/twitter_char_white_outlined.png", 50, 36, {50, 36}, {-8, 6}, 50},
    {kFacebookCode, false, "/Fonts/facebook_char.png", 36, 36, {36, 36}, {-10, 5}, 36},
    {kFacebookCode, true, "/Fonts/facebook_char.png", 36, 36, {36, 36}, {-10, 5}, 36},
    {0x0024, false, "/Fonts/currency_dollar-34.png", 18, 26, {18, 26}, {0, 7}, 17},
    {0x20AC, false, "/Fonts/currency_euro-34.png", 22, 27, {22, 27}, {-2, 6}, 19},
    {0x00A5, false, "/Fonts/currency_yen-34.png", 22, 27, {22, 27}, {-2, 6}, 19},
    {0x00A3, false, "/Fonts/currency_pound-34.png", 19, 27, {19, 27}, {-1, 7}, 17},
    {0x2699, true, "/Fonts/gear-34.png", 60, 60, {42, 42}, {0, 0}, 39},
    {0x24BD, true, "/Fonts/more_halvik-34.png", 60, 60, {42, 42}, {0, 0}, 39},
    {0x2708, true, "/Fonts/globe-34.png", 42, 42, {42, 42}, {0, 0}, 39},
    {0x2680, false, "/Fonts/collectible-34.png", 24, 34, {34, 39}, {0, 0}, 39},
    {0x2668, false, "/Fonts/food-34.png", 28, 34, {28, 39}, {0, 0}, 39},
};

// For the small fonts of Japanese and Chinese.
const IconGlyph kSmallIcons[] = {
    {0x2606, false, "/Fonts/duck-22.png", 27, 22, {27, 22}, {0, 0}, 27},
    {0x2620, false, "/Fonts/bartle_duck-22.png", 27, 22, {27, 22}, {0, 0}, 27},
    {0x225B, false, "/Fonts/mystery_duck-22.png", 18, 22, {18, 22}, {0, 0}, 18},
    {0x2739, false, "/Fonts/Ducks2_moonhound_22.png", 27, 22, {27, 22}, {0, 0}, 27},
    {kTwitterCode, false, "/Fonts/twitter_char_white-22.png", 40, 29, {40, 29}, {0, -4}, 40},
    {kTwitterCode, true, "/Fonts/twitter_char_white_outlined-22.png", 40, 29, {40, 29}, {0, -4}, 40},
    {kFacebookCode, false, "/Fonts/facebook_char-22.png", 29, 29, {29, 29}, {0, -3}, 29},
    {kFacebookCode, true, "/Fonts/facebook_char-22.png", 29, 29, {29, 29}, {0, -3}, 29},
    {0x0024, false, "/Fonts/currency_dollar-22.png", 14, 20, {14, 20}, {0, 5}, 14},
    {0x20AC, false, "/Fonts/currency_euro-22.png", 19, 22, {19, 22}, {-1, 4}, 17},
    {0x00A5, false, "/Fonts/currency_yen-22.png", 16, 20, {16, 20}, {-1, 4}, 17},
    {0x00A3, false, "/Fonts/currency_pound-22.png", 14, 20, {14, 20}, {0, 5}, 15},
    {0x2699, true, "/Fonts/gear-34.png", 60, 60, {60, 60}, {-4, -4}, 39},
    {0x24BD, true, "/Fonts/more_halvik-34.png", 60, 60, {60, 60}, {-4, -4}, 39},
    {0x2708, true, "/Fonts/globe-34.png", 42, 42, {42, 42}, {0, -2}, 39},
    {0x2680, false, "/Fonts/collectible-22.png", 15, 22, {15, 22}, {0, 0}, 27},
    {0x2668, false, "/Fonts/food-22.png", 18, 22, {18, 22}, {0, 0}, 27},
};

const IconGlyph kCopyrightGlyph = {0x00A9, false, "/Fonts/circle-c.png", 29, 28, {29, 28}, {0, 0}, 30};

// The Korean fonts sit the social icons higher.
const Vector2 kKoreanTwitterOffset(-8, -1);
const Vector2 kKoreanFacebookOffset(-10, -2);

struct GameFonts {
    Language language;
    // Compared with the name of the loaded font to tell whether this set is already in place. A
    // face that differs from the stored name would make each reloadGameFonts() call rebuild the
    // fonts.
    const char* face;
    const char* normal;
    const char* outlined;
    // When false, the line wrap mode of the new fonts is left as it was loaded.
    bool wrapAtCharacter;
    bool copyrightGlyph;
    bool smallIcons;
};

// The face names are those stored in the font files. The last entry serves every language
// not listed before it.
const GameFonts kGameFonts[] = {
    {JAPANESE, "DFHSGothic Std W7", "/Fonts/DFHS-GothicW7-21.fnt", "/Fonts/DFHS-GothicW7-26-outline.fnt", true, false,
     true},
    {KOREAN, "FBGreen", "/Fonts/FBGreen-34.fnt", "/Fonts/FBGreen-34-outline.fnt", true, true, false},
    {CHINESE_SIMPLIFIED, "DFPShaoNvW5-GB", "/Fonts/DFPShaoNv-26.fnt", "/Fonts/DFPShaoNv-26-outline.fnt", true, true,
     true},
    {CHINESE_TRADITIONAL, "DFPGirlW7-B5", "/Fonts/DFPGirl-26.fnt", "/Fonts/DFPGirl-26-outline.fnt", true, true, true},
    {RUSSIAN, "Dom Casual BT", "/Fonts/DomCasual-42.fnt", "/Fonts/DomCasual-42-outline.fnt", false, false, false},
    {ENGLISH_NTSC, "Bleeker", "/Fonts/Bleeker-42.fnt", "/Fonts/Bleeker-42-outline.fnt", false, false, false},
};

// Searches all entries but the last and falls back to that one, so English is found through the
// fallback too. A new language must be inserted before the last entry: appended at the end, it
// would become the default for unlisted languages.
const GameFonts& fontsFor(Language language) {
    const size_t last = sizeof(kGameFonts) / sizeof(kGameFonts[0]) - 1;
    for (size_t i = 0; i < last; ++i) {
        if (kGameFonts[i].language == language) {
            return kGameFonts[i];
        }
    }
    return kGameFonts[last];
}

// Takes the offset as an argument and does not read icon.offset, so that a caller can move an icon
// for one language while the tables stay constant.
void addIcon(BitmapFont* font, const IconGlyph& icon, const Vector2& offset) {
    font->addGlyphKey(icon.code, Rect(0, 0, icon.width, icon.height), icon.size, offset, icon.advance,
                      texture(icon.image));
}

}  // namespace

// Fills the three texture slots of five entries in the shared fluid table. Calling it again
// replaces the pointers, so it can follow a changed GPU quality.
void GameSettings::loadFluidTextures() {
    // Relies on the quality constants being ordered from low to high.
    bool highQuality = PlatformManager::getInstancePtr()->getGPUQuality() > PlatformManager::GPU_QUALITY_MEDIUM;
    std::string rodurColor = highQuality ? kRodurColor : kRodurColorLowGPU;
    FluidDescription* fluids = FluidDescriptions;

    fluids[FT_Rodur].colorTexture = texture(rodurColor);
    fluids[FT_Contaminated].colorTexture = texture(rodurColor);
    fluids[FT_Lava].colorTexture = texture(rodurColor);
    fluids[FT_Steam].colorTexture = texture("/Textures/steam_color.png");
    fluids[FT_Mud].colorTexture = texture(rodurColor);

    // The GPU choice affects only Rodur in this group, which repeats its colour texture. The other
    // second textures have fixed paths at every quality.
    fluids[FT_Rodur].secondTexture = texture(rodurColor);
    fluids[FT_Contaminated].secondTexture = texture(kRodurColor);
    fluids[FT_Lava].secondTexture = texture(kRodurColorOoze);
    fluids[FT_Steam].secondTexture = texture("/Textures/steam_murk.png");
    fluids[FT_Mud].secondTexture = texture(kRodurColorOoze);

    fluids[FT_Rodur].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Contaminated].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Lava].alphaTexture = texture(kRodurAlpha);
    fluids[FT_Steam].alphaTexture = texture("/Textures/steam_alpha.png");
    fluids[FT_Mud].alphaTexture = texture(kRodurAlpha);
}

void GameSettings::reloadGameFonts() {
    FontManager* registry = FontManager::getInstancePtr();
    registry->setImageBasePath("/Fonts/");
    Language language = TextManager::getCurrentLanguage();
    const GameFonts& fonts = fontsFor(language);
    BitmapFont* current = registry->getFont("normal");
    // The test is on the face and not on the language, so a switch between two languages that
    // share the last entry keeps the fonts. With no font loaded yet, the pointer is null and
    // loading goes ahead.
    if (current && current->getName() == fonts.face) {
        return;
    }

    // The old fonts go first so that the names "normal" and "outlined" can be registered again.
    // The pointer fetched above is not used past this point; both fonts are looked up anew.
    registry->removeAllFonts();
    registry->addFont("normal", fonts.normal);
    registry->addFont("outlined", fonts.outlined);
    BitmapFont* normal = registry->getFont("normal");
    BitmapFont* outlined = registry->getFont("outlined");
    if (fonts.wrapAtCharacter) {
        normal->setLineWrapMode(BitmapFont::WrapAtCharacter);
        outlined->setLineWrapMode(BitmapFont::WrapAtCharacter);
    }
    if (fonts.copyrightGlyph) {
        addIcon(normal, kCopyrightGlyph, kCopyrightGlyph.offset);
    }
    // Both tables must have the same number of rows, 17 at present. With different lengths the
    // conditional would yield a plain pointer, which a range-based loop cannot walk, and the code
    // would not compile.
    for (const IconGlyph& icon : fonts.smallIcons ? kSmallIcons : kLargeIcons) {
        Vector2 offset = icon.offset;
        // Only the code is compared, so the normal and the outlined row both move. The Korean
        // offset replaces the table's value and is not added to it: the Twitter icon goes from
        // (-8, 6) to (-8, -1).
        if (language == KOREAN && icon.code == kTwitterCode) {
            offset = kKoreanTwitterOffset;
        } else if (language == KOREAN && icon.code == kFacebookCode) {
            offset = kKoreanFacebookOffset;
        }
        addIcon(icon.onOutlined ? outlined : normal, icon, offset);
    }
    outlined->setColorBlendMode(Additive);
    // Comes last, when both fonts have their glyphs and modes. The early return above skips it, as
    // the fonts have not changed then.
    NotificationSingleton::getInstancePtr()->reloadFont();
}

// This method and the next two differ only in the setting they read. They read it at the time of
// the call, so a name built earlier does not follow a later change of suffix.
std::string GameSettings::appendPromotion(std::string name) { return withSuffix(name, promotionSuffix); }

std::string GameSettings::appendTheme(std::string name) { return withSuffix(name, themeSuffix); }

std::string GameSettings::appendDuckSuffix(std::string name) { return withSuffix(name, duckSuffix); }

// Each row of the table holds six strings: the texture's name, the red, green, blue and alpha
// parts of its colour filter, and its brightness.
void GameSettings::applyGameplayTextures() {
    TextureManager* textures = TextureManager::getManager();
    for (int row = 0; row < GameplayTexturesCount; ++row) {
        const char* const* values = GameplayTextures[row];
        // The current settings are read, changed and written back, so that those not set here keep
        // their values.
        TextureSettings settings = textures->getTextureSettings(values[0]);
        // Only this switch depends on the greyscale mode. The filter values are stored in both
        // modes, so another call after a mode change is enough to turn the filter on or off.
        settings.setApplyColorFilter(greyscaleMode);
        settings.setColorFilterR(StringHelper::strToFloat(values[1]));
        settings.setColorFilterG(StringHelper::strToFloat(values[2]));
        settings.setColorFilterB(StringHelper::strToFloat(values[3]));
        settings.setColorFilterA(StringHelper::strToFloat(values[4]));
        settings.setBrightness(StringHelper::strToFloat(values[5]));
        textures->setTextureSettings(values[0], settings);
    }
}

}  // namespace Cascadoria
