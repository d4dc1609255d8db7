/*
 * Lets tests run scene culling on simple boxes without game objects or meshes. SceneFixture
 * creates a scene, installs it and owns the boxes it adds; a test then culls with CameraAtOrigin
 * and gets back the renderers that were kept. Each box writes its visibility notices to one shared
 * event list and can run a callback at that moment, so both the order of notices and changes made
 * during a cull can be tested.
 */
#pragma once

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace SceneTest {

// One list for the whole program, so it survives from test to test until SetUp clears it.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// A renderer without a game object: a named box on a layer that records its notices.
class CullingBoxRenderer : public BaseRenderer {
public:
    CullingBoxRenderer(const char* name, const Vector3f& center, int layer = 0)
        : BaseRenderer(kRendererMesh), m_Name(name), m_Layer(layer) {
        // Half extents of 0.5 make a cube with sides of 1 around the centre.
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        MoveTo(center);
    }
    // Only marks the transform as dirty. The world bounds keep their old position until
    // RefreshCachedTransform runs.
    void MoveTo(const Vector3f& center) {
        m_Center = center;
        m_TransformDirty = true;
    }
    void Render(int, const Lumeloom::VertexChannelBinding&) override {}
    void RefreshCachedTransform() override {
        // Counting the refreshes lets a test tell whether bounds were fetched again or reused.
        ++boundsFetches;
        m_TransformInfo.worldMatrix.SetTranslate(m_Center);
        // The box is only ever translated, so its local extent serves unchanged as the world
        // extent.
        m_TransformInfo.worldAABB = AABB(m_Center, m_TransformInfo.localAABB.GetExtent());
    }
    void OnBecameVisible() override {
        // The base class is told first and the callback runs last, so a callback finds the state
        // updated and the event already recorded.
        BaseRenderer::OnBecameVisible();
        Record("OnBecameVisible");
        if (onVisible) onVisible();
    }
    void OnBecameInvisible() override {
        BaseRenderer::OnBecameInvisible();
        Record("OnBecameInvisible");
        if (onInvisible) onInvisible();
    }
    void OnWillRenderObject() override {
        Record("OnWillRenderObject");
        if (onWillRender) onWillRender();
    }
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void SetSceneHandle(int value) override { handle = value; }

    // -1 means that the box is in no scene.
    int handle = -1;
    int boundsFetches = 0;
    std::function<void()> onVisible, onInvisible, onWillRender;

private:
    void Record(const char* what) { Events().push_back(m_Name + " " + what); }

    std::string m_Name;
    Vector3f m_Center;
    int m_Layer;
};

// A camera at the origin looking down -z (60 degrees, near 0.3, far 100).
inline SceneCullingParameters CameraAtOrigin() {
    SceneCullingParameters parameters;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    // The camera sits at the origin without rotation, so the projection alone maps world to clip
    // space. At z = -10 the view reaches 10 * tan(30 degrees), about 5.77, to each side.
    parameters.worldToClip = projection;
    ExtractFrustumPlanesFromMatrix(parameters.worldToClip, parameters.planes);
    parameters.planeCount = 6;
    parameters.cullingMask = 0xFFFFFFFFu;
    parameters.layerCullMode = 0;
    parameters.fieldOfView = 60.0f;
    return parameters;
}

// The names the pass kept, in order.
inline bool CollectName(void* userData, const SceneNode& node, const AABB&) {
    static_cast<std::vector<const BaseRenderer*>*>(userData)->push_back(node.renderer);
    return true;
}

}  // namespace SceneTest

// A scene in its manager slot for each test.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartObjectModel();
        scene = CreateObjectAtRuntime<Orvex::Scene>();
        SetManagerInContext(kScene, scene);
        SetRendererScene(scene);
        SceneTest::Events().clear();
    }
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        for (SceneTest::CullingBoxRenderer* renderer : renderers) {
            // Skips boxes already removed by a test or no longer known to the scene. The rest
            // leave while the scene still exists, and they are deleted only after it is gone.
            if (renderer->handle != -1 && scene->IsValidHandle(renderer->handle)) scene->RemoveRenderer(renderer->handle);
        }
        SetManagerInContext(kScene, nullptr);
        DestroyObjectFromInstanceID(scene->GetInstanceID());
        for (SceneTest::CullingBoxRenderer* renderer : renderers) delete renderer;
        SetRendererScene(nullptr);
    }
    // The fixture owns the box and deletes it in TearDown, so the reference stays valid for the
    // whole test.
    SceneTest::CullingBoxRenderer& Add(const char* name, const Vector3f& center, int layer = 0) {
        SceneTest::CullingBoxRenderer* renderer = new SceneTest::CullingBoxRenderer(name, center, layer);
        renderers.push_back(renderer);
        renderer->handle = scene->AddRenderer(renderer);
        return *renderer;
    }
    void Remove(SceneTest::CullingBoxRenderer& renderer) {
        scene->RemoveRenderer(renderer.handle);
        // Resetting the handle keeps TearDown from removing the box a second time; it still gets
        // deleted there.
        renderer.handle = -1;
    }
    std::vector<const BaseRenderer*> Cull(SceneCullingParameters parameters) {
        std::vector<const BaseRenderer*> kept;
        scene->Cull(parameters, SceneTest::CollectName, &kept, nullptr);
        return kept;
    }

    Orvex::Scene* scene = nullptr;
    std::vector<SceneTest::CullingBoxRenderer*> renderers;
    std::vector<GameObject*> gameObjects;
};
