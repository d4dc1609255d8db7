// The object events that change the material grid: objects filling the ground under them
// while they load, the food's algae, mystery caves stamping their material and the algae
// eaten or burnt by fluid.

#include "World.h"
#include "WorldObjectEffects.h"

#include "Interactive/AlgaeHider.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/MysteryCave.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"

#include <algorithm>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// The image constants here are the last argument of ObjectEffects::add and pick the particle
// picture for the algae effects below.
const int kMurkyBubbleImage = 23;
const int kSludgeBubbleImage = 24;
// First of three consecutive steam images: the code adds std::rand() % 3 to it, so images 25, 26
// and 27 must all be steam.
const int kSteamImage = 25;
// The two sound constants serve both as the argument of _touchAlgaeSound and as the index into
// mAlgaeSoundTimes, so the two must keep the same numbering.
const size_t kAlgaeKillSound = 1;
const size_t kAlgaeHardenSound = 2;

}  // namespace

// Walks the cells under the object's bounding box and writes the material into those whose
// position lies inside the object's real shape. With overwrite false only empty cells are filled,
// so material that is already there survives.
void World::_fillMaterialGridUsingObjectShape(InteractiveObject* object, MaterialType material, bool overwrite) {
    if (!mGrid || !mMaterialGrid) {
        return;
    }
    const AABB& box = object->getAABB();
    const GridCell from = mGrid->getCellForPos(box.min);
    const GridCell to = mGrid->getCellForPos(box.max);
    // The row number may rise or fall between the two box corners, so the walk takes its direction
    // from them. With from.yDiv 7 and to.yDiv 4 it visits 7, 6, 5 and 4. The end test sits after
    // the row's work, so a box that lies in a single row is still handled once.
    const int rowStep = to.yDiv >= from.yDiv ? 1 : -1;
    for (int y = from.yDiv;; y += rowStep) {
        for (int x = std::min(from.xDiv, to.xDiv); x <= std::max(from.xDiv, to.xDiv); ++x) {
            const GridCell cell(x, y);
            int shape = -1;
            // The box may reach past the edge of the grid. The inside test has to come first,
            // because _cellInfo below is called for the cells that pass.
            if (!_isInsideGrid(cell) || !object->contains(mGrid->getCellPos(cell), shape)) {
                continue;
            }
            MaterialInfo& info = _cellInfo(cell);
            if (!overwrite && info.material != MT_Empty) {
                continue;
            }
            info.material = static_cast<unsigned char>(material);
            // The cell starts afresh: hits counted against the former material must not carry
            // over, and an algae or coal dot belonging to it must not stay on top of the new one.
            info.hitCount = 0;
            _removeAlgaeDot(cell);
            _removeCoalDot(cell);
        }
        if (y == to.yDiv) {
            break;
        }
    }
}

// Turns one cell into algae and adds its dot, keeping grid and dots in step. It checks nothing
// itself, so the caller must have made sure that the material grid exists and that the cell is
// usable.
void World::_placeAlgae(const GridCell& cell) {
    MaterialInfo& info = _cellInfo(cell);
    info.material = MT_Algae;
    info.hitCount = 0;
    _addAlgaeDot(cell);
}

