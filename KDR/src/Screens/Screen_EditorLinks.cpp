/*
 * Links the selected objects and places new ones, either as a track between two ends or as pasted
 * copies. For links, _sortSelection assigns roles to the selection, and _toggleLink and
 * _togglePort pick the change from them; some links live by name in the ObjectData records, others
 * on the objects themselves. Placement is a small state machine: mMode is 2 for a track and 3 for
 * a paste, and mPlacementIndex is the next entry of mPlacementPositions to fill. Each new object
 * arrives in _continuePlacement during the addObject call that asked for it, so positions and
 * index must be ready before that call.
 */
#include "Screens/Screen_Editor.h"

#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/Switch.h"
#include "Interactive/YSwitch.h"

#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kPi = 3.14159265358979f;
const Vector2 kPasteOffset(4.0f, -4.0f);
// Track segments overlap their neighbours by this much.
const float kSegmentOverlap = 0.1f;
// Far more than any level holds; a longer track comes from a near-zero step.
const float kMostTrackSegments = 1000.0f;

bool isType(const InteractiveObject* object, int type) { return object->getInteractiveType() == type; }

bool isSpoutOrYSwitch(const InteractiveObject* object) {
    return isType(object, InteractiveObject::IT_Spout) || isType(object, InteractiveObject::IT_YSwitch);
}

typedef std::vector<World::WorldSpoutConnection> Connections;

// Connections are told apart by the target's name, and end() means there is none. Inserting into
// or erasing from the vector invalidates the result, so callers take the index or a copy first.
Connections::iterator findConnection(Connections& connections, const std::string& name) {
    return std::find_if(connections.begin(), connections.end(),
                        [&name](const World::WorldSpoutConnection& c) { return c.name == name; });
}

// Gives each connection the same share, so four get 0.25 each and earlier values are overwritten.
// An empty list is left alone, without a division by zero.
void shareProbability(Connections& connections) {
    for (World::WorldSpoutConnection& connection : connections) {
        connection.probability = 1.0f / static_cast<float>(connections.size());
    }
}

}  // namespace

// ---- Links -------------------------------------------------------------------------------

Screen_Editor::LinkRoles Screen_Editor::_sortSelection() const {
    LinkRoles roles;
    for (const auto& entry : mSelection) {
        InteractiveObject* object = entry.first;
        if (isReceivingSpout(object)) {
            roles.receiving = object;
        } else if (isEmittingSpout(object)) {
            roles.emitting = object;
        } else if (isType(object, InteractiveObject::IT_Switch)) {
            roles.lever = object;
        } else if (isType(object, InteractiveObject::IT_FluidConverter)) {
            roles.converter = object;
        } else if (isType(object, InteractiveObject::IT_RodurBalloon)) {
            roles.balloon = object;
        } else if (isDrainingFan(object)) {
            roles.drainingFan = object;
        } else if (isType(object, InteractiveObject::IT_YSwitch)) {
            // The anchor (the Y-switch selected first) always leads.
            if (object == mYSwitchAnchor) {
                // If the anchor turns up after another Y-switch, that one moves to second place:
                // with A met first and the anchor B next, the result is B, then A. Callers rely on
                // ySwitch2 being set only when ySwitch1 is.
                roles.ySwitch2 = roles.ySwitch1 ? roles.ySwitch1 : roles.ySwitch2;
                roles.ySwitch1 = object;
            } else if (!roles.ySwitch1) {
                roles.ySwitch1 = object;
            } else {
                roles.ySwitch2 = object;
            }
        }
    }
    return roles;
}

void Screen_Editor::_toggleSpoutConnection(ObjectData& record, const InteractiveObject* target) {
    auto existing = findConnection(record.connections, target->getName());
    if (existing != record.connections.end()) {
        record.connections.erase(existing);
    } else {
        record.connections.push_back(World::WorldSpoutConnection(target->getName(), 1.0f, YSP_Top));
    }
    // Shares are worked out again after either change: a third connection takes two halves to a
    // third each, and removing it brings them back to a half.
    shareProbability(record.connections);
}

