/*
 * Edits the collision shapes of one object file with touch gestures and buttons, then writes them
 * to a new file and has it copied into the content. loadPropertyList() must supply the object
 * first; enter() then sets up the view and the widgets. Widget events arrive in handleEvent() and
 * split into button edits and canvas gestures, both of which change the object's local shape
 * vectors in place and then call updateShapes(). Selected shape, selected point indices and
 * gesture mode are shared state: with no shape selected, the same gestures move and zoom the
 * camera instead. Sprite entries take a separate path, read as raw attributes on loading and
 * written back on saving.
 */
#include "Screens/Screen_EditorObjectEditor.h"

#include "ContentCopy.h"
#include "GameSettings.h"
#include "Interactive/InteractiveObject.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Editor.h"

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/VectorTools.h"
#include "Text/StringHelper.h"
#include "Text/TextManager.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kPi = 3.14159265358979f;
const float kViewWidth = 12.0f;
const float kGrid = 0.1f;
// In world units, so the reach in pixels grows as the view is zoomed in. At the starting width of
// 12 it covers 1/24 of the screen width.
const float kPickReach = 0.5f;
const float kOutlineThickness = 0.1f;
const float kHairThickness = 0.05f;
// Serves as the prefix an object path must have and as the folder under both save destinations.
// Both slashes matter: a file name is appended to it directly.
const char* const kObjectFolder = "/Objects/";

// The order carries meaning, not just the values. handleEvent() takes W_Back to W_Save as buttons,
// and _handleButton() takes W_AddShape to W_SelectPoints as the edits that end a gesture, so a new
// button has to be placed in the right range.
enum ObjectEditorWidget : int {
    W_Canvas = 0,
    W_Back = 1,
    W_AddShape = 2,
    W_DeleteShape = 3,
    W_NextShape = 4,
    W_InsertPoint = 5,
    W_DeletePoints = 6,
    W_SelectPoints = 7,
    W_Snap = 8,
    W_RotationLock = 9,
    W_Save = 10,
    W_SaveOutcome = 11
};

float signOf(float value) { return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f; }

// To the nearest whole step, halves away from zero.
float roundToStep(float value, float step) {
    // Adding half a step in the direction of the sign before truncating makes both sides of zero
    // behave alike. With a step of 0.1, 0.26 gives 2.6, then 3.1, then 3, hence 0.3; -0.26 gives
    // -0.3.
    const float steps = value / step;
    return std::trunc(steps + signOf(steps) * 0.5f) * step;
}

// The node belongs to the parent's document tree, so callers must not free it on its own.
xmlNode* newChild(xmlNode* parent, const char* name) {
    return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

// The type test is needed because libxml2 child lists also hold text nodes, such as the whitespace
// between elements.
bool isElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

// The object file's own name when the path is one inside the object folder; else empty.
std::string objectFileName(const std::string& path) {
    // "/Objects/crate.xml" gives "crate.xml" if isPlainName() accepts that. A path shorter than
    // the folder, even an empty one, simply fails the comparison.
    const std::string folder = kObjectFolder;
    if (path.compare(0, folder.size(), folder) != 0) {
        return std::string();
    }
    const std::string name = path.substr(folder.size());
    return Screen_Editor::isPlainName(name) ? name : std::string();
}

}  // namespace

// A selected shape of -1 means none. Gesture mode is 0 when idle, 1 while points are dragged and 2
// while they are pinched. The square view size is provisional, since enter() works out the real
// height.
Screen_EditorObjectEditor::Screen_EditorObjectEditor()
    : CDScreen(ST_EditorObjectEditor),
      MessageReceiver(MC_GAME),
      mSelectedShape(-1),
      mCameraPos(0.0f, 0.0f),
      mViewSize(kViewWidth, kViewWidth),
      mSnap(false),
      mRotationLock(false),
      mGestureMode(0),
      mGestureCentre(0.0f, 0.0f),
      mDragOffset(0.0f, 0.0f),
      mRotationTotal(0.0f),
      mScaleTotal(1.0f) {
    // _pinch() needs a second finger and does nothing without one.
    mWidgetManager->setMultiTouchEnabled(true);
}

Screen_EditorObjectEditor::~Screen_EditorObjectEditor() = default;

// ---- Loading -----------------------------------------------------------------------------

