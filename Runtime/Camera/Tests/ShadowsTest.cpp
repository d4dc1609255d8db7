/*
 * Exercises the shadow code at two levels: sizing, split, fade and plane functions are called with
 * values made by hand, while the ShadowsTest fixture supplies a scene, a quality level and a
 * camera. The fixture publishes QualitySettings and the scene through the manager context, and
 * tests edit the current quality level in place. Camera tests fill a ShadowCullData with
 * SetupShadowCullData and pass it on, so a changed quality value counts only once that call is
 * repeated. Keywords and device capabilities are global, so tests that touch them must put them
 * back.
 */
#include "Runtime/Camera/Shadows.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/Tests/RenderTestFixture.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Geometry/Frustum.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The second pass, tagged ShadowCaster, is the one difference that matters between this shader and
// the Test/NoCaster shader used further down.
const char kCasterShader[] =
    "Shader \"Test/Caster\" { SubShader { Pass { } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } } } }";

// A box of half size 0.5 with materials, placed by hand.
class BoxRenderer : public BaseRenderer {
public:
    // Writes the cached transform data directly, because no Transform stands behind the box. A
    // center of (0, 0, 10) gives world bounds from z = 9.5 to 10.5. Both dirty flags are cleared
    // and RefreshCachedTransform does nothing, so these values stay as written.
    BoxRenderer(const Vector3f& center, Material* material) : BaseRenderer(kRendererMesh) {
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.worldMatrix.SetTranslate(center);
        m_TransformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformDirty = false;
        m_BoundsDirty = false;
        // With a null material the list stays empty and GetMaterialCount returns 0, so GetMaterial
        // must not be called then: it indexes without a check.
        if (material != nullptr) materials.push_back(PPtr<Material>(material));
    }
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
    void RefreshCachedTransform() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return materials[static_cast<size_t>(index)]; }
    // Index 0 is a real lightmap, not a marker for none: a box given 0 here counts as lightmapped,
    // while an untouched box does not.
    void SetLightmapIndex(uint8_t index) { m_LightmapIndex = index; }

    std::vector<PPtr<Material>> materials;
    // What AddRendererNode returned for this box, or -1 until Box() has added it to the scene.
    int handle = -1;
};

// GetCurrent returns a const level, and the cast lets a test change it in place. The change lives
// in the QualitySettings object, which SetUp creates anew, so it does not carry over to the next
// test.
QualitySetting& CurrentQualityLevel(QualitySettings& quality) { return const_cast<QualitySetting&>(quality.GetCurrent()); }

}  // namespace

// Owns the scene and the boxes placed in it, and starts every test with a shadow distance of 40,
// projection 0 and one cascade. Tests that need other values change the level themselves.
class ShadowsTest : public RenderTestFixture {
protected:
    void SetUp() override {
        RenderTestFixture::SetUp();
        quality = Keep(CreateObjectAtRuntime<QualitySettings>());
        SetManagerInContext(kQualitySettings, quality);
        // 40 lies inside the far plane of 100 that ForwardCamera sets, so the shadow distance and
        // not the camera cuts the frustum by default. Projection 0 culls by plane; 1 switches to
        // the sphere.
        CurrentQualityLevel(*quality).shadowDistance = 40.0f;
        CurrentQualityLevel(*quality).shadowProjection = 0;
        CurrentQualityLevel(*quality).shadowCascades = 1;
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        SetRendererScene(scene);
    }
    void TearDown() override {
        // The scene lets go of its renderers as it goes.
        SetRendererScene(nullptr);
        SetManagerInContext(kScene, nullptr);
        // The scene has to go before the boxes are deleted, since it holds their pointers from
        // AddRendererNode until then.
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        for (BoxRenderer* box : boxes) delete box;
        SetManagerInContext(kQualitySettings, nullptr);
        RenderTestFixture::TearDown();
    }
    // At the origin looking down +z: near 1, far 100.
    Camera& ForwardCamera() {
        Camera& camera = MakeCamera("Eye");
        camera.SetNear(1.0f);
        camera.SetFar(100.0f);
        camera.SetFov(60.0f);
        return camera;
    }
    // Shadows are switched on with type 1, the kind that SetShadowKeywords gives no SHADOWS_SOFT.
    // Range, spot angle and culling mask stay at their defaults until the test sets them.
    Light& MakeLight(int type, const Vector3f& position, const Quaternionf& rotation) {
        GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
        gameObjects.push_back(gameObject);
        Transform& transform = *static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
        light.SetType(type);
        light.SetShadows(1);
        return light;
    }
    // The box lives on the heap until TearDown, so the returned reference holds for the whole test
    // even when the vector of pointers grows.
    BoxRenderer& Box(const Vector3f& center, Material* material) {
        BoxRenderer* box = new BoxRenderer(center, material);
        boxes.push_back(box);
        box->handle = scene->AddRendererNode(box, 0, box->GetCullData().worldAABB);
        return *box;
    }
    // Runs the two culling steps in order, with fresh cull data on each call, so changes made to
    // the light or the quality level in between are seen. The result keeps the order of the caster
    // list, which the tests that compare whole vectors rely on.
    std::vector<BaseRenderer*> Casters(Camera& camera, Light& light, bool excludeLightmapped) {
        ShadowCullData data;
        SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
        ShadowCasterList list;
        CullShadowCasters(data, light, excludeLightmapped, list);
        std::vector<BaseRenderer*> found;
        for (const ShadowCaster& caster : list.casters) found.push_back(caster.renderer);
        return found;
    }