// Works in two independent steps. A receiving spout is handled first, then one of lever,
// converter, emitting spout or Y-switch pair, in that order of preference. A receiving spout
// selected with a lever therefore still gets its lever link.
void Screen_Editor::_toggleLink() {
    const LinkRoles roles = _sortSelection();
    if (roles.receiving) {
        ObjectData* record = _getObjectDataPtr(roles.receiving);
        for (const auto& entry : mSelection) {
            InteractiveObject* other = entry.first;
            if (other == roles.receiving) {
                continue;
            }
            if (record && isSpoutOrYSwitch(other)) {
                const int kind = static_cast<const Spout*>(other)->getSpoutType();
                // Only these kinds can be the far end of a receiving spout's connection. The link
                // is kept in the receiving spout's record under the other's name.
                if (kind == Spout::ST_OpenSpout || kind == Spout::ST_TouchSpout || kind == Spout::ST_YJunction) {
                    _toggleSpoutConnection(*record, other);
                }
            }
            if (other == roles.drainingFan) {
                Fan* fan = static_cast<Fan*>(other);
                Spout* drain = static_cast<Spout*>(roles.receiving);
                // Linking the same drain again releases it, while a different spout takes its
                // place.
                fan->connectDrain(fan->getDrain() == drain ? nullptr : drain);
            }
        }
    }
    if (roles.lever) {
        if (ObjectData* record = _getObjectDataPtr(roles.lever)) {
            for (const auto& entry : mSelection) {
                if (entry.first == roles.lever) {
                    continue;
                }
                const std::string& name = entry.first->getName();
                // erase gives the number of names removed, so 0 means there was no link and one is
                // added. Each object is flipped by itself: with one linked and one not, the two
                // change places.
                if (!record->linkedObjects.erase(name)) {
                    record->linkedObjects.insert(name);
                }
            }
        }
    } else if (roles.converter) {
        FluidConverter* converter = static_cast<FluidConverter*>(roles.converter);
        for (const auto& entry : mSelection) {
            if (entry.first != roles.converter && isSpoutOrYSwitch(entry.first)) {
                Spout* spout = static_cast<Spout*>(entry.first);
                // A spout that holds a different converter is moved to this one; only a spout
                // already on this converter is released.
                spout->setFluidConverter(spout->getFluidConverter() == converter ? nullptr : converter);
            }
        }
    } else if (roles.emitting) {
        if (roles.balloon) {
            RodurBalloon* balloon = static_cast<RodurBalloon*>(roles.balloon);
            // A balloon that is attached to some spout is released, even if that is not the
            // selected one. Attaching it to the selected spout then takes a second press.
            balloon->attachToSpout(balloon->getAttachedSpout() ? nullptr : static_cast<Spout*>(roles.emitting));
        }
        if (roles.ySwitch1) {
            _shiftYSwitchConnection(roles.ySwitch1, roles.emitting);
        }
    } else if (roles.ySwitch1 && roles.ySwitch2) {
        _shiftYSwitchConnection(roles.ySwitch1, roles.ySwitch2);
    }
}

