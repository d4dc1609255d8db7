/*
 * Tests how flares are tracked per camera and turned into geometry, with a recording device in
 * place of real drawing. The fixture registers one camera with the shared FlareManager and
 * controls both the clock and the player flag, so a test can play timed frames that fade or run a
 * still frame that jumps. Slots are named by handles, which index both the entry list and a
 * camera's list of visibilities. Other tests follow the components that feed the manager, a lens
 * flare, a light and a flare layer, and one checks image rectangles without a fixture.
 */
#include "Runtime/Camera/FlareManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareOcclusion.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Tests/EffectTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/TimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Answers every ray with one result and keeps the rays it was asked.
class FakeOcclusion : public FlareOcclusion {
public:
    // Held by value, so a test can inspect the query after the call that made it has returned.
    struct Ray {
        Vector3f origin;
        Vector3f direction;
        float distance;
        uint32_t layerMask;
    };
    // False means a clear view. A test sets it between two frames to block the rays without moving
    // a flare.
    bool hit = false;
    std::vector<Ray> rays;
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float distance,
                     uint32_t layerMask) override {
        rays.push_back(Ray{origin, direction, distance, layerMask});
        return hit;
    }
};

void FillFlareTextureWhite(uint8_t* pixel, int, int, int, int) { pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255; }

}  // namespace

class FlareManagerTest : public EffectTestFixture {
protected:
    // The clock starts at zero so that PlayFrames knows the time of its frames. Occlusion is
    // switched off by default, which leaves position and layers to decide visibility unless a test
    // installs its own.
    void SetUp() override {
        EffectTestFixture::SetUp();
        time = CreateObjectAtRuntime<TimeManager>(4);
        SetManagerInContext(kTimeManager, time);
        time->SetTime(0.0);
        previousOcclusion = GetFlareOcclusion();
        SetFlareOcclusion(nullptr);
        camera = &MakeCamera("Eye");
        flares().AddCamera(*camera);
    }
    // The flare slots and the camera are taken out of the shared manager while the camera still
    // exists. A test's own occlusion object is a local that has ended by now, so the previous one
    // is put back in its place. The time manager leaves the context before it is deleted.
    void TearDown() override {
        for (int handle : handles) flares().DeleteFlare(handle);
        flares().RemoveCamera(*camera);
        flares().ReleaseFlareMaterial();
        SetFlareOcclusion(previousOcclusion);
        SetPlayerRunning(true);
        SetManagerInContext(kTimeManager, nullptr);
        DeleteObjectNow(time);
        EffectTestFixture::TearDown();
    }
    static FlareManager& flares() { return FlareManager::Get(); }
    // The slot gets no flare asset, which is enough for visibility tests; tests that draw call
    // UpdateFlare again with one. The handle is noted so that TearDown frees the slot.
    int AddFlareAt(const Vector3f& position, bool infinite = false, uint32_t layerMask = 1,
                   uint32_t ignoreLayers = 0) {
        const int handle = flares().AddFlare();
        handles.push_back(handle);
        flares().UpdateFlare(handle, nullptr, position, infinite, 1.0f, ColorRGBAFloat(1, 1, 1, 1), layerMask,
                             ignoreLayers);
        return handle;
    }
    // UpdateFlare takes the full state, so the other values are read back from the entry and
    // passed on unchanged. The entry stores the flare as an instance ID, which is resolved to a
    // pointer first.
    void Move(int handle, const Vector3f& position) {
        const FlareManager::FlareEntry& entry = flares().GetEntries()[static_cast<size_t>(handle)];
        flares().UpdateFlare(handle, PPtr<Flare>(entry.flare).Resolve(), position, entry.infinite, entry.brightness,
                             entry.color, entry.layerMask, entry.ignoreLayers);
    }
    // The camera must be registered, because an unregistered one has no list and gives a null
    // pointer. A handle past the end of the list throws.
    float Visibility(int handle) const {
        return flares().GetVisibilities(*camera)->at(static_cast<size_t>(handle));
    }
    // Frames at 30 per second while playing.
    void PlayFrames(int count) {
        SetPlayerRunning(true);
        for (int i = 0; i < count; ++i) {
            ++frame;
            // Time is worked out from the running frame count, not added up, so rounding does not
            // build up. The count carries over between calls: after 9 frames the clock stands at
            // 0.3, and one more brings it to 0.333.
            time->SetTime(frame / 30.0);
            flares().UpdateVisibility(*camera);
        }
    }
    // The clock is not moved; with the player stopped, one update takes visibility straight to its
    // goal.
    void StillFrame() {
        SetPlayerRunning(false);
        flares().UpdateVisibility(*camera);
    }
    Flare& MakeFlare() {
        Flare* flare = Keep(CreateObjectAtRuntime<Flare>());
        Texture2D* texture = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillFlareTextureWhite, false);
        Keep(texture);
        flare->m_FlareTexture = texture;
        return *flare;
    }

    TimeManager* time = nullptr;
    Camera* camera = nullptr;
    FlareOcclusion* previousOcclusion = nullptr;
    std::vector<int> handles;
    // Frames played so far in this test, kept across PlayFrames calls so that time only moves
    // forward.
    int frame = 0;
};

