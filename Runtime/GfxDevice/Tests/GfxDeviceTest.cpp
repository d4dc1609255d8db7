/*
 * Checks the parts of the graphics device that need no real graphics API, using a null device and
 * one that records its calls. It covers matrix and winding handling, frame statistics and
 * parameter defaults, then the free functions that choose, create and destroy the current device.
 * The device factory and the resource reloaders are process-wide, so the tests that replace them
 * set them back before they end.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The transform type is a set of bits. Bits 2 and 4 pass through as the scale kind, 8 inverts the
// winding and 1 changes neither. So 11 = 8 + 2 + 1 gives kind 2 with inverted winding.
TEST(GfxDeviceTest, WorldMatrixTypeSetsScaleKindAndWinding) {
    struct Case {
        int transformType;
        int scaleKind;
        bool inverted;
    } cases[] = {
        {0, 0, false}, {1, 0, false}, {2, 2, false}, {4, 4, false}, {8, 0, true}, {12, 4, true}, {11, 2, true},
    };
    for (const Case& c : cases) {
        RecordingGfxDevice device;
        Matrix4x4f world;
        world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
        device.SetWorldMatrixAndType(world, c.transformType);
        EXPECT_EQ(world.m_Data[12], device.GetWorldMatrix().m_Data[12]);
        EXPECT_EQ(c.scaleKind, device.GetNormalizationKind()) << c.transformType;
        EXPECT_EQ(c.inverted, device.IsWindingInverted()) << c.transformType;
        // Setting the matrix and its type makes exactly two device calls, and the matrix must come
        // first.
        ASSERT_EQ(2u, device.calls.size());
        EXPECT_EQ("SetWorldMatrix", device.calls[0]);
    }
}

// The two inversions are kept apart and combined on reading. Taking the user's one back therefore
// leaves the one from the scale in force.
TEST(GfxDeviceTest, UserInversionCancelsAnOddNegativeScale) {
    NullGfxDevice device;
    device.SetNormalizeAndWinding(0, true);
    device.SetUserInvertWinding(true);
    EXPECT_FALSE(device.IsWindingInverted());
    device.SetUserInvertWinding(false);
    EXPECT_TRUE(device.IsWindingInverted());
}

// The cases sit on the edges of the ranges: zero and below give no depth buffer, 1 to 16 give
// format 1, and 17 upwards gives format 2, even for 32 bits.
TEST(GfxDeviceTest, DepthBitsToFormat) {
    struct Case {
        int bits;
        int format;
    } cases[] = {{0, 0}, {-5, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}, {32, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.format, DepthBitsToFormat(c.bits)) << c.bits;
    }
}

// The limit itself is still allowed, and width and height are checked separately, so one side
// being too large is enough to refuse.
TEST(GfxDeviceTest, RenderTargetSizeIsLimitedByTheCapability) {
    NullGfxDevice device;
    int maximum = GetDeviceCaps().maxRenderTextureSize;
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(maximum, maximum));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(maximum + 1, maximum));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(maximum, maximum + 1));
}

TEST(GfxDeviceTest, DeviceProjectionMatrix) {
    float values[16];
    for (int i = 0; i < 16; ++i) {
        // Distinct values make a swapped row or column show up, and they are small enough for the
        // halves below to be exact in floating point.
        values[i] = static_cast<float>(i + 1);
    }
    Matrix4x4f projection(values);
    // With the second argument true the matrix comes back unchanged, and the request to invert Y
    // is ignored.
    for (bool invertY : {false, true}) {
        Matrix4x4f unchanged = CalculateDeviceProjectionMatrix(projection, true, invertY);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(projection[i], unchanged[i]);
        }
    }
    Matrix4x4f flipped = CalculateDeviceProjectionMatrix(projection, false, true);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(projection.Get(0, column), flipped.Get(0, column));
        EXPECT_EQ(-projection.Get(1, column), flipped.Get(1, column));
        // Moves depth from the range -w to w into 0 to w: with w of 1, a z of -1 becomes 0 and a z
        // of 1 stays 1.
        EXPECT_EQ(0.5f * projection.Get(2, column) + 0.5f * projection.Get(3, column), flipped.Get(2, column));
        EXPECT_EQ(projection.Get(3, column), flipped.Get(3, column));
    }
    // Without inversion the Y row keeps its sign.
    Matrix4x4f depthOnly = CalculateDeviceProjectionMatrix(projection, false, false);
    EXPECT_EQ(projection.Get(1, 2), depthOnly.Get(1, 2));
}

TEST(GfxDeviceTest, ThreadingModeSwitchesFirstMatchWins) {
    typedef std::vector<std::string> Args;
    EXPECT_EQ(0, ParseGfxThreadingModeArgs(Args{}));
    // The position in the list does not decide in favour of the earlier switch: st wins over an
    // earlier mt, and direct wins over an earlier st.
    EXPECT_EQ(2, ParseGfxThreadingModeArgs(Args{"force-gfx-mt", "force-gfx-st"}));
    EXPECT_EQ(1, ParseGfxThreadingModeArgs(Args{"force-gfx-mt"}));
    EXPECT_EQ(0, ParseGfxThreadingModeArgs(Args{"force-gfx-st", "force-gfx-direct"}));
}

TEST(GfxDeviceTest, OnlyTheGLES20DeviceIsMade) {
    // Static so that the factory lambda can record the device it made without a capture.
    static NullGfxDevice* made = nullptr;
    SetGfxDeviceFactory(kGfxRendererOpenGLES20, []() -> GfxDevice* { return made = new NullGfxDevice(); });
    // Other renderer types give null even while a factory is installed for OpenGL ES 2.0.
    EXPECT_EQ(nullptr, CreateGfxDevice(0));
    EXPECT_EQ(nullptr, CreateGfxDevice(6));
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(made, CurrentGraphicsDevice());
    // The same object serves as current and as worker device, which fits threading mode 0.
    EXPECT_EQ(made, GetWorkerGfxDevice());
    EXPECT_EQ(0, GetGfxThreadingMode());
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    // With no factory installed, initialization has to report failure instead of leaving a
    // half-made device.
    SetGfxDeviceFactory(kGfxRendererOpenGLES20, nullptr);
    EXPECT_FALSE(InitializeGfxDevice());
    // Puts the real factory back for whatever runs later in this process.
    SetGfxDeviceFactory(kGfxRendererOpenGLES20, CreateGLES20GfxDevice);

    // Supported does not mean that a device can be made: types 0 and 6 are reported as supported,
    // yet CreateGfxDevice returned null for both above.
    bool expected[] = {true, true, false, false, false, false, true, false, false};
    for (int renderer = 0; renderer < 9; ++renderer) {
        EXPECT_EQ(expected[renderer], IsRendererTypeSupported(renderer)) << renderer;
    }
    EXPECT_FALSE(IsRendererTypeSupported(-1));
}

TEST(GfxDeviceTest, DrawAccountingCountsOnlyWhileEnabled) {
    NullGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStats();
    stats.AddDrawCall(10, 30);
    EXPECT_EQ(0, stats.counters.drawCalls);

    device.StartFrameStatistics();
    stats.AddDrawCall(10, 30);
    // The optional arguments are the primitive count and the draw time. Without them primitives
    // equal triangles and the time adds nothing, so the totals are 10 + 2 = 12 primitives and a
    // time of 500.
    stats.AddDrawCall(4, 8, 2, 500);
    device.FinishFrameStatistics();
    // Counting has stopped, so this call is ignored, but the totals stay readable.
    stats.AddDrawCall(10, 30);
    EXPECT_EQ(2, stats.counters.drawCalls);
    EXPECT_EQ(14, stats.counters.triangles);
    EXPECT_EQ(38, stats.counters.vertices);
    EXPECT_EQ(12, stats.counters.primitives);
    EXPECT_EQ(500, stats.counters.drawTime);
    EXPECT_GE(stats.frameTime, 0.0f);
}

TEST(GfxDeviceTest, SavedStatisticsComeBackAndClearingKeepsTheScreenFigures) {
    NullGfxDevice device;
    GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(64, stats.screenWidth);
    EXPECT_EQ(49152, stats.screenBytes);
    device.StartFrameStatistics();
    stats.AddDrawCall(3, 3);
    stats.counters.renderTargetChanges = 2;
    stats.counters.batches = 1;
    device.SaveFrameStatistics();

    // Changes made after saving must all be undone by the restore, including counters written
    // directly.
    stats.AddDrawCall(100, 300);
    stats.counters.batches = 7;
    device.RestoreFrameStatistics();
    EXPECT_EQ(1, stats.counters.drawCalls);
    EXPECT_EQ(3, stats.counters.triangles);
    EXPECT_EQ(2, stats.counters.renderTargetChanges);
    EXPECT_EQ(1, stats.counters.batches);

    device.SetScreenMemoryStats(1280, 720, 4, 4, 3, 0);
    // Without anti-aliasing a pixel takes 4 + 4 + 3 = 11 bytes.
    EXPECT_EQ(1280 * 720 * (4 + 7), stats.screenBytes);
    device.SetScreenMemoryStats(100, 10, 4, 4, 0, 4);
    // With four samples one 4-byte buffer counts once and the other four times, so 1000 pixels
    // take 20 bytes each, 20000 in total.
    EXPECT_EQ(100 * 10 * (4 + 4 * 4), stats.screenBytes);
    device.ClearFrameStatistics();
    EXPECT_EQ(0, stats.counters.drawCalls);
    EXPECT_EQ(0, stats.counters.renderTargetChanges);
    EXPECT_EQ(100, stats.screenWidth);
    EXPECT_EQ(4, stats.screenAntiAliasing);
}

TEST(GfxDeviceTest, BaseOperationsAndParameterDefaults) {
    NullGfxDevice device;
    device.SetNormalScale(2.5f);
    // The scale travels in w, and the other components are zero.
    EXPECT_EQ(Vector4f(0.0f, 0.0f, 0.0f, 2.5f), device.GetBuiltinParamValues().GetVectorParam(kShaderVecScale));
    EXPECT_EQ(0, device.GetPreferredRTFormat());
    EXPECT_EQ(2, device.GetPreferredHDRRTFormat());
    EXPECT_TRUE(device.TryRecoverDevice());
    device.SetMaxQueuedFrames(3);
    EXPECT_EQ(3, device.GetMaxBufferedFrames());
    EXPECT_EQ(49152, GetStaticBatchIndexLimit());
}

// No native plug-in can be loaded: the first event is reported once, later ones are quiet.
TEST(GfxDeviceTest, PluginEventsSayOnceThatThereAreNoPlugIns) {
    NullGfxDevice device;
    ReportRecorder reports;
    device.IssuePluginEvent(7);
    device.IssuePluginEvent(8);
    // A list of exactly one message also shows that event 8 added nothing.
    EXPECT_EQ(std::vector<std::string>{"GL.IssuePluginEvent(7): this player has no native render plug-ins"},
              reports.messages());
}

TEST(GfxDeviceTest, ResourcesAreRecreatedTexturesFirstThenShadersThenRenderTextures) {
    static std::string order;
    order.clear();
    SetGfxResourceReloader(kGfxRecreateTextures, []() { order += "textures "; });
    SetGfxResourceReloader(kGfxRecreateShaders, []() { order += "shaders "; });
    SetGfxResourceReloader(kGfxRecreateRenderTextures, []() { order += "render-textures "; });
    // The mask 7 selects all three kinds. The order is fixed by the function, so the order in
    // which flags are combined, as in the second call, has no effect.
    RecreateGfxResources(7);
    EXPECT_EQ("textures shaders render-textures ", order);
    order.clear();
    RecreateGfxResources(kGfxRecreateRenderTextures | kGfxRecreateTextures);
    EXPECT_EQ("textures render-textures ", order);
    SetGfxResourceReloader(kGfxRecreateTextures, nullptr);
    SetGfxResourceReloader(kGfxRecreateShaders, nullptr);
    SetGfxResourceReloader(kGfxRecreateRenderTextures, nullptr);
    // There is no expectation here: with the reloaders removed, the call only has to return
    // without trying to run one.
    RecreateGfxResources(7);
}