    QualitySettings* quality = nullptr;
    Orvex::Scene* scene = nullptr;
    std::vector<BoxRenderer*> boxes;
};

TEST(ShadowMapSizeTest, SizesFollowTheScreenTheLightAndTheDevice) {
    DeviceCapabilities small;
    // 256 MB and 512 MB lie on either side of the 480 MB step. The texture limits of 8192 are high
    // enough that they cut none of the sizes in the table.
    small.videoMemoryMB = 256.0f;
    small.maxRenderTextureSize = 8192;
    small.maxCubeMapSize = 8192;
    DeviceCapabilities large = small;
    large.videoMemoryMB = 512.0f;
    const Rectf whole(0, 0, 1, 1);
    // The shift comes before the memory cap: 8192 shifted by 3 is 1024, already under 2048,
    // whereas shifting the capped 2048 would give 256. Four cascades keep the map square; two
    // halve its height. For the spot with the narrow rectangle the wider side counts, 0.25 x 1280
    // = 320 pixels and not 0.1 x 720 = 72.
    struct Case {
        int type;
        Rectf rect;
        int shift, cascades;
        const DeviceCapabilities* caps;
        int width, height;
    } cases[] = {
        // int(3.8 x 1280) = 4864 rounds up to 8192, capped at 2048 below 480 MB; two cascades halve the height.
        {Light::kDirectional, whole, 0, 2, &small, 2048, 1024},
        {Light::kDirectional, whole, 0, 1, &large, 4096, 4096},
        // shadowResolution 0 shifts by 3.
        {Light::kDirectional, whole, 3, 1, &small, 1024, 1024},
        {Light::kDirectional, whole, 3, 4, &small, 1024, 1024},
        // 2 x 0.25 x 1280 = 640 -> 1024, shifted by 1.
        {Light::kSpot, Rectf(0, 0, 0.25f, 0.1f), 1, 1, &small, 512, 512},
        {Light::kSpot, whole, 0, 1, &small, 1024, 1024},
        // A tiny rectangle still gets the smallest map.
        {Light::kPoint, Rectf(0.5f, 0.5f, 0.001f, 0.001f), 0, 1, &small, 16, 16},
        {Light::kPoint, whole, 0, 1, &small, 512, 512},
        {Light::kPoint, whole, 0, 1, &large, 1024, 1024},
        {Light::kArea, whole, 0, 1, &small, 128, 128},
    };
    for (const Case& c : cases) {
        const ShadowMapSize size = CalculateShadowMapSize(c.type, c.rect, 1280, 720, c.shift, c.cascades, *c.caps);
        EXPECT_EQ(c.width, size.width) << "type " << c.type << " shift " << c.shift;
        EXPECT_EQ(c.height, size.height) << "type " << c.type << " shift " << c.shift;
    }
    // The device limit applies on top of the memory cap: the same light would get 2048 with 256
    // MB, but a render texture limit of 256 wins.
    DeviceCapabilities tiny = small;
    tiny.maxRenderTextureSize = 256;
    EXPECT_EQ(256, CalculateShadowMapSize(Light::kDirectional, whole, 1280, 720, 0, 1, tiny).width);
}

