/*
 * Declares the SDK object that owns everything created through it. The lists hold unique pointers,
 * so an object's address stays the same while its list grows and the raw pointers handed out
 * remain valid until release. Errors from the SDK and from its scenes go through ReportError to
 * one optional stream.
 */
#pragma once

#include "External/physicskit/Bullet/BulletMeshes.h"
#include "External/physicskit/NxPhysicsSDK.h"

#include <memory>
#include <vector>

class BulletScene;

class BulletPhysicsSDK : public NxPhysicsSDK {
public:
    BulletPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* outputStream);
    ~BulletPhysicsSDK() override;

    // The object must have been made with new, as the kit's create function does, and must not be
    // used after this call.
    void release() override { delete this; }
    bool setParameter(NxParameter parameter, NxReal value) override;
    NxReal getParameter(NxParameter parameter) const override;

    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxU32 getNbScenes() const override { return static_cast<NxU32>(m_Scenes.size()); }
    NxScene* getScene(NxU32 index) override;

    NxTriangleMesh* createTriangleMesh(const NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    NxU32 getNbTriangleMeshes() const override { return static_cast<NxU32>(m_TriangleMeshes.size()); }
    NxConvexMesh* createConvexMesh(const NxStream& stream) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;
    NxU32 getNbConvexMeshes() const override { return static_cast<NxU32>(m_ConvexMeshes.size()); }
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton) override;
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc) override;
    void releaseHeightField(NxHeightField& heightField) override;
    NxU32 getInternalVersion() const override { return NX_PHYSICS_SDK_VERSION; }

    // The user's error stream, when there is one.
    void ReportError(NxErrorCode code, const char* message, const char* file, int line) const;

private:
    template <class T>
    bool ReleaseFrom(std::vector<std::unique_ptr<T>>& list, const void* object, const char* what);

    // Both pointers are borrowed: the destructor does not free them, and the stream has to outlive
    // the SDK.
    NxUserAllocator* m_Allocator;
    NxUserOutputStream* m_OutputStream;
    // Indexed by NxParameter and zeroed here, so a parameter without a default in the constructor
    // reads as 0.
    NxReal m_Parameters[NX_PARAMS_NUM_VALUES] = {};
    std::vector<std::unique_ptr<BulletScene>> m_Scenes;
    std::vector<std::unique_ptr<BulletTriangleMesh>> m_TriangleMeshes;
    std::vector<std::unique_ptr<BulletConvexMesh>> m_ConvexMeshes;
    std::vector<std::unique_ptr<BulletCCDSkeleton>> m_Skeletons;
    std::vector<std::unique_ptr<BulletHeightField>> m_HeightFields;
};

// A macro so that __FILE__ and __LINE__ name the place of the error and not ReportError itself.
#define BULLET_KIT_ERROR(sdk, code, message) (sdk).ReportError((code), (message), __FILE__, __LINE__)
