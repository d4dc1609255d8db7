/*
 * Runs a loaded scene against a show clock. init asks for the file, and when its contents are in,
 * _doneLoading assigns draw layers and starts playback if start was already called. While playing,
 * update adds dt to the clock, fires the timeline entries that the step passed over, and then
 * advances elements, camera and transition. draw uses the camera as the last update left it and
 * shifts a node for parallax only while drawing it. A load failure sets mFailed, after which
 * update returns false and start does nothing.
 */
#include "Shows/ParallaxPuppetShow.h"

#include "Animation/AnimationManager.h"
#include "Animation/NumericAnimationTrack.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "SceneGraph/DrawableNode.h"
#include "SceneGraph/Sprite.h"
#include "Screens/Transition.h"
#include "Screens/TransitionLoader.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <cmath>

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Every entry whose time lies in (from, to], in time order and file order within one time.
template <typename Entry, typename Fire>
void fireWindow(const std::multimap<float, Entry>& table, float from, float to, Fire fire) {
    // Successive frames share an edge, so an entry there fires once: with windows (1.0, 1.5] and
    // (1.5, 2.0], an entry at 1.5 belongs to the first only. A zero step gives an empty window and
    // fires nothing.
    for (auto it = table.upper_bound(from); it != table.end() && it->first <= to; ++it) {
        fire(it->second);
    }
}

}  // namespace

// Until the file says otherwise, the view has the size of the screen resolution at the zero
// position, and the duration of -1 means that update never ends the show by itself.
ParallaxPuppetShow::ParallaxPuppetShow()
    : mLoaded(false),
      mStartRequested(false),
      mPlaybackPosition(0.0f),
      mPlaying(false),
      mCamera(Vector2::Zero, ScreenCoord::getScreenResolution()),
      mCameraAnimations(nullptr),
      mCameraHeight(0.0f),
      mCurrentTransition(nullptr),
      mDuration(-1.0f),
      mPendingLoads(0),
      mFailed(false),
      mSkeletonCallback(makeMemberCallback(this, &ParallaxPuppetShow::_skeletonLoaded)) {
    mCameraController.initCamera(&mCamera);
    mCameraController.setOrigPos(mCamera.getPosition());
    mCameraController.setOrigSize(mCamera.getSize());
}

ParallaxPuppetShow::~ParallaxPuppetShow() {
    Vorlane::Skeleton::cancelPendingLoads(mSkeletonCallback);
    _clearScene();
}

void ParallaxPuppetShow::init(const std::string& path) { _loadFromXml(path); }

void ParallaxPuppetShow::setSoundtrack(SharedPtr<SoundEffectInstance> soundtrack) { mSoundtrack = soundtrack; }

void ParallaxPuppetShow::start() {
    if (mFailed) {
        return;
    }
    if (mLoaded) {
        _startPlayback();
    } else {
        mStartRequested = true;
    }
}

void ParallaxPuppetShow::pause() {
    if (mSoundtrack) {
        mSoundtrack->pause();
    }
}

void ParallaxPuppetShow::resume() {
    if (mSoundtrack) {
        mSoundtrack->resume();
    }
}

void ParallaxPuppetShow::moveCamera(Vector2 offset) { mCamera.changePosition(offset); }

const ParallaxPuppetShow::ShowElement* ParallaxPuppetShow::findElement(const std::string& name) const {
    auto it = mElements.find(name);
    return it == mElements.end() ? nullptr : &it->second;
}

ParallaxPuppetShow::ShowElement* ParallaxPuppetShow::_findElement(const std::string& name) {
    auto it = mElements.find(name);
    return it == mElements.end() ? nullptr : &it->second;
}

void ParallaxPuppetShow::_fail(const char* what) {
    Logger::printf("KDR", Logger::ERROR, "Puppet show %s: the %s did not load; the show ends\n", mPath.c_str(), what);
    mFailed = true;
    mStartRequested = false;
    Vorlane::Skeleton::cancelPendingLoads(mSkeletonCallback);
}

// Compares by pointer: a track that still holds the manager's shared default curve counts as
// missing, just like one with no curve. Needs mCameraAnimations, whose CAMERA animation
// _readCameraCurves creates.
bool ParallaxPuppetShow::_cameraCurvesMissing() const {
    const SharedPtr<Curve>& placeholder = CurveManager::getManager()->getDefaultCurve();
    Animation* camera = mCameraAnimations->getAnimation("CAMERA");
    for (const NumericAnimationTrack* track : camera->getNumericTracks()) {
        if (!track->getCurve() || track->getCurve().get() == placeholder.get()) {
            return true;
        }
    }
    return false;
}

