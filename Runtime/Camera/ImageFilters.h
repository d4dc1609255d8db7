#pragma once

#include "Runtime/Utilities/dynamic_array.h"

class Behaviour;
class Material;
class RenderTexture;
class Texture;
struct Vector2f;

typedef void (*ImageFilterCallback)(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination);

// One image effect of a camera: a behaviour that turns a source picture into a destination.
struct ImageFilter {
    Behaviour* behaviour = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

// A camera's chain of image effects, in the order of their behaviours on the game object:
// the opaque-only ones run after the opaque objects, the others after everything, each
// reading the previous one's picture and the last writing into the camera's real target.
class ImageFilters {
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback callback);
    bool HasImageFilters() const { return !m_AfterOpaqueFilters.empty() || !m_Filters.empty(); }
    bool HasAfterOpaqueFilters() const { return !m_AfterOpaqueFilters.empty(); }
    const dynamic_array<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFilters() const { return m_Filters; }

    void Prepare(bool intermediateNeeded, bool hdr);
    RenderTexture* GetSourceTexture(bool intermediateNeeded, bool grabbed) const;
    void DoImageFilters(RenderTexture* finalTarget, bool intermediateNeeded, bool afterOpaque, bool grabbed, bool hdr);
    RenderTexture* GetFirstTexture() const { return m_FirstTexture; }
    RenderTexture* GetSecondTexture() const { return m_SecondTexture; }
    RenderTexture* GetResultTexture() const { return m_ResultTexture; }

    // Render textures are switched on and the device has non-power-of-two render textures.
    static bool RenderTexturesUsable();
    // A pooled texture at the screen size, marked as vertically flipped.
    static RenderTexture* GetFilterTexture(bool withDepth, bool hdr);

private:
    void GiveBackTextures();

    dynamic_array<ImageFilter> m_AfterOpaqueFilters;
    dynamic_array<ImageFilter> m_Filters;
    RenderTexture* m_FirstTexture = nullptr;
    RenderTexture* m_SecondTexture = nullptr;
    RenderTexture* m_ResultTexture = nullptr;
};

// Full-screen draws of the effects and of scripts, whose sources may be any texture. Pass -1
// draws with every pass of the material.
void Blit(Texture* source, RenderTexture* destination, Material* material, int pass, bool setTarget);
void CopyTexture(RenderTexture* source, RenderTexture* destination);
void BlitMultiTap(Texture* source, RenderTexture* destination, Material* material, const Vector2f* offsets,
                  int count);
// The copy material of "Internal-BlitCopy.shader"; made on first use.
Material* GetBlitCopyMaterial();
const char* GetBlitCopyShaderText();
// Drops the copy material and its shader (their device state goes with the device).
void CleanupImageFilters();
// Negative texel height; left alone on devices whose textures share the screen's origin.
void MarkTextureFlipped(RenderTexture* texture, bool flipped);
