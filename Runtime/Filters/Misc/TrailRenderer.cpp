/*
 * Records where a game object has been and draws those points as a ribbon. A transform message
 * just sets the moved flag; the once-a-frame refresh then drops expired points, adds a new one
 * when the object has gone far enough, and shows or hides the renderer. Drawing copies the ring
 * into a line buffer and replaces the bounds with the box of what was drawn. The next refresh
 * extends that box, and RefreshCachedTransform passes it on.
 */
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer)

namespace {

// The cast holds because InitializeClass registers this callback under the trail's own class id.
void OnTransformChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<TrailRenderer*>(receiver)->OnTransformChanged();
}

// A trail is drawn and kept armed only from this many points on.
constexpr int kVisiblePointCount = 3;

}  // namespace

void TrailRenderer::RegisterClass() {
    RegisterClassOf<TrailRenderer>(Renderer::GetClassIDStatic(), "TrailRenderer", false);
}

void TrailRenderer::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
}

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTrail), m_Points(kMemRenderer) {
    Reset();
}

// Empties the ring but keeps its storage. The raised moved flag makes the next refresh record a
// point even if the object stands still, and the last colour's zero alpha fades the tail out.
void TrailRenderer::Reset() {
    Renderer::Reset();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    for (int i = 0; i < kColorCount - 1; ++i) m_Colors.colors[i] = ColorRGBAByte(255, 255, 255, 255);
    m_Colors.colors[kColorCount - 1] = ColorRGBAByte(255, 255, 255, 0);
    m_PointCount = 0;
    m_Newest = 0;
    m_Moved = true;
}

// Joining the changed list here starts the update cycle for an active object; each refresh then
// queues the next one itself.
void TrailRenderer::WakeAfterLoad(int mode) {
    Renderer::WakeAfterLoad(mode);
    if (m_PointCount < kVisiblePointCount) SetVisible(false);
    GameObject* gameObject = GetGameObjectPtr();
    SetInChangedList(gameObject != nullptr && gameObject->IsActive());
}

// Needs a non-empty ring and an `index` below m_PointCount: a capacity of zero would divide by
// zero, and a larger index would reach stale slots.
const TrailRenderer::TrailPoint& TrailRenderer::PointAt(int index) const {
    const int capacity = static_cast<int>(m_Points.size());
    return m_Points[static_cast<size_t>((m_Newest + index) % capacity)];
}

// Stores a point in front of the newest by stepping m_Newest back one slot. The first call grows
// the ring from 0 to 16 and fills slot 15, the next one slot 14.
void TrailRenderer::AddNewestPoint(const Vector3f& position, double time) {
    int capacity = static_cast<int>(m_Points.size());
    if (m_PointCount == capacity) {
        // Unroll the ring into a larger one, newest first.
        const int grown = std::max(16, capacity * 2);
        dynamic_array<TrailPoint> points(kMemRenderer);
        points.resize_uninitialized(static_cast<size_t>(grown));
        // PointAt still reads the old ring here, so the swap and the reset of m_Newest have to
        // come after the copy.
        for (int i = 0; i < m_PointCount; ++i) points[static_cast<size_t>(i)] = PointAt(i);
        m_Points.swap(points);
        m_Newest = 0;
        capacity = grown;
    }
    m_Newest = (m_Newest + capacity - 1) % capacity;
    m_Points[static_cast<size_t>(m_Newest)] = TrailPoint{position, time};
    ++m_PointCount;
}

Transform* TrailRenderer::FindTransform() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
               : nullptr;
}

void TrailRenderer::RefreshSceneRegistration() {
    Renderer::RefreshSceneRegistration();
    // Points are ordered by age, so expiry stops at the first live one. With m_Time 5 and now 12,
    // a point from 6.5 goes and one from 7 stays.
    const double now = GetCurTime();
    while (m_PointCount > 0 && PointAt(m_PointCount - 1).time + m_Time < now) DropOldestPoint();
    Transform* transform = FindTransform();
    if (m_Moved && transform != nullptr) {
        const Vector3f position = transform->GetPosition();
        // Taken before a point may be added: it decides whether the bounds grow or start afresh
        // around the first point.
        const bool hadPoints = m_PointCount > 0;
        if (!hadPoints || SqrMagnitude(position - GetPoint(0)) > m_MinVertexDistance * m_MinVertexDistance)
            AddNewestPoint(position, now);
        if (hadPoints) m_TrailBounds.Encapsulate(GetPoint(0));
        else m_TrailBounds = AABB(GetPoint(0), Vector3f(0, 0, 0));
    }
    BoundsChanged();
    if (m_PointCount < kVisiblePointCount) {
        // Armed means the ribbon has been visible before, so an object that has not yet left a
        // trail is not destroyed for having too few points.
        if (m_Autodestruct == kAutodestructArmed && IsPlayerRunning()) {
            if (GameObject* gameObject = GetGameObjectPtr()) DestroyObjectDelayed(gameObject, -100.0f);
        }
        SetVisible(false);
    } else {
        SetVisible(true);
        // The base call above ran while the renderer could still be hidden; without a scene handle
        // it is repeated now that the renderer is visible.
        if (GetSceneHandle() == -1) Renderer::RefreshSceneRegistration();
        if (m_Autodestruct != kAutodestructOff) m_Autodestruct = kAutodestructArmed;
    }
    // Queued even when nothing moved, since points must go on expiring while the object stands
    // still.
    SetInChangedListForNextRefresh();
    m_Moved = false;
}

// Trail points are in world space, so their bounds are copied on each call, even with a clean
// transform. The local box is derived from them by undoing position and rotation.
void TrailRenderer::RefreshCachedTransform() {
    TransformInfo& info = m_TransformInfo;
    Transform* transform = FindTransform();
    if (transform == nullptr) return;
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        info.transformType = transform->GetLocalToWorldMatrix(info.worldMatrix);
    }
    info.worldAABB = m_TrailBounds;
    InverseTransformAABB(m_TrailBounds, transform->GetPosition(), transform->GetRotation(), info.localAABB);
}

void TrailRenderer::Render(int, const Lumeloom::VertexChannelBinding& channels) {
    const int count = m_PointCount;
    if (count < 2) return;
    Transform* transform = FindTransform();
    if (transform == nullptr) return;
    LinePointBuffer buffer(count);
    Vector3f* points = buffer.Points();
    // The copy runs newest first. Replacing entry 0 below changes just this buffer, not the
    // recorded point.
    for (int i = 0; i < count; ++i) points[i] = GetPoint(i);
    // The ribbon always starts at the object.
    points[0] = transform->GetPosition();
    MinMaxAABB box;
    // `box` lives on this stack frame, so the pointer is cleared right after the draw, before the
    // early return.
    m_Parameters.bounds = &box;
    m_Parameters.colorTable = m_Colors.colors;
    const bool drawn = DrawLineStrip(m_Parameters, points, count, channels, GetCustomProperties());
    m_Parameters.bounds = nullptr;
    if (!drawn) return;
    // The larger of the two widths pads the box on each axis to leave room for the ribbon's
    // breadth around its centre line.
    const float grow = std::max(m_Parameters.startWidth, m_Parameters.endWidth);
    m_TrailBounds = AABB(box);
    m_TrailBounds.m_Extent = m_TrailBounds.m_Extent + Vector3f(grow, grow, grow);
}
