#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

// Pixel-space drawing of the camera unit, for the GUI, the splash screen, image filters and
// the shader warm-up. The GLES 2.0 device has no half-pixel offset, so none is applied.
void LoadPixelMatrix(const Rectf& rect, bool setView);
void LoadOrthoMatrix(float nearPlane, float farPlane);
// Rounds to whole pixels, adjusts for stereo output and makes it the device viewport.
void SetGLViewport(const Rectf& rect);
void SetupWindowViewport();

struct DeviceMatrices {
    Matrix4x4f world, view, projection;
};
DeviceMatrices SaveDeviceMatrices();
void RestoreDeviceMatrices(const DeviceMatrices& matrices);
