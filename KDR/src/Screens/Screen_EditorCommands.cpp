/*
 * Turns the editor's button presses and canvas gestures into changes to the level. handleEvent
 * receives each widget action and passes it to a command or, for the canvas, to the gesture code,
 * which drags, turns or zooms. The commands work on mSelection, keep one record per object in
 * mObjects beside the world's own object list, and keep groups as sets of object pointers. An
 * object must therefore leave all of these, and the links that name it, before it is deleted. New
 * objects come in two steps: a request for the file's default properties, then the answer that
 * builds the object and its record. Many commands check the selection size or mMode first, since a
 * press can arrive when the command does not apply.
 */
#include "Screens/Screen_Editor.h"

#include "Interactive/AlgaeHider.h"
#include "Interactive/Bomb.h"
#include "Interactive/Collectible.h"
#include "Interactive/Fan.h"
#include "Interactive/Floater.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/MysteryCave.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"
#include "Interactive/YSwitch.h"
#include "ScreenTypes.h"

#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/VectorTools.h"
#include "Screens/ScreenManager.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kPi = 3.14159265358979f;

// These are the ids that handleEvent receives and that the button and label helpers look up, so
// they must agree with the ids the widget manager holds.
enum EditorWidget : int {
    W_Canvas = 0,
    W_Leave = 1,
    W_TestPlay = 2,
    W_SelectAll = 3,
    W_Add = 5,
    W_Delete = 6,
    W_Save = 7,
    W_BringToFront = 8,
    W_SendToBack = 9,
    W_Reload = 10,
    W_Link = 11,
    W_Track = 12,
    W_Paste = 13,
    W_Snap = 14,
    W_Group = 15,
    W_Ghost = 16,
    W_Platinum = 17,
    W_Edit = 18,
    W_PType = 19,
    W_Port = 20,
    W_Label = 1000
};

// Half away from zero.
float roundHalfAway(float value) { return std::trunc(value + (value < 0.0f ? -0.5f : 0.5f)); }

// The face of the type button for a platinum type choice of 1 to 3.
const char* platinumTypeTexture(int choice) {
    // The order follows the choice numbers: 1 normal, 2 platinum, 3 both. A choice of 0 would
    // index before the array, so callers must keep to 1 to 3.
    static const char* const kTextures[] = {"/Textures/editor_ptypenormal.png", "/Textures/editor_ptypeplatinum.png",
                                            "/Textures/editor_ptypeboth.png"};
    return kTextures[choice - 1];
}

bool isType(const InteractiveObject* object, int type) { return object->getInteractiveType() == type; }

// Whether the pair (a, b), in this order, is one that a link can join.
bool linkablePair(const InteractiveObject* a, const InteractiveObject* b) {
    typedef Screen_Editor E;
    const bool bIsYSwitch = isType(b, InteractiveObject::IT_YSwitch);
    // In every alternative but the last, a is a spout; in the last it is a fluid converter. A
    // converter as a with an emitting spout as b therefore fails here and passes only when
    // swapped, which is why _canLink asks in both orders.
    return (E::isReceivingSpout(a) && E::isEmittingSpout(b)) ||
           (E::isEmittingSpout(a) && isType(b, InteractiveObject::IT_FluidConverter)) ||
           (E::isReceivingSpout(a) && isType(b, InteractiveObject::IT_FluidConverter)) ||
           (E::isEmittingSpout(a) && isType(b, InteractiveObject::IT_RodurBalloon)) ||
           (E::isReceivingSpout(a) && E::isDrainingFan(b)) || (E::isReceivingSpout(a) && bIsYSwitch) ||
           (E::isEmittingSpout(a) && bIsYSwitch) || (isType(a, InteractiveObject::IT_FluidConverter) && bIsYSwitch);
}

}  // namespace

// ---- Roles of objects in links --------------------------------------------------------

bool Screen_Editor::isReceivingSpout(const InteractiveObject* object) {
    // The type test has to come first, because the static_cast below does no checking of its own
    // and is valid only for a real Spout.
    if (object->getInteractiveType() != InteractiveObject::IT_Spout) {
        return false;
    }
    const int kind = static_cast<const Spout*>(object)->getSpoutType();
    return kind == Spout::ST_Drain || kind == Spout::ST_PassThrough;
}

