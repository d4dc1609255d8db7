#include "Runtime/Camera/CameraPixelMatrix.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cmath>

void LoadPixelMatrix(const Rectf& rect, bool setView) {
    GfxDevice& device = *CurrentGraphicsDevice();
    Matrix4x4f projection;
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    if (setView) device.SetViewMatrix(Matrix4x4f());
}

void LoadOrthoMatrix(float nearPlane, float farPlane) {
    GfxDevice& device = *CurrentGraphicsDevice();
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f());
}

void SetGLViewport(const Rectf& rect) {
    int x = static_cast<int>(std::floor(rect.x + 0.5f));
    int y = static_cast<int>(std::floor(rect.y + 0.5f));
    int width = static_cast<int>(rect.width + 0.5f);
    int height = static_cast<int>(rect.height + 0.5f);
    AdjustViewportForStereo3D(x, y, width, height);
    CurrentGraphicsDevice()->SetViewport(x, y, width, height);
}

void SetupWindowViewport() {
    RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
    CurrentGraphicsDevice()->SetViewport(0, 0, static_cast<int>(window.width), static_cast<int>(window.height));
    LoadPixelMatrix(window, true);
}

DeviceMatrices SaveDeviceMatrices() {
    GfxDevice& device = *CurrentGraphicsDevice();
    return DeviceMatrices{device.GetWorldMatrix(), device.GetViewMatrix(), device.GetProjectionMatrix()};
}

void RestoreDeviceMatrices(const DeviceMatrices& matrices) {
    GfxDevice& device = *CurrentGraphicsDevice();
    device.SetWorldMatrix(matrices.world);
    device.SetViewMatrix(matrices.view);
    device.SetProjectionMatrix(matrices.projection);
}
