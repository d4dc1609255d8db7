// The kit's validity rules for descriptions: every number finite, no size negative.
#include "External/physicskit/NxPhysicsSDK.h"

namespace {

// The finite test is what stops positive infinity, which would pass the comparison with zero; NaN
// fails either way. Zero itself is accepted.
bool NonNegative(NxReal value) { return std::isfinite(value) && value >= 0; }

// Shared by the plain and convex mesh descriptions. It checks counts, strides and pointers before
// it reads any index, so the loop runs only over an array the description claims to have.
bool ValidTriangleData(NxU32 numVertices, NxU32 numTriangles, NxU32 pointStride, NxU32 triangleStride,
                       const void* points, const void* triangles, bool sixteenBit) {
    if (numVertices == 0 || points == nullptr || pointStride < sizeof(NxVec3)) return false;
    // Points alone are enough: with no triangles the triangle pointer and stride are not looked at
    // and may stay null and zero.
    if (numTriangles == 0) return true;
    // Three indices take 3 * 2 = 6 bytes or 3 * 4 = 12. A larger stride is fine and leaves a gap
    // after each triangle.
    if (triangles == nullptr || triangleStride < (sixteenBit ? 6u : 12u)) return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(triangles);
    for (NxU32 t = 0; t < numTriangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            // The stride counts bytes, so the offset is added to the byte pointer before the cast.
            // With 16-bit indices and a stride of 8, triangle 2 starts at byte 16 and its last
            // corner is at byte 20.
            NxU32 index = sixteenBit ? reinterpret_cast<const NxU16*>(bytes + t * triangleStride)[corner]
                                     : reinterpret_cast<const NxU32*>(bytes + t * triangleStride)[corner];
            // Indices count from 0, so with 4 vertices 3 is the highest allowed and 4 is refused.
            if (index >= numVertices) return false;
        }
    }
    return true;
}

}  // namespace

// Friction has no upper bound here, while restitution must stay within 0..1. The spring pointer
// and flags take no part in the result.
bool NxMaterialDesc::isValid() const {
    return NonNegative(dynamicFriction) && NonNegative(staticFriction) && NonNegative(restitution) &&
           restitution <= 1 && NonNegative(dynamicFrictionV) && NonNegative(staticFrictionV) &&
           dirOfAnisotropy.isFinite() && frictionCombineMode <= NX_CM_MAX && restitutionCombineMode <= NX_CM_MAX;
}

bool NxSimpleTriangleMesh::isValid() const {
    return ValidTriangleData(numVertices, numTriangles, pointStrideBytes, triangleStrideBytes, points, triangles,
                             (flags & NX_MF_16_BIT_INDICES) != 0);
}

bool NxConvexMeshDesc::isValid() const {
    // When the hull is to be computed, the triangle fields are ignored and only the points count.
    // Four is the fewest points that can enclose a volume.
    if (flags & NX_CF_COMPUTE_CONVEX) return numVertices >= 4 && points && pointStrideBytes >= sizeof(NxVec3);
    return ValidTriangleData(numVertices, numTriangles, pointStrideBytes, triangleStrideBytes, points, triangles,
                             (flags & NX_CF_16_BIT_INDICES) != 0);
}

bool NxHeightFieldDesc::isValid() const {
    // Two rows and two columns are the smallest grid with a cell between its samples. The stride
    // may exceed the sample size but not fall below it.
    return nbRows >= 2 && nbColumns >= 2 && format == NX_HF_S16_TM && samples != nullptr &&
           sampleStride >= sizeof(NxHeightFieldSample) && std::isfinite(verticalExtent) && std::isfinite(thickness) &&
           std::isfinite(convexEdgeThreshold);
}

// The group limit matches the 32 rows of NxGroupCollisionMatrix. A skin width of exactly -1 is let
// through as the default marker, and the mass need only be finite because its default is -1 too.
bool NxShapeDesc::isValid() const {
    return localPose.isFinite() && group < 32 && NonNegative(density) && std::isfinite(mass) &&
           (skinWidth == -1 || NonNegative(skinWidth));
}

