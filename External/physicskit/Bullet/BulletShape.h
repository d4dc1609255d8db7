#pragma once

#include "External/physicskit/Bullet/BulletMeshes.h"
#include "External/physicskit/NxShape.h"

#include <btBulletCollisionCommon.h>

#include <memory>

class BulletActor;

// Everything a shape of any kind is: its description values, its Bullet collision shape and,
// on a static actor, a collision object of its own. Bullet objects point back here through
// their user pointers.
class BulletShapeCore {
public:
    BulletShapeCore(BulletActor& actor, const NxShapeDesc& desc, NxShape& self, uint32_t serial);
    ~BulletShapeCore();
    BulletShapeCore(const BulletShapeCore&) = delete;
    BulletShapeCore& operator=(const BulletShapeCore&) = delete;

    bool IsTrigger() const { return (flags & NX_TRIGGER_ENABLE) != 0; }
    bool IsConvex() const { return type != NX_SHAPE_MESH && type != NX_SHAPE_HEIGHTFIELD; }
    // Builds the Bullet shape from the current dimensions and tells the actor.
    void DimensionsChanged();
    // The material rides on Bullet's shape too, where the contact callback finds it.
    void SetMaterial(NxMaterialIndex index);
    btTransform WorldTransform() const;
    NxMat34 GlobalPose() const;
    void WorldBounds(NxBounds3& bounds) const;
    // Volume and inertia about the shape's own origin, per unit density.
    NxReal UnitMassProperties(NxVec3& inertia) const;

    NxShape& self;
    BulletActor& actor;
    const uint32_t serial;
    const NxShapeType type;
    NxMat34 localPose;
    NxU32 flags;
    NxCollisionGroup group;
    NxMaterialIndex material;
    BulletCCDSkeleton* skeleton = nullptr;
    NxReal skinWidth;
    NxReal density;

    NxVec3 halfExtents;
    NxReal radius = 0, height = 0;
    NxU32 capsuleFlags = 0, meshFlags = 0;
    BulletTriangleMesh* triangleMesh = nullptr;
    BulletConvexMesh* convexMesh = nullptr;
    BulletHeightField* heightField = nullptr;
    NxReal heightScale = 1, rowScale = 1, columnScale = 1;

    std::unique_ptr<btCollisionShape> collisionShape;
    btTransform offset;  // where Bullet's own shape origin lies in the shape's frame
    std::unique_ptr<btCollisionObject> staticObject;

private:
    void MakeCollisionShape();
};

class BulletShapeBase {
public:
    virtual ~BulletShapeBase() = default;
    virtual BulletShapeCore& Core() = 0;
};

// A kit shape of one interface; every call goes to the core.
template <class Interface>
class BulletShapeOf : public Interface, public BulletShapeBase {
public:
    BulletShapeOf(BulletActor& actor, const NxShapeDesc& desc, uint32_t serial) : m_Core(actor, desc, *this, serial) {
        this->userData = desc.userData;
    }
    BulletShapeCore& Core() override { return m_Core; }

    NxActor& getActor() const override;
    NxShapeType getType() const override { return m_Core.type; }
    void setGroup(NxCollisionGroup group) override;
    NxCollisionGroup getGroup() const override { return m_Core.group; }
    void setMaterial(NxMaterialIndex index) override { m_Core.SetMaterial(index); }
    NxMaterialIndex getMaterial() const override { return m_Core.material; }
    void setFlag(NxShapeFlag flag, bool value) override;
    bool getFlag(NxShapeFlag flag) const override { return (m_Core.flags & flag) != 0; }
    NxU32 getFlags() const override { return m_Core.flags; }
    void setLocalPose(const NxMat34& pose) override;
    NxMat34 getLocalPose() const override { return m_Core.localPose; }
    void setGlobalPose(const NxMat34& pose) override;
    NxMat34 getGlobalPose() const override { return m_Core.GlobalPose(); }
    void getWorldBounds(NxBounds3& bounds) const override { m_Core.WorldBounds(bounds); }
    bool raycast(const NxRay& worldRay, NxReal maxDist, NxU32 hintFlags, NxRaycastHit& hit,
                 bool firstHit) const override;
    bool checkOverlapSphere(const NxSphere& worldSphere) const override;
    void setCCDSkeleton(NxCCDSkeleton* skeleton) override;
    NxCCDSkeleton* getCCDSkeleton() const override { return m_Core.skeleton; }
    NxReal getSkinWidth() const override { return m_Core.skinWidth; }

protected:
    BulletShapeCore m_Core;
};

class BulletSphereShape : public BulletShapeOf<NxSphereShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    void setRadius(NxReal radius) override;
    NxReal getRadius() const override { return m_Core.radius; }
};

class BulletBoxShape : public BulletShapeOf<NxBoxShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    void setDimensions(const NxVec3& halfExtents) override;
    NxVec3 getDimensions() const override { return m_Core.halfExtents; }
};

class BulletCapsuleShape : public BulletShapeOf<NxCapsuleShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    void setDimensions(NxReal radius, NxReal height) override;
    void setRadius(NxReal radius) override { setDimensions(radius, m_Core.height); }
    NxReal getRadius() const override { return m_Core.radius; }
    void setHeight(NxReal height) override { setDimensions(m_Core.radius, height); }
    NxReal getHeight() const override { return m_Core.height; }
    void setFlags(NxU32 flags) override { m_Core.capsuleFlags = flags; }
    NxU32 getFlags() const override { return m_Core.capsuleFlags; }
};

class BulletConvexShape : public BulletShapeOf<NxConvexShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    NxConvexMesh& getConvexMesh() override { return *m_Core.convexMesh; }
    bool saveToDesc(NxConvexShapeDesc& desc) const override;
};

class BulletTriangleMeshShape : public BulletShapeOf<NxTriangleMeshShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    NxTriangleMesh& getTriangleMesh() override { return *m_Core.triangleMesh; }
    bool saveToDesc(NxTriangleMeshShapeDesc& desc) const override;
};

class BulletHeightFieldShape : public BulletShapeOf<NxHeightFieldShape> {
public:
    using BulletShapeOf::BulletShapeOf;
    NxHeightField& getHeightField() const override { return *m_Core.heightField; }
    NxReal getHeightScale() const override { return m_Core.heightScale; }
    NxReal getRowScale() const override { return m_Core.rowScale; }
    NxReal getColumnScale() const override { return m_Core.columnScale; }
};

// The core of a kit shape made by this kit (null for any other).
BulletShapeCore* CoreOf(NxShape& shape);
// Makes the shape of the description's kind; null for a kind this kit does not make.
std::unique_ptr<NxShape> MakeBulletShape(BulletActor& actor, const NxShapeDesc& desc, uint32_t serial);
