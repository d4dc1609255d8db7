#pragma once

#include "Screens/SettingsScreen.h"

#include <map>

namespace Cascadoria {

// The profile page of the settings: a list of rows (the way to the reset page, cloud sync,
// the social log-outs and the posting permission) of which all but the first appear only
// when a platform service says so; a row that goes fades out, then closes its gap.
class Screen_SettingsProfile : public SettingsScreen {
public:
    enum WidgetIds {
        WI_BACK = 10,
        WI_RESET_PAGE = 20,
        WI_CLOUD_SYNC = 21,
        WI_FACEBOOK_LOG_OUT = 22,
        WI_TWITTER_LOG_OUT = 23,
        WI_ACCOUNT_LOG_OUT = 24,
        WI_RESET_NOW = 25,
        WI_FACEBOOK_POSTS = 26
    };

    // Row states: shown, going away (counting down from 1), hidden.
    static constexpr float RowShown = 2.0f;
    static constexpr float RowGoing = 1.0f;
    static constexpr float RowHidden = 0.0f;

    Screen_SettingsProfile();

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void update(float dt, bool isTop) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

    // The row's state; hidden for a row the list does not hold.
    float getRowState(int id) const;

protected:
    void _finishedLoadingWidgets(void* parameters) override;
    void _curveLoadCallback(void* parameters) override;
    void _addLeavingKeys(Vorlane::PropertyList& properties) const override;

private:
    void _showRow(int id);
    void _layOutRows(float dt);
    void _updateCloudButton();
    void _updateAllowFacebookPostsButton();

    std::map<int, float> mRowStates;
    Vorlane::Vector2 mFirstRowPosition;
    Vorlane::Vector2 mRowSpacing;
    bool mCurveLoaded;
};

}  // namespace Cascadoria
