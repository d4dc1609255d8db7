#include "Runtime/Camera/Flare.h"

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(Flare)

namespace {

constexpr uint32_t kFlareChannelMask = 13;
constexpr int kMaxImageIndex = 1 << 24;

struct FlareVertex {
    Vector3f position;
    uint32_t color;
    float u, v;
};

FlareImageRect Inset(float left, float right, float top, float bottom, float hx, float hy) {
    return FlareImageRect{left + hx, right - hx, top + hy, bottom - hy};
}

ColorRGBAFloat Scale(const ColorRGBAFloat& color, float factor) {
    return ColorRGBAFloat(color.r * factor, color.g * factor, color.b * factor, color.a * factor);
}

}  // namespace

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) { Reset(); }

void Flare::RegisterClass() { RegisterClassOf<Flare>(NamedObject::GetClassIDStatic(), "Flare", false); }

void Flare::Reset() {
    NamedObject::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::WakeAfterLoad(int mode) {
    NamedObject::WakeAfterLoad(mode);
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

FlareImageRect Flare::GetImageRect(int layout, int imageIndex, float hx, float hy) {
    // Stored values: a negative layout reads as the first one, indices stay in int range.
    const int k = std::min(std::max(imageIndex, 0), kMaxImageIndex);
    if (layout <= 0) {
        if (k == 0) return Inset(0.0f, 1.0f, 0.0f, 0.5f, hx, hy);
        const float row = static_cast<float>((k - 1) / 2);
        const float left = (k % 2 == 1) ? 0.0f : 0.5f;
        return Inset(left, left + 0.5f, 0.5f + 0.25f * row, 0.75f + 0.25f * row, hx, hy);
    }
    if (layout == 1) {
        if (k == 0) return FlareImageRect{0.0f, 1.0f - hx, 0.0f, 0.5f - hy};
        if (k == 1) return FlareImageRect{0.0f, 0.5f - hx, 0.5f, 0.75f - hy};
        if (k == 2) return FlareImageRect{0.0f, 0.5f - hx, 0.75f, 1.0f - hy};
        const float row = static_cast<float>((k - 3) / 2);
        const float left = (k % 2 == 1) ? 0.5f : 0.75f;
        return Inset(left, left + 0.25f, 0.5f + 0.125f * row, 0.625f + 0.125f * row, hx, hy);
    }
    // A square grid of layout - 1 cells per side.
    const int cells = layout - 1;
    const float size = 1.0f / static_cast<float>(cells);
    const float column = static_cast<float>(k % cells), row = static_cast<float>(k / cells);
    return Inset(column * size, (column + 1.0f) * size, row * size, (row + 1.0f) * size, hx, hy);
}

void Flare::ComputeHalfTexel() {
    const Texture* texture = m_FlareTexture.Resolve();
    m_HalfTexelX = texture != nullptr && texture->GetDataWidth() > 0 ? 0.5f / texture->GetDataWidth() : 0.0f;
    m_HalfTexelY = texture != nullptr && texture->GetDataHeight() > 0 ? 0.5f / texture->GetDataHeight() : 0.0f;
}

void Flare::Render(const Vector3f& p, float brightness, const ColorRGBAFloat& sourceColor,
                   const Lumeloom::VertexChannelBinding& channels) {
    if (m_HalfTexelX == -1.0f || m_HalfTexelY == -1.0f) ComputeHalfTexel();
    float dx = 1.0f, dy = 0.0f;
    const float squared = p.x * p.x + p.y * p.y;
    if (squared > 0.00001f) {
        const float length = std::sqrt(squared);
        dx = p.x / length;
        dy = p.y / length;
    }
    if (m_UseFog) {
        RenderSettings* settings = GetRenderSettingsPtr();
        if (settings != nullptr) brightness *= 1.0f - settings->CalcFogFactor(p.z);
    }
    const int count = static_cast<int>(m_Elements.size());
    if (count == 0 || !IsGfxDevice()) return;
    DynamicVBO* vbo = CurrentGraphicsDevice()->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo == nullptr || !vbo->GetChunk(kFlareChannelMask, 4 * count, 0, DynamicVBO::kQuads, &vertices, &indices))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(vertices);
    for (const FlareElement& element : m_Elements) {
        const float along = 1.0f - element.m_Position;
        const Vector3f c(along * p.x, along * p.y, p.z);
        float half = p.z * element.m_Size * 0.01f;
        if (element.m_Zoom) half *= brightness;
        float h = half, i = half;
        if (element.m_Rotate) {
            h = 1.4f * half * dx;
            i = 1.4f * half * dy;
        }
        ColorRGBAFloat color = Scale(element.m_Color, brightness);
        if (element.m_UseLightColor) {
            color = ColorRGBAFloat(element.m_Color.r * sourceColor.r, element.m_Color.g * sourceColor.g,
                                   element.m_Color.b * sourceColor.b, element.m_Color.a * sourceColor.a);
            if (element.m_Fade) color = Scale(color, brightness);
        }
        const uint32_t packed = ColorRGBAByte::FromColorRGBAFloat(color).GetUInt32();
        const FlareImageRect rect =
            GetImageRect(m_TextureLayout, static_cast<int>(std::min(element.m_ImageIndex, 1u << 24)), m_HalfTexelX, m_HalfTexelY);
        out[0] = FlareVertex{Vector3f(c.x - h, c.y - i, c.z), packed, rect.right, 1.0f - rect.top};
        out[1] = FlareVertex{Vector3f(c.x + i, c.y - h, c.z), packed, rect.left, 1.0f - rect.top};
        out[2] = FlareVertex{Vector3f(c.x + h, c.y + i, c.z), packed, rect.left, 1.0f - rect.bottom};
        out[3] = FlareVertex{Vector3f(c.x - i, c.y + h, c.z), packed, rect.right, 1.0f - rect.bottom};
        out += 4;
    }
    vbo->ReleaseChunk(4 * count, 0);
    vbo->DrawChunk(channels, 2 * count);
}
