/*
 * Runs the engine's rendering on OpenGL ES 2.0 and stands in for the fixed-function pipeline that
 * this API lacks. Setters record matrices, lighting, fog, texture stages and the bound program in
 * members. A draw then uses the bound GLSL program or, without one, an emulation program chosen by
 * a key made from the recorded state. The matrices go to uniform locations that the program code
 * hands to the device. Platform hooks supply the context and the buffer swap, so they belong in
 * place before the device is created. A GL context is current on one thread at a time, and the
 * calls belong on that thread.
 */
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParamSet.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/GfxDevice/StateObjectCache.h"
#include "Runtime/GfxDevice/opengles20/GLES2Functions.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class DynamicGLES2VBO;
class GlslGpuProgramGLES20;
namespace Lumeloom {
class PropertySheet;
}
class DynamicVBO;

// State objects with their GL values translated once.
struct DepthStateGLES20 : DepthStateObject {
    GLenum depthFuncGL = GL_LESS;
};

struct StencilStateGLES20 : StencilStateObject {
    // ES 2.0 can test front and back faces differently, hence two sets of values. The defaults
    // match GL's own initial state: ALWAYS lets each fragment through and KEEP leaves the stencil
    // buffer unchanged.
    GLenum stencilFuncFrontGL = GL_ALWAYS;
    GLenum stencilFailOpFrontGL = GL_KEEP;
    GLenum stencilZFailOpFrontGL = GL_KEEP;
    GLenum stencilPassOpFrontGL = GL_KEEP;
    GLenum stencilFuncBackGL = GL_ALWAYS;
    GLenum stencilFailOpBackGL = GL_KEEP;
    GLenum stencilZFailOpBackGL = GL_KEEP;
    GLenum stencilPassOpBackGL = GL_KEEP;
};

// What the device needs of the platform: the EGL context, the buffer swap, and whether a
// full-screen movie owns the screen.
struct GLES20PlatformHooks {
    // These are plain function pointers with no user data argument, so a hook has to reach its
    // window or context through state of its own.
    bool (*ensureContext)() = nullptr;
    void (*swapBuffers)() = nullptr;
    bool (*isFullScreenMoviePlaying)() = nullptr;
    // Extension entry points (the buffer mapping ones); may stay null.
    void* (*getProcAddress)(const char* name) = nullptr;
};
void SetGLES20PlatformHooks(const GLES20PlatformHooks& hooks);
void* GetGLES20ProcAddress(const char* name);

// One vertex of immediate mode, in the layout the GPU reads.
struct ImmediateVertexData {
    float vertex[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][3];
};
// The sum is 12 + 12 + 4 + 96, with no padding because each member's size is a multiple of 4. The
// normal starts at byte 12, the color at 24 and the coordinates of unit n at 28 + 12 * n, so unit
// 2 is at 52. Vertex attribute offsets and the stride depend on this layout.
static_assert(sizeof(ImmediateVertexData) == 124, "immediate vertices are 124 bytes apart");

// Uniform locations of the per-draw matrices in the current program, -1 where it lacks one.
enum PerDrawMatrix {
    kPerDrawMVP,
    kPerDrawModelView,
    kPerDrawObject2World,
    kPerDrawProjection,
    kPerDrawWorld2Object,
    kPerDrawTransposeModelView,
    kPerDrawInvTransModelView,
    // Stands for eight consecutive slots, one for each texture unit. With a value of 7 here, unit
    // 3 is slot 7 + 3 = 10.
    kPerDrawTexture0,
    // Skips the unnamed slots of units 1 to 7, which makes this 15 and the count below 16. Without
    // the + 8 it would share a slot with the matrix of unit 1.
    kPerDrawNormalMatrix = kPerDrawTexture0 + 8,
    kPerDrawMatrixCount
};

// The graphics device on OpenGL ES 2.0: a shadow copy of the GL state in front of every
// setter, so that an unchanged value costs no GL call.
class GfxDeviceGLES20 : public GfxDevice {
public:
    // The 8 is also written out in ImmediateVertexData::texCoords and in the PerDrawMatrix
    // numbering, so all three have to change together.
    static constexpr int kMaxTextureUnits = 8;
    static constexpr int kMaxLights = 4;
    // At four vertices a quad, 2048 quads span 8192 vertices, so the highest index is 8191. The
    // quad indices are 16 bits wide, which would allow at most 65536 / 4 = 16384 quads.
    static constexpr int kQuadCount = 2048;
    // Immediate mode draws what it holds once a vertex would pass this count.
    static constexpr int kImmediateFlushCount = 2043;
    // The GL quad index buffer holds the first 1024 quads.
    static constexpr int kImmediateQuadIndexBytes = 12288;