void ParallaxPuppetShow::_doneLoading() {
    // Curves are read before their request returns: one still missing now never comes.
    if (mCameraAnimations && _cameraCurvesMissing()) {
        Logger::printf("KDR", Logger::ERROR, "Puppet show %s: a camera curve is missing\n", mPath.c_str());
        _fail("camera curves");
        return;
    }
    // Depths become layers at 100 per depth unit, so elements less than one unit apart still sort.
    // A negative depth shifts the whole set: depths -2 and 0.5 give an offset of 2 and layers 0
    // and 250, before each layerBias is added. The common offset leaves the order between elements
    // as it was.
    float smallestDepth = 1000.0f;
    for (const auto& element : mElements) {
        smallestDepth = std::min(smallestDepth, element.second.depth);
    }
    const int offset = smallestDepth < 0.0f ? static_cast<int>(std::fabs(smallestDepth)) : 0;
    for (auto& element : mElements) {
        if (element.second.node) {
            element.second.node->setLayer(static_cast<int>((offset + element.second.depth) * 100.0f) +
                                          element.second.layerBias);
        }
    }
    mLoaded = true;
    if (mStartRequested) {
        mStartRequested = false;
        _startPlayback();
    }
}

void ParallaxPuppetShow::_startPlayback() {
    mPlaying = true;
    mPlaybackPosition = 0.0f;
    if (mCameraAnimations) {
        mCameraAnimations->playAnimation("CAMERA", APM_ONCE, 0);
    }
    if (mSoundtrack) {
        mSoundtrack->play(1.0f);
    }
}

bool ParallaxPuppetShow::update(float dt) {
    if (mFailed) {
        return false;
    }
    if (!mLoaded) {
        if (mCameraAnimations && mPendingLoads == 0) {
            _doneLoading();
        }
        return !mFailed;
    }
    if (!mPlaying) {
        return false;
    }
    const float from = mPlaybackPosition;
    mPlaybackPosition += dt;
    const float to = mPlaybackPosition;
    // Firing comes before advancing, so an animation, camera move or transition that starts in
    // this frame already moves on by this frame's full dt.
    _fireCameraMoves(from, to);
    _fireTransitions(from, to);
    _fireAnimationCues(from, to);
    _fireColorCues(from, to);
    _updateElements(dt);
    mCameraController.update(dt);
    mCamera.update(dt);
    if (mCurrentTransition && mCurrentTransition->update(dt) == Transition::PHASE_DONE) {
        delete mCurrentTransition;
        mCurrentTransition = nullptr;
    }
    // A duration of zero or less never ends the show. With a duration of 10, the step from 9.9 to
    // 10.1 stops playback but still returns true; the next call returns false.
    if (mPlaybackPosition > mDuration && mDuration > 0.0f) {
        mPlaying = false;
        if (mSoundtrack) {
            mSoundtrack->stop();
        }
    }
    return true;
}

void ParallaxPuppetShow::_updateElements(float dt) {
    for (auto& entry : mElements) {
        ShowElement& element = entry.second;
        if (!element.node) {
            continue;
        }
        if (element.animationManager) {
            element.animationManager->update(dt);
        }
        // Inside this class the enumerators Sprite and Skeleton hide the engine classes of the
        // same names, hence the Vorlane:: in the casts. The casts are unchecked and rely on type
        // matching the node.
        if (element.type == Sprite) {
            static_cast<Vorlane::Sprite*>(element.node)->update(dt);
        } else {
            static_cast<Vorlane::Skeleton*>(element.node)->update(dt);
        }
    }
}

void ParallaxPuppetShow::_fireCameraMoves(float from, float to) {
    const float aspect = ScreenCoord::getScreenAspectRatio();
    if (mCameraAnimations) {
        // The tracks write into mCameraCurvePosition and mCameraHeight, which are then copied to
        // the camera; the width follows from the screen aspect. The return means that CameraMove
        // entries do not fire in a show with camera curves.
        mCameraAnimations->update(to - from);
        mCamera.setPosition(mCameraCurvePosition);
        mCamera.setSize(Vector2(mCameraHeight * aspect, mCameraHeight));
        return;
    }
    fireWindow(mCameraMoves, from, to, [&](const CameraMove& move) {
        Vector2 startSize = mCamera.getSize();
        // The end size defaults to the view before the move, not to startWidth: with a view 1000
        // wide, a startWidth of 800 and no endWidth, the move grows from 800 back to 1000.
        Vector2 endSize = startSize;
        if (move.startWidth != -1.0f) {
            startSize = Vector2(move.startWidth, move.startWidth / aspect);
        }
        if (move.endWidth != -1.0f) {
            endSize = Vector2(move.endWidth, move.endWidth / aspect);
        }
        mCameraController.setMovement(move.startPos, startSize);
        mCameraController.queueMovement(move.endPos, endSize, move.duration, 0.0f, 0.0f, false);
    });
}

