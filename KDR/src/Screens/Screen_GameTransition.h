#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

namespace Cascadoria {

// Stands alone on the stack (screen 31) while the game frees its big shared resources
// before the sibling game: it shows its layout for two frames, on the third update after
// any fade frees both characters, the sound manager and the shared atlases (when the push
// asked for it), announces that with message 111, and from then on shows nothing. It never
// leaves by itself; the back key does nothing.
class Screen_GameTransition : public CDScreen, public Vorlane::MessageReceiver {
public:
    static const unsigned int UnloadedMessage = 111;

    Screen_GameTransition();
    ~Screen_GameTransition() override;

    void enter() override;
    void exit() override {}
    void regainedTop() override {}
    void update(float elapsed, bool isTop) override;
    void draw(int pass) override;
    // "UnloadCharacters" = 1 asks for the unloading.
    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void backKeyPressed() override {}
    void handleEvent(int, const Vorlane::Widget::WidgetActionRet&, Vorlane::Widget*) override {}
    int messageRx(const Vorlane::Message&) override { return 0; }

    int getUpdateCount() const { return mUpdateCount; }

private:
    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    static void _unloadSharedResources();

    int mUpdateCount;
    bool mUnloadCharacters;
};

}  // namespace Cascadoria
