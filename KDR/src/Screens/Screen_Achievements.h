#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

#include <string>
#include <vector>

namespace Cascadoria {

// Every achievement as a picture hanging on a string in a three-column grid that scrolls
// vertically: unlocked ones show their picture, locked ones a placeholder, and each opens a
// dialogue with its name and description. The grid is built from the layout's one cell, each
// further cell tilted at random; two hidden buttons start easter-egg levels, and one, shown
// only when the platform has its own achievements view, hands over to it.
class Screen_Achievements : public CDScreen, public Vorlane::MessageReceiver {
public:
    // Ids 100 and up belong to the alternate pose and the cells' labels.
    static const size_t MaxAchievements = 99;

    Screen_Achievements();

    void enter() override;
    void exit() override {}
    void update(float dt, bool) override { mWidgetManager->update(dt); }
    void draw(int pass) override { _drawAllWidgets(pass); }
    void regainedTop() override { mDetailOpen = false; }
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override { _leaveAllTo(4); }
    int messageRx(const Vorlane::Message& message) override;

protected:
    void _finishedLoadingWidgets(void* parameters) override;
    // The widgets the grid is built from; false (logged) when the layout lacks one.
    bool _hasTemplates() const;
    void _buildCells(size_t count);
    void _fillCells(size_t count);
    void _fitScrollArea();
    void _openDetail(size_t index);

    std::vector<bool> mUnlocked;
    std::vector<std::string> mAchievementIds;
    std::vector<std::string> mDescriptions;
    std::vector<std::string> mImages;
    bool mDetailOpen;
};

}  // namespace Cascadoria
