/*
 * Turns a screen rectangle into coloured, textured vertices and draws them with the passes of a
 * material. DrawGUITexture picks the material, stores the texture and its scale on it, and for
 * each stereo eye snaps the rectangle to whole pixels. It then fills a quad itself or hands row
 * and column arrays to DrawGUIGrid; both paths get their indices from WriteIndices and end in
 * DrawWithPasses. The built-in material and a shader compiled from the embedded text are
 * remembered in two globals until CleanupGUITextureMaterial.
 */
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"

#include "Runtime/Camera/RenderLayers/BuiltinGUIShaders.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceStore.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Position, colour and the first uv.
const uint32_t kGUIChannels = 13;

// Written straight into the chunk's memory, so field order and size must match kGUIChannels: 12
// bytes of position, 4 of colour and 8 of uv.
struct GUIVertex {
    float x, y, z;
    ColorRGBAByte color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24, "position, colour and one uv");

// Instance IDs are kept instead of pointers, so a material destroyed elsewhere resolves to null
// and is made anew. 0 means none.
InstanceID gMaterial = 0;
// Set only when the shader was compiled from the embedded text; a shader from the built-in
// resources is not destroyed by the cleanup.
InstanceID gOwnShader = 0;

// Clearing the lowest set bit of a power of two leaves zero: 64 & 63 is 0, but 96 & 95 is 64. Zero
// and negative values are refused first.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Image 100 in an allocation of 128 with limit 1 gives 50 / 64 = 0.78125, times the UV scale. When
// the shift leaves no allocation, the ratio becomes 1 instead of dividing by zero.
float Scale(int image, int allocated, int limit, float uvScale) {
    const int shiftedAllocation = allocated >> limit;
    return (shiftedAllocation < 1 ? 1.0f : static_cast<float>(image >> limit) / shiftedAllocation) * uvScale;
}

// The chunk is filled once and drawn again for each pass; a pass that yields no channels is
// skipped. The last argument counts triangles, not indices.
void DrawWithPasses(DynamicVBO& vbo, Material& material, const Lumeloom::PropertySheet* sheet, int triangles) {
    Shader* shader = material.GetShader();
    const int passes = material.GetPassCount();
    for (int pass = 0; pass < passes; ++pass) {
        const Lumeloom::VertexChannelBinding* channels =
            sheet != nullptr && shader != nullptr ? shader->ApplyPass(0, pass, sheet) : material.SetPass(pass);
        if (channels != nullptr) vbo.DrawChunk(*channels, triangles);
    }
}

// Quad (0, 2, 1), (1, 2, 3); grid cells (i, i+4, i+1), (i+1, i+4, i+5).
int WriteIndices(uint16_t* indices, bool grid) {
    if (!grid) {
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(indices, quad, sizeof(quad));
        return 6;
    }
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Three cells span four vertices, hence the stride of 4. Row 1, column 2 starts at
            // vertex 6 and gives (6, 10, 7) and (7, 10, 11).
            const uint16_t i = static_cast<uint16_t>(row * 4 + column);
            const uint16_t cell[6] = {i, uint16_t(i + 4), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + 4),
                                      uint16_t(i + 5)};
            std::memcpy(indices + count, cell, sizeof(cell));
            count += 6;
        }
    }
    return count;
}

}  // namespace

int32_t GetMainTexPropertyID() {
    static int32_t id = Lumeloom::ShaderPropertyName::kNotInitialized;
    if (id == Lumeloom::ShaderPropertyName::kNotInitialized) Lumeloom::ShaderPropertyName::Init(id, "_MainTex");
    return id;
}

// Returns the remembered material while it still resolves. Otherwise it builds one from the
// built-in shader or, when that is not found, from the embedded text.
Material* GetGUITextureMaterial() {
    if (Material* material = PPtr<Material>(gMaterial).Resolve()) return material;
    Shader* shader = static_cast<Shader*>(GetBuiltinResourceOfClass(kBuiltinShaderClass, "Internal-GUITexture.shader"));
    Material* material = nullptr;
    if (shader != nullptr) {
        shader->EnsureParsed();
        material = Material::CreateForShader(shader, Object::kDontSave);
    } else {
        material = Material::CreateWithShaderText(kGUITextureShaderSource, Object::kDontSave);
        if (material != nullptr && material->GetShader() != nullptr) gOwnShader = material->GetShader()->GetInstanceID();
    }
    // A failure stores 0, so the next call tries again.
    gMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Both IDs are reset, so a later GetGUITextureMaterial builds a new material.
void CleanupGUITextureMaterial() {
    if (gMaterial != 0) DestroyObjectFromInstanceID(gMaterial);
    if (gOwnShader != 0) DestroyObjectFromInstanceID(gOwnShader);
    gMaterial = gOwnShader = 0;
}

Vector2f GUITextureScale(const Texture& texture) {
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    // Only 2D textures with a side that is not a power of two are treated as padded; others get a
    // scale of 1.
    if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwo(width) && IsPowerOfTwo(height))) return Vector2f(1, 1);
    // The limit skips top mip levels, so it has no bearing on a texture without mips.
    const int limit = texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
    return Vector2f(Scale(width, texture.GetGLWidth(), limit, texture.GetUVScaleX()),
                    Scale(height, texture.GetGLHeight(), limit, texture.GetUVScaleY()));
}

