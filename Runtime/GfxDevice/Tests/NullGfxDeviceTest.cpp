/*
 * Checks how NullGfxDevice keeps state that callers can get back. Descriptions of blend, depth,
 * stencil and raster state go in, and comparing the returned pointers shows whether the device
 * took two of them as equal. The other tests read the default field values, and the viewport,
 * scissor rectangle and matrices after they were set. Each test that needs a device makes its own,
 * so no state passes between tests.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

// A description built in memory full of other bytes, so that its padding differs from a
// freshly made one.
template <class Description>
Description* DescriptionOverGarbage(unsigned char* storage) {
    // The fill has to come before the constructor, or it would overwrite the description's values.
    // The object lives in the caller's storage, so it must not be deleted.
    std::memset(storage, 0xA5, sizeof(Description));
    return new (storage) Description();
}

}  // namespace

TEST(NullGfxDeviceTest, EqualDescriptionsShareOneStateObject) {
    NullGfxDevice device;
    // A plain byte array has no alignment guarantee beyond 1, and placement new needs storage
    // aligned for the type.
    alignas(GfxStencilState) unsigned char stencilStorage[sizeof(GfxStencilState)];
    alignas(GfxDepthState) unsigned char depthStorage[sizeof(GfxDepthState)];
    GfxStencilState* stencil = DescriptionOverGarbage<GfxStencilState>(stencilStorage);
    GfxDepthState* depth = DescriptionOverGarbage<GfxDepthState>(depthStorage);

    EXPECT_EQ(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(*stencil));
    EXPECT_EQ(device.CreateDepthState(GfxDepthState()), device.CreateDepthState(*depth));
    EXPECT_EQ(device.CreateBlendState(GfxBlendState()), device.CreateBlendState(GfxBlendState()));
    EXPECT_EQ(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(GfxRasterState()));
}

TEST(NullGfxDeviceTest, ADescriptionThatDiffersInOneFieldGetsItsOwnObject) {
    NullGfxDevice device;
    GfxBlendState blend;
    blend.alphaToMask = 1;
    EXPECT_NE(device.CreateBlendState(GfxBlendState()), device.CreateBlendState(blend));
    GfxStencilState stencil;
    stencil.stencilPassOpBack = kStencilOpInvert;
    EXPECT_NE(device.CreateStencilState(GfxStencilState()), device.CreateStencilState(stencil));
    GfxRasterState raster;
    raster.slopeScaledDepthBias = 1.0f;
    EXPECT_NE(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(raster));
    GfxDepthState depth;
    depth.depthWrite = false;
    EXPECT_NE(device.CreateDepthState(GfxDepthState()), device.CreateDepthState(depth));
}

TEST(NullGfxDeviceTest, DefaultDescriptions) {
    GfxBlendState blend;
    EXPECT_EQ(kBlendOne, blend.srcBlend);
    EXPECT_EQ(kBlendZero, blend.dstBlend);
    EXPECT_EQ(15, blend.renderTargetWriteMask);
    EXPECT_EQ(kFuncDisabled, blend.alphaTest);
    GfxDepthState depth;
    EXPECT_TRUE(depth.depthWrite);
    EXPECT_EQ(kFuncLess, depth.depthFunc);
    GfxStencilState stencil;
    EXPECT_FALSE(stencil.stencilEnable);
    EXPECT_EQ(255, stencil.readMask);
    EXPECT_EQ(kFuncAlways, stencil.stencilFuncBack);
    GfxRasterState raster;
    EXPECT_EQ(kCullBack, raster.cullMode);
}

TEST(NullGfxDeviceTest, KeepsWhatCallersReadBack) {
    NullGfxDevice device;
    device.SetViewport(1, 2, 30, 40);
    int viewport[4];
    device.GetViewport(viewport);
    EXPECT_EQ(40, viewport[3]);
    EXPECT_FALSE(device.IsScissoring());
    device.SetScissorRect(5, 6, 7, 8);
    int scissor[4];
    device.GetScissorRect(scissor);
    // Setting a rectangle is enough to turn scissoring on; there is no separate call for it.
    EXPECT_TRUE(device.IsScissoring());
    EXPECT_EQ(7, scissor[2]);
    device.DisableScissor();
    EXPECT_FALSE(device.IsScissoring());

    Matrix4x4f world;
    world.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 2.0f, 0.0f));
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    // Element 12 is the x translation. It was set to 1 just before SetViewMatrix, so 0 shows that
    // the world matrix went back to identity there.
    EXPECT_EQ(0.0f, device.GetWorldMatrix()[12]) << "setting the view resets the world matrix";
    // The world matrix has to be set again after the view. The product then carries x = 1 from the
    // world and y = 2 from the view.
    device.SetWorldMatrix(world);
    Matrix4x4f worldView;
    device.GetWorldViewMatrix(worldView);
    EXPECT_EQ(1.0f, worldView[12]);
    EXPECT_EQ(2.0f, worldView[13]);
}
