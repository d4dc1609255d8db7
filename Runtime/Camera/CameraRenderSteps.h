#pragma once

class Camera;

// Steps of a camera's frame that belong to the scene registry, the render loop, image
// filters, flares and the GUI layer; empty until those modules fill them. A test may install
// a recorder to see the order in which a camera reaches them.
struct CameraRenderSteps {
    void (*sceneBeginCameraRender)() = nullptr;
    void (*sceneApplyPendingRemovals)() = nullptr;
    void (*cull)(Camera& camera) = nullptr;
    void (*renderLoop)(Camera& camera) = nullptr;
    void (*imageEffects)(Camera& camera) = nullptr;
    void (*flares)(Camera& camera) = nullptr;
    void (*guiLayer)(Camera& camera) = nullptr;
};

CameraRenderSteps& GetCameraRenderSteps();
void SceneBeginCameraRender();
void SceneApplyPendingRemovals();
