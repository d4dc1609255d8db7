#include "Runtime/Camera/CameraRenderSteps.h"

CameraRenderSteps& GetCameraRenderSteps() {
    static CameraRenderSteps steps;
    return steps;
}

void SceneBeginCameraRender() {
    if (GetCameraRenderSteps().sceneBeginCameraRender) GetCameraRenderSteps().sceneBeginCameraRender();
}

void SceneApplyPendingRemovals() {
    if (GetCameraRenderSteps().sceneApplyPendingRemovals) GetCameraRenderSteps().sceneApplyPendingRemovals();
}
