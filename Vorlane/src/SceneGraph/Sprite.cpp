/*
 * Draws a node through one of several named animations, which come from a texture or from an XML
 * sprite file. Loading runs from the file callback to one request per Animation element; each
 * finished animation moves from mLoadingAnimations to mAnimations, and mPendingLoads tells when
 * the loaded listener is due. update advances the current animation and passes its events to the
 * event listener, while draw combines the current frame with the node's world transform and
 * submits one quad.
 */
#include "SceneGraph/Sprite.h"

#include "Graphics/SpriteBatch.h"
#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "XmlElements.h"

#include <algorithm>

namespace Vorlane {

Sprite::Sprite(const std::string& name, Vector2 position, float angle, Vector2 scale, int groupID)
    : DrawableNode(name, groupID),
      mPendingLoads(0),
      mVisible(true),
      mScreenSpace(false),
      mColor(Color::White) {
    // The setters also raise the dirty flags; with the fields alone, the world values would stay
    // at identity.
    setLocalPosition(position);
    setLocalScale(scale);
    setLocalAngle(angle);
}

Sprite::Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size, float angle,
               std::string animationName, int groupID)
    : Sprite(name, position, angle, Vector2::One, groupID) {
    // The texture may be null here, so its content size is read behind a check;
    // _addTextureAnimation then logs the error and the sprite has no animation to draw.
    _addTextureAnimation(texture, Vector2(0.0f, 0.0f), texture ? texture->getContentSize() : Vector2(), size,
                         animationName);
}

Sprite::Sprite(const std::string& name, SharedPtr<Texture> texture, Vector2 position, Vector2 size, float angle,
               Vector2 a, Vector2 b, std::string animationName, int groupID)
    : Sprite(name, position, angle, Vector2::One, groupID) {
    _addTextureAnimation(texture, a, b, size, animationName);
}

Sprite::~Sprite() {}

void Sprite::_addTextureAnimation(const SharedPtr<Texture>& texture, Vector2 a, Vector2 b, Vector2 size,
                                  const std::string& animationName) {
    if (!texture) {
        Logger::printf("Vorlane", Logger::ERROR, "Sprite %s: no texture for animation %s\n", getNameText(),
                       animationName.c_str());
        return;
    }
    SharedPtr<SpriteAnimation> animation(new SpriteAnimation(animationName, texture, a, b, size));
    // Made current explicitly, as addAnimation does so only when the map holds a single animation.
    mCurrentAnimation = addAnimation(animation);
}

void Sprite::loadFromXML(const std::string& path, SharedPtr<Callback> loaded) {
    mLoadedListener = loaded;
    // This count stands for the call itself and holds the listener back until
    // loadAnimationsFromXML has returned. If two animations finish during that call, the count
    // goes 1, 3, 2, 1 and reaches 0 in the _finishPendingLoad below.
    ++mPendingLoads;
    loadAnimationsFromXML(path);
    _finishPendingLoad();
}

void Sprite::loadAnimationsFromXML(const std::string& path) {
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &Sprite::_animationFileRead),
                                            PropertyList(), FileManager::PP_TAGGED);
}

void Sprite::_animationFileRead(void* parameters) {
    const FileManager::ReadFileCallbackParameters& file =
        *static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (!file.buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "Sprite %s: sprite file %s not found\n", getNameText(),
                       file.path.c_str());
        return;
    }
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadDocMemory(file.buffer, file.length, "Sprite", doc);
    // This callback has to free the buffer. Doing so before the root is checked covers both
    // outcomes of the parse.
    delete[] file.buffer;
    if (!root) {
        Logger::printf("Vorlane", Logger::ERROR, "Sprite %s: sprite file %s is not a sprite description\n",
                       getNameText(), file.path.c_str());
        return;
    }
    // All elements are counted before the first one is loaded. Counted one by one, an animation
    // finishing at once could bring the count to 0 while others were still to come.
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElementNamed(child, "Animation")) {
            ++mPendingLoads;
        }
    }
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElementNamed(child, "Animation")) {
            _loadAnimation(child);
        }
    }
    // The animations have copied what they need from their elements by now, so the document can go
    // even if atlases are still loading.
    XML::cleanupDoc(doc);
}

void Sprite::_loadAnimation(_xmlNode* animationElement) {
    SharedPtr<SpriteAnimation> animation(new SpriteAnimation());
    // Stored before the load starts: _animationLoaded looks the animation up here, and the
    // callback may come before loadFromXML returns. The reference also keeps the animation alive
    // meanwhile.
    mLoadingAnimations.push_back(animation);
    animation->loadFromXML(animationElement, makeMemberCallback(this, &Sprite::_animationLoaded));
}