void Screen_EditorObjectEditor::loadPropertyList(const PropertyList& properties) {
    const Property* path = properties.getValueForKey("Object");
    if (!path) {
        return;
    }
    Logger::printf("GORBIN", Logger::INFO, "ObjectEditor got object: %s\n", path->asString().c_str());
    mObjectPath = path->asString();
    mObject.reset(new InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false));
    // The object loads its own shapes here. The same file is read again below because saving needs
    // the sprite attributes exactly as they are written in it.
    mObject->init(mObjectPath, PropertyList(), CallbackPtr());
    mSelectedShape = mObject->getShapeCount() > 0 ? 0 : -1;
    FileManager::getInstancePtr()->readFile(mObjectPath,
                                            makeMemberCallback(this, &Screen_EditorObjectEditor::_gotObjectFile),
                                            PropertyList(), FileManager::PP_TAGGED);
}

// Collects the attributes of each Sprite element as name and value strings, in file order. Nothing
// interprets them, so _save() can write back attributes this editor knows nothing about.
void Screen_EditorObjectEditor::_gotObjectFile(void* parameters) {
    const auto* file = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!file->buffer) {
        return;
    }
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::loadDocMemory(file->buffer, file->length, "InteractiveObject", doc);
    // This callback owns the buffer and releases it as soon as the document tree is built; the
    // early return above has none to release.
    delete[] file->buffer;
    xmlNode* sprites = nullptr;
    // Stops at the first Sprites element. If parsing gave no root, both loops run zero times and
    // control still reaches cleanupDoc().
    for (xmlNode* child = root ? root->children : nullptr; child && !sprites; child = child->next) {
        sprites = isElement(child, "Sprites") ? child : nullptr;
    }
    for (xmlNode* sprite = sprites ? sprites->children : nullptr; sprite; sprite = sprite->next) {
        if (!isElement(sprite, "Sprite")) {
            continue;
        }
        Attributes attributes;
        for (xmlAttr* attribute = sprite->properties; attribute; attribute = attribute->next) {
            // xmlNodeGetContent() returns an allocated string that has to go back through
            // xmlFree(), which is why it is copied into a std::string first. The cast works
            // because libxml2 gives attributes and nodes the same leading fields.
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
            attributes.emplace_back(reinterpret_cast<const char*>(attribute->name),
                                    value ? reinterpret_cast<const char*>(value) : "");
            xmlFree(value);
        }
        mSpriteAttributes.push_back(attributes);
    }
    XML::cleanupDoc(doc);
}

void Screen_EditorObjectEditor::enter() {
    mCameraPos = Vector2(0.0f, 0.0f);
    // Dividing by the aspect ratio keeps a world unit equally long on both axes: a ratio of 2
    // gives a view of 12 by 6.
    mViewSize = Vector2(kViewWidth, kViewWidth / ScreenCoord::getScreenAspectRatio());
    _buildUI();
}

void Screen_EditorObjectEditor::_buildUI() { _loadLayout("EditorObjectEditor"); }

// After this mObject is null, a state that the button, canvas, save and draw paths each test for.
void Screen_EditorObjectEditor::exit() { mObject.reset(); }

void Screen_EditorObjectEditor::update(float dt, bool) { mWidgetManager->update(dt); }

void Screen_EditorObjectEditor::backKeyPressed() { _popOnce(); }

// ---- Mapping and snapping ----------------------------------------------------------------

Vector2 Screen_EditorObjectEditor::_screenToWorld(const Vector2& p) const {
    const Vector2 res = ScreenCoord::getScreenResolution();
    return Vector2(mCameraPos.x - mViewSize.x / 2.0f + p.x / res.x * mViewSize.x,
                   mCameraPos.y + mViewSize.y / 2.0f - p.y / res.y * mViewSize.y);
}

// Exact inverse of _screenToWorld() for the same camera and view: with the numbers used there, (3,
// 1.5) goes back to (750, 125).
Vector2 Screen_EditorObjectEditor::_worldToScreen(const Vector2& w) const {
    const Vector2 res = ScreenCoord::getScreenResolution();
    return Vector2((w.x - (mCameraPos.x - mViewSize.x / 2.0f)) / mViewSize.x * res.x,
                   -(w.y - (mCameraPos.y + mViewSize.y / 2.0f)) / mViewSize.y * res.y);
}

