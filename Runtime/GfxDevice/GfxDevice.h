#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/SkinningJobInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/VertexChannelBinding.h"

#include <string>
#include <vector>

namespace Lumeloom {
class PropertySheet;
class SubProgram;
struct FloatVal;
struct TextureStage;
struct VectorVal;
}
class DynamicVBO;
class GpuProgram;
class Image;
class ImageView;
class ShaderErrorList;
class MaterialPropertyBlock;
class RenderTexture;

// A pass's texture stages as the device took them; made by CreateTextureStages.
struct TextureCombiners {
    int count;
    const Lumeloom::TextureStage* stages;
};
typedef TextureCombiners* TextureCombinersHandle;

// The one interface through which the engine player draws. The base keeps statistics, the
// built-in parameter values, the vertex-buffer registry and the identifiers; every other
// operation belongs to the device implementation. Exactly one device exists at a time.
class GfxDevice {
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void ForgetCachedState() = 0;
    virtual void SetMaxQueuedFrames(int frames) { m_MaxBufferedFrames = frames; }
    virtual void Clear(int clearFlags, const ColorRGBAFloat& color, float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable) = 0;

    virtual BlendStateObject* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DepthStateObject* CreateDepthState(const GfxDepthState& state) = 0;
    virtual StencilStateObject* CreateStencilState(const GfxStencilState& state) = 0;
    virtual RasterStateObject* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendState(const BlendStateObject* state, float alphaRef) = 0;
    void SetBlendStateFromProperty(const BlendStateObject* state, const Lumeloom::FloatVal& alphaRef,
                                   const Lumeloom::PropertySheet* sheet);
    virtual void SetRasterState(const RasterStateObject* state) = 0;
    virtual void SetDepthState(const DepthStateObject* state) = 0;
    virtual void SetStencilState(const StencilStateObject* state, int stencilRef) = 0;
    virtual void SetSRGBConversionOnWrite(bool enable) = 0;
    virtual bool GetSRGBConversionOnWrite() const = 0;
    virtual void SetUserInvertWinding(bool invert) = 0;

