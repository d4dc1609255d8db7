/*
 * Fills a scrolling sheet with live objects and maps touches on it back to their files. enter()
 * sets the camera and the view size, then broadcasts a request for a file listing; the reply
 * arrives in messageRx(), and _fillPalette() turns it into decorated objects set out in rows by
 * their bounding boxes. Layout, picking and drawing share mCameraPos and mViewSize, so both must
 * be set before the reply is handled. mObjects, keyed by object path, owns the objects until
 * exit(). Drags set a scroll speed that update() adds to the camera and lets fade.
 */
#include "Screens/Screen_EditorObjectSelect.h"

#include "Interactive/InteractiveObject.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Editor.h"

#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "SceneGraph/Sprite.h"
#include "Screens/ScreenManager.h"
#include "Text/StringHelper.h"
#include "Utilities/BroadcastManager.h"
#include "Utilities/Logger.h"

#include <GLES/gl.h>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// World units between objects and from the sheet's edges.
const float kGap = 4.0f;
const float kViewWidth = 64.0f;
// Applied once per update() call: a speed of 1 moves the camera 1, 0.95, 0.9025 and so on, about
// 20 units in all.
const float kScrollDecay = 0.95f;
const float kOutlineThickness = 0.2f;

// Used for the request alone; the objects are opened under kObjectFolder, with the folder part of
// the listed names dropped.
const char* const kListedFolder = "/Content/Objects";
const char* const kObjectFolder = "/Objects/";

// Palette pictures for objects that show little or nothing of their own in the editor.
struct TextureDecoration {
    // Compared as exact text with the path that _fillPalette() builds, so it must begin with
    // kObjectFolder.
    const char* file;
    const char* texture;
    const char* sprite;
    Color tint;
    bool tinted;
};

// These colours must stay above the table: its rows copy them, and objects at namespace scope are
// initialised from top to bottom.
const Color kCave(122, 108, 173, 255);
const Color kDirt(194, 120, 66, 255);

const TextureDecoration kTextureDecorations[] = {
    {"/Objects/mystery_cave_square.hs", "/Textures/editor_cave_square.png", "EditorCaveSquare", kCave, true},
    {"/Objects/mystery_cave_slant_mid.hs", "/Textures/editor_cave_slant_mid.png", "EditorCaveSlantMid", kCave, true},
    {"/Objects/mystery_cave_slant_high.hs", "/Textures/editor_cave_slant_high.png", "EditorCaveSlantHigh", kCave,
     true},
    {"/Objects/mystery_cave_slant_low.hs", "/Textures/editor_cave_slant_low.png", "EditorCaveSlantLow", kCave, true},
    {"/Objects/mystery_dirt_square.hs", "/Textures/editor_cave_square.png", "EditorDirtSquare", kDirt, true},
    {"/Objects/mystery_dirt_slant_mid.hs", "/Textures/editor_cave_slant_mid.png", "EditorDirtSlantMid", kDirt, true},
    {"/Objects/mystery_dirt_slant_high.hs", "/Textures/editor_cave_slant_high.png", "EditorDirtSlantHigh", kDirt,
     true},
    {"/Objects/mystery_dirt_slant_low.hs", "/Textures/editor_cave_slant_low.png", "EditorDirtSlantLow", kDirt, true},
    {"/Objects/mystery_cave_particle_spawner.hs", "/Textures/editor_cave_particle_spawner.png",
     "EditorCaveParticleSpawner", Color(192, 192, 0, 255), true},
    {"/Objects/mystery_cave_empty.hs", "/Textures/editor_cave_square.png", "EditorCaveSquare", Color::White, false},
};

// The sprite's scale that shows it at `wanted` world units; a sprite without a size keeps
// the wanted size as its scale rather than an endless one.
Vector2 scaleToShow(const Sprite& sprite, const Vector2& wanted) {
    // A size of 2 by 3 and a wanted 6 by -6 give a scale of 3 by -2; the sign of the wanted size
    // carries over.
    const Vector2 size = sprite.getCurrentSize();
    return Vector2(size.x != 0.0f ? wanted.x / size.x : wanted.x, size.y != 0.0f ? wanted.y / size.y : wanted.y);
}