// Gives the food its algae in two passes: first in empty cells inside its own shape, then, if that
// is not enough, in the closest empty cells around its centre. Cells the food already holds count
// towards the wanted number, so a food that wants 10 and holds 4 gets at most 6 more.
void World::_addAlgaeHiderAlgaeDots(AlgaeHider* food) {
    const int wanted = food->getAlgaeCount();
    if (!mGrid || !mMaterialGrid || wanted <= 0) {
        return;
    }
    const AABB& box = food->getAABB();
    const GridCell from = mGrid->getCellForPos(box.min);
    const GridCell to = mGrid->getCellForPos(box.max);
    const int rowStep = to.yDiv >= from.yDiv ? 1 : -1;
    // The size is read again before each row and each column, so the walk stops in the middle of a
    // row once the count is reached.
    for (int y = from.yDiv; static_cast<int>(food->getAlgaeCells().size()) < wanted; y += rowStep) {
        for (int x = std::min(from.xDiv, to.xDiv);
             x <= std::max(from.xDiv, to.xDiv) && static_cast<int>(food->getAlgaeCells().size()) < wanted; ++x) {
            const GridCell cell(x, y);
            int shape = -1;
            if (!_isInsideGrid(cell) || _materialAt(cell) != MT_Empty ||
                !food->contains(mGrid->getCellPos(cell), shape)) {
                continue;
            }
            // The cell becomes algae only if the food's list really grew. Otherwise the grid would
            // show algae that the food does not know about.
            const size_t before = food->getAlgaeCells().size();
            food->addAlgae(cell);
            if (food->getAlgaeCells().size() > before) {
                _placeAlgae(cell);
            }
        }
        if (y == to.yDiv) {
            break;
        }
    }
    const GridCell centre = mGrid->getCellForPos(box.getCenter());
    if (!_isInsideGrid(centre)) {
        return;
    }
    while (static_cast<int>(food->getAlgaeCells().size()) < wanted) {
        // The search asks for MT_Empty, so each cell found must be turned into algae before the
        // next round, or the same cell could come back again. A result equal to the centre ends
        // the loop, and the food then keeps fewer algae than wanted.
        const GridCell nearest = _getClosestGridCell(centre, 20, MT_Empty);
        if (nearest == centre) {
            break;
        }
        food->addAlgae(nearest);
        _placeAlgae(nearest);
    }
}

// Writes the cave's material into every grid cell whose position lies in shape 0 of the cave,
// replacing what was there, and flags the cell for redraw. At least one shape is required because
// shape 0 is used without a further test.
void World::_stampCave(MysteryCave* cave) {
    if (!mGrid || !mMaterialGrid || cave->getShapeCount() < 1) {
        return;
    }
    const AABB& box = cave->getAABB();
    const GridCell topLeft = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell bottomRight = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    const int lastColumn = mGrid->getNumDivWidth() - 1;
    const int lastRow = mGrid->getNumDivHeight() - 1;
    // The range is one cell wider than the box on each side and then clamped to the grid, so the
    // cells need no inside test. A box over columns 0 to 5 in a grid of 40 columns scans columns 0
    // to 6.
    for (int y = clampi(std::min(topLeft.yDiv, bottomRight.yDiv) - 1, 0, lastRow);
         y <= clampi(std::max(topLeft.yDiv, bottomRight.yDiv) + 1, 0, lastRow); ++y) {
        for (int x = clampi(topLeft.xDiv - 1, 0, lastColumn); x <= clampi(bottomRight.xDiv + 1, 0, lastColumn); ++x) {
            const GridCell cell(x, y);
            if (!cave->shapeContains(mGrid->getCellPos(cell), 0)) {
                continue;
            }
            _cellInfo(cell).material = static_cast<unsigned char>(cave->getMaterial());
            _flagCellForRedraw(cell);
        }
    }
}

// Handles two kinds of report: type 4 burns the whole food, type 3 removes the single cell named
// in the report. Other types are ignored. The pointer is cast without a check, so it must point to
// AlgaeHiderCallbackParameters.
void World::_algaeHiderCallback(void* parameters) {
    const AlgaeHider::AlgaeHiderCallbackParameters& report =
        *static_cast<AlgaeHider::AlgaeHiderCallbackParameters*>(parameters);
    if (report.type == 4) {
        _burnAlgae(report.food);
        return;
    }
    if (report.type != 3 || !_isInsideGrid(report.cell)) {
        return;
    }
    _clearCell(report.cell);
    // When several cells go at once, the cell is cleared without sound or particles.
    if (report.multiple) {
        return;
    }
    const Vector2 c = mGrid->getCellPos(report.cell);
    _touchAlgaeSound(kAlgaeKillSound, 0.001f);
    // The time is set, not added to, so a quick series of kills restarts the same length instead
    // of piling up.
    if (kAlgaeKillSound < mAlgaeSoundTimes.size()) {
        mAlgaeSoundTimes[kAlgaeKillSound] = ALGAE_KILL_PLAY_LENGTH;
    }
    // Each random value is drawn in its own statement. C++ leaves the order in which call
    // arguments are evaluated open, so drawing them inside the call could change which value gets
    // which number.
    const float bubbleSize = randomRange(2.0f, 4.0f);
    const float bubbleLife = randomRange(0.6f, 0.7f);
    const float bubbleSpin = ObjectEffects::randomSpin(30, 30);
    const float bubbleAngle = static_cast<float>(std::rand() % 360);
    ObjectEffects::add(mEffectParticles.get(), c, c, bubbleAngle, Vector2(bubbleSize, bubbleSize), bubbleLife,
                       bubbleSpin, kMurkyBubbleImage);
    const Vector2 rise(0.0f, randomRange(-0.225f, -0.15f));
    const float steamSize = randomRange(2.0f, 4.0f);
    const float steamLife = randomRange(0.6f, 0.7f);
    const float steamSpin = ObjectEffects::randomSpin(30, 30);
    const float steamAngle = static_cast<float>(std::rand() % 360);
    const int image = kSteamImage + std::rand() % 3;
    ObjectEffects::add(mEffectParticles.get(), c, c + rise, steamAngle, Vector2(steamSize, steamSize), steamLife,
                       steamSpin, image);
}