bool Screen_Editor::isEmittingSpout(const InteractiveObject* object) {
    if (object->getInteractiveType() != InteractiveObject::IT_Spout) {
        return false;
    }
    const int kind = static_cast<const Spout*>(object)->getSpoutType();
    return kind == Spout::ST_OpenSpout || kind == Spout::ST_TouchSpout;
}

bool Screen_Editor::isDrainingFan(const InteractiveObject* object) {
    // The && stops before the cast for anything that is not a fan.
    return object->getInteractiveType() == InteractiveObject::IT_Fan &&
           static_cast<const Fan*>(object)->getFanType() == Fan::FT_Vacuum;
}

// ---- Widgets -----------------------------------------------------------------------------

void Screen_Editor::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget) {
    switch (widgetId) {
        case W_Canvas:
            // The cast gives null when the widget is not a canvas, and _handleCanvasEvent returns
            // at once on null.
            _handleCanvasEvent(dynamic_cast<Widget_Canvas*>(widget), ret);
            break;
        case W_Leave:
            backKeyPressed();
            break;
        case W_TestPlay:
            testPlay();
            break;
        case W_SelectAll:
            _selectAll();
            break;
        case W_Add:
            ScreenManager::pushScreen(ST_EditorObjectSelect);
            ScreenManager::commitScreenChanges();
            break;
        case W_Delete:
            _deleteSelection();
            break;
        case W_Save:
            // The result can be dropped here because saveToUserStore itself shows a failure on the
            // label.
            saveToUserStore();
            break;
        case W_BringToFront:
            _moveToFront(true);
            break;
        case W_SendToBack:
            _moveToFront(false);
            break;
        case W_Reload:
            reloadLevel();
            break;
        case W_Link:
            if (_canLink()) {
                _toggleLink();
            }
            break;
        case W_Track:
            // The track button is shown for any two selected objects whatever the mode, so the
            // mode has to be tested here. Otherwise a second press could start a new track while a
            // placement is still running.
            if (mSelection.size() == 2 && mMode == 0) {
                _startTrack();
            }
            break;
        case W_Paste:
            if (!mSelection.empty() && mMode == 0) {
                _startPaste();
            }
            break;
        case W_Port:
            if (_canLink()) {
                _togglePort();
            }
            break;
        case W_Snap:
            _toggleSnap();
            break;
        case W_Group:
            if (mSelection.size() >= 2) {
                _toggleGroup();
            }
            break;
        case W_Ghost:
            _toggleGhost();
            break;
        case W_Platinum:
            _togglePlatinum();
            break;
        case W_Edit:
            if (mSelection.size() == 1) {
                _editObject();
            }
            break;
        case W_PType:
            if (!mSelection.empty()) {
                _togglePType();
            }
            break;
        default:
            break;
    }
}

void Screen_Editor::_showWidget(int widgetId, bool shown) {
    // An id without a widget is passed over, so callers need not know whether the layout holds
    // that button.
    if (Widget* widget = mWidgetManager->getWidget(widgetId)) {
        widget->setVisible(shown);
    }
}

void Screen_Editor::_setButtonTexture(int widgetId, const std::string& path) {
    if (Widget_PushButton* button = _getPushButton(widgetId)) {
        button->setTexture(TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false));
    }
}

bool Screen_Editor::_canLink() const {
    if (mSelection.size() != 2) {
        return false;
    }
    // The map is ordered by pointer, so which object becomes a and which b has nothing to do with
    // the order of selection. The tests below must give the same answer both ways round.
    const InteractiveObject* a = mSelection.begin()->first;
    const InteractiveObject* b = std::next(mSelection.begin())->first;
    const bool aSwitch = isType(a, InteractiveObject::IT_Switch);
    const bool bSwitch = isType(b, InteractiveObject::IT_Switch);
    // Exactly one switch in the pair is enough, whatever the other object is. Two switches fall
    // through and are refused, as no later test accepts a switch.
    if (aSwitch != bSwitch) {
        return true;
    }
    if (isType(a, InteractiveObject::IT_YSwitch) && isType(b, InteractiveObject::IT_YSwitch)) {
        return true;
    }
    return linkablePair(a, b) || linkablePair(b, a);
}

