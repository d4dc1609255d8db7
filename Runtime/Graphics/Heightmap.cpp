/*
 * Keeps a terrain's 16-bit samples and what is derived from them: a quadtree of patch errors and
 * height ranges, a physics height field, and patch meshes. An edit writes the samples first, since
 * the derived data is read back from them, then refreshes the physics field, the colliders and the
 * patch data, and tells the owner last. Errors may be left stale by an edit and filled in later by
 * ComputeDelayedLod. An empty sample array is a valid state that most queries answer with a
 * neutral value. The physics field is made on first demand and afterwards reloaded in place.
 */
#include "Runtime/Graphics/Heightmap.h"

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Terrain/TerrainColliderLink.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainIndexCache.h"
#include "Runtime/Terrain/TerrainNeighbors.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A patch has 16 cells a side and so 17 vertices; neighbouring patches share their border samples.
constexpr int kPatchVertices = 17;
// Infinity marks a patch whose error is still to be computed. ComputeDelayedLod finds such patches
// by this value, so a real error must stay finite.
constexpr float kStaleError = std::numeric_limits<float>::infinity();

// Picks the level count whose grid comes near the wanted resolution, from 1 to kMaxLevels. For
// 513, 513 / 17 is 30, the next power of two is 32, and the answer is 5 levels, which makes 16 x
// 32 + 1 = 513 samples.
int LevelsForResolution(int resolution) {
    const uint32_t patches = NextPowerOfTwo(static_cast<uint32_t>(resolution / 17));
    int levels = std::max(1, FloorLog2(patches));
    return std::min(levels, Heightmap::kMaxLevels);
}

// Adds up the patches of the whole quadtree, from the finest level to the single patch at the top.
// Two levels give 16 + 4 + 1 = 21.
int PatchCountForLevels(int levels) {
    int count = 0;
    for (int level = 0; level <= levels; ++level) {
        const int side = 1 << (levels - level);
        count += side * side;
    }
    return count;
}

// The Sobel normal from a lookup of the 3 x 3 neighbourhood's world heights.
template <class Lookup>
Vector3f SobelNormal(int x, int y, const Vector3f& scale, Lookup h) {
    // The column after the sample minus the column before it, with the middle row counted twice.
    // The lookup decides what lies beyond the grid's edge.
    const float gx = h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2 * h(x - 1, y) -
                     h(x - 1, y + 1);
    const float gy = h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2 * h(x, y - 1) -
                     h(x + 1, y - 1);
    return NormalizeOrZero(Vector3f(-gx / scale.x, 5.0f, -gy / scale.z));
}

}  // namespace

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner), m_Scale(1, 1, 1) {}

Heightmap::~Heightmap() {
    // Colliders drop their shapes before the height field they stand on goes.
    for (ListNode* node = m_Colliders.First(); node != m_Colliders.End();) {
        ListNode* next = node->GetNext();
        static_cast<TerrainColliderLink*>(node)->DropShape();
        node = next;
    }
    // The SDK may already be gone at shutdown, in which case there is nothing left to release the
    // field through.
    if (m_HeightField && GetPhysicsSDK()) GetPhysicsSDK()->releaseHeightField(*m_HeightField);
    m_HeightField = nullptr;
    m_Colliders.Clear();
}

// Coordinates outside the grid take the nearest edge sample, which the normal and interpolation
// code relies on when it asks for x + 1 or x - 1. Samples are stored with x as the slow index.
// With a height scale of 600, a sample of 16383 gives 16383 x 600 / 32766 = 300.
float Heightmap::GetHeight(int x, int y) const {
    if (m_Heights.empty()) return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return m_Heights[static_cast<size_t>(x) * m_Height + y] * m_Scale.y / kMaxHeight;
}

