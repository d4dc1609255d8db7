/*
 * Queued finger events become either digging in the material grid or input for interactive
 * objects. The public handlers only append to the queue; _processTouchEvents later replays it in
 * order, and a press binds its finger to the ground or to one object, which decides where the
 * following moves go. Ground strokes clear diggable cells in a capsule, flag blocks for redraw,
 * drive debris and sounds, and then recheck nearby collectibles. The exposed state set there feeds
 * back into touch picking, since a collectible that is not fully exposed cannot own a touch.
 */
#include "World.h"
#include "WorldEffects.h"

#include "Interactive/Collectible.h"
#include "Interactive/InteractiveObject.h"

#include "Graphics/Particles/ParticleSet.h"
#include "Math/MathHelpers.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const int kTouchDown = 0;
const int kTouchMoved = 1;
const int kTouchUp = 2;

// Cells within this many of a vis block's border also rebuild the neighbouring block.
const int kRedrawBorderBand = 10;

enum SoundState : int { SS_Playing = 0, SS_Paused = 1, SS_Stopped = 2 };

// Can be called on each digging step: a sound that is already playing matches neither branch and
// carries on without a restart. A null sound is ignored.
template <typename Sound>
void playOrResume(Sound& sound) {
    if (!sound) {
        return;
    }
    const int state = sound->getState();
    if (state == SS_Stopped) {
        sound->play(1.0f);
    } else if (state == SS_Paused) {
        sound->resume();
    }
}

// Pauses instead of stopping, so that the next playOrResume takes the resume branch.
template <typename Sound>
void pauseIfPlaying(Sound& sound) {
    if (sound && sound->getState() == SS_Playing) {
        sound->pause();
    }
}

}  // namespace

// Touch queue

void World::handleTouchDown(int finger, const Vector2& position) {
    mTouchEvents.push_back(TouchEvent(kTouchDown, finger, position, position));
}

void World::handleTouchMoved(int finger, const Vector2& position, const Vector2& previousPosition) {
    mTouchEvents.push_back(TouchEvent(kTouchMoved, finger, position, previousPosition));
}

void World::handleTouchUp(int finger, const Vector2& position) {
    mTouchEvents.push_back(TouchEvent(kTouchUp, finger, position, position));
}

// The queue is emptied only after the last event, because _noteDirtDug counts over the whole batch
// while it is being worked through.
void World::_processTouchEvents() {
    for (const TouchEvent& event : mTouchEvents) {
        switch (event.type) {
            case kTouchDown: _processTouchDown(event); break;
            case kTouchMoved: _processTouchMoved(event); break;
            case kTouchUp: _processTouchUp(event); break;
            default: break;
        }
    }
    mTouchEvents.clear();
}

// The first finger to dig dirt claims mDiggingFinger, where -1 means nobody, and holds it until
// its own touch up. After that, only a fresh press or another finger leads to the achievement
// test; further moves by the claiming finger just mark the stroke.
void World::_noteDirtDug(int finger, bool pressed) {
    if (mDiggingFinger == -1) {
        mDiggingFinger = finger;
    } else if (pressed || mDiggingFinger != finger) {
        // Counts handled and still pending events alike, whichever finger sent them. A down and a
        // move in one batch make 2 and report the achievement; a lone down makes 1 and does not.
        const auto digs = std::count_if(mTouchEvents.begin(), mTouchEvents.end(), [](const TouchEvent& event) {
            return event.type == kTouchDown || event.type == kTouchMoved;
        });
        if (digs > 1) {
            AchievementManager::getInstancePtr()->reportAchievement("ACH_EFFICIENT_CUT", 100.0f, true);
        }
    }
    mStrokeDugDirt = true;
}

void World::_processTouchDown(const TouchEvent& event) {
    // A press can arrive for an id that is still tracked. Its object gets a touch up first,
    // because the entry is overwritten at the end of this method.
    auto owned = mTouchOwners.find(event.touchId);
    if (owned != mTouchOwners.end() && owned->second.ownerKind == 1 && owned->second.object) {
        owned->second.object->handleTouchUp(event.position);
    }

    void* found = nullptr;
    TouchOwner owner;
    owner.ownerKind = _getTouchOwnerForPos(event.position, found);
    if (owner.ownerKind == 0) {
        if (_clearMaterialInCapsule(event.position, event.position).contains(MT_Dirt)) {
            _noteDirtDug(event.touchId, true);
        }
    } else {
        InteractiveObject* object = static_cast<InteractiveObject*>(found);
        if (object->isInteractive()) {
            owner.object = object;
            object->handleTouchDown(event.position);
        } else {
            // A press on an object that takes no touches digs nothing.
            owner.ownerKind = 0;
        }
    }
    // Kind 0 is stored for ignored objects too, so later moves of that finger do dig.
    mTouchOwners[event.touchId] = owner;
}

