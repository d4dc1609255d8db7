#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

namespace {

int gUserMinAniso = 1;
int gUserMaxAniso = 16;

}  // namespace

void TextureSettings::CheckConsistency() {
    m_FilterMode = std::min(std::max(m_FilterMode, 0), 2);
    m_WrapMode = std::min(std::max(m_WrapMode, 0), 1);
}

int TextureSettings::EffectiveAnisoLevel() const {
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest) {
        return 1;
    }
    if (m_Aniso < gUserMinAniso) {
        return gUserMinAniso;
    }
    return m_Aniso > gUserMaxAniso ? gUserMaxAniso : m_Aniso;
}

void TextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    if (device == nullptr) {
        return;
    }
    device->SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, EffectiveAnisoLevel(), hasMipMap,
                             colorSpace);
}

void SetUserAnisoLimits(int minimum, int maximum) {
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum <= 0) {
        ErrorString("gUserMinAniso < 1");
    }
    if (maximum > 16) {
        ErrorString("gUserMaxAniso > 16");
    }
}

void GetUserAnisoLimits(int& minimum, int& maximum) {
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}
