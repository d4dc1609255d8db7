#include "Runtime/Camera/CameraGrabPassServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "External/lumeloom/Library/PropertySheet.h"

namespace {

// The grab texture a pass holds is one of the pool's render textures under another name.
RenderTexture* TextureOf(Lumeloom::GrabTexture* texture) { return reinterpret_cast<RenderTexture*>(texture); }

}  // namespace

bool CameraGrabPassServices::GetCurrentCamera(float pixelRect[4], bool* hdr, Matrix4x4f* projection) {
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr) return false;
    const Rectf rect = camera->GetPixelRect();
    pixelRect[0] = rect.x;
    pixelRect[1] = rect.y;
    pixelRect[2] = rect.width;
    pixelRect[3] = rect.height;
    *hdr = camera->GetUsesHDR();
    *projection = camera->GetProjectionMatrix();
    return true;
}

bool CameraGrabPassServices::GetActiveRenderTextureSize(int* width, int* height) {
    RenderTexture* active = RenderTexture::GetActive();
    if (active == nullptr) return false;
    *width = active->GetDataWidth();
    *height = active->GetDataHeight();
    return true;
}

Lumeloom::GrabTexture* CameraGrabPassServices::GetTemporary(int width, int height, int depthFormat, int colorFormat) {
    RenderTexture* texture =
        GetRenderBufferManager().GetTemporary(width, height, depthFormat, colorFormat, false, false, 0);
    return reinterpret_cast<Lumeloom::GrabTexture*>(texture);
}

void CameraGrabPassServices::ReleaseTemporary(Lumeloom::GrabTexture* texture) {
    GetRenderBufferManager().ReleaseTemporary(TextureOf(texture));
}

void CameraGrabPassServices::GrabPixels(Lumeloom::GrabTexture* texture, int left, int bottom, int width, int height) {
    TextureOf(texture)->GrabPixels(left, bottom, width, height);
}

Lumeloom::TexEnv* CameraGrabPassServices::SetGlobalShaderProperty(Lumeloom::GrabTexture* texture, int32_t propertyID) {
    RenderTexture* renderTexture = TextureOf(texture);
    renderTexture->SetFilterMode(kTexFilterBilinear);
    if (Lumeloom::g_GlobalProperties == nullptr) return nullptr;
    return Lumeloom::g_GlobalProperties->SetTexture(propertyID, renderTexture);
}