Vector2 Screen_EditorObjectEditor::_snapPosition(const Vector2& v) const {
    return mSnap ? Vector2(roundToStep(v.x, kGrid), roundToStep(v.y, kGrid)) : v;
}

// ---- Buttons -----------------------------------------------------------------------------

void Screen_EditorObjectEditor::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget* widget) {
    if (widgetId == W_Canvas) {
        _handleCanvasEvent(widget, ret);
    } else if (widgetId >= W_Back && widgetId <= W_Save) {
        _handleButton(widgetId);
    }
}

void Screen_EditorObjectEditor::_handleButton(int widgetId) {
    // The shape edits change the points that a running gesture started from.
    if (widgetId >= W_AddShape && widgetId <= W_SelectPoints) {
        _endGesture();
    }
    // Only tells that an index is set, not that it is in range. The edits look the shape up
    // through _selectedShapePoints(), which checks the range.
    const bool shapeSelected = mObject && mSelectedShape != -1;
    switch (widgetId) {
        case W_Back:
            backKeyPressed();
            break;
        case W_AddShape:
            if (mObject) {
                _addShape();
            }
            break;
        case W_DeleteShape:
            if (shapeSelected) {
                _deleteShape();
            }
            break;
        case W_NextShape:
            if (mObject) {
                _nextShape();
            }
            break;
        case W_InsertPoint:
            if (shapeSelected) {
                _insertPoint();
            }
            break;
        case W_DeletePoints:
            if (shapeSelected) {
                _deletePoints();
            }
            break;
        case W_SelectPoints:
            if (shapeSelected) {
                _selectAllPoints();
            }
            break;
        case W_Snap:
            _toggleSnap();
            break;
        case W_RotationLock:
            _toggleRotationLock();
            break;
        case W_Save:
            _saveToUserStore();
            break;
        default:
            break;
    }
}

// Returns null when nothing is selected or the index is past the end. The pointer leads into the
// given vector, so adding or erasing shapes makes it invalid.
std::vector<Vector2>* Screen_EditorObjectEditor::_selectedShapePoints(std::vector<std::vector<Vector2>>& shapes) const {
    if (mSelectedShape < 0 || static_cast<size_t>(mSelectedShape) >= shapes.size()) {
        return nullptr;
    }
    return &shapes[static_cast<size_t>(mSelectedShape)];
}

void Screen_EditorObjectEditor::_dropLostPoints() {
    std::vector<Vector2>* points = mObject ? _selectedShapePoints(mObject->getLocalShapes()) : nullptr;
    const int count = points ? static_cast<int>(points->size()) : 0;
    // The set is sorted, so the indices that are too large form its tail. For a shape of 4 points,
    // {1, 3, 4, 6} becomes {1, 3}; with no shape the count is 0 and the selection empties.
    mSelectedPoints.erase(mSelectedPoints.lower_bound(count), mSelectedPoints.end());
}

void Screen_EditorObjectEditor::_addShape() {
    auto& shapes = mObject->getLocalShapes();
    // A triangle in the object's local coordinates. It already has the three points that
    // _deletePoints() insists on keeping.
    shapes.push_back({Vector2(0.0f, 2.0f), Vector2(2.0f, -2.0f), Vector2(-2.0f, -2.0f)});
    mSelectedShape = static_cast<int>(shapes.size()) - 1;
    mSelectedPoints.clear();
    mObject->updateShapes();
}

void Screen_EditorObjectEditor::_deleteShape() {
    auto& shapes = mObject->getLocalShapes();
    if (_selectedShapePoints(shapes)) {
        shapes.erase(shapes.begin() + mSelectedShape);
    }
    // Erasing moves later shapes down by one, so keeping the old index would silently select the
    // neighbour.
    mSelectedShape = -1;
    mSelectedPoints.clear();
    mObject->updateShapes();
}

void Screen_EditorObjectEditor::_nextShape() {
    // Steps through the shapes and then through "none": with two shapes the order is 0, 1, -1, 0.
    // The "none" stop is what lets the user pan and zoom again. With no shapes, 0 is already past
    // the end and the result stays -1.
    mSelectedShape += 1;
    if (static_cast<unsigned int>(mSelectedShape) >= static_cast<unsigned int>(mObject->getShapeCount())) {
        mSelectedShape = -1;
    }
    // Point indices that also exist in the new shape stay selected; only those beyond its last
    // point go.
    _dropLostPoints();
}

