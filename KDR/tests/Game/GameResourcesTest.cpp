/*
 * Checks how GameSettings::loadFluidTextures fills the texture slots of the global
 * FluidDescriptions table, and how the suffix helpers build names. A fluid test sets a GPU quality
 * on PlatformManager where it matters, loads, then compares the slots by file name or by pointer.
 * The table, the texture cache, the platform and the suffixes are all process-wide, so the fixture
 * resets them to keep one test's values out of the next.
 */
#include "GameSettings.h"

#include "Support/PlayerDatabaseFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "TestSupport/HeadlessGLContext.h"
#include "Utilities/PlatformManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cascadoria;
using namespace CascadoriaConstants;
using namespace Vorlane;

namespace {

const char* const kFluidImages[] = {
    "rodur_color.png", "rodur_color_gpu1.png", "rodur_color_ooze.png", "rodur_alpha.png",
    "steam_color.png", "steam_murk.png",       "steam_alpha.png",
};

// Empties the three slots of each fluid. The table is global and its slots hold on to their
// textures, so clearing the cache alone would leave the old ones in place.
void forgetFluidTextures() {
    for (FluidDescription& fluid : FluidDescriptions) {
        fluid.colorTexture = TexturePtr();
        fluid.secondTexture = TexturePtr();
        fluid.alphaTexture = TexturePtr();
    }
}

// A headless GL context, the fluid images as small PNG files under /Textures/, and an empty
// texture cache and fluid table on both ends.
class GameResourcesTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        KDRTest::PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(ContentTools::RgbaImage(4, 4), png));
        // The same 4x4 picture stands behind every name, so the tests can tell images apart only
        // by file name or by pointer, not by content.
        for (const char* image : kFluidImages) {
            dir.write(std::string("Textures/") + image, std::string(png.begin(), png.end()));
        }
        forgetFluidTextures();
        TextureManager::getManager()->clearCache();
    }

    void TearDown() override {
        forgetFluidTextures();
        TextureManager::getManager()->clearCache();
        // Deleting the singleton discards the GPU quality a test has set.
        delete PlatformManager::getInstancePtr();
        // The helpers leave a name as it is while its suffix is empty, so clearing restores that
        // starting point.
        GameSettings::promotionSuffix.clear();
        GameSettings::themeSuffix.clear();
        GameSettings::duckSuffix.clear();
        KDRTest::PlayerDatabaseTest::TearDown();
    }

    // Takes a plain number and casts it, so that a test can try values right beside a limit, such
    // as 128 and 129.
    static void setGPUQuality(int quality) {
        PlatformManager::getInstancePtr()->setPlatform(
            PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD, PlatformManager::FORM_FACTOR_TABLET,
            PlatformManager::CPU_QUALITY_HIGH, static_cast<PlatformManager::PlatformGPUQuality>(quality));
    }

    // The image files of the three slots of each fluid, steam to ooze.
    static std::vector<std::string> slotFiles() {
        std::vector<std::string> files;
        // Flattens the table into 15 entries, three per fluid, in the order expectedSlots lists
        // them.
        for (const FluidDescription& fluid : FluidDescriptions) {
            for (const TexturePtr* slot : {&fluid.colorTexture, &fluid.secondTexture, &fluid.alphaTexture}) {
                // An empty slot has no texture to ask for a name, so it shows as "none".
                files.push_back(*slot ? (*slot)->getFileName() : "none");
            }
        }
        return files;
    }
};

// Colour, second and alpha image of steam, water, mud, contaminated water and ooze.
std::vector<std::string> expectedSlots(const std::string& rodurColor) {
    // The parameter fills five slots. The second slot of contaminated water is fixed to
    // rodur_color.png, whichever colour image the quality selects.
    return {"/Textures/steam_color.png", "/Textures/steam_murk.png",       "/Textures/steam_alpha.png",
            rodurColor,                  rodurColor,                       "/Textures/rodur_alpha.png",
            rodurColor,                  "/Textures/rodur_color_ooze.png", "/Textures/rodur_alpha.png",
            rodurColor,                  "/Textures/rodur_color.png",      "/Textures/rodur_alpha.png",
            rodurColor,                  "/Textures/rodur_color_ooze.png", "/Textures/rodur_alpha.png"};
}