// The shift is 3 minus the resolution, so the highest setting, 3, does not shrink the map and 0
// shifts by 3. A first argument of -1 hands the choice to the second: (-1, 3) gives 3 - 3 = 0.
TEST(ShadowMapSizeTest, ResolutionShiftStaysWithinZeroToThree) {
    EXPECT_EQ(0, ShadowResolutionShift(3, 0));
    EXPECT_EQ(3, ShadowResolutionShift(0, 3));
    EXPECT_EQ(0, ShadowResolutionShift(-1, 3));
    EXPECT_EQ(3, ShadowResolutionShift(-1, 0));
    // A stored 7 would shift by -4.
    EXPECT_EQ(0, ShadowResolutionShift(7, 0));
    // -5 does not fall back to the second argument as -1 does. It goes through the formula as 3 +
    // 5 = 8 and is clamped to 3; falling back to 2 would have given 1.
    EXPECT_EQ(3, ShadowResolutionShift(-5, 2));
}

// FitShadowMapToMemory changes the size in place and returns false when no acceptable map fits.
// The last two arguments are the video memory in megabytes and the bytes already in use.
TEST(ShadowMapSizeTest, MemoryBudgetHalvesTheMapOrRefusesIt) {
    ShadowMapSize size{2048, 1024};
    ASSERT_TRUE(FitShadowMapToMemory(size, kRTFormatDepth, false, 512.0f, 0));
    EXPECT_EQ(2048, size.width);
    EXPECT_EQ(1024, size.height);
    // Little free memory: 30 % of what is left after the textures in use.
    ShadowMapSize halved{2048, 1024};
    // 512 - 500 leaves 12 MB, and 30 % of that is 3.6 MB. Even at two bytes a texel, 2048 x 1024
    // takes 4 MB, so the map has to shrink.
    ASSERT_TRUE(FitShadowMapToMemory(halved, kRTFormatDepth, false, 512.0f, int64_t(500) * 1024 * 1024));
    EXPECT_LT(halved.width, 2048);
    // Both sides are halved together, which keeps the 2 to 1 shape that a map with two cascades
    // has.
    EXPECT_EQ(halved.width, 2 * halved.height);
    // 0.001 MB is about 1049 bytes, too little for the 4096 texels of this map at even one byte
    // each. The call refuses instead of halving on until something fits.
    ShadowMapSize none{64, 64};
    EXPECT_FALSE(FitShadowMapToMemory(none, kRTFormatDepth, false, 0.001f, 0));
}

// One, two and four cascades are accepted as they are; the other counts tried here, 3 and 0,
// become 1.
TEST(ShadowMapSizeTest, CascadeCountsAndSplits) {
    EXPECT_EQ(1, ShadowCascadeCount(1));
    EXPECT_EQ(2, ShadowCascadeCount(2));
    EXPECT_EQ(4, ShadowCascadeCount(4));
    EXPECT_EQ(1, ShadowCascadeCount(3));
    EXPECT_EQ(1, ShadowCascadeCount(0));
    // Each cascade is twice as long as the one before: with four the weights are 1, 2, 4 and 8, so
    // the first ends at 1/15 of the range, or 1 + 30 / 15 = 3. Entries past the last cascade grow
    // by 1.1 from the entry before them. Distances do so on their own, 31 x 1.1 = 34.1, and are
    // not worked out from the fraction, which would give 1 + 30 x 1.1 = 34.
    struct Case {
        int cascades;
        float fractions[5];
        float distances[5];
    } cases[] = {
        {1, {0, 1, 1.1f, 1.21f, 1.331f}, {1, 31, 34.1f, 37.51f, 41.261f}},
        {2, {0, 1 / 3.0f, 1, 1.1f, 1.21f}, {1, 11, 31, 34.1f, 37.51f}},
        {4, {0, 1 / 15.0f, 3 / 15.0f, 7 / 15.0f, 1}, {1, 3, 7, 15, 31}},
    };
    for (const Case& c : cases) {
        float distances[5], fractions[5];
        CalculateShadowSplits(1.0f, 31.0f, c.cascades, distances, fractions);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(c.fractions[i], fractions[i], 1e-4f) << c.cascades << " cascades, entry " << i;
            EXPECT_NEAR(c.distances[i], distances[i], 1e-3f) << c.cascades << " cascades, entry " << i;
        }
    }
}

