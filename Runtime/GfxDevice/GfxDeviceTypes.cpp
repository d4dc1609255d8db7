/*
 * Compares device state descriptions by value and adds draws and uploads to the frame counters.
 * Two descriptions are equal only when every field matches, so a new field must join its
 * comparison, or differing states would pass as the same.
 */
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

bool operator==(const GfxBlendState& a, const GfxBlendState& b) {
    return a.srcBlend == b.srcBlend && a.dstBlend == b.dstBlend && a.srcBlendAlpha == b.srcBlendAlpha &&
           a.dstBlendAlpha == b.dstBlendAlpha && a.blendOp == b.blendOp && a.blendOpAlpha == b.blendOpAlpha &&
           a.renderTargetWriteMask == b.renderTargetWriteMask && a.alphaTest == b.alphaTest &&
           a.alphaToMask == b.alphaToMask;
}

bool operator==(const GfxDepthState& a, const GfxDepthState& b) {
    return a.depthWrite == b.depthWrite && a.depthFunc == b.depthFunc;
}

bool operator==(const GfxStencilState& a, const GfxStencilState& b) {
    // Masks and operations count even while the stencil test is off, so two disabled states with
    // different read masks are unequal.
    return a.stencilEnable == b.stencilEnable && a.readMask == b.readMask && a.writeMask == b.writeMask &&
           a.stencilFuncFront == b.stencilFuncFront && a.stencilFailOpFront == b.stencilFailOpFront &&
           a.stencilZFailOpFront == b.stencilZFailOpFront && a.stencilPassOpFront == b.stencilPassOpFront &&
           a.stencilFuncBack == b.stencilFuncBack && a.stencilFailOpBack == b.stencilFailOpBack &&
           a.stencilZFailOpBack == b.stencilZFailOpBack && a.stencilPassOpBack == b.stencilPassOpBack;
}

bool operator==(const GfxRasterState& a, const GfxRasterState& b) {
    // Float equality takes 0.0 and -0.0 as the same bias, while a NaN bias makes a state unequal
    // even to itself.
    return a.cullMode == b.cullMode && a.depthBias == b.depthBias &&
           a.slopeScaledDepthBias == b.slopeScaledDepthBias;
}

void GfxDeviceStats::AddDrawCall(int triangles, int vertices, int primitives, int64_t drawTime) {
    if (!statsEnabled) {
        return;
    }
    counters.drawCalls += 1;
    counters.triangles += triangles;
    counters.vertices += vertices;
    // With 12 triangles and the default primitives of 0, this adds 12.
    counters.primitives += primitives < 1 ? triangles : primitives;
    counters.drawTime += drawTime;
}

void GfxDeviceStats::AddUpload(int bytes) {
    if (!statsEnabled) {
        return;
    }
    counters.uploads += 1;
    counters.uploadBytes += bytes;
}
