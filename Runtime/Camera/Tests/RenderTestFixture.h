#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/OrvexScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Tests/GLES20DeviceScope.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Shared by the render tests: a render manager over a window, the recording device or the
// real GLES 2.0 device on the headless context, game objects with cameras, materials from
// shader text, and one list of what happened in order: the camera messages received by a
// listening component ("Name OnPreCull") and the frame steps reached ("cull Name").
namespace RenderTest {

// MeshFilter receives none of the camera messages itself: it listens to them here.
constexpr int kListenerClassID = 33;

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Run after each recorded message, so that a test can act from inside a callback.
inline std::function<void(const std::string&)>& OnEvent() {
    static std::function<void(const std::string&)> action;
    return action;
}

inline void Record(const std::string& line) {
    Events().push_back(line);
    if (OnEvent()) OnEvent()(line);
}

inline void RecordMessage(Object* receiver, int messageIndex, MessageData&) {
    Component* component = static_cast<Component*>(receiver);
    Record(std::string(component->GetGameObjectPtr()->GetName()) + " " +
           GetMessageHandler().GetMessageName(messageIndex));
}

inline void RecordStep(const char* step, Camera& camera) {
    Record(std::string(step) + " " + camera.GetGameObjectPtr()->GetName());
}

inline void StartModel() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    Object::InitializeAllClasses();
    for (const MessageIdentifier* message : {&kPreCull, &kPreRender, &kPostRender}) {
        RegisterMessageCallback(kListenerClassID, *message, RecordMessage, 0);
    }
    InitializeMessageHandlers();
}

}  // namespace RenderTest

class RenderTestFixture : public ::testing::Test {
protected:
    // Width and height of the window; the headless context is 64 x 64.
    void StartRendering(bool realDevice, int width, int height) {
        RenderTest::StartModel();
        RenderTest::Events().clear();
        RenderTest::OnEvent() = nullptr;
        if (manager != nullptr) {
            // A test that asks for the real device after the default set-up.
            SetGfxDevice(nullptr);
            DestroyObjectFromInstanceID(manager->GetInstanceID());
        }
        manager = CreateObjectAtRuntime<RenderManager>();
        SetManagerInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0, 0, static_cast<float>(width), static_cast<float>(height)));
        if (realDevice) {
            if (!gles.Start()) return;
        } else {
            SetGfxDevice(&recording);
        }
        CameraRenderSteps& steps = GetCameraRenderSteps();
        steps.cull = [](Camera& camera) { RenderTest::RecordStep("cull", camera); };
        steps.renderLoop = [](Camera& camera, Shader*, const std::string&) { RenderTest::RecordStep("renderLoop", camera); };
        steps.imageEffects = [](Camera& camera) { RenderTest::RecordStep("imageEffects", camera); };
        steps.flares = [](Camera& camera) { RenderTest::RecordStep("flares", camera); };
        steps.guiLayer = [](Camera& camera) { RenderTest::RecordStep("guiLayer", camera); };
    }
    void SetUp() override { StartRendering(false, 1280, 720); }
    void TearDown() override {
        for (GameObject* gameObject : gameObjects) DestroyGameObjectHierarchy(*gameObject);
        for (Object* object : objects) DestroyObjectFromInstanceID(object->GetInstanceID());
        GetCameraRenderSteps() = CameraRenderSteps();
        RenderTest::OnEvent() = nullptr;
        // Pooled temporaries hold surfaces of this test's device: destroyed on the next
        // test's device, those surfaces would be lost.
        GetRenderBufferManager().Cleanup();
        if (gles.device != nullptr) gles.Stop();
        else SetGfxDevice(nullptr);
        SetManagerInContext(kRenderManager, nullptr);
        DestroyObjectFromInstanceID(manager->GetInstanceID());
    }

    // The engine's own hooks again after a test replaced them: the light manager, the shading
    // loops, the sky and the image filters, over the camera's culling output.
    static void RestoreRenderLoopHooks() {
        GetRenderLoopHooks() = RenderLoopHooks();
        InstallRenderLoopHooks(GetRenderLoopHooks());
    }
    // A whole frame in place of the step recorders: the scene culls and the render loop draws.
    static void UseEngineFrameSteps() {
        GetCameraRenderSteps() = CameraRenderSteps();
        Orvex::Scene::InitializeClass();
        RestoreRenderLoopHooks();
    }

    // A camera on its own game object, with a listener for its messages.
    Camera& MakeCamera(const char* name, float depth = 0.0f) {
        GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", "MeshFilter", nullptr);
        gameObjects.push_back(gameObject);
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        camera.SetDepth(depth);
        return camera;
    }
    static Transform& TransformOf(Camera& camera) {
        return *static_cast<Transform*>(
            camera.GetGameObjectPtr()->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    }
    Material* MakeMaterial(const char* shaderText) {
        Material* material = Material::CreateWithShaderText(shaderText, 0);
        if (material == nullptr) return nullptr;
        // The shader's device state belongs to this test's device: it goes with the test.
        objects.push_back(material);
        if (Shader* shader = material->GetShader()) objects.push_back(shader);
        return material;
    }
    template <class T>
    T* Keep(T* object) {
        objects.push_back(object);
        return object;
    }

    RenderManager* manager = nullptr;
    RecordingGfxDevice recording;
    GLES20DeviceScope gles;
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> objects;
};
