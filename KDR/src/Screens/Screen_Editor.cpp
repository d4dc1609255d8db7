/*
 * Draws a level being edited, maps screen points to world points and keeps the selection that
 * later edits act on. Records in mObjects pair each placed object with its visibility and its
 * links by name, while mSelection is keyed by object pointer and holds the pose at selection time.
 * A tap enters through selectObject(point), which finds a shown object and hands it to the second
 * overload, where group members are pulled in or dropped. Drawing runs in two passes, world units
 * first and then widgets in pixels, and both are skipped while the level is not loaded or another
 * screen is on top. The folder path received in the property list is kept and handed back to level
 * select by the back key.
 */
#include "Screens/Screen_Editor.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"
#include "ScreenTypes.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/VectorTools.h"
#include "Screens/ScreenManager.h"
#include "Utilities/PlatformManager.h"

#include <GLES/gl.h>

#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kPi = 3.14159265358979f;
// In world units. The marker is drawn 4 by 4, so its corners lie about 2.83 from its centre and a
// tap slightly beside the picture still counts.
const float kRoomMarkerReach = 5.0f;
const float kLineThickness = 0.4f;
const float kArrowLength = 4.0f;
const float kOutlineThickness = 0.2f;
const Color kCyan(0, 255, 255, 255);
const Color kPurple(155, 0, 255, 255);

// The callback is empty, so nothing reports when the texture arrives; the drawing code tests its
// pointers before using them.
SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// Centres an orthographic view on the camera with y pointing up. The shift of -0.11 puts sprites
// at z = 0 between the near plane at 0.05 and the far plane at 5; without it they would lie in
// front of the near plane and be clipped.
void setWorldMatrices(const Vector2& camera, const Vector2& view) {
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(camera.x - view.x / 2.0f, camera.x + view.x / 2.0f, camera.y - view.y / 2.0f,
                                      camera.y + view.y / 2.0f, 0.05f, 5.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
}

// _drawLinks() casts objects that pass this test to Spout, so a kind may be added here only if its
// class derives from Spout.
bool isSpoutKind(const InteractiveObject* object) {
    const int type = object->getInteractiveType();
    return type == InteractiveObject::IT_Spout || type == InteractiveObject::IT_YSwitch;
}

}  // namespace

// Forwards one answer to the editor until the editor forgets it in its destructor.
class Screen_Editor::Request : public Callback {
public:
    typedef void (Screen_Editor::*Method)(void*);
    Request(Screen_Editor* editor, Method method) : mEditor(editor), mMethod(method) {}
    void invoke(void* parameters) override {
        if (mEditor) {
            (mEditor->*mMethod)(parameters);
        }
    }
    // The callback can outlive the editor through other shared pointers; after this call invoke()
    // does nothing instead of calling into a destroyed object.
    void forget() { mEditor = nullptr; }

private:
    Screen_Editor* mEditor;
    Method mMethod;
};

Screen_Editor::Screen_Editor()
    : CDScreen(ST_Editor),
      mCameraPos(0.0f, 0.0f),
      mViewSize(64.0f, 96.0f),
      mMode(0),
      mPlatinumFilter(0),
      mTrackAngle(0.0f),
      mPlacementIndex(-1),
      mTrackKind("locking"),
      mPlacementDone(false),
      mIsTop(true),
      mRoomMarkerSelected(false),
      mRotationTotal(0.0f),
      mRotating(false),
      mGrabOffset(0.0f, 0.0f),
      mLevelLoaded(false),
      mNextObjectNumber(0),
      mYSwitchAnchor(nullptr),
      mPlatinumTypeChoice(3),
      mSnap(false),
      mGroupColors{Color::Cyan, Color::Magenta, Color(188, 69, 238, 255), Color(225, 155, 64, 255)} {
    mWidgetManager->setMultiTouchEnabled(true);
}

// Requests are cut off before the world goes, so an answer arriving from then on cannot reach a
// half-destroyed editor.
Screen_Editor::~Screen_Editor() {
    for (SharedPtr<Request>& request : mRequests) {
        request->forget();
    }
    // The world deletes its objects.
    mWorld.reset();
}

// Keeps a second reference in mRequests so that the destructor can reach every request handed out,
// whoever else still holds it.
CallbackPtr Screen_Editor::_request(void (Screen_Editor::*method)(void*)) {
    SharedPtr<Request> request(new Request(this, method));
    mRequests.push_back(request);
    return static_pointer_cast<Callback>(request);
}

