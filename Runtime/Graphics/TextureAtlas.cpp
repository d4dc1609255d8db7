/*
 * Packs a list of textures into one atlas and reports where each landed as a normalised rectangle.
 * PackTexturesIntoAtlas wraps the textures in slots, PrepareSlots limits their sizes and picks a
 * format, and TryPack is repeated while the atlas grows or the slots shrink. The atlas is
 * allocated only once a layout fits; slots are then copied as whole blocks in the DXT modes and as
 * pixels otherwise.
 */
#include "Runtime/Graphics/TextureAtlas.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/RectanglePacker.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum AtlasMode { kAtlasUncompressed = 0, kAtlasDXT1 = 1, kAtlasDXT5 = 2 };

// Slots with a side of 4 or less stop shrinking, so without this limit a set that can't fit would
// loop forever.
const int kMaximumShrinkSteps = 100;

// The size may end up smaller than the texture's own, and the placement, in level 0 pixels, is
// valid only after TryPack has returned true.
struct Slot {
    Texture2D* texture;
    int index;  // in the unique list
    int width;
    int height;
    Rectf placed;
};

int AtlasFormat(int mode) {
    return mode == kAtlasDXT1 ? kTexFormatDXT1 : mode == kAtlasDXT5 ? kTexFormatDXT5 : kTexFormatARGB32;
}

// Slot sizes within the maximum and the compression mode every texture allows.
int PrepareSlots(std::vector<Slot>& slots, int maximumSize, bool& mipMapped) {
    // Starts at the most compact mode and only moves away from it: one DXT5 texture raises it to
    // DXT5, while a halved slot or another format makes it uncompressed, which no later texture
    // can undo.
    int mode = kAtlasDXT1;
    bool someMipMapped = false;
    bool somePlain = false;
    for (Slot& slot : slots) {
        const Texture2D& texture = *slot.texture;
        slot.width = texture.GetDataWidth();
        slot.height = texture.GetDataHeight();
        bool halved = false;
        while (slot.width > maximumSize && slot.width > 4) {
            slot.width /= 2;
            halved = true;
        }
        while (slot.height > maximumSize) {
            slot.height /= 2;
            halved = true;
        }
        int format = texture.GetTextureFormat();
        if (halved || (format != kTexFormatDXT1 && format != kTexFormatDXT5)) {
            mode = kAtlasUncompressed;
        } else if (format == kTexFormatDXT5 && mode == kAtlasDXT1) {
            mode = kAtlasDXT5;
        }
        (texture.HasMipMap() ? someMipMapped : somePlain) = true;
    }
    if (someMipMapped && somePlain) {
        mode = kAtlasUncompressed;
    }
    // One mipmapped texture is enough to give the atlas levels; a texture without them fills level
    // 0 only.
    mipMapped = someMipMapped;
    return mode;
}

// Each attempt starts from an empty packer and stops at the first slot that doesn't fit; the next
// attempt overwrites the placements made so far.
bool TryPack(std::vector<Slot>& slots, int width, int height, int padding, int mode) {
    RectanglePacker packer;
    packer.Reset(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    for (Slot& slot : slots) {
        if (!packer.Insert(static_cast<float>(slot.width), static_cast<float>(slot.height),
                           static_cast<float>(padding), mode != kAtlasUncompressed, slot.placed)) {
            return false;
        }
    }
    return true;
}

void CopyCompressed(Texture2D& atlas, const Slot& slot) {
    const Texture2D& texture = *slot.texture;
    // Only this slot is skipped: its area stays zero and the packing still succeeds.
    if (texture.GetRawImageData() == nullptr) {
        ErrorStringObject(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access "
                                       "is enabled in the texture importer advanced settings\n",
                                       texture.GetName()),
                          &texture);
        return;
    }
    int atlasFormat = atlas.GetTextureFormat();
    int textureFormat = texture.GetTextureFormat();
    int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    int x = static_cast<int>(slot.placed.x);
    int y = static_cast<int>(slot.placed.y);
    int width = slot.width;
    int height = slot.height;
    int atlasWidth = atlas.GetDataWidth();
    int atlasHeight = atlas.GetDataHeight();
    int textureWidth = texture.GetDataWidth();
    int textureHeight = texture.GetDataHeight();
    const uint8_t* source = texture.GetRawImageData();
    uint8_t* destination = atlas.GetRawImageData();
    int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
    for (int level = 0; level < levels; ++level) {
        // Offset in 4 x 4 blocks, so x and y must be multiples of 4. In a DXT1 atlas 256 wide, x =
        // 8 and y = 4 give (1 * 64 + 2) * 8 = 528 bytes.
        uint8_t* at = destination + (static_cast<size_t>(y / 4) * ((atlasWidth + 3) / 4) + x / 4) * blockBytes;
        if (textureFormat == atlasFormat) {
            BlitCompressedImage(atlasFormat, source, textureWidth, textureHeight, at, atlasWidth, atlasHeight - y,
                                false);
        } else {
            // The only mixed case is DXT1 into DXT5, as a DXT1 atlas is chosen only when every
            // texture is DXT1.
            ExpandDXT1BlocksToDXT5(source, textureWidth, textureHeight, at, atlasWidth);
        }
        x /= 2;
        y /= 2;
        width /= 2;
        height /= 2;
        // Smaller levels can't be copied once the slot leaves the block grid. With x = 8, levels 0
        // and 1 start at 8 and 4, but level 2 would start at 2.
        if (x % 4 != 0 || y % 4 != 0 || width < 4 || height < 4) {
            break;
        }
        // Both pointers step over the level just copied, so this has to come before the sides are
        // halved.
        source += CalculateImageSize(textureWidth, textureHeight, textureFormat);
        destination += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);
        atlasWidth = std::max(4, atlasWidth / 2);
        atlasHeight = std::max(4, atlasHeight / 2);
        textureWidth = std::max(4, textureWidth / 2);
        textureHeight = std::max(4, textureHeight / 2);
    }
}

