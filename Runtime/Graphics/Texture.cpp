/*
 * Holds the sampling state common to textures and pushes changes of it to the graphics device. The
 * setters for filter, wrap, aniso, bias and colour space skip an unchanged value, then go through
 * the virtual ApplySettings, so a subclass with more device textures can cover them too. Scale and
 * bias are also passed on to the registered texture environments. The global anisotropy mode and
 * size limit live in file variables, and changing them walks the loaded textures.
 */
#include "Runtime/Graphics/Texture.h"

#include "External/lumeloom/Library/TexEnv.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/Math/Color.h"

#include <algorithm>
#include <vector>

namespace {

int gAnisotropicFilteringMode = Texture::kAnisoPerTexture;
int gMasterTextureLimit = 0;

// Ids are resolved one at a time, so a texture that is gone when its turn comes is skipped instead
// of being reached through a stale pointer.
void UnloadEveryTexture(bool sorted) {
    std::vector<InstanceID> ids;
    Object::FindAllDerivedObjects(Texture::GetClassIDStatic(), &ids, sorted);
    for (InstanceID id : ids) {
        Object* object = ResolveInstanceIDAs(id, Texture::GetClassIDStatic());
        if (object != nullptr) {
            static_cast<Texture*>(object)->UnloadFromGfxDevice(false);
        }
    }
}

}  // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TexID(TextureIDAllocator::Allocate()) {}

Texture::~Texture() {
    // Environments hold a plain pointer to this texture and must drop it here. ForgetTexture must
    // not call RemoveTexEnvUser, as that would change the list during the walk.
    for (Lumeloom::TexEnv* env : m_TexEnvUsers) {
        env->ForgetTexture();
    }
    TextureIDAllocator::Release(m_TexID);
}

// The list does not own its entries and does not look for duplicates: an environment added twice
// has to be removed twice.
void Texture::AddTexEnvUser(Lumeloom::TexEnv* env) { m_TexEnvUsers.push_back(env); }

void Texture::RemoveTexEnvUser(Lumeloom::TexEnv* env) {
    std::vector<Lumeloom::TexEnv*>::iterator found = std::find(m_TexEnvUsers.begin(), m_TexEnvUsers.end(), env);
    if (found != m_TexEnvUsers.end()) {
        m_TexEnvUsers.erase(found);
    }
}

void Texture::RegisterClass() {
    Object::RegisterBaseClassFirst(NamedObject::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "Texture", sizeof(Texture),
                          ProduceNothing, true);
}

void Texture::InitializeClass() { SetGfxResourceReloader(kGfxRecreateTextures, Texture::ReloadAll); }

// The sampling settings are not reset here; Texture2D::Reset does that itself.
void Texture::Reset() {
    NamedObject::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = kTexColorSpaceLinear;
}

int Texture::GetActiveTextureColorSpace() const {
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : kTexColorSpaceLinear;
}

void Texture::ApplySettings() {
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
}

void Texture::SetFilterMode(int mode) {
    if (m_TextureSettings.m_FilterMode == mode) {
        return;
    }
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode) {
    if (m_TextureSettings.m_WrapMode == mode) {
        return;
    }
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level) {
    if (m_TextureSettings.m_Aniso == level) {
        return;
    }
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias) {
    if (m_TextureSettings.m_MipBias == bias) {
        return;
    }
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
    for (Lumeloom::TexEnv* env : m_TexEnvUsers) {
        env->SetMipBias(bias);
    }
}

void Texture::SetColorSpaceUsage(int colorSpace) {
    if (m_ColorSpace == colorSpace) {
        return;
    }
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::SetUVScale(float x, float y) {
    m_UVScaleX = x;
    m_UVScaleY = y;
    for (Lumeloom::TexEnv* env : m_TexEnvUsers) {
        env->SetCoordScale(x, y);
    }
}

void Texture::SetTexelSize(float x, float y) {
    m_TexelSizeX = x;
    m_TexelSizeY = y;
}

void Texture::SetAnisotropicFilteringMode(int mode) {
    if (mode == gAnisotropicFilteringMode) {
        return;
    }
    // Mode and limits change before the loop, so the settings applied there are made under the new
    // limits.
    gAnisotropicFilteringMode = mode;
    if (mode == kAnisoDisabled) {
        SetUserAnisoLimits(1, 1);
    } else if (mode == kAnisoForced) {
        SetUserAnisoLimits(9, 16);
    } else {
        SetUserAnisoLimits(1, 16);
    }
    std::vector<Object*> textures;
    Object::FindObjectsOfType(GetClassIDStatic(), &textures, false);
    for (Object* texture : textures) {
        static_cast<Texture*>(texture)->ApplySettings();
    }
}

int Texture::GetAnisotropicFilteringMode() { return gAnisotropicFilteringMode; }

// Without reloadNow the limit is just stored, and a Texture2D picks it up at its next upload.
void Texture::SetMasterTextureLimit(int limit, bool reloadNow) {
    if (limit == gMasterTextureLimit) {
        return;
    }
    gMasterTextureLimit = limit;
    if (reloadNow) {
        UnloadEveryTexture(false);
    }
}

int Texture::GetMasterTextureLimit() { return gMasterTextureLimit; }

void Texture::ReloadAll() { UnloadEveryTexture(true); }
