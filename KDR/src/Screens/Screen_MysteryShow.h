#pragma once

#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/Callback.h"

namespace Vorlane {
class SkeletonActor;
class Sprite;
}  // namespace Vorlane

namespace Cascadoria {

class MysteryShowStage;

// The stage show after a mystery level: the mystery duck hops onto the results popup's
// stage and is revealed by one of four tricks chosen by the level pack; then the popup is
// asked to leave. Every position is a point of the screen plus the popup's stage offset, so
// the show slides away with the popup.
class Screen_MysteryShow : public CDScreen {
public:
    enum MysteryDuckAnimationState : int {
        MDAS_None = 0,
        MDAS_Arrival = 1,
        MDAS_HopEntrance = 2,
        MDAS_Wand = 3,
        MDAS_Curtain = 4,
        MDAS_Box = 5,
        MDAS_Hat = 6
    };

    static const int WI_SkipHint = 2;
    static const int RevealSoundGroup = 410;

    Screen_MysteryShow();
    ~Screen_MysteryShow() override;

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override;
    // Nothing runs while another screen lies above.
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    // A tap on any widget drives the skip gesture.
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;

    MysteryDuckAnimationState getAnimState() const { return mAnimState; }
    float getStateTime() const { return mStateTime; }
    bool isFinished() const { return mFinished; }
    const Vorlane::Sprite& getCurtain() const { return *mCurtain; }
    const Vorlane::Sprite& getBoxTop() const { return *mBoxTop; }
    const Vorlane::Sprite& getBoxBottom() const { return *mBoxBottom; }
    Vorlane::SkeletonActor* getDuckActor() const { return mDuckActor; }
    // Where draw puts the duck now.
    Vorlane::Vector2 getDuckPosition() const;
    // Pixels of the screen plus the popup's stage offset (none without a popup).
    Vorlane::Vector2 _stageCoord(float x, float y) const;

    // Sprite and sound manager completions.
    void _spriteEventCallback(void* parameters);
    void _gotSE(void* parameters);

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    void _buildUI();
    void _playAnimation(MysteryDuckAnimationState state);
    void _finishAnimation();
    MysteryShowStage* _stage() const;
    float _hopLength() const;
    bool _hopDone() const;
    void _updateCurtain(float t);
    void _updateBox(float t);
    void _finishTrickAfter(float t, float length);

    Vorlane::SkeletonActor* mDuckActor;
    MysteryDuckAnimationState mAnimState;
    float mStateTime;
    int mStepCount;
    int mPackIndex;
    Vorlane::Sprite* mCurtain;
    Vorlane::Sprite* mBoxTop;
    Vorlane::Sprite* mBoxBottom;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mRevealSound;
    float mSkipTimer;
    bool mFinished;
    // Shared by the three sprites.
    Vorlane::CallbackPtr mSpriteEvents;
};

}  // namespace Cascadoria
