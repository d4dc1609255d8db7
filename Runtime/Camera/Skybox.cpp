/*
 * Draws a camera's sky as a large cube centred on the camera, over a depth buffer that can be
 * cleared first. ClearWithSkybox loads the camera's projection and view into the device, then
 * RenderSkybox swaps in its own projection and world matrix for the draw and puts the saved ones
 * back. The view matrix must therefore be set before RenderSkybox runs. The pass count of the
 * first subshader decides how the cube is drawn.
 */
#include "Runtime/Camera/Skybox.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/UnshiftedImmediateScope.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Skybox)

const float Skybox::kCubeVertices[24][5] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},    {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},
    {1, 1, -1, 0, 1},   {-1, 1, -1, 1, 1},  {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},
    {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},   {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},
    {-1, 1, -1, 0, 1},  {-1, 1, 1, 1, 1},   {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},
    {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},   {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},   {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0},
};

namespace {

// Position and the first texture coordinate.
constexpr uint32_t kSkyChannels = 9;
// -0.999999 as the float 0xBF7FFFEF.
float PinnedDepthScale() {
    const uint32_t bits = 0xBF7FFFEFu;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

void Skybox::RegisterClass() { RegisterClassOf<Skybox>(Behaviour::GetClassIDStatic(), "Skybox", false); }

// Depth after the divide is 0.999999 - 1.999999 * nearPlane / distance: -1 at the near plane and
// just under 1 however far the vertex lies. The cube can thus reach beyond the camera's far plane
// without being clipped there.
Matrix4x4f SkyboxProjection(const Camera& camera) {
    const float nearPlane = 0.01f * camera.GetNear();
    Matrix4x4f projection;
    if (!camera.GetOrthographic()) projection = camera.GetImplicitProjectionForPlanes(nearPlane, camera.GetFar());
    projection.m_Data[10] = PinnedDepthScale();
    // Makes w grow with the distance along the view, so the sky gets a perspective divide under an
    // orthographic camera too.
    projection.m_Data[11] = -1.0f;
    projection.m_Data[14] = -1.999999f * nearPlane;
    return projection;
}

void RenderSkybox(Material* material, const Camera& camera) {
    if (material == nullptr) return;
    Shader* shader = material->GetShader();
    Lumeloom::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    const DeviceMatrices saved = SaveDeviceMatrices();
    device.SetProjectionMatrix(SkyboxProjection(camera));
    const float scale = 10.0f * camera.GetFar();
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    // Centring the cube on the camera cancels the view's translation, so moving the camera never
    // shifts the sky.
    world.SetPosition(camera.GetPosition());
    device.SetWorldMatrix(world);

    const int passCount = runtime->GetSubShader(0).GetPassCount();
    // Six passes mean one pass per cube face, in the order of kCubeVertices; face 2 starts at row
    // 8.
    if (passCount == 6) {
        DynamicVBO* vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6 && vbo != nullptr; ++face) {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!vbo->GetChunk(kSkyChannels, 4, 0, DynamicVBO::kQuads, &vertices, &indices)) continue;
            // Copies four rows of x, y, z, u, v, 80 bytes in all, so the row layout must match
            // kSkyChannels.
            std::memcpy(vertices, Skybox::kCubeVertices[face * 4], sizeof(float) * 5 * 4);
            vbo->ReleaseChunk(4, 0);
            const Lumeloom::VertexChannelBinding* channels = material->SetPass(face);
            if (channels != nullptr) vbo->DrawChunk(*channels, 2);
        }
    } else {
        // With another pass count, each pass draws the whole cube.
        for (int pass = 0; pass < passCount; ++pass) {
            if (material->SetPass(pass) == nullptr) continue;
            UnshiftedImmediateScope unshifted(device);
            device.ImmediateBegin(kPrimitiveQuads);
            for (const float* vertex : Skybox::kCubeVertices) {
                // The corner's position doubles as a three-component texture coordinate, the
                // direction a cube map is sampled with; the table's u and v go unused here.
                device.ImmediateTexCoordAllUnits(vertex[0], vertex[1], vertex[2]);
                device.ImmediateVertex(vertex[0], vertex[1], vertex[2]);
            }
            device.ImmediateEnd();
        }
    }
    RestoreDeviceMatrices(saved);
}

void ClearWithSkybox(bool clearDepth, Camera* camera) {
    // Without a camera or sky material this returns before the clear, leaving depth and stencil
    // untouched.
    if (camera == nullptr) return;
    Material* material = camera->GetSkyboxMaterial();
    if (material == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    device.SetProjectionMatrix(camera->GetProjectionMatrix());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    if (clearDepth) device.Clear(Camera::kClearDepth | Camera::kClearStencil, ColorRGBAFloat(0, 0, 0, 0), 1.0f, 0);
    RenderSkybox(material, *camera);
}