// Once a finger belongs to the ground, passing over an object does not hand it over. A finger that
// belongs to an object can move on to another object or to the ground.
void World::_processTouchMoved(const TouchEvent& event) {
    auto owned = mTouchOwners.find(event.touchId);
    if (owned == mTouchOwners.end()) {
        return;
    }
    TouchOwner& owner = owned->second;
    if (owner.ownerKind == 0) {
        if (_clearMaterialInCapsule(event.previousPosition, event.position).contains(MT_Dirt)) {
            _noteDirtDug(event.touchId, false);
        }
        return;
    }
    InteractiveObject* object = owner.object;
    if (!object) {
        return;
    }
    object->handleTouchMoved(event.position, event.previousPosition);

    void* found = nullptr;
    const int kind = _getTouchOwnerForPos(event.position, found);
    InteractiveObject* other = kind == 0 ? nullptr : static_cast<InteractiveObject*>(found);
    // The short circuit means handleLostTouch is asked only when the finger is no longer over its
    // object; a true result keeps the ownership.
    if ((other && other == object) || object->handleLostTouch()) {
        return;
    }
    if (!other || !other->isInteractive()) {
        // Digging begins with the next move, as this one has already gone to the object.
        owner.ownerKind = 0;
        owner.object = nullptr;
    } else {
        owner.object = other;
    }
}

void World::_processTouchUp(const TouchEvent& event) {
    // Done before the owner lookup, so the claim is dropped even if the finger has no entry.
    if (event.touchId == mDiggingFinger) {
        mDiggingFinger = -1;
    }
    auto owned = mTouchOwners.find(event.touchId);
    if (owned == mTouchOwners.end()) {
        return;
    }
    if (owned->second.ownerKind == 1 && owned->second.object) {
        owned->second.object->handleTouchUp(event.position);
    }
    mTouchOwners.erase(owned);
    pauseIfPlaying(mDigSound);
    // The flag is shared by all fingers. If two dig and then lift in turn, the first lift adds 1
    // and the second adds another only if dirt was dug in between.
    if (mStrokeDugDirt) {
        ++mDugStrokes;
        mStrokeDugDirt = false;
    }
}

// Returns 1 with outObject set, or 0 with outObject untouched. A direct hit on an interactive
// object wins at once; failing that, the nearest object within its own slop is taken. An exposed
// collectible that is not interactive can be returned the second way, so the caller still has to
// check isInteractive().
int World::_getTouchOwnerForPos(const Vector2& position, void*& outObject) {
    float slop = INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS;
    float bestDistance = 9999.9f;
    InteractiveObject* best = nullptr;

    // Walking backwards gives later entries in mObjects the first claim where objects overlap.
    for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
        InteractiveObject* object = *it;
        const bool collectible = object->getInteractiveType() == InteractiveObject::IT_Collectible;
        if (collectible && static_cast<Collectible*>(object)->getExposedState() != Collectible::ES_Exposed) {
            continue;
        }
        if (!object->isInteractive() && !collectible) {
            continue;
        }
        // Such an object yields to digging: it cannot be picked while dirt remains within
        // TOUCH_RADIUS of the finger.
        if (object->isLowTouchPriority() && _isMaterialInCircle(position, TOUCH_RADIUS, MT_Dirt)) {
            continue;
        }
        const AABB& box = object->getAABB();
        // slop follows the nearest object found so far. If it started at 20 and that object
        // reports 5, a later object whose box is 10 away is skipped.
        const AABB reach(box.min - Vector2(slop, slop), box.max + Vector2(slop, slop));
        if (!reach.contains(position)) {
            continue;
        }
        int shape = -1;
        if (object->contains(position, shape) && object->isInteractive()) {
            outObject = object;
            return 1;
        }
        Vector2 point = position + Vector2(1000.0f, 1000.0f);
        Vector2 normal(0.0f, 1.0f);
        object->getClosestPoint(position, point, normal);
        const float distance = (point - position).length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = object;
            // The nearest object's own reach then widens or narrows the search.
            slop = object->getTouchRadiusSlop();
        }
    }
    // slop was last set together with best, so this compares against the chosen object's own
    // radius.
    if (best && bestDistance <= slop) {
        outObject = best;
        return 1;
    }
    return 0;
}

