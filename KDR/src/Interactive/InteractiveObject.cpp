/*
 * Holds the state shared by interactive objects and fills it from property lists. The constructor
 * sets defaults, and setProperties then reads the keys in a fixed order, because later steps use
 * what earlier ones stored: motor tables are sized by the path, and the gravity limit takes its
 * sign from the motor speed. Moves come in two layers: the setLocal methods change the node and
 * mark the shapes dirty, while setPosition, setAngle and their relatives also bring the global
 * shapes up to date. The object owns its sprites and deletes them on destruction.
 */
#include "Interactive/InteractiveObject.h"

#include "GameConstants.h"

#include "SceneGraph/Sprite.h"
#include "Sound/SoundEffectInstance.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

std::map<std::string, CallbackPtr> InteractiveObject::mPropertiesCallbacks;
int InteractiveObject::sCounterOffset = 0;

namespace {

// Pin limits in radians, a quarter turn each way, used when PinOffset comes without its own
// limits.
const float kDefaultPinMinAngle = -1.5707964f;
const float kDefaultPinMaxAngle = 1.5707964f;

// One of these keys in a list is enough to ask for a vacuum. VacuumBaseAngle, VacuumBlows and the
// centre offsets are not among them, so they are read only alongside one that is.
const char* const kVacuumKeys[] = {"VacuumMaxD",      "VacuumForce",    "VacuumMaxForce",
                                   "VacuumOn",        "VacuumFriction", "VacuumMinAngle",
                                   "VacuumMaxAngle",  "VacuumRaycastOffset", "VacuumNumRaycasts"};

// Like the readers below, leaves out untouched when the key is missing, so callers pass in the
// default or the current value and may ignore the result.
bool readInt(const PropertyList& list, const char* key, int& out) {
    const Property* value = list.getValueForKey(key);
    if (value) {
        out = value->asInt();
    }
    return value != nullptr;
}

bool readFloat(const PropertyList& list, const char* key, float& out) {
    const Property* value = list.getValueForKey(key);
    if (value) {
        out = value->asFloat();
    }
    return value != nullptr;
}

bool readVector2(const PropertyList& list, const char* key, Vector2& out) {
    const Property* value = list.getValueForKey(key);
    if (value) {
        out = value->asVector2();
    }
    return value != nullptr;
}

// An int key that is true when not 0.
bool readFlag(const PropertyList& list, const char* key, bool& out) {
    const Property* value = list.getValueForKey(key);
    if (value) {
        out = value->asInt() != 0;
    }
    return value != nullptr;
}

// An int key that is true only for 1.
bool readFlagOne(const PropertyList& list, const char* key, bool& out) {
    const Property* value = list.getValueForKey(key);
    if (value) {
        out = value->asInt() == 1;
    }
    return value != nullptr;
}

// Joins stem and number without a separator: "Timer" and 2 give "Timer2".
std::string indexedKey(const char* stem, int index) { return stem + StringHelper::intToStr(index); }

// The plain key fills every entry; the numbered keys from 0 then override entries in order,
// stopping at the first missing one or at the table's end.
template <typename T, typename Read>
void readTable(const PropertyList& list, const char* stem, std::vector<T>& table, Read read) {
    const Property* all = list.getValueForKey(stem);
    if (all) {
        const T value = read(*all);
        for (T& entry : table) {
            entry = value;
        }
    }
    // With three entries, a plain key of 2, key 0 set to 5 and key 2 set to 7 but no key 1, the
    // result is 5, 2, 2: the gap stops the reading before key 2.
    for (size_t n = 0; n < table.size(); ++n) {
        const Property* entry = list.getValueForKey(indexedKey(stem, static_cast<int>(n)));
        if (!entry) {
            break;
        }
        table[n] = read(*entry);
    }
}

}  // namespace

