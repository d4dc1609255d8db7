/*
 * Gives a terrain its collision in the physics scene. Create drops what exists, describes a shape
 * around the heightmap's height field, joins the heightmap's collider list and, while the player
 * runs, adds the tree capsules. ReleaseShape undoes all of it, and is also reached when the
 * terrain data announces its destruction. Poses use the transform's position with an identity
 * rotation, and raycast hits get their terrain texture coordinates from the inverse size cached in
 * Create.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

namespace {

// Floor for capsule radius and height, so a tree scaled down to nothing still yields positive
// dimensions.
constexpr float kMinimumSize = 1e-5f;

void OnTerrainChanged(Object* receiver, int, MessageData& data) {
    // Height changes arrive through the heightmap's collider list; only destruction matters here.
    if (static_cast<int>(data.data) == TerrainData::kWillBeDestroyed) static_cast<TerrainCollider*>(receiver)->ReleaseShape();
}

Vector2f TerrainTexCoord(Collider& collider, const Vector3f& point) {
    return static_cast<TerrainCollider&>(collider).TexCoordAt(point);
}

}  // namespace

TerrainCollider::TerrainCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_CreateTreeColliders(true), m_CachedInvSize(1, 1, 1) {}

// The qualified call names the version that runs, as virtual dispatch in a destructor goes no
// further down than this class.
TerrainCollider::~TerrainCollider() { TerrainCollider::ReleaseShape(); }

void TerrainCollider::RegisterClass() {
    RegisterClassOf<TerrainCollider>(Collider::GetClassIDStatic(), "TerrainCollider", false);
}

void TerrainCollider::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTerrainChanged, OnTerrainChanged, MessageIdentifier::kIntParameter);
    // Raycast hits reach terrain texture coordinates through this function pointer, which casts
    // the collider to TerrainCollider without a check, so it must be called for terrain colliders
    // only.
    RaycastHit::SetTerrainTexCoordFunction(TerrainTexCoord);
}

TerrainData* TerrainCollider::GetTerrainData() const { return m_TerrainData.Resolve(); }

// Assigning the same reference again does not rebuild the shape. A reference that resolves to null
// leaves the collider without one, because Create releases before it looks at the data.
void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData) {
    if (terrainData == m_TerrainData) return;
    m_TerrainData = terrainData;
    Create(nullptr);
}

void TerrainCollider::Create(Rigidbody* ignoredBody) {
    // Releasing first also removes the tree actors and the link to the previous heightmap, so
    // repeated calls do not pile them up.
    ReleaseShape();
    TerrainData* terrainData = GetTerrainData();
    if (!terrainData) return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    NxHeightField* heightField = heightmap.GetHeightField();
    if (!heightField) return;

    NxHeightFieldShapeDesc desc;
    desc.heightField = heightField;
    const Vector3f& scale = heightmap.GetScale();
    // Samples are integers, so this maps a raw height of kMaxHeight to scale.y world units.
    desc.heightScale = scale.y / Heightmap::kMaxHeight;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // The low seven bits of the material index travel in every sample.
    desc.materialIndexHighBits = static_cast<NxMaterialIndex>(heightmap.GetMaterialIndex() >> 7);
    desc.holeMaterial = 1;
    desc.meshFlags = 1;

    // The size counts the gaps between samples, not the samples: 513 samples spaced 2 apart are
    // 1024 units wide, giving 1/1024.
    m_CachedInvSize = Vector3f(1.0f / ((heightmap.GetWidth() - 1) * scale.x), 1.0f / scale.y,
                               1.0f / ((heightmap.GetHeight() - 1) * scale.z));

    FinalizeCreate(desc, true, ignoredBody);
    // A collider that got no shape stays off the heightmap's list and creates no trees.
    if (!m_Shape) return;
    heightmap.AddCollider(*this);
    if (m_CreateTreeColliders && IsPlayerRunning()) CreateTreeColliders(*terrainData);
}

void TerrainCollider::CreateTreeColliders(TerrainData& terrainData) {
    NxScene* scene = GetPhysicsScene();
    if (!scene) return;
    const Heightmap& heightmap = terrainData.GetHeightmap();
    const Vector3f& scale = heightmap.GetScale();
    const Vector3f size((heightmap.GetWidth() - 1) * scale.x, scale.y, (heightmap.GetHeight() - 1) * scale.z);
    const Vector3f terrainPosition = GetTransform().GetPosition();

    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.materialIndex = GetMaterialIndex();
    capsuleDesc.userData = this;
    NxActorDesc actorDesc;
    // The actor description holds a pointer to the capsule description, so the loop changes the
    // capsule in place and the next createActor call sees the new values.
    actorDesc.shapes.push_back(&capsuleDesc);
    const int messages = GetGameObject().GetSupportedMessages();
    // Stay messages take precedence: an object that supports both kinds goes to group 2, one with
    // only enter and exit to group 1.
    actorDesc.group = (messages & kHasCollisionStay) ? 2 : (messages & kHasCollisionEnterExit) ? 1 : 0;

    TreeDatabase& trees = terrainData.GetTreeDatabase();
    const std::vector<TreePrototype>& prototypes = trees.GetTreePrototypes();
    for (const TreeInstance& tree : trees.GetInstances()) {
        // Files hold any index, and a tree without prototypes is left at -1.
        if (tree.index < 0 || tree.index >= static_cast<int>(prototypes.size())) {
            ErrorString("Prototype for tree missing.");
            continue;
        }
        GameObject* prefab = prototypes[tree.index].prefab.Resolve();
        auto* capsule = prefab ? static_cast<CapsuleCollider*>(
                                     prefab->FindComponentDerivedFrom(CapsuleCollider::GetClassIDStatic()))
                               : nullptr;
        if (!capsule) continue;

        float radius = std::fabs(tree.widthScale) * capsule->GetRadius();
        // The physics capsule's height excludes its round ends. A capsule of radius 0.5 and height
        // 4, at width scale 2 and height scale 1.5, gets radius 1 and height 6 - 2 = 4. A tree
        // wider than it is tall goes negative here and is raised to the minimum below.
        float height = std::max(std::fabs(capsule->GetHeight() * tree.heightScale), kMinimumSize) - 2 * radius;
        capsuleDesc.radius = std::max(radius, kMinimumSize);
        capsuleDesc.height = std::max(height, kMinimumSize);
        capsuleDesc.group = static_cast<NxCollisionGroup>(prefab->GetLayer());

        const Vector3f& centre = capsule->GetCenter();
        // Tree positions are fractions of the terrain's size: 0.5 on a 1024 unit side is 512 units
        // from the transform. The capsule's centre offset is scaled like the tree, by width in x
        // and z and by height in y.
        Vector3f position = terrainPosition + Vector3f(size.x * tree.position.x + centre.x * tree.widthScale,
                                                       size.y * tree.position.y + centre.y * tree.heightScale,
                                                       size.z * tree.position.z + centre.z * tree.widthScale);
        actorDesc.globalPose = ToNxPose(position, Quaternionf::identity());

        NxActor* actor = scene->createActor(actorDesc);
        if (!actor) {
            ErrorString("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?");
            // One failure removes the tree actors made so far as well, leaving all of the trees or
            // none; the terrain's own shape stays.
            ReleaseTreeColliders();
            return;
        }
        // Each tree actor has a single shape, which is enough to find the actor again on release.
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders() {
    NxScene* scene = GetPhysicsScene();
    for (NxShape* shape : m_TreeShapes) {
        // Without a scene there is nothing to release the actors from, and the list is just
        // emptied.
        if (scene) scene->releaseActor(shape->getActor());
    }
    m_TreeShapes.clear();
}

void TerrainCollider::ReleaseShape() {
    Collider::ReleaseShape();
    ReleaseTreeColliders();
    TerrainColliderLink::Unlink();
}

void TerrainCollider::TransformChanged(int mask) {
    Collider::TransformChanged(mask);
    if (m_Shape) ApplyWorldPose();
}

void TerrainCollider::ApplyWorldPose() {
    if (!m_Shape) return;
    m_Shape->setGlobalPose(ToNxPose(GetTransform().GetPosition(), Quaternionf::identity()));
}

// Expresses the terrain's unrotated world pose in the body's space; the body's rotation is undone
// by the inverse. Returns false if the result holds a value that is not finite.
bool TerrainCollider::ComputePoseInBody(Transform& own, Transform& body, NxMat34& out) {
    out = ToNxPose(body.GetPosition(), body.GetRotation()).inverseRT() *
          ToNxPose(own.GetPosition(), Quaternionf::identity());
    return out.isFinite();
}

Vector2f TerrainCollider::TexCoordAt(const Vector3f& point) {
    Transform* transform = GetTransformPtr();
    Vector3f position = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    // With an inverse size of 1/1024, a point 256 units along x from the transform gives 0.25.
    // Points beyond the terrain are not clamped and fall outside 0 to 1.
    return Vector2f((point.x - position.x) * m_CachedInvSize.x, (point.z - position.z) * m_CachedInvSize.z);
}
