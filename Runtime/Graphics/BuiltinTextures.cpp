/*
 * Generates small textures from per-texel fill functions and keeps them for lookup by role or by
 * dimension. InitializeBuiltinTextures runs once: the creation functions walk the raw image data,
 * call the fill for each texel and upload, and BindBuiltin puts some of the results on device
 * slots. The shared gState holds instance IDs, which the getters resolve on each call, and texture
 * IDs for the per-dimension defaults. Until initialization has run, these lookups give null or 0.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Misc/BuiltinResourceStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const int kBuiltinHideFlags = 13;

// An ID of 0 means that the texture was not made. The defaults array is indexed by texture
// dimension and holds device texture IDs, unlike the instance IDs above it.
struct BuiltinTextureState {
    bool done = false;
    InstanceID white = 0;
    InstanceID black = 0;
    InstanceID attenuation = 0;
    InstanceID lightFalloff = 0;
    InstanceID dither = 0;
    InstanceID softCookie = 0;
    TextureID defaults[6] = {0, 0, 0, 0, 0, 0};
    Random random;
};

BuiltinTextureState gState;

// The texture on the device's slot, its texel figures in the slot's vector.
void BindBuiltin(Texture& texture, int slot, int texelVector) {
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    // Without a device the texture still exists and can be looked up; only the binding is skipped.
    if (device == nullptr) {
        return;
    }
    device->GetBuiltinParamValues().GetWritableTexEnvParam(slot).BindTextureObject(&texture, nullptr, texelVector);
}

void SetRGBA(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

// Decoded as 2v - 1, 127 gives about 0 and 255 gives 1, so this is the unbent normal (0, 0, 1),
// whether x is read from red or from alpha.
void FillBump(uint8_t* p, int, int, int, int) { SetRGBA(p, 127, 127, 255, 127); }
void FillWhite(uint8_t* p, int, int, int, int) { SetRGBA(p, 255, 255, 255, 255); }
// Alpha is 0 as well, here and in FillRed, so neither texture is opaque.
void FillBlack(uint8_t* p, int, int, int, int) { SetRGBA(p, 0, 0, 0, 0); }
void FillRed(uint8_t* p, int, int, int, int) { SetRGBA(p, 255, 0, 0, 0); }
void FillGray(uint8_t* p, int, int, int, int) { SetRGBA(p, 127, 127, 127, 127); }
void FillDefault(uint8_t* p, int, int, int, int) { SetRGBA(p, 128, 128, 128, 128); }
void FillDefault3D(uint8_t* p, int, int, int, int, int, int) { SetRGBA(p, 128, 128, 128, 128); }
void FillDefaultCube(uint8_t* p, float, float, float) { SetRGBA(p, 128, 128, 128, 128); }

// The column number is the value, so a width of 256 covers each byte once; a wider texture would
// start again at 0.
void FillRamp(uint8_t* p, int x, int, int, int) {
    uint8_t value = static_cast<uint8_t>(x);
    SetRGBA(p, value, value, value, value);
}

// Clamps first, so the cast cannot overflow, then rounds to nearest: 0.5 becomes 128.
uint8_t UnitToByte(float value) {
    return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f);
}

// Stores a rotation matrix as (cos, -sin, sin, cos), moved from -1..1 to 0..1; angle 0 gives (255,
// 128, 128, 255). Each texel draws the next value of the shared generator, so the pattern depends
// on its seed and on the order of the texels.
void FillRandomRotation(uint8_t* p, int, int, int, int) {
    float angle = 2.0f * 3.14159265f * gState.random.GetValue();
    float c = std::cos(angle);
    float s = std::sin(angle);
    uint8_t red = UnitToByte(0.5f + 0.5f * c);
    SetRGBA(p, red, UnitToByte(0.5f - 0.5f * s), UnitToByte(0.5f + 0.5f * s), red);
}

// Falls linearly with the squared distance from the texel at half the width and height. At 64 x
// 64, texel (32, 32) gives 255, (48, 32) has d = 0.25 and gives 191, and column 0 gives 0. Width
// and height must be at least 2, or the half sizes become zero divisors.
void FillAttenuation(uint8_t* p, int x, int y, int width, int height) {
    int halfWidth = width / 2;
    int halfHeight = height / 2;
    float dx = static_cast<float>(x - halfWidth) / halfWidth;
    float dy = static_cast<float>(y - halfHeight) / halfHeight;
    float d = std::min(1.0f, dx * dx + dy * dy);
    p[0] = static_cast<uint8_t>(std::floor((1.0f - d) * 255.0f + 0.5f));
}

// A round spot with a smooth edge that reaches zero before the border, so that a clamped
// spot cookie lights nothing outside its cone.
void FillSoftCookie(uint8_t* p, int x, int y, int width, int height) {
    float dx = (x + 0.5f) / (width * 0.5f) - 1.0f;
    float dy = (y + 0.5f) / (height * 0.5f) - 1.0f;
    // The factor 1.1 brings v to 0 at radius 1 / 1.1, about 0.91, while the border lies at 1. The
    // cubic below then eases the slope to zero at both the centre and the rim.
    float v = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 1.1f);
    p[0] = static_cast<uint8_t>(std::floor(v * v * (3.0f - 2.0f * v) * 255.0f + 0.5f));
}

// The divisor fixes the texture width at 1024; another width would cover only part of the curve or
// run past its end.
void FillFalloff8(uint8_t* p, int x, int, int, int) {
    p[0] = static_cast<uint8_t>(std::floor(LightAttenuationCurve(x / 1024.0f) * 255.0f + 0.5f));
}

// The extra bits keep the dim tail: the last texel, x = 1023, stores 7 here but 0 in the 8-bit
// version.
void FillFalloff16(uint16_t* p, int x, int, int, int) {
    p[0] = static_cast<uint16_t>(std::floor(LightAttenuationCurve(x / 1024.0f) * 65535.0f + 0.5f));
}

// Thresholds of a 4 x 4 tile, read as y * width + x, so the texture using them must be 4 wide and
// at most 4 high.
const int kDitherMatrix[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

// Higher slices have more texels set. With depth 16, slice 0 has none, slice 7 has the 7
// thresholds below 7, slice 8 has 9 texels and slice 15 has all 16. Slice 15 - z is the exact
// inverse of slice z, which is why the second half compares the other way round.
void FillDither(uint8_t* p, int x, int y, int z, int width, int, int depth) {
    int threshold = kDitherMatrix[y * width + x];
    if (z < depth / 2) {
        p[0] = threshold < z ? 255 : 0;
    } else {
        p[0] = threshold >= depth - 1 - z ? 255 : 0;
    }
}

template <class T>
T* Hidden(T* texture) {
    texture->SetHideFlags(kBuiltinHideFlags);
    return texture;
}

template <class T>
T* Resolve(InstanceID id) {
    // ID 0 is answered here without a lookup. T must be the class the ID was stored for, as the
    // result is cast to it.
    return id == 0 ? nullptr : static_cast<T*>(ResolveInstanceIDAs(id, T::GetClassIDStatic()));
}

}  // namespace

float LightAttenuationCurve(float t) {
    if (t >= 1.0f) {
        return 0.0f;
    }
    float value = 1.0f / (1.0f + 25.0f * t);
    const float fadeStart = 0.64f;
    // The plain curve would still be 1/26 at t = 1 and end in a visible step, so from 0.64 on it
    // is also scaled linearly down to 0. At t = 0.82 the scale is one half: 1/21.5 becomes about
    // 0.023.
    if (t > fadeStart) {
        value *= 1.0f - (t - fadeStart) / (1.0f - fadeStart);
    }
    return value;
}

// The fill must match the format: the pointer advances by the format's pixel size, while a fill
// writes a fixed number of bytes, four for the RGBA fills and one for the alpha fills. If there is
// no raw data the filling is skipped, but the texture is still returned.
Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinTextureFill2D fill, bool mipMapped) {
    Texture2D* texture = Hidden(CreateTexture2D(4, kMemDefault));
    texture->InitTexture(width, height, format, mipMapped ? Texture2D::kInitMipMap : 0, 1);
    texture->GetSettings().m_Aniso = 0;
    int step = BytesPerPixelForFormat(format);
    uint8_t* pixel = texture->GetRawImageData();
    for (int y = 0; pixel != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x, pixel += step) {
            fill(pixel, x, y, width, height);
        }
    }
    if (mipMapped) {
        texture->UpdateImageData();
    } else {
        texture->UpdateImageDataDontTouchMipmap();
    }
    return texture;
}

Texture2D* CreateBuiltinTexture2D16(int width, int height, int format, BuiltinTextureFill2D16 fill, bool mipMapped) {
    Texture2D* texture = Hidden(CreateTexture2D(4, kMemDefault));
    texture->InitTexture(width, height, format, mipMapped ? Texture2D::kInitMipMap : 0, 1);
    texture->GetSettings().m_Aniso = 0;
    // Rounded down to an even number of bytes, so that the pointer moves in whole 16-bit units.
    int step = BytesPerPixelForFormat(format) / 2 * 2;
    uint8_t* pixel = texture->GetRawImageData();
    for (int y = 0; pixel != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x, pixel += step) {
            // The fill writes to an aligned local and memcpy moves it, which avoids a 16-bit store
            // through a byte pointer of unknown alignment. The bytes keep the machine's own order.
            uint16_t value = 0;
            fill(&value, x, y, width, height);
            std::memcpy(pixel, &value, sizeof(value));
        }
    }
    if (mipMapped) {
        texture->UpdateImageData();
    } else {
        texture->UpdateImageDataDontTouchMipmap();
    }
    return texture;
}

// Texels are laid out with x running fastest, then y, then z, and the fill order follows that. The
// last argument of InitTexture carries the depth here, where the 2D functions pass 1 and the
// cubemap passes its 6 faces.
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format, BuiltinTextureFill3D fill) {
    Texture3D* texture = Hidden(CreateTexture3D(4, kMemDefault));
    texture->InitTexture(width, height, format, 0, depth);
    int step = BytesPerPixelForFormat(format);
    uint8_t* pixel = texture->GetRawImageData();
    for (int z = 0; pixel != nullptr && z < depth; ++z) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, pixel += step) {
                fill(pixel, x, y, z, width, height, depth);
            }
        }
    }
    texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinCubemapFill fill) {
    Cubemap* texture = Hidden(CreateCubemap(4, kMemDefault));
    texture->InitTexture(size, size, format, 0, 6);
    int step = BytesPerPixelForFormat(format);
    uint8_t* pixel = texture->GetRawImageData();
    for (int face = 0; pixel != nullptr && face < 6; ++face) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x, pixel += step) {
                // Faces +X, -X, +Y, -Y, +Z, -Z; u and v run across the face.
                float u = (x + 0.5f) / size * 2.0f - 1.0f;
                float v = (y + 0.5f) / size * 2.0f - 1.0f;
                // Even faces look along the positive axis. The main axis is exactly 1 or -1 and
                // the other two lie between, so the direction is not normalized. For size 2, the
                // first texel of face 1 has u = v = -0.5 and gets (-1, 0.5, -0.5).
                float sign = (face % 2 == 0) ? 1.0f : -1.0f;
                switch (face / 2) {
                    case 0: fill(pixel, sign, -v, -sign * u); break;
                    case 1: fill(pixel, u, sign, sign * v); break;
                    default: fill(pixel, sign * u, -v, sign); break;
                }
            }
        }
    }
    texture->UpdateImageDataDontTouchMipmap();
    texture->GetSettings().m_WrapMode = 1;
    // The wrap mode was written straight into the settings, so they are applied once more after
    // the upload.
    texture->ApplySettings();
    return texture;
}

void InitializeBuiltinTextures() {
    if (gState.done) {
        return;
    }
    // Set before any work, so a call arriving while the textures are being made returns at once
    // instead of making a second set.
    gState.done = true;
    // Seeding before FillRandomRotation runs makes the rotation texture the same on each start.
    gState.random.SetSeed(0);
    const DeviceCapabilities& caps = GetDeviceCaps();

    // The two numbers are the environment slot and the vector for its texel figures. In the calls
    // here the vector is slot + 63 for slots 0 to 11 and slot + 65 for slots 12 and 13.
    BindBuiltin(*CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillBump, false), 7, 70);
    Texture2D* white = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillWhite, false);
    gState.white = white->GetInstanceID();
    BindBuiltin(*white, 0, 63);
    Texture2D* black = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillBlack, false);
    gState.black = black->GetInstanceID();
    const int blackSlots[5][2] = {{1, 64}, {8, 71}, {9, 72}, {10, 73}, {11, 74}};
    // One black texture serves all five slots, so changing its contents would affect each of them.
    for (const auto& slot : blackSlots) {
        BindBuiltin(*black, slot[0], slot[1]);
    }
    BindBuiltin(*CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, FillRandomRotation, false), 13, 78);
    BindBuiltin(*CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillRed, true), 2, 65);
    Texture2D* gray = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FillGray, false);
    BindBuiltin(*gray, 3, 66);
    BindBuiltin(*gray, 4, 67);
    Texture2D* ramp = CreateBuiltinTexture2D(256, 2, kTexFormatRGBA32, FillRamp, false);
    ramp->SetWrapMode(1);
    BindBuiltin(*ramp, 5, 68);
    BindBuiltin(*ramp, 6, 69);

    Texture2D* attenuation = CreateBuiltinTexture2D(64, 64, kTexFormatAlpha8, FillAttenuation, false);
    attenuation->SetWrapMode(1);
    gState.attenuation = attenuation->GetInstanceID();
    // Both variants are 1024 wide, as their fills require; the 16-bit one is chosen when the
    // device supports the format.
    Texture2D* falloff = caps.supportedTextureFormats[kTexFormatAlphaLum16]
                             ? CreateBuiltinTexture2D16(1024, 1, kTexFormatAlphaLum16, FillFalloff16, false)
                             : CreateBuiltinTexture2D(1024, 1, kTexFormatAlpha8, FillFalloff8, false);
    falloff->SetWrapMode(1);
    gState.lightFalloff = falloff->GetInstanceID();
    Texture2D* softCookie = CreateBuiltinTexture2D(64, 64, kTexFormatAlpha8, FillSoftCookie, true);
    softCookie->SetWrapMode(1);
    softCookie->SetName("Soft.psd");
    gState.softCookie = softCookie->GetInstanceID();
    GetBuiltinResourceStore().SetGeneratedResource(Texture2D::GetClassIDStatic(), "Soft.psd", gState.softCookie);

    Texture2D* default2D = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, FillDefault, false);
    gState.defaults[kTexDim2D] = default2D->GetTextureID();
    // The 2D texture also answers for the "any" dimension, so the two entries share one ID.
    gState.defaults[kTexDimAny] = default2D->GetTextureID();
    // Without 3D support this entry stays 0, and callers of GetDefaultTextureID have to cope with
    // that.
    if (caps.has3DTextures) {
        gState.defaults[kTexDim3D] = CreateBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32, FillDefault3D)->GetTextureID();
    }
    if (caps.hasRenderToCubemap) {
        gState.defaults[kTexDimCUBE] = CreateBuiltinCubemap(1, kTexFormatRGBA32, FillDefaultCube)->GetTextureID();
    }
    if (caps.has3DTextures) {
        // The 4 x 4 size has to match kDitherMatrix. When 3D textures are lacking, slot 12 gets no
        // binding here and GetDitherMaskTexture returns null.
        Texture3D* dither = CreateBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8, FillDither);
        dither->GetSettings().m_FilterMode = 0;
        dither->GetSettings().m_Aniso = 0;
        dither->ApplySettings();
        dither->UpdateImageDataDontTouchMipmap();
        gState.dither = dither->GetInstanceID();
        BindBuiltin(*dither, 12, 77);
    }
}

void ResetBuiltinTexturesForTests() { gState = BuiltinTextureState(); }

Texture2D* GetWhiteTexture() { return Resolve<Texture2D>(gState.white); }

TextureID GetBlackTextureID() {
    Texture2D* black = Resolve<Texture2D>(gState.black);
    return black != nullptr ? black->GetTextureID() : 0;
}

Texture2D* GetSoftSpotCookieTexture() { return Resolve<Texture2D>(gState.softCookie); }

Texture2D* GetAttenuationTexture() { return Resolve<Texture2D>(gState.attenuation); }
Texture2D* GetLightFalloffTexture() { return Resolve<Texture2D>(gState.lightFalloff); }
Texture3D* GetDitherMaskTexture() { return Resolve<Texture3D>(gState.dither); }

TextureID GetDefaultTextureID(int dimension) {
    // The bound 6 is the length of the defaults array; a negative or larger dimension gives 0,
    // just like an entry that was not filled.
    return dimension >= 0 && dimension < 6 ? gState.defaults[dimension] : 0;
}