void Screen_Editor::_refreshButtons() {
    const size_t count = mSelection.size();
    const bool linkable = _canLink();
    bool ySwitchSelected = false;
    bool anyNormal = false;
    bool anyPlatinum = false;
    for (const auto& entry : mSelection) {
        ySwitchSelected = ySwitchSelected || isType(entry.first, InteractiveObject::IT_YSwitch);
        // The platinum type is tested as bits, so a single object can set both flags.
        anyNormal = anyNormal || (entry.first->getPlatinumType() & InteractiveObject::PLATINUM_TYPE_NORMAL);
        anyPlatinum = anyPlatinum || (entry.first->getPlatinumType() & InteractiveObject::PLATINUM_TYPE_PLATINUM);
    }
    _showWidget(W_Link, linkable);
    _showWidget(W_Port, linkable && ySwitchSelected);
    _showWidget(W_Track, count == 2);
    _showWidget(W_Paste, count >= 1);
    _showWidget(W_Group, count >= 2);
    _showWidget(W_Edit, count == 1);
    _showWidget(W_PType, count >= 1);
    // With nothing selected the type button is hidden above, and its last choice and face stay as
    // they were.
    if (count == 0) {
        return;
    }
    // The choice is 1 or 2 only when the whole selection agrees. One normal and one platinum
    // object give 3, and so does a selection in which neither flag was set.
    mPlatinumTypeChoice = anyNormal && !anyPlatinum ? 1 : anyPlatinum && !anyNormal ? 2 : 3;
    _setButtonTexture(W_PType, platinumTypeTexture(mPlatinumTypeChoice));
}

void Screen_Editor::_refreshLabel() {
    Widget_Label* label = _getLabel(W_Label);
    if (!label) {
        return;
    }
    if (mSelection.empty()) {
        label->setText("No Selection [" + std::to_string(mObjects.size()) + "]");
    } else {
        // The name shown belongs to the first object in pointer order, not to the one tapped
        // first; the number in brackets is the selection's size. With no selection the brackets
        // hold the count of all records instead.
        label->setText(mSelection.begin()->first->getName() + " [" + std::to_string(mSelection.size()) + "]");
    }
}

// ---- Canvas gestures ---------------------------------------------------------------------

void Screen_Editor::_handleCanvasEvent(Widget_Canvas* canvas, const Widget::WidgetActionRet& action) {
    // While a placement or another mode is active, or before the level is loaded, every gesture is
    // ignored, including camera movement.
    if (mMode != 0 || !canvas || !mLevelLoaded) {
        return;
    }
    FingerInfo* first = canvas->getFinger(0);
    switch (action.valInt1) {
        case Widget_Canvas::CE_DOWN:
            if (first) {
                _anchorGesture(first->curPos);
            }
            break;
        case Widget_Canvas::CE_RELEASE:
            // The room marker stays selected for one drag only; lifting the finger lets go of it.
            // If finger 0 is still reported, the selection is anchored again, so the next drag
            // starts from where the objects now are.
            mRoomMarkerSelected = false;
            if (first) {
                _anchorGesture(first->curPos);
            }
            break;
        case Widget_Canvas::CE_DRAG:
            if (first) {
                _dragSelection(first->curPos, first->lastPos);
            }
            break;
        case Widget_Canvas::CE_TAP:
            selectObject(_screenToWorld(Vector2(action.valFloat1, action.valFloat2)));
            break;
        case Widget_Canvas::CE_PINCH:
            _rotateOrZoom(canvas);
            break;
        default:
            break;
    }
}

// Records where each selected object lies relative to the finger, for _dragSelection and
// _rotateOrZoom to work from. With objects at x = 2 and x = 6 and the finger at x = 3, the offsets
// are -1 and 3, the centre is 4 and mGrabOffset is 1.
void Screen_Editor::_anchorGesture(const Vector2& fingerPixels) {
    const Vector2 p = _screenToWorld(fingerPixels);
    Vector2 centre(0.0f, 0.0f);
    for (auto& entry : mSelection) {
        const Vector2 w = entry.first->getWorldPosition();
        entry.second.offset = w - p;
        entry.second.startPosition = w;
        entry.second.startAngle = entry.first->getWorldAngle();
        centre += w;
    }
    // Guards the division. Without a selection mGrabOffset has no meaning, and the drag reads it
    // only when something is selected.
    if (!mSelection.empty()) {
        centre = centre / static_cast<float>(mSelection.size());
    }
    mRotationTotal = 0.0f;
    mGrabOffset = centre - p;
}

