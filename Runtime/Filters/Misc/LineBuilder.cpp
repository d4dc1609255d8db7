/*
 * Turns a polyline into a camera-facing triangle strip and draws it from the device's dynamic
 * vertex buffer. DrawLineStrip gets a chunk, stores its address and the camera's matrix in the
 * shared LineParameters, and lets BuildLineStrip fill it before the chunk is released and drawn.
 * Colours are blended in fixed point from a table, or in float between two end colours.
 */
#include "Runtime/Filters/Misc/LineBuilder.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cmath>

namespace {

// Both byte pairs (red-blue, green-alpha) step at once; a falling channel rounds down.
uint32_t LerpPackedColor(uint32_t from, uint32_t to, uint32_t factor) {
    const uint32_t mask = 0x00FF00FFu;
    const uint32_t rb0 = from & mask, rb1 = to & mask;
    const uint32_t ga0 = (from >> 8) & mask, ga1 = (to >> 8) & mask;
    // The difference may wrap below zero, but the mask keeps the right byte. From 255 to 0 at
    // factor 128, -32640 shifted by 8 counts as -128, which gives 127.
    const uint32_t rb = (rb0 + (((rb1 - rb0) * factor) >> 8)) & mask;
    const uint32_t ga = (ga0 + (((ga1 - ga0) * factor) >> 8)) & mask;
    return rb | (ga << 8);
}

uint32_t LerpFloatColor(const ColorRGBAByte& from, const ColorRGBAByte& to, float t) {
    const ColorRGBAFloat a(from), b(to);
    const ColorRGBAFloat mixed(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                               a.a + (b.a - a.a) * t);
    return ColorRGBAByte::FromColorRGBAFloat(mixed).GetUInt32();
}

}  // namespace

uint32_t InterpolateColorTable(const ColorRGBAByte* table, float t) {
    // t must not be negative, because the product is cast to unsigned. For t = 0.5, x is 131071,
    // so k is 1 and f is 255, one step short of entry 2.
    const uint32_t x = static_cast<uint32_t>(t * 262143.0f);
    const uint32_t k = x >> 16;
    const uint32_t f = (x >> 8) & 255u;
    // t = 1 still falls in span 3; a t just above 1 gives k = 4, where k + 1 would pass the
    // table's end.
    if (k >= LineParameters::kColorTableSize - 1) return table[LineParameters::kColorTableSize - 1].GetUInt32();
    return LerpPackedColor(table[k].GetUInt32(), table[k + 1].GetUInt32(), f);
}

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count) {
    // With one point, `last` would be zero and t a division by it.
    if (count < 2) return;
    LineVertex* out = parameters.outVertices;
    const Matrix4x4f& view = parameters.viewMatrix;
    const float last = static_cast<float>(count - 1);
    Vector3f p = view.MultiplyPoint3(points[0]);
    Vector3f direction(0, 0, 0);
    for (int i = 0; i < count; ++i) {
        Vector3f next = p;
        // The last point has no outgoing segment and keeps the previous direction.
        if (i + 1 < count) {
            next = view.MultiplyPoint3(points[i + 1]);
            direction = p - next;
        }
        const float t = static_cast<float>(i) / last;
        const float halfWidth = (parameters.startWidth * (1.0f - t) + parameters.endWidth * t) * 0.5f;
        // Perpendicular to the segment and the view ray. For p (0, 0, -10), next (1, 0, -10) and
        // width 1 it is (0, 10, 0), so the vertices lie 0.5 below and above p.
        const Vector3f cross = Cross(p, direction);
        const float length = std::sqrt(cross.x * cross.x + cross.y * cross.y);
        // Along the view axis there is no side to face: the ribbon collapses.
        const float scale = length > 0.0f ? halfWidth / length : 0.0f;
        const float sx = cross.x * scale, sy = cross.y * scale;
        const uint32_t color = parameters.colorTable != nullptr
                                   ? InterpolateColorTable(parameters.colorTable, t)
                                   : LerpFloatColor(parameters.m_StartColor, parameters.m_EndColor, t);
        out[0].position = Vector3f(p.x - sx, p.y - sy, p.z);
        out[0].color = color;
        out[0].uv = Vector2f(t, 1.0f);
        out[1].position = Vector3f(p.x + sx, p.y + sy, p.z);
        out[1].color = color;
        out[1].uv = Vector2f(t, 0.0f);
        out += 2;
        // Grows by the point as passed in, before the view transform and without the width.
        if (parameters.bounds != nullptr) parameters.bounds->Encapsulate(points[i]);
        p = next;
    }
    if (parameters.bounds != nullptr) parameters.bounds->Encapsulate(points[count - 1]);
}

bool DrawLineStrip(LineParameters& parameters, const Vector3f* points, int count,
                   const Lumeloom::VertexChannelBinding& channels, const MaterialPropertyBlock* properties) {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr || !IsGfxDevice()) return false;
    GfxDevice& device = *CurrentGraphicsDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const int vertexCount = 2 * count;
    if (vbo == nullptr || !vbo->GetChunk(LineParameters::kVertexChannelMask, vertexCount, 0, DynamicVBO::kTriangleStrip,
                                         &vertices, &indices))
        return false;
    parameters.outVertices = static_cast<LineVertex*>(vertices);
    parameters.viewMatrix = camera->GetWorldToCameraMatrix();
    BuildLineStrip(parameters, points, count);
    parameters.outVertices = nullptr;
    vbo->ReleaseChunk(vertexCount, 0);
    const Matrix4x4f view = device.GetViewMatrix();
    // The vertices are already in camera space, so the view matrix must not apply again; the saved
    // one returns after the draw.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (properties != nullptr) device.SetPerDrawProperties(*properties);
    // A strip has two triangles fewer than vertices: 3 points give 6 vertices and 4 triangles.
    vbo->DrawChunk(channels, vertexCount - 2);
    device.SetViewMatrix(view);
    return true;
}

LinePointBuffer::LinePointBuffer(int count) {
    if (FitsOnStack(count)) {
        // m_Heap stays null here, which tells the destructor there is nothing to free.
        m_Points = reinterpret_cast<Vector3f*>(m_Stack);
        return;
    }
    m_Heap = AllocateMemory(static_cast<size_t>(count) * sizeof(Vector3f), 16, kMemRendererTemp, 0, __FILE__,
                            __LINE__);
    m_Points = static_cast<Vector3f*>(m_Heap);
}

LinePointBuffer::~LinePointBuffer() {
    if (m_Heap != nullptr) FreeMemory(m_Heap, kMemRendererTemp);
}