// Clearing ground

World::RemovedMaterials World::_clearMaterialInCapsule(const Vector2& a, const Vector2& b) {
    return _clearMaterialInCapsule(a, b, TOUCH_RADIUS, mDiggableMaterials, true, true);
}

World::RemovedMaterials World::_clearMaterialInCapsule(const Vector2& a, const Vector2& b, float radius,
                                                       const std::vector<int>& materials, bool spawnDebris,
                                                       bool playSounds, bool snapToCorners) {
    if (!snapToCorners) {
        return _clearMaterialInCapsule(a, b, radius, materials, spawnDebris, playSounds);
    }
    return _clearMaterialInCapsule(snapPositionToGridCenters(a), snapPositionToGridCenters(b), radius, materials,
                                   spawnDebris, playSounds);
}

// Clears the cells whose centre is closer than radius to the segment from a to b and whose
// material is listed. The returned set is how the touch code learns that dirt was dug.
World::RemovedMaterials World::_clearMaterialInCapsule(const Vector2& a, const Vector2& b, float radius,
                                                       const std::vector<int>& materials, bool spawnDebris,
                                                       bool playSounds) {
    const int columns = mGrid->getNumDivWidth();
    const int rows = mGrid->getNumDivHeight();
    // Search margin in cells, rounded up: a radius of 12 on square cells of 5 gives 3.
    const int reach = static_cast<int>(std::ceil(radius / std::max(mGrid->getDivWidth(), mGrid->getDivHeight())));
    const GridCell cellA = mGrid->getCellForPos(a);
    const GridCell cellB = mGrid->getCellForPos(b);
    // The loop below has no bounds check of its own, so the window is clamped to the grid here.
    const GridCell low(std::max(std::min(cellA.xDiv, cellB.xDiv) - reach, 0),
                       std::max(std::min(cellA.yDiv, cellB.yDiv) - reach, 0));
    const GridCell high(std::min(std::max(cellA.xDiv, cellB.xDiv) + reach, columns - 1),
                        std::min(std::max(cellA.yDiv, cellB.yDiv) + reach, rows - 1));
    AABB dugBox;
    dugBox.expandToInclude(mGrid->getCellPos(low));
    dugBox.expandToInclude(mGrid->getCellPos(high));

    Vector2 direction = b - a;
    const float length = direction.normalise();
    // Sets the crumb rate: 100 or less gives 10, 200 gives 7.5 cut to 7, and 300 or more gives 5,
    // so the modulo below never divides by 0.
    const float lengthSquared = (a - b).lengthSquared();
    // One crumb in 10 cells for short strokes, down to one in 5 for long ones.
    const int crumbRate =
        static_cast<int>(lerp(10.0f, 5.0f, clampf((lengthSquared - 100.0f) / 200.0f, 0.0f, 1.0f)));

    RemovedMaterials removed;
    bool removedAny = false;
    bool removedRock = false;
    for (int x = low.xDiv; x <= high.xDiv; ++x) {
        for (int y = low.yDiv; y <= high.yDiv; ++y) {
            const GridCell cell(x, y);
            const Vector2 centre = mGrid->getCellPos(cell);
            // Distance along the stroke to the point nearest this cell, held between 0 and length,
            // which rounds the ends. For a tap length is 0, so t is 0 and the capsule becomes a
            // circle around a.
            const float t = std::max(0.0f, std::min((centre - a).dotProduct(direction), length));
            if ((centre - (a + direction * t)).lengthSquared() >= radius * radius) {
                continue;
            }
            const int material = _materialAt(cell);
            if (std::find(materials.begin(), materials.end(), material) == materials.end()) {
                continue;
            }
            removed.add(static_cast<MaterialType>(material));
            _flagCellForRedraw(cell);
            if (material == MT_Dirt) {
                if (std::rand() % crumbRate == 0 && spawnDebris && mEffectParticles) {
                    WorldEffects::add(*mEffectParticles,
                                      {0.5f, centre, centre + WorldEffects::randomOffset(-0.1f, 0.1f, -0.075f, -0.045f),
                                       WorldEffects::randomAngle(), WorldEffects::squareSize(2.0f, 2.5f),
                                       randomRange(0.25f, 1.0f), WorldEffects::randomSpin(30, 30), std::rand() % 17,
                                       true});
                }
            } else if (_isRock(material)) {
                if (std::rand() % 14 == 0 && spawnDebris && mEffectParticles) {
                    WorldEffects::add(*mEffectParticles,
                                      {0.5f, centre, centre + (centre - a).normalisedCopy(),
                                       WorldEffects::randomAngle(), WorldEffects::squareSize(3.0f, 3.5f),
                                       randomRange(0.25f, 1.0f), WorldEffects::randomSpin(30, 30),
                                       17 + std::rand() % 6, true});
                }
                removedRock = true;
            }
            removedAny = true;
            _clearCell(cell);
        }
    }

    // Turning debris off also silences digging, whatever playSounds says.
    if (playSounds && spawnDebris) {
        _playDigSounds(removedAny, removedRock, a == b);
    }

    // Has to follow the clearing loop, since the check counts cells that are empty by now. The
    // type test also protects the downcast made inside the check.
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_Collectible && object->getAABB().intersects(dugBox)) {
            _collectibleIsRevealedCheck(object);
        }
    }
    return removed;
}

