#pragma once

#include "Screens/CDScreen.h"

#include "Math/Vector2.h"
#include "Utilities/MessageReceiver.h"

#include <map>
#include <memory>
#include <string>

namespace Cascadoria {

class InteractiveObject;

// The level editor's object palette (screen 9): one live object of every object file that
// the file listing names, laid out in rows on a sheet that scrolls vertically over the
// darkened editor. A tap hands the object's file to the level editor below and closes the
// palette; back closes it without a choice.
class Screen_EditorObjectSelect : public CDScreen, public Vorlane::MessageReceiver {
public:
    static const unsigned int FileListRequest = 3;
    static const unsigned int FileListReply = 4;

    Screen_EditorObjectSelect();
    ~Screen_EditorObjectSelect() override;

    void enter() override;
    void exit() override;
    void update(float dt, bool isTop) override;
    void draw(int layer) override;
    void loadPropertyList(const Vorlane::PropertyList&) override {}
    void touchDown(int touchId, Vorlane::Vector2 position) override;
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& ret, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;

protected:
    typedef std::map<std::string, std::unique_ptr<InteractiveObject>> Palette;

    void _buildUI();
    void _fillPalette(const Vorlane::Message& reply);
    // The palette's object for one listed file, or null when it is to be left out.
    InteractiveObject* _makeEntry(const std::string& path);
    static void _decorate(InteractiveObject& object, const std::string& path);
    void _pick(const Vorlane::Vector2& pixels);
    Vorlane::Vector2 _worldToScreen(const Vorlane::Vector2& point) const;
    Vorlane::Vector2 _screenToWorld(const Vorlane::Vector2& point) const;
    void _drawSheet();

    Palette mObjects;
    Vorlane::Vector2 mScrollVelocity;
    Vorlane::Vector2 mCameraPos;
    Vorlane::Vector2 mViewSize;
};

}  // namespace Cascadoria