void Screen_Editor::_dragSelection(const Vector2& current, const Vector2& previous) {
    const Vector2 now = _screenToWorld(current);
    const Vector2 d = now - _screenToWorld(previous);
    if (!mSelection.empty()) {
        // A turn moves the objects around their centre, so the offsets taken when the finger went
        // down no longer fit. They are measured again from the present finger position, or the
        // objects would jump at the first drag after a turn.
        if (mRotating) {
            mRotating = false;
            _updateSelectionOriginalValues();
            for (auto& entry : mSelection) {
                entry.second.offset = entry.first->getWorldPosition() - now;
            }
        }
        const Vector2 target = now + mGrabOffset;
        // The centre of the selection is snapped, not each object, so the selection keeps its
        // shape. Continuing the example in _anchorGesture with half cells of 1: a finger at 5.3
        // gives the target 6.3, which snaps to 6, less the grab offset 5, and the objects land on
        // 4 and 8.
        const Vector2 halfCells = _snapPosition(target, false) - mGrabOffset;
        const Vector2 gridCentres = _snapPosition(target, true) - mGrabOffset;
        for (auto& entry : mSelection) {
            // Caves follow the snap to grid centres and everything else the snap to half cells, so
            // in a mixed selection with snapping on, a cave can shift a little against the others.
            const bool cave = isType(entry.first, InteractiveObject::IT_MysteryCave);
            entry.first->setPositionForce((cave ? gridCentres : halfCells) + entry.second.offset);
        }
    } else if (mRoomMarkerSelected) {
        mWorld->setRoomPosition(mWorld->getRoomPosition() + d);
    } else {
        // The camera moves against the finger, so that the level seems to follow it.
        mCameraPos -= d;
    }
}

void Screen_Editor::_rotateOrZoom(Widget_Canvas* canvas) {
    FingerInfo* f0 = canvas->getFinger(0);
    FingerInfo* f1 = canvas->getFinger(1);
    if (!f0 || !f1) {
        return;
    }
    Vector2 a = f1->lastPos - f0->lastPos;
    Vector2 b = f1->curPos - f0->curPos;
    if (mSelection.empty()) {
        // Both midpoints are converted before mViewSize changes, so their difference comes from
        // the fingers' movement alone and not from the zoom.
        const Vector2 m0 = _screenToWorld((f0->lastPos + f1->lastPos) * 0.5f);
        const Vector2 m1 = _screenToWorld((f0->curPos + f1->curPos) * 0.5f);
        // Spreading the fingers narrows the view, which zooms in. On a screen 1000 pixels wide,
        // going from 200 to 300 pixels apart takes a tenth off the width, so 40 becomes 36. The
        // height is then derived from the width to keep the screen's aspect ratio.
        mViewSize.x += (a.length() - b.length()) / ScreenCoord::getScreenResolution().x * mViewSize.x;
        mViewSize.y = mViewSize.x / ScreenCoord::getScreenAspectRatio();
        mCameraPos -= m1 - m0;
        return;
    }
    // The first step of a turn records the start angles and positions that all later steps are
    // computed from. The flag also tells _dragSelection that its offsets are out of date.
    if (!mRotating) {
        mRotating = true;
        _updateSelectionOriginalValues();
    }
    // Two fingers on the same spot give no direction, and a vector of zero length cannot be
    // normalised.
    if (a.length() <= 0.0f || b.length() <= 0.0f) {
        return;
    }
    a = a.normalisedCopy();
    b = b.normalisedCopy();
    // Rounding can push the dot product of two unit vectors just above 1, where acos returns NaN;
    // the clamp prevents that. The lower bound of 0 limits one step to 90 degrees.
    float step = std::acos(std::min(std::max(a.dotProduct(b), 0.0f), 1.0f));
    // acos gives only the size of the angle, so the direction of the turn has to come from the
    // order of the two vectors.
    if (VectorTools::isCCW(a, b)) {
        step = -step;
    }
    // The total is kept unsnapped and only the result is rounded. Rounding each step would lose
    // slow turns: ten steps of 1 degree would each become 0, while their total gives 10.
    mRotationTotal += step;
    const float r = mSnap ? snapAngle5(mRotationTotal) : mRotationTotal;
    if (mSelection.size() == 1) {
        auto& only = *mSelection.begin();
        // A single object has its final angle snapped, while a group has only the turn snapped, so
        // that its members keep their angles to each other. An object starting at 7 degrees and
        // turned by 4 ends at 10 alone, but at 12 in a group, since the turn itself becomes 5.
        const float angle = only.second.startAngle + mRotationTotal;
        only.first->setAngleForce(mSnap ? snapAngle5(angle) : angle);
        return;
    }
    Vector2 centre(0.0f, 0.0f);
    // The pivot comes from the start positions, not the current ones. Each step is thus worked out
    // afresh from the same state, and rounding errors do not build up over a long turn.
    for (const auto& entry : mSelection) {
        centre += entry.second.startPosition;
    }
    centre = centre / static_cast<float>(mSelection.size());
    for (auto& entry : mSelection) {
        entry.first->setAngleForce(entry.second.startAngle + r);
        entry.first->setPositionForce(centre + VectorTools::rotateVector(entry.second.startPosition - centre, r));
    }
}

