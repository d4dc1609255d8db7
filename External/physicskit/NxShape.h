/*
 * Declares the shapes that give actors their form, in two parallel families. Description classes
 * are plain data that a caller fills in and that can be checked before use; shape classes are the
 * live interfaces, with common calls for pose, flags, material and ray tests in the base and sizes
 * in each kind. The type set by a description's constructor ties the two together. Code holding
 * only a base shape reaches the kind's own calls through the is... functions, which answer null
 * when the kind is another one.
 */
#pragma once

#include "External/physicskit/NxMeshes.h"

class NxActor;
class NxShape;

enum NxShapeType {
    NX_SHAPE_PLANE = 0,
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
};

enum NxShapeFlag {
    NX_TRIGGER_ON_ENTER = 0x1,
    NX_TRIGGER_ON_LEAVE = 0x2,
    NX_TRIGGER_ON_STAY = 0x4,
    // The three trigger bits together: 0x1 + 0x2 + 0x4 = 0x7. Testing a shape's flags against it
    // tells whether it is a trigger of any sort.
    NX_TRIGGER_ENABLE = 0x7,
    NX_SF_VISUALIZATION = 0x8,
    NX_SF_DISABLE_COLLISION = 0x10,
    NX_SF_DISABLE_RAYCASTING = 0x40,
    NX_SF_DYNAMIC_DYNAMIC_CCD = 0x2000,
};

enum NxCapsuleShapeFlag { NX_SWEPT_SHAPE = 0x1 };
enum NxMeshShapeFlag { NX_MESH_SMOOTH_SPHERE_COLLISIONS = 0x1 };

// Which shapes a scene query looks at.
enum NxShapesType { NX_STATIC_SHAPES = 1, NX_DYNAMIC_SHAPES = 2, NX_ALL_SHAPES = 3 };

enum NxRaycastBit {
    NX_RAYCAST_SHAPE = 1 << 0,
    NX_RAYCAST_IMPACT = 1 << 1,
    NX_RAYCAST_NORMAL = 1 << 2,
    NX_RAYCAST_FACE_INDEX = 1 << 3,
    NX_RAYCAST_DISTANCE = 1 << 4,
    NX_RAYCAST_UV = 1 << 5,
    // Bit 6 is not used, so this is 0x80 and not 0x40.
    NX_RAYCAST_MATERIAL = 1 << 7,
};

// A fresh hit has a null shape and zero distance. Zero is also a possible distance for a ray that
// starts on a surface, so go by the query's result, not by the distance.
struct NxRaycastHit {
    NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    NxU32 faceID = 0;
    NxU32 internalFaceID = 0;
    NxReal distance = 0;
    NxReal u = 0, v = 0;
    NxMaterialIndex materialIndex = 0;
    NxU32 flags = 0;
};

// The common part of every shape description. Sizes are validated by each kind: a
// non-finite or negative dimension makes a description invalid.
class NxShapeDesc {
public:
    explicit NxShapeDesc(NxShapeType shapeType) : type(shapeType) {}
    virtual ~NxShapeDesc() = default;
    // Virtual so that a kind can add its own size checks to the common ones; the wheel
    // description, for one, calls this first.
    virtual bool isValid() const;
    virtual void setToDefault();

    // Fixed at construction, so code may choose a cast by it. Being const, it also removes the
    // copy assignment, which is why a shape description cannot reset itself with *this = ... as
    // the scene description does and has to set its fields one at a time.
    const NxShapeType type;
    NxMat34 localPose;
    // Visualization is the only bit set, so by default a shape collides, can be hit by rays and is
    // not a trigger.
    NxU32 shapeFlags = NX_SF_VISUALIZATION;
    NxCollisionGroup group = 0;
    NxMaterialIndex materialIndex = 0;
    NxCCDSkeleton* ccdSkeleton = nullptr;
    NxReal density = 1;
    // No real mass or skin width is negative, so -1 in these two fields means that no value was
    // given.
    NxReal mass = -1;
    NxReal skinWidth = -1;
    void* userData = nullptr;
    // A bare pointer, like userData and ccdSkeleton: the description owns none of them and frees
    // none of them.
    const char* name = nullptr;
};

class NxSphereShapeDesc : public NxShapeDesc {
public:
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
    bool isValid() const override;
    void setToDefault() override;
    NxReal radius = 1;
};

class NxBoxShapeDesc : public NxShapeDesc {
public:
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
    bool isValid() const override;
    void setToDefault() override;
    // The default of 1 along each axis is therefore a box 2 units wide, not 1.
    NxVec3 dimensions{1, 1, 1};  // half extents
};

// Along the local Y axis; height is the distance between the two cap centres.
class NxCapsuleShapeDesc : public NxShapeDesc {
public:
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
    bool isValid() const override;
    void setToDefault() override;
    NxReal radius = 1;
    // The caps come on top of this: the default radius 1 and height 1 make a capsule 1 + 2 * 1 = 3
    // units long from tip to tip.
    NxReal height = 1;
    NxU32 flags = 0;
};

