/*
 * Renders whole cameras and checks which GUI elements the layer draws, in which order, and which
 * one it finds under a point. Elements overlap on the same pixels and are told apart by the red
 * value of their tint. Registry changes are applied during rendering, so the tests render before
 * they ask for a hit.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderLayers/Tests/GUITestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GUILayerTest : public GUITestFixture {
protected:
    // A textured element over the pixels (10, 10) to (30, 30), its red channel as its name.
    GUITexture& Element(float z, uint8_t red) {
        // All elements share one texture, made on first use, so draws differ only in depth and
        // tint.
        GUITexture& element = MakeElement<GUITexture>("GUITexture", Vector3f(0, 0, z));
        element.SetTexture(texture != nullptr ? texture : (texture = MakeTexture(4, 4)));
        element.SetPixelInset(Rectf(10, 10, 20, 20));
        element.SetColor(ColorRGBAFloat(red / 255.0f, 0, 0, 1));
        return element;
    }
    // Reads the red byte of each draw's first vertex, which gives the elements in drawing order.
    std::vector<int> DrawnReds() {
        std::vector<int> reds;
        for (const ChunkRecordingVBO::Draw& draw : Draws()) reds.push_back(draw.Get<ColorRGBAByte>(0, 12).r);
        return reds;
    }
    Texture2D* texture = nullptr;
};

// The front element is created first, so the expected order can come only from z and not from
// creation.
TEST_F(GUILayerTest, HigherZDrawsLaterAndWinsTheHit) {
    Camera& camera = GUICamera();
    GUITexture& front = Element(2.0f, 20);
    Element(1.0f, 10);
    manager->RenderCameras();
    EXPECT_EQ((std::vector<int>{10, 20}), DrawnReds());
    EXPECT_EQ(&front, LayerOf(camera).HitTest(Vector2f(15, 15)));
}

// The tint plays no part here. The test compares the ids itself, so it does not rely on later
// objects getting higher ones.
TEST_F(GUILayerTest, EqualDepthKeepsTheElementOfTheLowerInstanceID) {
    Camera& camera = GUICamera();
    GUITexture& one = Element(1.0f, 10);
    GUITexture& other = Element(1.0f, 20);
    manager->RenderCameras();
    GUITexture& lower = one.GetInstanceID() < other.GetInstanceID() ? one : other;
    EXPECT_EQ(&lower, LayerOf(camera).HitTest(Vector2f(15, 15)));
}

// Layer 2 is left out of hit testing only; the single draw shows that rendering still includes it.
TEST_F(GUILayerTest, ElementsOnLayerTwoAreDrawnButNeverHit) {
    Camera& camera = GUICamera();
    GUITexture& element = Element(1.0f, 10);
    element.GetGameObject().SetLayer(2);
    manager->RenderCameras();
    EXPECT_EQ(1u, Draws().size());
    EXPECT_EQ(nullptr, LayerOf(camera).HitTest(Vector2f(15, 15)));
}

TEST_F(GUILayerTest, ElementsOutsideTheCullingMaskAreNotDrawn) {
    Camera& camera = GUICamera();
    // Clears just bit 5, the layer the element is moved to.
    camera.SetCullingMask(~(1u << 5));
    Element(1.0f, 10).GetGameObject().SetLayer(5);
    manager->RenderCameras();
    EXPECT_TRUE(Draws().empty());
}

// The inset spans 10 to 30 on both axes, with the lower edges inside and the upper ones outside:
// 29.9 hits, while exactly 30 misses.
TEST_F(GUILayerTest, RightAndTopEdgesAreOutside) {
    Camera& camera = GUICamera();
    GUITexture& element = Element(1.0f, 10);
    manager->RenderCameras();
    const struct {
        Vector2f point;
        bool hit;
    } cases[] = {{{10, 10}, true}, {{29.9f, 29.9f}, true}, {{30, 15}, false}, {{15, 30}, false}, {{9.9f, 15}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit ? &element : nullptr, LayerOf(camera).HitTest(c.point)) << c.point.x << " " << c.point.y;
    }
    // Outside the camera's own rectangle nothing is asked.
    EXPECT_EQ(nullptr, LayerOf(camera).HitTest(Vector2f(1280, 15)));
}

TEST_F(GUILayerTest, EnableThenDisableBetweenRendersDrawsNothing) {
    GUICamera();
    // Applies whatever is already queued, so the element's add and remove below wait together for
    // the next render and have to cancel out.
    manager->RenderCameras();
    GUITexture& element = Element(1.0f, 10);
    element.SetEnabled(false);
    manager->RenderCameras();
    EXPECT_TRUE(Draws().empty());
    // Enabling again must register the element anew, which shows that the cancelled pair left
    // nothing behind to block it.
    element.SetEnabled(true);
    manager->RenderCameras();
    EXPECT_EQ(1u, Draws().size());
}

// The second element is gone before any render applies the queue, and the remaining one must still
// be drawn.
TEST_F(GUILayerTest, DestroyedElementsAreSkipped) {
    GUICamera();
    Element(1.0f, 10);
    GameObject* doomed = CreateGameObject("Doomed", "Transform", "GUITexture", nullptr);
    DestroyGameObjectHierarchy(*doomed);
    manager->RenderCameras();
    EXPECT_EQ(1u, Draws().size());
}

// Eye 1 is the left one and comes first, at viewport x 0. Eye 0 follows in the right half, which
// starts at 640 and is 640 wide.
TEST_F(GUILayerTest, SideBySideDrawsTheLeftEyeFirst) {
    GUICamera();
    Element(1.0f, 10);
    SetStereo3DEnabled(true);
    manager->RenderCameras();
    ASSERT_EQ(2u, Draws().size());
    EXPECT_EQ(1, Draws()[0].eye);
    EXPECT_EQ(0, Draws()[1].eye);
    EXPECT_EQ(0, Draws()[0].viewport[0]);
    EXPECT_EQ(640, Draws()[1].viewport[0]);
    EXPECT_EQ(640, Draws()[1].viewport[2]);
}

}  // namespace