// A receiver counts as in range as soon as part of its box is. The straddling box spans z = 9.5 to
// 11.5, so it passes the plane at 10 although its centre lies beyond it.
TEST(ShadowReceiverTest, InRangeBySphereOrByTheFarPlane) {
    ShadowCullData data;
    data.shadowCullPlanes[5] = Plane(Vector3f(0, 0, -1), 10.0f);  // keeps z <= 10
    const AABB near(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    const AABB straddling(Vector3f(0, 0, 10.5f), Vector3f(1, 1, 1));
    const AABB beyond(Vector3f(0, 0, 20), Vector3f(1, 1, 1));
    EXPECT_TRUE(IsInShadowRange(data, near));
    EXPECT_TRUE(IsInShadowRange(data, straddling));
    EXPECT_FALSE(IsInShadowRange(data, beyond));
    data.useSphere = true;
    data.shadowSphereCenter = Vector3f(0, 0, 0);
    data.shadowSphereRadius = 6.0f;
    // The struct is filled by hand here, so the squared radius has to be kept in step with the
    // radius: 6 x 6 = 36.
    data.shadowSphereRadiusSqr = 36.0f;
    EXPECT_TRUE(IsInShadowRange(data, near));
    // Its centre is outside, its box reaches in.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 6.5f), Vector3f(1, 1, 1))));
    // The same box passed by the far plane, but once useSphere is set the sphere decides: the
    // nearest point of the box is at z = 9.5, outside the radius of 6.
    EXPECT_FALSE(IsInShadowRange(data, straddling));
}

// The z and w parts form a ramp over distance, z * d + w. With a shadow distance of 50 it is 0.1 x
// 40 - 4 = 0 at 40 and 0.1 x 50 - 4 = 1 at 50, so the fade takes up the last 10 units. The x part
// is 1 - strength, and y is the camera's far distance over the shadow distance, 100 / 50 = 2.
TEST(ShadowFadeTest, FadeVectorAndCentre) {
    ShadowCullData data;
    data.shadowDistance = 50.0f;
    data.cameraFar = 100.0f;
    data.cameraPosition = Vector3f(1, 2, 3);
    Vector4f fade, centre;
    ShadowFadeParams(data, 0.75f, fade, centre);
    EXPECT_FLOAT_EQ(0.25f, fade.x);
    EXPECT_FLOAT_EQ(2.0f, fade.y);
    EXPECT_FLOAT_EQ(0.1f, fade.z);
    EXPECT_FLOAT_EQ(-4.0f, fade.w);  // -(50 - 10) / 10
    EXPECT_EQ(Vector4f(1, 2, 3, 0), centre);
    // With the sphere the ramp ends at its radius instead: -(30 - 10) / 10 = -2. The centre moves
    // from the camera to the sphere, and its fourth component changes from 0 to 1.
    data.useSphere = true;
    data.shadowSphereRadius = 30.0f;
    data.shadowSphereCenter = Vector3f(0, 0, 20);
    ShadowFadeParams(data, 1.0f, fade, centre);
    EXPECT_FLOAT_EQ(-2.0f, fade.w);
    EXPECT_EQ(Vector4f(0, 0, 20, 1), centre);
    // Zero distance makes 100 / 0 infinite in y, but z must not become infinite as well. With z =
    // 0 and w = 1 the ramp is 1 at every distance, which means fully faded.
    data.shadowDistance = 0.0f;
    ShadowFadeParams(data, 1.0f, fade, centre);
    EXPECT_TRUE(std::isinf(fade.y));
    EXPECT_EQ(0.0f, fade.z);
    EXPECT_EQ(1.0f, fade.w);
}

TEST_F(ShadowsTest, KeywordsForEachLightAndShadowType) {
    const int off = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_OFF");
    const int depth = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_DEPTH");
    const int screen = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SCREEN");
    const int cube = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_CUBE");
    const int soft = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SOFT");
    const int spheres = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_SPLIT_SPHERES");
    const int native = ShaderKeywordMap::GetOrAddKeyword("SHADOWS_NATIVE");
    // SHADOWS_SOFT needs both shadow type 2 and softAllowed. SHADOWS_SPLIT_SPHERES needs a
    // directional light as well as projection 1, which is why the spot row with projection 1 does
    // not list it. A directional light uses SHADOWS_SCREEN when collected and SHADOWS_DEPTH
    // otherwise.
    struct Case {
        int lightType, shadowType;
        bool collected, softAllowed;
        int projection;
        std::vector<int> on;
    } cases[] = {
        {Light::kSpot, 1, false, true, 0, {depth}},
        {Light::kSpot, 2, false, true, 1, {depth, soft}},
        {Light::kPoint, 2, false, false, 0, {cube}},
        {Light::kPoint, 2, false, true, 0, {cube, soft}},
        {Light::kDirectional, 1, false, true, 0, {depth}},
        {Light::kDirectional, 2, true, true, 0, {screen, soft}},
        {Light::kDirectional, 2, true, true, 1, {screen, soft, spheres}},
        {Light::kDirectional, 1, false, false, 1, {depth, spheres}},
    };
    for (const Case& c : cases) {
        CurrentQualityLevel(*quality).shadowProjection = c.projection;
        // Keywords are global, so each row starts from the reset state; otherwise one switched on
        // by an earlier row would still be set.
        ResetShadowKeywords();
        SetShadowKeywords(c.lightType, c.shadowType, c.collected, c.softAllowed);
        // Every keyword is checked, not just the wanted ones, so a keyword left on by mistake
        // fails the row too. SHADOWS_OFF appears in no row and must be off whenever a shadow type
        // is set.
        for (int keyword : {off, depth, screen, cube, soft, spheres, native}) {
            const bool wanted = std::find(c.on.begin(), c.on.end(), keyword) != c.on.end();
            EXPECT_EQ(wanted, GetGlobalShaderKeywords().IsEnabled(keyword))
                << "light " << c.lightType << " shadows " << c.shadowType << " keyword " << keyword;
        }
    }
    ResetShadowKeywords();
    EXPECT_TRUE(GetGlobalShaderKeywords().IsEnabled(off));
    for (int keyword : {depth, screen, cube, soft, spheres, native}) EXPECT_FALSE(GetGlobalShaderKeywords().IsEnabled(keyword));
}

TEST_F(ShadowsTest, CullDataCutsTheFrustumAtTheShadowDistance) {
    Camera& camera = ForwardCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    EXPECT_EQ(&camera, data.camera);
    EXPECT_FLOAT_EQ(40.0f, data.shadowDistance);
    EXPECT_NEAR(1.0f, data.projectionNear, 1e-4f);
    EXPECT_NEAR(100.0f, data.projectionFar, 1e-2f);
    // The scale is shadow distance over far plane, 40 / 100. Cull plane 5 is the far one, and it
    // moves in to z = 40 accordingly.
    EXPECT_NEAR(0.4f, data.farPlaneScale, 1e-4f);
    EXPECT_NEAR(0.0f, data.shadowCullPlanes[5].GetDistanceToPoint(Vector3f(0, 0, 40)), 1e-3f);
    EXPECT_NEAR(1.0f, data.cameraForward.z, 1e-5f);
    EXPECT_FALSE(data.useSphere);
    // The sphere: f = 0.4 x (1 - 60 / 180).
    CurrentQualityLevel(*quality).shadowProjection = 1;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    // f is about 0.267, which puts the centre at z = 10.67 with a radius of 29.33. The two add up
    // to 40, so the sphere touches the shadow distance exactly on the view axis.
    const float f = 0.4f * (1.0f - 60.0f / 180.0f);
    EXPECT_TRUE(data.useSphere);
    EXPECT_NEAR(f * 40.0f, data.shadowSphereCenter.z, 1e-3f);
    EXPECT_NEAR(40.0f * (1.0f - f), data.shadowSphereRadius, 1e-3f);
    // A quality distance beyond the far plane stops at the far plane.
    CurrentQualityLevel(*quality).shadowDistance = 500.0f;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    EXPECT_FLOAT_EQ(100.0f, data.shadowDistance);
}

TEST_F(ShadowsTest, SkewedProjectionIsRebuiltFromTheCameraPlanes) {
    Camera& camera = ForwardCamera();
    // An orthographic-looking matrix whose near and far corners do not meet at the eye.
    Matrix4x4f skewed;
    // In this matrix the near and far faces have the same size, a ratio of 1. The final check
    // expects 100, so it fails if clipToWorld is still taken from the matrix set on the camera.
    skewed.SetOrtho(-1, 1, -1, 1, 1, 100);
    camera.SetProjectionMatrix(skewed);
    ShadowCullData data;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    Vector3f corners[8];
    GetFrustumCorners(data.clipToWorld, corners);
    // The rebuilt pyramid: the far face is 100 times the near face.
    EXPECT_NEAR(100.0f * Magnitude(corners[1] - corners[0]), Magnitude(corners[5] - corners[4]), 0.5f);
}

TEST(ShadowCasterPlanesTest, DirectionalKeepsThePlanesFacingTheLight) {
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
    Plane frustum[6];
    ExtractFrustumPlanesFromMatrix(projection, frustum);
    Vector3f corners[8];
    Matrix4x4f inverse;
    Matrix4x4f clip;
    clip.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
    clip.InvertFull(inverse);
    GetFrustumCorners(inverse, corners);
    // Ten entries is the most the function may write. Only the first count of them are valid, so
    // every test against the planes has to pass count and not the array size.
    Plane planes[10];
    // Light shining down (-y) on a camera looking down -z.
    const int count = CalculateShadowCasterPlanes(frustum, corners, true, Vector3f(0, -1, 0), planes);
    // The near and far planes stand edge-on to this light, right on the border between facing it
    // and not, so the test accepts a range instead of one number.
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 10);
    // Above the frustum, between it and the light: kept. Below it: culled.
    EXPECT_TRUE(AABB(Vector3f(0, 30, -10), Vector3f(1, 1, 1)).IntersectsPlanes(planes, count));
    // At z = -10 the frustum reaches about 5.8 up and down, so the boxes at y = 30 and y = -30 are
    // both outside it. Only the side they lie on relative to the light separates a caster from a
    // culled box.
    EXPECT_FALSE(AABB(Vector3f(0, -30, -10), Vector3f(1, 1, 1)).IntersectsPlanes(planes, count));
    // Beside the frustum casts no shadow into it.
    EXPECT_FALSE(AABB(Vector3f(40, 30, -10), Vector3f(1, 1, 1)).IntersectsPlanes(planes, count));
}