    // What one texture unit was last given. The three flags hold facts derived from matrix and
    // texGen, so they have to be updated with those or a draw would work from stale answers.
    struct TextureUnitState {
        int textureID;
        int dimension;
        int rgbCombiner;
        int alphaCombiner;
        ColorRGBAFloat envColor;
        int texGen;
        Matrix4x4f matrix;
        float mipBias;
        bool matrixIsIdentity;
        bool texGenNeedsPositions;
        bool texGenNeedsNormals;
    };

    GfxDeviceGLES20();
    // Has to be defined where DynamicGLES2VBO is a complete type, since the unique_ptr member
    // deletes one. An inline or defaulted destructor here would not compile against the forward
    // declaration.
    ~GfxDeviceGLES20() override;

    // Needed whenever GL state may have changed without going through the setters. They compare
    // with the shadow values and would otherwise skip a call that GL still needs.
    void ForgetCachedState() override;
    void Clear(int clearFlags, const ColorRGBAFloat& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}

    BlendStateObject* CreateBlendState(const GfxBlendState& state) override;
    DepthStateObject* CreateDepthState(const GfxDepthState& state) override;
    StencilStateObject* CreateStencilState(const GfxStencilState& state) override;
    RasterStateObject* CreateRasterState(const GfxRasterState& state) override;
    // ES 2.0 has no alpha test stage, so the alpha function and alphaRef are not GL state. They
    // can only take effect through a fragment shader, which is why the device keeps them as
    // values.
    void SetBlendState(const BlendStateObject* state, float alphaRef) override;
    void SetRasterState(const RasterStateObject* state) override;
    // The device keeps the current state as a DepthStateGLES20, although the parameter is the base
    // type. Pass only objects made by CreateDepthState of this device; the same holds for stencil
    // states and CreateStencilState.
    void SetDepthState(const DepthStateObject* state) override;
    void SetStencilState(const StencilStateObject* state, int stencilRef) override;
    void SetSRGBConversionOnWrite(bool) override {}
    bool GetSRGBConversionOnWrite() const override { return false; }
    void SetUserInvertWinding(bool invert) override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& out) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const override { return m_ViewMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_ProjMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_DeviceProjMatrix; }
    // An odd number of negative scale axes mirrors the triangles: a scale of (-1, 1, 1) turns
    // counter-clockwise into clockwise, while (-1, -1, 1) leaves the order as it was.
    void SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) override;

    // Lighting, materials, lights and fog have no GL ES 2.0 calls behind them. They matter to a
    // draw only as input to the shader emulation.
    void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const ColorRGBAFloat& ambient, const ColorRGBAFloat& diffuse, const ColorRGBAFloat& specular,
                     const ColorRGBAFloat& emission, float shininess) override;
    void SetColor(const ColorRGBAFloat& color) override;

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    // The shadow value has three states, so the test is against 1. An unknown value of -1 counts
    // as not scissoring, where a plain truth test would report true.
    bool IsScissoring() const override { return m_ScissorEnabled == 1; }
    void GetScissorRect(int out[4]) const override;

    void SetTexture(int unit, TextureID texture, int dimension) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void SetTextureBias(int unit, float bias) override;
    void SetTextureMatrix(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    // Kept for the next draw only, which sends what its program has.
    void SetPerDrawProperties(const MaterialPropertyBlock& block) override { m_PerDrawProperties = block; }
    TextureCombinersHandle CreateTextureStages(int count, const Lumeloom::TextureStage* stages,
                                               const Lumeloom::PropertySheet* sheet, bool vertexLighting,
                                               bool separateSpecular) override;
    void SetTextureStages(TextureCombinersHandle handle, const Lumeloom::PropertySheet* sheet) override;
    // Only a GLSL vertex program is bound; the fragment stage is in the same GLSL program.
    void BindGpuProgram(GpuProgram* vertex, GpuProgram* fragment, const Lumeloom::PropertySheet* sheet) override;
    bool IsGpuProgramBound() const override { return m_BoundProgram != nullptr; }
    void DeleteGpuProgram(GpuProgram* program) override;

    void DisableLights(int firstDisabledLight) override;
    void SetLight(int index, const GfxVertexLight& light) override;
    void SetAmbient(const ColorRGBAFloat& color) override;
    void EnableFog(const FogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO* GetDynamicVBO() override;
    // The device owns this buffer through a unique_ptr, so callers must not delete it, unlike what
    // CreateVBO returns, which goes back through DeleteVBO.
    DynamicGLES2VBO& GetDynamicGLES2VBO();

    RenderSurfaceHandle CreateColorSurface(TextureID texture, int width, int height, int format, int flags) override;
    RenderSurfaceHandle CreateDepthSurface(TextureID texture, int width, int height, int depthFormat,
                                           int flags) override;
    void DestroySurface(RenderSurfaceHandle& handle) override;
    // Render textures share one framebuffer object, so a change of target means changing its
    // attachments, not binding another object. Core ES 2.0 offers a single color attachment.
    bool BindRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                           int cubeFace, int flags) override;
    RenderSurfaceHandle GetBoundColorSurface() const override;
    RenderSurfaceHandle GetBoundDepthSurface() const override;
    // The current target's format when the device can render to it, else 0.
    int GetPreferredRTFormat() const override;
    // High dynamic range targets get no format of their own here, so this can be 0 in the same
    // cases.
    int GetPreferredHDRRTFormat() const override { return GetPreferredRTFormat(); }

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, int uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UpdateTextureRegion(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                             int width, int height, int format, int colorSpace) override;
    void UploadCubemap(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                       int mipCount, int uploadFlags, int colorSpace) override;
    // Core ES 2.0 has no 3D textures; they exist there only as an extension.
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, int) override;
    void DeleteTexture(TextureID texture) override;

    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override;
    bool CanRender() const override { return true; }
    // glFinish blocks until the GPU has completed all earlier commands, so a call in the middle of
    // a frame costs a full stall.
    void FinishRendering() override { gles2().Finish(); }

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    // The components arrive as floats but are stored in one byte each, so they keep only 256
    // levels.
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAllUnits(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitiveType) override;
    void ImmediateEnd() override;

    // No buffer size is passed, so the caller has to provide width * height * 4 bytes: a 64 by 32
    // read needs 8192.
    bool ReadBackBufferPixels(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadTargetIntoImage(const ImageView& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;
    void CopyTargetToRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                   int height) override;
    void PrepareDrawState(bool unused) override;
    bool NeedsPositionsForTexGenUnit(int unit) const override;
    bool NeedsNormalsForTexGenUnit(int unit) const override;
    bool NeedsPositionsForTexGen() const override;
    bool NeedsNormalsForTexGen() const override;
    void RecreateAllResources() override;

    // Called by the program code: glUseProgram only for another program.
    void UseGLProgram(GLuint program);
    // Only records the flag and issues no GL call.
    void SetUseVertexColor(bool use) { m_UseVertexColor = use; }
    bool GetUseVertexColor() const { return m_UseVertexColor; }
    // The program code points this at the current program's locations (kPerDrawMatrixCount
    // entries); null sends no matrices.
    void SetPerDrawMatrixLocations(const GLint* locations) { m_PerDrawMatrixLocations = locations; }
    // The GLSL program the next draws apply with its properties; null returns them to the
    // fixed-function emulation.
    void BindGpuProgram(GlslGpuProgramGLES20* program, const Lumeloom::PropertySheet* properties);
    // The emulation key for the current fixed-function state.
    FixedFunctionStateGLES20 MakeFixedFunctionState() const;
    // The texture matrix that feeds unit's coordinates, from its generation mode.
    Matrix4x4f CalculateTextureMatrix(int unit) const;
    // Refers to the live buffer, so the contents and any pointers into it hold only until the next
    // immediate-mode call.
    const std::vector<ImmediateVertexData>& GetImmediateVertices() const { return m_ImmediateVertices; }

    // The index goes straight into the array, so unit has to be from 0 to 7.
    const TextureUnitState& GetTextureUnit(int unit) const { return m_TextureUnits[unit]; }
    int GetActiveTextureUnitCount() const { return m_ActiveTextureUnitCount; }
    int GetAlphaFunc() const { return m_AlphaFunc; }
    const ColorRGBAFloat& GetConstantColor() const { return m_ConstantColor; }
    const ImmediateVertexData& GetCurrentImmediateVertex() const { return m_CurrentVertex; }
    float GetMaterialShininess() const { return m_MatShininess; }
    const FogParams& GetFog() const { return m_Fog; }
    int GetLightCount() const { return m_LightCount; }
    const std::vector<uint16_t>& GetQuadIndices() const { return m_QuadIndices; }

private:
    // The winding depends on both m_InvertWinding and m_UserInvertWinding. A change to either has
    // to be combined with the other, or one would overwrite its effect.
    void ApplyWinding();
    // GL silently ignores a uniform upload to location -1, so a matrix that the program lacks does
    // no harm, only wasted work.
    void SendPerDrawMatrices();
    void ApplyPerDrawProperties(GpuProgramParamSet& params);
    void ApplyFixedFunctionProgram();
    void UseProgramMatrixTable(const BuiltinMatrixParamSlot* slots);
    // The masks summarise the texGen flags of the units, so they need a refresh after a unit's
    // flags change.
    void UpdateTexGenMasks(int unit);

    // GL shadow values; -1 is unknown, so the next setter issues its call.
    int m_DepthFuncGL;
    // These are signed ints and not GLenum or bool, because those types could not hold -1 next to
    // the real values.
    int m_DepthWrite;
    int m_BlendEnabled;
    int m_SrcBlendGL, m_DstBlendGL, m_SrcBlendAlphaGL, m_DstBlendAlphaGL;
    int m_BlendEquationGL, m_BlendEquationAlphaGL;
    int m_AlphaFunc;
    float m_AlphaRef;
    int m_CullMode;
    bool m_InvertWinding;
    bool m_UserInvertWinding;
    int m_NormalizationMode;
    int m_ScissorEnabled;

    bool m_LightingEnabled = false;
    bool m_SeparateSpecular = false;
    int m_ColorMaterialMode;
    ColorRGBAFloat m_MatDiffuse, m_MatAmbient, m_MatSpecular, m_MatEmission, m_AmbientLight;
    float m_MatShininess;
    float m_PolygonOffsetFactor, m_PolygonOffsetUnits;
    int m_ColorWriteMask;
    ColorRGBAFloat m_ConstantColor;

    TextureUnitState m_TextureUnits[kMaxTextureUnits];
    int m_ActiveTextureUnitCount;
    int m_ActiveTextureUnit;
    uint32_t m_PositionTexGenMask;
    uint32_t m_NormalTexGenMask;
    int m_LightCount;
    int m_LightTypes[8];
    FogParams m_Fog;

    Matrix4x4f m_WorldMatrix, m_ViewMatrix, m_DeviceProjMatrix, m_ProjMatrix, m_WorldViewMatrix;
    int m_MatrixDirty;

    bool m_UseVertexColor;
    int m_Viewport[4];
    int m_ScissorRect[4];
    // GL program names are unsigned and 0 means no program, so 0 is a real value here and cannot
    // serve as the unknown one.
    int m_CurrentGLProgram;

    StateObjectCache<BlendStateObject, GfxBlendState> m_BlendStates;
    StateObjectCache<DepthStateGLES20, GfxDepthState> m_DepthStates;
    StateObjectCache<StencilStateGLES20, GfxStencilState> m_StencilStates;
    StateObjectCache<RasterStateObject, GfxRasterState> m_RasterStates;
    // The four current-state pointers do not own their objects. The caches above are members
    // declared earlier, so they outlive these pointers when the device is destroyed.
    const BlendStateObject* m_CurrentBlend = nullptr;
    const DepthStateGLES20* m_CurrentDepth = nullptr;
    const StencilStateGLES20* m_CurrentStencil = nullptr;
    const RasterStateObject* m_CurrentRaster = nullptr;
    int m_StencilRef;

    ImmediateVertexData m_CurrentVertex;
    std::vector<ImmediateVertexData> m_ImmediateVertices;
    int m_ImmediateMode = kPrimitiveTriangles;
    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;
    // Borrowed, not copied: the array has to stay alive and hold 16 entries for as long as it is
    // set.
    const GLint* m_PerDrawMatrixLocations = nullptr;
    GLint m_ProgramMatrixLocations[kPerDrawMatrixCount];
    // Not owned, and IsGpuProgramBound only checks it for null. It has to be cleared when the
    // program is deleted, and the property sheet below has to live as long as it stays bound.
    GlslGpuProgramGLES20* m_BoundProgram = nullptr;
    const Lumeloom::PropertySheet* m_BoundProperties = nullptr;
    // Assigned as a whole, so a second block set before the draw replaces the first.
    MaterialPropertyBlock m_PerDrawProperties;
    std::vector<uint16_t> m_QuadIndices;
    // Zero is GL's name for no buffer. Names belong to the context that made them, so after a
    // context loss this one means nothing and the buffer has to be made again.
    GLuint m_QuadIndexBuffer = 0;
    // The one framebuffer object that every render texture draws through.
    GLuint m_ScratchFramebuffer = 0;
};

// Makes sure the EGL context exists, fills the capabilities and makes the device.
GfxDevice* CreateGLES20GfxDevice();