// Hardens the food into a disc of rock and clears the rest of its bounding box. Neither branch
// looks at the material a cell held before, so everything under the box is replaced.
void World::_burnAlgae(AlgaeHider* food) {
    if (!food || !mGrid || !mMaterialGrid) {
        return;
    }
    const AABB& box = food->getAABB();
    const Vector2 p = food->getWorldPosition();
    const Vector2 size = box.getSize();
    // Half the shorter side keeps the disc inside the box's smaller extent. A box of 6 by 4 gives
    // a radius of 2: a cell at distance 2 from the food's position turns to rock, one at 2.5 is
    // cleared.
    const float r = minf(size.x, size.y) / 2.0f;
    const GridCell first = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell last = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    for (int y = std::min(first.yDiv, last.yDiv); y <= std::max(first.yDiv, last.yDiv); ++y) {
        for (int x = std::min(first.xDiv, last.xDiv); x <= std::max(first.xDiv, last.xDiv); ++x) {
            const GridCell cell(x, y);
            if (!_isInsideGrid(cell)) {
                continue;
            }
            const Vector2 centre = mGrid->getCellPos(cell);
            if ((centre - p).length() > r) {
                _clearCell(cell);
                continue;
            }
            // The material changes first, then the redraw flag and the removal of the dot make the
            // picture follow it. Without the removal an algae dot would remain on the rock.
            _cellInfo(cell).material = MT_Rock;
            _flagCellForRedraw(cell);
            _removeAlgaeDot(cell);
            _touchAlgaeSound(kAlgaeHardenSound, 0.05f);
            if (kAlgaeHardenSound < mAlgaeSoundTimes.size()) {
                mAlgaeSoundTimes[kAlgaeHardenSound] = ALGAE_HARDEN_PLAY_LENGTH;
            }
            const float bubbleSize = randomRange(2.0f, 4.0f);
            const float bubbleLife = randomRange(0.6f, 0.7f);
            const float bubbleSpin = ObjectEffects::randomSpin(30, 30);
            ObjectEffects::add(mEffectParticles.get(), centre, centre, 0.0f, Vector2(bubbleSize, bubbleSize), bubbleLife,
                               bubbleSpin, kSludgeBubbleImage);
            // Two puffs of steam join the one bubble, so each hardened cell adds three particles;
            // 12 such cells add 36.
            for (int steam = 0; steam < 2; ++steam) {
                const Vector2 rise(0.0f, randomRange(-0.225f, -0.15f));
                const float steamSize = randomRange(3.0f, 5.0f);
                const float steamLife = randomRange(0.6f, 0.7f);
                const float steamSpin = ObjectEffects::randomSpin(90, 90);
                const int image = kSteamImage + std::rand() % 3;
                ObjectEffects::add(mEffectParticles.get(), centre, centre + rise, 0.0f, Vector2(steamSize, steamSize),
                                   steamLife, steamSpin, image);
            }
        }
    }
}

}  // namespace Cascadoria
