/*
 * Implements the GfxDevice interface without a graphics API behind it. Setters either store their
 * argument in a member or drop it, and queries return the stored value or a fixed answer that lets
 * the calling code carry on. State objects are created once per description, owned by the device,
 * and then passed back in through the Set calls. The extra getters at the end expose the current
 * state objects, normalization and winding, and a derived device can add behaviour by overriding a
 * setter and calling the one here.
 */
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/StateObjectCache.h"

// A device that draws nothing: it keeps the state that callers read back (matrices,
// viewport, scissor, state objects, bound textures) so that code above the device runs
// without a GL context, in tests and tools.
class NullGfxDevice : public GfxDevice {
public:
    NullGfxDevice();
    ~NullGfxDevice() override;

    // There is no cached state apart from the members themselves, so this leaves everything that
    // was set in place.
    void ForgetCachedState() override {}
    void Clear(int, const ColorRGBAFloat&, float, int) override {}
    void SetInvertProjectionMatrix(bool) override {}

    // The returned objects belong to the device and die with it; callers must not delete them.
    // Asking again with an equal description returns the same pointer.
    BlendStateObject* CreateBlendState(const GfxBlendState& state) override;
    DepthStateObject* CreateDepthState(const GfxDepthState& state) override;
    StencilStateObject* CreateStencilState(const GfxStencilState& state) override;
    RasterStateObject* CreateRasterState(const GfxRasterState& state) override;
    // Just the pointer is kept, without ownership, so the object has to live as long as it is
    // current. The alpha reference is dropped.
    void SetBlendState(const BlendStateObject* state, float) override { m_CurrentBlend = state; }
    void SetRasterState(const RasterStateObject* state) override { m_CurrentRaster = state; }
    void SetDepthState(const DepthStateObject* state) override { m_CurrentDepth = state; }
    void SetStencilState(const StencilStateObject* state, int) override { m_CurrentStencil = state; }
    void SetSRGBConversionOnWrite(bool) override {}
    // Stays false even after SetSRGBConversionOnWrite(true), so code that saves and restores this
    // flag reads back false.
    bool GetSRGBConversionOnWrite() const override { return false; }
    void SetUserInvertWinding(bool invert) override { m_UserInvertWinding = invert; }

    // Replaces the world matrix alone; the view and projection stay as they are.
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override { m_Projection = matrix; }
    void GetWorldViewMatrix(Matrix4x4f& out) override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // Returns the projection just as it was set, with no conversion for a device's clip space and
    // no effect from SetInvertProjectionMatrix.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) override;

    void SetFixedLighting(bool, bool, int) override {}
    void SetMaterial(const ColorRGBAFloat&, const ColorRGBAFloat&, const ColorRGBAFloat&, const ColorRGBAFloat&,
                     float) override {}
    void SetColor(const ColorRGBAFloat&) override {}

    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    // Only the flag is cleared. GetScissorRect still returns the last rectangle, so IsScissoring
    // has to be asked whether it applies.
    void DisableScissor() override { m_Scissoring = false; }
    bool IsScissoring() const override { return m_Scissoring; }
    void GetScissorRect(int out[4]) const override;

    void SetTexture(int, TextureID, int) override {}
    void SetTextureParams(TextureID, int, int, int, int, bool, int) override {}
    void SetTextureBias(int, float) override {}
    void SetTextureMatrix(int, int, int, bool, const float[16]) override {}
    void SetPerDrawProperties(const MaterialPropertyBlock&) override {}
    bool IsGpuProgramBound() const override { return false; }
    // The device takes ownership of the program at this point, so the caller's pointer is dead
    // afterwards. Deleting needs the complete type, which is why GpuProgram.h is included here.
    void DeleteGpuProgram(GpuProgram* program) override { delete program; }

    void DisableLights(int) override {}
    void SetLight(int, const GfxVertexLight&) override {}
    void SetAmbient(const ColorRGBAFloat&) override {}
    void EnableFog(const FogParams&) override {}
    void DisableFog() override {}

