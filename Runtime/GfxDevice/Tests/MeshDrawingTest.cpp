/*
 * Draws meshes and immediate-mode shapes on a null device and checks what arrives at the lowest
 * level. A mesh test passes ThreeSubMeshes to MeshDrawing, whose draws end in
 * RecordingVBO::DrawVBO, and then reads the recorded ranges, masks and matrices. The shape test
 * needs no buffer, because ImmediateCountingDevice itself collects the vertices. The two recorders
 * only store values; the expectations are all in the tests.
 */
#include "Runtime/GfxDevice/MeshDrawing.h"

#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <TestSupport/CapturedOutput.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down what immediate mode receives.
class ImmediateCountingDevice : public NullGfxDevice {
public:
    void ImmediateBegin(int type) override {
        mode = type;
        // Each shape starts with an empty list, so the vertices are those of the last shape, while
        // ends keeps adding up over the whole test.
        vertices.clear();
    }
    void ImmediateVertex(float x, float y, float z) override { vertices.push_back(Vector3f(x, y, z)); }
    void ImmediateEnd() override { ++ends; }

    int mode = -1;
    int ends = 0;
    std::vector<Vector3f> vertices;
};

// Writes down which sub-mesh ranges are drawn and under which matrices.
class RecordingVBO : public VBO {
public:
    explicit RecordingVBO(GfxDevice& device) : m_Device(device) {}
    void UpdateVertexData(const VertexStreamBuffer&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, int firstIndexByte, int, int, int, int, int,
                 uint32_t missingChannels) override {
        drawnFirstIndexBytes.push_back(firstIndexByte);
        missing.push_back(missingChannels);
        // The matrices are copied during the draw because the caller puts the old ones back
        // afterwards, when a test could no longer see them.
        worldDuringDraw = m_Device.GetWorldMatrix();
        viewDuringDraw = m_Device.GetViewMatrix();
    }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, int, int, int, unsigned, unsigned, int,
                           uint32_t) override {}
    bool MapVertexStream(VertexStreamBuffer&) override { return false; }
    void UnmapVertexStream() override {}
    bool IsVertexBufferMissing() const override { return false; }
    int GetAllocatedSize() const override { return 0; }

    std::vector<int> drawnFirstIndexBytes;
    std::vector<uint32_t> missing;
    Matrix4x4f worldDuringDraw, viewDuringDraw;

private:
    GfxDevice& m_Device;
};

class ThreeSubMeshes : public DrawableMesh {
public:
    explicit ThreeSubMeshes(VBO* buffer) : vbo(buffer) {
        // The ranges start at bytes 0, 100 and 200, so a recorded start byte tells which sub-mesh
        // was drawn.
        for (int i = 0; i < 3; ++i) ranges[i].firstIndexByte = 100 * i;
    }
    int GetSubMeshCount() const override { return 3; }
    const SubMeshRange& GetSubMesh(int index) const override { return ranges[index]; }
    uint32_t GetMissingChannels() const override { return 0x10; }
    VBO* GetVBOForChannels(const VertexChannelBinding&, uint32_t& missingChannels) override {
        missingChannels = 0;
        return vbo;
    }

    SubMeshRange ranges[3];
    VBO* vbo;
};

TEST(MeshDrawingTest, DrawMeshRawClampsTheSubMeshAndTakesTheMeshMaskForAllOnes) {
    NullGfxDevice device;
    RecordingVBO vbo(device);
    ThreeSubMeshes mesh(&vbo);
    // Index 7 is past the last sub-mesh, 2, so the range at byte 200 is drawn. The mask ~0u is
    // replaced by the mesh's own 0x10, whereas the 0x4 of the next call is passed on unchanged.
    MeshDrawing::DrawMeshRaw(device, vbo, mesh, VertexChannelBinding(), 7, ~0u);
    MeshDrawing::DrawMeshRaw(device, vbo, mesh, VertexChannelBinding(), 1, 0x4);
    EXPECT_EQ((std::vector<int>{200, 100}), vbo.drawnFirstIndexBytes);
    EXPECT_EQ((std::vector<uint32_t>{0x10, 0x4}), vbo.missing);
}

