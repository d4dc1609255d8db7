/*
 * Tests the halo system from its record list to the vertices it submits. Handles and records are
 * checked on HaloManager itself, BuildHaloStrip is called directly with view-space records to
 * check shape and fading, and full renders go through RenderHalos and the draws that the fixture
 * records. The component tests check that Halo and Light add and remove records in the manager,
 * which SetUp places in the context before such components are created.
 */
#include "Runtime/Camera/HaloManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloLayer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Tests/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

class HaloManagerTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        halos = CreateObjectAtRuntime<HaloManager>(0);
        SetManagerInContext(kHaloManager, halos);
    }
    // The context entry is cleared before the manager is destroyed, so the context is not left
    // pointing at a dead object. The base fixture goes last because it was set up first.
    void TearDown() override {
        HaloManager::ReleaseHaloMaterial();
        SetManagerInContext(kHaloManager, nullptr);
        DestroyObjectFromInstanceID(halos->GetInstanceID());
        EffectTestFixture::TearDown();
    }
    // A camera at the origin looking along +z renders the halos once.
    int RenderHalos(Camera& camera) {
        Draws().clear();
        return halos->Render(camera);
    }
    static HaloManager::HaloRecord Record(const Vector3f& position, float size, uint32_t layerMask = 1) {
        return HaloManager::HaloRecord{position, ColorRGBAByte(200, 100, 50, 255), size, 1, layerMask};
    }

    HaloManager* halos = nullptr;
};

// A new handle is one more than the last record's, or 1 for an empty list. Once halo 1 is deleted
// the list ends with handle 2, so the next is 3 and the freed 1 is not reused. An unknown handle
// such as 42 is ignored by delete and update alike.
TEST_F(HaloManagerTest, HandlesFollowTheLastRecord) {
    EXPECT_EQ(1, halos->AddHalo());
    EXPECT_EQ(2, halos->AddHalo());
    halos->DeleteHalo(1);
    EXPECT_EQ(3, halos->AddHalo());
    halos->DeleteHalo(42);
    halos->UpdateHalo(42, Vector3f(1, 1, 1), ColorRGBAByte(1, 1, 1, 1), 9.0f, 4);
    ASSERT_EQ(2u, halos->GetHalos().size());
    const HaloManager::HaloRecord& fresh = halos->GetHalos()[1];
    EXPECT_EQ(3, fresh.handle);
    EXPECT_EQ(ColorRGBAByte(0, 0, 0, 255), fresh.color);
    EXPECT_EQ(1.0f, fresh.size);
    EXPECT_EQ(1u, fresh.layerMask);
}

// View space looks along -z, so depth is -z. Between one and two times the size the colour fades
// in: depth 1.5 at size 1 gives the factor 128 / 256, which turns (200, 100, 50, 255) into (100,
// 50, 25, 127), the last value cut down from 127.5.
TEST_F(HaloManagerTest, DepthDecidesWhetherAndHowBrightAHaloIsDrawn) {
    const struct {
        float z;
        uint32_t layerMask;
        int drawn;
        ColorRGBAByte color;
    } cases[] = {
        {-0.5f, 1, 0, ColorRGBAByte()},                     // nearer than its size
        {1.0f, 1, 0, ColorRGBAByte()},                      // behind the camera
        {-1.5f, 1, 1, ColorRGBAByte(100, 50, 25, 127)},     // 128 / 256
        {-3.0f, 1, 1, ColorRGBAByte(200, 100, 50, 255)},    // beyond twice its size
        {-3.0f, 1u << 5, 0, ColorRGBAByte()},               // outside the culling mask
    };
    for (const auto& c : cases) {
        const HaloManager::HaloRecord record = Record(Vector3f(0, 0, c.z), 1.0f, c.layerMask);
        std::vector<HaloVertex> vertices(HaloManager::kVerticesPerHalo);
        ASSERT_EQ(c.drawn, BuildHaloStrip(&record, 1, Matrix4x4f::identity, ~(1u << 5), vertices.data())) << c.z;
        if (c.drawn == 0) continue;
        for (const HaloVertex& vertex : vertices) EXPECT_EQ(c.color.GetUInt32(), vertex.color) << c.z;
    }
}

// The 21 vertices form a strip that alternates between the centre and the ring. Ring points sit at
// the even indexes 2 to 18, and the last repeats the first to close the fan. The centre stands
// twice at either end, so the triangles joining one halo's strip to the next have no area.
TEST_F(HaloManagerTest, OneHaloIsAFanAroundARaisedCentre) {
    const HaloManager::HaloRecord record = Record(Vector3f(1, 2, -10), 3.0f);
    std::vector<HaloVertex> vertices(HaloManager::kVerticesPerHalo);
    ASSERT_EQ(1, BuildHaloStrip(&record, 1, Matrix4x4f::identity, ~0u, vertices.data()));
    // The centre is pulled towards the camera by about a third of the size: -10 + 0.333 x 3 =
    // -9.001.
    const Vector3f centre(1, 2, -10 + 0.333f * 3.0f);
    const int ringAt[] = {2, 4, 6, 8, 10, 12, 14, 16, 18};
    const float ring[9][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int i = 0; i < HaloManager::kVerticesPerHalo; ++i) {
        const int* at = std::find(std::begin(ringAt), std::end(ringAt), i);
        if (at == std::end(ringAt)) {
            EXPECT_EQ(centre, vertices[i].position) << i;
            EXPECT_EQ(0.5f, vertices[i].u) << i;
            continue;
        }
        const float* offset = ring[at - std::begin(ringAt)];
        EXPECT_EQ(Vector3f(1 + 3 * offset[0], 2 + 3 * offset[1], -10), vertices[i].position) << i;
        EXPECT_EQ(0.5f + offset[0] / 2, vertices[i].u) << i;
        EXPECT_EQ(0.5f + offset[1] / 2, vertices[i].v) << i;
    }
}