// Moves a target one step through the Y-switch's outputs. The connections form three runs: those
// before the left count, those from there up to the right count, and the rest. A new target enters
// the first run, and further presses take it to the second, to the third and out. With A, B, C and
// counts 1 and 2, pressing on A gives counts 0 and 2, then B, C, A with 0 and 1, then B, C.
void Screen_Editor::_shiftYSwitchConnection(InteractiveObject* ySwitchObject, InteractiveObject* target) {
    YSwitch* ySwitch = static_cast<YSwitch*>(ySwitchObject);
    ObjectData* record = _getObjectDataPtr(ySwitchObject);
    if (!record) {
        return;
    }
    // Two Y-switches never feed each other both ways.
    ObjectData* targetRecord = isType(target, InteractiveObject::IT_YSwitch) ? _getObjectDataPtr(target) : nullptr;
    if (targetRecord) {
        YSwitch* other = static_cast<YSwitch*>(target);
        auto back = findConnection(targetRecord->connections, ySwitch->getName());
        if (back != targetRecord->connections.end()) {
            // The index is taken while the iterator is still valid. Each count above it drops by
            // one so that the remaining outputs stay in their runs: with counts 1 and 2, removing
            // index 1 lowers only the right count.
            const int index = static_cast<int>(back - targetRecord->connections.begin());
            targetRecord->connections.erase(back);
            if (index < other->getFirstRightSpout()) {
                other->setFirstRightSpout(other->getFirstRightSpout() - 1);
            }
            if (index < other->getFirstLeftSpout()) {
                other->setFirstLeftSpout(other->getFirstLeftSpout() - 1);
            }
        }
    }
    Connections& connections = record->connections;
    auto found = findConnection(connections, target->getName());
    const int left = ySwitch->getFirstLeftSpout();
    const int right = ySwitch->getFirstRightSpout();
    if (found == connections.end()) {
        // The new entry goes in front and both counts rise by one, so the outputs behind it keep
        // the runs they were in.
        connections.insert(connections.begin(), World::WorldSpoutConnection(target->getName(), 1.0f, YSP_Top));
        ySwitch->setFirstLeftSpout(left + 1);
        ySwitch->setFirstRightSpout(right + 1);
    } else {
        const int index = static_cast<int>(found - connections.begin());
        // Copied before the erase so that its port goes along to the new place.
        const World::WorldSpoutConnection moved = *found;
        connections.erase(found);
        if (index < left) {
            ySwitch->setFirstLeftSpout(left - 1);
            // Counts read from a level may lie past the outputs.
            const size_t at = std::min(static_cast<size_t>(std::max(left - 1, 0)), connections.size());
            // This place is the start of the second run, because the left count has just dropped
            // by one while the right count stays. With a left count of 5 but two outputs, one is
            // left after the erase, and the limit puts the entry at the end.
            connections.insert(connections.begin() + static_cast<long>(at), moved);
        } else if (index < right) {
            ySwitch->setFirstRightSpout(right - 1);
            connections.push_back(moved);
        }
    }
    if (!connections.empty()) {
        shareProbability(connections);
    }
}

// Two Y-switches take precedence, with the anchor's connection to the other being changed.
// Otherwise it is the receiving spout's connection to the single Y-switch.
void Screen_Editor::_togglePort() {
    const LinkRoles roles = _sortSelection();
    if (roles.ySwitch2) {
        _shiftYSwitchPort(roles.ySwitch1, roles.ySwitch2);
    } else if (roles.receiving && roles.ySwitch1) {
        _shiftYSwitchPort(roles.receiving, roles.ySwitch1);
    }
}

void Screen_Editor::_shiftYSwitchPort(InteractiveObject* source, InteractiveObject* ySwitch) {
    ObjectData* record = _getObjectDataPtr(source);
    if (!record) {
        return;
    }
    auto found = findConnection(record->connections, ySwitch->getName());
    if (found != record->connections.end()) {
        // Steps through left, right and top, and back to left. Only an existing connection is
        // changed; without one the press does nothing.
        found->port = found->port == YSP_Left ? YSP_Right : found->port == YSP_Right ? YSP_Top : YSP_Left;
    }
}

// ---- Tracks ------------------------------------------------------------------------------

