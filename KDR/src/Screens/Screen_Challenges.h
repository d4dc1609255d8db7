#pragma once

#include "Screens/CDScreen.h"

#include "Utilities/MessageReceiver.h"

#include <map>
#include <string>
#include <vector>

namespace Cascadoria {

// The second character's challenges as a vertical list in sets of three: each set a block
// of header, number, three rows with their play buttons and completion marks, a status line
// and a bonus-level button that opens once the three are completed. Set 0 is the layout's
// own block; the others are cloned from it, each piece's id stepped by the set number.
// After a mystery challenge the list shows the mystery challenges instead.
class Screen_Challenges : public CDScreen, public Vorlane::MessageReceiver {
public:
    // The pieces' id blocks hold 25 sets (ids 500 + 4k + n stop short of the play buttons).
    static const int MaxSets = 25;
    static const int ChallengesPerSet = 3;

    Screen_Challenges();

    void enter() override;
    void exit() override {}
    void regainedTop() override {}
    void update(float dt, bool) override { mWidgetManager->update(dt); }
    void draw(int pass) override { _drawAllWidgets(pass); }
    void loadPropertyList(const Vorlane::PropertyList&) override {}
    // Back to the world selection of the storyline the player came from, not the second
    // character's that the list makes current.
    void backKeyPressed() override;
    void handleEvent(int widgetId, const Vorlane::Widget::WidgetActionRet& action, Vorlane::Widget* widget) override;
    int messageRx(const Vorlane::Message&) override { return 0; }

protected:
    // One challenge as the list reads it.
    struct Challenge {
        int id;
        std::string desc;
        std::string levelName;
        bool completed;
    };

    // What each clone copies from its template, read before set 0 changes the templates.
    struct Template {
        Vorlane::Widget* widget;
        Vorlane::Vector2 position;
        Vorlane::Vector2 baseSize;
        Vorlane::SharedPtr<Vorlane::Texture> texture;
        int layer;
    };

    void _buildUI();
    void _finishedLoadingWidgets(void* parameters) override;
    std::vector<Challenge> _readChallenges() const;
    bool _readTemplates();
    void _buildSet(int set, const std::vector<Challenge>& challenges);
    bool _buildRow(int set, int row, const Challenge& challenge);
    void _openBonusLevel(int set, Vorlane::Widget_PushButton& bonus, Vorlane::Widget_Label& badge);
    void _fitScrollArea();

    // The set's piece of that template: the template itself for set 0, else a new widget at
    // its place stepped by the set, added under the group.
    Vorlane::Widget_Label* _label(int templateId, int id, int set, int group);
    Vorlane::Widget_PushButton* _button(int templateId, int id, int set, int group);
    void _place(Vorlane::Widget* widget, const Template& from, int set, int group);
    void _setWrappedText(Vorlane::Widget_Label& label, const std::string& text, float languageFactor);

    std::string mPosterTexturePath;
    int mStorylineBefore = -1;
    std::map<Vorlane::Widget*, int> mChallengeButtons;
    std::map<Vorlane::Widget*, std::string> mBonusButtons;
    // Mystery challenges start their level file as it stands.
    std::map<Vorlane::Widget*, std::string> mMysteryButtons;
    std::map<int, Template> mTemplates;
    Vorlane::Vector2 mSetOffset;
};

}  // namespace Cascadoria
