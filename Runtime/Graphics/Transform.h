#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <string>

// Bits of a scale kind, of the local scale alone or of a whole world matrix.
enum TransformScaleKind {
    kNoScaleKind = 1,
    kUniformScaleKind = 2,
    kNonUniformScaleKind = 4,
    kOddNegativeScaleKind = 8,
};

// Bits of the mask that "OnTransformChanged" carries.
enum TransformChangedMask {
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kAnimatePhysics = 0x10,
    kParentingChanged = 0x20,
};

// Places a game object in space and in the hierarchy. Only local values are stored; world
// values are computed up the parent chain, with the local-to-world matrix cached.
class Transform : public Component {
public:
    typedef dynamic_array<CachedObjectRef<Transform> > TransformComList;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void BreakCyclesAfterLoad() override;
    void Reset() override;
    int GetClassID() const override { return GetClassIDStatic(); }
    int GetSupportedMessages() override;
    DECLARE_OBJECT_SERIALIZE()

    static int GetClassIDStatic() { return 4; }
    static void RegisterClass();

    // Local values.
    Vector3f GetLocalPosition() const { return m_LocalPosition; }
    Quaternionf GetLocalRotation() const { return m_LocalRotation; }
    Vector3f GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles();
    void SetLocalScale(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    int GetLocalScaleKind() const { return m_InternalTransformType; }

    // World values.
    Vector3f GetPosition();
    Quaternionf GetRotation();
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation);
    int GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation);
    Vector3f TransformPoint(const Vector3f& point);
    Vector3f InverseTransformPoint(const Vector3f& point);
    Vector3f TransformDirection(const Vector3f& direction);
    Vector3f InverseTransformDirection(const Vector3f& direction);
    Vector3f TransformOffset(const Vector3f& base, const Vector3f& offset);
    Matrix3x3f GetWorldRotationAndScale();
    Matrix3x3f GetWorldScale();
    Vector3f GetWorldScaleLossy();
    int GetLocalToWorldMatrix(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix();
    Matrix4x4f GetLocalToWorldMatrixNoScale();
    Matrix4x4f GetWorldToLocalMatrixNoScale();
    int GetWorldScaleMatrix(Matrix4x4f& out);
    int GetTRAndScaleMatrices(Matrix4x4f& trOut, Matrix4x4f& scaleOut, float& uniformScaleOut);

    void SetPosition(const Vector3f& position);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void TranslateInLocalSpace(const Vector3f& base, const Vector3f& offset);
    void RotateAroundWorldAxis(const Vector3f& axis, float angle);
    void RotateAroundLocalAxis(const Vector3f& axis, float angle);

    // Hierarchy.
    bool SetParent(Transform* parent);
    Transform* GetParent() { return m_Father.Resolve(); }
    // The parent as one step of a walk up the chain that started with depth 0: null once the
    // walk has climbed more ancestors than any hierarchy holds, so a chain that loops ends.
    Transform* GetParentWithinWalk(int& depth);
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) { return m_Children[index].Resolve(); }
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* parent) { m_Father.SetObject(parent); }
    Transform* GetRoot();
    int GetDepth();
    bool IsChildOf(Transform* other);
    void RemoveFromParent();
    Transform* FindChildByPath(const char* path);
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);

    void SendTransformChanged(int mask);
    void InvalidateMatrixCache();
    void RecalculateScaleKind();
    bool IsMatrixCacheValid() const { return m_HasCachedTransformMatrix; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr int kTransformMetaFlags = 0x800;
    static constexpr int kChildrenMetaFlags = 0x10041;
    static constexpr int kFatherMetaFlags = 0x10001;
    // Transforms collected on the stack by one matrix rebuild.
    static constexpr int kMaximumCachedChain = 31;

private:
    void StoreWorldPosition(const Vector3f& position);
    void StoreWorldRotation(const Quaternionf& rotation, bool normalize);
    Matrix4x4f LocalMatrix() const;
    // The cached matrix, with the depth of the parent walk so far.
    int LocalToWorldMatrix(Matrix4x4f& out, int depth);
    int NormalizeKind(int kind);
    Quaternionf GetParentRotation();
    bool HasChildEntry(const Transform* child);
    void RemoveBrokenChildren();

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    Matrix4x4f m_CachedTransformMatrix;
    uint8_t m_CachedTransformType;
    bool m_HasCachedTransformMatrix;
    uint8_t m_InternalTransformType;
    TransformComList m_Children;
    CachedObjectRef<Transform> m_Father;
};

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransformMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransformMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransformMetaFlags);
    // Only a read changes the scale; other transfers may walk a queued object that another
    // thread is handed meanwhile.
    if (transfer.IsReading()) RecalculateScaleKind();
    // A clone's hierarchy is built by the copier.
    if (!(transfer.GetFlags() & kCloningObject)) {
        transfer.Transfer(m_Children, "m_Children", kChildrenMetaFlags);
        transfer.Transfer(m_Father, "m_Father", kFatherMetaFlags);
    }
}

// Calls the function with the game object of each child that has one, in child order.
template <class Function>
void ForEachChildGameObject(Transform& transform, Function function) {
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        Transform* child = transform.GetChild(i);
        if (child && child->GetGameObjectPtr()) {
            function(child->GetGameObject());
        }
    }
}

// The active game object's transform at a path through the whole scene, or null.
Transform* FindActiveTransformByPath(const char* path);