// The setToDefault of each shape kind in this file calls this first and then sets its own fields.
// The values chosen here pass the base isValid.
void NxShapeDesc::setToDefault() {
    localPose = NxMat34();
    shapeFlags = NX_SF_VISUALIZATION;
    group = 0;
    materialIndex = 0;
    ccdSkeleton = nullptr;
    density = 1;
    mass = -1;
    skinWidth = -1;
    userData = nullptr;
    name = nullptr;
}

// A radius of zero passes; the shared shape fields are checked only once the radius is accepted.
bool NxSphereShapeDesc::isValid() const { return NonNegative(radius) && NxShapeDesc::isValid(); }
void NxSphereShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    radius = 1;
}

bool NxBoxShapeDesc::isValid() const {
    return NonNegative(dimensions.x) && NonNegative(dimensions.y) && NonNegative(dimensions.z) &&
           NxShapeDesc::isValid();
}
void NxBoxShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    dimensions = NxVec3(1, 1, 1);
}

bool NxCapsuleShapeDesc::isValid() const {
    return NonNegative(radius) && NonNegative(height) && NxShapeDesc::isValid();
}
void NxCapsuleShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    radius = 1;
    height = 1;
    flags = 0;
}

bool NxConvexShapeDesc::isValid() const { return meshData != nullptr && NxShapeDesc::isValid(); }
// The mesh is reset to null, so a defaulted description fails isValid until a mesh is assigned.
// The triangle mesh and height field kinds behave the same way.
void NxConvexShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
}

bool NxTriangleMeshShapeDesc::isValid() const { return meshData != nullptr && NxShapeDesc::isValid(); }
void NxTriangleMeshShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
    meshPagingMode = 0;
}

// Unlike radii and box dimensions, the three scales must be strictly positive: 0 is refused.
bool NxHeightFieldShapeDesc::isValid() const {
    return heightField != nullptr && std::isfinite(heightScale) && heightScale > 0 && std::isfinite(rowScale) &&
           rowScale > 0 && std::isfinite(columnScale) && columnScale > 0 && NxShapeDesc::isValid();
}
void NxHeightFieldShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    heightField = nullptr;
    heightScale = rowScale = columnScale = 1;
    materialIndexHighBits = holeMaterial = 0;
    meshFlags = 0;
}

// A mass of 0 is valid here, but the solver needs at least one iteration.
bool NxBodyDesc::isValid() const {
    return massLocalPose.isFinite() && massSpaceInertia.isFinite() && std::isfinite(mass) && mass >= 0 &&
           linearVelocity.isFinite() && angularVelocity.isFinite() && NonNegative(wakeUpCounter) &&
           NonNegative(linearDamping) && NonNegative(angularDamping) && solverIterationCount >= 1;
}

// One null or invalid shape fails the whole actor. A null body is valid, and so is an empty shape
// list.
bool NxActorDesc::isValid() const {
    if (!globalPose.isFinite() || !std::isfinite(density) || density < 0) return false;
    for (const NxShapeDesc* shape : shapes) {
        if (shape == nullptr || !shape->isValid()) return false;
    }
    return body == nullptr || body->isValid();
}

bool NxSceneDesc::isValid() const {
    return gravity.isFinite() && std::isfinite(maxTimestep) && maxTimestep > 0 && maxIter > 0;
}

// Moves to the next pair and puts the patch and point cursors back before their first element. On
// false the cursor stays where it was. From -1 with two pairs, the calls give true, true, false.
bool NxContactStreamIterator::goNextPair() {
    if (!m_Stream || m_Pair + 1 >= static_cast<int>(m_Stream->pairs.size())) return false;
    ++m_Pair;
    m_Patch = m_Point = -1;
    return true;
}

bool NxContactStreamIterator::goNextPatch() {
    // The test for a negative pair comes first so that Pair() is not reached before goNextPair has
    // succeeded.
    if (m_Pair < 0 || m_Patch + 1 >= static_cast<int>(Pair().patches.size())) return false;
    ++m_Patch;
    m_Point = -1;
    return true;
}

// Since goNextPair resets the patch to -1, this returns false after it until goNextPatch has been
// called.
bool NxContactStreamIterator::goNextPoint() {
    if (m_Patch < 0 || m_Point + 1 >= static_cast<int>(Patch().points.size())) return false;
    ++m_Point;
    return true;
}