// Adds a point halfway along the edge from the one selected point to its successor. Does nothing
// unless exactly one point is selected.
void Screen_EditorObjectEditor::_insertPoint() {
    _dropLostPoints();
    std::vector<Vector2>* points = _selectedShapePoints(mObject->getLocalShapes());
    if (!points || mSelectedPoints.size() != 1) {
        return;
    }
    const size_t k = static_cast<size_t>(*mSelectedPoints.begin());
    // The outline is closed, so the last point's successor is point 0. In a triangle with point 2
    // selected, the new point is appended as index 3; with point 0 selected it is inserted at
    // index 1. Either way it lands at k + 1, which becomes the new selection.
    const size_t next = k + 1 < points->size() ? k + 1 : 0;
    const Vector2 middle = (mObject->transformPoint((*points)[k]) + mObject->transformPoint((*points)[next])) * 0.5f;
    const Vector2 local = mObject->inverseTransformPoint(middle);
    if (next == 0) {
        points->push_back(local);
    } else {
        points->insert(points->begin() + static_cast<long>(next), local);
    }
    mObject->updateShapes();
    mSelectedPoints = {static_cast<int>(k) + 1};
}

void Screen_EditorObjectEditor::_deletePoints() {
    // Must come before the size check below: once every selected index is a real point, the
    // unsigned subtraction cannot wrap round.
    _dropLostPoints();
    std::vector<Vector2>* points = _selectedShapePoints(mObject->getLocalShapes());
    // A shape needs three points to hold anything.
    if (!points || points->size() - mSelectedPoints.size() < 3) {
        return;
    }
    std::vector<int> doomed(mSelectedPoints.begin(), mSelectedPoints.end());
    for (size_t i = 0; i < doomed.size(); ++i) {
        points->erase(points->begin() + doomed[i]);
        // Each erase shifts the points behind it down by one, so the indices still to be erased
        // follow. For {1, 3}, erasing 1 turns 3 into 2, which is where the original point 3 now
        // lies.
        for (size_t j = i + 1; j < doomed.size(); ++j) {
            if (doomed[j] > doomed[i]) {
                --doomed[j];
            }
        }
    }
    mObject->updateShapes();
    mSelectedPoints.clear();
}

void Screen_EditorObjectEditor::_selectAllPoints() {
    _dropLostPoints();
    const std::vector<Vector2>* points = _selectedShapePoints(mObject->getLocalShapes());
    const size_t count = points ? points->size() : 0;
    // Works as a toggle: a partial or empty selection becomes the full one, and a full one is
    // cleared.
    if (mSelectedPoints.size() < count) {
        for (size_t i = 0; i < count; ++i) {
            mSelectedPoints.insert(static_cast<int>(i));
        }
    } else {
        mSelectedPoints.clear();
    }
}

void Screen_EditorObjectEditor::_setButtonTexture(int widgetId, const std::string& path) {
    if (Widget_PushButton* button = _getPushButton(widgetId)) {
        button->setTexture(_texture(path));
    }
}

void Screen_EditorObjectEditor::_toggleSnap() {
    mSnap = !mSnap;
    _setButtonTexture(W_Snap, mSnap ? "/Textures/editor_snap_on.png" : "/Textures/editor_snap_off.png");
}

void Screen_EditorObjectEditor::_toggleRotationLock() {
    mRotationLock = !mRotationLock;
    _setButtonTexture(W_RotationLock, mRotationLock ? "/Textures/editor_rotationlock_on.png"
                                                    : "/Textures/editor_rotationlock_off.png");
}

// ---- Canvas gestures ---------------------------------------------------------------------

void Screen_EditorObjectEditor::_handleCanvasEvent(Widget* widget, const Widget::WidgetActionRet& action) {
    switch (action.valInt1) {
        case Widget_Canvas::CE_DRAG:
            _drag(widget);
            break;
        case Widget_Canvas::CE_TAP:
            _tap(Vector2(action.valFloat1, action.valFloat2));
            break;
        case Widget_Canvas::CE_RELEASE:
            _endGesture();
            break;
        case Widget_Canvas::CE_PINCH:
            _pinch(widget);
            break;
        default:
            break;
    }
}