// With rock among the removed cells, the dig sound is neither started nor paused; it is paused
// here only when nothing was removed.
void World::_playDigSounds(bool removed, bool rockRemoved, bool tap) {
    if (removed && !rockRemoved) {
        if (tap) {
            SoundManager::getInstancePtr()->playSoundFromGroup(0, 1.0f, 1.0f);
        } else {
            playOrResume(mDigSound);
        }
        mHasDug = true;
    }
    if (!removed) {
        pauseIfPlaying(mDigSound);
    }
    if (rockRemoved) {
        mRockScrapeTime = 0.25f;
        playOrResume(mRockScrapeSound);
    }
}

// Measures to cell centres with a strict comparison, as the clearing code does, so a cell that
// only overlaps the circle with its edge does not count.
bool World::_isMaterialInCircle(const Vector2& position, float radius, int material) const {
    const int columns = mGrid->getNumDivWidth();
    const int rows = mGrid->getNumDivHeight();
    const int reach = static_cast<int>(std::ceil(radius / std::max(mGrid->getDivWidth(), mGrid->getDivHeight())));
    const GridCell centreCell = mGrid->getCellForPos(position);
    for (int x = std::max(centreCell.xDiv - reach, 0); x <= std::min(centreCell.xDiv + reach, columns - 1); ++x) {
        for (int y = std::max(centreCell.yDiv - reach, 0); y <= std::min(centreCell.yDiv + reach, rows - 1); ++y) {
            const GridCell cell(x, y);
            if ((mGrid->getCellPos(cell) - position).lengthSquared() < radius * radius &&
                _materialAt(cell) == material) {
                return true;
            }
        }
    }
    return false;
}

MaterialType World::getMaterialForPosition(const Vector2& position) const {
    return static_cast<MaterialType>(_materialAt(mGrid->getCellForPos(position)));
}

void World::_flagCellForRedraw(const GridCell& cell) {
    const GridCell block = _materialCellToVisCell(cell);
    const GridCell start = _visCellToMaterialCell(block);
    const GridCell end = _visCellToMaterialCell(GridCell(block.xDiv + 1, block.yDiv + 1));
    const int blocksWide = mVisRedrawFlags->getXNumDiv();
    const int blocksHigh = mVisRedrawFlags->getYNumDiv();

    // end is the first cell of the next block. For a 40-cell block starting at 80, x from 80 to 90
    // also flags the west block and 110 to 119 the east one. The index tests keep the flags inside
    // the grid at its edges.
    const bool west = cell.xDiv - start.xDiv <= kRedrawBorderBand && block.xDiv > 0;
    const bool east = end.xDiv - cell.xDiv <= kRedrawBorderBand && block.xDiv < blocksWide - 1;
    const bool north = cell.yDiv - start.yDiv <= kRedrawBorderBand && block.yDiv > 0;
    const bool south = end.yDiv - cell.yDiv <= kRedrawBorderBand && block.yDiv < blocksHigh - 1;

    auto flag = [&](int dx, int dy) {
        mVisRedrawFlags->setValueForGridCell(GridCell(block.xDiv + dx, block.yDiv + dy), 1);
    };
    flag(0, 0);
    if (west) flag(-1, 0);
    if (east) flag(1, 0);
    if (north) flag(0, -1);
    if (south) flag(0, 1);
    if (west && north) flag(-1, -1);
    if (east && north) flag(1, -1);
    if (west && south) flag(-1, 1);
    if (east && south) flag(1, 1);
}

