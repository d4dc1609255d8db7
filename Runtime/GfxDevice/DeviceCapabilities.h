/*
 * Describes a minimal device through its initialisers, so a field that nobody fills in reads as a
 * small limit or a missing feature. GetDeviceCaps hands out a mutable reference without a lock, so
 * filling must be finished before other threads read it.
 */
#pragma once

#include <string>

// What the graphics driver can do: one process-wide record with safe defaults, filled once
// when the device is created. Every part of the engine reads it.
struct DeviceCapabilities {
    // Format numbers index the support arrays directly, so valid ones are 0 to 40 here and 0 to 10
    // below; a higher number needs a larger count.
    static constexpr int kTextureFormatCount = 41;
    static constexpr int kRenderTextureFormatCount = 11;

    // Fills the two support arrays, which have no initialiser of their own and would otherwise
    // hold indeterminate values.
    DeviceCapabilities();

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string deviceVersionString;
    int vendorID = 0;
    int rendererID = 0;
    int shaderCaps = 5;
    float videoMemoryMB = 16.0f;
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexUnits = 1;
    int maxTexCoords = 1;
    int maxTexImageUnits = 1;
    int maxTextureSize = 256;
    int maxCubeMapSize = 64;
    // At this default GfxDevice::IsRenderTargetSizeSupported accepts 128 x 128 and refuses 129 x
    // 1.
    int maxRenderTextureSize = 128;
    int maxMRTs = 1;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    // The only single flag that starts out true.
    bool hasFixedFunction = true;
    bool hasVertexPrograms = false;
    bool hasShadowSupport = false;
    bool hasMultiSample = false;
    bool hasBlendSquare = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendMinMax = false;
    bool hasDXTCompressionOnLoad = false;
    bool hasRenderTextureMipMaps = false;
    bool supportedTextureFormats[kTextureFormatCount];
    bool supportedRenderTextureFormats[kRenderTextureFormatCount];
    bool hasRenderToCubemap = false;
    bool has3DTextures = false;
    int npotSupport = 0;
    bool hasLinearColorSpace = false;
    bool hasRenderToTexture = false;
    bool hasAdvancedRenderTargets = false;
    bool hasPackedDepthStencil = false;
    bool hasDepthTexture = false;
    bool hasDepthStencilTexture = false;
    bool hasNativeShadowMap = false;
    bool hasTwoSidedStencil = false;
    bool meshQuirkFlag = false;
    bool hasGLSLPrograms = false;
    int maxVertexAttribs = 0;
    bool hasDepth24 = false;
    bool hasVertexArrayObject = false;
    bool hasMapBuffer = false;
    bool useDynamicVBORing = false;
    bool isPowerVROrAdreno = false;
    bool isAdreno = false;
    bool isMali = false;
    bool queryFramebufferOnClear = false;
    bool useClientArraysForDynamicGeometry = false;
    bool hasDiscardFramebuffer = false;
};

DeviceCapabilities& GetDeviceCaps();