// The transform arguments are applied in the body, not in the initialiser list, because the
// setters write mShapesDirty and would have their mark overwritten by a later initialiser.
InteractiveObject::InteractiveObject(const Vector2& position, float angle, const Vector2& scale, bool active,
                                     bool interactive)
    : DrawableNode(),
      mFilename(),
      mParentName(),
      mWorld(nullptr),
      mProperties(),
      mInteractiveType(IT_Object),
      mKill(false),
      mShapesDirty(false),
      mShapePosition(),
      mShapeAngle(0.0f),
      mShapeScale(),
      mShapesBuilt(false),
      mInteractive(interactive),
      mActive(active),
      mDraggable(false),
      mGrabOffset(),
      mDragTarget(),
      mDragging(false),
      mDragMoved(false),
      mVelocity(),
      mAngularVelocity(0.0f),
      mLastWorldPos(),
      mLastAngle(0.0f),
      mGravityScale(0.0f),
      mGravityDir(0.0f, -1.0f),
      mAABB(),
      mVelDamping(0.99f),
      mOmegaDamping(0.99f),
      mIgnoreInEditorObjectSelect(false),
      mConstraintType(CT_None),
      mSwitchOnCount(0),
      mMotorOn(false),
      mMotorPingPong(false),
      mMotorCommand(-1),
      mMotorWaiting(false),
      mMotorProgress(0.0f),
      mMotorRate(1.0f),
      mMotorEase(ME_Linear),
      mMotorStartPos(),
      mMotorEndPos(),
      mMotorStartAngle(0.0f),
      mMotorEndAngle(0.0f),
      mMotorDirection(1),
      mGearIndex(-1),
      mPathIsClosed(false),
      mShouldPulse(true),
      mPinPoint(),
      mPinOffset(),
      mPinStartAngle(0.0f),
      mPinAngle(0.0f),
      mPinMinAngle(0.0f),
      mPinMaxAngle(0.0f),
      mMaxDragVelocity(INTERACTIVE_OBJECT_MAX_DRAG_VEL),
      mVolumeShapeIndex(-1),
      mVacuumMinAngle(-45.0f),
      mVacuumMaxAngle(45.0f),
      mVacuumMaxD(8.0f),
      mVacuumForce(20.0f),
      mVacuumMaxForce(50.0f),
      mVacuumBaseAngle(0.0f),
      mVacuumOn(false),
      mVacuumBlows(false),
      mVacuumCenterOffsetA(),
      mVacuumCenterOffsetB(),
      mVacuumFriction(0.005f),
      mVacuumRaycastOffset(0.0f),
      mVacuumCountdown(0),
      mVacuumNumRaycasts(10),
      mVacuumRayCount(0),
      mVacuumCenterCount(0),
      mVacuumTimer(0.0f),
      mWindTime(0.0f),
      mWindSpeedMin(0.8f),
      mWindSpeedMax(2.0f),
      mWindTexScale(0.0325f, 0.0325f),
      mTimerIndex(0),
      mTimerElapsed(0.0f),
      mPendingLoads(0),
      mLoadFailed(false),
      mDegreesPerSecond(0.0f),
      mSwitchMultiplier(1.0f),
      mBaseAngle(0.0f),
      mMaxRelativeAngle(0.0f),
      mSwitchBehavior(SB_Plain),
      mClearMaterialGrid(false),
      mMute(false),
      mFluidsCollide(true),
      mPopsBalloons(false),
      mPlatinumType(PLATINUM_TYPE_BOTH) {
    // Through this class's own setters: the kinds are not built yet.
    InteractiveObject::setLocalPosition(position);
    InteractiveObject::setLocalAngle(angle);
    InteractiveObject::setLocalScale(scale);
    // Read back after the setters, so these start from the object's real transform and not from
    // the zeros above.
    mLastWorldPos = getWorldPosition();
    mLastAngle = getLocalAngle();
    mBaseAngle = getLocalAngle();
}

