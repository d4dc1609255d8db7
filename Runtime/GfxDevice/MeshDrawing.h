#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

class GfxDevice;

// One sub-mesh's slice of its mesh's index and vertex data.
struct SubMeshRange {
    int firstIndexByte = 0;
    int indexCount = 0;
    int topology = 0;  // 0 triangles, otherwise a strip
    int triangleCount = 0;
    int firstVertex = 0;
    int vertexCount = 0;
};

// What mesh drawing needs of a mesh: its sub-meshes and a vertex buffer holding the channels
// a pass asks for.
class DrawableMesh {
public:
    virtual ~DrawableMesh() = default;
    virtual int GetSubMeshCount() const = 0;
    virtual const SubMeshRange& GetSubMesh(int index) const = 0;
    // Source channels the mesh lacks.
    virtual uint32_t GetMissingChannels() const = 0;
    // Null when the mesh has no buffer to draw; missingChannels receives the buffer's gaps.
    virtual VBO* GetVBOForChannels(const VertexChannelBinding& channels, uint32_t& missingChannels) = 0;
};

// Immediate-mode debug shapes, centred on (x, y, z).
enum ImmediateShape { kImmediateShapeCube = 0, kImmediateShapeSphere = 1 };
void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape);

namespace MeshDrawing {

// missingChannels of ~0u takes the mesh's own.
void DrawMeshRaw(GfxDevice& device, VBO& vbo, const DrawableMesh& mesh, const VertexChannelBinding& channels,
                 int subMeshIndex, uint32_t missingChannels);
void DrawMesh(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh, int subMeshIndex);
// subMeshIndex -1 draws every sub-mesh; the view and world matrices are restored afterwards.
// cameraView is the rendering camera's world-to-camera matrix, null while no camera renders
// (the device's view is kept then).
void DrawMeshNow(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                 const Matrix4x4f& matrix, int subMeshIndex, int transformType, const Matrix4x4f* cameraView);
void DrawMeshWithPositionRotation(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                                  const Vector3f& position, const Quaternionf& rotation, int subMeshIndex,
                                  const Matrix4x4f* cameraView);
void DrawMeshNowWithMatrix(GfxDevice& device, const VertexChannelBinding& channels, DrawableMesh& mesh,
                           const Matrix4x4f& matrix, int subMeshIndex, const Matrix4x4f* cameraView);

}  // namespace MeshDrawing