ColorRGBAByte GUIColorToBytes(const ColorRGBAFloat& color) {
    auto channel = [](float value) {
        // NaN is the one value that differs from itself; it becomes 0 here. An input of 0.5 gives
        // 127.5 + 0.5, so 128.
        const float clamped = std::min(1.0f, std::max(0.0f, value == value ? value : 0.0f));
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    };
    return ColorRGBAByte(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

// Row 0 takes y[0] and v[0], and both arrays must run in the same direction. If the device gives
// no chunk, nothing is drawn.
void DrawGUIGrid(const float x[4], const float u[4], const float y[4], const float v[4], ColorRGBAByte color,
                 Material& material, const Lumeloom::PropertySheet* sheet) {
    DynamicVBO* vbo = CurrentGraphicsDevice()->GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // Nine cells of two triangles need 9 x 6 = 54 indices for the 16 vertices.
    if (vbo == nullptr || !vbo->GetChunk(kGUIChannels, 16, 54, DynamicVBO::kIndexedTriangles, &vertexMemory,
                                         &indexMemory)) {
        return;
    }
    GUIVertex* vertices = static_cast<GUIVertex*>(vertexMemory);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Row by row, matching the row * 4 + column numbering in WriteIndices.
            vertices[row * 4 + column] = GUIVertex{x[column], y[row], 0.0f, color, u[column], v[row]};
        }
    }
    // The chunk must be released with its final counts before it can be drawn.
    vbo->ReleaseChunk(16, WriteIndices(static_cast<uint16_t*>(indexMemory), true));
    DrawWithPasses(*vbo, material, sheet, 18);
}

void DrawGUITexture(const Rectf& screen, Texture* texture, const Rectf& source, int left, int right, int top,
                    int bottom, ColorRGBAByte color, Material* material) {
    Material* builtin = GetGUITextureMaterial();
    if (texture == nullptr) {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    Material* drawing = material != nullptr ? material : builtin;
    if (drawing == nullptr) return;
    // Texture and scale are written to the material itself, so a caller's material still holds
    // them after the call.
    drawing->SetTexture(GetMainTexPropertyID(), texture);
    drawing->SetTextureScale(GetMainTexPropertyID(), GUITextureScale(*texture));
    const bool grid = left != 0 || right != 0 || top != 0 || bottom != 0;
    const float width = static_cast<float>(texture->GetDataWidth());
    const float height = static_cast<float>(texture->GetDataHeight());
    const float u0 = source.x, u1 = source.x + source.width, t0 = source.y, t1 = source.y + source.height;
    // Edges are rounded, not the size, so rectangles that share an edge leave no gap. From 10.4
    // with a height of 5.2, the edges are 10 and 16.
    const float y0 = std::floor(screen.y + 0.5f), y1 = std::floor(screen.y + screen.height + 0.5f);
    const int passes = IsStereo3DSideBySide() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Eye 1 is drawn first and eye 0 second; without side-by-side stereo only eye 1 is used.
        SetStereo3DEye(1 - pass);
        SetStereo3DEyeViewport();
        // The eye offset is added before rounding, so each eye's edges land on whole pixels.
        const float x = screen.x + GetStereo3DEyeOffset(true);
        const float x0 = std::floor(x + 0.5f), x1 = std::floor(x + screen.width + 0.5f);
        if (grid) {
            // Borders keep their pixel size on screen whatever the rectangle's width. In uv they
            // become fractions of the texture: left 8 on a 64 wide texture is x0 + 8 and u0 +
            // 0.125.
            const float xs[4] = {x0, x0 + left, x1 - right, x1};
            const float us[4] = {u0, u0 + left / width, u1 - right / width, u1};
            // Rows start at y1, which is paired with t0, so the bottom border is subtracted from
            // y1 and the top border added to y0.
            const float ys[4] = {y1, y1 - bottom, y0 + top, y0};
            const float vs[4] = {t0, t0 + bottom / height, t1 - top / height, t1};
            DrawGUIGrid(xs, us, ys, vs, color, *drawing, nullptr);
            continue;
        }
        DynamicVBO* vbo = CurrentGraphicsDevice()->GetDynamicVBO();
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (vbo == nullptr || !vbo->GetChunk(kGUIChannels, 4, 6, DynamicVBO::kIndexedTriangles, &vertexMemory,
                                             &indexMemory)) {
            // Only this eye is skipped; the loop still tries the other one.
            continue;
        }
        GUIVertex* vertices = static_cast<GUIVertex*>(vertexMemory);
        // Vertices 1 and 2 form the diagonal shared by the two triangles of WriteIndices.
        vertices[0] = GUIVertex{x0, y1, 0.0f, color, u0, t0};
        vertices[1] = GUIVertex{x1, y1, 0.0f, color, u1, t0};
        vertices[2] = GUIVertex{x0, y0, 0.0f, color, u0, t1};
        vertices[3] = GUIVertex{x1, y0, 0.0f, color, u1, t1};
        vbo->ReleaseChunk(4, WriteIndices(static_cast<uint16_t*>(indexMemory), false));
        DrawWithPasses(*vbo, *drawing, nullptr, 2);
    }
}

void DrawGUITextureNoBorders(const Rectf& screen, Texture* texture, ColorRGBAByte color, Material* material) {
    DrawGUITexture(screen, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}