void Screen_Editor::loadPropertyList(const PropertyList& properties) {
    const int folderCount = properties.keyExists("FolderSize") ? properties["FolderSize"].asInt() : 0;
    for (int i = 0; i < folderCount; ++i) {
        const std::string key = "Folder" + std::to_string(i);
        // A missing key still adds an empty entry, which keeps folder i at index i and the count
        // equal to FolderSize when _folderProperties() writes the list back.
        mFolders.push_back(properties.keyExists(key) ? properties[key].asString() : std::string());
    }
    mViewSize = properties.keyExists("CameraSize") ? properties["CameraSize"].asVector2() : Vector2(64.0f, 96.0f);
    mCameraPos = properties.keyExists("CameraPos") ? properties["CameraPos"].asVector2() : Vector2(0.0f, 0.0f);
    const std::string metaFile = properties.keyExists("MetaFile") ? properties["MetaFile"].asString() : "";
    mLevelPath = properties.keyExists("Level") ? properties["Level"].asString()
                                               : GameSettings::ContentBasePath + "/Levels/test.png";
    loadLevel(mLevelPath, metaFile);
}

void Screen_Editor::enter() {
    // Keeps the height and derives the width from the screen shape, so the world is not stretched:
    // a height of 96 gives a width of 64 at a ratio of 2:3 and 72 at 3:4. The width from
    // CameraSize is overwritten here.
    mViewSize.x = ScreenCoord::getScreenAspectRatio() * mViewSize.y;
    mBackgroundTexture = fetchTexture("/Textures/bg_tile.jpg");
    mTargetTexture = fetchTexture("/Textures/editor_target.png");
    mLineTexture = fetchTexture("/Textures/editor_line.png");
    _loadLayout("Editor");
}

void Screen_Editor::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::ERROR, "Level editor: its layout did not load\n");
        return;
    }
    _refreshButtons();
    _refreshLabel();
}

void Screen_Editor::beingStacked() {
    CDScreen::beingStacked();
    // Takes effect at once rather than at the next update(), so draw() stops as soon as another
    // screen covers this one.
    mIsTop = false;
}

void Screen_Editor::regainedTop() {
    mIsTop = true;
    // A test play borrowed the level's character and left it in its last pose.
    if (mWorld && mLevelLoaded) {
        mWorld->poseCharacter();
    }
}

void Screen_Editor::update(float dt, bool isTop) {
    mIsTop = isTop;
    // Compared as unsigned: an index of -1 means the placement has not placed anything yet.
    if (mPlacementDone &&
        static_cast<unsigned int>(mPlacementIndex) >= static_cast<unsigned int>(mPlacementPositions.size()) - 1u) {
        // With four positions the placement ends at index 3 and continues at 0 to 2. An index of
        // -1 converts to the largest unsigned value, so it passes the test for any number of
        // positions, including none.
        mPlacementDone = false;
        mMode = 0;
    }
    if (mIsTop) {
        mWidgetManager->update(dt);
    }
}

void Screen_Editor::accelerometerChanged(float x, float, float) {
    if (mWorld) {
        // Only the sideways tilt is used; the vertical part is fixed at -1, so the vector never
        // points up or vanishes.
        mWorld->setAccelerometer(Vector2(x, -1.0f));
    }
}

// ---- Drawing -----------------------------------------------------------------------------

