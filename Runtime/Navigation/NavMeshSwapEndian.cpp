/*
 * Reverses the byte order of navigation tiles and of blobs holding many tiles, in place. The tile
 * routines walk the sections in their stored order, stepping by counts from the header, so that
 * header must be readable while the data is processed. Hence the two blob functions mirror each
 * other: going to the other order, sizes are read and data reversed before their headers, and
 * coming back, the headers go first. Both run TileSetFits over the whole blob before changing a
 * byte.
 */
#include "Runtime/Navigation/NavMeshSwapEndian.h"

#include "Runtime/Navigation/NavMeshTile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

void Reverse(unsigned char* field, size_t bytes) { std::reverse(field, field + bytes); }

// count fields of width bytes each, starting at p.
void ReverseFields(unsigned char* p, size_t count, size_t width) {
    for (size_t i = 0; i < count; ++i) Reverse(p + i * width, width);
}

// Copied with memcpy because the block may be unaligned, where a direct uint32_t read would be
// undefined.
uint32_t ReadWord(const unsigned char* p) {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Moves each byte to its mirrored place: 0x11223344 becomes 0x44332211.
uint32_t ReversedWord(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Magic and version must both match, so a header that is still reversed is refused before its
// counts are used.
bool InMachineOrder(const unsigned char* block) {
    return ReadWord(block) == kNavMeshMagic && ReadWord(block + 4) == kNavMeshVersion;
}

}  // namespace

bool SwapTileHeader(unsigned char* block) {
    const uint32_t magic = ReadWord(block);
    const uint32_t version = ReadWord(block + 4);
    const bool native = magic == kNavMeshMagic && version == kNavMeshVersion;
    const bool reversed = magic == ReversedWord(kNavMeshMagic) && version == ReversedWord(kNavMeshVersion);
    if (!native && !reversed) return false;
    // The header is treated as a run of 4-byte fields, so a field of another width would break
    // this. Applying it twice restores the original bytes.
    ReverseFields(block, sizeof(NavMeshTileHeader) / 4, 4);
    return true;
}

bool SwapTileData(unsigned char* block, size_t size) {
    if (size < sizeof(NavMeshTileHeader) || !InMachineOrder(block)) return false;
    // A local copy gives aligned access to the counts and stays fixed while the block is
    // rewritten.
    NavMeshTileHeader h;
    std::memcpy(&h, block, sizeof(h));
    const int64_t needed = NavMeshTileDataSize(h);
    if (needed < 0 || uint64_t(needed) > size) return false;

    unsigned char* p = block + sizeof(NavMeshTileHeader);
    ReverseFields(p, size_t(h.vertCount) * 3, 4);
    p += 12 * size_t(h.vertCount);
    for (int i = 0; i < h.polyCount; ++i, p += sizeof(NavMeshPolygon)) {
        // A polygon mixes field widths, so each group is reversed separately; treating the record
        // as one run would move bytes between fields.
        ReverseFields(p + offsetof(NavMeshPolygon, verts), 12, 2);
        Reverse(p + offsetof(NavMeshPolygon, flags), 4);
    }
    // The link section is stepped over and its bytes stay as they were.
    p += sizeof(NavMeshPolygonLink) * size_t(h.maxLinkCount);
    for (int i = 0; i < h.detailMeshCount; ++i, p += sizeof(NavMeshDetailMesh)) {
        ReverseFields(p, 2, 4);
        ReverseFields(p + 8, 2, 2);
    }
    ReverseFields(p, size_t(h.detailVertCount) * 3, 4);
    p += 12 * size_t(h.detailVertCount);
    ReverseFields(p, size_t(h.detailTriCount) * 4, 2);
    p += sizeof(NavMeshDetailTriangle) * size_t(h.detailTriCount);
    for (int i = 0; i < h.bvNodeCount; ++i, p += sizeof(NavMeshBoundsNode)) {
        ReverseFields(p, 6, 2);
        Reverse(p + offsetof(NavMeshBoundsNode, i), 4);
    }
    for (int i = 0; i < h.offMeshConCount; ++i, p += sizeof(NavMeshOffMeshLink)) {
        ReverseFields(p, 8, 4);
        Reverse(p + offsetof(NavMeshOffMeshLink, poly), 2);
    }
    // Bytes left after the last section are not reversed, and the result is then false.
    return uint64_t(needed) == size;
}

namespace {

int32_t ReadInt(const unsigned char* p, bool reversed) {
    const uint32_t word = ReadWord(p);
    return int32_t(reversed ? ReversedWord(word) : word);
}

// Every entry and every tile's sections fit in what remains of the blob; reversed when the
// counts and headers are still in the other order.
bool TileSetFits(const unsigned char* blob, size_t size, int32_t tileCount, bool reversed) {
    if (tileCount < 0) return false;
    size_t offset = sizeof(TileSetHeader);
    for (int32_t i = 0; i < tileCount; ++i) {
        // offset never exceeds size here, so the unsigned subtraction cannot wrap; comparing
        // against the remainder also avoids overflow in a sum.
        if (size - offset < sizeof(TileSetEntry)) return false;
        const int32_t dataSize = ReadInt(blob + offset + 4, reversed);
        offset += sizeof(TileSetEntry);
        if (dataSize < 0 || size_t(dataSize) > size - offset) return false;
        // The copy below reads a full header, so the tile must be at least that long.
        if (size_t(dataSize) < sizeof(NavMeshTileHeader)) return false;
        NavMeshTileHeader h;
        std::memcpy(&h, blob + offset, sizeof(h));
        // Only the local copy is reversed, which leaves the blob untouched while it is being
        // checked.
        if (reversed) ReverseFields(reinterpret_cast<unsigned char*>(&h), sizeof(h) / 4, 4);
        const int64_t needed = NavMeshTileDataSize(h);
        if (needed < 0 || uint64_t(needed) > size_t(dataSize)) return false;
        offset += size_t(dataSize);
    }
    return true;
}

}  // namespace

bool dtNavMeshSetSwapEndian(unsigned char* blob, size_t size) {
    if (!blob || size < sizeof(TileSetHeader)) return false;
    const uint32_t magic = ReadWord(blob);
    const uint32_t version = ReadWord(blob + 4);
    if (magic != kNavMeshSetMagic && magic != ReversedWord(kNavMeshSetMagic)) return false;
    if (version != kNavMeshSetVersion && version != ReversedWord(kNavMeshSetVersion)) return false;
    int32_t tileCount;
    std::memcpy(&tileCount, blob + 8, 4);
    if (!TileSetFits(blob, size, tileCount, false)) return false;

    ReverseFields(blob, sizeof(TileSetHeader) / 4, 4);
    size_t offset = sizeof(TileSetHeader);
    for (int32_t i = 0; i < tileCount; ++i) {
        int32_t dataSize;
        // The size has to be read before the next line reverses it, as it is needed to find the
        // next entry.
        std::memcpy(&dataSize, blob + offset + 4, 4);
        ReverseFields(blob + offset, 2, 4);
        offset += sizeof(TileSetEntry);
        unsigned char* tile = blob + offset;
        // Data before header, because SwapTileData takes its counts from a header in this
        // machine's order. A false from here on leaves the blob partly reversed, so the caller
        // must discard it.
        if (!SwapTileData(tile, size_t(dataSize))) return false;
        if (!SwapTileHeader(tile)) return false;
        offset += size_t(dataSize);
    }
    // Trailing bytes after the last tile make the result false, although everything before them
    // has been reversed.
    return offset == size;
}

bool dtNavMeshSetSwapEndianToNative(unsigned char* blob, size_t size) {
    if (!blob || size < sizeof(TileSetHeader)) return false;
    if (ReadWord(blob) != ReversedWord(kNavMeshSetMagic)) return false;
    if (ReadWord(blob + 4) != ReversedWord(kNavMeshSetVersion)) return false;
    // The count is still in the other order, so it is reversed on reading while the blob itself
    // stays unchanged until the check has passed.
    const int32_t tileCount = ReadInt(blob + 8, true);
    if (!TileSetFits(blob, size, tileCount, true)) return false;

    ReverseFields(blob, sizeof(TileSetHeader) / 4, 4);
    size_t offset = sizeof(TileSetHeader);
    for (int32_t i = 0; i < tileCount; ++i) {
        // The entry is reversed first here, so the size read next is already in this machine's
        // order.
        ReverseFields(blob + offset, 2, 4);
        int32_t dataSize;
        std::memcpy(&dataSize, blob + offset + 4, 4);
        offset += sizeof(TileSetEntry);
        unsigned char* tile = blob + offset;
        // The header first: the sections are laid out by its counts.
        if (!SwapTileHeader(tile)) return false;
        if (!SwapTileData(tile, size_t(dataSize))) return false;
        offset += size_t(dataSize);
    }
    return offset == size;
}