// Rounds to the nearest multiple of 5 degrees, in radians both ways. 0.2 is about 11.5 degrees or
// 2.3 steps, which rounds to 2 and gives 10 degrees, about 0.175. Negative angles mirror this: -3
// degrees becomes -5.
float Screen_Editor::snapAngle5(float radians) {
    const float steps = roundHalfAway(radians * 180.0f / kPi / 5.0f);
    return steps * 5.0f * kPi / 180.0f;
}

Vector2 Screen_Editor::_snapPosition(const Vector2& point, bool toGridCentres) const {
    if (!mSnap) {
        return point;
    }
    if (toGridCentres) {
        return mWorld->snapPositionToGridCenters(point);
    }
    // Positions land on multiples of half a cell, on each axis by itself. With cells 4 wide, h.x
    // is 2, so 5.2 is 2.6 halves, rounds to 3 and becomes 6. The cell size must not be zero, as it
    // is divided by.
    const Vector2 h = mWorld->getMaterialCellSize() * 0.5f;
    return Vector2(roundHalfAway(point.x / h.x) * h.x, roundHalfAway(point.y / h.y) * h.y);
}

// ---- Adding and removing -----------------------------------------------------------------

void Screen_Editor::addObject(const std::string& file) {
    // Nothing is created here. The work goes on in _gotDefaultPropertiesNewObject, which can only
    // build the right class once the file's Type is known.
    InteractiveObject::getDefaultProperties(file, _request(&Screen_Editor::_gotDefaultPropertiesNewObject));
}

// Expects the type in lower case and sets baseName for the caller to number. The object is created
// at the camera position and is neither named, initialised nor listed yet; the caller does all
// three.
InteractiveObject* Screen_Editor::_makeObject(const std::string& type, std::string& baseName) {
    const Vector2 scale = mWorld->getMaterialCellSize();
    const Vector2& at = mCameraPos;
    // Spouts stand apart from the table because their constructor also needs the world's fluids
    // and a spout kind, which the shared function signature has no room for.
    if (type == "spout") {
        baseName = "Spout";
        return new Spout(at, 0.0f, scale, mWorld->getFluids(), Spout::ST_OpenSpout);
    }
    const struct {
        const char* type;
        const char* base;
        InteractiveObject* (*make)(const Vector2&, const Vector2&);
    } kinds[] = {
        {"star", "Ducky", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new StarSeed(p, 0.0f, s); }},
        {"bomb", "Bomb", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new Bomb(p, 0.0f, s); }},
        {"switch", "Switch", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new Switch(p, 0.0f, s); }},
        {"collectible", "Collectible",
         [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new Collectible(p, 0.0f, s); }},
        {"fluidconverter", "FluidConverter",
         [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new FluidConverter(p, 0.0f, s); }},
        {"yswitch", "YSwitch", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new YSwitch(p, 0.0f, s); }},
        {"floater", "Floater", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new Floater(p, 0.0f, s); }},
        {"waterballoon", "RodurBalloon",
         [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new RodurBalloon(p, 0.0f, s); }},
        {"algaehider", "AlgaeHider",
         [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new AlgaeHider(p, 0.0f, s); }},
        {"fan", "Fan", [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new Fan(p, 0.0f, s); }},
        {"mysterycave", "MysteryCave",
         [](const Vector2& p, const Vector2& s) -> InteractiveObject* { return new MysteryCave(p, 0.0f, s); }},
    };
    for (const auto& kind : kinds) {
        if (type == kind.type) {
            baseName = kind.base;
            InteractiveObject* object = kind.make(at, scale);
            // The cave gets its world here, ahead of the init call that the caller makes on the
            // new object.
            if (type == "mysterycave") {
                object->setWorld(mWorld.get());
            }
            return object;
        }
    }
    // An unknown type, or a file without one, still gives a plain object, so the caller always has
    // something to name and record.
    baseName = "Object";
    return new InteractiveObject(at, 0.0f, scale, true, true);
}

