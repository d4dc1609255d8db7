/*
 * Compresses floats, unsigned integers and quaternions into a byte stream and expands them again.
 * Each pack method sizes and clears its bytes, then writes item i at bit i times the item size
 * through WriteBits; the unpack methods compute the same positions for ReadBits. The bit helpers
 * check no bounds, so IsConsistent has to hold before stored data is unpacked. Floats and
 * quaternions lose precision through Quantize, while integers come back exactly.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace {

// Rounds up to whole bytes: 3 items of 5 bits are 15 bits and take 2 bytes. The 64-bit product
// keeps large item counts from wrapping.
uint64_t BytesFor(uint64_t items, unsigned bitSize) { return (items * bitSize + 7) / 8; }

double MaxCode(unsigned bitSize) { return bitSize >= 32 ? 4294967295.0 : static_cast<double>((1ull << bitSize) - 1); }

uint32_t Mask(unsigned bitSize) { return bitSize >= 32 ? 0xFFFFFFFFu : static_cast<uint32_t>((1ull << bitSize) - 1); }

// Writes the low bitSize bits of value from stream bit position on; the bytes start cleared.
void WriteBits(std::vector<uint8_t>& data, uint64_t position, uint32_t value, unsigned bitSize) {
    // Bits are only ORed in, so stale bytes would corrupt the value. An item may straddle bytes: 5
    // in 3 bits at position 6 sets bit 6 of byte 0 and bit 0 of byte 1.
    for (unsigned bit = 0; bit < bitSize; ++bit, ++position) {
        if ((value >> bit) & 1u) data[position / 8] |= static_cast<uint8_t>(1u << (position % 8));
    }
}

uint32_t ReadBits(const std::vector<uint8_t>& data, uint64_t position, unsigned bitSize) {
    uint32_t value = 0;
    for (unsigned bit = 0; bit < bitSize; ++bit, ++position) {
        if ((data[position / 8] >> (position % 8)) & 1u) value |= 1u << bit;
    }
    return value;
}

// Truncates clamp(unit, 0, 1) x (2^bits - 1); not-a-number gives 0.
uint32_t Quantize(double unit, unsigned bitSize) {
    // Written as a negated comparison so that not-a-number, which fails every ordering test, also
    // lands here.
    if (!(unit > 0.0)) return 0;
    if (unit > 1.0) unit = 1.0;
    double code = unit * MaxCode(bitSize);
    return code >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(code);
}

// Gives 0 for 0, 3 for 5, 8 for 255 and 9 for 256.
unsigned BitsToHold(uint32_t largest) {
    unsigned bits = 0;
    while (bits < 32 && (static_cast<uint64_t>(largest) >> bits) != 0) ++bits;
    return bits;
}

// Item index of strided chunks of itemsPerChunk floats; Float is float or const float.
template <class Float>
Float* ItemAt(Float* base, int itemsPerChunk, int chunkStride, int index) {
    // The stride counts bytes, hence the step through a byte pointer. With 3 items per chunk and a
    // stride of 16, index 7 is item 1 of chunk 2, at byte 36.
    typedef std::conditional_t<std::is_const_v<Float>, const char, char> Byte;
    Byte* chunk = reinterpret_cast<Byte*>(base) + static_cast<std::ptrdiff_t>(index / itemsPerChunk) * chunkStride;
    return reinterpret_cast<Float*>(chunk) + index % itemsPerChunk;
}

// The quaternion's 9-bit component follows the dropped one cyclically; the others get 10.
unsigned QuatComponentBits(int dropped, int component) { return component == (dropped + 1) % 4 ? 9u : 10u; }

// The strict comparisons settle ties in favour of the earlier component.
int LargestComponent(const Quaternionf& q) {
    float ax = std::fabs(q.x), ay = std::fabs(q.y), az = std::fabs(q.z), aw = std::fabs(q.w);
    if (aw > std::max(ax, std::max(ay, az))) return 3;
    if (az > std::max(ax, ay)) return 2;
    if (ay > ax) return 1;
    return 0;
}

}  // namespace

void PackedBitVectorFloat::PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount,
                                      int bitSize, bool adjustBitSize) {
    const int count = itemsPerChunk * chunkCount;
    float smallest = std::numeric_limits<float>::infinity();
    float largest = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        float value = *ItemAt(source, itemsPerChunk, chunkStride, i);
        if (!std::isfinite(value)) continue;
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Still inverted when no finite value was seen, including empty input; start and range then
    // become 0.
    if (smallest > largest) smallest = largest = 0.0f;
    m_Start = smallest;
    m_Range = largest - smallest;
    // The difference of two finite floats can overflow. With the range capped, values further from
    // the start than that clamp to the top code.
    if (!std::isfinite(m_Range)) m_Range = std::numeric_limits<float>::max();
    // Adds a bit for each doubling of the range, so the step size stays roughly constant: 8 bits
    // become 12 for a range of 10 and 6 for a range of 0.25.
    if (adjustBitSize && m_Range > 0.0f) bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
    m_BitSize = static_cast<uint8_t>(std::clamp(bitSize, 0, 32));
    m_NumItems = static_cast<uint32_t>(count);
    m_Data.assign(BytesFor(m_NumItems, m_BitSize), 0);
    // The bytes are already zero, and the division below needs a nonzero range.
    if (m_Range == 0.0f) return;
    const float scale = 1.0f / m_Range;
    for (int i = 0; i < count; ++i) {
        float value = *ItemAt(source, itemsPerChunk, chunkStride, i);
        double unit = value == std::numeric_limits<float>::infinity() ? 1.0
                      : std::isfinite(value)                          ? static_cast<double>((value - m_Start) * scale)
                                                                       : 0.0;
        WriteBits(m_Data, static_cast<uint64_t>(i) * m_BitSize, Quantize(unit, m_BitSize), m_BitSize);
    }
}

void PackedBitVectorFloat::UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem,
                                        int chunkCount) const {
    // A trailing partial chunk is dropped: 11 items from item 1 on, 3 per chunk, give 3 chunks.
    if (chunkCount < 0) chunkCount = (static_cast<int>(m_NumItems) - firstItem) / itemsPerChunk;
    const bool hasRange = m_Range > 0.0f && std::isfinite(m_Range);
    // Codes per unit of value. With start 2, range 4 and 8 bits this is 63.75; 3 was packed as
    // code 63 and returns as about 2.988, since packing truncates.
    const float factor = hasRange ? (1.0f / m_Range) * static_cast<float>(MaxCode(m_BitSize)) : 0.0f;
    const int count = itemsPerChunk * chunkCount;
    for (int i = 0; i < count; ++i) {
        uint32_t code = ReadBits(m_Data, static_cast<uint64_t>(firstItem + i) * m_BitSize, m_BitSize);
        // A zero range or zero bit size makes the factor 0, so every item is m_Start and nothing
        // is divided by zero.
        float value = hasRange && factor > 0.0f ? static_cast<float>(code) / factor + m_Start : m_Start;
        *ItemAt(destination, itemsPerChunk, chunkStride, i) = value;
    }
}

bool PackedBitVectorFloat::IsConsistent() const {
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// The largest value sets the width for all items: a maximum of 5 gives 3 bits, so four items fill
// 2 bytes. If all are 0 the width is 0 and no bytes are stored.
void PackedBitVectorInt::PackInts(const uint32_t* values, int count) {
    uint32_t largest = 0;
    for (int i = 0; i < count; ++i) largest = std::max(largest, values[i]);
    m_NumItems = static_cast<uint32_t>(count);
    m_BitSize = static_cast<uint8_t>(BitsToHold(largest));
    m_Data.assign(BytesFor(m_NumItems, m_BitSize), 0);
    for (int i = 0; i < count; ++i) WriteBits(m_Data, static_cast<uint64_t>(i) * m_BitSize, values[i], m_BitSize);
}

void PackedBitVectorInt::UnpackInts(uint32_t* destination) const {
    for (uint32_t i = 0; i < m_NumItems; ++i) {
        destination[i] = ReadBits(m_Data, static_cast<uint64_t>(i) * m_BitSize, m_BitSize) & Mask(m_BitSize);
    }
}

bool PackedBitVectorInt::IsConsistent() const {
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

void PackedBitVectorQuat::PackQuats(const Quaternionf* values, int count) {
    m_NumItems = static_cast<uint32_t>(count);
    m_Data.assign(static_cast<size_t>(count) * 4, 0);
    for (int i = 0; i < count; ++i) {
        const Quaternionf& q = values[i];
        int largest = LargestComponent(q);
        uint64_t position = static_cast<uint64_t>(i) * 32;
        // The low two bits name the dropped component and the third holds its sign, which the
        // square root in UnpackQuats cannot recover. A dropped w of -0.9 gives 3 | 4 = 7.
        uint32_t header = static_cast<uint32_t>(largest) | (q[largest] < 0.0f ? 4u : 0u);
        WriteBits(m_Data, position, header, 3);
        position += 3;
        for (int c = 0; c < 4; ++c) {
            if (c == largest) continue;
            unsigned bits = QuatComponentBits(largest, c);
            // Maps -1..1 onto 0..1 before quantising. The widths 9, 10 and 10 plus the 3 header
            // bits fill exactly 32.
            WriteBits(m_Data, position, Quantize((static_cast<double>(q[c]) + 1.0) * 0.5, bits), bits);
            position += bits;
        }
    }
}

void PackedBitVectorQuat::UnpackQuats(Quaternionf* destination) const {
    for (uint32_t i = 0; i < m_NumItems; ++i) {
        uint64_t position = static_cast<uint64_t>(i) * 32;
        uint32_t header = ReadBits(m_Data, position, 3);
        position += 3;
        int largest = static_cast<int>(header & 3u);
        Quaternionf q;
        double sumOfSquares = 0.0;
        for (int c = 0; c < 4; ++c) {
            if (c == largest) continue;
            unsigned bits = QuatComponentBits(largest, c);
            // Inverse of the packing map: 0 is stored in 10 bits as 511 and returns as about
            // -0.001.
            double value = ReadBits(m_Data, position, bits) / (MaxCode(bits) * 0.5) - 1.0;
            position += bits;
            q[c] = static_cast<float>(value);
            sumOfSquares += static_cast<double>(q[c]) * q[c];
        }
        // Stored codes that are no rotation would take the root of a negative number.
        float rebuilt = static_cast<float>(std::sqrt(std::max(0.0, 1.0 - sumOfSquares)));
        q[largest] = (header & 4u) != 0 ? -rebuilt : rebuilt;
        destination[i] = q;
    }
}

bool PackedBitVectorQuat::IsConsistent() const { return m_Data.size() >= static_cast<uint64_t>(m_NumItems) * 4; }