void ParallaxPuppetShow::_fireTransitions(float from, float to) {
    fireWindow(mTransitions, from, to, [&](const TransitionData& data) {
        delete mCurrentTransition;
        mCurrentTransition = TransitionLoader::createTransition(data.type);
        if (mCurrentTransition) {
            mCurrentTransition->setup(data.duration, data.properties);
        }
    });
}

void ParallaxPuppetShow::_fireAnimationCues(float from, float to) {
    fireWindow(mAnimationCues, from, to, [&](const AnimationCue& cue) {
        // Cues hold names and are resolved here. The animation is an ElementAnimation's name in
        // the element's own manager, which exists only if some choreography was bound to it.
        ShowElement* element = _findElement(cue.element);
        if (!element || !element->animationManager) {
            return;
        }
        if (!element->animationManager->getAnimation(cue.animation)) {
            Logger::printf("KDR", Logger::ERROR, "Puppet show %s: element '%s' has no animation '%s'; cue skipped\n",
                           mPath.c_str(), cue.element.c_str(), cue.animation.c_str());
            return;
        }
        element->animationManager->playAnimation(cue.animation, APM_ONCE, 0);
    });
}

void ParallaxPuppetShow::_fireColorCues(float from, float to) {
    fireWindow(mColorCues, from, to, [&](const ColorCue& cue) {
        ShowElement* element = _findElement(cue.element);
        if (!element || !element->node) {
            return;
        }
        if (element->type == Sprite) {
            static_cast<Vorlane::Sprite*>(element->node)->setColor(cue.color);
        } else {
            static_cast<Vorlane::Skeleton*>(element->node)->setColor(cue.color);
        }
    });
}

// Scales the distance from the camera by 1 + depth. With position 10 and camera 4, depth 0 leaves
// 10, depth 0.5 gives 13, and depth -1 gives 4, which pins the element to the camera.
Vector2 ParallaxPuppetShow::_projectPosition(const Vector2& position, const Vector2& cameraPosition, float depth) {
    return position + (position - cameraPosition) * depth;
}

void ParallaxPuppetShow::draw() {
    if (!mLoaded) {
        return;
    }
    Vector2 centre = mCamera.getPosition();
    Vector2 size = mCamera.getSize();
    mSpriteBatch.start(SpriteBatch::ImmediateLayered);
    // Leaves the model-view matrix selected, as the identity.
    SpriteBatch::setCameraProjectionMatrix(centre, size);
    GraphicsGL::translate(0.0f, 0.0f, -0.11f);
    for (const auto& entry : mElements) {
        if (entry.second.node) {
            _drawElement(entry.second);
        }
    }
    mSpriteBatch.flush();
    if (mCurrentTransition) {
        mCurrentTransition->draw();
    }
}

void ParallaxPuppetShow::_drawElement(const ShowElement& element) {
    const Vector2 position = element.node->getLocalPosition();
    // The projected position must not stay in the node: the next frame would project it again,
    // turning 10 into 13 and then 17.5 with camera 4 and depth 0.5.
    element.node->setLocalPosition(_projectPosition(position, mCamera.getPosition(), element.depth));
    if (element.type == Sprite) {
        static_cast<Vorlane::Sprite*>(element.node)->draw(&mSpriteBatch);
    } else {
        static_cast<Vorlane::Skeleton*>(element.node)->draw(&mSpriteBatch);
    }
    element.node->setLocalPosition(position);
}

void ParallaxPuppetShow::_clearScene() {
    for (auto& entry : mElements) {
        // The manager goes first because its tracks were built with pointers to the node.
        delete entry.second.animationManager;
        delete entry.second.node;
    }
    mElements.clear();
    mCameraMoves.clear();
    mTransitions.clear();
    mAnimationCues.clear();
    mColorCues.clear();
    delete mCurrentTransition;
    mCurrentTransition = nullptr;
    delete mCameraAnimations;
    mCameraAnimations = nullptr;
}

}  // namespace Cascadoria