void World::_plopOntoGrid3x3(MaterialType material, int x, int y) {
    _pasteOntoGrid3x3(material, x, y);

    const int columns = mMaterialGrid->getXNumDiv();
    const int rows = mMaterialGrid->getYNumDiv();
    // These helpers skip bounds checks, so the four margins below must hold before a probe at
    // distance 3. With 100 rows, down allows y up to 96, which probes row 99. Probes have an
    // offset of 3 on one axis while pastes target offsets of at most 2, so a pasted cell is not
    // itself probed later.
    auto solid = [&](int cx, int cy) { return !_isEmptyNoBoundaryCheck(cx, cy); };
    auto paste = [&](int cx, int cy) { _pasteOntoGridNoBoundaryCheck(material, cx, cy); };

    const bool up = y > 2;
    const bool down = y < rows - 3;
    const bool left = x > 2;
    const bool right = x < columns - 3;
    // The ring at distance 2 closes towards ground one step further out.
    if (up && solid(x, y - 3)) paste(x, y - 2);
    if (down && solid(x, y + 3)) paste(x, y + 2);
    if (left && solid(x - 3, y)) paste(x - 2, y);
    if (right && solid(x + 3, y)) paste(x + 2, y);

    // Each corner quadrant, sx and sy being its signs.
    auto closeQuadrant = [&](int sx, int sy) {
        // For x and y of 10 with signs 1 and -1, ground at (13, 9) fills (12, 9), ground at (13,
        // 8) or (12, 7) fills the corner (12, 8), and ground at (11, 7) fills (11, 8).
        if (solid(x + 3 * sx, y + sy)) paste(x + 2 * sx, y + sy);
        if (solid(x + 3 * sx, y + 2 * sy) || solid(x + 2 * sx, y + 3 * sy)) paste(x + 2 * sx, y + 2 * sy);
        if (solid(x + sx, y + 3 * sy)) paste(x + sx, y + 2 * sy);
    };
    if (left && up) closeQuadrant(-1, -1);
    if (right && up) closeQuadrant(1, -1);
    if (left && down) closeQuadrant(-1, 1);
    if (right && down) closeQuadrant(1, 1);
}

// The argument must be a Collectible, because the result is stored through an unchecked
// static_cast.
void World::_collectibleIsRevealedCheck(InteractiveObject* collectible) {
    const AABB& box = collectible->getAABB();
    // Rows grow as world y falls, so the first row comes from max.y and the last from min.y;
    // swapping them would leave the loop without rows.
    const GridCell first = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell last = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    int covered = 0;
    int empty = 0;
    for (int y = first.yDiv; y <= last.yDiv; ++y) {
        for (int x = first.xDiv; x <= last.xDiv; ++x) {
            const GridCell cell(x, y);
            int shape = -1;
            if (!collectible->contains(mGrid->getCellPos(cell), shape)) {
                continue;
            }
            ++covered;
            if (_materialAt(cell) == MT_Empty) {
                ++empty;
            }
        }
    }
    Collectible::ExposedState state = Collectible::ES_Hidden;
    // With 12 covered centres, 12 empty means exposed, 1 to 11 partly exposed and 0 hidden. A
    // shape that contains no cell centre has 0 of 0 and counts as exposed, which is why this test
    // comes first.
    if (empty == covered) {
        state = Collectible::ES_Exposed;
    } else if (empty > 0) {
        state = Collectible::ES_PartlyExposed;
    }
    static_cast<Collectible*>(collectible)->setExposed(state);
}

}  // namespace Cascadoria
