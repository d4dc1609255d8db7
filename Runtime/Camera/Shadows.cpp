#include "Runtime/Camera/Shadows.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/RenderTexture.h"

bool ShadowsSupported() {
    const DeviceCapabilities& caps = GetDeviceCaps();
    return RenderTexture::IsEnabled() && caps.shaderCaps >= 20 &&
           caps.supportedRenderTextureFormats[kRTFormatDepth] && caps.hasRenderToCubemap && caps.npotSupport != 0;
}

// Placeholder until shadow maps are built: the camera plane only.
void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& out) {
    out.cameraPosition = cameraPosition;
    out.cameraFar = camera.GetFar();
    out.shadowSphereCenter = cameraPosition;
}

RenderTexture* RenderLightShadows(ShadowReceivers&, ShadowCullData&, Light&, Matrix4x4f&, const MinMaxAABB&, bool,
                                  bool) {
    return nullptr;
}

void SetShadowKeywords(int, int, bool, bool) {}
void ResetShadowKeywords() {}
void SetupShadowReceiverParams(Camera&, RenderTexture*, const Matrix4x4f&, bool, float) {}
