/*
 * Turns device calls into text lines in the public calls list, in the order they arrive. Where the
 * null device keeps state, its version of the call runs first, so the getters work as they do
 * there; the other calls are only written down. Record formats the device's own lines, while the
 * vertex buffers made by CreateVBO add theirs through RecordLine, so uploads and draws appear in
 * the same sequence as state changes.
 */
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include "Runtime/GfxDevice/RecordingVBO.h"

#include <cstdarg>
#include <cstdio>

std::vector<std::string> RecordingGfxDevice::CallsOf(const std::string& operation) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // The name must be the whole line or be followed by a space, so asking for SetTexture
        // skips "SetTextureBias 0 0.5", whose next character is B. A line shorter than the name
        // fails the first test, which keeps the index in the second within range.
        if (call.compare(0, operation.size(), operation) == 0 &&
            (call.size() == operation.size() || call[operation.size()] == ' ')) {
            found.push_back(call);
        }
    }
    return found;
}

void RecordingGfxDevice::Record(const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    // At most 255 characters are kept; vsnprintf cuts a longer line and still ends it with a null.
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    calls.push_back(line);
}

void RecordingGfxDevice::Clear(int clearFlags, const ColorRGBAFloat& color, float depth, int stencil) {
    // %g drops trailing zeros and keeps six significant digits, so 1.0f is written as 1 and 0.5f
    // as 0.5. Text compared with these lines has to use that form.
    Record("Clear %d %g %g %g %g %g %d", clearFlags, color.r, color.g, color.b, color.a, depth, stencil);
}

void RecordingGfxDevice::SetBlendState(const BlendStateObject* state, float alphaRef) {
    NullGfxDevice::SetBlendState(state, alphaRef);
    // The state is identified by address, which differs between runs. Compare it with the pointer
    // from CreateBlendState, which is the same for equal descriptions.
    Record("SetBlendState %p %g", static_cast<const void*>(state), alphaRef);
}

void RecordingGfxDevice::SetRasterState(const RasterStateObject* state) {
    NullGfxDevice::SetRasterState(state);
    Record("SetRasterState %p", static_cast<const void*>(state));
}

void RecordingGfxDevice::SetDepthState(const DepthStateObject* state) {
    NullGfxDevice::SetDepthState(state);
    Record("SetDepthState %p", static_cast<const void*>(state));
}

void RecordingGfxDevice::SetStencilState(const StencilStateObject* state, int stencilRef) {
    NullGfxDevice::SetStencilState(state, stencilRef);
    Record("SetStencilState %p %d", static_cast<const void*>(state), stencilRef);
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix) {
    NullGfxDevice::SetWorldMatrix(matrix);
    // The line carries no elements; the values can be read through GetWorldMatrix, which holds
    // only the latest ones.
    Record("SetWorldMatrix");
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix) {
    // The base call resets the world matrix directly, without going through SetWorldMatrix, so no
    // SetWorldMatrix line appears for that reset.
    NullGfxDevice::SetViewMatrix(matrix);
    Record("SetViewMatrix");
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix) {
    NullGfxDevice::SetProjectionMatrix(matrix);
    Record("SetProjectionMatrix");
}

void RecordingGfxDevice::SetNormalizeAndWinding(int scaleKind, bool oddNegativeScale) {
    NullGfxDevice::SetNormalizeAndWinding(scaleKind, oddNegativeScale);
    Record("SetNormalizeAndWinding %d %d", scaleKind, oddNegativeScale ? 1 : 0);
}

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height) {
    NullGfxDevice::SetViewport(x, y, width, height);
    Record("SetViewport %d %d %d %d", x, y, width, height);
}

void RecordingGfxDevice::SetScissorRect(int x, int y, int width, int height) {
    NullGfxDevice::SetScissorRect(x, y, width, height);
    Record("SetScissorRect %d %d %d %d", x, y, width, height);
}

void RecordingGfxDevice::DisableScissor() {
    NullGfxDevice::DisableScissor();
    Record("DisableScissor");
}

void RecordingGfxDevice::SetTexture(int unit, TextureID texture, int dimension) {
    // No base call is needed, as the null device ignores textures. The line is the sole trace of
    // the binding.
    Record("SetTexture %d %u %d", unit, texture, dimension);
}

void RecordingGfxDevice::SetTextureBias(int unit, float bias) { Record("SetTextureBias %d %g", unit, bias); }

// The matrix is written as its diagonal and translation, which is what placements change.
void RecordingGfxDevice::SetTextureMatrix(int unit, int dimension, int texGen, bool identity,
                                          const float matrix[16]) {
    // The matrix is read even when identity is true, so the pointer must be valid in that case
    // too. An identity matrix ends the line with 1 1 0 0.
    Record("SetTextureMatrix %d %d %d %d %g %g %g %g", unit, dimension, texGen, identity ? 1 : 0, matrix[0],
           matrix[5], matrix[12], matrix[13]);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                          bool hasMipMap, int colorSpace) {
    Record("SetTextureParams %u %d %d %d %d %d %d", texture, dimension, filter, wrap, anisoLevel, hasMipMap ? 1 : 0,
           colorSpace);
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t*, int dataSize, int width,
                                         int height, int format, int mipCount, int uploadFlags, int skipMipLevels,
                                         int usageMode, int colorSpace) {
    // The pixel pointer is neither read nor recorded, only the size given for it, so two uploads
    // that differ just in content give equal lines.
    Record("UploadTexture2D %u %d %d %d %d %d %d %d %d %d %d", texture, dimension, dataSize, width, height, format,
           mipCount, uploadFlags, skipMipLevels, usageMode, colorSpace);
}

void RecordingGfxDevice::DeleteTexture(TextureID texture) { Record("DeleteTexture %u", texture); }

void RecordingGfxDevice::BeginFrame() { Record("BeginFrame"); }

void RecordingGfxDevice::EndFrame() { Record("EndFrame"); }

void RecordingGfxDevice::PresentFrame() { Record("PresentFrame"); }

VBO* RecordingGfxDevice::CreateVBO() {
    // The buffer keeps a reference to this device and writes to its list, so it must not outlive
    // the device. The caller owns it and gives it back through DeleteVBO; neither call adds a
    // line.
    return new RecordingVBO(*this);
}

void RecordingGfxDevice::DeleteVBO(VBO* vbo) {
    delete vbo;
}

void RecordingGfxDevice::NotifyMeshChanged(int frame) { Record("NotifyMeshChanged %d", frame); }
