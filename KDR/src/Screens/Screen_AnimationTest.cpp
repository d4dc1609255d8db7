/*
 * Loads one skeleton actor at a time, places and scales it through the camera, and draws it
 * between two ranges of widget layers. Entering creates the actor before the layout, because the
 * layout's callback starts the first animation on it. Button events then either start an
 * animation, reading the two toggles at that moment, or change the actor index and build a new
 * actor with its room. The skeleton's file name selects placement and room, so the actor table and
 * placementFor must be changed together.
 */
#include "Screens/Screen_AnimationTest.h"

#include "GameConstants.h"
#include "ScreenTypes.h"

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

// The first two ids also serve as the mode of _playAnimation, since handleEvent hands the widget
// id straight on.
const int kNextAnimation = 0;
const int kPreviousAnimation = 1;
const int kBack = 2;
const int kLoopToggle = 3;
const int kCrossFadeToggle = 4;
const int kAnimationLabel = 5;
const int kReplay = 6;
const int kPreviousActor = 7;
const int kNextActor = 8;
const int kRoom = 502;
const int kRoomOverlay = 999;
const int kActorDrawLayer = 100;
// Widgets up to this layer lie behind the character.
const int kLastLayerBehind = 9;

// Where a character stands and the room it stands in (no room when the names are empty).
struct Placement {
    const char* room;
    const char* overlay;
    // Offset and scale are in world units; _loadActor converts them to screen size through the
    // camera.
    Vector2 offset;
    float scale;
};

// By what the skeleton file is named after; any other character stands alone in the middle.
Placement placementFor(const std::string& skeletonFile) {
    using CascadoriaConstants::BARTLE_OFFSET;
    using CascadoriaConstants::TOBBLE_OFFSET;
    if (skeletonFile.find("Armature_51") != std::string::npos) {
        return {"/Textures/room.png", "/Textures/room_overlay.png", Vector2(TOBBLE_OFFSET.x, -TOBBLE_OFFSET.y), 0.09f};
    }
    if (skeletonFile.find("bartleNew") != std::string::npos) {
        return {"/Textures/Bartle_Room.png", "/Textures/Bartle_Room_Overlay.png",
                Vector2(BARTLE_OFFSET.x, -BARTLE_OFFSET.y), 0.1f};
    }
    return {"", "", Vector2(0.0f, 0.0f), 0.25f};
}

SharedPtr<Texture> fetchTexture(const std::string& path) {
    return TextureManager::getManager()->getTexture(path, CallbackPtr(), FileManager::PP_TAGGED, false);
}

// The type is checked before the cast, so an id that belongs to another kind of widget gives null
// just like a missing one.
Widget_Toggle* toggleOf(Widget* widget) {
    return widget && widget->getWidgetType() == WT_TOGGLE ? static_cast<Widget_Toggle*>(widget) : nullptr;
}

}  // namespace

// mActorIndex is the index into this table, so a new screen starts with the first row. The third
// file name matches neither test in placementFor and gets the default placement without a room.
const std::pair<std::string, std::string> Screen_AnimationTest::SKELETON_ACTORS[NUMBER_SKELETON_ACTORS] = {
    {"/Skeletons/Armature_51.skeleton", "/Animations/Tobble.xml"},
    {"/Skeletons/bartleNew.skeleton", "/Animations/BartleNew.xml"},
    {"/Skeletons/mystery_duck.skeleton", "/Animations/Mystery_Duck.xml"},
};

Screen_AnimationTest::Screen_AnimationTest()
    : CDScreen(ST_AnimationTest),
      mCamera(new Camera(Vector2(32.0f, 48.0f), Vector2(16.0f, 24.0f))),
      mCameraController(new CameraController()),
      mAnimationLabel(nullptr),
      mLoopToggle(nullptr),
      mCrossFadeToggle(nullptr),
      mActorIndex(0) {
    mCameraController->initCamera(mCamera.get());
}

Screen_AnimationTest::~Screen_AnimationTest() = default;

void Screen_AnimationTest::loadPropertyList(const PropertyList& properties) {
    if (properties.keyExists("CameraSize")) {
        const float height = properties["CameraSize"].asVector2().y;
        const Vector2 screen = ScreenCoord::getScreenResolution();
        // Only the height is taken from the property; the width follows the screen's shape. At 768
        // by 1024 a height of 48 gives 0.75 * 48 = 36.
        mCamera->setSize(Vector2(screen.x / screen.y * height, height));
    }
    if (properties.keyExists("CameraPos")) {
        mCamera->setPosition(properties["CameraPos"].asVector2());
    }
    // The controller was set up with the constructor's camera values, so it is initialised again
    // after they may have changed.
    mCameraController->initCamera(mCamera.get());
}

void Screen_AnimationTest::enter() {
    _loadActor();
    SoundManager::getInstancePtr()->playMusicFromGroup(2, false);
    _buildUI();
}

void Screen_AnimationTest::exit() { mActor.reset(); }

void Screen_AnimationTest::_buildUI() { _loadLayout("AnimationTest"); }

