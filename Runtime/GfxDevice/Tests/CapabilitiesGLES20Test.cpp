/*
 * Checks what the GLES 2.0 capability probe concludes from a driver's strings, limits and
 * framebuffer answers, along with the extension lookup, the fill rate table and the error
 * reporting it is tested with. A real headless context answers the calls, and a test driver on top
 * replaces single strings, integers or entry points. The extension string is cached outside the
 * capability record, so a test that changes it has to reset the cache before the next lookup.
 * Tests that assign to gles2() replace one driver function and leave the others working.
 */
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/Utilities/LogAssert.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CapabilitiesGLES20Test : public ::testing::Test {
protected:
    // GL state and the cached extension string would carry over from an earlier test, so both are
    // reset here before a test body runs.
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
    }
    // Drops a string that came from an override, so that later tests in the process do not look
    // names up in it.
    void TearDown() override { ResetExtensionCache(); }

    // The probe on the real driver, with the given extension string and renderer name.
    DeviceCapabilities Probe(const std::string& extensions, const std::string& renderer = "Test GPU") {
        // Both overrides must be in place before the cache is reset and the probe runs, as the
        // first lookup fixes the extension string. They stay set after the return; a second Probe
        // replaces both, and the renderer goes back to the default name unless one is given.
        driver.overrideString(GL_EXTENSIONS, extensions);
        driver.overrideString(GL_RENDERER, renderer);
        ResetExtensionCache();
        DeviceCapabilities caps;
        caps.InitGLES20();
        return caps;
    }

    // googletest makes one fixture object per test, so the driver is built before SetUp and
    // destroyed after TearDown.
    GLES2TestDriver driver;
};

}  // namespace

TEST_F(CapabilitiesGLES20Test, TheRealDriverFillsTheRecord) {
    DeviceCapabilities caps;
    caps.InitGLES20();
    EXPECT_FALSE(caps.rendererString.empty());
    // This placeholder is what the probe stores when the driver returns no string.
    EXPECT_NE("<unknown>", caps.versionString);
    EXPECT_EQ(caps.versionString, caps.deviceVersionString);
    EXPECT_EQ(30, caps.shaderCaps);
    EXPECT_EQ(4, caps.maxLights);
    EXPECT_EQ(80.0f, caps.videoMemoryMB);
    EXPECT_GE(caps.maxTexImageUnits, 1);
    // The limit of 8 is the probe's own clamp, whatever larger number the driver reports.
    EXPECT_LE(caps.maxTexImageUnits, 8);
    EXPECT_GE(caps.maxTextureSize, 64);
    EXPECT_GE(caps.maxRenderTextureSize, 64);
    EXPECT_GE(caps.maxVertexAttribs, 8);
    EXPECT_TRUE(caps.hasGLSLPrograms);
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_TRUE(caps.useClientArraysForDynamicGeometry);
    // The software driver completes 8 x 8 framebuffers of all three 16-bit formats.
    EXPECT_TRUE(caps.supportedRenderTextureFormats[4]);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[5]);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[6]);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[0]);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[7]);
    EXPECT_FALSE(caps.supportedRenderTextureFormats[2]);
    // The probe tries out framebuffers on the live context; an error left pending would be blamed
    // on whichever GL call is checked next.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(CapabilitiesGLES20Test, TextureUnitsAreClampedToOneToEight) {
    struct Case {
        int reported;
        int units;
    } cases[] = {{16, 8}, {8, 8}, {3, 3}, {0, 1}, {-2, 1}};
    // The reported count is held to the range 1 to 8 and given to all three fields: 16 becomes 8,
    // 3 stays, and 0 or -2 becomes 1, so code that relies on one unit keeps working.
    for (const Case& c : cases) {
        driver.overrideInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, c.reported);
        DeviceCapabilities caps;
        caps.InitGLES20();
        EXPECT_EQ(c.units, caps.maxTexUnits) << c.reported;
        EXPECT_EQ(c.units, caps.maxTexCoords) << c.reported;
        EXPECT_EQ(c.units, caps.maxTexImageUnits) << c.reported;
    }
}

TEST_F(CapabilitiesGLES20Test, WithoutExtensionsOnlyTheCoreFormatsRemain) {
    DeviceCapabilities caps = Probe("");
    for (int format = 0; format <= 40; ++format) {
        // Formats 0 to 4, 6 and 7 need no extension; 5 and everything from 8 to 40 must be off.
        bool expected = format <= 4 || format == 6 || format == 7;
        EXPECT_EQ(expected, caps.supportedTextureFormats[format]) << format;
    }
    EXPECT_EQ(1, caps.npotSupport);
    EXPECT_FALSE(caps.hasDepthTexture);
    EXPECT_FALSE(caps.supportedRenderTextureFormats[1]);
    EXPECT_FALSE(caps.hasTwoSidedStencil);
    EXPECT_FALSE(caps.hasBlendMinMax);
    EXPECT_FALSE(caps.hasAnisoFilter);
    // Level 1 is plain isotropic filtering, so the value stays usable as a level without the
    // extension.
    EXPECT_EQ(1, caps.maxAnisoLevel);
    EXPECT_FALSE(caps.hasMapBuffer);
}