// Links and connections refer to objects by name, so a new name must not be taken. One counter
// serves all base names and moves on even past taken numbers: at 3, with Spout3 present, this
// returns Spout4 and leaves 5, so a bomb added next tries Bomb5.
std::string Screen_Editor::_getOpenObjectName(const std::string& baseName) {
    for (;;) {
        const std::string name = baseName + std::to_string(mNextObjectNumber);
        ++mNextObjectNumber;
        if (!_getObject(name)) {
            return name;
        }
    }
}

void Screen_Editor::_gotDefaultPropertiesNewObject(void* parameters) {
    const auto* found = static_cast<InteractiveObject::GotPropertyListCallbackParameters*>(parameters);
    // The answer can arrive when there is no world to put the object into.
    if (!mWorld) {
        return;
    }
    const std::string file = found->filename;
    const PropertyList defaults = found->properties;
    Logger::printf("KDR", Logger::DEBUG, " got default props for NEW OBJECT %s\n", file.c_str());
    const Property* typeValue = defaults.getValueForKey("Type");
    std::string baseName;
    InteractiveObject* object = _makeObject(typeValue ? StringHelper::toLower(typeValue->asString()) : "", baseName);
    object->setName(_getOpenObjectName(baseName));
    object->init(file, PropertyList(), CallbackPtr());
    ObjectData record;
    record.filename = file;
    record.object = object;
    // Set before the defaults are merged below, which fill in only missing keys, so a Filename
    // among the defaults cannot replace this one.
    record.properties.setValueForKey("Filename", Property("/Objects/" + StringHelper::removePath(file)));
    record.visible = true;
    // The object goes to the end of both lists, which is the front in the sense of _moveToFront.
    // The world owns the object from here on; the record only points to it.
    mWorld->getInteractiveObjectList().push_back(object);
    mObjects.push_back(record);
    // Outside modes 2 and 3 the new object becomes the whole selection. During a placement the
    // selection is left to _continuePlacement.
    if (mMode != 2 && mMode != 3) {
        selectObject(nullptr, true);
        selectObject(object, true);
    }
    // The defaults go to all records of this file, the new one among them. Keys a record already
    // has are kept, so values set on an earlier object survive when another from the same file is
    // added.
    for (ObjectData& other : mObjects) {
        if (other.filename != file) {
            continue;
        }
        Logger::printf("KDR", Logger::DEBUG, "filename match, setting default properties!");
        other.defaultProperties = defaults;
        for (const auto& entry : defaults) {
            if (!other.properties.keyExists(entry.first)) {
                other.properties.setValueForKey(entry.first, entry.second);
            }
        }
    }
    // Comes last, so that the placement works on an object whose record already holds its
    // defaults.
    if (mMode == 2 || mMode == 3) {
        _continuePlacement(object);
    }
}

void Screen_Editor::removeObject(InteractiveObject* object) {
    // An object without a record is left alone and is not deleted, so a repeated call with a
    // pointer already removed does nothing.
    if (!object || !_getObjectDataPtr(object)) {
        return;
    }
    // Must run while the object is alive, since the references are found by its name. The delete
    // comes last, when no list, group or selection holds the pointer.
    _forgetReferencesTo(object);
    mWorld->detachObject(object);
    for (auto group = mGroups.begin(); group != mGroups.end();) {
        group->erase(object);
        // Emptied groups are dropped. _toggleGroup would take an empty group as wholly selected,
        // remove it and then stop without making the group the user asked for.
        group = group->empty() ? mGroups.erase(group) : std::next(group);
    }
    mSelection.erase(object);
    mObjects.erase(std::find_if(mObjects.begin(), mObjects.end(),
                                [object](const ObjectData& record) { return record.object == object; }));
    delete object;
}

