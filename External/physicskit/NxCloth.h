#pragma once

#include "External/physicskit/NxFoundation.h"

#include <memory>
#include <vector>

// Cloth is the kit's own position-based simulation on a cooked triangle mesh; it runs the
// same over every scene implementation (the rigid-body engine has no tearable cloth).
class NxScene;
class NxShape;
class NxClothSimulation;

enum NxClothMeshFlags { NX_CLOTH_MESH_16_BIT_INDICES = 0x2, NX_CLOTH_MESH_TEARABLE = 0x100 };

enum NxClothFlag {
    NX_CLF_PRESSURE = 0x1,
    NX_CLF_STATIC = 0x2,
    NX_CLF_DISABLE_COLLISION = 0x4,
    NX_CLF_SELFCOLLISION = 0x8,
    NX_CLF_GRAVITY = 0x20,
    NX_CLF_BENDING = 0x40,
    NX_CLF_DAMPING = 0x100,
    NX_CLF_COLLISION_TWOWAY = 0x200,
    NX_CLF_TEARABLE = 0x1000,
};

enum NxClothAttachmentFlag { NX_CLOTH_ATTACHMENT_TWOWAY = 0x1, NX_CLOTH_ATTACHMENT_TEARABLE = 0x2 };
enum NxMeshDataFlags { NX_MDF_16_BIT_INDICES = 0x1 };

struct NxClothMeshDesc {
    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
    bool isValid() const;
};

// The cooked mesh: rest positions and a triangle list.
class NxClothMesh {
public:
    NxClothMesh(std::vector<NxVec3> vertices, std::vector<NxU32> triangles, NxU32 flags)
        : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)), m_Flags(flags) {}
    NxU32 getVertexCount() const { return static_cast<NxU32>(m_Vertices.size()); }
    NxU32 getTriangleCount() const { return static_cast<NxU32>(m_Triangles.size() / 3); }
    const std::vector<NxVec3>& getVertices() const { return m_Vertices; }
    const std::vector<NxU32>& getTriangles() const { return m_Triangles; }
    NxU32 getFlags() const { return m_Flags; }

private:
    std::vector<NxVec3> m_Vertices;
    std::vector<NxU32> m_Triangles;
    NxU32 m_Flags;
};

// Writes the mesh in the kit's cloth stream form; false for an invalid description.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);
// Null for a stream that does not hold a whole, consistent cloth mesh.
NxClothMesh* NxCreateClothMeshFromStream(const NxStream& stream);

// Receive buffers in caller memory, written after every step; counters too.
struct NxMeshData {
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    NxU32 verticesPosByteStride = 0;
    NxU32 verticesNormalByteStride = 0;
    NxU32 maxVertices = 0;
    NxU32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    NxU32 indicesByteStride = 0;
    NxU32 maxIndices = 0;
    NxU32* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    NxU32 parentIndicesByteStride = 0;
    NxU32 maxParentIndices = 0;
    NxU32* numParentIndicesPtr = nullptr;
    NxU32 flags = 0;
};

struct NxClothDesc {
    NxClothMesh* clothMesh = nullptr;
    NxMat34 globalPose;
    NxReal thickness = 0.01f;
    NxReal selfCollisionThickness = 0.2f;
    NxReal density = 1;
    NxReal bendingStiffness = 1;
    NxReal stretchingStiffness = 1;
    NxReal hardStretchLimitationFactor = 1;
    NxReal dampingCoefficient = 0.5f;
    NxReal friction = 0.5f;
    NxReal pressure = 1;
    NxReal tearFactor = 1.5f;
    NxReal collisionResponseCoefficient = 0.2f;
    NxReal attachmentResponseCoefficient = 0.2f;
    NxReal attachmentTearFactor = 1.5f;
    NxReal toFluidResponseCoefficient = 1;
    NxReal fromFluidResponseCoefficient = 1;
    NxReal minAdhereVelocity = 1;
    NxU32 solverIterations = 5;
    NxU32 hierarchicalSolverIterations = 2;
    NxVec3 externalAcceleration;
    NxVec3 windAcceleration;
    NxReal wakeUpCounter = 0.4f;
    // Below 0: the kit's default.
    NxReal sleepLinearVelocity = -1;
    NxMeshData meshData;
    NxCollisionGroup collisionGroup = 0;
    NxReal relativeGridSpacing = 0.25f;
    NxU32 flags = NX_CLF_GRAVITY;
    void* userData = nullptr;
    const char* name = nullptr;
    void setToDefault() { *this = NxClothDesc(); }
    bool isValid() const;
};

