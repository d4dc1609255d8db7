/*
 * Checks cloth descriptions, cooks meshes into a stream and reads them back, and passes the public
 * cloth calls on to the simulation. A mesh description goes through its validity check into a
 * tagged stream, and the loader checks that stream again before it builds a mesh. A scene makes
 * its cloth set on the first valid cloth description and hands every time step to it together with
 * the scene's gravity. The set owns the cloths and each cloth owns one simulation, which holds the
 * adjustable settings, so setters write and getters read the very values the solver uses.
 */
#include "External/physicskit/NxCloth.h"

#include "External/physicskit/NxClothSimulation.h"
#include "External/physicskit/NxPhysicsSDK.h"

#include <algorithm>
#include <cstring>

namespace {

const NxU32 kClothStreamTag = 0x48544C43;  // "CLTH"
// The loader takes this exact number and nothing else, so a change to the stream layout needs a
// new value here.
const NxU32 kClothStreamVersion = 1;
// Cloth meshes index their vertices with 16 bits.
const NxU32 kMaxClothVertices = 0x10000;
// Tested on cooking and again on loading, where it bounds the index allocation: a damaged count
// can ask for at most 0x100000 * 3 entries.
const NxU32 kMaxClothTriangles = 0x100000;

// Reads one corner at either index width and widens it to 32 bits. Going through memcpy allows
// strides that leave an index unaligned, and the offset is multiplied as size_t rather than in 32
// bits.
NxU32 TriangleIndex(const NxClothMeshDesc& desc, NxU32 triangle, int corner) {
    const uint8_t* base = static_cast<const uint8_t*>(desc.triangles) + size_t(triangle) * desc.triangleStrideBytes;
    if (desc.flags & NX_CLOTH_MESH_16_BIT_INDICES) {
        NxU16 index;
        std::memcpy(&index, base + corner * sizeof(NxU16), sizeof(index));
        return index;
    }
    NxU32 index;
    std::memcpy(&index, base + corner * sizeof(NxU32), sizeof(index));
    return index;
}

bool Finite(NxReal value) { return std::isfinite(value); }

}  // namespace

// Counts, pointers and strides are tested first because the loop at the end reads the caller's
// memory through them.
bool NxClothMeshDesc::isValid() const {
    if (numVertices == 0 || numVertices > kMaxClothVertices || numTriangles == 0 || numTriangles > kMaxClothTriangles) {
        return false;
    }
    if (!points || !triangles || pointStrideBytes < sizeof(NxVec3)) return false;
    const NxU32 indexSize = (flags & NX_CLOTH_MESH_16_BIT_INDICES) ? sizeof(NxU16) : sizeof(NxU32);
    // Triangles may lie further apart than their three indices but may not overlap: the least
    // stride is 6 bytes for 16-bit indices and 12 for 32-bit ones.
    if (triangleStrideBytes < 3 * indexSize) return false;
    for (NxU32 t = 0; t < numTriangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            if (TriangleIndex(*this, t, corner) >= numVertices) return false;
        }
    }
    return true;
}

// The simulation's constructor uses the mesh without a null test, so a description has to pass
// here before a cloth is made from it.
bool NxClothDesc::isValid() const {
    // Zero thickness, stretching stiffness and density are boundary values the kit takes.
    if (!clothMesh || !globalPose.isFinite()) return false;
    const NxReal values[] = {thickness, selfCollisionThickness, density, bendingStiffness, stretchingStiffness,
                             dampingCoefficient, friction, pressure, tearFactor, collisionResponseCoefficient,
                             attachmentResponseCoefficient, attachmentTearFactor};
    for (NxReal value : values) {
        // NaN fails every comparison and would slip past value < 0, hence the separate finite
        // test.
        if (!Finite(value) || value < 0) return false;
    }
    if (bendingStiffness > 1 || stretchingStiffness > 1 || dampingCoefficient > 1 || friction > 1) return false;
    // An edge tears once it is longer than tearFactor times its rest length, so at 1 the slightest
    // stretch would split the cloth.
    if ((flags & NX_CLF_TEARABLE) && tearFactor <= 1) return false;
    if (attachmentTearFactor < 1 || solverIterations < 1) return false;
    if (!externalAcceleration.isFinite() || !Finite(wakeUpCounter)) return false;
    // The buffer must hold at least the untorn mesh; what is left over is room for tearing. With
    // 100 vertices and maxVertices of 120, at most 20 splits can follow.
    if (meshData.verticesPosBegin && meshData.maxVertices < clothMesh->getVertexCount()) return false;
    // maxIndices counts indices, not triangles: 200 triangles need 600. Tearing renumbers corners
    // without adding triangles, so this need does not grow.
    if (meshData.indicesBegin && meshData.maxIndices < clothMesh->getTriangles().size()) return false;
    return true;
}

