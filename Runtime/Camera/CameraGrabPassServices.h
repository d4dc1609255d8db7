#pragma once

#include "External/lumeloom/Library/Pass.h"

// What a grab pass asks of the camera being rendered: its pixel rectangle, HDR use and
// projection, and temporary render textures to grab the screen into.
class CameraGrabPassServices : public Lumeloom::GrabPassServices {
public:
    bool GetCurrentCamera(float pixelRect[4], bool* hdr, Matrix4x4f* projection) override;
    bool GetActiveRenderTextureSize(int* width, int* height) override;
    Lumeloom::GrabTexture* GetTemporary(int width, int height, int depthFormat, int colorFormat) override;
    void ReleaseTemporary(Lumeloom::GrabTexture* texture) override;
    void GrabPixels(Lumeloom::GrabTexture* texture, int left, int bottom, int width, int height) override;
    Lumeloom::TexEnv* SetGlobalShaderProperty(Lumeloom::GrabTexture* texture, int32_t propertyID) override;
};
