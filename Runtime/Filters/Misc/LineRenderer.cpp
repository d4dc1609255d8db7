/*
 * Keeps a line's points, widths and colours, derives its bounds and hands it to the ribbon builder
 * to draw. Setters that alter the points or their space report changed bounds, and
 * RefreshCachedTransform later rebuilds the boxes from the points. Render brings the points to
 * world space and passes them on with the shared parameters. A line with fewer than two points is
 * hidden and draws nothing.
 */
#include "Runtime/Filters/Misc/LineRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

void LineRenderer::RegisterClass() {
    RegisterClassOf<LineRenderer>(Renderer::GetClassIDStatic(), "LineRenderer", false);
}

void LineRenderer::InitializeClass() {
    // Maps the stored name m_WorldSpace to m_UseWorldSpace, the name Transfer uses.
    TransferNameConversions::Register("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererLine) {}

void LineRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    // Visibility is not part of this class's Transfer, so it is worked out again from the loaded
    // points.
    SetVisible(m_Positions.size() >= 2);
    if ((mode & 1) == 0) BoundsChanged();
}

void LineRenderer::Reset() {
    Renderer::Reset();
    m_UseWorldSpace = true;
    m_Positions.assign({Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
    m_Parameters.m_StartColor = m_Parameters.m_EndColor = ColorRGBAByte(255, 255, 255, 255);
    SetVisible(true);
}

void LineRenderer::RefreshSceneRegistration() {
    Renderer::RefreshSceneRegistration();
    if (m_BoundsDirty) BoundsChanged();
}

void LineRenderer::SetVertexCount(int count) {
    if (count < 0) {
        ErrorStringObject("LineRenderer.SetVertexCount count must not be negative!", this);
        return;
    }
    SetInChangedList(true);
    // Growing adds points at the origin and keeps the existing ones; shrinking drops points from
    // the end.
    m_Positions.resize(static_cast<size_t>(count), Vector3f(0, 0, 0));
    SetVisible(m_Positions.size() >= 2);
    BoundsChanged();
}

void LineRenderer::SetPosition(int index, const Vector3f& position) {
    SetInChangedList(true);
    if (index < 0 || index >= GetVertexCount()) {
        ErrorString("LineRenderer.SetPosition index out of bounds!");
        return;
    }
    // Replaces an existing point only; the line is lengthened through SetVertexCount first.
    m_Positions[static_cast<size_t>(index)] = position;
    BoundsChanged();
}

void LineRenderer::SetUseWorldSpace(bool useWorldSpace) {
    // The stored points are not converted: the same numbers are now read in the other space, which
    // moves the bounds.
    m_UseWorldSpace = useWorldSpace;
    SetInChangedList(true);
    BoundsChanged();
}

void LineRenderer::SetWidth(float startWidth, float endWidth) {
    m_Parameters.startWidth = startWidth;
    m_Parameters.endWidth = endWidth;
    BoundsChanged();
}

void LineRenderer::SetColors(const ColorRGBAFloat& startColor, const ColorRGBAFloat& endColor) {
    // Stored with 8 bits per channel. Colours do not affect the boxes, so the bounds stay as they
    // are.
    m_Parameters.m_StartColor = ColorRGBAByte::FromColorRGBAFloat(startColor);
    m_Parameters.m_EndColor = ColorRGBAByte::FromColorRGBAFloat(endColor);
}

void LineRenderer::RefreshCachedTransform() {
    Transform& transform = GetDrawingTransform();
    TransformInfo& info = m_TransformInfo;
    // Must come before the boxes, since the local-space branch below uses info.worldMatrix.
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        info.transformType = transform.GetLocalToWorldMatrix(info.worldMatrix);
    }
    if (!m_BoundsDirty) return;
    MinMaxAABB box;
    for (const Vector3f& position : m_Positions) box.Encapsulate(position);
    // With no points the loop encapsulates nothing, so a zero-size box at the origin stands in.
    if (m_Positions.empty()) box = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (m_UseWorldSpace) {
        // The box is exact in the space the points are stored in; the other one is derived from
        // that box, not from the points.
        info.worldAABB = AABB(box);
        TransformAABB(info.worldAABB, transform.GetWorldToLocalMatrix(), info.localAABB);
    } else {
        info.localAABB = AABB(box);
        TransformAABB(info.localAABB, info.worldMatrix, info.worldAABB);
    }
}

void LineRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    const int count = GetVertexCount();
    if (count < 2) return;
    LinePointBuffer buffer(count);
    Vector3f* points = buffer.Points();
    if (m_UseWorldSpace) {
        for (int i = 0; i < count; ++i) points[i] = m_Positions[static_cast<size_t>(i)];
    } else {
        Transform& transform = GetDrawingTransform();
        // DrawLineStrip applies the camera's world-to-camera matrix, so local points must become
        // world points here.
        for (int i = 0; i < count; ++i) points[i] = transform.TransformPoint(m_Positions[static_cast<size_t>(i)]);
    }
    MinMaxAABB bounds;
    m_Parameters.bounds = &bounds;
    m_Parameters.colorTable = nullptr;
    DrawLineStrip(m_Parameters, points, count, channels, GetCustomProperties());
    // The box lives on this call's stack, so the pointer must not outlast it.
    m_Parameters.bounds = nullptr;
}