TEST_F(FlareManagerTest, AtThirtyFramesASecondAFlareFadesInInTenFramesAndOutInTwenty) {
    const int handle = AddFlareAt(Vector3f(0, 0, 10));
    PlayFrames(9);
    // Checking one frame before the end and at the end pins the duration: 10 frames are a third of
    // a second in, 20 frames two thirds out. The end values are compared exactly, so the fade must
    // land on 1 and 0.
    EXPECT_LT(Visibility(handle), 1.0f);
    PlayFrames(1);
    EXPECT_EQ(1.0f, Visibility(handle));
    // At depth 10 a sideways offset of 100 is far out of view, which starts the fade out.
    Move(handle, Vector3f(100, 0, 10));
    PlayFrames(19);
    EXPECT_GT(Visibility(handle), 0.0f);
    PlayFrames(1);
    EXPECT_EQ(0.0f, Visibility(handle));
}

TEST_F(FlareManagerTest, OutsidePlayVisibilityJumps) {
    const int handle = AddFlareAt(Vector3f(0, 0, 10));
    StillFrame();
    EXPECT_EQ(1.0f, Visibility(handle));
    Move(handle, Vector3f(0, -100, 10));
    StillFrame();
    EXPECT_EQ(0.0f, Visibility(handle));
}

TEST_F(FlareManagerTest, AFlareOnAnIgnoredLayerKeepsItsValue) {
    // The flare's mask is 16 and the ignored mask is 17, so they share bit 4. The flare sits in
    // plain view, yet its visibility stays at the starting value of 0.
    const int handle = AddFlareAt(Vector3f(0, 0, 10), false, 1u << 4, (1u << 4) | 1u);
    StillFrame();
    EXPECT_EQ(0.0f, Visibility(handle));
}

TEST_F(FlareManagerTest, APositionalFlareBeyondTheFarPlaneFadesOut) {
    const int handle = AddFlareAt(Vector3f(0, 0, 10));
    StillFrame();
    // Must be fully visible first, or the zero at the end would prove nothing.
    ASSERT_EQ(1.0f, Visibility(handle));
    Move(handle, Vector3f(0, 0, camera->GetFar() + 10.0f));
    StillFrame();
    EXPECT_EQ(0.0f, Visibility(handle));
}

TEST_F(FlareManagerTest, OcclusionRaysStartAtTheCamera) {
    FakeOcclusion occlusion;
    SetFlareOcclusion(&occlusion);
    const int positional = AddFlareAt(Vector3f(0, 0, 10), false, 1, 6);
    // For an infinite flare the position is a direction. The ray is expected to run against it, so
    // (0, 0, -1) gives (0, 0, 1), with a fixed length of 10000 instead of a distance to the flare.
    const int infinite = AddFlareAt(Vector3f(0, 0, -1), true, 1, 0);
    StillFrame();
    EXPECT_EQ(1.0f, Visibility(positional));
    EXPECT_EQ(1.0f, Visibility(infinite));
    ASSERT_EQ(2u, occlusion.rays.size());
    EXPECT_EQ(Vector3f(0, 0, 1), occlusion.rays[0].direction);
    EXPECT_FLOAT_EQ(10.0f, occlusion.rays[0].distance);
    // The ray's mask is the complement of the ignored layers: ignoring 6, bits 1 and 2, leaves the
    // other bits set.
    EXPECT_EQ(~6u, occlusion.rays[0].layerMask);
    EXPECT_EQ(Vector3f(0, 0, 1), occlusion.rays[1].direction);
    EXPECT_EQ(10000.0f, occlusion.rays[1].distance);
    // Nothing else changes between the two frames, so the drop to 0 comes from the blocked rays.
    occlusion.hit = true;
    StillFrame();
    EXPECT_EQ(0.0f, Visibility(positional));
    EXPECT_EQ(0.0f, Visibility(infinite));
}

