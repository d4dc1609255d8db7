/*
 * Gives managed scripts access to native texture objects through free functions that a binding
 * unit publishes by name. A typical call turns the managed wrapper into its native object through
 * one of the Self helpers, checks or converts the arguments, forwards to a method of that object
 * and hands back a plain value, a managed array or a wrapper. The functions keep no state of their
 * own: settings live in the textures, in static members of the texture classes or in the render
 * buffer manager. Bad input takes one of two routes, either a raised managed exception or a logged
 * error followed by an early return. The two tables at the end must stay in step, because a script
 * name and its function are matched by position.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingRuns.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The texture classes' entries: Texture, Texture2D, Cubemap and RenderTexture, in
// registration order.

namespace {

// Looked up afresh on each call instead of being cached here. The array-returning entries use it
// to get the element class that goes with the native type they fill in: color, color32 or rect.
const CommonScriptingClasses& Classes() { return GetScriptingManager().GetCommonClasses(); }

// Companion of ArrayElements: the pixel and image entries pass the count next to the pointer,
// since the raw element pointer carries no length.
int ArrayCount(MonoArray* array) { return ManagedArrayLengthOrZero(array); }

// The size of T is the stride used to find the elements, and nothing here compares it with the
// real element class. The caller must pick the T that matches the managed array: ColorRGBAFloat
// for arrays of color, ColorRGBAByte for color32, uint8_t for bytes, MonoObject* for arrays of
// references.
template <class T>
T* ArrayElements(MonoArray* array) {
    return static_cast<T*>(ScriptingArrayData(array, sizeof(T)));
}

// Shifts by a level outside this range are undefined; no texture has more levels.
const int kMaxMipLevel = 31;
// Faces are numbered 0 to 5. Cubemap_Internal_Create passes the same number, 6, as the last
// argument of InitTexture.
const int kCubemapFaceCount = 6;

// Logs and returns false instead of raising, so the caller chooses how to leave: the array getters
// return null and the setters return without writing. It must run before LevelSide or
// LevelPixelCount, because both shift by the level. The test does not ask how many levels this
// texture has, so level 20 of a 64 x 64 texture passes here.
bool MipLevelInRange(int mipLevel, const Object* texture) {
    if (mipLevel >= 0 && mipLevel <= kMaxMipLevel) {
        return true;
    }
    // The texture goes along as the object the message is about.
    ErrorStringObject(FormatString("Mip level %d is out of range (valid values are 0 - %d)", mipLevel, kMaxMipLevel),
                      texture);
    return false;
}

// Same contract as MipLevelInRange: one logged error and false, no exception. It guards the
// entries that move a whole face, while the single-pixel entries hand their face number on as
// given.
bool CubemapFaceInRange(int face, const Object* texture) {
    if (face >= 0 && face < kCubemapFaceCount) {
        return true;
    }
    ErrorStringObject(FormatString("Cubemap face %d is out of range (valid values are 0 - %d)", face,
                                   kCubemapFaceCount - 1),
                      texture);
    return false;
}

// Each level halves the side, rounding down, and stops at 1 instead of reaching 0. A side of 100
// at level 3 gives 12, and a side of 4 at level 5 would shift to 0 and gives 1. The level must
// already be known to lie within 0 to kMaxMipLevel.
int LevelSide(int side, int mipLevel) { return std::max(1, side >> mipLevel); }

// Width and height are clamped to 1 separately, so a 256 x 64 texture at level 7 counts 2 x 1 = 2
// pixels. The cast on the first factor makes the whole multiplication 64 bits wide: 65536 x 65536
// gives 4294967296, which an int cannot hold.
int64_t LevelPixelCount(const Texture& texture, int mipLevel) {
    return static_cast<int64_t>(LevelSide(texture.GetDataWidth(), mipLevel)) *
           LevelSide(texture.GetDataHeight(), mipLevel);
}

// Shared by the Texture2D and Cubemap create entries, which raise it when InitTexture turns the
// size or format down.
const char kCreateFailed[] = "Failed to create texture because of invalid parameters.";

// ---- Texture ----------------------------------------------------------------------------

Texture& TextureSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Texture>(self); }

// The master limit and the anisotropic mode are static members of Texture, so these four entries
// take no wrapper and act on all textures, not on one.
int Texture_get_masterTextureLimit() { return Texture::GetMasterTextureLimit(); }
void Texture_set_masterTextureLimit(int limit) { Texture::SetMasterTextureLimit(limit, true); }
int Texture_get_anisotropicFiltering() { return Texture::GetAnisotropicFilteringMode(); }
void Texture_set_anisotropicFiltering(int mode) { Texture::SetAnisotropicFilteringMode(mode); }
// Reports the data size, the same figure LevelPixelCount starts from, so a script that sizes its
// array from width and height agrees with the count checked at level 0.
int Texture_Internal_GetWidth(MonoObject* self) { return TextureSelf(self).GetDataWidth(); }
int Texture_Internal_GetHeight(MonoObject* self) { return TextureSelf(self).GetDataHeight(); }
int Texture_get_filterMode(MonoObject* self) { return TextureSelf(self).GetFilterMode(); }
void Texture_set_filterMode(MonoObject* self, int mode) { TextureSelf(self).SetFilterMode(mode); }
int Texture_get_anisoLevel(MonoObject* self) { return TextureSelf(self).GetAnisoLevel(); }
void Texture_set_anisoLevel(MonoObject* self, int level) { TextureSelf(self).SetAnisoLevel(level); }
int Texture_get_wrapMode(MonoObject* self) { return TextureSelf(self).GetWrapMode(); }
void Texture_set_wrapMode(MonoObject* self, int mode) { TextureSelf(self).SetWrapMode(mode); }
float Texture_get_mipMapBias(MonoObject* self) { return TextureSelf(self).GetMipMapBias(); }
void Texture_set_mipMapBias(MonoObject* self, float bias) { TextureSelf(self).SetMipMapBias(bias); }
// The result is written through a pointer to the caller's struct. The wrapper is resolved first,
// so a failed lookup leaves that struct untouched.
void Texture_Internal_GetTexelSize(MonoObject* self, Vector2f* size) {
    Texture& texture = TextureSelf(self);
    *size = Vector2f(texture.GetTexelSizeX(), texture.GetTexelSizeY());
}
// The id is narrowed to int because that is the type the script-side entry returns.
int Texture_GetNativeTextureID(MonoObject* self) { return static_cast<int>(TextureSelf(self).GetTextureID()); }

// ---- Texture2D --------------------------------------------------------------------------

Texture2D& Texture2DSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Texture2D>(self); }

// The pixel entries reach the image data only of a texture that keeps it for scripts.
Texture2D& ReadableSelf(MonoObject* self) {
    // The wrapper is resolved before the readable test, so a wrapper without a native object
    // raises its own error and not the message about import settings.
    Texture2D& texture = Texture2DSelf(self);
    // Callers use the returned reference at once and do no test of their own, so they depend on
    // the raise leaving this function. An entry that touches pixel data should start here, while
    // one that only needs the object uses Texture2DSelf.
    if (!texture.IsReadable()) {
        RaiseOrvexException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    }
    return texture;
}

int Texture2D_get_mipmapCount(MonoObject* self) { return Texture2DSelf(self).CountMipmaps(); }

// Attaches a new native texture to a wrapper that the script side has already allocated. The
// callback decides whether the object is kept: returning false refuses it, and the helper then
// yields null. The exception is raised only after the helper has returned, not from inside the
// callback, so the helper can finish dealing with the refused object first.
void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, MonoBoolean mipmap,
                               MonoBoolean linear) {
    Texture2D* texture = CreateObjectForWrapperUnlessRefused<Texture2D>(self, [&](Texture2D& created) {
        // The managed boolean becomes an option flag: kInitMipMap when mipmaps are wanted,
        // otherwise no flags.
        if (!created.InitTexture(width, height, format, ManagedBool(mipmap) ? Texture2D::kInitMipMap : 0, 1)) {
            return false;
        }
        // Set only once InitTexture has accepted the parameters. The script side speaks of linear,
        // so false selects sRGB.
        created.SetColorSpaceUsage(ManagedBool(linear) ? kTexColorSpaceLinear : kTexColorSpaceSRGB);
        return true;
    });
    if (texture == nullptr) {
        RaiseOrvexException(kCreateFailed);
    }
}

int Texture2D_get_format(MonoObject* self) { return Texture2DSelf(self).GetTextureFormat(); }

// The colour arrives by pointer, as struct arguments do in the INTERNAL_CALL entries here, whereas
// GetPixel returns its colour by value.
void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, ColorRGBAFloat* color) {
    ReadableSelf(self).SetPixel(0, x, y, *color);
}
ColorRGBAFloat Texture2D_GetPixel(MonoObject* self, int x, int y) { return ReadableSelf(self).GetPixel(0, x, y); }
ColorRGBAFloat Texture2D_GetPixelBilinear(MonoObject* self, float u, float v) {
    return ReadableSelf(self).GetPixelBilinear(0, u, v);
}

// No size check is made here: the real array length travels with the block size, so the texture
// has both numbers to compare. The final 0 stands where Cubemap_SetPixels passes its face.
void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors,
                         int mipLevel) {
    ReadableSelf(self).SetPixels(x, y, blockWidth, blockHeight, ArrayCount(colors),
                                 ArrayElements<ColorRGBAFloat>(colors), mipLevel, 0);
}

// The level is overwritten whole, so an array that cannot fill it is refused before any write.
void Texture2D_SetPixels32(MonoObject* self, MonoArray* colors, int mipLevel) {
    Texture2D& texture = ReadableSelf(self);
    // Must come before LevelPixelCount, which shifts by this level. A bad level is logged and
    // ignored, while a short array raises.
    if (!MipLevelInRange(mipLevel, &texture)) {
        return;
    }
    // Kept in 64 bits so that the comparison with the array length cannot wrap. For an 8 x 8
    // texture at level 1 the need is 4 x 4 = 16 colors: an array of 15 raises, one of 16 or more
    // goes through.
    const int64_t needed = LevelPixelCount(texture, mipLevel);
    if (ArrayCount(colors) < needed) {
        RaiseArgumentException("SetPixels32 needs %lld colors for mip level %d of texture '%s', the array has %d",
                               static_cast<long long>(needed), mipLevel, texture.GetName(), ArrayCount(colors));
    }
    // This call carries no element count, unlike SetPixels, so the check above is the last place
    // where the array length is known. It relies on the raise not coming back.
    texture.SetPixels32(ArrayElements<ColorRGBAByte>(colors), mipLevel);
}

// Goes through Texture2DSelf, so a texture that is not readable is accepted: its old pixels are
// replaced, not read.
MonoBoolean Texture2D_LoadImage(MonoObject* self, MonoArray* data) {
    Texture2D& texture = Texture2DSelf(self);
    // Taken before decoding, so it is the format the texture has on entry that decides on
    // compression. A DXT1, DXT3 or DXT5 texture asks for a compressed result, and other formats do
    // not.
    const int format = texture.GetTextureFormat();
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return DecodeImageIntoTexture(texture, ArrayElements<uint8_t>(data), static_cast<size_t>(ArrayCount(data)),
                                  compress, false);
}

// Returns null when the pixel count overflows an int, an empty array when the block cannot fit the
// level, and otherwise an array of blockWidth * blockHeight colors. A bad mip level therefore
// gives an empty array here, while GetPixels32 returns null for it.
MonoArray* Texture2D_GetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, int mipLevel) {
    Texture2D& texture = ReadableSelf(self);
    // Multiplied as unsigned because wrapping is defined there, while signed overflow is not. The
    // wrapped product is then tested by dividing it back.
    const int product = static_cast<int>(static_cast<uint32_t>(blockWidth) * static_cast<uint32_t>(blockHeight));
    // For 65536 x 65536 the product wraps to 0, and 0 / 65536 is 0, not 65536, so the overflow is
    // caught. The zero test avoids dividing by zero, and the 64-bit dividend keeps the smallest
    // int divided by -1 from overflowing.
    if (blockWidth != 0 && static_cast<int64_t>(product) / blockWidth != blockHeight) {
        return nullptr;
    }
    // A block larger than the level lies outside it: the texture reports that without
    // writing, and no array of that size is made for nothing.
    const bool fits = product >= 0 && mipLevel >= 0 && mipLevel <= kMaxMipLevel &&
                      product <= LevelPixelCount(texture, mipLevel);
    // On a 4 x 4 level a request for 8 x 8 makes 64 against 16, so the array gets length 0. Only
    // the number of pixels is compared at this point. The position of the block goes on to the
    // texture.
    MonoArray* array = NewManagedArray(Classes().color, fits ? product : 0);
    // Called even when the block does not fit, because the texture is what reports the error. The
    // null pointer then keeps it from writing into the empty array.
    texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, fits ? ArrayElements<ColorRGBAFloat>(array) : nullptr,
                      0);
    return array;
}

// Always covers the whole level, so the array length comes from the texture and not from the
// caller. The native call gets only a pointer, which means the array must hold exactly the
// LevelPixelCount for the same level.
MonoArray* Texture2D_GetPixels32(MonoObject* self, int mipLevel) {
    Texture2D& texture = ReadableSelf(self);
    if (!MipLevelInRange(mipLevel, &texture)) {
        return nullptr;
    }
    MonoArray* array = NewManagedArray(Classes().color32, static_cast<int>(LevelPixelCount(texture, mipLevel)));
    texture.GetPixels32(mipLevel, ArrayElements<ColorRGBAByte>(array));
    return array;
}

// Needs a readable texture like the pixel entries do. Once a texture has stopped being readable, a
// further Apply raises too.
void Texture2D_Apply(MonoObject* self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable) {
    ReadableSelf(self).Apply(ManagedBool(updateMipmaps), ManagedBool(makeNoLongerReadable));
}

// The caller gives format and mipmap choice in full, and a refusal comes back as the returned
// boolean, not as an exception.
MonoBoolean Texture2D_INTERNAL_CALL_Resize(MonoObject* self, int width, int height, int format, MonoBoolean mipMap) {
    return Texture2DSelf(self).Resize(width, height, format, ManagedBool(mipMap));
}
// Changes only the size: the present format and mipmap setting are read from the texture and
// passed back in. They are evaluated as arguments, before Resize can alter them.
MonoBoolean Texture2D_Internal_ResizeWH(MonoObject* self, int width, int height) {
    Texture2D& texture = ReadableSelf(self);
    return texture.Resize(width, height, texture.GetTextureFormat(), texture.HasMipMap());
}

void Texture2D_INTERNAL_CALL_Compress(MonoObject* self, MonoBoolean highQuality) {
    Texture2DSelf(self).Compress(ManagedBool(highQuality));
}

// Packs the given textures into self and returns one rectangle per input, in input order. Returns
// null if the packing fails.
MonoArray* Texture2D_PackTextures(MonoObject* self, MonoArray* textures, int padding, int maximumAtlasSize,
                                  MonoBoolean makeNoLongerReadable) {
    Texture2D& atlas = Texture2DSelf(self);
    const int count = ArrayCount(textures);
    MonoObject** wrappers = ArrayElements<MonoObject*>(textures);
    // Sized to the input count and filled by index, never compacted, so a skipped texture keeps
    // its slot. If the second of three is not readable, the list is first, null, third, and the
    // script still gets three rectangles whose indexes match its own array.
    std::vector<Texture2D*> inputs(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        // Uses the lookup that does not raise, so one empty element does not abort the whole
        // atlas. A null result simply stays null in its slot.
        Texture2D* input = ScriptingObjectToNative<Texture2D>(wrappers[i]);
        // An unreadable input is logged and dropped, not raised as ReadableSelf would do, and the
        // remaining textures are still packed.
        if (input != nullptr && !input->IsReadable()) {
            ErrorStringObject("Texture atlas needs textures to have Readable flag set!", input);
            input = nullptr;
        }
        inputs[static_cast<size_t>(i)] = input;
    }
    std::vector<Rectf> rectangles(static_cast<size_t>(count));
    if (!atlas.PackTextures(maximumAtlasSize, count, inputs.data(), rectangles.data(), padding, true,
                            ManagedBool(makeNoLongerReadable))) {
        return nullptr;
    }
    return CreateScriptingArray(rectangles.data(), count, sizeof(Rectf), Classes().rect);
}

// Copies a screen rectangle into the texture at destX, destY. The rectangle comes in floats and is
// cut toward zero, so x = 10.9 reads from column 10.
void Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, Rectf* source, int destX, int destY,
                                        MonoBoolean recalculateMipMaps) {
    Texture2D& texture = ReadableSelf(self);
    // Tested before any pixel is read, so a refused script learns nothing about the screen
    // contents. The flag is global, not tied to this texture.
    if (!GetScreenReadAllowed()) {
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture "
                               "without proper crossdomain.xml authorization");
    }
    // Truncated as a cast would, but a rectangle no int holds saturates instead of being undefined.
    texture.ReadPixels(0, TruncateToInt(source->x), TruncateToInt(source->y), TruncateToInt(source->width),
                       TruncateToInt(source->height), destX, destY, false, ManagedBool(recalculateMipMaps));
}

// The encoder fills a native buffer first because the length of the result is known only
// afterwards. The managed byte array is then made to that size, and a failed encoding gives null
// instead of an empty array.
MonoArray* Texture2D_EncodeToPNG(MonoObject* self) {
    Texture2D& texture = ReadableSelf(self);
    std::vector<uint8_t> png;
    if (!texture.EncodeToPNG(png)) {
        return nullptr;
    }
    return CreateScriptingArray(png.data(), static_cast<int>(png.size()), 1, mono_get_byte_class());
}

// ---- Cubemap ----------------------------------------------------------------------------

Cubemap& CubemapSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Cubemap>(self); }

// Face and coordinates go to the cubemap as given.
void Cubemap_INTERNAL_CALL_SetPixel(MonoObject* self, int face, int x, int y, ColorRGBAFloat* color) {
    CubemapSelf(self).SetPixel(face, x, y, *color);
}
ColorRGBAFloat Cubemap_GetPixel(MonoObject* self, int face, int x, int y) {
    return CubemapSelf(self).GetPixel(face, x, y);
}

// Returns one whole face of one level as a new array, or null after a logged error.
MonoArray* Cubemap_GetPixels(MonoObject* self, int face, int mipLevel) {
    Cubemap& cubemap = CubemapSelf(self);
    // The face is tested first and the || stops there, so a call with both values wrong logs only
    // the face.
    if (!CubemapFaceInRange(face, &cubemap) || !MipLevelInRange(mipLevel, &cubemap)) {
        return nullptr;
    }
    // Width alone is enough because Cubemap_Internal_Create passes one size for both dimensions. A
    // 64-pixel face at level 2 has side 16, hence 256 colors.
    const int side = LevelSide(cubemap.GetDataWidth(), mipLevel);
    MonoArray* array = NewManagedArray(Classes().color, side * side);
    cubemap.GetPixels(0, 0, side, side, mipLevel, ArrayElements<ColorRGBAFloat>(array), face);
    return array;
}

// Overwrites one whole face level, so the block always starts at 0, 0 and spans the full side. The
// array length is passed along for the cubemap to compare with that block.
void Cubemap_SetPixels(MonoObject* self, MonoArray* colors, int face, int mipLevel) {
    Cubemap& cubemap = CubemapSelf(self);
    if (!CubemapFaceInRange(face, &cubemap) || !MipLevelInRange(mipLevel, &cubemap)) {
        return;
    }
    const int side = LevelSide(cubemap.GetDataWidth(), mipLevel);
    cubemap.SetPixels(0, 0, side, side, ArrayCount(colors), ArrayElements<ColorRGBAFloat>(colors), mipLevel, face);
}

// The fixed false stands where Texture2D_Apply passes makeNoLongerReadable, so scripts cannot ask
// for that on a cubemap.
void Cubemap_Apply(MonoObject* self, MonoBoolean updateMipmaps) {
    CubemapSelf(self).Apply(ManagedBool(updateMipmaps), false);
}

int Cubemap_get_format(MonoObject* self) { return CubemapSelf(self).GetTextureFormat(); }

// Follows Texture2D_Internal_Create: InitTexture's answer is the callback's answer, and a refusal
// raises after the helper has returned. One size serves as width and height, which
// Cubemap_GetPixels and Cubemap_SetPixels count on. No colour space is chosen, as the script call
// has no such parameter.
void Cubemap_Internal_Create(MonoObject* self, int size, int format, MonoBoolean mipmap) {
    Cubemap* cubemap = CreateObjectForWrapperUnlessRefused<Cubemap>(self, [&](Cubemap& created) {
        return created.InitTexture(size, size, format, ManagedBool(mipmap) ? Texture2D::kInitMipMap : 0, 6);
    });
    if (cubemap == nullptr) {
        RaiseOrvexException(kCreateFailed);
    }
}

// ---- RenderTexture ----------------------------------------------------------------------

RenderTexture& RenderTextureSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<RenderTexture>(self); }

// Rounds a requested bit count up to a supported format: 0 or less gives none, 1 to 16 give 16
// bits, and anything above gives 24.
int DepthBitsToDepthFormat(int bits) {
    return bits <= 0 ? kDepthFormatNone : bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}
// Inverse of DepthBitsToDepthFormat for the three formats it produces, with other values reading
// as 0. The trip is not exact for other bit counts: 8 comes back as 16 and 32 comes back as 24.
int DepthFormatToDepthBits(int format) {
    return format == kDepthFormat16 ? 16 : format == kDepthFormat24 ? 24 : 0;
}

// Creation cannot be refused here, so the callback returns nothing and there is no null to test.
// Only the depth format is set. Size, color format and the rest come through the setters below,
// and this entry does not call Create.
void RenderTexture_Internal_CreateRenderTexture(MonoObject* self) {
    CreateObjectForWrapper<RenderTexture>(self, [](RenderTexture& created) { created.SetDepthFormat(kDepthFormatNone); });
}

// The texture belongs to the render buffer manager's temporaries and should be given back through
// RenderTexture_ReleaseTemporary. The depth is given in bits and goes through the same rounding as
// set_depth.
MonoObject* RenderTexture_GetTemporary(int width, int height, int depthBits, int format, int readWrite) {
    return GetScriptingObject(GetRenderBufferManager().GetTemporary(width, height, DepthBitsToDepthFormat(depthBits),
                                                                    format, false, false, readWrite));
}
// Uses the lookup that does not raise, so a wrapper without a native texture reaches the manager
// as null instead of throwing.
void RenderTexture_ReleaseTemporary(MonoObject* texture) {
    GetRenderBufferManager().ReleaseTemporary(ScriptingObjectToNative<RenderTexture>(texture));
}

int RenderTexture_Internal_GetWidth(MonoObject* self) { return RenderTextureSelf(self).GetDataWidth(); }
void RenderTexture_Internal_SetWidth(MonoObject* self, int width) { RenderTextureSelf(self).SetWidth(width); }
int RenderTexture_Internal_GetHeight(MonoObject* self) { return RenderTextureSelf(self).GetDataHeight(); }
void RenderTexture_Internal_SetHeight(MonoObject* self, int height) { RenderTextureSelf(self).SetHeight(height); }
void RenderTexture_Internal_SetSRGBReadWrite(MonoObject* self, MonoBoolean sRGB) {
    RenderTextureSelf(self).SetSRGBReadWrite(ManagedBool(sRGB));
}
int RenderTexture_get_depth(MonoObject* self) { return DepthFormatToDepthBits(RenderTextureSelf(self).GetDepthFormat()); }
// The bit count is rounded before it is stored, so a script may read back a different number than
// it set.
void RenderTexture_set_depth(MonoObject* self, int bits) {
    RenderTextureSelf(self).SetDepthFormat(DepthBitsToDepthFormat(bits));
}
MonoBoolean RenderTexture_get_isPowerOfTwo(MonoObject* self) { return RenderTextureSelf(self).IsPowerOfTwo(); }
// The size alone decides; nothing to set.
void RenderTexture_set_isPowerOfTwo(MonoObject*, MonoBoolean) {}
MonoBoolean RenderTexture_get_sRGB(MonoObject* self) { return RenderTextureSelf(self).GetSRGBReadWrite(); }
int RenderTexture_get_format(MonoObject* self) { return RenderTextureSelf(self).GetColorFormat(); }
void RenderTexture_set_format(MonoObject* self, int format) { RenderTextureSelf(self).SetColorFormat(format); }
MonoBoolean RenderTexture_get_useMipMap(MonoObject* self) { return RenderTextureSelf(self).HasMipMap(); }
void RenderTexture_set_useMipMap(MonoObject* self, MonoBoolean mipMap) {
    RenderTextureSelf(self).SetMipMap(ManagedBool(mipMap));
}
MonoBoolean RenderTexture_get_isCubemap(MonoObject* self) { return RenderTextureSelf(self).GetIsCubemap(); }
void RenderTexture_set_isCubemap(MonoObject* self, MonoBoolean cubemap) {
    RenderTextureSelf(self).SetIsCubemap(ManagedBool(cubemap));
}

// Lets a script create the surfaces ahead of time. The buffer getters below do the same on demand
// through CreatedForBuffer.
MonoBoolean RenderTexture_INTERNAL_CALL_Create(MonoObject* self) { return RenderTextureSelf(self).Create(); }
void RenderTexture_INTERNAL_CALL_Release(MonoObject* self) { RenderTextureSelf(self).Release(); }
MonoBoolean RenderTexture_INTERNAL_CALL_IsCreated(MonoObject* self) { return RenderTextureSelf(self).IsCreated(); }
void RenderTexture_INTERNAL_CALL_DiscardContents(MonoObject* self) { RenderTextureSelf(self).DiscardContents(); }

// The handle is the surface the texture holds now, so a buffer taken before a release no
// longer matches any surface the texture has.
void WriteRenderBuffer(ScriptingRenderBuffer* buffer, MonoObject* owner, RenderSurfaceHandle surface) {
    // The buffer struct may lie in managed memory, so the reference is stored through the
    // collector's write barrier. A plain assignment could hide the reference from a generational
    // collector. The surface handle is not a managed object and needs no barrier.
    mono_gc_wbarrier_generic_store(&buffer->renderTexture, owner);
    buffer->surface = surface;
}

// Resolves without raising and creates the texture if that has not happened yet, because the
// callers read its surface handle straight afterwards. Returns null when the wrapper has no native
// object.
RenderTexture* CreatedForBuffer(MonoObject* self) {
    RenderTexture* texture = ScriptingObjectToNative<RenderTexture>(self);
    if (texture != nullptr && !texture->IsCreated()) {
        texture->Create();
    }
    return texture;
}

// Always writes the buffer. Without a native texture both owner and surface become null, so the
// struct never pairs a dead wrapper with a surface or keeps values from an earlier call.
void RenderTexture_GetColorBuffer(MonoObject* self, ScriptingRenderBuffer* buffer) {
    RenderTexture* texture = CreatedForBuffer(self);
    WriteRenderBuffer(buffer, texture != nullptr ? self : nullptr,
                      texture != nullptr ? texture->GetColorSurfaceHandle() : nullptr);
}
// Same steps as the color getter, with the depth surface in place of the color one.
void RenderTexture_GetDepthBuffer(MonoObject* self, ScriptingRenderBuffer* buffer) {
    RenderTexture* texture = CreatedForBuffer(self);
    WriteRenderBuffer(buffer, texture != nullptr ? self : nullptr,
                      texture != nullptr ? texture->GetDepthSurfaceHandle() : nullptr);
}

void RenderTexture_SetGlobalShaderProperty(MonoObject* self, MonoString* name) {
    RenderTextureSelf(self).SetGlobalShaderProperty(ManagedStringToStdString(name));
}

MonoObject* RenderTexture_get_active() { return GetScriptingObject(RenderTexture::GetActive()); }
// Null is allowed: the lookup does not raise, and both calls receive the null target.
void RenderTexture_set_active(MonoObject* wrapper) {
    RenderTexture* texture = ScriptingObjectToNative<RenderTexture>(wrapper);
    RenderTexture::SetActive(texture, 0, 0);
    // The sRGB write state depends on the target, so it is updated each time the active texture
    // changes. Any new path that switches the target from here needs this call as well.
    SetSRGBWriteForTarget(texture);
}
MonoBoolean RenderTexture_get_enabled() { return RenderTexture::IsEnabled(); }
void RenderTexture_set_enabled(MonoBoolean enabled) { RenderTexture::SetEnabled(ManagedBool(enabled)); }

// The GLES device samples at texel centres: no half-texel offset.
void RenderTexture_Internal_GetTexelOffset(MonoObject* self, Vector2f* offset) {
    // The result is dropped on purpose: the call is there so that a wrapper without a native
    // object raises, as it does in the other entries, though the offset itself does not depend on
    // the texture.
    RenderTextureSelf(self);
    *offset = Vector2f(0.0f, 0.0f);
}

// Script-side names, class and method joined by two colons. Entry i belongs to entry i of
// kFunctions, so a line must be added, moved or removed in both tables together. A slip would bind
// a name to a function with a different signature without any compile error. The null at the end
// marks the end of the list.
const char* const kNames[] = {
    "OrvexEngine.Texture::get_masterTextureLimit",
    "OrvexEngine.Texture::set_masterTextureLimit",
    "OrvexEngine.Texture::get_anisotropicFiltering",
    "OrvexEngine.Texture::set_anisotropicFiltering",
    "OrvexEngine.Texture::Internal_GetWidth",
    "OrvexEngine.Texture::Internal_GetHeight",
    "OrvexEngine.Texture::get_filterMode",
    "OrvexEngine.Texture::set_filterMode",
    "OrvexEngine.Texture::get_anisoLevel",
    "OrvexEngine.Texture::set_anisoLevel",
    "OrvexEngine.Texture::get_wrapMode",
    "OrvexEngine.Texture::set_wrapMode",
    "OrvexEngine.Texture::get_mipMapBias",
    "OrvexEngine.Texture::set_mipMapBias",
    "OrvexEngine.Texture::Internal_GetTexelSize",
    "OrvexEngine.Texture::GetNativeTextureID",
    "OrvexEngine.Texture2D::get_mipmapCount",
    "OrvexEngine.Texture2D::Internal_Create",
    "OrvexEngine.Texture2D::get_format",
    "OrvexEngine.Texture2D::INTERNAL_CALL_SetPixel",
    "OrvexEngine.Texture2D::GetPixel",
    "OrvexEngine.Texture2D::GetPixelBilinear",
    "OrvexEngine.Texture2D::SetPixels",
    "OrvexEngine.Texture2D::SetPixels32",
    "OrvexEngine.Texture2D::LoadImage",
    "OrvexEngine.Texture2D::GetPixels",
    "OrvexEngine.Texture2D::GetPixels32",
    "OrvexEngine.Texture2D::Apply",
    "OrvexEngine.Texture2D::INTERNAL_CALL_Resize",
    "OrvexEngine.Texture2D::Internal_ResizeWH",
    "OrvexEngine.Texture2D::INTERNAL_CALL_Compress",
    "OrvexEngine.Texture2D::PackTextures",
    "OrvexEngine.Texture2D::INTERNAL_CALL_ReadPixels",
    "OrvexEngine.Texture2D::EncodeToPNG",
    "OrvexEngine.Cubemap::INTERNAL_CALL_SetPixel",
    "OrvexEngine.Cubemap::GetPixel",
    "OrvexEngine.Cubemap::GetPixels",
    "OrvexEngine.Cubemap::SetPixels",
    "OrvexEngine.Cubemap::Apply",
    "OrvexEngine.Cubemap::get_format",
    "OrvexEngine.Cubemap::Internal_Create",
    "OrvexEngine.RenderTexture::Internal_CreateRenderTexture",
    "OrvexEngine.RenderTexture::GetTemporary",
    "OrvexEngine.RenderTexture::ReleaseTemporary",
    "OrvexEngine.RenderTexture::Internal_GetWidth",
    "OrvexEngine.RenderTexture::Internal_SetWidth",
    "OrvexEngine.RenderTexture::Internal_GetHeight",
    "OrvexEngine.RenderTexture::Internal_SetHeight",
    "OrvexEngine.RenderTexture::Internal_SetSRGBReadWrite",
    "OrvexEngine.RenderTexture::get_depth",
    "OrvexEngine.RenderTexture::set_depth",
    "OrvexEngine.RenderTexture::get_isPowerOfTwo",
    "OrvexEngine.RenderTexture::set_isPowerOfTwo",
    "OrvexEngine.RenderTexture::get_sRGB",
    "OrvexEngine.RenderTexture::get_format",
    "OrvexEngine.RenderTexture::set_format",
    "OrvexEngine.RenderTexture::get_useMipMap",
    "OrvexEngine.RenderTexture::set_useMipMap",
    "OrvexEngine.RenderTexture::get_isCubemap",
    "OrvexEngine.RenderTexture::set_isCubemap",
    "OrvexEngine.RenderTexture::INTERNAL_CALL_Create",
    "OrvexEngine.RenderTexture::INTERNAL_CALL_Release",
    "OrvexEngine.RenderTexture::INTERNAL_CALL_IsCreated",
    "OrvexEngine.RenderTexture::INTERNAL_CALL_DiscardContents",
    "OrvexEngine.RenderTexture::GetColorBuffer",
    "OrvexEngine.RenderTexture::GetDepthBuffer",
    "OrvexEngine.RenderTexture::SetGlobalShaderProperty",
    "OrvexEngine.RenderTexture::get_active",
    "OrvexEngine.RenderTexture::set_active",
    "OrvexEngine.RenderTexture::get_enabled",
    "OrvexEngine.RenderTexture::set_enabled",
    "OrvexEngine.RenderTexture::Internal_GetTexelOffset",
    nullptr,
};

// Runs in the order of kNames but has no closing null, so it is one entry shorter. Pointers are
// stored as const void*, which drops the signatures: the compiler cannot check that a function
// matches its script declaration.
const void* const kFunctions[] = {
    ORVEX_BINDING(Texture_get_masterTextureLimit),
    ORVEX_BINDING(Texture_set_masterTextureLimit),
    ORVEX_BINDING(Texture_get_anisotropicFiltering),
    ORVEX_BINDING(Texture_set_anisotropicFiltering),
    ORVEX_BINDING(Texture_Internal_GetWidth),
    ORVEX_BINDING(Texture_Internal_GetHeight),
    ORVEX_BINDING(Texture_get_filterMode),
    ORVEX_BINDING(Texture_set_filterMode),
    ORVEX_BINDING(Texture_get_anisoLevel),
    ORVEX_BINDING(Texture_set_anisoLevel),
    ORVEX_BINDING(Texture_get_wrapMode),
    ORVEX_BINDING(Texture_set_wrapMode),
    ORVEX_BINDING(Texture_get_mipMapBias),
    ORVEX_BINDING(Texture_set_mipMapBias),
    ORVEX_BINDING(Texture_Internal_GetTexelSize),
    ORVEX_BINDING(Texture_GetNativeTextureID),
    ORVEX_BINDING(Texture2D_get_mipmapCount),
    ORVEX_BINDING(Texture2D_Internal_Create),
    ORVEX_BINDING(Texture2D_get_format),
    ORVEX_BINDING(Texture2D_INTERNAL_CALL_SetPixel),
    ORVEX_BINDING(Texture2D_GetPixel),
    ORVEX_BINDING(Texture2D_GetPixelBilinear),
    ORVEX_BINDING(Texture2D_SetPixels),
    ORVEX_BINDING(Texture2D_SetPixels32),
    ORVEX_BINDING(Texture2D_LoadImage),
    ORVEX_BINDING(Texture2D_GetPixels),
    ORVEX_BINDING(Texture2D_GetPixels32),
    ORVEX_BINDING(Texture2D_Apply),
    ORVEX_BINDING(Texture2D_INTERNAL_CALL_Resize),
    ORVEX_BINDING(Texture2D_Internal_ResizeWH),
    ORVEX_BINDING(Texture2D_INTERNAL_CALL_Compress),
    ORVEX_BINDING(Texture2D_PackTextures),
    ORVEX_BINDING(Texture2D_INTERNAL_CALL_ReadPixels),
    ORVEX_BINDING(Texture2D_EncodeToPNG),
    ORVEX_BINDING(Cubemap_INTERNAL_CALL_SetPixel),
    ORVEX_BINDING(Cubemap_GetPixel),
    ORVEX_BINDING(Cubemap_GetPixels),
    ORVEX_BINDING(Cubemap_SetPixels),
    ORVEX_BINDING(Cubemap_Apply),
    ORVEX_BINDING(Cubemap_get_format),
    ORVEX_BINDING(Cubemap_Internal_Create),
    ORVEX_BINDING(RenderTexture_Internal_CreateRenderTexture),
    ORVEX_BINDING(RenderTexture_GetTemporary),
    ORVEX_BINDING(RenderTexture_ReleaseTemporary),
    ORVEX_BINDING(RenderTexture_Internal_GetWidth),
    ORVEX_BINDING(RenderTexture_Internal_SetWidth),
    ORVEX_BINDING(RenderTexture_Internal_GetHeight),
    ORVEX_BINDING(RenderTexture_Internal_SetHeight),
    ORVEX_BINDING(RenderTexture_Internal_SetSRGBReadWrite),
    ORVEX_BINDING(RenderTexture_get_depth),
    ORVEX_BINDING(RenderTexture_set_depth),
    ORVEX_BINDING(RenderTexture_get_isPowerOfTwo),
    ORVEX_BINDING(RenderTexture_set_isPowerOfTwo),
    ORVEX_BINDING(RenderTexture_get_sRGB),
    ORVEX_BINDING(RenderTexture_get_format),
    ORVEX_BINDING(RenderTexture_set_format),
    ORVEX_BINDING(RenderTexture_get_useMipMap),
    ORVEX_BINDING(RenderTexture_set_useMipMap),
    ORVEX_BINDING(RenderTexture_get_isCubemap),
    ORVEX_BINDING(RenderTexture_set_isCubemap),
    ORVEX_BINDING(RenderTexture_INTERNAL_CALL_Create),
    ORVEX_BINDING(RenderTexture_INTERNAL_CALL_Release),
    ORVEX_BINDING(RenderTexture_INTERNAL_CALL_IsCreated),
    ORVEX_BINDING(RenderTexture_INTERNAL_CALL_DiscardContents),
    ORVEX_BINDING(RenderTexture_GetColorBuffer),
    ORVEX_BINDING(RenderTexture_GetDepthBuffer),
    ORVEX_BINDING(RenderTexture_SetGlobalShaderProperty),
    ORVEX_BINDING(RenderTexture_get_active),
    ORVEX_BINDING(RenderTexture_set_active),
    ORVEX_BINDING(RenderTexture_get_enabled),
    ORVEX_BINDING(RenderTexture_set_enabled),
    ORVEX_BINDING(RenderTexture_Internal_GetTexelOffset),
};

}  // namespace

// Everything above sits in an unnamed namespace and cannot be named from other source files. This
// line hands the two tables to the binding system as one unit.
ORVEX_BINDING_UNIT(GraphicsTextureBindings, "Graphics", kNames, kFunctions)
