// A NavMesh asset's tile-set blob as the asset hands it over. It is loaded, every tile is
// looked up, queried and its state stored and restored (also from the fuzzed bytes), the
// tiles are removed one by one, and a copy of the blob goes through the byte-order swap.

#include "Runtime/Navigation/NavMeshSwapEndian.h"
#include "Runtime/Navigation/TiledNavMesh.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Puts each occupied slot of a loaded tile set through reference lookups, off-mesh link calls, a
// nearest-polygon search and several restores of its state, and removes the tiles only once all
// have been exercised. The byte-order swap runs on its own copy, whether or not the set loaded.
void ExerciseTile(TiledNavMesh& mesh, int slot, const uint8_t* data, size_t size) {
    NavMeshTile* tile = const_cast<NavMeshTile*>(mesh.GetTile(slot));
    if (!tile->header) return;
    const TileRef ref = mesh.GetTileRef(tile);
    const NavMeshTileHeader& h = *tile->header;
    // One index past the last polygon is tried as well: 3 polygons give 0 to 3, and 3 names none.
    for (int i = 0; i < h.polyCount + 1; ++i) {
        const PolygonRef poly = ref | static_cast<PolygonRef>(i);
        const NavMeshTile* found = nullptr;
        const NavMeshPolygon* polygon = nullptr;
        mesh.GetTileAndPolyByRef(poly, &found, &polygon);
        float start[3], end[3];
        mesh.GetOffMeshLinkEndPoints(ref, poly, start, end);
        mesh.GetOffMeshLinkByRef(poly);
        uint16_t state;
        mesh.GetOffMeshLinkState(poly, &state);
        mesh.SetOffMeshLinkCostOverride(poly, 2.0f);
        mesh.SetOffMeshLinkActivated(poly, false);
        uint32_t userId;
        mesh.GetOffMeshLinkUserId(poly, &userId);
    }
    const float centre[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, (h.bmin[1] + h.bmax[1]) * 0.5f,
                             (h.bmin[2] + h.bmax[2]) * 0.5f};
    // These are the tile's full sizes, not halves: bounds of 0 to 10 give centre 5 and extent 10.
    const float extents[3] = {h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]};
    float nearest[3];
    mesh.FindNearestPolyInTile(tile, centre, extents, nearest);

    std::vector<unsigned char> state(static_cast<size_t>(mesh.GetTileStateSize(tile)));
    if (NavStatusFailed(mesh.StoreTileState(tile, state.data(), static_cast<int>(state.size())))) return;
    mesh.RestoreTileState(tile, state.data(), static_cast<int>(state.size()));
    mesh.RestoreTileState(tile, data, static_cast<int>(size));
    // The modulus below needs more than 12 bytes: at exactly 12 it would divide by zero.
    if (state.size() <= 12) return;
    // Up to 32 byte pairs alter the stored state: the first byte picks a place after the leading
    // 12, the second is the XOR mask. With 44 state bytes, a first byte of 40 hits 12 + 40 % 32 =
    // 20.
    for (size_t i = 0; i + 1 < size && i < 64; i += 2) state[12 + data[i] % (state.size() - 12)] ^= data[i + 1];
    mesh.RestoreTileState(tile, state.data(), static_cast<int>(state.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiledNavMesh* mesh = TiledNavMesh::Create();
    if (!NavStatusFailed(mesh->InitFromTileSet(data, size))) {
        for (int i = 0; i < mesh->GetMaxTiles(); ++i) ExerciseTile(*mesh, i, data, size);
        PolygonRef ref;
        mesh->FindOffMeshLinkByUserId(0, &ref);
        for (int i = 0; i < mesh->GetMaxTiles(); ++i) {
            const NavMeshTile* tile = mesh->GetTile(i);
            if (tile->header) mesh->RemoveTile(mesh->GetTileRef(tile), nullptr, nullptr);
        }
    }
    TiledNavMesh::Destroy(mesh);

    std::vector<unsigned char> copy(data, data + size);
    // The swap works in place, hence the copy, as the fuzzer's input must stay unchanged. The
    // second call gets the bytes the first one left.
    if (dtNavMeshSetSwapEndian(copy.data(), copy.size())) dtNavMeshSetSwapEndian(copy.data(), copy.size());
    return 0;
}