class NxConvexShapeDesc : public NxShapeDesc {
public:
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
    bool isValid() const override;
    void setToDefault() override;
    // Starts null and has to be pointed at a mesh made by the kit. The description has no
    // destructor work for it, so releasing the mesh stays with the caller.
    NxConvexMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
};

class NxTriangleMeshShapeDesc : public NxShapeDesc {
public:
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
    bool isValid() const override;
    void setToDefault() override;
    NxTriangleMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
    NxU32 meshPagingMode = 0;
};

// Rows run along X and columns along Z; a sample's height is scaled by heightScale.
class NxHeightFieldShapeDesc : public NxShapeDesc {
public:
    NxHeightFieldShapeDesc() : NxShapeDesc(NX_SHAPE_HEIGHTFIELD) {}
    bool isValid() const override;
    void setToDefault() override;
    NxHeightField* heightField = nullptr;
    // A stored sample of 100 with a heightScale of 0.01 stands 1 unit high.
    NxReal heightScale = 1;
    NxReal rowScale = 1;
    NxReal columnScale = 1;
    NxMaterialIndex materialIndexHighBits = 0;
    NxMaterialIndex holeMaterial = 0;
    NxU32 meshFlags = 0;
};

class NxSphereShape;
class NxBoxShape;
class NxCapsuleShape;
class NxConvexShape;
class NxTriangleMeshShape;
class NxHeightFieldShape;

class NxShape {
public:
    virtual ~NxShape() = default;
    virtual NxActor& getActor() const = 0;
    virtual NxShapeType getType() const = 0;
    virtual void setGroup(NxCollisionGroup group) = 0;
    virtual NxCollisionGroup getGroup() const = 0;
    virtual void setMaterial(NxMaterialIndex index) = 0;
    virtual NxMaterialIndex getMaterial() const = 0;
    virtual void setFlag(NxShapeFlag flag, bool value) = 0;
    virtual bool getFlag(NxShapeFlag flag) const = 0;
    virtual NxU32 getFlags() const = 0;
    virtual void setLocalPose(const NxMat34& pose) = 0;
    virtual NxMat34 getLocalPose() const = 0;
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual void getWorldBounds(NxBounds3& bounds) const = 0;
    // The shape's own ray test, in world space.
    virtual bool raycast(const NxRay& worldRay, NxReal maxDist, NxU32 hintFlags, NxRaycastHit& hit,
                         bool firstHit) const = 0;
    virtual bool checkOverlapSphere(const NxSphere& worldSphere) const = 0;
    virtual void setCCDSkeleton(NxCCDSkeleton* skeleton) = 0;
    virtual NxCCDSkeleton* getCCDSkeleton() const = 0;
    virtual NxReal getSkinWidth() const = 0;

    // Each kind below overrides exactly one of these to return itself, which gives a checked
    // downcast without RTTI. A wheel shape overrides none, so it answers null to all six; tell it
    // by getType.
    virtual NxSphereShape* isSphere() { return nullptr; }
    virtual NxBoxShape* isBox() { return nullptr; }
    virtual NxCapsuleShape* isCapsule() { return nullptr; }
    virtual NxConvexShape* isConvexMesh() { return nullptr; }
    virtual NxTriangleMeshShape* isTriangleMesh() { return nullptr; }
    virtual NxHeightFieldShape* isHeightField() { return nullptr; }

    // Public storage for the application.
    void* userData = nullptr;
};

class NxSphereShape : public NxShape {
public:
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    NxSphereShape* isSphere() override { return this; }
};

class NxBoxShape : public NxShape {
public:
    virtual void setDimensions(const NxVec3& halfExtents) = 0;
    virtual NxVec3 getDimensions() const = 0;
    NxBoxShape* isBox() override { return this; }
};

class NxCapsuleShape : public NxShape {
public:
    virtual void setDimensions(NxReal radius, NxReal height) = 0;
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    virtual void setHeight(NxReal height) = 0;
    virtual NxReal getHeight() const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    NxCapsuleShape* isCapsule() override { return this; }
};

class NxConvexShape : public NxShape {
public:
    virtual NxConvexMesh& getConvexMesh() = 0;
    virtual bool saveToDesc(NxConvexShapeDesc& desc) const = 0;
    NxConvexShape* isConvexMesh() override { return this; }
};

class NxTriangleMeshShape : public NxShape {
public:
    virtual NxTriangleMesh& getTriangleMesh() = 0;
    virtual bool saveToDesc(NxTriangleMeshShapeDesc& desc) const = 0;
    NxTriangleMeshShape* isTriangleMesh() override { return this; }
};

class NxHeightFieldShape : public NxShape {
public:
    virtual NxHeightField& getHeightField() const = 0;
    virtual NxReal getHeightScale() const = 0;
    virtual NxReal getRowScale() const = 0;
    virtual NxReal getColumnScale() const = 0;
    NxHeightFieldShape* isHeightField() override { return this; }
};
