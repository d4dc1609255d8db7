#pragma once

#include "ContentFixture.h"

#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"

#include <string>
#include <vector>

namespace SceneGraphTest {

// Keeps every callback record a sprite or animation sent.
class SpriteEvents {
public:
    Vorlane::CallbackPtr events() { return Vorlane::makeMemberCallback(this, &SpriteEvents::onEvent); }
    Vorlane::CallbackPtr spriteLoaded() { return Vorlane::makeMemberCallback(this, &SpriteEvents::onSpriteLoaded); }
    Vorlane::CallbackPtr animationLoaded() {
        return Vorlane::makeMemberCallback(this, &SpriteEvents::onAnimationLoaded);
    }

    void onEvent(void* parameters) {
        received.push_back(*static_cast<Vorlane::SpriteEventCallbackParameters*>(parameters));
    }
    void onSpriteLoaded(void* parameters) {
        loadedSprites.push_back(static_cast<Vorlane::Sprite::LoadedCallbackParameters*>(parameters)->sprite);
    }
    void onAnimationLoaded(void* parameters) {
        loadedAnimations.push_back(
            static_cast<Vorlane::SpriteAnimation::LoadedCallbackParameters*>(parameters)->animation);
    }

    std::vector<Vorlane::SpriteEventCallbackParameters> received;
    std::vector<Vorlane::Sprite*> loadedSprites;
    std::vector<Vorlane::SpriteAnimation*> loadedAnimations;
};

// An atlas of a 64 x 64 image with eight 16 x 16 pictures "anim/f0.png" ... "anim/f7.png"
// in two rows; picture i is filled with cellColors()[i] and has the offset (i, -i).
class SpriteFixture : public ContentFixture {
protected:
    void SetUp() override;

    static const std::vector<Vorlane::Color>& cellColors();

    static std::string frameElements(int count);
    // An `Animation` element over the fixture's atlas; `extra` goes into the element.
    std::string animationElement(const std::string& name, const std::string& mode, float fps, int frames,
                                 const std::string& extra = "") const;
    // Loads an `Animation` element (its text) into a new animation.
    Vorlane::SharedPtr<Vorlane::SpriteAnimation> loadAnimation(const std::string& element,
                                                               Vorlane::CallbackPtr loaded = Vorlane::CallbackPtr());
    std::string writeSprite(const std::string& relative, const std::string& animations);

    std::string atlasImage;
    std::string atlasList;
};

}  // namespace SceneGraphTest
