#pragma once

#include "Screens/CDScreen.h"

#include "Containers/SharedPtr.h"
#include "Math/Curve.h"
#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <map>
#include <string>
#include <vector>

namespace Cascadoria {

// The gallery of the items hidden in the main character's levels, on shelves of three with
// one bonus level each that opens once its three items are found. Items and shelves found
// since the last visit are revealed with a bounce once the gallery has scrolled to them.
class Screen_Collectibles : public CDScreen, public Vorlane::MessageReceiver {
public:
    static constexpr float JIGGLE_LENGTH = 0.5f;
    static constexpr float CURVE_FACTOR = 0.25f;
    static constexpr float UNLOCK_LENGTH = 1.25f;
    static constexpr float UNLOCK_FACTOR = 0.75f;
    static const int SHELVES_PER_PACK = 2;
    static const int ITEMS_PER_SHELF = 3;
    // Item ID k shows on widget k + 1, and widget 60 is the first that is not an item.
    static const int HIGHEST_ITEM_ID = 58;
    static const int MAX_SHELVES = 20;
    static const int BONUS_LEVEL_COUNT = 8;
    static const char* const BONUS_LEVEL_PATHS[BONUS_LEVEL_COUNT];

    Screen_Collectibles();
    ~Screen_Collectibles() override;

    void enter() override;
    void exit() override {}
    void regainedTop() override { mDialogueOpen = false; }
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void loadPropertyList(const Vorlane::PropertyList&) override {}
    void touchMoved(int, Vorlane::Vector2, Vorlane::Vector2) override {}
    void scrollWheelUp() override;
    void scrollWheelDown() override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& action, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

protected:
    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _jiggleCurveArrived(void*) { mJiggleCurveArrived = true; }
    void _addNewLabel(int widgetID, bool visibleWithoutScroll);

    // _finishedLoadingWidgets' steps; the found list is by query position.
    std::vector<bool> _dressItems();
    void _addQuestionMark(int itemId);
    void _dressShelves(const std::vector<bool>& found);
    void _titleShelves();
    void _fitScrollArea();
    void _startScrolling();
    void _showBonusStars();

    // The curve at that progress; flat until the curve manager has served it.
    float _bounce(float progress) const;
    void _pushDialogue(Vorlane::PropertyList& properties);
    Vorlane::Widget_ScrollableGroup* _scroller() const;

    std::vector<bool> mShelfUnlocked;
    float mScrollTargetY;
    int mScrollTargetID;
    // By item ID.
    std::map<int, std::string> mItemTexturePaths;
    float mJiggleTimer;
    Vorlane::Vector2 mShelfButtonSize;
    Vorlane::SharedPtr<Vorlane::Curve> mJiggleCurve;
    int mJiggleWidgetID;
    bool mDialogueOpen;
    std::vector<int> mUnlockWidgetIDs;
    std::vector<Vorlane::Vector2> mUnlockWidgetSizes;
    float mUnlockTimer;
    bool mUnlockSoundPending;
    bool mAchievementReported;
    bool mJiggleCurveArrived;
};

}  // namespace Cascadoria