// Takes u and v from 0 to 1 across the terrain and follows the two triangles of a cell rather than
// a bilinear patch. At u = 1 the fraction is 0 and the sample past the edge is clamped by
// GetHeight.
float Heightmap::GetInterpolatedHeight(float u, float v) const {
    if (m_Heights.empty()) return 0.0f;
    float fx = u * (m_Width - 1);
    float fy = v * (m_Height - 1);
    const int ix = TruncateToInt(fx);
    const int iy = TruncateToInt(fy);
    fx -= ix;
    fy -= iy;
    const float h00 = GetHeight(ix, iy), h10 = GetHeight(ix + 1, iy);
    const float h01 = GetHeight(ix, iy + 1), h11 = GetHeight(ix + 1, iy + 1);
    // The cell is split along the diagonal from h00 to h11, and this is the half holding h10. With
    // h00 = 0, h10 = 2, h11 = 4, fx = 0.75 and fy = 0.25 the height is 1.5 + 0.5 = 2.
    if (fx > fy) return h00 + (h10 - h00) * fx + (h11 - h10) * fy;
    return h00 + (h11 - h01) * fx + (h01 - h00) * fy;
}

bool Heightmap::IsInsideGrid(int x, int y, int width, int height) const {
    // Subtracting the size from the grid, instead of adding it to x or y, keeps a huge rectangle
    // from overflowing. An empty rectangle passes, even right at the far edge.
    if (x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= m_Width - width && y <= m_Height - height) return true;
    ErrorString(FormatString("The heightmap rectangle (%d, %d, %d x %d) is not inside the %d x %d heightmap",
                             x, y, width, height, m_Width, m_Height));
    return false;
}

// Writes heights as fractions of full height, without the scale. The output runs row by row (j *
// width + i) while the samples run column by column, so it needs room for width * height floats. A
// refused rectangle leaves it untouched.
void Heightmap::GetHeights(int x, int y, int width, int height, float* out) const {
    if (!IsInsideGrid(x, y, width, height)) return;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            out[j * width + i] = m_Heights[static_cast<size_t>(x + i) * m_Height + y + j] * (1.0f / kMaxHeight);
        }
    }
}

// Both triangles of a cell get the same material. An index keeps its low seven bits, so 0 to 127
// survive, and the top bit of the first byte is set on every sample.
NxHeightFieldSample Heightmap::MakeSample(int16_t height, int materialIndex) const {
    NxHeightFieldSample sample;
    sample.height = height;
    sample.materialIndex0 = static_cast<NxU8>((materialIndex & 0x7F) | 0x80);
    sample.materialIndex1 = static_cast<NxU8>(materialIndex & 0x7F);
    return sample;
}

int Heightmap::GetMaterialIndex() const {
    PhysicMaterial* material = m_DefaultPhysicMaterial.Resolve();
    return material ? std::max(0, material->GetMaterialIndex()) : 0;
}

// Takes fractions of full height in the row order that GetHeights writes. A refused rectangle
// changes nothing.
bool Heightmap::SetHeights(int x, int y, int width, int height, const float* values, bool delayLod) {
    if (!IsInsideGrid(x, y, width, height)) return false;
    const int materialIndex = GetMaterialIndex();
    std::vector<NxHeightFieldSample> block(static_cast<size_t>(width) * height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Rounds to the nearest sample and clamps, so values outside 0 to 1 end at 0 or 32766.
            // An input of 0.5 becomes floor(16383.5) = 16383.
            const int sample = std::clamp(FloorToInt(values[j * width + i] * kMaxHeight + 0.5f), 0, 32766);
            m_Heights[static_cast<size_t>(x + i) * m_Height + y + j] = static_cast<int16_t>(sample);
            block[static_cast<size_t>(i) * height + j] = MakeSample(static_cast<int16_t>(sample), materialIndex);
        }
    }
    // Without a physics field there is nothing to patch: one made later is built from the samples
    // just stored. An existing field gets just the changed block, whose columns are height samples
    // of 4 bytes apart.
    if (m_HeightField && width > 0 && height > 0) {
        m_HeightField->modifySamples(static_cast<NxU32>(x), static_cast<NxU32>(y), static_cast<NxU32>(width),
                                     static_cast<NxU32>(height), static_cast<NxU32>(height) * 4, block.data());
        UpdateColliders();
    }
    // Runs after the samples are stored, because errors and ranges are computed from them. The
    // owner is told last, with a different flag when the errors are still stale.
    RecomputeLodData(x, y, width, height, delayLod);
    NotifyOwner(delayLod ? 4 : 1);
    return true;
}