TEST_F(FlareManagerTest, AReusedSlotStartsInvisibleForEveryCamera) {
    Camera& second = MakeCamera("Second");
    flares().AddCamera(second);
    const int first = AddFlareAt(Vector3f(0, 0, 10));
    StillFrame();
    ASSERT_EQ(1.0f, Visibility(first));
    flares().DeleteFlare(first);
    // Not added to the list of handles: it is expected to equal the first handle, which TearDown
    // already frees.
    const int reused = flares().AddFlare();
    EXPECT_EQ(first, reused);
    EXPECT_EQ(0.0f, Visibility(reused));
    // The second camera is checked as well, since visibility is held per camera and a value left
    // from the deleted flare would show up at once for the new one.
    EXPECT_EQ(0.0f, flares().GetVisibilities(second)->at(static_cast<size_t>(reused)));
    EXPECT_EQ(flares().GetEntries().size(), flares().GetVisibilities(second)->size());
    flares().RemoveCamera(second);
    EXPECT_EQ(nullptr, flares().GetVisibilities(second));
}

TEST_F(FlareManagerTest, AFlareLayerRegistersItsCamera) {
    Camera& other = MakeCamera("Other");
    ASSERT_EQ(nullptr, flares().GetVisibilities(other));
    FlareLayer& layer = AddComponent<FlareLayer>(*other.GetGameObjectPtr());
    // Adding the component is enough to register the camera, and disabling it drops the camera's
    // list again, so no explicit AddCamera call is needed.
    EXPECT_NE(nullptr, flares().GetVisibilities(other));
    layer.SetEnabled(false);
    EXPECT_EQ(nullptr, flares().GetVisibilities(other));
}

TEST_F(FlareManagerTest, ALensFlareAfterReset) {
    GameObject* gameObject = CreateGameObject("Sun", "Transform", "LensFlare", nullptr);
    gameObjects.push_back(gameObject);
    LensFlare& lens = *static_cast<LensFlare*>(gameObject->FindComponentDerivedFrom(LensFlare::GetClassIDStatic()));
    EXPECT_EQ(1.0f, lens.GetBrightness());
    EXPECT_EQ(ColorRGBAFloat(1, 1, 1, 0), lens.GetColor());
    EXPECT_EQ(6u, lens.GetIgnoreLayers());
    EXPECT_FALSE(lens.GetDirectional());
    ASSERT_NE(-1, lens.GetHandle());
    handles.push_back(lens.GetHandle());
    Transform& transform =
        *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    transform.SetPosition(Vector3f(1, 2, 3));
    // A reference into the manager's list, so the later setters show through it without another
    // lookup. It holds as long as no flare is added in between.
    const FlareManager::FlareEntry& entry = flares().GetEntries()[static_cast<size_t>(lens.GetHandle())];
    EXPECT_EQ(Vector3f(1, 2, 3), entry.position);
    EXPECT_EQ(6u, entry.ignoreLayers);
    lens.SetDirectional(true);
    lens.SetBrightness(0.5f);
    // Once directional, the entry holds the transform's forward axis, (0, 0, 1) without rotation,
    // in place of the position (1, 2, 3).
    EXPECT_EQ(Vector3f(0, 0, 1), entry.position);
    EXPECT_TRUE(entry.infinite);
    EXPECT_EQ(0.5f, entry.brightness);
}

TEST_F(FlareManagerTest, AnElementAtPositionTwoIsMirroredThroughTheCentre) {
    Flare& flare = MakeFlare();
    flare.m_UseFog = false;
    FlareElement source, mirrored;
    source.m_Position = 0.0f;
    // Position 0 leaves an element on the source and position 2 puts it as far on the other side
    // of the view's centre: (1, 0.5) becomes (-1, -0.5).
    mirrored.m_Position = 2.0f;
    source.m_Zoom = mirrored.m_Zoom = false;
    flare.m_Elements = {source, mirrored};
    const int handle = AddFlareAt(Vector3f(1, 0.5f, 10));
    flares().UpdateFlare(handle, &flare, Vector3f(1, 0.5f, 10), false, 1.0f, ColorRGBAFloat(1, 1, 1, 1), 1, 0);
    StillFrame();
    // Drops what was recorded earlier, so the count below covers just the RenderFlares call.
    Draws().clear();
    flares().RenderFlares(*camera);
    ASSERT_EQ(1u, Draws().size());
    // Both elements share one draw: two quads of four vertices make 8 vertices and 4 triangles.
    EXPECT_EQ(4, Draws()[0].triangles);
    // The view matrix is identity because the vertices are already in view space, which looks
    // along -z.
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, Draws()[0].view));
    const std::vector<EffectVertex> vertices = VerticesOf(Draws()[0]);
    ASSERT_EQ(8u, vertices.size());
    Vector3f centres[2];
    for (int e = 0; e < 2; ++e) {
        // A quarter of each corner added up gives the middle of the element's quad.
        for (int k = 0; k < 4; ++k) centres[e] = centres[e] + vertices[4 * e + k].position * 0.25f;
    }
    // In view space the source lies at (1, 0.5, -10).
    EXPECT_FLOAT_EQ(-centres[0].x, centres[1].x);
    EXPECT_FLOAT_EQ(-centres[0].y, centres[1].y);
    EXPECT_FLOAT_EQ(-10.0f, centres[1].z);
    // Half size = depth x 0.5 % = 0.05, negative in front: the first corner is the upper right.
    EXPECT_FLOAT_EQ(centres[0].x + 0.05f, vertices[0].position.x);
    EXPECT_FLOAT_EQ(centres[0].y + 0.05f, vertices[0].position.y);
}