TEST_F(HaloManagerTest, OneDrawHoldsAtMost3120Halos) {
    Camera& camera = MakeCamera("Eye");
    // This is 80 halos more than fit, and the surplus is left out instead of starting a second
    // draw. A depth of 10 is beyond twice the size of 1, so no halo is lost to the depth rule.
    for (int i = 0; i < 3200; ++i) {
        const int handle = halos->AddHalo();
        halos->UpdateHalo(handle, Vector3f(0, 0, 10), ColorRGBAByte(255, 255, 255, 255), 1.0f, 1);
    }
    ASSERT_NE(nullptr, HaloManager::GetHaloMaterial());
    EXPECT_EQ(3120, RenderHalos(camera));
    ASSERT_EQ(1u, Draws().size());
    // 3120 x 21 is 65520 vertices; one more halo would make 65541, past 65536.
    EXPECT_EQ(3120u * 21u, VerticesOf(Draws()[0]).size());
    EXPECT_EQ(3120 * 19, Draws()[0].triangles);
    // The vertices are in view space already.
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, Draws()[0].view));
}

TEST_F(HaloManagerTest, TheManagerDrawsAtQueue3000) {
    const RenderManager::Renderables& renderables = manager->GetRenderables();
    // The entries pair a queue with a renderable, so the manager is found by pointer and its queue
    // read from the other half.
    auto found = std::find_if(renderables.begin(), renderables.end(),
                              [this](const auto& entry) { return entry.second == halos; });
    ASSERT_NE(renderables.end(), found);
    EXPECT_EQ(3000, found->first);
}

// Moving the transform has to reach the record without an update call from the test, and layer 3
// is stored as the mask bit 1 << 3 = 8. Disabling removes the record and resets the handle to 0,
// which stands for no record.
TEST_F(HaloManagerTest, AHaloComponentSendsItsOwnRecord) {
    GameObject* gameObject = CreateGameObject("Glow", "Transform", "Halo", nullptr);
    gameObjects.push_back(gameObject);
    gameObject->SetLayer(3);
    Halo& halo = *static_cast<Halo*>(gameObject->FindComponentDerivedFrom(Halo::GetClassIDStatic()));
    EXPECT_EQ(ColorRGBAByte(128, 128, 128, 255), halo.GetColor());
    EXPECT_EQ(5.0f, halo.GetSize());
    ASSERT_EQ(1, halo.GetHandle());
    static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
        ->SetPosition(Vector3f(4, 5, 6));
    ASSERT_EQ(1u, halos->GetHalos().size());
    EXPECT_EQ(Vector3f(4, 5, 6), halos->GetHalos()[0].position);
    EXPECT_EQ(1u << 3, halos->GetHalos()[0].layerMask);
    EXPECT_EQ(5.0f, halos->GetHalos()[0].size);
    halo.SetEnabled(false);
    EXPECT_TRUE(halos->GetHalos().empty());
    EXPECT_EQ(0, halo.GetHandle());
}

TEST_F(HaloManagerTest, ALightWithAHaloGetsARecord) {
    GameObject* gameObject = CreateGameObject("Lamp", "Transform", "Light", nullptr);
    gameObjects.push_back(gameObject);
    Light& light = *static_cast<Light*>(gameObject->FindComponentDerivedFrom(Light::GetClassIDStatic()));
    light.SetDrawHalo(true);
    EXPECT_EQ(1u, halos->GetHalos().size());
    light.SetDrawHalo(false);
    EXPECT_TRUE(halos->GetHalos().empty());
}

TEST_F(HaloManagerTest, AHaloLayerChangesNothing) {
    Camera& camera = MakeCamera("Eye");
    const int handle = halos->AddHalo();
    halos->UpdateHalo(handle, Vector3f(0, 0, 10), ColorRGBAByte(255, 255, 255, 255), 1.0f, 1);
    EXPECT_EQ(1, RenderHalos(camera));
    // This is a copy, not a reference, because the next RenderHalos clears the draws.
    const std::vector<uint8_t> without = Draws().at(0).vertices;
    AddComponent<HaloLayer>(*camera.GetGameObjectPtr());
    EXPECT_EQ(1, RenderHalos(camera));
    EXPECT_EQ(without, Draws().at(0).vertices);
}