// Every reference that the editor's records and state keep to the object.
void Screen_Editor::_forgetReferencesTo(InteractiveObject* object) {
    const std::string name = object->getName();
    for (ObjectData& record : mObjects) {
        if (record.object == object) {
            continue;
        }
        auto connection = std::find_if(record.connections.begin(), record.connections.end(),
                                       [&name](const World::WorldSpoutConnection& c) { return c.name == name; });
        if (connection != record.connections.end()) {
            const int index = static_cast<int>(connection - record.connections.begin());
            record.connections.erase(connection);
            // The port ranges of a Y-switch count connections; the erased one leaves a gap.
            if (isType(record.object, InteractiveObject::IT_YSwitch)) {
                // A bound moves down by one only when the erased index lies below it, so the
                // remaining connections keep their sides. With first right 1 and first left 3,
                // erasing index 2 gives 1 and 2, while erasing index 0 gives 0 and 2.
                YSwitch* ySwitch = static_cast<YSwitch*>(record.object);
                if (index < ySwitch->getFirstRightSpout()) {
                    ySwitch->setFirstRightSpout(ySwitch->getFirstRightSpout() - 1);
                }
                if (index < ySwitch->getFirstLeftSpout()) {
                    ySwitch->setFirstLeftSpout(ySwitch->getFirstLeftSpout() - 1);
                }
            }
            // The remaining connections share evenly: going from four to three sets each to a
            // third. When none remain the loop does not run, so there is no division by zero.
            for (World::WorldSpoutConnection& remaining : record.connections) {
                remaining.probability = 1.0f / static_cast<float>(record.connections.size());
            }
        }
        record.linkedObjects.erase(name);
    }
    if (mYSwitchAnchor == object) {
        mYSwitchAnchor = nullptr;
    }
    // The entry becomes null instead of being erased, so the other sources keep their index in the
    // list. Readers of mPasteSources must expect null.
    std::replace(mPasteSources.begin(), mPasteSources.end(), object, static_cast<InteractiveObject*>(nullptr));
}

void Screen_Editor::_deleteSelection() {
    // The pointers are copied first because removeObject erases from mSelection, which would
    // invalidate the iterator of a loop running over it.
    std::vector<InteractiveObject*> selected;
    for (const auto& entry : mSelection) {
        selected.push_back(entry.first);
    }
    for (InteractiveObject* object : selected) {
        removeObject(object);
    }
    selectObject(nullptr, true);
}

void Screen_Editor::_moveToFront(bool front) {
    if (mSelection.size() != 1) {
        return;
    }
    InteractiveObject* object = mSelection.begin()->first;
    // A full copy is needed, since the record is erased from mObjects before it is put back at the
    // other end. A null object in the copy means that no record was found.
    ObjectData copy = _getObjectDataCopy(object);
    if (!copy.object) {
        return;
    }
    mObjects.erase(std::find_if(mObjects.begin(), mObjects.end(),
                                [object](const ObjectData& record) { return record.object == object; }));
    // The world's list is reordered in the same way as the records, so the two agree on which
    // object lies in front.
    std::vector<InteractiveObject*>& list = mWorld->getInteractiveObjectList();
    auto inWorld = std::find(list.begin(), list.end(), object);
    if (inWorld != list.end()) {
        list.erase(inWorld);
    }
    if (front) {
        mObjects.push_back(copy);
        list.push_back(object);
    } else {
        mObjects.insert(mObjects.begin(), copy);
        list.insert(list.begin(), object);
    }
}

// ---- Selection commands ------------------------------------------------------------------

void Screen_Editor::_selectAll() {
    mSelection.clear();
    for (const ObjectData& record : mObjects) {
        // Ghosted objects, and any others _isShown refuses, stay out, so a command on the whole
        // selection does not touch what the author cannot see.
        if (_isShown(record)) {
            SelectedObjData& selected = mSelection[record.object];
            // The offset is only a placeholder here; _anchorGesture measures the real one when a
            // finger goes down.
            selected.offset = Vector2(0.0f, 0.0f);
            selected.startPosition = record.object->getWorldPosition();
            selected.startAngle = record.object->getWorldAngle();
        }
    }
    _refreshLabel();
}

