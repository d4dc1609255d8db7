/*
 * Puts grids, uploaded vertex buffers, particles and objects straight into a world's private
 * members, so drawing code finds its input without a level. The block grid comes first: the mesh
 * setters look up a block's cell in the buffer maps created along with it. Both setters share one
 * upload step and then differ in the vertex layout they record. Buffer uploads are real OpenGL ES
 * calls, so a context must be current when a mesh is set.
 */
#pragma once

#include "GameConstants.h"
#include "World.h"

#include "Graphics/OpenGL/VertexFormats.h"
#include "Graphics/Particles/ParticleSet.h"

#include <GLES/gl.h>

#include <vector>

namespace Cascadoria {

// Gives a world the drawn state that level loading and the ground meshes would leave, so
// that drawing can be tested without a level.
struct WorldDrawingTestAccess {
    typedef Vorlane::SharedPtr<Vorlane::Texture> TexturePtr;

    // Vis blocks of the given world size, the first one's upper-left corner at origin.
    static void giveVisBlocks(World& world, const Vorlane::Vector2& origin, const Vorlane::Vector2& blockSize,
                              int columns, int rows) {
        // The height is negative because the grid runs downward from its upper-left corner. Blocks
        // of 25.6 x 25.6 in 2 columns and 1 row give a width of 51.2 and a height of -25.6.
        world.mVisGrid.reset(new Grid(origin, blockSize.x * columns, -blockSize.y * rows, columns, rows));
        // Both buffer grids take the same columns and rows as the block grid, so one GridCell
        // addresses a block in all three.
        world.mFillVBOs.reset(new World::VBOGrid(columns, rows));
        world.mEdgeVBOs.reset(new World::VBOGrid(columns, rows));
    }

    // A block's fill mesh for a material, as the mesh builder uploads it.
    static void setFill(World& world, const GridCell& block, int material,
                        const std::vector<Vorlane::PositionTextureVert>& vertices) {
        // Indexing by material creates the entry if the block has none yet. The block grid must
        // have been given before.
        World::VBOData& data = world.mFillVBOs->getValueForGridCell(block)[material];
        _upload(data, vertices.data(), vertices.size() * sizeof(vertices[0]), static_cast<int>(vertices.size()));
        data.arrays.bind();
        data.arrays.setVertexPointer(2, GL_FLOAT, 16, reinterpret_cast<const void*>(0));
        // The vertex is two position floats at byte 0 and two texture floats at byte 8, 16 bytes
        // in all. The pointer arguments are offsets into the buffer, not addresses.
        data.arrays.setTexCoordPointer(2, GL_FLOAT, 16, reinterpret_cast<const void*>(8));
        data.arrays.unbind();
    }

    // Same path as setFill, but into the edge buffers and with a coloured vertex.
    static void setOutline(World& world, const GridCell& block, int material,
                           const std::vector<Vorlane::PositionColorVert>& vertices) {
        World::VBOData& data = world.mEdgeVBOs->getValueForGridCell(block)[material];
        _upload(data, vertices.data(), vertices.size() * sizeof(vertices[0]), static_cast<int>(vertices.size()));
        data.arrays.bind();
        data.arrays.setVertexPointer(2, GL_FLOAT, 12, reinterpret_cast<const void*>(0));
        // The colour is four bytes after the two position floats, so the stride is 8 + 4 = 12.
        data.arrays.setColorPointer(4, GL_UNSIGNED_BYTE, 12, reinterpret_cast<const void*>(8));
        data.arrays.unbind();
    }

    // Replaces any earlier set, so a reference from a previous call must not be used afterwards.
    static Vorlane::ParticleSet& giveGlowParticles(World& world) {
        world.mGlowParticles.reset(new Vorlane::ParticleSet(15));
        return *world.mGlowParticles;
    }
    // The world owns what it is given.
    static void addObject(World& world, InteractiveObject* object) { world.mObjects.push_back(object); }
    // The live containers are returned, so changes made through these references are what the
    // world draws from next.
    static std::map<GridCell, World::AlgaeDot>& algaeDots(World& world) { return world.mAlgaeDots; }
    static std::map<GridCell, World::CoalDot>& coalDots(World& world) { return world.mCoalDots; }
    static std::vector<TexturePtr>& effectTextures(World& world) { return world.mEffectTextures; }
    static void setBackgroundScale(World& world, float scale) { world.mBGUVScale = scale; }
    static Vorlane::Rect backgroundWindow(const World& world, const TexturePtr& texture,
                                          const Vorlane::Vector2& cameraPos, const Vorlane::Vector2& cameraSize) {
        return world._backgroundWindow(texture, cameraPos, cameraSize);
    }

private:
    // The buffer name has to exist before the vertex arrays are created from it. glBufferData
    // copies the bytes, so the caller's vector may go away afterwards. The count is in vertices:
    // four fill vertices are 64 bytes but a vertexCount of 4.
    static void _upload(World::VBOData& data, const void* vertices, size_t bytes, int count) {
        glGenBuffers(1, &data.bufferId);
        data.arrays.create(data.bufferId);
        glBindBuffer(GL_ARRAY_BUFFER, data.bufferId);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        data.vertexCount = count;
    }
};

}  // namespace Cascadoria