void Screen_Editor::_startTrack() {
    mMode = 2;
    mPlacementPositions.clear();
    // An index of -1 in mode 2 tells _continuePlacement that the next object is the first segment,
    // which sends it to _pressTrack. Both must be set before the object is requested.
    mPlacementIndex = -1;
    mTrackKind = "locking";
    for (const auto& entry : mSelection) {
        const ObjectData* record = _getObjectDataPtr(entry.first);
        // One selected object with "smooth" in its file name is enough to make the whole track
        // smooth.
        if (record && record->filename.find("smooth") != std::string::npos) {
            mTrackKind = "smooth";
        }
    }
    _addPlacedObject("/Objects/path_" + mTrackKind + "_mid.hs");
}

void Screen_Editor::_endPlacement() {
    mPlacementPositions.clear();
    mPlacementIndex = -1;
    mPlacementDone = false;
    mMode = 0;
}

void Screen_Editor::_addPlacedObject(const std::string& file) {
    const int mode = mMode;
    const int index = mPlacementIndex;
    addObject(file);
    // The file manager answers before addObject returns: a file that gave no object would
    // keep the placement, and the canvas, waiting for good.
    if (mMode == mode && mPlacementIndex == index) {
        // An unchanged mode and index are the sign that no object was placed, since
        // _continuePlacement moves the index on or the placement ends. A new way through that
        // method has to change one of them as well, or a good placement would be ended here.
        Logger::printf("KDR", Logger::ERROR, "Level editor: %s gave no object; placement ended\n", file.c_str());
        _endPlacement();
    }
}

// The first segment already exists when a track is refused, so it is removed again. Ending the
// placement changes mMode, which keeps _addPlacedObject from reporting the same failure a second
// time.
void Screen_Editor::_refuseTrack(InteractiveObject* segment, const char* why) {
    Logger::printf("KDR", Logger::ERROR, "Level editor: no track laid, %s\n", why);
    removeObject(segment);
    _endPlacement();
}

// Lays the track between the first two selected objects, using the segment just made as its first
// piece. The checks come before the ends are turned or moved, so a refused track leaves them as
// they were.
void Screen_Editor::_pressTrack(InteractiveObject* segment) {
    if (mSelection.size() < 2) {
        _refuseTrack(segment, "its two ends are no longer selected");
        return;
    }
    InteractiveObject* a = mSelection.begin()->first;
    InteractiveObject* b = std::next(mSelection.begin())->first;
    if (a->getWorldPosition().x > b->getWorldPosition().x) {
        std::swap(a, b);
    }
    const Vector2 d = a->getWorldPosition() - b->getWorldPosition();
    const float length = d.length();
    // One step is the picture's width less the overlap: a picture 4.1 wide gives a step of 4.
    const float step = segment->getSpriteWorldSizeAt(0).x - kSegmentOverlap;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(step > 0.0f)) {
        _refuseTrack(segment, "the segment has no picture wide enough to step by");
        return;
    }
    if (!(length > 0.0f)) {
        _refuseTrack(segment, "its two ends are at the same place");
        return;
    }
    // Checked before the quotient is converted to int, because a float too large for an int has no
    // defined result there.
    if (length / step > kMostTrackSegments) {
        _refuseTrack(segment, "its step is too short for its length");
        return;
    }
    mTrackAngle = d.x != 0.0f ? std::atan(d.y / d.x) : std::copysign(kPi / 2.0f, d.y);
    // With a step of 4, a length of 10 gives 3 and the remainder of 2 is not below half a step, so
    // it stays 3. A length of 9 also gives 3 but leaves 1, so it falls to 2. The last position is
    // for the end object, and at least one piece is kept.
    int count = static_cast<int>(length / step + 1.0f);
    // A last piece shorter than half a step is left to the end object.
    if (std::fmod(length, step) < step / 2.0f && count > 1) {
        --count;
    }
    // A track that drops steeply to the right is laid from its other end. A slope of -60 degrees
    // becomes 120, and with the ends swapped the direction runs from the right-hand end back to
    // the left one.
    if (std::fabs(d.x) < std::fabs(d.y) && mTrackAngle < 0.0f) {
        mTrackAngle += kPi;
        std::swap(a, b);
    }
    a->setAngle(mTrackAngle);
    b->setAngle(mTrackAngle);
    mPlacementDone = false;
    mPlacementIndex = 0;
    const Vector2 start = a->getWorldPosition();
    const Vector2 direction(std::cos(mTrackAngle), std::sin(mTrackAngle));
    const std::string file = "/Objects/path_" + mTrackKind + "_mid.hs";
    for (int i = 1; i <= count; ++i) {
        // The position has to be in the list before addObject is called, because
        // _continuePlacement reads it during that call.
        mPlacementPositions.push_back(start + direction * (static_cast<float>(i) * step));
        if (i == 1) {
            selectObject(segment, true);
            // The first piece is the segment that was passed in, so it is placed here without a
            // request. The index then moves to 1 for the next one.
            segment->setPosition(mPlacementPositions[0]);
            segment->setAngle(mTrackAngle);
            mPlacementIndex = 1;
        } else if (i < count) {
            addObject(file);
        } else {
            // No segment is made for the last position. The end object is moved there instead, so
            // that it sits a whole number of steps from the start.
            b->setPosition(mPlacementPositions.back());
        }
    }
    mPlacementDone = true;
}

