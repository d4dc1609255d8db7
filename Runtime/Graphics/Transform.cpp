#include "Runtime/Graphics/Transform.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const float kScaleKindTolerance = 0.0001f;
const float kAxisEpsilon = 0.00001f;
const float kDegreesToRadians = 0.017453294f;
const float kRadiansToDegrees = 57.295776f;
const int kMaximumPathNesting = 2000;

float SafeInverse(float value) { return std::fabs(value) > kAxisEpsilon ? 1.0f / value : 0.0f; }

Vector3f SafeInverse(const Vector3f& scale) {
    return Vector3f(SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z));
}

Quaternionf InverseRotation(const Quaternionf& rotation) { return Conjugate(rotation); }

Matrix3x3f RotationScaleMatrix(const Quaternionf& rotation, const Vector3f& scale) {
    Matrix3x3f result;
    QuaternionToMatrix(rotation, result);
    result.Scale(scale);
    return result;
}

void ClearTranslation(Matrix4x4f& matrix) { matrix.SetPosition(Vector3f(0.0f, 0.0f, 0.0f)); }

// Parent chains are walked at most this deep: a chain that loops (damaged data whose
// load-time repair has not run yet) ends here, reported once, instead of never.
const int kMaximumDepth = 16384;

Transform* ParentWithin(Transform* node, int& depth) {
    if (++depth <= kMaximumDepth) {
        return node->GetParent();
    }
    static bool reported = false;
    if (!reported) {
        reported = true;
        ErrorStringObject("Transform parent chain is deeper than the deepest hierarchy walked; it is cut there.", node);
    }
    return nullptr;
}

// Restores the counter on every way out of the path lookup.
class PathNesting {
public:
    PathNesting() { ++Depth(); }
    ~PathNesting() { --Depth(); }
    bool TooDeep() const { return Depth() > kMaximumPathNesting; }

private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
};

bool IsGameObjectActive(Transform* transform) {
    GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject && gameObject->IsActive();
}

}  // namespace

Transform* Transform::GetParentWithinWalk(int& depth) { return ParentWithin(this, depth); }

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_LocalScale(1.0f, 1.0f, 1.0f),
      m_CachedTransformType(kNoScaleKind),
      m_HasCachedTransformMatrix(false),
      m_InternalTransformType(kNoScaleKind),
      m_Children(kMemTransform) {}

Transform::~Transform() {}

void Transform::RegisterClass() { RegisterClassOf<Transform>(Component::GetClassIDStatic(), "Transform", false); }

IMPLEMENT_OBJECT_SERIALIZE(Transform)

void Transform::Reset() {
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged);
}

void Transform::WakeAfterLoad(int mode) {
    Component::WakeAfterLoad(mode);
    InvalidateMatrixCache();
    // Objects woken by the persistent manager were recalculated by their read already.
    if (!(mode & 1)) {
        RecalculateScaleKind();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    }
}

int Transform::GetSupportedMessages() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject && gameObject->WillHandleMessage(kTransformChanged) ? Component::kSupportsTransformChanged : 0;
}

void Transform::RecalculateScaleKind() {
    const Vector3f& s = m_LocalScale;
    int kind;
    if (std::fabs(s.x - s.y) < kScaleKindTolerance && std::fabs(s.y - s.z) < kScaleKindTolerance) {
        if (std::fabs(s.x - 1.0f) < kScaleKindTolerance) {
            kind = kNoScaleKind;
        } else if (s.x > 0.0f) {
            kind = kUniformScaleKind;
        } else {
            // A uniform negative scale mirrors.
            kind = kNonUniformScaleKind | kOddNegativeScaleKind;
        }
    } else {
        kind = kNonUniformScaleKind;
        if (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f) {
            kind |= kOddNegativeScaleKind;
        }
    }
    m_InternalTransformType = static_cast<uint8_t>(kind);
}