// The limit lies between 128, which still gets the gpu1 image, and 129. Nothing is cleared between
// the cases, so a later load must also overwrite slots that are already filled.
TEST_F(GameResourcesTest, TheFluidColourImageFollowsTheGPUQuality) {
    const struct {
        int quality;
        const char* rodurColor;
    } cases[] = {
        {64, "/Textures/rodur_color_gpu1.png"},
        {128, "/Textures/rodur_color_gpu1.png"},
        {129, "/Textures/rodur_color.png"},
        {512, "/Textures/rodur_color.png"},
    };
    for (const auto& c : cases) {
        setGPUQuality(c.quality);
        GameSettings::loadFluidTextures();
        EXPECT_EQ(expectedSlots(c.rodurColor), slotFiles()) << c.quality;
    }
}

TEST_F(GameResourcesTest, FluidsShareEachImageThroughTheCache) {
    // Above 128, so the water's colour image is rodur_color.png. With a lower quality it would be
    // the gpu1 image and could not match the second slot of contaminated water.
    setGPUQuality(256);
    GameSettings::loadFluidTextures();
    const FluidDescription* fluids = FluidDescriptions;
    // Comes first because two empty slots would compare equal too.
    EXPECT_TRUE(fluids[FT_Rodur].colorTexture->isValid());
    EXPECT_EQ(fluids[FT_Rodur].colorTexture.get(), fluids[FT_Mud].colorTexture.get());
    EXPECT_EQ(fluids[FT_Rodur].colorTexture.get(), fluids[FT_Contaminated].secondTexture.get());
    EXPECT_EQ(fluids[FT_Lava].secondTexture.get(), fluids[FT_Mud].secondTexture.get());
    EXPECT_EQ(fluids[FT_Rodur].alphaTexture.get(), fluids[FT_Lava].alphaTexture.get());
    // Asking the cache directly for the same path must return the very object in the slot.
    EXPECT_EQ(fluids[FT_Rodur].colorTexture.get(),
              TextureManager::getManager()
                  ->getTexture("/Textures/rodur_color.png", CallbackPtr(), FileManager::PP_TAGGED, false)
                  .get());
}

// With no image to find, the slots must still hold a texture object that knows a file name, and
// not a null pointer.
TEST_F(GameResourcesTest, MissingFluidImagesStillFillEverySlot) {
    TestSupport::TempDir empty;
    delete FileManager::getInstancePtr();
    FileManager::getInstancePtr()->addBasePath(empty.path(), 1);
    GameSettings::loadFluidTextures();
    for (const std::string& file : slotFiles()) {
        EXPECT_NE("none", file);
    }
}

// An empty suffix adds nothing, not even the underscore; otherwise the result is name, underscore,
// suffix.
TEST_F(GameResourcesTest, SuffixedNamesCarryTheirSuffixWhenThereIsOne) {
    EXPECT_EQ("tile_world", GameSettings::appendTheme("tile_world"));
    GameSettings::themeSuffix = "WINTER_2011";
    EXPECT_EQ("tile_world_WINTER_2011", GameSettings::appendTheme("tile_world"));
    // The whole name, extension and all.
    GameSettings::duckSuffix = "moon";
    EXPECT_EQ("duck.png_moon", GameSettings::appendDuckSuffix("duck.png"));
    // Still unchanged although the theme and duck suffixes are set: the three suffixes work
    // independently.
    EXPECT_EQ("banner", GameSettings::appendPromotion("banner"));
    GameSettings::promotionSuffix = "SALE";
    EXPECT_EQ("banner_SALE", GameSettings::appendPromotion("banner"));
    EXPECT_EQ("tile_world_WINTER_2011", GameSettings::appendTheme("tile_world"));
}

}  // namespace
