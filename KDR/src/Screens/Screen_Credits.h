#pragma once

#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/MessageReceiver.h"

#include <memory>

namespace Vorlane {
class Skeleton;
class SkeletonActor;
class Texture;
}  // namespace Vorlane

namespace Cascadoria {

// The credits: a layout over a scrolling tiled background with a lighting overlay and an
// end cap along the bottom, the main character walking across the bottom over and over and,
// two seconds behind, a car that grows with a bounce when tapped and shrinks on the next tap.
class Screen_Credits : public CDScreen, public Vorlane::MessageReceiver {
public:
    enum WidgetIds {
        WI_BACKGROUND = 0,
        WI_BACK = 1,
        WI_WEB_PAGE = 2,
        WI_TERMS = 3,
        WI_VERSION = 4,
        WI_PRIVACY = 5,
        WI_CAR = 99
    };

    // Seconds the character takes across the screen; the car runs this far behind it.
    static constexpr float WalkCycle = 25.0f;
    static constexpr float CarDelay = 2.0f;
    static constexpr float CarResizeTime = 0.5f;
    // Updates between the confirmed answer and the hidden level.
    static const int HiddenLevelDelay = 3;

    Screen_Credits();
    ~Screen_Credits() override;

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    float getWalkTime() const { return mWalkTime; }
    float getCarTime() const { return mCarTime; }
    bool isCarBig() const { return mCarBig; }
    bool isCarResizing() const { return mCarGrowing || mCarShrinking; }
    bool showsCar() const { return mShowCar; }
    Vorlane::Skeleton* getCarSkeleton() const { return mCarSkeleton.get(); }
    int getLevelCountdown() const { return mLevelCountdown; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    void _skeletonLoadedCallback(void* parameters);
    void _fillVersionLine();
    void _updateCharacter(float dt);
    void _updateCar(float dt);
    void _tapCar(const Vorlane::Widget::WidgetActionRet& ret);
    // Clears the stack for the terms or privacy text.
    static void _openText(unsigned int screenType);

    Vorlane::SharedPtr<Vorlane::Texture> mLightingTexture;
    Vorlane::SharedPtr<Vorlane::Texture> mEndCapTexture;
    bool mShowCar;
    bool mAchievementReported;
    int mLevelCountdown;
    // The character manager's actor 0, looked up again each update: it may be unloaded.
    Vorlane::SkeletonActor* mCharacter;
    std::unique_ptr<Vorlane::Skeleton> mCarSkeleton;
    Vorlane::CallbackPtr mCarLoadedCallback;
    float mWalkTime;
    float mCarTime;
    bool mCarGrowing;
    bool mCarShrinking;
    bool mCarBig;
    float mCarCooldown;
    float mCarBaseY;
    // The small scale with y negated, as the car is drawn from its first resize on.
    Vorlane::Vector2 mCarScale;
    Vorlane::Vector2 mCarButtonSize;
    Vorlane::SharedPtr<Vorlane::Curve> mBounceCurve;
};

}  // namespace Cascadoria
