/*
 * Checks the byte-order swap of navigation tiles and of whole tile sets. Tiles are built in
 * memory, packed into a blob and swapped, and the result is compared with the original at computed
 * offsets or after swapping back. Section sizes come from the tile header, so the order of calls
 * matters: going out, the data is swapped before the header, and coming back, the header first.
 * The refusal tests also establish which failures leave the input unchanged.
 */
#include "Runtime/Navigation/NavMeshSwapEndian.h"

#include "Runtime/Navigation/Tests/NavTestTiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Written apart from the tested code, so that a mistake there is not repeated in the expected
// values. 0x01020304 becomes 0x04030201.
uint32_t Reversed32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }
uint16_t Reversed16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// Builds a tile with a detail mesh and an off-mesh link, so that the optional sections hold data
// that a swap can get wrong.
std::vector<unsigned char> RichTile() {
    TestTileSpec spec;
    spec.detail = true;
    spec.detailRaise = 0.25f;
    TestOffMeshLink link;
    link.start[0] = 2;
    link.start[1] = 0;
    link.start[2] = 2;
    link.end[0] = 7;
    link.end[1] = 0;
    link.end[2] = 7;
    // Four different bytes, so that a missed or partial reversal shows.
    link.userId = 0x01020304;
    link.bidirectional = true;
    spec.links.push_back(link);
    return BuildTestTile(spec);
}

struct SwapFixture {
    TiledNavMeshParams params = TestMeshParams(2);
    std::vector<unsigned char> tile = RichTile();
    std::vector<unsigned char> blob;
    // The blob starts with a set header of 40 bytes, followed by an 8-byte entry and then the
    // first tile.
    size_t tileAt = 40 + 8;

    // Only the blob is altered here; tile stays as it was built, and tests that need a loadable
    // tile use that one.
    SwapFixture() {
        TestTileSpec right;
        right.x = 1;
        blob = PackTileSet(params, {{TestTileRef(params, 0), tile}, {TestTileRef(params, 1), BuildTestTile(right)}});
        // Links are built on load; stored ones must pass through untouched.
        const TileLayout l = LayoutOf(tile);
        // Neighbouring bytes differ by 7, so a reversal anywhere in the section would be noticed.
        for (size_t i = l.links; i < l.detailMeshes; ++i) blob[tileAt + i] = static_cast<unsigned char>(i * 7);
        // Does the same for the first word of each 36-byte polygon record. The five records are
        // the four ground polygons and the one that belongs to the link.
        for (int p = 0; p < 5; ++p) WriteAt<uint32_t>(blob, tileAt + l.polys + 36 * size_t(p), 0x11223344u + p);
    }
};

}  // namespace

TEST(NavMeshSwapEndian, ReversesTheListedFieldsOnly) {
    SwapFixture f;
    std::vector<unsigned char> swapped = f.blob;
    ASSERT_TRUE(dtNavMeshSetSwapEndian(swapped.data(), swapped.size()));
    const std::vector<unsigned char>& before = f.blob;
    const TileLayout l = LayoutOf(f.tile);
    const size_t t = f.tileAt;
    // The checkers take absolute offsets into the blob and print the offset that fails.
    auto same32 = [&](size_t at) { EXPECT_EQ(ReadAt<uint32_t>(before, at), ReadAt<uint32_t>(swapped, at)) << at; };
    auto rev32 = [&](size_t at) {
        EXPECT_EQ(Reversed32(ReadAt<uint32_t>(before, at)), ReadAt<uint32_t>(swapped, at)) << at;
    };
    auto rev16 = [&](size_t at) {
        EXPECT_EQ(Reversed16(ReadAt<uint16_t>(before, at)), ReadAt<uint16_t>(swapped, at)) << at;
    };
    auto sameByte = [&](size_t at) { EXPECT_EQ(before[at], swapped[at]) << at; };

    // The ten words of the set header, then the two words of the first tile's entry.
    for (size_t field = 0; field < 10; ++field) rev32(field * 4);
    rev32(40);
    rev32(44);
    for (size_t field = 0; field < 26; ++field) rev32(t + field * 4);
    rev32(t + l.verts + 4);
    // Looks at the second record and not the first, so that a wrong record size shows up too. The
    // detail meshes and detail triangles are probed the same way below.
    const size_t poly = t + l.polys + 36;
    same32(poly);
    // Within a polygon record, twelve 16-bit values follow the untouched first word, then comes
    // one 32-bit value; the single bytes after it have no order to reverse.
    for (size_t j = 0; j < 12; ++j) rev16(poly + 4 + 2 * j);
    rev32(poly + 28);
    sameByte(poly + 32);
    sameByte(poly + 33);
    for (size_t i = l.links; i < l.detailMeshes; ++i) sameByte(t + i);
    rev32(t + l.detailMeshes + 12 + 0);
    rev32(t + l.detailMeshes + 12 + 4);
    rev16(t + l.detailMeshes + 12 + 8);
    rev16(t + l.detailMeshes + 12 + 10);
    rev32(t + l.detailVerts + 4);
    for (size_t j = 0; j < 4; ++j) rev16(t + l.detailTris + 8 + 2 * j);
    for (size_t j = 0; j < 6; ++j) rev16(t + l.bvNodes + 2 * j);
    rev32(t + l.bvNodes + 12);
    // A connection record holds eight 32-bit values, one 16-bit value and two single bytes. Its
    // last word must stay as it is.
    for (size_t j = 0; j < 8; ++j) rev32(t + l.offMeshCons + 4 * j);
    rev16(t + l.offMeshCons + 32);
    sameByte(t + l.offMeshCons + 34);
    sameByte(t + l.offMeshCons + 35);
    same32(t + l.offMeshCons + 36);

    // A second swap reads the tile count reversed and fails.
    std::vector<unsigned char> again = swapped;
    EXPECT_FALSE(dtNavMeshSetSwapEndian(again.data(), again.size()));
    // The refused blob must come back unchanged.
    EXPECT_EQ(swapped, again);
}

