/*
 * Implements the SDK object that owns the scenes, meshes, skeletons and height fields, and
 * publishes it, with the cooking functions, as a table of function pointers. Creation goes through
 * the table: the version and description are checked before an SDK is built. Each create method
 * validates its input, stores the new object in a list of unique pointers and hands out the raw
 * pointer; the release methods find the object by address and refuse one that is not in the list.
 * Cooking keeps its state in two globals, so it has to be initialized before a mesh is cooked.
 */
#include "External/physicskit/Bullet/BulletPhysicsSDK.h"

#include "External/physicskit/Bullet/BulletScene.h"
#include "External/physicskit/NxPhysicsKit.h"

#include <algorithm>

namespace {

// Set by InitCooking and cleared by CloseCooking. The pointer is borrowed and may be null, in
// which case cooking errors are dropped.
NxUserOutputStream* gCookingOutput = nullptr;
bool gCookingInitialized = false;

// Guards the index into m_Parameters: NX_PARAMS_NUM_VALUES is the array's length, so it is itself
// out of range.
bool KnownParameter(NxParameter parameter) { return parameter >= 0 && parameter < NX_PARAMS_NUM_VALUES; }

// The version is tested before the description, so a caller with both wrong gets
// NXCE_WRONG_VERSION. The caller owns the returned object and ends it with release().
NxPhysicsSDK* CreateBulletSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                              const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode) {
    NxSDKCreateError error = NXCE_NO_ERROR;
    if (sdkVersion != NX_PHYSICS_SDK_VERSION) {
        error = NXCE_WRONG_VERSION;
    } else if (!desc.isValid()) {
        error = NXCE_DESCRIPTOR_INVALID;
    }
    // Written on success too, so a caller can test the code without looking at the pointer.
    if (errorCode) *errorCode = error;
    if (error != NXCE_NO_ERROR) {
        if (outputStream) {
            outputStream->reportError(NXE_INVALID_PARAMETER, "NxCreatePhysicsSDK: wrong version or invalid description",
                                      __FILE__, __LINE__);
        }
        return nullptr;
    }
    return new BulletPhysicsSDK(allocator, outputStream);
}

bool InitCooking(NxUserAllocator*, NxUserOutputStream* outputStream) {
    gCookingOutput = outputStream;
    gCookingInitialized = true;
    return true;
}

void CloseCooking() {
    gCookingInitialized = false;
    gCookingOutput = nullptr;
}

void CookingError(const char* message) {
    if (gCookingOutput) gCookingOutput->reportError(NXE_INVALID_PARAMETER, message, __FILE__, __LINE__);
}

// Before InitCooking or after CloseCooking this returns false without a message; an invalid
// description returns false with one, if there is a stream.
bool CookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    if (!gCookingInitialized) return false;
    if (BulletCooking::WriteTriangleMesh(desc, stream)) return true;
    CookingError("NxCookTriangleMesh: the mesh description is invalid");
    return false;
}

bool CookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    if (!gCookingInitialized) return false;
    if (BulletCooking::WriteConvexMesh(desc, stream)) return true;
    CookingError("NxCookConvexMesh: no hull could be made from the description");
    return false;
}

// The entries are positional and must keep the order of the members of NxPhysicsKit.
const NxPhysicsKit kBulletKit = {CreateBulletSDK, InitCooking, CloseCooking, CookTriangleMesh, CookConvexMesh};

}  // namespace

const NxPhysicsKit& NxBulletPhysicsKit() { return kBulletKit; }

// Parameters not named here stay at 0, from the initializer in the class.
BulletPhysicsSDK::BulletPhysicsSDK(NxUserAllocator* allocator, NxUserOutputStream* outputStream)
    : m_Allocator(allocator), m_OutputStream(outputStream) {
    m_Parameters[NX_PENALTY_FORCE] = 0.6f;
    m_Parameters[NX_SKIN_WIDTH] = 0.025f;
    m_Parameters[NX_DEFAULT_SLEEP_LIN_VEL_SQUARED] = 0.15f * 0.15f;
    m_Parameters[NX_DEFAULT_SLEEP_ANG_VEL_SQUARED] = 0.14f * 0.14f;
    // A velocity along the contact normal, hence negative; BulletScene::simulate flips the sign,
    // so -2 becomes a threshold of 2 for Bullet.
    m_Parameters[NX_BOUNCE_THRESHOLD] = -2.0f;
    m_Parameters[NX_DYN_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_STA_FRICT_SCALING] = 1.0f;
    m_Parameters[NX_MAX_ANGULAR_VELOCITY] = 7.0f;
    m_Parameters[NX_CONTINUOUS_CD] = 0.0f;
    m_Parameters[NX_CCD_EPSILON] = 0.01f;
    m_Parameters[NX_IMPROVED_SPRING_SOLVER] = 1.0f;
    // The wake counter a body gets when it moves: it sleeps after this long at rest.
    gDeactivationTime = 0.4f;
}

// Scenes go first because the shapes in them use the meshes and count references on them; clearing
// a mesh list earlier would leave those shapes with dangling pointers.
BulletPhysicsSDK::~BulletPhysicsSDK() {
    m_Scenes.clear();
    m_TriangleMeshes.clear();
    m_ConvexMeshes.clear();
    m_Skeletons.clear();
    m_HeightFields.clear();
}

