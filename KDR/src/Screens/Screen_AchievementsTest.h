#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/AchievementManager.h"

#include <map>
#include <string>

namespace Cascadoria {

// Pages through every achievement (screen 18) in identifier order, showing its name, picture
// and both descriptions, with a button that reports the shown one as complete so that its
// unlock notification can be seen. While it is open that notification stays 10 seconds;
// leaving sets it back to 3 and resets the progress of every achievement.
class Screen_AchievementsTest : public CDScreen {
public:
    Screen_AchievementsTest();

    void enter() override;
    void exit() override;
    void update(float dt, bool) override { mWidgetManager->update(dt); }
    void draw(int pass) override { _drawAllWidgets(pass); }
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override { _popOnce(); }

protected:
    typedef std::map<std::string, Vorlane::Achievement*> AchievementMap;

    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _next();
    void _previous();
    void _reportCurrent();
    // False while there is no achievement.
    bool _hasCurrent();
    // Nothing is shown while there is no achievement.
    void _updateUIForCurrentAchievement();

    // Not owned: widgets of the layout, null when it lacks them.
    Vorlane::Widget_Label* mTitleLabel;
    Vorlane::Widget_Label* mImageLabel;
    Vorlane::Widget_Label* mPreEarnedLabel;
    Vorlane::Widget_Label* mEarnedLabel;
    Vorlane::AchievementManager* mAchievementManager;
    const AchievementMap* mAchievements;
    AchievementMap::const_iterator mCurrent;
    bool mAtFirst;
};

}  // namespace Cascadoria
