#pragma once

#include "Runtime/Math/Color.h"

#include <cstdint>

// Codes and records that cross the graphics-device interface. Values are the codes callers
// pass and store.

typedef uint32_t TextureID;

// A device colour or depth surface; null stands for the back buffer.
struct RenderSurfaceBase;
typedef RenderSurfaceBase* RenderSurfaceHandle;

enum CompareFunction {
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

enum BlendMode {
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendCount
};

enum BlendOp { kBlendOpAdd = 0, kBlendOpSub, kBlendOpRevSub, kBlendOpMin, kBlendOpMax, kBlendOpCount };

enum StencilOp {
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount
};

enum CullMode { kCullOff = 0, kCullFront, kCullBack, kCullCount };

// Colour write mask bits.
enum ColorWriteMask { kColorWriteA = 1, kColorWriteB = 2, kColorWriteG = 4, kColorWriteR = 8, kColorWriteAll = 15 };

enum TextureFilterMode { kTexFilterNearest = 0, kTexFilterBilinear, kTexFilterTrilinear, kTexFilterCount };
enum TextureWrapMode { kTexWrapRepeat = 0, kTexWrapClamp, kTexWrapCount };

enum TexGenMode {
    kTexGenDisabled = 0,
    kTexGenSphereMap,
    kTexGenObject,
    kTexGenEyeLinear,
    kTexGenCubeReflect,
    kTexGenCubeNormal,
    kTexGenCount
};

enum ColorMaterialMode { kColorMatDisabled = 0, kColorMatEmission, kColorMatAmbientAndDiffuse };

enum FogMode { kFogDisabled = 0, kFogLinear, kFogExp, kFogExp2, kFogModeCount };

enum GfxPrimitiveType { kPrimitiveTriangles = 0, kPrimitiveTriangleStripDeprecated, kPrimitiveQuads, kPrimitiveLines };

// Transform type bits; 0 is the identity.
enum TransformType {
    kNoScaleTransformType = 1,
    kUniformScaleTransformType = 2,
    kNonUniformScaleTransformType = 4,
    kOddNegativeScaleTransformType = 8,
};

enum GfxDeviceRenderer { kGfxRendererOpenGLES20 = 8 };

enum GfxThreadingMode { kGfxThreadingModeDirect = 0, kGfxThreadingModeThreaded = 1, kGfxThreadingModeNonThreaded = 2 };

enum DepthBufferFormat { kDepthFormatNone = 0, kDepthFormat16, kDepthFormat24 };

enum GfxClearFlags { kGfxClearColor = 1, kGfxClearDepth = 2, kGfxClearStencil = 4, kGfxClearAll = 7 };

struct GfxBlendState {
    int32_t srcBlend = kBlendOne;
    int32_t dstBlend = kBlendZero;
    int32_t srcBlendAlpha = kBlendOne;
    int32_t dstBlendAlpha = kBlendZero;
    int32_t blendOp = kBlendOpAdd;
    int32_t blendOpAlpha = kBlendOpAdd;
    int32_t renderTargetWriteMask = kColorWriteAll;
    int32_t alphaTest = kFuncDisabled;
    // Carried, not applied by the device.
    int32_t alphaToMask = 0;
};

struct GfxDepthState {
    bool depthWrite = true;
    int32_t depthFunc = kFuncLess;
};

struct GfxStencilState {
    bool stencilEnable = false;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    int32_t stencilFuncFront = kFuncAlways;
    int32_t stencilFailOpFront = kStencilOpKeep;
    int32_t stencilZFailOpFront = kStencilOpKeep;
    int32_t stencilPassOpFront = kStencilOpKeep;
    int32_t stencilFuncBack = kFuncAlways;
    int32_t stencilFailOpBack = kStencilOpKeep;
    int32_t stencilZFailOpBack = kStencilOpKeep;
    int32_t stencilPassOpBack = kStencilOpKeep;
};

struct GfxRasterState {
    int32_t cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

// Descriptions compare field by field: their raw bytes include padding.
bool operator==(const GfxBlendState& a, const GfxBlendState& b);
bool operator==(const GfxDepthState& a, const GfxDepthState& b);
bool operator==(const GfxStencilState& a, const GfxStencilState& b);
bool operator==(const GfxRasterState& a, const GfxRasterState& b);
inline bool operator!=(const GfxBlendState& a, const GfxBlendState& b) { return !(a == b); }
inline bool operator!=(const GfxDepthState& a, const GfxDepthState& b) { return !(a == b); }
inline bool operator!=(const GfxStencilState& a, const GfxStencilState& b) { return !(a == b); }
inline bool operator!=(const GfxRasterState& a, const GfxRasterState& b) { return !(a == b); }

// Device state objects: one per distinct description, valid for the device's life and
// compared by address. A device may derive its own with translated values.
struct BlendStateObject {
    GfxBlendState sourceState;
};
struct DepthStateObject {
    GfxDepthState sourceState;
};
struct StencilStateObject {
    GfxStencilState sourceState;
};
struct RasterStateObject {
    GfxRasterState sourceState;
};

struct FogParams {
    int32_t mode = kFogDisabled;
    ColorRGBAFloat color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// A vertex light as the lighting code hands it over.
struct GfxVertexLight {
    float position[3] = {0.0f, 0.0f, 0.0f};  // a directional light: the direction towards it
    float spotDirection[3] = {0.0f, 0.0f, 0.0f};
    ColorRGBAFloat color;
    float range = 0.0f;  // not read by the device
    float quadAtten = 0.0f;
    float spotAngle = 0.0f;  // degrees; 0 or less is not a spot light
    int32_t type = 0;        // 1 directional
};

// The counters of one frame; the screen figures are kept apart from the cleared counters.
struct GfxDeviceStats {
    struct Counters {
        int32_t renderTargetChanges = 0;
        int32_t unnamedBeforeDraws[4] = {0, 0, 0, 0};
        int32_t drawCalls = 0;
        int32_t triangles = 0;
        int32_t primitives = 0;
        int32_t vertices = 0;
        int32_t batches = 0;
        int32_t batchedDrawCalls = 0;
        int32_t batchedTriangles = 0;
        int32_t batchedVertices = 0;
        int64_t drawTime = 0;   // nanoseconds
        int64_t batchTime = 0;  // nanoseconds
        // Textures and vertex or index buffers handed to GL, and their bytes.
        int32_t uploads = 0;
        int32_t uploadBytes = 0;
        int32_t unnamedAfterBatchTime[6] = {0, 0, 0, 0, 0, 0};
        // Casters drawn into shadow maps.
        int32_t shadowCasters = 0;
    };

    Counters counters;
    int32_t screenWidth = 64;
    int32_t screenHeight = 64;
    int32_t screenAntiAliasing = 0;
    int32_t screenBytes = 49152;
    int32_t renderTextureBytes = 0;
    double frameStartTime = 0.0;
    float frameTime = 0.0f;
    int32_t reserved = 0;
    bool statsEnabled = false;

    // One draw; a primitive count below 1 counts the triangles.
    void AddDrawCall(int triangles, int vertices, int primitives = 0, int64_t drawTime = 0);
    void AddUpload(int bytes);
};