void Screen_Editor::draw(int layer) {
    if (!mIsTop || !mLevelLoaded) {
        return;
    }
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (layer == 0) {
        _drawWorld();
    } else if (layer == 1) {
        const Vector2 screen = ScreenCoord::getScreenResolution();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        // Pixel coordinates with the origin at the top left: bottom is screen.y and top is 0, the
        // reverse of the world pass. The shift of -0.11 lands just behind the near plane at 0.1.
        GraphicsGL::createOrthoProjection(0.0f, screen.x, screen.y, 0.0f, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawAll(mSpriteBatch);
    }
    // Also submits what _drawWorld() batched, since that method returns with the batch still open.
    mSpriteBatch.flush();
}

void Screen_Editor::_drawWorld() {
    setWorldMatrices(mCameraPos, mViewSize);
    // The offscreen pass binds its own targets, so the framebuffer and viewport are read first and
    // put back afterwards. The open batch is flushed before it and restarted after it, and the
    // world matrices are set again because the pass may have replaced them.
    if (PlatformManager::getInstancePtr()->getGPUQuality() > PlatformManager::GPU_QUALITY_LOW && mWorld->getFluids()) {
        mSpriteBatch.flush();
        int x = 0, y = 0, width = 0, height = 0;
        GraphicsGL::getViewport(x, y, width, height);
        const int framebuffer = GraphicsGL::getBoundFramebuffer();
        mWorld->getFluids()->renderOffscreenTargets(mSpriteBatch, mCameraPos, mViewSize);
        GraphicsGL::bindFramebuffer(framebuffer);
        GraphicsGL::setViewport(x, y, width, height);
        mSpriteBatch.start(SpriteBatch::OptimalLayered);
        setWorldMatrices(mCameraPos, mViewSize);
    }
    if (mBackgroundTexture) {
        const Vector2 bounds = mWorld->getBounds().getSize();
        mSpriteBatch.drawQuad(0, mBackgroundTexture, Vector2(0.0f, 0.0f), 0.0f, Vector2(bounds.x, -bounds.y),
                              Color::White, Multiply);
    }
    // Submits the background before anything else is batched, so that it stays beneath the world.
    mSpriteBatch.flush();
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    mWorld->draw(&mSpriteBatch, mCameraPos, mViewSize, 27);
    // Two loops rather than one: all backgrounds go down before any object's front, so a later
    // object's background does not cover an earlier object.
    for (const ObjectData& record : mObjects) {
        if (_isShown(record)) {
            record.object->drawBackground(&mSpriteBatch);
        }
    }
    for (const ObjectData& record : mObjects) {
        if (_isShown(record)) {
            record.object->draw(&mSpriteBatch);
        }
    }
    _drawSelection();
}

void Screen_Editor::_drawSelection() {
    if (mSelection.empty()) {
        // The room marker is shown as selected only while no object is, matching
        // selectObject(point), which sets the flag after clearing the selection.
        if (mRoomMarkerSelected && mTargetTexture) {
            mSpriteBatch.drawQuad(mTargetTexture, mWorld->getRoomPosition(), 0.0f, Vector2(4.0f, 4.0f), Color::White,
                                  Multiply);
        }
        return;
    }
    for (const auto& entry : mSelection) {
        InteractiveObject* object = entry.first;
        object->debugDrawAABB(&mSpriteBatch, _getObjectHilightColor(object), kOutlineThickness);
        if (const ObjectData* record = _getObjectDataPtr(object)) {
            _drawLinks(object, *record);
        }
    }
}

// Connections and links are stored by name and looked up on every draw, so a name with no matching
// object is simply not drawn. The line colour tells which outlet of the source a connection
// leaves; the arrowhead colour tells which port of a Y switch it enters.
void Screen_Editor::_drawLinks(InteractiveObject* object, const ObjectData& record) {
    const Vector2 from = object->getWorldPosition();
    const bool isYSwitch = object->getInteractiveType() == InteractiveObject::IT_YSwitch;
    for (size_t i = 0; i < record.connections.size(); ++i) {
        const World::WorldSpoutConnection& connection = record.connections[i];
        InteractiveObject* target = _getObject(connection.name);
        if (!target) {
            continue;
        }
        Color line = Color::Red;
        if (isYSwitch) {
            const YSwitch* ySwitch = static_cast<const YSwitch*>(object);
            const int index = static_cast<int>(i);
            // A Y switch keeps its connections in one list sorted by outlet. If the first left
            // index is 2 and the first right index is 3, entries 0 and 1 are red, entry 2 is blue
            // and the rest are green.
            line = index < ySwitch->getFirstLeftSpout()    ? Color::Red
                   : index < ySwitch->getFirstRightSpout() ? Color::Blue
                                                           : Color::Green;
        }
        Color head = Color::Red;
        if (target->getInteractiveType() == InteractiveObject::IT_YSwitch) {
            head = connection.port == YSP_Left ? Color::Blue : connection.port == YSP_Right ? Color::Green : Color::Red;
        }
        _drawLine(from, target->getWorldPosition(), line);
        _drawArrowhead(from, target->getWorldPosition(), head);
    }
    for (const std::string& name : record.linkedObjects) {
        if (InteractiveObject* target = _getObject(name)) {
            _drawLine(from, target->getWorldPosition(), Color::Green);
        }
    }
    const int type = object->getInteractiveType();
    if (isSpoutKind(object) && static_cast<Spout*>(object)->getFluidConverter()) {
        _drawLine(from, static_cast<Spout*>(object)->getFluidConverter()->getWorldPosition(), Color::Yellow);
    } else if (type == InteractiveObject::IT_FluidConverter) {
        // The link is held by the spout, not by the converter, so the converter's side is found by
        // searching the spouts that point to it.
        for (const ObjectData& other : mObjects) {
            if (other.object->getInteractiveType() == InteractiveObject::IT_Spout &&
                static_cast<Spout*>(other.object)->getFluidConverter() == object) {
                _drawLine(from, other.object->getWorldPosition(), Color::Yellow);
            }
        }
    } else if (type == InteractiveObject::IT_RodurBalloon && static_cast<RodurBalloon*>(object)->getAttachedSpout()) {
        _drawLine(from, static_cast<RodurBalloon*>(object)->getAttachedSpout()->getWorldPosition(), kCyan);
    } else if (type == InteractiveObject::IT_Fan && static_cast<Fan*>(object)->getFanType() == Fan::FT_Vacuum &&
               static_cast<Fan*>(object)->getDrain()) {
        _drawLine(from, static_cast<Fan*>(object)->getDrain()->getWorldPosition(), kPurple);
    }
}

void Screen_Editor::_drawLine(const Vector2& from, const Vector2& to, const Color& colour) {
    if (!mLineTexture) {
        return;
    }
    const Vector2 d = to - from;
    // One quad centred on the midpoint, as long as the distance and turned to its direction. From
    // (0, 0) to (3, 4) the centre is (1.5, 2), the length 5 and the angle about 53 degrees.
    mSpriteBatch.drawQuad(mLineTexture, (from + to) * 0.5f, std::atan2(d.y, d.x), Vector2(d.length(), kLineThickness),
                          colour, Multiply);
}

void Screen_Editor::_drawArrowhead(const Vector2& from, const Vector2& to, const Color& colour) {
    if (!mLineTexture) {
        return;
    }
    const Vector2 d = to - from;
    for (float degrees : {155.0f, -155.0f}) {
        // Turning the direction by 155 degrees either way gives two barbs that run back from the
        // tip, 25 degrees off the line. Normalising first makes their length 4 whatever the line's
        // length, and centring each at half its vector puts one end exactly on the tip.
        const Vector2 s = VectorTools::rotateVector(d, degrees * kPi / 180.0f).normalisedCopy() * kArrowLength;
        mSpriteBatch.drawQuad(mLineTexture, to + s * 0.5f, std::atan2(s.y, s.x), Vector2(kArrowLength, kLineThickness),
                              colour, Multiply);
    }
}

// The types are tested as bits, so an object carrying both passes filter 1 as well as filter 2.
// Any other filter value shows everything.
bool Screen_Editor::_isVisiblePlatinumType(int type) const {
    switch (mPlatinumFilter) {
        case 1:
            return (type & InteractiveObject::PLATINUM_TYPE_NORMAL) != 0;
        case 2:
            return (type & InteractiveObject::PLATINUM_TYPE_PLATINUM) != 0;
        default:
            return true;
    }
}

bool Screen_Editor::_isShown(const ObjectData& record) const {
    return record.visible && _isVisiblePlatinumType(record.object->getPlatinumType());
}

Color Screen_Editor::_getObjectHilightColor(const InteractiveObject* object) const {
    // Group membership outranks the platinum type, and the first group containing the object
    // decides. The index wraps, so with the constructor's four colours the fifth group reuses the
    // first. The const_cast only satisfies the set's key type; the object is not changed.
    for (size_t k = 0; k < mGroups.size(); ++k) {
        if (mGroups[k].count(const_cast<InteractiveObject*>(object))) {
            return mGroupColors[k % mGroupColors.size()];
        }
    }
    switch (object->getPlatinumType()) {
        case InteractiveObject::PLATINUM_TYPE_NORMAL:
            return Color::Yellow;
        case InteractiveObject::PLATINUM_TYPE_PLATINUM:
            return Color::Magenta;
        default:
            return Color::Green;
    }
}

// ---- Mapping and selection ---------------------------------------------------------------

Vector2 Screen_Editor::_screenToWorld(const Vector2& p) const {
    const Vector2 res = ScreenCoord::getScreenResolution();
    return Vector2(mCameraPos.x - mViewSize.x / 2.0f + p.x / res.x * mViewSize.x,
                   mCameraPos.y + mViewSize.y / 2.0f - p.y / res.y * mViewSize.y);
}

InteractiveObject* Screen_Editor::_getObject(const std::string& name) const {
    for (const ObjectData& record : mObjects) {
        if (record.object->getName() == name) {
            return record.object;
        }
    }
    return nullptr;
}

// The result points into mObjects, so do not hold it across adding or removing records. Null means
// the object has no record.
Screen_Editor::ObjectData* Screen_Editor::_getObjectDataPtr(const InteractiveObject* object) {
    for (ObjectData& record : mObjects) {
        if (record.object == object) {
            return &record;
        }
    }
    return nullptr;
}

Screen_Editor::ObjectData Screen_Editor::_getObjectDataCopy(const InteractiveObject* object) const {
    for (const ObjectData& record : mObjects) {
        if (record.object == object) {
            return record;
        }
    }
    // An unknown object yields a default record, so the caller cannot tell from the call alone
    // that nothing was found.
    return ObjectData();
}

bool Screen_Editor::selectObject(const Vector2& point) {
    mRoomMarkerSelected = false;
    // Walks backwards because later records are drawn on top, so the tap goes to the uppermost
    // object. Hidden and filtered objects are passed over.
    for (auto record = mObjects.rbegin(); record != mObjects.rend(); ++record) {
        if (!_isShown(*record)) {
            continue;
        }
        InteractiveObject* object = record->object;
        int shape = -1;
        // An object without shapes is hit by its bounding box. Otherwise contains() reports which
        // shape was hit, and a vacuum volume does not count, so a tap in that area can reach what
        // lies behind it.
        const bool hit = object->getShapeCount() == 0 ? object->getAABB().contains(point)
                                                      : object->contains(point, shape) &&
                                                            !object->shapeIndexIsVacuumVolume(shape);
        if (hit) {
            selectObject(object, true);
            return true;
        }
    }
    const bool nearRoom = (point - mWorld->getRoomPosition()).length() <= kRoomMarkerReach;
    // A miss clears the selection, whereas a hit adds to it. The marker flag is set last, once no
    // object is selected.
    selectObject(nullptr, true);
    mRoomMarkerSelected = nearRoom;
    return nearRoom;
}

// Null clears the selection. With withGroup set, an unselected object brings its group along,
// while one already selected drops its group mates but stays selected itself, with its starting
// pose taken afresh. Objects that are hidden or have no record are not added.
void Screen_Editor::selectObject(InteractiveObject* object, bool withGroup) {
    if (object) {
        if (mSelection.empty() && object->getInteractiveType() == InteractiveObject::IT_YSwitch) {
            mYSwitchAnchor = object;
        }
        if (withGroup) {
            if (mSelection.count(object)) {
                _deselectGroupMembers(object);
            } else {
                _selectGroupMembers(object);
            }
        }
        const ObjectData* record = _getObjectDataPtr(object);
        if (record && _isShown(*record)) {
            SelectedObjData& selected = mSelection[object];
            selected.offset = Vector2(0.0f, 0.0f);
            selected.startPosition = object->getWorldPosition();
            selected.startAngle = object->getWorldAngle();
        }
    } else {
        mSelection.clear();
    }
    mRotationTotal = 0.0f;
    _refreshButtons();
    _refreshLabel();
}

void Screen_Editor::_selectGroupMembers(InteractiveObject* object) {
    for (const std::set<InteractiveObject*>& group : mGroups) {
        if (!group.count(object)) {
            continue;
        }
        for (InteractiveObject* member : group) {
            if (member != object && !mSelection.count(member)) {
                // Passing false stops the call from expanding groups again, which would otherwise
                // recurse between members.
                selectObject(member, false);
            }
        }
    }
}

void Screen_Editor::_deselectGroupMembers(InteractiveObject* object) {
    for (const std::set<InteractiveObject*>& group : mGroups) {
        if (!group.count(object)) {
            continue;
        }
        for (InteractiveObject* member : group) {
            if (member != object) {
                mSelection.erase(member);
            }
        }
    }
}

// Makes the present pose the new starting pose, using the same values selectObject() records; the
// stored offsets are left alone.
void Screen_Editor::_updateSelectionOriginalValues() {
    for (auto& entry : mSelection) {
        entry.second.startPosition = entry.first->getWorldPosition();
        entry.second.startAngle = entry.first->getWorldAngle();
    }
}

// Writes the same keys loadPropertyList() reads: two folders give Folder0, Folder1 and a
// FolderSize of 2.
PropertyList Screen_Editor::_folderProperties() const {
    PropertyList list;
    for (size_t i = 0; i < mFolders.size(); ++i) {
        list.setValueForKey("Folder" + std::to_string(i), Property(mFolders[i]));
    }
    list.setValueForKey("FolderSize", Property(static_cast<int>(mFolders.size())));
    return list;
}

void Screen_Editor::backKeyPressed() {
    // The latch lets only the first press through, so repeated presses cannot queue the screen
    // change twice.
    if (mBackKeyLatched) {
        return;
    }
    mBackKeyLatched = true;
    // Built before the stack is popped, because it reads this editor's own folder list and the
    // editor is among the screens being removed.
    PropertyList list = _folderProperties();
    list.setValueForKey("EditMode", Property(1));
    ScreenManager::popAllScreens();
    ScreenManager::pushScreen(ST_LevelSelect, list);
    ScreenManager::commitScreenChanges();
}

}  // namespace Cascadoria