// Sprites are owned and deleted here; other children are only detached.
InteractiveObject::~InteractiveObject() {
    if (mFileRequest) {
        mFileRequest->forget();
    }
    for (std::vector<SpriteInfo>* list : {&mBackgroundSprites, &mSprites}) {
        for (SpriteInfo& info : *list) {
            // Detached before deletion, so the node tree does not hold a pointer to a freed
            // sprite.
            removeChild(info.sprite);
            delete info.sprite;
        }
        list->clear();
    }
    // Objects riding on this one must not keep a link to it, nor it to its parent.
    removeChildren();
    if (getParent()) {
        // Without this the parent would keep a dangling child pointer.
        getParent()->removeChild(this);
    }
}

// Node transform

void InteractiveObject::setLocalPosition(const Vector2& position) {
    // Only moves the node and marks the shapes as outdated. Constraints are not applied and the
    // global shapes are not refreshed; setPosition does both.
    DrawableNode::setLocalPosition(position);
    mShapesDirty = true;
}

void InteractiveObject::setLocalScale(const Vector2& scale) {
    DrawableNode::setLocalScale(scale);
    mShapesDirty = true;
}

void InteractiveObject::setLocalAngle(const float& angle) {
    DrawableNode::setLocalAngle(angle);
    mShapesDirty = true;
}

// Positioning

void InteractiveObject::setPosition(const Vector2& position) {
    // The order matters: constraints may correct the new position, so the shapes are updated last,
    // from the corrected transform.
    setLocalPosition(position);
    _applyConstraints();
    _updateGlobalShape(false);
}

// Differs from setPosition only in the true handed to _updateGlobalShape; setAngleForce relates to
// setAngle in the same way.
void InteractiveObject::setPositionForce(const Vector2& position) {
    setLocalPosition(position);
    _applyConstraints();
    _updateGlobalShape(true);
}

void InteractiveObject::setAngle(float angle) {
    setLocalAngle(angle);
    _applyConstraints();
    _updateGlobalShape(false);
}

void InteractiveObject::setAngleForce(float angle) {
    setLocalAngle(angle);
    _applyConstraints();
    _updateGlobalShape(true);
}

// Unlike the position and angle setters, this does not run the constraints.
void InteractiveObject::setScale(const Vector2& scale) {
    setLocalScale(scale);
    _updateGlobalShape(false);
}

// Sets all three parts before the constraints run, so they see the final transform and not a mix
// of old and new, and the shapes are updated once instead of three times.
void InteractiveObject::setPositionAngle(const Vector2& position, float angle, const Vector2& scale) {
    setLocalPosition(position);
    setLocalAngle(angle);
    setLocalScale(scale);
    _applyConstraints();
    _updateGlobalShape(false);
}

// Properties