// Records where a gesture begins: the world positions of all points in the shape, so that they
// share indices with the shape, and the mean of the selected ones as the centre for turning. Needs
// a non-null mObject.
void Screen_EditorObjectEditor::_startGesture() {
    _dropLostPoints();
    mGestureStartPoints.clear();
    mGestureCentre = Vector2(0.0f, 0.0f);
    const std::vector<Vector2>* points = _selectedShapePoints(mObject->getLocalShapes());
    for (size_t i = 0; points && i < points->size(); ++i) {
        const Vector2 world = mObject->transformPoint((*points)[i]);
        mGestureStartPoints.push_back(world);
        if (mSelectedPoints.count(static_cast<int>(i))) {
            mGestureCentre += world;
        }
    }
    if (!mSelectedPoints.empty()) {
        mGestureCentre = mGestureCentre / static_cast<float>(mSelectedPoints.size());
    }
}

// Back to idle, so the next drag or pinch event takes fresh start points. mGestureStartPoints
// keeps its old content until _startGesture() refills it.
void Screen_EditorObjectEditor::_endGesture() {
    mGestureMode = 0;
    mDragOffset = Vector2(0.0f, 0.0f);
    mGestureCentre = Vector2(0.0f, 0.0f);
    mRotationTotal = 0.0f;
    mScaleTotal = 1.0f;
}

// Each position is computed from where the point stood when the gesture began, not from where it
// is now, so rounding never builds up. Dragging from 0 in steps of 0.03 on the 0.1 grid would stay
// at 0 if each step were rounded alone; the total of 0.06 after two steps rounds to 0.1.
template <typename Place>
void Screen_EditorObjectEditor::_moveSelectedPoints(Place place) {
    std::vector<Vector2>* points = _selectedShapePoints(mObject->getLocalShapes());
    if (!points) {
        return;
    }
    for (int index : mSelectedPoints) {
        const size_t i = static_cast<size_t>(index);
        if (i < points->size() && i < mGestureStartPoints.size()) {
            (*points)[i] = mObject->inverseTransformPoint(place(mGestureStartPoints[i]));
        }
    }
    mObject->updateShapes();
}

void Screen_EditorObjectEditor::_drag(Widget* widget) {
    const Widget_Canvas* canvas = dynamic_cast<Widget_Canvas*>(widget);
    const FingerInfo* finger = canvas ? canvas->getFinger(0) : nullptr;
    if (!finger) {
        return;
    }
    const Vector2 d = _screenToWorld(finger->curPos) - _screenToWorld(finger->lastPos);
    if (!mObject || mSelectedShape == -1) {
        // Moving the camera against the finger makes the scene follow it.
        mCameraPos -= d;
        return;
    }
    // The first drag event only records the start, and its own movement is not applied. A drag
    // that follows a pinch also enters here, since the mode is then 2.
    if (mGestureMode != 1) {
        _startGesture();
        mGestureMode = 1;
        mDragOffset = Vector2(0.0f, 0.0f);
        return;
    }
    mDragOffset += d;
    _moveSelectedPoints([this](const Vector2& start) { return _snapPosition(start + mDragOffset); });
}

void Screen_EditorObjectEditor::_tap(const Vector2& pixels) {
    const Vector2 w = _screenToWorld(pixels);
    const std::vector<Vector2>* points = mObject ? _selectedShapePoints(mObject->getLocalShapes()) : nullptr;
    float best = 10000000.0f;
    int nearest = -1;
    for (size_t i = 0; points && i < points->size(); ++i) {
        const float distance = (mObject->transformPoint((*points)[i]) - w).length();
        // Strictly less, so of two equally near points the one with the lower index wins.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest >= 0 && best < kPickReach) {
        // erase() returns how many entries it removed, so 0 means the point was not selected and
        // gets added: a tap toggles.
        if (!mSelectedPoints.erase(nearest)) {
            mSelectedPoints.insert(nearest);
        }
    }
    _endGesture();
}

