#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

namespace Cascadoria {

// A download is running; set and cleared only by the demo screen's replies and kept when
// the screen goes.
extern bool downloading;

// The sibling game's demo: its logo, a description and two buttons, one to download the
// sibling game's assets and one back to the hub. The download is driven by broadcasts: a
// connection check, the request, progress and failure; at completion the between-levels
// transition takes over.
class Screen_GorbinDemo : public CDScreen, public Vorlane::MessageReceiver {
public:
    // Radians per update, whatever the frame time.
    static constexpr float GEAR_ROTATION_SPEED = 0.034906585f;

    Screen_GorbinDemo();

    void loadPropertyList(const Vorlane::PropertyList&) override {}
    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    void backKeyPressed() override { _closeButtonPressed(); }
    int messageRx(const Vorlane::Message& message) override;

protected:
    void _goEnter() { _buildUI(); }
    void _buildUI() { _loadLayout("GorbinDemo"); }
    void _finishedLoadingWidgets(void* parameters) override;
    void _localizedLogoExistsCallback(void* record);
    void _downloadButtonPressed();
    void _closeButtonPressed();
    // A load step of the first-load pipeline's kind; nothing runs it yet.
    void _loadSounds(void* step);

    void _connectionReplied(bool connected);
    void _progressed(float progress);
    void _downloadFailed();
    void _show(int widgetId, bool visible);

    bool mDownloadRequested;
    bool mClosing;
    bool mEntered;
    // Only the reply to this screen's own connection check is taken; another asker gets
    // the rest.
    bool mAwaitingConnectionReply;
};

}  // namespace Cascadoria