void InteractiveObject::setProperties(const PropertyList& list) {
    // Merges into the stored properties: new values replace old ones and unnamed keys stay. The
    // reads below look at the passed list, not at the merged one.
    for (const auto& entry : list) {
        mProperties.setValueForKey(entry.first, entry.second);
    }

    const Property* parent = list.getValueForKey("Parent");
    if (parent) {
        // Only the name is kept here; this method does not attach the object to its parent.
        mParentName = parent->asString();
    }
    readFlag(list, "Interactive", mInteractive);
    readFloat(list, "VelDamping", mVelDamping);
    readFloat(list, "OmegaDamping", mOmegaDamping);
    readFloat(list, "MaxDragVelocity", mMaxDragVelocity);
    readFlag(list, "Draggable", mDraggable);
    readFlag(list, "Mute", mMute);
    bool noPulse = false;
    if (readFlag(list, "NoPulse", noPulse)) {
        // The key is phrased the other way round from the field: NoPulse 1 turns pulsing off.
        mShouldPulse = !noPulse;
    }

    Vector2 pinOffset;
    if (readVector2(list, "PinOffset", pinOffset)) {
        float minDegrees = 0.0f;
        float maxDegrees = 0.0f;
        const float minAngle = readFloat(list, "PinMinAngle", minDegrees) ? degToRad(minDegrees) : kDefaultPinMinAngle;
        const float maxAngle = readFloat(list, "PinMaxAngle", maxDegrees) ? degToRad(maxDegrees) : kDefaultPinMaxAngle;
        // The pin is a world point, with the offset scaled but not rotated: an object at (10, 5)
        // with scale (2, 2) and offset (1, 0) is pinned at (12, 5). Limits are given in degrees
        // and stored in radians. Without PinOffset they are not read at all.
        constrainRotation(getWorldPosition() + pinOffset * getLocalScale(), minAngle, maxAngle);
    }

    // Must come before _readMotorTables, which takes its table size from mPath.
    _readPath(list);
    readFlag(list, "PathIsClosed", mPathIsClosed);
    readFloat(list, "GravityScale", mGravityScale);
    readFlag(list, "PopsBalloons", mPopsBalloons);
    readFlag(list, "FluidsCollide", mFluidsCollide);
    _readMotorTables(list);
    readFlag(list, "MotorOn", mMotorOn);
    readFlag(list, "MotorPingPong", mMotorPingPong);
    readInt(list, "GearIndex", mGearIndex);
    float degreesPerSecond = 0.0f;
    if (readFloat(list, "DegreesPerSecond", degreesPerSecond)) {
        // Must be set before _readSwitchBehavior, which uses the sign of the speed for its angle
        // limit.
        mDegreesPerSecond = degToRad(degreesPerSecond);
    }
    _readSwitchBehavior(list);
    readFlag(list, "ClearMaterialGrid", mClearMaterialGrid);
    // Only for a motor described by neither a turning speed nor a switch behaviour in this list.
    // The second test is needed because _readSwitchBehavior may just have turned the motor on. By
    // now the path and the tables are in place.
    if (mMotorOn && !list.keyExists("DegreesPerSecond") && !list.keyExists("SwitchBehavior")) {
        _inferMotorPosition();
    }
    _readVacuum(list);
    _readTimers(list);
    const Property* platinumType = list.getValueForKey("PlatinumType");
    if (platinumType) {
        mPlatinumType = strToPlatinumType(platinumType->asString());
    }
    readFlagOne(list, "IgnoreInEditorObjectSelect", mIgnoreInEditorObjectSelect);
}

// Without PathPos0 the existing path stays as it is. The points must be numbered without gaps,
// since reading ends at the first missing one.
void InteractiveObject::_readPath(const PropertyList& list) {
    bool pathIsGlobal = false;
    readFlag(list, "PathIsGlobal", pathIsGlobal);
    if (!list.keyExists("PathPos0")) {
        return;
    }
    // Points are relative to the object unless PathIsGlobal is set; the scale applies in both
    // cases. For an object at (10, 0) with scale (2, 2), the point (3, 1) becomes (16, 2), or (6,
    // 2) when global.
    const Vector2 origin = pathIsGlobal ? Vector2(0.0f, 0.0f) : getWorldPosition();
    const Vector2 scale = getWorldScale();
    std::vector<Vector2> points;
    for (int n = 0;; ++n) {
        const Property* point = list.getValueForKey(indexedKey("PathPos", n));
        if (!point) {
            break;
        }
        points.push_back(origin + point->asVector2() * scale);
    }
    constrainToPath(points);
}

// The tables have one entry more than the path has points: four points give five entries, numbered
// 0 to 4, and higher keys are ignored. Each call first resets the tables to their defaults (speed
// 1, linear, no waiting, no turning), so values from an earlier list do not carry over.
void InteractiveObject::_readMotorTables(const PropertyList& list) {
    const size_t entries = mPath.size() + 1;
    mMotorMoveSpeeds.assign(entries, 1.0f);
    mMotorEases.assign(entries, ME_Linear);
    mMotorWaitTimes.assign(entries, 0.0f);
    mMotorTurnSpeeds.assign(entries, 0.0f);
    mMotorWaitTurns.assign(entries, 0.0f);
    auto asFloat = [](const Property& p) { return p.asFloat(); };
    // Turn speeds and turn waits are written in degrees; the rest of the object works in radians.
    auto asRadians = [](const Property& p) { return degToRad(p.asFloat()); };
    readTable(list, "MotorMoveSpeed", mMotorMoveSpeeds, asFloat);
    readTable(list, "MotorEase", mMotorEases, [](const Property& p) { return strToMoveEase(p.asString()); });
    readTable(list, "MotorWaitTime", mMotorWaitTimes, asFloat);
    readTable(list, "MotorTurnSpeed", mMotorTurnSpeeds, asRadians);
    readTable(list, "MotorWaitTurn", mMotorWaitTurns, asRadians);
}