void addBackground(InteractiveObject& object, Sprite* sprite, const Vector2& wanted) {
    object.addSprite(sprite, Vector2(0.0f, 0.0f), 0.0f, scaleToShow(*sprite, wanted), false, "");
}

Sprite* loadSprite(const std::string& name, const std::string& path) {
    Sprite* sprite = new Sprite(name, Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), 0);
    sprite->loadFromXML(path, CallbackPtr());
    return sprite;
}

// The listed file's name alone; empty for a name that would leave the object folder.
std::string plainFileName(const std::string& listed) {
    const std::string name = StringHelper::removePath(listed);
    return name == "." || name == ".." ? std::string() : name;
}

}  // namespace

Screen_EditorObjectSelect::Screen_EditorObjectSelect()
    : CDScreen(ST_EditorObjectSelect),
      MessageReceiver(MC_GAME),
      mScrollVelocity(0.0f, 0.0f),
      mCameraPos(0.0f, 0.0f),
      mViewSize(kViewWidth, kViewWidth) {}

// Defined here because destroying the map's unique_ptr values needs the complete
// InteractiveObject, which the header only declares.
Screen_EditorObjectSelect::~Screen_EditorObjectSelect() = default;

void Screen_EditorObjectSelect::enter() {
    mCameraPos = Vector2(0.0f, 0.0f);
    // An aspect ratio of 1.6 gives a view of 64 by 40 units. It is set before the request goes
    // out, because _fillPalette() measures its rows from it however soon the reply comes.
    mViewSize = Vector2(kViewWidth, kViewWidth / ScreenCoord::getScreenAspectRatio());
    _buildUI();
    Message request(MC_GAME, FileListRequest);
    request.mProperties.setValueForKey("extension", Property("hs"));
    request.mProperties.setValueForKey("dir", Property(kListedFolder));
    BroadcastManager::getInstancePtr()->messageTx(request);
}

void Screen_EditorObjectSelect::_buildUI() { _loadLayout("EditorObjectSelect"); }

// Destroys the objects, so a pointer from _makeEntry() must not be kept beyond this call.
void Screen_EditorObjectSelect::exit() { mObjects.clear(); }

int Screen_EditorObjectSelect::messageRx(const Message& message) {
    if (message.mCategory != MC_GAME || message.mID != FileListReply) {
        return 0;
    }
    _fillPalette(message);
    return 1;
}

void Screen_EditorObjectSelect::_fillPalette(const Message& reply) {
    const PropertyList& listing = reply.mProperties;
    const Property* countValue = listing.getValueForKey("count");
    if (!countValue) {
        Logger::printf("KDR", Logger::ERROR, "Object palette: the file listing has no count\n");
    }
    const int count = countValue ? countValue->asInt() : 0;
    // With the camera at x 0 the rows run from -28 to 28. That holds seven objects of width 4: the
    // last starts at 20, and an eighth would end at 32.
    const float left = mCameraPos.x - mViewSize.x / 2.0f + kGap;
    const float right = mCameraPos.x + mViewSize.x / 2.0f - kGap;
    float cursorX = left;
    float rowTop = mCameraPos.y + mViewSize.y / 2.0f - kGap;
    // The line on which the next object's lower edge is placed; it sinks when a taller object
    // joins the row.
    float cursorY = rowTop;
    for (int i = 0; i < count; ++i) {
        const Property* entry = listing.getValueForKey(std::to_string(i));
        if (!entry) {
            Logger::printf("KDR", Logger::ERROR, "Object palette: the file listing lacks entry %d\n", i);
            continue;
        }
        const std::string name = plainFileName(entry->asString());
        if (name.empty()) {
            Logger::printf("KDR", Logger::ERROR, "Object palette: listed file \"%s\" has no usable name\n",
                           entry->asString().c_str());
            continue;
        }
        InteractiveObject* object = _makeEntry(kObjectFolder + name);
        // A skipped entry leaves the cursor where it was, so the sheet shows no hole for it.
        if (!object) {
            continue;
        }
        const AABB box = object->getAABB();
        const Vector2 size = box.getSize();
        // Tested once per object, so one that is wider than the whole row is still placed, at the
        // left edge.
        if (cursorX + size.x > right) {
            cursorX = left;
            rowTop = cursorY - kGap;
            cursorY = rowTop;
        }
        // With rowTop at 10, an object 2 units high puts the line at 4, and one 6 units high after
        // it lowers the line to 0. The first stays where it was put.
        if (rowTop - cursorY < size.y + kGap) {
            cursorY = rowTop - size.y - kGap;
        }
        // The box need not be centred on the object's position. Subtracting the centre measured at
        // the origin lands the box itself on the cursor: a box from (-1, 0) to (3, 4) at cursor
        // (-28, 10) needs position (-27, 10).
        object->setPosition(Vector2(cursorX, cursorY) + size * 0.5f - box.getCenter());
        cursorX += size.x + kGap;
    }
}