    // The one place where a transform type becomes device state.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& out) = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void SetNormalScale(float scale);
    virtual void SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) = 0;

    virtual void SetFixedLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void SetMaterial(const ColorRGBAFloat& ambient, const ColorRGBAFloat& diffuse,
                             const ColorRGBAFloat& specular, const ColorRGBAFloat& emission, float shininess) = 0;
    virtual void SetColor(const ColorRGBAFloat& color) = 0;
    void SetMaterialFromProperties(const Lumeloom::VectorVal& ambient, const Lumeloom::VectorVal& diffuse,
                                   const Lumeloom::VectorVal& specular, const Lumeloom::VectorVal& emission,
                                   const Lumeloom::FloatVal& shininess, const Lumeloom::PropertySheet* sheet);
    void SetColorFromProperty(const Lumeloom::VectorVal& color, const Lumeloom::PropertySheet* sheet);

    // The stages array stays the caller's. Null when the device cannot run the stages.
    virtual TextureCombinersHandle CreateTextureStages(int count, const Lumeloom::TextureStage* stages,
                                                       const Lumeloom::PropertySheet* sheet, bool vertexLighting,
                                                       bool separateSpecular);
    virtual void DeleteTextureStages(TextureCombinersHandle& handle);
    virtual void SetTextureStages(TextureCombinersHandle handle, const Lumeloom::PropertySheet* sheet) {
        (void)handle, (void)sheet;
    }

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int out[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissoring() const = 0;
    virtual void GetScissorRect(int out[4]) const = 0;

    virtual void SetTexture(int unit, TextureID texture, int dimension) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    virtual void SetTextureBias(int unit, float bias) = 0;
    virtual void SetTextureMatrix(int unit, int dimension, int texGen, bool identity, const float matrix[16]) = 0;
    virtual void SetPerDrawProperties(const MaterialPropertyBlock& block) = 0;

    // The program for one sub-program's text, picked by the text's kind tag; null when the
    // device cannot run it.
    virtual GpuProgram* CreateGpuProgram(Lumeloom::SubProgram* subProgram, const std::string& text,
                                         ShaderErrorList& errors);
    // The programs the next draws use; null for both returns to fixed-function drawing.
    virtual void BindGpuProgram(GpuProgram* vertex, GpuProgram* fragment, const Lumeloom::PropertySheet* sheet) {
        (void)vertex, (void)fragment, (void)sheet;
    }
    virtual bool IsGpuProgramBound() const = 0;
    virtual void DeleteGpuProgram(GpuProgram* program) = 0;

    virtual void DisableLights(int firstDisabledLight) = 0;
    virtual void SetLight(int index, const GfxVertexLight& light) = 0;
    virtual void SetAmbient(const ColorRGBAFloat& color) = 0;
    virtual void EnableFog(const FogParams& fog) = 0;
    void EnableFogFromProperties(int mode, const Lumeloom::FloatVal& start, const Lumeloom::FloatVal& end,
                                 const Lumeloom::FloatVal& density, const Lumeloom::VectorVal& color,
                                 const Lumeloom::PropertySheet* sheet);
    virtual void DisableFog() = 0;

    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    // The shared buffer for geometry built every draw; null on a device without one.
    virtual DynamicVBO* GetDynamicVBO() { return nullptr; }

    // CPU skinning on the worker threads: start, queue any number, finish before drawing.
    virtual void StartSkinningJobs(int count);
    virtual bool QueueSkinningJob(const SkinningJobInfo& info, VBO* vbo);
    virtual void FinishSkinningJobs();
    bool AreSkinningJobsOutstanding() const { return m_SkinJobsOutstanding; }

    // Sub-meshes sharing one vertex buffer, drawn with one index list of at most
    // GetStaticBatchIndexLimit() indices.
    virtual void StartStaticBatch(const VertexChannelBinding& channels, bool strips);
    // False (the batch unchanged) when the sub-mesh's indices would not fit.
    virtual bool AddToStaticBatch(unsigned firstVertex, int vertexCount, int firstIndexByte, const void* indexData,
                                  int indexCount);
    virtual void DrawStaticBatch(VBO* vbo, const Matrix4x4f& matrix, int transformType, int triangleCount,
                                 uint32_t missingChannels);
    int GetStaticBatchIndexCount() const { return m_StaticBatch.indexCount; }
    const uint16_t* GetStaticBatchIndices() const { return m_StaticBatch.indices.data(); }
    unsigned GetStaticBatchMinVertex() const { return m_StaticBatch.minVertex; }
    unsigned GetStaticBatchMaxVertex() const { return m_StaticBatch.maxVertex; }

    // Small meshes transformed on the CPU into the dynamic buffer and drawn with one call.
    virtual void StartDynamicBatch(const VertexChannelBinding& channels, uint32_t channelMask, int maxVertices,
                                   int maxIndices, bool strips);
    // False (nothing written) when the mesh would pass the chunk's vertices or indices.
    virtual bool AddToDynamicBatch(const Matrix4x4f& matrix, const VertexStreamBuffer& streams, int firstVertex,
                                   int vertexCount, const uint16_t* indexData, int indexCount);
    virtual void DrawDynamicBatch(int transformType, int triangleCount);
    bool IsDynamicBatchGranted() const { return m_DynamicBatch.granted; }

    virtual RenderSurfaceHandle CreateColorSurface(TextureID texture, int width, int height, int format,
                                                   int flags) = 0;
    virtual RenderSurfaceHandle CreateDepthSurface(TextureID texture, int width, int height, int depthFormat,
                                                   int flags) = 0;
    virtual void DestroySurface(RenderSurfaceHandle& handle) = 0;
    virtual bool BindRenderTargets(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                   int cubeFace, int flags) = 0;
    virtual bool BindRenderTarget(int count, RenderSurfaceHandle* colorHandles, RenderSurfaceHandle depthHandle,
                                  int cubeFace, int flags) {
        return BindRenderTargets(count, colorHandles, depthHandle, cubeFace, flags);
    }
    virtual void DiscardContents(RenderSurfaceHandle handle) { (void)handle; }
    virtual RenderSurfaceHandle GetBoundColorSurface() const = 0;
    virtual RenderSurfaceHandle GetBoundDepthSurface() const = 0;
    virtual bool IsRenderTargetSizeSupported(int width, int height) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle handle, int flags) { (void)handle, (void)flags; }

    // Both forward to the process-wide texture-id counter.
    virtual TextureID AllocateTextureID();
    virtual void ReleaseTextureID(TextureID texture);
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                 int height, int format, int mipCount, int uploadFlags, int skipMipLevels,
                                 int usageMode, int colorSpace) = 0;
    virtual void UpdateTextureRegion(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                     int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadCubemap(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                               int format, int mipCount, int uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, int format, int mipCount, int uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;

    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual bool CanRender() const = 0;
    virtual bool TryRecoverDevice() { return true; }
    virtual void FinishRendering() = 0;
    virtual void NotifyMeshChanged(int value) { (void)value; }

    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAllUnits(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int primitiveType) = 0;
    virtual void ImmediateEnd() = 0;

    // Pixels come back bottom row first.
    virtual bool ReadBackBufferPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;
    virtual bool ReadTargetIntoImage(const ImageView& image, int left, int bottom, int width, int height, int destX,
                                     int destY) = 0;
    virtual void CopyTargetToRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                           int width, int height) = 0;
    virtual void PrepareDrawState(bool unused) = 0;
    virtual bool NeedsPositionsForTexGenUnit(int unit) const = 0;
    virtual bool NeedsNormalsForTexGenUnit(int unit) const = 0;
    virtual bool NeedsPositionsForTexGen() const = 0;
    virtual bool NeedsNormalsForTexGen() const = 0;

    virtual void ClearFrameStatistics();
    virtual void StartFrameStatistics();
    virtual void FinishFrameStatistics();
    // Lets a caller render something without it showing in the counters.
    virtual void SaveFrameStatistics();
    virtual void RestoreFrameStatistics();

    virtual void RecreateAllResources() = 0;
    virtual int GetPreferredRTFormat() const { return 0; }
    virtual int GetPreferredHDRRTFormat() const { return 2; }
    // This player loads no native plug-ins, so no render-event callback can be reached; the
    // first event says so once.
    virtual void IssuePluginEvent(int eventID);

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_FrameStats; }
    const GfxDeviceStats& GetFrameStats() const { return m_FrameStats; }
    // How far immediate-mode geometry moves sideways for the eye being drawn in side-by-side
    // stereo (0 otherwise); the stereo settings set it whenever the eye or the separation changes.
    void SetStereoImmediateShift(float shift) { m_StereoImmediateShift = shift; }
    float GetStereoImmediateShift() const { return m_StereoImmediateShift; }
    int GetRenderer() const { return m_Renderer; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesReverseY() const { return m_UsesReverseY; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }

    void RegisterVBO(VBO* vbo);
    void UnregisterVBO(VBO* vbo);
    int GetVBOCount() const { return static_cast<int>(m_VBOs.size()); }
    const std::vector<VBO*>& GetRegisteredVBOs() const { return m_VBOs; }

    void SetScreenMemoryStats(int width, int height, int colorBytes, int depthBytes, int extraBytes, int samples);

protected:
    int m_Renderer = 0;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesReverseY = false;

private:
    struct StaticBatch {
        VertexChannelBinding channels;
        std::vector<uint16_t> indices;
        int indexCount = 0, vertexCount = 0, objectCount = 0;
        unsigned minVertex = 0xFFFFFFFFu, maxVertex = 0;
        bool strips = false;
        bool open = false;
        int64_t startTime = 0;
    };
    struct DynamicBatch {
        VertexChannelBinding channels;
        uint32_t channelMask = 0;
        int maxVertices = 0, maxIndices = 0;
        bool strips = false;
        int vertexStride = 0;
        int vertexCount = 0, indexCount = 0, objectCount = 0;
        uint8_t* vertexWrite = nullptr;
        uint16_t* indexWrite = nullptr;
        int64_t startTime = 0;
        bool granted = false;
    };
    struct SkinJob {
        SkinningJobInfo info;
        VBO* vbo;
    };
    void AddBatchStatistics(int64_t startTime, int objectCount, bool strips, int indexCount, int vertexCount);

    StaticBatch m_StaticBatch;
    DynamicBatch m_DynamicBatch;
    int m_SkinJobGroup = -1;
    std::vector<SkinJob> m_SkinJobs;
    bool m_SkinJobsOutstanding = false;

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxDeviceStats m_FrameStats;
    GfxDeviceStats m_SavedFrameStats;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_MaxBufferedFrames = 0;
    std::vector<VBO*> m_VBOs;
    float m_StereoImmediateShift = 0.0f;
};