TEST_F(CapabilitiesGLES20Test, FormatsFollowTheirExtensions) {
    DeviceCapabilities caps = Probe(
        "GL_EXT_texture_compression_dxt1 GL_CHROMIUM_texture_compression_dxt5 GL_IMG_texture_compression_pvrtc "
        "GL_ATI_texture_compression_atitc GL_OES_packed_depth_stencil GL_GOOGLE_depth_texture GL_OES_texture_npot "
        "GL_APPLE_texture_format_BGRA8888 GL_OES_depth24");
    bool expected[41] = {};
    // With the dxt1 and dxt5 names present, formats 10 and 12 are on while 11 stays off; the s3tc
    // name in the second probe brings in 11 as well.
    for (int format : {1, 2, 3, 4, 6, 7, 10, 12, 30, 31, 32, 33, 35, 36, 37}) {
        expected[format] = true;
    }
    expected[0] = true;
    for (int format = 0; format <= 40; ++format) {
        EXPECT_EQ(expected[format], caps.supportedTextureFormats[format]) << format;
    }
    // Level 2 comes with the npot extension; the probe without extensions gives 1.
    EXPECT_EQ(2, caps.npotSupport);
    EXPECT_TRUE(caps.hasDepthTexture);
    EXPECT_TRUE(caps.hasDepthStencilTexture);
    EXPECT_TRUE(caps.hasTwoSidedStencil);
    EXPECT_TRUE(caps.hasDepth24);

    DeviceCapabilities s3tc = Probe("GL_EXT_texture_compression_s3tc GL_OES_compressed_ETC1_RGB8_texture");
    EXPECT_TRUE(s3tc.supportedTextureFormats[10] && s3tc.supportedTextureFormats[11] &&
                s3tc.supportedTextureFormats[12] && s3tc.supportedTextureFormats[34]);
}

TEST_F(CapabilitiesGLES20Test, RendererNamesSwitchTheVendorQuirks) {
    // The extension string is empty, so whatever is on beyond the core set comes from the renderer
    // name alone. Depth textures and render texture format 1 are off for the default name.
    DeviceCapabilities tegra = Probe("", "NVIDIA Tegra 3");
    EXPECT_TRUE(tegra.hasDepthTexture);
    EXPECT_TRUE(tegra.supportedRenderTextureFormats[1]);
    EXPECT_TRUE(tegra.hasPackedDepthStencil);
    EXPECT_TRUE(tegra.hasDepthStencilTexture);
    EXPECT_TRUE(tegra.hasTwoSidedStencil);
    EXPECT_TRUE(Probe("", "PowerVR SGX 540").isPowerVROrAdreno);
    DeviceCapabilities adreno = Probe("", "Adreno (TM) 320");
    // An Adreno name sets the flag it shares with PowerVR and its own.
    EXPECT_TRUE(adreno.isPowerVROrAdreno && adreno.isAdreno);
    EXPECT_TRUE(Probe("", "Mali-400 MP").isMali);
    // Names are matched with their case, so the lower-case spellings switch nothing on.
    DeviceCapabilities lowerCase = Probe("", "tegra powervr mali");
    EXPECT_FALSE(lowerCase.hasDepthTexture || lowerCase.isPowerVROrAdreno || lowerCase.isMali);
}

TEST_F(CapabilitiesGLES20Test, IncompleteFramebuffersMarkTheirFormatsUnsupported) {
    // Refuses each framebuffer the probe asks about. Formats 4, 5 and 6 depend on that answer,
    // whereas format 0 is supported without it.
    gles2().CheckFramebufferStatus = [](GLenum) -> GLenum { return GL_FRAMEBUFFER_UNSUPPORTED; };
    DeviceCapabilities caps;
    caps.InitGLES20();
    EXPECT_FALSE(caps.supportedRenderTextureFormats[4]);
    EXPECT_FALSE(caps.supportedRenderTextureFormats[5]);
    EXPECT_FALSE(caps.supportedRenderTextureFormats[6]);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[0]);
}

