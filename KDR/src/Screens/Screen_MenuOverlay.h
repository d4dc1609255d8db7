#pragma once

#include "Screens/CDScreen.h"

namespace Cascadoria {

class Screen_RodurTest;

// The pause menu over a running level (screen 5): resume, leave the level, the main menu,
// skip to the next level and the next language. Leaving commits the level's statistics
// through the play screen beneath. After a language switch the overlay stands alone,
// rebuilt with the new fonts, and its buttons start the level or the flow anew.
class Screen_MenuOverlay : public CDScreen {
public:
    Screen_MenuOverlay();
    ~Screen_MenuOverlay() override;

    void enter() override;
    void exit() override {}
    void update(float elapsed, bool isTop) override;
    void draw(int pass) override { _drawAllWidgets(pass); }
    // "ReloadFonts" = 1: pushed by a language switch, with no play screen beneath.
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    // Resume, once.
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;

private:
    friend struct MenuOverlayTestAccess;

    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    void _setLevelName();
    void _setChallengeText();
    void _leaveLevel();
    void _goToMainMenu();
    void _skipLevel();
    void _switchLanguage();
    // The play screen beneath, null after a language switch.
    Screen_RodurTest* _playScreen() const;
    // The level's pending plays and play time reach the player database.
    void _commitLevelStatistics() const;
    void _hideWidget(int id);
    void _moveWidget(int id, const Vorlane::Vector2& position);
    Vorlane::Vector2 _widgetPosition(int id) const;
    // Widgets i = 0, 1, 2 each to the midpoint of their own place and widget i + 1's.
    void _closeUpHalfway();

    // The queued screen changes are committed with the standard fade by the next update.
    bool mPendingFadeCommit;
    bool mReloadFonts;
};

}  // namespace Cascadoria