void Sprite::_animationLoaded(void* parameters) {
    SpriteAnimation* built = static_cast<SpriteAnimation::LoadedCallbackParameters*>(parameters)->animation;
    auto it = std::find_if(mLoadingAnimations.begin(), mLoadingAnimations.end(),
                           [built](const SharedPtr<SpriteAnimation>& loading) { return loading.get() == built; });
    if (it == mLoadingAnimations.end()) {
        return;
    }
    SharedPtr<SpriteAnimation> animation = *it;
    mLoadingAnimations.erase(it);
    // Added before the count drops, so that the loaded listener finds it in the map.
    addAnimation(animation);
    _finishPendingLoad();
}

void Sprite::_finishPendingLoad() {
    --mPendingLoads;
    if (mPendingLoads == 0 && mLoadedListener) {
        LoadedCallbackParameters loaded = {this};
        mLoadedListener->invoke(&loaded);
    }
}

SharedPtr<SpriteAnimation> Sprite::addAnimation(SharedPtr<SpriteAnimation> animation) {
    VORLANE_ASSERT(animation);
    // A second animation of the same name replaces the first. The current animation is set while
    // the map holds one entry, so a sprite that loads several, all named differently, starts on
    // the one that finished first.
    mAnimations[animation->getName()] = animation;
    if (mAnimations.size() == 1) {
        mCurrentAnimation = animation;
    }
    return animation;
}

// Removing the current animation does not stop it: mCurrentAnimation holds a reference of its own.
void Sprite::removeAnimation(const std::string& name) { mAnimations.erase(name); }

SharedPtr<SpriteAnimation> Sprite::getAnimation(const std::string& name) const {
    AnimationMap::const_iterator it = mAnimations.find(name);
    return it == mAnimations.end() ? SharedPtr<SpriteAnimation>() : it->second;
}

// An unknown name returns null and leaves the current animation as it was; the playAnimation
// overloads then send no event either.
SharedPtr<SpriteAnimation> Sprite::setAnimation(const std::string& name) {
    SharedPtr<SpriteAnimation> animation = getAnimation(name);
    if (animation) {
        mCurrentAnimation = animation;
    }
    return animation;
}

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name) { return playAnimation(name, 0.0f); }

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float start) {
    SharedPtr<SpriteAnimation> animation = setAnimation(name);
    if (animation) {
        animation->play(start);
    }
    return _startAnimation(animation);
}

SharedPtr<SpriteAnimation> Sprite::playAnimation(const std::string& name, float start,
                                                 SpriteAnimation::PlaybackMode mode, int loops) {
    SharedPtr<SpriteAnimation> animation = setAnimation(name);
    if (animation) {
        animation->play(start, mode, loops);
    }
    return _startAnimation(animation);
}

SharedPtr<SpriteAnimation> Sprite::_startAnimation(const SharedPtr<SpriteAnimation>& animation) {
    if (animation) {
        _sendEvent(animation, AET_STARTED, -1);
    }
    return animation;
}

void Sprite::_sendEvent(const SharedPtr<SpriteAnimation>& animation, int eventType, int markerId) {
    if (!mEventListener) {
        return;
    }
    SpriteEventCallbackParameters event = {this, animation, static_cast<AnimationEventType>(eventType), markerId};
    // The listener may replace itself while it runs.
    SharedPtr<Callback> listener = mEventListener;
    listener->invoke(&event);
}

void Sprite::update(float dt) {
    if (!mCurrentAnimation) {
        return;
    }
    // Held for the listener's sake: it may change the current animation.
    SharedPtr<SpriteAnimation> current = mCurrentAnimation;
    int marker = -1;
    const int event = current->update(dt, marker);
    if (event == AET_END_REACHED || event == AET_LOOPED || event == AET_MARKER) {
        _sendEvent(current, event, marker);
    }
}

void Sprite::draw(SpriteBatch* batch) {
    VORLANE_ASSERT(batch);
    if (!mVisible || !mCurrentAnimation || !mCurrentAnimation->isBuilt()) {
        return;
    }
    Vector2 centre, size;
    float angle = 0.0f;
    Rect textureRect;
    // The world getters bring stale values up to date here, so a move made since the last draw is
    // included.
    mCurrentAnimation->projectCurrentFrame(getWorldPosition(), getWorldAngle(), getWorldScale(), centre, angle, size,
                                           textureRect, mScreenSpace);
    // The quad is bound to the animation texture (the atlas) so that every frame of it
    // batches into one texture run; the frame's own rectangle says where in it to look.
    batch->drawQuad(getLayer(), mCurrentAnimation->getTexture(), centre, angle, size, textureRect,
                    mColor * mCurrentAnimation->getCurrentFrameColor(), Multiply);
}

// The frame's own size, without the node's world scale; getCurrentFrameOffset does apply that
// scale.
Vector2 Sprite::getCurrentSize() const {
    return mCurrentAnimation ? mCurrentAnimation->getFrameSize() : Vector2(0.0f, 0.0f);
}

Vector2 Sprite::getCurrentFrameOffset() const {
    if (!mCurrentAnimation) {
        return Vector2(0.0f, 0.0f);
    }
    return VectorTools::rotateVector(mCurrentAnimation->getCurrentFrameOffset() * getWorldScale(), getWorldAngle());
}

}  // namespace Vorlane