TEST_F(FlareManagerTest, ACameraWithoutAnEnabledFlareLayerDrawsNoFlares) {
    Flare& flare = MakeFlare();
    const int handle = AddFlareAt(Vector3f(0, 0, 10));
    flares().UpdateFlare(handle, &flare, Vector3f(0, 0, 10), false, 1.0f, ColorRGBAFloat(1, 1, 1, 1), 1, 0);
    // Brings the flare to full visibility first, so the empty draw list is due to the absent layer
    // and not to a faded flare. The camera is registered with the manager, but it has no
    // FlareLayer component.
    StillFrame();
    Draws().clear();
    RenderCameraFlares(*camera);
    EXPECT_TRUE(Draws().empty());
}

TEST(FlareLayoutTest, ImageRectanglesOfEveryLayout) {
    // Passed as the inset on both axes, which pulls a rectangle's edges in from its cell. In
    // layout 1 the left and top edges of images 0 to 2 carry no inset.
    const float h = 0.01f;
    const struct {
        int layout;
        int image;
        FlareImageRect rect;
    } cases[] = {
        {0, 0, {h, 1 - h, h, 0.5f - h}},
        {0, 1, {h, 0.5f - h, 0.5f + h, 0.75f - h}},
        {0, 2, {0.5f + h, 1 - h, 0.5f + h, 0.75f - h}},
        {0, 3, {h, 0.5f - h, 0.75f + h, 1 - h}},
        {1, 0, {0, 1 - h, 0, 0.5f - h}},
        {1, 1, {0, 0.5f - h, 0.5f, 0.75f - h}},
        {1, 2, {0, 0.5f - h, 0.75f, 1 - h}},
        {1, 3, {0.5f + h, 0.75f - h, 0.5f + h, 0.625f - h}},
        {1, 4, {0.75f + h, 1 - h, 0.5f + h, 0.625f - h}},
        {1, 6, {0.75f + h, 1 - h, 0.625f + h, 0.75f - h}},
        {3, 3, {0.5f + h, 1 - h, 0.5f + h, 1 - h}},
        {5, 6, {0.5f + h, 0.75f - h, 0.25f + h, 0.5f - h}},
    };
    // Layout 5 shows the grid case: image 6 in rows of four is column 2 of row 1, so it spans 0.5
    // to 0.75 across and 0.25 to 0.5 down, less the inset. The layout and image are printed
    // because a failure in the loop would not say which case it was.
    for (const auto& c : cases) {
        const FlareImageRect rect = Flare::GetImageRect(c.layout, c.image, h, h);
        EXPECT_FLOAT_EQ(c.rect.left, rect.left) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(c.rect.right, rect.right) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(c.rect.top, rect.top) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(c.rect.bottom, rect.bottom) << c.layout << " " << c.image;
    }
}

TEST_F(FlareManagerTest, ALightWithAFlareTakesASlot) {
    Flare& flare = MakeFlare();
    GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
    gameObjects.push_back(gameObject);
    Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
    // The manager is shared, so the test compares with the number of slots in use beforehand
    // instead of expecting zero.
    const size_t usedBefore = std::count_if(flares().GetEntries().begin(), flares().GetEntries().end(),
                                            [](const FlareManager::FlareEntry& entry) { return entry.used; });
    light.SetFlare(&flare);
    const auto found = std::find_if(flares().GetEntries().begin(), flares().GetEntries().end(),
                                    [&](const FlareManager::FlareEntry& entry) {
                                        return entry.used && entry.flare == flare.GetInstanceID();
                                    });
    // Has to stop the test on failure, because the next line reads through the iterator.
    ASSERT_NE(flares().GetEntries().end(), found);
    EXPECT_EQ(6u, found->ignoreLayers);
    light.SetFlare(nullptr);
    // Clearing the light's flare must give its slot back, which returns the count to where it
    // started.
    EXPECT_EQ(usedBefore, static_cast<size_t>(std::count_if(
                              flares().GetEntries().begin(), flares().GetEntries().end(),
                              [](const FlareManager::FlareEntry& entry) { return entry.used; })));
}
