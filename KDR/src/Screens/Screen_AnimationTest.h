#pragma once

#include "Screens/CDScreen.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "SceneGraph/Camera.h"
#include "SceneGraph/CameraController.h"

#include <memory>
#include <string>
#include <utility>

namespace Cascadoria {

// One of the game's characters alone on screen (screen 16), in its room when it has one, so
// that its animations can be played one by one: forward and backward through its list, again,
// looped or once, cross-faded or not, and the three test characters in turn.
class Screen_AnimationTest : public CDScreen {
public:
    // Skeleton file and animation-description file of each test character.
    static const int NUMBER_SKELETON_ACTORS = 3;
    static const std::pair<std::string, std::string> SKELETON_ACTORS[NUMBER_SKELETON_ACTORS];

    Screen_AnimationTest();
    ~Screen_AnimationTest() override;

    // "CameraSize" (its height, the width following the screen) and "CameraPos".
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override;
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override { _popOnce(); }

protected:
    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _loadActor();
    void _reloadCurrentActor();
    void _showRoom(int row);
    // 0 the next animation, 1 the previous one.
    void _playAnimation(int mode);
    void _playCurrentAnimation();
    Vorlane::AnimationPlaybackMode _playbackMode() const;
    bool _crossFade() const;

    std::unique_ptr<Vorlane::Camera> mCamera;
    std::unique_ptr<Vorlane::CameraController> mCameraController;
    // Not owned: widgets of the layout, null when it lacks them.
    Vorlane::Widget_Label* mAnimationLabel;
    Vorlane::Widget_Toggle* mLoopToggle;
    Vorlane::Widget_Toggle* mCrossFadeToggle;
    std::unique_ptr<Vorlane::SkeletonActor> mActor;
    int mActorIndex;
};

}  // namespace Cascadoria