// The names are matched exactly, including case, and an unknown one changes nothing. Each known
// behaviour turns the motor on, and because this runs after MotorOn is read, it wins over a
// MotorOn of 0 in the same list.
void InteractiveObject::_readSwitchBehavior(const PropertyList& list) {
    const Property* behavior = list.getValueForKey("SwitchBehavior");
    if (!behavior) {
        return;
    }
    const std::string& text = behavior->asString();
    if (text == "ReverseDirection") {
        mSwitchBehavior = SB_ReverseDirection;
        mMotorOn = true;
    } else if (text == "Pause") {
        mSwitchBehavior = SB_Pause;
        mMotorOn = true;
    } else if (text == "Gravity") {
        mSwitchBehavior = SB_Gravity;
        float limitDegrees = 0.0f;
        if (readFloat(list, "MaxRelativeAngle", limitDegrees)) {
            // The limit turns the way the motor does; a motor without a speed keeps it positive
            // rather than dividing by zero.
            const float sign = mDegreesPerSecond < 0.0f ? -1.0f : 1.0f;
            // With DegreesPerSecond -30 and MaxRelativeAngle 90 the stored limit is about -1.57,
            // on the side the motor turns towards.
            mMaxRelativeAngle = degToRad(limitDegrees) * sign;
        }
        mMotorOn = true;
        mSwitchMultiplier = -1.0f;
    }
}

// mVolumeShapeIndex tracks the vacuum through three states: -1 for none, VACUUM_REQUESTED for
// asked but not yet built, and otherwise the index of the built shape. IgnoreVacuum 1 outranks the
// other vacuum keys in the list and takes away whatever is there.
void InteractiveObject::_readVacuum(const PropertyList& list) {
    bool ignoreVacuum = false;
    readFlagOne(list, "IgnoreVacuum", ignoreVacuum);
    if (ignoreVacuum) {
        _removeVacuumVolume();
        return;
    }
    bool asked = false;
    for (const char* key : kVacuumKeys) {
        asked = asked || list.keyExists(key);
    }
    if (!asked) {
        return;
    }
    // Read into a local first, so a refused value never reaches the field. The test is written so
    // that NaN is refused as well.
    float reach = mVacuumMaxD;
    if (readFloat(list, "VacuumMaxD", reach)) {
        if (hasVacuum() && !(reach > 0.0f)) {
            // The built volume divides by its reach.
            Logger::printf("KDR", Logger::ERROR, "Object %s: VacuumMaxD %g is not positive; %g kept\n",
                           getNameText(), static_cast<double>(reach), static_cast<double>(mVacuumMaxD));
        } else {
            mVacuumMaxD = reach;
        }
    }
    // Vacuum angles are stored exactly as given, without the conversion to radians that the pin
    // and motor values get.
    readFloat(list, "VacuumMinAngle", mVacuumMinAngle);
    readFloat(list, "VacuumMaxAngle", mVacuumMaxAngle);
    readFloat(list, "VacuumForce", mVacuumForce);
    readFloat(list, "VacuumMaxForce", mVacuumMaxForce);
    readFloat(list, "VacuumBaseAngle", mVacuumBaseAngle);
    readFlagOne(list, "VacuumOn", mVacuumOn);
    readFlagOne(list, "VacuumBlows", mVacuumBlows);
    if (readVector2(list, "VacuumCenterOffsetA", mVacuumCenterOffsetA)) {
        // A alone sets both centres; B, read next, can then move the second one away. A list with
        // A (1, 0) and no B leaves both at (1, 0), even if B was set earlier.
        mVacuumCenterOffsetB = mVacuumCenterOffsetA;
    }
    readVector2(list, "VacuumCenterOffsetB", mVacuumCenterOffsetB);
    readFloat(list, "VacuumFriction", mVacuumFriction);
    readFloat(list, "VacuumRaycastOffset", mVacuumRaycastOffset);
    readInt(list, "VacuumNumRaycasts", mVacuumNumRaycasts);
    // Only a missing vacuum is requested. One already requested or built keeps its index and just
    // takes the new settings.
    if (mVolumeShapeIndex == -1) {
        mVolumeShapeIndex = VACUUM_REQUESTED;
    }
}