TEST(NavMeshSwapEndian, TileSwapsRoundTrip) {
    const std::vector<unsigned char> tile = RichTile();
    std::vector<unsigned char> block = tile;
    // The data goes first because the section counts are read from the header, which must still be
    // in native order at that point.
    ASSERT_TRUE(SwapTileData(block.data(), block.size()));
    ASSERT_TRUE(SwapTileHeader(block.data()));
    EXPECT_NE(tile, block);
    // The other order: the sections cannot be read until the header is back.
    EXPECT_FALSE(SwapTileData(block.data(), block.size()));
    ASSERT_TRUE(SwapTileHeader(block.data()));
    ASSERT_TRUE(SwapTileData(block.data(), block.size()));
    EXPECT_EQ(tile, block);

    std::vector<unsigned char> garbage = tile;
    garbage[4] = 12;
    EXPECT_FALSE(SwapTileHeader(garbage.data()));
    // Byte 4 is set to 13 before byte 0 is cleared, so that the second refusal rests on byte 0
    // alone.
    garbage[4] = 13;
    garbage[0] = 0;
    EXPECT_FALSE(SwapTileHeader(garbage.data()));
}

TEST(NavMeshSwapEndian, ABlockLongerThanItsSectionsSwapsAndFails) {
    std::vector<unsigned char> block = RichTile();
    block.push_back(0xAB);
    const std::vector<unsigned char> before = block;
    // A false result does not mean that nothing happened: the sections are swapped first, and only
    // then does the surplus byte make the call fail. That byte itself stays.
    EXPECT_FALSE(SwapTileData(block.data(), block.size()));
    const size_t vertex = LayoutOf(before).verts;
    EXPECT_EQ(Reversed32(ReadAt<uint32_t>(before, vertex)), ReadAt<uint32_t>(block, vertex));
    EXPECT_EQ(0xAB, block.back());

    // Shorter than its sections: refused before anything is touched.
    std::vector<unsigned char> shorter(before.begin(), before.end() - 2);
    const std::vector<unsigned char> shorterBefore = shorter;
    EXPECT_FALSE(SwapTileData(shorter.data(), shorter.size()));
    EXPECT_EQ(shorterBefore, shorter);
    // 50 bytes do not even hold the tile header of 26 words, 104 bytes.
    EXPECT_FALSE(SwapTileData(shorter.data(), 50));
}

