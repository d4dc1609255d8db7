/*
 * Keeps a cloth's particles in arrays that share one index and declares the solver that moves
 * them. Callers advance time through Step, while the private Substep works on a step length h and
 * the Project methods each handle one kind of constraint. Settings are public fields, whereas
 * particle state is reached through methods. The scene, shapes and actors are referred to but not
 * owned.
 */
#pragma once

#include "External/physicskit/NxCloth.h"

#include <cstdint>
#include <vector>

class NxActor;
class NxHeightField;
class NxTriangleMesh;

// The particles, constraints and settings of one kit cloth, stepped by position-based
// dynamics: predicted positions are projected onto stretch, bending, volume, constraint
// sphere, attachment and collision constraints, and velocities follow from the projection.
class NxClothSimulation {
public:
    // The scene is kept by reference, so it must outlive this object.
    NxClothSimulation(NxScene& scene, const NxClothDesc& desc);

    void Step(NxReal elapsedTime, const NxVec3& gravity);
    void WriteReceiveBuffers();

    NxU32 ParticleCount() const { return static_cast<NxU32>(m_Positions.size()); }
    void SetPositions(const void* buffer, NxU32 stride);
    void GetPositions(void* buffer, NxU32 stride) const;
    void SetConstrainPositions(const void* buffer, NxU32 stride);
    void SetConstrainNormals(const void* buffer, NxU32 stride);
    void SetConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 stride);
    void AttachToShape(const NxShape* shape, NxU32 flags);
    void DetachFromShape(const NxShape* shape);
    // Counts attachment records, which equals the number of attached particles only while no
    // particle has two records.
    NxU32 AttachedParticleCount() const { return static_cast<NxU32>(m_Attachments.size()); }
    void AddDirectedForce(const NxVec3& position, const NxVec3& force, NxReal radius, int forceMode);

    void PutToSleep();
    void WakeUp(NxReal counter);
    bool IsSleeping() const { return m_Sleeping; }
    NxReal SleepLinearVelocity() const { return m_SleepLinearVelocity; }

    // These are plain fields, so writing one runs no code: a new density, for instance, does not
    // by itself change m_InverseMasses.
    NxReal bendingStiffness, stretchingStiffness, damping, friction, pressure, tearFactor, attachmentTearFactor;
    NxReal thickness, selfCollisionThickness, density, collisionResponse, attachmentResponse;
    NxU32 flags;
    NxCollisionGroup group;
    NxVec3 externalAcceleration;

private:
    struct Edge {
        NxU32 a, b;
        NxReal rest;
    };
    // The shape pointer does not keep its shape alive, so a record must go before a released shape
    // would be dereferenced.
    struct Attachment {
        NxU32 particle;
        const NxShape* shape;
        NxVec3 local;
        NxU32 flags;
    };
    struct Collidable {
        const NxShape* shape;
        NxActor* actor;
        // Both transforms describe one placement, so whoever changes pose must also renew inverse.
        NxMat34 pose, inverse;
        int type;
        NxVec3 halfExtents;
        NxReal radius, halfHeight;
        NxReal invActorMass;
        // Triangle meshes and height fields collide with their surfaces, in the shape's frame.
        const NxTriangleMesh* mesh = nullptr;
        const NxHeightField* heightField = nullptr;
        // Scales of 1 leave the height field's dimensions unchanged.
        NxReal heightScale = 1, rowScale = 1, columnScale = 1;
        // The mesh's bounds in its frame: particles away from them skip its triangles.
        NxVec3 meshMin = NxVec3(), meshMax = NxVec3();
    };

    void BuildConstraints();
    void ComputeMasses();
    NxReal CurrentVolume() const;
    void Substep(NxReal h, const NxVec3& gravity);
    void ProjectDistance(const Edge& edge, NxReal stiffness);
    void ProjectVolume();
    void ProjectSkinConstraints();
    void ProjectAttachments(NxReal h, bool lastIteration);
    void ProjectCollisions(NxReal h);
    void ProjectSelfCollisions();
    void GatherCollidables();
    // previous is where the particle was before this step: a surface it crossed still holds it.
    bool ShapeContact(const Collidable& shape, const NxVec3& previous, const NxVec3& point, NxReal radius,
                      NxVec3& pushed) const;
    void DropVanishedAttachments();
    void Tear();
    bool SplitVertex(NxU32 vertex, NxU32 towards);
    void ComputeNormals();
    void UpdateSleep(NxReal elapsedTime);
    NxU32 ParticleCapacity() const;

    NxScene& m_Scene;
    NxMeshData m_Receive;
    NxU32 m_SolverIterations;
    NxReal m_SleepLinearVelocity;
    NxReal m_WakeCounter;
    bool m_Sleeping = false;
    bool m_Tearable;

    // Entry i of each array belongs to particle i, and ParticleCount reads only m_Positions, so
    // adding a particle means extending the others too.
    std::vector<NxVec3> m_Positions, m_Predicted, m_Velocities, m_RestPositions, m_Normals;
    // A mass of 2 is stored as 0.5; in position-based dynamics 0 marks a particle that corrections
    // cannot move.
    std::vector<NxReal> m_InverseMasses;
    std::vector<NxU32> m_Triangles;
    std::vector<NxU32> m_Parents;
    std::vector<Edge> m_StretchEdges, m_BendEdges;
    NxReal m_RestVolume = 0;
    NxReal m_MeanEdgeLength = 0;

    std::vector<NxVec3> m_ConstrainPositions, m_ConstrainNormals;
    std::vector<NxClothConstrainCoefficients> m_Coefficients;
    std::vector<Attachment> m_Attachments;
    std::vector<Collidable> m_Collidables;
    std::vector<NxVec3> m_PendingVelocity, m_PendingAcceleration;
    bool m_HasPending = false;
    // Pairs compare by first, then second, so sorting (7,2), (3,5), (7,0) gives (3,5), (7,0),
    // (7,2), with equal keys side by side.
    std::vector<std::pair<uint64_t, NxU32>> m_Cells;
};