void InteractiveObject::_removeVacuumVolume() {
    // Nothing has been built for a mere request, so withdrawing it is enough.
    if (mVolumeShapeIndex == VACUUM_REQUESTED) {
        mVolumeShapeIndex = -1;
        return;
    }
    if (mVolumeShapeIndex < 0) {
        return;
    }
    // The volume is always the last shape.
    mLocalShapes.pop_back();
    // Local and global shapes lose their last entry together, which keeps the two lists the same
    // length.
    mGlobalShapes.pop_back();
    // The index, the counts and the wind geometry are cleared before the shapes are updated, so
    // the update no longer finds a volume that has just been removed.
    mVolumeShapeIndex = -1;
    mVacuumRayCount = 0;
    mVacuumCenterCount = 0;
    mWindPositions.clear();
    mWindTexCoords.clear();
    mWindColors.clear();
    _updateGlobalShape(true);
}

void InteractiveObject::_readTimers(const PropertyList& list) {
    for (int n = 0;; ++n) {
        const Property* timer = list.getValueForKey(indexedKey("Timer", n));
        if (!timer) {
            break;
        }
        const Vector2 setting = timer->asVector2();
        // x is a flag stored as a number, on when above 0.5, and y is passed on as the time: (1,
        // 3) becomes the entry (true, 3).
        addTimeQueueEntry(setting.x > 0.5f, setting.y);
    }
}

// Names

bool InteractiveObject::isFloater(const InteractiveObject* object) {
    // Accepts null and answers false for it. A Rodur balloon counts as a floater too.
    return object && (object->mInteractiveType == IT_Floater || object->mInteractiveType == IT_RodurBalloon);
}

float InteractiveObject::getTouchRadiusSlop() { return INTERACTIVE_OBJECT_TOUCH_SLOP_RADIUS; }

// Case matters here, unlike in strToPlatinumType: "In" is not recognised and, like other unknown
// text, gives linear motion.
InteractiveObject::MoveEase InteractiveObject::strToMoveEase(const std::string& text) {
    if (text == "in") {
        return ME_In;
    }
    if (text == "out") {
        return ME_Out;
    }
    if (text == "both") {
        return ME_Both;
    }
    return ME_Linear;
}

// Unknown text falls back to both, so a misspelt value does not tie the object to one type.
InteractiveObject::PlatinumType InteractiveObject::strToPlatinumType(const std::string& text) {
    const std::string lower = StringHelper::toLower(text);
    if (lower == "platinum") {
        return PLATINUM_TYPE_PLATINUM;
    }
    if (lower == "normal") {
        return PLATINUM_TYPE_NORMAL;
    }
    return PLATINUM_TYPE_BOTH;
}

// The inverse of strToPlatinumType: each of the three types survives the trip to text and back.
std::string InteractiveObject::platinumTypeToStr(PlatinumType type) {
    switch (type) {
        case PLATINUM_TYPE_NORMAL: return "normal";
        case PLATINUM_TYPE_PLATINUM: return "platinum";
        default: return "both";
    }
}

}  // namespace Cascadoria
