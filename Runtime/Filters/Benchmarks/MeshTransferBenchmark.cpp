/*
 * Measures how long it takes to read a mesh back from memory, once per compression setting.
 * StoredMesh builds a grid mesh, writes it to a byte array and deletes it; BM_ReadMesh then reads
 * those bytes into a new mesh in each iteration. Building and writing stay outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <cmath>
#include <vector>

// Reading a 65,000-vertex mesh stored compressed, against reading it stored plain: the
// figure is the ratio of the two.
namespace {

const int kSide = 250;  // 250 x 260 = 65,000 vertices

dynamic_array<uint8_t> StoredMesh(int compression) {
    StartObjectModel();
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBAByte> colors;
    const int rows = 260;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < kSide; ++x) {
            positions.push_back(Vector3f(float(x), std::sin(x * 0.1f) * std::cos(y * 0.1f), float(y)));
            normals.push_back(Vector3f(0, 1, 0));
            uvs.push_back(Vector2f(x / float(kSide), y / float(rows)));
            // The green value wraps for the last rows, because y reaches 259: row 256 stores 0
            // again.
            colors.push_back(ColorRGBAByte(uint8_t(x), uint8_t(y), 0, 255));
        }
    }
    std::vector<uint32_t> indices;
    for (int y = 0; y + 1 < rows; ++y)
        for (int x = 0; x + 1 < kSide; ++x) {
            // Stopping one short in both directions keeps up + 1 inside the grid. That gives 249 x
            // 259 = 64,491 quads, or 128,982 triangles.
            const uint32_t v = uint32_t(y * kSide + x), up = v + kSide;
            indices.insert(indices.end(), {v, up, v + 1, v + 1, up, up + 1});
        }
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetNormals(normals.data(), int(normals.size()));
    mesh->SetUv(0, uvs.data(), int(uvs.size()));
    mesh->SetColors32(colors.data(), int(colors.size()));
    mesh->SetSubMeshIndices(indices.data(), int(indices.size()), 0, 0);
    mesh->SetMeshCompression(uint8_t(compression));
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    mesh->VirtualRedirectTransfer(writer);
    // The write goes through a cache, so it has to be completed before the bytes are returned.
    writer.GetCachedWriter().CompleteWriting();
    DeleteObjectNow(mesh);
    return bytes;
}

void BM_ReadMesh(benchmark::State& state) {
    const dynamic_array<uint8_t> bytes = StoredMesh(int(state.range(0)));
    for (auto _ : state) {
        // Creating and deleting the mesh is part of the timed work, equally for both settings, so
        // the ratio is slightly closer to 1 than for the transfer alone.
        Mesh* mesh = CreateObjectAtRuntime<Mesh>();
        MemoryCacheReader source(bytes);
        StreamReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        mesh->VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();
        benchmark::DoNotOptimize(mesh->GetVertexCount());
        DeleteObjectNow(mesh);
    }
    // Reports the size next to the time, so that the cost of reading can be weighed against the
    // bytes saved.
    state.counters["stored_bytes"] = double(bytes.size());
    state.SetItemsProcessed(state.iterations() * 65000);
}
BENCHMARK(BM_ReadMesh)->Arg(0)->Arg(1)->ArgName("compression")->Unit(benchmark::kMillisecond);

}  // namespace
