#pragma once

#include "Screens/CDScreen.h"
#include "Shows/ParallaxPuppetShow.h"

#include "Containers/SharedPtr.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/PropertyList.h"

#include <string>

namespace Cascadoria {

// Plays one puppet show full-screen with an optional fading title, a two-tap skip and
// camera dragging, then moves on to the screen its caller named. A show file that is
// missing or fails to load takes the failsafe path to the next screen.
class Screen_PuppetShow : public CDScreen {
public:
    enum WidgetIds { WI_Canvas = 0, WI_Replay = 1, WI_Title = 2, WI_SkipHint = 3 };

    Screen_PuppetShow();
    ~Screen_PuppetShow() override;

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override;
    // The soundtrack only; fingers are not dropped.
    void beingStacked() override;
    void regainedTop() override;
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override;

    const ParallaxPuppetShow& getShow() const { return mShow; }
    int getNextScreen() const { return mNextScreen; }
    int getNextScreenFailsafe() const { return mNextScreenFailsafe; }
    float getSkipHintTimer() const { return mSkipHintTimer; }
    Vorlane::Widget* getLayoutWidget(int id) const { return mWidgetManager->getWidget(id); }

    // File manager and sound manager completions.
    void _fileExists(void* parameters);
    void _gotSoundtrack(void* parameters);

private:
    void _buildUI();
    void _updateTitle();
    void _sendShowEvent(const char* key);
    void _pushFollowingScreens(int screen);
    // After the natural end or a skip.
    void _leave();
    void _pushFollowingScreensAfterFade(int screen);
    // Inside the screen change that is creating this screen, which is not on the stack yet.
    void _takeFailsafeWhileOpening();

    ParallaxPuppetShow mShow;
    float mSkipHintTimer;
    bool mEnded;
    int mNextScreen;
    int mNextScreenFailsafe;
    Vorlane::PropertyList mProperties;
    int mSoundtrackGroup;
    Vorlane::SharedPtr<Vorlane::SoundEffectInstance> mSoundtrack;
    std::string mTitleText;
    float mTitleDuration;
};

}  // namespace Cascadoria