TEST(ShadowCasterPlanesTest, PointLightsInsideAndOutsideTheFrustum) {
    Matrix4x4f clip;
    clip.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
    Plane frustum[6];
    ExtractFrustumPlanesFromMatrix(clip, frustum);
    Matrix4x4f inverse;
    clip.InvertFull(inverse);
    Vector3f corners[8];
    GetFrustumCorners(inverse, corners);
    Plane planes[10];
    // Inside: the frustum itself.
    EXPECT_EQ(6, CalculateShadowCasterPlanes(frustum, corners, false, Vector3f(0, 0, -10), planes));
    // The box is behind the camera. With the light inside the frustum, which is convex, nothing
    // outside can stand between the light and a point within, so the six planes are enough.
    EXPECT_FALSE(AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)).IntersectsPlanes(planes, 6));
    // Behind the camera only the far plane faces it; four silhouette planes join it.
    const int count = CalculateShadowCasterPlanes(frustum, corners, false, Vector3f(0, 0, 10), planes);
    // The near and side planes are dropped because the light lies outside them. Keeping them would
    // cull casters that stand between the light and the near plane, such as the box at z = 5
    // below.
    EXPECT_EQ(5, count);
    EXPECT_TRUE(AABB(Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)).IntersectsPlanes(planes, count));
    // The silhouette planes run from the light through the edges of the far face, about 11.5 from
    // the axis and 30 away. At z = 5 that leaves a half width of about 1.9, so x = 20 is far
    // outside.
    EXPECT_FALSE(AABB(Vector3f(20, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)).IntersectsPlanes(planes, count));
    // A light on a plane keeps that plane but draws no silhouette from it.
    const float onNear = -1.0f;
    EXPECT_EQ(6, CalculateShadowCasterPlanes(frustum, corners, false, Vector3f(0, 0, onNear), planes));
}

