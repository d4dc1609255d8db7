/*
 * Plays a list of textured frames, keeping a playhead in seconds from which the current frame is
 * derived. Loading has two stages: loadFromXML reads the frame elements into mPendingFrames and
 * asks for the atlas, and _loadedAtlas turns them into mFrames and a duration before telling the
 * listener. update moves the playhead, applies the playback mode at either end and reports at most
 * one event; projectCurrentFrame gives the caller the quad to draw. Markers sit in a map sorted by
 * time, with mNextMarker as the cursor to the next one due.
 */
#include "SceneGraph/SpriteAnimation.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "Math/VectorTools.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"
#include "XmlElements.h"

#include <cmath>

namespace Vorlane {

// Forwards the atlas completion to its animation for as long as the animation lives, so
// that a completion arriving late can never reach a deleted animation.
class SpriteAnimation::AtlasListener : public Callback {
public:
    explicit AtlasListener(SpriteAnimation* animation) : mAnimation(animation) {}
    void invoke(void* parameters) override {
        if (mAnimation) {
            mAnimation->_loadedAtlas(parameters);
        }
    }
    // The listener may outlive the animation in other hands; once detached, its invoke does
    // nothing.
    void detach() { mAnimation = nullptr; }

private:
    SpriteAnimation* mAnimation;
};

namespace {

// A fade factor of 0 to 1; anything else is brought into that range.
float readAlphaFactor(_xmlNode* frame, const std::string& frameName) {
    const float factor = XML::parseFloat(frame, "alphaPercent");
    if (factor >= 0.0f && factor <= 1.0f) {
        return factor;
    }
    Logger::printf("Vorlane", Logger::WARN, "Sprite frame %s: alphaPercent %f is outside 0 to 1\n",
                   frameName.c_str(), static_cast<double>(factor));
    // 1.5 becomes 1 and -0.2 becomes 0. NaN fails every comparison here and so ends as 0.
    return factor > 1.0f ? 1.0f : 0.0f;
}

}  // namespace

// mNextMarker points into mMarkers, so mMarkers has to be declared before it: members are
// initialised in the order of their declaration.
SpriteAnimation::SpriteAnimation()
    : mName("NO_NAME"),
      mPlaying(false),
      mPlaybackMode(PLAYBACK_LOOP),
      mFps(1.0f),
      mCurrentFrame(0),
      mPlayhead(0.0f),
      mDirection(1),
      mSpeedScale(1.0f),
      mDuration(0.0f),
      mLoopCount(-1),
      mLoopsLeft(-1),
      mNextMarker(mMarkers.begin()) {}

// No atlas is loaded: the single frame is built here, with the size passed in and not the content
// size of the texture.
SpriteAnimation::SpriteAnimation(std::string name, SharedPtr<Texture> texture, Vector2, Vector2, Vector2 size)
    : SpriteAnimation() {
    mName = name;
    mTexture = texture;
    AnimationFrame frame;
    frame.offset = Vector2(0.0f, 0.0f);
    frame.size = size;
    frame.angle = 0.0f;
    frame.color = Color::White;
    frame.texture = texture;
    mFrames.push_back(frame);
}

SpriteAnimation::~SpriteAnimation() {
    if (mAtlasListener) {
        mAtlasListener->detach();
    }
}

// Case is ignored, so "Loop" and "LOOPS" both loop. Text that none of the tests accepts plays
// once.
SpriteAnimation::PlaybackMode SpriteAnimation::_parsePlaybackMode(const std::string& text) {
    const std::string mode = StringHelper::toLower(text);
    if (mode == "loop" || mode == "loops") {
        return PLAYBACK_LOOP;
    }
    if (mode == "pinpong" || mode == "pingpongs") {
        return PLAYBACK_PINGPONG;
    }
    return PLAYBACK_ONCE;
}

void SpriteAnimation::loadFromXML(_xmlNode* animationElement, SharedPtr<Callback> loaded) {
    VORLANE_ASSERT(animationElement);
    mLoadedListener = loaded;
    mFrames.clear();
    mPendingFrames.clear();
    mName = XML::parseString(animationElement, "name");
    mPlaybackMode = _parsePlaybackMode(XML::parseString(animationElement, "playbackMode"));
    const float fps = XML::parseFloat(animationElement, "fps");
    // Frame index is playhead x fps and the duration frames / fps.
    if (fps > 0.0f && std::isfinite(fps)) {
        mFps = fps;
    } else {
        // mFps keeps its earlier value, 1 for a new animation, because a zero would later be
        // divided by for the duration. NaN fails the test above as well.
        Logger::printf("Vorlane", Logger::ERROR, "Sprite animation %s: fps %f is not positive; %f used\n",
                       mName.c_str(), static_cast<double>(fps), static_cast<double>(mFps));
    }
    mLoopCount = XML::parseInt(animationElement, "loopCount");
    const std::string basePath = XML::parseString(animationElement, "textureBasePath");
    const std::string atlas = XML::parseString(animationElement, "atlas");

    for (_xmlNode* child = animationElement->children; child; child = child->next) {
        if (isElementNamed(child, "Frame")) {
            _readFrame(child, basePath);
        }
    }

    // A second load replaces the listener, so a completion still due for the first one cannot fill
    // in frames.
    if (mAtlasListener) {
        mAtlasListener->detach();
    }
    mAtlasListener = SharedPtr<AtlasListener>(new AtlasListener(this));
    // Asked for last: the completion may come before this call returns, and _loadedAtlas needs the
    // pending frames in place.
    TextureManager::getManager()->loadTextureAtlas(atlas, SharedPtr<Callback>(mAtlasListener));
}

void SpriteAnimation::_readFrame(_xmlNode* frameElement, const std::string& basePath) {
    FrameImport frame;
    frame.textureName = basePath + XML::parseString(frameElement, "name");
    frame.offset = XML::attrExists(frameElement, "offset") ? XML::parseVector2(frameElement, "offset") : Vector2();
    // Degrees take precedence when both angles are given; 90 becomes about 1.571 radians.
    if (XML::attrExists(frameElement, "angleDeg")) {
        frame.angle = XML::parseFloat(frameElement, "angleDeg") * PI_OVER_ONE_EIGHTY;
    } else if (XML::attrExists(frameElement, "angleRad")) {
        frame.angle = XML::parseFloat(frameElement, "angleRad");
    } else {
        frame.angle = 0.0f;
    }
    frame.scale = XML::attrExists(frameElement, "scale") ? XML::parseVector2(frameElement, "scale") : Vector2::One;
    frame.color = XML::attrExists(frameElement, "color") ? XML::parseColor8bit(frameElement, "color") : Color::White;
    if (XML::attrExists(frameElement, "alphaPercent")) {
        frame.color *= readAlphaFactor(frameElement, frame.textureName);
    }
    int repeat = XML::attrExists(frameElement, "repeat") ? XML::parseInt(frameElement, "repeat") : 0;
    if (repeat > MAX_FRAME_REPEAT) {
        Logger::printf("Vorlane", Logger::ERROR, "Sprite frame %s: repeat %d cut to %d\n", frame.textureName.c_str(),
                       repeat, MAX_FRAME_REPEAT);
        repeat = MAX_FRAME_REPEAT;
    }
    // Repeats come on top of the frame itself: repeat 2 makes three copies, which at 10 frames a
    // second hold the picture for 0.3 seconds.
    for (int copy = 0; copy < 1 + repeat; ++copy) {
        mPendingFrames.push_back(frame);
    }
}

void SpriteAnimation::_loadedAtlas(void* parameters) {
    const TextureManager::AtlasLoadedCallbackParameters& atlas =
        *static_cast<TextureManager::AtlasLoadedCallbackParameters*>(parameters);
    mTexture = atlas.texture;
    for (const FrameImport& import : mPendingFrames) {
        SharedPtr<Texture> texture =
            TextureManager::getManager()->getTexture(import.textureName, CallbackPtr(), FileManager::PP_TAGGED, false);
        if (!texture) {
            Logger::printf("Vorlane", Logger::ERROR, "Sprite animation %s: no texture %s; frame left out\n",
                           mName.c_str(), import.textureName.c_str());
            continue;
        }
        AnimationFrame frame;
        frame.offset = import.offset;
        frame.angle = import.angle;
        if (texture->getTextureFlags() & Texture::FlagContentOffset) {
            frame.offset += texture->getContentOffset();
        }
        if (texture->getTextureFlags() & Texture::FlagRotated) {
            frame.angle += HALF_PI;
        }
        frame.size = texture->getContentSize() * import.scale;
        frame.color = import.color;
        frame.texture = texture;
        mFrames.push_back(frame);
    }
    // Frames left out above do not count. 12 frames at 24 a second give 0.5 seconds.
    mDuration = mFrames.empty() ? 0.0f : static_cast<float>(mFrames.size()) / mFps;
    mPendingFrames.clear();
    if (mLoadedListener) {
        LoadedCallbackParameters loaded = {this};
        mLoadedListener->invoke(&loaded);
    }
}

// marker is written only together with AET_MARKER, so the caller sets it beforehand.
int SpriteAnimation::update(float dt, int& marker) {
    if (mFrames.empty() || !mPlaying) {
        return AET_NONE;
    }
    int event = AET_NONE;
    float t = mPlayhead + static_cast<float>(mDirection) * dt * mSpeedScale;
    const float frameTime = mDuration / static_cast<float>(mFrames.size());
    if (t >= mDuration) {
        if (mPlaybackMode == PLAYBACK_LOOP) {
            // The overshoot is kept, so the timing does not drift: with a duration of 1, a t of
            // 1.05 becomes 0.05.
            t -= mDuration;
            event = AET_LOOPED;
            mNextMarker = mMarkers.begin();
        } else if (mPlaybackMode == PLAYBACK_PINGPONG) {
            // Turned one frame early, so the last frame is not shown twice.
            t = mDuration - (t - mDuration) - frameTime;
            // With four frames at 4 a second, a t of 1.1 has become 1 - 0.1 - 0.25 = 0.65, so
            // frame 2 follows frame 3.
            mDirection = -1;
            event = AET_LOOPED;
        } else {
            // Reported just in the step that arrives; the playhead then rests at the end, and
            // further forward steps return AET_NONE.
            event = mPlayhead < mDuration ? AET_END_REACHED : AET_NONE;
            t = mDuration;
        }
    } else if (t <= 0.0f) {
        if (mPlaybackMode == PLAYBACK_LOOP) {
            t += mDuration;
            event = AET_LOOPED;
        } else if (mPlaybackMode == PLAYBACK_PINGPONG) {
            // The same turn at the start: with a frame time of 0.25, a t of -0.05 becomes 0.3,
            // which is frame 1, as frame 0 has just been shown.
            t = frameTime - t;
            mDirection = 1;
            event = AET_LOOPED;
        } else {
            event = mPlayhead > 0.0f ? AET_END_REACHED : AET_NONE;
            t = 0.0f;
        }
    }
    mPlayhead = t;
    // One marker per step at most; later ones follow in later steps.
    if (mNextMarker != mMarkers.end() && mPlayhead >= mNextMarker->first) {
        marker = mNextMarker->second.id;
        ++mNextMarker;
        // Takes the place of a loop or end event of the same step, as only one value is returned.
        event = AET_MARKER;
    }
    mCurrentFrame = _clampFrameIndex(mPlayhead * mFps);
    return event;
}

int SpriteAnimation::_clampFrameIndex(float frame) const {
    const float last = static_cast<float>(mFrames.size()) - 1.0f;
    // Clamped as a float first: the cast of a value beyond int's range is undefined.
    if (!(frame > 0.0f) || last <= 0.0f) {
        // NaN lands here too, as do an empty list, where last is -1, and a single frame.
        return 0;
    }
    // A playhead resting at the end points one past the last frame: 1 second at 4 frames a second
    // gives 4, cut to 3.
    return static_cast<int>(frame < last ? frame : last);
}

// Goes on from the current playhead, so it resumes after pause.
void SpriteAnimation::play() { mPlaying = true; }

void SpriteAnimation::play(float start) {
    mPlaying = true;
    mPlayhead = start;
    float frame = start * mFps;
    // A start within a thousandth of a frame below a boundary counts as that frame.
    const float nearest = std::floor(frame + 0.5f);
    // At 2.9995 the nearest is 3, and the frame becomes 3. At 3.2 the difference is negative, so
    // it becomes 3 as well, just as the cast would have made it.
    if (nearest - frame <= 0.001f) {
        frame = nearest;
    }
    mCurrentFrame = _clampFrameIndex(frame);
    // Markers before start are passed over; one exactly at start still fires.
    mNextMarker = mMarkers.lower_bound(start);
}

void SpriteAnimation::play(float start, PlaybackMode mode, int loops) {
    play(start);
    mPlaybackMode = mode;
    mLoopsLeft = loops;
}

void SpriteAnimation::pause() { mPlaying = false; }

void SpriteAnimation::stop() {
    mPlaying = false;
    mDirection = 1;
    mPlayhead = 0.0f;
    mCurrentFrame = 0;
    mLoopsLeft = mLoopCount;
    mNextMarker = mMarkers.begin();
}

// A marker at the same time gets the new id. The cursor returns to the first marker, so during
// playback those already passed can be reported again; play(start) places it anew.
void SpriteAnimation::addMarkerEvent(float time, int id) {
    mMarkers[time].id = id;
    mNextMarker = mMarkers.begin();
}

void SpriteAnimation::clearMarkerEvents() {
    mMarkers.clear();
    // Clearing the map leaves the old cursor dangling, and update would read through it.
    mNextMarker = mMarkers.end();
}

void SpriteAnimation::projectCurrentFrame(const Vector2& position, float angle, const Vector2& scale, Vector2& centre,
                                          float& outAngle, Vector2& size, Rect& textureRect, bool screenSpace) const {
    // The outputs are left untouched, so the caller sets them beforehand.
    if (mFrames.empty()) {
        return;
    }
    const AnimationFrame& frame = mFrames[static_cast<size_t>(mCurrentFrame)];
    size = frame.size * scale;
    // Screen space flips the frame's own angle, not the one passed in. The offset below turns with
    // the passed angle alone.
    outAngle = (screenSpace ? -frame.angle : frame.angle) + angle;
    centre = position + VectorTools::rotateVector(frame.offset * scale, angle);
    textureRect = frame.texture->getTextureRect();
}

Vector2 SpriteAnimation::getFrameSize() const {
    return mFrames.empty() ? Vector2() : mFrames[static_cast<size_t>(mCurrentFrame)].size;
}

Vector2 SpriteAnimation::getCurrentFrameOffset() const {
    return mFrames.empty() ? Vector2() : mFrames[static_cast<size_t>(mCurrentFrame)].offset;
}

Color SpriteAnimation::getCurrentFrameColor() const {
    return mFrames.empty() ? Color::White : mFrames[static_cast<size_t>(mCurrentFrame)].color;
}

}  // namespace Vorlane
