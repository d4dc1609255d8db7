/*
 * Checks how display type and form factor turn into file name tags, how such tags are added to and
 * removed from names, and which extensions are ignored. The tags come in order of priority, with
 * an empty one at the end that stands for the plain name. Most tests use a local platform object,
 * so they need no cleanup; the last one works on the shared instance and deletes it when done.
 */
#include "Utilities/PlatformManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;

namespace {

typedef std::vector<std::string> Tags;

// An HD display on a handset, which yields the tags "-HD" and the plain name.
void setGamePlatform(PlatformManager& platform) {
    platform.setPlatform(PlatformManager::PLATFORM_TV, PlatformManager::DISPLAY_HD,
                         PlatformManager::FORM_FACTOR_HANDSET, PlatformManager::CPU_QUALITY_HIGH,
                         PlatformManager::GPU_QUALITY_MEDIUM);
}

TEST(PlatformManagerTest, DefaultsOfferOnlyThePlainName) {
    PlatformManager platform;
    EXPECT_EQ(Tags{""}, platform.getPrioritizedPlatformTags());
    EXPECT_EQ("a.png", platform.getPlatformSpecificFilename("a.png"));
    EXPECT_EQ(PlatformManager::PLATFORM_TV, platform.getPlatformType());
    // The plain numbers here and in the next test fix the values of the constants, so renumbering
    // an enum would be noticed.
    EXPECT_EQ(2048, platform.getDisplayType());
    EXPECT_EQ(8192, platform.getFormFactor());
    EXPECT_EQ(1, platform.getCPUQuality());
    EXPECT_EQ(64, platform.getGPUQuality());
    EXPECT_EQ(1.0f, platform.getDisplayScale());
}

TEST(PlatformManagerTest, SetPlatformStoresTheFacts) {
    PlatformManager platform;
    setGamePlatform(platform);
    EXPECT_EQ(4096, platform.getDisplayType());
    EXPECT_EQ(8192, platform.getFormFactor());
    EXPECT_EQ(4, platform.getCPUQuality());
    EXPECT_EQ(128, platform.getGPUQuality());
    EXPECT_EQ(1.0f, platform.getDisplayScale());
}

// The most specific tag comes first, and a file name gets that first tag in front of its
// extension. A tablet with a standard display still lists "-HD" as a later choice, and an HD
// tablet puts "-TabHD" ahead of both.
TEST(PlatformManagerTest, DisplayAndFormFactorChooseTheTags) {
    const struct {
        PlatformManager::PlatformDisplayType display;
        PlatformManager::PlatformFormFactor formFactor;
        Tags tags;
        const char* specific;
    } cases[] = {
        {PlatformManager::DISPLAY_STANDARD, PlatformManager::FORM_FACTOR_HANDSET, {""}, "/Textures/logo.png"},
        {PlatformManager::DISPLAY_HD, PlatformManager::FORM_FACTOR_HANDSET, {"-HD", ""}, "/Textures/logo-HD.png"},
        {PlatformManager::DISPLAY_STANDARD, PlatformManager::FORM_FACTOR_TABLET, {"-Tab", "-HD", ""},
         "/Textures/logo-Tab.png"},
        {PlatformManager::DISPLAY_HD, PlatformManager::FORM_FACTOR_TABLET, {"-TabHD", "-Tab", "-HD", ""},
         "/Textures/logo-TabHD.png"},
    };
    for (const auto& c : cases) {
        PlatformManager platform;
        platform.setPlatform(PlatformManager::PLATFORM_TV, c.display, c.formFactor, PlatformManager::CPU_QUALITY_HIGH,
                             PlatformManager::GPU_QUALITY_MEDIUM);
        EXPECT_EQ(c.tags, platform.getPrioritizedPlatformTags()) << c.display << " " << c.formFactor;
        EXPECT_EQ(c.specific, platform.getPlatformSpecificFilename("/Textures/logo.png"));
    }
}

// The tag is searched for in a short stretch just before the dot, so "-HD" as a directory name
// stays. A name without a dot comes back unchanged, even when it ends in a tag.
TEST(PlatformManagerTest, StripRemovesATagJustBeforeTheExtension) {
    const struct {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"/Data/SN_Menu-HD.xml", "/Data/SN_Menu.xml"},
        {"/Data/SN_Menu.xml", "/Data/SN_Menu.xml"},
        // The tag lies outside the window before the dot.
        {"/Textures/-HD/longname.png", "/Textures/-HD/longname.png"},
        // The window would start before the name.
        {"x-HD.png", "x.png"},
        {"x-Tab.png", "x.png"},
        // "x-TabHD" holds no "-HD"; the "-Tab" found first takes the whole tag with it.
        {"x-TabHD.png", "x.png"},
        {"README-HD", "README-HD"},
        {"", ""},
    };
    // This platform offers just "-HD" and the plain name, yet the tablet tags are removed as well,
    // so stripping does not depend on the current tags.
    PlatformManager platform;
    setGamePlatform(platform);
    for (const auto& c : cases) {
        EXPECT_EQ(c.stripped, platform.stripPlatformSpecificFilename(c.name)) << c.name;
    }
}

// The comparison respects case, so ".WAV" is not ignored although ".wav" is from the start.
TEST(PlatformManagerTest, IgnoredExtensions) {
    PlatformManager platform;
    EXPECT_TRUE(platform.extensionShouldBeIgnored("/Audio/x.wav"));
    EXPECT_FALSE(platform.extensionShouldBeIgnored("/Audio/x.ogg"));
    EXPECT_FALSE(platform.extensionShouldBeIgnored("/Audio/x.WAV"));
    // A whole file name is accepted too, and its extension is what gets ignored.
    platform.addIgnoreExtension("a.ogg");
    EXPECT_TRUE(platform.extensionShouldBeIgnored("/Audio/x.ogg"));
    platform.addIgnoreExtension(".mp3");
    EXPECT_TRUE(platform.extensionShouldBeIgnored("y.mp3"));
}

TEST(PlatformManagerTest, OneInstanceUntilDestroyed) {
    PlatformManager* first = PlatformManager::getInstancePtr();
    EXPECT_EQ(first, PlatformManager::getInstancePtr());
    setGamePlatform(*first);
    delete first;
    // The check looks at the tags and not at the address, since a new instance may be placed where
    // the old one was. The plain default tag shows that the HD setting went away with the first
    // instance.
    EXPECT_EQ(Tags{""}, PlatformManager::getInstancePtr()->getPrioritizedPlatformTags());
    delete PlatformManager::getInstancePtr();
}

}  // namespace
