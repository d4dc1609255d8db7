#pragma once

#include "Screens/CDScreen.h"

#include <memory>

namespace Vorlane {
class ComicStrip;
}

namespace Cascadoria {

// The fixed eight-panel comic: the strip's camera pans over each picture between its pauses
// and cuts or fades to the next; a new finger jumps ahead; after the last panel the screen
// fades to level select.
class Screen_ComicStrip : public CDScreen {
public:
    enum WidgetIds { WI_FingerCatcher = 0, WI_Restart = 1 };

    Screen_ComicStrip();
    ~Screen_ComicStrip() override;

    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override;

    // Once: fades to level select.
    void endStrip();

    const Vorlane::ComicStrip& getComicStrip() const { return *mComicStrip; }
    bool hasEnded() const { return mEnded; }

private:
    void _buildUI();

    std::unique_ptr<Vorlane::ComicStrip> mComicStrip;
    bool mEnded;
};

}  // namespace Cascadoria