    // The null device has no vertex buffers.
    VBO* CreateVBO() override { return nullptr; }
    // Has nothing to release, as CreateVBO returns null. A derived device that does create buffers
    // must override both calls together.
    void DeleteVBO(VBO*) override {}

    // Surface creation yields a null handle, so callers running on this device must not take null
    // as a reason to stop.
    RenderSurfaceHandle CreateColorSurface(TextureID, int, int, int, int) override { return nullptr; }
    RenderSurfaceHandle CreateDepthSurface(TextureID, int, int, int, int) override { return nullptr; }
    // Clears the caller's own handle through the reference, so that it cannot be used again after
    // the call.
    void DestroySurface(RenderSurfaceHandle& handle) override { handle = nullptr; }
    // Reports success but remembers nothing: the two bound-surface getters below return null even
    // after a bind.
    bool BindRenderTargets(int, RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override { return true; }
    RenderSurfaceHandle GetBoundColorSurface() const override { return nullptr; }
    RenderSurfaceHandle GetBoundDepthSurface() const override { return nullptr; }

    void UploadTexture2D(TextureID, int, const uint8_t*, int, int, int, int, int, int, int, int, int) override {}
    void UpdateTextureRegion(TextureID, const uint8_t*, int, int, int, int, int, int, int, int) override {}
    void UploadCubemap(TextureID, const uint8_t*, int, int, int, int, int, int, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int, int) override {}
    void DeleteTexture(TextureID) override {}

    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    // True, so that code which asks before rendering still runs its whole frame against this
    // device.
    bool CanRender() const override { return true; }
    void FinishRendering() override {}

    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAllUnits(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(int) override {}
    void ImmediateEnd() override {}

    // False tells the caller that no pixels were read; the destination buffer is left untouched.
    bool ReadBackBufferPixels(int, int, int, int, uint8_t*) override { return false; }
    bool ReadTargetIntoImage(const ImageView&, int, int, int, int, int, int) override { return false; }
    void CopyTargetToRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void PrepareDrawState(bool) override {}
    // The four texgen queries answer false, so no positions or normals are requested on behalf of
    // texture coordinate generation.
    bool NeedsPositionsForTexGenUnit(int) const override { return false; }
    bool NeedsNormalsForTexGenUnit(int) const override { return false; }
    bool NeedsPositionsForTexGen() const override { return false; }
    bool NeedsNormalsForTexGen() const override { return false; }
    void RecreateAllResources() override {}

    const BlendStateObject* GetCurrentBlendState() const { return m_CurrentBlend; }
    const DepthStateObject* GetCurrentDepthState() const { return m_CurrentDepth; }
    const StencilStateObject* GetCurrentStencilState() const { return m_CurrentStencil; }
    const RasterStateObject* GetCurrentRasterState() const { return m_CurrentRaster; }
    int GetNormalizationKind() const { return m_ScaleKind; }
    // Odd negative scale and the user's inversion cancel each other.
    bool IsWindingInverted() const { return m_OddNegativeScale != m_UserInvertWinding; }

private:
    // These own the state objects. The current-state pointers below may point into them, and
    // entries are not removed while the device lives.
    StateObjectCache<BlendStateObject, GfxBlendState> m_BlendStates;
    StateObjectCache<DepthStateObject, GfxDepthState> m_DepthStates;
    StateObjectCache<StencilStateObject, GfxStencilState> m_StencilStates;
    StateObjectCache<RasterStateObject, GfxRasterState> m_RasterStates;
    // Null until the first matching Set call, so the getters can return null on a fresh device.
    const BlendStateObject* m_CurrentBlend = nullptr;
    const DepthStateObject* m_CurrentDepth = nullptr;
    const StencilStateObject* m_CurrentStencil = nullptr;
    const RasterStateObject* m_CurrentRaster = nullptr;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    // Both rectangles are kept as x, y, width, height and are all zero until first set.
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_Scissoring = false;
    int m_ScaleKind = 0;
    bool m_OddNegativeScale = false;
    // Compared with m_OddNegativeScale to give the winding: one true and one false means inverted,
    // both true or both false means normal.
    bool m_UserInvertWinding = false;
};