Vector3f Heightmap::CalculateNormalSobel(int x, int y) const {
    if (m_Heights.empty()) return Vector3f(0, 1, 0);
    return SobelNormal(x, y, m_Scale, [this](int sx, int sy) { return GetHeight(sx, sy); });
}

// Like CalculateNormalSobel, but samples past an edge come from the adjoining terrain, so that
// normals agree along the seam. Where a neighbour is absent or has no samples, GetHeight clamps to
// the edge instead.
Vector3f Heightmap::CalculateNormalWithNeighbors(int x, int y, const TerrainNeighbors* neighbors) const {
    if (m_Heights.empty()) return Vector3f(0, 1, 0);
    auto lookup = [this, neighbors](int sx, int sy) {
        const Heightmap* chosen = this;
        if (neighbors) {
            TerrainData* next;
            if (sx < 0 && (next = neighbors->GetLeftNeighbor()) && next->GetHeightmap().HasSamples()) {
                chosen = &next->GetHeightmap();
                // Adjoining terrains share their border samples, hence the offset of one less than
                // the width. With 513 samples, -1 becomes 511, since the neighbour's sample 512 is
                // this terrain's 0. On the right, 513 becomes 1 for the same reason.
                sx += chosen->m_Width - 1;
            }
            if (sx >= chosen->m_Width && (next = neighbors->GetRightNeighbor()) && next->GetHeightmap().HasSamples()) {
                sx += 1 - chosen->m_Width;
                chosen = &next->GetHeightmap();
            }
            if (sy < 0 && (next = neighbors->GetBottomNeighbor()) && next->GetHeightmap().HasSamples()) {
                chosen = &next->GetHeightmap();
                sy += chosen->m_Height - 1;
            }
            if (sy >= chosen->m_Height && (next = neighbors->GetTopNeighbor()) && next->GetHeightmap().HasSamples()) {
                sy += 1 - chosen->m_Height;
                chosen = &next->GetHeightmap();
            }
        }
        return chosen->GetHeight(sx, sy);
    };
    return SobelNormal(x, y, m_Scale, lookup);
}

// Blends the normals of the cell's four corners bilinearly, unlike the heights, which follow the
// triangles. The blend of unit vectors is shorter than one, so it is normalized again.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const {
    if (m_Heights.empty()) return Vector3f(0, 1, 0);
    float fx = u * (m_Width - 1);
    float fy = v * (m_Height - 1);
    const int ix = TruncateToInt(fx);
    const int iy = TruncateToInt(fy);
    fx -= ix;
    fy -= iy;
    const Vector3f n00 = CalculateNormalSobel(ix, iy), n10 = CalculateNormalSobel(ix + 1, iy);
    const Vector3f n01 = CalculateNormalSobel(ix, iy + 1), n11 = CalculateNormalSobel(ix + 1, iy + 1);
    const Vector3f bottom = n00 * (1 - fx) + n10 * fx;
    const Vector3f top = n01 * (1 - fx) + n11 * fx;
    return NormalizeOrZero(bottom * (1 - fy) + top * fy);
}

float Heightmap::GetSteepness(float u, float v) const {
    const Vector3f n = GetInterpolatedNormal(u, v);
    // Rounding can push the component just past 1, where acos has no answer. The result is in
    // degrees: a y of 0.5 gives 60.
    const float cosine = std::clamp(n.y, -1.0f, 1.0f);
    return std::acos(cosine) * 0.5f / 3.1415927f * 360.0f;
}