void Screen_EditorObjectEditor::_pinch(Widget* widget) {
    const Widget_Canvas* canvas = dynamic_cast<Widget_Canvas*>(widget);
    const FingerInfo* f0 = canvas ? canvas->getFinger(0) : nullptr;
    const FingerInfo* f1 = canvas ? canvas->getFinger(1) : nullptr;
    if (!f0 || !f1) {
        return;
    }
    Vector2 previous = f1->lastPos - f0->lastPos;
    Vector2 current = f1->curPos - f0->curPos;
    const float resolutionX = ScreenCoord::getScreenResolution().x;
    if (!mObject || mSelectedShape == -1) {
        // Spreading the fingers narrows the view and so zooms in. On a screen 1000 pixels wide,
        // spreading by 100 pixels takes a width of 12 to 12 - 1.2 = 10.8. The height is then
        // derived again to keep the proportions.
        mViewSize.x += (previous.length() - current.length()) / resolutionX * mViewSize.x;
        mViewSize.y = mViewSize.x / ScreenCoord::getScreenAspectRatio();
        return;
    }
    // As with a drag, the first event only sets the starting state, including when a drag turns
    // into a pinch.
    if (mGestureMode != 2) {
        _startGesture();
        mGestureMode = 2;
        mRotationTotal = 0.0f;
        mScaleTotal = 1.0f;
        return;
    }
    if (mRotationLock) {
        // The change in finger distance, converted to world units and damped by 0.1, is added to
        // the factor. At a view width of 12 and 1000 pixels, spreading by 100 raises it from 1 to
        // 1.12. The factor multiplies world positions, so scaling works from the world origin,
        // while turning uses mGestureCentre.
        mScaleTotal += (current.length() - previous.length()) / resolutionX * mViewSize.x * 0.1f;
        const float scale = mScaleTotal;
        _moveSelectedPoints([this, scale](const Vector2& start) { return _snapPosition(start * scale); });
        return;
    }
    // Fingers on one spot give no direction to turn by.
    if (previous.length() <= 0.0f || current.length() <= 0.0f) {
        return;
    }
    previous = previous.normalisedCopy();
    current = current.normalisedCopy();
    // The clamp keeps rounding from pushing the product above 1, where acos() gives NaN. Its lower
    // bound of 0 limits one event to a quarter turn. acos() yields only the size of the turn, so
    // the sign comes from the isCCW() test.
    float step = std::acos(std::min(std::max(previous.dotProduct(current), 0.0f), 1.0f));
    if (VectorTools::isCCW(previous, current)) {
        step = -step;
    }
    mRotationTotal += step;
    float angle = mRotationTotal;
    if (mSnap) {
        const float fivesDegrees = 5.0f * kPi / 180.0f;
        // Only the applied angle is rounded; mRotationTotal stays exact so that slow turns still
        // add up. A total of 7 degrees is applied as 5, and 8 degrees as 10. The points themselves
        // are not put on the grid here.
        angle = roundToStep(mRotationTotal, fivesDegrees);
    }
    const Vector2 centre = mGestureCentre;
    _moveSelectedPoints(
        [centre, angle](const Vector2& start) { return centre + VectorTools::rotateVector(start - centre, angle); });
}

// ---- Saving ------------------------------------------------------------------------------

void Screen_EditorObjectEditor::_saveToUserStore() {
    const bool saved = _saveAndCopy();
    if (Widget_Label* outcome = _getLabel(W_SaveOutcome)) {
        outcome->setText(saved ? std::string() : TextManager::getString("EDITOR_NOT_SAVED"));
    }
}

// The game loads the object through its copy in the content: a save that is not copied is
// lost to the player as much as one that is not written.
bool Screen_EditorObjectEditor::_saveAndCopy() {
    const std::string name = objectFileName(mObjectPath);
    if (name.empty()) {
        Logger::printf("KDR", Logger::ERROR, "Object editor: \"%s\" is not an object file's path; not saved\n",
                       mObjectPath.c_str());
        return false;
    }
    const std::string objectPath = kObjectFolder + name;
    const std::string path = StringHelper::appendPath(GameSettings::UserStoreBasePath, objectPath);
    if (!_save(path)) {
        return false;
    }
    Message copy(MC_GAME, ContentCopy::RequestId);
    copy.mProperties.setValueForKey("src", Property(path));
    copy.mProperties.setValueForKey("dest", Property(StringHelper::appendPath("Content/", objectPath)));
    // The result of messageTx() is compared at once, so the file has to be complete before the
    // request goes out. When the copy fails, the written file stays in the user store.
    if (BroadcastManager::getInstancePtr()->messageTx(copy) != ContentCopy::Copied) {
        Logger::printf("KDR", Logger::ERROR, "Object editor: %s was written but not copied into the content\n",
                       path.c_str());
        return false;
    }
    return true;
}