// Nothing is written for an invalid description. The order and width of the fields must match what
// NxCreateClothMeshFromStream reads.
bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream) {
    if (!desc.isValid()) return false;
    stream.storeDword(kClothStreamTag).storeDword(kClothStreamVersion);
    // The 16-bit flag describes the caller's index buffer. Indices are stored as dwords here
    // whatever their source width, so just the tearable bit goes into the stream.
    stream.storeDword(desc.flags & (NX_CLOTH_MESH_TEARABLE)).storeDword(desc.numVertices).storeDword(desc.numTriangles);
    for (NxU32 i = 0; i < desc.numVertices; ++i) {
        NxVec3 point;
        std::memcpy(&point, static_cast<const uint8_t*>(desc.points) + size_t(i) * desc.pointStrideBytes, sizeof(point));
        stream.storeFloat(point.x).storeFloat(point.y).storeFloat(point.z);
    }
    for (NxU32 t = 0; t < desc.numTriangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) stream.storeDword(TriangleIndex(desc, t, corner));
    }
    // Closing tag: a stream cut short reads zeros here.
    stream.storeDword(kClothStreamTag);
    return true;
}

// Each failure returns null before a mesh object exists, so there is nothing to clean up. A mesh
// that is returned belongs to the caller, to be given back through releaseClothMesh.
NxClothMesh* NxCreateClothMeshFromStream(const NxStream& stream) {
    if (stream.readDword() != kClothStreamTag || stream.readDword() != kClothStreamVersion) return nullptr;
    NxU32 flags = stream.readDword();
    NxU32 vertexCount = stream.readDword();
    NxU32 triangleCount = stream.readDword();
    if (vertexCount == 0 || vertexCount > kMaxClothVertices || triangleCount == 0 || triangleCount > kMaxClothTriangles) {
        return nullptr;
    }
    std::vector<NxVec3> vertices(vertexCount);
    for (NxVec3& v : vertices) {
        v.x = stream.readFloat();
        v.y = stream.readFloat();
        v.z = stream.readFloat();
        if (!v.isFinite()) return nullptr;
    }
    std::vector<NxU32> triangles(size_t(triangleCount) * 3);
    for (NxU32& index : triangles) {
        index = stream.readDword();
        // The simulation indexes its particle arrays with these values unchecked, so an index out
        // of range has to stop here.
        if (index >= vertexCount) return nullptr;
    }
    // Zeros from a short stream would pass as finite coordinates and as the valid index 0; this
    // last dword is what tells such a stream from a whole one.
    if (stream.readDword() != kClothStreamTag) return nullptr;
    return new NxClothMesh(std::move(vertices), std::move(triangles), flags);
}

NxClothMesh* NxPhysicsSDK::createClothMesh(const NxStream& stream) { return NxCreateClothMeshFromStream(stream); }

// The simulation works on its own copies of the vertices and triangles, but a cloth made from this
// mesh still hands out the bare pointer through getClothMesh, which must not be used after this.
void NxPhysicsSDK::releaseClothMesh(NxClothMesh& mesh) { delete &mesh; }

// Returns null for an invalid description, and then leaves the set uncreated too. The cloth
// belongs to the scene's set, so it is released through releaseCloth rather than deleted.
NxCloth* NxScene::createCloth(const NxClothDesc& desc) {
    if (!desc.isValid()) return nullptr;
    if (!m_ClothSet) m_ClothSet = std::make_shared<NxClothSet>();
    return m_ClothSet->create(*this, desc);
}

