#pragma once

#include "Screens/SettingsScreen.h"

#include "Containers/RingBuffer.h"

#include <map>

namespace Cascadoria {

// The reset page of the settings: three buttons pressed in a fixed order of four presses,
// then a yes/no question, reset the player database and every achievement; a report
// follows, the language returns to the one the game started with and the page slides back.
class Screen_SettingsReset : public SettingsScreen {
public:
    enum WidgetIds { WI_BACK = 10, WI_FIRST_TEXT = 20, WI_SECOND_TEXT = 21, WI_FIRST_BUTTON = 30, WI_LAST_BUTTON = 32 };

    // The button indices in the order they must be pressed.
    static const int RESET_ORDER[4];
    // Seconds of a press's bounce.
    static constexpr float PressBounceTime = 0.4f;

    Screen_SettingsReset();
    ~Screen_SettingsReset() override;

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void regainedTop() override;
    void update(float dt, bool isTop) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    int getPressedCount() const { return mPressedOrder.size(); }
    bool showsResetDone() const { return mShowResetDone; }

protected:
    void _finishedLoadingWidgets(void* parameters) override;
    void _curveLoadCallback(void* parameters) override;
    void _addLeavingKeys(Vorlane::PropertyList& properties) const override;

private:
    void _press(int index);
    void _fitInstructions();
    void _bounceButtons(float dt);
    static void _askDialogue(int type, const char* header, const char* body, int id);

    bool mCurvesLoaded;
    int mCurveLoadCount;
    bool mShowResetDone;
    Vorlane::RingBuffer<int> mPressedOrder;
    bool mReloadFontsOnLeave;
    Vorlane::SharedPtr<Vorlane::Curve> mBounceCurve;
    std::map<int, float> mPressTimers;
};

}  // namespace Cascadoria
