/*
 * Checks the settings object on its own, without a GL context: how option bits become GL
 * constants, and which pending-work flag a setter raises. Changes to the pixel data raise the
 * reload flag, changes to sampling raise the reapply flag, and some setters raise neither. Whoever
 * carries out the work clears the matching flag through reloaded() or reapplied().
 */
#include "Graphics/Textures/TextureSettings.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <functional>

using Vorlane::TextureSettings;

TEST(TextureSettingsTest, OptionBitsChooseFilteringWrappingAndProcessing) {
    struct Case {
        unsigned int flags;
        unsigned int filter;
        unsigned int wrap;
        bool premultiply;
        bool greyscale;
        bool colorFilter;
    };
    // The bits act independently: 1 premultiplies, 2 selects linear filtering, 4 clamps, 8
    // converts to grey and 16 turns the colour filter on. So 16 | 6 is 22: colour filter, linear
    // and clamped.
    const Case cases[] = {
        {0, GL_NEAREST, GL_REPEAT, false, false, false},
        {6, GL_LINEAR, GL_CLAMP_TO_EDGE, false, false, false},
        {1, GL_NEAREST, GL_REPEAT, true, false, false},
        {2, GL_LINEAR, GL_REPEAT, false, false, false},
        {4, GL_NEAREST, GL_CLAMP_TO_EDGE, false, false, false},
        {8, GL_NEAREST, GL_REPEAT, false, true, false},
        {16 | 6, GL_LINEAR, GL_CLAMP_TO_EDGE, false, false, true},
    };
    for (const Case& c : cases) {
        TextureSettings settings(c.flags);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(settings.getMinFilter(), c.filter);
        EXPECT_EQ(settings.getMagFilter(), c.filter);
        EXPECT_EQ(settings.getWrapU(), c.wrap);
        EXPECT_EQ(settings.getWrapV(), c.wrap);
        EXPECT_EQ(settings.getPremultiplyAlpha(), c.premultiply);
        EXPECT_EQ(settings.getConvertToGreyscale(), c.greyscale);
        EXPECT_EQ(settings.getApplyColorFilter(), c.colorFilter);
        EXPECT_EQ(settings.getColorspace(), Vorlane::TextureColorspaceR8G8B8A8);
        EXPECT_FLOAT_EQ(settings.getAlphaScale(), 1.0f);
        EXPECT_FALSE(settings.getStayInMemory());
        // Building settings from bits must leave no work pending; otherwise a new texture would be
        // reloaded for nothing.
        EXPECT_FALSE(settings.getShouldReload());
        EXPECT_FALSE(settings.getShouldReapply());
        EXPECT_EQ(settings.getUncompressedExt(), "");
    }
    // Settings built without bits match the row for 6: linear and clamped.
    TextureSettings byDefault;
    EXPECT_EQ(byDefault.getMinFilter(), static_cast<unsigned int>(GL_LINEAR));
    EXPECT_EQ(byDefault.getWrapU(), static_cast<unsigned int>(GL_CLAMP_TO_EDGE));
}

// Premultiply and colour space compare with the current value and stay quiet when it is the same.
// Alpha scale and the sampling setters do not: scale 1 on fresh settings raises reload, and
// GL_LINEAR on an already linear mag filter raises reapply.
TEST(TextureSettingsTest, SettersRaiseTheFlagOfWhatTheyChange) {
    struct Case {
        const char* what;
        unsigned int flags;
        std::function<void(TextureSettings&)> change;
        bool reload;
        bool reapply;
    };
    const Case cases[] = {
        {"premultiply unchanged", 6, [](TextureSettings& s) { s.setPremultiplyAlpha(false); }, false, false},
        {"premultiply on", 6, [](TextureSettings& s) { s.setPremultiplyAlpha(true); }, true, false},
        {"alpha scale 1 on fresh settings", 6, [](TextureSettings& s) { s.setAlphaScale(1.0f); }, true, false},
        {"colour space unchanged", 6,
         [](TextureSettings& s) { s.setColorspace(Vorlane::TextureColorspaceR8G8B8A8); }, false, false},
        {"colour space 5551", 6, [](TextureSettings& s) { s.setColorspace(Vorlane::TextureColorspaceR5G5B5A1); },
         true, false},
        {"colour filter on", 6, [](TextureSettings& s) { s.setApplyColorFilter(true); }, true, false},
        {"filter weight with the filter on", 16, [](TextureSettings& s) { s.setColorFilterR(0.7f); }, false, false},
        {"brightness", 16, [](TextureSettings& s) { s.setBrightness(2.0f); }, false, false},
        {"min filter", 6, [](TextureSettings& s) { s.setMinFilter(GL_NEAREST); }, false, true},
        {"mag filter", 6, [](TextureSettings& s) { s.setMagFilter(GL_LINEAR); }, false, true},
        {"wrap u", 6, [](TextureSettings& s) { s.setWrapU(GL_REPEAT); }, false, true},
        {"wrap v", 6, [](TextureSettings& s) { s.setWrapV(GL_REPEAT); }, false, true},
        {"stay in memory", 6, [](TextureSettings& s) { s.setStayInMemory(true); }, false, false},
        {"uncompressed extension", 6, [](TextureSettings& s) { s.setUncompressedExt("png"); }, false, false},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps a flag raised by one change from showing up in the next.
        TextureSettings settings(c.flags);
        c.change(settings);
        EXPECT_EQ(settings.getShouldReload(), c.reload) << c.what;
        EXPECT_EQ(settings.getShouldReapply(), c.reapply) << c.what;
    }
}

// Both flags are raised first, so clearing one shows that the other survives. A reload alone
// therefore does not cancel pending sampling changes.
TEST(TextureSettingsTest, ReloadedAndReappliedClearTheirFlagOnly) {
    TextureSettings settings;
    settings.setAlphaScale(0.5f);
    settings.setMinFilter(GL_NEAREST);
    settings.reloaded();
    EXPECT_FALSE(settings.getShouldReload());
    EXPECT_TRUE(settings.getShouldReapply());
    settings.reapplied();
    EXPECT_FALSE(settings.getShouldReapply());
    // The flag can also be raised directly, with no setting changed.
    settings.setShouldReload(true);
    EXPECT_TRUE(settings.getShouldReload());
}