// Spacing applies to cells, one fewer than the samples: 513 samples at a scale of 2 span 1024.
Vector3f Heightmap::GetSize() const {
    return Vector3f((m_Width - 1) * m_Scale.x, m_Scale.y, (m_Height - 1) * m_Scale.z);
}

void Heightmap::SetSize(const Vector3f& size) {
    // With no samples there are no cells to divide the size by, so just the height is kept; the
    // horizontal size has to be set again once a resolution exists.
    if (m_Heights.empty()) {
        m_Scale.y = size.y;
        return;
    }
    m_Scale.x = size.x / (m_Width - 1);
    m_Scale.y = size.y;
    m_Scale.z = size.z / (m_Height - 1);
    // Patch errors are stored in world height, so a new height scale makes them wrong even though
    // no sample moved.
    RecomputeLodData(0, 0, m_Width, m_Height, false);
    if (m_HeightField) CreateHeightField();
    UpdateColliders();
    NotifyOwner(1);
}

int Heightmap::GetAdjustedSize(int resolution) { return 16 * (1 << LevelsForResolution(resolution)) + 1; }

// Replaces the grid with a flat one, so the old heights are lost. m_Scale is left alone, which
// means that GetSize changes with the sample count until SetSize is called.
void Heightmap::SetResolution(int resolution) {
    const int wanted = FloorLog2(NextPowerOfTwo(static_cast<uint32_t>(resolution / 17)));
    m_Levels = LevelsForResolution(resolution);
    // Too large a request is reported but still carried out at the largest size. For 10000, 10000
    // / 17 is 588, then 1024, so 10 levels are wanted and 8 are used, giving 4097 samples.
    if (wanted > m_Levels) {
        ErrorString(FormatString("Heightmap resolution %d is larger than the largest, %d", resolution,
                                 GetAdjustedSize(resolution)));
    }
    m_Width = m_Height = 16 * (1 << m_Levels) + 1;
    m_Heights.assign(static_cast<size_t>(m_Width) * m_Height, 0);
    const int patches = PatchCountForLevels(m_Levels);
    // Zero is already the right error and height range for flat ground, so nothing has to be
    // recomputed here.
    m_PrecomputedError.assign(static_cast<size_t>(patches), 0.0f);
    m_MinMaxPatchHeights.assign(static_cast<size_t>(patches) * 2, 0.0f);
    if (m_HeightField) CreateHeightField();
    UpdateColliders();
    NotifyOwner(1);
}

// Levels are stored one after another, finest first, each row by row in x. With two levels, patch
// (1, 0) of level 1 is 16 + 1 = 17. The error array uses this index directly and the range array
// uses twice it.
int Heightmap::GetPatchIndex(int x, int y, int level) const {
    int index = 0;
    for (int i = 0; i < level; ++i) {
        const int side = 1 << (m_Levels - i);
        index += side * side;
    }
    return index + x + y * (1 << (m_Levels - level));
}

int Heightmap::GetTotalPatchCount() const { return m_Heights.empty() ? 0 : GetPatchIndex(0, 0, m_Levels) + 1; }

float Heightmap::GetPrecomputedError(int x, int y, int level) const {
    if (m_Heights.empty()) return 0.0f;
    return m_PrecomputedError[static_cast<size_t>(GetPatchIndex(x, y, level))];
}