// ---- Paste -------------------------------------------------------------------------------

void Screen_Editor::_startPaste() {
    mMode = 3;
    mPlacementPositions.clear();
    mPasteAngles.clear();
    mPasteFiles.clear();
    mPasteSources.clear();
    mPlacementIndex = -1;
    _paste();
}

// Needs at least one selected object, as the first file is requested without a check. The four
// lists run in parallel, with the same index standing for the same source.
void Screen_Editor::_paste() {
    for (const auto& entry : mSelection) {
        InteractiveObject* source = entry.first;
        // The copy is set off from its source so that the two don't cover each other: a source at
        // (10, 10) gives a copy at (14, 6).
        mPlacementPositions.push_back(source->getWorldPosition() + kPasteOffset);
        mPasteAngles.push_back(source->getLocalAngle());
        mPasteFiles.push_back(_getObjectDataCopy(source).filename);
        mPasteSources.push_back(source);
    }
    // Emptied only after the lists are filled, since they are read from it. The copies are then
    // selected one by one as they arrive.
    mSelection.clear();
    mPlacementDone = false;
    mPlacementIndex = 0;
    _addPlacedObject(mPasteFiles[0]);
}

// ---- New objects of a placement ----------------------------------------------------------

void Screen_Editor::_continuePlacement(InteractiveObject* object) {
    if (mMode == 2 && mPlacementIndex < 0) {
        _pressTrack(object);
        return;
    }
    const size_t index = static_cast<size_t>(mPlacementIndex);
    // An object that comes while there is no position waiting for it, as after _endPlacement, is
    // left as it is.
    if (mPlacementIndex < 0 || index >= mPlacementPositions.size()) {
        return;
    }
    selectObject(object, true);
    object->setPosition(mPlacementPositions[index]);
    if (mMode == 2) {
        object->setAngle(mTrackAngle);
        ++mPlacementIndex;
        return;
    }
    object->setAngle(mPasteAngles[index]);
    ObjectData* record = _getObjectDataPtr(object);
    // A source removed meanwhile leaves the copy with its file's defaults.
    const ObjectData* source = mPasteSources[index] ? _getObjectDataPtr(mPasteSources[index]) : nullptr;
    if (record && source) {
        // Only the properties are taken over. The source's connections and linked objects stay
        // behind, so a copy starts without them.
        record->properties = source->properties;
    }
    // Moved on before the next file is requested, because the next object arrives within that call
    // and would otherwise take this one's position.
    ++mPlacementIndex;
    if (static_cast<size_t>(mPlacementIndex) < mPlacementPositions.size()) {
        _addPlacedObject(mPasteFiles[static_cast<size_t>(mPlacementIndex)]);
    } else {
        mPlacementDone = true;
    }
}

}  // namespace Cascadoria
