#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

// One vertex of a camera-facing ribbon: channel mask 13 (position, colour, first uv).
struct LineVertex {
    Vector3f position;
    uint32_t color;
    Vector2f uv;
};
static_assert(sizeof(LineVertex) == 24, "the device reads line vertices as six 32-bit words");

// What BuildLineStrip reads and writes. A line has no colour table and interpolates its two
// colours; a trail hands its table of five colours.
struct LineParameters {
    static constexpr uint32_t kVertexChannelMask = 13;
    static constexpr int kColorTableSize = 5;

    LineVertex* outVertices = nullptr;
    MinMaxAABB* bounds = nullptr;
    const ColorRGBAByte* colorTable = nullptr;
    ColorRGBAByte m_StartColor = ColorRGBAByte(0, 0, 0, 0);
    ColorRGBAByte m_EndColor = ColorRGBAByte(0, 0, 0, 0);
    Matrix4x4f viewMatrix;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(startWidth, "startWidth", 2048);
        transfer.Transfer(endWidth, "endWidth", 2048);
        transfer.Transfer(m_StartColor, "m_StartColor", 2048);
        transfer.Transfer(m_EndColor, "m_EndColor", 2048);
    }
};

// Two camera-space vertices per point, each point's side vector from its own outgoing
// segment; points along the view axis give a zero side vector (a ribbon of no width).
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count);

namespace Lumeloom { class VertexChannelBinding; }
class MaterialPropertyBlock;

// Builds the ribbon into a dynamic-buffer chunk in the current camera's space and draws it
// with an identity view matrix; false when there is no camera or no chunk.
bool DrawLineStrip(LineParameters& parameters, const Vector3f* points, int count,
                   const Lumeloom::VertexChannelBinding& channels, const MaterialPropertyBlock* properties);

// The colour of table position t in 0..1: 18-bit fixed point over four spans.
uint32_t InterpolateColorTable(const ColorRGBAByte* table, float t);

// Scratch room for the points of one draw: on the stack up to 165 points, beyond that one
// aligned heap block that lives as long as the buffer.
class LinePointBuffer {
public:
    static constexpr size_t kStackBytes = 2000;

    explicit LinePointBuffer(int count);
    ~LinePointBuffer();
    LinePointBuffer(const LinePointBuffer&) = delete;
    LinePointBuffer& operator=(const LinePointBuffer&) = delete;

    Vector3f* Points() { return m_Points; }
    bool IsOnHeap() const { return m_Heap != nullptr; }
    static bool FitsOnStack(int count) { return static_cast<size_t>(count) * sizeof(Vector3f) + 15 < kStackBytes; }

private:
    alignas(16) unsigned char m_Stack[kStackBytes];
    void* m_Heap = nullptr;
    Vector3f* m_Points = nullptr;
};