void CopyUncompressed(Texture2D& atlas, const Slot& slot) {
    const Texture2D& texture = *slot.texture;
    // Compressed textures, and those without pixels in memory, go through ExtractImage at the
    // slot's size for each level.
    bool direct = !IsCompressedTextureFormat(texture.GetTextureFormat()) && texture.GetRawImageData() != nullptr;
    int x = static_cast<int>(slot.placed.x);
    int y = static_cast<int>(slot.placed.y);
    int width = slot.width;
    int height = slot.height;
    int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
    // A side that reaches 0 ends the copy: an 8 x 2 slot fills 8 x 2 and 4 x 1, then stops.
    for (int level = 0; level < levels && width > 0 && height > 0; ++level) {
        ImageView atlasLevel;
        atlas.GetImageReference(&atlasLevel, 0, level);
        ImageView destination = ImageView::SubRect(atlasLevel, x, y, width, height);
        ImageView source;
        if (direct) {
            texture.GetImageReference(&source, 0, level);
            destination.BlitImageAt(0, 0, source);
        } else {
            Image extracted(width, height, kTexFormatRGBA32);
            texture.ExtractImage(&extracted, 0);
            destination.BlitImageAt(0, 0, extracted);
        }
        x /= 2;
        y /= 2;
        width /= 2;
        height /= 2;
    }
}

}  // namespace

bool PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int uniqueCount, Texture2D* const* uniqueTextures,
                           Rectf* uniqueRectangles, int padding, int initFlags) {
    // Has to precede PrepareSlots, whose height loop would never end with a negative maximum.
    maximumSize = std::max(maximumSize, 8);
    std::vector<Slot> slots;
    for (int i = 0; i < uniqueCount; ++i) {
        slots.push_back(Slot{uniqueTextures[i], i, 0, 0, Rectf()});
    }
    bool mipMapped = false;
    int mode = PrepareSlots(slots, maximumSize, mipMapped);
    // Larger slots go first, while there is still unbroken space; the stored index leads back to
    // the caller's order.
    std::sort(slots.begin(), slots.end(),
              [](const Slot& a, const Slot& b) { return a.width * a.height > b.width * b.height; });
    // 64 bits, because eight 16384 x 16384 slots already exceed an int.
    int64_t total = 0;
    for (const Slot& slot : slots) {
        total += static_cast<int64_t>(slot.width) * slot.height;
    }
    // First guess from the area alone: a total of 100000 has a root of 316, giving width 512, then
    // 100000 / 512 = 195 gives height 256, if the maximum allows.
    int width = std::min(static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::sqrt(static_cast<double>(total))))),
                         maximumSize);
    int height = std::min(static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::min<int64_t>(total / std::max(width, 1), maximumSize)))),
                          maximumSize);
    // Growth is by doubling, which would never get a side away from 0.
    width = std::max(width, 1);
    height = std::max(height, 1);
    int shrinkSteps = 0;
    while (!TryPack(slots, width, height, padding, mode)) {
        // The sides grow in turn, height first when equal: 256 x 256 becomes 256 x 512, then 512 x
        // 512.
        if (width < maximumSize && (height == maximumSize || width < height)) {
            width *= 2;
        } else if (width < maximumSize) {
            height *= 2;
        } else if (height < maximumSize) {
            height *= 2;
        } else {
            if (++shrinkSteps > kMaximumShrinkSteps) {
                return false;
            }
            for (Slot& slot : slots) {
                // Both sides scale alike to keep the proportions, apart from rounding: 100 x 60
                // becomes 75 x 45, then 56 x 33.
                if (slot.width > 4 && slot.height > 4) {
                    slot.width = slot.width * 3 / 4;
                    slot.height = slot.height * 3 / 4;
                }
            }
            // Stored blocks can't be copied at a reduced size, so every later attempt is
            // uncompressed.
            mode = kAtlasUncompressed;
        }
    }
    for (const Slot& slot : slots) {
        const Rectf& p = slot.placed;
        float x = p.x / width;
        float y = p.y / height;
        // Padding is left out: a slot 64 wide at x = 128 in an atlas 256 wide gets x 0.5 and width
        // 0.25.
        uniqueRectangles[slot.index] = Rectf(x, y, (p.x + slot.width) / width - x, (p.y + slot.height) / height - y);
    }
    int flags = initFlags | (mipMapped ? Texture2D::kInitMipMap : 0);
    if (!atlas.InitTexture(width, height, AtlasFormat(mode), flags, 1)) {
        return false;
    }
    // Gaps between slots and levels that the copies don't reach keep this zero, so it must run
    // before them.
    std::memset(atlas.GetRawImageData(), 0, static_cast<size_t>(atlas.GetCompleteImageSize()));
    for (const Slot& slot : slots) {
        if (mode == kAtlasUncompressed) {
            CopyUncompressed(atlas, slot);
        } else {
            CopyCompressed(atlas, slot);
        }
    }
    return true;
}