// The active device; never null after start-up, so callers do not check.
GfxDevice* CurrentGraphicsDevice();
// The same pointer without a check, for code that may run before the device exists.
GfxDevice* CurrentGraphicsDeviceUnchecked();
bool IsGfxDevice();
// Sets the active device; the caller keeps ownership until DestroyGfxDevice.
void SetGfxDevice(GfxDevice* device);
void DestroyGfxDevice();

// There is no render thread: the worker-side device is always the active device.
GfxDevice* GetWorkerGfxDevice();
bool IsRealGfxDeviceThreadOwner();

// The factory of the GLES 2.0 device, CreateGLES20GfxDevice unless a test sets another.
typedef GfxDevice* (*GfxDeviceFactory)();
void SetGfxDeviceFactory(int renderer, GfxDeviceFactory factory);
GfxDevice* CreateGfxDevice(int renderer);
bool IsRendererTypeSupported(int renderer);
// Makes the device of renderer 8 the active one; false when none could be made.
bool InitializeGfxDevice();
int GetGfxThreadingMode();
// "force-gfx-direct", "force-gfx-st" and "force-gfx-mt" in that order; the first match wins.
int ParseGfxThreadingModeArgs(const std::vector<std::string>& arguments);

int DepthBitsToFormat(int bits);
int GetStaticBatchIndexLimit();
Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLTextureCoords, bool invertY);

// Bits of RecreateGfxResources, handled in the order 4, 2, 1.
enum GfxResourceFlags { kGfxRecreateRenderTextures = 1, kGfxRecreateShaders = 2, kGfxRecreateTextures = 4 };
typedef void (*GfxResourceReloader)();
// The texture, shader and render-texture modules install their reload walks.
void SetGfxResourceReloader(int flag, GfxResourceReloader reloader);
void RecreateGfxResources(int flags);

