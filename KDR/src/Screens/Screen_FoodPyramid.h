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

// The foods that the second character collects, three to a row under the name of their
// food group: found ones show their picture and open their description, the others their
// outline. Foods found since the last visit are revealed with a bounce.
class Screen_FoodPyramid : public CDScreen, public Vorlane::MessageReceiver {
public:
    static const int ITEMS_PER_ROW = 3;
    static constexpr float UNLOCK_LENGTH = 1.25f;
    static constexpr float UNLOCK_FACTOR = 0.35f;
    // The food buttons 400 + 3n + k reach the second labels at 500 after 33 groups.
    static const int MAX_GROUPS = 33;

    Screen_FoodPyramid();
    ~Screen_FoodPyramid() override;

    void enter() override;
    void exit() override {}
    void regainedTop() override { mDialogueOpen = false; }
    void update(float dt, bool isTop) override;
    void draw(int pass) override { _drawAllWidgets(pass); }
    void backKeyPressed() override { _leaveScreen(4); }
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& action, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message&) override { return 0; }

protected:
    // One FoodInfo row.
    struct Food {
        std::string basename;
        std::string groupName;
        bool unlocked;
        bool hasViewed;
    };

    // The layout's measures that every row is built from.
    struct RowTemplates {
        Vorlane::Vector2 secondRow;
        Vorlane::Vector2 decorationOffset;
        Vorlane::Vector2 nameOffset;
        Vorlane::Color disabled;
    };

    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _curveLoadCallback(void* parameters);

    std::vector<Food> _readFoods() const;
    Vorlane::Widget* _rowBackground(int group, const RowTemplates& templates);
    void _addRowLabels(int group, Vorlane::Widget& row, const RowTemplates& templates, const std::string& groupName);
    // The highest newly found food's button id, or -1.
    int _addFoodButton(int group, int index, Vorlane::Widget& row, const RowTemplates& templates, const Food& food);
    void _hideFoodButton(int group, int index);
    void _scatterDecorations(Vorlane::Widget& row, int counters[3]);
    void _fitScrollArea(int highestNewFood);

    std::vector<int> mUnlockWidgetIDs;
    float mUnlockTimer;
    bool mUnlockSoundPending;
    Vorlane::SharedPtr<Vorlane::Curve> mUnlockCurve;
    bool mCurveLoaded;
    bool mDialogueOpen;
    std::map<int, std::string> mFoodTexturePaths;
};

}  // namespace Cascadoria
