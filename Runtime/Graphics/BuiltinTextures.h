#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

class Cubemap;
class Texture2D;
class Texture3D;

// Fill functions receive the pixel's bytes, its position and the texture's size.
typedef void (*BuiltinTextureFill2D)(uint8_t* pixel, int x, int y, int width, int height);
typedef void (*BuiltinTextureFill2D16)(uint16_t* pixel, int x, int y, int width, int height);
typedef void (*BuiltinTextureFill3D)(uint8_t* pixel, int x, int y, int z, int width, int height, int depth);
// For each texel of a face: its direction on the unit cube.
typedef void (*BuiltinCubemapFill)(uint8_t* pixel, float x, float y, float z);

// The textures that shaders may name and the default texture of each dimension, made once
// procedurally and bound to the device's built-in texture environments.
void InitializeBuiltinTextures();
// Forgets the set (the objects stay with the registry), so that a test starts again.
void ResetBuiltinTexturesForTests();

Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinTextureFill2D fill, bool mipMapped);
Texture2D* CreateBuiltinTexture2D16(int width, int height, int format, BuiltinTextureFill2D16 fill, bool mipMapped);
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format, BuiltinTextureFill3D fill);
Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinCubemapFill fill);

Texture2D* GetWhiteTexture();
TextureID GetBlackTextureID();
Texture2D* GetAttenuationTexture();
Texture2D* GetLightFalloffTexture();
// The default spot cookie, also the built-in resource "Soft.psd".
Texture2D* GetSoftSpotCookieTexture();
Texture3D* GetDitherMaskTexture();
// 0 for dimensions without a default.
TextureID GetDefaultTextureID(int dimension);

// Light attenuation for a normalised squared distance.
float LightAttenuationCurve(float t);