void Screen_Editor::_toggleGhost() {
    // With nothing selected the button works the other way and brings back all ghosted objects.
    // These cannot be picked one by one, because ghosting also takes them out of the selection.
    if (mSelection.empty()) {
        for (ObjectData& record : mObjects) {
            record.visible = true;
        }
        return;
    }
    for (const auto& entry : mSelection) {
        if (ObjectData* record = _getObjectDataPtr(entry.first)) {
            record->visible = false;
        }
    }
    selectObject(nullptr, true);
}

// Breaks up every group whose members are all selected, and makes a new group only if there was
// none. With groups {A, B} and {C, D} and A, B, C selected, the first press removes {A, B} and
// stops; a second takes C out of {C, D} and forms {A, B, C}.
void Screen_Editor::_toggleGroup() {
    bool removed = false;
    for (size_t i = 0; i < mGroups.size();) {
        Logger::printf("KDR", Logger::DEBUG, "checking group with [%d] objects\n", static_cast<int>(mGroups[i].size()));
        const bool whole = std::all_of(mGroups[i].begin(), mGroups[i].end(),
                                       [this](InteractiveObject* member) { return mSelection.count(member) != 0; });
        if (whole) {
            Logger::printf("KDR", Logger::DEBUG, "removing group with [%d] objects\n",
                           static_cast<int>(mGroups[i].size()));
            mGroups.erase(mGroups.begin() + static_cast<long>(i));
            removed = true;
            i = 0;
        } else {
            ++i;
        }
    }
    if (removed) {
        return;
    }
    std::set<InteractiveObject*> group;
    for (const auto& entry : mSelection) {
        for (std::set<InteractiveObject*>& existing : mGroups) {
            // Each selected object leaves its former groups, so it ends up in the new one only. A
            // group still listed here has at least one member outside the selection, so this
            // cannot empty it.
            if (existing.erase(entry.first)) {
                Logger::printf("KDR", Logger::DEBUG, "removing object from group.");
            }
        }
        group.insert(entry.first);
    }
    mGroups.push_back(group);
    Logger::printf("KDR", Logger::DEBUG, "created new group with [%d] objects\n", static_cast<int>(group.size()));
}

void Screen_Editor::_toggleSnap() {
    mSnap = !mSnap;
    _setButtonTexture(W_Snap, mSnap ? "/Textures/editor_snap_on.png" : "/Textures/editor_snap_off.png");
}

void Screen_Editor::_togglePlatinum() {
    // Steps through 0 both, 1 normal and 2 platinum, then back to 0; the textures below stand in
    // that order.
    mPlatinumFilter = (mPlatinumFilter + 1) % 3;
    static const char* const kFilterTextures[] = {"/Textures/editor_ducksboth.png", "/Textures/editor_ducksnormal.png",
                                                  "/Textures/editor_ducksplatinum.png"};
    _setButtonTexture(W_Platinum, kFilterTextures[mPlatinumFilter]);
}

void Screen_Editor::_togglePType() {
    // Steps 1, 2, 3 and back to 1, starting from the choice that _refreshButtons derived from the
    // selection. A mixed selection counts as 3, so the first press makes all of it normal.
    mPlatinumTypeChoice = mPlatinumTypeChoice == 2 ? 3 : mPlatinumTypeChoice == 3 ? 1 : mPlatinumTypeChoice == 1 ? 2 : 3;
    _setButtonTexture(W_PType, platinumTypeTexture(mPlatinumTypeChoice));
    const auto type = static_cast<InteractiveObject::PlatinumType>(mPlatinumTypeChoice);
    for (const auto& entry : mSelection) {
        // The type is set twice: on the live object, which _refreshButtons reads, and in the
        // record's properties, which are kept for writing the level.
        entry.first->setPlatinumType(type);
        if (ObjectData* record = _getObjectDataPtr(entry.first)) {
            record->properties.setValueForKey("PlatinumType", Property(InteractiveObject::platinumTypeToStr(type)));
        }
    }
}

void Screen_Editor::_editObject() {
    if (mSelection.empty()) {
        return;
    }
    const ObjectData* record = _getObjectDataPtr(mSelection.begin()->first);
    if (!record) {
        return;
    }
    PropertyList list;
    // The object editor is given the file's name, not the selected object, so it works on the file
    // that all objects made from it share.
    list.setValueForKey("Object", Property(record->filename));
    ScreenManager::pushScreen(ST_EditorObjectEditor, list);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