TEST_F(ShadowsTest, CasterSelectionPerLightType) {
    Camera& camera = ForwardCamera();
    Material* casting = MakeMaterial(kCasterShader);
    Material* plain = MakeMaterial("Shader \"Test/NoCaster\" { SubShader { Pass { } } }");
    ASSERT_NE(nullptr, casting);
    BoxRenderer& inView = Box(Vector3f(0, 0, 10), casting);
    // Stands one unit from the point light, well within its range, so only the missing
    // ShadowCaster pass can keep it out of the list.
    BoxRenderer& noPass = Box(Vector3f(1, 0, 10), plain);
    BoxRenderer& notCasting = Box(Vector3f(-1, 0, 10), casting);
    // Material and place would both qualify this box; the flag alone excludes it.
    notCasting.m_CastShadows = false;
    BoxRenderer& far = Box(Vector3f(0, 0, 30), casting);

    // Point light of range 5 around (0, 0, 10): the box at 30 is outside its sphere.
    Light& point = MakeLight(Light::kPoint, Vector3f(0, 0, 10), Quaternionf::identity());
    point.SetRange(5.0f);
    std::vector<BaseRenderer*> found = Casters(camera, point, false);
    EXPECT_EQ((std::vector<BaseRenderer*>{&inView}), found);

    // Spot at (0, 0, 5) looking down +z with 30 degrees: the box beside it at 30 is outside.
    Light& spot = MakeLight(Light::kSpot, Vector3f(0, 0, 5), Quaternionf::identity());
    spot.SetRange(40.0f);
    spot.SetSpotAngle(30.0f);
    // The half angle is 15 degrees, so at z = 12, 7 units in front of the spot, the cone is about
    // 1.9 wide to each side. This box starts at x = 11.5.
    BoxRenderer& aside = Box(Vector3f(12, 0, 12), casting);
    found = Casters(camera, spot, false);
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), &inView));
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), &far));
    EXPECT_EQ(found.end(), std::find(found.begin(), found.end(), &aside));
    EXPECT_EQ(found.end(), std::find(found.begin(), found.end(), &noPass));
}

