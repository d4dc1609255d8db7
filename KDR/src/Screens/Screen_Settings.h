#pragma once

#include "Screens/SettingsScreen.h"

namespace Cascadoria {

// The settings menu: music and sound switches, the text language, the graphics quality
// class, and the way to the profile page, the credits and the tutorial. Two developer
// toggles stay hidden.
class Screen_Settings : public SettingsScreen {
public:
    enum WidgetIds {
        WI_BACK = 10,
        WI_MUSIC = 20,
        WI_SOUND = 21,
        WI_LANGUAGE = 22,
        WI_PROFILE = 23,
        WI_CREDITS = 24,
        WI_TUTORIAL = 25,
        WI_GRAPHICS = 26,
        WI_MARKETING = 27,
        WI_DUCK_LOCK = 28
    };

    Screen_Settings();

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void update(float dt, bool isTop) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message&) override { return 0; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;

private:
    void _switchMusic();
    void _switchSound();
    void _switchLanguage();
    void _stepGraphicsClass();
    void _toggleMarketing();
    void _stepDuckLock();
    void _updateAudioButtons();
    void _updateGraphicsButtonText();
    // Credits and tutorial replace the stack behind the standard fade.
    static void _openWithFade(unsigned int screenType);

    bool mSkipIntro;
};

}  // namespace Cascadoria