// Builds the object at the origin, where the caller measures its box, and moves it into mObjects;
// the returned pointer is only borrowed. On both null returns the unique_ptr destroys the new
// object.
InteractiveObject* Screen_EditorObjectSelect::_makeEntry(const std::string& path) {
    std::unique_ptr<InteractiveObject> object(
        new InteractiveObject(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), true, false));
    PropertyList properties;
    properties.setValueForKey("IgnoreVacuum", Property(1));
    object->init(path, properties, CallbackPtr());
    if (object->getIgnoreInEditorObjectSelect()) {
        return nullptr;
    }
    // Listed paths that differ only in their folder end up with the same key. Assigning again
    // would destroy an object that already has its place on the sheet.
    if (mObjects.count(path)) {
        Logger::printf("KDR", Logger::WARN, "Object palette: %s is listed twice; the first is kept\n", path.c_str());
        return nullptr;
    }
    // Done before the caller reads the box, so that a scale set here counts in the layout.
    _decorate(*object, path);
    InteractiveObject* placed = object.get();
    mObjects[path] = std::move(object);
    return placed;
}

void Screen_EditorObjectSelect::_decorate(InteractiveObject& object, const std::string& path) {
    if (path == "/Objects/balloon.hs") {
        object.setScale(Vector2(3.0f, 3.0f));
        addBackground(object, loadSprite("balloon", "/Sprites/balloon.sprite"), Vector2(3.0f, 3.0f));
        return;
    }
    if (path == "/Objects/star_platinum.hs") {
        Sprite* mask = loadSprite("mask", "/Sprites/star_seed.sprite");
        mask->setColor(Color(0, 0, 255, 255));
        addBackground(object, mask, Vector2(6.0f, -6.0f));
        return;
    }
    for (const TextureDecoration& decoration : kTextureDecorations) {
        if (path != decoration.file) {
            continue;
        }
        Sprite* sprite = new Sprite(decoration.sprite, _texture(decoration.texture), Vector2(0.0f, 0.0f),
                                    Vector2(4.0f, -4.0f), 0.0f, "IDLE", 0);
        if (decoration.tinted) {
            sprite->setColor(decoration.tint);
        }
        addBackground(object, sprite, Vector2(4.0f, -4.0f));
        return;
    }
}

// ---- Input -------------------------------------------------------------------------------

void Screen_EditorObjectSelect::handleEvent(int widgetId, const Widget::WidgetActionRet& ret, Widget*) {
    if (widgetId == 1) {
        backKeyPressed();
        return;
    }
    if (widgetId != 0) {
        return;
    }
    if (ret.valInt1 == Widget_Canvas::CE_DRAG) {
        // Turns pixels into world units per update: 80 pixels on a screen 800 high with a 40 unit
        // view give 4. A positive value raises the camera, so the sheet moves down.
        mScrollVelocity.y = ret.valFloat2 / ScreenCoord::getScreenResolution().y * mViewSize.y;
    } else if (ret.valInt1 == Widget_Canvas::CE_TAP) {
        _pick(Vector2(ret.valFloat1, ret.valFloat2));
    }
}

// Takes the first box in path order that contains the point, which settles overlaps. A tap between
// objects leaves the palette open.
void Screen_EditorObjectSelect::_pick(const Vector2& pixels) {
    const Vector2 w = _screenToWorld(pixels);
    for (const auto& entry : mObjects) {
        if (!entry.second->getAABB().contains(w)) {
            continue;
        }
        // Without the editor below there is nothing to add to; the palette only closes.
        if (Screen_Editor* editor = dynamic_cast<Screen_Editor*>(ScreenManager::getScreenWithName(ST_Editor))) {
            editor->addObject(std::string(entry.first));
        } else {
            Logger::printf("KDR", Logger::ERROR, "Object palette: no level editor to add %s to\n",
                           entry.first.c_str());
        }
        // Nothing may use entry after this, because exit() empties the map that the loop is
        // walking; hence the return.
        ScreenManager::popScreen();
        ScreenManager::commitScreenChanges();
        return;
    }
}

