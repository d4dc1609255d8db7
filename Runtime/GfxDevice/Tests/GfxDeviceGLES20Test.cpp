/*
 * Drives the OpenGL ES 2.0 device on a headless context and compares the GL calls it makes,
 * recorded as text, with expected lists. The fixture builds the device first and the recording
 * driver after it, so a test starts with an empty log. Most tests set a state, clear the log, then
 * set the same or a slightly different state: what appears, or fails to appear, shows which values
 * the device caches. Device capabilities are global and some tests overwrite them to choose a code
 * path, so the fixture saves them and puts them back. A few tests read shader parameters, the
 * fixed-function key or a real pixel instead of the log.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/Tests/GLES2TestDriver.h"
#include "Runtime/GfxDevice/opengles20/CapabilitiesGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <TestSupport/CapturedOutput.h>
#include <TestSupport/HeadlessGLContext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// One string per GL call, in the order made. Comparing whole lists means that an extra call or a
// changed order fails, not just a missing call.
typedef std::vector<std::string> Calls;

// Gives the same form as the driver's log, lower-case and without padding, so GL_CW becomes
// "0x900". The longest 32-bit value takes ten characters and a terminator, which fits the buffer.
std::string EnumHex(unsigned int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}

class GfxDeviceGLES20Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The context is obtained per process, not per test, so GL state and cached extension data
        // from an earlier test are reset before the device is created and reads them.
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(2, 64, 64);
        // A fatal failure leaves SetUp at once, and GoogleTest then skips the test body, so no
        // test runs with a null device.
        ASSERT_TRUE(context.valid()) << context.error();
        context.makeCurrent();
        context.resetState();
        ResetExtensionCache();
        // Has to exist before the device is created, because the creation messages are checked
        // later. The text is copied into the fixture since this object ends with SetUp.
        TestSupport::CapturedOutput output;
        // The factory returns the base type. The cast is valid only because this factory makes a
        // GfxDeviceGLES20, and it gives tests access to the members of that class.
        device.reset(static_cast<GfxDeviceGLES20*>(CreateGLES20GfxDevice()));
        creationOutput = output.text();
        // Taken after creation, so the copy holds what the device itself filled in and not the
        // values from before it.
        savedCaps = GetDeviceCaps();
        // Made last so that calls issued while creating the device are not in the log; tests
        // compare the log without clearing it first.
        driver.reset(new GLES2TestDriver());
    }
    // The driver goes before the device, so it is no longer there when the device is destroyed.
    // Restoring the capabilities keeps a flag forced by one test from choosing the path of the
    // next.
    void TearDown() override {
        driver.reset();
        device.reset();
        GetDeviceCaps() = savedCaps;
        ResetExtensionCache();
    }

    // Builds a description and lets the device find or make the object for it. One operation
    // serves both colour and alpha. The lowest mask bit is alpha: 15 writes all four channels,
    // while 14 gives ColorMask(1, 1, 1, 0). Tests do not free the result, as equal descriptions
    // share it.
    BlendStateObject* Blend(int src, int dst, int srcAlpha, int dstAlpha, int op = kBlendOpAdd, int mask = 15,
                            int alphaTest = kFuncDisabled) {
        GfxBlendState state;
        state.srcBlend = src;
        state.dstBlend = dst;
        state.srcBlendAlpha = srcAlpha;
        state.dstBlendAlpha = dstAlpha;
        state.blendOp = state.blendOpAlpha = op;
        state.renderTargetWriteMask = mask;
        state.alphaTest = alphaTest;
        return device->CreateBlendState(state);
    }

    std::unique_ptr<GfxDeviceGLES20> device;
    std::unique_ptr<GLES2TestDriver> driver;
    DeviceCapabilities savedCaps;
    std::string creationOutput;
};

}  // namespace

TEST_F(GfxDeviceGLES20Test, IsCreatedOnTheHeadlessContextWithItsCapabilities) {
    EXPECT_EQ(kGfxRendererOpenGLES20, device->GetRenderer());
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    EXPECT_FALSE(device->UsesReverseY());
    EXPECT_TRUE(device->CanRender());
    EXPECT_NE(std::string::npos, creationOutput.find("Renderer: "));
    EXPECT_NE(std::string::npos, creationOutput.find("Creating OpenGLES2.0 graphics device\n"));
    const DeviceCapabilities& caps = GetDeviceCaps();
    EXPECT_TRUE(caps.hasGLSLPrograms);
    EXPECT_LE(caps.maxTexImageUnits, 8);
    EXPECT_TRUE(caps.supportedRenderTextureFormats[4]);

    const std::vector<uint16_t>& quads = device->GetQuadIndices();
    // 2048 quads with two triangles each need 12288 indices.
    ASSERT_EQ(2048u * 6u, quads.size());
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}),
              std::vector<uint16_t>(quads.begin(), quads.begin() + 12));
    // The last index of a quad is its first corner. For quad 2047 that is 2047 * 4 = 8188, so its
    // highest vertex is 8191.
    EXPECT_EQ(8191, quads.back() + 3);
}

// Objects are looked up by description, so pointer equality is the check. Sharing matters because
// the setters can then skip work when handed the same object again.
TEST_F(GfxDeviceGLES20Test, EqualDescriptionsShareOneObjectWhateverTheirPadding) {
    alignas(GfxStencilState) unsigned char stencilBytes[sizeof(GfxStencilState)];
    alignas(GfxDepthState) unsigned char depthBytes[sizeof(GfxDepthState)];
    // Any padding that the constructors leave alone keeps this fill, so a lookup comparing raw
    // bytes could take equal states for different ones.
    std::memset(stencilBytes, 0x5A, sizeof(stencilBytes));
    std::memset(depthBytes, 0x5A, sizeof(depthBytes));
    GfxStencilState* stencil = new (stencilBytes) GfxStencilState();
    GfxDepthState* depth = new (depthBytes) GfxDepthState();
    EXPECT_EQ(device->CreateStencilState(GfxStencilState()), device->CreateStencilState(*stencil));
    EXPECT_EQ(device->CreateDepthState(GfxDepthState()), device->CreateDepthState(*depth));
    EXPECT_EQ(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero),
              Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero));
    // Only the alpha destination factor differs, which must be enough to get a separate object.
    EXPECT_NE(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero),
              Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne));
    GfxRasterState biased;
    biased.depthBias = 1;
    EXPECT_NE(device->CreateRasterState(GfxRasterState()), device->CreateRasterState(biased));
}

TEST_F(GfxDeviceGLES20Test, OneZeroDisablesBlendingWhateverTheOperation) {
    // The equation reaches GL only with this capability, so it is forced on to make the expected
    // list independent of the driver in use.
    GetDeviceCaps().hasBlendMinMax = true;
    // A new device has no known GL state, so even the full write mask is sent.
    device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSrcAlpha, kBlendOneMinusSrcAlpha), 0);
    EXPECT_EQ((Calls{"ColorMask(0x1, 0x1, 0x1, 0x1)", "BlendFuncSeparate(0x302, 0x303, 0x302, 0x303)",
                     "BlendEquationSeparate(0x8006, 0x8006)", "Enable(0xbe2)"}),
              driver->calls());
    driver->clear();
    // Factors one and zero switch blending off before the operation is considered: kBlendOpMax
    // sends no equation. The mask is unchanged and is not repeated.
    device->SetBlendState(Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpMax), 0);
    EXPECT_EQ((Calls{"Disable(0xbe2)"}), driver->calls());
}

TEST_F(GfxDeviceGLES20Test, BlendSettersMakeNoRedundantCalls) {
    BlendStateObject* alpha = Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero);
    device->SetBlendState(alpha, 0.5f);
    driver->clear();
    device->SetBlendState(alpha, 0.5f);
    EXPECT_TRUE(driver->calls().empty());
    // The reference belongs to the alpha test, which has no GL call here, so changing it must stay
    // silent.
    device->SetBlendState(alpha, 0.25f);
    EXPECT_TRUE(driver->calls().empty()) << "another reference changes no GL state";

    // Without min and max the equations never reach GL.
    GetDeviceCaps().hasBlendMinMax = false;
    device->SetBlendState(Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero, kBlendOpSub), 0.25f);
    EXPECT_TRUE(driver->calls().empty());
    // Alpha alone uses one and zero, but colour uses one and one, so blending stays enabled and
    // only the factors are sent.
    device->SetBlendState(Blend(kBlendOne, kBlendOne, kBlendOne, kBlendZero), 0.25f);
    EXPECT_EQ((Calls{"BlendFuncSeparate(0x1, 0x1, 0x1, 0x0)"}), driver->calls());

    driver->clear();
    // A null state is accepted and ignored, also when repeated.
    device->SetBlendState(nullptr, 0.25f);
    device->SetBlendState(nullptr, 0.25f);
    EXPECT_TRUE(driver->calls().empty());
}

// Presenting changes the colour mask behind the current blend object. If the cached mask were
// kept, setting the same object again would send nothing and alpha writes would wrongly stay on.
TEST_F(GfxDeviceGLES20Test, AfterPresentTheColorMaskIsSentAgain) {
    BlendStateObject* noAlpha = Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, 14);
    device->SetBlendState(noAlpha, 0.3f);
    driver->clear();
    device->PresentFrame();
    // Only alpha is opened for writing, so the clear makes the frame opaque without touching its
    // colours. The full mask is then restored, which differs from the mask of noAlpha.
    EXPECT_EQ((Calls{"ColorMask(0x0, 0x0, 0x0, 0x1)", "ClearColor(0, 0, 0, 1)", "Clear(0x4000)",
                     "ColorMask(0x1, 0x1, 0x1, 0x1)"}),
              driver->calls());
    driver->clear();
    device->SetBlendState(noAlpha, 0.3f);
    // Only the mask comes back; the rest of the blend state was not disturbed by presenting.
    EXPECT_EQ((Calls{"ColorMask(0x1, 0x1, 0x1, 0x0)"}), driver->calls());
}

TEST_F(GfxDeviceGLES20Test, PresentingWhileAMovieOwnsTheScreenLeavesTheFrame) {
    // Static so that the lambda can count without a capture. It is zeroed by hand because it keeps
    // its value if the test is repeated in one process.
    static int swaps = 0;
    swaps = 0;
    GLES20PlatformHooks hooks;
    hooks.swapBuffers = []() { ++swaps; };
    hooks.isFullScreenMoviePlaying = []() { return true; };
    SetGLES20PlatformHooks(hooks);
    device->PresentFrame();
    // The hooks are process-wide, so the defaults go back before anything else can present with a
    // movie reported as playing.
    SetGLES20PlatformHooks(GLES20PlatformHooks());
    // The alpha clear is left out while the movie plays, but the buffers are still swapped once.
    EXPECT_TRUE(driver->calls().empty());
    EXPECT_EQ(1, swaps);
}

// The values 0.005 and 0.02 lie on either side of the cut-off without fixing it exactly. The
// reference alone changes between the first two calls, so the function has to be worked out again
// even though the object is the same.
TEST_F(GfxDeviceGLES20Test, AlphaTestOnPowerVRSkipsNearZeroReferences) {
    BlendStateObject* tested = Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, 15, kFuncGreater);
    GetDeviceCaps().isPowerVROrAdreno = true;
    device->SetBlendState(tested, 0.005f);
    EXPECT_EQ(kFuncDisabled, device->GetAlphaFunc());
    device->SetBlendState(tested, 0.02f);
    EXPECT_EQ(kFuncGreater, device->GetAlphaFunc());
    GetDeviceCaps().isPowerVROrAdreno = false;
    // The same small reference keeps its comparison once the capability flag is off, so the skip
    // depends on the hardware and not on the reference alone.
    device->SetBlendState(tested, 0.005f);
    EXPECT_EQ(kFuncGreater, device->GetAlphaFunc());
}

// Comparison and depth writing are cached separately. Never switches the depth test off but still
// sends the write mask, because depthWrite is on by default.
TEST_F(GfxDeviceGLES20Test, DepthStates) {
    GfxDepthState never;
    never.depthFunc = kFuncNever;
    GfxDepthState disabled;
    disabled.depthFunc = kFuncDisabled;
    disabled.depthWrite = false;
    device->SetDepthState(device->CreateDepthState(never));
    EXPECT_EQ((Calls{"Disable(0xb71)", "DepthMask(0x1)"}), driver->calls());
    driver->clear();
    device->SetDepthState(device->CreateDepthState(disabled));
    // The test is already off, so going from Never to disabled changes only the write mask.
    EXPECT_EQ((Calls{"DepthMask(0x0)"}), driver->calls()) << "Disabled and Never are both GL_NEVER";
    driver->clear();
    device->SetDepthState(device->CreateDepthState(GfxDepthState()));
    EXPECT_EQ((Calls{"DepthFunc(0x201)", "Enable(0xb71)", "DepthMask(0x1)"}), driver->calls());

    driver->clear();
    device->ForgetCachedState();
    // ForgetCachedState makes a GL call of its own, which would otherwise spoil the empty log
    // expected below.
    driver->clear();
    device->SetDepthState(device->CreateDepthState(GfxDepthState()));
    EXPECT_TRUE(driver->calls().empty()) << "the current object survives ForgetCachedState";
}

// Unlike blend and depth, stencil has no cache for single values: a new object or reference sends
// the whole group again, including the Enable. An identical pair sends nothing.
TEST_F(GfxDeviceGLES20Test, StencilCallsAreMadeWheneverObjectOrReferenceChange) {
    GfxStencilState state;
    state.stencilEnable = true;
    state.stencilFuncFront = kFuncEqual;
    state.stencilPassOpBack = kStencilOpIncrWrap;
    state.writeMask = 0x0F;
    StencilStateObject* stencil = device->CreateStencilState(state);
    // With two-sided support front and back get their own calls. The front compares with equal,
    // while the back keeps its default comparison and takes the wrapping increment on pass.
    GetDeviceCaps().hasTwoSidedStencil = true;
    device->SetStencilState(stencil, 3);
    EXPECT_EQ((Calls{"Enable(0xb90)", "StencilFuncSeparate(0x404, 0x202, 0x3, 0xff)",
                     "StencilOpSeparate(0x404, 0x1e00, 0x1e00, 0x1e00)", "StencilFuncSeparate(0x405, 0x207, 0x3, 0xff)",
                     "StencilOpSeparate(0x405, 0x1e00, 0x1e00, 0x8507)", "StencilMask(0xf)"}),
              driver->calls());
    driver->clear();
    device->SetStencilState(stencil, 3);
    EXPECT_TRUE(driver->calls().empty());
    GetDeviceCaps().hasTwoSidedStencil = false;
    // Without two-sided support only the front values are sent, so the back's increment does not
    // reach GL. The new reference is what makes the calls happen again.
    device->SetStencilState(stencil, 4);
    EXPECT_EQ((Calls{"Enable(0xb90)", "StencilFunc(0x202, 0x4, 0xff)", "StencilOp(0x1e00, 0x1e00, 0x1e00)",
                     "StencilMask(0xf)"}),
              driver->calls());
    driver->clear();
    device->SetStencilState(nullptr, 4);
    EXPECT_TRUE(driver->calls().empty());
}

TEST_F(GfxDeviceGLES20Test, RasterStates) {
    GfxRasterState biased;
    biased.cullMode = kCullFront;
    biased.depthBias = 2;
    biased.slopeScaledDepthBias = 1.5f;
    GfxRasterState plain;
    plain.cullMode = kCullOff;
    device->SetRasterState(device->CreateRasterState(biased));
    // The slope-scaled value comes first in PolygonOffset and the constant bias second, the
    // reverse of the order in which the fields are set above.
    EXPECT_EQ((Calls{"CullFace(0x404)", "Enable(0xb44)", "PolygonOffset(1.5, 2)", "Enable(0x8037)"}),
              driver->calls());
    driver->clear();
    device->SetRasterState(device->CreateRasterState(plain));
    // With culling off no CullFace is sent. The offset is set to zero as well as disabled.
    EXPECT_EQ((Calls{"Disable(0xb44)", "PolygonOffset(0, 0)", "Disable(0x8037)"}), driver->calls());
    driver->clear();
    device->SetRasterState(device->CreateRasterState(plain));
    EXPECT_TRUE(driver->calls().empty());
}

// Negative scale and user inversion each flip the front face, so the result is their exclusive or:
// one of them gives GL_CCW, both together give GL_CW again.
TEST_F(GfxDeviceGLES20Test, WindingInversionsCancel) {
    struct Case {
        bool oddNegativeScale;
        bool userInvert;
        GLenum frontFace;
    } cases[] = {
        {false, false, GL_CW}, {true, false, GL_CCW}, {false, true, GL_CCW}, {true, true, GL_CW},
    };
    for (const Case& c : cases) {
        // Starts each case from unknown state, so a face left by the previous case cannot hide a
        // missing call.
        device->ForgetCachedState();
        device->SetNormalizeAndWinding(0, c.oddNegativeScale);
        device->SetUserInvertWinding(c.userInvert);
        // The log is not cleared inside the loop and a case can send several FrontFace calls, so
        // only the latest one shows the final winding.
        EXPECT_EQ("FrontFace(" + EnumHex(c.frontFace) + ")", driver->callsStartingWith("FrontFace").back())
            << c.oddNegativeScale << c.userInvert;
    }
    driver->clear();
    // The loop ended with both inversions on. Changing just the normalization kind leaves the
    // winding as it was and must not reach GL.
    device->SetNormalizeAndWinding(4, true);
    device->SetUserInvertWinding(true);
    EXPECT_TRUE(driver->calls().empty());
}

TEST_F(GfxDeviceGLES20Test, TexturesBindOncePerUnitAndUnitsPastEightAreIgnored) {
    device->SetTexture(0, 7, kTexDim2D);
    EXPECT_EQ((Calls{"ActiveTexture(0x84c0)", "BindTexture(0xde1, 0x7)"}), driver->calls());
    driver->clear();
    device->SetTexture(0, 7, kTexDim2D);
    EXPECT_TRUE(driver->calls().empty());
    // The cache is kept per unit: texture 7 is already bound on unit 0 but still has to be bound
    // on unit 2. Binding texture 0 is a real call too.
    device->SetTexture(2, 7, kTexDim2D);
    device->SetTexture(1, 0, kTexDimCUBE);
    EXPECT_EQ((Calls{"ActiveTexture(0x84c2)", "BindTexture(0xde1, 0x7)", "ActiveTexture(0x84c1)",
                     "BindTexture(0x8513, 0x0)"}),
              driver->calls());
    // The count is the highest unit used plus one, so unit 2 gives 3 whatever the order of the
    // calls.
    EXPECT_EQ(3, device->GetActiveTextureUnitCount());

    driver->clear();
    // Valid units are 0 to 7. Eight is the first one past the end and -1 covers the lower side;
    // neither may touch GL or raise the count.
    for (int unit : {8, 9, 31, -1}) {
        device->SetTexture(unit, 5, kTexDim2D);
        device->SetTextureBias(unit, 2.0f);
        device->SetTextureMatrix(unit, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    }
    EXPECT_TRUE(driver->calls().empty());
    EXPECT_EQ(3, device->GetActiveTextureUnitCount());
    // Unit 7 is the last one accepted and brings the count to its maximum of 8.
    device->SetTexture(7, 5, kTexDim2D);
    EXPECT_EQ(8, device->GetActiveTextureUnitCount());
    device->SetTexture(8, 5, kTexDim2D);
    EXPECT_EQ(8, device->GetActiveTextureUnitCount());
}

TEST_F(GfxDeviceGLES20Test, ASetAtOrAboveTheUnitCountAlwaysBinds) {
    device->SetTexture(0, 7, kTexDim2D);
    device->ForgetCachedState();
    device->SetTexture(0, 7, kTexDim2D);
    driver->clear();
    // GL drops a deleted texture from its binding, so the slot must forget it too. Otherwise a
    // later texture with the same name would be taken as already bound.
    device->DeleteTexture(7);
    // The empty mark is -1 and not 0, because 0 is itself a name that can be bound.
    EXPECT_EQ(-1, device->GetTextureUnit(0).textureID);
    driver->clear();
    device->SetTexture(0, 7, kTexDim2D);
    // Unit 0 is still the active one, so only the bind is needed.
    EXPECT_EQ((Calls{"BindTexture(0xde1, 0x7)"}), driver->calls());
}

// Without mipmaps the minifying filter falls back to plain linear or nearest, since a mipmap
// filter on a texture with a single level would leave it incomplete. Bilinear and trilinear then
// give the same result.
TEST_F(GfxDeviceGLES20Test, TextureParameters) {
    struct Case {
        int filter;
        bool mips;
        GLenum mag;
        GLenum min;
    } cases[] = {
        {kTexFilterTrilinear, false, GL_LINEAR, GL_LINEAR},
        {kTexFilterTrilinear, true, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
        {kTexFilterBilinear, true, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
        {kTexFilterNearest, true, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
        {kTexFilterNearest, false, GL_NEAREST, GL_NEAREST},
    };
    GLuint texture = 0;
    glGenTextures(1, &texture);
    for (const Case& c : cases) {
        driver->clear();
        device->SetTextureParams(texture, kTexDim2D, c.filter, kTexWrapClamp, 4, c.mips, 0);
        Calls params = driver->callsStartingWith("TexParameteri");
        // Both wrap modes come first, then the magnifying and the minifying filter. The same
        // texture is used throughout, so four calls per case also show that repeated values are
        // sent again.
        ASSERT_EQ(4u, params.size());
        EXPECT_EQ("TexParameteri(0xde1, 0x2802, 0x812f)", params[0]);
        EXPECT_EQ("TexParameteri(0xde1, 0x2803, 0x812f)", params[1]);
        EXPECT_EQ("TexParameteri(0xde1, 0x2800, " + EnumHex(c.mag) + ")", params[2]);
        EXPECT_EQ("TexParameteri(0xde1, 0x2801, " + EnumHex(c.min) + ")", params[3]);
    }
    glDeleteTextures(1, &texture);
}

TEST_F(GfxDeviceGLES20Test, TexGenNeeds) {
    // Brings both units into the active count before texture generation is set on them.
    device->SetTexture(0, 1, kTexDim2D);
    device->SetTexture(1, 1, kTexDim2D);
    device->SetTextureMatrix(0, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    device->SetTextureMatrix(1, kTexDim2D, kTexGenCubeReflect, true, nullptr);
    EXPECT_TRUE(device->NeedsPositionsForTexGenUnit(0));
    EXPECT_FALSE(device->NeedsNormalsForTexGenUnit(0));
    EXPECT_TRUE(device->NeedsNormalsForTexGenUnit(1));
    EXPECT_FALSE(device->NeedsPositionsForTexGenUnit(2));
    EXPECT_TRUE(device->NeedsPositionsForTexGen());
    EXPECT_TRUE(device->NeedsNormalsForTexGen());
    // Only unit 1 asked for normals. With its generation off, the query over the whole device has
    // to turn false as well.
    device->SetTextureMatrix(1, kTexDim2D, kTexGenDisabled, true, nullptr);
    EXPECT_FALSE(device->NeedsNormalsForTexGen());
}

TEST_F(GfxDeviceGLES20Test, LightsMaterialAndColor) {
    // Six is beyond the last light, so the count stops at four.
    device->DisableLights(6);
    EXPECT_EQ(4, device->GetLightCount());
    device->DisableLights(0);
    // This reference stays valid for the whole test and shows the values written by later SetLight
    // calls.
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    for (int light = 0; light < 4; ++light) {
        EXPECT_EQ(Vector4f(), values.GetVectorParam(kShaderVecLightColor0 + light));
        EXPECT_EQ(Vector4f(0, 0, 1, 0), values.GetVectorParam(kShaderVecLightPosition0 + light));
    }

    GfxVertexLight spot;
    spot.spotAngle = 60.0f;
    spot.quadAtten = 25.0f;
    spot.position[0] = 1.0f;
    spot.spotDirection[2] = 1.0f;
    spot.color = ColorRGBAFloat(1, 0.5f, 0.25f, 1);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, -10));
    // Set before the light, because the light is stored in view space when SetLight is called.
    device->SetViewMatrix(view);
    device->SetLight(2, spot);
    Vector4f atten = values.GetVectorParam(kShaderVecLightAtten0 + 2);
    // For a spot angle of 60 degrees x is cos(30) = 0.8660254, and y is 1 / (cos(15) - cos(30)) =
    // 10.00997. The quadratic attenuation passes through as z.
    EXPECT_NEAR(0.8660254f, atten.x, 1e-6f);
    EXPECT_NEAR(10.00997f, atten.y, 1e-4f);
    EXPECT_EQ(25.0f, atten.z);
    // The point (1, 0, 0) is moved by the view to (1, 0, -10), with w of 1 for a position. The
    // spot direction is negated and ignores the translation.
    EXPECT_EQ(Vector4f(1, 0, -10, 1), values.GetVectorParam(kShaderVecLightPosition0 + 2));
    EXPECT_EQ(Vector4f(-0.0f, -0.0f, -1, 0), values.GetVectorParam(kShaderVecLightSpotDirection0 + 2));

    GfxVertexLight directional;
    directional.type = 1;
    directional.position[1] = 1.0f;
    device->SetLight(0, directional);
    // Index 4 is one past the last light. Light 0 holds its direction negated with w of 0, which
    // is how a directional light differs from a position.
    device->SetLight(4, directional);
    EXPECT_EQ(Vector4f(-1, 1, 0, 0), values.GetVectorParam(kShaderVecLightAtten0));
    EXPECT_EQ(Vector4f(-0.0f, -1, -0.0f, 0), values.GetVectorParam(kShaderVecLightPosition0));
    EXPECT_EQ(Vector4f(0, 0, 1, 0), values.GetVectorParam(kShaderVecLightSpotDirection0));

    ColorRGBAFloat grey(0.5f, 0.5f, 0.5f, 0.5f);
    // Shininess is held within 0 and 128: an input of 2 ends at the upper limit and -1 at the
    // lower.
    device->SetMaterial(grey, grey, grey, grey, 2.0f);
    EXPECT_EQ(128.0f, device->GetMaterialShininess());
    device->SetMaterial(grey, grey, grey, grey, -1.0f);
    EXPECT_EQ(0.0f, device->GetMaterialShininess());

    device->SetColor(ColorRGBAFloat(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(ColorRGBAFloat(0.2f, 0.4f, 0.6f, 1.0f), device->GetConstantColor());
    // Immediate vertices store colour as bytes, so green 0.4 becomes 0.4 * 255 = 102.
    EXPECT_EQ(102, device->GetCurrentImmediateVertex().color[1]);

    device->SetAmbient(grey);
    EXPECT_EQ(Vector4f(0.5f, 0.5f, 0.5f, 0.5f), values.GetVectorParam(kShaderVecLightModelAmbient));
    // The log was not cleared in this test, so lights, material and colour are shown to live in
    // shader parameters alone.
    EXPECT_TRUE(driver->calls().empty());
}

TEST_F(GfxDeviceGLES20Test, ForgettingResetsTheFixedFunctionVectorsAndFog) {
    FogParams fog;
    fog.mode = kFogLinear;
    fog.density = 0.5f;
    device->EnableFog(fog);
    device->DisableFog();
    EXPECT_EQ(0, device->GetFog().mode);
    EXPECT_EQ(0.0f, device->GetFog().density);
    // Puts a wrong value in place, so the ones read below can only come from ForgetCachedState.
    device->GetBuiltinParamValues().SetVectorParam(kShaderVecFFColor, Vector4f());
    device->ForgetCachedState();
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_EQ(Vector4f(1, 1, 1, 1), values.GetVectorParam(kShaderVecFFColor));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), values.GetVectorParam(kShaderVecFFMatShininess));
    EXPECT_EQ(Vector4f(), values.GetVectorParam(kShaderVecFFTextureEnvColor0 + 7));
    // Disabled fog has mode 0. The value -1 means unknown, so the next fog setting cannot be
    // mistaken for the current one.
    EXPECT_EQ(-1, device->GetFog().mode);
    EXPECT_EQ((Calls{"FrontFace(0x900)"}), driver->calls());
}

// Switching the scissor test on or off is cached, but the rectangle and the viewport are sent each
// time, even when equal.
TEST_F(GfxDeviceGLES20Test, ScissorAndViewport) {
    device->SetScissorRect(1, 2, 3, 4);
    device->SetScissorRect(1, 2, 3, 4);
    device->DisableScissor();
    device->DisableScissor();
    device->SetViewport(0, 0, 64, 64);
    device->SetViewport(0, 0, 64, 64);
    EXPECT_EQ((Calls{"Enable(0xc11)", "Scissor(0x1, 0x2, 0x3, 0x4)", "Scissor(0x1, 0x2, 0x3, 0x4)", "Disable(0xc11)",
                     "Viewport(0x0, 0x0, 0x40, 0x40)", "Viewport(0x0, 0x0, 0x40, 0x40)"}),
              driver->calls());
    EXPECT_FALSE(device->IsScissoring());
}

TEST_F(GfxDeviceGLES20Test, ClearResetsTheColorMaskAndReadsBackTheColor) {
    device->SetViewport(0, 0, 64, 64);
    // A mask of 0 blocks colour writes. Since glClear obeys the masks, Clear has to open the
    // colour and depth masks first or nothing would be cleared.
    device->SetBlendState(Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, 0), 0);
    driver->clear();
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAFloat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    // Alpha goes in as 0 but is sent as 1, which the pixel read back below confirms.
    EXPECT_EQ((Calls{"ColorMask(0x1, 0x1, 0x1, 0x1)", "ClearColor(1, 0, 0, 1)", "DepthMask(0x1)", "ClearDepthf(1)",
                     "Clear(0x4100)"}),
              driver->calls());
    std::vector<uint8_t> pixel(4);
    ASSERT_TRUE(device->ReadBackBufferPixels(10, 10, 1, 1, pixel.data()));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), pixel);

    driver->clear();
    device->SetBlendState(Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, 0), 0);
    EXPECT_EQ((Calls{"ColorMask(0x0, 0x0, 0x0, 0x0)"}), driver->calls()) << "Clear forgot the blend state";
}

TEST_F(GfxDeviceGLES20Test, ProgramsAreOnlySwitchedWhenTheyChange) {
    device->UseGLProgram(0);
    device->UseGLProgram(0);
    // The first call is sent although program 0 is what GL starts with, because the cached program
    // begins as unknown.
    EXPECT_EQ((Calls{"UseProgram(0x0)"}), driver->calls());
}

TEST_F(GfxDeviceGLES20Test, VolumeTexturesAreRefused) {
    // Static so that the callback can reach it without a capture, and cleared in case the test is
    // repeated.
    static std::vector<std::string> reports;
    reports.clear();
    SetLogMessageCallback([](const std::string& message, const std::string&, int) { reports.push_back(message); },
                          true);
    device->UploadTexture3D(1, nullptr, 0, 4, 4, 4, 4, 1, 0);
    SetLogMessageCallback(nullptr);
    EXPECT_EQ((std::vector<std::string>{"3D textures are not supported by OpenGLES!"}), reports);
}

// Three point lights are rounded up to four in the key, while three directional lights stay at
// three. The extra light adds nothing, because disabled lights hold a zero colour.
TEST_F(GfxDeviceGLES20Test, FixedFunctionKeyRoundsPointLightsAndMapsTheStates) {
    struct Case {
        int lightType;
        int8_t expectedLights;
        bool expectedDirectionalOnly;
    };
    const Case cases[] = {{0, 4, false}, {1, 3, true}};
    for (const Case& c : cases) {
        device->SetFixedLighting(true, true, kColorMatEmission);
        GfxVertexLight light;
        light.type = c.lightType;
        for (int index = 0; index < 3; ++index) device->SetLight(index, light);
        // Ends the light list at three; otherwise lights left over from the previous case could
        // count.
        device->DisableLights(3);
        const FixedFunctionStateGLES20 state = device->MakeFixedFunctionState();
        EXPECT_TRUE(state.lightingEnabled);
        EXPECT_EQ(c.expectedLights, state.lights);
        EXPECT_EQ(c.expectedDirectionalOnly, state.onlyDirectionalLights);
        EXPECT_TRUE(state.specularEnabled);
        EXPECT_TRUE(state.useVertexColorAsEmission);
        EXPECT_FALSE(state.useVertexColorAsAmbientAndDiffuse);
    }
    device->SetFixedLighting(false, false, kColorMatDisabled);
    // The three lights are still set, but with lighting off they must not make keys differ.
    EXPECT_EQ(0, device->MakeFixedFunctionState().lights);
}

// Zero in the key means no alpha test. Never and Always are also mapped to it, so only a
// comparison that depends on the reference is kept.
TEST_F(GfxDeviceGLES20Test, FixedFunctionKeyTestsAlphaOnlyForARealComparison) {
    const int functions[] = {kFuncDisabled, kFuncNever, kFuncAlways, kFuncGreater};
    const int8_t expected[] = {0, 0, 0, static_cast<int8_t>(kFuncGreater)};
    for (int i = 0; i < 4; ++i) {
        device->SetBlendState(Blend(kBlendOne, kBlendZero, kBlendOne, kBlendZero, kBlendOpAdd, 15, functions[i]), 0.5f);
        EXPECT_EQ(expected[i], device->MakeFixedFunctionState().alphaTest) << functions[i];
    }
}

TEST_F(GfxDeviceGLES20Test, UnknownColorMaterialModeIsReportedAndSetsNoColorFlag) {
    device->SetFixedLighting(true, false, 7);
    // Capturing starts after SetFixedLighting, so the message has to come from building the key. A
    // key is still returned, with both vertex colour flags off.
    TestSupport::CapturedOutput output;
    const FixedFunctionStateGLES20 state = device->MakeFixedFunctionState();
    EXPECT_NE(std::string::npos, output.text().find("Unsupported color material mode"));
    EXPECT_FALSE(state.useVertexColorAsEmission);
    EXPECT_FALSE(state.useVertexColorAsAmbientAndDiffuse);
}