TEST_F(ShadowsTest, LightmappedCastersAreExcludedOnRequest) {
    Camera& camera = ForwardCamera();
    Material* casting = MakeMaterial(kCasterShader);
    BoxRenderer& lightmapped = Box(Vector3f(0, 0, 10), casting);
    lightmapped.SetLightmapIndex(0);
    BoxRenderer& realtime = Box(Vector3f(1, 0, 10), casting);
    // Shining down from above.
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 10, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f));
    EXPECT_EQ((std::vector<BaseRenderer*>{&realtime}), Casters(camera, sun, true));
    // Without the request both boxes cast, listed in the order they were added.
    EXPECT_EQ((std::vector<BaseRenderer*>{&lightmapped, &realtime}), Casters(camera, sun, false));
    // A light whose culling mask misses the camera's layers casts nothing.
    sun.SetCullingMask(0);
    ShadowCullData data;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    ShadowCasterList list;
    CullShadowCasters(data, sun, false, list);
    EXPECT_TRUE(list.casters.empty());
}

TEST_F(ShadowsTest, NoMapForEmptyReceiversOrAPointLightWithoutCubeTargets) {
    Camera& camera = ForwardCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    Light& point = MakeLight(Light::kPoint, Vector3f(0, 0, 10), Quaternionf::identity());
    Matrix4x4f matrices[4];
    // A default MinMaxAABB is empty. With nothing to receive a shadow, no map is made.
    EXPECT_EQ(nullptr, RenderShadowMap(data, MinMaxAABB(), true, point, matrices));
    DeviceCapabilities& caps = GetDeviceCaps();
    const bool saved = caps.hasRenderToCubemap;
    caps.hasRenderToCubemap = false;
    // These bounds are not empty and surround the light at z = 10, so the null result now comes
    // from the missing cube target support. EXPECT_EQ carries on after a failure, so the global
    // capability is restored either way.
    EXPECT_EQ(nullptr, RenderShadowMap(data, MinMaxAABB(Vector3f(-1, -1, 9), Vector3f(1, 1, 11)), true, point, matrices));
    caps.hasRenderToCubemap = saved;
}

