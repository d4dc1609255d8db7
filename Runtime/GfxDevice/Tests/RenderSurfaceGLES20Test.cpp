/*
 * Exercises render surfaces of the OpenGL ES 2.0 device in a real headless context: creating,
 * binding, clearing, destroying, and choosing a format that matches the window. The fixture builds
 * a new device for each test and routes log messages into gMessages, so that a test can demand an
 * exact warning or none. Tests change the global device capabilities to force refusals, and the
 * fixture puts them back afterwards. The last test overrides the bit depths that GL reports
 * instead of creating windows of several formats.
 */
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The log callback is a plain function without a context argument, so the messages go to a global,
// which SetUp empties for each test.
std::vector<std::string> gMessages;
void RecordMessage(const std::string& message, const std::string&, int) { gMessages.push_back(message); }

class RenderSurfaceGLES20Test : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        // The context has to be current before the device is created, since GL calls act on the
        // current context.
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
        TestSupport::CapturedOutput output;
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        // The copy is taken once the device exists, so it holds the capabilities found for this
        // context, and before a test can change them.
        savedCaps = GetDeviceCaps();
        gMessages.clear();
        // The callback is installed last, so messages from creating the device do not count in a
        // test.
        SetLogMessageCallback(RecordMessage);
    }
    void TearDown() override {
        SetLogMessageCallback(nullptr);
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    DeviceCapabilities savedCaps;
};

}  // namespace

TEST_F(RenderSurfaceGLES20Test, RendersIntoATextureAndBackToTheWindow) {
    ASSERT_TRUE(GetDeviceCaps().hasRenderToTexture);
    TextureID texture = device->AllocateTextureID();
    RenderSurfaceHandle color = device->CreateColorSurface(texture, 16, 16, 0, 0);
    RenderSurfaceHandle depth = device->CreateDepthSurface(0, 16, 16, 1, 0);
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, depth);
    EXPECT_NE(0u, depth->renderbuffer);

    // The counter is compared with its value before the bind, so earlier target changes do not
    // matter.
    int changes = device->GetFrameStats().counters.renderTargetChanges;
    ASSERT_TRUE(device->BindRenderTargets(1, &color, depth, 0, 0));
    // False here means that these targets were already bound, not that binding failed; the counter
    // must not move either.
    EXPECT_FALSE(device->BindRenderTargets(1, &color, depth, 0, 0));
    EXPECT_EQ(changes + 1, device->GetFrameStats().counters.renderTargetChanges);
    EXPECT_EQ(color, device->GetBoundColorSurface());
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    device->Clear(kGfxClearAll, ColorRGBAFloat(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    uint8_t pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(pixel, pixel + 4));

    // A null colour handle in the first slot stands for the window.
    RenderSurfaceHandle none = nullptr;
    ASSERT_TRUE(device->BindRenderTargets(1, &none, nullptr, 0, 0));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The window's framebuffer is looked up instead of being taken as 0, because some platforms
    // use another name for it.
    EXPECT_EQ(GetDefaultFramebufferGLES20(), bound);
    // Both surfaces go only after the switch to the window, so no warning is logged.
    // DestroySurface also sets the caller's handle to null.
    device->DestroySurface(color);
    device->DestroySurface(depth);
    EXPECT_EQ(nullptr, color);
    EXPECT_TRUE(gMessages.empty());
    device->ReleaseTextureID(texture);
}

TEST_F(RenderSurfaceGLES20Test, DestroyingTheActiveSurfaceSwitchesToTheWindowFirst) {
    TextureID texture = device->AllocateTextureID();
    RenderSurfaceHandle color = device->CreateColorSurface(texture, 8, 8, 0, 0);
    RenderSurfaceHandle depth = device->CreateDepthSurface(0, 8, 8, 0, 0);
    ASSERT_TRUE(device->BindRenderTargets(1, &color, depth, 0, 0));
    // The surface is still bound here. The device has to leave it before deleting it, log one
    // warning, and forget it as the bound colour surface.
    device->DestroySurface(color);
    EXPECT_EQ((std::vector<std::string>{
                  "RenderTexture warning: Destroying active render texture. Switching to main context."}),
              gMessages);
    EXPECT_EQ(nullptr, device->GetBoundColorSurface());
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GetDefaultFramebufferGLES20(), bound);
    device->DestroySurface(depth);
    device->ReleaseTextureID(texture);
}

TEST_F(RenderSurfaceGLES20Test, SurfacesNeedRenderToTextureAndASupportedFormat) {
    GetDeviceCaps().supportedRenderTextureFormats[5] = false;
    EXPECT_EQ(nullptr, device->CreateColorSurface(1, 8, 8, 5, 0));
    // Format 0 is the one the other tests render with, so the refusals below come from this flag.
    // It also covers depth surfaces.
    GetDeviceCaps().hasRenderToTexture = false;
    EXPECT_EQ(nullptr, device->CreateColorSurface(1, 8, 8, 0, 0));
    EXPECT_EQ(nullptr, device->CreateDepthSurface(0, 8, 8, 1, 0));
}

TEST_F(RenderSurfaceGLES20Test, WindowFormatFromItsBitDepths) {
    GLES2TestDriver driver;
    driver.overrideInteger(GL_RENDERBUFFER_BINDING, 0);
    struct Case {
        int red, green, blue, alpha, format;
    } cases[] = {{5, 6, 5, 0, 4}, {4, 4, 4, 4, 5}, {5, 5, 5, 1, 6}, {8, 8, 8, 8, 0}};
    // For example, 5, 6, 5 and 0 bits give format 4, and 8 bits in all four channels give format
    // 0.
    for (const Case& c : cases) {
        driver.overrideInteger(GL_RED_BITS, c.red);
        driver.overrideInteger(GL_GREEN_BITS, c.green);
        driver.overrideInteger(GL_BLUE_BITS, c.blue);
        driver.overrideInteger(GL_ALPHA_BITS, c.alpha);
        EXPECT_EQ(c.format, GetCurrentTargetFormatGLES20()) << c.red << c.green << c.blue << c.alpha;
    }
    // The loop ended with 8 bits per channel, so the window is made 5-6-5 again to ask for format
    // 4.
    driver.overrideInteger(GL_RED_BITS, 5);
    driver.overrideInteger(GL_GREEN_BITS, 6);
    driver.overrideInteger(GL_BLUE_BITS, 5);
    driver.overrideInteger(GL_ALPHA_BITS, 0);
    GetDeviceCaps().supportedRenderTextureFormats[4] = true;
    EXPECT_EQ(4, device->GetPreferredRTFormat());
    // With the window's format unsupported, the preferred format falls back to 0.
    GetDeviceCaps().supportedRenderTextureFormats[4] = false;
    EXPECT_EQ(0, device->GetPreferredRTFormat());
}
