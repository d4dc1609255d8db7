#pragma once

#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <string>
#include <vector>

// A null device that writes down, as one line of text each, the calls that change what
// would be drawn, so that tests of the code above the device can read what reached it.
class RecordingGfxDevice : public NullGfxDevice {
public:
    std::vector<std::string> calls;

    // The recorded lines that start with the operation's name.
    std::vector<std::string> CallsOf(const std::string& operation) const;

    void Clear(int clearFlags, const ColorRGBAFloat& color, float depth, int stencil) override;
    void SetBlendState(const BlendStateObject* state, float alphaRef) override;
    void SetRasterState(const RasterStateObject* state) override;
    void SetDepthState(const DepthStateObject* state) override;
    void SetStencilState(const StencilStateObject* state, int stencilRef) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    void SetTexture(int unit, TextureID texture, int dimension) override;
    void SetTextureBias(int unit, float bias) override;
    void SetTextureMatrix(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, int uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    // A RecordingVBO whose uploads come here.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    void NotifyMeshChanged(int frame) override;

    void RecordLine(const std::string& line) { calls.push_back(line); }

private:
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