void Screen_AnimationTest::_finishedLoadingWidgets(void* parameters) {
    if (!_layoutBuilt(parameters)) {
        Logger::printf("KDR", Logger::ERROR, "Animation test: its layout did not load; only the back key works\n");
        return;
    }
    mAnimationLabel = _getLabel(kAnimationLabel);
    mLoopToggle = toggleOf(mWidgetManager->getWidget(kLoopToggle));
    mCrossFadeToggle = toggleOf(mWidgetManager->getWidget(kCrossFadeToggle));
    _playAnimation(kNextAnimation);
}

void Screen_AnimationTest::_loadActor() {
    const std::pair<std::string, std::string>& files = SKELETON_ACTORS[mActorIndex];
    const Placement placement = placementFor(files.first);
    mActor.reset(new SkeletonActor());
    mActor->loadSkeletonWithAnimationDescriptions("Actor" + std::to_string(mActorIndex), files.first, files.second);
    const Vector2 centre = ScreenCoord(0.5f, 0.5f).toScreen();
    // Offset and scale are converted once, while loading, so the camera must have its final size
    // before an actor is loaded.
    const Vector2 offset = mCamera->worldSizeToScreenSize(placement.offset);
    const Vector2 scale = mCamera->worldSizeToScreenSize(Vector2(placement.scale, placement.scale));
    mActor->init(centre + offset, "", scale, true);
    mActor->initTest();
    if (Skeleton* skeleton = mActor->getSkeleton()) {
        skeleton->setLayer(kActorDrawLayer);
    }
}

void Screen_AnimationTest::_reloadCurrentActor() {
    _loadActor();
    _showRoom(mActorIndex);
}

void Screen_AnimationTest::_showRoom(int row) {
    const Placement placement = placementFor(SKELETON_ACTORS[row].first);
    // An empty path stands for no room. The labels are then hidden with their last texture left in
    // place, and become visible again with the next actor that has a room.
    const bool hasRoom = *placement.room != '\0';
    const struct {
        int id;
        const char* texture;
    } pictures[] = {{kRoom, placement.room}, {kRoomOverlay, placement.overlay}};
    for (const auto& picture : pictures) {
        Widget_Label* label = _getLabel(picture.id);
        if (!label) {
            continue;
        }
        if (hasRoom) {
            label->setBGTexture(fetchTexture(picture.texture));
        }
        label->setVisible(hasRoom);
    }
}

// A missing toggle counts as off, so without it an animation plays once.
AnimationPlaybackMode Screen_AnimationTest::_playbackMode() const {
    return mLoopToggle && mLoopToggle->isOn() ? APM_LOOP : APM_ONCE;
}

bool Screen_AnimationTest::_crossFade() const { return mCrossFadeToggle && mCrossFadeToggle->isOn(); }

void Screen_AnimationTest::_playAnimation(int mode) {
    if (!mActor) {
        return;
    }
    // The toggles are read here and have no case of their own in handleEvent, so switching one
    // takes effect with the next animation started. The actor returns the name that the label
    // shows.
    const std::string name = mActor->playNextAnimation(mode == kNextAnimation, _playbackMode(), _crossFade());
    if (mAnimationLabel) {
        mAnimationLabel->setText(name);
    }
}

void Screen_AnimationTest::_playCurrentAnimation() {
    if (mActor) {
        mActor->playCurrentAnimation(_playbackMode(), _crossFade());
    }
}

void Screen_AnimationTest::handleEvent(int widgetId, const Widget::WidgetActionRet&, Widget*) {
    switch (widgetId) {
        case kNextAnimation:
        case kPreviousAnimation:
            _playAnimation(widgetId);
            break;
        case kBack:
            backKeyPressed();
            break;
        case kReplay:
            _playCurrentAnimation();
            break;
        case kPreviousActor:
            // Adding the count before taking the remainder avoids a negative index: from 0, (0 + 3
            // - 1) % 3 gives 2, the last actor, while -1 % 3 would give -1.
            mActorIndex = (mActorIndex + NUMBER_SKELETON_ACTORS - 1) % NUMBER_SKELETON_ACTORS;
            _reloadCurrentActor();
            break;
        case kNextActor:
            mActorIndex = (mActorIndex + 1) % NUMBER_SKELETON_ACTORS;
            _reloadCurrentActor();
            break;
        default:
            break;
    }
}

void Screen_AnimationTest::update(float dt, bool) {
    if (mActor) {
        mActor->update(dt);
    }
    mWidgetManager->update(dt);
}

// The room behind the character, the overlay in front of it, and its props above both.
void Screen_AnimationTest::draw(int pass) {
    if (pass == 0) {
        return;
    }
    _beginScreenDraw();
    // These factors suit colours that are already multiplied by their alpha.
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mWidgetManager->drawLayerRange(mSpriteBatch, -1, kLastLayerBehind);
    if (mActor) {
        mActor->draw(&mSpriteBatch, true);
    }
    // Starts one layer after the first range ended: a widget on layer 9 lies behind the actor, one
    // on layer 10 in front of it.
    mWidgetManager->drawLayerRange(mSpriteBatch, kLastLayerBehind + 1, -1);
    if (mActor) {
        mActor->drawProps(&mSpriteBatch);
    }
    mSpriteBatch.flush();
}

}  // namespace Cascadoria