TEST_F(ShadowsTest, LightScreenRectangles) {
    Camera& camera = ForwardCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, Vector3f(0, 0, 0), data);
    const Rectf whole = CalculateLightScreenRect(data, Light::kDirectional, Vector3f(0, 0, 0), Matrix4x4f::identity, 1, 30);
    EXPECT_EQ(Rectf(0, 0, 1, 1), whole);
    // A small point light straight ahead covers a small centred rectangle.
    const Rectf small = CalculateLightScreenRect(data, Light::kPoint, Vector3f(0, 0, 50), Matrix4x4f::identity, 0.5f, 30);
    // At a distance of 50 a 60 degree view is about 58 units high, and a light one unit across
    // covers about 0.017 of it.
    EXPECT_GT(small.width, 0.0f);
    EXPECT_LT(small.width, 0.05f);
    EXPECT_NEAR(0.5f, small.x + small.width * 0.5f, 1e-3f);
    // Around the camera it covers the whole screen.
    const Rectf around = CalculateLightScreenRect(data, Light::kPoint, Vector3f(0, 0, 0), Matrix4x4f::identity, 5.0f, 30);
    // The camera sits inside the light's range, so there is no outline to project and the
    // rectangle must grow to the full screen.
    EXPECT_NEAR(1.0f, around.width, 1e-4f);
    EXPECT_NEAR(1.0f, around.height, 1e-4f);
}

TEST_F(ShadowsTest, ShadowsNeedDepthTexturesAndCubeTargets) {
    DeviceCapabilities& caps = GetDeviceCaps();
    // A full copy, because the capabilities are global and several of them are changed below; the
    // last line of the test puts them all back.
    const DeviceCapabilities saved = caps;
    caps.shaderCaps = 30;
    caps.supportedRenderTextureFormats[kRTFormatDepth] = true;
    caps.hasRenderToCubemap = true;
    caps.npotSupport = 1;
    caps.hasRenderToTexture = true;
    // Whether render textures are enabled is not up to this test, so the positive case is checked
    // only when they are. The negative cases hold either way.
    const bool enabled = RenderTexture::IsEnabled();
    if (enabled) {
        EXPECT_TRUE(ShadowsSupported());
    }
    caps.supportedRenderTextureFormats[kRTFormatDepth] = false;
    EXPECT_FALSE(ShadowsSupported());
    // Each capability is restored before the next is taken away, so every refusal has a single
    // cause.
    caps.supportedRenderTextureFormats[kRTFormatDepth] = true;
    caps.hasRenderToCubemap = false;
    EXPECT_FALSE(ShadowsSupported());
    caps.hasRenderToCubemap = true;
    caps.shaderCaps = 10;
    EXPECT_FALSE(ShadowsSupported());
    caps = saved;
}