// Ranges are stored as fractions of full height and scaled here. At level 1 a sample step is 2, so
// patch 1 runs from sample 32 to sample 64. The box is built from its centre and half size.
AABB Heightmap::GetPatchBounds(int x, int y, int level) const {
    if (m_Heights.empty()) return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    const int step = 1 << level;
    const size_t index = static_cast<size_t>(GetPatchIndex(x, y, level));
    const Vector3f low(x * 16 * step * m_Scale.x, m_MinMaxPatchHeights[2 * index] * m_Scale.y,
                       y * 16 * step * m_Scale.z);
    const Vector3f high((x + 1) * 16 * step * m_Scale.x, m_MinMaxPatchHeights[2 * index + 1] * m_Scale.y,
                        (y + 1) * 16 * step * m_Scale.z);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void Heightmap::FillPatchHeights(int x, int y, int level, float* grid) const {
    const size_t step = static_cast<size_t>(1) << level;
    for (int i = 0; i < kPatchVertices; ++i) {
        for (int j = 0; j < kPatchVertices; ++j) {
            // Multiplying the whole index by the step scales column and row alike, so the grid
            // picks every step-th sample in both directions.
            const size_t sample = step * ((static_cast<size_t>(x) * 16 + i) * m_Height + static_cast<size_t>(y) * 16 + j);
            grid[i * kPatchVertices + j] = m_Heights[sample] * m_Scale.y / kMaxHeight;
        }
    }
}

// Finds the largest gap, in world height, between the true samples and the surface drawn from the
// patch's coarse 17 x 17 grid. Level 0 draws the samples themselves and so has no error.
float Heightmap::ComputeMaximumHeightError(int x, int y, int level) const {
    if (level == 0) return 0.0f;
    float grid[kPatchVertices * kPatchVertices];
    FillPatchHeights(x, y, level, grid);
    const int step = 1 << level;
    const float d = 1.0f / (17 * step);
    float largest = 0.0f;
    for (int i = 0; i <= 16 * step; ++i) {
        for (int j = 0; j <= 16 * step; ++j) {
            // These come to i / step and j / step. At level 1, i = 3 gives 1.5, halfway between
            // grid columns 1 and 2. On the last sample the next column is capped at 16 to stay
            // inside the grid.
            const float a = i * d * 17, b = j * d * 17;
            const int ca = static_cast<int>(a), cb = static_cast<int>(b);
            const int ca1 = std::min(ca + 1, 16), cb1 = std::min(cb + 1, 16);
            const float fa = a - ca, fb = b - cb;
            const float approximation =
                ((1 - fa) * grid[ca * 17 + cb] + fa * grid[ca1 * 17 + cb]) * (1 - fb) +
                ((1 - fa) * grid[ca * 17 + cb1] + fa * grid[ca1 * 17 + cb1]) * fb;
            largest = std::max(largest, std::fabs(GetHeight(x * 16 * step + i, y * 16 * step + j) - approximation));
        }
    }
    return largest;
}

// Ranges over the 289 vertices the patch has at this level, then divides the scale out so that
// GetPatchBounds can apply it.
void Heightmap::UpdatePatchMinMax(int x, int y, int level) {
    float grid[kPatchVertices * kPatchVertices];
    FillPatchHeights(x, y, level, grid);
    float low = std::numeric_limits<float>::infinity(), high = -std::numeric_limits<float>::infinity();
    for (float height : grid) {
        low = std::min(low, height);
        high = std::max(high, height);
    }
    const size_t index = static_cast<size_t>(GetPatchIndex(x, y, level));
    m_MinMaxPatchHeights[2 * index] = low / m_Scale.y;
    m_MinMaxPatchHeights[2 * index + 1] = high / m_Scale.y;
}

void Heightmap::RecomputeLodData(int x, int y, int width, int height, bool delay) {
    if (m_Heights.empty()) return;
    for (int level = 0; level <= m_Levels; ++level) {
        const int step = 1 << level;
        const int side = 1 << (m_Levels - level);
        for (int py = 0; py < side; ++py) {
            // The reach of 17 steps, one more than a patch spans, also takes in patches that just
            // touch the rectangle. At level 0, a change from x = 20 with width 5 skips patch 0 (0
            // + 17 < 20), takes patch 1 and skips patch 2 (32 > 25).
            if (py * 16 * step + 17 * step < y || py * 16 * step > y + height) continue;
            for (int px = 0; px < side; ++px) {
                if (px * 16 * step + 17 * step < x || px * 16 * step > x + width) continue;
                // A delayed edit puts off just the costly error; the height range is brought up to
                // date at once, so the bounds follow the new samples.
                m_PrecomputedError[static_cast<size_t>(GetPatchIndex(px, py, level))] =
                    delay ? kStaleError : ComputeMaximumHeightError(px, py, level);
                UpdatePatchMinMax(px, py, level);
            }
        }
    }
}

// Finishes what edits with delayLod left behind and returns the indices of the patches it
// recomputed. The list is emptied first, so earlier contents are lost and an empty list means that
// nothing was stale.
void Heightmap::ComputeDelayedLod(std::vector<int>& stalePatches) {
    stalePatches.clear();
    if (m_Heights.empty()) return;
    for (int level = 0; level <= m_Levels; ++level) {
        const int side = 1 << (m_Levels - level);
        for (int py = 0; py < side; ++py) {
            for (int px = 0; px < side; ++px) {
                const int index = GetPatchIndex(px, py, level);
                // The limit is the largest finite float, so every finite error is skipped and
                // kStaleError goes on.
                if (m_PrecomputedError[static_cast<size_t>(index)] <= 3.4028235e38f) continue;
                m_PrecomputedError[static_cast<size_t>(index)] = ComputeMaximumHeightError(px, py, level);
                UpdatePatchMinMax(px, py, level);
                stalePatches.push_back(index);
            }
        }
    }
}

// The arrays get their sizes first, because RecomputeLodData writes into them by index.
void Heightmap::RecomputeAllPatches() {
    const int patches = PatchCountForLevels(m_Levels);
    m_PrecomputedError.assign(static_cast<size_t>(patches), 0.0f);
    m_MinMaxPatchHeights.assign(static_cast<size_t>(patches) * 2, 0.0f);
    RecomputeLodData(0, 0, m_Width, m_Height, false);
}

void Heightmap::CheckConsistencyAfterRead() {
    // The range check on the levels comes first and guards the shift after it.
    const bool figuresFit = m_Levels >= 0 && m_Levels <= kMaxLevels && m_Width == 16 * (1 << m_Levels) + 1 &&
                            m_Height == m_Width;
    if (m_Heights.empty() && m_Width == 0 && m_Height == 0) {
        m_PrecomputedError.clear();
        m_MinMaxPatchHeights.clear();
        return;
    }
    // Samples that do not match the grid cannot be placed, so the map falls back to the empty
    // state the other methods handle. Errors and ranges can be derived again, so a mismatch there
    // costs no heights. Five levels need 513 x 513 samples, 1365 errors and 2730 range values.
    if (!figuresFit || m_Heights.size() != static_cast<size_t>(m_Width) * m_Height) {
        ErrorString(FormatString("Heightmap of %d x %d samples at %d levels holds %zu samples; its heights are dropped",
                                 m_Width, m_Height, m_Levels, m_Heights.size()));
        m_Heights.clear();
        m_PrecomputedError.clear();
        m_MinMaxPatchHeights.clear();
        m_Width = m_Height = m_Levels = 0;
        return;
    }
    const size_t patches = static_cast<size_t>(PatchCountForLevels(m_Levels));
    if (m_PrecomputedError.size() != patches || m_MinMaxPatchHeights.size() != 2 * patches) {
        ErrorString("Heightmap patch errors or height ranges do not fit its patches; they are computed again");
        RecomputeAllPatches();
    }
}

// The description points into samples, so the caller must keep that vector alive and unchanged
// while the description is in use. Rows stand for x because x is the slow index of the stored
// samples.
void Heightmap::BuildHeightFieldDesc(NxHeightFieldDesc& desc, std::vector<NxHeightFieldSample>& samples) const {
    const int materialIndex = GetMaterialIndex();
    samples.resize(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i) samples[i] = MakeSample(m_Heights[i], materialIndex);
    desc.nbRows = static_cast<NxU32>(m_Width);
    desc.nbColumns = static_cast<NxU32>(m_Height);
    desc.format = NX_HF_S16_TM;
    desc.sampleStride = 4;
    desc.samples = samples.data();
    desc.verticalExtent = 0;
    desc.thickness = 0;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
}

void Heightmap::CreateHeightField() {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || m_Heights.empty()) return;
    NxHeightFieldDesc desc;
    std::vector<NxHeightFieldSample> samples;
    BuildHeightFieldDesc(desc, samples);
    if (m_HeightField) {
        // Reloading the same object keeps the pointer that colliders share. Those colliders still
        // need UpdateColliders afterwards, which is left to the callers.
        m_HeightField->loadFromDesc(desc);
    } else {
        m_HeightField = sdk->createHeightField(desc);
    }
}