bool Screen_EditorObjectEditor::_save(const std::string& path) {
    xmlDoc* doc = nullptr;
    xmlNode* root = XML::newDoc("InteractiveObject", doc);
    xmlNode* shapes = newChild(root, "Shapes");
    if (mObject) {
        for (const std::vector<Vector2>& shape : mObject->getLocalShapes()) {
            xmlNode* element = newChild(shapes, "Shape");
            for (const Vector2& point : shape) {
                XML::newVector2(newChild(element, "Point"), "pos", point);
            }
        }
    }
    // The Sprites element is left out altogether when there are no entries to write.
    if (!mSpriteAttributes.empty()) {
        xmlNode* sprites = newChild(root, "Sprites");
        for (const Attributes& attributes : mSpriteAttributes) {
            xmlNode* sprite = newChild(sprites, "Sprite");
            for (const auto& attribute : attributes) {
                XML::newString(sprite, attribute.first, attribute.second);
            }
        }
    }
    XML::newPropertyList(root, mObject ? mObject->getProperties() : PropertyList(), "DefaultProperties");
    return Screen_Editor::writeDocument(path, doc);
}

// ---- Drawing -----------------------------------------------------------------------------

void Screen_EditorObjectEditor::draw(int layer) {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (layer == 0) {
        const Vector2 half = mViewSize * 0.5f;
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        GraphicsGL::createOrthoProjection(mCameraPos.x - half.x, mCameraPos.x + half.x, mCameraPos.y - half.y,
                                          mCameraPos.y + half.y, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        // Moves depth 0 just past the near plane at 0.1; without it, flat geometry would be
        // clipped.
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        mSpriteBatch.drawQuadColored(mCameraPos, 0.0f, mViewSize, Color(0, 0, 0, 64));
        if (mObject) {
            _drawObject();
        }
    } else if (layer == 1) {
        const Vector2 res = ScreenCoord::getScreenResolution();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        GraphicsGL::createOrthoProjection(0.0f, res.x, res.y, 0.0f, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawAll(mSpriteBatch);
    }
    mSpriteBatch.flush();
}

void Screen_EditorObjectEditor::_drawObject() {
    mObject->drawBackground(&mSpriteBatch);
    mObject->draw(&mSpriteBatch);
    const std::vector<std::vector<Vector2>>& shapes = mObject->getLocalShapes();
    const std::vector<Vector2>* selected =
        mSelectedShape >= 0 && static_cast<size_t>(mSelectedShape) < shapes.size() ? &shapes[mSelectedShape] : nullptr;
    // While a gesture runs, each selected point gets a horizontal and a vertical hairline. They
    // are centred on the point and twice the view's size, so they reach both screen edges wherever
    // the point is in view.
    if (selected && mGestureMode != 0) {
        for (int index : mSelectedPoints) {
            if (static_cast<size_t>(index) < selected->size()) {
                const Vector2 at = mObject->transformPoint((*selected)[static_cast<size_t>(index)]);
                mSpriteBatch.drawQuadColored(at, 0.0f, Vector2(2.0f * mViewSize.x, kHairThickness), Color::Grey);
                mSpriteBatch.drawQuadColored(at, 0.0f, Vector2(kHairThickness, 2.0f * mViewSize.y), Color::Grey);
            }
        }
    }
    for (size_t j = 0; j < shapes.size(); ++j) {
        const bool isSelected = static_cast<int>(j) == mSelectedShape;
        mObject->debugDrawShape(static_cast<unsigned int>(j), &mSpriteBatch, isSelected ? Color::Red : Color::Grey,
                                kOutlineThickness);
    }
    for (size_t i = 0; selected && i < selected->size(); ++i) {
        const bool picked = mSelectedPoints.count(static_cast<int>(i)) != 0;
        mSpriteBatch.drawCircleColored(mObject->transformPoint((*selected)[i]), picked ? 0.3f : 0.2f,
                                       picked ? Color::Red : Color::Grey);
    }
}

}  // namespace Cascadoria
