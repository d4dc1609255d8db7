/*
 * Keeps the terrain's layer weights in alpha textures, four layers to a texture, and mixes all
 * layers into one low-detail base map. Layer l lives in texture l / 4, channel l % 4, and the code
 * that reads or writes weights relies on this. Changing the prototypes or a resolution mixes the
 * base map at once, while new weights and loading just mark it dirty until
 * RecalculateBasemapIfDirty runs. The base map is tracked by pointer and instance ID, so code that
 * uses it goes through LiveBasemap first.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMinResolution = 16;
constexpr int kMaxResolution = 2048;
// The weight bytes of all layers at once; a stored asset with more is not mixed.
constexpr size_t kMaxWeightBytes = size_t(1) << 30;

Texture2D* MakeTexture() {
    return static_cast<Texture2D*>(ProduceObject<Texture2D>(kMemTerrain, kCreateObjectDefault));
}

// One layer's texture as the base map steps through it in 16.16 fixed point.
// Unsigned, so that stored tilings of any size wrap instead of overflowing.
struct LayerSampler {
    // The upper 16 bits of a position are the pixel and the lower 16 the fraction. Masks are size
    // * 65536 - 1, so a masked position always gives a pixel below the size, and for power-of-two
    // sizes the texture repeats. The defaults, with a single pixel, describe a layer of one
    // constant colour.
    std::vector<ColorRGBAByte> pixels;
    uint32_t width = 1;
    uint32_t stepX = 0, stepZ = 0, maskX = 0, maskZ = 0, startX = 0, currentZ = 0;
    uint32_t currentX = 0, rowOffset = 0;
};

// Negative values become large unsigned ones that the mask brings back into the texture. One pixel
// to the left, -65536, masked for a width of 256, lands on pixel 255.
uint32_t FixedPoint(float value) { return static_cast<uint32_t>(TruncateToInt(value)); }

uint32_t Texel(const LayerSampler& layer, uint32_t index) {
    uint32_t texel;
    // Copying the bytes avoids a misaligned or aliased read. The mix treats the four bytes alike
    // and is copied back the same way, so byte order does not matter.
    std::memcpy(&texel, &layer.pixels[static_cast<size_t>(index)], 4);
    return texel;
}

}  // namespace

SplatDatabase::SplatDatabase(TerrainData* owner) : m_Owner(owner) {}

SplatDatabase::~SplatDatabase() {
    // Just the base map is deleted here; the alpha textures are left alone.
    if (Texture2D* baseMap = LiveBasemap()) DeleteObjectNow(baseMap);
}

// The texture may have been destroyed elsewhere, so the pointer is compared with the object
// registered under its ID and not dereferenced. An ID of 0 means that UploadBasemap has not
// recorded one yet, and the pointer is returned as it is.
Texture2D* SplatDatabase::LiveBasemap() const {
    if (m_BaseMap == nullptr || m_BaseMapID == 0) return m_BaseMap;
    return Object::LookupObjectById(m_BaseMapID) == m_BaseMap ? m_BaseMap : nullptr;
}

void SplatDatabase::PadAlphaTextures() {
    // Rounds up, so 5 layers need 2 textures. The list grows with null references, which
    // AwakeFromLoad fills, and is not shortened here.
    const size_t needed = (m_Splats.size() + 3) / 4;
    if (m_AlphaTextures.size() < needed) m_AlphaTextures.resize(needed);
}

void SplatDatabase::CheckConsistencyAfterRead() {
    // Stored values are brought into the same range that the setters enforce, because buffer sizes
    // are computed from them.
    m_AlphamapResolution = std::clamp(m_AlphamapResolution, kMinResolution, kMaxResolution);
    m_BaseMapResolution = std::clamp(m_BaseMapResolution, kMinResolution, kMaxResolution);
    PadAlphaTextures();
}

// Replaces the whole content with one colour at the current alphamap resolution, so earlier
// weights are lost. If the image data cannot be reached, the texture stays resized but unfilled.
void SplatDatabase::FillAlphaTexture(Texture2D& texture, const ColorRGBAFloat& color) {
    texture.Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture.SetWrapMode(1);
    if (texture.GetRawImageData() == nullptr) {
        ErrorStringObject("Unable to retrieve image reference", m_Owner);
        return;
    }
    std::vector<ColorRGBAFloat> colors(static_cast<size_t>(m_AlphamapResolution) * m_AlphamapResolution, color);
    texture.SetPixels(0, 0, m_AlphamapResolution, m_AlphamapResolution, static_cast<int>(colors.size()),
                      colors.data(), 0, 0);
    texture.Apply(true, false);
}

Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBAFloat& color) {
    Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
    FillAlphaTexture(*texture, color);
    texture->SetName(FormatString("SplatAlpha %u", static_cast<unsigned>(m_AlphaTextures.size())).c_str());
    return texture;
}

void SplatDatabase::DestroyAlphaTexture(size_t index) {
    if (Texture2D* texture = m_AlphaTextures[index].Resolve()) DeleteObjectNow(texture);
}

// Textures that remain keep their weights, which belong to layer indices and not to prototypes:
// reordering the prototypes does not move weights along.
void SplatDatabase::SetSplatPrototypes(const std::vector<SplatPrototype>& prototypes) {
    const size_t needed = (prototypes.size() + 3) / 4;
    while (m_AlphaTextures.size() < needed) {
        const bool first = m_AlphaTextures.empty();
        // The first texture starts with red at 1, which gives layer 0 full weight everywhere, and
        // the others start at 0, so the weights sum to 1. The texture is created before push_back,
        // so the name built from the list's size carries its own index.
        Texture2D* texture = CreateAlphaTexture(first ? ColorRGBAFloat(1, 0, 0, 0) : ColorRGBAFloat(0, 0, 0, 0));
        m_AlphaTextures.push_back(PPtr<Texture2D>(texture));
    }
    // Surplus textures are destroyed before the resize drops the references to them. Going from 9
    // layers to 5 removes the third texture.
    for (size_t i = needed; i < m_AlphaTextures.size(); ++i) DestroyAlphaTexture(i);
    m_AlphaTextures.resize(needed);
    m_Splats = prototypes;
    RecalculateBasemap(true);
}

// Weights are reset, not resampled: afterwards layer 0 covers the whole terrain. Callers that want
// to keep them must read them first and write them back.
void SplatDatabase::SetAlphamapResolution(int resolution) {
    m_AlphamapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        if (Texture2D* texture = m_AlphaTextures[i].Resolve()) {
            FillAlphaTexture(*texture, i == 0 ? ColorRGBAFloat(1, 0, 0, 0) : ColorRGBAFloat(0, 0, 0, 0));
        }
    }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution) {
    m_BaseMapResolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    RecalculateBasemap(true);
}

bool SplatDatabase::IsInsideAlphamaps(int x, int y, int width, int height) const {
    const int side = m_AlphamapResolution;
    // Comparing with side - width avoids the overflow that x + width could have. At a side of 512
    // and a width of 100, x may be at most 412. An empty rectangle passes.
    if (x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= side - width && y <= side - height) return true;
    ErrorStringObject(FormatString("The alphamap rectangle (%d, %d, %d x %d) is not inside the %d x %d alphamaps", x,
                                   y, width, height, side, side),
                      m_Owner);
    return false;
}

// Weights are ordered by row, then column, then layer, with all layers of a point together. They
// are stored as given, without normalizing. A missing texture is reported and skipped, and the
// call still returns true.
bool SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* weights) {
    if (!IsInsideAlphamaps(x, y, width, height)) return false;
    const int n = GetDepth();
    std::vector<ColorRGBAFloat> block(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        if (texture == nullptr) {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", static_cast<int>(i)), m_Owner);
            continue;
        }
        // With 6 layers the second texture takes layers 4 and 5 in red and green, and its blue and
        // alpha are written as 0.
        const int first = static_cast<int>(i) * 4, last = std::min(first + 4, n);
        for (int j = 0; j < height; ++j) {
            for (int k = 0; k < width; ++k) {
                float channels[4] = {0, 0, 0, 0};
                for (int layer = first; layer < last; ++layer) {
                    channels[layer - first] = weights[(static_cast<size_t>(j) * width + k) * n + layer];
                }
                block[static_cast<size_t>(j) * width + k] =
                    ColorRGBAFloat(channels[0], channels[1], channels[2], channels[3]);
            }
        }
        texture->SetPixels(x, y, width, height, static_cast<int>(block.size()), block.data(), 0, 0);
        texture->Apply(true, false);
    }
    m_BaseMapDirty = true;
    return true;
}

bool SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* out) {
    if (!IsInsideAlphamaps(x, y, width, height)) return false;
    const int n = GetDepth();
    std::vector<ColorRGBAFloat> block(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        // Cleared for each texture, so a missing or unreadable one yields zero weights and not
        // those of the texture before it.
        std::fill(block.begin(), block.end(), ColorRGBAFloat(0, 0, 0, 0));
        if (texture == nullptr) {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", static_cast<int>(i)), m_Owner);
        } else if (!texture->GetPixels(x, y, width, height, 0, block.data(), 0)) {
            std::fill(block.begin(), block.end(), ColorRGBAFloat(0, 0, 0, 0));
        }
        // Negative when the list holds more textures than the layers need; the copy loop then does
        // nothing.
        const int first = static_cast<int>(i) * 4, count = std::min(4, n - first);
        for (size_t point = 0; point < block.size(); ++point) {
            const float channels[4] = {block[point].r, block[point].g, block[point].b, block[point].a};
            for (int c = 0; c < count; ++c) out[point * n + first + c] = channels[c];
        }
    }
    return true;
}

// Collects the weights at the crossings of the sampled rows and columns, with point row * side +
// column holding n consecutive bytes. Whatever cannot be read stays 0.
void SplatDatabase::GetWeightBytes(const std::vector<int>& samples, std::vector<uint8_t>& weights) {
    const int n = GetDepth();
    const size_t side = samples.size();
    weights.assign(side * side * n, 0);
    std::vector<ColorRGBAByte> pixels;
    for (size_t i = 0; i < m_AlphaTextures.size(); ++i) {
        Texture2D* texture = m_AlphaTextures[i].Resolve();
        if (texture == nullptr) {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", static_cast<int>(i)), m_Owner);
            continue;
        }
        const size_t width = static_cast<size_t>(std::max(1, texture->GetDataWidth()));
        const size_t height = static_cast<size_t>(std::max(1, texture->GetDataHeight()));
        pixels.assign(width * height, ColorRGBAByte(0, 0, 0, 0));
        if (!texture->GetPixels32(0, pixels.data())) continue;
        const int first = static_cast<int>(i) * 4, count = std::min(4, n - first);
        // An alphamap of another size gives at most the pixels the resolution covers.
        for (size_t row = 0; row < side; ++row) {
            const size_t y = static_cast<size_t>(samples[row]);
            // The samples ascend, so once one lies outside the texture all later ones do too.
            if (y >= height) break;
            for (size_t column = 0; column < side; ++column) {
                const size_t x = static_cast<size_t>(samples[column]);
                if (x >= width) break;
                // Indexing from r relies on the four channels lying next to each other in r, g, b,
                // a order.
                const uint8_t* bytes = &pixels[y * width + x].r;
                const size_t p = row * side + column;
                for (int c = 0; c < count; ++c) weights[p * n + first + c] = bytes[c];
            }
        }
    }
}

void SplatDatabase::PrepareBasemap() {
    const int R = m_BaseMapResolution;
    m_BaseMap = LiveBasemap();
    if (m_BaseMap == nullptr) {
        // The old ID belongs to a texture that is gone. With 0, LiveBasemap accepts the new
        // pointer until UploadBasemap stores its ID.
        m_BaseMapID = 0;
        m_BaseMap = MakeTexture();
        m_BaseMap->Reset();
        m_BaseMap->InitTexture(R, R, kTexFormatRGBA32, 5, 1);
    } else if (m_BaseMap->GetDataWidth() != R || m_BaseMap->GetDataHeight() != R ||
               m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap()) {
        m_BaseMap->Resize(R, R, kTexFormatRGBA32, true);
    }
}

void SplatDatabase::RecalculateBasemap(bool upload) {
    PrepareBasemap();
    const int R = m_BaseMapResolution, Ra = m_AlphamapResolution;
    uint8_t* target = m_BaseMap->GetRawImageData();
    if (target == nullptr) return;
    const int n = GetDepth();
    // Computed in size_t from the full alphamap, which is an upper bound on what is gathered
    // below. At 2048 a side a layer counts 4 MiB, so 256 layers just pass and 257 do not.
    const bool tooMany = static_cast<size_t>(n) * Ra * Ra > kMaxWeightBytes;
    if (tooMany) {
        ErrorStringObject(FormatString("Terrain has too many texture layers (%d) to mix its base map", n), m_Owner);
    }
    if (n == 0 || tooMany) {
        // Without a mix the base map becomes plain white, and it still gets its mipmaps and upload
        // below.
        std::memset(target, 0xFF, static_cast<size_t>(R) * R * 4);
    } else {
        const Heightmap* heightmap = m_Owner ? &m_Owner->GetHeightmap() : nullptr;
        // The terrain's extent is the number of intervals between height samples times their
        // spacing. Without an owner it counts as 1.
        const float sx = heightmap ? (heightmap->GetWidth() - 1) * heightmap->GetScale().x : 1.0f;
        const float sz = heightmap ? (heightmap->GetHeight() - 1) * heightmap->GetScale().z : 1.0f;
        std::vector<LayerSampler> layers(static_cast<size_t>(n));
        bool linear = false;
        for (int l = 0; l < n; ++l) {
            LayerSampler& layer = layers[static_cast<size_t>(l)];
            const SplatPrototype& splat = m_Splats[static_cast<size_t>(l)];
            Texture2D* texture = splat.texture.Resolve();
            if (texture == nullptr) {
                ErrorStringObject(FormatString("Terrain splat %d is null.", l), m_Owner);
                // One white pixel with zero steps and masks, so a missing texture still
                // contributes its weight as white.
                layer.pixels.assign(1, ColorRGBAByte(255, 255, 255, 255));
                continue;
            }
            linear = linear || texture->GetColorSpace() != 0;
            const int u = texture->GetDataWidth(), v = texture->GetDataHeight();
            // Picks the mip level whose texels come closest to, without being coarser than, one
            // base map pixel. With 1000 units of terrain, tiles of 10 and a 1024 base map, there
            // are 100 tiles of 10 pixels; a 512 texture then has 2621 texels per pixel, half of
            // log2 is 5.68, and level 5 with 16 x 16 pixels is read. The lower bound of 1 avoids a
            // division by zero.
            const float tx = sx / splat.tileSize.x, tz = sz / splat.tileSize.y;
            const int perX = std::max(1, TruncateToInt(R / tx)), perZ = std::max(1, TruncateToInt(R / tz));
            const int64_t q = static_cast<int64_t>(u) * v / (static_cast<int64_t>(perX) * perZ);
            int level = q > 0 ? TruncateToInt(std::log2(static_cast<double>(q)) * 0.5) : 0;
            level = std::clamp(level, 0, texture->CountMipmaps() - 1);
            // Levels of compressed textures are not taken below the 4 x 4 block size.
            const int smallest = IsCompressedTextureFormat(texture->GetTextureFormat()) ? 4 : 1;
            const int width = std::max(u >> level, smallest), height = std::max(v >> level, smallest);
            layer.pixels.assign(static_cast<size_t>(width) * height, ColorRGBAByte(0, 0, 0, 0));
            if (!texture->GetPixels32(level, layer.pixels.data())) {
                std::fill(layer.pixels.begin(), layer.pixels.end(), ColorRGBAByte(0, 0, 0, 0));
                ErrorStringObject("Failed to get pixels of splat texture", m_Owner);
            }
            layer.width = static_cast<uint32_t>(width);
            // In the example above this is 100 * 16 / 1024, about 1.56 texels per base map pixel,
            // or 102400 in fixed point.
            layer.stepX = FixedPoint(tx * width / R * 65536);
            layer.stepZ = FixedPoint(tz * height / R * 65536);
            layer.maskX = static_cast<uint32_t>(width) * 65536u - 1;
            layer.maskZ = static_cast<uint32_t>(height) * 65536u - 1;
            // This is offset / tile size in texels: an offset of 2.5 with tiles of 10 and 16
            // texels starts at texel 4. The half step added to it, here for z and per row for x,
            // samples the middle of each base map pixel.
            layer.startX = FixedPoint(splat.tileOffset.x / sx * tx * width * 65536);
            layer.currentZ = layer.maskZ & (FixedPoint(splat.tileOffset.y / sz * tz * height * 65536) +
                                            layer.stepZ / 2);
        }
        if (linear) m_BaseMap->SetColorSpaceUsageNoApply(1);

        // Base map pixel k reads alphamap pixel (k * step) >> 16 on either axis; only those
        // pixels' weights are gathered, at most min(R, Ra) a side, not the whole alphamap.
        const int step = static_cast<int>(static_cast<int64_t>(Ra) * 65536 / R);
        std::vector<int> samples;
        std::vector<size_t> sampleOf(static_cast<size_t>(R));
        for (int k = 0; k < R; ++k) {
            const int pixel = static_cast<int>((static_cast<int64_t>(k) * step) >> 16);
            // Pixels never decrease with k, so comparing with the last one is enough to drop
            // duplicates. An alphamap of 512 under a base map of 1024 has a step of 32768, and
            // pixels 0 and 1 share sample 0.
            if (samples.empty() || samples.back() != pixel) samples.push_back(pixel);
            sampleOf[static_cast<size_t>(k)] = samples.size() - 1;
        }
        std::vector<uint8_t> weights;
        GetWeightBytes(samples, weights);
        for (int j = 0; j < R; ++j) {
            for (LayerSampler& layer : layers) {
                // X starts over on each row, while z carries on from row to row.
                layer.currentX = layer.maskX & (layer.startX + layer.stepX / 2);
                layer.rowOffset = (layer.currentZ >> 16) * layer.width;
            }
            const size_t weightRow = sampleOf[static_cast<size_t>(j)] * samples.size();
            for (int k = 0; k < R; ++k) {
                const size_t p = weightRow + sampleOf[static_cast<size_t>(k)];
                uint32_t sum = 0;
                for (int l = 0; l < n; ++l) {
                    LayerSampler& layer = layers[static_cast<size_t>(l)];
                    const uint32_t texel = Texel(layer, layer.rowOffset + (layer.currentX >> 16));
                    const uint32_t w = weights[p * n + l];
                    layer.currentX = (layer.currentX + layer.stepX) & layer.maskX;
                    // Two bytes are scaled per multiplication, each becoming (w * byte) >> 8.
                    // Weights 128 and 127 on bytes of 200 give 100 + 99 = 199. Layers are added as
                    // whole words, so a point's weights must sum to at most 256 for no byte to
                    // carry into its neighbour.
                    sum += ((w * ((texel >> 8) & 0x00FF00FFu)) & 0xFF00FF00u) |
                           (((w * (texel & 0x00FF00FFu)) >> 8) & 0x00FF00FFu);
                }
                std::memcpy(target + (static_cast<size_t>(j) * R + k) * 4, &sum, 4);
            }
            for (LayerSampler& layer : layers) layer.currentZ = (layer.currentZ + layer.stepZ) & layer.maskZ;
        }
    }
    // Has to follow the writes to the top level, from which the smaller levels are made, and
    // precede the upload.
    m_BaseMap->RebuildMipMap();
    if (upload) UploadBasemap();
    m_BaseMapDirty = false;
}

bool SplatDatabase::RecalculateBasemapIfDirty() {
    if (!m_BaseMapDirty) return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap() {
    // An ID, hide flags and wrap mode are given just once, when the texture has no ID yet. The ID
    // is then stored so that LiveBasemap can notice if the texture is destroyed.
    m_BaseMap = LiveBasemap();
    if (m_BaseMap == nullptr) return;
    if (m_BaseMap->GetInstanceID() == 0) {
        Object::AllocateRuntimeInstanceId(m_BaseMap);
        m_BaseMap->SetHideFlags(13);
        m_BaseMap->SetWrapMode(1);
    }
    m_BaseMapID = m_BaseMap->GetInstanceID();
    m_BaseMap->WakeAfterLoad(0);
}

void SplatDatabase::AwakeFromLoad(int mode) {
    if (mode & 2) return;
    // Padding first makes the indices below valid. Textures that did not load are replaced with
    // the default weights, and mixing is left to RecalculateBasemapIfDirty.
    PadAlphaTextures();
    const size_t needed = (m_Splats.size() + 3) / 4;
    for (size_t i = 0; i < needed; ++i) {
        if (m_AlphaTextures[i].Resolve() != nullptr) continue;
        Texture2D* texture = CreateAlphaTexture(i == 0 ? ColorRGBAFloat(1, 0, 0, 0) : ColorRGBAFloat(0, 0, 0, 0));
        m_AlphaTextures[i] = PPtr<Texture2D>(texture);
    }
    m_BaseMapDirty = true;
}
