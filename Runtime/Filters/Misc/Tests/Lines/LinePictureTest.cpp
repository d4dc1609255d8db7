/*
 * Draws a line or a trail through a whole camera render and checks single pixels inside and
 * outside the ribbon. Each test makes a material and a renderer, sets the renderer up and passes
 * both to RenderWith, which installs a render loop that draws just that renderer. Pixels are read
 * back only after RenderWith returns. The target is 64 by 64, so the view axis meets it between
 * pixels 31 and 32.
 */
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"

#include <gtest/gtest.h>

#include <vector>

// Lines and trails drawn by one camera on the headless GLES 2.0 context, read back as pixels.
class LinePictureTest : public RenderTestFixture {
protected:
    void SetUp() override { StartRendering(true, 64, 64); }

    // The camera at the origin looks along +z over black; its render loop draws the renderer.
    void RenderWith(Renderer& renderer, Material& material) {
        Camera& camera = MakeCamera("Eye");
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAFloat(0, 0, 0, 1));
        drawnRenderer = &renderer;
        drawnMaterial = &material;
        // The lambda captures nothing, so the renderer and material reach it through the static
        // members, which must be set before RenderCameras runs. When SetPass gives no channels,
        // nothing is drawn and the background stays.
        GetCameraRenderSteps().renderLoop = [](Camera&, Shader*, const std::string&) {
            if (const Lumeloom::VertexChannelBinding* channels = drawnMaterial->SetPass(0))
                drawnRenderer->Render(0, *channels);
        };
        manager->RenderCameras();
    }
    Material* VertexColorMaterial() {
        // Culling is off so that the ribbon shows whichever way its triangles wind. The vertex
        // colour is bound explicitly, which is how the line's own colours reach the pixels.
        return MakeMaterial(
            "Shader \"Test/Line\" { SubShader { Pass { Cull Off ZWrite Off "
            "BindChannels { Bind \"vertex\", vertex Bind \"color\", color } } } }");
    }
    template <class T>
    T& MakeRenderer(const char* className) {
        // The component is created by its name but looked up by class ID, so the string must name
        // the same class as the template argument. The result is dereferenced without a check.
        GameObject* gameObject = CreateGameObject(className, "Transform", className, nullptr);
        gameObjects.push_back(gameObject);
        return *static_cast<T*>(gameObject->FindComponentDerivedFrom(T::GetClassIDStatic()));
    }
    static Renderer* drawnRenderer;
    static Material* drawnMaterial;
    static std::vector<uint8_t> Pixel(int x, int y) {
        std::vector<uint8_t> rgba(4);
        CurrentGraphicsDevice()->ReadBackBufferPixels(x, y, 1, 1, rgba.data());
        return rgba;
    }
};

Renderer* LinePictureTest::drawnRenderer = nullptr;
Material* LinePictureTest::drawnMaterial = nullptr;

// The line runs from -10 to 10, far past the view's half width of about 2.9 units, so pixels near
// both side edges are covered. Rows 40 and 24 are about 8 pixels from the middle, well outside the
// ribbon.
TEST_F(LinePictureTest, AHorizontalLineCrossesTheMiddle) {
    Material* material = VertexColorMaterial();
    ASSERT_NE(nullptr, material);
    LineRenderer& line = MakeRenderer<LineRenderer>("LineRenderer");
    line.SetVertexCount(2);
    line.SetPosition(0, Vector3f(-10, 0, 5));
    line.SetPosition(1, Vector3f(10, 0, 5));
    line.SetWidth(0.5f, 0.5f);
    line.SetColors(ColorRGBAFloat(0, 1, 0, 1), ColorRGBAFloat(0, 1, 0, 1));
    RenderWith(line, *material);
    // 5 units away the view is 5.8 units high, 11 pixels a unit: the ribbon is 5 pixels.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(5, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), Pixel(60, 31));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(32, 40));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(32, 24));
}

TEST_F(LinePictureTest, ATrailStartsAtItsObject) {
    Material* material = VertexColorMaterial();
    ASSERT_NE(nullptr, material);
    TrailRenderer& trail = MakeRenderer<TrailRenderer>("TrailRenderer");
    // All five table entries are the same red, so interpolation cannot change the expected pixel.
    for (int i = 0; i < 4; ++i) trail.SetColor(i, ColorRGBAByte(255, 0, 0, 255));
    trail.SetColor(4, ColorRGBAByte(255, 0, 0, 255));
    trail.SetStartWidth(0.5f);
    trail.SetEndWidth(0.5f);
    Transform& transform = *static_cast<Transform*>(
        trail.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    // A trail needs three points to be visible, and each refresh adds one for the new position.
    // The points end at y = -2 and y = 2, about 22 pixels either side of the middle, so rows 20
    // and 42 are covered.
    for (float y : {-2.0f, 0.0f, 2.0f}) {
        transform.SetPosition(Vector3f(0, y, 5));
        trail.RefreshSceneRegistration();
    }
    RenderWith(trail, *material);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(32, 20));
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Pixel(32, 42));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(10, 32));
    // The ribbon's box now holds its ends and widths.
    EXPECT_EQ(Vector3f(0.5f, 2.5f, 0.5f), trail.GetTrailBounds().GetExtent());
}

// A pass that names its colour draws the line in it, whatever the line's own colours, as it
// draws a mesh; the ribbon keeps its place and width.
TEST_F(LinePictureTest, APassWithALiteralColourDrawsTheLineInIt) {
    // Cyan shares no channel with the red of the line, so a mix of the two colours, or their
    // product, would show in the pixels.
    Material* material = MakeMaterial("Shader \"Test/Cyan\" { SubShader { Pass { Cull Off Lighting Off Color (0,1,1,1) } } }");
    ASSERT_NE(nullptr, material);
    LineRenderer& line = MakeRenderer<LineRenderer>("LineRenderer");
    line.SetVertexCount(2);
    line.SetPosition(0, Vector3f(-10, 0, 5));
    line.SetPosition(1, Vector3f(10, 0, 5));
    line.SetWidth(0.5f, 0.5f);
    line.SetColors(ColorRGBAFloat(1, 0, 0, 1), ColorRGBAFloat(1, 0, 0, 1));
    RenderWith(line, *material);
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 255}), Pixel(5, 32));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 255}), Pixel(60, 31));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Pixel(32, 40));
}
