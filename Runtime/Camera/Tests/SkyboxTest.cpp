/*
 * Checks which material the sky is drawn with, when it is drawn and how its geometry and
 * projection are built, mostly by comparing the log of passes and draws that the test device
 * records. TakeLog also empties the log, so each check sees only what was drawn since the previous
 * one. An enabled Skybox component on the camera wins over the material in the render settings.
 */
#include "Runtime/Camera/Skybox.h"

#include "Runtime/Camera/Tests/LoopTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::vector<std::string> Log;

// The number of passes decides how the sky is drawn: six passes get one quad each, while the
// single pass of the cube shader gets all 24 vertices at once.
const char kSixSided[] =
    "Shader \"Test/SixSided\" { SubShader { Pass { } Pass { } Pass { } Pass { } Pass { } Pass { } } }";
const char kCube[] = "Shader \"Test/Cube\" { SubShader { Pass { } } }";

class SkyboxTest : public LoopTestFixture {
protected:
    void SetUp() override {
        LoopTestFixture::SetUp();
        InstallRenderLoopHooks(GetRenderLoopHooks());
        camera->SetNear(0.5f);
        camera->SetFar(40.0f);
    }
    void TearDown() override {
        // The hooks are shared by the whole program, so they are restored before the base fixture
        // goes down.
        RestoreRenderLoopHooks();
        LoopTestFixture::TearDown();
    }
    Skybox& AddSkybox(Material* material) {
        AddComponents(*camera->GetGameObjectPtr(), "Skybox", nullptr);
        Skybox& skybox =
            *static_cast<Skybox*>(camera->GetGameObjectPtr()->FindComponentDerivedFrom(Skybox::GetClassIDStatic()));
        skybox.SetMaterial(material);
        return skybox;
    }
    void RenderLoop() {
        // The loop is given no renderers, so whatever shows up in the log was drawn for the sky.
        dynamic_array<VisibleRenderer> none;
        RunRenderLoop(*context, kRenderPathForward, none, false);
    }
};

TEST_F(SkyboxTest, OnlyTheSkyboxClearDrawsASky) {
    settings->SetSkyboxMaterial(MakeMaterial(kCube));
    camera->SetClearFlags(Camera::kSolidColor);
    RenderLoop();
    EXPECT_EQ(Log{}, TakeLog());
    camera->SetClearFlags(Camera::kSkybox);
    RenderLoop();
    EXPECT_EQ((Log{"pass", "immediate 24"}), TakeLog());
}

TEST_F(SkyboxTest, ADisabledSkyboxComponentGivesWayToTheLevelMaterial) {
    Material* level = MakeMaterial(kCube);
    Material* own = MakeMaterial(kCube);
    settings->SetSkyboxMaterial(level);
    Skybox& skybox = AddSkybox(own);
    EXPECT_EQ(own, camera->GetSkyboxMaterial());
    skybox.SetEnabled(false);
    EXPECT_EQ(level, camera->GetSkyboxMaterial());
    // The component is still disabled, so with the level material gone as well there is nothing
    // left to fall back on.
    settings->SetSkyboxMaterial(nullptr);
    EXPECT_FALSE(camera->HasSkyboxMaterial());
}

TEST_F(SkyboxTest, ASixPassShaderDrawsOneQuadPerPass) {
    RenderSkybox(MakeMaterial(kSixSided), *camera);
    EXPECT_EQ((Log{"pass", "chunk 4", "pass", "chunk 4", "pass", "chunk 4", "pass", "chunk 4", "pass", "chunk 4",
                   "pass", "chunk 4"}),
              TakeLog());
    ASSERT_EQ(6u, loopDevice.vbo.draws.size());
    for (int face = 0; face < 6; ++face) {
        const LoopRecordingVBO::Draw& draw = loopDevice.vbo.draws[static_cast<size_t>(face)];
        EXPECT_EQ(9u, draw.channels);
        // 20 floats are four vertices of five floats each. Face 2, for example, starts at row 8 of
        // the table.
        EXPECT_EQ(0, std::memcmp(draw.data.data(), Skybox::kCubeVertices[face * 4], sizeof(float) * 20)) << face;
    }
}

TEST_F(SkyboxTest, ACubeMapShaderDrawsAllVerticesOnceWithTheirPositionsAsCoordinates) {
    RenderSkybox(MakeMaterial(kCube), *camera);
    EXPECT_EQ((Log{"pass", "immediate 24"}), TakeLog());
    ASSERT_EQ(24u, loopDevice.lastVertices.size());
    ASSERT_EQ(24u, loopDevice.lastTexCoords.size());
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(loopDevice.lastVertices[i], loopDevice.lastTexCoords[i]);
        EXPECT_EQ(Skybox::kCubeVertices[i][1], loopDevice.lastVertices[i].y);
    }
    // A null material is accepted and draws nothing.
    RenderSkybox(nullptr, *camera);
    EXPECT_EQ(Log{}, TakeLog());
}

TEST_F(SkyboxTest, TheSkyUsesAHundredthOfTheNearPlaneAndIsNeverClippedByTheFarPlane) {
    const Matrix4x4f projection = SkyboxProjection(*camera);
    const float nearPlane = 0.01f * camera->GetNear();
    EXPECT_FLOAT_EQ(-1.999999f * nearPlane, projection.m_Data[14]);
    // This entry makes clip w equal to -z, the distance in front of the camera, which is what the
    // loop below divides by.
    EXPECT_EQ(-1.0f, projection.m_Data[11]);
    // A cube corner 10 x far away, in camera space, lands just inside the far end.
    const float scale = 10.0f * camera->GetFar();
    // With a far plane of 40 the depths tried are 400, about 693 for a cube corner (400 times the
    // square root of 3), and 0.01, just past the sky's near plane of 0.005.
    for (float depth : {scale, scale * 1.7320508f, nearPlane * 2.0f}) {
        const float z = -depth;
        const float clipZ = projection.m_Data[10] * z + projection.m_Data[14];
        const float clipW = projection.m_Data[11] * z;
        EXPECT_LT(clipZ / clipW, 1.0f) << depth;
        EXPECT_GT(clipZ / clipW, -1.0f) << depth;
    }
    // The field of view stays the camera's.
    EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().m_Data[5], projection.m_Data[5]);
}

TEST_F(SkyboxTest, ClearWithSkyboxClearsDepthAndDrawsTheSky) {
    settings->SetSkyboxMaterial(MakeMaterial(kCube));
    // Calls recorded during setup are dropped, so that exactly one Clear can be expected.
    loopDevice.calls.clear();
    ClearWithSkybox(true, camera);
    EXPECT_EQ(1u, loopDevice.CallsOf("Clear").size());
    EXPECT_EQ((Log{"pass", "immediate 24"}), TakeLog());
    // Neither a missing camera nor a missing material may draw a sky; both calls share the empty
    // log check at the end.
    ClearWithSkybox(true, nullptr);
    settings->SetSkyboxMaterial(nullptr);
    ClearWithSkybox(true, camera);
    EXPECT_EQ(Log{}, TakeLog());
}

}  // namespace
