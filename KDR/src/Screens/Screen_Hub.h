#pragma once

#include "Screens/CDScreen.h"

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Utilities/MessageReceiver.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vorlane {
class DatabaseIterator;
}

namespace Cascadoria {

// The storyline hub: one row per entry of the table HubInfo in a vertical scroll list, each
// with its title, picture, two lines of text and its progress in ducks and items, a button
// that enters the storyline and, when it has news, a badge that shows them. Behind the list
// two tiled backgrounds sway and small particles drift. The rows are copies of one template
// row of the layout; a copy's widget id is its template's id plus the row's ID.
class Screen_Hub : public CDScreen, public Vorlane::MessageReceiver {
public:
    struct ButtonInfo {
        ButtonInfo() : storyline(-1) {}
        ButtonInfo(int storylineOfRow, const std::string& alertText)
            : storyline(storylineOfRow), alertTextKey(alertText) {}

        // -1 for a row that is not a storyline.
        int storyline;
        // Empty when the row has no news.
        std::string alertTextKey;
    };

    enum HubAction : int { HA_EnterPicture = 2000, HA_EnterButton = 3000, HA_WhatsNew = 3300 };

    enum WidgetName : int {
        WN_Picture = 2000,
        WN_Panel = 2100,
        WN_TextLine1 = 2200,
        WN_TextLine2 = 2300,
        WN_DuckCount = 2400,
        WN_DuckIcon = 2500,
        WN_ItemCount = 2600,
        WN_ItemIcon = 2700,
        WN_Frame = 2800,
        WN_Title = 2900,
        WN_PlayButton = 3000,
        WN_WhatsNew = 3300,
        WN_Lock = 3400
    };

    // The templates whose copies act when pressed, each under the action of its number.
    static const std::map<HubAction, WidgetName> HUB_ACTION_TO_WIDGET_REF_MAP;

    // Copies of a row carry ids up to the lock's plus this, all inside the scrolled range.
    static const int MaxRowID = 100;

    Screen_Hub();
    ~Screen_Hub() override;

    void loadPropertyList(const Vorlane::PropertyList& properties) override;
    void enter() override;
    void exit() override {}
    void update(float dt, bool isTop) override;
    void draw(int pass) override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& result, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message& message) override;
    void backKeyPressed() override;

protected:
    // The layout's widgets the list is made of, looked up once; all present or none used.
    struct Templates {
        Vorlane::Widget_Label* title;
        Vorlane::Widget_PushButton* picture;
        Vorlane::Widget_Label* frame;
        Vorlane::Widget_Label* panel;
        Vorlane::Widget_Label* textLine1;
        Vorlane::Widget_Label* textLine2;
        Vorlane::Widget_Label* duckCount;
        Vorlane::Widget_Label* duckIcon;
        Vorlane::Widget_Label* itemCount;
        Vorlane::Widget_Label* itemIcon;
        Vorlane::Widget_PushButton* playButton;
        Vorlane::Widget_PushButton* whatsNew;
        Vorlane::Widget_Label* lock;
        Vorlane::Widget_Group* rows;
        Vorlane::Widget* top;
        Vorlane::Widget* header;
        Vorlane::Widget* headerLeft;
        Vorlane::Widget* headerRight;
    };

    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    // False (logged) when the layout lacks one of the list's widgets or gives another kind.
    bool _findTemplates(Templates& templates) const;
    void _spreadHeader(const Templates& templates);
    void _buildRow(const Templates& templates, const Vorlane::DatabaseIterator& row, int index,
                   const Vorlane::Vector2& spacing, bool newPlayer);
    void _gatherRowsIntoList(const Templates& templates);
    // The smallest row ID of that storyline; -1 when none.
    int _firstRowOfStoryline(int storyline) const;
    Vorlane::Widget_Label* _copyAndFormatLabel(const Vorlane::Widget_Label& source, int rowId, int index,
                                               const Vorlane::Vector2& spacing, const std::string& text,
                                               const std::string& texture, bool skipWithoutText,
                                               bool skipWithoutTexture, bool localise);
    Vorlane::Widget_PushButton* _copyAndFormatButton(const Vorlane::Widget_PushButton& source, int rowId, int index,
                                                     const Vorlane::Vector2& spacing, const std::string& text,
                                                     const std::string& texture, const std::string& hilightTexture,
                                                     bool skipWithoutText, bool localise);
    void _wrapTextInLabel(Vorlane::Widget_Label& label);

    void _spawnParticle();
    void _enterRow(int widgetId, int row, const ButtonInfo& info);
    void _showNews(int row, const ButtonInfo& info);
    void _playFirstPack();
    void _startSiblingGame(bool available);
    void pushGorbinDemoScreen();
    // The stack holds only that screen afterwards, reached behind the standard fade.
    static void _replaceStackWith(unsigned int screen, const Vorlane::PropertyList& properties);

    int mGiftRowID;
    int mSiblingGameRowID;
    std::unique_ptr<Vorlane::ParticleSet> mParticles;
    std::vector<Vorlane::SharedPtr<Vorlane::Texture> > mParticleTextures;
    bool mReturningFromDemo;
    bool mHasFocusStoryline;
    int mFocusStoryline;
    std::map<int, ButtonInfo> mButtonInfos;
    float mTime;
    std::set<Vorlane::Widget*> mLockedWidgets;
};

}  // namespace Cascadoria