TEST(MeshDrawingTest, DrawMeshNowDrawsEverySubMeshAndRestoresTheMatrices) {
    NullGfxDevice device;
    RecordingVBO vbo(device);
    ThreeSubMeshes mesh(&vbo);
    Matrix4x4f view, world, meshMatrix;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetScale(Vector3f(2, 2, 2));
    meshMatrix.SetTranslate(Vector3f(5, 0, 0));
    Matrix4x4f cameraView;
    cameraView.SetTranslate(Vector3f(0, 0, -10));
    for (bool camera : {false, true}) {
        // The view is set first because setting it resets the world matrix.
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        vbo.drawnFirstIndexBytes.clear();
        // Sub-mesh -1 selects all three. The mesh matrix has to replace the world matrix:
        // multiplied with the scale of 2 it would no longer match during the draw.
        MeshDrawing::DrawMeshNowWithMatrix(device, VertexChannelBinding(), mesh, meshMatrix, -1,
                                           camera ? &cameraView : nullptr);
        EXPECT_EQ((std::vector<int>{0, 100, 200}), vbo.drawnFirstIndexBytes);
        EXPECT_TRUE(CompareApproximately(meshMatrix, vbo.worldDuringDraw));
        // Without a camera matrix the view set above stays in force, with its z translation of 3;
        // with one, the draw sees -10.
        EXPECT_EQ(camera ? -10.0f : 3.0f, vbo.viewDuringDraw.Get(2, 3));
        EXPECT_TRUE(CompareApproximately(view, device.GetViewMatrix()));
        EXPECT_TRUE(CompareApproximately(world, device.GetWorldMatrix()));
    }
}

TEST(MeshDrawingTest, ImmediateShapes) {
    ImmediateCountingDevice device;
    DrawImmediateShape(device, 1, 2, 3, 0.5f, kImmediateShapeCube);
    EXPECT_EQ(kPrimitiveQuads, device.mode);
    // Six faces of four corners. The size is half an edge, so with 0.5 the x values are 0.5 and
    // 1.5 around the centre at 1.
    ASSERT_EQ(24u, device.vertices.size());
    for (const Vector3f& corner : device.vertices) {
        EXPECT_FLOAT_EQ(0.5f, std::fabs(corner.x - 1));
        EXPECT_FLOAT_EQ(0.5f, std::fabs(corner.y - 2));
        EXPECT_FLOAT_EQ(0.5f, std::fabs(corner.z - 3));
    }

    // Every face of the sphere-like shape lies at the given size from the centre, facing out.
    DrawImmediateShape(device, 0, 0, 0, 2.0f, kImmediateShapeSphere);
    EXPECT_EQ(kPrimitiveTriangles, device.mode);
    ASSERT_EQ(108u, device.vertices.size());
    for (size_t i = 0; i < device.vertices.size(); i += 3) {
        const Vector3f a = device.vertices[i], b = device.vertices[i + 1], c = device.vertices[i + 2];
        const Vector3f normal = Normalize(Cross(b - a, c - a));
        // A unit normal dotted with a point of the face gives the signed distance of its plane
        // from the origin. A face wound the other way would give -2 and fail.
        EXPECT_NEAR(2.0f, Dot(normal, a), 0.01f) << i / 3;
    }
    EXPECT_EQ(2, device.ends);

    TestSupport::CapturedOutput output;
    // Shape 2 is neither of the known ones. It is logged, and ImmediateEnd is not reached, so the
    // count stays at 2.
    DrawImmediateShape(device, 0, 0, 0, 1, 2);
    EXPECT_NE(std::string::npos, output.text().find("Unknown ImmediateShape"));
    EXPECT_EQ(2, device.ends);
}

}  // namespace
