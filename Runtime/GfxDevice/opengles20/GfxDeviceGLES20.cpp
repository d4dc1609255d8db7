/*
 * Drives OpenGL ES 2.0 as the engine's graphics device. Some setters send GL state at once, mostly
 * skipping values remembered as already sent; others, such as those for matrices, material, fog
 * and texture generation, only record it until a draw. PrepareDrawState turns the recorded part
 * into shader values, applies the bound GLSL program or a generated fixed-function one, then sends
 * the matrices to its uniforms. Immediate-mode calls gather vertices in memory, and ImmediateEnd
 * takes that same path before drawing. The remembered values must match the context, so code that
 * changes GL state directly has to update or invalidate them.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include "Runtime/GfxDevice/VertexKernels.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/VertexAttributesGLES20.h"

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "External/lumeloom/Library/SubProgram.h"
#include "External/lumeloom/Library/TextureStage.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One set of hooks for the whole process. A hook may be null, so each use tests it first.
GLES20PlatformHooks gPlatformHooks;

// Indexed by the kFunc codes, so the order must follow that enum. Depth and stencil states both
// translate through it, and SetDepthState reads a resulting GL_NEVER as "no depth test".
const GLenum kCompareFunctionGL[kFuncCount] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the blend mode codes. Reordering the enum without the same change here would still
// compile but pick other factors.
const GLenum kBlendModeGL[kBlendCount] = {
    GL_ZERO,          GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA,     GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA,     GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
    GL_ONE_MINUS_SRC_ALPHA,
};
// The last two entries come from the min/max blend extension; SetBlendState sends an equation only
// when hasBlendMinMax is set.
const GLenum kBlendOpGL[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                          GL_MAX_EXT};
const GLenum kStencilOpGL[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                              GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kWrapModeGL[kTexWrapCount] = {GL_REPEAT, GL_CLAMP_TO_EDGE};
// Minification filters for textures that have mip levels, indexed by the filter code. The first
// two entries read the nearest level; the last one blends two levels.
const GLenum kMipFilterGL[kTexFilterCount] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                              GL_LINEAR_MIPMAP_LINEAR};

// Codes out of range (a corrupt description) take the table's first entry.
template <size_t N>
GLenum Translate(const GLenum (&table)[N], int code) {
    // With kWrapModeGL, for example, a code of -1 or one past the end gives GL_REPEAT instead of
    // reading outside the table.
    return code >= 0 && code < static_cast<int>(N) ? table[code] : table[0];
}

// Zero means that the dimension has no target here. Callers must test for it before they bind or
// set parameters.
GLenum TextureTarget(int dimension) {
    if (dimension == 2) {
        return GL_TEXTURE_2D;
    }
    return dimension == 4 ? GL_TEXTURE_CUBE_MAP : 0;
}

void SetGLCapability(GLenum capability, bool enabled) {
    if (enabled) {
        gles2().Enable(capability);
    } else {
        gles2().Disable(capability);
    }
}

// Placeholder for a colour that has not been set yet; negative components lie outside the usual 0
// to 1 range.
const ColorRGBAFloat kUnknownColor(-1.0f, -1.0f, -1.0f, -1.0f);

Vector4f ToVector(const ColorRGBAFloat& color) { return Vector4f(color.r, color.g, color.b, color.a); }

// The view rotation applied to a direction, negated: lights point towards themselves.
Vector4f ViewDirection(const Matrix4x4f& view, const float direction[3]) {
    // MultiplyVector3 treats the input as a direction, so the camera's position has no effect on
    // it.
    Vector3f rotated = view.MultiplyVector3(Vector3f(direction[0], direction[1], direction[2]));
    // The w of 0 marks a direction. SetLight gives positional lights a w of 1 in the same shader
    // vector.
    return Vector4f(-rotated.x, -rotated.y, -rotated.z, 0.0f);
}

// Puts a unit's record into a state that matches no bound texture, so that the next SetTexture
// binds again. The caller must refresh the texgen masks with UpdateTexGenMasks or reset them,
// because they are kept outside the record.
void ForgetTextureUnit(GfxDeviceGLES20::TextureUnitState& unit) {
    unit.textureID = -1;
    unit.dimension = 0;
    unit.rgbCombiner = unit.alphaCombiner = -1;
    unit.envColor = kUnknownColor;
    unit.texGen = -1;
    unit.matrix.SetIdentity();
    unit.mipBias = 1000000.0f;
    unit.matrixIsIdentity = true;
    unit.texGenNeedsPositions = unit.texGenNeedsNormals = false;
}

}  // namespace

// Must run before CreateGLES20GfxDevice, which takes its ensureContext hook from here. A later
// call replaces the whole set, not single hooks.
void SetGLES20PlatformHooks(const GLES20PlatformHooks& hooks) { gPlatformHooks = hooks; }

// Returns null when the platform gave no lookup hook, so callers cannot tell that case from a name
// that was not found.
void* GetGLES20ProcAddress(const char* name) {
    return gPlatformHooks.getProcAddress ? gPlatformHooks.getProcAddress(name) : nullptr;
}

GfxDeviceGLES20::GfxDeviceGLES20() {
    m_QuadIndices.reserve(kQuadCount * 6);
    for (int quad = 0; quad < kQuadCount; ++quad) {
        // Quad n uses vertices 4n to 4n+3. Indices are 16 bits wide, so kQuadCount * 4 must not
        // exceed 65536 or the cast would wrap.
        uint16_t first = static_cast<uint16_t>(quad * 4);
        // Two triangles that share the diagonal from the first to the third corner. Quad 1 starts
        // at vertex 4 and gives 5, 6, 4 and 6, 7, 4.
        const uint16_t indices[6] = {static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
                                     static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3), first};
        m_QuadIndices.insert(m_QuadIndices.end(), indices, indices + 6);
    }
    ConsolePrintf("Creating OpenGLES2.0 graphics device\n");
    // Issues GL calls (winding, vertex attributes), so the context must already be current when
    // the constructor runs.
    ForgetCachedState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesReverseY = false;
}

GfxDeviceGLES20::~GfxDeviceGLES20() {
    // The emulation's programs are objects of this device's context.
    PurgeFixedFunctionCaches();
    // Both objects are created on first use, and a name of 0 means that this never happened.
    if (m_QuadIndexBuffer != 0) gles2().DeleteBuffers(1, &m_QuadIndexBuffer);
    if (m_ScratchFramebuffer != 0) {
        gles2().DeleteFramebuffers(1, &m_ScratchFramebuffer);
    }
    ResetRenderTargetStateGLES20();
}

// Sets most cached values to ones that no setter passes, so that the next setter finds a
// difference and sends its state. Matrices, lights and the viewport and scissor records return to
// defaults as well, so callers have to set those again afterwards.
void GfxDeviceGLES20::ForgetCachedState() {
    m_Fog.mode = -1;
    m_Fog.color = kUnknownColor;
    m_Fog.start = m_Fog.end = m_Fog.density = -1.0f;
    m_DepthFuncGL = m_DepthWrite = m_BlendEnabled = -1;
    m_SrcBlendGL = m_DstBlendGL = m_SrcBlendAlphaGL = m_DstBlendAlphaGL = -1;
    m_BlendEquationGL = m_BlendEquationAlphaGL = -1;
    m_AlphaFunc = -1;
    m_AlphaRef = -1.0f;
    m_CullMode = -1;
    m_InvertWinding = false;
    m_UserInvertWinding = false;
    m_NormalizationMode = -1;
    m_ScissorEnabled = -1;
    m_LightingEnabled = false;
    m_SeparateSpecular = false;
    m_MatDiffuse = m_MatAmbient = m_MatSpecular = m_MatEmission = m_AmbientLight = kUnknownColor;
    m_MatShininess = -1.0f;
    m_ColorMaterialMode = -1;
    m_PolygonOffsetFactor = m_PolygonOffsetUnits = -1000.0f;
    m_ColorWriteMask = -1;
    m_ConstantColor = kUnknownColor;
    for (TextureUnitState& unit : m_TextureUnits) {
        ForgetTextureUnit(unit);
    }
    m_ActiveTextureUnitCount = 0;
    m_ActiveTextureUnit = -1;
    m_PositionTexGenMask = m_NormalTexGenMask = 0;
    m_LightCount = 0;
    // Type 1 is the directional light, the same value that SetLight and MakeFixedFunctionState
    // test for.
    std::fill(m_LightTypes, m_LightTypes + 8, 1);
    m_WorldMatrix.SetIdentity();
    m_ViewMatrix.SetIdentity();
    m_DeviceProjMatrix.SetIdentity();
    m_ProjMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    // All three dirty bits: 1 for the world matrix, 2 for the view and 4 for the projection.
    m_MatrixDirty = 7;
    m_UseVertexColor = true;
    std::fill(m_Viewport, m_Viewport + 4, 0);
    std::fill(m_ScissorRect, m_ScissorRect + 4, 0);
    m_CurrentGLProgram = -1;
    m_StencilRef = -1;
    // The winding flags are plain booleans with no "unknown" value, so the matching front face is
    // sent at once instead of on the next change.
    ApplyWinding();
    std::memset(&m_CurrentVertex, 0, sizeof(m_CurrentVertex));
    m_QuadIndexBuffer = 0;
    DisableAllVertexAttributes();

    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    const Vector4f ones(1.0f, 1.0f, 1.0f, 1.0f);
    // Walks the enum from emission to shininess, so the material entries must stay contiguous and
    // in that order.
    for (int index = kShaderVecFFMatEmission; index <= kShaderVecFFMatShininess; ++index) {
        values.SetVectorParam(index, ones);
    }
    // Gives the fixed-function parameters defined values: white for material and colour, zero for
    // fog, alpha reference and texture environment. PrepareDrawState writes some of them only when
    // lighting or fog is on.
    values.SetVectorParam(kShaderVecFFColor, ones);
    values.SetVectorParam(kShaderVecFFFogColor, Vector4f());
    values.SetVectorParam(kShaderVecFFFogParams, Vector4f());
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f());
    for (int unit = 0; unit < kMaxTextureUnits; ++unit) {
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, Vector4f());
    }
}

void GfxDeviceGLES20::Clear(int clearFlags, const ColorRGBAFloat& color, float depth, int stencil) {
    GLES2Functions& gl = gles2();
    // The binding that is read goes unused; on devices with this flag, making the query before the
    // clear is the whole point.
    if (GetDeviceCaps().queryFramebufferOnClear) {
        GLint framebuffer = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    }
    GLbitfield bits = 0;
    // The colour bit is left out when the active target has no colour surface, for example when
    // only depth is rendered.
    if ((clearFlags & kGfxClearColor) && IsActiveRenderTargetWithColorGLES20()) {
        // glClear obeys the colour mask, so a channel masked off by the last blend state would
        // keep its old contents. Resetting m_CurrentBlend makes the next SetBlendState run in full
        // and restore its own mask, even for the same object.
        if (m_ColorWriteMask != kColorWriteAll) {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_ColorWriteMask = kColorWriteAll;
            m_CurrentBlend = nullptr;
        }
        gl.ClearColor(color.r, color.g, color.b, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth) {
        // Depth clears obey the depth mask in the same way. m_DepthWrite records the change, and
        // the null m_CurrentDepth stops SetDepthState from taking its early return.
        gl.DepthMask(GL_TRUE);
        m_DepthWrite = 1;
        m_CurrentDepth = nullptr;
        gl.ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil) {
        gl.ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Clear(bits);
}

// Equal descriptions share one object. SetBlendState relies on this when it compares pointers to
// detect an unchanged state.
BlendStateObject* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state) {
    return m_BlendStates.FindOrAdd(state);
}

// The GL compare function is translated once, when the description is first seen, so that
// SetDepthState only has to compare and send it.
DepthStateObject* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state) {
    DepthStateGLES20* found = m_DepthStates.Find(state);
    if (found != nullptr) {
        return found;
    }
    DepthStateGLES20* made = m_DepthStates.Add(state);
    made->depthFuncGL = Translate(kCompareFunctionGL, state.depthFunc);
    return made;
}

// Front and back faces are translated separately; SetStencilState uses the back set only on
// devices with two-sided stencil.
StencilStateObject* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state) {
    StencilStateGLES20* found = m_StencilStates.Find(state);
    if (found != nullptr) {
        return found;
    }
    StencilStateGLES20* made = m_StencilStates.Add(state);
    made->stencilFuncFrontGL = Translate(kCompareFunctionGL, state.stencilFuncFront);
    made->stencilFailOpFrontGL = Translate(kStencilOpGL, state.stencilFailOpFront);
    made->stencilZFailOpFrontGL = Translate(kStencilOpGL, state.stencilZFailOpFront);
    made->stencilPassOpFrontGL = Translate(kStencilOpGL, state.stencilPassOpFront);
    made->stencilFuncBackGL = Translate(kCompareFunctionGL, state.stencilFuncBack);
    made->stencilFailOpBackGL = Translate(kStencilOpGL, state.stencilFailOpBack);
    made->stencilZFailOpBackGL = Translate(kStencilOpGL, state.stencilZFailOpBack);
    made->stencilPassOpBackGL = Translate(kStencilOpGL, state.stencilPassOpBack);
    return made;
}

RasterStateObject* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state) {
    return m_RasterStates.FindOrAdd(state);
}

// Applies colour mask, blending and alpha test, and sends only the parts that differ from what GL
// already has. A null object just forgets the current one, so that the next real state is applied
// in full.
void GfxDeviceGLES20::SetBlendState(const BlendStateObject* object, float alphaRef) {
    // The alpha reference takes part in the test because it is passed separately from the state
    // object: the same object with another reference must still go through.
    if (object == m_CurrentBlend && alphaRef == m_AlphaRef) {
        return;
    }
    m_CurrentBlend = object;
    if (object == nullptr) {
        return;
    }
    GLES2Functions& gl = gles2();
    const GfxBlendState& state = object->sourceState;
    int src = static_cast<int>(Translate(kBlendModeGL, state.srcBlend));
    int dst = static_cast<int>(Translate(kBlendModeGL, state.dstBlend));
    int srcAlpha = static_cast<int>(Translate(kBlendModeGL, state.srcBlendAlpha));
    int dstAlpha = static_cast<int>(Translate(kBlendModeGL, state.dstBlendAlpha));
    int op = static_cast<int>(Translate(kBlendOpGL, state.blendOp));
    int opAlpha = static_cast<int>(Translate(kBlendOpGL, state.blendOpAlpha));

    int mask = state.renderTargetWriteMask;
    // Clear and PresentFrame change the mask behind the state object's back but update
    // m_ColorWriteMask, so this comparison stays valid after them.
    if (mask != m_ColorWriteMask) {
        gl.ColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
                     (mask & kColorWriteA) != 0);
        m_ColorWriteMask = mask;
    }

    // Factors one and zero for both colour and alpha just replace the target, so blending is
    // switched off. The cached factors are left alone: GL keeps them while blending is disabled,
    // and they are still right when it is enabled again.
    if (src == GL_ONE && dst == GL_ZERO && srcAlpha == GL_ONE && dstAlpha == GL_ZERO) {
        if (m_BlendEnabled != 0) {
            gl.Disable(GL_BLEND);
            m_BlendEnabled = 0;
        }
    } else {
        if (src != m_SrcBlendGL || dst != m_DstBlendGL || srcAlpha != m_SrcBlendAlphaGL ||
            dstAlpha != m_DstBlendAlphaGL) {
            gl.BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
            m_SrcBlendGL = src;
            m_DstBlendGL = dst;
            m_SrcBlendAlphaGL = srcAlpha;
            m_DstBlendAlphaGL = dstAlpha;
        }
        if (GetDeviceCaps().hasBlendMinMax && (op != m_BlendEquationGL || opAlpha != m_BlendEquationAlphaGL)) {
            gl.BlendEquationSeparate(op, opAlpha);
            m_BlendEquationGL = op;
            m_BlendEquationAlphaGL = opAlpha;
        }
        if (m_BlendEnabled != 1) {
            gl.Enable(GL_BLEND);
            m_BlendEnabled = 1;
        }
    }

    // OpenGL ES 2.0 has no built-in alpha test, so nothing is sent here. The function becomes part
    // of the fixed-function program's key, and PrepareDrawState passes the reference as a shader
    // value.
    m_AlphaFunc = state.alphaTest;
    // These GPUs reject almost nothing with such a test but pay for it on every pixel.
    if (GetDeviceCaps().isPowerVROrAdreno && m_AlphaFunc == kFuncGreater && alphaRef <= 0.01f) {
        // Starts again from the object's own function on each full pass, so a later call with a
        // higher reference brings the test back: 0.005 drops a "greater" test, 0.5 keeps it.
        m_AlphaFunc = kFuncDisabled;
    }
    m_AlphaRef = alphaRef;
}

// Applies depth test and depth write, each only when it differs from the cached value. As with
// blending, null only forgets the current object.
void GfxDeviceGLES20::SetDepthState(const DepthStateObject* object) {
    if (object == m_CurrentDepth) {
        return;
    }
    const DepthStateGLES20* depth = static_cast<const DepthStateGLES20*>(object);
    m_CurrentDepth = depth;
    if (depth == nullptr) {
        return;
    }
    GLES2Functions& gl = gles2();
    int func = static_cast<int>(depth->depthFuncGL);
    if (func != m_DepthFuncGL) {
        // GL_NEVER switches the whole depth test off, so everything passes, rather than rejecting
        // every pixel. GL also writes no depth while the test is disabled, whatever the mask says.
        if (func == GL_NEVER) {
            gl.Disable(GL_DEPTH_TEST);
        } else {
            gl.DepthFunc(func);
            gl.Enable(GL_DEPTH_TEST);
        }
        m_DepthFuncGL = func;
    }
    int write = depth->sourceState.depthWrite ? 1 : 0;
    if (write != m_DepthWrite) {
        gl.DepthMask(write ? GL_TRUE : GL_FALSE);
        m_DepthWrite = write;
    }
}

void GfxDeviceGLES20::SetStencilState(const StencilStateObject* object, int stencilRef) {
    // The reference value is not part of the state object, so a new reference with the same object
    // has to be sent too.
    if (object == m_CurrentStencil && stencilRef == m_StencilRef) {
        return;
    }
    const StencilStateGLES20* stencil = static_cast<const StencilStateGLES20*>(object);
    m_CurrentStencil = stencil;
    if (stencil == nullptr) {
        return;
    }
    GLES2Functions& gl = gles2();
    const GfxStencilState& state = stencil->sourceState;
    SetGLCapability(GL_STENCIL_TEST, state.stencilEnable);
    // Without two-sided stencil the front settings serve for both faces and the back ones are
    // ignored.
    if (GetDeviceCaps().hasTwoSidedStencil) {
        gl.StencilFuncSeparate(GL_FRONT, stencil->stencilFuncFrontGL, stencilRef, state.readMask);
        gl.StencilOpSeparate(GL_FRONT, stencil->stencilFailOpFrontGL, stencil->stencilZFailOpFrontGL,
                             stencil->stencilPassOpFrontGL);
        gl.StencilFuncSeparate(GL_BACK, stencil->stencilFuncBackGL, stencilRef, state.readMask);
        gl.StencilOpSeparate(GL_BACK, stencil->stencilFailOpBackGL, stencil->stencilZFailOpBackGL,
                             stencil->stencilPassOpBackGL);
    } else {
        gl.StencilFunc(stencil->stencilFuncFrontGL, stencilRef, state.readMask);
        gl.StencilOp(stencil->stencilFailOpFrontGL, stencil->stencilZFailOpFrontGL, stencil->stencilPassOpFrontGL);
    }
    // Sets the write mask for front and back faces together, in both of the cases above.
    gl.StencilMask(state.writeMask);
    m_StencilRef = stencilRef;
}

// Has no early return for an unchanged object; the comparisons with the cached cull mode and
// offsets keep repeated calls cheap.
void GfxDeviceGLES20::SetRasterState(const RasterStateObject* object) {
    m_CurrentRaster = object;
    if (object == nullptr) {
        return;
    }
    GLES2Functions& gl = gles2();
    const GfxRasterState& state = object->sourceState;
    if (state.cullMode != m_CullMode) {
        // Any mode other than front or back disables culling. The face to cull is set before the
        // capability is enabled.
        if (state.cullMode == kCullFront || state.cullMode == kCullBack) {
            gl.CullFace(state.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            gl.Enable(GL_CULL_FACE);
        } else {
            gl.Disable(GL_CULL_FACE);
        }
        m_CullMode = state.cullMode;
    }
    float factor = state.slopeScaledDepthBias;
    float units = static_cast<float>(state.depthBias);
    // The offset is enabled only when one of its terms is not zero. Both terms are compared
    // together, because one GL call sets them both.
    if (factor != m_PolygonOffsetFactor || units != m_PolygonOffsetUnits) {
        gl.PolygonOffset(factor, units);
        SetGLCapability(GL_POLYGON_OFFSET_FILL, factor != 0.0f || units != 0.0f);
        m_PolygonOffsetFactor = factor;
        m_PolygonOffsetUnits = units;
    }
}

// The two inversions cancel out: with neither or both set the front face is clockwise, with just
// one set it is counter-clockwise.
void GfxDeviceGLES20::ApplyWinding() { gles2().FrontFace(m_InvertWinding == m_UserInvertWinding ? GL_CW : GL_CCW); }

void GfxDeviceGLES20::SetUserInvertWinding(bool invert) {
    if (invert == m_UserInvertWinding) {
        return;
    }
    m_UserInvertWinding = invert;
    ApplyWinding();
}

// scaleKind is kept for SendPerDrawMatrices, where mode 2 rescales the normal and world-to-object
// matrices. An odd number of negative scale axes mirrors the mesh and turns its triangles around,
// so the front face has to flip with it.
void GfxDeviceGLES20::SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) {
    m_NormalizationMode = scaleKind;
    if (oddNegativeScale == m_InvertWinding) {
        return;
    }
    m_InvertWinding = oddNegativeScale;
    ApplyWinding();
}

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix) {
    m_WorldMatrix = matrix;
    // Nothing is multiplied here. The bit makes the next GetWorldViewMatrix or PrepareDrawState
    // rebuild the product, so several changes before a draw cost one multiplication.
    m_MatrixDirty |= 1;
}

// Also resets the world matrix, so the order matters: set the view first and the object's world
// matrix after it.
void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix) {
    m_ViewMatrix = matrix;
    m_MatrixDirty |= 2;
    SetWorldMatrix(Matrix4x4f());
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix) {
    m_ProjMatrix = matrix;
    m_DeviceProjMatrix = matrix;
    m_MatrixDirty |= 4;
}

// Mask 3 covers world and view together. Bit 4, the projection, stays untouched because it plays
// no part in this product.
void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& out) {
    if (m_MatrixDirty & 3) {
        MultiplyMatrices4x4(&m_ViewMatrix, &m_WorldMatrix, &m_WorldViewMatrix);
        m_MatrixDirty &= ~3;
    }
    out = m_WorldViewMatrix;
}

// Only records the choice. MakeFixedFunctionState builds it into the program key at the next draw
// without a bound GLSL program.
void GfxDeviceGLES20::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) {
    m_LightingEnabled = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterialMode = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const ColorRGBAFloat& ambient, const ColorRGBAFloat& diffuse,
                                  const ColorRGBAFloat& specular, const ColorRGBAFloat& emission, float shininess) {
    // Only diffuse keeps its alpha; ambient, specular and emission are stored with an alpha of 1.
    m_MatAmbient = ColorRGBAFloat(ambient.r, ambient.g, ambient.b, 1.0f);
    m_MatDiffuse = diffuse;
    m_MatSpecular = ColorRGBAFloat(specular.r, specular.g, specular.b, 1.0f);
    m_MatEmission = ColorRGBAFloat(emission.r, emission.g, emission.b, 1.0f);
    // Maps a 0 to 1 shininess to an exponent of 0 to 128 after clamping: 0.25 becomes 32, and 1.5
    // becomes 128.
    m_MatShininess = std::min(std::max(shininess, 0.0f), 1.0f) * 128.0f;
}

// Feeds both users of the colour: the shader value for fixed-function draws and the current colour
// of immediate-mode vertices.
void GfxDeviceGLES20::SetColor(const ColorRGBAFloat& color) {
    m_ConstantColor = color;
    ImmediateColor(color.r, color.g, color.b, color.a);
}

// Clamps each component, then truncates rather than rounds: 0.5 becomes 127 and 1.0 becomes 255.
void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a) {
    const float components[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        m_CurrentVertex.color[i] = static_cast<uint8_t>(std::min(std::max(components[i], 0.0f), 1.0f) * 255.0f);
}

void GfxDeviceGLES20::SetAmbient(const ColorRGBAFloat& color) {
    m_AmbientLight = color;
    GetBuiltinParamValues().SetVectorParam(kShaderVecLightModelAmbient, ToVector(color));
}

// Lights from this index up are off. Their shader values are overwritten too, with a black colour
// and a fixed direction, so that a shader looping over all lights gets nothing from the old ones.
void GfxDeviceGLES20::DisableLights(int firstDisabledLight) {
    m_LightCount = std::min(std::max(firstDisabledLight, 0), kMaxLights);
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    for (int light = m_LightCount; light < kMaxLights; ++light) {
        values.SetVectorParam(kShaderVecLightColor0 + light, Vector4f());
        values.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

// Converts a light to view space with the view matrix set at this moment. SetViewMatrix must
// therefore come first, and a later change of view does not update lights already set. An index
// out of range is ignored.
void GfxDeviceGLES20::SetLight(int index, const GfxVertexLight& light) {
    if (index < 0 || index >= kMaxLights) {
        return;
    }
    m_LightTypes[index] = light.type;
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    bool spot = light.spotAngle > 0.0f;
    values.SetVectorParam(kShaderVecLightSpotDirection0 + index, spot ? ViewDirection(m_ViewMatrix, light.spotDirection)
                                                                      : Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    // A directional light stores its negated direction with w 0; other types store a view-space
    // point with w 1.
    if (light.type == 1) {
        values.SetVectorParam(kShaderVecLightPosition0 + index, ViewDirection(m_ViewMatrix, light.position));
    } else {
        Vector3f position =
            m_ViewMatrix.MultiplyPoint3(Vector3f(light.position[0], light.position[1], light.position[2]));
        values.SetVectorParam(kShaderVecLightPosition0 + index, Vector4f(position, 1.0f));
    }
    values.SetVectorParam(kShaderVecLightColor0 + index, ToVector(light.color));
    // The defaults for a light without a cone: an outer cosine of -1, which is the cone opened all
    // the way, and a scale of 1.
    Vector4f attenuation(-1.0f, 1.0f, light.quadAtten, 0.0f);
    if (spot) {
        // spotAngle is the full cone angle in degrees. At 60 the outer cosine is cos 30 = 0.866
        // and the inner one cos 15 = 0.966, so x is 0.866 and y is about 10.01, one over their
        // difference. The zero check keeps a cone too narrow to tell the two apart from dividing
        // by zero.
        double theta = light.spotAngle / 360.0 * 2.0 * M_PI;
        double outer = std::cos(theta / 2.0);
        double difference = std::cos(theta / 4.0) - outer;
        attenuation.x = static_cast<float>(outer);
        attenuation.y = difference != 0.0 ? static_cast<float>(1.0 / difference) : 1.0f;
    }
    values.SetVectorParam(kShaderVecLightAtten0 + index, attenuation);
}

void GfxDeviceGLES20::EnableFog(const FogParams& fog) { m_Fog = fog; }

void GfxDeviceGLES20::DisableFog() {
    // The colour and distances stay recorded; only the mode and density are cleared.
    if (m_Fog.mode != kFogDisabled) {
        m_Fog.mode = kFogDisabled;
        m_Fog.density = 0.0f;
    }
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height) {
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    gles2().Viewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int out[4]) const { std::copy(m_Viewport, m_Viewport + 4, out); }

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height) {
    // The test is enabled once, while the rectangle below is sent on every call.
    if (m_ScissorEnabled != 1) {
        gles2().Enable(GL_SCISSOR_TEST);
        m_ScissorEnabled = 1;
    }
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    gles2().Scissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor() {
    if (m_ScissorEnabled != 0) {
        gles2().Disable(GL_SCISSOR_TEST);
        m_ScissorEnabled = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int out[4]) const { std::copy(m_ScissorRect, m_ScissorRect + 4, out); }

// Each unit owns one bit in both masks, so that NeedsPositionsForTexGen and NeedsNormalsForTexGen
// can answer for all units with one comparison. Unit 2, for example, sets or clears bit 4.
void GfxDeviceGLES20::UpdateTexGenMasks(int unit) {
    uint32_t bit = 1u << unit;
    const TextureUnitState& state = m_TextureUnits[unit];
    m_PositionTexGenMask = state.texGenNeedsPositions ? (m_PositionTexGenMask | bit) : (m_PositionTexGenMask & ~bit);
    m_NormalTexGenMask = state.texGenNeedsNormals ? (m_NormalTexGenMask | bit) : (m_NormalTexGenMask & ~bit);
}

// Binds a texture and records it for the unit. Calls that need the texture on the active unit,
// such as SetTextureParams, rely on the unit being selected even when the bind is skipped.
void GfxDeviceGLES20::SetTexture(int unit, TextureID texture, int dimension) {
    // Units past the records have no GL call and no state here.
    if (unit < 0 || unit >= kMaxTextureUnits) {
        return;
    }
    GLES2Functions& gl = gles2();
    // Comes before the early return below: a caller's next texture call acts on the active unit,
    // whether or not the bind itself is needed.
    if (m_ActiveTextureUnit != unit) {
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        m_ActiveTextureUnit = unit;
    }
    TextureUnitState& state = m_TextureUnits[unit];
    int id = static_cast<int>(texture);
    // A unit at or above the active count is bound again even if its record matches, which also
    // raises the count to include it.
    if (unit < m_ActiveTextureUnitCount && state.textureID == id) {
        return;
    }
    GLenum target = TextureTarget(dimension);
    // A dimension without a target binds nothing, but the unit still counts as active and records
    // the id.
    if (target != 0) {
        gl.BindTexture(target, texture);
    }
    if (m_ActiveTextureUnitCount <= unit) {
        m_ActiveTextureUnitCount = unit + 1;
    }
    state.textureID = id;
    state.dimension = dimension;
    // Replaces the "unknown" mark with a real mode; CalculateTextureMatrix reports an unknown mode
    // as an error.
    if (state.texGen == -1) {
        state.texGen = kTexGenDisabled;
    }
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int, bool hasMipMap,
                                       int) {
    GLenum target = TextureTarget(dimension);
    if (target == 0) {
        return;
    }
    // glTexParameteri acts on the texture bound to the active unit, so this one is bound to unit 0
    // first. It replaces whatever was bound and recorded there.
    SetTexture(0, texture, dimension);
    GLES2Functions& gl = gles2();
    GLenum wrapGL = Translate(kWrapModeGL, wrap);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, wrapGL);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, wrapGL);
    if (!hasMipMap && filter == kTexFilterTrilinear) {
        filter = kTexFilterBilinear;
    }
    GLenum plainFilter = filter == kTexFilterNearest ? GL_NEAREST : GL_LINEAR;
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, plainFilter);
    // A mipmap filter on a texture without a full chain would leave it incomplete, and GL samples
    // such textures as black. Textures without mips therefore use the plain filter.
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, hasMipMap ? Translate(kMipFilterGL, filter) : plainFilter);
}

void GfxDeviceGLES20::SetTextureBias(int unit, float bias) {
    if (unit >= 0 && unit < kMaxTextureUnits) {
        m_TextureUnits[unit].mipBias = bias;
    }
}

// Records the matrix and the coordinate source. CalculateTextureMatrix combines them with the
// object's transform at draw time.
void GfxDeviceGLES20::SetTextureMatrix(int unit, int, int texGen, bool identity, const float matrix[16]) {
    if (unit < 0 || unit >= kMaxTextureUnits) {
        return;
    }
    TextureUnitState& state = m_TextureUnits[unit];
    state.texGen = texGen;
    // Object and eye-linear coordinates are made from positions; sphere map and both cube modes
    // are made from normals. The two NeedsFor...Unit methods test for the same modes, so a new
    // mode has to be added in both places.
    state.texGenNeedsPositions = texGen == kTexGenObject || texGen == kTexGenEyeLinear;
    state.texGenNeedsNormals =
        texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
    // A null matrix stands for identity, whatever the flag says.
    if (identity || matrix == nullptr) {
        state.matrix.SetIdentity();
    } else {
        state.matrix = Matrix4x4f(matrix);
    }
    state.matrixIsIdentity = identity;
    UpdateTexGenMasks(unit);
}

// GL may hand the deleted name out again for a new texture. A record still holding it would make
// SetTexture skip the bind for that new texture, so each matching unit is forgotten.
void GfxDeviceGLES20::DeleteTexture(TextureID texture) {
    gles2().DeleteTextures(1, &texture);
    int units = std::min(GetDeviceCaps().maxTexImageUnits, static_cast<int>(kMaxTextureUnits));
    for (int unit = 0; unit < units; ++unit) {
        TextureUnitState& state = m_TextureUnits[unit];
        if (state.textureID != static_cast<int>(texture)) {
            continue;
        }
        ForgetTextureUnit(state);
        UpdateTexGenMasks(unit);
    }
}

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                      int height, int format, int mipCount, int, int skipMipLevels, int, int) {
    UploadTexture2DGLES20(*this, texture, dimension, data, width, height, format, mipCount, skipMipLevels);
    // Counted only for plain 2D textures; UploadCubemap adds its own size once for the whole cube.
    if (dimension == kTexDim2D) GetFrameStats().AddUpload(dataSize);
}

void GfxDeviceGLES20::UpdateTextureRegion(TextureID texture, const uint8_t* data, int, int mipLevel, int x, int y,
                                          int width, int height, int format, int) {
    UpdateTextureRegionGLES20(*this, texture, data, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES20::UploadCubemap(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                    int format, int mipCount, int, int) {
    UploadCubemapGLES20(*this, texture, data, faceDataSize, size, format, mipCount);
    GetFrameStats().AddUpload(dataSize);
}

bool GfxDeviceGLES20::ReadTargetIntoImage(const ImageView& image, int left, int bottom, int width, int height, int destX,
                                          int destY) {
    return ReadTargetIntoImageGLES20(image, left, bottom, width, height, destX, destY);
}

void GfxDeviceGLES20::CopyTargetToRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y,
                                                int width, int height) {
    if (color == nullptr) {
        return;
    }
    CopyTargetToTextureGLES20(*this, color->textureID, x, y, width, height);
}

// Only logs an error; the texture gets no contents.
void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, int) {
    ErrorString("3D textures are not supported by OpenGLES!");
}

RenderSurfaceHandle GfxDeviceGLES20::CreateColorSurface(TextureID texture, int width, int height, int format,
                                                        int flags) {
    return CreateColorSurfaceGLES20(*this, texture, width, height, format, flags);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateDepthSurface(TextureID texture, int width, int height, int depthFormat,
                                                        int) {
    return CreateDepthSurfaceGLES20(*this, texture, width, height, depthFormat);
}

void GfxDeviceGLES20::DestroySurface(RenderSurfaceHandle& handle) {
    if (handle == nullptr) {
        return;
    }
    DestroySurfaceGLES20(*this, handle);
    ForgetCachedState();
}

bool GfxDeviceGLES20::BindRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                        int cubeFace, int) {
    // One framebuffer object is created on first use and passed along for every later change of
    // target.
    if (m_ScratchFramebuffer == 0) {
        gles2().GenFramebuffers(1, &m_ScratchFramebuffer);
    }
    // Only the first colour surface is used, whatever the count. A count of zero or a null array
    // means that there is no colour surface.
    RenderSurfaceHandle color = count > 0 && colorHandles != nullptr ? colorHandles[0] : nullptr;
    if (!SetRenderTargetGLES20(*this, color, depthHandle, cubeFace, m_ScratchFramebuffer)) {
        return false;
    }
    // Makes the next SetBlendState run in full for the new target, even when it passes the same
    // object.
    m_CurrentBlend = nullptr;
    return true;
}

RenderSurfaceHandle GfxDeviceGLES20::GetBoundColorSurface() const { return GetActiveColorSurfaceGLES20(); }

RenderSurfaceHandle GfxDeviceGLES20::GetBoundDepthSurface() const { return GetActiveDepthSurfaceGLES20(); }

// Suggests the format of the current target when the device can render to it, and format 0
// otherwise. The range check comes first because the format indexes the capability table.
int GfxDeviceGLES20::GetPreferredRTFormat() const {
    int format = GetCurrentTargetFormatGLES20();
    bool supported = format >= 0 && format < DeviceCapabilities::kRenderTextureFormatCount &&
                     GetDeviceCaps().supportedRenderTextureFormats[format];
    return supported ? format : 0;
}

void GfxDeviceGLES20::PresentFrame() {
    // While a full-screen movie plays the frame is not touched here, but the swap hook below is
    // still called.
    bool moviePlaying = gPlatformHooks.isFullScreenMoviePlaying != nullptr && gPlatformHooks.isFullScreenMoviePlaying();
    if (!moviePlaying) {
        // The presented frame is opaque; the next blend state sends its own mask again.
        GLES2Functions& gl = gles2();
        // Only alpha is writable during this clear, so the picture's colours stay and its alpha
        // becomes 1.
        gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_ColorWriteMask = kColorWriteAll;
        m_CurrentBlend = nullptr;
    }
    if (gPlatformHooks.swapBuffers != nullptr) {
        gPlatformHooks.swapBuffers();
    }
}

// GL writes four bytes per pixel, so rgba must have room for at least width * height * 4 bytes.
// The result does not reflect GL errors.
bool GfxDeviceGLES20::ReadBackBufferPixels(int x, int y, int width, int height, uint8_t* rgba) {
    gles2().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

// Texture generation belongs to the fixed-function path, so a bound GPU program or an inactive
// unit answers no.
bool GfxDeviceGLES20::NeedsPositionsForTexGenUnit(int unit) const {
    if (unit < 0 || unit >= m_ActiveTextureUnitCount || IsGpuProgramBound()) {
        return false;
    }
    int texGen = m_TextureUnits[unit].texGen;
    return texGen == kTexGenObject || texGen == kTexGenEyeLinear;
}

bool GfxDeviceGLES20::NeedsNormalsForTexGenUnit(int unit) const {
    if (unit < 0 || unit >= m_ActiveTextureUnitCount || IsGpuProgramBound()) {
        return false;
    }
    int texGen = m_TextureUnits[unit].texGen;
    return texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}

// Answers for all units at once from the mask that UpdateTexGenMasks and SetTextureStages
// maintain.
bool GfxDeviceGLES20::NeedsPositionsForTexGen() const { return m_PositionTexGenMask != 0 && !IsGpuProgramBound(); }

bool GfxDeviceGLES20::NeedsNormalsForTexGen() const { return m_NormalTexGenMask != 0 && !IsGpuProgramBound(); }

void GfxDeviceGLES20::RecreateAllResources() {
    // The order matters: generated programs are dropped before the resources are rebuilt, and the
    // cache is reset last, because rebuilding may itself bind objects and change GL state.
    PurgeFixedFunctionCaches();
    RecreateGfxResources(kGfxRecreateTextures | kGfxRecreateShaders | kGfxRecreateRenderTextures);
    ForgetCachedState();
}

void GfxDeviceGLES20::UseGLProgram(GLuint program) {
    // The cache starts at -1, which matches no program name in practice, so the first call after
    // ForgetCachedState does send the program.
    if (static_cast<int>(program) == m_CurrentGLProgram) {
        return;
    }
    gles2().UseProgram(program);
    m_CurrentGLProgram = static_cast<int>(program);
}

// The context comes first, then the capabilities, then the device, whose constructor already
// issues GL calls.
GfxDevice* CreateGLES20GfxDevice() {
    if (gPlatformHooks.ensureContext != nullptr) {
        gPlatformHooks.ensureContext();
    }
    GetDeviceCaps().InitGLES20();
    return new GfxDeviceGLES20();
}

VBO* GfxDeviceGLES20::CreateVBO() { return new GLES2VBO(*this); }

void GfxDeviceGLES20::DeleteVBO(VBO* vbo) { delete vbo; }

DynamicVBO* GfxDeviceGLES20::GetDynamicVBO() { return &GetDynamicGLES2VBO(); }

DynamicGLES2VBO& GfxDeviceGLES20::GetDynamicGLES2VBO() {
    // Created on first use, then kept and shared by the dynamic geometry and by ImmediateEnd,
    // which takes its scratch memory from it.
    if (!m_DynamicVBO) m_DynamicVBO.reset(new DynamicGLES2VBO(*this));
    return *m_DynamicVBO;
}

namespace {

// Matrices are stored column by column, so column n starts at element 4n. For a transform without
// shear, this length is the scale along that axis.
float ColumnLength(const Matrix4x4f& m, int column) {
    const float* c = m.m_Data + 4 * column;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

Matrix4x4f WithoutTranslation(Matrix4x4f m) {
    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
    return m;
}

// The right-hand matrix is applied first, as in view times world. The result goes into a fresh
// matrix, so a or b may also be the variable that receives it.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b) {
    Matrix4x4f out;
    MultiplyMatrices4x4(a.m_Data, b.m_Data, out.m_Data);
    return out;
}

Matrix4x4f AffineInverse(const Matrix4x4f& m) {
    Matrix4x4f inverse;
    // A matrix without an inverse, such as one with a zero scale, gives identity, so the shader
    // still receives usable numbers.
    if (!m.InvertGeneral3D(inverse)) inverse.SetIdentity();
    return inverse;
}

void ScaleUpper3x3(Matrix4x4f& m, float scale) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) *= scale;
}

}  // namespace

// Builds the matrix that turns a unit's coordinate source into texture coordinates. It reads
// m_WorldViewMatrix as it stands, so PrepareDrawState must have refreshed that first. A unit past
// the active count gets identity.
Matrix4x4f GfxDeviceGLES20::CalculateTextureMatrix(int unit) const {
    Matrix4x4f identity;
    if (unit >= m_ActiveTextureUnitCount) return identity;
    const TextureUnitState& state = m_TextureUnits[unit];
    switch (state.texGen) {
        case kTexGenDisabled:
        case kTexGenObject:
            return state.matrixIsIdentity ? identity : state.matrix;
        case kTexGenSphereMap: {
            // Takes the scale from the first axis alone, which assumes a uniform scale. The
            // division removes it, and the factor 0.5 with the offset 0.5 moves a normal from
            // -1..1 to 0..1. At scale 2 the factor is 0.25, so a component of 1 becomes 2, then
            // 0.5, and ends at 1.
            const float length = ColumnLength(m_WorldViewMatrix, 0);
            const float scale = length > 0.0f ? 0.5f / length : 0.0f;
            Matrix4x4f sphere;
            sphere.SetScale(Vector3f(scale, scale, 0.0f));
            sphere.m_Data[12] = sphere.m_Data[13] = 0.5f;
            return Product(state.matrix, Product(sphere, WithoutTranslation(m_WorldViewMatrix)));
        }
        case kTexGenEyeLinear:
            return Product(state.matrix, m_WorldViewMatrix);
        case kTexGenCubeReflect:
        case kTexGenCubeNormal: {
            // Removes the object's scale so that normals keep their length; a zero length skips
            // the division. The first 12 elements are the three axis columns. The unit's own
            // matrix is not applied in these two modes.
            const float length = ColumnLength(m_WorldMatrix, 0);
            Matrix4x4f m = WithoutTranslation(m_WorldViewMatrix);
            if (length > 0.0f)
                for (int i = 0; i < 12; ++i) m.m_Data[i] /= length;
            return m;
        }
        default:
            ErrorString(FormatString("Unknown TexGen mode %d", state.texGen));
            return identity;
    }
}

// Brings everything recorded since the last draw into GL; it must run right before the draw call.
// The shader values are filled in first, then the program is applied, and the matrices go last,
// because glUniform calls act on the program in use.
void GfxDeviceGLES20::PrepareDrawState(bool) {
    if (m_MatrixDirty & 3) {
        MultiplyMatrices4x4(m_ViewMatrix.m_Data, m_WorldMatrix.m_Data, m_WorldViewMatrix.m_Data);
        m_MatrixDirty &= ~3;
    }
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    if (m_LightingEnabled) {
        values.SetVectorParam(kShaderVecFFMatEmission, ToVector(m_MatEmission));
        values.SetVectorParam(kShaderVecFFMatAmbient, ToVector(m_MatAmbient));
        values.SetVectorParam(kShaderVecFFMatDiffuse, ToVector(m_MatDiffuse));
        values.SetVectorParam(kShaderVecFFMatSpecular, ToVector(m_MatSpecular));
        values.SetVectorParam(kShaderVecFFMatShininess,
                              Vector4f(m_MatShininess, m_MatShininess, m_MatShininess, m_MatShininess));
    }
    if (m_Fog.mode >= kFogLinear) {
        values.SetVectorParam(kShaderVecFFFogColor, ToVector(m_Fog.color));
        float z = 0.0f, w = 0.0f;
        // The factor is z * distance + w, which falls from 1 at the start to 0 at the end. With
        // start 10 and end 60, z is -0.02 and w is 1.2: distance 10 gives 1 and 60 gives 0. When
        // start and end nearly coincide, both are set to zero instead of dividing by almost
        // nothing.
        if (m_Fog.mode == kFogLinear) {
            const float range = m_Fog.end - m_Fog.start;
            const float k = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
            z = -k;
            w = m_Fog.end * k;
        }
        values.SetVectorParam(kShaderVecFFFogParams,
                              Vector4f(m_Fog.density * 1.2011224f, m_Fog.density * 1.4426950f, z, w));
    }
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(m_AlphaRef, m_AlphaRef, m_AlphaRef, m_AlphaRef));
    if (m_BoundProgram != nullptr) {
        // A negative result is taken as variant 0, so that the parameter lookup below gets a valid
        // index.
        const int variant = std::max(m_BoundProgram->ApplyGLSLProgram(m_BoundProperties), 0);
        Lumeloom::SubProgram* owner = m_BoundProgram->GetOwner();
        if (owner != nullptr) {
            GpuProgramParamSet& params = owner->GetParams(variant);
            UseProgramMatrixTable(params.GetBuiltinMatrixParams());
            // Runs after the program is applied, so a per-draw value replaces the material's value
            // for the same uniform.
            ApplyPerDrawProperties(params);
        }
    } else {
        // These values matter only to generated programs, so they are written only when no GLSL
        // program is bound.
        values.SetVectorParam(kShaderVecFFColor, ToVector(m_ConstantColor));
        for (int unit = 0; unit < m_ActiveTextureUnitCount; ++unit)
            values.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit, ToVector(m_TextureUnits[unit].envColor));
        ApplyFixedFunctionProgram();
    }
    // Per-draw properties last for one draw. They are dropped here even when the fixed-function
    // path did not use them, so they cannot leak into the next draw.
    m_PerDrawProperties.Clear();
    SendPerDrawMatrices();
}

void GfxDeviceGLES20::ApplyPerDrawProperties(GpuProgramParamSet& params) {
    GLES2Functions& gl = gles2();
    for (const MaterialPropertyBlock::Property& property : m_PerDrawProperties.GetProperties()) {
        const float* value = m_PerDrawProperties.GetValue(property);
        // Only 4x4 matrices and single-row vectors are sent. Other shapes, and names the program
        // does not use, are skipped.
        if (property.rows == 4 && property.columns == 4) {
            if (const GpuValueParam* param = params.FindMatrixParam(property.nameID))
                gl.UniformMatrix4fv(param->location, 1, GL_FALSE, value);
            continue;
        }
        const GpuValueParam* param = property.rows == 1 ? params.FindVectorParam(property.nameID) : nullptr;
        if (param == nullptr) continue;
        // A float sent to a vector uniform fills the rest with zeros rather than reading past it.
        float padded[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::copy(value, value + std::min<int>(property.columns, 4), padded);
        // The call has to match the size declared in the shader, not the size of the property; GL
        // rejects a mismatch and leaves the uniform as it was.
        switch (param->columns) {
            case 1: gl.Uniform1fv(param->location, 1, padded); break;
            case 2: gl.Uniform2fv(param->location, 1, padded); break;
            case 3: gl.Uniform3fv(param->location, 1, padded); break;
            default: gl.Uniform4fv(param->location, 1, padded); break;
        }
    }
}

TextureCombinersHandle GfxDeviceGLES20::CreateTextureStages(int count, const Lumeloom::TextureStage* stages,
                                                            const Lumeloom::PropertySheet*, bool, bool) {
    // Each stage needs a coordinate attribute after position, normal and colour.
    if (count + 3 >= GetDeviceCaps().maxVertexAttribs) {
        return nullptr;
    }
    return new TextureCombiners{count, stages};
}

// Applies the material's stages to the texture units and switches to the fixed-function path.
// Stages beyond the units available are dropped.
void GfxDeviceGLES20::SetTextureStages(TextureCombinersHandle handle, const Lumeloom::PropertySheet* sheet) {
    const int unitLimit = std::min(GetDeviceCaps().maxTexImageUnits, static_cast<int>(kMaxTextureUnits));
    const int count = std::min(unitLimit, handle->count);
    for (int unit = 0; unit < count; ++unit) {
        const Lumeloom::TextureStage& stage = handle->stages[unit];
        Lumeloom::TexEnv* env = Lumeloom::GetTexEnvForStage(stage, sheet);
        Lumeloom::TextureStageRecord record;
        env->PrepareStage(stage.texture, sheet, record);
        Lumeloom::TexEnv::ApplyTextureStage(unit, record);
        Vector4f color = Lumeloom::ResolveVectorProperty(stage.constantColor, sheet);
        TextureUnitState& state = m_TextureUnits[unit];
        state.envColor = ColorRGBAFloat(color.x, color.y, color.z, color.w);
        state.rgbCombiner = static_cast<int>(stage.colorCombiner);
        state.alphaCombiner = static_cast<int>(stage.alphaCombiner);
    }
    // SetTexture can only raise the count, so it is set outright here; otherwise units from an
    // earlier material with more stages would stay in the program key.
    m_ActiveTextureUnitCount = count;
    for (int unit = count; unit < unitLimit; ++unit) {
        // Units that dropped out must not go on asking for positions or normals through the masks.
        m_PositionTexGenMask &= ~(1u << unit);
        m_NormalTexGenMask &= ~(1u << unit);
    }
    // With no GPU program bound, the next PrepareDrawState generates one from the stages recorded
    // above. The property sheet stays as it was.
    BindGpuProgram(static_cast<GlslGpuProgramGLES20*>(nullptr), m_BoundProperties);
    if (m_ActiveTextureUnit != 0) {
        gles2().ActiveTexture(GL_TEXTURE0);
        m_ActiveTextureUnit = 0;
    }
}

// The fragment program is ignored and the vertex argument stands for the whole program. Any kind
// other than GLSL binds nothing, so the draw falls back to the fixed-function path.
void GfxDeviceGLES20::BindGpuProgram(GpuProgram* vertex, GpuProgram*, const Lumeloom::PropertySheet* sheet) {
    GlslGpuProgramGLES20* glsl = vertex != nullptr && vertex->GetKind() == GpuProgram::kKindGLSL
                                     ? static_cast<GlslGpuProgramGLES20*>(vertex)
                                     : nullptr;
    BindGpuProgram(glsl, sheet);
}

// Makes no GL call; PrepareDrawState applies the program. The sheet is kept as a pointer and must
// stay alive until the draws that use it are done.
void GfxDeviceGLES20::BindGpuProgram(GlslGpuProgramGLES20* program, const Lumeloom::PropertySheet* properties) {
    m_BoundProgram = program;
    m_BoundProperties = properties;
}

void GfxDeviceGLES20::DeleteGpuProgram(GpuProgram* program) {
    // A deleted program must not be applied by the next draw.
    if (program != nullptr && program == m_BoundProgram) BindGpuProgram(nullptr, nullptr);
    delete program;
}

// Copies the locations instead of pointing into the program's table, so that SendPerDrawMatrices
// does not depend on that table staying alive.
void GfxDeviceGLES20::UseProgramMatrixTable(const BuiltinMatrixParamSlot* slots) {
    for (int slot = 0; slot < kPerDrawMatrixCount; ++slot) m_ProgramMatrixLocations[slot] = slots[slot].location;
    m_PerDrawMatrixLocations = m_ProgramMatrixLocations;
}

void GfxDeviceGLES20::ApplyFixedFunctionProgram() {
    // Generated once per distinct key; one that failed to build stays cached, reported once.
    FixedFunctionProgramGLES20* program = GetFixedFunctionProgram(MakeFixedFunctionState());
    const Lumeloom::PropertySheet* sheet = m_BoundProperties != nullptr ? m_BoundProperties : Lumeloom::g_GlobalProperties;
    // With neither a bound nor a global sheet, one empty sheet is created and kept for the rest of
    // the run.
    if (sheet == nullptr) {
        static const Lumeloom::PropertySheet* empty = new Lumeloom::PropertySheet();
        sheet = empty;
    }
    program->ApplyGpuProgram(*sheet);
    UseProgramMatrixTable(program->GetParams().GetBuiltinMatrixParams());
}

// Collects what decides which program is generated. Changing values such as colours and matrices
// stay out and travel as uniforms, since each distinct key costs another compiled program.
FixedFunctionStateGLES20 GfxDeviceGLES20::MakeFixedFunctionState() const {
    static const int kDirectionalLight = 1;
    FixedFunctionStateGLES20 state;
    if (m_LightingEnabled) {
        state.lightingEnabled = true;
        // One point or spot light among the active ones is enough to need the general lighting
        // code.
        bool directionalOnly = true;
        for (int light = 0; light < m_LightCount; ++light)
            if (m_LightTypes[light] != kDirectionalLight) directionalOnly = false;
        state.onlyDirectionalLights = directionalOnly;
        // Point and spot lights share one program per four lights.
        state.lights = static_cast<int8_t>(directionalOnly ? m_LightCount : (m_LightCount + 3) / 4 * 4);
        state.specularEnabled = m_SeparateSpecular;
        switch (m_ColorMaterialMode) {
            case kColorMatDisabled:
                break;
            case kColorMatEmission:
                state.useVertexColorAsEmission = true;
                break;
            case kColorMatAmbientAndDiffuse:
                state.useVertexColorAsAmbientAndDiffuse = true;
                break;
            default:
                ErrorString("Unsupported color material mode");
                break;
        }
    } else {
        state.lightingEnabled = false;
        state.lights = 0;
    }
    // Without vertex colours, the program reads the constant colour that PrepareDrawState stores.
    state.useUniformInsteadOfVertexColor = !m_UseVertexColor;
    state.texUnitCount = m_ActiveTextureUnitCount;
    for (int unit = 0; unit < m_ActiveTextureUnitCount && unit < kMaxTextureUnits; ++unit) {
        const TextureUnitState& texture = m_TextureUnits[unit];
        state.texUnitCube[unit] = texture.dimension == kTexDimCUBE;
        state.texUnitColorCombiner[unit] = static_cast<uint32_t>(texture.rgbCombiner);
        state.texUnitAlphaCombiner[unit] = static_cast<uint32_t>(texture.alphaCombiner);
        state.texUnitGen[unit] = texture.texGen;
    }
    // A mode of -1, left by ForgetCachedState, counts as no fog.
    state.fogMode = static_cast<int8_t>(m_Fog.mode < 0 ? 0 : m_Fog.mode);
    const bool noTest = m_AlphaFunc < 0 || m_AlphaFunc == kFuncDisabled || m_AlphaFunc == kFuncNever ||
                        m_AlphaFunc == kFuncAlways;
    state.alphaTest = static_cast<int8_t>(noTest ? 0 : m_AlphaFunc);
    state.addSpecularAfterTexturing = false;
    return state;
}

// Sends the per-draw matrices to the locations of the program applied last. A negative location
// means that the program does not use that matrix, so its product, inverse or transpose is not
// computed.
void GfxDeviceGLES20::SendPerDrawMatrices() {
    const GLint* locations = m_PerDrawMatrixLocations;
    if (!locations) return;
    GLES2Functions& gl = gles2();
    auto send = [&](int slot, const Matrix4x4f& m) {
        if (locations[slot] >= 0) gl.UniformMatrix4fv(locations[slot], 1, GL_FALSE, m.m_Data);
    };
    const bool halfScale = m_NormalizationMode == 2;
    const float scale = GetBuiltinParamValues().GetVectorParam(kShaderVecScale).w;
    // Tested here as well as inside send, because the product would otherwise be computed before
    // send could reject it.
    if (locations[kPerDrawMVP] >= 0) send(kPerDrawMVP, Product(m_DeviceProjMatrix, m_WorldViewMatrix));
    send(kPerDrawModelView, m_WorldViewMatrix);
    send(kPerDrawProjection, m_DeviceProjMatrix);
    send(kPerDrawObject2World, m_WorldMatrix);
    if (locations[kPerDrawTransposeModelView] >= 0) {
        Matrix4x4f transposed;
        TransposeMatrix4x4(m_WorldViewMatrix.m_Data, transposed.m_Data);
        send(kPerDrawTransposeModelView, transposed);
    }
    if (locations[kPerDrawInvTransModelView] >= 0) {
        Matrix4x4f inverseTransposed;
        // The inverse transpose keeps normals perpendicular to their surface under a non-uniform
        // scale.
        TransposeMatrix4x4(AffineInverse(m_WorldViewMatrix).m_Data, inverseTransposed.m_Data);
        send(kPerDrawInvTransModelView, inverseTransposed);
    }
    if (locations[kPerDrawWorld2Object] >= 0) {
        // Works on a copy, so that the rescaling for normalization mode 2 does not alter the
        // device's own world matrix.
        Matrix4x4f world = m_WorldMatrix;
        if (halfScale) ScaleUpper3x3(world, scale);
        send(kPerDrawWorld2Object, AffineInverse(world));
    }
    if (locations[kPerDrawNormalMatrix] >= 0) {
        float normal[9];
        // Packs the upper 3x3 by columns, as GL expects: element 3 * column + row. Mode 2
        // multiplies in the same scale as above.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                normal[3 * column + row] = m_WorldViewMatrix.Get(row, column) * (halfScale ? scale : 1.0f);
        gl.UniformMatrix3fv(locations[kPerDrawNormalMatrix], 1, GL_FALSE, normal);
    }
    for (int unit = 0; unit < kMaxTextureUnits; ++unit)
        if (locations[kPerDrawTexture0 + unit] >= 0) send(kPerDrawTexture0 + unit, CalculateTextureMatrix(unit));
}

// Starts a new batch; vertices left over from one that was never ended are dropped.
void GfxDeviceGLES20::ImmediateBegin(int primitiveType) {
    m_ImmediateMode = primitiveType;
    m_ImmediateVertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z) {
    // Drawn in pieces at whole primitives, so that the quad indices and the scratch suffice.
    const int count = static_cast<int>(m_ImmediateVertices.size());
    // The check runs before the new vertex is added, so a piece is cut between primitives: for
    // triangles only at a count divisible by 3. ImmediateEnd empties the list and ImmediateBegin
    // puts the mode back.
    if (count > kImmediateFlushCount) {
        const int primitive = m_ImmediateMode == kPrimitiveTriangles ? 3 : 4;
        if (count % primitive == 0) {
            const int mode = m_ImmediateMode;
            ImmediateEnd();
            ImmediateBegin(mode);
        }
    }
    m_CurrentVertex.vertex[0] = x;
    m_CurrentVertex.vertex[1] = y;
    m_CurrentVertex.vertex[2] = z;
    // The vertex takes a copy of the current colour, normal and texture coordinates, so those must
    // be set before it. They carry over to later vertices until changed.
    m_ImmediateVertices.push_back(m_CurrentVertex);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z) {
    m_CurrentVertex.normal[0] = x;
    m_CurrentVertex.normal[1] = y;
    m_CurrentVertex.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateTexCoordAllUnits(float x, float y, float z) {
    const int units = std::min(GetDeviceCaps().maxTexCoords, kMaxTextureUnits);
    for (int unit = 0; unit < units; ++unit) {
        m_CurrentVertex.texCoords[unit][0] = x;
        m_CurrentVertex.texCoords[unit][1] = y;
        m_CurrentVertex.texCoords[unit][2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z) {
    // A bad unit is reported and leaves the current vertex unchanged; writing it would go past the
    // coordinate array.
    if (unit < 0 || unit >= kMaxTextureUnits) {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    m_CurrentVertex.texCoords[unit][0] = x;
    m_CurrentVertex.texCoords[unit][1] = y;
    m_CurrentVertex.texCoords[unit][2] = z;
}

// Draws the gathered vertices in one call and leaves the list empty. With no vertices it returns
// before touching GL, and the per-draw properties stay for the next draw.
void GfxDeviceGLES20::ImmediateEnd() {
    const int count = static_cast<int>(m_ImmediateVertices.size());
    if (count == 0) return;
    // Arrays left enabled by earlier geometry would otherwise be read by this draw as well, with
    // pointers that do not belong to it.
    DisableAllVertexAttributes();
    const int bytes = count * static_cast<int>(sizeof(ImmediateVertexData));
    uint8_t* vertices = static_cast<uint8_t*>(GetDynamicGLES2VBO().GetScratch(GL_ARRAY_BUFFER, bytes));
    std::memcpy(vertices, m_ImmediateVertices.data(), bytes);

    GLES2Functions& gl = gles2();
    const bool quads = m_ImmediateMode == kPrimitiveQuads;
    // The quad indices never change, so they are uploaded once, for the first batch of quads, and
    // reused from then on.
    if (quads && m_QuadIndexBuffer == 0) {
        gl.GenBuffers(1, &m_QuadIndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kImmediateQuadIndexBytes, m_QuadIndices.data(), GL_STATIC_DRAW);
    }
    // With no array buffer bound, the attribute pointers below are read as addresses in client
    // memory, which is what the scratch provides. Only quads need an index buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_QuadIndexBuffer : 0);

    const GLsizei stride = sizeof(ImmediateVertexData);
    gl.EnableVertexAttribArray(0);
    // The offsets follow ImmediateVertexData: position at 0, normal at 12, colour at 24 and
    // coordinates from 28, with 12 bytes per unit. A change to that struct has to be repeated
    // here.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, vertices);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, vertices + 12);
    gl.EnableVertexAttribArray(1);
    // Normalized, so the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, vertices + 24);
    const DeviceCapabilities& caps = GetDeviceCaps();
    // Attributes 0 to 2 are taken, so unit n uses attribute 3 + n. Unit 1, for example, is
    // attribute 4 at offset 40. The loop stops at whichever limit is reached first.
    for (int unit = 0; unit < caps.maxTexImageUnits && unit < kMaxTextureUnits && 3 + unit < caps.maxVertexAttribs;
         ++unit) {
        gl.EnableVertexAttribArray(3 + unit);
        gl.VertexAttribPointer(3 + unit, 3, GL_FLOAT, GL_FALSE, stride, vertices + 28 + 12 * unit);
    }

    // The eye's shift goes before the view, so that both halves see the geometry apart; the
    // world matrix stays as the caller set it.
    const float eyeShift = GetStereoImmediateShift();
    const Matrix4x4f view = m_ViewMatrix;
    if (eyeShift != 0.0f) {
        Matrix4x4f shift;
        shift.SetTranslate(Vector3f(eyeShift, 0.0f, 0.0f));
        MultiplyMatrices4x4(&view, &shift, &m_ViewMatrix);
        // m_ViewMatrix was written directly, without SetViewMatrix, which would have reset the
        // world matrix. The bit therefore has to be set by hand for PrepareDrawState to rebuild
        // the world-view matrix.
        m_MatrixDirty |= 2;
    }
    PrepareDrawState(false);
    int triangles = 0;
    switch (m_ImmediateMode) {
        case kPrimitiveTriangles:
            gl.DrawArrays(GL_TRIANGLES, 0, count);
            triangles = count / 3;
            break;
        case kPrimitiveTriangleStripDeprecated:
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
            // A strip of n vertices makes n - 2 triangles; the lower bound of 0 covers strips too
            // short for one.
            triangles = std::max(count - 2, 0);
            break;
        case kPrimitiveQuads: {
            // Whole quads only: a trailing partial quad would index vertices that were never sent.
            const int whole = count & ~3;
            // Each 4 vertices take 6 indices. With 10 vertices, whole is 8, so 12 indices draw 4
            // triangles. The null pointer is an offset of 0 into the bound index buffer.
            gl.DrawElements(GL_TRIANGLES, whole / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
            triangles = whole / 2;
            break;
        }
        default:
            // Any remaining mode is drawn as separate lines, and the statistics count each line as
            // a primitive.
            gl.DrawArrays(GL_LINES, 0, count);
            triangles = count / 2;
            break;
    }
    GetFrameStats().AddDrawCall(triangles, count, triangles);
    if (eyeShift != 0.0f) {
        // Puts the caller's view back and marks it dirty again, because the world-view matrix
        // still contains the eye's shift.
        m_ViewMatrix = view;
        m_MatrixDirty |= 2;
    }
    // Leaves no buffer or attribute bound: the pointers above refer to scratch memory that later
    // calls may reuse.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributes();
    m_ImmediateVertices.clear();
}
