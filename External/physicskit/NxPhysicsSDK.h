/*
 * Declares the root of the physics kit: one abstract object that makes scenes and the mesh data
 * that shapes refer to. A caller gets the object from the free creation function, builds meshes
 * from cooked streams and scenes from descriptions, and hands each thing back through the matching
 * release call. Cloth meshes stand apart, since their two calls are not virtual and so behave
 * alike under any implementation of the class.
 */
#pragma once

#include "External/physicskit/NxScene.h"

class NxClothMesh;

enum NxParameter {
    NX_PENALTY_FORCE = 0,
    NX_SKIN_WIDTH = 1,
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    NX_MAX_ANGULAR_VELOCITY = 7,
    NX_CONTINUOUS_CD = 8,
    NX_CCD_EPSILON = 73,
    NX_IMPROVED_SPRING_SOLVER = 98,
    // One past the highest value, 98, and not the number of names above: a table of 99 entries can
    // be indexed by parameter, with unused slots between 8 and 73.
    NX_PARAMS_NUM_VALUES = 99,
};

enum NxSDKCreateError {
    NXCE_NO_ERROR = 0,
    NXCE_PHYSX_NOT_FOUND = 1,
    NXCE_WRONG_VERSION = 2,
    NXCE_DESCRIPTOR_INVALID = 3,
    NXCE_CONNECTION_ERROR = 4,
    NXCE_RESET_ERROR = 5,
    NXCE_IN_USE_ERROR = 6,
    NXCE_BUNDLE_ERROR = 7,
};

enum NxSDKCreationFlag { NX_SDKF_NO_HARDWARE = 0x80000000 };

// Seven words; only their presence matters to a software kit.
struct NxPhysicsSDKDesc {
    NxU32 hwPageSize = 65536;
    NxU32 hwPageMax = 256;
    NxU32 hwConvexMax = 2048;
    NxU32 cookerThreadMask = 0;
    NxU32 flags = NX_SDKF_NO_HARDWARE;
    NxU32 gpuHeapSize = 128;
    NxU32 meshCacheSize = 0xFFFFFFFF;
    void setToDefault() { *this = NxPhysicsSDKDesc(); }
    // Only a zero hwPageSize is refused; the other six words are not looked at.
    bool isValid() const { return hwPageSize > 0; }
};

class NxPhysicsSDK {
public:
    virtual ~NxPhysicsSDK() = default;
    virtual void release() = 0;
    // Answers false for an unknown parameter or a value it refuses.
    virtual bool setParameter(NxParameter parameter, NxReal value) = 0;
    virtual NxReal getParameter(NxParameter parameter) const = 0;

    virtual NxScene* createScene(const NxSceneDesc& desc) = 0;
    virtual void releaseScene(NxScene& scene) = 0;
    virtual NxU32 getNbScenes() const = 0;
    virtual NxScene* getScene(NxU32 index) = 0;

    // Read from a stream written by the cooking; null for a stream it cannot read.
    virtual NxTriangleMesh* createTriangleMesh(const NxStream& stream) = 0;
    virtual void releaseTriangleMesh(NxTriangleMesh& mesh) = 0;
    virtual NxU32 getNbTriangleMeshes() const = 0;
    virtual NxConvexMesh* createConvexMesh(const NxStream& stream) = 0;
    virtual void releaseConvexMesh(NxConvexMesh& mesh) = 0;
    virtual NxU32 getNbConvexMeshes() const = 0;
    virtual NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) = 0;
    virtual void releaseCCDSkeleton(NxCCDSkeleton& skeleton) = 0;
    virtual NxHeightField* createHeightField(const NxHeightFieldDesc& desc) = 0;
    virtual void releaseHeightField(NxHeightField& heightField) = 0;

    virtual NxU32 getInternalVersion() const = 0;

    // Cloth meshes (NxCloth.h) are the kit's own; null for a stream it cannot read.
    NxClothMesh* createClothMesh(const NxStream& stream);
    void releaseClothMesh(NxClothMesh& mesh);
};

// Only the version is required. The default description is a temporary that ends with the calling
// expression, so an implementation that needs it later has to copy it.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator = nullptr,
                                 NxUserOutputStream* outputStream = nullptr,
                                 const NxPhysicsSDKDesc& desc = NxPhysicsSDKDesc(),
                                 NxSDKCreateError* errorCode = nullptr);
