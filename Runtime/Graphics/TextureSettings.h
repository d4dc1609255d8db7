#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// How a texture is sampled; owned by value by each texture and stored as
// "GLTextureSettings".
struct TextureSettings {
    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;  // 0 means off
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_FilterMode, "m_FilterMode", 0);
        transfer.Transfer(m_Aniso, "m_Aniso", 0);
        transfer.Transfer(m_MipBias, "m_MipBias", 0);
        transfer.Transfer(m_WrapMode, "m_WrapMode", 0);
    }

    void Reset() { *this = TextureSettings(); }
    // Values read from a file outside their range are clamped silently.
    void CheckConsistency();
    // The anisotropy the device gets: 1 when off or point-filtered, else within the user
    // limits.
    int EffectiveAnisoLevel() const;
    // The mip bias goes to the texture environments, not to the device.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;
};

// The user anisotropy limits; values out of range are reported and kept.
void SetUserAnisoLimits(int minimum, int maximum);
void GetUserAnisoLimits(int& minimum, int& maximum);
