/*
 * Gives tests static functions that reach straight into a World's grids, buffers, fluids and
 * underscore methods; the struct keeps no state of its own, so everything lives in the World
 * passed in. giveGround comes first, since it makes the bounds and grids that the other functions
 * use. giveBuffers and giveFluids then add GL buffers and a fluid system where a test needs them.
 * After that a test runs one of the forwarded operations and reads the outcome back through map,
 * info, the redraw flags or a StripPass.
 */
#pragma once

#include "Fluids.h"
#include "GameConstants.h"
#include "World.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/AABB.h"

#include <GLES/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace Cascadoria {

// Lays a level's ground into a world from a small text map, the way level loading lays it
// from the level picture, and reaches the world's ground operations for tests.
//
// Map characters, row 0 on top: '.' empty, 'd' dirt, 'r' rock, 'h' highlight rock, 's'
// shadow rock, 'a' algae, 'c' coal, 'x' the solid marker.
struct GroundTestAccess {
    // An unlisted character counts as empty, so a typing slip in a map leaves a hole and raises no
    // error.
    static int materialForChar(char c) {
        switch (c) {
            case 'd': return CascadoriaConstants::MT_Dirt;
            case 'r': return CascadoriaConstants::MT_Rock;
            case 'h': return CascadoriaConstants::MT_RockHilight;
            case 's': return CascadoriaConstants::MT_RockShadow;
            case 'a': return CascadoriaConstants::MT_Algae;
            case 'c': return CascadoriaConstants::MT_Coal;
            case 'x': return CascadoriaConstants::MT_Solid;
            default: return CascadoriaConstants::MT_Empty;
        }
    }
    // The index in the string is the material's number, so its order has to follow the values of
    // the MT_ constants: 2 gives 'r'. A new material needs a character here and a case in
    // materialForChar, or maps no longer read back as they were laid. Numbers outside 0 to 7 give
    // '?'.
    static char charForMaterial(int material) {
        static const char chars[] = ".drhsacx";
        return material >= 0 && material < 8 ? chars[material] : '?';
    }