// Per-particle limits around the constraint positions of a skinned cloth.
struct NxClothConstrainCoefficients {
    NxReal maxDistance = 0;
    NxReal maxDistanceBias = 0;
    NxReal collisionSphereRadius = 0;
    NxReal collisionSphereDistance = 0;
};

class NxCloth {
public:
    NxCloth(NxScene& scene, const NxClothDesc& desc);
    ~NxCloth();
    NxCloth(const NxCloth&) = delete;
    NxCloth& operator=(const NxCloth&) = delete;

    NxScene& getScene() const { return m_Scene; }
    NxClothMesh* getClothMesh() const { return m_Mesh; }
    NxU32 getNumberOfParticles() const;

    void setBendingStiffness(NxReal value);
    NxReal getBendingStiffness() const;
    void setStretchingStiffness(NxReal value);
    NxReal getStretchingStiffness() const;
    void setDampingCoefficient(NxReal value);
    NxReal getDampingCoefficient() const;
    void setFriction(NxReal value);
    NxReal getFriction() const;
    void setPressure(NxReal value);
    NxReal getPressure() const;
    void setTearFactor(NxReal value);
    NxReal getTearFactor() const;
    void setAttachmentTearFactor(NxReal value);
    NxReal getAttachmentTearFactor() const;
    void setThickness(NxReal value);
    NxReal getThickness() const;
    void setSelfCollisionThickness(NxReal value);
    NxReal getSelfCollisionThickness() const;
    NxReal getDensity() const;
    void setCollisionResponseCoefficient(NxReal value);
    NxReal getCollisionResponseCoefficient() const;
    void setAttachmentResponseCoefficient(NxReal value);
    NxReal getAttachmentResponseCoefficient() const;
    void setFlags(NxU32 flags);
    NxU32 getFlags() const;
    void setGroup(NxCollisionGroup group);
    NxCollisionGroup getGroup() const;
    void setExternalAcceleration(const NxVec3& acceleration);
    NxVec3 getExternalAcceleration() const;

    void putToSleep();
    void wakeUp(NxReal wakeCounterValue = 0.4f);
    bool isSleeping() const;
    NxReal getSleepLinearVelocity() const;

    // Attaches the particles inside the shape (or within the thickness of it); flags from
    // NxClothAttachmentFlag.
    void attachToShape(const NxShape* shape, NxU32 attachmentFlags);
    void detachFromShape(const NxShape* shape);
    NxU32 getNbAttachedParticles() const;
    void addDirectedForceAtPos(const NxVec3& position, const NxVec3& force, NxReal radius, int forceMode);

    // Buffers of one entry per particle, stride bytes apart.
    void setPositions(const void* buffer, NxU32 byteStride);
    void getPositions(void* buffer, NxU32 byteStride) const;
    void setConstrainPositions(const void* buffer, NxU32 byteStride);
    void setConstrainNormals(const void* buffer, NxU32 byteStride);
    void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride);

    // One step of the scene it lives in; the receive buffers are written after it.
    void step(NxReal elapsedTime, const NxVec3& gravity);

    void* userData = nullptr;

private:
    NxScene& m_Scene;
    NxClothMesh* m_Mesh;
    std::unique_ptr<NxClothSimulation> m_Simulation;
};

// The cloths of one scene.
class NxClothSet {
public:
    NxCloth* create(NxScene& scene, const NxClothDesc& desc);
    // False when the cloth is not one of this set's.
    bool release(NxCloth& cloth);
    NxU32 size() const { return static_cast<NxU32>(m_Pointers.size()); }
    NxCloth** data() { return m_Pointers.data(); }
    void step(NxReal elapsedTime, const NxVec3& gravity);

private:
    std::vector<std::unique_ptr<NxCloth>> m_Cloths;
    std::vector<NxCloth*> m_Pointers;
};