TEST_F(CapabilitiesGLES20Test, MissingStringsAreUnknown) {
    // Stands for a driver that has no strings to give. Building a std::string from null is
    // undefined, so the probe has to notice null and store its placeholder instead.
    gles2().GetString = [](GLenum) -> const GLubyte* { return nullptr; };
    TestSupport::CapturedOutput output;
    DeviceCapabilities caps;
    caps.ReadRendererStrings();
    EXPECT_EQ("<unknown>", caps.rendererString);
    EXPECT_EQ("<unknown>", caps.vendorString);
    EXPECT_EQ("<unknown>", caps.deviceVersionString);
    EXPECT_NE(std::string::npos, output.text().find("glGetString(GL_EXTENSIONS) - failure"));
    // After a failed fetch a lookup has to answer false, not search a null string.
    EXPECT_FALSE(QueryExtension("GL_OES_depth24"));
}

TEST_F(CapabilitiesGLES20Test, ExtensionsMatchWholeWordsOnly) {
    // A match must be a whole word between spaces. In the first case the name also begins the
    // longer first word, so the search has to go on past that hit to find the second word. A name
    // that contains a space or is empty is never found, even where it equals the whole string.
    struct Case {
        const char* extensions;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_OES_depth24_extra GL_OES_depth24", "GL_OES_depth24", true},
        {"GL_OES_depth24_extra", "GL_OES_depth24", false},
        {"XGL_OES_depth24", "GL_OES_depth24", false},
        {"GL_OES_depth24", "GL_OES_depth24", true},
        {"GL_A GL_OES_depth24 GL_B", "GL_OES_depth24", true},
        {"GL_A GL_B", "GL_A GL_B", false},
        {"GL_A GL_B", "", false},
        {"", "GL_A", false},
    };
    for (const Case& c : cases) {
        driver.overrideString(GL_EXTENSIONS, c.extensions);
        ResetExtensionCache();
        EXPECT_EQ(c.found, QueryExtension(c.name)) << c.extensions << " / " << c.name;
    }
    EXPECT_FALSE(QueryExtension(nullptr));
}

TEST_F(CapabilitiesGLES20Test, TheExtensionStringIsFetchedOnce) {
    driver.overrideString(GL_EXTENSIONS, "GL_FIRST");
    EXPECT_TRUE(QueryExtension("GL_FIRST"));
    // The cache is left alone on purpose here: the first lookup stored GL_FIRST, and the new
    // driver string stays unseen until a reset.
    driver.overrideString(GL_EXTENSIONS, "GL_SECOND");
    EXPECT_TRUE(QueryExtension("GL_FIRST"));
    EXPECT_FALSE(QueryExtension("GL_SECOND"));
}

TEST_F(CapabilitiesGLES20Test, FillRates) {
    EXPECT_EQ(18600, GetGraphicsPixelFillrate(0x10de, 0x1251));
    EXPECT_EQ(180, GetGraphicsPixelFillrate(0x10de, 0x0020));
    EXPECT_EQ(1600, GetGraphicsPixelFillrate(0x1002, 0x3150));
    EXPECT_EQ(1000, GetGraphicsPixelFillrate(0x15ad, 0x0405));
    // Both ids have to match an entry. A known vendor with an unknown device gives -1, and so does
    // the known device 0x1251 under another vendor.
    EXPECT_EQ(-1, GetGraphicsPixelFillrate(0, 0));
    EXPECT_EQ(-1, GetGraphicsPixelFillrate(0x10de, 0x7777));
    EXPECT_EQ(-1, GetGraphicsPixelFillrate(0x1234, 0x1251));
}

TEST_F(CapabilitiesGLES20Test, ErrorReportsStopAfterEleven) {
    // Twelve errors are queued, one more than gets reported. The first two differ from the rest to
    // check a known code's text and the text for a code that GL does not define.
    std::vector<GLenum> errors(12, GL_INVALID_VALUE);
    errors[0] = GL_INVALID_ENUM;
    errors[1] = 0x1234;
    driver.queueErrors(errors);
    // Static because a lambda without captures can still reach it; it is cleared since it would
    // keep its entries if the test were repeated in the same process.
    static std::vector<std::string> reports;
    reports.clear();
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { reports.push_back(message); },
                          true);
    TestSupport::CapturedOutput output;
    CheckGLESError("Draw", "Runtime/GfxDevice/opengles20/Test", 12);
    // Removed before the assertions, because a failing ASSERT_EQ leaves the function at once and
    // would leave the callback installed for later tests.
    SetLogMessageCallback(nullptr);
    ASSERT_EQ(11u, reports.size());
    EXPECT_EQ("Draw: GL_INVALID_ENUM: enum argument out of range", reports[0]);
    EXPECT_EQ("Draw: Unknown error", reports[1]);
    EXPECT_EQ("Draw: GL_INVALID_VALUE: Numeric argument out of range", reports[10]);
    EXPECT_NE(std::string::npos, output.text().find("GLES: error count exceeds 10, stop reporting errors\n"));
    // The loop gives up after the eleventh error instead of draining the queue, which keeps it
    // from running forever on a driver that reports errors without end. One of the twelve is left.
    EXPECT_EQ(1u, driver.queuedErrors());
}