// Creates the field on first use and can still return null, when there is no physics SDK or no
// samples.
NxHeightField* Heightmap::GetHeightField() {
    if (m_HeightField == nullptr) CreateHeightField();
    return m_HeightField;
}

void Heightmap::RecreateHeightField() {
    CreateHeightField();
    UpdateColliders();
}

void Heightmap::AddCollider(TerrainColliderLink& collider) { m_Colliders.PushFront(collider); }

void Heightmap::UpdateColliders() {
    // A collider relinks itself at the front while rebuilding, so the successor is read first.
    for (ListNode* node = m_Colliders.First(); node != m_Colliders.End();) {
        ListNode* next = node->GetNext();
        static_cast<TerrainColliderLink*>(node)->RecreateShape();
        node = next;
    }
}

void Heightmap::UpdatePatchMesh(Mesh& mesh, int x, int y, int level, const TerrainNeighbors* neighbors) const {
    if (m_Heights.empty()) return;
    // The 289 vertices are 17 x 17. Channels the mesh already has are kept, and the iterators are
    // fetched after the resize because they refer to the resized data.
    mesh.ResizeVertices(289, mesh.GetAvailableChannels() | kVertexMaskVertex | kVertexMaskNormal | kVertexMaskUV0);
    const int step = 1 << level;
    StrideIterator<Vector3f> position = mesh.GetVertexBegin();
    StrideIterator<Vector3f> normal = mesh.GetNormalIterator();
    StrideIterator<Vector2f> uv = mesh.GetUVIterator(0);
    for (int i = 0; i < kPatchVertices; ++i) {
        for (int j = 0; j < kPatchVertices; ++j, ++position, ++normal, ++uv) {
            const size_t sample = static_cast<size_t>(step) *
                                  ((static_cast<size_t>(x) * 16 + i) * m_Height + static_cast<size_t>(y) * 16 + j);
            *position = Vector3f((x * 16 + i) * m_Scale.x * step, m_Heights[sample] * m_Scale.y / kMaxHeight,
                                 (y * 16 + j) * m_Scale.z * step);
            *uv = Vector2f(static_cast<float>(x * step * 16) / (m_Width - 1) + static_cast<float>(i * step) / (m_Width - 1),
                           static_cast<float>(y * step * 16) / (m_Height - 1) + static_cast<float>(j * step) / (m_Height - 1));
            *normal = CalculateNormalWithNeighbors(x * 16 * step + i * step, y * 16 * step + j * step, neighbors);
        }
    }
    mesh.SetBounds(GetPatchBounds(x, y, level));
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), false);
}

// Patches of any place and level lay out their vertices in the same order, so the cached strip
// depends on the edge mask alone.
void Heightmap::UpdatePatchIndices(Mesh& mesh, int x, int y, int level, int edgeMask) const {
    (void)x;
    (void)y;
    (void)level;
    int count = 0;
    const uint16_t* strip = TerrainIndexCache::GetIndexStrip(edgeMask, count);
    mesh.SetSubMeshIndices(strip, count, 0, kIndices16Bit | kIndicesTriStrip | kIndicesSpanWholeMesh);
}

void Heightmap::NotifyOwner(int flags) {
    if (m_Owner) m_Owner->NotifyUsers(flags);
}