void NxScene::releaseCloth(NxCloth& cloth) {
    if (m_ClothSet) m_ClothSet->release(cloth);
}

NxU32 NxScene::getNbCloths() const { return m_ClothSet ? m_ClothSet->size() : 0; }

// The array is the set's own pointer vector: creating or releasing a cloth can move it or shift
// its entries, so fetch it again afterwards.
NxCloth** NxScene::getCloths() { return m_ClothSet ? m_ClothSet->data() : nullptr; }

void NxScene::simulateCloths(NxReal elapsedTime) {
    if (!m_ClothSet || m_ClothSet->size() == 0) return;
    NxVec3 gravity;
    getGravity(gravity);
    m_ClothSet->step(elapsedTime, gravity);
}

// Entry i of both vectors stands for the same cloth, and release depends on that. The second
// vector lets data() give out a plain pointer array; the cloths keep their addresses when either
// vector grows.
NxCloth* NxClothSet::create(NxScene& scene, const NxClothDesc& desc) {
    m_Cloths.push_back(std::make_unique<NxCloth>(scene, desc));
    m_Pointers.push_back(m_Cloths.back().get());
    return m_Pointers.back();
}

// The index is taken before the first erase, which invalidates the iterator. Erasing the owning
// entry destroys the cloth, so the caller's reference is dead once this returns true.
bool NxClothSet::release(NxCloth& cloth) {
    auto found = std::find(m_Pointers.begin(), m_Pointers.end(), &cloth);
    if (found == m_Pointers.end()) return false;
    size_t index = static_cast<size_t>(found - m_Pointers.begin());
    m_Pointers.erase(found);
    m_Cloths.erase(m_Cloths.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void NxClothSet::step(NxReal elapsedTime, const NxVec3& gravity) {
    for (NxCloth* cloth : m_Pointers) cloth->step(elapsedTime, gravity);
}

NxCloth::NxCloth(NxScene& scene, const NxClothDesc& desc)
    : userData(desc.userData),
      m_Scene(scene),
      m_Mesh(desc.clothMesh),
      m_Simulation(std::make_unique<NxClothSimulation>(scene, desc)) {}

// Defined here because the header just forward-declares NxClothSimulation, and unique_ptr needs
// the complete type to delete it.
NxCloth::~NxCloth() = default;

NxU32 NxCloth::getNumberOfParticles() const { return m_Simulation->ParticleCount(); }

// Values outside a setting's range are clamped to it.
namespace {
// NaN would pass through min and max unchanged, so non-finite input is caught first. It becomes
// the low end, and that includes positive infinity.
NxReal Clamped(NxReal value, NxReal low, NxReal high) {
    if (!std::isfinite(value)) return low;
    return std::min(std::max(value, low), high);
}
}  // namespace

void NxCloth::setBendingStiffness(NxReal value) { m_Simulation->bendingStiffness = Clamped(value, 0, 1); }
NxReal NxCloth::getBendingStiffness() const { return m_Simulation->bendingStiffness; }
void NxCloth::setStretchingStiffness(NxReal value) { m_Simulation->stretchingStiffness = Clamped(value, 0, 1); }
NxReal NxCloth::getStretchingStiffness() const { return m_Simulation->stretchingStiffness; }
void NxCloth::setDampingCoefficient(NxReal value) { m_Simulation->damping = Clamped(value, 0, 1); }
NxReal NxCloth::getDampingCoefficient() const { return m_Simulation->damping; }
void NxCloth::setFriction(NxReal value) { m_Simulation->friction = Clamped(value, 0, 1); }
NxReal NxCloth::getFriction() const { return m_Simulation->friction; }
void NxCloth::setPressure(NxReal value) { m_Simulation->pressure = Clamped(value, 0, NX_MAX_REAL); }
NxReal NxCloth::getPressure() const { return m_Simulation->pressure; }
void NxCloth::setTearFactor(NxReal value) { m_Simulation->tearFactor = Clamped(value, 1, NX_MAX_REAL); }
NxReal NxCloth::getTearFactor() const { return m_Simulation->tearFactor; }
void NxCloth::setAttachmentTearFactor(NxReal value) {
    m_Simulation->attachmentTearFactor = Clamped(value, 1, NX_MAX_REAL);
}
NxReal NxCloth::getAttachmentTearFactor() const { return m_Simulation->attachmentTearFactor; }
void NxCloth::setThickness(NxReal value) { m_Simulation->thickness = Clamped(value, 0, NX_MAX_REAL); }
NxReal NxCloth::getThickness() const { return m_Simulation->thickness; }
void NxCloth::setSelfCollisionThickness(NxReal value) {
    m_Simulation->selfCollisionThickness = Clamped(value, 0, NX_MAX_REAL);
}
NxReal NxCloth::getSelfCollisionThickness() const { return m_Simulation->selfCollisionThickness; }
NxReal NxCloth::getDensity() const { return m_Simulation->density; }
void NxCloth::setCollisionResponseCoefficient(NxReal value) {
    m_Simulation->collisionResponse = Clamped(value, 0, NX_MAX_REAL);
}
NxReal NxCloth::getCollisionResponseCoefficient() const { return m_Simulation->collisionResponse; }
void NxCloth::setAttachmentResponseCoefficient(NxReal value) {
    m_Simulation->attachmentResponse = Clamped(value, 0, 1);
}
NxReal NxCloth::getAttachmentResponseCoefficient() const { return m_Simulation->attachmentResponse; }
// Setting NX_CLF_TEARABLE here has an effect just for a mesh cooked with NX_CLOTH_MESH_TEARABLE,
// which the simulation notes once at construction.
void NxCloth::setFlags(NxU32 flags) { m_Simulation->flags = flags; }
NxU32 NxCloth::getFlags() const { return m_Simulation->flags; }
void NxCloth::setGroup(NxCollisionGroup group) { m_Simulation->group = group; }
NxCollisionGroup NxCloth::getGroup() const { return m_Simulation->group; }
// A non-finite vector is ignored and the old value stays, unlike the scalar setters, which fall to
// their lower bound.
void NxCloth::setExternalAcceleration(const NxVec3& acceleration) {
    if (acceleration.isFinite()) m_Simulation->externalAcceleration = acceleration;
}
NxVec3 NxCloth::getExternalAcceleration() const { return m_Simulation->externalAcceleration; }

void NxCloth::putToSleep() { m_Simulation->PutToSleep(); }
void NxCloth::wakeUp(NxReal wakeCounterValue) { m_Simulation->WakeUp(wakeCounterValue); }
bool NxCloth::isSleeping() const { return m_Simulation->IsSleeping(); }
NxReal NxCloth::getSleepLinearVelocity() const { return m_Simulation->SleepLinearVelocity(); }

void NxCloth::attachToShape(const NxShape* shape, NxU32 attachmentFlags) {
    m_Simulation->AttachToShape(shape, attachmentFlags);
}
void NxCloth::detachFromShape(const NxShape* shape) { m_Simulation->DetachFromShape(shape); }
NxU32 NxCloth::getNbAttachedParticles() const { return m_Simulation->AttachedParticleCount(); }
void NxCloth::addDirectedForceAtPos(const NxVec3& position, const NxVec3& force, NxReal radius, int forceMode) {
    m_Simulation->AddDirectedForce(position, force, radius, forceMode);
}

// The buffer needs getNumberOfParticles entries, a count that grows when the cloth tears, so ask
// for it again before each call.
void NxCloth::setPositions(const void* buffer, NxU32 byteStride) { m_Simulation->SetPositions(buffer, byteStride); }
void NxCloth::getPositions(void* buffer, NxU32 byteStride) const { m_Simulation->GetPositions(buffer, byteStride); }
void NxCloth::setConstrainPositions(const void* buffer, NxU32 byteStride) {
    m_Simulation->SetConstrainPositions(buffer, byteStride);
}
void NxCloth::setConstrainNormals(const void* buffer, NxU32 byteStride) {
    m_Simulation->SetConstrainNormals(buffer, byteStride);
}
void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride) {
    m_Simulation->SetConstrainCoefficients(coefficients, byteStride);
}

void NxCloth::step(NxReal elapsedTime, const NxVec3& gravity) { m_Simulation->Step(elapsedTime, gravity); }