int Transform::NormalizeKind(int kind) {
    if (kind & kNonUniformScaleKind) {
        kind &= ~kUniformScaleKind;
    }
    if (kind & kOddNegativeScaleKind) {
        Vector3f scale = GetWorldScaleLossy();
        int negatives = (scale.x < 0.0f ? 1 : 0) + (scale.y < 0.0f ? 1 : 0) + (scale.z < 0.0f ? 1 : 0);
        if (negatives % 2 == 0) {
            kind &= ~kOddNegativeScaleKind;
        }
    }
    return kind;
}

// Local values.

void Transform::SetLocalPosition(const Vector3f& position) {
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation) {
    m_LocalRotation = NormalizeSafeQuaternion(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees) {
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() {
    return QuaternionToEuler(NormalizeSafeQuaternion(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale) {
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale) {
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafeQuaternion(rotation);
    m_LocalScale = scale;
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

// World values.

Vector3f Transform::GetPosition() {
    Vector3f position = m_LocalPosition;
    int depth = 0;
    for (Transform* ancestor = ParentWithin(this, depth); ancestor; ancestor = ParentWithin(ancestor, depth)) {
        position = ancestor->m_LocalRotation * Scale(position, ancestor->m_LocalScale) + ancestor->m_LocalPosition;
    }
    return position;
}

Quaternionf Transform::GetRotation() {
    Quaternionf rotation = m_LocalRotation;
    int depth = 0;
    for (Transform* ancestor = ParentWithin(this, depth); ancestor; ancestor = ParentWithin(ancestor, depth)) {
        rotation = ancestor->m_LocalRotation * rotation;
    }
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) {
    GetPositionRotationAndKind(position, rotation);
}

int Transform::GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation) {
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int kind = m_InternalTransformType;
    int depth = 0;
    for (Transform* ancestor = ParentWithin(this, depth); ancestor; ancestor = ParentWithin(ancestor, depth)) {
        position = ancestor->m_LocalRotation * Scale(position, ancestor->m_LocalScale) + ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        kind |= ancestor->m_InternalTransformType;
    }
    return NormalizeKind(kind);
}

Vector3f Transform::TransformPoint(const Vector3f& point) {
    Vector3f result = point;
    int depth = 0;
    for (Transform* node = this; node; node = ParentWithin(node, depth)) {
        result = node->m_LocalRotation * Scale(result, node->m_LocalScale) + node->m_LocalPosition;
    }
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) {
    // Undone from the root down: the chain is collected first, on the stack while it is short.
    Transform* shortChain[kMaximumCachedChain];
    std::vector<Transform*> longChain;
    int count = 0;
    int depth = 0;
    for (Transform* node = this; node; node = ParentWithin(node, depth)) {
        if (count < kMaximumCachedChain) {
            shortChain[count] = node;
        } else {
            if (longChain.empty()) longChain.assign(shortChain, shortChain + count);
            longChain.push_back(node);
        }
        ++count;
    }
    Transform* const* chain = longChain.empty() ? shortChain : longChain.data();
    Vector3f result = point;
    for (int i = count - 1; i >= 0; --i) {
        const Transform& node = *chain[i];
        result -= node.m_LocalPosition;
        result = InverseRotation(node.m_LocalRotation) * result;
        if (node.m_InternalTransformType != kNoScaleKind) {
            result = Scale(result, SafeInverse(node.m_LocalScale));
        }
    }
    return result;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) { return GetRotation() * direction; }

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) {
    return InverseRotation(GetRotation()) * direction;
}

Vector3f Transform::TransformOffset(const Vector3f& base, const Vector3f& offset) {
    return base + TransformPoint(offset) - GetPosition();
}

Matrix3x3f Transform::GetWorldRotationAndScale() {
    Matrix3x3f result = RotationScaleMatrix(m_LocalRotation, m_LocalScale);
    int depth = 0;
    for (Transform* ancestor = ParentWithin(this, depth); ancestor; ancestor = ParentWithin(ancestor, depth)) {
        result = RotationScaleMatrix(ancestor->m_LocalRotation, ancestor->m_LocalScale) * result;
    }
    return result;
}

Matrix3x3f Transform::GetWorldScale() {
    Matrix3x3f inverseRotation;
    QuaternionToMatrix(InverseRotation(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetWorldScaleLossy() {
    Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Matrix4x4f Transform::LocalMatrix() const {
    Matrix4x4f local;
    if (m_InternalTransformType == kNoScaleKind) {
        local.SetTR(m_LocalPosition, m_LocalRotation);
    } else {
        local.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    }
    return local;
}

int Transform::GetLocalToWorldMatrix(Matrix4x4f& out) { return LocalToWorldMatrix(out, 0); }

int Transform::LocalToWorldMatrix(Matrix4x4f& out, int depth) {
    if (m_HasCachedTransformMatrix) {
        out = m_CachedTransformMatrix;
        return m_CachedTransformType;
    }
    Transform* chain[kMaximumCachedChain];
    int count = 0;
    Matrix4x4f base;
    int baseKind = 0;
    for (Transform* node = this; node; node = ParentWithin(node, depth)) {
        if (node->m_HasCachedTransformMatrix) {
            base = node->m_CachedTransformMatrix;
            baseKind = node->m_CachedTransformType;
            break;
        }
        if (count == kMaximumCachedChain) {
            // Deeper chains continue in a fresh frame, which caches its part too.
            baseKind = node->LocalToWorldMatrix(base, depth);
            break;
        }
        chain[count++] = node;
    }
    for (int i = count - 1; i >= 0; --i) {
        Transform* node = chain[i];
        node->m_CachedTransformMatrix = base * node->LocalMatrix();
        node->m_CachedTransformType = static_cast<uint8_t>(node->NormalizeKind(baseKind | node->m_InternalTransformType));
        node->m_HasCachedTransformMatrix = true;
        base = node->m_CachedTransformMatrix;
        baseKind = node->m_CachedTransformType;
    }
    out = base;
    return baseKind;
}

Matrix4x4f Transform::GetLocalToWorldMatrix() {
    Matrix4x4f matrix;
    GetLocalToWorldMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() {
    Matrix4x4f result;
    result.SetIdentity();
    int depth = 0;
    for (Transform* node = this; node; node = ParentWithin(node, depth)) {
        Matrix4x4f inverse;
        inverse.SetTRInverse(node->m_LocalPosition, node->m_LocalRotation);
        if (node->m_InternalTransformType != kNoScaleKind) {
            Matrix4x4f scale;
            scale.SetScale(SafeInverse(node->m_LocalScale));
            inverse = scale * inverse;
        }
        result = result * inverse;
    }
    return result;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() {
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() {
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& out) {
    Matrix4x4f localToWorld;
    int kind = GetLocalToWorldMatrix(localToWorld);
    if (kind & (kUniformScaleKind | kNonUniformScaleKind)) {
        out = GetWorldToLocalMatrixNoScale() * localToWorld;
        ClearTranslation(out);
    } else {
        out.SetIdentity();
    }
    return kind;
}

int Transform::GetTRAndScaleMatrices(Matrix4x4f& trOut, Matrix4x4f& scaleOut, float& uniformScaleOut) {
    Matrix4x4f full = LocalMatrix();
    int kind = m_InternalTransformType;
    uniformScaleOut = m_LocalScale.x;
    int depth = 0;
    for (Transform* ancestor = ParentWithin(this, depth); ancestor; ancestor = ParentWithin(ancestor, depth)) {
        full = ancestor->LocalMatrix() * full;
        kind |= ancestor->m_InternalTransformType;
        uniformScaleOut *= ancestor->m_LocalScale.x;
    }
    kind = NormalizeKind(kind);
    if (kind & kNonUniformScaleKind) {
        scaleOut = GetWorldToLocalMatrixNoScale() * full;
        ClearTranslation(scaleOut);
        trOut = GetLocalToWorldMatrixNoScale();
        uniformScaleOut = 1.0f;
    } else {
        scaleOut.SetIdentity();
        trOut = full;
    }
    return kind;
}

// World setters.

void Transform::StoreWorldPosition(const Vector3f& position) {
    Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternionf Transform::GetParentRotation() {
    Transform* parent = GetParent();
    return parent ? parent->GetRotation() : Quaternionf::identity();
}

void Transform::StoreWorldRotation(const Quaternionf& rotation, bool normalize) {
    Quaternionf local = GetParent() ? InverseRotation(GetParentRotation()) * rotation : rotation;
    m_LocalRotation = normalize ? NormalizeSafeQuaternion(local) : local;
}

void Transform::SetPosition(const Vector3f& position) {
    StoreWorldPosition(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotationSafe(const Quaternionf& rotation) {
    StoreWorldRotation(rotation, true);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotation(const Quaternionf& rotation) {
    StoreWorldRotation(rotation, false);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation) {
    StoreWorldPosition(position);
    StoreWorldRotation(rotation, true);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position) { StoreWorldPosition(position); }

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation) {
    StoreWorldPosition(position);
    StoreWorldRotation(rotation, true);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale) {
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    Matrix3x3f local = inverse * worldRotationAndScale;
    m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    RecalculateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::TranslateInLocalSpace(const Vector3f& base, const Vector3f& offset) {
    SetPosition(TransformOffset(base, offset));
}

void Transform::RotateAroundWorldAxis(const Vector3f& axis, float angle) {
    Vector3f local = InverseTransformDirection(axis);
    if (Magnitude(local) <= kAxisEpsilon) {
        return;
    }
    m_LocalRotation = NormalizeSafeQuaternion(m_LocalRotation * AxisAngleToQuaternion(Normalize(local), angle));
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocalAxis(const Vector3f& axis, float angle) {
    if (Magnitude(axis) <= kAxisEpsilon) {
        return;
    }
    m_LocalRotation = NormalizeSafeQuaternion(m_LocalRotation * AxisAngleToQuaternion(Normalize(axis), angle));
    SendTransformChanged(kRotationChanged);
}

// Hierarchy.

bool Transform::SetParent(Transform* parent) {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && gameObject->IsBeingDestroyed()) {
        return false;
    }
    if (parent) {
        GameObject* parentObject = parent->GetGameObjectPtr();
        if (parentObject && parentObject->IsBeingDestroyed()) {
            return false;
        }
        int depth = 0;
        for (Transform* node = parent; node; node = ParentWithin(node, depth)) {
            if (node == this) {
                return false;
            }
        }
    }
    Vector3f position = GetPosition();
    Quaternionf rotation = GetRotation();
    Matrix3x3f rotationAndScale = GetWorldRotationAndScale();

    RemoveFromParent();
    if (parent) {
        CachedObjectRef<Transform> entry;
        entry.SetObject(this);
        parent->m_Children.push_back(entry);
    }
    m_Father.SetObject(parent);

    SetRotationSafe(rotation);
    SetPosition(position);
    SetWorldRotationAndScale(rotationAndScale);
    SendTransformChanged(kParentingChanged);
    InvalidateMatrixCache();
    return true;
}

Transform* Transform::GetRoot() {
    Transform* node = this;
    int depth = 0;
    while (Transform* parent = ParentWithin(node, depth)) {
        node = parent;
    }
    return node;
}

int Transform::GetDepth() {
    int steps = 0;
    int depth = 0;
    for (Transform* node = ParentWithin(this, steps); node; node = ParentWithin(node, steps)) {
        ++depth;
    }
    return depth;
}

bool Transform::IsChildOf(Transform* other) {
    int depth = 0;
    for (Transform* node = this; node; node = ParentWithin(node, depth)) {
        if (node == other) {
            return true;
        }
    }
    return false;
}

void Transform::RemoveFromParent() {
    Transform* father = GetParent();
    if (!father) {
        return;
    }
    TransformComList& siblings = father->m_Children;
    if (!siblings.empty() && siblings.back().Resolve() == this) {
        siblings.pop_back();
        return;
    }
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].Resolve() == this) {
            siblings.erase(siblings.begin() + i);
            return;
        }
    }
}

Transform* Transform::FindChildByPath(const char* path) {
    PathNesting nesting;
    if (nesting.TooDeep() || !path) {
        return nullptr;
    }
    if (path[0] == '/') {
        return FindActiveTransformByPath(path);
    }
    if (path[0] == '.' && path[1] == '.') {
        if (path[2] == '\0') {
            return GetParent();
        }
        if (path[2] == '/') {
            Transform* parent = GetParent();
            return parent ? parent->FindChildByPath(path + 3) : nullptr;
        }
    }
    const char* slash = std::strchr(path, '/');
    size_t length = slash ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (int i = 0; i < GetChildCount(); ++i) {
        Transform* child = GetChild(i);
        GameObject* gameObject = child ? child->GetGameObjectPtr() : nullptr;
        if (!gameObject) {
            continue;
        }
        const char* name = gameObject->GetName();
        if (std::strlen(name) != length || std::strncmp(name, path, length) != 0) {
            continue;
        }
        // Only the first child of the name is tried.
        return slash ? child->FindChildByPath(slash + 1) : child;
    }
    return nullptr;
}

namespace {

// Walks that run while a loaded hierarchy is not yet repaired (the wake of a transform its game
// object forgot) only descend to children that name the father as theirs.
Transform* AttachedChild(Transform& father, int index) {
    Transform* child = father.GetChild(index);
    return child && child != &father && child->GetParent() == &father ? child : nullptr;
}

}  // namespace

// A rigidbody's wake sends its message down before the loaded hierarchy is repaired.
void Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* gameObject = GetGameObjectPtr()) {
        gameObject->SendMessage(message, data);
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (Transform* child = AttachedChild(*this, i)) {
            child->SendMessageToHierarchy(message, data);
        }
    }
}

void Transform::SendTransformChanged(int mask) {
    m_HasCachedTransformMatrix = false;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && (gameObject->GetSupportedMessages() & Component::kSupportsTransformChanged)) {
        MessageData data;
        data.type = MessageIdentifier::kIntParameter;
        data.data = mask;
        gameObject->SendMessage(kTransformChanged, data);
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (Transform* child = AttachedChild(*this, i)) {
            child->SendTransformChanged(mask | kPositionChanged);
        }
    }
}

void Transform::InvalidateMatrixCache() {
    m_HasCachedTransformMatrix = false;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (Transform* child = AttachedChild(*this, i)) {
            child->InvalidateMatrixCache();
        }
    }
}

// Load-time repairs.

namespace {

// Whether the parent chain leads back to the transform itself. The two-speed walk ends on
// a cycle further up that does not pass through it.
bool IsOnParentCycle(Transform* transform) {
    Transform* slow = transform;
    Transform* fast = transform;
    for (;;) {
        for (int step = 0; step < 2; ++step) {
            fast = fast->GetParent();
            if (!fast) return false;
            if (fast == transform) return true;
        }
        slow = slow->GetParent();
        if (slow == fast) return false;
    }
}

// Whether another transform of the game object comes before this one in its list (or is there
// without it).
bool HasEarlierTransform(GameObject& gameObject, const Transform* transform) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == transform) {
            return false;
        }
        if (component && component->IsDerivedFrom(Transform::GetClassIDStatic()) &&
            component->GetGameObjectPtr() == &gameObject) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Transform::HasChildEntry(const Transform* child) {
    for (size_t i = 0; i < m_Children.size(); ++i) {
        if (m_Children[i].Resolve() == child) {
            return true;
        }
    }
    return false;
}

void Transform::RemoveBrokenChildren() {
    for (size_t i = 0; i < m_Children.size();) {
        Transform* child = m_Children[i].Resolve();
        const char* problem = nullptr;
        InstanceID named = GetInstanceID();
        if (!child) {
            problem = "CheckConsistency: Transform child can't be loaded";
        } else {
            named = child->GetInstanceID();
            bool listedBefore = false;
            for (size_t j = 0; j < i; ++j) {
                listedBefore = listedBefore || m_Children[j].Resolve() == child;
            }
            if (child->GetParent() != this) {
                problem = "CheckConsistency: Transform child has another parent";
            } else if (listedBefore) {
                // Listed twice, it would be walked, moved and destroyed twice.
                problem = "CheckConsistency: Transform child is listed twice";
            } else if (!child->GetGameObjectPtr()) {
                // Every walk of the hierarchy takes a child's game object for granted.
                problem = "CheckConsistency: Transform child has no game object";
            }
        }
        if (!problem) {
            ++i;
            continue;
        }
        LogDebugMessage(FormatString("%s (instance id %d)", problem, named), 0, ORVEX_SOURCE_UNIT(), __LINE__, kError,
                        named);
        // A child without a game object forgets this father too, so that nothing walks to it.
        if (child && child->GetParent() == this && !child->GetGameObjectPtr()) {
            child->m_Father.SetObject(nullptr);
        }
        m_Children.erase(m_Children.begin() + i);
    }
}

void Transform::BreakCyclesAfterLoad() {
    if (GetParent() && IsOnParentCycle(this)) {
        // Every walk up the chain would run for ever.
        ErrorStringObject("CheckConsistency: Transform is its own ancestor. Detaching it from its parent.", this);
        RemoveFromParent();
        m_Father.SetObject(nullptr);
    }
}

void Transform::CheckConsistency() {
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values) {
        if (!IsFinite(*value)) {
            *value = 0.0f;
        }
    }
    m_LocalRotation = NormalizeSafeQuaternion(m_LocalRotation);
    RecalculateScaleKind();

    // Walks and destruction take a game object's first transform for its only one, so a
    // second one is cut loose with its children instead, as a transform without a game object.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject && HasEarlierTransform(*gameObject, this)) {
        ErrorStringObject("CheckConsistency: GameObject already has a Transform. Removing this one from it.",
                          gameObject);
        const int index = gameObject->GetComponentIndex(this);
        if (index != -1) {
            gameObject->RemoveComponentAtIndex(index);
        }
        RemoveFromParent();
        m_Father.SetObject(nullptr);
        for (size_t i = 0; i < m_Children.size(); ++i) {
            Transform* child = m_Children[i].Resolve();
            if (child && child->GetParent() == this) {
                child->m_Father.SetObject(nullptr);
            }
        }
        m_Children.clear();
        SetGameObjectInternal(nullptr);
    }
    BreakCyclesAfterLoad();
    // A transform without a game object is not put back into its father's children.
    Transform* father = GetParent();
    if (father && GetGameObjectPtr() && !father->HasChildEntry(this)) {
        CachedObjectRef<Transform> entry;
        entry.SetObject(this);
        father->m_Children.push_back(entry);
    }
    RemoveBrokenChildren();
    // Last: giving the game object back its transform wakes it, which walks the children.
    Component::CheckConsistency();
}

Transform* FindActiveTransformByPath(const char* path) {
    if (!path) {
        return nullptr;
    }
    bool absolute = path[0] == '/';
    if (absolute) {
        ++path;
    }
    if (path[0] == '\0') {
        return nullptr;
    }
    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    List* order[] = {&lists.tagged, &lists.untagged};
    for (List* list : order) {
        for (ListNode* node = list->First(); node != list->End(); node = node->GetNext()) {
            GameObject* gameObject = static_cast<GameObjectListNode*>(node)->GetOwner();
            const char* name = gameObject->GetName();
            size_t length = std::strlen(name);
            if (std::strncmp(name, path, length) != 0) {
                continue;
            }
            const char* rest = path + length;
            if (rest[0] == '/') {
                ++rest;
            }
            Transform* transform =
                static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
            if (!transform || (absolute && transform->GetParent())) {
                continue;
            }
            if (rest[0] == '\0') {
                if (gameObject->IsActive()) {
                    return transform;
                }
                continue;
            }
            Transform* found = transform->FindChildByPath(rest);
            if (found && IsGameObjectActive(found)) {
                return found;
            }
        }
    }
    return nullptr;
}
