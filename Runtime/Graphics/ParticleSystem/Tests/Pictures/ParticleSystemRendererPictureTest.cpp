/*
 * Draws particles through a camera's render loop and compares single pixels with the expected
 * colours. MakeSystem turns positions into live particles, RenderWith parks the renderer and
 * material in static members and runs the cameras, and Pixel reads the result back. The order
 * matters: the statics must be set before the cameras render, and pixels mean something only
 * afterwards.
 */
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include <vector>

// Particles drawn by one camera on the headless GLES 2.0 context, read back as pixels.
class ParticleSystemRendererPictureTest : public RenderTestFixture {
protected:
    // With a 64 by 64 target the view's centre falls at pixel (32, 32), which the expected
    // positions below rely on.
    void SetUp() override { StartRendering(true, 64, 64); }

    ParticleSystem& MakeSystem(const std::vector<Vector3f>& positions, float size, const ColorRGBAByte& color) {
        GameObject* gameObject = CreateGameObject("particles", "Transform", "ParticleSystem", nullptr);
        gameObjects.push_back(gameObject);
        ParticleSystem& system = *static_cast<ParticleSystem*>(
            gameObject->FindComponentDerivedFrom(ParticleSystem::GetClassIDStatic()));
        std::vector<ParticleRecord> records;
        for (const Vector3f& position : positions) {
            ParticleRecord record = {};
            record.position = position;
            record.size = size;
            record.color = color;
            // Remaining and starting lifetime are equal, so the particles are drawn at age zero.
            record.lifetime = record.startLifetime = 5.0f;
            records.push_back(record);
        }
        system.SetParticles(records.data(), static_cast<int>(records.size()), -1);
        return system;
    }
    // The camera at the origin looks along +z over black; its render loop draws the renderer.
    void RenderWith(ParticleSystemRenderer& renderer, Material& material) {
        Camera& camera = MakeCamera("Eye");
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
        // The render loop lambda captures nothing, so it can reach the renderer and material only
        // through these static members.
        drawnRenderer = &renderer;
        drawnMaterial = &material;
        GetCameraRenderSteps().renderLoop = [](Camera&, Shader*, const std::string&) {
            // A null binding from SetPass means there is nothing to draw with, and the frame then
            // keeps the clear colour.
            if (const Lumeloom::VertexChannelBinding* channels = drawnMaterial->SetPass(0))
                drawnRenderer->Render(0, *channels);
        };
        manager->RenderCameras();
    }
    static ParticleSystemRenderer* drawnRenderer;
    static Material* drawnMaterial;
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }
};

ParticleSystemRenderer* ParticleSystemRendererPictureTest::drawnRenderer = nullptr;
Material* ParticleSystemRendererPictureTest::drawnMaterial = nullptr;

TEST_F(ParticleSystemRendererPictureTest, BillboardsShowTheirColourWhereTheyStand) {
    // The pass binds position and colour but no texture, so a covered pixel should hold exactly
    // the record's colour.
    Material* material = MakeMaterial(
        "Shader \"Test/Particle\" { SubShader { Pass { Cull Off ZWrite Off "
        "BindChannels { Bind \"vertex\", vertex Bind \"color\", color } } } }");
    // Fatal on failure, because the material is dereferenced below.
    ASSERT_NE(nullptr, material);
    // One particle straight ahead and one up to the right; 5 units away the view is
    // 2 x 5 x tan 30 = 5.8 units high, 11 pixels a unit.
    ParticleSystem& system =
        MakeSystem({Vector3f(0, 0, 5), Vector3f(1.5f, 1.5f, 5)}, 1.0f, ColorRGBAByte(0, 255, 0, 255));
    RenderWith(*system.GetRenderer(), *material);
    // At 11 pixels a unit, a particle of size 1 reaches about 5.5 pixels either side of its
    // centre. The first covers roughly 27 to 37 on both axes; the second is centred near 32 + 1.5
    // x 11 = 48.5 and covers about 43 to 54. Pixel (40, 32) lies in the gap between them and (5,
    // 5) far outside both.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(32, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(48, 48));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(40, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(5, 5));
}