TEST(NavMeshSwapEndian, BlobsWhoseSizesDoNotAddUpAreRefused) {
    SwapFixture f;
    struct Case {
        const char* name;
        size_t trim;
        size_t extra;
        bool untouched;
    };
    // A case removes trim bytes from the end and then appends extra zero bytes. The third one
    // keeps the first tile and 4 of the 8 bytes of the second entry; the fourth keeps 20 of the 40
    // header bytes.
    const Case cases[] = {
        {"one byte extra", 0, 1, false},
        {"last tile cut", 3, 0, true},
        {"last entry cut", f.blob.size() - (f.tileAt + f.tile.size() + 4), 0, true},
        {"header cut", f.blob.size() - 20, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> blob(f.blob.begin(), f.blob.end() - static_cast<long>(c.trim));
        blob.resize(blob.size() + c.extra, 0);
        const std::vector<unsigned char> before = blob;
        EXPECT_FALSE(dtNavMeshSetSwapEndian(blob.data(), blob.size())) << c.name;
        // With a surplus byte the content is left unchecked, because only the return value is
        // promised there.
        if (c.untouched) {
            EXPECT_EQ(before, blob) << c.name;
        }
    }
    std::vector<unsigned char> wrongMagic = f.blob;
    wrongMagic[0] ^= 1;
    EXPECT_FALSE(dtNavMeshSetSwapEndian(wrongMagic.data(), wrongMagic.size()));
    std::vector<unsigned char> badSection = f.blob;
    NavMeshTileHeader h = HeaderOf(f.tile);
    // That many nodes cannot fit in the tile, so the sections no longer add up and the call has to
    // refuse before it writes.
    h.bvNodeCount = 100000;
    WriteAt(badSection, f.tileAt, h);
    const std::vector<unsigned char> badBefore = badSection;
    EXPECT_FALSE(dtNavMeshSetSwapEndian(badSection.data(), badSection.size()));
    EXPECT_EQ(badBefore, badSection);
}

TEST(NavMeshSwapEndian, SwappedBlobLoadsAfterSwappingBack) {
    SwapFixture f;
    // A single tile keeps the manual swap below complete: no second entry is left in the other
    // order.
    std::vector<unsigned char> blob = PackTileSet(f.params, {{TestTileRef(f.params, 0), f.tile}});
    // Swap each part by hand back to this machine's order, as a reader of the other order would.
    std::vector<unsigned char> swapped = blob;
    ASSERT_TRUE(dtNavMeshSetSwapEndian(swapped.data(), swapped.size()));
    // Twelve words are the ten of the set header and the two of the entry, which puts the tile
    // itself at byte 48.
    for (size_t field = 0; field < 12; ++field) WriteAt(swapped, field * 4, Reversed32(ReadAt<uint32_t>(swapped, field * 4)));
    ASSERT_TRUE(SwapTileHeader(swapped.data() + 48));
    ASSERT_TRUE(SwapTileData(swapped.data() + 48, f.tile.size()));
    EXPECT_EQ(blob, swapped);
    EXPECT_TRUE(LoadTileSet(swapped));
}

TEST(NavMeshSwapEndian, ReadingSwapRestoresTheNativeBlob) {
    SwapFixture f;
    std::vector<unsigned char> swapped = f.blob;
    ASSERT_TRUE(dtNavMeshSetSwapEndian(swapped.data(), swapped.size()));
    // The writer's direction cannot read its own output: it takes the counts as they stand.
    std::vector<unsigned char> wrongWay = swapped;
    EXPECT_FALSE(dtNavMeshSetSwapEndian(wrongWay.data(), wrongWay.size()));
    // This direction interprets the counts as reversed while it walks the blob, which is why it
    // can read what the writer produced.
    ASSERT_TRUE(dtNavMeshSetSwapEndianToNative(swapped.data(), swapped.size()));
    EXPECT_EQ(f.blob, swapped);
    EXPECT_TRUE(LoadTileSet(swapped));
}

TEST(NavMeshSwapEndian, ReadingSwapRefusesBadBlobsUntouched) {
    SwapFixture f;
    std::vector<unsigned char> swapped = f.blob;
    ASSERT_TRUE(dtNavMeshSetSwapEndian(swapped.data(), swapped.size()));
    struct Case {
        const char* name;
        std::vector<unsigned char> blob;
    };
    std::vector<unsigned char> badSection = swapped;
    badSection[f.tileAt + 6 * 4] ^= 0x40;  // the first tile's polygon count, high byte
    const Case cases[] = {
        {"already native", f.blob},
        {"last tile cut", std::vector<unsigned char>(swapped.begin(), swapped.end() - 3)},
        {"header cut", std::vector<unsigned char>(swapped.begin(), swapped.begin() + 20)},
        {"tile count too large", [&] {
             std::vector<unsigned char> b = swapped;
             // In the swapped blob this is the high byte of the tile count, which becomes more
             // than two billion.
             b[8] = 0x7F;
             return b;
         }()},
        {"a section past its tile", badSection},
    };
    for (const Case& c : cases) {
        // Works on a copy, so that the case's own blob remains for the comparison.
        std::vector<unsigned char> blob = c.blob;
        EXPECT_FALSE(dtNavMeshSetSwapEndianToNative(blob.data(), blob.size())) << c.name;
        EXPECT_EQ(c.blob, blob) << c.name;
    }
}
