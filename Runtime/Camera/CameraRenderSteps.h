#pragma once

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include <string>

class Camera;
class Shader;

// Steps of a camera's frame that belong to the scene registry, the render loop, image
// filters, flares and the GUI layer; empty until those modules fill them. A test may install
// a recorder to see the order in which a camera reaches them. The render loop draws with the
// replacement shader and tag when one is given.
struct CameraRenderSteps {
    void (*sceneBeginCameraRender)() = nullptr;
    void (*sceneApplyPendingRemovals)() = nullptr;
    void (*cull)(Camera& camera) = nullptr;
    void (*renderLoop)(Camera& camera, Shader* replacement, const std::string& tag) = RenderCameraLoop;
    void (*imageEffects)(Camera& camera) = RenderCameraImageEffects;
    void (*flares)(Camera& camera) = nullptr;
    void (*guiLayer)(Camera& camera) = nullptr;
};

CameraRenderSteps& GetCameraRenderSteps();
void SceneBeginCameraRender();
void SceneApplyPendingRemovals();
