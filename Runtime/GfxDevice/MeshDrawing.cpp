/*
 * Draws meshes and two debug shapes through whatever GfxDevice it is given. The mesh calls narrow
 * step by step: the placement variants build or pass on a matrix, DrawMeshNow sets the matrices
 * and picks sub-meshes, DrawMesh gets a vertex buffer from the mesh, and DrawMeshRaw turns a
 * sub-mesh range into one DrawVBO call. The shapes skip buffers and send vertices one at a time
 * between ImmediateBegin and ImmediateEnd.
 */
#include "Runtime/GfxDevice/MeshDrawing.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace {

// Here s is half the edge length: s = 1 gives a cube two units wide. Every four rows form one
// face, counter-clockwise seen from outside, so a row cannot be moved without changing a quad's
// shape or facing.
void DrawCube(GfxDevice& device, float x, float y, float z, float s) {
    const float corners[24][3] = {
        {x + s, y - s, z - s}, {x - s, y - s, z - s}, {x - s, y + s, z - s}, {x + s, y + s, z - s},
        {x - s, y - s, z + s}, {x + s, y - s, z + s}, {x + s, y + s, z + s}, {x - s, y + s, z + s},
        {x - s, y + s, z - s}, {x - s, y - s, z - s}, {x - s, y - s, z + s}, {x - s, y + s, z + s},
        {x + s, y - s, z - s}, {x + s, y + s, z - s}, {x + s, y + s, z + s}, {x + s, y - s, z + s},
        {x - s, y - s, z - s}, {x + s, y - s, z - s}, {x + s, y - s, z + s}, {x - s, y - s, z + s},
        {x + s, y + s, z - s}, {x - s, y + s, z - s}, {x - s, y + s, z + s}, {x + s, y + s, z + s},
    };
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateNormal(0, 0, 0);
    for (const float* corner : corners) device.ImmediateVertex(corner[0], corner[1], corner[2]);
    device.ImmediateEnd();
}

// Unit directions of the dodecahedron's corners: rings at z = 0.795 and 0.188, and the same
// rings turned by 36 degrees at z = -0.188 and -0.795.
const float kCorners[20][3] = {
    {0.607f, 0, 0.795f},       {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f},  {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f}, {0.982f, 0, 0.188f},        {0.304f, 0.934f, 0.188f},   {-0.795f, 0.577f, 0.188f},
    {-0.795f, -0.577f, 0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, 0.577f, -0.188f},  {-0.304f, 0.934f, -0.188f},
    {-0.982f, 0, -0.188f},     {-0.304f, -0.934f, -0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0, -0.795f},     {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};
// The twelve pentagons, counter-clockwise seen from outside.
const int kFaces[12][5] = {
    {0, 1, 2, 3, 4},     {0, 5, 10, 6, 1},    {1, 6, 11, 7, 2},    {2, 7, 12, 8, 3},
    {3, 8, 13, 9, 4},    {4, 9, 14, 5, 0},    {15, 10, 5, 14, 19}, {16, 11, 6, 10, 15},
    {17, 12, 7, 11, 16}, {18, 13, 8, 12, 17}, {19, 14, 9, 13, 18}, {19, 18, 17, 16, 15},
};

void DrawSphere(GfxDevice& device, float x, float y, float z, float size) {
    // Scales the corners out so that the flat faces, not the corners, lie about size from the
    // centre: for size 1 the top face sits at z = 0.795 * 1.258408, close to 1, while the corners
    // reach about 1.258.
    const float r = 1.258408f * size;
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateNormal(0, 0, 0);
    for (const int* face : kFaces) {
        // Splits a pentagon into three triangles sharing its first corner: (0,1,2), (0,2,3) and
        // (0,3,4). That keeps the winding of the face and gives 36 triangles in all.
        for (int fan = 1; fan < 4; ++fan) {
            const int corners[3] = {face[0], face[fan], face[fan + 1]};
            for (int corner : corners)
                device.ImmediateVertex(x + r * kCorners[corner][0], y + r * kCorners[corner][1],
                                       z + r * kCorners[corner][2]);
        }
    }
    device.ImmediateEnd();
}

}  // namespace

void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape) {
    if (shape == kImmediateShapeCube) {
        DrawCube(device, x, y, z, size);
    } else if (shape == kImmediateShapeSphere) {
        DrawSphere(device, x, y, z, size);
    } else {
        ErrorString("Unknown ImmediateShape");
    }
}

namespace MeshDrawing {

void DrawMeshRaw(GfxDevice&, VBO& vbo, const DrawableMesh& mesh, const VertexChannelBinding& channels,
                 int subMeshIndex, uint32_t missingChannels) {
    const int count = mesh.GetSubMeshCount();
    if (count <= 0) return;
    // An index out of range is clamped, not rejected: with three sub-meshes, 7 draws the last and
    // -1 the first. The test above keeps count - 1 from going below zero.
    const SubMeshRange& range = mesh.GetSubMesh(std::min(std::max(subMeshIndex, 0), count - 1));
    const uint32_t missing = missingChannels == ~0u ? mesh.GetMissingChannels() : missingChannels;
    vbo.DrawVBO(channels, range.firstIndexByte, range.indexCount, range.topology, range.triangleCount,
                range.firstVertex, range.vertexCount, missing);
}

void DrawMesh(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh, int subMeshIndex) {
    uint32_t missing = 0;
    VBO* vbo = mesh.GetVBOForChannels(channels, missing);
    // A mesh without a buffer draws nothing and reports no error. Passing ~0u makes DrawMeshRaw
    // ask the mesh for its missing channels.
    if (vbo) DrawMeshRaw(device, *vbo, mesh, channels, subMeshIndex, ~0u);
}

void DrawMeshNow(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                 const Matrix4x4f& matrix, int subMeshIndex, int transformType, const Matrix4x4f* cameraView) {
    // Both are copied by value, since the getters may return references to the device's own
    // matrices, which the calls below overwrite.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The camera's view has to go in before the world matrix, because setting the view resets the
    // world and would lose the placement.
    if (cameraView != nullptr) device.SetViewMatrix(*cameraView);
    device.SetWorldMatrixAndType(matrix, transformType);
    // Only -1 means all sub-meshes; a mesh with none then draws nothing. Other negative values
    // reach the clamp in DrawMeshRaw and draw the first sub-mesh.
    if (subMeshIndex == -1) {
        for (int index = 0; index < mesh.GetSubMeshCount(); ++index) DrawMesh(device, channels, mesh, index);
    } else {
        DrawMesh(device, channels, mesh, subMeshIndex);
    }
    // The view first: setting it resets the world matrix.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshWithPositionRotation(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                                  const Vector3f& position, const Quaternionf& rotation, int subMeshIndex,
                                  const Matrix4x4f* cameraView) {
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    // The matrix holds only a translation and a rotation and goes in with transform type 1;
    // DrawMeshNowWithMatrix passes 2 for a matrix supplied by the caller.
    DrawMeshNow(device, channels, mesh, matrix, subMeshIndex, 1, cameraView);
}

void DrawMeshNowWithMatrix(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                           const Matrix4x4f& matrix, int subMeshIndex, const Matrix4x4f* cameraView) {
    DrawMeshNow(device, channels, mesh, matrix, subMeshIndex, 2, cameraView);
}

}  // namespace MeshDrawing