void BulletPhysicsSDK::ReportError(NxErrorCode code, const char* message, const char* file, int line) const {
    if (m_OutputStream) m_OutputStream->reportError(code, message, file, line);
}

// Infinities and NaN are refused, and the old value then stays in force.
bool BulletPhysicsSDK::setParameter(NxParameter parameter, NxReal value) {
    if (!KnownParameter(parameter) || !std::isfinite(value)) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::setParameter: unknown parameter or value not finite");
        return false;
    }
    m_Parameters[parameter] = value;
    return true;
}

NxReal BulletPhysicsSDK::getParameter(NxParameter parameter) const {
    return KnownParameter(parameter) ? m_Parameters[parameter] : 0;
}

NxScene* BulletPhysicsSDK::createScene(const NxSceneDesc& desc) {
    if (!desc.isValid()) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::createScene: the scene description is invalid");
        return nullptr;
    }
    m_Scenes.push_back(std::make_unique<BulletScene>(*this, desc));
    return m_Scenes.back().get();
}

NxScene* BulletPhysicsSDK::getScene(NxU32 index) { return index < m_Scenes.size() ? m_Scenes[index].get() : nullptr; }

// Compares addresses without touching the object, so a pointer from another SDK is refused with
// the message in what. Erasing the entry destroys the object.
template <class T>
bool BulletPhysicsSDK::ReleaseFrom(std::vector<std::unique_ptr<T>>& list, const void* object, const char* what) {
    auto found = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<T>& item) { return item.get() == object; });
    if (found == list.end()) {
        ReportError(NXE_INVALID_PARAMETER, what, __FILE__, __LINE__);
        return false;
    }
    // A mesh in use stays in its list and remains valid; the caller has to release the shapes
    // first and then call again.
    if ((*found)->getReferenceCount() != 0) {
        ReportError(NXE_INVALID_OPERATION, "PhysicsSDK: a mesh is released while shapes still use it", __FILE__, __LINE__);
        return false;
    }
    list.erase(found);
    return true;
}

// Destroys the scene together with its actors; pointers to them are dead afterwards.
void BulletPhysicsSDK::releaseScene(NxScene& scene) {
    auto found = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](const auto& item) { return item.get() == &scene; });
    if (found == m_Scenes.end()) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::releaseScene: not a scene of this SDK");
        return;
    }
    m_Scenes.erase(found);
}

NxTriangleMesh* BulletPhysicsSDK::createTriangleMesh(const NxStream& stream) {
    std::unique_ptr<BulletTriangleMesh> mesh = BulletCooking::ReadTriangleMesh(stream);
    if (!mesh) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::createTriangleMesh: the stream holds no cooked mesh");
        return nullptr;
    }
    m_TriangleMeshes.push_back(std::move(mesh));
    return m_TriangleMeshes.back().get();
}

void BulletPhysicsSDK::releaseTriangleMesh(NxTriangleMesh& mesh) {
    ReleaseFrom(m_TriangleMeshes, &mesh, "PhysicsSDK::releaseTriangleMesh: not a mesh of this SDK");
}

NxConvexMesh* BulletPhysicsSDK::createConvexMesh(const NxStream& stream) {
    std::unique_ptr<BulletConvexMesh> mesh = BulletCooking::ReadConvexMesh(stream);
    if (!mesh) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::createConvexMesh: the stream holds no cooked hull");
        return nullptr;
    }
    m_ConvexMeshes.push_back(std::move(mesh));
    return m_ConvexMeshes.back().get();
}

void BulletPhysicsSDK::releaseConvexMesh(NxConvexMesh& mesh) {
    ReleaseFrom(m_ConvexMeshes, &mesh, "PhysicsSDK::releaseConvexMesh: not a hull of this SDK");
}

NxCCDSkeleton* BulletPhysicsSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh) {
    if (!mesh.isValid()) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::createCCDSkeleton: the mesh is invalid");
        return nullptr;
    }
    std::vector<NxVec3> vertices(mesh.numVertices);
    // Points may be interleaved with other data, so the step is counted in bytes: with a stride of
    // 32, point 3 starts at byte 96. The size_t cast keeps the product from wrapping at 32 bits.
    for (NxU32 i = 0; i < mesh.numVertices; ++i) {
        vertices[i] = *reinterpret_cast<const NxVec3*>(static_cast<const unsigned char*>(mesh.points) +
                                                       size_t(i) * mesh.pointStrideBytes);
    }
    m_Skeletons.push_back(std::make_unique<BulletCCDSkeleton>(std::move(vertices)));
    return m_Skeletons.back().get();
}

void BulletPhysicsSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton) {
    ReleaseFrom(m_Skeletons, &skeleton, "PhysicsSDK::releaseCCDSkeleton: not a skeleton of this SDK");
}

NxHeightField* BulletPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc) {
    if (!desc.isValid()) {
        BULLET_KIT_ERROR(*this, NXE_INVALID_PARAMETER, "PhysicsSDK::createHeightField: the description is invalid");
        return nullptr;
    }
    m_HeightFields.push_back(std::make_unique<BulletHeightField>(desc));
    return m_HeightFields.back().get();
}

void BulletPhysicsSDK::releaseHeightField(NxHeightField& heightField) {
    ReleaseFrom(m_HeightFields, &heightField, "PhysicsSDK::releaseHeightField: not a height field of this SDK");
}