    // The grid, its vis blocks, the scratch grids and the strip buffers, centred on the origin.
    static void giveGround(World& world, const std::vector<std::string>& rows, float cellSize = 0.8f) {
        const int h = static_cast<int>(rows.size());
        // Row 0 sets the width for the whole map, so every other row must be at least as long;
        // characters beyond that width are ignored.
        const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
        // A map of 10 by 5 cells at 0.8 measures 8 by 4, so half is (4, 2) and the bounds run from
        // (-4, -2) to (4, 2).
        const Vorlane::Vector2 half(w * cellSize * 0.5f, h * cellSize * 0.5f);
        world.mBounds = Vorlane::AABB(-half, half);
        // The origin is the top left corner and the grid's height is negative, so row 0 lies on
        // top and y falls as the row number grows.
        const Vorlane::Vector2 origin(-half.x, half.y);
        world.mGrid.reset(new Grid(origin, w * cellSize, -(h * cellSize), w, h));
        world.mMaterialGrid.reset(new IndexGrid<World::MaterialInfo>(w, h));
        world.mQuadCoverage.reset(new IndexGrid<int>(w, h));
        // Rounds down and adds one, so a partly filled last block is still covered. With blocks of
        // 32 cells, 40 cells give 2 blocks, and 64 give 3, the last of them without ground.
        const int visW = (w >> CascadoriaConstants::VIS_BLOCK_SHIFT_SIZE) + 1;
        const int visH = (h >> CascadoriaConstants::VIS_BLOCK_SHIFT_SIZE) + 1;
        // The 32 is the block's side in cells and has to agree with VIS_BLOCK_SHIFT_SIZE, which
        // sets the block counts above; if one changes alone, blocks and cells no longer line up.
        world.mVisGrid.reset(new Grid(origin, cellSize * visW * 32, -(cellSize * visH * 32), visW, visH));
        world.mVisRedrawFlags.reset(new IndexGrid<int>(visW, visH));
        world.mFillVBOs.reset(new World::VBOGrid(visW, visH));
        world.mEdgeVBOs.reset(new World::VBOGrid(visW, visH));
        world._createStripBuffers();
        // Replaces the whole list, so dirt is the one diggable material until a test changes it.
        // To remove others, name them in a call to clear.
        world.mDiggableMaterials.assign(1, CascadoriaConstants::MT_Dirt);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                World::MaterialInfo& info = world.mMaterialGrid->getValueForGridCell(GridCell(x, y));
                info.material = static_cast<unsigned char>(materialForChar(rows[y][x]));
                info.closestEdgeIndex = -1;
                info.hitCount = 0;
                // Every filled cell begins as interior, even one at the rim of the ground; the
                // collision functions further down are there to be run on this starting state.
                info.collisionStatus = info.material != CascadoriaConstants::MT_Empty ? World::CS_Interior : World::CS_Free;
                info.collisionLayer = 3;
            }
        }
        // A second pass, begun once every cell has its material, so that no edge type is worked
        // out on a half-laid map.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                world._assignEdgeTypes(GridCell(x, y));
            }
        }
    }

    // The fill buffers of materials 1 to 4 and the rim buffers of dirt and rock in every
    // block, as level loading makes them. Needs a current GL context.
    static void giveBuffers(World& world) {
        // The buffer grids come from giveGround, so the ground must be laid before this runs.
        const int blocks = world.mFillVBOs->getNumCells();
        for (int block = 0; block < blocks; ++block) {
            for (int material = 1; material <= 4; ++material) {
                // Each block holds a std::map keyed by material, so the brackets create the entry
                // on first use. Materials without a buffer stay absent, which buffersOf reports as
                // an empty list.
                makeBuffer(world.mFillVBOs->getValueForIndex(block)[material],
                           CascadoriaConstants::MATERIAL_FILL_MAX_VERTS * 16);
            }
            for (int material = 1; material <= 2; ++material) {
                makeBuffer(world.mEdgeVBOs->getValueForIndex(block)[material],
                           CascadoriaConstants::MATERIAL_EDGE_MAX_VERTS * 12);
            }
        }
    }
    // The id must be generated before arrays.create, which is given it. The null data pointer only
    // reserves the storage, so the contents are undefined until vertices are written. Binding 0
    // afterwards matters because a buffer left bound would make later client-side vertex pointers
    // count as offsets into it.
    static void makeBuffer(World::VBOData& buffer, int bytes) {
        glGenBuffers(1, &buffer.bufferId);
        glBindBuffer(GL_ARRAY_BUFFER, buffer.bufferId);
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        buffer.arrays.create(buffer.bufferId);
    }

    // Takes the level's bounds from giveGround, so call that first. The world keeps the system and
    // a second call replaces it, so drop any reference from an earlier call.
    static Fluids& giveFluids(World& world) {
        world.mFluids.reset(new Fluids(CascadoriaConstants::NUM_PARTICLES, world.mBounds));
        return *world.mFluids;
    }
    // Replaces the debris set in the same way, so a reference from an earlier call must not be
    // used again. A small capacity lets a test work with a set that is soon full.
    static Vorlane::ParticleSet& giveDebris(World& world, unsigned int capacity = 500) {
        world.mEffectParticles.reset(new Vorlane::ParticleSet(capacity));
        return *world.mEffectParticles;
    }

    // The map as it stands, in the characters above.
    static std::vector<std::string> map(const World& world) {
        // Uses the grid's own size, so the result has the same shape as the rows given to
        // giveGround and can be compared with them directly after an operation.
        std::vector<std::string> rows;
        for (int y = 0; y < world.mMaterialGrid->getYNumDiv(); ++y) {
            std::string row;
            for (int x = 0; x < world.mMaterialGrid->getXNumDiv(); ++x) {
                row += charForMaterial(world.mMaterialGrid->getValueForGridCell(GridCell(x, y)).material);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Returns the cell itself and no copy, so writing through the reference changes the world.
    // Coordinates are handed on unchecked; keep them inside the map.
    static World::MaterialInfo& info(World& world, int x, int y) {
        return world.mMaterialGrid->getValueForGridCell(GridCell(x, y));
    }
    static int material(World& world, int x, int y) { return info(world, x, y).material; }
    // Changes the material alone. Edge types, collision status and redraw flags stay as they were,
    // so call assignEdgeTypes for the cells concerned when a test depends on them. The value is
    // narrowed to a byte, so 256 would be stored as 0.
    static void setMaterial(World& world, int x, int y, int material) {
        info(world, x, y).material = static_cast<unsigned char>(material);
    }
    static const Grid& grid(const World& world) { return *world.mGrid; }
    static Vorlane::Vector2 cellCentre(const World& world, int x, int y) {
        return world.mGrid->getCellPos(GridCell(x, y));
    }

    static IndexGrid<int>& redrawFlags(World& world) { return *world.mVisRedrawFlags; }
    static int flaggedBlocks(World& world) {
        int flagged = 0;
        for (int i = 0; i < world.mVisRedrawFlags->getNumCells(); ++i) {
            // The comparison adds 0 or 1, so a block counts once whatever its flag holds: flags 0,
            // 1 and 4 give 2.
            flagged += world.mVisRedrawFlags->getValueForIndex(i) != 0;
        }
        return flagged;
    }
    // Call it before the operation under test, so that flaggedBlocks then counts just what that
    // operation flagged.
    static void clearRedrawFlags(World& world) { world.mVisRedrawFlags->setGridMemoryToZero(); }

    // This and the next three return the world's own containers, so a test can plant or erase
    // entries as well as read them.
    static std::map<GridCell, World::AlgaeDot>& algaeDots(World& world) { return world.mAlgaeDots; }
    static std::map<GridCell, World::CoalDot>& coalDots(World& world) { return world.mCoalDots; }
    static std::map<int, World::TouchOwner>& touchOwners(World& world) { return world.mTouchOwners; }
    static std::vector<World::TouchEvent>& touchEvents(World& world) { return world.mTouchEvents; }
    static int diggingFinger(const World& world) { return world.mDiggingFinger; }
    static int dugStrokes(const World& world) { return world.mDugStrokes; }
    static bool hasDug(const World& world) { return world.mHasDug; }
    static float rockScrapeTime(const World& world) { return world.mRockScrapeTime; }
    static int plopsThisStep(const World& world) { return world.mPlopsThisStep; }
    static bool levelHasLostRodur(const World& world) { return world.mLevelHasLostRodur; }
    static float rodurExitTime(const World& world) { return world.mRodurExitTime; }
    static void setRodurExitTime(World& world, float time) { world.mRodurExitTime = time; }
    static float steamSoundTime(const World& world) { return world.mSteamSoundTime; }
    static bool hasSolidifiedAlgae(const World& world) { return world.mHasSolidifiedAlgae; }
    // Sets both flags on every call, so a test that wants to change one has to pass the other's
    // present value again.
    static void setLevelFlags(World& world, bool bonus, bool mystery) {
        world.mBonusLevel = bonus;
        world.mMysteryLevel = mystery;
    }
    static void setTopPiece(World& world, bool shown, float size) { world.setTopPieceDimensions(shown, size); }
    static void addObject(World& world, InteractiveObject* object) { world.mObjects.push_back(object); }
    static std::vector<World::VBOData*> buffersOf(World& world, const GridCell& block, int material, bool fill) {
        // Both maps are keyed by material number, and fill chooses between the block's interior
        // and its rim.
        std::map<int, World::VBOData>& buffers =
            fill ? world.mFillVBOs->getValueForGridCell(block) : world.mEdgeVBOs->getValueForGridCell(block);
        // Searches with find, since the brackets would create the missing entry and change what is
        // being tested. The result holds one pointer or none, and the pointer stays good as long
        // as the entry remains in the map.
        auto found = buffers.find(material);
        return found == buffers.end() ? std::vector<World::VBOData*>() : std::vector<World::VBOData*>{&found->second};
    }

    // The world's ground operations.
    static void processTouches(World& world) { world._processTouchEvents(); }
    // Passes only the two ends of the stroke and leaves radius and materials to the world, while
    // clear has the test choose them.
    static World::RemovedMaterials dig(World& world, const Vorlane::Vector2& a, const Vorlane::Vector2& b) {
        return world._clearMaterialInCapsule(a, b);
    }
    static World::RemovedMaterials clear(World& world, const Vorlane::Vector2& a, const Vorlane::Vector2& b,
                                         float radius, const std::vector<int>& materials, bool snap = false) {
        return world._clearMaterialInCapsule(a, b, radius, materials, true, true, snap);
    }
    static void clearCell(World& world, int x, int y) { world._clearCell(GridCell(x, y)); }
    // Always passes the full size of the ground as the limits, so a test cannot narrow the area
    // here.
    static bool expandTunnel(World& world, int x, int y, World::Direction direction) {
        return world._expandTunnel(GridCell(x, y), direction, world.mMaterialGrid->getXNumDiv(),
                                   world.mMaterialGrid->getYNumDiv());
    }
    // Takes a plain int, as material() returns it, and casts it without a check, so pass one of
    // the MT_ values. The same holds for plopOntoGrid3x3.
    static void pasteOntoGrid3x3(World& world, int material, int x, int y) {
        world._pasteOntoGrid3x3(static_cast<CascadoriaConstants::MaterialType>(material), x, y);
    }
    static void plopOntoGrid3x3(World& world, int material, int x, int y) {
        world._plopOntoGrid3x3(static_cast<CascadoriaConstants::MaterialType>(material), x, y);
    }
    static void addAlgaeDot(World& world, int x, int y) { world._addAlgaeDot(GridCell(x, y)); }
    static void addCoalDot(World& world, int x, int y) { world._addCoalDot(GridCell(x, y)); }
    static void flagCell(World& world, int x, int y) { world._flagCellForRedraw(GridCell(x, y)); }
    static bool isMaterialInCircle(World& world, const Vorlane::Vector2& at, float radius, int material) {
        return world._isMaterialInCircle(at, radius, material);
    }
    // object is passed by reference, so the lookup can set it beside the owner it returns.
    static int touchOwnerFor(World& world, const Vorlane::Vector2& at, void*& object) {
        return world._getTouchOwnerForPos(at, object);
    }
    static void assignEdgeTypes(World& world, int x, int y) { world._assignEdgeTypes(GridCell(x, y)); }
    static int contourValue(World& world, int x, int y) { return world._getGridContourValue(GridCell(x, y)); }
    // Unlike contourValue, this passes the grid's size and a ConsiderSameRockOutline policy, which
    // decides which cells count as the same.
    static int rockOutlineValue(World& world, int x, int y) {
        return world._getGridEdgeValue(GridCell(x, y), world.mMaterialGrid->getXNumDiv(),
                                       world.mMaterialGrid->getYNumDiv(), ConsiderSameRockOutline());
    }
    // This and the next two are called on the class, so they need no world and no ground.
    static World::Direction turn(World::Direction d, World::TurnDirection t) { return World::_turn(d, t); }
    static GridCell move(const GridCell& c, World::Direction d, int n) { return World::_move(c, d, n); }
    static int straightAfter(int previous, World::MovementDirection d) {
        return World::_getEdgeTypeStraightAfterMe(previous, d);
    }

    static void calculateCollisionGrid(World& world, const GridCell& min, const GridCell& max) {
        world._calculateCollisionGrid(min, max);
    }
    static void resetColStatus(World& world, const GridCell& block) { world._resetColStatusForVisBlock(block); }
    static void closestEdgeCells(World& world, const GridCell& block) {
        world._calculateClosestEdgeCellsForVisBlock(block);
    }
    // Works with the world's own vertex lists, so what it leaves there is not seen in a StripPass;
    // buildBlock uses the test's lists.
    static void createCollision(World& world, const GridCell& block) {
        world.createCollisionForGrid(world.mFillVerts, world.mEdgeVerts, block);
    }
    // To test a particle in motion, call notePathStarts, then move the particle, then call this,
    // so that its step runs from the old place to the new one.
    static void resolveParticleCollisions(World& world) { world._resolveParticleCollisions(); }
    // The particles' steps begin where they stand now.
    static void notePathStarts(World& world) { world._notePathStarts(); }
    static void freezeFluids(World& world) { world._freezeFluids(); }
    static GridCell closestCell(World& world, const GridCell& c, int radius, int material) {
        return world._getClosestGridCell(c, radius, material);
    }
    static GridCell closestCellAlongPath(World& world, const GridCell& from, const GridCell& to, int material) {
        return world._getClosestGridCellAlongPath(from, to, material);
    }
    static void considerOutline(World& world, const GridCell& cell, const Vorlane::Vector2& a,
                                const Vorlane::Vector2& b, int layer) {
        world._considerOutlineForCollision(cell, a, b, static_cast<CascadoriaConstants::CollisionLayer>(layer));
    }

    // One strip pass over the range, the result in the lists and the last strip's positions.
    struct StripPass {
        // strips and buildBlock hand over both lists without emptying them, so use a fresh
        // StripPass for each pass whose vertices are to be counted alone.
        std::vector<Vorlane::PositionTextureVert> fill;
        std::vector<Vorlane::PositionColorVert> outline;
    };
    // A template because the policy's type varies from test to test; it decides which cells belong
    // together, while flag, mode and layer go to the world as given.
    template <typename Policy>
    static void strips(World& world, const GridCell& from, const GridCell& to, int material, Policy policy,
                       World::EdgeTypeFlag flag, int mode, int layer, StripPass& pass) {
        world._processSmoothingStrips(from, to, material, policy, flag, pass.fill, pass.outline, mode,
                                      static_cast<CascadoriaConstants::CollisionLayer>(layer), -1);
    }
    // These two counts belong to the world, not to the StripPass, so read them straight after the
    // pass, before another one can overwrite them.
    static int stripCellCount(const World& world) { return world.mEdgeStripCellCount; }
    static int stripPointCount(const World& world) { return world.mEdgeStripPointCount; }

    // Builds one material of one block into the test's lists, so a block with dirt and rock takes
    // two calls.
    static void buildBlock(World& world, const GridCell& block, int material, StripPass& pass) {
        world.createPolygonsForGrid(pass.fill, pass.outline, block,
                                    static_cast<CascadoriaConstants::MaterialType>(material));
    }
};

}  // namespace Cascadoria