void Screen_EditorObjectSelect::touchDown(int touchId, Vector2 position) {
    // Stops the glide before the base class handles the touch, so that a speed set by that
    // handling is not wiped out.
    mScrollVelocity = Vector2(0.0f, 0.0f);
    CDScreen::touchDown(touchId, position);
}

void Screen_EditorObjectSelect::backKeyPressed() { _popOnce(); }

void Screen_EditorObjectSelect::update(float dt, bool) {
    mWidgetManager->update(dt);
    mCameraPos.y += mScrollVelocity.y;
    mScrollVelocity *= kScrollDecay;
}

// ---- Mapping and drawing -----------------------------------------------------------------

Vector2 Screen_EditorObjectSelect::_screenToWorld(const Vector2& p) const {
    // Pixel y grows downwards and world y upwards, hence the minus below. On 1280 by 800 pixels
    // with a 64 by 40 view at camera (0, 0), pixel (320, 200) is world (-16, 10).
    const Vector2 res = ScreenCoord::getScreenResolution();
    return Vector2(mCameraPos.x - mViewSize.x / 2.0f + p.x / res.x * mViewSize.x,
                   mCameraPos.y + mViewSize.y / 2.0f - p.y / res.y * mViewSize.y);
}

// The inverse of _screenToWorld(): world (-16, 10) gives pixel (320, 200) again. The two must be
// changed together.
Vector2 Screen_EditorObjectSelect::_worldToScreen(const Vector2& w) const {
    const Vector2 res = ScreenCoord::getScreenResolution();
    return Vector2((w.x - (mCameraPos.x - mViewSize.x / 2.0f)) / mViewSize.x * res.x,
                   -(w.y - (mCameraPos.y + mViewSize.y / 2.0f)) / mViewSize.y * res.y);
}

void Screen_EditorObjectSelect::draw(int layer) {
    mSpriteBatch.start(SpriteBatch::OptimalLayered);
    if (layer == 0) {
        _drawSheet();
    } else if (layer == 1) {
        const Vector2 res = ScreenCoord::getScreenResolution();
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
        GraphicsGL::createOrthoProjection(0.0f, res.x, res.y, 0.0f, 0.1f, 1.0f);
        GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
        // The projection shows depths from 0.1 to 1 in front of the eye, so this puts z 0 just
        // inside the near plane.
        GraphicsGL::translate(0.0f, 0.0f, -0.11f);
        GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mWidgetManager->drawAll(mSpriteBatch);
    }
    // Comes last, while the matrices set for this layer are still in force.
    mSpriteBatch.flush();
}

void Screen_EditorObjectSelect::_drawSheet() {
    const Vector2 half = mViewSize * 0.5f;
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_PROJECTION);
    GraphicsGL::createOrthoProjection(mCameraPos.x - half.x, mCameraPos.x + half.x, mCameraPos.y - half.y,
                                      mCameraPos.y + half.y, 0.1f, 1.0f);
    GraphicsGL::setMatrixModeAndLoadIdentity(GL_MODELVIEW);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    mSpriteBatch.drawQuadColored(mCameraPos, 0.0f, mViewSize, Color(0, 0, 0, 200));
    const AABB view(mCameraPos - half, mCameraPos + half);
    // Three walks instead of one, so that the backgrounds are submitted before the first object
    // and the objects before the first outline; neighbours may overlap. Objects outside the view
    // are left out.
    for (const auto& entry : mObjects) {
        if (entry.second->getAABB().intersects(view)) {
            entry.second->drawBackground(&mSpriteBatch);
        }
    }
    for (const auto& entry : mObjects) {
        if (entry.second->getAABB().intersects(view)) {
            entry.second->draw(&mSpriteBatch);
        }
    }
    for (const auto& entry : mObjects) {
        if (entry.second->getAABB().intersects(view)) {
            entry.second->debugDrawAABB(&mSpriteBatch, Color::Red, kOutlineThickness);
        }
    }
}

}  // namespace Cascadoria
